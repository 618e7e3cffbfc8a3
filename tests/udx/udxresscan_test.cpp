#include "foundation/cfg.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"
#include "platform/system/paths.h"
#include "tests/support/tempdir.h"
#include "udx/udx.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class UdxResourceScanTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.IsStarted()); }
    void TearDown() override { UdxClose(m_head); }
    // Opens a scan over the job (with its font list); the scan's own stage.
    WUdxStage* openScan()
    {
        m_job.state.FontResources = &m_job.fonts;
        m_head = UdxOpen(UdxDeviceResourceScan, &m_job.job);
        return m_head ? m_head->FindLast() : nullptr;
    }
    // Closes the scan, which hands its bounds and image count to the job.
    void closeScan()
    {
        UdxClose(m_head);
        m_head = nullptr;
    }
    // Scans an image of the kind (1 or 4: a placed file) that links the file (a host path).
    UdxResult scanPlacedFile(const std::string& file, int kind)
    {
        UdxImage* image = UdxCreateImage(1, nullptr, 2, 2, 72, 72);
        const std::string path = platform::PathFromHost(file);
        const bool linked = image && UdxSetImageReference(image, path.c_str(), static_cast<int>(path.size())) == 1;
        WUdxStage* scan = linked ? openScan() : nullptr;
        const WorldRect rect{0, 100, 100, 0};
        const UdxResult result =
            scan ? scan->DrawBitmap(nullptr, image, kind, &rect, nullptr, nullptr, 0, 0) : UdxFailed;
        closeScan();
        if (image)
            UdxReleaseImage(image);
        return result;
    }
    void clearProcessPlates()
    {
        for (DWORD i = 0; i < m_job.plates.count; ++i)
            m_job.plates.entries[i].flags &= ~PSPlatePrinted;
    }
    // The process plates chosen, cyan, magenta, yellow and black: X chosen, . not.
    std::string processPlates() const
    {
        std::string plates;
        for (DWORD i = 0; i < 4; ++i)
            plates += (m_job.plates.entries[i].flags & PSPlatePrinted) ? 'X' : '.';
        return plates;
    }
    static FillUniform uniform(const ColorValue& colour)
    {
        FillUniform fill = {};
        fill.header.type = FillTypeUniform;
        fill.color = colour;
        return fill;
    }

    UdxTestLibrary m_library;
    PSTestJob m_job;
    WUdxHead* m_head = nullptr;
};

TEST_F(UdxResourceScanTest, BoundsGrowWithWhatIsDrawnButNotPastAClip)
{
    WUdxStage* scan = openScan();
    ASSERT_NE(scan, nullptr);
    const FillUniform fill = uniform(ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}});
    const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
    const POINT square[5] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
    const BYTE types[5] = {UdxNodeMove, UdxNodeLine, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
    ASSERT_EQ(scan->DrawPath(&pair, 5, square, types, nullptr, nullptr), UdxOk);
    UdxClipShape clip = {};
    clip.kind = UdxClipRect;
    clip.rect.top = 50;
    clip.rect.right = 50;
    ASSERT_EQ(scan->SetClipPath(&clip), UdxOk);
    const POINT far[5] = {{5000, 5000}, {5000, 6000}, {6000, 6000}, {6000, 5000}, {5000, 5000}};
    ASSERT_EQ(scan->DrawPath(&pair, 5, far, types, nullptr, nullptr), UdxOk);
    ASSERT_EQ(scan->ClearClip(), UdxOk);
    closeScan();
    EXPECT_EQ(m_job.job.DrawnBounds.left, 0);
    EXPECT_EQ(m_job.job.DrawnBounds.top, 100);
    EXPECT_EQ(m_job.job.DrawnBounds.right, 100);
    EXPECT_EQ(m_job.job.DrawnBounds.bottom, 0);
}

