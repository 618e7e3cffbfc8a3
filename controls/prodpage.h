// WProdPage: the shared layer's property page with context help from its help-id map (whose
// id is the template id): WM_HELP gives a control's popup help, a right click opens the
// control's context menu with a "What's this?" item. The framework's own F1 help is not used.
#pragma once

#include "controls/prodcontexthelp.h"
#include "controls/wpropertypage.h"

class WProdPage : public WPropertyPage, public ProdContextHelp {
    DECLARE_DYNAMIC(WProdPage)
public:
    // dwFlags is kept for derived pages.
    WProdPage(UINT nIDTemplate, UINT nMenuID, const ContextMenuPair* pMenuTable, DWORD dwFlags, UINT nIDCaption);

protected:
    virtual void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    void OnWhatsThis();

    DWORD m_dwFlags;

    DECLARE_MESSAGE_MAP()
};
