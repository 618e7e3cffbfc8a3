#include "objects/textobject.h"

#include "fills/fillhandle.h"
#include "graphics/affinematrix.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "objects/textservices.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"
#include "text/textsplit.h"
#include "text/textstory.h"

#include <algorithm>
#include <limits>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

IMPLEMENT_SERIAL(CTextObject, CDrawObject, VERSIONABLE_SCHEMA | 1)

namespace {

// More levels than any outline uses; a stored count above it is damage.
constexpr LONG kMaxStoredLevels = 64;

constexpr char kParagraphEnd = 13;
constexpr char kLineFeed = 10;

// The rectangle with left <= right and top >= bottom (y up).
WorldRect normalised(const WorldRect& r)
{
    return WorldRect{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                     std::min(r.top, r.bottom)};
}

// The distance between two coordinates, held to the LONG range: a rectangle read from a damaged
// file may span more than a LONG holds.
LONG heldSpan(LONG a, LONG b)
{
    const int64_t span = std::abs(static_cast<int64_t>(a) - b);
    return static_cast<LONG>(std::min<int64_t>(span, std::numeric_limits<LONG>::max()));
}

LONG widthOf(const WorldRect& r) { return heldSpan(r.right, r.left); }
LONG depthOf(const WorldRect& r) { return heldSpan(r.top, r.bottom); }

// The plain form's paragraphs.
std::vector<std::string> splitParagraphs(const CString& text)
{
    std::vector<std::string> paragraphs(1);
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const char ch = text[i];
        if (ch == kParagraphEnd || ch == kLineFeed) {
            if (ch == kParagraphEnd && i + 1 < length && text[i + 1] == kLineFeed)
                ++i;
            paragraphs.emplace_back();
            continue;
        }
        if (paragraphs.back().size() < static_cast<size_t>(CTextPara::kMaxLength))
            paragraphs.back().push_back(ch);
    }
    return paragraphs;
}

} // namespace

CTextObject::CTextObject()
{
    CreateStory(m_rect);
}

CTextObject::CTextObject(const WorldRect& rect) : m_rect(rect)
{
    CreateStory(m_rect);
}

CTextObject::CTextObject(const CTextObject& other)
    : CDrawObject(other), m_textAttrs(other.m_textAttrs), m_bulletAttrs(other.m_bulletAttrs)
{
    m_bEmpty = other.m_bEmpty;
    m_bOutlineMode = other.m_bOutlineMode;
    m_bLocked = other.m_bLocked;
    m_rect = other.m_rect;
    m_strPlaceholder = other.m_strPlaceholder;
    if (other.m_pStory) {
        if (CTextEnv* env = TextServicesAcquireStory()) {
            (void)env;
            m_pStory.reset(new CTextStory);
            m_pStory->ConstructCopy(*other.m_pStory, TRUE);
            if (!m_pStory->valid())
                DestroyStory();
        }
    }
    ResetLevels(other.GetLevelCount());
    for (size_t i = 0; i < m_levelText.size(); ++i) {
        m_levelText[i]->Assign(*other.m_levelText[i]);
        m_levelBullets[i]->Assign(*other.m_levelBullets[i]);
    }
}

CTextObject::~CTextObject()
{
    DestroyStory();
}

void CTextObject::CreateStory(const WorldRect& rect)
{
    CTextEnv* env = TextServicesAcquireStory();
    if (!env)
        return;
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    shape.frameId = 0;
    MatSetIdentity(&shape.transform);
    shape.transform.tx = rect.left;
    shape.transform.ty = rect.top;
    shape.columnCount = 1;
    shape.columns[0][0] = widthOf(rect);
    shape.extent1 = -depthOf(rect);
    m_pStory.reset(new CTextStory);
    m_pStory->ConstructEmpty(env, shape, TxtDefaultParaStyle(env, FALSE), FALSE);
    if (!m_pStory->valid()) {
        DestroyStory();
        return;
    }
    StoryProps props;
    TxtGetStoryProps(m_pStory.get(), &props);
    props.propsFlags &= ~(kTxtStoryEditFlag | kTxtPropsHasDefaultAttrs);
    TxtSetStoryProps(m_pStory.get(), props);
    RefreshEmpty();
}

void CTextObject::DestroyStory()
{
    if (!m_pStory)
        return;
    m_pStory.reset();
    TextServicesReleaseStory();
}

void CTextObject::ResetLevels(int nCount)
{
    m_levelText.clear();
    m_levelBullets.clear();
    for (int i = 0; i < nCount; ++i) {
        m_levelText.push_back(std::make_unique<CTextAttributes>());
        m_levelBullets.push_back(std::make_unique<CBulletAttributes>());
    }
}

