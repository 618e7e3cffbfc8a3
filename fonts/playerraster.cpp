// Scan conversion in the crossing tables, a band of rows a pass: the first pass measures the
// glyph, later passes add the crossings of one band and hand its rows to the bitmap device.
// A band whose crossings do not fit is halved and the glyph decoded again.

#include "fonts/playerraster.h"

#include "fonts/fontplayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxBitmapSide = 8192; // pixels; larger glyphs are refused
constexpr int kIsolatedCoverage = 16; // 64ths: the least an isolated grey pixel shows

// The rows whose centres an edge from a to b crosses, [first, end), with its x at the first
// row's centre, its x step per row and its direction (+1 down the page, y growing).
struct EdgeLines {
    int first;
    int end;
    double x0;
    double step;
    int winding;
};

template <typename P>
EdgeLines edgeLines(P a, P b)
{
    const bool down = a.y < b.y;
    const P& top = down ? a : b;
    const P& bottom = down ? b : a;
    EdgeLines e = {static_cast<int>(std::ceil(top.y - 0.5)), static_cast<int>(std::ceil(bottom.y - 0.5)), 0, 0,
                   down ? 1 : -1};
    if (e.first < e.end) {
        e.step = (bottom.x - top.x) / (bottom.y - top.y);
        e.x0 = top.x + (e.first + 0.5 - top.y) * e.step;
    }
    return e;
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
      m_device(device), m_unit(1.0 / (1 << scaling.precision)), m_band(tables), m_cells(tables)
{
}

PlayerRasterTable::Point PlayerRasterTable::point(PlayerPoint p)
{
    const Point at = {p.x * m_unit, -p.y * m_unit};
    if (m_measuring) {
        m_box[0] = std::min(m_box[0], at.x);
        m_box[1] = std::min(m_box[1], at.y);
        m_box[2] = std::max(m_box[2], at.x);
        m_box[3] = std::max(m_box[3], at.y);
    }
    return at;
}

void PlayerRasterTable::BeginContour(PlayerPoint p, bool)
{
    if (m_open)
        EndContour();
    m_current = p;
    if (m_result != kFpOk)
        return;
    m_start = m_last = point(p);
    m_startPoint = m_lastPoint = p;
    m_open = true;
    if (grey() && !m_measuring && !m_full)
        cellBegin(keptInBitmap(p));
}

void PlayerRasterTable::CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth)
{
    if (m_result == kFpOk)
        PlayerSplitCurve(this, m_current, c1, c2, end, std::min(depth, kPlayerMaxCurveDepth));
}

void PlayerRasterTable::LineTo(PlayerPoint p)
{
    m_current = p;
    if (m_result != kFpOk || !m_open)
        return;
    if (m_measuring)
        ++m_measuredLines;
    const Point at = point(p);
    if (grey())
        cellLine(m_lastPoint, p);
    else
        edge(m_last, at);
    m_last = at;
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
        edge(m_last, m_start);
        return;
    }
    cellLine(m_lastPoint, m_startPoint);
    cellEnd();
}

void PlayerRasterTable::edge(Point a, Point b)
{
    EdgeLines e = edgeLines(a, b);
    if (m_turned)
        e.winding = -e.winding;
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
    const int bandFirst = m_band.first();
    const int bandEnd = bandFirst + m_band.rows();
    // A glyph read again differently stays within the bitmap.
    const double low = m_firstColumn - 1.0, high = m_endColumn + 1.0;
    for (int line = std::max(e.first, bandFirst); line < std::min(e.end, bandEnd); ++line) {
        const double x = std::clamp(e.x0 + (line - e.first) * e.step, low, high);
        if (!m_band.Add(line, x, e.winding)) {
            m_full = true;
            return;
        }
    }
    if (m_band.walked() > kMaxWalked)
        finish(kFpNoMemory);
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
    m_walk.entryX = static_cast<double>(p.x - pixelUnits(m_walk.column, s));
    m_walk.x = p.x;
    m_walk.y = p.y;
}

