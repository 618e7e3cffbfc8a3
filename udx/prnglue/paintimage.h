// Raster images painted on a device context in square device tiles: the image is resampled by
// the image engine tile by tile, so no device-sized copy of a large image is ever held. On
// printers the tiles overlap by UdxTileOverlap pixels, so that resampling shows no seams; under
// a turning or skewing matrix only the device pixels inside the image's parallelogram are
// painted. Each tile is a progress step of the print hook (at most 50 steps an image).
#pragma once

#include "foundation/affine.h"
#include "foundation/scaleddc.h"
#include "gdiutils/gdiutils.h"

#include <cmath>

struct UdxImage;
struct MappedImage;
struct FillRecord;

// An affine map of the plane in doubles: x' = a x + b y + tx, y' = c x + d y + ty.
struct UdxPlaneMap {
    double a = 1, b = 0, tx = 0, c = 0, d = 1, ty = 0;

    static UdxPlaneMap translate(double x, double y) { return {1, 0, x, 0, 1, y}; }
    static UdxPlaneMap scale(double x, double y) { return {x, 0, 0, 0, y, 0}; }
    static UdxPlaneMap of(const AffineMatrix& m) { return {m.a, m.b, m.tx, m.c, m.d, m.ty}; }

    // This map followed by next.
    UdxPlaneMap then(const UdxPlaneMap& n) const
    {
        return {n.a * a + n.b * c, n.a * b + n.b * d, n.a * tx + n.b * ty + n.tx,
                n.c * a + n.d * c, n.c * b + n.d * d, n.c * tx + n.d * ty + n.ty};
    }
    bool invert(UdxPlaneMap* out) const
    {
        const double det = a * d - b * c;
        if (det == 0 || !std::isfinite(det))
            return false;
        *out = {d / det, -b / det, (b * ty - d * tx) / det, -c / det, a / det, (c * tx - a * ty) / det};
        return true;
    }
    void apply(double x, double y, double* ox, double* oy) const
    {
        *ox = a * x + b * y + tx;
        *oy = c * x + d * y + ty;
    }
    bool axisParallel() const { return std::fabs(b) <= 0.001 && std::fabs(c) <= 0.001; }
};

// The device-pixel bounding rectangle (left < right, top < bottom, device rows downward) of the
// world rectangle under the matrix (null: identity) turned about the pivot rectangle's left and
// bottom (null: the world rectangle's), then through the ScaledDC's mapping. The real device
// context's mapping is set to MM_TEXT with zero origins while it is read and put back. The
// image is not used. Returns 0.
int UdxMapBandToDevice(ScaledDC* sdc, UdxImage* image, const WorldRect* rect, const AffineMatrix* matrix,
                       const WorldRect* pivot, RECT* out);

// How the visible device rectangle of an image is cut into tiles.
struct UdxTilePlan {
    LONG margin = 0;       // overlap of neighbouring tiles
    LONG width = 0;        // tile size, the overlap included
    LONG height = 0;
    RECT area = {};        // the visible device rectangle widened to multiples of 32 (right, bottom inclusive)
    long long count = 0;   // tiles reported to the progress hook
};

enum : LONG { UdxTileOverlap = 32, UdxTileSide = 192 };

// The plan for a visible device rectangle (right and bottom exclusive): tiles of UdxTileSide
// pixels on displays; on printers UdxTileSide - UdxTileOverlap plus the overlap. Both sides are
// halved (not below 64) while a tile would need more image pixels than it has, measured
// through deviceToImage (the device-to-image-pixel matrix; its translation is not used).
UdxTilePlan UdxPlanImageTiles(bool printer, const RECT& visible, const AffineMatrix& deviceToImage);

// The print configuration switch that lets a printer taking bitmaps over 64 KB receive an
// upright image in one stretch instead of tiles: the print manager installs its reader (none,
// the default, reads as off).
typedef int (*UdxSwitchReader)();
void UdxSetOneStretchSwitch(UdxSwitchReader reader);

// What the painters answer.
enum UdxPaintResult : int {
    UdxPaintDone = 0,      // painted, nothing of the image shows, or the print hook stopped it
    UdxPaintClipEmpty = 1, // the display's clip region is empty: nothing drawn
    UdxPaintNoMemory = 2,  // a work image, bitmap or brush could not be made: the image is missing
                           // from the page, or only its background was painted
};

// Paints an image placed by the world rectangle source and the matrix (null: identity, turned
// about the destination's lower-left corner); destination is the part of source to draw (null:
// all of it). The image variant suited to the device size is used, resampled tile by tile.
// A colour image paints its pixels. A one-bit image is a stencil: its area (inside the masks and
// the clip path) first takes the background's colour when `background` is a uniform fill, then
// its dark pixels take the foreground's colour (a uniform fill; none: the device context's
// brush) and its light pixels leave the page as it is. Only pixels whose centres lie inside the
// image's parallelogram, the variant's own mask, `mask` (a one-bit image in device pixels over
// the source rectangle's device box, rows from its bottom, set bits shown) and the clip path
// (world points and node types, even-odd; count 0: none) are painted.
// Missing arguments answer UdxPaintDone without drawing. A non-zero answer of the draw
// context's print hook stops the image after the current tile. On a printer that takes large
// bitmaps, with the switch on, an upright colour image without masks or clip path goes out in
// one stretch of its visible pixels (one progress step). The device context's mapping is put
// back on every answer.
[[nodiscard]] UdxPaintResult UdxPaintImage(GduDrawContext* context, UdxImage* image, const WorldRect* source,
                                           const AffineMatrix* matrix, const WorldRect* destination,
                                           const FillRecord* background, const FillRecord* foreground,
                                           MappedImage* mask, const POINT* clipPoints, const BYTE* clipTypes,
                                           int clipCount);
// UdxPaintImage without mask and clip path.
[[nodiscard]] UdxPaintResult UdxPaintBitmap(GduDrawContext* context, UdxImage* image, const WorldRect* source,
                                            const AffineMatrix* matrix, const WorldRect* destination,
                                            const FillRecord* background, const FillRecord* foreground);
// UdxPaintImage with a mask and no clip path.
[[nodiscard]] UdxPaintResult UdxPaintImageMasked(GduDrawContext* context, UdxImage* image, const WorldRect* source,
                                                 const AffineMatrix* matrix, const WorldRect* destination,
                                                 const FillRecord* background, const FillRecord* foreground,
                                                 MappedImage* mask);

// True when the device context is a printer (technology 2, or 11 which counts as one).
bool UdxIsPrinterDC(HDC dc);
