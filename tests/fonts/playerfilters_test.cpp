// Stroked and emboldened outlines: an emboldened stem keeps its left and bottom edges and grows
// right and up by the thickness, a stroked square is a band with square corners, spikes get a
// bevel or a tip by the miter limit, and a repeated point changes nothing.
#include "fonts/fontplayer.h"
#include "tests/fonts/pfr_fixture.h"
#include "tests/fonts/recorder_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fonttest {
namespace {

std::vector<uint8_t> polygon(const std::vector<std::pair<int16_t, int16_t>>& points)
{
    return PfrPolygonProgram(points);
}

// The outline of a code of a derived font of the style, at one pixel per outline unit, and the
// pen's move across in units.
// With a crossing hint, the player is opened in the least block, whose crossing tables (over
// which the outline output turns contours round) are what the hint leaves. A width per em other
// than 1024 stretches the output across.
std::vector<std::string> styled(const std::vector<uint8_t>& program, const FontStyleRecord& style, int32_t* advance,
                                uint16_t crossingHint = 0, int32_t widthPerEm = 1024)
{
    PfrFixtureFont font;
    font.chars = {{'A', program}};
    const std::vector<uint8_t> bytes = BuildPfr(font);
    std::vector<std::string> lines;
    int result = 0;
    FontPlayer* player = nullptr;
    static std::vector<uint8_t> block;
    if (crossingHint == 0) {
        player = openPlayer(bytes, &result, &lines);
    } else {
        const FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
        FontPlayerMemory least = [](uint32_t minimum, uint32_t, uint32_t, uint32_t* granted, void*) -> void* {
            block.assign(minimum, 0);
            *granted = minimum;
            return block.data();
        };
        result = FontPlayerOpen(&player, nullptr, crossingHint, 1, &source, least, &lines);
    }
    EXPECT_EQ(result, kFpOk);
    if (!player)
        return {};
    int number = -1;
    EXPECT_EQ(FontPlayerCreateDerivedFont(player, "T", 1024, &style, &number), kFpOk);
    EXPECT_EQ(FontPlayerSetFont(player, number), kFpOk);
    FontPlayerOutputSpec spec = outlineSpec(1024);
    spec.matrix[0] = widthPerEm << 16;
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 0;
    EXPECT_EQ(FontPlayerRenderChar(player, 'A', &x, &y), kFpOk);
    *advance = x >> 16;
    FontPlayerClose(player);
    return lines;
}

const std::vector<std::pair<int16_t, int16_t>> kStem = {{100, 0}, {200, 0}, {200, 500}, {100, 500}};

FontStyleRecord style(uint16_t kind, int16_t thickness, int32_t miterLimit = 4 << 16)
{
    return {{0x10000, 0, 0, 0x10000}, kind, thickness, 0, miterLimit};
}

TEST(PlayerFiltersTest, EmboldeningKeepsTheLeftAndBottomEdges)
{
    int32_t advance = 0;
    const std::vector<std::string> lines = styled(polygon(kStem), style(2, 20), &advance);
    // The contour's first vertex is joined last, so the grown contour starts at the second.
    const std::vector<std::string> expected = {"M 220 0", "L 220 520", "L 100 520", "L 100 0", "L 220 0", "Z"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(advance, 1024 + 20) << "the escapement grows by the thickness";
    // A repeated point is a zero-length line, dropped without breaking the joins.
    const std::vector<std::pair<int16_t, int16_t>> repeated = {{100, 0}, {200, 0}, {200, 0}, {200, 500}, {100, 500}};
    EXPECT_EQ(styled(polygon(repeated), style(2, 20), &advance), expected);

    // Stretched twice as wide, the offset is taken in outline units and drawn through the
    // matrix: the right edge moves 40 (twice 20 units), the top 20.
    const std::vector<std::string> stretched = {"M 440 0", "L 440 520", "L 200 520", "L 200 0", "L 440 0", "Z"};
    EXPECT_EQ(styled(polygon(kStem), style(2, 20), &advance, 0, 2048), stretched);
}

TEST(PlayerFiltersTest, StrokedSquareIsABandWithSquareCorners)
{
    int32_t advance = 0;
    const std::vector<std::string> lines =
        styled(polygon({{100, 0}, {200, 0}, {200, 100}, {100, 100}}), style(1, 20), &advance);
    // Grown by half the thickness each way and moved by it: the outer edge, then the inner
    // edge the other way round (each from its second vertex's join).
    const std::vector<std::string> expected = {"M 220 0",  "L 220 120", "L 100 120", "L 100 0",   "L 220 0",  "Z",
                                               "M 200 20", "L 120 20",  "L 120 100", "L 200 100", "L 200 20", "Z"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(advance, 1024 + 20);
    // Through a reversing table of a few entries an octagon's inner edge comes in chunks over
    // further passes of both sides, the same.
    const std::vector<uint8_t> octagon =
        polygon({{300, 0}, {500, 0}, {700, 200}, {700, 400}, {500, 600}, {300, 600}, {100, 400}, {100, 200}});
    const std::vector<std::string> whole = styled(octagon, style(1, 20), &advance);
    EXPECT_EQ(whole.size(), 20u);
    EXPECT_EQ(styled(octagon, style(1, 20), &advance, 1), whole);

    // Filled, the two sides leave the square's middle empty: at 64 pixels per em a square of
    // 25 px stroked 5 px wide.
    PfrFixtureFont font;
    font.chars = {{'A', polygon({{100, 0}, {500, 0}, {500, 400}, {100, 400}})}};
    const std::vector<uint8_t> bytes = BuildPfr(font);
    std::vector<std::string> rows(40, std::string(40, '.'));
    int result = 0;
    FontPlayer* player = openPlayer(bytes, &result, &rows);
    ASSERT_TRUE(player);
    const FontStyleRecord band = style(1, 5);
    int number = -1;
    ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 64, &band, &number), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, number), kFpOk);
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    spec.matrix[0] = spec.matrix[3] = 64 << 16;
    spec.setRun = [](int32_t row, int32_t first, int32_t end, void* user) {
        for (int32_t x = first; x < end; ++x)
            static_cast<std::vector<std::string>*>(user)->at(static_cast<size_t>(row)).at(static_cast<size_t>(x)) = 'X';
    };
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 35 << 16;
    ASSERT_EQ(FontPlayerRenderChar(player, 'A', &x, &y), kFpOk);
    FontPlayerClose(player);
    // The stroked square runs from 6.25 to 36.25 px across and 0 to 30 px up (rows 34 to 5).
    EXPECT_EQ(rows[34].substr(6, 31), std::string(30, 'X') + ".") << "the bottom side";
    EXPECT_EQ(rows[22].substr(6, 31), "XXXXX" + std::string(20, '.') + "XXXXX.") << "the middle is empty";
    EXPECT_EQ(rows[4], std::string(40, '.'));
}

