// The import filters as the fuzz targets and the regression test drive them: a source in a
// global memory block, opened, prepared, converted and closed through the filter manager, as
// the import command does.
#pragma once

#include "platform/system/types.h"

#include <cstddef>
#include <cstdint>

// Starts the filter manager once over the program's own filter configuration in the program
// directory; false when it would not start. Safe to call more than once.
bool FuzzPrepareFilters();
// The bytes imported as the filter type (FLT_TYPE_...) into a drawing table that takes the
// bitmap, text and sounds and does nothing with them (drawing converts the mask page a source
// names). True when the filter converted the source, false when it refused it.
bool FuzzImportWithFilter(LONG typeId, const uint8_t* data, size_t size);
