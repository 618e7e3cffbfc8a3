// Rectangle helpers, MulDiv and the system colours.
#include "platform/gdi/brush.h"
#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <mutex>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT pt)
{
    return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst)
        return FALSE;
    if (!a || !b || IsRectEmpty(a) || IsRectEmpty(b) || a->left >= b->right || b->left >= a->right ||
        a->top >= b->bottom || b->top >= a->bottom) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = RECT{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom)};
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    if (IsRectEmpty(a) && IsRectEmpty(b)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (IsRectEmpty(a)) {
        *dst = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    RECT result = *a;
    RECT overlap;
    // Only a subtrahend covering a whole side of `a` shrinks it, so the result stays a rectangle.
    if (IntersectRect(&overlap, a, b)) {
        bool fullWidth = overlap.left == a->left && overlap.right == a->right;
        bool fullHeight = overlap.top == a->top && overlap.bottom == a->bottom;
        if (fullWidth && fullHeight)
            result = RECT{0, 0, 0, 0};
        else if (fullWidth && overlap.top == a->top)
            result.top = overlap.bottom;
        else if (fullWidth && overlap.bottom == a->bottom)
            result.bottom = overlap.top;
        else if (fullHeight && overlap.left == a->left)
            result.left = overlap.right;
        else if (fullHeight && overlap.right == a->right)
            result.right = overlap.left;
    }
    *dst = result;
    return !IsRectEmpty(dst);
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t n = int64_t(number) * numerator;
    bool negative = (n < 0) != (denominator < 0);
    int64_t an = n < 0 ? -n : n;
    int64_t ad = denominator < 0 ? -int64_t(denominator) : denominator;
    int64_t q = (2 * an + ad) / (2 * ad);
    if (q > INT32_MAX)
        return -1;
    return static_cast<int>(negative ? -q : q);
}

namespace {

constexpr int kSysColourCount = COLOR_INFOBK + 1;

struct SysColours {
    std::mutex lock;
    COLORREF colours[kSysColourCount] = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128),
        RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),
        RGB(255, 255, 225)};
    HBRUSH brushes[kSysColourCount] = {};
};

SysColours& sysColours()
{
    static SysColours table;
    return table;
}

void (*sysColorListener)() = nullptr;

} // namespace

DWORD GetSysColor(int index)
{
    if (index < 0 || index >= kSysColourCount)
        return 0;
    SysColours& table = sysColours();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.colours[index];
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kSysColourCount)
        return nullptr;
    SysColours& table = sysColours();
    std::lock_guard<std::mutex> guard(table.lock);
    if (!table.brushes[index]) {
        // System colour brushes belong to the system: DeleteObject leaves them alone.
        auto brush = std::make_shared<platform::BrushObject>(LOGBRUSH{BS_SOLID, table.colours[index], 0});
        brush->markStock();
        table.brushes[index] = static_cast<HBRUSH>(platform::GdiHandleAdd(brush));
    }
    return table.brushes[index];
}

BOOL SetSysColors(int count, const INT* indices, const COLORREF* colours)
{
    if (count < 0 || (count && (!indices || !colours)))
        return FALSE;
    SysColours& table = sysColours();
    {
        std::lock_guard<std::mutex> guard(table.lock);
        for (int i = 0; i < count; ++i) {
            int index = indices[i];
            if (index < 0 || index >= kSysColourCount)
                continue;
            table.colours[index] = colours[i] & 0xFFFFFF;
            // The next GetSysColorBrush makes a brush of the new colour; the old one stays valid.
            table.brushes[index] = nullptr;
        }
    }
    // The windows that hear of the change read the new colours, so the lock is free by now.
    if (sysColorListener)
        sysColorListener();
    return TRUE;
}

namespace platform {

void GdiSetSysColorListener(void (*listener)())
{
    sysColorListener = listener;
}

} // namespace platform
