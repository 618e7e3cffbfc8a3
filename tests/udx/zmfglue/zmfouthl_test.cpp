// The generator's output layer: units, colours, the fill and outline state, paths broken into
// steps, bitmap rows, and the first failing client code stopping an entry. Most cases read the
// text form that the default client writes.
#include "players/zmfglue/zmfouthl.h"

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "foundation/mem.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "players/zmfplyr/zmfoutcb.h"
#include "tests/udx/udxtestenv.h"
#include "tests/udx/zmfglue/zmfgluetest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace zmfglue_test;

// World units of ten thousandths of an inch.
constexpr LONG kTen = 2540;

class ZmfOutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        ZmfOutSetClient(ZmfTextWriterOpen(m_memory.handle()), nullptr);
        m_gen.options = plainOptions();
    }
    void TearDown() override { ZmfOutSetClient(nullptr, nullptr); }

    std::string written() { return m_memory.text(); }

    UdxTestLibrary m_library;
    MemoryText m_memory;
    ZmfGenerator m_gen{};
};

TEST(ZmfOutConversions, UnitsTruncateTowardZero)
{
    struct Case {
        LONG in, thousandths;
    };
    const Case lengths[] = {{254, 1}, {253, 0}, {-253, 0}, {-254, -1}, {254000, 1000}, {0, 0}};
    for (const Case& c : lengths)
        EXPECT_EQ(ZmfOutToThousandths(c.in), c.thousandths) << c.in;
    const Case angles[] = {{45000000, 449}, {100000, 0}, {-45000000, -449}, {90000000, 899}, {200000, 1}};
    for (const Case& c : angles)
        EXPECT_EQ(ZmfOutToTenths(c.in), c.thousandths) << c.in;
}

TEST_F(ZmfOutTest, ColoursBecomeFourComponentsWithTheCommonPartInBlack)
{
    auto cmyk = [](int c, int m, int y, int k) {
        ColorValue v{};
        v.model = ClrModelCMYK;
        v.paletteType = ClrPaletteUser;
        v.comp[0] = BYTE(c);
        v.comp[1] = BYTE(m);
        v.comp[2] = BYTE(y);
        v.comp[3] = BYTE(k);
        return v;
    };
    struct Case {
        const char* name;
        ColorValue colour;
        int32_t expected[4];
    };
    const Case cases[] = {
        {"20 30 30 0", cmyk(20, 30, 30, 0), {0, 26, 26, 51}},
        {"10 % gives 26", cmyk(10, 0, 0, 0), {26, 0, 0, 0}},
        {"black capped at 100", cmyk(50, 60, 70, 80), {0, 26, 51, 255}},
        {"half black", cmyk(0, 0, 0, 50), {0, 0, 0, 128}},
        {"red", UdxTestRgb(255, 0, 0), {0, 255, 255, 0}},
        {"white", UdxTestRgb(255, 255, 255), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        int32_t out[4];
        char ink[33];
        int tint = -1;
        ASSERT_EQ(ZmfOutConvertColour(&c.colour, out, ink, &tint), 1) << c.name;
        EXPECT_EQ(std::string(ink), "") << c.name;
        EXPECT_EQ(tint, 0) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[i], c.expected[i]) << c.name << " component " << i;
    }
    // A spot colour also gives its ink's name and the tint.
    ColorValue spot{};
    spot.model = ClrModelSpot;
    spot.paletteType = ClrPaletteSpot;
    const WORD values[2] = {1, 40};
    std::memcpy(spot.comp, values, sizeof values);
    int32_t out[4];
    char ink[33];
    int tint = 0;
    ZmfOutConvertColour(&spot, out, ink, &tint);
    char expectedName[33] = {};
    ASSERT_TRUE(ClrGetInkName(1, expectedName, sizeof expectedName));
    EXPECT_STREQ(ink, expectedName);
    EXPECT_EQ(tint, 40);
}

