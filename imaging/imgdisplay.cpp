// Drawing the tiles of a display: each tile's source pixels copied into a tile image, brought
// to a form the screen takes (colour-managed, reduced and dithered for screens of 8 bits or
// fewer) and stretched onto the device.
#include "imaging/imgscreen.h"

#include "colour/cms.h"
#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgdiffuse.h"
#include "imaging/imgditherrows.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "imaging/imgnearest.h"
#include "imaging/imgordered.h"
#include "imaging/imgpaste.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

enum class TileRoutine { Bits, Reduce, DeviceStretch, SoftwareScale, ConvertScale };
enum class Working { Rgb, Grey, GreyWithTable, Paletted };

struct KernelRow {
    ImgDitherKernel rgb, grey, indexed;
};

// The conversion kernel for the screen depth, the working format and the dither mode; NULL
// where the screen takes the pixels as they are. buffer tells that it diffuses errors.
ImgDitherKernel conversionKernel(const ImgScreenContext* screen, Working working, bool* buffer)
{
    static const KernelRow diffuseMono{ImgDiffuseRgbToMono, ImgDiffuseGreyToMono, ImgDiffuseIndexedToMono};
    static const KernelRow orderedMono{ImgOrderedRgbToMono, ImgOrderedGreyToMono, ImgOrderedIndexedToMono};
    static const KernelRow diffuseVga{ImgDiffuseRgbToVga4, ImgDiffuseGreyToVga4, ImgDiffuseIndexedToVga4};
    static const KernelRow orderedVga{ImgOrderedRgbToVga4, ImgOrderedGreyToVga4, ImgOrderedIndexedToVga4};
    static const KernelRow nearestVga{ImgNearestRgbToVga4, ImgNearestGreyToVga4, ImgNearestIndexedToVga4};
    static const KernelRow diffuseCube{ImgDiffuseRgbToCube, ImgDiffuseGreyToCube, ImgDiffuseIndexedToCube};
    static const KernelRow orderedCube{ImgOrderedRgbToCube, ImgOrderedGreyToCube, ImgOrderedIndexedToCube};
    static const KernelRow nearestCube{ImgNearestRgbToCube, ImgNearestGreyToCube, ImgNearestIndexedToCube};
    static const KernelRow orderedVga8{ImgOrderedRgbToVga8, ImgOrderedGreyToVga8, ImgOrderedIndexedToVga8};
    static const KernelRow diffusePalette{ImgDiffuseRgbToPalette, ImgDiffuseGreyToPalette, ImgDiffuseIndexedToPalette};
    static const KernelRow diffuseDirect{ImgDiffuseRgbTo32Level, ImgDiffuseGreyTo32Level, nullptr};
    static const KernelRow orderedDirect{ImgOrderedRgbTo32Level, ImgOrderedGreyTo32Level, nullptr};

    const LONG mode = ImgGetDitherMode(screen->ditherer);
    const LONG depth = screen->depth;
    const KernelRow* row = nullptr;
    *buffer = mode == IMG_DITHER_DIFFUSION;
    if (depth == 1) {
        row = mode == IMG_DITHER_DIFFUSION ? &diffuseMono
              : mode == IMG_DITHER_BAYER || mode == IMG_DITHER_VGA ? &orderedMono
                                                                     : nullptr;
    } else if (depth == 4) {
        row = mode == IMG_DITHER_DIFFUSION ? &diffuseVga
              : mode == IMG_DITHER_BAYER || mode == IMG_DITHER_VGA ? &orderedVga
                                                                     : &nearestVga;
    } else if (depth == 8 && ImgGetColorTableKind(screen->colorTable) == IMG_TABLE_STANDARD_236) {
        row = mode == IMG_DITHER_DIFFUSION ? &diffuseCube
              : mode == IMG_DITHER_BAYER   ? &orderedCube
              : mode == IMG_DITHER_VGA     ? &orderedVga8
                                           : &nearestCube;
    } else if (depth == 8) {
        if (mode == IMG_DITHER_VGA)
            row = &orderedVga8;
        else if (working == Working::Rgb || mode == IMG_DITHER_DIFFUSION || mode == IMG_DITHER_BAYER)
            row = &diffusePalette, *buffer = true;
    } else if (depth == 15 || depth == 16) {
        row = mode == IMG_DITHER_DIFFUSION ? &diffuseDirect : mode == IMG_DITHER_BAYER ? &orderedDirect : nullptr;
    }
    if (row == nullptr)
        return nullptr;
    switch (working) {
    case Working::Rgb:
        return row->rgb;
    case Working::Grey:
        return row->grey;
    default:
        return row->indexed;
    }
}