// An outline covers what its pen paints: half its width across a line, the square caps half a
// width past its ends, and a miter's tip (half the width over the sine of half the angle) past a
// sharp corner.
TEST_F(UdxResourceScanTest, BoundsHoldTheWholeOutline)
{
    struct Case {
        const char* name;
        WORD cap;
        int count;
        POINT points[3];
        WorldRect expected;
    };
    // The corner of (0, 0), (40000, 10000), (0, 20000) turns by 2 atan(1/4): its miter tip lies
    // 500 / sin(atan(1/4)) = 2061.6 right of (40000, 10000); the butt ends lie 500 / sqrt(17)
    // = 121.3 left of the path.
    const Case cases[] = {
        {"butt line", 0, 2, {{0, 0}, {10000, 0}}, {0, 500, 10000, -500}},
        {"square caps", 2, 2, {{0, 0}, {10000, 0}}, {-500, 500, 10500, -500}},
        {"miter corner", 0, 3, {{0, 0}, {40000, 10000}, {0, 20000}}, {-121, 20485, 42062, -485}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_job.job.DrawnBounds = WorldRect{2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647};
        WUdxStage* scan = openScan();
        ASSERT_NE(scan, nullptr);
        OutlineRecord outline = {};
        outline.flags = OutlineKindSolid;
        outline.lineCap = c.cap;
        outline.lineJoin = 0;
        outline.width = 1000;
        outline.stretch = 100;
        MatSetIdentity(&outline.penMatrix);
        outline.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
        const UdxAttributePair pair = {nullptr, &outline, nullptr, 0, nullptr};
        const BYTE types[3] = {UdxNodeMove, UdxNodeLine, UdxNodeLine};
        ASSERT_EQ(scan->DrawPath(&pair, c.count, c.points, types, nullptr, nullptr), UdxOk);
        closeScan();
        EXPECT_NEAR(m_job.job.DrawnBounds.left, c.expected.left, 3);
        EXPECT_NEAR(m_job.job.DrawnBounds.top, c.expected.top, 3);
        EXPECT_NEAR(m_job.job.DrawnBounds.right, c.expected.right, 3);
        EXPECT_NEAR(m_job.job.DrawnBounds.bottom, c.expected.bottom, 3);
    }
}

TEST_F(UdxResourceScanTest, SpotInksGetPlatesOnceAndTextWithoutFillAddsNothing)
{
    WUdxStage* scan = openScan();
    ASSERT_NE(scan, nullptr);
    const FillUniform spot = uniform(ColorValue{ClrModelSpot, ClrPaletteSpot, 0, {7, 0, 40, 0}});
    const UdxAttributePair pair = {&spot.header, nullptr, nullptr, 0, nullptr};
    const POINT line[2] = {{0, 0}, {10, 10}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    ASSERT_EQ(scan->DrawPath(&pair, 2, line, types, nullptr, nullptr), UdxOk);
    ASSERT_EQ(scan->DrawPath(&pair, 2, line, types, nullptr, nullptr), UdxOk);
    OutlineRecord outline = {};
    outline.flags = OutlineKindSolid;
    const UdxAttributePair outlined = {nullptr, &outline, nullptr, 0, nullptr};
    const WorldRect bounds{0, 100, 100, 0};
    ASSERT_EQ(scan->BeginTextRun(&outlined, nullptr, &bounds), UdxOk);
    ASSERT_EQ(scan->SelectFont(&outlined, 1, 0x40, 1000, 0), UdxOk);
    ASSERT_EQ(scan->DrawGlyph('A', &line[0]), UdxOk);
    ASSERT_EQ(scan->EndTextRun(), UdxOk);
    closeScan();
    ASSERT_EQ(m_job.plates.count, 5u);
    EXPECT_EQ(m_job.plates.entries[4].color.comp[0], 7);
    EXPECT_EQ(m_job.plates.entries[4].color.comp[2], 100) << "a plate is the ink at full strength";
    EXPECT_EQ(m_job.fonts.count, 0);
    EXPECT_EQ(m_job.job.DrawnBounds.right, 10);
}

TEST_F(UdxResourceScanTest, GlyphsEnterTheFontListOncePerCode)
{
    WUdxStage* scan = openScan();
    ASSERT_NE(scan, nullptr);
    const FillUniform fill = uniform(ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}});
    const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
    const WorldRect bounds{0, 100, 100, 0};
    const POINT at{0, 0};
    ASSERT_EQ(scan->BeginTextRun(&pair, nullptr, &bounds), UdxOk);
    ASSERT_EQ(scan->SelectFont(&pair, 3, 0x40 | 0x1000000, 2000, 0), UdxOk);
    for (DWORD code : {DWORD('A'), DWORD('B'), DWORD('A'), DWORD(' ')})
        ASSERT_EQ(scan->DrawGlyph(code, &at), UdxOk);
    closeScan();
    ASSERT_EQ(m_job.fonts.count, 1);
    const PSFontResource& entry = m_job.fonts.entries[0];
    EXPECT_EQ(entry.fontNumber, 3);
    EXPECT_EQ(entry.style, 0x40u) << "only the low 18 bits of the style count";
    EXPECT_EQ(entry.charCount, 3);
    EXPECT_EQ(entry.flags & (PSFontUsed | PSFontPrintable), PSFontUsed | PSFontPrintable);
    EXPECT_EQ(entry.bitmapCandidate, 1);
}

