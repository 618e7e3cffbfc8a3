#include "imaging/imgreduce.h"
#include "tests/imaging/imgphoto.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

namespace {

struct Bgr {
    BYTE blue, green, red;
};

// An RGB image whose pixels cycle through the colours, colour i taking weight[i] pixels.
ImgImagePtr imageOf(const std::vector<Bgr>& colours, const std::vector<int>& weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    ImgImagePtr image(ImgCreate(IMG_TYPE_RGB, total, 1, 0, 0));
    int x = 0;
    for (size_t i = 0; i < colours.size(); ++i)
        for (int k = 0; k < weights[i]; ++k, ++x) {
            BYTE* p = ImgPixelAddress(image.get(), x, 0);
            p[0] = colours[i].blue;
            p[1] = colours[i].green;
            p[2] = colours[i].red;
        }
    return image;
}

std::set<std::tuple<int, int, int>> entrySet(const BYTE* entries, LONG n)
{
    std::set<std::tuple<int, int, int>> set;
    for (LONG i = 0; i < n; ++i)
        set.insert({entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]});
    return set;
}

const std::vector<Bgr> kFour = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

} // namespace

TEST(ImgReduce, EachMethodFindsFewDistinctColoursExactly)
{
    ImgImagePtr image = imageOf(kFour, {5, 3, 2, 1});
    using Reducer = LONG (*)(ImgPixelSource*, BYTE*, LONG);
    const std::pair<const char*, Reducer> reducers[] = {
        {"median cut", ImgReduceMedianCut}, {"tree", ImgReduceOctree}, {"popularity", ImgReducePopularity}};
    for (const auto& [name, reduce] : reducers) {
        ImgPixelSource source;
        ImgInitPixelSource(&source, image.get());
        BYTE entries[3 * 8] = {};
        LONG n = reduce(&source, entries, 8);
        ASSERT_EQ(n, 4) << name;
        EXPECT_EQ(entrySet(entries, n), entrySet(&kFour[0].blue, 4)) << name;
    }
}

TEST(ImgReduce, FewerEntriesThanColours)
{
    ImgImagePtr image = imageOf(kFour, {5, 3, 2, 1});
    ImgPixelSource source;
    ImgInitPixelSource(&source, image.get());
    BYTE entries[3 * 2] = {};
    // Popularity keeps the two most used colours.
    ASSERT_EQ(ImgReducePopularity(&source, entries, 2), 2);
    EXPECT_EQ(entrySet(entries, 2), (std::set<std::tuple<int, int, int>>{{0, 0, 0}, {255, 0, 0}}));
    ImgInitPixelSource(&source, image.get());
    EXPECT_EQ(ImgReduceMedianCut(&source, entries, 2), 2);
    ImgInitPixelSource(&source, image.get());
    // The four colours part at the tree's first level, so merging takes them into one leaf:
    // the mean of the 11 pixels.
    ASSERT_EQ(ImgReduceOctree(&source, entries, 2), 1);
    EXPECT_EQ(entries[0], 3 * 255 / 11);
    EXPECT_EQ(entries[1], 2 * 255 / 11);
    EXPECT_EQ(entries[2], 255 / 11);
}

TEST(ImgReduce, SourceOnlyForRgbImages)
{
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 4, 4, 0, 0));
    ImgPixelSource source;
    ImgInitPixelSource(&source, grey.get());
    BYTE entries[30];
    EXPECT_EQ(ImgReduceMedianCut(&source, entries, 10), 0);
    ImgImagePtr empty(ImgCreate(IMG_TYPE_RGB, 0, 0, 0, 0));
    ImgInitPixelSource(&source, empty.get());
    EXPECT_EQ(ImgReducePopularity(&source, entries, 10), 0);
}

TEST(ImgReduce, ReducedTableIsCompletedFromStandardEntries)
{
    std::vector<Bgr> ten;
    std::vector<int> weights;
    for (int i = 0; i < 10; ++i) {
        ten.push_back({BYTE(8 * i), BYTE(255 - 8 * i), 100});
        weights.push_back(1 + i);
    }
    ImgImagePtr image = imageOf(ten, weights);
    ImgPixelSource source;
    ImgInitPixelSource(&source, image.get());
    ImgTablePtr table(ImgBuildReducedColorTable(&source, 2, 256));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->kind, IMG_TABLE_GENERAL);
    ASSERT_EQ(table->count, 256);
    const BYTE* e = ImgTableEntries(table.get());
    ImgTablePtr standard(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 0));
    EXPECT_EQ(std::memcmp(e + 3 * 10, ImgTableEntries(standard.get()), 3 * 236), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(e[3 * (246 + i)], i) << i;
    EXPECT_EQ(ImgBuildReducedColorTable(&source, 3, 16), nullptr);
}

TEST(ImgReduce, TableForEachImageType)
{
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 2, 2, 0, 0));
    ImgTablePtr greys(ImgMakeColorTableForImage(grey.get(), 0, 16));
    ASSERT_TRUE(greys);
    EXPECT_EQ(greys->count, 256);
    EXPECT_EQ(greys->kind, IMG_TABLE_GREY_RAMP);
    ImgImagePtr pal(ImgCreate(IMG_TYPE_PAL16, 2, 2, 0, 0));
    ImgTablePtr copy(ImgMakeColorTableForImage(pal.get(), 0, 4));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), pal->colorTable);
    EXPECT_EQ(copy->count, 16);
    ImgImagePtr quad(ImgCreate(IMG_TYPE_QUAD, 2, 1, 0, 0));
    ImgFill(quad.get(), 0);
    quad->pixels[3] = 255; // first pixel black ink: black
    ImgTablePtr fromInks(ImgMakeColorTableForImage(quad.get(), 1, 2));
    ASSERT_TRUE(fromInks);
    EXPECT_EQ(entrySet(ImgTableEntries(fromInks.get()), 2),
              (std::set<std::tuple<int, int, int>>{{0, 0, 0}, {255, 255, 255}}));
}

// A photograph-like image of 256 x 256 reduced to 256 colours: the mean distance of a pixel to
// its nearest entry stays under each method's bound. The grain alone puts a pixel about 7.5
// from the smooth colour under it; popularity keeps the colours of histogram cells and leaves
// the rarer shades to far entries, so it is allowed more.
TEST(ImgReduce, PhotographReducesWithinItsErrorBound)
{
    ImgImagePtr photo(ImgCreate(IMG_TYPE_RGB, 256, 256, 0, 0));
    ImgTestPaintPhoto(photo.get());
    struct {
        const char* name;
        LONG (*reduce)(ImgPixelSource*, BYTE*, LONG);
        double bound;
    } methods[] = {{"median cut", ImgReduceMedianCut, 10.0}, {"octree", ImgReduceOctree, 11.0},
                   {"popularity", ImgReducePopularity, 22.0}};
    for (const auto& method : methods) {
        ImgPixelSource source;
        ImgInitPixelSource(&source, photo.get());
        BYTE entries[256 * 3];
        LONG count = method.reduce(&source, entries, 256);
        EXPECT_GT(count, 200) << method.name;
        double error = ImgTestMeanError(photo.get(), entries, count);
        EXPECT_LT(error, method.bound) << method.name;
        std::printf("%s: %d entries, mean error %.2f\n", method.name, static_cast<int>(count), error);
    }
}
