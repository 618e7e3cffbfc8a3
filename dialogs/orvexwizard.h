// COrvexWizard: a property sheet shown as a wizard. There is no tab row; the pages are shown
// one at a time above a row of up to eight push buttons (Back, Next, Finish and the like).
// Each page chooses with its button mask which of the buttons are shown while it is active;
// the buttons that exist are those of all pages added before the window is made. A modeless
// wizard has no button row. The wizard sizes itself around the active page and its buttons
// at every page change.
//
// Back and Next step through the pages and keep Back disabled on the first page and Next
// disabled on the last; button 6 steps like Next, button 7 cancels and Finish ends like the
// sheet's OK, unless a derived wizard overrides them.
//
// Enter presses the default button: the first of Next, Finish and OK that the active page
// shows enabled. With none of them, Enter does nothing: the sheet's OK ends the wizard only
// from the OK button.
#pragma once

#include "platform/framework/gdiobjects.h"
#include "platform/framework/propertysheet.h"

#include <vector>

class COrvexWizard : public CPropertySheet {
public:
    // The buttons' bits in a page's mask; the button ids are the bits' command ids.
    enum : UINT {
        BUTTON_BACK = 0x80,
        BUTTON_NEXT = 0x40,
        BUTTON_6 = 0x20,
        BUTTON_7 = 0x10,
        BUTTON_FINISH = 0x08,
        BUTTON_OK = 0x04,
        BUTTON_CANCEL = 0x02,
        BUTTON_HELP = 0x01,
    };
    enum : UINT {
        ID_BACK = 21591,
        ID_NEXT = 21534,
        ID_BUTTON6 = 6,
        ID_BUTTON7 = 7,
        ID_FINISH = 21537,
        ID_HELP_BUTTON = 57669,
    };
    // A button's caption string: the caption, then after a line feed its width in dialog
    // units (50 without one); only the first 10 characters count.
    static constexpr int kCaptionChars = 10;
    static constexpr int kDefaultButtonWidth = 50;

    // The wizard's run-time class reports the name "CPropertySheet".
    static CRuntimeClass classCOrvexWizard;
    CRuntimeClass* GetRuntimeClass() const override;

    explicit COrvexWizard(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit COrvexWizard(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // Appends a page with the mask of the buttons it shows.
    void AddPage(CPropertyPage* pPage, UINT nButtonMask);
    // Shows page nPage instead of the current one; FALSE when the page refused to become
    // active (the current page then stays).
    BOOL SetActivePage(int nPage);
    int GetCurrentIndex() const { return m_nCurrent; }
    UINT GetCurrentMask() const { return m_nCurrentMask; }
    UINT GetAllButtons() const { return m_nAllButtons; }

    INT_PTR DoModal() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnPaint();
    virtual void OnBack();
    virtual void OnNext();
    virtual void OnButton6();
    virtual void OnButton7();
    virtual void OnFinish();
    BOOL OnInitDialog() override;
    // Command IDOK, which Enter sends when the page has no default button.
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    // The command id, caption string id and bit of each button, in their fixed order.
    struct ButtonInfo {
        UINT nBit;
        UINT nID;
        UINT nCaption;
    };
    static const ButtonInfo s_buttons[8];

    bool IsModeless() const { return !m_bModal; }
    bool HasButtonRow() const { return !IsModeless() && m_nAllButtons != 0; }
    // Makes the page's window when it has none.
    BOOL CreatePage(CPropertyPage* pPage);
    BOOL CreateButtons();
    // The wizard's size, the page's and the buttons' places for the current page.
    void Layout();
    // Dialog units of the active page in pixels.
    RECT MapPageRect(int left, int top, int right, int bottom) const;
    // Enables or disables a button; the default button follows.
    void EnableButton(UINT nID, BOOL bEnable);
    // The id of the button Enter presses on the active page, 0 for none.
    UINT DefaultButton() const;
    void UpdateDefaultButton();

    UINT m_nCurrentMask = 0;
    UINT m_nAllButtons = 0;
    std::vector<UINT> m_pageMasks;
    int m_nCurrent = 0;
    bool m_bHasActive = false;
    bool m_bModal = false;
    CFont m_buttonFont;
    // Layout metrics in pixels, set when the window is made.
    int m_nButtonGap = 4;
    int m_nButtonHeight = 14;
    int m_nMarginX = 4;
    int m_nMarginY = 4;
    // Each button's width in dialog units, from its caption string.
    int m_buttonWidths[8] = {};
};
