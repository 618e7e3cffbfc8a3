// Brushes: a colour stamped through an 8-bit tip (0 leaves a pixel, 255 paints it fully).
// The tip is built from the brush's size, shape, aspect, angle, hardness, density and
// falloff as rings of rising level from the edge to the centre, or given ready by the caller.
//
// Creators return the record or NULL; the brush owns its tip; a paint context owns its brush.
#pragma once

#include "imaging/imgpaintcontext.h"

struct ImgBrush {
    SHORT size = 0;     // tip width and height in pixels
    SHORT shape = 0;    // 0 round, 1 square, 2 a tip given by the caller
    SHORT aspect = 100; // the tip's height in percent of its width
    SHORT angle = 0;    // whole degrees; 0 none
    SHORT hardness = 0; // percent
    SHORT density = 0;  // percent
    SHORT falloff = 1;  // 1 linear, 2 steep, 3 quadratic
    ColorValue color{};
    ImgMaskPlane* tip = nullptr; // owned
};

// A brush of the parameters and colour; with shape 2 and a tip the tip is a copy of it,
// otherwise it is built from the parameters. NULL when out of memory.
ImgBrush* ImgCreateBrush(SHORT size, SHORT shape, SHORT aspect, SHORT angle, SHORT hardness, SHORT density,
                         SHORT falloff, const ColorValue* color, const ImgMaskPlane* tip);
void ImgDestroyBrush(ImgBrush* brush); // frees the tip and the record; NULL accepted
// outOld (its model word cleared first) receives the old colour when given; with no brush the
// new colour is copied to it.
void ImgExchangeBrushColor(ColorValue* outOld, ImgBrush* brush, const ColorValue* newColor);
void ImgGetBrushColor(ColorValue* out, const ImgBrush* brush);
// The context's brush: the setter hands the previous one back (not freed). NULL for NULL.
ImgBrush* ImgSetBrush(ImgPaintContext* context, ImgBrush* brush);
ImgBrush* ImgGetBrush(const ImgPaintContext* context);

// Builds the tip of shape 0 or 1 from the parameters into brush->tip (the old tip freed): the
// edge level E = hardness + density - 255 (in 0-255 terms, at least 0), the centre at the
// density level C, S / 2 rings each drawn over the larger ones, turned by the angle. TRUE; when
// a working image cannot be made the tip is left as it was.
BOOL ImgBuildBrushTip(ImgBrush* brush);
// The level of ring i of m between edge E and centre C by the falloff: 1 linear, 3 quadratic
// (D i^2 / m^2 through a square root), 2 steep (1.4 times the quadratic, held below C by the
// linear level or the last level this curve gave, which the engine remembers). Other falloff
// values give E.
LONG ImgBrushRingLevel(LONG falloff, LONG centre, LONG edge, LONG ring, LONG rings);
// Forgets the steep curve's last level (0 at start); for tests.
void ImgResetBrushCurve();

// Paints the colour through the mask plane's coverage into the image rectangle (x, y, width,
// height) whose lower-left pixel takes mask pixel (maskX, maskY), both clipped to their areas.
// Direct formats blend by coverage x opacity (1-bit pixels are set or cleared where the
// coverage and the opacity are not 0), through the image's selection and mask plane; 8-bit
// paletted images blend through their table's colours and take the nearest index (the standard
// 236 colours, or a table with its look-up; other tables are left as they are), without
// opacity or blend code; 1- and 4-bit paletted images are left as they are. FALSE when nothing
// lies inside both or for another type.
BOOL ImgStampMask(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height,
                  const ImgMaskPlane* mask, LONG maskX, LONG maskY, const ColorValue* color);
// Stamps the context's brush tip in the brush colour centred on the mapped point (moved left
// and down by half the tip's width and height). FALSE without a brush or tip.
BOOL ImgStampBrush(ImgPaintContext* context, ImgImage* image, LONG x, LONG y);
