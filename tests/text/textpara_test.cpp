// Paragraphs: the gap buffer of cells, primitive and typed insertion and removal, the limit,
// record use counts as cells change, attribute application, tidying, split and join.
#include "text/textpara.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "text/stylesheet.h"
#include "text/textparacontext.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The codes of all cells, bullet cells shown as '*'.
std::string Text(const CTextPara& para)
{
    std::string s;
    for (LONG i = 0; i < para.length(); ++i) {
        const TextCell* cell = para.CellAt(i);
        s += TxtCellKind(*cell) == kCellKindBullet ? '*' : static_cast<char>(cell->code);
    }
    return s;
}

std::vector<LONG> Records(const CTextPara& para)
{
    std::vector<LONG> r;
    for (LONG i = 0; i < para.length(); ++i)
        r.push_back(TxtCellRecord(*para.CellAt(i)));
    return r;
}

// Every record's use count is its cells' uses (plus record 0's permanent use); free slots are
// all zero.
void ExpectUsesFollowCells(const CTextPara& para)
{
    std::map<LONG, int> uses{{0, 1}};
    for (LONG r : Records(para))
        ++uses[r];
    const CharRecordTable& table = para.records();
    for (LONG i = 0; i < table.attrRecordCount(); ++i) {
        const int expected = uses.count(i) ? uses[i] : 0;
        EXPECT_EQ(table.Record(i).useCount, expected) << "record " << i;
        if (expected == 0) {
            EXPECT_EQ(table.Record(i).flags, 0u) << "free record " << i;
            EXPECT_EQ(table.Record(i).fill, nullptr) << "free record " << i;
        }
    }
    for (LONG r : Records(para))
        EXPECT_LT(r, table.attrRecordCount());
}

// A paragraph without environment: no style, nothing measured.
std::unique_ptr<CTextPara> Bare(const char* text)
{
    auto para = std::make_unique<CTextPara>(nullptr, nullptr, text, -1);
    EXPECT_TRUE(para->valid());
    return para;
}

// A record marking only the font.
LONG StoreFontRecord(CTextPara& para, LONG font)
{
    CharAttrRecord r{};
    r.flags = kCharFont;
    r.font = font;
    return para.records().StoreCharRecord(r);
}

// ---- The gap buffer against a plain vector.

TEST(TextGapBufferTest, RandomEditsMatchAVectorAndKeepTheGapRules)
{
    TextGapBuffer<int> buffer;
    ASSERT_TRUE(buffer.Allocate(0));
    EXPECT_EQ(buffer.capacity(), 20);
    EXPECT_EQ(buffer.gapLength(), 20);
    std::vector<int> model;
    std::mt19937 random(12345);
    int next = 1;
    for (int step = 0; step < 4000; ++step) {
        // Grow for the first half, shrink for the second, so both rules are exercised.
        const bool insert = model.empty() || (random() % 100) < (step < 2000 ? 70u : 25u);
        if (insert) {
            const LONG at = static_cast<LONG>(random() % (model.size() + 1));
            int* slot = buffer.Insert(at);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(*slot, 0) << "a new entry is zeroed";
            *slot = next;
            model.insert(model.begin() + at, next++);
        } else {
            const LONG at = static_cast<LONG>(random() % model.size());
            buffer.Remove(at);
            model.erase(model.begin() + at);
            EXPECT_LE(buffer.gapLength(), TextGapBuffer<int>::kTrimAt);
        }
        ASSERT_EQ(buffer.count(), static_cast<LONG>(model.size()));
        ASSERT_EQ(buffer.capacity() - buffer.gapLength(), buffer.count());
        ASSERT_GE(buffer.gapStart(), 0);
        ASSERT_LE(buffer.gapStart(), buffer.count());
    }
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(*buffer.At(static_cast<LONG>(i)), model[i]) << i;
}

TEST(TextGapBufferTest, OutOfRangeOffsetsAreRefusedOrClamped)
{
    TextGapBuffer<int> buffer;
    ASSERT_TRUE(buffer.Allocate(3));
    EXPECT_EQ(buffer.Insert(-1), nullptr);
    EXPECT_EQ(buffer.Insert(4), nullptr);
    EXPECT_EQ(buffer.count(), 3);
    EXPECT_EQ(buffer.At(-1), nullptr);
    EXPECT_EQ(buffer.At(3), nullptr);
    buffer.Remove(3);
    buffer.Remove(-1);
    EXPECT_EQ(buffer.count(), 3);
    buffer.MoveGap(100);
    EXPECT_EQ(buffer.gapStart(), 3);
    buffer.MoveGap(-5);
    EXPECT_EQ(buffer.gapStart(), 0);
    EXPECT_FALSE(buffer.Allocate(-1));
    EXPECT_FALSE(buffer.Allocate(TextGapBuffer<int>::kMaxCapacity));
}

// ---- Primitive insertion and removal.

TEST(TextParaTest, InsertAtStartMiddleAndEndMovesTheGap)
{
    auto para = Bare("ace");
    struct Step {
        LONG offset;
        char code;
        const char* text;
    };
    const Step steps[] = {{0, '>', ">ace"}, {2, 'b', ">abce"}, {4, 'd', ">abcde"},
                          {6, '<', ">abcde<"}, {1, '-', ">-abcde<"}, {3, '+', ">-a+bcde<"}};
    for (const Step& s : steps) {
        ASSERT_TRUE(para->InsertCell(s.offset, static_cast<WORD>(s.code), kCellKindChar));
        EXPECT_EQ(Text(*para), s.text);
        EXPECT_EQ(para->cellStore().gapStart(), s.offset + 1) << "the gap follows the insertion";
    }
    ExpectUsesFollowCells(*para);
}

TEST(TextParaTest, InsertOutsideTheParagraphFailsAndChangesNothing)
{
    auto para = Bare("abc");
    EXPECT_FALSE(para->InsertCell(-1, 'x', kCellKindChar));
    EXPECT_FALSE(para->InsertCell(4, 'x', kCellKindChar));
    EXPECT_EQ(Text(*para), "abc");
    ExpectUsesFollowCells(*para);
    ASSERT_TRUE(para->InsertCell(3, 'x', kCellKindChar));
    EXPECT_EQ(Text(*para), "abcx");
    EXPECT_EQ(para->CellAt(4), nullptr);
    EXPECT_EQ(para->CellAt(-1), nullptr);
}

TEST(TextParaTest, CodeZeroBecomesASpaceAndNewCellsAreClean)
{
    auto para = Bare("ab");
    para->CellAt(0)->cellFlags |= kCellRangeMark | kCellWalkMark;
    ASSERT_TRUE(para->InsertCell(1, 0, kCellKindChar));
    const TextCell& cell = *para->CellAt(1);
    EXPECT_EQ(cell.code, 32);
    EXPECT_EQ(cell.width, 0);
    EXPECT_EQ(cell.cellFlags & kCellMarks, 0u) << "marks are not inherited";
}

TEST(TextParaTest, GrowsByTwentyAndTrimsTheGapAtFifty)
{
    auto para = Bare("");
    EXPECT_EQ(para->cellStore().capacity(), 20);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(para->InsertCell(para->length(), 'a', kCellKindChar));
    EXPECT_EQ(para->cellStore().capacity(), 20);
    ASSERT_TRUE(para->InsertCell(10, 'b', kCellKindChar));
    EXPECT_EQ(para->cellStore().capacity(), 40);
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(para->InsertCell(0, 'c', kCellKindChar));
    EXPECT_EQ(para->length(), 101);
    while (para->length() > 0) {
        para->RemoveCell(para->length() / 2);
        ASSERT_LE(para->cellStore().gapLength(), 50);
    }
    EXPECT_LE(para->cellStore().capacity(), 50);
    ExpectUsesFollowCells(*para);
}

