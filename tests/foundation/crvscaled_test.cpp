// Curve piece counts measured on a scaled device context.
#include "foundation/crv.h"

#include "foundation/scaleddc.h"

#include <gtest/gtest.h>

namespace {

// A one-inch curve (254000 world units across) and a record at 96 pixels an inch, y up.
class CrvScaledTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dc = SdcCreateCompatibleDC(nullptr);
        ASSERT_NE(m_dc, nullptr);
        SdcSetWindowExt(m_dc, 254000, -254000, nullptr);
        SdcSetViewportExt(m_dc, 96, 96, nullptr);
    }
    void TearDown() override { SdcDeleteDC(m_dc); }

    ScaledDC* m_dc = nullptr;
    const POINT m_curve[4] = {{0, 0}, {80000, 120000}, {170000, 120000}, {254000, 0}};
};

TEST_F(CrvScaledTest, PiecesFollowTheSizeOnTheDevice)
{
    EXPECT_EQ(CrvBezierPieces(m_curve, 32), 32); // 254000 world units
    EXPECT_EQ(CrvBezierPieces(m_dc, m_curve, 32), 8); // 96 pixels
    EXPECT_EQ(CrvBezierPieces(nullptr, m_curve, 32), 32);
    // At 1000 pixels an inch the curve is large on the device again.
    SdcSetViewportExt(m_dc, 1000, 1000, nullptr);
    EXPECT_EQ(CrvBezierPieces(m_dc, m_curve, 32), 32);
}

TEST_F(CrvScaledTest, FlatteningAndPathSizesUseTheDeviceCount)
{
    POINT out[33];
    EXPECT_EQ(CrvFlattenBezierAuto(m_dc, m_curve, out, 32), 8);
    EXPECT_EQ(out[8].x, 254000);
    EXPECT_EQ(CrvFlattenBezierAuto(nullptr, m_curve, out, 32), 32);

    const POINT points[5] = {{0, 0}, {0, 0}, {80000, 120000}, {170000, 120000}, {254000, 0}};
    const BYTE types[5] = {NodeMoveTo, NodeLineTo, NodeControl, NodeControl, NodeCurveTo};
    EXPECT_EQ(CrvFlatPointCount(points, types, 5, 32), 1 + 1 + 32);
    EXPECT_EQ(CrvFlatPointCount(m_dc, points, types, 5, 32), 1 + 1 + 8);
    EXPECT_EQ(CrvFlatPointCount(nullptr, points, types, 5, 32), 1 + 1 + 32);
}

} // namespace
