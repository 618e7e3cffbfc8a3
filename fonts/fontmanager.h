// The font manager: one process-wide list of the installed fonts, its use-counted start-up and
// stop, the default font and the queries on the list; the table of open font instances and their
// metrics, widths and kerning.
//
// Callers hold fonts by FontNumber, an index into the list, and read FMFontInfo records. The list
// is built at the first FMInit from the faces the graphics device interface enumerates and only
// grows while the font manager runs: a face that goes away keeps its entry, marked unverified.
// Text is measured through open instances named by a FontHandle: a font at a style, size,
// rotation and transform, realised as GDI fonts on a scaled context.
// Everything runs on the user-interface thread; the state is process-wide and not locked.
//
// Operations answer 1 for success and 0 for failure unless their block says otherwise.
#pragma once

#include "foundation/affine.h"
#include "foundation/mem.h"
#include "platform/gdi/font.h"
#include "platform/system/types.h"
#include "platform/window/controls.h"
#include "platform/window/winuser.h"

#include <cstdint>

struct ScaledDC;

// A font's index in the list, 0 to count - 1; any other value is invalid.
typedef int32_t FontNumber;

// An open font instance: 1 to 20; 0 means none or failure.
typedef int32_t FontHandle;

// Style word: bits 0-17 the style mask (bit 2k weight (k + 1) x 100 upright, bit 2k + 1 the same
// weight italic), underline kind in bits 18-20, a third decoration kind in bits 21-23 (carried
// through), strike-out kind in bits 24-26, position in bits 27-28, caps mode in bits 29-30.
constexpr uint32_t kFMStyleMask = 0x3FFFF;
constexpr uint32_t kFMItalicStyles = 0x2AAAA;
constexpr uint32_t kFMStyleNormal = 0x40;     // weight 400 upright, the general fallback
constexpr uint32_t kFMUnderlineSingle = 1u << 18;
constexpr uint32_t kFMStrikeOutSingle = 1u << 24;
constexpr uint32_t kFMUnderlineKinds = 7u << 18;
constexpr uint32_t kFMThirdDecorationKinds = 7u << 21;
constexpr uint32_t kFMStrikeOutKinds = 7u << 24;
constexpr uint32_t kFMPositionMask = 3u << 27;
constexpr uint32_t kFMSuperscript = 1u << 27;
constexpr uint32_t kFMSubscript = 2u << 27; // 3 counts as normal
constexpr uint32_t kFMCapsMask = 3u << 29;
constexpr uint32_t kFMSmallCaps = 1u << 29;     // asked for; held by the companion instance
constexpr uint32_t kFMAllCaps = 2u << 29;
constexpr uint32_t kFMSmallCapsOpen = 3u << 29; // small caps with the companion open

// Flags of a list entry.
constexpr uint32_t kFMEntrySymbol = 0x01;      // offered in symbol lists
constexpr uint32_t kFMEntryText = 0x02;        // offered in text lists
constexpr uint32_t kFMEntryDbcs = 0x04;        // enumerated with the double-byte character set
constexpr uint32_t kFMEntryPrinterOnly = 0x08; // never set by the sources of this system
constexpr uint32_t kFMEntryListedName = 0x10;  // the face name begins with a listed name

// Sources of an entry.
constexpr int32_t kFMSourceTypeManager = 0; // a Type 1 face drawn through the type manager
constexpr int32_t kFMSourceGdi = 1;         // a face of the graphics device interface

// Validity of an entry.
constexpr int32_t kFMValid = 1;
constexpr int32_t kFMUnverified = 2; // awaiting verification after a font change

// Flags of an FMFontInfo record.
constexpr uint32_t kFMInfoSymbol = 0x01;
constexpr uint32_t kFMInfoText = 0x02;
constexpr uint32_t kFMInfoPrinterOnly = 0x04;
constexpr uint32_t kFMInfoListedName = 0x08;
constexpr uint32_t kFMInfoVerified = 0x10;

// One entry of the font list.
struct FMListEntry {
    char secondName[16]; // every source passes an empty string
    char faceName[32];
    uint32_t styleMask;  // every style the face has
    int32_t source;      // kFMSource...
    int32_t validity;    // kFMValid or kFMUnverified
    uint32_t flags;      // kFMEntry...
};

// What callers read about one font.
struct FMFontInfo {
    char faceName[32]; // zero-filled
    FontNumber fontNumber;
    uint32_t style;    // the entry's whole style mask word
    int32_t source;
    uint32_t flags;    // kFMInfo...
};

