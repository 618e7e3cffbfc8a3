// Colour values, colour models and their conversion; output conversion for devices; the text
// form of colours; the spot ink library; device profile library files.
//
// Every colour the program stores or draws is a 12-byte ColorValue. Functions answer 1 for
// success and 0 for failure unless a block below says otherwise; bad input is answered, not
// reported. The colour-management layer these conversions run through is declared in cms.h.
#pragma once

#include "platform/system/types.h"

#include <cstddef>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// Colour values and models
// ---------------------------------------------------------------------------------------------

// A colour: model (u16), palette type (u16), a 32-bit word carried with the colour (0 in every
// colour this module makes; the spot-ink and palette code call it the entry word) and four
// component bytes whose meaning the model fixes. The same 12 bytes are stored in palette files
// and in the archives of other subsystems: use ClrReadColorValue / ClrWriteColorValue there.
struct ColorValue {
    WORD model;
    WORD paletteType;
    DWORD entry;
    BYTE comp[4];
};
static_assert(sizeof(ColorValue) == 12, "ColorValue is a 12-byte stored record");

enum : WORD {
    ClrModelNone = 0,
    ClrModelSpot = 1,          // ink number u16 in comp 0-1, tint percent u16 in comp 2-3
    ClrModelCMYK = 2,          // cyan, magenta, yellow, black, percent 0-100
    ClrModelCMYK255 = 3,       // cyan, magenta, yellow, black, 0-255
    ClrModelCMY = 4,           // cyan, magenta, yellow
    ClrModelRGB = 5,           // blue, green, red (the order of a 24-bit DIB pixel)
    ClrModelHSB = 6,           // hue i16 in comp 0-1, saturation, brightness
    ClrModelHLS = 7,           // hue i16 in comp 0-1, lightness, saturation
    ClrModelBW = 8,            // 32-bit value in comp 0-3: 0 black, non-zero white
    ClrModelGrey = 9,          // grey level in comp 0
    ClrModelYIQ = 11,          // Y, (I + 200) / 2, (Q + 200) / 2
    ClrModelLab = 12,          // L* x 2.55, a* i8, b* i8
    ClrModelRegistration = 20, // 100, 100, 100, 100: full on every separation
};

// Palette types the converters and the spot-ink code set.
enum : WORD {
    ClrPaletteSpot = 3,
    ClrPaletteUser = 5,
};

// Output purposes of ClrConvertForOutput and ClrConvertPixelRows (plain models are purposes too).
enum : DWORD {
    ClrPurposePrinter = 1005,    // printer RGB: model word 0, comp 0-2 blue, green, red
    ClrPurposeDisplay = 1006,    // display RGB, model 5
    ClrPurposeSeparation = 1007, // CMYK percent, model 2
};

#define CLR_PALETTE_RELATIVE 0x02000000u

// Reads a stored ColorValue (12 little-endian bytes) from data with `remaining` bytes left.
// Output: *out, cleared first and filled only on success. Returns 1, or 0 when fewer than 12
// bytes remain. The stored fields are taken as they are; ClrValidateColor clamps them.
[[nodiscard]] BOOL ClrReadColorValue(const BYTE* data, size_t remaining, ColorValue* out);

// Writes the 12 stored bytes of a colour into out (room for 12 bytes).
void ClrWriteColorValue(const ColorValue* colour, BYTE out[12]);

// Initial values: each fills the record (model, palette type 5, word 0, components) and returns
// the same address. The RGB ones leave comp[3] as it was.
ColorValue* ClrInitCmykCyan(ColorValue* colour);
ColorValue* ClrInitCmykMagenta(ColorValue* colour);
ColorValue* ClrInitCmykYellow(ColorValue* colour);
ColorValue* ClrInitCmykBlack(ColorValue* colour);
ColorValue* ClrInitCmykWhite(ColorValue* colour);
ColorValue* ClrInitRgbBlack(ColorValue* colour);
ColorValue* ClrInitRgbWhite(ColorValue* colour);

// Clamps a colour to its model's ranges in place and sets a palette type of 0 to 5. A spot
// colour gets palette type 3 and a tint of at most 100. Returns 0 only for a spot colour whose
// ink does not exist in the ink library (the colour is then left with palette type 3).
BOOL ClrValidateColor(ColorValue* colour);

// 1 when the two colours have the same model and the components that model uses are equal;
// palette type and the word never take part.
BOOL ClrEqual(const ColorValue* first, const ColorValue* second);

// ---------------------------------------------------------------------------------------------
// Colour model conversion
// ---------------------------------------------------------------------------------------------

// Writes into result the source colour in the target model (result and source may be the same
// record). Nothing is written for targets 0, 10, 13-19 and above 20, for a spot source with
// target 1, and for source models the target cannot take.
void ClrConvertColor(ColorValue* result, int target, const ColorValue* source);

