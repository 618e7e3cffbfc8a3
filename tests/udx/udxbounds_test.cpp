// The bounds stage: what a path, rectangle, ellipse or image covers once its outline is drawn.
#include "udx/udxbounds.h"

#include "fills/fillrecords.h"
#include "foundation/affine.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

OutlineRecord mitredOutline(LONG width)
{
    OutlineRecord outline;
    OutlineRecordInitDefault(&outline, TRUE);
    outline.width = width;
    outline.lineJoin = 0; // mitered corners reach furthest
    return outline;
}

void expectBox(const WorldRect& got, const WorldRect& want, LONG tolerance = 0)
{
    EXPECT_NEAR(got.left, want.left, tolerance);
    EXPECT_NEAR(got.top, want.top, tolerance);
    EXPECT_NEAR(got.right, want.right, tolerance);
    EXPECT_NEAR(got.bottom, want.bottom, tolerance);
}

const POINT kBoundsSquare[5] = {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}};
const BYTE kBoundsSquareTypes[5] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine,
                              UdxNodeLine | UdxNodeClose};

} // namespace

// Without an outline to draw a path covers its given bounds; with one, the expanded outline's
// extent: a 10000-wide mitered outline of a 100000 square reaches 5000 beyond every side,
// dashed or not.
TEST(UdxBoundsStage, APathCoversItsBoundsOrItsExpandedOutline)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const WorldRect given{-7, 100007, 100007, -7};
    OutlineRecord none = mitredOutline(10000);
    none.flags = (none.flags & ~OutlineKindMask) | OutlineKindNone;
    const OutlineRecord thick = mitredOutline(10000);
    OutlineRecord dashed = mitredOutline(10000);
    dashed.flags = (dashed.flags & ~OutlineKindMask) | OutlineKindDashed;
    dashed.dashCount = 2;
    dashed.dashes[0] = 1;
    dashed.dashes[1] = 1;
    const UdxAttributePair withoutOutline = {nullptr, nullptr, nullptr, 0, nullptr};
    const UdxAttributePair noneDrawn = {nullptr, &none, nullptr, 0, nullptr};
    const UdxAttributePair outlined = {nullptr, &thick, nullptr, 0, nullptr};
    const UdxAttributePair dashedPair = {nullptr, &dashed, nullptr, 0, nullptr};
    struct Case {
        const char* name;
        const UdxAttributePair* pair;
        WorldRect want;
    } cases[] = {
        {"no pair", nullptr, given},
        {"no outline", &withoutOutline, given},
        {"outline that draws nothing", &noneDrawn, given},
        {"thick outline", &outlined, WorldRect{-5000, 105000, 105000, -5000}},
        {"dashed outline", &dashedPair, WorldRect{-5000, 105000, 105000, -5000}},
    };
    WUdxBoundsStage stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldRect extent{};
        ASSERT_EQ(stage.DrawPath(c.pair, 5, kBoundsSquare, kBoundsSquareTypes, &given, &extent), UdxOk);
        expectBox(extent, c.want);
    }
}

// Rectangles and ellipses are measured as the paths they make; the running box starts afresh
// for every shape, so a small shape after a large one gets its own box.
TEST(UdxBoundsStage, RectanglesAndEllipsesAreMeasuredAsTheirPaths)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const OutlineRecord thick = mitredOutline(10000);
    const UdxAttributePair outlined = {nullptr, &thick, nullptr, 0, nullptr};
    WUdxBoundsStage stage;
    WorldRect extent{};
    ASSERT_EQ(stage.DrawRectangle(&outlined, 50000, 50000, 100000, 100000, 0, 0, nullptr, &extent), UdxOk);
    expectBox(extent, WorldRect{-5000, 105000, 105000, -5000});

    // A circle of radius 50000 about the origin: the outline's outer edge lies at 55000.
    ASSERT_EQ(stage.DrawEllipse(&outlined, 0, 0, 50000, 50000, 0, 0, 0, 0, nullptr, &extent), UdxOk);
    expectBox(extent, WorldRect{-55000, 55000, 55000, -55000}, 2);

    // A small rectangle after them, without an outline: its given bounds.
    const WorldRect given{10, 20, 30, 0};
    ASSERT_EQ(stage.DrawRectangle(nullptr, 20, 10, 20, 20, 0, 0, &given, &extent), UdxOk);
    expectBox(extent, given);
}

// A rectangle grows by half the outline's width on every side, an odd width rounded up; the
// ends of the coordinate range hold.
TEST(UdxBoundsStage, AnOutlinedRectangleGrowsByHalfTheWidthRoundedUp)
{
    struct Case {
        LONG width;
        WorldRect rect, want;
    } cases[] = {
        {10000, {0, 100, 200, 0}, {-5000, 5100, 5200, -5000}},
        {10001, {0, 100, 200, 0}, {-5001, 5101, 5201, -5001}},
        {0, {0, 100, 200, 0}, {0, 100, 200, 0}},
        {10000, {INT32_MIN + 1, INT32_MAX - 1, INT32_MAX - 1, INT32_MIN + 1}, {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}},
    };
    WUdxBoundsStage stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const OutlineRecord outline = mitredOutline(c.width);
        WorldRect out{};
        ASSERT_EQ(stage.MeasureOutlinedRect(c.rect, &outline, &out), UdxOk);
        expectBox(out, c.want);
    }
}

// An image's rectangle turned by its matrix covers the box of its four corners; without an out
// rectangle the measure fails.
TEST(UdxBoundsStage, AMappedRectangleCoversItsTurnedCorners)
{
    WUdxBoundsStage stage;
    AffineMatrix quarter;
    MatSetIdentity(&quarter);
    MatRotate(&quarter, 90000000);
    WorldRect out{};
    ASSERT_EQ(stage.MeasureMappedRect(WorldRect{0, 100, 200, 0}, &quarter, &out), UdxOk);
    expectBox(out, WorldRect{-100, 200, 0, 0}, 1);
    ASSERT_EQ(stage.MeasureMappedRect(WorldRect{0, 100, 200, 0}, nullptr, &out), UdxOk);
    expectBox(out, WorldRect{0, 100, 200, 0});
    EXPECT_EQ(stage.MeasureMappedRect(WorldRect{0, 100, 200, 0}, nullptr, nullptr), UdxFailed);
}
