// The printer sink.
#include "udx/prnglue/printersink.h"

#include "fills/patternfile.h"
#include "fonts/fontmanager.h"
#include "foundation/geom.h"
#include "foundation/mem.h"
#include "foundation/scaleddc.h"
#include "imaging/imgchannel.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgmemory.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxutils/udxtiles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr DWORD kSeparations = 0x200;
constexpr DWORD kPlatesInColour = 0x400;
constexpr DWORD kSpotAsProcess = 0x800;

ColorValue cmyk(BYTE c, BYTE m, BYTE y, BYTE k)
{
    ColorValue value{};
    value.model = ClrModelCMYK;
    value.paletteType = ClrPaletteUser;
    value.comp[0] = c;
    value.comp[1] = m;
    value.comp[2] = y;
    value.comp[3] = k;
    return value;
}

WORD inkNumber(const ColorValue& colour)
{
    WORD ink;
    std::memcpy(&ink, colour.comp, sizeof ink);
    return ink;
}

WORD inkTint(const ColorValue& colour)
{
    WORD tint;
    std::memcpy(&tint, colour.comp + 2, sizeof tint);
    return tint;
}

} // namespace

int PrnCurrentPlate(const PrinterSinkClient* client)
{
    if (!client || !client->flags || !(*client->flags & kSeparations) || !client->currentPlate)
        return 5;
    const ColorValue& plate = *client->currentPlate;
    if (plate.model == ClrModelSpot)
        return 4;
    for (int i = 0; i < 3; ++i)
        if (plate.comp[i] == 100)
            return i;
    return 3;
}

void PrnPlateColor(const PrinterSinkClient* client, ColorValue* colour)
{
    int plate = PrnCurrentPlate(client);
    if (plate == 5)
        return;
    bool inColour = (*client->flags & kPlatesInColour) != 0;
    ColorContext* context = client->colorContext;
    if (colour->model == ClrModelSpot && client->flags2 && (*client->flags2 & kSpotAsProcess)) {
        ColorValue source = *colour;
        ClrConvertForOutput(context, colour, ClrPurposeSeparation, &source);
    }
    ColorValue work = cmyk(0, 0, 0, 0);
    if (plate == 4) {
        const ColorValue& ink = *client->currentPlate;
        if (colour->model == ClrModelSpot && inkNumber(*colour) == inkNumber(ink)) {
            if (inColour)
                ClrConvertForOutput(context, &work, ClrPurposeSeparation, colour);
            else
                work.comp[3] = static_cast<BYTE>(inkTint(*colour));
        } else if (colour->model == ClrModelRegistration) {
            if (inColour) {
                ColorValue full{};
                full.model = ClrModelSpot;
                full.paletteType = ClrPaletteSpot;
                std::memcpy(full.comp, ink.comp, 2);
                WORD hundred = 100;
                std::memcpy(full.comp + 2, &hundred, 2);
                ClrConvertForOutput(context, &work, ClrPurposeSeparation, &full);
            } else {
                work.comp[3] = 100;
            }
        }
    } else if (colour->model != ClrModelSpot) {
        if (colour->model != ClrModelRegistration) {
            ClrConvertForOutput(context, &work, ClrPurposeSeparation, colour);
            for (int i = 0; i < 4; ++i)
                if (i != plate)
                    work.comp[i] = 0;
        } else {
            work.comp[plate] = 100;
        }
        if (!inColour) {
            BYTE largest = std::max<BYTE>({work.comp[0], work.comp[1], work.comp[2], work.comp[3]});
            work = cmyk(0, 0, 0, largest);
        }
    }
    if (!work.comp[0] && !work.comp[1] && !work.comp[2] && !work.comp[3]) {
        work = ColorValue{};
        work.model = ClrModelRGB;
        work.paletteType = ClrPaletteUser;
        work.comp[0] = work.comp[1] = work.comp[2] = 255;
    }
    *colour = work;
}

