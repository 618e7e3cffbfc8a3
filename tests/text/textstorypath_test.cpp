// Text along a path: where each character of a single-paragraph story goes on the path (its
// placement: offsets in percent of the size, rotation in millionths of a degree), by side,
// orientation, alignment and path kind, taking the story off its path again, and the caret, hit
// testing and selection highlight following the characters where the path put them. Letters are
// 100 wide and 1000 high (texttest's fixed widths), so a placement of 10 percent is 100 units.
#include "text/textstory.h"

#include "foundation/crv.h"
#include "foundation/scaleddc.h"
#include "tests/support/canvas.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Placed {
    LONG horz, vert, rotationDegrees;
};

bool operator==(const Placed& a, const Placed& b)
{
    return a.horz == b.horz && a.vert == b.vert && a.rotationDegrees == b.rotationDegrees;
}

std::ostream& operator<<(std::ostream& os, const Placed& p)
{
    return os << "{" << p.horz << "%, " << p.vert << "%, " << p.rotationDegrees << " deg}";
}

// A path through the points; closed paths mark their last node.
struct Path {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

Path MakePath(std::vector<POINT> points, bool closed)
{
    Path path{std::move(points), {}};
    for (size_t i = 0; i < path.points.size(); ++i) {
        BYTE type = i == 0 ? BYTE{NodeMoveTo} : BYTE{NodeLineTo};
        if (closed && i + 1 == path.points.size())
            type |= NodeClosed;
        path.types.push_back(type);
    }
    return path;
}

TextFrameShape Frame()
{
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    MatSetIdentity(&shape.transform);
    shape.columnCount = 1;
    shape.columns[0][0] = 5000;
    shape.extent1 = -5000;
    return shape;
}

TextPathFit Fit(LONG side, LONG orientation, LONG horizontal)
{
    TextPathFit fit{};
    fit.words[kTxtFitSide] = side;
    fit.words[kTxtFitOrientation] = orientation;
    fit.words[kTxtFitVertical] = 4; // the baseline on the path
    fit.words[kTxtFitHorizontal] = horizontal;
    return fit;
}

class StoryPathTest : public ::testing::Test {
protected:
    std::vector<Placed> Placements() const
    {
        std::vector<Placed> out;
        CTextPara& para = *story->Paragraph(0);
        for (LONG i = 0; i < para.length(); ++i) {
            const TextPlacement* p = para.PlacementAt(i);
            if (!p)
                return {};
            out.push_back({p->horzOffset, p->vertOffset, p->rotation / 1000000});
        }
        return out;
    }

    // "x" typed at the offset and the text laid along its path again, with the widths measuring
    // would give set before the refit measures the line; the edit stays open.
    ::testing::AssertionResult TypeXAndRefit(LONG offset)
    {
        if (!TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0))
            return ::testing::AssertionFailure() << "no edit";
        TxtSetCaret(story.get(), nullptr, 0, offset);
        if (TxtInsertChar(story.get(), 'x', nullptr, nullptr) != kTxtEditDone)
            return ::testing::AssertionFailure() << "not typed";
        texttest::StandInStories::GiveWidths(*story);
        if (!story->RefitOnEdit(nullptr, offset))
            return ::testing::AssertionFailure() << "not fitted again";
        return ::testing::AssertionSuccess();
    }

    texttest::StandInStories stories;
    std::unique_ptr<CTextStory> story;
};

