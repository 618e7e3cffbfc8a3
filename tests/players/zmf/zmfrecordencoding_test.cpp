#include "zmfrecord_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes le16(int value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

Bytes le32(int64_t value)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes f64(double value)
{
    uint64_t bits = 0;
    memcpy(&bits, &value, 8);
    Bytes bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return bytes;
}

TEST(ZmfRecordWriterTest, TaggedRecordBytes)
{
    const Bytes bytes = ZmfWriteWith(2, false, [](ZmfRecordWriter& w) {
        w.BeginRecord(kZmfRecBeginGroup);
        w.BeginField(1);
        w.PutRect({1, 2, 3, 4});
        w.PutU16(5);
        w.PutU32(6);
        w.PutU32(7);
        w.EndField();
        w.EndFields();
        int32_t start = -1;
        ASSERT_EQ(w.EndRecord(&start), kZmfOk);
        EXPECT_EQ(start, 0);
    });
    EXPECT_EQ(bytes, cat({le16(34), le16(13), {1}, le16(29), le32(1), le32(2), le32(3), le32(4), le16(5), le32(6),
                          le32(7), {255}}));
}

TEST(ZmfRecordWriterTest, CompactRecordNegatesTypeNarrowsCoordinatesAndPadsOddLength)
{
    const Bytes bytes = ZmfWriteWith(2, true, [](ZmfRecordWriter& w) {
        w.BeginRecord(kZmfRecBeginTextObject);
        w.BeginField(1);
        w.PutRect({254, 508, -254, 0});
        w.PutU8(9);
        w.EndField();
        w.EndFields();
        ASSERT_EQ(w.EndRecord(nullptr), kZmfOk);
        ASSERT_EQ(w.WriteEmptyRecord(kZmfRecEndTextObject, nullptr), kZmfOk);
    });
    EXPECT_EQ(bytes, cat({le16(14), le16(-70), le16(1), le16(2), le16(-1), le16(0), {9, 0}, le16(4), le16(-71)}));
}

TEST(ZmfRecordWriterTest, CompactCoordinateOutsideSixteenBitsIsRefused)
{
    ZmfWriteWith(2, true, [](ZmfRecordWriter& w) {
        w.BeginRecord(kZmfRecBeginGroup);
        w.PutCoord(32767 * 254);
        EXPECT_EQ(w.Status(), kZmfOk);
        w.PutCoord(32768 * 254);
        EXPECT_EQ(w.Status(), kZmfWriteFailed);
        EXPECT_EQ(w.EndRecord(nullptr), kZmfWriteFailed);
    });
}

