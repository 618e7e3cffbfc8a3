#include "filters/fltreduce.h"

#include "imaging/imgditherrows.h"
#include "imaging/imgordered.h"

namespace {

int clampByte(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

int squared(int v)
{
    return v * v;
}

// The diffusion step over one row of kChannels channel rows. read(x, v) gives the channel values
// of pixel x; quantise(corrected, entry) writes the pixel and gives the channel values of what it
// chose, against which the error is taken. readSlots false leaves the row above out.
template <int kChannels, typename Read, typename Quantise>
void diffuseRow(LONG width, SHORT* const* slots, bool readSlots, Read read, Quantise quantise)
{
    int left[3] = {0, 0, 0};
    for (LONG x = 0; x < width; ++x) {
        int v[3];
        read(x, v);
        int corrected[3] = {0, 0, 0};
        for (int c = 0; c < kChannels; ++c) {
            SHORT* s = slots[c] + x;
            const int above = readSlots ? s[0] + 5 * s[1] + 3 * s[2] : 0;
            corrected[c] = (16 * v[c] + 7 * left[c] + above) / 16;
            s[0] = static_cast<SHORT>(left[c]);
        }
        int entry[3] = {0, 0, 0};
        quantise(x, corrected, entry);
        for (int c = 0; c < kChannels; ++c)
            left[c] = corrected[c] - entry[c];
    }
    for (int c = 0; c < kChannels; ++c)
        slots[c][width] = static_cast<SHORT>(left[c]);
}

// Channel rows of pitch slots each, one after the other in the caller's error buffer.
void channelRows(SHORT* errors, LONG pitch, SHORT** slots)
{
    for (int c = 0; c < 3; ++c)
        slots[c] = errors + c * pitch;
}

// The grey ramp of the 236 table for grey c at Bayer threshold t.
BYTE greyRampIndex(int c, int t)
{
    if (c == 0)
        return 0;
    if (c == 255)
        return 215;
    int level = c / 13;
    if (level != 19 && 13 * t < 63 * (c % 13))
        ++level;
    return static_cast<BYTE>(216 + level);
}

// Bayer position of pixel (column, row) of the ordered cube kernels: rows count up from the
// band's last row.
struct CubePosition {
    LONG x;
    LONG y;
};
CubePosition cubePosition(const ImgDitherRows& a, LONG column, LONG row)
{
    return {ImgWrap(a.phaseX + column, 8), ImgWrap(a.phaseY + a.height - 1 - row, 8)};
}

template <typename Source> BOOL diffuseToVga4(const ImgDitherRows& a, const Source& source, bool bottomUp)
{
    if (a.errors == nullptr || a.destinationTable == nullptr)
        return FALSE;
    const BYTE* entries = ImgTableEntries(a.destinationTable);
    SHORT* slots[3];
    channelRows(a.errors, FltVgaErrorPitch(a.width), slots);
    return ImgForEachDitherRow(a, [&](LONG step) {
        const LONG row = bottomUp ? a.height - 1 - step : step;
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        diffuseRow<3>(
            a.width, slots, true, [&](LONG x, int* v) { source.bgr(in, x, v); },
            [&](LONG x, const int* corrected, int* entry) {
                LONG index = FltNearestVgaColor(corrected[2], corrected[1], corrected[0]);
                ImgPutRowNibble(out, a.destinationBitOffset, x, static_cast<BYTE>(index));
                const BYTE* e = entries + 3 * index;
                for (int c = 0; c < 3; ++c)
                    entry[c] = e[c];
            });
    });
}

} // namespace

LONG FltNearestVgaColor(int red, int green, int blue)
{
    const int rgb[3] = {red, green, blue};
    int darkDistance = 0, brightDistance = 0, greyDistance = 0;
    LONG bits = 0, brightBits = 0;
    for (int c = 0; c < 3; ++c) {
        const int dark = rgb[c] < 64 ? 0 : 128;
        const int bright = rgb[c] < 128 ? 0 : 255;
        bits |= dark != 0 ? 1 << c : 0;
        brightBits |= bright != 0 ? 1 << c : 0;
        darkDistance += squared(rgb[c] - dark);
        brightDistance += squared(rgb[c] - bright);
        greyDistance += squared(rgb[c] - 192);
    }
    LONG index = bits;
    int distance = darkDistance;
    if (brightDistance < distance) {
        index = 8 + brightBits;
        distance = brightDistance;
    }
    return greyDistance < distance ? 8 : index;
}

BOOL FltDiffuseGreyToCube(IMG_DITHER_KERNEL_PARAMS)
{
    ImgDitherRows a = IMG_DITHER_ROWS;
    if (ditherer == nullptr || destinationTable == nullptr || errors == nullptr)
        return FALSE;
    const BYTE* cube = ditherer->data;
    const BYTE* entries = ImgTableEntries(destinationTable);
    SHORT* slots[3] = {errors, nullptr, nullptr};
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        diffuseRow<1>(
            width, slots, true, [&](LONG x, int* v) { v[0] = in[x]; },
            [&](LONG x, const int* corrected, int* entry) {
                BYTE index = cube[768 + clampByte(corrected[0])];
                out[x] = index;
                entry[0] = entries[3 * index + 2]; // a grey entry: its red byte
            });
    });
}