BYTE* pixelRow(const ImgImage* image, LONG y)
{
    return image->pixels + static_cast<ptrdiff_t>(y) * image->rowBytes;
}

// The fixed 16 colours of 4-bit tiles, blue, green, red.
void vgaEntries(RGBQUAD* out)
{
    for (LONG i = 0; i < 16; ++i) {
        int bgr[3];
        ImgVga16Entry(i, bgr);
        out[i] = RGBQUAD{BYTE(bgr[0]), BYTE(bgr[1]), BYTE(bgr[2]), 0};
    }
}

// Up to size entries of the table; the rest of out stays as it is.
void tableEntries(std::vector<RGBQUAD>& out, const ImgColorTable* table)
{
    const BYTE* e = ImgTableEntries(table);
    for (LONG i = 0; i < table->count && i < LONG(out.size()); ++i)
        out[i] = RGBQUAD{e[3 * i], e[3 * i + 1], e[3 * i + 2], 0};
}

// One display call's tile images, kernel and bitmap header.
struct TileBlitter {
    ImgScreenContext* screen = nullptr;
    const ImgPaintContext* context = nullptr;
    const ImgImage* image = nullptr;  // the image shown
    const ImgImage* source = nullptr; // the image, or a 1-bit header over a 1-bit paletted one
    ImgImageOwner bitView;            // that header
    TileRoutine routine = TileRoutine::Reduce;
    ImgImageOwner unpack;       // 8-bit indices of a 4-bit paletted source tile
    ImgImageOwner tile;         // the source's format
    ImgImageOwner intermediate; // 24-bit copy of a four-channel tile, else none (the tile)
    ImgImageOwner device;       // the pixels that go to the device, or none (the intermediate)
    ImgDitherKernel kernel = nullptr;
    bool wantsBuffer = false;
    ImgMemOwner<SHORT> errors;
    LONG errorWidth = 0;
    std::vector<BYTE> header; // BITMAPINFOHEADER and colours
    DWORD rop = SRCCOPY;

    const ImgImage* middle() const { return intermediate ? intermediate.get() : tile.get(); }
    const ImgImage* out() const { return device ? device.get() : middle(); }
};

bool isPaletted(const ImgImage* image)
{
    return image->type == IMG_TYPE_PALETTED;
}

// A tile image of the source's format: paletted ones on the source's table.
ImgImage* tileLike(const ImgImage* source, LONG width, LONG height)
{
    return ImgCreateImageOfSize(source, std::max<LONG>(width, 1), std::max<LONG>(height, 1));
}

