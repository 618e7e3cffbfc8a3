// WPropertySheet: the button mask, page look-up by class, OK and Apply to every page.
#include "controls/wpropertysheet.h"

#include "platform/framework/msgmap.h"
#include "platform/framework/propertypage.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(WPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(WPropertySheet, CPropertySheet)
    ON_WM_CREATE()
    ON_COMMAND(ID_APPLY_NOW, OnApply)
END_MESSAGE_MAP()

WPropertySheet::WPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

WPropertySheet::WPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

BOOL WPropertySheet::FindPageByClass(const CRuntimeClass* pClass, CPropertyPage*& pPage) const
{
    pPage = nullptr;
    for (int i = 0; i < GetPageCount(); ++i) {
        pPage = GetPage(i);
        if (pPage->GetRuntimeClass() == pClass)
            return TRUE;
    }
    return FALSE;
}

INT_PTR WPropertySheet::DoModal()
{
    m_bModal = true;
    INT_PTR nResult = CPropertySheet::DoModal();
    m_bModal = false;
    return nResult;
}

int WPropertySheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The chosen buttons keep the right end of the row, in their order.
    static const struct {
        int nBit;
        int nID;
    } buttons[] = {{BUTTON_OK, IDOK}, {BUTTON_CANCEL, IDCANCEL}, {BUTTON_APPLY, ID_APPLY_NOW}, {BUTTON_HELP, ID_SHEET_HELP}};
    std::vector<RECT> slots;
    std::vector<HWND> shown;
    for (const auto& button : buttons) {
        HWND hWndButton = ::GetDlgItem(m_hWnd, button.nID);
        if (hWndButton == nullptr)
            continue;
        CRect rect;
        ::GetWindowRect(hWndButton, &rect);
        ScreenToClient(&rect);
        slots.push_back(rect);
        bool bShow = (m_nButtonMask & button.nBit) != 0;
        ::ShowWindow(hWndButton, bShow ? SW_SHOW : SW_HIDE);
        if (bShow)
            shown.push_back(hWndButton);
    }
    std::sort(slots.begin(), slots.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    size_t nFirstSlot = slots.size() - shown.size();
    for (size_t i = 0; i < shown.size(); ++i) {
        const RECT& slot = slots[nFirstSlot + i];
        ::MoveWindow(shown[i], slot.left, slot.top, slot.right - slot.left, slot.bottom - slot.top, TRUE);
    }
    return 0;
}

BOOL WPropertySheet::SendToPages(UINT nID)
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive != nullptr && !pActive->OnKillActive())
        return FALSE;
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPage* pPage = GetPage(i); pPage->m_hWnd != nullptr)
            pPage->SendMessage(WM_COMMAND, nID, 0);
    return TRUE;
}

void WPropertySheet::OnOK()
{
    if (SendToPages(IDOK) && m_bModal)
        EndDialog(IDOK);
}

void WPropertySheet::OnApply() { SendToPages(ID_APPLY_NOW); }
