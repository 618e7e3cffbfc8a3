// The generic ROP3 transfer engine and PatBlt, BitBlt and StretchBlt.
#include "platform/gdi/blt.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace platform {

PixelConverter::PixelConverter(const Surface& from, const Surface& to) : m_from(from), m_to(to)
{
    int fb = from.bitCount(), tb = to.bitCount();
    if ((fb >= 24 && tb >= 24) || (fb == 16 && tb == 16 && from.rgb565() == to.rgb565())) {
        m_identity = true;
        return;
    }
    if (fb <= 8) {
        size_t n = size_t(1) << fb;
        m_table.resize(n);
        for (size_t i = 0; i < n; ++i)
            m_table[i] = to.pixelFromColour(from.colourFromPixel(static_cast<uint32_t>(i)));
    }
}

size_t BltStreamedCopyBytes()
{
    // The kernel lists the cache this core shares; the C library's figure may add up those of
    // every group of cores on the chip, which no one copy can use. Where the kernel does not
    // list it, a small cache's 8 MB.
    size_t cache = size_t(8) << 20;
    std::ifstream file("/sys/devices/system/cpu/cpu0/cache/index3/size");
    size_t kilobytes = 0;
    char unit = 0;
    if (file >> kilobytes >> unit && unit == 'K' && kilobytes > 0)
        cache = kilobytes << 10;
    return cache / 4 * 3;
}

