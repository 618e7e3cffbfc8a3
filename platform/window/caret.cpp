// The caret: one per thread, drawn by inverting its rectangle in its window, blinking on the
// platform clock while shown.
#include "platform/window/wnd_internal.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"

namespace platform {

namespace {

struct CaretState {
    HWND owner = nullptr;
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
    POINT pos{0, 0};
    int hideCount = 1; // a new caret is hidden
    bool on = false;   // currently drawn
    DWORD nextBlink = 0;
    UINT blinkTime = 530;
    bool hiddenForPaint = false;
};

CaretState& caret()
{
    static CaretState s;
    return s;
}

void invert()
{
    CaretState& c = caret();
    DcWindow dc(c.owner);
    if (!dc)
        return;
    if (c.bitmap && c.bitmap != reinterpret_cast<HBITMAP>(1)) {
        HDC mem = CreateCompatibleDC(dc);
        {
            DcSelect selected(mem, c.bitmap);
            BitBlt(dc, c.pos.x, c.pos.y, c.width, c.height, mem, 0, 0, SRCINVERT);
        }
        DeleteDC(mem);
    } else {
        PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
    }
    c.on = !c.on;
}

void erase()
{
    if (caret().on)
        invert();
}

void restartBlink()
{
    CaretState& c = caret();
    c.nextBlink = GetTickCount() + c.blinkTime;
}

} // namespace

void WndCaretTick()
{
    CaretState& c = caret();
    if (!c.owner || c.hideCount > 0 || !IsWindow(c.owner))
        return;
    DWORD now = GetTickCount();
    if (static_cast<LONG>(now - c.nextBlink) < 0)
        return;
    invert();
    c.nextBlink = now + c.blinkTime;
}

DWORD WndCaretWait()
{
    CaretState& c = caret();
    if (!c.owner || c.hideCount > 0)
        return INFINITE;
    LONG left = static_cast<LONG>(c.nextBlink - GetTickCount());
    return left > 0 ? static_cast<DWORD>(left) : 0;
}

void WndCaretForget(Wnd* w)
{
    CaretState& c = caret();
    if (c.owner == w->handle) {
        c.owner = nullptr;
        c.on = false;
    }
}

void WndCaretHideForPaint(Wnd* w)
{
    CaretState& c = caret();
    if (c.owner != w->handle || c.hiddenForPaint)
        return;
    c.hiddenForPaint = c.on;
    erase();
}

void WndCaretShowAfterPaint(Wnd* w)
{
    CaretState& c = caret();
    if (c.owner != w->handle || !c.hiddenForPaint)
        return;
    c.hiddenForPaint = false;
    if (c.hideCount == 0)
        invert();
}

} // namespace platform

using namespace platform;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    if (!WndCheck(hwnd))
        return FALSE;
    DestroyCaret();
    CaretState& c = caret();
    c.owner = hwnd;
    c.bitmap = bitmap;
    if (bitmap && bitmap != reinterpret_cast<HBITMAP>(1)) {
        BITMAP info{};
        GetObject(bitmap, sizeof(info), &info);
        width = info.bmWidth;
        height = info.bmHeight;
    }
    c.width = width ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height ? height : GetSystemMetrics(SM_CYBORDER);
    c.pos = POINT{0, 0};
    c.hideCount = 1;
    c.on = false;
    c.hiddenForPaint = false;
    return TRUE;
}

BOOL DestroyCaret()
{
    CaretState& c = caret();
    if (!c.owner)
        return FALSE;
    if (IsWindow(c.owner))
        erase();
    c.owner = nullptr;
    c.on = false;
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    CaretState& c = caret();
    if (!c.owner || (hwnd && hwnd != c.owner) || c.hideCount == 0)
        return FALSE;
    if (--c.hideCount == 0) {
        if (!c.on && !c.hiddenForPaint)
            invert();
        restartBlink();
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    CaretState& c = caret();
    if (!c.owner || (hwnd && hwnd != c.owner))
        return FALSE;
    if (c.hideCount++ == 0)
        erase();
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    CaretState& c = caret();
    if (!c.owner)
        return FALSE;
    bool wasOn = c.on;
    erase();
    c.pos = POINT{x, y};
    if (wasOn || (c.hideCount == 0 && !c.hiddenForPaint))
        invert();
    restartBlink();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point)
{
    CaretState& c = caret();
    if (!c.owner || !point)
        return FALSE;
    *point = c.pos;
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    return caret().blinkTime;
}

BOOL SetCaretBlinkTime(UINT ms)
{
    caret().blinkTime = ms ? ms : 530;
    return TRUE;
}
