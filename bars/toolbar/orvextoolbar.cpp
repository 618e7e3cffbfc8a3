#include "bars/toolbar/orvextoolbar.h"

#include "bars/toolbar/bararrange.h"
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/launcher.h"
#include "bars/toolbar/toolbaritem.h"
#include "bars/uiappinfo.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/dockbar.h"
#include "platform/framework/msgmap.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNAMIC(WOrvexToolBar, CControlBar)

BEGIN_MESSAGE_MAP(WOrvexToolBar, CControlBar)
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {

enum : UINT {
    IDS_BAR_MENU_EXTRA = 21764, // "entry 1\nentry 2" of the bar context menu
    kBarMenuItem1 = 1,
    kBarMenuItem2 = 2,
};

// Help context of a point of a bar without an item.
constexpr LRESULT kBarHelpContext = 0x54010000;
constexpr int kMaxBarsInMenu = 15;
// Layout margins: the row's left and right margin, the gap above rows and between groups.
constexpr int kRowMargin = 6;
constexpr int kRowGap = 4;
// The client inset of a bar's items.
constexpr int kClientInset = 2;

} // namespace

void WToolBarCmdUI::Enable(BOOL bOn)
{
    m_pItem->SetEnabled(bOn);
    m_bEnableChanged = TRUE;
}

void WToolBarCmdUI::SetCheck(int nCheck) { m_pItem->SetCheck(nCheck); }
void WToolBarCmdUI::SetRadio(BOOL bOn) { m_pItem->SetCheck(bOn ? 1 : 0); }
void WToolBarCmdUI::SetText(LPCSTR lpszText) { m_pItem->SetText(lpszText); }
void WToolBarCmdUI::SetCommand(int id) { m_pItem->SetCurrentCommand(id); }

WOrvexToolBar::~WOrvexToolBar()
{
    // The window goes first (its WM_DESTROY deletes the items), while this is still a tool bar.
    m_bAutoDelete = FALSE;
    if (m_hWnd != nullptr)
        DestroyWindow();
    DeleteItems();
}

