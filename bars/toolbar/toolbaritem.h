// The items of a tool bar: WToolBarItem, the interface every item implements (buttons,
// separators and hosted controls alike), the separator, and the button family: plain, toggle,
// tool, flyout, last-used flyout, menu and launcher buttons.
//
// Points are client coordinates of the item's bar unless said otherwise. An item sends its
// command as WM_COMMAND with the id in the low word and 1 in the high word, posted. Items are
// made through the catalogue's factories (barmodule.h) and owned by their bar.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"
#include "platform/system/types.h"

class CArchive;
class CDC;
class CMenu;
class CWnd;
class WOrvexToolBar;

class WToolBarItem {
public:
    virtual ~WToolBarItem() = default;

    // Binds the item to its bar: the current id is the horizontal id when `horizontal` is set,
    // else the vertical id.
    virtual void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                        int imageColumn, int x, int y);
    virtual BOOL WantsSeparators() const { return FALSE; }
    virtual BOOL IsSeparator() const { return FALSE; }
    virtual BOOL IsWindowControl() const { return FALSE; }
    virtual BOOL CanTakeFocus() const { return FALSE; }
    // The command that tips and status texts describe.
    virtual int GetCommandId() const { return m_currentId; }
    // The command the item is updated and saved by.
    virtual int GetItemId() const { return m_currentId; }
    // The part of the command's string before (status) or after (tip) its first newline.
    virtual void GetStatusText(CString& text) const;
    virtual void GetTipText(CString& text) const;
    virtual void Draw(CDC*) {}
    virtual void GetRect(CRect& rect) const = 0;
    virtual void SetPosition(int, int) {}
    virtual void SetHorizontal(BOOL horizontal) { m_horizontal = horizontal; }
    virtual void SetFont(HFONT) {}
    virtual void Show(BOOL) {}
    virtual void SetEnabled(BOOL) {}
    virtual BOOL IsEnabled() const { return FALSE; }
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int) {}
    virtual void SetText(LPCSTR) {}
    virtual void SetCurrentCommand(int) {}
    virtual void AfterUpdate() {}
    // The item's own state in the bar configuration file and in copies; TRUE when it is read or
    // written whole. Buttons have none.
    virtual BOOL Serialize(CArchive&) { return TRUE; }
    // A right click over the item (screen point); TRUE when it is handled.
    virtual BOOL OnContextMenu(CPoint) { return FALSE; }
    virtual void OnLButtonDown(UINT, CPoint) {}
    virtual void OnLButtonUp(UINT, CPoint) {}
    virtual void OnLButtonDblClk(UINT, CPoint) {}
    virtual void OnRButtonDown(UINT, CPoint) {}
    // TRUE when handled (else the bar's context menu follows).
    virtual BOOL OnRButtonUp(UINT, CPoint) { return FALSE; }
    virtual void OnRButtonDblClk(UINT, CPoint) {}
    virtual void OnMouseMove(UINT, CPoint) {}
    // Press-and-slide: the pointer is over this item / was released or is elsewhere.
    virtual void OnTrackEnter(UINT, CPoint) {}
    virtual void OnTrackRelease(UINT, CPoint) {}

    int CurrentId() const { return m_currentId; }
    int HorizontalId() const { return m_horizontalId; }
    int VerticalId() const { return m_verticalId; }
    int ImageRow() const { return m_imageRow; }
    int ImageColumn() const { return m_imageColumn; }
    BOOL IsHorizontal() const { return m_horizontal; }
    WOrvexToolBar* Bar() const { return m_bar; }

protected:
    // Posts the command to a window (WM_COMMAND, notification code 1).
    static void PostCommand(HWND hWnd, int id);
    // The string of the command, split at its first newline.
    void CommandString(CString& before, CString& after) const;

    int m_currentId = 0;
    int m_horizontalId = 0;
    int m_verticalId = 0;
    int m_imageRow = 0;
    int m_imageColumn = 0;
    BOOL m_horizontal = TRUE;
    WOrvexToolBar* m_bar = nullptr;
};

// The base of the controls hosted on a bar (combo boxes, edits, sliders, pickers), which the bar
// walks with Tab and commits with Enter or restores with Escape. The item's placement, font,
// visibility, enabling and text go to the control's window (toolbarcontrol.cpp); the window
// draws itself and takes its own mouse input.
class WToolBarControl : public WToolBarItem {
public:
    BOOL IsWindowControl() const override { return TRUE; }
    // The window's rectangle in its parent's client coordinates.
    void GetRect(CRect& rect) const override;
    // Moves the window to the top of the z-order, its size kept, without redrawing.
    void SetPosition(int x, int y) override;
    void SetFont(HFONT font) override;
    void Show(BOOL show) override;
    void SetEnabled(BOOL enabled) override;
    BOOL IsEnabled() const override;
    void SetText(LPCSTR text) override;
    // Tab gives the next control the focus, Enter commits the value shown, Escape restores the
    // value in force; the concrete controls do these.
    virtual void TakeFocus() {}
    virtual void ApplyValue() {}
    virtual void RestoreValue() {}

protected:
    // The wrapper's own window object, set by its Attach.
    CWnd* m_control = nullptr;
};

