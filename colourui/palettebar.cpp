// The on-screen palette bar.
#include "colourui/palettebar.h"

#include "colourui/colourui.h"
#include "foundation/res.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <new>
#include <strings.h>

namespace {

constexpr UINT_PTR kRepeatTimer = 5000;
constexpr UINT kFirstRepeat = 250; // ms before a held arrow scrolls again
constexpr UINT kRepeat = 100;      // ms between later steps
constexpr UINT kButtonBitmap = 14404;
constexpr int kCellWidth = 12;     // of a button's picture in the bitmap
constexpr UINT kDrawnUp = 16;
constexpr UINT kDrawnPushed = 18;
// The picture of each button in the bitmap, in the order of the pressed flags.
constexpr int kButtonCells[4] = {3, 6, 7, 12};

PaletteBarState* stateOf(HWND hwnd)
{
    return reinterpret_cast<PaletteBarState*>(::GetWindowLongPtr(hwnd, 0));
}

// The area between the second and the drop-down button.
RECT stripArea(HWND bar)
{
    const RECT second = ClrPaletteBarButtonRect(bar, ClrBarButtonSpecial);
    const RECT drop = ClrPaletteBarButtonRect(bar, ClrBarButtonDropDown);
    RECT client{};
    ::GetClientRect(bar, &client);
    return RECT{second.right, client.top, drop.left - 1, client.bottom};
}

void notifyParent(HWND bar, WORD code)
{
    ::SendMessage(::GetParent(bar), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(bar), code), reinterpret_cast<LPARAM>(bar));
}

// The strip shows the context's current palette in one row of the cells that fit.
void layoutStrip(PaletteBarState* s, int initialSelection, int firstVisible)
{
    PalListSetup setup;
    setup.palette = s->context;
    setup.palType = s->context->paletteType;
    setup.columns = s->cellCount;
    setup.rows = 1;
    setup.namesMode = 0;
    setup.hideSelection = 1;
    setup.initialSelection = initialSelection;
    setup.firstVisible = firstVisible;
    setup.noScrollBar = 1;
    setup.horizontal = 1;
    setup.namesBox = 0;
    setup.slider = 0;
    ::SendMessage(s->strip, CCM_LAYOUTPALETTE, 4, reinterpret_cast<LPARAM>(&setup));
    ::InvalidateRect(s->strip, nullptr, TRUE);
}

