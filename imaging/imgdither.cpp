#include "imaging/imgdither.h"

#include "imaging/imgcolorlookup.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgditherrows.h"
#include "imaging/imgmemory.h"

#include <cstring>

namespace {

const BYTE kBayer[64] = {
    0,  32, 8,  40, 2,  34, 10, 42, //
    48, 16, 56, 24, 50, 18, 58, 26, //
    12, 44, 4,  36, 14, 46, 6,  38, //
    60, 28, 52, 20, 62, 30, 54, 22, //
    3,  35, 11, 43, 1,  33, 9,  41, //
    51, 19, 59, 27, 49, 17, 57, 25, //
    15, 47, 7,  39, 13, 45, 5,  37, //
    63, 31, 55, 23, 61, 29, 53, 21,
};

const BYTE kCluster4[64] = {
    15, 4,  8,  13, 15, 4,  8,  13, //
    10, 1,  2,  7,  10, 1,  2,  7,  //
    6,  3,  0,  11, 6,  3,  0,  11, //
    12, 9,  5,  14, 12, 9,  5,  14, //
    8,  13, 15, 4,  8,  13, 15, 4,  //
    2,  7,  10, 1,  2,  7,  10, 1,  //
    0,  11, 6,  3,  0,  11, 6,  3,  //
    5,  14, 12, 9,  5,  14, 12, 9,
};

// The 8 x 8 cell of the clustered 8 x 8 screen; the 16 x 16 tile repeats it, its lower half
// moved by four columns.
const BYTE kCluster8Cell[64] = {
    63, 58, 50, 40, 41, 51, 59, 60, //
    57, 33, 27, 18, 19, 28, 34, 52, //
    49, 26, 13, 11, 12, 15, 29, 44, //
    39, 17, 4,  3,  2,  9,  20, 42, //
    38, 16, 5,  0,  1,  10, 21, 43, //
    48, 25, 8,  6,  7,  14, 30, 45, //
    56, 32, 24, 23, 22, 31, 35, 53, //
    62, 55, 47, 37, 36, 46, 54, 61,
};

struct Cluster8Tile {
    BYTE values[256];
    Cluster8Tile()
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                values[y * 16 + x] = kCluster8Cell[(y % 8) * 8 + (y < 8 ? x : x + 4) % 8];
    }
};

const Cluster8Tile kCluster8Tile;

enum class Data { None, Matrix, Cube, SixLevel, ThirtyTwoLevel, Neighbour };

const ImgDitherMatrix* matrixOfMode(LONG mode)
{
    switch (mode) {
    case IMG_DITHER_CLUSTER4:
        return &ImgCluster4Matrix;
    case IMG_DITHER_CLUSTER8:
        return &ImgCluster8Matrix;
    default:
        return &ImgBayerMatrix;
    }
}

// What the ditherer of the mode and destination kind holds; false for the combinations
// that have no ditherer.
bool dataFor(LONG mode, const ImgColorTable* table, LONG kind, Data* data)
{
    bool standard236 = ImgGetColorTableKind(table) == IMG_TABLE_STANDARD_236;
    switch (mode) {
    case IMG_DITHER_NEAREST:
    case IMG_DITHER_DIFFUSION:
        *data = kind == IMG_DITHER_TO_TABLE && standard236 ? Data::Cube : Data::None;
        return true;
    case IMG_DITHER_BAYER:
        if (kind == IMG_DITHER_TO_BITS)
            *data = Data::Matrix;
        else if (kind == IMG_DITHER_TO_DIRECT)
            *data = Data::ThirtyTwoLevel;
        else if (table == nullptr)
            return false;
        else
            *data = standard236 ? Data::SixLevel : Data::Neighbour;
        return true;
    case IMG_DITHER_CLUSTER4:
    case IMG_DITHER_CLUSTER8:
    case IMG_DITHER_VGA:
        *data = Data::Matrix;
        return kind != IMG_DITHER_TO_DIRECT;
    default:
        return false;
    }
}

size_t bytesOf(Data data)
{
    switch (data) {
    case Data::Matrix:
        return sizeof(const ImgDitherMatrix*);
    case Data::Cube:
        return IMG_DITHER_CUBE_BYTES;
    case Data::SixLevel:
    case Data::ThirtyTwoLevel:
        return IMG_DITHER_LEVEL_BYTES;
    case Data::Neighbour:
        return IMG_DITHER_NEIGHBOUR_BYTES;
    default:
        return 4;
    }
}

// Levels at each of the 64 Bayer positions: value v becomes level q = v / step, one up where
// the remainder outweighs the threshold (63 r > step x t) and q is below top; stored as
// level x multiplier.
void fillLevelTable(BYTE* out, int step, int top, int multiplier)
{
    for (int position = 0; position < 64; ++position) {
        int t = kBayer[position];
        for (int v = 0; v < 256; ++v) {
            int q = v / step, r = v - step * q;
            out[position * 256 + v] = static_cast<BYTE>((step * t < 63 * r && q < top ? q + 1 : q) * multiplier);
        }
    }
}

