#include "text/charrecordtable.h"

#include "fills/fillhandle.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A paragraph's cells as far as the record table sees them: one record index per cell, each
// holding one use.
class FakePara : public CharRecordOwner {
public:
    explicit FakePara(int length)
        : cells(static_cast<size_t>(length), 0)
    {
        for (int i = 0; i < length; ++i)
            table.RetainCharRecord(0);
    }

    void SetCell(int offset, LONG index)
    {
        LONG& cell = cells[static_cast<size_t>(offset)];
        if (cell == index)
            return;
        table.ReleaseCharRecord(cell);
        cell = index;
        table.RetainCharRecord(index);
    }

    // Applies a request to one cell the way the paragraph does.
    bool Apply(int offset, const TextAttrSet& request, BOOL force = FALSE)
    {
        const LONG index = table.ApplyCharAttrsToRecord(cells[static_cast<size_t>(offset)],
                                                        request, paraSet, force, *this);
        if (index < 0)
            return false;
        SetCell(offset, index);
        return true;
    }

    void RemapAllCells(CharRecordTable& t, LONG oldIndex, LONG newIndex) override
    {
        EXPECT_EQ(&t, &table);
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == oldIndex)
                SetCell(static_cast<int>(i), newIndex);
    }

    BOOL MeasureCharRecord(CharAttrRecord& record, const TextAttrSet&) override
    {
        ++measured;
        record.spaceWidth = 1234;
        return TRUE;
    }

    BOOL GetFontFaces(LONG font, DWORD& faces) override
    {
        auto it = fontFaces.find(font);
        if (it == fontFaces.end())
            return FALSE;
        faces = it->second;
        return TRUE;
    }

    // Uses per record as counted from the cells, plus record 0's permanent use.
    void ExpectUseCountsMatchCells() const
    {
        std::map<LONG, int> uses;
        for (LONG c : cells)
            ++uses[c];
        ++uses[0];
        for (LONG i = 0; i < table.attrRecordCount(); ++i) {
            const int expected = uses.count(i) ? uses.at(i) : 0;
            EXPECT_EQ(table.Record(i).useCount, expected) << "record " << i;
            if (expected == 0) {
                EXPECT_EQ(table.Record(i).flags, 0u) << "free record " << i;
                EXPECT_EQ(table.Record(i).fill, nullptr) << "free record " << i;
            }
        }
    }

    CharRecordTable table;
    std::vector<LONG> cells;
    TextAttrSet paraSet{};
    std::map<LONG, DWORD> fontFaces;
    int measured = 0;
};

TextAttrSet request(DWORD marks)
{
    TextAttrSet r{};
    r.marks = marks;
    return r;
}

class CharRecordTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        para.paraSet.font = 5;
        para.paraSet.size = 84666;
        para.paraSet.styleWord = kTxtFaceRegular;
        para.fontFaces[5] = kTxtFaceRegular | kTxtFaceItalic | kTxtFaceBold | kTxtFaceBoldItalic;
        para.fontFaces[6] = kTxtFaceRegular | kTxtFaceBold;
        para.fontFaces[7] = kTxtFaceBold | kTxtFaceBoldItalic;
    }

    FakePara para{8};
};

TEST(CharRecordTableBasics, NewTableHasThePlainRecordWithItsPermanentUse)
{
    CharRecordTable table;
    ASSERT_EQ(table.attrRecordCount(), 1);
    EXPECT_EQ(table.Record(0).useCount, 1);
    EXPECT_EQ(table.Record(0).flags, 0u);
}

TEST(CharRecordTableBasics, StoreTakesTheLowestFreeSlotAndGrowsBySix)
{
    CharRecordTable table;
    CharAttrRecord rec{};
    rec.flags = kCharSize;
    rec.useCount = 1;
    // Record 0 is in use: the first store grows the table by exactly six slots.
    EXPECT_EQ(table.StoreCharRecord(rec), 1);
    EXPECT_EQ(table.attrRecordCount(), 7);
    for (LONG expected = 2; expected <= 6; ++expected)
        EXPECT_EQ(table.StoreCharRecord(rec), expected);
    EXPECT_EQ(table.attrRecordCount(), 7);
    EXPECT_EQ(table.StoreCharRecord(rec), 7);
    EXPECT_EQ(table.attrRecordCount(), 13);

    // Releasing a slot's last use frees it and the next store reuses the lowest free one.
    table.ReleaseCharRecord(3);
    table.ReleaseCharRecord(2);
    EXPECT_EQ(table.Record(2).flags, 0u);
    EXPECT_EQ(table.StoreCharRecord(rec), 2);
    EXPECT_EQ(table.StoreCharRecord(rec), 3);
    EXPECT_EQ(table.StoreCharRecord(rec), 8);
}

