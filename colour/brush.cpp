// Colour brushes: a solid brush of the device colour, or on a palette display an 8x8 ordered
// dither of the palette's colour cube and grey ramp for a colour the palette cannot show.
#include "colour/colour_internal.h"
#include "colour/colourfx.h"

#include "platform/gdi/gdi.h"

#include <cmath>
#include <cstring>

namespace {

// The standard 8x8 Bayer matrix: each pixel's dither rank, row by row as stored.
constexpr BYTE kBayer[64] = {0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                             12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                             3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                             15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

// The packed pattern: header, 64 palette indexes, 64 pixels, in a block of the size the brush
// code has always used.
constexpr DWORD kPatternBlock = 236;
constexpr DWORD kHeaderSize = 40;
constexpr DWORD kPixelsAt = kHeaderSize + 64 * sizeof(WORD);

// How a palette device's palette is laid out: an L x L x L colour cube, then G greys.
struct DitherGeometry {
    unsigned levels; // L
    unsigned greys;  // G
};

bool ditherGeometry(HDC dc, DitherGeometry* out)
{
    if (!(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE))
        return false;
    long long n = GetDeviceCaps(dc, SIZEPALETTE);
    if (4 * n + 8 > 64000)
        n = 16000;
    if (n < 32)
        return false;
    // Truncating the floating-point cube root matters: for 236 entries it falls just below 6.
    unsigned levels = static_cast<unsigned>(std::pow(static_cast<double>(n - 20), 1.0 / 3.0));
    long long greys = n - static_cast<long long>(levels) * levels * levels - 20;
    out->levels = levels;
    out->greys = static_cast<unsigned>(greys < 0 ? 0 : greys > 256 ? 256 : greys);
    return true;
}

// Between palette level lo (value vlo) and the next (vhi) a channel value c is shown by the
// upper level on this many of the 64 pixels.
unsigned upperCount(unsigned c, unsigned lo, unsigned steps)
{
    unsigned vlo = lo * 255 / steps, vhi = (lo + 1) * 255 / steps;
    return (c - vlo) * 64 / (vhi - vlo);
}

// The colour table: entry v is the palette index of the pixels of dither rank v.
void fillDitherTable(WORD table[64], unsigned red, unsigned green, unsigned blue, const DitherGeometry& g)
{
    unsigned cube = g.levels * g.levels * g.levels;
    if (red == green && green == blue) {
        unsigned steps = g.greys - 1;
        unsigned lo = red * steps / 255;
        unsigned count = lo == steps ? 0 : upperCount(red, lo, steps);
        for (unsigned v = 0; v < 64; ++v)
            table[v] = static_cast<WORD>(cube + lo + (v < count ? 1 : 0));
        return;
    }
    for (unsigned v = 0; v < 64; ++v)
        table[v] = 0;
    unsigned steps = g.levels - 1;
    for (unsigned c : {red, green, blue}) {
        unsigned lo = c * steps / 255;
        unsigned count = lo == steps ? 0 : upperCount(c, lo, steps);
        for (unsigned v = 0; v < 64; ++v)
            table[v] = static_cast<WORD>(table[v] * g.levels + lo + (v < count ? 1 : 0));
    }
}

HBRUSH createDitherBrush(unsigned red, unsigned green, unsigned blue, const DitherGeometry& g)
{
    MemHandle handle = MemAlloc(0, 0, kPatternBlock);
    BYTE* block = static_cast<BYTE*>(MemLock(handle, 0));
    if (!block) {
        MemFree(handle);
        return nullptr;
    }
    BITMAPINFOHEADER header = {};
    header.biSize = kHeaderSize;
    header.biWidth = 8;
    header.biHeight = 8;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biClrUsed = 64;
    header.biClrImportant = 64;
    std::memcpy(block, &header, sizeof header);
    WORD table[64];
    fillDitherTable(table, red, green, blue, g);
    std::memcpy(block + kHeaderSize, table, sizeof table);
    std::memcpy(block + kPixelsAt, kBayer, sizeof kBayer);
    HBRUSH brush = CreateDIBPatternBrushPt(block, DIB_PAL_COLORS);
    MemFree(handle);
    return brush;
}

bool strictlyBetween(unsigned c)
{
    return c > 0 && c < 255;
}

} // namespace

HBRUSH ClrCreateBrush(ColorContext* context, HDC dc, const ColorValue* colour, int kind)
{
    int technology = GetDeviceCaps(dc, TECHNOLOGY);
    if (kind == ClrBrushNone)
        return nullptr;
    bool black = (colour->model == ClrModelRGB && colour->comp[0] == 0 && colour->comp[1] == 0 &&
                  colour->comp[2] == 0) ||
                 (colour->model == ClrModelCMYK && colour->comp[3] == 100);
    if (black)
        return CreateSolidBrush(0);
    COLORREF ref = ClrToDeviceColorRef(context, dc, colour, kind == ClrBrushPaletteRelative);
    bool ditherOff = context && context->ditherOff;
    unsigned red = ref & 0xFF, green = (ref >> 8) & 0xFF, blue = (ref >> 16) & 0xFF;
    bool grey = red == green && green == blue;
    DitherGeometry geometry = {};
    if (!(ref & CLR_PALETTE_RELATIVE) && kind != ClrBrushPaletteRelative && technology == DT_RASDISPLAY &&
        !ditherOff && ditherGeometry(dc, &geometry) &&
        (strictlyBetween(red) || strictlyBetween(green) || strictlyBetween(blue)) && !(grey && geometry.greys == 0))
        return createDitherBrush(red, green, blue, geometry);
    if (technology == DT_METAFILE || (ditherOff && kind != ClrBrushPaletteRelative))
        ref &= 0x00FFFFFF;
    return CreateSolidBrush(ref);
}
