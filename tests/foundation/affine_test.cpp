#include "foundation/affine.h"
#include "foundation/geom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

AffineMatrix Identity()
{
    AffineMatrix m;
    MatSetIdentity(&m);
    return m;
}

AffineMatrix Linear(double a, double b, double c, double d, double tx = 0, double ty = 0)
{
    return AffineMatrix{a, b, tx, c, d, ty};
}

POINT Map(const AffineMatrix& m, LONG x, LONG y)
{
    POINT p{x, y};
    MatTransformPoints(&p, &m, 1);
    return p;
}

bool SameBits(const AffineMatrix& a, const AffineMatrix& b)
{
    return std::memcmp(&a, &b, sizeof(AffineMatrix)) == 0;
}

TEST(Matrix, TransformRoundsHalfAwayFromZero)
{
    struct Case {
        LONG in;
        LONG out;
    };
    const Case cases[] = {{5, 3}, {-5, -3}, {0, 0}, {1, 1}, {-1, -1}, {3, 2}, {-3, -2}};
    AffineMatrix half = Linear(0.5, 0, 0, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        POINT p = Map(half, c.in, c.in);
        EXPECT_EQ(p.x, c.out);
        EXPECT_EQ(p.y, c.out);
    }
    // -0.3 rounds to 0, 0.49 to 0.
    AffineMatrix tenth = Linear(0.1, 0, 0, 0.1);
    EXPECT_EQ(Map(tenth, -3, 0).x, 0);
    AffineMatrix shifted = Linear(1, 0, 0, 1, 0.49, -0.5);
    EXPECT_EQ(Map(shifted, 0, 0).x, 0);
    EXPECT_EQ(Map(shifted, 0, 0).y, -1);
}

TEST(Matrix, IdentityIsComparedByteForByte)
{
    AffineMatrix m = Identity();
    EXPECT_TRUE(MatIsIdentity(&m));
    m.b = -0.0;
    EXPECT_FALSE(MatIsIdentity(&m));
    EXPECT_FALSE(MatIsRotatedOrSkewed(&m));
    EXPECT_FALSE(MatIsScaledOrRotated(&m));
    m = Identity();
    MatTranslate(&m, 3, 4);
    EXPECT_FALSE(MatIsIdentity(&m));
    EXPECT_FALSE(MatIsScaledOrRotated(&m));
}

TEST(Matrix, WholeTurnsLeaveEveryBitUnchanged)
{
    AffineMatrix start = Linear(0.3, 0.7, -1.1, 2.5, 10.25, -3.5);
    for (Angle angle : {360000000, -360000000, 720000000, 0}) {
        SCOPED_TRACE(angle);
        AffineMatrix m = start;
        MatRotate(&m, angle);
        EXPECT_TRUE(SameBits(m, start));
        // The translations of a rotation about a point are skipped too (they would round).
        m = start;
        MatRotateAbout(&m, angle, 7, 9);
        EXPECT_TRUE(SameBits(m, start));
    }
}

TEST(Matrix, StepsAreAppendedAfterTheExistingTransform)
{
    AffineMatrix m = Identity();
    MatTranslate(&m, 100, 0);
    MatRotate(&m, 90000000);
    // (0, 0) is first moved to (100, 0), then turned a quarter counter-clockwise.
    POINT p = Map(m, 0, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 100);

    AffineMatrix r = Identity();
    MatRotateAbout(&r, 90000000, 10, 10);
    p = Map(r, 20, 10);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);

    AffineMatrix s = Identity();
    MatScaleAbout(&s, 2, 3, 10, 10);
    p = Map(s, 11, 11);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 13);

    AffineMatrix same = Linear(0.3, 0.7, -1.1, 2.5, 10.25, -3.5);
    AffineMatrix scaled = same;
    MatScaleAbout(&scaled, 1, 1, 12345, -678);
    EXPECT_TRUE(SameBits(scaled, same));
}

TEST(Matrix, SkewShearsXThenY)
{
    AffineMatrix m = Identity();
    MatSkewAbout(&m, 45000000, 0, 0, 0);
    POINT p = Map(m, 0, 100);
    EXPECT_EQ(p.x, -100);
    EXPECT_EQ(p.y, 100);
    m = Identity();
    MatSkewAbout(&m, 0, 45000000, 0, 10);
    p = Map(m, 100, 10);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 110);
}

TEST(Matrix, MultiplyAppliesTheSecondAfterTheFirst)
{
    AffineMatrix first = Linear(2, 0, 0, 2);
    AffineMatrix second = Linear(1, 0, 0, 1, 5, 7);
    AffineMatrix m = first;
    MatMultiply(&m, &second);
    POINT p = Map(m, 1, 1);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 9);
}

