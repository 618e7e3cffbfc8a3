// Line layout of stories into frames: where lines break and stand (alignment, spacing units,
// columns, overflow), relayout after the frame or the paragraphs change, and auto-size stories.
// The host resolves every style to one set, and the cells carry fixed widths; no font runs, so
// every record has the stand-in metrics of its size (ascent 7/10, descent 3/10).
#include "text/textstory.h"

#include "foundation/crv.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Column {
    LONG width;
    LONG gap;
};

TextFrameShape Shape(std::vector<Column> columns, LONG depth, LONG id = 0)
{
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    shape.frameId = id;
    MatSetIdentity(&shape.transform);
    shape.columnCount = static_cast<LONG>(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        shape.columns[i][0] = columns[i].width;
        shape.columns[i][1] = columns[i].gap;
    }
    shape.extent1 = depth;
    return shape;
}

struct Placed {
    LONG frame, column, paragraph, end, x, y;
};

bool operator==(const Placed& a, const Placed& b)
{
    return a.frame == b.frame && a.column == b.column && a.paragraph == b.paragraph &&
           a.end == b.end && a.x == b.x && a.y == b.y;
}

std::ostream& operator<<(std::ostream& os, const Placed& p)
{
    return os << "{frame " << p.frame << ", column " << p.column << ", para " << p.paragraph
              << ", end " << p.end << ", x " << p.x << ", y " << p.y << "}";
}

class StoryLayoutTest : public ::testing::Test {
protected:
    // A story of one frame holding the paragraphs, with the stand-in widths.
    CTextStory& Make(const TextFrameShape& shape, std::vector<std::string> texts,
                     BOOL single = FALSE)
    {
        story = stories.Make(shape, texts, single);
        return *story;
    }
    std::vector<Placed> Lines() const
    {
        std::vector<Placed> lines;
        for (LONG i = 0; i < story->LineCount(); ++i) {
            const TextLine& l = *story->Line(i);
            lines.push_back({l.frame, l.column, l.paragraph, l.end, l.x, l.y});
        }
        return lines;
    }

    texttest::StandInStories stories;
    TextAttrSet& set = stories.set;
    std::unique_ptr<CTextStory> story;
};

TEST_F(StoryLayoutTest, LinesBreakAndStandInTheirFrame)
{
    struct Case {
        const char* name;
        DWORD alignment;
        LONG unit;
        LONG lineSpacing;
        std::vector<Column> columns;
        LONG depth;
        std::vector<std::string> texts;
        std::vector<Placed> lines;
    } const cases[] = {
        {"paragraphs one line each", 0, 0, 1000000, {{1000, 0}}, -5000, {"abc def", "gh"},
         {{0, 0, 0, 6, 0, -700}, {0, 0, 1, 1, 0, -1700}}},
        {"wraps after the space", 0, 0, 1000000, {{500, 0}}, -5000, {"abc def"},
         {{0, 0, 0, 3, 0, -700}, {0, 0, 0, 6, 0, -1700}}},
        {"right aligned", 3, 0, 1000000, {{1000, 0}}, -5000, {"abc"}, {{0, 0, 0, 2, 700, -700}}},
        {"centred", 2, 0, 1000000, {{1000, 0}}, -5000, {"abc"}, {{0, 0, 0, 2, 350, -700}}},
        {"double spacing", 0, 0, 2000000, {{500, 0}}, -5000, {"abc def"},
         {{0, 0, 0, 3, 0, -700}, {0, 0, 0, 6, 0, -2700}}},
        {"absolute spacing", 0, 1, 1500, {{500, 0}}, -5000, {"abc def"},
         {{0, 0, 0, 3, 0, -1500}, {0, 0, 0, 6, 0, -3000}}},
        {"spacing by the font size", 0, 2, 1200000, {{500, 0}}, -5000, {"abc def"},
         {{0, 0, 0, 3, 0, -1200}, {0, 0, 0, 6, 0, -2400}}},
        {"the second column starts at the top", 0, 0, 1000000, {{500, 100}, {500, 0}}, -1500,
         {"abc def"}, {{0, 0, 0, 3, 0, -700}, {0, 1, 0, 6, 600, -700}}},
        {"columns of their own widths and gutters", 0, 0, 1000000, {{400, 200}, {600, 100}, {500, 0}}, -1500,
         {"abc def ghi jk"},
         {{0, 0, 0, 3, 0, -700}, {0, 1, 0, 7, 600, -700}, {0, 2, 0, 11, 1300, -700}, {1, 0, 0, 13, 0, -1700}}},
        {"a line that fits no frame overflows", 0, 0, 1000000, {{500, 0}}, -1500,
         {"abc def ghi"}, {{0, 0, 0, 3, 0, -700}, {1, 0, 0, 7, 0, -1700}}},
        {"an empty paragraph takes a line", 0, 0, 1000000, {{1000, 0}}, -5000, {"", "ab"},
         {{0, 0, 0, -1, 0, -700}, {0, 0, 1, 1, 0, -1700}}},
    };
    for (const Case& c : cases) {
        set.alignment = c.alignment;
        set.spacingUnit = c.unit;
        set.lineSpacing = c.lineSpacing;
        set.spaceBefore = c.lineSpacing;
        Make(Shape(c.columns, c.depth), c.texts);
        EXPECT_TRUE(story->LayoutThroughFrame(0)) << c.name;
        EXPECT_EQ(Lines(), c.lines) << c.name;
    }
}

