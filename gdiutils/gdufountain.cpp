// Fountain fills painted on a device context in colour steps: linear bands, radial discs or
// rings, conical wedges and square frames, each band a polygon of its step colour.
#include "gdiutils/gdufill_internal.h"

#include "colour/colourfx.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMillionthToRadian = kPi / 180000000.0;
// Circles are computed at half size until centre plus radius stays below this, then scaled back.
constexpr double kCircleLimit = 457200000.0;
constexpr double kSquareLimit = 2147483620.0;

// The step colours of the fountain for n steps (the record's own count replaced by n).
struct StepColours {
    MemHandle handle = 0;
    const ColorValue* colours = nullptr;
    int count = 0;
    ~StepColours() { MemFree(handle); }
    bool load(const GduDrawContext* context, const FillFountain* fill, int n)
    {
        FillFountain copy;
        std::memcpy(&copy, fill, sizeof(FillFountain));
        copy.steps = static_cast<WORD>(n);
        if (!ClrGetFountainStepColors(context->paletteMode == 2,
                                      reinterpret_cast<const BYTE*>(&copy) + sizeof(FillRecord),
                                      context->fountainSteps, &handle))
            return false;
        colours = static_cast<const ColorValue*>(MemLock(handle, 0));
        count = n;
        return colours != nullptr;
    }
    // Colour k of 1..count.
    const ColorValue* at(int k) const { return &colours[std::clamp(k, 1, count) - 1]; }
};

// NULL_PEN, the fill mode and the raster mode of every band; the pen and the raster mode are
// restored on destruction.
class BandMode {
public:
    BandMode(GduDrawContext* context, int copyMode)
        : m_pen(context->dc->hdc, GetStockObject(NULL_PEN)), m_mode(context->dc->hdc, gduPassRop(context->dc->hdc, copyMode))
    {
        SetPolyFillMode(context->dc->hdc, context->polyFillMode);
    }

private:
    DcSelect m_pen;
    DcRop2 m_mode;
};

int requestedSteps(const GduDrawContext* context, const FillFountain* fill)
{
    int n = fill->steps ? fill->steps : context->fountainSteps;
    return std::clamp(n, 2, 4096);
}

// Device length of a world vector.
double deviceLength(const ScaledDC* sdc, double dx, double dy)
{
    POINT p[2] = {{0, 0}, {gduTrunc(dx), gduTrunc(dy)}};
    SdcLPtoDP(sdc, p, p, 2);
    return std::hypot(double(p[1].x) - p[0].x, double(p[1].y) - p[0].y);
}

// World length of one device pixel: the larger extent of one pixel mapped back.
double worldPixel(const ScaledDC* sdc)
{
    POINT p[2] = {{0, 0}, {1, 1}};
    SdcDPtoLP(sdc, p, p, 2);
    return std::max(std::fabs(double(p[1].x) - p[0].x), std::fabs(double(p[1].y) - p[0].y));
}

bool fillBand(GduDrawContext* context, const std::vector<POINT>& polygon, const ColorValue* colour)
{
    return GduFillPolygonWithColor(context, polygon.data(), int(polygon.size()), colour) != 0;
}

// Centre of a radial, conical or square fountain and the half extents from it to the far edges.
void fountainCentre(const WorldRect* layout, const FillFountain* fill, double* cx, double* cy,
                    double* ax, double* ay)
{
    double w = double(layout->right) - layout->left;
    double h = double(layout->top) - layout->bottom;
    double ox = double(gduTrunc(w * fill->centerX * 0.01));
    double oy = double(gduTrunc(h * fill->centerY * 0.01));
    *cx = (double(layout->left) + layout->right) / 2 + ox;
    *cy = (double(layout->top) + layout->bottom) / 2 + oy;
    *ax = std::fabs(w) / 2 + std::fabs(ox);
    *ay = std::fabs(h) / 2 + std::fabs(oy);
}

