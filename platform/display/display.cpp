// Choosing and installing a display backend.
#include "platform/display/display.h"
#include "platform/display/display_internal.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/clipboard.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

// Only DisplayShutdown removes the driver: the holder is never destroyed. A process that ends
// without it usually ends from inside the native window system's library, whose connection to
// the display server is lost; closing the native window then would wait on that connection
// for ever.
std::unique_ptr<DisplayDriver>& installed()
{
    static auto* driver = new std::unique_ptr<DisplayDriver>;
    return *driver;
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
    // The clipboard frees the metafiles of the pictures it is given, which the window layer
    // cannot do by itself.
    ClipboardSetMetaFileDeleters(::DeleteMetaFile, ::DeleteEnhMetaFile);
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

namespace {

constexpr int kMinSavedSide = 200;
constexpr int kMaxSavedSide = 16384;

std::string sizeFile()
{
    std::string folder = ConfigHomeHost();
    return folder.empty() ? std::string() : PathFromHost(folder + "/display.ini");
}

} // namespace

bool DisplayReadSavedSize(int* width, int* height)
{
    *width = *height = 0;
    std::string file = sizeFile();
    if (file.empty())
        return false;
    int w = static_cast<int>(GetPrivateProfileInt("Window", "Width", 0, file.c_str()));
    int h = static_cast<int>(GetPrivateProfileInt("Window", "Height", 0, file.c_str()));
    if (w < kMinSavedSide || h < kMinSavedSide || w > kMaxSavedSide || h > kMaxSavedSide)
        return false;
    *width = w;
    *height = h;
    return true;
}

bool DisplayReadSavedPlace(int* x, int* y)
{
    *x = *y = 0;
    std::string file = sizeFile();
    if (file.empty())
        return false;
    // A place is kept only together with a size; a missing key reads as the sentinel.
    constexpr int kNone = -kMaxSavedSide - 1;
    char text[16] = {};
    GetPrivateProfileString("Window", "X", "", text, sizeof text, file.c_str());
    const int left = text[0] ? std::atoi(text) : kNone;
    GetPrivateProfileString("Window", "Y", "", text, sizeof text, file.c_str());
    const int top = text[0] ? std::atoi(text) : kNone;
    if (left <= kNone || top <= kNone || left > kMaxSavedSide || top > kMaxSavedSide)
        return false;
    *x = left;
    *y = top;
    return true;
}

void DisplaySaveWindow(int x, int y, int width, int height)
{
    std::string file = sizeFile();
    if (file.empty())
        return;
    WritePrivateProfileString("Window", "Width", std::to_string(width).c_str(), file.c_str());
    WritePrivateProfileString("Window", "Height", std::to_string(height).c_str(), file.c_str());
    WritePrivateProfileString("Window", "X", std::to_string(x).c_str(), file.c_str());
    WritePrivateProfileString("Window", "Y", std::to_string(y).c_str(), file.c_str());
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
    return GdiSavePng(DcWindow(nullptr), path);
}

} // namespace platform