// Per-model converters. Each writes the target model, palette type 5, word 0 and its components;
// given a source of the wrong model the result gets model 0, palette type 5, word 0 and keeps
// its components. ClrRgbToLab and ClrLabToRgb do not test the source's model.
void ClrCmykToCmyk255(ColorValue* result, const ColorValue* source);
void ClrCmyk255ToCmyk(ColorValue* result, const ColorValue* source);
void ClrCmyToRgb(ColorValue* result, const ColorValue* source);
void ClrRgbToCmy(ColorValue* result, const ColorValue* source);
void ClrRgbToGrey(ColorValue* result, const ColorValue* source);
void ClrGreyToBw(ColorValue* result, const ColorValue* source);
void ClrBwToGrey(ColorValue* result, const ColorValue* source);
void ClrBwToRgb(ColorValue* result, const ColorValue* source);
void ClrGreyToRgb(ColorValue* result, const ColorValue* source);
void ClrHsbToGrey(ColorValue* result, const ColorValue* source);
void ClrRgbToHsb(ColorValue* result, const ColorValue* source);
void ClrHsbToRgb(ColorValue* result, const ColorValue* source);
void ClrRgbToHls(ColorValue* result, const ColorValue* source);
void ClrHlsToRgb(ColorValue* result, const ColorValue* source);
void ClrRgbToYiq(ColorValue* result, const ColorValue* source);
void ClrYiqToRgb(ColorValue* result, const ColorValue* source);
void ClrRgbToLab(ColorValue* result, const ColorValue* source);
void ClrLabToRgb(ColorValue* result, const ColorValue* source);

// The integer cores of the HSB and HLS converters. Outputs are written only on success:
// ClrHsbToRgbParts writes nothing for a negative sector (a hue below -59).
void ClrRgbToHsbParts(int red, int green, int blue, int* hue, int* saturation, int* brightness);
void ClrHsbToRgbParts(int hue, int saturation, int brightness, BYTE* red, BYTE* green, BYTE* blue);
void ClrRgbToHlsParts(int red, int green, int blue, int* hue, int* lightness, int* saturation);
void ClrHlsToRgbParts(int hue, int lightness, int saturation, BYTE* red, BYTE* green, BYTE* blue);
int ClrHlsValue(int m1, int m2, int hue);

// Built-in CMYK-255 / RGB formulas over pixel rows: RGB rows are blue, green, red with each row
// padded to 4 bytes; CMYK rows are 4-byte pixels, unpadded. The two buffers must be distinct.
void ClrCmykRowsToRgb(const BYTE* source, BYTE* destination, int pixels, int rows);
void ClrRgbRowsToCmyk(const BYTE* source, BYTE* destination, int pixels, int rows);

// Bytes in one padded RGB row of `pixels` pixels (0 for none or a negative count).
int ClrRgbRowStride(int pixels);

// ---------------------------------------------------------------------------------------------
// Output colour conversion
// ---------------------------------------------------------------------------------------------

struct CmsTransform;

// One of a context's three palette stores: the entries of the palette type it holds, where they
// came from and what the palette windows need to know about them.
struct PaletteStore {
    DWORD type = 0;         // the palette type whose entries are loaded (0 = none)
    DWORD entries = 0;      // MemHandle of the 44-byte entries (room for at least count), or 0
    int count = 0;
    char path[264] = {};    // the file the entries came from
    BOOL loadResult = FALSE; // result of the last load of this store
    BOOL modified = FALSE;   // set by every edit, cleared by a load or a save
    BOOL needsRedraw = FALSE; // set by edits and load attempts, for the palette windows
    int textKind = 0;        // the text form the entries were read from (1 ink, 2 CMYK), else 0
};

// The colour state of one owner, made by ClrCreateContext and freed by ClrFreeContext (see
// colour/palette.h): its palettes, the configuration file they are kept in, its own
// colour-management transform and the display palette. The conversions of this header read
// only the first three fields; a record made any other way is a plain converter context.
struct ColorContext {
    CmsTransform* transform = nullptr; // the context's own colour-management transform
    int outputTransform = 0;           // ClrSelectOutputTransform: use the global output transform
    BOOL paletteInUse = FALSE;         // the screen is a palette device and the palette is realised
    PaletteStore userPalette;          // palette type 5
    PaletteStore libraryPalette;       // types 1-3 and 7-11, and the temporary palette (type 6)
    PaletteStore extraPalette;         // type 4
    char configFile[MAX_PATH] = {};    // where the palette and paint-area settings live
    char customDir[MAX_PATH] = {};     // the custom folder, with a trailing backslash
    HWND ownerWindow = nullptr;        // receives the palette-changed message
    BYTE dialogByte = 0;               // state of the colour dialogs
    BYTE paletteType = 0;              // the current palette type
    BOOL ditherOff = FALSE;            // brushes are not dithered
    BOOL paletteDevice = FALSE;        // the screen is a palette device
    HPALETTE palette = nullptr;        // the display's logical palette (shared, never deleted here)
    BOOL paletteRealized = FALSE;
    BOOL paletteCreated = FALSE;
    BOOL ditherWhite = FALSE;
    DWORD selfHandle = 0;              // MemHandle of this record's block
    RECT cachedRect = {};              // kept for the colour user interface
    int dialogSwitchOff = 0;           // the colour dialogs force the switch off while converting
    int savedOption = 0;               // a setting read at creation and written back when freed
};

