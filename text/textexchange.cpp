// Structured text in and out of a story: a paragraph's content written as a paragraph of a text
// definition of the output pipeline (its style record, its character records and its
// characters), the selection or the whole story written as one definition, and the import
// sinks that take such records from a reader and build paragraphs at the caret.
//
// The pipeline's records are those of players/rtfplyr/rtfparse.h, which every reader and
// writer of the pipeline shares: the paragraph record's numbered fields follow the stored
// order of a TextAttrSet from its font block on, its tab stops are (kind, position, leader)
// and the bullet's colours travel as records beside the text's.
#include "text/textexchange.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "text/text_internal.h"
#include "text/texteditops.h"
#include "text/textstory.h"
#include "udx/udx.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// Fields of the paragraph record.
constexpr int kFieldFontBlock = 2;  // .. 9, the set's font block
constexpr int kFieldOffsets = 10;   // vertical, horizontal offset, rotation
constexpr int kFieldAlignment = 13;
constexpr int kFieldSpacing = 14;   // .. 23
constexpr int kFieldLineTable = 24; // .. 59, three words a record
constexpr int kFieldTabCount = kRtfParaTabCount; // then kind, position, leader a stop
constexpr int kFieldLeaderChar = kRtfParaLeaderChar;
constexpr int kFieldLeaderSpacing = kRtfParaLeaderSpacing;
constexpr int kFieldBullet = kRtfParaBullet; // on, fill kind
constexpr int kFieldBulletFont = kRtfParaBulletFont;
constexpr int kFieldBulletChar = kRtfParaBulletChar;
constexpr int kFieldBulletOffsets = kRtfParaBulletOffsets; // vertical, horizontal offset, rotation
constexpr int kFieldIndents = kRtfParaOutdent; // bullet, right, first-line, left
constexpr int kFieldHyphenation = 274;         // .. 279

// Characters go to the pipeline in batches of this many.
constexpr int kCharacterBatch = 50;

void PutFontBlock(const TextFontBlock& block, int32_t* f)
{
    const LONG words[8] = {block.word0, block.font, block.font2, block.font3, block.size,
                           static_cast<LONG>(block.styleWord), static_cast<LONG>(block.styleWord2),
                           static_cast<LONG>(block.styleWord3)};
    std::copy(words, words + 8, f);
}

TextFontBlock GetFontBlock(const int32_t* f)
{
    return TextFontBlock{f[0], f[1], f[2], f[3], f[4], static_cast<DWORD>(f[5]), static_cast<DWORD>(f[6]),
                         static_cast<DWORD>(f[7])};
}

// The words of the spacing group in their stored order.
LONG TextAttrSet::* const kSpacing[] = {
    &TextAttrSet::letterSpacing,    &TextAttrSet::wideSpacing,    &TextAttrSet::wordSpacing,
    &TextAttrSet::lineSpacing,      &TextAttrSet::spaceBefore,    &TextAttrSet::spaceAfter,
    &TextAttrSet::maxLetterSpacing, &TextAttrSet::minWordSpacing, &TextAttrSet::maxWordSpacing,
    &TextAttrSet::spacingUnit,
};
LONG TextAttrSet::* const kIndents[] = {&TextAttrSet::bulletIndent, &TextAttrSet::rightIndent,
                                        &TextAttrSet::firstIndent, &TextAttrSet::leftIndent};

} // namespace

// ---------------------------------------------------------------------------------------------
// Records

void TxtParaRecordFromSet(const TextAttrSet& set, RtfParagraphStyle& record)
{
    record = RtfParagraphStyle{};
    int32_t* f = record.fields;
    record.fill = set.fill ? set.fill->GetRecord() : nullptr;
    record.outline = set.outline ? set.outline->GetRecord() : nullptr;
    PutFontBlock(TxtGetFontBlock(set), f + kFieldFontBlock);
    f[kFieldOffsets] = set.vertOffset;
    f[kFieldOffsets + 1] = set.horzOffset;
    f[kFieldOffsets + 2] = set.rotation;
    f[kFieldAlignment] = static_cast<int32_t>(set.alignment);
    for (int i = 0; i < 10; ++i)
        f[kFieldSpacing + i] = set.*kSpacing[i];
    for (int i = 0; i < kTxtLineRecordCount; ++i) {
        f[kFieldLineTable + 3 * i] = set.lineTable[i].unit;
        f[kFieldLineTable + 3 * i + 1] = set.lineTable[i].offset;
        f[kFieldLineTable + 3 * i + 2] = set.lineTable[i].thickness;
    }
    const int stops = std::clamp<int>(set.tabCount, 0, kTxtMaxTabStops);
    f[kFieldTabCount] = stops;
    for (int i = 0; i < stops; ++i) {
        f[kFieldTabCount + 1 + 3 * i] = set.tabStops[i].kind;
        f[kFieldTabCount + 2 + 3 * i] = set.tabStops[i].position;
        f[kFieldTabCount + 3 + 3 * i] = set.tabStops[i].leader;
    }
    f[kFieldLeaderChar] = set.decimalTabChar;
    f[kFieldLeaderSpacing] = set.tabOption;
    f[kFieldBullet] = static_cast<int32_t>(set.bulletOn);
    f[kFieldBullet + 1] = static_cast<int32_t>(set.bulletFillKind);
    PutFontBlock(set.bulletFont, f + kFieldBulletFont);
    f[kFieldBulletChar] = set.bulletChar;
    f[kFieldBulletOffsets] = set.bulletVertOffset;
    f[kFieldBulletOffsets + 1] = set.bulletHorzOffset;
    f[kFieldBulletOffsets + 2] = set.bulletRotation;
    record.bulletFill = set.bulletFill ? set.bulletFill->GetRecord() : nullptr;
    record.bulletOutline = set.bulletOutline ? set.bulletOutline->GetRecord() : nullptr;
    for (int i = 0; i < 4; ++i)
        f[kFieldIndents + i] = set.*kIndents[i];
    const LONG hyphenation[6] = {static_cast<LONG>(set.hyphenate), static_cast<LONG>(set.hyphenateCaps),
                                 set.hyphenMinWord, set.hyphenMinBefore, set.hyphenMinAfter, set.hyphenZone};
    std::copy(hyphenation, hyphenation + 6, f + kFieldHyphenation);
}

