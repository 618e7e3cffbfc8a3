// Stored forms of the outline and fill attributes, their equality and the shared block lists.
#include "fillstest.h"

#include <memory>

namespace {

template <class T>
std::unique_ptr<T> LoadAs(const Bytes& bytes)
{
    T* pObject = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pObject; });
    return std::unique_ptr<T>(pObject);
}

Bytes DoubleBytes(double value)
{
    Bytes bytes;
    PutRaw(bytes, &value, sizeof(value));
    return bytes;
}

using RecordsTest = FillsTest;

TEST_F(RecordsTest, DefaultOutlineIsStoredByteForByte)
{
    WRefCountOutline outline(TRUE);
    Bytes expected = ClassTag("WRefCountOutline");
    PutWord(expected, 2);   // solid
    PutWord(expected, 0);   // cap
    PutWord(expected, 0);   // join
    PutWord(expected, 0);
    PutDword(expected, 50); // width
    PutWord(expected, 100); // stretch
    PutWord(expected, 0);
    PutDword(expected, 0);  // nib angle
    PutDword(expected, 0);
    for (double value : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0}) {
        Bytes d = DoubleBytes(value);
        expected.insert(expected.end(), d.begin(), d.end());
    }
    PutWord(expected, 5); // RGB
    PutWord(expected, 5); // palette type
    PutDword(expected, 0);
    expected.insert(expected.end(), {0, 128, 0, 0});
    expected.resize(expected.size() + 136 - 84, 0); // PostScript options, dashes, arrowheads
    EXPECT_EQ(StoreObject(&outline), expected);
}

TEST_F(RecordsTest, UniformFillIsStoredByteForByte)
{
    WRefCountFill fill(FALSE);
    ColorValue red = Rgb(0, 0, 255);
    ASSERT_EQ(fill.SetUniformColor(&red), 1);
    fill.m_dwTag = 7;
    Bytes expected = ClassTag("WRefCountFill");
    PutDword(expected, 1);  // type
    PutDword(expected, 32); // stored size
    PutDword(expected, 7);  // tag
    PutWord(expected, 1);
    PutWord(expected, 0);
    PutWord(expected, 5);
    PutWord(expected, 5);
    PutDword(expected, 0);
    expected.insert(expected.end(), {0, 0, 255, 0});
    expected.resize(expected.size() + 16, 0);
    EXPECT_EQ(StoreObject(&fill), expected);
}

TEST_F(RecordsTest, DefaultUniformFillHasItsColour)
{
    WRefCountFill fill(TRUE);
    ASSERT_EQ(fill.GetType(), FillTypeUniform);
    const auto* pUniform = reinterpret_cast<const FillUniform*>(fill.GetRecord());
    EXPECT_EQ(pUniform->color.model, ClrModelRGB);
    EXPECT_EQ(pUniform->color.comp[1], 64);
    EXPECT_EQ(fill.RecordSize(), 32u);
}

// One record of each type that survives storing and loading as it was.
struct RoundTripCase {
    const char* name;
    WORD type;
    void (*fill)(BYTE* record);
};

void fountainThreeStops(BYTE* record)
{
    auto* p = reinterpret_cast<FillFountain*>(record);
    p->kind = 2;
    p->angle = -45000000;
    p->steps = 50;
    p->stopCount = 3;
    for (int i = 0; i < 3; ++i) {
        p->stops[i].color = Rgb(static_cast<BYTE>(i * 100), 1, 2);
        p->stops[i].position = static_cast<WORD>(i * 50);
    }
}

void postScriptTexture(BYTE* record)
{
    auto* p = reinterpret_cast<FillPostScript*>(record);
    p->texture = 12;
    p->paramCount = 5;
    for (int i = 0; i < 5; ++i)
        p->params[i] = static_cast<SHORT>(-i * 7);
}

void twoColorWithoutBitmap(BYTE* record)
{
    auto* p = reinterpret_cast<FillTwoColorPattern*>(record);
    p->tile.tileWidth = 127000;
    p->tile.tileHeight = 127000;
    p->tile.tileFlags = 2;
    p->foreground = Rgb(1, 2, 3);
    PSOptionsInit(&p->psOptions);
}

void noData(BYTE*) {}

