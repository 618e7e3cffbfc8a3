// The outline view in the running application: a slide typed into the outline of a new
// presentation, formatted from the main frame's commands, reaches the slide and shows in the
// outline with the slide's looks; the speaker-notes outline writes the current slide's notes.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "app/viewswitcher.h"
#include "app/vistellestatusbar.h"
#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "platform/window/display.h"
#include "tests/support/input.h"
#include "tests/views/outlinelooks.h"
#include "text/textattrset.h"
#include "text/textstory.h"
#include "views/outlinenotesview.h"
#include "views/outlinetext.h"
#include "views/outlineview.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;

class OutlineAppTest : public ShowAppTest {
protected:
    // The outline view of a new presentation in the started program, with the focus; null
    // when the program or the view did not come.
    COutlineView* OpenOutline()
    {
        if (!Start())
            return nullptr;
        Command(kFileNew);
        Command(ID_VIEW_OUTLINE);
        auto* pOutline = dynamic_cast<COutlineView*>(MainFrame()->GetActiveChildView());
        if (pOutline)
            pOutline->SetFocus();
        return pOutline;
    }
};

TEST_F(OutlineAppTest, TheOutlineTypesASlideWhoseFormatsItShows)
{
    COutlineView* pOutline = OpenOutline();
    ASSERT_NE(pOutline, nullptr);
    auto type = [](const char* text) {
        testing_support::KeyText(text);
        platform::WinPumpMessages();
    };
    auto key = [](int vk) {
        testing_support::KeyStroke(vk);
        platform::WinPumpMessages();
    };
    // A title, and Enter then Tab: the new slide's title becomes the first body paragraph.
    type("Results");
    key(VK_RETURN);
    key(VK_TAB);
    type("Sales ");
    // Bold at the caret, from the frame's command: what is typed next is bold.
    Command(ID_TEXT_BOLD);
    type("up");
    pOutline->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CShowDoc* pDoc = pOutline->GetDocument();
    ASSERT_EQ(pDoc->GetSlideCount(), 1);
    CTextObject* pBody = COutlineText::TextOf(pDoc->GetSlide(0)->GetBodyFrame());
    ASSERT_NE(pBody, nullptr);
    // The body's first paragraph has its level's bullet from the master; the frame's command
    // takes it off and puts it back.
    ASSERT_TRUE(pBody->HasBulletAt(0));
    Command(ID_TEXT_BULLET);
    EXPECT_FALSE(pBody->HasBulletAt(0));
    EXPECT_EQ(BulletOf(pOutline->GetStory(), 1), 0);
    Command(ID_TEXT_BULLET);
    pOutline->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    Shoot("outline");

    CTextObject* pTitle = COutlineText::TextOf(pDoc->GetSlide(0)->GetTitleFrame());
    EXPECT_EQ(std::string(pTitle->GetText()), "Results");
    // Typed in its master's formats, the title still follows its master; the body, with a word
    // made bold, no longer takes its master's formats over that.
    EXPECT_EQ(pTitle->FindAttribute(CTextObject::KeyTextAttributes), 1u);
    EXPECT_EQ(pBody->FindAttribute(CTextObject::KeyTextAttributes), 0u);
    EXPECT_EQ(std::string(pBody->GetText()), "Sales up");
    TextAttrSet set{};
    pBody->GetRangeAttrSet(&set, 6, 8);
    EXPECT_TRUE(CTextAttributes(set).m_bBold);
    pBody->GetRangeAttrSet(&set, 0, 5);
    EXPECT_FALSE(CTextAttributes(set).m_bBold);
    EXPECT_TRUE(pBody->HasBulletAt(0));

    COutlineText* pStory = pOutline->GetStory();
    EXPECT_EQ(FaceAt(pStory, 1, 6), FaceBold);
    EXPECT_EQ(FaceAt(pStory, 1, 0), 0);
    EXPECT_NE(BulletOf(pStory, 1), 0);
    // The outline shows the title and the body in the slide's sizes.
    pBody->GetRangeAttrSet(&set, 0, 5);
    EXPECT_EQ(AttrsAt(pStory, 1, 0).size, set.size);
}

