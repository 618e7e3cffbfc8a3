// WProdSheet: the shared layer's property sheet with context help from a help-id map, like
// WProdDialog: WM_HELP gives a control's popup help, a right click opens the control's context
// menu with a "What's this?" item, the Help button shows the active page's topic and, when
// asked for, an item of the system menu shows the sheet's topic.
//
// A sheet may take its caption, size and extra controls from a dialog template (the layout
// template, whose id is then also the sheet's help map id): the template's controls are
// copied onto the sheet, except the placeholder whose text is "OrvexPage", which marks where
// the tab row and the pages go.
#pragma once

#include "controls/prodcontexthelp.h"
#include "controls/wpropertysheet.h"

class WProdPage;

class WProdSheet : public WPropertySheet, public ProdContextHelp {
    DECLARE_DYNAMIC(WProdSheet)
public:
    // The text of the layout template's placeholder control.
    static constexpr const char* kPagePlaceholder = "OrvexPage";

    WProdSheet(LPCSTR pszCaption, UINT nMenuID, const ContextMenuPair* pMenuTable, BOOL bSystemMenuHelp,
               UINT nLayoutTemplate, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

protected:
    virtual void OnContextMenu(CWnd* pWnd, CPoint point);
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSysCommand(UINT nID, LPARAM lParam);
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    void OnHelpButton();
    void OnWhatsThis();
    void OnHelpTopic();

    BOOL m_bSystemMenuHelp;
    UINT m_nLayoutTemplate;

    DECLARE_MESSAGE_MAP()

private:
    // Caption, size and controls from the layout template.
    void LayOutFromTemplate();
    // Copies one control of the template onto the sheet; FALSE when it cannot be made.
    BOOL CopyControl(HWND hWndControl);
    // Puts the tab row and the first page at the placeholder's place.
    void PlacePages(HWND hWndPlaceholder);
};
