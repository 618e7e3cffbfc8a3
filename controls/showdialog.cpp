// CShowDialog: what's-this help of the program's dialogs.
#include "controls/showdialog.h"

#include "controls/dialoghelp.h"
#include "foundation/help.h"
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
    if (!m_bSkipHelp && DialogHelpPointOfRequest(reinterpret_cast<const HELPINFO*>(lParam), m_nHelpPointX, m_nHelpPointY))
        SendMessage(WM_COMMAND, ID_WHATS_THIS, 0);
    m_bSkipHelp = FALSE;
    return TRUE;
}

LRESULT CShowDialog::OnWhatsThisMenu(WPARAM, LPARAM lParam)
{
    // No menu over static texts and the dialog's background: they have no help of their own.
    DialogHelpMenuOverControl(this, lParam, m_nHelpPointX, m_nHelpPointY);
    return 0;
}

void CShowDialog::OnWhatsThis()
{
    WORD wHelpBase = 0;
    WORD wControlID = 0;
    if (!DialogHelpLookUp(this, g_dialogHelpTable, static_cast<int>(std::size(g_dialogHelpTable)), m_nHelpPointX,
                          m_nHelpPointY, wHelpBase, wControlID))
        return;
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
