// CShowPropertySheet: the base of the program's property sheets. It adds what's-this help to
// the framework's sheet: the question-mark button, a right-click menu anywhere on the sheet,
// and help ids of its own for its buttons (help base 450) and its tab row (451); help requests
// over a page's controls go to the page (CShowPropertyPage), whose help base comes from the
// page help table. Every page added is a CShowPropertyPage.
#pragma once

#include "platform/framework/propertysheet.h"

class CShowPropertyPage;

class CShowPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CShowPropertySheet)
public:
    // Help bases of the sheet's own controls and of its tab row.
    static constexpr WORD HELP_BASE_SHEET = 450;
    static constexpr WORD HELP_BASE_TABS = 451;

    explicit CShowPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CShowPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

protected:
    // The framework sheet's creation, then the question-mark button.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The active page hears whether window help requests are wanted: only after the
    // question mark.
    void OnSysCommand(UINT nID, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    // WM_HELP: passes the request to the page or answers it for the sheet.
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
    // WM_CONTEXTMENU: the what's-this menu, wherever the click was.
    LRESULT OnWhatsThisMenu(WPARAM wParam, LPARAM lParam);
    void OnWhatsThis();

    // The sheet's help id at the help point (screen coordinates; client ones afterwards).
    DWORD HelpIdAtPoint();

    LONG m_nHelpPointX = 0;
    LONG m_nHelpPointY = 0;

    DECLARE_MESSAGE_MAP()
};
