// The picture modules' export: a picture drawn through the raster export route is written by
// the PNG, BMP, GIF, TIFF and JPEG modules as files that an independent decoder (Pillow) reads
// as the picture that was drawn; one drawn through the drawing route is written by the metafile
// module as Windows and enhanced metafiles that libwmf's and libemf2svg's readers draw as it
// was drawn.
#include "tests/filters/filterfixture.h"
#include "tests/filters/referencepicture.h"

#include "filters/fltservices.h"
#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "platform/system/paths.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udxstage.h"

#include <gtest/gtest.h>

namespace {

constexpr LONG kWidth = 32, kHeight = 16;
// The picture's world: 100 units a pixel, centred on the origin.
constexpr LONG kUnit = 100;

// Left half red, right half blue, as a decoder gives it.
ComparedPicture redBlue()
{
    ComparedPicture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x) {
            const bool red = x < kWidth / 2;
            picture.rgb.insert(picture.rgb.end(), {BYTE(red ? 255 : 0), 0, BYTE(red ? 0 : 255)});
        }
    return picture;
}

struct ExportCase {
    const char* file;
    LONG bitsPerPixel;
    // Per colour component: JPEG is lossy.
    int tolerance;
};

class PictureExport : public FilterTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(PictureExport, WritesWhatAnIndependentDecoderReadsAsTheDrawnPicture)
{
    if (!ReferenceDecoderInstalled()) GTEST_SKIP() << "Debian's python3 with Pillow (python3-pil) is not installed";
    startProgramFilters();
    const ExportCase& c = GetParam();
    const std::string host = m_folder + "/" + c.file, path = platform::PathFromHost(host);
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    request.fileName = path.c_str();
    request.width = kWidth;
    request.height = kHeight;
    request.bitsPerPixel = c.bitsPerPixel;
    SetCentredBounds(request, kWidth * kUnit, kHeight * kUnit);
    // The first call opens the picture to draw into.
    request.flags = FLT_REQ_EXPORT_DRAWING;
    ASSERT_EQ(FltMgrExport(&request), 1) << std::hex << request.errorCode;
    auto* table = static_cast<FilterDrawingTable*>(request.drawTable);
    ASSERT_NE(table, nullptr);
    DrawRedBlue(table, kWidth * kUnit, kHeight * kUnit, 0);
    // The second hands its pixels to the module, which writes the file.
    request.flags = FLT_REQ_EXPORT_RASTER;
    ASSERT_EQ(FltMgrExport(&request), 1) << std::hex << request.errorCode;
    EXPECT_EQ(FltMgrEndExport(&request), 1) << std::hex << request.errorCode;
    ComparedPicture written;
    std::string why;
    ASSERT_TRUE(ReferencePicture(host, &written, &why)) << why;
    EXPECT_EQ(ComparePictures(written, redBlue(), c.tolerance), "");
}