void appendCircle(const GduDrawContext* context, double cx, double cy, double r, bool reverse,
                  std::vector<POINT>& out)
{
    // Compute at half size while the circle reaches the limit, then scale back and clamp.
    double scale = 1;
    while (std::fabs(cx / scale) + r / scale >= kCircleLimit || std::fabs(cy / scale) + r / scale >= kCircleLimit) {
        scale *= 2;
        if (scale > 1e12)
            break;
    }
    const double k = 0.5522388059701493;
    const double x = cx / scale, y = cy / scale, q = r / scale;
    const double arcs[4][4][2] = {
        {{x + q, y}, {x + q, y + k * q}, {x + k * q, y + q}, {x, y + q}},
        {{x, y + q}, {x - k * q, y + q}, {x - q, y + k * q}, {x - q, y}},
        {{x - q, y}, {x - q, y - k * q}, {x - k * q, y - q}, {x, y - q}},
        {{x, y - q}, {x + k * q, y - q}, {x + q, y - k * q}, {x + q, y}},
    };
    std::vector<POINT> circle;
    for (int a = 0; a < 4; ++a) {
        POINT curve[4];
        for (int i = 0; i < 4; ++i)
            curve[i] = {gduRound(arcs[a][i][0]), gduRound(arcs[a][i][1])};
        POINT flat[33];
        int steps = GduFlattenCurve(context->dc, curve, flat, context->flattenLevel);
        for (int i = a == 0 ? 0 : 1; i <= steps; ++i) {
            double px = std::clamp(flat[i].x * scale, -kCircleLimit, kCircleLimit);
            double py = std::clamp(flat[i].y * scale, -kCircleLimit, kCircleLimit);
            circle.push_back({gduTrunc(px), gduTrunc(py)});
        }
    }
    if (reverse)
        std::reverse(circle.begin(), circle.end());
    out.insert(out.end(), circle.begin(), circle.end());
}

struct Rotation {
    double c, s, px, py;
    Rotation(double angleMillionths, double x, double y)
        : c(std::cos(angleMillionths * kMillionthToRadian)),
          s(std::sin(angleMillionths * kMillionthToRadian)), px(x), py(y)
    {
    }
    void apply(double x, double y, double* ox, double* oy) const
    {
        double dx = x - px, dy = y - py;
        *ox = px + dx * c - dy * s;
        *oy = py + dx * s + dy * c;
    }
};

