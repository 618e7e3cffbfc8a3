// Pixel kernels: one pixel painted with one colour, chosen once by the image's pixel type, its
// mask plane and the opacity. The pixel setters, and through them the vertical spans, lines,
// ellipse outlines and antialiased edges, paint through them.
#pragma once

#include "imaging/imaging_internal.h"
#include "imaging/imgtypes.h"

struct ColorValue;

// Paints the pixel whose byte pixel addresses. aux is the pixel's bit position (0 the top bit)
// in 1-bit images and the ImgColorTable* of paletted images, else unused; colour is already in
// the image's model (a paletted image's index in component 0); mask addresses the pixel's byte
// in the image's mask plane (read by the variants with a mask); only the low byte of opacity
// counts; combine is the paint context's combine code.
typedef void (*ImgPixelKernel)(BYTE* pixel, UINT_PTR aux, const ColorValue* colour, const BYTE* mask,
                               DWORD opacity, LONG combine);

// The kernel of variant 0 (no mask, opaque), 1 (mask, opaque), 2 (no mask, translucent) or 3
// (mask, translucent), the mask being the image's mask plane. Grey, RGB and four-channel
// pixels change by the combine arithmetic weighted by the mask byte and the opacity; 1-bit
// pixels are set or cleared whatever the combine code, where the mask byte and the opacity are
// not 0 (any opacity above 0 paints fully); 8-bit paletted pixels take the index (variant 0) or
// the table entry nearest to their entry blended towards the colour's by the mask byte (variant
// 1: the standard 236 colours or a table with its look-up; other tables stay as they are).
// Translucent paint onto paletted pixels, and every other type or depth, selects the kernel
// that changes nothing.
ImgPixelKernel ImgSelectPixelKernel(const ImgImage* image, BYTE opacity);
// The same for a pixel format and whether a mask plane is in play.
ImgPixelKernel ImgSelectPixelKernelFor(ImgPixelFormat format, bool masked, BYTE opacity);
// The kernel that changes nothing.
void ImgPixelKernelNoop(BYTE* pixel, UINT_PTR aux, const ColorValue* colour, const BYTE* mask, DWORD opacity,
                        LONG combine);

// The index of the entry nearest to the paletted entry current blended towards entry colour by
// weight m (0-255), per channel (E x (255 - m) + C x m) / 255; -1 when the table is neither the
// standard 236 colours nor has its look-up attached. Indices beyond the table read as black.
int ImgBlendIndexInTable(const ImgColorTable* table, BYTE current, BYTE colour, unsigned m);
