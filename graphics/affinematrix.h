// WAffineMatrix: the serialisable 2-D affine transform of the graphics layer, a value of six
// doubles with in-place operations. A point (x, y) maps to x' = a*x + b*y + tx,
// y' = c*x + d*y + ty. Angles are integers in tenths of a degree (positive turns
// counter-clockwise, y up); positions and offsets are integer world units. Every operation that
// adds a step puts it after the existing transform.
//
// The element operations are those of the foundation's AffineMatrix (Mat... functions); only
// the angle unit differs, so Rotate and SkewAbout convert angles themselves.
#pragma once

#include "foundation/affine.h"
#include "platform/framework/forward.h"
#include "platform/system/types.h"

class WAffineMatrix {
public:
    // The identity.
    WAffineMatrix();
    // The six elements in member order a, b, tx, c, d, ty.
    explicit WAffineMatrix(const double elements[6]);
    WAffineMatrix(const WAffineMatrix& other) = default;
    WAffineMatrix& operator=(const WAffineMatrix& other) = default;
    virtual ~WAffineMatrix() = default;

    const AffineMatrix& GetElements() const { return m_m; }

    void Assign(const WAffineMatrix& other);
    void SetIdentity();
    // 1 when the 48 bytes equal those of the identity exactly.
    int IsIdentity() const;
    // 1 when b and c both lie within -0.001 .. 0.001.
    int IsAxisAligned() const;

    void Translate(int dx, int dy);
    // Nothing happens for a multiple of 3600 (a whole number of turns).
    void Rotate(int nAngle);
    void RotateAbout(int nAngle, int px, int py);
    // A factor of exactly 1.0 leaves its row alone.
    void ScaleAbout(float sx, float sy, int px, int py);
    // A horizontal skew x' = x - tan(angleX)*y, then a vertical one y' = y + tan(angleY)*x',
    // about (px, py); applied for every angle, including 0.
    void SkewAbout(int nAngleX, int nAngleY, int px, int py);
    // This matrix becomes: this matrix first, then other.
    void Concatenate(const WAffineMatrix& other);
    // Inverts in place and returns 1; for a determinant strictly within 1e-8 of zero every
    // element becomes 0 and it returns 0.
    int Invert();
    // Maps the points in place, rounding half away from zero; a count below 1 does nothing.
    void TransformPoints(POINT* pPoints, int nCount) const;

    // 48 bytes: the doubles a, b, tx, c, d, ty, little-endian; read back unchanged.
    virtual void Serialize(CArchive& ar);

private:
    AffineMatrix m_m;
};
