// The row walks of the seventeen format pairs: same-size rectangles through the same-size
// walk, differing ones through the nearest-pixel or the smoothing scaled walk, which bring each
// source row to the destination's width in an intermediate format before the callback.
#include "imaging/imaging_internal.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpaste.h"
#include "imaging/imgprogress.h"
#include "imaging/imgrowconvert.h"
#include "imaging/imgrowscale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using F = ImgPixelFormat;

// What a source row goes through before it is resampled.
enum class Expand { None, BitsToBytes, BitsToRgb, IndexToRgb, IndexToGrey };

// One way of walking a pair: the intermediate format, the expansion into it, and whether the
// callback is c2 (destination <- intermediate) rather than c1.
struct Way {
    F intermediate;
    Expand expand;
    bool second;
};

struct Pair {
    F destination;
    F source;
    Way smoothing;
    Way nearest;
};

constexpr Way kGrey{F::Grey, Expand::None, false};
constexpr Way kRgb{F::Rgb, Expand::None, false};
constexpr Way kBits{F::Bit, Expand::None, false};
constexpr Way kIndices{F::Pal8, Expand::None, false};
constexpr Way kBitBytes{F::Grey, Expand::BitsToBytes, true};
constexpr Way kTableRgb{F::Rgb, Expand::IndexToRgb, true};

constexpr Pair kBitToBit{F::Bit, F::Bit, kBitBytes, kBitBytes};
constexpr Pair kGreyToGrey{F::Grey, F::Grey, kGrey, kGrey};
constexpr Pair kPalToPal{F::Pal8, F::Pal8, kTableRgb, kIndices};
constexpr Pair kQ32ToQ32{F::Quad, F::Quad, {F::Quad, Expand::None, false}, {F::Quad, Expand::None, false}};
constexpr Pair kGreyToBit{F::Bit, F::Grey, kGrey, kGrey};
constexpr Pair kPalToBit{F::Bit, F::Pal8, kTableRgb, kIndices};
constexpr Pair kRgbToBit{F::Bit, F::Rgb, kRgb, kRgb};
constexpr Pair kBitToGrey{F::Grey, F::Bit, kBitBytes, kBits};
constexpr Pair kPalToGrey{F::Grey, F::Pal8, {F::Grey, Expand::IndexToGrey, true}, kIndices};
constexpr Pair kRgbToGrey{F::Grey, F::Rgb, kRgb, kRgb};
constexpr Pair kBitToRgb{F::Rgb, F::Bit, {F::Rgb, Expand::BitsToRgb, true}, kBits};
constexpr Pair kGreyToRgb{F::Rgb, F::Grey, kGrey, kGrey};
constexpr Pair kPalToRgb{F::Rgb, F::Pal8, kTableRgb, kIndices};
constexpr Pair kRgbToPal{F::Pal8, F::Rgb, kRgb, kRgb};
constexpr Pair kBitToPal{F::Pal8, F::Bit, kBitBytes, kBits};
constexpr Pair kGreyToPal{F::Pal8, F::Grey, kGrey, kGrey};
constexpr Pair kRgbToRgb{F::Rgb, F::Rgb, kRgb, kRgb};

LONG widthOf(const ImgRect* r)
{
    return r->right - r->left + 1;
}

LONG heightOf(const ImgRect* r)
{
    return r->top - r->bottom + 1;
}

// A header of one row of the intermediate format over the prepared row, from which the
// destination's row context takes the kernel that converts the intermediate.
ImgImage* intermediateHeader(F format, const ImgImage* source, LONG width, BYTE* row)
{
    switch (format) {
    case F::Pal8:
        return ImgCreatePalettedOnBits(source->colorTable, width, 1, source->bitsPerPixel, source->planes, 0, 0, row);
    case F::Grey:
        return ImgCreateOnBits(IMG_TYPE_GREY, width, 1, 0, 0, row);
    case F::Rgb:
        return ImgCreateOnBits(IMG_TYPE_RGB, width, 1, 0, 0, row);
    case F::Quad:
        return ImgCreateOnBits(IMG_TYPE_QUAD, width, 1, 0, 0, row);
    default:
        return ImgCreateOnBits(IMG_TYPE_BIT, width, 1, 0, 0, row);
    }
}

