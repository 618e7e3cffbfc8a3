#include "tests/filters/filterfixture.h"

#include "filters/fltdetect.h"
#include "imaging/imgimage.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

void appendBytes(png_structp png, png_bytep data, size_t count)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// A PNG of the given kind; rows are in PNG order (RGB, 16-bit big-endian, packed sub-byte).
Bytes writePng(int width, int height, int colourType, int depth, const Bytes& pixels,
               const std::vector<png_color>& palette = {}, bool interlaced = false,
               const png_color_16* transparent = nullptr)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (transparent) png_set_tRNS(png, info, nullptr, 0, transparent);
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(height);
    Bytes copy = pixels;
    for (int y = 0; y < height; ++y) rows[y] = copy.data() + y * rowBytes;
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes rgb2x2()
{
    return {255, 0, 0, 0, 255, 0, /**/ 0, 0, 255, 10, 20, 30};
}

struct ImportCase {
    const char* name;
    Bytes file;
    const char* fileName;
    DWORD imageType;
    std::vector<Bytes> rows; // blue, green, red for colour images
};

class PngImport : public FilterTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(PngImport, PixelsArriveInTheImage)
{
    const ImportCase& c = GetParam();
    startWith({PngSection()});
    ImportResult r = import(writeFile(c.fileName, c.file));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    ASSERT_NE(r.image, nullptr);
    EXPECT_EQ(r.typeId, FLT_TYPE_PNG);
    EXPECT_EQ(r.image->type, c.imageType);
    EXPECT_EQ(r.image->xResolution, 3780000); // 96 dots per inch in dots per kilometre
    EXPECT_EQ(RowsOf(r.image), c.rows);
}

const std::vector<Bytes> kRgbRows = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 30, 20, 10}};

INSTANTIATE_TEST_SUITE_P(
    Kinds, PngImport,
    ::testing::Values(
        ImportCase{"Rgb8", writePng(2, 2, PNG_COLOR_TYPE_RGB, 8, rgb2x2()), "a.png", IMG_TYPE_RGB, kRgbRows},
        ImportCase{"Rgb8Interlaced", writePng(2, 2, PNG_COLOR_TYPE_RGB, 8, rgb2x2(), {}, true), "a.png", IMG_TYPE_RGB,
                   kRgbRows},
        ImportCase{"Rgb16KeepsHighBytes",
                   writePng(1, 1, PNG_COLOR_TYPE_RGB, 16, Bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), "a.png",
                   IMG_TYPE_RGB, {{0x9A, 0x56, 0x12}}},
        // The alpha channel comes as the picture's mask (below); the colours, kept without it,
        // are composed over white: opaque as they are, half transparent halfway to white, fully
        // transparent white.
        ImportCase{"RgbaComposedOverWhite",
                   writePng(3, 1, PNG_COLOR_TYPE_RGBA, 8, Bytes{1, 2, 3, 255, 100, 50, 0, 128, 1, 2, 3, 0}), "a.png",
                   IMG_TYPE_RGB, {{3, 2, 1, 127, 152, 177, 255, 255, 255}}},
        ImportCase{"Grey8", writePng(3, 1, PNG_COLOR_TYPE_GRAY, 8, Bytes{0, 128, 255}), "a.png", IMG_TYPE_GREY,
                   {{0, 128, 255}}},
        ImportCase{"Grey1ExpandsToFullRange", writePng(3, 1, PNG_COLOR_TYPE_GRAY, 1, Bytes{0xA0}), "a.png",
                   IMG_TYPE_GREY, {{255, 0, 255}}},
        ImportCase{"Palette4", writePng(3, 2, PNG_COLOR_TYPE_PALETTE, 4, Bytes{0x01, 0x20, 0x21, 0x00},
                                        {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}}),
                   "a.png", IMG_TYPE_PALETTED, {{0, 1, 2}, {2, 1, 0}}},
        // The content decides: a PNG named as a JPEG is imported as a PNG.
        ImportCase{"ContentBeatsExtension", writePng(2, 2, PNG_COLOR_TYPE_RGB, 8, rgb2x2()), "photo.jpg",
                   IMG_TYPE_RGB, kRgbRows}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// Transparency becomes the picture's mask, set where a pixel is at least half opaque.
TEST_F(FilterTest, TransparentPngGetsItsMask)
{
    startWith({PngSection()});
    png_color grey{7, 7, 7};
    png_color_16 greyTwo{0, 0, 0, 0, 2}, grey16{0, 0, 0, 0, 0x1234}, colour{0, 1, 2, 3, 0};
    struct Case {
        const char* name;
        Bytes file;
        std::vector<Bytes> mask;
    } cases[] = {
        {"alpha", writePng(3, 2, PNG_COLOR_TYPE_RGBA, 8, Bytes{1, 2, 3, 255, 1, 2, 3, 0, 1, 2, 3, 128, /**/
                                                                  1, 2, 3, 127, 1, 2, 3, 200, 1, 2, 3, 0}),
         {{0xA0}, {0x40}}},
        {"grey alpha", writePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, Bytes{9, 0, 9, 255}), {{0x40}}},
        {"opaque", writePng(2, 2, PNG_COLOR_TYPE_RGB, 8, rgb2x2()), {}},
        {"palette", writePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, Bytes{0, 0}, {grey}), {}},
        // A transparent colour is a sample value at the picture's own depth: the pixels of
        // exactly that value are hidden.
        {"grey of 2 bits", writePng(8, 1, PNG_COLOR_TYPE_GRAY, 2, Bytes{0x1B, 0x1B}, {}, false, &greyTwo), {{0xDD}}},
        {"grey of 16 bits", writePng(2, 1, PNG_COLOR_TYPE_GRAY, 16, Bytes{0x12, 0x34, 0x12, 0xFF}, {}, false, &grey16),
         {{0x40}}},
        {"truecolour", writePng(3, 1, PNG_COLOR_TYPE_RGB, 8, Bytes{1, 2, 3, 1, 2, 4, 1, 2, 3}, {}, false, &colour),
         {{0x40}}},
    };
    for (const Case& c : cases) {
        ImportResult r = import(writeFile("t.png", c.file));
        ASSERT_EQ(r.result, 1) << c.name << std::hex << r.errorCode;
        EXPECT_EQ(MaskRowsOf(r.drawn.image), c.mask) << c.name;
    }
}