// The walk leaves its cell by the exit side at (x, y), into the cell so many columns and rows
// on, entered by the entry side.
void PlayerRasterTable::cellLeave(int exit, int entry, double x, double y, int columns, int rows)
{
    CellWalk& w = m_walk;
    const double unit = 1 << m_scaling.precision;
    const double left = w.column * unit, bottom = w.row * unit;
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
    w.entryX = x - w.column * unit;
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
    // Where the line meets a vertical or horizontal boundary.
    const auto yAt = [&](int64_t x) { return static_cast<double>(y0) + static_cast<double>(x - x0) * dy / dx; };
    const auto xAt = [&](int64_t y) { return static_cast<double>(x0) + static_cast<double>(y - y0) * dx / dy; };
    while ((w.column != endColumn || w.row != endRow) && !m_full && m_result == kFpOk) {
        if (w.row < bandLow || w.row > bandHigh) {
            const bool below = w.row < bandLow;
            if (below ? endRow < bandLow : endRow > bandHigh) {
                // Nothing of it on the band's rows: its end's cell, where nothing is recorded.
                cellLeave(kBottom, kBottom, static_cast<double>(x1), static_cast<double>(y1), endColumn - w.column,
                          endRow - w.row);
                break;
            }
            const int row = below ? bandLow : bandHigh;
            const int64_t edge = pixelUnits(below ? bandLow : bandHigh + 1, s);
            const double x = xAt(edge);
            // Its column, never past the end's (rounding aside, it lies between).
            const int column = std::clamp(static_cast<int>(std::floor(x / (1 << s))), std::min(w.column, endColumn),
                                          std::max(w.column, endColumn));
            cellLeave(kBottom, below ? kBottom : kTop, x, static_cast<double>(edge), column - w.column, row - w.row);
            continue;
        }
        if (dy == 0 && y0 == pixelUnits(w.row, s)) {
            // Along the cell's bottom edge nothing is covered: out by the bottom and into the
            // end's cell by its bottom.
            cellLeave(kBottom, kBottom, static_cast<double>(x1), static_cast<double>(y1), endColumn - w.column, 0);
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
            cellLeave(dx > 0 ? kRight : kLeft, dx > 0 ? kLeft : kRight, static_cast<double>(xb), yAt(xb), sign(dx), 0);
        else if (order > 0)
            cellLeave(dy > 0 ? kTop : kBottom, dy > 0 ? kBottom : kTop, xAt(yb), static_cast<double>(yb), 0, sign(dy));
        else // through the corner, into the cell across it
            cellLeave(dy > 0 ? kTop : kBottom, dy > 0 ? kBottom : kTop, static_cast<double>(xb), static_cast<double>(yb),
                      sign(dx), sign(dy));
    }
    // The last piece, in the end's cell.
    const double bottom = static_cast<double>(pixelUnits(w.row, s));
    w.area += (static_cast<double>(x1) - w.x) * ((w.y - bottom) + (static_cast<double>(y1) - bottom));
    w.x = static_cast<double>(x1);
    w.y = static_cast<double>(y1);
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
void PlayerRasterTable::emitCell(int column, int row, int entry, int exit, double entryX, double exitX, double area)
{
    if (m_turned) {
        // The contour runs the other way: the cell entered where it was left.
        std::swap(entry, exit);
        std::swap(entryX, exitX);
        area = -area;
    }
    const double unit = 1 << m_scaling.precision;
    const double full = 2 * unit * unit;
    const double fromExit = 2 * unit * (unit - exitX), toEntry = 2 * unit * entryX;
    int d = 0;
    double e = area;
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
    // The area in 64ths of the pixel.
    const int covered = static_cast<int>(std::floor(e * 64 / full + 0.5));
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
    return grey() ? m_cells.Begin(first, rows, m_firstColumn, m_endColumn) : m_band.Begin(first, rows);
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
    const double* box = m_box;
    const bool empty = box[0] > box[2];
    // Bitmap positions are 16.16 pixels from the pen.
    if (!empty && (box[2] - box[0] > kMaxBitmapSide || box[3] - box[1] > kMaxBitmapSide ||
                   std::fabs(box[0]) >= 30000 || std::fabs(box[1]) >= 30000 || std::fabs(box[2]) >= 30000 ||
                   std::fabs(box[3]) >= 30000))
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
    if (grey()) {
        m_firstRow = static_cast<int>(std::floor(box[1]));
        m_endRow = static_cast<int>(std::ceil(box[3]));
    } else {
        m_firstRow = static_cast<int>(std::ceil(box[1] - 0.5));
        m_endRow = static_cast<int>(std::ceil(box[3] - 0.5));
    }
    m_firstColumn = static_cast<int>(std::floor(box[0]));
    m_endColumn = static_cast<int>(std::ceil(box[2])) + 1;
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

namespace {

// The spans of a row by the non-zero rule, one at a time: from the crossing where the winding
// leaves 0 to the one where it comes back.
class RowSpans {
public:
    RowSpans(const PlayerCrossingBand& band, uint16_t head) : m_band(band), m_at(head) {}
    // The next span's two crossings and the crossings either side of it (kNone at the ends).
    bool Next(uint16_t* before, uint16_t* start, uint16_t* end, uint16_t* after)
    {
        *before = m_last;
        *start = m_at;
        int winding = 0;
        for (; m_at != PlayerCrossingBand::kNone; m_at = m_band.Next(m_at)) {
            winding += m_band.Crossing(m_at).winding;
            if (winding == 0 && m_at != *start) {
                *end = m_last = m_at;
                *after = m_at = m_band.Next(m_at);
                return true;
            }
        }
        return false;
    }
    int Count()
    {
        uint16_t a, b, c, d;
        int n = 0;
        while (Next(&a, &b, &c, &d))
            ++n;
        return n;
    }

private:
    const PlayerCrossingBand& m_band;
    uint16_t m_at;
    uint16_t m_last = PlayerCrossingBand::kNone;
};

} // namespace

// Joins a row to the row below where their spans pair up one for one: a span that ends before
// its partner below starts (or starts after it ends), when neither of them touches any other
// span of the other row, is drawn with its partner to the middle of the gap, so that a thin
// slanted stroke stays connected from row to row.
void PlayerRasterTable::connectRows(int row)
{
    const uint16_t none = PlayerCrossingBand::kNone;
    if (RowSpans(m_band, m_band.Head(row)).Count() != RowSpans(m_band, m_band.Head(row + 1)).Count())
        return;
    // Where the neighbouring span that a crossing ends (or starts) reaches, counting the pixel
    // a span too thin for a centre keeps.
    const auto reachEnd = [&](uint16_t at) {
        const PlayerCrossing c = m_band.Crossing(at);
        return std::max(c.right, static_cast<int>(std::floor(c.x)) + 1);
    };
    const auto reachFirst = [&](uint16_t at) {
        const PlayerCrossing c = m_band.Crossing(at);
        return std::min(c.left, static_cast<int>(std::floor(c.x)));
    };
    RowSpans above(m_band, m_band.Head(row)), below(m_band, m_band.Head(row + 1));
    uint16_t b0, s0, e0, a0, b1, s1, e1, a1;
    while (above.Next(&b0, &s0, &e0, &a0) && below.Next(&b1, &s1, &e1, &a1)) {
        const int aboveFirst = m_band.Crossing(s0).left, aboveEnd = m_band.Crossing(e0).right;
        const int belowFirst = m_band.Crossing(s1).left, belowEnd = m_band.Crossing(e1).right;
        if (aboveEnd < belowFirst) {
            if ((b1 == none || reachEnd(b1) < aboveFirst) && (a0 == none || reachFirst(a0) > belowEnd)) {
                const int middle = (aboveEnd + belowFirst) >> 1;
                m_band.MoveToBoundary(e0, middle);
                m_band.MoveToBoundary(s1, middle);
            }
        } else if (belowEnd < aboveFirst) {
            if ((b0 == none || reachEnd(b0) < belowFirst) && (a1 == none || reachFirst(a1) > aboveEnd)) {
                const int middle = (belowEnd + aboveFirst) >> 1;
                m_band.MoveToBoundary(s0, middle);
                m_band.MoveToBoundary(e1, middle);
            }
        }
    }
}

// Runs at pixel centres by the non-zero rule, the band's first rows (each joined to the one
// below it first, when that is in the band).
void PlayerRasterTable::emitBlackWhite(int rows)
{
    const int end = m_band.first() + m_band.rows();
    for (int row = m_band.first(); row < m_band.first() + rows; ++row) {
        if (row + 1 < end)
            connectRows(row);
        int winding = 0;
        PlayerCrossing previous = {};
        bool started = false;
        m_band.EachCrossing(row, [&](const PlayerCrossing& c) {
            // Centres on the outline count as inside; a span too thin to hold a centre keeps
            // the pixel it lies in, so that thin strokes do not break up.
            if (started && winding != 0) {
                int first = previous.left;
                int end = c.right;
                if (first >= end) {
                    first = static_cast<int>(std::floor((previous.x + c.x) / 2));
                    end = first + 1;
                }
                m_device->SetRun(row - m_firstRow, first - m_firstColumn, end - m_firstColumn);
            }
            winding += c.winding;
            previous = c;
            started = true;
        });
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
                const uint8_t value = greyLevel(coverage, m_bitsPerPixel);
                if (value == 0 || group == 8 || (group > 0 && groupStart + group != x))
                    flushGroup();
                if (value != 0) {
                    if (group == 0)
                        groupStart = x;
                    values[group++] = value;
                }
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
