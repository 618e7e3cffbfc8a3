// The "Button" class: push and default push buttons, check boxes (two and three states), radio
// buttons (automatic ones check themselves and clear the rest of their group), group boxes and
// owner-drawn buttons that ask their parent to draw them with WM_DRAWITEM.
#include "platform/window/control_internal.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kBoxSize = 13;   // check box and radio button square
constexpr int kTextGap = 4;    // between the box and the text

struct Button : Control {
    using Control::Control;
    UINT state = 0;            // BST_ check bits, BST_PUSHED, BST_FOCUS
    CtlPress press;
    bool spacePressed = false;

    UINT type() const { return style() & BS_TYPEMASK; }
    UINT check() const { return state & 3; }
    bool isPush() const
    {
        UINT t = type();
        return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON;
    }
    bool isRadio() const { return type() == BS_RADIOBUTTON || type() == BS_AUTORADIOBUTTON; }
    bool isCheck() const
    {
        UINT t = type();
        return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
    }
};

UINT dialogCode(const Button& b)
{
    switch (b.type()) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

UINT textFormat(DWORD style, bool singleLineDefault)
{
    UINT format = DT_NOCLIP;
    switch (style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= singleLineDefault ? DT_CENTER : DT_LEFT; break;
    }
    if (style & BS_MULTILINE)
        format |= DT_WORDBREAK;
    else
        format |= DT_SINGLELINE | DT_VCENTER;
    return format;
}

// Draws the caption in `area` and returns the rectangle it covers (for the focus rectangle).
RECT drawCaption(HWND hwnd, HDC dc, RECT area, UINT format)
{
    char text[512];
    int n = GetWindowText(hwnd, text, sizeof(text));
    RECT bounds = area;
    DrawText(dc, text, n, &bounds, (format & ~DT_VCENTER) | DT_CALCRECT);
    // Place the measured box inside the area as the format does.
    int w = bounds.right - bounds.left;
    int h = bounds.bottom - bounds.top;
    int x = area.left;
    if (format & DT_CENTER)
        x = (area.left + area.right - w) / 2;
    else if (format & DT_RIGHT)
        x = area.right - w;
    int y = (format & DT_VCENTER) || !(format & DT_WORDBREAK) ? (area.top + area.bottom - h) / 2 : area.top;
    bounds = RECT{x, y, x + w, y + h};
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    if (n > 0)
        DrawText(dc, text, n, &area, format);
    return bounds;
}

void drawPush(Button& b, HDC dc, RECT r)
{
    CtlColor(b, dc, WM_CTLCOLORBTN);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    if (b.type() == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    bool pushed = (b.state & BST_PUSHED) || (b.check() && (b.style() & BS_PUSHLIKE));
    CtlDrawFace(dc, r, pushed);
    RECT text = r;
    InflateRect(&text, -3, -3);
    if (pushed)
        OffsetRect(&text, 1, 1);
    drawCaption(b.hwnd, dc, text, textFormat(b.style(), true));
    if (b.state & BST_FOCUS) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        CtlDrawFocus(dc, focus);
    }
}

void drawCheckMark(HDC dc, const RECT& box, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    // A tick of 7 columns, 3 pixels tall, starting low on the left.
    int x0 = box.left + 3;
    int y0 = box.top + 5;
    for (int i = 0; i < 7; ++i) {
        int dy = i < 3 ? i : 4 - i;
        RECT column{x0 + i, y0 + dy, x0 + i + 1, y0 + dy + 3};
        FillRect(dc, &column, brush);
    }
    DeleteObject(brush);
}

void drawCheckOrRadio(Button& b, HDC dc, RECT r)
{
    HBRUSH background = CtlColor(b, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, background);
    SetBkMode(dc, TRANSPARENT);
    bool leftText = (b.style() & BS_LEFTTEXT) != 0;
    int top = (r.top + r.bottom - kBoxSize) / 2;
    RECT box = leftText ? RECT{r.right - kBoxSize, top, r.right, top + kBoxSize}
                        : RECT{r.left, top, r.left + kBoxSize, top + kBoxSize};
    bool enabled = IsWindowEnabled(b.hwnd) != FALSE;
    bool pushed = (b.state & BST_PUSHED) != 0;
    int fill = (pushed || !enabled) ? COLOR_BTNFACE : COLOR_WINDOW;
    COLORREF mark = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (b.isRadio()) {
        HPEN rim = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        {
            DcSelect pen(dc, rim);
            DcSelect brush(dc, GetSysColorBrush(fill));
            Ellipse(dc, box.left, box.top, box.right - 1, box.bottom - 1);
        }
        DeleteObject(rim);
        if (b.check()) {
            HBRUSH dot = CreateSolidBrush(mark);
            int cx = (box.left + box.right - 1) / 2;
            int cy = (box.top + box.bottom - 1) / 2;
            RECT d{cx - 2, cy - 1, cx + 2, cy + 3};
            FillRect(dc, &d, dot);
            RECT d2{cx - 1, cy - 2, cx + 1, cy + 4};
            FillRect(dc, &d2, dot);
            DeleteObject(dot);
        }
    } else {
        RECT inner = box;
        FillRect(dc, &inner, GetSysColorBrush(b.check() == BST_INDETERMINATE ? COLOR_BTNFACE : fill));
        DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT);
        if (b.check() == BST_CHECKED)
            drawCheckMark(dc, box, mark);
        else if (b.check() == BST_INDETERMINATE)
            drawCheckMark(dc, box, GetSysColor(COLOR_BTNSHADOW));
    }
    RECT text = r;
    if (leftText)
        text.right = box.left - kTextGap;
    else
        text.left = box.right + kTextGap;
    UINT format = textFormat(b.style(), false);
    if (leftText && !(b.style() & BS_CENTER))
        format = (format & ~(DT_CENTER | DT_RIGHT)) | DT_RIGHT;
    RECT caption = drawCaption(b.hwnd, dc, text, format);
    if (b.state & BST_FOCUS) {
        InflateRect(&caption, 1, 1);
        IntersectRect(&caption, &caption, &r);
        CtlDrawFocus(dc, caption);
    }
}

