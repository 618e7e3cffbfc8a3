// The pop-up palette of the on-screen palette bar: a borderless palette strip above the bar with
// up to five rows of the whole palette, and the local message loop that closes it on a key or on
// a click anywhere else.
#include "colourui/colourui.h"
#include "colourui/palettestrip.h"

#include "foundation/cfg.h"
#include "foundation/res.h"

#include <algorithm>

namespace {

constexpr int kMaxPopupRows = 5;

bool isOpen(const PaletteBarState* state)
{
    return state->dropDown != nullptr && ::IsWindow(state->dropDown);
}

} // namespace

void ClrPaletteBarMetrics(int* buttonWidth, int* barHeight)
{
    int width = ::GetSystemMetrics(SM_CXHSCROLL);
    int height = ::GetSystemMetrics(SM_CYHSCROLL);
    if (CfgGetBigPalette(0)) {
        width = 2 * (width - ::GetSystemMetrics(SM_CXBORDER));
        height = 2 * (height - ::GetSystemMetrics(SM_CYBORDER));
    }
    *buttonWidth = width;
    *barHeight = height;
}

void ClrPaletteBarDropDownRect(HWND bar, RECT* out)
{
    int buttonWidth = 0, barHeight = 0;
    ClrPaletteBarMetrics(&buttonWidth, &barHeight);
    RECT client{};
    ::GetClientRect(bar, &client);
    const int w = buttonWidth - 1;
    const int border = ::GetSystemMetrics(SM_CYBORDER);
    // The last button ends at the right edge; the drop-down button lies w wide left of it.
    out->right = client.right - w + ::GetSystemMetrics(SM_CXBORDER);
    out->left = client.right - 2 * w;
    out->top = client.top - border;
    out->bottom = client.bottom + border;
}

BOOL ClrCtrlOpenPopupPalette(HWND bar, PaletteBarState* state, int margin)
{
    if (state == nullptr || state->context == nullptr || state->strip == nullptr)
        return FALSE;
    ColorContext* context = state->context;
    PalListSetup setup;
    setup.palette = context;
    setup.palType = context->paletteType;
    setup.columns = std::max<LONG>(state->cellCount, 1);
    const int entries = PalGetCount(context, context->paletteType);
    setup.rows = std::min(kMaxPopupRows, std::max(1, (entries + setup.columns - 1) / setup.columns));
    setup.hideSelection = 1;
    setup.initialSelection = -1;
    setup.firstVisible = -1;
    RECT size{};
    ClrCtrlRelayoutList(state->strip, &setup, &size);
    const int w = size.right - size.left;
    const int h = size.bottom - size.top;

    RECT barRect{};
    ::GetWindowRect(bar, &barRect);
    const int bottom = barRect.top - 1;
    const int top = bottom - h;
    const int left = barRect.right - w + (::GetSystemMetrics(SM_CXHSCROLL) - 1) - 2 * (margin - 1);
    const ClrStripCreate create{bar};
    HWND popup = ::CreateWindowEx(0, CLR_FIX_PALETTE_CLASS, "", WS_POPUP | WS_VSCROLL, left, top, w, h, bar, nullptr,
                                  ResGetResourceInstance(), const_cast<ClrStripCreate*>(&create));
    if (popup == nullptr)
        return FALSE;
    state->dropDown = popup;
    ClrCtrlSetUp(context, popup, TRUE, 0, ResGetResourceInstance(), ClrUiGetScreenContext(context));
    ::SendMessage(popup, CCM_LAYOUTPALETTE, 4, reinterpret_cast<LPARAM>(&setup));
    ::ShowWindow(popup, SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL ClrCtrlClosePopupPalette(HWND, PaletteBarState* state)
{
    if (state == nullptr)
        return FALSE;
    HWND popup = state->dropDown;
    state->dropDown = nullptr;
    return popup != nullptr && ::DestroyWindow(popup);
}

void ClrCtrlRunPopupLoop(HWND bar, PaletteBarState* state)
{
    while (state != nullptr && isOpen(state)) {
        MSG msg{};
        // A key closes the pop-up and is then handled by the window that has the focus.
        if (::PeekMessage(&msg, nullptr, WM_KEYDOWN, 0x108, PM_NOREMOVE)) {
            ClrCtrlClosePopupPalette(bar, state);
            break;
        }
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        RECT popupRect{};
        ::GetWindowRect(state->dropDown, &popupRect);
        if (msg.message == WM_NCLBUTTONDOWN && !::PtInRect(&popupRect, msg.pt))
            ClrCtrlClosePopupPalette(bar, state);
        if (msg.message == WM_MOUSEMOVE) {
            // Mouse moves over other windows are dropped while the pop-up is open.
            ::PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            if (msg.hwnd == state->dropDown)
                ::DispatchMessage(&msg);
            continue;
        }
        if (msg.message == WM_LBUTTONDOWN) {
            RECT button{};
            ClrPaletteBarDropDownRect(bar, &button);
            POINT corners[2] = {{button.left, button.top}, {button.right, button.bottom}};
            ::ClientToScreen(bar, &corners[0]);
            ::ClientToScreen(bar, &corners[1]);
            const RECT screenButton = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
            if (::PtInRect(&screenButton, msg.pt)) {
                // The press that closes the pop-up must not open it again.
                ::PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE);
                ClrCtrlClosePopupPalette(bar, state);
                continue;
            }
            if (!::PtInRect(&popupRect, msg.pt))
                ClrCtrlClosePopupPalette(bar, state);
        }
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }
}
