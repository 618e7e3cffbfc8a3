// Midpoint ellipses and pen dots.
#include "imaging/imgellipse.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgdrawpath.h"
#include "imaging/imgfillstyle.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgoperation.h"
#include "imaging/imgpixelpaint.h"
#include "imaging/imgrectfill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The geometry of a box with the algorithm's x along the shorter side: a and b the semi-axes
// along its x and y, ea and eb their parity offsets, across telling whether its x runs along
// rows (an ellipse wider than tall).
struct Ellipse {
    LONG cx, cy;
    LONG a, b;
    LONG ea, eb;
    bool across;
    double A, B;

    Ellipse(LONG width, LONG height, LONG x, LONG y) : cx(x), cy(y)
    {
        LONG rx = std::max<LONG>((width - 1) / 2, 1), ry = std::max<LONG>((height - 1) / 2, 1);
        LONG ex = width % 2 == 0 ? 1 : 0, ey = height % 2 == 0 ? 1 : 0;
        across = height < width;
        a = across ? ry : rx;
        b = across ? rx : ry;
        ea = across ? ey : ex;
        eb = across ? ex : ey;
        A = double(a) * a;
        B = double(b) * b;
    }
    // Pixel (u along the algorithm's x, v along its y) from the centre, in image columns and rows.
    ImgPoint at(LONG u, LONG v) const { return across ? ImgPoint{cx + v, cy + u} : ImgPoint{cx + u, cy + v}; }
};

// The up to four pixels that algorithm point (x, y) stands for.
template <typename Plot> void plotFour(const Ellipse& e, LONG x, LONG y, Plot plot)
{
    const bool noLeft = x == 0 && e.ea == 0, noLower = y == 0 && e.eb == 0;
    plot(e.at(x, y));
    if (!noLeft)
        plot(e.at(-x - e.ea, y));
    if (!noLeft && !noLower)
        plot(e.at(-x - e.ea, -y - e.eb));
    if (!noLower)
        plot(e.at(x, -y - e.eb));
}

} // namespace

BOOL ImgDrawEllipse(ImgPaintContext* context, ImgImage* image, LONG width, LONG height, const ColorValue* colour,
                    LONG cx, LONG cy)
{
    const Ellipse e(width, height, cx, cy);
    auto plot = [&](ImgPoint p) {
        ImgSetPixel(image, p.x, p.y, colour, ImgGetOpacity(context), ImgGetPaintMode(context), ImgGetBlendCode(context));
    };
    const double A = e.A, B = e.B;
    LONG x = 0, y = e.b;
    double d = A / 4 + B - A * e.b, step = 2 * A * (1 - e.b);
    for (;;) {
        plotFour(e, x, y, plot);
        if (B * (x + 1) >= A * (y - 0.5))
            break;
        if (d < 0) {
            d += B * (2 * x + 3);
        } else {
            d += step + B * (2 * x + 3);
            --y;
            step += 2 * A;
        }
        ++x;
    }
    d = A * ((y - 1.0) * (y - 1.0) - B) + B * (x + 0.5) * (x + 0.5);
    double s = 2 * B * (x + 1);
    while (y > 0) {
        const bool inward = d < 0;
        if (inward)
            ++x;
        plotFour(e, x, y - 1, plot);
        d += (3 - 2.0 * y) * A;
        if (inward) {
            d += s;
            s += 2 * B;
        }
        --y;
    }
    return TRUE;
}