TEST(TextParaTest, NewCellsTakeTheirNeighboursRecordButNeverTheBulletsOne)
{
    auto para = Bare("");
    ASSERT_EQ(para->InsertChar(0, 0x2022, kCellKindBullet, nullptr, FALSE), 1);
    ASSERT_TRUE(para->InsertCell(1, 'b', kCellKindChar));
    const LONG bulletRecord = StoreFontRecord(*para, 7);
    const LONG textRecord = StoreFontRecord(*para, 8);
    para->SetCellCharRecord(0, bulletRecord);
    para->SetCellCharRecord(1, textRecord);
    TxtSetCellKerning(*para->CellAt(1), -3);

    // Typed at 0, the character goes after the bullet and takes the following cell's record.
    EXPECT_EQ(para->InsertChar(0, 'a', kCellKindChar, nullptr, FALSE), 2);
    EXPECT_EQ(Text(*para), "*ab");
    EXPECT_EQ(TxtCellRecord(*para->CellAt(1)), textRecord);
    EXPECT_EQ(TxtCellKerning(*para->CellAt(1)), 0) << "kerning comes only from the cell before";
    // After an ordinary cell: its record and kerning.
    ASSERT_TRUE(para->InsertCell(3, 'c', kCellKindChar));
    EXPECT_EQ(TxtCellRecord(*para->CellAt(3)), textRecord);
    EXPECT_EQ(TxtCellKerning(*para->CellAt(3)), -3);
    ExpectUsesFollowCells(*para);

    // A bullet only goes into an empty paragraph.
    EXPECT_EQ(para->InsertChar(0, 0x2022, kCellKindBullet, nullptr, FALSE), -1);
    EXPECT_EQ(para->InsertChar(4, 0x2022, kCellKindBullet, nullptr, FALSE), -1);
    EXPECT_EQ(Text(*para), "*abc");
}

TEST(TextParaTest, RemovingTheLastUseFreesTheRecordForReuse)
{
    auto para = Bare("abcd");
    WFillHandle fill(TRUE);
    TextAttrSet request{};
    request.marks = kTxtMarkFill | kTxtMarkFont;
    request.fill = &fill;
    request.font = 5;
    ASSERT_TRUE(para->SetCellAttrsFromSet(1, FALSE, &request, TRUE));
    const LONG index = TxtCellRecord(*para->CellAt(1));
    ASSERT_EQ(index, 1);
    EXPECT_NE(para->records().Record(index).fill, &fill) << "the record owns a copy";
    para->RemoveCell(1);
    EXPECT_EQ(para->records().Record(index).useCount, 0);
    EXPECT_EQ(para->records().Record(index).fill, nullptr);
    ExpectUsesFollowCells(*para);
    EXPECT_EQ(StoreFontRecord(*para, 9), index);
}

// ---- The limit.

TEST(TextParaTest, HoldsAtMost32000Characters)
{
    const std::string full(static_cast<size_t>(CTextPara::kMaxLength), 'x');
    auto para = Bare(full.c_str());
    ASSERT_EQ(para->length(), CTextPara::kMaxLength);
    EXPECT_FALSE(para->InsertCell(0, 'y', kCellKindChar));
    EXPECT_EQ(para->InsertChar(5, 'y', kCellKindChar, nullptr, FALSE), -1);
    EXPECT_FALSE(para->AppendChar('y', FALSE, nullptr, FALSE));
    EXPECT_EQ(para->length(), CTextPara::kMaxLength);

    // A string longer than the limit makes no valid paragraph.
    const std::string tooLong(static_cast<size_t>(CTextPara::kMaxLength) + 1, 'x');
    CTextPara over(nullptr, nullptr, tooLong.c_str(), -1);
    EXPECT_FALSE(over.valid());

    // A join that would pass the limit changes nothing.
    auto head = Bare(std::string(31990, 'a').c_str());
    auto tail = Bare("0123456789A");
    EXPECT_FALSE(head->Join(*tail));
    EXPECT_EQ(head->length(), 31990);
    ExpectUsesFollowCells(*head);
}

// ---- Characters.

TEST(TextParaTest, AppendCharSkipsControlCodes)
{
    struct Case {
        const char* start;
        WORD code;
        const char* result;
    } const cases[] = {
        {"ab", 1, "ab"},   {"ab", 10, "ab"},  {"ab", 31, "ab"},  {"", 13, ""},
        {"ab", 13, "ab\r"}, {"", 9, "\t"},     {"ab", 'c', "abc"}, {"", 0x20, " "},
    };
    for (const Case& c : cases) {
        auto para = Bare(c.start);
        EXPECT_TRUE(para->AppendChar(c.code, FALSE, nullptr, FALSE)) << c.code;
        EXPECT_EQ(Text(*para), c.result) << c.code;
    }
}

TEST(TextParaTest, AppendCharGivesTheCellItsOwnRecordOrThePlainOne)
{
    auto para = Bare("");
    TextAttrSet attrs{};
    attrs.marks = kTxtMarkSize;
    attrs.size = 5000;
    ASSERT_TRUE(para->AppendChar('a', FALSE, &attrs, FALSE));
    ASSERT_TRUE(para->AppendChar('b', FALSE, &attrs, FALSE));
    ASSERT_TRUE(para->AppendChar('c', TRUE, &attrs, FALSE));
    const std::vector<LONG> records = Records(*para);
    EXPECT_NE(records[0], 0);
    EXPECT_NE(records[1], 0);
    EXPECT_NE(records[0], records[1]) << "the import does not share records";
    EXPECT_EQ(records[2], 0);
    EXPECT_EQ(para->records().Record(records[0]).size, 5000);
    ExpectUsesFollowCells(*para);
}

TEST(TextParaTest, DeleteRangeClampsAndReleasesUses)
{
    struct Case {
        LONG from;
        LONG to;
        const char* result;
    } const cases[] = {
        {0, 2, "cdefgh"}, {3, 5, "abcfgh"}, {6, 8, "abcdef"}, {-4, 1, "bcdefgh"},
        {5, 99, "abcde"}, {2, 2, "abcdefgh"}, {0, 8, ""},
    };
    for (const Case& c : cases) {
        auto para = Bare("abcdefgh");
        const LONG font = StoreFontRecord(*para, 4);
        for (LONG i = 2; i < 6; ++i)
            para->SetCellCharRecord(i, font);
        para->CellAt(7)->cellFlags |= kCellRangeMark; // a stale mark outside the range
        para->DeleteRange(c.from, c.to);
        EXPECT_EQ(Text(*para), c.result) << c.from << ".." << c.to;
        ExpectUsesFollowCells(*para);
    }
}

TEST(TextParaTest, DeleteMarkedRemovesScatteredCells)
{
    auto para = Bare("a1b2c3d");
    for (LONG i = 1; i < para->length(); i += 2)
        para->CellAt(i)->cellFlags |= kCellRangeMark;
    para->DeleteMarked(FALSE);
    EXPECT_EQ(Text(*para), "abcd");
}

