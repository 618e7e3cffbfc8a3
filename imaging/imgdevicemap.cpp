// Device rectangles of image rectangles.
#include "imaging/imgdevicemap.h"

#include <algorithm>

void ImgMapRectToDevice(ImgRect* outRect, const ImgPaintContext* context, const ImgRect* imageRect)
{
    if (outRect == nullptr || context == nullptr || imageRect == nullptr)
        return;
    // The span mapping covers every device pixel of each image pixel, where mapping the two
    // corners would give only the device pixels nearest their centres when enlarging.
    ImgRect spans{};
    ImgUnmapRectScaled(&spans, context, imageRect);
    *outRect = ImgRect{std::min(spans.left, spans.right), std::max(spans.bottom, spans.top),
                       std::max(spans.left, spans.right), std::min(spans.bottom, spans.top)};
}

void ImgMapRectToDeviceBox(const ImgPaintContext* context, LONG* outX, LONG* outY, LONG* outWidth, LONG* outHeight,
                           const ImgRect* imageRect)
{
    ImgRect device{};
    if (context == nullptr || imageRect == nullptr)
        return;
    ImgMapRectToDevice(&device, context, imageRect);
    if (outX != nullptr)
        *outX = device.left;
    if (outY != nullptr)
        *outY = device.bottom;
    if (outWidth != nullptr)
        *outWidth = device.right - device.left + 1;
    if (outHeight != nullptr)
        *outHeight = device.top - device.bottom + 1;
}
