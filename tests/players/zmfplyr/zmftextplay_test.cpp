// The text-form player: pictures played through a display pipeline land on the pixels their
// records describe, in the units of "@mp"; the bounds query.
#include "players/zmfplyr/zmftextplay.h"

#include "fonts/fontmanager.h"
#include "players/streamrec.h"
#include "players/zmf/zmfplayer.h"
#include "players/zmfglue/zmfwriter.h"
#include "tests/players/playercanvas.h"
#include "udx/udxfilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace player_canvas;

// Ten file units (thousandths of an inch) a pixel: the file's y counts up from the canvas's
// bottom row, so file (x, y) is pixel column x / 10, row kSize - y / 10.
class ZmfTextPlayerTest : public PlayerCanvasFixture {
protected:
    int play(const std::string& body, WUdxHead* pipeline = nullptr)
    {
        std::string text = "@OrvexMF 401 0 0 1200 1200\r\n{\r\n" + body + "}\r\n";
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = text.data();
        info.cchBuffer = LONG(text.size());
        HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READ);
        int result = ZmfTextPlay(pipeline ? pipeline : m_head, mmio);
        mmioClose(mmio, 0);
        return result;
    }

    std::vector<uint8_t> pixels() const { return m_canvas.bits(); }
};

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0);

TEST_F(ZmfTextPlayerTest, RecordsLandOnTheirPixels)
{
    struct Case {
        const char* name;
        std::string body;
        COLORREF colour;
        RECT box; // pixels: left, top row, right, bottom row (inclusive)
    };
    const std::string red = "@uF 0 255 255 0\r\n@xO\r\n";
    const Case cases[] = {
        {"rectangle", red + "@r 300 900 200 100 0 0\r\n", kRed, {20, 25, 39, 34}},
        {"halved by the units", red + "@mp 2000\r\n@r 300 900 200 100 0 0\r\n", kRed, {10, 72, 19, 77}},
        {"units restored", red + "@mp 2000\r\n@mp 1000\r\n@r 300 900 200 100 0 0\r\n", kRed, {20, 25, 39, 34}},
        {"ellipse", red + "@e 600 600 400 200 0 0 0 0\r\n", kRed, {40, 50, 79, 69}},
        {"closed path", red + "@m 100 100\r\n@l 500 100\r\n@l 500 300\r\n@l 100 300\r\n@cl\r\n@p\r\n", kRed,
         {10, 90, 49, 109}},
        {"turned rectangle", red + "@r 600 600 400 100 0 900\r\n", kRed, {55, 40, 64, 79}},
        {"outline only", "@xF\r\n@uO 0 0 0 255\r\n@wd 20\r\n@r 600 600 400 400 0 0\r\n", kBlack, {39, 39, 80, 80}},
        {"bitmap of 24 bits", "@b24 800 1100 1000 1000 2 1 0\r\n <ff00000000ff0000 >\r\n", kBlue, {90, 10, 99, 19}},
        {"run-length bitmap", "@b24 800 1100 1000 1000 2 1 1\r\n <ffff0000 >\r\n", kRed, {80, 10, 99, 19}},
        {"text", "@f \"DejaVu Sans\" 0 400 0\r\n@uF 0 0 0 255\r\n@xO\r\n@t 100 100 200 0 0 0 0 0 \"HH\"\r\n", kBlack,
         {12, 95, 37, 109}}, // two capitals of 20 pixels on the baseline at row 110, from column 10
        {"text box", "@f \"DejaVu Sans\" 0 400 0\r\n@uF 0 0 0 255\r\n@xO\r\n@tb 100 100 500 100 500 300 100 300 \"HH\"\r\n",
         kBlack, {12, 95, 37, 109}},
        {"text box turned a quarter", "@f \"DejaVu Sans\" 0 400 0\r\n@uF 0 0 0 255\r\n@xO\r\n"
         "@tb 500 100 500 500 300 500 300 100 \"HH\"\r\n", kBlack, {35, 83, 49, 109}}, // up from column 50, row 110
    };
    for (const Case& c : cases) {
        m_canvas.fill(RGB(255, 255, 255));
        EXPECT_EQ(play(c.body), 1) << c.name;
        Ink ink = inkOf(m_canvas, c.colour);
        ASSERT_FALSE(ink.empty()) << c.name;
        EXPECT_NEAR(ink.box.left, c.box.left, 1) << c.name << ": " << boxText(ink.box);
        EXPECT_NEAR(ink.box.top, c.box.top, 1) << c.name << ": " << boxText(ink.box);
        EXPECT_NEAR(ink.box.right, c.box.right, 1) << c.name << ": " << boxText(ink.box);
        EXPECT_NEAR(ink.box.bottom, c.box.bottom, 1) << c.name << ": " << boxText(ink.box);
    }
}

