#include "imaging/imgscan.h"
#include "tests/imaging/imgdraw_test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ScanFixture : ::testing::Test {
    ContextPtr context{ImgCreatePaintContext()};
    void SetUp() override { setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255)); }
    std::string fill(LONG w, LONG h, const std::vector<ImgPoint>& points, LONG rule,
                     const std::vector<LONG>& lengths = {})
    {
        ImgImagePtr image = blankGrey(w, h);
        EXPECT_TRUE(ImgScanFillPolygon(context.get(), image.get(), points.data(), LONG(points.size()),
                                       lengths.empty() ? nullptr : lengths.data(), rule));
        return picture(image.get());
    }
};

} // namespace

TEST_F(ScanFixture, RectangleCoversItsBoundaryExactly)
{
    std::string expected = "..........\n"
                           "..######..\n"
                           "..######..\n"
                           "..######..\n"
                           "..######..\n"
                           "..........\n";
    EXPECT_EQ(fill(10, 6, {{2, 1}, {7, 1}, {7, 4}, {2, 4}}, 0), expected);
    // Clockwise gives the same pixels.
    EXPECT_EQ(fill(10, 6, {{2, 1}, {2, 4}, {7, 4}, {7, 1}}, 1), expected);
}

TEST_F(ScanFixture, TriangleSameForBothRules)
{
    std::vector<ImgPoint> triangle{{0, 0}, {10, 0}, {5, 10}};
    std::string evenOdd = fill(11, 11, triangle, 0);
    EXPECT_EQ(evenOdd, fill(11, 11, triangle, 1));
    // The bottom edge is one run of 11 pixels; each row is one run, narrowing upwards.
    std::vector<std::string> rows;
    for (size_t at = 0; at < evenOdd.size(); at = evenOdd.find('\n', at) + 1)
        rows.push_back(evenOdd.substr(at, evenOdd.find('\n', at) - at));
    EXPECT_EQ(rows.back(), "###########");
    size_t previous = 12;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        size_t first = it->find('#'), last = it->rfind('#');
        if (first == std::string::npos)
            continue;
        EXPECT_EQ(it->find('.', first), last + 1 == it->size() ? std::string::npos : last + 1) << *it;
        EXPECT_LE(last - first + 1, previous);
        previous = last - first + 1;
        EXPECT_LE(first, 5u);
        EXPECT_GE(last, 5u);
    }
}

TEST_F(ScanFixture, NestedSquaresFollowTheRule)
{
    std::vector<ImgPoint> outer{{0, 0}, {11, 0}, {11, 11}, {0, 11}};
    std::vector<ImgPoint> same{{4, 4}, {7, 4}, {7, 7}, {4, 7}};
    std::vector<ImgPoint> opposite{{4, 4}, {4, 7}, {7, 7}, {7, 4}};
    struct Case {
        const std::vector<ImgPoint>* inner;
        LONG rule;
        bool holeFilled;
    } cases[] = {{&same, 0, false}, {&same, 1, true}, {&opposite, 0, false}, {&opposite, 1, false}};
    for (const Case& c : cases) {
        std::vector<ImgPoint> points = outer;
        points.insert(points.end(), c.inner->begin(), c.inner->end());
        ImgImagePtr image = blankGrey(12, 12);
        LONG lengths[] = {4, 4};
        ASSERT_TRUE(ImgScanFillPolygon(context.get(), image.get(), points.data(), 8, lengths, c.rule));
        // Inside the inner square, off its edges.
        EXPECT_EQ(greyAt(image.get(), 5, 5) != 0, c.holeFilled) << c.rule;
        EXPECT_EQ(greyAt(image.get(), 6, 6) != 0, c.holeFilled) << c.rule;
        EXPECT_EQ(greyAt(image.get(), 2, 5), 255); // between the squares
        EXPECT_EQ(greyAt(image.get(), 4, 5), 255); // the inner edge itself is drawn
    }
}

TEST_F(ScanFixture, SelfCrossingStarCentreByRule)
{
    // A five-pointed star drawn as one self-crossing polygon: its centre is wound twice.
    std::vector<ImgPoint> star{{20, 39}, {32, 2}, {1, 25}, {39, 25}, {8, 2}};
    ImgImagePtr evenOdd = blankGrey(41, 41), winding = blankGrey(41, 41);
    ASSERT_TRUE(ImgScanFillPolygon(context.get(), evenOdd.get(), star.data(), 5, nullptr, 0));
    ASSERT_TRUE(ImgScanFillPolygon(context.get(), winding.get(), star.data(), 5, nullptr, 1));
    EXPECT_EQ(greyAt(evenOdd.get(), 20, 18), 0);
    EXPECT_EQ(greyAt(winding.get(), 20, 18), 255);
    // A point of the star is filled by both.
    EXPECT_EQ(greyAt(evenOdd.get(), 20, 34), 255);
    EXPECT_EQ(greyAt(winding.get(), 20, 34), 255);
    EXPECT_GT(countSet(winding.get()), countSet(evenOdd.get()));
}