// Each value form, in both file forms: the bytes written and the value read back.
TEST(ZmfRecordEncodingTest, ValueFormsWriteTheirBytesAndReadBack)
{
    struct Case {
        const char* name;
        bool compact;
        std::function<void(ZmfRecordWriter&)> write;
        Bytes expected;
        std::function<void(ZmfRecordReader&)> check;
    };
    const AffineMatrix shear = {1.5, 0.25, 2540.0, -0.5, 2.0, -508.0};
    const Case cases[] = {
        {"C tagged", false, [](ZmfRecordWriter& w) { w.PutCoord(-1); }, le32(-1),
         [](ZmfRecordReader& r) {
             int32_t v = 0;
             ASSERT_EQ(r.ReadCoord(&v), kZmfOk);
             EXPECT_EQ(v, -1);
         }},
        {"C compact", true, [](ZmfRecordWriter& w) { w.PutCoord(-254); }, le16(-1),
         [](ZmfRecordReader& r) {
             int32_t v = 0;
             ASSERT_EQ(r.ReadCoord(&v), kZmfOk);
             EXPECT_EQ(v, -254);
         }},
        {"A tagged", false, [](ZmfRecordWriter& w) { w.PutAngle(90000000); }, le32(90000000),
         [](ZmfRecordReader& r) {
             int32_t v = 0;
             ASSERT_EQ(r.ReadAngles(&v, 1), kZmfOk);
             EXPECT_EQ(v, 90000000);
         }},
        {"A compact", true, [](ZmfRecordWriter& w) { w.PutAngle(90000000); }, le32(900),
         [](ZmfRecordReader& r) {
             int32_t v = 0;
             ASSERT_EQ(r.ReadAngles(&v, 1), kZmfOk);
             EXPECT_EQ(v, 90000000);
         }},
        {"V tagged", false, [](ZmfRecordWriter& w) { w.PutValue(-70000); }, le32(-70000),
         [](ZmfRecordReader& r) {
             int32_t v = 0;
             ASSERT_EQ(r.ReadValues(&v, 1), kZmfOk);
             EXPECT_EQ(v, -70000);
         }},
        {"V compact", true, [](ZmfRecordWriter& w) { w.PutValue(-300); }, le16(-300),
         [](ZmfRecordReader& r) {
             int32_t v = 0;
             ASSERT_EQ(r.ReadValues(&v, 1), kZmfOk);
             EXPECT_EQ(v, -300);
         }},
        {"L compact", true, [](ZmfRecordWriter& w) { w.PutI32(3); }, le32(3),
         [](ZmfRecordReader& r) {
             int32_t v = 0;
             ASSERT_EQ(r.ReadLength(&v), kZmfOk);
             EXPECT_EQ(v, 762);
         }},
        {"P and R tagged", false,
         [](ZmfRecordWriter& w) {
             w.PutPoint({7, -8});
             w.PutRect({1, 2, 3, 4});
         },
         cat({le32(7), le32(-8), le32(1), le32(2), le32(3), le32(4)}),
         [](ZmfRecordReader& r) {
             POINT p = {};
             RECT rc = {};
             ASSERT_EQ(r.ReadPoint(&p), kZmfOk);
             ASSERT_EQ(r.ReadRect(&rc), kZmfOk);
             EXPECT_EQ(p.y, -8);
             EXPECT_EQ(rc.right, 3);
         }},
        {"M identity", false, [](ZmfRecordWriter& w) { w.PutMatrix({1, 0, 0, 0, 1, 0}); }, le16(1),
         [](ZmfRecordReader& r) {
             AffineMatrix m = {9, 9, 9, 9, 9, 9};
             int kind = 0;
             ASSERT_EQ(r.ReadMatrix(&m, &kind), kZmfOk);
             EXPECT_EQ(kind, 1);
             EXPECT_EQ(m.a, 1.0);
             EXPECT_EQ(m.b, 0.0);
             EXPECT_EQ(m.tx, 0.0);
         }},
        {"M tagged", false, [=](ZmfRecordWriter& w) { w.PutMatrix(shear); },
         cat({le16(2), f64(1.5), f64(0.25), f64(2540.0), f64(-0.5), f64(2.0), f64(-508.0)}),
         [=](ZmfRecordReader& r) {
             AffineMatrix m = {};
             ASSERT_EQ(r.ReadMatrix(&m, nullptr), kZmfOk);
             EXPECT_EQ(m.b, shear.b);
             EXPECT_EQ(m.c, shear.c);
             EXPECT_EQ(m.tx, shear.tx);
             EXPECT_EQ(m.ty, shear.ty);
         }},
        {"M compact keeps translations in file units", true, [=](ZmfRecordWriter& w) { w.PutMatrix(shear); },
         cat({le16(2), f64(1.5), f64(0.25), f64(10.0), f64(-0.5), f64(2.0), f64(-2.0)}),
         [=](ZmfRecordReader& r) {
             AffineMatrix m = {};
             ASSERT_EQ(r.ReadMatrix(&m, nullptr), kZmfOk);
             EXPECT_EQ(m.a, shear.a);
             EXPECT_EQ(m.tx, shear.tx);
             EXPECT_EQ(m.ty, shear.ty);
         }},
        {"S", false, [](ZmfRecordWriter& w) { w.PutString("Layer 1", 7); },
         cat({le16(7), Bytes{'L', 'a', 'y', 'e', 'r', ' ', '1'}}),
         [](ZmfRecordReader& r) {
             std::string text;
             ASSERT_EQ(r.ReadString(nullptr, 0, &text), kZmfOk);
             EXPECT_EQ(text, "Layer 1");
         }},
        {"path compact", true,
         [](ZmfRecordWriter& w) {
             const POINT points[2] = {{254, 0}, {0, -508}};
             const BYTE types[2] = {0x00, 0x41};
             w.PutPath(2, points, types);
         },
         cat({le16(2), le16(1), le16(0), le16(0), le16(-2), {0x00, 0x41}}),
         [](ZmfRecordReader& r) {
             std::vector<POINT> points;
             std::vector<BYTE> types;
             ASSERT_EQ(r.ReadPath(&points, &types), kZmfOk);
             ASSERT_EQ(points.size(), 2u);
             EXPECT_EQ(points[1].y, -508);
             EXPECT_EQ(types[1], 0x41);
         }},
        {"clip rectangle", false,
         [](ZmfRecordWriter& w) {
             ZmfClipShape shape;
             shape.kind = 3;
             shape.values[0] = 40; // top
             shape.values[1] = 10; // left
             shape.values[2] = 20; // bottom
             shape.values[3] = 30; // right
             w.PutClipShape(shape);
         },
         cat({le16(3), le32(10), le32(40), le32(30), le32(20)}),
         [](ZmfRecordReader& r) {
             ZmfClipShapeData shape;
             ASSERT_EQ(r.ReadClipShape(&shape), kZmfOk);
             EXPECT_EQ(shape.kind, 3);
             EXPECT_EQ(shape.values[0], 40);
             EXPECT_EQ(shape.values[1], 10);
             EXPECT_EQ(shape.values[2], 20);
             EXPECT_EQ(shape.values[3], 30);
         }},
    };
    for (const Case& c : cases) {
        const Bytes bytes = ZmfWriteWith(2, c.compact, [&](ZmfRecordWriter& w) {
            w.BeginRecord(kZmfRecComment);
            c.write(w);
            ASSERT_EQ(w.EndRecord(nullptr), kZmfOk) << c.name;
        });
        ASSERT_GE(bytes.size(), 4u) << c.name;
        const Bytes body(bytes.begin() + 4, bytes.begin() + 4 + static_cast<long>(c.expected.size()));
        EXPECT_EQ(body, c.expected) << c.name;
        ZmfReaderOver over(Bytes(bytes.begin() + 4, bytes.end()), c.compact);
        SCOPED_TRACE(c.name);
        c.check(over.reader);
    }
}

