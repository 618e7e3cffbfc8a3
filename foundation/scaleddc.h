// The scaled device context: a record around a device context that maps world coordinates to
// device pixels in software. The real device context stays at a one-to-one MM_ANISOTROPIC
// mapping; every wrapper maps, rounds (floor of the value + 0.5), keeps single coordinates
// inside -16000..16000 and clips polylines, polygons and block transfers geometrically to
// that square, so shapes reaching far outside the device still draw correctly inside it.
//
// Records are made by the Sdc constructors and freed by the matching destructor; every other
// function takes the record first. The polyline, polygon and poly-polygon wrappers share
// process-wide point buffers and must not run on two threads at once.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/system/types.h"
#include "platform/window/winuser.h"

struct SdcSavedState;

// Device coordinates handed to the device stay within these limits.
constexpr int kSdcLimit = 16000;
constexpr int kSdcMaxSaveLevels = 10;

struct ScaledDC {
    HDC hdc;
    int32_t mapMode;
    int32_t windowExtX, windowExtY;
    int32_t viewportExtX, viewportExtY;
    int32_t windowOrgX, windowOrgY;
    int32_t viewportOrgX, viewportOrgY;
    SdcSavedState** savedStates; // kSdcMaxSaveLevels slots while anything is saved, else null
    int32_t isMetafile;
    int32_t saveTop; // index of the top saved state, -1 when none
    int32_t lastDeviceX, lastDeviceY; // pen position after the last move or line, unclamped
};

// ---------------------------------------------------------------------------------------------
// Mapping. Points map by d = floor((v - windowOrg) / windowExt * viewportExt + viewportOrg
// + 0.5) per axis; back by w = floor((d - viewportOrg) / viewportExt * windowExt + windowOrg
// + 0.5). "Clamped" limits a result to -16000..16000.

// Both corners mapped and clamped, each in its own field (no reordering).
void SdcWorldToDeviceRect(const ScaledDC* sdc, const RECT* world, RECT* device);
// Both corners mapped back, not clamped.
void SdcDeviceToWorldRect(const ScaledDC* sdc, const RECT* device, RECT* world);
// Map count points from in to out (which may be the same array); return 1.
int SdcLPtoDP(const ScaledDC* sdc, const POINT* in, POINT* out, int count);
int SdcLPtoDPClamped(const ScaledDC* sdc, const POINT* in, POINT* out, int count);
int SdcDPtoLP(const ScaledDC* sdc, const POINT* in, POINT* out, int count);
// Lengths: floor(viewportExt / windowExt * length + 0.5) and the reverse ratio.
int SdcWorldToDeviceX(const ScaledDC* sdc, int length);
int SdcWorldToDeviceY(const ScaledDC* sdc, int length);
int SdcDeviceToWorldX(const ScaledDC* sdc, int length);
int SdcDeviceToWorldY(const ScaledDC* sdc, int length);
void SdcSetRect(RECT* rect, int left, int top, int right, int bottom);

// ---------------------------------------------------------------------------------------------
// Mapping state. The Set/Offset functions store into the record only (the out pair, when
// given, receives the previous value) and return 1.

