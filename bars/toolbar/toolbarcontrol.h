// The framework controls a tool bar hosts, each joined with the bar's item interface
// (WToolBarControl): the combo box with its edit field, the edit and the recent-value picker.
// They are created hidden (the bar shows them), turn the framework's reflected notifications
// into one virtual operation each (doing nothing here, for the concrete controls to override),
// and while the user customises tool bars they take no mouse input: a press starts the bar's
// drag of the whole control instead.
#pragma once

#include "bars/toolbar/toolbaritem.h"
#include "controls/mructrl.h"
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

class WOrvexToolBarCombo : public WDropSizeCombo, public WToolBarControl {
public:
    // The base's attachment; then the combo is its own control and uses the extended keyboard
    // interface (the arrow keys do not drop the list) and its edit field is subclassed.
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    BOOL WantsSeparators() const override { return TRUE; }
    BOOL CanTakeFocus() const override { return TRUE; }
    void TakeFocus() override;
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
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL m_editSubclassed = FALSE;
    WOrvexToolBarComboEdit m_edit;
};

class WToolBarEdit : public CEdit, public WToolBarControl {
public:
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    BOOL WantsSeparators() const override { return TRUE; }
    BOOL CanTakeFocus() const override { return TRUE; }
    void TakeFocus() override;

    virtual BOOL OnChange() { return FALSE; }
    virtual BOOL OnErrSpace() { return FALSE; }
    virtual BOOL OnHScroll() { return FALSE; }
    virtual BOOL OnKillFocus() { return FALSE; }
    virtual BOOL OnMaxText() { return FALSE; }
    virtual BOOL OnSetFocus() { return FALSE; }
    virtual BOOL OnUpdate() { return FALSE; }
    virtual BOOL OnVScroll() { return FALSE; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A recent-value picker on a bar; it takes no focus from Tab.
class WToolBarMruCtrl : public WMruCtrl, public WToolBarControl {
public:
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    BOOL WantsSeparators() const override { return TRUE; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
