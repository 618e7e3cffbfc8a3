// Span filling, brush realisation and the raster primitives of dc.h.
#include "platform/gdi/raster.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "platform/gdi/scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {
namespace {

int positiveModulo(int value, int modulus)
{
    int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// Calls f with the operation of a ROP2 on (pen, destination) words; every code has its own
// loop, so the mode is not decided again for every pixel.
template <class F>
[[gnu::always_inline]] inline void withRop2(int rop2, F&& f)
{
    switch (rop2) {
    case R2_BLACK: f([](uint32_t, uint32_t) { return 0u; }); break;
    case R2_NOTMERGEPEN: f([](uint32_t p, uint32_t d) { return ~(p | d); }); break;
    case R2_MASKNOTPEN: f([](uint32_t p, uint32_t d) { return ~p & d; }); break;
    case R2_NOTCOPYPEN: f([](uint32_t p, uint32_t) { return ~p; }); break;
    case R2_MASKPENNOT: f([](uint32_t p, uint32_t d) { return p & ~d; }); break;
    case R2_NOT: f([](uint32_t, uint32_t d) { return ~d; }); break;
    case R2_XORPEN: f([](uint32_t p, uint32_t d) { return p ^ d; }); break;
    case R2_NOTMASKPEN: f([](uint32_t p, uint32_t d) { return ~(p & d); }); break;
    case R2_MASKPEN: f([](uint32_t p, uint32_t d) { return p & d; }); break;
    case R2_NOTXORPEN: f([](uint32_t p, uint32_t d) { return ~(p ^ d); }); break;
    case R2_NOP: f([](uint32_t, uint32_t d) { return d; }); break;
    case R2_MERGENOTPEN: f([](uint32_t p, uint32_t d) { return ~p | d; }); break;
    case R2_COPYPEN: f([](uint32_t p, uint32_t) { return p; }); break;
    case R2_MERGEPENNOT: f([](uint32_t p, uint32_t d) { return p | ~d; }); break;
    case R2_MERGEPEN: f([](uint32_t p, uint32_t d) { return p | d; }); break;
    default: f([](uint32_t, uint32_t) { return ~0u; }); break; // R2_WHITE
    }
}

// d[i] = op(pen(i), d[i]) over n units of a row, keeping the meaningful bits.
template <class T, class Pen, class Op>
void combineUnits(T* d, size_t n, Pen pen, Op op, uint32_t keep)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = static_cast<T>(op(static_cast<uint32_t>(pen(i)), static_cast<uint32_t>(d[i])) & keep);
}

// Combines n pixels of a row of 8, 16 or 32 bits from column x0 with the pattern row (whose
// first unit is column `base`), or with `pen` when there is no pattern.
template <class T, class Op>
void fillUnits(uint8_t* row, int x0, size_t n, const uint8_t* pattern, int base, uint32_t pen, Op op,
               uint32_t keep)
{
    T* d = reinterpret_cast<T*>(row) + x0;
    if (pattern) {
        const T* p = reinterpret_cast<const T*>(pattern) + (x0 - base);
        combineUnits(d, n, [p](size_t i) { return p[i]; }, op, keep);
    } else {
        combineUnits(d, n, [pen](size_t) { return pen; }, op, keep);
    }
}

// The same for pixels of fewer than eight bits, [x0, x1) of a row: whole bytes in the middle,
// the bits of the span in the bytes at either end. penByte(i) is the pen for row byte i.
template <class Pen, class Op>
void combineBits(uint8_t* row, int bitCount, int x0, int x1, Pen penByte, Op op)
{
    size_t startBit = static_cast<size_t>(x0) * static_cast<size_t>(bitCount);
    size_t endBit = static_cast<size_t>(x1) * static_cast<size_t>(bitCount);
    size_t first = startBit / 8, last = (endBit - 1) / 8;
    auto edge = [&](size_t i, uint8_t mask) {
        uint8_t value = static_cast<uint8_t>(op(static_cast<uint32_t>(penByte(i)), row[i]));
        row[i] = static_cast<uint8_t>((value & mask) | (row[i] & ~mask));
    };
    auto leftMask = static_cast<uint8_t>(0xFF >> (startBit & 7));
    auto rightMask = static_cast<uint8_t>(0xFF << (7 - ((endBit - 1) & 7)));
    if (first == last) {
        edge(first, leftMask & rightMask);
        return;
    }
    edge(first, leftMask);
    combineUnits(row + first + 1, last - first - 1, [&](size_t i) { return penByte(first + 1 + i); }, op, 0xFF);
    edge(last, rightMask);
}

// Runs of this many 32-bit pixels (1 MB) and more are stored by the string store.
constexpr size_t kStringStorePixels = size_t(1) << 18;

// Stores `value` in n pixels from d: one unaligned 32-byte block over each end, aligned blocks of
// 32 bytes between them, four a step where there are enough; runs of four to seven pixels as two
// 16-byte blocks. Single pixels up to the first boundary cost more than the one block that
// covers them; the end blocks may store pixels of the aligned blocks twice, with the same value.
[[gnu::always_inline]] inline void storeRun32(uint32_t* d, size_t n, uint32_t value)
{
    typedef uint32_t Half __attribute__((vector_size(16), may_alias, aligned(alignof(uint32_t))));
    typedef uint32_t Block __attribute__((vector_size(32), may_alias));
    typedef uint32_t LooseBlock __attribute__((vector_size(32), may_alias, aligned(alignof(uint32_t))));
    constexpr size_t kPerHalf = sizeof(Half) / sizeof(uint32_t), kPerBlock = sizeof(Block) / sizeof(uint32_t);
    uint32_t* end = d + n;
#if defined(__x86_64__)
    // Runs beyond the second-level cache (a whole surface cleared as one run) measured faster
    // through the processor's string store than through vector stores.
    if (n >= kStringStorePixels) {
        asm volatile("rep stosl" : "+D"(d), "+c"(n) : "a"(value) : "memory");
        return;
    }
#endif
    if (n < kPerBlock) {
        if (n < kPerHalf) {
            for (size_t i = 0; i < n; ++i)
                d[i] = value;
            return;
        }
        const Half h = Half{} + value;
        *reinterpret_cast<Half*>(d) = h;
        *reinterpret_cast<Half*>(end - kPerHalf) = h;
        return;
    }
    const Block v = Block{} + value;
    *reinterpret_cast<LooseBlock*>(d) = v;
    *reinterpret_cast<LooseBlock*>(end - kPerBlock) = v;
    auto* p = reinterpret_cast<Block*>((reinterpret_cast<uintptr_t>(d) + sizeof(Block)) & ~(sizeof(Block) - 1));
    auto* last = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(end) & ~(sizeof(Block) - 1));
    for (; last - p >= 4; p += 4)
        p[0] = p[1] = p[2] = p[3] = v;
    for (; p < last; ++p)
        *p = v;
}