// A font description in the layout of a logical font record (60 bytes).
struct FMFontDescription {
    int32_t height;
    int32_t width;
    int32_t escapement;
    int32_t orientation;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char faceName[32];
};
static_assert(sizeof(FMFontDescription) == 60, "FMFontDescription is a logical font record");

// The box of one character in text units: left is always 0; ascent and descent are positive.
struct FMCharBox {
    int32_t left;
    int32_t ascent;
    int32_t advance;
    int32_t descent;
};
static_assert(sizeof(FMListEntry) == 64, "FMListEntry layout");
static_assert(sizeof(FMFontInfo) == 48, "FMFontInfo layout");

// Callback of FMEnumFonts: a non-zero answer goes on to the next font.
typedef int (*FMEnumFontsProc)(const FMFontInfo* info, void* userData);

// ---------------------------------------------------------------------------------------------
// Start-up and stop

// FMInitWithDC on a scaled context of the screen, released afterwards.
int FMInit();
// Starts one use. The first use builds the list from the context's faces, chooses the default font and shows the start-up messages: string 25121 when the
// fonts folder is missing (start-up goes on), 25119 when there is no text font (start-up fails
// and is undone), 25120 when no default can be chosen (default -1, start-up goes on). Later
// uses return 1 and change nothing.
int FMInitWithDC(ScaledDC* sdc);
// Ends one use; the last frees the list and empties the open-font table (instances left open
// give back their own contexts and the fonts not selected into a caller's context). Without a
// use the count stays 0. Returns 1, or 0 when the last stop could not free the list.
int FMTerm();
// After the installed fonts changed: marks every entry unverified, enumerates the faces again,
// verifies the entries not seen and empties every open-font slot not in use. Returns 1 when
// every step worked and no instance was in use, 0 (doing nothing) while the font manager is not
// running.
int FMRefreshFontList();

// A task-modal exclamation box with no owner showing string id (at most 64 characters) under
// the caption of string 25118 (at most 31); nothing when either string is missing.
void FMShowStartupMessage(UINT stringId);

// ---------------------------------------------------------------------------------------------
// Queries on the list

int FMGetTextFontCount();
int FMGetSymbolFontCount();

// *styleMask = the entry's style mask; for a number outside the list 64 and the result 0.
int FMGetFontFlags(FontNumber font, uint32_t* styleMask);
// FMFitStyleToFont.
int FMFitFontStyle(FontNumber font, uint32_t* style);

// Calls proc for each symbol entry (symbol non-zero) or text entry (symbol 0) in list order
// until it answers 0. Unverified entries are included. Returns 0 when an entry cannot be read,
// else 1 (also when the callback stopped).
int FMEnumFonts(FMEnumFontsProc proc, void* userData, int symbol);

// Fills *info for the font; 0 for a null record or a number outside the list.
int FMGetFontInfo(FontNumber font, FMFontInfo* info);

// Exact, case-sensitive search of the face name. Found: its record, *notFound 0. Absent: the
// default font's record and *notFound 1. Both out pointers are required. Returns 1 when a
// record was filled.
int FMFindFontByName(LPCSTR faceName, FMFontInfo* info, int* notFound);

// The default font number (-1 when none could be chosen) and style word; each out optional.
// Returns 1.
int FMGetDefaultFont(FontNumber* font, uint32_t* style);
// Makes the font and style the default when the entry has one of the style's bits; else 0 and
// nothing changes.
int FMSetDefaultFont(FontNumber font, uint32_t style);

// 1 when the entry has the double-byte flag.
int FMIsDbcsFont(FontNumber font);
// FMFindVerticalTwin.
FontNumber FMGetVerticalTwin(FontNumber font, int wantVertical);

// ---------------------------------------------------------------------------------------------
// Entries of the list

// 1 when 0 <= font < the number of entries.
int FMIsValidFontNumber(FontNumber font);
// 1 when the entry exists and is verified.
int FMIsVerifiedFont(FontNumber font);
// 1 when the entry has the double-byte flag.
int FMEntryIsDbcs(FontNumber font);
// *styleMask = the entry's style mask; 64 and 0 for a number outside the list. A null pointer
// only asks whether the number is valid.
int FMGetEntryStyles(FontNumber font, uint32_t* styleMask);
// Clears *info, then fills it from the entry; 0 for a number outside the list or a null record.
int FMFillFontInfo(FontNumber font, FMFontInfo* info);

