#include "zmfrecord_test_util.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<uint8_t> Bytes;

// The body of one record written by write, without its header.
Bytes bodyOf(bool compact, int type, const std::function<void(ZmfRecordWriter&)>& write)
{
    const Bytes bytes = ZmfWriteWith(2, compact, [&](ZmfRecordWriter& w) {
        w.BeginRecord(type);
        write(w);
        ASSERT_EQ(w.EndRecord(nullptr), kZmfOk);
    });
    return Bytes(bytes.begin() + 4, bytes.end());
}

TEST(ZmfRecordBodiesTest, DrawCharsWithoutGlyphsReadsOnlyItsCount)
{
    for (bool compact : {false, true}) {
        ZmfReaderOver over(bodyOf(compact, kZmfRecDrawChars,
                                  [](ZmfRecordWriter& w) {
                                      w.BeginField(1);
                                      w.PutU16(0);
                                      w.EndField();
                                      w.EndFields();
                                  }),
                           compact);
        ZmfDrawCharsBody body;
        ASSERT_EQ(over.reader.ReadDrawChars(&body), kZmfOk) << compact;
        EXPECT_TRUE(body.glyphs.empty());
    }
}

TEST(ZmfRecordBodiesTest, DrawCharsGlyphsAndPositions)
{
    ZmfReaderOver over(bodyOf(true, kZmfRecDrawChars,
                              [](ZmfRecordWriter& w) {
                                  w.PutU16(2);
                                  w.PutU16('H');
                                  w.PutU16('i');
                                  w.PutPoint({254, 508});
                                  w.PutPoint({762, -254});
                              }),
                       true);
    ZmfDrawCharsBody body;
    ASSERT_EQ(over.reader.ReadDrawChars(&body), kZmfOk);
    ASSERT_EQ(body.glyphs.size(), 2u);
    EXPECT_EQ(body.glyphs[1], 'i');
    EXPECT_EQ(body.positions[1].x, 762);
    EXPECT_EQ(body.positions[1].y, -254);
}

TEST(ZmfRecordBodiesTest, ClippingRegionValuesAreMapped)
{
    struct Case {
        uint16_t first, second;
        int32_t deliveredFirst, deliveredSecond;
    };
    for (const Case c : {Case{3, 0, 0, 0}, Case{1, 2, 0, 1}, Case{2, 1, 1, 0}}) {
        ZmfReaderOver over(bodyOf(false, kZmfRecAddClippingRegion,
                                  [&](ZmfRecordWriter& w) {
                                      w.BeginField(1);
                                      ZmfClipShape shape;
                                      shape.kind = 2;
                                      shape.values[0] = 5;
                                      shape.values[1] = 6;
                                      w.PutClipShape(shape);
                                      w.EndField();
                                      w.BeginField(2);
                                      w.PutU16(c.first);
                                      w.PutU16(c.second);
                                      w.EndField();
                                      w.EndFields();
                                  }),
                           false);
        ZmfClipRegionBody body;
        ASSERT_EQ(over.reader.ReadAddClippingRegion(&body), kZmfOk);
        EXPECT_EQ(body.shape.kind, 2);
        EXPECT_EQ(body.shape.values[1], 6);
        EXPECT_EQ(body.first, c.deliveredFirst) << c.first;
        EXPECT_EQ(body.second, c.deliveredSecond) << c.second;
    }
}

TEST(ZmfRecordBodiesTest, BeginLayerWithMappingSetsTheFlag)
{
    for (bool compact : {false, true}) {
        ZmfReaderOver over(bodyOf(compact, kZmfRecBeginLayer,
                                  [](ZmfRecordWriter& w) {
                                      w.BeginField(1);
                                      w.PutU16(1);
                                      w.PutU16(2);
                                      w.PutU32(0x100);
                                      w.PutU32(4);
                                      w.PutString("Ink", 3);
                                      w.EndField();
                                      w.BeginField(2);
                                      w.PutMatrix({2, 0, 0, 0, 2, 0});
                                      w.EndField();
                                      w.BeginField(3);
                                      w.PutU8(1);
                                      w.PutRect({0, 0, 2540, 2540});
                                      w.PutRect({254, 254, 508, 508});
                                      w.EndField();
                                      w.EndFields();
                                  }),
                           compact);
        ZmfBeginLayerBody body;
        ASSERT_EQ(over.reader.ReadBeginLayer(&body), kZmfOk) << compact;
        EXPECT_EQ(body.name, "Ink");
        EXPECT_EQ(body.flags, 0x110u);
        EXPECT_EQ(body.matrix.a, 2.0);
        EXPECT_EQ(body.mapping.present, 1);
        EXPECT_EQ(body.mapping.target.right, 508);
    }
}

