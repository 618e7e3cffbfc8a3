#include "players/zmf/zmfpixelmap.h"

#include "platform/system/littleendian.h"
#include "zmfpixelmap_test_util.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;
using zmftest::PixelMap;
using zmftest::putBe16;

// The DIB's header fields, table entries (blue, green, red, 0) and rows bottom first.
struct Dib {
    int32_t width, height;
    uint16_t bits;
    int32_t xPelsPerMetre;
    Bytes table;
    Bytes rows;
};

Dib split(const Bytes& dib)
{
    Dib d;
    d.width = platform::LeGetI32(&dib[4]);
    d.height = platform::LeGetI32(&dib[8]);
    d.bits = platform::LeGet16(&dib[14]);
    d.xPelsPerMetre = platform::LeGetI32(&dib[24]);
    const size_t tableBytes = d.bits <= 8 ? size_t{4} << d.bits : 0;
    d.table.assign(dib.begin() + 40, dib.begin() + 40 + static_cast<ptrdiff_t>(tableBytes));
    d.rows.assign(dib.begin() + 40 + static_cast<ptrdiff_t>(tableBytes), dib.end());
    EXPECT_EQ(platform::LeGet32(&dib[0]), 40u);
    EXPECT_EQ(platform::LeGet16(&dib[12]), 1);
    EXPECT_EQ(platform::LeGet32(&dib[20]), d.rows.size());
    return d;
}

// Rows are turned bottom first and padded to 4 bytes; table entries become blue, green, red,
// 0, the entries a table lacks black; 32-bit pixels (0, red, green, blue) become blue, green,
// red. A 1-bit map 33 pixels wide has rows of 8 bytes on both sides, a 4-bit one 9 pixels
// wide rows of 8 bytes in the map (5 used) and 8 in the bitmap.
TEST(ZmfPixelMap, ConvertsToABottomUpBitmap)
{
    PixelMap mono{33, 2, 0, 1, 8, {{0, 0, 0}, {255, 255, 255}}, {}};
    mono.rows = {0x80, 0, 0, 0, 0x80, 0, 0, 0, /* top */ 0x01, 0, 0, 0, 0, 0, 0, 0 /* bottom */};
    const Bytes monoFile = mono.bytes();
    Bytes dib;
    ASSERT_TRUE(ZmfPixelMapToDib(monoFile.data(), monoFile.size(), &dib));
    Dib d = split(dib);
    EXPECT_EQ(d.width, 33);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.bits, 1);
    EXPECT_EQ(d.xPelsPerMetre, 72 * 10000 / 254 + 1);
    EXPECT_EQ(d.table, (Bytes{0, 0, 0, 0, 255, 255, 255, 0}));
    EXPECT_EQ(d.rows, (Bytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0}));

    const Bytes nibbles =
        PixelMap{9, 1, 0, 4, 8, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}, {0x01, 0x22, 0x10, 0x00, 0x20, 9, 9, 9}}
            .bytes();
    ASSERT_TRUE(ZmfPixelMapToDib(nibbles.data(), nibbles.size(), &dib));
    d = split(dib);
    EXPECT_EQ(d.bits, 4);
    Bytes table(64, 0);
    const uint8_t entries[] = {30, 20, 10, 0, 60, 50, 40, 0, 90, 80, 70, 0};
    std::copy(std::begin(entries), std::end(entries), table.begin());
    EXPECT_EQ(d.table, table);
    EXPECT_EQ(d.rows, (Bytes{0x01, 0x22, 0x10, 0x00, 0x20, 0, 0, 0}));

    const Bytes direct =
        PixelMap{2, 2, 16, 32, 8, {}, {0, 255, 0, 0, 0, 0, 255, 0, /* top */ 0, 0, 0, 255, 0, 1, 2, 3}}.bytes();
    ASSERT_TRUE(ZmfPixelMapToDib(direct.data(), direct.size(), &dib));
    d = split(dib);
    EXPECT_EQ(d.bits, 24);
    EXPECT_TRUE(d.table.empty());
    EXPECT_EQ(d.rows, (Bytes{255, 0, 0, 3, 2, 1, 0, 0, /* bottom */ 0, 0, 255, 0, 255, 0, 0, 0}));
}

// One case per defect; each leaves no bitmap.
TEST(ZmfPixelMap, RefusesWhatItCannotConvert)
{
    const PixelMap good{4, 2, 0, 8, 4, {{1, 2, 3}}, Bytes(8, 0)};
    const Bytes goodFile = good.bytes();
    Bytes dib;
    ASSERT_TRUE(ZmfPixelMapToDib(goodFile.data(), goodFile.size(), &dib));
    struct Case {
        const char* name;
        Bytes bytes;
    };
    auto with = [&](auto change) {
        PixelMap m = good;
        change(m);
        return m.bytes();
    };
    Bytes notAMap = good.bytes();
    notAMap[0] = 'B';
    Bytes cut = good.bytes();
    cut.pop_back();
    Bytes headerCut = good.bytes();
    headerCut.resize(60);
    Bytes tableBeyond = good.bytes();
    putBe16(tableBeyond, 66 + 6, 200);
    const Case cases[] = {
        {"packing 4", with([](PixelMap& m) { m.packing = 4; })},
        {"pixel type 8", with([](PixelMap& m) { m.pixelType = 8; })},
        {"indexed 2 bits", with([](PixelMap& m) { m.pixelSize = 2; })},
        {"direct 16 bits", with([](PixelMap& m) {
             m.pixelType = 16;
             m.pixelSize = 16;
         })},
        {"no width", with([](PixelMap& m) { m.width = 0; })},
        {"negative height", with([](PixelMap& m) { m.height = -2; })},
        {"rows shorter than the width", with([](PixelMap& m) { m.rowBytes = 3; })},
        {"not a pixel map", notAMap},
        {"rows cut short", cut},
        {"table beyond the file", tableBeyond},
        {"header cut short", headerCut},
    };
    for (const Case& c : cases) {
        dib.assign(3, 1);
        EXPECT_FALSE(ZmfPixelMapToDib(c.bytes.data(), c.bytes.size(), &dib)) << c.name;
        EXPECT_TRUE(dib.empty()) << c.name;
    }
}

} // namespace
