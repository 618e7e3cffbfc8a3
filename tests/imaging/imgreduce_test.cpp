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
    // The four colours part at the tree's first level, each on a chain of its own. A node's
    // weight is its pixels halved for each level of depth, so the lightest chains fold upward
    // first: red (1 pixel), green (2) and blue (3) reach the root, whose colour is their mean,
    // before black (5) has climbed above the first level.
    ASSERT_EQ(ImgReduceOctree(&source, entries, 2), 2);
    EXPECT_EQ(entries[0], (3 * 255 + 3) / 6);
    EXPECT_EQ(entries[1], (2 * 255 + 3) / 6);
    EXPECT_EQ(entries[2], (255 + 3) / 6);
    EXPECT_EQ(entries[3] | entries[4] | entries[5], 0);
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

namespace {

using ReduceMethod = LONG (*)(ImgPixelSource*, BYTE*, LONG);

struct ReduceCase {
    const char* name;
    ReduceMethod reduce;
    std::vector<Bgr> colours;
    std::vector<int> weights;
    LONG count;
    std::vector<Bgr> expected; // in entry order
};

std::vector<Bgr> reduceWith(ReduceMethod reduce, const ImgImage* image, LONG count)
{
    ImgPixelSource source;
    ImgInitPixelSource(&source, image);
    std::vector<BYTE> entries(3 * static_cast<size_t>(count), 0xEE);
    LONG n = reduce(&source, entries.data(), count);
    std::vector<Bgr> out;
    for (LONG i = 0; i < n; ++i)
        out.push_back({entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]});
    return out;
}

bool operator==(const Bgr& a, const Bgr& b)
{
    return a.blue == b.blue && a.green == b.green && a.red == b.red;
}

std::ostream& operator<<(std::ostream& os, const Bgr& c)
{
    return os << "(b " << int(c.blue) << ", g " << int(c.green) << ", r " << int(c.red) << ")";
}

} // namespace

// Worked cases of the three methods: the colour of a histogram cell is cell x 255 / 31 per
// channel, the median cut is ordered brightest first, popularity takes the cells tied with its
// threshold in cell order, and the tree gives exact colours in the reverse of its depth-first
// order.
TEST(ImgReduce, WorkedCases)
{
    const Bgr black{0, 0, 0}, white{255, 255, 255}, red{0, 0, 255}, green{0, 255, 0}, blue{255, 0, 0};
    const ReduceCase cases[] = {
        // Red 100, green 150, blue 200 lies in cell (12, 18, 25).
        {"median cut of one colour", ImgReduceMedianCut, {{200, 150, 100}}, {4}, 8, {{205, 148, 98}}},
        {"popularity of one colour", ImgReducePopularity, {{200, 150, 100}}, {4}, 8, {{205, 148, 98}}},
        {"tree of one colour", ImgReduceOctree, {{200, 150, 100}}, {4}, 8, {{200, 150, 100}}},
        // Blue has the widest range only by the tie rule; half of 4 is reached at blue cell 0.
        {"median cut splits at half the population", ImgReduceMedianCut, {black, white}, {3, 1}, 2, {white, black}},
        // Half of 4 is reached only at the last blue cell, which holds the whole box: the cut
        // steps back one cell.
        {"median cut steps back from a cut that keeps everything", ImgReduceMedianCut, {black, blue}, {1, 3}, 2,
         {blue, black}},
        {"median cut ordered by brightness", ImgReduceMedianCut, {black, blue, red, green}, {1, 1, 1, 1}, 4,
         {green, red, blue, black}},
        // Counters 5, 5 and 9 in cells 0, 1 and 2 (blue cells 0, 1, 2): a request of 2 takes
        // cells 0 and 1, whose counters tie with the threshold 5.
        {"popularity takes tied cells in cell order", ImgReducePopularity, {{0, 0, 0}, {8, 0, 0}, {16, 0, 0}},
         {5, 5, 9}, 2, {{0, 0, 0}, {8, 0, 0}}},
        {"popularity asked for more cells than are used", ImgReducePopularity, {black, white}, {1, 2}, 16,
         {black, white}},
        {"median cut asked for more cells than are used", ImgReduceMedianCut, {black, white, red}, {1, 2, 1}, 16,
         {white, red, black}},
        // Black takes child 0 of the root, red 1, green 2, blue 4: written children first, in
        // index order, then reversed.
        {"tree of few colours", ImgReduceOctree, {black, red, green, blue}, {1, 1, 1, 1}, 8,
         {blue, green, red, black}},
        // Grey 128 and grey 127 part at the first depth: 128 takes child 7, 127 child 0.
        {"tree puts the higher child first", ImgReduceOctree, {{127, 127, 127}, {128, 128, 128}}, {3, 1}, 2,
         {{128, 128, 128}, {127, 127, 127}}},
    };
    for (const ReduceCase& c : cases) {
        ImgImagePtr image = imageOf(c.colours, c.weights);
        EXPECT_EQ(reduceWith(c.reduce, image.get(), c.count), c.expected) << c.name;
    }
}

// 70,000 pixels of one cell count as 65,535: beside 65,535 pixels of another cell the box of
// both has its colour half way between them (127), where the full counts would lean towards
// the larger (123).
TEST(ImgReduce, HistogramCountersStopAt65535)
{
    const Bgr black{0, 0, 0}, red{0, 0, 255};
    ImgImagePtr image = imageOf({black, red}, {65535, 70000});
    EXPECT_EQ(reduceWith(ImgReduceMedianCut, image.get(), 1), (std::vector<Bgr>{{0, 0, 127}}));
    // Popularity then ties the two cells, and takes the first in cell order.
    EXPECT_EQ(reduceWith(ImgReducePopularity, image.get(), 1), (std::vector<Bgr>{black}));
}

TEST(ImgReduce, NoPixelsOrNoRowsGiveNothing)
{
    ImgImagePtr image = imageOf({{1, 2, 3}}, {4});
    const ReduceMethod methods[] = {ImgReduceMedianCut, ImgReducePopularity, ImgReduceOctree};
    for (ReduceMethod reduce : methods) {
        ImgPixelSource source;
        ImgInitPixelSource(&source, image.get());
        source.nextRow = [](ImgPixelSource*) -> const BYTE* { return nullptr; };
        BYTE entries[6] = {7, 7, 7, 7, 7, 7};
        EXPECT_EQ(reduce(&source, entries, 2), 0);
        EXPECT_EQ(entries[0], 7) << "nothing is written on failure";
        ImgInitPixelSource(&source, image.get());
        source.height = 0;
        EXPECT_EQ(reduce(&source, entries, 2), 0);
        ImgInitPixelSource(&source, image.get());
        EXPECT_EQ(reduce(&source, entries, 0), 0);
    }
}