// A fountain's ink stops choose their own plates only when it blends inks alone (several inks
// only while the job does not blend them as process colours), and never in a rainbow blend;
// else they print as process colours. A two-stop rainbow blend also chooses the plates of the
// hue halfway round its way: from red (0 degrees) to yellow (60) that is 210 degrees (an azure,
// with cyan) when the hue falls and 30 (an orange) when it rises.
TEST_F(UdxResourceScanTest, FountainsChooseThePlatesTheirBlendPrintsOn)
{
    const ColorValue gold = {ClrModelSpot, ClrPaletteSpot, 0, {7, 0, 100, 0}};
    const ColorValue paleGold = {ClrModelSpot, ClrPaletteSpot, 0, {7, 0, 20, 0}};
    const ColorValue silver = {ClrModelSpot, ClrPaletteSpot, 0, {9, 0, 100, 0}};
    const ColorValue black = {ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
    const ColorValue red = {ClrModelRGB, ClrPaletteUser, 0, {0, 0, 255, 0}};
    const ColorValue yellow = {ClrModelRGB, ClrPaletteUser, 0, {0, 255, 255, 0}};
    struct Case {
        const char* name;
        ColorValue first;
        ColorValue last;
        WORD blend;
        DWORD psOptions;
        DWORD inkPlates;
        bool cyan;
    } cases[] = {
        {"one ink at two tints", gold, paleGold, 0, 0, 1, false},
        {"an ink and black", gold, black, 0, 0, 0, false},
        {"two inks", gold, silver, 0, 0, 2, false},
        {"two inks blended in process colours", gold, silver, 0, PSOptSpotBlendAll, 0, false},
        {"two inks in a rainbow", gold, silver, 1, 0, 0, false},
        {"red to yellow, hue falling", red, yellow, 1, 0, 0, true},
        {"red to yellow, hue rising", red, yellow, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PSInitPlateList(&m_job.plates);
        clearProcessPlates();
        m_job.job.PSOptions = c.psOptions;
        FillFountain fountain = {};
        fountain.header.type = FillTypeFountain;
        fountain.kind = 1;
        fountain.blend = c.blend;
        fountain.stopCount = 2;
        fountain.stops[0] = FillColorStop{c.first, 0, 0};
        fountain.stops[1] = FillColorStop{c.last, 100, 0};
        WUdxStage* scan = openScan();
        ASSERT_NE(scan, nullptr);
        const UdxAttributePair pair = {&fountain.header, nullptr, nullptr, 0, nullptr};
        const WorldRect rect{0, 100, 100, 0};
        EXPECT_EQ(UdxDrawRectFromBounds(m_head, &pair, &rect, nullptr, nullptr), UdxOk);
        closeScan();
        EXPECT_EQ(m_job.plates.count, 4 + c.inkPlates);
        if (c.first.model == ClrModelRGB) {
            EXPECT_EQ((m_job.plates.entries[0].flags & PSPlatePrinted) != 0, c.cyan);
        }
    }
}

} // namespace

namespace {

// A pattern's picture: a square of a spot ink far away from everything else.
UdxResult drawSpotSquare(WUdxHead* pipeline, LONG, void*)
{
    FillUniform fill = {};
    fill.header.type = FillTypeUniform;
    fill.color = ColorValue{ClrModelSpot, ClrPaletteSpot, 0, {9, 0, 100, 0}};
    const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
    const WorldRect square{90000, 100000, 100000, 90000};
    return UdxDrawRectFromBounds(pipeline, &pair, &square, nullptr, nullptr);
}

TEST_F(UdxResourceScanTest, PatternContentAddsItsColoursButNoBounds)
{
    WUdxStage* scan = openScan();
    ASSERT_NE(scan, nullptr);
    const UdxClientHooks hooks = {drawSpotSquare, nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(scan->ExchangeClientHooks(&hooks, nullptr), 1);
    FillPatternTile pattern = {};
    pattern.header.type = FillTypeVectorPattern;
    const UdxAttributePair pair = {&pattern.header, nullptr, nullptr, 0, nullptr};
    const POINT square[5] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
    const BYTE types[5] = {UdxNodeMove, UdxNodeLine, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
    ASSERT_EQ(scan->DrawPath(&pair, 5, square, types, nullptr, nullptr), UdxOk);
    closeScan();
    ASSERT_EQ(m_job.plates.count, 5u);
    EXPECT_EQ(m_job.plates.entries[4].color.comp[0], 9);
    EXPECT_EQ(m_job.job.DrawnBounds.right, 100);
}

} // namespace

namespace {

TEST_F(UdxResourceScanTest, PlacedFilesGiveTheirSpotInksPlates)
{
    char ink[64] = {};
    ASSERT_TRUE(ClrGetInkNameByPosition(0, ink, sizeof ink));
    const std::string dir = testing_support::FreshTempDir("psscan");
    testing_support::WriteHostFile(dir + "/spot.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%DocumentCustomColors: (" +
                                                          std::string(ink) + ")\n%%BoundingBox: 0 0 10 10\n");
    EXPECT_EQ(scanPlacedFile(dir + "/spot.eps", 1), UdxOk);
    ASSERT_EQ(m_job.plates.count, 5u);
    EXPECT_EQ(m_job.job.ImageCount, 1);
}

// A placed file's process-colour comment chooses the plates it names; a file naming no colours,
// or one that cannot be read, may print on any of them.
TEST_F(UdxResourceScanTest, PlacedFilesChooseTheProcessPlatesTheyName)
{
    const std::string dir = testing_support::FreshTempDir("psscanprocess");
    const std::string farAway(9000, ' ');
    struct Case {
        const char* name;
        std::string content; // empty: no file
        const char* plates;  // cyan, magenta, yellow, black: X chosen
    } cases[] = {
        {"named plates", "%!PS-Adobe-3.0 EPSF-3.0\n%%DocumentProcessColors: Magenta Black\n%%EndComments\n", ".X.X"},
        {"named at the end",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%DocumentProcessColors: (atend)\n" + farAway +
             "%%Trailer\n%%DocumentProcessColors: Yellow\n%%EOF\n",
         "..X."},
        {"no colour comments", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n", "XXXX"},
        {"unreadable", "", "XXXX"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearProcessPlates();
        const std::string file = dir + "/placed" + std::to_string(n++) + ".eps";
        if (!c.content.empty())
            testing_support::WriteHostFile(file, c.content);
        EXPECT_EQ(scanPlacedFile(file, 4), UdxOk);
        EXPECT_EQ(processPlates(), c.plates);
    }
}

} // namespace

namespace {

// A colour image chooses every process plate, a grey one only black; a one-bit image painted as
// a mask (kind 2) adds only its pair's colours.
TEST_F(UdxResourceScanTest, ImagesChooseTheProcessPlatesTheyNeed)
{
    struct Case {
        const char* name;
        DWORD type;
        int kind;
        const char* plates; // cyan, magenta, yellow, black: X chosen
    } cases[] = {{"colour", 1, 5, "XXXX"}, {"grey", 5, 3, "...X"}, {"mask", 6, 2, "...."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearProcessPlates();
        UdxImage* image = UdxCreateImage(c.type, nullptr, 2, 2, 72, 72);
        ASSERT_NE(image, nullptr);
        WUdxStage* scan = openScan();
        ASSERT_NE(scan, nullptr);
        const WorldRect rect{0, 100, 100, 0};
        EXPECT_EQ(scan->DrawBitmap(nullptr, image, c.kind, &rect, nullptr, nullptr, 0, 0), UdxOk);
        closeScan();
        UdxReleaseImage(image);
        EXPECT_EQ(processPlates(), c.plates);
    }
}

// Fills whose colours the device makes choose the plates they print on: a texture every process
// plate, a PostScript fill the black plate, and the colour plates too when its procedure sets
// colours of its own or is not in the library. (They chose none before, and a separated sheet
// prints only the plates that its pages' scans chose.)
TEST_F(UdxResourceScanTest, TexturesAndPostScriptFillsChooseTheProcessPlatesTheyPrintOn)
{
    char dir[MAX_PATH] = {};
    ASSERT_GT(CfgGetCustomDir(dir, sizeof dir), 0);
    testing_support::WriteHostFile(platform::PathToHost((std::string(dir) + "PSPROCS.LIB").c_str()),
                                   "%@F\n/Tint {pop clippath 0 1 0 0 setcmykcolor fill} bd %Tint,1,Amount=50\n"
                                   "%@F\n/Grey {pop clippath 0.5 setgray fill} bd %Grey,1,Amount=50\n");
    PSLibraryOpen();
    const ATOM tint = PSFindLibraryEntry("F/Tint");
    const ATOM grey = PSFindLibraryEntry("F/Grey");
    ASSERT_NE(tint, 0);
    ASSERT_NE(grey, 0);
    FillTexture texture = {};
    texture.head.header.type = FillTypeTexture;
    FillPostScript coloured = {};
    coloured.header.type = FillTypePostScript;
    coloured.texture = tint;
    FillPostScript black = coloured;
    black.texture = grey;
    FillPostScript missing = coloured;
    missing.texture = 0xBFFF;
    const struct {
        const char* name;
        const FillRecord* fill;
        const char* plates; // cyan, magenta, yellow, black: X chosen
    } cases[] = {{"texture", &texture.head.header, "XXXX"},
                 {"procedure with colours", &coloured.header, "XXXX"},
                 {"procedure in grey", &black.header, "...X"},
                 {"procedure not in the library", &missing.header, "XXXX"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearProcessPlates();
        WUdxStage* scan = openScan();
        ASSERT_NE(scan, nullptr);
        const UdxAttributePair pair = {c.fill, nullptr, nullptr, 0, nullptr};
        const WorldRect rect{0, 100, 100, 0};
        EXPECT_EQ(UdxDrawRectFromBounds(m_head, &pair, &rect, nullptr, nullptr), UdxOk);
        closeScan();
        EXPECT_EQ(processPlates(), c.plates);
    }
    PSLibraryClose();
}

} // namespace
