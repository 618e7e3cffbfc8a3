#include "udx/dispglue/displaysink.h"

#include "colour/colour.h"
#include "colour/colourfx.h"
#include "imaging/imgimage.h"
#include "imaging/imgstream.h"
#include "platform/gdi/dcscope.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxpaths.h"
#include "udx/prnglue/imageprogress.h"
#include "udx/prnglue/paintimage.h"
#include "udx/udxutils/udxtext.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool isComplexFill(const FillRecord* fill)
{
    return fill && (fill->type == FillTypeFountain || (fill->type >= FillTypeTwoColorPattern && fill->type <= FillTypeTexture));
}

int technologyOf(HDC dc)
{
    int technology = GetDeviceCaps(dc, TECHNOLOGY);
    return technology == 11 ? DT_RASPRINTER : technology;
}

// The clip stage that a complex fill may use instead of a GDI region.
int clipStageOnDevice(void* stage)
{
    return static_cast<WUdxStage*>(stage)->IsClipPathOnDevice();
}

int clipStagePush(void* stage, int count, const POINT* points, const BYTE* types)
{
    UdxClipShape shape = {};
    shape.kind = UdxClipPath;
    shape.path = {count, const_cast<POINT*>(points), const_cast<BYTE*>(types), 0, 0};
    return static_cast<WUdxStage*>(stage)->PushClipShape(&shape, 1, 1);
}

int clipStagePop(void* stage)
{
    return static_cast<WUdxStage*>(stage)->PopClipShape();
}

} // namespace

WUdxDisplaySink::WUdxDisplaySink(WUdxStage* head, GduDrawContext* client) : WUdxSink(head), m_pClient(client)
{
    MatSetIdentity(&m_run.matrix);
    if (!client)
        return;
    client->clipState = nullptr;
    GduCheckDrawContext(client);
    static_assert(sizeof(UdxClientHooks) == sizeof(GduHooks), "the client hook words are shared");
    std::memcpy(&m_savedHooks, &client->hooks, sizeof(m_savedHooks));
    UdxClientHooks own = m_savedHooks;
    FillClientHooks(&own);
    std::memcpy(&client->hooks, &own, sizeof(own));
    m_workFill.header.type = FillTypeUniform;
    m_workFill.color.model = ClrModelRGB;
    PSOptionsInit(&m_workFill.psOptions);
    RestoreFillMode();
    m_savedClipGrid = GduSetClipGrid(GduClipGridCoarse);
}

WUdxDisplaySink::~WUdxDisplaySink()
{
    if (m_runFont)
        FMCloseFont(m_runFont);
    while (m_clipDepth > 0)
        ClearClip();
    if (m_pClient) {
        GduSetClipGrid(m_savedClipGrid);
        std::memcpy(&m_pClient->hooks, &m_savedHooks, sizeof(m_savedHooks));
        if (m_pClient->clipState == &m_clipState)
            m_pClient->clipState = nullptr;
    }
}

WUdxStage* WUdxDisplaySink::CloneChain(WUdxStage* end)
{
    return end;
}

int WUdxDisplaySink::IsRectVisible(const POINT* a, const POINT* b)
{
    if (!m_pClient)
        return 1;
    const RECT world = {std::min(a->x, b->x), std::max(a->y, b->y), std::max(a->x, b->x), std::min(a->y, b->y)};
    if (SdcRectVisible(m_pClient->dc, &world))
        return 1;
    RECT box;
    if (SdcGetClipBox(m_pClient->dc, &box) == NULLREGION)
        return 0;
    const LONG boxLeft = std::min(box.left, box.right), boxRight = std::max(box.left, box.right);
    const LONG boxBottom = std::min(box.top, box.bottom), boxTop = std::max(box.top, box.bottom);
    return world.right >= boxLeft && world.left <= boxRight && world.top >= boxBottom && world.bottom <= boxTop;
}

UdxResult WUdxDisplaySink::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                        const WorldRect* bounds)
{
    m_run.Begin(pair, matrix, bounds);
    m_pRealFill = nullptr;
    m_bComplexTextFill = false;
    const FillRecord* fill = m_run.pair.fill;
    if (!fill || fill->type == FillTypeNone) {
        m_pRunFill = nullptr;
        m_pRunOutline = m_run.pair.outline;
    } else {
        m_pRunFill = fill;
        m_pRunOutline = nullptr;
        if (isComplexFill(fill) && m_pClient) {
            // The glyphs are drawn in black into the complex fill's preparation.
            m_pRealFill = fill;
            m_pRunFill = &m_workFill.header;
            m_bComplexTextFill = true;
            GduTextRunComplexFill(m_pClient, &m_run.bounds, fill, 1);
        }
    }
    return UdxOk;
}

UdxResult WUdxDisplaySink::EndTextRun()
{
    if (m_bComplexTextFill && m_pClient)
        GduTextRunComplexFill(m_pClient, &m_run.bounds, m_pRealFill, 0);
    m_bComplexTextFill = false;
    m_pRealFill = nullptr;
    if (m_pClient)
        m_pClient->textOutlineFlag = 0;
    if (m_runFont) {
        FMCloseFont(m_runFont);
        m_runFont = 0;
    }
    return UdxOk;
}

