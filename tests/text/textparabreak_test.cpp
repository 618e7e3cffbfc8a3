// Line breaking in a paragraph: break opportunities, forced cuts, double-byte text and the line
// rules, indents, alignment and justification, tabs, hyphenation, degenerate widths, and a
// paragraph measured with a real face.
#include "text/textpara.h"

#include "text/textlinebreak.h"
#include "text/textparacontext.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr LONG kLetter = 100; // stored width of every letter of the fixtures
constexpr LONG kSpace = 50;   // stored width of a space, and the records' space width
constexpr LONG kHyphen = 30;  // the records' hyphen width

// A host that resolves every style to the test's set and counts resolutions and releases.
struct BreakHost {
    TextAttrSet set{};
    int resolves = 0;
    int releases = 0;
};
BreakHost* g_breakHost = nullptr;

LONG CALLBACK BreakHostProc(void*, UINT, UINT code, void* data)
{
    if (code == kTxtHostResolveStyle) {
        ++g_breakHost->resolves;
        static_cast<TextHostResolveBlock*>(data)->set = &g_breakHost->set;
    } else if (code == kTxtHostReleaseStyle) {
        ++g_breakHost->releases;
    }
    return 0;
}

// A hyphenator that offers a fixed position and remembers what it was asked.
class FakeHyphenator : public TextHyphenator {
public:
    BOOL Load() override { return TRUE; }
    LONG Hyphenate(const WORD* word, LONG length, LONG limit) override
    {
        ++calls;
        asked.assign(word, word + length);
        lastLimit = limit;
        return answer;
    }
    LONG answer = 3;
    int calls = 0;
    std::vector<WORD> asked;
    LONG lastLimit = -1;
};

class ParaBreakTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_breakHost = &host;
        env.flags = kTxtEnvHostStyles;
        env.host.hostProc = BreakHostProc;
        env.hyphenator = &hyphenator;
        context.env = &env;
        TextAttrSet& s = host.set;
        s.size = 1000;
        s.wordSpacing = s.minWordSpacing = s.maxWordSpacing = 1000000;
        s.hyphenMinWord = 6;
        s.hyphenMinBefore = 3;
        s.hyphenMinAfter = 2;
    }
    void TearDown() override { g_breakHost = nullptr; }

    // A paragraph of the codes with the fixture's widths: letters kLetter, spaces kSpace, other
    // codes below 32 nothing (tabs get theirs from layout).
    std::unique_ptr<CTextPara> Make(const std::vector<WORD>& codes)
    {
        auto para = std::make_unique<CTextPara>(&context, &settings, nullptr, 1);
        for (WORD code : codes)
            EXPECT_TRUE(para->InsertCell(para->length(), code, kCellKindChar));
        for (LONG i = 0; i < para->length(); ++i) {
            TextCell& cell = *para->CellAt(i);
            cell.width = cell.code > 32 ? kLetter : cell.code == 32 ? kSpace : 0;
        }
        CharAttrRecord& r = para->records().Record(0);
        r.spaceWidth = kSpace;
        r.hyphenWidth = kHyphen;
        return para;
    }
    std::unique_ptr<CTextPara> Make(const std::string& text)
    {
        return Make(std::vector<WORD>(text.begin(), text.end()));
    }

    BreakHost host;
    CTextEnv env;
    CTextParaContext context;
    TextStorySettings settings;
    FakeHyphenator hyphenator;
};

// ---- Where lines break.

TEST_F(ParaBreakTest, BreakTable)
{
    struct Case {
        const char* name;
        std::string text;
        LONG start;
        LONG width;
        LONG end;
        LONG natural;
        LONG white;
    } const cases[] = {
        {"all fits", "abc def", 0, 10000, 6, 650, 650},
        {"breaks after the space", "abc def", 0, 500, 3, 300, 350},
        {"a space never forces a break", "abc  ", 0, 300, 4, 300, 400},
        {"long word cut after the last fitting character", "abcdefgh", 0, 350, 2, 300, 300},
        {"a hyphen stays on the line", "ab-cdef", 0, 450, 2, 300, 300},
        {"a white cell at the fit end ends the line", "ab cdef", 0, 250, 2, 200, 250},
        {"from a later start", "abc def ghi", 4, 450, 7, 300, 350},
        {"last line from a later start", "abc def ghi", 8, 450, 10, 300, 300},
        {"13 ends the line before it", "ab\rcd", 0, 10000, 1, 200, 200},
        {"the line after a 13 starts with it", "ab\rcd", 2, 10000, 4, 200, 200},
        {"a line of white space", "ab   ", 2, 30, 4, 50, 150},
    };
    for (const Case& c : cases) {
        auto para = Make(c.text);
        TextLineBreak line;
        ASSERT_TRUE(para->BreakLine(c.start, c.width, line, TRUE, TRUE, FALSE)) << c.name;
        EXPECT_EQ(line.end, c.end) << c.name;
        EXPECT_EQ(line.naturalWidth, c.natural) << c.name;
        EXPECT_EQ(line.whiteWidth, c.white) << c.name;
        EXPECT_FALSE(line.hyphen) << c.name;
        EXPECT_EQ(line.justify.justifyStart, INT_MAX) << c.name;
    }
    EXPECT_EQ(host.resolves, host.releases) << "every resolution is released";
}

