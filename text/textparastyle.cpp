// Attribute sets applied to a paragraph: character attributes to a run of cells, paragraph
// attributes to its style, and the leading bullet cell kept in line with the style.
#include "text/textpara.h"

#include "fills/fillhandle.h"
#include "fonts/fontmanager.h"
#include "text/defaultattrs.h"
#include "text/text_internal.h"
#include "text/textlimits.h"

#include <algorithm>
#include <cmath>

namespace {

bool givesCharacters(const TextAttrSet& set)
{
    return (set.marks & kTxtMarksCharacter) || (set.marks2 & kTxtMarks2Kerning);
}

// What a bullet takes of a look given to it together with text.
constexpr DWORD kBulletColours = kTxtMarkFill | kTxtMarkOutline;

bool givesParagraph(const TextAttrSet& set)
{
    return (set.marks & kTxtMarksParagraph) || (set.marks2 & kTxtMarks2Paragraph);
}

} // namespace

TextAttrSet CTextPara::limited(const TextAttrSet& request) const
{
    TextAttrSet set = request;
    LONG unit = request.spacingUnit;
    if (!(request.marks & kTxtMarkSpacingUnit)) {
        TextAttrSet style{};
        (void)ResolveStyle(style);
        unit = style.spacingUnit;
    }
    TxtLimitAttrs(set, unit);
    return set;
}

BOOL CTextPara::ApplyCharAttrs(const TextAttrSet& given, LONG from, LONG to)
{
    const TextAttrSet request = limited(given);
    from = std::max<LONG>(from, 0);
    to = std::min(to, length());
    if (!givesCharacters(request) || from >= to)
        return TRUE;
    // A bullet among the selected characters keeps the bullet's look but for its colours,
    // which follow the text's.
    const TextCell* first = CellAt(0);
    const bool bullet = first && TxtCellKind(*first) == kCellKindBullet;
    const bool bulletAmongText = from == 0 && to - from > 1 && bullet;
    if (bulletAmongText)
        from = 1;
    const bool bulletAlone = bullet && from == 0 && to == 1;
    for (LONG i = from; i < to; ++i)
        CellAt(i)->cellFlags |= kCellWalkMark;
    TextAttrSet style{};
    (void)ResolveStyle(style);
    TextAttrSet characters = request;
    characters.marks &= kTxtMarksCharacter;
    // The options of the rotation and offsets go with them.
    characters.marks2 &= kTxtMarks2Kerning | kTxtMarks2Relative | kTxtMarks2Absolute;
    const BOOL applied = ReapplyCharAttrs(characters, style);
    for (LONG i = 0; i < length(); ++i)
        CellAt(i)->cellFlags &= ~(kCellWalkMark | kCellReapplyMark);
    // The kerning goes between the characters: after each but the last of the range.
    if (request.marks2 & kTxtMarks2Kerning)
        SetKerning(from, to - 1, TRUE, FALSE, request.kerning, FALSE);
    if (bulletAlone && applied)
        updateBulletStyle(characters);
    if (bulletAmongText && applied && (characters.marks & kBulletColours)) {
        TextAttrSet colours{};
        colours.marks = characters.marks & kBulletColours;
        colours.fill = characters.fill;
        colours.outline = characters.outline;
        if (ApplyCharAttrsToCell(0, colours, style, TRUE))
            updateBulletStyle(colours);
    }
    tidy(FALSE);
    return applied;
}

LONG CTextPara::ApplyParaAttrs(const TextAttrSet& request)
{
    if (!givesParagraph(request))
        return 0;
    TextAttrSet paragraph = limited(request);
    paragraph.marks &= kTxtMarksParagraph;
    paragraph.marks2 &= kTxtMarks2Paragraph;
    convertSpacing(paragraph);
    deriveStyle(paragraph);
    return UpdateBullet();
}

