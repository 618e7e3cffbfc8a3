#include "controls/selimage.h"

#include "controls/buddyedit.h"
#include "foundation/res.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgoperation.h"
#include "imaging/imgpaintcontext.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <strings.h>
#include <vector>

namespace {

// What every control of the class shares: the registration count, the move cursor and the
// gesture under way (only one control can have the mouse at a time).
struct SelImageShared {
    int registrations = 0;
    HCURSOR moveCursor = nullptr;
    int lastHit = SELHIT_OUTSIDE;
    POINT lastPoint{0, 0};
};

SelImageShared& shared()
{
    static SelImageShared s;
    return s;
}

// Scaled sizes and limits can pass the LONG range (the byte limit scaled up to a preview larger
// than its source passed 7.8e9): they are held to it.
LONG roundHalfUp(double value)
{
    const double rounded = std::floor(value + 0.5);
    if (std::isnan(rounded))
        return 0;
    return static_cast<LONG>(
        std::clamp(rounded, double(std::numeric_limits<LONG>::min()), double(std::numeric_limits<LONG>::max())));
}

LONG widthOf(const RECT& r) { return r.right - r.left + 1; }
LONG heightOf(const RECT& r) { return r.bottom - r.top + 1; }

SelImageState* stateOf(HWND dialog, int id)
{
    SelImageState* s = SelImageGetState(GetDlgItem(dialog, id));
    return s != nullptr && s->imageSet ? s : nullptr;
}

void notify(HWND hwnd, WORD low)
{
    HWND parent = GetParent(hwnd);
    WORD handleBits = static_cast<WORD>(reinterpret_cast<uintptr_t>(hwnd) & 0xFFFF);
    PostMessage(parent, WM_COMMAND, MAKEWPARAM(low, handleBits), 0);
}

void renewAspect(SelImageState& s)
{
    s.aspect = static_cast<double>(widthOf(s.selection)) / heightOf(s.selection);
}

// The source values that a gesture with this hit code changes. A click outside the selection
// moves it, so it renews the position like a move.
void renewSource(SelImageState& s, int code)
{
    const RECT& r = s.selection;
    LONG x = roundHalfUp((r.left - s.origin.x) * s.scaleX);
    LONG y = roundHalfUp((r.top - s.origin.y) * s.scaleY);
    LONG w = roundHalfUp(s.scaleX * widthOf(r));
    LONG h = roundHalfUp(s.scaleY * heightOf(r));
    static const struct {
        bool x, y, w, h;
    } touched[] = {
        {true, true, false, false}, {true, true, true, true},    {false, true, false, true},
        {false, true, true, true},  {true, false, true, false},  {true, false, true, true},
        {false, false, false, true}, {false, false, true, true}, {false, false, true, false},
        {true, true, false, false},
    };
    if (code < 0 || code > SELHIT_OUTSIDE)
        return;
    if (touched[code].x)
        s.sourceXValue = x;
    if (touched[code].y)
        s.sourceYValue = y;
    if (touched[code].w)
        s.sourceWidthValue = w;
    if (touched[code].h)
        s.sourceHeightValue = h;
    if (s.sourceXValue + s.sourceWidthValue > s.sourceWidth)
        s.sourceXValue = s.sourceWidth - s.sourceWidthValue;
    if (s.sourceYValue + s.sourceHeightValue > s.sourceHeight)
        s.sourceYValue = s.sourceHeight - s.sourceHeightValue;
}

// Shifts one axis of the selection, keeping its size, back inside [low, high]; a selection
// longer than the range is cut to it.
void pushAxis(LONG& first, LONG& last, LONG low, LONG high)
{
    if (last - first > high - low) {
        first = low;
        last = high;
        return;
    }
    if (first < low) {
        last += low - first;
        first = low;
    }
    if (last > high) {
        first -= last - high;
        last = high;
    }
}

void pushInside(SelImageState& s)
{
    pushAxis(s.selection.top, s.selection.bottom, s.image.top, s.image.bottom);
    pushAxis(s.selection.left, s.selection.right, s.image.left, s.image.right);
}

bool movesLeft(int code) { return code == SELHIT_TOPLEFT || code == SELHIT_LEFT || code == SELHIT_BOTTOMLEFT; }
bool movesTop(int code) { return code == SELHIT_TOPLEFT || code == SELHIT_TOP || code == SELHIT_TOPRIGHT; }
bool isCorner(int code) { return code == 1 || code == 3 || code == 5 || code == 7; }

// Sets the selection's width (height) by moving the edge the hit code drags: the left (top)
// edge for the codes that drag it, the right (bottom) edge otherwise.
void setWidth(RECT& r, int code, LONG width)
{
    if (movesLeft(code))
        r.left = r.right - width + 1;
    else
        r.right = r.left + width - 1;
}

void setHeight(RECT& r, int code, LONG height)
{
    if (movesTop(code))
        r.top = r.bottom - height + 1;
    else
        r.bottom = r.top + height - 1;
}

void applyMinimum(SelImageState& s, int code)
{
    RECT& r = s.selection;
    LONG minWidth = SELIMAGE_MIN_SIZE, minHeight = SELIMAGE_MIN_SIZE;
    if (isCorner(code)) {
        if (widthOf(r) <= heightOf(r))
            minHeight = std::max<LONG>(minHeight, roundHalfUp(SELIMAGE_MIN_SIZE / s.aspect));
        else
            minWidth = std::max<LONG>(minWidth, roundHalfUp(SELIMAGE_MIN_SIZE * s.aspect));
    }
    if (widthOf(r) < minWidth)
        setWidth(r, code, minWidth);
    if (heightOf(r) < minHeight)
        setHeight(r, code, minHeight);
}

LONG rowBytes(const SelImageState& s, LONG width)
{
    return (s.preview->bitsPerPixel * width + 7) / 8;
}

// Shrinks the selection away from the dragged handle until it fits the byte limit.
void applyByteLimit(SelImageState& s, int code)
{
    if (s.byteLimit <= 0 || s.preview == nullptr || code == SELHIT_INSIDE || code == SELHIT_OUTSIDE)
        return;
    RECT& r = s.selection;
    const double bytes = static_cast<double>(rowBytes(s, widthOf(r))) * heightOf(r);
    if (bytes <= s.byteLimit)
        return;
    if (isCorner(code)) {
        const double f = std::sqrt(s.byteLimit / bytes);
        setWidth(r, code, std::max<LONG>(1, roundHalfUp(widthOf(r) * f)));
        setHeight(r, code, std::max<LONG>(1, roundHalfUp(heightOf(r) * f)));
    } else if (code == SELHIT_TOP || code == SELHIT_BOTTOM) {
        setHeight(r, code, std::max<LONG>(1, roundHalfUp(static_cast<double>(s.byteLimit) / rowBytes(s, widthOf(r)))));
    } else {
        const double perRow = static_cast<double>(s.byteLimit) / heightOf(r);
        setWidth(r, code, std::max<LONG>(1, roundHalfUp((perRow * 8 - 7) / s.preview->bitsPerPixel)));
    }
}

// The frame is drawn by inverting, so drawing it twice at the same place removes it. The sides
// leave room around the handles so that no pixel is inverted twice.
void invertFrame(HDC dc, const RECT& r)
{
    constexpr int kGap = 9;
    const LONG midX = r.left + (std::labs(r.right - r.left) + 1) / 2;
    const LONG midY = r.top + (std::labs(r.bottom - r.top) + 1) / 2;
    DcRop2 rop(dc, R2_XORPEN);
    DcSelect pen(dc, GetStockObject(WHITE_PEN));
    auto line = [dc](LONG x0, LONG y0, LONG x1, LONG y1) {
        if (x1 < x0 || y1 < y0)
            return;
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1 + (y0 == y1 ? 1 : 0), y1 + (x0 == x1 ? 1 : 0));
    };
    for (LONG y : {r.top, r.bottom}) {
        line(r.left + kGap, y, midX - kGap, y);
        line(midX + kGap, y, r.right - kGap, y);
    }
    for (LONG x : {r.left, r.right}) {
        line(x, r.top + kGap, x, midY - kGap);
        line(x, midY + kGap, x, r.bottom - kGap);
    }
    const POINT handles[] = {{r.left, r.top}, {midX, r.top},    {r.right, r.top},    {r.left, midY},
                             {r.right, midY}, {r.left, r.bottom}, {midX, r.bottom}, {r.right, r.bottom}};
    for (const POINT& p : handles)
        PatBlt(dc, p.x - 5, p.y - 5, 11, 11, DSTINVERT);
}