TEST_F(ParaBreakTest, BreakingLineByLineCoversTheParagraphOnce)
{
    auto para = Make("the quick brown fox jumps over a lazy dog and keeps running");
    for (LONG width : {250, 450, 700, 1300}) {
        LONG start = 0;
        int lines = 0;
        while (start < para->length()) {
            TextLineBreak line;
            ASSERT_TRUE(para->BreakLine(start, width, line, TRUE, TRUE, FALSE)) << width;
            ASSERT_GE(line.end, start) << width;
            EXPECT_LE(line.naturalWidth, width) << width << " line from " << start;
            start = line.end + 1;
            ASSERT_LT(++lines, 100);
        }
        EXPECT_EQ(start, para->length()) << width;
    }
}

// Whatever the text, rules and width, a line that breaks holds at least one character, so that
// layout always moves on; and a failed break changes nothing a caller reads.
TEST_F(ParaBreakTest, EveryBrokenLineMakesProgress)
{
    std::mt19937 random(1234);
    const WORD alphabet[] = {'a', 'b', ' ', '-', 9, 13, 0x3042, 0x3044, 0x3002, 'W'};
    env.flags |= kTxtEnvJapanese;
    hyphenator.answer = 3;
    host.set.tabCount = 2;
    host.set.tabStops[0] = TextTabStop{0, 1, 300};
    host.set.tabStops[1] = TextTabStop{0, 3, 900};
    int broken = 0;
    for (int round = 0; round < 300; ++round) {
        host.set.alignment = random() % 6;
        host.set.hyphenate = random() % 2;
        host.set.firstIndent = static_cast<LONG>(random() % 300);
        host.set.leftIndent = static_cast<LONG>(random() % 300);
        settings.flags = (random() % 4 == 0) ? kTxtStorySingleParagraph | kTxtStoryFixedSize : 0;
        settings.layout = TextLayoutBlock{};
        settings.layout.blockFlags = static_cast<DWORD>(random() % 16);
        settings.layout.list1Length = 2;
        settings.layout.list1[0] = 0x3044;
        settings.layout.list1[1] = 0x3002;
        settings.layout.list2Length = 1;
        settings.layout.list2[0] = 0x3042;
        settings.layout.list3Length = 1;
        settings.layout.list3[0] = 0x3002;
        std::vector<WORD> text(static_cast<size_t>(random() % 40));
        for (WORD& code : text)
            code = alphabet[random() % (sizeof(alphabet) / sizeof(alphabet[0]))];
        auto para = Make(text);
        const LONG width = static_cast<LONG>(random() % 1500) - 100;
        LONG start = 0;
        int lines = 0;
        while (start < para->length()) {
            TextLineBreak line;
            if (!para->BreakLine(start, width, line, TRUE, TRUE, FALSE))
                break;
            ASSERT_GE(line.end, start) << "round " << round;
            ASSERT_LT(line.end, para->length()) << "round " << round;
            EXPECT_GE(line.naturalWidth, 0) << "round " << round;
            start = line.end + 1;
            ++broken;
            ASSERT_LE(++lines, para->length()) << "round " << round;
        }
    }
    EXPECT_GT(broken, 1000) << "the rounds break many lines";
}