void PrnPlateFill(const PrinterSinkClient* client, const FillRecord* fill, FillFountain* work)
{
    const DWORD size = FillRecordStoredSize(fill);
    std::memcpy(work, fill, size);
    switch (fill->type) {
    case FillTypeUniform:
        PrnPlateColor(client, &reinterpret_cast<FillUniform*>(work)->color);
        break;
    case FillTypeFountain: {
        work->stopCount = std::min<WORD>(work->stopCount, FILL_FOUNTAIN_MAX_STOPS);
        const int count = work->stopCount;
        // A fountain between two spot colours, or between two process colours, keeps its
        // colours; in any other the spot colours print as process colours on the process plates.
        const bool keepSpots = count == 2 && (work->stops[0].color.model == ClrModelSpot) ==
                                                 (work->stops[1].color.model == ClrModelSpot);
        for (int i = 0; i < count; ++i) {
            ColorValue& colour = work->stops[i].color;
            if (!keepSpots && colour.model == ClrModelSpot) {
                const ColorValue source = colour;
                ClrConvertForOutput(client->colorContext, &colour, ClrPurposeSeparation, &source);
            }
            PrnPlateColor(client, &colour);
        }
        break;
    }
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt: {
        auto* pattern = reinterpret_cast<FillTwoColorPattern*>(work);
        PrnPlateColor(client, &pattern->foreground);
        PrnPlateColor(client, &pattern->background);
        break;
    }
    default:
        break;
    }
}

WUdxPrinterSink::WUdxPrinterSink(WUdxStage* head, PrinterSinkClient* client)
    : WUdxDisplaySink(head, client ? client->drawContext : nullptr), m_pJob(client)
{
}

bool WUdxPrinterSink::separations() const
{
    return PrnCurrentPlate(m_pJob) != 5;
}

int WUdxPrinterSink::IsRectVisible(const POINT*, const POINT*)
{
    // Nothing is culled on a printer.
    return 1;
}

int WUdxPrinterSink::QueryCapability(int number, const void* detail)
{
    switch (number) {
    case 1: case 2: case 4: case 6: case 13: case 14: case 22:
        return 0;
    case UdxCapFill: {
        if (!detail)
            return 0;
        const auto* fill = static_cast<const FillRecord*>(detail);
        // Linear and radial fountains are split into bands of one colour each while separating,
        // so that every band is reduced to the plate.
        if (fill->type == FillTypeFountain && separations()) {
            const WORD kind = reinterpret_cast<const FillFountain*>(fill)->kind;
            if (kind == 1 || kind == 2)
                return 0;
        }
        if (fill->type == FillTypePostScript && m_pClient && m_pClient->emulatePostScriptFills)
            return 0;
        return 1;
    }
    case UdxCapTextComplexFill:
        return m_pJob && m_pJob->flags3 && (*m_pJob->flags3 & (1u << 22)) ? 1 : 0;
    default:
        return 1;
    }
}

int WUdxPrinterSink::WorldVectorToDevice(POINT* a, POINT* b)
{
    if (!m_pClient)
        return 0;
    const ScaledDC* sdc = m_pClient->dc;
    // Every axis keeps at least one device pixel, so hairlines and tiny steps never vanish.
    auto axis = [](long long difference, long long window, long long viewport) -> long long {
        if (window == 0 || viewport == 0)
            return 0;
        double v = double(difference) * viewport / window;
        long long n = static_cast<long long>(v);
        if (n == 0)
            n = v < 0 ? -1 : 1;
        return n * window / viewport;
    };
    long long dx = axis((long long)b->x - a->x, sdc->windowExtX, sdc->viewportExtX);
    long long dy = axis((long long)b->y - a->y, sdc->windowExtY, sdc->viewportExtY);
    POINT device;
    SdcLPtoDP(sdc, a, &device, 1);
    SdcDPtoLP(sdc, &device, a, 1);
    b->x = LONG(std::clamp<long long>(a->x + dx, INT32_MIN, INT32_MAX));
    b->y = LONG(std::clamp<long long>(a->y + dy, INT32_MIN, INT32_MAX));
    return 1;
}