TEST_F(StoryPathTest, CharactersGoToTheirPlacesOnThePath)
{
    const Path across = MakePath({{0, 0}, {1000, 0}}, false);
    const Path upwards = MakePath({{0, 0}, {0, 1000}}, false);
    // A square of 400 round: six letters (600) run round it and on.
    const Path square = MakePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    struct Case {
        const char* name;
        const Path& path;
        LONG kind;
        TextPathFit fit;
        BOOL reversed;
        std::string text;
        std::vector<Placed> placed;
        LONG start; // the start position kept, 1/10000 of the path
    } const cases[] = {
        {"along a line, from its start", across, kTxtPathOpen, Fit(0, 0, 0), FALSE, "abc",
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
        // The text's middle (150) on the path's (500): every letter 350 further on.
        {"centred on the line", across, kTxtPathOpen, Fit(0, 0, 3), FALSE, "abc",
         {{35, 0, 0}, {35, 0, 0}, {35, 0, 0}}, 3500},
        {"ending at the line's end", across, kTxtPathOpen, Fit(0, 0, 2), FALSE, "abc",
         {{70, 0, 0}, {70, 0, 0}, {70, 0, 0}}, 7000},
        // Turned a quarter: letter i stands at (0, 100 i) instead of (100 i, 0).
        {"up a vertical line, turned with it", upwards, kTxtPathOpen, Fit(0, 0, 0), FALSE, "abc",
         {{0, 0, 90}, {-10, 10, 90}, {-20, 20, 90}}, 0},
        {"upright letters keep their rotation", upwards, kTxtPathOpen, Fit(0, 1, 0), FALSE,
         "abc", {{0, 0, 0}, {-10, 10, 0}, {-20, 20, 0}}, 0},
        // On the other side the text runs back from the end, turned over: letter i's origin
        // at 1000 - 100 i.
        {"the other side", across, kTxtPathOpen, Fit(1, 0, 0), FALSE, "abc",
         {{100, 0, 180}, {80, 0, 180}, {60, 0, 180}}, 10000},
        {"a reversed path is the other side", across, kTxtPathOpen, Fit(0, 0, 0), TRUE, "abc",
         {{100, 0, 180}, {80, 0, 180}, {60, 0, 180}}, 10000},
        // Centred on the start (the middle, 300, at distance 0): letters 0 and 4 both land
        // 150 along, on the square's right side turned a quarter; the others on the top, the
        // left and the bottom sides, each turned with its side.
        {"round a closed square and on", square, 2, Fit(0, 0, 0), FALSE, "abcdef",
         {{10, 0, 90}, {0, 10, 180}, {-20, 10, -90}, {-30, 0, 0}, {-30, 0, 90}, {-40, 10, 180}},
         -7500},
    };
    for (const Case& c : cases) {
        story = stories.Make(Frame(), {c.text}, TRUE);
        ASSERT_TRUE(TxtFitToPath(story.get(), c.path.points.data(), c.path.types.data(),
                                 static_cast<LONG>(c.path.points.size()), c.kind, c.fit,
                                 c.reversed))
            << c.name;
        EXPECT_TRUE(TxtHasPath(story.get())) << c.name;
        EXPECT_EQ(Placements(), c.placed) << c.name;
        TextPathFit kept{};
        ASSERT_TRUE(TxtGetPathFit(story.get(), &kept)) << c.name;
        EXPECT_EQ(kept.words[kTxtFitStart], c.start) << c.name;
    }
}

TEST_F(StoryPathTest, OnlySingleParagraphStoriesAndWholePathsAreFitted)
{
    const Path across = MakePath({{0, 0}, {1000, 0}}, false);
    story = stories.Make(Frame(), {"ab", "cd"}, FALSE);
    EXPECT_FALSE(TxtFitToPath(story.get(), across.points.data(), across.types.data(), 2,
                              kTxtPathOpen, Fit(0, 0, 0), FALSE));
    EXPECT_FALSE(TxtHasPath(story.get()));
    EXPECT_EQ(story->Paragraph(0)->placements(), nullptr);

    story = stories.Make(Frame(), {"ab"}, TRUE);
    // A single point, a path kind of 0 and a curve without its control points are refused.
    EXPECT_FALSE(TxtFitToPath(story.get(), across.points.data(), across.types.data(), 1,
                              kTxtPathOpen, Fit(0, 0, 0), FALSE));
    EXPECT_FALSE(TxtFitToPath(story.get(), across.points.data(), across.types.data(), 2, 0,
                              Fit(0, 0, 0), FALSE));
    const BYTE curve[2] = {NodeMoveTo, NodeCurveTo};
    EXPECT_FALSE(TxtFitToPath(story.get(), across.points.data(), curve, 2, kTxtPathOpen,
                              Fit(0, 0, 0), FALSE));
    EXPECT_FALSE(TxtHasPath(story.get()));
    EXPECT_FALSE(TxtRemovePath(story.get(), FALSE));
}

TEST_F(StoryPathTest, TakingTheTextOffItsPathKeepsOrDropsThePlaces)
{
    const Path upwards = MakePath({{0, 0}, {0, 1000}}, false);
    for (BOOL keep : {TRUE, FALSE}) {
        story = stories.Make(Frame(), {"abc"}, TRUE);
        ASSERT_TRUE(TxtFitToPath(story.get(), upwards.points.data(), upwards.types.data(), 2,
                                 kTxtPathOpen, Fit(0, 0, 0), FALSE));
        ASSERT_TRUE(story->LayoutThroughFrame(0));
        CTextPara& para = *story->Paragraph(0);
        TextAttrSet set{};
        ASSERT_TRUE(para.ResolveLayoutAttrs(set));
        auto where = [&](LONG i) {
            const TextLine& line = *story->Line(0);
            return para.CharPosition(i, 0, 2, line.x, line.y, line.justify, TRUE, FALSE, set);
        };
        std::vector<POINT> before;
        for (LONG i = 0; i < 3; ++i)
            before.push_back(where(i));
        EXPECT_EQ(before[2].x, 0);
        EXPECT_EQ(before[2].y, 200);

        EXPECT_TRUE(TxtRemovePath(story.get(), keep));
        EXPECT_FALSE(TxtHasPath(story.get()));
        EXPECT_EQ(para.placements(), nullptr);
        ASSERT_TRUE(story->LayoutThroughFrame(0));
        for (LONG i = 0; i < 3; ++i) {
            const POINT after = where(i);
            TextAttrSet cell{};
            para.GetAttrsAt(i, cell);
            if (keep) {
                EXPECT_EQ(after.x, before[static_cast<size_t>(i)].x) << i;
                EXPECT_EQ(after.y, before[static_cast<size_t>(i)].y) << i;
                EXPECT_EQ(cell.rotation, 90000000) << i;
            } else {
                EXPECT_EQ(after.x, 100 * i) << i;
                EXPECT_EQ(after.y, 0) << i;
                EXPECT_EQ(cell.rotation, 0) << i;
            }
        }
    }
}

} // namespace