TEST(PlayerFiltersTest, SetFontStyleRestylesTheCurrentFont)
{
    PfrFixtureFont font;
    font.chars = {{'A', polygon(kStem)}};
    const std::vector<uint8_t> bytes = BuildPfr(font);
    std::vector<std::string> lines;
    FontPlayer* player = nullptr;
    FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &lines), kFpOk);
    const FontStyleRecord bold = style(2, 20);
    EXPECT_EQ(FontPlayerSetFontStyle(player, &bold), kFpBadState) << "no font yet";
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    const FontPlayerOutputSpec spec = outlineSpec(1024);
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    auto outline = [&](int32_t* advance) {
        lines.clear();
        int32_t x = 0, y = 0;
        EXPECT_EQ(FontPlayerRenderChar(player, 'A', &x, &y), kFpOk);
        *advance = x >> 16;
        return lines;
    };
    int32_t advance = 0, expectedAdvance = 0;
    const std::vector<std::string> plain = outline(&advance);
    EXPECT_EQ(advance, 1024);
    // Restyled, the logical font draws as a derived font of that style does.
    const std::vector<std::string> emboldened = styled(polygon(kStem), bold, &expectedAdvance);
    ASSERT_EQ(FontPlayerSetFontStyle(player, &bold), kFpOk);
    EXPECT_EQ(outline(&advance), emboldened);
    EXPECT_EQ(advance, expectedAdvance);
    // Setting the current font again, also after selecting its resource, keeps the style.
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    EXPECT_EQ(outline(&advance), emboldened);
    ASSERT_EQ(FontPlayerSelectResource(player, 0), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    EXPECT_EQ(outline(&advance), emboldened);
    FontStyleRecord returned = {};
    ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, nullptr, &returned), kFpOk);
    EXPECT_EQ(returned.style, 2);
    EXPECT_EQ(returned.thickness, 20);
    // Bad styles are refused and leave the style in force.
    const struct {
        FontStyleRecord style;
        int result;
    } refused[] = {
        {{{0x10000, 0, 0, 0x10000}, 3, 20, 0, 0}, kFpBadStyle},
        {{{0x10000, 0, 0, 0x10000}, 1, 20, 3, 0}, kFpBadJoin},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(FontPlayerSetFontStyle(player, &r.style), r.result) << r.style.style;
        EXPECT_EQ(outline(&advance), emboldened) << r.style.style;
    }
    const FontStyleRecord plainStyle = style(0, 0);
    ASSERT_EQ(FontPlayerSetFontStyle(player, &plainStyle), kFpOk);
    EXPECT_EQ(outline(&advance), plain);
    FontPlayerClose(player);
}