namespace {

struct SourceRange {
    int first; // first source pixel, or -1 when outside the source
    int end;
};

// For each destination pixel in [from, to) along one axis (of destLength), the source pixels it
// takes; entry 0 is for pixel `from`. Step j (the pixel, or its mirror) starts at source pixel
// srcStart + floor(j * srcLength / destLength); the quotient and remainder are carried from one
// step to the next, where a pixel took two 64-bit divisions of its own. The lengths are positive.
std::vector<SourceRange> axisMap(int destLength, int srcStart, int srcLength, bool mirror,
                                 int srcLimit, int from, int to)
{
    const size_t n = static_cast<size_t>(std::max(to - from, 0));
    std::vector<SourceRange> map(n);
    // In 64 bits: a source starting near the end of the 32-bit range would pass it before
    // the range is clipped to the source.
    const int64_t jFirst = mirror ? int64_t(destLength) - to : from;
    const int64_t whole = srcLength / destLength, part = srcLength % destLength;
    int64_t quotient = jFirst * srcLength / destLength, remainder = jFirst * srcLength % destLength;
    for (size_t k = 0; k < n; ++k) {
        int64_t first = srcStart + quotient;
        quotient += whole;
        remainder += part;
        if (remainder >= destLength) {
            remainder -= destLength;
            ++quotient;
        }
        int64_t end = srcStart + quotient;
        if (end <= first)
            end = first + 1;
        first = std::max<int64_t>(first, 0);
        end = std::min<int64_t>(end, srcLimit);
        map[mirror ? n - 1 - k : k] =
            first < end ? SourceRange{static_cast<int>(first), static_cast<int>(end)} : SourceRange{-1, -1};
    }
    return map;
}

// A negative extent runs leftwards (upwards) from the start pixel inclusive, so
// (x + w - 1, -w) mirrors exactly the pixels (x, w) covers.
void normalise(int& start, int& length, bool& mirror)
{
    if (length < 0) {
        start = ClampToInt(int64_t(start) + length + 1);
        length = ClampToInt(-int64_t(length));
        mirror = !mirror;
    }
}

// The source pixel for a destination pixel that covers a block of source pixels.
uint32_t combineBlock(const Surface& s, const SourceRange& xr, const SourceRange& yr, int mode)
{
    if (xr.end - xr.first == 1 && yr.end - yr.first == 1)
        return s.getPixel(xr.first, yr.first);
    if (mode == COLORONCOLOR)
        return s.getPixel(xr.first, yr.first);
    if (mode == HALFTONE) {
        uint32_t r = 0, g = 0, b = 0, n = 0;
        for (int y = yr.first; y < yr.end; ++y)
            for (int x = xr.first; x < xr.end; ++x) {
                COLORREF c = s.colourFromPixel(s.getPixel(x, y));
                r += GetRValue(c);
                g += GetGValue(c);
                b += GetBValue(c);
                ++n;
            }
        return s.pixelFromColour(RGB(r / n, g / n, b / n));
    }
    // BLACKONWHITE keeps black (AND); WHITEONBLACK keeps white (OR).
    bool andMode = mode != WHITEONBLACK;
    uint32_t value = andMode ? ~0u : 0u;
    for (int y = yr.first; y < yr.end; ++y)
        for (int x = xr.first; x < xr.end; ++x)
            value = andMode ? value & s.getPixel(x, y) : value | s.getPixel(x, y);
    return value & s.pixelMask();
}

// dst[i] = op(pattern, src[i], dst[i]) over n pixels, the pattern from pat[i] or, without pat,
// the one value `pattern`. The operations are bitwise, so the unused top byte is cleared once, on the
// result, and the loop has no branch the compiler cannot turn into whole-vector steps.
template <class Op>
[[gnu::always_inline]] inline void combineRow(uint32_t* dst, const uint32_t* src, const uint32_t* pat,
                                              uint32_t pattern, size_t n, Op op)
{
    if (pat) {
        for (size_t i = 0; i < n; ++i)
            dst[i] = op(pat[i], src[i], dst[i]) & 0xFFFFFF;
    } else {
        for (size_t i = 0; i < n; ++i)
            dst[i] = op(pattern, src[i], dst[i]) & 0xFFFFFF;
    }
}

// One row of an unstretched 32-bit transfer through ROP3 `code` (see combineRow): the common
// codes written out, the others through their truth table. The row loop is the whole cost of a
// large transfer, so it is built for the baseline and for AVX2, and the loader picks the one
// the processor runs.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void rop3Row(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat, uint32_t pattern, size_t n)
{
    using W = uint32_t;
    switch (code) {
    case 0x66: combineRow(dst, src, pat, pattern, n, [](W, W s, W d) { return s ^ d; }); break;        // SRCINVERT
    case 0x88: combineRow(dst, src, pat, pattern, n, [](W, W s, W d) { return s & d; }); break;        // SRCAND
    case 0xEE: combineRow(dst, src, pat, pattern, n, [](W, W s, W d) { return s | d; }); break;        // SRCPAINT
    case 0x44: combineRow(dst, src, pat, pattern, n, [](W, W s, W d) { return s & ~d; }); break;       // SRCERASE
    case 0x33: combineRow(dst, src, pat, pattern, n, [](W, W s, W) { return ~s; }); break;             // NOTSRCCOPY
    case 0x11: combineRow(dst, src, pat, pattern, n, [](W, W s, W d) { return ~(s | d); }); break;     // NOTSRCERASE
    case 0xBB: combineRow(dst, src, pat, pattern, n, [](W, W s, W d) { return ~s | d; }); break;       // MERGEPAINT
    case 0xC0: combineRow(dst, src, pat, pattern, n, [](W q, W s, W) { return q & s; }); break;        // MERGECOPY
    case 0xFB: combineRow(dst, src, pat, pattern, n, [](W q, W s, W d) { return q | ~s | d; }); break;  // PATPAINT
    case 0xB8: combineRow(dst, src, pat, pattern, n, [](W q, W s, W d) { return (s & d) | (~s & q); }); break;
    default: combineRow(dst, src, pat, pattern, n, Rop3Masks(code)); break;
    }
}

// Copies n 32-bit pixels, source and destination apart: 16 bytes at a time once the
// destination is on a 16-byte boundary, so no store splits a cache line. The library's copy,
// called once per row, spends longer in its choice of method than a row of a screen takes to
// copy; and on a copy the caches hold, 16-byte moves keep ahead of 32-byte ones. With
// `Stream`, the stores go past the caches, so the destination's lines are not first read in;
// streamFence ends a run of such copies.
template <bool Stream> void movePixels(uint32_t* dst, const uint32_t* src, size_t n)
{
#if defined(__x86_64__)
    size_t i = 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i)
        dst[i] = src[i];
    for (; i + 16 <= n; i += 16) {
        const auto* s = reinterpret_cast<const __m128i*>(src + i);
        auto* d = reinterpret_cast<__m128i*>(dst + i);
        const __m128i a = _mm_loadu_si128(s), b = _mm_loadu_si128(s + 1), c = _mm_loadu_si128(s + 2),
                      e = _mm_loadu_si128(s + 3);
        if constexpr (Stream) {
            _mm_stream_si128(d, a);
            _mm_stream_si128(d + 1, b);
            _mm_stream_si128(d + 2, c);
            _mm_stream_si128(d + 3, e);
        } else {
            _mm_store_si128(d, a);
            _mm_store_si128(d + 1, b);
            _mm_store_si128(d + 2, c);
            _mm_store_si128(d + 3, e);
        }
    }
    for (; i < n; ++i)
        dst[i] = src[i];
#else
    std::memcpy(dst, src, n * sizeof *dst);
#endif
}

