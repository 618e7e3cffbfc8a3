#include "udx/udxutils/udxfountain.h"

#include "colour/colourfx.h"
#include "foundation/affine.h"
#include "foundation/mem.h"
#include "udx/udxpaths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Circles are computed at half size until centre plus radius stays below this, then scaled back.
constexpr LONG kCircleLimit = 457200000;
// The control distance of a quarter circle's cubic curve, per unit of radius.
constexpr double kQuarterControl = 0.5522388059701493;
constexpr Angle kHalfTurn = 180000000;
constexpr Angle kFullTurn = 360000000;

LONG clampLong(long long v)
{
    return LONG(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

LONG roundAway(double v)
{
    return clampLong(std::llround(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
}

LONG truncLong(double v)
{
    return LONG(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// The fountain's step colours for its own step count or defaultSteps.
class StepColours {
public:
    StepColours(const FillFountain* fountain, int defaultSteps)
    {
        FillFountain bounded = *fountain;
        if ((bounded.steps ? bounded.steps : defaultSteps) > UdxMaxFountainSteps)
            bounded.steps = UdxMaxFountainSteps;
        const BYTE* description = reinterpret_cast<const BYTE*>(&bounded) + sizeof(FillRecord);
        if (!ClrGetFountainStepColors(FALSE, description, defaultSteps, &m_handle))
            return;
        m_colours = static_cast<const ColorValue*>(MemLock(m_handle, 0));
        if (m_colours)
            m_count = bounded.steps ? bounded.steps : defaultSteps;
    }
    ~StepColours() { MemFree(m_handle); }
    StepColours(const StepColours&) = delete;
    StepColours& operator=(const StepColours&) = delete;

    // The number of steps; 0 when the colours could not be had.
    int count() const { return m_count; }
    // Colour k, 0-based.
    const ColorValue* at(int k) const { return &m_colours[std::clamp(k, 0, m_count - 1)]; }

private:
    MemHandle m_handle = 0;
    const ColorValue* m_colours = nullptr;
    int m_count = 0;
};

// The middle of the bounds, the fountain's centre shifted from it by the offsets and the reach
// from that centre to the bounds' farthest corner.
struct FountainCentre {
    LONG midX, midY;
    LONG x, y;
    double reach;
};

FountainCentre centreOf(const FillFountain* fountain, const WorldRect* bounds)
{
    const double width = double(bounds->right) - bounds->left;
    const double height = double(bounds->top) - bounds->bottom;
    FountainCentre c;
    c.midX = LONG(((long long)bounds->left + bounds->right) / 2);
    c.midY = LONG(((long long)bounds->top + bounds->bottom) / 2);
    const LONG shiftX = roundAway(width * fountain->centerX * 0.01);
    const LONG shiftY = roundAway(height * fountain->centerY * 0.01);
    c.x = clampLong((long long)c.midX + shiftX);
    c.y = clampLong((long long)c.midY + shiftY);
    c.reach = std::hypot(width * 0.5 + std::abs(double(shiftX)), height * 0.5 + std::abs(double(shiftY)));
    return c;
}

Angle normalised(long long angle)
{
    return Angle(angle % kFullTurn);
}

void turnAbout(POINT* points, int count, long long angle, LONG cx, LONG cy)
{
    AffineMatrix turn;
    MatSetIdentity(&turn);
    MatRotateAbout(&turn, normalised(angle), cx, cy);
    MatTransformPoints(points, &turn, count);
}

void boxOf(const POINT* points, int count, WorldRect* box)
{
    box->left = box->right = points[0].x;
    box->top = box->bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        box->left = std::min(box->left, points[i].x);
        box->right = std::max(box->right, points[i].x);
        box->bottom = std::min(box->bottom, points[i].y);
        box->top = std::max(box->top, points[i].y);
    }
}

void cornersOf(const WorldRect& r, POINT corners[4])
{
    corners[0] = {r.left, r.bottom};
    corners[1] = {r.left, r.top};
    corners[2] = {r.right, r.top};
    corners[3] = {r.right, r.bottom};
}

// A closed square of half-size h about (cx, cy), counter-clockwise or, reversed, clockwise.
void squareOf(POINT* out, LONG cx, LONG cy, long long h, bool reversed)
{
    const LONG l = clampLong(cx - h), r = clampLong(cx + h), b = clampLong(cy - h), t = clampLong(cy + h);
    const POINT forward[5] = {{l, b}, {r, b}, {r, t}, {l, t}, {l, b}};
    for (int i = 0; i < 5; ++i)
        out[i] = forward[reversed ? 4 - i : i];
}

// A full circle about the origin of radius r flattened into out, starting and ending at (r, 0);
// clockwise when reversed. Returns the number of points.
int flatCircle(WUdxStage* stage, POINT* out, LONG r, bool reversed, int reduction)
{
    const LONG k = roundAway(r * kQuarterControl);
    const LONG s = reversed ? -1 : 1;
    // Quarter curves from (r, 0) turning a quarter at a time.
    const POINT quarters[4][4] = {
        {{r, 0}, {r, s * k}, {k, s * r}, {0, s * r}},
        {{0, s * r}, {-k, s * r}, {-r, s * k}, {-r, 0}},
        {{-r, 0}, {-r, -s * k}, {-k, -s * r}, {0, -s * r}},
        {{0, -s * r}, {k, -s * r}, {r, -s * k}, {r, 0}},
    };
    int n = 0;
    POINT joints[33];
    for (int q = 0; q < 4; ++q) {
        const int pieces = UdxFlattenBezier(stage, quarters[q], joints, reduction);
        // Each curve's start is the previous one's end.
        for (int i = q == 0 ? 0 : 1; i <= pieces; ++i)
            out[n++] = joints[i];
    }
    return n;
}

// Edge k of one side of a linear fountain's frame, each coordinate on its own.
POINT linearEdge(POINT from, POINT to, int f, long long k, int n)
{
    auto along = [&](LONG a, LONG b) {
        const double d = double(b) - a;
        const double pad = std::trunc(f * d * 0.001);
        const double rest = d - 2 * pad;
        return truncLong(a + pad + std::trunc(double(k) * rest / n));
    };
    return {along(from.x, to.x), along(from.y, to.y)};
}

UdxResult fillBand(WUdxStage* stage, POINT near1, POINT near2, POINT far2, POINT far1, const ColorValue* colour)
{
    const POINT band[5] = {near1, near2, far2, far1, near1};
    return stage->FillPolygon(band, 5, colour);
}

} // namespace

int UdxFountainFrame(const POINT* points, int count, const WorldRect* bounds, const WorldRect* second,
                     const FillFountain* fountain, POINT frame[4], int* start, int* end)
{
    const LONG cx = LONG(((long long)bounds->left + bounds->right) / 2);
    const LONG cy = LONG(((long long)bounds->top + bounds->bottom) / 2);
    const long long angle = fountain->angle;
    POINT corners[4];
    cornersOf(*bounds, corners);
    turnAbout(corners, 4, -angle, cx, cy);
    WorldRect box;
    boxOf(corners, 4, &box);
    box.left = clampLong((long long)box.left - 10);
    box.right = clampLong((long long)box.right + 10);
    *start = 0;
    *end = 1000;
    const bool linear = fountain->kind == 1;
    if (linear) {
        WorldRect seen;
        if (points && count > 0) {
            // The points are turned in pieces so that no copy of a huge path is made.
            POINT piece[64];
            for (int i = 0; i < count; i += 64) {
                const int n = std::min(64, count - i);
                std::copy(points + i, points + i + n, piece);
                turnAbout(piece, n, -angle, cx, cy);
                WorldRect part;
                boxOf(piece, n, &part);
                if (i == 0)
                    seen = part;
                else
                    seen = {std::min(seen.left, part.left), std::max(seen.top, part.top),
                            std::max(seen.right, part.right), std::min(seen.bottom, part.bottom)};
            }
        } else {
            POINT others[4];
            cornersOf(second ? *second : *bounds, others);
            turnAbout(others, 4, -angle, cx, cy);
            boxOf(others, 4, &seen);
        }
        seen.left = clampLong((long long)seen.left - 10);
        seen.right = clampLong((long long)seen.right + 10);
        const double width = std::max(1.0, double(box.right) - box.left);
        *start = std::clamp(truncLong((double(seen.left) - box.left) / width * 1000), 0, 1000);
        *end = std::clamp(truncLong((double(seen.right) - box.left) / width * 1000) + 1, 1, 1000);
    }
    cornersOf(box, frame);
    if (linear)
        turnAbout(frame, 4, angle, cx, cy);
    return 1;
}

int UdxLinearFountainBands(WUdxStage* stage, const POINT frame[4], int start, int end, const FillFountain* fountain,
                           int defaultSteps, int overlap)
{
    StepColours colours(fountain, defaultSteps);
    const int n = colours.count();
    if (n < 1)
        return 0;
    int f = fountain->edgePad >= 100 ? 1000 : fountain->edgePad * 10;
    if (f < 1)
        f = 0;
    // Side 1 runs from frame[0] to frame[3], side 2 from frame[1] to frame[2].
    auto edge1 = [&](long long k) { return linearEdge(frame[0], frame[3], f, k, n); };
    auto edge2 = [&](long long k) { return linearEdge(frame[1], frame[2], f, k, n); };
    // The pads are bands only when they have width.
    if (f > 0 && f >= start)
        (void)fillBand(stage, frame[0], frame[1], edge2(0), edge1(0), colours.at(0));
    // Pads that meet leave the steps no room; their edges would run backwards.
    if (2 * f < 1000) {
        for (int k = 1; k <= n; ++k) {
            const long long reach = overlap ? k + 1 : k;
            const bool visible = f + truncLong(double(k) * (1000 - 2 * f) / n) >= start && end >= f;
            if (visible)
                (void)fillBand(stage, edge1(k - 1), edge2(k - 1), edge2(reach), edge1(reach), colours.at(k - 1));
        }
    }
    if (f > 0 && end >= 1000 - f)
        (void)fillBand(stage, edge1(n), edge2(n), frame[2], frame[3], colours.at(n - 1));
    return 1;
}

int UdxRingPolygon(WUdxStage* stage, POINT* out, LONG outer, LONG width, LONG cx, LONG cy, int reduction)
{
    long long radius = std::max<LONG>(outer, 0);
    long long ring = std::max<LONG>(width, 0);
    long long scale = 1;
    // A centre itself beyond the limit would never get inside it: stop at a radius of 1.
    while ((std::abs((long long)cx) + radius >= kCircleLimit || std::abs((long long)cy) + radius >= kCircleLimit) &&
           radius > 1) {
        radius /= 2;
        ring /= 2;
        scale *= 2;
    }
    int n = flatCircle(stage, out, LONG(radius), false, reduction);
    if (ring < radius)
        n += flatCircle(stage, out + n, LONG(radius - ring), true, reduction);
    out[n] = out[0];
    ++n;
    for (int i = 0; i < n; ++i) {
        out[i].x = LONG(std::clamp<long long>(cx + out[i].x * scale, -kCircleLimit, kCircleLimit));
        out[i].y = LONG(std::clamp<long long>(cy + out[i].y * scale, -kCircleLimit, kCircleLimit));
    }
    return n;
}

int UdxRadialFountainBands(WUdxStage* stage, const FillFountain* fountain, const WorldRect* bounds, int overlap,
                           int defaultSteps, int reduction)
{
    StepColours colours(fountain, defaultSteps);
    const int n = colours.count();
    if (n < 1)
        return 0;
    const FountainCentre c = centreOf(fountain, bounds);
    const LONG R = truncLong(c.reach);
    const LONG H = std::clamp(truncLong(R - 2.0 * fountain->edgePad * R * 0.01), 0, R);
    const LONG grow = overlap ? UdxDeviceUnitSize(stage) : 0;
    auto q = [&](int k) { return truncLong(double(k) * H / n); };
    POINT ring[UdxRingPolygonPoints];
    for (int k = 1; k <= n; ++k) {
        const LONG outer = k == 1 ? R : H - q(k - 1);
        const LONG inner = H - q(k);
        const int count = UdxRingPolygon(stage, ring, clampLong((long long)outer + grow),
                                         clampLong((long long)outer - inner + grow), c.x, c.y, reduction);
        (void)stage->FillPolygon(ring, count, colours.at(k - 1));
    }
    return 1;
}

int UdxConicalFountainBands(WUdxStage* stage, const WorldRect* bounds, const FillFountain* fountain,
                            int defaultSteps)
{
    StepColours colours(fountain, defaultSteps);
    const int n = colours.count();
    if (n < 1)
        return 0;
    const FountainCentre c = centreOf(fountain, bounds);
    const LONG w = truncLong(c.reach + 50);
    const long long angle = fountain->angle;
    if (n <= 2) {
        // Two half-planes, the right one in the second colour; one step covers the whole reach.
        POINT right[5], left[5];
        squareOf(right, c.x, c.y, w, false);
        squareOf(left, c.x, c.y, w, false);
        if (n == 2) {
            right[0].x = right[3].x = right[4].x = c.x;
            left[1].x = left[2].x = c.x;
            turnAbout(right, 5, angle, c.x, c.y);
            (void)stage->FillPolygon(right, 5, colours.at(1));
        }
        turnAbout(left, 5, angle, c.x, c.y);
        (void)stage->FillPolygon(left, 5, colours.at(0));
        return 1;
    }
    const Angle step = kHalfTurn / (n - 1);
    const LONG t = truncLong(w * std::tan(step * 0.000001 * 0.0087266462599715));
    for (int k = 1; k < n; ++k) {
        const long long from = angle + (long long)(k - 1) * step;
        const long long to = k == n - 1 ? angle + kHalfTurn : angle + (long long)k * step;
        POINT a = {clampLong((long long)c.x + w), clampLong((long long)c.y + t)};
        POINT b = a;
        turnAbout(&a, 1, from, c.x, c.y);
        turnAbout(&b, 1, to + 2, c.x, c.y);
        const POINT wedge[4] = {{c.x, c.y}, a, b, {c.x, c.y}};
        (void)stage->FillPolygon(wedge, 4, colours.at(n - 1 - k));
        const POINT mirrored[4] = {{c.x, c.y},
                                   {clampLong(2LL * c.x - a.x), clampLong(2LL * c.y - a.y)},
                                   {clampLong(2LL * c.x - b.x), clampLong(2LL * c.y - b.y)},
                                   {c.x, c.y}};
        (void)stage->FillPolygon(mirrored, 4, colours.at(k));
    }
    return 1;
}

int UdxSquareFountainBands(WUdxStage* stage, const POINT frame[4], const WorldRect* bounds,
                           const FillFountain* fountain, int overlap, int defaultSteps)
{
    StepColours colours(fountain, defaultSteps);
    const int n = colours.count();
    if (n < 1)
        return 0;
    const FountainCentre c = centreOf(fountain, bounds);
    WorldRect all;
    boxOf(frame, 4, &all);
    WorldRectUnion(&all, bounds);
    const double v = std::max((double(all.right) - all.left) / 2 + std::abs(double(c.x) - c.midX),
                              (double(all.top) - all.bottom) / 2 + std::abs(double(c.y) - c.midY));
    const double H = std::clamp(std::trunc(v - v * fountain->edgePad * 0.02), 0.0, v);
    const long long grow = overlap ? UdxDeviceUnitSize(stage) : 0;
    long long previous = (long long)v;
    POINT ring[11];
    for (int k = 1; k <= n; ++k) {
        const long long inner = (long long)(H - std::trunc(double(k) / n * H));
        int count = 5;
        squareOf(ring, c.x, c.y, previous + grow, false);
        if (k < n) {
            squareOf(ring + 5, c.x, c.y, std::max(0LL, inner - grow), true);
            ring[10] = ring[0];
            count = 11;
        }
        turnAbout(ring, count, fountain->angle, c.x, c.y);
        if (stage->FillPolygon(ring, count, colours.at(k - 1)) != UdxOk)
            return 0;
        previous = inner;
    }
    return 1;
}

int UdxFountainBands(WUdxStage* stage, const FillFountain* fountain, const POINT* points, int count,
                     const WorldRect* box, int steps, int overlap, int reduction)
{
    POINT frame[4];
    int start = 0, end = 1000;
    switch (fountain->kind) {
    case 1:
        UdxFountainFrame(points, count, box, nullptr, fountain, frame, &start, &end);
        return UdxLinearFountainBands(stage, frame, start, end, fountain, steps, overlap);
    case 2:
        return UdxRadialFountainBands(stage, fountain, box, overlap, steps, reduction);
    case 3:
        return UdxConicalFountainBands(stage, box, fountain, steps);
    case 4:
        UdxFountainFrame(points, count, box, nullptr, fountain, frame, &start, &end);
        return UdxSquareFountainBands(stage, frame, box, fountain, overlap, steps);
    default:
        return 0;
    }
}

LONG UdxDeviceUnitSize(WUdxStage* stage)
{
    const POINT device[2] = {{0, 0}, {1, 1}};
    POINT world[2] = {{0, 0}, {0, 0}};
    stage->DeviceToWorld(2, device, world);
    const long long size = std::max(std::llabs((long long)world[1].x - world[0].x),
                                    std::llabs((long long)world[1].y - world[0].y));
    return LONG(std::clamp<long long>(size, 1, INT32_MAX));
}