// The colours of the bitmap header of the device image.
void buildHeader(TileBlitter& b)
{
    const ImgImage* image = b.out();
    const ImgScreenContext* screen = b.screen;
    const LONG mode = ImgGetDitherMode(screen->ditherer);
    const bool deep = screen->depth > 8;
    const bool screen236 = ImgGetColorTableKind(screen->colorTable) == IMG_TABLE_STANDARD_236;
    WORD bits = 24;
    LONG colours = 0;
    std::vector<RGBQUAD> table;
    bool fixed = false; // used as it stands on deep screens
    if (image->type == IMG_TYPE_BIT) {
        bits = 1, colours = 2, fixed = true;
        table = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
        // A 1-bit paletted image shows its own two entries.
        if (b.bitView && b.image->colorTable != nullptr) {
            table.assign(2, RGBQUAD{0, 0, 0, 0});
            tableEntries(table, b.image->colorTable);
            fixed = false;
        }
    } else if (image->type == IMG_TYPE_GREY) {
        bits = 8, colours = 256;
        table.resize(256);
        if (image->colorTable != nullptr) {
            const ImgColorTable* use = (deep || mode == IMG_DITHER_NEAREST || !screen236) ? image->colorTable
                                                                                        : screen->colorTable;
            tableEntries(table, use);
        } else {
            fixed = screen->previewChannel >= 1 && screen->previewChannel <= 6;
            for (int i = 0; i < 256; ++i) {
                const BYTE v = BYTE(i);
                switch (screen->previewChannel) {
                case 1: table[i] = {v, 0, 0, 0}; break;
                case 2: table[i] = {0, v, 0, 0}; break;
                case 3: table[i] = {0, 0, v, 0}; break;
                case 4: table[i] = {255, 255, v, 0}; break;
                case 5: table[i] = {255, v, 255, 0}; break;
                case 6: table[i] = {v, 255, 255, 0}; break;
                default: table[i] = {v, v, v, 0}; break;
                }
            }
        }
    } else if (isPaletted(image)) {
        bits = WORD(image->bitsPerPixel);
        colours = 1 << bits;
        table.resize(colours);
        if (bits == 4 || (bits == 8 && mode == IMG_DITHER_VGA && b.kernel != nullptr)) {
            vgaEntries(table.data());
            fixed = true;
        } else if (bits == 8 && image->colorTable != screen->colorTable &&
                   (deep || mode == IMG_DITHER_NEAREST || !screen236)) {
            tableEntries(table, image->colorTable);
        } else if (bits == 8) {
            tableEntries(table, b.kernel != nullptr ? screen->colorTable : image->colorTable);
        } else {
            tableEntries(table, image->colorTable);
        }
    }
    if (deep && !fixed && !table.empty() && screen->colourTransform != nullptr) {
        std::vector<BYTE> rgb(3 * table.size());
        for (size_t i = 0; i < table.size(); ++i)
            std::memcpy(&rgb[3 * i], &table[i], 3);
        CmsDisplayRgbRows(screen->colourTransform, rgb.data(), rgb.data(), int(table.size()), 1);
        for (size_t i = 0; i < table.size(); ++i)
            std::memcpy(&table[i], &rgb[3 * i], 3);
    }
    b.header.assign(sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD), 0);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(b.header.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = image->width;
    h->biHeight = image->height;
    h->biPlanes = 1;
    h->biBitCount = bits;
    h->biCompression = BI_RGB;
    h->biSizeImage = image->pixelBytes;
    h->biClrUsed = DWORD(colours);
    h->biClrImportant = DWORD(colours);
    if (!table.empty())
        std::memcpy(b.header.data() + sizeof(BITMAPINFOHEADER), table.data(), table.size() * sizeof(RGBQUAD));
}

// The largest device and source pieces of the plan, which the tile images must hold.
struct PieceSizes {
    LONG deviceWidth = 1, deviceHeight = 1, sourceWidth = 1, sourceHeight = 1;
};

PieceSizes pieceSizes(const ImgTilePlan& plan)
{
    PieceSizes p;
    auto grow = [&p](const ImgRect& d, const ImgRect& s) {
        p.deviceWidth = std::max(p.deviceWidth, d.right - d.left + 1);
        p.deviceHeight = std::max(p.deviceHeight, d.top - d.bottom + 1);
        p.sourceWidth = std::max(p.sourceWidth, s.right - s.left + 1);
        p.sourceHeight = std::max(p.sourceHeight, s.top - s.bottom + 1);
    };
    grow({0, plan.deviceTileHeight - 1, plan.deviceTileWidth - 1, 0},
         {0, plan.sourceTileHeight - 1, plan.sourceTileWidth - 1, 0});
    for (int i = 0; i < 4; ++i)
        grow(plan.partialDevice[i], plan.partialSource[i]);
    return p;
}