// Whether a copy of n pixels goes past the caches (see BltStreamedCopyBytes).
bool streamCopy(size_t n)
{
    static const size_t limit = BltStreamedCopyBytes();
    return 2 * n * sizeof(uint32_t) > limit;
}

void streamFence()
{
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

// Expands n pixels of a 1-bit row, from pixel `first` on, into 32-bit pixels: ink[0] for 0
// bits, ink[1] for 1 bits. Built for the baseline and for AVX2 like the row loops above.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void expandMono(uint32_t* out, const uint8_t* bits, int64_t first, size_t n, const uint32_t* ink)
{
    const uint32_t zero = ink[0], flip = ink[0] ^ ink[1];
    auto one = [&](size_t i) {
        int64_t x = first + static_cast<int64_t>(i);
        uint32_t bit = (bits[x >> 3] >> (7 - (x & 7))) & 1u;
        out[i] = zero ^ (flip & (0u - bit));
    };
    size_t i = 0;
    for (; i < n && ((first + static_cast<int64_t>(i)) & 7) != 0; ++i)
        one(i);
    // Whole bytes: the eight pixels of a byte are one vector step (each lane tests its own bit),
    // where a pixel at a time read the byte again and worked out its own shift.
    using Lanes = uint32_t __attribute__((vector_size(32)));
    const Lanes bitOf = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    const Lanes zeros = Lanes{} + zero, flips = Lanes{} + flip;
    const uint8_t* byte = bits + ((first + static_cast<int64_t>(i)) >> 3);
    for (; i + 8 <= n; i += 8, ++byte) {
        const Lanes set = reinterpret_cast<Lanes>(((Lanes{} + *byte) & bitOf) != 0);
        const Lanes pixels = zeros ^ (flips & set);
        std::memcpy(out + i, &pixels, sizeof pixels);
    }
    for (; i < n; ++i)
        one(i);
}

// Asks for the cache lines of `bytes` bytes from p to be read in ahead of their use.
void prefetch(const void* p, size_t bytes)
{
    const char* at = static_cast<const char*>(p);
    for (size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(at + offset);
}

// The destination pixels for the 0 and 1 bits of a monochrome source taking the DC's text and
// background colours.
std::array<uint32_t, 2> dcMonoPixels(DeviceContext& dst)
{
    return {DcPixel(dst, dst.state().textColour), DcPixel(dst, dst.state().bkColour)};
}

// The destination pixels for the 0 and 1 bits of a 1-bit source drawn onto 32 bits.
std::array<uint32_t, 2> monoInk(DeviceContext& dst, const BltSource& src, const Surface& target)
{
    if (src.monoUsesDcColours)
        return dcMonoPixels(dst);
    PixelConverter table(*src.surface, target);
    return {table(0), table(1)};
}

// The pattern of a row transfer over columns [x0, x1): a one-pixel brush is a constant, only a
// real tile needs pattern rows.
class RowPattern {
public:
    RowPattern(const Surface& target, const RealizedBrush* brush, int x0, int x1)
    {
        if (brush && brush->width == 1 && brush->height == 1)
            m_constant = brush->pixels[0];
        else if (brush)
            m_rows = std::make_unique<PatternRows>(target, *brush, x0, x1);
    }
    uint32_t constant() const { return m_constant; }
    // The pattern pixels of row y from column x on, or null for a constant.
    const uint32_t* at(int y, int x) const
    {
        return m_rows ? reinterpret_cast<const uint32_t*>(m_rows->row(y)) + (x - m_rows->base()) : nullptr;
    }

private:
    uint32_t m_constant = 0;
    std::unique_ptr<PatternRows> m_rows;
};

// into[i] = into[i] AND from[i] (keeping black) or OR (keeping white) over n values.
template <class T> void mergeRow(T* into, const T* from, size_t n, bool keepBlack)
{
    if (keepBlack) {
        for (size_t i = 0; i < n; ++i)
            into[i] &= from[i];
    } else {
        for (size_t i = 0; i < n; ++i)
            into[i] |= from[i];
    }
}

// The source rows of a stretched transfer onto 32 bits from a 32-bit or 1-bit source: each
// destination row from its block of source rows, each column from its block of source columns,
// kept black (AND), kept white (OR) or the first pixel only, as the stretch mode says. A 1-bit
// row ends as its inks. The columns' offsets are worked out once for all rows, and a single
// source row is read where it lies.
class StretchRows {
public:
    StretchRows(const Surface& source, int stretchMode, const SourceRange* columns, size_t count, int s0, int s1,
                std::array<uint32_t, 2> ink)
        : m_source(source), m_mono(source.bitCount() == 1), m_firstOnly(stretchMode == COLORONCOLOR),
          m_keepBlack(stretchMode != WHITEONBLACK), m_s0(s0), m_ink(ink), m_gathered(count), m_firstOf(count),
          m_lastOf(count)
    {
        for (size_t i = 0; i < count; ++i) {
            m_firstOf[i] = static_cast<uint32_t>(columns[i].first - s0);
            m_lastOf[i] = static_cast<uint32_t>((m_firstOnly ? columns[i].first : columns[i].end - 1) - s0);
            m_widest = std::max(m_widest, m_lastOf[i] - m_firstOf[i] + 1);
        }
        if (m_mono) {
            m_byte0 = static_cast<size_t>(s0 >> 3);
            m_bytes.resize(static_cast<size_t>((s1 - 1) >> 3) + 1 - m_byte0);
        }
        // A colour row of several source rows is combined here, a 1-bit row of one pixel a
        // column is expanded here.
        if (!m_mono || m_widest == 1)
            m_line.resize(static_cast<size_t>(s1 - s0));
    }

    // The destination row for source rows yr; rows enlarged from the same source rows share it.
    const uint32_t* gather(const SourceRange& yr)
    {
        if (m_from && m_from->first == yr.first && m_from->end == yr.end)
            return m_gathered.data();
        m_from = &yr;
        const int from = yr.first, to = m_firstOnly ? yr.first + 1 : yr.end;
        if (m_mono) {
            // Rows are combined as bytes and columns read as bits, then turned into inks.
            const uint8_t* bits = m_source.row(from);
            int64_t shift = m_s0;
            if (to > from + 1) {
                std::memcpy(m_bytes.data(), bits + m_byte0, m_bytes.size());
                for (int y = from + 1; y < to; ++y)
                    mergeRow(m_bytes.data(), m_source.row(y) + m_byte0, m_bytes.size(), m_keepBlack);
                bits = m_bytes.data();
                shift -= static_cast<int64_t>(8 * m_byte0);
            }
            if (m_widest == 1) {
                // One pixel a column: the row's inks a vector step a byte, then each column
                // one read, where each column worked out its byte and bit and its ink alone.
                expandMono(m_line.data(), bits, shift, m_line.size(), m_ink.data());
                const uint32_t* line = m_line.data();
                gatherWith([line](uint32_t k) { return line[k]; });
                return m_gathered.data();
            }
            gatherWith([bits, shift](uint32_t k) {
                int64_t x = shift + k;
                return (bits[x >> 3] >> (7 - (x & 7))) & 1u;
            });
            const uint32_t zero = m_ink[0], flip = m_ink[0] ^ m_ink[1];
            for (uint32_t& v : m_gathered)
                v = zero ^ (flip & (0u - v));
        } else {
            const uint32_t* line = reinterpret_cast<const uint32_t*>(m_source.row(from)) + m_s0;
            // The source row after the next one is asked for now: the pictures a show shrinks
            // at every frame are read from memory the caches no longer hold, and each row's
            // reads waited there before this.
            if (to + 1 < m_source.height())
                prefetch(reinterpret_cast<const uint32_t*>(m_source.row(to + 1)) + m_s0, m_line.size() * 4);
            if (to > from + 1) {
                movePixels<false>(m_line.data(), line, m_line.size());
                for (int y = from + 1; y < to; ++y)
                    mergeRow(m_line.data(), reinterpret_cast<const uint32_t*>(m_source.row(y)) + m_s0, m_line.size(),
                             m_keepBlack);
                line = m_line.data();
            }
            gatherWith([line](uint32_t k) { return line[k]; });
        }
        return m_gathered.data();
    }

private:
    // Each column from its block of values read(first) .. read(last) of a combined row.
    template <class Read> void gatherWith(Read read)
    {
        const size_t n = m_gathered.size();
        if (m_widest == 1) {
            for (size_t i = 0; i < n; ++i)
                m_gathered[i] = read(m_firstOf[i]);
        } else if (m_widest == 2) {
            // AND and OR of a value with itself leave it: two reads cover blocks of one and two.
            if (m_keepBlack) {
                for (size_t i = 0; i < n; ++i)
                    m_gathered[i] = read(m_firstOf[i]) & read(m_lastOf[i]);
            } else {
                for (size_t i = 0; i < n; ++i)
                    m_gathered[i] = read(m_firstOf[i]) | read(m_lastOf[i]);
            }
        } else {
            for (size_t i = 0; i < n; ++i) {
                uint32_t v = read(m_firstOf[i]);
                for (uint32_t k = m_firstOf[i] + 1; k <= m_lastOf[i]; ++k)
                    v = m_keepBlack ? v & read(k) : v | read(k);
                m_gathered[i] = v;
            }
        }
    }

    const Surface& m_source;
    const bool m_mono, m_firstOnly, m_keepBlack;
    const int m_s0;
    const std::array<uint32_t, 2> m_ink;
    std::vector<uint32_t> m_line, m_gathered;
    std::vector<uint32_t> m_firstOf, m_lastOf; // each column's first and last source pixel in the line
    uint32_t m_widest = 1;
    size_t m_byte0 = 0;
    std::vector<uint8_t> m_bytes;
    const SourceRange* m_from = nullptr;
};

// A source-less code that stores one value whatever the pixels held (a solid brush's fill, a
// clear to black or white) on 32 bits under a clip of one rectangle, stored straight: small
// rectangles spent as long realising the brush and setting up a painter as on their pixels.
// The extents are normalised. False, having drawn nothing, for every other case.
bool storeOneValue(DeviceContext& dst, int dx, int dy, int dw, int dh, uint8_t code, bool usesPattern)
{
    Surface* target = dst.surface();
    const int rop2 = Rop3AsRop2(code);
    if (!target || target->bitCount() != 32 || !Rop2IgnoresDestination(rop2))
        return false;
    uint32_t pen = 0;
    if (usesPattern) {
        GdiObject* object = dst.state().brush.object.get();
        if (!object || object->objectType() != OBJ_BRUSH ||
            !static_cast<const BrushObject*>(object)->solidPixel(dst, pen))
            return false;
    }
    ClipView clip(dst.effectiveClip());
    if (!clip.isRectangle())
        return false;
    const RECT bounds = clip.bounds();
    const POINT o = dst.origin();
    const int64_t left = int64_t(dx) + o.x, top = int64_t(dy) + o.y;
    const RECT box{static_cast<LONG>(std::clamp<int64_t>(left, bounds.left, bounds.right)),
                   static_cast<LONG>(std::clamp<int64_t>(top, bounds.top, bounds.bottom)),
                   static_cast<LONG>(std::clamp<int64_t>(left + dw, bounds.left, bounds.right)),
                   static_cast<LONG>(std::clamp<int64_t>(top + dh, bounds.top, bounds.bottom))};
    SurfaceStoreRect32(*target, box, Rop2Apply(rop2, pen, 0) & 0xFFFFFF);
    return true;
}

} // namespace

BOOL BltTransfer(DeviceContext& dst, int dx, int dy, int dw, int dh, const BltSource* src, int sx,
                 int sy, int sw, int sh, DWORD rop, int stretchMode)
{
    Surface* target = dst.surface();
    if (!target)
        return FALSE;
    auto code = static_cast<uint8_t>((rop >> 16) & 0xFF);
    bool usesSource = Rop3UsesSource(code);
    bool usesPattern = Rop3UsesPattern(code);
    if (usesSource && (!src || !src->surface))
        return FALSE;
    bool mirrorX = false, mirrorY = false;
    normalise(dx, dw, mirrorX);
    normalise(dy, dh, mirrorY);
    if (usesSource) {
        normalise(sx, sw, mirrorX);
        normalise(sy, sh, mirrorY);
    }
    if (dw == 0 || dh == 0 || (usesSource && (sw == 0 || sh == 0)))
        return TRUE;
    if (!usesSource && storeOneValue(dst, dx, dy, dw, dh, code, usesPattern))
        return TRUE;

    RealizedBrush pattern;
    if (usesPattern) {
        pattern = DcRealizeSelectedBrush(dst);
        if (pattern.isNull())
            return TRUE;
    }

    // Reading and writing the same surface: read from a copy of the source rows.
    std::unique_ptr<Surface> copy;
    const Surface* source = usesSource ? src->surface : nullptr;
    if (source == target) {
        int y0 = std::max(sy, 0), y1 = ClampToInt(std::min<int64_t>(int64_t(sy) + sh, source->height()));
        if (y1 <= y0)
            return TRUE;
        copy = std::make_unique<Surface>(source->width(), y1 - y0, source->bitCount(), 4);
        copy->colours() = source->colours();
        auto bytes = [](const Surface& s) { return static_cast<size_t>(s.stride() < 0 ? -s.stride() : s.stride()); };
        for (int y = y0; y < y1; ++y)
            std::memcpy(copy->row(y - y0), source->row(y), std::min(bytes(*copy), bytes(*source)));
        sy -= y0;
        source = copy.get();
    }

    POINT o = dst.origin();
    // The destination's corner may lie anywhere in the 32-bit range, and beyond it once the
    // origin is added: only the part inside the clip, which lies on the surface, is taken
    // into 32 bits again.
    const int64_t left = int64_t(dx) + o.x, top = int64_t(dy) + o.y;
    ClipView clip(dst.effectiveClip());
    uint32_t mask = target->pixelMask();
    // Only the part of the destination inside the clip is mapped and visited.
    RECT bounds = clip.bounds();
    auto xFrom = static_cast<int>(std::clamp<int64_t>(bounds.left - left, 0, dw));
    auto xTo = static_cast<int>(std::clamp<int64_t>(bounds.right - left, 0, dw));
    auto yFrom = static_cast<int>(std::clamp<int64_t>(bounds.top - top, 0, dh));
    auto yTo = static_cast<int>(std::clamp<int64_t>(bounds.bottom - top, 0, dh));
    if (xFrom >= xTo || yFrom >= yTo)
        return TRUE;
    // The visited part on the surface.
    const auto visibleLeft = static_cast<int>(left + xFrom), visibleRight = static_cast<int>(left + xTo);
    const auto visibleTop = static_cast<int>(top + yFrom), visibleBottom = static_cast<int>(top + yTo);

    if (!usesSource) {
        // Without a source the code is a ROP2 of pattern and destination, painted by spans.
        RealizedBrush none;
        if (!usesPattern) {
            none.width = none.height = 1;
            none.pixels.assign(1, 0);
        }
        SpanPainter painter(*target, usesPattern ? pattern : none, Rop3AsRop2(code), visibleLeft, visibleRight,
                            false);
        // Painted a rectangle of the clip at a time, so that each is a run of whole rows.
        clip.forBoxes(RECT{visibleLeft, visibleTop, visibleRight, visibleBottom},
                      [&](int t, int b, int l, int r) { painter.fillRows(t, b, l, r); });
        return TRUE;
    }

    // Unstretched onto 32 bits from 32 or 1 bits: rows read and written straight in memory.
    // Destination column x reads source column x + dx, row y source row y + dy; the rest stays
    // alone. A 1-bit source row is first expanded to the colours its bits stand for.
    bool straight = sw == dw && sh == dh && !mirrorX && !mirrorY;
    bool mono = source->bitCount() == 1;
    if (straight && (mono || source->bitCount() == 32) && target->bitCount() == 32) {
        int64_t shiftX = int64_t(sx) - left, shiftY = int64_t(sy) - top;
        auto x0 = static_cast<int>(std::max<int64_t>(visibleLeft, -shiftX));
        auto x1 = static_cast<int>(std::min<int64_t>(visibleRight, source->width() - shiftX));
        auto y0 = static_cast<int>(std::max<int64_t>(visibleTop, -shiftY));
        auto y1 = static_cast<int>(std::min<int64_t>(visibleBottom, source->height() - shiftY));
        if (x0 >= x1 || y0 >= y1)
            return TRUE;
        RowPattern rowPattern(*target, usesPattern ? &pattern : nullptr, x0, x1);
        std::array<uint32_t, 2> ink{};
        std::vector<uint32_t> expanded;
        if (mono) {
            ink = monoInk(dst, *src, *target);
            // A copy expands straight into the destination.
            if (code != 0xCC)
                expanded.resize(static_cast<size_t>(x1 - x0));
        }
        // Whole rows of two surfaces without padding, unclipped: one run of memory.
        auto packed = [](const Surface& s) { return s.stride() == std::ptrdiff_t(s.width()) * 4; };
        if (!mono && code == 0xCC && clip.isRectangle() && x0 == 0 && x1 == target->width() && shiftX == 0 &&
            source->width() == target->width() && packed(*target) && packed(*source)) {
            const size_t n = size_t(x1) * size_t(y1 - y0);
            (streamCopy(n) ? movePixels<true> : movePixels<false>)(
                reinterpret_cast<uint32_t*>(target->row(y0)),
                reinterpret_cast<const uint32_t*>(source->row(static_cast<int>(y0 + shiftY))), n);
            streamFence();
            return TRUE;
        }
        // A copy larger than the caches hold goes past them.
        const bool stream = !mono && code == 0xCC && streamCopy(size_t(x1 - x0) * size_t(y1 - y0));
        for (int y = y0; y < y1; ++y) {
            clip.forSpan(y, x0, x1, [&](int a, int b) {
                auto* d = reinterpret_cast<uint32_t*>(target->row(y)) + a;
                const uint8_t* sourceRow = source->row(static_cast<int>(y + shiftY));
                auto n = static_cast<size_t>(b - a);
                const uint32_t* s = reinterpret_cast<const uint32_t*>(sourceRow) + (a + shiftX);
                if (mono) {
                    uint32_t* e = code == 0xCC ? d : expanded.data();
                    expandMono(e, sourceRow, a + shiftX, n, ink.data());
                    if (code == 0xCC)
                        return;
                    s = e;
                }
                if (code == 0xCC) {
                    (stream ? movePixels<true> : movePixels<false>)(d, s, n);
                    return;
                }
                rop3Row(code, d, s, rowPattern.at(y, a), rowPattern.constant(), n);
            });
        }
        if (stream)
            streamFence();
        return TRUE;
    }

    std::vector<SourceRange> xs = axisMap(dw, sx, sw, mirrorX, source->width(), xFrom, xTo);
    std::vector<SourceRange> ys = axisMap(dh, sy, sh, mirrorY, source->height(), yFrom, yTo);
    // Stretched or mirrored onto 32 bits from 32 or 1 bits, unless averaged: each destination
    // row is gathered from its block of source rows and columns, then combined as a row.
    if (target->bitCount() == 32 && (mono || source->bitCount() == 32) && stretchMode != HALFTONE) {
        // Source columns outside the source leave the destination alone; they lie at the ends.
        auto valid = [](const SourceRange& r) { return r.first >= 0; };
        auto first = std::find_if(xs.begin(), xs.end(), valid);
        if (first == xs.end())
            return TRUE;
        auto last = std::find_if(xs.rbegin(), xs.rend(), valid).base();
        int x0 = visibleLeft + static_cast<int>(first - xs.begin());
        int x1 = visibleLeft + static_cast<int>(last - xs.begin());
        int s0 = source->width(), s1 = 0;
        for (auto it = first; it != last; ++it) {
            s0 = std::min(s0, it->first);
            s1 = std::max(s1, it->end);
        }
        RowPattern rowPattern(*target, usesPattern ? &pattern : nullptr, x0, x1);
        StretchRows rows(*source, stretchMode, &*first, static_cast<size_t>(last - first), s0, s1,
                         mono ? monoInk(dst, *src, *target) : std::array<uint32_t, 2>{});
        for (int y = visibleTop; y < visibleBottom; ++y) {
            const SourceRange& yr = ys[static_cast<size_t>(y - visibleTop)];
            if (yr.first < 0)
                continue;
            const uint32_t* gathered = rows.gather(yr);
            clip.forSpan(y, x0, x1, [&](int a, int b) {
                rop3Row(code, reinterpret_cast<uint32_t*>(target->row(y)) + a, gathered + (a - x0),
                        rowPattern.at(y, a), rowPattern.constant(), static_cast<size_t>(b - a));
            });
        }
        return TRUE;
    }

    std::function<uint32_t(uint32_t)> convert;
    std::unique_ptr<PixelConverter> converter;
    if (target->bitCount() == 1 && source->bitCount() != 1) {
        uint32_t background = source->pixelFromColour(src->bkColour & 0xFFFFFF);
        convert = [background](uint32_t p) { return p == background ? 1u : 0u; };
    } else if (source->bitCount() == 1 && src->monoUsesDcColours && target->bitCount() != 1) {
        std::array<uint32_t, 2> ink = dcMonoPixels(dst);
        convert = [ink](uint32_t p) { return ink[p & 1]; };
    } else if (source->bitCount() == 1 && src->monoUsesDcColours) {
        convert = [](uint32_t p) { return p; };
    } else {
        converter = std::make_unique<PixelConverter>(*source, *target);
    }
    auto column = [&](int x) -> const SourceRange& { return xs[static_cast<size_t>(x - visibleLeft)]; };
    auto sourceRow = [&](int y) -> const SourceRange& { return ys[static_cast<size_t>(y - visibleTop)]; };

    auto sourcePixel = [&](int x, int y) -> int64_t {
        const SourceRange& xr = column(x);
        const SourceRange& yr = sourceRow(y);
        if (xr.first < 0 || yr.first < 0)
            return -1;
        uint32_t raw = combineBlock(*source, xr, yr, stretchMode);
        return convert ? convert(raw) : (*converter)(raw);
    };
    Rop3Masks rop3(code);
    for (int y = visibleTop; y < visibleBottom; ++y) {
        clip.forSpan(y, visibleLeft, visibleRight, [&](int a, int b) {
            for (int x = a; x < b; ++x) {
                int64_t value = sourcePixel(x, y);
                if (value < 0)
                    continue;
                uint32_t p = usesPattern ? pattern.at(x, y) : 0;
                uint32_t d = target->getPixel(x, y);
                target->setPixel(x, y, rop3(p, static_cast<uint32_t>(value), d) & mask);
            }
        });
    }
    return TRUE;
}

} // namespace platform