// Stores `value` in [x0, x0 + n) of `rows` rows of 32-bit pixels from `row` on: a library call
// per row costs more than a short row takes to store. Rows that follow each other in memory
// without a gap are stored as one run. The store loop is the whole cost of a fill, so it is
// built for the baseline and for AVX2 (whole 32-byte stores), picked at load.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void fillRows32(uint8_t* row, std::ptrdiff_t stride, int rows, int x0, size_t n, uint32_t value)
{
    if (rows > 1 && stride == std::ptrdiff_t(n * sizeof(uint32_t))) {
        n *= size_t(rows);
        rows = 1;
    }
    for (int y = 0; y < rows; ++y, row += stride)
        storeRun32(reinterpret_cast<uint32_t*>(row) + x0, n, value);
}

// Combines [x0, x0 + n) of `rows` rows of 32-bit pixels from `row` on with one pen value by
// ROP2: inversions and XOR passes over large areas. Built for the baseline and for AVX2, the
// one the processor runs picked at load.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void combineRows32(uint8_t* row, std::ptrdiff_t stride, int rows, int x0, size_t n, uint32_t pen, int rop2)
{
    withRop2(rop2, [&](auto op) {
        for (int y = 0; y < rows; ++y, row += stride) {
            uint32_t* d = reinterpret_cast<uint32_t*>(row) + x0;
            for (size_t i = 0; i < n; ++i)
                d[i] = op(pen, d[i]) & 0xFFFFFF;
        }
    });
}