TEST(ZmfRecordBodiesTest, DamagedBodiesFailAndLeaveNothing)
{
    struct Case {
        const char* name;
        bool compact;
        std::function<void(ZmfRecordWriter&)> write;
        std::function<int(ZmfRecordReader&)> read;
        int cause; // the code the reader answers for this damage
    };
    const Case cases[] = {
        {"text frame of nine points", true,
         [](ZmfRecordWriter& w) {
             w.PutU16(9);
             for (int i = 0; i < 9; ++i)
                 w.PutPoint({i, i});
             w.PutPoint({0, 0});
             w.PutMatrix({1, 0, 0, 0, 1, 0});
         },
         [](ZmfRecordReader& r) {
             ZmfTextFrameBody body;
             const int result = r.ReadTextFrame(&body);
             EXPECT_TRUE(body.points.empty());
             return result;
         },
         kZmfWriteFailed},
        {"characters counting more than the record holds", false,
         [](ZmfRecordWriter& w) {
             w.BeginField(1);
             w.PutU32(0x40000000);
             w.PutU16('a');
             w.EndField();
             w.EndFields();
         },
         [](ZmfRecordReader& r) {
             ZmfCharactersBody body;
             const int result = r.ReadCharacters(&body);
             EXPECT_TRUE(body.characters.empty());
             return result;
         },
         kZmfWriteFailed},
        {"comment of negative length", false,
         [](ZmfRecordWriter& w) {
             w.BeginField(1);
             w.PutI16(-5);
             w.EndField();
             w.EndFields();
         },
         [](ZmfRecordReader& r) {
             std::vector<uint8_t> data;
             return r.ReadComment(&data);
         },
         kZmfUnreadable},
        {"page with a matrix of kind 3", false,
         [](ZmfRecordWriter& w) {
             w.BeginField(2);
             w.PutU16(3);
             w.EndField();
             w.EndFields();
         },
         [](ZmfRecordReader& r) {
             ZmfBeginPageBody body;
             return r.ReadBeginPage(&body);
         },
         kZmfUnreadable},
        {"compact transformation of mode 3", true, [](ZmfRecordWriter& w) { w.PutMatrix({1, 0, 0, 0, 1, 0}); },
         [](ZmfRecordReader& r) {
             AffineMatrix m;
             return r.ReadGlobalTransfo(3, &m);
         },
         kZmfUnreadable},
    };
    for (const Case& c : cases) {
        const Bytes bytes = ZmfWriteWith(2, c.compact, [&](ZmfRecordWriter& w) {
            w.BeginRecord(kZmfRecComment);
            c.write(w);
            ASSERT_EQ(w.EndRecord(nullptr), kZmfOk);
        });
        ZmfReaderOver over(bytes, c.compact);
        int type = 0, marker = 0, atEnd = 0;
        ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk) << c.name;
        EXPECT_EQ(c.read(over.reader), c.cause) << c.name;
        // The record can still be skipped.
        EXPECT_EQ(over.reader.SkipRecord(), kZmfOk) << c.name;
        EXPECT_EQ(over.in.Tell(), static_cast<LONG>(bytes.size())) << c.name;
    }
}

