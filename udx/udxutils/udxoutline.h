// Outline expansion for devices that draw only hairlines and filled polygons: thin outlines go
// to the stage as raw path strokes, thick ones as filled polygons (segments with their joins,
// dashes, caps and arrowheads), all through the operations of the stage given.
#pragma once

#include "udx/udxstage.h"

// Draws the outline of the path through stage. Returns 1 when drawn (or nothing to draw), 0
// when a step failed.
int UdxExpandOutline(WUdxStage* stage, const BYTE* types, const POINT* points, int count,
                     const OutlineRecord* outline, int flattenLevel, Angle miterLimit);

// 0 for no outline or a thin one, 1 when the outline must be built from polygons. A negative
// limit asks the stage for its thin-line limit (8 without a stage).
int UdxOutlineIsThick(WUdxStage* stage, int limit, const OutlineRecord* outline);

// How far an outline reaches beyond its path: 0 for none, else its width (stretched by a nib
// wider than round), as the pen matrix maps it.
LONG UdxOutlineExtent(const OutlineRecord* outline);
