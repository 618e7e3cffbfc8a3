// Editing a story in place: edit modes, caret motions and hit testing, the editing operations,
// the undo history and the clipboard. As in the layout tests the host resolves every style to
// one set and the cells carry fixed widths (letters 100, spaces 50, size 1000), set again after
// every edit, since no font measures them.
#include "text/texteditops.h"

#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/canvas.h"
#include "tests/text/textfixture.h"
#include "tests/udx/udxtestenv.h"
#include "text/typeassist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Paragraphs = std::vector<std::string>;

struct Pos {
    LONG paragraph;
    LONG offset;
};

// A context on the canvas at ten world units a pixel, y up; detached by the caller.
ScaledDC* TenUnitsAPixel(Canvas& canvas)
{
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    if (!sdc)
        return nullptr;
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(sdc, 1000, 1000, nullptr);
    SdcSetViewportExt(sdc, 100, -100, nullptr);
    return sdc;
}

class StoryEditTest : public ::testing::Test {
protected:
    void TearDown() override { platform::WinTestClearAnswers(); }

    // A story of one frame width wide holding the paragraphs, edited in mode 1 with undo.
    CTextStory& Make(Paragraphs texts, LONG width = 100000, BOOL single = FALSE, LONG limit = 100)
    {
        story = stories.Make(Frame(width), texts, single);
        Fix();
        TxtSetUndoLimit(story.get(), limit);
        TxtEnableUndo(story.get(), TRUE);
        EXPECT_TRUE(TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0));
        return *story;
    }
    // A plain frame of one column width wide.
    static TextFrameShape Frame(LONG width)
    {
        TextFrameShape shape{};
        shape.frameFlags = kTxtFramePlain;
        MatSetIdentity(&shape.transform);
        shape.columnCount = 1;
        shape.columns[0][0] = width;
        shape.extent1 = -100000;
        return shape;
    }
    // The widths and metrics measuring would give, and the lines laid out anew.
    void Fix()
    {
        texttest::StandInStories::GiveWidths(*story);
        story->InvalidateLayout();
        ASSERT_TRUE(story->LayoutThroughFrame(0));
    }
    Paragraphs Text() const
    {
        Paragraphs out;
        for (LONG p = 0; p < story->ParagraphCount(); ++p) {
            const CTextPara& para = *story->Paragraph(p);
            std::string s;
            for (LONG i = 0; i < para.length(); ++i)
                s.push_back(static_cast<char>(para.CellAt(i)->code));
            out.push_back(s);
        }
        return out;
    }
    // The horizontal and vertical offset of every character of the first paragraph.
    std::vector<std::pair<LONG, LONG>> Offsets() const
    {
        std::vector<std::pair<LONG, LONG>> offsets;
        const CTextPara& para = *story->Paragraph(0);
        for (LONG i = 0; i < para.length(); ++i) {
            TextAttrSet set{};
            para.GetAttrsAt(i, set);
            offsets.emplace_back(set.horzOffset, set.vertOffset);
        }
        return offsets;
    }
    TextRange Sel() const { return story->state()->selection; }
    void Select(Pos anchor, Pos caret)
    {
        story->state()->selection =
            TextRange{anchor.paragraph, anchor.offset, caret.paragraph, caret.offset};
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p) {
            EXPECT_EQ(TxtInsertChar(story.get(), static_cast<BYTE>(*p), nullptr, nullptr),
                      kTxtEditDone);
            Fix();
        }
    }
    // The environment's type assist with the switches and the entries (word, replacement).
    void Assist(DWORD options, const std::vector<std::pair<std::string, std::string>>& entries = {})
    {
        TypeAssistDestroy(stories.env->typeAssist);
        auto* assist = new CTypeAssist;
        assist->list = TypeAssistNewList();
        assist->valid = TRUE;
        TypeAssistSetOptions(assist, options);
        for (const auto& [word, replacement] : entries) {
            std::vector<WORD> w(word.begin(), word.end()), r(replacement.begin(), replacement.end());
            w.push_back(0);
            r.push_back(0);
            EXPECT_EQ(TypeAssistInsert(assist->list, w.data(), r.data()), 1);
        }
        stories.env->typeAssist = assist;
    }
    LONG UndoCount() const { return TxtGetUndoText(story.get(), nullptr, 0); }
    LONG RedoCount() const { return TxtGetRedoText(story.get(), nullptr, 0); }

    texttest::StandInStories stories;
    std::unique_ptr<CTextStory> story;
};

// ---------------------------------------------------------------------------------------------
// Edit modes

// Edit mode 2 holds a single-paragraph story to its frame's size while the edit lasts: the
// frame keeps its width (500, not the 650 of its text).
TEST_F(StoryEditTest, EditMode2HoldsASingleParagraphStoryToItsFrame)
{
    story = stories.Make(Frame(500), {"abc def"}, TRUE);
    ASSERT_TRUE(TxtBeginEdit(story.get(), 2, -1, nullptr, FALSE, FALSE, 0));
    EXPECT_TRUE(story->settings()->flags & kTxtStoryFixedSize);
    EXPECT_EQ(story->Frame(0)->shape.columns[0][0], 500);
    TxtEndEdit(story.get(), nullptr, nullptr);
    EXPECT_FALSE(story->settings()->flags & kTxtStoryFixedSize) << "only while in mode 2";
}

TEST_F(StoryEditTest, BeginEditTwiceKeepsTheCaretAndAnotherModeIsRefused)
{
    Make({"abc"});
    EXPECT_EQ(TxtGetEditMode(story.get()), 1);
    EXPECT_EQ(Sel(), (TextRange{0, 0, 0, 0}));
    ASSERT_EQ(TxtMoveCaret(story.get(), nullptr, kTxtMoveStoryEnd), kTxtEditDone);
    EXPECT_TRUE(TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0));
    EXPECT_EQ(Sel(), (TextRange{0, 3, 0, 3}));
    EXPECT_FALSE(TxtBeginEdit(story.get(), 2, -1, nullptr, FALSE, FALSE, 0));
    TxtEndEdit(story.get(), nullptr, nullptr);
    EXPECT_EQ(TxtGetEditMode(story.get()), 0);
    EXPECT_FALSE(TxtHasSelection(story.get()));
    EXPECT_EQ(UndoCount(), 0) << "the store goes with the edit";
    EXPECT_FALSE(TxtBeginEdit(story.get(), 3, 1, nullptr, FALSE, FALSE, 0)) << "no such frame";
    ASSERT_TRUE(TxtBeginEdit(story.get(), 3, 0, nullptr, FALSE, FALSE, 0));
    EXPECT_FALSE(TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0));
    EXPECT_EQ(TxtGetEditMode(story.get()), 3);
}

TEST_F(StoryEditTest, UndoEnabledWithoutALimitMakesTheEditFail)
{
    Make({"abc"});
    TxtEndEdit(story.get(), nullptr, nullptr);
    TxtSetUndoLimit(story.get(), 0);
    EXPECT_TRUE(TxtEnableUndo(story.get(), TRUE)) << "outside mode 1 only the flag changes";
    EXPECT_FALSE(TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0));
    EXPECT_EQ(TxtGetEditMode(story.get()), 0);
    TxtSetUndoLimit(story.get(), 5);
    EXPECT_TRUE(TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0));
    EXPECT_FALSE(TxtEnableUndo(story.get(), FALSE) == FALSE);
    TxtSetUndoLimit(story.get(), 0);
    EXPECT_FALSE(TxtEnableUndo(story.get(), TRUE)) << "in mode 1 the store cannot be made";
}

// ---------------------------------------------------------------------------------------------
// Character handles (edit mode 3)

// A rectangle 20 units wide about the handle of the character at the offset of line 0.
RECT AboutHandle(const CTextStory& story, LONG offset)
{
    const LONG x = story.LineCaretX(0, offset), y = story.Line(0)->y;
    return RECT{x - 10, y + 10, x + 10, y - 10};
}

TEST_F(StoryEditTest, HandlesAreHitToggledAndSelectedByRectangle)
{
    Make({"abc"});
    TxtEndEdit(story.get(), nullptr, nullptr);
    ASSERT_TRUE(TxtBeginEdit(story.get(), 3, 0, nullptr, FALSE, FALSE, 0));
    BOOL bullet = TRUE, selected = TRUE;
    const RECT b = AboutHandle(*story, 1);
    ASSERT_TRUE(TxtQueryCharHandle(story.get(), &b, &bullet, &selected));
    EXPECT_FALSE(bullet);
    EXPECT_FALSE(selected) << "every handle starts clear";
    EXPECT_TRUE(TxtHitCharHandle(story.get(), nullptr, &b, 0, nullptr, &selected));
    EXPECT_TRUE(selected);
    EXPECT_TRUE(TxtHitCharHandle(story.get(), nullptr, &b, 2, nullptr, &selected));
    EXPECT_FALSE(selected) << "toggled off";
    const RECT nowhere{b.left + 40, b.top, b.right + 40, b.bottom};
    EXPECT_FALSE(TxtHitCharHandle(story.get(), nullptr, &nowhere, 0, nullptr, nullptr))
        << "inside the character but away from its handle";

    const RECT lastTwo{story->LineCaretX(0, 1) - 5, b.top, story->LineCaretX(0, 2) + 5, b.bottom};
    TxtSelectCharHandlesInRect(story.get(), nullptr, &lastTwo);
    std::string marks;
    for (LONG i = 0; i < 3; ++i)
        marks.push_back(story->Paragraph(0)->CellAt(i)->cellFlags & kCellPickMark ? 'x' : '.');
    EXPECT_EQ(marks, ".xx");
    TxtClearCharHandles(story.get(), nullptr, TRUE, TRUE);
    EXPECT_FALSE(story->Paragraph(0)->CellAt(1)->cellFlags & kCellPickMark);
}

