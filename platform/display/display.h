// The display backends: "headless" (the screen is a memory surface; tests inject input,
// advance the clock, pump, read pixels and save PNGs) and "sdl" (one native window shows the
// virtual screen, maps keys and mouse, runs on the real clock, resizes the screen with the
// window). The native window opens at the size it had when the last run with one ended
// ("display.ini" in the per-user configuration folder), else at nine tenths of the display,
// never larger than the display's usable area. DisplayInitialize picks one by the environment variable VISTELLE_DISPLAY
// ("headless" or "sdl"); without it, "sdl" when DISPLAY or WAYLAND_DISPLAY is set, else
// "headless".
#pragma once

#include "platform/system/types.h"

#include <functional>

namespace platform {

// Installs the backend the environment asks for. FALSE when it cannot start (an unknown name,
// or SDL without a usable display); nothing is installed then.
bool DisplayInitialize();
// Installs a backend by name ("headless" or "sdl").
bool DisplayUse(const char* name);
// Removes the backend and closes its native window.
void DisplayShutdown();
// The backend in use ("headless", "sdl"), or "" before initialisation.
const char* DisplayBackendName();

// The backend's choice for an environment, as DisplayInitialize makes it: `requested` is the
// value of VISTELLE_DISPLAY (null when unset), `hasDisplay` whether a display server is set.
const char* DisplayChooseBackend(const char* requested, bool hasDisplay);

// Headless: called when a message loop would wait and nothing can come (the virtual clock has no
// timer to advance to). It may inject input or post messages and returns TRUE when it did;
// FALSE lets the window system report the dead end.
void HeadlessSetIdleHandler(std::function<bool()> handler);

// Writes the whole screen as an 8-bit RGB PNG. FALSE when the file cannot be written.
BOOL DisplaySaveScreenPng(const char* path);

} // namespace platform
