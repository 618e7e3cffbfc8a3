// Colour images painted in device tiles: the band mapping, the tile plan and the pixels a
// printer's page receives (seams, turned images, progress and stopping).
#include "udx/prnglue/paintimage.h"

#include "foundation/scaleddc.h"
#include "imaging/imgimage.h"
#include "platform/gdi/print.h"
#include "tests/support/canvas.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

struct MapCase {
    const char* name;
    AffineMatrix matrix;
    bool identity;
    bool pivot;
    RECT expected;
};

class MapBandTest : public ::testing::TestWithParam<MapCase> {};

// World units are device pixels scaled by 10, y up from device row 500.
TEST_P(MapBandTest, GivesTheDeviceBoundingRectangle)
{
    const MapCase& c = GetParam();
    Canvas canvas(20, 20);
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    ASSERT_NE(sdc, nullptr);
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(sdc, 10, 10, nullptr);
    SdcSetViewportExt(sdc, 1, -1, nullptr);
    SdcSetViewportOrg(sdc, 0, 500, nullptr);
    // The real context's own mapping is put back.
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc(), 3, 3, nullptr);
    SetViewportExtEx(canvas.dc(), 7, 7, nullptr);
    SetViewportOrgEx(canvas.dc(), 11, 13, nullptr);
    const WorldRect rect{1000, 2000, 3000, 1000};
    const WorldRect pivot{0, 0, 0, 0};
    RECT out{};
    EXPECT_EQ(UdxMapBandToDevice(sdc, nullptr, &rect, c.identity ? nullptr : &c.matrix, c.pivot ? &pivot : nullptr,
                                 &out),
              0);
    EXPECT_EQ(out.left, c.expected.left);
    EXPECT_EQ(out.top, c.expected.top);
    EXPECT_EQ(out.right, c.expected.right);
    EXPECT_EQ(out.bottom, c.expected.bottom);
    EXPECT_EQ(GetMapMode(canvas.dc()), MM_ANISOTROPIC);
    POINT origin{};
    SIZE extent{};
    GetViewportOrgEx(canvas.dc(), &origin);
    GetWindowExtEx(canvas.dc(), &extent);
    EXPECT_EQ(origin.x, 11);
    EXPECT_EQ(origin.y, 13);
    EXPECT_EQ(extent.cx, 3);
    SdcDetachDC(sdc);
}