UdxResult WUdxDisplaySink::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation)
{
    if (!m_pClient)
        return UdxOk;
    const int technology = technologyOf(m_pClient->dc->hdc);
    const bool outlineDraws = pair && pair->outline && !(pair->outline->flags & 1) &&
                              (pair->outline->flags & OutlineKindMask) != OutlineKindNone;
    if (m_pRunFill && (outlineDraws || (m_bComplexTextFill && technology == DT_RASPRINTER)))
        m_pClient->textOutlineFlag = 1;
    m_font = font;
    m_style = style;
    m_size = size;
    m_rotation = rotation;
    if (m_runFont)
        FMCloseFont(m_runFont);
    m_runFont = FMOpenFont(technology == DT_METAFILE ? nullptr : m_pClient->dc, font, static_cast<uint32_t>(style),
                           size, &m_run.matrix, rotation, 0);
    return UdxOk;
}

UdxResult WUdxDisplaySink::DrawGlyph(DWORD code, const POINT* position)
{
    const WORD one = static_cast<WORD>(code);
    return DrawGlyphs(1, &one, position);
}

UdxResult WUdxDisplaySink::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    if (!m_pClient || count <= 0 || !m_runFont)
        return UdxOk;
    if (m_pClient->greekThreshold > 0 && UdxTextIsSmall(this, m_size, &m_run.matrix, m_pClient->greekThreshold)) {
        UdxAttributePair greek = {m_pRunFill, m_pRunOutline, nullptr, 0, nullptr};
        (void)UdxDrawGreekedText(this, m_runFont, m_size, count, codes, positions, &m_run.matrix, m_rotation, &greek);
        return UdxOk;
    }
    std::vector<Angle> angles(static_cast<size_t>(count), m_rotation);
    (void)GduDrawTextOnDC(m_pClient, m_runFont, m_size, reinterpret_cast<const uint16_t*>(codes), count, positions,
                          &m_run.matrix, angles.data(), m_pRunFill, m_pRunOutline, 0, &m_run.bounds, nullptr);
    return UdxOk;
}

UdxResult WUdxDisplaySink::SetTextAttributes(const UdxAttributePair* pair)
{
    m_run.pair = pair ? *pair : UdxAttributePair{};
    m_pRunFill = m_run.pair.fill;
    m_pRunOutline = m_run.pair.outline;
    return UdxOk;
}

UdxResult WUdxDisplaySink::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                                    const WorldRect* bounds, WorldRect* extent)
{
    if (!m_pClient || count <= 0 || !points || !types)
        return UdxOk;
    if (!m_bClipStateSet && m_pHead) {
        m_clipState = {m_pHead->GetClipStage(), clipStageOnDevice, clipStagePush, clipStagePop};
        m_pClient->clipState = &m_clipState;
        m_bClipStateSet = true;
    }
    const FillRecord* fill = pair ? pair->fill : nullptr;
    const OutlineRecord* outline = pair ? pair->outline : nullptr;
    // A path inside a complex text fill is a glyph of the run.
    if (m_bComplexTextFill) {
        fill = &m_workFill.header;
        outline = nullptr;
    }
    (void)GduDrawPathOnDC(m_pClient, count, points, types, fill, outline, 0, bounds, extent);
    return UdxOk;
}

