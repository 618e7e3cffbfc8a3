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


// The setup of one image on one device: where the destination lands, which variant and which
// of its pixels show, and how they are to be painted. Everything the passes share.
struct ImagePaintPlan {
    GduDrawContext* context = nullptr;
    HDC dc = nullptr;
    bool printer = false;
    const WorldRect* source = nullptr;
    WorldRect dest{};
    Map device;          // world to device pixels
    Map W;               // the matrix about the destination's lower-left corner, then the device
    Map P;               // image pixels onto the device
    Map inverseP;
    RECT visible{};      // the destination's device box, clipped on displays
    MappedImage* mapped = nullptr;
    MappedImage* variantMask = nullptr;
    bool stencil = false; // a one-bit image
    bool upright = false; // P keeps the axes
    // The visible image pixels (inclusive).
    LONG visLeft = 0, visBottom = 0, visRight = 0, visTop = 0;
    // The colours of a one-bit image: its dark pixels in the foreground, the rest of its area
    // in the background (none: the page shows through).
    COLORREF backColour = 0, foreColour = 0;
    bool paintBackground = false;
    bool hasForeground = false;
};

// The device clip rectangle of a display (normalised); false when its clip region is empty.
bool deviceClip(ScaledDC* sdc, RECT* clip)
{
    RECT clipWorld;
    if (SdcGetClipBox(sdc, &clipWorld) == NULLREGION)
        return false;
    SdcWorldToDeviceRect(sdc, &clipWorld, clip);
    *clip = {std::min(clip->left, clip->right), std::min(clip->top, clip->bottom), std::max(clip->left, clip->right),
             std::max(clip->top, clip->bottom)};
    return true;
}

// Fills the plan; false when nothing of the image shows (or its mapping cannot be inverted).
// The real device context is in MM_TEXT with zero origins while this runs.
bool planImagePaint(GduDrawContext* context, UdxImage* image, const WorldRect* source, const AffineMatrix* matrix,
                    const WorldRect* destination, const FillRecord* background, const FillRecord* foreground,
                    const RECT& clip, ImagePaintPlan* plan)
{
    ImagePaintPlan& p = *plan;
    p.context = context;
    p.dc = context->dc->hdc;
    p.printer = UdxIsPrinterDC(p.dc);
    p.source = source;
    p.dest = destination ? *destination : *source;
    if (!deviceMap(context->dc, &p.device))
        return false;
    p.W = worldToDevice(matrix, p.dest.left, p.dest.bottom, p.device);
    const Box destBox = mapBox(p.W, p.dest.left, p.dest.bottom, p.dest.right, p.dest.top);
    p.visible = {roundHalfAway(destBox.x0), roundHalfAway(destBox.y0), roundHalfAway(destBox.x1),
                 roundHalfAway(destBox.y1)};
    if (!p.printer && !IntersectRect(&p.visible, &p.visible, &clip))
        return false;
    if (p.visible.right <= p.visible.left || p.visible.bottom <= p.visible.top)
        return false;

    // The variant suited to the destination's device size.
    p.mapped = UdxGetImageVariant(image, p.visible.right - p.visible.left, p.visible.bottom - p.visible.top,
                                  &p.variantMask);
    if (!p.mapped)
        return false;
    p.stencil = ImgGetMappedBitsPerPixel(p.mapped) == 1;
    ImgRect pixels;
    ImgGetMappedRect(p.mapped, &pixels);
    const LONG imageWidth = pixels.right - pixels.left + 1, imageHeight = pixels.top - pixels.bottom + 1;
    if (imageWidth <= 0 || imageHeight <= 0)
        return false;
    // Image pixels onto the device; a zero extent counts as 1.
    const double sourceWidth = double(source->right) - source->left, sourceHeight = double(source->top) - source->bottom;
    p.P = Map::translate(-0.25, -0.25)
              .then(Map::scale(sourceWidth / std::max<LONG>(imageWidth - 1, 1),
                               sourceHeight / std::max<LONG>(imageHeight - 1, 1)))
              .then(Map::translate(source->left, source->bottom))
              .then(p.W);
    if (!p.P.invert(&p.inverseP))
        return false;
    p.visRight = imageWidth - 1;
    p.visTop = imageHeight - 1;
    if (!EqualRect(reinterpret_cast<const RECT*>(&p.dest), reinterpret_cast<const RECT*>(source))) {
        const Map toImage = Map::translate(-double(source->left), -double(source->bottom))
                                .then(Map::scale((imageWidth - 1) / (sourceWidth ? sourceWidth : 1),
                                                 (imageHeight - 1) / (sourceHeight ? sourceHeight : 1)));
        const Box box = mapBox(toImage, p.dest.left, p.dest.bottom, p.dest.right, p.dest.top);
        p.visLeft = std::max<LONG>(p.visLeft, LONG(std::floor(box.x0)));
        p.visBottom = std::max<LONG>(p.visBottom, LONG(std::floor(box.y0)));
        p.visRight = std::min<LONG>(p.visRight, LONG(std::ceil(box.x1)));
        p.visTop = std::min<LONG>(p.visTop, LONG(std::ceil(box.y1)));
        if (p.visRight < p.visLeft || p.visTop < p.visBottom)
            return false;
    }
    p.upright = p.P.axisParallel();
    p.paintBackground = p.stencil && fillColour(background, context, &p.backColour);
    p.hasForeground = p.stencil && fillColour(foreground, context, &p.foreColour);
    return true;
}

