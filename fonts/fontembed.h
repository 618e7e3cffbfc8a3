// Installing embedded fonts: a portable font resource's first font rebuilt as a TrueType file
// (fonts/ttbuilder.h) and made available to this process while a document needs it, and
// released again.
//
// The rebuilt file goes to the per-user private temporary folder, created exclusively, and is
// registered with the platform for this process only: fonts that come with a document from
// outside never become fonts of the system or of other programs. Every step is checked; a
// failed install leaves no file and no registration behind. The program's windows hear
// WM_FONTCHANGE after each change. User-interface thread only.
#pragma once

#include "foundation/mem.h"

#include <cstdint>

// Results kept in the record and returned by FontEmbedGetError.
enum FontEmbedResult : int {
    kFeOk = 0,
    kFeBadResource = 1001,   // the resource is no portable font resource, or its font cannot be rebuilt
    kFeNoRecord = 1002,      // the installed-font record cannot be allocated
    kFeBadRecord = 1003,     // the record given to a release is not valid
    kFeInstallFailed = 1005, // the TrueType file could not be written or registered
};

// The record of an installed font (movable memory behind its handle).
struct FontEmbedInstalled {
    uint16_t alreadyPresent; // the face was there already: nothing installed, no file
    char ttfPath[260];       // the rebuilt TrueType file, a path of the platform
    char face[64];           // the face name the font installs under
    int32_t error;
};

// Installs the first font of a resource of size bytes at resource. The handle of its record,
// or 0 with *error (when given) set to a FontEmbedResult or a player or builder result.
MemHandle FontEmbedInstallFont(const uint8_t* resource, uint32_t size, int* error);
// Forgets the installed font and deletes its file (nothing for a face that was already there),
// then frees the record. kFeOk, or kFeBadRecord for a handle that is no record.
int FontEmbedReleaseFont(MemHandle installed);