UdxResult WUdxDisplaySink::paintImage(const UdxAttributePair* pair, UdxImage* image, int kind,
                                      const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part,
                                      int clipCount, const POINT* clipPoints, const BYTE* clipTypes)
{
    if (kind < 0 || kind > 5 || !m_pClient || !imageRect)
        return UdxOk;
    MappedImage* mask = nullptr;
    MappedImage* mapped = UdxGetLargestImageVariant(image, &mask);
    if (!mapped)
        return UdxOk;
    if (UdxIsPrinterDC(m_pClient->dc->hdc)) {
        // Images on a printer go out in overlapping device tiles resampled from the variant that
        // suits their device size; the painter turns the matrix about the destination's
        // lower-left corner, ours applies to the world. A one-bit image of kinds 0 to 2 shows
        // its dark pixels in the outline's colour over the fill (none: the page shows through);
        // one of the other kinds is black on white.
        const WorldRect& shownPart = part ? *part : *imageRect;
        AffineMatrix about = {1, 0, double(shownPart.left), 0, 1, double(shownPart.bottom)};
        if (matrix) {
            const AffineMatrix back = {1, 0, -double(shownPart.left), 0, 1, -double(shownPart.bottom)};
            MatMultiply(&about, matrix);
            MatMultiply(&about, &back);
        } else {
            MatSetIdentity(&about);
        }
        FillUniform background{}, foreground{};
        background.header.type = foreground.header.type = FillTypeUniform;
        const FillRecord* back = &background.header;
        if (kind <= 2) {
            back = pair && pair->fill && pair->fill->type == FillTypeUniform ? pair->fill : nullptr;
            if (pair && pair->outline)
                foreground.color = pair->outline->color;
            else
                ClrInitRgbBlack(&foreground.color);
        } else {
            ClrInitRgbWhite(&background.color);
            ClrInitRgbBlack(&foreground.color);
        }
        return UdxPaintImage(m_pClient, image, imageRect, &about, part, back, &foreground.header, nullptr,
                             clipPoints, clipTypes, clipCount) == UdxPaintNoMemory
                   ? UdxOutOfMemory
                   : UdxOk;
    }
    ImgRect pixels;
    ImgGetMappedRect(mapped, &pixels);
    const LONG width = pixels.right - pixels.left + 1, height = pixels.top - pixels.bottom + 1;
    if (width <= 0 || height <= 0)
        return UdxOk;
    AffineMatrix placing;
    if (matrix)
        placing = *matrix;
    else
        MatSetIdentity(&placing);
    const WorldRect shown = part ? *part : *imageRect;
    const LONG rectWidth = imageRect->right - imageRect->left, rectHeight = imageRect->top - imageRect->bottom;
    if (rectWidth == 0 || rectHeight == 0)
        return UdxOk;
    // The visible part in image pixels (rows counted from the bottom).
    auto toPixelX = [&](LONG x) { return LONG((long long)(x - imageRect->left) * width / rectWidth); };
    auto toPixelY = [&](LONG y) { return LONG((long long)(y - imageRect->bottom) * height / rectHeight); };
    LONG px0 = std::clamp<LONG>(toPixelX(std::min(shown.left, shown.right)), 0, width);
    LONG px1 = std::clamp<LONG>(toPixelX(std::max(shown.left, shown.right)), 0, width);
    LONG py0 = std::clamp<LONG>(toPixelY(std::min(shown.bottom, shown.top)), 0, height);
    LONG py1 = std::clamp<LONG>(toPixelY(std::max(shown.bottom, shown.top)), 0, height);
    if (px1 <= px0 || py1 <= py0)
        return UdxOk;
    ImgImage* work = ImgCreateCompatibleRgbImage(mapped, width, height);
    if (!work)
        return UdxOutOfMemory;
    UdxResult result = UdxOk;
    if (ImgPasteMappedImage(work, 0, 0, width, height, mapped, 0, 0)) {
        BITMAPINFO* info = ImgMakeBitmapInfo(work->type, width, height, work);
        if (info) {
            if (work->type == 6 && kind <= 2) {
                // A mask image: clear pixels take the fill's colour, set pixels the outline's.
                RGBQUAD* table = info->bmiColors;
                const ColorValue* clear = pair && pair->fill && pair->fill->type == FillTypeUniform
                                              ? &reinterpret_cast<const FillUniform*>(pair->fill)->color
                                              : nullptr;
                const ColorValue* set = pair && pair->outline ? &pair->outline->color : nullptr;
                auto entry = [&](RGBQUAD& q, const ColorValue* c, BYTE fallback) {
                    COLORREF ref = c ? ClrToColorRef(m_pClient->colorContext, c, FALSE) : RGB(fallback, fallback, fallback);
                    q = {GetBValue(ref), GetGValue(ref), GetRValue(ref), 0};
                };
                entry(table[0], set, 0);
                entry(table[1], clear, 255);
            }
            POINT corners[2] = {{imageRect->left + LONG((long long)px0 * rectWidth / width),
                                 imageRect->bottom + LONG((long long)py1 * rectHeight / height)},
                                {imageRect->left + LONG((long long)px1 * rectWidth / width),
                                 imageRect->bottom + LONG((long long)py0 * rectHeight / height)}};
            MatTransformPoints(corners, &placing, 2);
            int saved = 0;
            if (clipCount > 0) {
                std::vector<POINT> polygonPoints(UdxMaxPolygonPoints + 1);
                std::vector<INT> polygonCounts(UdxMaxPolygons + 1);
                int total = 0, polygons = 0;
                UdxPathToPolygons(this, clipTypes, clipPoints, clipCount, m_pClient->flattenLevel,
                                  polygonPoints.data(), polygonCounts.data(), &total, &polygons);
                int stored = 0;
                for (int i = 0; i < polygons; ++i)
                    stored += polygonCounts[i];
                saved = polygons > 0 ? GduSelectPolygonClip(m_pClient, polygonPoints.data(), stored, polygons,
                                                            polygonCounts.data())
                                     : 0;
                if (!saved) {
                    std::free(info);
                    ImgDestroy(work);
                    return UdxOk;
                }
            }
            // Shrinking keeps one of the pixels that fall together. The device's own mode ANDs
            // them, which suits black lines on white only: on a colour image it leaves false
            // colours where rows and columns merge.
            {
                DcSave stretchState(work->type == 6 ? nullptr : m_pClient->dc->hdc);
                if (work->type != 6)
                    SetStretchBltMode(m_pClient->dc->hdc, COLORONCOLOR);
                if (MatIsRotatedOrSkewed(&placing)) {
                    paintTurned(mask ? mask->image : nullptr, work, info, *imageRect, placing, px0, py0, px1, py1);
                } else if (mask) {
                    paintMaskRuns(mask->image, work, info, *imageRect, placing, px0, py0, px1, py1);
                } else {
                    paintBands(work, info, *imageRect, placing, px0, py0, px1, py1);
                }
            }
            if (saved)
                GduRestorePolygonClip(m_pClient, saved);
            std::free(info);
        } else {
            result = UdxOutOfMemory;
        }
    }
    ImgDestroy(work);
    return result;
}