// Whether the plan's image goes out in one stretch: an upright colour image without masks or
// clip path on a printer that takes large bitmaps, with the switch on.
bool goesInOneStretch(const ImagePaintPlan& p, const MappedImage* mask, bool clipped)
{
    return p.upright && p.printer && !p.variantMask && !mask && !clipped && !p.stencil &&
           (GetDeviceCaps(p.dc, RASTERCAPS) & RC_BITMAP64) && s_oneStretchSwitch && s_oneStretchSwitch() != 0;
}

// The one-stretch pass: the visible image pixels pasted into one RGB image and stretched once
// over the destination's device rectangle; a negative device extent flips or mirrors the
// pixels, so the device receives positive extents.
UdxPaintResult paintOneStretch(const ImagePaintPlan& p)
{
    BlitSettings settings(p.dc);
    const LONG width = p.visRight - p.visLeft + 1, height = p.visTop - p.visBottom + 1;
    ImageOwner work(ImgCreate(1, width, height, 0, 0));
    if (!work)
        return UdxPaintNoMemory;
    if (!ImgPasteMappedImage(work.get(), 0, 0, width, height, p.mapped, p.visLeft, p.visBottom))
        return UdxPaintDone;
    double x0, y0, x1, y1;
    p.W.apply(p.dest.left, p.dest.top, &x0, &y0);
    p.W.apply(p.dest.right, p.dest.bottom, &x1, &y1);
    const LONG dx = roundHalfAway(x0), dy = roundHalfAway(y0);
    const LONG dw = roundHalfAway(x1) - dx, dh = roundHalfAway(y1) - dy;
    ImgRect all = {0, height - 1, width - 1, 0};
    if ((dh < 0 && !ImgFlipRect(nullptr, work.get(), &all)) || (dw < 0 && !ImgMirrorRect(nullptr, work.get(), &all)))
        return UdxPaintNoMemory;
    std::unique_ptr<BITMAPINFO, decltype(&std::free)> info(ImgMakeBitmapInfo(1, width, height, work.get()),
                                                          &std::free);
    if (!info)
        return UdxPaintNoMemory;
    StretchDIBits(p.dc, dw < 0 ? dx + dw : dx, dh < 0 ? dy + dh : dy, std::abs(dw), std::abs(dh), 0, 0, width, height,
                  work->pixels, info.get(), DIB_RGB_COLORS, SRCCOPY);
    UdxImageProgress(p.context, 1).Step();
    return UdxPaintDone;
}

