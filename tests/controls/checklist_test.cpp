// The check list: its messages, the user's toggles (told to the parent, those set by message
// not) and the boxes it draws.
#include "controls/checklist.h"
#include "plainctl_fixture.h"

#include "platform/window/controls.h"

#include <string>
#include <vector>

namespace {

constexpr int kListId = 720;
constexpr int kNames = 999;
constexpr int kOther = 5;

class CheckListTest : public PlainControlTest {
protected:
    void SetUp() override
    {
        PlainControlTest::SetUp();
        ASSERT_NE(CheckListRegisterClass(), 0);
        m_list = make(CHECKLIST_CLASS, WS_BORDER | WS_TABSTOP, 10, 10, 200, 120, kListId);
        ASSERT_NE(m_list, nullptr);
        const int columns[] = {kNames, kOther};
        ASSERT_EQ(CheckListSetup(m_list, columns, 2, 0), 1);
        for (const char* name : {"intro.vst", "body.vst", "close.vst"})
            SendMessage(m_list, CLM_ADDENTRY, 0, reinterpret_cast<LPARAM>(name));
        pump();
        clear();
    }

    LRESULT check(int entry, int column) const
    {
        return SendMessage(m_list, CLM_GETCHECK, MAKEWPARAM(column, entry), 0);
    }
    std::vector<LRESULT> firstColumn() const { return {check(0, kNames), check(1, kNames), check(2, kNames)}; }

    // Dark pixels in the first column's cell of the first entry.
    int darkPixelsOfFirstBox()
    {
        UpdateWindow(m_list);
        pump();
        int dark = 0;
        for (int y = 1; y < 14; ++y)
            for (int x = 1; x < 17; ++x) {
                const COLORREF c = pixel(m_list, x, y);
                dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? 1 : 0;
            }
        return dark;
    }

    HWND m_list = nullptr;
};

TEST_F(CheckListTest, MessagesAddCountSetAndReadChecksPerColumn)
{
    EXPECT_EQ(SendMessage(m_list, CLM_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(m_list, CLM_ADDENTRY, 0, reinterpret_cast<LPARAM>("extra.vst")), 3);
    EXPECT_EQ(SendMessage(m_list, CLM_ADDENTRY, 0, 0), -1);
    EXPECT_EQ(SendMessage(m_list, CLM_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(check(3, kNames), 0);

    // A check belongs to one entry and one column.
    EXPECT_EQ(SendMessage(m_list, CLM_SETCHECK, MAKEWPARAM(kNames, 1), 1), TRUE);
    EXPECT_EQ(firstColumn(), (std::vector<LRESULT>{0, 1, 0}));
    EXPECT_EQ(check(1, kOther), 0);
    EXPECT_EQ(SendMessage(m_list, CLM_SETCHECK, MAKEWPARAM(kOther, 1), 1), TRUE);
    EXPECT_EQ(SendMessage(m_list, CLM_SETCHECK, MAKEWPARAM(kNames, 1), 0), TRUE);
    EXPECT_EQ(check(1, kNames), 0);
    EXPECT_EQ(check(1, kOther), 1);

    struct Unknown {
        const char* what;
        int entry;
        int column;
    };
    for (const Unknown& u : {Unknown{"entry past the end", 4, kNames}, Unknown{"column not set up", 0, 998}}) {
        SCOPED_TRACE(u.what);
        EXPECT_EQ(SendMessage(m_list, CLM_SETCHECK, MAKEWPARAM(u.column, u.entry), 1), FALSE);
        EXPECT_EQ(check(u.entry, u.column), -1);
    }
    // Checks set by message are not the user's: the parent hears nothing.
    EXPECT_TRUE(commands(kListId).empty());
}

TEST_F(CheckListTest, SetupGivesNewColumnsAndNoEntries)
{
    const int one[] = {kOther};
    ASSERT_EQ(CheckListSetup(m_list, one, 1, 12303), 1);
    EXPECT_EQ(SendMessage(m_list, CLM_GETCOUNT, 0, 0), 0);
    SendMessage(m_list, CLM_ADDENTRY, 0, reinterpret_cast<LPARAM>("a"));
    EXPECT_EQ(SendMessage(m_list, CLM_SETCHECK, MAKEWPARAM(kNames, 0), 1), FALSE);
    EXPECT_EQ(SendMessage(m_list, CLM_SETCHECK, MAKEWPARAM(kOther, 0), 1), TRUE);

    // Refused: another class's window, too many columns.
    HWND button = make("Button", BS_PUSHBUTTON, 220, 10, 40, 20, 721);
    EXPECT_EQ(CheckListSetup(button, one, 1, 0), 0);
    std::vector<int> many(CHECKLIST_MAX_COLUMNS + 1, kNames);
    EXPECT_EQ(CheckListSetup(m_list, many.data(), static_cast<int>(many.size()), 0), 0);
    EXPECT_EQ(CheckListSetup(nullptr, one, 1, 0), 0);
}

TEST_F(CheckListTest, ClickOnABoxTogglesItAndTellsTheParentClickOnTheNameDoesNot)
{
    click(m_list, 8, 6); // the first column's box of the first entry
    EXPECT_EQ(firstColumn(), (std::vector<LRESULT>{1, 0, 0}));
    EXPECT_EQ(commands(kListId), (std::vector<int>{CLN_CHECKCHANGE}));
    clear();

    click(m_list, 25, 6); // the second column's box
    EXPECT_EQ(check(0, kOther), 1);
    EXPECT_EQ(check(0, kNames), 1);
    clear();

    click(m_list, 100, 6); // the name
    EXPECT_EQ(firstColumn(), (std::vector<LRESULT>{1, 0, 0}));
    EXPECT_TRUE(commands(kListId).empty());

    click(m_list, 8, 6);
    EXPECT_EQ(firstColumn(), (std::vector<LRESULT>{0, 0, 0}));
    EXPECT_EQ(commands(kListId), (std::vector<int>{CLN_CHECKCHANGE}));
}

TEST_F(CheckListTest, SpaceTogglesTheFocusedEntryArrowsMoveTheFocus)
{
    click(m_list, 100, 6); // focus on the first entry
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_DOWN); // stays on the last
    key(VK_SPACE);
    EXPECT_EQ(firstColumn(), (std::vector<LRESULT>{0, 0, 1}));
    key(VK_UP);
    key(VK_SPACE);
    EXPECT_EQ(firstColumn(), (std::vector<LRESULT>{0, 1, 1}));
    EXPECT_EQ(check(1, kOther), 0);
    EXPECT_EQ(commands(kListId), (std::vector<int>{CLN_CHECKCHANGE, CLN_CHECKCHANGE}));
}

TEST_F(CheckListTest, ACheckedBoxShowsItsTick)
{
    const int unchecked = darkPixelsOfFirstBox();
    SendMessage(m_list, CLM_SETCHECK, MAKEWPARAM(kNames, 0), 1);
    const int checked = darkPixelsOfFirstBox();
    // The box's frame is there either way; the tick adds to it.
    EXPECT_GT(unchecked, 20);
    EXPECT_GT(checked, unchecked + 8);
}

} // namespace
