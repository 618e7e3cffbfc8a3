// Non-client areas: frame thicknesses, WM_NCCALCSIZE, hit testing, painting of frames, captions
// and caption buttons in the classic look, and pressing the caption buttons.
#include "platform/window/wnd_internal.h"
#include "platform/window/menu_internal.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

#include <algorithm>
#include <map>

namespace platform {

namespace {

int frameThickness(DWORD style, DWORD exStyle)
{
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_STATICEDGE)
        frame += GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        frame += GetSystemMetrics(SM_CXEDGE);
    return frame;
}

// The frame without the client edge: where the caption and menu bar sit inside.
int outerFrame(DWORD style, DWORD exStyle)
{
    return frameThickness(style, exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
}

bool hasCaption(const Wnd* w)
{
    return (w->style & WS_CAPTION) == WS_CAPTION;
}

int captionHeight(const Wnd* w)
{
    return GetSystemMetrics((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

bool hasMenuBar(const Wnd* w)
{
    return !WndIsChild(w) && w->id != 0;
}

RECT windowBox(const Wnd* w)
{
    return RECT{0, 0, w->window.right - w->window.left, w->window.bottom - w->window.top};
}

// The caption bar (without the line beneath it), in window coordinates.
RECT captionRect(const Wnd* w)
{
    int f = outerFrame(w->style, w->exStyle);
    RECT box = windowBox(w);
    return RECT{f, f, box.right - f, f + captionHeight(w) - 1};
}

void fillSys(HDC dc, int left, int top, int right, int bottom, int colour)
{
    RECT r{left, top, right, bottom};
    WndFill(dc, r, colour);
}

void drawGlyph(HDC dc, const RECT& r, int hit, bool maximized, bool enabled)
{
    int colour = enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    switch (hit) {
    case HTCLOSE:
        for (int i = -3; i <= 3; ++i) {
            fillSys(dc, cx + i - 1, cy + i, cx + i + 1, cy + i + 1, colour);
            fillSys(dc, cx + i - 1, cy - i, cx + i + 1, cy - i + 1, colour);
        }
        break;
    case HTMINBUTTON: fillSys(dc, cx - 4, cy + 2, cx + 2, cy + 4, colour); break;
    case HTMAXBUTTON:
        if (maximized) {
            RECT back{cx - 2, cy - 5, cx + 5, cy + 1};
            RECT front{cx - 5, cy - 2, cx + 2, cy + 4};
            for (const RECT& b : {back, front}) {
                fillSys(dc, b.left, b.top, b.right, b.bottom, colour);
                fillSys(dc, b.left + 1, b.top + 2, b.right - 1, b.bottom - 1, COLOR_BTNFACE);
            }
        } else {
            fillSys(dc, cx - 5, cy - 5, cx + 4, cy + 4, colour);
            fillSys(dc, cx - 4, cy - 3, cx + 3, cy + 3, COLOR_BTNFACE);
        }
        break;
    case HTHELP: {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(colour));
        RECT t = r;
        DrawText(dc, "?", 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        break;
    }
    default: break;
    }
}

} // namespace

HBITMAP WndCaptionGlyph(int hit)
{
    static std::map<int, HBITMAP> glyphs;
    auto found = glyphs.find(hit);
    if (found != glyphs.end())
        return found->second;
    constexpr int kWidth = 16, kHeight = 14;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT r{0, 0, kWidth, kHeight};
    if (hit == HTSYSMENU) {
        // The window's symbol, as its caption shows it.
        WndFill(dc, r, COLOR_MENU);
        RECT icon{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        WndFill(dc, icon, COLOR_WINDOWFRAME);
        RECT inner{icon.left + 1, icon.top + 3, icon.right - 1, icon.bottom - 1};
        WndFill(dc, inner, COLOR_WINDOW);
    } else {
        WndDrawButtonFace(dc, r, false);
        drawGlyph(dc, r, hit, true, true);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    glyphs[hit] = bitmap;
    return bitmap;
}

void WndFill(HDC hdc, const RECT& rect, int sysColour)
{
    FillRect(hdc, &rect, GetSysColorBrush(sysColour));
}

void WndDrawButtonFace(HDC hdc, RECT rect, bool pressed)
{
    WndFill(hdc, rect, COLOR_BTNFACE);
    DrawEdge(hdc, &rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

RECT WndNonClientInsets(DWORD style, DWORD exStyle, bool menu)
{
    int f = frameThickness(style, exStyle);
    RECT r{f, f, f, f};
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (menu)
        r.top += GetSystemMetrics(SM_CYMENU);
    return r;
}

LRESULT WndNcCalcSize(Wnd* w, BOOL, LPARAM lParam)
{
    RECT* r = reinterpret_cast<RECT*>(lParam);
    RECT insets = WndNonClientInsets(w->style, w->exStyle, hasMenuBar(w));
    r->left += insets.left;
    r->top += insets.top;
    r->right -= insets.right;
    r->bottom -= insets.bottom;
    if (w->vscroll.shown && r->right - r->left >= GetSystemMetrics(SM_CXVSCROLL))
        r->right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w->hscroll.shown && r->bottom - r->top >= GetSystemMetrics(SM_CYHSCROLL))
        r->bottom -= GetSystemMetrics(SM_CYHSCROLL);
    if (r->right < r->left)
        r->right = r->left;
    if (r->bottom < r->top)
        r->bottom = r->top;
    return 0;
}

bool WndCaptionButtonRect(Wnd* w, int hit, RECT* out)
{
    if (!hasCaption(w))
        return false;
    RECT cap = captionRect(w);
    int height = cap.bottom - cap.top;
    int bw = (w->exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CXSMSIZE) : GetSystemMetrics(SM_CXSIZE) - 2;
    int bh = height - 4;
    int top = cap.top + 2;
    if (hit == HTSYSMENU) {
        if (!(w->style & WS_SYSMENU) || (w->exStyle & WS_EX_TOOLWINDOW) ||
            (w->exStyle & WS_EX_DLGMODALFRAME))
            return false;
        *out = RECT{cap.left + 1, cap.top + 1, cap.left + height - 1, cap.bottom - 1};
        return true;
    }
    if (!(w->style & WS_SYSMENU))
        return false;
    int right = cap.right - 2;
    RECT close{right - bw, top, right, top + bh};
    if (hit == HTCLOSE) {
        *out = close;
        return true;
    }
    right = close.left - 2;
    bool minMax = (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && !(w->exStyle & WS_EX_TOOLWINDOW);
    if (hit == HTMAXBUTTON || hit == HTMINBUTTON) {
        if (!minMax)
            return false;
        RECT max{right - bw, top, right, top + bh};
        *out = hit == HTMAXBUTTON ? max : RECT{max.left - bw, top, max.left, top + bh};
        return true;
    }
    if (hit == HTHELP) {
        if (!(w->exStyle & WS_EX_CONTEXTHELP) || minMax)
            return false;
        *out = RECT{right - bw, top, right, top + bh};
        return true;
    }
    return false;
}

LRESULT WndNcHitTest(Wnd* w, POINT pt)
{
    RECT screen = WndScreenWindow(w);
    if (!PtInRect(&screen, pt))
        return HTNOWHERE;
    if (w->style & WS_MINIMIZE)
        return HTCAPTION;
    POINT p{pt.x - screen.left, pt.y - screen.top};
    RECT client = WndClientInWindow(w);
    if (PtInRect(&client, p))
        return HTCLIENT;
    RECT box = windowBox(w);
    int f = outerFrame(w->style, w->exStyle);
    if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
        int corner = GetSystemMetrics(SM_CYCAPTION) + f;
        bool left = p.x < f, right = p.x >= box.right - f, top = p.y < f, bottom = p.y >= box.bottom - f;
        if (left || right || top || bottom) {
            bool nearLeft = p.x < corner, nearRight = p.x >= box.right - corner;
            bool nearTop = p.y < corner, nearBottom = p.y >= box.bottom - corner;
            if ((top && nearLeft) || (left && nearTop))
                return HTTOPLEFT;
            if ((top && nearRight) || (right && nearTop))
                return HTTOPRIGHT;
            if ((bottom && nearLeft) || (left && nearBottom))
                return HTBOTTOMLEFT;
            if ((bottom && nearRight) || (right && nearBottom))
                return HTBOTTOMRIGHT;
            return left ? HTLEFT : right ? HTRIGHT : top ? HTTOP : HTBOTTOM;
        }
    } else if (p.x < f || p.y < f || p.x >= box.right - f || p.y >= box.bottom - f) {
        return HTBORDER;
    }
    if (hasCaption(w)) {
        RECT cap = captionRect(w);
        cap.bottom += 1;
        if (PtInRect(&cap, p)) {
            for (int hit : {HTSYSMENU, HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP}) {
                RECT b;
                if (WndCaptionButtonRect(w, hit, &b) && PtInRect(&b, p))
                    return hit;
            }
            return HTCAPTION;
        }
    }
    if (hasMenuBar(w)) {
        int top = f + (hasCaption(w) ? captionHeight(w) : 0);
        RECT bar{f, top, box.right - f, top + GetSystemMetrics(SM_CYMENU)};
        if (PtInRect(&bar, p))
            return HTMENU;
    }
    for (int bar : {SB_VERT, SB_HORZ}) {
        RECT r = WndScrollBarRect(w, bar);
        if (PtInRect(&r, p))
            return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    }
    if (w->vscroll.shown && w->hscroll.shown) {
        RECT v = WndScrollBarRect(w, SB_VERT);
        RECT grip{v.left, v.bottom, v.right, v.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        if (PtInRect(&grip, p))
            return (w->style & WS_THICKFRAME) ? HTGROWBOX : HTNOWHERE;
    }
    return HTBORDER;
}

void WndNcPaint(Wnd* w, bool active)
{
    HWND hwnd = w->handle;
    RECT screenClient = WndScreenClient(w);
    HRGN exclude = CreateRectRgnIndirect(&screenClient);
    HDC dc = GetDCEx(hwnd, exclude, DCX_WINDOW | DCX_USESTYLE | DCX_EXCLUDERGN);
    DeleteObject(exclude);
    if (!dc)
        return;
    RECT box = windowBox(w);
    RECT r = box;
    if (w->style & WS_THICKFRAME) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        int inner = GetSystemMetrics(SM_CXFRAME) - 2;
        for (int i = 0; i < inner; ++i) {
            HBRUSH b = GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
            FrameRect(dc, &r, b);
            InflateRect(&r, -1, -1);
        }
    } else if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        InflateRect(&r, -1, -1);
    } else if (w->style & WS_BORDER) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if (hasCaption(w)) {
        RECT cap = captionRect(w);
        WndFill(dc, cap, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        fillSys(dc, cap.left, cap.bottom, cap.right, cap.bottom + 1, COLOR_BTNFACE);
        RECT text = cap;
        text.left += 2;
        RECT b;
        if (WndCaptionButtonRect(w, HTSYSMENU, &b)) {
            // The window's symbol: a small framed window.
            RECT icon{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
            WndFill(dc, icon, COLOR_WINDOWFRAME);
            RECT inner{icon.left + 1, icon.top + 3, icon.right - 1, icon.bottom - 1};
            WndFill(dc, inner, COLOR_WINDOW);
            text.left = b.right + 2;
        }
        for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP})
            if (WndCaptionButtonRect(w, hit, &b)) {
                WndDrawButtonFace(dc, b, false);
                bool enabled = !(hit == HTCLOSE && (w->cls->style & CS_NOCLOSE)) &&
                               !(hit == HTMAXBUTTON && !(w->style & WS_MAXIMIZEBOX)) &&
                               !(hit == HTMINBUTTON && !(w->style & WS_MINIMIZEBOX));
                drawGlyph(dc, b, hit, w->style & WS_MAXIMIZE, enabled);
                text.right = std::min(text.right, b.left - 2);
            }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawText(dc, w->text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    if (hasMenuBar(w))
        MenuDrawBar(w->handle, dc);
    if (w->exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
        RECT client = WndClientInWindow(w);
        RECT edge = client;
        if (w->vscroll.shown)
            edge.right += GetSystemMetrics(SM_CXVSCROLL);
        if (w->hscroll.shown)
            edge.bottom += GetSystemMetrics(SM_CYHSCROLL);
        int e = (w->exStyle & WS_EX_CLIENTEDGE) ? 2 : 1;
        InflateRect(&edge, e, e);
        DrawEdge(dc, &edge, (w->exStyle & WS_EX_CLIENTEDGE) ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
    }
    for (int bar : {SB_VERT, SB_HORZ})
        WndScrollBarDraw(w, dc, bar);
    if (w->vscroll.shown && w->hscroll.shown) {
        RECT v = WndScrollBarRect(w, SB_VERT);
        fillSys(dc, v.left, v.bottom, v.right, v.bottom + GetSystemMetrics(SM_CYHSCROLL), COLOR_BTNFACE);
    }
    ReleaseDC(hwnd, dc);
}

// Presses a caption button: it stays pressed while the mouse is on it and acts on release.
void WndNcButtonDown(Wnd* w, WPARAM hit, POINT)
{
    HWND hwnd = w->handle;
    RECT button;
    if (!WndCaptionButtonRect(w, static_cast<int>(hit), &button))
        return;
    if (hit == HTCLOSE && (w->cls->style & CS_NOCLOSE))
        return;
    auto draw = [&](bool pressed) {
        Wnd* cur = WndGet(hwnd);
        if (!cur)
            return;
        HDC dc = GetWindowDC(hwnd);
        WndDrawButtonFace(dc, button, pressed);
        RECT glyph = button;
        if (pressed)
            OffsetRect(&glyph, 1, 1);
        drawGlyph(dc, glyph, static_cast<int>(hit), cur->style & WS_MAXIMIZE, true);
        ReleaseDC(hwnd, dc);
    };
    bool inside = true;
    draw(true);
    SetCapture(hwnd);
    MSG msg;
    while (GetCapture() == hwnd && WndModalGet(&msg, MSGF_USER)) {
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            Wnd* cur = WndGet(hwnd);
            RECT screen = WndScreenWindow(cur);
            POINT p{msg.pt.x - screen.left, msg.pt.y - screen.top};
            bool now = PtInRect(&button, p);
            if (now != inside)
                draw(now);
            inside = now;
            if (msg.message == WM_LBUTTONUP)
                break;
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            inside = false;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (!IsWindow(hwnd))
        return;
    draw(false);
    if (!inside)
        return;
    Wnd* cur = WndGet(hwnd);
    WPARAM command = 0;
    switch (hit) {
    case HTCLOSE: command = SC_CLOSE; break;
    case HTMINBUTTON: command = SC_MINIMIZE; break;
    case HTMAXBUTTON: command = (cur->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE; break;
    case HTHELP: command = SC_CONTEXTHELP; break;
    default: return;
    }
    SendMessage(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(msg.pt.x, msg.pt.y));
}

} // namespace platform