TEST(TextParaTest, PlainTextLeavesOutBulletCells)
{
    auto para = Bare("");
    ASSERT_EQ(para->InsertChar(0, 0x2022, kCellKindBullet, nullptr, FALSE), 1);
    for (WORD c : {WORD{'h'}, WORD{9}, WORD{'i'}})
        ASSERT_TRUE(para->AppendChar(c, FALSE, nullptr, FALSE));
    std::vector<WORD> buffer(static_cast<size_t>(para->length()));
    ASSERT_EQ(para->GetPlainText(buffer.data()), 3);
    EXPECT_EQ(buffer[0], 'h');
    EXPECT_EQ(buffer[1], 9);
    EXPECT_EQ(buffer[2], 'i');
}

// ---- Placements.

TEST(TextParaTest, PlacementEntriesFollowTheCells)
{
    auto para = Bare("abc");
    const LONG rotated = [&] {
        CharAttrRecord r{};
        r.flags = kCharRotation | kCharFont;
        r.rotation = 90000000;
        return para->records().StoreCharRecord(r);
    }();
    para->SetCellCharRecord(1, rotated);
    ASSERT_TRUE(para->CreatePlacements());
    EXPECT_EQ(para->records().Record(rotated).flags, kCharFont) << "rotation moves to the table";
    ASSERT_EQ(para->placements()->count(), 3);
    para->PlacementAt(1)->horzOffset = 11;
    para->PlacementAt(2)->horzOffset = 22;

    ASSERT_TRUE(para->InsertCell(2, 'x', kCellKindChar));
    EXPECT_EQ(para->PlacementAt(2)->horzOffset, 11) << "copies the entry before it";
    ASSERT_TRUE(para->InsertCell(0, 'y', kCellKindChar));
    EXPECT_EQ(para->PlacementAt(0)->horzOffset, 0) << "zeros at offset 0";
    para->RemoveCell(2);
    EXPECT_EQ(para->placements()->count(), para->length());
    EXPECT_EQ(para->PlacementAt(2)->horzOffset, 11);
    EXPECT_EQ(para->PlacementAt(3)->horzOffset, 22);

    CTextPara keep(*para, TRUE);
    ASSERT_NE(keep.placements(), nullptr);
    EXPECT_EQ(keep.PlacementAt(3)->horzOffset, 22);
    CTextPara drop(*para, FALSE);
    EXPECT_EQ(drop.placements(), nullptr);
}

// ---- Records of cells.

TEST(TextParaTest, RemapOptionsChooseAndMarkCells)
{
    struct Case {
        DWORD options;
        std::vector<LONG> records;      // of cells a b c d (b and c walk-marked, c ranged)
        std::vector<DWORD> marksAfter; // walk, range and re-apply marks
    };
    const DWORD w = kCellWalkMark, r = kCellRangeMark, a = kCellReapplyMark;
    const Case cases[] = {
        {0, {2, 2, 2, 2}, {0, w, w | r, 0}},
        {kRemapSkipWalked, {2, 1, 1, 2}, {w, w, w | r, w}},
        {kRemapOnlyWalked, {1, 2, 2, 1}, {0, 0, r, 0}},
        {kRemapOnlyRanged, {1, 1, 2, 1}, {0, w, w, 0}},
        {kRemapOnlyWalked | kRemapMarkReapply, {1, 2, 2, 1}, {0, a, r | a, 0}},
    };
    for (const Case& c : cases) {
        auto para = Bare("abcde");
        const LONG one = StoreFontRecord(*para, 1);
        for (LONG i = 0; i < 4; ++i)
            para->SetCellCharRecord(i, one);
        const LONG two = StoreFontRecord(*para, 2);
        ASSERT_EQ(one, 1);
        ASSERT_EQ(two, 2);
        para->SetCellCharRecord(4, two); // keeps record 2 alive whatever moves
        para->CellAt(1)->cellFlags |= w;
        para->CellAt(2)->cellFlags |= w | r;
        para->RemapCharRecords(0, 4, one, two, c.options);
        std::vector<LONG> records = Records(*para);
        records.pop_back();
        EXPECT_EQ(records, c.records) << c.options;
        for (LONG i = 0; i < 4; ++i)
            EXPECT_EQ(para->CellAt(i)->cellFlags & kCellMarks, c.marksAfter[i])
                << c.options << " cell " << i;
        ExpectUsesFollowCells(*para);
    }
}

class ParaAttrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        paraSet.marks = 0;
        paraSet.font = 1;
        paraSet.size = 1000;
        paraSet.styleWord = kTxtFaceRegular;
        paraSet.fill = &plainFill;
    }

    TextAttrSet FontRequest(LONG font) const
    {
        TextAttrSet r{};
        r.marks = kTxtMarkFont;
        r.font = font;
        return r;
    }

    WFillHandle plainFill{TRUE};
    TextAttrSet paraSet{};
};

