// Outline output turned round: the option word reverses every contour, the outer ones or the
// holes, curves with their control points swapped; a contour longer than the reversing table
// comes in chunks over several passes, the last chunk first, without a point lost or repeated;
// a contour of too many chunks fails the character.
#include "fonts/playeroutline.h"
#include "tests/fonts/recorder_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fonttest {
namespace {

const TestChar kSquares = {'A', 'A',
                           {{'M', {0, 0}}, {'L', {0, 600}}, {'L', {600, 600}}, {'L', {600, 0}}, {'L', {0, 0}},
                            {'M', {200, 200}}, {'L', {400, 200}}, {'L', {400, 400}}, {'L', {200, 400}},
                            {'M', {700, 0}}, {'L', {900, 0}}, {'C', {1000, 0, 1000, 200, 900, 200}}, {'L', {700, 200}}},
                           1100, 0};

typedef std::vector<std::string> Lines;

Lines join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(PlayerOutlineTest, ContoursComeTheOtherWayRoundAsTheOptionsAsk)
{
    const Lines outer = {"M 600 0", "L 600 600", "L 0 600", "L 0 0", "L 600 0", "Z"};
    const Lines outerBack = {"M 600 0", "L 0 0", "L 0 600", "L 600 600", "L 600 0", "Z"};
    const Lines hole = {"M 400 400", "L 400 200", "L 200 200", "L 200 400", "L 400 400", "Z"};
    const Lines holeBack = {"M 400 400", "L 200 400", "L 200 200", "L 400 200", "L 400 400", "Z"};
    const Lines bulge = {"M 900 0", "C 950 0 975 50 975 100", "C 975 150 950 200 900 200", "L 700 200", "L 700 0",
                         "L 900 0", "Z"};
    const Lines bulgeBack = {"M 900 0", "L 700 0", "L 700 200", "L 900 200", "C 950 200 975 150 975 100",
                             "C 975 50 950 0 900 0", "Z"};
    const struct {
        uint16_t options;
        Lines lines;
    } cases[] = {
        {0, join({outer, hole, bulge})},
        {kFpReverseContours, join({outerBack, holeBack, bulgeBack})},
        {kFpReverseOuterContours, join({outerBack, hole, bulgeBack})},
        {kFpReverseContours | kFpReverseOuterContours, join({outer, holeBack, bulge})},
    };
    const std::vector<uint8_t> bytes = record({kSquares});
    for (const auto& c : cases) {
        Lines lines;
        int result = 0;
        FontPlayer* player = openPlayer(bytes, &result, &lines);
        ASSERT_EQ(result, kFpOk);
        FontPlayerOutputSpec spec = outlineSpec(1000);
        spec.options = &c.options;
        ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
        int32_t x = 0, y = 0;
        EXPECT_EQ(FontPlayerRenderChar(player, 'A', &x, &y), kFpOk);
        EXPECT_EQ(lines, c.lines) << c.options;
        EXPECT_EQ(x, 1100 << 16);
        FontPlayerClose(player);
    }
}

TEST(PlayerOutlineTest, OutlinesIgnoreTheFontMatrixBoxesAndVectorsFollowTheOutput)
{
    const std::vector<uint8_t> bytes = record({kSquares});
    Lines lines;
    int result = 0;
    FontPlayer* player = openPlayer(bytes, &result, &lines);
    ASSERT_EQ(result, kFpOk);
    int32_t box[4] = {};
    EXPECT_EQ(FontPlayerGetCharBox(player, 'A', box), kFpBadState) << "no output yet";
    const FontPlayerOutputSpec outline = outlineSpec(1000);
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &outline), kFpOk);
    int32_t x = 0, y = 0;
    ASSERT_EQ(FontPlayerRenderChar(player, 'A', &x, &y), kFpOk);
    const Lines upright = lines;
    // The box of the points, the bulge's by its control points, y down.
    ASSERT_EQ(FontPlayerGetCharBox(player, 'A', box), kFpOk);
    EXPECT_EQ(std::vector<int32_t>(box, box + 4), (std::vector<int32_t>{0, -(600 << 16), 975 << 16, 0}));
    EXPECT_EQ(FontPlayerGetCharBox(player, 'Z', box), kFpNoChar);
    // A slanted font: outlines come upright all the same.
    const FontStyleRecord slanted = {{0x10000, 0, 0x4000, 0x10000}, 0, 0, 0, 0};
    ASSERT_EQ(FontPlayerSetFontStyle(player, &slanted), kFpOk);
    lines.clear();
    x = 0;
    ASSERT_EQ(FontPlayerRenderChar(player, 'A', &x, &y), kFpOk);
    EXPECT_EQ(lines, upright);
    EXPECT_EQ(x, 1100 << 16);
    EXPECT_EQ(FontPlayerTransformVector(player, 100, 50, &x, &y), kFpOk);
    EXPECT_EQ(x, 100 << 16);
    EXPECT_EQ(y, -(50 << 16));
    // Bitmaps and vectors at 10 pixels follow the slant: a quarter of the height across.
    FontPlayerOutputSpec bitmap = {};
    bitmap.kind = kFpOutputBitmap;
    bitmap.matrix[0] = bitmap.matrix[3] = 10 << 16;
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &bitmap), kFpOk);
    EXPECT_EQ(FontPlayerTransformVector(player, 100, 50, &x, &y), kFpOk);
    EXPECT_EQ(x, 100 * 655 + 50 * 164) << "pixels per unit 0.01 and 0.0025, rounded to 16.16";
    EXPECT_EQ(y, -50 * 655);
    ASSERT_EQ(FontPlayerGetCharBox(player, 'A', box), kFpOk);
    EXPECT_EQ(box[2], (10 << 16) + (1 << 13)) << "the bulge's control point (975, 150) leans to 1012.5 units";
    FontPlayerClose(player);
}

