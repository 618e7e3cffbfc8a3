// Painting a story on a screen context while it is edited: the characters in their fill's
// colour (black when asked, light grey when lighter), the marks of invisible characters the
// story asks for, the decoration bars at once, the host's veto and a frame out of range; the
// runs the bars are drawn over; and the marks in the pipeline's passes.
#include "text/textstory.h"

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "foundation/scaleddc.h"
#include "tests/support/canvas.h"
#include "tests/text/textfixture.h"
#include "text/textpara.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 150;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One plain frame as wide as the canvas and as deep, untransformed.
TextFrameShape CanvasFrame()
{
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    MatSetIdentity(&shape.transform);
    shape.columnCount = 1;
    shape.columns[0][0] = kWidth * 10;
    shape.extent1 = -kHeight * 10;
    return shape;
}

// How many pixels of the canvas have the colour.
int CountColour(const Canvas& canvas, COLORREF colour)
{
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            count += canvas.pixel(x, y) == colour;
    return count;
}

// Stand-in stories drawn with Liberation Sans at 1000 world units, painted at ten world units a
// pixel (y up, the frame's top at the canvas's top).
class StoryPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        stories.set.font = texttest::FontListScope::NumberOf("Liberation Sans");
        Colour(RGB(255, 0, 0));
    }
    // The characters' fill: a uniform fill of the colour.
    void Colour(COLORREF colour)
    {
        ColorValue value{ClrModelRGB, 0, 0, {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0}};
        fill.reset(WFillHandle::WFillHandleFromColor(&value));
        stories.set.fill = fill.get();
    }
    // Paints frame 0 of a story of the paragraphs with the settings flags on a fresh canvas;
    // the painter's result.
    LONG Paint(Canvas& canvas, const std::vector<std::string>& texts, DWORD flags = 0, BOOL blackText = FALSE,
               LONG frameIndex = 0)
    {
        story = stories.Make(CanvasFrame(), texts, FALSE);
        story->settings()->flags |= flags;
        ScaledDC* sdc = SdcAttachDC(canvas.dc());
        EXPECT_NE(sdc, nullptr);
        if (!sdc)
            return -1;
        SdcSetMapMode(sdc, MM_ANISOTROPIC);
        SdcSetWindowExt(sdc, 1000, 1000, nullptr);
        SdcSetViewportExt(sdc, 100, -100, nullptr);
        const LONG result = TxtPaintFrame(story.get(), sdc, frameIndex, FALSE, FALSE, FALSE, blackText);
        SdcDetachDC(sdc);
        return result;
    }

    texttest::FontListScope m_fonts{{{"Liberation Sans"}}};
    texttest::StandInStories stories;
    std::unique_ptr<WFillHandle> fill;
    std::unique_ptr<CTextStory> story;
};