// Takes the frame off the screen where it was and draws it at the selection.
void redrawFrame(HWND hwnd, SelImageState& s)
{
    DcWindow dc(hwnd);
    ShowCursor(FALSE);
    if (s.frameDrawn)
        invertFrame(dc, s.frameAt);
    invertFrame(dc, s.selection);
    s.frameAt = s.selection;
    s.frameDrawn = 1;
    ShowCursor(TRUE);
}

void setCursorFor(int code)
{
    LPCSTR id = nullptr;
    switch (code) {
    case SELHIT_INSIDE:
        ::SetCursor(shared().moveCursor);
        return;
    case SELHIT_TOPLEFT:
    case SELHIT_BOTTOMRIGHT:
        id = IDC_SIZENWSE;
        break;
    case SELHIT_TOPRIGHT:
    case SELHIT_BOTTOMLEFT:
        id = IDC_SIZENESW;
        break;
    case SELHIT_TOP:
    case SELHIT_BOTTOM:
        id = IDC_SIZENS;
        break;
    case SELHIT_LEFT:
    case SELHIT_RIGHT:
        id = IDC_SIZEWE;
        break;
    default:
        return;
    }
    ::SetCursor(LoadCursor(nullptr, id));
}

// The 24-bit picture of the preview, shown with the bits routine of the screen.
void displayPreview(HDC dc, const SelImageState& s)
{
    const LONG w = s.preview->width, h = s.preview->height;
    const LONG stride = ImgRowBytes(w, 24);
    if (stride <= 0)
        return;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * h);
    ImgImage* rgb = ImgCreateOnBits(IMG_TYPE_RGB, w, h, 0, 0, bits.data());
    if (rgb == nullptr)
        return;
    BOOL copied = ImgCopyConvert(s.paint, rgb, 0, 0, s.preview, 0, 0, w, h);
    ImgDestroy(rgb);
    if (!copied)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, s.origin.x, s.origin.y, w, h, 0, 0, 0, h, bits.data(), &info, DIB_RGB_COLORS);
}