Working workingOf(const ImgImage* source)
{
    switch (source->type) {
    case IMG_TYPE_RGB:
    case IMG_TYPE_QUAD:
        return Working::Rgb;
    case IMG_TYPE_GREY:
        return source->colorTable != nullptr ? Working::GreyWithTable : Working::Grey;
    default:
        return Working::Paletted;
    }
}

// Makes the blitter's images by the source's format and the screen's depth.
bool makeBlitter(TileBlitter& b, const ImgTilePlan& plan)
{
    const ImgImage* source = b.source;
    const PieceSizes sizes = pieceSizes(plan);
    const ImgPixelFormat format = ImgFormatOf(source);
    if (format == ImgPixelFormat::None)
        return false;
    if (format == ImgPixelFormat::Bit || format == ImgPixelFormat::Pal1) {
        if (format == ImgPixelFormat::Pal1) {
            b.bitView.reset(ImgCreateOnBits(IMG_TYPE_BIT, source->width, source->height, 0, 0, source->pixels));
            if (!b.bitView)
                return false;
            b.source = b.bitView.get();
        }
        b.routine = TileRoutine::Bits;
        b.tile.reset(ImgCreate(IMG_TYPE_BIT, sizes.deviceWidth, sizes.deviceHeight, 0, 0));
        return b.tile != nullptr;
    }
    const ImgImage* tileFormat = source;
    if (format == ImgPixelFormat::Pal4) {
        b.unpack.reset(ImgCreatePaletted(source->colorTable, sizes.sourceWidth, sizes.sourceHeight, 8, 1, 0, 0));
        if (!b.unpack)
            return false;
        tileFormat = b.unpack.get();
    }
    const Working working = workingOf(source);
    b.kernel = conversionKernel(b.screen, working, &b.wantsBuffer);
    LONG tileWidth = sizes.deviceWidth, tileHeight = sizes.deviceHeight;
    LONG outWidth = sizes.deviceWidth, outHeight = sizes.deviceHeight;
    if (b.screen->depth <= 8) {
        b.routine = TileRoutine::Reduce;
    } else {
        if (b.kernel != nullptr || (sizes.sourceWidth < sizes.deviceWidth && b.screen->stretchByEngine))
            b.routine = TileRoutine::ConvertScale;
        else if (sizes.sourceHeight < sizes.deviceHeight && b.screen->shrinkByEngine)
            b.routine = TileRoutine::SoftwareScale;
        else
            b.routine = TileRoutine::DeviceStretch;
        if (b.routine != TileRoutine::SoftwareScale)
            tileWidth = sizes.sourceWidth, tileHeight = sizes.sourceHeight;
    }
    b.tile.reset(tileLike(tileFormat, tileWidth, tileHeight));
    if (!b.tile)
        return false;
    if (format == ImgPixelFormat::Quad) {
        b.intermediate.reset(ImgCreate(IMG_TYPE_RGB, tileWidth, tileHeight, 0, 0));
        if (!b.intermediate)
            return false;
    }
    if (b.routine == TileRoutine::ConvertScale) {
        b.device.reset(tileLike(b.middle(), outWidth, outHeight));
        if (!b.device)
            return false;
    } else if (b.kernel != nullptr) {
        b.device.reset(ImgCreatePaletted(b.screen->colorTable, outWidth, outHeight, b.screen->depth, 1, 0, 0));
        if (!b.device)
            return false;
    }
    if (b.kernel != nullptr && b.wantsBuffer) {
        b.errorWidth = outWidth;
        b.errors.reset(ImgAllocDiffusionRow(outWidth));
        if (!b.errors)
            return false;
    }
    return true;
}

// Copies the source rectangle of the source into the bottom-left w x h of the image.
bool pasteInto(ImgImage* image, LONG w, LONG h, const ImgImage* source, const ImgRect& rect)
{
    const ImgRect to{0, h - 1, w - 1, 0};
    return ImgPasteRect(nullptr, image, &to, source, &rect, 0) != FALSE;
}

