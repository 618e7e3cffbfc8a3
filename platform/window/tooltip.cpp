// The tool-tip control: the tools registered with TTM_ADDTOOL, the tool under the pointer of the
// relayed mouse messages, the initial delay and the pop-up that shows the tool's text, asked of
// the tool's window (TTN_NEEDTEXT) when the tool was registered with LPSTR_TEXTCALLBACK.
#include "platform/window/commctrl_internal.h"
#include "platform/window/control_internal.h"

#include "platform/system/resource.h"
#include "platform/gdi/dcscope.h"

#include <string>
#include <vector>

namespace platform {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT kInitialDelay = 500;
constexpr int kMargin = 2;
// The tip stands this far below the pointer.
constexpr int kBelowPointer = 20;

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::string text;
    bool callback = false; // the tool's window gives the text when it shows
};

struct ToolTip : Control {
    using Control::Control;
    std::vector<Tool> tools;
    bool active = true;
    int current = -1; // the tool under the pointer
    POINT pointer{0, 0};
};

// The tool a relayed message's point (in its window's client coordinates) lies on, or -1.
int toolAt(const ToolTip& t, const MSG& msg)
{
    POINT screen{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    ClientToScreen(msg.hwnd, &screen);
    for (size_t i = 0; i < t.tools.size(); ++i) {
        const Tool& tool = t.tools[i];
        RECT area{};
        if (tool.flags & TTF_IDISHWND) {
            HWND window = reinterpret_cast<HWND>(tool.id);
            if (window != msg.hwnd && !IsChild(window, msg.hwnd))
                continue;
            GetWindowRect(window, &area);
        } else {
            area = tool.rect;
            MapWindowPoints(tool.hwnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
        }
        if (PtInRect(&area, screen))
            return static_cast<int>(i);
    }
    return -1;
}

// The text of tool `i`: its own, or the answer of its window to TTN_NEEDTEXT: a text of its own,
// a string resource (hinst and the low word of lpszText) or what it wrote into szText.
std::string textOf(ToolTip& t, int i)
{
    const Tool& tool = t.tools[static_cast<size_t>(i)];
    if (!tool.callback)
        return tool.text;
    TOOLTIPTEXT request{};
    request.hdr.hwndFrom = t.hwnd;
    request.hdr.idFrom = tool.id;
    request.hdr.code = TTN_NEEDTEXT;
    request.uFlags = tool.flags;
    HWND owner = tool.hwnd;
    if (!owner || !IsWindow(owner))
        return std::string();
    SendMessage(owner, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&request));
    if (request.hinst && request.lpszText && IS_INTRESOURCE(request.lpszText)) {
        char buffer[80] = {};
        LoadString(request.hinst, LOWORD(reinterpret_cast<UINT_PTR>(request.lpszText)), buffer, sizeof(buffer));
        return buffer;
    }
    return CtlDispText(request.lpszText ? request.lpszText : request.szText, request.szText, sizeof(request.szText));
}

// The tool of `info` (its window and id), or -1.
int findTool(const ToolTip& t, const TOOLINFO& info)
{
    for (size_t i = 0; i < t.tools.size(); ++i)
        if (t.tools[i].hwnd == info.hwnd && t.tools[i].id == info.uId)
            return static_cast<int>(i);
    return -1;
}

void setText(Tool& tool, LPCSTR text)
{
    tool.callback = text == LPSTR_TEXTCALLBACK;
    tool.text = text && !tool.callback ? text : "";
}

void hideTip(ToolTip& t)
{
    KillTimer(t.hwnd, kShowTimer);
    if (IsWindowVisible(t.hwnd))
        ShowWindow(t.hwnd, SW_HIDE);
}

void showTip(ToolTip& t)
{
    if (t.current < 0 || t.current >= static_cast<int>(t.tools.size()))
        return;
    HWND hwnd = t.hwnd;
    std::string text = textOf(t, t.current);
    if (!IsWindow(hwnd) || t.current < 0)
        return;
    if (text.empty()) // nothing to show
        return;
    SetWindowText(t.hwnd, text.c_str());
    SIZE size{0, 0};
    if (DcWindow hdc(t.hwnd); hdc) {
        DcSelect font(hdc, t.currentFont());
        GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    }
    RECT rect{0, 0, size.cx + 2 * kMargin, size.cy + 2 * kMargin};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLong(t.hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(t.hwnd, GWL_EXSTYLE)));
    SetWindowPos(t.hwnd, HWND_TOPMOST, t.pointer.x, t.pointer.y + kBelowPointer, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void paintTip(ToolTip& t, HDC hdc)
{
    RECT rect;
    GetClientRect(t.hwnd, &rect);
    FillRect(hdc, &rect, GetSysColorBrush(COLOR_INFOBK));
    char text[256] = {};
    const int length = GetWindowText(t.hwnd, text, sizeof(text));
    DcSelect font(hdc, t.currentFont());
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    TextOut(hdc, kMargin, kMargin, text, length);
}

void relay(ToolTip& t, const MSG* msg)
{
    if (msg == nullptr)
        return;
    switch (msg->message) {
    case WM_MOUSEMOVE: {
        const int tool = toolAt(t, *msg);
        t.pointer = POINT{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
        ClientToScreen(msg->hwnd, &t.pointer);
        if (tool == t.current)
            return;
        hideTip(t);
        t.current = tool;
        if (t.active && tool >= 0)
            SetTimer(t.hwnd, kShowTimer, kInitialDelay, nullptr);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        hideTip(t);
        return;
    default:
        return;
    }
}

LRESULT toolTipHandler(ToolTip& t, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case TTM_ADDTOOL: {
        const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        if (info == nullptr)
            return FALSE;
        Tool tool;
        tool.flags = info->uFlags;
        tool.hwnd = info->hwnd;
        tool.id = info->uId;
        tool.rect = info->rect;
        setText(tool, info->lpszText);
        t.tools.push_back(std::move(tool));
        return TRUE;
    }
    case TTM_DELTOOL: {
        const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        int i = info ? findTool(t, *info) : -1;
        if (i < 0)
            return 0;
        if (i == t.current) {
            hideTip(t);
            t.current = -1;
        } else if (i < t.current) {
            --t.current;
        }
        t.tools.erase(t.tools.begin() + i);
        return 0;
    }
    case TTM_NEWTOOLRECT:
    case TTM_UPDATETIPTEXT: {
        const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        int i = info ? findTool(t, *info) : -1;
        if (i < 0)
            return 0;
        Tool& tool = t.tools[static_cast<size_t>(i)];
        if (msg == TTM_NEWTOOLRECT)
            tool.rect = info->rect;
        else
            setText(tool, info->lpszText);
        return 0;
    }
    case TTM_POP:
        hideTip(t);
        return 0;
    case TTM_ACTIVATE:
        t.active = wParam != 0;
        if (!t.active)
            hideTip(t);
        return 0;
    case TTM_RELAYEVENT:
        relay(t, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(t.tools.size());
    case WM_TIMER:
        if (wParam == kShowTimer) {
            KillTimer(t.hwnd, kShowTimer);
            showTip(t);
        }
        return 0;
    case WM_PAINT:
        return CtlPaint(t, paintTip);
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        return CtlDefault(&t, t.hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ToolTipWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<ToolTip>(hwnd, msg, wParam, lParam, toolTipHandler);
}

} // namespace platform
