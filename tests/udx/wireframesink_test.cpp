// The wireframe sink (device types 13 and 19) and the metafile display sink (type 21), drawn on
// a 64 x 64 canvas at 100 dpi: pixel (x, y) is world (x, -y) times 2540, y up.
#include "udx/prnglue/metafilerendersink.h"
#include "udx/prnglue/wireframesink.h"

#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "foundation/scaleddc.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "tests/support/canvas.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr LONG kPixel = 2540;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kLightGrey = RGB(192, 192, 192);

// The world point that maps onto pixel (x, y).
POINT at(int x, int y)
{
    return POINT{x * kPixel, -y * kPixel};
}

ColorValue rgb(BYTE r, BYTE g, BYTE b)
{
    return ColorValue{ClrModelRGB, 0, 0, {b, g, r, 0}};
}

OutlineRecord outlineOf(const ColorValue& colour, WORD extraFlags = 0)
{
    OutlineRecord outline{};
    OutlineRecordInitDefault(&outline, TRUE);
    outline.color = colour;
    outline.flags |= extraFlags;
    return outline;
}

// An image of rows (bottom row first) of RGB colours.
UdxImage* imageOf(const std::vector<std::vector<COLORREF>>& rows)
{
    const LONG height = LONG(rows.size()), width = LONG(rows[0].size());
    ImgImage* image = ImgCreate(IMG_TYPE_RGB, width, height, 0, 0);
    if (!image)
        return nullptr;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            BYTE* p = ImgPixelAddress(image, x, y);
            const COLORREF c = rows[size_t(y)][size_t(x)];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    UdxImage* wrapped = UdxCreateImageCopy(image);
    ImgDestroy(image);
    return wrapped;
}

AffineMatrix turned(double degrees)
{
    const double r = degrees * 3.14159265358979 / 180;
    return AffineMatrix{std::cos(r), -std::sin(r), 0, std::sin(r), std::cos(r), 0};
}

class GdiSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        ASSERT_TRUE(ImgStartup());
        m_sdc = SdcAttachDC(m_canvas.dc());
        ASSERT_NE(m_sdc, nullptr);
        SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
        SdcSetWindowExt(m_sdc, 254000, 254000, nullptr);
        SdcSetViewportExt(m_sdc, 100, -100, nullptr);
    }
    void TearDown() override
    {
        if (m_pipeline)
            UdxClose(m_pipeline);
        SdcDetachDC(m_sdc);
        ImgShutdown();
    }
    WUdxHead* wireframe(LONG drawImages = 1)
    {
        m_client = WireframeSinkClient{m_sdc, drawImages, 1, 0};
        m_pipeline = UdxOpen(UdxDeviceWireframe, &m_client);
        return m_pipeline;
    }
    UdxResult path(const std::vector<POINT>& points, const std::vector<BYTE>& types, const UdxAttributePair* pair)
    {
        return UdxDrawPath(m_pipeline, pair, int(points.size()), points.data(), types.data(), nullptr, nullptr);
    }

    UdxTestLibrary m_library;
    GduDrawContext m_drawContext{};
    Canvas m_canvas{64, 64};
    ScaledDC* m_sdc = nullptr;
    WireframeSinkClient m_client{};
    WUdxHead* m_pipeline = nullptr;
};

TEST_F(GdiSinkTest, WireframeDrawsThePathsLinesButNeverFills)
{
    ASSERT_NE(wireframe(), nullptr);
    FillUniform red{};
    red.header.type = FillTypeUniform;
    red.color = rgb(255, 0, 0);
    OutlineRecord blue = outlineOf(rgb(0, 0, 255));
    UdxAttributePair pair{&red.header, &blue, nullptr, 0, nullptr};
    ASSERT_EQ(path({at(10, 10), at(30, 10), at(30, 30), at(10, 30), at(10, 10)}, {0x0C, 0x44, 0x44, 0x44, 0x48}, &pair),
              UdxOk);
    EXPECT_EQ(m_canvas.pixel(20, 10), RGB(0, 0, 255));
    EXPECT_EQ(m_canvas.pixel(10, 20), RGB(0, 0, 255));
    EXPECT_EQ(m_canvas.pixel(20, 20), kWhite);
    // Polygons it is asked to fill take the last outline's colour, not the one given.
    const POINT triangle[3] = {at(40, 40), at(60, 40), at(50, 60)};
    const ColorValue green = rgb(0, 255, 0);
    ASSERT_EQ(m_pipeline->FillPolygon(triangle, 3, &green), UdxOk);
    EXPECT_EQ(m_canvas.pixel(50, 48), RGB(0, 0, 255));
}

