#include "imaging/imgrect.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

namespace {

void expectRect(const ImgRect& r, LONG left, LONG top, LONG right, LONG bottom, const char* what)
{
    EXPECT_EQ(r.left, left) << what;
    EXPECT_EQ(r.top, top) << what;
    EXPECT_EQ(r.right, right) << what;
    EXPECT_EQ(r.bottom, bottom) << what;
}

} // namespace

TEST(ImgRectOps, IntersectTable)
{
    struct Case {
        const char* name;
        ImgRect a, b;
        BOOL result;
        ImgRect expected;
    };
    const Case cases[] = {
        {"overlap", {0, 9, 9, 0}, {5, 20, 20, 3}, TRUE, {5, 9, 9, 3}},
        {"touch at an edge", {0, 9, 4, 0}, {4, 9, 8, 0}, TRUE, {4, 9, 4, 0}},
        {"one column apart", {0, 9, 4, 0}, {6, 9, 8, 0}, FALSE, {6, 9, 4, 0}},
        {"empty input", {0, -1, -1, 0}, {0, 9, 9, 0}, FALSE, {0, -1, -1, 0}},
        {"empty other", {3, 9, 9, 2}, {5, 1, 6, 3}, FALSE, {0, -1, -1, 0}},
        {"inside", {0, 9, 9, 0}, {2, 3, 4, 1}, TRUE, {2, 3, 4, 1}},
    };
    for (const Case& c : cases) {
        ImgRect out{99, 99, 99, 99};
        EXPECT_EQ(ImgIntersectRects(&out, &c.a, &c.b), c.result) << c.name;
        expectRect(out, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom, c.name);
        EXPECT_EQ(ImgIntersectRects(nullptr, &c.a, &c.b), c.result) << c.name;
    }
}

TEST(ImgRectOps, UnionTable)
{
    ImgRect empty{0, -1, -1, 0}, a{1, 5, 3, 2}, b{-4, 1, 0, -2};
    ImgRect out{7, 7, 7, 7};
    EXPECT_FALSE(ImgUnionRects(&out, &empty, &empty));
    expectRect(out, 7, 7, 7, 7, "untouched");
    EXPECT_TRUE(ImgUnionRects(&out, &empty, &a));
    expectRect(out, 1, 5, 3, 2, "copy of b");
    EXPECT_TRUE(ImgUnionRects(&out, &b, &empty));
    expectRect(out, -4, 1, 0, -2, "copy of a");
    EXPECT_TRUE(ImgUnionRects(&out, &a, &b));
    expectRect(out, -4, 5, 3, -2, "bounds");
}

TEST(ImgRectOps, PointsInflateNormalizeAndImage)
{
    ImgPoint points[] = {{5, 2}, {1, 7}};
    ImgRect out{9, 9, 9, 9};
    EXPECT_FALSE(ImgRectFromPoints(&out, points, 0));
    expectRect(out, 9, 9, 9, 9, "no points");
    EXPECT_TRUE(ImgRectFromPoints(&out, points, 1));
    expectRect(out, 5, 2, 5, 2, "one point");
    EXPECT_TRUE(ImgRectFromPoints(&out, points, 2));
    expectRect(out, 1, 7, 5, 2, "two points");

    ImgRect pixel{3, 4, 3, 4};
    ImgInflateRect(&pixel, -1, -1);
    EXPECT_TRUE(ImgIsRectEmpty(&pixel));
    ImgRect grow{3, 4, 3, 4};
    ImgInflateRect(&grow, 2, 1);
    expectRect(grow, 1, 5, 5, 3, "inflated");
    ImgOffsetRect(&grow, -1, 10);
    expectRect(grow, 0, 15, 4, 13, "offset");

    ImgRect flipped{8, 1, 2, 6};
    ImgNormalizeRect(&flipped, &flipped);
    expectRect(flipped, 2, 6, 8, 1, "normalized in place");

    ImgImagePtr none(ImgCreate(IMG_TYPE_GREY, 0, 0, 0, 0));
    ImgGetRect(&out, none.get());
    expectRect(out, 0, -1, -1, 0, "0 x 0 image");
    EXPECT_TRUE(ImgIsRectEmpty(&out));
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, 6, 4, 0, 0));
    ImgGetRect(&out, image.get());
    expectRect(out, 0, 3, 5, 0, "6 x 4 image");
    ImgRect same = out;
    EXPECT_TRUE(ImgEqualRects(&out, &same));
    same.top = 2;
    EXPECT_FALSE(ImgEqualRects(&out, &same));
}
