// Files, folders, directory listings, disk facts and temporary files over the host file system.
// Every file name is a Windows-style path in code page 1252, translated by paths.h.
#pragma once

#include "platform/system/kernelobject.h"

namespace platform {

// The POSIX file descriptor behind a file HANDLE from CreateFile, or -1 for any other handle.
// The descriptor stays owned by the handle.
int FileHandleDescriptor(HANDLE file);

} // namespace platform
