// Fountain fills: colour ramps, index maps and the writers through them.
#include "imaging/imgfountain.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgconvert.h"
#include "imaging/imgfillstyle.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgoperation.h"
#include "imaging/imgpixelpaint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr double kRadiansPerDegree = 0.017453292522222223;
constexpr double kDegreesPerRadian = 57.29577950560105;

// ----- the ramp -------------------------------------------------------------------------------

int componentsOf(WORD model)
{
    return model == ClrModelCMYK255 ? 4 : model == ClrModelGrey || model == ClrModelBW ? 1 : 3;
}

// The stop's components in the model: RGB red, green, blue; four channels bytes 8-11; grey byte
// 8; model 8 the 32-bit value.
void spread(const ColorValue& stop, WORD model, int32_t* out)
{
    ColorValue c{};
    ClrConvertColor(&c, model, &stop);
    switch (model) {
    case ClrModelRGB:
        out[0] = c.comp[2], out[1] = c.comp[1], out[2] = c.comp[0];
        break;
    case ClrModelBW: {
        uint32_t v = 0;
        std::memcpy(&v, c.comp, 4);
        out[0] = static_cast<int32_t>(v);
        break;
    }
    default:
        for (int i = 0; i < 4; ++i)
            out[i] = c.comp[i];
    }
}

ColorValue gather(const int32_t* in, WORD model)
{
    ColorValue c{};
    c.model = model;
    c.paletteType = 5;
    switch (model) {
    case ClrModelRGB:
        c.comp[2] = static_cast<BYTE>(in[0]), c.comp[1] = static_cast<BYTE>(in[1]), c.comp[0] = static_cast<BYTE>(in[2]);
        break;
    case ClrModelBW: {
        const uint32_t v = static_cast<uint32_t>(in[0]);
        std::memcpy(c.comp, &v, 4);
        break;
    }
    default:
        for (int i = 0; i < componentsOf(model); ++i)
            c.comp[i] = static_cast<BYTE>(in[i]);
    }
    return c;
}

WORD rampModel(WORD model)
{
    return model == ClrModelCMYK255 || model == ClrModelBW || model == ClrModelGrey ? model : WORD{ClrModelRGB};
}

// The ramp of N steps: the ends take the end stops; each inner step the average of the
// straight lines between stops over its interval of width W.
bool buildRamp(const ImgGradient* style, ColorValue* colours, LONG count, WORD model)
{
    const LONG K = static_cast<LONG>(style->stopCount);
    const LONG N = style->steps;
    const int n = componentsOf(model);
    std::vector<int32_t> stops(static_cast<size_t>(K) * 4), steps(static_cast<size_t>(N) * 4);
    for (LONG k = 0; k < K; ++k)
        spread(style->stopColors[k], model, &stops[4 * k]);
    const DWORD* P = style->stopPositions;
    std::copy_n(&stops[0], 4, &steps[0]);
    if (N > 1)
        std::copy_n(&stops[4 * (K - 1)], 4, &steps[4 * (N - 1)]);
    if (N > 2) {
        const double W = static_cast<double>(P[K - 1]) / (N - 1);
        double x0 = W / 2;
        for (LONG s = 1; s <= N - 2; ++s) {
            const double x1 = x0 + W;
            double sum[4] = {};
            LONG i = 0;
            while (i < K - 1 && P[i + 1] < x0)
                ++i;
            LONG j = i;
            while (j < K - 1 && P[j + 1] < x1)
                ++j;
            for (LONG k = i; k <= j && k < K - 1; ++k) {
                const double L = static_cast<double>(P[k + 1]) - P[k];
                // Two stops at one position make no segment of their own.
                if (L <= 0.0)
                    continue;
                const double lo = P[k] <= x0 ? x0 - P[k] : 0.0;
                const double hi = P[k + 1] < x1 ? L : x1 - P[k];
                for (int c = 0; c < n; ++c) {
                    const double a = stops[4 * k + c] & 0xFF, b = stops[4 * (k + 1) + c] & 0xFF;
                    sum[c] += (hi - lo) * 0.5 * (2 * a + (b - a) * (hi + lo) / L);
                }
            }
            for (int c = 0; c < n; ++c)
                steps[4 * s + c] = K == 1 ? stops[c] : static_cast<int32_t>(sum[c] / W);
            x0 = x1;
        }
    }
    double position = 0.0;
    const double stride = static_cast<double>(N) / count;
    for (LONG o = 0; o < count; ++o) {
        const LONG step = std::min<LONG>(static_cast<LONG>(position), N - 1);
        colours[o] = gather(&steps[4 * step], model);
        position += stride;
    }
    return true;
}

