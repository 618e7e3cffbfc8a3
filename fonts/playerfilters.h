// Stroked and emboldened outlines of the font resource player: a filter in front of the
// output's own method table offsets every line of the outline sideways by half the thickness,
// joins neighbouring offset lines with miter, bevel or square corners, and hands the polygon on.
// Emboldening grows each contour once, keeping its left and bottom edges in place; stroking
// draws the glyph twice, grown and then shrunk with the target told to turn the contours round
// (OutputMethodTable::TurnContours), so that the non-zero fill of the target yields a band of
// the thickness along the outline. No more than a contour's first and last two points are kept.
#pragma once

#include "fonts/fontplayer.h"
#include "fonts/playerglyph.h"

class PlayerOutlineFilter : public OutputMethodTable {
public:
    // style: the font's style record (1 stroked, 2 emboldened; thickness in outline units).
    PlayerOutlineFilter(const PlayerScaling& scaling, const FontStyleRecord& style, OutputMethodTable* target);

    // Derives the offsets from the size; emboldening mitres at 4 whatever the style's join.
    void Start(const int32_t perUnit[4], bool emboldened) override;
    bool BeginChar(PlayerPoint escapement, PlayerPoint boxMin, PlayerPoint boxMax) override;
    bool BeginElement(PlayerPoint boxMin, PlayerPoint boxMax) override;
    void Stem(int kind, int32_t edge1, int32_t edge2) override;
    void BeginContour(PlayerPoint p, bool inner) override;
    void CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth) override;
    void LineTo(PlayerPoint p) override;
    void EndContour() override;
    bool EndElement() override;
    bool EndChar() override;

private:
    struct Vec {
        int64_t x; // device units
        int64_t y;
    };
    void turnSides();
    Vec offset(PlayerPoint a, PlayerPoint b) const;
    // A device direction as an outline one, to a common scale (for a similarity, as it is).
    Vec outlineDirection(Vec d) const;
    // The points (one or two) that join the offset lines into and out of v.
    int join(const PlayerPoint& previous, const PlayerPoint& v, const PlayerPoint& next, Vec out[2]) const;
    // Hands a vertex's join to the target, the contour's first join as its start.
    void emitJoin(const PlayerPoint& previous, const PlayerPoint& v, const PlayerPoint& next);

    const PlayerScaling& m_s;
    FontStyleRecord m_style;
    OutputMethodTable* m_target;
    bool m_stroked;
    bool m_second = false;
    bool m_uniform = false;
    // Device units per outline unit, 16.16: x from x, x from y, y from x, y from y.
    int64_t m_matrix[4] = {};
    int m_orientation = 1;   // the matrix's determinant's sign (1 when it is 0)
    int64_t m_length = 0;    // device offset of uniform matrices
    int64_t m_half = 0;      // half the thickness in outline units, for the others
    int m_side = 0;          // which way the offset lines run apart
    int64_t m_miter2 = 0;    // the squared miter limit, 16.16
    int32_t m_dx = 0;        // the glyph shift keeping the left and bottom edges
    int32_t m_dy = 0;
    bool m_inner = false;
    // The contour being filtered: its first point and the one after it, the last two points,
    // how many points it has had, and the target contour's start once its first join is out.
    PlayerPoint m_first = {};
    PlayerPoint m_next = {};
    PlayerPoint m_before = {};
    PlayerPoint m_last = {};
    int m_points = 0;
    bool m_joined = false;
    PlayerPoint m_start = {};
};
