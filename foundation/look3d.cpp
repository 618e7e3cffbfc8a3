// The 3-D look: frames, faces, arrow and corner glyphs and the shared brushes.
#include "foundation/look3d.h"

#include "foundation/fndhooks.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/codepage.h"
#include "platform/system/resource.h"
#include "platform/window/window.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The shared brushes: face, shadow, highlight, text, window frame, and the pattern brush.
struct LkBrushes {
    HBRUSH face, shadow, highlight, text, frame, pattern;
};

LkBrushes& lkBrushes()
{
    static LkBrushes brushes = {};
    return brushes;
}

void lkDeleteBrush(HBRUSH* brush)
{
    if (*brush)
        DeleteObject(*brush);
    *brush = nullptr;
}

// The pattern brush of bitmap 0x5050 of the resource library; null without it.
HBRUSH lkCreatePatternBrush()
{
    HINSTANCE module = ResGetResourceInstance();
    if (!module)
        return nullptr;
    HRSRC found = FindResource(module, MAKEINTRESOURCE(0x5050), RT_BITMAP);
    HGLOBAL data = found ? LoadResource(module, found) : nullptr;
    const void* dib = data ? LockResource(data) : nullptr;
    return dib ? CreateDIBPatternBrushPt(dib, DIB_RGB_COLORS) : nullptr;
}

// Fills (x0, y0)-(x1, y1), right and bottom exclusive, in the colour given.
void lkFill(HDC hdc, int x0, int y0, int x1, int y1, COLORREF colour)
{
    SetBkColor(hdc, colour);
    BtnFillRect(hdc, x0, y0, x1 - x0, y1 - y0);
}

// The one-pixel bevel lines of a rectangle: top and left in tl, bottom and right in br.
void lkBevel(HDC hdc, const RECT& r, COLORREF tl, COLORREF br)
{
    lkFill(hdc, r.left, r.top, r.right - 1, r.top + 1, tl);
    lkFill(hdc, r.left, r.top, r.left + 1, r.bottom - 1, tl);
    lkFill(hdc, r.left, r.bottom - 1, r.right, r.bottom, br);
    lkFill(hdc, r.right - 1, r.top, r.right, r.bottom, br);
}

// A disabled pressed button is drawn as checked.
UINT lkEffectiveState(UINT state)
{
    if ((state & BTN_DISABLED) && (state & BTN_PRESSED))
        state = (state & ~BTN_PRESSED) | BTN_CHECKED;
    return state;
}

bool lkPressedFace(HDC hdc, UINT state)
{
    return (state & BTN_PRESSED) && !(state & BTN_KEEPFACE) && !BtnIsGreyless(hdc);
}

// Draws the arrow lines of one direction, every coordinate moved by o.
void lkArrowLines(HDC hdc, UINT direction, int l, int t, int r, int b, int n, int c, int o, COLORREF colour)
{
    SetBkColor(hdc, colour);
    auto line = [&](int x0, int y0, int x1, int y1) { BtnFillRect(hdc, x0 + o, y0 + o, x1 - x0, y1 - y0); };
    if (direction & BTN_ARROW_RIGHT) {
        int x0 = r + (n + l - r) / 2 - 1;
        for (int k = n; k >= 1; --k)
            line(x0 - k + 1, c - k, x0 - k + 2, c + k - 1);
    } else if (direction & BTN_ARROW_DOWN) {
        int y0 = b + (n + t - b) / 2 - 1;
        for (int k = n; k >= 1; --k)
            line(c - k, y0 - k + 1, c + k - 1, y0 - k + 2);
    } else if (direction & BTN_ARROW_LEFT) {
        int x0 = l + (r - n - l) / 2;
        for (int i = 1; i <= n; ++i)
            line(x0 + i - 1, c - i, x0 + i, c + i - 1);
    } else if (direction & BTN_ARROW_UP) {
        int y0 = t + (b - n - t) / 2;
        for (int i = 1; i <= n; ++i)
            line(c - i, y0 + i - 1, c + i - 1, y0 + i);
    }
}

} // namespace

bool BtnIsGreyless(HDC hdc)
{
    return GetNearestColor(hdc, GetSysColor(COLOR_BTNSHADOW)) == GetNearestColor(hdc, GetSysColor(COLOR_BTNTEXT));
}

