// Undithered reductions for the display: every pixel to the nearest colour of the standard
// 236-colour table or of the 16 VGA colours by a fixed rule, and the Bayer-dithered index in
// the 236 colours of one colour at one position. The kernels have the ImgDitherKernel form;
// they use neither the error buffer nor the phases.
#pragma once

#include "imaging/imgdither.h"

// 8-bit destinations on the 236-colour table, through the ditherer's cube table (red level x
// 36, green level x 6 and blue level at value / 43; the nearest grey index of each level).
BOOL ImgNearestRgbToCube(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgNearestGreyToCube(IMG_DITHER_KERNEL_PARAMS);
// Each source entry's cube index, worked out once before the rows.
BOOL ImgNearestIndexedToCube(IMG_DITHER_KERNEL_PARAMS);
// 4-bit destinations on the 16 VGA colours by ImgQuantizeVga16, from the high half of the
// first byte on; the other half of a last, odd byte keeps its value.
BOOL ImgNearestRgbToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgNearestIndexedToVga4(IMG_DITHER_KERNEL_PARAMS);
BOOL ImgNearestGreyToVga4(IMG_DITHER_KERNEL_PARAMS);

// The nearest of the 16 VGA colours by three candidates: the dark colour (each channel of 64
// or more as 128, index bits red 1, green 2, blue 4), the bright one (128 or more as 255, index
// 8 + bits) and silver 192 (index 8). The bright colour wins only when strictly nearer than
// the dark one, silver only when strictly nearer than that winner; squared distances compared
// unsigned. squares points at the middle of 511 values, squares[v] = v x v for v from -255 to
// 255 (ImgInitSquareTable fills them and returns the pointer); differences beyond that range
// are multiplied. The Direct form squares by itself and gives the same answers.
LONG* ImgInitSquareTable(LONG* middle);
// The index of the table's grey entry (three equal bytes) nearest to level by squared
// difference, the first of equally near ones; the table's count + 1 when it has no grey entry
// (0 without a table).
LONG ImgNearestGreyEntry(const ImgColorTable* table, int level);
LONG ImgNearestVgaColor(const LONG* squares, int red, int green, int blue);
LONG ImgNearestVgaColorDirect(int red, int green, int blue);

// The 236-colour index of (first, second, third) = (red, green, blue) dithered with the Bayer
// threshold T at (row mod 8, column mod 8): greys on the ramp by v / 13, raised when
// 13 T < 63 (v mod 13); other colours per channel by v / 51, raised when 51 T < 63 (v mod 51).
BYTE ImgDitherCubeIndex(BYTE first, BYTE second, BYTE third, LONG column, LONG row);
