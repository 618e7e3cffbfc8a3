// Colours in an image's own model, and the single pixels, runs and one-pixel lines that the
// shape drawing writes with them.
#pragma once

#include "imaging/imgpaintcontext.h"

enum : WORD { IMG_MODEL_INDEX = 13 }; // ColorValue model of a colour-table index (16 bits at comp)

// out = the colour in the model of the image's type: model 5 for RGB and paletted images, 3 for
// four channels, 9 for grey, 8 for 1 bit. A colour already in that model is copied whole;
// other types leave out untouched.
void ImgColorToImageModel(ColorValue* out, const ImgImage* image, const ColorValue* colour);
// out = model 13 with the index of the table's nearest entry (a model-13 colour keeps its
// index).
void ImgColorToIndexColor(ColorValue* out, ImgColorTable* table, const ColorValue* colour);
// out = model 5 (palette type 5, word 0): a model-13 colour takes its table entry's bytes
// (black for an index beyond the table), any other colour is converted.
void ImgColorToTableRgb(ColorValue* out, const ImgColorTable* table, const ColorValue* colour);
// The colour a pixel writer of the image takes: the index colour for a paletted image, else
// ImgColorToImageModel.
void ImgColorForImage(ColorValue* out, ImgImage* image, const ColorValue* colour);

// Paints one pixel: FALSE only when (x, y) lies outside the image; a pixel outside the span
// mask is skipped. Paint mode 1 blends by opacity and the mask plane's coverage, with a blend
// code other than 0 by the combine arithmetic (imgcombine.h) in grey, RGB and four-channel
// images; 2, 3 and 4 combine the pixel's bytes (or bit) with the colour's by AND, OR and XOR;
// paletted images always paint (4-bit ones without opacity or coverage).
BOOL ImgSetPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                 DWORD blendCode);

// Paints length pixels of the row from the first column in a colour already in the image's
// model, clipped to the image and to its span mask, weighted by the context's opacity (255
// without a context) and the mask plane. TRUE.
BOOL ImgFillRun(const ImgPaintContext* context, ImgImage* image, LONG row, LONG first, LONG length,
                const ColorValue* colour);

// A one-pixel line between two device points in a colour already in the image's model,
// leaving out skipStart pixels at the from end and skipEnd at the to end; pixels go through
// ImgSetPixel with the context's opacity, paint mode and blend code, and only the part within
// the image is walked. A line that is neither horizontal, vertical nor diagonal moves the
// context's current point to its end. TRUE (also when nothing lies in the image).
BOOL ImgDrawLine(ImgPaintContext* context, ImgImage* image, const ImgPoint* from, const ImgPoint* to,
                 LONG skipStart, LONG skipEnd, const ColorValue* colour);
// The antialiased line: nothing when no point of it lies within a pixel of the image; rows or
// columns as ImgDrawLine; diagonals at full opacity with their neighbours across at the line
// filter's entry 181; other slopes by the Gupta-Sproull walk, the pixel on the line and its two
// neighbours across at the filter entries of their distances from the centre line (the
// context's opacity times entry / 255). A slanted line moves the pen to its end. FALSE when
// the filter table cannot be built (nothing drawn).
BOOL ImgDrawAntialiasedLine(ImgPaintContext* context, ImgImage* image, const ImgPoint* from, const ImgPoint* to,
                            LONG skipStart, LONG skipEnd, const ColorValue* colour);