TEST(CharRecordTableBasics, StoreNeverGoesPastTheTwelveBitIndex)
{
    CharRecordTable table;
    CharAttrRecord rec{};
    rec.flags = kCharFont;
    rec.useCount = 1;
    LONG last = 0;
    for (LONG i = 1; i < CharRecordTable::kMaxRecords; ++i) {
        const LONG index = table.StoreCharRecord(rec);
        if (index < 0)
            break;
        last = index;
    }
    EXPECT_LE(table.attrRecordCount(), CharRecordTable::kMaxRecords);
    EXPECT_LT(last, CharRecordTable::kMaxRecords);
    const LONG count = table.attrRecordCount();
    EXPECT_EQ(table.StoreCharRecord(rec), -1);
    EXPECT_EQ(table.attrRecordCount(), count);
    // A freed slot is found again.
    table.ReleaseCharRecord(17);
    EXPECT_EQ(table.StoreCharRecord(rec), 17);
}

TEST(CharRecordTableBasics, RetainAndReleaseIgnoreIndexesOutsideTheTable)
{
    CharRecordTable table;
    table.RetainCharRecord(-1);
    table.RetainCharRecord(1);
    table.ReleaseCharRecord(5);
    EXPECT_EQ(table.attrRecordCount(), 1);
    EXPECT_EQ(table.Record(0).useCount, 1);
}

TEST(CharRecordTableBasics, RecordsEqualComparesOnlyMarkedFields)
{
    CharAttrRecord a{};
    a.flags = kCharFont | kCharSize;
    a.font = 3;
    a.size = 100;
    a.rotation = 7; // not marked: no meaning
    CharAttrRecord b = a;
    b.rotation = 8;
    b.capTop = 99;
    EXPECT_TRUE(CharRecordTable::CharRecordsEqual(a, b));

    const struct {
        const char* name;
        void (*change)(CharAttrRecord&);
    } differences[] = {
        {"font", [](CharAttrRecord& r) { r.font = 4; }},
        {"size", [](CharAttrRecord& r) { r.size = 101; }},
        {"extra flag", [](CharAttrRecord& r) { r.flags |= kCharVertOffset; }},
        {"missing flag", [](CharAttrRecord& r) { r.flags &= ~kCharSize; }},
    };
    for (const auto& d : differences) {
        CharAttrRecord c = a;
        d.change(c);
        EXPECT_FALSE(CharRecordTable::CharRecordsEqual(a, c)) << d.name;
    }
    // The scratch flag of the measuring pass is not an attribute.
    CharAttrRecord scratch = a;
    scratch.flags |= kCharMeasureScratch;
    EXPECT_TRUE(CharRecordTable::CharRecordsEqual(a, scratch));
}

TEST(CharRecordTableBasics, RecordFromSetTakesTheMarkedCharacterAttributes)
{
    TextAttrSet set{};
    set.font = 9;
    set.styleWord = 0x00040080;
    set.size = 50;
    set.rotation = 45000000;
    set.horzOffset = 3;
    set.vertOffset = -4;
    const struct {
        DWORD marks;
        DWORD flags;
    } cases[] = {
        {0, 0},
        {kTxtMarkFont, kCharFont},
        {kTxtMarkUnderline, kCharStyleWord},
        {kTxtMarkStyleBit31, kCharStyleWord},
        {kTxtMarkSize | kTxtMarkRotation, kCharSize | kCharRotation},
        {kTxtMarkHorzOffset | kTxtMarkVertOffset, kCharHorzOffset | kCharVertOffset},
        {kTxtMarkAlignment | kTxtMarkTabs, 0},
    };
    for (const auto& c : cases) {
        set.marks = c.marks;
        CharAttrRecord rec{};
        rec.useCount = 5;
        CharRecordTable::CharRecordFromSet(rec, set, FALSE);
        EXPECT_EQ(rec.flags, c.flags) << c.marks;
        EXPECT_EQ(rec.useCount, 0);
        if (c.flags & kCharStyleWord) {
            EXPECT_EQ(rec.styleWord, 0x00040080u); // the whole word
        }
        if (c.flags & kCharVertOffset) {
            EXPECT_EQ(rec.vertOffset, -4);
        }
    }
}

