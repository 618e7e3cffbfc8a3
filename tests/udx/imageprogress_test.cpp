// Upright images on a print: painted in bands of rows, each a progress step through the print
// hook (at most 50 steps an image), and stopped when the hook answers non-zero.
#include "foundation/scaleddc.h"
#include "gdiutils/gdiutils.h"
#include "tests/support/canvas.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udximage.h"
#include "imaging/imgimage.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 60, kHeight = 450;
constexpr LONG kUnit = 2540; // one pixel at 100 dpi
constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);

struct BandCase {
    const char* name;
    bool hook;
    int answer;
    int calls;
    COLORREF top; // the image's top row
};

class ImageBandsTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(ImageBandsTest, PaintsBandByBandAndStopsWhenAsked)
{
    const BandCase& c = GetParam();
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Canvas canvas(kWidth, kHeight);
    ASSERT_TRUE(PatBlt(canvas.dc(), 0, 0, kWidth, kHeight, WHITENESS));
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    ASSERT_NE(sdc, nullptr);
    // World y up from the canvas's bottom edge.
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(sdc, 254000, 254000, nullptr);
    SdcSetViewportExt(sdc, 100, -100, nullptr);
    SdcSetViewportOrg(sdc, 0, kHeight, nullptr);
    GduDrawContext context{};
    ASSERT_EQ(GduInitDrawContext(&context, sdc, nullptr), 1);
    UdxTestProgress counter;
    counter.answer = c.answer;
    if (c.hook) {
        context.printHook = UdxTestCountProgress;
        context.printHookData = &counter;
    }
    WUdxHead* head = UdxOpen(UdxDeviceDisplay, &context);
    ASSERT_NE(head, nullptr);
    // 4 x 40 red pixels over 40 x 400 device pixels: three bands of at most 160 rows.
    UdxImage* image = UdxTestSolidImage(4, 40, 255, 0, 0);
    ASSERT_NE(image, nullptr);
    const WorldRect r{10 * kUnit, 420 * kUnit, 50 * kUnit, 20 * kUnit};
    const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(UdxDrawBitmap(head, &pair, image, 5, &r, nullptr, nullptr, 0, 0), UdxOk);
    UdxReleaseImage(image);
    UdxClose(head);
    EXPECT_EQ(counter.calls, c.calls);
    EXPECT_EQ(canvas.pixel(30, kHeight - 25), kRed) << "the bottom band comes first";
    EXPECT_EQ(canvas.pixel(30, kHeight - 250), kRed);
    EXPECT_EQ(canvas.pixel(30, kHeight - 415), c.top);
    EXPECT_EQ(canvas.pixel(30, kHeight - 425), kWhite);
    SdcDetachDC(sdc);
}

INSTANTIATE_TEST_SUITE_P(Hooks, ImageBandsTest,
                         ::testing::Values(BandCase{"NoPrint", false, 0, 0, kRed},
                                           BandCase{"EveryBandReported", true, 0, 33, kRed},
                                           BandCase{"StoppedAfterTheSecondBand", true, 1, 17, kWhite}),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

} // namespace