// Exact, case-sensitive search in list order. Found: its number and style mask, result 1.
// Absent: the default font number and that entry's style mask (64 without a default), result 0.
// Each out optional.
int FMFindFontNumber(LPCSTR faceName, FontNumber* font, uint32_t* styleMask);
// FMFindFontNumber's search, then FMFillFontInfo; *notFound 1 when the default stands in.
int FMLookupFontByName(LPCSTR faceName, FMFontInfo* info, int* notFound);
// Case-insensitive search; the first entry of that name is taken only when the style word holds
// exactly one style bit and the entry has it. Returns the number or -1.
FontNumber FMFindRequestedFont(LPCSTR faceName, uint32_t style);

// Double-byte entries have a vertical twin named "@" + face. Returns the twin wanted (vertical
// or horizontal) when it exists, else the font itself.
FontNumber FMFindVerticalTwin(FontNumber font, int wantVertical);

// Asks the graphics device interface for the first font of that face name on the screen: its
// face name is copied (at most size - 1 characters) and the style bits of *style replaced by the
// style bit of its weight and italic. Returns 1 when a name was copied.
int FMAskGdiForFace(LPCSTR faceName, LPSTR name, int size, uint32_t* style);

// Creates the logical font of an entry at size (height -size) and angle (millionths of a degree)
// with the style's weight and italic, or from the description when one is given, and selects it
// into the context. *secondFont, when asked for, receives another font from the same record.
// *unitFont is made for type manager entries only. Returns 1, 0 when a font cannot be made.
int FMCreateEntryFont(ScaledDC* sdc, FontNumber font, uint32_t style, int size, int angle,
                      HFONT* secondFont, HFONT* unitFont, const FMFontDescription* description);

// ---------------------------------------------------------------------------------------------
// Style bits

// 1 when exactly one of the 18 style bits is set.
int FMIsSingleStyle(uint32_t style);
// Keeps the lowest requested style bit when the font has it (result 1); else the normal style
// when the font has it, else the font's lowest style (result 0). Other bits are kept.
int FMFitStyleToFont(FontNumber font, uint32_t* style);
// One style bit for an exact weight 100 ... 900 and the italic flag: that weight or the nearest
// lighter one the mask has; 64 for any other weight or when none is present.
uint32_t FMWeightToStyleBit(uint32_t styleMask, int weight, int italic);
// The style bit of a logical font's weight range and italic flag (below 100: bit 0).
uint32_t FMStyleBitOfLogFont(const LOGFONT* logFont);
// Writes the weight and italic fields of *logFont for the style word.
void FMStyleToLogFont(uint32_t style, LOGFONT* logFont);

// Style word fields, shifted down.
inline uint32_t FMCapsMode(uint32_t style) { return (style & kFMCapsMask) >> 29; }
inline uint32_t FMPosition(uint32_t style) { return (style & kFMPositionMask) >> 27; }

// ---------------------------------------------------------------------------------------------
// Open fonts. A null context opens the font on an information context of the display that the
// instance owns; such instances are shared between equal opens and count their uses. Instances
// on a caller's context are not shared while open. A closed instance keeps its metrics, widths
// and kerning pairs and is reused by the next equal open. Small caps (caps mode 1) open a
// companion at 80 % for the lower-case letters; the main instance then holds caps mode 3.

// FMOpenFontEx without a description.
FontHandle FMOpenFont(ScaledDC* sdc, FontNumber font, uint32_t style, int32_t size,
                      const AffineMatrix* matrix, Angle baseAngle, int separation);
// Opens the font at size in world units (0: derived from the matrix) under the matrix (null:
// identity) turned by baseAngle. An invalid or unverified number opens the default font. With a
// description the GDI font is made from it while the instance counts as `font`. Callers pass
// companion 0; the open sets it when it opens a small-caps companion. Returns the handle, 0 on
// failure (also when all 20 slots are in use or the matrix has no scale).
FontHandle FMOpenFontEx(ScaledDC* sdc, FontNumber font, uint32_t style, int32_t size,
                        const AffineMatrix* matrix, Angle baseAngle, int separation,
                        const FMFontDescription* description, int companion);
