// The style sheet's stored form: exact bytes, round trips with handles, renumbering and
// re-parenting on load, records kept as stored, damaged sheets refused, fonts listed and
// remapped.
#include "text/stylesheet.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "platform/system/littleendian.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<BYTE> Bytes;

// A stream in memory: plain bytes in order, fills and outlines kept aside as handle copies.
struct MemStream {
    Bytes bytes;
    size_t pos = 0;
    std::vector<std::unique_ptr<WFillHandle>> fills;
    std::vector<std::unique_ptr<WOutlineHandle>> outlines;
    size_t fillPos = 0;
    size_t outlinePos = 0;
    std::vector<LONG> kinds; // kind of each call
    std::vector<LONG> readKinds; // kind of each call while reading
    bool failHandles = false;
};

BOOL memWrite(void* context, void* data, LONG size, LONG kind)
{
    MemStream& m = *static_cast<MemStream*>(context);
    m.kinds.push_back(kind);
    if (kind == kTxtStreamBytes) {
        const BYTE* b = static_cast<const BYTE*>(data);
        m.bytes.insert(m.bytes.end(), b, b + size);
        return TRUE;
    }
    if (m.failHandles)
        return FALSE;
    if (kind == kTxtStreamFill) {
        WFillHandle* h = *static_cast<WFillHandle**>(data);
        m.fills.emplace_back(h ? WFillHandle::WFillHandleCopy(*h) : nullptr);
    } else {
        WOutlineHandle* h = *static_cast<WOutlineHandle**>(data);
        m.outlines.emplace_back(h ? WOutlineHandle::WOutlineHandleCopy(*h) : nullptr);
    }
    return TRUE;
}

BOOL memRead(void* context, void* data, LONG size, LONG kind)
{
    MemStream& m = *static_cast<MemStream*>(context);
    m.readKinds.push_back(kind);
    if (kind == kTxtStreamBytes) {
        if (size < 0 || m.pos + static_cast<size_t>(size) > m.bytes.size())
            return FALSE;
        std::memcpy(data, m.bytes.data() + m.pos, static_cast<size_t>(size));
        m.pos += static_cast<size_t>(size);
        return TRUE;
    }
    if (kind == kTxtStreamFill) {
        if (m.fillPos >= m.fills.size())
            return FALSE;
        const WFillHandle* h = m.fills[m.fillPos++].get();
        *static_cast<WFillHandle**>(data) = h ? WFillHandle::WFillHandleCopy(*h) : nullptr;
        return TRUE;
    }
    if (m.outlinePos >= m.outlines.size())
        return FALSE;
    const WOutlineHandle* h = m.outlines[m.outlinePos++].get();
    *static_cast<WOutlineHandle**>(data) = h ? WOutlineHandle::WOutlineHandleCopy(*h) : nullptr;
    return TRUE;
}

void Put32(Bytes& b, LONG v)
{
    BYTE w[4];
    platform::LePutI32(w, v);
    b.insert(b.end(), w, w + 4);
}

LONG Get32(const Bytes& b, size_t at)
{
    return platform::LeGetI32(b.data() + at);
}

// A keyed-list block of (tag, record) pairs, records in ascending tag order as the list keeps
// them, the key table from the last record's key to the first's.
Bytes Block(const std::vector<std::pair<DWORD, Bytes>>& records)
{
    const LONG n = static_cast<LONG>(records.size());
    LONG total = 16 + 4 * (n + 1) + 4 * n;
    for (const auto& r : records)
        total += static_cast<LONG>(r.second.size());
    Bytes b;
    Put32(b, total);
    Put32(b, n);
    Put32(b, 16);
    Put32(b, 16 + 4 * (n + 1));
    LONG at = 16 + 4 * (n + 1) + 4 * n;
    for (const auto& r : records) {
        Put32(b, at);
        at += static_cast<LONG>(r.second.size());
    }
    Put32(b, at);
    for (LONG i = n - 1; i >= 0; --i)
        Put32(b, static_cast<LONG>(records[static_cast<size_t>(i)].first));
    for (const auto& r : records)
        b.insert(b.end(), r.second.begin(), r.second.end());
    return b;
}