// A valid one-pixel PNG whose header then claims the given size (with a correct CRC).
Bytes withSize(uint32_t width, uint32_t height)
{
    Bytes png = writePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, Bytes{7});
    const size_t ihdr = 8 + 8; // signature, chunk length and type
    for (int i = 0; i < 4; ++i) {
        png[ihdr + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        png[ihdr + 4 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[ihdr + 13 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return png;
}

Bytes truncated(Bytes file, size_t keep)
{
    file.resize(keep);
    return file;
}

Bytes withFlippedByte(Bytes file, size_t fromEnd)
{
    file[file.size() - fromEnd] ^= 0xFF;
    return file;
}

class PngDamaged : public FilterTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(PngDamaged, FailsWithItsCodeAndNoImage)
{
    startWith({PngSection()});
    expectRefused("a.png", GetParam());
}

TEST_F(FilterTest, MissingFileCannotBeOpened)
{
    startWith({PngSection()});
    std::string path = writeFile("other", {});
    path.replace(path.rfind("other"), 5, "missing.png");
    ImportResult r = import(path);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errorCode, FLT_ERR_OPEN_FILE);
}

const Bytes kGood = writePng(16, 16, PNG_COLOR_TYPE_RGB, 8, Bytes(16 * 16 * 3, 90));

// The file cut after its header, then a text chunk whose length claims hundreds of megabytes.
Bytes withTextChunkOf(uint32_t length)
{
    Bytes file(kGood.begin(), kGood.begin() + 8 + 25); // the signature and the header chunk
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<unsigned char>(length >> (24 - 8 * i)));
    for (char c : std::string("tEXtComment")) file.push_back(static_cast<unsigned char>(c));
    file.push_back(0);
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngDamaged,
    ::testing::Values(DamagedFile{"TruncatedInData", truncated(kGood, kGood.size() - 20), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"TruncatedInHeader", truncated(kGood, 20), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"DataCrcBroken", withFlippedByte(kGood, 14), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"HugeSides", withSize(100000, 100000), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"SideAboveBound", withSize(40000, 1), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"PixelCountAboveBound", withSize(30000, 30000), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"SizeClaimsMoreThanData", withSize(64, 64), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"TextNamedPng", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"EmptyFile", Bytes{}, FLT_ERR_FILE_SIZE},
                      DamagedFile{"TextChunkOfHundredsOfMegabytes", withTextChunkOf(788529173), FLT_ERR_UNKNOWN_TYPE}),
    DamagedFileName);

// The configuration file the program ships names the PNG module.
TEST_F(FilterTest, ProgramConfigurationLoadsThePngModule)
{
    startProgramFilters();
    ImportResult r = import(writeFile("a.png", writePng(2, 2, PNG_COLOR_TYPE_RGB, 8, rgb2x2())));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    EXPECT_EQ(RowsOf(r.image), kRgbRows);
}

// A progress procedure that answers 0 cancels the conversion.
TEST_F(FilterTest, ProgressCancelStopsTheImport)
{
    startWith({PngSection()});
    std::string path = writeFile("a.png", writePng(2, 2, PNG_COLOR_TYPE_RGB, 8, rgb2x2()));
    FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
    request.progressProc = [](LONG, LONG_PTR) -> LONG { return 0; };
    ASSERT_EQ(FltMgrOpenSource(&request), 1);
    EXPECT_EQ(FltMgrConvert(&request), 0);
    EXPECT_EQ(request.errorCode, FLT_ERR_CANCELLED);
    EXPECT_EQ(request.resultObject, nullptr);
    EXPECT_EQ(FltMgrCloseSource(&request), 1);
}

} // namespace