void WUdxDisplaySink::paintBands(const ImgImage* work, const BITMAPINFO* info, const WorldRect& imageRect,
                                 const AffineMatrix& placing, LONG px0, LONG py0, LONG px1, LONG py1)
{
    const LONG width = work->width, height = work->height;
    const LONG rectWidth = imageRect.right - imageRect.left, rectHeight = imageRect.top - imageRect.bottom;
    auto worldX = [&](LONG x) { return imageRect.left + LONG((long long)x * rectWidth / width); };
    auto worldY = [&](LONG y) { return imageRect.bottom + LONG((long long)y * rectHeight / height); };
    POINT whole[2] = {{worldX(px0), worldY(py1)}, {worldX(px1), worldY(py0)}};
    MatTransformPoints(whole, &placing, 2);
    SdcLPtoDP(m_pClient->dc, whole, whole, 2);
    // On a print the image goes out in bands of source rows, each a progress step, so that a
    // large image can be stopped; neighbouring bands share their edges, so no seams open.
    const LONG deviceRows = std::max<LONG>(std::abs(whole[1].y - whole[0].y), 1);
    const LONG rows = py1 - py0;
    const LONG bands = m_pClient->printHook ? std::max<LONG>(1, (deviceRows + UdxImageBandRows - 1) / UdxImageBandRows) : 1;
    const LONG perBand = std::max<LONG>(1, (rows + bands - 1) / bands);
    UdxImageProgress progress(m_pClient, (rows + perBand - 1) / perBand);
    for (LONG y = py0; y < py1; y += perBand) {
        const LONG top = std::min(py1, y + perBand);
        POINT corners[2] = {{worldX(px0), worldY(top)}, {worldX(px1), worldY(y)}};
        MatTransformPoints(corners, &placing, 2);
        // Source rows counted from the bottom of the bottom-up DIB.
        SdcStretchDIBits(m_pClient->dc, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                         corners[1].y - corners[0].y, px0, y, px1 - px0, top - y, work->pixels, info, DIB_RGB_COLORS,
                         SRCCOPY);
        if (progress.Step())
            return;
    }
}

void WUdxDisplaySink::paintMaskRuns(const ImgImage* mask, const ImgImage* work, const BITMAPINFO* info,
                                    const WorldRect& imageRect, const AffineMatrix& placing, LONG px0, LONG py0,
                                    LONG px1, LONG py1)
{
    const LONG width = work->width, height = work->height;
    const LONG rectWidth = imageRect.right - imageRect.left, rectHeight = imageRect.top - imageRect.bottom;
    // Pixel edges in world units; neighbouring runs share their edges, so no seams open.
    auto worldX = [&](LONG x) { return imageRect.left + LONG((long long)x * rectWidth / width); };
    auto worldY = [&](LONG y) { return imageRect.bottom + LONG((long long)y * rectHeight / height); };
    // A mask of another size than the variant's shows only what both cover.
    const LONG right = std::min(px1, mask->width), top = std::min(py1, mask->height);
    for (LONG y = py0; y < top; ++y) {
        const BYTE* row = ImgPixelAddress(mask, 0, y);
        LONG x = px0;
        while (x < right) {
            x += UdxCountBitRun(row, x, right, false);
            const LONG run = UdxCountBitRun(row, x, right, true);
            if (run <= 0)
                break;
            POINT corners[2] = {{worldX(x), worldY(y + 1)}, {worldX(x + run), worldY(y)}};
            MatTransformPoints(corners, &placing, 2);
            SdcStretchDIBits(m_pClient->dc, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                             corners[1].y - corners[0].y, x, y, run, 1, work->pixels, info, DIB_RGB_COLORS, SRCCOPY);
            x += run;
        }
    }
}

namespace {

using PlaneMap = UdxPlaneMap;

// The blue, green and red of a pixel of a bottom-up DIB's image, whatever its depth.
void readPixel(const ImgImage* image, const BITMAPINFO* info, LONG x, LONG y, BYTE* bgr)
{
    const BYTE* row = ImgPixelAddress(image, 0, y);
    int index;
    switch (info->bmiHeader.biBitCount) {
    case 1:
        index = (row[x >> 3] >> (7 - (x & 7))) & 1;
        break;
    case 4:
        index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
        break;
    case 8:
        index = row[x];
        break;
    default: {
        const BYTE* p = row + x * (info->bmiHeader.biBitCount / 8);
        bgr[0] = p[0];
        bgr[1] = p[1];
        bgr[2] = p[2];
        return;
    }
    }
    const RGBQUAD& q = info->bmiColors[index];
    bgr[0] = q.rgbBlue;
    bgr[1] = q.rgbGreen;
    bgr[2] = q.rgbRed;
}

bool maskBitSet(const ImgImage* mask, LONG x, LONG y)
{
    if (x >= mask->width || y >= mask->height)
        return false;
    return (ImgPixelAddress(mask, 0, y)[x >> 3] >> (7 - (x & 7))) & 1;
}

} // namespace

