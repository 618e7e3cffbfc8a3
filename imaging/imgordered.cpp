#include "imaging/imgordered.h"

#include "imaging/imgditherrows.h"
#include "imaging/imgmemory.h"

namespace {

// Luminance for two-level output: 3 red + 6 green + blue of colours, the byte of greys.
struct ColourLuminance {
    int operator()(const int* c) const { return 3 * c[2] + 6 * c[1] + c[0]; }
    static constexpr int kScale = 2560;
};
struct GreyLuminance {
    int operator()(const int* c) const { return c[0]; }
    static constexpr int kScale = 256;
};

template <typename Source, typename Luminance>
BOOL orderedToMono(const ImgDitherRows& a, const Source& source, Luminance luminance)
{
    const ImgDitherMatrix* matrix = ImgDithererMatrix(a.ditherer);
    if (matrix == nullptr)
        return FALSE;
    LONG m = matrix->size;
    auto* thresholds = static_cast<SHORT*>(ImgMemAlloc(sizeof(SHORT) * static_cast<size_t>(m * m)));
    if (thresholds == nullptr)
        return FALSE;
    // The step is divided first: Bayer's 63 levels give 40 (colours) and 4 (greys).
    int step = Luminance::kScale / matrix->levels;
    for (LONG k = 0; k < m * m; ++k)
        thresholds[k] = static_cast<SHORT>(step * matrix->thresholds[k]);
    BOOL result = ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        const SHORT* line = thresholds + ImgWrap(a.phaseY + row, m) * m;
        for (LONG i = 0; i < a.width; ++i) {
            int c[3];
            source.bgr(in, i, c);
            ImgPutRowBit(out, a.destinationBitOffset, i, luminance(c) > line[ImgWrap(a.phaseX + i, m)]);
        }
    });
    ImgMemFree(thresholds);
    return result;
}

// The 256 bytes of a mode-3 level table at the position of pixel (column, row).
const BYTE* levelsAt(const ImgDitherRows& a, LONG column, LONG row)
{
    LONG x = ImgWrap(a.phaseX + column, 8), y = ImgWrap(a.phaseY - row, 8);
    return a.ditherer->data + (y * 8 + x) * 256;
}

template <typename Source> BOOL orderedToCube(const ImgDitherRows& a, const Source& source)
{
    if (a.ditherer == nullptr)
        return FALSE;
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < a.width; ++i) {
            int c[3];
            source.bgr(in, i, c);
            const BYTE* level = levelsAt(a, i, row);
            out[i] = static_cast<BYTE>(36 * level[c[2]] + 6 * level[c[1]] + level[c[0]]);
        }
    });
}

// Channels to 0-64 and the Bayer comparison of the VGA family (the column selects the
// matrix row here).
LONG vgaIndex(const int* bgr, LONG column, LONG row, const ImgDitherRows& a)
{
    int c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = (bgr[k] + 2) >> 2;
    // Order the channels: l largest, s smallest, m the other.
    int l = 0, s = 0;
    for (int k = 1; k < 3; ++k) {
        if (c[k] > c[l])
            l = k;
        if (c[k] < c[s])
            s = k;
    }
    if (l == s)
        s = (l + 1) % 3;
    int mid = 3 - l - s;
    int L = c[l], M = c[mid], S = c[s];
    int primed[3];
    int intensity = 0;
    if (L <= 32) {
        primed[l] = 2 * L;
        primed[mid] = 2 * M;
        primed[s] = 2 * S;
    } else {
        intensity = 2 * L - 64;
        primed[l] = 64;
        if (L + M <= 64) {
            primed[mid] = 2 * M;
            primed[s] = 2 * S;
        } else {
            primed[mid] = M - L + 64;
            primed[s] = L + S <= 64 ? 2 * S : S - L + 64;
        }
    }
    int t = ImgBayerAt(ImgWrap(a.phaseX + column, 8), ImgWrap(a.phaseY - row, 8));
    return (primed[2] > t) + 2 * (primed[1] > t) + 4 * (primed[0] > t) + 8 * (intensity > t);
}

template <typename Source> BOOL orderedToVga(const ImgDitherRows& a, const Source& source, bool fourBits)
{
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < a.width; ++i) {
            int c[3];
            source.bgr(in, i, c);
            BYTE index = static_cast<BYTE>(vgaIndex(c, i, row, a));
            if (fourBits)
                ImgPutRowNibble(out, a.destinationBitOffset, i, index);
            else
                out[i] = index;
        }
    });
}

