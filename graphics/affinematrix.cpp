// The graphics layer's affine matrix over the foundation's matrix operations.
#include "graphics/affinematrix.h"

#include "platform/framework/archive.h"

#include <cmath>

namespace {

// Tenths of a degree to radians, with this exact constant rather than pi/1800.
double affRadians(int nAngle)
{
    return nAngle * 0.0017453292519943;
}

// Replaces every column (u, v) of (a, c), (b, d) and (tx, ty) by (p*u + q*v, r*u + s*v).
void affMapColumns(AffineMatrix& m, double p, double q, double r, double s)
{
    const AffineMatrix l = m;
    m.a = p * l.a + q * l.c;
    m.c = r * l.a + s * l.c;
    m.b = p * l.b + q * l.d;
    m.d = r * l.b + s * l.d;
    m.tx = p * l.tx + q * l.ty;
    m.ty = r * l.tx + s * l.ty;
}

} // namespace

WAffineMatrix::WAffineMatrix()
{
    MatSetIdentity(&m_m);
}

WAffineMatrix::WAffineMatrix(const double elements[6])
    : m_m{elements[0], elements[1], elements[2], elements[3], elements[4], elements[5]}
{
}

void WAffineMatrix::Assign(const WAffineMatrix& other)
{
    m_m = other.m_m;
}

void WAffineMatrix::SetIdentity()
{
    MatSetIdentity(&m_m);
}

int WAffineMatrix::IsIdentity() const
{
    return MatIsIdentity(&m_m) ? 1 : 0;
}

int WAffineMatrix::IsAxisAligned() const
{
    return MatIsAxisAligned(&m_m);
}

void WAffineMatrix::Translate(int dx, int dy)
{
    MatTranslate(&m_m, dx, dy);
}

void WAffineMatrix::Rotate(int nAngle)
{
    if (nAngle % 3600 == 0)
        return;
    double theta = affRadians(nAngle);
    double s = std::sin(theta);
    double k = std::cos(theta);
    affMapColumns(m_m, k, -s, s, k);
}

void WAffineMatrix::RotateAbout(int nAngle, int px, int py)
{
    if (nAngle % 3600 == 0)
        return;
    Translate(-px, -py);
    Rotate(nAngle);
    Translate(px, py);
}

void WAffineMatrix::ScaleAbout(float sx, float sy, int px, int py)
{
    MatScaleAbout(&m_m, sx, sy, px, py);
}

void WAffineMatrix::SkewAbout(int nAngleX, int nAngleY, int px, int py)
{
    Translate(-px, -py);
    double t1 = std::tan(affRadians(nAngleX));
    double t2 = std::tan(affRadians(nAngleY));
    affMapColumns(m_m, 1.0, -t1, t2, 1.0 - t1 * t2);
    Translate(px, py);
}

void WAffineMatrix::Concatenate(const WAffineMatrix& other)
{
    MatMultiply(&m_m, &other.m_m);
}

int WAffineMatrix::Invert()
{
    return MatInvert(&m_m);
}

void WAffineMatrix::TransformPoints(POINT* pPoints, int nCount) const
{
    if (pPoints && nCount > 0)
        MatTransformPoints(pPoints, &m_m, nCount);
}

void WAffineMatrix::Serialize(CArchive& ar)
{
    double* elements[6] = {&m_m.a, &m_m.b, &m_m.tx, &m_m.c, &m_m.d, &m_m.ty};
    for (double* pElement : elements) {
        if (ar.IsStoring())
            ar << *pElement;
        else
            ar >> *pElement;
    }
}
