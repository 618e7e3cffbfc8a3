// Scan conversion in the crossing tables, a band of rows a pass: the first pass measures the
// glyph, later passes add the crossings of one band and hand its rows to the bitmap device.
// A band whose crossings do not fit is halved and the glyph decoded again.

#include "fonts/playerraster.h"

#include "fonts/fontplayer.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kMaxBitmapSide = 8192; // pixels; larger glyphs are refused
constexpr int kIsolatedCoverage = 16; // 64ths: the least an isolated grey pixel shows

// The rows an edge from a to b crosses at their centres, [first, end) counted down the page
// (device y negated), centres from the edge's upper end included to its lower end excluded, and
// its direction (+1 down the page). Device units of 2^p to the pixel.
struct EdgeRows {
    int first;
    int end;
    int winding;
};

EdgeRows edgeRows(PlayerPoint a, PlayerPoint b, int p)
{
    // A row's centre lies at or below y (down the page) from row (y + half - 1) >> p on.
    const int32_t lowered = (int32_t{1} << p >> 1) - 1;
    const int32_t ya = -a.y, yb = -b.y;
    const bool down = ya < yb;
    return {(std::min(ya, yb) + lowered) >> p, (std::max(ya, yb) + lowered) >> p, down ? 1 : -1};
}

// Sides of a pixel cell; a side and the one across from it differ in bit 1.
constexpr int kBottom = 0;
constexpr int kRight = 1;
constexpr int kTop = 2;
constexpr int kLeft = 3;
constexpr int kFirstCell = 16;

int sign(int64_t v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// a / b rounded to the nearest whole number, halves away from zero (b is not 0).
int64_t nearestQuotient(int64_t a, int64_t b)
{
    const int64_t q = a / b, r = a % b;
    return 2 * std::abs(r) >= std::abs(b) ? q + ((a < 0) == (b < 0) ? 1 : -1) : q;
}

// Device units of a whole number of pixels.
int64_t pixelUnits(int64_t pixels, int precision)
{
    return pixels * (int64_t{1} << precision);
}

// 4c, plus one for each of the thresholds 11, 31 and 52 that the coverage c (64ths) reaches,
// shifted down to the depth.
uint8_t greyLevel(int coverage, int bitsPerPixel)
{
    const int level = 4 * coverage + (coverage >= 11) + (coverage >= 31) + (coverage >= 52);
    return static_cast<uint8_t>(level >> (8 - bitsPerPixel));
}

} // namespace

PlayerRasterTable::PlayerRasterTable(const PlayerCrossingTables& tables, const PlayerScaling& scaling, int bitsPerPixel,
                                     const PlayerRasterFrame& frame, PlayerBitmapDevice* device)
    : m_tables(tables), m_scaling(scaling), m_bitsPerPixel(bitsPerPixel), m_frame(frame),
      m_device(device), m_band(tables), m_cells(tables)
{
}

void PlayerRasterTable::measure(PlayerPoint p)
{
    if (!m_measuring)
        return;
    m_box[0] = std::min(m_box[0], p.x);
    m_box[1] = std::min(m_box[1], p.y);
    m_box[2] = std::max(m_box[2], p.x);
    m_box[3] = std::max(m_box[3], p.y);
}

void PlayerRasterTable::BeginContour(PlayerPoint p, bool)
{
    if (m_open)
        EndContour();
    m_current = p;
    if (m_result != kFpOk)
        return;
    measure(p);
    m_startPoint = m_lastPoint = p;
    m_open = true;
    m_contourCrossed = false;
    m_lastCrossing = m_contourFirst = PlayerCrossingBand::kNone;
    m_contourCrossings = 0;
    if (grey() && !m_measuring && !m_full)
        cellBegin(keptInBitmap(p));
}

void PlayerRasterTable::CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth)
{
    if (m_result != kFpOk)
        return;
    // No line needs to be shorter than a quarter of a pixel (a chord that short strays from the
    // curve by a hundredth of a pixel at most): a curve is split no finer than its control
    // polygon's length in quarters, however deep its program asks (a damaged font's resolution
    // can ask for thousands of lines for a curve of a few pixels).
    const PlayerPoint polygon[4] = {m_current, c1, c2, end};
    int64_t length = 0;
    for (int i = 1; i < 4; ++i)
        length += std::abs(int64_t{polygon[i].x} - polygon[i - 1].x) + std::abs(int64_t{polygon[i].y} - polygon[i - 1].y);
    const int precision = m_scaling.precision;
    const int64_t quarters = precision >= 2 ? length >> (precision - 2) : length << (2 - precision);
    int sizeDepth = 1;
    while (sizeDepth < kPlayerMaxCurveDepth && (int64_t{1} << sizeDepth) < quarters)
        ++sizeDepth;
    PlayerSplitCurve(this, m_current, c1, c2, end, std::min({depth, kPlayerMaxCurveDepth, sizeDepth}));
}

void PlayerRasterTable::LineTo(PlayerPoint p)
{
    m_current = p;
    if (m_result != kFpOk || !m_open)
        return;
    if (m_measuring)
        ++m_measuredLines;
    measure(p);
    if (grey())
        cellLine(m_lastPoint, p);
    else
        edge(m_lastPoint, p);
    m_lastPoint = p;
}

