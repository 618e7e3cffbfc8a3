// The outline as one story of the text engine: built from the slides' title and body stories,
// edited in place, with the attribute helpers the outline's commands use.
#include "views/outlinetext.h"

#include "colour/colour.h"
#include "controls/fontbox.h"
#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "foundation/res.h"
#include "objects/placeholdertext.h"
#include "objects/textobject.h"
#include "platform/framework/oledata.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"
#include "text/textstory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr LONG kLevelIndent = CBodyTextObject::LevelIndent;
constexpr UINT kPlainFontName = 11598;
constexpr LONG kPlainHeight = 49389; // 14 points
constexpr DWORD kLeftAligned = 1;
constexpr LONG kSpacingOne = 1000000;
constexpr LONG kCopyLimit = 8192; // characters of a text copy
constexpr BYTE kParagraphEnd = 13;

// The range arguments of the engine's range operations for the selection of an edited story.
constexpr LONG kSelection = 0;

// What the default attribute set of the outline marks in both modes, and in plain-font mode.
constexpr DWORD kDefaultMarks = kTxtMarkFill | kTxtMarkAlignment | kTxtMarkOverline | kTxtMarkStrike |
                                kTxtMarkPosition | kTxtMarkCapitals | kTxtMarkStyleBit31 | kTxtMarkRotation |
                                kTxtMarkHorzOffset | kTxtMarkVertOffset | kTxtMarkLetterSpacing |
                                kTxtMarkWideSpacing | kTxtMarkWordSpacing | kTxtMarkLineSpacing |
                                kTxtMarkSpaceBefore | kTxtMarkSpaceAfter | kTxtMarkSpacingUnit;
constexpr DWORD kPlainMarks = kTxtMarkFace | kTxtMarkUnderline | kTxtMarkFont | kTxtMarkSize;
// The style word's bits above underline: overline, strike, position, capitals.
constexpr DWORD kStyleDecorations = 0xFFE00000u;

LONG levelOfIndent(LONG bulletIndent)
{
    return std::clamp<LONG>(bulletIndent / kLevelIndent - 1, kOutlineTitleLevel, kOutlineMaxLevel);
}

// The layout attributes of a paragraph; FALSE when its style cannot be resolved.
BOOL paragraphAttrs(const CTextStory* story, LONG para, TextAttrSet* set)
{
    *set = TextAttrSet{};
    const CTextPara* paragraph = story ? story->Paragraph(para) : nullptr;
    return paragraph && paragraph->ResolveLayoutAttrs(*set);
}

// Codes a paragraph's level in its bullet indent.
void setLevelCode(CTextStory* story, LONG para, LONG level)
{
    TextAttrSet set{};
    if (!paragraphAttrs(story, para, &set) || levelOfIndent(set.bulletIndent) == level)
        return;
    TextAttrSet indent{};
    indent.marks = kTxtMarkBulletIndent;
    indent.bulletIndent = (level + 1) * kLevelIndent;
    (void)story->Paragraph(para)->ApplyParaAttrs(indent);
}

// The bullet part of a read set in a cleared set.
void copyBulletPart(const TextAttrSet& from, TextAttrSet* to)
{
    to->bulletOn = from.bulletOn;
    to->bulletFillKind = from.bulletFillKind;
    to->bulletFont = from.bulletFont;
    to->bulletVertOffset = from.bulletVertOffset;
    to->bulletHorzOffset = from.bulletHorzOffset;
    to->bulletRotation = from.bulletRotation;
    to->bulletFill = from.bulletFill;
    to->bulletOutline = from.bulletOutline;
    to->bulletChar = from.bulletChar;
}

// Restores the caret (and the selection's anchor) saved as positions, clamped into the story.
struct SavedSelection {
    explicit SavedSelection(CTextStory* s) : story(s)
    {
        const TextRange& range = story->state()->selection;
        anchorPara = range.anchorPara;
        anchorOffset = range.anchorOffset;
        caretPara = range.caretPara;
        caretOffset = range.caretOffset;
    }
    void Restore() const
    {
        (void)TxtSetCaret(story, nullptr, anchorPara, anchorOffset);
        (void)TxtSetSelectionEnd(story, nullptr, caretPara, caretOffset);
    }
    CTextStory* story;
    LONG anchorPara, anchorOffset, caretPara, caretOffset;
};

} // namespace

COutlineText::COutlineText(CShowDoc* pDocument) : m_pDocument(pDocument)
{
    const ColorValue black{ClrModelRGB, 0, 0, {0, 0, 0, 0}};
    m_pBlackFill = WFillHandle::WFillHandleFromColor(&black);
}

COutlineText::~COutlineText()
{
    m_pText.reset();
    delete m_pBlackFill;
}

