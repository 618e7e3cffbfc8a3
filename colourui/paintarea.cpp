// The paint area window.
#include "colourui/paintarea.h"

#include "colour/palette.h"
#include "colourui/colordialog.h"
#include "colourui/colourui.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "imaging/imgimage.h"
#include "platform/gdi/gdi.h"
#include "platform/window/dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kStatePointer = 0; // window value holding the state
enum : UINT {
    kCursorPicking = 14337,
    kCursorPick = 14338,
    kCursorPaint = 14339,
};
constexpr int kScatterStep = 20; // entries between steps of the busy cursor

struct PaintAreaState {
    ColorContext* context = nullptr;
    HCURSOR cursorPick = nullptr;
    HCURSOR cursorPaint = nullptr;
    HCURSOR cursorPicking = nullptr;
    bool isSetUp = false;
    bool rollup = false; // paints on the roll-up's canvas
    bool skipMove = true; // the first move with the button down after set-up paints nothing
    int tool = ClrPaintToolPick;
    int nibSize = 25;
    int nibPercentA = 100;
    int nibPercentB = 50;
    ColorValue color = {ClrModelRGB, ClrPaletteUser, 0, {0, 0, 0, 0}};
    POINT down = {0, 0};
};

PaintAreaState* stateOf(HWND hwnd)
{
    return hwnd != nullptr ? reinterpret_cast<PaintAreaState*>(::GetWindowLongPtr(hwnd, kStatePointer)) : nullptr;
}

ImgImage* canvasOf(const PaintAreaState* s)
{
    ClrUiContext* ui = s != nullptr && s->isSetUp ? ClrUiGetContext(s->context) : nullptr;
    return ui == nullptr ? nullptr : s->rollup ? ui->imageD : ui->imageA;
}

ColorValue toRgb(const ColorValue* colour)
{
    ColorValue rgb{};
    ClrConvertColor(&rgb, ClrModelRGB, colour);
    return rgb;
}

// The canvas pixel under a window point: the canvas's rows run from the bottom.
POINT canvasPoint(const ImgImage* canvas, POINT point)
{
    return POINT{point.x, canvas->height - 1 - point.y};
}

void stamp(HWND hwnd, PaintAreaState* s, ImgImage* canvas, POINT point, const ColorValue* colour)
{
    const POINT at = canvasPoint(canvas, point);
    ClrPaintAreaStamp(canvas, at.x, at.y, s->nibSize, s->nibPercentA, s->nibPercentB, colour);
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

void paint(HWND hwnd, PaintAreaState* s)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    if (const ImgImage* canvas = canvasOf(s)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = canvas->width;
        info.bmiHeader.biHeight = canvas->height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(canvas->width), static_cast<DWORD>(canvas->height), 0, 0, 0,
                            static_cast<UINT>(canvas->height), canvas->pixels, &info, DIB_RGB_COLORS);
    }
    ::EndPaint(hwnd, &ps);
}