namespace {

// A point finds the character that stands there on the path, not the one that would stand
// there on the straight line: up a vertical line letter i starts at (0, 100 i).
TEST_F(StoryPathTest, APointFindsTheCharacterWhereThePathPutIt)
{
    const Path upwards = MakePath({{0, 0}, {0, 1000}}, false);
    story = stories.Make(Frame(), {"abcd"}, TRUE);
    ASSERT_TRUE(TxtFitToPath(story.get(), upwards.points.data(), upwards.types.data(), 2, kTxtPathOpen,
                             Fit(0, 0, 0), FALSE));
    const struct {
        POINT at;
        LONG offset;
    } cases[] = {
        {{0, 200}, 2},
        {{-10, 110}, 1},
        {{0, 290}, 3},
        {{0, -50}, 0},
    };
    for (const auto& c : cases) {
        LONG paragraph = -1, offset = -1;
        ASSERT_TRUE(story->HitTest(0, c.at.x, c.at.y, &paragraph, &offset, TRUE)) << c.at.y;
        EXPECT_EQ(paragraph, 0) << c.at.y;
        EXPECT_EQ(offset, c.offset) << c.at.y;
    }
    // Straight again, the same point finds the character of the line.
    ASSERT_TRUE(TxtRemovePath(story.get(), FALSE));
    LONG paragraph = -1, offset = -1;
    ASSERT_TRUE(story->HitTest(0, 210, 0, &paragraph, &offset, TRUE));
    EXPECT_EQ(offset, 2);
}

// Dragging a picked letter slides it along the path by as much as the pointer moved along it:
// up a vertical line letter i stands at (0, 100 i), so "b" dragged from 100 up to 250 starts at
// (0, 250). A move across the path moves nothing. Applied, the text's start becomes fixed and
// the letter keeps its extra distance through the refit of an edit (a letter typed at the end
// takes the place after "d"); dropped, every letter is back where it was.
TEST_F(StoryPathTest, DraggingAPickedLetterSlidesItAlongThePath)
{
    const Path upwards = MakePath({{0, 0}, {0, 1000}}, false);
    const std::vector<Placed> fitted{{0, 0, 90}, {-10, 10, 90}, {-20, 20, 90}, {-30, 30, 90}};
    for (BOOL apply : {TRUE, FALSE}) {
        SCOPED_TRACE(apply ? "applied" : "dropped");
        story = stories.Make(Frame(), {"abcd"}, TRUE);
        ASSERT_TRUE(TxtFitToPath(story.get(), upwards.points.data(), upwards.types.data(), 2,
                                 kTxtPathOpen, Fit(0, 0, 0), FALSE));
        ASSERT_EQ(Placements(), fitted);
        ASSERT_TRUE(TxtBeginEdit(story.get(), 3, 0, nullptr, FALSE, FALSE, 0));
        const RECT aboutB{-20, 120, 20, 80};
        ASSERT_TRUE(TxtHitCharHandle(story.get(), nullptr, &aboutB, 0, nullptr, nullptr));
        const POINT start{5, 100}, along{30, 250}, across{-500, 250};
        TxtBeginCharDrag(story.get(), &start);
        EXPECT_EQ(TxtDragCharHandles(story.get(), nullptr, &along), 1);
        const std::vector<Placed> dragged{{0, 0, 90}, {-10, 25, 90}, {-20, 20, 90}, {-30, 30, 90}};
        EXPECT_EQ(Placements(), dragged);
        EXPECT_EQ(story->Paragraph(0)->PlacementAt(1)->pathShift, 150);
        EXPECT_EQ(TxtDragCharHandles(story.get(), nullptr, &across), 1);
        EXPECT_EQ(Placements(), dragged);
        EXPECT_TRUE(TxtEndCharDrag(story.get(), nullptr, apply));
        TxtEndEdit(story.get(), nullptr, nullptr);
        TextPathFit kept{};
        ASSERT_TRUE(TxtGetPathFit(story.get(), &kept));
        EXPECT_EQ(kept.words[kTxtFitFixedStart], apply ? 1 : 0);
        if (!apply) {
            EXPECT_EQ(Placements(), fitted);
            continue;
        }
        EXPECT_EQ(Placements(), dragged);
        ASSERT_TRUE(TypeXAndRefit(4));
        EXPECT_EQ(Placements(), (std::vector<Placed>{{0, 0, 90}, {-10, 25, 90}, {-20, 20, 90},
                                                      {-30, 30, 90}, {-40, 40, 90}}));
        TxtEndEdit(story.get(), nullptr, nullptr);
    }
}

// The stored form keeps the fit, the places and the slant of text on a path, but not the path,
// which the text's host keeps: given back, an edit fits the text to it again (up a vertical
// line "x" put in after "a" stands at (0, 100) and "b" and "c" move on).
TEST_F(StoryPathTest, TheStoredFormKeepsTheFitAndThePlacesAndTheHostGivesThePathBack)
{
    const Path upwards = MakePath({{0, 0}, {0, 1000}}, false);
    story = stories.Make(Frame(), {"abc"}, TRUE);
    const TextPathFit slanted = Fit(0, 2, 0);
    ASSERT_TRUE(TxtFitToPath(story.get(), upwards.points.data(), upwards.types.data(), 2,
                             kTxtPathOpen, slanted, FALSE));
    const std::vector<Placed> fitted = Placements();
    texttest::ParaStream stream;
    ASSERT_EQ(TxtWriteStory(story.get(), &stream, texttest::WriteProc, nullptr, 0), 1);
    story = std::make_unique<CTextStory>();
    story->ConstructRead(stories.env, &stream, texttest::ReadProc, nullptr, 0);
    ASSERT_TRUE(story->valid());
    TextPathFit kept{};
    ASSERT_TRUE(TxtGetPathFit(story.get(), &kept));
    EXPECT_EQ(std::vector<LONG>(kept.words, kept.words + 8),
              std::vector<LONG>(slanted.words, slanted.words + 8));
    EXPECT_EQ(story->Paragraph(0)->pathOrientation(), 2);
    EXPECT_EQ(Placements(), fitted);

    EXPECT_FALSE(TxtSetPathPoints(story.get(), upwards.points.data(), upwards.types.data(), 1,
                                  FALSE, kTxtPathOpen));
    ASSERT_TRUE(TxtSetPathPoints(story.get(), upwards.points.data(), upwards.types.data(), 2,
                                 FALSE, kTxtPathOpen));
    ASSERT_TRUE(TypeXAndRefit(1));
    EXPECT_EQ(Placements(), (std::vector<Placed>{{0, 0, 90}, {-10, 10, 90}, {-20, 20, 90},
                                                  {-30, 30, 90}}));
    TxtEndEdit(story.get(), nullptr, nullptr);
}

// The baseline runs at its distance from every side of a shape, corners and all: 100 inside a
// square of 1000 it runs round the square of 800 from (100, 100), so text started a tenth of
// the way round (320) stands 100 above the bottom side, from x = 420.
TEST_F(StoryPathTest, TheBaselineKeepsItsDistanceFromEverySide)
{
    const Path square = MakePath({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, true);
    story = stories.Make(Frame(), {"ab"}, TRUE);
    TextPathFit fit = Fit(0, 0, 0);
    fit.words[kTxtFitVertical] = 0;
    fit.words[kTxtFitDistance] = 100;
    fit.words[kTxtFitFixedStart] = 1;
    fit.words[kTxtFitStart] = 1000;
    ASSERT_TRUE(TxtFitToPath(story.get(), square.points.data(), square.types.data(), 4, 2, fit,
                             FALSE));
    EXPECT_EQ(Placements(), (std::vector<Placed>{{42, 10, 0}, {42, 10, 0}}));
}

// Fit parameters given to a story without a path make it a path record for the next fit; a
// story of several paragraphs takes none.
TEST_F(StoryPathTest, FitParametersMakeAPathRecordOnlyForOneParagraph)
{
    for (const BOOL single : {TRUE, FALSE}) {
        story = stories.Make(Frame(), {"ab"}, single);
        EXPECT_EQ(TxtSetPathFit(story.get(), Fit(1, 1, 3)), single);
        TextPathFit kept{};
        EXPECT_EQ(TxtGetPathFit(story.get(), &kept), single);
        EXPECT_EQ(kept.words[kTxtFitHorizontal], single ? 3 : 0);
    }
}

// The caret stands after the character before it where the path put that character: centred
// on a line 1000 long, "abc" starts 350 further on, so the caret before "c" is at 550.
// An edit refits the text from the start the last fit found: up a vertical line, letter i
// stands at (0, 100 i) turned a quarter, so "x" put in after "a" stands at (0, 100) and "b" and
// "c" move on to 200 and 300; deleting it puts them back.
TEST_F(StoryPathTest, AnEditFitsTheTextToItsPathAgain)
{
    const Path upwards = MakePath({{0, 0}, {0, 1000}}, false);
    story = stories.Make(Frame(), {"abc"}, TRUE);
    ASSERT_TRUE(TxtFitToPath(story.get(), upwards.points.data(), upwards.types.data(), 2,
                             kTxtPathOpen, Fit(0, 0, 0), FALSE));
    ASSERT_TRUE(TypeXAndRefit(1));
    EXPECT_EQ(Placements(), (std::vector<Placed>{{0, 0, 90}, {-10, 10, 90}, {-20, 20, 90},
                                                  {-30, 30, 90}}));
    ASSERT_EQ(TxtDeleteChars(story.get(), nullptr, kTxtDeletePrevious), kTxtEditDone);
    texttest::StandInStories::GiveWidths(*story);
    ASSERT_TRUE(story->RefitOnEdit(nullptr, 1));
    EXPECT_EQ(Placements(), (std::vector<Placed>{{0, 0, 90}, {-10, 10, 90}, {-20, 20, 90}}));
    TxtEndEdit(story.get(), nullptr, nullptr);
}

TEST_F(StoryPathTest, TheCaretFollowsTheCharactersOnThePath)
{
    const Path across = MakePath({{0, 0}, {1000, 0}}, false);
    story = stories.Make(Frame(), {"abc"}, TRUE);
    ASSERT_TRUE(TxtFitToPath(story.get(), across.points.data(), across.types.data(), 2, kTxtPathOpen,
                             Fit(0, 0, 3), FALSE));
    for (const auto& [caret, x] : {std::pair<LONG, LONG>{0, 350}, {2, 550}}) {
        story->state()->selection = TextRange{0, caret, 0, caret};
        LONG frameIndex = -1, line = -1, size = 0;
        POINT at{};
        story->CaretPlace(&frameIndex, &line, &at, &size);
        EXPECT_EQ(at.x, x) << caret;
        EXPECT_EQ(at.y, 0) << caret;
    }
}

} // namespace

namespace {

// The selection's highlight covers the selected characters where the path put them: centred on
// a line 1000 long, "b" and "c" of "abc" stand from 450 to 650 (not at 100 to 300 of the line).
TEST_F(StoryPathTest, TheSelectionFollowsTheCharactersOnThePath)
{
    const Path across = MakePath({{0, 0}, {1000, 0}}, false);
    story = stories.Make(Frame(), {"abc"}, TRUE);
    ASSERT_TRUE(TxtFitToPath(story.get(), across.points.data(), across.types.data(), 2, kTxtPathOpen,
                             Fit(0, 0, 3), FALSE));
    Canvas canvas(40, 40);
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    ASSERT_NE(sdc, nullptr);
    ASSERT_TRUE(TxtBeginEdit(story.get(), 1, 0, sdc, FALSE, FALSE, 0));
    TxtSetCaret(story.get(), sdc, 0, 1);
    TxtSetSelectionEnd(story.get(), sdc, 0, 3);
    const std::vector<RECT>& boxes = story->state()->feedback;
    ASSERT_FALSE(boxes.empty());
    RECT all = boxes.front();
    for (const RECT& box : boxes) {
        all.left = std::min(all.left, box.left);
        all.right = std::max(all.right, box.right);
        EXPECT_GT(box.top, 0);
        EXPECT_LE(box.bottom, 0);
    }
    EXPECT_EQ(all.left, 450);
    EXPECT_EQ(all.right, 650);
    TxtEndEdit(story.get(), sdc, nullptr);
    SdcDetachDC(sdc);
}

} // namespace

namespace {

// A line break in text on a path does not start the text again at the path's start: along a
// line 1000 long from its start, "ab", the break (no width) and "cd" follow on, so "c" starts
// at 200 and "d" at 300, all on the one line the text then has. Taken off the path with its
// shape kept, every character stays where the path put it.
TEST_F(StoryPathTest, ALineBreakOnAPathRunsOnAlongIt)
{
    const Path across = MakePath({{0, 0}, {1000, 0}}, false);
    for (BOOL keep : {FALSE, TRUE}) {
        story = stories.Make(Frame(), {"ab\rcd"}, TRUE);
        ASSERT_EQ(story->Paragraph(0)->CellAt(2)->code, 13);
        ASSERT_TRUE(TxtFitToPath(story.get(), across.points.data(), across.types.data(), 2,
                                 kTxtPathOpen, Fit(0, 0, 0), FALSE));
        ASSERT_TRUE(story->LayoutThroughFrame(0));
        EXPECT_EQ(story->LineCount(), 1);
        const auto caretAt = [&](LONG offset) {
            story->state()->selection = TextRange{0, offset, 0, offset};
            LONG frameIndex = -1, line = -1, size = 0;
            POINT at{};
            story->CaretPlace(&frameIndex, &line, &at, &size);
            return at;
        };
        for (const auto& [offset, x] :
             {std::pair<LONG, LONG>{1, 100}, {3, 200}, {4, 300}, {5, 400}}) {
            EXPECT_EQ(caretAt(offset).x, x) << offset;
            EXPECT_EQ(caretAt(offset).y, 0) << offset;
        }
        if (!keep)
            continue;
        // Off the path the break ends a line again; the kept offsets make up for it.
        ASSERT_TRUE(TxtRemovePath(story.get(), TRUE));
        ASSERT_TRUE(story->LayoutThroughFrame(0));
        EXPECT_EQ(story->LineCount(), 2);
        CTextPara& para = *story->Paragraph(0);
        TextAttrSet set{};
        ASSERT_TRUE(para.ResolveLayoutAttrs(set));
        for (const auto& [offset, x] : {std::pair<LONG, LONG>{1, 100}, {3, 200}, {4, 300}}) {
            LONG start = 0, end = 0;
            const LONG l = offset < 3 ? 0 : 1;
            ASSERT_TRUE(story->GetLineRange(l, &start, &end));
            const TextLine& line = *story->Line(l);
            const POINT at =
                para.CharPosition(offset, start, end, line.x, line.y, line.justify, TRUE, FALSE, set);
            EXPECT_EQ(at.x, x) << offset;
            EXPECT_EQ(at.y, story->Line(0)->y) << offset;
        }
    }
}

} // namespace