void paintControl(HWND hwnd, SelImageState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!s.imageSet) {
        EndPaint(hwnd, &ps);
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    if (!EqualRect(&ps.rcPaint, &client)) {
        // The frame is inverted over the preview, so a part cannot be painted on its own.
        EndPaint(hwnd, &ps);
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        return;
    }
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    displayPreview(dc, s);
    ShowCursor(FALSE);
    invertFrame(dc, s.selection);
    ShowCursor(TRUE);
    s.frameAt = s.selection;
    s.frameDrawn = 1;
    EndPaint(hwnd, &ps);
}

void dragCorner(SelImageState& s, int code, POINT p)
{
    RECT& r = s.selection;
    p.x = std::clamp(p.x, s.image.left, s.image.right);
    p.y = std::clamp(p.y, s.image.top, s.image.bottom);
    const LONG cornerX = movesLeft(code) ? r.left : r.right;
    const LONG cornerY = movesTop(code) ? r.top : r.bottom;
    const LONG oppositeX = movesLeft(code) ? r.right : r.left;
    const LONG oppositeY = movesTop(code) ? r.bottom : r.top;
    const LONG reach = SELIMAGE_MIN_SIZE - 1;
    if (std::labs(p.y - cornerY) <= std::labs(p.x - cornerX)) {
        LONG y = movesTop(code) ? std::min(p.y, oppositeY - reach) : std::max(p.y, oppositeY + reach);
        LONG height = std::labs(y - oppositeY) + 1;
        setHeight(r, code, height);
        setWidth(r, code, std::max<LONG>(1, roundHalfUp(height * s.aspect)));
    } else {
        LONG x = movesLeft(code) ? std::min(p.x, oppositeX - reach) : std::max(p.x, oppositeX + reach);
        LONG width = std::labs(x - oppositeX) + 1;
        setWidth(r, code, width);
        setHeight(r, code, std::max<LONG>(1, static_cast<LONG>(width / s.aspect)));
    }
    // A side that the ratio pushed past the preview stops at its edge.
    r.left = std::max(r.left, s.image.left);
    r.right = std::min(r.right, s.image.right);
    r.top = std::max(r.top, s.image.top);
    r.bottom = std::min(r.bottom, s.image.bottom);
}