void size(HWND bar, PaletteBarState* s)
{
    RECT client{};
    ::GetClientRect(bar, &client);
    if (client.right <= 0 || s->strip == nullptr)
        return;
    int buttonWidth = 0, barHeight = 0;
    ClrPaletteBarMetrics(&buttonWidth, &barHeight);
    RECT area = stripArea(bar);
    s->cellCount = (area.right - area.left + 2) / std::max(buttonWidth, 1);
    ::InflateRect(&area, 1, 1);
    ::MoveWindow(s->strip, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    ClrCtrlSetRect(s->strip, &area);
    layoutStrip(s, -1, static_cast<int>(::SendMessage(s->strip, CCM_GETFIRSTVISIBLE, 0, 0)));
}

void drawButton(HWND bar, PaletteBarState* s, HDC dc, int button)
{
    RECT rect = ClrPaletteBarButtonRect(bar, button);
    const int border = ::GetSystemMetrics(SM_CXBORDER);
    // The outer buttons reach one border beyond the bar's edges.
    if (button == ClrBarButtonBack || button == ClrBarButtonSpecial)
        rect.left -= border;
    else
        rect.right += border;
    const bool pushed = s->pressed[button] && s->pressedDrawn;
    BtnDrawBitmapButton(s->buttonCache, dc, &rect, kButtonBitmap, kButtonCells[button] * kCellWidth, 0, kCellWidth,
                        kCellWidth, pushed ? kDrawnPushed : kDrawnUp);
}

void redrawButton(HWND bar, PaletteBarState* s, int button)
{
    HDC dc = ::GetDC(bar);
    drawButton(bar, s, dc, button);
    ::ReleaseDC(bar, dc);
}

bool anyHeld(const PaletteBarState* s)
{
    for (LONG held : s->pressed)
        if (held)
            return true;
    return false;
}

bool pointerOver(HWND bar, int button)
{
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(bar, &point);
    const RECT rect = ClrPaletteBarButtonRect(bar, button);
    return ::PtInRect(&rect, point) != FALSE;
}

// Ends a press: the timer stops, the held buttons come up. TRUE when the second button was
// released over itself.
bool endPress(HWND bar, PaletteBarState* s)
{
    ::KillTimer(bar, kRepeatTimer);
    s->repeatInterval = 0;
    if (anyHeld(s) && ::GetCapture() == bar)
        ::ReleaseCapture();
    const bool special = s->pressed[ClrBarButtonSpecial] && pointerOver(bar, ClrBarButtonSpecial);
    s->pressedDrawn = 0;
    for (int button = 0; button < 4; ++button) {
        if (s->pressed[button]) {
            s->pressed[button] = 0;
            redrawButton(bar, s, button);
        }
    }
    return special;
}

// One tick of a held button: its face follows the pointer, an arrow under the pointer scrolls,
// and a pointer gone into the open drop-down hands the press over to it.
void tick(HWND bar, PaletteBarState* s, bool first)
{
    for (int button = 0; button < 4; ++button) {
        if (!s->pressed[button])
            continue;
        const LONG over = pointerOver(bar, button) ? 1 : 0;
        if (over != s->pressedDrawn) {
            s->pressedDrawn = over;
            redrawButton(bar, s, button);
        }
    }
    if (s->pressed[ClrBarButtonBack] && pointerOver(bar, ClrBarButtonBack))
        ::SendMessage(s->strip, s->leftButton ? CCM_LINEUP : CCM_PAGEUP, 0, 0);
    if (s->pressed[ClrBarButtonForward] && pointerOver(bar, ClrBarButtonForward))
        ::SendMessage(s->strip, s->leftButton ? CCM_LINEDOWN : CCM_PAGEDOWN, 0, 0);
    if (s->pressed[ClrBarButtonDropDown] && s->dropDown != nullptr) {
        POINT point{};
        RECT popup{};
        ::GetCursorPos(&point);
        ::GetWindowRect(s->dropDown, &popup);
        if (::PtInRect(&popup, point)) {
            s->dropDownFromPress = 0;
            endPress(bar, s);
            ::SetCapture(s->dropDown);
            ClrCtrlRunPopupLoop(bar, s);
            return;
        }
    }
    s->repeatInterval = first ? kFirstRepeat : kRepeat;
    ::SetTimer(bar, kRepeatTimer, static_cast<UINT>(s->repeatInterval), nullptr);
}

void buttonDown(HWND bar, PaletteBarState* s, bool left, POINT point)
{
    s->leftButton = left ? 1 : 0;
    s->pressedDrawn = 0;
    s->specialPick = 0;
    for (int button = 0; button < 4; ++button) {
        const RECT rect = ClrPaletteBarButtonRect(bar, button);
        s->pressed[button] = ::PtInRect(&rect, point) ? 1 : 0;
    }
    if (s->pressed[ClrBarButtonDropDown]) {
        if (s->dropDown != nullptr) {
            ClrCtrlClosePopupPalette(bar, s);
        } else if (ClrCtrlOpenPopupPalette(bar, s, ::GetSystemMetrics(SM_CXBORDER))) {
            s->dropDownFromPress = 1;
        } else {
            s->pressed[ClrBarButtonDropDown] = 0;
            return;
        }
    }
    if (!anyHeld(s))
        return;
    tick(bar, s, true);
    ::SetCapture(bar);
}

void buttonUp(HWND bar, PaletteBarState* s)
{
    if (endPress(bar, s)) {
        s->pickedLeft = s->leftButton;
        s->specialPick = 1;
        notifyParent(bar, PBN_PICK);
    }
    if (s->dropDownFromPress) {
        ClrCtrlRunPopupLoop(bar, s);
        if (::IsWindow(bar))
            s->dropDownFromPress = 0;
    }
}

// A pick in the strip or the drop-down: the drop-down's entry becomes the strip's.
void picked(HWND bar, PaletteBarState* s, HWND from)
{
    LRESULT button;
    if (from != nullptr && from == s->dropDown) {
        ::SendMessage(s->strip, CCM_SELECTENTRY, static_cast<WPARAM>(::SendMessage(from, CCM_GETSELECTION, 0, 0)), 0);
        button = ::SendMessage(from, CCM_GETLASTBUTTON, 0, 0);
        ClrCtrlClosePopupPalette(bar, s);
    } else {
        button = ::SendMessage(s->strip, CCM_GETLASTBUTTON, 0, 0);
    }
    s->specialPick = 0;
    if (button & 1)
        s->pickedLeft = 1;
    else if (button & 2)
        s->pickedLeft = 0;
    notifyParent(bar, PBN_PICK);
}

void paint(HWND bar, PaletteBarState* s)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(bar, &ps);
    for (int button = 0; button < 4; ++button)
        drawButton(bar, s, dc, button);
    ::EndPaint(bar, &ps);
}

