// What the outline previews share among their files.
#pragma once

#include "platform/system/types.h"

#include <vector>

// Appends the points of a Bezier segment after its start, its end included, cut into a fixed
// number of straight pieces (previews only; the output pipeline flattens for real).
void PreviewFlattenBezier(POINT s, POINT c1, POINT c2, POINT e, std::vector<POINT>& out);
