// The edit state of a text edited in place: its key map with Shift and Ctrl, typed characters
// in single- and multi-paragraph stories, the mouse, and the caller's record at the start and
// end. Stories of fixed-width characters as in the text engine's editing tests.
#include "textui/textedit.h"

#include "platform/window/window.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Paragraphs = std::vector<std::string>;

struct Pos {
    LONG paragraph;
    LONG offset;
};

class TextEditStateTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (state)
            TextEditEnd(&state, nullptr);
        Hold(false, false);
    }

    // Begins editing a story of the paragraphs with the caret where the record's flags ask.
    void Begin(const Paragraphs& texts, BOOL single = FALSE, DWORD hostFlags = kTextHostCaretAtEnd)
    {
        TextFrameShape shape{};
        shape.frameFlags = kTxtFramePlain;
        MatSetIdentity(&shape.transform);
        shape.columnCount = 1;
        shape.columns[0][0] = 100000;
        shape.extent1 = -100000;
        story = stories.Make(shape, texts, single);
        texttest::StandInStories::GiveWidths(*story);
        story->InvalidateLayout();
        ASSERT_TRUE(story->LayoutThroughFrame(0));
        host.story = story.get();
        host.flags = hostFlags;
        state = TextEditBegin(7, nullptr, &host);
        ASSERT_NE(state, nullptr);
    }
    // Shift and Ctrl as GetKeyState reads them.
    static void Hold(bool shift, bool ctrl)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    LONG Key(UINT message, WPARAM wParam, DWORD* changes = nullptr)
    {
        const LONG result = TextEditKey(state, nullptr, message, wParam, 0, nullptr, changes);
        texttest::StandInStories::GiveWidths(*story);
        story->InvalidateLayout();
        return result;
    }
    void Select(Pos anchor, Pos caret)
    {
        (void)TxtSetCaret(story.get(), nullptr, anchor.paragraph, anchor.offset);
        (void)TxtSetSelectionEnd(story.get(), nullptr, caret.paragraph, caret.offset);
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
    Pos Caret() const
    {
        Pos p{};
        TxtGetCaret(story.get(), &p.paragraph, &p.offset);
        return p;
    }

    texttest::StandInStories stories;
    std::unique_ptr<CTextStory> story;
    TextEditHostRecord host;
    TextEditState* state = nullptr;
};