TEST_F(ZmfOutTest, PathsBecomeStepsWithTheirState)
{
    const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    OutlineRecord behind = UdxTestOutline(2 * kTen, UdxTestRgb(0, 0, 0));
    behind.flags |= OutlineBehindFill;
    OutlineRecord dashed = UdxTestOutline(kTen, UdxTestRgb(0, 0, 0));
    dashed.flags = OutlineKindDashed;
    dashed.dashCount = 2;
    dashed.dashes[0] = 2 * kTen;
    dashed.dashes[1] = kTen;
    dashed.nibAngle = 45000000;
    dashed.stretch = 50;
    const BYTE start = kClosedStart, end = kClosedEnd, line = UdxNodeLine;
    struct Case {
        const char* name;
        std::vector<POINT> points;
        std::vector<BYTE> types;
        const FillRecord* fill;
        const OutlineRecord* outline;
        std::string expected;
    };
    const std::vector<POINT> square4 = {{0, 0}, {kTen, 0}, {kTen, kTen}, {0, kTen}};
    const std::vector<POINT> square5 = {{0, 0}, {kTen, 0}, {kTen, kTen}, {0, kTen}, {0, 0}};
    const std::string state = "@xO\r\n@xF\r\n";
    const Case cases[] = {
        {"closed square of four nodes", square4, {start, line, line, end}, nullptr, nullptr,
         state + "@m 0 0\r\n@L 10 0\r\n@L 10 10\r\n@L 0 10\r\n@L 0 0\r\n@cl\r\n@p\r\n"},
        {"closed square repeating its start", square5, {start, line, line, line, end}, nullptr, nullptr,
         state + "@m 0 0\r\n@L 10 0\r\n@L 10 10\r\n@L 0 10\r\n@L 0 0\r\n@cl\r\n@p\r\n"},
        {"open path", {{0, 0}, {kTen, 0}}, {UdxNodeMove, line}, nullptr, nullptr, state + "@m 0 0\r\n@L 10 0\r\n@p\r\n"},
        {"one node sends nothing", {{0, 0}}, {UdxNodeMove}, nullptr, nullptr, ""},
        {"curve, then a marked curve end",
         {{0, 0}, {0, kTen}, {kTen, kTen}, {kTen, 0}, {kTen, kTen}, {0, kTen}, {0, 0}},
         {UdxNodeMove, UdxNodeControl, UdxNodeControl, UdxNodeCurve, UdxNodeControl, UdxNodeControl,
          BYTE(UdxNodeCurve | 0x10)},
         nullptr, nullptr, state + "@m 0 0\r\n@C 0 10 10 10 10 0\r\n@c 10 10 0 10 0 0\r\n@p\r\n"},
        {"two closed subpaths, the second a new component",
         {{0, 0}, {kTen, 0}, {0, kTen}, {kTen, kTen}, {2 * kTen, kTen}, {kTen, 2 * kTen}},
         {start, line, end, BYTE(start | UdxNodeGroup), line, end}, nullptr, nullptr,
         state + "@m 0 0\r\n@L 10 0\r\n@L 0 10\r\n@L 0 0\r\n@cl\r\n@eoc\r\n@m 10 10\r\n@L 20 10\r\n@L 10 20\r\n"
                 "@L 10 10\r\n@cl\r\n@p\r\n"},
        {"uniform fill, outline behind", {{0, 0}, {kTen, 0}}, {UdxNodeMove, line}, &red.header, &behind,
         "@FO 0\r\n@uO 0 0 0 255\r\n@lj 0\r\n@lc 0\r\n@wd 20\r\n@dt 0\r\n@ps 100 0\r\n@uF 0 255 255 0\r\n"
         "@m 0 0\r\n@L 10 0\r\n@p\r\n"},
        {"dashed, angled pen", {{0, 0}, {kTen, 0}}, {UdxNodeMove, line}, nullptr, &dashed,
         "@FO 1\r\n@uO 0 0 0 255\r\n@lj 0\r\n@lc 0\r\n@wd 10\r\n@dt 2 20 10\r\n@ps 50 449\r\n@xF\r\n"
         "@m 0 0\r\n@L 10 0\r\n@p\r\n"},
    };
    for (const Case& c : cases) {
        MemoryText memory;
        ZmfOutSetClient(ZmfTextWriterOpen(memory.handle()), nullptr);
        EXPECT_EQ(ZmfOutPath(&m_gen, int(c.points.size()), c.points.data(), c.types.data(), c.fill, c.outline), 1)
            << c.name;
        EXPECT_EQ(memory.text(), c.expected) << c.name;
    }
}

