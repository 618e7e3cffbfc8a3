#include "imaging/imgpaintstyle.h"

#include "imaging/imgconvert.h"
#include "imaging/imgfillstyle.h"
#include "imaging/imgfountain.h"
#include "imaging/imgimage.h"
#include "imaging/imgoperation.h"
#include "imaging/imgpixelpaint.h"

#include <algorithm>
#include <cstdint>

BOOL ImgPaintFillStyle(ImgPaintContext* context, ImgImage* image)
{
    if (context == nullptr || context->fillStyle == nullptr || image == nullptr)
        return FALSE;
    const ImgGradient* style = context->fillStyle;
    switch (style->kind) {
    case IMG_FILL_UNIFORM:
        return ImgPaintUniform(context, image, 0, 0, image->width, image->height);
    case IMG_FILL_TILE:
        return ImgPaintTiles(context, image, 0, 0, image->width, image->height);
    case IMG_FILL_GENERATED_TILE:
        return ImgPaintGeneratedTile(context, image, 0, 0, image->width, image->height);
    default:
        // Fountains; a kind outside 1-8 paints nothing and fails.
        return ImgPaintFountain(context, image);
    }
}

BOOL ImgPaintUniform(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height)
{
    if (context == nullptr || context->fillStyle == nullptr || image == nullptr)
        return FALSE;
    ColorValue colour{};
    ImgColorForImage(&colour, image, &context->fillStyle->stopColors[0]);
    // Only the rows inside the image can take paint.
    int64_t from = std::max<int64_t>(y, 0), to = std::min<int64_t>(int64_t{y} + height, image->height);
    for (int64_t row = from; row < to; ++row)
        ImgFillRun(context, image, static_cast<LONG>(row), x, width, &colour);
    return TRUE;
}

BOOL ImgPaintTiles(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height)
{
    if (context == nullptr || context->fillStyle == nullptr || image == nullptr)
        return FALSE;
    ImgImage* tile = context->fillStyle->tile;
    if (tile == nullptr || tile->width < 1 || tile->height < 1 || width < 0 || height < 0)
        return FALSE;
    ImgImage* converted = nullptr;
    if (tile->type != image->type || tile->bitsPerPixel != image->bitsPerPixel) {
        converted = ImgCreateImageOfSize(image, tile->width, tile->height);
        if (converted == nullptr || !ImgCopyConvert(context, converted, 0, 0, tile, 0, 0, tile->width, tile->height)) {
            ImgDestroy(converted);
            return FALSE;
        }
        tile = converted;
    }
    const LONG tw = tile->width, th = tile->height, nx = width / tw, ny = height / th;
    // Tiles that start outside the image are skipped: they paste nothing.
    BOOL result = TRUE;
    for (LONG j = 0; j <= ny; ++j) {
        int64_t ty = int64_t{y} + int64_t{j} * th;
        LONG h = j < ny ? th : height - ny * th;
        if (h <= 0 || ty >= image->height || ty + h <= 0)
            continue;
        for (LONG i = 0; i <= nx; ++i) {
            int64_t tx = int64_t{x} + int64_t{i} * tw;
            LONG w = i < nx ? tw : width - nx * tw;
            if (w <= 0 || tx >= image->width || tx + w <= 0)
                continue;
            result = ImgApplyOperation(context, image, static_cast<LONG>(tx), static_cast<LONG>(ty), w, h, tile, 0, 0,
                                       w, h, IMG_OP_PASTE_AUTO);
        }
    }
    ImgDestroy(converted);
    return result;
}

BOOL ImgPaintGeneratedTile(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height)
{
    if (context == nullptr || context->fillStyle == nullptr || context->fillStyle->generator == nullptr)
        return FALSE;
    ImgGradient* style = context->fillStyle;
    ImgImage* made = style->generator(style->generatorData, width, height);
    if (made == nullptr)
        return FALSE;
    DWORD kind = style->kind;
    ImgImage* tile = style->tile;
    style->kind = IMG_FILL_TILE;
    style->tile = made;
    ImgPaintTiles(context, image, x, y, width, height);
    style->kind = kind;
    style->tile = tile;
    ImgDestroy(made);
    return TRUE;
}

ImgPaintContext* ImgCreateWhiteFillContext(const ImgPaintContext* context)
{
    if (context == nullptr)
        return nullptr;
    ImgPaintContext* white = ImgCreatePaintContext();
    if (white == nullptr)
        return nullptr;
    ColorValue stop{}, black{};
    stop.model = black.model = ClrModelRGB;
    stop.paletteType = black.paletteType = 5;
    stop.comp[0] = stop.comp[1] = stop.comp[2] = 255;
    LONG rule = context->fillStyle != nullptr ? context->fillStyle->fillRule : 0;
    ImgGradient* style =
        ImgCreateGradient(IMG_FILL_UNIFORM, 1, 1, &stop, nullptr, &black, &black, 0, 0, 0, 0, nullptr, nullptr, rule);
    if (style == nullptr) {
        ImgDestroyPaintContext(white);
        return nullptr;
    }
    ImgDestroyGradient(ImgSetGradient(white, style));
    return white;
}