TEST_F(StoryPaintTest, CharactersTakeTheirFillsColourBlackWhenAskedAndLightGreyWhenLighter)
{
    constexpr COLORREF kLightGrey = RGB(192, 192, 192);
    struct Case {
        const char* name;
        COLORREF fill;
        DWORD flags;
        BOOL blackText;
        COLORREF painted; // found on the canvas
        COLORREF absent;  // not found
    } const cases[] = {
        {"the fill's colour", RGB(255, 0, 0), 0, FALSE, RGB(255, 0, 0), RGB(0, 0, 0)},
        {"black text asked by the caller", RGB(255, 0, 0), 0, TRUE, RGB(0, 0, 0), RGB(255, 0, 0)},
        {"black text asked by the story", RGB(255, 0, 0), kTxtStoryEditFlag, FALSE, RGB(0, 0, 0), RGB(255, 0, 0)},
        {"lighter than light grey in every channel", RGB(250, 250, 250), 0, FALSE, kLightGrey, RGB(250, 250, 250)},
        {"light in two channels only keeps its colour", RGB(250, 100, 250), 0, FALSE, RGB(250, 100, 250), kLightGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Colour(c.fill);
        Canvas canvas(kWidth, kHeight);
        ASSERT_EQ(Paint(canvas, {"HH"}, c.flags, c.blackText), 0);
        EXPECT_GT(CountColour(canvas, c.painted), 0);
        EXPECT_EQ(CountColour(canvas, c.absent), 0);
    }
}

// Spaces, tabs and paragraph ends show their marks only when the story asks for them.
TEST_F(StoryPaintTest, InvisibleCharactersShowTheirMarksWhenTheStoryAsks)
{
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        DWORD flags;
        bool ink;
    } const cases[] = {
        {"a space", {" "}, 0, false},
        {"a space shown", {" "}, kTxtStoryShowSpaces, true},
        {"a space, tabs shown", {" "}, kTxtStoryShowTabs, false},
        {"a tab", {"\t"}, 0, false},
        {"a tab shown", {"\t"}, kTxtStoryShowTabs, true},
        {"a paragraph's end shown after its last character", {" "}, kTxtStoryShowParaEnds, true},
        {"an empty paragraph has no character to follow", {""}, kTxtStoryShowParaEnds, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(kWidth, kHeight);
        ASSERT_EQ(Paint(canvas, c.texts, c.flags), 0);
        EXPECT_EQ(canvas.inkCount() > 0, c.ink);
    }
}

// A frame past the story's frames, and a frame the host will not let repaint, paint nothing.
TEST_F(StoryPaintTest, NothingIsPaintedOutsideTheFramesOrAgainstTheHost)
{
    Canvas beyond(kWidth, kHeight);
    EXPECT_EQ(Paint(beyond, {"HH"}, 0, FALSE, 1), 0);
    EXPECT_EQ(beyond.inkCount(), 0);
    stories.vetoDrawing = true;
    Canvas vetoed(kWidth, kHeight);
    EXPECT_EQ(Paint(vetoed, {"HH"}), 0);
    EXPECT_EQ(vetoed.inkCount(), 0);
}

// The underline is painted at once, under the word and not past the blanks ending the line.
TEST_F(StoryPaintTest, AnUnderlineIsPaintedUnderTheWordAtOnce)
{
    stories.set.lineTable[0] = {1, -100, 50}; // 100 units below the baseline, 50 thick
    const auto underlineRow = [&](Canvas& canvas, DWORD styleBits) {
        stories.set.styleWord = styleBits;
        EXPECT_EQ(Paint(canvas, {"ab  "}), 0);
        const TextLine& line = *story->Line(0);
        // The row of pixels 12 units under the bar's top (10 units a pixel, y down).
        return (-line.y + 100 + 20) / 10;
    };
    Canvas plain(kWidth, kHeight);
    const int row = underlineRow(plain, 0);
    Canvas underlined(kWidth, kHeight);
    ASSERT_EQ(underlineRow(underlined, 1u << 18), row);
    const LONG wordEnd = story->LineCaretX(0, 2) / 10;
    const LONG lineEnd = story->LineCaretX(0, 4) / 10;
    ASSERT_GT(lineEnd, wordEnd + 2);
    for (int x = 1; x < wordEnd - 1; ++x) {
        EXPECT_EQ(plain.pixel(x, row), kWhite) << x;
        EXPECT_EQ(underlined.pixel(x, row), RGB(255, 0, 0)) << x;
    }
    for (int x = wordEnd + 1; x < lineEnd; ++x)
        EXPECT_EQ(underlined.pixel(x, row), kWhite) << x;
}

// Painting a range of paragraphs paints their lines only.
TEST_F(StoryPaintTest, ARangeOfParagraphsPaintsOnlyTheirLines)
{
    constexpr int kDeep = 500;
    TextFrameShape deep = CanvasFrame();
    deep.extent1 = -kDeep * 10;
    story = stories.Make(deep, {"HH", "HH", "HH"}, FALSE);
    Canvas canvas(kWidth, kDeep);
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    ASSERT_NE(sdc, nullptr);
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(sdc, 1000, 1000, nullptr);
    SdcSetViewportExt(sdc, 100, -100, nullptr);
    EXPECT_EQ(TxtPaintParagraphs(story.get(), sdc, 1, 1, FALSE), 0);
    SdcDetachDC(sdc);
    ASSERT_GE(story->LineCount(), 3);
    // The rows between each line's top and bottom, y down at ten units a pixel.
    const auto rows = [&](LONG line) {
        const TextLine& l = *story->Line(line);
        return std::pair<int, int>{-(l.y + l.ascent) / 10, -(l.y - l.descent) / 10};
    };
    for (LONG line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        const auto [top, bottom] = rows(line);
        int ink = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, kDeep); ++y)
            for (int x = 0; x < kWidth; ++x)
                ink += canvas.pixel(x, y) != kWhite;
        EXPECT_EQ(ink > 0, line == 1);
    }
}

