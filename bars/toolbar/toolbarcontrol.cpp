// The item interface of the controls a tool bar hosts, and the framework controls joined with it.
#include "bars/toolbar/toolbarcontrol.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// WToolBarControl

void WToolBarControl::GetRect(CRect& rect) const
{
    rect.SetRectEmpty();
    if (m_control == nullptr || m_control->m_hWnd == nullptr)
        return;
    m_control->GetWindowRect(&rect);
    if (HWND parent = ::GetParent(m_control->m_hWnd))
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
}

void WToolBarControl::SetPosition(int x, int y)
{
    if (m_control != nullptr && m_control->m_hWnd != nullptr)
        ::SetWindowPos(m_control->m_hWnd, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOREDRAW);
}

void WToolBarControl::SetFont(HFONT font)
{
    if (m_control != nullptr && m_control->m_hWnd != nullptr)
        m_control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void WToolBarControl::Show(BOOL show)
{
    if (m_control != nullptr && m_control->m_hWnd != nullptr)
        m_control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void WToolBarControl::SetEnabled(BOOL enabled)
{
    if (m_control != nullptr && m_control->m_hWnd != nullptr)
        m_control->EnableWindow(enabled);
}

BOOL WToolBarControl::IsEnabled() const
{
    return m_control != nullptr && m_control->m_hWnd != nullptr && m_control->IsWindowEnabled();
}

void WToolBarControl::SetText(LPCSTR text)
{
    if (m_control != nullptr && m_control->m_hWnd != nullptr)
        m_control->SetWindowText(text);
}

BOOL BarControlCustomizeMessage(WToolBarControl* item, CWnd* window, UINT message, LPARAM lParam, LRESULT* result)
{
    if (!BarIsCustomizing())
        return FALSE;
    switch (message) {
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        *result = TRUE;
        return TRUE;
    case WM_LBUTTONDOWN: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(window->m_hWnd, &point);
        if (WOrvexToolBar* bar = item->Bar())
            bar->StartItemDrag(point.x, point.y);
        *result = 0;
        return TRUE;
    }
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        *result = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// WDropSizeCombo

int WDropSizeCombo::GetMaxDropHeight() const { return ::GetSystemMetrics(SM_CYSCREEN) / 3; }

int WDropSizeCombo::GetMinDropHeight() const { return ::GetSystemMetrics(SM_CYSCREEN) / 4; }

BOOL WDropSizeCombo::OnDropDown()
{
    const int count = GetCount();
    CRect dropped;
    SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    CRect window;
    GetWindowRect(&window);
    const int field = window.Height();
    int height = 3 * field;
    if (count > 0) {
        int room = ::GetSystemMetrics(SM_CYSCREEN) - dropped.top;
        if (GetMaxDropHeight() < room)
            room = GetMaxDropHeight();
        if (GetMinDropHeight() > room)
            room = GetMaxDropHeight();
        const int item = std::max(static_cast<int>(SendMessage(CB_GETITEMHEIGHT, 0)), 1);
        height = (count + 1) * item + field;
        if (height > room)
            height = (room - field) / item * item + field + 1;
    }
    if (dropped.Height() != height)
        SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER);
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// WOrvexToolBarCombo and its edit

IMPLEMENT_DYNAMIC(WOrvexToolBarComboEdit, CEdit)

LRESULT WOrvexToolBarComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A press drags the whole combo: the point is taken over in the combo's client coordinates.
    if (m_combo != nullptr && BarControlCustomizeMessage(m_combo, this, message, lParam, &result))
        return result;
    return CEdit::WindowProc(message, wParam, lParam);
}

void WOrvexToolBarCombo::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                                int imageColumn, int x, int y)
{
    WToolBarWrapper::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    if (m_hWnd == nullptr)
        return;
    SendMessage(CB_SETEXTENDEDUI, 1);
    // The edit field is taken over once, so that customising drags the whole combo from it too.
    if (!m_editSubclassed) {
        if (HWND edit = ::GetWindow(m_hWnd, GW_CHILD)) {
            m_editSubclassed = TRUE;
            SubclassEdit(edit);
        }
    }
}

void WOrvexToolBarCombo::SubclassEdit(HWND edit)
{
    m_edit.m_combo = this;
    m_edit.SubclassWindow(edit);
}

int WOrvexToolBarCombo::GetMaxDropHeight() const { return ::GetSystemMetrics(SM_CYSCREEN) * 2 / 3; }

int WOrvexToolBarCombo::GetMinDropHeight() const { return ::GetSystemMetrics(SM_CYSCREEN) / 3; }

BOOL WOrvexToolBarCombo::OnSelEndCancel()
{
    RestoreValue();
    return TRUE;
}

BOOL WOrvexToolBarCombo::OnSelEndOk()
{
    ApplyValue();
    return TRUE;
}

BOOL WOrvexToolBarCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_COMMAND)
        return WDropSizeCombo::OnChildNotify(message, wParam, lParam, pResult);
    // The codes are signed: running out of memory is -1.
    switch (static_cast<short>(HIWORD(wParam))) {
    case CBN_SELCHANGE: return OnSelChange();
    case CBN_DBLCLK: return OnDblClk();
    case CBN_SETFOCUS: return OnSetFocus();
    case CBN_KILLFOCUS: return OnKillFocus();
    case CBN_EDITCHANGE: return OnEditChange();
    case CBN_EDITUPDATE: return OnEditUpdate();
    case CBN_DROPDOWN: return OnDropDown();
    case CBN_CLOSEUP: return OnCloseUp();
    case CBN_SELENDOK: return OnSelEndOk();
    case CBN_SELENDCANCEL: return OnSelEndCancel();
    case CBN_ERRSPACE: return OnErrSpace();
    default: return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// WToolBarEdit

BOOL WToolBarEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_COMMAND)
        return CEdit::OnChildNotify(message, wParam, lParam, pResult);
    switch (HIWORD(wParam)) {
    case EN_SETFOCUS: return OnSetFocus();
    case EN_KILLFOCUS: return OnKillFocus();
    case EN_CHANGE: return OnChange();
    case EN_UPDATE: return OnUpdate();
    case EN_ERRSPACE: return OnErrSpace();
    case EN_MAXTEXT: return OnMaxText();
    case EN_HSCROLL: return OnHScroll();
    case EN_VSCROLL: return OnVScroll();
    default: return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// WToolBarSlider

BOOL WToolBarSlider::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_HSCROLL && message != WM_VSCROLL)
        return CSliderCtrl::OnChildNotify(message, wParam, lParam, pResult);
    switch (LOWORD(wParam)) {
    case TB_BOTTOM: return OnBottom();
    case TB_ENDTRACK: return OnEndTrack();
    case TB_LINEDOWN: return OnLineDown();
    case TB_LINEUP: return OnLineUp();
    case TB_PAGEDOWN: return OnPageDown();
    case TB_PAGEUP: return OnPageUp();
    case TB_THUMBPOSITION: return OnThumbPosition();
    case TB_THUMBTRACK: return OnThumbTrack();
    case TB_TOP: return OnTop();
    default: return FALSE;
    }
}
