// Crossings in the player's crossing tables: the pixel decisions each keeps, their order in a
// row, and glyphs drawn a band of rows at a time when the tables are small.
#include "fonts/fontplayer.h"
#include "fonts/playercrossings.h"
#include "fonts/player_internal.h"
#include "tests/fonts/pfr_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fonttest {
namespace {

struct Tables {
    explicit Tables(uint32_t capacity) : columns(capacity), links(capacity), flags(capacity)
    {
        tables = {columns.data(), links.data(), flags.data(), capacity, nullptr, 0};
    }
    std::vector<int16_t> columns;
    std::vector<uint16_t> links;
    std::vector<uint8_t> flags;
    PlayerCrossingTables tables;
};

// Crossings of a band's rows: linked in column order (a crossing after those of its column),
// with their direction, bridge hints counting to three, and the row's flags in its head.
TEST(PlayerCrossingsTest, CrossingsKeepTheirColumnsInOrder)
{
    Tables t(8);
    PlayerCrossingBand band(t.tables);
    ASSERT_TRUE(band.Begin(10, 2));
    // Added out of order; walked left to right.
    const struct {
        int column;
        bool up;
    } added[] = {{5, true}, {3, false}, {2, true}, {3, true}};
    for (const auto& a : added)
        ASSERT_NE(band.Add(11, a.column, a.up), PlayerCrossingBand::kNone) << a.column;
    std::vector<std::string> walked;
    for (uint16_t at = band.Head(11); at != PlayerCrossingBand::kNone; at = band.Next(at))
        walked.push_back(std::to_string(band.Column(at)) + (band.Up(at) ? " up" : " down"));
    const std::vector<std::string> expected = {"2 up", "3 down", "3 up", "5 up"};
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(band.Head(10), PlayerCrossingBand::kNone) << "the other row of the band has none";
    const uint16_t first = band.Head(11);
    for (int i = 0; i < 5; ++i)
        band.Hint(first);
    EXPECT_EQ(band.Flags(first), PlayerCrossingBand::kUp | 3) << "hints stop at three";
    band.MarkRow(11, PlayerCrossingBand::kTurnsDownUp);
    band.MarkRow(11, PlayerCrossingBand::kConnectAlways);
    EXPECT_EQ(band.RowFlags(11), PlayerCrossingBand::kTurnsDownUp | PlayerCrossingBand::kConnectAlways);
    EXPECT_EQ(band.RowFlags(10), 0);
    // Two heads and four crossings of eight entries: two more fit.
    EXPECT_NE(band.Add(10, 1, true), PlayerCrossingBand::kNone);
    EXPECT_NE(band.Add(10, 1, false), PlayerCrossingBand::kNone);
    EXPECT_EQ(band.Add(10, 1, true), PlayerCrossingBand::kNone);
    // A band is cut to leave room for a crossing, and starts with clear rows; tables of one
    // entry hold no band.
    ASSERT_TRUE(band.Begin(0, 100));
    EXPECT_EQ(band.rows(), 7);
    EXPECT_EQ(band.RowFlags(1), 0);
    Tables one(1);
    PlayerCrossingBand none1(one.tables);
    EXPECT_FALSE(none1.Begin(0, 1));
}

// Turns of both kinds in one row: where the winding comes back to 0 while turns of both kinds
// are open, the crossing and the next meet in the middle of the gap; a gap between turns of one
// kind, or one after which every turn is closed, stays.
TEST(PlayerCrossingsTest, GapsBetweenTurnsOfBothKindsClose)
{
    using B = PlayerCrossingBand;
    const struct {
        const char* name;
        uint8_t marks[4]; // of crossings at columns 0 (up), 2 (down), 5 (up), 7 (down)
        const char* columns;
    } cases[] = {
        {"both kinds open", {B::kTurnDownUpFirst, B::kTurnUpDownSecond, 0, 0}, "0 3 3 7"},
        {"one kind", {B::kTurnDownUpFirst, B::kTurnDownUpSecond, 0, 0}, "0 2 5 7"},
        {"both kinds closed", {B::kTurnDownUpFirst | B::kTurnUpDownFirst, B::kTurnDownUpSecond | B::kTurnUpDownSecond, 0, 0},
         "0 2 5 7"},
        {"no turns", {0, 0, 0, 0}, "0 2 5 7"},
    };
    for (const auto& c : cases) {
        Tables t(8);
        B band(t.tables);
        ASSERT_TRUE(band.Begin(0, 1));
        const int columns[] = {0, 2, 5, 7};
        for (int i = 0; i < 4; ++i)
            band.Mark(band.Add(0, columns[i], i % 2 == 0), c.marks[i]);
        band.MergeTurns(0);
        std::string after;
        for (uint16_t at = band.Head(0); at != B::kNone; at = band.Next(at))
            after += (after.empty() ? "" : " ") + std::to_string(band.Column(at));
        EXPECT_EQ(after, c.columns) << c.name;
    }
}

// Cell records of grey output: linked in column order, those left of the band's columns only
// move the row's starting winding (a record that both falls and rises leaves it), those right
// of them and rows outside the band are dropped, and the band is full two entries early.
TEST(PlayerCrossingsTest, CellRecordsKeepTheirColumnsAndWindings)
{
    Tables t(8);
    PlayerCellBand band(t.tables);
    ASSERT_TRUE(band.Begin(4, 2, 0, 10));
    const struct {
        int row;
        int column;
        int record;
    } added[] = {
        {5, 7, 0x80 | 12}, {5, 2, 0x40 | 20}, {5, 7, 0x40}, // kept, in column order
        {5, -1, 0x40 | 3}, {5, -3, 0x40}, {5, -2, 0xC0 | 9}, {4, -1, 0x80 | 5}, // starting windings
        {5, 10, 0x40}, {3, 2, 0x40}, {6, 2, 0x40},                            // dropped
    };
    for (const auto& a : added)
        EXPECT_TRUE(band.Add(a.row, a.column, static_cast<uint8_t>(a.record))) << a.row << " " << a.column;
    std::vector<std::string> walked;
    for (uint16_t at = band.Head(5); at != PlayerCellBand::kNone; at = band.Next(at))
        walked.push_back(std::to_string(band.Column(at)) + " " + std::to_string(band.Record(at)));
    const std::vector<std::string> expected = {"2 84", "7 140", "7 64"};
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(band.StartWinding(5), 2);
    EXPECT_EQ(band.StartWinding(4), -1);
    EXPECT_EQ(band.Head(4), PlayerCellBand::kNone);
    // Two heads and three records of eight entries: a record needs two entries free.
    EXPECT_TRUE(band.Add(4, 0, 0x40));
    EXPECT_TRUE(band.Add(4, 1, 0x40));
    EXPECT_FALSE(band.Add(4, 2, 0x40));
    EXPECT_TRUE(band.Add(4, -5, 0x40)) << "a winding takes no entry";
    ASSERT_TRUE(band.Begin(0, 100, 0, 10));
    EXPECT_EQ(band.rows(), 6) << "room is left for two records";
    EXPECT_EQ(band.StartWinding(5), 0) << "a new band starts its windings at 0";
}

struct Ink {
    std::vector<std::string> runs; // "row first end" in device pixels, and grey pixels "row first: values"
    std::vector<uint8_t> block;
    int top = 0;
    std::string box; // the bitmap opened: "left top width height" in device pixels
    uint32_t capacity = 0; // of the player's crossing tables
};

FontPlayerOutputSpec bitmapSpec(int pixels, int bitsPerPixel)
{
    FontPlayerOutputSpec spec = {};
    spec.kind = bitsPerPixel == 1 ? kFpOutputBitmap : kFpOutputGrey;
    spec.bitsPerPixel = static_cast<uint16_t>(bitsPerPixel);
    spec.setGreyPixels = [](int32_t row, int32_t first, int32_t count, const uint8_t* values, void* user) {
        std::string line = std::to_string(row) + " " + std::to_string(first) + ":";
        for (int32_t i = 0; i < count; ++i)
            line += " " + std::to_string(values[i]);
        static_cast<Ink*>(user)->runs.push_back(line);
    };
    spec.matrix[0] = spec.matrix[3] = pixels << 16;
    spec.openBitmap = [](uint32_t position, uint32_t size, void* user) {
        auto* ink = static_cast<Ink*>(user);
        ink->top = static_cast<int16_t>(position >> 16);
        ink->box = std::to_string(static_cast<int16_t>(position & 0xFFFF)) + " " + std::to_string(ink->top) + " " +
                   std::to_string(size & 0xFFFF) + " " + std::to_string(size >> 16);
    };
    spec.setRun = [](int32_t row, int32_t first, int32_t end, void* user) {
        static_cast<Ink*>(user)->runs.push_back(std::to_string(row) + " " + std::to_string(first) + " " +
                                                std::to_string(end));
    };
    return spec;
}

// A comb of teeth 100 units wide and apart under a bar, as one contour.
std::vector<uint8_t> comb(int teeth)
{
    std::vector<std::pair<int16_t, int16_t>> points = {{0, 0}};
    for (int i = 0; i < teeth; ++i) {
        const auto x = static_cast<int16_t>(200 * i);
        points.insert(points.end(), {{x, 600}, {static_cast<int16_t>(x + 100), 600}, {static_cast<int16_t>(x + 100), 0},
                                     {static_cast<int16_t>(x + 200), 0}});
    }
    points.back() = {static_cast<int16_t>(200 * teeth - 100), 0};
    points.insert(points.end(), {{static_cast<int16_t>(200 * teeth - 100), 700}, {0, 700}});
    return PfrPolygonProgram(points);
}

// Draws a code at a size through a player whose block is the least one (its crossing tables
// what the hint leaves), or one of its own.
int draw(const std::vector<uint8_t>& bytes, uint16_t crossingHint, bool least, uint16_t code, int pixels,
         int bitsPerPixel, Ink* ink, const FontStyleRecord* style = nullptr)
{
    const FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
    FontPlayerMemory memory = [](uint32_t minimum, uint32_t, uint32_t, uint32_t* granted, void* user) -> void* {
        auto* i = static_cast<Ink*>(user);
        i->block.assign(minimum, 0);
        *granted = minimum;
        return i->block.data();
    };
    FontPlayer* player = nullptr;
    EXPECT_EQ(FontPlayerOpen(&player, nullptr, crossingHint, 1, &source, least ? memory : nullptr, ink), kFpOk);
    EXPECT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    if (style) {
        EXPECT_EQ(FontPlayerSetFontStyle(player, style), kFpOk);
    }
    const FontPlayerOutputSpec spec = bitmapSpec(pixels, bitsPerPixel);
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 0;
    const int result = FontPlayerRenderChar(player, code, &x, &y);
    ink->capacity = player->crossings.capacity;
    FontPlayerClose(player);
    return result;
}

TEST(PlayerCrossingsTest, SmallTablesDrawTheSameBitmapInBands)
{
    PfrFixtureFont f;
    f.chars = {{'E', comb(3)}, {'W', comb(10)}};
    const std::vector<uint8_t> bytes = BuildPfr(f);
    // Black and white: a hint of 1 leaves room for a dozen crossings or so, and the comb's 64
    // rows of six or two come in bands of a row or two. Grey: a record for each pixel an edge
    // passes through, some thirty in the rows of the bar's flat edges; a hint of 10 leaves room
    // for one or two such rows a band. Either way the bitmap is the one drawn at once.
    const struct {
        int bitsPerPixel;
        uint16_t hint;
        uint32_t most; // crossing capacity at that hint
    } cases[] = {{1, 1, 20}, {4, 10, 80}, {8, 10, 80}};
    for (const auto& c : cases) {
        Ink whole, banded;
        ASSERT_EQ(draw(bytes, 0, false, 'E', 64, c.bitsPerPixel, &whole), kFpOk) << c.bitsPerPixel;
        ASSERT_EQ(draw(bytes, c.hint, true, 'E', 64, c.bitsPerPixel, &banded), kFpOk) << c.bitsPerPixel;
        EXPECT_LT(banded.capacity, c.most) << c.bitsPerPixel;
        EXPECT_GT(whole.runs.size(), 64u) << c.bitsPerPixel;
        EXPECT_EQ(banded.runs, whole.runs) << c.bitsPerPixel;
        EXPECT_EQ(banded.top, whole.top) << c.bitsPerPixel;
        // A row of twenty crossings (grey: of a hundred and twenty records) does not fit: the
        // character is refused, not drawn in part.
        Ink refused;
        EXPECT_EQ(draw(bytes, c.hint, true, 'W', 64, c.bitsPerPixel, &refused), kFpNoMemory) << c.bitsPerPixel;
        EXPECT_EQ(draw(bytes, 0, true, 'W', 64, c.bitsPerPixel, &refused), kFpOk) << c.bitsPerPixel;
    }
}

// A band 1000 units tall whose sides wave in sixteen curves of depth 7.
std::vector<uint8_t> wavyBand()
{
    std::vector<uint8_t> program = {0x00, 0x55, 0, 0, 0, 0};
    const auto add = [&](int v) {
        program.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        program.push_back(static_cast<uint8_t>(v));
    };
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 8; ++i) {
            // Up the left side at x 0, down the right at x 200.
            const int x = side == 0 ? 0 : 200, from = side == 0 ? 125 * i : 1000 - 125 * i;
            const int step = side == 0 ? 125 : -125;
            // The first point's formats in the instruction, the others' in the byte after it.
            program.push_back(0xF5);
            add(x - 60);
            add(from + step / 3);
            program.push_back(0x55);
            for (int v : {x + 60, from + 2 * step / 3, x, from + step})
                add(v);
            if (side == 0 && i == 7) {
                program.push_back(0x15);
                add(200);
                add(1000);
            }
        }
    program.push_back(0x00);
    return program;
}