void fill(HWND hwnd, PaintAreaState* s, const ColorValue* colour)
{
    ImgImage* canvas = canvasOf(s);
    if (canvas == nullptr)
        return;
    const ColorValue rgb = toRgb(colour != nullptr ? colour : &s->color);
    for (LONG y = 0; y < canvas->height; ++y) {
        BYTE* row = ImgPixelAddress(canvas, 0, y);
        for (LONG x = 0; x < canvas->width; ++x)
            std::memcpy(row + 3 * x, rgb.comp, 3);
    }
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

void scatterPalette(HWND hwnd, PaintAreaState* s)
{
    ImgImage* canvas = canvasOf(s);
    if (canvas == nullptr)
        return;
    UiBeginBusyCursor();
    ImgFill(canvas, 255);
    const int count = PalGetCount(s->context, PalTypeUser);
    for (int i = 0; i < count; ++i) {
        if (i % kScatterStep == 0)
            UiStepBusyCursor();
        ColorValue colour{};
        if (!PalGetEntry(s->context, PalTypeUser, i, &colour, nullptr, 0))
            continue;
        const int x = (std::rand() >> 6) % canvas->width;
        const int y = (std::rand() >> 6) % canvas->height;
        const ColorValue rgb = toRgb(&colour);
        ClrPaintAreaStamp(canvas, x, y, s->nibSize, s->nibPercentA, s->nibPercentB, &rgb);
    }
    UiEndBusyCursor();
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

void mouse(HWND hwnd, PaintAreaState* s, UINT message, WPARAM wParam, POINT point)
{
    ImgImage* canvas = canvasOf(s);
    const bool painting = s->tool == ClrPaintToolPaint;
    switch (message) {
    case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) == 0) {
            ::SetCursor(painting ? s->cursorPaint : s->cursorPick);
        } else if (canvas != nullptr && painting) {
            if (s->skipMove)
                s->skipMove = false;
            else
                stamp(hwnd, s, canvas, point, &s->color);
            ::SetCursor(s->cursorPaint);
        } else if (canvas != nullptr) {
            ::SetCursor(s->cursorPicking);
        }
        break;
    case WM_LBUTTONDOWN:
        if (canvas == nullptr)
            break;
        if (painting) {
            stamp(hwnd, s, canvas, point, &s->color);
            break;
        }
        if (point.x >= 0 && point.y >= 0 && point.x < canvas->width && point.y < canvas->height) {
            const POINT at = canvasPoint(canvas, point);
            const BYTE* pixel = ImgPixelAddress(canvas, at.x, at.y);
            s->color = ColorValue{ClrModelRGB, ClrPaletteUser, 0, {pixel[0], pixel[1], pixel[2], 0}};
            ::PostMessage(::GetParent(hwnd), PAN_PICKED, 0, 0);
        }
        s->down = point;
        ::SetCapture(hwnd);
        break;
    case WM_LBUTTONUP:
        if (painting || ::GetCapture() != hwnd)
            break;
        ::ReleaseCapture();
        if (point.x != s->down.x || point.y != s->down.y) {
            POINT screen = point;
            ::ClientToScreen(hwnd, &screen);
            ::SendMessage(::GetParent(hwnd), PAN_DROP, static_cast<WPARAM>(screen.x), static_cast<LPARAM>(screen.y));
        }
        break;
    default:
        break;
    }
}

// The number setters clamp to what a dab can be.
LRESULT setNib(HWND hwnd, int* field, WPARAM value, int low, int high)
{
    *field = std::clamp(static_cast<int>(value), low, high);
    ::InvalidateRect(hwnd, nullptr, FALSE);
    return 1;
}

} // namespace

void ClrPaintAreaStamp(ImgImage* canvas, int x, int y, int size, int hardness, int transparency, const ColorValue* rgb)
{
    if (canvas == nullptr || size <= 0)
        return;
    const double radius = size / 2.0;
    const double core = radius * std::clamp(hardness, 0, 100) / 100.0;
    const double opacity = (100 - std::clamp(transparency, 0, 100)) / 100.0;
    const int reach = static_cast<int>(std::ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy) {
        const int py = y + dy;
        if (py < 0 || py >= canvas->height)
            continue;
        BYTE* row = ImgPixelAddress(canvas, 0, py);
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = x + dx;
            const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            if (px < 0 || px >= canvas->width || distance > radius)
                continue;
            // Full strength inside the core, fading to nothing at the rim.
            const double fade = distance <= core ? 1.0 : (radius - distance) / std::max(radius - core, 1e-9);
            const double weight = opacity * fade;
            BYTE* pixel = row + 3 * px;
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<BYTE>(std::lround(pixel[c] + (rgb->comp[c] - pixel[c]) * weight));
        }
    }
}