TEST(CharRecordTableBasics, RecordFromSetCopiesHandlesOnlyWhenAsked)
{
    WFillHandle fill;
    TextAttrSet set{};
    set.marks = kTxtMarkFill | kTxtMarkOutline;
    set.fill = &fill;
    CharAttrRecord borrowed{};
    CharRecordTable::CharRecordFromSet(borrowed, set, FALSE);
    EXPECT_EQ(borrowed.fill, &fill);
    EXPECT_EQ(borrowed.flags, kCharFill | kCharOutline);
    EXPECT_EQ(borrowed.outline, nullptr); // the flag stays set with no outline

    CharAttrRecord owned{};
    CharRecordTable::CharRecordFromSet(owned, set, TRUE);
    ASSERT_NE(owned.fill, nullptr);
    EXPECT_NE(owned.fill, &fill);
    delete owned.fill;
}

TEST_F(CharRecordTableTest, RequestEqualToTheStyleGivesThePlainRecord)
{
    TextAttrSet r = request(kTxtMarkFont | kTxtMarkSize | kTxtMarkFace);
    r.font = 5;
    r.size = 84666;
    r.styleWord = kTxtFaceRegular;
    ASSERT_TRUE(para.Apply(0, r));
    EXPECT_EQ(para.cells[0], 0);
    EXPECT_EQ(para.table.attrRecordCount(), 1);
    para.ExpectUseCountsMatchCells();
}

TEST_F(CharRecordTableTest, SameRequestOnTwoCellsSharesOneRecord)
{
    TextAttrSet r = request(kTxtMarkSize);
    r.size = 120000;
    ASSERT_TRUE(para.Apply(2, r));
    ASSERT_TRUE(para.Apply(5, r));
    EXPECT_NE(para.cells[2], 0);
    EXPECT_EQ(para.cells[2], para.cells[5]);
    EXPECT_EQ(para.table.Record(para.cells[2]).size, 120000);
    EXPECT_EQ(para.table.Record(para.cells[2]).flags, kCharSize);
    EXPECT_EQ(para.measured, 1); // measured once, when stored
    EXPECT_EQ(para.table.Record(para.cells[2]).spaceWidth, 1234);
    para.ExpectUseCountsMatchCells();

    // Setting the size back to the style's gives both cells the plain record again, and the
    // record's slot becomes free.
    r.size = 84666;
    ASSERT_TRUE(para.Apply(2, r));
    ASSERT_TRUE(para.Apply(5, r));
    EXPECT_EQ(para.cells[2], 0);
    EXPECT_EQ(para.cells[5], 0);
    para.ExpectUseCountsMatchCells();
}

TEST_F(CharRecordTableTest, ForceSharesARecordThatRepeatsTheStyle)
{
    // An imported character's record may define values equal to the style's. A forced request
    // keeps its attributes in the record and so finds that record; without force the cell gets
    // the plain record.
    CharAttrRecord imported{};
    imported.flags = kCharSize | kCharStyleWord;
    imported.size = 84666;
    imported.styleWord = kTxtFaceRegular;
    const LONG index = para.table.StoreCharRecord(imported);
    ASSERT_GT(index, 0);
    para.SetCell(0, index);

    TextAttrSet r = request(kTxtMarkSize);
    r.size = 84666;
    ASSERT_TRUE(para.Apply(1, r, TRUE));
    EXPECT_EQ(para.cells[1], index);
    ASSERT_TRUE(para.Apply(2, r, FALSE));
    EXPECT_EQ(para.cells[2], 0);
    para.ExpectUseCountsMatchCells();
}