using namespace platform;

namespace {

BltSource sourceOf(DeviceContext& dc)
{
    BltSource source;
    source.surface = dc.surface();
    source.bkColour = dc.state().bkColour;
    auto* bitmap = dynamic_cast<BitmapObject*>(dc.state().bitmap.object.get());
    source.monoUsesDcColours = source.surface && source.surface->bitCount() == 1 &&
                               (dc.kind() != DcKind::Memory || (bitmap && !bitmap->isDibSection()));
    return source;
}

// Logical rectangle of a DC to its device corner and extents.
void deviceExtent(const DeviceContext& dc, int x, int y, int w, int h, int& ox, int& oy, int& ow, int& oh)
{
    auto far = [](int start, int extent) {
        return static_cast<LONG>(ClampToInt(int64_t(start) + extent));
    };
    POINT a = DcLPtoDP(dc, POINT{x, y});
    POINT b = DcLPtoDP(dc, POINT{far(x, w), far(y, h)});
    ox = a.x;
    oy = a.y;
    ow = ClampToInt(int64_t(b.x) - a.x);
    oh = ClampToInt(int64_t(b.y) - a.y);
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (Rop3UsesSource(static_cast<uint8_t>(rop >> 16)))
        return FALSE;
    if (MetaRecorder* recorder = dc->recorder()) {
        recorder->patBlt(x, y, width, height, rop);
        return TRUE;
    }
    int dx, dy, dw, dh;
    deviceExtent(*dc, x, y, width, height, dx, dy, dw, dh);
    return BltTransfer(*dc, dx, dy, dw, dh, nullptr, 0, 0, 0, 0, rop, dc->state().stretchMode);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop)
{
    DeviceContext* dc = DcFromHandle(dest);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->recorder()) {
        if (!Rop3UsesSource(static_cast<uint8_t>(rop >> 16))) {
            recorder->patBlt(x, y, width, height, rop);
            return TRUE;
        }
        return MetaRecordBlt(*dc, RECT{x, y, width, height}, src, RECT{xSrc, ySrc, srcWidth, srcHeight}, rop);
    }
    int dx, dy, dw, dh;
    deviceExtent(*dc, x, y, width, height, dx, dy, dw, dh);
    if (!Rop3UsesSource(static_cast<uint8_t>(rop >> 16)))
        return BltTransfer(*dc, dx, dy, dw, dh, nullptr, 0, 0, 0, 0, rop, dc->state().stretchMode);
    DeviceContext* sdc = DcFromHandle(src);
    if (!sdc || !sdc->surface())
        return FALSE;
    int sx, sy, sw, sh;
    deviceExtent(*sdc, xSrc, ySrc, srcWidth, srcHeight, sx, sy, sw, sh);
    BltSource source = sourceOf(*sdc);
    return BltTransfer(*dc, dx, dy, dw, dh, &source, ClampToInt(int64_t(sx) + sdc->origin().x),
                       ClampToInt(int64_t(sy) + sdc->origin().y), sw, sh, rop, dc->state().stretchMode);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}