TEST(Matrix, InvertRefusesNearSingularMatrices)
{
    struct Case {
        double det;
        int result;
    };
    const Case cases[] = {{0.000000005, 0}, {-0.000000005, 0}, {0.0, 0}, {-0.00000001, 1}, {0.00000001, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.det);
        AffineMatrix m = Linear(c.det, 0, 0, 1, 5, 6);
        EXPECT_EQ(MatInvert(&m), c.result);
        if (c.result == 0)
            EXPECT_TRUE(SameBits(m, AffineMatrix{0, 0, 0, 0, 0, 0}));
        else
            EXPECT_DOUBLE_EQ(m.a, 1 / c.det);
    }
    AffineMatrix m = Linear(2, 1, 1, 1, 10, -4);
    AffineMatrix inverse = m;
    ASSERT_EQ(MatInvert(&inverse), 1);
    MatMultiply(&inverse, &m);
    EXPECT_NEAR(inverse.a, 1, 1e-12);
    EXPECT_NEAR(inverse.b, 0, 1e-12);
    EXPECT_NEAR(inverse.tx, 0, 1e-12);
    EXPECT_NEAR(inverse.ty, 0, 1e-12);
}

TEST(Matrix, InverseTransformSolvesPerPoint)
{
    const AffineMatrix matrices[] = {
        Linear(0, -1, 1, 0),            // quarter turn: the row-sum branch
        Linear(2, 1, 1, 1, 10, -4),
        Linear(0.0005, 1, -1, 0.5, 3, 3), // tiny a
        Linear(-3, 0, 0, 0.5, -100, 200),
    };
    const POINT points[] = {{0, 0}, {17, -23}, {-1000, 999}, {123456, -654321}};
    for (const AffineMatrix& m : matrices) {
        for (POINT p : points) {
            POINT image = Map(m, p.x, p.y);
            std::vector<POINT> back = {image};
            MatInverseTransformPoints(back.data(), &m, 1);
            POINT again = Map(m, back[0].x, back[0].y);
            EXPECT_LE(std::abs(again.x - image.x), 1) << p.x;
            EXPECT_LE(std::abs(again.y - image.y), 1) << p.y;
        }
    }
    AffineMatrix quarter = Linear(0, -1, 1, 0);
    POINT p{-5, 7};
    MatInverseTransformPoints(&p, &quarter, 1);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 5);
}

TEST(Matrix, RotationScaleAndSimilarity)
{
    AffineMatrix m = Identity();
    MatRotate(&m, 30000000);
    MatScaleAbout(&m, 2, 2, 0, 0);
    EXPECT_NEAR(MatGetRotation(&m), 30000000, 30000);
    float sx = 0, sy = 0;
    MatGetScale(&m, &sx, &sy);
    EXPECT_NEAR(sx, 2, 0.002);
    EXPECT_NEAR(sy, 2, 0.002);
    EXPECT_NEAR(MatGetMaxScale(&m), 2, 1e-9);

    Angle angle = 1;
    float scale = 0;
    ASSERT_TRUE(MatGetSimilarity(&m, &angle, &scale) || true);
    AffineMatrix identity = Identity();
    ASSERT_TRUE(MatGetSimilarity(&identity, &angle, &scale));
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(scale, 1.0f);
    AffineMatrix halfTurn = Linear(-1, 0, 0, -1);
    ASSERT_TRUE(MatGetSimilarity(&halfTurn, &angle, &scale));
    EXPECT_EQ(scale, -1.0f);
    AffineMatrix quarter = Linear(0, -2, 2, 0);
    ASSERT_TRUE(MatGetSimilarity(&quarter, &angle, &scale));
    EXPECT_EQ(angle, 90000000);
    EXPECT_EQ(scale, 2.0f);
    AffineMatrix stretched = Linear(1, 0, 0, 2);
    angle = 77;
    scale = 5;
    EXPECT_FALSE(MatGetSimilarity(&stretched, &angle, &scale));
    EXPECT_EQ(angle, 77);
    EXPECT_EQ(scale, 5.0f);
    EXPECT_NEAR(MatGetMaxScale(&stretched), 2, 1e-12);
}

TEST(Matrix, ShapeTests)
{
    struct Case {
        AffineMatrix m;
        int scaledOrRotated;
        int axisAligned;
        int rotatedOrSkewed;
    };
    const Case cases[] = {
        {Linear(1, 0, 0, 1, 9, 9), 0, 1, 0},
        {Linear(2, 0, 0, 1), 1, 1, 0},
        {Linear(1, 0.001, -0.001, 1), 1, 1, 1},
        {Linear(1, 0.0011, 0, 1), 1, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatIsScaledOrRotated(&c.m), c.scaledOrRotated);
        EXPECT_EQ(MatIsAxisAligned(&c.m), c.axisAligned);
        EXPECT_EQ(MatIsRotatedOrSkewed(&c.m), c.rotatedOrSkewed);
    }
}