TEST_F(StoryLayoutTest, LayoutGoesOnlyAsFarAsAskedAndAnswersLineQueries)
{
    Make(Shape({{500, 0}}, -1500), {"abc def", "gh"});
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    // The line that fits no frame is kept as an overflow line, not placed.
    ASSERT_EQ(story->LineCount(), 2);
    EXPECT_EQ(story->state()->lastLine, 0);
    LONG first = 0, last = 0;
    ASSERT_TRUE(story->GetFrameLines(0, FALSE, &first, &last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    EXPECT_FALSE(story->GetFrameLines(1, FALSE, &first, &last));
    EXPECT_TRUE(story->GetFrameLines(1, TRUE, &first, &last));
    EXPECT_EQ(first, 1);
    LONG start = 0, end = 0;
    ASSERT_TRUE(story->GetLineRange(1, &start, &end));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(story->FindLine(0, 2), 0);
    EXPECT_EQ(story->FindLine(0, -1), 0);
    EXPECT_EQ(story->FindLine(1, 0), -1);
}

TEST_F(StoryLayoutTest, TheTextExtentBoundsTheLinesInTheFrame)
{
    // Two lines of size 1000 (ascent 700, descent 300): from the frame's top to 2000 below.
    Make(Shape({{500, 0}}, -5000), {"abc def"});
    RECT extent{};
    ASSERT_TRUE(TxtGetFrameTextExtent(story.get(), 0, &extent));
    EXPECT_EQ(extent.top, 0);
    EXPECT_EQ(extent.bottom, -2000);
    EXPECT_EQ(extent.left, 0);
    EXPECT_EQ(extent.right, 500);
    // A frame too shallow for the second line bounds only the first.
    Make(Shape({{500, 0}}, -1200), {"abc def"});
    ASSERT_TRUE(TxtGetFrameTextExtent(story.get(), 0, &extent));
    EXPECT_EQ(extent.bottom, -1000);
    EXPECT_FALSE(TxtGetFrameTextExtent(story.get(), 1, &extent));
    EXPECT_EQ(extent.top - extent.bottom, 0);
}

// What a frame's text has most: its characters counted (and those above the space), the size
// of the most characters and the largest, the lines' box leaving out empty paragraphs; only
// the lines in the frame count.
TEST_F(StoryLayoutTest, TheFrameTextInfoCountsTheCharactersInTheFrame)
{
    Make(Shape({{500, 0}}, -5000), {"abc def", "gh"});
    // "ab" twice the size of the rest.
    ASSERT_TRUE(TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0));
    (void)TxtSetCaret(story.get(), nullptr, 0, 0);
    (void)TxtSetSelectionEnd(story.get(), nullptr, 0, 2);
    TextAttrSet larger{};
    larger.marks = kTxtMarkSize;
    larger.size = 2 * texttest::kSize;
    ASSERT_TRUE(TxtSetRangeAttrs(story.get(), larger, 0, -1, -1));
    (void)TxtEndEdit(story.get(), nullptr, nullptr);
    texttest::StandInStories::GiveWidths(*story);
    story->InvalidateLayout();

    TextFrameInfo info;
    ASSERT_TRUE(TxtGetFrameTextInfo(story.get(), 0, &info));
    EXPECT_EQ(info.charCount, 9);
    EXPECT_EQ(info.nonBlankCount, 8);
    EXPECT_EQ(info.size, texttest::kSize);
    EXPECT_EQ(info.largestSize, 2 * texttest::kSize);
    EXPECT_EQ(info.styleNumber, story->Paragraph(0)->style());
    RECT extent{};
    ASSERT_TRUE(TxtGetFrameTextExtent(story.get(), 0, &extent));
    EXPECT_EQ(info.bounds.top, extent.top);
    EXPECT_EQ(info.bounds.bottom, extent.bottom);

    // A frame that holds only the first line, "abc ".
    Make(Shape({{500, 0}}, -1200), {"abc def", "gh"});
    ASSERT_TRUE(TxtGetFrameTextInfo(story.get(), 0, &info));
    EXPECT_EQ(info.charCount, 4);
    EXPECT_EQ(info.nonBlankCount, 3);

    // An empty first paragraph has no box.
    Make(Shape({{500, 0}}, -5000), {"", "ab"});
    ASSERT_TRUE(TxtGetFrameTextInfo(story.get(), 0, &info));
    EXPECT_EQ(info.charCount, 2);
    ASSERT_TRUE(TxtGetFrameTextExtent(story.get(), 0, &extent));
    EXPECT_LT(info.bounds.top, extent.top) << "the empty paragraph's line is left out";
    EXPECT_EQ(info.bounds.bottom, extent.bottom);

    // No characters: the first paragraph's style, no counts; no frame: FALSE.
    Make(Shape({{500, 0}}, -5000), {""});
    ASSERT_TRUE(TxtGetFrameTextInfo(story.get(), 0, &info));
    EXPECT_EQ(info.charCount, 0);
    EXPECT_EQ(info.size, texttest::kSize);
    EXPECT_FALSE(TxtGetFrameTextInfo(story.get(), 1, &info));
}

TEST_F(StoryLayoutTest, ANarrowerFrameBreaksTheLinesAgain)
{
    Make(Shape({{2000, 0}}, -5000), {"abc def ghi"});
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    ASSERT_EQ(story->LineCount(), 1);
    ASSERT_TRUE(TxtSetFrameShape(story.get(), 0, Shape({{500, 0}}, -5000), FALSE));
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    EXPECT_EQ(Lines(), (std::vector<Placed>{{0, 0, 0, 3, 0, -700},
                                            {0, 0, 0, 7, 0, -1700},
                                            {0, 0, 0, 10, 0, -2700}}));
    // A move of the frame alone keeps the lines where they are in it.
    TextFrameShape moved = Shape({{500, 0}}, -5000);
    moved.transform.tx = 12345;
    ASSERT_TRUE(TxtSetFrameShape(story.get(), 0, moved, FALSE));
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    EXPECT_EQ(story->LineCount(), 3);
    EXPECT_EQ(story->Line(2)->y, -2700);
}

TEST_F(StoryLayoutTest, ChangedParagraphsAreLaidOutAfresh)
{
    Make(Shape({{1000, 0}}, -5000), {"abc", "def"});
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    ASSERT_EQ(story->LineCount(), 2);
    ASSERT_TRUE(story->RemoveParagraph(1));
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    EXPECT_EQ(Lines(), (std::vector<Placed>{{0, 0, 0, 2, 0, -700}}));
}

TEST_F(StoryLayoutTest, ACopyKeepsItsLinesOrIsLaidOutAfresh)
{
    // A copy laid out on from the source's last line must neither repeat nor lose lines.
    Make(Shape({{500, 0}}, -5000), {"abc def ghi", "gh"});
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    const std::vector<Placed> laidOut = Lines();
    ASSERT_EQ(laidOut.size(), 4u);
    for (BOOL keepPath : {TRUE, FALSE}) {
        std::unique_ptr<CTextStory> source = std::move(story);
        story = std::make_unique<CTextStory>();
        story->ConstructCopy(*source, keepPath);
        ASSERT_TRUE(story->valid());
        ASSERT_TRUE(story->LayoutThroughFrame(0)) << keepPath;
        EXPECT_EQ(Lines(), laidOut) << keepPath;
    }
}

TEST_F(StoryLayoutTest, AnAutoSizeStoryGrowsItsFrameToItsText)
{
    // A single-paragraph story that is not of fixed size never wraps: its frame takes the
    // line's width, and its first baseline lies on the frame's top edge.
    Make(Shape({{100, 0}}, -50), {"abc def"}, TRUE);
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    EXPECT_EQ(Lines(), (std::vector<Placed>{{0, 0, 0, 6, 0, 0}}));
    const TextFrameShape& shape = story->Frame(0)->shape;
    EXPECT_EQ(shape.columns[0][0], 650);
    EXPECT_EQ(shape.extent1, -300);
}

TEST_F(StoryLayoutTest, MarkingPullsTheLayoutBackAndRaisesKinds)
{
    Make(Shape({{500, 0}}, -5000), {"abc def ghi"});
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    ASSERT_EQ(story->LineCount(), 3);
    story->MarkRelayout(1, kTxtRelayoutBreak);
    EXPECT_EQ(story->state()->lastLine, 0);
    EXPECT_EQ(TxtLineKind(*story->Line(1)), kTxtRelayoutBreak);
    EXPECT_EQ(TxtLineKind(*story->Line(2)), kTxtRelayoutNone);
    story->MarkRelayout(0, kTxtRelayoutRest);
    EXPECT_EQ(story->state()->lastLine, -1);
    EXPECT_EQ(TxtLineKind(*story->Line(0)), kTxtRelayoutRest);
    EXPECT_EQ(TxtLineKind(*story->Line(2)), kTxtRelayoutBreak);
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    for (LONG i = 0; i < story->LineCount(); ++i)
        EXPECT_EQ(TxtLineKind(*story->Line(i)), kTxtRelayoutNone) << i;
    EXPECT_EQ(story->state()->lastLine, 2);
}

} // namespace

