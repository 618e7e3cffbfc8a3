// A page that holds every kind of item the program can print (every fill, outlines with
// arrowheads and dashes, a counter-clockwise curved clip, text in a texture fill, a path of 5000
// points, a picture, and the shapes the output draws itself: a turned rounded rectangle, an
// ellipse and a pie), printed to PostScript at both language levels, composite and in
// separations, with every printer's mark and with the conforming-files pass on and off:
// Ghostscript renders every file without a message, and the composite page shows the items
// where they were drawn.
#include "tests/printman/printtest.h"
#include "tests/support/canvas.h"

#include "colour/colour.h"
#include "fills/arrowlib.h"
#include "fills/fillrecords.h"
#include "fills/patternfile.h"
#include "fills/tileimage.h"
#include "foundation/cfg.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "foundation/tmp.h"
#include "gdiutils/gdiutils.h"
#include "imaging/imgimage.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "printman/printprofile.h"
#include "printman/printrun.h"
#include "psengine/psengine.h"
#include "udx/prnglue/outputproblem.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <vector>

using testing_support::RenderedPage;

namespace {

constexpr LONG kInch = kPrintTestInch;
constexpr LONG kCell = kInch / 2;

// What the page draws with, made once per test.
struct Items {
    MemHandle pattern = 0;   // a two-colour pattern bitmap
    DWORD tileImage = 0;     // a full-colour pattern's tile
    ATOM procedure = 0;      // a PostScript fill of the procedure library
    MemHandle arrow = 0;     // an arrowhead shape
    UdxImage* picture = nullptr;
};

// The cell of row r, column c: half an inch squares from the page's upper left quarter.
WorldRect cell(int row, int column)
{
    const LONG left = -3 * kInch + column * (kCell + kInch / 8);
    const LONG top = 2 * kInch + kInch / 2 - row * (kCell + kInch / 8);
    return WorldRect{left, top, left + kCell, top - kCell};
}

UdxResult fillCell(WUdxHead* pipeline, const FillRecord* fill, const OutlineRecord* outline, const WorldRect& r)
{
    const UdxAttributePair pair{fill, outline, nullptr, 0, nullptr};
    return UdxDrawRectFromBounds(pipeline, &pair, &r, nullptr, nullptr);
}

// A circle of four curves inside the rectangle, counter-clockwise.
void curvedCircle(const WorldRect& r, std::vector<POINT>* points, std::vector<BYTE>* types)
{
    const LONG cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, radius = (r.right - r.left) / 2;
    const LONG k = LONG(radius * 0.5523);
    *points = {{cx + radius, cy},     {cx + radius, cy + k}, {cx + k, cy + radius}, {cx, cy + radius},
               {cx - k, cy + radius}, {cx - radius, cy + k}, {cx - radius, cy},     {cx - radius, cy - k},
               {cx - k, cy - radius}, {cx, cy - radius},     {cx + k, cy - radius}, {cx + radius, cy - k},
               {cx + radius, cy}};
    *types = {UdxNodeMove | UdxNodeClose};
    for (int quarter = 0; quarter < 4; ++quarter)
        types->insert(types->end(), {UdxNodeControl, UdxNodeControl, UdxNodeCurve});
    types->back() |= UdxNodeClose;
}

// The picture of the vector pattern: a red square, its lower left quarter blue; the application
// draws a pattern's picture when the output asks for it with the pattern's object.
constexpr LONG kVectorPicture = kInch / 8;
constexpr LONG kVectorObject = 1;
UdxResult drawVectorPicture(WUdxHead* pipeline, LONG object, void*)
{
    if (object != kVectorObject)
        return UdxOk;
    FillUniform red{}, blue{};
    red.header.type = blue.header.type = FillTypeUniform;
    red.color = PrintTestRgb(255, 0, 0);
    blue.color = PrintTestRgb(0, 0, 255);
    PSOptionsInit(&red.psOptions);
    PSOptionsInit(&blue.psOptions);
    const UdxResult whole = fillCell(pipeline, &red.header, nullptr, WorldRect{0, kVectorPicture, kVectorPicture, 0});
    const UdxResult corner =
        fillCell(pipeline, &blue.header, nullptr, WorldRect{0, kVectorPicture / 2, kVectorPicture / 2, 0});
    return whole != UdxOk ? whole : corner;
}

int drawEveryItem(WUdxHead* pipeline, LONG, LONG, PrintRequest* request)
{
    const auto* items = static_cast<const Items*>(request->AppData);
    UdxResult result = UdxOk;
    auto keep = [&result](UdxResult r) {
        if (result == UdxOk)
            result = r;
    };
    const UdxClientHooks hooks{drawVectorPicture, nullptr, nullptr, nullptr, nullptr};
    UdxClientHooks before{};
    UdxExchangeClientHooks(pipeline, &hooks, &before);

    FillUniform red{};
    red.header.type = FillTypeUniform;
    red.color = PrintTestRgb(255, 0, 0);
    PSOptionsInit(&red.psOptions);
    keep(fillCell(pipeline, &red.header, nullptr, cell(0, 0)));

    // Fountains of each kind.
    for (WORD kind = 1; kind <= 4; ++kind) {
        FillFountain fountain{};
        fountain.header.type = FillTypeFountain;
        fountain.kind = kind;
        PSOptionsInit(&fountain.psOptions);
        fountain.angle = 30000000;
        fountain.stopCount = 2;
        fountain.stops[0] = {PrintTestRgb(0, 0, 255), 0, 0};
        fountain.stops[1] = {PrintTestRgb(255, 255, 0), 100, 0};
        keep(fillCell(pipeline, &fountain.header, nullptr, cell(0, kind)));
        // Off centre, with a padded edge, for the kinds that spread from a centre.
        if (kind >= 2) {
            fountain.centerX = 30;
            fountain.centerY = -20;
            fountain.edgePad = 15;
            keep(fillCell(pipeline, &fountain.header, nullptr, cell(3, kind)));
        }
    }

    // The pattern kinds and the library's PostScript fill.
    FillTwoColorPattern twoColour{};
    twoColour.header.type = FillTypeTwoColorPattern;
    twoColour.pattern = items->pattern;
    twoColour.tile = {kInch / 8, kInch / 8, 0, 0, 0, 0};
    twoColour.foreground = PrintTestRgb(0, 128, 0);
    twoColour.background = PrintTestRgb(255, 255, 255);
    PSOptionsInit(&twoColour.psOptions);
    keep(fillCell(pipeline, &twoColour.header, nullptr, cell(1, 0)));

    FillPatternTile fullColour{};
    fullColour.header.type = FillTypeFullColorPattern;
    fullColour.tile.tileWidth = fullColour.tile.tileHeight = kInch / 4;
    fullColour.tileRect[1] = fullColour.tileRect[2] = kInch / 4;
    fullColour.imageId = items->tileImage;
    keep(fillCell(pipeline, &fullColour.header, nullptr, cell(1, 1)));

    FillPostScript procedure{};
    procedure.header.type = FillTypePostScript;
    procedure.texture = items->procedure;
    procedure.paramCount = 1;
    procedure.params[0] = 50;
    keep(fillCell(pipeline, &procedure.header, nullptr, cell(1, 2)));

    // A texture: the path clips what the program draws into it, here a counter-clockwise circle.
    FillTexture texture{};
    texture.head.header.type = FillTypeTexture;
    std::vector<POINT> circle;
    std::vector<BYTE> circleTypes;
    const WorldRect textureCell = cell(1, 3);
    curvedCircle(textureCell, &circle, &circleTypes);
    const UdxAttributePair texturePair{&texture.head.header, nullptr, nullptr, 0, nullptr};
    keep(UdxDrawPath(pipeline, &texturePair, int(circle.size()), circle.data(), circleTypes.data(), &textureCell,
                     nullptr));

    // Text in the texture fill.
    const WORD letters[3] = {'A', 'b', 'c'};
    const WorldRect textCell = cell(1, 4);
    const POINT positions[3] = {{textCell.left, textCell.bottom},
                                {textCell.left + kCell / 3, textCell.bottom},
                                {textCell.left + 2 * kCell / 3, textCell.bottom}};
    keep(UdxDrawTextW(pipeline, &texturePair, 0, 0, kCell, 0, nullptr, positions, letters, 3, &textCell));

    // An outline with arrowheads at both ends and a dashed one, on open lines.
    OutlineRecord arrows;
    OutlineRecordInitDefault(&arrows, TRUE);
    arrows.width = kInch / 36;
    arrows.color = PrintTestRgb(0, 0, 0);
    arrows.startArrow = arrows.endArrow = items->arrow;
    const WorldRect line1 = cell(2, 0);
    const POINT arrowLine[2] = {{line1.left, line1.bottom}, {line1.right + kCell, line1.top}};
    const BYTE lineTypes[2] = {UdxNodeMove, UdxNodeLine};
    const UdxAttributePair arrowPair{nullptr, &arrows, nullptr, 0, nullptr};
    keep(UdxDrawPath(pipeline, &arrowPair, 2, arrowLine, lineTypes, &line1, nullptr));
    OutlineRecord dashed = arrows;
    dashed.flags = OutlineKindDashed;
    dashed.startArrow = dashed.endArrow = 0;
    dashed.dashCount = 2;
    dashed.dashes[0] = 3;
    dashed.dashes[1] = 2;
    const WorldRect line2 = cell(2, 3);
    const POINT dashedLine[2] = {{line2.left, line2.top}, {line2.right + kCell, line2.bottom}};
    const UdxAttributePair dashedPair{nullptr, &dashed, nullptr, 0, nullptr};
    keep(UdxDrawPath(pipeline, &dashedPair, 2, dashedLine, lineTypes, &line2, nullptr));

    // A clip of a counter-clockwise curved circle around a picture.
    const WorldRect clipCell = cell(3, 0);
    UdxClipShape clip{};
    clip.kind = UdxClipPath;
    curvedCircle(clipCell, &circle, &circleTypes);
    clip.path.count = LONG(circle.size());
    clip.path.points = circle.data();
    clip.path.types = circleTypes.data();
    keep(UdxPushClipShape(pipeline, &clip, 0));
    const UdxAttributePair plain{};
    keep(UdxDrawBitmap(pipeline, &plain, items->picture, 3, &clipCell, nullptr, nullptr, 0, 0));
    keep(UdxPopClipShape(pipeline));
    // The picture once more, unclipped.
    const WorldRect pictureCell = cell(3, 1);
    keep(UdxDrawBitmap(pipeline, &plain, items->picture, 3, &pictureCell, nullptr, nullptr, 0, 0));

    // A filled and outlined polygon of 5000 points, round, an inch across.
    constexpr int kCorners = 5000;
    std::vector<POINT> round;
    std::vector<BYTE> roundTypes(kCorners + 1, UdxNodeLine);
    const LONG cx = 2 * kInch, cy = 0;
    for (int i = 0; i <= kCorners; ++i) {
        const double a = 2 * 3.14159265358979 * (i % kCorners) / kCorners;
        round.push_back(POINT{cx + LONG(kInch / 2 * std::cos(a)), cy + LONG(kInch / 2 * std::sin(a))});
    }
    roundTypes[0] = UdxNodeMove | UdxNodeClose;
    roundTypes.back() |= UdxNodeClose;
    OutlineRecord thin;
    OutlineRecordInitDefault(&thin, TRUE);
    thin.color = PrintTestRgb(0, 0, 0);
    const UdxAttributePair roundPair{&red.header, &thin, nullptr, 0, nullptr};
    const WorldRect roundBounds{cx - kInch / 2, cy + kInch / 2, cx + kInch / 2, cy - kInch / 2};
    keep(UdxDrawPath(pipeline, &roundPair, kCorners + 1, round.data(), roundTypes.data(), &roundBounds, nullptr));

    // The shapes the output draws itself: a rounded rectangle turned by 20 degrees, an ellipse and
    // a pie of three quarters, filled and outlined.
    FillUniform green = red, blue = red, yellow = red;
    green.color = PrintTestRgb(0, 160, 0);
    blue.color = PrintTestRgb(0, 0, 255);
    yellow.color = PrintTestRgb(255, 255, 0);
    auto centreX = [](const WorldRect& r) { return (r.left + r.right) / 2; };
    auto centreY = [](const WorldRect& r) { return (r.top + r.bottom) / 2; };
    const WorldRect rectangleCell = cell(4, 0), ellipseCell = cell(4, 1), pieCell = cell(4, 2);
    const UdxAttributePair greenPair{&green.header, &thin, nullptr, 0, nullptr};
    keep(UdxDrawRectangle(pipeline, &greenPair, centreX(rectangleCell), centreY(rectangleCell), kCell * 3 / 4,
                          kCell / 2, kCell / 8, 20000000, &rectangleCell, nullptr));
    const UdxAttributePair bluePair{&blue.header, &thin, nullptr, 0, nullptr};
    keep(UdxDrawEllipse(pipeline, &bluePair, centreX(ellipseCell), centreY(ellipseCell), kCell / 2, kCell / 3, 0, 0,
                        0, 0, &ellipseCell, nullptr));
    const UdxAttributePair yellowPair{&yellow.header, &thin, nullptr, 0, nullptr};
    keep(UdxDrawEllipse(pipeline, &yellowPair, centreX(pieCell), centreY(pieCell), kCell / 2, kCell / 2, 0,
                        270000000, 1, 0, &pieCell, nullptr));

    // A vector pattern: the picture repeated in tiles of its own size.
    FillPatternTile vector{};
    vector.header.type = FillTypeVectorPattern;
    vector.patternObject = static_cast<MemHandle>(kVectorObject);
    vector.tile = {kVectorPicture, kVectorPicture, 0, 0, 0, 0};
    vector.tileRect[1] = vector.tileRect[2] = kVectorPicture;
    keep(fillCell(pipeline, &vector.header, nullptr, cell(4, 3)));

    UdxExchangeClientHooks(pipeline, &before, nullptr);
    return result;
}

struct Variant {
    const char* name;
    bool level2;
    bool separations;
    bool conforming;
};

class EveryItemTest : public PrintFileTest, public ::testing::WithParamInterface<Variant> {
protected:
    void SetUp() override
    {
        PrintFileTest::SetUp();
        if (access("/usr/bin/gs", X_OK) != 0)
            GTEST_SKIP() << "Ghostscript is not installed";
        // The printer warns about the fountains and the long path; the user prints them.
        platform::WinTestAnswerDialog(UdxOutputProblemTemplate, UdxIdProblemPrint);
        static const BYTE checker[16] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
        ASSERT_EQ(TmpStartup(), 1);
        m_tmpStarted = true;
        m_items.pattern = PatternCreate(8, 8, checker);
        ASSERT_NE(m_items.pattern, 0u);
        ImgImage* tile = ImgCreate(IMG_TYPE_RGB, 2, 2, 0, 0);
        ASSERT_NE(tile, nullptr);
        const BYTE colours[4][3] = {{0, 0, 255}, {255, 0, 0}, {255, 0, 0}, {0, 0, 255}};
        for (LONG i = 0; i < 4; ++i)
            std::memcpy(ImgPixelAddress(tile, i % 2, i / 2), colours[i], 3);
        m_items.tileImage = FillTileImageRegister(tile);
        ImgDestroy(tile);
        ASSERT_NE(m_items.tileImage, 0u);
        char custom[MAX_PATH] = {};
        ASSERT_GT(CfgGetCustomDir(custom, sizeof custom), 0);
        testing_support::WriteHostFile(platform::PathToHost((std::string(custom) + ResLoadString(13138)).c_str()),
                                       "%@F\n/Tint {pop clippath 0 1 0 0 setcmykcolor fill} bd %Tint,1,Amount=50\n");
        PSLibraryOpen();
        m_items.procedure = PSFindLibraryEntry("F/Tint");
        ASSERT_NE(m_items.procedure, 0);
        const BYTE arrowTypes[4] = {UdxNodeMove, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
        const POINT arrowPoints[4] = {{-127000, 63500}, {0, 0}, {-127000, -63500}, {-127000, 63500}};
        m_items.arrow = ArrowShapeCreate(127000, 4, arrowTypes, arrowPoints);
        ASSERT_NE(m_items.arrow, 0u);
        m_items.picture = UdxCreateImage(1, nullptr, 2, 2, 72, 72);
        ASSERT_NE(m_items.picture, nullptr);
        const BYTE rows[2][8] = {{0, 0, 255, 0, 255, 0, 0, 0}, {255, 0, 0, 0, 255, 255, 0, 0}};
        for (LONG y = 0; y < 2; ++y)
            ImgPutMappedRows(UdxGetImage(m_items.picture), 24, 8, 0, y, 2, 1, rows[y]);
    }

    void TearDown() override
    {
        if (m_items.picture)
            UdxReleaseImage(m_items.picture);
        MemFree(m_items.arrow);
        if (m_items.tileImage)
            FillTileImageRelease(m_items.tileImage);
        MemFree(m_items.pattern);
        PSLibraryClose();
        if (m_tmpStarted)
            TmpShutdown();
        PrintFileTest::TearDown();
    }

    Items m_items;
    bool m_tmpStarted = false;
};

TEST_P(EveryItemTest, GhostscriptRendersEveryPageWithoutAMessage)
{
    const Variant& v = GetParam();
    char profile[MAX_PATH] = {};
    ASSERT_TRUE(PrnProfilePath(profile, sizeof profile));
    ASSERT_EQ(PrnProfileWriteInt(profile, ResLoadString(12493), 12499, v.conforming ? 1 : 0), 1);
    PrintRequest* r = request(1, "D:\\", "every.ps", drawEveryItem, &m_items);
    PrintJobBlock* job = r->Job;
    if (v.level2)
        job->Flags3 |= PSOptLevel2;
    if (v.separations)
        job->Flags |= PrnFlagSeparations;
    job->Flags2 |= PrnFlag2CropMarks | PrnFlag2Registration | PrnFlag2FileInfo | PrnFlag2PageNumbers |
                   PrnFlag2Densitometer | PrnFlag2ColourBar;
    EXPECT_EQ(PrnPrint(r), 1);
    const LONG plates = job->PlateCount;
    PrnRequestFree(r);
    const std::string out = host("every.ps");
    const int pages = testing_support::CountPostScriptPages(out);
    EXPECT_EQ(pages, v.separations ? plates : 1);
    EXPECT_GE(plates, v.separations ? 4 : 1);
    for (int n = 1; n <= pages; ++n) {
        SCOPED_TRACE(n);
        RenderedPage page;
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(out, kPrintTestDpi, n, &page, &messages)) << messages;
        EXPECT_EQ(messages, "");
        if (v.separations)
            continue;
        // The composite page shows the items where they were drawn.
        auto at = [&page](LONG x, LONG y) {
            const POINT p = PrintTestPixel(x, y);
            return testing_support::ColourClass(page.pixel(p.x, p.y));
        };
        const WorldRect redCell = cell(0, 0);
        EXPECT_EQ(at((redCell.left + redCell.right) / 2, (redCell.top + redCell.bottom) / 2), "red");
        EXPECT_EQ(at(2 * kInch, 0), "red") << "the path of 5000 points is filled";
        EXPECT_EQ(at(2 * kInch + kInch, 0), "white");
        const WorldRect procedureCell = cell(1, 2);
        EXPECT_EQ(at((procedureCell.left + procedureCell.right) / 2, (procedureCell.top + procedureCell.bottom) / 2),
                  "magenta");
        const WorldRect rectangleCell = cell(4, 0), ellipseCell = cell(4, 1);
        EXPECT_EQ(at((rectangleCell.left + rectangleCell.right) / 2, (rectangleCell.top + rectangleCell.bottom) / 2),
                  "green");
        EXPECT_EQ(at((ellipseCell.left + ellipseCell.right) / 2, (ellipseCell.top + ellipseCell.bottom) / 2), "blue");
        // The vector pattern's tiles show the picture's red and blue.
        const WorldRect vectorCell = cell(4, 3);
        int red = 0, blue = 0;
        for (LONG y = vectorCell.bottom; y < vectorCell.top; y += kInch / 72)
            for (LONG x = vectorCell.left; x < vectorCell.right; x += kInch / 72) {
                const std::string colour = at(x, y);
                red += colour == "red";
                blue += colour == "blue";
            }
        EXPECT_GT(red, blue);
        EXPECT_GT(blue, 0);
    }
}

// The mean colour of a world rectangle of a page at 72 dpi.
std::array<double, 3> meanColour(const RenderedPage& page, const WorldRect& r)
{
    const POINT a = PrintTestPixel(r.left, r.top), b = PrintTestPixel(r.right, r.bottom);
    std::array<double, 3> sum = {0, 0, 0};
    int n = 0;
    for (int y = a.y; y < b.y; ++y)
        for (int x = a.x; x < b.x; ++x, ++n)
            for (int c = 0; c < 3; ++c)
                sum[size_t(c)] += page.rgb[(size_t(y) * size_t(page.width) + size_t(x)) * 3 + size_t(c)];
    for (double& v : sum)
        v /= n > 0 ? n : 1;
    return sum;
}

// The printed page looks like the page drawn on the screen: in every item's place the mean
// colours of Ghostscript's rendering and of the display's drawing at the same scale, over
// blocks of an eighth of an inch, lie within 48 of 255 of each other, channel by channel
// (PostScript paints every pixel a shape touches, the screen those whose centres it covers, so
// a thin line prints up to a pixel wider).
TEST_F(EveryItemTest, ThePrintedPageLooksAsTheScreenDrawsIt)
{
    PrintRequest* r = request(1, "D:\\", "screen.ps", drawEveryItem, &m_items);
    r->Job->Flags3 |= PSOptLevel2;
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    RenderedPage printed;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("screen.ps"), kPrintTestDpi, 1, &printed, &messages))
        << messages;

    // The same page on the display at 72 dpi, the page's centre at the paper's.
    Canvas canvas(612, 792);
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    ASSERT_NE(sdc, nullptr);
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowOrg(sdc, 0, 0, nullptr);
    SdcSetWindowExt(sdc, kInch, kInch, nullptr);
    SdcSetViewportOrg(sdc, 306, 396, nullptr);
    SdcSetViewportExt(sdc, kPrintTestDpi, -kPrintTestDpi, nullptr);
    GduDrawContext context = {};
    ASSERT_EQ(GduInitDrawContext(&context, sdc, nullptr), 1);
    WUdxHead* display = UdxOpen(UdxDeviceDisplay, &context);
    ASSERT_NE(display, nullptr);
    PrintRequest screenRequest = {};
    screenRequest.AppData = &m_items;
    EXPECT_EQ(drawEveryItem(display, 0, 0, &screenRequest), UdxOk);
    UdxClose(display);
    SdcDetachDC(sdc);
    const RenderedPage screen = canvas.rgb();

    // Every cell of items, in quarters each way, so that a fountain's shape counts and not only
    // its average. Left out: the PostScript fill, which only a PostScript device paints (other
    // devices show it grey), and the path of 5000 points, whose one polygon is longer than the
    // display's polygons may be (the screen draws its outline only), lies outside the cells; the
    // last cell holds nothing. A block is an eighth of an inch, one tile of the vector pattern, so
    // its mean does not depend on where the tiles start.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            if ((row == 1 && column == 2) || (row == 4 && column == 4))
                continue;
            const WorldRect place = cell(row, column);
            const LONG quarter = kCell / 4;
            for (int i = 0; i < 16; ++i) {
                const LONG left = place.left + (i % 4) * quarter, top = place.top - (i / 4) * quarter;
                const WorldRect block{left, top, left + quarter, top - quarter};
                const std::array<double, 3> p = meanColour(printed, block), s = meanColour(screen, block);
                for (size_t c = 0; c < 3; ++c)
                    EXPECT_NEAR(p[c], s[c], 48.0) << "cell " << row << "," << column << ", block " << i
                                                  << ", channel " << c;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Jobs, EveryItemTest,
                         ::testing::Values(Variant{"Level1", false, false, false},
                                           Variant{"Level2", true, false, false},
                                           Variant{"Level1Separations", false, true, true},
                                           Variant{"Level2SeparationsConforming", true, true, true},
                                           Variant{"Level2Conforming", true, false, true}),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

} // namespace
