#include "fills/arrowlib.h"
#include "platform/system/littleendian.h"
#include "platform/system/globalmem.h"
#include "zmfrecord_test_util.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<uint8_t> Bytes;

// Each entry of a tagged table is its own field list with the values in field 1.
void entry(ZmfRecordWriter& w, const std::function<void()>& values)
{
    w.BeginField(1);
    values();
    w.EndField();
    w.EndFields();
}

TEST(ZmfRefTablesTest, TablesRoundTripInBothFormsAndByteOrders)
{
    struct Table {
        const char* name;
        int kind;
        std::function<void(ZmfRecordWriter&)> write;
        std::function<void(ZmfRecordReader&)> check;
    };
    ColorValue red = {};
    red.model = 5;
    red.comp[2] = 255;
    const Table tables[] = {
        {"pens", kZmfChunkPens,
         [](ZmfRecordWriter& w) {
             w.PutU16(2);
             entry(w, [&] {
                 w.PutCoord(2540);
                 w.PutU16(100);
                 w.PutAngle(45000000);
                 w.PutMatrix({1, 0, 0, 0, 1, 0});
             });
             entry(w, [&] {
                 w.PutCoord(0);
                 w.PutU16(50);
                 w.PutAngle(0);
                 w.PutMatrix({0.5, 0, 0, 0, 2, 0});
             });
         },
         [](ZmfRecordReader& r) {
             std::vector<ZmfPenEntry> pens;
             ASSERT_EQ(r.ReadPenTable(&pens), kZmfOk);
             ASSERT_EQ(pens.size(), 2u);
             EXPECT_EQ(pens[0].width, 2540);
             EXPECT_EQ(pens[0].angle, 45000000);
             EXPECT_EQ(pens[0].matrixKind, 1);
             EXPECT_EQ(pens[1].stretch, 50);
             EXPECT_EQ(pens[1].matrixKind, 2);
             EXPECT_EQ(pens[1].matrix.d, 2.0);
         }},
        {"dash patterns", kZmfChunkDashes,
         [](ZmfRecordWriter& w) {
             w.PutU16(2);
             entry(w, [&] { w.PutU16(0); });
             entry(w, [&] {
                 w.PutU16(3);
                 for (int v : {4, 2, 1})
                     w.PutU16(static_cast<uint16_t>(v));
             });
         },
         [](ZmfRecordReader& r) {
             std::vector<ZmfDashEntry> dashes;
             ASSERT_EQ(r.ReadDashTable(&dashes), kZmfOk);
             ASSERT_EQ(dashes.size(), 2u);
             EXPECT_EQ(dashes[0].count, 0);
             EXPECT_EQ(dashes[1].count, 3);
             EXPECT_EQ(dashes[1].dashes[2], 1);
             EXPECT_EQ(dashes[1].dashes[3], 0);
         }},
        // Arrowhead pairs are plain in both forms.
        {"arrowhead pairs", kZmfChunkArrowPairs,
         [](ZmfRecordWriter& w) {
             for (int v : {2, 0, 0, 3, 1})
                 w.PutU16(static_cast<uint16_t>(v));
         },
         [](ZmfRecordReader& r) {
             std::vector<ZmfArrowPair> pairs;
             ASSERT_EQ(r.ReadArrowPairTable(&pairs), kZmfOk);
             ASSERT_EQ(pairs.size(), 2u);
             EXPECT_EQ(pairs[0].start, 0);
             EXPECT_EQ(pairs[0].end, 0);
             EXPECT_EQ(pairs[1].start, 3);
             EXPECT_EQ(pairs[1].end, 1);
         }},
        {"outline kinds", kZmfChunkOutlineKinds,
         [](ZmfRecordWriter& w) {
             w.PutU16(1);
             entry(w, [&] {
                 w.PutU8(7);
                 w.PutU8(0x52);
             });
         },
         [](ZmfRecordReader& r) {
             std::vector<ZmfOutlineKind> kinds;
             ASSERT_EQ(r.ReadOutlineKindTable(&kinds), kZmfOk);
             ASSERT_EQ(kinds.size(), 1u);
             EXPECT_EQ(kinds[0].kind, 7);
             EXPECT_EQ(kinds[0].low, 2);
             EXPECT_EQ(kinds[0].high, 5);
         }},
        {"outlines", kZmfChunkOutlines,
         [](ZmfRecordWriter& w) {
             w.PutU16(1);
             entry(w, [&] {
                 for (int v = 1; v <= 6; ++v)
                     w.PutU16(static_cast<uint16_t>(v));
             });
         },
         [](ZmfRecordReader& r) {
             std::vector<ZmfOutlineEntry> outlines;
             ASSERT_EQ(r.ReadOutlineTable(&outlines), kZmfOk);
             ASSERT_EQ(outlines.size(), 1u);
             EXPECT_EQ(outlines[0].colour, 3);
             EXPECT_EQ(outlines[0].dash, 6);
         }},
        {"colours", kZmfChunkColours,
         [&](ZmfRecordWriter& w) {
             w.PutU16(1);
             w.PutColour(red);
         },
         [](ZmfRecordReader& r) {
             std::vector<ColorValue> colours;
             ASSERT_EQ(r.ReadColourTable(&colours), kZmfOk);
             ASSERT_EQ(colours.size(), 1u);
             EXPECT_EQ(colours[0].model, 5);
             EXPECT_EQ(colours[0].comp[2], 255);
         }},
    };
    struct Form {
        int platform;
        bool compact;
    };
    for (const Form form : {Form{2, false}, Form{2, true}, Form{4, false}}) {
        for (const Table& table : tables) {
            SCOPED_TRACE(testing::Message() << table.name << " platform " << form.platform << " compact "
                                            << form.compact);
            ZmfReaderOver over(ZmfChunkOf(form.platform, form.compact, table.kind, table.write), form.compact,
                               form.platform == 4);
            ASSERT_EQ(over.in.EnterChunk(table.kind, 0), kZmfOk);
            table.check(over.reader);
        }
    }
}

