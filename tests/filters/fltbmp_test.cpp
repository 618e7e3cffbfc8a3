#include "tests/filters/filterfixture.h"

#include "filters/fltdetect.h"
#include "imaging/imgimage.h"

#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kTwoColours = {0, 0, 0, 0, 255, 255, 255, 0};
const Bytes kThreeColours = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};

struct BmpCase {
    const char* name;
    Bytes file;
    DWORD imageType;
    std::vector<Bytes> rows;
};

class BmpImport : public FilterTest, public ::testing::WithParamInterface<BmpCase> {};

TEST_P(BmpImport, RowsArriveTopFirst)
{
    const BmpCase& c = GetParam();
    startWith({BmpSection()});
    ImportResult r = import(writeFile("a.bmp", c.file));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    EXPECT_EQ(r.typeId, FLT_TYPE_BMP);
    EXPECT_EQ(r.image->type, c.imageType);
    EXPECT_EQ(RowsOf(r.image), c.rows);
}

// A run-length file (compression 1 at 8 bits, 2 at 4 bits) of the codes, with a palette of three.
Bytes WriteRleBmp(int width, int height, int depth, const Bytes& codes, bool topDown = false)
{
    Bytes b = WriteBmp(width, 1, depth, {{}}, kThreeColours);
    b.resize(14 + 40 + kThreeColours.size());
    b = Patched32(Patched32(b, 22, topDown ? -height : height), 30, depth == 8 ? 1 : 2);
    b.insert(b.end(), codes.begin(), codes.end());
    return b;
}

const std::vector<Bytes> kRgbRows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};