BOOL ImgBuildLineFilter(BYTE** outTable, LONG)
{
    *outTable = static_cast<BYTE*>(ImgMemAlloc(IMG_LINE_FILTER_ENTRIES));
    if (*outTable == nullptr)
        return FALSE;
    // The share of a unit disc beyond a chord at b / 256 from its centre, under a falling weight.
    auto F = [](int b) {
        if (b < 0 || b > 255)
            return 0.0;
        const double pi = 3.141592;
        double f = std::exp(-double(b) * b / 8192) *
                   (0.5 - b * std::sqrt(65536.0 - double(b) * b) / (65536 * pi) - std::asin(b / 256.0) / pi);
        return f < 0 ? 0.0 : f;
    };
    double v[IMG_LINE_FILTER_ENTRIES];
    for (int i = 0; i < IMG_LINE_FILTER_ENTRIES; ++i) {
        v[i] = i < 128 ? 1 - F(128 + i) - F(128 - i) : F(i - 128);
        if (v[i] < 0 || v[i] > 1)
            return FALSE;
    }
    const int t0 = static_cast<int>(v[0] * 255);
    (*outTable)[0] = 255;
    for (int i = 1; i < IMG_LINE_FILTER_ENTRIES; ++i)
        (*outTable)[i] = static_cast<BYTE>(255 - t0 + v[i] * 255);
    return TRUE;
}

BOOL ImgDrawAntialiasedEllipse(ImgPaintContext* context, ImgImage* image, LONG width, LONG height,
                               const ColorValue* colour, LONG cx, LONG cy)
{
    BYTE* table = nullptr;
    if (!ImgBuildLineFilter(&table, 1)) {
        ImgMemFree(table);
        return FALSE;
    }
    const Ellipse e(width, height, cx, cy);
    // Pixel (x, y) at the entry for distance |v|. A distance at or beyond the table's end (a
    // neighbour more than 1.5 pixels away) paints nothing rather than reading past it.
    auto plot = [&](LONG x, LONG y, double v) {
        const double index = std::fabs(std::trunc(v * 256));
        if (!(index < IMG_LINE_FILTER_ENTRIES))
            return;
        const BYTE entry = table[static_cast<int>(index)];
        if (entry == 0)
            return;
        const BYTE opacity = static_cast<BYTE>(ImgGetOpacity(context) * entry / 255);
        plotFour(e, x, y, [&](ImgPoint p) {
            ImgSetPixel(image, p.x, p.y, colour, opacity, ImgGetPaintMode(context), ImgGetBlendCode(context));
        });
    };
    // A root of a negative number (rounding at the very ends of a region) counts as 0.
    auto root = [](double value) { return std::sqrt(value > 0 ? value : 0.0); };
    const double A = e.A, B = e.B;
    LONG x = 0, y = e.b;
    double t = 0, D = A / 4 + B - A * e.b, step = -2 * A * (e.b - 1);
    bool diagonal = false;
    while (A * (y - 0.5) > B * (x + 1)) {
        plot(x, y, t);
        plot(x, y + 1, 1 - t);
        plot(x, y - 1, 1 + t);
        t = root((y - 0.5) * (y - 0.5) - D / A) - (y - 0.5);
        if (D < 0) {
            t -= 0.5;
            D += B * (2 * x + 3);
            diagonal = false;
        } else {
            t += 0.5;
            D += step + B * (2 * x + 3);
            step += 2 * A;
            --y;
            diagonal = true;
        }
        ++x;
    }
    if (diagonal)
        plot(x, y + 1, 1 - t);
    if (y >= 0) {
        D = ((y - 1.0) * (y - 1.0) - B) * A + (x + 0.5) * (x + 0.5) * B;
        double s = 2 * B * (x + 1);
        while (y >= 0) {
            plot(x, y, t);
            plot(x + 1, y, 1 - t);
            plot(x - 1, y, 1 + t);
            t = root((x + 0.5) * (x + 0.5) - D / B) - (x + 0.5);
            if (D < 0) {
                t -= 0.5;
                D += s + (3 - 2.0 * y) * A;
                s += 2 * B;
                ++x;
            } else {
                t += 0.5;
                D += (3 - 2.0 * y) * A;
            }
            --y;
        }
    }
    ImgMemFree(table);
    return TRUE;
}

