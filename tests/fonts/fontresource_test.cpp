// Portable font resources: the recorder's bytes for small drawn fixtures, the player reading
// them back (outlines exactly, bitmaps at pixel centres), and damaged resources refused.
#include "fonts/fontplayer.h"
#include "fonts/fontrecorder.h"
#include "fonts/pfrformat.h"
#include "tests/fonts/recorder_fixture.h"
#include "tests/fonts/pfr_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {
namespace {

// A square outer contour drawn clockwise with a square hole drawn counter-clockwise, and an
// outer contour with a cubic bulge: both directions need the writer's normalising.
const TestChar kSquares = {'A', 'A',
                           {{'M', {0, 0}}, {'L', {0, 600}}, {'L', {600, 600}}, {'L', {600, 0}}, {'L', {0, 0}},
                            {'M', {200, 200}}, {'L', {400, 200}}, {'L', {400, 400}}, {'L', {200, 400}},
                            {'M', {700, 0}}, {'L', {900, 0}}, {'C', {1000, 0, 1000, 200, 900, 200}}, {'L', {700, 200}}},
                           1100, 0};
const TestChar kSquare = {'B', 'B', {{'M', {0, 0}}, {'L', {0, 100}}, {'L', {100, 100}}, {'L', {100, 0}}}, 500, 0};

uint32_t get16(const std::vector<uint8_t>& b, uint32_t at)
{
    return pfr::Get16(b.data() + at);
}
uint32_t get24(const std::vector<uint8_t>& b, uint32_t at)
{
    return pfr::Get24(b.data() + at);
}
void set16(std::vector<uint8_t>* b, uint32_t at, uint32_t v)
{
    (*b)[at] = static_cast<uint8_t>(v >> 8);
    (*b)[at + 1] = static_cast<uint8_t>(v);
}

TEST(FontRecorderTest, EmptyFontIsACompleteResource)
{
    const std::vector<uint8_t> bytes = record({});
    // Header, a 7-byte directory, a 19-byte logical record, a physical record (27 + 2 for the
    // standard width + 5 for the font ID item "T"), no glyph programs, the trailer.
    const uint32_t total = 54 + 7 + 19 + 34 + 8;
    ASSERT_EQ(bytes.size(), total);
    EXPECT_EQ(std::memcmp(bytes.data(), "PFR0", 4), 0);
    EXPECT_EQ(get16(bytes, pfr::kHdrVersion), 3u);
    EXPECT_EQ(get16(bytes, pfr::kHdrSecondSignature), 0x0D0Au);
    EXPECT_EQ(get16(bytes, pfr::kHdrDirectorySize), 7u);
    EXPECT_EQ(get24(bytes, pfr::kHdrLogicalOffset), 61u);
    EXPECT_EQ(get24(bytes, pfr::kHdrPhysicalOffset), 80u);
    EXPECT_EQ(get24(bytes, pfr::kHdrPhysicalSize), 34u);
    EXPECT_EQ(get24(bytes, pfr::kHdrGlyphOffset), 114u);
    EXPECT_EQ(get24(bytes, pfr::kHdrGlyphSize), 0u);
    EXPECT_EQ(bytes[pfr::kHdrBitmapFlags], 1);
    EXPECT_EQ(get16(bytes, pfr::kHdrPhysicalFontCount), 1u);
    EXPECT_EQ(get24(bytes, total - 8), total);
    EXPECT_EQ(std::memcmp(bytes.data() + total - 5, "$PFR$", 5), 0);
    // The logical record: identity in 1/256, no flags, then the physical record's size and offset.
    const std::vector<uint8_t> logical(bytes.begin() + 61, bytes.begin() + 80);
    const std::vector<uint8_t> expected = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 34, 0, 0, 80, 0};
    EXPECT_EQ(logical, expected);
}