TEST(PlayerFiltersTest, MetricsOfStyledCharactersAreThoseTheyAreDrawnWith)
{
    PfrFixtureFont font;
    font.chars = {{' ', {0x00, 0x00}}, {'A', polygon(kStem)}};
    const std::vector<uint8_t> bytes = BuildPfr(font);
    int result = 0;
    FontPlayer* player = openPlayer(bytes, &result);
    ASSERT_TRUE(player);
    // The escapement grows by the thickness as the pen does, the box as the outline.
    const struct {
        FontStyleRecord style;
        uint16_t code;
        CharMetrics metrics;
    } cases[] = {
        {style(0, 0), 'A', {1024, 0, {100, 0, 200, 500}}},
        {style(2, 20), 'A', {1044, 0, {100, 0, 220, 520}}},
        {style(1, 20), 'A', {1044, 0, {100, 0, 220, 520}}},
        {style(2, 20), ' ', {1044, 0, {0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        int number = -1;
        ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 1024, &c.style, &number), kFpOk);
        ASSERT_EQ(FontPlayerSetFont(player, number), kFpOk);
        CharMetrics m = {};
        ASSERT_EQ(FontPlayerGetCharMetrics(player, c.code, &m), kFpOk);
        EXPECT_EQ(m.escapementX, c.metrics.escapementX) << c.style.style;
        EXPECT_EQ(m.escapementY, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m.box[i], c.metrics.box[i]) << c.style.style << " " << i;
        ASSERT_EQ(FontPlayerDeleteDerivedFont(player, number), kFpOk);
    }
    FontPlayerClose(player);
}

TEST(PlayerFiltersTest, SpikesGetABevelOrATipByTheMiterLimit)
{
    // A wide triangle: its top turns by far more than a right angle.
    const std::vector<uint8_t> spike = polygon({{0, 0}, {600, 0}, {300, 100}});
    int32_t advance = 0;
    auto firstContour = [](const std::vector<std::string>& lines) {
        size_t n = 0;
        while (n < lines.size() && lines[n] != "Z")
            ++n;
        return n - 1; // without the closing line
    };
    // Miter limit 1: every corner a bevel, two points each.
    EXPECT_EQ(firstContour(styled(spike, style(1, 20, 1 << 16), &advance)), 6u);
    // Limit 16: the bottom corners take their tips; the flat top, turning little, one point.
    EXPECT_EQ(firstContour(styled(spike, style(1, 20, 16 << 16), &advance)), 3u);
}

// Under a matrix that stretches x twice, the offset lines of an emboldened triangle are its
// sides moved out by half the thickness in outline units (20 of 40), taken through the matrix,
// and the corners lie where they meet. The glyph moves right by the device half thickness
// across (40) and up by the one upward (20). The sides on the device, from (40, 20), (1240,
// 20) and (640, 320): the base moves down 20 to y 0; the right side (600 units across per 300
// up, turned back) out by (14.14, 14.14) units, (28.28, 14.14) on the device, through
// (1268.28, 34.14), which meets y 0 at x 1336.57; the left side likewise at -56.57; both
// slanted sides meet at (640, 348.28). The points are whole device units, cut toward zero.
TEST(PlayerFiltersTest, CornersOfAStretchedOutlineLieWhereItsOffsetLinesMeet)
{
    const std::vector<uint8_t> triangle = polygon({{0, 0}, {600, 0}, {300, 300}});
    int32_t advance = 0;
    const std::vector<std::string> lines = styled(triangle, style(2, 40), &advance, 0, 2048);
    EXPECT_EQ(lines, (std::vector<std::string>{"M 1336 0", "L 640 348", "L -56 0", "L 1336 0", "Z"}));
}

} // namespace
} // namespace fonttest