int SdcGetMapMode(const ScaledDC* sdc);
// Selects mode on the real DC only to read the extents it implies into the record, then puts
// the real DC back to one-to-one (a metafile record keeps its viewport). Returns the previous
// mapMode; the record's origins are untouched.
int SdcSetMapMode(ScaledDC* sdc, int mode);
int SdcSetWindowOrg(ScaledDC* sdc, int x, int y, POINT* old);
int SdcSetViewportExt(ScaledDC* sdc, int x, int y, SIZE* old);
int SdcSetViewportOrg(ScaledDC* sdc, int x, int y, POINT* old);
int SdcOffsetWindowOrg(ScaledDC* sdc, int dx, int dy, POINT* old);
// 0 for a null record.
int SdcOffsetViewportOrg(ScaledDC* sdc, int dx, int dy, POINT* old);
// Stores the window extent. On a metafile record it also derives the device extent at 300
// dots per inch (846 world units a pixel), at most 16000 on the larger axis, into the
// record's viewport extent and the metafile's window extent. 0 for a null record.
int SdcSetWindowExt(ScaledDC* sdc, int x, int y, SIZE* old);
// viewportExt = viewportExt * num / denom per axis (64-bit product, quotient toward zero).
int SdcScaleViewportExt(ScaledDC* sdc, int xNum, int xDenom, int yNum, int yDenom, SIZE* old);
// Copy the pair; 0 when out is null, else 1.
int SdcGetWindowOrg(const ScaledDC* sdc, POINT* out);
int SdcGetWindowExt(const ScaledDC* sdc, SIZE* out);
int SdcGetViewportOrg(const ScaledDC* sdc, POINT* out);
int SdcGetViewportExt(const ScaledDC* sdc, SIZE* out);
// The identity mapping in the record (MM_ANISOTROPIC, extents 1, origins 0) and the real DC.
void SdcResetMapping(ScaledDC* sdc);
// Saves the device and a copy of the record; returns the new depth 1..10, or 0 (nothing
// changed) when ten states are saved already or memory runs out.
int SdcSaveDC(ScaledDC* sdc);
// Restores the state of level (1 = the first save, -1 = the latest), dropping those above it.
// The mapping fields come back; the pen position and the stack fields do not. 1, or 0 for
// level 0 or a level outside the stack.
int SdcRestoreDC(ScaledDC* sdc, int level);
// SetBrushOrgEx on the real DC with the device values given.
BOOL SdcSetBrushOrg(ScaledDC* sdc, int x, int y, POINT* old);

// ---------------------------------------------------------------------------------------------
// Construction and release. Each constructor returns the new record, or null when the device
// context or the record cannot be made (a device context made for it is released again).

ScaledDC* SdcGetDC(HWND hwnd);
// ReleaseDC, frees the record; returns ReleaseDC's result.
int SdcReleaseDC(HWND hwnd, ScaledDC* sdc);
// BeginPaint; the record reports MM_TEXT with extents 1 and origins 0.
ScaledDC* SdcBeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL SdcEndPaint(HWND hwnd, const PAINTSTRUCT* ps, ScaledDC* sdc);
ScaledDC* SdcCreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode);
ScaledDC* SdcCreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode);
// A memory DC compatible with the record's DC, or with the screen for null.
ScaledDC* SdcCreateCompatibleDC(const ScaledDC* sdc);
// A Windows metafile DC (CreateMetaFile; `file` null for memory only), flagged isMetafile. The
// record is the identity in MM_ANISOTROPIC; the real DC is put to MM_ANISOTROPIC with window
// origin 0 and extent 1 and keeps its viewport, which a metafile does not carry.
ScaledDC* SdcCreateMetaFile(LPCSTR file);
// An enhanced metafile DC (CreateEnhMetaFile with the reference record's DC, or the screen for
// null), not flagged; record and real DC as for SdcCreateMetaFile.
ScaledDC* SdcCreateEnhMetaFile(const ScaledDC* reference, LPCSTR file, const RECT* frame,
                               LPCSTR description);
// DeleteDC and frees the record; returns 1. A metafile record's recording is discarded.
int SdcDeleteDC(ScaledDC* sdc);
// Wraps an existing DC: the record takes over its mapping, the DC becomes one-to-one. Null for
// a null HDC.
ScaledDC* SdcAttachDC(HDC hdc);
// Frees the record and its save stack; returns the DC, whose mapping stays one-to-one.
HDC SdcDetachDC(ScaledDC* sdc);

// ---------------------------------------------------------------------------------------------
// Drawing and queries in world coordinates. Results are those of the GDI call made.

