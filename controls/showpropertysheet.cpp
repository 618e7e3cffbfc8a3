// CShowPropertySheet: what's-this help of the program's property sheets.
#include "controls/showpropertysheet.h"

#include "controls/dialoghelp.h"
#include "controls/showpropertypage.h"
#include "foundation/help.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(CShowPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CShowPropertySheet, CPropertySheet)
    ON_WM_CREATE()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_HELP, OnHelpInfo)
    ON_MESSAGE(WM_CONTEXTMENU, OnWhatsThisMenu)
    ON_COMMAND(kDialogHelpWhatsThis, OnWhatsThis)
END_MESSAGE_MAP()

CShowPropertySheet::CShowPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

CShowPropertySheet::CShowPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

int CShowPropertySheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    int nResult = CPropertySheet::OnCreate(lpCreateStruct);
    if (nResult != -1)
        ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    return nResult;
}

void CShowPropertySheet::OnSysCommand(UINT nID, LPARAM lParam)
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive != nullptr && pActive->IsKindOf(RUNTIME_CLASS(CShowPropertyPage)))
        static_cast<CShowPropertyPage*>(pActive)->m_bSkipHelp = (nID & 0xFFF0) != SC_CONTEXTHELP;
    CPropertySheet::OnSysCommand(nID, lParam);
}

DWORD CShowPropertySheet::HelpIdAtPoint()
{
    POINT pt{m_nHelpPointX, m_nHelpPointY};
    HWND hWndAt = ::WindowFromPoint(pt);
    if (hWndAt == nullptr)
        return 0;
    CWnd* pTab = GetTabControl();
    bool bOnTabs = pTab != nullptr && hWndAt == pTab->m_hWnd;
    WORD wHelpBase = bOnTabs ? HELP_BASE_TABS : HELP_BASE_SHEET;
    ScreenToClient(&pt);
    m_nHelpPointX = pt.x;
    m_nHelpPointY = pt.y;
    HWND hWndChild = ::ChildWindowFromPoint(m_hWnd, pt);
    if (hWndChild == nullptr || hWndChild == m_hWnd || bOnTabs)
        return MAKELONG(0, wHelpBase);
    return MAKELONG(DialogHelpControlId(hWndChild), wHelpBase);
}

LRESULT CShowPropertySheet::OnHelpHitTest(WPARAM, LPARAM)
{
    POINT pt{};
    ::GetCursorPos(&pt);
    m_nHelpPointX = pt.x;
    m_nHelpPointY = pt.y;
    return static_cast<LRESULT>(HelpIdAtPoint());
}

LRESULT CShowPropertySheet::OnHelpInfo(WPARAM, LPARAM lParam)
{
    const HELPINFO* pInfo = reinterpret_cast<const HELPINFO*>(lParam);
    if (pInfo == nullptr || pInfo->iContextType != HELPINFO_WINDOW)
        return TRUE;
    POINT ptScreen = pInfo->MousePos;
    if (::WindowFromPoint(ptScreen) == nullptr)
        return TRUE;
    POINT pt = ptScreen;
    ScreenToClient(&pt);
    HWND hWndChild = ::ChildWindowFromPoint(m_hWnd, pt);
    if (hWndChild == nullptr)
        return TRUE;
    // The nearest window up the chain that answers help: a page, a sheet or the tab row.
    CWnd* pTab = GetTabControl();
    HWND hWndTab = pTab != nullptr ? pTab->m_hWnd : nullptr;
    CWnd* pFound = nullptr;
    for (HWND h = hWndChild; h != nullptr && pFound == nullptr; h = ::GetParent(h)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (h == hWndTab || (pWnd != nullptr && (pWnd->IsKindOf(RUNTIME_CLASS(CPropertyPage)) ||
                                                 pWnd->IsKindOf(RUNTIME_CLASS(CPropertySheet)))))
            pFound = CWnd::FromHandle(h);
    }
    if (pFound == nullptr)
        return TRUE;
    if (pFound->IsKindOf(RUNTIME_CLASS(CShowPropertyPage))) {
        static_cast<CShowPropertyPage*>(pFound)->m_nHelpPointX = ptScreen.x;
        static_cast<CShowPropertyPage*>(pFound)->m_nHelpPointY = ptScreen.y;
    } else if (pFound->IsKindOf(RUNTIME_CLASS(CPropertySheet)) || pFound->m_hWnd == hWndTab) {
        m_nHelpPointX = ptScreen.x;
        m_nHelpPointY = ptScreen.y;
    }
    CWnd* pTarget = pFound->m_hWnd == hWndTab ? this : pFound;
    pTarget->SendMessage(WM_COMMAND, kDialogHelpWhatsThis, 0);
    return TRUE;
}

LRESULT CShowPropertySheet::OnWhatsThisMenu(WPARAM, LPARAM lParam)
{
    m_nHelpPointX = LOWORD(lParam);
    m_nHelpPointY = HIWORD(lParam);
    DialogHelpTrackMenu(this, m_nHelpPointX, m_nHelpPointY);
    return 0;
}

void CShowPropertySheet::OnWhatsThis() { WinHelp(HelpIdAtPoint(), HELP_CONTEXTPOPUP); }
