// The image selection control: window class "TSL60_SelImage", a reduced preview of a raster
// image with a selection rectangle over it that the user moves and resizes with eight handles,
// to choose the part of the image that an import keeps. It keeps two coordinate systems:
// control pixels for the preview and the selection, and source pixels of the full image, which
// its dialog shows in number boxes and reads back with SelImageGetSelection.
//
// Conventions: every entry point takes the dialog window and the control's item id and does
// nothing, returning 0, when the dialog has no such item of this class. After a change made
// with the mouse, and when a size typed into the dialog had to be cut, the control posts
// WM_COMMAND to the dialog with lParam 0 (so that the dialog takes it as a command): the low
// word of wParam is the control's id, or IDOK (1) after a double click on the control; the high
// word carries the low 16 bits of the control's window handle. The preview belongs to the
// control; the source image stays the caller's. User-interface thread only.
//
// A plain window procedure over a SelImageState kept in window value 0.
#pragma once

#include "imaging/imgtypes.h"
#include "platform/system/types.h"

struct ImgPaintContext;

#define SELIMAGE_CLASS "TSL60_SelImage"

enum : int {
    SELIMAGE_MOVE_CURSOR = 26984, // shown over the inside of the selection
    SELIMAGE_HANDLE_REACH = 5,    // a handle is hit within this many pixels of its point
    SELIMAGE_MIN_SIZE = 20,       // the smallest selection side in control pixels
    SELIMAGE_PREVIEW_MARGIN = 9,  // the preview's longer side is the control's less this
};

// Hit codes of a point against the selection: the corners 1 (top left), 3 (top right),
// 7 (bottom right) and 5 (bottom left), the side midpoints 2 (top), 6 (bottom), 4 (left) and
// 8 (right), 0 inside and 9 outside.
enum SelImageHit : int {
    SELHIT_INSIDE = 0,
    SELHIT_TOPLEFT = 1,
    SELHIT_TOP = 2,
    SELHIT_TOPRIGHT = 3,
    SELHIT_LEFT = 4,
    SELHIT_BOTTOMLEFT = 5,
    SELHIT_BOTTOM = 6,
    SELHIT_BOTTOMRIGHT = 7,
    SELHIT_RIGHT = 8,
    SELHIT_OUTSIDE = 9,
};

// The per-window record. Rectangles are in control pixels with inclusive right and bottom
// edges, so a rectangle is right - left + 1 pixels wide.
struct SelImageState {
    RECT selection{0, 0, 0, 0};
    RECT image{0, 0, 0, 0};  // where the preview lies
    RECT client{0, 0, 0, 0}; // the client rectangle at creation
    RECT previous{0, 0, 0, 0}; // the selection as it was after the last resize step
    POINT origin{0, 0};      // the preview's top-left corner
    double aspect = 1.0;     // selection width / height, renewed after each change
    double scaleX = 1.0;     // source pixels a control pixel
    double scaleY = 1.0;
    ImgImage* preview = nullptr;
    LONG sourceWidth = 0;
    LONG sourceHeight = 0;
    // The selection in source pixels, as last computed or set.
    LONG sourceWidthValue = 0;
    LONG sourceHeightValue = 0;
    LONG sourceXValue = 0;
    LONG sourceYValue = 0;
    LONG patternMode = 0;
    int moving = 0;
    ImgPaintContext* paint = nullptr;
    int frameDrawn = 0;       // the selection frame is on the screen
    RECT frameAt{0, 0, 0, 0}; // where it was drawn, so that drawing it again removes it
    LONG byteLimit = 0;       // the largest selection in preview bytes; 0 or less: no limit
    void* display = nullptr;  // the caller's screen context, kept for it
    int imageSet = 0;
};

// Registration, use-counted: the first call registers the class in `instance` and returns the
// result (1 or 0); later calls only count and return 1. Unregistering lowers the count and
// unregisters at 0, returning the result; else 1.
int SelImageRegister(HINSTANCE instance);
int SelImageUnregister(HINSTANCE instance);

// Makes the preview of `image` (sourceWidth x sourceHeight source pixels) fitted and centred in
// the control, selects all of it and applies the minimum size and the byte limit (the largest
// selection, in bytes of the source). Pattern modes other than 0 are refused. 1, or 0 when the
// item is missing, the arguments make no image or the preview cannot be made (the control then
// stays empty).
int SelImageSetImage(HWND dialog, int id, const ImgImage* image, LONG sourceWidth, LONG sourceHeight,
                     LONG byteLimit, LONG patternMode, void* displayContext);

// Resize the selection to a width or height in source pixels by moving its right or bottom
// edge. 0 and no change when the size is below the minimum in control pixels; else 1.
int SelImageSetWidth(HWND dialog, int id, LONG width);
int SelImageSetHeight(HWND dialog, int id, LONG height);
// Move the selection, keeping its size, so that its left or top edge is at a source position.
// 1 when the item exists.
int SelImageSetLeft(HWND dialog, int id, LONG x);
int SelImageSetTop(HWND dialog, int id, LONG y);

// Writes the selection in source pixels (inclusive edges, within the source) to *out and
// returns the source width value, less 1 when the right edge had to be cut. *out is cleared
// first; 0 when the item is missing.
int SelImageGetSelection(HWND dialog, int id, RECT* out);

// The control's record, null when hwnd is not an image selection control.
SelImageState* SelImageGetState(HWND hwnd);
// The hit code of a client point against a selection.
int SelImageHitTest(const RECT& selection, int x, int y);
