#include "players/zmf/zmfobjectregistry.h"
#include "players/zmf/zmfpixelmap.h"
#include "zmfpixelmap_test_util.h"
#include "zmfrecord_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

typedef std::vector<uint8_t> Bytes;

// A "BM" file of a 1 x 1 pixel 24-bit image.
Bytes BitmapFile()
{
    Bytes file(14 + 40 + 4, 0);
    file[0] = 'B';
    file[1] = 'M';
    file[2] = static_cast<uint8_t>(file.size());
    const int32_t info[] = {40, 1, 1};
    std::memcpy(&file[14], info, sizeof info);
    file[14 + 12] = 1;  // planes
    file[14 + 14] = 24; // bits per pixel
    file[54] = 0x11;    // blue of the pixel
    return file;
}

struct ImageFile {
    Bytes bytes;
    int32_t page = 0; // offset of the page chunk's data
};

// An image list of form with file as its data, then a page chunk holding what write gathers.
ImageFile WithImage(bool compact, uint16_t form, const Bytes& file, const std::function<void(ZmfRecordWriter&)>& write)
{
    ZmfMemFile memory;
    ImageFile result;
    LONG end = 0;
    {
        ZmfOutStream out(memory.Stream(), 2);
        auto chunk = [&](int kind, const std::function<void(ZmfRecordWriter&)>& body) {
            ZmfRecordWriter w(&out, compact);
            EXPECT_EQ(out.CreateChunk(kind, nullptr), kZmfOk);
            w.BeginRecord(0);
            body(w);
            EXPECT_EQ(w.WriteBody(), kZmfOk);
            EXPECT_EQ(out.CloseChunk(kind), kZmfOk);
        };
        EXPECT_EQ(out.CreateList(kZmfChunkImage, nullptr), kZmfOk);
        chunk(kZmfChunkImageInfo, [&](ZmfRecordWriter& w) {
            w.BeginField(1);
            w.PutU16(form);
            w.PutU16(0);
            w.PutU32(static_cast<uint32_t>(file.size()));
            w.PutU32(0);
            w.EndField();
            w.EndFields();
        });
        chunk(kZmfChunkImageData, [&](ZmfRecordWriter& w) {
            if (!compact) {
                // An unknown field first, then field 2 with its 32-bit length.
                w.BeginField(1);
                w.PutU16(7);
                w.EndField();
                w.PutU8(2);
                w.PutU32(static_cast<uint32_t>(file.size() + 5));
            }
            w.PutBytes(file.data(), file.size());
            if (!compact)
                w.EndFields();
        });
        EXPECT_EQ(out.CloseChunk(kZmfChunkImage), kZmfOk);
        result.page = out.Tell() + 8;
        chunk(kZmfChunkPage, write);
        end = out.Tell();
    }
    result.bytes = memory.Bytes(end);
    return result;
}

class ZmfPatternImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemInit();
        registry.reset(new ZmfObjectRegistry(1, 0));
        ColorValue black = {};
        black.model = ClrModelRGB;
        registry->SetColourEntry(1, black);
        const PSOptions screen = {};
        registry->SetScreenEntry(1, &screen);
    }
    void TearDown() override
    {
        registry.reset();
        MemTerm();
    }
    std::unique_ptr<ZmfReaderOver> Over(const ImageFile& file, bool compact)
    {
        std::unique_ptr<ZmfReaderOver> over(new ZmfReaderOver(file.bytes, compact));
        over->reader.SetRegistry(registry.get());
        ZmfEmbeddedIndexEntry image;
        image.offset = 0;
        image.id = 1;
        over->reader.SetImageIndex({image});
        EXPECT_EQ(over->in.Seek(file.page), file.page);
        return over;
    }
    std::unique_ptr<ZmfObjectRegistry> registry;
};

void PatternFill(ZmfRecordWriter& w, uint16_t image, WORD flags)
{
    w.BeginField(1);
    w.PutU16(FillTypeTwoColorPattern);
    w.BeginField(1);
    w.PutU16(image);
    w.BeginField(1);
    w.PutCoord(254 * 20);
    w.PutCoord(254 * 10);
    w.PutU16(1);
    w.PutU16(2);
    w.PutU16(3);
    w.PutU16(static_cast<uint16_t>(flags | 0xF0)); // only the four low bits are kept
    w.EndField();
    w.EndFields();
    w.PutU16(1);
    w.PutU16(1);
    w.PutU16(1);
    w.EndField();
    w.EndFields();
    w.EndField();
    w.EndFields();
}

