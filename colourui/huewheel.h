// The previews of the fountain fill dialog: a wheel of all hues, and over it the path a blend
// takes from the first colour to the last (a chord for a direct blend, an arc round the wheel
// for a hue blend).
#pragma once

#include "colour/colour.h"

// Points of the blend path of a hue blend (32 steps and both ends); a direct blend has two.
#define CLR_BLEND_PATH_MAX_POINTS 33

// Draws the wheel into a (w + 1) x (h + 1) square at the rectangle's top-left corner, w and h
// being the rectangle's absolute width and height: radius the smaller of w / 2 and h / 2,
// centre (w / 2, h / 2), the hue of a rim point its angle counter-clockwise from the right, a
// middle grey at the centre; the rest of the square is in the button-face colour. The last
// argument is not read.
void ClrDrawHueWheel(ColorContext* context, HDC dc, const RECT* rect, LPARAM unused);

// The path's points in device coordinates over a wheel drawn in the same rectangle: point 0 is
// the last colour, the final point the first. Blend mode 0 is the direct blend; any other value
// is a hue direction of ClrBlendColors. out needs room for CLR_BLEND_PATH_MAX_POINTS; answers
// the number of points (0 when an argument is missing).
int ClrGetBlendPathPoints(const RECT* rect, const ColorValue* first, const ColorValue* last, int blendMode,
                          POINT* out);

// Draws that path as a black line one pixel wide.
void ClrDrawBlendPath(HDC dc, const RECT* rect, const ColorValue* first, const ColorValue* last, int blendMode);
