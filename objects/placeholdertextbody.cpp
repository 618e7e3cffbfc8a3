// CBodyTextObject: the body placeholder's outline levels. A paragraph's level is coded in its
// bullet indent, half an inch a level with the first level indented too; Tab and Shift+Tab at
// a paragraph's start demote and promote it, taking the level's character and bullet formats
// from the body the object inherits from, and the text of each bulleted paragraph is kept a
// quarter inch beyond its bullet.
#include "objects/placeholdertext.h"

#include "document/drawobjectframe.h"
#include "document/masterpageframe.h"
#include "document/showdoc.h"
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

} // namespace

CBodyTextObject::CBodyTextObject(const CBodyTextObject& other) : CTextObject(other), m_bReindent(other.m_bReindent) {}

LONG CBodyTextObject::LevelOfIndent(LONG nIndent)
{
    const LONG nSteps = nIndent / LevelIndent;
    return nSteps > 1 ? nSteps - 1 : 0;
}

LONG CBodyTextObject::GetOutlineLevel() const
{
    CTextStory* story = GetStory();
    if (!story || !IsEditing())
        return 0;
    LONG nPara = 0, nOffset = 0;
    TxtGetCaret(story, &nPara, &nOffset);
    TextAttrSet set{};
    if (!story->Paragraph(nPara) || !story->Paragraph(nPara)->ResolveLayoutAttrs(set))
        return 0;
    return LevelOfIndent(set.bulletIndent);
}

void CBodyTextObject::ReindentBullets()
{
    m_bReindent = 0;
    if (CTextStory* story = GetStory())
        (void)TxtSetBulletIndents(story, kByFrames, kFirstFrame, kLastFrame, TRUE, BulletGap);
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

CTextObject* CBodyTextObject::FormatSource(CShowView* pView) const
{
    if (auto* pOwner = dynamic_cast<CTextObject*>(GetOwner()))
        return pOwner;
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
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
    CTextObject* pSource = FormatSource(pView);
    if (!pSource)
        return;
    const LONG nNew = bPromote ? nLevel - 1 : nLevel + 1;
    if (nNew < 0 || nNew >= LevelCount)
        return;
    // The whole paragraph takes the new level's indent ...
    story->state()->selection = TextRange{nPara, 0, nPara, story->Paragraph(nPara)->length()};
    TextAttrSet indent{};
    indent.marks = kTxtMarkBulletIndent;
    indent.bulletIndent = (nNew + 1) * LevelIndent;
    (void)TxtSetRangeAttrs(story, indent, 0, 0, 0);
    // ... and its formats, when the source keeps formats per level.
    if (nNew < pSource->GetLevelCount()) {
        CTextAttributes text;
        text.Assign(*pSource->GetLevelTextAttributes(nNew));
        text.SetAllMarks(1);
        ApplyCharAttributes(text, 0);
        CBulletAttributes bullets;
        bullets.Assign(*pSource->GetLevelBulletAttributes(nNew));
        bullets.SetAllMarks(1);
        ApplyBulletAttributes(bullets, 1);
    }
    (void)TxtSetCaret(story, nullptr, nPara,
                      std::clamp<LONG>(nOffset, 0, std::max<LONG>(story->Paragraph(nPara)->length() - 1, 0)));
    ReindentBullets();
    InvalidateText(pView);
}
