// A dotted polyline on the scaled device context: dashes and gaps of 3 device pixels each,
// walked pixel by pixel in device space so the pattern keeps its size at any zoom and runs on
// from one segment to the next. Drawn with a solid pen like the selected one.
#pragma once

#include "foundation/scaleddc.h"

// 1 when count >= 2 (the polyline was drawn), else 0; the current position ends at the last
// point.
int DotPenPolyline(ScaledDC* sdc, const POINT* points, int count);
