// The paint area, window class "TSL60_PaintArea": the colour dialog's mixing surface. It shows
// the context's canvas (so paint survives from one opening of the dialog to the next); with the
// pick tool a click tells the parent the colour under the pointer and a pick dragged away and
// released elsewhere is reported as a drop; with the paint tool the pointer stamps a soft round
// nib (an image-engine brush) in the current colour. User-interface thread only.
#pragma once

#include "colour/colour.h"
#include "platform/window/window.h"

struct ImgImage;

#define CLR_PAINT_AREA_CLASS "TSL60_PaintArea"

// Messages of the paint area (PAN_ to its parent, PAM_ to it).
enum : UINT {
    PAN_PICKED = 2074,         // posted: a colour was picked (read it with PAM_GETCOLOR)
    PAN_DROP = 2075,           // sent: a pick was released at (wParam, lParam) on the screen
    PAM_FILL = 2076,           // lParam: const ColorValue* or null (the area's colour)
    PAM_SCATTERPALETTE = 2077, // the user palette's colours stamped over a white picture
    PAM_GETCOLOR = 2078,       // lParam: ColorValue* receiving the colour
    PAM_SETCOLOR = 2079,       // lParam: const ColorValue* or null
    PAM_GETTOOL = 2080,
    PAM_SETTOOL = 2081,        // wParam: 1 pick, 2 paint
    PAN_CLOSING = 2082,        // sent when the area is destroyed
    PAM_SETNIBPERCENTB = 2083, // wParam: the nib's density (its centre's coverage), percent
    PAM_GETNIBPERCENTB = 2084,
    PAM_SETNIBSIZE = 2085,     // wParam: the nib's diameter in pixels
    PAM_GETNIBSIZE = 2086,
    PAM_SETNIBPERCENTA = 2087, // wParam: the nib's hardness (100 keeps its edge as dense as its centre), percent
    PAM_GETNIBPERCENTA = 2088,
};

enum : int {
    ClrPaintToolPick = 1,
    ClrPaintToolPaint = 2,
};

BOOL ClrRegisterPaintAreaClass(HINSTANCE instance);
void ClrUnregisterPaintAreaClass(HINSTANCE instance);
// Has the colour interface's start-up register the class.
void ClrPaintAreaInstall();

// The dialog item's paint area on the context's canvas (the roll-up's canvas with rollup): the
// canvas is made the size of the area (kept as it is when it already has that size) and filled
// from the picture file the configuration names for it. 0 when the item is no paint area or the
// canvas cannot be made.
BOOL ClrPaintAreaSetUp(HWND dialog, int itemId, HINSTANCE instance, ColorContext* context, BOOL rollup);
BOOL ClrPaintAreaSetTool(HWND dialog, int itemId, int tool);
// The nib's second percentage, diameter and first percentage (PAM_SETNIBPERCENTB,
// PAM_SETNIBSIZE, PAM_SETNIBPERCENTA): the value is stored, clamped as those messages clamp, and
// the nib made again. 1, or 0 when the item is no paint area.
BOOL ClrPaintAreaSetNibPercentB(HWND dialog, int itemId, int value);
BOOL ClrPaintAreaSetNibSize(HWND dialog, int itemId, int value);
BOOL ClrPaintAreaSetNibPercentA(HWND dialog, int itemId, int value);
// Invalidates the area without erasing; 1.
BOOL ClrPaintAreaRepaint(HWND dialog, int itemId);
// Pastes the whole image, stretched, over the whole canvas and invalidates the area without
// erasing. The image is the caller's and must have the canvas's pixel type. 0 when the item is
// no set-up paint area or the image is missing, empty or of another type.
BOOL ClrPaintAreaPasteImage(HWND dialog, int itemId, const ImgImage* image);
// The colour picked or set (an empty colour without a paint area), and setting it (in RGB).
void ClrPaintAreaGetColor(HWND dialog, int itemId, ColorValue* colour);
BOOL ClrPaintAreaSetColor(HWND dialog, int itemId, const ColorValue* colour);
LRESULT CALLBACK ClrPaintAreaWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