TEST(FontRecorderTest, SquareIsAMoveAndThreeLines)
{
    // Drawn clockwise from (0, 0); written counter-clockwise from its lowest point further
    // right, the closing side implied. Its sides are stems: control values x 0, 100 and y 0,
    // 100 (counts packed in one byte, the y value 0 absolute after the x value 100), so the
    // move names x control 1 and the lines are a vertical line to y control 1, a horizontal
    // line to x control 0 and a vertical line to y control 0.
    const std::vector<uint8_t> bytes = record({kSquare});
    const uint32_t glyphs = get24(bytes, pfr::kHdrGlyphOffset);
    const std::vector<uint8_t> program(bytes.begin() + glyphs, bytes.begin() + glyphs + get24(bytes, pfr::kHdrGlyphSize));
    const std::vector<uint8_t> expected = {0x04, 0x22, 0x04, 0, 100, 0, 0, 100, 0x5C, 1, 0x31, 0x20, 0x30, 0x00};
    EXPECT_EQ(program, expected);
}

TEST(FontRecorderTest, WidthsAndAsciiCodesChooseTheRecordLayout)
{
    const TestChar wide = {'C', 'C', kSquare.ops, 600, 0};
    const TestChar differing = {'D', 'x', kSquare.ops, 500, 0};
    const struct {
        const char* name;
        std::vector<TestChar> chars;
        uint8_t flags;
    } cases[] = {
        {"one width", {kSquare}, pfr::kPhysExtraItems | pfr::kPhysNoDifferingAscii},
        {"two widths", {kSquare, wide}, pfr::kPhysExtraItems | pfr::kPhysNoDifferingAscii | pfr::kPhysProportional},
        {"ASCII code differs", {kSquare, differing}, pfr::kPhysExtraItems | pfr::kPhysAsciiStored},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = record(c.chars);
        EXPECT_EQ(bytes[get24(bytes, pfr::kHdrPhysicalOffset) + 14], c.flags) << c.name;
        int result = 0;
        FontPlayer* player = openPlayer(bytes, &result);
        ASSERT_EQ(result, kFpOk) << c.name;
        for (const TestChar& ch : c.chars) {
            CharMetrics metrics = {};
            EXPECT_EQ(FontPlayerGetCharMetrics(player, ch.code, &metrics), kFpOk) << c.name;
            EXPECT_EQ(metrics.escapementX, ch.escapementX) << c.name;
            EXPECT_EQ(metrics.box[2], 100) << c.name;
        }
        FontPlayerClose(player);
    }
}

TEST(FontRecorderTest, FailuresHaveTheirOwnCodes)
{
    std::vector<uint8_t> bytes;
    FontRecorder* recorder = nullptr;
    std::vector<uint8_t> arena(kFontRecorderLargeArena);
    ASSERT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, nullptr, nullptr, collect, &bytes), kFrOk);
    EXPECT_EQ(FontRecorderLineTo(recorder, 1, 1), kFrBadState) << "outside a character";
    TestChar noFont = kSquare;
    EXPECT_EQ(FontRecorderAddChar(recorder, 'B', &noFont, 'B'), kFrBadState) << "no font set";

    FontLogicalSpec style3 = kPlain;
    style3.style = 3;
    FontLogicalSpec join3 = kPlain;
    join3.style = 1;
    join3.lineJoin = 3;
    int logical = -1;
    EXPECT_EQ(FontRecorderSetFont(recorder, "T", &style3, testFontInfo, nullptr, drawTestChar, &logical), kFrBadStyle);
    EXPECT_EQ(FontRecorderSetFont(recorder, "T", &join3, testFontInfo, nullptr, drawTestChar, &logical), kFrBadLineJoin);
    auto badResolution = [](const char*, FontRecorderInfo* info, void*) { info->outlineResolution = 3000; };
    auto oddBlues = [](const char*, FontRecorderInfo* info, void*) {
        static const int16_t blues[3] = {0, 10, 20};
        info->blueValues = blues;
        info->blueCount = 3;
    };
    EXPECT_EQ(FontRecorderSetFont(recorder, "R", &kPlain, badResolution, nullptr, drawTestChar, &logical), kFrBadOutlineResolution);
    EXPECT_EQ(FontRecorderSetFont(recorder, "U", &kPlain, oddBlues, nullptr, drawTestChar, &logical), kFrBadBlueCount);
    ASSERT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, testFontInfo, nullptr, drawTestChar, &logical), kFrOk);

    const struct {
        const char* name;
        TestChar ch;
        int result;
    } cases[] = {
        // The line answers kFrBadOutline, which the procedure passes on.
        {"line before any move", {'E', 0, {{'L', {5, 5}}}, 500, 0}, kFrOutlineFailed},
        {"no escapement move", {'F', 0, {{'M', {0, 0}}, {'L', {5, 5}}, {'L', {9, 0}}}, 0, 0, true}, kFrBadOutline},
        {"escapement along both axes", {'G', 0, kSquare.ops, 500, 20}, kFrBadEscapement},
        {"first of a code", kSquare, kFrOk},
        {"the same code again", kSquare, kFrOk},
        {"the same code, another ASCII code", {'B', 'b', kSquare.ops, 500, 0}, kFrAsciiDiffers},
    };
    for (const auto& c : cases) {
        TestChar ch = c.ch;
        EXPECT_EQ(FontRecorderAddChar(recorder, ch.code, &ch, ch.ascii), c.result) << c.name;
    }
    ASSERT_EQ(FontRecorderFinish(recorder), kFrOk);
    EXPECT_EQ(FontRecorderClose(recorder), kFrOk);
    int result = 0;
    FontPlayer* player = openPlayer(bytes, &result);
    ASSERT_EQ(result, kFpOk);
    FontSpecs specs = {};
    ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr), kFpOk);
    EXPECT_EQ(specs.charCount, 1) << "only the square was recorded";
    EXPECT_STREQ(specs.fontId, "T");
    FontPlayerClose(player);
}

