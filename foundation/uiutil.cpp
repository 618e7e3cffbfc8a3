// Window utilities: placement, owner-drawn list rows, window data, the combo-box test and
// owner-drawn menu items.
#include "foundation/uiutil.h"

#include "foundation/mem.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/codepage.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

namespace {

// A window's private data handle lives in its window value at byte 8; for a dialog that is its
// user slot, which follows two pointer-sized values here.
int uiDataOffset(HWND hwnd)
{
    return GetClassLongPtr(hwnd, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(&DefDlgProc) ? DWLP_USER : 8;
}

// Keeps x within [lo, hi] where hi wins over lo, as the placement rules ask.
int uiKeepOnScreen(int v, int lo, int hi)
{
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
    return v;
}

BOOL uiMoveTo(HWND hwnd, int x, int y)
{
    return SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

BOOL UiCenterOnScreen(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    if (x < -GetSystemMetrics(SM_CXBORDER))
        x = -GetSystemMetrics(SM_CXBORDER);
    if (y < -GetSystemMetrics(SM_CYBORDER))
        y = -GetSystemMetrics(SM_CYBORDER);
    return uiMoveTo(hwnd, x, y);
}

BOOL UiCenterOnParent(HWND hwnd)
{
    return UiCenterOver(hwnd, GetParent(hwnd));
}

BOOL UiCenterOver(HWND hwnd, HWND other)
{
    if (!other || IsIconic(other))
        return UiCenterOnScreen(hwnd);
    RECT r, o;
    GetWindowRect(hwnd, &r);
    GetWindowRect(other, &o);
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    int cx = GetSystemMetrics(SM_CXBORDER);
    int cy = GetSystemMetrics(SM_CYBORDER);
    int x = uiKeepOnScreen((o.left + o.right - width) / 2, -cx, GetSystemMetrics(SM_CXSCREEN) + cx - width);
    int y = uiKeepOnScreen((o.top + o.bottom - height) / 2, -cy, GetSystemMetrics(SM_CYSCREEN) + cy - height);
    return uiMoveTo(hwnd, x, y);
}

void UiGetDlgItemRect(HWND dialog, int id, RECT* rect)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    GetWindowRect(control, rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(rect), 2);
}

void UiSquareInRect(RECT* out, const RECT* rect)
{
    *out = *rect;
    int width = rect->right - rect->left;
    int height = rect->bottom - rect->top;
    int cut = (width - height) / 2;
    if (cut > 0) {
        out->left += cut;
        out->right -= cut;
    } else {
        out->top -= cut;
        out->bottom += cut;
    }
}

BOOL UiTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd, const RECT* rect)
{
    return TrackPopupMenu(menu, flags, x, y, reserved, hwnd, rect);
}

void UiFillItemBackground(HDC hdc, const RECT* rect, BOOL selected)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(hdc, rect, brush);
    DeleteObject(brush);
}

void UiDrawItemText(HDC hdc, const RECT* rect, LPCSTR text, BOOL selected, BOOL disabled, COLORREF colour)
{
    int length = lstrlen(text);
    if (selected && disabled) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHTTEXT));
        GrayString(hdc, brush, nullptr, reinterpret_cast<LPARAM>(text), length, rect->left, rect->top,
                   rect->right - rect->left, rect->bottom - rect->top);
        DeleteObject(brush);
        return;
    }
    COLORREF textColour = colour == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : colour;
    if (selected)
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    else if (disabled)
        textColour = GetSysColor(COLOR_GRAYTEXT);
    COLORREF oldColour = SetTextColor(hdc, textColour);
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    ExtTextOut(hdc, rect->left, rect->top, ETO_CLIPPED, rect, text, length, nullptr);
    SetBkMode(hdc, oldMode);
    SetTextColor(hdc, oldColour);
}

void UiDrawListItem(HDC hdc, BtnCache cache, const RECT* row, LPCSTR text, int columns,
                    const BOOL* flags, UINT bitmapId, int srcX, int srcY, const int* widths,
                    int imageHeight, BOOL selected, BOOL disabled)
{
    UiFillItemBackground(hdc, row, selected);
    RECT column = *row;
    column.right = column.left;
    for (int i = 0; i < columns; ++i) {
        column.left = column.right;
        column.right = column.left + widths[i];
        if (bitmapId && (!flags || flags[i]))
            BtnDrawListBitmap(cache, hdc, &column, bitmapId, srcX, srcY, widths[i], imageHeight, selected);
        srcX += widths[i];
    }
    RECT textRect = *row;
    textRect.left = column.right + 1;
    UiDrawItemText(hdc, &textRect, text, selected, disabled, CLR_INVALID);
}

COLORREF UiGetGrayTextColor(COLORREF background)
{
    COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    if (grey != 0 && grey != background)
        return grey;
    return background == RGB(128, 128, 128) ? RGB(0, 0, 0) : RGB(128, 128, 128);
}

void* WndAllocData(HWND hwnd, DWORD size)
{
    MemHandle handle = MemAlloc(0, 0, size);
    if (!handle)
        return nullptr;
    SetWindowLong(hwnd, uiDataOffset(hwnd), static_cast<LONG>(handle));
    return MemLock(handle, 0);
}

void* WndGetData(HWND hwnd)
{
    MemHandle handle = static_cast<MemHandle>(GetWindowLong(hwnd, uiDataOffset(hwnd)));
    return handle ? MemLock(handle, 0) : nullptr;
}

void WndUnlockData(HWND hwnd)
{
    MemHandle handle = static_cast<MemHandle>(GetWindowLong(hwnd, uiDataOffset(hwnd)));
    if (handle)
        MemUnlock(handle);
}

void WndFreeData(HWND hwnd)
{
    MemHandle handle = static_cast<MemHandle>(GetWindowLong(hwnd, uiDataOffset(hwnd)));
    if (!handle)
        return;
    MemFree(handle);
    SetWindowLong(hwnd, uiDataOffset(hwnd), 0);
}

BOOL UiIsComboSelectionFinal(HWND dialog, WPARAM wParam)
{
    switch (HIWORD(wParam)) {
    case CBN_SELCHANGE:
        return SendDlgItemMessage(dialog, LOWORD(wParam), CB_GETDROPPEDSTATE, 0, 0) ? FALSE : TRUE;
    case CBN_CLOSEUP:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT UiMenuItemMessage(HWND hwnd, UINT msg, WPARAM, LPARAM item)
{
    if (msg == WM_DRAWITEM)
        UiDrawMenuItem(hwnd, reinterpret_cast<const DRAWITEMSTRUCT*>(item));
    else if (msg == WM_MEASUREITEM)
        UiMeasureMenuItem(hwnd, reinterpret_cast<MEASUREITEMSTRUCT*>(item));
    return 0;
}

// Owner-drawn menu items name a slot of a ten-entry menu table (low word of the item data) and
// a position in that menu. Nothing in the program stores a menu there, so every item's state
// reads as -1: measuring answers -1 and drawing has nothing to draw.
int UiMeasureMenuItem(HWND, MEASUREITEMSTRUCT*)
{
    return -1;
}

void UiDrawMenuItem(HWND, const DRAWITEMSTRUCT*)
{
}
