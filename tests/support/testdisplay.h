// A display driver for tests that records or answers only what a test overrides: waiting,
// presenting, the cursor and the bell do nothing. It is the installed driver for its lifetime
// and gives the one before it back afterwards.
#pragma once

#include "platform/window/display.h"

namespace testing_support {

class TestDisplay : public platform::DisplayDriver {
public:
    TestDisplay() : m_previous(platform::WinGetDisplayDriver()) { platform::WinSetDisplayDriver(this); }
    ~TestDisplay() override { platform::WinSetDisplayDriver(m_previous); }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    void pollEvents() override {}
    bool waitEvents(DWORD) override { return false; }
    void present() override {}
    void setCursorShape(int) override {}
    void beep() override {}
    void wake() override {}

private:
    platform::DisplayDriver* m_previous;
};

} // namespace testing_support
