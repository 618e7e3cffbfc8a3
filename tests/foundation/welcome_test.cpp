// The welcome screen: when it appears, its size without a picture, painting, the messages that
// close it and the 1.5 s it stays after its first paint (virtual clock).
#include "foundation/welcome.h"

#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WelcomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        m_library = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ASSERT_NE(m_library, nullptr);
        ResSetResourceInstance(m_library);
        m_module = LoadLibrary("FndTest");
        ASSERT_NE(m_module, nullptr);
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        // The texts of the about box tests serve here too; the pictures are the button image.
        m_info = WelcomeInfo{GetDesktopWindow(), m_module, 100, 100, 100, 0, m_module, 502, 500, 501, 510, 2, 512, 1, 520};
    }
    void TearDown() override
    {
        WelcomeClose();
        platform::ClockUseReal();
        ResSetResourceInstance(nullptr);
        FreeLibrary(m_library);
        FreeLibrary(m_module);
        platform::WinTestClearAnswers();
    }

    HINSTANCE m_library = nullptr;
    HMODULE m_module = nullptr;
    WelcomeInfo m_info = {};
};

TEST_F(WelcomeTest, HiddenOrMinimisedStartsShowNone)
{
    for (int command : {0, 2, 6, 7})
        EXPECT_EQ(WelcomeShow(&m_info, command), nullptr) << command;
    HWND window = WelcomeShow(&m_info, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    char caption[64] = {};
    GetWindowText(window, caption, sizeof(caption));
    EXPECT_STREQ(caption, "Vistelle");
    EXPECT_EQ(WelcomeShow(&m_info, 1), nullptr); // one at a time
}

TEST_F(WelcomeTest, ClosingWaitsUntilOneAndAHalfSecondsAfterTheFirstPaint)
{
    DWORD shown = GetTickCount();
    HWND window = WelcomeShow(&m_info, 1);
    ASSERT_NE(window, nullptr);
    platform::ClockAdvance(200);
    WelcomeClose();
    EXPECT_EQ(GetTickCount() - shown, 1500u);
    EXPECT_FALSE(IsWindow(window));
    // Closed already: nothing to wait for.
    DWORD before = GetTickCount();
    WelcomeClose();
    EXPECT_EQ(GetTickCount(), before);
}

TEST_F(WelcomeTest, WithoutAPictureTheAreaIs300By400AndTheFaceIsPainted)
{
    m_info.picture256 = m_info.picture16 = m_info.pictureMono = 999;
    HWND window = WelcomeShow(&m_info, 1);
    ASSERT_NE(window, nullptr);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_GT(client.right, 300);
    EXPECT_GT(client.bottom, 400);
    HDC hdc = GetDC(window);
    EXPECT_EQ(GetPixel(hdc, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(hdc, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(hdc, client.right - 2, client.bottom - 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(hdc, client.right / 2, client.bottom - 20), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(window, hdc);
    // Centred on the screen.
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_LE(std::abs(frame.left + frame.right - GetSystemMetrics(SM_CXSCREEN)), 1);
}

TEST_F(WelcomeTest, CancelModeDisablingAndTheQueryMessage)
{
    HWND window = WelcomeShow(&m_info, 1);
    ASSERT_NE(window, nullptr);
    int32_t flag = 5;
    EXPECT_EQ(SendMessage(window, kWelcomeQueryMessage, 0, reinterpret_cast<LPARAM>(&flag)), 1);
    EXPECT_EQ(flag, 0);
    SendMessage(window, WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    window = WelcomeShow(&m_info, 1);
    ASSERT_NE(window, nullptr);
    EnableWindow(window, FALSE);
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
