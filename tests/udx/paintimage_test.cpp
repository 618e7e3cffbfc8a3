// Images painted in device tiles: the band mapping, the tile plan and the pixels a printer's
// page receives (seams, turned images, progress and stopping, one-bit stencils, masks and clip
// paths, checked with Ghostscript on a printed page).
#include "udx/prnglue/paintimage.h"

#include "foundation/scaleddc.h"
#include "imaging/imgimage.h"
#include "platform/gdi/print.h"
#include "platform/system/globalmem.h"
#include "tests/support/canvas.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"
#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "imaging/imgmapped.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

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
    EXPECT_EQ(UdxPaintBitmap(&m_context, image, &source, nullptr, nullptr, nullptr, nullptr), 0);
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
    EXPECT_EQ(UdxPaintBitmap(&m_context, image, &source, nullptr, nullptr, nullptr, nullptr), 0);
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
    EXPECT_EQ(UdxPaintBitmap(&m_context, image, &source, &turn, nullptr, nullptr, nullptr), 0);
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
    EXPECT_EQ(UdxPaintBitmap(&m_context, image, &source, nullptr, &right, nullptr, nullptr), 0);
    UdxReleaseImage(image);
    EXPECT_EQ(at(390, 300), kWhite);
    EXPECT_EQ(at(410, 300), RGB(0, 0, 255));
    EXPECT_EQ(at(690, 300), RGB(0, 0, 255));
}

// An image far wider than the device rectangle it is drawn on needs a work image of more pixels
// than one image may hold: 200 million one-bit pixels over 10 device pixels make tiles that each
// need about 1.4 thousand million image pixels. The painter reports that it could not paint,
// the page stays blank, and the sinks pass the failure on as out of memory.
TEST_F(PrinterImageTest, AWorkImageThatCannotBeMadeIsReportedAndPassedOn)
{
    UdxImage* image = UdxCreateImage(IMG_TYPE_BIT, nullptr, 200000000, 1, 0, 0);
    ASSERT_NE(image, nullptr);
    const WorldRect source = rect(100, 110, 110, 100);
    const int mode = GetMapMode(m_dc);
    POINT origin{};
    GetViewportOrgEx(m_dc, &origin);
    EXPECT_EQ(UdxPaintBitmap(&m_context, image, &source, nullptr, nullptr, nullptr, nullptr), UdxPaintNoMemory);
    WUdxHead* head = UdxOpen(UdxDeviceDisplay, &m_context);
    ASSERT_NE(head, nullptr);
    const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(UdxDrawBitmap(head, &pair, image, 5, &source, nullptr, nullptr, 0, 0), UdxOutOfMemory);
    UdxClose(head);
    UdxReleaseImage(image);
    for (int y = 96; y < 114; ++y)
        for (int x = 96; x < 114; ++x)
            ASSERT_EQ(at(x, y), kWhite) << x << "," << y;
    // The device context's mapping is put back on the failure too.
    EXPECT_EQ(GetMapMode(m_dc), mode);
    POINT after{};
    GetViewportOrgEx(m_dc, &after);
    EXPECT_EQ(after.x, origin.x);
    EXPECT_EQ(after.y, origin.y);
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

// A packed device-independent bitmap in global memory: 24-bit pixels from rows of letters
// (top row first; X red, anything else black, as a picture keeps its transparent pixels), or
// with `mask` a 1-bit bitmap of black and white where X is black (shown) and the rest white.
HGLOBAL packedBitmap(const std::vector<std::string>& rows, bool mask)
{
    const LONG width = static_cast<LONG>(rows[0].size()), height = static_cast<LONG>(rows.size());
    const WORD bits = mask ? 1 : 24;
    const size_t stride = ((width * bits + 31) / 32) * 4;
    const size_t table = mask ? 2 * sizeof(RGBQUAD) : 0;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + table + stride * height);
    if (!block)
        return nullptr;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = bits;
    BYTE* pixels = reinterpret_cast<BYTE*>(header + 1) + table;
    if (mask) {
        header->biClrUsed = 2;
        auto* colours = reinterpret_cast<RGBQUAD*>(header + 1);
        colours[1] = RGBQUAD{255, 255, 255, 0};
    }
    for (LONG y = 0; y < height; ++y) {
        BYTE* row = pixels + stride * static_cast<size_t>(height - 1 - y); // bottom-up
        for (LONG x = 0; x < width; ++x) {
            const bool shown = rows[y][x] == 'X';
            if (mask && !shown)
                row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            else if (!mask && shown)
                row[3 * x + 2] = 255;
        }
    }
    GlobalUnlock(block);
    return block;
}

