#include "imaging/imgdrawpath.h"
#include "tests/imaging/imgdraw_test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const DWORD M = IMG_NODE_MOVE, L = IMG_NODE_LINE, E = IMG_NODE_CURVE_END, C = IMG_NODE_CONTROL,
            X = IMG_NODE_CLOSE;

struct DrawFixture : ::testing::Test {
    ContextPtr context{ImgCreatePaintContext()};
    ImgImagePtr image = blankGrey(8, 6);
    void SetUp() override
    {
        ColorValue outline = greyColour(200);
        ImgExchangeSecondaryColor(nullptr, context.get(), &outline);
    }
    BOOL drawPath(const std::vector<ImgPoint>& points, const std::vector<DWORD>& flags)
    {
        ImgPath path{LONG(points.size()), points.data(), flags.data()};
        return ImgDrawPath(context.get(), image.get(), &path);
    }
};

} // namespace

TEST_F(DrawFixture, OpenPathFillsNothingButOutlines)
{
    std::vector<ImgPoint> points{{1, 1}, {6, 1}, {6, 4}};
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    EXPECT_TRUE(drawPath(points, {M, L, L}));
    EXPECT_EQ(countSet(image.get()), 0);

    setStyle(context.get(), IMG_FILL_OUTLINE, greyColour(255));
    EXPECT_TRUE(drawPath(points, {M, L, L | X})); // strokes are never closed
    EXPECT_EQ(picture(image.get()), "........\n"
                                    "........\n"
                                    "......#.\n"
                                    "......#.\n"
                                    ".######.\n"
                                    "........\n");
    EXPECT_EQ(greyAt(image.get(), 1, 1), 200); // the outline colour
    EXPECT_EQ(greyAt(image.get(), 6, 4), 0);   // the last end pixel is left out
}

TEST_F(DrawFixture, ClosedPathFillsWithTheRule)
{
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    EXPECT_TRUE(drawPath({{1, 1}, {6, 1}, {6, 4}, {1, 4}}, {M, L, L, L | X}));
    EXPECT_EQ(countSet(image.get()), 24);
    EXPECT_EQ(greyAt(image.get(), 3, 2), 255);
}

TEST_F(DrawFixture, CloseOnlyOnTheFirstPointDrawsNothing)
{
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    EXPECT_TRUE(drawPath({{1, 1}, {6, 1}, {6, 4}}, {M | X, L, L}));
    EXPECT_EQ(countSet(image.get()), 0);
}

TEST_F(DrawFixture, CurvedPathIsFilled)
{
    image = blankGrey(40, 40);
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    // A lens of two curves between (2, 20) and (38, 20).
    EXPECT_TRUE(drawPath({{2, 20}, {10, 36}, {30, 36}, {38, 20}, {30, 4}, {10, 4}, {2, 20}},
                         {M, C, C, E, C, C, E | X}));
    EXPECT_EQ(greyAt(image.get(), 20, 20), 255);
    EXPECT_EQ(greyAt(image.get(), 20, 31), 255);
    EXPECT_EQ(greyAt(image.get(), 20, 34), 0); // the curve stays under its control points
    EXPECT_EQ(greyAt(image.get(), 2, 30), 0);
}

