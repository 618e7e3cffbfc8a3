// Colour contexts, the display palette, palettes of named colours and palette files.
//
// A ColorContext (colour.h) is the colour state of one owner. The first context starts the
// colour core (temporary storage, the memory manager, the two global transforms, the colour
// messages) and the last one stops it. Every context has a user palette (type 5), a library
// store holding the colour library last asked for (types 1-3 and 7-11, and the temporary
// palette, type 6) and an extra store (type 4). Operations take the context first and answer
// 0 (or -1 where said) for a null context. User-interface thread only.
#pragma once

#include "colour/colour.h"

// A named colour: the colour and a NUL-terminated name of at most 31 characters. The same 44
// bytes are an entry of a 0xCCCC palette file.
#define PAL_NAME_SIZE 32
struct PaletteEntry {
    ColorValue colour;
    char name[PAL_NAME_SIZE];
};
static_assert(sizeof(PaletteEntry) == 44, "PaletteEntry is a 44-byte stored record");

enum : int {
    PalTypeLibrary1 = 1,
    PalTypeLibrary2 = 2,
    PalTypeInks = 3,
    PalTypeExtra = 4,
    PalTypeUser = 5,
    PalTypeTemporary = 6,
    PalTypeLibrary7 = 7,
    PalTypeLibrary11 = 11,
};

#define PAL_USER_MAX 3006     // entries a user palette holds at most
#define PAL_NEW_ROOM 100      // entries a new user palette block has room for
#define PAL_DISPLAY_NAME_SIZE 300 // room for a library prefix and a stored name

// The palette-changed message sent to a context's owner: (PAL_CHANGED_MESSAGE, 1026, 0).
#define PAL_CHANGED_MESSAGE 0x4803
#define PAL_CHANGED_WPARAM 1026
// The message the colour dialogs send a context's owner when the user palette was started anew or
// lost its last entry: (PAL_RELOADED_MESSAGE, 0, 0).
#define PAL_RELOADED_MESSAGE 0x4804

// ---------------------------------------------------------------------------------------------
// Colour contexts
// ---------------------------------------------------------------------------------------------

// A new context on a configuration file (its UserPalette and PaintArea settings are used) with
// an owner window (or null) and a palette type; the user palette is loaded from the file the
// configuration names. Null when the colour core cannot start or memory is short. Free it with
// ClrFreeContext (null is ignored). Freeing the last context writes the user palette's path to
// its configuration file; it never writes the palette file itself.
ColorContext* ClrCreateContext(LPCSTR configFile, HWND owner, int paletteType);
void ClrFreeContext(ColorContext* context);
// Contexts alive (the colour core's use count).
int ClrGetContextCount();

int PalGetType(const ColorContext* context);
// Loads the type's palette (libraries from their files, 3 from the ink library), makes it the
// current type and sends the palette-changed message. The load's result (1 when nothing is
// loaded for the type); 0 for a null context.
BOOL PalSetType(ColorContext* context, int type);
// Frees the user and library entries, loads the type's palette (types 1-3 and 7-11) and makes
// it current, without a message. Same result.
BOOL PalSetTypeQuiet(ColorContext* context, int type);
// Sends the palette-changed message to the owner; the owner's answer (0 without one).
LRESULT PalNotifyChanged(ColorContext* context);
BOOL ClrGetDitherWhite(const ColorContext* context);
// The paint-area picture paths of the configuration file; one without both drive and name is
// taken from the custom folder. The length written, 0 when it does not fit.
int ClrGetPaintAreaPath(ColorContext* context, LPSTR buffer, int size);
int ClrGetRollupPaintAreaPath(ColorContext* context, LPSTR buffer, int size);
BOOL ClrSetPaintAreaPath(ColorContext* context, LPCSTR path);
// Writes the user palette's path as the configuration file's UserPalette setting.
BOOL PalSaveUserPaletteSetting(ColorContext* context);