// ----- maps -----------------------------------------------------------------------------------

void put(ImgGradientMap* map, LONG x, LONG y, LONG value)
{
    if (x < 0 || y < 0 || x >= map->width || y >= map->height)
        return;
    BYTE* row = map->data + static_cast<ptrdiff_t>(y) * map->rowBytes;
    if (map->bytesPerIndex == 1) {
        row[x] = static_cast<BYTE>(value);
    } else {
        const WORD v = static_cast<WORD>(value);
        std::memcpy(row + 2 * x, &v, 2);
    }
}

LONG entryAt(const ImgGradientMap* map, LONG x, LONG y)
{
    const BYTE* row = map->data + static_cast<ptrdiff_t>(y) * map->rowBytes;
    if (map->bytesPerIndex == 1)
        return row[x];
    WORD v = 0;
    std::memcpy(&v, row + 2 * x, 2);
    return v;
}

void copyColumn(ImgGradientMap* map, LONG to, LONG from, LONG rowLow, LONG rowHigh)
{
    for (LONG y = rowLow; y <= rowHigh; ++y)
        put(map, to, y, entryAt(map, from, y));
}

void copyRow(ImgGradientMap* map, LONG to, LONG from)
{
    BYTE* base = map->data;
    std::memcpy(base + static_cast<ptrdiff_t>(to) * map->rowBytes, base + static_cast<ptrdiff_t>(from) * map->rowBytes,
                static_cast<size_t>(map->rowBytes));
}

void horizontalRun(ImgGradientMap* map, LONG row, LONG from, LONG to, LONG value)
{
    for (LONG x = from; x <= to; ++x)
        put(map, x, row, value);
}

void verticalRun(ImgGradientMap* map, LONG column, LONG from, LONG to, LONG value)
{
    for (LONG y = from; y <= to; ++y)
        put(map, column, y, value);
}

LONG normalAngle(LONG angle)
{
    LONG a = angle % 360;
    return a < 0 ? a + 360 : a;
}

// ----- writers --------------------------------------------------------------------------------

// Calls write(column) for each column of [x, x + width) that row y's selection leaves.
template <typename Write> void forSelectedColumns(const ImgImage* image, LONG y, LONG x, LONG width, Write write)
{
    const BYTE* record = ImgSpanRowOf(image->spanMask, y);
    for (LONG c = std::max<LONG>(x, 0); c < std::min<LONG>(x + width, image->width); ++c)
        if (record == nullptr || ImgSpanRowContains(record, c))
            write(c);
}

// RGB, four channels and grey: the colour's bytes, blended by the mask plane when the image
// has one.
void writeDirect(ImgImage* image, LONG x, LONG y, LONG width, LONG height, const ImgGradientMap* map,
                 const ColorValue* colours, LONG bytes)
{
    const ImgMaskPlane* plane = image->mask;
    for (LONG r = 0; r < height; ++r) {
        const LONG row = y + r;
        if (row < 0 || row >= image->height)
            continue;
        BYTE* pixels = image->pixels + static_cast<ptrdiff_t>(row) * image->rowBytes;
        forSelectedColumns(image, row, x, width, [&](LONG c) {
            const BYTE* colour = colours[entryAt(map, c - x, r)].comp;
            BYTE* p = pixels + c * bytes;
            if (plane == nullptr) {
                std::memcpy(p, colour, static_cast<size_t>(bytes));
                return;
            }
            const int m = plane->bytes[static_cast<ptrdiff_t>(row) * plane->stride + c];
            for (LONG b = 0; b < bytes; ++b)
                p[b] = static_cast<BYTE>((colour[b] * m + p[b] * (255 - m)) / 255);
        });
    }
}