// A drag of one move (an arrow key's nudge) moves the characters as a drag of several does.
TEST_F(StoryEditTest, DraggingSelectedHandlesShiftsExactlyThoseCharacters)
{
    for (const auto& [apply, oneMove] : {std::pair<BOOL, bool>{TRUE, false}, {FALSE, false}, {TRUE, true}}) {
        SCOPED_TRACE(oneMove ? "one move" : "two moves");
        Make({"abc"});
        TxtEndEdit(story.get(), nullptr, nullptr);
        ASSERT_TRUE(TxtBeginEdit(story.get(), 3, 0, nullptr, FALSE, FALSE, 0));
        const RECT b = AboutHandle(*story, 1);
        ASSERT_TRUE(TxtHitCharHandle(story.get(), nullptr, &b, 0, nullptr, nullptr));
        const POINT start{story->LineCaretX(0, 1), story->Line(0)->y};
        const POINT moved{start.x + 100, start.y - 200};
        TxtBeginCharDrag(story.get(), &start);
        if (!oneMove) {
            EXPECT_EQ(TxtDragCharHandles(story.get(), nullptr, &start), 1);
        }
        EXPECT_EQ(TxtDragCharHandles(story.get(), nullptr, &moved), 1);
        EXPECT_TRUE(TxtEndCharDrag(story.get(), nullptr, apply));
        // Offsets in percent of the size 1000: 100 units are 10 %.
        const std::vector<std::pair<LONG, LONG>> offsets = Offsets();
        const std::vector<std::pair<LONG, LONG>> expected =
            apply ? std::vector<std::pair<LONG, LONG>>{{0, 0}, {10, -20}, {0, 0}}
                  : std::vector<std::pair<LONG, LONG>>{{0, 0}, {0, 0}, {0, 0}};
        EXPECT_EQ(offsets, expected) << (apply ? "applied" : "dropped");
    }
}

// The stored offsets are whole percent of the size: a move under half a percent, as an arrow
// key's nudge of a large letter is, still moves the characters one percent its way, and each
// character's percent is of its own size.
TEST_F(StoryEditTest, SmallDragsOfHandlesAreNotLostToRounding)
{
    struct Case {
        const char* name;
        POINT move;
        LONG secondSize; // size of the third character, selected too
        std::vector<std::pair<LONG, LONG>> expected;
    };
    const Case cases[] = {
        {"under half a percent", {4, -3}, 1000, {{0, 0}, {1, -1}, {1, -1}}},
        {"half a percent each way", {5, -5}, 1000, {{0, 0}, {1, -1}, {1, -1}}},
        {"one axis only", {0, 7}, 1000, {{0, 0}, {0, 1}, {0, 1}}},
        {"whole percent rounds half up", {-165, 245}, 1000, {{0, 0}, {-16, 25}, {-16, 25}}},
        {"each of its own size", {100, -100}, 4000, {{0, 0}, {10, -10}, {3, -2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make({"abc"});
        if (c.secondSize != 1000) {
            TextAttrSet size{};
            size.marks = kTxtMarkSize;
            size.size = c.secondSize;
            ASSERT_TRUE(story->Paragraph(0)->ApplyCharAttrs(size, 2, 3));
        }
        TxtEndEdit(story.get(), nullptr, nullptr);
        ASSERT_TRUE(TxtBeginEdit(story.get(), 3, 0, nullptr, FALSE, FALSE, 0));
        for (LONG i : {1, 2})
            story->Paragraph(0)->CellAt(i)->cellFlags |= kCellPickMark;
        const POINT start{story->LineCaretX(0, 1), story->Line(0)->y};
        const POINT moved{start.x + c.move.x, start.y + c.move.y};
        TxtBeginCharDrag(story.get(), &start);
        EXPECT_EQ(TxtDragCharHandles(story.get(), nullptr, &moved), 1);
        EXPECT_TRUE(TxtEndCharDrag(story.get(), nullptr, TRUE));
        const std::vector<std::pair<LONG, LONG>> offsets = Offsets();
        EXPECT_EQ(offsets, c.expected);
    }
}

TEST_F(StoryEditTest, HandlesAreDrawnByInvertingAndGoWithTheEdit)
{
    Canvas canvas(60, 120);
    ScaledDC* sdc = TenUnitsAPixel(canvas);
    ASSERT_NE(sdc, nullptr);
    Make({"abc"});
    TxtEndEdit(story.get(), nullptr, nullptr);
    ASSERT_TRUE(TxtBeginEdit(story.get(), 3, 0, sdc, FALSE, FALSE, 0));
    const int clear = canvas.inkCount();
    EXPECT_GT(clear, 0) << "three handles";
    const RECT a = AboutHandle(*story, 0);
    ASSERT_TRUE(TxtHitCharHandle(story.get(), sdc, &a, 0, nullptr, nullptr));
    EXPECT_GE(canvas.inkCount(), clear) << "a selected handle is filled";
    TxtEndEdit(story.get(), sdc, nullptr);
    EXPECT_EQ(canvas.inkCount(), 0);
    EXPECT_FALSE(story->Paragraph(0)->CellAt(0)->cellFlags & kCellPickMark) << "the selection goes too";
    SdcDetachDC(sdc);
}

// A host that keeps the engine from drawing into any frame, asked before everything else the
// stand-in host answers.
TextHostProc g_standInProc = nullptr;
LONG CALLBACK VetoingHostProc(void* context, UINT message, UINT code, void* data)
{
    if (message == kTxtHostRequest && code == kTxtHostMayDraw) {
        static_cast<TextHostFrameBlock*>(data)->answer = 0;
        return 0;
    }
    return g_standInProc(context, message, code, data);
}

// The ink of a row or a column of the canvas between two coordinates (end excluded).
int RowInk(const Canvas& canvas, int y, int from, int to)
{
    int n = 0;
    for (int x = from; x < to; ++x)
        n += canvas.pixel(x, y) != RGB(255, 255, 255);
    return n;
}
int ColumnInk(const Canvas& canvas, int x, int from, int to)
{
    int n = 0;
    for (int y = from; y < to; ++y)
        n += canvas.pixel(x, y) != RGB(255, 255, 255);
    return n;
}

// Frame marks: a frame 400 wide in two columns (150, gap 100, 150) and 600 deep, on a canvas
// of ten units a pixel: its outline runs on rows 0 and 60 and columns 0 and 40, the gap's line
// on column 20.
TEST_F(StoryEditTest, FrameMarksShowWhileEditingWhereTheHostLetsThem)
{
    struct Case {
        const char* name;
        BOOL single;
        bool veto;
        bool marks;
    };
    const Case cases[] = {
        {"a text of paragraphs", FALSE, false, true},
        {"the host keeps the engine out of the frame", FALSE, true, false},
        {"a one-paragraph text shows none", TRUE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(60, 120);
        ScaledDC* sdc = TenUnitsAPixel(canvas);
        ASSERT_NE(sdc, nullptr);
        Make({"ab", "cd"}, 400, c.single);
        TxtEndEdit(story.get(), nullptr, nullptr);
        TextFrameShape shape{};
        TxtGetFrameShape(story.get(), 0, &shape);
        shape.columnCount = 2;
        shape.columns[0][0] = 150;
        shape.columns[0][1] = 100;
        shape.columns[1][0] = 150;
        shape.extent1 = -600;
        ASSERT_TRUE(TxtSetFrameShape(story.get(), 0, shape, FALSE));
        g_standInProc = stories.env->host.hostProc;
        if (c.veto)
            stories.env->host.hostProc = VetoingHostProc;
        ASSERT_TRUE(TxtBeginEdit(story.get(), 1, -1, sdc, FALSE, FALSE, 0));
        // Dotted: some pixels of each edge inked and some not (the caret stands at the left
        // of the top line).
        const int top = RowInk(canvas, 0, 5, 35);
        const int bottom = RowInk(canvas, 60, 5, 35);
        const int gap = ColumnInk(canvas, 20, 12, 58);
        const int right = ColumnInk(canvas, 40, 12, 58);
        if (c.marks) {
            for (int ink : {top, bottom, gap, right}) {
                EXPECT_GT(ink, 5);
                EXPECT_LT(ink, 35) << "dotted";
            }
            EXPECT_EQ(canvas.pixel(20, 30), RGB(0, 0, 0)) << "black";
        } else {
            EXPECT_EQ(top + bottom + gap + right, 0);
        }
        // Ending the edit takes the marks away with the caret.
        TxtEndEdit(story.get(), sdc, nullptr);
        EXPECT_EQ(canvas.inkCount(), 0);
        stories.env->host.hostProc = g_standInProc;
        SdcDetachDC(sdc);
    }
}

// Editing a one-paragraph text that sizes itself measures the text first: "abc" is 300 wide,
// its line stands on the frame's top edge with ascent 700 and descent 300.
TEST_F(StoryEditTest, ASelfSizingTextIsMeasuredWhenItsEditStarts)
{
    Make({"abc"}, 5000, TRUE);
    TxtEndEdit(story.get(), nullptr, nullptr);
    story->state()->textExtents = RECT{0, 0, 0, 0};
    ASSERT_TRUE(TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0));
    const RECT& extents = story->state()->textExtents;
    EXPECT_EQ(extents.left, 0);
    EXPECT_EQ(extents.right, 3 * texttest::kLetter);
    EXPECT_EQ(extents.top, 7 * texttest::kSize / 10);
    EXPECT_EQ(extents.bottom, -3 * texttest::kSize / 10);
    EXPECT_EQ(story->Frame(0)->shape.columns[0][0], 3 * texttest::kLetter) << "the frame is as wide as the text";
}

// ---------------------------------------------------------------------------------------------
// Drop caret and selection stack

TEST_F(StoryEditTest, TheDropCaretFollowsThePointAndLeavesTheSelection)
{
    Canvas canvas(100, 120);
    ScaledDC* sdc = TenUnitsAPixel(canvas);
    ASSERT_NE(sdc, nullptr);
    Make({"abc def"});
    TxtSetCaret(story.get(), sdc, 0, 0);
    TxtSetSelectionEnd(story.get(), sdc, 0, 3);
    const int highlight = canvas.inkCount();
    ASSERT_EQ(highlight, 30 * 100) << "abc from the line's top to its bottom";
    const LONG undo = UndoCount();
    LONG p = -1, o = -1;
    EXPECT_FALSE(TxtGetDropCaret(story.get(), &p, &o));

    TxtShowDropCaret(story.get(), sdc);
    ASSERT_TRUE(TxtGetDropCaret(story.get(), &p, &o));
    EXPECT_EQ(o, 0) << "it starts at the selection's start";
    // A point just past the gap after "d" (x 450, pixel 45): the drop caret goes there.
    const POINT point{460, -500};
    EXPECT_EQ(TxtSetCaretAtPoint(story.get(), sdc, 0, &point), 1);
    ASSERT_TRUE(TxtGetDropCaret(story.get(), &p, &o));
    EXPECT_EQ(p, 0);
    EXPECT_EQ(o, 5);
    EXPECT_EQ(Sel(), (TextRange{0, 0, 0, 3})) << "the selection stays";
    EXPECT_EQ(UndoCount(), undo) << "the drop caret records nothing";
    // Grey: every other row of its bar from the baseline (pixel 70) up, three pixels wide.
    const int bar = ColumnInk(canvas, 45, 0, 100);
    EXPECT_GE(bar, 30);
    EXPECT_LE(bar, 40);
    EXPECT_NE(canvas.pixel(45, 60), canvas.pixel(45, 61));
    EXPECT_EQ(canvas.inkCount(), highlight + 3 * bar);
    // A repaint of the text draws it where it stood.
    TxtForgetEditFeedback(story.get());
    canvas.fill(RGB(255, 255, 255));
    TxtDrawEditFeedback(story.get(), sdc);
    EXPECT_EQ(canvas.inkCount(), highlight + 3 * bar);

    TxtHideDropCaret(story.get(), sdc);
    EXPECT_FALSE(TxtGetDropCaret(story.get(), nullptr, nullptr));
    EXPECT_EQ(canvas.inkCount(), highlight);
    EXPECT_EQ(ColumnInk(canvas, 45, 0, 100), 0);
    EXPECT_EQ(Sel(), (TextRange{0, 0, 0, 3}));
    // Without the drop caret a point moves the caret again.
    EXPECT_EQ(TxtSetCaretAtPoint(story.get(), sdc, 0, &point), 1);
    EXPECT_EQ(Sel(), (TextRange{0, 5, 0, 5}));
    TxtEndEdit(story.get(), sdc, nullptr);
    EXPECT_EQ(canvas.inkCount(), 0);
    SdcDetachDC(sdc);
}

TEST_F(StoryEditTest, TheSelectionStackKeepsTwoSelectionsAndTheirTypingAttributes)
{
    Make({"abc", "def"});
    Select({0, 0}, {0, 2});
    EXPECT_EQ(TxtPushSelection(story.get(), TRUE, nullptr), 1);
    // A caret given bold waits with it for the next typed character.
    Select({1, 1}, {1, 1});
    TextAttrSet bold{};
    bold.marks = kTxtMarkFace;
    bold.styleWord = kTxtFaceBold;
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), bold, 0, 0, -1), 1);
    ASSERT_TRUE(story->state()->stateFlags & kTxtStatePendingTyping);
    EXPECT_EQ(TxtPushSelection(story.get(), TRUE, nullptr), 1);
    EXPECT_FALSE(story->state()->stateFlags & kTxtStatePendingTyping) << "pushed with it";
    Select({1, 3}, {0, 1});
    EXPECT_EQ(TxtPushSelection(story.get(), TRUE, nullptr), 0) << "two entries at most";

    EXPECT_EQ(TxtPushSelection(story.get(), FALSE, nullptr), 1);
    EXPECT_EQ(Sel(), (TextRange{1, 1, 1, 1}));
    ASSERT_TRUE(story->state()->stateFlags & kTxtStatePendingTyping);
    Type("x");
    EXPECT_EQ(story->Paragraph(1)->CellAt(1)->code, 'x');
    TextAttrSet typed{};
    story->Paragraph(1)->GetAttrsAt(1, typed);
    EXPECT_EQ(typed.styleWord & kTxtStyleFace, kTxtFaceBold) << "the typing attributes came back";

    EXPECT_EQ(TxtPushSelection(story.get(), FALSE, nullptr), 1);
    EXPECT_EQ(Sel(), (TextRange{0, 0, 0, 2}));
    EXPECT_FALSE(story->state()->stateFlags & kTxtStatePendingTyping);
    EXPECT_EQ(TxtPushSelection(story.get(), FALSE, nullptr), 0) << "nothing left";
    // At rest there is no selection to keep.
    TxtEndEdit(story.get(), nullptr, nullptr);
    EXPECT_EQ(TxtPushSelection(story.get(), TRUE, nullptr), 0);
}