// Ends one use; the last puts the context's previous font back, deletes the instance's fonts and
// keeps its data for reuse. Closes the companion too. 0 for an invalid handle.
int FMCloseFont(FontHandle handle);
// Opens the font a description maps to (FMMapDescription) at |height|, turned by the
// description's escapement. A face that is not in the list is made from the description itself
// while the instance counts as the mapped font. 0 for a null description.
FontHandle FMOpenFontFromDescription(ScaledDC* sdc, FMFontDescription* description, int separation);
// Maps a description onto a font of the list: a key of the "FontSubstitutes" section of win.ini
// equal to its face name replaces that name in the description; the face name is then looked up
// exactly (*found 1); otherwise a built-in font is chosen by family and weight. The style holds
// the nearest style bit of the weight and italic flag and the description's underline and
// strike-out. *found optional. Returns 1.
int FMMapDescription(ScaledDC* sdc, FMFontDescription* description, FontNumber* font,
                     uint32_t* style, int* found);
// 0 for every handle: no described font has a number of its own.
int FMIsDescribedFont(FontHandle handle);
// The instance's font number and style word (each out optional). For an instance opened from a
// description, with both outs given, the style word comes from the description's weight,
// italic, underline and strike-out.
int FMGetFontNumberOfHandle(FontHandle handle, FontNumber* font, uint32_t* style);
// Clears the instance's text-output flag so that its characters are drawn as outlines.
int FMForceOutlineDrawing(FontHandle handle);
// A GDI font the caller owns, made from the logical font of an instance opened on the context
// without the nominal width; selected into the context. Null on failure.
HFONT FMCreateGdiFontCopy(ScaledDC* sdc, FontNumber font, uint32_t style, int32_t size,
                          Angle baseAngle);

// ---------------------------------------------------------------------------------------------
// Metrics, widths and kerning of an open instance, in text units (world units of its context
// divided by the uniform scale of its matrix). An invalid handle gives 0.

// The font's first and last character (0xFCFC for a Shift-JIS font) and its default character;
// each out optional.
int FMGetCharRange(FontHandle handle, uint16_t* first, uint16_t* last, int16_t* defaultChar);
// 1 when the code (upper-cased in the caps modes) lies in the character range.
int FMHasChar(FontHandle handle, uint16_t code);
// The advance widths of count codes. Codes above 255 are asked of the system one by one until
// a request fails; from then on they give 0 and the result is 0.
int FMGetCharWidths(FontHandle handle, const uint16_t* codes, int count, int32_t* widths);
// (0, ascent, advance, descent) of each code, the ascent and descent in world units and widened
// by the baseline offset.
int FMGetCharBoxes(FontHandle handle, const uint16_t* codes, int count, FMCharBox* boxes);
// The advance of `first` kerned before `second`; the result is the advance's status.
int FMGetKernPair(FontHandle handle, uint16_t first, uint16_t second, int32_t* advance);
// For each code the distance from the start of its word to its end, kerned within the word;
// codes of 32 and below are blanks (0) that end a word.
int FMGetKernedAdvances(FontHandle handle, const uint16_t* codes, int count, int32_t* advances);
// The requested size (fromWorld 0) or world size (1) reduced for the style word.
int FMGetScaledSizeEx(FontHandle handle, int32_t* size, int fromWorld);
int FMGetScaledSize(FontHandle handle, int32_t* size);
// The superscript or subscript shift of the instance (each out optional).
int FMGetBaselineOffset(FontHandle handle, int32_t* x, int32_t* y);
// FMStyleSize's result.
int32_t FMGetStyleSize(uint32_t style, int32_t size);
// Small caps (mode 1) take 8/10 of the size, then superscript and subscript 5/10 of that, each
// at least 1. 0 for a null out.
int FMStyleSize(uint32_t style, int32_t size, int32_t* out);
// Superscript: (0, size x 5 / 10); subscript: (0, size x 2 / -10); otherwise (0, 0), y up.
// 0 for a null out.
int FMStyleBaselineOffset(uint32_t style, int32_t size, int32_t* x, int32_t* y);

// ---------------------------------------------------------------------------------------------
// Glyph paths, glyph bitmaps and drawing of an open instance. Glyph paths have one node-type
// byte per point (the curve layer's node kinds, cubic curves only, every sub-path closed; bit 1
// of the first byte is set); their points are integers with y growing upwards from the
// baseline. An invalid handle gives 0.

