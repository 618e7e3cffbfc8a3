#include "imaging/imgwarp.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "tests/imaging/imgdraw_test_util.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A grey image whose pixel (x, y) is 10 + 10 y + x: every pixel tells where it came from.
ImgImagePtr numberedGrey(LONG width, LONG height)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, width, height, 0, 0));
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            *ImgPixelAddress(image.get(), x, y) = static_cast<BYTE>(10 + 10 * y + x);
    return image;
}

// Grey rows top first, values separated by blanks.
std::string rows(const ImgImage* image)
{
    std::string text;
    for (LONG y = image->height - 1; y >= 0; --y) {
        for (LONG x = 0; x < image->width; ++x)
            text += std::to_string(greyAt(image, x, y)) + (x + 1 < image->width ? " " : "");
        text += '\n';
    }
    return text;
}

class ImgWarpTest : public ::testing::Test {
protected:
    ContextPtr context{ImgCreatePaintContext()};
    ImgImagePtr source = numberedGrey(5, 5);
    const ImgRect whole{0, 4, 4, 0};

    ImgImage* warp(ImgImage* destination, std::vector<ImgPoint> points, const ImgImage* from = nullptr)
    {
        return ImgWarpToQuad(context.get(), destination, from != nullptr ? from : source.get(), &whole, points.data());
    }
};

TEST_F(ImgWarpTest, SameRectangleReproducesTheSource)
{
    ImgImagePtr destination = blankGrey(5, 5);
    EXPECT_EQ(destination.get(), warp(destination.get(), {{0, 4}, {4, 4}, {4, 0}, {0, 0}}));
    EXPECT_EQ(rows(source.get()), rows(destination.get()));
}

TEST_F(ImgWarpTest, CornerOrderMirrorsAndTurns)
{
    struct Case {
        const char* name;
        std::vector<ImgPoint> points;
        const char* expected;
    };
    const Case cases[] = {
        {"left and right swapped", {{4, 4}, {0, 4}, {0, 0}, {4, 0}},
         "54 53 52 51 50\n44 43 42 41 40\n34 33 32 31 30\n24 23 22 21 20\n14 13 12 11 10\n"},
        {"top and bottom swapped", {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
         "10 11 12 13 14\n20 21 22 23 24\n30 31 32 33 34\n40 41 42 43 44\n50 51 52 53 54\n"},
        // The source's top row runs down the right column, its left column along the top.
        {"a quarter turn", {{4, 4}, {4, 0}, {0, 0}, {0, 4}},
         "10 20 30 40 50\n11 21 31 41 51\n12 22 32 42 52\n13 23 33 43 53\n14 24 34 44 54\n"},
    };
    for (const Case& c : cases) {
        ImgImagePtr destination = blankGrey(5, 5);
        ASSERT_EQ(destination.get(), warp(destination.get(), c.points)) << c.name;
        EXPECT_EQ(c.expected, rows(destination.get())) << c.name;
    }
}

TEST_F(ImgWarpTest, BowTieIsTwoTrianglesMeetingAtTheCrossing)
{
    // P0P1 crosses P2P3 at (4, 4): the left triangle takes the source's left half, the right
    // one its right half, and the space above and below the crossing stays empty.
    ImgImagePtr destination = blankGrey(9, 9);
    ASSERT_EQ(destination.get(), warp(destination.get(), {{0, 8}, {8, 0}, {8, 8}, {0, 0}}));
    EXPECT_EQ("#.......#\n"
              "##.....##\n"
              "###...###\n"
              "####.####\n"
              "####.####\n"
              "####.####\n"
              "###...###\n"
              "##.....##\n"
              "#.......#\n",
              picture(destination.get()));
}

TEST_F(ImgWarpTest, ConcaveQuadrilateralDrawsNothingOutsideItsShape)
{
    // P1 is pulled in towards P3: the shape is an arrowhead with its notch at (3, 3).
    ImgImagePtr destination = blankGrey(8, 8);
    const std::vector<ImgPoint> points{{0, 7}, {3, 3}, {7, 0}, {0, 0}};
    ASSERT_EQ(destination.get(), warp(destination.get(), points));
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x) {
            const ImgPoint q{4 * x + 1, 4 * y + 1};
            ImgPoint P[4];
            for (int i = 0; i < 4; ++i)
                P[i] = {4 * points[i].x, 4 * points[i].y};
            if (!ImgPointInQuad(&q, &P[0], &P[1], &P[2], &P[3]) && (x + y > 7)) {
                EXPECT_EQ(0, greyAt(destination.get(), x, y)) << x << "," << y;
            }
        }
    // The tips at (0, 7) and (7, 0) are single points of their patches and stay empty.
    EXPECT_EQ("........\n"
              "#.......\n"
              "##......\n"
              "###.....\n"
              "####....\n"
              "#####...\n"
              "######..\n"
              "#######.\n",
              picture(destination.get()));
}

