// Small previews of outline properties drawn in buttons and picker cells.
#pragma once

#include "foundation/mem.h"
#include "platform/gdi/gdi.h"
#include "platform/system/types.h"

// Draws a dash sample in the rectangle: a white background and a horizontal bar `thickness`
// pixels high, centred vertically. The bar is cut into segments of thickness x value pixels,
// cycling through the first `count` values, black at even positions of the running sequence
// and white at odd ones (an odd count thus swaps dashes and gaps on each cycle), from the left
// edge up to the right edge less 2. Without values, or when none of the
// first `count` values gives a dash a length, the bar is one black line from the left edge to
// the right edge less 1. count is at most 10; values may be null when count is 0.
void DrawDashSample(HDC dc, const RECT* rect, int thickness, WORD count, const SHORT* values);

// Which end an arrowhead preview shows: a start arrowhead is mirrored so that its line comes
// from the right.
enum : int {
    kArrowPreviewStart = 1402,
    kArrowPreviewEnd = 1403,
};

// Draws an arrowhead shape (an arrowhead library block, or 0 for none) in black on white in the
// rectangle, at the end of a line band, scaled so that 2286000 world units fill the smaller
// side. The device context's mapping, clip, pen and brush are restored afterwards.
void DrawArrowButton(HDC dc, const RECT* rect, MemHandle shape, int end);

// The arrowhead editor's preview and feedback share one mapping: the square of extent world
// units (y up) around the origin fills the smaller side of area, centred in it. Sets it on dc.
void ArrowEditorSetMapping(HDC dc, const RECT* area, LONG extent);
// The editor's preview of a shape in area: white inside a 1-pixel margin, the picture back (may
// be null) at its own size in the middle with SRCAND, the line band up to the shape's line end,
// then the shape's outline in pen, with a small square at every node. extent as above. The
// device context's mapping, clip and objects are restored afterwards.
void DrawArrowEditorPreview(HDC dc, const RECT* area, MemHandle shape, LONG extent, HBITMAP back, HPEN pen);
// The outline of the line band from its start up to x (world units), in the current pen and
// drawing mode: the feedback of a line end drag. The mapping must be set.
void DrawArrowEditorOffsetBand(HDC dc, LONG x);
