// What the font mapper's sources share: the mapper record behind a handle, the fallback font
// and the items of a list. Included by fonts/fontmap*.cpp only.
#pragma once

#include "fonts/fontmapper.h"

#include <string>
#include <vector>

namespace fontmap {

constexpr uint16_t kItemsPerPage = 512;

struct Mapper {
    std::string path;      // the mapping table file
    FMapTable table;
    bool changed = false;  // rules were added since the table was read
    uint16_t argument = 0;
    uint16_t detail = kFMapDetailNone;
    // The lists of the running mapping run, for the dialog.
    MemHandle result = 0;
    MemHandle available = 0;
    MemHandle requests = 0;
    alignas(FMapMatcher) uint8_t matcher[kFMapMatcherSize] = {};
    std::vector<int> order; // request indexes in the order the dialog lists them
};

// The open mapper of a handle, or null.
Mapper* FindMapper(FMapHandle handle);
const PanoseNumber& FallbackPanose();
LPCSTR FallbackDisplayName();
// Item index of a list, or null.
FMapItem* Item(MemHandle list, int index);

} // namespace fontmap
