// Older fountain records and colours of earlier presets files.
#include "fills/fountainold.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

void put16(Bytes& bytes, int value)
{
    bytes.push_back(static_cast<BYTE>(value));
    bytes.push_back(static_cast<BYTE>(value >> 8));
}

Bytes oldColor(int model, int w1, int w2, int w3, int w4, int w5)
{
    Bytes bytes;
    for (int value : {model, w1, w2, w3, w4, w5})
        put16(bytes, value);
    return bytes;
}

struct OldStop {
    Bytes color; // 12 bytes
    int position;
};

// The head fields in stored order, then the stops; `count` is written as given.
Bytes oldFountain(const std::vector<int>& head12, int count, const std::vector<OldStop>& stops)
{
    Bytes bytes;
    for (int value : head12)
        put16(bytes, value);
    put16(bytes, count);
    for (const OldStop& stop : stops) {
        bytes.insert(bytes.end(), stop.color.begin(), stop.color.end());
        put16(bytes, stop.position);
    }
    return bytes;
}

ColorValue cmyk(BYTE c, BYTE m, BYTE y, BYTE k)
{
    return ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {c, m, y, k}};
}

bool sameColor(const ColorValue& a, const ColorValue& b)
{
    return std::memcmp(&a, &b, sizeof(ColorValue)) == 0;
}

