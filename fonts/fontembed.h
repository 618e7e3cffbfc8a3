// Embedded fonts: the fonts of a presentation written as portable font resources into its
// file, and, when such a file is read, each resource's first font rebuilt as a TrueType file
// (fonts/ttbuilder.h) and made available to this process while the document needs it, and
// released again.
//
// The rebuilt file goes to the per-user private temporary folder, created exclusively, and is
// registered with the platform for this process only: fonts that come with a document from
// outside never become fonts of the system or of other programs. Every step is checked; a
// failed install leaves no file and no registration behind. The program's windows hear
// WM_FONTCHANGE after each change. User-interface thread only.
#pragma once

#include "foundation/mem.h"
#include "platform/system/types.h"

#include <cstdint>

// Results kept in the record and returned by FontEmbedGetError.
enum FontEmbedResult : int {
    kFeOk = 0,
    kFeBadResource = 1001,   // the resource is no portable font resource, or its font cannot be rebuilt
    kFeNoRecord = 1002,      // the installed-font record cannot be allocated
    kFeBadRecord = 1003,     // the record given to a release is not valid
    kFeInstallFailed = 1005, // the TrueType file could not be written or registered
    kFeWriteFailed = 1006,   // the writer took fewer bytes than the resource holds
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

// ---- Writing the fonts of a presentation (fontembedwrite.cpp) ----

// A context serves the fonts of one presentation written in sequence.
typedef MemHandle FontEmbedContext;
// Takes count bytes; returns the number it wrote.
typedef int32_t (*FontEmbedWriteProc)(void* data, const uint8_t* bytes, int32_t count);

// A new context, 0 when memory is short.
FontEmbedContext FontEmbedCreateContext();
// Records the font selected into hdc (the codes 0 to 255) as one portable font resource, whole
// in memory, and only then hands it to write, in pieces in order. kFeOk; a capture result
// (fontcapture.h) with nothing written; or kFeWriteFailed. The resource carries its own length
// (FontEmbedResourceLength), so resources written one after the other can be read back.
[[nodiscard]] int FontEmbedWriteFont(FontEmbedContext context, HDC hdc, FontEmbedWriteProc write, void* data);
// Frees the context; freeing 0 is harmless. Returns 0.
int FontEmbedFreeContext(FontEmbedContext context);

// The length of the resource whose first bytes (at least the 54-byte header) are at header,
// from the header's own sizes: the glyph program section's offset plus its size plus the
// trailer. kFeOk with *length set, or kFeBadResource (*length 0) when the header is not that of
// a portable font resource of version 3 or its sections do not lie within maxLength bytes.
[[nodiscard]] int FontEmbedResourceLength(const uint8_t* header, uint32_t maxLength, uint32_t* length);
