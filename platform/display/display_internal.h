// What the backends of platform/display share.
#pragma once

#include "platform/window/display.h"

#include <memory>

namespace platform {

std::unique_ptr<DisplayDriver> DisplayCreateHeadless();
// Null when SDL cannot open a window.
std::unique_ptr<DisplayDriver> DisplayCreateSdl();

} // namespace platform
