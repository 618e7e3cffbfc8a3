#include "wintest.h"

#include <algorithm>

namespace {

LRESULT CALLBACK logProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowTest::log().push_back(LoggedMessage{hwnd, msg, wParam, lParam});
    LRESULT result = 0;
    if (WindowTest::handler() && WindowTest::handler()(hwnd, msg, wParam, lParam, &result))
        return result;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void registerClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = logProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "LogWindow";
    RegisterClass(&wc);
    wc.style = 0;
    wc.lpszClassName = "PlainWindow";
    RegisterClass(&wc);
}

BOOL CALLBACK destroyOne(HWND hwnd, LPARAM)
{
    DestroyWindow(hwnd);
    return TRUE;
}

} // namespace

std::vector<LoggedMessage>& WindowTest::log()
{
    static std::vector<LoggedMessage> l;
    return l;
}

WindowTest::Handler& WindowTest::handler()
{
    static Handler h;
    return h;
}

void WindowTest::SetUp()
{
    SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
    ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
    platform::WinTestClearAnswers();
    registerClasses();
    handler() = nullptr;
    clearLog();
    // Start from a repainted, empty desktop.
    platform::WinPumpMessages();
}

void WindowTest::TearDown()
{
    handler() = nullptr;
    ReleaseCapture();
    EnumWindows(destroyOne, 0);
    platform::WinPumpMessages();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    clearLog();
    platform::ClockUseReal();
}

HWND WindowTest::create(DWORD style, int x, int y, int cx, int cy, HWND parent, DWORD exStyle,
                        const char* className, int id)
{
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<intptr_t>(id)) : nullptr;
    return CreateWindowEx(exStyle, className, "Test", style, x, y, cx, cy, parent, menu, nullptr, nullptr);
}

std::vector<UINT> WindowTest::messagesOf(HWND hwnd, std::initializer_list<UINT> only) const
{
    std::vector<UINT> out;
    for (const LoggedMessage& m : log()) {
        if (hwnd && m.hwnd != hwnd)
            continue;
        if (only.size() && std::find(only.begin(), only.end(), m.msg) == only.end())
            continue;
        out.push_back(m.msg);
    }
    return out;
}

int WindowTest::count(HWND hwnd, UINT msg) const
{
    return static_cast<int>(std::count_if(log().begin(), log().end(),
                                          [&](const LoggedMessage& m) { return m.hwnd == hwnd && m.msg == msg; }));
}

const LoggedMessage* WindowTest::last(HWND hwnd, UINT msg) const
{
    for (auto it = log().rbegin(); it != log().rend(); ++it)
        if (it->hwnd == hwnd && it->msg == msg)
            return &*it;
    return nullptr;
}

void WindowTest::run(DWORD ms, DWORD step)
{
    for (DWORD t = 0; t < ms; t += step) {
        platform::ClockAdvance(step);
        platform::WinPumpMessages();
    }
}

COLORREF WindowTest::screenPixel(int x, int y)
{
    // Reads through a lock of the desktop too.
    HDC dc = GetDCEx(nullptr, nullptr, DCX_LOCKWINDOWUPDATE);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
}