// A glyph whose crossings the tables cut into so many bands that decoding it again for each
// would take too long is refused for want of memory after its first pass; at a smaller size,
// or with roomier tables, it is drawn.
TEST(PlayerCrossingsTest, GlyphsInTooManyBandsAreRefused)
{
    PfrFixtureFont f;
    f.box[0] = -100;
    f.box[1] = 0;
    f.box[3] = 1000;
    f.chars = {{'S', wavyBand()}};
    const std::vector<uint8_t> bytes = BuildPfr(f);
    const struct {
        uint16_t hint;
        bool least;
        int pixels;
        int bitsPerPixel;
        int result;
    } cases[] = {
        {1, true, 1000, 1, kFpNoMemory}, // some 2000 crossings in bands of 20, 2000 lines each
        {1, true, 64, 1, kFpOk},
        {0, false, 1000, 1, kFpOk},
        {1, true, 1000, 4, kFpNoMemory},
        {0, false, 200, 4, kFpOk},
    };
    for (const auto& c : cases) {
        Ink ink;
        EXPECT_EQ(draw(bytes, c.hint, c.least, 'S', c.pixels, c.bitsPerPixel, &ink), c.result)
            << c.hint << " " << c.pixels << " " << c.bitsPerPixel;
        if (c.result == kFpOk) {
            EXPECT_GE(ink.runs.size(), static_cast<size_t>(c.pixels * 1000 / 1024 - 2)) << "every row drawn";
        }
    }
}

