// The tile settings of the pattern dialogs (template 22543): the tile size as lengths or as
// percents of the object with its presets, the first tile's offsets, the row or column offset
// and whether the fill follows the object. The two-colour and the full-colour pattern dialogs
// keep a working copy of the settings in a TileSettings and hand their commands here first.
#pragma once

#include "fills/fillrecords.h"
#include "platform/system/types.h"
#include "platform/window/controls.h"

// Controls of the tile settings (the names of the pattern dialog's controls).
enum : int {
    IDC_PAT_PERCENT = 219,
    IDC_PAT_WITH_OBJECT = 220,
    IDC_PAT_SMALL = 230, // presets small, medium, large: 230 to 232
    IDC_PAT_LARGE = 232,
    IDC_PAT_WIDTH = 233,
    IDC_PAT_HEIGHT = 237,
    IDC_PAT_OFFSET_X = 241,
    IDC_PAT_OFFSET_Y = 245,
    IDC_PAT_ROW = 249,
    IDC_PAT_COLUMN = 250,
    IDC_PAT_SHIFT = 251,
    IDC_PAT_WIDTH_PERCENT = 258, // with its caption 259
    IDC_PAT_HEIGHT_PERCENT = 260, // with its caption 261
    IDC_PAT_EXPAND = 218,         // Tile >>
    IDC_PAT_COLLAPSE_MARK = 255,  // where the presets of the collapsed form stand
};

// Tile sizes of the presets, world units: a quarter, a half and one inch; and in percent of
// the object.
constexpr LONG kPatternPresets[3] = {63500, 127000, 254000};
constexpr LONG kPatternPercentPresets[3] = {25, 50, 100};

struct TileSettings {
    FillTileParams tile;
    // Widths and heights typed with fractions: rounded half away from zero, else truncated.
    bool roundSizes;
    // Set while the dialog puts values into the boxes, whose changes are then not read back.
    bool initialising;
    // The collapsed form: how far the presets and the buttons moved (pixels; the dialog shrank
    // as far as the buttons moved).
    bool collapsed;
    int presetsShift;
    int buttonsShift;
};

// Sets the number boxes up and shows the settings: the pair of size boxes of the current mode
// (the other pair holding its default), the presets, the offsets and the two flags. Tile >>
// (218) is hidden and disabled.
void TileSettingsInit(HWND dialog, TileSettings* settings);
// The collapsed form: the presets move up to the marker 255 and the buttons below them, the
// rest of the tile settings hides and the dialog shrinks; Tile >> shows and expands it again.
void TileSettingsCollapse(HWND dialog, TileSettings* settings);
// Takes a command the pattern dialogs share: a tile control (the preview button 201 is
// repainted when it shows something new), Help, OK (the boxes read, the dialog ended with 1)
// or Cancel (ended with 0). TRUE when it was one.
BOOL TileSettingsCommand(HWND dialog, TileSettings* settings, int id, WORD code);
// Draws the face of the preview button 201, pushed while it is pressed; the rectangle inside it
// where the pattern is drawn.
RECT TileSettingsDrawPreviewFace(const DRAWITEMSTRUCT* item);
// Reads the visible boxes into the settings (as OK does).
void TileSettingsRead(HWND dialog, TileSettings* settings);
