#include "imaging/imgclip.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ClipCase {
    const char* name;
    LONG dWidthImage, dHeightImage, sWidthImage, sHeightImage;
    LONG dx, dy, dWidth, dHeight, sx, sy, sWidth, sHeight;
    BOOL result;
    ImgRect destination, source; // checked when result is TRUE
};

void expectRect(const ImgRect& got, const ImgRect& want, const char* name, const char* which)
{
    EXPECT_EQ(got.left, want.left) << name << " " << which << " left";
    EXPECT_EQ(got.top, want.top) << name << " " << which << " top";
    EXPECT_EQ(got.right, want.right) << name << " " << which << " right";
    EXPECT_EQ(got.bottom, want.bottom) << name << " " << which << " bottom";
}

} // namespace

TEST(ImgClip, RectsTable)
{
    // Rectangles are left, top, right, bottom.
    const std::vector<ClipCase> cases = {
        {"inside", 20, 20, 20, 20, 2, 3, 5, 4, 1, 1, 5, 4, TRUE, {2, 6, 6, 3}, {1, 4, 5, 1}},
        {"destination cut on the left", 5, 5, 20, 20, -3, 0, 10, 5, 0, 0, 10, 5, TRUE, {0, 4, 4, 0}, {3, 4, 7, 0}},
        {"source runs off its right edge", 20, 20, 8, 8, 0, 0, 6, 2, 5, 0, 6, 2, TRUE, {0, 1, 2, 0}, {5, 1, 7, 0}},
        {"source cut at the bottom", 20, 20, 20, 20, 4, 4, 3, 5, 0, -2, 3, 5, TRUE, {4, 8, 6, 6}, {0, 2, 2, 0}},
        {"destination cut at top and right", 6, 6, 20, 20, 4, 4, 5, 5, 0, 0, 5, 5, TRUE, {4, 5, 5, 4}, {0, 1, 1, 0}},
        {"entirely outside the destination", 5, 5, 20, 20, 5, 0, 3, 3, 0, 0, 3, 3, FALSE, {}, {}},
        {"entirely outside the source", 20, 20, 5, 5, 0, 0, 3, 3, -3, 0, 3, 3, FALSE, {}, {}},
        {"zero width", 20, 20, 20, 20, 0, 0, 0, 3, 0, 0, 0, 3, FALSE, {}, {}},
        {"scaled, destination cut on the left", 60, 60, 100, 100, -10, 0, 50, 50, 0, 0, 100, 100, TRUE,
         {0, 49, 39, 0}, {20, 99, 99, 0}},
        {"scaled, destination cut on the right", 30, 60, 100, 100, 0, 0, 50, 50, 0, 0, 100, 100, TRUE,
         {0, 49, 29, 0}, {0, 99, 59, 0}},
        {"scaled, source cut at the bottom", 100, 100, 40, 40, 0, 0, 20, 20, 0, -10, 40, 40, TRUE,
         {0, 19, 19, 5}, {0, 29, 39, 0}},
        {"scaled, enlarging with the source cut on the right", 100, 100, 10, 10, 0, 0, 40, 40, 5, 0, 10, 10, TRUE,
         {0, 39, 19, 0}, {5, 9, 9, 0}},
        {"scaled, zero source size", 100, 100, 10, 10, 0, 0, 40, 40, 0, 0, 0, 10, FALSE, {}, {}},
        {"scaled, outside the source", 100, 100, 10, 10, 0, 0, 40, 40, 10, 0, 5, 5, FALSE, {}, {}},
        {"far corner beyond 32 bits", 20, 20, 20, 20, 0x7FFFFFF0, 0, 100, 3, 0, 0, 100, 3, FALSE, {}, {}},
        {"scaled, far corner beyond 32 bits", 20, 20, 20, 20, 0, 0x7FFFFFF0, 4, 100, 0, 0, 8, 8, FALSE, {}, {}},
    };
    for (const ClipCase& c : cases) {
        ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, c.dWidthImage, c.dHeightImage, 0, 0));
        ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, c.sWidthImage, c.sHeightImage, 0, 0));
        ImgRect d{}, s{};
        BOOL result = ImgClipRects(destination.get(), c.dx, c.dy, c.dWidth, c.dHeight, &d, source.get(), c.sx, c.sy,
                                   c.sWidth, c.sHeight, &s);
        EXPECT_EQ(result, c.result) << c.name;
        if (result && c.result) {
            expectRect(d, c.destination, c.name, "destination");
            expectRect(s, c.source, c.name, "source");
        }
    }
}

TEST(ImgClip, SameSizeTakesTheFullRectangles)
{
    ImgRect destinationFull{0, 9, 9, 0}, sourceFull{0, 3, 3, 0};
    ImgRect s{}, d{};
    EXPECT_TRUE(ImgClipSameSize(&destinationFull, 8, 8, 5, 5, &sourceFull, 2, 2, &s, &d));
    EXPECT_EQ(d.left, 8);
    EXPECT_EQ(d.right, 9);
    EXPECT_EQ(d.top, 9);
    EXPECT_EQ(s.left, 2);
    EXPECT_EQ(s.right, 3);
    EXPECT_EQ(s.top, 3);
    EXPECT_FALSE(ImgClipScaled(nullptr, 0, 0, 1, 1, nullptr, 0, 0, 2, 2, &s, &d));
}