TEST_F(ParaAttrTest, ApplyingToARangeSharesOneRecord)
{
    auto para = Bare("abcdef");
    const TextAttrSet request = FontRequest(7);
    for (LONG i = 1; i < 4; ++i)
        ASSERT_TRUE(para->ApplyCharAttrsToCell(i, request, paraSet, FALSE));
    const std::vector<LONG> records = Records(*para);
    EXPECT_EQ(records, (std::vector<LONG>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(para->records().Record(1).font, 7);
    ExpectUsesFollowCells(*para);

    // Setting the style's own font back makes the cells plain again.
    for (LONG i = 1; i < 4; ++i)
        ASSERT_TRUE(para->ApplyCharAttrsToCell(i, FontRequest(1), paraSet, FALSE));
    EXPECT_EQ(Records(*para), (std::vector<LONG>(6, 0)));
    EXPECT_FALSE(para->records().IsLive(1));
    ExpectUsesFollowCells(*para);

    EXPECT_FALSE(para->ApplyCharAttrsToCell(6, request, paraSet, FALSE));
}

TEST_F(ParaAttrTest, ReapplyComputesEachRecordOnceForTheWalkedCells)
{
    auto para = Bare("abcdefg");
    const LONG big = [&] {
        CharAttrRecord r{};
        r.flags = kCharSize;
        r.size = 3000;
        return para->records().StoreCharRecord(r);
    }();
    for (LONG i = 3; i < 7; ++i)
        para->SetCellCharRecord(i, big);
    // Walk cells 1, 2 (plain) and 4, 5 (big); 0, 3 and 6 stay out.
    for (LONG i : {1, 2, 4, 5})
        para->CellAt(i)->cellFlags |= kCellWalkMark;
    para->CellAt(0)->cellFlags |= kCellReapplyMark; // stale, to be cleared
    EXPECT_TRUE(para->ReapplyCharAttrs(FontRequest(9), paraSet));

    const std::vector<LONG> records = Records(*para);
    EXPECT_EQ(records[0], 0);
    EXPECT_EQ(records[3], big);
    EXPECT_EQ(records[6], big);
    EXPECT_EQ(records[1], records[2]);
    EXPECT_EQ(records[4], records[5]);
    EXPECT_NE(records[1], records[4]);
    EXPECT_EQ(para->records().Record(records[1]).font, 9);
    EXPECT_EQ(para->records().Record(records[1]).flags, kCharFont);
    EXPECT_EQ(para->records().Record(records[4]).flags, kCharFont | kCharSize);
    EXPECT_EQ(para->records().Record(records[4]).size, 3000);
    EXPECT_EQ(para->CellAt(0)->cellFlags & kCellReapplyMark, 0u);
    // The followers were re-pointed, not computed: they lost the walk mark; the walk clears the
    // re-apply mark of every cell it passes.
    for (LONG i : {2, 5}) {
        EXPECT_EQ(para->CellAt(i)->cellFlags & kCellWalkMark, 0u) << i;
        EXPECT_EQ(para->CellAt(i)->cellFlags & kCellReapplyMark, 0u) << i;
    }
    ExpectUsesFollowCells(*para);
}

TEST_F(ParaAttrTest, ClearCommonAndTidy)
{
    auto para = Bare("abcdef");
    // Three records, two of them equal, and a free slot below a live one.
    const LONG a = StoreFontRecord(*para, 5);
    for (LONG i = 0; i < 2; ++i)
        para->SetCellCharRecord(i, a);
    const LONG gone = StoreFontRecord(*para, 6);
    para->SetCellCharRecord(2, gone);
    const LONG b = StoreFontRecord(*para, 5);
    para->SetCellCharRecord(3, b);
    CharAttrRecord sized{};
    sized.flags = kCharFont | kCharSize;
    sized.font = 5;
    sized.size = 2000;
    const LONG c = para->records().StoreCharRecord(sized);
    for (LONG i = 4; i < 6; ++i)
        para->SetCellCharRecord(i, c);
    para->SetCellCharRecord(2, b);
    ASSERT_EQ(Records(*para), (std::vector<LONG>{1, 1, 3, 3, 4, 4}));
    ASSERT_FALSE(para->records().IsLive(gone));

    TextAttrSet common{};
    LONG bullet = -1;
    ASSERT_TRUE(para->CommonCharAttrs(common, bullet));
    EXPECT_EQ(bullet, 0);
    EXPECT_EQ(common.marks, kTxtMarkFont);
    EXPECT_EQ(common.font, 5);

    (void)para->TidyCharRecords(TRUE, paraSet);
    const std::vector<LONG> records = Records(*para);
    EXPECT_EQ(records, (std::vector<LONG>{1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(para->records().attrRecordCount(), 3);
    EXPECT_EQ(para->records().Record(2).size, 2000);
    ExpectUsesFollowCells(*para);

    para->SetCellCharRecord(0, 0);
    EXPECT_FALSE(para->CommonCharAttrs(common, bullet)) << "a plain character shares nothing";
    para->ClearCharAttrs();
    EXPECT_EQ(Records(*para), (std::vector<LONG>(6, 0)));
    ExpectUsesFollowCells(*para);
}

TEST(TextParaTest, EditAttributesOverrideOnlyWhileInForce)
{
    TextAttrSet edit{};
    edit.marks = kTxtMarkUnderline | kTxtMarkSize;
    edit.styleWord = 0x00040000u; // one underline
    edit.size = 5000;
    TextStorySettings settings;
    settings.editAttrs = &edit;
    CTextPara para(nullptr, &settings, "a", -1);
    struct Case {
        DWORD settingsFlags;
        DWORD marks;
        BOOL keepFace;
        BOOL replaced;
        LONG font;
        DWORD styleWord;
        LONG size;
    } const cases[] = {
        {0, kTxtMarkUnderline | kTxtMarkSize, FALSE, FALSE, 1, kTxtFaceItalic | 0x00200000u, 100},
        {kTxtStoryEditAttrsInForce, kTxtMarkUnderline | kTxtMarkSize, FALSE, TRUE, 1,
         kTxtFaceItalic | 0x00200000u | 0x00040000u, 5000},
        {kTxtStoryEditAttrsInForce, kTxtMarkUnderline | kTxtMarkSize, TRUE, TRUE, 1,
         kTxtFaceItalic | 0x00200000u, 5000},
        {kTxtStoryEditAttrsInForce, kTxtMarkUnderline, TRUE, FALSE, 1,
         kTxtFaceItalic | 0x00200000u, 100},
    };
    for (const Case& c : cases) {
        settings.flags = c.settingsFlags;
        edit.marks = c.marks;
        LONG font = 1;
        DWORD styleWord = kTxtFaceItalic | 0x00200000u; // italic with an overline
        LONG size = 100;
        EXPECT_EQ(para.ApplyEditAttrs(font, styleWord, size, c.keepFace), c.replaced)
            << c.settingsFlags << " " << c.marks << " " << c.keepFace;
        EXPECT_EQ(font, c.font);
        EXPECT_EQ(styleWord & ~kTxtStyleFace, c.styleWord & ~kTxtStyleFace)
            << "the decorations the set does not mark stay";
        EXPECT_EQ(size, c.size);
    }
}

// ---- Copies, join and split without a style sheet.

TEST(TextParaTest, CopiesOwnTheirFillCopies)
{
    auto para = Bare("abc");
    WFillHandle fill(TRUE);
    TextAttrSet attrs{};
    attrs.marks = kTxtMarkFill;
    attrs.fill = &fill;
    ASSERT_TRUE(para->SetCellAttrsFromSet(1, FALSE, &attrs, TRUE));
    auto copy = std::make_unique<CTextPara>(*para, FALSE);
    ASSERT_TRUE(copy->valid());
    EXPECT_EQ(Text(*copy), "abc");
    EXPECT_NE(copy->records().Record(1).fill, para->records().Record(1).fill);
    para.reset();
    ExpectUsesFollowCells(*copy);
    EXPECT_NE(copy->records().Record(1).fill->GetRecord(), nullptr);

    auto other = Bare("zz");
    *other = *copy;
    EXPECT_EQ(Text(*other), "abc");
    EXPECT_NE(other->records().Record(1).fill, copy->records().Record(1).fill);
    ExpectUsesFollowCells(*other);
}

TEST(TextParaTest, JoinMapsRecordsAndDropsTheLeadingBullet)
{
    auto head = Bare("ab");
    const LONG headFont = StoreFontRecord(*head, 3);
    head->SetCellCharRecord(1, headFont);

    auto tail = Bare("");
    ASSERT_EQ(tail->InsertChar(0, 0x2022, kCellKindBullet, nullptr, FALSE), 1);
    for (char c : std::string("cdef"))
        ASSERT_TRUE(tail->AppendChar(static_cast<WORD>(c), FALSE, nullptr, FALSE));
    const LONG bulletFont = StoreFontRecord(*tail, 8);
    const LONG tailFont = StoreFontRecord(*tail, 4);
    tail->SetCellCharRecord(0, bulletFont);
    tail->SetCellCharRecord(2, tailFont);
    tail->SetCellCharRecord(3, tailFont);

    (void)head->Join(*tail); // measuring fails without fonts; the text is joined all the same
    EXPECT_EQ(Text(*head), "abcdef");
    const std::vector<LONG> records = Records(*head);
    EXPECT_EQ(records[0], 0);
    EXPECT_EQ(head->records().Record(records[1]).font, 3);
    EXPECT_EQ(records[2], 0);
    EXPECT_EQ(records[3], records[4]);
    EXPECT_EQ(head->records().Record(records[3]).font, 4);
    EXPECT_EQ(records[5], 0);
    ExpectUsesFollowCells(*head);
    ExpectUsesFollowCells(*tail);

    // Into an empty paragraph a join is a copy, bullet included.
    auto empty = Bare("");
    EXPECT_TRUE(empty->Join(*tail));
    EXPECT_EQ(Text(*empty), "*cdef");
}

// Fills every slot the cells can name with records that nothing else matches.
void FillRecordTable(CTextPara& para)
{
    CharAttrRecord r{};
    r.flags = kCharFont;
    r.useCount = 1;
    for (r.font = 1000; para.records().StoreCharRecord(r) >= 0; ++r.font) {
    }
}

TEST(TextParaTest, AFullRecordTableFailsTypingAndJoiningCleanly)
{
    auto para = Bare("ab");
    FillRecordTable(*para);
    const LONG slots = para->records().attrRecordCount();
    TextAttrSet request{};
    request.marks = kTxtMarkFont;
    request.font = 7;
    TextAttrSet paraSet{};
    paraSet.font = 1;
    EXPECT_FALSE(para->ApplyCharAttrsToCell(1, request, paraSet, FALSE));
    EXPECT_EQ(TxtCellRecord(*para->CellAt(1)), 0);

    auto tail = Bare("cd");
    WFillHandle fill(FALSE);
    TextAttrSet attrs{};
    attrs.marks = kTxtMarkFill;
    attrs.fill = &fill;
    ASSERT_TRUE(tail->SetCellAttrsFromSet(0, FALSE, &attrs, TRUE));
    EXPECT_FALSE(para->Join(*tail));
    // The first character whose record finds no slot comes in plain, and appending stops.
    EXPECT_EQ(Text(*para), "abc");
    EXPECT_EQ(TxtCellRecord(*para->CellAt(2)), 0);
    EXPECT_EQ(para->records().attrRecordCount(), slots);
    ExpectUsesFollowCells(*tail);
}

TEST(TextParaTest, SplitInsideKeepsEachSidesRecords)
{
    auto para = Bare("abcdef");
    const LONG font = StoreFontRecord(*para, 6);
    for (LONG i = 3; i < 6; ++i)
        para->SetCellCharRecord(i, font);
    std::unique_ptr<CTextPara> tail = para->Split(2);
    ASSERT_TRUE(tail);
    EXPECT_EQ(Text(*para), "ab");
    EXPECT_EQ(Text(*tail), "cdef");
    EXPECT_EQ(Records(*para), (std::vector<LONG>{0, 0}));
    EXPECT_EQ(tail->records().Record(TxtCellRecord(*tail->CellAt(1))).font, 6);
    EXPECT_EQ(TxtCellRecord(*tail->CellAt(0)), 0);
    EXPECT_EQ(para->records().attrRecordCount() >= 1, true);
    ExpectUsesFollowCells(*para);
    ExpectUsesFollowCells(*tail);

    std::unique_ptr<CTextPara> empty = tail->Split(4);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->length(), 0);
    EXPECT_EQ(Text(*tail), "cdef");
}

// ---- With the environment's style sheet.

class ParaStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Loaded());
        ASSERT_TRUE(TxtStyleReset(&sheet));
        // Every group defined, so that styles resolve to complete sets.
        TextAttrSet base{};
        base.marks = ~(kTxtMarkMaxLetterSpacing | kTxtMarkMinWordSpacing | kTxtMarkMaxWordSpacing);
        base.marks2 = kTxtMarks2Effect | kTxtMarks2LineTable;
        base.fill = &fill;
        base.outline = &outline;
        base.font = base.font2 = base.font3 = 1;
        base.size = 1000;
        base.styleWord = base.styleWord2 = base.styleWord3 = kTxtFaceRegular;
        base.tabCount = 1;
        base.tabStops[0] = {0, 0, 127000};
        base.bulletChar = 33;
        ASSERT_EQ(TxtStyleModify(&sheet, 12, base), 12);
        env.styleSheet = &sheet;
        env.flags = kTxtEnvOwnSheet;
        context.env = &env;
    }

    LONG Uses(LONG style) const
    {
        const CTextStyle* s = sheet.Find(style);
        return s ? s->useCount : -1;
    }

    texttest::ResourceScope resources;
    WFillHandle fill{TRUE};
    WOutlineHandle outline;
    CTextStyleSheet sheet;
    CTextEnv env;
    CTextParaContext context;
    TextStorySettings settings;
};

TEST_F(ParaStyleTest, ParagraphsHoldOneUseOfTheirStyle)
{
    const LONG before = Uses(12);
    {
        CTextPara para(&context, &settings, "abc", 12);
        EXPECT_EQ(para.style(), 12);
        EXPECT_EQ(Uses(12), before + 1);
        CTextPara copy(para, FALSE);
        EXPECT_EQ(Uses(12), before + 2);
        CTextPara other(&context, &settings, "", 11);
        other = para;
        EXPECT_EQ(other.style(), 12);
        EXPECT_EQ(Uses(12), before + 3);
        other = other;
        EXPECT_EQ(Uses(12), before + 3);
    }
    EXPECT_EQ(Uses(12), before);

    CTextPara unknown(&context, &settings, "", 999);
    EXPECT_EQ(unknown.style(), -1);
}

// A stream of one paragraph's bytes.
struct ByteStream {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

BOOL ByteStreamProc(void* context, void* data, LONG size, LONG kind)
{
    auto& s = *static_cast<ByteStream*>(context);
    if (kind != kTxtStreamBytes)
        return FALSE;
    const auto n = static_cast<size_t>(size);
    if (s.pos + n <= s.bytes.size()) {
        std::memcpy(data, s.bytes.data() + s.pos, n);
        s.pos += n;
        return TRUE;
    }
    return FALSE;
}

BOOL ByteSinkProc(void* context, void* data, LONG size, LONG kind)
{
    auto& s = *static_cast<ByteStream*>(context);
    if (kind != kTxtStreamBytes)
        return FALSE;
    const auto* p = static_cast<const uint8_t*>(data);
    s.bytes.insert(s.bytes.end(), p, p + size);
    return TRUE;
}

TEST_F(ParaStyleTest, ReadParagraphsHoldAUseOnlyOnceTheirStyleIsMapped)
{
    ByteStream stream;
    {
        CTextPara para(&context, &settings, "ab", 12);
        ASSERT_TRUE(para.Write(&stream, ByteSinkProc, nullptr));
    }
    const LONG before = Uses(12);
    {
        CTextPara read(&context, &settings, &stream, ByteStreamProc, nullptr);
        ASSERT_TRUE(read.valid());
        EXPECT_EQ(read.style(), 12);
        EXPECT_EQ(Uses(12), before);
    }
    EXPECT_EQ(Uses(12), before) << "discarding an unmapped paragraph releases nothing";

    stream.pos = 0;
    const LONG before11 = Uses(11);
    {
        CTextPara read(&context, &settings, &stream, ByteStreamProc, nullptr);
        ASSERT_TRUE(read.valid());
        // The loaded number 12 stands for style 11 here, with a use taken.
        struct Map {
            CTextStyleSheet* sheet;
        } map{&sheet};
        ASSERT_TRUE(read.MapResources(&map, nullptr, nullptr, nullptr, [](void* c, LONG* style) {
            *style = TxtStyleAddUse(static_cast<Map*>(c)->sheet, 11);
            return BOOL{TRUE};
        }));
        EXPECT_EQ(read.style(), 11);
        EXPECT_EQ(Uses(11), before11 + 1);
    }
    EXPECT_EQ(Uses(11), before11) << "the mapped style's use goes with the paragraph";
    EXPECT_EQ(Uses(12), before);
}

// A style resolved replaces all the set held before; one that cannot be resolved empties it.
TEST_F(ParaStyleTest, ResolvingAStyleReplacesTheWholeSet)
{
    CTextPara para(&context, &settings, "abc", 12);
    auto stale = []() {
        TextAttrSet set{};
        set.marks = kTxtMarkSize | kTxtMarkAlignment;
        set.marks2 = kTxtMarks2Effect;
        set.size = 7;
        set.alignment = 3;
        set.tabCount = 5;
        set.bulletChar = 99;
        return set;
    };
    TextAttrSet set = stale();
    ASSERT_TRUE(para.ResolveStyle(set));
    EXPECT_EQ(set.size, 1000);
    EXPECT_EQ(set.tabCount, 1);
    EXPECT_EQ(set.bulletChar, 33);
    EXPECT_NE(set.fill, nullptr);

    CTextEnv hostWithoutProc;
    hostWithoutProc.flags = kTxtEnvHostStyles;
    CTextEnv noSheet;
    noSheet.flags = kTxtEnvOwnSheet;
    struct Case {
        const char* what;
        CTextEnv* env;
    };
    const Case cases[] = {{"no environment", nullptr},
                          {"host styles without a host", &hostWithoutProc},
                          {"no style sheet", &noSheet}};
    for (const Case& c : cases) {
        context.env = c.env;
        set = stale();
        EXPECT_FALSE(para.ResolveStyle(set)) << c.what;
        EXPECT_EQ(set.marks, 0u) << c.what;
        EXPECT_EQ(set.marks2, 0u) << c.what;
        EXPECT_EQ(set.size, 0) << c.what;
        EXPECT_EQ(set.alignment, 0) << c.what;
        EXPECT_EQ(set.tabCount, 0) << c.what;
        EXPECT_EQ(set.bulletChar, 0) << c.what;
    }
    context.env = &env;
}

TEST_F(ParaStyleTest, SplitAtTheEndContinuesInTheLastCharactersLook)
{
    CTextPara para(&context, &settings, "abc", 12);
    TextAttrSet style{};
    ASSERT_TRUE(para.ResolveStyle(style));
    TextAttrSet bigger{};
    bigger.marks = kTxtMarkSize;
    bigger.size = style.size * 2;
    ASSERT_TRUE(para.ApplyCharAttrsToCell(2, bigger, style, FALSE));

    std::unique_ptr<CTextPara> next = para.Split(3);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->length(), 0);
    EXPECT_NE(next->style(), 12);
    TextAttrSet nextStyle{};
    ASSERT_TRUE(next->ResolveStyle(nextStyle));
    EXPECT_EQ(nextStyle.size, style.size * 2);
    EXPECT_EQ(Text(para), "abc");

    // A paragraph holding only its bullet passes its style on unchanged.
    CTextPara bullet(&context, &settings, "", 12);
    ASSERT_EQ(bullet.InsertChar(0, 0x2022, kCellKindBullet, nullptr, FALSE), 1);
    std::unique_ptr<CTextPara> after = bullet.Split(1);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->style(), 12);
}

