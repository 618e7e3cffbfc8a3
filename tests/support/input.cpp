#include "tests/support/input.h"

#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

namespace testing_support {
namespace {

POINT screenPoint(HWND hwnd, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

} // namespace

void MouseMoveTo(HWND hwnd, int x, int y)
{
    POINT p = screenPoint(hwnd, x, y);
    platform::WinInjectMouseMove(p.x, p.y);
}

void MousePress(HWND hwnd, int x, int y, int button)
{
    POINT p = screenPoint(hwnd, x, y);
    platform::WinInjectMouseMove(p.x, p.y);
    platform::WinInjectMouseButton(button, true, p.x, p.y);
}

void MouseRelease(HWND hwnd, int x, int y, int button)
{
    POINT p = screenPoint(hwnd, x, y);
    platform::WinInjectMouseButton(button, false, p.x, p.y);
}

void MouseWheel(HWND hwnd, int x, int y, int delta)
{
    POINT p = screenPoint(hwnd, x, y);
    platform::WinInjectMouseMove(p.x, p.y);
    platform::WinInjectMouseWheel(delta, p.x, p.y);
}

void MouseDrag(HWND hFrom, POINT from, HWND hTo, POINT to, bool ctrl)
{
    MousePress(hFrom, from.x, from.y);
    MouseMoveTo(hFrom, from.x + 10, from.y + 10);
    if (ctrl)
        platform::WinInjectKey(VK_CONTROL, true);
    MouseMoveTo(hTo, to.x, to.y);
    MouseRelease(hTo, to.x, to.y);
    if (ctrl)
        platform::WinInjectKey(VK_CONTROL, false);
}

void KeyText(const char* text)
{
    for (const char* p = text; *p; ++p)
        platform::WinInjectChar(static_cast<unsigned char>(*p));
}

void KeyStroke(int vk, bool shift, bool ctrl, bool alt)
{
    if (alt)
        platform::WinInjectKey(VK_MENU, true);
    if (ctrl)
        platform::WinInjectKey(VK_CONTROL, true);
    if (shift)
        platform::WinInjectKey(VK_SHIFT, true);
    platform::WinInjectKey(vk, true);
    platform::WinInjectKey(vk, false);
    if (shift)
        platform::WinInjectKey(VK_SHIFT, false);
    if (ctrl)
        platform::WinInjectKey(VK_CONTROL, false);
    if (alt)
        platform::WinInjectKey(VK_MENU, false);
}

void PassDoubleClickTime()
{
    platform::ClockAdvance(GetDoubleClickTime() + 10);
}

void AdvanceClock(int ms, const std::function<void()>& pump, int step)
{
    for (int t = 0; t < ms; t += step) {
        platform::ClockAdvance(static_cast<DWORD>(step));
        pump();
    }
}

namespace {

std::function<void()>& timerStep()
{
    static std::function<void()> step;
    return step;
}

void CALLBACK runTimerStep(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    std::function<void()> step = std::move(timerStep());
    timerStep() = nullptr;
    if (step)
        step();
}

} // namespace

void RunFromTimer(int ms, std::function<void()> step)
{
    timerStep() = std::move(step);
    ::SetTimer(nullptr, 0, static_cast<UINT>(ms), runTimerStep);
}

} // namespace testing_support