BOOL WOrvexToolBar::Create(CFrameWnd* frame, int barId, DWORD style, UINT windowId)
{
    if (frame == nullptr)
        return FALSE;
    m_frame = frame;
    DWORD dwStyle = style;
    if (windowId == kBarWindowId)
        dwStyle |= CBRS_HIDE_INPLACE;
    if (!CreateEx(0, AFX_WNDCONTROLBAR, nullptr, dwStyle, CRect(0, 0, 0, 0), frame, windowId))
        return FALSE;
    const BOOL flyout = IsKindOf(RUNTIME_CLASS(WFlyoutBar));
    if (flyout || BarFindById(barId, frame) == nullptr)
        m_barId = barId;
    ::SetClassLong(m_hWnd, GCL_STYLE, CS_DBLCLKS);
    if (BarList* list = BarListOf(frame)) {
        if (!flyout)
            list->bars.push_back(this);
        SetOwner(CWnd::FromHandle(list->owner));
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Items

WToolBarItem* WOrvexToolBar::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

WToolBarItem* WOrvexToolBar::MakeItem(int id, int partnerId, BOOL horizontal)
{
    const BarCatalogueEntry* entry = BarFindCatalogueEntry(id);
    if (entry == nullptr || entry->factory == nullptr)
        return nullptr;
    WToolBarItem* item = entry->factory();
    if (item == nullptr)
        return nullptr;
    int horizontalId, verticalId;
    if (horizontal) {
        horizontalId = id;
        verticalId = partnerId != 0 ? partnerId : entry->alternateId;
    } else {
        verticalId = id;
        horizontalId = partnerId != 0 ? partnerId : id;
    }
    item->Attach(this, horizontal, horizontalId, verticalId, entry->imageRow, entry->imageColumn, 0, 0);
    item->SetFont(BarModule().itemFont);
    return item;
}

WToolBarItem* WOrvexToolBar::InsertItemById(int index, int id, CArchive* ar)
{
    const BarCatalogueEntry* entry = BarFindCatalogueEntry(id);
    if (entry == nullptr || entry->factory == nullptr)
        return nullptr;
    WToolBarItem* item = entry->factory();
    if (item == nullptr)
        return nullptr;
    if (ar != nullptr) {
        BOOL read = FALSE;
        try {
            read = item->Serialize(*ar);
        } catch (CException&) {
            read = FALSE;
        }
        if (!read) {
            delete item;
            return nullptr;
        }
    }
    item->Attach(this, TRUE, id, entry->alternateId, entry->imageRow, entry->imageColumn, 0, 0);
    item->SetFont(BarModule().itemFont);
    InsertItem(index, item);
    return item;
}

void WOrvexToolBar::InsertItem(int index, WToolBarItem* item)
{
    index = std::clamp(index, 0, GetItemCount());
    m_items.insert(m_items.begin() + index, item);
}

void WOrvexToolBar::DetachItem(WToolBarItem* item)
{
    if (m_capturedItem == item)
        ReleaseItemCapture();
    if (m_holdItem == item)
        StopHoldTimer();
    m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}

void WOrvexToolBar::SetItems(const int* itemIds, int count)
{
    for (int i = 0; i < count; ++i)
        InsertItemById(GetItemCount(), itemIds[i], nullptr);
    RecalcSizes();
}

void WOrvexToolBar::LoadItems(CArchive& ar, int count)
{
    // Each item reads exactly its own data; once one cannot be made or read, what follows in the
    // archive cannot be placed and the rest is left out.
    for (int i = 0; i < count; ++i) {
        int32_t id = 0;
        ar >> id;
        if (InsertItemById(GetItemCount(), id, &ar) == nullptr && BarFindCatalogueEntry(id) != nullptr)
            break;
    }
    RecalcSizes();
}

void WOrvexToolBar::DeleteItems()
{
    std::vector<WToolBarItem*> items;
    items.swap(m_items);
    m_capturedItem = nullptr;
    m_holdItem = nullptr;
    for (WToolBarItem* item : items)
        delete item;
}

void WOrvexToolBar::ClearItems()
{
    if (m_capturedItem != nullptr)
        ReleaseItemCapture();
    StopHoldTimer();
    DeleteItems();
}

BOOL WOrvexToolBar::ResetItems()
{
    if (m_sourceOnly)
        return FALSE;
    const BarDefinition* def = BarDefinitionOf(m_barId);
    if (def == nullptr)
        return FALSE;
    ClearItems();
    SetItems(def->itemIds.data(), static_cast<int>(def->itemIds.size()));
    if (CFrameWnd* frame = HoldingFrame())
        frame->RecalcLayout();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Layout

CSize WOrvexToolBar::GetCellSize() const
{
    switch (m_sizeMode) {
    case 1:
        return CSize(32, 30);
    case 2:
        return CSize(40, 38);
    default:
        return CSize(24, 22);
    }
}

int WOrvexToolBar::LayoutRow(int continueGroup, int& index, CRect& row, BOOL apply, int state)
{
    const CSize cell = GetCellSize();
    const BOOL uniform = BarModule().uniformCells;
    const int count = GetItemCount();
    int x = kRowMargin;
    int rowWidth = kRowMargin;
    int tallest = 0;
    int groupStart = index;
    BOOL separatorPassed = FALSE;
    // Computed in 64 bits: an unbounded row is INT_MAX wide.
    const long long available = static_cast<long long>(row.right) - row.left - kRowMargin;
    int end = count;
    for (int i = index; i < count; ++i) {
        WToolBarItem* item = m_items[static_cast<size_t>(i)];
        CRect rect;
        item->GetRect(rect);
        int width = rect.Width();
        int height = rect.Height();
        if (uniform) {
            if (BarStateIsVertical(state))
                width = std::max(width, static_cast<int>(cell.cx));
            else
                height = std::max(height, static_cast<int>(cell.cy));
        }
        tallest = std::max(tallest, height);
        if (x + static_cast<long long>(width) > available && i != index && !item->IsSeparator()) {
            end = separatorPassed ? groupStart : i;
            break;
        }
        if (apply) {
            // Centred in its cell; a control wider than a cell starts where its advance does.
            const int box = std::max(width, static_cast<int>(cell.cx));
            if (uniform)
                item->SetPosition(row.left + x + box / 2 - rect.Width() / 2, row.top + cell.cy / 2 - rect.Height() / 2);
            else
                item->SetPosition(row.left + x, row.top);
            item->Show(TRUE);
        }
        x += width;
        if (!item->IsSeparator()) {
            rowWidth = x;
        } else {
            groupStart = i + 1;
            separatorPassed = TRUE;
            if (continueGroup == 0) {
                end = i + 1;
                break;
            }
        }
    }
    index = end;
    row.right = row.left + rowWidth + kRowMargin;
    row.bottom = row.top + tallest;
    if (index == groupStart) {
        row.bottom += kRowGap;
        return 1;
    }
    return 0;
}

void WOrvexToolBar::Layout(CRect& rect, BOOL apply, int state)
{
    const CSize cell = GetCellSize();
    if (m_items.empty()) {
        rect.right = rect.left + cell.cx + 12;
        rect.bottom = rect.top + cell.cy + 8;
        return;
    }
    int widest = 0;
    int continueGroup = 1;
    CRect row;
    for (;;) {
        if (static_cast<long long>(rect.right) - rect.left < widest)
            rect.right = rect.left + widest;
        row.SetRect(rect.left, rect.top + kRowGap, rect.right, rect.top + kRowGap);
        int index = 0;
        while (index < GetItemCount()) {
            row.right = rect.right;
            row.bottom = 32767;
            continueGroup = LayoutRow(continueGroup, index, row, apply, state);
            widest = std::max(widest, static_cast<int>(row.right - row.left));
            row.top = row.bottom;
        }
        if (static_cast<long long>(rect.right) - rect.left >= widest)
            break;
    }
    rect.bottom = row.top;
    rect.right = rect.left + widest;
    if (continueGroup == 0)
        rect.bottom += kRowGap;
}

CSize WOrvexToolBar::CalcSize(int state)
{
    CRect rect;
    switch (state) {
    case BAR_STATE_FLOATING:
        rect.SetRect(0, 0, m_floatWrapWidth, 1);
        break;
    case BAR_STATE_LEFT:
    case BAR_STATE_RIGHT:
        rect.SetRect(0, 0, 1, INT_MAX);
        break;
    case BAR_STATE_TOP:
    case BAR_STATE_BOTTOM:
        rect.SetRect(0, 0, INT_MAX, 1);
        break;
    default:
        return CSize(0, 0);
    }
    Layout(rect, FALSE, state);
    return CSize(rect.Width() + 4, rect.Height() + 4);
}

void WOrvexToolBar::SetHorizontal(BOOL horizontal, BOOL force)
{
    // The items carry the variant of the previous dock state.
    if (!force && (!BarStateIsVertical(m_prevDockState)) == (horizontal != FALSE))
        return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        WToolBarItem* item = m_items[i];
        const int wanted = horizontal ? item->HorizontalId() : item->VerticalId();
        if (wanted != 0 && wanted != item->CurrentId() && BarFindCatalogueEntry(wanted) != nullptr) {
            if (WToolBarItem* replacement = MakeItem(wanted, item->CurrentId(), horizontal)) {
                if (m_capturedItem == item)
                    ReleaseItemCapture();
                if (m_holdItem == item)
                    StopHoldTimer();
                m_items[i] = replacement;
                delete item;
                continue;
            }
        }
        item->SetHorizontal(horizontal);
    }
}

void WOrvexToolBar::RecalcSizes()
{
    const BOOL vertical = BarStateIsVertical(m_dockState);
    if (vertical)
        SetHorizontal(TRUE, TRUE);
    m_horzSize = CalcSize(BAR_STATE_TOP);
    m_floatSize = CalcSize(BAR_STATE_FLOATING);
    SetHorizontal(FALSE, TRUE);
    m_vertSize = CalcSize(BAR_STATE_LEFT);
    if (!vertical)
        SetHorizontal(TRUE, TRUE);
    LayoutClient();
}

void WOrvexToolBar::LayoutClient()
{
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    client.DeflateRect(kClientInset, kClientInset);
    Layout(client, TRUE, m_dockState);
    Invalidate(FALSE);
}

void WOrvexToolBar::SetSizeMode(int mode)
{
    m_sizeMode = mode;
    RecalcSizes();
}

void WOrvexToolBar::SetFloatWidth(int width)
{
    m_floatWrapWidth = width;
    m_floatSize = CalcSize(BAR_STATE_FLOATING);
}

void WOrvexToolBar::FitToHeight(CRect& rect)
{
    const int keptHeight = rect.Height();
    CRect probe = rect;
    probe.right = 32767 - probe.left;
    Layout(probe, FALSE, m_dockState);
    const int oneRowWidth = probe.Width();
    for (int width = 8;; width += 8) {
        probe = rect;
        probe.right = probe.left + width;
        Layout(probe, FALSE, m_dockState);
        if (probe.Height() <= keptHeight || width >= oneRowWidth)
            break;
    }
    rect = probe;
}

void WOrvexToolBar::FitToWidth(CRect& rect)
{
    CRect probe = rect;
    Layout(probe, FALSE, m_dockState);
    const int notedHeight = probe.Height();
    for (int width = 8;; width += 8) {
        probe = rect;
        probe.right = probe.left + width;
        Layout(probe, FALSE, m_dockState);
        if (probe.Height() <= notedHeight)
            break;
    }
    rect = probe;
}

CSize WOrvexToolBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    if (m_dockState == BAR_STATE_FLOATING)
        return CalcSize(BAR_STATE_FLOATING);
    return bHorz ? CalcSize(BAR_STATE_TOP) : CalcSize(BAR_STATE_LEFT);
}

// ---------------------------------------------------------------------------------------------
// Look-ups and capture

WToolBarItem* WOrvexToolBar::ItemAt(CPoint point) const
{
    for (WToolBarItem* item : m_items) {
        CRect rect;
        item->GetRect(rect);
        if (rect.PtInRect(point))
            return item;
    }
    return nullptr;
}

int WOrvexToolBar::ItemIndex(const WToolBarItem* item) const
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it != m_items.end() ? static_cast<int>(it - m_items.begin()) : -1;
}