// Font IDs name physical fonts by their first 254 characters: a longer ID is cut there, for
// matching a font already set as for storing it.
TEST(FontRecorderTest, FontIdsCountTheirFirst254Characters)
{
    const std::string id254(254, 'a');
    const std::string id300 = id254 + std::string(46, 'b');
    const std::string id300other = id254 + std::string(46, 'c');
    const std::string id253 = std::string(253, 'a');
    const struct {
        const char* name;
        std::vector<std::string> ids; // set in turn, a square added after each
        uint32_t physicalFonts;
        std::string stored; // the first font's ID as the player reads it
    } cases[] = {
        {"254 characters kept whole", {id254}, 1, id254},
        {"300 characters cut to 254", {id300}, 1, id254},
        {"IDs differing after 254 characters are one font", {id300, id300other, id254}, 1, id254},
        {"IDs differing before that are two", {id254, id253}, 2, id254},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        FontRecorder* recorder = nullptr;
        std::vector<uint8_t> arena(kFontRecorderLargeArena);
        ASSERT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, nullptr, nullptr, collect, &bytes),
                  kFrOk);
        for (const std::string& id : c.ids) {
            int logical = -1;
            ASSERT_EQ(FontRecorderSetFont(recorder, id.c_str(), &kPlain, testFontInfo, nullptr, drawTestChar, &logical),
                      kFrOk)
                << c.name;
            TestChar square = kSquare;
            EXPECT_EQ(FontRecorderAddChar(recorder, square.code, &square, square.ascii), kFrOk) << c.name;
        }
        ASSERT_EQ(FontRecorderFinish(recorder), kFrOk);
        ASSERT_EQ(FontRecorderClose(recorder), kFrOk);
        EXPECT_EQ(get16(bytes, pfr::kHdrPhysicalFontCount), c.physicalFonts) << c.name;
        int result = 0;
        FontPlayer* player = openPlayer(bytes, &result);
        ASSERT_EQ(result, kFpOk) << c.name;
        FontSpecs specs = {};
        ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr), kFpOk);
        EXPECT_EQ(specs.fontId, c.stored) << c.name;
        EXPECT_EQ(specs.charCount, 1) << c.name;
        FontPlayerClose(player);
    }
}