int WUdxPrinterSink::SetMapping(const UdxMapping* mapping)
{
    if (!m_pClient)
        return 0;
    // The band stays where it is on the device.
    WorldRect& band = m_pClient->bandRect;
    POINT corners[2] = {{band.left, band.top}, {band.right, band.bottom}};
    SdcLPtoDP(m_pClient->dc, corners, corners, 2);
    int result = WUdxDisplaySink::SetMapping(mapping);
    if (result) {
        SdcDPtoLP(m_pClient->dc, corners, corners, 2);
        band = WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    return result;
}

UdxAttributePair WUdxPrinterSink::mapPair(const UdxAttributePair* pair, FillFountain* fill, OutlineRecord* outline)
{
    UdxAttributePair mapped = *pair;
    if (pair->fill) {
        PrnPlateFill(m_pJob, pair->fill, fill);
        mapped.fill = &fill->header;
    }
    if (pair->outline) {
        *outline = *pair->outline;
        PrnPlateColor(m_pJob, &outline->color);
        mapped.outline = outline;
    }
    return mapped;
}

UdxResult WUdxPrinterSink::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                        const WorldRect* bounds)
{
    if (!pair || !separations())
        return WUdxDisplaySink::BeginTextRun(pair, matrix, bounds);
    UdxAttributePair mapped = mapPair(pair, &m_runFill, &m_runOutline);
    return WUdxDisplaySink::BeginTextRun(&mapped, matrix, bounds);
}

UdxResult WUdxPrinterSink::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                      Angle rotation)
{
    const UdxResult result = WUdxDisplaySink::SelectFont(pair, font, style, size, rotation);
    // A run in a fountain or pattern fill (which the display lays through its complex text fill)
    // reaches the glyphs only through their outlines; the job may also ask that no text goes to
    // the driver as text.
    const bool textAsOutlines = m_pJob && m_pJob->flags3 && (*m_pJob->flags3 & (1u << 23));
    if (m_runFont && (textAsOutlines || m_bComplexTextFill))
        FMForceOutlineDrawing(m_runFont);
    return result;
}

UdxResult WUdxPrinterSink::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                                    const WorldRect* bounds, WorldRect* extent)
{
    if (!pair)
        return WUdxDisplaySink::DrawPath(pair, count, points, types, bounds, extent);
    UdxAttributePair mapped = separations() ? mapPair(pair) : *pair;
    const OutlineRecord* outline = mapped.outline;
    bool behind = outline && (outline->flags & 0x10);
    UdxAttributePair pass = {};
    // The outline behind the fill, the fill, then the outline in front of it.
    if (behind) {
        pass.outline = outline;
        if (UdxResult result = WUdxDisplaySink::DrawPath(&pass, count, points, types, bounds, extent))
            return result;
    }
    const WORD fillType = mapped.fill ? mapped.fill->type : FillTypeNone;
    const bool tiled = fillType >= FillTypeFullColorPattern && fillType <= FillTypeTexture;
    const bool twoColour = fillType == FillTypeTwoColorPattern || fillType == FillTypeTwoColorPatternAlt;
    if (twoColour && layTwoColourPatterns()) {
        if (UdxResult result = drawTwoColourPattern(reinterpret_cast<const FillTwoColorPattern*>(mapped.fill),
                                                    count, points, types, bounds))
            return result;
    } else if (tiled && separations() && !skipTiledFills()) {
        if (UdxResult result = drawTiledFill(mapped.fill, count, points, types, bounds))
            return result;
    } else if (fillType != FillTypeNone && !(tiled && skipTiledFills())) {
        pass = UdxAttributePair{};
        pass.fill = mapped.fill;
        pass.container = mapped.container;
        // FIXME: pattern, texture and bitmap fills (types 7 to 11) are painted band by band
        // through a path mask with the banded image output, which is not built yet.
        if (UdxResult result = WUdxDisplaySink::DrawPath(&pass, count, points, types, bounds, extent))
            return result;
    }
    if (outline && !behind) {
        pass = UdxAttributePair{};
        pass.outline = outline;
        return WUdxDisplaySink::DrawPath(&pass, count, points, types, bounds, extent);
    }
    return 0;
}

UdxResult WUdxPrinterSink::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                      const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part,
                                      LONG value1, LONG value2)
{
    if (!separations())
        return WUdxDisplaySink::DrawBitmap(pair, image, kind, imageRect, matrix, part, value1, value2);
    if (kind >= 0 && kind <= 2) {
        // One-bit images are painted in the pair's colours.
        UdxAttributePair mapped = pair ? mapPair(pair) : UdxAttributePair{};
        return WUdxDisplaySink::DrawBitmap(pair ? &mapped : nullptr, image, kind, imageRect, matrix, part, value1,
                                           value2);
    }
    return drawPlateImage(pair, image, kind, imageRect, matrix, part);
}

