// The palette strip's window procedure: a colour-control palette list that lays itself out on
// CCM_LAYOUTPALETTE and reports picks and hovering to its owner as command messages.
#include "colourui/palettestrip.h"

#include "colourui/colourui.h"
#include "foundation/res.h"

#include <algorithm>

namespace {

HWND ownerOf(HWND hwnd)
{
    return reinterpret_cast<HWND>(::GetWindowLongPtr(hwnd, CLR_STRIP_PTR_OWNER));
}

void notifyOwner(HWND hwnd, WORD code)
{
    ::SendMessage(ownerOf(hwnd), WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(hwnd));
}

void paint(HWND hwnd, ColorCtrlState* s)
{
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(hwnd, &ps);
    if (s->isSetUp && dc != nullptr) {
        ClrCtrlDrawList(s, dc, &ps.rcPaint);
        s->painted = TRUE;
    }
    ::EndPaint(hwnd, &ps);
}

// A strip pages by its visible rows (or columns) less one.
void scroll(HWND hwnd, ColorCtrlState* s, int code, int position)
{
    ClrCtrlRefreshCount(s);
    const int maximum = std::max(0, ClrCtrlUpdateScrollRange(s));
    const int page = s->setup.horizontal ? s->palColumns : s->palRows;
    int next = s->palScrollPos;
    switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
        ClrCtrlScrollLine(s, code == SB_LINEDOWN);
        return;
    case SB_PAGEUP:
        if (next == 0)
            return;
        next = next - page + 1;
        break;
    case SB_PAGEDOWN:
        if (next == maximum)
            return;
        next = next + page - 1;
        break;
    case SB_THUMBPOSITION:
        next = position;
        break;
    default:
        return;
    }
    next = std::clamp(next, 0, maximum);
    if (next == s->palScrollPos)
        return;
    s->palScrollPos = next;
    ClrCtrlSetScrollPos(s);
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

void pick(HWND hwnd, ColorCtrlState* s, WORD button, POINT point)
{
    if (::GetWindowWord(hwnd, CLR_STRIP_WORD_BUTTONDOWN) == 0)
        return;
    ::SetWindowWord(hwnd, CLR_STRIP_WORD_BUTTONDOWN, 0);
    ::ReleaseCapture();
    RECT client{};
    ::GetClientRect(hwnd, &client);
    if (!::PtInRect(&client, point)) {
        // A click that ends outside a pop-up strip closes it.
        if (::GetWindowLong(hwnd, GWL_STYLE) & WS_POPUP)
            ::DestroyWindow(hwnd);
        return;
    }
    const int index = ClrCtrlListHitTest(s, point.x, point.y);
    if (index < 0 || index >= s->palCount)
        return;
    s->palPressedIndex = index;
    if (index != s->palSelection) {
        const int old = s->palSelection;
        s->palSelection = index;
        ClrCtrlInvalidateCell(s, old);
        ClrCtrlInvalidateCell(s, index);
    }
    PalGetEntry(s->palContext, s->palType, index, &s->curColor, nullptr, 0);
    s->prevColor = s->curColor;
    ::SetWindowWord(hwnd, CLR_STRIP_WORD_LASTBUTTON, button);
    notifyOwner(hwnd, CCN_COLORCHANGED);
}

LRESULT layout(HWND hwnd, ColorCtrlState* s, WPARAM mode, const PalListSetup* record)
{
    s->mode = static_cast<LONG>(mode);
    if (record != nullptr)
        s->setup = *record;
    RECT size{};
    ClrCtrlSetupList(s, &s->setup, &size);
    if (s->setup.horizontal && s->setup.noScrollBar) {
        // A docked strip keeps its place; one more column shows the next cell in part.
        s->palColumns += 1;
        return 1;
    }
    const int width = size.right - size.left;
    const int height = size.bottom - size.top;
    const int left = s->ctrlRect.left + (s->ctrlRect.right - s->ctrlRect.left - width) / 2;
    const int top = s->ctrlRect.top + (s->ctrlRect.bottom - s->ctrlRect.top - height) / 2;
    const int bar = s->setup.horizontal ? SB_HORZ : SB_VERT;
    ::SetScrollRange(hwnd, bar, 0, 0, FALSE);
    ::SetScrollPos(hwnd, bar, 0, FALSE);
    ::SetWindowPos(hwnd, nullptr, left, top, width, height + 1, SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

bool isListMessage(UINT message)
{
    switch (message) {
    case CCM_GETCOLOR:
    case CCM_SELECTENTRY:
    case CCM_GETSELECTION:
    case CCM_GETSETUP:
    case CCM_SETFIRSTVISIBLE:
    case CCM_LINEUP:
    case CCM_LINEDOWN:
    case CCM_PAGEUP:
    case CCM_PAGEDOWN:
    case CCM_GETENTRYATCURSOR:
    case CCM_GETFIRSTVISIBLE:
        return true;
    default:
        return false;
    }
}

} // namespace

BOOL ClrRegisterFixPaletteClass(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ClrFixPaletteWndProc;
    wc.cbWndExtra = CLR_STRIP_EXTRA_BYTES;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = CLR_FIX_PALETTE_CLASS;
    return ::RegisterClass(&wc) != 0;
}

void ClrUnregisterFixPaletteClass(HINSTANCE instance)
{
    ::UnregisterClass(CLR_FIX_PALETTE_CLASS, instance);
}

void ClrFixPaletteInstall()
{
    ClrUiSetClassHooks(
        ClrUiPaletteStripClass, [] { return ClrRegisterFixPaletteClass(ResGetResourceInstance()); },
        [] { ClrUnregisterFixPaletteClass(ResGetResourceInstance()); });
}

LRESULT CALLBACK ClrFixPaletteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        if (!ClrCtrlCreateState(hwnd))
            return -1;
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const auto* param = static_cast<const ClrStripCreate*>(create->lpCreateParams);
        ::SetWindowLongPtr(hwnd, CLR_STRIP_PTR_OWNER, reinterpret_cast<LONG_PTR>(param ? param->owner : nullptr));
        return 0;
    }
    ColorCtrlState* s = ClrCtrlGetState(hwnd);
    if (s == nullptr)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    if (isListMessage(message))
        return ClrCtrlPrivateMessage(hwnd, s, message, wParam, lParam);
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_DESTROY:
        ClrCtrlDestroyState(hwnd);
        return 0;
    case WM_SIZE:
        if (s->isSetUp) {
            ClrCtrlRefreshCount(s);
            ClrCtrlUpdateScrollRange(s);
            ClrCtrlSetScrollPos(s);
        }
        return 0;
    case WM_PAINT: {
        RECT update{};
        if (::GetUpdateRect(hwnd, &update, FALSE))
            paint(hwnd, s);
        return 1;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        scroll(hwnd, s, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEMOVE:
        notifyOwner(hwnd, CCN_HOVER);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        ::SetCapture(hwnd);
        ::SetWindowWord(hwnd, CLR_STRIP_WORD_BUTTONDOWN, 1);
        return 0;
    case WM_LBUTTONUP:
        pick(hwnd, s, 1, point);
        return 0;
    case WM_RBUTTONUP:
        pick(hwnd, s, 2, point);
        return 0;
    case CCM_LAYOUTPALETTE:
        return layout(hwnd, s, wParam, reinterpret_cast<const PalListSetup*>(lParam));
    case CCM_GETLASTBUTTON:
        return ::GetWindowWord(hwnd, CLR_STRIP_WORD_LASTBUTTON);
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}
