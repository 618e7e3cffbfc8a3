// Brushes: creation, the tip builder with its ring levels, and the stamps that paint a colour
// through a coverage mask.
#include "imaging/imgbrush.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgclip.h"
#include "imaging/imgellipse.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpixelpaint.h"
#include "imaging/imgrect.h"
#include "imaging/imgrectfill.h"
#include "imaging/imgtransform.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The steep curve remembers the last level it gave, for the whole engine.
struct BrushState {
    LONG lastSteepLevel = 0;
};

BrushState& brushState()
{
    static BrushState state;
    return state;
}

ColorValue greyLevel(LONG level)
{
    ColorValue colour{};
    colour.model = ClrModelGrey;
    colour.paletteType = 5;
    colour.comp[0] = static_cast<BYTE>(level);
    return colour;
}

// Draws ring i: a filled ellipse centred on the tip's centre, or a rectangle whose corner
// climbs by i x F.
void drawRing(ImgPaintContext* context, ImgImage* tip, const ImgBrush& brush, LONG i, LONG V, float F, LONG level)
{
    const LONG S = brush.size;
    const LONG width = S - 2 * i;
    const LONG height = V - static_cast<LONG>(2.0f * static_cast<float>(i) * F);
    if (width <= 0 || height <= 0)
        return;
    const ColorValue colour = greyLevel(level);
    if (brush.shape == 0) {
        ImgFillEllipse(context, tip, width, height, &colour, context->currentPoint.x, context->currentPoint.y);
    } else {
        const LONG bottom = (S - V) / 2 + static_cast<LONG>(static_cast<float>(i) * F);
        const ImgRect rect{i, bottom + height - 1, i + width - 1, bottom};
        ImgFillRectColor(context, tip, &rect, &colour);
    }
}

// The 8-bit paletted stamp: each covered pixel blends its entry's colour with the stamp's by
// the weight and takes the nearest index; a fully covered pixel without a mask plane takes the
// colour's own index.
void stampPaletted(ImgImage* image, const ImgRect& area, const ImgMaskPlane* mask, LONG maskX, LONG maskY,
                   const ColorValue* color)
{
    ColorValue rgb{};
    ImgColorToTableRgb(&rgb, image->colorTable, color);
    const BYTE bgr[3] = {rgb.comp[0], rgb.comp[1], rgb.comp[2]};
    const int own = ImgTableIndexOf(image->colorTable, bgr);
    if (own < 0)
        return;
    const BYTE* entries = ImgTableEntries(image->colorTable);
    const LONG count = image->colorTable->count;
    const ImgMaskPlane* plane = image->mask;
    for (LONG y = area.bottom; y <= area.top; ++y) {
        const BYTE* tipRow = mask->bytes + static_cast<ptrdiff_t>(maskY + y - area.bottom) * mask->stride + maskX;
        BYTE* row = image->pixels + static_cast<ptrdiff_t>(y) * image->rowBytes;
        const BYTE* planeRow = plane != nullptr ? plane->bytes + static_cast<ptrdiff_t>(y) * plane->stride : nullptr;
        for (LONG x = area.left; x <= area.right; ++x) {
            const LONG t = tipRow[x - area.left];
            LONG w = t;
            if (planeRow != nullptr) {
                const LONG m = planeRow[x];
                if (t == 0 || m == 0)
                    continue;
                w = t == 255 ? m : t * m / 255;
            }
            if (w == 0 || (image->spanMask != nullptr && !ImgSpanMaskContains(image->spanMask, x, y)))
                continue;
            if (planeRow == nullptr && t == 255) {
                row[x] = static_cast<BYTE>(own);
                continue;
            }
            static const BYTE kBlack[3] = {0, 0, 0};
            const BYTE* e = row[x] < count ? entries + 3 * row[x] : kBlack;
            BYTE mixed[3];
            for (int c = 0; c < 3; ++c)
                mixed[c] = static_cast<BYTE>((bgr[c] * w + e[c] * (255 - w)) / 255);
            const int index = ImgTableIndexOf(image->colorTable, mixed);
            if (index >= 0)
                row[x] = static_cast<BYTE>(index);
        }
    }
}