UdxResult WUdxPrinterSink::drawPlateImage(const UdxAttributePair* pair, UdxImage* image, int kind,
                                          const WorldRect* imageRect, const AffineMatrix* matrix,
                                          const WorldRect* part)
{
    const int plate = PrnCurrentPlate(m_pJob);
    if (plate == 4)
        return UdxOk;
    MappedImage* mask = nullptr;
    MappedImage* mapped = UdxGetLargestImageVariant(image, &mask);
    if (!mapped)
        return UdxFailed;
    const DWORD type = ImgGetMappedType(mapped);
    if (type == IMG_TYPE_GREY || type == IMG_TYPE_BIT)
        return plate == 3 ? paintClipped(pair, image, kind, imageRect, matrix, part) : UdxOk;
    ImgImage* made = makePlateImage(mapped, plate, (*m_pJob->flags & kPlatesInColour) != 0);
    return made ? drawMadeImage(pair, made, mask, imageRect, matrix, part) : UdxFailed;
}

ImgImage* WUdxPrinterSink::makePlateImage(MappedImage* mapped, int plate, bool inColour)
{
    ImgRect rect;
    if (!ImgGetMappedRect(mapped, &rect))
        return nullptr;
    const LONG width = rect.right - rect.left + 1, height = rect.top - rect.bottom + 1;
    if (width <= 0 || height <= 0 || !ImgStartup())
        return nullptr;
    ImgPaintContext* context = ImgCreatePaintContext();
    ImgImage* source = nullptr;
    bool ownSource = false;
    if (ImgGetMappedType(mapped) == IMG_TYPE_QUAD) {
        source = ImgCreateImageLike(mapped);
    } else {
        source = ImgCreate(IMG_TYPE_RGB, width, height, 0, 0);
        ownSource = true;
        if (source && !ImgPasteMappedImage(source, 0, 0, width, height, mapped, 0, 0)) {
            ImgDestroy(source);
            source = nullptr;
        }
    }
    ImgImage* four = nullptr;
    if (source && ImgGetMappedType(mapped) == IMG_TYPE_QUAD) {
        four = ImgDuplicate(source);
    } else if (source) {
        four = ImgCreate(IMG_TYPE_QUAD, width, height, 0, 0);
        if (four && !ImgCopyConvert(context, four, 0, 0, source, 0, 0, width, height)) {
            ImgDestroy(four);
            four = nullptr;
        }
    }
    ImgImage* grey = four ? ImgCreate(IMG_TYPE_GREY, width, height, 0, 0) : nullptr;
    ImgImage* result = nullptr;
    if (grey && ImgExtractChannel(context, grey, 0, 0, width, height, four, 0, 0, plate)) {
        if (!inColour) {
            result = grey;
            grey = nullptr;
        } else if (ImgFill(four, 0) && ImgInsertChannel(context, four, 0, 0, width, height, grey, 0, 0, plate)) {
            result = ImgCreate(IMG_TYPE_RGB, width, height, 0, 0);
            if (result && !ImgCopyConvert(context, result, 0, 0, four, 0, 0, width, height)) {
                ImgDestroy(result);
                result = nullptr;
            }
        }
    }
    if (grey)
        ImgDestroy(grey);
    if (four)
        ImgDestroy(four);
    if (source && (ownSource || source != result))
        ImgDestroy(source);
    ImgDestroyPaintContext(context);
    ImgShutdown();
    return result;
}

UdxResult WUdxPrinterSink::drawMadeImage(const UdxAttributePair* pair, ImgImage* made, MappedImage* mask,
                                         const WorldRect* imageRect, const AffineMatrix* matrix,
                                         const WorldRect* part)
{
    UdxImage* wrapped = UdxCreateImageCopy(made);
    ImgDestroy(made);
    if (!wrapped)
        return UdxFailed;
    if (mask) {
        MappedImage* none = nullptr; // the copy had no mask
        const int masked = UdxApplyImageMask(wrapped, mask, &none);
        ImgFreeMappedImage(none);
        if (!masked) {
            UdxReleaseImage(wrapped);
            return UdxOutOfMemory;
        }
    }
    const UdxResult result = paintClipped(pair, wrapped, 5, imageRect, matrix, part);
    UdxReleaseImage(wrapped);
    return result;
}

