// Shared output images: use-counted wrappers around file-mapped images of the image engine that
// content objects, players and sinks share without copying pixels. An image carries its size
// variants (the first is the master), an optional 1-bit mask per variant, the colour transforms
// applied whenever its pixels are fetched, and a reference text and linked image that output
// devices may use instead of the pixels.
//
// Creation functions return null on failure; the caller owns the first reference and gives it
// back with UdxReleaseImage.
#pragma once

#include "imaging/imgmapped.h"
#include "udx/udxstage.h"

#include <vector>

struct UdxImageVariant {
    MappedImage* image; // owned
    MappedImage* mask;  // owned, 1 bit a pixel, or null
    LONG width;
    LONG height;
};

struct UdxImage {
    std::vector<UdxImageVariant> variants;
    LONG useCount = 1;
    ColorTransformChain* transforms = nullptr; // not owned
    ImgColorTable* colorTable = nullptr;       // owned copy of the table given at creation
    char reference[260] = {};
    UdxImage* linked = nullptr;                // not owned: the holder keeps it alive
};

// Run-encoded 1-bit images: the storage mark in an image header's version word.
enum : DWORD {
    UdxImagePlainPixels = 1,
    UdxImageRunEncoded = 255,
};
// Longest run of one pixel value in a row record; longer stretches are split.
constexpr LONG UdxImageLongestRun = 65528;

// A new image of the type, colour table (copied; may be null) and size, with one variant on a
// new mapped image.
UdxImage* UdxCreateImage(DWORD type, const ImgColorTable* colorTable, LONG width, LONG height, LONG xResolution,
                         LONG yResolution);
// A new image with the type, colour table, size and resolution of source and a copy of its
// pixels.
UdxImage* UdxCreateImageCopy(const ImgImage* source);
// A new image whose only variant is the mapped image (and mask), both taken over.
UdxImage* UdxCreateImageFromMapped(MappedImage* mapped, MappedImage* mask);
// A new image around the caller's image pixels (they stay the caller's and must outlive it).
UdxImage* UdxWrapImage(ImgImage* image);
// Takes a reference; null stays null.
UdxImage* UdxAddRefImage(UdxImage* image);
// Gives a reference back and answers the new count; the last frees everything. A count at or
// below 0 is answered unchanged.
LONG UdxReleaseImage(UdxImage* image);
// The narrowest variant not narrower than width (the widest when none reaches it), with the
// image's transforms installed; its mask through *mask (optional). Null for a null image.
MappedImage* UdxGetImageVariant(UdxImage* image, LONG width, LONG height, MappedImage** mask);
MappedImage* UdxGetLargestImageVariant(UdxImage* image, MappedImage** mask);
MappedImage* UdxGetImage(UdxImage* image);
// The variant for a width of 128 pixels.
MappedImage* UdxGetThumbnailVariant(UdxImage* image, MappedImage** mask);
MappedImage* UdxGetThumbnailImage(UdxImage* image);

// Installs the chain (not owned) applied whenever a variant is fetched; answers the previous
// one (null for a null image).
ColorTransformChain* UdxSetImageTransforms(UdxImage* image, ColorTransformChain* chain);
ColorTransformChain* UdxGetImageTransforms(UdxImage* image);

// Reference text: at most 259 characters, stopping at a zero. Set clears it first (a null text
// leaves it clear); 1, or 0 for a null image.
int UdxSetImageReference(UdxImage* image, const char* text, int length);
// Clears the buffer and copies the text into it, cut to fit the buffer's length; 1, or 0 for a
// null image or buffer.
int UdxGetImageReference(UdxImage* image, char* buffer, int length);
// 1 when the reference text is set and no linked image stands for the image.
int UdxIsImageReferencedByName(UdxImage* image);
int UdxHasLinkedImage(UdxImage* image);
// Sets the image that stands for this one in output (not owned). With a text the reference is
// cleared and, when linked is not null, set from the text; with neither the reference is cleared.
// 1, or 0 for a null image.
int UdxSetImageLink(UdxImage* image, UdxImage* linked, const char* text, int length);
// The linked image and, into the buffer when given, the reference text; 1, or 0 with *linked
// null when there is none.
int UdxGetImageLink(UdxImage* image, UdxImage** linked, char* buffer, int length);

// Regenerates every variant after the first from the first (image and mask scaled to the
// variant's size). 1, or 0 when a scaled copy cannot be made (the variant keeps its old pixels).
int UdxRebuildImageVariants(UdxImage* image);
// Gives the master a 1-bit mask of its own size made from mask (the engine's 1-bit images are
// scaled into it, others converted, through 8-bit grey when the size differs; set = shown), or
// removes it for a null mask; the previous mask is handed out through *oldMask (the caller's to
// free) and the variants are rebuilt. 1, or 0 when memory runs out (the master is then left
// without a mask). 0 for a null image.
int UdxApplyImageMask(UdxImage* image, MappedImage* mask, MappedImage** oldMask);
// UdxApplyImageMask with the largest variant of maskImage (null removes the mask); the previous
// mask is freed. 0 for a null image.
int UdxSetImageMask(UdxImage* image, UdxImage* maskImage);

// Run encoding of a 1-bit image: a header (version UdxImageRunEncoded, reserved = bytes of run
// data) followed in the same block by one record a row: a 32-bit length including itself, then
// 16-bit runs alternating clear and set, starting with clear. When the pixels take fewer bytes
// than the run data area, a header over the source's own pixels (which must outlive it) is
// answered instead. Either is freed with ImgDestroy; null on failure or for other depths.
ImgImage* UdxEncodeImageRuns(const ImgImage* source);
// A new image holding the pixels of a run-encoded block (or of a plain one, copied). The block
// is checked against its own sizes: records that overrun the run data or the row give null.
ImgImage* UdxDecodeImageRuns(const ImgImage* block);

// Pixels of a 1-bit row from x on (most significant bit first) that all hold value, at most
// up to width.
LONG UdxCountBitRun(const BYTE* row, LONG x, LONG width, bool value);

// Draws the image into the pipeline over the rectangle (two corners, world units): a 1-bit
// image as a mask (set pixels black, clear pixels white), others in their own colours.
UdxResult UdxDrawImage(WUdxHead* pipeline, UdxImage* image, const POINT* corners);
// Wraps the caller's image for one UdxDrawImage; 201 when the wrapper cannot be made.
UdxResult UdxDrawRawImage(WUdxHead* pipeline, ImgImage* image, const POINT* corners);
// Draws a packed device-independent bitmap in global memory without copying its pixels; 201
// when it cannot be locked or read.
UdxResult UdxDrawPackedDib(WUdxHead* pipeline, HGLOBAL dib, const POINT* corners);
// UdxDrawPackedDib for a picture with transparency: clear is a packed 1-bit bitmap of the
// picture's size whose white pixels are transparent (a bitmap's mask as raster operations use
// it). The image carries the mask, so every sink leaves those pixels out; without clear the
// picture is drawn whole. 201 when either block cannot be locked or read, or the mask cannot be
// made.
UdxResult UdxDrawMaskedPackedDib(WUdxHead* pipeline, HGLOBAL dib, HGLOBAL clear, const POINT* corners);