TEST(ZmfRecordEncodingTest, SwappedFilesRoundTripEveryWidth)
{
    const Bytes bytes = ZmfWriteWith(4, false, [](ZmfRecordWriter& w) {
        w.BeginRecord(kZmfRecTextFrame);
        w.BeginField(1);
        w.PutU16(1);
        w.PutPoint({0x01020304, -2});
        w.EndField();
        w.BeginField(2);
        w.PutPoint({5, 6});
        w.PutMatrix({2, 0, 7, 0, 2, 8});
        w.EndField();
        w.EndFields();
        ASSERT_EQ(w.EndRecord(nullptr), kZmfOk);
    });
    // Size and type big-endian, then the first field's tag and big-endian length.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 7), (Bytes{0, static_cast<uint8_t>(bytes.size()), 0, 98, 1, 0, 13}));
    ZmfReaderOver over(bytes, false, true);
    int type = 0, marker = 0, atEnd = 0;
    ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
    EXPECT_EQ(type, kZmfRecTextFrame);
    ZmfTextFrameBody body;
    ASSERT_EQ(over.reader.ReadTextFrame(&body), kZmfOk);
    ASSERT_EQ(body.points.size(), 1u);
    EXPECT_EQ(body.points[0].x, 0x01020304);
    EXPECT_EQ(body.points[0].y, -2);
    EXPECT_EQ(body.origin.y, 6);
    EXPECT_EQ(body.matrix.ty, 8.0);
    EXPECT_EQ(over.reader.SkipRecord(), kZmfOk);
}