// Converts a colour for a purpose (a model number 2-12, 20, or 1005-1007) through the transform
// the context selects (the default transform for no context). Returns 1, or 0 for an unknown
// source model (result untouched) or purpose (result left as model 0).
BOOL ClrConvertForOutput(ColorContext* context, ColorValue* result, DWORD purpose,
                         const ColorValue* source);

// The Windows colour reference red | green << 8 | blue << 16 of the colour's display RGB, plus
// 0x02000000 with the palette-relative flag. A failed conversion gives 0 (0x02000000 with the
// flag).
COLORREF ClrToColorRef(ColorContext* context, const ColorValue* colour, BOOL paletteRelative);
COLORREF ClrToColorRefDefault(const ColorValue* colour, BOOL paletteRelative);

// The colour reference for a device by its technology: a raster display as ClrToColorRef; a
// raster printer (or technology 11) the printer RGB of purpose 1005; any other device the RGB of
// model 5. Only the display honours the palette-relative flag.
COLORREF ClrToDeviceColorRef(ColorContext* context, HDC dc, const ColorValue* colour, BOOL paletteRelative);

// Converts pixel rows (source type 3: CMYK 4-byte pixels; 5: padded RGB rows) for a purpose.
// Returns 1, or 0 when the pair of type and purpose is not handled or a count is negative
// (nothing written).
BOOL ClrConvertPixelRows(ColorContext* context, const BYTE* source, int sourceType,
                         BYTE* destination, DWORD purpose, int pixels, int rows);

// Sets the switch of the context's transform; 1 when the effective switch was 1 before.
BOOL ClrSetTransformFlag(ColorContext* context, BOOL flag);
// Stores the context's output-transform choice and returns the previous one (0 for no context).
int ClrSelectOutputTransform(ColorContext* context, int value);

// ---------------------------------------------------------------------------------------------
// Text form of colours
// ---------------------------------------------------------------------------------------------

// Room a text form needs: two names of at most 9 characters and five numbers.
#define CLR_TEXT_FORM_SIZE 96

// Writes the text form ("Model,components...,Palette") into buffer (at most `size` bytes,
// NUL-terminated). A colour of model 0 is first changed to model 2 in the caller's record. For
// models 10, 13 and above nothing is written and 0 returned; otherwise 1.
BOOL ClrColorToText(ColorValue* colour, char* buffer, size_t size);

// Parses a text form into colour, which holds a default on entry. The text is split in place.
void ClrColorFromText(ColorValue* colour, char* text);

// ---------------------------------------------------------------------------------------------
// Spot ink library
// ---------------------------------------------------------------------------------------------

#define CLR_INK_MAX 1000         // inks in the table, and ink numbers 0-999
#define CLR_INK_TABLE_SIZE 56000 // the table block before it is shrunk
#define CLR_INK_NAME_MAX 31      // characters of a stored ink name

// One more user of the library (the first loads it from the data folder); 0 when it cannot be
// loaded. Release: one user less; the last frees the table. 1.
BOOL ClrInkLibraryAcquire();
BOOL ClrInkLibraryRelease();

// The ink table: 1000 i32 offsets in file order, 1000 i32 offsets by ink number (0 = none) and
// the records from byte 8000. Loads the library when nobody has (that load keeps its use for the
// program's life). Null when the table cannot be had. The table stays owned by the library.
const BYTE* ClrLockInkTable();
// Number of inks loaded (loading the library as any query does; 0 when it cannot be had).
int ClrGetInkCount();

