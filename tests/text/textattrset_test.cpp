#include "text/textattrset.h"

#include "fills/fillhandle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One field of a stored record: where it is, how wide, and how to reach it in memory.
template <class Rec>
struct StoredField {
    std::string name;
    size_t offset;
    size_t width;
    std::function<void(Rec&, uint32_t)> set;
    std::function<uint32_t(const Rec&)> get;
};

#define FIELD(Rec, off, w, member)                                                              \
    StoredField<Rec>{#member, off, w,                                                            \
                     [](Rec& r, uint32_t v) { r.member = static_cast<decltype(r.member)>(v); }, \
                     [](const Rec& r) {                                                          \
                         return static_cast<uint32_t>(r.member) &                                \
                                (w == 2 ? 0xFFFFu : 0xFFFFFFFFu);                                \
                     }}

std::vector<StoredField<TextAttrSet>> setFields()
{
    using S = TextAttrSet;
    std::vector<StoredField<S>> f = {
        FIELD(S, 0, 4, marks),
        FIELD(S, 4, 4, marks2),
        FIELD(S, 16, 4, fontBlockWord0),
        FIELD(S, 20, 4, font),
        FIELD(S, 24, 4, font2),
        FIELD(S, 28, 4, font3),
        FIELD(S, 32, 4, size),
        FIELD(S, 36, 4, styleWord),
        FIELD(S, 40, 4, styleWord2),
        FIELD(S, 44, 4, styleWord3),
        FIELD(S, 48, 4, vertOffset),
        FIELD(S, 52, 4, horzOffset),
        FIELD(S, 56, 4, rotation),
        FIELD(S, 60, 4, alignment),
        FIELD(S, 64, 4, letterSpacing),
        FIELD(S, 68, 4, wideSpacing),
        FIELD(S, 72, 4, wordSpacing),
        FIELD(S, 76, 4, lineSpacing),
        FIELD(S, 80, 4, spaceBefore),
        FIELD(S, 84, 4, spaceAfter),
        FIELD(S, 88, 4, maxLetterSpacing),
        FIELD(S, 92, 4, minWordSpacing),
        FIELD(S, 96, 4, maxWordSpacing),
        FIELD(S, 100, 4, spacingUnit),
        FIELD(S, 248, 4, kerning),
        FIELD(S, 252, 2, tabCount),
        FIELD(S, 254, 2, tabOption),
        FIELD(S, 256, 2, decimalTabChar),
        FIELD(S, 1028, 4, bulletOn),
        FIELD(S, 1032, 4, bulletFillKind),
        FIELD(S, 1036, 4, bulletFont.word0),
        FIELD(S, 1040, 4, bulletFont.font),
        FIELD(S, 1044, 4, bulletFont.font2),
        FIELD(S, 1048, 4, bulletFont.font3),
        FIELD(S, 1052, 4, bulletFont.size),
        FIELD(S, 1056, 4, bulletFont.styleWord),
        FIELD(S, 1060, 4, bulletFont.styleWord2),
        FIELD(S, 1064, 4, bulletFont.styleWord3),
        FIELD(S, 1068, 4, bulletVertOffset),
        FIELD(S, 1072, 4, bulletHorzOffset),
        FIELD(S, 1076, 4, bulletRotation),
        FIELD(S, 1088, 2, bulletChar),
        FIELD(S, 1092, 4, bulletIndent),
        FIELD(S, 1096, 4, rightIndent),
        FIELD(S, 1100, 4, firstIndent),
        FIELD(S, 1104, 4, leftIndent),
        FIELD(S, 1108, 4, hyphenate),
        FIELD(S, 1112, 4, hyphenateCaps),
        FIELD(S, 1116, 4, hyphenMinWord),
        FIELD(S, 1120, 4, hyphenMinBefore),
        FIELD(S, 1124, 4, hyphenMinAfter),
        FIELD(S, 1128, 4, hyphenZone),
    };
    for (int i = 0; i < kTxtLineRecordCount; ++i) {
        const size_t at = 104 + 12 * i;
        f.push_back({"lineTable.unit", at, 4, [i](S& s, uint32_t v) { s.lineTable[i].unit = v; },
                     [i](const S& s) { return uint32_t(s.lineTable[i].unit); }});
        f.push_back({"lineTable.offset", at + 4, 4,
                     [i](S& s, uint32_t v) { s.lineTable[i].offset = v; },
                     [i](const S& s) { return uint32_t(s.lineTable[i].offset); }});
        f.push_back({"lineTable.thickness", at + 8, 4,
                     [i](S& s, uint32_t v) { s.lineTable[i].thickness = v; },
                     [i](const S& s) { return uint32_t(s.lineTable[i].thickness); }});
    }
    for (int i = 0; i < kTxtMaxTabStops; ++i) {
        const size_t at = 260 + 12 * i;
        f.push_back({"tab.leader", at, 4, [i](S& s, uint32_t v) { s.tabStops[i].leader = v; },
                     [i](const S& s) { return uint32_t(s.tabStops[i].leader); }});
        f.push_back({"tab.kind", at + 4, 4, [i](S& s, uint32_t v) { s.tabStops[i].kind = v; },
                     [i](const S& s) { return uint32_t(s.tabStops[i].kind); }});
        f.push_back({"tab.position", at + 8, 4,
                     [i](S& s, uint32_t v) { s.tabStops[i].position = v; },
                     [i](const S& s) { return uint32_t(s.tabStops[i].position); }});
    }
    for (int i = 0; i < kTxtEffectWords; ++i)
        f.push_back({"effectBlock", size_t(1132 + 4 * i), 4,
                     [i](S& s, uint32_t v) { s.effectBlock[i] = v; },
                     [i](const S& s) { return uint32_t(s.effectBlock[i]); }});
    return f;
}