TEST(ZmfRecordEncodingTest, LongRecordUsesTheEscapeAndReadsBack)
{
    std::vector<POINT> points(5000);
    std::vector<BYTE> types(5000, 0x40);
    for (int i = 0; i < 5000; ++i)
        points[static_cast<size_t>(i)] = {i, -i};
    const Bytes bytes = ZmfWriteWith(2, false, [&](ZmfRecordWriter& w) {
        w.BeginRecord(kZmfRecPolyCurve);
        w.BeginField(2);
        w.PutPath(5000, points.data(), types.data());
        w.EndField();
        w.EndFields();
        ASSERT_EQ(w.EndRecord(nullptr), kZmfOk);
        ASSERT_EQ(w.WriteEmptyRecord(kZmfRecEndPage, nullptr), kZmfOk);
    });
    const int32_t size = 8 + 3 + 2 + 5000 * 9 + 1;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), cat({le16(-32768), le32(size), le16(67)}));
    ZmfReaderOver over(bytes, false);
    int type = 0, marker = 0, atEnd = 0;
    ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
    EXPECT_EQ(type, kZmfRecPolyCurve);
    std::vector<POINT> readPoints;
    std::vector<BYTE> readTypes;
    ASSERT_EQ(over.reader.ReadFields({nullptr, [&]() { return over.reader.ReadPath(&readPoints, &readTypes); }}),
              kZmfOk);
    EXPECT_EQ(readPoints.size(), 5000u);
    EXPECT_EQ(readPoints[4999].y, -4999);
    ASSERT_EQ(over.reader.SkipRecord(), kZmfOk);
    EXPECT_EQ(over.in.Tell(), size);
    ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
    EXPECT_EQ(type, kZmfRecEndPage);
    ASSERT_EQ(over.reader.SkipRecord(), kZmfOk);
    ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
    EXPECT_EQ(atEnd, 1);
}

TEST(ZmfRecordReaderTest, RecordHeaders)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int32_t startAt;
        int result;
        int type;
        int marker;
        int32_t end;
    };
    const Case cases[] = {
        {"plain", cat({le16(4), le16(9)}), 0, kZmfOk, 9, 0, 4},
        {"marked compact type", cat({le16(4), le16(-70)}), 0, kZmfOk, 70, 1, 4},
        {"pad byte at an odd offset counts", cat({{0x55}, {0xEE}, le16(6), le16(10), {0}}), 1, kZmfOk, 10, 0, 7},
        {"escape size", cat({le16(-1), le32(70000), le16(2)}), 0, kZmfOk, 2, 0, 70000},
        {"size below its header", cat({le16(3), le16(9)}), 0, kZmfUnreadable, 0, 0, 0},
        {"zero size", cat({le16(0), le16(9)}), 0, kZmfUnreadable, 0, 0, 0},
        {"escape size below its header", cat({le16(-1), le32(6), le16(2)}), 0, kZmfUnreadable, 0, 0, 0},
        {"end past the list", cat({le16(40), le16(9)}), 0, kZmfUnreadable, 0, 0, 0},
        {"truncated size", {4}, 0, kZmfUnreadable, 0, 0, 0},
        {"truncated type", cat({le16(4), {9}}), 0, kZmfUnreadable, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.bytes;
        if (c.end > static_cast<int32_t>(bytes.size()))
            bytes.resize(static_cast<size_t>(c.end));
        ZmfReaderOver over(bytes, false);
        if (std::string(c.name) == "end past the list")
            over.reader.SetListEnd(20);
        over.in.Seek(c.startAt);
        int type = -1, marker = -1, atEnd = -1;
        EXPECT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), c.result) << c.name;
        if (c.result != kZmfOk) {
            EXPECT_EQ(over.reader.SkipRecord(), kZmfUnreadable) << c.name;
            continue;
        }
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(marker, c.marker) << c.name;
        EXPECT_EQ(atEnd, 0) << c.name;
        EXPECT_EQ(over.reader.GetRecordStart(), c.startAt) << c.name;
        ASSERT_EQ(over.reader.SkipRecord(), kZmfOk) << c.name;
        EXPECT_EQ(over.in.Tell(), c.end) << c.name;
    }
}