// Creation: the state, the button pictures and the strip on the host's context.
bool create(HWND bar, const CREATESTRUCT* cs)
{
    auto* context = static_cast<ColorContext*>(cs->lpCreateParams);
    if (context == nullptr || ClrUiGetContext(context) == nullptr)
        return false;
    auto* s = new (std::nothrow) PaletteBarState;
    if (s == nullptr)
        return false;
    ::SetWindowLongPtr(bar, 0, reinterpret_cast<LONG_PTR>(s));
    s->context = context;
    s->buttonCache = BtnCacheCreate(ResGetResourceInstance());
    const ClrStripCreate owner{bar};
    s->strip = ::CreateWindowEx(0, CLR_FIX_PALETTE_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, bar,
                                nullptr, cs->hInstance, const_cast<ClrStripCreate*>(&owner));
    if (s->strip == nullptr)
        return false;
    ClrCtrlSetUp(context, s->strip, TRUE, 0, ResGetResourceInstance(), ClrUiGetScreenContext(context));
    layoutStrip(s, 0, -1);
    // A host that leaves the height to the system (CW_USEDEFAULT, which reaches the creation as
    // no height at all) gets a bar as high as its buttons.
    if (cs->cy <= 0) {
        int buttonWidth = 0, barHeight = 0;
        ClrPaletteBarMetrics(&buttonWidth, &barHeight);
        ::SetWindowPos(bar, nullptr, 0, 0, cs->cx, barHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::ShowWindow(bar, SW_SHOWNA);
    return true;
}

void destroy(HWND bar, PaletteBarState* s)
{
    ::KillTimer(bar, kRepeatTimer);
    if (s->dropDown != nullptr)
        ClrCtrlClosePopupPalette(bar, s);
    BtnCacheDestroy(s->buttonCache);
    ::SetWindowLongPtr(bar, 0, 0);
    delete s;
}

} // namespace

RECT ClrPaletteBarButtonRect(HWND bar, int button)
{
    int buttonWidth = 0, barHeight = 0;
    ClrPaletteBarMetrics(&buttonWidth, &barHeight);
    RECT client{};
    ::GetClientRect(bar, &client);
    const int w = buttonWidth - 1;
    const int border = ::GetSystemMetrics(SM_CYBORDER);
    RECT rect{0, client.top - border, 0, client.bottom + border};
    switch (button) {
    case ClrBarButtonBack: rect.left = client.left, rect.right = client.left + w; break;
    case ClrBarButtonSpecial: rect.left = client.left + w, rect.right = client.left + 2 * w; break;
    case ClrBarButtonForward: rect.left = client.right - w, rect.right = client.right; break;
    default: rect.left = client.right - 2 * w, rect.right = client.right - w; break;
    }
    return rect;
}

PaletteBarState* ClrPaletteBarGetState(HWND bar)
{
    char name[64] = {};
    if (bar == nullptr || !::GetClassName(bar, name, sizeof name) || strcasecmp(name, CLR_PALETTE_BAR_CLASS) != 0)
        return nullptr;
    return stateOf(bar);
}

LRESULT CALLBACK ClrPaletteBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (!create(hwnd, cs)) {
            if (PaletteBarState* s = stateOf(hwnd))
                destroy(hwnd, s);
            return -1;
        }
        return 0;
    }
    PaletteBarState* s = stateOf(hwnd);
    if (s == nullptr)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_DESTROY:
        destroy(hwnd, s);
        return 0;
    case WM_SIZE:
        size(hwnd, s);
        return 0;
    case WM_PAINT:
        paint(hwnd, s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        buttonDown(hwnd, s, message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK, point);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        buttonUp(hwnd, s);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer)
            tick(hwnd, s, false);
        return 0;
    case WM_MOUSEACTIVATE:
        ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        ::SendMessage(::GetParent(hwnd), PBN_MOUSEMOVE, reinterpret_cast<WPARAM>(hwnd), 0);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == CCN_COLORCHANGED) {
            picked(hwnd, s, reinterpret_cast<HWND>(lParam));
        } else if (HIWORD(wParam) == CCN_HOVER) {
            s->hoverStrip = reinterpret_cast<HWND>(lParam);
            notifyParent(hwnd, PBN_HOVER);
        }
        return 0;
    case PBM_GETID:
        return ::GetDlgCtrlID(hwnd);
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

BOOL ClrRegisterPaletteBarClass(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ClrPaletteBarWndProc;
    wc.cbWndExtra = sizeof(PaletteBarState*);
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = CLR_PALETTE_BAR_CLASS;
    return ::RegisterClass(&wc) != 0;
}

void ClrUnregisterPaletteBarClass(HINSTANCE instance)
{
    ::UnregisterClass(CLR_PALETTE_BAR_CLASS, instance);
}

void ClrPaletteBarInstall()
{
    ClrUiSetClassHooks(
        ClrUiOnscreenPaletteClass, [] { return ClrRegisterPaletteBarClass(ResGetResourceInstance()); },
        [] { ClrUnregisterPaletteBarClass(ResGetResourceInstance()); });
}
