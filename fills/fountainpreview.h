// Small fountain previews that the fill dialogs draw straight on a device context: a fountain
// body shown as a limited number of bands of its step colours. Only a preview; the output
// pipeline draws real fountains.
//
// Coordinates are device pixels with y down. The fountain's angle turns counter-clockwise on
// the screen; its centre offsets are percent of the rectangle's width and height, y positive
// up.
#pragma once

#include "colour/colour.h"
#include "colour/colourfx.h"
#include "fills/fillrecords.h"

// The number of bands a preview draws: 100 without the limit; with it the fountain's steps
// when they are above 0, else defaultSteps, then at most 50 and at least 2.
int FountainPreviewBandCount(const FillFountain* fountain, int defaultSteps, BOOL limit);

// Draws a fountain into the rectangle in bands of its step colours: 100 bands, or with `limit`
// as FountainPreviewBandCount says. The fountain's step count is replaced for the call and
// restored. `paletteFlag` becomes the brush option of the preview fills: set, their brushes are
// palette-relative. Nothing is drawn when the step colours cannot be had.
void FountainPreviewDraw(HDC dc, ColorContext* context, int left, int top, int right, int bottom, int defaultSteps,
                         BOOL paletteFlag, BOOL limit, FillFountain* fountain);
// FountainPreviewDraw with the limit.
void FountainPreviewLimited(HDC dc, ColorContext* context, int left, int top, int right, int bottom,
                            int defaultSteps, BOOL paletteFlag, FillFountain* fountain);
// The fountain drawn as a plain horizontal linear fountain (kind, angle and centre offsets
// replaced for the call and restored), without the limit.
void FountainPreviewStrip(HDC dc, ColorContext* context, int left, int top, int right, int bottom, int defaultSteps,
                          BOOL paletteFlag, FillFountain* fountain);

// Draws the fountain (its kind, angle, edge pad and centre offsets) into the rectangle with
// one band per step colour, stepColors[0] being the first stop's end: 1 linear bands across the
// rectangle, 2 radial circles and 4 square rings (both over the first colour) around the offset
// centre, 3 conical wedges turning about it. Another kind, or no colours, paints nothing.
// Nothing is drawn outside the rectangle; the DC's pen, brush and clip are left as they were.
void FountainPreviewDrawBands(HDC dc, ColorContext* context, int left, int top, int right, int bottom,
                              const FillFountain* fountain, const ColorValue* stepColors, int count);

// Fills a polygon, or a rectangle (rectangle flag set) or the ellipse inside it, with a brush
// of the colour (ClrCreateBrush with the previews' brush option) and the DC's current pen; the
// brush is deleted afterwards.
void FillPolygonWithColor(HDC dc, ColorContext* context, const ColorValue* color, const POINT* points, int count);
void FillShapeWithColor(HDC dc, ColorContext* context, const ColorValue* color, BOOL rectangle, int left, int top,
                        int right, int bottom);