void WUdxDisplaySink::paintTurned(const ImgImage* mask, const ImgImage* work, const BITMAPINFO* info,
                                  const WorldRect& imageRect, const AffineMatrix& placing, LONG px0, LONG py0,
                                  LONG px1, LONG py1)
{
    ScaledDC* sdc = m_pClient->dc;
    if (sdc->windowExtX == 0 || sdc->windowExtY == 0)
        return;
    // Image pixels (column, row from the bottom) to world, the placing, then world to device.
    const double rectWidth = double(imageRect.right) - imageRect.left;
    const double rectHeight = double(imageRect.top) - imageRect.bottom;
    const PlaneMap toWorld = {rectWidth / work->width, 0, double(imageRect.left),
                              0, rectHeight / work->height, double(imageRect.bottom)};
    const PlaneMap place = {placing.a, placing.b, placing.tx, placing.c, placing.d, placing.ty};
    const double sx = double(sdc->viewportExtX) / sdc->windowExtX, sy = double(sdc->viewportExtY) / sdc->windowExtY;
    const PlaneMap toDevice = {sx, 0, sdc->viewportOrgX - sdc->windowOrgX * sx,
                               0, sy, sdc->viewportOrgY - sdc->windowOrgY * sy};
    const PlaneMap pixelToDevice = toWorld.then(place).then(toDevice);
    PlaneMap deviceToPixel;
    if (!pixelToDevice.invert(&deviceToPixel))
        return;
    // The device box of the visible parallelogram, inside the clip box.
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    const double cornersX[4] = {double(px0), double(px1), double(px1), double(px0)};
    const double cornersY[4] = {double(py0), double(py0), double(py1), double(py1)};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        pixelToDevice.apply(cornersX[i], cornersY[i], &x, &y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    RECT clipWorld, clip;
    if (SdcGetClipBox(sdc, &clipWorld) == NULLREGION)
        return;
    SdcWorldToDeviceRect(sdc, &clipWorld, &clip);
    const double clipLeft = std::min(clip.left, clip.right), clipRight = std::max(clip.left, clip.right);
    const double clipTop = std::min(clip.top, clip.bottom), clipBottom = std::max(clip.top, clip.bottom);
    // Both ends are held to the clip box: a placing with no finite corner leaves the box empty
    // (its ends at +-1e300), which must not be converted to LONG.
    const LONG x0 = LONG(std::clamp(std::floor(left), clipLeft, clipRight));
    const LONG x1 = LONG(std::clamp(std::ceil(right), clipLeft, clipRight));
    const LONG y0 = LONG(std::clamp(std::floor(top), clipTop, clipBottom));
    const LONG y1 = LONG(std::clamp(std::ceil(bottom), clipTop, clipBottom));
    if (x1 <= x0 || y1 <= y0)
        return;
    const LONG tile = TurnedTileSize;
    const LONG rowBytes = (tile * 3 + 3) & ~3;
    std::vector<BYTE> bits(size_t(rowBytes) * tile);
    std::vector<BYTE> covered(size_t(tile) * tile);
    BITMAPINFO tileInfo = {};
    tileInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    tileInfo.bmiHeader.biWidth = tile;
    tileInfo.bmiHeader.biHeight = tile;
    tileInfo.bmiHeader.biPlanes = 1;
    tileInfo.bmiHeader.biBitCount = 24;
    tileInfo.bmiHeader.biCompression = BI_RGB;
    // Progress: at most 50 steps an image, spread over its tiles; a non-zero answer stops it.
    // The box lies inside the device's clip box, so the count is small.
    const long long tiles = ((long long)(x1 - x0) + tile - 1) / tile * (((long long)(y1 - y0) + tile - 1) / tile);
    UdxImageProgress progress(m_pClient, tiles);
    for (LONG ty = y0; ty < y1; ty += tile) {
        for (LONG tx = x0; tx < x1; tx += tile) {
            const LONG tw = std::min(tile, x1 - tx), th = std::min(tile, y1 - ty);
            bool any = false;
            // Device rows run downward; the tile's DIB rows are counted from its bottom.
            for (LONG dy = 0; dy < th; ++dy) {
                BYTE* out = bits.data() + size_t(rowBytes) * (tile - 1 - dy);
                BYTE* cover = covered.data() + size_t(tile) * dy;
                for (LONG dx = 0; dx < tw; ++dx) {
                    double u, v;
                    deviceToPixel.apply(tx + dx + 0.5, ty + dy + 0.5, &u, &v);
                    cover[dx] = u >= px0 && u < px1 && v >= py0 && v < py1;
                    if (!cover[dx])
                        continue;
                    const LONG column = std::min(LONG(u), px1 - 1), row = std::min(LONG(v), py1 - 1);
                    if (mask && !maskBitSet(mask, column, row)) {
                        cover[dx] = 0;
                        continue;
                    }
                    readPixel(work, info, column, row, out + dx * 3);
                    any = true;
                }
            }
            for (LONG dy = 0; any && dy < th; ++dy) {
                const BYTE* cover = covered.data() + size_t(tile) * dy;
                for (LONG dx = 0; dx < tw;) {
                    if (!cover[dx]) {
                        ++dx;
                        continue;
                    }
                    LONG run = 1;
                    while (dx + run < tw && cover[dx + run])
                        ++run;
                    StretchDIBits(sdc->hdc, tx + dx, ty + dy, run, 1, dx, tile - 1 - dy, run, 1, bits.data(),
                                  &tileInfo, DIB_RGB_COLORS, SRCCOPY);
                    dx += run;
                }
            }
            // After each tile, painted or not.
            if (progress.Step())
                return;
        }
    }
}

UdxResult WUdxDisplaySink::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                      const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part,
                                      LONG, LONG)
{
    return paintImage(pair, image, kind, imageRect, matrix, part, 0, nullptr, nullptr);
}

