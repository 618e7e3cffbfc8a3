// What only the files of the font manager share: the font list's block and counters, its
// low-level operations, the default font and the sources that fill the list.
#pragma once

#include "fonts/fontmanager.h"
#include "foundation/mem.h"

// Resource strings of the font manager.
enum : UINT {
    IDS_FM_CAPTION = 25118,         // caption of the start-up messages
    IDS_FM_NO_TEXT_FONT = 25119,    // no text font is installed
    IDS_FM_NO_DEFAULT_FONT = 25120, // no font can be the default
    IDS_FM_NO_FONTS_DIR = 25121,    // the fonts folder is missing
    IDS_FM_LISTED_NAME_FIRST = 25248,
    IDS_FM_LISTED_NAME_LAST = 25324,
};

// The font list and the module state of the font manager (process-wide).
struct FMState {
    int useCount = 0;
    MemHandle listBlock = 0;
    int total = 0;
    int textCount = 0;
    int symbolCount = 0;
    FontNumber defaultFont = -1;
    uint32_t defaultStyle = 0;
    bool nominalWidth = false; // explicit widths are derived while this is off
};
FMState& fmState();

// The sources that fill the list at start-up and refresh. The font manager runs the GDI source
// and then the type manager source; tests put their own in place.
struct FMListSources {
    int (*enumGdiFonts)(ScaledDC* sdc);
    int (*enumAtmFamilies)();
};
// Installs sources; null restores FMEnumGdiFonts and FMEnumAtmFamilies.
void FMSetListSources(const FMListSources* sources);
const FMListSources& fmListSources();

// Counters to 0 (the block is kept for reuse).
void FMResetFontList();
// Counters to 0 and the block freed. Returns 1, 0 when the block could not be freed.
int FMFreeFontList();
// The entry array, null when there is none or it cannot be locked; pair with FMUnlockFontList.
FMListEntry* FMLockFontList();
void FMUnlockFontList();

// Adds a face or merges it into the entry of the same name (ignoring case): text and symbol
// flags and the double-byte flag are added, a type manager face takes the entry over and adds
// its style bits, and the validity becomes the candidate's. Returns 1, 0 when the list cannot
// grow (the entries already listed stay).
int FMAddListEntry(LPCSTR faceName, LPCSTR secondName, uint32_t styleMask, int symbol, int dbcs,
                   int32_t source, int32_t validity);

// The GDI source: every TrueType face of the context with the styles it has.
int FMEnumGdiFonts(ScaledDC* sdc);
// The type manager source. This system has no separate type manager (the graphics device
// interface lists Type 1 faces itself), so it adds nothing and returns 1.
int FMEnumAtmFamilies();

// Every entry's validity to 2. Returns 1, 0 when the list cannot be locked.
int FMMarkFontsUnverified();
// Checks each entry still unverified against the face the graphics device interface selects
// for it on the display; a match makes it valid again. Returns 1, 0 when the display context
// cannot be made.
int FMVerifyFonts();