ImgMemOwner<BYTE> allocRow(int64_t bytes)
{
    // Four spare bytes: the 1-bit stretcher and the resamplers may touch a last partial word.
    return ImgMemOwner<BYTE>(static_cast<BYTE*>(ImgMemAlloc(static_cast<size_t>(bytes) + 4)));
}

// Everything a scaled walk sets up before its first row: the rows of work, the intermediate
// header, the destination's row context (whose kernel converts intermediate -> destination)
// and the source's row pointers.
class ScaledWalk {
public:
    ScaledWalk(const Way& way, ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
               const ImgImage* source, const ImgRect* sourceRect)
        : m_way(way), m_context(context), m_destination(destination), m_source(source),
          m_W(widthOf(destinationRect)), m_D(heightOf(destinationRect)), m_w(widthOf(sourceRect)),
          m_S(heightOf(sourceRect)), m_bytes(std::max<LONG>(ImgFormatBytes(way.intermediate), 1)),
          m_destinationRect(destinationRect), m_sourceRect(sourceRect)
    {
    }

    // FALSE when a source mask would take part or memory runs out. rows is the number of
    // further rows of W samples the walk needs; accumulators asks for W x b 32-bit sums.
    bool prepare(LONG maskFlags, ImgKernelChooser kernelFor, int rows, bool accumulators)
    {
        ImgOpRowContext sourceRow;
        ImgInitOpRowContext(&sourceRow, m_context, &m_sourcePointers, nullptr, m_destinationRect, m_source,
                            m_sourceRect, maskFlags, nullptr);
        if (m_sourcePointers.srcSpan != nullptr || m_sourcePointers.srcMask != nullptr)
            return false;
        m_sourceBit = sourceRow.srcBit;
        const int64_t rowBytes = int64_t{m_W} * m_bytes;
        m_output = allocRow(rowBytes);
        m_work = allocRow(int64_t{std::max(m_w, m_W)} * m_bytes);
        for (int k = 0; k < rows; ++k)
            m_rows[k] = allocRow(rowBytes);
        if (accumulators)
            m_sums.reset(static_cast<BYTE*>(ImgMemAlloc(static_cast<size_t>(rowBytes) * sizeof(DWORD))));
        if (m_output == nullptr || m_work == nullptr || (accumulators && m_sums == nullptr) ||
            std::any_of(m_rows, m_rows + rows, [](const ImgMemOwner<BYTE>& row) { return row == nullptr; }))
            return false;
        m_header.reset(intermediateHeader(m_way.intermediate, m_source, m_W, m_output.get()));
        if (m_header == nullptr)
            return false;
        const ImgRect rowRect{0, 0, m_W - 1, 0};
        ImgInitOpRowContext(&m_row, m_context, &m_destinationPointers, m_destination, m_destinationRect,
                            m_header.get(), &rowRect, maskFlags, kernelFor);
        return true;
    }

    // Source row i (from the rectangle's bottom), expanded when the pair says so; its first
    // pixel is at bit *bit.
    const BYTE* sourceRow(LONG i, LONG* bit)
    {
        const BYTE* row = m_sourcePointers.src + static_cast<ptrdiff_t>(i) * m_source->rowBytes;
        *bit = m_sourceBit;
        if (m_way.expand == Expand::None)
            return row;
        BYTE* work = m_work.get();
        switch (m_way.expand) {
        case Expand::BitsToBytes:
            ImgBitsToBytes(work, row, m_sourceBit, m_w);
            break;
        case Expand::BitsToRgb:
            ImgBitsToRgb(work, row, m_sourceBit, m_w);
            break;
        case Expand::IndexToRgb:
            ImgIndexToRgb(work, row, m_source->colorTable, m_w);
            break;
        default:
            ImgIndexToGrey(work, row, m_source->colorTable, m_w);
            break;
        }
        *bit = 0;
        return work;
    }

