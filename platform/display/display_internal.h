// What the backends of platform/display share.
#pragma once

#include "platform/window/display.h"

#include <memory>

namespace platform {

std::unique_ptr<DisplayDriver> DisplayCreateHeadless();
// Null when SDL cannot open a window.
std::unique_ptr<DisplayDriver> DisplayCreateSdl();

// The screen size kept for the user from the last run with a native window ("display.ini" in
// the per-user configuration folder). FALSE when none is kept or it is not a sane size.
bool DisplayReadSavedSize(int* width, int* height);
// Keeps the current screen size there.
void DisplaySaveSize();

} // namespace platform