UdxResult WUdxDisplaySink::DrawImageInRect(const UdxAttributePair* pair, UdxImage* image, int kind, int count,
                                           const POINT* points, const BYTE* types, const WorldRect* imageRect,
                                           const WorldRect* part, const AffineMatrix* matrix, LONG)
{
    return paintImage(pair, image, kind, imageRect, matrix, part, count, points, types);
}

bool WUdxDisplaySink::EnsureWorkBuffers()
{
    try {
        if (m_points.empty())
            m_points.resize(UdxMaxPolygonPoints + 1);
        if (m_counts.empty())
            m_counts.resize(UdxMaxPolygons + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

UdxResult WUdxDisplaySink::SetClipPath(const UdxClipShape* shape)
{
    if (!m_pClient)
        return UdxClipFailed;
    if (!EnsureWorkBuffers())
        return UdxOutOfMemory;
    // Beyond ten nested states the clip-path filter clips geometrically instead.
    if (m_clipDepth >= ClipStackDepth)
        return UdxClipFailed;
    int stored = 0, polygons = 0;
    if (shape->kind == UdxClipPath) {
        if (shape->path.count <= 0)
            return UdxClipFailed;
        int total = 0;
        UdxPathToPolygons(this, shape->path.types, shape->path.points, shape->path.count, m_pClient->flattenLevel,
                          m_points.data(), m_counts.data(), &total, &polygons);
        for (int i = 0; i < polygons; ++i)
            stored += m_counts[i];
        if (polygons == 0)
            return UdxOk;
    } else if (shape->kind == UdxClipRect) {
        GduRectToPoints(shape->rect.left, shape->rect.top, shape->rect.right, shape->rect.bottom, m_points.data(),
                        nullptr);
        m_counts[0] = 5;
        stored = 5;
        polygons = 1;
    } else {
        return UdxClipFailed;
    }
    int state = GduSelectPolygonClip(m_pClient, m_points.data(), stored, polygons, m_counts.data());
    if (!state)
        return UdxClipFailed;
    m_clipStack[m_clipDepth++] = state;
    return UdxOk;
}

UdxResult WUdxDisplaySink::ClearClip()
{
    if (m_clipDepth > 0 && m_pClient)
        GduRestorePolygonClip(m_pClient, m_clipStack[--m_clipDepth]);
    return UdxOk;
}

int WUdxDisplaySink::QueryCapability(int number, const void* detail)
{
    switch (number) {
    case 1:
    case 2:
    case UdxCapContainers:
    case UdxCapClipShapes:
    case UdxCapColorEffects:
    case UdxCapTransforms:
    case UdxCapRelativeTiles:
        return 0;
    case UdxCapFill:
        if (!detail)
            return 0;
        return static_cast<const FillRecord*>(detail)->type == FillTypePostScript && m_pClient &&
                       m_pClient->emulatePostScriptFills
                   ? 0
                   : 1;
    default:
        return 1;
    }
}

int WUdxDisplaySink::WorldToDevice(int count, const POINT* in, POINT* out)
{
    if (!m_pClient)
        return WUdxSink::WorldToDevice(count, in, out);
    return SdcLPtoDP(m_pClient->dc, in, out, count);
}

int WUdxDisplaySink::DeviceToWorld(int count, const POINT* in, POINT* out)
{
    if (!m_pClient)
        return WUdxSink::DeviceToWorld(count, in, out);
    return SdcDPtoLP(m_pClient->dc, in, out, count);
}

int WUdxDisplaySink::WorldVectorToDevice(POINT* a, POINT* b)
{
    if (!m_pClient)
        return 0;
    const ScaledDC* sdc = m_pClient->dc;
    auto axis = [](long long difference, long long window, long long viewport) {
        if (window == 0 || viewport == 0)
            return std::pair<long long, long long>(0, 0);
        long long device = difference * viewport / window;
        if (device == 0 && difference != 0)
            device = difference > 0 ? 1 : -1;
        return std::pair<long long, long long>(device, device * window / viewport);
    };
    auto x = axis((long long)b->x - a->x, sdc->windowExtX, sdc->viewportExtX);
    auto y = axis((long long)b->y - a->y, sdc->windowExtY, sdc->viewportExtY);
    POINT device;
    SdcLPtoDP(sdc, a, &device, 1);
    SdcDPtoLP(sdc, &device, a, 1);
    b->x = LONG(std::clamp<long long>(a->x + x.second, INT32_MIN, INT32_MAX));
    b->y = LONG(std::clamp<long long>(a->y + y.second, INT32_MIN, INT32_MAX));
    return 1;
}

int WUdxDisplaySink::GetFountainSteps()
{
    return m_pClient ? m_pClient->fountainSteps : 30;
}

int WUdxDisplaySink::ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old)
{
    if (old)
        *old = m_savedHooks;
    if (hooks)
        m_savedHooks = *hooks;
    return 1;
}

UdxResult WUdxDisplaySink::FillPolygon(const POINT* points, int count, const ColorValue* colour)
{
    if (!m_pClient)
        return UdxFailed;
    HDC dc = m_pClient->dc->hdc;
    HBRUSH brush = ClrCreateBrush(m_pClient->colorContext, dc, colour, m_pClient->paletteMode);
    if (!brush)
        return UdxFailed;
    BOOL ok = FALSE;
    {
        DcSelect nullPen(dc, GetStockObject(NULL_PEN));
        DcSelect selectedBrush(dc, brush);
        ok = SdcPolygon(m_pClient->dc, points, count);
    }
    DeleteObject(brush);
    return ok ? UdxOk : UdxFailed;
}

UdxResult WUdxDisplaySink::StrokePolyline(const POINT* points, int count, const ColorValue* colour)
{
    if (!m_pClient)
        return UdxFailed;
    HDC dc = m_pClient->dc->hdc;
    HPEN pen = CreatePen(PS_SOLID, 0, ClrToColorRef(m_pClient->colorContext, colour, m_pClient->paletteMode == 2));
    if (!pen)
        return UdxFailed;
    BOOL ok = FALSE;
    {
        DcSelect selectedPen(dc, pen);
        ok = SdcPolyline(m_pClient->dc, points, count);
    }
    DeleteObject(pen);
    return ok ? UdxOk : UdxFailed;
}

UdxResult WUdxDisplaySink::FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    if (!m_pClient)
        return UdxFailed;
    FillUniform fill = {};
    fill.header.type = FillTypeUniform;
    fill.color = *colour;
    PSOptionsInit(&fill.psOptions);
    return GduFillPathOnDC(m_pClient, count, points, types, &fill.header, nullptr) ? UdxOk : UdxFailed;
}

UdxResult WUdxDisplaySink::StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    if (!m_pClient)
        return UdxFailed;
    if (!EnsureWorkBuffers())
        return UdxOutOfMemory;
    int at = 0;
    while (at < count) {
        int length = UdxFirstSubpathLength(types + at, count - at);
        if (length > 1) {
            int total = 0, polygons = 0;
            // Subpaths are stroked as they are, so they need no close flag to count.
            std::vector<BYTE> closedTypes(types + at, types + at + length);
            closedTypes[0] |= UdxNodeClose;
            UdxPathToPolygons(this, closedTypes.data(), points + at, length, m_pClient->flattenLevel,
                              m_points.data(), m_counts.data(), &total, &polygons);
            if (polygons > 0) {
                int n = m_counts[0];
                const POINT& first = points[at];
                const POINT& last = points[at + length - 1];
                if (first.x != last.x || first.y != last.y)
                    --n;
                (void)StrokePolyline(m_points.data(), n, colour);
            }
        }
        at += std::max(length, 1);
    }
    return UdxOk;
}