// A face this machine lacks is drawn in the installed face the font mapper gives for it (here
// the nearest by PANOSE), in the weight asked for.
TEST_F(ZmfTextPlayerTest, TextInAMissingFaceIsDrawnInItsMappedFace)
{
    struct Case {
        const char* missing;
        const char* installed;
    } cases[] = {
        {"@f \"Arial Narrow\" 0 400 0", "@f \"Liberation Sans\" 0 400 0"},
        {"@f \"Arial Narrow\" 0 700 1", "@f \"Liberation Sans\" 0 700 1"},
    };
    const std::string text = "\r\n@uF 0 0 0 255\r\n@xO\r\n@t 100 100 300 0 0 0 0 0 \"Hag\"\r\n";
    // A default font unlike the mapped face, so that falling back to it shows; the test's own
    // default goes when it ends, however it ends.
    struct DefaultFont {
        FontNumber font = -1;
        uint32_t style = 0;
        DefaultFont() { FMGetDefaultFont(&font, &style); }
        ~DefaultFont() { FMSetDefaultFont(font, style); }
    } previous;
    FontNumber mono = -1;
    ASSERT_EQ(FMFindFontNumber("Liberation Mono", &mono, nullptr), 1);
    ASSERT_TRUE(FMSetDefaultFont(mono, kFMStyleNormal));
    for (const Case& c : cases) {
        m_canvas.fill(RGB(255, 255, 255));
        ASSERT_EQ(play(c.installed + text), 1) << c.installed;
        const std::vector<uint8_t> expected = pixels();
        ASSERT_FALSE(inkOf(m_canvas, kBlack).empty()) << c.installed;
        m_canvas.fill(RGB(255, 255, 255));
        EXPECT_EQ(play(c.missing + text), 1) << c.missing;
        EXPECT_EQ(pixels(), expected) << c.missing;
    }
    // Bold italic and regular draw differently, so the weight was not lost on the way.
    m_canvas.fill(RGB(255, 255, 255));
    play(cases[0].missing + text);
    const std::vector<uint8_t> regular = pixels();
    m_canvas.fill(RGB(255, 255, 255));
    play(cases[1].missing + text);
    EXPECT_NE(pixels(), regular);
}

TEST_F(ZmfTextPlayerTest, ATwoColourBitmapFillPaintsBothColours)
{
    // A checker of 2 x 2 pixels in tiles of 4 x 4 canvas pixels, red on blue.
    ASSERT_EQ(play("@mbF 10160 10160 0 0 0 0 0 255 255 0 255 255 0 0 2 2 < 80000000 40000000 >\r\n\r\n"
                   "@xO\r\n@r 600 600 400 400 0 0\r\n"),
              1);
    Ink red = inkOf(m_canvas, kRed), blue = inkOf(m_canvas, kBlue);
    EXPECT_GT(red.count, 300);
    EXPECT_GT(blue.count, 300);
    EXPECT_NEAR(red.count + blue.count, 1600, 80);
    EXPECT_NEAR(red.box.left, 40, 1);
    EXPECT_NEAR(blue.box.right, 79, 1);
    // A bitmap larger than a pattern leaves no fill.
    m_canvas.fill(RGB(255, 255, 255));
    std::string rows(8 * 300, '0');
    ASSERT_EQ(play("@mbF 1 1 0 0 0 0 0 0 0 0 0 0 0 0 2 300 <" + rows + ">\r\n@uO 0 0 0 255\r\n@r 600 600 400 400 0 0\r\n"),
              1);
    EXPECT_EQ(inkOf(m_canvas, kRed).count + inkOf(m_canvas, kBlue).count, 0);
    EXPECT_GT(inkOf(m_canvas, kBlack).count, 0);
}