void CTextObject::Assign(const CTextObject& other)
{
    if (&other == this)
        return;
    DestroyStory();
    if (other.m_pStory && TextServicesAcquireStory()) {
        m_pStory.reset(new CTextStory);
        m_pStory->ConstructCopy(*other.m_pStory, TRUE);
        if (!m_pStory->valid())
            DestroyStory();
    }
    m_bEmpty = other.m_bEmpty;
    m_bOutlineMode = other.m_bOutlineMode;
    m_bLocked = other.m_bLocked;
    m_rect = other.m_rect;
    m_strPlaceholder = other.m_strPlaceholder;
    m_textAttrs.Assign(other.m_textAttrs);
    m_bulletAttrs.Assign(other.m_bulletAttrs);
    ResetLevels(other.GetLevelCount());
    for (size_t i = 0; i < m_levelText.size(); ++i) {
        m_levelText[i]->Assign(*other.m_levelText[i]);
        m_levelBullets[i]->Assign(*other.m_levelBullets[i]);
    }
}

int CTextObject::Transform(const WAffineMatrix* pMatrix)
{
    POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    pMatrix->TransformPoints(corners, 2);
    SetTextRect(WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    return 1;
}

void CTextObject::ApplyFrameRect(const WorldRect& normal, BOOL translate)
{
    TextFrameShape shape;
    TxtGetFrameShape(m_pStory.get(), 0, &shape);
    const LONG depth = -depthOf(normal);
    // A frame of equal columns shares the rectangle's width among them.
    const LONG width = widthOf(normal) /
                       (shape.equalColumns && shape.columnCount > 1 ? shape.columnCount : 1);
    const bool sameSize = shape.extent1 == depth && shape.columns[0][0] == width;
    const bool samePlace = !translate || (shape.transform.tx == normal.left &&
                                          shape.transform.ty == normal.top);
    if (sameSize && samePlace)
        return;
    shape.extent1 = depth;
    shape.columns[0][0] = width;
    if (translate) {
        shape.transform.tx = normal.left;
        shape.transform.ty = normal.top;
    }
    (void)TxtSetFrameShape(m_pStory.get(), 0, shape, FALSE);
}

void CTextObject::SetTextRect(const WorldRect& rect)
{
    if (m_pStory)
        ApplyFrameRect(normalised(rect), TRUE);
    m_rect = rect;
}

BOOL CTextObject::FitRectToText(WorldRect* pRect)
{
    RECT extent{0, 0, 0, 0};
    if (!pRect || !m_pStory || !TxtGetFrameTextExtent(m_pStory.get(), 0, &extent))
        return FALSE;
    // The extent is in frame coordinates: x from the frame's left edge, y up from its top.
    const LONG nHalfWidth = extent.right / 2;
    const LONG nHalfHeight = (extent.top - extent.bottom) / 2;
    const LONG cx = static_cast<LONG>((static_cast<int64_t>(pRect->left) + pRect->right) / 2);
    const LONG cy = static_cast<LONG>((static_cast<int64_t>(pRect->top) + pRect->bottom) / 2);
    *pRect = WorldRect{cx - nHalfWidth, cy + nHalfHeight, cx + nHalfWidth, cy - nHalfHeight};
    return TRUE;
}

BOOL CTextObject::TextOverflows()
{
    if (!m_pStory->LayoutThroughFrame(0))
        return FALSE;
    // A line that found no room in the frame is placed past the story's frames.
    for (LONG i = 0; i < m_pStory->LineCount(); ++i)
        if (m_pStory->Line(i)->frame >= m_pStory->FrameCount())
            return TRUE;
    return FALSE;
}

BOOL CTextObject::GrowToText()
{
    if (!m_pStory || TxtIsSingleParagraph(m_pStory.get()) || !TextOverflows())
        return FALSE;
    OnNotify(this, PhaseBefore, ChangeGeometry);
    // Laid out in a frame deep enough for the whole text, the text's extent gives the depth
    // that holds it in the first column. A single probe of a fixed depth would leave the lines
    // below it outside the box, hidden on the slide: the probe deepens until the text fits.
    WorldRect rect = normalised(m_rect);
    const LONG nOldDepth = rect.top - rect.bottom;
    LONG nProbe = FitProbeDepth;
    for (;;) {
        rect.bottom = rect.top - nProbe;
        SetTextRect(rect);
        if (nProbe >= FitProbeLimit / 2 || !TextOverflows())
            break;
        nProbe *= 2;
    }
    RECT extent{0, 0, 0, 0};
    LONG nDepth = nProbe;
    if (m_pStory->LayoutThroughFrame(0) && TxtGetFrameTextExtent(m_pStory.get(), 0, &extent))
        nDepth = extent.top - extent.bottom;
    // Text in columns runs on into the next column before the box grows: the least depth
    // between the old one (too shallow) and the one-column depth that holds the text.
    if (GetColumnCount() > 1) {
        LONG nShallow = nOldDepth;
        while (nDepth - nShallow > 1) {
            const LONG nMiddle = nShallow + (nDepth - nShallow) / 2;
            rect.bottom = rect.top - nMiddle;
            SetTextRect(rect);
            if (TextOverflows())
                nShallow = nMiddle;
            else
                nDepth = nMiddle;
        }
    }
    rect.bottom = rect.top - nDepth;
    SetTextRect(rect);
    SetModified(1);
    OnNotify(this, PhaseAfter, ChangeGeometry);
    return TRUE;
}

void CTextObject::SetText(const CString& strText)
{
    if (!m_pStory)
        return;
    CTextEnv* env = m_pStory->environment();
    const CTextPara* first = m_pStory->Paragraph(0);
    const LONG style = first ? first->style() : TxtDefaultParaStyle(env, FALSE);
    const LONG oldCount = m_pStory->ParagraphCount();
    for (const std::string& text : splitParagraphs(strText)) {
        auto para = std::make_unique<CTextPara>(env->paraContext, nullptr, text.c_str(), style);
        if (!para->valid() || !m_pStory->InsertParagraph(m_pStory->ParagraphCount(), std::move(para)))
            break;
    }
    // The old paragraphs go once the new ones stand (a story keeps at least one).
    if (m_pStory->ParagraphCount() > oldCount)
        for (LONG i = 0; i < oldCount; ++i)
            (void)m_pStory->RemoveParagraph(0);
    RefreshEmpty();
    SetModified(1);
}

void CTextObject::SetAlignedParagraphs(const CString* pTexts, const DWORD* pAlignments, int nCount)
{
    if (!m_pStory || nCount < 1)
        return;
    CTextEnv* env = m_pStory->environment();
    const CTextPara* first = m_pStory->Paragraph(0);
    const LONG style = first ? first->style() : TxtDefaultParaStyle(env, FALSE);
    const LONG oldCount = m_pStory->ParagraphCount();
    for (int i = 0; i < nCount; ++i) {
        std::string text = static_cast<LPCSTR>(pTexts[i]);
        if (text.size() > static_cast<size_t>(CTextPara::kMaxLength))
            text.resize(static_cast<size_t>(CTextPara::kMaxLength));
        auto para = std::make_unique<CTextPara>(env->paraContext, nullptr, text.c_str(), style);
        if (!para->valid())
            break;
        TextAttrSet request{};
        request.marks = kTxtMarkAlignment;
        request.alignment = pAlignments[i];
        (void)para->ApplyParaAttrs(request);
        if (!m_pStory->InsertParagraph(m_pStory->ParagraphCount(), std::move(para)))
            break;
    }
    if (m_pStory->ParagraphCount() > oldCount)
        for (LONG i = 0; i < oldCount; ++i)
            (void)m_pStory->RemoveParagraph(0);
    RefreshEmpty();
    SetModified(1);
}

BOOL CTextObject::SetStory(const CString& strText)
{
    RecordAttribute(AttrStory);
    SetText(strText);
    return TRUE;
}

BOOL CTextObject::SetStory(const CTextStory& story)
{
    if (!m_pStory || !TextServicesAcquireStory())
        return FALSE;
    // The paragraphs go into a copy of the text's own story, so that a failure leaves the text
    // as it was.
    std::unique_ptr<CTextStory> pCopy(new (std::nothrow) CTextStory);
    if (pCopy)
        pCopy->ConstructCopy(*m_pStory, TRUE);
    if (!pCopy || !pCopy->valid() ||
        !TxtReplaceParagraphs(pCopy.get(), &story, 0, story.ParagraphCount() - 1)) {
        pCopy.reset();
        TextServicesReleaseStory();
        return FALSE;
    }
    pCopy->InvalidateLayout();
    RecordAttribute(AttrStory);
    DestroyStory();
    m_pStory = std::move(pCopy);
    RefreshEmpty();
    // Paragraphs formatted otherwise than the owner formats them keep their formats: the text
    // stops taking the owner's, as when the user formats it.
    if (!HasOwnerFormats())
        EndInheritance(TRUE, FALSE, FALSE);
    UpdateAttributesFromText();
    SetModified(1);
    // A text longer than the rectangle grows it downwards to the text's height.
    (void)GrowToText();
    return TRUE;
}

CString CTextObject::GetText() const
{
    std::string text;
    if (m_pStory) {
        for (LONG p = 0; p < m_pStory->ParagraphCount(); ++p) {
            if (p > 0)
                text.push_back(kParagraphEnd);
            const CTextPara& para = *m_pStory->Paragraph(p);
            for (LONG i = 0; i < para.length(); ++i) {
                const TextCell& cell = *para.CellAt(i);
                if (TxtCellKind(cell) != kCellKindBullet)
                    text.push_back(static_cast<char>(cell.code & 0xFF));
            }
        }
    }
    return CString(text.c_str());
}

BOOL CTextObject::IsEmpty() const
{
    if (!m_pStory || m_pStory->ParagraphCount() != 1)
        return FALSE;
    const LONG length = m_pStory->Paragraph(0)->length();
    return length == 0 || (length == 1 && m_bulletAttrs.m_nBulletValue != 0);
}

int CTextObject::Draw(CDrawEnv* pEnv)
{
    CDrawObject::Draw(pEnv);
    if (!m_pStory || !pEnv)
        return 1;
    const WorldRect kept = m_rect;
    const WorldRect& target = pEnv->m_pRect ? *pEnv->m_pRect : m_rect;
    SetTextRect(normalised(target));
    if (!IsEmpty() && pEnv->m_pPipeline)
        (void)TxtRenderFrame(m_pStory.get(), pEnv->m_pPipeline, 0, nullptr, FALSE, FALSE, FALSE,
                             (pEnv->m_nFlags & CDrawEnv::RenderingMask) != 0);
    const bool bEditedHere = m_pEditView && pEnv->m_pView == m_pEditView && pEnv->m_pRenderContext &&
                             (pEnv->m_nFlags & CDrawEnv::ScreenRendering) && IsEditing();
    // On the screen an empty text shows where it stands and what it stands for. A text being
    // typed into shows the story's frame marks instead: each key repaints the lines it
    // changed, and the marks must come back where their repaint crossed them.
    if (bEditedHere)
        TxtShowFrameMarks(m_pStory.get(), pEnv->m_pRenderContext->GetScaledDC(), TRUE);
    const bool bShowsWhere = (IsEmpty() && !bEditedHere) || IsOutlineMode();
    if (!(pEnv->m_nFlags & CDrawEnv::DrawContentDirectly)) {
        if (bShowsWhere && (pEnv->m_nFlags & CDrawEnv::ShowTextFrames))
            DrawFrameBorder(pEnv);
        if (bShowsWhere && (pEnv->m_nFlags & CDrawEnv::ShowTextLabels))
            DrawPlaceholder(pEnv);
    }
    // The view the text is edited in shows its caret or selection over the text and its frame
    // (an inverted caret on the frame's edge stays where it is drawn last).
    if (bEditedHere)
        TxtDrawEditFeedback(m_pStory.get(), pEnv->m_pRenderContext->GetScaledDC());
    SetTextRect(kept);
    return 1;
}

namespace {

// The level arrays as recorded in an undo step: deep copies, exchanged whole.
using LevelTexts = std::vector<std::unique_ptr<CTextAttributes>>;
using LevelBullets = std::vector<std::unique_ptr<CBulletAttributes>>;

// The story as recorded in an undo step: its content with the text's own attribute sets,
// which are read from the story and so change with it.
struct RecordedStory {
    TextContentSnapshot* content;
    CTextAttributes text;
    CBulletAttributes bullets;
    ~RecordedStory() { TxtFreeContent(content); }
};

template <typename Set> std::vector<std::unique_ptr<Set>>* copyLevels(const std::vector<std::unique_ptr<Set>>& levels)
{
    auto* pCopy = new std::vector<std::unique_ptr<Set>>;
    for (const auto& pSet : levels)
        pCopy->push_back(std::make_unique<Set>(*pSet));
    return pCopy;
}

} // namespace

WAttrValue CTextObject::GetAttribute(int nId)
{
    switch (nId) {
    case AttrStory:
        return reinterpret_cast<WAttrValue>(
            m_pStory ? new RecordedStory{TxtSaveContent(m_pStory.get()), m_textAttrs, m_bulletAttrs} : nullptr);
    case AttrLevelCount:
        return static_cast<WAttrValue>(GetLevelCount());
    case AttrLevelText:
        return reinterpret_cast<WAttrValue>(copyLevels(m_levelText));
    case AttrLevelBullets:
        return reinterpret_cast<WAttrValue>(copyLevels(m_levelBullets));
    default:
        return CDrawObject::GetAttribute(nId);
    }
}

void CTextObject::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId == AttrLevelCount || nId == AttrLevelText || nId == AttrLevelBullets) {
        OnNotify(this, PhaseBefore, ChangeFrameAttribute);
        if (nId == AttrLevelCount) {
            // The arrays follow the count; the recorded arrays, exchanged next, bring back
            // their contents.
            const int nCount = static_cast<int>(*pValue);
            *pValue = static_cast<WAttrValue>(GetLevelCount());
            m_levelText.resize(static_cast<size_t>(nCount));
            m_levelBullets.resize(static_cast<size_t>(nCount));
            for (int i = 0; i < nCount; ++i) {
                if (!m_levelText[static_cast<size_t>(i)])
                    m_levelText[static_cast<size_t>(i)] = std::make_unique<CTextAttributes>();
                if (!m_levelBullets[static_cast<size_t>(i)])
                    m_levelBullets[static_cast<size_t>(i)] = std::make_unique<CBulletAttributes>();
            }
        } else if (nId == AttrLevelText) {
            reinterpret_cast<LevelTexts*>(*pValue)->swap(m_levelText);
        } else {
            reinterpret_cast<LevelBullets*>(*pValue)->swap(m_levelBullets);
        }
        OnNotify(this, PhaseAfter, ChangeFrameAttribute);
        return;
    }
    if (nId != AttrStory) {
        CDrawObject::SetAttribute(nId, pValue);
        return;
    }
    // The recorded content and sets and the live ones change places.
    auto* pRecorded = reinterpret_cast<RecordedStory*>(*pValue);
    if (!m_pStory || !pRecorded || !pRecorded->content)
        return;
    // Observers (the frame, and through it the views) hear of the change around it.
    OnNotify(this, PhaseBefore, ChangeFrameAttribute);
    if (TextContentSnapshot* pLive = TxtRestoreContent(m_pStory.get(), pRecorded->content)) {
        pRecorded->content = pLive;
        CTextAttributes text(m_textAttrs);
        CBulletAttributes bullets(m_bulletAttrs);
        m_textAttrs.Assign(pRecorded->text);
        m_bulletAttrs.Assign(pRecorded->bullets);
        pRecorded->text.Assign(text);
        pRecorded->bullets.Assign(bullets);
    }
    RefreshEmpty();
    SetModified(1);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
}