template <typename Source> BOOL orderedToPalette(const ImgDitherRows& a, const Source& source)
{
    if (a.ditherer == nullptr || !ImgPrepareNearest(a.destinationTable))
        return FALSE;
    LONG coverage = ImgTableCoverage(a.destinationTable);
    const BYTE* entries = ImgTableEntries(a.destinationTable);
    const BYTE* neighbours = a.ditherer->data;
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < a.width; ++i) {
            int c[3];
            source.bgr(in, i, c);
            LONG n = ImgNearestEntry(a.destinationTable, c[2], c[1], c[0]);
            const BYTE* e = entries + 3 * n;
            int d0 = c[0] - e[0], d1 = c[1] - e[1], d2 = c[2] - e[2];
            int64_t distance = d0 * d0 + d1 * d1 + d2 * d2;
            int64_t t = ImgBayerAt(row % 8, i % 8);
            out[i] = 63 * distance > t * coverage ? neighbours[n] : static_cast<BYTE>(n);
        }
    });
}

} // namespace

LONG ImgTableCoverage(const ImgColorTable* table)
{
    if (table == nullptr || table->count < 1)
        return 0;
    const BYTE* entries = ImgTableEntries(table);
    LONG count = table->count < 256 ? table->count : 256;
    LONG coverage = 0;
    for (int box = 0; box < 512; ++box) {
        int lower[3] = {32 * (box & 7), 32 * ((box >> 3) & 7), 32 * (box >> 6)};
        LONG best = -1;
        for (LONG i = 0; i < count; ++i) {
            LONG farthest = 0;
            for (int k = 0; k < 3; ++k) {
                int v = entries[3 * i + k];
                int toLower = v - lower[k], toUpper = lower[k] + 31 - v;
                int far = toLower > toUpper ? toLower : toUpper;
                far = far < 0 ? -far : far;
                farthest += far * far;
            }
            if (best < 0 || farthest < best)
                best = farthest;
        }
        if (best > coverage)
            coverage = best;
    }
    return coverage;
}

BOOL ImgOrderedRgbToMono(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToMono(IMG_DITHER_ROWS, ImgRgbSource{}, ColourLuminance{});
}

BOOL ImgOrderedIndexedToMono(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToMono(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable), ColourLuminance{});
}

BOOL ImgOrderedGreyToMono(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToMono(IMG_DITHER_ROWS, ImgGreySource{}, GreyLuminance{});
}

BOOL ImgOrderedRgbTo32Level(IMG_DITHER_KERNEL_PARAMS)
{
    ImgDitherRows a = IMG_DITHER_ROWS;
    if (ditherer == nullptr)
        return FALSE;
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < 3 * a.width; ++i)
            out[i] = levelsAt(a, i / 3, row)[in[i]];
    });
}

BOOL ImgOrderedGreyTo32Level(IMG_DITHER_KERNEL_PARAMS)
{
    ImgDitherRows a = IMG_DITHER_ROWS;
    if (ditherer == nullptr)
        return FALSE;
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < a.width; ++i)
            out[i] = levelsAt(a, i, row)[in[i]];
    });
}

BOOL ImgOrderedRgbToCube(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToCube(IMG_DITHER_ROWS, ImgRgbSource{});
}

BOOL ImgOrderedIndexedToCube(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToCube(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable));
}

BOOL ImgOrderedGreyToCube(IMG_DITHER_KERNEL_PARAMS)
{
    ImgDitherRows a = IMG_DITHER_ROWS;
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < a.width; ++i) {
            int v = in[i], level = v / 13, remainder = v - 13 * level;
            int t = ImgBayerAt(ImgWrap(a.phaseY - row, 8), ImgWrap(a.phaseX + i, 8));
            if (63 * remainder > 13 * t && level < 19)
                ++level;
            out[i] = static_cast<BYTE>(216 + level);
        }
    });
}

BOOL ImgOrderedRgbToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToVga(IMG_DITHER_ROWS, ImgRgbSource{}, true);
}

BOOL ImgOrderedGreyToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToVga(IMG_DITHER_ROWS, ImgGreySource{}, true);
}

BOOL ImgOrderedIndexedToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToVga(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable), true);
}

BOOL ImgOrderedRgbToVga8(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToVga(IMG_DITHER_ROWS, ImgRgbSource{}, false);
}

BOOL ImgOrderedGreyToVga8(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToVga(IMG_DITHER_ROWS, ImgGreySource{}, false);
}

BOOL ImgOrderedIndexedToVga8(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToVga(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable), false);
}

BOOL ImgOrderedRgbToPalette(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToPalette(IMG_DITHER_ROWS, ImgRgbSource{});
}

BOOL ImgOrderedIndexedToPalette(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToPalette(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable));
}

BOOL ImgOrderedGreyToPalette(IMG_DITHER_KERNEL_PARAMS)
{
    return orderedToPalette(IMG_DITHER_ROWS, ImgGreySource{});
}