namespace {

TEST_F(StoryLayoutTest, JustifiedLinesKeepTheirSpreadButTheLastLineDoesNot)
{
    set.alignment = 4;
    set.maxWordSpacing = 10000000;
    set.maxLetterSpacing = 10000000;
    Make(Shape({{1200, 0}}, -5000), {"abc def ghi jk"});
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    ASSERT_EQ(story->LineCount(), 2);
    const TextLine& first = *story->Line(0);
    const TextLine& last = *story->Line(1);
    EXPECT_EQ(first.end, 11);
    EXPECT_EQ(first.x, 0);
    EXPECT_NE(first.justify.justifyStart, INT_MAX);
    EXPECT_GT(first.justify.spaceExtra + first.justify.letterExtra, 0);
    EXPECT_EQ(last.justify.justifyStart, INT_MAX);
    EXPECT_EQ(last.justify.spaceExtra, 0);
}

} // namespace

namespace {

// A hyphenator that always offers the same number of characters before the hyphen.
class FixedHyphenator : public TextHyphenator {
public:
    BOOL Load() override { return TRUE; }
    LONG Hyphenate(const WORD*, LONG, LONG) override { return 3; }
};

// Indents, tabs, hyphenation, vertical text, slanted frames and edit mode 2: where the lines
// of a story break and stand, and which of them end in an automatic hyphen.
TEST_F(StoryLayoutTest, LineCasesByParagraphAttributes)
{
    FixedHyphenator hyphenator;
    struct Case {
        const char* name;
        std::function<void(TextAttrSet&)> attrs;
        std::function<void(CTextStory&)> story;
        LONG width;
        LONG slant;
        std::vector<std::string> texts;
        std::vector<Placed> lines;
        std::vector<LONG> hyphenated;
    };
    auto noStory = [](CTextStory&) {};
    const Case cases[] = {
        {"first-line and left indents", [](TextAttrSet& s) { s.firstIndent = 200; s.leftIndent = 100; },
         noStory, 700, 0, {"abc def ghi"},
         {{0, 0, 0, 3, 200, -700}, {0, 0, 0, 7, 100, -1700}, {0, 0, 0, 10, 100, -2700}}, {}},
        {"the right indent narrows the line", [](TextAttrSet& s) { s.rightIndent = 300; },
         noStory, 1000, 0, {"abc def ghi"},
         {{0, 0, 0, 7, 0, -700}, {0, 0, 0, 10, 0, -1700}}, {}},
        {"right aligned inside the right indent",
         [](TextAttrSet& s) { s.rightIndent = 300; s.alignment = 3; }, noStory, 1000, 0, {"abc"},
         {{0, 0, 0, 2, 400, -700}}, {}},
        // The tab reaches the stop at 500, so "cd" ends at 700 and " ef" no longer fits.
        {"a tab to a left stop takes its width in the line",
         [](TextAttrSet& s) { s.tabCount = 1; s.tabStops[0] = TextTabStop{0, 0, 500}; }, noStory,
         700, 0, {"ab\tcd ef"}, {{0, 0, 0, 5, 0, -700}, {0, 0, 0, 7, 0, -1700}}, {}},
        // In a right-aligned paragraph a tab is as wide as a space: 200 + 50 + 100 from the
        // right edge.
        {"a tab in a right-aligned paragraph is a space wide",
         [](TextAttrSet& s) {
             s.alignment = 3;
             s.tabCount = 1;
             s.tabStops[0] = TextTabStop{0, 0, 500};
         },
         noStory, 2000, 0, {"ab\tc"}, {{0, 0, 0, 3, 1650, -700}}, {}},
        // The right stop at 1000 pulls "bc de" against it (tab 450 wide): only "bc " fits 900.
        {"a right tab stop",
         [](TextAttrSet& s) { s.tabCount = 1; s.tabStops[0] = TextTabStop{0, 1, 1000}; }, noStory,
         900, 0, {"a\tbc de"}, {{0, 0, 0, 4, 0, -700}, {0, 0, 0, 6, 0, -1700}}, {}},
        {"hyphenated after the hyphenator's three letters",
         [](TextAttrSet& s) {
             s.hyphenate = 1;
             s.hyphenMinWord = 6;
             s.hyphenMinBefore = 3;
             s.hyphenMinAfter = 2;
         },
         noStory, 1000, 0, {"xy hyphenation"}, {{0, 0, 0, 5, 0, -700}, {0, 0, 0, 13, 0, -1700}},
         {0}},
        // Without hyphenation the word goes to the next line, where it is cut after the ten
        // letters that fit.
        {"hyphenation off wraps the whole word", [](TextAttrSet&) {}, noStory, 1000, 0,
         {"xy hyphenation"},
         {{0, 0, 0, 2, 0, -700}, {0, 0, 0, 12, 0, -1700}, {0, 0, 0, 13, 0, -2700}}, {}},
        {"vertical text on a Japanese system breaks and stands as horizontal text",
         [](TextAttrSet&) {},
         [](CTextStory& s) {
             s.environment()->flags |= kTxtEnvJapanese;
             s.settings()->layout.blockFlags |= kTxtLayoutVertical;
         },
         500, 0, {"abc def"}, {{0, 0, 0, 3, 0, -700}, {0, 0, 0, 6, 0, -1700}}, {}},
        // The shift is the slant in proportion to the baseline's depth in the frame.
        {"a slanted frame shifts its lines", [](TextAttrSet&) {}, noStory, 500, 1000,
         {"abc def"}, {{0, 0, 0, 3, 140, -700}, {0, 0, 0, 6, 340, -1700}}, {}},
        // Edit mode 2 puts the first line on the frame's bottom; the next fits no frame.
        {"edit mode 2 gives the frame one line on its bottom",
         [](TextAttrSet& s) { s.firstIndent = 200; },
         [](CTextStory& s) {
             ASSERT_TRUE(TxtBeginEdit(&s, 2, -1, nullptr, FALSE, 0, 0));
             texttest::StandInStories::GiveWidths(s);
         },
         500, 0, {"abc def"}, {{0, 0, 0, 3, 0, -4700}, {1, 0, 0, 6, 0, -6000}}, {}},
    };
    for (const Case& c : cases) {
        set = TextAttrSet{};
        set.size = texttest::kSize;
        set.wordSpacing = set.minWordSpacing = set.maxWordSpacing = 1000000;
        set.lineSpacing = set.spaceBefore = 1000000;
        c.attrs(set);
        stories.env->hyphenator = &hyphenator;
        stories.env->flags &= ~kTxtEnvJapanese;
        TextFrameShape shape = Shape({{c.width, 0}}, -5000);
        shape.slant = c.slant;
        Make(shape, c.texts);
        c.story(*story);
        EXPECT_TRUE(story->LayoutThroughFrame(0)) << c.name;
        EXPECT_EQ(Lines(), c.lines) << c.name;
        std::vector<LONG> hyphenated;
        for (LONG i = 0; i < story->LineCount(); ++i)
            if (story->Line(i)->lineFlags & kTxtLineHyphen)
                hyphenated.push_back(i);
        EXPECT_EQ(hyphenated, c.hyphenated) << c.name;
        (void)TxtEndEdit(story.get(), nullptr, nullptr);
        story.reset();
    }
    stories.env->hyphenator = nullptr;
    stories.env->flags &= ~kTxtEnvJapanese;
}

// ---- Shaped frames: lines in bands between the crossings of the frame's outline.

// A shaped frame of closed polygons, each given as its corners.
TextFrameShape Shaped(const std::vector<std::vector<POINT>>& polygons,
                      std::vector<LONG>& points, std::vector<BYTE>& types)
{
    points.clear();
    types.clear();
    for (const auto& polygon : polygons)
        for (size_t i = 0; i < polygon.size(); ++i) {
            points.push_back(polygon[i].x);
            points.push_back(polygon[i].y);
            BYTE type = i == 0 ? BYTE{NodeMoveTo} : BYTE{NodeLineTo};
            if (i + 1 == polygon.size())
                type |= NodeClosed;
            types.push_back(type);
        }
    TextFrameShape shape{};
    shape.frameFlags = 0;
    MatSetIdentity(&shape.transform);
    shape.columnCount = 1;
    shape.extent1 = static_cast<LONG>(types.size());
    shape.points = points.data();
    shape.nodeTypes = types.data();
    return shape;
}

TEST_F(StoryLayoutTest, ShapedFramesTakeLinesInBands)
{
    struct Case {
        const char* name;
        std::vector<std::vector<POINT>> outline;
        std::vector<std::string> texts;
        std::vector<Placed> lines;
        std::vector<LONG> segments; // lines that continue the band of the line before
    } const cases[] = {
        // A rectangle takes the lines a plain frame of its width would.
        {"a rectangle", {{{0, 0}, {1000, 0}, {1000, -3000}, {0, -3000}}}, {"abc def ghi jk"},
         {{0, 0, 0, 11, 0, -700}, {0, 0, 0, 13, 0, -1700}}, {}},
        // Two columns of the outline side by side: each band has a segment in each.
        {"two intervals side by side",
         {{{0, 0}, {400, 0}, {400, -3000}, {0, -3000}},
          {{600, 0}, {1000, 0}, {1000, -3000}, {600, -3000}}},
         {"ab cd ef gh"},
         {{0, 0, 0, 2, 0, -700}, {0, 0, 0, 5, 600, -700}, {0, 0, 0, 8, 0, -1700},
          {0, 0, 0, 10, 600, -1700}},
         {1, 3}},
        // Near its apex the triangle is narrower than a letter: the band slides down in
        // tenths of the ascent (70) until its top edge is 100 wide, at a height of 1050.
        {"a triangle's apex is skipped", {{{500, 0}, {1000, -3000}, {0, -3000}}}, {"a"},
         {{0, 0, 0, 0, 441, -1050}}, {}},
        // A paragraph's end ends the band: the next paragraph starts a band of its own.
        {"a paragraph end ends the band",
         {{{0, 0}, {400, 0}, {400, -3000}, {0, -3000}},
          {{600, 0}, {1000, 0}, {1000, -3000}, {600, -3000}}},
         {"ab", "cd"}, {{0, 0, 0, 1, 0, -700}, {0, 0, 1, 1, 0, -1700}}, {}},
        // The second band reaches below the outline: its line fits no frame.
        {"text below the outline overflows", {{{0, 0}, {500, 0}, {500, -1500}, {0, -1500}}},
         {"abc def ghi"}, {{0, 0, 0, 3, 0, -700}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<LONG> points;
        std::vector<BYTE> types;
        Make(Shaped(c.outline, points, types), c.texts);
        ASSERT_TRUE(story->LayoutThroughFrame(0)) << c.name;
        std::vector<Placed> placed = Lines();
        if (story->LineCount() > static_cast<LONG>(c.lines.size())) {
            // What did not fit is kept as an overflow line.
            EXPECT_EQ(story->Line(story->LineCount() - 1)->frame, 1) << c.name;
            placed.resize(c.lines.size());
        }
        EXPECT_EQ(placed, c.lines) << c.name;
        std::vector<LONG> segments;
        for (LONG i = 0; i < story->LineCount(); ++i)
            if (story->Line(i)->lineFlags & kTxtLineBandSegment)
                segments.push_back(i);
        EXPECT_EQ(segments, c.segments) << c.name;
    }
}

TEST_F(StoryLayoutTest, AShapedFrameLaysOutAgainAfterAnEditAndHitsItsSegments)
{
    std::vector<LONG> points;
    std::vector<BYTE> types;
    Make(Shaped({{{0, 0}, {400, 0}, {400, -3000}, {0, -3000}},
                 {{600, 0}, {1000, 0}, {1000, -3000}, {600, -3000}}},
                points, types),
         {"ab cd ef gh"});
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    ASSERT_EQ(story->LineCount(), 4);
    // A point in the right half of the first band is in its second segment.
    LONG paragraph = -1, offset = -1;
    ASSERT_TRUE(story->HitTest(0, 620, -400, &paragraph, &offset, TRUE));
    EXPECT_EQ(paragraph, 0);
    EXPECT_EQ(offset, 3);
    // Marking the band's second segment re-breaks the whole band.
    story->MarkRelayout(1, kTxtRelayoutRest);
    EXPECT_EQ(story->state()->lastLine, -1);
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    EXPECT_EQ(Lines(), (std::vector<Placed>{{0, 0, 0, 2, 0, -700},
                                            {0, 0, 0, 5, 600, -700},
                                            {0, 0, 0, 8, 0, -1700},
                                            {0, 0, 0, 10, 600, -1700}}));
    // A malformed outline (a curve node without its control points) cannot be flattened:
    // layout fails and keeps nothing it cannot place.
    std::vector<LONG> bad = {0, 0, 100, -100, 0, -100};
    std::vector<BYTE> badTypes = {NodeMoveTo, NodeCurveTo, NodeLineTo};
    TextFrameShape shape = Shaped({{{0, 0}, {1, 1}, {2, 2}}}, points, types);
    shape.points = bad.data();
    shape.nodeTypes = badTypes.data();
    ASSERT_TRUE(TxtSetFrameShape(story.get(), 0, shape, TRUE));
    EXPECT_FALSE(story->LayoutThroughFrame(0));
}

} // namespace
