// Choosing and installing a display backend.
#include "platform/display/display.h"
#include "platform/display/display_internal.h"

#include "platform/gdi/png.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

std::unique_ptr<DisplayDriver>& installed()
{
    static std::unique_ptr<DisplayDriver> driver;
    return driver;
}

const char*& installedName()
{
    static const char* name = "";
    return name;
}

} // namespace

const char* DisplayChooseBackend(const char* requested, bool hasDisplay)
{
    if (requested && *requested)
        return requested;
    return hasDisplay ? "sdl" : "headless";
}

bool DisplayUse(const char* name)
{
    std::unique_ptr<DisplayDriver> driver;
    if (name && std::strcmp(name, "headless") == 0)
        driver = DisplayCreateHeadless();
    else if (name && std::strcmp(name, "sdl") == 0)
        driver = DisplayCreateSdl();
    if (!driver)
        return false;
    DisplayShutdown();
    WinSetDisplayDriver(driver.get());
    installed() = std::move(driver);
    installedName() = std::strcmp(name, "sdl") == 0 ? "sdl" : "headless";
    return true;
}

bool DisplayInitialize()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    return DisplayUse(DisplayChooseBackend(std::getenv("VISTELLE_DISPLAY"), hasDisplay));
}

void DisplayShutdown()
{
    WinSetDisplayDriver(nullptr);
    installed().reset();
    installedName() = "";
}

const char* DisplayBackendName()
{
    return installedName();
}

BOOL DisplaySaveScreenPng(const char* path)
{
    HDC dc = GetDC(nullptr);
    BOOL ok = GdiSavePng(dc, path);
    ReleaseDC(nullptr, dc);
    return ok;
}

} // namespace platform
