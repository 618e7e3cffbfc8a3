// Midpoint ellipses and pen dots.
#include "imaging/imgellipse.h"

#include "imaging/imgfillstyle.h"
#include "imaging/imgpixelpaint.h"
#include "imaging/imgrectfill.h"

#include <algorithm>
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
    if (context->antiAlias == 1 || (kind != IMG_FILL_OUTLINE && kind != IMG_FILL_UNIFORM))
        return FALSE;
    ColorValue colour{};
    if (kind == IMG_FILL_OUTLINE) {
        ImgColorForImage(&colour, image, &context->secondaryColor);
        return ImgDrawEllipse(context, image, w, h, &colour, cx, cy);
    }
    ImgColorForImage(&colour, image, &context->fillStyle->stopColors[0]);
    return ImgFillEllipse(context, image, w, h, &colour, cx, cy);
}
