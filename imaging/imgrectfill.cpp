#include "imaging/imgrectfill.h"

#include "imaging/imgfillstyle.h"
#include "imaging/imgimage.h"
#include "imaging/imgoperation.h"
#include "imaging/imgpaintstyle.h"
#include "imaging/imgpixelpaint.h"
#include "imaging/imgrect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool ready(const ImgPaintContext* context, const ImgImage* image)
{
    return context != nullptr && image != nullptr && image->pixels != nullptr;
}

LONG clampLong(int64_t value)
{
    return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A run of row y from left to right, both included, cut to the image's columns first so that
// its length cannot overflow.
void fillRow(ImgPaintContext* context, ImgImage* image, LONG y, LONG left, LONG right, const ColorValue* colour)
{
    int64_t from = std::max<int64_t>(left, 0), to = std::min<int64_t>(right, int64_t{image->width} - 1);
    if (from <= to)
        ImgFillRun(context, image, y, static_cast<LONG>(from), static_cast<LONG>(to - from + 1), colour);
}

} // namespace

void ImgMapRectToImage(ImgRect* out, const ImgPaintContext* context, LONG x, LONG y, LONG width, LONG height)
{
    if (out == nullptr)
        return;
    if (width < 1 || height < 1) {
        ImgSetRect(out, 0, -1, -1, 0);
        return;
    }
    ImgPoint a{x, y}, b{clampLong(int64_t{x} + width - 1), clampLong(int64_t{y} + height - 1)};
    ImgPoint ma, mb;
    ImgMapPoint(&ma, context, &a);
    ImgMapPoint(&mb, context, &b);
    ImgSetRect(out, std::min(ma.x, mb.x), std::max(ma.y, mb.y), std::max(ma.x, mb.x), std::min(ma.y, mb.y));
}

BOOL ImgFillArea(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height,
                 const ColorValue* colour)
{
    if (!ready(context, image) || colour == nullptr)
        return FALSE;
    ImgRect rect;
    ImgMapRectToImage(&rect, context, x, y, width, height);
    return ImgFillRectColor(context, image, &rect, colour);
}

BOOL ImgDrawRect(ImgPaintContext* context, ImgImage* image, const ImgPoint* corner, LONG width, LONG height)
{
    if (!ready(context, image) || corner == nullptr || context->fillStyle == nullptr)
        return FALSE;
    ImgRect rect;
    ImgMapRectToImage(&rect, context, corner->x, corner->y, width, height);
    return ImgDrawImageRect(context, image, &rect);
}

BOOL ImgDrawImageRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect)
{
    if (!ready(context, image) || rect == nullptr || context->fillStyle == nullptr)
        return FALSE;
    if (ImgIsPaintedFill(context->fillStyle->kind))
        return ImgGradientFillRect(context, image, rect);
    switch (context->fillStyle->kind) {
    case IMG_FILL_OUTLINE:
        return ImgOutlineRect(context, image, rect);
    case IMG_FILL_UNIFORM:
        return ImgFillRectColor(context, image, rect, &context->fillStyle->stopColors[0]);
    default:
        return FALSE;
    }
}

BOOL ImgOutlineRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect)
{
    if (!ready(context, image) || rect == nullptr)
        return FALSE;
    if (ImgIsRectEmpty(rect))
        return TRUE;
    ColorValue colour{};
    ImgColorForImage(&colour, image, &context->secondaryColor);
    fillRow(context, image, rect->bottom, rect->left, rect->right, &colour);
    // A rectangle one row high or one column wide is drawn once, so that a translucent or
    // XOR frame does not paint its pixels twice.
    if (rect->top != rect->bottom)
        fillRow(context, image, rect->top, rect->left, rect->right, &colour);
    ImgPoint from{rect->left, rect->bottom}, to{rect->left, rect->top};
    if (!ImgDrawLine(context, image, &from, &to, 1, 1, &colour))
        return FALSE;
    if (rect->right == rect->left)
        return TRUE;
    from.x = to.x = rect->right;
    return ImgDrawLine(context, image, &from, &to, 1, 1, &colour);
}

BOOL ImgFillRectColor(ImgPaintContext* context, ImgImage* image, const ImgRect* rect, const ColorValue* colour)
{
    if (image == nullptr || rect == nullptr || colour == nullptr)
        return FALSE;
    ColorValue converted{};
    ImgColorForImage(&converted, image, colour);
    if (ImgCanFillDirect(context, image))
        return ImgFillRectDirect(context, image, rect, &converted);
    ImgRect whole, area;
    ImgGetRect(&whole, image);
    if (!ImgIntersectRects(&area, rect, &whole))
        return TRUE;
    for (LONG y = area.bottom; y <= area.top; ++y)
        ImgFillRun(context, image, y, area.left, area.right - area.left + 1, &converted);
    return TRUE;
}

BOOL ImgCanFillDirect(const ImgPaintContext* context, const ImgImage* image)
{
    if (context == nullptr || image == nullptr)
        return FALSE;
    return context->paintMode == 1 && context->opacity == 255 && context->blendCode == 0 &&
           ImgGetSpanMask(image) == nullptr && ImgGetMask(image) == nullptr &&
           (image->type == IMG_TYPE_RGB || image->type == IMG_TYPE_QUAD || image->type == IMG_TYPE_GREY);
}

BOOL ImgFillRectDirect(const ImgPaintContext*, ImgImage* image, const ImgRect* rect, const ColorValue* colour)
{
    if (image == nullptr || image->pixels == nullptr || rect == nullptr || colour == nullptr)
        return FALSE;
    ImgRect whole, area;
    ImgGetRect(&whole, image);
    if (!ImgIntersectRects(&area, rect, &whole))
        return TRUE;
    LONG bytes = image->type == IMG_TYPE_RGB ? 3 : image->type == IMG_TYPE_QUAD ? 4 : 1;
    if (bytes == 1 && image->type != IMG_TYPE_GREY)
        return TRUE;
    LONG count = area.right - area.left + 1;
    BYTE* row = ImgPixelAddress(image, area.left, area.bottom);
    for (LONG y = area.bottom; y <= area.top; ++y, row += image->rowBytes) {
        if (bytes == 1) {
            std::memset(row, colour->comp[0], count);
            continue;
        }
        for (LONG i = 0; i < count; ++i)
            std::memcpy(row + static_cast<ptrdiff_t>(i) * bytes, colour->comp, bytes);
    }
    return TRUE;
}

BOOL ImgGradientFillRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect)
{
    if (!ready(context, image) || rect == nullptr)
        return FALSE;
    // Intersected rather than clamped, so that a rectangle outside the image paints nothing
    // instead of the nearest edge.
    ImgRect whole, area;
    ImgGetRect(&whole, image);
    if (!ImgIntersectRects(&area, rect, &whole))
        return TRUE;
    LONG W = area.right - area.left + 1, H = area.top - area.bottom + 1;
    ImgImage* work = ImgCreateImageOfSize(image, W, H);
    if (work == nullptr)
        return FALSE;
    BOOL result = ImgPaintFillStyle(context, work);
    if (result) {
        ImgRect source{0, H - 1, W - 1, 0};
        result = ImgPasteAuto(context, image, &area, work, &source);
    }
    ImgDestroy(work);
    return result;
}