Bytes Name(const std::string& text)
{
    Bytes b(text.begin(), text.end());
    b.push_back(0);
    return b;
}

// A record of a flags group: the flags word and size - 4 bytes of zero.
Bytes Group(DWORD flags, size_t size)
{
    Bytes b;
    Put32(b, static_cast<LONG>(flags));
    b.resize(size);
    return b;
}

// A sheet stream of styles given as (number, parent, kind, block).
struct StyleRec {
    LONG number;
    LONG parent;
    LONG kind;
    Bytes block;
};

Bytes Sheet(const std::vector<StyleRec>& styles)
{
    Bytes b;
    Put32(b, 10);
    Put32(b, 11);
    Put32(b, 12);
    Put32(b, static_cast<LONG>(styles.size()));
    for (const StyleRec& s : styles) {
        for (LONG w : std::initializer_list<LONG>{s.number, s.parent, s.kind, 0, 0, 0, static_cast<LONG>(s.block.size())})
            Put32(b, w);
        b.insert(b.end(), s.block.begin(), s.block.end());
    }
    return b;
}

class StyleStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Loaded());
        Fill(source);
    }

    // Defaults with values, a derived chain with its own fill and a bullet with a fill.
    void Fill(CTextStyleSheet& sheet)
    {
        ASSERT_TRUE(TxtStyleReset(&sheet));
        TextAttrSet s{};
        s.marks = ~0u;
        s.marks2 = kTxtMarks2Effect | kTxtMarks2LineTable;
        s.fill = fill.get();
        s.outline = outline.get();
        s.font = 3;
        s.size = 1000;
        s.styleWord = kTxtFaceRegular;
        s.wordSpacing = 1000000;
        s.tabCount = 1;
        s.tabStops[0] = {0, 0, 127000};
        s.bulletChar = 33;
        s.bulletFont.font = 4;
        s.bulletFont.styleWord = kTxtFaceRegular;
        s.hyphenZone = 127000;
        ASSERT_EQ(TxtStyleModify(&sheet, 12, s), 12);
        ASSERT_EQ(TxtStyleModify(&sheet, 11, s), 11);
        TxtStyleSetFill(&sheet, 10, fill.get());
        TxtStyleSetOutline(&sheet, 10, outline.get());
    }

    LONG Derived(CTextStyleSheet& sheet)
    {
        TextAttrSet r{};
        r.marks = kTxtMarkSize | kTxtMarkFill | kTxtMarkBullet | kTxtMarkAlignment;
        r.size = 2000;
        r.fill = other.get();
        r.alignment = 2;
        r.bulletOn = 1;
        r.bulletChar = 108;
        r.bulletFont.font = 4;
        r.bulletFill = other.get();
        return TxtStyleDerive(&sheet, 12, r);
    }

    MemStream Write(CTextStyleSheet& sheet, BOOL shortForm = FALSE)
    {
        MemStream m;
        DWORD counter = 0;
        EXPECT_TRUE(TxtStyleWrite(&sheet, &m, memWrite, &counter, shortForm));
        EXPECT_EQ(counter, m.bytes.size());
        return m;
    }

    texttest::ResourceScope resources;
    std::unique_ptr<WFillHandle> fill{new WFillHandle(TRUE)};
    std::unique_ptr<WOutlineHandle> outline{new WOutlineHandle(TRUE)};
    std::unique_ptr<WFillHandle> other{new WFillHandle(FALSE)};
    CTextStyleSheet source;
};