TEST_F(ZmfTextPlayerTest, AVectorPatternFillTilesItsPicture)
{
    // Tiles of 200 file units (20 pixels) whose picture is a red square over their lower-left
    // quarter; a 40 x 40 pixel rectangle filled with them.
    ASSERT_EQ(play("@vF 50800 50800 0 0 0 0 0 50800 50800 0\r\n{\r\n\r\n@uF 0 255 255 0\r\n@xO\r\n"
                   "@r 50 50 100 100 0 0\r\n}\r\n\r\n@xO\r\n@r 600 600 400 400 0 0\r\n"),
              1);
    Ink red = inkOf(m_canvas, kRed);
    EXPECT_NEAR(red.count, 400, 60);
    EXPECT_GE(red.box.left, 39);
    EXPECT_LE(red.box.right, 80);
    EXPECT_GE(red.box.top, 39);
    EXPECT_LE(red.box.bottom, 80); // the pattern picture itself is not drawn on the canvas
}

TEST_F(ZmfTextPlayerTest, APictureRecordedIntoABinaryMetafilePlaysTheSame)
{
    const std::string picture =
        "@uF 0 255 255 0\r\n@uO 0 0 0 255\r\n@wd 20\r\n@r 300 900 200 100 0 0\r\n@xO\r\n"
        "@uF 255 255 0 0\r\n@e 600 600 400 200 0 0 0 0\r\n"
        "@m 100 100\r\n@l 500 100\r\n@C 500 200 400 300 300 300\r\n@cl\r\n@p\r\n"
        "@f \"DejaVu Sans\" 0 700 0\r\n@uF 0 0 0 255\r\n@t 700 200 150 0 0 0 0 0 \"Ab\"\r\n";
    ASSERT_EQ(play(picture), 1);
    std::vector<uint8_t> direct = pixels();

    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.adwInfo[0] = 8192;
    HMMIO memory = mmioOpen(nullptr, &info, MMIO_READWRITE | MMIO_ALLOCBUF);
    ASSERT_NE(memory, nullptr);
    StreamRec stream;
    ASSERT_EQ(StrmOpen(memory, kStrmBorrowedHandle | kStrmKindMmio, 0, &stream), 1);
    ZmfWriterBlock block = {};
    block.stream = &stream;
    block.wide = 1;
    WUdxHead* writer = UdxOpen(UdxDeviceZmfWriter, &block);
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(UdxBeginPage(writer), UdxOk);
    EXPECT_EQ(play(picture, writer), 1);
    ASSERT_EQ(UdxEndPage(writer), UdxOk);
    UdxClose(writer);
    StrmClose(&stream);

    m_canvas.fill(RGB(255, 255, 255));
    ASSERT_EQ(mmioSeek(memory, 0, SEEK_SET), 0);
    ASSERT_EQ(StrmOpen(memory, kStrmBorrowedHandle | kStrmKindMmio, 1, &stream), 1);
    ZmfPlayer* player = ZmfPlayerOpen(&stream);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(ZmfPlayerPlay(player, m_head), 0);
    ZmfPlayerClose(player);
    StrmClose(&stream);
    mmioClose(memory, 0);
    size_t differing = 0;
    std::vector<uint8_t> replayed = pixels();
    ASSERT_EQ(replayed.size(), direct.size());
    for (size_t i = 0; i < direct.size(); i += 4)
        differing += std::memcmp(&direct[i], &replayed[i], 3) != 0;
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(inkOf(m_canvas, kRed).count, 100);
}

