#include "bars/toolbar/toolbaritem.h"

#include "bars/toolbar/launcher.h"
#include "bars/toolbar/orvextoolbar.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/devicecontext.h"
#include "platform/system/clock.h"

namespace {

// The corner glyph of the bitmap-button drawer: the mark of a button that opens a flyout.
constexpr UINT kFlyoutMark = 0x1000;
// A press on the launcher within this time of its menu closing only closed the menu.
constexpr DWORD kMenuReopenDelay = 50;

} // namespace

// ---------------------------------------------------------------------------------------------
// The interface base

void WToolBarItem::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                          int imageColumn, int, int)
{
    m_bar = bar;
    m_horizontal = horizontal;
    m_horizontalId = horizontalId;
    m_verticalId = verticalId;
    m_imageRow = imageRow;
    m_imageColumn = imageColumn;
    m_currentId = horizontal ? horizontalId : verticalId;
}

void WToolBarItem::CommandString(CString& before, CString& after) const
{
    before.Empty();
    after.Empty();
    const int id = GetCommandId();
    if (id <= 0)
        return;
    CString text = ResLoadString(static_cast<UINT>(id));
    const int newline = text.Find('\n');
    if (newline < 0)
        return;
    before = text.Left(newline);
    after = text.Mid(newline + 1);
}

void WToolBarItem::GetStatusText(CString& text) const
{
    CString tip;
    CommandString(text, tip);
}

void WToolBarItem::GetTipText(CString& text) const
{
    CString status;
    CommandString(status, text);
}

void WToolBarItem::PostCommand(HWND hWnd, int id)
{
    if (hWnd != nullptr)
        ::PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 1), 0);
}

void WToolBarSeparator::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                               int imageColumn, int x, int y)
{
    WToolBarItem::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    m_x = x;
    m_y = y;
    m_enabled = TRUE;
}

// ---------------------------------------------------------------------------------------------
// Plain button

void WToolBarButton::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                            int imageColumn, int x, int y)
{
    WToolBarItem::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    m_enabled = TRUE;
    m_x = x;
    m_y = y;
    m_state = LOOK_UP;
}

void WToolBarButton::GetRect(CRect& rect) const
{
    const CSize cell = m_bar != nullptr ? m_bar->GetCellSize() : CSize(24, 22);
    rect.SetRect(m_x, m_y, m_x + cell.cx, m_y + cell.cy);
}

int WToolBarButton::GetCheck() const
{
    const int check = (m_state & CHECK_MASK) >> CHECK_SHIFT;
    return check == 3 ? -1 : check;
}

void WToolBarButton::InvalidateItem(BOOL erase)
{
    if (m_bar == nullptr || m_bar->m_hWnd == nullptr)
        return;
    CRect rect;
    GetRect(rect);
    m_bar->InvalidateRect(&rect, erase);
}

void WToolBarButton::SetDown(BOOL down)
{
    const int look = down ? LOOK_DOWN : LOOK_UP;
    if ((m_state & LOOK_MASK) == look)
        return;
    m_state = (m_state & ~LOOK_MASK) | look;
    InvalidateItem();
}

void WToolBarButton::SetEnabled(BOOL enabled)
{
    enabled = enabled ? TRUE : FALSE;
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    InvalidateItem();
}

void WToolBarButton::SetCheck(int check)
{
    const int state = (m_state & ~CHECK_MASK) | ((check & 3) << CHECK_SHIFT);
    if (state == m_state)
        return;
    m_state = state;
    InvalidateItem();
}

BOOL WToolBarButton::Contains(CPoint point) const
{
    CRect rect;
    GetRect(rect);
    return rect.PtInRect(point);
}

BOOL WToolBarButton::HoldsCapture() const { return m_bar != nullptr && m_bar->CapturedItem() == this; }