// A pen value repeated over a byte, for 1 and 4 bits.
uint8_t penByte(uint32_t pen, int bitCount)
{
    switch (bitCount) {
    case 1: return (pen & 1) ? 0xFF : 0x00;
    default: return static_cast<uint8_t>((pen & 0x0F) * 0x11);
    }
}

} // namespace

ClipView::ClipView(const RegionData& region) : m_bounds(region.box())
{
    int n = 0;
    m_boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(region.raw()), &n);
    m_count = static_cast<size_t>(std::max(n, 0));
}

size_t ClipView::firstRectFor(int y) const
{
    // Bands are sorted by top; find the first rectangle whose band reaches below y.
    const pixman_box32_t* it = std::partition_point(m_boxes, m_boxes + m_count,
                                                    [y](const pixman_box32_t& r) { return r.y2 <= y; });
    return static_cast<size_t>(it - m_boxes);
}

bool ClipView::contains(int x, int y) const
{
    bool inside = false;
    forSpan(y, x, x + 1, [&](int, int) { inside = true; });
    return inside;
}

uint32_t RealizedBrush::at(int x, int y) const
{
    if (width == 1 && height == 1)
        return pixels[0];
    return pixels[static_cast<size_t>(positiveModulo(y - origin.y, height) * width +
                                      positiveModulo(x - origin.x, width))];
}

bool RealizedBrush::drawsAt(int x, int y) const
{
    if (opaque.empty())
        return true;
    return opaque[static_cast<size_t>(positiveModulo(y - origin.y, height) * width +
                                      positiveModulo(x - origin.x, width))] != 0;
}

PatternRows::PatternRows(const Surface& surface, const RealizedBrush& brush, int x0, int x1)
    : m_brush(brush)
{
    // Below eight bits the rows start at a byte boundary, so bytes line up with the surface's.
    int perByte = surface.bitCount() < 8 ? 8 / surface.bitCount() : 1;
    m_base = x0 - positiveModulo(x0, perByte);
    int width = std::max(x1 - m_base, 1);
    m_tile = std::make_unique<Surface>(width, std::max(brush.height, 1), surface.bitCount(), 4);
    m_built.assign(static_cast<size_t>(std::max(brush.height, 1)), false);
}

const uint8_t* PatternRows::row(int y)
{
    int r = positiveModulo(y - m_brush.origin.y, m_brush.height);
    if (!m_built[static_cast<size_t>(r)]) {
        m_built[static_cast<size_t>(r)] = true;
        const uint32_t* line = m_brush.pixels.data() + static_cast<size_t>(r) * static_cast<size_t>(m_brush.width);
        int column = positiveModulo(m_base - m_brush.origin.x, m_brush.width);
        for (int x = 0; x < m_tile->width(); ++x) {
            m_tile->setPixel(x, r, line[column]);
            if (++column == m_brush.width)
                column = 0;
        }
    }
    return m_tile->row(r);
}

SpanPainter::SpanPainter(Surface& surface, uint32_t pen, int rop2)
    : m_surface(surface), m_rop2(rop2), m_pen(pen)
{
    chooseStoredValue();
}

void SpanPainter::chooseStoredValue()
{
    m_storesValue = m_surface.bitCount() == 32 && !m_rows && !m_masked && !(m_brush && m_brush->isNull()) &&
                    Rop2IgnoresDestination(m_rop2);
    m_value = Rop2Apply(m_rop2, m_pen, 0) & 0xFFFFFF;
}

SpanPainter::SpanPainter(Surface& surface, const RealizedBrush& brush, int rop2, int x0, int x1,
                         bool honourMask)
    : m_surface(surface), m_rop2(rop2), m_brush(&brush)
{
    if (brush.isNull())
        return;
    if (honourMask && !brush.opaque.empty())
        m_masked = true;
    else if (brush.width == 1 && brush.height == 1)
        m_pen = brush.pixels[0];
    else
        m_rows = std::make_unique<PatternRows>(surface, brush, x0, x1);
    chooseStoredValue();
}

