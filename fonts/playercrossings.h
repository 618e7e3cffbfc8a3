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

// The crossings of a band's rows: a crossing's column is the pixel its edge's place at the
// row's centre rounds to (the pixels from a rising edge's column up to a falling edge's lie
// inside), its flag byte says whether the edge goes up the page, how often it was asked to
// bridge to the next row (the side a pixel kept for a too thin span takes) and whether it
// makes a turn of the outline with a crossing next to it. A row's head keeps the row's flags.
class PlayerCrossingBand {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    // Crossing flags.
    static constexpr uint8_t kUp = 0x80;
    static constexpr uint8_t kHints = 0x03;
    static constexpr uint8_t kTurnDownUpFirst = 0x04;  // a turn whose crossings go down, then up, left to right:
    static constexpr uint8_t kTurnDownUpSecond = 0x08; // the one before the turn, the one after it
    static constexpr uint8_t kTurnUpDownFirst = 0x10;  // and those of the other kind
    static constexpr uint8_t kTurnUpDownSecond = 0x20;
    // Row flags.
    static constexpr uint8_t kElementCount = 0x03; // elements of a compound glyph that cross the row (to 2)
    static constexpr uint8_t kConnectChecked = 0x08; // the row's spans do not pair with those above
    static constexpr uint8_t kConnectAlways = 0x10;  // band top, turns, overlapping elements
    static constexpr uint8_t kTurnsDownUp = 0x20;
    static constexpr uint8_t kTurnsUpDown = 0x40;
    static constexpr uint8_t kCrossedByElement = 0x80; // by the element being decoded

    explicit PlayerCrossingBand(const PlayerCrossingTables& tables) : m_t(tables) {}
    // Starts the band of rows [first, first + rows), with fewer rows when the tables cannot
    // head them and hold a crossing besides; false when they cannot hold even one row.
    bool Begin(int first, int rows);
    int first() const { return m_first; }
    int rows() const { return m_rows; }
    bool Holds(int row) const { return row >= m_first && row < m_first + m_rows; }
    // Adds a crossing to a row of the band, after those of its column and before those right
    // of it; kNone once the tables are full.
    uint16_t Add(int row, int column, bool up);
    // Crossings passed over while adding, over every band: the work of keeping rows in order.
    uint64_t walked() const { return m_walked; }
    uint16_t Head(int row) const { return m_t.links[row - m_first]; }
    uint16_t Next(uint16_t at) const { return m_t.links[at]; }
    int Column(uint16_t at) const { return m_t.columns[at]; }
    void SetColumn(uint16_t at, int column) { m_t.columns[at] = static_cast<int16_t>(column); }
    bool Up(uint16_t at) const { return (m_t.flags[at] & kUp) != 0; }
    uint8_t Flags(uint16_t at) const { return m_t.flags[at]; }
    void Mark(uint16_t at, uint8_t flags) { m_t.flags[at] |= flags; }
    // One more bridge hint, up to three.
    void Hint(uint16_t at);
    uint8_t RowFlags(int row) const { return m_t.flags[row - m_first]; }
    void MarkRow(int row, uint8_t flags) { m_t.flags[row - m_first] |= flags; }
    void SetRowFlags(int row, uint8_t flags) { m_t.flags[row - m_first] = flags; }
    // Where a row's winding comes back to 0 while turns of both kinds are open (a tip beside a
    // notch), the crossing and the one after it meet in the middle of the gap between them.
    void MergeTurns(int row);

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
