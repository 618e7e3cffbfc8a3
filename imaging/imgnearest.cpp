// The undithered display kernels and the dithered cube index.
#include "imaging/imgnearest.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgdiffuse.h"
#include "imaging/imgditherrows.h"

namespace {

// Rows of one byte a destination pixel, each pixel by index(source row, i).
template <typename Index> BOOL byteRows(const ImgDitherRows& a, Index index)
{
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < a.width; ++i)
            out[i] = index(in, i);
    });
}

// Rows of 4-bit destination pixels from the high half of the first byte.
template <typename Source> BOOL vgaRows(const ImgDitherRows& a, const Source& source)
{
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < a.width; ++i) {
            int bgr[3];
            source.bgr(in, i, bgr);
            ImgPutRowNibble(out, 0, i, static_cast<BYTE>(ImgQuantizeVga16(bgr[2], bgr[1], bgr[0])));
        }
    });
}

} // namespace

BOOL ImgNearestRgbToCube(IMG_DITHER_KERNEL_PARAMS)
{
    const ImgDitherRows a = IMG_DITHER_ROWS;
    const BYTE* cube = ditherer->data;
    return byteRows(a, [cube](const BYTE* in, LONG i) {
        const BYTE* p = in + 3 * i;
        return static_cast<BYTE>(cube[512 + p[0]] + cube[256 + p[1]] + cube[p[2]]);
    });
}

BOOL ImgNearestGreyToCube(IMG_DITHER_KERNEL_PARAMS)
{
    const ImgDitherRows a = IMG_DITHER_ROWS;
    const BYTE* cube = ditherer->data;
    return byteRows(a, [cube](const BYTE* in, LONG i) { return cube[768 + in[i]]; });
}

BOOL ImgNearestIndexedToCube(IMG_DITHER_KERNEL_PARAMS)
{
    const ImgDitherRows a = IMG_DITHER_ROWS;
    // Indices beyond the source table map as black, as its readers read them.
    BYTE map[256] = {};
    const ImgIndexedSource entries(sourceTable);
    for (LONG i = 0; i < 256; ++i) {
        const BYTE index = static_cast<BYTE>(i);
        int bgr[3];
        entries.bgr(&index, 0, bgr);
        map[i] = ImgCubeIndex(static_cast<BYTE>(bgr[2]), static_cast<BYTE>(bgr[1]), static_cast<BYTE>(bgr[0]));
    }
    return byteRows(a, [&map](const BYTE* in, LONG i) { return map[in[i]]; });
}

BOOL ImgNearestRgbToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return vgaRows(IMG_DITHER_ROWS, ImgRgbSource{});
}

BOOL ImgNearestIndexedToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return vgaRows(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable));
}

BOOL ImgNearestGreyToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return vgaRows(IMG_DITHER_ROWS, ImgGreySource{});
}

BYTE ImgDitherCubeIndex(BYTE first, BYTE second, BYTE third, LONG column, LONG row)
{
    const int T = ImgBayerAt(ImgWrap(row, 8), ImgWrap(column, 8));
    if (first == second && second == third) {
        const int v = first;
        if (v == 0)
            return 0;
        if (v == 255)
            return 215;
        int level = v / 13;
        if (13 * T < 63 * (v % 13) && level < 19)
            ++level;
        return static_cast<BYTE>(216 + level);
    }
    auto level = [T](int v) {
        int q = v / 51;
        if (51 * T < 63 * (v % 51) && q < 5)
            ++q;
        return q;
    };
    return static_cast<BYTE>(36 * level(first) + 6 * level(second) + level(third));
}

LONG* ImgInitSquareTable(LONG* middle)
{
    for (LONG v = -255; v <= 255; ++v)
        middle[v] = v * v;
    return middle;
}

namespace {

template <typename Square> LONG nearestVga(Square square, int red, int green, int blue)
{
    const int channels[3] = {red, green, blue};
    DWORD dark = 0, bright = 0, silver = 0;
    LONG darkBits = 0, brightBits = 0;
    for (int k = 0; k < 3; ++k) {
        const int c = channels[k];
        dark += static_cast<DWORD>(square(c - (c >= 64 ? 128 : 0)));
        bright += static_cast<DWORD>(square(c - (c >= 128 ? 255 : 0)));
        silver += static_cast<DWORD>(square(c - 192));
        darkBits |= c >= 64 ? 1 << k : 0;
        brightBits |= c >= 128 ? 1 << k : 0;
    }
    if (bright < dark)
        return silver < bright ? 8 : 8 + brightBits;
    return silver < dark ? 8 : darkBits;
}

} // namespace

LONG ImgNearestVgaColor(const LONG* squares, int red, int green, int blue)
{
    return nearestVga(
        [squares](int v) { return v >= -255 && v <= 255 ? squares[v] : static_cast<LONG>(v) * v; }, red, green, blue);
}

LONG ImgNearestVgaColorDirect(int red, int green, int blue)
{
    return nearestVga([](int v) { return static_cast<LONG>(v) * v; }, red, green, blue);
}

LONG ImgNearestGreyEntry(const ImgColorTable* table, int level)
{
    if (table == nullptr)
        return 0;
    LONG best = table->count + 1;
    LONG bestDistance = 0;
    const BYTE* entry = ImgTableEntries(table);
    for (LONG i = 0; i < table->count; ++i, entry += 3) {
        if (entry[0] != entry[1] || entry[1] != entry[2])
            continue;
        const LONG distance = (entry[0] - level) * (entry[0] - level);
        if (best > table->count || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
