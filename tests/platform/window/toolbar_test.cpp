// The tool bar: buttons laid out from the left, clicks told to the parent with the button's
// command, check buttons that toggle and check-group buttons of which one stays checked.
#include "commctrl_test.h"

#include <iterator>

namespace {

enum { kOpen = 301, kList = 302, kDetails = 303, kBold = 304 };

class ToolbarTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        auto notices = handler();
        handler() = [this, notices](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
            if (hwnd == parent && msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == bar) {
                commands.push_back(LOWORD(wParam));
                return true;
            }
            return notices(hwnd, msg, wParam, lParam, result);
        };
        bar = control(TOOLBARCLASSNAME, "", 0, 0, 0, 300, 30, 90);
        ASSERT_NE(bar, nullptr);
        const TBBUTTON buttons[] = {
            {0, kOpen, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, reinterpret_cast<INT_PTR>("Open")},
            {0, 0, 0, TBSTYLE_SEP, {}, 0, 0},
            {2, kList, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, {}, 0, reinterpret_cast<INT_PTR>("List")},
            {3, kDetails, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, reinterpret_cast<INT_PTR>("Details")},
            {0, kBold, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, reinterpret_cast<INT_PTR>("Bold")},
        };
        SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        ASSERT_TRUE(SendMessage(bar, TB_ADDBUTTONS, std::size(buttons), reinterpret_cast<LPARAM>(buttons)));
    }

    RECT itemRect(int command) const
    {
        RECT r{};
        SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(SendMessage(bar, TB_COMMANDTOINDEX, command, 0)),
                    reinterpret_cast<LPARAM>(&r));
        return r;
    }
    void clickButton(int command)
    {
        const RECT r = itemRect(command);
        click(bar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    LRESULT checked(int command) const { return SendMessage(bar, TB_ISBUTTONCHECKED, command, 0); }

    HWND bar = nullptr;
    std::vector<int> commands;
};

TEST_F(ToolbarTest, ButtonsStandInARowAndAreFoundByCommand)
{
    EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, kDetails, 0), 3);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 999, 0), -1);
    TBBUTTON details{};
    ASSERT_TRUE(SendMessage(bar, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&details)));
    EXPECT_EQ(details.iBitmap, 3);
    EXPECT_EQ(details.idCommand, kDetails);
    EXPECT_FALSE(SendMessage(bar, TB_GETBUTTON, 5, reinterpret_cast<LPARAM>(&details)));
    RECT previous{};
    for (int i = 0; i < 5; ++i) {
        RECT r{};
        ASSERT_TRUE(SendMessage(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)));
        EXPECT_EQ(r.left, previous.right) << i;
        EXPECT_GT(r.right, r.left) << i;
        previous = r;
    }
    const RECT list = itemRect(kList), details2 = itemRect(kDetails);
    EXPECT_GT(details2.right - details2.left, list.right - list.left) << "a longer text makes a wider button";
}

// Clicks tell the parent the command; a press released off the button tells nothing.
TEST_F(ToolbarTest, ClicksCheckTheGroupsButtonAndToggleCheckButtons)
{
    struct Step {
        int command;
        LRESULT list, details, bold;
    };
    const Step steps[] = {
        {kDetails, 0, 1, 0},
        {kDetails, 0, 1, 0}, // a checked group button stays checked
        {kBold, 0, 1, 1},
        {kList, 1, 0, 1},
        {kBold, 1, 0, 0},
        {kOpen, 1, 0, 0},
    };
    std::vector<int> expected;
    for (const Step& s : steps) {
        clickButton(s.command);
        expected.push_back(s.command);
        EXPECT_EQ(checked(kList), s.list) << s.command;
        EXPECT_EQ(checked(kDetails), s.details) << s.command;
        EXPECT_EQ(checked(kBold), s.bold) << s.command;
    }
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(checked(kOpen), 0);
    EXPECT_EQ(checked(999), -1);

    commands.clear();
    const RECT r = itemRect(kDetails);
    press(bar, r.left + 2, r.top + 2);
    moveTo(bar, 299, 29);
    release(bar, 299, 29);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(checked(kDetails), 0);
}

TEST_F(ToolbarTest, CheckingByMessageClearsTheRestOfTheGroupWithoutTelling)
{
    EXPECT_TRUE(SendMessage(bar, TB_CHECKBUTTON, kDetails, MAKELONG(TRUE, 0)));
    EXPECT_EQ(checked(kDetails), 1);
    EXPECT_EQ(checked(kList), 0);
    EXPECT_TRUE(SendMessage(bar, TB_CHECKBUTTON, kDetails, MAKELONG(FALSE, 0)));
    EXPECT_EQ(checked(kDetails), 0);
    EXPECT_FALSE(SendMessage(bar, TB_CHECKBUTTON, 999, MAKELONG(TRUE, 0)));
    EXPECT_TRUE(commands.empty());
}

} // namespace