TEST_F(ImgWarpTest, PointsOutsideTheDestinationAreClipped)
{
    ImgImagePtr outside = blankGrey(4, 4);
    EXPECT_EQ(outside.get(), warp(outside.get(), {{10, 14}, {14, 14}, {14, 10}, {10, 10}}));
    EXPECT_EQ(0, countSet(outside.get()));

    // Shifted two pixels left and down: the source's top-right 3 x 3 lands in the corner.
    ImgImagePtr shifted = blankGrey(4, 4);
    EXPECT_EQ(shifted.get(), warp(shifted.get(), {{-2, 2}, {2, 2}, {2, -2}, {-2, -2}}));
    EXPECT_EQ("0 0 0 0\n"
              "52 53 54 0\n"
              "42 43 44 0\n"
              "32 33 34 0\n",
              rows(shifted.get()));
}

TEST_F(ImgWarpTest, BilinearAtTheLastColumnInterpolatesRowsOnly)
{
    // A 2 x 2 grey source of columns 0 and 200, rows 0 and 100 stretched to 5 x 5: quarter
    // steps between the pixels, and the last column and row repeat the edge.
    ImgImagePtr small(ImgCreate(IMG_TYPE_GREY, 2, 2, 0, 0));
    *ImgPixelAddress(small.get(), 0, 0) = 0;
    *ImgPixelAddress(small.get(), 1, 0) = 200;
    *ImgPixelAddress(small.get(), 0, 1) = 100;
    *ImgPixelAddress(small.get(), 1, 1) = 200;
    ImgSetResampleMode(context.get(), 2);
    const ImgRect rect{0, 1, 1, 0};
    const ImgPoint points[4] = {{0, 4}, {4, 4}, {4, 0}, {0, 0}};
    ImgImagePtr destination = blankGrey(5, 5);
    ASSERT_EQ(destination.get(), ImgWarpToQuad(context.get(), destination.get(), small.get(), &rect, points));
    // Column x samples source quarter x; pixel (4, y) is on the source's last column.
    // Pixel (1, 1) samples quarter (1, 1): (9 x 0 + 3 x 200 + 3 x 100 + 1 x 200) / 16 = 68.
    EXPECT_EQ("100 125 150 175 200\n"
              "75 106 137 168 200\n"
              "50 87 125 162 200\n"
              "25 68 112 156 200\n"
              "0 50 100 150 200\n",
              rows(destination.get()));
}

