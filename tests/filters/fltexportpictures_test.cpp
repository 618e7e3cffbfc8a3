// The picture modules' export: a picture drawn through the raster export route is written by
// the PNG, BMP, GIF, TIFF and JPEG modules as files that an independent decoder (Pillow) reads
// as the picture that was drawn.
#include "tests/filters/filterfixture.h"
#include "tests/filters/referencepicture.h"

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "filters/fltservices.h"
#include "platform/system/paths.h"
#include "udx/udxstage.h"

#include <gtest/gtest.h>

namespace {

constexpr LONG kWidth = 32, kHeight = 16;
// The picture's world: 100 units a pixel, centred on the origin.
constexpr LONG kUnit = 100;

FillUniform uniform(BYTE red, BYTE green, BYTE blue)
{
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    ClrInitRgbBlack(&fill.color);
    fill.color.comp[0] = blue, fill.color.comp[1] = green, fill.color.comp[2] = red;
    PSOptionsInit(&fill.psOptions);
    return fill;
}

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
    request.bounds[0] = -kWidth / 2 * kUnit, request.bounds[1] = kHeight / 2 * kUnit;
    request.bounds[2] = kWidth / 2 * kUnit, request.bounds[3] = -kHeight / 2 * kUnit;
    // The first call opens the picture to draw into.
    request.flags = FLT_REQ_EXPORT_DRAWING;
    ASSERT_EQ(FltMgrExport(&request), 1) << std::hex << request.errorCode;
    auto* table = static_cast<FilterDrawingTable*>(request.drawTable);
    ASSERT_NE(table, nullptr);
    const FillUniform red = uniform(255, 0, 0), blue = uniform(0, 0, 255);
    const UdxAttributePair redPair = {&red.header, nullptr, nullptr, 0, nullptr};
    const UdxAttributePair bluePair = {&blue.header, nullptr, nullptr, 0, nullptr};
    const LONG half = kWidth / 2 * kUnit, side = kHeight * kUnit;
    EXPECT_EQ(table->DrawRectangle(table->receiver, &redPair, -half / 2, 0, half, side, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(table->DrawRectangle(table->receiver, &bluePair, half / 2, 0, half, side, 0, 0, nullptr, nullptr), 0);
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

} // namespace
