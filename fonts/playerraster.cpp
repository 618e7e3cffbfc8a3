// Scan conversion in the crossing tables, a band of rows a pass: the first pass measures the
// glyph, later passes add the crossings of one band and hand its rows to the bitmap device.
// A band whose crossings do not fit is halved and the glyph decoded again.

#include "fonts/playerraster.h"

#include "fonts/fontplayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxBitmapSide = 8192; // pixels; larger glyphs are refused
constexpr int kSubRows = 8;          // scan lines a pixel of grey output
constexpr int kIsolatedCoverage = 16; // 64ths: the least an isolated grey pixel shows

// The scan lines whose centres an edge from a to b crosses, [first, end), k lines a pixel,
// with its x at the first line's centre, its x step per line and its direction (+1 down the
// page, y growing).
struct EdgeLines {
    int first;
    int end;
    double x0;
    double step;
    int winding;
};

template <typename P>
EdgeLines edgeLines(P a, P b, int k)
{
    const bool down = a.y < b.y;
    const P& top = down ? a : b;
    const P& bottom = down ? b : a;
    EdgeLines e = {static_cast<int>(std::ceil(top.y * k - 0.5)), static_cast<int>(std::ceil(bottom.y * k - 0.5)), 0,
                   0, down ? 1 : -1};
    if (e.first < e.end) {
        const double slope = (bottom.x - top.x) / (bottom.y - top.y);
        e.x0 = top.x + ((e.first + 0.5) / k - top.y) * slope;
        e.step = slope / k;
    }
    return e;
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
    : m_tables(tables), m_scaling(scaling), m_bitsPerPixel(bitsPerPixel), m_k(bitsPerPixel > 1 ? kSubRows : 1),
      m_frame(frame), m_device(device), m_unit(1.0 / (1 << scaling.precision)), m_band(tables), m_exact(tables)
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
    m_open = true;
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
    edge(m_last, at);
    m_last = at;
}

void PlayerRasterTable::EndContour()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_result == kFpOk)
        edge(m_last, m_start); // the contour closes on its start
}

void PlayerRasterTable::edge(Point a, Point b)
{
    EdgeLines e = edgeLines(a, b, m_k);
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
    const int bandFirst = (grey() ? m_exact.first() : m_band.first());
    const int bandEnd = bandFirst + (grey() ? m_exact.rows() : m_band.rows());
    // A glyph read again differently stays within the bitmap.
    const double low = m_firstColumn - 1.0, high = m_endColumn + 1.0;
    for (int line = std::max(e.first, bandFirst); line < std::min(e.end, bandEnd); ++line) {
        const double x = std::clamp(e.x0 + (line - e.first) * e.step, low, high);
        if (!(grey() ? m_exact.Add(line, x, e.winding) : m_band.Add(line, x, e.winding))) {
            m_full = true;
            return;
        }
    }
    if ((grey() ? m_exact.walked() : m_band.walked()) > kMaxWalked)
        finish(kFpNoMemory);
}

bool PlayerRasterTable::beginBand(int first, int rows)
{
    m_full = false;
    if (!grey())
        return m_band.Begin(first, rows);
    // Whole pixel rows of scan lines, and room for a crossing besides.
    const int64_t most = (int64_t{m_tables.capacity} - 2) / kSubRows;
    return most >= 1 && m_exact.Begin(first * kSubRows, static_cast<int>(std::min<int64_t>(rows, most)) * kSubRows);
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
    const int rows = grey() ? m_exact.rows() / kSubRows : m_band.rows();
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

// Every pixel's covered fraction from its scan lines, each crossing the outline's spans
// exactly, quantised to 64ths and mapped to a level: fully covered pixels as runs, partly
// covered ones as grey pixels, at most 8 a call.
void PlayerRasterTable::emitGrey()
{
    const int width = m_endColumn - m_firstColumn;
    const int firstRow = m_exact.first() / kSubRows;
    // Per scan line the span from one crossing to the next, with the winding after the first.
    struct Span {
        uint16_t at;
        int winding;
    };
    const auto valid = [&](const Span& s) {
        return s.at != PlayerExactBand::kNone && m_exact.Next(s.at) != PlayerExactBand::kNone;
    };
    const auto advance = [&](Span* s) {
        s->at = m_exact.Next(s->at);
        s->winding += m_exact.Winding(s->at);
    };
    for (int row = firstRow; row < firstRow + m_exact.rows() / kSubRows; ++row) {
        Span lines[kSubRows];
        for (int sub = 0; sub < kSubRows; ++sub) {
            const uint16_t head = m_exact.Head(row * kSubRows + sub);
            lines[sub] = {head, head == PlayerExactBand::kNone ? 0 : m_exact.Winding(head)};
        }
        uint8_t values[8];
        int group = 0, groupStart = 0, runStart = -1;
        auto flushGroup = [&]() {
            if (group > 0)
                m_device->SetGreyPixels(row - m_firstRow, groupStart, group, values);
            group = 0;
        };
        auto flushRun = [&](int end) {
            if (runStart >= 0)
                m_device->SetRun(row - m_firstRow, runStart, end);
            runStart = -1;
        };
        // A pixel's coverage in 64ths; columns are asked for in order.
        const auto coverageAt = [&](int x) {
            if (x >= width)
                return 0;
            double cover = 0;
            for (Span& line : lines) {
                const auto to = [&](const Span& s) { return m_exact.X(m_exact.Next(s.at)) - m_firstColumn; };
                while (valid(line) && to(line) <= x)
                    advance(&line);
                // The spans' shares of this pixel.
                for (Span s = line; valid(s); advance(&s)) {
                    const double from = m_exact.X(s.at) - m_firstColumn;
                    if (std::max(0, static_cast<int>(std::floor(from))) > x)
                        break;
                    if (s.winding != 0 && x < to(s))
                        cover += (std::min<double>(to(s), x + 1) - std::max<double>(from, x)) / kSubRows;
                }
            }
            return static_cast<int>(std::lround(std::min(cover, 1.0) * 64));
        };
        int before = 0, next = coverageAt(0);
        for (int x = 0; x <= width; ++x) {
            int coverage = next;
            next = coverageAt(x + 1);
            // A faint pixel between empty ones (a hairline far thinner than a pixel) is not
            // lost: it shows at least a quarter.
            const bool isolated = coverage > 0 && coverage < kIsolatedCoverage && before == 0 && next == 0;
            before = coverage;
            if (isolated)
                coverage = kIsolatedCoverage;
            if (coverage >= 64) {
                flushGroup();
                if (runStart < 0)
                    runStart = x;
                continue;
            }
            flushRun(x);
            const uint8_t value = greyLevel(coverage, m_bitsPerPixel);
            if (value == 0 || group == 8)
                flushGroup();
            if (value != 0) {
                if (group == 0)
                    groupStart = x;
                values[group++] = value;
            }
        }
    }
}
