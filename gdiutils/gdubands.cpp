// Fountain fills cut into bands of their step colours for devices without clipping (metafiles):
// each band is the part of the path inside one step's region, handed to a band procedure with
// the step's colour. Strips across the fill angle are cut along lines, rings and square frames
// along their two boundaries and the wedges of the conical fill along two half-lines from its
// centre, each boundary's crossings serving both bands it separates. Curves of the path stay
// curves where they bound a band, and so do the rings' circles.
#include "gdiutils/gdiutils_internal.h"

#include "foundation/affine.h"

#include "colour/colourfx.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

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
    // The crossings are found on a copy turned about the box's centre by 90 degrees less the
    // angle, where the fill runs up the y axis; the bands are built from the caller's points.
    AffineMatrix turn;
    MatSetIdentity(&turn);
    MatRotateAbout(&turn, 90000000 - fountain->angle, LONG((int64_t(f.box.left) + f.box.right) / 2),
                   LONG((int64_t(f.box.top) + f.box.bottom) / 2));
    std::vector<POINT> turned(points, points + count);
    MatTransformPoints(turned.data(), &turn, count);
    POINT corners[4] = {{f.box.left, f.box.top}, {f.box.right, f.box.top}, {f.box.right, f.box.bottom},
                        {f.box.left, f.box.bottom}};
    MatTransformPoints(corners, &turn, 4);
    WorldRect turnedBox;
    GduPointsBounds(corners, 4, &turnedBox);
    const int64_t h = int64_t(turnedBox.top) - turnedBox.bottom, b = turnedBox.bottom;
    const int64_t pad = int64_t(std::trunc(double(h) * fountain->edgePad * 0.01));
    const int64_t step = (h - 2 * pad) / n;
    const int64_t lo = b + pad + step, hi = (b + h) - pad - step;
    auto line = [&](int k) {
        if (k >= n - 1)
            return LONG(2147483647);
        const int64_t y = n == 2 ? lo : lo + int64_t(std::trunc(double(hi - lo) * k / (n - 2)));
        return LONG(std::clamp<int64_t>(y, -2147483647, 2147483646));
    };
    std::vector<GduCrossing> below(GduMaxCrossings), above(GduMaxCrossings);
    std::vector<POINT> out(GduMaxBandPoints);
    std::vector<BYTE> outTypes(GduMaxBandPoints);
    int belowCount = 0;
    LONG low = -2147483647 - 1;
    for (int k = 0; k < n; ++k) {
        const LONG high = line(k);
        int aboveCount = 0;
        if (!GduLineCrossings(high, turned.data(), types, count, above.data(), &aboveCount))
            return 0;
        int inside[GduMaxInsideList];
        int insideCount = 0, outCount = 0;
        if (!GduLinkSlabCrossings(turned.data(), types, count, above.data(), aboveCount, high, below.data(),
                                  belowCount, low, inside, &insideCount) ||
            !GduBuildSlabOutline(points, types, count, above.data(), aboveCount, below.data(), belowCount, inside,
                                 insideCount, out.data(), outTypes.data(), &outCount) ||
            !proc(out.data(), outTypes.data(), outCount, f.refs[k], userData))
            return 0;
        // This band's upper line is the next one's lower line, seen from the other side.
        for (int i = 0; i < aboveCount; ++i) {
            GduCrossing r = above[size_t(i)];
            r.before = !r.before;
            r.after = !r.after;
            r.backwardVisited = r.forwardVisited = 0;
            below[size_t(i)] = r;
        }
        belowCount = aboveCount;
        low = high;
    }
    return 1;
}

