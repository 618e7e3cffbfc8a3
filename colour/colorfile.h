// Writing the colour module's files (palette files, paint area pictures) so that a failure never
// costs the user the file already there.
#pragma once

#include "platform/system/types.h"

#include <cstddef>

// Writes a head and a body as the whole file at path, through a temporary file beside it that
// replaces the old file only when it is written whole. 1; 0 when it cannot be written (the old
// file is kept).
BOOL ClrWriteWholeFile(const char* path, const void* head, size_t headSize, const void* body, size_t bodySize);
