// The framework controls a tool bar hosts, each joined with the bar's item interface
// (WToolBarControl): the combo box with its edit field, the edit, the slider and the
// recent-value picker.
// They are created hidden (the bar shows them), turn the framework's reflected notifications
// into one virtual operation each (doing nothing here, for the concrete controls to override),
// and while the user customises tool bars they take no mouse input: a press starts the bar's
// drag of the whole control instead.
#pragma once

#include "bars/toolbar/toolbaritem.h"
#include "controls/mructrl.h"
#include "platform/framework/commonctrls.h"
#include "platform/framework/ctrls.h"

// The mouse messages of a hosted control while bars are customised: the arrow cursor, a left
// press dragging the item from that point (client coordinates of `window`), the other buttons
// and moves swallowed. TRUE (with the result) when the message was taken.
BOOL BarControlCustomizeMessage(WToolBarControl* item, CWnd* window, UINT message, LPARAM lParam, LRESULT* result);

// A combo box whose list, when it drops down, is sized to its items within a part of the screen.
class WDropSizeCombo : public CComboBox {
public:
    // The list's height limits: a third and a quarter of the screen height.
    virtual int GetMaxDropHeight() const;
    virtual int GetMinDropHeight() const;
    // Sizes the dropped list; FALSE, so that the parent still hears of the drop-down.
    virtual BOOL OnDropDown();
};

// What every wrapper adds to its framework control: it is created hidden, is its own item's
// control, takes the focus from Tab when `takesFocus` (its focus message then goes straight to
// the window's own procedure), and takes no mouse input while bars are customised.
template <class Control, BOOL takesFocus>
class WToolBarWrapper : public Control, public WToolBarControl {
public:
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override
    {
        WToolBarControl::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
        m_control = this;
    }
    BOOL WantsSeparators() const override { return TRUE; }
    BOOL CanTakeFocus() const override { return takesFocus; }
    void TakeFocus() override
    {
        if (takesFocus && this->m_hWnd != nullptr)
            this->SetFocus();
    }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style &= ~WS_VISIBLE;
        return Control::PreCreateWindow(cs);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (BarControlCustomizeMessage(this, this, message, lParam, &result))
            return result;
        if (takesFocus && message == WM_SETFOCUS)
            return this->DefWindowProc(message, wParam, lParam);
        return Control::WindowProc(message, wParam, lParam);
    }
};

class WOrvexToolBarCombo;

// The edit field inside a tool-bar combo: while bars are customised a press on it drags the
// whole combo.
class WOrvexToolBarComboEdit : public CEdit {
    DECLARE_DYNAMIC(WOrvexToolBarComboEdit)
public:
    WOrvexToolBarCombo* m_combo = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class WOrvexToolBarCombo : public WToolBarWrapper<WDropSizeCombo, TRUE> {
public:
    // The wrapper's attachment; then the combo uses the extended keyboard interface (the arrow
    // keys do not drop the list) and its edit field is subclassed.
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    // Two thirds and a third of the screen height.
    int GetMaxDropHeight() const override;
    int GetMinDropHeight() const override;

    virtual void SubclassEdit(HWND edit);
    virtual BOOL OnCloseUp() { return FALSE; }
    virtual BOOL OnDblClk() { return FALSE; }
    virtual BOOL OnEditChange() { return FALSE; }
    virtual BOOL OnEditUpdate() { return FALSE; }
    virtual BOOL OnErrSpace() { return FALSE; }
    // Cancelling the list restores the value in force, choosing from it commits the choice.
    virtual BOOL OnSelEndCancel();
    virtual BOOL OnSelEndOk();
    virtual BOOL OnKillFocus() { return FALSE; }
    virtual BOOL OnSelChange() { return FALSE; }
    virtual BOOL OnSetFocus() { return FALSE; }

    BOOL IsEditSubclassed() const { return m_editSubclassed; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    BOOL m_editSubclassed = FALSE;
    WOrvexToolBarComboEdit m_edit;
};

class WToolBarEdit : public WToolBarWrapper<CEdit, TRUE> {
public:
    virtual BOOL OnChange() { return FALSE; }
    virtual BOOL OnErrSpace() { return FALSE; }
    virtual BOOL OnHScroll() { return FALSE; }
    virtual BOOL OnKillFocus() { return FALSE; }
    virtual BOOL OnMaxText() { return FALSE; }
    virtual BOOL OnSetFocus() { return FALSE; }
    virtual BOOL OnUpdate() { return FALSE; }
    virtual BOOL OnVScroll() { return FALSE; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A slider on a bar; the bar hands it its scroll notifications.
class WToolBarSlider : public WToolBarWrapper<CSliderCtrl, TRUE> {
public:
    virtual BOOL OnBottom() { return FALSE; }
    virtual BOOL OnEndTrack() { return FALSE; }
    virtual BOOL OnLineDown() { return FALSE; }
    virtual BOOL OnLineUp() { return FALSE; }
    virtual BOOL OnPageDown() { return FALSE; }
    virtual BOOL OnPageUp() { return FALSE; }
    virtual BOOL OnThumbPosition() { return FALSE; }
    virtual BOOL OnThumbTrack() { return FALSE; }
    virtual BOOL OnTop() { return FALSE; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A recent-value picker on a bar; it takes no focus from Tab.
class WToolBarMruCtrl : public WToolBarWrapper<WMruCtrl, FALSE> {};
