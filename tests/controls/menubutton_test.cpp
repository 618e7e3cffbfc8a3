// The menu button: opening by click, Space and mnemonic, the reopen guard, the notifications to
// the parent, the commands to the target, and the drawn caption and triangle.
#include "controls/menubutton.h"
#include "controls_fixture.h"

#include "platform/framework/msgmap.h"
#include "platform/window/display.h"
#include "platform/window/menu.h"
#include "tests/support/input.h"

#include <functional>
#include <vector>

namespace {

constexpr int IDC_MENU_BUTTON = 560;
constexpr UINT ID_FIRST_ITEM = 40001;

// The target of the menu's commands: it records them, and answers each open menu with the
// next step (Escape when there is none).
class CMenuTarget : public CWnd {
public:
    std::vector<UINT> m_commands;
    std::vector<std::function<void()>> m_steps;
    int m_nMenusShown = 0;

protected:
    LRESULT OnEnterIdle(WPARAM wParam, LPARAM)
    {
        if (wParam != MSGF_MENU)
            return 0;
        if (m_steps.empty()) {
            platform::WinInjectKey(VK_ESCAPE, true);
            platform::WinInjectKey(VK_ESCAPE, false);
            return 0;
        }
        auto step = m_steps.front();
        m_steps.erase(m_steps.begin());
        step();
        return 0;
    }
    LRESULT OnInitMenuPopup(WPARAM, LPARAM)
    {
        ++m_nMenusShown;
        return 0;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuTarget, CWnd)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

class MenuButtonTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(m_target.CreateEx(0, CWnd::AfxRegisterWndClass(0), "Target", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr));
        ASSERT_TRUE(m_menu.CreatePopupMenu());
        m_menu.AppendMenu(MF_STRING, ID_FIRST_ITEM, "&First");
        m_menu.AppendMenu(MF_STRING, ID_FIRST_ITEM + 1, "&Second");
        ASSERT_TRUE(m_button.Create("&Options", WS_VISIBLE | WS_TABSTOP, RECT{10, 110, 130, 134},
                                    CWnd::FromHandle(m_hDialog), IDC_MENU_BUTTON, &m_menu, &m_target));
        Pump();
        TakeCommands();
    }
    void TearDown() override
    {
        m_button.DestroyWindow();
        m_target.DestroyWindow();
        ControlsFixture::TearDown();
    }
    void click()
    {
        testing_support::MousePress(m_button.m_hWnd, 20, 12);
        testing_support::MouseRelease(m_button.m_hWnd, 20, 12);
        Pump();
    }
    // The button's pixel at a client point, after any paint it owes.
    COLORREF pixel(int x, int y)
    {
        m_button.UpdateWindow();
        HDC hdc = ::GetDC(m_button.m_hWnd);
        const COLORREF c = ::GetPixel(hdc, x, y);
        ::ReleaseDC(m_button.m_hWnd, hdc);
        return c;
    }

    CMenuTarget m_target;
    CMenu m_menu;
    WMenuButton m_button;
};

TEST_F(MenuButtonTest, AClickOpensTheMenuBelowTheButtonAndItsCommandGoesToTheTarget)
{
    bool bPressedWhileOpen = false;
    m_target.m_steps.push_back([&] {
        bPressedWhileOpen = m_button.IsPressed() != FALSE;
        platform::WinInjectKey(VK_DOWN, true);
        platform::WinInjectKey(VK_DOWN, false);
        platform::WinInjectKey(VK_RETURN, true);
        platform::WinInjectKey(VK_RETURN, false);
    });
    click();
    EXPECT_TRUE(bPressedWhileOpen);
    EXPECT_FALSE(m_button.IsPressed());
    EXPECT_EQ(m_target.m_nMenusShown, 1);
    EXPECT_EQ(m_target.m_commands, std::vector<UINT>{ID_FIRST_ITEM});
    EXPECT_EQ(TakeCodes(IDC_MENU_BUTTON),
              (std::vector<int>{WMenuButton::NOTIFY_MENU_OPEN, WMenuButton::NOTIFY_MENU_CLOSE}));
    EXPECT_EQ(::GetFocus(), m_button.m_hWnd);
}