BOOL SdcMoveTo(ScaledDC* sdc, int x, int y, POINT* old);
// Draws from the unclamped last position to (x, y), both ends clipped toward each other into
// the square, so the visible part keeps the line's direction.
BOOL SdcLineTo(ScaledDC* sdc, int x, int y);
BOOL SdcGetCurrentPosition(const ScaledDC* sdc, POINT* out);
// Mapped, clipped to the square (at least 2 or 3 points), drawn; 0 when no buffer can be had.
BOOL SdcPolyline(ScaledDC* sdc, const POINT* points, int count);
BOOL SdcPolygon(ScaledDC* sdc, const POINT* points, int count);
BOOL SdcPolyPolygon(ScaledDC* sdc, const POINT* points, const INT* counts, int polygons);
BOOL SdcRectangle(ScaledDC* sdc, int left, int top, int right, int bottom);
BOOL SdcEllipse(ScaledDC* sdc, int left, int top, int right, int bottom);
BOOL SdcRoundRect(ScaledDC* sdc, int left, int top, int right, int bottom, int width, int height);
int SdcFillRect(ScaledDC* sdc, const RECT* world, HBRUSH brush);
int SdcFrameRect(ScaledDC* sdc, const RECT* world, HBRUSH brush);
BOOL SdcInvertRect(ScaledDC* sdc, const RECT* world);
BOOL SdcTextOut(ScaledDC* sdc, int x, int y, LPCSTR text, int length);
// SdcTextOut for UTF-16 code units (WCHAR, characters beyond code page 1252).
BOOL SdcTextOutW(ScaledDC* sdc, int x, int y, const char16_t* text, int length);
// The tab origin is scaled; the tab positions pass unchanged.
LONG SdcTabbedTextOut(ScaledDC* sdc, int x, int y, LPCSTR text, int length, int tabCount,
                      const INT* tabPositions, int tabOrigin);
// The rectangle (optional) is mapped; the spacing array passes unchanged.
BOOL SdcExtTextOut(ScaledDC* sdc, int x, int y, UINT options, const RECT* world, LPCSTR text,
                   UINT length, const INT* spacing);
// The device extent scaled back to world units per axis.
BOOL SdcGetTextExtent(ScaledDC* sdc, LPCSTR text, int length, SIZE* out);
// Widths in world units; 0 when the GDI fails.
BOOL SdcGetCharWidth(ScaledDC* sdc, UINT first, UINT last, INT* widths);
COLORREF SdcSetPixel(ScaledDC* sdc, int x, int y, COLORREF colour);
int SdcGetClipBox(const ScaledDC* sdc, RECT* world);
int SdcIntersectClipRect(ScaledDC* sdc, int left, int top, int right, int bottom);
// RectVisible of the clamped device rectangle; when that says no, 1 still when the world
// rectangle (y up) overlaps the world clip box.
BOOL SdcRectVisible(const ScaledDC* sdc, const RECT* world);
// 0 when the rectangle lies wholly outside the square.
BOOL SdcPatBlt(ScaledDC* sdc, int x, int y, int width, int height, DWORD rop);
// The source extent equals the device destination extent; 0 without drawing when the
// rectangles clip away.
BOOL SdcBitBlt(ScaledDC* dst, int x, int y, int width, int height, const ScaledDC* src, int srcX,
               int srcY, DWORD rop);
BOOL SdcStretchBlt(ScaledDC* dst, int x, int y, int width, int height, const ScaledDC* src,
                   int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop);
BOOL SdcStretchBltTo(ScaledDC* dst, int x, int y, int width, int height, const ScaledDC* src,
                     int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop, int lo, int hi);
// The source is in DIB pixels and is not mapped.
int SdcStretchDIBits(ScaledDC* dst, int x, int y, int width, int height, int srcX, int srcY,
                     int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                     UINT usage, DWORD rop);

// ---------------------------------------------------------------------------------------------
// Clipping helpers on device values.

// Clips one rectangle (origin and extent) to -16000..16000; 0 when an extent would change sign.
BOOL SdcClampRect(int* x, int* y, int* width, int* height);
// Clips the destination and then the source rectangle to lo..hi, each moving the other by the
// extent ratio; 1 when both fit, 0 when an extent would change sign.
BOOL SdcClipBltRects(int* srcX, int* srcY, int* srcW, int* srcH, int* dstX, int* dstY, int* dstW,
                     int* dstH);
BOOL SdcClipBltRectsTo(int* srcX, int* srcY, int* srcW, int* srcH, int* dstX, int* dstY,
                       int* dstW, int* dstH, int lo, int hi);
// Clips a device polyline pairwise to the square into out (room for 2 x (count - 1) points,
// and at least minimum); pads with the last point up to minimum. Returns the number written,
// 0 when nothing was written.
int SdcClipPoints(const POINT* in, POINT* out, int count, int minimum);
// Moves end toward anchor until it lies in the square, given end's bounds (16000, -16000 or 0
// for inside) on each axis; y first, then x, then both clamped.
void SdcClipSegmentEnd(int anchorX, int anchorY, int endX, int endY, POINT* out, int xBound,
                       int yBound);
