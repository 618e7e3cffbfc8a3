// Tool tips and status help of WOrvexToolBar: when the pointer rests on an item, its tip is shown
// under the pointer after 600 ms, the following tips after 50 ms while the pointer moves from
// item to item, and the item's status text stands in the frame's status line meanwhile.
//
// The tip state (last hit, last bar, last point) is shared by all bars; everything runs on the
// user-interface thread, so no lock is taken.
#include "bars/toolbar/orvextoolbar.h"

#include "bars/toolbar/toolbaritem.h"
#include "bars/uiappinfo.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/resource.h"
#include "platform/window/commctrl.h"
#include "platform/window/window.h"

#include <cstring>

namespace {

// Codes of TipCheckPoint.
enum TipCode : int {
    TIP_ON_ITEM = 0,
    TIP_NO_ITEM = -1,
    TIP_OUTSIDE = -2,
    TIP_CAPTURED = -3,
    TIP_INACTIVE = -4,
    TIP_DISABLED = -5,
    TIP_FOCUS_INSIDE = -6,
};

constexpr UINT kFirstTipDelay = 600;
constexpr UINT kNextTipDelay = 50;
constexpr UINT kTipRefresh = 200;
constexpr int kTipTextLength = 80;
// The key messages that end a tip (256 to 264).
constexpr UINT kFirstKeyMessage = 0x0100;
constexpr UINT kLastKeyMessage = 0x0108;

BOOL statusHelpAllowed(const WOrvexToolBar* bar)
{
    const BarModuleState& m = BarModule();
    return m.statusHelp && (m.flyout.bar == nullptr || m.flyout.bar == bar);
}

} // namespace

int WOrvexToolBar::TipCheckPoint(int x, int y, int& hit)
{
    hit = -1;
    CWnd* top = GetTopLevelParent();
    HWND hTop = top != nullptr ? top->m_hWnd : nullptr;
    if (hTop == nullptr || ::GetLastActivePopup(hTop) != ::GetForegroundWindow())
        return TIP_INACTIVE;
    if (!::IsWindowEnabled(hTop))
        return TIP_DISABLED;
    HWND hCapture = ::GetCapture();
    if (hCapture != nullptr) {
        CWnd* captureTop = CWnd::FromHandle(hCapture)->GetTopLevelParent();
        if (captureTop != nullptr && captureTop->m_hWnd == hTop)
            return TIP_CAPTURED;
    }
    HWND hFocus = ::GetFocus();
    if (hFocus != nullptr && ::IsChild(m_hWnd, hFocus))
        return TIP_FOCUS_INSIDE;
    HWND hUnder = ::WindowFromPoint(POINT{x, y});
    if (hUnder != m_hWnd && !::IsChild(m_hWnd, hUnder))
        return TIP_OUTSIDE;
    CPoint client(x, y);
    ScreenToClient(&client);
    hit = OnToolHitTest(client, nullptr);
    return hit == -1 ? TIP_NO_ITEM : TIP_ON_ITEM;
}

void WOrvexToolBar::TipFilter(UINT message, int x, int y)
{
    BarModuleState& m = BarModule();
    auto hitAt = [this](int px, int py) {
        CPoint client(px, py);
        ScreenToClient(&client);
        return OnToolHitTest(client, nullptr);
    };
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_TIMER: {
        int hit = -1;
        const int code = TipCheckPoint(x, y, hit);
        if (code == TIP_DISABLED || code == TIP_CAPTURED) {
            DestroyTip(FALSE, FALSE);
            m.tip.lastHit = hitAt(x, y);
            if (m.tip.lastHit == -1)
                m.tip.lastBar = nullptr;
        } else if (code == TIP_NO_ITEM) {
            DestroyTip(TRUE, !m_bTipMode);
            m.tip.lastHit = -1;
            m.tip.lastBar = nullptr;
        } else if (code != TIP_ON_ITEM) {
            DestroyTip(TRUE, TRUE);
            m.tip.lastHit = -1;
            m.tip.lastBar = nullptr;
        } else if (m_bTipMode) {
            if (message == WM_TIMER && x == m.tip.lastPoint.x && y == m.tip.lastPoint.y) {
                SetTimer(kTipTimerID, kTipRefresh, nullptr);
                ShowTip(x, y, hit);
            } else if (hit != m.tip.lastHit) {
                DestroyTip(FALSE, TRUE);
                m_bTipMode = TRUE;
                SetTimer(kTipTimerID, kNextTipDelay, nullptr);
            }
        } else if (x != m.tip.lastPoint.x || y != m.tip.lastPoint.y) {
            DestroyTip(FALSE, TRUE);
            SetTimer(kTipTimerID, kFirstTipDelay, nullptr);
        }
        break;
    }
    default: {
        // A press or a key ends the tip; tips come back quickly afterwards.
        const bool keyMessage = message >= kFirstKeyMessage && message <= kLastKeyMessage;
        if (!keyMessage && message != WM_NCLBUTTONDOWN && message != WM_NCLBUTTONUP && message != WM_LBUTTONDOWN &&
            message != WM_LBUTTONUP)
            return;
        DestroyTip(TRUE, TRUE);
        m.tip.lastHit = hitAt(x, y);
        m.tip.lastBar = m.tip.lastHit != -1 ? this : nullptr;
        int hit = -1;
        const int code = TipCheckPoint(x, y, hit);
        if (code == TIP_NO_ITEM || code == TIP_ON_ITEM || code == TIP_DISABLED || code == TIP_CAPTURED) {
            SetTimer(kTipTimerID, kTipRefresh, nullptr);
            m_bTipMode = TRUE;
        }
        break;
    }
    }
    m.tip.lastPoint = POINT{x, y};
}

