// Image rectangles: inclusive pixel coordinates with top >= bottom (row 0 is the bottom row).
// The canonical empty rectangle is left 0, top -1, right -1, bottom 0.
#pragma once

#include "imaging/imgtypes.h"

BOOL ImgIsRectEmpty(const ImgRect* rect);
BOOL ImgEqualRects(const ImgRect* a, const ImgRect* b);
void ImgSetRect(ImgRect* rect, LONG left, LONG top, LONG right, LONG bottom);
// The whole image: left 0, top height - 1, right width - 1, bottom 0.
void ImgGetRect(ImgRect* rect, const ImgImage* image);
BOOL ImgOffsetRect(ImgRect* rect, LONG dx, LONG dy);
// Grows each side outwards by dx and dy (negative values shrink).
BOOL ImgInflateRect(ImgRect* rect, LONG dx, LONG dy);
// left <= right and top >= bottom; out may be in.
void ImgNormalizeRect(ImgRect* out, const ImgRect* in);
// The intersection, canonical empty when either input is empty; out may be NULL. TRUE when
// the result is not empty (out receives it either way).
BOOL ImgIntersectRects(ImgRect* out, const ImgRect* a, const ImgRect* b);
// The bounding rectangle of both, or the non-empty one; FALSE (out untouched) when both empty.
BOOL ImgUnionRects(ImgRect* out, const ImgRect* a, const ImgRect* b);
// Bounding rectangle of n points; FALSE (out untouched) when n <= 0.
BOOL ImgRectFromPoints(ImgRect* out, const ImgPoint* points, LONG n);