TEST(ZmfRefTablesTest, FailingEntryKeepsTheEntriesBeforeIt)
{
    ZmfReaderOver over(ZmfChunkOf(2, false, kZmfChunkDashes,
                               [](ZmfRecordWriter& w) {
                                   w.PutU16(3);
                                   entry(w, [&] {
                                       w.PutU16(1);
                                       w.PutU16(9);
                                   });
                                   entry(w, [&] {
                                       w.PutU16(11);
                                       for (int i = 0; i < 11; ++i)
                                           w.PutU16(1);
                                   });
                                   entry(w, [&] { w.PutU16(0); });
                               }),
                       false);
    ASSERT_EQ(over.in.EnterChunk(kZmfChunkDashes, 0), kZmfOk);
    std::vector<ZmfDashEntry> dashes;
    EXPECT_EQ(over.reader.ReadDashTable(&dashes), kZmfWriteFailed);
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_EQ(dashes[0].dashes[0], 9);
}

TEST(ZmfRefTablesTest, CountBeyondTheChunkIsRefusedBeforeAllocating)
{
    ZmfReaderOver over(ZmfChunkOf(2, false, kZmfChunkOutlines, [](ZmfRecordWriter& w) { w.PutU16(60000); }), false);
    ASSERT_EQ(over.in.EnterChunk(kZmfChunkOutlines, 0), kZmfOk);
    std::vector<ZmfOutlineEntry> outlines;
    EXPECT_EQ(over.reader.ReadOutlineTable(&outlines), kZmfUnreadable);
    EXPECT_TRUE(outlines.empty());
}

TEST(ZmfRefTablesTest, ReferenceListValuesAreShortForKeyTwo)
{
    const Bytes bytes = ZmfChunkOf(2, false, kZmfChunkRefList, [](ZmfRecordWriter& w) {
        w.PutU16(2);
        w.PutU16(2);
        w.PutU16(5);
        w.PutU16(0xFFFF);
        w.PutU16(3);
        w.PutU16(6);
        w.PutI32(-70000);
    });
    Bytes withLead = {0xEE, 0xEE};
    withLead.insert(withLead.end(), bytes.begin(), bytes.end());
    ZmfReaderOver lead(withLead, false);
    std::vector<ZmfReferenceEntry> entries;
    ASSERT_EQ(lead.reader.ReadReferenceList(2, &entries), kZmfOk);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].value, 0xFFFF);
    EXPECT_EQ(entries[1].kind, 6);
    EXPECT_EQ(entries[1].value, -70000);
    EXPECT_EQ(lead.in.Tell(), 0);
    EXPECT_EQ(lead.reader.ReadReferenceList(0, &entries), kZmfUnreadable);
    EXPECT_TRUE(entries.empty());
}

