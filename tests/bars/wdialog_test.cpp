// The dialog base: templates from the module the dialog names, never the current resource
// module; tool tips of registered controls (relayed mouse messages, double clicks excepted); the
// title read from the template.
#include "tests/bars/barframe_fixture.h"

#include "controls/wdialog.h"
#include "platform/framework/app.h"
#include "platform/system/clock.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

namespace {

using bars_test::BarFrameTest;

constexpr UINT kAboutTemplate = 0x5021;   // caption "About %s", controls 100 ... IDOK
constexpr UINT kCaptionless = 0x5020;     // no caption

class CModuleDialog : public WDialog {
public:
    CModuleDialog(UINT id, HINSTANCE module) : WDialog(id, nullptr), m_module(module) {}
    CModuleDialog() = default;
    HINSTANCE GetResourceHandle() override { return m_module; }
    HINSTANCE m_module = nullptr;
};

class WDialogTest : public BarFrameTest {
protected:
    // The current resource module is the program's, which has no dialog templates.
    void SetUp() override
    {
        BarFrameTest::SetUp();
        AfxSetResourceHandle(nullptr);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(m_library);
        BarFrameTest::TearDown();
    }
    // A mouse message of a window, relayed through the dialog's filter.
    static void Relay(WDialog& dialog, HWND hwnd, UINT message, CPoint client)
    {
        MSG msg{};
        msg.hwnd = hwnd;
        msg.message = message;
        msg.lParam = MAKELPARAM(client.x, client.y);
        dialog.PreTranslateMessage(&msg);
    }
};

TEST_F(WDialogTest, TemplatesComeFromTheDialogsModule)
{
    CModuleDialog dialog;
    dialog.m_module = m_library;
    ASSERT_TRUE(dialog.Create(kAboutTemplate, nullptr));
    EXPECT_NE(dialog.GetDlgItem(IDOK), nullptr);
    // The current module is unchanged afterwards.
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    dialog.DestroyWindow();

    // Without a module of its own the dialog looks in the current module, which lacks it.
    CModuleDialog lost;
    EXPECT_FALSE(lost.Create(kAboutTemplate, nullptr));
    // Modal: a registered answer ends it at once.
    platform::WinTestAnswerDialog(kAboutTemplate, IDCANCEL);
    CModuleDialog modal(kAboutTemplate, m_library);
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
}

TEST_F(WDialogTest, ToolTipsShowForRegisteredControls)
{
    CModuleDialog dialog;
    dialog.m_module = m_library;
    EXPECT_FALSE(dialog.AddToolTip(IDOK, 21541)) << "no tool tip before the dialog exists";
    ASSERT_TRUE(dialog.Create(kAboutTemplate, nullptr));
    ASSERT_NE(dialog.ToolTip(), nullptr);
    CToolTipCtrl* first = dialog.ToolTip();
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.ToolTip(), first) << "a second initialisation keeps the tool tip";

    EXPECT_TRUE(dialog.AddToolTip(IDOK, 21541));
    EXPECT_FALSE(dialog.AddToolTip(999, 21541));
    const UINT none[] = {0};
    EXPECT_TRUE(dialog.AddToolTips(none, none));
    const UINT controls[] = {110, 0};
    const UINT strings[] = {21553, 0};
    EXPECT_TRUE(dialog.AddToolTips(controls, strings));
    EXPECT_EQ(first->GetToolCount(), 2);

    // A resting pointer over OK shows its tip after the delay.
    HWND ok = dialog.GetDlgItem(IDOK)->m_hWnd;
    Relay(dialog, ok, WM_MOUSEMOVE, CPoint(3, 3));
    platform::ClockAdvance(600);
    Pump();
    EXPECT_TRUE(first->IsWindowVisible());
    char text[64] = {};
    ::GetWindowText(first->m_hWnd, text, sizeof(text));
    EXPECT_STREQ(text, "Toolbar ");
    // A press hides it; a double click is not relayed and leaves it as it is.
    Relay(dialog, ok, WM_LBUTTONDOWN, CPoint(3, 3));
    EXPECT_FALSE(first->IsWindowVisible());
    Relay(dialog, ok, WM_MOUSEMOVE, CPoint(30, 5));
    Relay(dialog, dialog.GetDlgItem(110)->m_hWnd, WM_MOUSEMOVE, CPoint(3, 3));
    platform::ClockAdvance(600);
    Pump();
    ASSERT_TRUE(first->IsWindowVisible());
    Relay(dialog, dialog.GetDlgItem(110)->m_hWnd, WM_LBUTTONDBLCLK, CPoint(3, 3));
    EXPECT_TRUE(first->IsWindowVisible());
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.ToolTip(), nullptr);
}

TEST_F(WDialogTest, TheTitleComesFromTheTemplate)
{
    CModuleDialog about(kAboutTemplate, m_library);
    about.LoadTitleFromTemplate();
    EXPECT_EQ(about.m_title, "About %s");
    CModuleDialog captionless(kCaptionless, m_library);
    captionless.LoadTitleFromTemplate();
    EXPECT_EQ(captionless.m_title, "Vistelle");
    EXPECT_EQ(about.m_templateId, kAboutTemplate);
}

}  // namespace
