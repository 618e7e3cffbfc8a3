// Line layout of stories into frames: where lines break and stand (alignment, spacing units,
// columns, overflow), relayout after the frame or the paragraphs change, and auto-size stories.
// The host resolves every style to one set, and the cells carry fixed widths; no font runs, so
// every record has the stand-in metrics of its size (ascent 7/10, descent 3/10).
#include "text/textstory.h"

#include "tests/text/textfixture.h"
#include "text/textenvironment.h"

#include <gtest/gtest.h>

#include <climits>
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