// The outline of a character in world units of the instance's context. The arrays come from
// malloc and belong to the caller (free()); a blank glyph gives 1, count 0 and no arrays.
int FMBuildGlyphOutline(FontHandle handle, uint16_t code, POINT** points, BYTE** types, int* count);
// FMBuildGlyphOutline in text units (divided by the matrix scale).
int FMGetGlyphOutline(FontHandle handle, uint16_t code, POINT** points, BYTE** types, int* count);
// The glyph path of a character in text units as one block: node count n (uint16), a zero
// word, n points (int32 x, y), n node-type bytes and 8 zero bytes. The caller owns the block
// (*address is its locked address) and frees it with MemFree. Paths of codes below 256 are
// built once per instance and copied out afterwards.
int FMGetGlyphPath(FontHandle handle, uint16_t code, MemHandle* block, void** address);
// A monochrome bitmap of a character under the matrix (null: identity): rows top first, each
// padded to 16 bits, bit 1 = ink; *box (left, top, right, bottom) in device pixels around the
// glyph origin, y up; *byteCount its size. Blanks of text fonts give 1 with no block, count 0
// and an empty box. The caller owns the block.
int FMGetGlyphBitmap(FontHandle handle, uint16_t code, RECT* box, MemHandle* block, void** bits,
                     DWORD* byteCount, const AffineMatrix* matrix);
// Draws count codes at positions in the instance's text space (through its matrix) on its
// context with the context's brush: text output where the device, the brush and the instance
// allow it, otherwise glyph by glyph. Small caps draw the lower-case letters as capitals of the
// companion first. 0 for an own-context instance, which has nowhere to draw.
int FMDrawChars(FontHandle handle, int count, uint16_t* codes, const POINT* positions);
// FMDrawChars for the codes of one instance. In the caps modes the codes are upper-cased in
// place. Codes outside the font's range are not drawn.
int FMDrawCodes(FontHandle handle, int count, uint16_t* codes, const POINT* positions);

// ---------------------------------------------------------------------------------------------
// Character codes: arrays of 16-bit codes ended by 0. A single-byte character is its byte; a
// double-byte character (lead byte of the system's code page) is lead x 256 + trail.

// One code per character of the zero-terminated text, then 0; codes must hold the character
// count plus one. Returns codes, or null when a pointer is missing.
uint16_t* FMMultiByteToChars(LPCSTR text, uint16_t* codes);
// The bytes of character codes: a code of 256 or more whose high byte is a lead byte gives two
// bytes (high, low), every other code its low byte; zero-terminated. Count 0 converts up to the
// terminating 0. Returns bytes, or null when a pointer is missing.
char* FMCharsToMultiByte(const uint16_t* codes, char* bytes, int count);
// The number of codes before the terminating 0; 0 for none.
int FMCharsLength(const uint16_t* codes);
// Code by code: the first difference gives a - b; where one array ends first, the other's next
// code (positive when a is longer, negative when b is). A missing a gives minus b's first code
// (0 when both are missing); a missing b gives a's first code.
int FMCompareChars(const uint16_t* a, const uint16_t* b);

// ---------------------------------------------------------------------------------------------
// Font list controls: owner-drawn combo boxes (isCombo non-zero) or list boxes of a dialog
// without item strings, whose item data are font numbers.

// Refills the control with the text fonts (or the symbol fonts when symbol is non-zero; with
// gdiOnly only faces of the graphics device interface), leaving out the listed names, and
// selects the font that was selected before when it is still listed. Returns the number of adds
// tried; the first failed add ends the fill.
int FMFillFontList(HWND dialog, int id, int isCombo, int symbol, int gdiOnly);
// The adding step of FMFillFontList on a control window, without emptying it first.
int FMAddFontsToControl(HWND control, int isCombo, int symbol, int gdiOnly);
// Selects the item of the font, searching from the top; 1 when one was selected.
int FMSelectListFont(HWND dialog, int id, int isCombo, FontNumber font);
// The font of the selected item, -1 when nothing is selected.
FontNumber FMGetListFont(HWND dialog, int id, int isCombo);
// The font of the first item, -1 when the control is empty.
FontNumber FMGetFirstListFont(HWND dialog, int id, int isCombo);
// Copies the selected font's face name into name (at least 32 characters); 0 when nothing is
// selected or the number is not a font of the list.
int FMGetListFontName(HWND dialog, int id, int isCombo, LPSTR name);
// The height of an item: 8 vertical dialog units of the shared dialog font, in pixels.
int FMGetFontItemHeight(const MEASUREITEMSTRUCT* measure);
// Draws an item: the type icon of its source and the face name, prefixed by string 25124 for
// an unverified font.
void FMDrawFontItem(const DRAWITEMSTRUCT* draw);
// The order of two items by face name (the locale's order). During a type-ahead search an
// item id of -1 stands for the typed text, which matches every name it begins, ignoring case.
int FMCompareFontItems(const COMPAREITEMSTRUCT* compare);
// Type-ahead: the index of the first item after the selection (wrapping round) whose face name
// begins with the character, ignoring case; -1 when none.
int FMFindListPrefix(HWND dialog, int id, int isCombo, char character);
// The part of a font combo box's subclass procedure that the font manager supplies: type-ahead
// for WM_CHARTOITEM, item order for its own WM_COMPAREITEM, DLGC_WANTCHARS added to the
// previous procedure's WM_GETDLGCODE, and everything else to the previous procedure while the
// window exists.
LRESULT FMFontListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int id, WNDPROC previous);