// ---------------------------------------------------------------------------------------------
// The display palette
// ---------------------------------------------------------------------------------------------

// 1 when the screen is a palette device of at most 8 bits per pixel.
BOOL ClrIsPaletteDevice();
// Realises the context's display palette in the DC (the screen's for null), creating it the
// first time; the number of entries realised, 0 on a display that needs no palette.
UINT PalRealizePalette(ColorContext* context, HDC dc);
// Realises when not yet done and selects the palette into the DC as a foreground palette;
// the palette the DC had, or null (no context or no palette; the DC is then untouched).
HPALETTE PalSelectPalette(ColorContext* context, HDC dc);
HPALETTE PalGetRealizedPalette(const ColorContext* context);
// Realises the cached display palette that suits the transform in the DC and selects the DC's
// palette back; the palette is stored through out (when given). The count realised, 0 when the
// display needs no palette. The cached palettes live until the colour core stops.
UINT PalCreateDisplayPalette(HDC dc, CmsTransform* transform, HPALETTE* out);
// A new logical palette of the image engine's standard display colours (16 on a 4-bit
// display, else 236), corrected for the display when asked. The caller deletes it.
HPALETTE PalCreateLogicalPalette(int switchValue, BOOL correct, int kind);

// ---------------------------------------------------------------------------------------------
// Palettes
// ---------------------------------------------------------------------------------------------

// Entries of a type (library types are loaded first); 0 for types outside 1-11.
int PalGetCount(ColorContext* context, int type);
// The first entry of a type's block (library types loaded first; type 4 without entries gives
// the user palette's; types outside 1-11 the user palette's); null when there is no block. The
// address stays valid until the store is changed.
PaletteEntry* PalLockEntries(ColorContext* context, int type, UINT mode);
void PalUnlockEntries(ColorContext* context, int type);
// Resizes a type's block to count + n entries (allocating one where there is none, except for
// the user palette). 1, or 0 when memory is short.
BOOL PalGrowEntries(ColorContext* context, int type, int n);
// Writes the display name of a stored name: the library's prefix and the name for types 1, 2
// and 7-11, else the name alone; cut to the buffer. Nothing for a null text.
void PalMakeEntryName(LPSTR destination, size_t size, LPCSTR stored, int type);
// Copies an entry's colour (library colours carry their type as palette type) and display
// name; each output optional. 1, or 0 for an index out of range.
BOOL PalGetEntry(ColorContext* context, int type, int index, ColorValue* colour, LPSTR name, size_t nameSize);
// Index of the first entry equal to the colour (ClrEqual), -1 when none; its display name is
// written when a buffer is given.
int PalFindColor(ColorContext* context, int type, const ColorValue* colour, LPSTR name, size_t nameSize);
// Index of the first entry equal to the colour whose display name equals the name ignoring
// case, -1 when none.
int PalFindColorAndName(ColorContext* context, int type, const ColorValue* colour, LPCSTR name);
// The display name of an ink in a shared buffer that the next call overwrites.
LPCSTR PalGetInkName(int ink);
// A name for a colour: a spot colour's ink name, else the name of the first equal entry of the
// palette, else the default colour name; in a shared buffer that the next call overwrites.
LPCSTR PalGetDefaultName(ColorContext* context, int type, const ColorValue* colour);