TEST_F(CharRecordTableTest, StyleWordFieldsReplaceOnlyWhatIsMarked)
{
    para.paraSet.styleWord = kTxtFaceRegular | (1u << 18); // underlined style
    struct Step {
        DWORD marks;
        DWORD requestStyle;
        DWORD expected; // 0: the plain record
    } steps[] = {
        // Bold face only: keeps the style's underline.
        {kTxtMarkFace, kTxtFaceBold | (5u << 24), kTxtFaceBold | (1u << 18)},
        // Strike-through on top of the record's bold.
        {kTxtMarkStrike, 0x0u | (2u << 24), kTxtFaceBold | (1u << 18) | (2u << 24)},
        // Superscript and capitals.
        {kTxtMarkPosition | kTxtMarkCapitals, (1u << 27) | (1u << 29) | kTxtFaceItalic,
         kTxtFaceBold | (1u << 18) | (2u << 24) | (1u << 27) | (1u << 29)},
        // Everything back to the style's word.
        {kTxtMarksStyleWord, kTxtFaceRegular | (1u << 18), 0},
    };
    for (const Step& s : steps) {
        TextAttrSet r = request(s.marks);
        r.styleWord = s.requestStyle;
        ASSERT_TRUE(para.Apply(3, r));
        if (s.expected == 0) {
            EXPECT_EQ(para.cells[3], 0);
        } else {
            const CharAttrRecord& rec = para.table.Record(para.cells[3]);
            EXPECT_EQ(rec.flags, kCharStyleWord) << std::hex << s.marks;
            EXPECT_EQ(rec.styleWord, s.expected) << std::hex << s.marks;
        }
    }
    para.ExpectUseCountsMatchCells();
}

TEST_F(CharRecordTableTest, FaceIsFittedToTheFont)
{
    const struct {
        const char* name;
        LONG font;
        DWORD paraFace;
        DWORD requested;
        DWORD expectedFace;
    } cases[] = {
        {"offered face kept", 5, kTxtFaceRegular, kTxtFaceItalic, kTxtFaceItalic},
        {"italic on regular+bold takes the style's face", 6, kTxtFaceBold, kTxtFaceItalic,
         kTxtFaceBold},
        {"style's face not offered either: lowest face", 7, kTxtFaceRegular, kTxtFaceItalic,
         kTxtFaceBold},
        {"unknown font: no fitting", 99, kTxtFaceRegular, kTxtFaceItalic, kTxtFaceItalic},
    };
    for (const auto& c : cases) {
        FakePara p(2);
        p.paraSet.font = 5;
        p.paraSet.styleWord = c.paraFace | (1u << 21);
        p.fontFaces = para.fontFaces;
        TextAttrSet r = request(kTxtMarkFont | kTxtMarkFace);
        r.font = c.font;
        r.styleWord = c.requested;
        ASSERT_TRUE(p.Apply(0, r)) << c.name;
        const CharAttrRecord& rec = p.table.Record(p.cells[0]);
        EXPECT_EQ(rec.styleWord & kTxtStyleFace, c.expectedFace) << c.name;
        EXPECT_EQ(rec.styleWord & ~kTxtStyleFace, 1u << 21) << c.name;
        EXPECT_EQ((rec.flags & kCharStyleWord) != 0, c.expectedFace != c.paraFace) << c.name;
    }
}

TEST_F(CharRecordTableTest, ChangingOnlyTheFontFitsTheStyleFace)
{
    // Font 7 has no regular face: the characters get its lowest face without asking for one.
    TextAttrSet r = request(kTxtMarkFont);
    r.font = 7;
    ASSERT_TRUE(para.Apply(0, r));
    const CharAttrRecord& rec = para.table.Record(para.cells[0]);
    EXPECT_EQ(rec.flags, kCharFont | kCharStyleWord);
    EXPECT_EQ(rec.styleWord, kTxtFaceBold);
}

TEST_F(CharRecordTableTest, OffsetsAbsoluteAndRelative)
{
    const struct {
        const char* name;
        DWORD marks2;
        LONG sizeOfRecord; // 0: the style's size
        LONG requested;
        LONG before; // the record's offset before, 0 for none
        LONG expected;
    } cases[] = {
        {"plain", 0, 0, 25, 0, 25},
        {"absolute at the record's size", kTxtMarks2Absolute, 190500, 9525, 0, 5},
        {"absolute rounds half up", kTxtMarks2Absolute, 190500, 9525 + 953, 0, 6},
        {"absolute rounds negative half up", kTxtMarks2Absolute, 200, -1, 0, 0},
        {"absolute at the style's size", kTxtMarks2Absolute, 0, 84666, 0, 100},
        {"relative to the record's", kTxtMarks2Relative, 0, 10, 30, 40},
        {"relative to the style's", kTxtMarks2Relative, 0, 10, 0, 12},
        {"absolute then relative", kTxtMarks2Absolute | kTxtMarks2Relative, 190500, 9525, 30,
         35},
    };
    for (const auto& c : cases) {
        FakePara p(1);
        p.paraSet.size = 84666;
        p.paraSet.horzOffset = 2;
        p.paraSet.vertOffset = 2;
        if (c.before != 0 || c.sizeOfRecord != 0) {
            TextAttrSet first = request((c.before ? kTxtMarkHorzOffset | kTxtMarkVertOffset : 0) |
                                        (c.sizeOfRecord ? kTxtMarkSize : 0));
            first.horzOffset = first.vertOffset = c.before;
            first.size = c.sizeOfRecord;
            ASSERT_TRUE(p.Apply(0, first));
        }
        TextAttrSet r = request(kTxtMarkHorzOffset | kTxtMarkVertOffset);
        r.marks2 = c.marks2;
        r.horzOffset = c.requested;
        r.vertOffset = c.requested;
        ASSERT_TRUE(p.Apply(0, r)) << c.name;
        const CharAttrRecord& rec = p.table.Record(p.cells[0]);
        EXPECT_EQ(rec.horzOffset, c.expected) << c.name;
        EXPECT_EQ(rec.vertOffset, c.expected) << c.name;
        EXPECT_TRUE(rec.flags & kCharHorzOffset) << c.name;
    }
}