void CTextObject::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrStory)
        delete reinterpret_cast<RecordedStory*>(value);
    else if (nId == AttrLevelText)
        delete reinterpret_cast<LevelTexts*>(value);
    else if (nId == AttrLevelBullets)
        delete reinterpret_cast<LevelBullets*>(value);
    else if (nId != AttrLevelCount)
        CDrawObject::FreeAttribute(nId, value);
}

int CTextObject::SetOutlineMode(int bOn)
{
    m_bOutlineMode = bOn ? 1 : 0;
    if (!m_bOutlineMode) {
        ResetLevels(0);
        return 1;
    }
    if (m_levelText.empty())
        ResetLevels(1);
    m_bLocked = 0;
    return 1;
}

void CTextObject::SetLevelAttributes(int nCount, const CTextAttributes* pText, const CBulletAttributes* pBullets)
{
    RecordAttribute(AttrStory);
    RecordAttribute(AttrLevelCount);
    RecordAttribute(AttrLevelText);
    RecordAttribute(AttrLevelBullets);
    if (nCount > GetLevelCount())
        ResetLevels(nCount);
    if (pText)
        ApplyCharAttributes(MarkedCopy(*pText), 0);
    if (pBullets)
        ApplyBulletAttributes(MarkedCopy(*pBullets), 0);
    UpdateAttributesFromText();
}

