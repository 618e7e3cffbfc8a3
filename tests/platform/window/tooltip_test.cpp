// Tool tips: tools over rectangles and windows, the tip shown below the pointer after the
// initial delay with the tool's text (its own or asked of its window), hidden by a press, by
// deactivation or by removing the tool, and drawn in the information colours.
#include "commctrl_test.h"

#include <cstdio>
#include <string>

namespace {

class ToolTipTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(tip, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(tip);
        CommonControlTest::TearDown();
    }
    TOOLINFO tool(UINT_PTR id, RECT rect, LPSTR text) const
    {
        TOOLINFO info{};
        info.cbSize = sizeof(info);
        info.hwnd = parent;
        info.uId = id;
        info.rect = rect;
        info.lpszText = text;
        return info;
    }
    void add(UINT_PTR id, RECT rect, LPSTR text)
    {
        TOOLINFO info = tool(id, rect, text);
        ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    }
    // Relays a mouse message at a client point of the parent, as its owner's message loop does.
    void relay(UINT message, int x, int y)
    {
        MSG msg{};
        msg.hwnd = parent;
        msg.message = message;
        msg.lParam = MAKELPARAM(x, y);
        SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    std::string shown() const { return IsWindowVisible(tip) ? text(tip) : std::string("<hidden>"); }

    HWND tip = nullptr;
};

TEST_F(ToolTipTest, TheTipShowsAfterTheDelayBelowThePointerAndAPressHidesIt)
{
    add(1, RECT{10, 10, 60, 40}, const_cast<char*>("Rotate"));
    add(2, RECT{100, 10, 150, 40}, const_cast<char*>("Skew"));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    relay(WM_MOUSEMOVE, 20, 20);
    run(400);
    EXPECT_EQ(shown(), "<hidden>") << "before the initial delay";
    run(200);
    EXPECT_EQ(shown(), "Rotate");
    RECT r;
    GetWindowRect(tip, &r);
    POINT pointer{20, 20};
    ClientToScreen(parent, &pointer);
    EXPECT_EQ(r.left, pointer.x);
    EXPECT_GT(r.top, pointer.y) << "below the pointer";
    EXPECT_EQ(screenPixel(r.left + 2, r.bottom - 2), GetSysColor(COLOR_INFOBK));

    relay(WM_LBUTTONDOWN, 20, 20);
    EXPECT_EQ(shown(), "<hidden>");
    relay(WM_MOUSEMOVE, 110, 20);
    run(600);
    EXPECT_EQ(shown(), "Skew") << "the next tool";
    relay(WM_MOUSEMOVE, 80, 20);
    EXPECT_EQ(shown(), "<hidden>") << "off every tool";
}

TEST_F(ToolTipTest, ADeactivatedTipStaysHidden)
{
    add(1, RECT{10, 10, 60, 40}, const_cast<char*>("Rotate"));
    SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
    relay(WM_MOUSEMOVE, 20, 20);
    run(600);
    EXPECT_EQ(shown(), "<hidden>");
    SendMessage(tip, TTM_ACTIVATE, TRUE, 0);
    relay(WM_MOUSEMOVE, 21, 20);
    relay(WM_MOUSEMOVE, 80, 20);
    relay(WM_MOUSEMOVE, 20, 20);
    run(600);
    EXPECT_EQ(shown(), "Rotate");
}

TEST_F(ToolTipTest, ACallbackToolAsksItsWindowEachTimeItShows)
{
    add(7, RECT{10, 10, 60, 40}, LPSTR_TEXTCALLBACK);
    int asked = 0;
    handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
        if (hwnd != parent || msg != WM_NOTIFY)
            return false;
        auto* request = reinterpret_cast<TOOLTIPTEXT*>(lParam);
        EXPECT_EQ(request->hdr.code, TTN_NEEDTEXT);
        EXPECT_EQ(request->hdr.idFrom, 7u);
        EXPECT_EQ(request->hdr.hwndFrom, tip);
        std::string answer = "Answer " + std::to_string(++asked);
        std::snprintf(request->szText, sizeof(request->szText), "%s", answer.c_str());
        *result = 0;
        return true;
    };
    relay(WM_MOUSEMOVE, 20, 20);
    run(600);
    EXPECT_EQ(shown(), "Answer 1");
    relay(WM_MOUSEMOVE, 80, 20);
    relay(WM_MOUSEMOVE, 20, 20);
    run(600);
    EXPECT_EQ(shown(), "Answer 2");
}

TEST_F(ToolTipTest, ToolsAreUpdatedMovedAndRemovedByWindowAndId)
{
    add(1, RECT{10, 10, 60, 40}, const_cast<char*>("Rotate"));
    TOOLINFO info = tool(1, RECT{200, 100, 250, 140}, const_cast<char*>("Turn"));
    SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
    SendMessage(tip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
    relay(WM_MOUSEMOVE, 20, 20);
    run(600);
    EXPECT_EQ(shown(), "<hidden>") << "the tool moved away";
    relay(WM_MOUSEMOVE, 210, 110);
    run(600);
    EXPECT_EQ(shown(), "Turn");
    SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(shown(), "<hidden>") << "removing the shown tool hides the tip";
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    relay(WM_MOUSEMOVE, 211, 110);
    run(600);
    EXPECT_EQ(shown(), "<hidden>");
}

} // namespace
