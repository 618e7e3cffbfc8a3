// The display backends: choosing one, the headless backend's idle handler and screen PNGs.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(DisplayChoice, TheVariableWinsElseADisplayServerMeansSdl)
{
    struct Case {
        const char* requested;
        bool hasDisplay;
        std::string expected;
    };
    const Case cases[] = {{"headless", true, "headless"}, {"sdl", false, "sdl"}, {nullptr, true, "sdl"},
                          {nullptr, false, "headless"},   {"", true, "sdl"}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::DisplayChooseBackend(c.requested, c.hasDisplay), c.expected)
            << (c.requested ? c.requested : "(unset)") << " " << c.hasDisplay;
}

TEST(DisplayChoice, UnknownBackendsAreRefusedAndLeaveNothingInstalled)
{
    EXPECT_FALSE(platform::DisplayUse("framebuffer"));
    EXPECT_STREQ(platform::DisplayBackendName(), "");
    EXPECT_EQ(platform::WinGetDisplayDriver(), nullptr);
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        platform::ClockUseVirtual(start, 5000);
        ASSERT_TRUE(platform::DisplayUse("headless"));
    }
    void TearDown() override
    {
        platform::HeadlessSetIdleHandler(nullptr);
        platform::DisplayShutdown();
        platform::ClockUseReal();
    }
};

TEST_F(Headless, TheIdleHandlerFeedsAMessageLoopThatWouldWaitForever)
{
    EXPECT_STREQ(platform::DisplayBackendName(), "headless");
    int calls = 0;
    platform::HeadlessSetIdleHandler([&]() {
        ++calls;
        PostQuitMessage(calls);
        return true;
    });
    platform::WinPumpMessages();
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(calls, 1);
}

TEST_F(Headless, TheScreenIsSavedAsAPng)
{
    HDC dc = GetDC(nullptr);
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(nullptr, dc);
    const char* tmp = std::getenv("VISTELLE_TEST_TMP");
    std::string dir = tmp && *tmp ? tmp : "/tmp";
    std::string cmd = "mkdir -p '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string path = dir + "/screen.png";
    ASSERT_TRUE(platform::DisplaySaveScreenPng(path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof(head), f), sizeof(head));
    std::fclose(f);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
    // IHDR: width and height, big-endian.
    unsigned width = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    unsigned height = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    EXPECT_EQ(static_cast<int>(width), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(static_cast<int>(height), GetSystemMetrics(SM_CYSCREEN));
    std::remove(path.c_str());
}

TEST_F(Headless, ResizingTheScreenChangesTheMetricsAndKeepsMaximisedWindowsFilling)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ResizeProbe";
    RegisterClass(&wc);
    HWND w = CreateWindow("ResizeProbe", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    platform::WinScreenResize(800, 600);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 808);
    platform::WinScreenResize(1024, 768);
    DestroyWindow(w);
    UnregisterClass("ResizeProbe", nullptr);
}

} // namespace
