// Pictures other programs write (tests/fixtures/filters/foreign, made by make.py there with
// Pillow, ImageMagick and by hand) import through the program's filters as an independent
// decoder reads them: the same size, the same colours within what the format allows, and the
// same transparent pixels.
#include "tests/filters/filterfixture.h"
#include "tests/filters/referencepicture.h"

#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

struct ForeignCase {
    const char* file;
    // Per colour component: JPEG decoders round differently, and 5- and 6-bit channels widen to
    // 8 bits by shifting or by scaling.
    int tolerance;
    // Another fixture holding the same picture, for a form the independent decoders do not read.
    const char* sameAs = nullptr;
};

class ForeignPicture : public FilterTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignPicture, ImportsAsTheIndependentDecoderReadsIt)
{
    if (!ReferenceDecoderInstalled()) GTEST_SKIP() << "Debian's python3 with Pillow (python3-pil) is not installed";
    startProgramFilters();
    const std::string folder = std::string(VISTELLE_TEST_DATA) + "/fixtures/filters/foreign/";
    const std::string path = folder + GetParam().file;
    ComparedPicture reference;
    std::string why;
    ASSERT_TRUE(ReferencePicture(GetParam().sameAs ? folder + GetParam().sameAs : path, &reference, &why)) << why;
    ImportResult r = import(platform::PathFromHost(path));
    ASSERT_EQ(r.result, 1) << "error " << r.errorCode;
    ASSERT_NE(r.image, nullptr);
    EXPECT_EQ(ComparePictures(PictureOfImport(r.image, r.drawn.image), reference, GetParam().tolerance), "");
}

std::string caseName(const ::testing::TestParamInfo<ForeignCase>& info)
{
    std::string name;
    for (const char* c = info.param.file; *c && *c != '.'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignPicture,
    ::testing::Values(
        // Every size of the bitmap info header, bit fields inside it and after it, top-down rows
        // and run-length codes with runs, literals, deltas and early ends.
        ForeignCase{"bmp-v4-24.bmp", 0}, ForeignCase{"bmp-v5-24-topdown.bmp", 0}, ForeignCase{"bmp-v5-565.bmp", 7},
        ForeignCase{"bmp-h52-565.bmp", 7}, ForeignCase{"bmp-h56-32.bmp", 0},
        ForeignCase{"bmp-alphabitfields-32.bmp", 0, "bmp-h56-32.bmp"}, ForeignCase{"bmp-rle4.bmp", 0},
        ForeignCase{"bmp-rle8.bmp", 0},
        // Every orientation of a page, grey and colour.
        ForeignCase{"tiff-orientation1.tif", 0}, ForeignCase{"tiff-orientation2.tif", 0},
        ForeignCase{"tiff-orientation3.tif", 0}, ForeignCase{"tiff-orientation4.tif", 0},
        ForeignCase{"tiff-orientation5.tif", 0}, ForeignCase{"tiff-orientation6.tif", 0},
        ForeignCase{"tiff-orientation7.tif", 0}, ForeignCase{"tiff-orientation8.tif", 0},
        ForeignCase{"tiff-grey-orientation6.tif", 0},
        // Markers the decoder does not need around a sound picture.
        ForeignCase{"jpeg-damaged-exif.jpg", 2}, ForeignCase{"jpeg-app15.jpg", 2}, ForeignCase{"jpeg-gainmap.jpg", 2},
        // A transparent colour in grey and truecolour pictures, and a transparent first picture.
        ForeignCase{"png-grey8-trns.png", 0}, ForeignCase{"png-grey16-trns.png", 0},
        ForeignCase{"png-rgb-trns.png", 0}, ForeignCase{"gif-first-transparent.gif", 0},
        ForeignCase{"gif-transparent-offset.gif", 0}),
    caseName);

} // namespace