int paintLinear(GduDrawContext* context, const POINT* points, int pointCount,
                const WorldRect* shapeBounds, const WorldRect* layout, const FillFountain* fill,
                int copyMode)
{
    const double mx = (double(layout->left) + layout->right) / 2;
    const double my = (double(layout->top) + layout->bottom) / 2;
    Rotation back(-double(fill->angle), mx, my);
    const double corners[4][2] = {{double(layout->left), double(layout->top)},
                                  {double(layout->right), double(layout->top)},
                                  {double(layout->right), double(layout->bottom)},
                                  {double(layout->left), double(layout->bottom)}};
    double left = 1e300, right = -1e300, y0 = 1e300, y1 = -1e300;
    for (const auto& c : corners) {
        double x, y;
        back.apply(c[0], c[1], &x, &y);
        left = std::min(left, x);
        right = std::max(right, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    left -= 1;
    right += 1;
    const double length = right - left;
    // The shape's extent along the fill, in thousandths of the box length.
    double low = 1e300, high = -1e300;
    auto take = [&](double px, double py) {
        double x, y;
        back.apply(px, py, &x, &y);
        low = std::min(low, x);
        high = std::max(high, x);
    };
    if (points && pointCount > 0) {
        for (int i = 0; i < pointCount; ++i)
            take(points[i].x, points[i].y);
    } else {
        take(shapeBounds->left, shapeBounds->top);
        take(shapeBounds->right, shapeBounds->top);
        take(shapeBounds->right, shapeBounds->bottom);
        take(shapeBounds->left, shapeBounds->bottom);
    }
    low -= 1;
    high += 1;
    int start = int(std::clamp((low - left) / length * 1000, -1.0, 1001.0));
    if (start < 1)
        start = 0;
    start = std::min(start, 1000);
    int end = int(std::clamp((high - left) / length * 1000, -1.0, 1001.0)) + 1;
    end = std::clamp(end, 1, 1000);
    Rotation forth(double(fill->angle), mx, my);
    double p[4][2];
    forth.apply(left, y0, &p[0][0], &p[0][1]);
    forth.apply(left, y1, &p[1][0], &p[1][1]);
    forth.apply(right, y1, &p[2][0], &p[2][1]);
    forth.apply(right, y0, &p[3][0], &p[3][1]);
    int pad = fill->edgePad >= 100 ? 1000 : fill->edgePad < 1 ? 0 : fill->edgePad * 10;
    int steps = requestedSteps(context, fill);
    const double inner = (1000.0 - 2 * pad) / 1000.0;
    double device = deviceLength(context->dc, (p[3][0] - p[0][0]) * inner, (p[3][1] - p[0][1]) * inner);
    if (device < steps)
        steps = std::max(2, int(device));
    StepColours colours;
    if (!colours.load(context, fill, steps))
        return 0;
    BandMode mode(context, copyMode);
    auto edge = [&](double thousandths, int side, POINT* out) {
        const double* a = side ? p[1] : p[0];
        const double* b = side ? p[2] : p[3];
        double f = thousandths / 1000.0;
        *out = {gduRound(a[0] + (b[0] - a[0]) * f), gduRound(a[1] + (b[1] - a[1]) * f)};
    };
    auto band = [&](double from, double to, const ColorValue* colour) {
        std::vector<POINT> polygon(5);
        edge(from, 0, &polygon[0]);
        edge(to, 0, &polygon[1]);
        edge(to, 1, &polygon[2]);
        edge(from, 1, &polygon[3]);
        polygon[4] = polygon[0];
        return fillBand(context, polygon, colour);
    };
    if (pad > 0 && pad >= start && !band(0, pad, colours.at(1)))
        return 0;
    const double span = 1000.0 - 2 * pad;
    for (int k = 1; k <= steps; ++k) {
        double from = pad + (k - 1) * span / steps, to = pad + k * span / steps;
        if (to >= start && end >= from && !band(from, to, colours.at(k)))
            return 0;
    }
    if (pad > 0 && 1000 - pad <= end && !band(1000 - pad, 1000, colours.at(steps)))
        return 0;
    return 1;
}

// The common part of the radial and square fountains: steps limited by the device length of the
// outer size measured vertically, their colours, the band mode, solid figures in copy mode up to
// 400 device pixels and the widening by one device pixel that closes gaps between bands.
struct NestedBands {
    StepColours colours;
    BandMode mode;
    int steps;
    bool solid;
    double widen;
    bool ready;

    NestedBands(GduDrawContext* context, const FillFountain* fill, int copyMode, double size)
        : mode(context, copyMode)
    {
        steps = requestedSteps(context, fill);
        const double device = deviceLength(context->dc, 0, size);
        if (device < steps)
            steps = std::max(2, int(device));
        solid = copyMode && device <= 400;
        widen = copyMode ? worldPixel(context->dc) : 0;
        ready = colours.load(context, fill, steps);
    }
};

int paintRadial(GduDrawContext* context, const WorldRect* layout, const FillFountain* fill,
                int copyMode)
{
    double cx, cy, ax, ay;
    fountainCentre(layout, fill, &cx, &cy, &ax, &ay);
    const double R = std::hypot(ax, ay);
    const double e = std::clamp(R - R * 2 * fill->edgePad * 0.01, 0.0, R);
    NestedBands bands(context, fill, copyMode, R);
    if (!bands.ready)
        return 0;
    const int steps = bands.steps;
    const StepColours& colours = bands.colours;
    const bool discs = bands.solid;
    const double widen = bands.widen;
    double outer = R;
    for (int k = 1; k <= steps; ++k) {
        double inner = k == steps ? 0 : e - k * e / steps;
        std::vector<POINT> polygon;
        appendCircle(context, cx, cy, outer + widen, false, polygon);
        if (!discs && inner > 0)
            appendCircle(context, cx, cy, inner, true, polygon);
        if (!fillBand(context, polygon, colours.at(k)))
            return 0;
        outer = inner;
    }
    return 1;
}

int paintConical(GduDrawContext* context, const WorldRect* layout, const FillFountain* fill,
                 int copyMode)
{
    double cx, cy, ax, ay;
    fountainCentre(layout, fill, &cx, &cy, &ax, &ay);
    const double R = std::hypot(ax, ay) + 1;
    const int steps = requestedSteps(context, fill);
    StepColours colours;
    if (!colours.load(context, fill, steps))
        return 0;
    BandMode mode(context, copyMode);
    Rotation turn(double(fill->angle), cx, cy);
    auto polygonOf = [&](std::initializer_list<std::pair<double, double>> local, const Rotation& r) {
        std::vector<POINT> polygon;
        for (const auto& q : local) {
            double x, y;
            r.apply(cx + q.first, cy + q.second, &x, &y);
            polygon.push_back({gduRound(x), gduRound(y)});
        }
        polygon.push_back(polygon.front());
        return polygon;
    };
    if (steps == 2) {
        // Two half-planes split by the line through the centre at the fountain angle: the far
        // side in the second colour, the side the angle points to in the first.
        if (!fillBand(context, polygonOf({{-R, 0}, {R, 0}, {R, -R}, {-R, -R}}, turn), colours.at(2)))
            return 0;
        return fillBand(context, polygonOf({{-R, 0}, {R, 0}, {R, R}, {-R, R}}, turn), colours.at(1)) ? 1 : 0;
    }
    const double step = 180000000.0 / (steps - 1);
    const double half = std::tan(step / 2 * kMillionthToRadian);
    for (int k = 0; k <= steps - 2; ++k) {
        Rotation wedge(double(fill->angle) + k * step, cx, cy);
        if (!fillBand(context, polygonOf({{0, 0}, {R, -R * half}, {R, R * half}}, wedge),
                      colours.at(steps - k)))
            return 0;
        Rotation mirror(double(fill->angle) + k * step + 180000000.0, cx, cy);
        if (!fillBand(context, polygonOf({{0, 0}, {R, -R * half}, {R, R * half}}, mirror),
                      colours.at(k + 1)))
            return 0;
    }
    return 1;
}

int paintSquare(GduDrawContext* context, const WorldRect* layout, const FillFountain* fill,
                int copyMode)
{
    double cx, cy, ax, ay;
    fountainCentre(layout, fill, &cx, &cy, &ax, &ay);
    LONG angle = fill->angle % 90000000;
    if (angle < 0)
        angle += 90000000;
    double u;
    if (angle == 0) {
        u = std::max(ax, ay);
    } else {
        double a = std::atan2(ay, ax);
        double t = angle * kMillionthToRadian;
        u = std::hypot(ax, ay) * std::cos(std::min(std::fabs(a - t), std::fabs(a - (kPi / 2 - t))));
    }
    const double g = std::clamp(u - u * 2 * fill->edgePad * 0.01, 0.0, u);
    NestedBands bands(context, fill, copyMode, u);
    if (!bands.ready)
        return 0;
    const int steps = bands.steps;
    const StepColours& colours = bands.colours;
    const bool solid = bands.solid;
    const double widen = bands.widen;
    Rotation turn(double(fill->angle), cx, cy);
    auto square = [&](double h, bool reverse, std::vector<POINT>& out) {
        const double local[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
        std::vector<POINT> sq;
        for (const auto& q : local) {
            double x, y;
            turn.apply(cx + q[0], cy + q[1], &x, &y);
            sq.push_back({gduRound(std::clamp(x, -kSquareLimit, kSquareLimit)),
                          gduRound(std::clamp(y, -kSquareLimit, kSquareLimit))});
        }
        sq.push_back(sq.front());
        if (reverse)
            std::reverse(sq.begin(), sq.end());
        out.insert(out.end(), sq.begin(), sq.end());
    };
    double outer = u;
    for (int k = 1; k <= steps; ++k) {
        double inner = k == steps ? 0 : g - k * g / steps;
        std::vector<POINT> polygon;
        square(outer + widen, false, polygon);
        if (!solid && k < steps && inner > 0)
            square(inner, true, polygon);
        if (!fillBand(context, polygon, colours.at(k)))
            return 0;
        outer = inner;
    }
    return 1;
}

} // namespace

int gduPaintFountain(GduDrawContext* context, const POINT* points, int pointCount,
                     const WorldRect* shapeBounds, const WorldRect* layout,
                     const FillFountain* fill, int copyMode)
{
    switch (fill->kind) {
    case 1:
        return paintLinear(context, points, pointCount, shapeBounds, layout, fill, copyMode);
    case 2:
        return paintRadial(context, layout, fill, copyMode);
    case 3:
        return paintConical(context, layout, fill, copyMode);
    case 4:
        return paintSquare(context, layout, fill, copyMode);
    default:
        return 0;
    }
}