// Unpacks the 4-bit source rectangle into the unpacking image's bottom-left corner.
void unpackNibbles(TileBlitter& b, const ImgRect& rect)
{
    const LONG w = rect.right - rect.left + 1;
    for (LONG y = rect.bottom; y <= rect.top; ++y) {
        const BYTE* in = pixelRow(b.source, y);
        BYTE* out = pixelRow(b.unpack.get(), y - rect.bottom);
        for (LONG i = 0; i < w; ++i) {
            const LONG x = rect.left + i;
            const BYTE byte = in[x >> 1];
            out[i] = (x & 1) == 0 ? BYTE(byte >> 4) : BYTE(byte & 0x0F);
        }
    }
}

// One tile: device (X, Y, W, H) from source rect.
bool drawTile(TileBlitter& b, HDC dc, const ImgTilePlan& plan, const ImgRect& deviceRect, const ImgRect& sourceRect)
{
    const LONG X = deviceRect.left, Y = deviceRect.bottom;
    const LONG W = deviceRect.right - deviceRect.left + 1, H = deviceRect.top - deviceRect.bottom + 1;
    const LONG w = sourceRect.right - sourceRect.left + 1, h = sourceRect.top - sourceRect.bottom + 1;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return true;
    const ImgImage* from = b.source;
    ImgRect fromRect = sourceRect;
    if (b.unpack) {
        unpackNibbles(b, sourceRect);
        from = b.unpack.get();
        fromRect = {0, h - 1, w - 1, 0};
    }
    const bool atSourceSize = b.routine == TileRoutine::DeviceStretch || b.routine == TileRoutine::ConvertScale;
    const LONG tw = atSourceSize ? w : W, th = atSourceSize ? h : H;
    if (!pasteInto(b.tile.get(), tw, th, from, fromRect))
        return false;
    if (b.intermediate && b.screen->colourTransform != nullptr) {
        for (LONG y = 0; y < th; ++y)
            CmsCmykDisplayRgbRows(b.screen->colourTransform, pixelRow(b.intermediate.get(), y),
                                  pixelRow(b.tile.get(), y), tw, 1);
    } else if (b.intermediate) {
        // Without a transform, the engine's own four-ink formula.
        for (LONG y = 0; y < th; ++y)
            for (LONG x = 0; x < tw; ++x)
                ImgReadBgr(b.tile.get(), x, y, pixelRow(b.intermediate.get(), y) + 3 * x);
    } else if (b.tile->type == IMG_TYPE_RGB && b.routine != TileRoutine::Reduce &&
               b.screen->colourTransform != nullptr &&
               (b.screen->colourTransform->kind == 0 || b.screen->colourTransform->kind == 1)) {
        for (LONG y = 0; y < th; ++y)
            CmsDisplayRgbRows(b.screen->colourTransform, pixelRow(b.tile.get(), y), pixelRow(b.tile.get(), y), tw, 1);
    }
    const ImgImage* middle = b.middle();
    if (b.routine == TileRoutine::ConvertScale && !pasteInto(b.device.get(), W, H, middle, {0, th - 1, tw - 1, 0}))
        return false;
    if (b.kernel != nullptr) {
        const ImgImage* in = b.routine == TileRoutine::ConvertScale ? b.device.get() : middle;
        if (b.errors)
            std::memset(b.errors.get(), 0, size_t(b.errorWidth) * 6 + 24);
        const LONG phaseX = X - plan.origin.x;
        const LONG phaseY = Y + H - 1 - plan.origin.y;
        if (!b.kernel(b.context, b.screen->ditherer, b.errors.get(), W, H, b.device->pixels, b.device->rowBytes,
                      b.screen->colorTable, 0, in->pixels, in->rowBytes, in->colorTable, phaseX, phaseY))
            return false;
    }
    const ImgImage* out = b.out();
    const auto* info = reinterpret_cast<const BITMAPINFO*>(b.header.data());
    const LONG sw = b.routine == TileRoutine::DeviceStretch ? w : W;
    const LONG sh = b.routine == TileRoutine::DeviceStretch ? h : H;
    return StretchDIBits(dc, X, Y, W, H, 0, 0, sw, sh, out->pixels, info, DIB_RGB_COLORS, b.rop) != 0;
}

