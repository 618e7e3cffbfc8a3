// Distance sampling of paths for the fitting and reduction tests.
#pragma once

#include "platform/system/types.h"

#include <vector>

class WPath;

// The path flattened into a polyline (curves in up to 32 pieces).
std::vector<POINT> FlattenPath(const WPath& path);

// The largest distance of any of the points from the path's polyline.
double LargestDistanceToPath(const std::vector<POINT>& points, const WPath& path);
