// The text attribute commands of the views: bold, italic, underline, the alignments, the
// bullet toggle and the bullet dialog act on the view's copy of the attributes that apply, those
// of the selected text object or else the document's defaults for new text, and the bar's
// buttons show that copy. Change case and the character sheet format the selected text.
#include "views/showview.h"

#include "controls/fontbox.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "fonts/fontmanager.h"
#include "objects/drawobject.h"
#include "objects/minitextobject.h"
#include "objects/textobject.h"
#include "platform/framework/cmdtarget.h"
#include "platform/window/winuser.h"
#include "text/textattrset.h"
#include "textui/changecasedlg.h"
#include "textui/charsheet.h"
#include "textui/textpage.h"
#include "views/textcommands.h"
#include "views/viewids.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The attributes whose change makes the sheet's result worth applying.
constexpr DWORD kSheetChangeMarks = 0x01FFFFFCu; // marks 2 to 24
constexpr DWORD kSheetChangeMarks2 = kTxtMarks2LineTable | kTxtMarks2Kerning;

// The text object of the selection's one member when the sheet may format it: a text frame
// that is not a template placeholder.
CTextObject* sheetTextOf(CFrameSelection* pSelection)
{
    if (!pSelection || pSelection->GetChildCount() != 1 || !pSelection->HasText())
        return nullptr;
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pSelection->GetChildAt(0));
    auto* pText = pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
    return pText && !pFrame->IsTemplate() ? pText : nullptr;
}

// A bullet change: the text attributes (values and marks) with the bullet fields.
void bulletChangeOf(const CTextAttributes& text, const CBulletAttributes& bullets, CBulletAttributes& change)
{
    static_cast<CTextAttributes&>(change).Assign(text);
    change.m_dwBulletMark = bullets.m_dwBulletMark | 1u;
    change.m_nBulletValue = bullets.m_nBulletValue;
    change.m_dwBulletCharMark = bullets.m_dwBulletCharMark;
    change.m_nBulletChar = bullets.m_nBulletChar;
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
        m_bBulletsApplicable = TRUE;
        m_textAttrs.Assign(*pText->GetTextAttributes());
        m_bulletAttrs.Assign(*pText->GetBulletAttributes());
        return;
    }
    // A graphic text gives its own attributes; it has no bullets.
    if (auto* pGraphicText = dynamic_cast<CMiniTextObject*>(pContent)) {
        m_bTextSelection = TRUE;
        m_bBulletsApplicable = FALSE;
        m_textAttrs.Assign(pGraphicText->GetTextAttributes());
        m_bulletAttrs.Assign(CBulletAttributes());
        return;
    }
    m_bTextSelection = FALSE;
    m_bBulletsApplicable = TRUE;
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
            [&](CFrameSelection& selection) { selection.ApplyCharAttributes(change); }))
        return;
    pDoc->ApplyDefaultTextAttributes(change);
    // The defaults are stored with the presentation.
    pDoc->SetModifiedFlag(TRUE);
}

void CShowView::OnTextStyle(UINT nId)
{
    const TextStyleCommand* pStyle = TextStyleCommandOf(nId);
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
    const TextStyleCommand* pStyle = TextStyleCommandOf(pCmdUI->m_nID);
    if (!pStyle || OfferUpdate(pCmdUI))
        return;
    if (pCmdUI->m_nID == ID_TEXT_BOLD)
        pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_textAttrs.*(pStyle->pMember) ? 1 : 0);
}

void CShowView::OnTextAlignment(UINT nId)
{
    const TextAlignmentCommand* pAlignment = TextAlignmentCommandOf(nId);
    if (!pAlignment || OfferCommand(nId))
        return;
    if (m_bAttributesStale)
        RefreshViewAttributes();
    m_textAttrs.m_nAlignment = pAlignment->nAlignment;
    ApplyViewAttributes(CTextAttributes::MarkAlignment);
}

void CShowView::OnUpdateTextAlignment(CCmdUI* pCmdUI)
{
    const TextAlignmentCommand* pAlignment = TextAlignmentCommandOf(pCmdUI->m_nID);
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
    pCmdUI->Enable(TRUE);
    if (pCmdUI->m_nID == ID_TEXT_FONT_NAME_BOX)
        FontComboSelectFont(m_textAttrs.m_nFont);
    else
        TextShowCurrentSize(m_textAttrs.m_nSize);
}

void CShowView::OnFontNameChosen()
{
    if (OfferCommand(kFontNameCommand))
        return;
    if (m_bAttributesStale)
        RefreshViewAttributes();
    if (TextTakeBoxFont(m_textAttrs))
        ApplyViewAttributes(CTextAttributes::MarkFont);
}

void CShowView::OnFontSizeChosen()
{
    if (OfferCommand(kFontSizeCommand))
        return;
    if (m_bAttributesStale)
        RefreshViewAttributes();
    if (TextTakeBoxSize(m_textAttrs))
        ApplyViewAttributes(CTextAttributes::MarkSize);
}

