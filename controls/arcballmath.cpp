// Vectors, quaternions, the ball mapping and arc drawing of the arcball controls.
#include "controls/arcballmath.h"

#include <algorithm>
#include <cmath>

namespace {

// Quaternion components below this are rounding noise of a product of unit quaternions.
constexpr double kArcCleanVector = 2.220446049250313e-13;
// Slightly under 32/π, so that an angle of exactly k·π/32 takes k segments, not k + 1.
constexpr double kArcSegmentsPerRadian = 10.18591635788063;
constexpr int kArcMaxSegments = 64;
constexpr double kArcInversePi = 0.3183098861837907;

} // namespace

double WVector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

BOOL WVector3::Normalize()
{
    double length = Length();
    if (!(length > kArcEpsilon))
        return FALSE;
    x /= length;
    y /= length;
    z /= length;
    return TRUE;
}

double WVector3::Azimuth() const
{
    if (x == 0 && y == 0)
        return 0;
    return std::atan2(y, x);
}

double WVector3::Polar() const
{
    double length = Length();
    return length > kArcEpsilon ? std::acos(z / length) : 0;
}

WVector3 WVector3::Cross(const WVector3& a, const WVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

WVector3 WVector3::Add(const WVector3& a, const WVector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

double WVector3::Dot(const WVector3& a, const WVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

WVector3 WVector3::Scale(const WVector3& v, double factor)
{
    return {v.x * factor, v.y * factor, v.z * factor};
}

void WQuaternion::SetIdentity()
{
    *this = WQuaternion{};
}

double WQuaternion::Angle() const
{
    // Products of unit quaternions leave w a rounding step past 1, where acos has no value.
    return 2 * std::acos(std::clamp(w, -1.0, 1.0));
}

void WQuaternion::Clean()
{
    for (double* c : {&x, &y, &z})
        if (*c > -kArcCleanVector && *c < kArcCleanVector)
            *c = 0;
    if (w > -kArcEpsilon && w < kArcEpsilon)
        w = 0;
}

WQuaternion WQuaternion::Multiply(const WQuaternion& a, const WQuaternion& b)
{
    WQuaternion r;
    r.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    r.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    r.y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
    r.z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
    return r;
}

WVector3 WQuaternion::RotateVector(const WQuaternion& q, const WVector3& v)
{
    WQuaternion p{v.x, v.y, v.z, 0};
    WQuaternion conjugate{-q.x, -q.y, -q.z, q.w};
    WQuaternion r = Multiply(Multiply(q, p), conjugate);
    return {r.x, r.y, r.z};
}

WVector3 WQuaternion::StepVector(const WQuaternion& q, const WVector3& v)
{
    return WVector3::Add(WVector3::Scale(v, q.w), WVector3::Cross({q.x, q.y, q.z}, v));
}

WQuaternion WQuaternion::FromBallPoints(const WVector3& from, const WVector3& to)
{
    WVector3 axis = WVector3::Cross(from, to);
    return {axis.x, axis.y, axis.z, WVector3::Dot(from, to)};
}

double ArcSnapAngle(double angle, int n)
{
    if (angle == 0)
        return angle;
    double t = angle * kArcInversePi;
    double half = 1.0 / (2.0 * n);
    t = angle > 0 ? t + half : t - half;
    double k = std::trunc(t * n);
    return (k / n) * M_PI;
}

WVector3 WBallMapping::ClientToBall(POINT point) const
{
    return {(point.x - centreX) / scaleX, (point.y - centreY) / scaleY, 0};
}

POINT WBallMapping::BallToClient(const WVector3& v) const
{
    return {static_cast<LONG>(std::trunc(scaleX * v.x)) + centreX, static_cast<LONG>(std::trunc(scaleY * v.y)) + centreY};
}

int BallArcSegments(double angle)
{
    if (angle == 0)
        return 0;
    double n = std::trunc(std::fabs(angle * kArcSegmentsPerRadian) + 1.0);
    return n > kArcMaxSegments ? kArcMaxSegments : static_cast<int>(n);
}

void BallDrawArc(CDC* dc, const WBallMapping& mapping, const WVector3& start, const WVector3& axis, double angle)
{
    int n = BallArcSegments(angle);
    if (n == 0)
        return;
    double step = angle / n;
    double s = std::sin(step);
    WQuaternion rotation{axis.x * s, axis.y * s, axis.z * s, std::cos(step)};
    POINT points[kArcMaxSegments + 1];
    WVector3 p = start;
    for (int i = 0; i <= n; ++i) {
        points[i] = mapping.BallToClient(p);
        p = WQuaternion::StepVector(rotation, p);
    }
    dc->Polyline(points, n + 1);
}

void BallDrawPolygon(CDC* dc, const WBallMapping& mapping, const WVector3* points, int count)
{
    constexpr int kMaxCorners = 4;
    if (count > kMaxCorners)
        count = kMaxCorners;
    POINT mapped[kMaxCorners];
    for (int i = 0; i < count; ++i)
        mapped[i] = mapping.BallToClient(points[i]);
    dc->Polygon(mapped, count);
}