TEST_F(ScanFixture, PointAndLinePolygons)
{
    EXPECT_EQ(fill(4, 2, {{2, 1}}, 0), "..#.\n....\n");
    EXPECT_EQ(fill(5, 2, {{0, 0}, {4, 0}}, 0), ".....\n#####\n");
}

TEST_F(ScanFixture, RefusedInputs)
{
    ImgImagePtr image = blankGrey(4, 4);
    ImgPoint p{1, 1};
    EXPECT_FALSE(ImgScanFillPolygon(context.get(), image.get(), &p, 0, nullptr, 0));
    // Lengths that overrun the points.
    ImgPoint square[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    LONG tooLong[] = {3, 3};
    EXPECT_FALSE(ImgScanFillPolygon(context.get(), image.get(), square, 4, tooLong, 0));
    // A polygon beyond the engine's extent is refused before anything is walked.
    ImgPoint huge[] = {{-2000000000, 0}, {2000000000, 0}, {0, 3}};
    EXPECT_FALSE(ImgScanFillPolygon(context.get(), image.get(), huge, 3, nullptr, 0));
}

TEST_F(ScanFixture, FarAwayEdgesClipToTheImage)
{
    // A tall triangle mostly outside the image still fills the rows that lie inside it.
    ImgImagePtr image = blankGrey(8, 4);
    ImgPoint tall[] = {{-4000000, -4000000}, {4000000, -4000000}, {0, 4000000}};
    ASSERT_TRUE(ImgScanFillPolygon(context.get(), image.get(), tall, 3, nullptr, 0));
    EXPECT_EQ(countSet(image.get()), 32);
}

TEST(ImgScanTest, XMajorEdgeRecordsEachRowOnce)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr image = blankGrey(12, 5);
    ImgSpanTable* table = ImgCreateSpanTable(-1, 7);
    ImgSpanPool* pool = ImgCreateSpanPool(IMG_SPAN_POOL_BLOCK);
    ColorValue white = greyColour(255);
    ASSERT_TRUE(ImgRasterEdge(context.get(), image.get(), table, pool, 0, 0, 10, 3, 1, &white));
    // Runs of 2, 3, 4 and 2 pixels; crossings at each run's left column on rows 0-2 only.
    EXPECT_EQ(picture(image.get()), "............\n"
                                    ".........##.\n"
                                    ".....####...\n"
                                    "..###.......\n"
                                    "##..........\n");
    LONG expected[] = {0, 2, 5};
    for (LONG y = 0; y < 3; ++y) {
        ASSERT_EQ(table->rows[y + 1].count, 1);
        EXPECT_EQ(table->rows[y + 1].crossings[0].x, expected[y]);
        EXPECT_EQ(table->rows[y + 1].crossings[0].direction, 1);
    }
    EXPECT_EQ(table->rows[4].count, 0);
    ImgDestroySpanPool(pool);
    ImgDestroySpanTable(table);
}

TEST(ImgScanTest, YMajorEdgeLeavesOutTheUpperEnd)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr image = blankGrey(3, 7);
    ImgSpanTable* table = ImgCreateSpanTable(0, 7);
    ImgSpanPool* pool = ImgCreateSpanPool(IMG_SPAN_POOL_BLOCK);
    ColorValue white = greyColour(255);
    // Given upper end first: the walk still starts from the lower end. Runs of 2, 3 and 2
    // rows, the last one short of the upper end.
    ASSERT_TRUE(ImgRasterEdge(context.get(), image.get(), table, pool, 2, 6, 0, 0, -1, &white));
    EXPECT_EQ(picture(image.get()), "...\n"
                                    "..#\n"
                                    ".#.\n"
                                    ".#.\n"
                                    ".#.\n"
                                    "#..\n"
                                    "#..\n");
    for (LONG y = 0; y < 6; ++y)
        EXPECT_EQ(table->rows[y].count, 1) << y;
    EXPECT_EQ(table->rows[6].count, 0);
    ImgDestroySpanPool(pool);
    ImgDestroySpanTable(table);
}

