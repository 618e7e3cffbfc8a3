// Error-diffusion dithering kernels (dither mode 2): each pixel's quantisation error is
// spread 7/16 to the right and 1/16, 5/16, 3/16 over the row below through the error row
// buffer of ImgAllocDiffusionRow, which must be zeroed for each rectangle. Each has the
// ImgDitherKernel form.
#pragma once

#include "imaging/imgdither.h"

// Left-to-right rows; the first row is run once without output to prime the error rows, and
// each row starts with the error its first pixel would have on its own.
// 15- and 16-bit screens: values clamped to 0-255 and cut to multiples of 8.
BOOL ImgDiffuseRgbTo32Level(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgDiffuseGreyTo32Level(IMG_DITHER_KERNEL_PARAMS);
// The 236-colour table: three equal clamped channels take the nearest grey entry, others
// the cube entry of channel / 43.
BOOL ImgDiffuseRgbToCube(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgDiffuseIndexedToCube(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgDiffuseGreyToCube(IMG_DITHER_KERNEL_PARAMS);

// The 16 VGA colours (4 bits a pixel) by ImgQuantizeVga16 of the clamped value; the error is
// taken from the unclamped value.
BOOL ImgDiffuseRgbToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgDiffuseGreyToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgDiffuseIndexedToVga4(IMG_DITHER_KERNEL_PARAMS);

// Any other 8-bit palette through its inverse look-up, rows alternating in direction
// (serpentine); FALSE when no look-up can be made.
BOOL ImgDiffuseRgbToPalette(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgDiffuseGreyToPalette(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgDiffuseIndexedToPalette(IMG_DITHER_KERNEL_PARAMS);

// 1-bit: set when the corrected luminance ((blue + 6 green + 3 red) / 10, or the grey) is 128
// or more; not clamped.
BOOL ImgDiffuseRgbToMono(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgDiffuseIndexedToMono(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgDiffuseGreyToMono(IMG_DITHER_KERNEL_PARAMS);

// Index in the 16-colour table: bright when a channel is above 170; each channel counts
// above 170 (bright) or 85.
LONG ImgQuantizeVga16(int red, int green, int blue);
