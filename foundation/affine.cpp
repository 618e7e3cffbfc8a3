// The affine transform and its inspection.
#include "foundation/affine.h"

#include "foundation/foundation_internal.h"
#include "foundation/geom.h"

#include <cmath>
#include <cstring>

namespace {

constexpr AffineMatrix kMatIdentity = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
constexpr Angle kMatFullTurn = 360000000;

// The conversion keeps the truncated constant of degrees to radians, not pi/180 in full.
double matRadians(Angle angle)
{
    return angle * 0.000001 * 0.017453292519943;
}

} // namespace

void MatSetIdentity(AffineMatrix* m)
{
    *m = kMatIdentity;
}

BOOL MatIsIdentity(const AffineMatrix* m)
{
    return std::memcmp(m, &kMatIdentity, sizeof(AffineMatrix)) == 0;
}

void MatSetLinear(AffineMatrix* m, double a, double c, double b, double d)
{
    m->a = a;
    m->c = c;
    m->b = b;
    m->d = d;
}

void MatGetLinear(const AffineMatrix* m, double* a, double* c, double* b, double* d)
{
    if (a)
        *a = m->a;
    if (c)
        *c = m->c;
    if (b)
        *b = m->b;
    if (d)
        *d = m->d;
}

void MatSetTranslation(AffineMatrix* m, LONG x, LONG y)
{
    m->tx = x;
    m->ty = y;
}

void MatGetTranslation(const AffineMatrix* m, LONG* x, LONG* y)
{
    if (x)
        *x = static_cast<LONG>(m->tx);
    if (y)
        *y = static_cast<LONG>(m->ty);
}

void MatTranslate(AffineMatrix* m, LONG dx, LONG dy)
{
    MatTranslateReal(m, dx, dy);
}

void MatTranslateReal(AffineMatrix* m, double dx, double dy)
{
    m->tx += dx;
    m->ty += dy;
}

void MatRotate(AffineMatrix* m, Angle angle)
{
    if (angle % kMatFullTurn == 0)
        return;
    double theta = matRadians(angle);
    double k = std::cos(theta);
    double s = std::sin(theta);
    const AffineMatrix l = *m;
    m->a = k * l.a - s * l.c;
    m->c = s * l.a + k * l.c;
    m->b = k * l.b - s * l.d;
    m->d = s * l.b + k * l.d;
    m->tx = k * l.tx - s * l.ty;
    m->ty = s * l.tx + k * l.ty;
}

void MatRotateAbout(AffineMatrix* m, Angle angle, LONG px, LONG py)
{
    if (angle % kMatFullTurn == 0)
        return;
    MatTranslate(m, -px, -py);
    MatRotate(m, angle);
    MatTranslate(m, px, py);
}

void MatScaleAbout(AffineMatrix* m, double sx, double sy, LONG px, LONG py)
{
    MatTranslate(m, -px, -py);
    if (sx != 1.0) {
        m->a *= sx;
        m->b *= sx;
        m->tx *= sx;
    }
    if (sy != 1.0) {
        m->c *= sy;
        m->d *= sy;
        m->ty *= sy;
    }
    MatTranslate(m, px, py);
}

void MatSkewAbout(AffineMatrix* m, Angle angle1, Angle angle2, LONG px, LONG py)
{
    MatTranslate(m, -px, -py);
    double t1 = std::tan(matRadians(angle1));
    double t2 = std::tan(matRadians(angle2));
    double k = 1.0 - t1 * t2;
    const AffineMatrix l = *m;
    m->a = l.a - t1 * l.c;
    m->c = k * l.c + t2 * l.a;
    m->b = l.b - t1 * l.d;
    m->d = k * l.d + t2 * l.b;
    m->tx = l.tx - t1 * l.ty;
    m->ty = k * l.ty + t2 * l.tx;
    MatTranslate(m, px, py);
}

void MatMultiply(AffineMatrix* m, const AffineMatrix* n)
{
    const AffineMatrix l = *m;
    m->a = n->a * l.a + n->b * l.c;
    m->b = n->a * l.b + n->b * l.d;
    m->tx = n->a * l.tx + n->b * l.ty + n->tx;
    m->c = n->c * l.a + n->d * l.c;
    m->d = n->c * l.b + n->d * l.d;
    m->ty = n->c * l.tx + n->d * l.ty + n->ty;
}

