// The shared screen surface, the display driver slot, pumping, close requests and the end of the
// session.
#include "platform/window/wnd_internal.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "platform/window/display.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<DisplayDriver*> g_driver{nullptr};
std::atomic<bool> g_sessionEnding{false};

void ensureScreen()
{
    ScreenInfo& info = GdiScreen();
    if (!info.surface)
        info.surface = std::make_shared<Surface>(info.width, info.height, 32, 4);
}

} // namespace

void WinSetDisplayDriver(DisplayDriver* driver)
{
    g_driver = driver;
}

DisplayDriver* WinGetDisplayDriver()
{
    return g_driver;
}

std::shared_ptr<Surface> WinScreenSurface()
{
    ensureScreen();
    return GdiScreen().surface;
}

void WinScreenResize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    ensureScreen();
    ScreenInfo& info = GdiScreen();
    if (width == info.width && height == info.height)
        return;
    auto next = std::make_shared<Surface>(width, height, 32, 4);
    const Surface& old = *info.surface;
    for (int y = 0; y < std::min(height, old.height()); ++y)
        for (int x = 0; x < std::min(width, old.width()); ++x)
            next->setPixel(x, y, old.getPixel(x, y));
    info.surface = next;
    info.width = width;
    info.height = height;
    Wnd* desktop = WndDesktop();
    desktop->window = desktop->client = RECT{0, 0, width, height};
    // Window DCs taken before hold the old surface; new ones draw on the new one.
    for (Wnd* w : desktop->children) {
        if (w->style & WS_MAXIMIZE) {
            RECT r{-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME),
                   width + GetSystemMetrics(SM_CXFRAME), height + GetSystemMetrics(SM_CYFRAME)};
            WndSetPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    WndRedraw(desktop, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    WndMarkScreenDirty();
}

bool WinScreenSetFullScreen(bool on)
{
    DisplayDriver* driver = g_driver;
    int width = 0, height = 0;
    if (!driver || !driver->setFullScreen(on, &width, &height))
        return false;
    // The native window's own resize event comes later; the caller sizes its windows now.
    WinScreenResize(width, height);
    return true;
}

bool WinScreenShowNative(int showCommand)
{
    DisplayDriver* driver = g_driver;
    return driver && driver->showNative(showCommand);
}

int WinScreenNativeState()
{
    DisplayDriver* driver = g_driver;
    return driver ? driver->nativeState() : 0;
}

int WinPumpMessages()
{
    int count = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

void WinInjectCloseRequest()
{
    Wnd* target = WndRootOwner(WndActive());
    if (!target || !target->parent)
        for (Wnd* c : WndDesktop()->children)
            if ((c->style & WS_VISIBLE) && !c->owner) {
                target = c;
                break;
            }
    if (target && target->parent)
        PostMessage(target->handle, WM_CLOSE, 0, 0);
}

void WinInjectSessionEnd()
{
    g_sessionEnding = true;
    PostQuitMessage(0);
}

bool WinTakeSessionEnd()
{
    return g_sessionEnding.exchange(false);
}

} // namespace platform
