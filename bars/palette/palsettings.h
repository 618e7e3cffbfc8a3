// The colour palette bar's appearance and placement, kept in the section "Palette Properties"
// of the program's profile file.
#pragma once

#include "platform/system/types.h"

#include <string>

struct PaletteSettings {
    DWORD reserved = 0;
    char name[256] = {};
    INT floatX = 0;
    INT floatY = 0;
    INT floatRows = 0;
    INT floatColumns = 0;
    INT showNullFill = 0;
    INT wells = 0;
    INT largeSwatches = 0;
    UINT dockPosition = 0;  // the dock bar id (59422 bottom)
    INT rowsDocked = 0;     // 1 to 7
    INT popupMenu = 0;
    INT show = 0;
    INT firstCell = 0;
    INT orientation = 0;    // 1 left, 2 right, 3 top, 4 bottom
};

// The profile file of the layer's application record, copied when made.
struct PaletteProfilePath {
    PaletteProfilePath();
    std::string profileFile;
    std::string programDir;
};

// Both "RowsColsDocked" and "DockPosition" hold a value.
BOOL PalSettingsExist(const PaletteProfilePath& path);
// Every key into the record, each missing one with its default; the name and the reserved
// field are left alone. TRUE.
BOOL PalSettingsRead(const PaletteProfilePath& path, PaletteSettings* settings);
// Every key as decimal text; FALSE when the profile cannot be written.
BOOL PalSettingsWrite(const PaletteProfilePath& path, const PaletteSettings& settings);
