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
    char reference[260] = {};
    UdxImage* linked = nullptr;
};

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

// Draws the image into the pipeline over the rectangle (two corners, world units): a 1-bit
// image as a mask (set pixels black, clear pixels white), others in their own colours.
UdxResult UdxDrawImage(WUdxHead* pipeline, UdxImage* image, const POINT* corners);
// Wraps the caller's image for one UdxDrawImage; 201 when the wrapper cannot be made.
UdxResult UdxDrawRawImage(WUdxHead* pipeline, ImgImage* image, const POINT* corners);