void COutlineText::beginEdit()
{
    (void)TxtEnableUndo(m_pText.get(), FALSE);
    (void)TxtBeginEdit(m_pText.get(), 1, 0, nullptr, FALSE, FALSE, 0);
}

BOOL COutlineText::appendSlideToText(CPageFrame* pSlide, BOOL bFirst)
{
    CTextStory* story = m_pText.get();
    CDrawObjectFrame* pTitle = pSlide->GetTitleFrame();
    CDrawObjectFrame* pBody = pSlide->GetBodyFrame();
    for (CDrawObjectFrame* pFrame : {pTitle, pBody})
        if (pFrame)
            pFrame->UpdateFromOwner();
    // The story starts as one empty paragraph, which the first appended text replaces; after
    // an empty first title it stays, to be removed once the story is built.
    const BOOL bEmptyTitle = ShowsPrompt(pTitle);
    const LONG first = bFirst && !bEmptyTitle ? 0 : story->ParagraphCount();
    if (!AppendSlideText(story, pTitle))
        return FALSE;
    // A title of several paragraphs is one paragraph of the outline, its ends line breaks.
    LONG last = story->ParagraphCount() - 1;
    TxtBeginEdit(story, 1, 0, nullptr, FALSE, FALSE, 0);
    while (last > first) {
        --last;
        (void)TxtSetCaret(story, nullptr, last, TxtGetTextLength(story, last));
        (void)TxtDeleteChars(story, nullptr, kTxtDeleteNext);
        (void)TxtInsertChar(story, kParagraphEnd, nullptr, nullptr);
    }
    setLevelCode(story, first, kOutlineTitleLevel);
    if (bEmptyTitle) {
        // An empty title has no bullet and the look of its master's title.
        (void)TxtSetCaret(story, nullptr, first, 0);
        CBulletAttributes none;
        none.m_dwBulletMark = 1;
        none.m_nBulletValue = 0;
        ApplyBulletAttributes(none, FALSE);
        CTextAttributes master;
        if (GetTitleAttributesOfMaster(pSlide, &master)) {
            master.SetAllMarks(1);
            ApplyCharAttributes(master, FALSE);
        }
    }
    (void)TxtEndEdit(story, nullptr, nullptr);
    if (pBody && !ShowsPrompt(pBody)) {
        CBodyTextObject* pBodyText = dynamic_cast<CBodyTextObject*>(TextOf(pBody));
        const LONG bodyStart = story->ParagraphCount();
        if (AppendSlideText(story, pBody))
            for (LONG p = bodyStart; p < story->ParagraphCount(); ++p)
                setLevelCode(story, p,
                             pBodyText ? pBodyText->ParagraphLevel(p - bodyStart, CBodyTextObject::LevelCount) : 0);
        story->InvalidateLayout();
    }
    return bEmptyTitle;
}

void COutlineText::rebuildTextStory()
{
    LONG caretPara = -1, caretOffset = 0;
    if (m_pText && TxtGetEditMode(m_pText.get()) != 0) {
        TxtGetCaret(m_pText.get(), &caretPara, &caretOffset);
        (void)TxtEndEdit(m_pText.get(), nullptr, nullptr);
    }
    m_pText = CreateScratchStory();
    if (!m_pText)
        return;
    const int nSlides = m_pDocument ? m_pDocument->GetSlideCount() : 0;
    BOOL bFirstEmpty = FALSE;
    for (int i = 0; i < nSlides; ++i)
        if (appendSlideToText(m_pDocument->GetSlide(i), i == 0) && i == 0)
            bFirstEmpty = TRUE;
    // The paragraph the story started with goes when an empty first title came after it.
    if (bFirstEmpty && m_pText->RemoveParagraph(0))
        m_pText->InvalidateLayout();
    SetPlainFontMode(m_bPlainFont);
    beginEdit();
    if (caretPara >= 0 && caretPara < m_pText->ParagraphCount())
        (void)TxtSetCaret(m_pText.get(), nullptr, caretPara,
                          std::min(caretOffset, TxtGetTextLength(m_pText.get(), caretPara)));
    ReadAttributes();
}

void COutlineText::RefreshLayout()
{
    TextFrameShape shape{};
    const BOOL bShaped = m_pText != nullptr;
    if (bShaped)
        TxtGetFrameShape(m_pText.get(), 0, &shape);
    Rebuild();
    if (bShaped && m_pText)
        (void)TxtSetFrameShape(m_pText.get(), 0, shape, TRUE);
}

