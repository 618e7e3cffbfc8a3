#include "text/textattrset.h"

#include "platform/system/littleendian.h"

#include <cstring>
#include <type_traits>

namespace {

// A field that the stored form keeps at zero.
template <class W>
struct SpareField {
    W& value;
};

template <class W>
SpareField<W> spare(W& value)
{
    return SpareField<W>{value};
}

// Calls fn(stored offset, field) for every field of the set in stored order. Set is
// TextAttrSet or const TextAttrSet, so one list serves the writer and the reader.
template <class Set, class Fn>
void visitSetFields(Set& s, Fn& fn)
{
    fn(0, s.marks);
    fn(4, s.marks2);
    fn(kTxtStoredFill, s.fill);
    fn(kTxtStoredOutline, s.outline);
    fn(kTxtStoredFontBlock, s.fontBlockWord0);
    fn(20, s.font);
    fn(24, s.font2);
    fn(28, s.font3);
    fn(32, s.size);
    fn(36, s.styleWord);
    fn(40, s.styleWord2);
    fn(44, s.styleWord3);
    fn(48, s.vertOffset);
    fn(52, s.horzOffset);
    fn(56, s.rotation);
    fn(kTxtStoredAlignment, s.alignment);
    fn(64, s.letterSpacing);
    fn(68, s.wideSpacing);
    fn(72, s.wordSpacing);
    fn(76, s.lineSpacing);
    fn(80, s.spaceBefore);
    fn(84, s.spaceAfter);
    fn(88, s.maxLetterSpacing);
    fn(92, s.minWordSpacing);
    fn(96, s.maxWordSpacing);
    fn(100, s.spacingUnit);
    for (int i = 0; i < kTxtLineRecordCount; ++i) {
        const size_t at = kTxtStoredLineTable + 12 * static_cast<size_t>(i);
        fn(at, s.lineTable[i].unit);
        fn(at + 4, s.lineTable[i].offset);
        fn(at + 8, s.lineTable[i].thickness);
    }
    fn(kTxtStoredKerning, s.kerning);
    fn(252, s.tabCount);
    fn(254, s.tabOption);
    fn(256, s.decimalTabChar);
    fn(258, spare(s.tabSpare));
    for (int i = 0; i < kTxtMaxTabStops; ++i) {
        const size_t at = 260 + 12 * static_cast<size_t>(i);
        fn(at, s.tabStops[i].leader);
        fn(at + 4, s.tabStops[i].kind);
        fn(at + 8, s.tabStops[i].position);
    }
    fn(kTxtStoredBullet, s.bulletOn);
    fn(1032, s.bulletFillKind);
    auto& b = s.bulletFont;
    fn(1036, b.word0);
    fn(1040, b.font);
    fn(1044, b.font2);
    fn(1048, b.font3);
    fn(1052, b.size);
    fn(1056, b.styleWord);
    fn(1060, b.styleWord2);
    fn(1064, b.styleWord3);
    fn(1068, s.bulletVertOffset);
    fn(1072, s.bulletHorzOffset);
    fn(1076, s.bulletRotation);
    fn(kTxtStoredBulletFill, s.bulletFill);
    fn(kTxtStoredBulletOutline, s.bulletOutline);
    fn(1088, s.bulletChar);
    fn(1090, spare(s.bulletSpare));
    fn(kTxtStoredIndents, s.bulletIndent);
    fn(1096, s.rightIndent);
    fn(1100, s.firstIndent);
    fn(1104, s.leftIndent);
    fn(kTxtStoredHyphenation, s.hyphenate);
    fn(1112, s.hyphenateCaps);
    fn(1116, s.hyphenMinWord);
    fn(1120, s.hyphenMinBefore);
    fn(1124, s.hyphenMinAfter);
    fn(1128, s.hyphenZone);
    for (int i = 0; i < kTxtEffectWords; ++i)
        fn(kTxtStoredEffect + 4 * static_cast<size_t>(i), s.effectBlock[i]);
}

template <class Record, class Fn>
void visitRecordFields(Record& r, Fn& fn)
{
    fn(0, r.flags);
    fn(4, r.font);
    fn(8, r.styleWord);
    fn(12, r.size);
    fn(16, r.rotation);
    fn(kCharStoredFill, r.fill);
    fn(kCharStoredOutline, r.outline);
    fn(28, r.horzOffset);
    fn(32, r.vertOffset);
    fn(36, r.capTop);
    fn(40, r.capBottom);
    fn(44, r.hyphenWidth);
    fn(48, r.spaceWidth);
    fn(52, r.decimalWidth);
    fn(56, r.useCount);
    fn(58, spare(r.spare));
}

// Stored width of a field: pointers have 4-byte slots.
template <class T>
constexpr size_t storedWidth()
{
    if constexpr (std::is_pointer_v<T>)
        return 4;
    else
        return sizeof(T);
}

// Writes integer fields in [from, to); the caller has zeroed the range, so pointer slots and
// spare words stay zero.
struct FieldWriter {
    size_t from;
    size_t to;
    uint8_t* out;

