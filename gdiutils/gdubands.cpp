// Fountain fills cut into bands of their step colours for devices without clipping (metafiles):
// each band is the part of the path inside one step's region, handed to a band procedure with
// the step's colour. The step regions follow the fountain's kind: strips across the fill angle,
// rings, square frames or wedges about the centre.
// The bands are cut by the area engine, so curves of the path and the rings' circles stay
// curves where they bound a band.
#include "gdiutils/gduclip_internal.h"

#include "colour/colourfx.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kMillionthToRadian = 3.14159265358979323846 / 180000000.0;

struct Band {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

struct Frame {
    WorldRect box;
    double cx, cy; // centre with the offsets (radial, conical, square)
    double R;      // distance from the centre to the farthest corner
    int steps;
    MemHandle colours = 0;
    const COLORREF* refs = nullptr;
    ~Frame() { MemFree(colours); }
};

bool setUp(const POINT* points, const BYTE* types, int count, const WorldRect* bounds, int defaultSteps,
           const FillRecord* fill, int kind, Frame& f)
{
    if (!fill || fill->type != FillTypeFountain || !points || !types || count < 0)
        return false;
    const auto* fountain = reinterpret_cast<const FillFountain*>(fill);
    if (fountain->kind != kind)
        return false;
    if (bounds)
        f.box = *bounds;
    else
        GduPointsBounds(points, count, &f.box);
    if (f.box.left > f.box.right)
        std::swap(f.box.left, f.box.right);
    if (f.box.bottom > f.box.top)
        std::swap(f.box.bottom, f.box.top);
    f.steps = fountain->steps ? fountain->steps : defaultSteps;
    f.steps = std::min(f.steps, 4096);
    const double w = double(f.box.right) - f.box.left, h = double(f.box.top) - f.box.bottom;
    const double mx = (double(f.box.left) + f.box.right) / 2, my = (double(f.box.top) + f.box.bottom) / 2;
    f.cx = mx + std::trunc(w * fountain->centerX * 0.01);
    f.cy = my + std::trunc(h * fountain->centerY * 0.01);
    f.R = std::trunc(std::hypot(w * 0.5 + std::fabs(f.cx - mx), h * 0.5 + std::fabs(f.cy - my)));
    if (f.steps >= 1) {
        if (!ClrGetFountainStepRefs(FALSE, reinterpret_cast<const BYTE*>(fill) + sizeof(FillRecord), defaultSteps,
                                    &f.colours))
            return false;
        f.refs = static_cast<const COLORREF*>(MemLock(f.colours, 0));
        if (!f.refs)
            return false;
    }
    return true;
}

LONG clampWorld(double v)
{
    return gduRound(std::clamp(v, -2147483000.0, 2147483000.0));
}

// Adds a closed polygon of world points (turned about (px, py) by angle) to the region.
void addPolygon(Band& region, const std::vector<std::pair<double, double>>& pts, double angle, double px, double py)
{
    const double c = std::cos(angle), s = std::sin(angle);
    for (size_t i = 0; i <= pts.size(); ++i) {
        const auto& q = pts[i % pts.size()];
        double dx = q.first - px, dy = q.second - py;
        region.points.push_back({clampWorld(px + dx * c - dy * s), clampWorld(py + dx * s + dy * c)});
        region.types.push_back(i == 0 ? 0x0C : i == pts.size() ? 0x4C : 0x44);
    }
}

// Adds a circle of four quarter curves (control points r x 37 / 67 along the tangents) from
// (cx + r, cy), counter-clockwise, or clockwise for a hole.
void addCircle(Band& region, double cx, double cy, double r, bool clockwise)
{
    const double k = std::trunc(r * 37 / 67);
    const double quarter[12][2] = {{r, k},  {k, r},   {0, r},  {-k, r}, {-r, k}, {-r, 0},
                                   {-r, -k}, {-k, -r}, {0, -r}, {k, -r}, {r, -k}, {r, 0}};
    region.points.push_back({clampWorld(cx + r), clampWorld(cy)});
    region.types.push_back(0x0C);
    for (int i = 0; i < 12; ++i) {
        const double y = clockwise ? -quarter[i][1] : quarter[i][1];
        region.points.push_back({clampWorld(cx + quarter[i][0]), clampWorld(cy + y)});
        region.types.push_back(i % 3 != 2 ? 0xC0 : i == 11 ? 0x98 : 0x90);
    }
}

struct BandCall {
    GduBandProc proc;
    void* userData;
    COLORREF colour;
    int result;
};

int CALLBACK handBand(const POINT* points, const BYTE* types, int count, void* data)
{
    auto* call = static_cast<BandCall*>(data);
    call->result = call->proc(points, types, count, call->colour, call->userData) ? 1 : 0;
    return call->result;
}

// The part of the path inside the region, handed to the band procedure with the colour.
bool emitBand(const POINT* points, const BYTE* types, int count, const Band& region, COLORREF colour,
              GduBandProc proc, void* userData)
{
    BandCall call{proc, userData, colour, 0};
    GduClipShape shape{};
    shape.kind = 1;
    shape.points = region.points.data();
    shape.types = region.types.data();
    shape.count = int(region.points.size());
    if (count == 0)
        return proc(points, types, 0, colour, userData) != 0;
    return GduClipPathToShape(points, types, count, &shape, handBand, &call) && call.result;
}

} // namespace

