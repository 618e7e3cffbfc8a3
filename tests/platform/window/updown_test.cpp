// The up-down control: range and position by message, clicks on its arrows asked of the parent
// and told as scroll messages, wrapping, repeating and accelerating while held, the buddy edit
// that shows and gives the position, and the arrows drawn.
#include "commctrl_test.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class UpDownTest : public CommonControlTest {
protected:
    void make(DWORD style, bool withBuddy = false)
    {
        if (withBuddy)
            buddy = control("Edit", "", WS_BORDER, 10, 10, 80, 24, 60);
        ud = control(UPDOWN_CLASS, "", style, 100, 10, 16, 24, 61);
        ASSERT_NE(ud, nullptr);
        SendMessage(ud, UDM_SETRANGE32, 0, 10);
        clearLog();
        notices.clear();
    }
    int pos() const { return static_cast<int>(SendMessage(ud, UDM_GETPOS32, 0, 0)); }
    void clickArrow(bool up)
    {
        RECT r;
        GetClientRect(ud, &r);
        click(ud, r.right / 2, up ? 2 : r.bottom - 3);
    }
    std::vector<std::pair<int, int>> scrolls() const
    {
        std::vector<std::pair<int, int>> out;
        for (const LoggedMessage& m : log())
            if (m.hwnd == parent && m.msg == WM_VSCROLL && reinterpret_cast<HWND>(m.lParam) == ud)
                out.emplace_back(LOWORD(m.wParam), static_cast<short>(HIWORD(m.wParam)));
        return out;
    }

    HWND ud = nullptr;
    HWND buddy = nullptr;
};

TEST_F(UpDownTest, RangeAndPositionByMessage)
{
    make(0);
    EXPECT_EQ(SendMessage(ud, UDM_SETPOS32, 0, 7), 0);
    EXPECT_EQ(pos(), 7);
    SendMessage(ud, UDM_SETPOS32, 0, 99);
    EXPECT_EQ(pos(), 10) << "kept within the range";
    SendMessage(ud, UDM_SETRANGE, 0, MAKELPARAM(5, -5)); // maximum 5, minimum -5
    EXPECT_EQ(SendMessage(ud, UDM_GETRANGE, 0, 0), MAKELONG(5, static_cast<WORD>(-5)));
    EXPECT_EQ(pos(), 5);
    int low = 0, high = 0;
    SendMessage(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, 5);
    EXPECT_EQ(LOWORD(SendMessage(ud, UDM_GETPOS, 0, 0)), 5);
    EXPECT_EQ(HIWORD(SendMessage(ud, UDM_GETPOS, 0, 0)), 0) << "no error without a buddy";
    EXPECT_TRUE(scrolls().empty());
}

TEST_F(UpDownTest, ArrowClicksAreAskedOfTheParentThenToldAndEnd)
{
    make(0);
    SendMessage(ud, UDM_SETPOS32, 0, 4);
    clickArrow(true);
    EXPECT_EQ(pos(), 5);
    ASSERT_EQ(of(UDN_DELTAPOS).size(), 1u);
    EXPECT_EQ(of(UDN_DELTAPOS)[0].item, 4) << "the position before";
    EXPECT_EQ(static_cast<int>(of(UDN_DELTAPOS)[0].newState), 1) << "the delta";
    EXPECT_EQ(scrolls(), (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, 5}, {SB_ENDSCROLL, 5}}));

    clickArrow(false);
    EXPECT_EQ(pos(), 4);
    answer = [](const Notice& n, NMHDR*) { return n.code == UDN_DELTAPOS ? 1 : 0; };
    clickArrow(false);
    EXPECT_EQ(pos(), 4) << "refused";
    // The parent may change the step.
    answer = [](const Notice& n, NMHDR* header) {
        if (n.code == UDN_DELTAPOS)
            reinterpret_cast<NMUPDOWN*>(header)->iDelta = 3;
        return 0;
    };
    clickArrow(true);
    EXPECT_EQ(pos(), 7);
}

