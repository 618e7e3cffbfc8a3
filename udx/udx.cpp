#include "udx/udx.h"

#include <new>
#include <vector>

namespace {

struct UdxMapping {
    POINT windowOrg;
    SIZE windowExt;
    POINT viewportOrg;
    SIZE viewportExt;
};

} // namespace

struct UdxPipeline {
    ScaledDC* sdc = nullptr;
    std::vector<UdxPictureHeader> pictures;
    // The mappings that the pushes replaced, innermost last.
    std::vector<UdxMapping> mappings;
};

UdxPipeline* UdxOpen(ScaledDC* sdc)
{
    if (!sdc)
        return nullptr;
    UdxPipeline* pipeline = new (std::nothrow) UdxPipeline;
    if (pipeline)
        pipeline->sdc = sdc;
    return pipeline;
}

void UdxClose(UdxPipeline* pipeline)
{
    delete pipeline;
}

ScaledDC* UdxGetScaledDC(const UdxPipeline* pipeline)
{
    return pipeline ? pipeline->sdc : nullptr;
}

int UdxBeginPicture(UdxPipeline* pipeline, const UdxPictureHeader* header)
{
    if (!pipeline || !header)
        return 0;
    pipeline->pictures.push_back(*header);
    return 1;
}

int UdxEndPicture(UdxPipeline* pipeline)
{
    if (!pipeline || pipeline->pictures.empty())
        return 0;
    pipeline->pictures.pop_back();
    return 1;
}

int UdxGetPictureDepth(const UdxPipeline* pipeline)
{
    return pipeline ? static_cast<int>(pipeline->pictures.size()) : 0;
}

int UdxPushMapping(UdxPipeline* pipeline, const RECT* source, const RECT* target)
{
    if (!pipeline || !source || !target)
        return 0;
    ScaledDC* sdc = pipeline->sdc;
    UdxMapping saved;
    SdcGetWindowOrg(sdc, &saved.windowOrg);
    SdcGetWindowExt(sdc, &saved.windowExt);
    SdcGetViewportOrg(sdc, &saved.viewportOrg);
    SdcGetViewportExt(sdc, &saved.viewportExt);
    pipeline->mappings.push_back(saved);
    int width = source->right - source->left, height = source->bottom - source->top;
    if (width == 0 || height == 0)
        return 0;
    // The target's corners in device units under the mapping in force; the source then maps
    // straight onto them, so nested mappings compose.
    POINT corners[2] = {{target->left, target->top}, {target->right, target->bottom}};
    SdcLPtoDP(sdc, corners, corners, 2);
    SdcSetWindowOrg(sdc, source->left, source->top, nullptr);
    SdcSetWindowExt(sdc, width, height, nullptr);
    SdcSetViewportOrg(sdc, corners[0].x, corners[0].y, nullptr);
    SdcSetViewportExt(sdc, corners[1].x - corners[0].x, corners[1].y - corners[0].y, nullptr);
    return 1;
}

int UdxPopMapping(UdxPipeline* pipeline)
{
    if (!pipeline || pipeline->mappings.empty())
        return 0;
    const UdxMapping saved = pipeline->mappings.back();
    pipeline->mappings.pop_back();
    ScaledDC* sdc = pipeline->sdc;
    SdcSetWindowOrg(sdc, saved.windowOrg.x, saved.windowOrg.y, nullptr);
    SdcSetWindowExt(sdc, saved.windowExt.cx, saved.windowExt.cy, nullptr);
    SdcSetViewportOrg(sdc, saved.viewportOrg.x, saved.viewportOrg.y, nullptr);
    SdcSetViewportExt(sdc, saved.viewportExt.cx, saved.viewportExt.cy, nullptr);
    return 1;
}

int UdxDrawRectFromBounds(UdxPipeline* pipeline, const OutlineRecord* outline, const RECT* bounds)
{
    if (!pipeline || !outline || !bounds)
        return 0;
    if ((outline->flags & OutlineKindMask) == OutlineKindNone)
        return 1;
    ScaledDC* sdc = pipeline->sdc;
    int width = SdcWorldToDeviceX(sdc, outline->width);
    if (width < 0)
        width = -width;
    if (width < 1)
        width = 1;
    // FIXME: RGB colours only (components blue, green, red) until the pipeline converts colours.
    const BYTE* c = outline->color.comp;
    HPEN pen = CreatePen(PS_SOLID, width, RGB(c[2], c[1], c[0]));
    if (!pen)
        return 0;
    HGDIOBJ oldPen = SelectObject(sdc->hdc, pen);
    HGDIOBJ oldBrush = SelectObject(sdc->hdc, GetStockObject(NULL_BRUSH));
    BOOL ok = SdcRectangle(sdc, bounds->left, bounds->top, bounds->right, bounds->bottom);
    SelectObject(sdc->hdc, oldBrush);
    SelectObject(sdc->hdc, oldPen);
    DeleteObject(pen);
    return ok ? 1 : 0;
}