// The tiled passes over a plan: the work images made once for the tile size, the coverage of
// the tile under way, and the walk over the tiles from the last row back and, within a row,
// from the right end to the left.
class ImageTilePasses {
public:
    ImageTilePasses(const ImagePaintPlan& plan, MappedImage* mask, const POINT* clipPoints, const BYTE* clipTypes,
                    int clipCount)
        : m_p(plan), m_callerMask(mask ? mask->image : nullptr), m_clipped(clipCount > 0 && clipPoints && clipTypes)
    {
        // The caller's mask lies in device pixels over the source rectangle's device box, rows
        // from its bottom.
        const WorldRect& source = *plan.source;
        const Box sourceBox = mapBox(plan.W, source.left, source.bottom, source.right, source.top);
        m_maskLeft = roundHalfAway(sourceBox.x0);
        m_maskBottom = roundHalfAway(sourceBox.y1);
        if (m_clipped)
            m_clipPolygons = devicePolygons(plan.context, plan.device, clipPoints, clipTypes, clipCount);
        const AffineMatrix inverse = {plan.inverseP.a, plan.inverseP.b, plan.inverseP.tx,
                                      plan.inverseP.c, plan.inverseP.d, plan.inverseP.ty};
        m_tiles = UdxPlanImageTiles(plan.printer, plan.visible, inverse);
        m_stepX = m_tiles.width - m_tiles.margin;
        m_stepY = m_tiles.height - m_tiles.margin;
        m_lastRow = m_tiles.area.top + LONG((m_tiles.area.bottom - m_tiles.area.top) / m_stepY) * m_stepY;
        m_lastColumn = m_tiles.area.left + LONG((m_tiles.area.right - m_tiles.area.left) / m_stepX) * m_stepX;
    }

    // False when the clip path leaves nothing to paint.
    bool anythingToPaint() const { return !m_clipped || !m_clipPolygons.empty(); }

    // Makes the work images, the bitmap info and the stencil bitmap; false when one cannot be
    // made.
    bool makeWorkImages()
    {
        // The source work image: the image pixels of the largest tile, plus 6.
        const Box most = mapBox(m_p.inverseP, 0, 0, m_tiles.width, m_tiles.height);
        m_workWidth = LONG(std::ceil(most.x1 - most.x0)) + 8;
        m_workHeight = LONG(std::ceil(most.y1 - most.y0)) + 8;
        m_work.reset(ImgCreate(IMG_TYPE_RGB, m_workWidth, m_workHeight, 0, 0));
        m_tile.reset(ImgCreate(IMG_TYPE_RGB, m_tiles.width, m_tiles.height, 0, 0));
        if (!m_work || !m_tile)
            return false;
        m_info.reset(ImgMakeBitmapInfo(IMG_TYPE_RGB, m_tiles.width, m_tiles.height, m_tile.get()));
        if (!m_info)
            return false;
        if (m_p.stencil) {
            m_bitmap = std::make_unique<StencilBitmap>(m_p.dc, m_tiles.width, m_tiles.height);
            if (!m_bitmap->ready())
                return false;
        }
        m_covered.assign(size_t(m_tiles.width) * m_tiles.height, 0);
        // The variant's own mask goes through the same resampling as the colours, so that every
        // pixel it shows has its colour and no dark pixel from under a transparent one shows.
        if (m_p.variantMask) {
            m_maskWork.reset(ImgCreate(IMG_TYPE_RGB, m_workWidth, m_workHeight, 0, 0));
            m_maskTile.reset(ImgCreate(IMG_TYPE_RGB, m_tiles.width, m_tiles.height, 0, 0));
            if (!m_maskWork || !m_maskTile)
                return false;
        }
        return true;
    }

    // A one-bit image's background goes down first over its whole area, so that the overlap of
    // neighbouring tiles cannot cover dark pixels painted before. False when its brush cannot
    // be made.
    bool paintBackground()
    {
        GdiObjectOwner backBrush(CreateSolidBrush(m_p.backColour));
        if (!backBrush)
            return false;
        for (LONG y = m_lastRow; y >= m_tiles.area.top; y -= m_stepY) {
            for (LONG x = m_lastColumn; x >= m_tiles.area.left; x -= m_stepX) {
                RECT t;
                if (!tileAt(x, y, &t) || !coverTile(t, true))
                    continue;
                forCoveredRuns(m_covered, m_tiles.width, t.right - t.left, t.bottom - t.top,
                               [&](LONG dx, LONG dy, LONG w, LONG h) {
                                   RECT run = {t.left + dx, t.top + dy, t.left + dx + w, t.top + dy + h};
                                   FillRect(m_p.dc, &run, static_cast<HBRUSH>(backBrush.get()));
                               });
            }
        }
        return true;
    }