void SpanPainter::fillRows(int top, int bottom, int x0, int x1)
{
    if (x1 <= x0 || top >= bottom || (m_brush && m_brush->isNull()))
        return;
    if (m_masked || (m_rows && (x0 < m_rows->base() || x1 > m_rows->end()))) {
        // Transparent hatch pixels (and, defensively, columns the rows do not hold).
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x)
                if (m_brush->drawsAt(x, y))
                    PlotPixel(m_surface, x, y, m_brush->at(x, y), m_rop2);
        return;
    }
    int bitCount = m_surface.bitCount();
    auto n = static_cast<size_t>(x1 - x0);
    int base = m_rows ? m_rows->base() : 0;
    uint32_t pen = m_pen;
    // A clear to black or white is a plain fill too.
    if (m_storesValue) {
        fillRows32(m_surface.row(top), m_surface.stride(), bottom - top, x0, n, m_value);
        return;
    }
    if (bitCount == 32 && !m_rows) {
        combineRows32(m_surface.row(top), m_surface.stride(), bottom - top, x0, n, pen, m_rop2);
        return;
    }
    withRop2(m_rop2, [&](auto op) {
        for (int y = top; y < bottom; ++y) {
            uint8_t* row = m_surface.row(y);
            // The pattern of column x lies at (x - base) pixels into the pattern row.
            const uint8_t* pattern = m_rows ? m_rows->row(y) : nullptr;
            switch (bitCount) {
            case 32: fillUnits<uint32_t>(row, x0, n, pattern, base, pen, op, 0xFFFFFF); break;
            case 16: fillUnits<uint16_t>(row, x0, n, pattern, base, pen, op, 0xFFFF); break;
            case 8: fillUnits<uint8_t>(row, x0, n, pattern, base, pen, op, 0xFF); break;
            case 24:
                if (pattern) {
                    const uint8_t* p = pattern + 3 * static_cast<size_t>(x0 - base);
                    combineUnits(row + 3 * static_cast<size_t>(x0), 3 * n, [p](size_t i) { return p[i]; }, op, 0xFF);
                } else {
                    const uint8_t bytes[3] = {static_cast<uint8_t>(pen), static_cast<uint8_t>(pen >> 8),
                                              static_cast<uint8_t>(pen >> 16)};
                    uint8_t* d = row + 3 * static_cast<size_t>(x0);
                    for (size_t i = 0; i < n; ++i, d += 3)
                        for (int k = 0; k < 3; ++k)
                            d[k] = static_cast<uint8_t>(op(bytes[k], d[k]));
                }
                break;
            default: // 1 and 4 bits
                if (pattern) {
                    size_t skip = static_cast<size_t>(base) * static_cast<size_t>(bitCount) / 8;
                    combineBits(row, bitCount, x0, x1, [pattern, skip](size_t i) { return pattern[i - skip]; }, op);
                } else {
                    uint8_t value = penByte(pen, bitCount);
                    combineBits(row, bitCount, x0, x1, [value](size_t) { return value; }, op);
                }
                break;
            }
        }
    });
}

void SurfaceStoreRect32(Surface& surface, const RECT& box, uint32_t value)
{
    if (box.left >= box.right || box.top >= box.bottom)
        return;
    fillRows32(surface.row(box.top), surface.stride(), box.bottom - box.top, box.left,
               static_cast<size_t>(box.right - box.left), value);
}

void FillSpan(Surface& surface, int y, int x0, int x1, const RealizedBrush& brush, int rop2)
{
    SpanPainter(surface, brush, rop2, x0, x1).fill(y, x0, x1);
}

void DcPlotPixels(DeviceContext& dc, const std::vector<POINT>& pixels, uint32_t pen, int rop2)
{
    Surface* surface = dc.surface();
    if (!surface || pixels.empty())
        return;
    ClipView clip(dc.effectiveClip());
    RECT bounds = clip.bounds();
    bool rectangle = clip.isRectangle();
    POINT o = dc.origin();
    auto visible = [&](int64_t x, int64_t y) {
        return x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom &&
               (rectangle || clip.contains(static_cast<int>(x), static_cast<int>(y)));
    };
    if (surface->bitCount() != 32) {
        for (const POINT& p : pixels)
            if (visible(int64_t(p.x) + o.x, int64_t(p.y) + o.y))
                PlotPixel(*surface, p.x + o.x, p.y + o.y, pen, rop2);
        return;
    }
    withRop2(rop2, [&](auto op) {
        for (const POINT& p : pixels) {
            if (!visible(int64_t(p.x) + o.x, int64_t(p.y) + o.y))
                continue;
            int x = p.x + o.x, y = p.y + o.y;
            uint32_t* q = reinterpret_cast<uint32_t*>(surface->row(y)) + x;
            *q = op(pen, *q) & 0xFFFFFF;
        }
    });
}