void CShowView::OnBulletToggle()
{
    // With Ctrl held the bullet dialog opens instead.
    if (::GetKeyState(VK_CONTROL) & 0x8000) {
        OnBulletDialog();
        return;
    }
    if (OfferCommand(ID_TEXT_BULLET))
        return;
    if (m_bAttributesStale)
        RefreshViewAttributes();
    m_bulletAttrs.m_nBulletValue = m_bulletAttrs.m_nBulletValue ? 0 : 1;
    CBulletAttributes change;
    bulletChangeOf(m_textAttrs, m_bulletAttrs, change);
    ApplyBulletChange(change);
}

void CShowView::OnBulletDialog()
{
    if (OfferCommand(ID_TEXT_BULLET_DIALOG))
        return;
    if (m_bAttributesStale)
        RefreshViewAttributes();
    CBulletAttributes change;
    bulletChangeOf(m_textAttrs, m_bulletAttrs, change);
    if (!TextRunBulletDialog(this, change))
        return;
    m_bAttributesStale = TRUE;
    ApplyBulletChange(change);
}

void CShowView::ApplyBulletChange(const CBulletAttributes& change)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || formatTextSelection([&](CFrameSelection& selection) { selection.ApplyParagraphAttributes(change); }))
        return;
    pDoc->ApplyDefaultBulletAttributes(change);
    pDoc->SetModifiedFlag(TRUE);
}

void CShowView::OnUpdateBulletToggle(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    pCmdUI->Enable(m_bBulletsApplicable);
    pCmdUI->SetCheck(m_bulletAttrs.m_nBulletValue ? 1 : 0);
}

void CShowView::OnUpdateBulletDialog(CCmdUI* pCmdUI)
{
    // Not offered to the tool.
    pCmdUI->Enable(m_bBulletsApplicable);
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

BOOL CShowView::RunCharacterSheet(TextAttrSet& set, const WORD* pSample, BOOL bFontOnly)
{
    BYTE nUnit = CPSheetChar::DefaultUnit;
    if (!TxtRunCharacterSheet(&set, &nUnit, FALSE, pSample, m_hWnd, bFontOnly, FALSE, TRUE))
        return FALSE;
    if (!(set.marks & kSheetChangeMarks) && !(set.marks2 & kSheetChangeMarks2))
        return FALSE;
    // The fill and outline are not the sheet's; shifts come back in world units of the size
    // the text will have.
    set.marks &= kSheetChangeMarks;
    set.marks2 &= kSheetChangeMarks2;
    TextSheetShiftsToPercent(set);
    return TRUE;
}

void CShowView::OnCharacterSheet(UINT /*nId*/)
{
    if (OfferCommand(ID_TEXT_CHARACTER_SHEET))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    CTextObject* pText = sheetTextOf(pSelection);
    if (!pDoc || !pText)
        return;
    TextAttrSet set = TextSheetSetOf(*pText);
    TextSheetSample sample(*pText);
    if (!RunCharacterSheet(set, sample.Text(), FALSE))
        return;
    pDoc->BeginUndoStep(IDS_UNDO_TEXT);
    pSelection->ApplyTextStyle(set);
    m_bAttributesStale = TRUE;
}

void CShowView::OnTextAttributes()
{
    if (OfferCommand(ID_TEXT_ATTRIBUTES))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    CTextObject* pText = sheetTextOf(pSelection);
    if (!pDoc || !pText)
        return;
    TextAttrSet set = TextSheetSetOf(*pText);
    // A text object's columns are equal and share the width of the frame that places it.
    ColumnLayout columns{};
    columns.count = pText->GetColumnCount();
    columns.equal = 1;
    WorldRect rect{};
    pSelection->GetChildAt(0)->GetRectAtTime(&rect, nullptr);
    for (LONG i = 0; i < columns.count; ++i)
        columns.columns[i][0] = std::abs(rect.right - rect.left) / columns.count;
    const LONG nCount = columns.count;
    BYTE nUnit = CPSheetChar::DefaultUnit;
    if (!TxtRunTextPage(&set, &columns, &nUnit, m_hWnd))
        return;
    set.marks &= ~(kTxtMarkFill | kTxtMarkOutline);
    set.marks2 &= kTxtMarks2Paragraph | kTxtMarks2Kerning;
    TextSheetShiftsToPercent(set);
    pDoc->BeginUndoStep(IDS_UNDO_TEXT);
    if (set.marks || set.marks2)
        pSelection->ApplyTextStyle(set);
    if (columns.count != nCount)
        pText->SetColumnCount(columns.count);
    m_bAttributesStale = TRUE;
}

void CShowView::OnUpdateCharacterSheet(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    pCmdUI->Enable(sheetTextOf(GetSelection()) != nullptr);
}