TEST_F(ParaBreakTest, EmptyParagraphGivesEndMinusOne)
{
    auto para = Make("");
    TextLineBreak line;
    line.end = 99;
    ASSERT_TRUE(para->BreakLine(0, 1000, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.end, -1);
    EXPECT_EQ(line.naturalWidth, 0);
    EXPECT_EQ(line.whiteWidth, 0);
}

TEST_F(ParaBreakTest, DegenerateWidths)
{
    struct Case {
        const char* name;
        DWORD storyFlags;
        LONG width;
        LONG firstIndent;
        BOOL ok;
        LONG end;
    } const cases[] = {
        {"zero width", 0, 0, 0, FALSE, 0},
        {"negative width", 0, -500, 0, FALSE, 0},
        {"narrower than one character", 0, 50, 0, FALSE, 0},
        {"self-sizing story never wraps", kTxtStorySingleParagraph, 0, 0, TRUE, 6},
        {"self-sizing story, negative width", kTxtStorySingleParagraph, -500, 300, TRUE, 6},
        {"fixed single paragraph of no width", kTxtStorySingleParagraph | kTxtStoryFixedSize, 0,
         0, FALSE, 0},
        {"fixed single paragraph cuts at the width", kTxtStorySingleParagraph | kTxtStoryFixedSize,
         250, 0, TRUE, 1},
    };
    for (const Case& c : cases) {
        settings.flags = c.storyFlags;
        host.set.firstIndent = c.firstIndent;
        auto para = Make("abc def");
        TextLineBreak line;
        EXPECT_EQ(para->BreakLine(0, c.width, line, TRUE, TRUE, FALSE), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(line.end, c.end) << c.name;
        }
    }
}

// An indent as wide as the column or wider stops where the line's first character still fits,
// so that the paragraph keeps its place in the column; the text used to vanish from the frame.
TEST_F(ParaBreakTest, AnIndentLeavesRoomForTheFirstCharacter)
{
    struct Case {
        const char* name;
        LONG start;
        LONG firstIndent, leftIndent, rightIndent;
        LONG indent; // of the line of "abc def" broken at 300
        LONG end;
    } const cases[] = {
        {"first-line indent of the column's width", 0, 300, 0, 0, 200, 0},
        {"first-line indent of 4020 points", 0, 14180500, 0, 0, 200, 0},
        {"with a right indent", 0, 300, 0, 100, 100, 0},
        {"a right indent leaves no room at all", 0, 300, 0, 300, 0, 0},
        {"left indent of a later line", 4, 0, 1000, 0, 200, 4},
        {"an indent that leaves room stays", 0, 100, 0, 0, 100, 1},
    };
    for (const Case& c : cases) {
        host.set.firstIndent = c.firstIndent;
        host.set.leftIndent = c.leftIndent;
        host.set.rightIndent = c.rightIndent;
        auto para = Make("abc def");
        TextLineBreak line;
        const BOOL ok = para->BreakLine(c.start, 300, line, TRUE, TRUE, FALSE);
        if (c.rightIndent >= 300) {
            EXPECT_FALSE(ok) << c.name << ": the right indent is the column's own limit";
            continue;
        }
        ASSERT_TRUE(ok) << c.name;
        EXPECT_EQ(line.indent, c.indent) << c.name;
        EXPECT_EQ(line.end, c.end) << c.name;
    }
}

TEST_F(ParaBreakTest, WordWithoutOpportunityCutOnlyToTheHostsMinimum)
{
    auto para = Make("abcdefgh");
    TextLineBreak line;
    env.host.word0 = 4;
    EXPECT_FALSE(para->BreakLine(0, 350, line, TRUE, TRUE, FALSE)) << "3 fit, 4 needed";
    ASSERT_TRUE(para->BreakLine(0, 450, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.end, 3);
}

TEST_F(ParaBreakTest, IndentsBySegmentAndStart)
{
    host.set.firstIndent = 200;
    host.set.leftIndent = 100;
    host.set.rightIndent = 50;
    host.set.bulletIndent = 20;
    struct Case {
        const char* name;
        LONG start;
        BOOL first;
        BOOL last;
        LONG indent;
        LONG end; // of "abc def ghi" in a width of 650
    } const cases[] = {
        {"first line", 0, TRUE, TRUE, 200, 3},
        {"later line", 4, TRUE, TRUE, 100, 7},
        {"middle segment", 0, FALSE, FALSE, 0, 7},
        {"first segment only", 0, TRUE, FALSE, 200, 3},
        {"last segment only", 0, FALSE, TRUE, 0, 3},
    };
    for (const Case& c : cases) {
        auto para = Make("abc def ghi");
        TextLineBreak line;
        ASSERT_TRUE(para->BreakLine(c.start, 650, line, c.first, c.last, FALSE)) << c.name;
        EXPECT_EQ(line.indent, c.indent) << c.name;
        EXPECT_EQ(line.end, c.end) << c.name;
    }

    // A paragraph that starts with a bullet uses the bullet indent, and the bullet's advance
    // reaches the first-line indent.
    auto bulleted = Make("");
    ASSERT_EQ(bulleted->InsertChar(0, 0x95, kCellKindBullet, nullptr, FALSE), 1);
    ASSERT_TRUE(bulleted->InsertCell(1, 'a', kCellKindChar));
    bulleted->CellAt(0)->width = 40;
    bulleted->CellAt(1)->width = kLetter;
    TextLineBreak line;
    ASSERT_TRUE(bulleted->BreakLine(0, 1000, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.indent, 20);
    EXPECT_EQ(line.naturalWidth, 180 + kLetter);
}

// ---- Double-byte text and the line rules.

TEST_F(ParaBreakTest, DoubleByteBreaksAndLineRules)
{
    env.flags |= kTxtEnvJapanese;
    const std::vector<WORD> text = {0x3042, 0x3044, 0x3046, 0x3048, 0x304A, 0x304B};
    struct Case {
        const char* name;
        DWORD blockFlags;
        std::vector<WORD> list1; // may not begin a line
        std::vector<WORD> list2; // may not end a line
        LONG end;                // in a width of 350 (three characters fit)
    } const cases[] = {
        {"breaks after any double-byte character", 0, {}, {}, 2},
        {"rules off: lists ignored", 0, {0x3048}, {0x3046}, 2},
        {"the next may not begin a line", kTxtLayoutList1, {0x3048}, {}, 1},
        {"this may not end a line", kTxtLayoutList2, {}, {0x3046}, 1},
        {"both lists walk further", kTxtLayoutList1 | kTxtLayoutList2, {0x3048}, {0x3044}, 0},
        {"rules that would empty the line are not followed", kTxtLayoutList1,
         {0x3044, 0x3046, 0x3048}, {}, 2},
    };
    for (const Case& c : cases) {
        settings.layout = TextLayoutBlock{};
        settings.layout.blockFlags = c.blockFlags;
        settings.layout.list1Length = static_cast<LONG>(c.list1.size());
        std::copy(c.list1.begin(), c.list1.end(), settings.layout.list1);
        settings.layout.list2Length = static_cast<LONG>(c.list2.size());
        std::copy(c.list2.begin(), c.list2.end(), settings.layout.list2);
        auto para = Make(text);
        TextLineBreak line;
        ASSERT_TRUE(para->BreakLine(0, 350, line, TRUE, TRUE, FALSE)) << c.name;
        EXPECT_EQ(line.end, c.end) << c.name;
    }
}

TEST_F(ParaBreakTest, KinsokuAdjustWalksLeftAndMayLeaveTheLine)
{
    settings.layout.blockFlags = kTxtLayoutList1;
    settings.layout.list1Length = 2;
    settings.layout.list1[0] = 'b';
    settings.layout.list1[1] = 'c';
    auto para = Make("abcd");
    EXPECT_EQ(para->KinsokuAdjust(0, 3), 3);
    EXPECT_EQ(para->KinsokuAdjust(0, 1), -1) << "the caller keeps the line from emptying";
    EXPECT_EQ(para->KinsokuAdjust(2, 1), 1) << "nothing to do before the start";
    // A damaged list length is bounded by the list.
    settings.layout.list1Length = 100000;
    EXPECT_EQ(para->KinsokuAdjust(0, 3), 3);
}

TEST_F(ParaBreakTest, HangingCharactersAreNotTestedInJapaneseText)
{
    env.flags |= kTxtEnvJapanese;
    settings.layout.blockFlags = kTxtLayoutList3;
    settings.layout.list3Length = 1;
    settings.layout.list3[0] = 0x3002;
    auto para = Make(std::vector<WORD>{0x3042, 0x3044, 0x3002, 0x3046});
    TextLineBreak line;
    ASSERT_TRUE(para->BreakLine(0, 250, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.end, 2) << "the full stop hangs past the margin";
}

// ---- Advances.

TEST_F(ParaBreakTest, AdvanceTable)
{
    struct Case {
        const char* name;
        LONG letterSpacing;
        LONG wordSpacing;
        DWORD alignment;
        LONG minWordSpacing;
        LONG kerning;
        TextJustify justify;
        LONG offset; // in "ab cd"
        LONG advance;
    } const cases[] = {
        {"plain letter", 0, 1000000, 0, 1000000, 0, {}, 0, 100},
        {"letter spacing between letters", 100000, 1000000, 0, 1000000, 0, {}, 0, 105},
        {"no letter spacing before a space", 100000, 1000000, 0, 1000000, 0, {}, 1, 100},
        {"word spacing after a space", 0, 1500000, 0, 1000000, 0, {}, 2, 75},
        {"justified text uses the minimum", 0, 1500000, 4, 800000, 0, {}, 2, 40},
        {"minimum above optimum", 0, 800000, 5, 1500000, 0, {}, 2, 40},
        {"the last cell gets no spacing", 100000, 1500000, 0, 1000000, 0, {}, 4, 100},
        {"kerning in twentieths of a space", 0, 1000000, 0, 1000000, 3, {}, 0, 108},
        {"negative kerning", 0, 1000000, 0, 1000000, -3, {}, 0, 92},
        {"letter extra after the justify start", 0, 1000000, 0, 1000000, 0, {0, 7, 11}, 1, 111},
        {"space extra after the justify start", 0, 1000000, 0, 1000000, 0, {0, 7, 11}, 2, 57},
        {"nothing at the justify start", 0, 1000000, 0, 1000000, 0, {0, 7, 11}, 0, 100},
    };
    for (const Case& c : cases) {
        host.set.letterSpacing = c.letterSpacing;
        host.set.wordSpacing = c.wordSpacing;
        host.set.minWordSpacing = c.minWordSpacing;
        host.set.alignment = c.alignment;
        auto para = Make("ab cd");
        TxtSetCellKerning(*para->CellAt(c.offset), c.kerning);
        TextAttrSet set{};
        ASSERT_TRUE(para->ResolveLayoutAttrs(set));
        EXPECT_EQ(para->Advance(c.offset, c.justify, set), c.advance) << c.name;
    }
}

TEST_F(ParaBreakTest, DoubleByteSpacing)
{
    env.flags |= kTxtEnvJapanese;
    host.set.wideSpacing = 200000;   // 10 of a 50-wide space
    host.set.letterSpacing = 100000; // 5
    host.set.wordSpacing = 1200000;  // 10
    auto para = Make(std::vector<WORD>{0x3042, 0x3044, 'a', 0x3046});
    TextAttrSet set{};
    ASSERT_TRUE(para->ResolveLayoutAttrs(set));
    const TextJustify none;
    EXPECT_EQ(para->Advance(0, none, set), 115) << "between two: letter and word spacing";
    EXPECT_EQ(para->Advance(1, none, set), 110) << "double-byte then not";
    EXPECT_EQ(para->Advance(2, none, set), 110) << "not then double-byte";
    EXPECT_EQ(para->Advance(3, none, set), 100) << "last cell";
}

TEST_F(ParaBreakTest, EditAttributesOverTheStyle)
{
    TextAttrSet edit{};
    edit.marks = kTxtMarkAlignment | kTxtMarkFirstIndent;
    edit.alignment = 3;
    edit.firstIndent = 70;
    settings.editAttrs = &edit;
    auto para = Make("ab");
    TextLineBreak line;
    ASSERT_TRUE(para->BreakLine(0, 1000, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.indent, 0) << "the edit set is not in force";
    settings.flags |= kTxtStoryEditAttrsInForce;
    ASSERT_TRUE(para->BreakLine(0, 1000, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.indent, 70 + (1000 - 70 - 200));
}

// ---- Alignment and justification.

TEST_F(ParaBreakTest, AlignmentShiftsTheIndent)
{
    struct Case {
        DWORD alignment;
        DWORD storyFlags;
        LONG indent; // "ab" (200 wide) in 1001 with a first-line indent of 100
    } const cases[] = {
        {0, 0, 100},
        {2, 0, 100 + 350},
        {3, 0, 100 + 701},
        {2, kTxtStorySingleParagraph | kTxtStoryFixedSize, 100 + 350},
        // A self-sizing story is anchored at the frame's left edge.
        {2, kTxtStorySingleParagraph, 100 - 100},
        {3, kTxtStorySingleParagraph, 100 - 200},
    };
    for (const Case& c : cases) {
        host.set.alignment = c.alignment;
        host.set.firstIndent = 100;
        settings.flags = c.storyFlags;
        auto para = Make("ab");
        TextLineBreak line;
        ASSERT_TRUE(para->BreakLine(0, 1001, line, TRUE, TRUE, FALSE)) << c.alignment;
        EXPECT_EQ(line.indent, c.indent) << c.alignment << " " << c.storyFlags;
    }
}

TEST_F(ParaBreakTest, OverhangCompensationPullsInkInside)
{
    host.set.alignment = 1;
    auto para = Make("ab cd");
    // The first character is moved left by 20 % of its size (1000).
    CharAttrRecord r{};
    r.flags = kCharHorzOffset;
    r.horzOffset = -20;
    r.spaceWidth = kSpace;
    r.hyphenWidth = kHyphen;
    const LONG index = para->records().StoreCharRecord(r);
    ASSERT_GT(index, 0);
    para->SetCellCharRecord(0, index);
    TextLineBreak line;
    ASSERT_TRUE(para->BreakLine(0, 1000, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.indent, 200);
    EXPECT_EQ(line.end, 4);
    // Where the pulled-in line would no longer fit, it is broken again in the narrower room.
    ASSERT_TRUE(para->BreakLine(0, 500, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.end, 2);
    EXPECT_EQ(line.indent, 200);
}

TEST_F(ParaBreakTest, JustifyTable)
{
    struct Case {
        const char* name;
        std::string text;
        LONG lastVisible;
        LONG slack;
        LONG letterSpacing;
        LONG maxLetterSpacing;
        LONG minWordSpacing;
        LONG maxWordSpacing;
        TextJustify expected;
    } const cases[] = {
        {"spaces take all within their limit", "ab cd ef", 7, 100, 0, 0, 1000000, 3000000,
         {-1, 50, 0}},
        {"letters take the rest up to their limit", "ab cd ef", 7, 400, 0, 200000, 1000000,
         3000000, {-1, 175, 10}},
        {"letter limit from the larger spacing", "ab cd ef", 7, 400, 400000, 100000, 800000,
         1000000, {-1, 150, 20}},
        {"one word spreads over its letter gaps", "abcd", 3, 600, 0, 0, 1000000, 1000000,
         {-1, 0, 200}},
        {"one letter gets nothing", "a", 0, 600, 0, 0, 1000000, 1000000, {-1, 0, 0}},
        {"only after the last tab", "a\tbc d", 5, 90, 0, 0, 1000000, 1000000, {1, 90, 0}},
        {"negative slack shrinks", "ab cd", 4, -10, 0, 0, 1000000, 1000000, {-1, -10, 0}},
    };
    for (const Case& c : cases) {
        host.set.letterSpacing = c.letterSpacing;
        host.set.maxLetterSpacing = c.maxLetterSpacing;
        host.set.minWordSpacing = c.minWordSpacing;
        host.set.maxWordSpacing = c.maxWordSpacing;
        auto para = Make(c.text);
        TextAttrSet set{};
        ASSERT_TRUE(para->ResolveLayoutAttrs(set));
        TextJustify j;
        para->Justify(0, c.lastVisible, c.slack, j, set);
        EXPECT_EQ(j.justifyStart, c.expected.justifyStart) << c.name;
        EXPECT_EQ(j.spaceExtra, c.expected.spaceExtra) << c.name;
        EXPECT_EQ(j.letterExtra, c.expected.letterExtra) << c.name;
    }
}

// The justified line, drawn with its record, reaches the width up to the remainders of the
// integer divisions.
TEST_F(ParaBreakTest, JustifiedLinesFillTheWidthExceptTheLastOfAlignment4)
{
    for (DWORD alignment : {4u, 5u}) {
        host.set.alignment = alignment;
        host.set.minWordSpacing = 800000;
        host.set.maxWordSpacing = 2000000;
        host.set.maxLetterSpacing = 300000;
        auto para = Make("ab cd efg hi jk lmn op");
        TextAttrSet set{};
        ASSERT_TRUE(para->ResolveLayoutAttrs(set));
        const LONG width = 1010;
        LONG start = 0;
        while (start < para->length()) {
            TextLineBreak line;
            ASSERT_TRUE(para->BreakLine(start, width, line, TRUE, TRUE, FALSE));
            LONG e = line.end;
            while (para->CellAt(e)->code <= 32)
                --e;
            const bool last = line.end == para->length() - 1;
            if (last && alignment == 4) {
                EXPECT_EQ(line.justify.justifyStart, INT_MAX);
            } else {
                ASSERT_NE(line.justify.justifyStart, INT_MAX) << alignment << " " << start;
                LONG drawn = para->CellAt(e)->width;
                for (LONG i = start; i < e; ++i)
                    drawn += para->Advance(i, line.justify, set);
                EXPECT_LE(drawn, width) << alignment << " line from " << start;
                EXPECT_GE(drawn, width - (e - start)) << alignment << " line from " << start;
            }
            start = line.end + 1;
        }
    }
}

// ---- Tabs.

TEST_F(ParaBreakTest, TabWidthsByStopKind)
{
    struct Case {
        const char* name;
        std::string text;
        LONG kind;
        LONG stop;
        DWORD alignment;
        LONG firstIndent;
        LONG tabWidth;
    } const cases[] = {
        {"left", "a\tbc", 0, 1000, 0, 0, 900},
        {"left from the indent", "a\tbc", 0, 1000, 0, 300, 600},
        {"right", "a\tbc", 1, 1000, 0, 0, 700},
        {"right ignores trailing spaces", "a\tbc  ", 1, 1000, 0, 0, 700},
        {"centre", "a\tbc", 2, 1000, 0, 0, 800},
        {"decimal", "a\t12.5", 3, 1000, 0, 0, 700},
        {"decimal without decimal character", "a\t125", 3, 1000, 0, 0, 600},
        {"past the last stop", "abcdefghijk\tb", 0, 1000, 0, 0, 0},
        {"text past the stop", "a\tbcdefghijklm", 1, 1000, 0, 0, 0},
        {"centred paragraph: a space", "a\tbc", 0, 1000, 2, 0, kSpace},
        {"right-aligned paragraph: a space", "a\tbc", 0, 1000, 3, 0, kSpace},
    };
    for (const Case& c : cases) {
        host.set.tabCount = 1;
        host.set.tabStops[0] = TextTabStop{0, c.kind, c.stop};
        host.set.alignment = c.alignment;
        host.set.firstIndent = c.firstIndent;
        auto para = Make(c.text);
        TextLineBreak line;
        ASSERT_TRUE(para->BreakLine(0, 5000, line, TRUE, TRUE, FALSE)) << c.name;
        const LONG tab = static_cast<LONG>(c.text.find('\t'));
        EXPECT_EQ(para->CellAt(tab)->width, c.tabWidth) << c.name;
    }
}

TEST_F(ParaBreakTest, TabsTakeTheNextStopInOrder)
{
    host.set.tabCount = 3;
    host.set.tabStops[0] = TextTabStop{0, 0, 500};
    host.set.tabStops[1] = TextTabStop{0, 0, 1000};
    host.set.tabStops[2] = TextTabStop{1, 1, 2000};
    auto para = Make("a\tb\tc\tde");
    TextLineBreak line;
    ASSERT_TRUE(para->BreakLine(0, 5000, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(para->CellAt(1)->width, 400);
    EXPECT_EQ(para->CellAt(3)->width, 400);
    EXPECT_EQ(para->CellAt(5)->width, 2000 - 1100 - 200) << "right stop: the text ends on it";
    EXPECT_EQ(line.naturalWidth, 2000);

    TextAttrSet set{};
    ASSERT_TRUE(para->ResolveLayoutAttrs(set));
    const TextTabFound found = CTextPara::FindTabStop(1000, set);
    EXPECT_EQ(found.position, 2000);
    EXPECT_EQ(found.kind, 1);
    EXPECT_EQ(found.leader, 1);
    EXPECT_EQ(found.index, 2);
    EXPECT_EQ(CTextPara::FindTabStop(2000, set).index, -1);
    EXPECT_EQ(CTextPara::FindTabStop(2000, set).position, 2000);
    set.tabCount = 3000; // a damaged count reads no more than the table holds
    EXPECT_EQ(CTextPara::FindTabStop(2500, set).index, -1);
}

TEST_F(ParaBreakTest, TabsStayZeroWideInSingleParagraphStories)
{
    settings.flags = kTxtStorySingleParagraph | kTxtStoryFixedSize;
    host.set.tabCount = 1;
    host.set.tabStops[0] = TextTabStop{0, 0, 1000};
    auto para = Make("a\tb");
    para->CellAt(1)->width = 777;
    TextLineBreak line;
    ASSERT_TRUE(para->BreakLine(0, 5000, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(para->CellAt(1)->width, 0);
    EXPECT_EQ(line.naturalWidth, 200);
}

// ---- Hyphenation.

TEST_F(ParaBreakTest, HyphenationTable)
{
    struct Case {
        const char* name;
        std::string text;
        LONG width;
        BOOL on;
        BOOL caps;
        LONG zone;
        LONG answer;
        int calls;
        LONG end;
        BOOL hyphen;
        LONG limit;
        LONG natural;
    } const cases[] = {
        // "xy " is 250 wide; 1000 leaves room for seven letters of "hyphenation" and a hyphen.
        {"hyphenated", "xy hyphenation", 1000, TRUE, FALSE, 0, 3, 1, 5, TRUE, 7, 580},
        {"a letter given back for the hyphen", "xy hyphenation", 970, TRUE, FALSE, 0, 3, 1, 5,
         TRUE, 6, 580},
        {"hyphenation off", "xy hyphenation", 1000, FALSE, FALSE, 0, 3, 0, 2, FALSE, -1, 200},
        {"answer below the minimum before", "xy hyphenation", 1000, TRUE, FALSE, 0, 2, 1, 2,
         FALSE, 7, 200},
        {"answer past the limit ignored", "xy hyphenation", 1000, TRUE, FALSE, 0, 8, 1, 2, FALSE,
         7, 200},
        {"no position", "xy hyphenation", 1000, TRUE, FALSE, 0, -1, 1, 2, FALSE, 7, 200},
        {"five letters never", "xy abcde", 600, TRUE, FALSE, 0, 3, 0, 2, FALSE, -1, 200},
        {"word in the zone", "xy hyphenation", 1000, TRUE, FALSE, 800, 3, 0, 2, FALSE, -1, 200},
        {"capitalised word", "xy Hyphenation", 1000, TRUE, FALSE, 0, 3, 0, 2, FALSE, -1, 200},
        {"capitalised word allowed", "xy Hyphenation", 1000, TRUE, TRUE, 0, 3, 1, 5, TRUE, 7,
         580},
        {"limit keeps the minimum after", "xy hyphen", 820, TRUE, FALSE, 0, 3, 1, 5, TRUE, 4,
         580},
        {"a word alone on the line", "hyphenation", 650, TRUE, FALSE, 0, 4, 1, 3, TRUE, 6, 430},
    };
    for (const Case& c : cases) {
        host.set.hyphenate = c.on;
        host.set.hyphenateCaps = c.caps;
        host.set.hyphenZone = c.zone;
        hyphenator = FakeHyphenator{};
        hyphenator.answer = c.answer;
        auto para = Make(c.text);
        TextLineBreak line;
        ASSERT_TRUE(para->BreakLine(0, c.width, line, TRUE, TRUE, FALSE)) << c.name;
        EXPECT_EQ(hyphenator.calls, c.calls) << c.name;
        EXPECT_EQ(line.end, c.end) << c.name;
        EXPECT_EQ(line.hyphen, c.hyphen) << c.name;
        EXPECT_EQ(hyphenator.lastLimit, c.limit) << c.name;
        EXPECT_EQ(line.naturalWidth, c.natural) << c.name;
    }
}

TEST_F(ParaBreakTest, HyphenatorGetsTheWholeWordInTheSharedBuffer)
{
    host.set.hyphenate = TRUE;
    auto para = Make("xy hyphenation more");
    TextLineBreak line;
    ASSERT_TRUE(para->BreakLine(0, 1000, line, TRUE, TRUE, FALSE));
    const std::string word(hyphenator.asked.begin(), hyphenator.asked.end());
    EXPECT_EQ(word, "hyphenation");
    EXPECT_EQ(context.wordLength, 11);
    EXPECT_EQ(context.wordBuffer[0], 'h');
}

TEST_F(ParaBreakTest, WordLongerThanTheBufferIsNotHyphenated)
{
    host.set.hyphenate = TRUE;
    for (int letters : {CTextParaContext::kWordBufferLength, CTextParaContext::kWordBufferLength + 1}) {
        hyphenator = FakeHyphenator{};
        auto para = Make("xy " + std::string(static_cast<size_t>(letters), 'w'));
        TextLineBreak line;
        ASSERT_TRUE(para->BreakLine(0, 1000, line, TRUE, TRUE, FALSE));
        const bool fits = letters <= CTextParaContext::kWordBufferLength;
        EXPECT_EQ(hyphenator.calls, fits ? 1 : 0) << letters;
        EXPECT_EQ(line.end, fits ? 5 : 2) << letters;
    }
}

TEST_F(ParaBreakTest, NoHyphenatorNoHyphenation)
{
    host.set.hyphenate = TRUE;
    env.hyphenator = nullptr;
    auto para = Make("xy hyphenation");
    TextLineBreak line;
    ASSERT_TRUE(para->BreakLine(0, 1000, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.end, 2);
    EXPECT_FALSE(line.hyphen);
}

// ---- Sizes, metrics and positions.

TEST_F(ParaBreakTest, MaxFontSizeAndPositions)
{
    auto para = Make("abcd");
    CharAttrRecord r{};
    r.flags = kCharSize | kCharVertOffset;
    r.size = 3000;
    r.vertOffset = 10;
    const LONG index = para->records().StoreCharRecord(r);
    para->SetCellCharRecord(2, index);
    EXPECT_EQ(para->MaxFontSize(0, 2), 1000);
    EXPECT_EQ(para->MaxFontSize(0, 3), 3000);
    EXPECT_EQ(para->MaxFontSize(2, 2), 1000) << "no cell: the style's size";

    TextAttrSet set{};
    ASSERT_TRUE(para->ResolveLayoutAttrs(set));
    const TextJustify none;
    POINT p = para->CharPosition(3, 1, 3, 50, 70, none, FALSE, FALSE, set);
    EXPECT_EQ(p.x, 250);
    EXPECT_EQ(p.y, 70);
    p = para->CharPosition(2, 0, 3, 0, 0, none, TRUE, FALSE, set);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 300) << "10 % of 3000";
    p = para->CharPosition(99, 0, 3, 0, 0, none, FALSE, FALSE, set);
    EXPECT_EQ(p.x, 400) << "clamped to the end";

    RECT box{};
    EXPECT_EQ(para->RangeBox(1, 2, none, 0, 0, box, FALSE, set), 1);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 200);
    EXPECT_EQ(box.top, 3300) << "raised by the offset";
    EXPECT_EQ(box.bottom, 300 - 900) << "the larger character's depth, raised by its offset";
    EXPECT_EQ(para->RangeBox(1, 1, none, 10, 0, box, TRUE, set), 1);
    EXPECT_EQ(box.left, -40);
    EXPECT_EQ(box.right, 160);
}

TEST_F(ParaBreakTest, VerticalJapaneseTextCentresOnTheLineAscent)
{
    auto para = Make("abc");
    para->records().Record(0).capTop = 700;
    CharAttrRecord r{};
    r.flags = kCharSize;
    r.size = 3000;
    r.capTop = 2100;
    para->SetCellCharRecord(1, para->records().StoreCharRecord(r));
    TextAttrSet set{};
    ASSERT_TRUE(para->ResolveLayoutAttrs(set));
    const TextJustify none;
    struct Case {
        const char* name;
        DWORD envFlags;
        DWORD blockFlags;
        BOOL centre;
        LONG offset;
        LONG y;
    } const cases[] = {
        {"centred", kTxtEnvJapanese, kTxtLayoutVertical, TRUE, 0, (2100 - 700) / 2},
        {"the tallest cell stays", kTxtEnvJapanese, kTxtLayoutVertical, TRUE, 1, 0},
        {"not asked", kTxtEnvJapanese, kTxtLayoutVertical, FALSE, 0, 0},
        {"horizontal text", kTxtEnvJapanese, 0, TRUE, 0, 0},
        {"not a Japanese system", 0, kTxtLayoutVertical, TRUE, 0, 0},
        {"at the end", kTxtEnvJapanese, kTxtLayoutVertical, TRUE, 3, 0},
    };
    for (const Case& c : cases) {
        env.flags = kTxtEnvHostStyles | c.envFlags;
        settings.layout.blockFlags = c.blockFlags;
        const POINT p = para->CharPosition(c.offset, 0, 2, 0, 0, none, FALSE, c.centre, set);
        EXPECT_EQ(p.y, c.y) << c.name;
    }
}

TEST_F(ParaBreakTest, WidthsNearTheLimitsDoNotWrap)
{
    auto para = Make("ab cd");
    para->CellAt(0)->width = INT_MAX - 10;
    para->CellAt(1)->width = INT_MAX - 10;
    TextLineBreak line;
    ASSERT_TRUE(para->BreakLine(0, INT_MAX, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.end, 0) << "the second letter does not fit, however wide";
    EXPECT_EQ(line.naturalWidth, INT_MAX - 10);
    ASSERT_TRUE(para->BreakLine(3, INT_MAX, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.end, 4);
}

// ---- A paragraph measured with a real face.

class ParaBreakFontTest : public ParaBreakTest {
protected:
    texttest::FontListScope fonts{{texttest::Face{"Liberation Sans"}}};
};

TEST_F(ParaBreakFontTest, MeasuredTextBreaksAtItsWidths)
{
    ASSERT_TRUE(fonts.Started());
    host.set.font = texttest::FontListScope::NumberOf("Liberation Sans");
    ASSERT_GE(host.set.font, 0);
    host.set.styleWord = kTxtFaceRegular;
    host.set.size = 254000 * 12 / 72;
    auto para = std::make_unique<CTextPara>(&context, &settings, "Wide words wrap well", 1);
    ASSERT_TRUE(para->Measure(0, para->length() - 1));
    EXPECT_NE(para->paraFlags() & kParaMeasured, 0u);
    LONG ascent = 0;
    LONG descent = 0;
    ASSERT_TRUE(para->LineMetrics(0, 3, ascent, descent));
    EXPECT_GT(ascent, 0);
    EXPECT_GT(descent, 0);
    EXPECT_GT(para->records().Record(0).spaceWidth, 0);

    TextAttrSet set{};
    ASSERT_TRUE(para->ResolveLayoutAttrs(set));
    // "Wide words" ends at offset 9: the width up to it, and a little more, breaks after the
    // space that follows it.
    const LONG upToWords = para->CharPosition(9, 0, 9, 0, 0, TextJustify{}, FALSE, FALSE, set).x +
                           para->CellAt(9)->width;
    TextLineBreak line;
    ASSERT_TRUE(para->BreakLine(0, upToWords + 10, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.end, 10);
    EXPECT_EQ(line.naturalWidth, upToWords);
    ASSERT_TRUE(para->BreakLine(0, upToWords - 1, line, TRUE, TRUE, FALSE));
    EXPECT_EQ(line.end, 4) << "one unit less moves the word to the next line";
    // The "W" of a 12-point face is wider than a tenth of an inch.
    EXPECT_GT(para->CellAt(0)->width, 25400);
    EXPECT_FALSE(para->BreakLine(0, para->CellAt(0)->width - 1, line, TRUE, TRUE, FALSE));
}

} // namespace
