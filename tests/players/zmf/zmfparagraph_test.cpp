#include "players/zmf/zmfobjectregistry.h"
#include "zmfrecord_test_util.h"

#include <gtest/gtest.h>

namespace {

class ZmfParagraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemInit();
        registry.reset(new ZmfObjectRegistry(1, 0));
        registry->SetFontEntry(1, 5, 0x40, 0);
    }
    void TearDown() override
    {
        registry.reset();
        MemTerm();
    }

    // A paragraph style with a bullet, two stops and a drop; stops overrides the stop count.
    static void WriteStyle(ZmfRecordWriter& w, uint16_t stops, uint16_t dropFont, uint8_t spacingCode)
    {
        auto field = [&](uint8_t tag, const std::function<void()>& values) {
            w.BeginField(tag);
            values();
            w.EndField();
        };
        auto font = [&](uint16_t number) {
            w.PutU16(number);
            w.PutCoord(2540);
        };
        field(1, [&] { w.PutU8(0); });
        field(2, [&] { font(1); });
        field(3, [&] {
            w.PutPoint({254, 508});
            w.PutAngle(1800000);
        });
        field(4, [&] { w.PutU8(7); }); // outside the code table: 0
        field(5, [&] {
            if (w.Compact()) {
                for (uint16_t v : {100, 20, 30, 40, 50})
                    w.PutU16(v);
                w.PutU8(spacingCode);
            } else {
                for (int v = 1; v <= 9; ++v)
                    w.PutValue(v * 1000);
                w.PutU8(1);
                for (int i = 0; i < 12; ++i) {
                    w.PutU8(1);
                    w.PutCoord(i);
                    w.PutCoord(-i);
                }
            }
        });
        field(6, [&] {
            w.PutU16(stops);
            for (int i = 0; i < 2; ++i) {
                w.PutCoord(254 * (i + 1));
                w.PutU8(static_cast<uint8_t>(i == 0 ? 2 : 9));
            }
        });
        field(7, [&] {
            w.PutU8(1);
            if (!w.Compact())
                w.PutU8(1);
            font(1);
            w.PutI16(0x2022);
            w.PutPoint({0, 0});
            w.PutAngle(0);
            w.PutU8(0);
        });
        field(8, [&] { w.PutRect({0, 254, 254, 0}); });
        field(9, [&] {
            w.PutU8(1);
            if (!w.Compact()) {
                w.PutU8(1);
                for (uint32_t v : {7u, 8u, 9u})
                    w.PutU32(v);
            }
            w.PutCoord(508);
        });
        if (!w.Compact()) {
            field(10, [&] {
                w.PutU8(1);
                font(dropFont);
                w.PutPoint({1, 1});
                w.PutAngle(0);
                w.PutU32(3);
            });
        }
        w.EndFields();
    }

    std::unique_ptr<ZmfReaderOver> Over(bool compact, uint16_t stops, uint16_t dropFont, uint8_t spacingCode = 0)
    {
        std::unique_ptr<ZmfReaderOver> over(new ZmfReaderOver(
            ZmfChunkOf(2, compact, kZmfChunkPage, [&](ZmfRecordWriter& w) { WriteStyle(w, stops, dropFont, spacingCode); }),
            compact));
        over->reader.SetRegistry(registry.get());
        EXPECT_EQ(over->in.Seek(8), 8);
        return over;
    }

    std::unique_ptr<ZmfObjectRegistry> registry;
};

TEST_F(ZmfParagraphTest, TaggedStyle)
{
    auto over = Over(false, 2, 1);
    ZmfParagraphStyle style;
    ASSERT_EQ(over->reader.ReadParagraphStyle(&style), kZmfOk);
    EXPECT_EQ(style.font.fonts[0], 5);
    EXPECT_EQ(style.placement.position.y, 508);
    EXPECT_EQ(style.placement.angle, 1800000);
    EXPECT_EQ(style.code, 0);
    EXPECT_EQ(style.spacing[8], 9000);
    EXPECT_EQ(style.spacingCode, 1);
    EXPECT_EQ(style.rules[11].flag, 1);
    EXPECT_EQ(style.rules[11].values[1], -11);
    ASSERT_EQ(style.stops.size(), 2u);
    EXPECT_EQ(style.stops[0].kind, 2);
    EXPECT_EQ(style.stops[1].kind, 0);
    EXPECT_EQ(style.stops[1].position, 508);
    EXPECT_EQ(style.bullet.enabled, 1);
    EXPECT_EQ(style.bullet.second, 1);
    EXPECT_EQ(style.bullet.character, 0x2022);
    EXPECT_EQ(style.rect.top, 254);
    EXPECT_EQ(style.indent.values[2], 9u);
    EXPECT_EQ(style.indent.indent, 508);
    EXPECT_EQ(style.drop.present, 1);
    EXPECT_EQ(style.drop.value, 3u);
}

TEST_F(ZmfParagraphTest, CompactStyleFillsWhatItDoesNotStore)
{
    auto over = Over(true, 2, 1);
    ZmfParagraphStyle style;
    ASSERT_EQ(over->reader.ReadParagraphStyle(&style), kZmfOk);
    // Percentages: value 2 repeats value 1.
    const int32_t spacing[9] = {1000000, 1000000, 200000, 300000, 400000, 500000, 2000000, 600000, 3000000};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(style.spacing[i], spacing[i]) << i;
    EXPECT_EQ(style.rules[0].values[0], -90909);
    EXPECT_EQ(style.rules[11].values[0], 287878);
    EXPECT_EQ(style.rules[5].flag, 0);
    EXPECT_EQ(style.bullet.second, 0);
    EXPECT_EQ(style.indent.second, 0);
    EXPECT_EQ(style.indent.values[0], 6u);
    EXPECT_EQ(style.indent.values[2], 2u);
    EXPECT_EQ(style.indent.indent, 508);
    EXPECT_EQ(style.drop.present, 0);
}

TEST_F(ZmfParagraphTest, CompactSpacingInMils)
{
    auto over = Over(true, 2, 1, 1);
    ZmfParagraphStyle style;
    ASSERT_EQ(over->reader.ReadParagraphStyle(&style), kZmfOk);
    EXPECT_EQ(style.spacingCode, 1);
    EXPECT_EQ(style.spacing[0], 100 * 254);
    EXPECT_EQ(style.spacing[1], 100 * 254);
    EXPECT_EQ(style.spacing[5], 50 * 254);
    EXPECT_EQ(style.spacing[6], 2000000);
}

TEST_F(ZmfParagraphTest, DamagedStylesAreRefused)
{
    struct Case {
        const char* name;
        uint16_t stops;
        uint16_t dropFont;
    };
    for (const Case c : {Case{"65 stops", 65, 1}, Case{"stops beyond the record", 60, 1},
                         Case{"drop font not in the table", 2, 2}}) {
        auto over = Over(false, c.stops, c.dropFont);
        ZmfParagraphStyle style;
        EXPECT_EQ(over->reader.ReadParagraphStyle(&style), kZmfWriteFailed) << c.name;
        EXPECT_TRUE(style.stops.empty()) << c.name;
        EXPECT_EQ(style.font.fonts[0], 0) << c.name;
    }
}

} // namespace