uint32_t DcPixel(DeviceContext& dc, COLORREF colour)
{
    Surface* surface = dc.surface();
    if (!surface)
        return 0;
    if ((colour >> 24) == 0x01 && surface->bitCount() > 8)
        colour = DcPalette(dc).colourOf(colour & 0xFFFF);
    else if ((colour >> 24) != 0x01)
        colour &= 0xFFFFFF;
    return surface->pixelFromColour(colour);
}

RealizedBrush DcRealizeSolid(DeviceContext& dc, COLORREF colour)
{
    RealizedBrush brush;
    if (!dc.surface())
        return brush;
    brush.width = brush.height = 1;
    brush.pixels.assign(1, DcPixel(dc, colour));
    return brush;
}

RealizedBrush DcRealizeSelectedBrush(DeviceContext& dc)
{
    // Asked on every fill: the kind is checked without a dynamic cast, as only brushes are
    // OBJ_BRUSH objects.
    GdiObject* object = dc.state().brush.object.get();
    if (!object || object->objectType() != OBJ_BRUSH)
        return RealizedBrush();
    return static_cast<BrushObject*>(object)->realize(dc);
}

void DcFillRect(DeviceContext& dc, const RECT& device, const RealizedBrush& brush, int rop2)
{
    Surface* surface = dc.surface();
    if (!surface || brush.isNull())
        return;
    ClipView clip(dc.effectiveClip());
    POINT o = dc.origin();
    RECT bounds = clip.bounds();
    int top = std::max(device.top + o.y, bounds.top);
    int bottom = std::min(device.bottom + o.y, bounds.bottom);
    int left = std::max(device.left + o.x, bounds.left);
    int right = std::min(device.right + o.x, bounds.right);
    if (left >= right)
        return;
    SpanPainter painter(*surface, brush, rop2, left, right);
    if (clip.isRectangle()) {
        painter.fillRows(top, bottom, left, right);
        return;
    }
    for (int y = top; y < bottom; ++y)
        clip.forSpan(y, left, right, [&](int a, int b) { painter.fill(y, a, b); });
}

void DcFillSolidRect(DeviceContext& dc, const RECT& device, COLORREF colour)
{
    DcFillRect(dc, device, DcRealizeSolid(dc, colour), R2_COPYPEN);
}

namespace {

void fillPolygons(DeviceContext& dc, const POINT* points, const INT* counts, int polygons,
                  int fillMode, const RealizedBrush& brush, int rop2, const RegionData* except)
{
    Surface* surface = dc.surface();
    if (!surface || brush.isNull() || polygons <= 0)
        return;
    ClipView clip(dc.effectiveClip());
    if (clip.empty())
        return;
    POINT o = dc.origin();
    int total = 0;
    for (int i = 0; i < polygons; ++i)
        total += std::max(counts[i], 0);
    if (total == 0)
        return;
    // Vertices on the surface, and the columns they can reach (for a patterned brush's rows).
    std::vector<POINT>& moved = dc.scratch().moved;
    if (o.x || o.y) {
        moved.assign(points, points + total);
        for (POINT& p : moved) {
            p.x += o.x * 16;
            p.y += o.y * 16;
        }
        points = moved.data();
    }
    LONG xMin = points[0].x, xMax = points[0].x;
    for (int i = 1; i < total; ++i) {
        xMin = std::min(xMin, points[i].x);
        xMax = std::max(xMax, points[i].x);
    }
    RECT bounds = clip.bounds();
    int left = std::max<int64_t>(bounds.left, xMin / 16 - 1);
    int right = std::min<int64_t>(bounds.right, xMax / 16 + 2);
    if (left >= right)
        return;
    // The pixels to leave out, moved onto the surface only when the DC has an origin there.
    RegionData movedExcept;
    std::optional<ClipView> skip;
    if (except && (o.x || o.y)) {
        movedExcept = *except;
        movedExcept.offset(o.x, o.y);
        skip.emplace(movedExcept);
    } else if (except) {
        skip.emplace(*except);
    }
    SpanPainter painter(*surface, brush, rop2, left, right);
    PolygonScanner scanner(points, counts, polygons, fillMode, dc.scratch().scanner);
    scanner.scan(bounds.top, bounds.bottom, [&](int y, int x0, int x1) {
        auto fill = [&](int a, int b) { clip.forSpan(y, a, b, [&](int c, int d) { painter.fill(y, c, d); }); };
        if (skip)
            skip->forSpanOutside(y, x0, x1, fill);
        else
            fill(x0, x1);
    });
}

} // namespace

