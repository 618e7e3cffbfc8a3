// WProdPage: context help of the shared layer's pages.
#include "controls/prodpage.h"

#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(WProdPage, WPropertyPage)

BEGIN_MESSAGE_MAP(WProdPage, WPropertyPage)
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_HELP, OnHelpInfo)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_COMMAND(ID_WHATS_THIS, OnWhatsThis)
END_MESSAGE_MAP()

WProdPage::WProdPage(UINT nIDTemplate, UINT nMenuID, const ContextMenuPair* pMenuTable, DWORD dwFlags, UINT nIDCaption)
    : WPropertyPage(nIDTemplate, nIDCaption), ProdContextHelp(nIDTemplate, nMenuID, pMenuTable), m_dwFlags(dwFlags)
{
}

void WProdPage::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (!TrackContextMenu(this, pWnd, point))
        Default();
}

LRESULT WProdPage::OnHelpInfo(WPARAM, LPARAM lParam) { return OnHelpRequest(lParam); }

LRESULT WProdPage::OnCommandHelp(WPARAM, LPARAM) { return TRUE; }

void WProdPage::OnWhatsThis() { ShowClickedHelp(); }