    // The image's pixels, tile by tile; each tile, painted or not, is a progress step, and the
    // hook's stop ends the pass.
    void paintTiles()
    {
        // Without a foreground the device context's own brush paints a one-bit image's dark
        // pixels.
        GdiObjectOwner foreBrush(m_p.hasForeground ? CreateSolidBrush(m_p.foreColour) : nullptr);
        BlitSettings settings(m_p.dc);
        DcSelect brush(m_p.dc, m_p.stencil ? foreBrush.get() : GetStockObject(WHITE_BRUSH));
        UdxImageProgress progress(m_p.context, m_tiles.count);
        bool stop = false;
        for (LONG y = m_lastRow; !stop && y >= m_tiles.area.top; y -= m_stepY) {
            for (LONG x = m_lastColumn; !stop && x >= m_tiles.area.left; x -= m_stepX) {
                RECT t;
                if (tileAt(x, y, &t))
                    paintTile(t);
                stop = progress.Step();
            }
        }
    }

private:
    // The tile at the step position, cut to the visible device rectangle; false when empty.
    bool tileAt(LONG x, LONG y, RECT* t) const
    {
        *t = {x - m_tiles.margin, y - m_tiles.margin, x - m_tiles.margin + m_tiles.width,
              y - m_tiles.margin + m_tiles.height};
        return IntersectRect(t, t, &m_p.visible) != FALSE;
    }

    // The tile's pixels that show the image: its parallelogram (by pixel centres), the variant's
    // own mask (looked up by the nearest pixel when ownMask), the caller's mask and the clip
    // path. False when none does.
    bool coverTile(const RECT& t, bool ownMask)
    {
        const LONG tw = t.right - t.left, th = t.bottom - t.top;
        const bool exact = !m_p.upright || m_p.variantMask;
        bool any = false;
        for (LONG dy = 0; dy < th; ++dy) {
            BYTE* row = &m_covered[size_t(dy) * m_tiles.width];
            for (LONG dx = 0; dx < tw; ++dx) {
                bool in = true;
                if (exact) {
                    double u, v;
                    m_p.inverseP.apply(t.left + dx + 0.5, t.top + dy + 0.5, &u, &v);
                    in = u >= m_p.visLeft - 0.5 && u < m_p.visRight + 0.5 && v >= m_p.visBottom - 0.5 &&
                         v < m_p.visTop + 0.5;
                    if (in && m_p.variantMask && ownMask)
                        in = maskBit(m_p.variantMask->image, std::clamp(roundHalfAway(u), m_p.visLeft, m_p.visRight),
                                     std::clamp(roundHalfAway(v), m_p.visBottom, m_p.visTop));
                }
                if (in && m_callerMask)
                    in = maskBit(m_callerMask, t.left + dx - m_maskLeft, m_maskBottom - 1 - (t.top + dy));
                row[dx] = in;
            }
            if (m_clipped)
                clipRow(m_clipPolygons, t.top + dy + 0.5, t.left, tw, row);
            any = any || std::any_of(row, row + tw, [](BYTE b) { return b != 0; });
        }
        return any;
    }

    // Cuts out the image pixels the tile needs, resamples them onto the tile and paints the
    // covered ones.
    void paintTile(const RECT& t)
    {
        const LONG tw = t.right - t.left, th = t.bottom - t.top;
        const Box needBox = mapBox(m_p.inverseP, t.left, t.top, t.right, t.bottom);
        const LONG nl = std::max(m_p.visLeft, LONG(std::floor(needBox.x0)) - 3);
        const LONG nb = std::max(m_p.visBottom, LONG(std::floor(needBox.y0)) - 3);
        const LONG nr = std::min({m_p.visRight, LONG(std::ceil(needBox.x1)) + 3, nl + m_workWidth - 1});
        const LONG nt = std::min({m_p.visTop, LONG(std::ceil(needBox.y1)) + 3, nb + m_workHeight - 1});
        if (nr < nl || nt < nb || !coverTile(t, false) ||
            !ImgPasteMappedImage(m_work.get(), 0, 0, nr - nl + 1, nt - nb + 1, m_p.mapped, nl, nb))
            return;
        // Work pixels to tile pixels: rows of the tile counted from its bottom edge.
        const Map toTile = Map::translate(nl, nb)
                               .then(m_p.P)
                               .then(Map::translate(-double(t.left), -double(t.top)))
                               .then(Map::scale(1, -1))
                               .then(Map::translate(0, m_tiles.height - 1));
        auto resample = [&](const ImgImage* from, ImgImage* to) {
            return ImgTransform(nullptr, from, to, nullptr, toTile.a, toTile.b, toTile.tx, toTile.c, toTile.d,
                                toTile.ty);
        };
        // Set mask pixels paste as white, clear ones as black.
        if (m_p.variantMask) {
            ImgFill(m_maskTile.get(), 0);
            if (!ImgPasteMappedImage(m_maskWork.get(), 0, 0, nr - nl + 1, nt - nb + 1, m_p.variantMask, nl, nb) ||
                !resample(m_maskWork.get(), m_maskTile.get()))
                return;
            for (LONG dy = 0; dy < th; ++dy)
                for (LONG dx = 0; dx < tw; ++dx)
                    if (ImgPixelAddress(m_maskTile.get(), dx, m_tiles.height - 1 - dy)[0] < 128)
                        m_covered[size_t(dy) * m_tiles.width + dx] = 0;
        }
        ImgFill(m_tile.get(), 0xFF);
        if (!resample(m_work.get(), m_tile.get()))
            return;
        if (m_p.stencil)
            m_bitmap->load(m_tile.get());
        forCoveredRuns(m_covered, m_tiles.width, tw, th, [&](LONG dx, LONG dy, LONG w, LONG h) {
            if (m_p.stencil)
                StretchBlt(m_p.dc, t.left + dx, t.top + dy, w, h, m_bitmap->dc(), dx, dy, w, h, kStencilRop);
            else
                StretchDIBits(m_p.dc, t.left + dx, t.top + dy, w, h, dx, m_tiles.height - dy - h, w, h,
                              m_tile->pixels, m_info.get(), DIB_RGB_COLORS, SRCCOPY);
        });
    }