CTextAttributes CTextObject::MarkedCopy(const CTextAttributes& attrs)
{
    CTextAttributes copy(attrs);
    copy.SetAllMarks(1);
    return copy;
}

CBulletAttributes CTextObject::MarkedCopy(const CBulletAttributes& attrs)
{
    CBulletAttributes copy(attrs);
    copy.SetAllMarks(1);
    return copy;
}

void CTextObject::EndInheritance(BOOL bText, BOOL bFill, BOOL bOutline)
{
    if (!GetOwner() || IsApplyingOwner())
        return;
    if (bText)
        SetAttributeValue(KeyTextAttributes, 0);
    if (bFill)
        SetAttributeValue(KeyFill, 0);
    if (bOutline)
        SetAttributeValue(KeyOutline, 0);
}

int CTextObject::InitAttributeMap()
{
    if (!AddAttributeKey(KeyTextAttributes, 1))
        return 0;
    return CDrawObject::InitAttributeMap();
}

const CTextObject* CTextObject::LevelFormatOwner() const
{
    const auto* pOwner = dynamic_cast<const CTextObject*>(GetOwner());
    return pOwner && pOwner->IsOutlineMode() && pOwner->GetLevelCount() > 0 ? pOwner : nullptr;
}

BOOL CTextObject::HasOwnerFormats() const
{
    const CTextObject* pOwner = LevelFormatOwner();
    if (!pOwner || !m_pStory)
        return TRUE;
    TextAttrSet range{};
    GetAttrSet(&range);
    return HasFormats(range, 0, m_pStory->ParagraphCount() - 1, *pOwner->GetLevelTextAttributes(0),
                      *pOwner->GetLevelBulletAttributes(0));
}

