// The two-colour pattern dialog: which pattern of the pattern file, its two colours and how its
// tiles are laid (size, presets, first-tile offsets, row or column offset, transform with the
// object). The preview button opens a picker of the patterns; Create opens the pattern editor.
// Pattern and colours change in the record as the user picks them; the tile settings are a
// working copy that only OK hands back.
//
// The tile size is either a length or a percent of the filled object's size. Delete removes the
// pattern last picked from the pattern file; Import makes a picture file a new pattern. The
// vector form of the template is vectorpatterndialog.h's, the full-colour form
// fullcolordialog.h's.
// PostScript options (212) edit the record's halftone screen.
#pragma once

#include "colour/colour.h"
#include "fills/fillmodule.h"
#include "fills/fillrecords.h"
#include "fills/fillui.h"
#include "fills/tilesettings.h"
#include "platform/system/types.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

enum : UINT { IDD_PATTERN_DIALOG = 22543 };

// Controls of the dialog.
enum : int {
    IDC_PAT_HELP = 9,
    IDC_PAT_PREVIEW = 201,
    IDC_PAT_COLOR2 = 203,
    IDC_PAT_COLOR1 = 208,
    IDC_PAT_IMPORT = 105,        // Import, as the panes' picker menu names it
    IDC_PAT_PS_OPTIONS = 212,    // the PostScript options (two-colour patterns only)
    IDC_PAT_IMPORT_FOLDER = 213, // a vector file browsed for in the vector pattern folder
    IDC_PAT_CREATE = 214,
    IDC_PAT_IMPORT_FILE = 215,   // a file through the filter manager's file dialog
    IDC_PAT_DELETE = 262,
};

// The type-7 record a new two-colour pattern fill starts from: the first pattern of the pattern
// file (shared through its intern list; 0 when the file has none), black on white, one-inch
// tiles, PostScript options at their defaults.
void PatternDefaultRecord(FillTwoColorPattern* record);

// The dialog procedure the three pattern dialogs share over their state (kept in DWLP_USER by
// Init, with the owner that hears of the dialog's help): Init answers WM_INITDIALOG, Paint draws
// the preview inside the preview button's face (the marker of more choices goes over it: the
// button opens the picker), Command takes the commands; at the end the owner
// hears that the help is over and Release (when given) lets go of what the controls hold.
template <class State, BOOL (*Init)(HWND, State*), void (*Paint)(HDC, const RECT*, const State*),
          void (*Command)(HWND, State*, int, WORD), void (*Release)(HWND, State*) = nullptr>
INT_PTR CALLBACK PatternDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* s = reinterpret_cast<State*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        return Init(dialog, reinterpret_cast<State*>(lParam));
    case WM_DRAWITEM: {
        if (!s || wParam != IDC_PAT_PREVIEW)
            return FALSE;
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const RECT inner = TileSettingsDrawPreviewFace(item);
        Paint(item->hDC, &inner, s);
        FillDrawMoreMarker(item->hDC, &inner);
        return TRUE;
    }
    case WM_COMMAND:
        if (s)
            Command(dialog, s, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        if (s) {
            FillNotifyHelp(s->owner, dialog, 0);
            if constexpr (Release != nullptr)
                Release(dialog, s);
        }
        SetWindowLongPtr(dialog, DWLP_USER, 0);
        return FALSE;
    }
    return FALSE;
}

// Draws the pattern stretched over the rectangle, one tile filling it: bits 0 in the first
// (foreground) colour, bits 1 in the second. Without a pattern the rectangle is white with a
// black diagonal.
void PatternPreviewDraw(HDC dc, const RECT* rect, const FillTwoColorPattern* pattern, ColorContext* colours);

// The menu of the panes' pattern pickers and its commands (to the owner, with the picker's
// current cell in the high word).
enum : UINT { IDM_PATTERN_PICKER = 22529 };
enum : int {
    IDC_PICKER_ACTION = 103, // the host's picker action: vector patterns only
    IDC_PICKER_DELETE = 104,
    IDC_PICKER_IMPORT = 105,
};

// The picker of the pattern file's patterns under anchor (owner's client coordinates), the
// record's pattern current, with the menu when one is given (its commands go to the owner). A
// chosen cell's pattern becomes the record's (interned). Returns the index chosen, or -1
// (cancelled, a menu command, no patterns, or the pattern cannot be read).
int PatternPickerChoose(HWND owner, const RECT* anchor, FillTwoColorPattern* record, ColorContext* colours,
                        HMENU menu);

// Deletes pattern index from the pattern file after asking over owner (a message when there is
// no such pattern). The record then takes the file's first pattern (answer 0) or none (-1);
// PatternNotDeleted when nothing was deleted.
constexpr int PatternNotDeleted = -2;
int PatternDeleteEntry(HWND owner, FillTwoColorPattern* record, int index);

// Runs the dialog over owner on the record. 1 after OK (the tile settings are copied back), 0
// otherwise; the pattern and colours chosen stay in the record either way. Without the
// show-tile-settings flag the dialog opens collapsed, its tile settings behind Tile >>.
int PatternDialog(HWND owner, FillAttrContext* context, FillTwoColorPattern* record, BOOL bShowTileSettings);
