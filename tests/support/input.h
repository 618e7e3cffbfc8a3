// Mouse input and time for window tests: the events are queued as the display would queue them,
// at a point of a window's client area, and nothing is handled until the test pumps.
#pragma once

#include "platform/window/winuser.h"

#include <functional>

namespace testing_support {

// The pointer moves to client point (x, y) of the window.
void MouseMoveTo(HWND hwnd, int x, int y);
// The pointer moves to the point and the button goes down there.
void MousePress(HWND hwnd, int x, int y, int button = VK_LBUTTON);
// The button comes up at the point (the pointer is not moved first).
void MouseRelease(HWND hwnd, int x, int y, int button = VK_LBUTTON);

// The wheel turns by `delta` (WHEEL_DELTA a notch; positive away from the user) with the
// pointer at client point (x, y) of the window; the window with the focus receives it.
void MouseWheel(HWND hwnd, int x, int y, int delta);

// A drag with the left button: pressed at `from` in one window, moved 10 pixels (the drag
// begins), Control going down when asked, moved to `to` in the target window (the same or
// another) and released there, Control coming up after the release.
void MouseDrag(HWND hFrom, POINT from, HWND hTo, POINT to, bool ctrl = false);

// Keyboard input, queued like the mouse: the characters of the text one by one, and a key
// pressed and released with Shift, Ctrl and Alt held round it as asked.
void KeyText(const char* text);
void KeyStroke(int vk, bool shift = false, bool ctrl = false, bool alt = false);

// Advances the virtual clock past the double-click time, so that the next press does not pair
// with the last one into a double click.
void PassDoubleClickTime();
// Advances the virtual clock by `ms` in steps of `step` ms, calling `pump` after each step.
void AdvanceClock(int ms, const std::function<void()>& pump, int step = 10);

// Runs the step once from a timer `ms` after now, whichever message loop is running then (for
// windows that run a loop of their own until the user acts). One step waits at a time.
void RunFromTimer(int ms, std::function<void()> step);

} // namespace testing_support