WToolBarItem* WOrvexToolBar::FindInsertionItem(CPoint point, BOOL& aboveRow) const
{
    aboveRow = FALSE;
    BOOL rowMet = FALSE;
    for (WToolBarItem* item : m_items) {
        CRect rect;
        item->GetRect(rect);
        if (rect.top > point.y) {
            aboveRow = TRUE;
            return item;
        }
        if (rect.bottom > point.y)
            rowMet = TRUE;
        if (rowMet && (rect.left + rect.right) / 2 > point.x)
            return item;
    }
    return nullptr;
}

WToolBarItem* WOrvexToolBar::NextFocusItem(WToolBarItem* item, BOOL forward) const
{
    const int count = GetItemCount();
    const int start = ItemIndex(item);
    if (start < 0 || count == 0)
        return nullptr;
    auto qualifies = [](WToolBarItem* candidate) {
        return candidate->IsWindowControl() && candidate->CanTakeFocus() && candidate->IsEnabled();
    };
    int index = start;
    for (;;) {
        index = forward ? (index + 1) % count : (index + count - 1) % count;
        WToolBarItem* candidate = m_items[static_cast<size_t>(index)];
        if (index == start)
            return qualifies(candidate) ? candidate : nullptr;
        if (qualifies(candidate))
            return candidate;
    }
}

