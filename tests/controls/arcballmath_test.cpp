// The arcball's geometry, lighting and preview model.
#include "controls/arcball.h"
#include "controls/arcballmemdc.h"
#include "controls/arcballmodel.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr double kTol = 1e-9;

void expectVector(const WVector3& v, double x, double y, double z, double tol = kTol)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

WQuaternion aboutAxis(double x, double y, double z, double angle)
{
    double s = std::sin(angle / 2);
    return {x * s, y * s, z * s, std::cos(angle / 2)};
}

TEST(ArcballMath, SnapAngleGoesToTheNearestStepHalvesAwayFromZero)
{
    const struct {
        double angle;
        double expected;
    } cases[] = {
        {0.1, M_PI / 24}, {-0.1, -M_PI / 24}, {0.05, 0}, {0.2, 2 * M_PI / 24}, {-0.2, -2 * M_PI / 24},
        {M_PI / 48, M_PI / 24}, {M_PI, M_PI}, {-M_PI / 2, -M_PI / 2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ArcSnapAngle(c.angle, 24), c.expected, kTol) << c.angle;
    EXPECT_TRUE(std::signbit(ArcSnapAngle(-0.0, 24)));
}

TEST(ArcballMath, ArcSegmentCounts)
{
    const struct {
        double angle;
        int segments;
    } cases[] = {{M_PI / 2, 16}, {2 * M_PI, 64}, {M_PI, 32}, {-M_PI, 32}, {1e-9, 1}, {0, 0}, {4 * M_PI, 64}};
    for (const auto& c : cases)
        EXPECT_EQ(BallArcSegments(c.angle), c.segments) << c.angle;
}

TEST(ArcballMath, NormalizeRefusesZeroLength)
{
    WVector3 zero{0, 0, 0};
    EXPECT_FALSE(zero.Normalize());
    expectVector(zero, 0, 0, 0);
    WVector3 v{3, 0, 4};
    EXPECT_TRUE(v.Normalize());
    expectVector(v, 0.6, 0, 0.8);
}

TEST(ArcballMath, AzimuthAndPolar)
{
    EXPECT_EQ(WVector3({-0.0, 0.0, 1}).Azimuth(), 0.0);
    EXPECT_NEAR(WVector3({0, 1, 0}).Azimuth(), M_PI / 2, kTol);
    EXPECT_NEAR(WVector3({-1, -1, 0}).Azimuth(), -3 * M_PI / 4, kTol);
    EXPECT_EQ(WVector3({0, 0, 0}).Polar(), 0.0);
    EXPECT_NEAR(WVector3({0, 0, -2}).Polar(), M_PI, kTol);
    EXPECT_NEAR(WVector3({1, 0, 1}).Polar(), M_PI / 4, kTol);
}

// The rotation between two ball points turns by twice their angle about their cross product.
TEST(ArcballMath, RotationFromTwoBallPoints)
{
    const double h = std::sqrt(0.5);
    const struct {
        WVector3 from, to;
        WQuaternion expected;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 1}, {0, 0, 0, 1}},
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, 0, -1}},
        // 45 degrees apart: a quarter turn about the axis named.
        {{0, 0, 1}, {h, 0, h}, aboutAxis(0, 1, 0, M_PI / 2)},
        {{0, 0, 1}, {0, h, h}, aboutAxis(-1, 0, 0, M_PI / 2)},
        {{1, 0, 0}, {h, h, 0}, aboutAxis(0, 0, 1, M_PI / 2)},
    };
    for (const auto& c : cases) {
        WQuaternion q = WQuaternion::FromBallPoints(c.from, c.to);
        EXPECT_NEAR(q.x, c.expected.x, kTol);
        EXPECT_NEAR(q.y, c.expected.y, kTol);
        EXPECT_NEAR(q.z, c.expected.z, kTol);
        EXPECT_NEAR(q.w, c.expected.w, kTol);
    }
}

