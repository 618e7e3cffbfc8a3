// The filter file dialog's entry and what it needs of the filter manager: the list of file types
// to import, the look-up of a type by its filter's name, the import settings the manager keeps
// for the dialog (the type chosen last and the folder of the last file) and three text helpers
// of the filter dialogs.
//
// Conventions: entries return 1 on success and 0 on failure, as the manager's guarded entries
// do; everything runs on the user-interface thread, and one file dialog runs at a time.
#pragma once

#include "filters/fltrequest.h"

// The caller's block of the filter file dialog. The caller zeroes it, sets the title, the
// folder and the options it wants, and reads the further choices after a confirmation. Fields
// keep their order and integer widths; there are no pointers, so its size is fixed.
struct FilterDialogState {
    char title[268];  // "" for the default title, which the dialog then writes here
    char folder[260]; // initial folder (the text up to the last backslash is used), or ""
    LONG reserved528;
    LONG fileOffset; // out: where the file name starts in the returned path
    LONG reserved536;
    LONG built; // out: 1 once the dialog was made
    DWORD options; // FILTER_DLG_...
    LONG reserved548[2];
    DWORD categoryMask; // set by some callers; the dialog does not read it
    LONG reserved560[4];
    LONG modeDone; // out: the import mode carried out after closing (1 crop, 2 resample, 3); 0 stays
    LONG reserved580;
    double length; // out with FILTER_DLG_LENGTH: the length in lengthUnit, or 0.0
    LONG lengthUnit; // 0 not chosen, 1 inch, 2 millimetre
    LONG placement; // out with FILTER_DLG_PLACEMENT: 0 new page, 1 current slide, 2 current page
    LONG reserved600[2];
};

static_assert(sizeof(FilterDialogState) == 608, "the dialog state block is 608 bytes");

// Options of FilterDialogState::options.
enum : DWORD {
    FILTER_DLG_FOUR_MODES = 0x1,      // the import mode list has a fourth entry
    FILTER_DLG_SEVERAL_FILES = 0x4,   // several files may be chosen
    FILTER_DLG_LINK_OPTION = 0x80,    // the box that attaches the file name to the picture
    FILTER_DLG_LENGTH = 0x100,        // the length option
    FILTER_DLG_PLACEMENT = 0x200,     // the choice where the import goes
    FILTER_DLG_NO_MODES = 0x400,      // no import mode list; the mode is 0
    FILTER_DLG_IMPORT_CAPTION = 0x40000, // the dialog's OK button is captioned for importing
};

// The options of the program's import command.
constexpr DWORD FILTER_DLG_IMPORT_OPTIONS = 0x40204;

// Import modes of the dialog's mode list.
enum : LONG {
    FILTER_MODE_WHOLE = 0,
    FILTER_MODE_CROP = 1,
    FILTER_MODE_RESAMPLE = 2,
    FILTER_MODE_THREE = 3,
};

// ---- the dialog (filterfiledialog.cpp) -------------------------------------------------------

// Lets the user choose the file to import in the filter file dialog, owned by `owner` (or the
// request's parentWindow when null). On confirmation (1) the request holds the chosen path in
// fileName (a locked block of global memory of the path buffer's size, several names
// NUL-separated; the caller unlocks and frees it), its type in typeId (0: recognise by
// content) and the page and crop or resample values; the state block holds the further
// choices. Cancelled (0): errorCode FLT_ERR_CANCELLED, which callers show no message for.
// Sets iniFileName to the manager's profile file when null.
LONG FltMgrSelectFile(FilterRequest* request, HWND owner, FilterDialogState* state);

// ---- file types and settings (flttypelist.cpp) -----------------------------------------------

// The list of file types to import, as a file dialog's filter list: pairs of a name and a
// pattern, each ending in a NUL, and a final NUL. The first pair is every file (type 0), then
// each enabled filter of the import list, first list first. Rebuilt at each call from the
// manager's current lists; typeIds gets the type of each pair when not null.
const char* FltMgrImportTypeList(const LONG** typeIds, int* count);

// The type id of the first filter (first list, then second; enabled or not) whose categories
// share a bit with the mask, whose name equals `filterName` and whose extensions contain
// `pattern` (empty: any). 1 with *typeId set; 0 with *typeId 0 when there is none.
LONG FltMgrTypeIdByName(const char* pattern, const char* filterName, LONG* typeId, DWORD categoryMask);

// The index (from 1) of the file type chosen last and the folder of the last imported file,
// kept while the program runs; the folder is "" until the first confirmation.
DWORD FltMgrGetImportTypeIndex();
void FltMgrSetImportTypeIndex(DWORD index);
const char* FltMgrGetImportFolder();
void FltMgrSetImportFolder(const char* folder);
// Forgets both (tests).
void FltMgrResetImportSettings();

// A path shortened for display in `length` characters: the text up to its second backslash,
// "...", and as many of the last folders as fit before the file name; a path that fits, or
// has fewer than two backslashes, is copied unchanged. The destination holds length + 1 bytes.
void FltMgrShortenPath(const char* path, char* destination, int length);

// The value in decimal with "," between groups of three digits; destination of 16 bytes.
void FltMgrFormatNumber(DWORD value, char* destination);

// A new block of global memory (locked; the caller unlocks and frees it) holding the path up to
// its last backslash, without it; null when the path has no backslash after its first
// character.
char* FltMgrFolderOfPath(const char* path);