void dragTo(HWND hwnd, SelImageState& s, POINT p)
{
    SelImageShared& g = shared();
    const int code = g.lastHit;
    const LONG dx = p.x - g.lastPoint.x, dy = p.y - g.lastPoint.y;
    g.lastPoint = p;
    if (code == SELHIT_OUTSIDE)
        return;
    RECT& r = s.selection;
    switch (code) {
    case SELHIT_INSIDE:
        OffsetRect(&r, dx, dy);
        break;
    case SELHIT_TOP:
        r.top = std::clamp(r.top + dy, s.image.top, r.bottom);
        break;
    case SELHIT_BOTTOM:
        r.bottom = std::clamp(r.bottom + dy, r.top, s.image.bottom);
        break;
    case SELHIT_LEFT:
        r.left = std::clamp(r.left + dx, s.image.left, r.right);
        break;
    case SELHIT_RIGHT:
        r.right = std::clamp(r.right + dx, r.left, s.image.right);
        break;
    default:
        dragCorner(s, code, p);
        break;
    }
    if (code == SELHIT_INSIDE) {
        pushInside(s);
        renewAspect(s);
    } else {
        applyMinimum(s, code);
        applyByteLimit(s, code);
        s.previous = r;
    }
    redrawFrame(hwnd, s);
}

void centreOn(HWND hwnd, SelImageState& s, POINT p)
{
    RECT& r = s.selection;
    OffsetRect(&r, p.x - widthOf(r) / 2 - r.left, p.y - heightOf(r) / 2 - r.top);
    pushInside(s);
    redrawFrame(hwnd, s);
}

void pressAt(HWND hwnd, SelImageState& s, POINT p)
{
    if (!s.imageSet || !PtInRect(&s.client, p))
        return;
    SelImageShared& g = shared();
    g.lastHit = SelImageHitTest(s.selection, p.x, p.y);
    g.lastPoint = p;
    if (g.lastHit == SELHIT_OUTSIDE)
        centreOn(hwnd, s, p);
    else
        setCursorFor(g.lastHit);
    SetCapture(hwnd);
}

void releaseAt(HWND hwnd, SelImageState& s)
{
    if (GetCapture() != hwnd)
        return;
    ReleaseCapture();
    renewAspect(s);
    renewSource(s, shared().lastHit);
    notify(hwnd, static_cast<WORD>(GetDlgCtrlID(hwnd)));
}

LRESULT createControl(HWND hwnd)
{
    SelImageState* s = new (std::nothrow) SelImageState;
    if (s == nullptr)
        return -1;
    s->paint = ImgCreatePaintContext();
    if (s->paint == nullptr) {
        delete s;
        return -1;
    }
    GetClientRect(hwnd, &s->client);
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    shared().moveCursor = LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(SELIMAGE_MOVE_CURSOR));
    return 0;
}

void destroyControl(HWND hwnd, SelImageState* s)
{
    SetWindowLongPtr(hwnd, 0, 0);
    ImgDestroyPaintContext(s->paint);
    if (s->preview != nullptr)
        ImgDestroy(s->preview);
    delete s;
    if (shared().moveCursor != nullptr) {
        DestroyCursor(shared().moveCursor);
        shared().moveCursor = nullptr;
    }
}