void WOrvexToolBar::CaptureItem(WToolBarItem* item)
{
    SetCapture();
    m_capturedItem = item;
}

void WOrvexToolBar::ReleaseItemCapture()
{
    m_capturedItem = nullptr;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void WOrvexToolBar::ShowBar(BOOL show, BOOL delay)
{
    CFrameWnd* frame = m_frame != nullptr ? m_frame : GetDockingFrame();
    if (frame == nullptr)
        return;
    frame->ShowControlBar(this, show, delay);
    if (show && !delay)
        BarArrange(frame);
}

BOOL WOrvexToolBar::StartHoldTimer(WToolBarItem* item)
{
    if (m_hWnd == nullptr)
        return FALSE;
    m_holdItem = item;
    m_holdTimerOn = SetTimer(kHoldTimerId, static_cast<UINT>(m_holdDelay), nullptr) != 0;
    return m_holdTimerOn;
}

BOOL WOrvexToolBar::StopHoldTimer()
{
    if (!m_holdTimerOn)
        return FALSE;
    m_holdTimerOn = 0;
    m_holdItem = nullptr;
    return KillTimer(kHoldTimerId);
}

// ---------------------------------------------------------------------------------------------
// Painting

void WOrvexToolBar::DoPaint(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;
    // One off-screen bitmap the size of the clip box, so the items never flicker.
    CDC memDC;
    CBitmap bitmap;
    CDC* target = pDC;
    CBitmap* oldBitmap = nullptr;
    if (memDC.CreateCompatibleDC(pDC) && bitmap.CreateCompatibleBitmap(pDC, clip.Width(), clip.Height())) {
        oldBitmap = memDC.SelectObject(&bitmap);
        memDC.SetViewportOrg(-clip.left, -clip.top);
        target = &memDC;
    }
    target->FillSolidRect(&clip, ::GetSysColor(COLOR_BTNFACE));
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(target, rect);
    for (WToolBarItem* item : m_items) {
        CRect itemRect;
        item->GetRect(itemRect);
        CRect common;
        if (common.IntersectRect(&itemRect, &clip))
            item->Draw(target);
    }
    if (target != pDC) {
        memDC.SetViewportOrg(0, 0);
        pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memDC, 0, 0, SRCCOPY);
        memDC.SelectObject(oldBitmap);
    }
}