    // Hands one finished row to the callback and moves the destination one row up.
    void deliver(ImgRowCallback callback, const BYTE* row)
    {
        if (!callback(&m_row, m_destinationPointers.dst, m_destinationPointers.dstSpan, m_destinationPointers.dstMask,
                      row, nullptr, nullptr))
            m_result = FALSE;
        ImgNextRowPointers(&m_destinationPointers, m_destination, nullptr);
    }

    BOOL nearest(ImgRowCallback callback);
    BOOL smoothing(ImgRowCallback callback);

private:
    void resampleAcross(const BYTE* in, BYTE* out) const;
    bool reduceDown(ImgRowCallback callback, ImgProgress* progress);
    bool enlargeDown(ImgRowCallback callback, ImgProgress* progress);

    const Way& m_way;
    ImgPaintContext* m_context;
    ImgImage* m_destination;
    const ImgImage* m_source;
    const LONG m_W, m_D, m_w, m_S, m_bytes;
    const ImgRect* m_destinationRect;
    const ImgRect* m_sourceRect;
    ImgOpRowContext m_row;
    ImgRowPointers m_destinationPointers;
    ImgRowPointers m_sourcePointers;
    LONG m_sourceBit = 0;
    ImgImageOwner m_header;
    ImgMemOwner<BYTE> m_output, m_work, m_sums;
    ImgMemOwner<BYTE> m_rows[2];
    DWORD m_weights[256] = {};
    BOOL m_result = TRUE;
};

BOOL ScaledWalk::nearest(ImgRowCallback callback)
{
    ImgProgress progress;
    ImgProgressInit(&progress, m_context, m_S);
    BYTE* out = m_output.get();
    for (LONG i = 0; i < m_S; ++i) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        LONG n = ImgScaledRowCount(m_S, m_D, i);
        if (n == 0)
            continue;
        LONG bit;
        const BYTE* row = sourceRow(i, &bit);
        switch (m_way.intermediate) {
        case F::Bit:
            ImgStretchRow1(out, row, bit, m_W, m_w);
            break;
        case F::Rgb:
            ImgStretchRow24(out, row, m_W, m_w);
            break;
        case F::Quad:
            ImgStretchRow32(out, row, m_W, m_w);
            break;
        default:
            ImgStretchRow8(out, row, m_W, m_w);
            break;
        }
        for (; n > 0; --n)
            deliver(callback, out);
    }
    return m_result;
}

// A row of w samples to W samples: reduced when W <= w (equal widths copy), else enlarged.
void ScaledWalk::resampleAcross(const BYTE* in, BYTE* out) const
{
    if (m_W <= m_w) {
        if (m_bytes == 1)
            ImgReduceRow8(m_weights, out, m_W, in, m_w);
        else if (m_bytes == 3)
            ImgReduceRow24(m_weights, out, m_W, in, m_w);
        else
            ImgReduceRow32(m_weights, out, m_W, in, m_w);
    } else if (m_bytes == 1) {
        ImgEnlargeRow8(out, m_W, in, m_w);
    } else if (m_bytes == 3) {
        ImgEnlargeRow24(out, m_W, in, m_w);
    } else {
        ImgEnlargeRow32(out, m_W, in, m_w);
    }
}

// D <= S: each source row spans D units and each destination row S units; a destination row
// is the sum of overlap x sample of the rows it covers, divided by S. A row cut by a
// destination row's end gives the covered part to it and the rest to the next.
bool ScaledWalk::reduceDown(ImgRowCallback callback, ImgProgress* progress)
{
    const LONG n = m_W * m_bytes;
    auto* sums = reinterpret_cast<DWORD*>(m_sums.get());
    std::fill(sums, sums + n, DWORD{0});
    BYTE* across = m_rows[0].get();
    BYTE* out = m_output.get();
    LONG filled = 0; // units of the current destination row
    for (LONG i = 0; i < m_S; ++i) {
        LONG bit;
        resampleAcross(sourceRow(i, &bit), across);
        for (LONG units = m_D; units > 0;) {
            const LONG take = std::min(units, m_S - filled);
            for (LONG k = 0; k < n; ++k)
                sums[k] += static_cast<DWORD>(take) * across[k];
            units -= take;
            filled += take;
            if (filled == m_S) {
                if (!ImgProgressStep(progress))
                    return false;
                for (LONG k = 0; k < n; ++k)
                    out[k] = static_cast<BYTE>(sums[k] / static_cast<DWORD>(m_S));
                deliver(callback, out);
                std::fill(sums, sums + n, DWORD{0});
                filled = 0;
            }
        }
    }
    return true;
}

