// The outline as one story of the text engine: built from the slides' title and body stories,
// edited in place, with the attribute helpers the outline's commands use.
#include "views/outlinetext.h"

#include "colour/colour.h"
#include "controls/fontbox.h"
#include "document/drawobjectframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "foundation/res.h"
#include "objects/rendercontext.h"
#include "objects/textobject.h"
#include "platform/framework/oledata.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"
#include "text/textpara.h"
#include "text/textstory.h"
#include "udx/udxhead.h"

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

// A character of a stored text may carry any size; the outline shows none taller than this.
constexpr LONG kMaxShownSize = 5080000; // 20 inches

// Characters of paragraphs first..last of an edited story taller than the outline shows are
// given the largest size it shows.
void limitSizes(CTextStory* story, LONG first, LONG last)
{
    for (LONG p = std::max<LONG>(first, 0); p <= last && p < story->ParagraphCount(); ++p) {
        const CTextPara* para = story->Paragraph(p);
        if (para->length() == 0 || para->MaxFontSize(0, para->length() - 1) <= kMaxShownSize)
            continue;
        for (LONG offset = 0; offset < story->Paragraph(p)->length(); ++offset) {
            TextAttrSet set{};
            story->Paragraph(p)->GetAttrsAt(offset, set);
            if (set.size <= kMaxShownSize)
                continue;
            TextAttrSet size{};
            size.marks = kTxtMarkSize;
            size.size = kMaxShownSize;
            (void)TxtSetCaret(story, nullptr, p, offset);
            (void)TxtSetSelectionEnd(story, nullptr, p, offset + 1);
            (void)TxtSetRangeAttrs(story, size, kSelection, -1, -1);
        }
    }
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
        return bEmptyTitle;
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

BOOL COutlineText::beginRebuild(OutlinePos* pCaret)
{
    *pCaret = OutlinePos{-1, 0};
    if (m_pText && TxtGetEditMode(m_pText.get()) != 0) {
        *pCaret = Caret();
        (void)TxtEndEdit(m_pText.get(), nullptr, nullptr);
    }
    m_pText = CreateScratchStory();
    m_data.clear();
    return m_pText != nullptr;
}

void COutlineText::endRebuild(OutlinePos caret)
{
    m_data.resize(static_cast<size_t>(m_pText->ParagraphCount()), nullptr);
    SetPlainFontMode(m_bPlainFont);
    beginEdit();
    limitSizes(m_pText.get(), 0, m_pText->ParagraphCount() - 1);
    SetCaret(0, 0);
    if (caret.para >= 0 && caret.para < m_pText->ParagraphCount())
        SetCaret(caret.para, caret.offset);
    ReadAttributes();
}

BOOL COutlineText::appendText(const CTextObject* pText)
{
    return pText && pText->GetStory() && AppendStory(m_pText.get(), pText->GetStory());
}

void COutlineText::Rebuild()
{
    OutlinePos caret;
    if (!beginRebuild(&caret))
        return;
    const int nSlides = m_pDocument ? m_pDocument->GetSlideCount() : 0;
    BOOL bFirstEmpty = FALSE;
    std::vector<std::pair<LONG, CPageFrame*>> titles;
    for (int i = 0; i < nSlides; ++i) {
        CPageFrame* pSlide = m_pDocument->GetSlide(i);
        const BOOL bEmpty = ShowsPrompt(pSlide->GetTitleFrame());
        titles.emplace_back(i == 0 && !bEmpty ? 0 : m_pText->ParagraphCount(), pSlide);
        if (appendSlideToText(pSlide, i == 0) && i == 0)
            bFirstEmpty = TRUE;
    }
    // The paragraph the story started with goes when an empty first title came after it.
    if (bFirstEmpty && m_pText->RemoveParagraph(0)) {
        m_pText->InvalidateLayout();
        for (auto& title : titles)
            --title.first;
    }
    m_data.resize(static_cast<size_t>(m_pText->ParagraphCount()), nullptr);
    for (const auto& title : titles)
        SetData(title.first, title.second);
    // Body paragraphs stand at their levels, bulleted ones hung beyond their bullets.
    HangBullets(m_pText.get(), 1, 0, m_pText->ParagraphCount() - 1);
    m_pText->InvalidateLayout();
    endRebuild(caret);
}

void COutlineText::TakeLooks(const CDrawObjectFrame* pFrame, LONG first, LONG last)
{
    CTextObject* pText = ShowsPrompt(pFrame) ? nullptr : TextOf(pFrame);
    OutlineStoryPtr source = pText && m_pText ? CreateScratchStory() : nullptr;
    if (!source || !AppendSlideText(source.get(), pFrame))
        return;
    // A title of several paragraphs is one paragraph here: its looks stay.
    if (!dynamic_cast<CBodyTextObject*>(pText) && source->ParagraphCount() > 1)
        return;
    const OutlinePos anchor = Anchor();
    const OutlinePos caret = Caret();
    const LONG count = std::min(source->ParagraphCount(), last - first + 1);
    for (LONG k = 0; k < count && first + k < ParagraphCount(); ++k) {
        const LONG level = LevelOf(first + k);
        std::unique_ptr<CTextPara> copy(new (std::nothrow) CTextPara(*source->Paragraph(k), FALSE));
        if (!copy || !copy->valid())
            break;
        copy->SetSettings(m_pText->settings());
        if (!m_pText->InsertParagraph(first + k, std::move(copy)) || !m_pText->RemoveParagraph(first + k + 1))
            break;
        setLevelCode(m_pText.get(), first + k, level);
    }
    m_pText->InvalidateLayout();
    limitSizes(m_pText.get(), first, first + count - 1);
    select(anchor, caret);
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
    ApplyCharAttributesTo(m_pText.get(), attributes);
    if (bReread)
        ReadAttributes();
}

void COutlineText::ApplyCharAttributesTo(CTextStory* story, const CTextAttributes& attributes)
{
    TextAttrSet range{};
    (void)TxtGetRangeAttrs(story, &range, kSelection, -1, -1, FALSE);
    // The working set holds the selection's own font block, so that a field is marked only
    // where the attributes change it (a cleared block would never change to font 0).
    TextAttrSet working{};
    TxtSetFontBlock(working, TxtGetFontBlock(range));
    if (attributes.ApplyToCharStyle(working))
        (void)TxtSetRangeAttrs(story, working, kSelection, -1, -1);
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

// ---------------------------------------------------------------------------------------------
// Paragraphs, caret and editing

namespace {

bool isWordByte(char ch)
{
    return ch != ' ' && ch != '\t';
}

} // namespace

LONG COutlineText::ParagraphCount() const
{
    return m_pText ? m_pText->ParagraphCount() : 0;
}

CString COutlineText::Text(LONG para) const
{
    const CTextPara* paragraph = m_pText ? m_pText->Paragraph(para) : nullptr;
    if (!paragraph)
        return CString();
    std::vector<WORD> codes(static_cast<size_t>(paragraph->length()) + 1);
    const LONG count = paragraph->GetPlainText(codes.data());
    CString text;
    for (LONG i = 0; i < count; ++i)
        text += CString(static_cast<char>(codes[static_cast<size_t>(i)]), 1);
    return text;
}

LONG COutlineText::Length(LONG para) const
{
    if (para < 0 || para >= ParagraphCount())
        return -1;
    return TxtGetTextLength(m_pText.get(), para) - (TxtHasBullet(m_pText.get(), para) ? 1 : 0);
}

LONG COutlineText::clampOffset(LONG para, LONG offset) const
{
    return std::clamp<LONG>(offset, 0, std::max<LONG>(Length(para), 0));
}

LONG COutlineText::cellOffset(LONG para, LONG offset) const
{
    return clampOffset(para, offset) + (TxtHasBullet(m_pText.get(), para) ? 1 : 0);
}

OutlinePos COutlineText::textPos(LONG para, LONG cell) const
{
    para = std::clamp<LONG>(para, 0, std::max<LONG>(ParagraphCount() - 1, 0));
    return OutlinePos{para, clampOffset(para, cell - (TxtHasBullet(m_pText.get(), para) ? 1 : 0))};
}

void* COutlineText::Data(LONG para) const
{
    return para >= 0 && para < static_cast<LONG>(m_data.size()) ? m_data[static_cast<size_t>(para)] : nullptr;
}

void COutlineText::SetData(LONG para, void* pData)
{
    if (para >= 0 && para < static_cast<LONG>(m_data.size()))
        m_data[static_cast<size_t>(para)] = pData;
}

OutlinePos COutlineText::Caret() const
{
    if (!m_pText)
        return OutlinePos{};
    const TextRange& range = m_pText->state()->selection;
    return textPos(range.caretPara, range.caretOffset);
}

OutlinePos COutlineText::Anchor() const
{
    if (!m_pText)
        return OutlinePos{};
    const TextRange& range = m_pText->state()->selection;
    return textPos(range.anchorPara, range.anchorOffset);
}

BOOL COutlineText::HasSelection() const
{
    return !(Caret() == Anchor());
}

void COutlineText::GetSelection(OutlinePos* pStart, OutlinePos* pEnd) const
{
    const OutlinePos caret = Caret();
    const OutlinePos anchor = Anchor();
    *pStart = std::min(caret, anchor);
    *pEnd = std::max(caret, anchor);
}

void COutlineText::select(OutlinePos anchor, OutlinePos caret)
{
    if (!m_pText)
        return;
    const LONG last = std::max<LONG>(ParagraphCount() - 1, 0);
    anchor.para = std::clamp<LONG>(anchor.para, 0, last);
    caret.para = std::clamp<LONG>(caret.para, 0, last);
    (void)TxtSetCaret(m_pText.get(), nullptr, anchor.para, cellOffset(anchor.para, anchor.offset));
    (void)TxtSetSelectionEnd(m_pText.get(), nullptr, caret.para, cellOffset(caret.para, caret.offset));
}

void COutlineText::SetCaret(LONG para, LONG offset)
{
    select(OutlinePos{para, offset}, OutlinePos{para, offset});
}

void COutlineText::ExtendTo(LONG para, LONG offset)
{
    select(Anchor(), OutlinePos{para, offset});
}

void COutlineText::SetSelection(OutlinePos anchor, OutlinePos caret)
{
    select(anchor, caret);
}

void COutlineText::MoveCaret(int motion, BOOL bExtend)
{
    if (!m_pText)
        return;
    const OutlinePos caret = Caret();
    LONG para = caret.para;
    LONG cell = cellOffset(caret.para, caret.offset);
    (void)m_pText->LayoutThroughFrame(0);
    if (m_pText->MoveCaretPosition(motion, para, cell) == 1)
        return;
    const OutlinePos to = textPos(para, cell);
    if (bExtend)
        ExtendTo(to.para, to.offset);
    else
        SetCaret(to.para, to.offset);
}

void COutlineText::WordBounds(LONG para, LONG offset, LONG* pStart, LONG* pEnd) const
{
    const CString text = Text(para);
    const LONG length = text.GetLength();
    LONG start = std::clamp<LONG>(offset, 0, length);
    LONG end = start;
    while (start > 0 && isWordByte(text[start - 1]))
        --start;
    while (end < length && isWordByte(text[end]))
        ++end;
    *pStart = start;
    *pEnd = end;
}

void COutlineText::SetLevel(LONG para, LONG level)
{
    if (para < 0 || para >= ParagraphCount())
        return;
    level = std::clamp<LONG>(level, kOutlineTitleLevel, kOutlineMaxLevel);
    if (LevelOf(para) == kOutlineTitleLevel && level != kOutlineTitleLevel)
        SetData(para, nullptr);
    const OutlinePos anchor = Anchor();
    const OutlinePos caret = Caret();
    select(OutlinePos{para, 0}, OutlinePos{para, Length(para)});
    // The paragraph takes its new level's formats from its slide's master, a title the master
    // title's, a body level the master body's formats of that level; titles have no bullets.
    CPageFrame* pSlide = SlideOf(para);
    if (level == kOutlineTitleLevel) {
        CTextAttributes title;
        if (GetTitleAttributesOfMaster(pSlide, &title)) {
            title.SetAllMarks(1);
            ApplyCharAttributes(title, FALSE);
        }
        if (TxtHasBullet(m_pText.get(), para)) {
            CBulletAttributes none;
            none.m_dwBulletMark = 1;
            none.m_nBulletValue = 0;
            ApplyBulletAttributes(none, FALSE);
        }
    } else if (const CTextObject* pBody = MasterBodyOf(pSlide)) {
        if (const CTextAttributes* pText = pBody->GetLevelTextAttributes(static_cast<int>(level))) {
            CTextAttributes text(*pText);
            text.SetAllMarks(1);
            ApplyCharAttributes(text, FALSE);
        }
        if (const CBulletAttributes* pBullets = pBody->GetLevelBulletAttributes(static_cast<int>(level))) {
            CBulletAttributes bullets(*pBullets);
            bullets.SetAllMarks(1);
            ApplyBulletAttributes(bullets, FALSE);
        }
    }
    SetLevelIndent(level);
    select(anchor, caret);
}

CPageFrame* COutlineText::SlideOf(LONG para) const
{
    for (LONG p = std::min(para, ParagraphCount() - 1); p >= 0; --p)
        if (LevelOf(p) == kOutlineTitleLevel && Data(p))
            return static_cast<CPageFrame*>(Data(p));
    return nullptr;
}

const CTextObject* COutlineText::MasterBodyOf(CPageFrame* pSlide) const
{
    CMasterPageFrame* pMaster = pSlide ? pSlide->GetMaster() : nullptr;
    if (!pMaster && m_pDocument)
        pMaster = m_pDocument->FindMaster(CShowDoc::DefaultMasterId);
    return pMaster ? TextOf(pMaster->GetBodyFrame()) : nullptr;
}

void COutlineText::MoveParagraph(LONG from, LONG to)
{
    const LONG count = ParagraphCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    OutlinePos anchor = Anchor();
    OutlinePos caret = Caret();
    auto follow = [&](OutlinePos& pos) {
        if (pos.para == from)
            pos.para = to;
        else if (from < to && pos.para > from && pos.para <= to)
            --pos.para;
        else if (to < from && pos.para >= to && pos.para < from)
            ++pos.para;
    };
    if (from < to) {
        for (LONG p = from; p < to; ++p)
            (void)m_pText->SwapParagraphs(p);
        std::rotate(m_data.begin() + from, m_data.begin() + from + 1, m_data.begin() + to + 1);
    } else {
        for (LONG p = from - 1; p >= to; --p)
            (void)m_pText->SwapParagraphs(p);
        std::rotate(m_data.begin() + to, m_data.begin() + from, m_data.begin() + from + 1);
    }
    follow(anchor);
    follow(caret);
    select(anchor, caret);
}

void COutlineText::InsertParagraph(LONG at, const CString& text, LONG level, void* pData)
{
    if (!m_pText)
        return;
    at = std::clamp<LONG>(at, 0, ParagraphCount());
    OutlinePos anchor = Anchor();
    OutlinePos caret = Caret();
    // The new paragraph takes the style of its neighbour.
    const CTextPara* neighbour = m_pText->Paragraph(at > 0 ? at - 1 : 0);
    CTextEnv* env = m_pText->environment();
    std::unique_ptr<CTextPara> para(new (std::nothrow) CTextPara(
        env->paraContext, m_pText->settings(), static_cast<LPCSTR>(text),
        neighbour ? neighbour->style() : TxtDefaultParaStyle(env, FALSE)));
    if (!para || !para->valid())
        return;
    (void)para->UpdateBullet();
    if (!m_pText->InsertParagraph(at, std::move(para)))
        return;
    m_data.insert(m_data.begin() + at, pData);
    for (OutlinePos* pPos : {&anchor, &caret})
        if (pPos->para >= at)
            ++pPos->para;
    select(anchor, caret);
    SetLevel(at, level);
    SetData(at, pData);
}

void COutlineText::InsertChar(char ch)
{
    InsertString(&ch, 1);
}

void COutlineText::InsertString(const char* pText, LONG nLength)
{
    if (!m_pText)
        return;
    if (HasSelection())
        (void)DeleteChars(DeleteSelected);
    for (LONG i = 0; pText && i < nLength; ++i)
        (void)TxtInsertChar(m_pText.get(), static_cast<BYTE>(pText[i]), nullptr, nullptr);
}

void COutlineText::BreakParagraph()
{
    if (!m_pText)
        return;
    if (HasSelection())
        (void)DeleteChars(DeleteSelected);
    const OutlinePos caret = Caret();
    void* pRest = nullptr;
    // Breaking a paragraph at its start leaves its datum with its text.
    if (caret.offset == 0 && Length(caret.para) > 0) {
        pRest = Data(caret.para);
        SetData(caret.para, nullptr);
    }
    if (TxtBreakParagraph(m_pText.get(), nullptr) == kTxtEditFailed ||
        static_cast<LONG>(m_data.size()) == ParagraphCount()) {
        SetData(caret.para, pRest ? pRest : Data(caret.para));
        return;
    }
    m_data.insert(m_data.begin() + caret.para + 1, pRest);
}

void COutlineText::deleteRange(OutlinePos start, OutlinePos end)
{
    start = textPos(start.para, cellOffset(start.para, start.offset));
    end = textPos(end.para, cellOffset(end.para, end.offset));
    if (!(start < end))
        return;
    if (start.offset == 0 && end.offset == 0) {
        // Whole paragraphs deleted from the start of one to the start of another leave that
        // one as it was.
        SetCaret(end.para, 0);
        for (LONG p = start.para; p < end.para; ++p)
            if (m_pText->RemoveParagraph(start.para))
                m_data.erase(m_data.begin() + start.para);
        m_pText->InvalidateLayout();
        SetCaret(start.para, 0);
        return;
    }
    select(start, end);
    (void)TxtDeleteChars(m_pText.get(), nullptr, kTxtDeleteSelection);
    m_data.erase(m_data.begin() + start.para + 1, m_data.begin() + end.para + 1);
    SetCaret(start.para, start.offset);
}

BOOL COutlineText::DeleteChars(int kind)
{
    if (!m_pText)
        return FALSE;
    OutlinePos start, end;
    GetSelection(&start, &end);
    if (HasSelection()) {
        deleteRange(start, end);
        return TRUE;
    }
    if (kind == DeleteSelected)
        return FALSE;
    const OutlinePos caret = Caret();
    OutlinePos other = caret;
    if (kind == DeleteNext) {
        if (other.offset < Length(other.para))
            ++other.offset;
        else if (other.para + 1 < ParagraphCount())
            other = {other.para + 1, 0};
        else
            return FALSE;
        deleteRange(caret, other);
    } else {
        if (other.offset > 0)
            --other.offset;
        else if (other.para > 0)
            other = {other.para - 1, Length(other.para - 1)};
        else
            return FALSE;
        deleteRange(other, caret);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Layout and painting

POINT COutlineText::PointOf(OutlinePos pos) const
{
    if (!m_pText || !m_pText->LayoutThroughFrame(0))
        return POINT{0, kOutlineNoCaret};
    pos = textPos(pos.para, cellOffset(pos.para, pos.offset));
    const LONG cell = cellOffset(pos.para, pos.offset);
    const LONG index = m_pText->FindLine(pos.para, cell);
    const TextLine* line = m_pText->Line(index);
    if (!line)
        return POINT{0, kOutlineNoCaret};
    return POINT{m_pText->LineCaretX(index, cell), line->y};
}

OutlinePos COutlineText::PosAtPoint(POINT world) const
{
    LONG para = 0, cell = 0;
    if (!m_pText || !m_pText->LayoutThroughFrame(0) || !m_pText->HitTest(0, world.x, world.y, &para, &cell, TRUE))
        return OutlinePos{};
    return textPos(para, cell);
}

void COutlineText::LineExtent(OutlinePos pos, LONG* pTop, LONG* pBottom) const
{
    *pTop = *pBottom = kOutlineNoCaret;
    if (!m_pText || !m_pText->LayoutThroughFrame(0))
        return;
    pos = textPos(pos.para, cellOffset(pos.para, pos.offset));
    const TextLine* line = m_pText->Line(m_pText->FindLine(pos.para, cellOffset(pos.para, pos.offset)));
    if (!line)
        return;
    *pTop = line->y + line->ascent;
    *pBottom = line->y - line->descent;
}

LONG COutlineText::FontHeight(LONG para) const
{
    const CTextPara* paragraph = m_pText ? m_pText->Paragraph(para) : nullptr;
    if (!paragraph)
        return 0;
    TextAttrSet set{};
    paragraph->GetAttrsAt(cellOffset(para, 0), set);
    // The story shows its characters in its default attributes where those mark the size.
    LONG font = set.font;
    DWORD styleWord = set.styleWord;
    LONG size = set.size;
    (void)paragraph->ApplyEditAttrs(font, styleWord, size, FALSE);
    return size;
}

void COutlineText::Paint(CRenderContext* pContext, BOOL bCaret) const
{
    if (!m_pText || !pContext || !pContext->GetScaledDC())
        return;
    if (WUdxHead* pipeline = pContext->OpenPipeline(nullptr, CRenderContext::kDeviceDisplay)) {
        (void)TxtRenderFrame(m_pText.get(), pipeline, 0, nullptr, FALSE, FALSE, FALSE, FALSE);
        UdxClose(pipeline);
    }
    // The caret or selection was painted over: it is drawn afresh.
    TxtForgetEditFeedback(m_pText.get());
    if (bCaret || HasSelection())
        TxtDrawEditFeedback(m_pText.get(), pContext->GetScaledDC());
}
