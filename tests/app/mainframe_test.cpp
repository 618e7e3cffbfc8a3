// The main frame in the running program: the default font of new text comes from the stored
// font name, and the current tool of the active view hears of every command outside the
// formatting set.
#include "tests/app/apptestsupport.h"
#include "tests/app/fakenativewindow.h"

#include "app/mainframe.h"
#include "controls/fontbox.h"
#include "fonts/fontmanager.h"
#include "objects/textattributes.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/display.h"
#include "views/showtool.h"
#include "views/showview.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;
constexpr UINT kBold = 105;

// A screen point of the frame's caption where the hit test answers the code; (-1, -1) when
// the caption has none.
POINT captionPoint(HWND hFrame, LRESULT nCode)
{
    RECT frame{};
    ::GetWindowRect(hFrame, &frame);
    for (int y = std::max(0, static_cast<int>(frame.top)); y < frame.top + 40; ++y)
        for (int x = frame.right - 1; x > frame.right - 120; --x)
            if (::SendMessage(hFrame, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == nCode)
                return POINT{x, y};
    return POINT{-1, -1};
}

void clickAt(POINT pt)
{
    platform::WinInjectMouseButton(VK_LBUTTON, true, pt.x, pt.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, pt.x, pt.y);
    platform::WinPumpMessages();
}

// On a desktop the frame fills the program's native window: its caption buttons act on that
// window, as any program's do, and the frame keeps filling it whatever its size.
TEST_F(ShowAppTest, OnADesktopTheFramesButtonsActOnTheNativeWindowWhichTheFrameFills)
{
    FakeNativeWindow native(1280, 960);
    // Even a normal placement of an older run leaves the frame filling the window.
    WriteProfile("[Windows]\nMainWindow=0,1,-1,-1,-1,-1,40,30,600,500\n");
    ASSERT_TRUE(Start());
    HWND hFrame = MainFrame()->m_hWnd;
    ASSERT_TRUE(::IsZoomed(hFrame));

    const POINT minimise = captionPoint(hFrame, HTMINBUTTON);
    ASSERT_GE(minimise.x, 0);
    clickAt(minimise);
    EXPECT_EQ(native.Commands(), std::vector<int>{SW_MINIMIZE});
    EXPECT_TRUE(::IsZoomed(hFrame));
    EXPECT_FALSE(::IsIconic(hFrame));

    // The maximise box of the maximised frame maximises the native window, then restores it.
    const POINT zoom = captionPoint(hFrame, HTMAXBUTTON);
    ASSERT_GE(zoom.x, 0);
    clickAt(zoom);
    clickAt(zoom);
    EXPECT_EQ(native.Commands(), (std::vector<int>{SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE}));
    EXPECT_TRUE(::IsZoomed(hFrame));

    // The native window's size is the screen's: the frame follows.
    platform::WinScreenResize(900, 700);
    platform::WinPumpMessages();
    RECT client{};
    ::GetClientRect(hFrame, &client);
    RECT frame{};
    ::GetWindowRect(hFrame, &frame);
    EXPECT_LE(frame.left, 0);
    EXPECT_GE(frame.right, 900);
    EXPECT_GE(frame.bottom, 700);
    Shoot("resized");
}

TEST_F(ShowAppTest, TheStoredFontNameChoosesTheDefaultFontOfNewText)
{
    // A name that no installed font has leaves the attributes' own font.
    WriteProfile("[Text]\nFont=No Such Face\n");
    ASSERT_TRUE(Start());
    CTextAttributes attrs;
    MainFrame()->GetDefaultTextAttributes(attrs);
    const int32_t nOwn = CTextAttributes().m_nFont;
    EXPECT_EQ(attrs.m_nFont, nOwn);
    // Another installed font, named in other capitals.
    CWnd* pNames = MainFrame()->GetDescendantWindow(kFontNameComboId, TRUE);
    ASSERT_NE(pNames, nullptr);
    ASSERT_GT(pNames->SendMessage(CB_GETCOUNT), 1);
    FontNumber nOther = static_cast<FontNumber>(pNames->SendMessage(CB_GETITEMDATA, 0));
    if (nOther == nOwn)
        nOther = static_cast<FontNumber>(pNames->SendMessage(CB_GETITEMDATA, 1));
    FMFontInfo info{};
    ASSERT_TRUE(FMGetFontInfo(nOther, &info));
    std::string face = info.faceName;
    for (char& c : face)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Exit(), 0);

    WriteProfile("[Text]\nFont=" + face + "\n");
    ASSERT_TRUE(Start());
    MainFrame()->GetDefaultTextAttributes(attrs);
    EXPECT_EQ(attrs.m_nFont, nOther) << face;
    EXPECT_EQ(Exit(), 0);
}

