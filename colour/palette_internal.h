// What only the context, palette and palette-file modules share.
#pragma once

#include "colour/colour_internal.h"
#include "colour/palette.h"

// Resource strings of the palettes.
enum : UINT {
    IDS_PAL_CAPTION = 14336,        // caption of the palette message boxes
    IDS_PAL_DEFAULT_NAME = 14337,   // name of a colour found in no palette
    IDS_PAL_LIBRARY_FILE1 = 14345,  // file names of the colour libraries (types 1, 2, 7-11)
    IDS_PAL_USER_FILE = 14411,      // default user palette file name
    IDS_PAL_CMYK_TEXT_EXT = 14427,  // extensions of the two text palettes
    IDS_PAL_INK_TEXT_EXT = 14428,
    IDS_PAL_SAVED_OPTION_KEY = 14611, // key of the context's saved option (section 14435)
    IDS_PAL_DUPLICATE_NAME = 14489, // a rename to the name of another entry of the same colour
};

// The store an operation on a type means: 4 the extra store, 5 the user palette, 1-3 and 6-11
// the library store; null for a null context or another type.
PaletteStore* palStoreFor(ColorContext* context, int type);
// 1 for the types held in the library store and loaded from files or the ink library.
bool palIsLibraryType(int type);
// The resource string of a library type's file name, 0 for other types.
UINT palLibraryFileId(int type);
// The resource string of a library type's name prefix, 0 for other types.
UINT palPrefixId(int type);
// Copies a name into an entry's 32-byte field, cut to 31 characters.
void palSetName(PaletteEntry* entry, const char* name, size_t length);
// Replaces a store's block by an empty one with room for `room` entries (0 frees it). 1, or 0
// when memory is short (the store then has no block).
BOOL palRenewBlock(PaletteStore* store, int room);
// Reports a block that cannot be locked (error 1001 with the module and line).
void palReportLock(const char* module, int line);
// Which text palette a path's extension names: 1 ink text, 2 CMYK text, 0 neither.
int palTextKind(const char* path);
// At the colour core's stop: deletes the cached display palettes; lets go of the ink library's
// use taken for the ink palette.
void clrReleaseDisplayPalettes();
void clrReleaseInkPalette();
