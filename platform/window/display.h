// The window system's side of the display backends: the shared screen, the driver interface a
// backend installs, and the injection of input events (used by the backends and by tests).
#pragma once

#include "platform/window/winuser.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Surface;

// What a display backend does for the window system. The window system calls it on the
// user-interface thread, except wake(), which any thread may call.
class DisplayDriver {
public:
    virtual ~DisplayDriver() = default;
    // Takes pending outside events (queueing input through the Win* injection functions)
    // without waiting.
    virtual void pollEvents() = 0;
    // Waits up to `timeoutMs` (INFINITE = no limit) for outside events and queues them. Returns
    // TRUE when it did something that may have made a message available, FALSE when it cannot
    // wait (the default handling then applies).
    virtual bool waitEvents(DWORD timeoutMs) = 0;
    // The screen surface has changed since the last call; show it.
    virtual void present() = 0;
    // The cursor to show: a standard cursor id (32512 for the arrow ...), or 0 for none.
    virtual void setCursorShape(int standardId) = 0;
    virtual void beep() = 0;
    // Ends a waitEvents early (called from any thread after a post).
    virtual void wake() = 0;
    // The native window that shows the screen, for the window system's requests below. A
    // backend without one (headless) keeps these answers: the screen is then the whole display.
    // Full screen on: the native window covers its display without a frame (also where no
    // window manager runs) and the size it now shows is answered; off: it goes back to the size
    // and place it had before. FALSE when nothing changed.
    virtual bool setFullScreen(bool /*on*/, int* /*width*/, int* /*height*/) { return false; }
    // SW_MINIMIZE iconifies the native window, SW_MAXIMIZE maximises it and SW_RESTORE gives it
    // back its normal size. FALSE when there is no native window.
    virtual bool showNative(int /*showCommand*/) { return false; }
    // The native window's state: SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED; 0 when
    // there is none.
    virtual int nativeState() { return 0; }
};

// Installs the driver (null removes it). Without a driver the window system is headless:
// waiting on the virtual clock advances it to the next timer, waiting on the real clock sleeps.
void WinSetDisplayDriver(DisplayDriver* driver);
DisplayDriver* WinGetDisplayDriver();

// The shared screen surface all windows draw into (32-bit XRGB), created at first use at
// 1024x768. Resizing keeps the top-left pixels, repaints everything and keeps every top-level
// window reachable.
std::shared_ptr<Surface> WinScreenSurface();
void WinScreenResize(int width, int height);

// The screen covers the native window's whole display (a slide show) until it is switched off,
// then comes back to the size it had; the windows follow as on any resize. FALSE when the
// display has no native window: the screen is the whole display already.
bool WinScreenSetFullScreen(bool on);
// The native window that shows the screen is minimised, maximised or restored (SW_MINIMIZE,
// SW_MAXIMIZE, SW_RESTORE); FALSE when there is none, so that the caller acts on the screen.
bool WinScreenShowNative(int showCommand);
// The native window's state (SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED); 0 when the
// display has none.
int WinScreenNativeState();

// Input events in screen coordinates, queued as the hardware would queue them. Buttons are
// VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
void WinInjectMouseMove(int x, int y);
void WinInjectMouseButton(int button, bool down, int x, int y);
void WinInjectMouseWheel(int delta, int x, int y);
// A key going down or up, with its virtual key code; `extended` marks the keys of the
// enhanced keyboard (arrows, Insert, Delete, right Ctrl/Alt ...).
void WinInjectKey(int vk, bool down, bool extended = false);
// A typed character (code page 1252) that no key of the US layout gives, such as a letter
// with an accent; it reaches the focus window as WM_CHAR.
void WinInjectChar(unsigned char ch);
// Files dropped from another program at a screen point: WM_DROPFILES is posted to the window
// there with a drop list (platform/window/dropfiles.h) of the names (code page 1252 paths),
// its point in that window's client area. A window that does not take it passes it to its
// parent (DefWindowProc). Nothing happens when no window lies there or the list is empty.
void WinInjectFileDrop(const std::vector<std::string>& names, int x, int y);
// The user asked to close the application's native window: WM_CLOSE is posted to the main
// window (the active window's top owner, or else the top visible top-level window).
void WinInjectCloseRequest();
// The session is ending: the process was asked to terminate and cannot wait for the user.
// WM_QUIT is posted, so that every modal loop gives way (a message box with its cancel answer)
// and the thread's message loop ends; that loop then learns from WinTakeSessionEnd that the
// quit was the end of the session.
void WinInjectSessionEnd();
// TRUE once after WinInjectSessionEnd (the session end is taken).
bool WinTakeSessionEnd();

// Pumps every message that is ready without waiting (posted, input, paint and due timers),
// dispatching each; stops at WM_QUIT (left in the queue). Returns the number dispatched.
int WinPumpMessages();

} // namespace platform
