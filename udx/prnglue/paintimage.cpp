#include "udx/prnglue/paintimage.h"

#include "colour/colour.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgmirror.h"
#include "imaging/imgstream.h"
#include "imaging/imgtransform.h"
#include "udx/prnglue/imageprogress.h"
#include "udx/udximage.h"
#include "udx/udxpaths.h"
#include "platform/gdi/dcscope.h"
#include "fills/fillrecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Map = UdxPlaneMap;

// The bounding box of a rectangle's corners through a map: x0 <= x1, y0 <= y1.
struct Box {
    double x0, y0, x1, y1;
};

Box mapBox(const Map& m, double left, double bottom, double right, double top)
{
    Box box{1e300, 1e300, -1e300, -1e300};
    const double xs[4] = {left, right, right, left}, ys[4] = {bottom, bottom, top, top};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        m.apply(xs[i], ys[i], &x, &y);
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
    }
    return box;
}

LONG roundHalfAway(double v) { return LONG(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// The real device context's mapping, set to MM_TEXT with zero origins while the scope lives.
class TextMapping {
public:
    explicit TextMapping(HDC dc) : m_dc(dc)
    {
        m_mode = GetMapMode(dc);
        GetWindowOrgEx(dc, &m_windowOrg);
        GetWindowExtEx(dc, &m_windowExt);
        GetViewportOrgEx(dc, &m_viewportOrg);
        GetViewportExtEx(dc, &m_viewportExt);
        SetMapMode(dc, MM_TEXT);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
    }
    ~TextMapping()
    {
        SetMapMode(m_dc, m_mode);
        if (m_mode == MM_ISOTROPIC || m_mode == MM_ANISOTROPIC) {
            SetWindowExtEx(m_dc, m_windowExt.cx, m_windowExt.cy, nullptr);
            SetViewportExtEx(m_dc, m_viewportExt.cx, m_viewportExt.cy, nullptr);
        }
        SetWindowOrgEx(m_dc, m_windowOrg.x, m_windowOrg.y, nullptr);
        SetViewportOrgEx(m_dc, m_viewportOrg.x, m_viewportOrg.y, nullptr);
    }
    TextMapping(const TextMapping&) = delete;
    TextMapping& operator=(const TextMapping&) = delete;

private:
    HDC m_dc;
    int m_mode = MM_TEXT;
    POINT m_windowOrg = {}, m_viewportOrg = {};
    SIZE m_windowExt = {1, 1}, m_viewportExt = {1, 1};
};

// World to device pixels through the ScaledDC (the real context being in MM_TEXT at zero).
bool deviceMap(const ScaledDC* sdc, Map* out)
{
    if (sdc->windowExtX == 0 || sdc->windowExtY == 0)
        return false;
    const double sx = double(sdc->viewportExtX) / sdc->windowExtX, sy = double(sdc->viewportExtY) / sdc->windowExtY;
    *out = Map::translate(-double(sdc->windowOrgX), -double(sdc->windowOrgY))
               .then(Map::scale(sx, sy))
               .then(Map::translate(sdc->viewportOrgX, sdc->viewportOrgY));
    return true;
}

// The matrix turning about (x, y), then the device mapping.
Map worldToDevice(const AffineMatrix* matrix, double x, double y, const Map& device)
{
    Map m = Map::translate(-x, -y);
    if (matrix)
        m = m.then(Map::of(*matrix));
    return m.then(Map::translate(x, y)).then(device);
}

struct ImageRelease {
    void operator()(ImgImage* image) const { ImgDestroy(image); }
};
using ImageOwner = std::unique_ptr<ImgImage, ImageRelease>;

UdxSwitchReader s_oneStretchSwitch = nullptr;

bool maskBit(const ImgImage* mask, LONG x, LONG y)
{
    if (x < 0 || y < 0 || x >= mask->width || y >= mask->height)
        return false;
    return (ImgPixelAddress(mask, 0, y)[x >> 3] >> (7 - (x & 7))) & 1;
}

// The visible image pixels (inclusive) pasted into one RGB image and stretched once over the
// destination's device rectangle; a negative device extent flips or mirrors the pixels, so the
// device receives positive extents.
void paintOneStretch(GduDrawContext* context, MappedImage* mapped, const Map& W, const WorldRect& dest, LONG left,
                     LONG bottom, LONG right, LONG top)
{
    const LONG width = right - left + 1, height = top - bottom + 1;
    ImageOwner work(ImgCreate(1, width, height, 0, 0));
    if (!work || !ImgPasteMappedImage(work.get(), 0, 0, width, height, mapped, left, bottom))
        return;
    double x0, y0, x1, y1;
    W.apply(dest.left, dest.top, &x0, &y0);
    W.apply(dest.right, dest.bottom, &x1, &y1);
    const LONG dx = roundHalfAway(x0), dy = roundHalfAway(y0);
    const LONG dw = roundHalfAway(x1) - dx, dh = roundHalfAway(y1) - dy;
    ImgRect all = {0, height - 1, width - 1, 0};
    if (dh < 0 && !ImgFlipRect(nullptr, work.get(), &all))
        return;
    if (dw < 0 && !ImgMirrorRect(nullptr, work.get(), &all))
        return;
    std::unique_ptr<BITMAPINFO, decltype(&std::free)> info(ImgMakeBitmapInfo(1, width, height, work.get()),
                                                          &std::free);
    if (!info)
        return;
    StretchDIBits(context->dc->hdc, dw < 0 ? dx + dw : dx, dh < 0 ? dy + dh : dy, std::abs(dw), std::abs(dh), 0, 0,
                  width, height, work->pixels, info.get(), DIB_RGB_COLORS, SRCCOPY);
    UdxImageProgress(context, 1).Step();
}

} // namespace

void UdxSetOneStretchSwitch(UdxSwitchReader reader) { s_oneStretchSwitch = reader; }

bool UdxIsPrinterDC(HDC dc)
{
    const int technology = GetDeviceCaps(dc, TECHNOLOGY);
    return technology == DT_RASPRINTER || technology == 11;
}

int UdxMapBandToDevice(ScaledDC* sdc, UdxImage*, const WorldRect* rect, const AffineMatrix* matrix,
                       const WorldRect* pivot, RECT* out)
{
    if (!sdc || !rect || !out)
        return 0;
    TextMapping text(sdc->hdc);
    Map device;
    if (!deviceMap(sdc, &device))
        device = Map{};
    const WorldRect& about = pivot ? *pivot : *rect;
    const Box box = mapBox(worldToDevice(matrix, about.left, about.bottom, device), rect->left, rect->bottom,
                           rect->right, rect->top);
    *out = {roundHalfAway(box.x0), roundHalfAway(box.y0), roundHalfAway(box.x1), roundHalfAway(box.y1)};
    return 0;
}

UdxTilePlan UdxPlanImageTiles(bool printer, const RECT& visible, const AffineMatrix& deviceToImage)
{
    UdxTilePlan plan;
    plan.margin = printer ? UdxTileOverlap : 0;
    const LONG side = UdxTileSide - plan.margin;
    LONG width = side, height = side;
    const double ia = std::fabs(deviceToImage.a), ib = std::fabs(deviceToImage.b);
    const double ic = std::fabs(deviceToImage.c), id = std::fabs(deviceToImage.d);
    for (;;) {
        const double w = double(width) + plan.margin, h = double(height) + plan.margin;
        const double needed = (ia * w + ib * h) * (ic * w + id * h);
        if (!(needed > double(side) * side) || width < 64 || height < 64)
            break;
        width /= 2;
        height /= 2;
    }
    plan.width = width + plan.margin;
    plan.height = height + plan.margin;
    // Widened outward to multiples of 32: low edges down, high edges to one less than one.
    auto down = [](LONG v) { return LONG(std::floor(v / 32.0) * 32); };
    plan.area = {down(visible.left), down(visible.top), down(visible.right - 1) + 31, down(visible.bottom - 1) + 31};
    const long long columns = (plan.area.right - plan.area.left) / width + 1;
    const long long rows = (plan.area.bottom - plan.area.top) / height + 1;
    plan.count = columns * rows;
    return plan;
}

namespace {

// One polygon of a clip path in device pixels.
using DevicePolygon = std::vector<std::pair<double, double>>;

// The clip path's polygons (curves flattened) through the device mapping.
std::vector<DevicePolygon> devicePolygons(const GduDrawContext* context, const Map& device, const POINT* points,
                                          const BYTE* types, int count)
{
    std::vector<DevicePolygon> polygons;
    std::vector<POINT> flat(UdxMaxPolygonPoints + 1);
    std::vector<INT> counts(UdxMaxPolygons + 1);
    int total = 0, found = 0;
    UdxPathToPolygons(nullptr, types, points, count, std::max(1, int(context->flattenLevel)), flat.data(),
                      counts.data(), &total, &found);
    size_t at = 0;
    for (int i = 0; i < found && counts[size_t(i)] > 0; ++i) {
        DevicePolygon polygon;
        for (INT k = 0; k < counts[size_t(i)] && at < flat.size(); ++k, ++at) {
            double x, y;
            device.apply(flat[at].x, flat[at].y, &x, &y);
            polygon.emplace_back(x, y);
        }
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

// Clears the coverage of the pixels of one tile row whose centres lie outside the polygons
// (even-odd rule).
void clipRow(const std::vector<DevicePolygon>& polygons, double centreY, LONG left, LONG width, BYTE* covered)
{
    std::vector<double> crossings;
    for (const DevicePolygon& polygon : polygons) {
        for (size_t k = 0; k < polygon.size(); ++k) {
            const auto& a = polygon[k];
            const auto& b = polygon[(k + 1) % polygon.size()];
            if ((a.second <= centreY) != (b.second <= centreY))
                crossings.push_back(a.first + (centreY - a.second) * (b.first - a.first) / (b.second - a.second));
        }
    }
    std::sort(crossings.begin(), crossings.end());
    size_t next = 0;
    bool inside = false;
    for (LONG dx = 0; dx < width; ++dx) {
        const double centreX = left + dx + 0.5;
        while (next < crossings.size() && crossings[next] <= centreX) {
            inside = !inside;
            ++next;
        }
        if (!inside)
            covered[dx] = 0;
    }
}

// The uniform colour of a fill record, as the default colour transform gives it.
bool fillColour(const FillRecord* fill, const GduDrawContext* context, COLORREF* out)
{
    if (!fill || fill->type != FillTypeUniform)
        return false;
    *out = ClrToColorRefDefault(&reinterpret_cast<const FillUniform*>(fill)->color, context->paletteMode == 2);
    return true;
}

// Deletes a GDI object made for one call.
struct GdiObjectRelease {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using GdiObjectOwner = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, GdiObjectRelease>;

// White background and COLORONCOLOR on the device context until the scope ends.
class BlitSettings {
public:
    explicit BlitSettings(HDC dc) : m_saved(dc)
    {
        SetBkColor(dc, RGB(255, 255, 255));
        SetStretchBltMode(dc, COLORONCOLOR);
    }

private:
    DcSave m_saved;
};

// The 24-bit bitmap the stencil painter blits from: made once for the tile size and kept for
// every tile of the image.
class StencilBitmap {
public:
    StencilBitmap(HDC dc, LONG width, LONG height) : m_width(width), m_height(height), m_memory(CreateCompatibleDC(dc))
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        if (m_memory)
            m_bitmap.reset(CreateDIBSection(m_memory.get(), &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits),
                                            nullptr, 0));
        if (!m_bitmap)
            m_bits = nullptr;
        m_selected = std::make_unique<DcSelect>(m_memory.get(), m_bitmap.get());
    }

    bool ready() const { return m_bits != nullptr; }
    HDC dc() const { return m_memory.get(); }
    // The resampled tile (RGB, rows from the bottom) as pure black for its dark pixels and
    // white for its light ones, rows from the top.
    void load(const ImgImage* tile)
    {
        const LONG stride = (m_width * 3 + 3) & ~3;
        for (LONG y = 0; y < m_height; ++y) {
            const BYTE* from = ImgPixelAddress(tile, 0, m_height - 1 - y);
            BYTE* to = m_bits + size_t(y) * size_t(stride);
            for (LONG x = 0; x < m_width; ++x, from += 3, to += 3) {
                const int grey = (6 * from[1] + 3 * from[2] + from[0]) / 10;
                to[0] = to[1] = to[2] = grey >= 128 ? 255 : 0;
            }
        }
    }

private:
    struct DcRelease {
        void operator()(HDC dc) const { DeleteDC(dc); }
    };
    LONG m_width, m_height;
    std::unique_ptr<std::remove_pointer_t<HDC>, DcRelease> m_memory;
    GdiObjectOwner m_bitmap;
    // Declared last: the bitmap is deselected before it and the DC go.
    std::unique_ptr<DcSelect> m_selected;
    BYTE* m_bits = nullptr;
};

// Dark source pixels take the brush, light ones leave the page as it is.
constexpr DWORD kStencilRop = 0x00B8074A;

// Calls paint(dx, dy, width, height) for the covered parts of a tile: rows fully covered
// together, other rows run by run.
template <typename Paint>
void forCoveredRuns(const std::vector<BYTE>& covered, LONG stride, LONG width, LONG height, Paint paint)
{
    for (LONG dy = 0; dy < height;) {
        const BYTE* row = &covered[size_t(dy) * size_t(stride)];
        LONG rows = 0;
        while (dy + rows < height && std::all_of(row + size_t(rows) * stride, row + size_t(rows) * stride + width,
                                                 [](BYTE b) { return b != 0; }))
            ++rows;
        if (rows > 0) {
            paint(0, dy, width, rows);
            dy += rows;
            continue;
        }
        for (LONG dx = 0; dx < width;) {
            if (!row[dx]) {
                ++dx;
                continue;
            }
            LONG run = 1;
            while (dx + run < width && row[dx + run])
                ++run;
            paint(dx, dy, run, 1);
            dx += run;
        }
        ++dy;
    }
}

} // namespace

int UdxPaintImage(GduDrawContext* context, UdxImage* image, const WorldRect* source, const AffineMatrix* matrix,
                  const WorldRect* destination, const FillRecord* background, const FillRecord* foreground,
                  MappedImage* mask, const POINT* clipPoints, const BYTE* clipTypes, int clipCount)
{
    if (!context || !context->dc || !image || !source)
        return 0;
    const WorldRect dest = destination ? *destination : *source;
    ScaledDC* sdc = context->dc;
    HDC dc = sdc->hdc;
    const bool printer = UdxIsPrinterDC(dc);
    RECT clip = {};
    if (!printer) {
        RECT clipWorld;
        if (SdcGetClipBox(sdc, &clipWorld) == NULLREGION)
            return 1;
        SdcWorldToDeviceRect(sdc, &clipWorld, &clip);
        clip = {std::min(clip.left, clip.right), std::min(clip.top, clip.bottom), std::max(clip.left, clip.right),
                std::max(clip.top, clip.bottom)};
    }
    TextMapping text(dc);
    Map device;
    if (!deviceMap(sdc, &device))
        return 0;
    const Map W = worldToDevice(matrix, dest.left, dest.bottom, device);
    const Box destBox = mapBox(W, dest.left, dest.bottom, dest.right, dest.top);
    RECT visible = {roundHalfAway(destBox.x0), roundHalfAway(destBox.y0), roundHalfAway(destBox.x1),
                    roundHalfAway(destBox.y1)};
    if (!printer && !IntersectRect(&visible, &visible, &clip))
        return 0;
    if (visible.right <= visible.left || visible.bottom <= visible.top)
        return 0;

    // The variant suited to the destination's device size.
    MappedImage* variantMask = nullptr;
    MappedImage* mapped =
        UdxGetImageVariant(image, visible.right - visible.left, visible.bottom - visible.top, &variantMask);
    if (!mapped)
        return 0;
    const bool stencil = ImgGetMappedBitsPerPixel(mapped) == 1;
    ImgRect pixels;
    ImgGetMappedRect(mapped, &pixels);
    const LONG imageWidth = pixels.right - pixels.left + 1, imageHeight = pixels.top - pixels.bottom + 1;
    if (imageWidth <= 0 || imageHeight <= 0)
        return 0;
    // Image pixels onto the device; a zero extent counts as 1.
    const double sourceWidth = double(source->right) - source->left, sourceHeight = double(source->top) - source->bottom;
    const Map P = Map::translate(-0.25, -0.25)
                      .then(Map::scale(sourceWidth / std::max<LONG>(imageWidth - 1, 1),
                                       sourceHeight / std::max<LONG>(imageHeight - 1, 1)))
                      .then(Map::translate(source->left, source->bottom))
                      .then(W);
    Map inverseP;
    if (!P.invert(&inverseP))
        return 0;
    // The visible image pixels (inclusive).
    LONG visLeft = 0, visBottom = 0, visRight = imageWidth - 1, visTop = imageHeight - 1;
    if (!EqualRect(reinterpret_cast<const RECT*>(&dest), reinterpret_cast<const RECT*>(source))) {
        const Map toImage = Map::translate(-double(source->left), -double(source->bottom))
                                .then(Map::scale((imageWidth - 1) / (sourceWidth ? sourceWidth : 1),
                                                 (imageHeight - 1) / (sourceHeight ? sourceHeight : 1)));
        const Box box = mapBox(toImage, dest.left, dest.bottom, dest.right, dest.top);
        visLeft = std::max<LONG>(visLeft, LONG(std::floor(box.x0)));
        visBottom = std::max<LONG>(visBottom, LONG(std::floor(box.y0)));
        visRight = std::min<LONG>(visRight, LONG(std::ceil(box.x1)));
        visTop = std::min<LONG>(visTop, LONG(std::ceil(box.y1)));
        if (visRight < visLeft || visTop < visBottom)
            return 0;
    }

    const bool upright = P.axisParallel();
    const bool clipped = clipCount > 0 && clipPoints && clipTypes;
    // The colours of a one-bit image: its dark pixels in the foreground, the rest of its area in
    // the background (none: the page shows through).
    COLORREF backColour = 0, foreColour = 0;
    const bool paintBackground = stencil && fillColour(background, context, &backColour);
    const bool hasForeground = stencil && fillColour(foreground, context, &foreColour);
    if (upright && printer && !variantMask && !mask && !clipped && !stencil &&
        (GetDeviceCaps(dc, RASTERCAPS) & RC_BITMAP64) && s_oneStretchSwitch && s_oneStretchSwitch() != 0) {
        BlitSettings settings(dc);
        paintOneStretch(context, mapped, W, dest, visLeft, visBottom, visRight, visTop);
        return 0;
    }
    // The caller's mask lies in device pixels over the source rectangle's device box, rows from
    // its bottom.
    const ImgImage* callerMask = mask ? mask->image : nullptr;
    const Box sourceBox = mapBox(W, source->left, source->bottom, source->right, source->top);
    const LONG maskLeft = roundHalfAway(sourceBox.x0);
    const LONG maskBottom = roundHalfAway(sourceBox.y1);
    const std::vector<DevicePolygon> clipPolygons =
        clipped ? devicePolygons(context, device, clipPoints, clipTypes, clipCount) : std::vector<DevicePolygon>{};
    if (clipped && clipPolygons.empty())
        return 0;

    AffineMatrix inverseMatrix = {inverseP.a, inverseP.b, inverseP.tx, inverseP.c, inverseP.d, inverseP.ty};
    const UdxTilePlan plan = UdxPlanImageTiles(printer, visible, inverseMatrix);
    const LONG stepX = plan.width - plan.margin, stepY = plan.height - plan.margin;
    // The source work image: the image pixels of the largest tile, plus 6.
    const Box most = mapBox(inverseP, 0, 0, plan.width, plan.height);
    const LONG workWidth = LONG(std::ceil(most.x1 - most.x0)) + 8, workHeight = LONG(std::ceil(most.y1 - most.y0)) + 8;
    ImageOwner work(ImgCreate(IMG_TYPE_RGB, workWidth, workHeight, 0, 0));
    ImageOwner tile(ImgCreate(IMG_TYPE_RGB, plan.width, plan.height, 0, 0));
    if (!work || !tile)
        return 0;
    std::unique_ptr<BITMAPINFO, decltype(&std::free)> info(
        ImgMakeBitmapInfo(IMG_TYPE_RGB, plan.width, plan.height, tile.get()), &std::free);
    if (!info)
        return 0;
    std::unique_ptr<StencilBitmap> bitmap;
    if (stencil) {
        bitmap = std::make_unique<StencilBitmap>(dc, plan.width, plan.height);
        if (!bitmap->ready())
            return 0;
    }
    // Without a foreground the device context's own brush paints a one-bit image's dark pixels.
    GdiObjectOwner foreBrush(hasForeground ? CreateSolidBrush(foreColour) : nullptr);
    BlitSettings settings(dc);
    DcSelect brush(dc, stencil ? foreBrush.get() : GetStockObject(WHITE_BRUSH));
    std::vector<BYTE> covered(size_t(plan.width) * plan.height);
    // The variant's own mask goes through the same resampling as the colours, so that every
    // pixel it shows has its colour and no dark pixel from under a transparent one shows.
    ImageOwner maskWork(variantMask ? ImgCreate(IMG_TYPE_RGB, workWidth, workHeight, 0, 0) : nullptr);
    ImageOwner maskTile(variantMask ? ImgCreate(IMG_TYPE_RGB, plan.width, plan.height, 0, 0) : nullptr);
    if (variantMask && (!maskWork || !maskTile))
        return 0;

    // The tile's pixels that show the image: its parallelogram (by pixel centres), the variant's
    // own mask (looked up by the nearest pixel when ownMask), the caller's mask and the clip
    // path. False when none does.
    auto coverTile = [&](const RECT& t, bool ownMask) {
        const LONG tw = t.right - t.left, th = t.bottom - t.top;
        const bool exact = !upright || variantMask;
        bool any = false;
        for (LONG dy = 0; dy < th; ++dy) {
            BYTE* row = &covered[size_t(dy) * plan.width];
            for (LONG dx = 0; dx < tw; ++dx) {
                bool in = true;
                if (exact) {
                    double u, v;
                    inverseP.apply(t.left + dx + 0.5, t.top + dy + 0.5, &u, &v);
                    in = u >= visLeft - 0.5 && u < visRight + 0.5 && v >= visBottom - 0.5 && v < visTop + 0.5;
                    if (in && variantMask && ownMask)
                        in = maskBit(variantMask->image, std::clamp(roundHalfAway(u), visLeft, visRight),
                                     std::clamp(roundHalfAway(v), visBottom, visTop));
                }
                if (in && callerMask)
                    in = maskBit(callerMask, t.left + dx - maskLeft, maskBottom - 1 - (t.top + dy));
                row[dx] = in;
            }
            if (clipped)
                clipRow(clipPolygons, t.top + dy + 0.5, t.left, tw, row);
            any = any || std::any_of(row, row + tw, [](BYTE b) { return b != 0; });
        }
        return any;
    };
    // From the last row of tiles back and, within a row, from the right end to the left.
    const LONG lastRow = plan.area.top + LONG((plan.area.bottom - plan.area.top) / stepY) * stepY;
    const LONG lastColumn = plan.area.left + LONG((plan.area.right - plan.area.left) / stepX) * stepX;
    auto tileAt = [&](LONG x, LONG y, RECT* t) {
        *t = {x - plan.margin, y - plan.margin, x - plan.margin + plan.width, y - plan.margin + plan.height};
        return IntersectRect(t, t, &visible) != FALSE;
    };

    // A one-bit image's background goes down first over its whole area, so that the overlap of
    // neighbouring tiles cannot cover dark pixels painted before.
    if (paintBackground) {
        GdiObjectOwner backBrush(CreateSolidBrush(backColour));
        if (!backBrush)
            return 0;
        for (LONG y = lastRow; y >= plan.area.top; y -= stepY) {
            for (LONG x = lastColumn; x >= plan.area.left; x -= stepX) {
                RECT t;
                if (!tileAt(x, y, &t) || !coverTile(t, true))
                    continue;
                forCoveredRuns(covered, plan.width, t.right - t.left, t.bottom - t.top,
                               [&](LONG dx, LONG dy, LONG w, LONG h) {
                                   RECT run = {t.left + dx, t.top + dy, t.left + dx + w, t.top + dy + h};
                                   FillRect(dc, &run, static_cast<HBRUSH>(backBrush.get()));
                               });
            }
        }
    }

    UdxImageProgress progress(context, plan.count);
    bool stop = false;
    for (LONG y = lastRow; !stop && y >= plan.area.top; y -= stepY) {
        for (LONG x = lastColumn; !stop && x >= plan.area.left; x -= stepX) {
            RECT t;
            if (!tileAt(x, y, &t)) {
                stop = progress.Step();
                continue;
            }
            const LONG tw = t.right - t.left, th = t.bottom - t.top;
            const Box needBox = mapBox(inverseP, t.left, t.top, t.right, t.bottom);
            const LONG nl = std::max(visLeft, LONG(std::floor(needBox.x0)) - 3);
            const LONG nb = std::max(visBottom, LONG(std::floor(needBox.y0)) - 3);
            const LONG nr = std::min({visRight, LONG(std::ceil(needBox.x1)) + 3, nl + workWidth - 1});
            const LONG nt = std::min({visTop, LONG(std::ceil(needBox.y1)) + 3, nb + workHeight - 1});
            if (nr >= nl && nt >= nb && coverTile(t, false) &&
                ImgPasteMappedImage(work.get(), 0, 0, nr - nl + 1, nt - nb + 1, mapped, nl, nb)) {
                // Work pixels to tile pixels: rows of the tile counted from its bottom edge.
                const Map toTile = Map::translate(nl, nb)
                                       .then(P)
                                       .then(Map::translate(-double(t.left), -double(t.top)))
                                       .then(Map::scale(1, -1))
                                       .then(Map::translate(0, plan.height - 1));
                auto resample = [&](const ImgImage* from, ImgImage* to) {
                    return ImgTransform(nullptr, from, to, nullptr, toTile.a, toTile.b, toTile.tx, toTile.c,
                                        toTile.d, toTile.ty);
                };
                // Set mask pixels paste as white, clear ones as black.
                bool shown = true;
                if (variantMask) {
                    ImgFill(maskTile.get(), 0);
                    shown = ImgPasteMappedImage(maskWork.get(), 0, 0, nr - nl + 1, nt - nb + 1, variantMask, nl,
                                                nb) &&
                            resample(maskWork.get(), maskTile.get());
                    for (LONG dy = 0; shown && dy < th; ++dy)
                        for (LONG dx = 0; dx < tw; ++dx)
                            if (ImgPixelAddress(maskTile.get(), dx, plan.height - 1 - dy)[0] < 128)
                                covered[size_t(dy) * plan.width + dx] = 0;
                }
                ImgFill(tile.get(), 0xFF);
                if (shown && resample(work.get(), tile.get())) {
                    if (stencil)
                        bitmap->load(tile.get());
                    forCoveredRuns(covered, plan.width, tw, th, [&](LONG dx, LONG dy, LONG w, LONG h) {
                        if (stencil)
                            StretchBlt(dc, t.left + dx, t.top + dy, w, h, bitmap->dc(), dx, dy, w, h, kStencilRop);
                        else
                            StretchDIBits(dc, t.left + dx, t.top + dy, w, h, dx, plan.height - dy - h, w, h,
                                          tile->pixels, info.get(), DIB_RGB_COLORS, SRCCOPY);
                    });
                }
            }
            // After each tile, painted or not.
            stop = progress.Step();
        }
    }
    return 0;
}

int UdxPaintBitmap(GduDrawContext* context, UdxImage* image, const WorldRect* source, const AffineMatrix* matrix,
                   const WorldRect* destination, const FillRecord* background, const FillRecord* foreground)
{
    return UdxPaintImage(context, image, source, matrix, destination, background, foreground, nullptr, nullptr,
                         nullptr, 0);
}

int UdxPaintImageMasked(GduDrawContext* context, UdxImage* image, const WorldRect* source,
                        const AffineMatrix* matrix, const WorldRect* destination, const FillRecord* background,
                        const FillRecord* foreground, MappedImage* mask)
{
    return UdxPaintImage(context, image, source, matrix, destination, background, foreground, mask, nullptr, nullptr,
                         0);
}