// A first character without escapement leaves the direction open; the first that has one fixes
// the standard set width, and the width-0 character recorded before makes the font proportional.
// A closed recorder refuses to write.
TEST(FontRecorderTest, ACharacterWithoutEscapementLeavesTheDirectionOpen)
{
    const TestChar still = {'A', 'A', kSquare.ops, 0, 0};
    const struct {
        const char* name;
        std::vector<TestChar> chars;
        uint8_t flags;
        std::vector<int16_t> escapements; // as the player reads them, in the order above
    } cases[] = {
        {"width 0 then 500", {still, kSquare}, pfr::kPhysExtraItems | pfr::kPhysNoDifferingAscii | pfr::kPhysProportional, {0, 500}},
        {"500 alone", {kSquare}, pfr::kPhysExtraItems | pfr::kPhysNoDifferingAscii, {500}},
        {"width 0 alone", {still}, pfr::kPhysExtraItems | pfr::kPhysNoDifferingAscii, {0}},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = record(c.chars);
        EXPECT_EQ(bytes[get24(bytes, pfr::kHdrPhysicalOffset) + 14], c.flags) << c.name;
        int result = 0;
        FontPlayer* player = openPlayer(bytes, &result);
        ASSERT_EQ(result, kFpOk) << c.name;
        for (size_t i = 0; i < c.chars.size(); ++i) {
            CharMetrics metrics = {};
            EXPECT_EQ(FontPlayerGetCharMetrics(player, c.chars[i].code, &metrics), kFpOk) << c.name;
            EXPECT_EQ(metrics.escapementX, c.escapements[i]) << c.name;
        }
        FontPlayerClose(player);
    }

    std::vector<uint8_t> bytes;
    FontRecorder* recorder = nullptr;
    std::vector<uint8_t> arena(kFontRecorderLargeArena);
    ASSERT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, nullptr, nullptr, collect, &bytes), kFrOk);
    ASSERT_EQ(FontRecorderClose(recorder), kFrOk);
    EXPECT_EQ(FontRecorderFinish(recorder), kFrBadState);
    EXPECT_TRUE(bytes.empty());
}

TEST(FontResourceTest, PlayerGivesBackTheRecordedOutlines)
{
    const std::vector<uint8_t> bytes = record({kSquares, kSquare});
    int result = 0;
    std::vector<std::string> lines;
    FontPlayer* player = openPlayer(bytes, &result, &lines);
    ASSERT_EQ(result, kFpOk);
    const FontPlayerOutputSpec spec = outlineSpec(1000); // one pixel per outline unit
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 0;
    ASSERT_EQ(FontPlayerRenderChar(player, 'A', &x, &y), kFpOk);
    const std::vector<std::string> expected = {
        // The outer square counter-clockwise from its lowest point further right,
        "M 600 0", "L 600 600", "L 0 600", "L 0 0", "L 600 0", "Z",
        // its hole clockwise from its highest point further right,
        "M 400 400", "L 400 200", "L 200 200", "L 200 400", "L 400 400", "Z",
        // the bulge from its lowest point further right, its curve split at its extreme right.
        "M 900 0", "C 950 0 975 50 975 100", "C 975 150 950 200 900 200", "L 700 200", "L 700 0", "L 900 0", "Z"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(x, 1100 << 16) << "advanced by the escapement";
    EXPECT_EQ(y, 0);
    EXPECT_EQ(FontPlayerRenderChar(player, 'Z', &x, &y), kFpNoChar);
    FontPlayerClose(player);
}

TEST(FontResourceTest, BitmapsSetThePixelsWhoseCentresAreInside)
{
    const std::vector<uint8_t> bytes = record({kSquares});
    int result = 0;
    std::vector<std::string> rows(10, std::string(12, '.'));
    FontPlayer* player = openPlayer(bytes, &result, &rows);
    ASSERT_EQ(result, kFpOk);
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    spec.matrix[0] = spec.matrix[3] = 10 << 16; // 10 pixels per em: 100 units a pixel
    spec.setRun = [](int32_t row, int32_t first, int32_t end, void* user) {
        auto& canvas = *static_cast<std::vector<std::string>*>(user);
        for (int32_t x = first; x < end; ++x)
            canvas.at(static_cast<size_t>(row)).at(static_cast<size_t>(x)) = 'X';
    };
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 9 << 16;
    ASSERT_EQ(FontPlayerRenderChar(player, 'A', &x, &y), kFpOk);
    const std::vector<std::string> expected = {
        "............", "............", "............", "XXXXXX......", "XXXXXX......",
        "XX..XX......", "XX..XX......", "XXXXXX.XXX..", "XXXXXX.XXX..", "............"};
    EXPECT_EQ(rows, expected);
    FontPlayerClose(player);
}

TEST(FontResourceTest, StateAndOutputChecks)
{
    const std::vector<uint8_t> bytes = record({kSquare});
    int result = 0;
    FontPlayer* player = openPlayer(bytes, &result);
    ASSERT_EQ(result, kFpOk);
    int32_t x = 0, y = 0;
    EXPECT_EQ(FontPlayerRenderChar(player, 'B', &x, &y), kFpBadState) << "no output yet";
    FontPlayerOutputSpec spec = outlineSpec(12);
    // Refused specifications leave the one in force (none yet).
    const struct {
        uint16_t kind;
        uint16_t bitsPerPixel;
        int result;
    } refused[] = {{3, 4, kFpBadOutputKind}, {0, 0, kFpBadOutputKind}, {kFpOutputGrey, 0, kFpBadDepth},
                   {kFpOutputGrey, 9, kFpBadDepth}};
    for (const auto& r : refused) {
        spec.kind = r.kind;
        spec.bitsPerPixel = r.bitsPerPixel;
        EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), r.result) << r.kind << " " << r.bitsPerPixel;
        EXPECT_EQ(FontPlayerRenderChar(player, 'B', &x, &y), kFpBadState) << r.kind << " " << r.bitsPerPixel;
    }
    spec.kind = kFpOutputGrey;
    spec.bitsPerPixel = 1;
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk) << "one bit of grey is black and white";
    EXPECT_EQ(FontPlayerSetFont(player, 1), kFpBadFont);
    EXPECT_EQ(FontPlayerSelectResource(player, 1), kFpBadResourceIndex);
    EXPECT_EQ(FontPlayerSelectResource(player, 0), kFpOk);
    EXPECT_EQ(FontPlayerRenderChar(player, 'B', &x, &y), kFpBadState) << "selecting a resource drops the font";
    EXPECT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    EXPECT_EQ(FontPlayerRenderChar(player, 'B', &x, &y), kFpOk);
    FontPlayerClose(player);
    EXPECT_TRUE(FontPlayerIsInvalid(nullptr));
}

