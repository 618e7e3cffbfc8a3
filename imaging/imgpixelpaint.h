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
// mask is skipped. The colour is brought into the image's model (an index for paletted
// images). Paint mode 1 goes through the image type's pixel kernel (ImgSelectPixelKernel:
// opacity, the mask plane's byte and the combine code); 2, 3 and 4 combine the pixel's bytes
// (or bit) with the colour's by AND, OR and XOR. Paletted images always paint in mode 1: 1-bit
// ones as 1-bit pixels with the index as the bit, 4-bit ones by writing the index whatever the
// opacity, 8-bit ones through the index kernels (translucent paint changes nothing).
BOOL ImgSetPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                 DWORD blendCode);
// The writers ImgSetPixel chooses by type, with a colour already in the image's model (the
// index writer a byte index in component 0, the bit writer a 32-bit value, not 0 for a set bit).
// (x, y) must lie in the image. TRUE.
BOOL ImgPutRgbPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                    DWORD blendCode);
BOOL ImgPutQuadPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                     DWORD blendCode);
BOOL ImgPutGreyPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                     DWORD blendCode);
BOOL ImgPutIndexPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                      DWORD blendCode);
BOOL ImgPutBitPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                    DWORD blendCode);
// Writes the low four bits of an index colour into a 4-bit pixel. TRUE.
BOOL ImgSetNibble(ImgImage* image, LONG x, LONG y, const ColorValue* colour);

// Reads one pixel as a colour: model 5 for RGB, grey (three equal channels), 1-bit (white or
// black) and paletted images (the entry of the pixel's index), model 3 with the four bytes for
// four-channel images; other types leave out untouched. Outside the image: model 5 black and
// FALSE. It reads through the readers below.
BOOL ImgGetPixel(ColorValue* out, const ImgImage* image, LONG x, LONG y);
// The readers of one pixel of an image of their depth; (x, y) must lie in the image.
// The byte of a 1-bit pixel masked with its bit (0x80 >> x mod 8): 0 when the bit is clear.
BYTE ImgTestBit(const ImgImage* image, LONG x, LONG y);
// A 4-bit pixel, 0 to 15: the high nibble of byte x / 2 for an even x, the low one for an odd.
BYTE ImgGetNibble(const ImgImage* image, LONG x, LONG y);
// An 8-bit pixel's byte.
BYTE ImgGetByte(const ImgImage* image, LONG x, LONG y);
// An RGB pixel as model 5 (its blue, green and red bytes in comp 0 to 2), a four-channel pixel
// as model 3 (its four bytes); palette type 5, word 0. Answers out.
ColorValue* ImgGetRgbPixel(ColorValue* out, const ImgImage* image, LONG x, LONG y);
ColorValue* ImgGetQuadPixel(ColorValue* out, const ImgImage* image, LONG x, LONG y);
// The colour under a caller point: out's model word is cleared, then the pen moves to the
// mapped point and the pixel there is read (ImgGetPixel). FALSE without pixels or when the
// mapped point lies outside the image.
BOOL ImgPickColor(ColorValue* out, ImgPaintContext* context, const ImgImage* image, LONG x, LONG y);

// Paints length pixels of the row from the first column in a colour already in the image's
// model, clipped to the image and to its span mask, through the image type's span kernel with
// the context's opacity (255 without a context), combine code and the mask plane. TRUE.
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
