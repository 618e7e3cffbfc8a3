// Helpers shared by the drawing calls and the path calls.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/path.h"

#include <vector>

namespace platform {

// Logical points to device pixels.
std::vector<POINT> DcToDevice(const DeviceContext& dc, const POINT* points, size_t count);

// Paints figures (device pixels): the fill of all of them, closed implicitly (selected brush,
// `fillMode`), minus the pen pixels, then the pen along each figure as recorded, all with the
// DC's ROP2. Each pixel is touched once. `fill` and `stroke` choose the parts.
void DcPaintFigures(DeviceContext& dc, const std::vector<Path::Figure>& figures, int fillMode,
                    bool fill, bool stroke);
// Paints closed outlines (device pixels): the fill (selected brush, `fillMode`) minus the pen
// pixels, then the pen along each outline, all with the DC's ROP2. Each pixel is touched once.
void DcPaintShape(DeviceContext& dc, const std::vector<std::vector<POINT>>& outlines, int fillMode,
                  bool fill);
// The same for `polygons` outlines given as one run of points, counts[i] points for outline i.
void DcPaintPolygons(DeviceContext& dc, const POINT* points, const INT* counts, int polygons, int fillMode);
// Strokes an open polyline (device pixels) with the selected pen.
void DcStrokePolyline(DeviceContext& dc, const POINT* points, size_t count);

} // namespace platform