// Counts what the frame tells it.
class CRecordingTool : public CShowTool {
public:
    void OnOtherCommand(CShowView* pView) override
    {
        ++m_nOther;
        m_pView = pView;
    }
    int m_nOther = 0;
    CShowView* m_pView = nullptr;
};

TEST_F(ShowAppTest, TheCurrentToolHearsOfCommandsOutsideTheFormattingSet)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    auto* pTool = new CRecordingTool;
    ASSERT_TRUE(pView->PushTool(pTool));
    Command(kBold);
    Command(kBold);
    EXPECT_EQ(pTool->m_nOther, 0) << "bold is a formatting command";
    Command(ID_VIEW_STATUS_BAR);
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_EQ(pTool->m_nOther, 2);
    EXPECT_EQ(pTool->m_pView, pView);
    EXPECT_EQ(pView->PopTool(), pTool);
    delete pTool;
    EXPECT_EQ(Exit(), 0);
}

// The main frame's procedure for the menu test: which pop-ups open, and, while a menu waits for
// input, the user's next click (when one is given) or the menu closed.
WNDPROC g_frameMenuProc = nullptr;
std::vector<HMENU> g_popupsOpened;
std::vector<POINT> g_nextClicks;

LRESULT CALLBACK clickingMenusProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITMENUPOPUP)
        g_popupsOpened.push_back(reinterpret_cast<HMENU>(wParam));
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU) {
        if (g_nextClicks.empty()) {
            ::EndMenu();
        } else {
            const POINT at = g_nextClicks.front();
            g_nextClicks.erase(g_nextClicks.begin());
            platform::WinInjectMouseMove(at.x, at.y);
            platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
            platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
        }
    }
    return ::CallWindowProc(g_frameMenuProc, hWnd, msg, wParam, lParam);
}

// A right click in the slide shows the view's context menu; the user then clicks File on the
// menu bar: that one click closes the context menu and opens the File menu.
TEST_F(ShowAppTest, TheClickOnTheMenuBarThatClosesAContextMenuOpensTheMenu)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    HWND hFrame = MainFrame()->m_hWnd;
    HMENU bar = ::GetMenu(hFrame);
    RECT file{};
    ASSERT_TRUE(::GetMenuItemRect(hFrame, bar, 0, &file));
    const RECT slide = ClientOnScreen(pView->m_hWnd);
    const POINT inSlide{(slide.left + slide.right) / 2, (slide.top + slide.bottom) / 2};

    g_popupsOpened.clear();
    g_nextClicks = {POINT{(file.left + file.right) / 2, (file.top + file.bottom) / 2}};
    g_frameMenuProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(clickingMenusProc)));
    platform::WinInjectMouseMove(inSlide.x, inSlide.y);
    platform::WinInjectMouseButton(VK_RBUTTON, true, inSlide.x, inSlide.y);
    platform::WinInjectMouseButton(VK_RBUTTON, false, inSlide.x, inSlide.y);
    platform::WinPumpMessages();
    ::SetWindowLongPtr(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameMenuProc));
    ASSERT_EQ(g_popupsOpened.size(), 2u) << "the context menu, then one more";
    EXPECT_EQ(g_popupsOpened[1], ::GetSubMenu(bar, 0)) << "the File menu";
    EXPECT_EQ(Exit(), 0);
}

} // namespace