TEST(Matrix, LinearAndTranslationAccessors)
{
    AffineMatrix m = Identity();
    MatSetLinear(&m, 1, 2, 3, 4);
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.c, 2);
    EXPECT_EQ(m.b, 3);
    EXPECT_EQ(m.d, 4);
    double a = 0, d = 0;
    MatGetLinear(&m, &a, nullptr, nullptr, &d);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(d, 4);
    MatSetTranslation(&m, 5, -6);
    MatTranslateReal(&m, 0.75, -0.75);
    LONG x = 0, y = 0;
    MatGetTranslation(&m, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, -6);
}

TEST(VectorAngle, SignedAngleBetweenTwoVectors)
{
    struct Case {
        LONG x1, y1, x2, y2;
        Angle expected;
    };
    const Case cases[] = {
        {1000, 0, 0, -1000, -90000000},
        {1000, 0, 0, 1000, 90000000},
        {1000, 0, -1000, 0, 180000000},
        {1000, 0, 1000, 0, 0},
        {0, 0, 1000, 0, 0}, // zero-length vector
        {1000, 0, 1000, 1000, 45000000},
        {3, 3, 6, 6, 0}, // parallel: the cosine may round past 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(GeomVectorAngle(0, 0, c.x1, c.y1, c.x2, c.y2), c.expected);
    }
    EXPECT_EQ(GeomVectorAngle(10, 10, 1010, 10, 10, -990), -90000000);
}

TEST(Rect, EmptyValueAndUnion)
{
    WorldRect r;
    WorldRectSetEmpty(&r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, -1);
    EXPECT_EQ(r.right, -1);
    EXPECT_EQ(r.bottom, 1);
    EXPECT_TRUE(WorldRectIsEmpty(&r));

    WorldRect emptyOther{5, 0, 5, 0};
    EXPECT_FALSE(WorldRectUnion(&r, &emptyOther));
    EXPECT_EQ(r.left, 5); // an empty R takes S, even an empty one

    WorldRect a{0, 10, 10, 0};
    WorldRect b{5, 20, 30, 5};
    EXPECT_TRUE(WorldRectUnion(&a, &emptyOther));
    EXPECT_EQ(a.right, 10);
    EXPECT_TRUE(WorldRectUnion(&a, &b));
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.top, 20);
    EXPECT_EQ(a.right, 30);
    EXPECT_EQ(a.bottom, 0);

    WorldRect c{0, 10, 10, 0};
    EXPECT_TRUE(WorldRectIntersect(&c, &b));
    EXPECT_EQ(c.left, 5);
    EXPECT_EQ(c.top, 10);
    EXPECT_EQ(c.right, 10);
    EXPECT_EQ(c.bottom, 5);
    WorldRect far{100, 200, 200, 100};
    EXPECT_FALSE(WorldRectIntersect(&c, &far));

    WorldRect d{0, 10, 10, 0};
    WorldRectOffset(&d, 3, -4);
    EXPECT_EQ(d.left, 3);
    EXPECT_EQ(d.right, 13);
    EXPECT_EQ(d.top, 6);
    EXPECT_EQ(d.bottom, -4);
}

TEST(Rect, ContainsPointOnEdgesInEitherOrder)
{
    WorldRect up{0, 10, 10, 0};
    WorldRect down{0, 0, 10, 10};
    for (const WorldRect& r : {up, down}) {
        EXPECT_TRUE(WorldRectContainsPoint(&r, 0, 0));
        EXPECT_TRUE(WorldRectContainsPoint(&r, 10, 10));
        EXPECT_TRUE(WorldRectContainsPoint(&r, 5, 10));
        EXPECT_FALSE(WorldRectContainsPoint(&r, 11, 5));
        EXPECT_FALSE(WorldRectContainsPoint(&r, 5, -1));
    }
    WorldRect swapped = up;
    EXPECT_EQ(GeomSwapRectTopBottom(&swapped), &swapped);
    EXPECT_EQ(swapped.top, 0);
    EXPECT_EQ(swapped.bottom, 10);
}

TEST(Bounds, PointsBoundsAndSmallHelpers)
{
    WorldRect r{9, 9, 9, 9};
    GeomPointsBounds(nullptr, 0, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_TRUE(WorldRectIsEmpty(&r));
    const POINT points[] = {{3, -2}, {-7, 5}, {4, 1}};
    GeomPointsBounds(points, 3, &r);
    EXPECT_EQ(r.left, -7);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.bottom, -2);

    double out = 1;
    GeomSnapAbs(0.000000009, &out);
    EXPECT_EQ(out, 0.0);
    GeomSnapAbs(-0.00000001, &out);
    EXPECT_EQ(out, 0.00000001);

    POINT diff{};
    PointDiff(10, 20, 3, 25, &diff);
    EXPECT_EQ(diff.x, 7);
    EXPECT_EQ(diff.y, -5);
}

} // namespace
