#include "controls/circle.h"

#include "controls/buddyedit.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <strings.h>

namespace {

// 10000 x cos(i degrees), rounded, for i = 0 ... 90; entries 8 and 16 keep the values the
// control has always used.
const std::array<int, 91>& cosineTable()
{
    static const std::array<int, 91> table = [] {
        std::array<int, 91> t{};
        for (int i = 0; i <= 90; ++i)
            t[static_cast<size_t>(i)] = static_cast<int>(std::lround(10000.0 * std::cos(i * M_PI / 180.0)));
        t[8] = 9902;
        t[16] = 9612;
        return t;
    }();
    return table;
}

// What every circle control shares: the needle icon, loaded once, and whether a drag is on.
struct CircleModule {
    // Shared by all circles: only the window holding the capture sees the moves it guards.
    int circleDragging = 0;
    HICON needleIcon = nullptr;
};

CircleModule& circleModule()
{
    static CircleModule state;
    return state;
}

// The largest integer whose square is below n (n > 0).
long long isqrtBelow(long long n)
{
    long long r = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    while (r > 0 && r * r >= n)
        --r;
    while ((r + 1) * (r + 1) < n)
        ++r;
    return r;
}

RECT circleArea(HWND hwnd, const CircleState& s, RECT* buddyRect)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    if (!(style & (CRS_BUDDYRIGHT | CRS_BUDDYLEFT))) {
        if (buddyRect)
            *buddyRect = RECT{0, 0, 0, 0};
        return rc;
    }
    SIZE text = CtlBuddyTextSize(nullptr, s.minimum, s.maximum);
    int width = text.cx;
    if (s.buddy) {
        RECT client;
        GetClientRect(s.buddy, &client);
        width = client.right - client.left;
    }
    int height = text.cy + text.cy / 4;
    RECT area = rc;
    RECT buddy;
    if (style & CRS_BUDDYRIGHT) {
        buddy = RECT{rc.right - width, rc.top, rc.right, rc.top + height};
        area.right = rc.right - width - 1;
    } else {
        buddy = RECT{rc.left, rc.top, rc.left + width, rc.top + height};
        area.left = rc.left + width + 1;
    }
    if (buddyRect)
        *buddyRect = buddy;
    return area;
}

