#include "players/zmf/zmfobjectregistry.h"
#include "players/zmf/zmfrecorder.h"
#include "zmfrecord_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

typedef std::vector<uint8_t> Bytes;

std::string g_askedName;
uint32_t g_askedAttributes = 0;

// "Missing" stands for a look-up that fails; every other face is font 40 + its length.
int lookupFont(const char* name, uint32_t attributes, const uint8_t* classification, int32_t* font)
{
    g_askedName = name;
    g_askedAttributes = attributes;
    if (std::strcmp(name, "Missing") == 0 || classification[9] != 0x5A)
        return 0;
    *font = 40 + static_cast<int32_t>(std::strlen(name));
    return 1;
}

TEST(ZmfFontAttributesTest, StoredFieldsAreReversed)
{
    struct Case {
        uint32_t stored;
        uint32_t tagged;
        uint32_t compact;
    };
    const Case cases[] = {
        {0x1, 0x80000000u, 0},
        {0x6, 0x60000000u, 0},
        {0x18, 0x18000000u, 0x18000000u},
        {0xE0, 0x07000000u, 0x07000000u},
        {0x700, 0x00E00000u, 0x00E00000u},
        {0x3800, 0x001C0000u, 0x001C0000u},
        {0x40u << 14, 0x40, 0x40},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0x1FFFFFFFu},
    };
    for (const Case c : cases) {
        EXPECT_EQ(ZmfFontAttributes(c.stored, false), c.tagged) << std::hex << c.stored;
        EXPECT_EQ(ZmfFontAttributes(c.stored, true), c.compact) << std::hex << c.stored;
        // The recorder writes the style word back in the stored layout.
        EXPECT_EQ(ZmfStoredFontAttributes(c.tagged), c.stored) << std::hex << c.tagged;
    }
}

class ZmfFontsTest : public ::testing::Test {
protected:
    void SetUp() override { MemInit(); }
    void TearDown() override { MemTerm(); }

    // Font entries, one after the other from offset 8 of a chunk; their offsets.
    Bytes Entries(bool compact, const std::vector<const char*>& names, std::vector<int32_t>* offsets)
    {
        std::vector<LONG> starts;
        Bytes bytes = ZmfChunkOf(2, compact, kZmfChunkFonts, [&](ZmfRecordWriter& w) {
            for (const char* name : names) {
                w.BeginField(1);
                w.PutString(name, static_cast<int>(std::strlen(name)));
                w.PutU32(0x40u << 14 | 0x1);
                w.EndField();
                w.BeginField(2);
                const uint8_t classification[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x5A};
                w.PutBytes(classification, 10);
                w.EndField();
                w.EndFields();
            }
        });
        // Each entry is the same length but for its name.
        offsets->clear();
        int32_t at = 8;
        for (const char* name : names) {
            offsets->push_back(at);
            at += static_cast<int32_t>(std::strlen(name)) + (compact ? 16 : 23);
        }
        return bytes;
    }
};

TEST_F(ZmfFontsTest, FontEntriesGoThroughTheLookupIntoTheTable)
{
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        std::vector<int32_t> offsets;
        ZmfObjectRegistry registry(1, 0);
        ZmfReaderOver over(Entries(compact, {"Arial", "A very long face name of forty chars..."}, &offsets), compact);
        over.reader.SetRegistry(&registry);
        over.reader.SetFontLookup(lookupFont);
        over.reader.SetFontIndex(offsets);
        ASSERT_EQ(over.reader.ReadFont(2), kZmfOk);
        EXPECT_EQ(g_askedName, "A very long face name of forty "); // 31 bytes kept
        EXPECT_EQ(g_askedAttributes, compact ? 0x40u : 0x80000040u);
        ASSERT_EQ(over.reader.ReadFont(1), kZmfOk);
        EXPECT_EQ(over.in.Tell(), 0);
        EXPECT_EQ(registry.GetFontEntry(1)->fontKey, 45);
        EXPECT_EQ(registry.GetFontEntry(2)->fontKey, 71);
        EXPECT_EQ(over.reader.ReadFont(3), kZmfWriteFailed);
        EXPECT_EQ(over.reader.ReadFont(0), kZmfWriteFailed);
    }
}

TEST_F(ZmfFontsTest, FailedLookupFailsTheEntry)
{
    std::vector<int32_t> offsets;
    ZmfObjectRegistry registry(1, 0);
    ZmfReaderOver over(Entries(false, {"Missing"}, &offsets), false);
    over.reader.SetRegistry(&registry);
    over.reader.SetFontLookup(lookupFont);
    over.reader.SetFontIndex(offsets);
    EXPECT_EQ(over.reader.ReadFont(1), kZmfWriteFailed);
    EXPECT_EQ(registry.GetTableCount(kZmfTableFont), 0);
    EXPECT_EQ(over.in.Tell(), 0);
    // An index entry past the end of the file.
    over.reader.SetFontIndex({5000});
    EXPECT_EQ(over.reader.ReadFont(1), kZmfWriteFailed);
}

class ZmfTextBodiesTest : public ZmfFontsTest {
protected:
    void SetUp() override
    {
        ZmfFontsTest::SetUp();
        registry.reset(new ZmfObjectRegistry(1, 0));
        registry->SetFontEntry(1, 12, 0x40, 0);
        registry->SetFontEntry(2, 13, 0x80, 0);
    }
    void TearDown() override
    {
        registry.reset();
        ZmfFontsTest::TearDown();
    }
    std::unique_ptr<ZmfReaderOver> Over(bool compact, const std::function<void(ZmfRecordWriter&)>& write)
    {
        std::unique_ptr<ZmfReaderOver> over(
            new ZmfReaderOver(ZmfChunkOf(2, compact, kZmfChunkPage, write), compact));
        over->reader.SetRegistry(registry.get());
        EXPECT_EQ(over->in.Seek(8), 8);
        return over;
    }
    std::unique_ptr<ZmfObjectRegistry> registry;
};