void PlayerRasterTable::EndContour()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_result != kFpOk)
        return;
    // The contour closes on its start.
    if (!grey()) {
        edge(m_lastPoint, m_startPoint);
        // Where the contour turns back at its start.
        if (!m_measuring && !m_full && m_contourCrossings >= 2 && m_lastRow == m_contourFirstRow &&
            m_lastCrossing != PlayerCrossingBand::kNone && m_contourFirst != PlayerCrossingBand::kNone &&
            m_lastCrossing != m_contourFirst)
            markTurn(m_lastRow, m_lastCrossing, m_contourFirst);
        return;
    }
    cellLine(m_lastPoint, m_startPoint);
    cellEnd();
}

// A black-and-white edge adds a crossing at each row centre it passes, in the band, at the
// pixel its place rounds to. Where it turns back from the row the edge before it ended on, the
// two crossings are marked as a turn.
void PlayerRasterTable::edge(PlayerPoint a, PlayerPoint b)
{
    const int p = m_scaling.precision;
    const EdgeRows e = edgeRows(a, b, p);
    if (e.first >= e.end)
        return;
    if (m_measuring) {
        m_edgeRows += e.end - e.first;
        if (m_edgeRows > kMaxEdgeRows)
            finish(kFpNoMemory);
        return;
    }
    if (m_full)
        return;
    // The rows in the order the edge crosses them (y down: an edge up the page starts low).
    const bool upPage = e.winding < 0;
    const int firstRow = upPage ? e.end - 1 : e.first, lastRow = upPage ? e.first : e.end - 1;
    // Places across in 16.16 pixels, half a pixel on so that the whole part is the pixel whose
    // centre the edge passes right of: at the first row crossed, from the edge's start, then a
    // slope (16.16, x per row down the page) a row. A vertical edge keeps its column.
    const int64_t half = int64_t{1} << p >> 1;
    const int64_t dx = int64_t{b.x} - a.x, dy = -(int64_t{b.y} - a.y);
    int64_t slope = 0;
    int64_t start = (a.x + half) * (int64_t{1} << (16 - p));
    if (dx != 0) {
        slope = static_cast<int64_t>((static_cast<uint64_t>(std::abs(dx)) << 16) / static_cast<uint64_t>(std::abs(dy)));
        if ((dx < 0) != (dy < 0))
            slope = -slope;
        const int64_t centre = int64_t{firstRow} * (int64_t{1} << p) + half;
        start += (slope * (centre + a.y)) >> p;
    }
    // A glyph read again differently stays within the bitmap.
    const int low = m_firstColumn - 1, high = m_endColumn + 1;
    uint16_t first = PlayerCrossingBand::kNone, last = PlayerCrossingBand::kNone;
    const int from = std::max(e.first, m_band.first()), to = std::min(e.end, m_band.first() + m_band.rows());
    for (int row = from; row < to; ++row) {
        const int64_t x = start + (row - firstRow) * slope;
        const int column = static_cast<int>(std::clamp<int64_t>(x >> 16, low, high));
        const uint16_t at = m_band.Add(row, column, upPage != m_turned);
        if (at == PlayerCrossingBand::kNone) {
            m_full = true;
            return;
        }
        m_band.MarkRow(row, PlayerCrossingBand::kCrossedByElement);
        first = row == firstRow ? at : first;
        last = row == lastRow ? at : last;
    }
    if (m_contourCrossed && m_lastRow == firstRow && m_lastCrossing != PlayerCrossingBand::kNone &&
        first != PlayerCrossingBand::kNone)
        markTurn(firstRow, m_lastCrossing, first);
    if (!m_contourCrossed) {
        m_contourCrossed = true;
        m_contourFirstRow = firstRow;
        m_contourFirst = first;
    }
    m_lastRow = lastRow;
    m_lastCrossing = last;
    m_contourCrossings += std::max(0, to - from);
    if (m_band.walked() > kMaxWalked)
        finish(kFpNoMemory);
}

// Two crossings of one row that the outline passes on its way up and back down (or down and
// back up): marked by their order across the row, a crossing going down left of one going up
// or the other way round, and the pair of rows where the outline does not go on (the row and
// the one above when it turns back down, else the row and the one below) joined with their
// turns in mind.
void PlayerRasterTable::markTurn(int row, uint16_t before, uint16_t after)
{
    using B = PlayerCrossingBand;
    if (m_turned)
        std::swap(before, after);
    const bool beforeUp = m_band.Up(before);
    const bool downUp =
        beforeUp ? m_band.Column(after) < m_band.Column(before) : m_band.Column(before) < m_band.Column(after);
    m_band.Mark(before, downUp ? B::kTurnDownUpFirst : B::kTurnUpDownFirst);
    m_band.Mark(after, downUp ? B::kTurnDownUpSecond : B::kTurnUpDownSecond);
    if (m_band.RowFlags(row) & (downUp ? B::kTurnsUpDown : B::kTurnsDownUp))
        m_mergeNeeded = true;
    m_band.MarkRow(row, downUp ? B::kTurnsDownUp : B::kTurnsUpDown);
    const int joined = beforeUp ? row - 1 : row;
    if (m_band.Holds(joined))
        m_band.MarkRow(joined, B::kConnectAlways);
}