LRESULT CALLBACK selImageWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return createControl(hwnd);
    SelImageState* s = CtlGetRecord<SelImageState>(hwnd);
    if (s == nullptr)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    case WM_DESTROY:
        destroyControl(hwnd, s);
        return 0;
    case WM_PAINT:
        paintControl(hwnd, *s);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd)
            dragTo(hwnd, *s, p);
        else if (s->imageSet)
            setCursorFor(SelImageHitTest(s->selection, p.x, p.y));
        return 0;
    case WM_LBUTTONDOWN:
        pressAt(hwnd, *s, p);
        return 0;
    case WM_LBUTTONUP:
        releaseAt(hwnd, *s);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (s->imageSet && PtInRect(&s->client, p)) {
            renewSource(*s, shared().lastHit);
            notify(hwnd, IDOK);
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

SelImageState* SelImageGetState(HWND hwnd)
{
    char name[32];
    if (hwnd == nullptr || !GetClassName(hwnd, name, sizeof(name)) || strcasecmp(name, SELIMAGE_CLASS) != 0)
        return nullptr;
    return CtlGetRecord<SelImageState>(hwnd);
}

int SelImageHitTest(const RECT& r, int x, int y)
{
    const LONG midX = r.left + (std::labs(r.right - r.left) + 1) / 2;
    const LONG midY = r.top + (std::labs(r.bottom - r.top) + 1) / 2;
    const struct {
        LONG x, y;
        int code;
    } handles[] = {
        {r.left, r.top, SELHIT_TOPLEFT},      {r.right, r.top, SELHIT_TOPRIGHT}, {r.right, r.bottom, SELHIT_BOTTOMRIGHT},
        {r.left, r.bottom, SELHIT_BOTTOMLEFT}, {midX, r.top, SELHIT_TOP},       {midX, r.bottom, SELHIT_BOTTOM},
        {r.left, midY, SELHIT_LEFT},           {r.right, midY, SELHIT_RIGHT},
    };
    for (const auto& h : handles) {
        if (std::labs(x - h.x) <= SELIMAGE_HANDLE_REACH && std::labs(y - h.y) <= SELIMAGE_HANDLE_REACH)
            return h.code;
    }
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom ? SELHIT_INSIDE : SELHIT_OUTSIDE;
}

int SelImageRegister(HINSTANCE instance)
{
    SelImageShared& g = shared();
    if (g.registrations++ > 0)
        return 1;
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = selImageWndProc;
    wc.cbWndExtra = sizeof(SelImageState*);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = SELIMAGE_CLASS;
    return RegisterClass(&wc) != 0 ? 1 : 0;
}

int SelImageUnregister(HINSTANCE instance)
{
    SelImageShared& g = shared();
    if (g.registrations <= 0)
        return 0;
    if (--g.registrations > 0)
        return 1;
    return UnregisterClass(SELIMAGE_CLASS, instance) ? 1 : 0;
}

int SelImageSetImage(HWND dialog, int id, const ImgImage* image, LONG sourceWidth, LONG sourceHeight,
                     LONG byteLimit, LONG patternMode, void* displayContext)
{
    HWND hwnd = GetDlgItem(dialog, id);
    SelImageState* s = SelImageGetState(hwnd);
    // Only the plain selection is offered; the mode that repeats it as a pattern is refused.
    if (s == nullptr || image == nullptr || image->width <= 0 || image->height <= 0 || sourceWidth <= 0 ||
        sourceHeight <= 0 || patternMode != 0)
        return 0;
    const LONG right = s->client.right, bottom = s->client.bottom;
    LONG pw, ph;
    if (image->width > image->height) {
        pw = right - SELIMAGE_PREVIEW_MARGIN;
        ph = roundHalfUp(static_cast<double>(image->height) / image->width * pw);
    } else {
        ph = bottom - SELIMAGE_PREVIEW_MARGIN;
        pw = roundHalfUp(static_cast<double>(image->width) / image->height * ph);
    }
    if (pw <= 0 || ph <= 0)
        return 0;
    ImgImage* preview = ImgCreateImageOfSize(image, pw, ph);
    if (preview == nullptr)
        return 0;
    ImgApplyOperation(s->paint, preview, 0, 0, pw, ph, image, 0, 0, image->width, image->height, IMG_OP_PASTE);
    if (s->preview != nullptr)
        ImgDestroy(s->preview);
    s->preview = preview;
    s->sourceWidth = s->sourceWidthValue = sourceWidth;
    s->sourceHeight = s->sourceHeightValue = sourceHeight;
    s->sourceXValue = s->sourceYValue = 0;
    s->origin = {(right - pw + 1) / 2, (bottom - ph + 1) / 2};
    s->image = {s->origin.x, s->origin.y, s->origin.x + pw - 1, s->origin.y + ph - 1};
    s->selection = s->previous = s->image;
    s->patternMode = patternMode;
    s->moving = 0;
    renewAspect(*s);
    s->scaleX = static_cast<double>(sourceWidth) / pw;
    s->scaleY = static_cast<double>(sourceHeight) / ph;
    s->byteLimit = byteLimit > 0 ? roundHalfUp(static_cast<double>(byteLimit) * pw * ph /
                                               (static_cast<double>(sourceWidth) * sourceHeight))
                                 : 0;
    s->display = displayContext;
    s->imageSet = 1;
    s->frameDrawn = 0;
    const RECT before = s->selection;
    applyMinimum(*s, SELHIT_BOTTOMRIGHT);
    applyByteLimit(*s, SELHIT_BOTTOMRIGHT);
    if (!EqualRect(&before, &s->selection)) {
        renewAspect(*s);
        renewSource(*s, SELHIT_TOPLEFT);
        notify(hwnd, static_cast<WORD>(id));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return 1;
}

namespace {

// The width and height entries move the right or bottom edge; the left and top entries move
// the whole selection.
int setSize(HWND dialog, int id, LONG value, bool horizontal)
{
    HWND hwnd = GetDlgItem(dialog, id);
    SelImageState* s = stateOf(dialog, id);
    if (s == nullptr)
        return 0;
    const LONG pixels = roundHalfUp(value / (horizontal ? s->scaleX : s->scaleY));
    // A refused size is not kept either, so that the selection read back stays the one shown.
    if (pixels < SELIMAGE_MIN_SIZE)
        return 0;
    RECT& r = s->selection;
    const int code = horizontal ? SELHIT_RIGHT : SELHIT_BOTTOM;
    (horizontal ? s->sourceWidthValue : s->sourceHeightValue) = value;
    if (horizontal)
        r.right = r.left + pixels - 1;
    else
        r.bottom = r.top + pixels - 1;
    const LONG startBefore = horizontal ? r.left : r.top;
    pushInside(*s);
    bool changed = false;
    if ((horizontal ? r.left : r.top) != startBefore) {
        renewSource(*s, horizontal ? SELHIT_LEFT : SELHIT_TOP);
        changed = true;
    }
    const LONG endBefore = horizontal ? r.right : r.bottom;
    applyByteLimit(*s, code);
    renewAspect(*s);
    if (s->frameDrawn)
        redrawFrame(hwnd, *s);
    if ((horizontal ? r.right : r.bottom) != endBefore) {
        renewSource(*s, code);
        changed = true;
    }
    if (changed)
        notify(hwnd, static_cast<WORD>(id));
    return 1;
}

int setStart(HWND dialog, int id, LONG value, bool horizontal)
{
    HWND hwnd = GetDlgItem(dialog, id);
    SelImageState* s = stateOf(dialog, id);
    if (s == nullptr)
        return 0;
    (horizontal ? s->sourceXValue : s->sourceYValue) = value;
    RECT& r = s->selection;
    const LONG wanted = horizontal ? s->origin.x + roundHalfUp(value / s->scaleX)
                                   : s->origin.y + roundHalfUp(value / s->scaleY);
    if (horizontal)
        OffsetRect(&r, wanted - r.left, 0);
    else
        OffsetRect(&r, 0, wanted - r.top);
    pushInside(*s);
    if (s->frameDrawn)
        redrawFrame(hwnd, *s);
    if ((horizontal ? r.left : r.top) != wanted) {
        renewSource(*s, horizontal ? SELHIT_LEFT : SELHIT_TOP);
        notify(hwnd, static_cast<WORD>(id));
    }
    return 1;
}

} // namespace

int SelImageSetWidth(HWND dialog, int id, LONG width) { return setSize(dialog, id, width, true); }
int SelImageSetHeight(HWND dialog, int id, LONG height) { return setSize(dialog, id, height, false); }
int SelImageSetLeft(HWND dialog, int id, LONG x) { return setStart(dialog, id, x, true); }
int SelImageSetTop(HWND dialog, int id, LONG y) { return setStart(dialog, id, y, false); }

int SelImageGetSelection(HWND dialog, int id, RECT* out)
{
    if (out == nullptr)
        return 0;
    *out = RECT{0, 0, 0, 0};
    SelImageState* s = stateOf(dialog, id);
    if (s == nullptr)
        return 0;
    int result = s->sourceWidthValue;
    out->left = std::max<LONG>(0, s->sourceXValue);
    out->top = std::max<LONG>(0, s->sourceYValue);
    out->right = out->left + s->sourceWidthValue - 1;
    out->bottom = out->top + s->sourceHeightValue - 1;
    if (out->right > s->sourceWidth - 1) {
        out->right = s->sourceWidth - 1;
        --result;
    }
    out->bottom = std::min(out->bottom, s->sourceHeight - 1);
    return result;
}