void WToolBarButton::Draw(CDC* pDC)
{
    if (m_bar == nullptr)
        return;
    UINT flags = 0;
    if (!m_enabled)
        flags |= BTN_DISABLED;
    const int check = GetCheck();
    if (check == 1)
        flags |= BTN_CHECKED;
    else if (check == 2)
        flags |= BTN_GREYED;
    if (IsDown()) {
        flags |= BTN_PRESSED;
        flags &= ~static_cast<UINT>(BTN_CHECKED);
    }
    if (HasFlyoutArrow())
        flags |= kFlyoutMark;
    flags = (flags & BTN_GREYED) ? static_cast<UINT>(BTN_GREYED) : flags | BTN_KEEPFACE | BTN_SQUARE;
    int row = 0, column = 0;
    ImageCell(row, column);
    int rowInStrip = 0;
    const BarImageStrip& strip = BarStripFor(row, m_bar->m_sizeMode, &rowInStrip);
    CRect rect;
    GetRect(rect);
    BtnDrawBitmapButton(BarModule().images, pDC->GetSafeHdc(), &rect, strip.bitmapId, column * strip.cell,
                        rowInStrip * strip.cell, strip.cell, strip.cell, flags);
}

void WToolBarButton::PostOwnCommand(int id)
{
    if (m_bar == nullptr)
        return;
    if (m_bar->m_flyoutMode && m_bar->IsKindOf(RUNTIME_CLASS(WFlyoutBar))) {
        CWnd* pOwner = m_bar->GetOwner();
        PostCommand(pOwner != nullptr ? pOwner->m_hWnd : nullptr, id);
    } else {
        PostCommand(m_bar->m_hWnd, id);
    }
}

void WToolBarButton::CloseIfOnFlyout()
{
    if (m_bar != nullptr && BarModule().flyout.bar == m_bar)
        CloseFlyout();
}

void WToolBarButton::OnLButtonDown(UINT, CPoint)
{
    if (!m_enabled)
        return;
    m_bar->CaptureItem(this);
    SetDown(TRUE);
}

void WToolBarButton::OnMouseMove(UINT, CPoint point)
{
    if (HoldsCapture())
        SetDown(Contains(point));
}

void WToolBarButton::OnLButtonUp(UINT, CPoint)
{
    if (!HoldsCapture())
        return;
    m_bar->ReleaseItemCapture();
    const BOOL down = IsDown();
    if (BarModule().flyout.bar == m_bar) {
        if (down)
            PostOwnCommand(m_currentId);
        CloseFlyout();
        return;
    }
    if (down)
        PostOwnCommand(m_currentId);
    SetDown(FALSE);
}

void WToolBarButton::OnTrackEnter(UINT, CPoint) { SetDown(TRUE); }

