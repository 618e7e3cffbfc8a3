// Ordered dithering kernels: threshold patterns reduce RGB, grey and 8-bit paletted rows to
// 1-bit pixels, the 236-colour cube, the 16 VGA colours, any other 8-bit palette, or 5 bits
// a channel. Each has the ImgDitherKernel form and reads the ditherer's data.
#pragma once

#include "imaging/imgdither.h"

// To 1-bit with the ditherer's matrix (modes 3-6): 1 when the luminance (3 red + 6 green +
// blue, or the grey byte) is above (2560 / levels, or 256 / levels for grey) x the matrix
// value at ((phase y + row) mod m, (phase x + column) mod m).
BOOL ImgOrderedRgbToMono(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedIndexedToMono(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedGreyToMono(IMG_DITHER_KERNEL_PARAMS);

// Mode 3 table kernels at position (phase x + column, phase y - row) mod 8: each channel a
// multiple of 8 (15- and 16-bit screens), or the cube index of the six-level table.
BOOL ImgOrderedRgbTo32Level(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedGreyTo32Level(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedRgbToCube(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedIndexedToCube(IMG_DITHER_KERNEL_PARAMS);
// Grey ramp entries 216-235: level v / 13, one up where 63 x (v - 13 level) > 13 x Bayer.
BOOL ImgOrderedGreyToCube(IMG_DITHER_KERNEL_PARAMS);

// Indices 0-15 of the 16 VGA colours, 4 bits (Vga4) or one byte (Vga8) a pixel; the
// destination table is not read.
BOOL ImgOrderedRgbToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedGreyToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedIndexedToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedRgbToVga8(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedGreyToVga8(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedIndexedToVga8(IMG_DITHER_KERNEL_PARAMS);

// Any other 8-bit palette: the nearest entry n, or its neighbour (the ditherer's neighbour
// table) when 63 x distance(pixel, n) exceeds Bayer[row mod 8][column mod 8] x the table's
// coverage. FALSE when the table's look-up cannot be made.
BOOL ImgOrderedRgbToPalette(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedIndexedToPalette(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgOrderedGreyToPalette(IMG_DITHER_KERNEL_PARAMS);