LONG CTextPara::SetParaAttrs(const TextAttrSet& given)
{
    const TextAttrSet request = limited(given);
    TextAttrSet whole = request;
    whole.marks &= ~(kTxtMarkRotation | kTxtMarkHorzOffset | kTxtMarkVertOffset);
    convertSpacing(whole);
    deriveStyle(whole);
    if (request.marks2 & kTxtMarks2Kerning)
        SetKerning(0, length(), TRUE, FALSE, request.kerning, FALSE);
    const LONG bullet = UpdateBullet();
    tidy(TRUE);
    return bullet;
}

void CTextPara::SetKerning(LONG first, LONG last, BOOL absolute, BOOL increase, LONG percent,
                           BOOL includePrevious)
{
    if (length() == 0)
        return;
    const LONG end = std::clamp<LONG>(last, 0, length() - 1);
    const LONG from = std::max<LONG>(std::min(first, end), 0) - (includePrevious ? 1 : 0);
    for (LONG i = end - 1; i >= std::max<LONG>(from, 0); --i) {
        TextCell& cell = *CellAt(i);
        TxtSetCellKerning(cell, TxtChangedKerning(TxtCellKerning(cell), absolute, increase, percent));
    }
}

LONG TxtChangedKerning(LONG kerning, BOOL absolute, BOOL increase, LONG percent)
{
    // A step is 5 percent of a space.
    constexpr double kStepPercent = 5.0;
    const LONG changed = absolute ? static_cast<LONG>(std::lround(percent / kStepPercent))
                                  : kerning + (increase ? 1 : -1);
    return std::clamp(changed, kTxtMinKerning, kTxtMaxKerning);
}

void CTextPara::convertSpacing(TextAttrSet& request)
{
    constexpr DWORD kSpacingValues = kTxtMarkLineSpacing | kTxtMarkSpaceBefore | kTxtMarkSpaceAfter;
    constexpr LONG kAbsolute = 1;
    constexpr LONG kFontSizeUnit = 2;
    constexpr double kMillionths = 1000000.0;
    if (!(request.marks & kTxtMarkSpacingUnit) || (request.marks & kSpacingValues) == kSpacingValues)
        return;
    request.marks &= ~kTxtMarkSpacingUnit;
    TextAttrSet style{};
    (void)ResolveStyle(style);
    const LONG from = request.spacingUnit;
    const LONG to = style.spacingUnit;
    // Between the two proportional units the numbers stay.
    if (from == to || (from != kAbsolute && to != kAbsolute))
        return;
    // What a proportional value is a share of: the last character's size for the font-size
    // unit, else the height of its record (record 0 in an empty paragraph).
    const LONG last = std::max<LONG>(length() - 1, 0);
    double c = 0;
    if (from == kFontSizeUnit || to == kFontSizeUnit) {
        c = MaxFontSize(last, last + 1);
    } else {
        LONG ascent = 0, descent = 0;
        (void)LineMetrics(last, last, ascent, descent);
        c = static_cast<double>(ascent) + descent;
    }
    if (c <= 0)
        return;
    for (LONG TextAttrSet::*value : {&TextAttrSet::lineSpacing, &TextAttrSet::spaceBefore, &TextAttrSet::spaceAfter}) {
        const double v = request.*value;
        const double converted = from == kAbsolute ? v * kMillionths / c : v / kMillionths * c;
        request.*value = TxtClampLong(std::llround(converted));
    }
}