UdxResult WUdxPrinterSink::paintClipped(const UdxAttributePair* pair, UdxImage* image, int kind,
                                        const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part)
{
    return paintImage(pair, image, kind, imageRect, matrix, part, m_bandClip.count, m_bandClip.points,
                      m_bandClip.types);
}

template <typename Paint>
UdxResult WUdxPrinterSink::insidePath(int count, const POINT* points, const BYTE* types, Paint paint)
{
    WUdxStage* clipStage = m_pHead ? m_pHead->GetClipStage() : nullptr;
    UdxClipShape shape{};
    shape.kind = UdxClipPath;
    shape.path.count = count;
    shape.path.points = const_cast<POINT*>(points);
    shape.path.types = const_cast<BYTE*>(types);
    const bool clipped = clipStage && clipStage->PushClipShape(&shape, 1, 0) == UdxOk;
    const UdxResult result = paint(clipped ? 0 : count);
    if (clipped)
        (void)clipStage->PopClipShape();
    return result;
}

UdxResult WUdxPrinterSink::drawTiledFill(const FillRecord* fill, int count, const POINT* points, const BYTE* types,
                                         const WorldRect* bounds)
{
    if (!m_pClient || count <= 0 || !points || !types)
        return UdxOk;
    WorldRect box;
    if (!bounds) {
        GeomPointsBounds(points, count, &box);
        bounds = &box;
    }
    const int32_t imageFlag = m_pClient->imageFlag;
    m_pClient->imageFlag = 1;
    const UdxResult result = insidePath(count, points, types, [&](int clipCount) {
        return UdxDrawTiledFillBanded(this, m_pHead ? m_pHead : this, clipCount, points, types, fill, bounds);
    });
    m_pClient->imageFlag = imageFlag;
    return result;
}

UdxResult WUdxPrinterSink::drawTwoColourPattern(const FillTwoColorPattern* fill, int count, const POINT* points,
                                                const BYTE* types, const WorldRect* bounds)
{
    if (!m_pClient || count <= 0 || !points || !types)
        return UdxOk;
    // The pattern block: width and height in its second and third words, rows of 16-bit words
    // from the top after the header; a set bit is light.
    const BYTE* block = static_cast<const BYTE*>(MemLock(fill->pattern, 0));
    const DWORD size = block ? MemSize(fill->pattern) : 0;
    LONG width = 0, height = 0;
    if (size >= kPatternHeadSize) {
        std::memcpy(&width, block + 4, 4);
        std::memcpy(&height, block + 8, 4);
    }
    const bool usable = width >= 1 && width <= 256 && height >= 1 && height <= 256 &&
                        kPatternHeadSize + PatternBitsSize(DWORD(width), DWORD(height)) <= size;
    ImgImage* bits = usable && ImgStartup() ? ImgCreate(IMG_TYPE_BIT, width, height, 0, 0) : nullptr;
    if (bits) {
        const DWORD stride = PatternBitsSize(DWORD(width), 1);
        for (LONG row = 0; row < height; ++row)
            std::memcpy(ImgPixelAddress(bits, 0, height - 1 - row), block + kPatternHeadSize + stride * DWORD(row),
                        size_t(width + 7) / 8);
    }
    if (block)
        MemUnlock(fill->pattern);
    UdxImage* image = bits ? UdxCreateImageCopy(bits) : nullptr;
    if (bits) {
        ImgDestroy(bits);
        ImgShutdown();
    }
    if (!image)
        return usable ? UdxOutOfMemory : UdxOk;
    WorldRect box;
    if (!bounds) {
        GeomPointsBounds(points, count, &box);
        bounds = &box;
    }
    // A one-bit picture shows its set (light) pixels in the pair's fill colour and its clear
    // (dark) pixels in the outline's: the background and the foreground of the pattern.
    FillUniform background{};
    background.header.type = FillTypeUniform;
    background.color = fill->background;
    OutlineRecord foreground{};
    foreground.color = fill->foreground;
    const UdxAttributePair pair{&background.header, &foreground, nullptr, 0, nullptr};
    UdxTileIterator* tiles = UdxBeginTiles(&fill->tile, this, bounds, false);
    const UdxResult result = !tiles ? UdxOutOfMemory : insidePath(count, points, types, [&](int clipCount) {
        m_bandClip = BandClip{clipCount, points, types};
        WorldRect rect;
        UdxResult painted = UdxOk;
        while (painted == UdxOk && UdxNextTile(tiles, &rect))
            painted = paintClipped(&pair, image, 0, &rect, nullptr, nullptr);
        m_bandClip = BandClip{};
        return painted;
    });
    UdxEndTiles(tiles);
    UdxReleaseImage(image);
    return result;
}