// 1-bit and paletted images: the colours into a picture of the working type, converted into
// one of the image's format and pasted with the image's masks.
BOOL writeThrough(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height,
                  const ImgGradientMap* map, const ColorValue* colours, DWORD workingType)
{
    ImgImageOwner picture(ImgCreate(workingType, width, height, 0, 0));
    ImgImageOwner converted(image->type == IMG_TYPE_PALETTED
                                ? ImgCreatePaletted(image->colorTable, width, height, image->bitsPerPixel,
                                                    image->planes, 0, 0)
                                : ImgCreate(IMG_TYPE_BIT, width, height, 0, 0));
    if (!picture || !converted)
        return TRUE;
    writeDirect(picture.get(), 0, 0, width, height, map, colours, workingType == IMG_TYPE_GREY ? 1 : 3);
    if (!ImgCopyConvert(context, converted.get(), 0, 0, picture.get(), 0, 0, width, height))
        return FALSE;
    return ImgApplyOperation(context, image, x, y, width, height, converted.get(), 0, 0, width, height,
                             IMG_OP_PASTE_AUTO);
}

} // namespace

// ----- the ramp -------------------------------------------------------------------------------

ColorValue* ImgAverageColors(ColorValue* out, WORD model, ColorValue a, ColorValue b)
{
    ColorValue x{}, y{};
    ClrConvertColor(&x, model, &a);
    ClrConvertColor(&y, model, &b);
    *out = ColorValue{};
    out->model = model;
    out->paletteType = 5;
    if (model == ClrModelBW) {
        int32_t u = 0, v = 0;
        std::memcpy(&u, x.comp, 4);
        std::memcpy(&v, y.comp, 4);
        const int32_t mean = static_cast<int32_t>((int64_t{u} + v) / 2);
        std::memcpy(out->comp, &mean, 4);
        return out;
    }
    const int n = model == ClrModelRGB ? 3 : model == ClrModelCMYK255 ? 4 : 1;
    for (int i = 0; i < n; ++i)
        out->comp[i] = static_cast<BYTE>((x.comp[i] + y.comp[i]) / 2);
    return out;
}

BOOL ImgFillStyleColors(ImgGradient* style, ColorValue* colours, WORD model, LONG count)
{
    if (style == nullptr || colours == nullptr || style->steps <= 0 || style->stopCount == 0 || count <= 0)
        return FALSE;
    model = rampModel(model);
    if (style->stopCount != 2 || style->midPoint == 50)
        return buildRamp(style, colours, count, model) ? TRUE : FALSE;
    // A third stop at the mid-point for the computation.
    const ColorValue savedColour = style->stopColors[1];
    const DWORD savedPosition = style->stopPositions[1];
    ImgAverageColors(&style->stopColors[1], model, style->stopColors[0], savedColour);
    style->stopPositions[1] = static_cast<DWORD>(style->midPoint);
    style->stopColors[2] = savedColour;
    style->stopPositions[2] = savedPosition;
    style->stopCount = 3;
    const bool built = buildRamp(style, colours, count, model);
    style->stopCount = 2;
    style->stopColors[1] = savedColour;
    style->stopPositions[1] = savedPosition;
    return built ? TRUE : FALSE;
}

ImgGradient* ImgPadFillStyle(ImgPaintContext* context)
{
    ImgGradient* style = ImgGetGradient(context);
    if (style == nullptr || style->kind < IMG_FILL_LINEAR || style->kind > IMG_FILL_SQUARE || style->stopCount == 0)
        return nullptr;
    const DWORD a = style->padPercent;
    const DWORD K = style->stopCount;
    const DWORD* P = style->stopPositions;
    if (!(a > 0 && a < 50) || !(P[0] < P[K - 1]))
        return nullptr;
    const bool linear = style->kind == IMG_FILL_LINEAR;
    DWORD e = ((P[K - 1] - P[0]) * a * 2) / ((50 - a) * 4);
    const DWORD limit = linear ? 65535u - 2u * P[K - 1] : 65535u - P[K - 1];
    e = std::min(e, limit);
    const DWORD count = K + (linear ? 2 : 1);
    if (count > IMG_GRADIENT_MAX_STOPS)
        return nullptr;
    ColorValue stopColours[IMG_GRADIENT_MAX_STOPS];
    DWORD positions[IMG_GRADIENT_MAX_STOPS];
    stopColours[0] = style->stopColors[0];
    positions[0] = 0;
    for (DWORD i = 0; i < K; ++i) {
        stopColours[i + 1] = style->stopColors[i];
        positions[i + 1] = P[i] + e;
    }
    if (linear) {
        stopColours[K + 1] = style->stopColors[K - 1];
        positions[K + 1] = P[K - 1] + 2 * e;
    }
    ImgGradient* padded =
        ImgCreateGradient(style->kind, style->steps, count, stopColours, positions, &style->colorA, &style->colorB,
                          style->angle, static_cast<LONG>(style->centreX), static_cast<LONG>(style->centreY),
                          static_cast<LONG>(style->padPercent), style->tile, style->generator, style->fillRule);
    if (padded == nullptr)
        return nullptr;
    padded->midPoint = style->midPoint;
    return ImgSetGradient(context, padded);
}