void CTextPara::updateBulletStyle(const TextAttrSet& given)
{
    constexpr DWORD kBulletLook = kTxtMarksFontBlock | kTxtMarkFill | kTxtMarkOutline |
                                  kTxtMarkVertOffset | kTxtMarkRotation;
    TextAttrSet style{};
    if (!(given.marks & kBulletLook) || !ResolveStyle(style))
        return;
    // A block that stands for the default bullet is made explicit first, as UpdateBullet
    // would use it.
    TextAttrSet request = style;
    if (request.bulletChar <= 32) {
        TxtDefaultBullet(request);
        request.bulletOn = style.bulletOn;
    }
    request.marks = kTxtMarkBullet;
    request.marks2 = 0;
    TextAttrSet look{};
    GetAttrsAt(0, look);
    if (given.marks & kTxtMarksFontBlock)
        request.bulletFont = TxtGetFontBlock(look);
    if (given.marks & kTxtMarkFill) {
        request.bulletFill = look.fill;
        // Fills other than none and uniform are marked in the block.
        const WORD type = look.fill ? look.fill->GetType() : 0;
        request.bulletFillKind = type != 0 && type != 1 ? 1 : 0;
    }
    if (given.marks & kTxtMarkOutline)
        request.bulletOutline = look.outline;
    if (given.marks & kTxtMarkVertOffset)
        request.bulletVertOffset = look.vertOffset;
    if (given.marks & kTxtMarkRotation)
        request.bulletRotation = look.rotation;
    deriveStyle(request);
}

LONG CTextPara::UpdateBullet()
{
    TextAttrSet style{};
    if (!ResolveStyle(style))
        return 0;
    const TextCell* first = CellAt(0);
    const bool has = first && TxtCellKind(*first) == kCellKindBullet;
    if (!style.bulletOn) {
        if (!has)
            return 0;
        RemoveCell(0);
        (void)remeasure(0, length() - 1);
        return -1;
    }
    TextAttrSet block = style;
    if (block.bulletChar <= 32)
        TxtDefaultBullet(block);
    if (!has && !InsertCell(0, block.bulletChar, kCellKindBullet))
        return 0;
    CellAt(0)->code = block.bulletChar;

    // The bullet's look: the block's font, size and offsets; its fill and outline, else those
    // of the first character, else the style's.
    TextAttrSet look{};
    look.marks = kTxtMarksFontBlock | kTxtMarksOffsets | kTxtMarkFill | kTxtMarkOutline;
    TxtSetFontBlock(look, block.bulletFont);
    look.vertOffset = block.bulletVertOffset;
    look.horzOffset = 0;
    look.rotation = block.bulletRotation;
    const TextCell* after = CellAt(1);
    const CharAttrRecord* next = after ? &recordOf(*after) : nullptr;
    look.fill = block.bulletFill         ? block.bulletFill
                : next && (next->flags & kCharFill) ? next->fill
                                                    : style.fill;
    look.outline = block.bulletOutline                ? block.bulletOutline
                   : next && (next->flags & kCharOutline) ? next->outline
                                                          : style.outline;
    if (!look.fill)
        look.marks &= ~kTxtMarkFill;
    if (!look.outline)
        look.marks &= ~kTxtMarkOutline;
    (void)ApplyCharAttrsToCell(0, look, style, TRUE);
    (void)remeasure(0, std::min<LONG>(1, length() - 1));
    return has ? 0 : 1;
}

BOOL CTextPara::SwitchRecordFonts(BOOL vertical)
{
    BOOL any = FALSE;
    for (LONG i = 0; i < m_records.attrRecordCount(); ++i) {
        CharAttrRecord& record = m_records.Record(i);
        if (m_records.IsLive(i) && (record.flags & kCharFont)) {
            record.font = FMGetVerticalTwin(record.font, vertical);
            any = TRUE;
        }
    }
    return any;
}

void CTextPara::SwitchVerticalFonts(BOOL vertical)
{
    (void)SwitchRecordFonts(vertical);
    TextAttrSet style{};
    if (ResolveStyle(style)) {
        const FontNumber twin = FMGetVerticalTwin(style.font, vertical);
        if (twin != style.font) {
            TextAttrSet request = style;
            request.marks = kTxtMarksFontBlock;
            request.marks2 = 0;
            request.font = twin;
            deriveStyle(request);
        }
    }
    (void)remeasure(0, length() - 1);
}
