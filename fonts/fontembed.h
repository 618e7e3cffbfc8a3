// Embedded fonts: the fonts of a presentation written as portable font resources into its
// file, and, when such a file is read, the resources collected in a workspace that opens one
// font resource player (fonts/fontplayer.h) over all of them on demand. A resource's first font
// can be rebuilt as a TrueType file (fonts/ttbuilder.h) and made available to this process while
// the document needs it (fontembed.cpp), or its text drawn straight onto a device context
// (fontembeddraw.cpp).
//
// Conventions: workspaces, resources and installed fonts are memory handles (foundation/mem.h)
// checked on entry; an invalid workspace gets kFeBadWorkspace (or 0 where a handle is returned)
// and changes nothing; other failures are stored in the workspace (FontEmbedGetError). Resources
// come from outside: a resource's header is checked and its length bounded before anything is
// allocated for it, and the whole resource is checked by the player before it is added.
//
// The rebuilt TrueType file goes to the per-user private temporary folder, created exclusively,
// and is registered with the platform for this process only: fonts that come with a document
// from outside never become fonts of the system or of other programs. Every step is checked; a
// failed install leaves no file and no registration behind. The program's windows hear
// WM_FONTCHANGE after each change. User-interface thread only; one workspace operation at a
// time.
#pragma once

#include "foundation/mem.h"
#include "platform/gdi/font.h"
#include "platform/system/types.h"

#include <cstdint>

struct FontPlayer;

// Results stored in the workspace and returned where stated.
enum FontEmbedResult : int {
    kFeOk = 0,
    kFeAddFailed = 1000,     // adding a resource failed (memory, or its source could not be read)
    kFeBadResource = 1001,   // the resource handle is not valid, or the data is no portable font resource
    kFeNoRecord = 1002,      // the installed-font record cannot be allocated
    kFeBadRecord = 1003,     // the installed-font handle given to a release is not valid
    kFeBadWorkspace = 1004,  // the workspace handle is not valid (returned, never stored)
    kFeInstallFailed = 1005, // the TrueType file could not be built, written or registered
    kFeWriteFailed = 1006,   // the writer took fewer bytes than the resource holds
};

// ---- The workspace and its resources (fontembedworkspace.cpp) ----

// The information of an embedded font, from its auxiliary data: the lengths in the font's
// outline units (in pixels where the text renderer hands it out), the face name.
struct FontEmbedFontInfo {
    int32_t ascent;
    int32_t descent;
    int32_t height;
    int32_t internalLeading;
    int32_t externalLeading;
    int32_t averageWidth;
    int32_t maximumWidth;
    int32_t weight;
    uint8_t italic;
    uint8_t charSet;
    uint8_t pitchAndFamily;
    uint8_t breakChar;
    int16_t overhang;
    char face[33];
};

// Where a resource comes from (FontEmbedAddResource).
enum FontEmbedSourceKind : int {
    kFeSourceReader = 0, // reader procedure, called with the value
    kFeSourceMemory = 1, // memory handle holding the resource in its first value bytes
    kFeSourceFile = 2,   // file handle, the resource starting at byte offset value
};
// Reads count bytes into destination: 0 on success. value is the one given with the source.
typedef int (*FontEmbedReader)(void* data, uint32_t value, uint8_t* destination, uint32_t count);
struct FontEmbedSource {
    FontEmbedReader reader; // kFeSourceReader
    void* readerData;
    MemHandle memory;       // kFeSourceMemory
    HANDLE file;            // kFeSourceFile
};

// A new workspace whose face checks use window's device context (none: the screen's). 0 when
// memory runs out.
MemHandle FontEmbedOpenWorkspace(HWND window);
// Adds the resource the source holds; an open player is dropped, so the next use opens it over
// all resources. The resource record's handle, or 0 with kFeAddFailed stored (memory, a source
// that cannot be read) or kFeBadResource (no whole portable font resource).
MemHandle FontEmbedAddResource(MemHandle workspace, int kind, const FontEmbedSource* source, uint32_t value);
// Removes a resource; the later ones move down a place. kFeOk, kFeBadWorkspace, or
// kFeBadResource (also stored) for a handle that is no resource of the workspace.
int FontEmbedRemoveResource(MemHandle workspace, MemHandle resource);
// Closes the workspace. Fonts still installed are released and resources still held are freed
// first, so that nothing stays registered or on disk. kFeOk or kFeBadWorkspace.
int FontEmbedCloseWorkspace(MemHandle workspace);
// The last error stored, kFeBadWorkspace for an invalid handle.
int FontEmbedGetError(MemHandle workspace);
// The number of resources, -1 for an invalid workspace; the resource at an index (0: none).
int FontEmbedGetResourceCount(MemHandle workspace);
MemHandle FontEmbedGetResource(MemHandle workspace, int index);
// The index the resource record holds, -1 for an invalid record.
int FontEmbedGetResourceIndex(MemHandle resource);
// Opens the player over every resource unless it is open: kFeOk, kFeBadWorkspace or the
// player's result. The player (null while it cannot be opened) is the workspace's.
int FontEmbedOpenPlayer(MemHandle workspace);
FontPlayer* FontEmbedGetPlayer(MemHandle workspace);
// The information of the player's current font; fields the font lacks stay 0 (empty name).
// A player result.
int FontEmbedGetFontInfo(FontPlayer* player, FontEmbedFontInfo* info);

