// The tool bar ("ToolbarWindow32"): a row of push, check and check-group buttons that tell the
// parent of a click with WM_COMMAND. InitCommonControls registers the class.
#include "platform/window/commctrl_internal.h"
#include "platform/window/control_internal.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr int kTextPadX = 6;
constexpr int kTextPadY = 3;
constexpr int kSeparatorWidth = 8;

struct ToolButton {
    TBBUTTON button{};
    std::string text;
};

struct Toolbar : Control {
    using Control::Control;
    std::vector<ToolButton> buttons;
    CtlPress press;
    int pressed = -1; // the button under a press of the left button

    int count() const { return static_cast<int>(buttons.size()); }
};

int indexOf(const Toolbar& t, int command)
{
    for (int i = 0; i < t.count(); ++i)
        if (!(t.buttons[static_cast<size_t>(i)].button.fsStyle & TBSTYLE_SEP) &&
            t.buttons[static_cast<size_t>(i)].button.idCommand == command)
            return i;
    return -1;
}

std::vector<RECT> buttonRects(const Toolbar& t)
{
    const int height = CtlLineHeight(t.hwnd, t.currentFont()) + 2 * kTextPadY;
    std::vector<RECT> rects;
    int x = 0;
    for (const ToolButton& b : t.buttons) {
        int width = kSeparatorWidth;
        if (!(b.button.fsStyle & TBSTYLE_SEP))
            width = b.text.empty() ? height : CtlTextWidth(t.hwnd, t.currentFont(), b.text) + 2 * kTextPadX;
        rects.push_back(RECT{x, 0, x + width, height});
        x += width;
    }
    return rects;
}

bool isCheckGroup(const ToolButton& b) { return (b.button.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP; }

// Checks or clears a button; a checked check-group button clears the others of its group.
void setChecked(Toolbar& t, int index, bool checked)
{
    ToolButton& b = t.buttons[static_cast<size_t>(index)];
    if (checked && isCheckGroup(b)) {
        for (int i = index - 1; i >= 0 && isCheckGroup(t.buttons[static_cast<size_t>(i)]); --i)
            t.buttons[static_cast<size_t>(i)].button.fsState &= ~TBSTATE_CHECKED;
        for (int i = index + 1; i < t.count() && isCheckGroup(t.buttons[static_cast<size_t>(i)]); ++i)
            t.buttons[static_cast<size_t>(i)].button.fsState &= ~TBSTATE_CHECKED;
    }
    if (checked)
        b.button.fsState |= TBSTATE_CHECKED;
    else
        b.button.fsState &= ~TBSTATE_CHECKED;
    InvalidateRect(t.hwnd, nullptr, TRUE);
}

void click(Toolbar& t, int index)
{
    const TBBUTTON& b = t.buttons[static_cast<size_t>(index)].button;
    if (isCheckGroup(t.buttons[static_cast<size_t>(index)]))
        setChecked(t, index, true);
    else if (b.fsStyle & TBSTYLE_CHECK)
        setChecked(t, index, !(b.fsState & TBSTATE_CHECKED));
    SendMessage(CtlNotifyTarget(t.hwnd), WM_COMMAND, MAKEWPARAM(b.idCommand, 0), reinterpret_cast<LPARAM>(t.hwnd));
}

void paintToolbar(Toolbar& t, HDC dc)
{
    RECT client;
    GetClientRect(t.hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DcSelect select(dc, t.currentFont());
    SetBkMode(dc, TRANSPARENT);
    const std::vector<RECT> rects = buttonRects(t);
    for (int i = 0; i < t.count(); ++i) {
        const ToolButton& b = t.buttons[static_cast<size_t>(i)];
        if (b.button.fsStyle & TBSTYLE_SEP)
            continue;
        RECT r = rects[static_cast<size_t>(i)];
        const bool down = (b.button.fsState & TBSTATE_CHECKED) || (i == t.pressed && t.press.inside);
        CtlDrawFace(dc, r, down);
        const bool enabled = IsWindowEnabled(t.hwnd) && (b.button.fsState & TBSTATE_ENABLED);
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        if (down)
            OffsetRect(&r, 1, 1);
        DrawText(dc, b.text.c_str(), static_cast<int>(b.text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

LRESULT addButtons(Toolbar& t, WPARAM count, const TBBUTTON* buttons)
{
    if (!buttons)
        return FALSE;
    for (WPARAM i = 0; i < count; ++i) {
        ToolButton b;
        b.button = buttons[i];
        if (b.button.iString)
            b.text = reinterpret_cast<const char*>(b.button.iString);
        t.buttons.push_back(b);
    }
    InvalidateRect(t.hwnd, nullptr, TRUE);
    return TRUE;
}

int buttonAt(const Toolbar& t, POINT pt)
{
    const std::vector<RECT> rects = buttonRects(t);
    for (int i = 0; i < t.count(); ++i)
        if (PtInRect(&rects[static_cast<size_t>(i)], pt) && !(t.buttons[static_cast<size_t>(i)].button.fsStyle & TBSTYLE_SEP))
            return i;
    return -1;
}

LRESULT toolbarHandler(Toolbar& t, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_ADDBUTTONS: return addButtons(t, wParam, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_BUTTONCOUNT: return t.count();
    case TB_COMMANDTOINDEX: return indexOf(t, static_cast<int>(wParam));
    case TB_GETBUTTON:
        if (wParam >= t.buttons.size() || !lParam)
            return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = t.buttons[wParam].button;
        return TRUE;
    case TB_GETITEMRECT:
        if (wParam >= t.buttons.size() || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = buttonRects(t)[wParam];
        return TRUE;
    case TB_ISBUTTONCHECKED: {
        const int i = indexOf(t, static_cast<int>(wParam));
        return i < 0 ? -1 : (t.buttons[static_cast<size_t>(i)].button.fsState & TBSTATE_CHECKED) != 0;
    }
    case TB_CHECKBUTTON: {
        const int i = indexOf(t, static_cast<int>(wParam));
        if (i < 0)
            return FALSE;
        setChecked(t, i, LOWORD(lParam) != 0);
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        const int i = buttonAt(t, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (i < 0 || !(t.buttons[static_cast<size_t>(i)].button.fsState & TBSTATE_ENABLED))
            return 0;
        t.pressed = i;
        t.press.start(t.hwnd, buttonRects(t)[static_cast<size_t>(i)]);
        InvalidateRect(t.hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (t.press.move(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            InvalidateRect(t.hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        if (!t.press.tracking)
            return 0;
        const int i = t.pressed;
        const bool inside = t.press.finish(t.hwnd);
        t.pressed = -1;
        InvalidateRect(t.hwnd, nullptr, TRUE);
        if (inside && i >= 0 && i < t.count())
            click(t, i);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != t.hwnd && t.press.tracking) {
            t.press.tracking = false;
            t.pressed = -1;
            InvalidateRect(t.hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_PAINT: return CtlPaint(t, paintToolbar);
    default: return CtlDefault(&t, t.hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<Toolbar>(hwnd, msg, wParam, lParam, toolbarHandler);
}

} // namespace platform