TEST_F(RecordsTest, RecordsOfEachTypeRoundTrip)
{
    const RoundTripCase cases[] = {
        {"none", FillTypeNone, noData},
        {"fountain", FillTypeFountain, fountainThreeStops},
        {"postscript", FillTypePostScript, postScriptTexture},
        {"type 8 without bitmap", FillTypeTwoColorPatternAlt, twoColorWithoutBitmap},
        {"unknown type", 42, noData},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> record(FillTypeMaxSize(c.type), 0);
        reinterpret_cast<FillRecord*>(record.data())->type = c.type;
        c.fill(record.data());
        WRefCountFill fill(reinterpret_cast<FillRecord*>(record.data()), FALSE);
        fill.m_dwTag = 3;
        Bytes stored = StoreObject(&fill);
        auto loaded = LoadAs<WRefCountFill>(stored);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->IsEqual(&fill));
        EXPECT_EQ(loaded->m_nRefCount, 0);
        EXPECT_EQ(StoreObject(loaded.get()), stored);
    }
}

TEST_F(RecordsTest, FountainStoresOnlyItsStops)
{
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountainThreeStops(reinterpret_cast<BYTE*>(&fountain));
    WRefCountFill fill(&fountain.header, FALSE);
    EXPECT_EQ(fill.RecordSize(), 52u + 3 * 16);
    // Bytes after the last stop are neither stored nor compared.
    FillFountain other = fountain;
    other.stops[7].position = 99;
    WRefCountFill otherFill(&other.header, FALSE);
    EXPECT_TRUE(fill.IsEqual(&otherFill));
    EXPECT_EQ(StoreObject(&fill).size(), ClassTag("WRefCountFill").size() + 12 + 52 + 48);
}

TEST_F(RecordsTest, AFountainClaimingTooManyStopsIsStoredLoadably)
{
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.stopCount = 150;
    WRefCountFill fill(&fountain.header, FALSE);
    EXPECT_EQ(reinterpret_cast<const FillFountain*>(fill.GetRecord())->stopCount, FILL_FOUNTAIN_MAX_STOPS);
    auto loaded = LoadAs<WRefCountFill>(StoreObject(&fill));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqual(&fill));
}

TEST_F(RecordsTest, TagIsPartOfTheIdentity)
{
    WRefCountFill a(TRUE);
    WRefCountFill b(TRUE);
    EXPECT_TRUE(a.IsEqual(&b));
    b.m_dwTag = 5;
    EXPECT_FALSE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(nullptr));
    // A copy does not take the tag.
    WRefCountFill c(b);
    EXPECT_EQ(c.m_dwTag, 0u);
    EXPECT_TRUE(c.IsEqual(&a));
}

TEST_F(RecordsTest, TwoColorPatternBitmapTravelsWithTheRecord)
{
    FillTwoColorPattern pattern = {};
    pattern.header.type = FillTypeTwoColorPattern;
    twoColorWithoutBitmap(reinterpret_cast<BYTE*>(&pattern));
    pattern.pattern = PatternBlockIntern(MakePatternBlock(8, 3));
    WRefCountFill fill(&pattern.header, FALSE);
    Bytes stored = StoreObject(&fill);
    // Loaded into an empty block list the bitmap comes back as a new block with the same bytes.
    MemHandle original = pattern.pattern;
    Bytes bitmap(static_cast<BYTE*>(MemLock(original, 0)), static_cast<BYTE*>(MemLock(original, 0)) + MemSize(original));
    FillFreeBlockLists();
    auto loaded = LoadAs<WRefCountFill>(stored);
    ASSERT_TRUE(loaded);
    MemHandle block = reinterpret_cast<const FillTwoColorPattern*>(loaded->GetRecord())->pattern;
    ASSERT_NE(block, 0u);
    ASSERT_EQ(MemSize(block), bitmap.size());
    EXPECT_EQ(std::memcmp(MemLock(block, 0), bitmap.data(), bitmap.size()), 0);
    EXPECT_EQ(PatternBlockCount(), 1);
    // A second load finds the bitmap interned: both records name one block and are equal.
    auto again = LoadAs<WRefCountFill>(stored);
    EXPECT_EQ(reinterpret_cast<const FillTwoColorPattern*>(again->GetRecord())->pattern, block);
    EXPECT_TRUE(again->IsEqual(loaded.get()));
    EXPECT_EQ(PatternBlockCount(), 1);
}

TEST_F(RecordsTest, OutlineArrowheadsTravelWithTheRecord)
{
    OutlineRecord record;
    OutlineRecordInitDefault(&record, TRUE);
    record.startArrow = ArrowBlockIntern(MakeArrowBlock(4, 1));
    record.endArrow = ArrowBlockIntern(MakeArrowBlock(6, 2));
    WRefCountOutline outline(&record, FALSE);
    Bytes stored = StoreObject(&outline);
    EXPECT_EQ(stored.size(), ClassTag("WRefCountOutline").size() + 136 + 4 + 47 + 4 + 65);
    // Interned against the blocks already listed, the loaded record is byte for byte the same.
    auto loaded = LoadAs<WRefCountOutline>(stored);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqual(&outline));
    EXPECT_EQ(ArrowBlockCount(), 2);
}

