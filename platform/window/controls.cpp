// The standard control classes in one place, and the behaviour and drawing they share.
#include "platform/window/control_internal.h"
#include "platform/window/wnd_internal.h"
#include "platform/window/wndclass.h"

#include "platform/system/codepage.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

void registerControl(LPCSTR name, WNDPROC proc, UINT style, LPCSTR cursor)
{
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    WndRegisterSystemClass(wc);
}

} // namespace

void WndRegisterControlClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const UINT redraw = CS_HREDRAW | CS_VREDRAW;
    registerControl("Button", ButtonWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
    registerControl("Static", StaticWndProc, CS_DBLCLKS, IDC_ARROW);
    registerControl("Edit", EditWndProc, CS_DBLCLKS, IDC_IBEAM);
    registerControl("ListBox", ListBoxWndProc, CS_DBLCLKS, IDC_ARROW);
    registerControl(kComboListClass, ListBoxWndProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
    registerControl("ComboBox", ComboBoxWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
    registerControl("ScrollBar", ScrollBarWndProc, CS_DBLCLKS | redraw, IDC_ARROW);
}

HFONT Control::currentFont() const
{
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HWND CtlNotifyTarget(HWND hwnd)
{
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)
        return GetParent(hwnd);
    return GetWindow(hwnd, GW_OWNER);
}

void Control::notify(int code) const
{
    HWND target = notifyTarget();
    if (target)
        SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id()), static_cast<WORD>(code)),
                    reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CtlDefault(Control* ctl, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETFONT:
        if (ctl) {
            ctl->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam))
                InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT: return ctl ? reinterpret_cast<LRESULT>(ctl->font) : 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_ERASEBKGND: return 1; // the controls paint their whole client area
    case WM_NCDESTROY:
        SetWindowLongPtr(hwnd, 0, 0);
        delete ctl;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

HBRUSH CtlColor(const Control& ctl, HDC dc, UINT ctlColorMsg)
{
    HWND hwnd = ctl.hwnd;
    HWND target = ctl.notifyTarget();
    HBRUSH brush = nullptr;
    if (target)
        brush = reinterpret_cast<HBRUSH>(SendMessage(target, ctlColorMsg, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(hwnd)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProc(hwnd, ctlColorMsg, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hwnd)));
    return brush;
}

int CtlLineHeight(HWND hwnd, HFONT font)
{
    HDC dc = GetDC(hwnd);
    TEXTMETRIC tm{};
    {
        CtlSelect select(dc, font ? font : GetStockObject(SYSTEM_FONT));
        GetTextMetrics(dc, &tm);
    }
    ReleaseDC(hwnd, dc);
    return std::max<int>(tm.tmHeight, 1);
}

void CtlPress::start(HWND hwnd, const RECT& partRect)
{
    part = partRect;
    tracking = true;
    inside = true;
    SetCapture(hwnd);
}

bool CtlPress::move(POINT pt)
{
    if (!tracking)
        return false;
    bool now = PtInRect(&part, pt) != FALSE;
    bool changed = now != inside;
    inside = now;
    return changed;
}

bool CtlPress::finish(HWND hwnd)
{
    bool wasInside = tracking && inside;
    tracking = false;
    inside = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return wasInside;
}

void CtlDrawFace(HDC dc, const RECT& rect, bool pressed)
{
    WndDrawButtonFace(dc, rect, pressed);
}

void CtlDrawFocus(HDC dc, const RECT& rect)
{
    // DrawFocusRect inverts; text colours must not tint it.
    COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &rect);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

void CtlDrawArrowGlyph(HDC dc, const RECT& rect, CtlArrow direction, bool enabled)
{
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    int cx = (rect.left + rect.right) / 2;
    int cy = (rect.top + rect.bottom) / 2;
    bool vertical = direction == CtlArrow::Up || direction == CtlArrow::Down;
    bool pointsBack = direction == CtlArrow::Up || direction == CtlArrow::Left;
    // Four rows, the tip row one pixel wide.
    for (int i = 0; i < 4; ++i) {
        int half = pointsBack ? i : 3 - i;
        RECT row = vertical ? RECT{cx - half, cy - 2 + i, cx + half + 1, cy - 1 + i}
                            : RECT{cx - 2 + i, cy - half, cx - 1 + i, cy + half + 1};
        FillRect(dc, &row, brush);
    }
}

bool CtlStartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return text.size() >= n && AnsiCompareNoCase(std::string_view(text).substr(0, n), prefix) == 0;
}

} // namespace platform