TEST_F(GdiSinkTest, WireframeNodes)
{
    struct Case {
        const char* name;
        std::vector<POINT> points;
        std::vector<BYTE> types;
        bool dots;
        std::vector<POINT> inked; // pixels
        std::vector<POINT> blank;
        int minInk; // at least this many pixels drawn
    } cases[] = {
        {"a line", {at(5, 5), at(40, 5)}, {0x00, 0x40}, false, {{5, 5}, {20, 5}, {39, 5}}, {{20, 6}}, 35},
        {"a dot sets the pixel where the line starts", {at(5, 5), at(40, 5)}, {0x00, 0x40}, true, {{5, 5}},
         {{20, 5}, {40, 5}}, 1},
        {"a curve end without its controls draws nothing", {at(5, 30), at(40, 30)}, {0x84, 0x84}, false, {},
         {{5, 30}, {20, 30}, {40, 30}}, 0},
        {"a curve", {at(5, 30), at(15, 10), at(30, 10), at(40, 30)}, {0x00, 0xC0, 0xC0, 0x84}, false,
         {{5, 30}}, {{5, 10}, {22, 30}}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_canvas.fill(kWhite);
        ASSERT_NE(wireframe(), nullptr);
        const BYTE mode = c.dots ? UdxWireframeDotsOn : UdxWireframeDotsOff;
        ASSERT_EQ(UdxPassUserData(m_pipeline, &mode, 1), UdxOk);
        ASSERT_EQ(path(c.points, c.types, nullptr), UdxOk);
        for (const POINT& p : c.inked)
            EXPECT_NE(m_canvas.pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
        for (const POINT& p : c.blank)
            EXPECT_EQ(m_canvas.pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
        EXPECT_GE(m_canvas.inkCount(), c.minInk);
        if (c.minInk == 0) {
            EXPECT_EQ(m_canvas.inkCount(), 0);
        }
        UdxClose(m_pipeline);
        m_pipeline = nullptr;
    }
}

// Images darken the page to light grey where they are dark: upright ones pixel by pixel, turned
// ones as their whole parallelogram; nothing without the images flag.
TEST_F(GdiSinkTest, WireframeImagesAreLightGrey)
{
    UdxImage* image = imageOf({{RGB(0, 0, 0), RGB(255, 255, 255)}, {RGB(0, 0, 0), RGB(255, 255, 255)}});
    ASSERT_NE(image, nullptr);
    const WorldRect rect{8 * kPixel, -8 * kPixel, 24 * kPixel, -24 * kPixel};
    UdxAttributePair pair{};
    ASSERT_NE(wireframe(), nullptr);
    ASSERT_EQ(UdxDrawBitmap(m_pipeline, &pair, image, 3, &rect, nullptr, nullptr, 0, 0), UdxOk);
    EXPECT_EQ(m_canvas.pixel(12, 16), kLightGrey); // the dark left half
    EXPECT_EQ(m_canvas.pixel(20, 16), kWhite);     // the light right half
    UdxClose(m_pipeline);
    m_pipeline = nullptr;

    m_canvas.fill(kWhite);
    ASSERT_NE(wireframe(), nullptr);
    const WorldRect centred{-8 * kPixel, 8 * kPixel, 8 * kPixel, -8 * kPixel};
    AffineMatrix m = turned(30);
    m.tx = 32 * kPixel;
    m.ty = -32 * kPixel;
    ASSERT_EQ(UdxDrawBitmap(m_pipeline, &pair, image, 3, &centred, &m, nullptr, 0, 0), UdxOk);
    EXPECT_EQ(m_canvas.pixel(36, 32), kLightGrey); // light pixels too: the whole parallelogram
    EXPECT_EQ(m_canvas.pixel(32, 44), kWhite);
    UdxClose(m_pipeline);
    m_pipeline = nullptr;

    m_canvas.fill(kWhite);
    ASSERT_NE(wireframe(0), nullptr);
    ASSERT_EQ(UdxDrawBitmap(m_pipeline, &pair, image, 3, &rect, nullptr, nullptr, 0, 0), UdxOk);
    EXPECT_EQ(m_canvas.inkCount(), 0);
    UdxReleaseImage(image);
}

TEST_F(GdiSinkTest, WireframeWithoutADeviceContextDoesNotOpen)
{
    WireframeSinkClient none{nullptr, 1, 1, 0};
    EXPECT_EQ(UdxOpen(UdxDeviceWireframe, &none), nullptr);
    WUdxWireframeSink sink(nullptr, &none, UdxDeviceWireframe);
    const POINT line[2] = {at(0, 0), at(10, 0)};
    const BYTE types[2] = {0x00, 0x40};
    EXPECT_EQ(sink.DrawPath(nullptr, 2, line, types, nullptr, nullptr), UdxOutOfMemory);
    POINT out[2];
    ASSERT_EQ(sink.WorldToDevice(2, line, out), 1);
    EXPECT_EQ(out[1].x, line[1].x); // points pass unchanged
}

// Into a metafile context: every image is one upright stretched bitmap, rows the right way up;
// a turned one draws nothing.
TEST_F(GdiSinkTest, MetafileDisplaySinkStretchesUprightImagesOnly)
{
    // The client outlives the pipeline, whose sink gives the client its hooks back on closing.
    ASSERT_EQ(GduInitDrawContext(&m_drawContext, m_sdc, nullptr), 1);
    m_pipeline = UdxOpen(UdxDeviceMetafileRender, &m_drawContext);
    ASSERT_NE(m_pipeline, nullptr);
    // Bottom row blue, top row red.
    UdxImage* image = imageOf({{RGB(0, 0, 255), RGB(0, 0, 255)}, {RGB(255, 0, 0), RGB(255, 0, 0)}});
    ASSERT_NE(image, nullptr);
    const WorldRect rect{8 * kPixel, -8 * kPixel, 24 * kPixel, -24 * kPixel};
    UdxAttributePair pair{};
    ASSERT_EQ(UdxDrawBitmap(m_pipeline, &pair, image, 3, &rect, nullptr, nullptr, 0, 0), UdxOk);
    EXPECT_EQ(m_canvas.pixel(16, 10), RGB(255, 0, 0));
    EXPECT_EQ(m_canvas.pixel(16, 22), RGB(0, 0, 255));
    EXPECT_EQ(m_canvas.pixel(30, 16), kWhite);
    // A part of the image: its lower half only.
    m_canvas.fill(kWhite);
    const WorldRect lower{8 * kPixel, -16 * kPixel, 24 * kPixel, -24 * kPixel};
    ASSERT_EQ(UdxDrawBitmap(m_pipeline, &pair, image, 3, &rect, nullptr, &lower, 0, 0), UdxOk);
    EXPECT_EQ(m_canvas.pixel(16, 10), kWhite);
    EXPECT_EQ(m_canvas.pixel(16, 20), RGB(0, 0, 255));
    m_canvas.fill(kWhite);
    const AffineMatrix m = turned(20);
    ASSERT_EQ(UdxDrawBitmap(m_pipeline, &pair, image, 3, &rect, &m, nullptr, 0, 0), UdxOk);
    EXPECT_EQ(m_canvas.inkCount(), 0);
    POINT far[2] = {{100000000, 100000000}, {100002540, 100002540}};
    EXPECT_EQ(UdxIsRectVisible(m_pipeline, &far[0], &far[1]), 1);
    UdxReleaseImage(image);
}

} // namespace

namespace {

// Text below the greeking threshold of device type 19: one bar a word across the middle third
// of the size above the baseline, filled in the pen's colour.
TEST_F(GdiSinkTest, WireframeGreeksSmallTextAsBars)
{
    m_client = WireframeSinkClient{m_sdc, 1, 1, 100};
    m_pipeline = UdxOpen(UdxDeviceWireframeGreek, &m_client);
    ASSERT_NE(m_pipeline, nullptr);
    FontNumber font = 0;
    uint32_t style = 0;
    ASSERT_TRUE(FMGetDefaultFont(&font, &style));
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    fill.color = rgb(0, 0, 0);
    const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
    // Two words 12 pixels high on row 40.
    const WORD text[] = {'H', 'H', ' ', 'H', 'H'};
    POINT positions[5];
    for (int i = 0; i < 5; ++i)
        positions[i] = at(4 + 8 * i, 40);
    ASSERT_EQ(UdxDrawTextW(m_pipeline, &pair, font, LONG(style), 12 * kPixel, 0, nullptr, positions, text, 5, nullptr),
              UdxOk);
    int drawn = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (m_canvas.pixel(x, y) != kWhite) {
                ++drawn;
                EXPECT_GE(y, 31) << x << "," << y;
                EXPECT_LE(y, 37) << x << "," << y;
            }
    EXPECT_GT(drawn, 20);
}

} // namespace
