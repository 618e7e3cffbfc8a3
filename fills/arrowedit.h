// The arrowhead editor: a modal dialog that shows one arrowhead of the library large and lets the
// user move it, scale it with eight handles, drag its line end offset along the x axis, mirror it
// and centre it. It works on a private copy of the shape; OK writes the copy back into the
// library (or appends it when its entry is gone), Cancel drops it.
//
// The geometry below works in world units (y up) on the arrowhead's own coordinates, where the
// line arrives from the left along the x axis and stops at the line end offset. Used on the
// user-interface thread only; one editor at a time.
#pragma once

#include "foundation/mem.h"
#include "foundation/worldrect.h"
#include "platform/system/types.h"

// Template, help context and the picture under the preview.
enum : UINT {
    IDD_ARROW_EDITOR = 22534,
    IDB_ARROW_EDITOR_BACK = 22534,
};

// Controls of the dialog.
enum : int {
    IDC_ARROWEDIT_HELP = 9,
    IDC_ARROWEDIT_FRAME = 1100, // hidden; its rectangle gets a 3-D frame
    IDC_ARROWEDIT_PREVIEW = 1101,
    IDC_ARROWEDIT_MIRROR_X = 1102,
    IDC_ARROWEDIT_MIRROR_Y = 1103,
    IDC_ARROWEDIT_CENTRE_X = 1104,
    IDC_ARROWEDIT_CENTRE_Y = 1105,
    IDC_ARROWEDIT_ZOOM = 1106,
};

// The square of world units the preview shows around the origin, normally and zoomed.
constexpr LONG kArrowEditExtent = 2286000;
constexpr LONG kArrowEditZoomExtent = 571500;
// Moves keep the shape within this distance of the origin on both axes; it is also the largest
// line end offset.
constexpr LONG kArrowEditLimit = 1016000;
// The heights a dragged point snaps to besides 0: the edges of the line band.
constexpr LONG kArrowEditSnapY = 63500;
// Scale factors stay within these; a drag across the anchor shrinks instead of mirroring.
constexpr double kArrowEditMinScale = 0.01;
constexpr double kArrowEditMaxScale = 100.0;

// ---- Geometry (arrowedit.cpp) ----

// The handle of the bounding box under point, or -1. Handles are squares of 12 device pixels
// placed 5 device pixels outside the box, at its corners and edge midpoints, numbered 0 1 2
// along the top, 3 and 5 at the sides, 6 7 8 along the bottom (4, the centre, has none). unit is
// one device pixel in world units.
int ArrowHitHandle(const WorldRect& box, POINT point, LONG unit);
// The rectangle of handle index (0 to 8 but 4) in world units.
WorldRect ArrowHandleRect(const WorldRect& box, int handle, LONG unit);
// The point a handle scales about: the opposite edge, or 0 on an axis the handle does not scale.
POINT ArrowHandleAnchor(const WorldRect& box, int handle);
// The factors of a scale drag from start to current about anchor: per axis (current - anchor) /
// (start - anchor), 1 where start equals anchor, each within kArrowEditMinScale and
// kArrowEditMaxScale. Corner handles take the smaller for both axes; 1 and 7 scale y only, 3 and
// 5 x only.
void ArrowScaleFactors(int handle, POINT anchor, POINT start, POINT current, double* fx, double* fy);
// Where a move drag of the shape point start to current lands: the point's y snaps to
// kArrowEditSnapY, -kArrowEditSnapY or 0 and its x to 0 when within tolerance of them, then the
// move is cut so that box moved by it stays within kArrowEditLimit on both axes.
POINT ArrowConstrainMove(const WorldRect& box, POINT start, POINT current, LONG tolerance);

// ---- Changes of a shape block (arrowedit.cpp) ----
// Each works on a well-formed shape block in place and returns FALSE, changing nothing, for
// anything else.

// Command IDC_ARROWEDIT_MIRROR_X negates every x, MIRROR_Y every y; CENTRE_X subtracts
// (min x + max x) / 2 from every x, CENTRE_Y likewise for y (division truncating toward zero,
// bounds over all points).
[[nodiscard]] BOOL ArrowTransform(MemHandle shape, int command);
// Adds (dx, dy) to every point.
[[nodiscard]] BOOL ArrowMoveShape(MemHandle shape, LONG dx, LONG dy);
// Every point becomes anchor + (point - anchor) x factor per axis, rounded half away from zero.
[[nodiscard]] BOOL ArrowScaleShape(MemHandle shape, POINT anchor, double fx, double fy);
// The bounding box of the shape's points; FALSE for a shape without points.
[[nodiscard]] BOOL ArrowShapeBounds(MemHandle shape, WorldRect* box);

// ---- The dialog (arrowedit.cpp) ----

// Edits a copy of the arrowhead (a library block or any shape block). Returns 0 for a null
// handle, when the copy cannot be made or on Cancel. On OK: when the library holds the handle,
// the copy replaces that entry; otherwise the copy is appended as a new last entry. The result
// is then that change's (1 written, 0 not: the edit is lost). The caller's block is never
// changed; a replace frees it with the library's old entry, so a caller must look the entry up
// again.
int ArrowEditDialog(HWND parent, MemHandle arrow);
