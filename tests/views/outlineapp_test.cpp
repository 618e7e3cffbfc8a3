// The outline view in the running application: a slide typed into the outline of a new
// presentation, formatted from the main frame's commands, reaches the slide and shows in the
// outline with the slide's looks; the speaker-notes outline writes the current slide's notes.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/slideframe.h"
#include "document/showdoc.h"
#include "objects/placeholdertext.h"
#include "platform/window/display.h"
#include "tests/support/input.h"
#include "text/textattrset.h"
#include "views/outlinenotesview.h"
#include "views/outlinetext.h"
#include "views/outlineview.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <string>

namespace {

constexpr UINT kFileNew = 33040;

TEST_F(ShowAppTest, TheOutlineTypesASlideWhoseFormatsItShows)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    Command(ID_VIEW_OUTLINE);
    auto* pOutline = dynamic_cast<COutlineView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pOutline, nullptr);
    pOutline->SetFocus();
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
    Command(ID_TEXT_BULLET);
    pOutline->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    Shoot("outline");

    CShowDoc* pDoc = pOutline->GetDocument();
    ASSERT_EQ(pDoc->GetSlideCount(), 1);
    CTextObject* pBody = COutlineText::TextOf(pDoc->GetSlide(0)->GetBodyFrame());
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(std::string(COutlineText::TextOf(pDoc->GetSlide(0)->GetTitleFrame())->GetText()), "Results");
    EXPECT_EQ(std::string(pBody->GetText()), "Sales up");
    TextAttrSet set{};
    pBody->GetRangeAttrSet(&set, 6, 8);
    EXPECT_TRUE(CTextAttributes(set).m_bBold);
    pBody->GetRangeAttrSet(&set, 0, 5);
    EXPECT_FALSE(CTextAttributes(set).m_bBold);
    EXPECT_TRUE(pBody->HasBulletAt(0));

    COutlineStory* pStory = pOutline->GetStory();
    EXPECT_EQ(pStory->Face(1, 6), OutlineFaceBold);
    EXPECT_EQ(pStory->Face(1, 0), 0);
    EXPECT_NE(pStory->Bullet(1).ch, 0);
    // The outline shows the title and the body in the slide's sizes.
    pBody->GetRangeAttrSet(&set, 0, 5);
    EXPECT_EQ(pStory->Format(1, 0).height, set.size);
}

TEST_F(ShowAppTest, TheNotesOutlineEditsTheCurrentSlidesSpeakerNotes)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pSlides = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pSlides, nullptr);
    // No command opens the notes outline; it takes the outline's window kind.
    auto* pNotes = dynamic_cast<CSpeakerNotesOutlineView*>(pSlides->SwitchToView(
        CShowView::GetViewTemplate(CShowView::TemplateOutline), RUNTIME_CLASS(CSpeakerNotesOutlineView)));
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

} // namespace