BOOL WOrvexToolBar::OnEraseBkgnd(CDC*) { return TRUE; }

void WOrvexToolBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CControlBar::OnWindowPosChanged(lpwndpos);
    if (!(lpwndpos->flags & SWP_NOSIZE))
        LayoutClient();
}

void WOrvexToolBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    if (lpwndpos->flags & SWP_SHOWWINDOW) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain != nullptr && pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            OnUpdateCmdUI(static_cast<CFrameWnd*>(pMain), TRUE);
    }
    CControlBar::OnWindowPosChanging(lpwndpos);
}

// ---------------------------------------------------------------------------------------------
// Mouse

WToolBarItem* WOrvexToolBar::MouseTarget(CPoint point) const
{
    return m_capturedItem != nullptr ? m_capturedItem : ItemAt(point);
}

void WOrvexToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    WToolBarItem* target = MouseTarget(point);
    if (target == nullptr || target->IsSeparator()) {
        if (m_pDockBar != nullptr) {
            CPoint screen = point;
            ClientToScreen(&screen);
            StartDrag(screen.x, screen.y);
        }
        return;
    }
    if (!target->IsEnabled())
        return;
    if (BarIsCustomizing()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        StartItemDrag(screen.x, screen.y);
    } else if (m_flyoutMode) {
        StartPressTracking(nFlags, point.x, point.y);
    } else {
        target->OnLButtonDown(nFlags, point);
    }
}

namespace {

// Passes a mouse message to the bar's target item while it is enabled.
void toEnabledTarget(WToolBarItem* target, void (WToolBarItem::*handler)(UINT, CPoint), UINT flags, CPoint point)
{
    if (target != nullptr && target->IsEnabled())
        (target->*handler)(flags, point);
}

} // namespace

void WOrvexToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    toEnabledTarget(MouseTarget(point), &WToolBarItem::OnLButtonUp, nFlags, point);
}

void WOrvexToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    toEnabledTarget(MouseTarget(point), &WToolBarItem::OnMouseMove, nFlags, point);
}

void WOrvexToolBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    toEnabledTarget(MouseTarget(point), &WToolBarItem::OnRButtonDown, nFlags, point);
}

void WOrvexToolBar::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    toEnabledTarget(MouseTarget(point), &WToolBarItem::OnRButtonDblClk, nFlags, point);
}

void WOrvexToolBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    WToolBarItem* target = MouseTarget(point);
    if (target != nullptr && target->IsEnabled() && target->OnRButtonUp(nFlags, point))
        return;
    Default();
}

void WOrvexToolBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    WToolBarItem* target = MouseTarget(point);
    if (target == nullptr || target->IsSeparator()) {
        ToggleDocking();
        return;
    }
    if (target->IsEnabled())
        target->OnLButtonDblClk(nFlags, point);
}

void WOrvexToolBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTipTimerID) {
        m_bTipMode = TRUE;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        TipFilter(WM_TIMER, cursor.x, cursor.y);
        Default();
        return;
    }
    if (nIDEvent == kHoldTimerId) {
        WToolBarItem* item = m_holdItem;
        StopHoldTimer();
        if (auto* button = dynamic_cast<WToolBarLastUsedButton*>(item))
            button->HoldExpired();
        return;
    }
    CControlBar::OnTimer(nIDEvent);
}

void WOrvexToolBar::OnDestroy()
{
    StopHoldTimer();
    if (BarModule().flyout.bar == this && !BarModule().flyout.closing)
        BarModule().flyout.bar = nullptr;
    CControlBar::OnDestroy();
    DeleteItems();
}

void WOrvexToolBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

LRESULT WOrvexToolBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    WToolBarItem* item = ItemAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return item != nullptr ? static_cast<LRESULT>(item->GetCommandId()) : kBarHelpContext;
}

int WOrvexToolBar::OnToolHitTest(CPoint point, CRect* pRectHint) const
{
    const int hit = CControlBar::OnToolHitTest(point, pRectHint);
    if (hit != -1)
        return hit;
    WToolBarItem* item = ItemAt(point);
    if (item == nullptr)
        return -1;
    if (pRectHint != nullptr)
        item->GetRect(*pRectHint);
    return item->GetCommandId();
}

// ---------------------------------------------------------------------------------------------
// Keyboard, commands and update

BOOL WOrvexToolBar::PreTranslateMessage(MSG* pMsg)
{
    const BarModuleState& m = BarModule();
    if (((UiLayerOption() & UiOptionToolTips) || m.statusHelp) && (m.flyout.bar == nullptr || m.flyout.bar == this))
        TipFilter(pMsg->message, pMsg->pt.x, pMsg->pt.y);
    // A control that wants every key for the moment (a combo box with its list dropped, which
    // Enter confirms and Escape closes) handles them itself.
    if (pMsg->message == WM_KEYDOWN && ::IsChild(m_hWnd, pMsg->hwnd) &&
        (pMsg->wParam == VK_TAB || pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) &&
        !(::SendMessage(pMsg->hwnd, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg)) &
          DLGC_WANTALLKEYS)) {
        CRect rect;
        ::GetWindowRect(pMsg->hwnd, &rect);
        ScreenToClient(&rect);
        auto* control = dynamic_cast<WToolBarControl*>(ItemAt(rect.CenterPoint()));
        if (control == nullptr)
            return TRUE;
        if (pMsg->wParam == VK_TAB) {
            auto* next = dynamic_cast<WToolBarControl*>(NextFocusItem(control, (::GetKeyState(VK_SHIFT) & 0x8000) == 0));
            control->ApplyValue();
            if (next != nullptr)
                next->TakeFocus();
        } else {
            if (pMsg->wParam == VK_RETURN)
                control->ApplyValue();
            else
                control->RestoreValue();
            if (m_frame != nullptr)
                m_frame->SetFocus();
        }
        return TRUE;
    }
    return CControlBar::PreTranslateMessage(pMsg);
}