TEST_F(DrawFixture, MalformedPathFails)
{
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    EXPECT_FALSE(drawPath({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {M, C, E, L | X}));
    setStyle(context.get(), IMG_FILL_OUTLINE, greyColour(255));
    EXPECT_FALSE(drawPath({{1, 1}, {2, 2}}, {M, E}));
}

TEST_F(DrawFixture, PathsMapThroughTheContext)
{
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    ImgPoint offset{2, 1};
    ImgExchangeOffset(nullptr, context.get(), &offset);
    EXPECT_TRUE(drawPath({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {M, L, L, L | X}));
    EXPECT_EQ(picture(image.get()), "........\n"
                                    "........\n"
                                    "........\n"
                                    "..##....\n"
                                    "..##....\n"
                                    "........\n");
}

TEST_F(DrawFixture, Polylines)
{
    ImgPoint one{1, 1};
    EXPECT_FALSE(ImgDrawPolyline(context.get(), image.get(), &one, 1));
    ImgPoint same[] = {{3, 3}, {3, 3}};
    EXPECT_TRUE(ImgDrawPolyline(context.get(), image.get(), same, 2));
    EXPECT_EQ(countSet(image.get()), 0);
    ImgPoint line[] = {{0, 0}, {5, 0}, {5, 3}};
    EXPECT_TRUE(ImgDrawPolyline(context.get(), image.get(), line, 3));
    EXPECT_EQ(countSet(image.get()), 8); // five along the bottom, three up, not (5, 3)
    EXPECT_EQ(greyAt(image.get(), 5, 2), 200);
    EXPECT_EQ(greyAt(image.get(), 5, 3), 0);
    EXPECT_EQ(context->currentPoint.x, 0);
}

TEST_F(DrawFixture, OutlinePolygons)
{
    ImgPoint one{4, 2};
    EXPECT_TRUE(ImgOutlinePolygon(context.get(), image.get(), &one, 1));
    EXPECT_EQ(countSet(image.get()), 1);
    EXPECT_EQ(greyAt(image.get(), 4, 2), 200);

    image = blankGrey(8, 6);
    ImgPoint triangle[] = {{0, 0}, {6, 0}, {0, 5}};
    EXPECT_TRUE(ImgOutlinePolygon(context.get(), image.get(), triangle, 3));
    for (const ImgPoint& p : triangle)
        EXPECT_EQ(greyAt(image.get(), p.x, p.y), 200);
    EXPECT_EQ(greyAt(image.get(), 1, 1), 0); // the inside is left alone
    EXPECT_EQ(greyAt(image.get(), 3, 0), 200);
    EXPECT_EQ(greyAt(image.get(), 0, 3), 200);
    EXPECT_TRUE(ImgOutlinePolygon(context.get(), image.get(), nullptr, 0));
}

TEST_F(DrawFixture, PolygonsByKind)
{
    ImgPoint square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}};
    ImgPoint mapped[5];
    EXPECT_TRUE(ImgMapPolygon(mapped, context.get(), square, 5));
    EXPECT_FALSE(ImgMapPolygon(mapped, context.get(), square, 4));
    EXPECT_FALSE(ImgMapPolygon(mapped, context.get(), square, 0));

    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    EXPECT_TRUE(ImgDrawPolygon(context.get(), image.get(), square, 5));
    EXPECT_EQ(countSet(image.get()), 20);

    image = blankGrey(8, 6);
    setStyle(context.get(), IMG_FILL_OUTLINE, greyColour(255));
    EXPECT_TRUE(ImgDrawPolygon(context.get(), image.get(), square, 5));
    EXPECT_EQ(countSet(image.get()), 14); // the frame only
    EXPECT_EQ(greyAt(image.get(), 3, 2), 0);

    EXPECT_FALSE(ImgDrawPolygon(context.get(), image.get(), square, -1));
    EXPECT_TRUE(ImgDrawPolygon(context.get(), image.get(), square, 0));
    ImgImagePtr noPixels(ImgCreateOnBits(IMG_TYPE_GREY, 4, 4, 0, 0, nullptr));
    EXPECT_FALSE(ImgDrawPolygon(context.get(), noPixels.get(), square, 5));
}

TEST_F(DrawFixture, SmoothPolygonHasPartialEdges)
{
    image = blankGrey(20, 20);
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    context->antiAlias = 1;
    context->paintMode = 3;
    context->blendCode = 7;
    ImgPoint triangle[] = {{2, 2}, {17, 2}, {2, 17}};
    ASSERT_TRUE(ImgDrawPolygon(context.get(), image.get(), triangle, 3));
    EXPECT_EQ(greyAt(image.get(), 5, 5), 255);
    EXPECT_EQ(greyAt(image.get(), 15, 15), 0);
    // Pixels along the slanted edge are partly covered.
    int partial = 0;
    for (LONG x = 2; x < 18; ++x)
        for (LONG y = 2; y < 18; ++y)
            partial += greyAt(image.get(), x, y) > 0 && greyAt(image.get(), x, y) < 255;
    EXPECT_GE(partial, 10);
    EXPECT_EQ(context->antiAlias, 1);
    EXPECT_EQ(context->paintMode, 3u);
    EXPECT_EQ(context->blendCode, 7u);
}
