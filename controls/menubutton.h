// WMenuButton: a push button that opens a popup menu right below itself. It draws its caption
// centred with a small downward triangle after the text, looks pressed while the menu is open,
// and hands the menu's commands to a target window (the application's main window unless told
// otherwise). Its parent hears WM_COMMAND with NOTIFY_MENU_OPEN when the menu opens and
// NOTIFY_MENU_CLOSE after it has closed (sent, so the parent can prepare the menu).
#pragma once

#include "platform/framework/cmenu.h"
#include "platform/framework/wnd.h"

// Registers the class "WMenuButton" in the resource module (the default window procedure);
// the buttons themselves are windows of the framework's general child class. The result is
// not needed by anyone and the class stays registered.
void WMenuButtonRegisterClass();

class WMenuButton : public CWnd {
public:
    enum : WORD { NOTIFY_MENU_OPEN = 1, NOTIFY_MENU_CLOSE = 2 };
    // A press this soon after the menu closed is the press that closed it: it does not reopen.
    static constexpr DWORD kReopenGuardMs = 50;

    WMenuButton() = default;

    // Creates the button as a child (WS_CHILD added) and sets its menu and target.
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId, CMenu* pMenu,
                CWnd* pTarget);
    // The menu (not owned) and the window its commands go to; null: the main window now.
    void SetMenu(CMenu* pMenu, CWnd* pTarget);
    BOOL IsPressed() const { return m_bPressed; }

    // Opens the menu and tracks it; the button looks pressed meanwhile.
    void ShowMenu();

protected:
    virtual void OnMenuOpen();
    virtual void OnMenuClose();

    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnSysKeyUp(WPARAM wParam, LPARAM lParam);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnEnable(BOOL bEnable);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void notifyParent(WORD nCode);
    // The menu opens when the key is the caption's mnemonic (the character after the first &).
    void openByMnemonic(UINT nKey);
    void drawTriangle(HDC hdc, const RECT& text, int dx, int dy, COLORREF colour) const;

    BOOL m_bPressed = FALSE;
    DWORD m_dwCloseTime = 0;
    CMenu* m_pMenu = nullptr;
    CWnd* m_pTarget = nullptr;
};