int WUdxDisplaySink::SetFillMode(int mode)
{
    if (m_pClient && (mode == 0 || mode == 1))
        SetPolyFillMode(m_pClient->dc->hdc, mode == 0 ? ALTERNATE : WINDING);
    return 1;
}

int WUdxDisplaySink::RestoreFillMode()
{
    if (m_pClient)
        SetPolyFillMode(m_pClient->dc->hdc, m_pClient->polyFillMode ? m_pClient->polyFillMode : ALTERNATE);
    return 1;
}

UdxResult WUdxDisplaySink::CallClientHookA(LONG value)
{
    if (!m_savedHooks.hookA)
        return 1; // nothing to draw: go on
    return m_savedHooks.hookA(static_cast<WUdxHead*>(m_pHead), value, m_savedHooks.user);
}

UdxResult WUdxDisplaySink::CallClientHookB(LONG value)
{
    if (!m_savedHooks.hookB)
        return 1; // nothing to draw: go on
    return m_savedHooks.hookB(static_cast<WUdxHead*>(m_pHead), value, m_savedHooks.user);
}

UdxResult WUdxDisplaySink::CallWithSubPipeline(ScaledDC* device, LONG value)
{
    if (!m_pClient || !m_savedHooks.subPipelineProc)
        return UdxOk;
    GduDrawContext copy = *m_pClient;
    std::memcpy(&copy.hooks, &m_savedHooks, sizeof(m_savedHooks));
    copy.dc = device;
    auto* nested = new (std::nothrow) WUdxHead(UdxDeviceDisplay, &copy);
    if (!nested)
        return UdxOutOfMemory;
    if (m_pHead)
        m_pHead->LinkSubPipeline(nested);
    UdxResult result = m_savedHooks.subPipelineProc(nested, value, m_savedHooks.user);
    delete nested;
    return result;
}

