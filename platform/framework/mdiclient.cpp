#include "platform/framework/mdiclient.h"

#include "platform/gdi/gdi.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

struct MdiClientState {
    HMENU hWindowMenu = nullptr;
    UINT idFirstChild = 0;
    // In creation order: child i has the id idFirstChild + i.
    std::vector<HWND> children;
    HWND hActive = nullptr;
};

std::map<HWND, MdiClientState>& mdiClients()
{
    static std::map<HWND, MdiClientState> clients;
    return clients;
}

MdiClientState* mdiState(HWND hClient)
{
    auto it = mdiClients().find(hClient);
    return it == mdiClients().end() ? nullptr : &it->second;
}

// The Window menu shows at most this many children.
constexpr size_t kMaxWindowMenuChildren = 9;

void mdiRemoveWindowList(const MdiClientState& state)
{
    if (state.hWindowMenu == nullptr || !::IsMenu(state.hWindowMenu))
        return;
    bool removed = false;
    for (int i = ::GetMenuItemCount(state.hWindowMenu) - 1; i >= 0; --i) {
        UINT nID = ::GetMenuItemID(state.hWindowMenu, i);
        if (nID >= state.idFirstChild && nID < state.idFirstChild + kMaxWindowMenuChildren) {
            ::DeleteMenu(state.hWindowMenu, static_cast<UINT>(i), MF_BYPOSITION);
            removed = true;
        }
    }
    // The separator that led the list goes with it.
    int nLast = ::GetMenuItemCount(state.hWindowMenu) - 1;
    if (removed && nLast >= 0 && (::GetMenuState(state.hWindowMenu, static_cast<UINT>(nLast), MF_BYPOSITION) & MF_SEPARATOR))
        ::DeleteMenu(state.hWindowMenu, static_cast<UINT>(nLast), MF_BYPOSITION);
}

void mdiRefreshWindowList(const MdiClientState& state)
{
    mdiRemoveWindowList(state);
    if (state.hWindowMenu == nullptr || !::IsMenu(state.hWindowMenu))
        return;
    bool separator = false;
    for (size_t i = 0; i < state.children.size() && i < kMaxWindowMenuChildren; ++i) {
        HWND hChild = state.children[i];
        if (!::IsWindowVisible(hChild))
            continue;
        if (!separator) {
            ::AppendMenu(state.hWindowMenu, MF_SEPARATOR, 0, nullptr);
            separator = true;
        }
        char title[256];
        int nLen = ::GetWindowText(hChild, title, sizeof(title));
        char item[270];
        std::snprintf(item, sizeof(item), "&%d %.*s", static_cast<int>(i + 1), nLen, title);
        ::AppendMenu(state.hWindowMenu, MF_STRING | (hChild == state.hActive ? MF_CHECKED : MF_UNCHECKED),
                     state.idFirstChild + i, item);
    }
}

void mdiRenumber(MdiClientState& state)
{
    for (size_t i = 0; i < state.children.size(); ++i)
        ::SetWindowLong(state.children[i], GWL_ID, static_cast<LONG>(state.idFirstChild + i));
    mdiRefreshWindowList(state);
}

