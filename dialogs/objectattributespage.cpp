#include "dialogs/objectattributespage.h"

#include "dialogs/objectsheet.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "objects/objectkind.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/frame.h"
#include "platform/framework/msgmap.h"
#include "views/showview.h"

IMPLEMENT_DYNCREATE(CObjectAttributesPage, CShowPropertyPage)

const CObjectAttributesPage::Box CObjectAttributesPage::kBoxes[6] = {
    {1045, 0}, {1039, 3}, {1085, 5}, {1036, 2}, {1040, 4}, {1035, 1},
};

namespace {

// The key whose box needs a frame that holds text.
constexpr DWORD kTextKey = 5;

// The frame holds text itself, or a group holding it does.
bool holdsText(CFrame* pFrame)
{
    if (pFrame->IsKind(KindTextObject) || pFrame->IsKind(KindMiniTextObject))
        return true;
    auto* pGroup = pFrame->IsKind(KindGroupFrame) ? dynamic_cast<CGroupFrame*>(pFrame) : nullptr;
    return pGroup && pGroup->HasText();
}

} // namespace

CObjectAttributesPage::CObjectAttributesPage() : CShowPropertyPage(IDD, IDS_CAPTION) {}

BOOL CObjectAttributesPage::GetValue(DWORD dwKey) const
{
    return dwKey < 6 ? m_values[dwKey] : FALSE;
}

void CObjectAttributesPage::DoDataExchange(CDataExchange* pDX)
{
    CShowPropertyPage::DoDataExchange(pDX);
    for (const Box& box : kBoxes)
        DDX_Check(pDX, box.nId, m_values[box.dwKey]);
}

BOOL CObjectAttributesPage::OnInitDialog()
{
    CShowPropertyPage::OnInitDialog();
    RefreshFromSelection(FALSE);
    return TRUE;
}

BOOL CObjectAttributesPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Any notification of the page's controls changes a value; menus and accelerators go on.
    if (lParam != 0) {
        SetModified(TRUE);
        return TRUE;
    }
    return CShowPropertyPage::OnCommand(wParam, lParam);
}

void CObjectAttributesPage::RefreshFromSelection(BOOL bForced)
{
    CShowView* pView = CObjectSheet::GetActiveView();
    CPageFrame* pPage = pView ? pView->GetActivePage() : nullptr;
    if (!pPage)
        return;
    CFrameSelection* pSelection = pView->GetSelection();
    if (!pSelection || pSelection->GetChildCount() != 1) {
        if (m_hWnd)
            EnableWindow(FALSE);
        return;
    }
    if (m_hWnd)
        EnableWindow(TRUE);
    CFrame* pFrame = pSelection->GetChildAt(0);
    if (!pFrame || (pFrame == m_pObject && !bForced))
        return;
    m_pObject = pFrame;
    if (!m_hWnd)
        return;
    loadValues();
    const BOOL bOwned = pFrame->GetOwner() != nullptr;
    const BOOL bText = holdsText(pFrame);
    for (const Box& box : kBoxes)
        if (CWnd* pBox = GetDlgItem(box.nId))
            pBox->EnableWindow(bOwned && (box.dwKey != kTextKey || bText));
}

void CObjectAttributesPage::loadValues()
{
    for (DWORD dwKey = 0; dwKey < 6; ++dwKey)
        m_values[dwKey] = m_pObject->FindAttribute(dwKey) != 0 ? TRUE : FALSE;
    SetModified(FALSE);
    UpdateData(FALSE);
}

void CObjectAttributesPage::Apply()
{
    if (!IsModified() || !m_pObject)
        return;
    UpdateData(TRUE);
    for (DWORD dwKey = 0; dwKey < 6; ++dwKey) {
        const DWORD dwValue = m_values[dwKey] ? 1 : 0;
        const bool bSwitchedOn = dwValue != 0 && m_pObject->FindAttribute(dwKey) == 0;
        // A key the frame's map does not hold yet is added, so the change is not lost.
        if (!m_pObject->SetAttributeValue(dwKey, dwValue))
            m_pObject->AddAttributeKey(dwKey, dwValue);
        if (dwKey != 0 && bSwitchedOn && m_pObject->GetOwner())
            m_pObject->ApplyOwnerAttribute(dwKey, 0);
    }
    SetModified(FALSE);
}