TEST(ZmfRefTablesTest, ArrowheadIsReadIntoAPathBlock)
{
    for (bool compact : {false, true}) {
        const Bytes bytes = ZmfWriteWith(2, compact, [](ZmfRecordWriter& w) {
            w.BeginRecord(0);
            w.PutBytes("zz", 2);
            entry(w, [&] {
                const POINT points[3] = {{0, 0}, {-2540, 1270}, {-2540, -1270}};
                const BYTE types[3] = {0x00, 0x40, 0x41};
                w.PutPath(3, points, types);
                w.PutCoord(5080);
            });
            EXPECT_EQ(w.WriteBody(), kZmfOk);
        });
        ZmfReaderOver over(bytes, compact);
        MemHandle path = 0;
        ASSERT_EQ(over.reader.ReadArrowhead(2, &path), kZmfOk) << compact;
        EXPECT_EQ(over.in.Tell(), 0);
        // The block of the arrowhead library's form, which outlines draw.
        EXPECT_EQ(MemSize(path), ArrowShapeSize(3));
        BYTE* points = nullptr;
        BYTE* types = nullptr;
        ASSERT_TRUE(ArrowShapeArrays(path, &points, &types));
        const BYTE* shape = static_cast<const BYTE*>(MemLock(path, 0));
        EXPECT_EQ(platform::LeGet16(shape + kArrowShapeNodeCount), 3);
        EXPECT_EQ(types[2], 0x41);
        EXPECT_EQ(static_cast<int32_t>(platform::LeGet32(points + 16)), -2540);
        EXPECT_EQ(static_cast<int32_t>(platform::LeGet32(points + 20)), -1270);
        EXPECT_EQ(static_cast<int32_t>(platform::LeGet32(shape + kArrowShapeLineEnd)), 5080);
        MemUnlock(path);
        MemUnlock(path);
        MemFree(path);
    }
}

Bytes previewChunk(int32_t format, const Bytes& dib, int32_t sizeAdjust)
{
    Bytes bytes = {'D', 'I', 'S', 'P'};
    const int32_t size = static_cast<int32_t>(4 + dib.size()) + sizeAdjust;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(size >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(format >> (8 * i)));
    bytes.insert(bytes.end(), dib.begin(), dib.end());
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
    return bytes;
}

TEST(ZmfRefTablesTest, DisplayPicture)
{
    const Bytes dib = {40, 0, 0, 0, 1, 2, 3};
    struct Case {
        const char* name;
        int32_t format;
        int32_t sizeAdjust;
        int result;
    };
    const Case cases[] = {
        {"packed bitmap", 8, 0, kZmfOk},
        {"another clipboard format", 3, 0, kZmfUnreadable},
        {"size past the file", 8, 1000000, kZmfUnreadable},
        {"size below the format word", 8, -8, kZmfUnreadable},
    };
    for (const Case& c : cases) {
        ZmfReaderOver over(previewChunk(c.format, dib, c.sizeAdjust), false);
        HGLOBAL picture = reinterpret_cast<HGLOBAL>(1);
        DWORD size = 99;
        EXPECT_EQ(over.reader.ReadDisplayPicture(0, &picture, &size), c.result) << c.name;
        EXPECT_EQ(over.in.Tell(), 0) << c.name;
        if (c.result != kZmfOk) {
            EXPECT_EQ(picture, nullptr) << c.name;
            EXPECT_EQ(size, 0u) << c.name;
            continue;
        }
        ASSERT_EQ(size, dib.size());
        const uint8_t* data = static_cast<const uint8_t*>(GlobalLock(picture));
        EXPECT_EQ(Bytes(data, data + size), dib);
        GlobalUnlock(picture);
        GlobalFree(picture);
    }
}

} // namespace
