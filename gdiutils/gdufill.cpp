// The fill of a closed path on a device context: uniform colours, the PostScript halftone, and
// the complex fills (fountains, two-colour patterns) confined to the shape by a clip or by the
// exclusive-or mask way; the metafile route that records solid polygons only.
#include "gdiutils/gdufill_internal.h"

#include "colour/colourfx.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool isComplex(WORD type)
{
    return type == FillTypeFountain || (type >= 7 && type <= 11);
}

int brushKind(const GduDrawContext* context)
{
    return context->paletteMode == 2 ? ClrBrushPaletteRelative : ClrBrushNormal;
}

// The metafile route: solid polygons only, complex fills as grey.
// 1, or 0 when a band could not be painted.
int fillOnMetafile(GduDrawContext* context, int count, const POINT* points, const BYTE* types,
                   const FillRecord* fill)
{
    COLORREF colour;
    if (fill->type == FillTypeUniform) {
        const auto* uniform = reinterpret_cast<const FillUniform*>(fill);
        colour = ClrToDeviceColorRef(context->colorContext, context->dc->hdc, &uniform->color,
                                     context->paletteMode == 2);
    } else if (fill->type == FillTypeFountain) {
        // Fountains are cut into bands of their step colours.
        static const decltype(&GduFountainLinear) kGenerators[4] = {GduFountainLinear, GduFountainRadial,
                                                                   GduFountainConical, GduFountainSquare};
        const auto* fountain = reinterpret_cast<const FillFountain*>(fill);
        if (fountain->kind < 1 || fountain->kind > 4)
            return 0;
        return kGenerators[fountain->kind - 1](points, types, count, nullptr, context->fountainSteps, fill,
                                               GduFillBandProc, context);
    } else if (fill->type >= 6 && fill->type <= 11) {
        colour = RGB(0x80, 0x80, 0x80);
    } else {
        return 1;
    }
    return GduFillBandProc(points, types, count, colour, context) ? 1 : 0;
}

// Monochrome pattern bitmap of a fill of type 7 or 8: the 40-byte header, two colours, then
// rows of 16-bit words. Null unless the block is a valid monochrome pattern of at most 256 x 256.
HBITMAP patternBitmap(MemHandle block, int* width, int* height)
{
    const BYTE* p = static_cast<const BYTE*>(MemLock(block, 0));
    DWORD size = MemSize(block);
    if (!p || size < 48)
        return nullptr;
    LONG w, h;
    WORD planes, bits;
    DWORD compression, coloursUsed, coloursImportant;
    std::memcpy(&w, p + 4, 4);
    std::memcpy(&h, p + 8, 4);
    std::memcpy(&planes, p + 12, 2);
    std::memcpy(&bits, p + 14, 2);
    std::memcpy(&compression, p + 16, 4);
    std::memcpy(&coloursUsed, p + 32, 4);
    std::memcpy(&coloursImportant, p + 36, 4);
    // A colour count of its own would move the bits away from the two colours the block holds.
    if (w < 1 || w > 256 || h < 1 || h > 256 || planes != 1 || bits != 1 || compression != 0 || coloursUsed != 0 ||
        coloursImportant != 0)
        return nullptr;
    DWORD rowBytes = DWORD((w + 15) / 16) * 2;
    if (size < 48 + rowBytes * DWORD(h))
        return nullptr;
    *width = w;
    *height = h;
    return CreateBitmap(w, h, 1, 1, p + 48);
}

