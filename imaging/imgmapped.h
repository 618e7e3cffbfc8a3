// File-mapped images: an image header whose pixel rows live in a temporary file mapped into
// memory (deleted when it is closed), with an optional colour transform applied when the
// image is pasted into an ordinary image, never to the stored pixels.
#pragma once

#include "imaging/imgpaintcontext.h"
#include "platform/system/kernelobject.h"

struct ColorTransformChain;

struct MappedImage {
    ImgImage* image;                    // header on the view's memory
    ColorTransformChain* transform;     // not owned
    ImgColorTable* transformedTable;    // paletted images with a transform: the transformed copy
    BYTE* redTable;                     // channel look-ups of a per-channel transform (256 each)
    BYTE* greenTable;
    BYTE* blueTable;
    BOOL channelwise;
    BOOL borrowedPixels;                // made around another image's pixels
    HANDLE file;
    HANDLE mapping;
    void* view;
};

// A mapped image on a new temporary file of pixelBytes bytes (pixels zero). Type 10 makes an
// 8-bit paletted header on the table (shared); other types as ImgCreateOnBits. NULL on any
// failure, also for an image of 0 bytes. The temporary file is made exclusively, with the
// prefix "obp", in the per-user temporary folder.
MappedImage* ImgCreateMappedImage(DWORD type, ImgColorTable* colorTable, LONG width, LONG height, LONG xResolution,
                                  LONG yResolution);
// A record without a file over the image's own pixels (the image must outlive it). Paletted
// images other than 8 bits are refused, since a mapped paletted header is always 8 bits.
MappedImage* ImgWrapImageAsMapped(ImgImage* image);
// ImgCreateMappedImage with the image's type, table and resolution and a new size.
MappedImage* ImgCreateMappedLike(const ImgImage* image, LONG width, LONG height);
// Destroys the header and the derived tables, unmaps the view, closes the mapping and the file
// (the file is deleted) and frees the record. NULL accepted.
void ImgFreeMappedImage(MappedImage* mapped);
// A new mapped image of the size holding the old one pasted scaled; NULL on failure.
MappedImage* ImgScaleMappedImage(const MappedImage* mapped, LONG width, LONG height);

DWORD ImgGetMappedType(const MappedImage* mapped);
LONG ImgGetMappedBitsPerPixel(const MappedImage* mapped);
BOOL ImgGetMappedRect(const MappedImage* mapped, ImgRect* outRect);

// A second header over the mapped image's own pixels (no copy); must not outlive it.
ImgImage* ImgCreateImageLike(const MappedImage* mapped);
// An image that can receive the mapped image with its transform applied: paletted on the
// transformed table (or its own, shared), 1-bit for 1-bit, else RGB when a transform is set
// and the same type when not.
ImgImage* ImgCreateCompatibleImage(const MappedImage* mapped, LONG width, LONG height);
// 1-bit for a 1-bit image without transform, else RGB.
ImgImage* ImgCreateCompatibleRgbImage(const MappedImage* mapped, LONG width, LONG height);
// As ImgCreateCompatibleImage, but a four-channel image gives RGB.
ImgImage* ImgCreateCompatibleOpaqueImage(const MappedImage* mapped, LONG width, LONG height);

// Stores the transform (not owned) and rebuilds what derives from it: the transformed table
// of a paletted image, the channel tables of a per-channel transform on other types (1-bit
// images only store it). Returns the previous transform; NULL (the new one stays set) when a
// derived table cannot be made.
ColorTransformChain* ImgSetMappedTransform(MappedImage* mapped, ColorTransformChain* transform);

// The mapped image's rectangle (sx, sy) pasted to (dx, dy, width, height) of an ordinary
// image, converting the format when the types differ, then the transform applied there.
BOOL ImgPasteMappedImage(ImgImage* destination, LONG dx, LONG dy, LONG width, LONG height, MappedImage* mapped,
                         LONG sx, LONG sy);
// The reverse, without transform; 1- and 4-bit paletted sources reach an 8-bit paletted
// mapped image through ImgPutMappedRows.
BOOL ImgPasteIntoMapped(MappedImage* mapped, LONG dx, LONG dy, LONG width, LONG height, ImgImage* source, LONG sx,
                        LONG sy);
// Applies the transform to the rectangle of an RGB destination (1-bit and paletted
// destinations are left as they are); TRUE without a transform or an empty rectangle.
BOOL ImgApplyMappedTransform(const MappedImage* mapped, ImgImage* destination, LONG x, LONG y, LONG width,
                             LONG height);

// Writes height rows of raw pixels, sourceRowBytes apart, into the mapped image at (x, y); 1-
// and 4-bit rows are unpacked into an 8-bit paletted mapped image.
BOOL ImgPutMappedRows(MappedImage* mapped, LONG sourceBits, LONG sourceRowBytes, LONG x, LONG y, LONG width,
                      LONG height, const BYTE* source);
// Writes rows of raw pixels in the image's own format, clipped to the image, through its
// selection; kind 7 also weights them by the image's mask plane (RGB, grey and four-channel
// images; other formats answer FALSE then).
BOOL ImgPutRows(ImgImage* image, LONG x, LONG y, LONG width, LONG height, LONG sourceRowBytes, const BYTE* source,
                LONG kind);