// ---------------------------------------------------------------------------------------------
// Caret motions

TEST_F(StoryEditTest, CaretMotions)
{
    // "abc def ghi" wraps in 500 after "abc " and "def ".
    struct Case {
        const char* name;
        TextRange from;
        LONG kind;
        bool extend;
        LONG result;
        TextRange to;
    } const cases[] = {
        {"right at the story's end", {1, 2, 1, 2}, kTxtMoveRight, false, kTxtEditFailed, {1, 2, 1, 2}},
        {"left at the story's start", {0, 0, 0, 0}, kTxtMoveLeft, false, kTxtEditFailed, {0, 0, 0, 0}},
        {"right into the next paragraph", {0, 11, 0, 11}, kTxtMoveRight, false, 0, {1, 0, 1, 0}},
        {"left into the previous paragraph", {1, 0, 1, 0}, kTxtMoveLeft, false, 0, {0, 11, 0, 11}},
        {"left collapses a selection to its start", {0, 2, 0, 6}, kTxtMoveLeft, false, 0, {0, 2, 0, 2}},
        {"right collapses a selection to its end", {0, 6, 0, 2}, kTxtMoveRight, false, 0, {0, 6, 0, 6}},
        {"next word", {0, 1, 0, 1}, kTxtMoveNextWord, false, 0, {0, 4, 0, 4}},
        {"previous word", {0, 6, 0, 6}, kTxtMovePreviousWord, false, 0, {0, 4, 0, 4}},
        {"up from the first line", {0, 1, 0, 1}, kTxtMoveUp, false, kTxtEditFailed, {0, 1, 0, 1}},
        {"down keeps the x", {0, 1, 0, 1}, kTxtMoveDown, false, 0, {0, 5, 0, 5}},
        {"up keeps the x", {0, 9, 0, 9}, kTxtMoveUp, false, 0, {0, 5, 0, 5}},
        {"down from the last line", {1, 1, 1, 1}, kTxtMoveDown, false, kTxtEditFailed, {1, 1, 1, 1}},
        {"end of a wrapped line stays on it", {0, 4, 0, 4}, kTxtMoveLineEnd, false, 0, {0, 7, 0, 7}},
        {"end of the paragraph's last line", {0, 8, 0, 8}, kTxtMoveLineEnd, false, 0, {0, 11, 0, 11}},
        {"home", {0, 6, 0, 6}, kTxtMoveLineStart, false, 0, {0, 4, 0, 4}},
        {"story end", {0, 6, 0, 6}, kTxtMoveStoryEnd, false, 0, {1, 2, 1, 2}},
        {"paragraph start, then the previous one", {1, 0, 1, 0}, kTxtMoveParagraphStart, false, 0, {0, 0, 0, 0}},
        {"extend keeps the anchor", {0, 2, 0, 2}, kTxtMoveNextWord, true, 0, {0, 2, 0, 4}},
        {"extend down", {0, 2, 0, 2}, kTxtMoveDown, true, 0, {0, 2, 0, 6}},
        {"select the word round the caret", {0, 5, 0, 5}, kTxtSelectWord, true, 0, {0, 8, 0, 4}},
        {"select the paragraph", {0, 5, 0, 5}, kTxtSelectParagraph, true, 0, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        Make({"abc def ghi", "xy"}, 500);
        story->state()->selection = c.from;
        const LONG result = c.extend ? TxtExtendSelection(story.get(), nullptr, c.kind)
                                     : TxtMoveCaret(story.get(), nullptr, c.kind);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(Sel(), c.to) << c.name;
    }
}

TEST_F(StoryEditTest, WordSelectionInAnEmptyParagraphChangesNothing)
{
    Make({""});
    EXPECT_EQ(TxtExtendSelection(story.get(), nullptr, kTxtSelectWord), kTxtEditDone);
    EXPECT_FALSE(TxtHasSelection(story.get()));
}

TEST_F(StoryEditTest, PointsHitTheNearestGap)
{
    // Lines: "abc " at y -700 (ascent 700, descent 300), "def" at y -1700; then "xy" at -2700.
    Make({"abc def", "xy"}, 400);
    struct Case {
        const char* name;
        POINT point;
        Pos at;
    } const cases[] = {
        {"left half of the first letter", {40, -500}, {0, 0}},
        {"right half of the first letter", {60, -500}, {0, 1}},
        {"the second line", {160, -1500}, {0, 6}},
        {"past the end of a wrapped line", {390, -500}, {0, 3}},
        {"past the end of the paragraph", {390, -1500}, {0, 7}},
        {"below every line", {10, -9000}, {1, 2}},
    };
    for (const Case& c : cases) {
        TxtSetCaretAtPoint(story.get(), nullptr, 0, &c.point);
        EXPECT_EQ(Sel(), (TextRange{c.at.paragraph, c.at.offset, c.at.paragraph, c.at.offset}))
            << c.name;
    }
    const POINT start{40, -500};
    TxtSetCaretAtPoint(story.get(), nullptr, 0, &start);
    TxtExtendSelectionToPoint(story.get(), nullptr, 0, 160, -1500);
    EXPECT_EQ(Sel(), (TextRange{0, 0, 0, 6}));
    EXPECT_TRUE(TxtIsPointInSelection(story.get(), 0, 40, -500));
    EXPECT_TRUE(TxtIsPointInSelection(story.get(), 0, 160, -1500)) << "before the f";
    EXPECT_FALSE(TxtIsPointInSelection(story.get(), 0, 260, -1500)) << "the end is outside";
}

TEST_F(StoryEditTest, CollapsingAndHidingTheSelection)
{
    Make({"abc", "def"});
    Select({0, 1}, {1, 2});
    EXPECT_EQ(TxtCollapseSelection(story.get(), nullptr, TRUE), 0);
    EXPECT_EQ(Sel(), (TextRange{1, 2, 1, 2}));
    Select({1, 2}, {0, 1});
    EXPECT_EQ(TxtCollapseSelection(story.get(), nullptr, FALSE), 0);
    EXPECT_EQ(Sel(), (TextRange{0, 1, 0, 1}));
    const LONG steps = UndoCount();
    EXPECT_EQ(TxtCollapseSelection(story.get(), nullptr, FALSE), 0);
    EXPECT_EQ(UndoCount(), steps) << "nothing selected, nothing recorded";

    EXPECT_EQ(TxtHideSelection(story.get(), TRUE, nullptr), 1);
    EXPECT_TRUE(story->state()->stateFlags & kTxtStateSelectionHidden);
    EXPECT_EQ(TxtHideSelection(story.get(), FALSE, nullptr), 1);
    EXPECT_FALSE(story->state()->stateFlags & kTxtStateSelectionHidden);
    TxtEndEdit(story.get(), nullptr, nullptr);
    EXPECT_EQ(TxtHideSelection(story.get(), TRUE, nullptr), 0);
}

// The caret and the selection are inverted on the context and removed by inverting again. The
// canvas shows ten world units a pixel, the frame's top at its top.
TEST_F(StoryEditTest, CaretAndSelectionAreDrawnInvertedAndRemovedExactly)
{
    Canvas canvas(60, 120);
    ScaledDC* sdc = TenUnitsAPixel(canvas);
    ASSERT_NE(sdc, nullptr);
    Make({"abc"});
    TxtSetCaret(story.get(), sdc, 0, 1);
    // The caret: three pixels about x 100 (pixel 10), from the baseline (-700, pixel 70) up.
    EXPECT_EQ(canvas.pixel(10, 50), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(9, 50), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(11, 50), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(12, 50), RGB(255, 255, 255));
    EXPECT_EQ(canvas.pixel(10, 75), RGB(255, 255, 255)) << "nothing below the baseline";
    EXPECT_EQ(canvas.inkCount(), 3 * 70);
    // The selection of "ab": its box from the line's top (0) to its bottom (-1000).
    TxtSetSelectionEnd(story.get(), sdc, 0, 2);
    TxtSetSelectionEnd(story.get(), sdc, 0, 0);
    EXPECT_EQ(canvas.inkCount(), 10 * 100);
    EXPECT_EQ(canvas.pixel(5, 99), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 50), RGB(255, 255, 255));
    // Hidden, nothing shows, and a repaint draws nothing; shown again, it is back.
    TxtHideSelection(story.get(), TRUE, sdc);
    EXPECT_EQ(canvas.inkCount(), 0);
    TxtDrawEditFeedback(story.get(), sdc);
    EXPECT_EQ(canvas.inkCount(), 0);
    TxtHideSelection(story.get(), FALSE, sdc);
    EXPECT_EQ(canvas.inkCount(), 10 * 100);
    TxtEndEdit(story.get(), sdc, nullptr);
    EXPECT_EQ(canvas.inkCount(), 0);
    SdcDetachDC(sdc);
}