// A string of a given length goes on past zero codes; without a length it ends at the first.
// The rounding flags put the pen on a whole pixel after each character: at 20.8 pixels per em
// the square advances 10.4 pixels and the code 0 5.2.
TEST(FontResourceTest, StringsEndAndRoundAsTheirLengthAndFlagsSay)
{
    const TestChar zero = {0, 0, kSquare.ops, 250, 0};
    const std::vector<uint8_t> bytes = record({zero, kSquare});
    std::vector<std::string> drawn; // the outline output's lines
    int result = 0;
    FontPlayer* player = openPlayer(bytes, &result, &drawn);
    ASSERT_EQ(result, kFpOk);
    FontPlayerOutputSpec spec = outlineSpec(0);
    spec.matrix[0] = spec.matrix[3] = 208 * 65536 / 10;
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    const double square = 10.4, nought = 5.2;
    const struct {
        int flags;
        int length;
        double x; // pixels
    } cases[] = {
        {0, 0, square},                              // "B" and the end
        {0, 3, square + nought + square},            // all three
        {kFpStringRoundX, 0, 10},                    // 10.4 rounded
        {kFpStringRoundX, 3, 10 + 5 + 10},           // 10.4, 15.2, 25.4 each rounded
        {kFpStringRoundY, 3, square + nought + square}, // y is rounded, x is not
    };
    const char codes[3] = {'B', 0, 'B'};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", length " << c.length);
        for (bool render : {false, true}) {
            int32_t x = 0, y = 0x4000; // a quarter pixel down
            EXPECT_EQ(render ? FontPlayerRenderString(player, c.flags, codes, c.length, &x, &y)
                             : FontPlayerGetStringAdvance(player, c.flags, codes, c.length, &x, &y),
                      kFpOk);
            EXPECT_NEAR(x / 65536.0, c.x, 1.0 / 64);
            EXPECT_EQ(y, c.flags & kFpStringRoundY ? 0 : 0x4000);
        }
    }
    FontPlayerClose(player);
}

// A vertical stem from 100 to 183 units (1.3 px at 16 pixels per em of 1024), 8 px tall.
const std::vector<uint8_t> kStemProgram = {0x01, 2, 0x01, 0, 100, 83,   // x controls 100, 183
                                           0x54, 0, 0, 0,                // move to (x0, 0)
                                           0x1C, 1, 0x17, 0x02, 0x00,    // line to (x1, 0), (x1, 512)
                                           0x1C, 0, 0x00};               // line to (x0, 512); end