// ---- Installing and releasing (fontembed.cpp) ----

// The record of an installed font (movable memory behind its handle).
struct FontEmbedInstalled {
    uint16_t alreadyPresent; // the face was there already: nothing installed, no file
    char ttfPath[260];       // the rebuilt TrueType file, a path of the platform
    char fontId[80];         // the font id string of the installed font
    char face[64];           // the face name the font installs under
    uint16_t index;          // position in the workspace's list of installed fonts
    uint16_t useCount;       // installs that share the record
};

// Installs the first font of a resource of the workspace (or, with an override, the resource's
// font of that font id). Installing a font id again reinstalls it into the same record and
// counts one more use. The record's handle, or 0 with the failure stored: kFeBadResource,
// kFeNoRecord, kFeInstallFailed.
MemHandle FontEmbedInstallFont(MemHandle workspace, MemHandle resource, const char* overrideFontId);
// Counts one use of an installed font down; at the last, the font is forgotten and its file
// deleted (nothing for a face that was already there), and the record freed. kFeOk, or
// kFeBadWorkspace; a handle that is no installed font of the workspace stores kFeBadRecord.
int FontEmbedReleaseFont(MemHandle workspace, MemHandle installed);
// Whether the platform lists the face of the workspace's current font information with the
// same weight, italic byte, pitch and family and character set; kept in the workspace as well.
// 0 for an invalid workspace.
int FontEmbedFaceExists(MemHandle workspace);

// ---- Drawing text with embedded fonts (fontembeddraw.cpp) ----
//
// Each takes the workspace first and returns kFeBadWorkspace for an invalid one, else 0 or a
// player result (fonts/fontplayer.h). Text is 8-bit, turned into the font's codes by its
// character set (code page 1252, or 0xF000 + code for a symbol font).

// Draws on dc from now on, limited to clip (none: no limit). The player's result is also stored.
int FontEmbedSetTarget(MemHandle workspace, HDC dc, const RECT* clip);
// Grey levels of 4 or 8 bits, or black and white (1); other values change nothing. A depth the
// player cannot draw is refused (its result stored) and the old one kept.
int FontEmbedSetBitsPerPixel(MemHandle workspace, int bitsPerPixel);
// Makes the embedded font that best fits the description current: the face of that name with
// the description's weight and italic byte, else the last font of that face, slanted or
// emboldened as the description asks, at the description's height. kFpNoFontName, with the
// current font unchanged, when no embedded font has the face.
int FontEmbedSelectFont(MemHandle workspace, const LOGFONTA* description);
// The current font's information, its lengths in pixels.
int FontEmbedGetTextMetrics(MemHandle workspace, FontEmbedFontInfo* metrics);
// The string's advance in whole pixels (truncated) and the font's height.
int FontEmbedGetTextExtent(MemHandle workspace, const char* text, int length, int* width, int* height);
// The advance of each code from first to last, rounded to whole pixels, into widths.
int FontEmbedGetCharWidths(MemHandle workspace, int first, int last, int* widths);
// Draws the string at (x, y) by the target's text alignment, in its text colour; options
// ETO_OPAQUE fills the background with its background colour, ETO_CLIPPED limits the text to
// clip. With a spacing array every character but the last moves the next one on by its entry.
int FontEmbedExtTextOut(MemHandle workspace, int x, int y, UINT options, const RECT* clip, const char* text,
                        int length, const int* spacing);
// FontEmbedExtTextOut without clip or spacing, opaque when the target's background mode is.
int FontEmbedTextOut(MemHandle workspace, int x, int y, const char* text, int length);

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