// Tiles a two-colour pattern over the layout rectangle in device units.
int paintPattern(GduDrawContext* context, const POINT* points, int pointCount,
                 const WorldRect* shapeBounds, const WorldRect* layout,
                 const FillTwoColorPattern* fill, int copyMode, const INT* counts,
                 int polygonCount)
{
    ScaledDC* sdc = context->dc;
    HDC dc = sdc->hdc;
    int pw = 0, ph = 0;
    HBITMAP pattern = patternBitmap(fill->pattern, &pw, &ph);
    if (!pattern)
        return 0;
    int fx, fy;
    gduScalingFactor(dc, &fx, &fy);
    int tw = SdcWorldToDeviceX(sdc, fill->tile.tileWidth) / fx;
    int th = -SdcWorldToDeviceY(sdc, fill->tile.tileHeight) / fy;
    if (tw == 0)
        tw = 1;
    if (th == 0)
        th = 1;
    // The tile bitmap has the tile's device size; a huge tile is rendered at a whole multiple of
    // the pattern below 393216 pixels and stretched when blitted.
    int bw = std::abs(tw), bh = std::abs(th);
    if (int64_t(bw) * bh > 0x60000) {
        int m = 1;
        while (int64_t(pw) * (m + 1) * ph * (m + 1) < 0x60000)
            ++m;
        bw = pw * m;
        bh = ph * m;
    }
    HDC patternDc = CreateCompatibleDC(dc);
    HDC tileDc = CreateCompatibleDC(dc);
    HBITMAP tile = CreateBitmap(bw, bh, 1, 1, nullptr);
    int result = 0;
    if (patternDc && tileDc && tile) {
        DcSelect selectedPattern(patternDc, pattern);
        DcSelect selectedTile(tileDc, tile);
        SetStretchBltMode(tileDc, BLACKONWHITE);
        StretchBlt(tileDc, tw < 0 ? bw - 1 : 0, th < 0 ? bh - 1 : 0, tw < 0 ? -bw : bw,
                   th < 0 ? -bh : bh, patternDc, 0, 0, pw, ph, SRCCOPY);
        HBRUSH first = ClrCreateBrush(context->colorContext, dc, &fill->foreground, brushKind(context));
        HBRUSH second = ClrCreateBrush(context->colorContext, dc, &fill->background, brushKind(context));
        if (first && second) {
            result = 1;
            if (copyMode) {
                DcSelect selectedBrush(dc, second);
                DcSelect selectedPen(dc, GetStockObject(NULL_PEN));
                SetPolyFillMode(dc, context->polyFillMode);
                GduDrawPolygons(context, points, counts, polygonCount, pointCount);
            }
            const RECT area = gduDeviceRect(sdc, layout);
            const RECT shape = gduDeviceRect(sdc, shapeBounds);
            const int stepX = std::abs(tw), stepY = std::abs(th);
            // The brushes the tiles are painted with go back with the rest of the state.
            DcSave saved(dc);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            SetStretchBltMode(dc, COLORONCOLOR);
            auto blit = [&](POINT at, HBRUSH b, DWORD rop) {
                SelectObject(dc, b);
                StretchBlt(dc, at.x, at.y, stepX, stepY, tileDc, 0, 0, bw, bh, rop);
            };
            for (POINT at : gduTilePositions(area, shape, stepX, stepY, fill->tile, false)) {
                if (copyMode) {
                    blit(at, first, GetROP2(dc) == R2_NOTCOPYPEN ? 0x8B0666 : 0xB8074A);
                } else {
                    blit(at, first, 0x9A0709);
                    blit(at, second, 0x6A01E9);
                }
            }
        }
        if (first)
            DeleteObject(first);
        if (second)
            DeleteObject(second);
    }
    if (tile)
        DeleteObject(tile);
    if (tileDc)
        DeleteDC(tileDc);
    if (patternDc)
        DeleteDC(patternDc);
    DeleteObject(pattern);
    return result;
}

} // namespace

std::vector<POINT> gduTilePositions(RECT area, RECT shape, int stepX, int stepY, const FillTileParams& tile,
                                    bool alignOffsets)
{
    constexpr int64_t kMaxTiles = 4000000;
    std::vector<POINT> out;
    auto percentOf = [](int percent, int size) {
        return percent != 0 && percent != 100 ? int(int64_t(size) * percent / 100) : 0;
    };
    auto align = [alignOffsets](int offset) { return alignOffsets ? gduRoundTo8(offset) : offset; };
    const int offX = align(percentOf(tile.firstOffsetX, stepX));
    const int offY = align(percentOf(tile.firstOffsetY, stepY));
    const int64_t originX = int64_t(area.left) - (offX ? stepX - offX : 0);
    const int64_t originY = int64_t(area.top) - (offY ? stepY - offY : 0);
    const bool columns = (tile.tileFlags & FillTileColumnOffset) != 0;
    const int shift = tile.rowColumnOffset != 100 ? tile.rowColumnOffset : 0;
    const int64_t top = std::max<int64_t>(area.top, shape.top) - 2 * int64_t(stepY);
    const int64_t bottom = std::min<int64_t>({area.bottom, shape.bottom, kSdcLimit});
    const int64_t left = std::max<int64_t>(area.left, shape.left) - 2 * int64_t(stepX);
    const int64_t right = std::min<int64_t>({area.right, shape.right, kSdcLimit});
    const int64_t firstRow = std::max<int64_t>(-1, (top - originY) / stepY);
    const int64_t firstCol = std::max<int64_t>(-1, (left - originX) / stepX);
    const int64_t rows = (bottom - originY) / stepY - firstRow + 2;
    const int64_t cols = (right - originX) / stepX - firstCol + 2;
    if (rows <= 0 || cols <= 0 || rows * cols > kMaxTiles)
        return out;
    for (int64_t row = firstRow; row < firstRow + rows; ++row) {
        for (int64_t col = firstCol; col < firstCol + cols; ++col) {
            int64_t x = originX + col * stepX, y = originY + row * stepY;
            if (shift) {
                if (columns)
                    y += (col * shift * stepY / 100) % stepY;
                else
                    x += (row * shift * stepX / 100) % stepX;
            }
            if (x >= shape.right || x + stepX <= shape.left || y >= shape.bottom || y + stepY <= shape.top)
                continue;
            out.push_back({LONG(x), LONG(y)});
        }
    }
    return out;
}