// The columns of the bitmap of a code at 16 pixels per em, as a row of '.' and 'X'.
std::string stemColumns(const std::vector<uint8_t>& bytes, uint16_t code)
{
    std::string columns(6, '.');
    int result = 0;
    FontPlayer* player = openPlayer(bytes, &result, &columns);
    EXPECT_EQ(result, kFpOk);
    if (!player)
        return "";
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    spec.matrix[0] = spec.matrix[3] = 16 << 16;
    spec.setRun = [](int32_t, int32_t first, int32_t end, void* user) {
        for (int32_t x = first; x < end; ++x)
            static_cast<std::string*>(user)->at(static_cast<size_t>(x)) = 'X';
    };
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 20 << 16;
    EXPECT_EQ(FontPlayerRenderChar(player, code, &x, &y), kFpOk);
    EXPECT_EQ(x, 16 << 16);
    FontPlayerClose(player);
    return columns;
}

TEST(FontResourceTest, StemsKeepWholePixelWidths)
{
    PfrFixtureFont font;
    font.chars = {{'I', kStemProgram}};
    // Unhinted, the stem would cover column 2 alone; snapped to 1 px it does the same, and
    // with a standard stem of 1.5 px it becomes 2 px wide around its centre.
    EXPECT_EQ(stemColumns(BuildPfr(font), 'I'), "..X...");
    font.stdVerticalStem = 96;
    EXPECT_EQ(stemColumns(BuildPfr(font), 'I'), ".XX...");
}

TEST(FontResourceTest, ClipRectangleLimitsWhatIsDrawn)
{
    PfrFixtureFont font;
    font.chars = {{'I', kStemProgram}};
    const std::vector<uint8_t> bytes = BuildPfr(font);
    std::vector<std::pair<int, int>> pixels;
    int result = 0;
    FontPlayer* player = openPlayer(bytes, &result, &pixels);
    ASSERT_EQ(result, kFpOk);
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    spec.matrix[0] = spec.matrix[3] = 16 << 16;
    spec.setRun = [](int32_t row, int32_t first, int32_t end, void* user) {
        for (int32_t x = first; x < end; ++x)
            static_cast<std::vector<std::pair<int, int>>*>(user)->push_back({x, row});
    };
    // Each stem is column 2 of its character, rows 12 to 19 for a pen at y = 20.
    const struct {
        int16_t clip[4];
        size_t pixels;
        int32_t advance;
    } cases[] = {
        {{0, 0, 0, 0}, 24, 48},      // no clipping
        {{0, 0, 60, 30}, 24, 48},    // all inside
        {{0, 14, 20, 30}, 12, 48},   // two stems cut to rows 14-19, the third only advances
        {{0, 100, 60, 120}, 0, 0},   // a line above the clip is not drawn and the pen stays
    };
    for (const auto& c : cases) {
        std::copy(c.clip, c.clip + 4, spec.clip);
        ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
        pixels.clear();
        int32_t x = 0, y = 20 << 16;
        EXPECT_EQ(FontPlayerRenderString(player, kFpStringRoundX, "III", 0, &x, &y), kFpOk);
        EXPECT_EQ(pixels.size(), c.pixels) << c.clip[1];
        EXPECT_EQ(x, c.advance << 16) << c.clip[1];
        for (const auto& p : pixels)
            EXPECT_TRUE(c.clip[2] == 0 || (p.first >= c.clip[0] && p.first < c.clip[2] && p.second >= c.clip[1] &&
                                           p.second < c.clip[3]));
    }
    FontPlayerClose(player);
}