void drawGroupBox(Button& b, HDC dc, RECT r)
{
    HBRUSH background = CtlColor(b, dc, WM_CTLCOLORSTATIC);
    int lineHeight = CtlLineHeight(b.hwnd, b.currentFont());
    RECT frame = r;
    frame.top += lineHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    char text[256];
    int n = GetWindowText(b.hwnd, text, sizeof(text));
    if (n > 0) {
        RECT label{r.left + 8, r.top, r.right - 8, r.top + lineHeight};
        DrawText(dc, text, n, &label, DT_SINGLELINE | DT_CALCRECT);
        label.left -= 2;
        label.right += 2;
        FillRect(dc, &label, background);
        label.left += 2;
        SetBkMode(dc, TRANSPARENT);
        drawCaption(b.hwnd, dc, label, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
    }
}

void drawOwner(Button& b, HDC dc, const RECT& r, UINT action)
{
    UINT itemState = 0;
    if (b.state & BST_PUSHED)
        itemState |= ODS_SELECTED;
    if (b.state & BST_FOCUS)
        itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(b.hwnd))
        itemState |= ODS_DISABLED;
    DRAWITEMSTRUCT dis{ODT_BUTTON, static_cast<UINT>(b.id()), 0, action, itemState, b.hwnd, dc, r, 0};
    HWND target = b.notifyTarget();
    if (target)
        SendMessage(target, WM_DRAWITEM, static_cast<WPARAM>(b.id()), reinterpret_cast<LPARAM>(&dis));
}

void paint(Button& b, HDC dc, UINT ownerAction)
{
    RECT r;
    GetClientRect(b.hwnd, &r);
    DcSelect font(dc, b.currentFont());
    if (b.type() == BS_OWNERDRAW)
        drawOwner(b, dc, r, ownerAction);
    else if (b.isPush())
        drawPush(b, dc, r);
    else if (b.type() == BS_GROUPBOX)
        drawGroupBox(b, dc, r);
    else
        drawCheckOrRadio(b, dc, r);
}

void paintWhole(Button& b, HDC dc)
{
    paint(b, dc, ODA_DRAWENTIRE);
}

// State changes outside WM_PAINT are drawn at once, so a press shows while the button is held.
void redraw(Button& b, UINT ownerAction)
{
    if (!IsWindowVisible(b.hwnd))
        return;
    DcWindow dc(b.hwnd);
    paint(b, dc, ownerAction);
}

void setPushed(Button& b, bool pushed)
{
    if (((b.state & BST_PUSHED) != 0) == pushed)
        return;
    b.state = pushed ? (b.state | BST_PUSHED) : (b.state & ~BST_PUSHED);
    redraw(b, ODA_SELECT);
}