bool PlayerRasterTable::BeginElement(PlayerPoint, PlayerPoint)
{
    if (!grey() && !m_measuring && !m_full)
        for (int row = m_band.first(); row < m_band.first() + m_band.rows(); ++row)
            m_band.SetRowFlags(row, m_band.RowFlags(row) & ~PlayerCrossingBand::kCrossedByElement);
    return true;
}

// Rows that two elements of a compound glyph cross are joined to their neighbours in full: the
// elements' contours may overlap.
bool PlayerRasterTable::EndElement()
{
    using B = PlayerCrossingBand;
    if (grey() || m_measuring || m_full)
        return true;
    for (int row = m_band.first(); row < m_band.first() + m_band.rows(); ++row) {
        const uint8_t flags = m_band.RowFlags(row);
        if (!(flags & B::kCrossedByElement))
            continue;
        const int elements = std::min(2, (flags & B::kElementCount) + 1);
        m_band.SetRowFlags(row, static_cast<uint8_t>((flags & ~(B::kCrossedByElement | B::kElementCount)) | elements));
        if (elements == 2) {
            m_band.MarkRow(row, B::kConnectAlways);
            if (m_band.Holds(row - 1))
                m_band.MarkRow(row - 1, B::kConnectAlways);
        }
    }
    return true;
}

PlayerPoint PlayerRasterTable::keptInBitmap(PlayerPoint p) const
{
    // Device units y up; the bitmap's rows count down from y 0.
    const int s = m_scaling.precision;
    const auto kept = [s](int32_t v, int low, int high) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, pixelUnits(low, s), pixelUnits(high, s)));
    };
    return {kept(p.x, m_firstColumn - 1, m_endColumn + 1), kept(p.y, -m_endRow - 1, -m_firstRow + 1)};
}

void PlayerRasterTable::cellBegin(PlayerPoint p)
{
    const int s = m_scaling.precision;
    m_walk = {};
    m_walk.column = p.x >> s;
    m_walk.row = p.y >> s;
    m_walk.entry = kFirstCell;
    m_walk.entryX = p.x - pixelUnits(m_walk.column, s);
    m_walk.x = p.x;
    m_walk.y = p.y;
}

// The walk leaves its cell by the exit side at (x, y), into the cell so many columns and rows
// on, entered by the entry side.
void PlayerRasterTable::cellLeave(int exit, int entry, int64_t x, int64_t y, int columns, int rows)
{
    CellWalk& w = m_walk;
    const int s = m_scaling.precision;
    const int64_t left = pixelUnits(w.column, s), bottom = pixelUnits(w.row, s);
    w.area += (x - w.x) * ((w.y - bottom) + (y - bottom));
    if (w.entry != kFirstCell) {
        emitCell(w.column, w.row, w.entry, exit, w.entryX, x - left, w.area);
    } else if (!w.left) {
        w.left = true;
        w.firstExit = exit;
        w.firstExitX = x - left;
        w.firstArea = w.area;
    }
    w.column += columns;
    w.row += rows;
    w.entry = entry;
    w.entryX = x - pixelUnits(w.column, s);
    w.area = 0;
    w.x = x;
    w.y = y;
    if (++m_cellSteps > kMaxCellSteps)
        finish(kFpNoMemory);
}

