// Vector pictures turned into bitmaps: the rasterise settings (presets, the size line, the
// profile they are kept in) and the filter manager's opening and conversion of a metafile into a
// memory image of their size, asking the dialog or not.
#include "tests/filters/filterfixture.h"
#include "tests/filters/testmetafiles.h"

#include "filters/fltdetect.h"
#include "filters/fltrasterize.h"
#include "imaging/imgimage.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "tests/support/resourcelibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// The profile's section and key names are texts of the resource library.
class FilterRasterSettingsTest : public ::testing::Test {
    testing_support::ResourceLibrary m_resources;
};

// A 4 by 2 inch picture centred on the origin, in world units.
FilterRequest pictureOf4By2Inches()
{
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    request.bounds[0] = -508000;
    request.bounds[1] = 254000;
    request.bounds[2] = 508000;
    request.bounds[3] = -254000;
    return request;
}

TEST_F(FilterRasterSettingsTest, TheActualSizeFollowsTheResolutionsAndOtherPresetsDoNot)
{
    FilterRasterSettings s;
    FilterRasterLoad(&s, pictureOf4By2Inches());
    EXPECT_FLOAT_EQ(s.pictureWidth, 4.0f);
    EXPECT_FLOAT_EQ(s.pictureHeight, 2.0f);
    EXPECT_DOUBLE_EQ(s.width, 1200);
    EXPECT_DOUBLE_EQ(s.height, 600);
    FilterRasterApplyResolutionPreset(&s, 3); // 75 by 75
    EXPECT_DOUBLE_EQ(s.width, 300);
    EXPECT_DOUBLE_EQ(s.height, 150);
    EXPECT_EQ(s.sameResolution, 1);
    FilterRasterApplySizePreset(&s, 3);
    EXPECT_DOUBLE_EQ(s.width, 1024);
    EXPECT_DOUBLE_EQ(s.height, 768);
    // A screen size stays when the resolutions change; the uneven preset clears "same".
    FilterRasterApplyResolutionPreset(&s, FLT_RESOLUTION_UNEVEN);
    EXPECT_DOUBLE_EQ(s.width, 1024);
    EXPECT_DOUBLE_EQ(s.xResolution, 200);
    EXPECT_DOUBLE_EQ(s.yResolution, 100);
    EXPECT_EQ(s.sameResolution, 0);
    FilterRasterApplyResolutionPreset(&s, FLT_RESOLUTION_CUSTOM);
    EXPECT_DOUBLE_EQ(s.xResolution, 200);
    FilterRasterRestoreDefaults(&s);
    EXPECT_DOUBLE_EQ(s.width, 1200);
    EXPECT_DOUBLE_EQ(s.height, 600);
    EXPECT_EQ(s.sizePreset, FLT_SIZE_ACTUAL);
}