LRESULT WOrvexToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The owner-drawn items of the launcher menu the bar tracks are drawn here.
    if ((message == WM_MEASUREITEM || message == WM_DRAWITEM) && LauncherMenuMessage(message, lParam))
        return TRUE;
    switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM: {
        CWnd* pOwner = GetOwner();
        if (pOwner != nullptr && pOwner->m_hWnd != m_hWnd)
            return pOwner->SendMessage(message, wParam, lParam);
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // A hosted slider hears its own scroll notifications.
        LRESULT result = 0;
        CWnd* pChild = lParam != 0 ? CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)) : nullptr;
        if (pChild != nullptr && pChild->OnChildNotify(message, wParam, lParam, &result))
            return result;
        return CControlBar::WindowProc(message, wParam, lParam);
    }
    default:
        return CControlBar::WindowProc(message, wParam, lParam);
    }
}

void WOrvexToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (pTarget == nullptr)
        return;
    // An edit of a hosted control is not overwritten while it has the focus.
    HWND hFocus = ::GetFocus();
    if (hFocus != nullptr && ::IsChild(m_hWnd, hFocus))
        return;
    WToolBarCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_items.size());
    // A copy: an update may replace items.
    std::vector<WToolBarItem*> items = m_items;
    for (size_t i = 0; i < items.size(); ++i) {
        WToolBarItem* item = items[i];
        if (ItemIndex(item) < 0 || item->IsSeparator())
            continue;
        state.m_pItem = item;
        state.m_nID = static_cast<UINT>(item->GetItemId());
        state.m_nIndex = static_cast<UINT>(i);
        if (BarModule().customising == 1) {
            item->SetEnabled(TRUE);
            item->SetCheck(0);
            continue;
        }
        state.DoUpdate(pTarget, bDisableIfNoHndler);
        item->AfterUpdate();
    }
}

// ---------------------------------------------------------------------------------------------
// Context menu

void WOrvexToolBar::OnContextMenu(CWnd*, CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    WToolBarItem* item = ItemAt(client);
    if (item != nullptr && item->IsEnabled() && item->OnContextMenu(point))
        return;

    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    CString extra = ResLoadString(IDS_BAR_MENU_EXTRA);
    const int newline = extra.Find('\n');
    const BOOL withItem1 = newline > 0;
    if (withItem1) {
        menu.AppendMenu(MF_STRING, kBarMenuItem1, extra.Left(newline));
        menu.AppendMenu(MF_SEPARATOR);
    }
    std::vector<std::pair<int, BOOL>> listed;
    int remaining = 0;
    if (BarList* list = BarListOf(m_frame)) {
        for (WOrvexToolBar* bar : list->bars) {
            const BOOL visible = bar->IsVisible();
            if (bar->m_listedWhenVisible && !visible)
                continue;
            if (static_cast<int>(listed.size()) == kMaxBarsInMenu) {
                ++remaining;
                continue;
            }
            CString caption;
            bar->GetWindowText(caption);
            menu.AppendMenu(MF_STRING | (visible ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(bar->m_barId + 2),
                            caption);
            listed.emplace_back(bar->m_barId, visible);
        }
    }
    if (withItem1 && static_cast<int>(listed.size()) == kMaxBarsInMenu && remaining > 0)
        menu.AppendMenu(MF_STRING, kBarMenuItem2, extra.Mid(newline + 1));
    HWND hWnd = m_hWnd;
    const int choice = static_cast<int>(::TrackPopupMenu(menu.m_hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x,
                                                         point.y, 0, hWnd, nullptr));
    if (choice == 0 || !::IsWindow(hWnd))
        return;
    if (withItem1 && (choice == kBarMenuItem1 || choice == kBarMenuItem2)) {
        BarRunToolBarsDialog();
        return;
    }
    for (const auto& [barId, visible] : listed) {
        if (barId + 2 == choice) {
            BarShowById(barId, !visible);
            break;
        }
    }
}
