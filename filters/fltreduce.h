// Device reduction kernels of the filters' image drawing: a band already resampled to device
// resolution (RGB 24 as blue, green, red; grey 8; or 8-bit indices into the source table) is
// reduced in one call to what an 8-bit (236-colour table), 4-bit (16 VGA colours) or 1-bit
// device shows.
//
// Every kernel has the image engine's ImgDitherKernel form: the paint context only carries the
// progress procedure (may be NULL), destinationTable is the device's colour table, sourceTable
// the paletted input's, errors the band's error slots, zeroed by the caller before the band, and
// (phaseX, phaseY) the matrix phase. 4-bit outputs put the row's first pixel in the high nibble
// at destinationBitOffset 0 and keep the other nibble of a partly written byte; 1-bit outputs
// start at the top bit and keep the bits outside the band. Each returns TRUE, or FALSE when the
// progress procedure stopped it or what it reads is missing (a ditherer's table, a device
// table, the error slots).
//
// The diffusion step of every error-diffusion kernel: corrected = (16 v + 7 left + slot[x] +
// 5 slot[x + 1] + 3 slot[x + 2]) / 16 truncating toward zero, then slot[x] = left, left = the
// pixel's error; slot[width] = left after the row. Slot k of a channel row thus holds the error
// of pixel k - 1 of the row before; the pitch of the channel rows is given below.
#pragma once

#include "imaging/imgdither.h"

// Slots of one channel row: the colour kernel to the 236 table keeps rows of width + 4 slots,
// the others width + 2.
inline LONG FltCubeErrorPitch(LONG width)
{
    return width + 4;
}
inline LONG FltVgaErrorPitch(LONG width)
{
    return width + 2;
}

// ---- 8-bit devices (236-colour table) --------------------------------------------------------

// Grey by diffusion to the nearest grey entry: byte 768 + clamp(corrected) of the ditherer's cube
// table (mode 2 ditherer of the 236 table); the error is the unclamped corrected value minus the
// entry's grey. One channel row. Rows top to bottom.
BOOL FltDiffuseGreyToCube(IMG_DITHER_KERNEL_PARAMS);
// RGB by diffusion to the cube: channels clamped for the cube-table look-up only, no grey test;
// each channel's error is its unclamped corrected value minus the entry's channel. Three channel
// rows of FltCubeErrorPitch. The first row of each call reads no slots (the band before leaves its
// errors behind) but writes them for the second row.
BOOL FltDiffuseRgbToCube(IMG_DITHER_KERNEL_PARAMS);
// Ordered with the ditherer's six-level table (mode 3 ditherer of the 236 table) at position
// x = (phase x + column) mod 8, y = (phase y + height - 1 - row) mod 8. A grey c takes the grey
// ramp: 0 for black, 215 for white, else 216 + c / 13, one up (below the last grey) where
// 13 x Bayer[y][x] < 63 x (c mod 13).
BOOL FltOrderedRgbToCube(IMG_DITHER_KERNEL_PARAMS);
// The grey rule of FltOrderedRgbToCube for every pixel; needs no ditherer.
BOOL FltOrderedGreyToCube(IMG_DITHER_KERNEL_PARAMS);

// ---- 4-bit devices (16 VGA colours) ----------------------------------------------------------

// The engine's channel-sorting rule with the threshold Bayer[(phase x + column) mod 8]
// [(phase y + height - 1 - row) mod 8]; paletted input takes its source entries' colours.
BOOL FltOrderedRgbToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL FltOrderedGreyToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL FltOrderedIndexedToVga4(IMG_DITHER_KERNEL_PARAMS);
// Diffusion, no clamping, to the nearest VGA colour of the corrected red, green and blue
// (FltNearestVgaColor); each channel's error is against the chosen entry of the device table.
// Three channel rows of FltVgaErrorPitch. RGB rows go top to bottom, grey and paletted rows
// bottom to top.
BOOL FltDiffuseRgbToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL FltDiffuseGreyToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL FltDiffuseIndexedToVga4(IMG_DITHER_KERNEL_PARAMS);

// The 16-colour index of a colour whose channels may lie outside 0-255: the dark candidate (a
// channel 128 from 64 on, else 0; bits red 1, green 2, blue 4), the bright one (255 from 128 on;
// 8 + bits) when strictly nearer, grey 192 (8) when strictly nearer than that; squared distances.
LONG FltNearestVgaColor(int red, int green, int blue);

// 1-bit devices use the image engine's own kernels (ImgDiffuseRgbToMono ... ImgOrderedGreyToMono),
// whose rules, row order and phases are the ones the filters' drawing needs.
