#include "udx/udxfisheye.h"

#include "fills/fillrecords.h"
#include "foundation/crv.h"
#include "udx/udxpaths.h"
#include "udx/udxutils/udxtext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace {

constexpr double HalfPi = 1.5707963267948966;

BYTE kindOf(BYTE type)
{
    return static_cast<BYTE>(type & UdxNodeKindMask);
}

// The box of the points, widened by one unit at the left and bottom, overlaps the lens square
// with positive area.
bool nearLens(const UdxFishEye& lens, const POINT* points, int count)
{
    LONG left = points[0].x, right = points[0].x, bottom = points[0].y, top = points[0].y;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        bottom = std::min(bottom, points[i].y);
        top = std::max(top, points[i].y);
    }
    const double l = double(left) - 1, b = double(bottom) - 1;
    const double sl = double(lens.cx) - lens.radius, sr = double(lens.cx) + lens.radius;
    const double sb = double(lens.cy) - lens.radius, st = double(lens.cy) + lens.radius;
    return l < sr && right > sl && b < st && top > sb;
}

// The points where the segment from a to b crosses the circle strictly between its ends, in
// the order of travel (none, one or two).
int circleCrossings(const UdxFishEye& lens, POINT a, POINT b, POINT* out)
{
    const double r = lens.radius;
    const double ax = double(a.x) - lens.cx, ay = double(a.y) - lens.cy;
    const double bx = double(b.x) - lens.cx, by = double(b.y) - lens.cy;
    int n = 0;
    if (a.x == b.x) {
        if (std::fabs(ax) >= r)
            return 0;
        const double s = std::sqrt(r * r - ax * ax);
        const double ys[2] = {ay < by ? -s : s, ay < by ? s : -s};
        for (double y : ys)
            if (y > std::min(ay, by) && y < std::max(ay, by))
                out[n++] = {a.x, static_cast<LONG>(lens.cy + std::trunc(y))};
        return n;
    }
    const double u = (by - ay) / (bx - ax);
    const double v = ay - u * ax;
    const double qa = u * u + 1, qb = 2 * u * v, qc = v * v - r * r;
    const double discriminant = qb * qb - 4 * qa * qc;
    if (discriminant < 0)
        return 0;
    const double root = std::sqrt(discriminant);
    double xs[2] = {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)};
    if (ax > bx)
        std::swap(xs[0], xs[1]);
    for (double x : xs) {
        if (x > std::min(ax, bx) && x < std::max(ax, bx) && !(n == 1 && x == xs[0]))
            out[n++] = {static_cast<LONG>(lens.cx + std::trunc(x)), static_cast<LONG>(lens.cy + std::trunc(u * x + v))};
    }
    return n;
}

// Appends the line to node q (of type) from the last node written, split where it crosses the
// circle.
void appendLine(const UdxFishEye& lens, POINT q, BYTE type, std::vector<POINT>& points, std::vector<BYTE>& types)
{
    const POINT p = points.back();
    const POINT segment[2] = {p, q};
    if (nearLens(lens, segment, 2)) {
        POINT crossings[2];
        const int n = circleCrossings(lens, p, q, crossings);
        for (int i = 0; i < n; ++i) {
            points.push_back(crossings[i]);
            types.push_back(UdxNodeLine);
        }
    }
    points.push_back(q);
    types.push_back(type);
}

