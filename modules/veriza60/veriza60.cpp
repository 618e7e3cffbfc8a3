// The texture engine shipped with the program: procedural textures painted with integer
// arithmetic only, so that a texture's pixels are the same on every machine and build. Every
// pattern is periodic over the bitmap, so copies of a tile meet without a seam.
#include "fills/txrengine.h"

#include "platform/gdi/gdi.h"
#include "platform/system/globalmem.h"
#include "platform/system/modules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kFixedOne = 65536;
constexpr int kNoiseMax = 65535;

uint32_t hash3(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0xc2b2ae35u;
    h ^= h >> 15;
    return h;
}

LONG clampValue(LONG value, LONG low, LONG high)
{
    return std::min(std::max(value, low), high);
}

struct Rgb {
    int r, g, b;
};

// A colour parameter: three percentages at values[index].
Rgb colourAt(const LONG* values, int index)
{
    auto channel = [&](int i) { return clampValue(values[index + i], 0, 100) * 255 / 100; };
    return Rgb{channel(0), channel(1), channel(2)};
}

// c1 where v is 0, c2 where v is kNoiseMax.
Rgb blend(Rgb c1, Rgb c2, int v)
{
    auto mix = [v](int a, int b) { return a + static_cast<int>((static_cast<int64_t>(b - a) * v) / kNoiseMax); };
    return Rgb{mix(c1.r, c2.r), mix(c1.g, c2.g), mix(c1.b, c2.b)};
}

Rgb shade(Rgb c, int percent)
{
    auto scale = [percent](int a) { return clampValue(a * (100 + percent) / 100, 0, 255); };
    return Rgb{scale(c.r), scale(c.g), scale(c.b)};
}

// The pixel rows of a 24-bit packed DIB, bottom row first.
struct Canvas {
    BYTE* bits = nullptr;
    LONG width = 0;
    LONG height = 0;
    LONG stride = 0;

    void set(LONG x, LONG y, Rgb c) const
    {
        BYTE* p = bits + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
        p[0] = static_cast<BYTE>(c.b);
        p[1] = static_cast<BYTE>(c.g);
        p[2] = static_cast<BYTE>(c.r);
    }
};

// Smooth weight of a fraction t of kFixedOne: 3t^2 - 2t^3.
int64_t smooth(int64_t t)
{
    return ((t * t) >> 16) * (3 * kFixedOne - 2 * t) >> 16;
}

// Value noise on a lattice of cellsX x cellsY cells over the canvas, wrapping at its edges;
// 0 to kNoiseMax.
int noiseAt(const Canvas& canvas, LONG x, LONG y, int cellsX, int cellsY, uint32_t seed)
{
    int64_t fx = static_cast<int64_t>(x) * cellsX * kFixedOne / canvas.width;
    int64_t fy = static_cast<int64_t>(y) * cellsY * kFixedOne / canvas.height;
    int ix = static_cast<int>(fx >> 16), iy = static_cast<int>(fy >> 16);
    int64_t sx = smooth(fx & 0xFFFF), sy = smooth(fy & 0xFFFF);
    uint32_t x0 = static_cast<uint32_t>(ix % cellsX), x1 = static_cast<uint32_t>((ix + 1) % cellsX);
    uint32_t y0 = static_cast<uint32_t>(iy % cellsY), y1 = static_cast<uint32_t>((iy + 1) % cellsY);
    int64_t v00 = hash3(x0, y0, seed) & 0xFFFF, v10 = hash3(x1, y0, seed) & 0xFFFF;
    int64_t v01 = hash3(x0, y1, seed) & 0xFFFF, v11 = hash3(x1, y1, seed) & 0xFFFF;
    int64_t a = v00 + (((v10 - v00) * sx) >> 16);
    int64_t b = v01 + (((v11 - v01) * sx) >> 16);
    return static_cast<int>(a + (((b - a) * sy) >> 16));
}

// Octaves of noise, each with twice the cells and half the weight of the one before.
int fractalAt(const Canvas& canvas, LONG x, LONG y, int cells, int octaves, uint32_t seed)
{
    int64_t sum = 0, weights = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        int64_t weight = int64_t(1) << (octaves - 1 - octave);
        sum += noiseAt(canvas, x, y, cells << octave, cells << octave, seed + static_cast<uint32_t>(octave)) * weight;
        weights += weight;
    }
    return static_cast<int>(sum / weights);
}

void paintClouds(const Canvas& canvas, const LONG* v)
{
    uint32_t seed = static_cast<uint32_t>(v[0]);
    int cells = std::max<LONG>(1, 100 / clampValue(v[1], 1, 100));
    int octaves = clampValue(v[2], 1, 6);
    Rgb c1 = colourAt(v, 3), c2 = colourAt(v, 6);
    for (LONG y = 0; y < canvas.height; ++y)
        for (LONG x = 0; x < canvas.width; ++x)
            canvas.set(x, y, blend(c1, c2, fractalAt(canvas, x, y, cells, octaves, seed)));
}