// A glyph as the decoder hands it over, in device units (one unit a pixel at precision 0).
struct GlyphOp {
    char kind; // M(ove, outer), H(ole move), L(ine), C(urve)
    PlayerPoint p[3];
};

// Hands the glyph to the table as often as it asks (after the first pass the later glyph when
// one is given); the number of passes (0: too many).
int drive(OutputMethodTable* table, const std::vector<GlyphOp>& glyph, const std::vector<GlyphOp>* later = nullptr)
{
    table->BeginChar({0, 0}, {0, 0}, {0, 0});
    for (int passes = 1; passes <= 200; ++passes) {
        bool open = false;
        for (const GlyphOp& op : passes > 1 && later ? *later : glyph) {
            if (op.kind == 'M' || op.kind == 'H') {
                if (open)
                    table->EndContour();
                table->BeginContour(op.p[0], op.kind == 'H');
                open = true;
            } else if (op.kind == 'L') {
                table->LineTo(op.p[0]);
            } else {
                table->CurveTo(op.p[0], op.p[1], op.p[2], 3);
            }
        }
        if (open)
            table->EndContour();
        if (table->EndChar())
            return passes;
    }
    return 0;
}

// A zigzag contour of n teeth from (x0, 0), each a line up and a curve down, closed by a line.
void zigzag(int32_t x0, int n, bool hole, std::vector<GlyphOp>* glyph)
{
    glyph->push_back({hole ? 'H' : 'M', {{x0, 0}}});
    for (int i = 0; i < n; ++i) {
        const int32_t x = x0 + 10 * i;
        glyph->push_back({'L', {{x + 2, 8}}});
        glyph->push_back({'C', {{x + 4, 8}, {x + 6, 2}, {x + 10, 0}}});
    }
    glyph->push_back({'L', {{x0, -5}}});
    glyph->push_back({'L', {{x0, 0}}});
}

// A reversing table larger than any glyph here needs.
constexpr size_t kWhole = 2048;

Lines played(const std::vector<GlyphOp>& glyph, uint16_t options, size_t capacity, int* passes, bool* complete)
{
    Lines lines;
    FontPlayerOutputSpec spec = outlineSpec(1);
    spec.options = &options;
    PlayerScaling scaling = {};
    std::vector<PlayerPathEntry> entries(capacity);
    PlayerPathTable table(spec, &lines, scaling, 0, 0, entries.data(), capacity);
    *passes = drive(&table, glyph);
    *complete = table.Complete();
    return lines;
}

TEST(PlayerOutlineTest, LongContoursComeInChunksOverSeveralPasses)
{
    // A hole, an outer contour of 63 entries and another hole: only the outer one is turned
    // round.
    std::vector<GlyphOp> glyph;
    zigzag(0, 2, true, &glyph);
    zigzag(100, 15, false, &glyph);
    zigzag(300, 2, true, &glyph);
    int passes = 0;
    bool complete = false;
    const Lines whole = played(glyph, kFpReverseOuterContours, kWhole, &passes, &complete);
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(complete);
    ASSERT_EQ(whole.size(), 8 + 34 + 8u); // a move, a line and a curve a tooth, two lines, the close
    EXPECT_EQ(whole[8], "M 100 0") << "the outer contour starts at its last point";
    EXPECT_EQ(whole[9], "L 100 -5");
    // Smaller tables: the last chunk first, each earlier one in a pass of its own.
    const struct {
        size_t capacity;
        int passes;
    } cases[] = {{7, 15}, {8, 11}, {4, 31}, {62, 2}, {63, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(played(glyph, kFpReverseOuterContours, c.capacity, &passes, &complete), whole) << c.capacity;
        EXPECT_EQ(passes, c.passes) << c.capacity;
        EXPECT_TRUE(complete);
    }
    // Forward contours pass through in one pass whatever the table's size.
    EXPECT_EQ(played(glyph, 0, 4, &passes, &complete), played(glyph, 0, kWhole, &passes, &complete));
    EXPECT_EQ(passes, 1);
    // A glyph that comes without its contours when read again fails at the pass that brings
    // nothing.
    Lines lines;
    FontPlayerOutputSpec spec = outlineSpec(1);
    const uint16_t options = kFpReverseOuterContours;
    spec.options = &options;
    const PlayerScaling scaling = {};
    PlayerPathEntry seven[7];
    PlayerPathTable shrinking(spec, &lines, scaling, 0, 0, seven, 7);
    const std::vector<GlyphOp> nothing;
    EXPECT_EQ(drive(&shrinking, glyph, &nothing), 2);
    EXPECT_FALSE(shrinking.Complete());
    // More chunks than a contour may have fail the character in the first pass.
    std::vector<GlyphOp> endless;
    zigzag(0, PlayerPathTable::kMaxChunks * 2, false, &endless);
    played(endless, kFpReverseContours, 4, &passes, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(passes, 1);
    // A table that cannot hold a curve and its start fails a contour to be turned round, and
    // only such a contour.
    played(glyph, kFpReverseOuterContours, 3, &passes, &complete);
    EXPECT_FALSE(complete);
    const Lines forward = played(glyph, 0, kWhole, &passes, &complete);
    EXPECT_EQ(played(glyph, 0, 3, &passes, &complete), forward);
    EXPECT_TRUE(complete);
}

} // namespace
} // namespace fonttest
