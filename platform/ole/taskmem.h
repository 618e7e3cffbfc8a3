// The task allocator: memory handed across interfaces (element names in STATSTG records and the
// like) is allocated here by the callee and freed here by the caller.
#pragma once

#include "platform/system/types.h"

#include <cstddef>

// Returns a block of cb bytes (null when out of memory).
LPVOID CoTaskMemAlloc(size_t cb);
// Frees a block from CoTaskMemAlloc; null is harmless.
void CoTaskMemFree(LPVOID pv);
