// Device rectangles of image rectangles: what callers that draw an image onto a device in
// bands need besides the paint context's own mapping (imgpaintcontext.h). The paste that picks
// its driver by the images' masks is ImgPasteAuto (imgoperation.h).
//
// The paint context maps device positions to image positions (ImgMapRect); these functions go
// the other way. Device rectangles are ImgRects with top >= bottom numerically, so "bottom" is
// the topmost device row when device y grows downward. Every device pixel whose image pixel
// lies inside the image rectangle is inside the result.
#pragma once

#include "imaging/imgpaintcontext.h"

// The device rectangle that shows the image rectangle, normalised (left <= right, bottom <=
// top). Nothing is written when an argument is NULL.
void ImgMapRectToDevice(ImgRect* outRect, const ImgPaintContext* context, const ImgRect* imageRect);
// The same as position and inclusive size: the smaller x and y and the width and height. An
// out-pointer may be NULL.
void ImgMapRectToDeviceBox(const ImgPaintContext* context, LONG* outX, LONG* outY, LONG* outWidth,
                           LONG* outHeight, const ImgRect* imageRect);
