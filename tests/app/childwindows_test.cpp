// The presentation windows in the running program: Window › New Window opens a second window
// onto the presentation, Tile lays the windows out without overlap, and a press in a window
// that is not the active one (in its view or on its caption) makes it the active window; a new
// window opened beside windows that are not maximised gets a usable size, and the main
// window's caption names the document of a maximised window.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "platform/window/display.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/view.h"

namespace {

constexpr UINT kFileNew = 33040;

TEST_F(ShowAppTest, NewWindowsHaveASizeAndAPressMakesAWindowTheActiveOne)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    CMDIChildWnd* pFirst = MainFrame()->MDIGetActive();
    ASSERT_NE(pFirst, nullptr);
    Command(ID_WINDOW_NEW);
    CMDIChildWnd* pSecond = MainFrame()->MDIGetActive();
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pSecond, pFirst);
    Command(ID_WINDOW_TILE_HORZ);
    RECT first = WindowOnScreen(pFirst->m_hWnd);
    RECT second = WindowOnScreen(pSecond->m_hWnd);
    RECT overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &first, &second)) << "tiled windows do not overlap";

    struct Case {
        const char* shot;
        bool bCaption; // the press is on the caption, else in the middle of the view
    };
    const Case cases[] = {{"view", false}, {"caption", true}};
    for (const Case& c : cases) {
        // Press in the window that is not active; it becomes the active one, with its view.
        CMDIChildWnd* pInactive = MainFrame()->MDIGetActive() == pFirst ? pSecond : pFirst;
        RECT r = WindowOnScreen(pInactive->m_hWnd);
        POINT pt;
        if (c.bCaption) {
            pt = {(r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYFRAME) + 4};
        } else {
            CView* pView = pInactive->GetActiveView();
            ASSERT_NE(pView, nullptr) << c.shot;
            RECT v = ClientOnScreen(pView->m_hWnd);
            pt = {(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        }
        platform::WinInjectMouseMove(pt.x, pt.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, pt.x, pt.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, pt.x, pt.y);
        platform::WinPumpMessages();
        Shoot(c.shot);
        EXPECT_EQ(MainFrame()->MDIGetActive(), pInactive) << c.shot;
        EXPECT_EQ(MainFrame()->GetActiveChildView(), pInactive->GetActiveView()) << c.shot;
    }

    // A new window opened from a window that is not maximised has a size of its own.
    ASSERT_FALSE(MainFrame()->MDIGetActive()->IsZoomed());
    Command(ID_WINDOW_NEW);
    CMDIChildWnd* pThird = MainFrame()->MDIGetActive();
    ASSERT_NE(pThird, nullptr);
    ASSERT_TRUE(pThird != pFirst && pThird != pSecond);
    Shoot("third");
    RECT mdi = ClientOnScreen(MainFrame()->m_hWndMDIClient);
    RECT third = WindowOnScreen(pThird->m_hWnd);
    EXPECT_GE(third.right - third.left, (mdi.right - mdi.left) / 2);
    EXPECT_GE(third.bottom - third.top, (mdi.bottom - mdi.top) / 2);

    // Maximizing the window puts its document in the main window's caption; restoring takes
    // it out again.
    struct Step {
        UINT nCommand;
        bool bDocumentInCaption;
    };
    const Step steps[] = {{SC_MAXIMIZE, true}, {SC_RESTORE, false}};
    for (const Step& step : steps) {
        pThird->SendMessage(WM_SYSCOMMAND, step.nCommand, 0);
        platform::WinPumpMessages();
        CString caption;
        MainFrame()->GetWindowText(caption);
        CString document;
        pThird->GetWindowText(document);
        EXPECT_EQ(caption.Find(document) >= 0, step.bDocumentInCaption)
            << static_cast<const char*>(caption) << " / " << static_cast<const char*>(document);
    }
}

} // namespace
