// What the menu and accelerator tests share.
#pragma once

#include "wintest.h"

#include <functional>
#include <vector>

// The wParam of each WM_COMMAND logged for `hwnd`, in order.
inline std::vector<WPARAM> LoggedCommands(HWND hwnd)
{
    std::vector<WPARAM> out;
    for (const LoggedMessage& m : WindowTest::log())
        if (m.hwnd == hwnd && m.msg == WM_COMMAND)
            out.push_back(m.wParam);
    return out;
}

// A fixture for driving a menu loop: injected keys and clicks, and a step run each time the
// loop goes idle.
class MenuLoopTest : public WindowTest {
protected:
    void TearDown() override
    {
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        WindowTest::TearDown();
    }

    static void key(int vk)
    {
        platform::WinInjectKey(vk, true);
        platform::WinInjectKey(vk, false);
    }
    static void click(const RECT& r, int button = VK_LBUTTON)
    {
        int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        platform::WinInjectMouseMove(x, y);
        platform::WinInjectMouseButton(button, true, x, y);
        platform::WinInjectMouseButton(button, false, x, y);
    }

    // Runs `step` (with the step number) each time the menu loop of `owner` goes idle.
    void onIdle(HWND owner, std::function<void(int)> step)
    {
        m_idleSteps = 0;
        handler() = [this, owner, step](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
            if (hwnd == owner && msg == WM_ENTERIDLE && wParam == MSGF_MENU)
                step(m_idleSteps++);
            return false;
        };
    }

    int m_idleSteps = 0;
};