TEST_F(ZmfPatternImageTest, PatternFillDeliversTheBitmapOnce)
{
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        registry->SetBlockEntry(kZmfTableBitmap, 1, 0, 0); // forget an earlier round's bitmap
        const ImageFile file = WithImage(compact, 8, BitmapFile(), [](ZmfRecordWriter& w) {
            PatternFill(w, 1, 0x02);
            PatternFill(w, 1, 0x01);
        });
        auto over = Over(file, compact);
        std::unique_ptr<FillFountain> first;
        ASSERT_EQ(over->reader.ReadFill(&first), kZmfOk);
        const auto* pattern = reinterpret_cast<const FillTwoColorPattern*>(first.get());
        ASSERT_NE(pattern->pattern, 0u);
        EXPECT_EQ(MemSize(pattern->pattern), 44u);
        const auto* dib = static_cast<const uint8_t*>(MemLock(pattern->pattern, 0));
        EXPECT_EQ(dib[0], 40);
        EXPECT_EQ(dib[40], 0x11);
        EXPECT_EQ(pattern->tile.tileWidth, 254 * 20);
        EXPECT_EQ(pattern->tile.rowColumnOffset, 3);
        EXPECT_EQ(pattern->tile.tileFlags, 0x02);
        // The second fill follows at once and shares the registered bitmap.
        std::unique_ptr<FillFountain> second;
        ASSERT_EQ(over->reader.ReadFill(&second), kZmfOk);
        EXPECT_EQ(reinterpret_cast<const FillTwoColorPattern*>(second.get())->pattern, pattern->pattern);
        EXPECT_EQ(registry->GetTableCount(kZmfTableBitmap), 1);
    }
}

// A "PM" file of another writer gives the pattern its packed bitmap, converted; a damaged one
// gives no pattern and registers nothing.
TEST_F(ZmfPatternImageTest, PixelMapPatternIsConverted)
{
    const zmftest::PixelMap map{2, 1, 0, 8, 4, {{255, 0, 0}, {0, 0, 255}}, {1, 0, 0, 0}};
    const Bytes file = map.bytes();
    std::vector<uint8_t> expected;
    ASSERT_TRUE(ZmfPixelMapToDib(file.data(), file.size(), &expected));
    Bytes damaged = map.bytes();
    damaged[14 + 17] = 4; // packing
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        registry->SetBlockEntry(kZmfTableBitmap, 1, 0, 0);
        auto over = Over(WithImage(compact, 32, map.bytes(), [](ZmfRecordWriter& w) { w.PutU8(0); }), compact);
        MemHandle dib = 0;
        ASSERT_EQ(over->reader.GetPatternImage(1, &dib), kZmfOk);
        ASSERT_EQ(MemSize(dib), expected.size());
        const auto* bytes = static_cast<const uint8_t*>(MemLock(dib, 0));
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + expected.size()), expected);
        MemUnlock(dib);

        registry->SetBlockEntry(kZmfTableBitmap, 1, 0, 0);
        auto bad = Over(WithImage(compact, 32, damaged, [](ZmfRecordWriter& w) { w.PutU8(0); }), compact);
        dib = 0;
        EXPECT_EQ(bad->reader.GetPatternImage(1, &dib), kZmfUnreadable);
        EXPECT_EQ(dib, 0u);
    }
}