BOOL ClrPaintAreaSetUp(HWND dialog, int itemId, HINSTANCE instance, ColorContext* context, BOOL rollup)
{
    HWND hwnd = ::GetDlgItem(dialog, itemId);
    PaintAreaState* s = stateOf(hwnd);
    ClrUiContext* ui = ClrUiGetContext(context);
    if (s == nullptr || ui == nullptr)
        return FALSE;
    s->context = context;
    s->isSetUp = true;
    s->rollup = rollup != FALSE;
    s->skipMove = true;
    RECT client{};
    ::GetClientRect(hwnd, &client);
    const LONG width = client.right + 1, height = client.bottom + 1;
    ImgImage*& canvas = s->rollup ? ui->imageD : ui->imageA;
    if (canvas == nullptr || canvas->width != width || canvas->height != height) {
        ImgDestroy(canvas);
        canvas = ImgCreate(IMG_TYPE_RGB, width, height, 0, 0);
        if (canvas == nullptr)
            return FALSE;
        ImgFill(canvas, 255);
        (s->rollup ? ClrLoadRollupPicture : ClrLoadPaintAreaPicture)(context, dialog, FALSE);
    }
    s->cursorPick = ::LoadCursor(instance, MAKEINTRESOURCE(kCursorPick));
    s->cursorPicking = ::LoadCursor(instance, MAKEINTRESOURCE(kCursorPicking));
    s->cursorPaint = ::LoadCursor(instance, MAKEINTRESOURCE(kCursorPaint));
    ::InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

BOOL ClrPaintAreaSetTool(HWND dialog, int itemId, int tool)
{
    return ::SendDlgItemMessage(dialog, itemId, PAM_SETTOOL, static_cast<WPARAM>(tool), 0) != 0;
}

void ClrPaintAreaGetColor(HWND dialog, int itemId, ColorValue* colour)
{
    *colour = ColorValue{ClrModelNone, ClrPaletteUser, 0, {0, 0, 0, 0}};
    ::SendDlgItemMessage(dialog, itemId, PAM_GETCOLOR, 0, reinterpret_cast<LPARAM>(colour));
}

BOOL ClrPaintAreaSetColor(HWND dialog, int itemId, const ColorValue* colour)
{
    return ::SendDlgItemMessage(dialog, itemId, PAM_SETCOLOR, 0, reinterpret_cast<LPARAM>(colour)) != 0;
}

LRESULT CALLBACK ClrPaintAreaWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* s = new (std::nothrow) PaintAreaState;
        if (s == nullptr)
            return -1;
        ::SetWindowLongPtr(hwnd, kStatePointer, reinterpret_cast<LONG_PTR>(s));
        return 0;
    }
    PaintAreaState* s = stateOf(hwnd);
    if (s == nullptr)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_DESTROY:
        ::SendMessage(::GetParent(hwnd), PAN_CLOSING, 0, 0);
        ::SetWindowLongPtr(hwnd, kStatePointer, 0);
        delete s;
        return 0;
    case WM_PAINT:
        paint(hwnd, s);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SETCURSOR:
        return s->isSetUp ? TRUE : ::DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        mouse(hwnd, s, message, wParam, point);
        return 0;
    case PAM_FILL:
        fill(hwnd, s, reinterpret_cast<const ColorValue*>(lParam));
        return 1;
    case PAM_SCATTERPALETTE:
        scatterPalette(hwnd, s);
        return 1;
    case PAM_GETCOLOR:
        if (lParam != 0)
            *reinterpret_cast<ColorValue*>(lParam) = s->color;
        return 1;
    case PAM_SETCOLOR:
        if (lParam != 0)
            s->color = toRgb(reinterpret_cast<const ColorValue*>(lParam));
        return 1;
    case PAM_GETTOOL: return s->tool;
    case PAM_SETTOOL:
        s->tool = static_cast<int>(wParam) == ClrPaintToolPaint ? ClrPaintToolPaint : ClrPaintToolPick;
        return 1;
    case PAM_SETNIBPERCENTB: return setNib(hwnd, &s->nibPercentB, wParam, 0, 100);
    case PAM_GETNIBPERCENTB: return s->nibPercentB;
    case PAM_SETNIBSIZE: return setNib(hwnd, &s->nibSize, wParam, 1, 200);
    case PAM_GETNIBSIZE: return s->nibSize;
    case PAM_SETNIBPERCENTA: return setNib(hwnd, &s->nibPercentA, wParam, 0, 100);
    case PAM_GETNIBPERCENTA: return s->nibPercentA;
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

BOOL ClrRegisterPaintAreaClass(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ClrPaintAreaWndProc;
    wc.cbWndExtra = sizeof(PaintAreaState*);
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = CLR_PAINT_AREA_CLASS;
    return ::RegisterClass(&wc) != 0;
}

void ClrUnregisterPaintAreaClass(HINSTANCE instance)
{
    ::UnregisterClass(CLR_PAINT_AREA_CLASS, instance);
}

void ClrPaintAreaInstall()
{
    ClrUiSetClassHooks(
        ClrUiPaintAreaClass, [] { return ClrRegisterPaintAreaClass(ResGetResourceInstance()); },
        [] { ClrUnregisterPaintAreaClass(ResGetResourceInstance()); });
}
