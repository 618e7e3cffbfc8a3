// The open and save dialog extension: a wrapper around the system's file dialogs that puts its
// own hook in front of the caller's, keeps its state in a block chained into the record's
// custom data, and talks to the caller's hook through private messages (below). The caller's
// template may carry the optional controls below.
//
// Conventions: user-interface thread only; dialogs may nest (their states chain).
#pragma once

#include "platform/window/commdlg.h"

#include <functional>
#include <string>
#include <vector>

// Private messages to the caller's hook: (window, message, 0, pointer).
enum : UINT {
    OPENDLG_OK = 0x5100,           // lParam: the full name; the answer keeps the dialog open when not 0
    OPENDLG_CANCEL = 0x5101,       // no argument
    OPENDLG_INIT = 0x5102,         // answer: the preview check box's first state
    OPENDLG_PREVIEW_STATE = 0x5103, // wParam: the preview check box's state at OK
    OPENDLG_PAINT_PREVIEW = 0x5104, // lParam: an OpenDlgPreview
    OPENDLG_NAME_CHANGED = 0x5105, // lParam: the name
    OPENDLG_STORE_INFO = 0x5106,   // lParam: the name whose information fields changed; answer 0: failed
    OPENDLG_KEYWORDS = 0x5107,     // lParam: an OpenDlgKeywordQuery; answer non-zero when the file has keywords
    OPENDLG_TYPE_CHANGED = 0x5108, // lParam: an OpenDlgTypeChange
};

// The controls of the caller's template that the wrapper drives. The more/less button shows
// the part of the template below it (the extra controls) or hides it by shrinking the dialog.
enum : int {
    OPENDLG_PREVIEW_AREA = 102,
    OPENDLG_PREVIEW_CHECK = 103,
    OPENDLG_INFO_FIRST = 105,
    OPENDLG_INFO_SECOND = 107,
    OPENDLG_VIEW = 109,
    OPENDLG_MORE = 110,
    OPENDLG_SEARCH = 111,
    OPENDLG_MEDIA_MANAGER = 112,
    OPENDLG_PREVIEW_FRAME = 120, // the frame around the preview; OK and Cancel take its width
};

// What OPENDLG_KEYWORDS asks the caller: the keyword text (items separated by ',') of a file.
struct OpenDlgKeywordQuery {
    const char* fileName;
    char keywords[256];
};

// What OPENDLG_TYPE_CHANGED hands the caller: the new type's description, and a folder the
// caller may write (a folder that exists is then listed).
struct OpenDlgTypeChange {
    const char* typeText;
    char folder[MAX_PATH];
};

// What OPENDLG_PAINT_PREVIEW hands the caller: the name (empty while the preview is off), the
// preview window and the file type's index.
struct OpenDlgPreview {
    const char* name;
    HWND window;
    DWORD typeIndex;
};

// ===== opendlg1.cpp ============================================================================

// Runs the open dialog: 2 when a name was chosen (in the record's file buffer), 1 when
// cancelled, 0 when the media-manager button was pressed. look3d asks for the shared 3-D look.
int OpenDlgGetOpenName(OPENFILENAME* record, BOOL look3d);
// Runs the save dialog: the system dialog's result, the chosen full name in the file buffer.
int OpenDlgGetSaveName(OPENFILENAME* record, BOOL look3d);

// ===== opendlg3.cpp ============================================================================

// The name a typed text stands for: trimmed of blanks and tabs (with several files only its
// first blank-separated word); none (false) when empty or holding '*' or '?'. A name whose last
// extension is the last extension of one of the patterns (';'-separated; ".*" takes any) is
// kept; otherwise a bare final '.' is dropped and "." and the default extension (when there is
// one) are appended. A name that is no full path is joined to the folder; a folder that does not
// fit in 260 characters gives no name.
bool OpenDlgBuildName(const char* typed, const char* patterns, const char* defaultExtension, bool severalFiles,
                      const char* folder, std::string* name);

// ===== opendlg4.cpp ============================================================================

// Whether a file's keyword text (items separated by ',') matches an expression of terms
// joined by ',' (or) and '+' (and), read left to right without case: a ',' term ends with a
// match when the result so far matches, else the result becomes whether the term is an item;
// a '+' term keeps the result only when the term is an item too. "A,B+C" matches A alone, or B
// with C. An empty expression matches every text.
bool OpenDlgMatchKeywords(const char* expression, const char* keywords);

// A keyword search: the files with the extension in the folder (and with allFolders in every
// folder below it) whose attributes mark them hidden or plain, and, unless the expression is
// empty, whose keywords (keywordsOf: false when the file has none) match it.
struct OpenDlgSearch {
    std::string folder;
    std::string extension;
    bool allFolders = false;
    std::string expression;
    std::function<bool(const std::string& path, std::string* keywords)> keywordsOf;
};
// The full names of the files found, folder by folder, depth first.
std::vector<std::string> OpenDlgSearchFiles(const OpenDlgSearch& search);
