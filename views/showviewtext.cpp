// The text attribute commands of the views: bold, italic, underline, the alignments and the
// bullet toggle of the text bar act on the view's copy of the attributes that apply, those of
// the selected text object or else the document's defaults for new text, and the bar's
// buttons show that copy.
#include "views/showview.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "objects/drawobject.h"
#include "objects/textobject.h"
#include "platform/framework/cmdtarget.h"
#include "textui/changecasedlg.h"
#include "views/viewids.h"

namespace {

// The alignment code each alignment command gives.
struct AlignmentCommand {
    UINT nId;
    LONG nAlignment;
};
constexpr AlignmentCommand kAlignments[] = {
    {ID_TEXT_ALIGN_LEFT, 0},
    {ID_TEXT_ALIGN_RIGHT, 1},
    {ID_TEXT_ALIGN_CENTRE, 2},
    {ID_TEXT_ALIGN_JUSTIFIED, 3},
};

const AlignmentCommand* alignmentOf(UINT nId)
{
    for (const AlignmentCommand& a : kAlignments)
        if (a.nId == nId)
            return &a;
    return nullptr;
}

// The style member and mark each style toggle changes.
struct StyleCommand {
    UINT nId;
    LONG CTextAttributes::*pMember;
    DWORD dwMark;
};
constexpr StyleCommand kStyles[] = {
    {ID_TEXT_BOLD, &CTextAttributes::m_bBold, CTextAttributes::MarkBold},
    {ID_TEXT_ITALIC, &CTextAttributes::m_bItalic, CTextAttributes::MarkItalic},
    {ID_TEXT_UNDERLINE, &CTextAttributes::m_bUnderline, CTextAttributes::MarkUnderline},
};

const StyleCommand* styleOf(UINT nId)
{
    for (const StyleCommand& c : kStyles)
        if (c.nId == nId)
            return &c;
    return nullptr;
}

} // namespace

void CShowView::RefreshViewAttributes()
{
    m_bAttributesStale = FALSE;
    CFrameSelection* pSelection = GetSelection();
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(
        pSelection && pSelection->GetChildCount() > 0 ? pSelection->FindTextObject() : nullptr);
    CDrawObject* pContent = pFrame ? pFrame->GetContent() : nullptr;
    if (auto* pText = dynamic_cast<CTextObject*>(pContent)) {
        m_bTextSelection = TRUE;
        m_textAttrs.Assign(*pText->GetTextAttributes());
        m_bulletAttrs.Assign(*pText->GetBulletAttributes());
        return;
    }
    // FIXME: a selected small text object (kind 36) gives its own attributes and no bullets
    // once small text objects exist.
    m_bTextSelection = FALSE;
    CShowDoc* pDoc = GetDocument();
    m_textAttrs.Assign(pDoc && pDoc->GetDefaultTextAttributes() ? *pDoc->GetDefaultTextAttributes()
                                                                 : CTextAttributes());
    m_bulletAttrs.Assign(pDoc && pDoc->GetDefaultBulletAttributes()
                             ? *pDoc->GetDefaultBulletAttributes()
                             : CBulletAttributes());
}

template <typename Fn>
BOOL CShowView::formatTextSelection(Fn change)
{
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    if (!m_bTextSelection || !pDoc || !pSelection)
        return FALSE;
    pDoc->BeginUndoStep(IDS_UNDO_TEXT);
    change(*pSelection);
    m_bAttributesStale = TRUE;
    return TRUE;
}

void CShowView::ApplyViewAttributes(DWORD dwMark)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CTextAttributes change;
    change.Assign(m_textAttrs);
    change.m_dwMarks |= dwMark;
    if (formatTextSelection(
            [&](CFrameSelection& selection) { selection.SetTextAttributes(change); }))
        return;
    pDoc->ApplyDefaultTextAttributes(change);
    // The defaults are stored with the presentation.
    pDoc->SetModifiedFlag(TRUE);
}

void CShowView::OnTextStyle(UINT nId)
{
    const StyleCommand* pStyle = styleOf(nId);
    if (!pStyle || OfferCommand(nId))
        return;
    if (m_bAttributesStale)
        RefreshViewAttributes();
    LONG& nValue = m_textAttrs.*(pStyle->pMember);
    nValue = nValue ? 0 : 1;
    ApplyViewAttributes(pStyle->dwMark);
}

void CShowView::OnUpdateTextStyle(CCmdUI* pCmdUI)
{
    const StyleCommand* pStyle = styleOf(pCmdUI->m_nID);
    if (!pStyle || OfferUpdate(pCmdUI))
        return;
    if (pCmdUI->m_nID == ID_TEXT_BOLD)
        pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_textAttrs.*(pStyle->pMember) ? 1 : 0);
}

void CShowView::OnTextAlignment(UINT nId)
{
    const AlignmentCommand* pAlignment = alignmentOf(nId);
    if (!pAlignment || OfferCommand(nId))
        return;
    if (m_bAttributesStale)
        RefreshViewAttributes();
    m_textAttrs.m_nAlignment = pAlignment->nAlignment;
    ApplyViewAttributes(CTextAttributes::MarkAlignment);
}

void CShowView::OnUpdateTextAlignment(CCmdUI* pCmdUI)
{
    const AlignmentCommand* pAlignment = alignmentOf(pCmdUI->m_nID);
    if (!pAlignment || OfferUpdate(pCmdUI))
        return;
    pCmdUI->SetCheck(m_textAttrs.m_nAlignment == pAlignment->nAlignment ? 1 : 0);
}

void CShowView::OnUpdateFontBoxes(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    if (m_bAttributesStale)
        RefreshViewAttributes();
    // FIXME: the text bar's font-name and font-size boxes show the font and size once the bar
    // has them (its buttons stand in their places today).
}

void CShowView::OnBulletToggle()
{
    if (OfferCommand(ID_TEXT_BULLET))
        return;
    if (m_bAttributesStale)
        RefreshViewAttributes();
    // FIXME: with Ctrl held the bullet dialog (command 32963) opens instead, once the dialogs
    // have it.
    m_bulletAttrs.m_nBulletValue = m_bulletAttrs.m_nBulletValue ? 0 : 1;
    CBulletAttributes change;
    static_cast<CTextAttributes&>(change).Assign(m_textAttrs);
    change.m_dwBulletMark = m_bulletAttrs.m_dwBulletMark | 1u;
    change.m_nBulletValue = m_bulletAttrs.m_nBulletValue;
    change.m_dwBulletCharMark = m_bulletAttrs.m_dwBulletCharMark;
    change.m_nBulletChar = m_bulletAttrs.m_nBulletChar;
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || formatTextSelection([&](CFrameSelection& selection) {
            selection.ApplyBulletAttributes(change);
        }))
        return;
    pDoc->ApplyDefaultBulletAttributes(change);
    pDoc->SetModifiedFlag(TRUE);
}

void CShowView::OnUpdateBulletToggle(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bulletAttrs.m_nBulletValue ? 1 : 0);
}

void CShowView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}


void CShowView::OnChangeCase()
{
    if (OfferCommand(ID_TEXT_CHANGE_CASE))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    LONG nKind = 0;
    if (!pDoc || !pSelection || !TxtRunChangeCaseDialog(&nKind, 0, nullptr))
        return;
    pDoc->BeginUndoStep(IDS_UNDO_TEXT);
    pSelection->ChangeCase(nKind);
}

void CShowView::OnUpdateChangeCase(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CFrameSelection* pSelection = GetSelection();
    pCmdUI->Enable(pSelection && pSelection->HasText());
}