TEST(ZmfRecordReaderTest, HeaderAtTheListEndReadsNothing)
{
    ZmfReaderOver over(cat({le16(4), le16(9)}), false);
    over.reader.SetListEnd(0);
    int type = -1, marker = -1, atEnd = 0;
    ASSERT_EQ(over.reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
    EXPECT_EQ(atEnd, 1);
    EXPECT_EQ(over.in.Tell(), 0);
    EXPECT_EQ(over.reader.EndRecord(), kZmfUnreadable);
}

TEST(ZmfRecordReaderTest, FieldLists)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
        int32_t first;
        int32_t second;
        int32_t after; // position after the list
    };
    const Case cases[] = {
        {"empty list keeps defaults", {255}, kZmfOk, 0, 0, 1},
        {"both fields", cat({{1}, le16(7), le32(11), {2}, le16(7), le32(22), {255}}), kZmfOk, 11, 22, 15},
        {"any order, repeated field wins", cat({{2}, le16(7), le32(22), {1}, le16(7), le32(11), {2}, le16(7), le32(33), {255}}),
         kZmfOk, 11, 33, 22},
        {"unknown tag skipped by its length", cat({{9}, le16(5), {0xAA, 0xBB}, {1}, le16(7), le32(11), {255}}), kZmfOk, 11,
         0, 13},
        {"unknown empty field", cat({{7}, le16(3), {1}, le16(7), le32(11), {255}}), kZmfOk, 11, 0, 11},
        {"field shorter than its header", cat({{7}, le16(2), {255}}), kZmfUnreadable, 0, 0, -1},
        {"unknown field past the end", cat({{7}, le16(200), {255}}), kZmfUnreadable, 0, 0, -1},
        {"missing end byte", cat({{1}, le16(7), le32(11)}), kZmfUnreadable, 11, 0, -1},
    };
    for (const Case& c : cases) {
        ZmfReaderOver over(c.bytes, false);
        int32_t first = 0, second = 0;
        ZmfRecordReader& r = over.reader;
        const int result = r.ReadFields({[&]() { return r.ReadI32(&first); }, [&]() { return r.ReadI32(&second); }});
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
        if (c.after >= 0) {
            EXPECT_EQ(over.in.Tell(), c.after) << c.name;
        }
    }
}

TEST(ZmfRecordReaderTest, CompactFieldsFollowEachOtherInOrder)
{
    ZmfReaderOver over(cat({le32(11), le32(22)}), true);
    int32_t first = 0, second = 0;
    ZmfRecordReader& r = over.reader;
    ASSERT_EQ(r.ReadFields({[&]() { return r.ReadI32(&first); }, [&]() { return r.ReadI32(&second); }}), kZmfOk);
    EXPECT_EQ(first, 11);
    EXPECT_EQ(second, 22);
}