TEST(ImgScanTest, RowCrossingLimit)
{
    ContextPtr context(ImgCreatePaintContext());
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    // A comb of teeth: every tooth crosses row 5 twice.
    auto comb = [](LONG teeth) {
        std::vector<ImgPoint> points;
        for (LONG i = 0; i < teeth; ++i) {
            points.push_back({2 * i, 0});
            points.push_back({2 * i + 1, 10});
        }
        return points;
    };
    ImgImagePtr image = blankGrey(8, 12);
    std::vector<ImgPoint> fits = comb(2560), over = comb(2561);
    EXPECT_TRUE(ImgScanFillPolygon(context.get(), image.get(), fits.data(), LONG(fits.size()), nullptr, 0));
    EXPECT_FALSE(ImgScanFillPolygon(context.get(), image.get(), over.data(), LONG(over.size()), nullptr, 0));
}

TEST(ImgScanTest, PoolHandsOutBlocks)
{
    ImgSpanPool* pool = ImgCreateSpanPool(16);
    ImgCrossing* a = ImgSpanPoolAlloc(pool, 10);
    ImgCrossing* b = ImgSpanPoolAlloc(pool, 10); // does not fit the 6 left: a new block
    ImgCrossing* c = ImgSpanPoolAlloc(pool, 6);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(c, b + 10);
    EXPECT_NE(b, a + 10);
    EXPECT_EQ(b[0].x, 0);
    EXPECT_EQ(ImgSpanPoolAlloc(pool, 17), nullptr);
    ImgDestroySpanPool(pool);
}

TEST(ImgScanTest, FillColourInEachFormat)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 0));
    struct Case {
        DWORD type;
        const char* name;
    } cases[] = {{IMG_TYPE_RGB, "rgb"}, {IMG_TYPE_QUAD, "quad"}, {IMG_TYPE_GREY, "grey"}, {IMG_TYPE_BIT, "bit"},
                 {IMG_TYPE_PALETTED, "pal8"}};
    ColorValue colour = rgbColour(255, 255, 0); // yellow
    for (const Case& c : cases) {
        ImgImagePtr image(c.type == IMG_TYPE_PALETTED ? ImgCreatePaletted(table.get(), 6, 6, 8, 1, 0, 0)
                                                      : ImgCreate(c.type, 6, 6, 0, 0));
        ASSERT_TRUE(image) << c.name;
        ImgFill(image.get(), 0);
        ContextPtr context(ImgCreatePaintContext());
        setStyle(context.get(), IMG_FILL_UNIFORM, colour);
        ImgPoint square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
        ASSERT_TRUE(ImgScanFillPolygon(context.get(), image.get(), square, 4, nullptr, 0)) << c.name;
        const BYTE* inside = ImgPixelAddress(image.get(), 2, 2);
        const BYTE* outside = ImgPixelAddress(image.get(), 5, 5);
        switch (c.type) {
        case IMG_TYPE_RGB:
            EXPECT_EQ(inside[0], 0);
            EXPECT_EQ(inside[1], 255);
            EXPECT_EQ(inside[2], 255);
            EXPECT_EQ(outside[1], 0);
            break;
        case IMG_TYPE_QUAD: {
            BYTE bgr[4] = {0, 255, 255, 0}, ink[4] = {};
            ClrRgbRowsToCmyk(bgr, ink, 1, 1);
            EXPECT_EQ(0, std::memcmp(inside, ink, 4));
            EXPECT_NE(0, std::memcmp(inside, "\0\0\0\0", 4));
            break;
        }
        case IMG_TYPE_GREY: {
            ColorValue grey{};
            ClrConvertColor(&grey, ClrModelGrey, &colour);
            EXPECT_EQ(inside[0], grey.comp[0]);
            EXPECT_NE(inside[0], 0);
            EXPECT_EQ(outside[0], 0);
            break;
        }
        case IMG_TYPE_BIT:
            // Row 2's byte: pixels 1-4 set, most significant bit first.
            EXPECT_EQ(*inside, 0x78);
            break;
        case IMG_TYPE_PALETTED:
            EXPECT_EQ(inside[0], 36 * 5 + 6 * 5); // cube entry red 255, green 255, blue 0
            EXPECT_EQ(outside[0], 0);
            break;
        }
    }
}

TEST(ImgScanTest, FillStaysInsideTheSelection)
{
    ContextPtr context(ImgCreatePaintContext());
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(255));
    ImgImagePtr image = blankGrey(8, 4);
    // Select columns 0-3 of every row.
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 8, 4, 0, 0));
    ImgFill(bits.get(), 0);
    for (LONG y = 0; y < 4; ++y)
        *ImgPixelAddress(bits.get(), 0, y) = 0xF0;
    ImgSetSpanMask(image.get(), ImgSpanMaskFromImage(bits.get()));
    ImgPoint all[] = {{0, 0}, {7, 0}, {7, 3}, {0, 3}};
    ASSERT_TRUE(ImgScanFillPolygon(context.get(), image.get(), all, 4, nullptr, 0));
    EXPECT_EQ(picture(image.get()), "####....\n####....\n####....\n####....\n");
}