// A gap between groups of items: 7 x 21 pixels, drawn as nothing.
class WToolBarSeparator : public WToolBarItem {
public:
    static WToolBarItem* Make() { return new WToolBarSeparator; }
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    BOOL IsSeparator() const override { return TRUE; }
    void GetRect(CRect& rect) const override { rect.SetRect(m_x, m_y, m_x + 7, m_y + 21); }
    void SetPosition(int x, int y) override { m_x = x, m_y = y; }
    void SetEnabled(BOOL enabled) override { m_enabled = enabled; }
    BOOL IsEnabled() const override { return m_enabled; }

private:
    int m_x = 0;
    int m_y = 0;
    BOOL m_enabled = TRUE;
};

// The plain button: posts its command when clicked; its image comes from the bar's strips.
class WToolBarButton : public WToolBarItem {
public:
    static WToolBarItem* Make() { return new WToolBarButton; }

    // The state word: bits 0-1 the look, bits 2-3 the check.
    enum : int {
        LOOK_UP = 1,
        LOOK_DOWN = 2,
        LOOK_MASK = 3,
        CHECK_SHIFT = 2,
        CHECK_MASK = 0xC,
    };

    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    void Draw(CDC* pDC) override;
    // 24 x 22, 32 x 30 or 40 x 38 by the bar's size mode.
    void GetRect(CRect& rect) const override;
    void SetPosition(int x, int y) override { m_x = x, m_y = y; }
    void SetEnabled(BOOL enabled) override;
    BOOL IsEnabled() const override { return m_enabled; }
    void SetCheck(int check) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTrackEnter(UINT flags, CPoint point) override;
    void OnTrackRelease(UINT flags, CPoint point) override;

    // 0, 1, 2, or -1 for the unused check value 3.
    virtual int GetCheck() const;
    virtual void SetDown(BOOL down);
    virtual BOOL HasFlyoutArrow() const { return FALSE; }

    BOOL IsDown() const { return (m_state & LOOK_MASK) == LOOK_DOWN; }
    BOOL HoldsCapture() const;

protected:
    // Invalidates the item's rectangle (without erasing, unless asked).
    void InvalidateItem(BOOL erase = FALSE);
    BOOL Contains(CPoint point) const;
    // Posts the command: to the flyout's owner when the bar is a flyout, else to the bar (whose
    // window procedure hands it to the bar's owner).
    void PostOwnCommand(int id);
    // Closes the open flyout when this item's bar is that flyout.
    void CloseIfOnFlyout();
    // The image cell this button shows.
    virtual void ImageCell(int& row, int& column) const
    {
        row = m_imageRow;
        column = m_imageColumn;
    }

    int m_x = 0;
    int m_y = 0;
    BOOL m_enabled = TRUE;
    int m_state = LOOK_UP;
};

// Flips its check on each click, then acts as the plain button.
class WToolBarToggleButton : public WToolBarButton {
public:
    static WToolBarItem* Make() { return new WToolBarToggleButton; }
    void OnLButtonUp(UINT flags, CPoint point) override;
};

// Posts its command and checks itself, unless it is checked already (a tool choice).
class WToolBarToolButton : public WToolBarButton {
public:
    static WToolBarItem* Make() { return new WToolBarToolButton; }
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTrackRelease(UINT flags, CPoint point) override;

protected:
    // Posts `id` and checks the button unless it is checked already.
    void Choose(int id);
};

// Opens its flyout bar (the flyout table's entry for its key id).
class WToolBarFlyoutButton : public WToolBarButton {
public:
    static WToolBarItem* Make() { return new WToolBarFlyoutButton; }
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    BOOL HasFlyoutArrow() const override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTrackEnter(UINT flags, CPoint point) override;
    void OnTrackRelease(UINT flags, CPoint point) override;

    int KeyId() const { return m_keyId; }
    // Opens the flyout of this button at the button.
    void OpenFlyout();

protected:
    // The point lies in the open flyout's window rectangle (client point of this bar).
    BOOL InOpenFlyout(CPoint point) const;

    int m_keyId = 0;
};

// A flyout button that shows, and posts, the command last chosen from its flyout.
class WToolBarLastUsedButton : public WToolBarFlyoutButton {
public:
    static WToolBarItem* Make() { return new WToolBarLastUsedButton; }
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    int GetCommandId() const override { return m_shownCommand; }
    int GetItemId() const override { return m_ownId; }
    void SetCurrentCommand(int id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTrackEnter(UINT flags, CPoint point) override;
    void OnTrackRelease(UINT flags, CPoint point) override;

    int ShownCommand() const { return m_shownCommand; }
    // Called by the bar when its hold timer fires.
    void HoldExpired() { OpenFlyout(); }

protected:
    void ImageCell(int& row, int& column) const override;
    // The bottom-right square of a third of the button's width.
    BOOL InCorner(CPoint point) const;
    void PostShown();

    int m_ownId = 0;
    int m_shownCommand = 0;
    int m_shownRow = 0;
    int m_shownColumn = 0;
    CPoint m_pressPoint;
};

// Drops down a menu; GetMenu answers none here, so a plain menu button shows nothing.
class WToolBarMenuButton : public WToolBarButton {
public:
    static WToolBarItem* Make() { return new WToolBarMenuButton; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    virtual CMenu* GetMenu() { return nullptr; }

protected:
    // The time (milliseconds) the menu last closed; a press within 50 ms of it only closed it.
    DWORD m_lastClose = 0;
    BOOL TooSoonAfterClose() const;
};

// Drops down the launcher menu of the programs named in the shared configuration file.
class WToolBarLauncherButton : public WToolBarMenuButton {
public:
    static WToolBarItem* Make() { return new WToolBarLauncherButton; }
    void OnLButtonDown(UINT flags, CPoint point) override;
};
