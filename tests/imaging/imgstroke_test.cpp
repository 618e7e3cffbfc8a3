#include "imaging/imgstroke.h"

#include "tests/imaging/imgdraw_test_util.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool samePoint(ImgPoint a, ImgPoint b)
{
    return a.x == b.x && a.y == b.y;
}

TEST(ImgSegmentQuad, CornersLieWidthMinusOneApart)
{
    struct {
        const char* name;
        ImgPoint p, q;
        LONG width;
        ImgPoint corners[4];
    } cases[] = {
        {"width 2", {0, 0}, {10, 0}, 2, {{0, 0}, {10, 0}, {10, -1}, {0, -1}}},
        {"width 5", {0, 0}, {10, 0}, 5, {{0, 2}, {10, 2}, {10, -2}, {0, -2}}},
        {"diagonal", {0, 0}, {3, 4}, 6, {{-2, 1}, {1, 5}, {5, 2}, {2, -2}}},
        {"zero length", {4, 7}, {4, 7}, 9, {{4, 7}, {4, 7}, {4, 7}, {4, 7}}},
    };
    for (const auto& c : cases) {
        ImgPoint corners[4];
        ImgSegmentQuad(corners, c.p, c.q, c.width);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(samePoint(corners[i], c.corners[i])) << c.name << " corner " << i;
    }
}

TEST(ImgMiterJoin, CornersOfTheTurn)
{
    struct {
        const char* name;
        ImgPoint previous, vertex, next;
        LONG width;
        BOOL ok;
        ImgPoint inEnd[2], outStart[2]; // incoming c1, c2; outgoing c0, c3
    } cases[] = {
        {"right angle", {0, 0}, {10, 0}, {10, 10}, 3, TRUE, {{9, 1}, {11, -1}}, {{9, 1}, {11, -1}}},
        // The next segment is shorter than the inner corner: the incoming inner corner meets the
        // outgoing outer edge and the outgoing quad keeps its plain start.
        {"short next segment", {0, 0}, {10, 0}, {10, 1}, 5, TRUE, {{12, 2}, {12, -2}}, {{8, 0}, {12, 0}}},
        {"straight on", {0, 0}, {5, 0}, {10, 0}, 3, FALSE, {{5, 1}, {5, -1}}, {{5, 1}, {5, -1}}},
    };
    for (const auto& c : cases) {
        ImgPoint incoming[4], outgoing[4];
        EXPECT_EQ(ImgMiterJoin(c.previous, c.vertex, c.next, incoming, outgoing, c.width), c.ok) << c.name;
        EXPECT_TRUE(samePoint(incoming[1], c.inEnd[0])) << c.name;
        EXPECT_TRUE(samePoint(incoming[2], c.inEnd[1])) << c.name;
        EXPECT_TRUE(samePoint(outgoing[0], c.outStart[0])) << c.name;
        EXPECT_TRUE(samePoint(outgoing[3], c.outStart[1])) << c.name;
    }
}

TEST(ImgIntersectLines, CrossingAndParallel)
{
    ImgLine horizontal, vertical, other;
    ImgLineFromPoints(&horizontal, {0, 3}, {5, 3});
    ImgLineFromPoints(&vertical, {7, -2}, {7, 9});
    ImgLineFromPoints(&other, {0, 8}, {-4, 8});
    double at[2] = {-1, -1};
    ASSERT_TRUE(ImgIntersectLines(at, &horizontal, &vertical));
    EXPECT_DOUBLE_EQ(at[0], 7);
    EXPECT_DOUBLE_EQ(at[1], 3);
    EXPECT_FALSE(ImgIntersectLines(at, &horizontal, &other));
}

std::string strokeOf(const std::vector<ImgPoint>& points, LONG width, DWORD flags, LONG size, BOOL* result)
{
    ImgImagePtr image = blankGrey(size, size);
    ContextPtr context(ImgCreatePaintContext());
    ColorValue white = greyColour(255);
    ImgExchangeSecondaryColor(nullptr, context.get(), &white);
    *result = ImgStrokePolyline(context.get(), image.get(), points.data(), LONG(points.size()), width, flags);
    return picture(image.get());
}

const std::vector<ImgPoint> kSquare = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};

// A square of side 10 stroked 3 wide: the band runs from 1 to 13 around a hole from 4 to 10.
// The miter closes every corner, the start point included; plain quads leave them open.
TEST(ImgStrokePolyline, ClosedSquareByJoinStyle)
{
    const std::string miter = "................\n"
                              "................\n"
                              ".#############..\n"
                              ".#############..\n"
                              ".#############..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".#############..\n"
                              ".#############..\n"
                              ".#############..\n"
                              "................\n";
    const std::string plain = "................\n"
                              "................\n"
                              "..###########...\n"
                              ".#############..\n"
                              ".#############..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".###.......###..\n"
                              ".#############..\n"
                              ".#############..\n"
                              "..###########...\n"
                              "................\n";
    BOOL result = FALSE;
    EXPECT_EQ(strokeOf(kSquare, 3, IMG_JOIN_MITER | IMG_STROKE_CLOSED, 16, &result), miter);
    EXPECT_TRUE(result);
    EXPECT_EQ(strokeOf(kSquare, 3, IMG_JOIN_PLAIN | IMG_STROKE_CLOSED, 16, &result), plain);
    EXPECT_TRUE(result);
}