// A paragraph whose style has a bullet starts with its bullet cell: when it is made, and on
// both sides of a split, wherever the split falls.
TEST_F(ParaStyleTest, ABulletedStyleGivesEveryNewParagraphItsBullet)
{
    TextAttrSet bullet{};
    bullet.marks = kTxtMarkBullet;
    bullet.bulletOn = 1;
    bullet.bulletChar = 0x2022;
    const LONG bulleted = TxtStyleDerive(&sheet, 12, bullet);
    ASSERT_NE(bulleted, -1);

    CTextPara made(&context, &settings, "abc", bulleted);
    EXPECT_EQ(Text(made), "*abc");
    EXPECT_EQ(made.CellAt(0)->code, 0x2022);

    struct Case {
        LONG at;
        const char* head;
        const char* tail;
    };
    const Case cases[] = {
        {0, "*", "*abc"},  // before the bullet
        {1, "*", "*abc"},  // right after it
        {2, "*a", "*bc"},  // in the text
        {4, "*abc", "*"}, // at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        CTextPara para(&context, &settings, "abc", bulleted);
        std::unique_ptr<CTextPara> tail = para.Split(c.at);
        ASSERT_TRUE(tail);
        EXPECT_EQ(Text(para), c.head);
        EXPECT_EQ(Text(*tail), c.tail);
    }
    // A style without a bullet gives none.
    CTextPara plain(&context, &settings, "abc", 12);
    EXPECT_EQ(Text(*plain.Split(3)), "");
}