void WToolBarButton::OnTrackRelease(UINT, CPoint point)
{
    if (Contains(point) && IsDown()) {
        PostCommand(m_bar->GetOwner() != nullptr ? m_bar->GetOwner()->m_hWnd : m_bar->m_hWnd, m_currentId);
        if (BarModule().flyout.bar == m_bar) {
            CloseFlyout();
            return;
        }
    }
    SetDown(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Toggle and tool buttons

void WToolBarToggleButton::OnLButtonUp(UINT flags, CPoint point)
{
    if (HoldsCapture() && IsDown())
        SetCheck(GetCheck() == 1 ? 0 : 1);
    WToolBarButton::OnLButtonUp(flags, point);
}

void WToolBarToolButton::Choose(int id)
{
    if (GetCheck() == 1)
        return;
    PostCommand(m_bar->GetOwner() != nullptr ? m_bar->GetOwner()->m_hWnd : m_bar->m_hWnd, id);
    SetCheck(1);
}

void WToolBarToolButton::OnLButtonUp(UINT, CPoint)
{
    if (!HoldsCapture())
        return;
    m_bar->ReleaseItemCapture();
    if (IsDown())
        Choose(m_currentId);
    if (BarModule().flyout.bar == m_bar) {
        CloseFlyout();
        return;
    }
    SetDown(FALSE);
}

void WToolBarToolButton::OnTrackRelease(UINT, CPoint point)
{
    if (Contains(point) && IsDown()) {
        Choose(m_currentId);
        if (BarModule().flyout.bar == m_bar) {
            CloseFlyout();
            return;
        }
    }
    SetDown(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Flyout button

void WToolBarFlyoutButton::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                                  int imageColumn, int x, int y)
{
    WToolBarButton::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    m_keyId = m_currentId;
}

void WToolBarFlyoutButton::OpenFlyout()
{
    if (m_bar == nullptr || m_bar->m_hWnd == nullptr)
        return;
    CRect barRect, rect;
    m_bar->GetWindowRect(&barRect);
    GetRect(rect);
    const BOOL horizontalOwner = barRect.Width() > barRect.Height();
    CPoint at = horizontalOwner ? CPoint(barRect.left + rect.left, barRect.top + rect.top + rect.Height() - 1)
                                : CPoint(barRect.left + rect.left + rect.Width() - 1, barRect.top + rect.top);
    const BarFlyoutEntry* entry = BarFindFlyoutEntry(m_keyId);
    if (entry == nullptr)
        return;
    CString caption;
    std::vector<int> ids;
    if (!BarFindDefinition(entry->flyoutBarId, caption, ids))
        return;
    m_bar->CreateFlyout(this, at.x, at.y, entry->flyoutBarId, horizontalOwner, m_bar->m_sizeMode, caption, ids);
}

BOOL WToolBarFlyoutButton::InOpenFlyout(CPoint point) const
{
    WFlyoutBar* flyout = BarModule().flyout.bar;
    if (flyout == nullptr || flyout->m_hWnd == nullptr)
        return FALSE;
    CRect rect;
    flyout->GetWindowRect(&rect);
    CPoint screen = point;
    m_bar->ClientToScreen(&screen);
    return rect.PtInRect(screen);
}

void WToolBarFlyoutButton::OnLButtonDown(UINT, CPoint)
{
    if (!m_enabled)
        return;
    m_bar->CaptureItem(this);
    OpenFlyout();
    SetDown(TRUE);
}

void WToolBarFlyoutButton::OnMouseMove(UINT flags, CPoint point)
{
    if (!HoldsCapture() || Contains(point))
        return;
    WFlyoutBar* flyout = BarModule().flyout.bar;
    if (!IsDown() || flyout == nullptr)
        return;
    // The press goes on inside the flyout.
    m_bar->ReleaseItemCapture();
    CPoint inFlyout = point;
    m_bar->ClientToScreen(&inFlyout);
    flyout->ScreenToClient(&inFlyout);
    flyout->StartPressTracking(flags, inFlyout.x, inFlyout.y);
}

void WToolBarFlyoutButton::OnLButtonUp(UINT, CPoint point)
{
    if (!HoldsCapture())
        return;
    m_bar->ReleaseItemCapture();
    WFlyoutBar* flyout = BarModule().flyout.bar;
    if (flyout != nullptr && (Contains(point) || InOpenFlyout(point)))
        flyout->SetFocus();
    else
        CloseFlyout();
}

void WToolBarFlyoutButton::OnTrackEnter(UINT, CPoint)
{
    if (IsDown())
        return;
    SetDown(TRUE);
    OpenFlyout();
    m_bar->UpdateWindow();
    if (WFlyoutBar* flyout = BarModule().flyout.bar)
        flyout->UpdateWindow();
}

void WToolBarFlyoutButton::OnTrackRelease(UINT, CPoint point)
{
    if (IsDown() && BarModule().flyout.bar != nullptr && !InOpenFlyout(point) && !Contains(point)) {
        CloseFlyout();
        SetDown(FALSE);
        m_bar->UpdateWindow();
    }
}

// ---------------------------------------------------------------------------------------------
// Last-used flyout button

void WToolBarLastUsedButton::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId,
                                    int imageRow, int imageColumn, int x, int y)
{
    WToolBarFlyoutButton::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    m_ownId = m_currentId;
    if (const BarFlyoutEntry* entry = BarFindFlyoutEntry(m_ownId))
        SetCurrentCommand(entry->initialCommand);
}

void WToolBarLastUsedButton::SetCurrentCommand(int id)
{
    if (id == m_shownCommand)
        return;
    const BarCatalogueEntry* entry = BarFindCatalogueEntry(id);
    if (entry == nullptr)
        return;
    m_shownCommand = id;
    m_shownRow = entry->imageRow;
    m_shownColumn = entry->imageColumn;
    InvalidateItem(TRUE);
}

void WToolBarLastUsedButton::ImageCell(int& row, int& column) const
{
    // Until a command is shown the button shows its own image.
    if (m_shownCommand == 0) {
        WToolBarFlyoutButton::ImageCell(row, column);
        return;
    }
    row = m_shownRow;
    column = m_shownColumn;
}

BOOL WToolBarLastUsedButton::InCorner(CPoint point) const
{
    CRect rect;
    GetRect(rect);
    const int side = rect.Width() / 3;
    CRect corner(rect.right - side, rect.bottom - side, rect.right, rect.bottom);
    return corner.PtInRect(point);
}

void WToolBarLastUsedButton::PostShown()
{
    if (GetCheck() == 1 || m_shownCommand == 0)
        return;
    PostCommand(m_bar->GetOwner() != nullptr ? m_bar->GetOwner()->m_hWnd : m_bar->m_hWnd, m_shownCommand);
    SetCheck(1);
}

void WToolBarLastUsedButton::OnLButtonDown(UINT, CPoint point)
{
    if (!m_enabled)
        return;
    SetDown(TRUE);
    m_pressPoint = point;
    m_bar->CaptureItem(this);
    if (InCorner(point))
        OpenFlyout();
    else
        m_bar->StartHoldTimer(this);
}

void WToolBarLastUsedButton::OnMouseMove(UINT flags, CPoint point)
{
    if (BarModule().flyout.bar != nullptr || (m_bar->CapturedItem() != nullptr && !HoldsCapture())) {
        WToolBarFlyoutButton::OnMouseMove(flags, point);
        return;
    }
    const BOOL wasDown = IsDown();
    WToolBarButton::OnMouseMove(flags, point);
    if (IsDown() != wasDown) {
        if (IsDown())
            m_bar->StartHoldTimer(this);
        else
            m_bar->StopHoldTimer();
    }
}

void WToolBarLastUsedButton::OnLButtonUp(UINT flags, CPoint point)
{
    m_bar->StopHoldTimer();
    if (BarModule().flyout.bar == nullptr) {
        m_bar->ReleaseItemCapture();
        if (IsDown())
            PostShown();
        SetDown(FALSE);
    }
    WToolBarFlyoutButton::OnLButtonUp(flags, point);
}

void WToolBarLastUsedButton::OnTrackEnter(UINT, CPoint point)
{
    if (IsDown())
        return;
    SetDown(TRUE);
    if (InCorner(point))
        OpenFlyout();
    else
        m_bar->StartHoldTimer(this);
    m_bar->UpdateWindow();
}

void WToolBarLastUsedButton::OnTrackRelease(UINT, CPoint point)
{
    if (!IsDown())
        return;
    if (BarModule().flyout.bar != nullptr) {
        if (InOpenFlyout(point) || Contains(point)) {
            m_bar->UpdateWindow();
            return;
        }
        CloseFlyout();
    } else {
        m_bar->StopHoldTimer();
        if (Contains(point))
            PostShown();
    }
    SetDown(FALSE);
    m_bar->UpdateWindow();
}

// ---------------------------------------------------------------------------------------------
// Menu and launcher buttons

BOOL WToolBarMenuButton::TooSoonAfterClose() const
{
    return m_lastClose != 0 && ::GetTickCount() - m_lastClose < kMenuReopenDelay;
}

void WToolBarMenuButton::OnLButtonDown(UINT, CPoint)
{
    if (!m_enabled || TooSoonAfterClose())
        return;
    CMenu* menu = GetMenu();
    if (menu == nullptr)
        return;
    SetCheck(1);
    CRect rect;
    GetRect(rect);
    CPoint at(rect.left, rect.bottom);
    m_bar->ClientToScreen(&at);
    HWND hBar = m_bar->m_hWnd;
    ::TrackPopupMenu(menu->GetSafeHmenu(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hBar, nullptr);
    m_lastClose = ::GetTickCount();
    if (::IsWindow(hBar))
        SetCheck(0);
}

void WToolBarLauncherButton::OnLButtonDown(UINT, CPoint)
{
    if (!m_enabled || TooSoonAfterClose())
        return;
    SetCheck(1);
    CRect rect;
    GetRect(rect);
    CPoint at(rect.left, rect.bottom);
    m_bar->ClientToScreen(&at);
    HWND hBar = m_bar->m_hWnd;
    RunLauncher(at, m_bar);
    m_lastClose = ::GetTickCount();
    if (::IsWindow(hBar))
        SetCheck(0);
}
