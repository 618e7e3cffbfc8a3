// A colour shown in a rectangle through a cell image: the image is filled with the colour in
// its pixel format and the pixels are shown converted for the display.
#pragma once

#include "colour/colour.h"

struct ImgImage;

// Which cell image shows a colour: the CMYK one (type 3) for CMYK colours and for inks whose
// process colour is not RGB, the RGB one (type 1) otherwise. *shown receives the colour to put
// in that image (an ink's process colour). 0 for a model 0 colour or an absent ink.
BOOL ClrChooseCellImage(const ColorValue* colour, ColorValue* shown, BOOL* cmyk);

// Fills the chosen cell image with the colour and shows it in the rectangle (right and bottom
// exclusive) of the DC. The images must be at least the rectangle's size. 1, or 0 when the
// colour cannot be shown, the image is missing or too small, or the rectangle is empty.
BOOL ClrFillCellSwatch(ColorContext* context, ImgImage* rgbImage, ImgImage* cmykImage, HDC dc, const RECT* rect,
                       const ColorValue* colour);

// Shows the bottom-left width x height pixels of an RGB (model 5) or CMYK (model 3) image,
// converted for the display, with their top-left corner at (x, y) of the DC. 1, or 0 when the
// conversion or the drawing fails.
BOOL ClrShowImagePixels(ColorContext* context, const ImgImage* image, int model, HDC dc, int x, int y, LONG width,
                        LONG height);