TEST_F(UpDownTest, TheEndsStopOrWrap)
{
    for (bool wrap : {false, true}) {
        make(wrap ? UDS_WRAP : 0);
        SendMessage(ud, UDM_SETPOS32, 0, 10);
        clickArrow(true);
        EXPECT_EQ(pos(), wrap ? 0 : 10) << wrap;
        SendMessage(ud, UDM_SETPOS32, 0, 0);
        clickArrow(false);
        EXPECT_EQ(pos(), wrap ? 10 : 0) << wrap;
        DestroyWindow(ud);
    }
}

TEST_F(UpDownTest, AHeldArrowRepeatsAndAcceleratesAsAsked)
{
    make(0);
    SendMessage(ud, UDM_SETRANGE32, 0, 1000);
    UDACCEL accels[] = {{0, 1}, {1, 10}};
    EXPECT_TRUE(SendMessage(ud, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accels)));
    RECT r;
    GetClientRect(ud, &r);
    press(ud, r.right / 2, 2);
    EXPECT_EQ(pos(), 1);
    run(450);
    EXPECT_EQ(pos(), 1) << "nothing before the delay";
    run(100); // 500 ms: the first repeat
    EXPECT_EQ(pos(), 2);
    run(500); // up to 1000 ms held: steps of 1
    int atOneSecond = pos();
    run(200);
    EXPECT_EQ(pos(), atOneSecond + 20) << "after a second held, steps of 10";
    release(ud, r.right / 2, 2);
    int released = pos();
    run(500);
    EXPECT_EQ(pos(), released);
    EXPECT_EQ(scrolls().back().first, SB_ENDSCROLL);
}

TEST_F(UpDownTest, TheBuddyShowsThePositionGivesItBackAndTakesArrowKeys)
{
    make(UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_ALIGNRIGHT, true);
    SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(ud, UDM_GETBUDDY, 0, 0)), buddy);
    RECT b, u;
    GetWindowRect(buddy, &b);
    GetWindowRect(ud, &u);
    EXPECT_EQ(u.left, b.right) << "placed against the buddy's right side";
    EXPECT_EQ(b.right - b.left, 80 - 16) << "the buddy gave up the room";

    SendMessage(ud, UDM_SETPOS32, 0, 3);
    EXPECT_EQ(text(buddy), "3");
    SetWindowText(buddy, "8");
    EXPECT_EQ(pos(), 8) << "the buddy's number wins";
    SetFocus(buddy);
    key(VK_UP);
    EXPECT_EQ(text(buddy), "9");
    SetWindowText(buddy, "many");
    BOOL error = FALSE;
    SendMessage(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
    EXPECT_TRUE(error) << "not a number";

    SendMessage(ud, UDM_SETRANGE32, 0, 5000);
    SendMessage(ud, UDM_SETPOS32, 0, 1234);
    EXPECT_EQ(text(buddy), "1,234");
    EXPECT_EQ(pos(), 1234) << "the separators are read back";
    SendMessage(ud, UDM_SETBASE, 16, 0);
    EXPECT_EQ(text(buddy), "0x04D2");
}

TEST_F(UpDownTest, AnAutoBuddyIsThePreviousWindow)
{
    make(UDS_AUTOBUDDY | UDS_SETBUDDYINT, true);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(ud, UDM_GETBUDDY, 0, 0)), buddy);
    EXPECT_EQ(text(buddy), "0");
}

TEST_F(UpDownTest, BothArrowsAreDrawnAndThePressedOneSinks)
{
    make(0);
    UpdateWindow(ud);
    RECT r;
    GetClientRect(ud, &r);
    RECT upper{0, 0, r.right, r.bottom / 2}, lower{0, r.bottom / 2, r.right, r.bottom};
    COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    EXPECT_GT(countColour(ud, upper, ink), 3) << "an arrow glyph";
    EXPECT_GT(countColour(ud, lower, ink), 3);
    COLORREF raised = pixel(ud, 0, 0);
    EXPECT_NE(raised, GetSysColor(COLOR_BTNFACE)) << "a raised edge";
    press(ud, r.right / 2, 2);
    UpdateWindow(ud);
    EXPECT_NE(pixel(ud, 0, 0), raised) << "pressed";
    EXPECT_EQ(pixel(ud, 0, r.bottom - 1), GetSysColor(COLOR_3DDKSHADOW)) << "the lower button stays raised";
    release(ud, r.right / 2, 2);
}

} // namespace
