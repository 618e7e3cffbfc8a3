// What the backends of platform/display share.
#pragma once

#include "platform/window/display.h"

#include <memory>

namespace platform {

std::unique_ptr<DisplayDriver> DisplayCreateHeadless();
// Null when SDL cannot open a window.
std::unique_ptr<DisplayDriver> DisplayCreateSdl();

// The native window's size and place on the host's screen, kept for the user from the last run
// with one ("display.ini" in the per-user configuration folder). FALSE when none is kept or it
// is not sane.
bool DisplayReadSavedSize(int* width, int* height);
bool DisplayReadSavedPlace(int* x, int* y);
// Keeps them there.
void DisplaySaveWindow(int x, int y, int width, int height);

} // namespace platform