DWORD ropOf(const ImgPaintContext* context)
{
    switch (ImgGetPaintMode(context)) {
    case 2:
        return SRCAND;
    case 3:
        return SRCPAINT;
    case 4:
        return SRCINVERT;
    case 0x00B8074A:
        return 0x00B8074A;
    default:
        return SRCCOPY;
    }
}

// The column pieces (left strip, whole tiles, right strip) or row pieces of the plan.
struct Piece {
    LONG deviceLow, deviceHigh, sourceLow, sourceHigh;
};

std::vector<Piece> columnPieces(const ImgTilePlan& plan)
{
    std::vector<Piece> pieces;
    if (plan.partial[0])
        pieces.push_back({plan.partialDevice[0].left, plan.partialDevice[0].right, plan.partialSource[0].left,
                          plan.partialSource[0].right});
    for (LONG i = 0; i < plan.columns; ++i) {
        const LONG d = plan.deviceWhole.left + i * plan.deviceTileWidth;
        const LONG s = plan.sourceWhole.left + i * plan.sourceTileWidth;
        pieces.push_back({d, d + plan.deviceTileWidth - 1, s, s + plan.sourceTileWidth - 1});
    }
    if (plan.partial[1])
        pieces.push_back({plan.partialDevice[1].left, plan.partialDevice[1].right, plan.partialSource[1].left,
                          plan.partialSource[1].right});
    return pieces;
}

// Rows from the top of the screen down: device rows increase while source rows decrease, so a
// row piece's source runs from sourceHigh (its top row) down to sourceLow.
std::vector<Piece> rowPieces(const ImgTilePlan& plan)
{
    std::vector<Piece> pieces;
    if (plan.partial[2])
        pieces.push_back({plan.partialDevice[2].bottom, plan.partialDevice[2].top, plan.partialSource[2].bottom,
                          plan.partialSource[2].top});
    for (LONG j = 0; j < plan.rows; ++j) {
        const LONG d = plan.deviceWhole.bottom + j * plan.deviceTileHeight;
        const LONG s = plan.sourceWhole.top - j * plan.sourceTileHeight;
        pieces.push_back({d, d + plan.deviceTileHeight - 1, s - plan.sourceTileHeight + 1, s});
    }
    if (plan.partial[3])
        pieces.push_back({plan.partialDevice[3].bottom, plan.partialDevice[3].top, plan.partialSource[3].bottom,
                          plan.partialSource[3].top});
    return pieces;
}

} // namespace

BOOL ImgDrawTiles(ImgScreenContext* screen, const ImgPaintContext* context, HDC dc, const ImgImage* image,
                  const ImgTilePlan* plan)
{
    if (screen == nullptr || image == nullptr || plan == nullptr)
        return FALSE;
    HPALETTE oldPalette = screen->palette != nullptr ? SelectPalette(dc, screen->palette, FALSE) : nullptr;
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    TileBlitter b;
    b.screen = screen;
    b.context = context;
    b.image = image;
    b.source = image;
    b.rop = ropOf(context);
    BOOL result = FALSE;
    if (makeBlitter(b, *plan)) {
        buildHeader(b);
        result = TRUE;
        const std::vector<Piece> rows = rowPieces(*plan);
        const std::vector<Piece> columns = columnPieces(*plan);
        for (size_t j = 0; j < rows.size() && result; ++j)
            for (size_t i = 0; i < columns.size() && result; ++i) {
                const ImgRect device{columns[i].deviceLow, rows[j].deviceHigh, columns[i].deviceHigh, rows[j].deviceLow};
                const ImgRect source{columns[i].sourceLow, rows[j].sourceHigh, columns[i].sourceHigh, rows[j].sourceLow};
                result = drawTile(b, dc, *plan, device, source) ? TRUE : FALSE;
            }
    }
    SetStretchBltMode(dc, oldMode);
    if (oldPalette != nullptr)
        SelectPalette(dc, oldPalette, FALSE);
    return result;
}