TEST(ColorFromOld, ConvertsEachOldModel)
{
    struct Case {
        const char* name;
        Bytes old;
        ColorValue expected;
    } cases[] = {
        {"grey_as_black_percentage", oldColor(0, 0, 30, 9, 9, 9), cmyk(0, 0, 0, 30)},
        {"grey_takes_the_low_byte", oldColor(0, 0, 0x1234, 0, 0, 0), cmyk(0, 0, 0, 0x34)},
        {"cmyk_low_bytes", oldColor(1, 10, 0x120, 30, 100, 77), cmyk(10, 0x20, 30, 100)},
        {"scaled_cmyk", oldColor(2, 80, 40, 0, 20, 50), cmyk(40, 20, 0, 10)},
        {"scaled_cmyk_capped", oldColor(2, 80, 40, 0, 20, 200), cmyk(100, 80, 0, 40)},
        {"scaled_cmyk_truncates", oldColor(2, 33, 1, 99, 100, 50), cmyk(16, 0, 49, 50)},
        // Products beyond 16 bits must not wrap: 65535 x 65535 / 100 is capped, not garbage.
        {"scaled_cmyk_huge", oldColor(2, 0xFFFF, 1, 0, 0, 0xFFFF), cmyk(100, 100, 0, 0)},
        {"unknown_model_black_255", oldColor(7, 1, 2, 3, 4, 5), cmyk(0, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorValue out;
        std::memset(&out, 0xEE, sizeof(out));
        ColorFromOld(c.old.data(), &out);
        EXPECT_TRUE(sameColor(out, c.expected));
    }
}

TEST(ColorFromOld, SpotInksThroughTheOldNumbering)
{
    // Indexes outside the old numbering (0 to 799) have no translation and give ink 0; the tint
    // is w2 and the palette type the spot palette's.
    struct Case {
        int index;
        int tint;
    } cases[] = {{800, 40}, {900, 75}, {0xFFFF, 0x1234}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ColorValue out;
        ColorFromOld(oldColor(0, c.index, c.tint, 0, 0, 0).data(), &out);
        const ColorValue expected = {ClrModelSpot, ClrPaletteSpot, 0,
                                     {0, 0, static_cast<BYTE>(c.tint), static_cast<BYTE>(c.tint >> 8)}};
        EXPECT_TRUE(sameColor(out, expected));
    }
}

const std::vector<int> kHead = {
    2,    // kind: radial
    3,    // screen type
    1,    // overprint
    450,  // screen angle 45.0 degrees
    85,   // frequency
    0xFFFE, // further parameter (-2)
    25,   // edge pad
    -900, // angle -90.0 degrees
    -40,  // centre x
    30,   // centre y
    64,   // steps
    3,    // blend
};

TEST(FountainFromOld, ConvertsTheHeadAndEveryStop)
{
    Bytes old = oldFountain(kHead, 3,
                            {{oldColor(0, 0, 30, 0, 0, 0), 0},
                             {oldColor(2, 80, 40, 0, 20, 50), 40},
                             {oldColor(1, 1, 2, 3, 4, 0), 100}});
    FillFountain fountain;
    std::memset(&fountain, 0xAB, sizeof(fountain));
    ASSERT_TRUE(FountainFromOld(old.data(), old.size(), &fountain));

    EXPECT_EQ(fountain.header.type, 0xABAB); // left to the caller
    EXPECT_EQ(fountain.kind, 2);
    EXPECT_EQ(fountain.reserved1, 0);
    EXPECT_EQ(fountain.psOptions.screenType, 3);
    EXPECT_EQ(fountain.psOptions.overprint, 1);
    EXPECT_EQ(fountain.psOptions.screenAngle, 45000000);
    EXPECT_EQ(fountain.psOptions.screenFrequency, 85);
    EXPECT_EQ(fountain.psOptions.screenParam, -2);
    EXPECT_EQ(fountain.edgePad, 25);
    EXPECT_EQ(fountain.angle, -90000000);
    EXPECT_EQ(fountain.centerX, -40);
    EXPECT_EQ(fountain.centerY, 30);
    EXPECT_EQ(fountain.steps, 64);
    EXPECT_EQ(fountain.blend, 3);
    EXPECT_EQ(fountain.midPointSwitch, 1);
    EXPECT_EQ(fountain.midPoint, 50);
    EXPECT_EQ(fountain.stopCount, 3);
    EXPECT_TRUE(sameColor(fountain.stops[0].color, cmyk(0, 0, 0, 30)));
    EXPECT_TRUE(sameColor(fountain.stops[1].color, cmyk(40, 20, 0, 10)));
    EXPECT_TRUE(sameColor(fountain.stops[2].color, cmyk(1, 2, 3, 4)));
    EXPECT_EQ(fountain.stops[0].position, 0);
    EXPECT_EQ(fountain.stops[1].position, 40);
    EXPECT_EQ(fountain.stops[2].position, 100);
    // Reserved words and everything after the last stop are cleared.
    EXPECT_EQ(fountain.stops[1].reserved, 0);
    const BYTE* rest = reinterpret_cast<const BYTE*>(&fountain.stops[3]);
    for (size_t i = 0; i < sizeof(FillColorStop) * (FILL_FOUNTAIN_MAX_STOPS - 3); ++i)
        ASSERT_EQ(rest[i], 0) << i;
    EXPECT_EQ(FountainBodySize(&fountain), 48u + 3 * 16);
}

TEST(FountainConvertV2, CopiesTheStoredColours)
{
    ColorValue spot = {ClrModelSpot, ClrPaletteSpot, 0x01020304, {0x2C, 0x01, 50, 0}};
    Bytes stored(sizeof(ColorValue));
    ClrWriteColorValue(&spot, stored.data());
    // The same 12 bytes read as an old colour would be model 1 (CMYK), not a spot colour.
    Bytes old = oldFountain(kHead, 1, {{stored, 100}});
    FillFountain fountain;
    ASSERT_TRUE(FountainConvertV2(old.data(), old.size(), &fountain));
    EXPECT_EQ(fountain.angle, -90000000);
    EXPECT_EQ(fountain.midPoint, 50);
    EXPECT_EQ(fountain.stopCount, 1);
    EXPECT_TRUE(sameColor(fountain.stops[0].color, spot));
    EXPECT_EQ(fountain.stops[0].position, 100);
}

TEST(FountainFromOld, RefusesRecordsItCannotHold)
{
    OldStop stop = {oldColor(1, 0, 0, 0, 100, 0), 0};
    struct Case {
        const char* name;
        Bytes old;
    } cases[] = {
        {"shorter_than_head", Bytes(25, 0)},
        {"stops_beyond_record", [&] {
             Bytes b = oldFountain(kHead, 2, {stop, stop});
             b.pop_back();
             return b;
         }()},
        {"negative_count", oldFountain(kHead, -1, {})},
        {"more_than_101_stops", oldFountain(kHead, 102, std::vector<OldStop>(102, stop))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto convert : {FountainFromOld, FountainConvertV2}) {
            FillFountain fountain;
            std::memset(&fountain, 0xAB, sizeof(fountain));
            EXPECT_FALSE(convert(c.old.data(), c.old.size(), &fountain));
            EXPECT_EQ(fountain.kind, 0);
            EXPECT_EQ(fountain.stopCount, 0);
        }
    }
    // No stops and 101 stops are both records it can hold.
    FillFountain fountain;
    Bytes none = oldFountain(kHead, 0, {});
    EXPECT_TRUE(FountainFromOld(none.data(), none.size(), &fountain));
    EXPECT_EQ(FountainBodySize(&fountain), 48u);
    Bytes full = oldFountain(kHead, 101, std::vector<OldStop>(101, stop));
    EXPECT_TRUE(FountainFromOld(full.data(), full.size(), &fountain));
    EXPECT_EQ(FountainBodySize(&fountain), FountainBodyMaxSize);
}

TEST(FountainBodySize, NeverReachesPastTheRecord)
{
    FillFountain fountain = {};
    fountain.stopCount = 2;
    EXPECT_EQ(FountainBodySize(&fountain), 80u);
    fountain.stopCount = 0xFFFF;
    EXPECT_EQ(FountainBodySize(&fountain), FountainBodyMaxSize);
}

} // namespace