TEST_F(StyleStreamTest, ANameOnlyStyleIsWrittenAsItsWordsAndBlock)
{
    CTextStyleSheet sheet;
    ASSERT_TRUE(TxtStyleReset(&sheet));
    TxtStyleMarkAll(&sheet, 0);
    TxtStyleMarkChain(&sheet, 10);
    MemStream m = Write(sheet);
    const std::string name = "Default Character Style";
    const LONG blockSize = 16 + 8 + 4 + static_cast<LONG>(name.size()) + 1;
    Bytes expected;
    for (LONG w : std::initializer_list<LONG>{10, 11, 12, 1, 10, -1, 1, 0, 0, 1, blockSize})
        Put32(expected, w);
    const Bytes block = Block({{kStyleTagName, Name(name)}});
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(m.bytes, expected);
    EXPECT_EQ(Get32(block, 0), blockSize);
    EXPECT_EQ(Get32(block, 12), 24);
    EXPECT_EQ(Get32(block, 16), 28);
    EXPECT_EQ(sheet.Find(10)->mark, 0); // cleared by the write
    EXPECT_EQ(TxtStyleCountMarked(&sheet), 0);
}

TEST_F(StyleStreamTest, RoundTripIntoAnEmptySheetKeepsNumbersValuesAndHandles)
{
    const LONG derived = Derived(source);
    ASSERT_NE(derived, -1);
    TxtStyleMarkAll(&source, 1);
    MemStream m = Write(source);
    // The three defaults' fills; the derived style's own fill, then its bullet's fill.
    EXPECT_EQ(m.fills.size(), 5u);
    EXPECT_EQ(m.outlines.size(), 3u);

    CTextStyleSheet loaded;
    DWORD counter = 0;
    ASSERT_TRUE(TxtStyleRead(&loaded, &m, memRead, &counter, FALSE));
    EXPECT_EQ(counter, m.bytes.size());
    EXPECT_EQ(m.fillPos, m.fills.size());
    // An archive holds the handles in one sequence with everything else: they are read in
    // the order they were written.
    const auto handleKinds = [](const std::vector<LONG>& kinds) {
        std::vector<LONG> out;
        for (LONG k : kinds)
            if (k != kTxtStreamBytes)
                out.push_back(k);
        return out;
    };
    EXPECT_EQ(handleKinds(m.readKinds), handleKinds(m.kinds));
    ASSERT_EQ(loaded.styles.size(), source.styles.size());
    for (LONG kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(TxtStyleGetDefault(&loaded, kind), 9 + kind);
    for (const auto& entry : source.styles) {
        const LONG n = entry.first;
        ASSERT_NE(loaded.Find(n), nullptr) << n;
        EXPECT_EQ(loaded.Find(n)->mark, 1);
        EXPECT_EQ(loaded.Find(n)->parent, entry.second->parent);
        const TextAttrSet a = *TxtStyleResolve(&source, n);
        const TextAttrSet b = *TxtStyleResolve(&loaded, n);
        EXPECT_TRUE(TxtStyleSetsEqual(a, b)) << n;
        EXPECT_EQ(a.marks, b.marks) << n;
        EXPECT_EQ(TxtStyleMapLoaded(&loaded, n), n);
    }
    const TextAttrSet d = *TxtStyleResolve(&loaded, derived);
    ASSERT_NE(d.bulletFill, nullptr);
    EXPECT_TRUE(d.bulletFill->SameAs(*other));
    EXPECT_TRUE(d.fill->SameAs(*other));
    EXPECT_EQ(d.bulletChar, 108);
    EXPECT_EQ(loaded.nextNumber, static_cast<DWORD>(derived + 1));
}

TEST_F(StyleStreamTest, CollidingDefaultsThatRepeatTheSheetsOwnJoinThem)
{
    TxtStyleMarkAll(&source, 1);
    MemStream m = Write(source);
    CTextStyleSheet target;
    Fill(target);
    ASSERT_TRUE(TxtStyleRead(&target, &m, memRead, nullptr, FALSE));
    // The loaded defaults collide with the sheet's and resolve to what they resolve to: they
    // go, and what named them takes the sheet's own, so loading breeds no copies.
    EXPECT_EQ(target.styles.size(), 3u);
    for (LONG old = 10; old <= 12; ++old) {
        EXPECT_EQ(target.loadMap.at(old), old);
        EXPECT_EQ(target.Find(old)->isDefault, 1);
        EXPECT_EQ(TxtStyleGetDefault(&target, old - 9), old);
    }
    EXPECT_EQ(TxtStyleMapLoaded(&target, 12), 12);
    EXPECT_EQ(TxtStyleMapLoaded(&target, 500), 500);
}

TEST_F(StyleStreamTest, CollidingStylesGetNewNumbersJoinTheDefaultsAndKeepTheirRecords)
{
    // A loaded default that differs from the sheet's stays, as a child of it.
    const LONG kind3 = TxtStyleGetDefault(&source, 3);
    TextAttrSet wider{};
    wider.marks = kTxtMarkLeftIndent;
    wider.leftIndent = 127000;
    ASSERT_NE(TxtStyleModify(&source, kind3, wider), -1);
    TxtStyleMarkAll(&source, 1);
    MemStream m = Write(source);
    CTextStyleSheet target;
    Fill(target);
    ASSERT_TRUE(TxtStyleRead(&target, &m, memRead, nullptr, FALSE));
    ASSERT_EQ(target.styles.size(), 4u);
    // 13 and 14 went to the two loaded defaults that joined the sheet's.
    const LONG n = target.loadMap.at(12);
    EXPECT_EQ(n, 15);
    const CTextStyle* s = target.Find(n);
    EXPECT_EQ(s->isDefault, 0);
    EXPECT_EQ(s->parent, 12); // the default of its kind
    EXPECT_EQ(TxtStyleGetDefault(&target, 3), 12);
    // Every record stored stays, also those that now repeat the new parent.
    const auto tagsOf = [](const CTextStyle& style) {
        std::vector<DWORD> tags;
        for (DWORD tag = 200; tag <= 270; tag += 5)
            if (style.Has(tag))
                tags.push_back(tag);
        return tags;
    };
    EXPECT_EQ(tagsOf(*s), tagsOf(*source.Find(kind3)));
    EXPECT_TRUE(TxtStyleSetsEqual(*TxtStyleResolve(&target, n), *TxtStyleResolve(&source, 12)));
    EXPECT_EQ(TxtStyleMapLoaded(&target, 12), n);
    EXPECT_EQ(target.Find(n)->useCount, 1);
}

// A derived style whose alignment record repeats its parent's keeps it through a load: the
// sheet saved again gives the bytes of the first save, and the style still marks the
// alignment as its own.
TEST_F(StyleStreamTest, ARecordThatRepeatsTheParentSurvivesALoad)
{
    TextAttrSet r{};
    r.marks = kTxtMarkAlignment | kTxtMarkLeftIndent;
    r.alignment = TxtStyleResolve(&source, 12)->alignment;
    r.leftIndent = 254000;
    const LONG child = TxtStyleDerive(&source, 12, r);
    ASSERT_NE(child, -1);
    ASSERT_TRUE(source.Find(child)->Has(kStyleTagAlignment));
    TxtStyleMarkAll(&source, 1);
    MemStream first = Write(source);

    CTextStyleSheet loaded;
    ASSERT_TRUE(TxtStyleRead(&loaded, &first, memRead, nullptr, FALSE));
    ASSERT_NE(loaded.Find(child), nullptr);
    EXPECT_TRUE(loaded.Find(child)->Has(kStyleTagAlignment));
    EXPECT_TRUE(TxtStyleResolve(&loaded, child)->marks & kTxtMarkAlignment);
    TxtStyleMarkAll(&loaded, 1);
    MemStream second = Write(loaded);
    EXPECT_EQ(second.bytes, first.bytes);
}

TEST_F(StyleStreamTest, AStyleWhoseParentWasNotWrittenJoinsItsKindsDefault)
{
    TextAttrSet r{};
    r.marks = kTxtMarkAlignment;
    r.alignment = 3;
    const LONG a = TxtStyleDerive(&source, 12, r);
    r.marks = kTxtMarkSize;
    r.size = 3333;
    const LONG b = TxtStyleDerive(&source, a, r);
    ASSERT_EQ(source.Find(b)->parent, a);
    TxtStyleMarkAll(&source, 0);
    source.Find(b)->mark = 1;
    MemStream m = Write(source);

    CTextStyleSheet target;
    Fill(target);
    ASSERT_TRUE(TxtStyleRead(&target, &m, memRead, nullptr, FALSE));
    const LONG n = target.loadMap.at(b);
    EXPECT_EQ(target.Find(n)->parent, 12);
    const TextAttrSet t = *TxtStyleResolve(&target, n);
    EXPECT_EQ(t.size, 3333);
    EXPECT_EQ(t.alignment, 0u);
}

TEST_F(StyleStreamTest, ParentLoopsFromAStreamAreCut)
{
    const Bytes named = Block({{kStyleTagName, Name("loop")}});
    MemStream m;
    m.bytes = Sheet({{50, 51, 3, named}, {51, 50, 3, named}, {60, 60, 3, named}});
    CTextStyleSheet target;
    Fill(target);
    ASSERT_TRUE(TxtStyleRead(&target, &m, memRead, nullptr, FALSE));
    for (LONG n : {50, 51, 60}) {
        // Every chain ends at the kind-3 default, so resolution finishes with its values.
        const CTextStyle* s = target.Find(n);
        ASSERT_NE(s, nullptr);
        size_t steps = 0;
        while (s->parent != -1 && steps++ < 10)
            s = target.Find(s->parent);
        EXPECT_EQ(s->number, 12) << n;
        EXPECT_EQ(TxtStyleResolve(&target, n)->size, 1000) << n;
    }
    LONG first = TxtStyleAddUse(&target, 50);
    TxtStyleRelease(&target, &first);
}

TEST_F(StyleStreamTest, DamagedSheetsAreRefusedWithoutChangingTheSheet)
{
    const Bytes named = Block({{kStyleTagName, Name("x")}});
    auto withWord = [](Bytes b, size_t at, LONG v) {
        platform::LePutI32(b.data() + at, v);
        return b;
    };
    // Offsets in a one-style sheet: the style's words start at 16, its block at 44.
    constexpr size_t kBlock = 44;
    const Bytes good = Sheet({{70, -1, 3, named}});
    struct Case {
        const char* defect;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"kind 0", Sheet({{70, -1, 0, named}})},
        {"kind 4", Sheet({{70, -1, 4, named}})},
        {"negative count", withWord(good, 12, -1)},
        {"count past every number", withWord(good, 12, 40000)},
        {"count past the data", withWord(good, 12, 2)},
        {"block size below an empty block", withWord(good, 40, 19)},
        {"huge block size", withWord(good, 40, 0x7FFFFFF0)},
        {"total word differs", withWord(good, kBlock, 99)},
        {"too many records", withWord(good, kBlock + 4, 14)},
        {"user header", withWord(good, kBlock + 8, 20)},
        {"key table misplaced", withWord(good, kBlock + 12, 20)},
        {"first record offset wrong", withWord(good, kBlock + 16, 27)},
        {"last offset past the end", withWord(good, kBlock + 20, 90)},
        {"unknown tag", Sheet({{70, -1, 3, Block({{215, Group(1, 8)}})}})},
        {"alignment record of 12 bytes", Sheet({{70, -1, 3, Block({{kStyleTagAlignment, Group(1, 12)}})}})},
        {"fill record of 8 bytes", Sheet({{70, -1, 3, Block({{kStyleTagFill, Group(1, 8)}})}})},
        {"name without its 0", Sheet({{70, -1, 3, Block({{kStyleTagName, Bytes{'a', 'b'}}})}})},
        {"name of 300 bytes", Sheet({{70, -1, 3, Block({{kStyleTagName, Name(std::string(299, 'n'))}})}})},
        {"tag twice", Sheet({{70, -1, 3, Block({{kStyleTagAlignment, Group(1, 8)}, {kStyleTagAlignment, Group(1, 8)}})}})},
        {"fill record without its fill", Sheet({{70, -1, 3, Block({{kStyleTagFill, Group(1, 4)}})}})},
        {"second style cut short", [&] {
             Bytes b = Sheet({{70, -1, 3, named}, {71, -1, 3, named}});
             b.resize(b.size() - 3);
             return b;
         }()},
        {"header cut short", Bytes{10, 0, 0, 0, 11}},
    };
    for (const Case& c : cases) {
        CTextStyleSheet target;
        Fill(target);
        target.loadMap[1] = 1;
        MemStream m;
        m.bytes = c.bytes;
        EXPECT_FALSE(TxtStyleRead(&target, &m, memRead, nullptr, FALSE)) << c.defect;
        EXPECT_EQ(target.styles.size(), 3u) << c.defect;
        EXPECT_TRUE(target.loadMap.empty()) << c.defect;
        EXPECT_EQ(target.nextNumber, 13u) << c.defect;
    }
    // The undamaged sheet loads.
    CTextStyleSheet target;
    Fill(target);
    MemStream m;
    m.bytes = good;
    EXPECT_TRUE(TxtStyleRead(&target, &m, memRead, nullptr, FALSE));
    EXPECT_NE(target.Find(70), nullptr);
}

