// The clipboard's formats in the forms the host system's programs exchange (clipboard.cpp).
#pragma once

#include "platform/window/clipboard.h"

#include <utility>
#include <vector>

namespace platform {

// Adds to `clips` the host forms of the formats other than text among `entries` (format and
// data, all rendered): rich text, pictures and files, as ClipboardSetHost lists them.
void ClipHostAddForms(const std::vector<std::pair<UINT, HANDLE>>& entries, std::vector<HostClip>* clips);
// The clipboard format and a new handle (the caller owns it) for a host form other than text;
// FALSE for a type not known or bytes that do not read as that type.
bool ClipHostFormat(const HostClip& clip, UINT* format, HANDLE* data);

} // namespace platform