int GduFountainLinear(const POINT* points, const BYTE* types, int count, const WorldRect* bounds,
                      int defaultSteps, const FillRecord* fill, GduBandProc proc, void* userData)
{
    Frame f;
    if (count < 1 || count > 8191 || !setUp(points, types, count, bounds, defaultSteps, fill, 1, f))
        return 0;
    const int n = f.steps;
    if (n < 1)
        return 1;
    const auto* fountain = reinterpret_cast<const FillFountain*>(fill);
    // In a frame turned by 90 degrees minus the angle the fill runs up the y axis.
    const double mx = (double(f.box.left) + f.box.right) / 2, my = (double(f.box.top) + f.box.bottom) / 2;
    const double turn = (90000000.0 - fountain->angle) * kMillionthToRadian;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    const double corners[4][2] = {{double(f.box.left), double(f.box.top)}, {double(f.box.right), double(f.box.top)},
                                  {double(f.box.right), double(f.box.bottom)}, {double(f.box.left), double(f.box.bottom)}};
    for (const auto& c : corners) {
        double dx = c[0] - mx, dy = c[1] - my;
        double x = mx + dx * std::cos(turn) - dy * std::sin(turn), y = my + dx * std::sin(turn) + dy * std::cos(turn);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const double h = std::trunc(maxY - minY), b = std::trunc(minY);
    const double pad = std::trunc(h * fountain->edgePad * 0.01);
    const double step = std::trunc((h - 2 * pad) / n);
    const double lo = b + pad + step, hi = (b + h) - pad - step;
    auto line = [&](int k) {
        if (k < 0)
            return minY - 2;
        if (k >= n - 1)
            return maxY + 2;
        return n == 2 ? lo : lo + std::trunc((hi - lo) * k / (n - 2));
    };
    for (int k = 0; k < n; ++k) {
        Band region;
        addPolygon(region, {{minX - 2, line(k - 1)}, {maxX + 2, line(k - 1)}, {maxX + 2, line(k)}, {minX - 2, line(k)}},
                   -turn, mx, my);
        if (!emitBand(points, types, count, region, f.refs[k], proc, userData))
            return 0;
    }
    return 1;
}

int GduFountainRadial(const POINT* points, const BYTE* types, int count, const WorldRect* bounds,
                      int defaultSteps, const FillRecord* fill, GduBandProc proc, void* userData)
{
    Frame f;
    if (count < 0 || !setUp(points, types, count, bounds, defaultSteps, fill, 2, f))
        return 0;
    const int n = f.steps;
    if (n < 1)
        return 1;
    const auto* fountain = reinterpret_cast<const FillFountain*>(fill);
    const double inner = f.R - std::trunc(2 * fountain->edgePad * f.R / 100);
    double outer = f.R * 2 + 2; // the first band reaches beyond the box
    for (int k = 0; k < n; ++k) {
        double r = k == n - 1 ? 0 : std::trunc((n - k - 1) * inner / n);
        Band region;
        addCircle(region, f.cx, f.cy, outer, false);
        if (r > 0)
            addCircle(region, f.cx, f.cy, r, true);
        if (!emitBand(points, types, count, region, f.refs[k], proc, userData))
            return 0;
        outer = r;
    }
    return 1;
}

int GduFountainSquare(const POINT* points, const BYTE* types, int count, const WorldRect* bounds,
                      int defaultSteps, const FillRecord* fill, GduBandProc proc, void* userData)
{
    Frame f;
    if (count < 0 || !setUp(points, types, count, bounds, defaultSteps, fill, 4, f))
        return 0;
    const int n = f.steps;
    if (n < 1)
        return 1;
    const auto* fountain = reinterpret_cast<const FillFountain*>(fill);
    const double inner = f.R - std::trunc(fountain->edgePad * f.R * 0.02);
    const double angle = fountain->angle * kMillionthToRadian;
    auto square = [&](double s) {
        return std::vector<std::pair<double, double>>{
            {f.cx - s, f.cy + s}, {f.cx + s, f.cy + s}, {f.cx + s, f.cy - s}, {f.cx - s, f.cy - s}};
    };
    double outer = f.R * 2 + 2;
    for (int k = 0; k < n; ++k) {
        double s = k == n - 1 ? 0 : std::trunc((n - k - 1) * inner / n);
        Band region;
        addPolygon(region, square(outer), angle, f.cx, f.cy);
        if (s > 0) {
            auto hole = square(s);
            std::reverse(hole.begin(), hole.end());
            addPolygon(region, hole, angle, f.cx, f.cy);
        }
        if (!emitBand(points, types, count, region, f.refs[k], proc, userData))
            return 0;
        outer = s;
    }
    return 1;
}

int GduFountainConical(const POINT* points, const BYTE* types, int count, const WorldRect* bounds,
                       int defaultSteps, const FillRecord* fill, GduBandProc proc, void* userData)
{
    Frame f;
    if (count < 0 || 2 * int64_t(count) >= 8192 || !setUp(points, types, count, bounds, defaultSteps, fill, 3, f))
        return 0;
    const int n = f.steps;
    if (n < 2)
        return 1;
    const auto* fountain = reinterpret_cast<const FillFountain*>(fill);
    const double step = 180000000.0 / (n - 1);
    const double A = fountain->angle;
    const double reach = f.R * 2 + 2;
    // Boundary k is the half-line opposite to its angle; sector k lies between boundaries k - 1
    // and k, so sector 0 is centred on the direction A + 180 degrees.
    auto boundary = [&](int k) {
        double theta = k < 0 ? A - std::trunc(step * 0.5 + 0.5) : A + std::trunc((k + 0.5) * step + 0.5);
        return (theta + 180000000.0) * kMillionthToRadian;
    };
    for (int k = 0; k < 2 * (n - 1); ++k) {
        double a0 = boundary(k - 1), a1 = boundary(k);
        Band region;
        std::vector<std::pair<double, double>> wedge{{f.cx, f.cy}};
        for (int i = 0; i <= 4; ++i) {
            double a = a0 + (a1 - a0) * i / 4;
            wedge.push_back({f.cx + reach * std::cos(a), f.cy + reach * std::sin(a)});
        }
        addPolygon(region, wedge, 0, 0, 0);
        const int colour = k < n ? k : 2 * n - 2 - k;
        // A sector whose outline cannot be built is skipped and the fill goes on.
        (void)emitBand(points, types, count, region, f.refs[colour], proc, userData);
    }
    return 1;
}