TEST_F(StyleStreamTest, NumbersOutsideTheSixteenBitRangeAreGivenNewOnes)
{
    const Bytes named = Block({{kStyleTagName, Name("far")}});
    MemStream m;
    m.bytes = Sheet({{70000, -1, 3, named}, {-5, 70000, 3, named}});
    CTextStyleSheet target;
    Fill(target);
    ASSERT_TRUE(TxtStyleRead(&target, &m, memRead, nullptr, FALSE));
    const LONG a = target.loadMap.at(70000);
    const LONG b = target.loadMap.at(-5);
    EXPECT_EQ(a, 13);
    EXPECT_EQ(b, 14);
    EXPECT_EQ(target.Find(b)->parent, a);
    EXPECT_EQ(target.Find(a)->parent, 12);
}

TEST_F(StyleStreamTest, AFailedHandleWriteIsReportedAndTheOtherStylesStillWritten)
{
    TxtStyleMarkAll(&source, 1);
    MemStream m;
    m.failHandles = true;
    EXPECT_FALSE(TxtStyleWrite(&source, &m, memWrite, nullptr, FALSE));
    EXPECT_EQ(TxtStyleCountMarked(&source), 0);
    // Every style's record was still written in full: the plain bytes are those of a good write.
    TxtStyleMarkAll(&source, 1);
    EXPECT_EQ(m.bytes, Write(source).bytes);
}