TEST_F(ZmfOutTest, FillsTheClientCannotTakeFailTheEntry)
{
    const POINT points[2] = {{0, 0}, {kTen, 0}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    for (WORD type : {FillTypePostScript, FillTypeTwoColorPatternAlt}) {
        FillFountain fill{}; // room for any fill header
        fill.header.type = type;
        EXPECT_EQ(ZmfOutPath(&m_gen, 2, points, types, &fill.header, nullptr), -1) << type;
    }
    EXPECT_EQ(countRecords(written(), "@p"), 0);
}

TEST_F(ZmfOutTest, PenPlotterModeOutlinesTheFillInItsColour)
{
    m_gen.options.penPlotter = 1;
    const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    const POINT points[2] = {{0, 0}, {kTen, 0}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    ASSERT_EQ(ZmfOutPath(&m_gen, 2, points, types, &red.header, nullptr), 1);
    const std::string text = written();
    EXPECT_NE(text.find("@uO 0 255 255 0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("@xF\r\n"), std::string::npos) << text;
    EXPECT_EQ(countRecords(text, "@uF"), 0) << text;
}

TEST_F(ZmfOutTest, FountainAndPatternFillsCarryTheirRecords)
{
    FillFountain fountain = redToBlue(2, 40);
    fountain.angle = 45000000;
    fountain.centerX = 10;
    fountain.centerY = -20;
    fountain.edgePad = 5;
    const POINT points[2] = {{0, 0}, {kTen, 0}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    ASSERT_EQ(ZmfOutPath(&m_gen, 2, points, types, &fountain.header, nullptr), 1);
    EXPECT_NE(written().find("@fF 449 10 -20 5 1 40 0 2 0 255 255 0 0 255 255 0 0 100\r\n"), std::string::npos)
        << written();

    // A pattern of 3 x 2 pixels kept in rows of 16-bit words reaches the client in 32-bit rows.
    MemoryText memory;
    ZmfOutSetClient(ZmfTextWriterOpen(memory.handle()), nullptr);
    MemHandle block = MemAlloc(0, 0, 48 + 2 * 2);
    auto* bytes = static_cast<BYTE*>(MemLock(block, 0));
    ASSERT_NE(bytes, nullptr);
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = 3;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 1;
    std::memcpy(bytes, &header, sizeof header);
    bytes[48] = 0xA0;
    bytes[50] = 0x40;
    MemUnlock(block);
    FillTwoColorPattern pattern{};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.pattern = block;
    pattern.tile.tileWidth = 100;
    pattern.tile.tileHeight = 200;
    pattern.foreground = UdxTestRgb(255, 0, 0);
    pattern.background = UdxTestRgb(255, 255, 255);
    ASSERT_EQ(ZmfOutPath(&m_gen, 2, points, types, &pattern.header, nullptr), 1);
    EXPECT_NE(memory.text().find("@mbF 100 200 0 0 0 0 0 255 255 0 0 0 0 0 3 2 < a0000000 40000000 >\r\n"),
              std::string::npos)
        << memory.text();
    MemFree(block);
}

TEST_F(ZmfOutTest, BitmapRowsGoTopFirstInTheirMode)
{
    // Two rows of two 24-bit pixels: row 0 blue, red; row 1 green, white.
    ImgImage* image = ImgCreate(IMG_TYPE_RGB, 2, 2, 72000, 72000);
    ASSERT_NE(image, nullptr);
    const BYTE row0[6] = {255, 0, 0, 0, 0, 255}, row1[6] = {0, 255, 0, 255, 255, 255};
    std::memcpy(image->pixels, row0, 6);
    std::memcpy(image->pixels + image->rowBytes, row1, 6);
    const WorldRect rect{0, 2 * kTen, 2 * kTen, 0};
    struct Case {
        const char* name;
        int rowZeroAtBottom, packing;
        std::string expected;
    };
    const Case cases[] = {
        // Red and blue exchanged, every row padded to four bytes.
        {"hex rows", 0, 0, "@b24 0 20 20 0 2 2 0\r\n <0000ffff0000000000ff00ffffff0000 >\r\n"},
        {"row 0 at the bottom", 1, 0, "@b24 0 20 20 0 2 2 0\r\n <00ff00ffffff00000000ffff00000000 >\r\n"},
        // A literal of two pixels, then the padding as a repeat of two zero bytes.
        {"run-length rows", 0, 1, "@b24 0 20 20 0 2 2 1\r\n <010000ffff0000ff000100ff00ffffffff00 >\r\n"},
    };
    for (const Case& c : cases) {
        MemoryText memory;
        ZmfOutSetClient(ZmfTextWriterOpen(memory.handle()), nullptr);
        EXPECT_EQ(ZmfOutBitmap(&m_gen, &rect, image, c.rowZeroAtBottom, c.packing, 0, 0), 1) << c.name;
        EXPECT_EQ(memory.text(), c.expected) << c.name;
    }
    ImgDestroy(image);

    // A depth the client does not take stops the entry with its code.
    ImgImage* grey4 = ImgCreate(IMG_TYPE_PAL16, 2, 2, 72000, 72000);
    ASSERT_NE(grey4, nullptr);
    EXPECT_EQ(ZmfOutBitmap(&m_gen, &rect, grey4, 0, 0, 0, 0), -1);
    EXPECT_EQ(ZmfOutLastCode(), DWORD(kZmfTextBadDepth));
    ImgDestroy(grey4);
}

// A client that records the steps it gets and fails on the first line.
struct StepClient {
    ZmfTextProcTable table{};
    std::string steps;
    int wholeCount = -1;
};

TEST_F(ZmfOutTest, TheFirstFailingCodeStopsTheEntry)
{
    StepClient client;
    client.table.moveTo = [](int, int, void* user) {
        static_cast<StepClient*>(user)->steps += "m";
        return 0;
    };
    client.table.lineTo = [](int, int, int, void* user) {
        static_cast<StepClient*>(user)->steps += "l";
        return 7;
    };
    client.table.paint = [](void* user) {
        static_cast<StepClient*>(user)->steps += "p";
        return 0;
    };
    ZmfOutSetClient(&client.table, &client);
    const POINT points[3] = {{0, 0}, {kTen, 0}, {kTen, kTen}};
    const BYTE types[3] = {UdxNodeMove, UdxNodeLine, UdxNodeLine};
    EXPECT_EQ(ZmfOutPath(&m_gen, 3, points, types, nullptr, nullptr), -1);
    EXPECT_EQ(client.steps, "ml");
    EXPECT_EQ(ZmfOutLastCode(), 7u);

    // A client with the whole-path procedure gets the path in one call.
    client.table.wholePath = [](const POINT*, const BYTE*, int count, void* user) {
        static_cast<StepClient*>(user)->wholeCount = count;
        return 0;
    };
    client.steps.clear();
    EXPECT_EQ(ZmfOutPath(&m_gen, 3, points, types, nullptr, nullptr), 1);
    EXPECT_EQ(client.wholeCount, 3);
    EXPECT_EQ(client.steps, "");
    EXPECT_EQ(ZmfOutLastCode(), 0u);
}

} // namespace

// The 256 colours of an 8-bit reduction come from the colour tree, which gives the exact colours
// of a few-coloured image in the reverse of its depth-first order: blue (child 4 of the root)
// before red (child 1), where the brightness order of the median cut would put red first.
TEST(ZmfOutReduction, EightBitsTakeTheTreesColours)
{
    ImgImage* image = ImgCreate(IMG_TYPE_RGB, 4, 1, 0, 0);
    ASSERT_NE(image, nullptr);
    const BYTE pixels[] = {0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 255};
    std::memcpy(image->pixels, pixels, sizeof pixels);
    ImgImage* reduced = ZmfOutReduceImage(image, 8);
    ASSERT_NE(reduced, nullptr);
    ASSERT_EQ(reduced->colorTable->count, 256);
    const BYTE* entries = ImgTableEntries(reduced->colorTable);
    const BYTE blueThenRed[] = {255, 0, 0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(entries, blueThenRed, sizeof blueThenRed), 0);
    const BYTE expectedIndices[] = {1, 1, 0, 1};
    EXPECT_EQ(std::memcmp(reduced->pixels, expectedIndices, sizeof expectedIndices), 0);
    ImgDestroy(reduced);
    ImgDestroy(image);
}