TEST(FontResourceHostileTest, BitmapsFarFromThePenAreRefused)
{
    // A square 32000 units out: at 1024 pixels per em of 1024 units it would lie 32000 pixels
    // from the pen, past what a 16.16 position holds.
    PfrFixtureFont font;
    font.chars = {{'F', {0x00, 0x55, 0x7D, 0x00, 0x7D, 0x00, 0x1D, 0x7D, 0x64, 0x17, 0x7D, 0x64, 0x1D, 0x7D, 0x00, 0x00}},
                  {'N', {0x00, 0x55, 0x01, 0x00, 0x01, 0x00, 0x1D, 0x01, 0x64, 0x17, 0x01, 0x64, 0x1D, 0x01, 0x00, 0x00}}};
    const std::vector<uint8_t> bytes = BuildPfr(font);
    int result = 0;
    int runs = 0;
    FontPlayer* player = openPlayer(bytes, &result, &runs);
    ASSERT_EQ(result, kFpOk);
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    spec.matrix[0] = spec.matrix[3] = 1024 << 16;
    spec.setRun = [](int32_t, int32_t, int32_t, void* user) { ++*static_cast<int*>(user); };
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 0;
    EXPECT_EQ(FontPlayerRenderChar(player, 'F', &x, &y), kFpNoMemory);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(FontPlayerRenderChar(player, 'N', &x, &y), kFpOk) << "the same square 256 units out";
    EXPECT_EQ(runs, 100);
    FontPlayerClose(player);
}

TEST(FontResourceTest, CompoundGlyphsPlaceTheirElements)
{
    PfrFixtureFont font;
    // A square of 100 units, and a compound of it twice: scaled twice as wide at (300, 50),
    // then at the previous x offset with no y offset.
    font.parts = {{0x00, 0x55, 0, 0, 0, 0, 0x1D, 0, 100, 0x17, 0, 100, 0x1D, 0, 0, 0x00}};
    const uint8_t size = static_cast<uint8_t>(font.parts[0].size());
    font.chars = {{'C', {0x82, 0x19, 0x20, 0x00, 0x01, 0x2C, 50, size, 0, 0, 0x0C, size, 0, 0}},
                  {'E', {0x00, 0x00}}};
    const std::vector<uint8_t> bytes = BuildPfr(font);
    int result = 0;
    std::vector<std::string> lines;
    FontPlayer* player = openPlayer(bytes, &result, &lines);
    ASSERT_EQ(result, kFpOk);
    const FontPlayerOutputSpec spec = outlineSpec(1024);
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 0;
    ASSERT_EQ(FontPlayerRenderChar(player, 'C', &x, &y), kFpOk);
    const std::vector<std::string> expected = {"M 300 50", "L 500 50", "L 500 150", "L 300 150", "L 300 50", "Z",
                                               "M 300 0",  "L 400 0",  "L 400 100", "L 300 100", "L 300 0",  "Z"};
    EXPECT_EQ(lines, expected);
    // A program of its end alone draws nothing.
    lines.clear();
    ASSERT_EQ(FontPlayerRenderChar(player, 'E', &x, &y), kFpOk);
    EXPECT_TRUE(lines.empty());
    FontPlayerClose(player);
}