void TxtSetFromParaRecord(const RtfParagraphStyle& record, TextAttrSet& set)
{
    set = TextAttrSet{};
    const int32_t* f = record.fields;
    TxtSetFontBlock(set, GetFontBlock(f + kFieldFontBlock));
    set.vertOffset = f[kFieldOffsets];
    set.horzOffset = f[kFieldOffsets + 1];
    set.rotation = f[kFieldOffsets + 2];
    set.alignment = static_cast<DWORD>(f[kFieldAlignment]);
    for (int i = 0; i < 10; ++i)
        set.*kSpacing[i] = f[kFieldSpacing + i];
    for (int i = 0; i < kTxtLineRecordCount; ++i)
        set.lineTable[i] = TextLineRecord{f[kFieldLineTable + 3 * i], f[kFieldLineTable + 3 * i + 1],
                                          f[kFieldLineTable + 3 * i + 2]};
    // A count beyond the stops the set holds is the reader's: only those that fit are taken.
    const int stops = std::clamp<int>(f[kFieldTabCount], 0, kTxtMaxTabStops);
    set.tabCount = static_cast<SHORT>(stops);
    for (int i = 0; i < stops; ++i)
        set.tabStops[i] = TextTabStop{f[kFieldTabCount + 3 + 3 * i], f[kFieldTabCount + 1 + 3 * i],
                                      f[kFieldTabCount + 2 + 3 * i]};
    set.decimalTabChar = static_cast<WORD>(f[kFieldLeaderChar]);
    set.tabOption = static_cast<SHORT>(f[kFieldLeaderSpacing]);
    set.bulletOn = static_cast<DWORD>(f[kFieldBullet]);
    set.bulletFillKind = static_cast<DWORD>(f[kFieldBullet + 1]);
    set.bulletFont = GetFontBlock(f + kFieldBulletFont);
    set.bulletChar = static_cast<WORD>(f[kFieldBulletChar]);
    set.bulletVertOffset = f[kFieldBulletOffsets];
    set.bulletHorzOffset = f[kFieldBulletOffsets + 1];
    set.bulletRotation = f[kFieldBulletOffsets + 2];
    for (int i = 0; i < 4; ++i)
        set.*kIndents[i] = f[kFieldIndents + i];
    set.hyphenate = static_cast<DWORD>(f[kFieldHyphenation]);
    set.hyphenateCaps = static_cast<DWORD>(f[kFieldHyphenation + 1]);
    set.hyphenMinWord = f[kFieldHyphenation + 2];
    set.hyphenMinBefore = f[kFieldHyphenation + 3];
    set.hyphenMinAfter = f[kFieldHyphenation + 4];
    set.hyphenZone = f[kFieldHyphenation + 5];
    // Every attribute is given; the fill and the outline only once their handles are made (the
    // bullet's too, which stay null until then: the bullet then takes its text's). A paragraph
    // that starts with its bullet gives its bullet; one without leaves the bullet as it is where
    // the paragraph lands.
    set.marks = ~(kTxtMarkFill | kTxtMarkOutline | kTxtMarkBullet);
    if (set.bulletOn)
        set.marks |= kTxtMarkBullet;
    set.marks2 = kTxtMarks2LineTable;
}

void TxtCharStyleFromRecord(const CharAttrRecord& record, RtfCharacterStyle& style)
{
    style = RtfCharacterStyle{};
    style.flags = record.flags & kCharAttrFlags;
    style.font = record.font;
    style.style = record.styleWord;
    style.size = record.size;
    style.reserved0 = record.rotation;
    style.fill = (record.flags & kCharFill) && record.fill ? record.fill->GetRecord() : nullptr;
    if (!style.fill)
        style.flags &= ~kCharFill;
    style.outline = (record.flags & kCharOutline) && record.outline ? record.outline->GetRecord() : nullptr;
    if (!style.outline)
        style.flags &= ~kCharOutline;
    style.reserved[1] = record.horzOffset;
    style.reserved[2] = record.vertOffset;
}