// ----- maps -----------------------------------------------------------------------------------

ImgGradientMap* ImgCreateGradientMap(LONG width, LONG height, LONG steps)
{
    if (width <= 0 || height <= 0 || steps <= 0)
        return nullptr;
    const LONG bytesPerIndex = steps <= 256 ? 1 : 2;
    const int64_t rowBytes = ((int64_t{width} + 3) & ~int64_t{3}) * bytesPerIndex;
    const int64_t size = rowBytes * height;
    if (rowBytes > INT32_MAX || size > INT32_MAX - int64_t{sizeof(ImgGradientMap)})
        return nullptr;
    void* block = ImgMemAlloc(static_cast<DWORD>(sizeof(ImgGradientMap) + size));
    if (block == nullptr)
        return nullptr;
    auto* map = static_cast<ImgGradientMap*>(block);
    map->width = width;
    map->height = height;
    map->rowBytes = static_cast<LONG>(rowBytes);
    map->bytesPerIndex = bytesPerIndex;
    map->data = static_cast<BYTE*>(block) + sizeof(ImgGradientMap);
    return map;
}

void ImgDestroyGradientMap(ImgGradientMap* map)
{
    if (map != nullptr)
        ImgMemFree(map);
}

void ImgFillStyleCentre(ImgPoint* out, const ImgGradient* style, LONG width, LONG height)
{
    out->x = style->centreX == 100 ? width - 1 : static_cast<LONG>(int64_t{width} * style->centreX / 100);
    out->y = style->centreY == 100 ? height - 1 : static_cast<LONG>(int64_t{height} * style->centreY / 100);
}

BOOL ImgLinearGradientMap(ImgGradientMap* map, LONG angle, LONG steps)
{
    const LONG W = map->width, H = map->height, N = steps;
    const LONG theta = normalAngle(angle);
    double A = 0.0, dx = 0.0, dy = 0.0;
    bool topDown = false;
    auto axis = [](double length) { return std::max<LONG>(1, static_cast<LONG>(length)); };
    const LONG quadrant = theta / 90;
    const double r = (theta % 90) * kRadiansPerDegree;
    if (theta % 90 == 0) {
        switch (quadrant) {
        case 0: dx = double(N) / W; break;
        case 1: dy = double(N) / H; break;
        case 2: A = N, dx = -double(N) / W; break;
        default: A = N, dy = -double(N) / H; break;
        }
    } else if (quadrant == 0 || quadrant == 2) {
        const LONG L = axis((H + W / std::tan(r)) * std::sin(r));
        dx = N * std::cos(r) / L;
        dy = N * std::sin(r) / L;
        if (quadrant == 2)
            A = N, dx = -dx, dy = -dy;
    } else {
        const LONG L = axis((H + W * std::tan(r)) * std::cos(r));
        topDown = true;
        dx = N * std::sin(r) / L;
        dy = N * std::cos(r) / L;
        if (quadrant == 1)
            A = N, dx = -dx, dy = -dy;
    }
    for (LONG k = 0; k < H; ++k) {
        const LONG row = topDown ? H - 1 - k : k;
        double v = A + (dx + dy) / 2 + k * dy;
        for (LONG i = 0; i < W; ++i) {
            put(map, i, row, std::clamp<LONG>(static_cast<LONG>(v), 0, N - 1));
            v += dx;
        }
    }
    return TRUE;
}