BOOL ImgFillEllipse(ImgPaintContext* context, ImgImage* image, LONG width, LONG height, const ColorValue* colour,
                    LONG cx, LONG cy)
{
    if (width == 1 && height == 1) {
        ImgSetPixel(image, cx, cy, colour, ImgGetOpacity(context), ImgGetPaintMode(context), ImgGetBlendCode(context));
        return TRUE;
    }
    const Ellipse e(width, height, cx, cy);
    // One run of 2x + 1 + ea pixels along the algorithm's x at offset v along its y.
    auto run = [&](LONG x, LONG v) {
        const LONG length = 2 * x + 1 + e.ea;
        const ImgPoint first = e.at(-x - e.ea, v);
        if (!e.across) {
            ImgFillRun(context, image, first.y, first.x, length, colour);
            return;
        }
        for (LONG k = 0; k < length; ++k)
            ImgFillRun(context, image, first.y + k, first.x, 1, colour);
    };
    auto pair = [&](LONG x, LONG y) {
        run(x, y);
        if (y != 0 || e.eb != 0)
            run(x, -y - e.eb);
    };
    const double A = e.A, B = e.B;
    LONG x = 0, y = e.b;
    double d = A / 4 + B - A * e.b, step = 2 * A * (1 - e.b);
    if (d > 0)
        pair(0, y);
    while (B * (x + 1) < A * (y - 0.5)) {
        if (d <= 0) {
            d += B * (2 * x + 3);
        } else {
            d += B * (2 * x + 3) + step;
            step += 2 * A;
            --y;
        }
        ++x;
        if (d > 0)
            pair(x, y);
    }
    if (d < 0)
        pair(x, y);
    d = A * ((y - 1.0) * (y - 1.0) - B) + B * (x + 0.5) * (x + 0.5);
    double s = 2 * B * (x + 1);
    while (y > 0) {
        if (d < 0) {
            ++x;
            d += s;
            s += 2 * B;
        }
        d += (3 - 2.0 * y) * A;
        --y;
        pair(x, y);
    }
    return TRUE;
}

