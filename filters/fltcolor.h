// Colour-transform services for filters: colour corrections of 24-bit pixel data through the
// colour-management engine. This program's engine accepts every call, changes nothing and
// answers 0, so the services check their input, pass the pixels through unchanged and report
// success. Results: 0 success, a negative code on failure (FLT_COLOR_...), else the engine's.
#pragma once

#include "platform/system/types.h"

enum : LONG {
    FLT_COLOR_BAD_INPUT = -1,
    FLT_COLOR_NO_MEMORY = -3,
};

// Runs a transform over the part areaRect of an image whose rows span sourceRect. image points
// to a record whose second and third 32-bit words are the pixel width and height. 0, or
// FLT_COLOR_BAD_INPUT for a null target or a source rectangle without width or height.
LONG FltColorApplyToArea(const void* image, LONG value, LONG runMode, LONG firstFlag, LONG firstValue,
                         LONG secondFlag, LONG secondValue, const RECT* sourceRect, const RECT* areaRect,
                         const POINT* points, LONG pointCount, void* target);
// Hands one value to the engine. 0.
LONG FltColorSetValue(LONG value);
// Resets the engine. 0.
LONG FltColorReset();
// Transforms rowCount rows of pixelsPerRow 24-bit pixels, rowBytes apart (0: the rows' own size
// padded to 4 bytes), from source into target. 0, or FLT_COLOR_NO_MEMORY without a row buffer.
LONG FltColorTransformRows(BYTE* target, const BYTE* source, LONG pixelsPerRow, LONG rowCount, LONG rowBytes);
// The class of a result: 0 for 0, 1 for -3, 2 for -10, 3 for -8, 4 for any other value.
LONG FltColorMapError(LONG result);
