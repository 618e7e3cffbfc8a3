// CBodyTextObject: the body placeholder's outline levels. A paragraph's level is coded in its
// bullet indent, half an inch a level with the first level indented too; Tab and Shift+Tab at
// a paragraph's start demote and promote it, taking the level's character and bullet formats
// from the body the object inherits from, and the text of each bulleted paragraph is kept a
// quarter inch beyond its bullet (a paragraph without one stands at its level's indent).
#include "document/placeholdertext.h"

#include "document/drawobjectframe.h"
#include "document/masterpageframe.h"
#include "document/showdoc.h"
#include "objects/texteditcontext.h"
#include "platform/window/winuser.h"
#include "text/texteditops.h"
#include "text/textstory.h"
#include "views/showview.h"

#include <algorithm>

namespace {

// The whole story, by frames.
constexpr LONG kByFrames = 1;
constexpr LONG kFirstFrame = 0;
constexpr LONG kLastFrame = -1;
// The range of the attribute calls: the selection while edited, else the whole story.
constexpr LONG kByRange = 0;

// A zero working set whose only change is the bullet indent of the level.
TextAttrSet levelIndent(LONG nLevel)
{
    TextAttrSet indent{};
    indent.marks = kTxtMarkBulletIndent;
    indent.bulletIndent = (nLevel + 1) * CBodyTextObject::LevelIndent;
    return indent;
}

} // namespace

LONG CBodyTextObject::LevelOfIndent(LONG nIndent)
{
    const LONG nSteps = nIndent / LevelIndent;
    return nSteps > 1 ? nSteps - 1 : 0;
}

LONG CBodyTextObject::ParagraphLevel(LONG nPara, int nLevels, BOOL* pBullet) const
{
    CTextStory* story = GetStory();
    TextAttrSet set{};
    const BOOL bResolved = story && story->Paragraph(nPara) && story->Paragraph(nPara)->ResolveLayoutAttrs(set);
    if (pBullet)
        *pBullet = bResolved && set.bulletOn != 0;
    if (!bResolved)
        return 0;
    return std::clamp<LONG>(LevelOfIndent(set.bulletIndent), 0, std::max(nLevels - 1, 0));
}

LONG CBodyTextObject::GetOutlineLevel() const
{
    CTextStory* story = GetStory();
    if (!story || !IsEditing())
        return 0;
    LONG nPara = 0, nOffset = 0;
    TxtGetCaret(story, &nPara, &nOffset);
    return ParagraphLevel(nPara, LevelCount);
}

void CBodyTextObject::ReindentBullets()
{
    m_bReindent = 0;
    CTextStory* story = GetStory();
    if (!story)
        return;
    (void)TxtSetBulletIndents(story, kByFrames, kFirstFrame, kLastFrame, TRUE, BulletGap);
    // The engine puts the text of a paragraph without a bullet at the frame's edge; in a body
    // it stands at its level's indent, where the level's bullet would, so that levels show
    // without bullets too. (The whole story was recorded for undo just before.)
    for (LONG nPara = 0; nPara < story->ParagraphCount(); ++nPara) {
        CTextPara& para = *story->Paragraph(nPara);
        const TextCell* pFirst = para.CellAt(0);
        TextAttrSet set{};
        if ((pFirst && TxtCellKind(*pFirst) == kCellKindBullet) || !para.ResolveLayoutAttrs(set) ||
            (set.firstIndent == set.bulletIndent && set.leftIndent == set.bulletIndent))
            continue;
        TextAttrSet indent{};
        indent.marks = kTxtMarkFirstIndent | kTxtMarkLeftIndent;
        indent.firstIndent = indent.leftIndent = set.bulletIndent;
        (void)para.ApplyParaAttrs(indent);
    }
    story->MarkChangedFrom(0);
}

int CBodyTextObject::Draw(CDrawEnv* pEnv)
{
    if (m_bReindent)
        ReindentBullets();
    return CTextObject::Draw(pEnv);
}