// Direct formats: each pixel at the context's opacity times its coverage, through the
// image's selection and mask plane. 1-bit pixels are painted fully wherever both are not 0.
void stampDirect(ImgPaintContext* context, ImgImage* image, const ImgRect& area, const ImgMaskPlane* mask,
                 LONG maskX, LONG maskY, const ColorValue* color)
{
    ColorValue converted{};
    ImgColorToImageModel(&converted, image, color);
    const LONG opacity = context->opacity;
    const bool bits = image->type == IMG_TYPE_BIT;
    for (LONG y = area.bottom; y <= area.top; ++y) {
        const BYTE* tipRow = mask->bytes + static_cast<ptrdiff_t>(maskY + y - area.bottom) * mask->stride + maskX;
        for (LONG x = area.left; x <= area.right; ++x) {
            const LONG t = tipRow[x - area.left];
            if (t == 0 || opacity == 0)
                continue;
            const BYTE weight = bits ? BYTE{255} : static_cast<BYTE>(opacity * t / 255);
            ImgSetPixel(image, x, y, &converted, weight, 1, context->blendCode);
        }
    }
}

} // namespace

ImgBrush* ImgCreateBrush(SHORT size, SHORT shape, SHORT aspect, SHORT angle, SHORT hardness, SHORT density,
                         SHORT falloff, const ColorValue* color, const ImgMaskPlane* tip)
{
    void* block = ImgMemAlloc(sizeof(ImgBrush));
    if (block == nullptr)
        return nullptr;
    auto* brush = new (block) ImgBrush();
    brush->size = size;
    brush->shape = shape;
    brush->aspect = aspect;
    brush->angle = angle;
    brush->hardness = hardness;
    brush->density = density;
    brush->falloff = falloff;
    if (color != nullptr)
        brush->color = *color;
    if (shape == 2 && tip != nullptr) {
        brush->tip = ImgCopyMaskPlane(tip);
        if (brush->tip == nullptr) {
            ImgDestroyBrush(brush);
            return nullptr;
        }
    } else {
        ImgBuildBrushTip(brush);
    }
    return brush;
}

void ImgDestroyBrush(ImgBrush* brush)
{
    if (brush == nullptr)
        return;
    ImgDestroyMaskPlane(brush->tip);
    brush->~ImgBrush();
    ImgMemFree(brush);
}

void ImgExchangeBrushColor(ColorValue* outOld, ImgBrush* brush, const ColorValue* newColor)
{
    if (outOld != nullptr)
        outOld->model = 0;
    if (brush == nullptr) {
        if (outOld != nullptr && newColor != nullptr)
            *outOld = *newColor;
        return;
    }
    if (outOld != nullptr)
        *outOld = brush->color;
    if (newColor != nullptr)
        brush->color = *newColor;
}

void ImgGetBrushColor(ColorValue* out, const ImgBrush* brush)
{
    if (out != nullptr && brush != nullptr)
        *out = brush->color;
}

ImgBrush* ImgSetBrush(ImgPaintContext* context, ImgBrush* brush)
{
    if (context == nullptr)
        return nullptr;
    ImgBrush* old = context->brush;
    context->brush = brush;
    return old;
}

ImgBrush* ImgGetBrush(const ImgPaintContext* context)
{
    return context != nullptr ? context->brush : nullptr;
}

LONG ImgBrushRingLevel(LONG falloff, LONG centre, LONG edge, LONG ring, LONG rings)
{
    const LONG D = centre - edge;
    const double m = rings;
    switch (falloff) {
    case 1:
        return edge + static_cast<LONG>(ring / m * D);
    case 3: {
        const double r = std::sqrt(D / (m * m)) * ring;
        return edge + static_cast<LONG>(r * r);
    }
    case 2: {
        const float mf = static_cast<float>(rings);
        const float r = std::sqrt(static_cast<float>(D) / (mf * mf)) * static_cast<float>(ring);
        LONG q = edge + static_cast<LONG>(1.4 * static_cast<double>(r * r));
        if (q > centre)
            q = std::max(edge + static_cast<LONG>(ring / m * D), brushState().lastSteepLevel);
        brushState().lastSteepLevel = q;
        return q;
    }
    default:
        return edge;
    }
}