// A picture with transparency printed on the page raster: where its mask is white the page
// stays as it was (green here), elsewhere the picture's red prints, without a dark edge from
// the black pixels under the transparent ones. 40 by 20 image pixels over 200 by 100 device
// pixels: red, but for a transparent lower right quarter and a transparent hole of 4 by 4
// pixels in the upper left quarter. The probes keep a pixel away from the edges, where the
// resampling may take either neighbour.
TEST_F(PrinterImageTest, APicturesTransparentPixelsLeaveThePageAsItWas)
{
    std::vector<std::string> shape(20, std::string(40, 'X'));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x >= 20 && y >= 10) || (x >= 6 && x < 10 && y >= 3 && y < 7))
                shape[y][x] = '.';
    RECT page{0, 0, GetDeviceCaps(m_dc, HORZRES), m_height};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(m_dc, &page, green);
    DeleteObject(green);
    HGLOBAL picture = packedBitmap(shape, false);
    HGLOBAL mask = packedBitmap(shape, true);
    HGLOBAL otherSize = packedBitmap({"XX", "XX"}, true);
    ASSERT_TRUE(picture && mask && otherSize);
    WUdxHead* head = UdxOpen(UdxDeviceDisplay, &m_context);
    ASSERT_NE(head, nullptr);
    const POINT corners[2] = {{100 * 254, 100 * 254}, {300 * 254, 200 * 254}};
    EXPECT_EQ(UdxDrawMaskedPackedDib(head, picture, otherSize, corners), UdxOutOfMemory);
    EXPECT_EQ(UdxDrawMaskedPackedDib(head, picture, mask, corners), UdxOk);
    UdxClose(head);
    GlobalFree(otherSize);
    GlobalFree(mask);
    GlobalFree(picture);
    // Image pixel (x, y) from the top covers device columns 100 + 5x.. and world rows 200 - 5y down.
    int wrong = 0;
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 39; ++x) {
            const bool edge = x == 5 || x == 10 || x == 19 || x == 20 || y == 2 || y == 7 || y == 9 || y == 10;
            if (edge)
                continue;
            const COLORREF expected = shape[y][x] == 'X' ? RGB(255, 0, 0) : RGB(0, 255, 0);
            const COLORREF printed = at(100 + 5 * x + 2, 200 - 5 * y - 3);
            if (printed != expected) {
                ++wrong;
                ADD_FAILURE() << "image pixel " << x << ", " << y << ": " << std::hex << printed;
            }
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(at(95, 150), RGB(0, 255, 0));
    EXPECT_EQ(at(305, 150), RGB(0, 255, 0));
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
    EXPECT_EQ(UdxPaintBitmap(&m_context, image, &source, c.mirrored ? &mirror : nullptr, nullptr, nullptr, nullptr), 0);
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

// A one-bit image: its left half dark (clear bits), its right half light (set bits).
UdxImage* stencilImage(LONG width, LONG height)
{
    UdxImage* image = UdxCreateImage(IMG_TYPE_BIT, nullptr, width, height, 0, 0);
    if (!image)
        return nullptr;
    ImgImage* bits = UdxGetImage(image)->image;
    for (LONG y = 0; y < height; ++y) {
        BYTE* row = ImgPixelAddress(bits, 0, y);
        for (LONG x = 0; x < width; ++x) {
            const BYTE bit = BYTE(0x80 >> (x & 7));
            row[x >> 3] = x >= width / 2 ? BYTE(row[x >> 3] | bit) : BYTE(row[x >> 3] & ~bit);
        }
    }
    return image;
}

FillUniform uniform(BYTE red, BYTE green, BYTE blue)
{
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    ClrInitRgbBlack(&fill.color);
    fill.color.comp[0] = blue;
    fill.color.comp[1] = green;
    fill.color.comp[2] = red;
    return fill;
}

constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// What a painted image leaves at four places of its 400 x 400 device square over (200, 200):
// the dark and the light half inside everything, a point that only the clip path or the mask
// leaves out, and a point beside the image.
struct StencilCase {
    const char* name;
    bool oneBit;        // the one-bit stencil (else a red image)
    bool background;    // a yellow background
    bool clipPath;      // a triangle over the image's lower left half
    bool mask;          // the caller's mask shows the image's lower half
    COLORREF dark, light, cut;
};

class StencilTest : public PrinterImageTest, public ::testing::WithParamInterface<StencilCase> {};

TEST_P(StencilTest, PaintsTheShownPixels)
{
    const StencilCase& c = GetParam();
    // The page under the image is green, so that what the image leaves shows.
    HBRUSH green = CreateSolidBrush(kGreen);
    RECT under{100, 1023 - 700, 700, 1023 - 100};
    FillRect(m_dc, &under, green);
    DeleteObject(green);
    UdxImage* image = c.oneBit ? stencilImage(40, 40) : UdxTestSolidImage(40, 40, 255, 0, 0);
    ASSERT_NE(image, nullptr);
    const WorldRect source = rect(200, 600, 600, 200);
    const FillUniform yellow = uniform(255, 255, 0), blue = uniform(0, 0, 255);
    // The triangle (150, 150), (650, 150), (150, 650) in world units.
    const POINT triangle[] = {{150 * 254, 150 * 254}, {650 * 254, 150 * 254}, {150 * 254, 650 * 254},
                              {150 * 254, 150 * 254}};
    const BYTE types[] = {0x0C, 0x44, 0x44, 0x48};
    MappedImage* mask = nullptr;
    if (c.mask) {
        // Device pixels of the source box, rows from its bottom: the lower 200 rows set.
        mask = ImgCreateMappedImage(IMG_TYPE_BIT, nullptr, 400, 400, 0, 0);
        ASSERT_NE(mask, nullptr);
        for (LONG y = 0; y < 400; ++y)
            std::memset(ImgPixelAddress(mask->image, 0, y), y < 200 ? 0xFF : 0, (400 + 7) / 8);
    }
    EXPECT_EQ(UdxPaintImage(&m_context, image, &source, nullptr, nullptr, c.background ? &yellow.header : nullptr,
                            &blue.header, mask, c.clipPath ? triangle : nullptr, c.clipPath ? types : nullptr,
                            c.clipPath ? 4 : 0),
              0);
    if (mask)
        ImgFreeMappedImage(mask);
    UdxReleaseImage(image);
    EXPECT_EQ(at(250, 250), c.dark);
    EXPECT_EQ(at(450, 250), c.light);
    // Above the triangle's slanted edge and in the image's upper half.
    EXPECT_EQ(at(550, 550), c.cut);
    EXPECT_EQ(at(150, 400), kGreen);
}

INSTANTIATE_TEST_SUITE_P(
    Images, StencilTest,
    ::testing::Values(StencilCase{"LightPixelsLeaveThePage", true, false, false, false, kBlue, kGreen, kGreen},
                      StencilCase{"BackgroundUnderTheLightPixels", true, true, false, false, kBlue, kYellow, kYellow},
                      StencilCase{"ClipPathCutsTheBackgroundToo", true, true, true, false, kBlue, kYellow, kGreen},
                      StencilCase{"MaskCutsTheStencil", true, true, false, true, kBlue, kYellow, kGreen},
                      StencilCase{"ClipPathCutsAColourImage", false, false, true, false, kRed, kRed, kGreen},
                      StencilCase{"MaskCutsAColourImage", false, false, false, true, kRed, kRed, kGreen}),
    [](const ::testing::TestParamInfo<StencilCase>& info) { return std::string(info.param.name); });

// A one-bit image of kind 0 through the printer sink takes the pair's colours: its dark pixels
// the outline's, its light ones the fill's; a clip path cuts it.
TEST_F(PrinterImageTest, SinkPaintsAOneBitImageInThePairsColours)
{
    UdxImage* image = stencilImage(40, 40);
    ASSERT_NE(image, nullptr);
    WUdxHead* head = UdxOpen(UdxDeviceDisplay, &m_context);
    ASSERT_NE(head, nullptr);
    const FillUniform yellow = uniform(255, 255, 0);
    OutlineRecord outline{};
    ClrInitRgbBlack(&outline.color);
    outline.color.comp[0] = 255; // blue
    const UdxAttributePair pair = {&yellow.header, &outline, nullptr, 0, nullptr};
    const WorldRect source = rect(200, 600, 600, 200);
    EXPECT_EQ(UdxDrawBitmap(head, &pair, image, 0, &source, nullptr, nullptr, 0, 0), UdxOk);
    UdxClose(head);
    UdxReleaseImage(image);
    EXPECT_EQ(at(250, 400), kBlue);
    EXPECT_EQ(at(450, 400), kYellow);
    EXPECT_EQ(at(650, 400), kWhite);
}

// The printer's page as Ghostscript renders it: a stencil over a background, cut by a clip
// path, printed into a PostScript file.
class PaintImagePrinted : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        platform::PrinterSetCupsEnabled(false);
    }
    void TearDown() override
    {
        platform::PrinterSetCupsEnabled(true);
        DriveTest::TearDown();
    }
};