int squaredDistance(const BYTE* a, const BYTE* b)
{
    int d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

void fillCubeTable(BYTE* out, const ImgColorTable* table)
{
    for (int v = 0; v < 256; ++v) {
        out[v] = static_cast<BYTE>(v / 43 * 36);
        out[256 + v] = static_cast<BYTE>(v / 43 * 6);
        out[512 + v] = static_cast<BYTE>(v / 43);
    }
    const BYTE* e = ImgTableEntries(table);
    for (int v = 0; v < 256; ++v) {
        int best = -1, bestDistance = 256;
        for (int i = 0; i < table->count && i < 256; ++i) {
            const BYTE* entry = e + 3 * i;
            if (entry[0] != entry[1] || entry[1] != entry[2])
                continue;
            int distance = entry[0] > v ? entry[0] - v : v - entry[0];
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        out[768 + v] = static_cast<BYTE>(best < 0 ? 0 : best);
    }
}

void fillNeighbourTable(BYTE* out, const ImgColorTable* table)
{
    std::memset(out, 0, IMG_DITHER_NEIGHBOUR_BYTES);
    const BYTE* e = ImgTableEntries(table);
    int count = table->count < 256 ? table->count : 256;
    for (int i = 0; i < count; ++i) {
        int best = i, bestDistance = 0;
        for (int j = 0; j < count; ++j) {
            int distance = squaredDistance(e + 3 * i, e + 3 * j);
            if (distance != 0 && (bestDistance == 0 || distance < bestDistance)) {
                best = j;
                bestDistance = distance;
            }
        }
        out[i] = static_cast<BYTE>(best);
    }
}

} // namespace

const ImgDitherMatrix ImgBayerMatrix{8, 63, kBayer};
const ImgDitherMatrix ImgCluster4Matrix{8, 16, kCluster4};
const ImgDitherMatrix ImgCluster8Matrix{16, 64, kCluster8Tile.values};

ImgDitherer* ImgCreateDitherer(LONG mode, const ImgColorTable* table, LONG kind)
{
    if (kind < IMG_DITHER_TO_BITS || kind > IMG_DITHER_TO_DIRECT)
        return nullptr;
    if (kind != IMG_DITHER_TO_TABLE)
        table = nullptr;
    Data data = Data::None;
    if (!dataFor(mode, table, kind, &data))
        return nullptr;
    auto* ditherer = static_cast<ImgDitherer*>(ImgMemAlloc(sizeof(ImgDitherer) + bytesOf(data)));
    if (ditherer == nullptr)
        return nullptr;
    ditherer->mode = mode;
    ditherer->data = reinterpret_cast<BYTE*>(ditherer + 1);
    switch (data) {
    case Data::Matrix: {
        const ImgDitherMatrix* matrix = matrixOfMode(mode);
        std::memcpy(ditherer->data, &matrix, sizeof matrix);
        break;
    }
    case Data::Cube:
        fillCubeTable(ditherer->data, table);
        break;
    case Data::SixLevel:
        fillLevelTable(ditherer->data, 51, 5, 1);
        break;
    case Data::ThirtyTwoLevel:
        fillLevelTable(ditherer->data, 8, 31, 8);
        break;
    case Data::Neighbour:
        fillNeighbourTable(ditherer->data, table);
        break;
    case Data::None:
        std::memset(ditherer->data, 0, 4);
        break;
    }
    return ditherer;
}

BOOL ImgDestroyDitherer(ImgDitherer* ditherer)
{
    if (ditherer == nullptr)
        return FALSE;
    ImgMemFree(ditherer);
    return TRUE;
}

LONG ImgGetDitherMode(const ImgDitherer* ditherer)
{
    return ditherer != nullptr ? ditherer->mode : 0;
}

const ImgDitherMatrix* ImgDithererMatrix(const ImgDitherer* ditherer)
{
    if (ditherer == nullptr || ditherer->mode < IMG_DITHER_BAYER || ditherer->mode > IMG_DITHER_VGA)
        return nullptr;
    // Mode 3 holds a level or neighbour table instead for the other destination kinds; none
    // of those starts with the address of a matrix.
    const ImgDitherMatrix* matrix = nullptr;
    std::memcpy(&matrix, ditherer->data, sizeof matrix);
    if (matrix == &ImgBayerMatrix || matrix == &ImgCluster4Matrix || matrix == &ImgCluster8Matrix)
        return matrix;
    return nullptr;
}

SHORT* ImgAllocDiffusionRow(LONG width)
{
    if (width < 0)
        return nullptr;
    size_t bytes = static_cast<size_t>(width) * 6 + 24;
    auto* row = static_cast<SHORT*>(ImgMemAlloc(bytes));
    if (row != nullptr)
        std::memset(row, 0, bytes);
    return row;
}

void ImgVga16Entry(LONG index, int* bgr)
{
    if (index == 8) {
        bgr[0] = bgr[1] = bgr[2] = 192;
        return;
    }
    int level = index < 8 ? 128 : 255;
    bgr[0] = (index >> 2 & 1) * level;
    bgr[1] = (index >> 1 & 1) * level;
    bgr[2] = (index & 1) * level;
}

bool ImgPrepareNearest(ImgColorTable* table)
{
    if (table == nullptr || table->count < 1)
        return false;
    return (table->lookupKind == 1 && table->lookup != nullptr) || ImgAttachColorLookup(table, 1);
}

LONG ImgNearestEntry(ImgColorTable* table, int red, int green, int blue)
{
    return ImgLookupNearestIndex(table->lookup, static_cast<BYTE>(red), static_cast<BYTE>(green),
                                 static_cast<BYTE>(blue), ImgTableEntries(table));
}