TEST(ArcballMath, RotateVectorQuarterTurns)
{
    const struct {
        WQuaternion q;
        WVector3 v, expected;
    } cases[] = {
        {aboutAxis(0, 0, 1, M_PI / 2), {1, 0, 0}, {0, 1, 0}},
        {aboutAxis(1, 0, 0, M_PI / 2), {0, 1, 0}, {0, 0, 1}},
        {aboutAxis(0, 1, 0, M_PI / 2), {0, 0, 1}, {1, 0, 0}},
        {aboutAxis(1, 0, 0, M_PI), {0, 0, 1}, {0, 0, -1}},
    };
    for (const auto& c : cases)
        expectVector(WQuaternion::RotateVector(c.q, c.v), c.expected.x, c.expected.y, c.expected.z);
}

TEST(ArcballMath, MultiplyAppliesTheRightOperandFirst)
{
    WQuaternion aboutZ = aboutAxis(0, 0, 1, M_PI / 2);
    WQuaternion aboutX = aboutAxis(1, 0, 0, M_PI / 2);
    // x about z gives y, then y about x gives z.
    WQuaternion both = WQuaternion::Multiply(aboutX, aboutZ);
    expectVector(WQuaternion::RotateVector(both, {1, 0, 0}), 0, 0, 1);
    EXPECT_NEAR(std::sqrt(both.x * both.x + both.y * both.y + both.z * both.z + both.w * both.w), 1.0, kTol);
    WQuaternion identity;
    WQuaternion same = WQuaternion::Multiply(identity, aboutX);
    EXPECT_EQ(same.x, aboutX.x);
    EXPECT_EQ(same.w, aboutX.w);
    EXPECT_NEAR(aboutX.Angle(), M_PI / 2, kTol);
}

TEST(ArcballMath, AngleOfARotationWhoseWPassesOneByRounding)
{
    // A product of unit quaternions can leave w a rounding step past +-1.
    const struct {
        double w;
        double angle;
    } cases[] = {{1 + 2e-16, 0}, {-1 - 2e-16, 2 * M_PI}};
    for (const auto& c : cases) {
        WQuaternion q;
        q.w = c.w;
        EXPECT_DOUBLE_EQ(q.Angle(), c.angle) << c.w;
    }
}

TEST(ArcballMath, StepVectorTurnsAPerpendicularVectorByTheFullAngle)
{
    double a = M_PI / 6;
    WQuaternion step{0, 0, std::sin(a), std::cos(a)};
    expectVector(WQuaternion::StepVector(step, {1, 0, 0}), std::cos(a), std::sin(a), 0);
}

TEST(ArcballMath, CleanZeroesNoise)
{
    WQuaternion q{1e-14, 0.5, -1e-13, 1e-17};
    q.Clean();
    EXPECT_EQ(q.x, 0.0);
    EXPECT_EQ(q.y, 0.5);
    EXPECT_EQ(q.z, 0.0);
    EXPECT_EQ(q.w, 0.0);
    WQuaternion kept{3e-13, 0, 0, 3e-16};
    kept.Clean();
    EXPECT_EQ(kept.x, 3e-13);
    EXPECT_EQ(kept.w, 3e-16);
}

TEST(ArcballMath, MappingTruncatesTowardZero)
{
    WBallMapping m{10, -10, 50, 40};
    POINT p = m.BallToClient({0.55, -0.55, 0.9});
    EXPECT_EQ(p.x, 55);
    EXPECT_EQ(p.y, 45);
    p = m.BallToClient({-0.19, 0.19, 0});
    EXPECT_EQ(p.x, 49);
    EXPECT_EQ(p.y, 39);
    WVector3 v = m.ClientToBall({60, 30});
    expectVector(v, 1, 1, 0);
}