BOOL ImgRadialGradientMap(ImgGradientMap* map, const ImgPoint* centre, LONG steps)
{
    const LONG W = map->width, H = map->height, N = steps;
    const LONG cx = std::clamp<LONG>(centre->x, 0, W - 1), cy = std::clamp<LONG>(centre->y, 0, H - 1);
    const bool left = cx > W / 2;
    const LONG colLow = left ? 0 : cx, colHigh = left ? cx : W - 1, len = colHigh - colLow + 1;
    const bool up = cy < H / 2;
    const LONG rowLow = up ? cy : 0, rowHigh = up ? H - 1 : cy, R = rowHigh - rowLow + 1;
    const LONG n = static_cast<LONG>(std::sqrt(double(len) * len + double(R) * R));
    ImgMemOwner<LONG> table(static_cast<LONG*>(ImgMemAlloc(static_cast<DWORD>(sizeof(LONG) * std::max<LONG>(n, 1)))));
    if (!table)
        return FALSE;
    for (LONG j = 0; j < n; ++j)
        table.get()[j] = static_cast<LONG>(int64_t{N} * (n - 1 - j) / n);
    for (LONG y = rowLow; y <= rowHigh; ++y)
        for (LONG x = colLow; x <= colHigh; ++x) {
            const double ddx = x - cx, ddy = y - cy;
            const LONG d = std::min<LONG>(static_cast<LONG>(std::sqrt(ddx * ddx + ddy * ddy)), n - 1);
            put(map, x, y, table.get()[d]);
        }
    // The other columns mirror the computed ones about the centre pixel's edge on their side.
    if (cx != 0 && cx != W - 1) {
        if (left) {
            for (LONG q = 1; cx + q < W; ++q)
                copyColumn(map, cx + q, cx + 1 - q, rowLow, rowHigh);
        } else {
            for (LONG q = 0; cx - 1 - q >= 0; ++q)
                copyColumn(map, cx - 1 - q, cx + q, rowLow, rowHigh);
        }
    }
    if (cy != 0 && cy != H - 1) {
        if (!up) {
            for (LONG q = 1; cy + q < H; ++q)
                copyRow(map, cy + q, cy + 1 - q);
        } else {
            for (LONG q = 1; cy - q >= 0; ++q)
                copyRow(map, cy - q, cy - 1 + q);
        }
    }
    return TRUE;
}

BOOL ImgSquareGradientMap(ImgGradientMap* map, const ImgPoint* centre, LONG steps)
{
    const LONG W = map->width, H = map->height, N = steps;
    const LONG cx = std::clamp<LONG>(centre->x, 0, W - 1), cy = std::clamp<LONG>(centre->y, 0, H - 1);
    const LONG d = W - cx - 1, f = H - cy - 1;
    const LONG s = cy != 0 ? 1 : 0;
    for (LONG k = 0; k < cy; ++k)
        horizontalRun(map, k, k * cx / cy, cx + (cy - k) * d / cy, k * (N - 1) / cy);
    if (f > 0)
        for (LONG row = cy + 1; row < H; ++row) {
            const LONG k = H - 1 - row;
            horizontalRun(map, row, k * cx / f, cx + (f - k) * d / f, k * (N - 1) / f);
        }
    for (LONG k = 0; k < cx; ++k)
        verticalRun(map, k, s + k * cy / cx, cy + (cx - k) * f / cx, k * (N - 1) / cx);
    if (d > 0)
        for (LONG column = cx + 1; column < W; ++column) {
            const LONG k = W - 1 - column;
            verticalRun(map, column, s + k * cy / d, cy + (d - k) * f / d, k * (N - 1) / d);
        }
    put(map, cx, cy, N - 1);
    return TRUE;
}

