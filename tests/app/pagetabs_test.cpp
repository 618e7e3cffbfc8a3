// The page tabs under a slide view in the running program, as a user reaches them with the
// mouse: a right click on a tab shows that slide and offers the tabs' menu, whose commands then
// act on the slide the clicked tab names.
#include "tests/app/apptestsupport.h"

#include "app/desktoppageview.h"
#include "app/appids.h"
#include "app/mainframe.h"
#include "controls/sheettabs.h"
#include "controls/tabview.h"
#include "document/showdoc.h"
#include "document/backgroundpageframe.h"
#include "document/slideframe.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/display.h"
#include "platform/window/menu.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kInsertSlides = 32813;
constexpr UINT kShowFromCurrentSlide = 32894;

// The main frame's procedure while the tabs' menu is open: the menu that opened and its items,
// then a click on the item of the command wanted (the menu closed when there is none).
WNDPROC g_frameProc = nullptr;
HMENU g_openMenu = nullptr;
std::vector<UINT> g_menuItems;
HWND g_counter = nullptr;
std::string g_counterAtMenu; // the tab counter's text while the menu is open
UINT g_wantedCommand = 0;

LRESULT CALLBACK pickingMenuProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITMENUPOPUP) {
        g_openMenu = reinterpret_cast<HMENU>(wParam);
        g_menuItems.clear();
        for (int i = 0; i < ::GetMenuItemCount(g_openMenu); ++i)
            g_menuItems.push_back(::GetMenuItemID(g_openMenu, i));
        char text[32] = "";
        ::GetWindowText(g_counter, text, sizeof(text));
        g_counterAtMenu = text;
    }
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU) {
        RECT item{};
        bool bFound = false;
        for (size_t i = 0; i < g_menuItems.size() && !bFound && g_wantedCommand != 0; ++i)
            if (g_menuItems[i] == g_wantedCommand)
                bFound = ::GetMenuItemRect(hWnd, g_openMenu, static_cast<UINT>(i), &item) != FALSE;
        g_wantedCommand = 0;
        if (!bFound) {
            ::EndMenu();
        } else {
            const POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
            platform::WinInjectMouseMove(at.x, at.y);
            platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
            platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
        }
    }
    return ::CallWindowProc(g_frameProc, hWnd, msg, wParam, lParam);
}

class PageTabsTest : public ShowAppTest {
protected:
    // A new presentation of four slides in the slide view, its page tabs brought up to date.
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        Command(ID_NEW_PRESENTATION);
        m_pView = dynamic_cast<CSlideView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
        while (m_pDoc->GetSlideCount() < 4) {
            auto* pSlide = new CSlideFrame;
            pSlide->SetBackground(m_pDoc->GetDefaultSlideBackground());
            m_pDoc->AddFrameToGroup(pSlide, m_pDoc->GetSlideGroup(), nullptr);
        }
        auto* pDesktop = dynamic_cast<WDesktopPageView*>(m_pView->GetParent());
        ASSERT_NE(pDesktop, nullptr);
        ASSERT_NE(pDesktop->GetTabArea(), nullptr);
        m_pTabs = pDesktop->GetTabArea()->GetSheetTabs();
        ASSERT_NE(m_pTabs, nullptr);
        m_pTabs->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        platform::WinPumpMessages();
        ASSERT_EQ(m_pTabs->GetTabCount(), 4);
    }
    // A right click in the middle of the tab, choosing the command from the menu that opens
    // (0: closing the menu). The slides then left, in order.
    std::vector<CPageFrame*> rightClickTab(int nTab, UINT nCommand)
    {
        POINT corners[4];
        m_pTabs->GetTabCorners(nTab, corners);
        POINT at{(corners[0].x + corners[3].x) / 2, (corners[0].y + corners[1].y) / 2};
        m_pTabs->ClientToScreen(&at);
        HWND hFrame = MainFrame()->m_hWnd;
        g_openMenu = nullptr;
        g_menuItems.clear();
        g_counter = ::GetDlgItem(m_pTabs->m_hWnd, WSheetTabWnd::ID_COUNTER);
        g_counterAtMenu.clear();
        g_wantedCommand = nCommand;
        g_frameProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pickingMenuProc)));
        platform::WinInjectMouseMove(at.x, at.y);
        platform::WinInjectMouseButton(VK_RBUTTON, true, at.x, at.y);
        platform::WinInjectMouseButton(VK_RBUTTON, false, at.x, at.y);
        platform::WinPumpMessages();
        ::SetWindowLongPtr(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
        std::vector<CPageFrame*> slides;
        for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
            slides.push_back(m_pDoc->GetSlide(i));
        return slides;
    }

    CSlideView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    WSheetTabWnd* m_pTabs = nullptr;
};

// The right click on the third tab shows the third slide and opens the tabs' menu, the counter
// already naming that slide; Delete Slide there deletes that slide, not the one shown before
// the click.
TEST_F(PageTabsTest, ARightClickOnATabShowsThatSlideAndItsMenuActsOnIt)
{
    std::vector<CPageFrame*> before;
    for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
        before.push_back(m_pDoc->GetSlide(i));
    ASSERT_EQ(m_pDoc->GetCurrentSlideIndex(), 0);

    const struct {
        const char* step;
        int nTab;
        UINT nCommand;
        const char* counterAtMenu; // the tabs' counter while the menu is open
        int nCurrentAfter;
        std::vector<CPageFrame*> slidesAfter;
    } cases[] = {
        {"menu closed", 2, 0, "3/4", 2, before},
        {"delete slide", 1, ID_SLIDE_DELETE, "2/4", 1, {before[0], before[2], before[3]}},
    };
    for (const auto& c : cases) {
        m_pDoc->SelectSlide(0);
        // An idle pass brings the tabs and their counter to the first slide.
        MainFrame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        ASSERT_EQ(m_pTabs->GetCurrentTab(), 0) << c.step;
        const std::vector<CPageFrame*> left = rightClickTab(c.nTab, c.nCommand);
        ASSERT_NE(g_openMenu, nullptr) << c.step;
        const std::vector<UINT> items{kInsertSlides, ID_SLIDE_DELETE, 0, kShowFromCurrentSlide};
        EXPECT_EQ(g_menuItems, items) << c.step;
        EXPECT_EQ(g_counterAtMenu, c.counterAtMenu) << c.step;
        EXPECT_EQ(left, c.slidesAfter) << c.step;
        EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), c.nCurrentAfter) << c.step;
        EXPECT_EQ(m_pView->GetActivePage(), m_pDoc->GetSlide(c.nCurrentAfter)) << c.step;
    }
    EXPECT_EQ(Exit(), 0);
}

} // namespace