// Erasing after a repaint clears in white the column below a line, or the whole column, and
// after the text the rest of its column and every later column; what lies above stays.
TEST_F(StoryPaintTest, ErasingClearsBelowTheLineAndTheColumnsAfterTheText)
{
    TextFrameShape twoColumns = CanvasFrame();
    twoColumns.columnCount = 2;
    twoColumns.columns[0][0] = 1800; // 180 pixels, a gap of 20, then 180 more
    twoColumns.columns[0][1] = 200;
    twoColumns.columns[1][0] = 1800;
    twoColumns.columns[1][1] = 0;
    struct Case {
        const char* name;
        int op; // 0 below line 0, 1 the whole first column, 2 after the text
        bool firstColumnTop, firstColumnBelowLine, secondColumnTop;
    } const cases[] = {
        {"below the line", 0, false, true, false},
        {"the whole column", 1, true, true, false},
        {"after the text", 2, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        story = stories.Make(twoColumns, {"HH"}, FALSE);
        ASSERT_TRUE(story->LayoutThroughFrame(0));
        Canvas canvas(kWidth, kHeight);
        PatBlt(canvas.dc(), 0, 0, kWidth, kHeight, BLACKNESS);
        ScaledDC* sdc = SdcAttachDC(canvas.dc());
        ASSERT_NE(sdc, nullptr);
        SdcSetMapMode(sdc, MM_ANISOTROPIC);
        SdcSetWindowExt(sdc, 1000, 1000, nullptr);
        SdcSetViewportExt(sdc, 100, -100, nullptr);
        if (c.op == 0)
            story->EraseBelowLine(sdc, 0);
        else if (c.op == 1)
            story->EraseColumnBelow(sdc, 0, 0, -1);
        else
            story->EraseAfterText(sdc);
        SdcDetachDC(sdc);
        const TextLine& line = *story->Line(0);
        const int lineBottom = -(line.y - line.descent) / 10;
        ASSERT_LT(lineBottom + 2, kHeight - 2);
        EXPECT_EQ(canvas.pixel(90, 1) == kWhite, c.firstColumnTop);
        EXPECT_EQ(canvas.pixel(90, lineBottom + 2) == kWhite, c.firstColumnBelowLine);
        EXPECT_EQ(canvas.pixel(290, 1) == kWhite, c.secondColumnTop);
        // The gap between the columns and what lies past the frame's columns stay.
        EXPECT_NE(canvas.pixel(190, lineBottom + 2), kWhite);
        EXPECT_NE(canvas.pixel(395, lineBottom + 2), kWhite);
    }
}

// The runs the bars are drawn over: cells marked as the run, blanks passed over and ending a
// run when asked, and a drawn cell with other offsets ending it.
TEST(DecorationRunTest, RunsAreTheMarkedCellsBetweenTheBlanksAskedFor)
{
    texttest::StandInStories stories;
    std::unique_ptr<CTextStory> story = stories.Make(texttest::OneColumnFrame(), {"ab cd"}, FALSE);
    CTextPara& para = *story->Paragraph(0);
    struct Case {
        const char* name;
        const char* marked; // 'r' marked as the run, 'd' also drawn with other offsets, '.' neither
        LONG start;
        BOOL skipBlanks;
        bool found;
        LONG first, last;
    } const cases[] = {
        {"the whole run", "rrrrr", 0, FALSE, true, 0, 4},
        {"blanks end a words-only run", "rrrrr", 0, TRUE, true, 0, 1},
        {"blanks before a words-only run are passed over", "rrrrr", 2, TRUE, true, 3, 4},
        {"unmarked cells before and after", ".rrr.", 0, FALSE, true, 1, 3},
        {"an end past the paragraph is cut", "....r", 4, FALSE, true, 4, 4},
        {"no marked cell", ".....", 0, FALSE, false, -1, -1},
        {"a drawn cell with other offsets ends the run", "rrrdr", 0, FALSE, true, 0, 2},
    };
    TextAttrSet paraSet{};
    ASSERT_TRUE(para.ResolveLayoutAttrs(paraSet));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (LONG i = 0; i < para.length(); ++i) {
            TextCell& cell = *para.CellAt(i);
            cell.cellFlags &= ~(kCellWalkMark | kCellReapplyMark);
            if (c.marked[i] != '.')
                cell.cellFlags |= kCellReapplyMark;
            if (c.marked[i] == 'd') {
                TextAttrSet raised{};
                raised.marks = kTxtMarkVertOffset;
                raised.vertOffset = 50;
                ASSERT_TRUE(para.ApplyCharAttrsToCell(i, raised, paraSet, FALSE));
                para.CellAt(i)->cellFlags |= kCellWalkMark | kCellReapplyMark;
            }
        }
        LONG first = 0, last = 0;
        EXPECT_EQ(para.NextDecorationRun(c.start, 99, c.skipBlanks, &first, &last) != FALSE, c.found);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

} // namespace