TEST_F(CharRecordTableTest, AbsoluteOffsetAtSizeZeroIsZero)
{
    TextAttrSet first = request(kTxtMarkSize);
    first.size = 0;
    ASSERT_TRUE(para.Apply(0, first));
    TextAttrSet r = request(kTxtMarkVertOffset);
    r.marks2 = kTxtMarks2Absolute;
    r.vertOffset = 5000;
    ASSERT_TRUE(para.Apply(0, r));
    const CharAttrRecord& rec = para.table.Record(para.cells[0]);
    EXPECT_EQ(rec.flags & kCharVertOffset, 0u);
    EXPECT_EQ(rec.vertOffset, 0);
}

TEST_F(CharRecordTableTest, RelativeRotationAddsToTheCurrentOne)
{
    para.paraSet.rotation = 1000000;
    TextAttrSet r = request(kTxtMarkRotation);
    r.marks2 = kTxtMarks2Relative;
    r.rotation = 500000;
    ASSERT_TRUE(para.Apply(0, r));
    EXPECT_EQ(para.table.Record(para.cells[0]).rotation, 1500000);
    ASSERT_TRUE(para.Apply(0, r));
    EXPECT_EQ(para.table.Record(para.cells[0]).rotation, 2000000);
    r.rotation = -1000000;
    ASSERT_TRUE(para.Apply(0, r));
    EXPECT_EQ(para.cells[0], 0); // back at the style's rotation
}

TEST_F(CharRecordTableTest, AttributesNotRequestedAreKept)
{
    TextAttrSet size = request(kTxtMarkSize);
    size.size = 50000;
    ASSERT_TRUE(para.Apply(4, size));
    TextAttrSet font = request(kTxtMarkFont);
    font.font = 6;
    ASSERT_TRUE(para.Apply(4, font));
    const CharAttrRecord& rec = para.table.Record(para.cells[4]);
    EXPECT_EQ(rec.flags, kCharSize | kCharFont);
    EXPECT_EQ(rec.size, 50000);
    EXPECT_EQ(rec.font, 6);
    para.ExpectUseCountsMatchCells();
}

TEST_F(CharRecordTableTest, CellNamingAMissingRecordCountsAsPlain)
{
    TextAttrSet r = request(kTxtMarkSize);
    r.size = 1000;
    const LONG index = para.table.ApplyCharAttrsToRecord(4000, r, para.paraSet, FALSE, para);
    ASSERT_GT(index, 0);
    EXPECT_EQ(para.table.Record(index).flags, kCharSize);
}

TEST_F(CharRecordTableTest, ApplyToAFullTableFailsAndKeepsNoCopies)
{
    CharAttrRecord filler{};
    filler.flags = kCharFont;
    filler.useCount = 1;
    while (para.table.StoreCharRecord(filler) >= 0) {
    }
    const LONG count = para.table.attrRecordCount();
    WFillHandle fill;
    TextAttrSet r = request(kTxtMarkFill | kTxtMarkSize);
    r.fill = &fill;
    r.size = 3;
    EXPECT_EQ(para.table.ApplyCharAttrsToRecord(0, r, para.paraSet, FALSE, para), -1);
    EXPECT_EQ(para.table.attrRecordCount(), count);
    // The record's fill copy went with the failure (the leak checker watches).
}