// A title typed in the outline of a new presentation takes the master title's format, and body
// paragraphs their levels' formats from the master's body, whichever level they are typed on or
// moved to.
TEST_F(OutlineAppTest, BodyParagraphsTypedInTheOutlineTakeTheirLevelsFormats)
{
    COutlineView* pOutline = OpenOutline();
    ASSERT_NE(pOutline, nullptr);
    auto type = [](const char* text) {
        testing_support::KeyText(text);
        platform::WinPumpMessages();
    };
    auto key = [](int vk, bool shift = false) {
        testing_support::KeyStroke(vk, shift);
        platform::WinPumpMessages();
    };
    type("Plan");
    key(VK_RETURN);
    // The title is written in the master title's format, and the outline shows it so.
    CShowDoc* pDoc = pOutline->GetDocument();
    ASSERT_EQ(pDoc->GetSlideCount(), 2);
    CTextAttributes master;
    ASSERT_TRUE(pOutline->GetOutlineText()->GetTitleAttributesOfMaster(nullptr, &master));
    const std::vector<CTextObject::ParagraphLook> title =
        COutlineText::TextOf(pDoc->GetSlide(0)->GetTitleFrame())->GetParagraphLooks();
    ASSERT_EQ(title.size(), 1u);
    ASSERT_FALSE(title[0].runs.empty());
    EXPECT_EQ(title[0].runs.front().attrs.size, CTextAttributes::PointsToHeight(master.m_nSize));
    EXPECT_EQ(AttrsAt(pOutline->GetStory(), 0, 0).size, title[0].runs.front().attrs.size);
    key(VK_TAB);
    type("Costs");
    key(VK_RETURN);
    key(VK_TAB);
    type("Rent");
    key(VK_RETURN);
    type("Fees");
    key(VK_RETURN);
    key(VK_TAB);
    type("Power");
    key(VK_RETURN);
    key(VK_TAB, true);
    type("Staff");
    pOutline->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);

    ASSERT_EQ(pDoc->GetSlideCount(), 1);
    auto* pBody = dynamic_cast<CBodyTextObject*>(COutlineText::TextOf(pDoc->GetSlide(0)->GetBodyFrame()));
    ASSERT_NE(pBody, nullptr);
    ASSERT_EQ(std::string(pBody->GetText()), "Costs\rRent\rFees\rPower\rStaff");
    const CTextObject* pSource = pBody->FormatSource(pDoc);
    ASSERT_NE(pSource, nullptr);
    const std::vector<CTextObject::ParagraphLook> looks = pBody->GetParagraphLooks();
    ASSERT_EQ(looks.size(), 5u);
    // Typed on level 0, demoted, broken on level 1, demoted again, promoted back.
    const LONG levels[] = {0, 1, 1, 2, 1};
    for (size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(i);
        const LONG nLevel = levels[i];
        EXPECT_EQ(pBody->ParagraphLevel(static_cast<LONG>(i), CBodyTextObject::LevelCount), nLevel);
        const CTextAttributes* pLevel = pSource->GetLevelTextAttributes(nLevel);
        ASSERT_NE(pLevel, nullptr);
        ASSERT_FALSE(looks[i].runs.empty());
        const CTextAttributes typed(looks[i].runs.front().attrs);
        EXPECT_EQ(typed.m_nFont, pLevel->m_nFont);
        EXPECT_EQ(typed.m_nSize, pLevel->m_nSize);
        // The outline shows each paragraph with its slide's bullet at once.
        EXPECT_EQ(BulletOf(pOutline->GetStory(), static_cast<LONG>(i) + 1), looks[i].nBullet);
    }
}

