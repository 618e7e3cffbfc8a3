// The speaker-notes variant of the outline view: plain text without slide structure, which
// changes no slide while it has no notes frame.
#include "tests/views/viewtest.h"

#include "document/pageframe.h"
#include "platform/window/display.h"
#include "views/outlinenotesview.h"
#include "views/viewids.h"

namespace viewtest {
namespace {

using OutlineNotesViewTest = ViewTest;

TEST_F(OutlineNotesViewTest, EditsPlainTextAndLeavesTheSlidesAlone)
{
    m_pDoc->m_nOutlineScale = 1016000;
    auto* pView =
        dynamic_cast<CSpeakerNotesOutlineView*>(Show(RUNTIME_CLASS(CSpeakerNotesOutlineView)));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetZoom(), 508000);
    EXPECT_EQ(pView->GetEntryCount(), 0);
    EXPECT_EQ(pView->GetNotesFrame(), nullptr);
    pView->SetFocus();
    COutlineStory* pStory = pView->GetStory();
    ASSERT_EQ(pStory->ParagraphCount(), 1);
    const int slides = m_pDoc->GetSlideCount();
    CPageFrame* pCurrent = m_pDoc->GetCurrentSlide();

    // Enter breaks the text, Tab is a character, nothing turns into a slide.
    for (const char* p = "Say\rhi\tall"; *p; ++p)
        platform::WinInjectChar(static_cast<unsigned char>(*p));
    Pump();
    ASSERT_EQ(pStory->ParagraphCount(), 2);
    EXPECT_STREQ(static_cast<LPCSTR>(pStory->Text(0)), "Say");
    EXPECT_STREQ(static_cast<LPCSTR>(pStory->Text(1)), "hi\tall");
    EXPECT_EQ(pStory->Level(1), kOutlineTitleLevel);
    // Promote and demote are not commands here.
    pView->SendMessage(WM_COMMAND, ID_OUTLINE_DEMOTE, 0);
    pView->SendMessage(WM_COMMAND, ID_OUTLINE_PROMOTE, 0);
    Pump();
    EXPECT_EQ(pStory->Level(1), kOutlineTitleLevel);
    // Backspace joins the two paragraphs again without touching a slide.
    pStory->SetCaret(1, 0);
    platform::WinInjectKey(VK_BACK, true);
    platform::WinInjectKey(VK_BACK, false);
    Pump();
    EXPECT_EQ(pStory->ParagraphCount(), 1);
    EXPECT_EQ(m_pDoc->GetSlideCount(), slides);
    EXPECT_EQ(m_pDoc->GetCurrentSlide(), pCurrent);
}

} // namespace
} // namespace viewtest