// ---------------------------------------------------------------------------------------------
// Font requests, resident PostScript names and the font mapper glue (fontrequests.cpp)
//
// Documents and imports name fonts by face name and style; a request list turns the names into
// font numbers: the face itself when it is installed, else the font mapper's substitute
// (fonts/fontmapper.h), else the default font. Every request ends with a result.

struct FMFontRequestList;

// Result kinds of a request (bits 2-3 of its flags).
enum FMRequestKind : uint32_t { kFMRequestFound = 0, kFMRequestMapped = 1, kFMRequestDefault = 2, kFMRequestRule = 3 };

// An empty list, or null when memory runs out.
FMFontRequestList* FMNewFontRequestList();
// The index of the entry for a face name and style word (none: null) with the PANOSE number
// (10 bytes, or null); an equal entry is reused. -1 for a null list or name.
int FMAddFontRequest(FMFontRequestList* list, LPCSTR faceName, const uint32_t* style, const uint8_t* panose);
// Resolves every entry; with dialogMode set the mapper never asks, else the font mapping
// dialog shows over parent when the mapping table asks for it. 0, or -2 when the user cancelled
// the dialog (the entries waiting for the mapper then stay without results).
int FMResolveFontRequests(FMFontRequestList* list, int dialogMode, HWND parent);
// The entry's font number and style word: 1 when the face was found or mapped, 0 for the
// default font or a rule's choice and for an index outside the list (outs -1 and 0).
int FMGetResolvedFont(const FMFontRequestList* list, int index, FontNumber* font, uint32_t* style);
// The entry's result kind (FMRequestKind), -1 for an index outside the list or no result yet.
int FMGetRequestKind(const FMFontRequestList* list, int index);
// Frees the list (null is harmless) and the mapper's request and result lists.
void FMFreeFontRequestList(FMFontRequestList* list);
// One request, resolved without the dialog: 1 with the font number and style word (and
// *substituted 1 when the face was neither found nor mapped); 0 when resolving failed.
int FMResolveFontName(LPCSTR faceName, uint32_t style, const uint8_t* panose, FontNumber* font, uint32_t* styleOut,
                      int* substituted);

// The mapper on the custom folder's mapping table (string 25122): 1 when it is open.
int FMOpenMappingTable();
int FMEnsureMappingTable();
int FMIsMappingTableOpen();
// 0 when the mapper cannot be opened, else the table's mapping-enabled setting.
int FMIsMappingEnabled();
// Builds the mapper's list of the verified text fonts' styles once; 1 when it exists.
int FMEnsureInstalledList();
// Drops the installed-fonts list (after the installed fonts changed).
void FMReleaseMappingQuery();
// Closes the mapper, writing its table when it changed.
void FMCloseMappingTable();
// Tells the open mapper the default font and style as its fallback font.
void FMNoteDefaultFont();
// The PANOSE number (10 bytes) of a font and style word: 1 when the mapper knows it, else 0
// with the unknown number.
int FMLookupFontMapping(FontNumber font, uint32_t style, uint8_t* panose);
// The mapping name of a face and style word: the face name and the mapper's style suffix.
void FMMappingName(LPCSTR faceName, uint32_t style, LPSTR out, int size);

// The face name of a font and, for the styled name (face and the text of its style bit,
// strings 25098-25115), its resident PostScript name and flag from [PSResidentFonts]. Each out
// (null: not wanted) is cleared to its size. 1, or 0 when the font is not known.
int FMGetStyledFontName(FontNumber font, uint32_t style, LPSTR face, int faceSize, LPSTR resident, int residentSize,
                        int* residentFlag);
// The resident name of a styled name: the first token of its [PSResidentFonts] value into out;
// 1 when a second token is a number other than 0, or, without one, when the value is not empty.
int FMGetPSResidentName(LPCSTR styledName, LPSTR out, int size);