int WUdxDisplaySink::SetMapping(const UdxMapping* mapping)
{
    if (!m_pClient)
        return 0;
    ScaledDC* sdc = m_pClient->dc;
    SdcSetWindowOrg(sdc, mapping->windowOrg.x, mapping->windowOrg.y, nullptr);
    SdcSetWindowExt(sdc, mapping->windowExt.cx, mapping->windowExt.cy, nullptr);
    SdcSetViewportOrg(sdc, mapping->viewportOrg.x, mapping->viewportOrg.y, nullptr);
    SdcSetViewportExt(sdc, mapping->viewportExt.cx, mapping->viewportExt.cy, nullptr);
    return 1;
}

int WUdxDisplaySink::GetMapping(UdxMapping* mapping)
{
    if (!m_pClient)
        return 0;
    const ScaledDC* sdc = m_pClient->dc;
    SdcGetWindowOrg(sdc, &mapping->windowOrg);
    SdcGetWindowExt(sdc, &mapping->windowExt);
    SdcGetViewportOrg(sdc, &mapping->viewportOrg);
    SdcGetViewportExt(sdc, &mapping->viewportExt);
    return 1;
}

UdxResult WUdxDisplaySink::ApplyColorTransform(const ColorTransformChain*)
{
    return UdxOk;
}

// ---- Metafile context ----

int WUdxMetafileDCSink::IsRectVisible(const POINT*, const POINT*)
{
    return 1;
}

int WUdxMetafileDCSink::QueryCapability(int number, const void* detail)
{
    switch (number) {
    case UdxCapTextTransform: {
        if (m_pClient && m_pClient->textOutlineFlag)
            return 0;
        if (!detail)
            return 1;
        const auto* m = static_cast<const AffineMatrix*>(detail);
        return std::fabs(std::fabs(m->a) - std::fabs(m->d)) <= 0.001 &&
                       std::fabs(std::fabs(m->b) - std::fabs(m->c)) <= 0.001
                   ? 1
                   : 0;
    }
    case UdxCapClientFeature:
    case UdxCapFillPathRaw:
        return 1;
    default:
        return 0;
    }
}

UdxResult WUdxMetafileDCSink::SetClipPath(const UdxClipShape*)
{
    return UdxNoNextStage;
}

UdxResult WUdxMetafileDCSink::ClearClip()
{
    return UdxOk;
}

int WUdxMetafileDCSink::GetThinLineLimit()
{
    return 8;
}

UdxResult WUdxMetafileDCSink::DrawGlyph(DWORD code, const POINT* position)
{
    if (!m_pClient)
        return UdxOk;
    ScaledDC* sdc = m_pClient->dc;
    const Angle rotation = MatGetRotation(&m_run.matrix) + m_rotation;
    POINT at = *position;
    MatTransformPoints(&at, &m_run.matrix, 1);
    float sx = 1, sy = 1;
    MatGetScale(&m_run.matrix, &sx, &sy);
    const int size = static_cast<int>(m_size * sy + 0.5);
    HFONT font = FMCreateGdiFontCopy(sdc, m_font, static_cast<uint32_t>(m_style), size, rotation);
    if (!font)
        return UdxFailed;
    COLORREF colour = RGB(0, 0, 0);
    if (m_pRunFill && m_pRunFill->type == FillTypeUniform)
        colour = ClrToColorRef(m_pClient->colorContext, &reinterpret_cast<const FillUniform*>(m_pRunFill)->color, FALSE);
    HGDIOBJ oldFont = SelectObject(sdc->hdc, font);
    SetTextColor(sdc->hdc, colour);
    SetTextAlign(sdc->hdc, TA_BASELINE);
    SetBkMode(sdc->hdc, TRANSPARENT);
    // Codes up to 255 are code page bytes; a larger code is a character of its own, written
    // wide rather than cut to its low byte (which would show another character).
    if (code <= 0xFF) {
        const char one = static_cast<char>(code);
        SdcTextOut(sdc, at.x, at.y, &one, 1);
    } else {
        const WCHAR wide = static_cast<WCHAR>(code);
        SdcTextOutW(sdc, at.x, at.y, &wide, 1);
    }
    SelectObject(sdc->hdc, oldFont);
    SelectObject(sdc->hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    return UdxOk;
}

UdxResult WUdxMetafileDCSink::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    for (int i = 0; i < count; ++i) {
        UdxResult result = DrawGlyph(codes[i], &positions[i]);
        if (result != UdxOk)
            return result;
    }
    return UdxOk;
}
