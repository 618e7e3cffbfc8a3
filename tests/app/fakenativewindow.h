// A display with a native window, as a desktop backend gives, for tests of what the program
// asks of that window: full screen covers a display of the given size and gives the screen its
// former size back afterwards; minimise, maximise and restore are recorded. It is the installed
// display driver for its lifetime.
#pragma once

#include "tests/support/testdisplay.h"

#include "platform/window/display.h"
#include "platform/window/window.h"

#include <vector>

class FakeNativeWindow : public testing_support::TestDisplay {
public:
    FakeNativeWindow(int nDisplayWidth, int nDisplayHeight) : m_display{nDisplayWidth, nDisplayHeight} {}

    bool setFullScreen(bool on, int* width, int* height) override
    {
        if (on == m_bFullScreen)
            return false;
        if (on)
            m_normal = SIZE{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        const SIZE size = on ? m_display : m_normal;
        *width = size.cx;
        *height = size.cy;
        m_bFullScreen = on;
        return true;
    }
    bool showNative(int nShowCommand) override
    {
        m_commands.push_back(nShowCommand);
        m_nState = nShowCommand == SW_MINIMIZE   ? SW_SHOWMINIMIZED
                   : nShowCommand == SW_MAXIMIZE ? SW_SHOWMAXIMIZED
                                                 : SW_SHOWNORMAL;
        return true;
    }
    int nativeState() override { return m_nState; }

    bool IsFullScreen() const { return m_bFullScreen; }
    // The show commands asked for, in order.
    const std::vector<int>& Commands() const { return m_commands; }

private:
    SIZE m_display;
    SIZE m_normal{0, 0};
    bool m_bFullScreen = false;
    int m_nState = SW_SHOWNORMAL;
    std::vector<int> m_commands;
};