TEST(ArcballLight, IntensitiesAndShading)
{
    WLightModel lights;
    lights.ambient.SetColour(RGB(96, 96, 96));
    lights.directional.SetColour(RGB(160, 160, 160));
    EXPECT_EQ(lights.ambient.red, 96);
    EXPECT_EQ(lights.directional.red, 160);
    WAmbientLight full;
    full.SetColour(RGB(255, 128, 0));
    EXPECT_EQ(full.red, 256);
    EXPECT_EQ(full.green, 128);
    EXPECT_EQ(full.blue, 0);
    EXPECT_EQ(lights.directional.fixedDirection.x, -73);
    EXPECT_EQ(lights.directional.fixedDirection.z, 73);
    // Facing the viewer: 96 + trunc(160 × 0.57735) = 188.
    EXPECT_EQ(lights.ShadeColour(RGB(255, 0, 0), {}, {0, 0, 1}), RGB(187, 0, 0));
    // Facing away from the light: ambient only.
    EXPECT_EQ(lights.ShadeColour(RGB(0, 0, 255), {}, {0, 0, -1}), RGB(0, 0, 95));
    EXPECT_EQ(lights.LightColour({0, 0, 1}), RGB(187, 187, 187));
    // A strong light is limited to 256 per channel.
    WLightModel bright;
    EXPECT_EQ(bright.ShadeColour(RGB(200, 100, 50), {}, {0, 0, 1}), RGB(200, 100, 50));
    // Fixed point: (73 × 128 × 3 × ... ) >> 7 along the light itself.
    WFixedVector towards{-128, 128, 128};
    // d = (73·128·3) >> 7 = 219; each channel adds 219 × 160 / 128 = 273, limited to 256.
    EXPECT_EQ(lights.LightColourFixed(towards, 7), RGB(255, 255, 255));
    WFixedVector front{0, 0, 128};
    // d = 73; adds 73 × 160 / 128 = 91; 187 × 255 >> 8 = 186.
    EXPECT_EQ(lights.LightColourFixed(front, 7), RGB(186, 186, 186));
}

TEST(ArcballLight, RotatingTheDirectionalLightKeepsItsFixedForm)
{
    WDirectionalLight light;
    light.SetDirection({1, 0, 0});
    light.Rotate(aboutAxis(0, 0, 1, M_PI / 2));
    expectVector(light.direction, 0, 1, 0);
    EXPECT_EQ(light.fixedDirection.x, 0);
    EXPECT_EQ(light.fixedDirection.y, 128);
}

WLightModel controlLights()
{
    WLightModel lights;
    lights.ambient.SetColour(RGB(96, 96, 96));
    lights.directional.SetColour(RGB(160, 160, 160));
    return lights;
}

TEST(ArcballModel, CubeIsStaleUntilShadedAndOrdersFacesByDepth)
{
    WShadedCube cube;
    cube.SetSize(1);
    EXPECT_EQ(cube.Translate({0.5, 0, 0}), -1);
    EXPECT_EQ(cube.Draw(nullptr, WBallMapping{}), -1);
    EXPECT_EQ(cube.Shade(controlLights()), 1);
    EXPECT_EQ(cube.flags(), 0u);
    // Normal z: face 0 +1, faces 2..5 0 (kept in index order), face 1 −1.
    const int order[6] = {0, 2, 3, 4, 5, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cube.faceOrder(i).index, order[i]) << i;
    EXPECT_EQ(cube.Translate({0, 0.5, 0}), 1);
    EXPECT_EQ(cube.SetFaceColour(RGB(0, 0, 255), 1), -1);
    EXPECT_EQ(cube.flags(), static_cast<DWORD>(WShadedCube::kColoursStale));
}

TEST(ArcballModel, RingPlacesSevenCubesOnAnOctagon)
{
    WCubeRing ring;
    EXPECT_EQ(ring.Setup(0.375), -1);
    expectVector(ring.position(6), 0.452665, -0.452665, 0, 1e-6);
    expectVector(ring.position(3), -0.640165, 0, 0, 1e-6);
    for (int i = 0; i < WCubeRing::kPositions; ++i) {
        EXPECT_NEAR(ring.position(i).Length(), 0.640165, 1e-6) << i;
        // Even places take the cube turned by 45 degrees about z.
        const WShadedCube& cube = ring.cubeAt(i);
        EXPECT_NEAR(cube.normal(4).x, i % 2 == 0 ? std::sqrt(0.5) : 1.0, 1e-9) << i;
    }
    EXPECT_EQ(ring.Draw(nullptr, WBallMapping{}), -1);
}