std::string exportCaseName(const ::testing::TestParamInfo<ExportCase>& info)
{
    std::string name;
    for (const char* p = info.param.file; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name + std::to_string(info.param.bitsPerPixel);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureExport,
                         ::testing::Values(ExportCase{"picture.png", 24, 0}, ExportCase{"picture.bmp", 24, 0},
                                           ExportCase{"picture.gif", 24, 0}, ExportCase{"picture.tif", 24, 0},
                                           ExportCase{"picture.jpg", 24, 8}, ExportCase{"picture.png", 8, 0},
                                           ExportCase{"picture.bmp", 32, 0}, ExportCase{"picture.gif", 4, 0}),
                         exportCaseName);

// A metafile and the reader that turns it into SVG.
struct MetafileCase {
    const char* name;
    const char* file;
    const char* reader;
    // The reader's arguments for the file and the SVG to write.
    std::vector<std::string> (*arguments)(const std::string& file, const std::string& svg);
};

class MetafileExport : public FilterTest, public ::testing::WithParamInterface<MetafileCase> {};

// Two inches by one: the red half and the blue half with rounded corners come out where they
// were drawn, curves and all, and a green frame drawn as an outline alone, in what the
// independent reader draws.
TEST_P(MetafileExport, WritesWhatAnIndependentReaderDrawsAsTheDrawing)
{
    const MetafileCase& c = GetParam();
    if (!testing_support::ProgramInstalled(c.reader) || !testing_support::ProgramInstalled("rsvg-convert"))
        GTEST_SKIP() << c.reader << " or rsvg-convert is not installed";
    startProgramFilters();
    const std::string host = m_folder + "/" + c.file, path = platform::PathFromHost(host);
    constexpr LONG kInch = 254000;
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    request.fileName = path.c_str();
    SetCentredBounds(request, 2 * kInch, kInch);
    request.flags = FLT_REQ_EXPORT_DRAWING;
    ASSERT_EQ(FltMgrExport(&request), 1) << std::hex << request.errorCode;
    ASSERT_NE(request.drawTable, nullptr);
    auto* table = static_cast<FilterDrawingTable*>(request.drawTable);
    DrawRedBlue(table, 2 * kInch, kInch, kInch / 4);
    // A green frame, not filled, in the middle of the red half.
    ColorValue green{};
    ClrInitRgbBlack(&green);
    green.comp[1] = 255;
    const OutlineRecord frame = UdxTestOutline(kInch / 20, green);
    const LONG left = -3 * kInch / 4, right = -kInch / 4, top = kInch / 4, bottom = -kInch / 4;
    const POINT corners[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    const UdxAttributePair framePair = {nullptr, &frame, nullptr, 0, nullptr};
    EXPECT_EQ(table->DrawPath(table->receiver, &framePair, 5, corners, types, nullptr, nullptr), 0);
    ASSERT_EQ(FltMgrEndExport(&request), 1) << std::hex << request.errorCode;

    std::vector<std::string> argv = c.arguments(host, host + ".svg");
    argv.insert(argv.begin(), std::string("/usr/bin/") + c.reader);
    std::string output;
    ASSERT_EQ(testing_support::RunProgram(argv, &output, true), 0) << output;
    testing_support::RenderedPage page;
    ASSERT_TRUE(testing_support::RenderSvg(host + ".svg", &page)) << testing_support::ReadHostFile(host + ".svg");
    const testing_support::ColourBox red = testing_support::FindColour(page, "red");
    const testing_support::ColourBox blue = testing_support::FindColour(page, "blue");
    ASSERT_GE(red.right, 0);
    ASSERT_GE(blue.right, 0);
    // The halves meet in the middle of a picture twice as wide as high, each its full height.
    const double width = blue.right - red.left + 1, height = red.height();
    EXPECT_NEAR(width, 2 * height, 2);
    EXPECT_NEAR(red.width(), width / 2, 2);
    EXPECT_NEAR(blue.width(), width / 2, 2);
    EXPECT_NEAR(blue.height(), height, 2);
    EXPECT_NEAR(blue.left, red.right + 1, 1);
    // The blue half's corners are rounded off; the red half's are not.
    EXPECT_NE(testing_support::ColourClass(page.pixel(blue.right, blue.top)), "blue");
    EXPECT_EQ(testing_support::ColourClass(page.pixel(red.left, red.top)), "red");
    // The frame is a quarter of the picture wide and half its height, centred in the red half,
    // and red shows inside it.
    const testing_support::ColourBox frameBox = testing_support::FindColour(page, "green");
    ASSERT_GE(frameBox.right, 0);
    const double thickness = height / 20;
    EXPECT_NEAR(frameBox.width(), width / 4 + thickness, thickness);
    EXPECT_NEAR(frameBox.height(), height / 2 + thickness, thickness);
    EXPECT_NEAR((frameBox.left + frameBox.right) / 2.0, width / 4 + red.left, 2);
    EXPECT_EQ(testing_support::ColourClass(page.pixel((frameBox.left + frameBox.right) / 2, (frameBox.top + frameBox.bottom) / 2)),
              "red");
}

std::vector<std::string> wmfReaderArguments(const std::string& file, const std::string& svg) { return {"-o", svg, file}; }
std::vector<std::string> emfReaderArguments(const std::string& file, const std::string& svg)
{
    return {"-i", file, "-o", svg};
}

INSTANTIATE_TEST_SUITE_P(Formats, MetafileExport,
                         ::testing::Values(MetafileCase{"Windows", "drawing.wmf", "wmf2svg", wmfReaderArguments},
                                           MetafileCase{"Enhanced", "drawing.emf", "emf2svg-conv", emfReaderArguments}),
                         [](const ::testing::TestParamInfo<MetafileCase>& info) { return std::string(info.param.name); });

} // namespace
