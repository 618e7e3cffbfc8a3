// The fountain fill dialog: edits a fountain fill in full (kind, angle, centre offset, edge pad,
// steps, a two-colour blend or a custom blend of colour stops on a marker bar, and the
// PostScript options) with an interactive preview in which the angle or the centre is dragged,
// and the user's presets. Every change is written into the caller's fountain at once, so a
// caller that must be able to cancel hands the dialog a copy (FountainDialogLaunch does).
#pragma once

#include "fills/fillmodule.h"
#include "fills/fillrecords.h"

// Resources of the dialog: its template and caption (also the title of its colour dialogs), the
// names of the four kinds (22531 onwards), the owner-drawn buttons' bitmaps and the preview's
// cursor.
enum : UINT {
    IDD_FOUNTAIN_DIALOG = 22532,
    IDS_FOUNTAIN_KIND_LINEAR = 22531,
    IDB_FOUNTAIN_STEPS_LOCK = 22528, // 13 x 13 cells: x 0 unlocked, x 13 locked
    IDB_FOUNTAIN_BLEND_2 = 22529,
    IDB_FOUNTAIN_BLEND_1 = 22530,
    IDB_FOUNTAIN_PRESET_BUTTONS = 22531, // 12 x 12 cells: x 0 add, x 12 delete
    IDB_FOUNTAIN_BLEND_DIRECT = 22544,
    IDC_FOUNTAIN_CURSOR = 22528,
};

// Controls of the dialog. A number box shares enabling with its caption (+3) and its units
// label (+2).
enum : int {
    IDC_FOUNTAIN_KIND = 16,
    IDC_FOUNTAIN_STEPS_LOCK = 17,
    IDC_FOUNTAIN_PREVIEW_FRAME = 18,
    IDC_FOUNTAIN_PREVIEW = 19,
    IDC_FOUNTAIN_STOP_LABEL = 21,
    IDC_FOUNTAIN_STOP_COLOR = 22,
    IDC_FOUNTAIN_MARKER_PLACE = 23,
    IDC_FOUNTAIN_STRIP_FRAME = 24,
    IDC_FOUNTAIN_STRIP = 25,
    IDC_FOUNTAIN_GRID_PLACE = 26,
    IDC_FOUNTAIN_FROM_LABEL = 27,
    IDC_FOUNTAIN_TO_LABEL = 28,
    IDC_FOUNTAIN_FROM = 29,
    IDC_FOUNTAIN_TO = 30,
    IDC_FOUNTAIN_WHEEL = 31,
    IDC_FOUNTAIN_BLEND_2 = 32,
    IDC_FOUNTAIN_BLEND_1 = 33,
    IDC_FOUNTAIN_PS_OPTIONS = 37,
    IDC_FOUNTAIN_MIDPOINT = 38,
    IDC_FOUNTAIN_MIDPOINT_LABEL = 39,
    IDC_FOUNTAIN_ANGLE = 52,
    IDC_FOUNTAIN_STEPS = 56,
    IDC_FOUNTAIN_CENTER_X = 60,
    IDC_FOUNTAIN_CENTER_Y = 64,
    IDC_FOUNTAIN_EDGE_PAD = 68,
    IDC_FOUNTAIN_POSITION = 72,
    IDC_FOUNTAIN_TWO_COLOR_MODE = 76,
    IDC_FOUNTAIN_CUSTOM_MODE = 77,
    IDC_FOUNTAIN_BLEND_DIRECT = 78,
};

// Fountain kinds and blends.
enum : WORD {
    FountainLinear = 1,
    FountainRadial = 2,
    FountainConical = 3,
    FountainSquare = 4,
    FountainBlendDirect = 0,
    FountainBlendCustom = 3,
};

// What the caller gives the dialog.
struct FountainDialogParams {
    FillFountain* fountain; // edited in place; its four header bytes are not read
    int defaultSteps;       // the steps shown while the fountain has none of its own
    int stepsLimit;         // the steps box's maximum
    LONG angleStep;         // millionths of a degree; Ctrl snaps dragged angles to it (0: never)
    ColorContext* colorContext;
    LONG optionsLock;
};

// Runs the dialog modally over the owner: 1 for OK, 0 for Cancel or when it cannot run.
int FountainDialogRun(HWND owner, const FountainDialogParams* params);

// The fountain dialog on a fountain record with the attribute context's limits (fountain
// preview steps, steps limit, angle step, colour context, options lock), after the fill
// dialogs' support is started. The dialog edits a copy, which goes back into *fountain on OK
// (1); Cancel (0) leaves it as it was. 0 for a null context or fountain.
int FountainDialogLaunch(HWND owner, FillAttrContext* context, FillFountain* fountain);

// The angle in millionths of a degree from the centre towards the point (y down on the screen,
// counter-clockwise positive), snapped with `snap` to the nearest multiple of step (halves up,
// sign kept; no snapping for step 0).
LONG FountainDragAngle(POINT centre, POINT point, BOOL snap, LONG step);
// How a press on a fountain preview drags: 1 the angle (a linear fountain, or a conical or square
// one with the right button or Shift), 0 the centre, -1 nothing (the right button elsewhere).
int FountainDragMode(WORD kind, bool rightButton, bool shift);
// One step of a drag on the preview window: the angle or the centre offsets from the pointer
// (client coordinates), snapped while Ctrl is held.
void FountainDragApply(HWND preview, FillFountain* fountain, BOOL angleMode, POINT point, LONG angleStep);
// The drag's guide on the preview, drawn inverting (twice removes it): a line from the centre at
// the angle, or a cross through the offset centre.
void FountainDrawDragGuide(HWND preview, const FillFountain* fountain, BOOL angleMode);

// The centre offsets in percent that a point of a w x h preview gives (y positive up), each
// within -100 to 100 and with `snap` truncated to multiples of 10.
void FountainDragCentre(int width, int height, POINT point, BOOL snap, LONG* x, LONG* y);

// The window class of the marker bar, registered by the first user and unregistered by the
// last; TRUE while registered.
#define FOUNTAIN_MARKERS_CLASS "TSL60_FFCustomMarkers"
BOOL FountainMarkersRegister();
void FountainMarkersUnregister();