TEST_F(ParaStyleTest, TidyFoldsWhatAllCharactersShareIntoTheStyle)
{
    CTextPara para(&context, &settings, "abc", 12);
    TextAttrSet style{};
    ASSERT_TRUE(para.ResolveStyle(style));
    TextAttrSet bigger{};
    bigger.marks = kTxtMarkSize;
    bigger.size = style.size + 100;
    for (LONG i = 0; i < 3; ++i)
        ASSERT_TRUE(para.ApplyCharAttrsToCell(i, bigger, style, FALSE));
    ASSERT_EQ(Records(para), (std::vector<LONG>{1, 1, 1}));

    // Splitting at 1 tidies both halves: each half's characters all share the size.
    std::unique_ptr<CTextPara> tail = para.Split(1);
    ASSERT_TRUE(tail);
    for (CTextPara* p : {&para, tail.get()}) {
        EXPECT_NE(p->style(), 12);
        TextAttrSet now{};
        ASSERT_TRUE(p->ResolveStyle(now));
        EXPECT_EQ(now.size, style.size + 100);
        EXPECT_EQ(Records(*p), (std::vector<LONG>(static_cast<size_t>(p->length()), 0)));
        ExpectUsesFollowCells(*p);
    }
}

// Splitting after bigger characters folds their size into the first half's style; joining
// the halves again must not give the second half's plain characters that size.
TEST_F(ParaStyleTest, JoiningUnderAnotherStyleKeepsTheCharactersLook)
{
    CTextPara para(&context, &settings, "abcd", 12);
    TextAttrSet style{};
    ASSERT_TRUE(para.ResolveStyle(style));
    TextAttrSet bigger{};
    bigger.marks = kTxtMarkSize;
    bigger.size = style.size * 2;
    ASSERT_TRUE(para.ApplyCharAttrs(bigger, 0, 2));
    std::unique_ptr<CTextPara> tail = para.Split(2);
    ASSERT_TRUE(tail);
    ASSERT_NE(para.style(), tail->style()) << "the first half's style took the size";
    (void)para.Join(*tail); // measuring fails without fonts; the text is joined all the same
    ASSERT_EQ(Text(para), "abcd");
    std::vector<LONG> sizes;
    for (LONG i = 0; i < 4; ++i) {
        TextAttrSet at{};
        para.GetAttrsAt(i, at);
        sizes.push_back(at.size);
    }
    EXPECT_EQ(sizes, (std::vector<LONG>{2 * style.size, 2 * style.size, style.size, style.size}));
    ExpectUsesFollowCells(para);
}

