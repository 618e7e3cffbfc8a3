// What placing the characters of a story on its path works with: the path as the baseline
// runs (flattened, moved sideways and taken into the frame) and each character's place on its
// line. A fit makes it once; a drag of picked characters along the path keeps it for the drag.
#pragma once

#include "text/textpara.h"

#include <vector>

struct TextPathLine {
    std::vector<POINT> points;
    std::vector<double> lengths; // cumulative length at every point
    double Length() const { return lengths.empty() ? 0.0 : lengths.back(); }
};

struct TextPathWork {
    TextPathLine path;
    bool closed = false;
    double direction = 1;   // +1 along the path, -1 against it
    double angleOffset = 0; // degrees added to the path's direction
    bool upright = false;
    double baseline = 0;    // the baseline's distance from the path
    double start = 0;       // the text's start along the path
    // The offsets of the paragraph's style, which the placements are kept against.
    LONG styleHorzOffset = 0;
    LONG styleVertOffset = 0;
    // Per character: where it stands on its line, its advance and its size.
    std::vector<POINT> at;
    std::vector<LONG> widths;
    std::vector<LONG> sizes;
};

// A drag of the picked characters along the path (edit mode 3).
struct TextPathDrag {
    TextPathWork work;
    double kept = 0; // distance along the path of the point the drag last reached
    std::vector<TextPlacement> before; // the placements as the drag found them
};