void BtnFillRect(HDC hdc, int x, int y, int width, int height)
{
    RECT r = {x, y, x + width, y + height};
    ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void BtnDrawFrame(HDC hdc, const RECT* rect, RECT* face, UINT state)
{
    state = lkEffectiveState(state);
    bool down = (state & (BTN_PRESSED | BTN_CHECKED)) != 0;
    COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
    COLORREF shade = GetSysColor(COLOR_BTNSHADOW);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (lkPressedFace(hdc, state)) {
        faceColour = shade;
        shade = frame;
    }
    COLORREF oldBk = GetBkColor(hdc);
    RECT r = *rect;
    lkFill(hdc, r.left, r.top, r.right, r.bottom, faceColour);
    if (state & BTN_OUTLINE) {
        int c = (state & BTN_SQUARE) ? 0 : 1; // open corners give the rounded look
        lkFill(hdc, r.left + c, r.top, r.right - c, r.top + 1, frame);
        lkFill(hdc, r.left + c, r.bottom - 1, r.right - c, r.bottom, frame);
        lkFill(hdc, r.left, r.top + c, r.left + 1, r.bottom - c, frame);
        lkFill(hdc, r.right - 1, r.top + c, r.right, r.bottom - c, frame);
        InflateRect(&r, -1, -1);
    }
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    if (down) {
        lkBevel(hdc, r, frame, highlight);
        lkBevel(hdc, inner, shade, faceColour);
    } else {
        lkBevel(hdc, r, highlight, frame);
        lkBevel(hdc, inner, faceColour, shade);
    }
    if (face) {
        *face = r;
        InflateRect(face, -2, -2);
        if (down)
            OffsetRect(face, 1, 1);
    }
    SetBkColor(hdc, oldBk);
}

void BtnDrawFace(HDC hdc, const RECT* rect, RECT* inner, UINT state)
{
    RECT face;
    BtnDrawFrame(hdc, rect, &face, state);
    // A disabled button never shows the pressed face.
    bool pressed = !(state & BTN_DISABLED) && lkPressedFace(hdc, state);
    COLORREF oldBk = GetBkColor(hdc);
    lkFill(hdc, face.left, face.top, face.right, face.bottom, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    SetBkColor(hdc, oldBk);
    if (inner)
        *inner = face;
}

void BtnDrawArrowButton(HDC hdc, const RECT* rect, UINT state)
{
    RECT face;
    BtnDrawFace(hdc, rect, &face, state);
    BtnDrawArrowGlyph(hdc, &face, state);
}

void BtnDrawArrowGlyph(HDC hdc, const RECT* rect, UINT state)
{
    int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    int halfCaption = GetSystemMetrics(SM_CYCAPTION) / 2;
    int n, c;
    if (state & (BTN_ARROW_UP | BTN_ARROW_DOWN)) {
        int width = r - l;
        if (width >= halfCaption) {
            int cut = (width - halfCaption) / 2 + 1;
            l += cut;
            r -= cut;
        }
        n = std::min(b - t, (r - l) / 2);
        c = l + (r - l + 1) / 2;
    } else {
        int height = b - t;
        if (height >= halfCaption) {
            int cut = (height - halfCaption) / 2 + 1;
            t += cut;
            b -= cut;
        }
        n = std::min(r - l, (b - t) / 2);
        c = t + (b - t + 1) / 2;
    }
    COLORREF oldBk = GetBkColor(hdc);
    if (state & BTN_DISABLED) {
        lkArrowLines(hdc, state, l, t, r, b, n, c, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        lkArrowLines(hdc, state, l, t, r, b, n, c, 0, GetSysColor(COLOR_BTNSHADOW));
    } else {
        lkArrowLines(hdc, state, l, t, r, b, n, c, 0, GetSysColor(COLOR_BTNTEXT));
    }
    SetBkColor(hdc, oldBk);
}

void BtnDrawTextArrowButton(HDC hdc, const RECT* rect, UINT state, LPCSTR text)
{
    RECT face;
    BtnDrawFace(hdc, rect, &face, state);
    COLORREF oldText = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    COLORREF oldBk = SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    int middle = (face.top + face.bottom) / 2;
    {
        DcSelect font(hdc, UiGetDialogFont());
        TextOut(hdc, face.left + 4, middle - UiGetDialogUnitHeight() / 2 - 1, text, lstrlen(text));
    }
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBk);
    RECT arrow = {face.right - 12, middle - 4, face.right - 4, middle + 4};
    BtnDrawArrowGlyph(hdc, &arrow, state);
}

void BtnDrawCornerGlyph(HDC hdc, const RECT* rect, UINT state)
{
    int e = UiGetDialogUnitHeight() * 2 / 3;
    if (e & 1)
        ++e;
    int m = std::min(rect->right - rect->left, rect->bottom - rect->top) - 2;
    int inset = 1;
    if (e * 4 / 3 < m) {
        if (e < 3)
            inset = 0;
    } else {
        e = m;
    }
    int R = rect->right - inset, B = rect->bottom - inset;
    int L = R - e, T = B - e;
    bool disabled = (state & BTN_DISABLED) != 0;
    int d = disabled ? 0 : 1;
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_BTNTEXT);
    COLORREF oldBk = GetBkColor(hdc);
    auto strip = [hdc](int x, int y, int w, int h, COLORREF colour) {
        SetBkColor(hdc, colour);
        BtnFillRect(hdc, x, y, w, h);
    };
    UINT kind = state & BTN_GLYPH_MASK;
    if (kind & 0x100) {
        int c = R - L;
        for (int i = 0; i < c; i += 2)
            strip(L + i, T + i / 2, 2, c - i, light);
        for (int i = 0; i < c - 2; i += 2)
            strip(L + i + 1, T + i / 2 + d, 2, c - i - 2, dark);
    } else if (kind & 0x200) {
        int c = B - T;
        for (int i = 0; i < c; i += 2)
            strip(L + i / 2, T + i, c - i, 2, light);
        for (int i = 0; i < c - 2; i += 2)
            strip(L + i / 2 + d, T + i + 1, c - i - 2, 2, dark);
    } else if (kind & 0x400) {
        int c = R - L;
        for (int i = 0; i < c; i += 2)
            strip(R - i, T + i / 2, 2, c - i, light);
        for (int i = 0; i < c - 2; i += 2)
            strip(R - i - 1, T + i / 2 + d, 2, c - i - 2, dark);
    } else if (kind & 0x800) {
        int c = B - T;
        for (int i = 0; i < c; i += 2)
            strip(L + i / 2, B - i, c - i, 2, light);
        for (int i = 0; i < c - 2; i += 2)
            strip(L + i / 2 + d, B - i - 1, c - i - 2, 2, dark);
    } else if (kind & 0x1000) {
        int c = R - L;
        for (int i = 0; i < c; ++i)
            strip(L + i, B - i, 1, i + 1, light);
        for (int i = 1; i < c - 1; ++i)
            strip(L + i, B - i + 1, 1, i - 1, dark);
    }
    SetBkColor(hdc, oldBk);
}

// ---------------------------------------------------------------------------------------------
// Shared brushes

void UiCreateSharedBrushes()
{
    LkBrushes& b = lkBrushes();
    b.face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    b.shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    b.highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    b.text = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
    b.frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    b.pattern = lkCreatePatternBrush();
}

void UiDeleteSharedBrushes()
{
    LkBrushes& b = lkBrushes();
    for (HBRUSH* brush : {&b.face, &b.shadow, &b.highlight, &b.text, &b.frame, &b.pattern})
        lkDeleteBrush(brush);
}

void UiSysColorChange()
{
    UiDeleteSharedBrushes();
    UiCreateSharedBrushes();
}

HBRUSH UiGetFaceBrush()
{
    return lkBrushes().face;
}

HBRUSH UiGetShadowBrush()
{
    return lkBrushes().shadow;
}

HBRUSH UiGetHighlightBrush()
{
    return lkBrushes().highlight;
}

HBRUSH UiGetTextBrush()
{
    return lkBrushes().text;
}

HBRUSH UiGetFrameBrush()
{
    return lkBrushes().frame;
}

HBRUSH UiGetPatternBrush()
{
    return lkBrushes().pattern;
}