// A body typed in the outline that runs past 20 inches is written back whole: the slide's body
// box grows to hold every line (it grew to 20 inches at most, and the lines below were hidden).
TEST_F(OutlineAppTest, ABodyLongerThanTwentyInchesKeepsEveryLineOnItsSlide)
{
    COutlineView* pOutline = OpenOutline();
    ASSERT_NE(pOutline, nullptr);
    testing_support::KeyText("Long");
    testing_support::KeyStroke(VK_RETURN, false);
    testing_support::KeyStroke(VK_TAB, false);
    constexpr int kLines = 80;
    for (int i = 1; i <= kLines; ++i) {
        testing_support::KeyText(std::to_string(i).c_str());
        if (i < kLines)
            testing_support::KeyStroke(VK_RETURN, false);
        platform::WinPumpMessages();
    }
    pOutline->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CShowDoc* pDoc = pOutline->GetDocument();
    auto* pBody = dynamic_cast<CBodyTextObject*>(COutlineText::TextOf(pDoc->GetSlide(0)->GetBodyFrame()));
    ASSERT_NE(pBody, nullptr);
    CTextStory* pStory = pBody->GetStory();
    ASSERT_EQ(pStory->ParagraphCount(), kLines);
    WorldRect rect;
    pBody->GetTextRect(&rect);
    constexpr LONG kTwentyInches = 20 * 254000;
    EXPECT_GT(rect.top - rect.bottom, kTwentyInches);
    ASSERT_TRUE(pStory->LayoutThroughFrame(0));
    ASSERT_GE(pStory->LineCount(), kLines);
    for (LONG i = 0; i < pStory->LineCount(); ++i)
        EXPECT_LT(pStory->Line(i)->frame, pStory->FrameCount()) << "line " << i << " has a place in the box";
}

TEST_F(ShowAppTest, TheNotesOutlineEditsTheCurrentSlidesSpeakerNotes)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pSlides = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pSlides, nullptr);
    // No command opens the notes outline; it takes the outline's window kind.
    auto* pNotes = dynamic_cast<CSpeakerNotesOutlineView*>(
        CViewSwitcher::SwitchToView(pSlides, RUNTIME_CLASS(CSpeakerNotesOutlineView)));
    ASSERT_NE(pNotes, nullptr);
    platform::WinPumpMessages();
    pNotes->SetFocus();
    testing_support::KeyText("Thank the crew");
    testing_support::KeyStroke(VK_RETURN);
    testing_support::KeyText("Questions");
    platform::WinPumpMessages();
    Shoot("notes");

    CShowDoc* pDoc = pNotes->GetDocument();
    auto* pSlide = dynamic_cast<CSlideFrame*>(pDoc->GetSlide(pDoc->GetCurrentSlideIndex()));
    ASSERT_NE(pSlide, nullptr);
    EXPECT_EQ(pNotes->GetNotesText(), pSlide->GetSpeakerNotesText());
    EXPECT_EQ(std::string(pSlide->GetSpeakerNotesText()->GetText()), "Thank the crew\r");
    // Leaving it for the slide view writes the rest.
    Command(ID_VIEW_SLIDE);
    ASSERT_NE(dynamic_cast<CSlideView*>(MainFrame()->GetActiveChildView()), nullptr);
    EXPECT_EQ(std::string(pSlide->GetSpeakerNotesText()->GetText()), "Thank the crew\rQuestions");
}

// A double click on a word of the outline, or a drag over text of one paragraph, selects that
// text; when it is a slide's whole title the slide is selected with it, so that Delete then
// takes the whole slide away. Part of a title selects no slide, and Delete takes only the text.
// The status bar names the slide that holds the caret: after four titles typed in a row it
// counts the fourth, and it follows the caret when the keys or a click take it to another slide.
TEST_F(OutlineAppTest, TheStatusBarCountsTheSlideOfTheCaret)
{
    COutlineView* pOutline = OpenOutline();
    ASSERT_NE(pOutline, nullptr);
    for (const char* title : {"Budget", "Plans", "Thanks", "Closing"}) {
        if (*title != 'B')
            testing_support::KeyStroke(VK_RETURN);
        testing_support::KeyText(title);
    }
    platform::WinPumpMessages();
    CShowDoc* pDoc = pOutline->GetDocument();
    ASSERT_EQ(pDoc->GetSlideCount(), 4);
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    ASSERT_NE(pBar, nullptr);
    const auto position = [pBar]() {
        // The text ends with "<number> of <count>"; the slide's name comes before it.
        std::string text = static_cast<const char*>(pBar->CategoryText(CVistelleStatusBar::CatSelectionName));
        const size_t at = text.find_last_of(' ', text.rfind(" of ") - 1);
        return at == std::string::npos ? text : text.substr(at + 1);
    };
    EXPECT_EQ(position(), "4 of 4");
    struct Case {
        const char* what;
        int vk;
        bool ctrl;
        const char* expected;
    };
    const Case cases[] = {
        {"up", VK_UP, false, "3 of 4"},
        {"to the start of the outline", VK_HOME, true, "1 of 4"},
        {"down", VK_DOWN, false, "2 of 4"},
        {"to the end of the outline", VK_END, true, "4 of 4"},
    };
    for (const Case& c : cases) {
        testing_support::KeyStroke(c.vk, false, c.ctrl);
        platform::WinPumpMessages();
        EXPECT_EQ(position(), c.expected) << c.what;
    }
    // A click on the second title.
    POINT at = pOutline->GetStory()->PointOf(OutlinePos{1, 2});
    pOutline->LPtoDP(&at);
    at.y -= 2;
    testing_support::PassDoubleClickTime();
    testing_support::MousePress(pOutline->GetSafeHwnd(), at.x, at.y);
    testing_support::MouseRelease(pOutline->GetSafeHwnd(), at.x, at.y);
    platform::WinPumpMessages();
    EXPECT_EQ(position(), "2 of 4");
}

