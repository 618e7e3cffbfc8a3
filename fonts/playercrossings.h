// The crossings of a glyph's edges with the centre lines of a band of pixel rows, kept in the
// crossing tables the player carves at opening: a 16-bit column, a 16-bit link and a flag byte
// a crossing. The first entries head the band's rows; each row's crossings are linked in
// column order. A glyph whose crossings do not fit is scan converted a band at a time.
#pragma once

#include <cstdint>

struct PlayerCrossingTables {
    int16_t* columns;
    uint16_t* links;
    uint8_t* flags;
    uint32_t capacity;
};

// A crossing as the row's walk sees it: the first pixel whose centre lies at or right of it
// (left), the pixel after the last one whose centre lies at or left of it (right), its place
// to within a sixteenth of a pixel and whether the edge goes up (+1) or down (-1).
struct PlayerCrossing {
    int left;
    int right;
    double x;
    int winding;
};

class PlayerCrossingBand {
public:
    explicit PlayerCrossingBand(const PlayerCrossingTables& tables) : m_t(tables) {}
    // Starts the band of rows [first, first + rows), with fewer rows when the tables cannot
    // head them and hold a crossing besides; false when they cannot hold even one row.
    bool Begin(int first, int rows);
    int first() const { return m_first; }
    int rows() const { return m_rows; }
    // Adds the crossing at x (pixels) of a row of the band; false once the tables are full.
    bool Add(int row, double x, int winding);
    // Calls visit(const PlayerCrossing&) for the crossings of a row of the band, left to right.
    template <typename Visit>
    void EachCrossing(int row, Visit visit) const
    {
        for (uint16_t at = m_t.links[row - m_first]; at != kNone; at = m_t.links[at])
            visit(crossing(at));
    }

private:
    static constexpr uint16_t kNone = 0xFFFF;
    PlayerCrossing crossing(uint16_t at) const;
    PlayerCrossingTables m_t;
    int m_first = 0;
    int m_rows = 0;
    uint32_t m_next = 0;
};
