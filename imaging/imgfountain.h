// Fountain fills: the colour ramp of a fill style's stops in N flat steps, the index maps that
// give every pixel of an area its step for the linear, radial, square and conical kinds, and
// the writers that paint the steps' colours through a map into an image.
//
// Maps and working records come from ImgMemAlloc. Coordinates are the engine's: column 0 on
// the left, row 0 at the bottom.
#pragma once

#include "imaging/imgpaintcontext.h"

struct ImgGradient;

// ===== the colour ramp ==========================================================================

// count colours of the fill style's ramp in the model (3 four channels, 8 a 32-bit value, 9
// grey, any other number RGB), each colour o the step o x N / count. A style of exactly two
// stops whose mid-point is not 50 ramps through their average at the mid-point's position (the
// style is put back before returning). FALSE when N or K is 0 or memory runs out.
BOOL ImgFillStyleColors(ImgGradient* style, ColorValue* colours, WORD model, LONG count);
// out = a and b in the model, averaged byte by byte (model 8: the 32-bit values).
ColorValue* ImgAverageColors(ColorValue* out, WORD model, ColorValue a, ColorValue b);
// Kinds 3-5 with a pad of 1-49 percent and a ramp of some length: the context gets a copy whose
// ramp keeps the first colour (and, linear, the last) over the pads; the previous style is
// returned for the caller to put back. NULL when nothing was padded.
ImgGradient* ImgPadFillStyle(ImgPaintContext* context);

// ===== index maps ===============================================================================

struct ImgGradientMap {
    LONG width;
    LONG height;
    LONG rowBytes;      // (width rounded up to 4) x bytesPerIndex
    LONG bytesPerIndex; // 1 for up to 256 steps, else 2
    BYTE* data;         // row 0
};

ImgGradientMap* ImgCreateGradientMap(LONG width, LONG height, LONG steps); // entries not cleared
void ImgDestroyGradientMap(ImgGradientMap* map);                           // NULL accepted
// The centre by the style's percentages (100 is the last column or row).
void ImgFillStyleCentre(ImgPoint* out, const ImgGradient* style, LONG width, LONG height);
// Steps rising along the angle (degrees counter-clockwise from +x, y up) from the corner the
// direction enters by; values held to 0 .. N - 1.
BOOL ImgLinearGradientMap(ImgGradientMap* map, LONG angle, LONG steps);
// Rings from N - 1 at the centre to 0; one quarter computed, the rest mirrored. FALSE when the
// distance table cannot be allocated.
BOOL ImgRadialGradientMap(ImgGradientMap* map, const ImgPoint* centre, LONG steps);
// Four triangles rising from 0 at the edges to N - 1 at the centre.
BOOL ImgSquareGradientMap(ImgGradientMap* map, const ImgPoint* centre, LONG steps);
// Steps by the angle around the centre, rising both ways from 0 at the start angle to N - 1
// opposite it.
BOOL ImgConicalGradientMap(ImgGradientMap* map, const ImgPoint* centre, LONG angle, LONG steps);

// ===== painting through a map ==================================================================

// The map's column i and row r paint image column x + i and row y + r with the ramp's colours
// in the image's model: direct formats pixel by pixel through the selection and blended by the
// mask plane, 1-bit images through a grey picture converted by the dither mode, paletted ones
// through an RGB picture converted to the table. FALSE for other types or when memory runs out.
BOOL ImgApplyGradientMap(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height,
                         const ImgGradientMap* map, LONG steps);
// Kinds 3-6 over the whole image: pad, map, colours. TRUE with nothing painted when the style
// has no steps or stops.
BOOL ImgPaintFountain(ImgPaintContext* context, ImgImage* image);