// A line of a grey contour walked from cell to cell: each cell it leaves is recorded with the
// sides it entered and left by and the area of its pieces in it. Cells above or below the band
// are passed over in one step.
void PlayerRasterTable::cellLine(PlayerPoint from, PlayerPoint to)
{
    const int s = m_scaling.precision;
    if (m_measuring) {
        // The cells the line passes through, for the records of the bands.
        m_edgeRows += std::abs((to.x >> s) - (from.x >> s)) + std::abs((to.y >> s) - (from.y >> s)) + 1;
        if (m_edgeRows > kMaxEdgeRows)
            finish(kFpNoMemory);
        return;
    }
    if (m_full)
        return;
    from = keptInBitmap(from);
    to = keptInBitmap(to);
    CellWalk& w = m_walk;
    const int64_t x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y, dx = x1 - x0, dy = y1 - y0;
    const int endColumn = static_cast<int>(x1 >> s), endRow = static_cast<int>(y1 >> s);
    const int bandLow = -(m_cells.first() + m_cells.rows()), bandHigh = -m_cells.first() - 1;
    // Where the line meets a vertical or horizontal boundary, to the nearest device unit.
    const auto yAt = [&](int64_t x) { return y0 + nearestQuotient((x - x0) * dy, dx); };
    const auto xAt = [&](int64_t y) { return x0 + nearestQuotient((y - y0) * dx, dy); };
    while ((w.column != endColumn || w.row != endRow) && !m_full && m_result == kFpOk) {
        if (w.row < bandLow || w.row > bandHigh) {
            const bool below = w.row < bandLow;
            if (below ? endRow < bandLow : endRow > bandHigh) {
                // Nothing of it on the band's rows: its end's cell, where nothing is recorded.
                cellLeave(kBottom, kBottom, x1, y1, endColumn - w.column, endRow - w.row);
                break;
            }
            const int row = below ? bandLow : bandHigh;
            const int64_t edge = pixelUnits(below ? bandLow : bandHigh + 1, s);
            const int64_t x = xAt(edge);
            // Its column, never past the end's (rounding aside, it lies between).
            const int column = std::clamp(static_cast<int>(x >> s), std::min(w.column, endColumn),
                                          std::max(w.column, endColumn));
            cellLeave(kBottom, below ? kBottom : kTop, x, edge, column - w.column, row - w.row);
            continue;
        }
        if (dy == 0 && y0 == pixelUnits(w.row, s)) {
            // Along the cell's bottom edge nothing is covered: out by the bottom and into the
            // end's cell by its bottom.
            cellLeave(kBottom, kBottom, x1, y1, endColumn - w.column, 0);
            break;
        }
        const int64_t xb = pixelUnits(dx > 0 ? w.column + 1 : w.column, s);
        const int64_t yb = pixelUnits(dy > 0 ? w.row + 1 : w.row, s);
        // Which boundary the line reaches first: compare (xb - x0) / dx with (yb - y0) / dy.
        int order = w.column == endColumn ? 1 : w.row == endRow ? -1 : 0;
        if (order == 0) {
            const int64_t across = std::abs(xb - x0) * std::abs(dy), up = std::abs(yb - y0) * std::abs(dx);
            order = across < up ? -1 : across > up ? 1 : 0;
        }
        if (order < 0)
            cellLeave(dx > 0 ? kRight : kLeft, dx > 0 ? kLeft : kRight, xb, yAt(xb), sign(dx), 0);
        else if (order > 0)
            cellLeave(dy > 0 ? kTop : kBottom, dy > 0 ? kBottom : kTop, xAt(yb), yb, 0, sign(dy));
        else // through the corner, into the cell across it
            cellLeave(dy > 0 ? kTop : kBottom, dy > 0 ? kBottom : kTop, xb, yb, sign(dx), sign(dy));
    }
    // The last piece, in the end's cell.
    const int64_t bottom = pixelUnits(w.row, s);
    w.area += (x1 - w.x) * ((w.y - bottom) + (y1 - bottom));
    w.x = x1;
    w.y = y1;
    if (m_cells.walked() > kMaxWalked)
        finish(kFpNoMemory);
}

// The contour is back in its first cell: that cell is recorded with the side the contour came
// back by and the side it first left by, or, when it never left, as a cell entered and left by
// the bottom.
void PlayerRasterTable::cellEnd()
{
    if (m_measuring || m_full || m_result != kFpOk)
        return;
    const CellWalk& w = m_walk;
    if (w.left)
        emitCell(w.column, w.row, w.entry, w.firstExit, w.entryX, w.firstExitX, w.area + w.firstArea);
    else
        emitCell(w.column, w.row, kBottom, kBottom, 0, 0, w.area);
}

// A cell left by the outline as its records: the winding it passes on (64 rises after the
// pixel, -128 falls from it, -64 both) and the pixel's area beside it, from the sides the
// outline entered and left by and the area of its pieces.
void PlayerRasterTable::emitCell(int column, int row, int entry, int exit, int64_t entryX, int64_t exitX, int64_t area)
{
    if (m_turned) {
        // The contour runs the other way: the cell entered where it was left.
        std::swap(entry, exit);
        std::swap(entryX, exitX);
        area = -area;
    }
    const int s = m_scaling.precision;
    const int64_t unit = int64_t{1} << s;
    const int64_t full = 2 * unit * unit;
    const int64_t fromExit = 2 * unit * (unit - exitX), toEntry = 2 * unit * entryX;
    int d = 0;
    int64_t e = area;
    bool sameSide = false;
    switch (entry * 4 + exit) {
    case 0: case 5: case 15: sameSide = true; break;
    case 10: e = 2 * unit * (entryX - exitX) + area; sameSide = true; break;
    case 1: d = 64; break;
    case 2: d = 64; e = fromExit + area; break;
    case 3: d = 64; e = area + full; break;
    case 4: d = -128; e = area + full; break;
    case 6: e = fromExit + area; break;
    case 7: e = area + full; break;
    case 8: d = -128; e = toEntry + area; break;
    case 9: d = -64; e = toEntry + area; break;
    case 11: e = toEntry + area; break;
    case 12: d = -128; break;
    case 13: d = -64; break;
    default: d = -64; e = fromExit + area; break; // 14: left, top
    }
    if (sameSide && e < 0) {
        d = -64;
        e += full;
    }
    // The area in 64ths of the pixel (a whole one is 2^(2p + 1) doubled square units), rounded.
    const int scale = 2 * s - 5;
    const int covered = static_cast<int>(
        scale > 0 ? (e + (int64_t{1} << (scale - 1))) >> scale : e * (int64_t{1} << -scale));
    const int deviceRow = -row - 1;
    if (covered > 0 && covered < 64) {
        addCell(deviceRow, column, d + covered);
    } else if (covered >= 64) {
        // The whole pixel: the winding rises before it or falls after it.
        if (d == 0 || d == 64)
            addCell(deviceRow, column - 1, 64);
        if (d == 0 || d == -128)
            addCell(deviceRow, column + 1, -128);
    } else if (d != 0) {
        addCell(deviceRow, column, d);
    }
}

