// WProdDialog: the shared layer's dialog with context help from its help-id map (whose id is
// the dialog's template id): the question-mark button and F1 give a control's popup help, a
// right click opens the control's context menu with a "What's this?" item, the Help button
// (IDHELP) and, when asked for, an item of the system menu show the dialog's topic. The
// framework's own F1 help is not used.
#pragma once

#include "controls/prodcontexthelp.h"
#include "controls/wdialog.h"

class WProdDialog : public WDialog, public ProdContextHelp {
    DECLARE_DYNAMIC(WProdDialog)
public:
    // nMenuID and pMenuTable: the context menu and the control-to-popup table (0 and null:
    // every control gets the what's-this item alone). bSystemMenuHelp adds the help-topic item
    // to the system menu.
    WProdDialog(UINT nIDTemplate, UINT nMenuID, const ContextMenuPair* pMenuTable, BOOL bSystemMenuHelp,
                CWnd* pParentWnd);

protected:
    virtual void OnContextMenu(CWnd* pWnd, CPoint point);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSysCommand(UINT nID, LPARAM lParam);
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    void OnHelpButton();
    void OnWhatsThis();
    void OnHelpTopic();

    BOOL m_bSystemMenuHelp;

    DECLARE_MESSAGE_MAP()
};