void TxtRecordFromCharStyle(const RtfCharacterStyle& style, CharAttrRecord& record)
{
    record = CharAttrRecord{};
    record.flags = style.flags & kCharAttrFlags;
    record.font = style.font;
    record.styleWord = style.style;
    record.size = style.size;
    record.rotation = style.reserved0;
    record.horzOffset = style.reserved[1];
    record.vertOffset = style.reserved[2];
    record.fill = (record.flags & kCharFill) && style.fill ? WFillHandle::WFillHandleFromRecord(style.fill, TRUE)
                                                          : nullptr;
    if (!record.fill)
        record.flags &= ~kCharFill;
    // The metafile keeps an outline of kind none as no record at all: the flag alone says that
    // the character has one.
    record.outline = (record.flags & kCharOutline) ? WOutlineHandle::WOutlineHandleFromRecord(style.outline, TRUE)
                                                   : nullptr;
    if (!record.outline)
        record.flags &= ~kCharOutline;
}

// ---------------------------------------------------------------------------------------------
// Writing

BOOL CTextPara::WriteRuns(WUdxHead* output, LONG first, LONG last) const
{
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i) {
        RtfCharacterStyle style;
        TxtCharStyleFromRecord(m_records.Record(i), style);
        if (UdxSetCharacterStyle(output, &style) != UdxOk)
            return FALSE;
    }
    WORD codes[kCharacterBatch];
    int32_t indexes[kCharacterBatch];
    int count = 0;
    for (LONG i = std::max<LONG>(first, 0); i <= std::min(last, length() - 1); ++i) {
        const TextCell& cell = *CellAt(i);
        if (TxtCellKind(cell) != kCellKindChar)
            continue;
        codes[count] = cell.code;
        indexes[count] = TxtCellRecord(cell);
        if (++count == kCharacterBatch) {
            if (UdxAddCharacters(output, count, codes, indexes) != UdxOk)
                return FALSE;
            count = 0;
        }
    }
    return count == 0 || UdxAddCharacters(output, count, codes, indexes) == UdxOk;
}

BOOL CTextPara::WriteContent(WUdxHead* output, LONG from, LONG count) const
{
    TextAttrSet set{};
    if (!ResolveStyle(set))
        return FALSE;
    RtfParagraphStyle record;
    TxtParaRecordFromSet(set, record);
    // The record says whether the paragraph starts with its bullet.
    record.fields[kFieldBullet] = length() > 0 && TxtCellKind(*CellAt(0)) == kCellKindBullet ? 1 : 0;
    if (UdxBeginParagraph(output, &record) != UdxOk)
        return FALSE;
    const BOOL written = WriteRuns(output, from, from + count - 1);
    return UdxEndParagraph(output) == UdxOk && written;
}

namespace {

// The single-paragraph flag of a text definition: a record for a single-paragraph story.
const LONG kSingleParagraphRecord = 1;

const void* DefinitionRecord(const CTextStory* story)
{
    return (story->settings()->flags & kTxtStorySingleParagraph) ? &kSingleParagraphRecord : nullptr;
}

} // namespace

LONG TxtWriteSelectionDefinition(CTextStory* story, WUdxHead* output)
{
    if (!story || !output || UdxBeginTextDefinition(output, DefinitionRecord(story)) != UdxOk)
        return 0;
    BOOL ok = TRUE;
    if (TxtHasSelection(story)) {
        LONG sp = 0, so = 0, ep = 0, eo = 0;
        TxtGetSelection(story, &sp, &so, &ep, &eo);
        for (LONG p = sp; p <= ep && ok; ++p) {
            const CTextPara& para = *story->Paragraph(p);
            const LONG from = p == sp ? so : 0;
            const LONG to = p == ep ? eo : para.length();
            ok = para.WriteContent(output, from, to - from);
        }
    }
    return UdxEndTextDefinition(output) == UdxOk && ok ? 1 : 0;
}

BOOL TxtWriteStoryDefinition(CTextStory* story, WUdxHead* output)
{
    if (UdxBeginTextDefinition(output, DefinitionRecord(story)) != UdxOk)
        return FALSE;
    BOOL ok = TRUE;
    for (LONG i = 0; i < story->FrameCount() && ok; ++i) {
        const TextFrameShape& shape = story->Frame(i)->shape;
        RECT box{};
        (void)TxtGetFrameBounds(story, i, &box);
        const WorldRect frame{box.left, box.top, box.right, box.bottom};
        const bool plain = (shape.frameFlags & kTxtFramePlain) != 0;
        const LONG bottom = plain ? shape.extent1 : -(box.top - box.bottom);
        ok = UdxAddTextFrame(output, &frame, bottom, plain ? shape.slant : 0, &shape.transform) == UdxOk;
    }
    for (LONG p = 0; p < story->ParagraphCount() && ok; ++p) {
        const CTextPara& para = *story->Paragraph(p);
        ok = para.WriteContent(output, 0, para.length());
    }
    return UdxEndTextDefinition(output) == UdxOk && ok;
}