int CTextObject::ApplyOwnerAttribute(DWORD key, int bRelative)
{
    const CTextObject* pOwner = key == KeyTextAttributes ? LevelFormatOwner() : nullptr;
    if (pOwner && m_pStory && !HasOwnerFormats()) {
        ApplyCharAttributes(MarkedCopy(*pOwner->GetLevelTextAttributes(0)), 0);
        ApplyBulletAttributes(MarkedCopy(*pOwner->GetLevelBulletAttributes(0)), 0);
        UpdateAttributesFromText();
    }
    return CDrawObject::ApplyOwnerAttribute(key, bRelative);
}

namespace {

template <class Handle> bool sameHandle(const Handle* pHave, const Handle* pWant)
{
    return pHave == pWant || (pHave && pWant && *pHave == *pWant);
}

// Whether the face, font and size a set gives are the ones of the resolved font part.
bool hasFontPart(const CTextAttributes& have, const CTextAttributes& want)
{
    return !have.m_bBold == !want.m_bBold && !have.m_bItalic == !want.m_bItalic &&
           !have.m_bUnderline == !want.m_bUnderline && have.m_nFont == want.m_nFont &&
           CTextAttributes::PointsToHeight(have.m_nSize) == CTextAttributes::PointsToHeight(want.m_nSize);
}

} // namespace

