// Services beside the sink base for sinks that paint patterns, textures and images: a 1-bit mask
// of a path rendered through a nested memory-image pipeline, a packed 1-bit bitmap read into an
// image of the engine, and an iterator that cuts a large image area into horizontal bands of
// bounded memory size, overlapping by 4 rows so that bands scaled apart show no seams.
#pragma once

#include "imaging/imgtypes.h"
#include "udx/udxstage.h"

// A 1-bit image (the engine's type 6, set inside the path) of width x height pixels showing the
// world rectangle, the path filled even-odd; null when the pipeline cannot be opened. The
// caller frees it with UdxFreePathMask.
ImgImage* UdxRenderPathMask(LONG width, LONG height, int count, const POINT* points, const BYTE* types,
                            const WorldRect* world);
// Destroys the mask (null accepted); returns 1.
int UdxFreePathMask(ImgImage* mask);

// A new 1-bit image of the packed 1-bit bitmap (rows 2-byte aligned, as monochrome bitmaps of
// the device layer keep them), row i from the bitmap's row height - 1 - i; null when the handle
// does not hold a 1-bit bitmap whose rows fit its block, or the image cannot be made.
ImgImage* UdxDibToMaskImage(HGLOBAL dib);

// B mapped from the space of A into the space of C: each side keeps its distance from the same
// side of A, scaled by the sizes (both ends counted), truncated toward zero.
void UdxMapRect(const WorldRect* a, const WorldRect* b, const WorldRect* c, WorldRect* out);

// Bands over an image of width x height pixels covering the source world rectangle, for the
// part of it that the target world rectangle shows.
struct UdxBandIterator {
    WorldRect source;
    WorldRect pixels;      // left 0, top height - 1, right width - 1, bottom 0
    WorldRect target;
    WorldRect mapped;      // the target in pixels
    WorldRect bandWorld;   // the current band
    WorldRect bandPixels;
    LONG bandHeight;       // rows a band
    bool done;             // the last band reached the target's top
};

enum : LONG {
    UdxBandBytes = 256000, // the most pixel bytes a band holds (unless one row is larger)
    UdxBandOverlap = 4,    // rows consecutive bands share
};

// Null for a size below 1 pixel, a bit depth outside 1 to 32, a target that maps to no pixel,
// or without memory.
UdxBandIterator* UdxBeginBands(LONG width, LONG height, int bitsPerPixel, const WorldRect* source,
                               const WorldRect* target);
// 1 with the next band's world and pixel rectangles, 0 when all bands were given.
int UdxNextBand(UdxBandIterator* bands, WorldRect* world, WorldRect* pixels);
// Frees the iterator; 0 for null, else 1.
int UdxEndBands(UdxBandIterator* bands);