// A change of the whole text while a selection shows (a sheet, a ruler drag): the host repaints
// the text, and the highlight drawn then covers the characters where the new lines put them.
TEST_F(StoryEditTest, TheHighlightRepaintedAfterAChangeFollowsTheMovedText)
{
    struct Case {
        const char* name;
        DWORD alignment;
        int left, right; // pixel columns of "ab" after the change
    };
    const Case cases[] = {
        {"left", 1, 0, 20},
        {"centre", 2, 10, 30},
        {"right", 3, 20, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(60, 120);
        ScaledDC* sdc = TenUnitsAPixel(canvas);
        ASSERT_NE(sdc, nullptr);
        // "abc" is 300 wide in a frame 500 wide; "ab" shows at pixels 0 to 20.
        stories.set.alignment = 0;
        Make({"abc"}, 500);
        TxtSetCaret(story.get(), sdc, 0, 0);
        TxtSetSelectionEnd(story.get(), sdc, 0, 2);
        ASSERT_EQ(canvas.inkCount(), 20 * 100);
        TextAttrSet set{};
        set.marks = kTxtMarkAlignment;
        set.alignment = c.alignment;
        EXPECT_TRUE(TxtSetRangeAttrs(story.get(), set, 1, 0, 0));
        // The stand-in host resolves every paragraph to its one set, which takes the change.
        stories.set.alignment = c.alignment;
        // The host's repaint: the text area afresh, the lines laid out, the feedback drawn.
        canvas.fill(RGB(255, 255, 255));
        Fix();
        TxtDrawEditFeedback(story.get(), sdc);
        EXPECT_EQ(canvas.inkCount(), 20 * 100);
        EXPECT_EQ(canvas.pixel(c.left, 50), RGB(0, 0, 0));
        EXPECT_EQ(canvas.pixel(c.right - 1, 50), RGB(0, 0, 0));
        EXPECT_EQ(canvas.pixel(c.right, 50), RGB(255, 255, 255));
        TxtEndEdit(story.get(), sdc, nullptr);
        EXPECT_EQ(canvas.inkCount(), 0) << "removed where it was drawn";
        SdcDetachDC(sdc);
    }
}

TEST_F(StoryEditTest, SetCaretClampsIntoTheText)
{
    Make({"ab", "cd", "efg"});
    TxtSetCaret(story.get(), nullptr, 99, 5);
    EXPECT_EQ(Sel(), (TextRange{2, 3, 2, 3}));
    TxtSetCaret(story.get(), nullptr, 1, -4);
    EXPECT_EQ(Sel(), (TextRange{1, 0, 1, 0}));
    TxtSetSelectionEnd(story.get(), nullptr, 2, 1);
    EXPECT_EQ(Sel(), (TextRange{1, 0, 2, 1}));
}

// ---------------------------------------------------------------------------------------------
// Text of a story

std::string Narrow(const WORD* text)
{
    std::string s;
    for (const WORD* p = text; *p; ++p)
        s.push_back(*p == 20 ? '|' : static_cast<char>(*p));
    return s;
}

TEST_F(StoryEditTest, PlainTextSeparatesParagraphsWith20)
{
    Make({"a", "bc"});
    WORD* text = nullptr;
    ASSERT_EQ(TxtGetPlainText(story.get(), &text), 4);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::vector<WORD>(text, text + 5), (std::vector<WORD>{'a', 20, 'b', 'c', 0}));
    free(text);
}

TEST_F(StoryEditTest, RangeText)
{
    struct Case {
        const char* name;
        Paragraphs text;
        TextRange selection;
        LONG capacity;
        BOOL breaks;
        BOOL selectionOnly;
        LONG count;
        const char* copied;
    } const cases[] = {
        {"the selection with a break", {"abc", "def"}, {0, 1, 1, 2}, 20, TRUE, TRUE, 5, "bc\rde"},
        {"cut to the capacity", {"abcdefghijklmn"}, {0, 0, 0, 14}, 10, FALSE, TRUE, 9, "abcdefghi"},
        {"a caret with selection only", {"abc"}, {0, 1, 0, 1}, 20, FALSE, TRUE, 0, ""},
        {"without the limit: to the paragraph's end", {"abcdef"}, {0, 1, 0, 2}, 20, FALSE, FALSE,
         5, "bcdef"},
        {"a caret two before the end gives five", {"abcdefghij"}, {0, 8, 0, 8}, 20, FALSE,
         FALSE, 5, "fghij"},
        {"a caret at a paragraph's start reaches back", {"abcdefg", "", "xy"}, {2, 0, 2, 0}, 20,
         TRUE, FALSE, 7, "efg\r\rxy"},
    };
    for (const Case& c : cases) {
        Make(c.text);
        story->state()->selection = c.selection;
        std::vector<WORD> buffer(static_cast<size_t>(c.capacity), 0xFFFF);
        EXPECT_EQ(TxtGetRangeText(story.get(), buffer.data(), c.capacity, c.breaks,
                                  c.selectionOnly, FALSE, 0, -1, -1),
                  c.count)
            << c.name;
        EXPECT_EQ(Narrow(buffer.data()), c.copied) << c.name;
    }
}

TEST_F(StoryEditTest, TextOverflowingTheFrameIsNotComplete)
{
    Make({"ab"});
    EXPECT_TRUE(TxtIsTextComplete(story.get()));
    // Lines of 1000 in a frame 1500 deep: the second paragraph's line does not fit.
    TextFrameShape shape{};
    TxtGetFrameShape(story.get(), 0, &shape);
    shape.extent1 = -1500;
    ASSERT_TRUE(TxtSetFrameShape(story.get(), 0, shape, FALSE));
    EXPECT_TRUE(TxtIsTextComplete(story.get()));
    Make({"ab", "cd"});
    ASSERT_TRUE(TxtSetFrameShape(story.get(), 0, shape, FALSE));
    Fix();
    EXPECT_FALSE(TxtIsTextComplete(story.get()));
}

// ---------------------------------------------------------------------------------------------
// Editing operations