RECT gduDeviceRect(ScaledDC* sdc, const WorldRect* world)
{
    RECT in{world->left, world->top, world->right, world->bottom}, out;
    SdcWorldToDeviceRect(sdc, &in, &out);
    if (out.left > out.right)
        std::swap(out.left, out.right);
    if (out.top > out.bottom)
        std::swap(out.top, out.bottom);
    return out;
}

DWORD GduFillRecordSize(const FillRecord* record)
{
    if (!record)
        return sizeof(FillFountain);
    switch (record->type) {
    case FillTypeUniform:
        return 32;
    case FillTypeFountain: {
        const auto* f = reinterpret_cast<const FillFountain*>(record);
        return 52 + 16 * DWORD(std::min<WORD>(f->stopCount, FILL_FOUNTAIN_MAX_STOPS));
    }
    case FillTypePostScript:
        return 18;
    case 7:
    case 8:
        return 64;
    case 9:
    case 10:
        return 48;
    case 11:
        return 252;
    default:
        return 4;
    }
}

int GduCopyFillRecord(FillRecord* destination, const FillRecord* source)
{
    std::memcpy(destination, source, GduFillRecordSize(source));
    return 1;
}

int GduFillPolygonWithColor(GduDrawContext* context, const POINT* points, int count,
                            const ColorValue* colour)
{
    HDC dc = context->dc->hdc;
    HBRUSH brush = ClrCreateBrush(context->colorContext, dc, colour, brushKind(context));
    if (!brush)
        return 0;
    INT counts[2] = {count, 0};
    int result;
    {
        DcSelect selectedBrush(dc, brush);
        result = GduDrawPolygons(context, points, counts, 1, count) ? 1 : 0;
    }
    DeleteObject(brush);
    return result;
}

int CALLBACK GduFillBandProc(const POINT* points, const BYTE* types, int count, COLORREF rgb,
                             void* userData)
{
    auto* context = static_cast<GduDrawContext*>(userData);
    if (count <= 0)
        return 1;
    HDC dc = context->dc->hdc;
    HBRUSH brush = CreateSolidBrush(rgb & 0xFFFFFF);
    if (!brush)
        return 0;
    bool drawn = true;
    {
        DcSelect selectedBrush(dc, brush);
        DcSelect selectedPen(dc, GetStockObject(NULL_PEN));
        SetPolyFillMode(dc, context->polyFillMode);
        const POINT* polyPoints;
        const INT* counts;
        int total, polygons;
        GduPathToPolygons(context, types, points, count, &polyPoints, &counts, &total, &polygons,
                          nullptr, nullptr);
        if (polygons > 0)
            drawn = GduDrawPolygons(context, polyPoints, counts, polygons, total) != 0;
    }
    DeleteObject(brush);
    return drawn ? 1 : 0;
}

int GduDrawComplexFill(GduDrawContext* context, const POINT* points, int pointCount,
                       const WorldRect* shapeBounds, const WorldRect* layout,
                       const FillRecord* fill, int copyMode, const INT* counts,
                       int polygonCount, int maskPass)
{
    if (!context || !context->dc || !fill || !layout || !shapeBounds)
        return 0;
    switch (fill->type) {
    case FillTypeFountain:
        return gduPaintFountain(context, points, pointCount, shapeBounds, layout,
                                reinterpret_cast<const FillFountain*>(fill), copyMode);
    case 7:
    case 8:
        return paintPattern(context, points, pointCount, shapeBounds, layout,
                            reinterpret_cast<const FillTwoColorPattern*>(fill), copyMode, counts,
                            polygonCount);
    case 9:
    case 10:
    case 11:
        return gduPaintTiles(context, shapeBounds, layout, reinterpret_cast<const FillPatternTile*>(fill),
                             copyMode, maskPass);
    default:
        return 0;
    }
}