std::vector<StoredField<CharAttrRecord>> recordFields()
{
    using R = CharAttrRecord;
    return {
        FIELD(R, 0, 4, flags),         FIELD(R, 4, 4, font),         FIELD(R, 8, 4, styleWord),
        FIELD(R, 12, 4, size),         FIELD(R, 16, 4, rotation),    FIELD(R, 28, 4, horzOffset),
        FIELD(R, 32, 4, vertOffset),   FIELD(R, 36, 4, capTop),      FIELD(R, 40, 4, capBottom),
        FIELD(R, 44, 4, hyphenWidth),  FIELD(R, 48, 4, spaceWidth),  FIELD(R, 52, 4, decimalWidth),
        FIELD(R, 56, 2, useCount),
    };
}

// A value whose bytes name the field, so a field written at the wrong place shows.
uint32_t probeValue(size_t offset, size_t width)
{
    const uint32_t v = 0x80000000u | (uint32_t(offset) << 8) | 0x5Au;
    return width == 2 ? (v & 0xFFFFu) | 0x8000u : v;
}

uint32_t readStored(const std::vector<uint8_t>& bytes, size_t offset, size_t width)
{
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v |= uint32_t(bytes[offset + i]) << (8 * i);
    return v;
}

template <class Rec, class Write, class Read>
void checkEveryField(const std::vector<StoredField<Rec>>& fields, size_t storedSize, Write write,
                     Read read)
{
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name + " at " + std::to_string(field.offset));
        Rec rec{};
        const uint32_t value = probeValue(field.offset, field.width);
        field.set(rec, value);
        std::vector<uint8_t> bytes(storedSize, 0xEE);
        write(rec, bytes.data());
        EXPECT_EQ(readStored(bytes, field.offset, field.width), value);
        for (size_t i = 0; i < storedSize; ++i) {
            if (i < field.offset || i >= field.offset + field.width) {
                ASSERT_EQ(bytes[i], 0) << "byte " << i;
            }
        }
        Rec back{};
        read(bytes.data(), back);
        EXPECT_EQ(field.get(back), value);
    }
}

TEST(TextAttrSetStored, EveryFieldAtItsOffset)
{
    const auto fields = setFields();
    checkEveryField(fields, kTextAttrSetStoredSize, TxtAttrSetToBytes, TxtAttrSetFromBytes);
}

TEST(TextAttrSetStored, FieldsCoverTheWholeLayoutButPointerAndSpareSlots)
{
    // Walks the offsets of the table: every stored byte is either a field or one of the four
    // pointer slots or the two spare words.
    std::vector<int> owner(kTextAttrSetStoredSize, 0);
    for (const auto& field : setFields())
        for (size_t i = 0; i < field.width; ++i)
            owner[field.offset + i]++;
    for (size_t slot : {size_t(8), size_t(12), size_t(1080), size_t(1084)})
        for (size_t i = 0; i < 4; ++i)
            owner[slot + i]++;
    for (size_t spare : {size_t(258), size_t(1090)})
        for (size_t i = 0; i < 2; ++i)
            owner[spare + i]++;
    for (size_t i = 0; i < owner.size(); ++i)
        EXPECT_EQ(owner[i], 1) << "byte " << i;
}

TEST(CharAttrRecordStored, EveryFieldAtItsOffset)
{
    checkEveryField(recordFields(), kCharAttrRecordStoredSize, CharRecordToBytes,
                    CharRecordFromBytes);
}