TEST_F(StyleStreamTest, ShortLayoutRoundTrip)
{
    TxtStyleMarkAll(&source, 1);
    MemStream m = Write(source, TRUE);
    EXPECT_TRUE(m.fills.empty());
    EXPECT_EQ(platform::LeGet16(m.bytes.data() + 6), 3); // the count, a 16-bit word
    EXPECT_EQ(platform::LeGet16(m.bytes.data() + 8), 10); // the first style's number

    CTextStyleSheet empty;
    ASSERT_TRUE(TxtStyleRead(&empty, &m, memRead, nullptr, TRUE));
    EXPECT_EQ(m.pos, m.bytes.size());
    EXPECT_EQ(empty.styles.size(), 3u);
    EXPECT_EQ(TxtStyleResolve(&empty, 12)->size, 1000);

    // Into a sheet with defaults: the loaded defaults become children of the sheet's.
    m.pos = 0;
    CTextStyleSheet target;
    Fill(target);
    ASSERT_TRUE(TxtStyleRead(&target, &m, memRead, nullptr, TRUE));
    const LONG n = target.loadMap.at(12);
    EXPECT_EQ(target.Find(n)->parent, 12);
    EXPECT_EQ(target.Find(n)->isDefault, 0);
}

struct FontCall {
    LONG font;
    DWORD style;
};