// Discs of the pen's width at both ends round the segment off.
TEST(ImgStrokePolyline, RoundJoinsPutDiscsAtTheEnds)
{
    BOOL result = FALSE;
    EXPECT_EQ(strokeOf({{4, 4}, {11, 4}}, 5, IMG_JOIN_ROUND, 16, &result).substr(9 * 17),
              "...##########...\n"
              "..############..\n"
              "..############..\n"
              "..############..\n"
              "...##########...\n"
              "................\n"
              "................\n");
    EXPECT_TRUE(result);
}

TEST(ImgStrokePolyline, UTurnUnderMiterDrawsNoSpike)
{
    BOOL result = FALSE;
    std::string picture = strokeOf({{2, 2}, {12, 2}, {7, 2}}, 3, IMG_JOIN_MITER, 16, &result);
    EXPECT_TRUE(result);
    std::string band = "..###########...\n";
    EXPECT_EQ(picture.substr(12 * 17), band + band + band + std::string(16, '.') + "\n");
}

TEST(ImgStrokePolyline, OnePixelWidthDrawsLinesAndClosesThem)
{
    BOOL result = FALSE;
    const std::vector<ImgPoint> triangle = {{1, 1}, {6, 1}, {1, 6}};
    std::string closed = strokeOf(triangle, 1, IMG_JOIN_PLAIN | IMG_STROKE_CLOSED, 8, &result);
    EXPECT_TRUE(result);
    std::string open = strokeOf(triangle, 1, IMG_JOIN_PLAIN, 8, &result);
    EXPECT_TRUE(result);
    // Pixel (1, 3) lies on the closing segment only (row 3 is text line 4).
    EXPECT_EQ(closed[4 * 9 + 1], '#');
    EXPECT_EQ(open[4 * 9 + 1], '.');
}

TEST(ImgStrokePolyline, RefusalsPaintNothing)
{
    std::string blank;
    for (int row = 0; row < 8; ++row)
        blank += "........\n";
    struct {
        const char* name;
        std::vector<ImgPoint> points;
        LONG width;
        DWORD flags;
    } cases[] = {
        {"one point", {{3, 3}}, 3, IMG_JOIN_PLAIN},
        {"width 0", {{1, 1}, {6, 6}}, 0, IMG_JOIN_PLAIN},
        {"two join styles", {{1, 1}, {6, 6}}, 3, IMG_JOIN_BEVEL | IMG_JOIN_ROUND},
        {"no join style", {{1, 1}, {6, 6}}, 3, 0},
    };
    for (const auto& c : cases) {
        BOOL result = TRUE;
        EXPECT_EQ(strokeOf(c.points, c.width, c.flags, 8, &result), blank) << c.name;
        EXPECT_FALSE(result) << c.name;
    }
}

TEST(ImgStrokePolyline, SmoothStrokeGivesCoverageAndRestoresTheContext)
{
    ImgImagePtr image = blankGrey(12, 12);
    ContextPtr context(ImgCreatePaintContext());
    ColorValue white = greyColour(255);
    ImgExchangeSecondaryColor(nullptr, context.get(), &white);
    context->antiAlias = 1;
    ImgSetScale(context.get(), 1, 1, 1, 1);
    ImgGradient* style = ImgGetGradient(context.get());
    const ImgPoint points[2] = {{2, 2}, {9, 8}};
    ASSERT_TRUE(ImgStrokePolyline(context.get(), image.get(), points, 2, 3, IMG_JOIN_PLAIN));
    EXPECT_EQ(greyAt(image.get(), 5, 5), 255);
    EXPECT_EQ(greyAt(image.get(), 10, 10), 0);
    int partial = 0;
    for (LONG y = 0; y < 12; ++y)
        for (LONG x = 0; x < 12; ++x)
            partial += greyAt(image.get(), x, y) > 0 && greyAt(image.get(), x, y) < 255;
    EXPECT_GT(partial, 6);
    EXPECT_EQ(ImgGetGradient(context.get()), style);
    EXPECT_EQ(context->antiAlias, 1);
}

// The same square moved so that its corners lie below zero keeps its shape: the miter points
// round alike on both sides of zero.
TEST(ImgStrokeBounds, MiterCornersRoundAlikeBelowZero)
{
    std::vector<ImgPoint> moved;
    for (ImgPoint p : kSquare)
        moved.push_back({p.x - 20, p.y - 20});
    ImgRect bounds{};
    ASSERT_TRUE(ImgStrokeBounds(&bounds, moved.data(), 4, 3, IMG_JOIN_MITER | IMG_STROKE_CLOSED));
    EXPECT_EQ(bounds.left, -19);
    EXPECT_EQ(bounds.bottom, -19);
    EXPECT_EQ(bounds.right, -7);
    EXPECT_EQ(bounds.top, -7);
}

TEST(ImgStrokeBounds, MiterCornersOfTheSquare)
{
    ImgRect bounds{};
    ASSERT_TRUE(ImgStrokeBounds(&bounds, kSquare.data(), 4, 3, IMG_JOIN_MITER | IMG_STROKE_CLOSED));
    EXPECT_EQ(bounds.left, 1);
    EXPECT_EQ(bounds.bottom, 1);
    EXPECT_EQ(bounds.right, 13);
    EXPECT_EQ(bounds.top, 13);
    EXPECT_FALSE(ImgStrokeBounds(&bounds, kSquare.data(), 1, 3, IMG_JOIN_MITER));
}

} // namespace