// Editing the user palette. Names are cut to 31 characters; each edit sets the store's
// modified and needsRedraw flags.
// Stores colour (its palette type set to 5) and name in entry index, appending at or past the
// count; a rename to the name of another entry of the same colour is refused with a message.
// The index, or -1.
int PalSetEntry(ColorContext* context, int index, ColorValue* colour, LPCSTR name);
// Appends; a palette already holding PAL_USER_MAX entries has its last entry replaced. The new
// entry's index, or -1.
int PalAppendEntry(ColorContext* context, const ColorValue* colour, LPCSTR name);
// Inserts before entry index (0 to count - 1), without a message. 1; 0 for a bad index; -1
// when the block cannot grow.
int PalInsertEntry(ColorContext* context, const ColorValue* colour, LPCSTR name, int index);
// Removes entry index. The index of the entry that now follows, or of the new last entry;
// -1 for a bad index or an empty palette.
int PalDeleteEntry(ColorContext* context, int index);
// Moves entry from to place to. 1, or 0 for a bad index.
BOOL PalMoveEntry(ColorContext* context, int from, int to);
// Appends n colours named "\" to the temporary palette. The new count, or 0.
int PalAppendTemporary(ColorContext* context, const ColorValue* colours, int n);
// Fills the library store with every ink as type 3. 1, or 0 without an ink library.
BOOL PalBuildInkPalette(ColorContext* context);
// Empties the user palette (room for PAL_NEW_ROOM entries); a null path names the default
// user palette file of the custom folder. 1, or 0 when memory is short.
BOOL PalNewUserPalette(ColorContext* context, LPCSTR path);
// Library store emptied to type 0, extra store to type 4. PalInitStores is for a new context;
// PalResetStores frees the blocks the two stores held.
void PalInitStores(ColorContext* context);
void PalResetStores(ColorContext* context);
// Frees the user and library entries.
void PalFreeStores(ColorContext* context);

// ---------------------------------------------------------------------------------------------
// Palette files
// ---------------------------------------------------------------------------------------------

#define PAL_HEADER_NAMES 0xDCCC  // entries with a name length byte (the form written)
#define PAL_HEADER_FIXED 0xCCCC  // entries of 44 bytes

// Loads a type's palette into its store: type 5 from path (a CMYK or ink text palette by the
// user palette path's extension, else a binary file); library types from their file in the
// data folder unless already held; type 3 from the ink library. 1; 0 when the file cannot be
// opened (the store is then empty, with a message) or is damaged (the entries read whole are
// kept).
BOOL PalLoad(ColorContext* context, int type, LPCSTR path);
// Makes path the user palette's path and loads it: kind 0 as PalLoad, 1 as an ink text
// palette, 2 as a CMYK text palette. A text palette that cannot be opened leaves the palette
// and its previous path. The result is also kept as the store's loadResult.
BOOL PalLoadUserPalette(ColorContext* context, LPCSTR path, int kind);
// Writes the user palette to its path as a 0xDCCC file, through a temporary file renamed over
// it. 1; 0 when the file cannot be written (the old file is kept). A path with a text-palette
// extension is not written (1).
BOOL PalSaveUserPalette(ColorContext* context);
// Writes entries as a 0xDCCC palette file, through a temporary file renamed over the path.
// 1; 0 when the file cannot be written (the old file is kept).
BOOL PalWriteBinaryFile(LPCSTR path, const PaletteEntry* entries, int count);
// 1 when the file starts with either header word.
BOOL PalCheckBinaryHeader(LPCSTR path);
// kind 0 binary, 1 ink text, 2 CMYK text: 1 when the file's start fits the kind.
BOOL PalIsPaletteFile(LPCSTR path, int kind);
// Read a text palette into the user palette; 1, or 0 when the file cannot be opened.
BOOL PalReadCmykTextFile(ColorContext* context, LPCSTR path);
BOOL PalReadInkTextFile(ColorContext* context, LPCSTR path);

// The line scanners of the text palettes. Each answers 0 when the line ends before all fields
// were found. A number is the first run of digits after the previous field (signs are skipped).
BOOL PalTextHasVisibleChars(LPCSTR text);
LPCSTR PalFirstNonSpace(LPCSTR line);
BOOL PalParseTwoNumbers(LPCSTR line, int* first, int* second);
BOOL PalParseFiveNumbers(LPCSTR line, int numbers[5]);
// A double-quoted name (cut to 31 characters) and four numbers after it.
BOOL PalParseQuotedNameAndFour(LPCSTR line, char name[PAL_NAME_SIZE], int numbers[4]);