TEST_F(PaintImagePrinted, GhostscriptRendersTheStencilCutByItsPath)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    DEVMODE mode{};
    mode.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
    mode.dmPrintQuality = mode.dmYResolution = 100;
    HDC dc = CreateDC(PRINTER_DRIVER_NAME, PRINTER_FILE_NAME, nullptr, &mode);
    ASSERT_NE(dc, nullptr);
    const std::string out = host("stencil.ps");
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Stencil";
    info.lpszOutput = "D:\\stencil.ps";
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ScaledDC* sdc = SdcAttachDC(dc);
    ASSERT_NE(sdc, nullptr);
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(sdc, 254, 254, nullptr);
    SdcSetViewportExt(sdc, 1, -1, nullptr);
    SdcSetViewportOrg(sdc, 0, 1000, nullptr);
    GduDrawContext context{};
    ASSERT_EQ(GduInitDrawContext(&context, sdc, nullptr), 1);
    UdxImage* image = stencilImage(40, 40);
    ASSERT_NE(image, nullptr);
    const WorldRect source{200 * 254, 600 * 254, 600 * 254, 200 * 254};
    const FillUniform yellow = uniform(255, 255, 0), blue = uniform(0, 0, 255);
    const POINT triangle[] = {{150 * 254, 150 * 254}, {650 * 254, 150 * 254}, {150 * 254, 650 * 254},
                              {150 * 254, 150 * 254}};
    const BYTE types[] = {0x0C, 0x44, 0x44, 0x48};
    EXPECT_EQ(UdxPaintImage(&context, image, &source, nullptr, nullptr, &yellow.header, &blue.header, nullptr,
                            triangle, types, 4),
              0);
    UdxReleaseImage(image);
    SdcDetachDC(sdc);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    testing_support::RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, 100, 1, &page, &messages)) << messages;
    // The printable area starts a quarter inch in; world y runs up from device row 1000.
    auto pixel = [&](int x, int yUp) { return testing_support::ColourClass(page.pixel(25 + x, 25 + 999 - yUp)); };
    EXPECT_EQ(pixel(250, 250), "blue");
    EXPECT_EQ(pixel(450, 250), "yellow");
    EXPECT_EQ(pixel(550, 550), "white");
    EXPECT_EQ(pixel(250, 500), "blue");
    EXPECT_EQ(pixel(150, 400), "white");
}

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
    EXPECT_EQ(UdxPaintBitmap(&context, image, &source, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(UdxPaintBitmap(&context, nullptr, &source, nullptr, nullptr, nullptr, nullptr), 0);
    UdxReleaseImage(image);
    SdcDetachDC(sdc);
}

} // namespace
