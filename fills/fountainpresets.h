// The fountain presets library: the user's named fountains in the list file "ORVEXTSL.FFP" of
// the custom folder, which the fountain dialog loads when it opens and writes back when it
// closes after a change.
//
// Each record of the list is a preset: a 32-byte name (NUL-terminated, at most 31 characters)
// followed by a fountain body (48 + 16 bytes per stop). The file's caller value is the presets
// version: 3 is written; the first and second older versions hold fountains in the older record
// (fountainold.h) and are converted on loading. The list and the dialog's preset combo box hold
// the presets in the same order, so an index names the same preset in both.
#pragma once

#include "fills/fountainold.h"
#include "foundation/listman.h"

#define FOUNTAIN_PRESETS_FILE "ORVEXTSL.FFP"
#define FOUNTAIN_PRESETS_VERSION 3
#define FOUNTAIN_PRESET_NAME_SIZE 32
#define FOUNTAIN_PRESET_MAX_SIZE (FOUNTAIN_PRESET_NAME_SIZE + 1664)

// Resource strings: the fountain dialog's caption (the caption of the questions), the name of
// the default preset, the question before deleting (with "%s" for the name) and the question
// before replacing.
#define IDS_FOUNTAIN_CAPTION 22528
#define IDS_FOUNTAIN_DEFAULT_PRESET 22529
#define IDS_FOUNTAIN_DELETE_PRESET 22530
#define IDS_FOUNTAIN_REPLACE_PRESET 22535

// Controls of the fountain dialog that the presets use.
#define IDC_FOUNTAIN_PRESETS 34
#define IDC_FOUNTAIN_PRESET_ADD 35
#define IDC_FOUNTAIN_PRESET_DELETE 36

// The presets while the dialog is open: the list (owned) and whether it changed since loading.
struct FountainPresets {
    LMList list = 0;
    BOOL modified = FALSE;
};

// How FountainPresetsLoad ended.
enum FountainPresetsLoadResult : int {
    FountainPresetsNoList = 0,   // not even the default list could be made (no memory)
    FountainPresetsFromFile = 1, // the file's presets (converted from an older version)
    FountainPresetsDefault = 2,  // no file, or a file that was refused: the one default preset
};

// ---------------------------------------------------------------------------------------------
// The list and its file

// Loads the presets file of the custom folder into *presets (whose old list is freed first);
// the modified flag starts clear. A missing file, a file of another version, a damaged file or
// one whose presets cannot all be converted gives the default list: one linear fountain named
// by string 22529 from CMYK black at 0 to CMYK white at 100. Returns how it ended.
[[nodiscard]] FountainPresetsLoadResult FountainPresetsLoad(FountainPresets* presets);
// The same from the file in `directory` (Windows style, ending in a backslash).
[[nodiscard]] FountainPresetsLoadResult FountainPresetsLoadFrom(FountainPresets* presets, LPCSTR directory);

// When the presets changed since loading, writes the list as version 3 to the presets file of
// the custom folder, through a new file renamed over the old one, and clears the modified flag.
// Returns 1 (also when there was nothing to write), or 0 with the old file untouched. Nothing
// is reported to the user.
[[nodiscard]] BOOL FountainPresetsSave(FountainPresets* presets);
// The same for the file in `directory` (Windows style, ending in a backslash).
[[nodiscard]] BOOL FountainPresetsSaveTo(FountainPresets* presets, LPCSTR directory);

// Frees the list; freeing presets without a list is harmless.
void FountainPresetsFree(FountainPresets* presets);

// The number of presets (0 without a list).
int FountainPresetsCount(const FountainPresets* presets);

// Copies the name of preset `index` into name (FOUNTAIN_PRESET_NAME_SIZE bytes, always
// terminated). Returns 1, or 0 with an empty name for a bad index.
BOOL FountainPresetGetName(const FountainPresets* presets, int index, char name[FOUNTAIN_PRESET_NAME_SIZE]);

// Copies the body of preset `index` (its FountainBodySize bytes) over the body of *fountain;
// the header and the bytes after the preset's last stop stay. Returns 1, or 0 for a bad index.
BOOL FountainPresetGetBody(const FountainPresets* presets, int index, FillFountain* fountain);

// The index of the preset whose name equals `name` regardless of case, or -1.
int FountainPresetFind(const FountainPresets* presets, LPCSTR name);

// Inserts a preset of the name (cut to 31 characters) and the fountain's body before `index`
// (at the end for an index at or past the count), or replaces preset `index` by it; both set
// the modified flag. Return 1, or 0 with nothing changed (an empty name, a bad index, no
// memory).
[[nodiscard]] BOOL FountainPresetInsertAt(FountainPresets* presets, int index, LPCSTR name,
                                          const FillFountain* fountain);
[[nodiscard]] BOOL FountainPresetReplaceAt(FountainPresets* presets, int index, LPCSTR name,
                                           const FillFountain* fountain);

// Removes preset `index` and sets the modified flag. Returns 1, or 0 for a bad index.
[[nodiscard]] BOOL FountainPresetRemoveAt(FountainPresets* presets, int index);

// ---------------------------------------------------------------------------------------------
// The presets in the fountain dialog: combo box 34 lists their names in list order, its edit
// names the preset that buttons 35 (add or replace) and 36 (delete) work on. Questions are
// task-modal OK/Cancel boxes with caption string 22528.

// Adds each preset's name to combo 34, in list order.
void FountainPresetsFillCombo(HWND dialog, const FountainPresets* presets);

// Copies the body of the preset selected in combo 34 over the fountain's body. Returns 1, or 0
// when nothing is selected.
BOOL FountainPresetApply(HWND dialog, const FountainPresets* presets, FillFountain* fountain);

// Button 35: the edit text of combo 34 (at most 31 characters; empty does nothing) names a
// preset of the fountain's body. A new name is added to the combo and the preset inserted at
// the index the combo gave it. A name the combo holds already (regardless of case) asks string
// 22535: OK replaces that preset, Cancel clears the combo's selection. The focus then goes to
// the combo.
void FountainPresetAdd(HWND dialog, FountainPresets* presets, const FillFountain* fountain);

// Button 36: when the edit text of combo 34 names an entry (regardless of case), asks string
// 22530 with the name in place of its "%s"; OK deletes the entry and its preset.
void FountainPresetDelete(HWND dialog, FountainPresets* presets);