TEST_F(ZmfTextBodiesTest, TextStyleDeliversTheFontWords)
{
    for (bool compact : {false, true}) {
        auto over = Over(compact, [](ZmfRecordWriter& w) {
            w.BeginField(1);
            w.PutU8(0);
            w.EndField();
            w.BeginField(2);
            w.PutU16(2);
            w.PutCoord(2540);
            w.PutAngle(90000000);
            w.EndField();
            w.EndFields();
        });
        ZmfTextStyleBody body;
        ASSERT_EQ(over->reader.ReadSetTextStyle(&body), kZmfOk) << compact;
        EXPECT_EQ(body.font.reserved, 0);
        for (int32_t font : body.font.fonts)
            EXPECT_EQ(font, 13);
        EXPECT_EQ(body.font.size, 2540);
        EXPECT_EQ(body.angle, 90000000);
        EXPECT_EQ(body.font.attributes[0], 0x80u);
        EXPECT_EQ(body.font.attributes[2], compact ? 0u : 0x80u);
    }
}

TEST_F(ZmfTextBodiesTest, FontNumberOutsideTheTableFails)
{
    for (uint16_t number : {0, 3}) {
        auto over = Over(false, [&](ZmfRecordWriter& w) {
            w.PutU16(number);
            w.PutCoord(10);
        });
        ZmfFontRef font;
        EXPECT_EQ(over->reader.ReadFontRef(&font, nullptr), kZmfWriteFailed) << number;
        EXPECT_EQ(font.fonts[0], 0);
    }
}

TEST_F(ZmfTextBodiesTest, WideTextWithoutCharactersStillReadsItsBounds)
{
    const RECT bounds = {254, 508, 762, 0};
    for (bool compact : {false, true}) {
        auto over = Over(compact, [&](ZmfRecordWriter& w) {
            w.BeginField(1);
            w.PutU8(0);
            w.EndField();
            w.BeginField(2);
            w.PutU16(1);
            w.PutCoord(254);
            w.PutAngle(0);
            w.PutMatrix({1, 0, 0, 0, 1, 0});
            w.EndField();
            w.BeginField(3);
            w.PutU16(0);
            w.EndField();
            w.BeginField(4);
            w.PutRect(bounds);
            w.EndField();
            w.EndFields();
        });
        ZmfWideTextBody body;
        ASSERT_EQ(over->reader.ReadSimpleWideText(&body), kZmfOk) << compact;
        EXPECT_TRUE(body.characters.empty());
        EXPECT_EQ(body.bounds.left, 254);
        EXPECT_EQ(body.bounds.top, 508);
        EXPECT_EQ(body.font.fonts[1], 12);
    }
}

TEST_F(ZmfTextBodiesTest, WideTextCharactersAndADamagedCount)
{
    auto over = Over(false, [](ZmfRecordWriter& w) {
        w.BeginField(3);
        w.PutU16(2);
        w.PutU16('H');
        w.PutU16('i');
        w.PutPoint({1, 2});
        w.PutPoint({3, 4});
        w.EndField();
        w.EndFields();
    });
    ZmfWideTextBody body;
    ASSERT_EQ(over->reader.ReadSimpleWideText(&body), kZmfOk);
    ASSERT_EQ(body.characters.size(), 2u);
    EXPECT_EQ(body.characters[1], 'i');
    EXPECT_EQ(body.positions[1].y, 4);

    auto damaged = Over(false, [](ZmfRecordWriter& w) {
        w.BeginField(3);
        w.PutU16(60000);
        w.PutU16('H');
        w.EndField();
        w.EndFields();
    });
    ZmfWideTextBody refused;
    EXPECT_EQ(damaged->reader.ReadSimpleWideText(&refused), kZmfUnreadable);
    EXPECT_TRUE(refused.characters.empty());
}

TEST_F(ZmfTextBodiesTest, CharInfoReadsOnlyWhatItsFlagsName)
{
    struct Case {
        uint16_t flags;
        std::function<void(ZmfRecordWriter&)> values;
        int32_t font;
        int32_t size;
        int32_t second;
    };
    const Case cases[] = {
        {0x01, [](ZmfRecordWriter& w) { w.PutU16(1); }, 12, 0, 0},
        {0x06, [](ZmfRecordWriter& w) {
             w.PutU16(2);
             w.PutCoord(100);
         },
         13, 100, 0},
        {0x84, [](ZmfRecordWriter& w) {
             w.PutCoord(50);
             w.PutCoord(-7);
         },
         0, 50, -7},
        {0x10, [](ZmfRecordWriter& w) { w.PutU8(0); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto over = Over(false, [&](ZmfRecordWriter& w) {
            w.BeginField(1);
            w.PutU16(c.flags);
            c.values(w);
            w.EndField();
            w.EndFields();
        });
        ZmfCharInfoBody body;
        ASSERT_EQ(over->reader.ReadCharInfo(&body), kZmfOk) << c.flags;
        EXPECT_EQ(body.flags, c.flags);
        EXPECT_EQ(body.font, c.font);
        EXPECT_EQ(body.size, c.size);
        EXPECT_EQ(body.values[1], c.second);
    }
    auto badFont = Over(false, [](ZmfRecordWriter& w) {
        w.BeginField(1);
        w.PutU16(0x02);
        w.PutU16(9);
        w.EndField();
        w.EndFields();
    });
    ZmfCharInfoBody body;
    EXPECT_EQ(badFont->reader.ReadCharInfo(&body), kZmfWriteFailed);
    EXPECT_EQ(body.flags, 0);
}

} // namespace
