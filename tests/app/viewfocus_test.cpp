// What a presentation's view brings back when it takes the focus in the running program: the
// frame rate is one for the whole program, and each presentation keeps its own, so the window
// the user works in decides which one times the animations.
#include "tests/app/apptestsupport.h"

#include "app/appids.h"
#include "app/mainframe.h"
#include "document/showdoc.h"
#include "foundation/wtime.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "views/showview.h"

#include <string>

namespace {

CShowView* activeView(CMainFrame* pMain)
{
    return dynamic_cast<CShowView*>(pMain->GetActiveChildView());
}

TEST_F(ShowAppTest, TheViewThatTakesTheFocusBringsBackItsPresentationsFrameRate)
{
    ASSERT_TRUE(Start());
    // A presentation saved at 6 frames a second, and closed.
    Command(ID_NEW_PRESENTATION);
    CShowView* pView = activeView(MainFrame());
    ASSERT_NE(pView, nullptr);
    pView->GetDocument()->SetFrameRate(6);
    const std::string file = platform::PathFromHost(HostPath("six.vst"));
    ASSERT_TRUE(pView->GetDocument()->OnSaveDocument(file.c_str()));
    Command(ID_FILE_CLOSE);
    // A new one at 12 frames a second, then the saved one opened beside it.
    Command(ID_NEW_PRESENTATION);
    CShowView* pTwelve = activeView(MainFrame());
    ASSERT_NE(pTwelve, nullptr);
    pTwelve->GetDocument()->SetFrameRate(12);
    ASSERT_EQ(WTime::GetFrameRate(), 12);
    ASSERT_NE(m_app->OpenDocumentFile(file.c_str()), nullptr);
    platform::WinPumpMessages();
    CShowView* pSix = activeView(MainFrame());
    ASSERT_NE(pSix, nullptr);
    ASSERT_NE(pSix, pTwelve);
    ASSERT_EQ(pSix->GetDocument()->GetFrameRate(), 6);

    const struct {
        const char* step;
        CShowView* pActivated;
        LONG nRate;
    } cases[] = {
        {"the opened presentation", pSix, 6},
        {"back to the new one", pTwelve, 12},
        {"the opened one again", pSix, 6},
    };
    for (const auto& c : cases) {
        MainFrame()->MDIActivate(c.pActivated->GetParentFrame());
        platform::WinPumpMessages();
        EXPECT_EQ(::GetFocus(), c.pActivated->GetSafeHwnd()) << c.step;
        EXPECT_EQ(WTime::GetFrameRate(), c.nRate) << c.step;
    }
    // The focus gives the rate back without marking the presentation changed.
    EXPECT_FALSE(pSix->GetDocument()->IsModified());
}

} // namespace