// The display name of an ink ("PANTONE ... CV", the no-ink text for 0, the unknown-ink text
// otherwise), cut to the buffer; 0 when the table cannot be had.
BOOL ClrGetInkName(int ink, char* buffer, size_t size);
// The same for the ink at a position in file order (0 to count - 1).
BOOL ClrGetInkNameByPosition(int position, char* buffer, size_t size);
// The spot colour (tint 100) of the ink at a position.
BOOL ClrGetInkByPosition(int position, ColorValue* out);
// 1 for ink 0 and for inks of the table; 0 otherwise and when the table cannot be had.
BOOL ClrInkExists(int ink);
// The ink's process colour (RGB or CMYK); RGB black and 0 for an absent ink.
BOOL ClrGetInkColor(int ink, ColorValue* out);
// The lowest ink whose display name equals the text ignoring case or, with `contains`, holds it
// (the text is upper-cased in place); -1 when none.
int ClrFindInkByName(char* text, BOOL contains);
// 1 when the name holds the text, both upper-cased in place; hyphens of the name are dropped
// first when the text has none.
BOOL ClrInkNameMatches(char* name, char* text);
// The spot colour (tint 100) of the ink 1-999 nearest to an RGB colour; returns out.
ColorValue* ClrFindNearestInk(ColorValue* out, const ColorValue* rgb);
// An ink of the older numbering (index 0-799) as {ink number, tint 100}; 0 when it has no
// equivalent or the ink is absent.
BOOL ClrMapOldInkIndex(int index, WORD out[2]);

// The file helpers the ink library and the palette files share: open with a mode (1 write,
// 2 update, else read; 0x1000 text), close (1 when closed without error), and the file message
// box (kind 1: the file cannot be opened).
#define CLR_FILE_WRITE 1
#define CLR_FILE_UPDATE 2
#define CLR_FILE_TEXT 0x1000
void ClrLoadColorMessages();
FILE* ClrOpenColorFile(const char* path, int mode);
BOOL ClrCloseColorFile(FILE* stream);
void ClrColorFileMessage(int kind, const char* fileName);

// ---------------------------------------------------------------------------------------------
// Device profile library files
// ---------------------------------------------------------------------------------------------

#define CLR_PROFILE_HEADER_SIZE 120

enum : int {
    ClrProfOk = 0,
    ClrProfEngineRefused = -2,
    ClrProfNoMemory = -3,
    ClrProfNotFound = -5,    // no open library, chunk missing, header unreadable, short chunk
    ClrProfCannotWrite = -6, // target cannot be created or written
    ClrProfNoFile = -13,
    ClrProfNotLibrary = -17,
};

struct ClrProfileLibrary; // an open profile library file (a RIFF file of profile chunks)

// The colour folder setting into buffer; non-zero when it was read and is not empty.
BOOL ClrReadProfileDirSetting(char* buffer, size_t size);
// The profile folder (or the per-user private temporary folder) with a backslash and the file
// name appended, in a buffer of the module that the next call overwrites; "" when too long.
const char* ClrGetProfileDir(const char* fileName);
const char* ClrGetTempDir(const char* fileName);
// Opens a library for reading and writing, else reading (*readOnly 1). -13 for a missing file;
// -17 when the first chunk is not a RIFF chunk of the library form type (the handle is set);
// 0 otherwise, with a null handle when the file could not be opened. The caller closes a handle
// that is set.
[[nodiscard]] int ClrOpenProfileLibrary(const char* path, ClrProfileLibrary** handle, BOOL* readOnly);
void ClrCloseProfileLibrary(ClrProfileLibrary* handle);
// The first 120 bytes of the header chunk; 0, or -5.
[[nodiscard]] int ClrReadProfileHeader(ClrProfileLibrary* handle, BYTE header[CLR_PROFILE_HEADER_SIZE]);
// Copies the data of the chunk named by the four characters of chunkId into the target file
// (replaced). 0; -5 for no library or no such chunk inside the library and the file, or a read
// that ends early; -6 when the target cannot be written; -3 when no copy buffer can be had.
// A failed copy leaves no target file.
[[nodiscard]] int ClrExtractChunkToFile(ClrProfileLibrary* handle, const char* chunkId, const char* target);
// Extracts the chunk named by a resource string and opens the file into an engine slot.
[[nodiscard]] int ClrExtractProfile(ClrProfileLibrary* handle, UINT chunkStringId, const char* target, int slot);
// 0 when the engine loads the profile into the slot, -2 otherwise (the slot then holds 0).
[[nodiscard]] int ClrOpenProfileSlot(const char* path, int slot);
// Releases every slot's engine transform, frees the slot table, deletes the extracted files of
// the profile folder. 0.
int ClrCloseAllProfiles();
// Deletes the work files and the extracted profile files from the profile folder (1) or the
// per-user private temporary folder (0); nothing without a profile folder setting.
void ClrDeleteProfileFiles(BOOL profileFolder);
// The engine's colour call-back: kind 0 RGB (0..1) to Lab, kind 100 Lab to RGB; 0, or -1 when
// the conversion fails. Other kinds show a debug message and answer 0.
int ProfLibRcsColor(int kind, const float input[3], float output[3]);

// Fills the 332-byte default calibrated RGB colour-space record; bytes 68-327 are left as the
// caller had them. Returns 1.
#define CLR_COLOR_SPACE_SIZE 332
BOOL ClrGetDefaultColorSpace(BYTE record[CLR_COLOR_SPACE_SIZE]);