TEST(ArcballModel, RingShadingShowsFaceOneAfterAHalfTurn)
{
    WLightModel lights = controlLights();
    WCubeRing ring;
    ring.Setup(0.375);
    ring.SetColours(RGB(255, 0, 0), RGB(0, 0, 255));
    ring.Shade(lights);
    // Front face of every cube: red 187.
    for (int i = 0; i < WCubeRing::kPositions; ++i) {
        const WShadedCube& cube = ring.cubeAt(i);
        EXPECT_EQ(cube.shadedColour(cube.faceOrder(0).index), RGB(187, 0, 0)) << i;
    }
    ring.Rotate(aboutAxis(1, 0, 0, M_PI));
    EXPECT_TRUE(ring.dirty());
    ring.Shade(lights);
    const WShadedCube& cube = ring.cubeAt(0);
    EXPECT_EQ(cube.faceOrder(0).index, 1);
    EXPECT_EQ(cube.shadedColour(1), RGB(0, 0, 187));
    // The depth order follows the turned places: z stays 0 for a turn about x in the plane,
    // so a further tilt puts the top place (P1, now at −y) in front.
    ring.Rotate(aboutAxis(1, 0, 0, M_PI / 4));
    EXPECT_EQ(ring.depthOrder(WCubeRing::kPositions - 1).index, 1);
}

TEST(ArcballModel, RingCopyKeepsItsOwnCubesAndDirtyFlag)
{
    WLightModel lights = controlLights();
    WCubeRing source;
    source.Setup(0.375);
    source.Rotate(aboutAxis(0, 0, 1, 0.3));
    source.Shade(lights);
    WCubeRing copy;
    copy.Setup(0.375);
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.dirty());
    expectVector(copy.position(2), source.position(2).x, source.position(2).y, source.position(2).z);
    // The copy's references name its own cubes, which now equal the source's.
    EXPECT_NE(&copy.cubeAt(0), &source.cubeAt(0));
    EXPECT_NEAR(copy.cubeAt(0).normal(4).x, source.cubeAt(0).normal(4).x, kTol);
    source.Rotate(aboutAxis(0, 0, 1, 0.3));
    EXPECT_NE(copy.cubeAt(0).normal(4).x, source.cubeAt(0).normal(4).x);
}

TEST(ArcballGrid, SnapToGridMovesToSevenAndAHalfDegreeSteps)
{
    WVector3 v{std::sin(0.1) * std::cos(0.2), std::sin(0.1) * std::sin(0.2), std::cos(0.1)};
    WVector3 s = CArcball::SnapToGrid(v);
    EXPECT_NEAR(s.Polar(), M_PI / 24, kTol);
    EXPECT_NEAR(s.Azimuth(), 2 * M_PI / 24, kTol);
}

// A memory DC of 64 × 64 pixels filled white, to draw on and read back.
class ArcballDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = GetDC(nullptr);
        target.Attach(CreateCompatibleDC(screen));
        bitmap = CreateCompatibleBitmap(screen, 64, 64);
        old = SelectObject(target, bitmap);
        RECT all{0, 0, 64, 64};
        FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override
    {
        SelectObject(target, old);
        DeleteObject(bitmap);
        ReleaseDC(nullptr, screen);
    }

    HDC screen = nullptr;
    CDC target;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(ArcballDrawTest, QuarterArcRunsFromTheStartRoundTheAxis)
{
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(target, pen);
    WBallMapping mapping{20, -20, 32, 32};
    BallDrawArc(&target, mapping, {1, 0, 0}, {0, 0, 1}, M_PI / 2);
    SelectObject(target, oldPen);
    DeleteObject(pen);
    // From (52, 32) counter-clockwise on screen towards (32, 12), through (46, 18); the last
    // segment starts at (33, 13).
    EXPECT_EQ(target.GetPixel(52, 32), RGB(0, 0, 0));
    EXPECT_EQ(target.GetPixel(46, 18), RGB(0, 0, 0));
    EXPECT_EQ(target.GetPixel(33, 13), RGB(0, 0, 0));
    // Nothing of the other three quarters.
    EXPECT_EQ(target.GetPixel(12, 32), RGB(255, 255, 255));
    EXPECT_EQ(target.GetPixel(32, 52), RGB(255, 255, 255));
    EXPECT_EQ(target.GetPixel(46, 46), RGB(255, 255, 255));
}

