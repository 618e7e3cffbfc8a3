#include "control_test.h"

#include "tests/support/input.h"
#include "tests/support/tempdir.h"

#include <fstream>

void ControlTest::SetUp()
{
    WindowTest::SetUp();
    platform::WndRegisterControlClasses();
    parent = create(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    ASSERT_TRUE(parent);
    platform::WinPumpMessages();
    clearLog();
}

HWND ControlTest::control(const char* className, const char* text, DWORD style, int x, int y, int cx,
                          int cy, int id, DWORD exStyle)
{
    HWND h = CreateWindowEx(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (h)
        SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    platform::WinPumpMessages();
    return h;
}

namespace {
POINT toScreen(HWND hwnd, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}
} // namespace

void ControlTest::press(HWND hwnd, int x, int y)
{
    testing_support::MousePress(hwnd, x, y);
    platform::WinPumpMessages();
}

void ControlTest::release(HWND hwnd, int x, int y)
{
    testing_support::MouseMoveTo(hwnd, x, y);
    testing_support::MouseRelease(hwnd, x, y);
    platform::WinPumpMessages();
}

void ControlTest::moveTo(HWND hwnd, int x, int y)
{
    testing_support::MouseMoveTo(hwnd, x, y);
    platform::WinPumpMessages();
}

void ControlTest::click(HWND hwnd, int x, int y)
{
    press(hwnd, x, y);
    release(hwnd, x, y);
    // Keep the next click from pairing with this one into a double click.
    testing_support::PassDoubleClickTime();
    platform::WinPumpMessages();
}

void ControlTest::doubleClick(HWND hwnd, int x, int y)
{
    press(hwnd, x, y);
    release(hwnd, x, y);
    press(hwnd, x, y);
    release(hwnd, x, y);
    testing_support::PassDoubleClickTime();
    platform::WinPumpMessages();
}

void ControlTest::key(int vk, bool shift, bool ctrl)
{
    bool extended = vk >= VK_PRIOR && vk <= VK_DELETE && vk != VK_SELECT;
    if (shift)
        platform::WinInjectKey(VK_SHIFT, true);
    if (ctrl)
        platform::WinInjectKey(VK_CONTROL, true);
    platform::WinInjectKey(vk, true, extended);
    platform::WinInjectKey(vk, false, extended);
    if (ctrl)
        platform::WinInjectKey(VK_CONTROL, false);
    if (shift)
        platform::WinInjectKey(VK_SHIFT, false);
    platform::WinPumpMessages();
}

void ControlTest::type(const char* text)
{
    for (const char* c = text; *c; ++c) {
        int vk = *c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c;
        key(vk);
    }
}

std::vector<int> ControlTest::notifications(HWND ctl) const
{
    std::vector<int> out;
    for (const LoggedMessage& m : log())
        if (m.msg == WM_COMMAND && reinterpret_cast<HWND>(m.lParam) == ctl)
            out.push_back(static_cast<SHORT>(HIWORD(m.wParam)));
    return out;
}

COLORREF ControlTest::pixel(HWND hwnd, int x, int y)
{
    POINT p = toScreen(hwnd, x, y);
    return screenPixel(p.x, p.y);
}

int ControlTest::countColour(HWND hwnd, RECT r, COLORREF colour)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += pixel(hwnd, x, y) == colour;
    return n;
}

std::string ControlTest::text(HWND hwnd)
{
    char buffer[1024];
    int n = GetWindowText(hwnd, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(n));
}

std::vector<DRAWITEMSTRUCT>& ControlTest::recordDrawItems()
{
    drawItems.clear();
    handler() = [this](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT* r) {
        if (h != parent || msg != WM_DRAWITEM)
            return false;
        drawItems.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *r = TRUE;
        return true;
    };
    return drawItems;
}

std::filesystem::path ControlTest::listingFolder(const char* name)
{
    const std::filesystem::path dir = testing_support::FreshTempDir(name);
    std::filesystem::create_directories(dir / "sub");
    for (const char* f : {"b.txt", "a.txt", "c.dat"})
        std::ofstream(dir / f) << "x";
    return dir;
}