TEST_F(OutlineAppTest, SelectingAWholeTitleByDoubleClickOrDragSelectsItsSlide)
{
    COutlineView* pOutline = OpenOutline();
    ASSERT_NE(pOutline, nullptr);
    for (const char* title : {"Budget", "Plans ahead", "Thanks", "Closing"}) {
        if (*title != 'B')
            testing_support::KeyStroke(VK_RETURN);
        testing_support::KeyText(title);
    }
    platform::WinPumpMessages();
    CShowDoc* pDoc = pOutline->GetDocument();
    ASSERT_EQ(pDoc->GetSlideCount(), 4);
    const auto titles = [pDoc]() {
        std::vector<std::string> texts;
        for (int i = 0; i < pDoc->GetSlideCount(); ++i) {
            CTextObject* pTitle = COutlineText::TextOf(pDoc->GetSlide(i)->GetTitleFrame());
            texts.emplace_back(pTitle ? static_cast<const char*>(pTitle->GetText()) : "");
        }
        return texts;
    };
    const auto screenAt = [pOutline](OutlinePos pos) {
        POINT at = pOutline->GetStory()->PointOf(pos);
        pOutline->LPtoDP(&at);
        pOutline->ClientToScreen(&at);
        at.y -= 2;
        return at;
    };

    struct Case {
        const char* what;
        OutlinePos from, to; // a double click at from when equal to to, else a drag
        int marked;          // the slide selected with the text, -1 for none
        std::vector<std::string> afterDelete;
    };
    const Case cases[] = {
        {"double click on a word of a longer title", {1, 2}, {1, 2}, -1,
         {"Budget", " ahead", "Thanks", "Closing"}},
        {"drag over part of a title", {2, 0}, {2, 3}, -1, {"Budget", " ahead", "nks", "Closing"}},
        {"drag over a whole title", {3, 0}, {3, 7}, 3, {"Budget", " ahead", "nks"}},
        {"double click on a one-word title", {0, 2}, {0, 2}, 0, {" ahead", "nks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::PassDoubleClickTime();
        const POINT from = screenAt(c.from);
        const POINT to = screenAt(c.to);
        platform::WinInjectMouseMove(from.x, from.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, from.x, from.y);
        if (c.from == c.to) {
            platform::WinInjectMouseButton(VK_LBUTTON, false, from.x, from.y);
            platform::WinInjectMouseButton(VK_LBUTTON, true, from.x, from.y);
        } else {
            platform::WinInjectMouseMove(to.x, to.y);
        }
        platform::WinInjectMouseButton(VK_LBUTTON, false, to.x, to.y);
        platform::WinPumpMessages();
        int first = -1, last = -1;
        pOutline->GetSlideSelection(&first, &last);
        EXPECT_EQ(first, c.marked);
        EXPECT_EQ(last, c.marked);
        if (c.marked >= 0)
            Shoot("title-slide-selected");
        testing_support::KeyStroke(VK_DELETE);
        platform::WinPumpMessages();
        EXPECT_EQ(titles(), c.afterDelete);
    }
}

} // namespace