TEST_F(CharRecordTableTest, ReleasingTheLastUseFreesTheFillCopy)
{
    WFillHandle fill;
    TextAttrSet r = request(kTxtMarkFill);
    r.fill = &fill;
    ASSERT_TRUE(para.Apply(0, r));
    const LONG index = para.cells[0];
    ASSERT_NE(index, 0);
    EXPECT_EQ(para.table.Record(index).flags, kCharFill);
    ASSERT_NE(para.table.Record(index).fill, nullptr);
    EXPECT_NE(para.table.Record(index).fill, &fill); // its own copy
    para.SetCell(0, 0);
    EXPECT_EQ(para.table.Record(index).useCount, 0);
    EXPECT_EQ(para.table.Record(index).fill, nullptr);
    EXPECT_EQ(para.table.Record(index).flags, 0u);
    para.ExpectUseCountsMatchCells();
}

TEST_F(CharRecordTableTest, NormaliseClearsWhatEqualsTheSet)
{
    CharAttrRecord rec{};
    rec.flags = kCharAttrFlags;
    rec.font = 5;          // equal
    rec.styleWord = 64;    // equal
    rec.size = 1;          // differs
    rec.rotation = 0;      // equal
    rec.horzOffset = 3;    // differs
    rec.vertOffset = 0;    // equal
    rec.fill = nullptr;    // equal: both none
    rec.outline = nullptr; // equal
    EXPECT_TRUE(CharRecordTable::NormaliseCharRecord(rec, para.paraSet, para));
    EXPECT_EQ(rec.flags, kCharSize | kCharHorzOffset);
    EXPECT_EQ(para.measured, 1);
}

TEST_F(CharRecordTableTest, CopiedTableOwnsItsOwnHandles)
{
    WFillHandle fill;
    TextAttrSet r = request(kTxtMarkFill);
    r.fill = &fill;
    ASSERT_TRUE(para.Apply(0, r));
    const LONG index = para.cells[0];

    CharRecordTable copy(para.table);
    ASSERT_EQ(copy.attrRecordCount(), para.table.attrRecordCount());
    EXPECT_EQ(copy.Record(index).useCount, para.table.Record(index).useCount);
    ASSERT_NE(copy.Record(index).fill, nullptr);
    EXPECT_NE(copy.Record(index).fill, para.table.Record(index).fill);

    CharRecordTable assigned;
    assigned = copy;
    EXPECT_NE(assigned.Record(index).fill, copy.Record(index).fill);
    assigned = para.table; // the old copies go (checked by the leak checker)
    EXPECT_NE(assigned.Record(index).fill, para.table.Record(index).fill);
    assigned = assigned;
    EXPECT_NE(assigned.Record(index).fill, nullptr);
}

TEST_F(CharRecordTableTest, CommonAttrsFailWhenSomeCharactersArePlain)
{
    TextAttrSet r = request(kTxtMarkSize);
    r.size = 7;
    ASSERT_TRUE(para.Apply(0, r));
    TextAttrSet common{};
    common.marks = 0xFFFFFFFF;
    EXPECT_FALSE(para.table.CommonCharAttrs(common, 0));
    EXPECT_EQ(common.marks, 0u);
}

TEST_F(CharRecordTableTest, CommonAttrsKeepOnlyWhatEveryRecordShares)
{
    for (int i = 0; i < 8; ++i) {
        TextAttrSet r = request(kTxtMarkSize | kTxtMarkFont | kTxtMarkFace);
        r.size = 1000;
        r.font = i < 4 ? 6 : 7; // fonts differ
        r.styleWord = kTxtFaceBold;
        ASSERT_TRUE(para.Apply(i, r));
    }
    // The bullet's record is left out of the comparison.
    TextAttrSet bullet = request(kTxtMarkSize);
    bullet.size = 2;
    ASSERT_TRUE(para.Apply(0, bullet));
    para.ExpectUseCountsMatchCells();

    TextAttrSet common{};
    ASSERT_TRUE(para.table.CommonCharAttrs(common, para.cells[0]));
    EXPECT_EQ(common.marks, kTxtMarkSize | kTxtMarksStyleWord);
    EXPECT_EQ(common.size, 1000);
    EXPECT_EQ(common.styleWord, kTxtFaceBold);
    EXPECT_EQ(common.font, 0);

    // Without leaving the bullet out, the sizes differ.
    EXPECT_TRUE(para.table.CommonCharAttrs(common, 0));
    EXPECT_EQ(common.marks, kTxtMarksStyleWord);
}