TEST_F(ParaStyleTest, MapResourcesReplacesWhatTheRecordsDefine)
{
    CTextPara para(&context, &settings, "abc", 12);
    TextAttrSet style{};
    ASSERT_TRUE(para.ResolveStyle(style));
    WFillHandle none(FALSE); // differs from the style's uniform fill
    TextAttrSet request{};
    request.marks = kTxtMarkFont | kTxtMarkFill;
    request.font = 2;
    request.fill = &none;
    ASSERT_TRUE(para.ApplyCharAttrsToCell(1, request, style, FALSE));
    const LONG index = TxtCellRecord(*para.CellAt(1));

    struct Seen {
        std::vector<LONG> styles;
        int fills = 0;
        int outlines = 0;
        WFillHandle* replacement = nullptr;
    } seen;
    seen.replacement = new WFillHandle(TRUE);
    WFillHandle* old = para.records().Record(index).fill;
    ASSERT_TRUE(para.MapResources(
        &seen,
        [](void*, LONG* font, DWORD*) {
            *font = 42;
            return BOOL{TRUE};
        },
        [](void* c, WFillHandle** fill) {
            auto* s = static_cast<Seen*>(c);
            ++s->fills;
            *fill = s->replacement;
            return BOOL{TRUE};
        },
        [](void* c, WOutlineHandle**) {
            ++static_cast<Seen*>(c)->outlines;
            return BOOL{TRUE};
        },
        [](void* c, LONG* style) {
            static_cast<Seen*>(c)->styles.push_back(*style);
            return BOOL{TRUE};
        }));
    delete old;
    EXPECT_EQ(seen.styles, std::vector<LONG>{12});
    EXPECT_EQ(seen.fills, 1);
    EXPECT_EQ(seen.outlines, 0) << "no record defines an outline";
    EXPECT_EQ(para.records().Record(index).font, 42);
    EXPECT_EQ(para.records().Record(index).fill, seen.replacement);

    // A failing callback stops the mapping with failure.
    EXPECT_FALSE(para.MapResources(nullptr, nullptr, nullptr, nullptr,
                                   [](void*, LONG*) { return BOOL{FALSE}; }));
}

TEST_F(ParaStyleTest, ListFontsReportsTheStylesAndEachRecordsFaces)
{
    CTextPara para(&context, &settings, "abcd", 12);
    TextAttrSet style{};
    ASSERT_TRUE(para.ResolveStyle(style));
    // Cell 1 defines only its face, cell 2 only its font, cell 3 both.
    CharAttrRecord bold{};
    bold.flags = kCharStyleWord;
    bold.styleWord = kTxtFaceBold;
    CharAttrRecord font5{};
    font5.flags = kCharFont;
    font5.font = 5;
    CharAttrRecord both{};
    both.flags = kCharFont | kCharStyleWord;
    both.font = 6;
    both.styleWord = kTxtFaceItalic;
    const CharAttrRecord* records[] = {&bold, &font5, &both};
    for (LONG i = 1; i < 4; ++i)
        para.SetCellCharRecord(i, para.records().StoreCharRecord(*records[i - 1]));

    struct Entry {
        LONG font;
        DWORD styleWord;
        char first;
        char second;
        bool operator==(const Entry& o) const
        {
            return font == o.font && styleWord == o.styleWord && first == o.first &&
                   second == o.second;
        }
    };
    static std::vector<Entry> listed;
    listed.clear();
    char a = 'a', b = 'b', c = 'c';
    ASSERT_TRUE(para.ListFonts(
        [](LONG font, DWORD styleWord, void* c1, void* c2) {
            listed.push_back({font, styleWord, *static_cast<char*>(c1), *static_cast<char*>(c2)});
            return BOOL{TRUE};
        },
        &a, &b, &c));
    const std::vector<Entry> expected = {{1, kTxtFaceRegular, 'a', 'b'},
                                         {1, kTxtFaceBold, 'c', 'a'},
                                         {5, kTxtFaceRegular, 'a', 'b'},
                                         {6, kTxtFaceItalic, 'a', 'b'}};
    EXPECT_EQ(listed, expected);
}

TEST(TextParaTest, RemappingAHalfTheRecordDoesNotDefineKeepsWhatComesOutDifferent)
{
    TextAttrSet paraSet{};
    paraSet.font = 1;
    paraSet.styleWord = kTxtFaceRegular;
    // Font 2 only exists in bold on this system, as font 20; italic of font 1 becomes font 7.
    const TextFontRemapProc remap = [](void*, LONG* font, DWORD* styleWord) {
        if (*font == 2) {
            *font = 20;
            *styleWord = kTxtFaceBold;
        } else if (*font == 1 && *styleWord == kTxtFaceItalic) {
            *font = 7;
        }
        return BOOL{TRUE};
    };
    struct Case {
        DWORD flags;
        LONG font;
        DWORD styleWord;
        DWORD flagsAfter;
        LONG fontAfter;
        DWORD styleAfter;
    } const cases[] = {
        {kCharFont, 2, 0, kCharFont | kCharStyleWord, 20, kTxtFaceBold},
        {kCharFont, 3, 0, kCharFont, 3, 0},
        {kCharStyleWord, 0, kTxtFaceItalic, kCharFont | kCharStyleWord, 7, kTxtFaceItalic},
        {kCharStyleWord, 0, kTxtFaceBold, kCharStyleWord, 0, kTxtFaceBold},
        {kCharFont | kCharStyleWord, 2, kTxtFaceItalic, kCharFont | kCharStyleWord, 20,
         kTxtFaceBold},
    };
    for (const Case& c : cases) {
        CTextPara para(nullptr, nullptr, "a", -1);
        CharAttrRecord r{};
        r.flags = c.flags;
        r.font = c.font;
        r.styleWord = c.styleWord;
        para.SetCellCharRecord(0, para.records().StoreCharRecord(r));
        ASSERT_TRUE(para.MapRecordResources(remap, nullptr, nullptr, paraSet, nullptr));
        const CharAttrRecord& after = para.records().Record(1);
        EXPECT_EQ(after.flags, c.flagsAfter) << c.flags << " " << c.font;
        EXPECT_EQ(after.font, c.fontAfter) << c.flags << " " << c.font;
        EXPECT_EQ(after.styleWord, c.styleAfter) << c.flags << " " << c.font;
    }
}

// ---- Measuring with real faces.

class ParaMeasureTest : public ParaStyleTest {
protected:
    texttest::FontListScope fonts{{texttest::Face{"Liberation Sans"}}};
};

TEST_F(ParaMeasureTest, TypingIntoAMeasuredParagraphMeasuresTheNewCell)
{
    ASSERT_TRUE(fonts.Started());
    CTextPara para(&context, &settings, "AB", 12);
    TextAttrSet style{};
    ASSERT_TRUE(para.ResolveStyle(style));
    ASSERT_TRUE(para.TidyCharRecords(FALSE, style));
    EXPECT_NE(para.paraFlags() & kParaMeasured, 0u);
    EXPECT_GT(para.CellAt(0)->width, 0);
    EXPECT_GT(para.records().Record(0).spaceWidth, 0);
    EXPECT_GT(para.records().Record(0).capTop, 0);

    ASSERT_EQ(para.InsertChar(1, 'W', kCellKindChar, nullptr, TRUE), 2);
    EXPECT_GT(para.CellAt(1)->width, 0);
    EXPECT_NE(para.paraFlags() & kParaMeasured, 0u) << "the cells round it were measured";

    // Typing without measuring, or with attributes, leaves the paragraph to be measured.
    ASSERT_EQ(para.InsertChar(3, 'x', kCellKindChar, nullptr, FALSE), 4);
    EXPECT_EQ(para.CellAt(3)->width, 0);
    EXPECT_EQ(para.paraFlags() & kParaMeasured, 0u);

    // A tab keeps the width layout gave it; other control codes measure 0.
    ASSERT_TRUE(para.AppendChar(9, FALSE, nullptr, FALSE));
    para.CellAt(4)->width = 5555;
    ASSERT_TRUE(para.MeasureChars(style, 0, -1));
    EXPECT_EQ(para.CellAt(4)->width, 5555);
    EXPECT_GT(para.CellAt(3)->width, 0);
}

