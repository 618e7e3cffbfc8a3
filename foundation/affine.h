// The 2-D affine transform, integer angles and the operations that build, combine, apply and
// inspect them. Plain values owned by the caller; nothing here allocates or keeps state.
//
// A point (x, y) maps to x' = a*x + b*y + tx, y' = c*x + d*y + ty. Every operation that appends
// a step puts it after the existing transform (M becomes T * M). Integer results round half
// away from zero.
#pragma once

#include "foundation/worldrect.h"
#include "platform/system/types.h"

struct AffineMatrix {
    double a;
    double b;
    double tx;
    double c;
    double d;
    double ty;
};

// Millionths of a degree; 360000000 is a full turn, positive turns counter-clockwise (y up).
typedef int32_t Angle;

void MatSetIdentity(AffineMatrix* m);

// True when all 48 bytes equal the identity (so -0.0 counts as a difference).
BOOL MatIsIdentity(const AffineMatrix* m);

// Sets the four linear coefficients (note the argument order a, c, b, d); translation stays.
void MatSetLinear(AffineMatrix* m, double a, double c, double b, double d);

// Copies the linear coefficients to the outputs that are given (each may be null).
void MatGetLinear(const AffineMatrix* m, double* a, double* c, double* b, double* d);

void MatSetTranslation(AffineMatrix* m, LONG x, LONG y);

// tx and ty truncated toward zero, to the outputs that are given.
void MatGetTranslation(const AffineMatrix* m, LONG* x, LONG* y);

void MatTranslate(AffineMatrix* m, LONG dx, LONG dy);
void MatTranslateReal(AffineMatrix* m, double dx, double dy);

// Appends a rotation about the origin; a whole number of turns leaves m bit-for-bit unchanged.
void MatRotate(AffineMatrix* m, Angle angle);

// Appends a rotation about (px, py); a whole number of turns changes nothing at all.
void MatRotateAbout(AffineMatrix* m, Angle angle, LONG px, LONG py);

// Appends a scaling about (px, py); a factor of exactly 1 leaves its row alone.
void MatScaleAbout(AffineMatrix* m, double sx, double sy, LONG px, LONG py);

// Appends a skew about (px, py): an x-shear by -tan(angle1) followed by a y-shear by tan(angle2).
void MatSkewAbout(AffineMatrix* m, Angle angle1, Angle angle2, LONG px, LONG py);

// m becomes m followed by n.
void MatMultiply(AffineMatrix* m, const AffineMatrix* n);

// Inverts m in place. Returns 1, or 0 for a determinant within 1e-8 of zero (m is then all
// zeros).
int MatInvert(AffineMatrix* m);

// Replaces each point by its image, rounded half away from zero.
void MatTransformPoints(POINT* points, const AffineMatrix* m, int count);

// Replaces each point by its pre-image under m (solved per point), rounded half away from zero.
// m must be invertible (MatInvert gives the test).
void MatInverseTransformPoints(POINT* points, const AffineMatrix* m, int count);

// The angle of the image of the x axis.
Angle MatGetRotation(const AffineMatrix* m);

// The lengths of the images of 1000-unit axes, divided by 1000.
void MatGetScale(const AffineMatrix* m, float* sx, float* sy);

// The largest stretch factor of the linear part (its largest singular value).
double MatGetMaxScale(const AffineMatrix* m);

// True when the linear part is a uniform scale with a rotation (d == a and c == -b exactly),
// with both outputs set; false with the outputs untouched.
BOOL MatGetSimilarity(const AffineMatrix* m, Angle* angle, float* scale);

// 1 when any of a, b, c, d differs from the identity's; the translation is ignored.
int MatIsScaledOrRotated(const AffineMatrix* m);

// 1 when b and c both lie within -0.001 .. 0.001.
int MatIsAxisAligned(const AffineMatrix* m);

// 1 when b or c is non-zero.
int MatIsRotatedOrSkewed(const AffineMatrix* m);