namespace {

// The bands between rings of one kind about (cx, cy): band k lies between boundary k - 1 (none
// for the first) and boundary k of size sizeOf(k) (none for the last). find makes a boundary's
// polygon and crossings.
template <class Size, class Find>
int ringBands(const POINT* points, const BYTE* types, int count, int kind, int n, LONG cx, LONG cy,
              const COLORREF* colours, Size sizeOf, Find find, GduBandProc proc, void* userData)
{
    std::vector<GduBoundaryCrossing> outer(GduMaxCrossings), inner(GduMaxCrossings);
    std::vector<POINT> outerPolygon(GduBoundaryPolygonPoints), innerPolygon(GduBoundaryPolygonPoints);
    std::vector<POINT> out(GduMaxBandPoints);
    std::vector<BYTE> outTypes(GduMaxBandPoints);
    int outerCount = 0, outerPolygonCount = 0;
    LONG outerSize = 2147483647;
    for (int k = 0; k < n; ++k) {
        const LONG innerSize = k == n - 1 ? 0 : sizeOf(k);
        int innerCount = 0, innerPolygonCount = 0;
        if (!find(innerSize, innerPolygon.data(), &innerPolygonCount, inner.data(), &innerCount))
            return 0;
        int inside[GduMaxInsideList];
        int insideCount = 0, outCount = 0;
        if (!GduLinkRingCrossings(kind, points, types, count, outer.data(), outerCount, outerSize, inner.data(),
                                  innerCount, innerSize, outerPolygon.data(), outerPolygonCount, innerPolygon.data(),
                                  innerPolygonCount, inside, &insideCount, cx, cy) ||
            !GduBuildRingOutline(kind, points, types, count, outer.data(), outerCount, outerPolygon.data(),
                                 outerPolygonCount, outerSize, inner.data(), innerCount, innerPolygon.data(),
                                 innerPolygonCount, innerSize, inside, insideCount, cx, cy, out.data(),
                                 outTypes.data(), &outCount) ||
            !proc(out.data(), outTypes.data(), outCount, colours[k], userData))
            return 0;
        // This band's inner boundary is the next one's outer boundary; its sides are decided
        // afresh for that band.
        for (int i = 0; i < innerCount; ++i) {
            GduBoundaryCrossing r = inner[size_t(i)];
            r.forwardInside = r.backwardInside = r.forwardVisited = r.backwardVisited = 0;
            outer[size_t(i)] = r;
        }
        outerCount = innerCount;
        std::copy(innerPolygon.begin(), innerPolygon.begin() + innerPolygonCount, outerPolygon.begin());
        outerPolygonCount = innerPolygonCount;
        outerSize = innerSize;
    }
    return 1;
}

// The centre of the radial and square fills in whole world units: the box's centre moved by
// the fill's offsets in percent of the width and height.
POINT ringCentre(const Frame& f, const FillFountain* fountain)
{
    const double w = double(f.box.right) - f.box.left, h = double(f.box.top) - f.box.bottom;
    return {LONG((int64_t(f.box.left) + f.box.right) / 2 + int64_t(std::trunc(w * fountain->centerX * 0.01))),
            LONG((int64_t(f.box.top) + f.box.bottom) / 2 + int64_t(std::trunc(h * fountain->centerY * 0.01)))};
}

} // namespace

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
    const POINT c = ringCentre(f, fountain);
    const int64_t R = int64_t(std::min(f.R, 2147483647.0));
    const int64_t reach = R - 2 * fountain->edgePad * R / 100;
    auto radius = [&](int k) { return LONG(std::clamp<int64_t>((n - k - 1) * reach / n, 0, 1000000000)); };
    auto find = [&](LONG r, POINT* polygon, int* polygonCount, GduBoundaryCrossing* table, int* found) {
        return GduCircleCrossings(c.x, c.y, r, polygon, polygonCount, points, types, count, table, found);
    };
    return ringBands(points, types, count, GduRingCircle, n, c.x, c.y, f.refs, radius, find, proc, userData);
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
    const POINT c = ringCentre(f, fountain);
    const double reach = f.R - std::trunc(fountain->edgePad * f.R * 0.02);
    AffineMatrix turn;
    MatSetIdentity(&turn);
    MatRotateAbout(&turn, fountain->angle, c.x, c.y);
    auto halfSide = [&](int k) { return LONG(std::clamp(std::trunc((n - k - 1) * reach / n), 0.0, 1e9)); };
    auto find = [&](LONG s, POINT* polygon, int* polygonCount, GduBoundaryCrossing* table, int* found) {
        return GduSquareCrossings(c.x, c.y, &turn, s, polygon, polygonCount, points, types, count, table, found);
    };
    return ringBands(points, types, count, GduRingSquare, n, c.x, c.y, f.refs, halfSide, find, proc, userData);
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
    const POINT c = ringCentre(f, fountain);
    const double step = 180000000.0 / (n - 1);
    const double A = fountain->angle;
    // Boundary k is the half-line opposite to its angle; sector k lies between boundaries k - 1
    // and k, so sector 0 is centred on the direction A + 180 degrees.
    auto boundary = [&](int k) {
        const double theta = k < 0 ? A - std::trunc(step * 0.5 + 0.5) : A + std::trunc((k + 0.5) * step + 0.5);
        return Angle(std::clamp(theta, -2147483648.0, 2147483647.0));
    };
    // Each boundary's crossings are found on a copy of the path turned for it; the previous
    // boundary's copy stays for the sector's inside test.
    std::vector<POINT> turned[2] = {std::vector<POINT>(size_t(count) + 1), std::vector<POINT>(size_t(count) + 1)};
    std::vector<GduRayCrossing> previous(GduMaxCrossings), current(GduMaxCrossings);
    std::vector<POINT> out(GduMaxBandPoints);
    std::vector<BYTE> outTypes(GduMaxBandPoints);
    int previousCount = 0;
    // The side flags of a boundary's records say which side lies in the sector before it; the
    // sector after it lies on the other side.
    auto handOn = [&](int found) {
        for (int i = 0; i < found; ++i) {
            GduRayCrossing r = current[size_t(i)];
            r.side = !r.side;
            r.visited = 0;
            previous[size_t(i)] = r;
        }
        previousCount = found;
    };
    int found = 0;
    if (!GduRayCrossings(points, types, count, turned[0].data(), current.data(), &found, c.x, c.y, boundary(-1)))
        return 0;
    handOn(found);
    for (int k = 0; k < 2 * (n - 1); ++k) {
        const std::vector<POINT>& before = turned[size_t(k & 1)];
        std::vector<POINT>& after = turned[size_t((k + 1) & 1)];
        if (!GduRayCrossings(points, types, count, after.data(), current.data(), &found, c.x, c.y, boundary(k)))
            return 0;
        int inside[GduMaxInsideList];
        int insideCount = 0, outCount = 0;
        if (!GduLinkSectorCrossings(before.data(), after.data(), types, count, previous.data(), previousCount,
                                    current.data(), found, inside, &insideCount))
            return 0;
        // A sector whose outline cannot be built is skipped and the fill goes on.
        const int colour = k < n ? k : 2 * n - 2 - k;
        if (GduBuildSectorOutline(points, types, count, previous.data(), previousCount, current.data(), found,
                                  inside, insideCount, out.data(), outTypes.data(), &outCount, c.x, c.y) &&
            !proc(out.data(), outTypes.data(), outCount, f.refs[colour], userData))
            return 0;
        handOn(found);
    }
    return 1;
}