BOOL ImgConicalGradientMap(ImgGradientMap* map, const ImgPoint* centre, LONG angle, LONG steps)
{
    const LONG a = normalAngle(angle);
    LONG table[360];
    for (LONG k = 0; k < 180; ++k) {
        const LONG value = k * (steps - 1) / 179;
        table[(a + k) % 360] = value;
        table[normalAngle(a - 1 - k)] = value;
    }
    const LONG cx = centre->x, cy = centre->y;
    for (LONG y = 0; y < map->height; ++y)
        for (LONG x = 0; x < map->width; ++x) {
            LONG g = 0;
            if (x == cx) {
                g = y > cy ? 90 : 270;
            } else {
                const LONG g0 = static_cast<LONG>(std::atan(double(y - cy) / double(x - cx)) * kDegreesPerRadian);
                g = x > cx ? (g0 + 360) % 360 : g0 + 180;
            }
            put(map, x, y, table[normalAngle(g)]);
        }
    return TRUE;
}

// ----- painting -------------------------------------------------------------------------------

BOOL ImgApplyGradientMap(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height,
                         const ImgGradientMap* map, LONG steps)
{
    if (context == nullptr || image == nullptr || map == nullptr || steps <= 0 || image->pixels == nullptr)
        return FALSE;
    ImgMemOwner<ColorValue> colours(static_cast<ColorValue*>(ImgMemAlloc(static_cast<DWORD>(sizeof(ColorValue) * steps))));
    if (!colours)
        return FALSE;
    ImgGradient* style = context->fillStyle;
    width = std::min(width, map->width);
    height = std::min(height, map->height);
    switch (ImgFormatOf(image)) {
    case ImgPixelFormat::Rgb:
        if (!ImgFillStyleColors(style, colours.get(), ClrModelRGB, steps))
            return FALSE;
        writeDirect(image, x, y, width, height, map, colours.get(), 3);
        return TRUE;
    case ImgPixelFormat::Quad:
        if (!ImgFillStyleColors(style, colours.get(), ClrModelCMYK255, steps))
            return FALSE;
        writeDirect(image, x, y, width, height, map, colours.get(), 4);
        return TRUE;
    case ImgPixelFormat::Grey:
        if (!ImgFillStyleColors(style, colours.get(), ClrModelGrey, steps))
            return FALSE;
        writeDirect(image, x, y, width, height, map, colours.get(), 1);
        return TRUE;
    case ImgPixelFormat::Bit:
        if (!ImgFillStyleColors(style, colours.get(), ClrModelGrey, steps))
            return FALSE;
        return writeThrough(context, image, x, y, width, height, map, colours.get(), IMG_TYPE_GREY);
    case ImgPixelFormat::Pal1:
    case ImgPixelFormat::Pal4:
    case ImgPixelFormat::Pal8:
        if (!ImgFillStyleColors(style, colours.get(), ClrModelRGB, steps))
            return FALSE;
        return writeThrough(context, image, x, y, width, height, map, colours.get(), IMG_TYPE_RGB);
    default:
        return FALSE;
    }
}

BOOL ImgPaintFountain(ImgPaintContext* context, ImgImage* image)
{
    if (context == nullptr || context->fillStyle == nullptr || image == nullptr)
        return FALSE;
    const ImgGradient* style = context->fillStyle;
    if (style->steps <= 0 || style->stopCount == 0)
        return TRUE;
    if (style->kind < IMG_FILL_LINEAR || style->kind > IMG_FILL_CONICAL)
        return FALSE;
    ImgGradient* previous = ImgPadFillStyle(context);
    style = context->fillStyle;
    const LONG N = style->steps;
    BOOL result = FALSE;
    ImgGradientMap* map = ImgCreateGradientMap(image->width, image->height, N);
    if (map != nullptr) {
        ImgPoint centre{};
        ImgFillStyleCentre(&centre, style, image->width, image->height);
        BOOL mapped = TRUE;
        switch (style->kind) {
        case IMG_FILL_LINEAR: mapped = ImgLinearGradientMap(map, style->angle, N); break;
        case IMG_FILL_RADIAL: mapped = ImgRadialGradientMap(map, &centre, N); break;
        case IMG_FILL_SQUARE: mapped = ImgSquareGradientMap(map, &centre, N); break;
        default: mapped = ImgConicalGradientMap(map, &centre, style->angle, N); break;
        }
        if (mapped)
            result = ImgApplyGradientMap(context, image, 0, 0, image->width, image->height, map, N);
        ImgDestroyGradientMap(map);
    }
    if (previous != nullptr)
        ImgDestroyGradient(ImgSetGradient(context, previous));
    return result;
}
