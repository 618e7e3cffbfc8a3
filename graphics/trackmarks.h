// Mark feedback of the editing trackers, the geometry handles and the tools: pick rectangles,
// square and circle marks, node marks, segment outlines and insertion marks. Everything is
// drawn in inverting mode (R2_NOT) on a scaled device context in world units, so drawing the
// same mark twice restores the pixels; each function leaves the context's pen, brush and
// drawing mode as it found them.
#pragma once

#include "foundation/worldrect.h"
#include "platform/system/types.h"

class WPath;
struct ScaledDC;

// Half sizes in device pixels used by the trackers.
enum : int { MarkNodeSize = 4, MarkSegmentPickSize = 3, MarkTextPickSize = 20 };

// The world rectangle of the device square of half size h around the world point (x, y); a
// result of zero width gets right + 1, of zero height top + 1.
void MarkRectAt(const ScaledDC* pDC, LONG x, LONG y, WorldRect* pRect, int h);

// A square or circle over MarkRectAt with the context's current pen, brush and mode.
void DrawSquareMark(ScaledDC* pDC, LONG x, LONG y, int h);
void DrawCircleMark(ScaledDC* pDC, LONG x, LONG y, int h);
// An inverted square: filled without outline, or outlined without fill.
void DrawSolidMark(ScaledDC* pDC, LONG x, LONG y, int h);
void DrawHollowMark(ScaledDC* pDC, LONG x, LONG y, int h);

// The mark of the node at index for a mark size s: filled when the node is selected; move-to
// nodes a size larger, control points a size smaller with a line to their node; a node lying
// on an earlier node's point is marked so that both stay visible.
void DrawNodeMark(ScaledDC* pDC, const POINT* pPoints, const BYTE* pTypes, int nCount, int nIndex,
                  int s);
// The segment ending at index: a line, or the curve flattened for its size on the device.
// Other kinds draw nothing.
void DrawSegmentFeedback(ScaledDC* pDC, const POINT* pPoints, const BYTE* pTypes, int nCount,
                         int nIndex);
// Every segment of the path.
void DrawPathFeedback(ScaledDC* pDC, const WPath& path);
// A filled circle of half size s at parameter t of the segment ending at nSegment; nothing
// when the segment cannot be evaluated there.
void DrawInsertionMark(ScaledDC* pDC, const POINT* pPoints, const BYTE* pTypes, int nCount,
                       int nSegment, double t, int s);