TEST(ZmfRecordReaderTest, Colours)
{
    struct Case {
        const char* name;
        bool compact;
        Bytes bytes;
        int result;
        WORD model;
        WORD palette;
        Bytes comp;
    };
    const Case cases[] = {
        {"spot words", false, cat({{1}, le16(5), {1, 3}, {2}, le16(7), le16(12), le16(80), {255}}), kZmfOk, 1, 3,
         {12, 0, 80, 0}},
        {"cmyk", false, cat({{1}, le16(5), {2, 0}, {2}, le16(7), {10, 20, 30, 40}, {255}}), kZmfOk, 2, 0, {10, 20, 30, 40}},
        {"cmy drops the fourth byte", false, cat({{1}, le16(5), {4, 0}, {2}, le16(7), {1, 2, 3, 4}, {255}}), kZmfOk, 4, 0,
         {1, 2, 3, 0}},
        {"rgb reversed", false, cat({{1}, le16(5), {5, 1}, {2}, le16(6), {0xAA, 0xBB, 0xCC}, {255}}), kZmfOk, 5, 1,
         {0xCC, 0xBB, 0xAA, 0}},
        {"hsb word and bytes", false, cat({{1}, le16(5), {6, 0}, {2}, le16(7), le16(300), {50, 60}, {255}}), kZmfOk, 6, 0,
         {0x2C, 0x01, 50, 60}},
        {"black and white widened", false, cat({{1}, le16(5), {8, 0}, {2}, le16(4), {1}, {255}}), kZmfOk, 8, 0, {1, 0, 0, 0}},
        {"grey", false, cat({{1}, le16(5), {9, 0}, {2}, le16(4), {77}, {255}}), kZmfOk, 9, 0, {77, 0, 0, 0}},
        {"model 10 becomes 0", false, cat({{1}, le16(5), {10, 0}, {255}}), kZmfOk, 0, 0, {0, 0, 0, 0}},
        {"model 11 becomes 0", false, cat({{1}, le16(5), {11, 2}, {255}}), kZmfOk, 0, 2, {0, 0, 0, 0}},
        {"model 12 fails", false, cat({{1}, le16(5), {12, 0}, {255}}), kZmfUnreadable, 0, 0, {0, 0, 0, 0}},
        {"palette 9 becomes 0", false, cat({{1}, le16(5), {9, 9}, {255}}), kZmfOk, 9, 0, {0, 0, 0, 0}},
        {"absent components stay zero", false, cat({{1}, le16(5), {2, 1}, {255}}), kZmfOk, 2, 1, {0, 0, 0, 0}},
        {"components of model 0 fail", false, cat({{1}, le16(5), {0, 0}, {2}, le16(4), {1}, {255}}), kZmfUnreadable, 0, 0,
         {0, 0, 0, 0}},
        {"compact rgb", true, {5, 2, 1, 2, 3}, kZmfOk, 5, 2, {3, 2, 1, 0}},
        {"compact model 0 fails", true, {0, 0, 1, 2, 3, 4}, kZmfUnreadable, 0, 0, {0, 0, 0, 0}},
        {"compact truncated", true, {2, 0, 1, 2}, kZmfUnreadable, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ZmfReaderOver over(c.bytes, c.compact);
        ColorValue colour;
        memset(&colour, 0xEE, sizeof colour);
        EXPECT_EQ(over.reader.ReadColour(&colour), c.result) << c.name;
        EXPECT_EQ(colour.model, c.model) << c.name;
        EXPECT_EQ(colour.paletteType, c.palette) << c.name;
        EXPECT_EQ(colour.entry, 0u) << c.name;
        EXPECT_EQ(Bytes(colour.comp, colour.comp + 4), c.comp) << c.name;
    }
}

TEST(ZmfRecordEncodingTest, ColoursRoundTripInBothForms)
{
    for (bool compact : {false, true}) {
        for (WORD model = 1; model <= 9; ++model) {
            ColorValue colour = {};
            colour.model = model;
            colour.paletteType = 4;
            const BYTE comp[4] = {11, 22, 33, 44};
            memcpy(colour.comp, comp, 4);
            if (model == 4 || model == 5)
                colour.comp[3] = 0;
            if (model == 8)
                memset(colour.comp + 1, 0, 3);
            if (model == 9)
                memset(colour.comp + 1, 0, 3);
            const Bytes bytes = ZmfWriteWith(2, compact, [&](ZmfRecordWriter& w) {
                w.BeginRecord(kZmfRecComment);
                w.PutColour(colour);
                ASSERT_EQ(w.EndRecord(nullptr), kZmfOk);
            });
            ZmfReaderOver over(Bytes(bytes.begin() + 4, bytes.end()), compact);
            ColorValue read = {};
            ASSERT_EQ(over.reader.ReadColour(&read), kZmfOk) << model << " " << compact;
            EXPECT_EQ(memcmp(&read, &colour, sizeof colour), 0) << model << " " << compact;
        }
    }
}

TEST(ZmfRecordWriterTest, ColourModelsWithoutAStoredFormAreRefused)
{
    ZmfWriteWith(2, false, [](ZmfRecordWriter& w) {
        ColorValue lab = {};
        lab.model = 12;
        w.BeginRecord(kZmfRecComment);
        w.PutColour(lab);
        EXPECT_EQ(w.Status(), kZmfNotStorable);
        EXPECT_EQ(w.EndRecord(nullptr), kZmfWriteFailed);
    });
}

TEST(ZmfRecordReaderTest, DamagedValues)
{
    struct Case {
        const char* name;
        bool compact;
        Bytes bytes;
        std::function<int(ZmfRecordReader&)> read;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"matrix kind 3", false, le16(3), [](ZmfRecordReader& r) { AffineMatrix m; return r.ReadMatrix(&m, nullptr); }},
        {"matrix kind 0", false, le16(0), [](ZmfRecordReader& r) { AffineMatrix m; return r.ReadMatrix(&m, nullptr); }},
        {"matrix not a number", false, cat({le16(2), f64(1), f64(nan), f64(0), f64(0), f64(1), f64(0)}),
         [](ZmfRecordReader& r) { AffineMatrix m; return r.ReadMatrix(&m, nullptr); }},
        {"matrix truncated", false, cat({le16(2), f64(1), f64(0)}),
         [](ZmfRecordReader& r) { AffineMatrix m; return r.ReadMatrix(&m, nullptr); }},
        {"clip kind 5", false, le16(5), [](ZmfRecordReader& r) { ZmfClipShapeData s; return r.ReadClipShape(&s); }},
        {"clip kind -1", false, le16(-1), [](ZmfRecordReader& r) { ZmfClipShapeData s; return r.ReadClipShape(&s); }},
        {"path longer than the data", false, cat({le16(60000), le32(1), le32(2)}),
         [](ZmfRecordReader& r) {
             std::vector<POINT> p;
             std::vector<BYTE> t;
             return r.ReadPath(&p, &t);
         }},
        {"compact angle beyond 32 bits", true, le32(30000),
         [](ZmfRecordReader& r) {
             int32_t a = 0;
             return r.ReadAngles(&a, 1);
         }},
        {"coordinate truncated", false, {1, 2},
         [](ZmfRecordReader& r) {
             int32_t v = 0;
             return r.ReadCoord(&v);
         }},
    };
    for (const Case& c : cases) {
        ZmfReaderOver over(c.bytes, c.compact);
        EXPECT_EQ(c.read(over.reader), kZmfUnreadable) << c.name;
    }
}