    const ImagePaintPlan& m_p;
    const ImgImage* m_callerMask;
    const bool m_clipped;
    LONG m_maskLeft = 0, m_maskBottom = 0;
    std::vector<DevicePolygon> m_clipPolygons;
    UdxTilePlan m_tiles;
    LONG m_stepX = 1, m_stepY = 1;
    LONG m_lastRow = 0, m_lastColumn = 0;
    LONG m_workWidth = 0, m_workHeight = 0;
    ImageOwner m_work, m_tile, m_maskWork, m_maskTile;
    std::unique_ptr<BITMAPINFO, decltype(&std::free)> m_info{nullptr, &std::free};
    std::unique_ptr<StencilBitmap> m_bitmap;
    std::vector<BYTE> m_covered;
};

} // namespace

UdxPaintResult UdxPaintImage(GduDrawContext* context, UdxImage* image, const WorldRect* source,
                             const AffineMatrix* matrix, const WorldRect* destination, const FillRecord* background,
                             const FillRecord* foreground, MappedImage* mask, const POINT* clipPoints,
                             const BYTE* clipTypes, int clipCount)
{
    if (!context || !context->dc || !image || !source)
        return UdxPaintDone;
    RECT clip = {};
    if (!UdxIsPrinterDC(context->dc->hdc) && !deviceClip(context->dc, &clip))
        return UdxPaintClipEmpty;
    TextMapping text(context->dc->hdc);
    ImagePaintPlan plan;
    if (!planImagePaint(context, image, source, matrix, destination, background, foreground, clip, &plan))
        return UdxPaintDone;
    const bool clipped = clipCount > 0 && clipPoints && clipTypes;
    if (goesInOneStretch(plan, mask, clipped))
        return paintOneStretch(plan);
    ImageTilePasses passes(plan, mask, clipPoints, clipTypes, clipCount);
    if (!passes.anythingToPaint())
        return UdxPaintDone;
    if (!passes.makeWorkImages())
        return UdxPaintNoMemory;
    if (plan.paintBackground && !passes.paintBackground())
        return UdxPaintNoMemory;
    passes.paintTiles();
    return UdxPaintDone;
}

UdxPaintResult UdxPaintBitmap(GduDrawContext* context, UdxImage* image, const WorldRect* source,
                              const AffineMatrix* matrix, const WorldRect* destination, const FillRecord* background,
                              const FillRecord* foreground)
{
    return UdxPaintImage(context, image, source, matrix, destination, background, foreground, nullptr, nullptr,
                         nullptr, 0);
}

UdxPaintResult UdxPaintImageMasked(GduDrawContext* context, UdxImage* image, const WorldRect* source,
                                   const AffineMatrix* matrix, const WorldRect* destination,
                                   const FillRecord* background, const FillRecord* foreground, MappedImage* mask)
{
    return UdxPaintImage(context, image, source, matrix, destination, background, foreground, mask, nullptr, nullptr,
                         0);
}
