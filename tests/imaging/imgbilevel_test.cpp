#include "imaging/imgpaste.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgoperation.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 1-bit image from rows of 'X' (set) and '.', row 0 first.
ImgImagePtr bitImage(const std::vector<std::string>& rows)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, static_cast<LONG>(rows[0].size()), static_cast<LONG>(rows.size()), 0, 0));
    ImgFill(image.get(), 0);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == 'X')
                ImgWriteIndex(image.get(), static_cast<LONG>(x), static_cast<LONG>(y), 1);
    return image;
}

std::vector<int> greyRow(const ImgImage* image, LONG y)
{
    std::vector<int> row;
    for (LONG x = 0; x < image->width; ++x)
        row.push_back(*ImgPixelAddress(image, x, y));
    return row;
}

TEST(ImgReduceBilevelToGrey, BlocksBecomeLevels)
{
    // Blocks of 8 x 8: 32 set bits, all 64, none, one.
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (int y = 0; y < 8; ++y)
        rows[y].replace(0, 8, y % 2 == 0 ? "XXXXXXXX" : "........");
    for (int y = 0; y < 8; ++y)
        rows[y].replace(8, 8, "XXXXXXXX");
    rows[9][12] = 'X';
    ImgImagePtr bits = bitImage(rows);
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 2, 2, 0, 0));
    ASSERT_TRUE(ImgApplyOperation(nullptr, grey.get(), 0, 0, 2, 2, bits.get(), 0, 0, 16, 16, IMG_OP_PASTE));
    EXPECT_EQ(greyRow(grey.get(), 0), (std::vector<int>{127, 255}));
    EXPECT_EQ(greyRow(grey.get(), 1), (std::vector<int>{0, 3}));
}

// Factor 2 from a source left edge inside a byte: levels 0, 63, 127, 191, 255 of 4 bits.
TEST(ImgReduceBilevelToGrey, BlocksOffTheByteBoundary)
{
    ImgImagePtr bits = bitImage({"...XX.X...", "...X...XX."});
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0));
    ImgFill(grey.get(), 7);
    ASSERT_TRUE(ImgApplyOperation(nullptr, grey.get(), 1, 0, 3, 1, bits.get(), 3, 0, 6, 2, IMG_OP_PASTE));
    EXPECT_EQ(greyRow(grey.get(), 0), (std::vector<int>{7, 191, 63, 127}));
}

TEST(ImgReduceBilevelToGrey, CasesThatDoNotApply)
{
    ImgImagePtr bits = bitImage(std::vector<std::string>(16, std::string(18, 'X')));
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 4, 4, 0, 0));
    ImgImagePtr masked(ImgCreate(IMG_TYPE_GREY, 4, 4, 0, 0));
    ImgSetMask(masked.get(), ImgCreateMaskPlane(4, 4));
    struct {
        const char* name;
        ImgImage* destination;
        ImgRect destinationRect, sourceRect;
    } cases[] = {
        {"256 bits a block", grey.get(), {0, 0, 0, 0}, {0, 15, 15, 0}},
        {"nine columns a block", grey.get(), {0, 0, 0, 0}, {0, 0, 8, 0}},
        {"one to one", grey.get(), {0, 1, 1, 0}, {0, 1, 1, 0}},
        {"not a whole factor", grey.get(), {0, 0, 2, 0}, {0, 0, 9, 0}},
        {"destination with a mask plane", masked.get(), {0, 0, 1, 0}, {0, 1, 3, 0}},
    };
    for (const auto& c : cases) {
        ImgFill(c.destination, 7);
        EXPECT_FALSE(ImgReduceBilevelToGrey(c.destination, &c.destinationRect, bits.get(), &c.sourceRect)) << c.name;
        EXPECT_EQ(*ImgPixelAddress(c.destination, 0, 0), 7) << c.name;
    }
    // Nine columns to one pixel: the general paste shows the first source pixel.
    ImgFill(grey.get(), 7);
    ASSERT_TRUE(ImgApplyOperation(nullptr, grey.get(), 0, 0, 1, 1, bits.get(), 0, 0, 9, 1, IMG_OP_PASTE));
    EXPECT_EQ(*ImgPixelAddress(grey.get(), 0, 0), 255);
}

} // namespace