void COutlineText::SetFrameSize(LONG width, LONG depth)
{
    m_story.SetFrameWidth(width);
    if (!m_pText)
        return;
    TextFrameShape shape;
    TxtGetFrameShape(m_pText.get(), 0, &shape);
    MatSetIdentity(&shape.transform);
    shape.columns[0][0] = width;
    shape.extent1 = depth;
    (void)TxtSetFrameShape(m_pText.get(), 0, shape, TRUE);
    (void)m_pText->LayoutThroughFrame(0);
}

void COutlineText::SelectParagraph(LONG para)
{
    if (!m_pText)
        return;
    (void)TxtSetCaret(m_pText.get(), nullptr, para, 0);
    (void)TxtSetSelectionEnd(m_pText.get(), nullptr, para, TxtGetTextLength(m_pText.get(), para));
}

LONG COutlineText::ParagraphAtPoint(POINT world) const
{
    LONG para = -1, offset = 0;
    if (!m_pText || !m_pText->LayoutThroughFrame(0) || !m_pText->HitTest(0, world.x, world.y, &para, &offset, TRUE))
        return -1;
    return para;
}

void COutlineText::CollapseSelection()
{
    if (!m_pText)
        return;
    LONG para = 0, offset = 0;
    TxtGetCaret(m_pText.get(), &para, &offset);
    (void)TxtSetCaret(m_pText.get(), nullptr, para, offset);
    (void)TxtHideSelection(m_pText.get(), FALSE, nullptr);
}

LONG COutlineText::LevelOf(LONG para) const
{
    TextAttrSet set{};
    return paragraphAttrs(m_pText.get(), para, &set) ? levelOfIndent(set.bulletIndent) : kOutlineTitleLevel;
}

LONG COutlineText::GetLevel() const
{
    if (!m_pText)
        return kOutlineTitleLevel;
    LONG para = 0;
    TxtGetSelection(m_pText.get(), &para, nullptr, nullptr, nullptr);
    return LevelOf(para);
}

void COutlineText::SetLevelIndent(LONG level)
{
    if (!m_pText)
        return;
    level = std::clamp<LONG>(level, kOutlineTitleLevel, kOutlineMaxLevel);
    CTextStory* story = m_pText.get();
    TextAttrSet indent{};
    indent.marks = kTxtMarkBulletIndent | kTxtMarkFirstIndent | kTxtMarkLeftIndent;
    indent.bulletIndent = indent.firstIndent = indent.leftIndent = (level + 1) * kLevelIndent;
    (void)TxtSetRangeAttrs(story, indent, kSelection, -1, -1);
    LONG first = 0, last = 0;
    TxtGetSelection(story, &first, nullptr, &last, nullptr);
    HangBullets(story, kSelection, first, last);
    story->InvalidateLayout();
}

void COutlineText::ApplyCharAttributes(const CTextAttributes& attributes, BOOL bReread)
{
    if (!m_pText)
        return;
    TextAttrSet range{};
    (void)TxtGetRangeAttrs(m_pText.get(), &range, kSelection, -1, -1, FALSE);
    // The working set holds the selection's own font block, so that a field is marked only
    // where the attributes change it (a cleared block would never change to font 0).
    TextAttrSet working{};
    TxtSetFontBlock(working, TxtGetFontBlock(range));
    if (attributes.ApplyToCharStyle(working))
        (void)TxtSetRangeAttrs(m_pText.get(), working, kSelection, -1, -1);
    if (bReread)
        ReadAttributes();
}

void COutlineText::ApplyBulletAttributes(const CBulletAttributes& attributes, BOOL bReread)
{
    if (!m_pText)
        return;
    CTextStory* story = m_pText.get();
    const BOOL bSelection = TxtHasSelection(story);
    const SavedSelection saved(story);
    LONG first = 0, last = 0;
    TxtGetSelection(story, &first, nullptr, &last, nullptr);
    for (LONG p = first; p <= last; ++p) {
        if (first < last)
            (void)TxtSetCaret(story, nullptr, p, 0);
        TextAttrSet read{};
        (void)TxtGetRangeAttrs(story, &read, kSelection, -1, -1, FALSE);
        if (TxtHasBullet(story, p)) {
            (void)TxtSetCaret(story, nullptr, p, 0);
            (void)TxtSetSelectionEnd(story, nullptr, p, 1);
        }
        TextAttrSet working{};
        copyBulletPart(read, &working);
        if (attributes.ApplyToBulletStyle(working, FALSE))
            (void)TxtSetRangeAttrs(story, working, kSelection, -1, -1);
    }
    // Taking a bullet in or out moves the paragraph's offsets by one: the saved ends are
    // clamped into their paragraphs.
    if (bSelection || first < last)
        saved.Restore();
    else
        (void)TxtSetCaret(story, nullptr, saved.caretPara, saved.caretOffset);
    if (bReread)
        ReadAttributes();
}