TEST_F(CharRecordTableTest, StripRemovesWhatTheStyleNowSaysAndFreesEmptyRecords)
{
    for (int i = 0; i < 8; ++i) {
        TextAttrSet r = request(kTxtMarkSize | (i % 2 ? kTxtMarkFont : 0));
        r.size = 1000;
        r.font = 6;
        ASSERT_TRUE(para.Apply(i, r));
    }
    const LONG sizeOnly = para.cells[0];
    const LONG sizeAndFont = para.cells[1];
    ASSERT_NE(sizeOnly, sizeAndFont);

    TextAttrSet style = para.paraSet;
    style.size = 1000; // the size went into the style
    para.table.StripCharAttrs(style, 0, para);
    for (int i = 0; i < 8; i += 2)
        EXPECT_EQ(para.cells[static_cast<size_t>(i)], 0);
    EXPECT_EQ(para.table.Record(sizeAndFont).flags, kCharFont);
    para.ExpectUseCountsMatchCells();
}

TEST_F(CharRecordTableTest, MergeMakesEqualRecordsOne)
{
    // Two records that differ only in rotation, then made equal by stripping the rotation.
    for (int i = 0; i < 4; ++i) {
        TextAttrSet r = request(kTxtMarkSize | kTxtMarkRotation);
        r.size = 1000;
        r.rotation = i < 2 ? 10 : 20;
        ASSERT_TRUE(para.Apply(i, r));
    }
    const LONG a = para.cells[0];
    const LONG b = para.cells[2];
    ASSERT_NE(a, b);
    para.table.Record(b).flags &= ~kCharRotation;
    para.table.Record(a).flags &= ~kCharRotation;
    para.table.MergeCharRecords(para);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(para.cells[static_cast<size_t>(i)], a);
    EXPECT_FALSE(para.table.IsLive(b));
    para.ExpectUseCountsMatchCells();
}

TEST_F(CharRecordTableTest, CompactMovesLiveRecordsDownAndTruncates)
{
    WFillHandle fill;
    for (int i = 0; i < 3; ++i) {
        TextAttrSet r = request(kTxtMarkSize | kTxtMarkFill);
        r.size = 1000 + i;
        r.fill = &fill;
        ASSERT_TRUE(para.Apply(i, r));
    }
    ASSERT_EQ(para.cells[0], 1);
    ASSERT_EQ(para.cells[2], 3);
    WFillHandle* movedFill = para.table.Record(3).fill;
    para.SetCell(0, 0); // frees slot 1 below the live slot 3
    ASSERT_FALSE(para.table.IsLive(1));

    ASSERT_TRUE(para.table.CompactCharRecords(FALSE, para));
    EXPECT_EQ(para.cells[2], 1);
    EXPECT_EQ(para.table.Record(1).size, 1002);
    EXPECT_EQ(para.table.Record(1).fill, movedFill); // moved, not copied
    EXPECT_EQ(para.table.Record(3).flags, 0u);
    EXPECT_EQ(para.table.attrRecordCount(), 7);
    para.ExpectUseCountsMatchCells();

    ASSERT_TRUE(para.table.CompactCharRecords(TRUE, para));
    EXPECT_EQ(para.table.attrRecordCount(), 3);
    para.ExpectUseCountsMatchCells();
}

TEST_F(CharRecordTableTest, CompactWithoutFreeSlotsChangesNothing)
{
    CharRecordTable& table = para.table;
    EXPECT_TRUE(table.CompactCharRecords(TRUE, para));
    EXPECT_EQ(table.attrRecordCount(), 1);
}

TEST_F(CharRecordTableTest, FindOrAddSharesAnEqualRecordAndDropsTheCandidatesHandles)
{
    TextAttrSet r = request(kTxtMarkSize | kTxtMarkOutline);
    r.size = 3;
    WOutlineHandle outline;
    r.outline = &outline;
    ASSERT_TRUE(para.Apply(0, r));
    const LONG first = para.cells[0];
    // A candidate built from the stored record, with its own outline copy, is found equal and
    // its copy is released.
    CharAttrRecord candidate = para.table.Record(first);
    candidate.useCount = 0;
    candidate.outline = WOutlineHandle::WOutlineHandleCopy(*candidate.outline);
    EXPECT_EQ(para.table.FindOrAddCharRecord(candidate, para.paraSet, para), first);
    EXPECT_EQ(candidate.outline, nullptr);
    EXPECT_EQ(candidate.flags & kCharOutline, 0u);
    EXPECT_NE(para.table.Record(first).outline, nullptr);
}

