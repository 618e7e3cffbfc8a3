#include "tests/filters/filterfixture.h"

#include "filters/fltdetect.h"
#include "imaging/imgimage.h"

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>

namespace {

using Bytes = std::vector<unsigned char>;

// How a four-component JPEG stores its ink.
enum class Ink { Cmyk, CmykWithoutAdobeMarker, Ycck };

// A JPEG of one flat colour (grey when components is 1, ink when 4), at quality 95 and the
// density in dots per inch.
Bytes writeJpeg(int width, int height, int components, const unsigned char* colour, bool progressive = false,
                unsigned dotsPerInch = 150, Ink ink = Ink::Cmyk)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (components == 4 && ink == Ink::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    if (components == 4 && ink == Ink::CmykWithoutAdobeMarker) info.write_Adobe_marker = FALSE;
    info.write_JFIF_header = TRUE; // the density, which libjpeg leaves out of ink files

    jpeg_set_quality(&info, 95, TRUE);
    info.density_unit = 1;
    info.X_density = info.Y_density = static_cast<UINT16>(dotsPerInch);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row;
    for (int x = 0; x < width; ++x) row.insert(row.end(), colour, colour + components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

const unsigned char kOrange[3] = {200, 100, 40};
const unsigned char kGrey[1] = {90};
// Ink as the files with the Adobe marker hold it, inverted: no cyan, some magenta and yellow, a
// little black.
const unsigned char kInk[4] = {255, 155, 55, 200};

struct JpegCase {
    const char* name;
    Bytes file;
    DWORD imageType;
    LONG width, height;
    Bytes pixel; // every pixel, blue, green, red for colour
};

class JpegImport : public FilterTest, public ::testing::WithParamInterface<JpegCase> {};

TEST_P(JpegImport, FlatColourArrivesInEveryPixel)
{
    const JpegCase& c = GetParam();
    startWith({PngSection(), JpegSection()});
    ImportResult r = import(writeFile("a.jpg", c.file));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    ASSERT_NE(r.image, nullptr);
    EXPECT_EQ(r.typeId, FLT_TYPE_JPEG);
    EXPECT_EQ(r.image->type, c.imageType);
    EXPECT_EQ(r.image->width, c.width);
    EXPECT_EQ(r.image->height, c.height);
    EXPECT_EQ(r.image->xResolution, 5905511); // 150 dots per inch
    for (const Bytes& row : RowsOf(r.image)) {
        for (size_t i = 0; i < row.size(); ++i) {
            // JPEG is lossy: a flat colour comes back within a few steps.
            EXPECT_NEAR(row[i], c.pixel[i % c.pixel.size()], 3) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegImport,
    ::testing::Values(JpegCase{"Colour", writeJpeg(16, 16, 3, kOrange), IMG_TYPE_RGB, 16, 16, {40, 100, 200}},
                      JpegCase{"ColourOddSize", writeJpeg(17, 9, 3, kOrange), IMG_TYPE_RGB, 17, 9, {40, 100, 200}},
                      JpegCase{"Progressive", writeJpeg(24, 8, 3, kOrange, true), IMG_TYPE_RGB, 24, 8, {40, 100, 200}},
                      JpegCase{"Grey", writeJpeg(8, 8, 1, kGrey), IMG_TYPE_GREY, 8, 8, {90}},
                      JpegCase{"InvertedInk", writeJpeg(8, 8, 4, kInk), IMG_TYPE_RGB, 8, 8, {43, 122, 200}},
                      JpegCase{"InvertedInkAsYcck", writeJpeg(9, 7, 4, kInk, false, 150, Ink::Ycck), IMG_TYPE_RGB, 9, 7,
                               {43, 122, 200}},
                      // Without the marker the ink is taken as it stands.
                      JpegCase{"PlainInk", writeJpeg(8, 8, 4, kInk, false, 150, Ink::CmykWithoutAdobeMarker), IMG_TYPE_RGB,
                               8, 8, {43, 22, 0}}),
    [](const ::testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.name); });

// The offset of the frame header's height field (FF C0, length, precision, height).
size_t frameHeight(const Bytes& file)
{
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) return i + 5;
    return 0;
}

Bytes withSize(Bytes file, unsigned width, unsigned height)
{
    size_t at = frameHeight(file);
    file[at] = static_cast<unsigned char>(height >> 8);
    file[at + 1] = static_cast<unsigned char>(height);
    file[at + 2] = static_cast<unsigned char>(width >> 8);
    file[at + 3] = static_cast<unsigned char>(width);
    return file;
}

Bytes cut(Bytes file, size_t keep)
{
    file.resize(keep);
    return file;
}

class JpegDamaged : public FilterTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(JpegDamaged, FailsWithItsCodeAndNoImage)
{
    startWith({JpegSection()});
    expectRefused("a.jpg", GetParam());
}

const Bytes kJpeg = writeJpeg(64, 64, 3, kOrange);

INSTANTIATE_TEST_SUITE_P(
    Files, JpegDamaged,
    ::testing::Values(DamagedFile{"TruncatedInScan", cut(kJpeg, kJpeg.size() - 40), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"TruncatedBeforeFrame", cut(kJpeg, frameHeight(kJpeg) + 2), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"HugeSides", withSize(kJpeg, 65000, 65000), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"SizeClaimsMoreThanData", withSize(kJpeg, 640, 640), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"ZeroWidth", withSize(kJpeg, 0, 64), FLT_ERR_UNKNOWN_TYPE}),
    DamagedFileName);

// A density whose dots per kilometre do not fit 32 bits is reported as unknown.
TEST_F(FilterTest, JpegDensityBeyondRangeIsUnknown)
{
    startWith({JpegSection()});
    ImportResult r = import(writeFile("a.jpg", writeJpeg(8, 8, 1, kGrey, false, 60000)));
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.image->xResolution, 0);
}

} // namespace