void paintBricks(const Canvas& canvas, const LONG* v)
{
    int perRow = std::max<LONG>(1, (100 + clampValue(v[0], 5, 100) / 2) / clampValue(v[0], 5, 100));
    int courses = std::max<LONG>(1, (100 + clampValue(v[1], 5, 100) / 2) / clampValue(v[1], 5, 100));
    // Every other course is shifted by half a brick: an even count of courses wraps cleanly.
    courses += courses % 2;
    int mortar = clampValue(v[2], 0, 50);
    int variation = clampValue(v[3], 0, 100);
    uint32_t seed = static_cast<uint32_t>(v[4]);
    Rgb brick = colourAt(v, 5), joint = colourAt(v, 8);
    // Half the mortar on each side of a brick, in 256ths of the brick's height and width.
    const int64_t brickWidth = std::max<int64_t>(1, int64_t(canvas.width) / perRow);
    const int64_t brickHeight = std::max<int64_t>(1, int64_t(canvas.height) / courses);
    const int64_t halfY = mortar * 256 / 200;
    const int64_t halfX = halfY * brickHeight / brickWidth;
    for (LONG y = 0; y < canvas.height; ++y) {
        int64_t ry = int64_t(y) * courses * 256 / canvas.height;
        int course = static_cast<int>(ry >> 8);
        int64_t ly = ry & 0xFF;
        LONG shift = course % 2 ? canvas.width / perRow / 2 : 0;
        for (LONG x = 0; x < canvas.width; ++x) {
            LONG bx = (x + shift) % canvas.width;
            int64_t rx = int64_t(bx) * perRow * 256 / canvas.width;
            int64_t lx = rx & 0xFF;
            int grain = (noiseAt(canvas, x, y, 64, 64, seed + 7) - kNoiseMax / 2) * 8 / kNoiseMax;
            if (ly < halfY || ly >= 256 - halfY || lx < halfX || lx >= 256 - halfX) {
                canvas.set(x, y, shade(joint, grain));
                continue;
            }
            uint32_t index = hash3(static_cast<uint32_t>(rx >> 8), static_cast<uint32_t>(course), seed);
            int tone = variation ? static_cast<int>(index % static_cast<uint32_t>(2 * variation + 1)) - variation : 0;
            canvas.set(x, y, shade(brick, tone / 2 + grain));
        }
    }
}

void paintWood(const Canvas& canvas, const LONG* v)
{
    int rings = clampValue(v[0], 1, 64);
    int warp = clampValue(v[1], 0, 100);
    uint32_t seed = static_cast<uint32_t>(v[2]);
    Rgb c1 = colourAt(v, 3), c2 = colourAt(v, 6);
    for (LONG y = 0; y < canvas.height; ++y) {
        int64_t along = int64_t(y) * rings * kFixedOne / canvas.height;
        for (LONG x = 0; x < canvas.width; ++x) {
            int64_t bend = int64_t(fractalAt(canvas, x, y, 2, 3, seed) - kNoiseMax / 2) * warp * 4 / 100;
            int64_t ring = (along + bend) & 0xFFFF;
            int64_t tone = ring < 0x8000 ? ring * 2 : (0xFFFF - ring) * 2;
            canvas.set(x, y, blend(c1, c2, static_cast<int>(std::min<int64_t>(tone, kNoiseMax))));
        }
    }
}

void paintGranite(const Canvas& canvas, const LONG* v)
{
    int density = clampValue(v[0], 0, 100);
    uint32_t seed = static_cast<uint32_t>(v[1]);
    Rgb base = colourAt(v, 2), speck1 = colourAt(v, 5), speck2 = colourAt(v, 8);
    for (LONG y = 0; y < canvas.height; ++y) {
        for (LONG x = 0; x < canvas.width; ++x) {
            uint32_t h = hash3(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed);
            if (static_cast<int>(h % 1000) < density * 4) {
                canvas.set(x, y, (h >> 16) & 1 ? speck1 : speck2);
                continue;
            }
            int cloud = fractalAt(canvas, x, y, 4, 4, seed + 3);
            canvas.set(x, y, shade(base, (cloud - kNoiseMax / 2) * 30 / kNoiseMax));
        }
    }
}

BOOL engineProc(HGLOBAL* dib, const TxrEngineParams* params)
{
    if (!dib || !*dib || !params)
        return FALSE;
    const size_t size = GlobalSize(*dib);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(*dib));
    if (!header)
        return FALSE;
    BOOL painted = FALSE;
    if (size >= sizeof(BITMAPINFOHEADER) && header->biSize == sizeof(BITMAPINFOHEADER) && header->biWidth > 0 &&
        header->biHeight > 0 && header->biBitCount == 24 && header->biCompression == BI_RGB) {
        Canvas canvas;
        canvas.width = header->biWidth;
        canvas.height = header->biHeight;
        canvas.stride = (canvas.width * 3 + 3) / 4 * 4;
        if ((size - sizeof(BITMAPINFOHEADER)) / static_cast<size_t>(canvas.stride) >= static_cast<size_t>(canvas.height)) {
            canvas.bits = reinterpret_cast<BYTE*>(header) + sizeof(BITMAPINFOHEADER);
            painted = TRUE;
            switch (params->procedure) {
            case kTxrProcClouds:
                paintClouds(canvas, params->values);
                break;
            case kTxrProcBricks:
                paintBricks(canvas, params->values);
                break;
            case kTxrProcWood:
                paintWood(canvas, params->values);
                break;
            case kTxrProcGranite:
                paintGranite(canvas, params->values);
                break;
            default:
                painted = FALSE;
                break;
            }
        }
    }
    GlobalUnlock(*dib);
    return painted;
}

const ModuleExport kExports[] = {
    {TXR_ENGINE_PROC_NAME, 1, reinterpret_cast<FARPROC>(&engineProc)},
    {nullptr, 0, nullptr},
};

} // namespace

void TxrEngineRegister()
{
    (void)platform::ModuleRegisterBuiltin(TXR_ENGINE_DEFAULT_LIBRARY, kExports);
}