void PlayerRasterTable::addCell(int row, int column, int record)
{
    if (!m_full && !m_cells.Add(row, column, static_cast<uint8_t>(record)))
        m_full = true;
}

bool PlayerRasterTable::beginBand(int first, int rows)
{
    m_full = false;
    // Records one column right of the bitmap are kept: a full pixel at its right edge passes the
    // winding's fall on to the next column.
    if (grey())
        return m_cells.Begin(first, rows, m_firstColumn, m_endColumn + 1);
    m_mergeNeeded = false;
    if (!m_band.Begin(first, rows))
        return false;
    // The band's top row is joined to the row below in full: its crossings are new.
    m_band.MarkRow(first, PlayerCrossingBand::kConnectAlways);
    return true;
}

void PlayerRasterTable::closeBitmap()
{
    m_bitmapOpen = false;
    m_device->CloseBitmap();
}

int PlayerRasterTable::Finish(int decoded)
{
    if (decoded == kFpOk)
        return m_result;
    if (m_bitmapOpen)
        closeBitmap();
    return decoded;
}

bool PlayerRasterTable::finish(int result)
{
    if (m_result == kFpOk)
        m_result = result;
    return true;
}

// After the first pass: the bitmap's box, opened on the device, and the first band.
bool PlayerRasterTable::finishMeasure()
{
    m_measuring = false;
    const int p = m_scaling.precision;
    const int32_t* box = m_box; // device units, y up
    const bool empty = box[0] > box[2];
    // Bitmap positions are 16.16 pixels from the pen.
    const int64_t pixel = int64_t{1} << p;
    const auto tooFar = [pixel](int64_t v) { return std::abs(v) >= 30000 * pixel; };
    if (!empty && (int64_t{box[2]} - box[0] > kMaxBitmapSide * pixel || int64_t{box[3]} - box[1] > kMaxBitmapSide * pixel ||
                   tooFar(box[0]) || tooFar(box[1]) || tooFar(box[2]) || tooFar(box[3])))
        return finish(kFpNoMemory);
    const int32_t shift = PlayerSubPixelsToFixed(m_scaling, m_frame.hintShift ? *m_frame.hintShift : 0);
    const int32_t shiftX = m_scaling.xClass == kAxisPlus ? shift : m_scaling.xClass == kAxisMinus ? PlayerNegate(shift) : 0;
    const int32_t shiftY =
        m_scaling.yClass == kAxisPlusOther ? PlayerNegate(shift) : m_scaling.yClass == kAxisMinusOther ? shift : 0;
    if (empty || m_edgeRows == 0) {
        // An empty glyph (a space) still gives its bitmap, of no pixels.
        if (!m_device->OpenBitmap(m_frame.escapementX, m_frame.escapementY, shiftX, shiftY, 0, 0))
            return finish(kFpNoChar);
        closeBitmap();
        return true;
    }
    // Each band holds no more crossings than the tables (a grey one takes two entries), so the
    // glyph needs this many passes at the least, each as long as this one: a glyph that the
    // tables cut into too many bands is refused now rather than after them.
    const int64_t perCrossing = grey() ? 2 : 1;
    const int64_t bands = (m_edgeRows * perCrossing + m_tables.capacity - 1) / std::max<uint32_t>(m_tables.capacity, 1);
    if (bands > 1 && bands * std::max<int64_t>(m_measuredLines, 1) > kMaxBandedLines)
        return finish(kFpNoMemory);
    // Rows count down the page from the glyph's top. Black and white takes the pixels whose
    // centres lie within the glyph's box; grey takes the pixels from the one holding the box's
    // lower left corner to the one holding its upper right corner, so that a box ending on a
    // pixel line has an empty column or row beyond it.
    const int32_t half = PlayerHalfPixel(m_scaling);
    if (grey()) {
        m_firstRow = -((box[3] >> p) + 1);
        m_endRow = -(box[1] >> p);
        m_firstColumn = box[0] >> p;
        m_endColumn = (box[2] >> p) + 1;
    } else {
        m_firstRow = (-box[3] + half - 1) >> p;
        m_endRow = (-box[1] + half) >> p;
        m_firstColumn = (box[0] + half - 1) >> p;
        m_endColumn = (box[2] + half) >> p;
    }
    if (!m_device->OpenBitmap(m_frame.escapementX, m_frame.escapementY,
                              static_cast<int32_t>(int64_t{m_firstColumn} * 65536 + shiftX),
                              static_cast<int32_t>(int64_t{m_firstRow} * 65536 + shiftY), m_endColumn - m_firstColumn,
                              m_endRow - m_firstRow))
        return finish(kFpNoChar);
    m_bitmapOpen = true;
    m_bandFirst = m_firstRow;
    if (!beginBand(m_bandFirst, m_endRow - m_bandFirst)) {
        closeBitmap();
        return finish(kFpNoMemory);
    }
    return false;
}

