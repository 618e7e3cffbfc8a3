// Scan conversion of the font resource player: a decoded glyph's outline turned into the
// black-and-white runs or grey levels of its bitmap, with no memory beside the crossing tables
// carved at opening. The glyph is decoded once to find its box and then again for each band of
// rows whose crossings fit the tables: every line adds its crossings with the band's row
// centres (black and white), or the exact areas it covers in each pixel it passes through
// (grey), as it is handed over, so neither the outline nor its edges are kept.
#pragma once

#include "fonts/playercache.h"
#include "fonts/playercrossings.h"
#include "fonts/playerglyph.h"
#include "fonts/playerscaling.h"

#include <cstddef>
#include <cstdint>

// Where a rasterised bitmap goes: the character's escapement (16.16 pixels, y down) and the
// hint shift the decoder leaves for the pass (device units), by which its whole-pixel origin
// is moved.
struct PlayerRasterFrame {
    int32_t escapementX;
    int32_t escapementY;
    const int32_t* hintShift;
};

class PlayerRasterTable : public OutputMethodTable {
public:
    // Work limits of one glyph beside the decoder's (kPlayerMaxGlyphWork), so that a damaged
    // resource costs bounded time: the rows its edges span (summed), the lines its bands take
    // at the least (the first pass's lines for every band its crossings fill), and the
    // crossings passed over to keep each row in order, over all bands. Well-formed glyphs
    // stay far inside them unless the tables are tiny and the size huge.
    static constexpr int64_t kMaxEdgeRows = int64_t{1} << 24;
    static constexpr int64_t kMaxBandedLines = int64_t{1} << 17;
    static constexpr uint64_t kMaxWalked = uint64_t{1} << 25;

    // Pixel cells a grey glyph's lines may pass through, over all its passes.
    static constexpr int64_t kMaxCellSteps = int64_t{1} << 26;

    // bitsPerPixel 1 gives black-and-white runs at pixel centres, 2 to 8 grey levels.
    PlayerRasterTable(const PlayerCrossingTables& tables, const PlayerScaling& scaling, int bitsPerPixel,
                      const PlayerRasterFrame& frame, PlayerBitmapDevice* device);

    void TurnContours(bool turned) override { m_turned = turned; }
    bool BeginElement(PlayerPoint, PlayerPoint) override;
    bool EndElement() override;
    void BeginContour(PlayerPoint p, bool inner) override;
    void CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth) override;
    void LineTo(PlayerPoint p) override;
    void EndContour() override;
    bool EndChar() override;

    // After the decoder is done with its result: that result when it failed (a bitmap opened
    // on an earlier pass is closed), else kFpOk, kFpNoChar when the device refused the bitmap,
    // or kFpNoMemory when the glyph is larger than the player draws, costs more than the work
    // limits or has a row whose crossings alone do not fit the tables.
    int Finish(int decoded);

private:
    // A grey contour's walk from pixel cell to pixel cell (device units, y up): the cell it is
    // in, the side it entered by (0 bottom, 1 right, 2 top, 3 left; kFirstCell for the cell the
    // contour starts in, whose entry is known only when it closes) and where across the cell,
    // the doubled signed area of its pieces in the cell (each piece (x1 - x0) * (y0 + y1) over
    // the cell's bottom edge), and where it stands. The first cell's exit and area wait for the
    // end.
    struct CellWalk {
        int column;
        int row;
        int entry;
        int64_t entryX;
        int64_t area;
        int64_t x;
        int64_t y;
        bool left;
        int firstExit;
        int64_t firstExitX;
        int64_t firstArea;
    };
    bool grey() const { return m_bitsPerPixel > 1; }
    // Grey output: a point kept within a pixel of the bitmap (a glyph read again differently
    // stays inside it), and the walk.
    PlayerPoint keptInBitmap(PlayerPoint p) const;
    void cellBegin(PlayerPoint p);
    void cellLine(PlayerPoint from, PlayerPoint to);
    void cellLeave(int exit, int entry, int64_t x, int64_t y, int columns, int rows);
    void cellEnd();
    void emitCell(int column, int row, int entry, int exit, int64_t entryX, int64_t exitX, int64_t area);
    void addCell(int row, int column, int record);
    // The first pass grows the glyph's box by each point.
    void measure(PlayerPoint p);
    bool beginBand(int first, int rows);
    void edge(PlayerPoint a, PlayerPoint b);
    bool finishMeasure();
    // Black and white: a row group (from a crossing to the one where its winding and its turns'
    // winding are back at 0) and the members that join a row to the row below and emit it.
    struct Group {
        uint16_t start;
        uint16_t end;
        uint16_t after;
        int counted; // crossings that are not turns of this pair of rows
    };
    void markTurn(int row, uint16_t before, uint16_t after);
    bool turnOf(uint16_t at, bool upperRow) const;
    bool nextGroup(uint16_t from, bool upperRow, bool skipEmpty, Group* group) const;
    uint16_t pastTurns(uint16_t at, uint16_t stop, bool upperRow) const;
    void bridge(const Group& upper, const Group& lower);
    void connectRow(int row);
    void pairRow(int row);
    void checkRow(int row);
    void emitRow(int row);
    void run(int row, int first, int end);
    void emitBlackWhite(int rows);
    void emitGrey();
    bool finish(int result);
    void closeBitmap();

    const PlayerCrossingTables& m_tables;
    const PlayerScaling& m_scaling;
    int m_bitsPerPixel;
    PlayerRasterFrame m_frame;
    PlayerBitmapDevice* m_device;
    PlayerCrossingBand m_band;
    PlayerCellBand m_cells;
    CellWalk m_walk = {};
    int64_t m_cellSteps = 0;
    bool m_measuring = true;
    bool m_full = false; // the band's crossings did not fit
    int m_result = kFpOk;
    int64_t m_edgeRows = 0;
    int64_t m_measuredLines = 0; // lines of the first pass
    int32_t m_box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}; // device units, y up
    int m_firstRow = 0;
    int m_bandFirst = 0;
    int m_endRow = 0;
    int m_firstColumn = 0;
    int m_endColumn = 0;
    PlayerPoint m_current = {};
    PlayerPoint m_startPoint = {}; // the contour's first and last points
    PlayerPoint m_lastPoint = {};
    bool m_open = false;
    bool m_turned = false;
    // Black and white, per contour: the last row an edge crossed and its crossing there (kNone
    // outside the band), the first such row and crossing, and how many crossings it added.
    int m_lastRow = 0;
    uint16_t m_lastCrossing = PlayerCrossingBand::kNone;
    int m_contourFirstRow = 0;
    uint16_t m_contourFirst = PlayerCrossingBand::kNone;
    bool m_contourCrossed = false;
    int64_t m_contourCrossings = 0;
    bool m_mergeNeeded = false; // the band has rows with turns of both kinds
    bool m_bitmapOpen = false; // opened on the device and not yet closed
};