TEST_F(ImgWarpTest, NewDestinationFilledWithThePrimaryColourAroundTheShape)
{
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 2, 2, 300, 300));
    ImgFill(rgb.get(), 0);
    const ImgRect rect{0, 1, 1, 0};
    // A triangle-like quadrilateral far from the origin: the new image is its bounding box.
    const ImgPoint points[4] = {{100, 103}, {103, 103}, {103, 100}, {103, 100}};
    ImgImagePtr made(ImgWarpToQuad(context.get(), nullptr, rgb.get(), &rect, points));
    ASSERT_TRUE(made);
    EXPECT_EQ(IMG_TYPE_RGB, made->type);
    EXPECT_EQ(4, made->width);
    EXPECT_EQ(4, made->height);
    EXPECT_EQ(300, made->xResolution);
    // The primary colour is blue 200 (pixel bytes 200, 0, 0); below the diagonal it stays.
    const BYTE* corner = ImgPixelAddress(made.get(), 0, 0);
    EXPECT_EQ(200, corner[0]);
    EXPECT_EQ(0, corner[1]);
    const BYTE* drawn = ImgPixelAddress(made.get(), 3, 3);
    EXPECT_EQ(0, drawn[0]);
}

TEST_F(ImgWarpTest, Refusals)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 16));
    ImgImagePtr paletted(ImgCreatePaletted(table.get(), 5, 5, 8, 1, 0, 0));
    ImgImagePtr nibbles(ImgCreatePaletted(table.get(), 5, 5, 4, 1, 0, 0));
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 5, 5, 0, 0));
    const std::vector<ImgPoint> points{{0, 4}, {4, 4}, {4, 0}, {0, 0}};
    EXPECT_EQ(nullptr, warp(paletted.get(), points)) << "paletted destination";
    EXPECT_EQ(nullptr, warp(rgb.get(), points)) << "destination of another format than the source";
    EXPECT_EQ(nullptr, warp(nullptr, points, nibbles.get())) << "4-bit source";
    EXPECT_EQ(nullptr, ImgWarpToQuad(context.get(), rgb.get(), source.get(), nullptr, points.data()));
    EXPECT_EQ(nullptr, ImgWarpToQuad(context.get(), rgb.get(), source.get(), &whole, nullptr));
    const std::vector<ImgPoint> huge{{0, 0}, {1 << 27, 0}, {1 << 27, 1 << 27}, {0, 1 << 27}};
    EXPECT_EQ(nullptr, warp(nullptr, huge)) << "coordinates whose products overflow";
}

TEST_F(ImgWarpTest, SelectionAndMaskPlaneTravelWithThePixels)
{
    // Only the source's left column is selected; its mask plane holds 10 x column.
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 5, 5, 0, 0));
    ImgFill(bits.get(), 0);
    for (LONG y = 0; y < 5; ++y)
        bits->pixels[y * bits->rowBytes] = 0x80;
    ImgSetSpanMask(source.get(), ImgSpanMaskFromImage(bits.get()));
    ImgMaskPlane* plane = ImgCreateMaskPlane(5, 5);
    for (LONG y = 0; y < 5; ++y)
        for (LONG x = 0; x < 5; ++x)
            plane->bytes[y * plane->stride + x] = static_cast<BYTE>(10 * x);
    ImgSetMask(source.get(), plane);

    ImgImagePtr destination = blankGrey(5, 5);
    ASSERT_EQ(destination.get(), warp(destination.get(), {{4, 4}, {0, 4}, {0, 0}, {4, 0}}));
    ASSERT_NE(nullptr, destination->spanMask);
    ASSERT_NE(nullptr, destination->mask);
    for (LONG y = 0; y < 5; ++y)
        for (LONG x = 0; x < 5; ++x) {
            EXPECT_EQ(x == 4, ImgSpanMaskContains(destination->spanMask, x, y) != FALSE) << x << "," << y;
            EXPECT_EQ(10 * (4 - x), destination->mask->bytes[y * destination->mask->stride + x]);
        }
}