BOOL CTextObject::HasFormats(const TextAttrSet& range, LONG nFirstPara, LONG nLastPara, const CTextAttributes& text,
                             const CBulletAttributes& bullets) const
{
    // Only values the whole range shares count.
    constexpr DWORD kShared = kTxtMarkFace | kTxtMarkUnderline | kTxtMarkFont | kTxtMarkSize |
                              kTxtMarkAlignment | kTxtMarkBullet;
    if ((range.marks & kShared) != kShared)
        return FALSE;
    // A paragraph's style may name a bullet its text does not begin with yet.
    for (LONG nPara = nFirstPara; nPara <= nLastPara; ++nPara) {
        LONG nPlain = 0;
        if (!StoryToPlain(nPara, 0, &nPlain) || !HasBulletAt(nPlain) != !bullets.m_nBulletValue)
            return FALSE;
    }
    const CTextAttributes have(range);
    const CBulletAttributes haveBullets(range);
    // A set without a fill or outline handle changes neither; the look of a bullet that
    // neither shows does not count.
    const bool bShown = haveBullets.m_nBulletValue != 0 || bullets.m_nBulletValue != 0;
    return hasFontPart(have, text) && range.alignment == CTextAttributes::EngineAlignment(text.m_nAlignment) &&
           (!text.GetFill() || sameHandle(range.fill, text.GetFill())) &&
           (!text.GetOutline() || sameHandle(range.outline, text.GetOutline())) &&
           haveBullets.m_nBulletValue == bullets.m_nBulletValue &&
           (!bShown || (hasFontPart(haveBullets, bullets) &&
                        haveBullets.m_nBulletChar == static_cast<WORD>(bullets.m_nBulletChar) &&
                        (!bullets.GetFill() || sameHandle(range.bulletFill, bullets.GetFill())) &&
                        (!bullets.GetOutline() || sameHandle(range.bulletOutline, bullets.GetOutline()))));
}

void CTextObject::Serialize(CArchive& ar)
{
    CDrawObject::Serialize(ar);
    if (ar.IsStoring()) {
        RefreshEmpty();
        ar << m_rect.left << m_rect.top << m_rect.right << m_rect.bottom;
        ar << static_cast<LONG>(m_bEmpty) << static_cast<LONG>(m_bOutlineMode)
           << static_cast<LONG>(m_bLocked);
        ar << m_strPlaceholder;
        m_textAttrs.Serialize(ar);
        m_bulletAttrs.Serialize(ar);
        ar << static_cast<LONG>(m_levelText.size());
        for (size_t i = 0; i < m_levelText.size(); ++i) {
            m_levelText[i]->Serialize(ar);
            m_levelBullets[i]->Serialize(ar);
        }
        if (!m_pStory)
            AfxThrowArchiveException(CArchiveException::generic);
        TextArchiveStream stream{&ar};
        if (!TxtWriteStory(m_pStory.get(), &stream, TextArchiveStreamProc, nullptr, 0))
            TextArchiveThrow(stream);
        return;
    }
    LONG nEmpty = 0, nOutlineMode = 0, nLocked = 0, nLevels = 0;
    ar >> m_rect.left >> m_rect.top >> m_rect.right >> m_rect.bottom;
    ar >> nEmpty >> nOutlineMode >> nLocked;
    ar >> m_strPlaceholder;
    m_textAttrs.Serialize(ar);
    m_bulletAttrs.Serialize(ar);
    ar >> nLevels;
    if (nLevels < 0 || nLevels > kMaxStoredLevels)
        AfxThrowArchiveException(CArchiveException::generic);
    ResetLevels(nLevels);
    for (LONG i = 0; i < nLevels; ++i) {
        m_levelText[static_cast<size_t>(i)]->Serialize(ar);
        m_levelBullets[static_cast<size_t>(i)]->Serialize(ar);
    }
    m_bEmpty = nEmpty != 0;
    m_bOutlineMode = nOutlineMode != 0;
    m_bLocked = nLocked != 0;

    DestroyStory();
    CTextEnv* env = TextServicesAcquireStory();
    if (!env)
        AfxThrowMemoryException();
    m_pStory.reset(new CTextStory);
    TextArchiveStream stream{&ar};
    m_pStory->ConstructRead(env, &stream, TextArchiveStreamProc, nullptr, 0);
    if (!m_pStory->valid()) {
        DestroyStory();
        TextArchiveThrow(stream);
    }
    StoryProps props;
    TxtGetStoryProps(m_pStory.get(), &props);
    props.propsFlags &= ~kTxtStoryEditFlag;
    TxtSetStoryProps(m_pStory.get(), props);
    // The frame takes the loaded rectangle's size and keeps the transform and the equal
    // columns stored with the story (which stores no column widths: equal columns share the
    // width without gaps), so that the object saves again to the same bytes.
    const WorldRect normal = normalised(m_rect);
    TextFrameShape shape;
    TxtGetFrameShape(m_pStory.get(), 0, &shape);
    shape.frameFlags = kTxtFramePlain;
    shape.frameId = 0;
    if (!shape.equalColumns || shape.columnCount < 2) {
        shape.columnCount = 1;
        shape.equalColumns = 0;
    }
    shape.columns[0][0] = widthOf(normal) / shape.columnCount;
    shape.columns[0][1] = 0;
    shape.extent1 = -depthOf(normal);
    (void)TxtSetFrameShape(m_pStory.get(), 0, shape, TRUE);
}