int MatInvert(AffineMatrix* m)
{
    const AffineMatrix l = *m;
    double det = l.a * l.d - l.b * l.c;
    if (det > -0.00000001 && det < 0.00000001) {
        *m = AffineMatrix{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        return 0;
    }
    m->a = l.d / det;
    m->b = -l.b / det;
    m->c = -l.c / det;
    m->d = l.a / det;
    m->tx = (l.b * l.ty - l.d * l.tx) / det;
    m->ty = -(l.a * l.ty - l.c * l.tx) / det;
    return 1;
}

void MatTransformPoints(POINT* points, const AffineMatrix* m, int count)
{
    for (int i = 0; i < count; ++i) {
        double x = points[i].x;
        double y = points[i].y;
        points[i].x = fndRoundHalfAway(m->a * x + m->b * y + m->tx);
        points[i].y = fndRoundHalfAway(m->c * x + m->d * y + m->ty);
    }
}

void MatInverseTransformPoints(POINT* points, const AffineMatrix* m, int count)
{
    for (int i = 0; i < count; ++i) {
        double x = points[i].x - m->tx;
        double y = points[i].y - m->ty;
        double a = m->a;
        double b = m->b;
        // A tiny a would make the division below unstable: add the second row to the first.
        if (std::fabs(m->a) < 0.001) {
            a = m->a + m->c;
            b = m->b + m->d;
            x += y;
        }
        double det = m->d * a - b * m->c;
        double preY = (a * y - m->c * x) / det;
        double preX = (x - b * preY) / a;
        points[i].x = fndRoundHalfAway(preX);
        points[i].y = fndRoundHalfAway(preY);
    }
}

Angle MatGetRotation(const AffineMatrix* m)
{
    POINT axis[2] = {{0, 0}, {1000, 0}};
    MatTransformPoints(axis, m, 2);
    return GeomVectorAngle(0, 0, 1000, 0, axis[1].x - axis[0].x, axis[1].y - axis[0].y);
}

void MatGetScale(const AffineMatrix* m, float* sx, float* sy)
{
    POINT axes[3] = {{0, 0}, {1000, 0}, {0, 1000}};
    MatTransformPoints(axes, m, 3);
    *sx = static_cast<float>(std::hypot(double(axes[1].x) - axes[0].x, double(axes[1].y) - axes[0].y) * 0.001);
    *sy = static_cast<float>(std::hypot(double(axes[2].x) - axes[0].x, double(axes[2].y) - axes[0].y) * 0.001);
}

double MatGetMaxScale(const AffineMatrix* m)
{
    double s = m->a * m->a + m->b * m->b + m->c * m->c + m->d * m->d;
    double p = (m->a * m->a + m->c * m->c - m->b * m->b - m->d * m->d) / 2;
    double x = m->a * m->b + m->c * m->d;
    return std::sqrt(s / 2 + std::hypot(p, x));
}

BOOL MatGetSimilarity(const AffineMatrix* m, Angle* angle, float* scale)
{
    if (m->d != m->a || m->c != -m->b)
        return FALSE;
    if (m->c == 0.0) {
        *scale = static_cast<float>(m->a);
        *angle = 0;
        return TRUE;
    }
    *scale = static_cast<float>(std::hypot(m->a, m->c));
    *angle = fndRoundHalfAway(std::atan2(m->c, m->a) * 57295779.51308329);
    return TRUE;
}

int MatIsScaledOrRotated(const AffineMatrix* m)
{
    return m->a != 1.0 || m->b != 0.0 || m->c != 0.0 || m->d != 1.0 ? 1 : 0;
}

int MatIsAxisAligned(const AffineMatrix* m)
{
    return m->b >= -0.001 && m->b <= 0.001 && m->c >= -0.001 && m->c <= 0.001 ? 1 : 0;
}

int MatIsRotatedOrSkewed(const AffineMatrix* m)
{
    return m->b != 0.0 || m->c != 0.0 ? 1 : 0;
}