TEST(TextAttrSetStored, HandlesAreNeverWrittenAndReadBackAsNone)
{
    WFillHandle fill;
    WOutlineHandle outline;
    TextAttrSet set{};
    set.fill = &fill;
    set.outline = &outline;
    set.bulletFill = &fill;
    set.bulletOutline = &outline;
    set.tabSpare = 0x1234;
    set.bulletSpare = 0x5678;
    std::vector<uint8_t> bytes(kTextAttrSetStoredSize, 0xEE);
    TxtAttrSetToBytes(set, bytes.data());
    EXPECT_EQ(bytes, std::vector<uint8_t>(kTextAttrSetStoredSize, 0));

    std::vector<uint8_t> junk(kTextAttrSetStoredSize, 0xAB);
    TxtAttrSetFromBytes(junk.data(), set);
    EXPECT_EQ(set.fill, nullptr);
    EXPECT_EQ(set.outline, nullptr);
    EXPECT_EQ(set.bulletFill, nullptr);
    EXPECT_EQ(set.bulletOutline, nullptr);
    EXPECT_EQ(set.tabSpare, 0);
    EXPECT_EQ(set.bulletSpare, 0);
    EXPECT_EQ(set.marks, 0xABABABABu);
    EXPECT_EQ(set.tabCount, SHORT(0xABAB));
}

TEST(CharAttrRecordStored, HandlesAreNeverWritten)
{
    WFillHandle fill;
    WOutlineHandle outline;
    CharAttrRecord rec{};
    rec.flags = kCharFill | kCharOutline;
    rec.fill = &fill;
    rec.outline = &outline;
    uint8_t bytes[kCharAttrRecordStoredSize];
    CharRecordToBytes(rec, bytes);
    for (size_t i = 4; i < kCharAttrRecordStoredSize; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    CharAttrRecord back{};
    back.fill = &fill;
    CharRecordFromBytes(bytes, back);
    EXPECT_EQ(back.fill, nullptr);
    EXPECT_EQ(back.flags, kCharFill | kCharOutline);
}

TEST(TextAttrSetStored, SliceTouchesOnlyItsRange)
{
    // A style's font block record is a copy of bytes 16-47: writing that slice must leave the
    // other bytes of the buffer alone, and reading it must leave the other fields alone.
    TextAttrSet set{};
    set.marks = 0x11111111;
    set.font = 7;
    set.styleWord3 = 0x22222222;
    set.vertOffset = 9;
    std::vector<uint8_t> bytes(kTextAttrSetStoredSize, 0xEE);
    TxtAttrSetSliceToBytes(set, kTxtStoredFontBlock, kTxtStoredOffsets, bytes.data());
    EXPECT_EQ(bytes[15], 0xEE);
    EXPECT_EQ(bytes[48], 0xEE);
    EXPECT_EQ(readStored(bytes, 20, 4), 7u);
    EXPECT_EQ(readStored(bytes, 44, 4), 0x22222222u);

    TextAttrSet other{};
    other.marks = 5;
    other.vertOffset = 6;
    TxtAttrSetSliceFromBytes(bytes.data(), kTxtStoredFontBlock, kTxtStoredOffsets, other);
    EXPECT_EQ(other.marks, 5u);
    EXPECT_EQ(other.vertOffset, 6);
    EXPECT_EQ(other.font, 7);
    EXPECT_EQ(other.styleWord3, 0x22222222u);
}

TEST(TextAttrSet, FontBlockRoundTrip)
{
    TextAttrSet set{};
    const TextFontBlock block{0, 3, 4, 5, 84666, 64, 65, 66};
    TxtSetFontBlock(set, block);
    const TextFontBlock back = TxtGetFontBlock(set);
    EXPECT_EQ(std::memcmp(&back, &block, sizeof block), 0);
    EXPECT_EQ(set.size, 84666);
    EXPECT_EQ(set.styleWord2, 65u);
}

TEST(TextAttrSet, StyleFieldOfEachMark)
{
    const struct {
        DWORD mark;
        DWORD field;
    } cases[] = {
        {kTxtMarkFace, 0x0003FFFF},      {kTxtMarkUnderline, 0x001C0000},
        {kTxtMarkOverline, 0x00E00000},  {kTxtMarkStrike, 0x07000000},
        {kTxtMarkPosition, 0x18000000},  {kTxtMarkCapitals, 0x60000000},
        {kTxtMarkStyleBit31, 0x80000000}, {kTxtMarkSize, 0},
        {kTxtMarkFont, 0},
    };
    DWORD all = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(TxtStyleFieldOfMark(c.mark), c.field) << c.mark;
        all |= c.field;
    }
    EXPECT_EQ(all, 0xFFFFFFFFu);
}

} // namespace
