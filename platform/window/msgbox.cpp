// MessageBox: a modal window of our own with the text, an icon and the buttons of its type,
// run in a nested message loop with its owner (or, task-modal, every window of the thread)
// disabled. Tests register answers instead of showing it.
#include "platform/window/wnd_internal.h"
#include "platform/window/testhooks.h"
#include "platform/window/wndclass.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>

namespace platform {

namespace {

struct Answers {
    std::map<std::string, std::deque<int>> onceByCaption;
    std::map<std::string, int> byCaption;
    bool hasCatchAll = false;
    int catchAll = 0;
    std::map<UINT, INT_PTR> dialogs;
    std::vector<WinTestMessageBoxRecord> asked;
};

Answers& answers()
{
    static Answers a;
    return a;
}

struct Button {
    int id;
    const char* label;
    RECT rect;
};

struct BoxState {
    std::string text;
    UINT type = 0;
    std::vector<Button> buttons;
    size_t focus = 0;
    int pressed = -1;      // button held down by the mouse
    bool pressedIn = false;
    RECT textRect{0, 0, 0, 0};
    RECT iconRect{0, 0, 0, 0};
    HWND owner = nullptr;
    int result = 0;
    bool done = false;
};

std::map<HWND, BoxState*>& boxes()
{
    static std::map<HWND, BoxState*> b;
    return b;
}

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kIconSize = 32;

std::vector<Button> buttonsOf(UINT type)
{
    std::vector<Button> b;
    auto add = [&](int id, const char* label) { b.push_back(Button{id, label, RECT{0, 0, 0, 0}}); };
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: add(IDOK, "OK"); add(IDCANCEL, "Cancel"); break;
    case MB_ABORTRETRYIGNORE: add(IDABORT, "&Abort"); add(IDRETRY, "&Retry"); add(IDIGNORE, "&Ignore"); break;
    case MB_YESNOCANCEL: add(IDYES, "&Yes"); add(IDNO, "&No"); add(IDCANCEL, "Cancel"); break;
    case MB_YESNO: add(IDYES, "&Yes"); add(IDNO, "&No"); break;
    case MB_RETRYCANCEL: add(IDRETRY, "&Retry"); add(IDCANCEL, "Cancel"); break;
    default: add(IDOK, "OK"); break;
    }
    if (type & MB_HELP)
        add(IDHELP, "Help");
    return b;
}

// What Escape and closing the box answer; 0 when the box cannot be cancelled.
int cancelAnswer(const BoxState& s)
{
    for (const Button& b : s.buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    if (s.buttons.size() == 1 || (s.buttons.size() == 2 && s.buttons[1].id == IDHELP))
        return s.buttons[0].id;
    return 0;
}

void drawIcon(HDC dc, const RECT& r, UINT icon)
{
    if (!icon)
        return;
    COLORREF fill = icon == MB_ICONHAND ? RGB(255, 0, 0) : icon == MB_ICONEXCLAMATION ? RGB(255, 255, 0) : RGB(255, 255, 255);
    HBRUSH brush = CreateSolidBrush(fill);
    {
        DcSelect pen(dc, GetStockObject(BLACK_PEN));
        DcSelect selectedBrush(dc, brush);
        const char* glyph = icon == MB_ICONHAND ? "X" : icon == MB_ICONQUESTION ? "?" : icon == MB_ICONEXCLAMATION ? "!" : "i";
        if (icon == MB_ICONEXCLAMATION) {
            POINT tri[3] = {{(r.left + r.right) / 2, r.top + 1}, {r.right - 1, r.bottom - 2}, {r.left + 1, r.bottom - 2}};
            Polygon(dc, tri, 3);
        } else {
            Ellipse(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, icon == MB_ICONHAND ? RGB(255, 255, 255) : icon == MB_ICONQUESTION || icon == MB_ICONASTERISK ? RGB(0, 0, 255) : RGB(0, 0, 0));
        RECT t = r;
        DrawText(dc, glyph, 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    DeleteObject(brush);
}

void paintBox(HWND hwnd, BoxState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    {
        DcSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
        drawIcon(dc, s.iconRect, s.type & MB_ICONMASK);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT t = s.textRect;
        DrawText(dc, s.text.c_str(), -1, &t, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        for (size_t i = 0; i < s.buttons.size(); ++i) {
            const Button& b = s.buttons[i];
            RECT r = b.rect;
            bool focused = i == s.focus;
            if (focused) {
                // The default button wears a dark outline.
                FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
                InflateRect(&r, -1, -1);
            }
            bool down = s.pressed == static_cast<int>(i) && s.pressedIn;
            WndDrawButtonFace(dc, r, down);
            RECT label = r;
            if (down)
                OffsetRect(&label, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            DrawText(dc, b.label, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            if (focused) {
                RECT f = r;
                InflateRect(&f, -4, -4);
                DrawFocusRect(dc, &f);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

void finish(HWND hwnd, BoxState& s, int id)
{
    if (id == IDHELP) {
        HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, 0, reinterpret_cast<HANDLE>(hwnd), 0, POINT{0, 0}};
        GetCursorPos(&info.MousePos);
        if (s.owner)
            SendMessage(s.owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    s.result = id;
    s.done = true;
}

int buttonAt(const BoxState& s, POINT p)
{
    for (size_t i = 0; i < s.buttons.size(); ++i)
        if (PtInRect(&s.buttons[i].rect, p))
            return static_cast<int>(i);
    return -1;
}

LRESULT CALLBACK messageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = boxes().find(hwnd);
    if (it == boxes().end())
        return DefWindowProc(hwnd, msg, wParam, lParam);
    BoxState& s = *it->second;
    switch (msg) {
    case WM_PAINT: paintBox(hwnd, s); return 0;
    case WM_KEYDOWN: {
        size_t n = s.buttons.size();
        switch (wParam) {
        case VK_TAB:
            s.focus = GetKeyState(VK_SHIFT) < 0 ? (s.focus + n - 1) % n : (s.focus + 1) % n;
            break;
        case VK_LEFT:
        case VK_UP: s.focus = (s.focus + n - 1) % n; break;
        case VK_RIGHT:
        case VK_DOWN: s.focus = (s.focus + 1) % n; break;
        case VK_RETURN:
        case VK_SPACE: finish(hwnd, s, s.buttons[s.focus].id); return 0;
        case VK_ESCAPE:
            if (int id = cancelAnswer(s))
                finish(hwnd, s, id);
            return 0;
        default: return 0;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
        int c = std::toupper(static_cast<unsigned char>(wParam));
        for (const Button& b : s.buttons) {
            const char* amp = std::strchr(b.label, '&');
            if (amp && std::toupper(static_cast<unsigned char>(amp[1])) == c) {
                finish(hwnd, s, b.id);
                break;
            }
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        s.pressed = buttonAt(s, p);
        if (s.pressed >= 0) {
            s.pressedIn = true;
            s.focus = static_cast<size_t>(s.pressed);
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.pressed >= 0) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            bool in = buttonAt(s, p) == s.pressed;
            if (in != s.pressedIn) {
                s.pressedIn = in;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.pressed >= 0) {
            int pressed = s.pressed;
            bool in = s.pressedIn;
            s.pressed = -1;
            ReleaseCapture();
            InvalidateRect(hwnd, nullptr, TRUE);
            if (in)
                finish(hwnd, s, s.buttons[static_cast<size_t>(pressed)].id);
        }
        return 0;
    case WM_CLOSE:
        if (int id = cancelAnswer(s))
            finish(hwnd, s, id);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

const char* boxClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = messageBoxProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "MessageBoxWindow";
        WndRegisterSystemClass(wc);
        registered = true;
    }
    return "MessageBoxWindow";
}

// Lays out text, icon and buttons; returns the client size.
SIZE layout(BoxState& s)
{
    RECT measure{0, 0, GetSystemMetrics(SM_CXSCREEN) * 5 / 8, 0};
    {
        DcWindow dc(nullptr);
        DcSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawText(dc, s.text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    }
    int textWidth = measure.right - measure.left;
    int textHeight = std::max<int>(measure.bottom - measure.top, 8);
    bool icon = (s.type & MB_ICONMASK) != 0;
    int left = kMargin;
    if (icon) {
        s.iconRect = RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
        left += kIconSize + kMargin;
    }
    int contentHeight = std::max(textHeight, icon ? kIconSize : 0);
    int textTop = kMargin + (contentHeight - textHeight) / 2;
    s.textRect = RECT{left, textTop, left + textWidth, textTop + textHeight};
    int n = static_cast<int>(s.buttons.size());
    int buttonsWidth = n * kButtonWidth + (n - 1) * kButtonGap;
    int width = std::max(left + textWidth + kMargin, buttonsWidth + 2 * kMargin);
    int top = kMargin + contentHeight + kMargin;
    int x = (width - buttonsWidth) / 2;
    for (Button& b : s.buttons) {
        b.rect = RECT{x, top, x + kButtonWidth, top + kButtonHeight};
        x += kButtonWidth + kButtonGap;
    }
    return SIZE{width, top + kButtonHeight + kMargin};
}

int registeredAnswer(const std::string& caption, bool* found)
{
    Answers& a = answers();
    *found = true;
    auto once = a.onceByCaption.find(caption);
    if (once != a.onceByCaption.end() && !once->second.empty()) {
        const int answer = once->second.front();
        once->second.pop_front();
        return answer;
    }
    auto it = a.byCaption.find(caption);
    if (it != a.byCaption.end())
        return it->second;
    if (a.hasCatchAll)
        return a.catchAll;
    *found = false;
    return 0;
}

} // namespace

void WinTestAnswerMessageBox(LPCSTR caption, int answer)
{
    Answers& a = answers();
    if (caption) {
        a.byCaption[caption] = answer;
    } else {
        a.hasCatchAll = true;
        a.catchAll = answer;
    }
}

void WinTestAnswerMessageBoxOnce(LPCSTR caption, int answer)
{
    if (caption)
        answers().onceByCaption[caption].push_back(answer);
}

void WinTestAnswerDialog(UINT templateId, INT_PTR answer)
{
    answers().dialogs[templateId] = answer;
}

bool WinTestDialogAnswer(UINT templateId, INT_PTR* answer)
{
    auto& d = answers().dialogs;
    auto it = d.find(templateId);
    if (it == d.end())
        return false;
    if (answer)
        *answer = it->second;
    return true;
}

void WinTestClearAnswers()
{
    answers() = Answers();
    WndTestClearBeeps();
}

const std::vector<WinTestMessageBoxRecord>& WinTestMessageBoxes()
{
    return answers().asked;
}

std::string WndDescribeModalState()
{
    const auto caption = [](HWND hwnd) {
        char text[256] = "";
        GetWindowText(hwnd, text, sizeof text);
        char name[64] = "";
        GetClassName(hwnd, name, sizeof name);
        return "\"" + std::string(text) + "\" (class " + name + ")";
    };
    std::string what;
    for (const auto& box : boxes())
        what += "message box " + caption(box.first) + ": \"" + box.second->text + "\"\n";
    if (HWND active = GetActiveWindow())
        what += "active window " + caption(active) + "\n";
    if (HWND capture = GetCapture())
        what += "mouse captured by " + caption(capture) + "\n";
    return what.empty() ? "no window is open\n" : what;
}

} // namespace platform

using namespace platform;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    std::string title = caption ? caption : "Error";
    std::string body = text ? text : "";
    bool found = false;
    int answer = registeredAnswer(title, &found);
    answers().asked.push_back(WinTestMessageBoxRecord{title, body, type, answer});
    size_t record = answers().asked.size() - 1;
    if (found)
        return answer;

    BoxState state;
    state.text = body;
    state.type = type;
    state.buttons = buttonsOf(type);
    size_t def = (type & MB_DEFMASK) >> 8;
    state.focus = def < state.buttons.size() ? def : 0;
    Wnd* ownerWnd = owner ? WndGet(owner) : nullptr;
    state.owner = H(ownerWnd ? WndTopLevel(ownerWnd) : nullptr);
    SIZE client = layout(state);

    // Modal: the owner, or every top-level window of the thread when task-modal or ownerless.
    std::vector<HWND> disabled;
    auto disable = [&](HWND h) {
        if (IsWindow(h) && IsWindowEnabled(h)) {
            EnableWindow(h, FALSE);
            disabled.push_back(h);
        }
    };
    if ((type & MB_TASKMODAL) || !state.owner) {
        for (Wnd* c : WndDesktop()->children)
            if ((c->style & WS_VISIBLE))
                disable(c->handle);
    } else {
        disable(state.owner);
    }

    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD exStyle = WS_EX_DLGMODALFRAME | ((type & (MB_SYSTEMMODAL | MB_TOPMOST)) ? WS_EX_TOPMOST : 0);
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    RECT around = WndDesktop()->window;
    if (Wnd* o = WndGet(state.owner))
        if (WndReallyVisible(o) && !(o->style & WS_MINIMIZE))
            around = WndScreenWindow(o);
    int x = std::max(0, (around.left + around.right - width) / 2);
    int y = std::max(0, (around.top + around.bottom - height) / 2);
    HWND box = CreateWindowEx(exStyle, boxClass(), title.c_str(), style, x, y, width, height,
                              state.owner, nullptr, nullptr, nullptr);
    if (!box) {
        for (HWND h : disabled)
            EnableWindow(h, TRUE);
        return 0;
    }
    boxes()[box] = &state;
    ShowWindow(box, SW_SHOWNORMAL);
    SetFocus(box);
    if (type & MB_ICONMASK)
        MessageBeep(type & MB_ICONMASK);

    MSG msg;
    while (!state.done && IsWindow(box)) {
        // When the box has nothing to do, its owner hears so (as from a dialog box).
        if (state.owner && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            SendMessage(state.owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(box));
        if (state.done || !IsWindow(box))
            break;
        if (!WndModalGet(&msg, MSGF_MESSAGEBOX)) {
            // WM_QUIT ends the box as Escape would (or with its default button).
            state.result = cancelAnswer(state) ? cancelAnswer(state) : state.buttons[state.focus].id;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Enable the owners first, so activation returns to them when the box goes.
    for (HWND h : disabled)
        EnableWindow(h, TRUE);
    boxes().erase(box);
    DestroyWindow(box);
    if (record < answers().asked.size())
        answers().asked[record].answer = state.result;
    return state.result;
}
