#include "plainctl_fixture.h"

#include "controls/circle.h"
#include "controls/scrollslider.h"
#include "controls/slider.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/controls.h"
#include "tests/support/input.h"

namespace {

std::vector<ParentMessage>& parentLog()
{
    static std::vector<ParentMessage> log;
    return log;
}

LRESULT CALLBACK parentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        parentLog().push_back({msg, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam)});
        return 0;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        parentLog().push_back({msg, static_cast<long long>(wParam), static_cast<long long>(header->code), header->hwndFrom});
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        parentLog().push_back({msg, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    case WM_KEYDOWN:
        parentLog().push_back({msg, static_cast<long long>(wParam), 0, nullptr});
        return 0;
    default:
        if (msg >= WM_USER) {
            parentLog().push_back({msg, static_cast<long long>(wParam), static_cast<long long>(lParam), nullptr});
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void PlainControlTest::SetUp()
{
    SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
    ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
    platform::WinTestClearAnswers();
    platform::WndRegisterControlClasses();
    MemInit();
    // The dialog measures come from the resource library's font carrier.
    library = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
    ASSERT_NE(library, nullptr);
    ResSetResourceInstance(library);
    UiHelpersInit();
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = parentProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "PlainControlParent";
        ASSERT_NE(RegisterClass(&wc), 0);
        registered = true;
    }
    ASSERT_NE(SliderRegister(), 0);
    ASSERT_EQ(CircleRegister(nullptr), 1);
    ASSERT_EQ(ScrollSliderRegister(nullptr), 1);
    parent = CreateWindowEx(0, "PlainControlParent", "Parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 500, 400, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    SetActiveWindow(parent);
    pump();
    clear();
}

void PlainControlTest::TearDown()
{
    ReleaseCapture();
    DestroyWindow(parent);
    pump();
    SliderUnregister();
    CircleUnregister(nullptr);
    ScrollSliderUnregister(nullptr);
    UiHelpersTerm();
    ResSetResourceInstance(nullptr);
    FreeLibrary(library);
    MemTerm();
    clear();
    platform::ClockUseReal();
}

HWND PlainControlTest::make(const char* className, DWORD style, int x, int y, int cx, int cy, int id)
{
    HWND h = CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    pump();
    return h;
}

std::vector<ParentMessage> PlainControlTest::received(UINT msg) const
{
    std::vector<ParentMessage> out;
    for (const ParentMessage& m : parentLog())
        if (m.msg == msg)
            out.push_back(m);
    return out;
}

std::vector<int> PlainControlTest::commands(int id) const
{
    std::vector<int> out;
    for (const ParentMessage& m : parentLog())
        if (m.msg == WM_COMMAND && m.first == id)
            out.push_back(static_cast<int>(m.second));
    return out;
}

void PlainControlTest::clear()
{
    parentLog().clear();
}

void PlainControlTest::press(HWND hwnd, int x, int y)
{
    testing_support::MousePress(hwnd, x, y);
    pump();
}

void PlainControlTest::moveTo(HWND hwnd, int x, int y)
{
    testing_support::MouseMoveTo(hwnd, x, y);
    pump();
}

void PlainControlTest::release(HWND hwnd, int x, int y)
{
    testing_support::MouseRelease(hwnd, x, y);
    pump();
}

void PlainControlTest::click(HWND hwnd, int x, int y)
{
    press(hwnd, x, y);
    release(hwnd, x, y);
    testing_support::PassDoubleClickTime();
    pump();
}

void PlainControlTest::key(int vk)
{
    bool extended = vk >= VK_PRIOR && vk <= VK_DELETE;
    platform::WinInjectKey(vk, true, extended);
    platform::WinInjectKey(vk, false, extended);
    pump();
}

void PlainControlTest::typeKeys(const char* text)
{
    for (const char* c = text; *c; ++c)
        key(*c == '-' ? VK_OEM_MINUS : *c);
}

void PlainControlTest::pump()
{
    platform::WinPumpMessages();
}

void PlainControlTest::wait(DWORD ms)
{
    for (DWORD t = 0; t < ms; t += 10) {
        platform::ClockAdvance(10);
        pump();
    }
}

COLORREF PlainControlTest::pixel(HWND hwnd, int x, int y)
{
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

std::string PlainControlTest::text(HWND hwnd)
{
    char buffer[64];
    int n = GetWindowText(hwnd, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}