TEST_F(ZmfPatternImageTest, ImagesThatGiveNoPattern)
{
    Bytes badSignature = BitmapFile();
    badSignature[1] = 'X';
    Bytes tooLong = BitmapFile();
    tooLong[2] = 200;
    Bytes tooShort = BitmapFile();
    tooShort[2] = 30;
    struct Case {
        const char* name;
        uint16_t form;
        Bytes file;
        uint16_t number;
        int result;
    };
    const Case cases[] = {
        {"raster form", 16, BitmapFile(), 1, kZmfUnreadable},
        {"bitmap file in the pixel-map form", 32, BitmapFile(), 1, kZmfUnreadable},
        {"unknown form", 5, BitmapFile(), 1, 259},
        {"wrong signature", 8, badSignature, 1, kZmfUnreadable},
        {"size beyond the chunk", 8, tooLong, 1, kZmfUnreadable},
        {"size below the headers", 8, tooShort, 1, kZmfUnreadable},
        {"number not in the index", 8, BitmapFile(), 2, kZmfUnreadable},
        {"number 0", 8, BitmapFile(), 0, kZmfUnreadable},
    };
    for (const Case& c : cases) {
        for (bool compact : {false, true}) {
            const ImageFile file = WithImage(compact, c.form, c.file, [](ZmfRecordWriter& w) { w.PutU8(0); });
            auto over = Over(file, compact);
            MemHandle dib = 0;
            EXPECT_EQ(over->reader.GetPatternImage(c.number, &dib), c.result) << c.name << " compact " << compact;
            EXPECT_EQ(dib, 0u);
            EXPECT_EQ(over->in.Tell(), file.page) << c.name;
            EXPECT_EQ(registry->GetTableCount(kZmfTableBitmap), 0) << c.name;
        }
    }
}

TEST_F(ZmfPatternImageTest, CompactTileSizesBecomePercentOfTheBounds)
{
    struct Case {
        RECT bounds;
        WORD flags;
        LONG width;
        LONG height;
        WORD flagsAfter;
    };
    const Case cases[] = {
        {{0, 254 * 40, 254 * 80, 0}, 0x04, 25, 25, 0x04},   // percent of the bounds
        {{254 * 80, 0, 0, 254 * 40}, 0x04, 25, 25, 0x04},   // reversed bounds: still positive
        {{0, 254 * 40, 0, 0}, 0x04, 254 * 20, 254 * 10, 0}, // degenerate: the flag is cleared
        {{0, 254 * 40, 254 * 80, 0}, 0x01, 254 * 20, 254 * 10, 0x01},
    };
    for (const Case& c : cases) {
        registry->SetBlockEntry(kZmfTableBitmap, 1, 0, 0);
        const ImageFile file = WithImage(true, 8, BitmapFile(), [&](ZmfRecordWriter& w) {
            w.PutU8(0x01);
            PatternFill(w, 1, c.flags);
            w.PutPoint({0, 0});
            w.PutValue(1);
            w.PutValue(1);
            for (int i = 0; i < 3; ++i)
                w.PutAngle(0);
            w.PutU8(0);
            w.PutRect(c.bounds);
        });
        auto over = Over(file, true);
        ZmfEllipseBody ellipse;
        ASSERT_EQ(over->reader.ReadEllipse(&ellipse), kZmfOk);
        const auto* pattern = reinterpret_cast<const FillTwoColorPattern*>(ellipse.attributes.fill.get());
        EXPECT_EQ(pattern->tile.tileWidth, c.width) << c.bounds.right;
        EXPECT_EQ(pattern->tile.tileHeight, c.height) << c.bounds.right;
        EXPECT_EQ(pattern->tile.tileFlags, c.flagsAfter) << c.bounds.right;
    }
}

TEST_F(ZmfPatternImageTest, CompactTileFlagClearedWithoutBounds)
{
    registry->SetFontEntry(1, 3, 0, 0);
    for (bool compact : {false, true}) {
        registry->SetBlockEntry(kZmfTableBitmap, 1, 0, 0);
        const ImageFile file = WithImage(compact, 8, BitmapFile(), [&](ZmfRecordWriter& w) {
            w.BeginField(1);
            w.PutU8(0x01);
            PatternFill(w, 1, 0x04);
            w.EndField();
            w.BeginField(2);
            w.PutU16(1);
            w.PutCoord(254);
            w.PutAngle(0);
            w.EndField();
            w.EndFields();
        });
        auto over = Over(file, compact);
        ZmfTextStyleBody style;
        ASSERT_EQ(over->reader.ReadSetTextStyle(&style), kZmfOk);
        const auto* pattern = reinterpret_cast<const FillTwoColorPattern*>(style.attributes.fill.get());
        EXPECT_EQ(pattern->tile.tileFlags, compact ? 0 : 0x04) << compact;
        EXPECT_EQ(pattern->tile.tileWidth, 254 * 20);
    }
}

} // namespace