// D > S: a phase p in units of 1 / 2D of a source row, as the row enlargers do along a row.
bool ScaledWalk::enlargeDown(ImgRowCallback callback, ImgProgress* progress)
{
    const LONG n = m_W * m_bytes;
    const DWORD twoD = 2 * static_cast<DWORD>(m_D), twoS = 2 * static_cast<DWORD>(m_S);
    BYTE* earlier = m_rows[0].get();
    BYTE* later = m_rows[1].get();
    BYTE* out = m_output.get();
    LONG made = 0;
    const BYTE* previous = nullptr;
    auto emit = [&](const BYTE* row) {
        if (!ImgProgressStep(progress))
            return false;
        deliver(callback, row);
        ++made;
        previous = row;
        return true;
    };
    LONG bit;
    resampleAcross(sourceRow(0, &bit), earlier);
    DWORD p = 0;
    for (; made < m_D && p < static_cast<DWORD>(m_D); p += twoS)
        if (!emit(earlier))
            return false;
    p -= static_cast<DWORD>(m_D);
    LONG next = 1;
    if (next < m_S)
        resampleAcross(sourceRow(next, &bit), later);
    while (made < m_D && next < m_S) {
        for (LONG k = 0; k < n; ++k)
            out[k] = static_cast<BYTE>((earlier[k] * (twoD - p) + later[k] * p) / twoD);
        if (!emit(out))
            return false;
        p += twoS;
        if (p >= twoD) {
            p -= twoD;
            std::swap(earlier, later);
            if (++next < m_S)
                resampleAcross(sourceRow(next, &bit), later);
        }
    }
    // earlier is now the last source row; then the last output row repeats.
    for (; made < m_D && p < static_cast<DWORD>(m_D); p += twoS)
        if (!emit(earlier))
            return false;
    while (made < m_D)
        if (!emit(previous))
            return false;
    return true;
}

BOOL ScaledWalk::smoothing(ImgRowCallback callback)
{
    if (m_W <= m_w)
        ImgMakeWeightTable(m_weights, m_W);
    ImgProgress progress;
    ImgProgressInit(&progress, m_context, m_D);
    bool walked = m_D <= m_S ? reduceDown(callback, &progress) : enlargeDown(callback, &progress);
    return walked ? m_result : FALSE;
}

BOOL walkPair(const Pair& pair, IMG_ROW_WALK_PARAMS)
{
    if (destination == nullptr || source == nullptr || destinationRect == nullptr || sourceRect == nullptr ||
        ImgFormatOf(destination) != pair.destination || ImgFormatOf(source) != pair.source)
        return FALSE;
    const LONG W = widthOf(destinationRect), D = heightOf(destinationRect);
    const LONG w = widthOf(sourceRect), S = heightOf(sourceRect);
    if (W == w && D == S)
        return ImgWalkRowsSameSize(context, destination, destinationRect, source, sourceRect, maskFlags, kernelFor,
                                   c1);
    const bool smooth = context != nullptr && context->resampleMode != 1 && S > 1;
    const Way& way = smooth ? pair.smoothing : pair.nearest;
    ImgRowCallback callback = way.second ? c2 : c1;
    if (W <= 0 || D <= 0)
        return TRUE;
    if (w <= 0 || S <= 0 || callback == nullptr)
        return FALSE;
    if (smooth && std::max({W, D, w, S}) >= IMG_SMOOTH_SIZE_LIMIT)
        return FALSE;
    ScaledWalk walk(way, context, destination, destinationRect, source, sourceRect);
    // The smoothing walk keeps one row resampled across when shrinking (with its sums), two
    // neighbouring ones when growing.
    const int rows = !smooth ? 0 : D <= S ? 1 : 2;
    if (!walk.prepare(maskFlags, kernelFor, rows, smooth && D <= S))
        return FALSE;
    return smooth ? walk.smoothing(callback) : walk.nearest(callback);
}

} // namespace