TEST_F(StoryEditTest, TypingBreakingAndDeleting)
{
    struct Case {
        const char* name;
        Paragraphs text;
        TextRange selection;
        void (*op)(CTextStory*, LONG*);
        LONG result;
        Paragraphs after;
        TextRange caret;
    } const cases[] = {
        {"typing replaces the selection", {"abcd"}, {0, 1, 0, 3},
         [](CTextStory* s, LONG* r) { *r = TxtInsertChar(s, 'x', nullptr, nullptr); }, 0, {"axd"},
         {0, 2, 0, 2}},
        {"CR at a paragraph's start is refused", {"ab"}, {0, 0, 0, 0},
         [](CTextStory* s, LONG* r) { *r = TxtInsertChar(s, 13, nullptr, nullptr); },
         kTxtEditUnchanged, {"ab"}, {0, 0, 0, 0}},
        {"CR inside is a line break", {"ab"}, {0, 1, 0, 1},
         [](CTextStory* s, LONG* r) { *r = TxtInsertChar(s, 13, nullptr, nullptr); }, 0,
         {"a\rb"}, {0, 2, 0, 2}},
        {"delete joins the next paragraph", {"ab", "cd"}, {0, 2, 0, 2},
         [](CTextStory* s, LONG* r) { *r = TxtDeleteChars(s, nullptr, kTxtDeleteNext); }, 0,
         {"abcd"}, {0, 2, 0, 2}},
        {"delete at the story's end", {"ab"}, {0, 2, 0, 2},
         [](CTextStory* s, LONG* r) { *r = TxtDeleteChars(s, nullptr, kTxtDeleteNext); },
         kTxtEditFailed, {"ab"}, {0, 2, 0, 2}},
        {"backspace", {"abc"}, {0, 2, 0, 2},
         [](CTextStory* s, LONG* r) { *r = TxtDeleteChars(s, nullptr, kTxtDeletePrevious); }, 0,
         {"ac"}, {0, 1, 0, 1}},
        {"delete the previous word", {"abc def"}, {0, 7, 0, 7},
         [](CTextStory* s, LONG* r) { *r = TxtDeleteChars(s, nullptr, kTxtDeletePreviousWord); },
         0, {"abc "}, {0, 4, 0, 4}},
        {"a selection over three paragraphs", {"abc", "def", "ghi"}, {0, 1, 2, 2},
         [](CTextStory* s, LONG* r) { *r = TxtDeleteChars(s, nullptr, kTxtDeleteSelection); }, 0,
         {"ai"}, {0, 1, 0, 1}},
        {"kind 5 without a selection", {"abc"}, {0, 1, 0, 1},
         [](CTextStory* s, LONG* r) { *r = TxtDeleteChars(s, nullptr, kTxtDeleteSelection); },
         kTxtEditFailed, {"abc"}, {0, 1, 0, 1}},
        {"break in the middle", {"abcd"}, {0, 2, 0, 2},
         [](CTextStory* s, LONG* r) { *r = TxtBreakParagraph(s, nullptr); }, 0, {"ab", "cd"},
         {1, 0, 1, 0}},
        {"break replaces the selection", {"abcd", "ef"}, {0, 1, 1, 1},
         [](CTextStory* s, LONG* r) { *r = TxtBreakParagraph(s, nullptr); }, 0, {"a", "f"},
         {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        Make(c.text);
        story->state()->selection = c.selection;
        LONG result = -1;
        c.op(story.get(), &result);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(Text(), c.after) << c.name;
        EXPECT_EQ(Sel(), c.caret) << c.name;
    }
}

TEST_F(StoryEditTest, AFullParagraphTakesNoMoreCharacters)
{
    Make({std::string(CTextPara::kMaxLength, 'a')});
    TxtSetCaret(story.get(), nullptr, 0, 5);
    EXPECT_EQ(TxtInsertChar(story.get(), 'b', nullptr, nullptr), kTxtEditUnchanged);
    EXPECT_EQ(story->Paragraph(0)->length(), CTextPara::kMaxLength);
}

TEST_F(StoryEditTest, AFullStoryTakesNoParagraphAndLosesNoText)
{
    Make(Paragraphs(CTextStory::kMaxParagraphs - 1, "ab"));
    TxtSetCaret(story.get(), nullptr, 5, 1);
    ASSERT_EQ(TxtBreakParagraph(story.get(), nullptr), kTxtEditDone);
    ASSERT_EQ(story->ParagraphCount(), CTextStory::kMaxParagraphs);
    TxtSetCaret(story.get(), nullptr, 7, 1);
    const LONG steps = UndoCount();
    EXPECT_EQ(TxtBreakParagraph(story.get(), nullptr), kTxtEditFailed);
    EXPECT_EQ(story->ParagraphCount(), CTextStory::kMaxParagraphs);
    EXPECT_EQ(story->Paragraph(7)->length(), 2);
    EXPECT_EQ(UndoCount(), steps) << "no step for a break that did not happen";
}

TEST_F(StoryEditTest, AJoinTooLongIsRefusedAndTold)
{
    Make({std::string(20000, 'a'), std::string(20000, 'b')});
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    Select({0, 19990}, {1, 10});
    EXPECT_EQ(TxtDeleteChars(story.get(), nullptr, kTxtDeleteSelection), kTxtEditUnchanged);
    EXPECT_EQ(story->ParagraphCount(), 2);
    EXPECT_EQ(story->Paragraph(0)->length(), 20000);
    EXPECT_EQ(Sel(), (TextRange{1, 10, 1, 10})) << "collapsed to the selection's end";
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].type, UINT(MB_ICONWARNING | MB_TASKMODAL));
}

TEST_F(StoryEditTest, InsertStringDropsACarriageReturnAfterASpace)
{
    struct Case {
        const char* name;
        const char* text;
        BOOL single;
        Paragraphs after;
    } const cases[] = {
        {"after a space the CR is dropped", "a \r\nb", FALSE, {"a b"}},
        {"otherwise it breaks", "a\r\nb", FALSE, {"a", "b"}},
        {"a single paragraph takes it as a line break", "a\r\nb", TRUE, {"a\rb"}},
    };
    for (const Case& c : cases) {
        Make({""}, 100000, c.single);
        TxtEndEdit(story.get(), nullptr, nullptr);
        EXPECT_EQ(TxtInsertStringA(story.get(), c.text), 1) << c.name;
        EXPECT_EQ(Text(), c.after) << c.name;
        EXPECT_EQ(TxtGetEditMode(story.get()), 0) << "the call's own edit ended: " << c.name;
        std::vector<WORD> wide(c.text, c.text + std::string(c.text).size() + 1);
        Make({""}, 100000, c.single);
        EXPECT_EQ(TxtInsertString(story.get(), wide.data()), 1) << c.name;
        EXPECT_EQ(Text(), c.after) << c.name;
    }
}

// Edits lay the text out again from the edited line on. The lines before it keep their records,
// the lines the change does not reach stay valid until layout gets there, and what layout then
// makes is what laying out the whole text afresh makes.
TEST_F(StoryEditTest, EditsLayOutAgainFromTheEditedLineAndEqualAFreshLayout)
{
    // Two words a line in 900: "aaa bbb " is 700 wide, a third word does not fit.
    const Paragraphs text = {"aaa bbb ccc ddd eee fff", "ggg hhh iii jjj kkk", "lll mmm nnn ooo",
                             "ppp qqq rrr sss ttt uuu", "vvv www"};
    struct Case {
        const char* name;
        Pos at; // the caret, or the selection's start
        Pos to; // the selection's end ({-1, -1}: none)
        std::function<LONG(CTextStory*)> edit;
    };
    const auto type = [](char ch) {
        return [ch](CTextStory* s) { return TxtInsertChar(s, static_cast<BYTE>(ch), nullptr, nullptr); };
    };
    const auto erase = [](CTextStory* s) { return TxtDeleteChars(s, nullptr, kTxtDeleteSelection); };
    const auto backspace = [](CTextStory* s) { return TxtDeleteChars(s, nullptr, kTxtDeletePrevious); };
    const auto split = [](CTextStory* s) { return TxtBreakParagraph(s, nullptr); };
    const Pos none{-1, -1};
    const Case cases[] = {
        {"a letter typed inside a line", {1, 5}, none, type('x')},
        {"a letter that wraps its word", {2, 2}, none, type('x')},
        {"a letter typed at a paragraph's end", {1, 19}, none, type('x')},
        {"a word deleted", {3, 4}, {3, 8}, erase},
        {"backspace at a line's start", {0, 16}, none, backspace},
        {"a whole line deleted", {3, 8}, {3, 16}, erase},
        {"a paragraph split inside a line", {3, 6}, none, split},
        {"a paragraph split at a line's start", {3, 8}, none, split},
        {"a paragraph split at its end", {1, 19}, none, split},
        {"the break between two paragraphs deleted", {1, 19}, {2, 0}, erase},
        {"a selection over three paragraphs deleted", {1, 12}, {3, 4}, erase},
        {"whole paragraphs deleted", {1, 0}, {3, 0}, erase},
        {"everything of a paragraph but its break deleted", {2, 0}, {2, 15}, erase},
        {"a word deleted so that its paragraph takes a line less", {1, 8}, {1, 12}, erase},
        {"a word typed so that its paragraph takes a line more", {2, 15}, none,
         [](CTextStory* s) {
             for (const char* p = " abcdefg"; *p; ++p)
                 if (TxtInsertChar(s, static_cast<BYTE>(*p), nullptr, nullptr) != kTxtEditDone)
                     return kTxtEditFailed;
             return kTxtEditDone;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(text, 900);
        const std::vector<TextLine> before(story->Line(0), story->Line(0) + story->LineCount());
        const LONG edited = story->FindLine(c.at.paragraph, c.at.offset);
        ASSERT_GE(edited, 2);
        Select(c.at, c.to.paragraph < 0 ? c.at : c.to);
        ASSERT_EQ(c.edit(story.get()), kTxtEditDone);
        texttest::StandInStories::GiveWidths(*story);

        // Layout starts at the line before the edited one (or at the edited one, when the edit
        // ends it); the last line is still valid.
        EXPECT_GE(story->state()->lastLine, edited - 2);
        EXPECT_LE(story->state()->lastLine, edited - 1);
        for (LONG i = 0; i <= story->state()->lastLine; ++i)
            EXPECT_EQ(std::memcmp(story->Line(i), &before[static_cast<size_t>(i)], sizeof(TextLine)), 0) << i;
        ASSERT_GT(story->LineCount(), 0);
        EXPECT_EQ(TxtLineKind(*story->Line(story->LineCount() - 1)), kTxtRelayoutNone);
        // The last line (of the paragraph after the edited ones) is never broken again: a mark
        // left in its record, which breaking would clear, is still there after layout.
        auto* last = const_cast<TextLine*>(story->Line(story->LineCount() - 1));
        last->justify.letterExtra = 12345;

        ASSERT_TRUE(story->LayoutThroughFrame(0));
        EXPECT_EQ(story->Line(story->LineCount() - 1)->justify.letterExtra, 12345);
        const_cast<TextLine*>(story->Line(story->LineCount() - 1))->justify.letterExtra = 0;
        const std::vector<TextLine> incremental(story->Line(0), story->Line(0) + story->LineCount());
        story->InvalidateLayout();
        ASSERT_TRUE(story->LayoutThroughFrame(0));
        ASSERT_EQ(story->LineCount(), static_cast<LONG>(incremental.size()));
        for (LONG i = 0; i < story->LineCount(); ++i)
            EXPECT_EQ(std::memcmp(story->Line(i), &incremental[static_cast<size_t>(i)], sizeof(TextLine)), 0)
                << "line " << i;
    }
}

// ---------------------------------------------------------------------------------------------
// Undo

TEST_F(StoryEditTest, TypingAndDeletingMergeIntoOneUndoStep)
{
    Make({""});
    Type("abc");
    ASSERT_EQ(TxtDeleteChars(story.get(), nullptr, kTxtDeletePrevious), kTxtEditDone);
    EXPECT_EQ(Text(), (Paragraphs{"ab"}));
    EXPECT_EQ(UndoCount(), 1);
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{""}));
    EXPECT_EQ(Sel(), (TextRange{0, 0, 0, 0}));
    ASSERT_TRUE(TxtRedo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"ab"}));
    EXPECT_EQ(Sel(), (TextRange{0, 2, 0, 2}));
    EXPECT_FALSE(TxtRedo(story.get()));
}

