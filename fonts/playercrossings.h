// The crossings of a glyph's edges with the centre lines of a band of pixel rows, kept in the
// crossing tables the player carves at opening: a 16-bit column, a 16-bit link and a flag byte
// a crossing. The first entries head the band's rows; each row's crossings are linked in
// column order. A glyph whose crossings do not fit is scan converted a band at a time. Grey
// output keeps the pixels the outline passes through (cell records) in the same way.
#pragma once

#include <cstdint>

struct PlayerCrossingTables {
    int16_t* columns;
    uint16_t* links;
    uint8_t* flags;
    uint32_t capacity;
    // The three arrays as one piece of memory (8-byte aligned), for a user that lays its own
    // table over them.
    uint8_t* region;
    uint32_t regionBytes;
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
    // Crossings passed over while adding, over every band: the work of keeping rows in order.
    uint64_t walked() const { return m_walked; }
    // Calls visit(const PlayerCrossing&) for the crossings of a row of the band, left to right.
    template <typename Visit>
    void EachCrossing(int row, Visit visit) const
    {
        for (uint16_t at = Head(row); at != kNone; at = Next(at))
            visit(Crossing(at));
    }
    // A row's first crossing, the one after a crossing (kNone after the last), and what a
    // crossing holds.
    static constexpr uint16_t kNone = 0xFFFF;
    uint16_t Head(int row) const { return m_t.links[row - m_first]; }
    uint16_t Next(uint16_t at) const { return m_t.links[at]; }
    PlayerCrossing Crossing(uint16_t at) const;
    // Moves a crossing onto the boundary before pixel column: pixels left of it are on one
    // side, column and those right of it on the other. Its place in the row is the caller's
    // to keep.
    void MoveToBoundary(uint16_t at, int column);

private:
    PlayerCrossingTables m_t;
    int m_first = 0;
    int m_rows = 0;
    uint32_t m_next = 0;
    uint64_t m_walked = 0;
};

// The cell records of grey output: a pixel the outline passes through, as its column and a
// byte: bit 6 the winding number rises by one after the pixel, bit 7 it falls by one from the
// pixel on, bits 0-5 the pixel's covered area in 64ths beside what the winding covers. A
// record takes one entry of the tables, linked into its row in column order; a row's head
// keeps the winding of the records left of the band's columns.
class PlayerCellBand {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint8_t kRiseAfter = 0x40;
    static constexpr uint8_t kFallFrom = 0x80;
    static constexpr uint8_t kArea = 0x3F;
    explicit PlayerCellBand(const PlayerCrossingTables& tables) : m_t(tables) {}
    // Starts the band of rows [first, first + rows) over the columns [left, right), with fewer
    // rows when the tables cannot head them and hold two records besides; false when they
    // cannot hold even one row.
    bool Begin(int first, int rows, int left, int right);
    int first() const { return m_first; }
    int rows() const { return m_rows; }
    // Adds a record: a row outside the band takes nothing, a column left of the band moves only
    // the row's starting winding, one right of it is dropped. False once the tables are within
    // two entries of full.
    bool Add(int row, int column, uint8_t record);
    uint64_t walked() const { return m_walked; }
    int StartWinding(int row) const { return m_t.columns[row - m_first]; }
    uint16_t Head(int row) const { return m_t.links[row - m_first]; }
    uint16_t Next(uint16_t at) const { return m_t.links[at]; }
    int Column(uint16_t at) const { return m_t.columns[at]; }
    uint8_t Record(uint16_t at) const { return m_t.flags[at]; }

private:
    PlayerCrossingTables m_t;
    int m_first = 0;
    int m_rows = 0;
    int m_left = 0;
    int m_right = 0;
    uint32_t m_next = 0;
    uint64_t m_walked = 0;
};