void ImgResetBrushCurve()
{
    brushState() = BrushState{};
}

BOOL ImgBuildBrushTip(ImgBrush* brush)
{
    if (brush == nullptr)
        return TRUE;
    const LONG S = brush->size;
    ImgImageOwner tip(ImgCreate(IMG_TYPE_GREY, S, S, 0, 0));
    ImgContextOwner context(ImgCreatePaintContext());
    if (!tip || !context)
        return TRUE;
    ImgFill(tip.get(), 0);
    const LONG C = static_cast<LONG>(brush->density * 0.01 * 255.0);
    const LONG E = std::max<LONG>(0, static_cast<LONG>(brush->hardness * 0.01 * 255.0) + C - 255);
    const LONG m = std::max<LONG>(1, static_cast<SHORT>(S / 2));
    const float a = static_cast<float>(brush->aspect) * 0.01f;
    const LONG V = std::max<LONG>(1, static_cast<LONG>(static_cast<float>(S) * a + 0.5f));
    const float F = static_cast<float>(V) / static_cast<float>(S);
    if (brush->shape == 0 || brush->shape == 1) {
        const ImgPoint centre{S / 2, S / 2};
        context->currentPoint = centre;
        LONG level = E;
        for (LONG i = 0; i < m; ++i) {
            drawRing(context.get(), tip.get(), *brush, i, V, F, level);
            level = ImgBrushRingLevel(brush->falloff, C, E, i, m);
        }
    }
    if (brush->angle != 0) {
        const ColorValue none = greyLevel(0);
        ImgImageOwner turned(ImgRotateImageOnColour(context.get(), tip.get(), brush->angle, FALSE, &none));
        if (!turned)
            return TRUE;
        tip = std::move(turned);
    }
    ImgMaskPlane* plane = ImgMaskPlaneFromImage(tip.get());
    if (plane == nullptr)
        return TRUE;
    ImgDestroyMaskPlane(brush->tip);
    brush->tip = plane;
    return TRUE;
}

BOOL ImgStampMask(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height,
                  const ImgMaskPlane* mask, LONG maskX, LONG maskY, const ColorValue* color)
{
    if (context == nullptr || image == nullptr || image->pixels == nullptr || mask == nullptr || color == nullptr)
        return FALSE;
    ImgRect imageRect{};
    ImgGetRect(&imageRect, image);
    const ImgRect maskRect{0, mask->height - 1, mask->width - 1, 0};
    ImgRect area{}, from{};
    if (!ImgClipSameSize(&imageRect, x, y, width, height, &maskRect, maskX, maskY, &from, &area))
        return FALSE;
    switch (ImgFormatOf(image)) {
    case ImgPixelFormat::Rgb:
    case ImgPixelFormat::Quad:
    case ImgPixelFormat::Grey:
    case ImgPixelFormat::Bit:
        stampDirect(context, image, area, mask, from.left, from.bottom, color);
        return TRUE;
    case ImgPixelFormat::Pal8:
        stampPaletted(image, area, mask, from.left, from.bottom, color);
        return TRUE;
    case ImgPixelFormat::Pal1:
    case ImgPixelFormat::Pal4:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL ImgStampBrush(ImgPaintContext* context, ImgImage* image, LONG x, LONG y)
{
    const ImgBrush* brush = ImgGetBrush(context);
    if (brush == nullptr || brush->tip == nullptr)
        return FALSE;
    ImgPoint mapped{};
    const ImgPoint point{x, y};
    ImgMapPoint(&mapped, context, &point);
    return ImgStampMask(context, image, mapped.x - brush->tip->width / 2, mapped.y - brush->tip->height / 2,
                        brush->tip->width, brush->tip->height, brush->tip, 0, 0, &brush->color);
}