TEST(ZmfRecordBodiesTest, CharactersAndCommentsRoundTrip)
{
    ZmfReaderOver chars(bodyOf(false, kZmfRecCharacters,
                               [](ZmfRecordWriter& w) {
                                   w.BeginField(1);
                                   w.PutU32(2);
                                   w.PutU16(0x20AC);
                                   w.PutU16('x');
                                   w.PutI16(-3);
                                   w.PutI16(4);
                                   w.EndField();
                                   w.EndFields();
                               }),
                        false);
    ZmfCharactersBody body;
    ASSERT_EQ(chars.reader.ReadCharacters(&body), kZmfOk);
    EXPECT_EQ(body.characters, (std::vector<uint16_t>{0x20AC, 'x'}));
    EXPECT_EQ(body.values, (std::vector<int32_t>{-3, 4}));

    ZmfReaderOver comment(bodyOf(true, kZmfRecComment,
                                 [](ZmfRecordWriter& w) {
                                     w.PutI16(3);
                                     w.PutBytes("abc", 3);
                                 }),
                          true);
    std::vector<uint8_t> data;
    ASSERT_EQ(comment.reader.ReadComment(&data), kZmfOk);
    EXPECT_EQ(data, (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(ZmfRecordBodiesTest, GlobalTransformations)
{
    const AffineMatrix m = {0, 1, 254, -1, 0, 508};
    for (bool compact : {false, true}) {
        for (int tag : {1, 2}) {
            ZmfReaderOver over(bodyOf(compact, kZmfRecSetGlobalTransfo,
                                      [&](ZmfRecordWriter& w) {
                                          w.BeginField(static_cast<uint8_t>(tag));
                                          w.PutMatrix(m);
                                          w.EndField();
                                          w.EndFields();
                                      }),
                               compact);
            AffineMatrix read = {};
            ASSERT_EQ(over.reader.ReadGlobalTransfo(1, &read), kZmfOk);
            EXPECT_EQ(read.b, 1.0);
            EXPECT_EQ(read.c, -1.0);
            EXPECT_EQ(read.ty, 508.0);
        }
    }
    ZmfReaderOver nothing(Bytes{}, false);
    AffineMatrix untouched = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(nothing.reader.ReadGlobalTransfo(2, &untouched), kZmfOk);
    EXPECT_EQ(untouched.a, 7.0);
}

TEST(ZmfRecordBodiesTest, JumpOverDefinitionsLandsPastThem)
{
    for (bool compact : {false, true}) {
        int32_t afterJump = 0;
        const Bytes bytes = ZmfWriteWith(2, compact, [&](ZmfRecordWriter& w) {
            ASSERT_EQ(w.WriteEmptyRecord(kZmfRecEndGroup, nullptr), kZmfOk);
            int32_t target = 0;
            ASSERT_EQ(w.WriteJumpAbsolute(&target), kZmfOk);
            // Bytes a reader must not take as records.
            w.BeginRecord(kZmfRecComment);
            w.PutBytes("xxxxxxxxxxxxxxxxxxxx", 20);
            ASSERT_EQ(w.EndRecord(nullptr), kZmfOk);
            ASSERT_EQ(w.WriteEmptyRecord(kZmfRecEndGroup, &afterJump), kZmfOk);
            ASSERT_EQ(w.PatchJump(target, afterJump), kZmfOk);
            ASSERT_EQ(w.WriteEmptyRecord(kZmfRecEndPage, nullptr), kZmfOk);
        });
        ZmfReaderOver over(bytes, compact);
        int type = 0, marker = 0, atEnd = 0;
        std::vector<int> seen;
        for (;;) {
            ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
            if (atEnd)
                break;
            seen.push_back(type);
            if (type == kZmfRecJumpAbsolute) {
                int32_t offset = 0;
                ASSERT_EQ(over.reader.ReadJumpAbsolute(&offset), kZmfOk);
                EXPECT_EQ(offset, afterJump);
                ASSERT_EQ(over.reader.EndRecord(), kZmfOk);
                ASSERT_EQ(over.in.Seek(offset), offset);
                continue;
            }
            ASSERT_EQ(over.reader.SkipRecord(), kZmfOk);
        }
        EXPECT_EQ(seen, (std::vector<int>{14, 111, 14, 10})) << compact;
    }
}

} // namespace

namespace {

Bytes procedureChunk(bool compact, int16_t headType, int16_t headSizeAdjust)
{
    ZmfMemFile file;
    LONG end = 0;
    {
        ZmfOutStream out(file.Stream(), 2);
        ZmfRecordWriter w(&out, compact);
        EXPECT_EQ(out.CreateChunk(kZmfChunkProcedure, nullptr), kZmfOk);
        w.BeginRecord(headType);
        w.BeginField(1);
        w.PutU32(1);
        w.PutRect({0, 2540, 5080, 0});
        w.PutU32(2);
        w.PutU16(3);
        w.PutU32(4);
        w.EndField();
        w.EndFields();
        EXPECT_EQ(w.EndRecord(nullptr), kZmfOk);
        EXPECT_EQ(w.WriteEmptyRecord(kZmfRecEndSection, nullptr), kZmfOk);
        EXPECT_EQ(out.CloseChunk(kZmfChunkProcedure), kZmfOk);
        end = out.Tell();
    }
    Bytes bytes = file.Bytes(end);
    bytes[8] = static_cast<uint8_t>(bytes[8] + headSizeAdjust);
    return bytes;
}

TEST(ZmfRecordBodiesTest, ProcedureHeaderLeavesTheChunkEnteredAtItsFirstRecord)
{
    for (bool compact : {false, true}) {
        ZmfReaderOver over(procedureChunk(compact, kZmfRecBeginProcedure, 0), compact);
        ZmfProcedureHeader header;
        ASSERT_EQ(over.reader.ReadProcedureHeader(0, &header), kZmfOk) << compact;
        EXPECT_EQ(header.bounds.top, 2540);
        EXPECT_EQ(header.value3, 3);
        EXPECT_EQ(header.value4, 4u);
        int type = 0, marker = 0, atEnd = 0;
        ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
        EXPECT_EQ(type, kZmfRecEndSection);
        ASSERT_EQ(over.reader.SkipRecord(), kZmfOk);
        ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
        EXPECT_EQ(atEnd, 1);
        EXPECT_EQ(over.reader.LeaveProcedure(), kZmfOk);
        EXPECT_EQ(over.reader.LeaveProcedure(), kZmfUnreadable);
    }
}

TEST(ZmfRecordBodiesTest, ProcedureWithAnotherHeadRecordIsRefused)
{
    struct Case {
        const char* name;
        int16_t type;
        int16_t sizeAdjust;
    };
    for (const Case c : {Case{"head is a page", kZmfRecBeginPage, 0}, Case{"head size past the chunk", 17, 100},
                         Case{"head size below its header", 17, -36}}) {
        ZmfReaderOver over(procedureChunk(false, c.type, c.sizeAdjust), false);
        ZmfProcedureHeader header;
        EXPECT_EQ(over.reader.ReadProcedureHeader(0, &header), kZmfWriteFailed) << c.name;
        EXPECT_EQ(over.in.OpenChunks(), 0) << c.name;
    }
}

} // namespace

namespace {

TEST(ZmfRecordBodiesTest, TintsKeepTheirPlacesInBothForms)
{
    struct Case {
        bool compact;
        int kind;
        int32_t expectedKind;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {false, 3, 3, {1, -2, 3, 4, 5, 6, 7, 8, 9}},
        {true, 2, 2, {1, -2, 3, 0, 0, 0, 4, 5, 6}},
        {false, 9, 0, {1, -2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        ZmfReaderOver over(bodyOf(c.compact, kZmfRecPushTint,
                                  [&](ZmfRecordWriter& w) {
                                      w.BeginField(1);
                                      w.PutU8(static_cast<uint8_t>(c.kind));
                                      w.PutU8(0xAA);
                                      for (int v = 1; v <= (c.compact ? 6 : 9); ++v)
                                          w.PutI16(static_cast<int16_t>(v == 2 ? -2 : v));
                                      w.PutU32(77);
                                      w.EndField();
                                      w.EndFields();
                                  }),
                           c.compact);
        ZmfTintBody body;
        ASSERT_EQ(over.reader.ReadPushTint(&body), kZmfOk) << c.compact << " " << c.kind;
        EXPECT_EQ(body.kind, c.expectedKind);
        EXPECT_EQ(std::vector<int32_t>(body.values, body.values + 9), c.expected) << c.compact;
        EXPECT_EQ(body.value, 77u);
    }
}

TEST(ZmfRecordBodiesTest, TextStreamDropsItsSecondByte)
{
    ZmfReaderOver over(bodyOf(false, kZmfRecBeginTextStream,
                              [](ZmfRecordWriter& w) {
                                  w.BeginField(1);
                                  w.PutU8(1);
                                  w.PutU8(0xFF);
                                  w.PutRect({1, 2, 3, 4});
                                  w.PutU16(2);
                                  w.PutU16(5);
                                  w.PutU32(6);
                                  w.EndField();
                                  w.EndFields();
                              }),
                       false);
    ZmfTextStreamBody body;
    ASSERT_EQ(over.reader.ReadBeginTextStream(&body), kZmfOk);
    EXPECT_EQ(body.flag, 1);
    EXPECT_EQ(body.bounds.bottom, 4);
    EXPECT_EQ(body.frames, 2);
    EXPECT_EQ(body.paragraphs, 5);
    EXPECT_EQ(body.value, 6u);
}

} // namespace