BOOL FltDiffuseRgbToCube(IMG_DITHER_KERNEL_PARAMS)
{
    ImgDitherRows a = IMG_DITHER_ROWS;
    if (ditherer == nullptr || destinationTable == nullptr || errors == nullptr)
        return FALSE;
    const BYTE* cube = ditherer->data;
    const BYTE* entries = ImgTableEntries(destinationTable);
    SHORT* slots[3];
    channelRows(errors, FltCubeErrorPitch(width), slots);
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        diffuseRow<3>(
            width, slots, row != 0, [&](LONG x, int* v) { ImgRgbSource{}.bgr(in, x, v); },
            [&](LONG x, const int* corrected, int* entry) {
                BYTE index = static_cast<BYTE>(cube[clampByte(corrected[2])] + cube[256 + clampByte(corrected[1])] +
                                               cube[512 + clampByte(corrected[0])]);
                out[x] = index;
                for (int c = 0; c < 3; ++c)
                    entry[c] = entries[3 * index + c];
            });
    });
}

BOOL FltOrderedRgbToCube(IMG_DITHER_KERNEL_PARAMS)
{
    ImgDitherRows a = IMG_DITHER_ROWS;
    if (ditherer == nullptr)
        return FALSE;
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < width; ++i) {
            const BYTE* p = in + 3 * i;
            CubePosition at = cubePosition(a, i, row);
            if (p[0] == p[1] && p[1] == p[2]) {
                out[i] = greyRampIndex(p[0], ImgBayerAt(at.y, at.x));
                continue;
            }
            const BYTE* level = ditherer->data + 256 * (8 * at.y + at.x);
            out[i] = static_cast<BYTE>(36 * level[p[2]] + 6 * level[p[1]] + level[p[0]]);
        }
    });
}

BOOL FltOrderedGreyToCube(IMG_DITHER_KERNEL_PARAMS)
{
    ImgDitherRows a = IMG_DITHER_ROWS;
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        for (LONG i = 0; i < width; ++i) {
            CubePosition at = cubePosition(a, i, row);
            out[i] = greyRampIndex(in[i], ImgBayerAt(at.y, at.x));
        }
    });
}

// The engine's kernels count the matrix column from phase y - row; the filters count it up from
// the band's last row.
BOOL FltOrderedRgbToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return ImgOrderedRgbToVga4(context, ditherer, errors, width, height, destination, destinationStride,
                               destinationTable, destinationBitOffset, source, sourceStride, sourceTable, phaseX,
                               phaseY + height - 1);
}

BOOL FltOrderedGreyToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return ImgOrderedGreyToVga4(context, ditherer, errors, width, height, destination, destinationStride,
                                destinationTable, destinationBitOffset, source, sourceStride, sourceTable, phaseX,
                                phaseY + height - 1);
}

BOOL FltOrderedIndexedToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return ImgOrderedIndexedToVga4(context, ditherer, errors, width, height, destination, destinationStride,
                                   destinationTable, destinationBitOffset, source, sourceStride, sourceTable, phaseX,
                                   phaseY + height - 1);
}

BOOL FltDiffuseRgbToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToVga4(IMG_DITHER_ROWS, ImgRgbSource{}, false);
}

BOOL FltDiffuseGreyToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToVga4(IMG_DITHER_ROWS, ImgGreySource{}, true);
}

BOOL FltDiffuseIndexedToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToVga4(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable), true);
}