void setCheck(Button& b, UINT check)
{
    if (!b.isCheck() && !b.isRadio() && !(b.style() & BS_PUSHLIKE))
        return;
    UINT t = b.type();
    if (check > BST_INDETERMINATE || (check == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE))
        check = BST_CHECKED;
    if (b.check() == check)
        return;
    b.state = (b.state & ~3u) | check;
    redraw(b, ODA_SELECT);
}

bool hasStyleBit(HWND hwnd, DWORD bit)
{
    return (GetWindowLong(hwnd, GWL_STYLE) & bit) != 0;
}

// Clears the other radio buttons of the group: the siblings from the nearest WS_GROUP control
// at or before the button up to the next WS_GROUP control.
void clearGroup(HWND self)
{
    HWND start = self;
    while (!hasStyleBit(start, WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev)
            break;
        start = prev;
    }
    for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != start && hasStyleBit(c, WS_GROUP))
            break;
        if (c != self && (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// A completed press: automatic buttons change their check, then the parent hears BN_CLICKED.
void click(Button& b)
{
    HWND hwnd = b.hwnd;
    switch (b.type()) {
    case BS_AUTOCHECKBOX: setCheck(b, b.check() ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTO3STATE: setCheck(b, (b.check() + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        setCheck(b, BST_CHECKED);
        clearGroup(hwnd);
        break;
    default: break;
    }
    if (IsWindow(hwnd))
        if (Button* still = CtlGet<Button>(hwnd))
            still->notify(BN_CLICKED);
}

void cancelPress(Button& b)
{
    b.press.finish(b.hwnd);
    b.spacePressed = false;
    setPushed(b, false);
}

LRESULT buttonMessage(Button& b, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = b.hwnd;
    switch (msg) {
    case WM_GETDLGCODE: return dialogCode(b);
    case WM_NCHITTEST:
        if (b.type() == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: return CtlPaint(b, paintWhole);
    case WM_LBUTTONDBLCLK:
        if ((b.isRadio() || b.type() == BS_OWNERDRAW) && (b.style() & BS_NOTIFY)) {
            b.notify(BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN: {
        if (b.type() == BS_GROUPBOX)
            return 0;
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        b.press.start(hwnd, client);
        setPushed(b, true);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (b.press.move(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            setPushed(b, b.press.inside);
        return 0;
    case WM_LBUTTONUP:
        if (b.press.tracking) {
            b.press.move(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            bool inside = b.press.finish(hwnd);
            setPushed(b, false);
            if (inside)
                click(b);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (b.press.tracking && reinterpret_cast<HWND>(lParam) != hwnd)
            cancelPress(b);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !(lParam & (1 << 30)) && b.type() != BS_GROUPBOX) {
            b.spacePressed = true;
            setPushed(b, true);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && b.spacePressed) {
            b.spacePressed = false;
            setPushed(b, false);
            click(b);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
        b.state |= BST_FOCUS;
        redraw(b, ODA_FOCUS);
        if (b.style() & BS_NOTIFY)
            b.notify(BN_SETFOCUS);
        // An automatic radio button reached by the keyboard checks itself.
        if (IsWindow(hwnd) && b.type() == BS_AUTORADIOBUTTON && !b.check() && !b.press.tracking &&
            GetKeyState(VK_LBUTTON) >= 0)
            click(b);
        return 0;
    case WM_KILLFOCUS:
        b.state &= ~BST_FOCUS;
        if (b.press.tracking || b.spacePressed)
            cancelPress(b);
        redraw(b, ODA_FOCUS);
        if (b.style() & BS_NOTIFY)
            b.notify(BN_KILLFOCUS);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case BM_GETCHECK: return b.check();
    case BM_SETCHECK: setCheck(b, static_cast<UINT>(wParam)); return 0;
    case BM_GETSTATE: return b.state;
    case BM_SETSTATE: setPushed(b, wParam != 0); return 0;
    case BM_SETSTYLE: {
        DWORD style = (b.style() & ~static_cast<DWORD>(0xFFFF)) | (static_cast<DWORD>(wParam) & 0xFFFF);
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(hwnd) && b.type() != BS_GROUPBOX) {
            setPushed(b, true);
            setPushed(b, false);
            click(b);
        }
        return 0;
    default: return CtlDefault(&b, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<Button>(hwnd, msg, wParam, lParam, buttonMessage);
}

} // namespace platform