BOOL CBodyTextObject::EndEdit()
{
    const BOOL bEnded = CTextObject::EndEdit();
    if (bEnded && !IsOutlineMode())
        ReindentBullets();
    return bEnded;
}

BOOL CBodyTextObject::SetStory(const CString& strText)
{
    const BOOL bResult = CTextObject::SetStory(strText);
    m_bReindent = 1;
    return bResult;
}

BOOL CBodyTextObject::SetStory(const CTextStory& story)
{
    const BOOL bResult = CTextObject::SetStory(story);
    if (bResult)
        m_bReindent = 1;
    return bResult;
}

BOOL CBodyTextObject::ReplaceTextKeepingFormat(const CString& strText)
{
    const BOOL bChanged = CTextObject::ReplaceTextKeepingFormat(strText);
    if (bChanged)
        m_bReindent = 1;
    return bChanged;
}

int CBodyTextObject::SetOutlineMode(int bOn)
{
    if (bOn)
        ResetLevels(LevelCount);
    return CTextObject::SetOutlineMode(bOn);
}

void CBodyTextObject::OnChar(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CTextStory* story = GetStory();
    if (nChar == '\t' && story && IsEditing() && !IsLocked() && !IsOutlineMode() && !TxtHasSelection(story)) {
        LONG nPara = 0, nOffset = 0;
        TxtGetCaret(story, &nPara, &nOffset);
        // At the paragraph's start, or right after its bullet while bullets are on.
        if (nOffset == 0 || (nOffset == 1 && GetBulletAttributes()->m_nBulletValue != 0)) {
            ChangeLevel(pView, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return;
        }
    }
    CTextObject::OnChar(pView, nChar, nRepCnt, nFlags);
}

CTextObject* CBodyTextObject::FormatSource(CShowDoc* pDoc) const
{
    if (auto* pOwner = dynamic_cast<CTextObject*>(GetOwner()))
        return pOwner;
    CMasterPageFrame* pMaster = pDoc ? pDoc->FindMaster(DefaultMasterId) : nullptr;
    CDrawObjectFrame* pBody = pMaster ? pMaster->GetBodyFrame() : nullptr;
    return pBody ? dynamic_cast<CTextObject*>(pBody->GetContent()) : nullptr;
}

void CBodyTextObject::ChangeLevel(CShowView* pView, BOOL bPromote)
{
    CTextStory* story = GetStory();
    if (!story || IsLocked() || IsOutlineMode() || !IsEditing() || TxtHasSelection(story))
        return;
    LONG nPara = 0, nOffset = 0;
    TxtGetCaret(story, &nPara, &nOffset);
    const LONG nLevel = GetOutlineLevel();
    CTextObject* pSource = FormatSource(pView ? pView->GetDocument() : nullptr);
    if (!pSource)
        return;
    const LONG nNew = bPromote ? nLevel - 1 : nLevel + 1;
    if (nNew < 0 || nNew >= LevelCount)
        return;
    // The whole paragraph takes the new level's indent ...
    story->state()->selection = TextRange{nPara, 0, nPara, story->Paragraph(nPara)->length()};
    (void)TxtSetRangeAttrs(story, levelIndent(nNew), kByRange, kLastFrame, kLastFrame);
    // ... and its formats, when the source keeps formats per level. A level change does not
    // end the inheritance of the text attributes.
    if (nNew < pSource->GetLevelCount()) {
        const DWORD nInherits = FindAttribute(KeyTextAttributes);
        ApplyCharAttributes(MarkedCopy(*pSource->GetLevelTextAttributes(nNew)), 0);
        ApplyBulletAttributes(MarkedCopy(*pSource->GetLevelBulletAttributes(nNew)), 0);
        SetAttributeValue(KeyTextAttributes, nInherits);
    }
    (void)TxtSetCaret(story, nullptr, nPara,
                      std::clamp<LONG>(nOffset, 0, std::max<LONG>(story->Paragraph(nPara)->length() - 1, 0)));
    // The attributes at the caret, not those of the whole paragraph selected above (of a point
    // holding only its bullet, the bullet's).
    UpdateAttributesFromText();
    ReindentBullets();
    InvalidateText(pView);
}

BOOL CBodyTextObject::SetParagraphLevels(const std::vector<LONG>& levels, const CTextObject* pSource, BOOL bEvery)
{
    CTextStory* story = GetStory();
    if (!story || IsEditing())
        return FALSE;
    const LONG nCount = std::min<LONG>(story->ParagraphCount(), static_cast<LONG>(levels.size()));
    auto wanted = [&](LONG nPara) { return std::clamp<LONG>(levels[static_cast<size_t>(nPara)], 0, LevelCount - 1); };
    auto onLevel = [&](LONG nPara) { return !bEvery && ParagraphLevel(nPara, LevelCount) == wanted(nPara); };
    LONG nFirst = 0;
    while (nFirst < nCount && onLevel(nFirst))
        ++nFirst;
    if (nFirst == nCount)
        return FALSE;
    const DWORD nInherits = FindAttribute(KeyTextAttributes);
    EditPlainRange(0, 0, [&](CTextStory* edited) {
        for (LONG nPara = nFirst; nPara < nCount; ++nPara) {
            const LONG nLevel = wanted(nPara);
            if (onLevel(nPara))
                continue;
            edited->state()->selection = TextRange{nPara, 0, nPara, edited->Paragraph(nPara)->length()};
            (void)TxtSetRangeAttrs(edited, levelIndent(nLevel), kByRange, kLastFrame, kLastFrame);
            if (pSource && nLevel < pSource->GetLevelCount()) {
                ApplyCharAttributes(MarkedCopy(*pSource->GetLevelTextAttributes(nLevel)), 0);
                ApplyBulletAttributes(MarkedCopy(*pSource->GetLevelBulletAttributes(nLevel)), 0);
            }
        }
    });
    SetAttributeValue(KeyTextAttributes, nInherits);
    m_bReindent = 1;
    return TRUE;
}

void CBodyTextObject::MoveParagraph(CShowView* pView, BOOL bDown)
{
    CTextStory* story = GetStory();
    if (!story || IsLocked() || IsOutlineMode() || !IsEditing())
        return;
    LONG nResult = kTxtEditUnchanged;
    {
        EditContext context(pView);
        nResult = TxtMoveParagraph(story, context.sdc(), bDown);
    }
    if (nResult == kTxtEditUnchanged)
        return;
    SetModified(1);
    InvalidateText(pView);
    OnNotify(this, PhaseAfter, ChangeFrameAttribute);
}

namespace {

// Selects from one place of a paragraph to another.
void selectInParagraph(CTextStory* story, LONG nPara, LONG nFrom, LONG nTo)
{
    (void)TxtSetCaret(story, nullptr, nPara, nFrom);
    (void)TxtSetSelectionEnd(story, nullptr, nPara, nTo);
}

} // namespace

void CBodyTextObject::SetText(const CString& strText)
{
    CTextObject::SetText(strText);
    CTextStory* story = GetStory();
    if (!story || !IsEmpty() || GetLevelCount() == 0)
        return;
    // The empty paragraph is level 0 with the level's formats (the working sets borrow the
    // copies' handles).
    const CTextAttributes text = MarkedCopy(*GetLevelTextAttributes(0));
    TextAttrSet working = levelIndent(0);
    text.ApplyToCharStyle(working);
    (void)TxtSetRangeAttrs(story, working, kByFrames, kFirstFrame, kLastFrame);
    const CBulletAttributes bullets = MarkedCopy(*GetLevelBulletAttributes(0));
    TextAttrSet bulletSet{};
    if (bullets.ApplyToBulletStyle(bulletSet, FALSE))
        (void)TxtSetRangeAttrs(story, bulletSet, kByFrames, kFirstFrame, kLastFrame);
    ReindentBullets();
}

void CBodyTextObject::ApplyCharAttributes(const CTextAttributes& attrs, int bUpdate)
{
    CTextStory* story = GetStory();
    if (story && IsOutlineMode()) {
        RecordAttribute(AttrLevelText);
        RecordAttribute(AttrLevelBullets);
        // A bullet cell takes only the fill and outline, into the level's bullet formats.
        auto mergeInto = [&](LONG nLevel, BOOL bBulletCell) {
            if (!bBulletCell)
                GetLevelTextAttributes(nLevel)->MergeFrom(attrs);
            CBulletAttributes* pBullets = GetLevelBulletAttributes(nLevel);
            if (attrs.m_bFillMark && (bBulletCell || !IsEditing()))
                pBullets->SetFill(attrs.GetFill());
            if (attrs.m_bOutlineMark && (bBulletCell || !IsEditing()))
                pBullets->SetOutline(attrs.GetOutline());
        };
        if (IsEditing()) {
            LONG nFirst = 0, nStart = 0, nLast = 0, nEnd = 0;
            TxtGetSelection(story, &nFirst, &nStart, &nLast, &nEnd);
            for (LONG nPara = nFirst; nPara <= nLast; ++nPara) {
                BOOL bBullet = FALSE;
                const LONG nLevel = ParagraphLevel(nPara, GetLevelCount(), &bBullet);
                mergeInto(nLevel, bBullet && nFirst == nLast && nStart == 0 && nEnd == 1);
            }
        } else {
            for (int nLevel = 0; nLevel < GetLevelCount(); ++nLevel)
                mergeInto(nLevel, FALSE);
        }
    }
    CTextObject::ApplyCharAttributes(attrs, bUpdate);
}

void CBodyTextObject::ApplyBulletAttributes(const CBulletAttributes& attrs, int bUpdate)
{
    CTextStory* story = GetStory();
    if (story && IsOutlineMode()) {
        RecordAttribute(AttrLevelBullets);
        if (IsEditing()) {
            LONG nFirst = 0, nLast = 0;
            TxtGetSelection(story, &nFirst, nullptr, &nLast, nullptr);
            for (LONG nPara = nFirst; nPara <= nLast; ++nPara)
                GetLevelBulletAttributes(ParagraphLevel(nPara, GetLevelCount()))->MergeBulletFrom(attrs);
        } else {
            for (int nLevel = 0; nLevel < GetLevelCount(); ++nLevel)
                GetLevelBulletAttributes(nLevel)->MergeBulletFrom(attrs);
        }
    }
    CTextObject::ApplyBulletAttributes(attrs, bUpdate);
}

void CBodyTextObject::SetLevelAttributes(int nCount, const CTextAttributes* pText, const CBulletAttributes* pBullets)
{
    CTextStory* story = GetStory();
    if (!story)
        return;
    if (nCount > GetLevelCount())
        ResetLevels(nCount);
    if (!TxtBeginEdit(story, 1, 0, nullptr, FALSE, FALSE, 0))
        return;
    for (LONG nPara = 0; nPara < story->ParagraphCount(); ++nPara) {
        selectInParagraph(story, nPara, 0, story->Paragraph(nPara)->length());
        (void)TxtSetRangeAttrs(story, levelIndent(nPara), kByRange, kLastFrame, kLastFrame);
        if (nPara < nCount) {
            if (pText)
                ApplyCharAttributes(MarkedCopy(pText[nPara]), 0);
            if (pBullets)
                ApplyBulletAttributes(MarkedCopy(pBullets[nPara]), 0);
        }
    }
    (void)TxtSetCaret(story, nullptr, 0, 0);
    (void)TxtEndEdit(story, nullptr, nullptr);
    // The levels kept in outline mode (a master's or layout's body) are the sets given, also
    // those of levels that no paragraph of the text stands on yet.
    if (IsOutlineMode())
        for (int nLevel = 0; nLevel < std::min(nCount, GetLevelCount()); ++nLevel) {
            if (pText)
                GetLevelTextAttributes(nLevel)->Assign(pText[nLevel]);
            if (pBullets)
                GetLevelBulletAttributes(nLevel)->Assign(pBullets[nLevel]);
        }
    UpdateAttributesFromText();
}

int CBodyTextObject::ApplyOwnerAttribute(DWORD key, int bRelative)
{
    if (key == KeyFill || key == KeyOutline)
        return 1;
    const CTextObject* pOwner = key == KeyTextAttributes ? LevelFormatOwner() : nullptr;
    if (pOwner && GetStory() && !HasOwnerFormats())
        TakeLevelFormats(*pOwner);
    return CDrawObject::ApplyOwnerAttribute(key, bRelative);
}

BOOL CBodyTextObject::HasOwnerFormats() const
{
    const CTextObject* pOwner = LevelFormatOwner();
    return !pOwner || !GetStory() || HasLevelFormats(*pOwner);
}

BOOL CBodyTextObject::HasLevelFormats(const CTextObject& source) const
{
    CTextStory* story = GetStory();
    const int nLevels = source.GetLevelCount();
    if (IsEmpty()) {
        TextAttrSet set{};
        TextAttrSet paragraph{};
        GetAttrSet(&set);
        return story->Paragraph(0)->ResolveLayoutAttrs(paragraph) && paragraph.bulletIndent == LevelIndent &&
               HasFormats(set, 0, 0, *source.GetLevelTextAttributes(0), *source.GetLevelBulletAttributes(0));
    }
    for (LONG nPara = 0; nPara < story->ParagraphCount(); ++nPara) {
        const LONG nLevel = ParagraphLevel(nPara, nLevels);
        LONG nStart = 0, nEnd = 0;
        TextAttrSet set{};
        if (!StoryToPlain(nPara, 0, &nStart) || !StoryToPlain(nPara, story->Paragraph(nPara)->length(), &nEnd) ||
            !GetRangeAttrSet(&set, nStart, nEnd) ||
            !HasFormats(set, nPara, nPara, *source.GetLevelTextAttributes(nLevel),
                        *source.GetLevelBulletAttributes(nLevel)))
            return FALSE;
    }
    return TRUE;
}

void CBodyTextObject::TakeLevelFormats(const CTextObject& source)
{
    CTextStory* story = GetStory();
    const int nLevels = source.GetLevelCount();
    if (IsEmpty()) {
        (void)TxtSetRangeAttrs(story, levelIndent(0), kByFrames, kFirstFrame, kLastFrame);
        ApplyBulletAttributes(MarkedCopy(*source.GetLevelBulletAttributes(0)), 0);
        ApplyCharAttributes(MarkedCopy(*source.GetLevelTextAttributes(0)), 0);
        UpdateAttributesFromText();
        return;
    }
    if (!TxtBeginEdit(story, 1, 0, nullptr, FALSE, FALSE, 0))
        return;
    for (LONG nPara = 0; nPara < story->ParagraphCount(); ++nPara) {
        BOOL bBullet = FALSE;
        const LONG nLevel = ParagraphLevel(nPara, nLevels, &bBullet);
        selectInParagraph(story, nPara, bBullet ? 1 : 0, story->Paragraph(nPara)->length());
        ApplyCharAttributes(MarkedCopy(*source.GetLevelTextAttributes(nLevel)), 0);
        if (bBullet)
            selectInParagraph(story, nPara, 0, 1);
        ApplyBulletAttributes(MarkedCopy(*source.GetLevelBulletAttributes(nLevel)), 0);
    }
    (void)TxtSetCaret(story, nullptr, 0, 0);
    (void)TxtEndEdit(story, nullptr, nullptr);
    UpdateAttributesFromText();
    ReindentBullets();
}
