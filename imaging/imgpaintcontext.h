// The paint context: the settings of one drawing job of the image engine (colours, dither,
// resampling, blend and paint modes, opacity, pen position, the scale, origin and offset that
// map caller coordinates into image coordinates, and the progress procedure).
#pragma once

#include "colour/colour.h"
#include "imaging/imgtypes.h"

struct ImgBrush;
struct ImgGradient;

// Called as (steps done, total, data); FALSE asks the running operation to stop.
typedef BOOL (*ImgProgressProc)(LONG done, LONG total, LPARAM data);

struct ImgPaintContext {
    ImgBrush* brush = nullptr;
    void* stampCache = nullptr;
    ColorValue primaryColor{};
    ColorValue secondaryColor{};
    DWORD ditherMode = 3;   // 1 nearest colour, 2 error diffusion, 3-6 ordered
    DWORD resampleMode = 1; // 1 nearest pixel, 2 bilinear
    DWORD blendCode = 0;
    DWORD paintMode = 1;
    LONG antiAlias = 0;
    BYTE opacity = 255;
    ImgGradient* fillStyle = nullptr;
    ImgPoint currentPoint{};
    LONG scaleFromX = 1, scaleFromY = 1, scaleToX = 1, scaleToY = 1;
    LONG ratioKindX = 1, ratioKindY = 1;
    double invRatioX = 1.0, invRatioY = 1.0;
    double ratioX = 1.0, ratioY = 1.0;
    ImgPoint origin{};
    ImgPoint offset{};
    ImgProgressProc progressProc = nullptr;
    LPARAM progressData = 0;
};

// A new context owns an outline fill style (ImgCreateGradient kind 1, one green stop, even-odd);
// NULL when out of memory.
// The stamp cache stays NULL: no operation of the engine sets it.
ImgPaintContext* ImgCreatePaintContext();
// TRUE, also for NULL; frees the brush (imgbrush.h) and the fill style.
BOOL ImgDestroyPaintContext(ImgPaintContext* context);

// The context owns its fill style: the setter hands the previous one back to the caller (not
// freed) and takes ownership of the new one. NULL for a NULL context.
ImgGradient* ImgSetGradient(ImgPaintContext* context, ImgGradient* style);
ImgGradient* ImgGetGradient(const ImgPaintContext* context);

// Setters return the previous value; for a NULL context the value in brackets: opacity (255),
// paint mode, blend code and resampling mode (0), dither mode (-1).
void ImgExchangePrimaryColor(ColorValue* outOld, ImgPaintContext* context, const ColorValue* newColor);
void ImgExchangeSecondaryColor(ColorValue* outOld, ImgPaintContext* context, const ColorValue* newColor);
void ImgGetPrimaryColor(ColorValue* out, const ImgPaintContext* context);
void ImgGetSecondaryColor(ColorValue* out, const ImgPaintContext* context);
BYTE ImgSetOpacity(ImgPaintContext* context, BYTE opacity);
BYTE ImgGetOpacity(const ImgPaintContext* context);
DWORD ImgSetPaintMode(ImgPaintContext* context, DWORD mode);
DWORD ImgGetPaintMode(const ImgPaintContext* context);
DWORD ImgSetBlendCode(ImgPaintContext* context, DWORD code);
DWORD ImgGetBlendCode(const ImgPaintContext* context);
DWORD ImgSetResampleMode(ImgPaintContext* context, DWORD mode);
DWORD ImgGetResampleMode(const ImgPaintContext* context);
LONG ImgSetDitherMode(ImgPaintContext* context, DWORD mode);

// The kind of a scale pair: 0 a zero, 1 equal, 2 opposite, 3-6 by the signs of from and to.
LONG ImgRatioKind(LONG from, LONG to);
// Stores the scale and recomputes kinds and ratios; TRUE when neither kind is 0.
BOOL ImgSetScale(ImgPaintContext* context, LONG fromX, LONG fromY, LONG toX, LONG toY);
void ImgGetScale(const ImgPaintContext* context, LONG* outFromX, LONG* outFromY, LONG* outToX, LONG* outToY);
void ImgExchangeOrigin(ImgPoint* outOld, ImgPaintContext* context, const ImgPoint* newPoint);
void ImgGetOrigin(ImgPoint* out, const ImgPaintContext* context);
void ImgExchangeOffset(ImgPoint* outOld, ImgPaintContext* context, const ImgPoint* newPoint);
void ImgGetOffset(ImgPoint* out, const ImgPaintContext* context);
// Copies scale, origin and offset. FALSE when either is NULL.
BOOL ImgCopyPaintGeometry(ImgPaintContext* target, const ImgPaintContext* source);
// The pen moves to the mapped point.
BOOL ImgMoveTo(ImgPaintContext* context, const ImgPoint* point);

// Caller coordinates to image coordinates and back.
void ImgMapPoint(ImgPoint* out, const ImgPaintContext* context, const ImgPoint* point);
void ImgUnmapPoint(ImgPoint* out, const ImgPaintContext* context, const ImgPoint* point);
// Maps the corners (x, y) and (x + width - 1, y + height - 1); the result is normalised.
void ImgMapRect(ImgRect* outRect, const ImgPaintContext* context, LONG x, LONG y, LONG width, LONG height);
// Unmaps the corners (left, bottom) and (right, top), not normalised.
void ImgUnmapRect(ImgRect* outRect, const ImgPaintContext* context, const ImgRect* rect);
void ImgUnmapRectXYWH(const ImgPaintContext* context, LONG* outX, LONG* outY, LONG* outWidth, LONG* outHeight,
                      const ImgRect* rect);
void ImgUnmapRectScaled(ImgRect* outRect, const ImgPaintContext* context, const ImgRect* rect);
// Maps an inclusive interval low..high by the ratio kind; kinds 0 and above 6 leave the
// outputs untouched.
void ImgMapSpan(LONG kind, double ratio, LONG* outLow, LONG* outHigh, LONG low, LONG high);
LONG ImgScaleWidth(const ImgPaintContext* context, LONG n);
LONG ImgScaleHeight(const ImgPaintContext* context, LONG n);
// out[i] = ImgMapPoint(in[i]); FALSE when a pointer is missing or n <= 0.
BOOL ImgMapPoints(ImgPoint* out, const ImgPaintContext* context, const ImgPoint* in, LONG n);