bool PlayerRasterTable::EndChar()
{
    if (m_open)
        EndContour();
    if (m_result != kFpOk)
        return true;
    if (m_measuring)
        return finishMeasure();
    const int rows = grey() ? m_cells.rows() : m_band.rows();
    if (m_full) {
        // A row whose crossings alone do not fit cannot be drawn.
        if (rows <= 1 || !beginBand(m_bandFirst, rows / 2)) {
            closeBitmap();
            return finish(kFpNoMemory);
        }
        return false;
    }
    // A black-and-white band's last row waits for the next band, which starts with it, to be
    // joined to the row below it.
    const int done = grey() || rows == 1 || m_bandFirst + rows >= m_endRow ? rows : rows - 1;
    if (grey())
        emitGrey();
    else
        emitBlackWhite(done);
    m_bandFirst += done;
    if (m_bandFirst >= m_endRow) {
        closeBitmap();
        return true;
    }
    // The next band as tall as this one, which fitted: a glyph in many bands is not decoded
    // again for every halving down to the height that fits.
    if (!beginBand(m_bandFirst, std::min(rows, m_endRow - m_bandFirst))) {
        closeBitmap();
        return finish(kFpNoMemory);
    }
    return false;
}

void PlayerRasterTable::run(int row, int first, int end)
{
    first = std::max(first, m_firstColumn);
    end = std::min(end, m_endColumn);
    if (end > first)
        m_device->SetRun(row - m_firstRow, first - m_firstColumn, end - m_firstColumn);
}

// Whether a crossing is a turn that does not go on into the other row of the pair: in the
// upper row the second crossing of a turn going up and the first going down, in the lower row
// the other way round.
bool PlayerRasterTable::turnOf(uint16_t at, bool upperRow) const
{
    using B = PlayerCrossingBand;
    const uint8_t firsts = B::kTurnDownUpFirst | B::kTurnUpDownFirst;
    const uint8_t seconds = B::kTurnDownUpSecond | B::kTurnUpDownSecond;
    return (m_band.Flags(at) & (m_band.Up(at) == upperRow ? seconds : firsts)) != 0;
}

// The group of a row that starts at a crossing: up to the crossing where the winding of its
// other crossings and the winding of its turns are both back at 0. With skipEmpty, groups of
// turns alone are passed over. False when the row has no (closed) group left.
bool PlayerRasterTable::nextGroup(uint16_t from, bool upperRow, bool skipEmpty, Group* group) const
{
    while (from != PlayerCrossingBand::kNone) {
        int winding = 0, turns = 0;
        *group = {from, PlayerCrossingBand::kNone, PlayerCrossingBand::kNone, 0};
        for (uint16_t at = from; at != PlayerCrossingBand::kNone; at = m_band.Next(at)) {
            const int step = m_band.Up(at) ? 1 : -1;
            if (turnOf(at, upperRow)) {
                turns += step;
            } else {
                winding += step;
                ++group->counted;
            }
            if (winding == 0 && turns == 0) {
                group->end = at;
                group->after = m_band.Next(at);
                break;
            }
        }
        if (group->end == PlayerCrossingBand::kNone)
            return false;
        if (group->counted > 0 || !skipEmpty)
            return true;
        from = group->after;
    }
    return false;
}

uint16_t PlayerRasterTable::pastTurns(uint16_t at, uint16_t stop, bool upperRow) const
{
    while (at != stop && turnOf(at, upperRow))
        at = m_band.Next(at);
    return at;
}

// Joins a group of a row to its partner in the row below: a group too thin for a pixel's
// centre is told which way its partner lies, and wherever both rows are outside the outline
// between their spans, the two nearest crossings either side of the gap meet in its middle, so
// that the spans touch at least at a corner.
void PlayerRasterTable::bridge(const Group& upper, const Group& lower)
{
    const auto hintThin = [&](const Group& thin, const Group& other) {
        if (m_band.Column(thin.start) != m_band.Column(thin.end))
            return;
        if (m_band.Column(other.start) < m_band.Column(thin.start))
            m_band.Hint(thin.start);
        if (m_band.Column(other.end) > m_band.Column(thin.end))
            m_band.Hint(thin.end);
    };
    hintThin(upper, lower);
    hintThin(lower, upper);
    const uint16_t none = PlayerCrossingBand::kNone;
    uint16_t at[2] = {pastTurns(upper.start, upper.after, true), pastTurns(lower.start, lower.after, false)};
    const uint16_t stop[2] = {upper.after, lower.after};
    int winding[2] = {0, 0};
    uint16_t closed[2] = {none, none}; // the crossing where each row's winding last came back to 0
    while (at[0] != stop[0] || at[1] != stop[1]) {
        const int side = at[0] != stop[0] && (at[1] == stop[1] || m_band.Column(at[0]) <= m_band.Column(at[1])) ? 0 : 1;
        winding[side] += m_band.Up(at[side]) ? 1 : -1;
        if (winding[side] == 0)
            closed[side] = at[side];
        at[side] = pastTurns(m_band.Next(at[side]), stop[side], side == 0);
        if (winding[0] != 0 || winding[1] != 0 || (at[0] == stop[0] && at[1] == stop[1]))
            continue;
        const uint16_t next[2] = {at[0] != stop[0] ? at[0] : none, at[1] != stop[1] ? at[1] : none};
        const uint16_t pairs[4][2] = {{closed[0], next[0]}, {closed[1], next[1]}, {closed[0], next[1]}, {closed[1], next[0]}};
        const uint16_t* best = nullptr;
        for (const auto& pair : pairs)
            if (pair[0] != none && pair[1] != none &&
                (!best || std::abs(m_band.Column(pair[1]) - m_band.Column(pair[0])) <
                              std::abs(m_band.Column(best[1]) - m_band.Column(best[0]))))
                best = pair;
        if (best) {
            const int middle = (m_band.Column(best[0]) + m_band.Column(best[1])) >> 1;
            m_band.SetColumn(best[0], middle);
            m_band.SetColumn(best[1], middle);
        }
    }
}

