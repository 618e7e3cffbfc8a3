// Drawing an image of the image engine onto a device for a filter (services slot 85): a device
// rectangle filled with an image scaled and placed by a paint context, reduced to what the
// device shows through a screen context (its depth, colour table, palette, ditherer,
// background and colour transform), the part the image does not cover painted with the
// screen context's background.
//
// The paint context maps device positions to image positions: its scale is device terms over
// source terms, its origin the device point and its offset the image point that correspond.
// Images are drawn in bands by a renderer chosen by the device's depth, the dither mode and
// the image type; the reduction kernels are those of fltreduce.h and of the image engine.
//
// Results are TRUE or FALSE; a renderer that fails frees what it made.
#pragma once

#include "imaging/imgscreen.h"

// ---- the entry -------------------------------------------------------------------------------

// Fills the device rectangle (x, y, width, height; y growing downward) with the image under the
// paint context, the uncovered part with the background (brush origin at the context's offset
// modulo 8). TRUE when everything drawn was drawn, also when the rectangle misses the image or
// a paletted image of other than 8 bits meets a 1- or 4-bit device (then nothing but the
// background is drawn). FALSE for missing arguments or a failed drawing.
BOOL FltDrawImageOnDevice(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, LONG x, LONG y, LONG width,
                          LONG height, const ImgImage* image);

// ---- helpers ---------------------------------------------------------------------------------

// The raster operation of a paint mode: 2 SRCAND, 3 SRCPAINT, 4 SRCINVERT, 0x00B8074A itself,
// anything else SRCCOPY.
DWORD FltRopForPaintMode(DWORD paintMode);

// The rectangle of image pixels (x, y the bottom-left pixel) aligned for banded drawing: 1-bit
// images to whole bytes (x down to a multiple of 8, the width up past the next multiple of 8);
// other images, when the paint context shrinks by a whole factor k, to multiples of k on that
// axis; when it enlarges vertically, one more source row for each device row a source row
// becomes. Then cut to the image. The row bytes of the result, unpadded and padded to 4.
struct FltSourceRect {
    LONG x = 0, y = 0, width = 0, height = 0;
    LONG rowBytes = 0, paddedRowBytes = 0;
};
void FltAlignSourceRect(FltSourceRect* rect, const ImgPaintContext* paint, const ImgImage* image);

// The device's standard colours as RGBQUADs: the 236-colour table (216 cube colours, 36 r +
// 6 g + b at levels of 51, then 20 greys 255 k / 19) and the 16 VGA colours (0-7 128 for each
// set bit red 1, green 2, blue 4; 8 light grey 192; 9-15 255 for each set bit of index - 8).
void FltFillCubeColors(RGBQUAD* out236);
void FltFillVgaColors(RGBQUAD* out16);

// Stretches device-independent bits onto the device rectangle (x, y, width, height) from the
// source rectangle of the bits. SRCCOPY draws straight; another operation goes through a
// bitmap compatible with the device, which then meets the device with the operation.
BOOL FltBlitDib(const ImgScreenContext* screen, HDC dc, LONG x, LONG y, LONG width, LONG height, LONG sourceX,
                LONG sourceY, LONG sourceWidth, LONG sourceHeight, const void* bits, const BITMAPINFO* header,
                UINT usage, DWORD rop);

// ---- the renderers ---------------------------------------------------------------------------

// Each draws the image rectangle (x, y, width, height; clamped to the image) at the paint
// context's scale. General: any device, the bits handed to the device as they are (RGB and
// grey through the colour transform, four channels as RGB). Mono: a 1-bit image in black and
// white. The others reduce bands of device resolution for 8-, 4- and 1-bit devices.
BOOL FltRenderGeneral(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                      LONG width, LONG height);
BOOL FltRenderMono(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                   LONG width, LONG height);
BOOL FltRenderRgbOn8(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                     LONG width, LONG height);
BOOL FltRender32On8(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                    LONG width, LONG height);
BOOL FltRenderGreyOn8(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                      LONG width, LONG height);
BOOL FltRenderRgbOn4(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                     LONG width, LONG height);
BOOL FltRender32On4(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                    LONG width, LONG height);
BOOL FltRenderGreyOn4(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                      LONG width, LONG height);
BOOL FltRenderIndexedOn4(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x,
                         LONG y, LONG width, LONG height);
BOOL FltRenderRgbOn1(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                     LONG width, LONG height);
BOOL FltRender32On1(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                    LONG width, LONG height);
BOOL FltRenderGreyOn1(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                      LONG width, LONG height);
BOOL FltRenderIndexedOn1(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x,
                         LONG y, LONG width, LONG height);