namespace {

// ---- Formatting: character, bullet and whole attribute sets applied through the text engine
// to the selection being edited or to the whole text, and the embedded sets read back.

// The range of the engine's attribute calls: the selection while edited, else the whole text.
constexpr LONG kByFrames = 0;
constexpr LONG kFirstFrame = -1;
constexpr LONG kLastFrame = -1;

// A zero working set holding the range's present character values (the font block) and
// alignment, against which a CTextAttributes raises the marks of what it really changes.
TextAttrSet characterWorkingSet(const TextAttrSet& range)
{
    TextAttrSet working{};
    TxtSetFontBlock(working, TxtGetFontBlock(range));
    working.alignment = range.alignment;
    return working;
}

// The same for bullets: the range's bullet block, its fill kind word set.
TextAttrSet bulletWorkingSet(const TextAttrSet& range)
{
    TextAttrSet working{};
    working.bulletOn = range.bulletOn;
    working.bulletFillKind = 1;
    working.bulletFont = range.bulletFont;
    working.bulletVertOffset = range.bulletVertOffset;
    working.bulletHorzOffset = range.bulletHorzOffset;
    working.bulletRotation = range.bulletRotation;
    working.bulletFill = range.bulletFill;
    working.bulletOutline = range.bulletOutline;
    working.bulletChar = range.bulletChar;
    return working;
}

} // namespace

void CTextObject::UpdateAttributesFromText()
{
    if (!m_pStory)
        return;
    TextAttrSet set{};
    (void)TxtGetRangeAttrs(m_pStory.get(), &set, kByFrames, kFirstFrame, kLastFrame, FALSE);
    CTextAttributes text(set);
    m_textAttrs.Assign(text);
    CBulletAttributes bullets(set);
    m_bulletAttrs.Assign(bullets);
    RefreshEmpty();
}

void CTextObject::GetAttrSet(TextAttrSet* pSet) const
{
    *pSet = TextAttrSet{};
    if (m_pStory)
        (void)TxtGetRangeAttrs(m_pStory.get(), pSet, kByFrames, kFirstFrame, kLastFrame, FALSE);
}

LONG CTextObject::GetSampleText(WORD* pBuffer, LONG nCapacity) const
{
    if (!pBuffer || nCapacity <= 0)
        return 0;
    pBuffer[0] = 0;
    if (!m_pStory)
        return 0;
    return TxtGetRangeText(m_pStory.get(), pBuffer, nCapacity, FALSE, TRUE, TRUE, kByFrames, kFirstFrame,
                           kLastFrame);
}

void CTextObject::ApplyCharAttributes(const CTextAttributes& attrs, int bUpdate)
{
    if (!m_pStory)
        return;
    EndInheritance((attrs.m_dwMarks & CTextAttributes::MarksAll) != 0, attrs.m_bFillMark != 0,
                   attrs.m_bOutlineMark != 0);
    if (!IsEditing())
        RecordAttribute(AttrStory);
    OnNotify(this, PhaseBefore, ChangeFrameAttribute);
    if (m_bOutlineMode && m_levelText.size() == 1) {
        RecordAttribute(AttrLevelText);
        m_levelText[0]->MergeFrom(attrs);
    }
    TextAttrSet range{};
    (void)TxtGetRangeAttrs(m_pStory.get(), &range, kByFrames, kFirstFrame, kLastFrame, FALSE);
    TextAttrSet working = characterWorkingSet(range);
    if (attrs.ApplyToCharStyle(working))
        (void)TxtSetRangeAttrs(m_pStory.get(), working, kByFrames, kFirstFrame, kLastFrame);
    if (bUpdate)
        UpdateAttributesFromText();
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    // Larger characters take more lines: the box follows its text as typing makes it do.
    (void)GrowToText();
    SetModified(1);
}