void COutlineText::ReadAttributes()
{
    if (!m_pText)
        return;
    TextAttrSet set{};
    (void)TxtGetRangeAttrs(m_pText.get(), &set, kSelection, -1, -1, FALSE);
    auto takeFace = [](CTextAttributes& to, DWORD styleWord, LONG height, LONG font) {
        const DWORD face = styleWord & kTxtStyleFace;
        to.m_bBold = face == kTxtFaceBold || face == kTxtFaceBoldItalic;
        to.m_bItalic = face == kTxtFaceItalic || face == kTxtFaceBoldItalic;
        to.m_bUnderline = (styleWord & kTxtStyleUnderline) != 0;
        to.m_nFont = font;
        to.m_nSize = static_cast<LONG>(std::lround(height * 72.0 / 254000.0));
    };
    takeFace(m_charAttributes, set.styleWord, set.size, set.font);
    m_charAttributes.m_nAlignment = 0;
    takeFace(m_bulletAttributes, set.bulletFont.styleWord, set.bulletFont.size, set.bulletFont.font);
    m_bulletAttributes.m_nBulletValue = static_cast<LONG>(set.bulletOn);
    m_bulletAttributes.m_nBulletChar = set.bulletChar;
}

void COutlineText::BuildDefaultAttributes(TextAttrSet* pSet, BOOL bPlainFont) const
{
    *pSet = TextAttrSet{};
    pSet->marks = kDefaultMarks;
    if (bPlainFont) {
        pSet->marks |= kPlainMarks;
        pSet->styleWord = kTxtFaceRegular;
        const FontNumber font = FindFontIndexByName(ResLoadString(kPlainFontName));
        pSet->font = font < 0 ? 0 : font;
        pSet->size = kPlainHeight;
    }
    pSet->styleWord &= ~kStyleDecorations;
    pSet->fill = m_pBlackFill;
    pSet->alignment = kLeftAligned;
    pSet->wideSpacing = pSet->wordSpacing = pSet->lineSpacing = kSpacingOne;
}

void COutlineText::SetPlainFontMode(BOOL bOn)
{
    m_bPlainFont = bOn;
    m_story.SetPlainFont(bOn);
    if (!m_pText)
        return;
    StoryProps props;
    TxtGetStoryProps(m_pText.get(), &props);
    props.propsFlags |= kTxtStoryHasDefaultAttrs;
    BuildDefaultAttributes(&props.attrs, bOn);
    if (TxtGetEditMode(m_pText.get()) != 0) {
        const SavedSelection saved(m_pText.get());
        (void)TxtEndEdit(m_pText.get(), nullptr, nullptr);
        (void)TxtSetStoryProps(m_pText.get(), props);
        beginEdit();
        saved.Restore();
    } else {
        (void)TxtSetStoryProps(m_pText.get(), props);
    }
}

void COutlineText::BeginScratchUndo()
{
    if (!m_pText)
        return;
    TxtSetUndoLimit(m_pText.get(), 100);
    (void)TxtEnableUndo(m_pText.get(), TRUE);
}

void COutlineText::UndoAllScratch()
{
    if (!m_pText)
        return;
    while (TxtUndo(m_pText.get())) {
    }
    (void)TxtEnableUndo(m_pText.get(), FALSE);
}

std::vector<BYTE> COutlineText::SelectedTextBytes() const
{
    std::vector<BYTE> bytes;
    if (!m_pText || !TxtHasSelection(m_pText.get()))
        return bytes;
    std::vector<WORD> text(kCopyLimit + 1);
    const LONG count = TxtGetRangeText(m_pText.get(), text.data(), kCopyLimit + 1, TRUE, TRUE, FALSE,
                                       kSelection, -1, -1);
    for (LONG i = 0; i < count; ++i) {
        bytes.push_back(static_cast<BYTE>(text[static_cast<size_t>(i)]));
        if (text[static_cast<size_t>(i)] == kParagraphEnd)
            bytes.push_back(10);
    }
    if (!bytes.empty())
        bytes.push_back(0);
    return bytes;
}

void COutlineText::CopyTextToDataSource(COleDataSource* pSource) const
{
    const std::vector<BYTE> bytes = SelectedTextBytes();
    OfferText(pSource, bytes.data(), bytes.size());
}

void COutlineText::OfferText(COleDataSource* pSource, const BYTE* pBytes, size_t nBytes)
{
    if (!pSource || !pBytes || nBytes == 0)
        return;
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nBytes);
    void* pData = hText ? ::GlobalLock(hText) : nullptr;
    if (!pData) {
        if (hText)
            ::GlobalFree(hText);
        return;
    }
    std::memcpy(pData, pBytes, nBytes);
    ::GlobalUnlock(hText);
    pSource->CacheGlobalData(CF_TEXT, hText);
}