int GduFillPolygonGroup(GduDrawContext* context, const POINT* points, int pointCount,
                        const FillRecord* fill, const INT* counts, int polygonCount, int copyMode,
                        const WorldRect* shapeBounds, const WorldRect* layout)
{
    HDC dc = context->dc->hdc;
    HBRUSH brush = nullptr;
    bool created = false;
    if (fill->type == FillTypeUniform) {
        const auto* uniform = reinterpret_cast<const FillUniform*>(fill);
        brush = ClrCreateBrush(context->colorContext, dc, &uniform->color, brushKind(context));
        if (!brush)
            return 0;
        created = true;
    } else if (isComplex(fill->type)) {
        if (copyMode)
            return GduDrawComplexFill(context, points, pointCount, shapeBounds, layout, fill, 1,
                                      counts, polygonCount, 0);
        brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    } else if (fill->type == FillTypePostScript) {
        brush = GduHalftoneBrush();
        if (!brush)
            return 0;
    } else {
        return 0;
    }
    int result;
    {
        DcSelect selectedBrush(dc, brush);
        DcSelect selectedPen(dc, GetStockObject(NULL_PEN));
        SetPolyFillMode(dc, context->polyFillMode);
        result = GduDrawPolygons(context, points, counts, polygonCount, pointCount) ? 1 : 0;
    }
    if (created)
        DeleteObject(brush);
    return result;
}

int GduFillPathOnDC(GduDrawContext* context, int count, const POINT* points, const BYTE* types,
                    const FillRecord* fill, const WorldRect* layout)
{
    if (!fill || fill->type == FillTypeNone || count <= 0 || !context || !context->dc)
        return 1;
    if (GduDeviceTechnology(context->dc->hdc) == DT_METAFILE)
        return fillOnMetafile(context, count, points, types, fill);
    WorldRect shapeBounds;
    GduPolygonBounds(context->dc, points, count, &shapeBounds);
    const POINT* polyPoints;
    const INT* counts;
    const INT* groups;
    int total = 0, polygons = 0, groupCount = 0;
    GduPathToPolygons(context, types, points, count, &polyPoints, &counts, &total, &polygons,
                      &groups, &groupCount);
    if (polygons <= 0)
        return 1;
    WorldRect polygonBounds;
    GduPolygonBounds(context->dc, polyPoints, total, &polygonBounds);
    GduAddDrawnBounds(&polygonBounds);
    const bool complex = isComplex(fill->type);
    const WorldRect& lay = layout ? *layout : shapeBounds;
    GduFillClip* clip = nullptr;
    if (complex) {
        clip = GduBeginFillClip(context, count, points, types, polyPoints, total, polygons, counts);
        if (!clip && !GduDrawComplexFill(context, polyPoints, total, &shapeBounds, &lay, fill, 0,
                                         counts, polygons, 1))
            return 0;
    }
    int first = 0, at = 0;
    for (int g = 0; g < std::max(groupCount, 1); ++g) {
        int n = groupCount > 0 ? groups[g] : polygons;
        int points_in_group = 0;
        for (int i = 0; i < n; ++i)
            points_in_group += counts[first + i];
        if (!GduFillPolygonGroup(context, polyPoints + at, points_in_group, fill, counts + first, n,
                                 clip ? 1 : 0, &shapeBounds, &lay)) {
            // Without a clip the first exclusive-or pass is on the device; the second one takes
            // it off again, so that a failed fill leaves what lay beneath as it was.
            if (clip)
                GduEndFillClip(context, clip);
            else if (complex)
                GduDrawComplexFill(context, polyPoints, total, &shapeBounds, &lay, fill, 0, counts,
                                   polygons, 0);
            return 0;
        }
        first += n;
        at += points_in_group;
    }
    if (complex) {
        if (clip)
            GduEndFillClip(context, clip);
        else if (!GduDrawComplexFill(context, polyPoints, total, &shapeBounds, &lay, fill, 0, counts,
                                     polygons, 0))
            return 0;
    }
    return 1;
}
