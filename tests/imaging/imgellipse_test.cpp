#include "imaging/imgellipse.h"

#include "imaging/imgmemory.h"

#include "tests/imaging/imgdraw_test_util.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const ColorValue kWhite = greyColour(255);

std::string filled(LONG width, LONG height, LONG size = 9)
{
    ImgImagePtr image = blankGrey(size, size);
    ContextPtr context(ImgCreatePaintContext());
    EXPECT_TRUE(ImgFillEllipse(context.get(), image.get(), width, height, &kWhite, size / 2, size / 2));
    return picture(image.get());
}

std::string outlined(LONG width, LONG height, LONG size = 9)
{
    ImgImagePtr image = blankGrey(size, size);
    ContextPtr context(ImgCreatePaintContext());
    EXPECT_TRUE(ImgDrawEllipse(context.get(), image.get(), width, height, &kWhite, size / 2, size / 2));
    return picture(image.get());
}

TEST(ImgFillEllipse, BoxesByParityAndOrientation)
{
    // 3 x 3: the five pixels of a plus sign.
    EXPECT_EQ(filled(3, 3, 5), ".....\n"
                               "..#..\n"
                               ".###.\n"
                               "..#..\n"
                               ".....\n");
    // 4 x 4 at (2, 2): even sides add the column and row below the centre, columns 0-3.
    EXPECT_EQ(filled(4, 4, 5), ".....\n"
                               ".##..\n"
                               "####.\n"
                               "####.\n"
                               ".##..\n");
    // Wider than tall: 9 columns by 5 rows, filled in vertical runs.
    EXPECT_EQ(filled(9, 5, 11), "...........\n"
                                "...........\n"
                                "...........\n"
                                "...#####...\n"
                                "..#######..\n"
                                ".#########.\n"
                                "..#######..\n"
                                "...#####...\n"
                                "...........\n"
                                "...........\n"
                                "...........\n");
    EXPECT_EQ(filled(1, 1, 3), "...\n.#.\n...\n");
}

TEST(ImgDrawEllipse, OutlineLiesInsideTheFillOfTheSameBox)
{
    for (LONG width : {3, 4, 5, 7, 8, 9, 12})
        for (LONG height : {3, 4, 5, 9, 11}) {
            const std::string outline = outlined(width, height, 15), fill = filled(width, height, 15);
            bool inside = true;
            int plotted = 0;
            for (size_t i = 0; i < outline.size(); ++i) {
                plotted += outline[i] == '#';
                inside &= outline[i] != '#' || fill[i] == '#';
            }
            EXPECT_TRUE(inside) << width << " x " << height;
            EXPECT_GT(plotted, 0) << width << " x " << height;
        }
    EXPECT_EQ(outlined(3, 3, 5), ".....\n"
                                 "..#..\n"
                                 ".#.#.\n"
                                 "..#..\n"
                                 ".....\n");
}

std::string dot(DWORD kind, LONG width, LONG height, BOOL* result)
{
    ImgImagePtr image = blankGrey(9, 9);
    ContextPtr context(ImgCreatePaintContext());
    // Tiles of one white pixel paint white wherever they reach.
    ImgImagePtr tile = blankGrey(1, 1);
    tile->pixels[0] = 255;
    ImgDestroyGradient(ImgSetGradient(context.get(), ImgCreateGradient(kind, 0, 1, &kWhite, nullptr, nullptr, nullptr,
                                                                       0, 0, 0, 0, tile.get(), nullptr, 0)));
    ImgExchangeSecondaryColor(nullptr, context.get(), &kWhite);
    const ImgPoint centre{4, 4};
    ImgMoveTo(context.get(), &centre);
    *result = ImgPaintDot(context.get(), image.get(), width, height);
    return picture(image.get());
}

TEST(ImgPaintDot, SmallDotsAreBoxesLargerOnesEllipses)
{
    BOOL result = FALSE;
    // A side of 2 or less: the box from (cx - w / 2, cy - h / 2).
    EXPECT_EQ(dot(IMG_FILL_UNIFORM, 2, 5, &result), ".........\n"
                                                    ".........\n"
                                                    "...##....\n"
                                                    "...##....\n"
                                                    "...##....\n"
                                                    "...##....\n"
                                                    "...##....\n"
                                                    ".........\n"
                                                    ".........\n");
    EXPECT_TRUE(result);
    EXPECT_EQ(dot(IMG_FILL_UNIFORM, 7, 7, &result), filled(7, 7));
    EXPECT_TRUE(result);
    EXPECT_EQ(dot(IMG_FILL_OUTLINE, 7, 7, &result), outlined(7, 7));
    EXPECT_TRUE(result);
    std::string blank;
    for (int row = 0; row < 9; ++row)
        blank += ".........\n";
    EXPECT_EQ(dot(99, 7, 7, &result), blank);
    EXPECT_FALSE(result);
    EXPECT_FALSE(ImgPaintDot(nullptr, nullptr, 5, 5));
}