TEST_F(StoryEditTest, BreakingAParagraphUndoesAndRedoes)
{
    Make({"abcd", "x"});
    TxtSetCaret(story.get(), nullptr, 0, 2);
    ASSERT_EQ(TxtBreakParagraph(story.get(), nullptr), kTxtEditDone);
    ASSERT_EQ(Text(), (Paragraphs{"ab", "cd", "x"}));
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"abcd", "x"}));
    EXPECT_EQ(Sel(), (TextRange{0, 2, 0, 2}));
    ASSERT_TRUE(TxtRedo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"ab", "cd", "x"}));
    EXPECT_EQ(Sel(), (TextRange{1, 0, 1, 0}));
}

TEST_F(StoryEditTest, BreakingOverASelectionUndoesInTwoSteps)
{
    Make({"abcd", "ef", "gh"});
    Select({0, 1}, {1, 1});
    ASSERT_EQ(TxtBreakParagraph(story.get(), nullptr), kTxtEditDone);
    ASSERT_EQ(Text(), (Paragraphs{"a", "f", "gh"}));
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"af", "gh"}));
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"abcd", "ef", "gh"}));
    EXPECT_EQ(Sel(), (TextRange{0, 1, 1, 1}));
}

TEST_F(StoryEditTest, DeletingAcrossThreeParagraphsRecordsTheTwoRemoved)
{
    Make({"abc", "def", "ghi", "z"});
    Select({0, 1}, {2, 2});
    ASSERT_EQ(TxtDeleteChars(story.get(), nullptr, kTxtDeleteNext), kTxtEditDone);
    const TextUndoRecord& record = *story->state()->undo->undo.back();
    EXPECT_EQ(record.type, kTxtUndoDeleteParagraphs);
    EXPECT_EQ(record.kind, kTxtUndoRemoved);
    EXPECT_EQ(record.count, 2);
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"abc", "def", "ghi", "z"}));
    EXPECT_EQ(Sel(), (TextRange{0, 1, 2, 2}));
    ASSERT_TRUE(TxtRedo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"ai", "z"}));
}

TEST_F(StoryEditTest, TheLimitDropsTheOldestRecord)
{
    Make({"abcdef"}, 100000, FALSE, 3);
    // Typing, caret move, typing, caret move: four records that do not merge.
    TxtSetCaret(story.get(), nullptr, 0, 1);
    Type("x");
    TxtSetCaret(story.get(), nullptr, 0, 4);
    Type("y");
    EXPECT_EQ(UndoCount(), 3);
    while (TxtUndo(story.get())) {
    }
    EXPECT_EQ(Text(), (Paragraphs{"abcdef"}));
    EXPECT_EQ(Sel(), (TextRange{0, 1, 0, 1})) << "the first caret move is gone";
}

TEST_F(StoryEditTest, CaretMovesMergeAndANewRecordEmptiesTheRedoList)
{
    Make({"abcdef"});
    TxtMoveCaret(story.get(), nullptr, kTxtMoveRight);
    TxtMoveCaret(story.get(), nullptr, kTxtMoveRight);
    EXPECT_EQ(UndoCount(), 1);
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(Sel(), (TextRange{0, 0, 0, 0}));
    EXPECT_EQ(RedoCount(), 1);
    Type("q");
    EXPECT_EQ(RedoCount(), 0);
}

TEST_F(StoryEditTest, WhileSuspendedNothingIsRecorded)
{
    Make({"abc"});
    Type("x");
    ASSERT_TRUE(TxtUndo(story.get()));
    TxtSuspendUndo(story.get());
    TxtSuspendUndo(story.get());
    Type("y");
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(RedoCount(), 1) << "the redo list stays";
    EXPECT_FALSE(TxtResumeUndo(story.get()));
    EXPECT_TRUE(TxtResumeUndo(story.get()));
    EXPECT_TRUE(TxtResumeUndo(story.get())) << "the count never goes below 0";
}

TEST_F(StoryEditTest, UndoTextIsCutToTheBuffer)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded());
    Make({""});
    Type("a");
    char buffer[5] = {'#', '#', '#', '#', '#'};
    EXPECT_EQ(TxtGetUndoText(story.get(), buffer, 5), 1);
    EXPECT_EQ(std::string(buffer), std::string(ResLoadString(kTxtUndoTextBase + 1)).substr(0, 4));
    EXPECT_EQ(TxtGetRedoText(story.get(), buffer, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Automatic corrections while typing

TEST_F(StoryEditTest, TypingCorrectsTheWordBeforeWhiteSpaceAsTheSwitchesSay)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded()) << "sentence ends and day names";
    const DWORD all = kTypeAssistAllOptions;
    struct Case {
        const char* name;
        DWORD options;
        const char* before; // the caret at its end
        const char* typed;
        const char* after;
        LONG caret;
    } const cases[] = {
        {"a letter never corrects", all, "", "teh", "teh", 3},
        {"a space after a listed word replaces it", kTypeAssistReplace, "", "teh ", "the ", 4},
        {"a longer replacement moves the caret", kTypeAssistReplace, "", "u ", "you ", 4},
        {"punctuation follows the replacement", kTypeAssistReplace, "", "teh, ", "the, ", 5},
        {"replacing is off", kTypeAssistTwoCapitals | kTypeAssistDays, "", "teh ", "teh ", 4},
        {"a second space changes nothing", all, "TEh ", " ", "TEh  ", 5},
        {"two initial capitals", kTypeAssistTwoCapitals, "", "THe ", "The ", 4},
        {"a word of two capitals", kTypeAssistTwoCapitals, "", "TV ", "Tv ", 3},
        {"a word in capitals stays", kTypeAssistTwoCapitals, "", "THE ", "THE ", 4},
        {"the first word of the paragraph", kTypeAssistSentences, "", "the ", "The ", 4},
        {"a word after a sentence's end", kTypeAssistSentences, "end. ", "the ", "end. The ", 9},
        {"a bracket after the end is passed over", kTypeAssistSentences, "end.) ", "the ", "end.) The ", 10},
        {"a word after a digit", kTypeAssistSentences, "5 ", "the ", "5 the ", 6},
        {"a word inside a sentence", kTypeAssistSentences, "one ", "two ", "one two ", 8},
        {"the name of a day", kTypeAssistDays, "on ", "friday ", "on Friday ", 10},
        {"a day name within a word", kTypeAssistDays, "", "fridays ", "fridays ", 8},
        {"an apostrophe between letters", kTypeAssistQuotes, "", "don't", "don\x92t", 5},
        {"double quotes open and close", kTypeAssistQuotes, "", "\"a\"", "\x93" "a\x94", 3},
        {"single quotes open and close", kTypeAssistQuotes, "x ", "'a'", "x \x91" "a\x92", 5},
        {"a line end ends the search", kTypeAssistQuotes, "\x93" "a\r", "\"", "\x93" "a\r\x93", 4},
        {"quotes are off", all & ~kTypeAssistQuotes, "", "\"a", "\"a", 2},
    };
    for (const Case& c : cases) {
        Assist(c.options, {{"teh", "the"}, {"u", "you"}});
        Make({c.before});
        TxtSetCaret(story.get(), nullptr, 0, static_cast<LONG>(std::strlen(c.before)));
        Type(c.typed);
        EXPECT_EQ(Text(), (Paragraphs{c.after})) << c.name;
        EXPECT_EQ(Sel(), (TextRange{0, c.caret, 0, c.caret})) << c.name;
    }
}

TEST_F(StoryEditTest, StringsPutInWithUpdatesSuspendedAreNotCorrected)
{
    Assist(kTypeAssistAllOptions, {{"teh", "the"}});
    Make({""});
    TxtEndEdit(story.get(), nullptr, nullptr);
    ASSERT_EQ(TxtInsertStringA(story.get(), "teh THe "), 1);
    EXPECT_EQ(Text(), (Paragraphs{"teh THe "}));
}

TEST_F(StoryEditTest, UndoTakesTheTypedCharacterAndItsCorrectionBack)
{
    Assist(kTypeAssistReplace, {{"teh", "the"}});
    Make({"teh"});
    TxtSetCaret(story.get(), nullptr, 0, 3);
    Type(" ");
    ASSERT_EQ(Text(), (Paragraphs{"the "}));
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"teh"}));
}