BOOL collectFont(LONG font, DWORD style, void* c1, void*)
{
    static_cast<std::vector<FontCall>*>(c1)->push_back({font, style});
    return TRUE;
}

TEST_F(StyleStreamTest, ListFontsReportsTheFontBlocksAndBulletsOfTheChains)
{
    const LONG derived = Derived(source);
    TxtStyleMarkAll(&source, 0);
    source.Find(derived)->mark = 1;
    std::vector<FontCall> calls;
    ASSERT_TRUE(TxtStyleListFonts(&source, TRUE, collectFont, &calls, nullptr));
    // The derived style's font block (font 3 from its parent) and bullet (font 4), then the
    // kind-3 default's, whose bullet record is marked too.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].font, 3);
    EXPECT_EQ(calls[1].font, 4);
    EXPECT_EQ(calls[2].font, 3);
    EXPECT_EQ(calls[3].font, 4);
    calls.clear();
    // The unmarked styles: the three defaults.
    ASSERT_TRUE(TxtStyleListFonts(&source, FALSE, collectFont, &calls, nullptr));
    EXPECT_EQ(calls.size(), 4u);

    source.Find(derived)->parent = derived;
    EXPECT_FALSE(TxtStyleListFonts(&source, TRUE, collectFont, &calls, nullptr));
}

