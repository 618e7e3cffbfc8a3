// WProdDialog: context help of the shared layer's dialogs.
#include "controls/proddialog.h"

#include "foundation/uiutil.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(WProdDialog, WDialog)

BEGIN_MESSAGE_MAP(WProdDialog, WDialog)
    ON_WM_CONTEXTMENU()
    ON_WM_CREATE()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_HELP, OnHelpInfo)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_COMMAND(IDHELP, OnHelpButton)
    ON_COMMAND(ID_WHATS_THIS, OnWhatsThis)
    ON_COMMAND(ID_HELP_TOPIC, OnHelpTopic)
END_MESSAGE_MAP()

WProdDialog::WProdDialog(UINT nIDTemplate, UINT nMenuID, const ContextMenuPair* pMenuTable, BOOL bSystemMenuHelp,
                         CWnd* pParentWnd)
    : WDialog(nIDTemplate, pParentWnd), ProdContextHelp(nIDTemplate, nMenuID, pMenuTable),
      m_bSystemMenuHelp(bSystemMenuHelp)
{
}

void WProdDialog::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (!TrackContextMenu(this, pWnd, point))
        Default();
}

int WProdDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    int nResult = WDialog::OnCreate(lpCreateStruct);
    if (HFONT hFont = UiGetDialogFont())
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), 0);
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    if (m_bSystemMenuHelp)
        AppendHelpTopicItem(this);
    return nResult;
}

void WProdDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    if (nID == ID_HELP_TOPIC)
        OnHelpTopic();
    else
        WDialog::OnSysCommand(nID, lParam);
}

LRESULT WProdDialog::OnHelpInfo(WPARAM, LPARAM lParam) { return OnHelpRequest(lParam); }

LRESULT WProdDialog::OnCommandHelp(WPARAM, LPARAM) { return TRUE; }

void WProdDialog::OnHelpButton() { ShowTopic(::GetDlgItem(m_hWnd, IDHELP), m_nHelpMapID); }

void WProdDialog::OnWhatsThis() { ShowClickedHelp(); }

void WProdDialog::OnHelpTopic() { ShowTopic(m_hWndClicked != nullptr ? m_hWndClicked : m_hWnd, m_nHelpMapID); }