// A row joined to the row below in full: their groups are matched in order, a group taking in
// the groups after it until both hold as many crossings that go on into the other row, and
// each pair bridged.
void PlayerRasterTable::connectRow(int row)
{
    uint16_t from[2] = {m_band.Head(row), m_band.Head(row + 1)};
    Group upper, lower, more;
    while (nextGroup(from[0], true, true, &upper) && nextGroup(from[1], false, true, &lower)) {
        while (upper.counted != lower.counted) {
            const bool upperShort = upper.counted < lower.counted;
            Group& grown = upperShort ? upper : lower;
            if (!nextGroup(grown.after, upperShort, false, &more))
                return;
            grown.end = more.end;
            grown.after = more.after;
            grown.counted += more.counted;
        }
        bridge(upper, lower);
        from[0] = upper.after;
        from[1] = lower.after;
    }
}

// A row whose spans pair one for one with the row below's: each span is drawn, and a span
// that ends before its partner below starts (or starts after it ends) meets it in the middle
// of the gap; a partner too thin for a pixel's centre is told which way this span lies.
void PlayerRasterTable::pairRow(int row)
{
    uint16_t below = m_band.Head(row + 1);
    for (uint16_t left = m_band.Head(row); left != PlayerCrossingBand::kNone && m_band.Next(left) != PlayerCrossingBand::kNone;) {
        const uint16_t right = m_band.Next(left);
        const uint16_t belowRight = below != PlayerCrossingBand::kNone ? m_band.Next(below) : PlayerCrossingBand::kNone;
        if (belowRight != PlayerCrossingBand::kNone) {
            const auto meet = [&](uint16_t a, uint16_t b) {
                const int middle = (m_band.Column(a) + m_band.Column(b)) >> 1;
                m_band.SetColumn(a, middle);
                m_band.SetColumn(b, middle);
            };
            if (m_band.Column(right) < m_band.Column(below))
                meet(right, below);
            else if (m_band.Column(belowRight) < m_band.Column(left))
                meet(left, belowRight);
            if (m_band.Column(below) == m_band.Column(belowRight)) {
                if (m_band.Column(left) < m_band.Column(below))
                    m_band.Hint(below);
                if (m_band.Column(right) > m_band.Column(belowRight))
                    m_band.Hint(belowRight);
            }
            below = m_band.Next(belowRight);
        }
        run(row, m_band.Column(left), m_band.Column(right));
        left = m_band.Next(right);
    }
}

// A row whose spans may not pair with the row above's is joined in full: its first crossing
// lies left of the bitmap, its last right of it, or a pair of its crossings goes the same way
// or holds no pixel's centre.
void PlayerRasterTable::checkRow(int row)
{
    const uint16_t head = m_band.Head(row);
    if (head == PlayerCrossingBand::kNone)
        return;
    bool full = m_band.Column(head) < m_firstColumn;
    for (uint16_t left = head; left != PlayerCrossingBand::kNone && !full;) {
        const uint16_t right = m_band.Next(left);
        full = right == PlayerCrossingBand::kNone || m_band.Up(left) == m_band.Up(right) ||
               m_band.Column(left) == m_band.Column(right) ||
               (m_band.Next(right) == PlayerCrossingBand::kNone && m_band.Column(right) > m_endColumn);
        left = right == PlayerCrossingBand::kNone ? right : m_band.Next(right);
    }
    if (full)
        m_band.MarkRow(row, PlayerCrossingBand::kConnectChecked);
}