TEST(ZmfRecordReaderTest, ScaleThatOverflowsACoordinateFails)
{
    ZmfMemFile file(le32(0x7FFFFFFF));
    ZmfInputStream in(file.Stream(), 0);
    ZmfRecordReader reader(&in, false, 254.0);
    int32_t value = 5;
    EXPECT_EQ(reader.ReadCoord(&value), kZmfUnreadable);
}

TEST(ZmfRecordReaderTest, TranslationTables)
{
    struct Case {
        ZmfTranslation table;
        int stored;
        int result;
        int32_t delivered;
    };
    const Case cases[] = {
        {kZmfTrFountainKind, 0, kZmfOk, 1},     {kZmfTrFountainKind, 3, kZmfOk, 4},
        {kZmfTrFountainKind, 4, kZmfUnreadable, 0}, {kZmfTrFountainOption, 2, kZmfOk, 0},
        {kZmfTrThirdKind, 3, kZmfOk, 6},        {kZmfTrThirdKind, 4, kZmfOk, 7},
        {kZmfTrThirdKind, 5, kZmfUnreadable, 0}, {kZmfTrTintKind, 9, kZmfOk, 0},
        {kZmfTrTintKind, 7, kZmfOk, 7},         {kZmfTrScreenKind, 0xFFFF, kZmfOk, 0},
        {kZmfTrColourModel, 0xFFFF, kZmfUnreadable, 0},
    };
    for (const Case& c : cases) {
        int32_t delivered = -9;
        EXPECT_EQ(ZmfTranslateValue(c.table, c.stored, &delivered), c.result) << c.table << " " << c.stored;
        EXPECT_EQ(delivered, c.delivered) << c.table << " " << c.stored;
    }
    int32_t delivered = 0;
    EXPECT_EQ(ZmfTranslate(kZmfTrStopKind, 4, &delivered), kZmfNoTranslation);
}

} // namespace