namespace {

// The character attributes of a text object's range as the engine resolves them.
TextAttrSet rangeAttrs(CTextStory* story)
{
    TextAttrSet range{};
    if (story)
        (void)TxtGetRangeAttrs(story, &range, kByFrames, kFirstFrame, kLastFrame, FALSE);
    return range;
}

// A fill or outline handle alone (the set's only mark) applied to the text's range; the text
// object takes the handle.
template <typename Handle>
void applyHandleAlone(CTextObject& text, Handle* pHandle, LONG CTextAttributes::*pMark,
                      BOOL (CTextAttributes::*pSet)(const Handle*))
{
    CTextAttributes attrs;
    attrs.*pMark = 1;
    (attrs.*pSet)(pHandle);
    delete pHandle;
    text.ApplyCharAttributes(attrs, 1);
}

} // namespace

int CTextObject::SetFill(WFillHandle* pFill)
{
    applyHandleAlone(*this, pFill, &CTextAttributes::m_bFillMark, &CTextAttributes::SetFill);
    return TRUE;
}

int CTextObject::SetOutline(WOutlineHandle* pOutline)
{
    applyHandleAlone(*this, pOutline, &CTextAttributes::m_bOutlineMark, &CTextAttributes::SetOutline);
    return TRUE;
}

WFillHandle* CTextObject::GetFill()
{
    return rangeAttrs(m_pStory.get()).fill;
}

WOutlineHandle* CTextObject::GetOutline()
{
    return rangeAttrs(m_pStory.get()).outline;
}

void CTextObject::ApplyBulletAttributes(const CBulletAttributes& attrs, int bUpdate)
{
    if (!m_pStory)
        return;
    EndInheritance(TRUE, FALSE, FALSE);
    OnNotify(this, PhaseBefore, ChangeFrameAttribute);
    if (!IsEditing()) {
        RecordAttribute(AttrStory);
        if (m_bOutlineMode)
            RecordAttribute(AttrLevelBullets);
    }
    if (m_bOutlineMode && m_levelBullets.size() == 1)
        m_levelBullets[0]->MergeBulletFrom(attrs);
    TextAttrSet range{};
    (void)TxtGetRangeAttrs(m_pStory.get(), &range, kByFrames, kFirstFrame, kLastFrame, FALSE);
    TextAttrSet working = bulletWorkingSet(range);
    if (attrs.ApplyToBulletStyle(working, FALSE))
        (void)TxtSetRangeAttrs(m_pStory.get(), working, kByFrames, kFirstFrame, kLastFrame);
    if (bUpdate)
        UpdateAttributesFromText();
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    // A bullet's size and indent make lines taller and wider: the box follows its text.
    (void)GrowToText();
    RefreshEmpty();
    SetModified(1);
}

LONG CTextObject::GetColumnCount() const
{
    if (!m_pStory)
        return 1;
    TextFrameShape shape;
    TxtGetFrameShape(m_pStory.get(), 0, &shape);
    return shape.columnCount;
}

BOOL CTextObject::SetColumnCount(LONG nCount)
{
    if (!m_pStory || m_bOutlineMode || nCount < 1 || nCount > kTxtMaxColumns)
        return FALSE;
    if (!IsEditing())
        RecordAttribute(AttrStory);
    OnNotify(this, PhaseBefore, ChangeFrameAttribute);
    TextFrameShape shape;
    TxtGetFrameShape(m_pStory.get(), 0, &shape);
    const WorldRect normal = normalised(m_rect);
    shape.columnCount = nCount;
    shape.equalColumns = 1;
    shape.columns[0][0] = widthOf(normal) / nCount;
    shape.columns[0][1] = 0;
    const BOOL bDone = TxtSetFrameShape(m_pStory.get(), 0, shape, FALSE);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    SetModified(1);
    return bDone;
}

void CTextObject::SetAttrSet(const TextAttrSet& set, int bUpdate)
{
    if (!m_pStory || m_bOutlineMode)
        return;
    EndInheritance(TRUE, FALSE, FALSE);
    if (!IsEditing())
        RecordAttribute(AttrStory);
    OnNotify(this, PhaseBefore, ChangeFrameAttribute);
    (void)TxtSetRangeAttrs(m_pStory.get(), set, kByFrames, kFirstFrame, kLastFrame);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
    if (bUpdate)
        UpdateAttributesFromText();
    // Spacing, indents and sizes change the text's depth: the box follows its text.
    (void)GrowToText();
    SetModified(1);
}