// A row's spans by the non-zero rule. A span too thin to hold a pixel's centre keeps one pixel,
// on the side where there is room (a pixel's gap from the spans either side), or, with room on
// both, on the side its crossings were told the row above or below lies.
void PlayerRasterTable::emitRow(int row)
{
    const auto kept = [&](uint16_t at) { return std::clamp(m_band.Column(at), m_firstColumn, m_endColumn); };
    int before = m_firstColumn - 2;
    for (uint16_t at = m_band.Head(row); at != PlayerCrossingBand::kNone;) {
        const uint16_t start = at;
        uint16_t end = PlayerCrossingBand::kNone;
        for (int winding = 0; at != PlayerCrossingBand::kNone && end == PlayerCrossingBand::kNone; at = m_band.Next(at)) {
            winding += m_band.Up(at) ? 1 : -1;
            end = winding == 0 ? at : end;
        }
        if (end == PlayerCrossingBand::kNone)
            return;
        const int first = kept(start), last = kept(end);
        if (last > first) {
            run(row, first, last);
        } else if (last == first) {
            const int gapBefore = first - before;
            const int gapAfter = (at != PlayerCrossingBand::kNone ? kept(at) : m_endColumn + 2) - first;
            const bool left = gapBefore > 0 && gapAfter >= 0 && first > m_firstColumn;
            const bool right = gapAfter > 0 && gapBefore >= 0 && first < m_endColumn;
            const int hintsLeft = m_band.Flags(start) & PlayerCrossingBand::kHints;
            const int hintsRight = m_band.Flags(end) & PlayerCrossingBand::kHints;
            if (left && (!right || hintsRight < hintsLeft))
                run(row, first - 1, first);
            else if (right)
                run(row, first, first + 1);
        }
        before = last;
    }
}

// The band's rows from the top, each joined to the row below it first (the last row of the
// bitmap has none): in full when its flags ask for it, else span by span.
void PlayerRasterTable::emitBlackWhite(int rows)
{
    using B = PlayerCrossingBand;
    const int end = m_band.first() + m_band.rows();
    const auto bothTurns = [&](int row) {
        return (m_band.RowFlags(row) & (B::kTurnsDownUp | B::kTurnsUpDown)) == (B::kTurnsDownUp | B::kTurnsUpDown);
    };
    if (m_mergeNeeded)
        for (int row = m_band.first(); row + 1 < end; ++row)
            if (bothTurns(row))
                m_band.MergeTurns(row);
    for (int row = m_band.first(); row < m_band.first() + rows; ++row) {
        if (row + 1 == end) {
            if (bothTurns(row))
                m_band.MergeTurns(row);
            emitRow(row);
            continue;
        }
        if (m_band.RowFlags(row) & (B::kConnectChecked | B::kConnectAlways)) {
            connectRow(row);
            emitRow(row);
        } else {
            pairRow(row);
        }
        checkRow(row + 1);
    }
}

// Every pixel's covered fraction from the cell records of its row, quantised to 64ths and
// mapped to a level: fully covered pixels as runs, partly covered ones as grey pixels, at most
// 8 a call. Between records the winding says whether pixels are covered.
void PlayerRasterTable::emitGrey()
{
    for (int row = m_cells.first(); row < m_cells.first() + m_cells.rows(); ++row) {
        const int deviceRow = row - m_firstRow;
        uint8_t values[8];
        int group = 0, groupStart = 0, runStart = -1;
        const auto flushGroup = [&]() {
            if (group > 0)
                m_device->SetGreyPixels(deviceRow, groupStart, group, values);
            group = 0;
        };
        const auto flushRun = [&](int end) {
            if (runStart >= 0)
                m_device->SetRun(deviceRow, runStart, end);
            runStart = -1;
        };
        const auto covered = [&](int from) {
            flushGroup();
            if (runStart < 0)
                runStart = from;
        };
        const auto empty = [&](int at) {
            flushRun(at);
            flushGroup();
        };
        int winding = m_cells.StartWinding(row);
        int column = 0; // the next pixel, from the bitmap's left
        bool emptyBefore = true;
        uint16_t at = m_cells.Head(row);
        while (at != PlayerCellBand::kNone) {
            const int x = m_cells.Column(at) - m_firstColumn;
            if (x > column) {
                if (winding != 0)
                    covered(column);
                else
                    empty(column);
                emptyBefore = winding == 0;
            }
            // The records of the pixel: its area and how the winding falls from it and rises
            // after it.
            int area = 0, rises = 0;
            for (; at != PlayerCellBand::kNone && m_cells.Column(at) - m_firstColumn == x; at = m_cells.Next(at)) {
                const uint8_t record = m_cells.Record(at);
                winding -= (record & PlayerCellBand::kFallFrom) ? 1 : 0;
                rises += (record & PlayerCellBand::kRiseAfter) ? 1 : 0;
                area += record & PlayerCellBand::kArea;
            }
            int coverage = std::abs(64 * winding + area);
            winding += rises;
            column = x + 1;
            if (coverage >= 64) {
                covered(x);
            } else if (coverage == 0) {
                empty(x);
            } else {
                // A faint pixel between empty ones (a hairline far thinner than a pixel) is not
                // lost: it shows at least a quarter.
                if (emptyBefore && winding == 0 &&
                    (at == PlayerCellBand::kNone || m_cells.Column(at) - m_firstColumn != column))
                    coverage = std::max(coverage, kIsolatedCoverage);
                flushRun(x);
                // A level that the depth shifts down to 0 is still handed on with its group.
                if (group == 8 || (group > 0 && groupStart + group != x))
                    flushGroup();
                if (group == 0)
                    groupStart = x;
                values[group++] = greyLevel(coverage, m_bitsPerPixel);
            }
            emptyBefore = coverage == 0;
        }
        // Right of the last record the winding covers the rest of the row, or nothing.
        const int width = m_endColumn - m_firstColumn;
        if (winding != 0 && column < width)
            covered(column);
        flushRun(winding != 0 ? width : column);
        flushGroup();
    }
}