    template <class T>
    void operator()(size_t at, const T& value)
    {
        static_assert(storedWidth<T>() == 2 || storedWidth<T>() == 4);
        if constexpr (!std::is_pointer_v<T>) {
            if (at < from || at + sizeof(T) > to)
                return;
            if constexpr (sizeof(T) == 2)
                platform::LePut16(out + at, static_cast<uint16_t>(value));
            else
                platform::LePut32(out + at, static_cast<uint32_t>(value));
        }
    }
    template <class W>
    void operator()(size_t, SpareField<W>) {}
};

struct FieldReader {
    size_t from;
    size_t to;
    const uint8_t* data;

    template <class T>
    void operator()(size_t at, T& value)
    {
        if (at < from || at + storedWidth<T>() > to)
            return;
        if constexpr (std::is_pointer_v<T>)
            value = nullptr;
        else if constexpr (sizeof(T) == 2)
            value = static_cast<T>(platform::LeGet16(data + at));
        else
            value = static_cast<T>(platform::LeGet32(data + at));
    }
    template <class W>
    void operator()(size_t at, SpareField<W> spare)
    {
        if (at >= from && at + sizeof(W) <= to)
            spare.value = 0;
    }
};

} // namespace

DWORD TxtStyleFieldOfMark(DWORD mark)
{
    switch (mark) {
    case kTxtMarkFace: return kTxtStyleFace;
    case kTxtMarkUnderline: return kTxtStyleUnderline;
    case kTxtMarkOverline: return kTxtStyleOverline;
    case kTxtMarkStrike: return kTxtStyleStrike;
    case kTxtMarkPosition: return kTxtStylePosition;
    case kTxtMarkCapitals: return kTxtStyleCapitals;
    case kTxtMarkStyleBit31: return kTxtStyleBit31;
    default: return 0;
    }
}

TextFontBlock TxtGetFontBlock(const TextAttrSet& set)
{
    return TextFontBlock{set.fontBlockWord0, set.font,      set.font2,      set.font3,
                         set.size,           set.styleWord, set.styleWord2, set.styleWord3};
}

void TxtSetFontBlock(TextAttrSet& set, const TextFontBlock& block)
{
    set.fontBlockWord0 = block.word0;
    set.font = block.font;
    set.font2 = block.font2;
    set.font3 = block.font3;
    set.size = block.size;
    set.styleWord = block.styleWord;
    set.styleWord2 = block.styleWord2;
    set.styleWord3 = block.styleWord3;
}

void TxtAttrSetSliceToBytes(const TextAttrSet& set, size_t from, size_t to, uint8_t* out)
{
    if (to > kTextAttrSetStoredSize)
        to = kTextAttrSetStoredSize;
    if (from >= to)
        return;
    std::memset(out + from, 0, to - from);
    FieldWriter writer{from, to, out};
    visitSetFields(set, writer);
}

void TxtAttrSetSliceFromBytes(const uint8_t* data, size_t from, size_t to, TextAttrSet& set)
{
    if (to > kTextAttrSetStoredSize)
        to = kTextAttrSetStoredSize;
    FieldReader reader{from, to, data};
    visitSetFields(set, reader);
}

void TxtAttrSetToBytes(const TextAttrSet& set, uint8_t* out)
{
    TxtAttrSetSliceToBytes(set, 0, kTextAttrSetStoredSize, out);
}

void TxtAttrSetFromBytes(const uint8_t* data, TextAttrSet& set)
{
    TxtAttrSetSliceFromBytes(data, 0, kTextAttrSetStoredSize, set);
}

void CharRecordToBytes(const CharAttrRecord& record, uint8_t* out)
{
    std::memset(out, 0, kCharAttrRecordStoredSize);
    FieldWriter writer{0, kCharAttrRecordStoredSize, out};
    visitRecordFields(record, writer);
}

void CharRecordFromBytes(const uint8_t* data, CharAttrRecord& record)
{
    FieldReader reader{0, kCharAttrRecordStoredSize, data};
    visitRecordFields(record, reader);
}