BOOL remapThreeToSeven(void*, LONG* font, DWORD*)
{
    if (*font == 3 || *font == 5)
        *font = 7;
    return TRUE;
}

TEST_F(StyleStreamTest, RemapFontsAfterALoadDropsFontRecordsThatNoLongerDiffer)
{
    TextAttrSet r{};
    r.marks = kTxtMarkFont;
    r.font = 5;
    const LONG child = TxtStyleDerive(&source, 12, r);
    TxtStyleMarkAll(&source, 1);
    MemStream m = Write(source);
    CTextStyleSheet loaded;
    ASSERT_TRUE(TxtStyleRead(&loaded, &m, memRead, nullptr, FALSE));
    ASSERT_TRUE(TxtStyleRemapFonts(&loaded, nullptr, remapThreeToSeven));
    EXPECT_EQ(TxtStyleResolve(&loaded, 12)->font, 7);
    EXPECT_EQ(TxtStyleResolve(&loaded, child)->font, 7);
    // Font 5 became the parent's font 7: the child's font record says nothing any more.
    EXPECT_FALSE(loaded.Find(child)->Has(kStyleTagFont));
}

// Fonts this system has as stored change nothing: a font record that repeats the parent's font
// beside a size of its own keeps both flags.
TEST_F(StyleStreamTest, RemapFontsToTheSameFontsKeepsTheRecordsAsLoaded)
{
    TextAttrSet r{};
    r.marks = kTxtMarkFont | kTxtMarkSize;
    r.font = TxtStyleResolve(&source, 12)->font;
    r.size = 3000;
    const LONG child = TxtStyleDerive(&source, 12, r);
    ASSERT_NE(child, -1);
    TxtStyleMarkAll(&source, 1);
    MemStream m = Write(source);
    CTextStyleSheet loaded;
    ASSERT_TRUE(TxtStyleRead(&loaded, &m, memRead, nullptr, FALSE));
    const auto sameFonts = [](void*, LONG*, DWORD*) -> BOOL { return TRUE; };
    ASSERT_TRUE(TxtStyleRemapFonts(&loaded, nullptr, sameFonts));
    EXPECT_EQ(TxtStyleResolve(&loaded, child)->marks & (kTxtMarkFont | kTxtMarkSize), kTxtMarkFont | kTxtMarkSize);
}

} // namespace