// A 16- or 32-bit file with compression 3 and the red, green and blue masks after its header.
Bytes WriteBitFieldsBmp(int width, int depth, const Bytes& row, uint32_t red, uint32_t green, uint32_t blue)
{
    Bytes b = WriteBmp(width, 1, depth, {row});
    Bytes masks(12);
    for (int i = 0; i < 4; ++i) {
        masks[i] = BYTE(red >> (8 * i));
        masks[4 + i] = BYTE(green >> (8 * i));
        masks[8 + i] = BYTE(blue >> (8 * i));
    }
    b.insert(b.begin() + 54, masks.begin(), masks.end());
    return Patched32(Patched32(Patched32(b, 2, uint32_t(b.size())), 10, 54 + 12), 30, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BmpImport,
    ::testing::Values(BmpCase{"Rgb24BottomUp", WriteBmp(2, 2, 24, kRgbRows), IMG_TYPE_RGB, kRgbRows},
                      BmpCase{"Rgb24TopDown", WriteBmp(2, 2, 24, kRgbRows, {}, true), IMG_TYPE_RGB, kRgbRows},
                      BmpCase{"Rgb32DropsFourthByte",
                              WriteBmp(1, 2, 32, {{1, 2, 3, 99}, {4, 5, 6, 99}}), IMG_TYPE_RGB, {{1, 2, 3}, {4, 5, 6}}},
                      BmpCase{"Paletted8", WriteBmp(3, 1, 8, {{2, 0, 1}}, kThreeColours), IMG_TYPE_PALETTED, {{2, 0, 1}}},
                      // A paletted master keeps one byte a pixel.
                      BmpCase{"Paletted4", WriteBmp(3, 2, 4, {{0x12, 0x00}, {0x00, 0x20}}, kThreeColours),
                              IMG_TYPE_PALETTED, {{1, 2, 0}, {0, 0, 2}}},
                      // Codes run from the bottom row: a run, a literal run padded to even
                      // bytes, end of line, a run, end of picture.
                      BmpCase{"RunLength8", WriteRleBmp(4, 2, 8, {3, 1, 1, 2, 0, 0, 0, 3, 2, 0, 1, 0, 1, 1, 0, 1}),
                              IMG_TYPE_PALETTED, {{2, 0, 1, 1}, {1, 1, 1, 2}}},
                      BmpCase{"RunLength4", WriteRleBmp(5, 2, 4, {5, 0x12, 0, 0, 0, 3, 0x21, 0x00, 1, 0x22, 0, 1}),
                              IMG_TYPE_PALETTED, {{2, 1, 0, 2, 0}, {1, 2, 1, 2, 1}}},
                      // A delta skips pixels, which stay at the first colour.
                      BmpCase{"RunLengthDelta", WriteRleBmp(3, 2, 8, {0, 2, 1, 1, 1, 2, 0, 1}), IMG_TYPE_PALETTED,
                              {{0, 2, 0}, {0, 0, 0}}},
                      // Runs past the right edge and past the top row are dropped; the last
                      // line end finishes the picture without an end code.
                      BmpCase{"RunLengthClipped", WriteRleBmp(2, 1, 8, {5, 1, 0, 3, 2, 2, 2, 0, 0, 0, 9, 2}),
                              IMG_TYPE_PALETTED, {{1, 1}}},
                      BmpCase{"RunLengthDeltaPastTop", WriteRleBmp(2, 2, 4, {2, 0x11, 0, 2, 0, 200, 3, 0x22}),
                              IMG_TYPE_PALETTED, {{0, 0}, {1, 1}}},
                      // Without compression 3, five bits a channel at 16 bits: 0x7FFF is white,
                      // 0x7C00 full red.
                      BmpCase{"Rgb16DefaultMasks", WriteBmp(2, 1, 16, {{0xFF, 0x7F, 0x00, 0x7C}}), IMG_TYPE_RGB,
                              {{255, 255, 255, 0, 0, 255}}},
                      // Red in the low byte: the masks, not the byte order, place the channels.
                      BmpCase{"Rgb32MasksReordered", WriteBitFieldsBmp(1, 32, {10, 20, 30, 40}, 0xFF, 0xFF00, 0xFF0000),
                              IMG_TYPE_RGB, {{30, 20, 10}}},
                      // Ten bits a channel keep their top eight; six-bit green widens to 8.
                      BmpCase{"Rgb32TenBitChannels",
                              WriteBitFieldsBmp(1, 32, {0xFF, 0x03, 0x40, 0x3F}, 0x3FF00000, 0x000FFC00, 0x000003FF),
                              IMG_TYPE_RGB, {{0xFF, 0x00, 0xFD}}},
                      BmpCase{"Rgb565", WriteBitFieldsBmp(1, 16, {0xE0, 0x07}, 0xF800, 0x07E0, 0x001F), IMG_TYPE_RGB,
                              {{0, 255, 0}}},
                      BmpCase{"BlackWhite1", WriteBmp(10, 1, 1, {{0xA5, 0x80}}, kTwoColours), IMG_TYPE_BIT,
                              {{0xA5, 0x80}}}),
    [](const ::testing::TestParamInfo<BmpCase>& info) { return std::string(info.param.name); });

Bytes fixture(const char* name)
{
    std::ifstream in(std::string(VISTELLE_TEST_DATA) + "/fixtures/filters/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same picture written by another program's encoder, run-length coded and plain.
TEST_F(FilterTest, OtherEncodersRunLengthFileMatchesItsPlainRows)
{
    startWith({BmpSection()});
    ImportResult coded = import(writeFile("coded.bmp", fixture("plasma-rle8.bmp")));
    ImportResult plain = import(writeFile("plain.bmp", fixture("plasma-plain8.bmp")));
    ASSERT_EQ(coded.result, 1) << std::hex << coded.errorCode;
    ASSERT_EQ(plain.result, 1) << std::hex << plain.errorCode;
    std::vector<Bytes> rows = RowsOf(coded.image);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_NE(rows.front(), rows.back());
    EXPECT_EQ(rows, RowsOf(plain.image));
}

// Rows of the fixture of raw red, green, blue pixels, top row first, as blue, green, red.
std::vector<Bytes> RgbFixtureRows(const char* name, size_t width)
{
    Bytes rgb = fixture(name);
    std::vector<Bytes> rows;
    for (size_t at = 0; at + width * 3 <= rgb.size(); at += width * 3) {
        Bytes row(rgb.begin() + at, rgb.begin() + at + width * 3);
        for (size_t x = 0; x < width; ++x) std::swap(row[x * 3], row[x * 3 + 2]);
        rows.push_back(row);
    }
    return rows;
}

// Bit-field files of another program's encoder (5-6-5 at 16 bits; 8 bits a channel with alpha
// at 32) match that program's own decoding, which widens 5 and 6 bits by its own rounding (one
// step apart at most). Its files carry a long header whose masks sit where they follow a plain
// info header; the header is cut to the info header that detection takes.
TEST_F(FilterTest, OtherEncodersBitFieldFilesMatchTheirColours)
{
    startWith({BmpSection()});
    const struct {
        const char* name;
        int tolerance;
    } files[] = {{"bitfields565", 1}, {"bitfields32", 0}};
    for (const auto& f : files) {
        Bytes file = Patched32(fixture((std::string(f.name) + ".bmp").c_str()), 14, 40);
        ImportResult r = import(writeFile("fields.bmp", file));
        ASSERT_EQ(r.result, 1) << f.name << std::hex << r.errorCode;
        EXPECT_EQ(r.image->type, IMG_TYPE_RGB) << f.name;
        std::vector<Bytes> rows = RowsOf(r.image), expected = RgbFixtureRows((std::string(f.name) + ".rgb").c_str(), 9);
        ASSERT_EQ(rows.size(), 6u) << f.name;
        ASSERT_EQ(rows.size(), expected.size()) << f.name;
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t i = 0; i < rows[y].size(); ++i)
                EXPECT_LE(std::abs(rows[y][i] - expected[y][i]), f.tolerance) << f.name << " row " << y << " byte " << i;
    }
}

class BmpDamaged : public FilterTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(BmpDamaged, RefusedAsUnreadable)
{
    startWith({BmpSection()});
    expectRefused("a.bmp", GetParam());
}

const Bytes kBmp = WriteBmp(4, 4, 24, std::vector<Bytes>(4, Bytes(12, 7)));

INSTANTIATE_TEST_SUITE_P(
    Files, BmpDamaged,
    ::testing::Values(DamagedFile{"RowsCutShort", CutBytes(kBmp, kBmp.size() - 1), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"HugeWidth", Patched32(kBmp, 18, 0x7FFFFFFF), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"PixelCountAboveBound", Patched32(Patched32(kBmp, 18, 30000), 22, 30000), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"SizeClaimsMoreThanData", Patched32(kBmp, 22, 400), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"BitsOffsetPastEnd", Patched32(kBmp, 10, 0xFFFFFFF0), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"BitsOffsetInsideHeader", Patched32(kBmp, 10, 20), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"RunLengthOfWrongDepth", Patched32(kBmp, 30, 1), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"BitFieldsAt24Bits", Patched32(kBmp, 30, 3), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"BitFieldsMaskZero", WriteBitFieldsBmp(1, 32, {1, 2, 3, 4}, 0xFF0000, 0, 0xFF), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"BitFieldsMasksOverlap", WriteBitFieldsBmp(1, 32, {1, 2, 3, 4}, 0xFF0000, 0x1FF00, 0xFF), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"BitFieldsMaskWithGap", WriteBitFieldsBmp(1, 16, {1, 2}, 0xF00F, 0x07E0, 0x0010), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"BitFieldsMaskWiderThanPixel", WriteBitFieldsBmp(1, 16, {1, 2}, 0x1F0000, 0x07E0, 0x001F), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"BitFieldsMasksCutShort", CutBytes(WriteBitFieldsBmp(1, 16, {1, 2}, 0xF800, 0x07E0, 0x001F), 60), FLT_ERR_UNKNOWN_TYPE},
                      // Another program's encoder sets compression 3 after a plain info header
                      // but writes no masks: the rows begin where the masks would lie.
                      DamagedFile{"BitFieldsWithoutMasks", fixture("bitfields565-nomasks.bmp"), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"RunLengthTopDown", WriteRleBmp(2, 1, 8, {2, 1, 0, 1}, true), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"RunLengthEndsBeforePicture", WriteRleBmp(2, 2, 8, {2, 1, 0, 0, 2}), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"RunLengthLiteralCutShort", WriteRleBmp(8, 1, 8, {0, 6, 1, 1, 1}), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"RunLengthDeltaCutShort", WriteRleBmp(8, 1, 4, {0, 2, 1}), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"PaletteCutShort", CutBytes(WriteBmp(2, 1, 8, {{0, 1}}, kThreeColours), 60), FLT_ERR_UNKNOWN_TYPE}),
    DamagedFileName);

} // namespace