// Uses of the handle's shared attribute.
template <class Handle>
LONG refs(const Handle& h)
{
    return h.GetAttribute() ? h.GetAttribute()->m_nRefCount : 0;
}

TEST_F(CharRecordTableTest, HandleCopiesAreCountedAndGiveBack)
{
    WFillHandle fill(TRUE);
    WOutlineHandle outline(TRUE);
    const LONG fillBase = refs(fill);
    const LONG outlineBase = refs(outline);
    {
        FakePara p(4);
        TextAttrSet r = request(kTxtMarkFill | kTxtMarkOutline);
        r.fill = &fill;
        r.outline = &outline;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(p.Apply(i, r));
        // One record shared by four cells: one copy of each handle.
        EXPECT_EQ(refs(fill), fillBase + 1);
        EXPECT_EQ(refs(outline), outlineBase + 1);
        {
            CharRecordTable copy(p.table);
            EXPECT_EQ(refs(fill), fillBase + 2);
            CharRecordTable assigned;
            assigned = copy;
            EXPECT_EQ(refs(fill), fillBase + 3);
            assigned = p.table;
            EXPECT_EQ(refs(fill), fillBase + 3);
        }
        EXPECT_EQ(refs(fill), fillBase + 1);
        // Moving the cells one by one to record 0 gives the copy back with the last use.
        p.SetCell(0, 0);
        p.SetCell(1, 0);
        p.SetCell(2, 0);
        EXPECT_EQ(refs(fill), fillBase + 1);
        p.SetCell(3, 0);
        EXPECT_EQ(refs(fill), fillBase);
        EXPECT_EQ(refs(outline), outlineBase);
        ASSERT_TRUE(p.Apply(0, r));
        EXPECT_EQ(refs(outline), outlineBase + 1);
    }
    // The table's destruction deletes what its records own.
    EXPECT_EQ(refs(fill), fillBase);
    EXPECT_EQ(refs(outline), outlineBase);
}

TEST_F(CharRecordTableTest, FillEqualToTheStylesIsNotKept)
{
    WFillHandle styleFill(TRUE);
    para.paraSet.fill = &styleFill;
    const LONG base = refs(styleFill);
    WFillHandle* sameFill = WFillHandle::WFillHandleCopy(styleFill);
    TextAttrSet r = request(kTxtMarkFill | kTxtMarkSize);
    r.fill = sameFill;
    r.size = 10;
    ASSERT_TRUE(para.Apply(0, r));
    const CharAttrRecord& rec = para.table.Record(para.cells[0]);
    EXPECT_EQ(rec.flags, kCharSize);
    EXPECT_EQ(rec.fill, nullptr);
    delete sameFill;
    EXPECT_EQ(refs(styleFill), base);
}

TEST_F(CharRecordTableTest, CommonAttrsKeepTheFillAndDropDifferentOutlines)
{
    WFillHandle fill(TRUE);
    WOutlineHandle solid(TRUE);
    WOutlineHandle none(FALSE);
    ASSERT_FALSE(solid.SameAs(none));
    for (int i = 0; i < 8; ++i) {
        TextAttrSet r = request(kTxtMarkFill | kTxtMarkOutline);
        r.fill = &fill;
        r.outline = i < 4 ? &solid : &none;
        ASSERT_TRUE(para.Apply(i, r));
    }
    TextAttrSet common{};
    ASSERT_TRUE(para.table.CommonCharAttrs(common, 0));
    EXPECT_EQ(common.marks, kTxtMarkFill);
    ASSERT_NE(common.fill, nullptr);
    EXPECT_TRUE(common.fill->SameAs(fill));
    EXPECT_NE(common.outline, nullptr); // borrowed from the first record, not marked
}

TEST_F(CharRecordTableTest, StripDeletesFillCopiesThatTheStyleNowHas)
{
    WFillHandle fill(TRUE);
    const LONG base = refs(fill);
    TextAttrSet r = request(kTxtMarkFill);
    r.fill = &fill;
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(para.Apply(i, r));
    EXPECT_EQ(refs(fill), base + 1);
    TextAttrSet style = para.paraSet;
    style.fill = &fill;
    para.table.StripCharAttrs(style, 0, para);
    for (LONG c : para.cells)
        EXPECT_EQ(c, 0);
    EXPECT_EQ(refs(fill), base);
    para.ExpectUseCountsMatchCells();
}

} // namespace
