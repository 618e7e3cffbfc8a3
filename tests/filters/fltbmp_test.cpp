#include "tests/filters/filterfixture.h"

#include "filters/fltdetect.h"
#include "imaging/imgimage.h"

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

const std::vector<Bytes> kRgbRows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};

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
                      BmpCase{"BlackWhite1", WriteBmp(10, 1, 1, {{0xA5, 0x80}}, kTwoColours), IMG_TYPE_BIT,
                              {{0xA5, 0x80}}}),
    [](const ::testing::TestParamInfo<BmpCase>& info) { return std::string(info.param.name); });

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
                      DamagedFile{"RunLengthNotRead", Patched32(kBmp, 30, 1), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"PaletteCutShort", CutBytes(WriteBmp(2, 1, 8, {{0, 1}}, kThreeColours), 60), FLT_ERR_UNKNOWN_TYPE}),
    DamagedFileName);

} // namespace