TEST_F(FilterRasterSettingsTest, TheSizeLineCountsRowsOfWholeNibbles)
{
    const struct {
        LONG depth, width, height;
        DWORD bytes;
    } cases[] = {
        {FLT_DEPTH_24, 1024, 768, 2359296}, {FLT_DEPTH_1, 33, 1, 4},      {FLT_DEPTH_4, 3, 2, 3},
        {FLT_DEPTH_GREY, 10, 10, 100},      {FLT_DEPTH_32, 100, 100, 40000}, {FLT_DEPTH_8, 4800, 4800, 23040000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterRasterByteCount(c.depth, c.width, c.height), c.bytes) << c.depth << " " << c.width;
    EXPECT_TRUE(FilterRasterDepthDithers(FLT_DEPTH_8));
    EXPECT_FALSE(FilterRasterDepthDithers(FLT_DEPTH_24));
    EXPECT_FALSE(FilterRasterDepthDithers(FLT_DEPTH_GREY));
}

TEST_F(FilterRasterSettingsTest, TheProfileKeepsTheValuesWithinTheBoxesRanges)
{
    const std::string profile = platform::PathFromHost(testing_support::TestTempDir() + "/raster.ini");
    FilterRequest request = pictureOf4By2Inches();
    request.iniFileName = profile.c_str();
    FilterRasterSettings chosen;
    FilterRasterLoad(&chosen, request);
    chosen.sizePreset = FLT_SIZE_CUSTOM;
    chosen.width = 640.7;
    chosen.height = 480;
    chosen.xResolution = chosen.yResolution = 150;
    chosen.resolutionPreset = 2;
    chosen.depthCode = FLT_DEPTH_GREY;
    chosen.optionA = 0;
    chosen.optionB = 0;
    chosen.sameResolution = 1;
    FilterRasterSave(chosen, profile.c_str());
    FilterRasterSettings read;
    FilterRasterLoad(&read, request);
    EXPECT_DOUBLE_EQ(read.width, 640); // stored as whole numbers
    EXPECT_DOUBLE_EQ(read.height, 480);
    EXPECT_DOUBLE_EQ(read.xResolution, 150);
    EXPECT_EQ(read.sizePreset, FLT_SIZE_CUSTOM);
    EXPECT_EQ(read.resolutionPreset, 2);
    EXPECT_EQ(read.depthCode, FLT_DEPTH_GREY);
    EXPECT_EQ(read.optionA, 0);
    EXPECT_EQ(read.optionB, 0);
    EXPECT_EQ(read.sameResolution, 1);
    // A hand-edited profile asks for no picture larger or finer than the dialog allows.
    WritePrivateProfileString("Rasterize", "Width", "100000", profile.c_str());
    WritePrivateProfileString("Rasterize", "XResolution", "5", profile.c_str());
    WritePrivateProfileString("Rasterize", "Depth", "9", profile.c_str());
    WritePrivateProfileString("Rasterize", "SizePreset", "-3", profile.c_str());
    FilterRasterLoad(&read, request);
    EXPECT_DOUBLE_EQ(read.xResolution, 60);
    EXPECT_EQ(read.depthCode, FLT_DEPTH_1);
    EXPECT_EQ(read.sizePreset, FLT_SIZE_ACTUAL); // so the size follows the picture at 60 dpi
    EXPECT_DOUBLE_EQ(read.width, 240);
}

TEST_F(FilterRasterSettingsTest, AppliedToARequest)
{
    FilterRequest request = pictureOf4By2Inches();
    FilterState state{};
    request.filterState = &state;
    request.pageCount = 5;
    FilterRasterSettings s;
    FilterRasterLoad(&s, request);
    s.depthCode = FLT_DEPTH_GREY;
    s.optionB = 1;
    FilterRasterApplyToRequest(s, &request);
    EXPECT_EQ(request.width, 1200);
    EXPECT_EQ(request.height, 600);
    EXPECT_EQ(request.xResolution, 11811023); // 300 dots an inch in dots a kilometre
    EXPECT_EQ(request.bitsPerPixel, 8);
    EXPECT_EQ(request.sourceBitsPerPixel, 8);
    EXPECT_EQ(request.pageCount, 1);
    EXPECT_EQ(request.pageNumber, 1);
    EXPECT_EQ(request.passKind, 1);
    EXPECT_EQ(state.greyChoice, 1);
    EXPECT_EQ(state.ditherChoice, 1);
    EXPECT_EQ(state.rasterOption, 1);
}

// A crop in pixels of the 1200 by 600 bitmap of a 4 by 2 inch picture (300 dots an inch) narrows
// its bounds to the part's world rectangle and its size to the part's.
TEST_F(FilterRasterSettingsTest, ACropNarrowsTheBoundsAndTheSizeToItsPart)
{
    struct Case {
        const char* what;
        std::array<LONG, 4> crop;
        std::array<LONG, 4> bounds;
        LONG width, height;
    };
    const Case cases[] = {
        {"top left quarter", {0, 0, 599, 299}, {-508000, 254000, 0, 0}, 600, 300},
        {"corners given the other way", {599, 299, 0, 0}, {-508000, 254000, 0, 0}, 600, 300},
        {"the middle", {300, 150, 899, 449}, {-254000, 127000, 254000, -127000}, 600, 300},
        {"one pixel at the bottom right", {1199, 599, 1199, 599}, {507153, -253153, 508000, -254000}, 1, 1},
        {"beyond the picture", {-10, -10, 5000, 5000}, {-508000, 254000, 508000, -254000}, 1200, 600},
    };
    for (const Case& c : cases) {
        FilterRequest request = pictureOf4By2Inches();
        request.width = 1200;
        request.height = 600;
        FilterRasterCrop(&request, c.crop.data());
        EXPECT_EQ((std::array<LONG, 4>{request.bounds[0], request.bounds[1], request.bounds[2], request.bounds[3]}),
                  c.bounds)
            << c.what;
        EXPECT_EQ(request.width, c.width) << c.what;
        EXPECT_EQ(request.height, c.height) << c.what;
    }
    // Without a size there are no pixels to count, and without bounds nothing to narrow.
    FilterRequest unsized = pictureOf4By2Inches();
    const LONG half[4] = {0, 0, 599, 299};
    FilterRasterCrop(&unsized, half);
    EXPECT_EQ(unsized.bounds[2], 508000);
    FilterRequest empty{};
    empty.width = 1200;
    empty.height = 600;
    FilterRasterCrop(&empty, half);
    EXPECT_EQ(empty.width, 1200);
    EXPECT_EQ(empty.bounds[2], 0);
}

// The dialog a test puts in the manager's hands: it records the call and answers as told.
struct DialogAnswer {
    int calls = 0;
    LONG answer = 1;
    LONG width = 0, height = 0; // a size chosen, when not 0
};
DialogAnswer g_answer;

LONG answerDialog(FilterRequest*, FilterRasterSettings* settings)
{
    ++g_answer.calls;
    if (g_answer.width) {
        settings->width = g_answer.width;
        settings->height = g_answer.height;
        settings->depthCode = FLT_DEPTH_1;
    }
    return g_answer.answer;
}

class RasteriseTest : public FilterTest {
protected:
    void SetUp() override
    {
        m_resources = std::make_unique<testing_support::ResourceLibrary>();
        startWith({FilterSection{"WMF Import", "fltmeta.so", "ORVEXFILTER - A", "1", "1294", "*.WMF", "36864", ""}});
        m_profile = platform::PathFromHost(m_folder + "/vistelle.ini");
        m_path = writeFile("picture.wmf", testmeta::RedBlueWmf(true)); // 2 by 1 inches
        g_answer = DialogAnswer{};
        FltMgrSetRasterizeDialog(&answerDialog);
    }
    void TearDown() override
    {
        FltMgrSetRasterizeDialog(nullptr);
        FilterTest::TearDown();
    }
    FilterRequest request(DWORD flags)
    {
        FilterRequest r = requestFor(m_path, flags);
        r.iniFileName = m_profile.c_str();
        return r;
    }

    // The rasterise settings of a 150 by 75 bitmap of the 2 by 1 inch picture, in colour.
    void remember75DotsAnInchIn24Bits()
    {
        WritePrivateProfileString("Rasterize", "ResolutionPreset", "3", m_profile.c_str());
        WritePrivateProfileString("Rasterize", "XResolution", "75", m_profile.c_str());
        WritePrivateProfileString("Rasterize", "YResolution", "75", m_profile.c_str());
        WritePrivateProfileString("Rasterize", "Depth", "4", m_profile.c_str());
    }

    std::unique_ptr<testing_support::ResourceLibrary> m_resources;
    std::string m_profile, m_path;
};

// Blue, green and red of the image's pixel (x from the left, y from the top).
std::array<BYTE, 3> pixelAt(const ImgImage* image, LONG x, LONG y)
{
    const BYTE* p = ImgPixelAddress(image, x, image->height - 1 - y);
    return {p[0], p[1], p[2]};
}

TEST_F(RasteriseTest, AMetafileBecomesAnImageOfTheRememberedSizeWithoutAsking)
{
    remember75DotsAnInchIn24Bits();
    FilterRequest r = request(FLT_REQ_RASTERISE | FLT_REQ_NO_RASTER_DIALOG);
    ASSERT_EQ(FltMgrOpenSource(&r), 1) << std::hex << r.errorCode;
    EXPECT_EQ(g_answer.calls, 0);
    EXPECT_EQ(r.width, 150);
    EXPECT_EQ(r.height, 75);
    EXPECT_EQ(r.bitsPerPixel, 24);
    ASSERT_EQ(FltMgrPrepare(&r), 1);
    ASSERT_EQ(FltMgrConvert(&r), 1) << std::hex << r.errorCode;
    auto* image = static_cast<ImgImage*>(r.outputView);
    ASSERT_NE(image, nullptr);
    r.outputView = nullptr;
    EXPECT_EQ(r.drawTarget, nullptr);
    EXPECT_EQ(image->width, 150);
    EXPECT_EQ(image->height, 75);
    // The red square fills the left half, the blue one the right.
    EXPECT_EQ(pixelAt(image, 30, 37), (std::array<BYTE, 3>{0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 120, 37), (std::array<BYTE, 3>{255, 0, 0}));
    ImgDestroy(image);
    (void)FltMgrCloseSource(&r);
    FltMgrFreeErrorText(&r);
}

// The right half of a red and blue metafile, cropped before the conversion, is rasterised alone
// at the scale of the whole: a blue square of half the bitmap's width.
TEST_F(RasteriseTest, ACroppedMetafileBecomesAnImageOfThePartMarked)
{
    remember75DotsAnInchIn24Bits();
    FilterRequest r = request(FLT_REQ_RASTERISE | FLT_REQ_NO_RASTER_DIALOG);
    ASSERT_EQ(FltMgrOpenSource(&r), 1) << std::hex << r.errorCode;
    ASSERT_EQ(FltMgrPrepare(&r), 1);
    const LONG rightHalf[4] = {75, 0, 149, 74};
    FilterRasterCrop(&r, rightHalf);
    ASSERT_EQ(FltMgrConvert(&r), 1) << std::hex << r.errorCode;
    auto* image = static_cast<ImgImage*>(r.outputView);
    ASSERT_NE(image, nullptr);
    r.outputView = nullptr;
    EXPECT_EQ(image->width, 75);
    EXPECT_EQ(image->height, 75);
    for (LONG x : {2, 37, 72}) EXPECT_EQ(pixelAt(image, x, 37), (std::array<BYTE, 3>{255, 0, 0})) << x;
    ImgDestroy(image);
    (void)FltMgrCloseSource(&r);
    FltMgrFreeErrorText(&r);
}

TEST_F(RasteriseTest, TheDialogDecidesUnlessTheRequestSaysNotToAsk)
{
    g_answer.answer = 0;
    FilterRequest cancelled = request(FLT_REQ_RASTERISE);
    EXPECT_EQ(FltMgrOpenSource(&cancelled), 0);
    EXPECT_EQ(cancelled.errorCode, FLT_ERR_CANCELLED);
    EXPECT_EQ(g_answer.calls, 1);
    (void)FltMgrCloseSource(&cancelled);
    FltMgrFreeErrorText(&cancelled);

    g_answer = DialogAnswer{0, 1, 64, 32};
    FilterRequest chosen = request(FLT_REQ_RASTERISE);
    ASSERT_EQ(FltMgrOpenSource(&chosen), 1);
    EXPECT_EQ(g_answer.calls, 1);
    EXPECT_EQ(chosen.width, 64);
    EXPECT_EQ(chosen.height, 32);
    EXPECT_EQ(chosen.bitsPerPixel, 1);
    (void)FltMgrCloseSource(&chosen);

    // Without the rasterise flag a vector source is opened as shapes, and nobody is asked.
    FilterRequest shapes = request(0);
    ASSERT_EQ(FltMgrOpenSource(&shapes), 1);
    EXPECT_EQ(g_answer.calls, 1);
    EXPECT_EQ(shapes.bounds[2] - shapes.bounds[0], 508000);
    (void)FltMgrCloseSource(&shapes);
}

} // namespace
