// Scan conversion of the font resource player: a decoded glyph's outline turned into the
// black-and-white runs or grey levels of its bitmap, with no memory beside the crossing tables
// carved at opening. The glyph is decoded once to find its box and then again for each band of
// rows whose crossings fit the tables: every line adds its crossings with the band's row
// centres (black and white) or sub-row centres (grey) as it is handed over, so neither the
// outline nor its edges are kept.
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

    // bitsPerPixel 1 gives black-and-white runs at pixel centres, 2 to 8 grey levels.
    PlayerRasterTable(const PlayerCrossingTables& tables, const PlayerScaling& scaling, int bitsPerPixel,
                      const PlayerRasterFrame& frame, PlayerBitmapDevice* device);

    void TurnContours(bool turned) override { m_turned = turned; }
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
    struct Point {
        double x; // pixels, y down
        double y;
    };
    bool grey() const { return m_bitsPerPixel > 1; }
    // A device point in pixels, y down; the first pass grows the glyph's box by it.
    Point point(PlayerPoint p);
    bool beginBand(int first, int rows);
    void edge(Point a, Point b);
    bool finishMeasure();
    void connectRows(int row);
    void emitBlackWhite(int rows);
    void emitGrey();
    bool finish(int result);
    void closeBitmap();

    const PlayerCrossingTables& m_tables;
    const PlayerScaling& m_scaling;
    int m_bitsPerPixel;
    int m_k; // scan lines a pixel
    PlayerRasterFrame m_frame;
    PlayerBitmapDevice* m_device;
    double m_unit;
    PlayerCrossingBand m_band;
    PlayerExactBand m_exact;
    bool m_measuring = true;
    bool m_full = false; // the band's crossings did not fit
    int m_result = kFpOk;
    int64_t m_edgeRows = 0;
    int64_t m_measuredLines = 0; // lines of the first pass
    double m_box[4] = {1e300, 1e300, -1e300, -1e300};
    int m_firstRow = 0;
    int m_bandFirst = 0;
    int m_endRow = 0;
    int m_firstColumn = 0;
    int m_endColumn = 0;
    PlayerPoint m_current = {};
    Point m_start = {};
    Point m_last = {};
    bool m_open = false;
    bool m_turned = false;
    bool m_bitmapOpen = false; // opened on the device and not yet closed
};
