// The paint area window.
#include "colourui/paintarea.h"

#include "colour/palette.h"
#include "colourui/colordialog.h"
#include "colourui/colourui.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "imaging/imgbrush.h"
#include "imaging/imgimage.h"
#include "imaging/imgpaintcontext.h"
#include "imaging/imgpixelpaint.h"
#include "platform/gdi/gdi.h"
#include "platform/window/dialog.h"

#include <algorithm>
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
    ImgPaintContext* paintCtx = nullptr; // maps window points onto the canvas and carries the nib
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

// The nib is an engine brush: a round tip of the nib's size, as wide as high and unturned,
// whose edge is as hard and centre as dense as the two percentages say, falling off
// quadratically; the paint context stamps it centred on a window point.
const ColorValue kFirstNibColour = {ClrModelRGB, ClrPaletteUser, 0, {255, 0, 255, 0}};
constexpr SHORT kNibShapeRound = 0, kNibAspect = 100, kNibAngle = 0, kNibFalloffQuadratic = 3;

// Makes the nib again from the stored size and percentages in the colour given, or in the old
// nib's colour.
void makeNib(PaintAreaState* s, const ColorValue* colour = nullptr)
{
    if (s->paintCtx == nullptr)
        return;
    ColorValue kept = kFirstNibColour;
    ImgGetBrushColor(&kept, ImgGetBrush(s->paintCtx));
    ImgBrush* nib = ImgCreateBrush(static_cast<SHORT>(s->nibSize), kNibShapeRound, kNibAspect, kNibAngle,
                                   static_cast<SHORT>(s->nibPercentA), static_cast<SHORT>(s->nibPercentB),
                                   kNibFalloffQuadratic, colour != nullptr ? colour : &kept, nullptr);
    ImgDestroyBrush(ImgSetBrush(s->paintCtx, nib));
}

void stamp(HWND hwnd, PaintAreaState* s, ImgImage* canvas, POINT point)
{
    ImgStampBrush(s->paintCtx, canvas, point.x, point.y);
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
        ImgExchangeBrushColor(nullptr, ImgGetBrush(s->paintCtx), &rgb);
        ImgStampBrush(s->paintCtx, canvas, x, y);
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
                stamp(hwnd, s, canvas, point);
            ::SetCursor(s->cursorPaint);
        } else if (canvas != nullptr) {
            ::SetCursor(s->cursorPicking);
        }
        break;
    case WM_LBUTTONDOWN:
        if (canvas == nullptr)
            break;
        if (painting) {
            ImgExchangeBrushColor(nullptr, ImgGetBrush(s->paintCtx), &s->color);
            stamp(hwnd, s, canvas, point);
            break;
        }
        if (ColorValue picked{}; ImgPickColor(&picked, s->paintCtx, canvas, point.x, point.y))
            s->color = picked;
        ::PostMessage(::GetParent(hwnd), PAN_PICKED, 0, 0);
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

// The number setters clamp to what a nib can be and make the nib again.
LRESULT setNib(HWND hwnd, PaintAreaState* s, int* field, WPARAM value, int low, int high)
{
    *field = std::clamp(static_cast<int>(value), low, high);
    makeNib(s);
    ::InvalidateRect(hwnd, nullptr, FALSE);
    return 1;
}

} // namespace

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
    // Window points address canvas pixels: the canvas is the window's size plus one each way,
    // its rows counted from the bottom.
    if (s->paintCtx == nullptr) {
        s->paintCtx = ImgCreatePaintContext();
        if (s->paintCtx == nullptr)
            return FALSE;
    }
    const ImgPoint bottomRow{0, canvas->height - 1};
    ImgExchangeOffset(nullptr, s->paintCtx, &bottomRow);
    ImgSetScale(s->paintCtx, width, height, canvas->width, -canvas->height);
    s->nibSize = 25;
    s->nibPercentA = 100;
    s->nibPercentB = 50;
    makeNib(s, &kFirstNibColour);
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

BOOL ClrPaintAreaSetNibPercentB(HWND dialog, int itemId, int value)
{
    return ::SendDlgItemMessage(dialog, itemId, PAM_SETNIBPERCENTB, static_cast<WPARAM>(value), 0) != 0;
}

BOOL ClrPaintAreaSetNibSize(HWND dialog, int itemId, int value)
{
    return ::SendDlgItemMessage(dialog, itemId, PAM_SETNIBSIZE, static_cast<WPARAM>(value), 0) != 0;
}

BOOL ClrPaintAreaSetNibPercentA(HWND dialog, int itemId, int value)
{
    return ::SendDlgItemMessage(dialog, itemId, PAM_SETNIBPERCENTA, static_cast<WPARAM>(value), 0) != 0;
}

BOOL ClrPaintAreaRepaint(HWND dialog, int itemId)
{
    ::InvalidateRect(::GetDlgItem(dialog, itemId), nullptr, FALSE);
    return TRUE;
}

BOOL ClrPaintAreaPasteImage(HWND dialog, int itemId, const ImgImage* image)
{
    HWND hwnd = ::GetDlgItem(dialog, itemId);
    ImgImage* canvas = canvasOf(stateOf(hwnd));
    if (canvas == nullptr || image == nullptr || image->width <= 0 || image->height <= 0 ||
        image->type != canvas->type || image->bitsPerPixel != canvas->bitsPerPixel)
        return FALSE;
    ClrStretchPicture(canvas, image, image->width, image->height);
    ::InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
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
        ImgDestroyPaintContext(s->paintCtx);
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
    case PAM_SETNIBPERCENTB: return setNib(hwnd, s, &s->nibPercentB, wParam, 0, 100);
    case PAM_GETNIBPERCENTB: return s->nibPercentB;
    case PAM_SETNIBSIZE: return setNib(hwnd, s, &s->nibSize, wParam, 1, 200);
    case PAM_GETNIBSIZE: return s->nibSize;
    case PAM_SETNIBPERCENTA: return setNib(hwnd, s, &s->nibPercentA, wParam, 0, 100);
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