TEST_F(ArcballDrawTest, FrameCollectsDrawingAndCopiesItInOneGo)
{
    WArcballMemDC frame;
    RECT rect{0, 0, 40, 30};
    ASSERT_TRUE(frame.Begin(&target, rect));
    EXPECT_TRUE(frame.IsOpen());
    frame.FillSolidRect(0, 0, 40, 30, RGB(0, 128, 0));
    // Nothing reaches the target before the copy.
    EXPECT_EQ(target.GetPixel(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(frame.Blit(), 1);
    EXPECT_EQ(target.GetPixel(10, 10), RGB(0, 128, 0));
    EXPECT_EQ(target.GetPixel(39, 29), RGB(0, 128, 0));
    EXPECT_EQ(target.GetPixel(40, 30), RGB(255, 255, 255));
    EXPECT_EQ(frame.End(), &target);
    EXPECT_FALSE(frame.IsOpen());
    EXPECT_EQ(frame.FrameRect().right, 1);
    EXPECT_EQ(frame.Blit(), 0);
}

TEST_F(ArcballDrawTest, FrameThatCannotHaveItsBitmapKeepsNothing)
{
    WArcballMemDC frame;
    RECT huge{0, 0, 1 << 20, 1 << 20};
    EXPECT_FALSE(frame.Begin(&target, huge));
    EXPECT_EQ(frame.GetSafeHdc(), nullptr);
    EXPECT_FALSE(frame.IsOpen());
    // The next frame starts afresh with its own rectangle.
    RECT small{0, 0, 8, 8};
    EXPECT_TRUE(frame.Begin(&target, small));
    EXPECT_EQ(frame.FrameRect().right, 8);
    frame.End();
}

TEST_F(ArcballDrawTest, CubeDrawsItsThreeNearestFacesWithTheirShades)
{
    WShadedCube cube;
    cube.SetSize(1);
    cube.SetAllFaceColours(RGB(255, 0, 0));
    // Turned a little about x and y, so that the top and left faces show beside the front.
    cube.Rotate(aboutAxis(1, 0, 0, 0.4));
    cube.Rotate(aboutAxis(0, 1, 0, 0.4));
    WLightModel lights = controlLights();
    cube.Shade(lights);
    WBallMapping mapping{20, -20, 32, 32};
    ASSERT_EQ(cube.Draw(&target, mapping), 1);
    // The centre shows the front face; beyond the corners stays white.
    EXPECT_EQ(target.GetPixel(32, 32), cube.shadedColour(0));
    EXPECT_EQ(target.GetPixel(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(target.GetPixel(61, 61), RGB(255, 255, 255));
    // The front, top and left faces are nearest the viewer; the top one shows above the centre
    // and the left one left of it, each in its own shade.
    EXPECT_EQ(cube.faceOrder(0).index, 0);
    std::set<int> nearest{cube.faceOrder(1).index, cube.faceOrder(2).index};
    EXPECT_EQ(nearest, (std::set<int>{2, 5}));
    EXPECT_EQ(target.GetPixel(32, 22), cube.shadedColour(2));
    EXPECT_EQ(target.GetPixel(22, 32), cube.shadedColour(5));
    EXPECT_NE(cube.shadedColour(2), cube.shadedColour(5));
}

} // namespace