TEST_F(RecordsTest, FullColorPatternReadsBackAsNoFill)
{
    FillPatternTile tile = {};
    tile.header.type = FillTypeFullColorPattern;
    tile.tileRect[2] = 500000;
    WRefCountFill fill(&tile.header, FALSE);
    auto loaded = LoadAs<WRefCountFill>(StoreObject(&fill));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetType(), FillTypeNone);
    EXPECT_EQ(loaded->RecordSize(), 4u);
}

TEST_F(RecordsTest, VectorPatternWithoutDataReadsAsNoFill)
{
    FillPatternTile empty = {};
    empty.header.type = FillTypeVectorPattern;
    WRefCountFill fill(&empty.header, FALSE);
    auto loaded = LoadAs<WRefCountFill>(StoreObject(&fill));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetRecord(), nullptr);
    EXPECT_EQ(loaded->GetType(), FillTypeNone);
}

TEST_F(RecordsTest, OverprintFollowsTheType)
{
    struct {
        WORD type;
        int nAfterSet;
    } cases[] = {{FillTypeNone, 0}, {FillTypeUniform, 1}, {FillTypeFountain, 1}, {FillTypePostScript, 0},
                 {FillTypeTwoColorPattern, 1}, {FillTypeTwoColorPatternAlt, 1}, {FillTypeFullColorPattern, 0},
                 {FillTypeVectorPattern, 0}, {FillTypeTexture, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<BYTE> record(FillTypeMaxSize(c.type), 0);
        reinterpret_cast<FillRecord*>(record.data())->type = c.type;
        WRefCountFill fill(reinterpret_cast<FillRecord*>(record.data()), FALSE);
        EXPECT_EQ(fill.GetOverprint(), c.nAfterSet ? 2 : 0);
        EXPECT_EQ(fill.SetOverprint(1), c.nAfterSet);
        EXPECT_EQ(fill.GetOverprint(), c.nAfterSet);
    }
}

TEST_F(RecordsTest, OutlineCopyTakesColourPenOrBoth)
{
    OutlineRecord source;
    OutlineRecordInitDefault(&source, TRUE);
    source.width = 999;
    source.color = Rgb(9, 9, 9);
    WRefCountOutline colourOnly(FALSE);
    EXPECT_EQ(colourOnly.CopyFrom(&source, TRUE, FALSE, FALSE), 1);
    EXPECT_EQ(colourOnly.m_record.width, 50);
    EXPECT_EQ(colourOnly.m_record.flags, OutlineKindNone);
    EXPECT_TRUE(ClrEqual(&colourOnly.m_record.color, &source.color));
    WRefCountOutline penOnly(FALSE);
    EXPECT_EQ(penOnly.CopyFrom(&source, FALSE, TRUE, FALSE), 1);
    EXPECT_EQ(penOnly.m_record.width, 999);
    EXPECT_EQ(penOnly.m_record.color.comp[1], 128);
    WRefCountOutline neither(FALSE);
    EXPECT_EQ(neither.CopyFrom(&source, FALSE, FALSE, FALSE), 0);
}

TEST_F(RecordsTest, DuplicatedArrowheadsAreInterned)
{
    OutlineRecord source;
    OutlineRecordInitDefault(&source, TRUE);
    source.startArrow = ArrowBlockIntern(MakeArrowBlock(3, 5));
    WRefCountOutline copy(&source, TRUE);
    // The duplicate of a listed block is freed again and the listed handle kept.
    EXPECT_EQ(copy.m_record.startArrow, source.startArrow);
    EXPECT_EQ(ArrowBlockCount(), 1);
}

TEST_F(RecordsTest, BlockInterning)
{
    MemHandle first = MakeArrowBlock(2, 1);
    EXPECT_EQ(ArrowBlockIntern(first), first);
    // The same handle again: unchanged, nothing freed.
    EXPECT_EQ(ArrowBlockIntern(first), first);
    EXPECT_NE(MemLock(first, 0), nullptr);
    // A copy: freed, the listed handle returned.
    MemHandle copy = MemDuplicate(0, first);
    EXPECT_EQ(ArrowBlockIntern(copy), first);
    EXPECT_EQ(MemLock(copy, 0), nullptr);
    // Equal size, different bytes: both kept.
    MemHandle other = MakeArrowBlock(2, 2);
    EXPECT_EQ(ArrowBlockIntern(other), other);
    EXPECT_EQ(ArrowBlockCount(), 2);
    EXPECT_EQ(ArrowBlockIntern(0), 0u);
    // The lists are separate.
    EXPECT_EQ(PatternBlockCount(), 0);
}

} // namespace