TEST_F(ParaMeasureTest, JoinMeasuresTheWholeParagraph)
{
    ASSERT_TRUE(fonts.Started());
    CTextPara head(&context, &settings, "ab", 12);
    CTextPara tail(&context, &settings, "cd", 12);
    ASSERT_TRUE(head.Join(tail));
    EXPECT_EQ(Text(head), "abcd");
    EXPECT_NE(head.paraFlags() & kParaMeasured, 0u);
    for (LONG i = 0; i < head.length(); ++i)
        EXPECT_GT(head.CellAt(i)->width, 0) << i;
}

// ---- Host-managed styles.

struct HostLog {
    int resolves = 0;
    int releases = 0;
    int derives = 0;
    TextAttrSet set{};
};
HostLog* g_host = nullptr;

LONG CALLBACK FakeHost(void*, UINT message, UINT code, void* data)
{
    EXPECT_EQ(message, kTxtHostRequest);
    switch (code) {
    case kTxtHostResolveStyle: {
        auto* block = static_cast<TextHostResolveBlock*>(data);
        EXPECT_EQ(block->hostContext, 77u);
        ++g_host->resolves;
        g_host->set.size = block->style * 10;
        block->set = &g_host->set;
        break;
    }
    case kTxtHostReleaseStyle:
        ++g_host->releases;
        break;
    case kTxtHostDeriveStyle: {
        auto* block = static_cast<TextHostDeriveBlock*>(data);
        ++g_host->derives;
        block->style = block->request->size / 10 + 1;
        break;
    }
    default:
        break;
    }
    return 0;
}

TEST(TextParaHostTest, EveryResolutionIsReleasedAndDerivesComeFromTheHost)
{
    HostLog log;
    g_host = &log;
    CTextEnv env;
    env.flags = kTxtEnvHostStyles;
    env.host.hostProc = FakeHost;
    env.host.hostContext = 77;
    CTextParaContext context;
    context.env = &env;
    TextStorySettings settings;
    CTextPara para(&context, &settings, "ab", 40);
    TextAttrSet set{};
    ASSERT_TRUE(para.ResolveStyle(set));
    EXPECT_EQ(set.size, 400);
    std::unique_ptr<CTextPara> next = para.Split(2);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->style(), 41);
    EXPECT_EQ(log.derives, 1);
    EXPECT_GT(log.resolves, 0);
    EXPECT_EQ(log.resolves, log.releases);
    g_host = nullptr;
}

// ---- The paragraph context.

TEST(TextParaContextTest, DecimalCharacterOfTheSeparator)
{
    struct Case {
        const char* separator;
        WORD expected;
    } const cases[] = {
        {".", '.'}, {",", ','}, {"\xA0", 0xA0}, {"\xFF", 0xFF}, {"ab", 0x6162},
        {"\x81\x44", 0x8144}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxtDecimalCharOf(c.separator), c.expected) << c.separator;
}

TEST(TextParaContextTest, CreateStoresTheEnvironment)
{
    CTextEnv env;
    CTextParaContext* context = CreateParaContext(&env);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->env, &env);
    EXPECT_EQ(context->glyphCount, 0);
    EXPECT_NE(context->decimalChar, 0);
    DestroyParaContext(context);
    DestroyParaContext(nullptr);
}

} // namespace

namespace {

// Placements read and written in world units: percent of each character's size (the set's past
// the paragraph's end), rounded half up; the rotation and the path values as they are.
TEST(ParaPlacementsTest, EntriesTravelInWorldUnitsOfEachCharactersSize)
{
    auto para = Bare("abc");
    TextAttrSet set{};
    set.size = 254000;
    TextPlacement none[1]{};
    EXPECT_FALSE(para->GetPlacements(0, 1, set, none)) << "no table";
    const LONG large = [&] {
        CharAttrRecord r{};
        r.flags = kCharSize;
        r.size = 508000;
        return para->records().StoreCharRecord(r);
    }();
    para->SetCellCharRecord(1, large);
    ASSERT_TRUE(para->CreatePlacements());
    *para->PlacementAt(0) = TextPlacement{10, -3, 900000, 7, 8, 9};
    *para->PlacementAt(1) = TextPlacement{10, 5, 0, 0, 0, 0};
    TextPlacement out[4]{};
    ASSERT_TRUE(para->GetPlacements(0, 4, set, out));
    EXPECT_EQ(out[0].horzOffset, 25400);
    EXPECT_EQ(out[0].vertOffset, -7620);
    EXPECT_EQ(out[0].rotation, 900000);
    EXPECT_EQ(out[0].pathDistance, 7);
    EXPECT_EQ(out[0].pathShift, 9);
    EXPECT_EQ(out[1].horzOffset, 50800);
    EXPECT_EQ(out[1].vertOffset, 25400);
    EXPECT_EQ(out[3].horzOffset, 0) << "past the end";

    const TextPlacement in[2] = {{12700, 25400, 5, 1, 2, 3}, {12700, -2540, 0, 0, 0, 0}};
    ASSERT_TRUE(para->SetPlacements(0, 2, set, in));
    EXPECT_EQ(para->PlacementAt(0)->horzOffset, 5);
    EXPECT_EQ(para->PlacementAt(0)->vertOffset, 10);
    EXPECT_EQ(para->PlacementAt(0)->rotation, 5);
    EXPECT_EQ(para->PlacementAt(0)->pathVertical, 2);
    EXPECT_EQ(para->PlacementAt(1)->horzOffset, 3) << "2.5 percent rounds up";
    EXPECT_EQ(para->PlacementAt(1)->vertOffset, 0) << "-0.5 percent rounds up";
}

// The metrics of a look are those of the first live record that has its font, size, face and
// position; the other style bits do not matter.
TEST(ParaMetricsTest, TheFirstLiveRecordOfALookGivesItsMetrics)
{
    auto para = Bare("abc");
    const auto store = [&](LONG font, LONG size, DWORD style, LONG top) {
        CharAttrRecord r{};
        r.flags = kCharFont | kCharSize | kCharStyleWord;
        r.font = font;
        r.size = size;
        r.styleWord = style;
        const LONG index = para->records().StoreCharRecord(r);
        para->records().Record(index).capTop = top;
        para->records().Record(index).capBottom = top / 3;
        return index;
    };
    const DWORD boldUnderlined = kTxtFaceBold | (1u << 18);
    para->SetCellCharRecord(0, store(4, 1000, boldUnderlined, 700));
    para->SetCellCharRecord(1, store(4, 1000, kTxtFaceBold | (1u << 27), 800));
    const LONG unused = store(6, 1000, kTxtFaceBold, 900);
    ASSERT_FALSE(para->records().IsLive(unused));
    struct Case {
        const char* what;
        LONG font, size;
        DWORD style;
        bool found;
        LONG top;
    };
    const Case cases[] = {
        {"bold, underlining aside", 4, 1000, kTxtFaceBold, true, 700},
        {"bold superscript", 4, 1000, kTxtFaceBold | (1u << 27), true, 800},
        {"another size", 4, 2000, kTxtFaceBold, false, 0},
        {"a record no cell uses", 6, 1000, kTxtFaceBold, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LONG top = 0, bottom = 0;
        EXPECT_EQ(para->FindCharMetrics(c.font, c.style, c.size, top, bottom) != FALSE, c.found);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.top / 3);
    }
}

} // namespace