// The window rectangle that makes a child's client area fill the MDI client.
RECT mdiMaximizedRect(HWND hClient, HWND hChild)
{
    RECT r{};
    ::GetClientRect(hClient, &r);
    ::AdjustWindowRectEx(&r, static_cast<DWORD>(::GetWindowLong(hChild, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLong(hChild, GWL_EXSTYLE)));
    return r;
}

// The frame's menu bar carries the active child's system menu and buttons while that child is
// maximised (its own caption lies outside the client then).
void mdiSyncMaximized(HWND hClient)
{
    MdiClientState* state = mdiState(hClient);
    HWND hActive = state != nullptr ? state->hActive : nullptr;
    const bool maximized = hActive != nullptr && ::IsWindow(hActive) && ::IsZoomed(hActive);
    ::MenuSetMaximizedChild(::GetParent(hClient), maximized ? hActive : nullptr);
}

void mdiActivate(HWND hClient, HWND hNew)
{
    MdiClientState* state = mdiState(hClient);
    if (state == nullptr || state->hActive == hNew)
        return;
    HWND hOld = state->hActive;
    const bool wasMaximized = hOld != nullptr && ::IsWindow(hOld) && ::IsZoomed(hOld);
    state->hActive = hNew;
    if (hNew != nullptr) {
        if (wasMaximized && !::IsZoomed(hNew))
            ::ShowWindow(hNew, SW_SHOWMAXIMIZED);
        ::SetWindowPos(hNew, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (hOld != nullptr && ::IsWindow(hOld)) {
        if (wasMaximized && hNew != nullptr)
            ::ShowWindow(hOld, SW_RESTORE);
        ::SendMessage(hOld, WM_NCACTIVATE, FALSE, 0);
        ::SendMessage(hOld, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hOld), reinterpret_cast<LPARAM>(hNew));
    }
    // The messages above may have activated another child or destroyed this one.
    state = mdiState(hClient);
    if (state != nullptr) {
        mdiRefreshWindowList(*state);
        mdiSyncMaximized(hClient);
    }
    if (hNew == nullptr || state == nullptr || state->hActive != hNew || !::IsWindow(hNew))
        return;
    ::SendMessage(hNew, WM_NCACTIVATE, TRUE, 0);
    ::SendMessage(hNew, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hOld), reinterpret_cast<LPARAM>(hNew));
    // The active child takes the focus while its frame is the active window.
    if (::IsWindow(hNew) && ::GetActiveWindow() == ::GetAncestor(hClient, GA_ROOT)) {
        HWND hFocus = ::GetFocus();
        if (hFocus != hNew && !::IsChild(hNew, hFocus))
            ::SetFocus(hNew);
    }
}

HWND mdiCreate(HWND hClient, const MDICREATESTRUCT* mcs)
{
    MdiClientState* state = mdiState(hClient);
    if (state == nullptr || mcs == nullptr)
        return nullptr;
    DWORD style = mcs->style | WS_CHILD | WS_CLIPSIBLINGS;
    if (!(::GetWindowLong(hClient, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
        style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const bool visible = (style & WS_VISIBLE) != 0;
    bool maximize = (style & WS_MAXIMIZE) != 0;
    if (state->hActive != nullptr && ::IsZoomed(state->hActive))
        maximize = true;
    style &= ~static_cast<DWORD>(WS_VISIBLE | WS_MAXIMIZE);

    RECT client{};
    ::GetClientRect(hClient, &client);
    int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
    // Default places step down and right from the last child.
    const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
    const int n = static_cast<int>(state->children.size());
    if (x == CW_USEDEFAULT) {
        x = (n * step) % std::max(1, client.right / 2);
        y = (n * step) % std::max(1, client.bottom / 2);
    }
    if (cx == CW_USEDEFAULT) {
        cx = client.right * 3 / 4;
        cy = client.bottom * 3 / 4;
    }
    // A child asked for without a width or a height gets the default one, as the system does.
    if (cx == 0)
        cx = client.right * 3 / 4;
    if (cy == 0)
        cy = client.bottom * 3 / 4;
    const UINT id = state->idFirstChild + static_cast<UINT>(n);
    HWND hChild = ::CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, hClient,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                   static_cast<HINSTANCE>(mcs->hOwner), const_cast<MDICREATESTRUCT*>(mcs));
    state = mdiState(hClient);
    if (hChild == nullptr || state == nullptr)
        return hChild;
    state->children.push_back(hChild);
    if (visible) {
        ::ShowWindow(hChild, maximize ? SW_SHOWMAXIMIZED : SW_SHOW);
        mdiActivate(hClient, hChild);
    }
    return hChild;
}

// The next child after hChild in the z-order that is visible (hChild itself when none).
HWND mdiNextChild(HWND hClient, HWND hChild, bool bPrev)
{
    std::vector<HWND> order;
    for (HWND h = ::GetTopWindow(hClient); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::IsWindowVisible(h) && (::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_MDICHILD))
            order.push_back(h);
    }
    auto it = std::find(order.begin(), order.end(), hChild);
    if (order.size() < 2 || it == order.end())
        return hChild;
    if (bPrev)
        return order.back();
    ++it;
    return it == order.end() ? order.front() : *it;
}

void mdiDestroy(HWND hClient, HWND hChild)
{
    MdiClientState* state = mdiState(hClient);
    if (state == nullptr || std::find(state->children.begin(), state->children.end(), hChild) == state->children.end())
        return;
    if (state->hActive == hChild) {
        HWND hNext = mdiNextChild(hClient, hChild, false);
        mdiActivate(hClient, hNext != hChild ? hNext : nullptr);
    }
    state = mdiState(hClient);
    if (state != nullptr) {
        state->children.erase(std::remove(state->children.begin(), state->children.end(), hChild),
                              state->children.end());
        if (state->hActive == hChild)
            state->hActive = nullptr;
    }
    ::DestroyWindow(hChild);
    if ((state = mdiState(hClient)) != nullptr)
        mdiRenumber(*state);
}

std::vector<HWND> mdiArrangeable(MdiClientState& state, bool skipDisabled)
{
    std::vector<HWND> windows;
    for (HWND h : state.children) {
        if (!::IsWindowVisible(h) || ::IsIconic(h) || (skipDisabled && !::IsWindowEnabled(h)))
            continue;
        windows.push_back(h);
    }
    return windows;
}

void mdiRestoreMaximized(MdiClientState& state)
{
    if (state.hActive != nullptr && ::IsZoomed(state.hActive))
        ::ShowWindow(state.hActive, SW_SHOWNORMAL);
}

// The client area left above the row of minimized children.
RECT mdiArrangeArea(HWND hClient, MdiClientState& state)
{
    RECT area{};
    ::GetClientRect(hClient, &area);
    for (HWND h : state.children) {
        if (::IsWindowVisible(h) && ::IsIconic(h)) {
            area.bottom -= ::GetSystemMetrics(SM_CYMINSPACING);
            break;
        }
    }
    return area;
}

void mdiTile(HWND hClient, UINT flags)
{
    MdiClientState* state = mdiState(hClient);
    if (state == nullptr)
        return;
    mdiRestoreMaximized(*state);
    std::vector<HWND> windows = mdiArrangeable(*state, (flags & MDITILE_SKIPDISABLED) != 0);
    const int n = static_cast<int>(windows.size());
    if (n == 0)
        return;
    RECT area = mdiArrangeArea(hClient, *state);
    const int width = area.right - area.left, height = area.bottom - area.top;
    // Lines of windows: rows of tall windows side by side (vertical) or columns of wide
    // windows one above another (horizontal); the later lines take the extra windows.
    const int lines = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
    const bool horizontal = (flags & MDITILE_HORIZONTAL) != 0;
    int index = 0;
    for (int line = 0; line < lines; ++line) {
        const int inLine = n / lines + (line >= lines - n % lines ? 1 : 0);
        for (int k = 0; k < inLine; ++k, ++index) {
            int x, y, cx, cy;
            if (horizontal) {
                cx = width / lines;
                x = area.left + line * cx;
                cy = height / inLine;
                y = area.top + k * cy;
            } else {
                cy = height / lines;
                y = area.top + line * cy;
                cx = width / inLine;
                x = area.left + k * cx;
            }
            ::SetWindowPos(windows[static_cast<size_t>(index)], nullptr, x, y, cx, cy,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void mdiCascade(HWND hClient, UINT flags)
{
    MdiClientState* state = mdiState(hClient);
    if (state == nullptr)
        return;
    mdiRestoreMaximized(*state);
    std::vector<HWND> windows = mdiArrangeable(*state, (flags & MDITILE_SKIPDISABLED) != 0);
    // The active child ends on top of the pile.
    auto active = std::find(windows.begin(), windows.end(), state->hActive);
    if (active != windows.end())
        std::rotate(active, active + 1, windows.end());
    RECT area = mdiArrangeArea(hClient, *state);
    const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
    const int cx = (area.right - area.left) * 3 / 4, cy = (area.bottom - area.top) * 3 / 4;
    int i = 0;
    for (HWND h : windows) {
        ::SetWindowPos(h, HWND_TOP, area.left + i * step, area.top + i * step, cx, cy, SWP_NOACTIVATE);
        ++i;
        if (area.top + i * step + cy > area.bottom)
            i = 0;
    }
}

void mdiIconArrange(HWND hClient)
{
    MdiClientState* state = mdiState(hClient);
    if (state == nullptr)
        return;
    RECT client{};
    ::GetClientRect(hClient, &client);
    const int cxSpacing = ::GetSystemMetrics(SM_CXMINSPACING), cySpacing = ::GetSystemMetrics(SM_CYMINSPACING);
    int x = 0, y = client.bottom - cySpacing;
    for (HWND h : state->children) {
        if (!::IsWindowVisible(h) || !::IsIconic(h))
            continue;
        ::SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += cxSpacing;
        if (x + cxSpacing > client.right && x > 0) {
            x = 0;
            y -= cySpacing;
        }
    }
}

LRESULT CALLBACK mdiClientProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const CLIENTCREATESTRUCT* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        MdiClientState& state = mdiClients()[hWnd];
        if (ccs != nullptr) {
            state.hWindowMenu = ccs->hWindowMenu;
            state.idFirstChild = ccs->idFirstChild;
        }
        return 0;
    }
    case WM_NCDESTROY:
        mdiClients().erase(hWnd);
        break;
    case WM_MDICREATE:
        return reinterpret_cast<LRESULT>(mdiCreate(hWnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY:
        mdiDestroy(hWnd, reinterpret_cast<HWND>(wParam));
        mdiSyncMaximized(hWnd);
        return 0;
    case WM_MDIACTIVATE: {
        HWND hChild = reinterpret_cast<HWND>(wParam);
        if (hChild != nullptr && ::GetParent(hChild) == hWnd)
            mdiActivate(hWnd, hChild);
        return 0;
    }
    case WM_MDIGETACTIVE: {
        MdiClientState* state = mdiState(hWnd);
        HWND hActive = state != nullptr ? state->hActive : nullptr;
        if (lParam != 0)
            *reinterpret_cast<BOOL*>(lParam) = hActive != nullptr && ::IsZoomed(hActive);
        return reinterpret_cast<LRESULT>(hActive);
    }
    case WM_MDINEXT: {
        MdiClientState* state = mdiState(hWnd);
        if (state == nullptr)
            return 0;
        HWND hFrom = wParam != 0 ? reinterpret_cast<HWND>(wParam) : state->hActive;
        if (hFrom == nullptr)
            return 0;
        HWND hNext = mdiNextChild(hWnd, hFrom, lParam != 0);
        if (hNext != hFrom) {
            mdiActivate(hWnd, hNext);
            // Going forward sends the window left behind to the bottom of the pile.
            if (lParam == 0)
                ::SetWindowPos(hFrom, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_MDIMAXIMIZE:
        ::ShowWindow(reinterpret_cast<HWND>(wParam), SW_SHOWMAXIMIZED);
        return 0;
    case WM_MDIRESTORE:
        ::ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
        return 0;
    case WM_MDITILE:
        mdiTile(hWnd, static_cast<UINT>(wParam));
        return TRUE;
    case WM_MDICASCADE:
        mdiCascade(hWnd, static_cast<UINT>(wParam));
        return TRUE;
    case WM_MDIICONARRANGE:
        mdiIconArrange(hWnd);
        return 0;
    case WM_MDISETMENU: {
        // The frame's menu bar and the Window menu that lists the children.
        MdiClientState* state = mdiState(hWnd);
        HWND hFrame = ::GetParent(hWnd);
        HMENU hOldMenu = ::GetMenu(hFrame);
        // The maximised child's items leave the old bar and join the new one.
        ::MenuSetMaximizedChild(hFrame, nullptr);
        if (state != nullptr && lParam != 0) {
            mdiRemoveWindowList(*state);
            state->hWindowMenu = reinterpret_cast<HMENU>(lParam);
        }
        if (wParam != 0 && reinterpret_cast<HMENU>(wParam) != hOldMenu)
            ::SetMenu(hFrame, reinterpret_cast<HMENU>(wParam));
        if (state != nullptr)
            mdiRefreshWindowList(*state);
        mdiSyncMaximized(hWnd);
        return reinterpret_cast<LRESULT>(hOldMenu);
    }
    case WM_MDIREFRESHMENU: {
        MdiClientState* state = mdiState(hWnd);
        if (state != nullptr)
            mdiRefreshWindowList(*state);
        return reinterpret_cast<LRESULT>(::GetMenu(::GetParent(hWnd)));
    }
    case WM_SETFOCUS: {
        MdiClientState* state = mdiState(hWnd);
        if (state != nullptr && state->hActive != nullptr && !::IsIconic(state->hActive))
            ::SetFocus(state->hActive);
        return 0;
    }
    case WM_SIZE: {
        // A maximized child follows the client's size.
        MdiClientState* state = mdiState(hWnd);
        if (state != nullptr && state->hActive != nullptr && ::IsZoomed(state->hActive)) {
            RECT r = mdiMaximizedRect(hWnd, state->hActive);
            ::SetWindowPos(state->hActive, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    }
    default:
        break;
    }
    return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

} // namespace

namespace platform {

void MdiRegisterClientClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASS wc{};
    wc.style = 0;
    wc.lpfnWndProc = mdiClientProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = "MDICLIENT";
    wc.style = CS_GLOBALCLASS;
    registered = ::RegisterClass(&wc) != 0;
}

} // namespace platform

LRESULT DefFrameProc(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (hWndMDIClient != nullptr) {
        switch (uMsg) {
        case WM_COMMAND: {
            MdiClientState* state = mdiState(hWndMDIClient);
            if (state != nullptr && lParam == 0) {
                UINT nID = LOWORD(wParam);
                // A child chosen from the Window menu.
                if (nID >= state->idFirstChild && nID < state->idFirstChild + state->children.size()) {
                    HWND hChild = state->children[nID - state->idFirstChild];
                    if (::IsIconic(hChild))
                        ::ShowWindow(hChild, SW_RESTORE);
                    mdiActivate(hWndMDIClient, hChild);
                    return 0;
                }
                // The system commands of a maximized child's menu go to the child.
                if (nID >= 0xF000 && state->hActive != nullptr)
                    return ::SendMessage(state->hActive, WM_SYSCOMMAND, wParam, lParam);
            }
            break;
        }
        case WM_SETFOCUS:
            ::SetFocus(hWndMDIClient);
            return 0;
        case WM_SIZE: {
            RECT r{};
            ::GetClientRect(hWnd, &r);
            ::MoveWindow(hWndMDIClient, 0, 0, r.right, r.bottom, TRUE);
            return 0;
        }
        default:
            break;
        }
    }
    return ::DefWindowProc(hWnd, uMsg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    HWND hClient = ::GetParent(hWnd);
    MdiClientState* state = mdiState(hClient);
    switch (uMsg) {
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE:
        if (state != nullptr && state->hActive != hWnd)
            mdiActivate(hClient, hWnd);
        if (uMsg == WM_CHILDACTIVATE)
            return 0;
        break;
    case WM_SETFOCUS:
        if (state != nullptr && state->hActive != hWnd)
            mdiActivate(hClient, hWnd);
        break;
    case WM_CLOSE:
        ::SendMessage(hClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hWnd), 0);
        return 0;
    case WM_SIZE: {
        LRESULT r = ::DefWindowProc(hWnd, uMsg, wParam, lParam);
        if (state != nullptr && state->hActive == hWnd)
            mdiSyncMaximized(hClient);
        return r;
    }
    case WM_SETTEXT: {
        // The Window menu shows the new title.
        LRESULT r = ::DefWindowProc(hWnd, uMsg, wParam, lParam);
        if ((state = mdiState(hClient)) != nullptr)
            mdiRefreshWindowList(*state);
        return r;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) {
            ::SendMessage(hClient, WM_MDINEXT, 0, (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        }
        break;
    case WM_GETMINMAXINFO: {
        LRESULT r = ::DefWindowProc(hWnd, uMsg, wParam, lParam);
        // Maximized means filling the client, not the screen.
        RECT rc = mdiMaximizedRect(hClient, hWnd);
        MINMAXINFO* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
        mmi->ptMaxSize = POINT{rc.right - rc.left, rc.bottom - rc.top};
        mmi->ptMaxPosition = POINT{rc.left, rc.top};
        return r;
    }
    default:
        break;
    }
    return ::DefWindowProc(hWnd, uMsg, wParam, lParam);
}
