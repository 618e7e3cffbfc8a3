// A fixture for the framework's control tests: the virtual clock running, the standard control
// classes registered and a visible 300 x 200 pop-up parent window for the controls.
#pragma once

#include "platform/framework/wnd.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/controls.h"

#include <gtest/gtest.h>

class ControlParentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        platform::WndRegisterControlClasses();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        platform::WinPumpMessages();
        CWnd::DeleteTempMap();
        platform::ClockUseReal();
    }
    CWnd m_parent;
};