// Each key from the same start: the caret in "bc" of "abc def" / "gh" at (0, 2), or the
// selection "bc" when the row asks for it.
TEST_F(TextEditStateTest, KeysMoveExtendAndDeleteAsTheKeyMapSays)
{
    const struct {
        const char* name;
        UINT key;
        bool shift, ctrl, selected;
        Paragraphs text;
        Pos anchor, caret;
    } rows[] = {
        {"Backspace", VK_BACK, false, false, false, {"ac def", "gh"}, {0, 1}, {0, 1}},
        {"Ctrl+Backspace", VK_BACK, false, true, false, {"c def", "gh"}, {0, 0}, {0, 0}},
        {"Shift+Backspace", VK_BACK, true, false, false, {"abc def", "gh"}, {0, 2}, {0, 2}},
        {"Shift+Ctrl+Backspace", VK_BACK, true, true, false, {"abc def", "gh"}, {0, 2}, {0, 2}},
        {"Delete", VK_DELETE, false, false, false, {"ab def", "gh"}, {0, 2}, {0, 2}},
        {"Shift+Delete without a selection", VK_DELETE, true, false, false, {"abc def", "gh"}, {0, 2}, {0, 2}},
        {"Shift+Delete on a selection", VK_DELETE, true, false, true, {"a def", "gh"}, {0, 1}, {0, 1}},
        {"Shift+Ctrl+Delete", VK_DELETE, true, true, true, {"abc def", "gh"}, {0, 1}, {0, 3}},
        {"Page Up", VK_PRIOR, false, false, false, {"abc def", "gh"}, {0, 2}, {0, 2}},
        {"Page Down", VK_NEXT, false, false, false, {"abc def", "gh"}, {0, 2}, {0, 2}},
        {"Ctrl+Page Up", VK_PRIOR, false, true, false, {"abc def", "gh"}, {0, 0}, {0, 0}},
        {"Ctrl+Page Down", VK_NEXT, false, true, false, {"abc def", "gh"}, {1, 2}, {1, 2}},
        {"Shift+Ctrl+Page Down", VK_NEXT, true, true, false, {"abc def", "gh"}, {0, 2}, {1, 2}},
        {"Shift+Right", VK_RIGHT, true, false, false, {"abc def", "gh"}, {0, 2}, {0, 3}},
        {"Insert", VK_INSERT, false, false, false, {"abc def", "gh"}, {0, 2}, {0, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Begin({"abc def", "gh"});
        if (row.selected)
            Select({0, 1}, {0, 3});
        else
            Select({0, 2}, {0, 2});
        Hold(row.shift, row.ctrl);
        EXPECT_EQ(Key(WM_KEYDOWN, row.key), 2) << "handled";
        Hold(false, false);
        EXPECT_EQ(Text(), row.text);
        EXPECT_EQ(story->state()->selection.anchorPara, row.anchor.paragraph);
        EXPECT_EQ(story->state()->selection.anchorOffset, row.anchor.offset);
        EXPECT_EQ(Caret().paragraph, row.caret.paragraph);
        EXPECT_EQ(Caret().offset, row.caret.offset);
        TextEditEnd(&state, nullptr);
    }
}

TEST_F(TextEditStateTest, KeysOutsideTheMapAreLeftToTheCaller)
{
    Begin({"abc"});
    DWORD changes = 0xFF;
    EXPECT_EQ(Key(WM_KEYDOWN, VK_F5, &changes), 0);
    EXPECT_EQ(changes, 0u);
    EXPECT_EQ(Key(WM_KEYDOWN, VK_ESCAPE), 0);
    EXPECT_EQ(Text(), Paragraphs{"abc"});
}

// Enter breaks the paragraph of a story of several paragraphs, Shift+Enter and Enter in a story
// of one paragraph are typed as characters; a tab is text only where paragraphs may be broken.
TEST_F(TextEditStateTest, TypedCharactersFollowTheKindOfStory)
{
    const struct {
        const char* name;
        BOOL single;
        bool shift;
        UINT ch;
        Paragraphs text;
    } rows[] = {
        {"Enter, several paragraphs", FALSE, false, '\r', {"ab", ""}},
        {"Shift+Enter, several paragraphs", FALSE, true, '\r', {"ab\r"}},
        {"Enter, one paragraph", TRUE, false, '\r', {"ab\r"}},
        {"Tab, several paragraphs", FALSE, false, '\t', {"ab\t"}},
        {"Tab, one paragraph", TRUE, false, '\t', {"ab"}},
        {"a control character", FALSE, false, 2, {"ab"}},
        {"Delete character", FALSE, false, 127, {"ab"}},
        {"a letter", TRUE, false, 'x', {"abx"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Begin({"ab"}, row.single);
        Hold(row.shift, false);
        DWORD changes = 0;
        EXPECT_EQ(Key(WM_CHAR, row.ch, &changes), 2);
        Hold(false, false);
        EXPECT_TRUE(changes & kTextEditConsumed);
        EXPECT_EQ(Text(), row.text);
        TextEditEnd(&state, nullptr);
    }
}

TEST_F(TextEditStateTest, ABreakReportsTheParagraphAndLineOfTheCaretChanged)
{
    Begin({"ab"});
    DWORD changes = 0;
    ASSERT_EQ(Key(WM_CHAR, '\r', &changes), 2);
    EXPECT_TRUE(changes & kTextEditParagraphChanged);
    EXPECT_TRUE(changes & kTextEditLineChanged);
    EXPECT_TRUE(changes & kTextEditRepaint);
    ASSERT_EQ(Key(WM_KEYDOWN, VK_LEFT, &changes), 2);
    EXPECT_TRUE(changes & kTextEditParagraphChanged);
    ASSERT_EQ(Key(WM_KEYDOWN, VK_LEFT, &changes), 2);
    EXPECT_FALSE(changes & kTextEditParagraphChanged);
}

// The caret starts where the record asks: at the end, at a paragraph and offset, or at the end
// of the first frame; the record follows it.
TEST_F(TextEditStateTest, EditingStartsWithTheCaretWhereTheRecordAsks)
{
    Begin({"abc", "de"}, FALSE, kTextHostCaretAtEnd);
    EXPECT_EQ(Caret().paragraph, 1);
    EXPECT_EQ(Caret().offset, 2);
    EXPECT_EQ(host.paragraph, 1);
    EXPECT_EQ(host.offset, 2);
    EXPECT_TRUE(host.flags & kTextHostTextShown);
    TextEditEnd(&state, nullptr);

    host.paragraph = 0;
    host.offset = 1;
    Begin({"abc", "de"}, FALSE, kTextHostCaretAtPosition);
    EXPECT_EQ(Caret().paragraph, 0);
    EXPECT_EQ(Caret().offset, 1);
    TextEditEnd(&state, nullptr);

    Begin({"abc", "de"}, FALSE, 0);
    EXPECT_EQ(Caret().paragraph, 1);
    EXPECT_EQ(Caret().offset, 2);
}

// At the end the record tells whether the text became empty, and whether it was changed.
TEST_F(TextEditStateTest, TheEndTellsTheCallerThatTheTextBecameEmpty)
{
    Begin({"ab"});
    EXPECT_FALSE(host.flags & kTextHostEditing);
    Key(WM_KEYDOWN, VK_BACK);
    TextEditRefreshHost(state);
    EXPECT_TRUE(host.flags & kTextHostEditing) << "changed";
    Key(WM_KEYDOWN, VK_BACK);
    TextEditHostRecord* ended = TextEditEnd(&state, nullptr);
    EXPECT_EQ(ended, &host);
    EXPECT_EQ(state, nullptr);
    EXPECT_TRUE(host.flags & kTextHostTextShown) << "empty now";
    EXPECT_EQ(TxtGetEditMode(story.get()), 0);

    Begin({"ab"});
    TextEditEnd(&state, nullptr);
    EXPECT_FALSE(host.flags & kTextHostTextShown) << "text left";
}

// A press in the text places the caret, a move with the button down extends to the point and
// the release ends the drag; moves without a press are the caller's.
TEST_F(TextEditStateTest, TheMouseSelectsWhileTheButtonIsDown)
{
    Begin({"abc def"});
    const LONG baseline = story->Line(0)->y;
    TextEditPoint at{0, POINT{130, baseline}};
    EXPECT_EQ(TextEditKey(state, nullptr, WM_MOUSEMOVE, 0, 0, &at, nullptr), 0) << "no button";
    ASSERT_EQ(TextEditKey(state, nullptr, WM_LBUTTONDOWN, 0, 0, &at, nullptr), 2);
    EXPECT_EQ(Caret().offset, 1);
    at.point.x = 440;
    ASSERT_EQ(TextEditKey(state, nullptr, WM_MOUSEMOVE, MK_LBUTTON, 0, &at, nullptr), 2);
    EXPECT_TRUE(TxtHasSelection(story.get()));
    EXPECT_EQ(Caret().offset, 5);
    DWORD changes = 0;
    ASSERT_EQ(TextEditKey(state, nullptr, WM_LBUTTONUP, 0, 0, &at, &changes), 2);
    EXPECT_TRUE(changes & kTextEditRepaint);
    EXPECT_EQ(TextEditKey(state, nullptr, WM_LBUTTONUP, 0, 0, &at, nullptr), 0) << "no drag";
    EXPECT_EQ(TextEditKey(state, nullptr, WM_MOUSEMOVE, 0, 0, &at, nullptr), 0);
}

// The editing commands as messages of their own: Clear deletes the selection (or the next
// character), the caret goes to the start or end of the text, and the selection extends to the
// end of the frame's text.
TEST_F(TextEditStateTest, TheEditingCommandsActOnTheText)
{
    const struct {
        const char* name;
        UINT command;
        bool selected;
        Paragraphs text;
        Pos anchor, caret;
    } rows[] = {
        {"Clear a selection", kTextEditCmdClear, true, {"a def", "gh"}, {0, 1}, {0, 1}},
        {"Clear at a caret", kTextEditCmdClear, false, {"ab def", "gh"}, {0, 2}, {0, 2}},
        {"to the start", kTextEditCmdStoryStart, false, {"abc def", "gh"}, {0, 0}, {0, 0}},
        {"to the end", kTextEditCmdStoryEnd, false, {"abc def", "gh"}, {1, 2}, {1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Begin({"abc def", "gh"});
        if (row.selected)
            Select({0, 1}, {0, 3});
        else
            Select({0, 2}, {0, 2});
        DWORD changes = 0;
        EXPECT_EQ(Key(row.command, 0, &changes), 2);
        EXPECT_EQ(Text(), row.text);
        EXPECT_EQ(story->state()->selection.anchorPara, row.anchor.paragraph);
        EXPECT_EQ(story->state()->selection.anchorOffset, row.anchor.offset);
        EXPECT_EQ(Caret().paragraph, row.caret.paragraph);
        EXPECT_EQ(Caret().offset, row.caret.offset);
        TextEditEnd(&state, nullptr);
    }
    Begin({"abc"});
    EXPECT_EQ(Key(WM_USER + 1, 0), 0) << "not an editing command";
}

// The two kerning commands widen or narrow, by one step, the kerning between the character
// before the caret and the one at it, or between each pair of selected neighbours.
TEST_F(TextEditStateTest, TheKerningCommandsStepThePairsAtTheCaretOrInTheSelection)
{
    const struct {
        const char* name;
        UINT command;
        Pos anchor, caret;
        std::vector<LONG> steps; // of "abc def" afterwards
    } rows[] = {
        {"wider at a caret", kTextEditCmdKernWider, {0, 2}, {0, 2}, {0, 1, 0, 0, 0, 0, 0}},
        {"narrower at a caret", kTextEditCmdKernNarrower, {0, 2}, {0, 2}, {0, -1, 0, 0, 0, 0, 0}},
        {"at the paragraph's start", kTextEditCmdKernWider, {0, 0}, {0, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {"wider over a selection", kTextEditCmdKernWider, {0, 1}, {0, 4}, {0, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Begin({"abc def", "gh"});
        Select(row.anchor, row.caret);
        EXPECT_EQ(Key(row.command, 0), 2);
        std::vector<LONG> steps;
        for (LONG i = 0; i < story->Paragraph(0)->length(); ++i)
            steps.push_back(TxtCellKerning(*story->Paragraph(0)->CellAt(i)));
        EXPECT_EQ(steps, row.steps);
        EXPECT_EQ(Text(), (Paragraphs{"abc def", "gh"}));
        TextEditEnd(&state, nullptr);
    }
}

// The attributes at the caret are read again once the caret moved.
TEST_F(TextEditStateTest, TheCurrentAttributesFollowTheCaret)
{
    Begin({"abc"});
    Select({0, 0}, {0, 1});
    TextAttrSet larger{};
    larger.marks = kTxtMarkSize;
    larger.size = 2 * texttest::kSize;
    ASSERT_TRUE(TxtSetRangeAttrs(story.get(), larger, 0, -1, -1));
    Select({0, 3}, {0, 3});
    const TextAttrSet* attrs = TextEditCurrentAttrs(state);
    ASSERT_NE(attrs, nullptr);
    EXPECT_EQ(attrs->size, texttest::kSize);
    Key(WM_KEYDOWN, VK_HOME);
    Key(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(TextEditCurrentAttrs(state)->size, 2 * texttest::kSize);
}

} // namespace