namespace {

// Smoothed dot: the filled ellipse k times larger in a 1-bit image, reduced to one coverage byte
// a pixel, through which the fill paints. The context's paint mode, smoothing switch, fill
// style and blend code are put back before it returns.
BOOL softDot(ImgPaintContext* context, ImgImage* image, LONG w, LONG h, LONG cx, LONG cy)
{
    const LONG left = cx - w / 2, bottom = cy - h / 2;
    const int64_t k = (int64_t{w} * h > 20000 || w > 1000 || h > 1000) ? 2 : 4;
    if ((int64_t{w} + 1) * k > INT32_MAX || (int64_t{h} + 1) * k > INT32_MAX)
        return FALSE;
    const LONG K = static_cast<LONG>(k);
    ImgContextOwner sampler(ImgCreatePaintContext());
    ImgImageOwner bits(ImgCreate(IMG_TYPE_BIT, (w + 1) * K, (h + 1) * K, 0, 0));
    ImgPlaneOwner plane(ImgCreateMaskPlane(w + 1, h + 1));
    ImgImageOwner view(plane ? ImgWrapMaskPlane(plane.get()) : nullptr);
    const ColorValue bit = ImgSetBitColour();
    ImgGradient* uniform = ImgCreateSetBitFill();
    if (!sampler || !bits || !plane || !view || uniform == nullptr) {
        ImgDestroyGradient(uniform);
        return FALSE;
    }
    ImgSetScale(sampler.get(), 1, 1, K, K);
    const ImgPoint origin{left, bottom}, centre{cx, cy};
    ImgExchangeOrigin(nullptr, sampler.get(), &origin);
    ImgPoint mapped;
    ImgMapPoint(&mapped, sampler.get(), &centre);
    ImgFill(bits.get(), 0);
    ImgFillMaskPlane(plane.get(), 0);

    const DWORD paintMode = ImgSetPaintMode(context, 1);
    const LONG antiAlias = context->antiAlias;
    context->antiAlias = 0;
    ImgGradient* style = ImgSetGradient(context, uniform);
    ColorValue inBits{};
    ImgColorForImage(&inBits, bits.get(), &bit);
    ImgFillEllipse(context, bits.get(), w * K, h * K, &inBits, mapped.x, mapped.y);
    ImgDestroyGradient(ImgSetGradient(context, style));
    context->antiAlias = antiAlias;
    ImgSetPaintMode(context, paintMode);

    ImgSetResampleMode(sampler.get(), 2);
    if (!ImgApplyOperation(sampler.get(), view.get(), 0, 0, w + 1, h + 1, bits.get(), 0, 0, (w + 1) * K, (h + 1) * K,
                           IMG_OP_PASTE))
        return FALSE;
    bits.reset();
    // Logical paint modes become the blend codes of the same operation for the coverage fill.
    const DWORD blend = paintMode == 2 ? 20 : paintMode == 3 ? 19 : paintMode == 4 ? 18 : context->blendCode;
    const DWORD oldBlend = ImgSetBlendCode(context, blend);
    BOOL result = TRUE;
    if (context->fillStyle->kind == IMG_FILL_UNIFORM) {
        ColorValue colour{};
        ImgColorForImage(&colour, image, &context->fillStyle->stopColors[0]);
        ImgStampCoverage(context, image, left, bottom, plane.get(), &colour);
    } else {
        const ImgPoint position{left, bottom};
        const ImgRect area{0, h, w, 0};
        result = ImgGradientThroughMasks(context, image, nullptr, plane.get(), &position, &area);
    }
    ImgSetBlendCode(context, oldBlend);
    return result;
}

// A dot of a painted fill: the ellipse as set bits of a w x h stencil through which the fill
// paints.
BOOL stencilDot(ImgPaintContext* context, ImgImage* image, LONG w, LONG h, LONG cx, LONG cy)
{
    ImgContextOwner stencilContext(ImgCreatePaintContext());
    ImgImageOwner bits(ImgCreate(IMG_TYPE_BIT, w, h, 0, 0));
    ImgGradient* uniform = ImgCreateSetBitFill();
    if (!stencilContext || !bits || uniform == nullptr) {
        ImgDestroyGradient(uniform);
        return FALSE;
    }
    ImgDestroyGradient(ImgSetGradient(stencilContext.get(), uniform));
    ImgFill(bits.get(), 0);
    stencilContext->currentPoint = {w / 2, h / 2};
    if (!ImgPaintDot(stencilContext.get(), bits.get(), w, h))
        return FALSE;
    const ImgPoint position{cx - w / 2, cy - h / 2};
    const ImgRect area{0, h - 1, w - 1, 0};
    return ImgGradientThroughBitmap(context, image, bits.get(), &position, &area);
}

} // namespace

BOOL ImgPaintDot(ImgPaintContext* context, ImgImage* image, LONG width, LONG height)
{
    if (context == nullptr || image == nullptr || image->pixels == nullptr || context->fillStyle == nullptr)
        return FALSE;
    const LONG w = std::labs(ImgScaleWidth(context, width)), h = std::labs(ImgScaleHeight(context, height));
    const LONG cx = context->currentPoint.x, cy = context->currentPoint.y;
    const DWORD kind = context->fillStyle->kind;
    if (w <= 2 || h <= 2) {
        const ImgRect box{cx - w / 2, cy - h / 2 + h - 1, cx - w / 2 + w - 1, cy - h / 2};
        return ImgDrawImageRect(context, image, &box);
    }
    if (context->antiAlias == 1 && kind != IMG_FILL_OUTLINE)
        return softDot(context, image, w, h, cx, cy);
    if (ImgIsPaintedFill(kind))
        return stencilDot(context, image, w, h, cx, cy);
    if (kind != IMG_FILL_OUTLINE && kind != IMG_FILL_UNIFORM)
        return FALSE;
    ColorValue colour{};
    if (kind == IMG_FILL_OUTLINE) {
        ImgColorForImage(&colour, image, &context->secondaryColor);
        if (context->antiAlias == 1)
            return ImgDrawAntialiasedEllipse(context, image, w, h, &colour, cx, cy);
        return ImgDrawEllipse(context, image, w, h, &colour, cx, cy);
    }
    ImgColorForImage(&colour, image, &context->fillStyle->stopColors[0]);
    return ImgFillEllipse(context, image, w, h, &colour, cx, cy);
}
