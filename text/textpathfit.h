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

// What an edit of text on its path keeps from one fit to the next, so that the next fits only
// the characters from the edit on: made by the first refit of an edit, dropped when the edit
// ends or the text is fitted afresh. Per character, index for index with the paragraph: the
// glyph flattened into rings and the look it was built in, where the character stood on its
// line, its advance and size, the shift along the path it was placed with (the placements keep
// it rounded) and the placement it was given.
struct TextPathCache {
    std::vector<std::vector<std::vector<POINT>>> rings;
    std::vector<TextGlyphKey> keys;
    std::vector<POINT> at;
    std::vector<LONG> widths;
    std::vector<LONG> sizes;
    std::vector<double> shifts;
    std::vector<TextPlacement> placed;
    // The path as the baseline runs, taken into the frame, for this baseline distance and
    // frame transform; the same line in page units is the feedback drawn while editing.
    double baseline = 0;
    AffineMatrix transform{};
    TextPathLine path;
    std::vector<POINT> feedback;
    BOOL feedbackShown = FALSE;

    // Keeps the entries in step with an edit at offset that made the paragraph count
    // characters: entries are put in or taken out there.
    void Follow(LONG offset, LONG count);
    // Keeps only the line shown: the next refit places every character and makes the path
    // anew.
    void Forget();
};

// A drag of the picked characters along the path (edit mode 3).
struct TextPathDrag {
    TextPathWork work;
    double kept = 0; // distance along the path of the point the drag last reached
    std::vector<TextPlacement> before; // the placements as the drag found them
};
