// The metafile display sink.
#include "udx/prnglue/metafilerendersink.h"

#include "foundation/scaleddc.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgmemory.h"
#include "imaging/imgstream.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int WUdxMetafileRenderSink::IsRectVisible(const POINT*, const POINT*)
{
    return 1;
}

UdxResult WUdxMetafileRenderSink::DrawBitmap(const UdxAttributePair*, UdxImage* image, int kind,
                                             const WorldRect* imageRect, const AffineMatrix* matrix,
                                             const WorldRect* part, LONG, LONG)
{
    if (kind < 0 || kind > 5 || !m_pClient || !imageRect)
        return UdxOk;
    if (matrix && (std::fabs(matrix->b) > 0.001 || std::fabs(matrix->c) > 0.001))
        return UdxOk;
    MappedImage* mapped = UdxGetLargestImageVariant(image, nullptr);
    ImgRect pixels;
    if (!mapped || !ImgGetMappedRect(mapped, &pixels))
        return UdxWrongNesting;
    const double imageWidth = pixels.right - pixels.left + 1, imageHeight = pixels.top - pixels.bottom + 1;
    const double rectWidth = double(imageRect->right) - imageRect->left;
    const double rectHeight = double(imageRect->top) - imageRect->bottom;
    if (rectWidth == 0 || rectHeight == 0)
        return UdxOk;
    // The destination's corners in image pixels give the covered part of the image.
    const WorldRect& shown = part ? *part : *imageRect;
    auto pixelX = [&](LONG x) { return LONG(std::lround((x - imageRect->left) * imageWidth / rectWidth)); };
    auto pixelY = [&](LONG y) { return LONG(std::lround((y - imageRect->bottom) * imageHeight / rectHeight)); };
    const LONG x0 = pixelX(shown.left), x1 = pixelX(shown.right);
    const LONG y0 = pixelY(shown.bottom), y1 = pixelY(shown.top);
    const LONG w = std::labs(x1 - x0), h = std::labs(y1 - y0);
    if (w <= 0 || h <= 0 || !ImgStartup())
        return UdxOk;
    UdxResult result = UdxOk;
    ImgImage* opaque = ImgCreateCompatibleOpaqueImage(mapped, w, h);
    BITMAPINFO* info = nullptr;
    if (!opaque)
        result = UdxOutOfMemory;
    else if (!ImgPasteMappedImage(opaque, 0, 0, w, h, mapped, pixels.left + std::min(x0, x1),
                                  pixels.bottom + std::min(y0, y1)))
        result = UdxFailed;
    else if (!(info = ImgMakeBitmapInfo(opaque->type, w, h, opaque)))
        result = UdxOutOfMemory;
    if (result == UdxOk) {
        // The destination's first corner placed by the matrix, and signed extents to its second:
        // a negative extent mirrors.
        POINT corners[2] = {{shown.left, shown.top}, {shown.right, shown.bottom}};
        if (matrix)
            MatTransformPoints(corners, matrix, 2);
        ScaledDC* sdc = m_pClient->dc;
        HGDIOBJ oldBrush = kind <= 2 ? SelectObject(sdc->hdc, GetStockObject(GRAY_BRUSH)) : nullptr;
        SdcStretchDIBits(sdc, corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y, 0,
                         0, w, h, opaque->pixels, info, DIB_RGB_COLORS, SRCCOPY);
        if (oldBrush)
            SelectObject(sdc->hdc, oldBrush);
    }
    std::free(info);
    ImgDestroy(opaque);
    ImgShutdown();
    return result;
}