TEST_F(StoryEditTest, BreakingAParagraphAndEndingTheEditCorrectTheLastWord)
{
    Assist(kTypeAssistReplace, {{"teh", "the"}, {"adn", "and"}});
    Make({"a teh"});
    TxtSetCaret(story.get(), nullptr, 0, 5);
    ASSERT_EQ(TxtBreakParagraph(story.get(), nullptr), kTxtEditDone);
    EXPECT_EQ(Text(), (Paragraphs{"a the", ""}));
    EXPECT_EQ(Sel(), (TextRange{1, 0, 1, 0}));

    Make({"teh", "x"});
    TxtSetCaret(story.get(), nullptr, 0, 2);
    ASSERT_EQ(TxtBreakParagraph(story.get(), nullptr), kTxtEditDone);
    EXPECT_EQ(Text(), (Paragraphs{"te", "h", "x"})) << "inside a word nothing is corrected";

    // Ending the edit corrects the word before the caret when the host gives a context.
    Canvas canvas(20, 20);
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    ASSERT_NE(sdc, nullptr);
    Make({"x adn"});
    TxtSetCaret(story.get(), nullptr, 0, 5);
    TxtEndEdit(story.get(), sdc, nullptr);
    EXPECT_EQ(Text(), (Paragraphs{"x and"}));
    SdcDetachDC(sdc);
}

// ---------------------------------------------------------------------------------------------
// Case and kerning

TEST_F(StoryEditTest, ChangeCase)
{
    struct Case {
        const char* name;
        Paragraphs text;
        TextRange selection;
        LONG kind;
        Paragraphs after;
    } const cases[] = {
        {"upper", {"ab xy"}, {0, 0, 0, 5}, kTxtCaseUpper, {"AB XY"}},
        {"title", {"hello world"}, {0, 0, 0, 11}, kTxtCaseTitle, {"Hello World"}},
        {"sentence", {"ONE TWO. THREE"}, {0, 0, 0, 14}, kTxtCaseSentence, {"One two. Three"}},
        {"toggle", {"aB"}, {0, 0, 0, 2}, kTxtCaseToggle, {"Ab"}},
        {"lower over two paragraphs", {"ABC", "DEF"}, {0, 1, 1, 2}, kTxtCaseLower, {"Abc", "deF"}},
        {"a caret changes its whole word", {"one two"}, {0, 5, 0, 5}, kTxtCaseUpper, {"one TWO"}},
        {"a caret at the paragraph's end changes nothing", {"one"}, {0, 3, 0, 3}, kTxtCaseUpper,
         {"one"}},
        {"8-bit letters", {"\xe9t\xe9"}, {0, 0, 0, 3}, kTxtCaseUpper, {"\xc9T\xc9"}},
    };
    for (const Case& c : cases) {
        Make(c.text);
        story->state()->selection = c.selection;
        EXPECT_EQ(TxtChangeCase(story.get(), c.kind, 0, -1, -1), 1) << c.name;
        EXPECT_EQ(Text(), c.after) << c.name;
    }
}

TEST_F(StoryEditTest, ChangeCaseOfTheWholeStoryAndItsUndo)
{
    Make({"ab", "cd"});
    TxtEndEdit(story.get(), nullptr, nullptr);
    EXPECT_EQ(TxtChangeCase(story.get(), kTxtCaseUpper, 1, -1, -1), 1);
    EXPECT_EQ(Text(), (Paragraphs{"AB", "CD"}));
    EXPECT_EQ(TxtChangeCase(story.get(), kTxtCaseLower, 1, 5, -1), 0) << "no such frame";

    Make({"ab", "cd"});
    Select({0, 1}, {1, 1});
    TxtChangeCase(story.get(), kTxtCaseUpper, 0, -1, -1);
    ASSERT_EQ(Text(), (Paragraphs{"aB", "Cd"}));
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"ab", "cd"}));
}

TEST_F(StoryEditTest, KerningNudges)
{
    const auto kerning = [this](LONG p, LONG i) {
        return TxtCellKerning(*story->Paragraph(p)->CellAt(i));
    };
    Make({"abcd", "ef"});
    // A caret at a paragraph's start changes nothing but still records a step.
    TxtSetCaret(story.get(), nullptr, 1, 0);
    const LONG before = UndoCount();
    EXPECT_EQ(TxtNudgeKerning(story.get(), TRUE, nullptr), 1);
    EXPECT_EQ(kerning(1, 0), 0);
    EXPECT_EQ(UndoCount(), before + 1);

    // The pair before the caret; two nudges are one step.
    TxtSetCaret(story.get(), nullptr, 0, 2);
    const LONG steps = UndoCount();
    TxtNudgeKerning(story.get(), TRUE, nullptr);
    TxtNudgeKerning(story.get(), TRUE, nullptr);
    EXPECT_EQ(kerning(0, 1), 2);
    EXPECT_EQ(UndoCount(), steps + 1);
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(kerning(0, 1), 0);

    // Every selected pair inside a paragraph: not the last selected character of each.
    Select({0, 1}, {1, 2});
    TxtNudgeKerning(story.get(), FALSE, nullptr);
    EXPECT_EQ(std::vector<LONG>({kerning(0, 0), kerning(0, 1), kerning(0, 2), kerning(0, 3),
                                 kerning(1, 0), kerning(1, 1)}),
              std::vector<LONG>({0, -1, -1, 0, -1, 0}));

    // The limits.
    TxtSetCaret(story.get(), nullptr, 0, 1);
    for (int i = 0; i < 30; ++i)
        TxtNudgeKerning(story.get(), FALSE, nullptr);
    EXPECT_EQ(kerning(0, 0), -20);
    TxtSetCellKerning(*story->Paragraph(0)->CellAt(0), 2046);
    TxtNudgeKerning(story.get(), TRUE, nullptr);
    TxtNudgeKerning(story.get(), TRUE, nullptr);
    EXPECT_EQ(kerning(0, 0), 2047);

    TxtEndEdit(story.get(), nullptr, nullptr);
    TxtSetCaret(story.get(), nullptr, 0, 1);
    TxtNudgeKerning(story.get(), TRUE, nullptr);
    EXPECT_EQ(kerning(0, 0), 2047) << "outside an edit nothing changes";
}

// With a context a nudge lays the changed lines out and shows the selection again.
TEST_F(StoryEditTest, AKerningNudgeShowsTheSelectionAgain)
{
    Canvas canvas(60, 120);
    ScaledDC* sdc = TenUnitsAPixel(canvas);
    ASSERT_NE(sdc, nullptr);
    Make({"abcd", "ef"});
    Select({0, 1}, {0, 3});
    story->ShowCaretOrSelection(sdc, TRUE);
    ASSERT_GT(canvas.inkCount(), 0);
    EXPECT_EQ(TxtNudgeKerning(story.get(), TRUE, sdc), kTxtEditDone);
    EXPECT_EQ(TxtCellKerning(*story->Paragraph(0)->CellAt(1)), 1);
    EXPECT_TRUE(story->state()->feedbackShown);
    EXPECT_GT(canvas.inkCount(), 0);
    for (LONG l = 0; l < story->LineCount(); ++l)
        EXPECT_EQ(TxtLineKind(*story->Line(l)), kTxtRelayoutNone) << l;
    story->ShowCaretOrSelection(sdc, FALSE);
    EXPECT_EQ(canvas.inkCount(), 0) << "the highlight shown is the one taken down";
    SdcDetachDC(sdc);
}

// ---------------------------------------------------------------------------------------------
// Find and replace

std::vector<WORD> Wide(const char* text)
{
    std::vector<WORD> wide;
    for (const char* p = text; *p; ++p)
        wide.push_back(static_cast<BYTE>(*p));
    wide.push_back(0);
    return wide;
}

TEST_F(StoryEditTest, FindWrapsOnceAndReportsTheEnd)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded());
    struct Case {
        const char* name;
        Paragraphs text;
        TextRange selection;
        const char* find;
        BOOL matchCase;
        int answer; // to the question whether to go on from the start
        LONG found;
        TextRange after;
        std::vector<UINT> asked; // the strings shown, in order
    } const cases[] = {
        {"after the caret", {"one two", "two"}, {0, 1, 0, 1}, "two", FALSE, IDYES, 1,
         {0, 4, 0, 7}, {}},
        {"the next paragraph", {"one two", "two"}, {0, 4, 0, 7}, "two", FALSE, IDYES, 1,
         {1, 0, 1, 3}, {}},
        {"ignoring case", {"a WORD"}, {0, 0, 0, 0}, "word", FALSE, IDYES, 1, {0, 2, 0, 6}, {}},
        {"matching case", {"a WORD"}, {0, 0, 0, 0}, "word", TRUE, IDNO, 0, {0, 0, 0, 0},
         {kTxtIdsFindWrap}},
        {"only before the caret: wraps", {"two one"}, {0, 5, 0, 5}, "two", FALSE, IDYES, 1,
         {0, 0, 0, 3}, {kTxtIdsFindWrap}},
        {"no going on", {"two one"}, {0, 5, 0, 5}, "two", FALSE, IDNO, 0, {0, 5, 0, 5},
         {kTxtIdsFindWrap}},
        {"the only match found again", {"x two"}, {0, 2, 0, 5}, "two", FALSE, IDYES, 1,
         {0, 2, 0, 5}, {kTxtIdsFindWrap}},
        {"a one-letter match is not found again", {"x y"}, {0, 2, 0, 3}, "y", FALSE, IDYES, 0,
         {0, 2, 0, 3}, {kTxtIdsFindWrap, kTxtIdsFindDone}},
        {"an empty story", {""}, {0, 0, 0, 0}, "a", FALSE, IDYES, 0, {0, 0, 0, 0},
         {kTxtIdsFindWrap, kTxtIdsFindDone}},
    };
    for (const Case& c : cases) {
        Make(c.text);
        story->state()->selection = c.selection;
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(ResLoadString(kTxtIdsFindCaption), c.answer);
        const std::vector<WORD> find = Wide(c.find);
        EXPECT_EQ(TxtFind(story.get(), nullptr, find.data(), FALSE, c.matchCase,
                          GetDesktopWindow()),
                  c.found)
            << c.name;
        EXPECT_EQ(Sel(), c.after) << c.name;
        std::vector<std::string> shown, expected;
        for (const auto& box : platform::WinTestMessageBoxes())
            shown.push_back(box.text);
        for (UINT id : c.asked)
            expected.push_back(ResLoadString(id));
        EXPECT_EQ(shown, expected) << c.name;
    }
    // Without a parent window nothing is asked.
    Make({"two one"});
    Select({0, 5}, {0, 5});
    platform::WinTestClearAnswers();
    const std::vector<WORD> two = Wide("two");
    EXPECT_EQ(TxtFind(story.get(), nullptr, two.data(), FALSE, 0, nullptr), 0);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(TxtFind(story.get(), nullptr, two.data(), TRUE, 0, nullptr), 1) << "from the start";
}

