// In the running application: while the text tool edits a text, the horizontal ruler shows the
// edited paragraph's indents; a knob dragged there changes the paragraph as one step of the
// text's undo, and Esc or a lost capture during the drag leaves the paragraph and the ruler as
// they were. Editing's end gives the measuring rulers back.
#include "tests/support/input.h"
#include "tests/tools/texttoolapptest.h"

#include "controls/ruler.h"
#include "document/frame.h"
#include "objects/textobject.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/display.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "tools/texttool.h"
#include "views/showtool.h"
#include "views/viewids.h"

#include <algorithm>

namespace {

class TextRulerAppTest : public TextToolAppTest {
protected:
    CTextStory* StartEditing(CSlideView* pView)
    {
        return TextToolAppTest::StartEditing(pView, "A paragraph on the ruler");
    }
    LONG LeftIndent(CTextStory* pStory)
    {
        TextAttrSet set{};
        TxtGetRangeAttrs(pStory, &set, 0, 0, 0, FALSE);
        return set.leftIndent;
    }
    // The left knob's centre on the screen.
    POINT LeftKnob()
    {
        RulerIndents indents;
        RulerGetIndents(m_pRulers->GetRulerSet(), &indents);
        const RECT& r = indents.LeftKnob;
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(RulerGetWindow(m_pRulers->GetRulerSet(), RulerHorizontal), &p);
        return p;
    }
};

TEST_F(TextRulerAppTest, AKnobDraggedOnTheRulerIndentsTheParagraphAsOneUndoStep)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CTextStory* pStory = StartEditing(pView);
    ASSERT_NE(pStory, nullptr);
    RulerSet* pSet = m_pRulers->GetRulerSet();
    ASSERT_NE(m_pRulers->GetTextRulerClient(), nullptr);
    // The band is the edited frame: it starts at the frame's left edge.
    CFrame* pFrame = pView->GetCurrentTool()->GetEditedText();
    WorldRect frame{0, 0, 0, 0};
    pFrame->GetRectAtTime(&frame, nullptr);
    POINT corner{std::min(frame.left, frame.right), 0};
    pView->LPtoDP(&corner);
    ::MapWindowPoints(pView->GetSafeHwnd(), RulerGetWindow(pSet, RulerHorizontal), &corner, 1);
    RECT band;
    RulerGetBandRect(pSet, 1, &band);
    EXPECT_EQ(band.left, corner.x);
    Shoot("text-ruler");

    const LONG before = LeftIndent(pStory);
    const POINT knob = LeftKnob();
    Press(knob);
    MoveTo(POINT{knob.x + 10, knob.y});
    MoveTo(POINT{knob.x + 30, knob.y});
    ReleaseAt(POINT{knob.x + 30, knob.y});
    const LONG after = LeftIndent(pStory);
    EXPECT_GT(after, before);
    RulerIndents shown;
    RulerGetIndents(pSet, &shown);
    EXPECT_EQ(shown.Left, after);
    Shoot("indented");

    // One undo puts the paragraph and the ruler back.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(LeftIndent(pStory), before);
    RulerGetIndents(pSet, &shown);
    EXPECT_EQ(shown.Left, before);

    // Editing's end gives the measuring rulers back.
    Command(ID_SELECT_TOOL);
    EXPECT_EQ(m_pRulers->GetTextRulerClient(), nullptr);
}

TEST_F(TextRulerAppTest, EscOrALostCaptureDuringAKnobDragChangesNothing)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CTextStory* pStory = StartEditing(pView);
    ASSERT_NE(pStory, nullptr);
    RulerSet* pSet = m_pRulers->GetRulerSet();
    const LONG before = LeftIndent(pStory);
    for (bool bEscape : {true, false}) {
        SCOPED_TRACE(bEscape ? "Esc" : "capture lost");
        const POINT knob = LeftKnob();
        Press(knob);
        MoveTo(POINT{knob.x + 40, knob.y});
        ASSERT_EQ(RulerInTextDrag(pSet), 1);
        if (bEscape)
            testing_support::KeyStroke(VK_ESCAPE);
        else
            ::ReleaseCapture();
        Command(0);
        EXPECT_EQ(RulerInTextDrag(pSet), 0);
        ReleaseAt(POINT{knob.x + 40, knob.y});
        EXPECT_EQ(LeftIndent(pStory), before);
        RulerIndents shown;
        RulerGetIndents(pSet, &shown);
        EXPECT_EQ(shown.Left, before);
        // The text is still edited: Esc ended the drag alone.
        EXPECT_NE(pView->GetCurrentTool()->GetEditedText(), nullptr);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

// A new text box: "alpha", Tab, "beta" puts "beta" at the next default stop (every half inch)
// past "alpha"; it used to join the words, every default stop lying within a few world units
// of the left edge. A click on the ruler then adds a stop, where the full record of default
// stops used to refuse it with the "64 tabs" warning; a tab before it runs to it.
TEST_F(TextRulerAppTest, ATabRunsToTheNextStopAndAClickOnTheRulerAddsOne)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CTextStory* pStory = TextToolAppTest::StartEditing(pView, "alpha");
    ASSERT_NE(pStory, nullptr);
    testing_support::KeyStroke(VK_TAB);
    testing_support::KeyText("beta");
    Command(0);
    constexpr LONG kHalfInch = 127000;
    ASSERT_TRUE(pStory->LayoutThroughFrame(0));
    ASSERT_EQ(pStory->LineCount(), 1);
    const TextLine& line = *pStory->Line(0);
    const LONG alphaEnd = pStory->LineCaretX(0, 5) - line.x;
    const LONG betaStart = pStory->LineCaretX(0, 6) - line.x;
    EXPECT_EQ(betaStart, (alphaEnd / kHalfInch + 1) * kHalfInch) << "the next half inch past alpha";

    // A click in the tab row of the ruler, at 2.25 inches from the band's left edge.
    RulerSet* pSet = m_pRulers->GetRulerSet();
    HWND hRuler = RulerGetWindow(pSet, RulerHorizontal);
    RECT band;
    RulerGetBandRect(pSet, 1, &band);
    POINT at{0, 0}, inches{9 * kHalfInch / 2, 0};
    pView->LPtoDP(&at);
    pView->LPtoDP(&inches);
    POINT click{band.left + (inches.x - at.x), band.bottom - 5};
    ::ClientToScreen(hRuler, &click);
    platform::WinTestClearAnswers();
    Press(click);
    ReleaseAt(click);
    Command(0);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty()) << "no warning";
    TextAttrSet set{};
    TxtGetRangeAttrs(pStory, &set, 0, 0, 0, FALSE);
    ASSERT_EQ(set.tabCount, 33);
    const auto added = std::find_if(set.tabStops, set.tabStops + set.tabCount, [](const TextTabStop& stop) {
        return stop.position % kHalfInch != 0;
    });
    ASSERT_NE(added, set.tabStops + set.tabCount);
    EXPECT_NEAR(added->position, 9 * kHalfInch / 2, kHalfInch / 10) << "where the ruler was clicked";
    Shoot("tab-stop-added");
}

} // namespace