TEST_F(ImgWarpTest, ProgressCanStopTheWarp)
{
    struct Calls {
        std::vector<LONG> done;
        LONG total = 0;
    } calls;
    context->progressData = reinterpret_cast<LPARAM>(&calls);
    context->progressProc = [](LONG done, LONG total, LPARAM data) -> BOOL {
        auto* c = reinterpret_cast<Calls*>(data);
        c->done.push_back(done);
        c->total = total;
        return TRUE;
    };
    ImgImagePtr destination = blankGrey(5, 5);
    ASSERT_EQ(destination.get(), warp(destination.get(), {{0, 4}, {4, 4}, {4, 0}, {0, 0}}));
    // A convex quadrilateral is one patch on a scale of 100, reported after each row.
    EXPECT_EQ(100, calls.total);
    ASSERT_EQ(5u, calls.done.size());
    EXPECT_EQ(20, calls.done[0]);
    EXPECT_EQ(100, calls.done.back());

    context->progressProc = [](LONG, LONG, LPARAM) -> BOOL { return FALSE; };
    EXPECT_EQ(nullptr, warp(nullptr, {{0, 4}, {4, 4}, {4, 0}, {0, 0}}));
}

struct InQuadCase {
    const char* name;
    ImgPoint point;
    bool inside;
};

TEST(ImgWarpGeometryTest, PointInQuad)
{
    const ImgPoint P[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    const InQuadCase cases[] = {
        {"centre", {4, 4}, true},     {"left of it", {-1, 4}, false}, {"right of it", {9, 4}, false},
        {"on the bottom edge's row", {4, 0}, false}, {"on the left edge", {0, 4}, false},
    };
    for (const InQuadCase& c : cases)
        EXPECT_EQ(c.inside, ImgPointInQuad(&c.point, &P[0], &P[1], &P[2], &P[3]) != FALSE) << c.name;
}

TEST(ImgWarpGeometryTest, IntersectSegments)
{
    const ImgPoint p{0, 0}, q{8, 8}, r{0, 8}, s{8, 0}, t{4, 4}, far{20, 0}, far2{20, 8};
    ImgPoint x{};
    ASSERT_TRUE(ImgIntersectSegments(&x, &p, &q, &r, &s, FALSE));
    EXPECT_EQ(4, x.x);
    EXPECT_EQ(4, x.y);
    EXPECT_FALSE(ImgIntersectSegments(&x, &p, &t, &r, &s, FALSE)) << "meeting at an end is no crossing";
    EXPECT_FALSE(ImgIntersectSegments(&x, &s, &far, &r, &p, FALSE)) << "the lines cross outside the segments";
    ASSERT_TRUE(ImgIntersectSegments(&x, &s, &far, &r, &p, TRUE));
    EXPECT_EQ(0, x.x);
    EXPECT_EQ(0, x.y);
    EXPECT_FALSE(ImgIntersectSegments(&x, &s, &far, &r, &far2, TRUE)) << "parallel";
    // Truncation toward zero: the lines y = x / 3 and x = 1 meet at (1, 0.33).
    const ImgPoint a{0, 0}, b{3, 1}, c{1, -5}, d{1, 5};
    ASSERT_TRUE(ImgIntersectSegments(&x, &a, &b, &c, &d, FALSE));
    EXPECT_EQ(1, x.x);
    EXPECT_EQ(0, x.y);
}

TEST(ImgWarpGeometryTest, SplitSourcePointFollowsTheLongerAxis)
{
    const ImgPoint a{0, 40}, b{40, 40};
    ImgPoint out{};
    // The destination edge runs mostly down: the fraction is taken on y (3 of 12).
    const ImgPoint from{0, 12}, to{2, 0}, x{1, 9};
    ImgSplitSourcePoint(&out, &a, &b, &x, &from, &to);
    EXPECT_EQ(10, out.x);
    EXPECT_EQ(40, out.y);
    // Mostly across: taken on x (1 of 3), the product first.
    const ImgPoint across{3, 1}, x2{1, 0}, zero{0, 0};
    ImgSplitSourcePoint(&out, &a, &b, &x2, &zero, &across);
    EXPECT_EQ(13, out.x);
}

TEST(ImgWarpGeometryTest, Clockwise)
{
    const ImgPoint ccw[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const ImgPoint cw[4] = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    EXPECT_FALSE(ImgIsClockwise(ccw, 4));
    EXPECT_TRUE(ImgIsClockwise(cw, 4));
}

} // namespace
