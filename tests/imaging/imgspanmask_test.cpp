#include "imaging/imaging_internal.h"
#include "imaging/imgmask.h"
#include "imaging/imgoperation.h"
#include "platform/system/littleendian.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct SpanDeleter {
    void operator()(ImgSpanMask* mask) const { ImgDestroySpanMask(mask); }
};
using SpanPtr = std::unique_ptr<ImgSpanMask, SpanDeleter>;

// The run entries of row y.
std::vector<WORD> runsOf(const ImgSpanMask* mask, LONG y)
{
    const BYTE* row = ImgSpanRowOf(mask, y);
    std::vector<WORD> runs;
    DWORD size = platform::LeGet32(row);
    for (DWORD at = 4; at < size; at += 2)
        runs.push_back(platform::LeGet16(row + at));
    return runs;
}

ImgImagePtr bitsRow(LONG width, const std::vector<LONG>& set)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, width, 1, 0, 0));
    ImgFill(image.get(), 0);
    for (LONG x : set)
        ImgWriteIndex(image.get(), x, 0, 1);
    return image;
}

} // namespace

TEST(ImgSpanMaskTest, NewMaskSelectsNothing)
{
    SpanPtr mask(ImgCreateSpanMask(10, 3));
    EXPECT_EQ(mask->size, 18u);
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 10; ++x)
            EXPECT_FALSE(ImgSpanMaskContains(mask.get(), x, y));
}

TEST(ImgSpanMaskTest, RowsReadFromBits)
{
    struct Case {
        const char* name;
        LONG width;
        std::vector<LONG> set;
        std::vector<WORD> runs;
    };
    std::vector<LONG> all8{0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<Case> cases = {
        {"pixels 2-4", 8, {2, 3, 4}, {2, 3, 3}},
        {"all set", 8, all8, {0, 8}},
        {"all clear", 8, {}, {8}},
        {"last pixel", 9, {8}, {8, 1}},
    };
    for (const Case& c : cases) {
        ImgImagePtr image = bitsRow(c.width, c.set);
        SpanPtr mask(ImgSpanMaskFromImage(image.get()));
        ASSERT_TRUE(mask) << c.name;
        EXPECT_EQ(runsOf(mask.get(), 0), c.runs) << c.name;
        EXPECT_EQ(mask->size, 4096u) << c.name;
        for (LONG x = 0; x < c.width; ++x)
            EXPECT_EQ(ImgSpanMaskContains(mask.get(), x, 0), ImgReadIndex(image.get(), x, 0)) << c.name << " " << x;
    }
}

TEST(ImgSpanMaskTest, LongRunsAreSplit)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, 70000, 1, 0, 0));
    ImgFill(image.get(), 0xFF);
    SpanPtr mask(ImgSpanMaskFromImage(image.get()));
    ASSERT_TRUE(mask);
    EXPECT_EQ(runsOf(mask.get(), 0), (std::vector<WORD>{0, 65528, 0, 4472}));
}

TEST(ImgSpanMaskTest, BitsRoundTripAndPaddingComesBackClear)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, 13, 5, 0, 0));
    for (DWORD i = 0; i < image->pixelBytes; ++i)
        image->pixels[i] = BYTE(i * 37 + 11);
    SpanPtr mask(ImgSpanMaskFromImage(image.get()));
    ImgImagePtr back(ImgImageFromSpanMask(mask.get()));
    ASSERT_TRUE(back);
    for (LONG y = 0; y < 5; ++y) {
        for (LONG x = 0; x < 13; ++x)
            ASSERT_EQ(ImgReadIndex(back.get(), x, y), ImgReadIndex(image.get(), x, y)) << x << "," << y;
        for (LONG x = 13; x < 32; ++x)
            ASSERT_EQ(ImgReadIndex(back.get(), x, y), 0) << x << "," << y;
    }
    SpanPtr copy(ImgCopySpanMask(mask.get()));
    EXPECT_EQ(copy->size, 4096u);
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 2, 2, 0, 0));
    EXPECT_EQ(ImgSpanMaskFromImage(grey.get()), nullptr);
}

TEST(ImgSpanMaskTest, CombineIntersects)
{
    ImgImagePtr a = bitsRow(10, {1, 2, 3, 4, 5});
    ImgImagePtr b = bitsRow(10, {4, 5, 6, 7});
    SpanPtr target(ImgSpanMaskFromImage(a.get()));
    SpanPtr other(ImgSpanMaskFromImage(b.get()));
    ASSERT_TRUE(ImgCombineSpanMasks(target.get(), 0, 0, 10, 1, other.get(), 0, 0, IMG_OP_AND));
    EXPECT_EQ(runsOf(target.get(), 0), (std::vector<WORD>{4, 2, 4}));
    EXPECT_EQ(runsOf(other.get(), 0), (std::vector<WORD>{4, 4, 2}));
    EXPECT_FALSE(ImgCombineSpanMasks(target.get(), 0, 0, 10, 1, nullptr, 0, 0, IMG_OP_AND));
}