// A thin slanted stroke whose rows' spans lie apart is joined from row to row: each span and
// its partner in the next row are drawn to the middle of the gap between them, so that they
// touch at a corner (spans of four pixels where the centres give two). Shapes whose rows touch
// already are drawn as their centres say. Spans too thin for a pixel's centre keep a pixel on
// the side their neighbours lie, and where the outline turns back within a row, the rows are
// joined as the turn says.
TEST(PlayerCrossingsTest, ThinSlantedStrokesStayConnected)
{
    // At 64 pixels per em a pixel is 16 units.
    const struct {
        const char* name;
        std::vector<std::pair<int16_t, int16_t>> points;
        const char* rows; // the runs, from the top: row, first pixel, pixel after the last
    } cases[] = {
        // Half a pixel thick, four pixels across a row: spans of two pixels, two apart.
        {"shallow hairline", {{0, 0}, {640, 160}, {640, 168}, {0, 8}}, "-11 39 40, -10 35 39, -9 31 35, -8 27 31, -7 23 27, -6 19 23, -5 15 19, -4 11 15, -3 7 11, -2 3 7, -1 0 3"},
        // The same the other way: the gaps are closed on the other side.
        {"falling hairline", {{0, 160}, {640, 0}, {640, 8}, {0, 168}}, "-11 0 1, -10 1 5, -9 5 9, -8 9 13, -7 13 17, -6 17 21, -5 21 25, -4 25 29, -3 29 33, -2 33 37, -1 37 40"},
        // A hairline a quarter of a pixel thick, rising a pixel in three rows: a row whose span
        // holds no pixel's centre keeps the pixel on the side the row above reaches (without
        // that hint, the pixel right of the span, a row late at each step). The bitmap holds
        // the columns whose centres lie within the glyph's box, 10 and 11 (its right edge is at
        // 12.25), so the top rows, whose spans lie about 12, keep the pixel on their left.
        {"steep hairline", {{160, 0}, {164, 0}, {196, 160}, {192, 160}}, "-10 11 12, -9 11 12, -8 11 12, -7 11 12, -6 11 12, -5 11 12, -4 11 12, -3 10 11, -2 10 11, -1 10 11"},
        {"thin V", {{100, 160}, {106, 160}, {160, 4}, {214, 160}, {220, 160}, {162, 0}, {158, 0}}, "-10 6 7, -10 13 14, -9 6 7, -9 13 14, -8 7 8, -8 12 13, -7 7 8, -7 12 13, -6 8 9, -6 11 12, -5 8 9, -5 11 12, -4 8 9, -4 11 12, -3 9 10, -3 10 11, -2 9 10, -2 10 11, -1 9 10, -1 10 11"},
        // The middle peak of a thin W turns back between the centres of rows -6 and -7: its
        // two crossings in row -6 are a turn, so row -7 is joined to row -6 without them (the
        // peak is not bridged up into the right stroke) and row -6 to row -5 with them.
        {"thin W", {{0, 160}, {6, 160}, {40, 4}, {80, 100}, {120, 4}, {154, 160}, {160, 160}, {122, 0}, {118, 0}, {80, 90}, {42, 0}, {38, 0}}, "-10 0 1, -10 9 10, -9 0 1, -9 9 10, -8 0 1, -8 9 10, -7 1 2, -7 9 10, -6 1 2, -6 4 5, -6 5 6, -6 8 9, -5 1 2, -5 4 6, -5 8 9, -4 1 2, -4 3 4, -4 6 7, -4 8 9, -3 2 3, -3 3 4, -3 6 7, -3 8 9, -2 2 3, -2 3 4, -2 6 7, -2 8 9, -1 1 2, -1 2 3, -1 6 7, -1 7 8"},
        // A stroke two pixels thick: its spans overlap and stay as they are.
        {"thick slant", {{0, 0}, {320, 160}, {320, 192}, {0, 32}}, "-12 19 20, -11 17 20, -10 15 19, -9 13 17, -8 11 15, -7 9 13, -6 7 11, -5 5 9, -4 3 7, -3 1 5, -2 0 3, -1 0 1"},
    };
    for (const auto& c : cases) {
        PfrFixtureFont f;
        f.chars = {{'/', PfrPolygonProgram(c.points)}};
        Ink ink;
        ASSERT_EQ(draw(BuildPfr(f), 0, false, '/', 64, 1, &ink), kFpOk) << c.name;
        std::string rows;
        for (const std::string& run : ink.runs)
            rows += (rows.empty() ? "" : ", ") + run;
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// Grey levels of a pixel's covered share: a faint pixel between empty ones shows at least a
// quarter (level 65), one with a neighbour keeps its share. At 64 pixels per em a pixel is 16
// units; each shape stands 20 pixels tall in column 10 (units 160 to 176).
TEST(PlayerCrossingsTest, GreyLevelsOfThinShapes)
{
    const auto bar = [](int16_t x0, int16_t x1) { return PfrPolygonProgram({{x0, 0}, {x1, 0}, {x1, 320}, {x0, 320}}); };
    const struct {
        const char* name;
        std::vector<uint8_t> program;
        int bitsPerPixel;
        const char* row; // every row's grey pixels, from their first column
    } cases[] = {
        {"hairline of an eighth", bar(168, 170), 8, "10: 65"},
        {"hairline at 4 bits", bar(168, 170), 4, "10: 4"},
        {"half a pixel", bar(160, 168), 8, "10: 130"},
        {"an eighth either side of a pixel edge", bar(174, 178), 8, "10: 32 32"},
    };
    for (const auto& c : cases) {
        PfrFixtureFont f;
        f.chars = {{'I', c.program}};
        Ink ink;
        ASSERT_EQ(draw(BuildPfr(f), 0, false, 'I', 64, c.bitsPerPixel, &ink), kFpOk) << c.name;
        ASSERT_EQ(ink.runs.size(), 20u) << c.name;
        for (const std::string& row : ink.runs)
            EXPECT_EQ(row.substr(row.find(' ') + 1), c.row) << c.name;
    }
}

// Grey levels are the exact areas the outline covers in each pixel, not samples of it: flat
// edges a fifth of the way into a row and a slanted side are not rounded to the nearest eighth
// of the pixel's height. At 64 pixels per em a pixel is 16 units; level = 4c + 1 for coverage
// c of 11 to 30 64ths, 4c + 2 for 31 to 51, 4c + 3 above.
TEST(PlayerCrossingsTest, GreyLevelsAreExactAreas)
{
    const struct {
        const char* name;
        std::vector<std::pair<int16_t, int16_t>> points;
        const char* top;    // the top row's pixels
        const char* bottom; // the bottom row's pixels
    } cases[] = {
        // From x 10 to 12 px, y 0.3125 px below the baseline to 20.3125 above it: 20/64 of
        // the top and bottom rows.
        {"flat edges", {{160, -5}, {192, -5}, {192, 325}, {160, 325}}, "-21 10: 81 81", "0 10: 81 81"},
        // The same shape's left side at x 10.1875 px: 13/16 of its column, and 13/16 of 20/64
        // (16.25) in the corners.
        {"a narrower column", {{163, -5}, {192, -5}, {192, 325}, {163, 325}}, "-21 10: 65 81", "0 10: 65 81"},
        // A right side slanting from x 12 at the bottom to 11 at the top, 20 px up: each row's
        // pixel of column 11 is covered by the trapezoid left of the slant, a 20th less each
        // row up: 62.4/64 at the bottom; at the top 1.6/64, but the slant crosses the row's
        // bottom 6.4 device units (128 to the pixel) into the column, taken as 6, which leaves
        // 62.5/64 of the pixel right of it, rounded to 63: 1/64 covered.
        {"a slanted side", {{160, 0}, {192, 0}, {176, 320}, {160, 320}}, "-20 10 11, -20 11: 4", "-1 10 11, -1 11: 251"},
    };
    for (const auto& c : cases) {
        PfrFixtureFont f;
        f.chars = {{'I', PfrPolygonProgram(c.points)}};
        Ink ink;
        ASSERT_EQ(draw(BuildPfr(f), 0, false, 'I', 64, 8, &ink), kFpOk) << c.name;
        ASSERT_FALSE(ink.runs.empty()) << c.name;
        // Runs and grey pixels of the first and the last row, rows counted from the top.
        const auto rowOf = [&](const std::string& run) { return run.substr(0, run.find(' ')); };
        std::string top, bottom;
        for (const std::string& run : ink.runs) {
            if (rowOf(run) == rowOf(ink.runs.front()))
                top += (top.empty() ? "" : ", ") + run;
            if (rowOf(run) == rowOf(ink.runs.back()))
                bottom += (bottom.empty() ? "" : ", ") + run;
        }
        EXPECT_EQ(top, c.top) << c.name;
        EXPECT_EQ(bottom, c.bottom) << c.name;
    }
}

// A grey bitmap spans the pixels from the one holding the glyph box's lower left corner to the
// one holding its upper right corner: a box that ends on a pixel line leaves an empty column or
// row beyond it. Grey pixels come in groups of at most 8, each with its level even where the
// depth shifts it down to 0. At 64 pixels per em a pixel is 16 units; rows count down from the
// baseline, so the row just above it is -1.
TEST(PlayerCrossingsTest, GreyBitmapsAndTheirGroupsOfPixels)
{
    const auto rectangle = [](int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        return PfrPolygonProgram({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    };
    const std::string half8 = "130 130 130 130 130 130 130 130";
    const std::string zero8 = "0 0 0 0 0 0 0 0";
    const struct {
        const char* name;
        std::vector<uint8_t> program;
        int bitsPerPixel;
        const char* box;
        std::vector<std::string> runs;
    } cases[] = {
        // Exactly one pixel: one full pixel, no grey, and an empty column and row beyond it.
        {"one whole pixel", rectangle(160, 0, 176, 16), 8, "10 -2 2 2", {"-1 10 11"}},
        // A quarter of a pixel inside one pixel: that pixel alone, shown at least a quarter.
        {"inside one pixel", rectangle(164, 4, 172, 12), 8, "10 -1 1 1", {"-1 10: 65"}},
        // Twenty pixels each half covered, from column 10 up to the pixel line at 30.
        {"twenty half pixels", rectangle(160, 0, 480, 8), 8, "10 -1 21 1",
         {"-1 10: " + half8, "-1 18: " + half8, "-1 26: 130 130 130 130"}},
        // An eighth of each of twenty pixels: level 32, which 2 bits per pixel shift to 0.
        {"twenty faint pixels", rectangle(160, 0, 480, 2), 2, "10 -1 21 1",
         {"-1 10: " + zero8, "-1 18: " + zero8, "-1 26: 0 0 0 0"}},
    };
    for (const auto& c : cases) {
        PfrFixtureFont f;
        f.chars = {{'I', c.program}};
        Ink ink;
        ASSERT_EQ(draw(BuildPfr(f), 0, false, 'I', 64, c.bitsPerPixel, &ink), kFpOk) << c.name;
        EXPECT_EQ(ink.box, c.box) << c.name;
        EXPECT_EQ(ink.runs, c.runs) << c.name;
    }
}

// A stroked square in grey: the stroke's second side is drawn with its contours turned round,
// and its cells count the other way, so that the square's inside stays empty and the band
// along each side is as in black and white. At 64 pixels per em the square's sides are 32
// pixels apart and the stroke 4 pixels wide, whole pixels either way.
TEST(PlayerCrossingsTest, StrokedOutlinesInGreyKeepTheirInsideEmpty)
{
    PfrFixtureFont f;
    f.chars = {{'O', PfrPolygonProgram({{0, 0}, {512, 0}, {512, 512}, {0, 512}})}};
    const std::vector<uint8_t> bytes = BuildPfr(f);
    const FontStyleRecord stroked = {{0x10000, 0, 0, 0x10000}, 1, 64, 0, 4 << 16};
    Ink black, grey;
    ASSERT_EQ(draw(bytes, 0, false, 'O', 64, 1, &black, &stroked), kFpOk);
    ASSERT_EQ(draw(bytes, 0, false, 'O', 64, 8, &grey, &stroked), kFpOk);
    const auto middleRow = [](const Ink& ink) {
        std::string row;
        for (const std::string& run : ink.runs)
            if (run.rfind("-16 ", 0) == 0)
                row += (row.empty() ? "" : ", ") + run;
        return row;
    };
    EXPECT_EQ(middleRow(black), "-16 0 4, -16 32 36");
    EXPECT_EQ(middleRow(grey), middleRow(black));
    EXPECT_EQ(grey.runs.size(), black.runs.size()) << "the same rows, none of them grey";
}

// A compound glyph whose elements overlap (rows two elements cross are joined to their
// neighbours in full) draws as the same contours in one simple glyph: an X of two strokes,
// thin and thick, and two thin slants side by side.
TEST(PlayerCrossingsTest, CompoundGlyphsDrawAsTheirContours)
{
    using Stroke = std::vector<std::pair<int16_t, int16_t>>;
    const struct {
        const char* name;
        Stroke first, second;
    } cases[] = {
        {"thin X", {{0, 0}, {6, 0}, {166, 160}, {160, 160}}, {{160, 0}, {166, 0}, {6, 160}, {0, 160}}},
        {"thick X", {{0, 0}, {40, 0}, {200, 160}, {160, 160}}, {{160, 0}, {200, 0}, {40, 160}, {0, 160}}},
        {"slants", {{0, 0}, {3, 0}, {50, 160}, {47, 160}}, {{20, 0}, {23, 0}, {30, 160}, {27, 160}}},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> a = PfrPolygonProgram(c.first), b = PfrPolygonProgram(c.second);
        // Both contours in one program: the first's records, then the second's after its flags.
        std::vector<uint8_t> simple(a.begin(), a.end() - 1);
        simple.insert(simple.end(), b.begin() + 1, b.end());
        PfrFixtureFont f;
        f.parts = {a, b};
        // Two elements at no offset: sizes and 16-bit offsets of the parts.
        f.chars = {{'C', {0x82, 0x0F, static_cast<uint8_t>(a.size()), 0, 0, 0x0F, static_cast<uint8_t>(b.size()), 0,
                          static_cast<uint8_t>(a.size())}},
                   {'S', simple}};
        const std::vector<uint8_t> bytes = BuildPfr(f);
        Ink compound, contours;
        ASSERT_EQ(draw(bytes, 0, false, 'C', 64, 1, &compound), kFpOk) << c.name;
        ASSERT_EQ(draw(bytes, 0, false, 'S', 64, 1, &contours), kFpOk) << c.name;
        EXPECT_GE(compound.runs.size(), 10u) << c.name;
        EXPECT_EQ(compound.runs, contours.runs) << c.name;
    }
}

} // namespace
} // namespace fonttest
