// The texture dialog: the user picks a library and one of its textures, changes the style's
// parameters (numbers in number boxes, colours on colour buttons), lets Preview vary the ones
// whose vary button is down, and sees the texture rendered in a preview. It edits a copy of a
// texture record and hands it back on OK.
//
// Save As keeps the shown texture in a user library, Delete takes a user texture out of its
// library (both change the library files at once; Cancel does not undo them), and Options sets
// the rendering resolution and the widest tile.
#pragma once

#include "fills/fillmodule.h"
#include "fills/texture.h"
#include "platform/system/types.h"

// Template and help context of the dialog, and the bitmap of the vary buttons (13 x 13 cells:
// the cell at x 0 when the vary flag is clear, at x 13 when it is set).
enum : UINT {
    IDD_TEXTURE_DIALOG = 22538,
    IDD_TEXTURE_SAVE_AS = 22539,
    IDD_TEXTURE_OPTIONS = 22540,
    IDD_TEXTURE_LIBRARY = 22530,
    IDB_TEXTURE_VARY = 22528,
};

// Controls of the dialog. A parameter at grid position p (column + 6 x row) uses the number box
// or the colour label and button of that position, and its vary button.
enum : int {
    IDC_TXR_LIBRARY = 50,
    IDC_TXR_TEXTURES = 51,
    IDC_TXR_NUMBER = 100,      // 100 to 111
    IDC_TXR_NUMBER_LABEL = 150, // 150 to 161
    IDC_TXR_COLOR_LABEL = 200,  // 200 to 211
    IDC_TXR_COLOR = 250,        // 250 to 261
    IDC_TXR_VARY = 300,         // 300 to 311
    IDC_TXR_PREVIEW_AREA = 651,
    IDC_TXR_PREVIEW = 653,
    IDC_TXR_HELP = 654,
    IDC_TXR_SAVE_AS = 655,
    IDC_TXR_DELETE = 656,
    IDC_TXR_OPTIONS = 657,
    IDC_TXR_STYLE = 661,
    // Save As: the texture's name and its library.
    IDC_TXR_SAVE_NAME = 60,
    IDC_TXR_SAVE_LIBRARY = 61,
    // Options: resolution, widest tile, reset, the memory of a tile.
    IDC_TXR_OPT_RESOLUTION = 62,
    IDC_TXR_OPT_WIDTH = 63,
    IDC_TXR_OPT_RESET = 64,
    IDC_TXR_OPT_MEMORY = 65,
    // The library choice: the list of libraries.
    IDC_TXR_LIBRARY_LIST = 102,
};

// Runs the dialog over owner on a copy of record, with the attribute context's colour context.
// 1 after OK (the copy goes back into record), 0 after Cancel, and 0 with message 22546 when the
// styles file is missing.
int TxrTextureDialog(HWND owner, FillAttrContext* context, TextureRecord* record);

// Runs the library choice over owner, the record's library selected. After OK the selected
// library's last used texture, with its parameters, is the record's: 1 then, else 0.
int TxrLibraryChoiceDialog(HWND owner, TextureRecord* record);