TEST_F(StoryEditTest, ReplaceTheSelection)
{
    struct Case {
        const char* name;
        Paragraphs text;
        TextRange selection;
        const char* with;
        LONG option;
        Paragraphs after;
        TextRange selected;
    } const cases[] = {
        {"a longer string is selected", {"a big cat"}, {0, 2, 0, 5}, "small", 0,
         {"a small cat"}, {0, 2, 0, 7}},
        {"keeping case", {"tEXT"}, {0, 0, 0, 4}, "word", 1, {"wORD"}, {0, 0, 0, 4}},
        {"capitals go on past the old letters", {"TEXT more"}, {0, 0, 0, 5}, "words ", 1,
         {"WORDS more"}, {0, 0, 0, 6}},
        {"across paragraphs the string is typed", {"ab", "cd"}, {0, 1, 1, 1}, "XY", 0, {"aXYd"},
         {0, 3, 0, 3}},
        {"with a caret it is inserted", {"ab"}, {0, 1, 0, 1}, "XY", 0, {"aXYb"}, {0, 3, 0, 3}},
    };
    for (const Case& c : cases) {
        Make(c.text);
        story->state()->selection = c.selection;
        const std::vector<WORD> with = Wide(c.with);
        EXPECT_EQ(TxtReplaceSelection(story.get(), nullptr, with.data(), c.option), 1) << c.name;
        EXPECT_EQ(Text(), c.after) << c.name;
        EXPECT_EQ(Sel(), c.selected) << c.name;
    }
    // The replacement is its own undo step.
    Make({"a big cat"});
    Select({0, 2}, {0, 5});
    const std::vector<WORD> small = Wide("small");
    TxtReplaceSelection(story.get(), nullptr, small.data(), 0);
    ASSERT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"a big cat"}));
    EXPECT_EQ(Sel(), (TextRange{0, 2, 0, 5}));
}

// ---------------------------------------------------------------------------------------------
// Clipboard

// The clipboard's rich format goes through the output pipeline.
class ClipboardTest : public StoryEditTest {
protected:
    UdxTestLibrary library;
};

TEST_F(ClipboardTest, CopyGivesCrLfBetweenParagraphsAndPasteJoinsBothEnds)
{
    Make({"abcd", "efgh"});
    Select({0, 2}, {1, 2});
    ASSERT_TRUE(TxtCopyToClipboard(story.get()));
    EXPECT_EQ(texttest::ClipboardText(), "cd\r\nef");
    EXPECT_TRUE(TxtCanPaste());

    Make({"1234"});
    TxtSetCaret(story.get(), nullptr, 0, 2);
    ASSERT_TRUE(TxtPasteFromClipboard(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"12cd", "ef34"}));
    EXPECT_EQ(Sel(), (TextRange{1, 2, 1, 2}));

    Make({"1234"}, 100000, TRUE);
    TxtSetCaret(story.get(), nullptr, 0, 2);
    ASSERT_TRUE(TxtPasteFromClipboard(story.get()));
    EXPECT_EQ(Text(), (Paragraphs{"12cd\ref34"})) << "one paragraph with a line break";
}

// The characters from .. to - 1 of the paragraph in size 2000 and bold.
void MakeBig(CTextStory& story, LONG paragraph, LONG from, LONG to)
{
    TextAttrSet big{};
    big.marks = kTxtMarkSize | kTxtMarkFace;
    big.size = 2000;
    big.styleWord = kTxtFaceBold;
    ASSERT_TRUE(story.Paragraph(paragraph)->ApplyCharAttrs(big, from, to));
}

// The size of each character of each paragraph, as text: "1" for the plain size, "2" for 2000.
Paragraphs Sizes(const CTextStory& story)
{
    Paragraphs out;
    for (LONG p = 0; p < story.ParagraphCount(); ++p) {
        std::string s;
        for (LONG i = 0; i < story.Paragraph(p)->length(); ++i) {
            TextAttrSet set{};
            story.Paragraph(p)->GetAttrsAt(i, set);
            s.push_back(set.size == 2000 && (set.styleWord & kTxtStyleFace) == kTxtFaceBold ? '2' : '1');
        }
        out.push_back(s);
    }
    return out;
}

// Puts blocks on the clipboard under the formats, in this order.
void OfferOnClipboard(const std::vector<std::pair<UINT, std::string>>& blocks)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    for (const auto& [format, bytes] : blocks) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
        char* p = static_cast<char*>(GlobalLock(block));
        std::memcpy(p, bytes.data(), bytes.size());
        p[bytes.size()] = 0;
        GlobalUnlock(block);
        ASSERT_NE(SetClipboardData(format, block), nullptr);
    }
    CloseClipboard();
}

std::string BlockBytes(HGLOBAL block)
{
    const char* p = static_cast<const char*>(GlobalLock(block));
    std::string bytes(p, GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

TEST_F(ClipboardTest, RichCopyAndPasteKeepTheCharactersLook)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded()) << "the rich format's name";
    Make({"abcd", "efgh"});
    MakeBig(*story, 0, 3, 4);
    MakeBig(*story, 1, 0, 1);
    Select({0, 2}, {1, 2});
    ASSERT_TRUE(TxtCopyToClipboard(story.get()));
    EXPECT_EQ(texttest::ClipboardText(), "cd\r\nef") << "plain text made from the rich data";
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat(ResLoadString(kTxtIdsRichFormat))));

    struct Case {
        const char* name;
        Paragraphs into;
        BOOL single;
        TextRange selection;
        Paragraphs text, sizes;
        TextRange after;
    } const cases[] = {
        {"into the middle of a paragraph", {"1234"}, FALSE, {0, 2, 0, 2}, {"12cd", "ef34"}, {"1112", "2111"},
         {1, 2, 1, 2}},
        {"at the end of the story", {"12"}, FALSE, {0, 2, 0, 2}, {"12cd", "ef"}, {"1112", "21"}, {1, 2, 1, 2}},
        {"over a selection", {"1234"}, FALSE, {0, 1, 0, 3}, {"1cd", "ef4"}, {"112", "211"}, {1, 2, 1, 2}},
        {"into a single-paragraph story", {"1234"}, TRUE, {0, 2, 0, 2}, {"12cd\ref34"}, {"111212111"},
         {0, 7, 0, 7}},
    };
    for (const Case& c : cases) {
        Make(c.into, 100000, c.single);
        Select({c.selection.anchorPara, c.selection.anchorOffset}, {c.selection.caretPara, c.selection.caretOffset});
        ASSERT_TRUE(TxtPasteFromClipboard(story.get())) << c.name;
        EXPECT_EQ(Text(), c.text) << c.name;
        EXPECT_EQ(Sizes(*story), c.sizes) << c.name;
        EXPECT_EQ(Sel(), c.after) << c.name;
        // One undo step takes the paste back, the deleted selection another.
        ASSERT_TRUE(TxtUndo(story.get())) << c.name;
        if (c.selection.anchorOffset != c.selection.caretOffset) {
            ASSERT_TRUE(TxtUndo(story.get())) << c.name;
        }
        EXPECT_EQ(Text(), c.into) << c.name;
    }
}

TEST_F(ClipboardTest, PasteTakesTheFirstUsableFormatTheClipboardLists)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded());
    Make({"ab"});
    MakeBig(*story, 0, 0, 2);
    Select({0, 0}, {0, 2});
    HGLOBAL rich = TxtMakeRichClipData(story.get());
    ASSERT_NE(rich, nullptr);
    const std::string richBytes = BlockBytes(rich);
    GlobalFree(rich);
    const UINT richFormat = RegisterClipboardFormat(ResLoadString(kTxtIdsRichFormat));
    const UINT rtfFormat = RegisterClipboardFormat("Rich Text Format");

    struct Case {
        const char* name;
        std::vector<std::pair<UINT, std::string>> offered;
        Paragraphs text, sizes;
    } const cases[] = {
        {"plain text listed first", {{CF_TEXT, "xy"}, {richFormat, richBytes}}, {"1xy2"}, {"1111"}},
        {"rich data listed first", {{richFormat, richBytes}, {CF_TEXT, "xy"}}, {"1ab2"}, {"1221"}},
        {"rich text format", {{rtfFormat, "{\\rtf1 pq\\par rs}"}}, {"1pq", "rs2"}, {"111", "111"}},
        {"damaged rich data joins the halves again", {{richFormat, "not a metafile"}}, {"12"}, {"11"}},
    };
    for (const Case& c : cases) {
        OfferOnClipboard(c.offered);
        Make({"12"});
        TxtSetCaret(story.get(), nullptr, 0, 1);
        ASSERT_TRUE(TxtPasteFromClipboard(story.get())) << c.name;
        EXPECT_EQ(Text(), c.text) << c.name;
        EXPECT_EQ(Sizes(*story), c.sizes) << c.name;
    }
    OfferOnClipboard({{RegisterClipboardFormat("Another Format"), "x"}});
    EXPECT_FALSE(TxtCanPaste());
    Make({"12"});
    EXPECT_FALSE(TxtPasteFromClipboard(story.get()));
}

TEST_F(ClipboardTest, CopyWithoutASelectionLeavesTheClipboard)
{
    Make({"abc", "d"});
    Select({0, 0}, {0, 2});
    ASSERT_TRUE(TxtCopyToClipboard(story.get()));
    Select({0, 1}, {0, 1});
    EXPECT_FALSE(TxtCopyToClipboard(story.get()));
    EXPECT_EQ(texttest::ClipboardText(), "ab");
}

} // namespace