// A painted fill reaches exactly the pixels of the filled ellipse, through its stencil.
TEST(ImgPaintDot, PaintedFillsGoThroughTheEllipse)
{
    BOOL result = FALSE;
    EXPECT_EQ(dot(IMG_FILL_TILE, 7, 7, &result), filled(7, 7));
    EXPECT_TRUE(result);
}

TEST(ImgPaintDot, SmoothedDotGivesCoverageAndPutsTheContextBack)
{
    for (DWORD mode : {1u, 4u}) {
        ImgImagePtr image = blankGrey(15, 15);
        ContextPtr context(ImgCreatePaintContext());
        setStyle(context.get(), IMG_FILL_UNIFORM, kWhite);
        ImgGradient* style = ImgGetGradient(context.get());
        context->antiAlias = 1;
        ImgSetPaintMode(context.get(), mode);
        ImgSetBlendCode(context.get(), 0);
        const ImgPoint centre{7, 7};
        ImgMoveTo(context.get(), &centre);
        ASSERT_TRUE(ImgPaintDot(context.get(), image.get(), 9, 9)) << mode;
        EXPECT_EQ(greyAt(image.get(), 7, 7), 255) << mode; // XOR onto black gives white too
        EXPECT_EQ(greyAt(image.get(), 0, 0), 0) << mode;
        int partial = 0;
        for (LONG y = 0; y < 15; ++y)
            for (LONG x = 0; x < 15; ++x)
                partial += greyAt(image.get(), x, y) > 0 && greyAt(image.get(), x, y) < 255;
        EXPECT_GT(partial, 8) << mode;
        EXPECT_EQ(ImgGetPaintMode(context.get()), mode);
        EXPECT_EQ(ImgGetBlendCode(context.get()), 0u);
        EXPECT_EQ(context->antiAlias, 1);
        EXPECT_EQ(ImgGetGradient(context.get()), style);
    }
}

// Values worked out from the filter's formula: the centre raised to 255, the far end left at
// 255 - 241.
TEST(ImgBuildLineFilter, EntriesOfTheRaisedFilter)
{
    BYTE* table = nullptr;
    ASSERT_TRUE(ImgBuildLineFilter(&table, 1));
    const struct {
        int index;
        int value;
    } entries[] = {{0, 255}, {1, 255}, {64, 215}, {127, 142}, {128, 141}, {200, 57}, {383, 14}};
    for (const auto& e : entries)
        EXPECT_EQ(table[e.index], e.value) << e.index;
    for (int i = 1; i < IMG_LINE_FILTER_ENTRIES; ++i)
        EXPECT_LE(table[i], table[i - 1]) << i;
    ImgMemFree(table);
}

TEST(ImgDrawAntialiasedEllipse, FollowsTheOutlineWithFainterNeighbours)
{
    ImgImagePtr smooth = blankGrey(15, 15);
    ContextPtr context(ImgCreatePaintContext());
    ASSERT_TRUE(ImgDrawAntialiasedEllipse(context.get(), smooth.get(), 9, 9, &kWhite, 7, 7));
    const std::string plain = outlined(9, 9, 15);
    int partial = 0, outline = 0, onOutline = 0;
    for (LONG y = 0; y < 15; ++y)
        for (LONG x = 0; x < 15; ++x) {
            const BYTE v = greyAt(smooth.get(), x, y);
            partial += v > 0 && v < 255;
            outline += plain[(14 - y) * 16 + x] == '#';
            onOutline += plain[(14 - y) * 16 + x] == '#' && v > 0;
        }
    EXPECT_GT(partial, 8);
    EXPECT_GE(4 * onOutline, 3 * outline); // most of the aliased outline's pixels are painted too
    EXPECT_EQ(greyAt(smooth.get(), 7, 7), 0);  // the inside stays clear
    EXPECT_EQ(greyAt(smooth.get(), 0, 0), 0);  // and so does the far corner
}

} // namespace