#define IMG_DEFINE_ROW_WALK(name, pair)                                                                        \
    BOOL name(IMG_ROW_WALK_PARAMS)                                                                             \
    {                                                                                                          \
        return walkPair(pair, context, destination, destinationRect, source, sourceRect, maskFlags, kernelFor, \
                        c1, c2);                                                                               \
    }

IMG_DEFINE_ROW_WALK(ImgWalkBitToBit, kBitToBit)
IMG_DEFINE_ROW_WALK(ImgWalkGreyToGrey, kGreyToGrey)
IMG_DEFINE_ROW_WALK(ImgWalkPalToPal, kPalToPal)
IMG_DEFINE_ROW_WALK(ImgWalkQ32ToQ32, kQ32ToQ32)
IMG_DEFINE_ROW_WALK(ImgWalkGreyToBit, kGreyToBit)
IMG_DEFINE_ROW_WALK(ImgWalkPalToBit, kPalToBit)
IMG_DEFINE_ROW_WALK(ImgWalkRgbToBit, kRgbToBit)
IMG_DEFINE_ROW_WALK(ImgWalkBitToGrey, kBitToGrey)
IMG_DEFINE_ROW_WALK(ImgWalkPalToGrey, kPalToGrey)
IMG_DEFINE_ROW_WALK(ImgWalkRgbToGrey, kRgbToGrey)
IMG_DEFINE_ROW_WALK(ImgWalkBitToRgb, kBitToRgb)
IMG_DEFINE_ROW_WALK(ImgWalkGreyToRgb, kGreyToRgb)
IMG_DEFINE_ROW_WALK(ImgWalkPalToRgb, kPalToRgb)
IMG_DEFINE_ROW_WALK(ImgWalkRgbToPal, kRgbToPal)
IMG_DEFINE_ROW_WALK(ImgWalkBitToPal, kBitToPal)
IMG_DEFINE_ROW_WALK(ImgWalkGreyToPal, kGreyToPal)
IMG_DEFINE_ROW_WALK(ImgWalkRgbToRgb, kRgbToRgb)

ImgRowWalk ImgRowWalkFor(const ImgImage* destination, const ImgImage* source)
{
    struct Entry {
        const Pair* pair;
        ImgRowWalk walk;
    };
    static const Entry kWalks[] = {
        {&kBitToBit, ImgWalkBitToBit},   {&kGreyToGrey, ImgWalkGreyToGrey}, {&kPalToPal, ImgWalkPalToPal},
        {&kQ32ToQ32, ImgWalkQ32ToQ32},   {&kGreyToBit, ImgWalkGreyToBit},   {&kPalToBit, ImgWalkPalToBit},
        {&kRgbToBit, ImgWalkRgbToBit},   {&kBitToGrey, ImgWalkBitToGrey},   {&kPalToGrey, ImgWalkPalToGrey},
        {&kRgbToGrey, ImgWalkRgbToGrey}, {&kBitToRgb, ImgWalkBitToRgb},     {&kGreyToRgb, ImgWalkGreyToRgb},
        {&kPalToRgb, ImgWalkPalToRgb},   {&kRgbToPal, ImgWalkRgbToPal},     {&kBitToPal, ImgWalkBitToPal},
        {&kGreyToPal, ImgWalkGreyToPal}, {&kRgbToRgb, ImgWalkRgbToRgb},
    };
    const F d = ImgFormatOf(destination), s = ImgFormatOf(source);
    for (const Entry& entry : kWalks)
        if (entry.pair->destination == d && entry.pair->source == s)
            return entry.walk;
    return nullptr;
}