// A quarter turn (x' = -y, y' = x) about the rectangle's lower-left corner (100, 100) or about
// the world origin.
INSTANTIATE_TEST_SUITE_P(
    Matrices, MapBandTest,
    ::testing::Values(MapCase{"Identity", {}, true, false, {100, 300, 300, 400}},
                      MapCase{"QuarterTurnAboutTheCorner", {0, -1, 0, 1, 0, 0}, false, false, {0, 200, 100, 400}},
                      MapCase{"QuarterTurnAboutThePivot", {0, -1, 0, 1, 0, 0}, false, true, {-200, 200, -100, 400}},
                      MapCase{"Doubled", {2, 0, 0, 0, 2, 0}, false, false, {100, 200, 500, 400}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

struct PlanCase {
    const char* name;
    bool printer;
    double pixelsPerDevice; // image pixels per device pixel
    RECT visible;
    LONG tile;              // tile side with the overlap
    RECT area;
    long long count;
};

class TilePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(TilePlanTest, SizesWidensAndCounts)
{
    const PlanCase& c = GetParam();
    const AffineMatrix inverse{c.pixelsPerDevice, 0, 0, 0, -c.pixelsPerDevice, 0};
    const UdxTilePlan plan = UdxPlanImageTiles(c.printer, c.visible, inverse);
    EXPECT_EQ(plan.margin, c.printer ? 32 : 0);
    EXPECT_EQ(plan.width, c.tile);
    EXPECT_EQ(plan.height, c.tile);
    EXPECT_EQ(plan.area.left, c.area.left);
    EXPECT_EQ(plan.area.top, c.area.top);
    EXPECT_EQ(plan.area.right, c.area.right);
    EXPECT_EQ(plan.area.bottom, c.area.bottom);
    EXPECT_EQ(plan.count, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TilePlanTest,
    ::testing::Values(
        // A reduced image: whole tiles; the area 0..415 takes three steps of 192 (0, 192, 384).
        PlanCase{"Display", false, 0.5, {5, 40, 400, 100}, 192, {0, 32, 415, 127}, 3},
        // Steps of 160 with 32 pixels of overlap: 0, 160, 320 across.
        PlanCase{"Printer", true, 0.5, {5, 40, 400, 100}, 192, {0, 32, 415, 127}, 3},
        // Each device pixel needs two image pixels: the tile is halved until it holds them.
        PlanCase{"PrinterEnlargedSource", true, 2.0, {0, 0, 64, 64}, 72, {0, 0, 63, 63}, 2 * 2},
        // Negative coordinates widen downward too.
        PlanCase{"NegativeOrigin", false, 1.0, {-10, -40, 10, 1}, 192, {-32, -64, 31, 31}, 1}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// A page of the PostScript-file printer at 100 dpi, mapped so that 254 world units are one
// device pixel and world y runs up from device row 1024.
class PrinterImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PrinterSetCupsEnabled(false);
        ASSERT_TRUE(m_library.IsStarted());
        DEVMODE mode{};
        mode.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
        mode.dmPrintQuality = 100;
        mode.dmYResolution = 100;
        m_dc = CreateDC(PRINTER_DRIVER_NAME, PRINTER_FILE_NAME, nullptr, &mode);
        ASSERT_NE(m_dc, nullptr);
        m_height = GetDeviceCaps(m_dc, VERTRES);
        PatBlt(m_dc, 0, 0, GetDeviceCaps(m_dc, HORZRES), m_height, WHITENESS);
        m_sdc = SdcAttachDC(m_dc);
        ASSERT_NE(m_sdc, nullptr);
        SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
        SdcSetWindowExt(m_sdc, 254, 254, nullptr);
        SdcSetViewportExt(m_sdc, 1, -1, nullptr);
        ASSERT_GE(m_height, 1024);
        SdcSetViewportOrg(m_sdc, 0, 1024, nullptr);
        ASSERT_EQ(GduInitDrawContext(&m_context, m_sdc, nullptr), 1);
    }
    void TearDown() override
    {
        if (m_sdc)
            SdcDetachDC(m_sdc);
        if (m_dc)
            DeleteDC(m_dc);
        platform::PrinterSetCupsEnabled(true);
    }

    // The page pixel at device column x, world row y.
    COLORREF at(int x, int yUp) const { return GetPixel(m_dc, x, 1023 - yUp); }
    static WorldRect rect(LONG left, LONG top, LONG right, LONG bottom)
    {
        return {left * 254, top * 254, right * 254, bottom * 254};
    }

    UdxTestLibrary m_library;
    HDC m_dc = nullptr;
    ScaledDC* m_sdc = nullptr;
    GduDrawContext m_context{};
    LONG m_height = 0;
};

// Left half red, right half blue.
UdxImage* halvesImage(LONG width, LONG height)
{
    UdxImage* image = UdxTestSolidImage(width, height, 255, 0, 0);
    if (!image)
        return nullptr;
    ImgImage* pixels = UdxGetImage(image)->image;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = width / 2; x < width; ++x) {
            BYTE* p = ImgPixelAddress(pixels, x, y);
            p[0] = 255, p[1] = 0, p[2] = 0;
        }
    return image;
}

TEST_F(PrinterImageTest, OverlappingTilesLeaveNoSeams)
{
    // 60 x 40 pixels over 600 x 400 device pixels: 4 x 3 tiles of 160 steps and more.
    UdxImage* image = halvesImage(60, 40);
    ASSERT_NE(image, nullptr);
    const WorldRect source = rect(100, 500, 700, 100);
    UdxTestProgress counter;
    m_context.printHook = UdxTestCountProgress;
    m_context.printHookData = &counter;
    EXPECT_EQ(UdxPaintColourImage(&m_context, image, &source, nullptr, nullptr), 0);
    UdxReleaseImage(image);
    // Along a row and a column that cross every tile seam, each pixel has the image's colour.
    int wrong = 0;
    for (int x = 102; x < 698; ++x)
        if (std::abs(x - 400) > 4) // where the halves meet, the pixels are resampled
            wrong += at(x, 300) != (x < 400 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    for (int y = 102; y < 498; ++y)
        wrong += at(250, y) != RGB(255, 0, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(at(98, 300), kWhite);
    EXPECT_EQ(at(702, 300), kWhite);
    EXPECT_EQ(at(250, 98), kWhite);
    EXPECT_EQ(at(250, 502), kWhite);
    // The area of columns 96..703 and device rows 512..927: 4 columns and 3 rows of tiles.
    EXPECT_EQ(counter.calls, MulDiv(50, 11, 12));
}

TEST_F(PrinterImageTest, StopsAfterTheTileThatAsked)
{
    UdxImage* image = UdxTestSolidImage(60, 40, 0, 128, 0);
    ASSERT_NE(image, nullptr);
    const WorldRect source = rect(100, 500, 700, 100);
    UdxTestProgress counter;
    counter.answer = 1;
    m_context.printHook = UdxTestCountProgress;
    m_context.printHookData = &counter;
    EXPECT_EQ(UdxPaintColourImage(&m_context, image, &source, nullptr, nullptr), 0);
    UdxReleaseImage(image);
    // The first tiles are the right end of the row at the page's bottom; the hook answers at
    // the first tile whose step is due, so the far corner stays white.
    EXPECT_GT(counter.calls, 0);
    EXPECT_EQ(at(680, 120), RGB(0, 128, 0));
    EXPECT_EQ(at(120, 480), kWhite);
}

TEST_F(PrinterImageTest, TurnedImageCoversOnlyItsParallelogram)
{
    UdxImage* image = UdxTestSolidImage(40, 40, 0, 0, 255);
    ASSERT_NE(image, nullptr);
    // 400 x 400 device pixels turned by 45 degrees about the lower-left corner (200, 200).
    const double r = std::sqrt(0.5);
    const AffineMatrix turn{r, -r, 0, r, r, 0};
    const WorldRect source = rect(200, 600, 600, 200);
    EXPECT_EQ(UdxPaintColourImage(&m_context, image, &source, &turn, nullptr), 0);
    UdxReleaseImage(image);
    // The diamond's corners: (200, 200), (483, 483), (200, 766), (-83, 483).
    EXPECT_EQ(at(200, 480), RGB(0, 0, 255));
    EXPECT_EQ(at(200, 210), RGB(0, 0, 255));
    EXPECT_EQ(at(400, 420), RGB(0, 0, 255));
    // Inside the bounding box but outside the diamond.
    EXPECT_EQ(at(420, 240), kWhite);
    EXPECT_EQ(at(20, 240), kWhite);
    EXPECT_EQ(at(420, 720), kWhite);
}

TEST_F(PrinterImageTest, DestinationPaintsItsPartOnly)
{
    UdxImage* image = halvesImage(60, 40);
    ASSERT_NE(image, nullptr);
    const WorldRect source = rect(100, 500, 700, 100);
    const WorldRect right = rect(400, 500, 700, 100);
    EXPECT_EQ(UdxPaintColourImage(&m_context, image, &source, nullptr, &right), 0);
    UdxReleaseImage(image);
    EXPECT_EQ(at(390, 300), kWhite);
    EXPECT_EQ(at(410, 300), RGB(0, 0, 255));
    EXPECT_EQ(at(690, 300), RGB(0, 0, 255));
}

// The sinks place an image by a matrix applied to the world; the painter turns it about the
// destination's corner, so the sink converts between the two.
TEST_F(PrinterImageTest, SinkPlacesATurnedImageAsOnTheScreen)
{
    UdxImage* image = halvesImage(20, 10);
    ASSERT_NE(image, nullptr);
    WUdxHead* head = UdxOpen(UdxDeviceDisplay, &m_context);
    ASSERT_NE(head, nullptr);
    // 200 x 100 device pixels at (100, 100), a quarter turn about the origin and 600 across:
    // x' = 600 - y, y' = x, so the image stands over 400..500 by 100..300, red below.
    const WorldRect r = rect(100, 200, 300, 100);
    const AffineMatrix turn{0, -1, 600.0 * 254, 1, 0, 0};
    const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(UdxDrawBitmap(head, &pair, image, 5, &r, &turn, nullptr, 0, 0), UdxOk);
    UdxClose(head);
    UdxReleaseImage(image);
    EXPECT_EQ(at(450, 150), RGB(255, 0, 0));
    EXPECT_EQ(at(450, 250), RGB(0, 0, 255));
    EXPECT_EQ(at(350, 200), kWhite);
    EXPECT_EQ(at(150, 150), kWhite);
}

struct StretchCase {
    const char* name;
    bool oneStretch;
    bool mirrored;
    bool tilesReported; // the tiled path reports its tiles; one stretch is one step
};

class OneStretchTest : public PrinterImageTest, public ::testing::WithParamInterface<StretchCase> {
protected:
    void TearDown() override
    {
        UdxSetOneStretchSwitch(nullptr);
        PrinterImageTest::TearDown();
    }
};

TEST_P(OneStretchTest, PaintsTheSamePixelsAsTheTiles)
{
    const StretchCase& c = GetParam();
    UdxSetOneStretchSwitch(c.oneStretch ? +[] { return 1; } : +[] { return 0; });
    UdxImage* image = halvesImage(30, 40);
    ASSERT_NE(image, nullptr);
    UdxTestProgress counter;
    m_context.printHook = UdxTestCountProgress;
    m_context.printHookData = &counter;
    // 300 x 400 device pixels from x = 400; mirrored about that edge, they lie over 100..400.
    const WorldRect source = rect(400, 500, 700, 100);
    const AffineMatrix mirror{-1, 0, 0, 0, 1, 0};
    EXPECT_EQ(UdxPaintColourImage(&m_context, image, &source, c.mirrored ? &mirror : nullptr, nullptr), 0);
    UdxReleaseImage(image);
    const int offset = c.mirrored ? -300 : 0;
    const COLORREF left = c.mirrored ? RGB(0, 0, 255) : RGB(255, 0, 0);
    const COLORREF right = c.mirrored ? RGB(255, 0, 0) : RGB(0, 0, 255);
    EXPECT_EQ(at(410 + offset, 110), left);
    EXPECT_EQ(at(500 + offset, 300), left);
    EXPECT_EQ(at(600 + offset, 300), right);
    EXPECT_EQ(at(690 + offset, 490), right);
    EXPECT_EQ(at(390 + offset, 300), kWhite);
    EXPECT_EQ(at(710 + offset, 300), kWhite);
    EXPECT_EQ(at(500 + offset, 510), kWhite);
    EXPECT_EQ(counter.calls > 0, c.tilesReported);
}

INSTANTIATE_TEST_SUITE_P(Paths, OneStretchTest,
                         ::testing::Values(StretchCase{"Tiles", false, false, true},
                                           StretchCase{"TilesMirrored", false, true, true},
                                           StretchCase{"OneStretch", true, false, false},
                                           StretchCase{"OneStretchMirrored", true, true, false}),
                         [](const ::testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.name); });

TEST(PaintImageDisplay, EmptyClipRegionAnswersOne)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Canvas canvas(50, 50);
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    ASSERT_NE(sdc, nullptr);
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    SelectClipRgn(canvas.dc(), empty);
    DeleteObject(empty);
    GduDrawContext context{};
    ASSERT_EQ(GduInitDrawContext(&context, sdc, nullptr), 1);
    UdxImage* image = UdxTestSolidImage(4, 4, 255, 0, 0);
    ASSERT_NE(image, nullptr);
    const WorldRect source{0, 40, 40, 0};
    EXPECT_EQ(UdxPaintColourImage(&context, image, &source, nullptr, nullptr), 1);
    EXPECT_EQ(UdxPaintColourImage(&context, nullptr, &source, nullptr, nullptr), 0);
    UdxReleaseImage(image);
    SdcDetachDC(sdc);
}

} // namespace