UdxResult WUdxPrinterSink::FillPathWithImageBanded(UdxImage* image, const FillRecord* fill, const LONG*,
                                                   const POINT* points, const BYTE* types, int count,
                                                   const WorldRect* bounds)
{
    if (!image || !fill || !bounds || fill->type < FillTypeFullColorPattern || fill->type > FillTypeTexture)
        return UdxFailed;
    const auto* tile = reinterpret_cast<const FillPatternTile*>(fill);
    UdxTileIterator* tiles = UdxBeginTiles(&tile->tile, this, bounds, fill->type == FillTypeTexture);
    if (!tiles)
        return UdxOutOfMemory;
    UdxResult result = UdxOk;
    WorldRect rect;
    while (result == UdxOk && UdxNextTile(tiles, &rect))
        result = FillBandWithImage(image, count, points, types, nullptr, nullptr, &rect);
    UdxEndTiles(tiles);
    return result;
}

UdxResult WUdxPrinterSink::FillBandWithImage(UdxImage* image, int count, const POINT* points, const BYTE* types,
                                             const ColorValue*, const ColorValue*, const WorldRect* band)
{
    if (!image || !band)
        return UdxFailed;
    m_bandClip = BandClip{count > 0 && points && types ? count : 0, points, types};
    const UdxResult result = separations() ? drawPlateImage(nullptr, image, 5, band, nullptr, nullptr)
                                           : paintClipped(nullptr, image, 5, band, nullptr, nullptr);
    m_bandClip = BandClip{};
    return result;
}

UdxResult WUdxPrinterSink::CallWithSubPipeline(ScaledDC* device, LONG value)
{
    if (!m_pClient || !m_savedHooks.subPipelineProc)
        return UdxOk;
    GduDrawContext context = *m_pClient;
    std::memcpy(&context.hooks, &m_savedHooks, sizeof m_savedHooks);
    context.dc = device;
    context.imageFlag = 1;
    return callNested(&context, value);
}

UdxResult WUdxPrinterSink::callNested(GduDrawContext* context, LONG value)
{
    PrinterSinkClient job = *m_pJob;
    job.drawContext = context;
    return runNested(UdxDevicePrinter, &job, value);
}

UdxResult WUdxPrinterSink::runNested(int deviceType, void* client, LONG value)
{
    auto* nested = new (std::nothrow) WUdxHead(deviceType, client);
    if (!nested)
        return UdxOutOfMemory;
    if (m_pHead)
        m_pHead->LinkSubPipeline(nested);
    const UdxResult result = m_savedHooks.subPipelineProc(nested, value, m_savedHooks.user);
    delete nested;
    return result;
}

const ColorValue* WUdxPrinterSink::plateCopy(const ColorValue* colour)
{
    if (!colour)
        return nullptr;
    m_rawColour = *colour;
    PrnPlateColor(m_pJob, &m_rawColour);
    return &m_rawColour;
}

UdxResult WUdxPrinterSink::FillPolygon(const POINT* points, int count, const ColorValue* colour)
{
    return WUdxDisplaySink::FillPolygon(points, count, plateCopy(colour));
}

UdxResult WUdxPrinterSink::StrokePolyline(const POINT* points, int count, const ColorValue* colour)
{
    return WUdxDisplaySink::StrokePolyline(points, count, plateCopy(colour));
}

UdxResult WUdxPrinterSink::FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    return WUdxDisplaySink::FillPathRaw(points, types, count, plateCopy(colour));
}

UdxResult WUdxPrinterSink::StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    return WUdxDisplaySink::StrokePathRaw(points, types, count, plateCopy(colour));
}