void WOrvexToolBar::ShowTip(int x, int y, int hit)
{
    BarModuleState& m = BarModule();
    if (hit == m.tip.lastHit && m.tip.lastBar == this)
        return;
    DestroyTip(FALSE, FALSE);
    if ((UiLayerOption() & UiOptionToolTips) && (m.flyout.bar == nullptr || m.flyout.bar == this))
        m_hWndTip = CreateTipWindow();
    m.tip.lastHit = hit;
    m.tip.lastBar = this;

    if (m_hWndTip != nullptr) {
        TOOLTIPTEXT request{};
        request.hdr.hwndFrom = m_hWnd;
        request.hdr.idFrom = static_cast<UINT_PTR>(hit);
        request.hdr.code = TTN_NEEDTEXT;
        CWnd* pOwner = GetOwner();
        if (pOwner != nullptr)
            pOwner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(hit), reinterpret_cast<LPARAM>(&request));
        CString text;
        if (request.hinst != nullptr) {
            char buffer[kTipTextLength] = {};
            ::LoadString(request.hinst, LOWORD(reinterpret_cast<UINT_PTR>(request.lpszText)), buffer, kTipTextLength);
            text = buffer;
        } else if (request.lpszText != nullptr) {
            text = request.lpszText;
        } else {
            request.szText[kTipTextLength - 1] = '\0';
            text = request.szText;
        }
        if (!text.IsEmpty() && ::IsWindow(m_hWndTip)) {
            ::SetWindowText(m_hWndTip, text);
            CRect tip;
            ::GetWindowRect(m_hWndTip, &tip);
            const int m5 = 5 * ::GetSystemMetrics(SM_CYMENU);
            CPoint at(x, y);
            CRect hint;
            CPoint client(x, y);
            ScreenToClient(&client);
            if (OnToolHitTest(client, &hint) != -1 && !hint.IsRectEmpty()) {
                ClientToScreen(&hint);
                at.x = (hint.left + hint.right) / 2 - tip.Width() / 2;
                at.y = (hint.top + hint.bottom) / 2 - tip.Height() / 2;
            }
            at.y += m5 / 4;
            const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
            const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
            if (at.x + tip.Width() > screenWidth)
                at.x = screenWidth - tip.Width();
            if (at.y + tip.Height() > screenHeight)
                at.y = y - tip.Height() - m5 / 8 - m5 / 4;
            ::SetWindowPos(m_hWndTip, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            ::UpdateWindow(m_hWndTip);
        }
    }

    if (statusHelpAllowed(this)) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (WToolBarItem* item = ItemAt(cursor)) {
            CString status;
            item->GetStatusText(status);
            CWnd* pOwner = GetOwner();
            if (!status.IsEmpty() && pOwner != nullptr) {
                pOwner->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(status)));
                m_bTipStatusShown = TRUE;
            }
        }
    }
}

BOOL WOrvexToolBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (message != WM_NOTIFY || header == nullptr || header->code != TTN_NEEDTEXT || header->hwndFrom != m_hWnd)
        return CControlBar::OnChildNotify(message, wParam, lParam, pResult);
    auto* request = reinterpret_cast<TOOLTIPTEXT*>(lParam);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (WToolBarItem* item = ItemAt(cursor)) {
        CString text;
        item->GetTipText(text);
        std::strncpy(request->szText, text, kTipTextLength - 1);
        request->szText[kTipTextLength - 1] = '\0';
    }
    if (pResult != nullptr)
        *pResult = 0;
    return TRUE;
}
