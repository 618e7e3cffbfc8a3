// The stored form of a paragraph: exact bytes, round trips with handles and placements, and
// damaged content refused or repaired.
#include "text/textpara.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "platform/system/littleendian.h"
#include "tests/text/textfixture.h"
#include "text/text_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using texttest::ParaStream;
using texttest::ReadProc;
using texttest::WriteProc;

ParaStream WriteContent(const CTextPara& para)
{
    ParaStream s;
    DWORD counter = 0;
    EXPECT_TRUE(para.WriteStreamContent(&s, WriteProc, &counter));
    EXPECT_EQ(counter, s.bytes.size());
    return s;
}

std::unique_ptr<CTextPara> ReadContent(ParaStream& s, BOOL* ok)
{
    auto para = std::make_unique<CTextPara>(nullptr, nullptr, "", -1);
    s.pos = s.fillPos = s.outlinePos = 0;
    *ok = para->ReadStreamContent(&s, ReadProc, nullptr);
    return para;
}

std::vector<uint8_t> Le32(uint32_t v)
{
    std::vector<uint8_t> b(4);
    platform::LePut32(b.data(), v);
    return b;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

TEST(TextParaStreamTest, ExactBytesOfThreeCharactersSharingOneRecord)
{
    CTextPara para(nullptr, nullptr, "abc", -1);
    CharAttrRecord r{};
    r.flags = kCharSize;
    r.size = 0x01020304;
    const LONG index = para.records().StoreCharRecord(r);
    ASSERT_EQ(index, 1);
    for (LONG i = 0; i < 3; ++i)
        para.SetCellCharRecord(i, index);
    ASSERT_TRUE(para.CompactCharRecords(TRUE));
    const ParaStream s = WriteContent(para);

    std::vector<uint8_t> expected = Le32(2);
    std::vector<uint8_t> record0(60, 0);
    record0[56] = 1; // the permanent use
    Append(expected, record0);
    std::vector<uint8_t> record1(60, 0);
    record1[0] = 4;                                   // flags: size
    platform::LePut32(record1.data() + 12, 0x01020304); // size
    record1[56] = 3;                                  // three cells
    Append(expected, record1);
    Append(expected, Le32(3));
    for (char c : {'a', 'b', 'c'}) {
        Append(expected, Le32(0));                       // width
        Append(expected, {static_cast<uint8_t>(c), 0, 0, 0}); // code, spare
        Append(expected, Le32(1u << 16));                // record 1
    }
    Append(expected, Le32(0)); // no placements
    EXPECT_EQ(s.bytes, expected);
    EXPECT_TRUE(s.fills.empty());
}

TEST(TextParaStreamTest, RoundTripWithHandlesPlacementsAndFreeSlots)
{
    CTextPara para(nullptr, nullptr, "hello world", -1);
    WFillHandle fill(FALSE);
    WOutlineHandle outline(TRUE);
    TextAttrSet attrs{};
    attrs.marks = kTxtMarkFill | kTxtMarkOutline | kTxtMarkFont;
    attrs.fill = &fill;
    attrs.outline = &outline;
    attrs.font = 3;
    ASSERT_TRUE(para.SetCellAttrsFromSet(1, FALSE, &attrs, TRUE));
    attrs.marks = kTxtMarkFill;
    ASSERT_TRUE(para.SetCellAttrsFromSet(2, FALSE, &attrs, TRUE));
    attrs.marks = kTxtMarkSize;
    attrs.size = 999;
    ASSERT_TRUE(para.SetCellAttrsFromSet(4, FALSE, &attrs, TRUE));
    para.SetCellCharRecord(2, 0); // a free slot between live ones, with no handles written
    TxtSetCellKerning(*para.CellAt(6), -7);
    para.CellAt(3)->width = 1234;
    ASSERT_TRUE(para.CreatePlacements());
    para.PlacementAt(5)->rotation = -45;
    para.PlacementAt(10)->pathShift = 77;

    ParaStream s = WriteContent(para);
    EXPECT_EQ(s.fills.size(), 1u) << "only live records carry handles";
    EXPECT_EQ(s.outlines.size(), 1u);
    BOOL ok = FALSE;
    auto copy = ReadContent(s, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(copy->length(), para.length());
    EXPECT_EQ(copy->records().attrRecordCount(), para.records().attrRecordCount());
    const CharAttrRecord& r = copy->records().Record(TxtCellRecord(*copy->CellAt(1)));
    ASSERT_NE(r.fill, nullptr);
    EXPECT_TRUE(r.fill->GetRecord() != nullptr);
    EXPECT_NE(r.outline, nullptr);
    EXPECT_EQ(r.font, 3);
    EXPECT_EQ(TxtCellKerning(*copy->CellAt(6)), -7);
    EXPECT_EQ(copy->CellAt(3)->width, 1234);
    ASSERT_NE(copy->placements(), nullptr);
    EXPECT_EQ(copy->PlacementAt(5)->rotation, -45);
    EXPECT_EQ(copy->PlacementAt(10)->pathShift, 77);

    // Written again, the copy gives the same bytes.
    const ParaStream again = WriteContent(*copy);
    EXPECT_EQ(again.bytes, s.bytes);
}

TEST(TextParaStreamTest, StyleNumberAndByteCountOfTheWholeParagraph)
{
    CTextPara para(nullptr, nullptr, "xy", 4321);
    ParaStream s;
    DWORD counter = 999;
    ASSERT_TRUE(para.Write(&s, WriteProc, &counter));
    EXPECT_EQ(counter, s.bytes.size());
    EXPECT_EQ(platform::LeGetI32(s.bytes.data()), 4321);

    DWORD readCounter = 0;
    CTextPara copy(nullptr, nullptr, &s, ReadProc, &readCounter);
    ASSERT_TRUE(copy.valid());
    EXPECT_EQ(copy.style(), 4321);
    EXPECT_EQ(readCounter, s.bytes.size());
    EXPECT_EQ(copy.length(), 2);
}

TEST(TextParaStreamTest, DamagedContentIsRefused)
{
    CTextPara para(nullptr, nullptr, "abc", -1);
    const ParaStream good = WriteContent(para);
    const size_t cellCountAt = 4 + 60;

    struct Case {
        const char* defect;
        size_t at;      // where to patch a 32-bit value (SIZE_MAX: nowhere)
        uint32_t value;
        size_t cutTo;   // length to cut the stream to (SIZE_MAX: keep)
    } const cases[] = {
        {"no records", 0, 0, SIZE_MAX},
        {"negative record count", 0, 0xFFFFFFFFu, SIZE_MAX},
        {"more records than cells can name", 0, 4097, SIZE_MAX},
        {"more cells than a paragraph holds", cellCountAt, 32001, SIZE_MAX},
        {"negative cell count", cellCountAt, 0x80000000u, SIZE_MAX},
        {"cut inside a record", SIZE_MAX, 0, 30},
        {"cut inside the cells", SIZE_MAX, 0, cellCountAt + 4 + 20},
        {"cut before the placement flag", SIZE_MAX, 0, good.bytes.size() - 4},
    };
    for (const Case& c : cases) {
        ParaStream s;
        s.bytes = good.bytes;
        if (c.at != SIZE_MAX)
            platform::LePut32(s.bytes.data() + c.at, c.value);
        if (c.cutTo != SIZE_MAX)
            s.bytes.resize(c.cutTo);
        BOOL ok = TRUE;
        auto read = ReadContent(s, &ok);
        EXPECT_FALSE(ok) << c.defect;
    }
}

TEST(TextParaStreamTest, UseCountsComeFromTheCells)
{
    CTextPara para(nullptr, nullptr, "abcd", -1);
    WFillHandle fill(FALSE);
    TextAttrSet attrs{};
    attrs.marks = kTxtMarkFill;
    attrs.fill = &fill;
    ASSERT_TRUE(para.SetCellAttrsFromSet(0, FALSE, &attrs, TRUE));
    ASSERT_TRUE(para.CompactCharRecords(TRUE));
    ParaStream s = WriteContent(para);
    // Record 1 claims 9 uses; the last cell names a record past the table.
    s.bytes[4 + 60 + 56] = 9;
    const size_t lastCellFlags = 4 + 120 + 4 + 3 * 12 + 8;
    platform::LePut32(s.bytes.data() + lastCellFlags, 7u << 16);
    BOOL ok = FALSE;
    auto read = ReadContent(s, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read->records().Record(1).useCount, 1);
    EXPECT_EQ(read->records().Record(0).useCount, 4);
    EXPECT_EQ(TxtCellRecord(*read->CellAt(3)), 0);
    // Deleting the one cell frees the record and its fill without touching anything else.
    read->RemoveCell(0);
    EXPECT_EQ(read->records().Record(1).useCount, 0);
    EXPECT_EQ(read->records().Record(1).fill, nullptr);
}

TEST(TextParaStreamTest, WriteStopsAtTheFirstFailure)
{
    CTextPara para(nullptr, nullptr, "abcdef", -1);
    for (size_t cut : {size_t{0}, size_t{10}, size_t{64}, size_t{100}}) {
        ParaStream s;
        s.failAfter = cut;
        EXPECT_FALSE(para.WriteStreamContent(&s, WriteProc, nullptr)) << cut;
        EXPECT_LE(s.bytes.size(), cut);
    }
}

} // namespace

namespace {

std::vector<uint8_t> Le16(uint16_t v)
{
    std::vector<uint8_t> b(2);
    platform::LePut16(b.data(), v);
    return b;
}

// 36 bytes of a short record.
std::vector<uint8_t> ShortRecord(uint16_t flags, int16_t font, uint32_t face, uint16_t packed, int16_t size,
                                 int16_t rotation, uint32_t fill, int16_t horz, int16_t useCount)
{
    std::vector<uint8_t> b;
    Append(b, Le16(flags));
    Append(b, Le16(static_cast<uint16_t>(font)));
    Append(b, Le32(face));
    Append(b, Le16(packed));
    Append(b, Le16(static_cast<uint16_t>(size)));
    Append(b, Le16(static_cast<uint16_t>(rotation)));
    Append(b, Le32(fill));
    Append(b, Le32(0));
    Append(b, Le16(static_cast<uint16_t>(horz)));
    Append(b, std::vector<uint8_t>(2 + 4 * 2, 0)); // vertical offset and the four metrics
    Append(b, Le16(static_cast<uint16_t>(useCount)));
    return b;
}

// "abc" sharing one record of font 7, one inch, bold underlined superscript small capitals,
// turned 45 degrees, moved 10 percent, filled: widths of a tenth of an inch, a kerning and a
// range mark.
std::unique_ptr<CTextPara> ShortSample(WFillHandle& fill)
{
    auto sample = std::make_unique<CTextPara>(nullptr, nullptr, "abc", -1);
    CTextPara& para = *sample;
    TextAttrSet attrs{};
    attrs.marks = kTxtMarkFont | kTxtMarkFace | kTxtMarkUnderline | kTxtMarkPosition | kTxtMarkCapitals |
                  kTxtMarkSize | kTxtMarkRotation | kTxtMarkHorzOffset | kTxtMarkFill;
    attrs.font = 7;
    attrs.styleWord = kTxtFaceBold | (1u << 18) | (1u << 27) | (1u << 29);
    attrs.size = 254000;
    attrs.rotation = 45000000;
    attrs.horzOffset = 10;
    attrs.fill = &fill;
    EXPECT_TRUE(para.SetCellAttrsFromSet(0, FALSE, &attrs, TRUE));
    for (LONG i = 0; i < 3; ++i) {
        para.SetCellCharRecord(i, TxtCellRecord(*para.CellAt(0)));
        para.CellAt(i)->width = 25400;
    }
    TxtSetCellKerning(*para.CellAt(0), 3);
    para.CellAt(1)->cellFlags |= kCellRangeMark;
    // The slots that growth left go.
    EXPECT_TRUE(para.CompactCharRecords(TRUE));
    return sample;
}

TEST(TextParaStreamTest, TheShortLayoutsExactBytes)
{
    WFillHandle fill(FALSE);
    const auto sample = ShortSample(fill);
    const CTextPara& para = *sample;
    ASSERT_EQ(TxtCellRecord(*para.CellAt(0)), 1);
    ParaStream s;
    DWORD counter = 0;
    ASSERT_TRUE(para.WriteStreamContentShort(&s, WriteProc, &counter));
    EXPECT_EQ(counter, s.bytes.size());
    std::vector<uint8_t> expected;
    Append(expected, Le16(2));
    Append(expected, ShortRecord(0, 0, 0, 0, 0, 0, 0, 0, 1));
    // Flags font, style, size, rotation, fill, horizontal offset; the face; underline 1 and
    // superscript 1 packed at bits 0 and 9 (the capitals are not kept); a thousand thousandths;
    // 450 tenths of a degree; the first handle kept.
    Append(expected, ShortRecord(0x5F, 7, kTxtFaceBold, 0x201, 1000, 450, 1, 10, 3));
    Append(expected, Le16(3));
    for (const auto& [code, flags] : {std::pair{'a', 0x0010}, std::pair{'b', 0x0011}, std::pair{'c', 0x0010}}) {
        Append(expected, Le16(100));
        Append(expected, Le16(0));
        Append(expected, Le16(static_cast<uint16_t>(code)));
        Append(expected, Le16(static_cast<uint16_t>(flags)));
    }
    EXPECT_EQ(s.bytes, expected);
    EXPECT_EQ(s.fills.size(), 1u);
}

TEST(TextParaStreamTest, TheShortLayoutReadsBackWhatItKeeps)
{
    WFillHandle fill(FALSE);
    const auto sample = ShortSample(fill);
    const CTextPara& para = *sample;
    ParaStream s;
    ASSERT_TRUE(para.WriteStreamContentShort(&s, WriteProc, nullptr));
    CTextPara copy(nullptr, nullptr, "", -1);
    ASSERT_TRUE(copy.ReadStreamContentShort(&s, ReadProc, nullptr));
    ASSERT_EQ(copy.length(), 3);
    const CharAttrRecord& r = copy.records().Record(TxtCellRecord(*copy.CellAt(0)));
    EXPECT_EQ(r.font, 7);
    // 1000 thousandths: 720 tenths of a point, 254000 world units.
    EXPECT_EQ(r.size, 254000);
    EXPECT_EQ(r.styleWord, kTxtFaceBold | (1u << 18) | (1u << 27)) << "no capitals";
    EXPECT_EQ(r.rotation, 45000000);
    EXPECT_EQ(r.horzOffset, 10);
    ASSERT_NE(r.fill, nullptr);
    EXPECT_TRUE(TxtFillsEqual(r.fill, &fill));
    EXPECT_EQ(r.useCount, 3);
    EXPECT_EQ(copy.CellAt(0)->width, 25400);
    EXPECT_EQ(TxtCellKerning(*copy.CellAt(0)), 0) << "no kerning";
    EXPECT_TRUE(copy.CellAt(1)->cellFlags & kCellRangeMark);
    EXPECT_EQ(copy.CellAt(2)->code, 'c');

    // 10.5 points, 37042 world units, stored as 145 thousandths, comes back through 105
    // tenths of a point.
    CTextPara twelve(nullptr, nullptr, "x", -1);
    TextAttrSet attrs{};
    attrs.marks = kTxtMarkSize;
    attrs.size = 37042;
    ASSERT_TRUE(twelve.SetCellAttrsFromSet(0, FALSE, &attrs, TRUE));
    ParaStream t;
    ASSERT_TRUE(twelve.WriteStreamContentShort(&t, WriteProc, nullptr));
    CTextPara back(nullptr, nullptr, "", -1);
    ASSERT_TRUE(back.ReadStreamContentShort(&t, ReadProc, nullptr));
    EXPECT_EQ(back.records().Record(TxtCellRecord(*back.CellAt(0))).size, 37041);
}

} // namespace