TEST_F(ZmfTextPlayerTest, TheSharedPlayerTakesProceduresWithoutUserData)
{
    ZmfTextPlayer* shared = ZmfTextPlayerBeginShared(m_head);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(ZmfTextPlayerBeginShared(m_head), nullptr); // one at a time
    const ZmfTextProcTable* table = ZmfTextPlayerTable(shared);
    EXPECT_EQ(table->uniformFill(0, 255, 255, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(table->noOutline(nullptr), 0);
    EXPECT_EQ(table->rectangle(300, 900, 200, 100, 0, 0, nullptr), 0);
    EXPECT_EQ(ZmfTextPlayerEndShared(), 1);
    EXPECT_EQ(ZmfTextPlayerEndShared(), 0);
    Ink red = inkOf(m_canvas, kRed);
    EXPECT_NEAR(red.box.left, 20, 1);
    EXPECT_NEAR(red.box.bottom, 34, 1);
}

TEST_F(ZmfTextPlayerTest, APictureThatDrawsNothingAnswers0)
{
    EXPECT_EQ(play("@uF 0 255 255 0\r\n@wd 5\r\n"), 0);
    EXPECT_EQ(inkOf(m_canvas, kRed).count, 0);
}

// A stage that takes no groups: they reach the end of its chain unanswered (202).
class NoGroupStage : public WUdxFilter {
public:
    using WUdxFilter::WUdxFilter;
    UdxResult BeginGroup() override { return UdxNoNextStage; }
    UdxResult EndGroup() override { return UdxNoNextStage; }
};

TEST_F(ZmfTextPlayerTest, OperationsNoStageTakesDoNotStopThePicture)
{
    // The group brackets reach no stage; the rectangle inside and after them is still drawn
    // and the picture counts as played.
    m_head->InsertAfter(new NoGroupStage(m_head, nullptr));
    EXPECT_EQ(play("@uF 0 255 255 0\r\n@xO\r\n@u\r\n@r 300 900 200 100 0 0\r\n@U\r\n"
                   "@uF 255 255 0 0\r\n@r 600 600 400 200 0 0\r\n"),
              1);
    EXPECT_FALSE(inkOf(m_canvas, kRed).empty());
    EXPECT_FALSE(inkOf(m_canvas, kBlue).empty());
}

TEST(ZmfTextGetBounds, TheHeaderScaledByTheUnits)
{
    struct Case {
        const char* name;
        std::string text;
        int result;
        RECT bounds; // y up
    };
    const Case cases[] = {
        {"units of 2000 halve the header", "@OrvexMF 401 10 20 110 220\r\n{\r\n@mp 2000\r\n@r 0 0 1 1 0 0\r\n}\r\n", 1,
         {5, 110, 55, 10}},
        {"plain units", "@OrvexMF 401 10 20 110 220\r\n{\r\n@mp 1000\r\n}\r\n", 1, {10, 220, 110, 20}},
        {"without units the query fails", "@OrvexMF 401 10 20 110 220\r\n{\r\n@r 0 0 1 1 0 0\r\n}\r\n", 0, {}},
        {"not a picture", "@r 0 0 1 1 0 0\r\n", 0, {}},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = text.data();
        info.cchBuffer = LONG(text.size());
        HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READ);
        RECT bounds{};
        EXPECT_EQ(ZmfTextGetBounds(mmio, &bounds), c.result) << c.name;
        mmioClose(mmio, 0);
        if (!c.result)
            continue;
        EXPECT_EQ(bounds.left, c.bounds.left) << c.name;
        EXPECT_EQ(bounds.top, c.bounds.top) << c.name;
        EXPECT_EQ(bounds.right, c.bounds.right) << c.name;
        EXPECT_EQ(bounds.bottom, c.bounds.bottom) << c.name;
    }
}

} // namespace
