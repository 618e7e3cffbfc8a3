// CShowDialog: what's-this help of the program's dialogs.
#include "dialogs/showdialog.h"

#include "dialogs/dialoghelp.h"
#include "foundation/help.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CShowDialog, CDialog)

BEGIN_MESSAGE_MAP(CShowDialog, CDialog)
    ON_WM_CREATE()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_HELP, OnHelpInfo)
    ON_MESSAGE(WM_CONTEXTMENU, OnWhatsThisMenu)
    ON_COMMAND(ID_WHATS_THIS, OnWhatsThis)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CShowDialog::CShowDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

int CShowDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    int nResult = CDialog::OnCreate(lpCreateStruct);
    if (nResult != -1)
        ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    m_bSkipHelp = FALSE;
    return nResult;
}

void CShowDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The question-mark button starts a help request of its own, never one of F1.
    if ((nID & 0xFFF0) == SC_CONTEXTHELP)
        m_bSkipHelp = FALSE;
    CDialog::OnSysCommand(nID, lParam);
}

LRESULT CShowDialog::OnHelpInfo(WPARAM, LPARAM lParam)
{
    const HELPINFO* pInfo = reinterpret_cast<const HELPINFO*>(lParam);
    RECT rect{};
    if (pInfo != nullptr && pInfo->iContextType == HELPINFO_WINDOW && !m_bSkipHelp &&
        ::GetWindowRect(static_cast<HWND>(pInfo->hItemHandle), &rect)) {
        // A point just inside the window, so that the look-up finds that window.
        m_nHelpPointX = rect.left + 1;
        m_nHelpPointY = rect.top + 1;
        SendMessage(WM_COMMAND, ID_WHATS_THIS, 0);
    }
    m_bSkipHelp = FALSE;
    return TRUE;
}

LRESULT CShowDialog::OnWhatsThisMenu(WPARAM, LPARAM lParam)
{
    m_nHelpPointX = LOWORD(lParam);
    m_nHelpPointY = HIWORD(lParam);
    POINT pt{m_nHelpPointX, m_nHelpPointY};
    if (::WindowFromPoint(pt) == nullptr)
        return 0;
    ScreenToClient(&pt);
    HWND hWndChild = ::ChildWindowFromPoint(m_hWnd, pt);
    // No menu over static texts and the dialog's background: they have no help of their own.
    if (hWndChild == nullptr || hWndChild == m_hWnd || DialogHelpIsStatic(hWndChild))
        return 0;
    CMenu menu;
    if (!menu.LoadMenu(IDR_WHATS_THIS_MENU))
        return 0;
    if (CMenu* pPopup = menu.GetSubMenu(WHATS_THIS_POPUP))
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, m_nHelpPointX, m_nHelpPointY, this);
    return 0;
}

void CShowDialog::OnWhatsThis()
{
    WORD wHelpBase = DialogHelpFindBase(g_dialogHelpTable, static_cast<int>(std::size(g_dialogHelpTable)),
                                        GetRuntimeClass()->m_lpszClassName);
    POINT pt{m_nHelpPointX, m_nHelpPointY};
    if (::WindowFromPoint(pt) == nullptr)
        return;
    ScreenToClient(&pt);
    m_nHelpPointX = pt.x;
    m_nHelpPointY = pt.y;
    HWND hWndChild = ::ChildWindowFromPoint(m_hWnd, pt);
    WORD wControlID = hWndChild != nullptr && hWndChild != m_hWnd ? DialogHelpControlId(hWndChild) : 0;
    if (wControlID == 0)
        WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
    else
        WinHelp(MAKELONG(wControlID, wHelpBase), HELP_CONTEXTPOPUP);
}

LRESULT CShowDialog::OnCommandHelp(WPARAM, LPARAM)
{
    // Windows follows the same F1 with WM_HELP, which must not show a second popup.
    m_bSkipHelp = TRUE;
    if (m_nIDHelp != 0)
        WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
    return TRUE;
}