void DcFillPolygons(DeviceContext& dc, const POINT* points, const INT* counts, int polygons,
                    int fillMode, const RealizedBrush& brush, int rop2)
{
    fillPolygons(dc, points, counts, polygons, fillMode, brush, rop2, nullptr);
}

void DcFillPolygonsExcept(DeviceContext& dc, const POINT* points, const INT* counts, int polygons,
                          int fillMode, const RealizedBrush& brush, int rop2, const RegionData& except)
{
    fillPolygons(dc, points, counts, polygons, fillMode, brush, rop2, &except);
}

namespace {

// Calls f(start, end) for each run of set bits of `line` (most significant bit first) within
// bits [from, to), skipping clear bytes whole.
template <class F>
void forBitRuns(const uint8_t* line, int from, int to, F&& f)
{
    auto firstSet = [](unsigned byte) { return __builtin_clz(byte) - 24; };
    int i = from;
    while (i < to) {
        unsigned set = line[i >> 3] & (0xFFu >> (i & 7));
        if (!set) {
            i = (i | 7) + 1;
            continue;
        }
        i = (i & ~7) + firstSet(set);
        if (i >= to)
            return;
        int start = i;
        for (;;) {
            unsigned clear = ~line[i >> 3] & (0xFFu >> (i & 7)) & 0xFFu;
            if (clear) {
                i = (i & ~7) + firstSet(clear);
                break;
            }
            i = (i | 7) + 1;
            if (i >= to)
                break;
        }
        i = std::min(i, to);
        f(start, i);
    }
}

} // namespace

void DcFillMask(DeviceContext& dc, int x, int y, int width, int height, const uint8_t* bits,
                int stride, COLORREF colour, int rop2)
{
    Surface* surface = dc.surface();
    if (!surface || !bits || width <= 0 || height <= 0)
        return;
    uint32_t pen = DcPixel(dc, colour);
    ClipView clip(dc.effectiveClip());
    POINT o = dc.origin();
    int left = x + o.x;
    if (surface->bitCount() == 32) {
        // Glyphs are small: their bits go straight to the pixels, clear bytes skipped whole.
        withRop2(rop2, [&](auto op) {
            for (int row = 0; row < height; ++row) {
                const uint8_t* line = bits + static_cast<std::ptrdiff_t>(row) * stride;
                int sy = y + o.y + row;
                clip.forSpan(sy, left, left + width, [&](int a, int b) {
                    auto* d = reinterpret_cast<uint32_t*>(surface->row(sy));
                    for (int sx = a; sx < b;) {
                        int bit = sx - left;
                        unsigned byte = line[bit >> 3];
                        if (!byte) {
                            sx += 8 - (bit & 7);
                            continue;
                        }
                        if (byte & (0x80u >> (bit & 7)))
                            d[sx] = op(pen, d[sx]) & 0xFFFFFF;
                        ++sx;
                    }
                });
            }
        });
        return;
    }
    SpanPainter painter(*surface, pen, rop2);
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = bits + static_cast<std::ptrdiff_t>(row) * stride;
        int sy = y + o.y + row;
        clip.forSpan(sy, left, left + width, [&](int a, int b) {
            forBitRuns(line, a - left, b - left, [&](int c, int d) { painter.fill(sy, left + c, left + d); });
        });
    }
}

Path* DcOpenPath(DeviceContext& dc)
{
    return dc.pathOpen() ? dc.path() : nullptr;
}

} // namespace platform