TEST_F(MenuButtonTest, APressWithin50MsOfTheCloseDoesNotReopen)
{
    click();
    ASSERT_EQ(m_target.m_nMenusShown, 1);
    Wait(0);
    click();
    EXPECT_EQ(m_target.m_nMenusShown, 1) << "the press that closed the menu";
    testing_support::PassDoubleClickTime();
    click();
    EXPECT_EQ(m_target.m_nMenusShown, 2);
}

TEST_F(MenuButtonTest, KeysOpenTheMenu)
{
    struct Case {
        const char* name;
        UINT message;
        UINT key;
        bool opens;
    } const cases[] = {
        {"space released", WM_KEYUP, VK_SPACE, true},
        {"the mnemonic's key", WM_SYSKEYUP, 'O', true},
        {"the mnemonic's key by WM_KEYUP", WM_KEYUP, 'O', true},
        {"a lower-case code does not match", WM_SYSKEYUP, 'o', false},
        {"another letter", WM_SYSKEYUP, 'P', false},
    };
    for (const Case& c : cases) {
        const int nBefore = m_target.m_nMenusShown;
        m_button.SendMessage(c.message, c.key, 0);
        Pump();
        EXPECT_EQ(m_target.m_nMenusShown - nBefore, c.opens ? 1 : 0) << c.name;
    }
    m_button.SetWindowText("Ends in &");
    m_button.SendMessage(WM_SYSKEYUP, 0, 0);
    EXPECT_EQ(m_target.m_nMenusShown, 3) << "a caption ending in & never matches";
}

TEST_F(MenuButtonTest, WithoutAMenuItStillTellsItsParent)
{
    m_button.SetMenu(nullptr, nullptr);
    m_button.ShowMenu();
    Pump();
    EXPECT_EQ(TakeCodes(IDC_MENU_BUTTON),
              (std::vector<int>{WMenuButton::NOTIFY_MENU_OPEN, WMenuButton::NOTIFY_MENU_CLOSE}));
    EXPECT_EQ(m_button.SendMessage(WM_GETDLGCODE), DLGC_BUTTON);
}

TEST_F(MenuButtonTest, DrawsItsFrameCaptionAndTriangle)
{
    RECT rc{};
    m_button.GetClientRect(&rc);
    EXPECT_EQ(pixel(0, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT)) << "outer frame, top left";
    EXPECT_EQ(pixel(rc.right - 1, rc.bottom - 1), ::GetSysColor(COLOR_WINDOWFRAME)) << "outer frame, bottom right";
    EXPECT_EQ(pixel(rc.right - 2, rc.bottom - 2), ::GetSysColor(COLOR_BTNSHADOW)) << "inner frame";
    // Something in the text colour between the frames: the caption and the triangle.
    int nText = 0;
    for (int y = 2; y < rc.bottom - 2; ++y)
        for (int x = 2; x < rc.right - 2; ++x)
            nText += pixel(x, y) == ::GetSysColor(COLOR_BTNTEXT);
    EXPECT_GT(nText, 0);

    // Disabled: the embossed look, no text colour left.
    m_button.EnableWindow(FALSE);
    int nShadow = 0;
    int nLeftInText = 0;
    for (int y = 2; y < rc.bottom - 2; ++y)
        for (int x = 2; x < rc.right - 2; ++x) {
            const COLORREF c = pixel(x, y);
            nShadow += c == ::GetSysColor(COLOR_BTNSHADOW);
            nLeftInText += c == ::GetSysColor(COLOR_BTNTEXT);
        }
    EXPECT_GT(nShadow, 0);
    EXPECT_EQ(nLeftInText, 0);
}

} // namespace