// Damaged resources, each built from a good one: opening refuses structure that does not hold,
// rendering refuses a damaged glyph program; nothing is read past the end.
TEST(FontResourceHostileTest, DamagedResourcesAreRefused)
{
    const std::vector<uint8_t> good = record({kSquare});
    const uint32_t total = static_cast<uint32_t>(good.size());
    const uint32_t physical = get24(good, pfr::kHdrPhysicalOffset);
    const uint32_t glyphs = get24(good, pfr::kHdrGlyphOffset);
    // The physical record: 15 fixed bytes, the standard width, the font ID item (5 bytes), aux
    // size, blue count, fuzz, scale, two stems, then the character count and one record.
    const uint32_t charCount = physical + 32;
    const uint32_t charRecord = charCount + 2;
    const struct {
        const char* name;
        void (*damage)(std::vector<uint8_t>* b, uint32_t total, uint32_t physical, uint32_t glyphs, uint32_t charCount,
                       uint32_t charRecord);
        int open;
        int render;
    } cases[] = {
        {"cut short", [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { b->pop_back(); },
         kFpBadResource, 0},
        {"signature", [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { (*b)[3] = '1'; },
         kFpBadResource, 0},
        {"second signature", [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { (*b)[7] = 0; },
         kFpBadResource, 0},
        {"version 4", [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { (*b)[5] = 4; },
         kFpBadResource, 0},
        {"header size 42",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { set16(b, pfr::kHdrHeaderSize, 42); },
         kFpBadResource, 0},
        {"trailer size", [](std::vector<uint8_t>* b, uint32_t t, uint32_t, uint32_t, uint32_t, uint32_t) { (*b)[t - 6] ^= 1; },
         kFpBadResource, 0},
        {"glyph section past the end",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { (*b)[pfr::kHdrGlyphSize] = 0x7F; },
         kFpBadResource, 0},
        {"directory count", [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { set16(b, 54, 0xFFFF); },
         kFpBadResource, 0},
        {"logical record outside its section",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { set16(b, 56, 400); },
         kFpBadResource, 0},
        {"physical record outside its section",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { set16(b, 61 + 13, 0x7FFF); },
         kFpBadResource, 0},
        {"character count", [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t c, uint32_t) { set16(b, c, 900); },
         kFpBadResource, 0},
        {"glyph program outside its section",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t r) { set16(b, r + 2, 3); },
         kFpBadResource, 0},
        {"zero outline resolution",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t p, uint32_t, uint32_t, uint32_t) { set16(b, p + 2, 0); },
         kFpBadResource, 0},
        {"no end instruction",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t g, uint32_t, uint32_t) { (*b)[g + 13] = 0x1F; },
         kFpOk, kFpBadGlyph},
        // The square's program: control values (2 x, 2 y) in bytes 0-7, the move at 8 with its
        // x control index at 9, the three lines at 10 to 12, the end at 13.
        {"control index past the list",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t g, uint32_t, uint32_t) { (*b)[g + 9] = 0x1F; },
         kFpOk, kFpBadGlyph},
        {"control index without controls",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t g, uint32_t, uint32_t) {
             const uint8_t program[] = {0x00, 0x5C, 0x00, 0x00};
             std::memcpy(b->data() + g, program, sizeof program);
         },
         kFpOk, kFpBadGlyph},
        {"undefined instruction",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t g, uint32_t, uint32_t) { (*b)[g + 10] = 0x05; },
         kFpOk, kFpBadGlyph},
        {"line before any move",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t g, uint32_t, uint32_t) { (*b)[g + 8] = 0x1E; },
         kFpOk, kFpBadGlyph},
        {"too many control values",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t g, uint32_t, uint32_t) {
             (*b)[g] = pfr::kXCountByte;
             (*b)[g + 1] = 21;
         },
         kFpOk, kFpBadGlyph},
        {"compound made of itself",
         [](std::vector<uint8_t>* b, uint32_t, uint32_t, uint32_t g, uint32_t, uint32_t) {
             const uint8_t compound[8] = {0x81, 0x0F, 8, 0, 0, 0, 0, 0};
             std::memcpy(b->data() + g, compound, sizeof compound);
         },
         kFpOk, kFpBadGlyph},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(&bytes, total, physical, glyphs, charCount, charRecord);
        // Read from a block of exactly its size, so that a read past the end is caught. A
        // damaged glyph may have given part of its outline before the damage is met.
        int result = 0;
        std::vector<std::string> lines;
        FontPlayer* player = openPlayer(bytes, &result, &lines);
        EXPECT_EQ(result, c.open) << c.name;
        if (!player)
            continue;
        const FontPlayerOutputSpec spec = outlineSpec(12);
        ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
        int32_t x = 0, y = 0;
        EXPECT_EQ(FontPlayerRenderChar(player, 'B', &x, &y), c.render) << c.name;
        FontPlayerClose(player);
    }
}

TEST(FontResourceHostileTest, ReadersThatFailAndResourcesThroughReaders)
{
    static std::vector<uint8_t> resource;
    resource = record({kSquare});
    FontResourceSource source = {kFpSourceReader, nullptr, nullptr, 0};
    int failAt = -1;
    source.reader = [](uint8_t* destination, uint32_t count, uint32_t offset, void* user) {
        const int failAt = *static_cast<int*>(user);
        if ((failAt >= 0 && offset >= static_cast<uint32_t>(failAt)) || offset + count > resource.size())
            return 1;
        std::memcpy(destination, resource.data() + offset, count);
        return 0;
    };
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &failAt), kFpOk);
    EXPECT_EQ(FontPlayerGetFontCount(player), 1);
    FontPlayerClose(player);
    failAt = 0;
    EXPECT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &failAt), kFpReadFailed);
    EXPECT_EQ(player, nullptr);
    source.kind = 7;
    EXPECT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &failAt), 7) << "an unknown kind answers itself";
}

} // namespace
} // namespace fonttest
