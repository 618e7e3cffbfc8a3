// The headless backend: the screen stays a memory surface and input comes from tests.
#include "platform/display/display.h"
#include "platform/display/display_internal.h"

#include "platform/system/clock.h"

namespace platform {

namespace {

std::function<bool()>& idleHandler()
{
    static std::function<bool()> handler;
    return handler;
}

class HeadlessDriver : public DisplayDriver {
public:
    void pollEvents() override {}
    // Only a test's idle handler can bring something; otherwise the window system advances the
    // virtual clock or waits on the real one.
    bool waitEvents(DWORD timeout) override
    {
        return timeout == INFINITE && idleHandler() && idleHandler()();
    }
    void present() override {}
    void setCursorShape(int) override {}
    void beep() override {}
    void wake() override {}
};

} // namespace

void HeadlessSetIdleHandler(std::function<bool()> handler)
{
    idleHandler() = std::move(handler);
}

std::unique_ptr<DisplayDriver> DisplayCreateHeadless()
{
    return std::make_unique<HeadlessDriver>();
}

} // namespace platform