void notifyAngle(HWND hwnd, int angle)
{
    NMHDR header{};
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header.code = static_cast<UINT>(angle);
    SendMessage(GetParent(hwnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Applies an angle changed by mouse or keyboard: stored, shown, told to the parent, painted.
void applyCircleAngle(HWND hwnd, CircleState* s, int angle)
{
    if (angle == 360)
        angle = 0;
    if (angle == s->angle)
        return;
    s->angle = angle;
    if (s->buddy)
        CtlSetBuddyNumber(s->buddy, angle);
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyAngle(hwnd, angle);
    if (IsWindow(hwnd))
        UpdateWindow(hwnd);
}

// A typed angle that differs from the stored one is stored and painted at once.
void storeTypedAngle(HWND hwnd, CircleState* s, int angle)
{
    if (angle == s->angle)
        return;
    s->angle = angle;
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

int clampAngle(const CircleState& s, long long value)
{
    if (value < s.minimum)
        value = s.minimum;
    if (value > s.maximum)
        value = s.maximum;
    return static_cast<int>(value);
}

void circleKeyDown(HWND hwnd, CircleState* s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) {
        CtlPassKeyToParent(hwnd, msg, wParam, lParam);
        return;
    }
    long long value;
    if (CtlStepKeyValue(wParam, s->angle, s->step, s->minimum, s->maximum, &value))
        applyCircleAngle(hwnd, s, clampAngle(*s, value));
}

// Reads the buddy's number clamped to the range; false when the buddy is empty. The text is
// rewritten with the clamped number when that differs from what was typed.
bool readTypedAngle(HWND buddy, const CircleState& s, int* clamped)
{
    char text[16];
    int length = CtlGetBuddyText(buddy, text);
    if (length == 0)
        return false;
    int typed = CtlParseNumber(text);
    *clamped = clampAngle(s, typed);
    if (*clamped != typed || CtlDecimalLength(*clamped) != length)
        CtlSetBuddyNumber(buddy, *clamped);
    return true;
}

// Typing shows the snapped angle at once and restarts the commit timer.
void circleTyped(HWND hwnd, CircleState* s, HWND buddy)
{
    int value;
    if (!readTypedAngle(buddy, *s, &value))
        return;
    int snapped = CircleSnap(*s, value);
    SetTimer(buddy, CIRCLE_BUDDY_TIMER, 1000, nullptr);
    storeTypedAngle(hwnd, s, snapped);
    CtlNotifyParent(hwnd, 0);
}

// The timer or the loss of focus writes the snapped angle into the buddy.
void circleCommit(HWND hwnd, CircleState* s, HWND buddy)
{
    char text[16];
    int length = CtlGetBuddyText(buddy, text);
    if (length == 0)
        return;
    int typed = CtlParseNumber(text);
    int value = CircleSnap(*s, clampAngle(*s, typed));
    KillTimer(buddy, CIRCLE_BUDDY_TIMER);
    if (value != typed || CtlDecimalLength(value) != length)
        CtlSetBuddyNumber(buddy, value);
    storeTypedAngle(hwnd, s, value);
    CtlNotifyParent(hwnd, 0);
}

LRESULT CALLBACK circleBuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND circle = GetParent(hwnd);
    CircleState* s = CtlGetRecord<CircleState>(circle);
    switch (msg) {
    case WM_KEYDOWN:
        if (CtlIsBuddyControlKey(wParam)) {
            SendMessage(circle, msg, wParam, lParam);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (s)
            circleTyped(circle, s, hwnd);
        break;
    case WM_TIMER:
        if (wParam == CIRCLE_BUDDY_TIMER && s)
            circleCommit(circle, s, hwnd);
        break;
    case WM_KILLFOCUS:
        if (s)
            circleCommit(circle, s, hwnd);
        break;
    default:
        break;
    }
    return CtlBuddyCallEdit(hwnd, msg, wParam, lParam);
}

POINT needlePoint(POINT centre, int radius, int angle)
{
    return POINT{centre.x + radius * CircleCos(angle) / 10000, centre.y - radius * CircleSin(angle) / 10000};
}

void paintCircle(HWND hwnd, CircleState* s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT c{rc.right / 2, rc.bottom / 2};
    HBITMAP picture = s->cache ? BtnCacheGetBitmap(s->cache, CIRCLE_BITMAP, g_btnButtonMap, 4) : nullptr;
    if (picture) {
        BITMAP info{};
        GetObject(picture, sizeof(info), &info);
        HDC memory = CreateCompatibleDC(dc);
        {
            DcSelect selected(memory, picture);
            BitBlt(dc, (rc.right - info.bmWidth) / 2, (rc.bottom - info.bmHeight) / 2, info.bmWidth,
                   info.bmHeight, memory, 0, 0, SRCCOPY);
        }
        DeleteDC(memory);
    }
    int a = s->angle;
    POINT outer = needlePoint(c, 29, a);
    {
        DcSelect pen(dc, GetStockObject(BLACK_PEN));
        POINT head = needlePoint(c, 13, a);
        POINT left = needlePoint(c, 17, a + 7);
        POINT right = needlePoint(c, 17, a - 7);
        UiPolyline(dc, {outer, head, left});
        UiLine(dc, head.x, head.y, right.x, right.y);
    }
    if (!circleModule().needleIcon) {
        bool alternative = (GetWindowLong(hwnd, GWL_STYLE) & CRS_ALTNEEDLE) != 0;
        circleModule().needleIcon = LoadIcon(ResGetResourceInstance(),
                                MAKEINTRESOURCE(alternative ? CIRCLE_ALTNEEDLE_ICON : CIRCLE_NEEDLE_ICON));
    }
    if (circleModule().needleIcon)
        DrawIcon(dc, outer.x - 6, outer.y - 6, circleModule().needleIcon);
    EndPaint(hwnd, &ps);
}

void destroyCircleState(CircleState* s)
{
    if (s->cache)
        BtnCacheDestroy(s->cache);
    delete s;
}

LRESULT createCircle(HWND hwnd, const CREATESTRUCT* cs)
{
    circleModule().circleDragging = 0;
    CircleState* s = new (std::nothrow) CircleState;
    if (!s)
        return -1;
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    s->cache = BtnCacheCreate(ResGetResourceInstance());
    if (cs->style & (CRS_BUDDYRIGHT | CRS_BUDDYLEFT)) {
        RECT buddyRect;
        circleArea(hwnd, *s, &buddyRect);
        s->buddy = CtlCreateBuddy(hwnd, 0, buddyRect, cs->hInstance, circleBuddyProc);
        if (!s->buddy) {
            SetWindowLongPtr(hwnd, 0, 0);
            destroyCircleState(s);
            return -1;
        }
        CtlSetBuddyNumber(s->buddy, s->angle);
    }
    return 0;
}

LRESULT CALLBACK circleWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return createCircle(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    CircleState* s = CtlGetRecord<CircleState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        SetWindowLongPtr(hwnd, 0, 0);
        destroyCircleState(s);
        // Icons from LoadIcon are shared: the next paint loads it again.
        circleModule().needleIcon = nullptr;
        return 0;
    case WM_PAINT:
        paintCircle(hwnd, s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT area = circleArea(hwnd, *s, nullptr);
        if (!PtInRect(&area, p))
            return 0;
        circleModule().circleDragging = 1;
        SetCapture(hwnd);
        SetFocus(hwnd);
        RECT rc;
        GetClientRect(hwnd, &rc);
        applyCircleAngle(hwnd, s, CircleAngleFromPoint(*s, p.x, p.y, rc.right, rc.bottom));
        return 0;
    }
    case WM_MOUSEMOVE:
        if (circleModule().circleDragging) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            applyCircleAngle(hwnd, s,
                             CircleAngleFromPoint(*s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), rc.right, rc.bottom));
        }
        return 0;
    case WM_LBUTTONUP:
        circleModule().circleDragging = 0;
        CtlNotifyParent(hwnd, 0);
        if (IsWindow(hwnd))
            ReleaseCapture();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        circleKeyDown(hwnd, s, msg, wParam, lParam);
        return 0;
    default:
        break;
    }
    LRESULT result = 0;
    if (CtlBuddyControlMessage(hwnd, msg, wParam, lParam, &s->focused, s->buddy, FALSE, 1, &result))
        return result;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

int CircleCos(int degrees)
{
    const std::array<int, 91>& t = cosineTable();
    int e = std::abs(degrees) % 360;
    if (e <= 90)
        return t[static_cast<size_t>(e)];
    if (e <= 180)
        return -t[static_cast<size_t>(180 - e)];
    if (e <= 270)
        return -t[static_cast<size_t>(e - 180)];
    return t[static_cast<size_t>(360 - e)];
}

int CircleSin(int degrees)
{
    return CircleCos(degrees - 90);
}

int CircleSnap(const CircleState& s, int angle)
{
    if (angle != s.minimum && angle != s.maximum) {
        int d = s.minimum;
        while (d < s.maximum && d <= angle)
            d += s.step;
        angle = (d - angle <= angle - (d - s.step)) ? d : d - s.step;
    }
    return angle == 360 ? 0 : angle;
}

int CircleAngleFromPoint(const CircleState& s, int x, int y, int w, int h)
{
    // Wide arithmetic keeps points far from the centre exact.
    long long dx = x - w / 2;
    long long dy = h / 2 - y;
    long long ax = std::llabs(100 * dx);
    long long ay = std::llabs(100 * dy);
    long long r = ax == 0 || ay == 0 ? std::max(ax, ay) : isqrtBelow(ax * ax + ay * ay);
    if (r == 0)
        return 0;
    long long v = dx * 1000000 / r;
    long long magnitude = std::llabs(v);
    const std::array<int, 91>& t = cosineTable();
    int i = 0;
    while (i < 90 && t[static_cast<size_t>(i)] > magnitude)
        ++i;
    if (i > 0 && std::llabs(t[static_cast<size_t>(i - 1)] - magnitude) < std::llabs(t[static_cast<size_t>(i)] - magnitude))
        --i;
    int angle = v < 0 ? 180 - i : i;
    if (dy < 0 && angle != 0)
        angle = 360 - angle;
    return CircleSnap(s, angle);
}

CircleState* CircleGetState(HWND hwnd)
{
    char name[32];
    if (!hwnd || !GetClassName(hwnd, name, sizeof(name)) || strcasecmp(name, CIRCLE_CLASS) != 0)
        return nullptr;
    return CtlGetRecord<CircleState>(hwnd);
}

int CircleRegister(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = CS_PARENTDC | CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = circleWndProc;
    wc.cbWndExtra = sizeof(CircleState*);
    wc.hInstance = instance;
    // The arrow is a system cursor; the resource library has none of that id.
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = CIRCLE_CLASS;
    return RegisterClass(&wc) ? 1 : 0;
}

void CircleUnregister(HINSTANCE instance)
{
    UnregisterClass(CIRCLE_CLASS, instance);
}
