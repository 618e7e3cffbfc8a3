// The graphics layer's affine matrix.
#include "graphics/affinematrix.h"

#include "platform/framework/exceptions.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

WAffineMatrix Matrix(double a, double b, double tx, double c, double d, double ty)
{
    const double elements[6] = {a, b, tx, c, d, ty};
    return WAffineMatrix(elements);
}

Bytes Stored(WAffineMatrix& m)
{
    return StoreBytes([&](CArchive& ar) { m.Serialize(ar); });
}

POINT Map(const WAffineMatrix& m, LONG x, LONG y)
{
    POINT p = {x, y};
    m.TransformPoints(&p, 1);
    return p;
}

TEST(WAffineMatrixTest, NewMatrixIsTheIdentity)
{
    WAffineMatrix m;
    EXPECT_EQ(m.IsIdentity(), 1);
    EXPECT_EQ(Map(m, 12, -7).x, 12);
    // -0.0 differs from the identity's bytes.
    EXPECT_EQ(Matrix(1, -0.0, 0, 0, 1, 0).IsIdentity(), 0);
}

TEST(WAffineMatrixTest, PointsRoundHalfAwayFromZero)
{
    WAffineMatrix half = Matrix(0.5, 0, 0, 0, 0.5, 0);
    const LONG cases[][2] = {{5, 3}, {-5, -3}, {1, 1}, {-1, -1}, {0, 0}, {4, 2}, {-3, -2}};
    for (const auto& c : cases) {
        POINT p = Map(half, c[0], c[0]);
        EXPECT_EQ(p.x, c[1]) << c[0];
        EXPECT_EQ(p.y, c[1]) << c[0];
    }
}

TEST(WAffineMatrixTest, TransformPointsWithNoCountDoesNothing)
{
    WAffineMatrix m = Matrix(2, 0, 5, 0, 2, 5);
    POINT p = {1, 1};
    m.TransformPoints(&p, 0);
    m.TransformPoints(&p, -1);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1);
}

TEST(WAffineMatrixTest, InversionThreshold)
{
    WAffineMatrix nearSingular = Matrix(1e-9, 0, 5, 0, 1, 7);
    EXPECT_EQ(nearSingular.Invert(), 0);
    EXPECT_EQ(Stored(nearSingular), Bytes(48, 0));

    WAffineMatrix atThreshold = Matrix(1e-8, 0, 0, 0, 1, 0);
    EXPECT_EQ(atThreshold.Invert(), 1);
    EXPECT_DOUBLE_EQ(atThreshold.GetElements().a, 1e8);

    WAffineMatrix m = Matrix(2, 1, 100, -1, 3, -50);
    WAffineMatrix inverse(m);
    ASSERT_EQ(inverse.Invert(), 1);
    m.Concatenate(inverse);
    POINT p = Map(m, 1234, -5678);
    EXPECT_EQ(p.x, 1234);
    EXPECT_EQ(p.y, -5678);
}

TEST(WAffineMatrixTest, WholeTurnsLeaveTheStoredBytesIdentical)
{
    WAffineMatrix m = Matrix(0.3, -1.7, 12345.5, 2.25, 0.9, -987.25);
    Bytes before = Stored(m);
    for (int angle : {0, 3600, -3600, 7200}) {
        m.Rotate(angle);
        m.RotateAbout(angle, 1000, -2000);
    }
    EXPECT_EQ(Stored(m), before);
}

TEST(WAffineMatrixTest, RotationTurnsCounterClockwise)
{
    WAffineMatrix m;
    m.Rotate(900);
    POINT p = Map(m, 1000, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 1000);

    WAffineMatrix half = Matrix(1, 2, 3, 4, 5, 6);
    half.Rotate(1800);
    const AffineMatrix& e = half.GetElements();
    EXPECT_NEAR(e.a, -1, 1e-12);
    EXPECT_NEAR(e.b, -2, 1e-12);
    EXPECT_NEAR(e.tx, -3, 1e-12);
    EXPECT_NEAR(e.c, -4, 1e-12);
    EXPECT_NEAR(e.d, -5, 1e-12);
    EXPECT_NEAR(e.ty, -6, 1e-12);

    WAffineMatrix about;
    about.RotateAbout(900, 100, 100);
    p = Map(about, 200, 100);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
}

TEST(WAffineMatrixTest, ScaleAboutLeavesAFactorOfOneAlone)
{
    WAffineMatrix m = Matrix(0.1, 0.2, 0.3, 0.4, 0.5, 0.6);
    Bytes before = Stored(m);
    m.ScaleAbout(1.0f, 1.0f, 0, 0);
    EXPECT_EQ(Stored(m), before);

    m.ScaleAbout(1.0f, 2.0f, 0, 0);
    EXPECT_EQ(m.GetElements().a, 0.1);
    EXPECT_EQ(m.GetElements().tx, 0.3);
    EXPECT_EQ(m.GetElements().d, 1.0);

    WAffineMatrix about;
    about.ScaleAbout(2.0f, 0.5f, 10, 10);
    POINT p = Map(about, 20, 30);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 20);
}

TEST(WAffineMatrixTest, SkewShearsXThenY)
{
    WAffineMatrix m;
    m.SkewAbout(450, 0, 0, 0);
    POINT p = Map(m, 0, 100);
    EXPECT_EQ(p.x, -100);
    EXPECT_EQ(p.y, 100);

    WAffineMatrix both;
    both.SkewAbout(0, 450, 0, 100);
    p = Map(both, 100, 100);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
}

TEST(WAffineMatrixTest, ConcatenateAppliesThisFirst)
{
    WAffineMatrix m;
    m.Translate(100, 0);
    WAffineMatrix turn;
    turn.Rotate(900);
    m.Concatenate(turn);
    POINT p = Map(m, 0, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 100);
}

TEST(WAffineMatrixTest, AxisAlignmentTolerance)
{
    EXPECT_EQ(Matrix(1, 0.001, 0, -0.001, 1, 0).IsAxisAligned(), 1);
    EXPECT_EQ(Matrix(1, 0.0011, 0, 0, 1, 0).IsAxisAligned(), 0);
    EXPECT_EQ(Matrix(1, 0, 0, -0.0011, 1, 0).IsAxisAligned(), 0);
}

TEST(WAffineMatrixTest, StoredFormIsTheSixDoublesInMemberOrder)
{
    WAffineMatrix m = Matrix(1.5, -2.0, 3.25, 0.1, -0.0, 1e300);
    Bytes bytes = Stored(m);
    ASSERT_EQ(bytes.size(), 48u);
    const double expected[6] = {1.5, -2.0, 3.25, 0.1, -0.0, 1e300};
    for (int i = 0; i < 6; ++i) {
        uint64_t bits = 0;
        std::memcpy(&bits, &expected[i], 8);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(bytes[i * 8 + k], static_cast<BYTE>(bits >> (8 * k))) << i;
    }
    WAffineMatrix loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(Stored(loaded), bytes);
}

TEST(WAffineMatrixTest, TruncatedStoredFormThrows)
{
    WAffineMatrix m;
    Bytes bytes = Stored(m);
    bytes.resize(40);
    WAffineMatrix loaded;
    EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }),
                 CArchiveException);
}

} // namespace