// To the nearest whole unit, halves away from zero; a bulge near the edge of the coordinate range
// stays inside it.
LONG roundAway(double value)
{
    const double rounded = value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
    return static_cast<LONG>(std::clamp(rounded, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

bool UdxFishEyeSubdivide(const UdxFishEye& lens, const POINT* points, const BYTE* types, int count,
                         std::vector<POINT>& outPoints, std::vector<BYTE>& outTypes)
{
    outPoints.clear();
    outTypes.clear();
    try {
        for (int i = 0; i < count; ++i) {
            if (outPoints.size() + 48 > size_t(UdxFishEyeMaxNodes))
                return false;
            const BYTE kind = kindOf(types[i]);
            const bool curve = kind == UdxNodeControl && !outPoints.empty() && i + 2 < count &&
                               kindOf(types[i + 1]) == UdxNodeControl && kindOf(types[i + 2]) == UdxNodeCurve;
            if (curve) {
                const POINT bezier[4] = {outPoints.back(), points[i], points[i + 1], points[i + 2]};
                if (!nearLens(lens, bezier, 4)) {
                    outPoints.insert(outPoints.end(), points + i, points + i + 3);
                    outTypes.insert(outTypes.end(), types + i, types + i + 3);
                } else {
                    // Eight lines in its place, which are split at the circle in turn.
                    POINT joints[9];
                    CrvFlattenBezier(bezier, joints, 8);
                    joints[8] = bezier[3];
                    const BYTE inner = static_cast<BYTE>(UdxNodeLine | (outTypes.back() & 0x3F & ~UdxNodeClose));
                    for (int k = 1; k < 8; ++k)
                        appendLine(lens, joints[k], inner, outPoints, outTypes);
                    appendLine(lens, joints[8], static_cast<BYTE>(UdxNodeLine | (types[i + 2] & 0x3F)), outPoints,
                               outTypes);
                }
                i += 2;
            } else if (kind == UdxNodeLine && !outPoints.empty()) {
                appendLine(lens, points[i], types[i], outPoints, outTypes);
            } else {
                outPoints.push_back(points[i]);
                outTypes.push_back(types[i]);
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void UdxFishEyeMapPoints(const UdxFishEye& lens, POINT* points, int count)
{
    if (lens.strength == 0 || lens.radius <= 0)
        return;
    const double r = lens.radius;
    for (int i = 0; i < count; ++i) {
        const double dx = double(points[i].x) - lens.cx, dy = double(points[i].y) - lens.cy;
        double d = std::trunc(std::sqrt(dx * dx + dy * dy));
        // Points at or beyond the radius keep their place exactly (no round trip through the
        // coarse polar angle), and the centre stays the centre.
        if (d >= r || d == 0)
            continue;
        const double angle = std::trunc(std::atan2(dy, dx) * 1000);
        for (double s = lens.strength * 0.01; s > 0; s -= 1) {
            const double e = std::min(s, 1.0);
            if (d < r) {
                const double t = d / r;
                d = std::trunc(r * std::min(1.0, t + (std::sin(HalfPi * t) - t) * e));
            }
        }
        for (double s = lens.strength * 0.01; s < 0; s += 1) {
            const double e = std::min(-s, 1.0);
            if (d < r) {
                const double t = d / r;
                d = std::trunc(r * std::max(0.0, t + (std::asin(t) / HalfPi - t) * e));
            }
        }
        points[i].x = roundAway(lens.cx + std::cos(angle * 0.001) * d);
        points[i].y = roundAway(lens.cy + std::sin(angle * 0.001) * d);
    }
}

bool UdxFishEyeDistortPath(const UdxFishEye& lens, const POINT* points, const BYTE* types, int count,
                           std::vector<POINT>& outPoints, std::vector<BYTE>& outTypes)
{
    std::vector<POINT> split;
    std::vector<BYTE> splitTypes;
    if (!UdxFishEyeSubdivide(lens, points, types, count, split, splitTypes))
        return false;
    const int n = static_cast<int>(split.size());
    // Every line becomes a curve of three nodes at most.
    const size_t capacity = size_t(n) * 3;
    if (capacity > size_t(UdxFishEyeMaxNodes))
        return false;
    try {
        outPoints.resize(capacity);
        outTypes.resize(capacity);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int written =
        UdxLinesToCurves(split.data(), splitTypes.data(), n, outPoints.data(), outTypes.data(), int(capacity));
    outPoints.resize(size_t(written));
    outTypes.resize(size_t(written));
    UdxFishEyeMapPoints(lens, outPoints.data(), written);
    return true;
}

// ---- The effect ----

WUdxLensEffect* WUdxFishEyeEffect::Clone() const
{
    return new (std::nothrow) WUdxFishEyeEffect(m_lens, m_key);
}

int WUdxFishEyeEffect::MapPoints(POINT* points, BYTE* types, int count, int largest) const
{
    std::vector<POINT> outPoints;
    std::vector<BYTE> outTypes;
    if (!UdxFishEyeDistortPath(m_lens, points, types, count, outPoints, outTypes) ||
        outPoints.size() > size_t(std::max(largest, 0))) {
        UdxFishEyeMapPoints(m_lens, points, count);
        return count;
    }
    std::copy(outPoints.begin(), outPoints.end(), points);
    std::copy(outTypes.begin(), outTypes.end(), types);
    return static_cast<int>(outPoints.size());
}

int WUdxFishEyeEffect::InsertStage(WUdxStage* insertion) const
{
    auto* stage = new (std::nothrow) WUdxFishEyeFilter(insertion->GetHead(), nullptr, m_lens, m_key);
    if (!stage)
        return 0;
    insertion->InsertAfter(stage);
    return 1;
}

// ---- The filter ----

WUdxFishEyeFilter::WUdxFishEyeFilter(WUdxStage* head, WUdxStage* next, const UdxFishEye& lens, DWORD key)
    : WUdxFilter(head, next), m_lens(lens), m_key(key)
{
    MatSetIdentity(&m_run.matrix);
}

WUdxFishEyeFilter::~WUdxFishEyeFilter()
{
    closeRunFont();
}

void WUdxFishEyeFilter::closeRunFont()
{
    if (m_runFont) {
        FMCloseFont(m_runFont);
        m_runFont = 0;
    }
}

UdxResult WUdxFishEyeFilter::DrawPath(const UdxAttributePair* pair, int count, const POINT* points,
                                      const BYTE* types, const WorldRect* bounds, WorldRect* extent)
{
    if (!m_bActive || count <= 0 || !points || !types)
        return m_pNext->DrawPath(pair, count, points, types, bounds, extent);
    WorldRect moved = {};
    if (bounds) {
        const LONG mx = LONG((double(bounds->left) + bounds->right) / 2);
        const LONG my = LONG((double(bounds->top) + bounds->bottom) / 2);
        POINT around[8] = {{bounds->left, bounds->top},     {mx, bounds->top},
                           {bounds->right, bounds->top},    {bounds->right, my},
                           {bounds->right, bounds->bottom}, {mx, bounds->bottom},
                           {bounds->left, bounds->bottom},  {bounds->left, my}};
        UdxFishEyeMapPoints(m_lens, around, 8);
        moved = {around[0].x, around[0].y, around[0].x, around[0].y};
        for (const POINT& p : around) {
            moved.left = std::min(moved.left, p.x);
            moved.right = std::max(moved.right, p.x);
            moved.bottom = std::min(moved.bottom, p.y);
            moved.top = std::max(moved.top, p.y);
        }
    }
    if (!UdxFishEyeDistortPath(m_lens, points, types, count, m_points, m_types))
        return UdxOutOfMemory;
    return m_pNext->DrawPath(pair, static_cast<int>(m_points.size()), m_points.data(), m_types.data(),
                             bounds ? &moved : nullptr, extent);
}

UdxResult WUdxFishEyeFilter::PushClipShape(const UdxClipShape* shape, int mode, int allowEmulation)
{
    if (!m_bActive || !shape || shape->kind != UdxClipPath || shape->path.count <= 0)
        return m_pNext->PushClipShape(shape, mode, allowEmulation);
    std::vector<POINT> points;
    std::vector<BYTE> types;
    if (!UdxFishEyeDistortPath(m_lens, shape->path.points, shape->path.types, shape->path.count, points, types))
        return UdxOutOfMemory;
    UdxClipShape distorted = {};
    distorted.kind = UdxClipPath;
    distorted.path = {static_cast<LONG>(points.size()), points.data(), types.data(), 0, 0};
    return m_pNext->PushClipShape(&distorted, mode, allowEmulation);
}

UdxResult WUdxFishEyeFilter::DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                                           LONG radius, Angle rotation, const WorldRect* bounds, WorldRect* extent)
{
    if (!m_bActive)
        return m_pNext->DrawRectangle(pair, cx, cy, width, height, radius, rotation, bounds, extent);
    return UdxDrawRectangleAsPath(this, pair, cx, cy, width, height, radius, rotation, bounds, extent);
}

UdxResult WUdxFishEyeFilter::DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                                         Angle start, Angle end, int closing, LONG further, const WorldRect* bounds,
                                         WorldRect* extent)
{
    if (!m_bActive)
        return m_pNext->DrawEllipse(pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
    return UdxDrawEllipseAsPath(this, pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
}

UdxResult WUdxFishEyeFilter::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                          const WorldRect* bounds)
{
    if (!m_bActive)
        return m_pNext->BeginTextRun(pair, matrix, bounds);
    m_run.Begin(pair, matrix, bounds);
    m_bSmallText = false;
    return UdxOk;
}

UdxResult WUdxFishEyeFilter::SelectFont(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                        Angle rotation)
{
    if (!m_bActive)
        return m_pNext->SelectFont(pair, font, style, size, rotation);
    m_size = size;
    m_rotation = rotation;
    m_bSmallText = UdxTextIsSmall(this, size, &m_run.matrix, 10);
    closeRunFont();
    m_runFont = FMOpenFont(nullptr, font, static_cast<uint32_t>(style), size, nullptr, 0, 0);
    return UdxOk;
}

UdxResult WUdxFishEyeFilter::DrawGlyph(DWORD code, const POINT* position)
{
    if (!m_bActive)
        return m_pNext->DrawGlyph(code, position);
    const WORD one = static_cast<WORD>(code);
    return DrawGlyphs(1, &one, position);
}

UdxResult WUdxFishEyeFilter::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    if (!m_bActive)
        return m_pNext->DrawGlyphs(count, codes, positions);
    const bool fill = m_run.pair.fill && m_run.pair.fill->type != FillTypeNone;
    if (!fill && !m_run.pair.outline)
        return UdxOk;
    if (!m_runFont)
        return UdxFailed;
    if (m_bSmallText)
        return UdxDrawGreekedText(m_pNext, m_runFont, m_size, count, codes, positions, &m_run.matrix, m_rotation,
                                  &m_run.pair);
    // Large glyphs come back to this filter's DrawPath as outlines, so they are distorted.
    return UdxDrawGlyphsAsPaths(this, m_runFont, count, codes, positions, &m_run.matrix, m_rotation, &m_run.pair,
                                &m_run.bounds, nullptr) == UdxOk
               ? UdxOk
               : UdxFailed;
}

UdxResult WUdxFishEyeFilter::EndTextRun()
{
    if (!m_bActive)
        return m_pNext->EndTextRun();
    closeRunFont();
    m_run.pair = {};
    m_bSmallText = false;
    return UdxOk;
}

UdxResult WUdxFishEyeFilter::DrawTextW(const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                                       Angle rotation, const AffineMatrix* matrix, const POINT* positions,
                                       const WORD* text, int length, const WorldRect* bounds)
{
    if (!m_bActive)
        return m_pNext->DrawTextW(pair, font, style, size, rotation, matrix, positions, text, length, bounds);
    return drawTextPass(pair, pair, font, style, size, rotation, matrix, positions, text, length, bounds);
}

int WUdxFishEyeFilter::QueryCapability(int number, const void* detail)
{
    // Text must arrive as glyphs, which the filter draws as outlines.
    if (m_bActive && (number == UdxCapTextTransform || number == UdxCapTextOutline ||
                      number == UdxCapTextComplexFill || number == UdxCapCapitalModes))
        return 0;
    return m_pNext->QueryCapability(number, detail);
}

void WUdxFishEyeFilter::EndLensEffect(DWORD key)
{
    if (key == m_key)
        m_bActive = false;
    m_pNext->EndLensEffect(key);
}

UdxResult WUdxFishEyeFilter::LinkSubPipeline(WUdxStage* pipeline)
{
    return linkCopyBehind(pipeline, m_bActive, [this](WUdxStage* nested) -> WUdxStage* {
        return new (std::nothrow) WUdxFishEyeFilter(nested, nullptr, m_lens, m_key);
    });
}
