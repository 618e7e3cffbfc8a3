#include "controls/griddropdn.h"
#include "controls/mructrl.h"
#include "controls/mrudropdn.h"
#include "foundation/res.h"
#include "tests/controls/grid_fixture.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kPickerId = 700;
constexpr int kCellSize = 16;
constexpr int kCount = 20;

// A picker that draws value v in a colour of its own and records the data it is told to free.
class TestPicker : public WMruCtrl {
public:
    std::vector<std::pair<int, DWORD>> m_released;

    void OnValueDataReleased(const DWORD* data) override
    {
        m_released.emplace_back(GetReleasedId(), *data);
        WMruCtrl::OnValueDataReleased(data);
    }
    void DrawValue(HDC hdc, int value, int left, int top, int right, int bottom) override
    {
        RECT r{left, top, right, bottom};
        HBRUSH brush = ::CreateSolidBrush(RGB(value * 10, 0, 0));
        ::FillRect(hdc, &r, brush);
        ::DeleteObject(brush);
    }
};

class RecentPickerTest : public GridFixture {
protected:
    void TearDown() override
    {
        m_pPicker.reset();
        Pump();
        GridFixture::TearDown();
    }

    TestPicker& Make(DWORD style, int width = 150, int y = 20)
    {
        m_pPicker = std::make_unique<TestPicker>();
        RECT rect{20, y, 20 + width, y + 24};
        EXPECT_TRUE(m_pPicker->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, &m_parent, kPickerId));
        MruSetup setup{nullptr, 0, kCellSize, style, kCount, 4, 5, 0, nullptr};
        EXPECT_EQ(m_pPicker->InitAndFit(setup), 1);
        Pump();
        Forget();
        return *m_pPicker;
    }

    // Codes from the picker without the hover reports.
    std::vector<int> Codes(int id = kPickerId)
    {
        std::vector<int> codes = TakeCodes(id);
        codes.erase(std::remove(codes.begin(), codes.end(), static_cast<int>(MRUN_HOVER)), codes.end());
        return codes;
    }

    void ClickArrow()
    {
        RECT client;
        m_pPicker->GetClientRect(&client);
        Press(m_pPicker->m_hWnd, client.right - 8, 12);
        Release(m_pPicker->m_hWnd, client.right - 8, 12);
    }

    std::unique_ptr<TestPicker> m_pPicker;
};

TEST_F(RecentPickerTest, FitsTheSwatchesToItsWidth)
{
    struct Case {
        int width;
        int swatches;
        int columns;
        int laidOutWidth;
    };
    for (const Case& c : {Case{150, 8, 8, 150}, Case{40, 1, 3, 38}, Case{100, 4, 4, 86}}) {
        TestPicker& picker = Make(0, c.width);
        EXPECT_EQ(picker.GetRecentValues().size(), static_cast<size_t>(c.swatches)) << c.width;
        EXPECT_EQ(picker.GetSetup().columns, c.columns) << c.width;
        RECT window;
        picker.GetWindowRect(&window);
        EXPECT_EQ(window.right - window.left, c.laidOutWidth) << c.width;
    }
}

TEST_F(RecentPickerTest, NewValuesPushOutTheOldestAndReleaseItsData)
{
    TestPicker& picker = Make(0);
    const int id = picker.AddValueData(0xABC);
    EXPECT_EQ(id, kCount + 1);
    EXPECT_EQ(picker.GetValue(), id);
    const int values[] = {id, 1, 2};
    picker.SetValues(values, 3);
    // Already recent: only the current value changes.
    picker.SetValue(2, FALSE);
    EXPECT_EQ(picker.GetRecentValues(), (std::vector<int>{id, 1, 2}));
    EXPECT_EQ(picker.GetValue(), 2);
    picker.SetValue(7, TRUE);
    EXPECT_EQ(picker.GetRecentValues(), (std::vector<int>{1, 2, 7}));
    ASSERT_EQ(picker.m_released.size(), 1u);
    EXPECT_EQ(picker.m_released[0], std::make_pair(id, DWORD(0xABC)));
    EXPECT_EQ(picker.GetValueData(id), 0u);
    // The chosen value is reported before the data goes.
    EXPECT_EQ(Codes(), (std::vector<int>{MRUN_CHOSEN, MRUN_DATARELEASED}));
}

TEST_F(RecentPickerTest, TheTwoSpareNotificationsSendCodesSixAndSeven)
{
    TestPicker& picker = Make(0);
    picker.SendCode6();
    picker.SendCode7();
    EXPECT_EQ(Codes(), (std::vector<int>{6, 7}));
}

TEST_F(RecentPickerTest, ValueDataOfUnknownIds)
{
    TestPicker& picker = Make(0);
    EXPECT_EQ(picker.GetValueData(-1), 0xFFFFFFFFu);
    EXPECT_EQ(picker.GetValueData(0), 0u);
    EXPECT_EQ(picker.GetValueData(kCount + 1), 0xFFFFFFFFu);
    picker.AddValueData(5);
    picker.AddValueData(6);
    EXPECT_EQ(picker.GetValueData(kCount + 2), 6u);
    EXPECT_EQ(picker.GetValueData(kCount + 3), 0xFFFFFFFFu);
    // The window's end releases what is still attached.
    picker.DestroyWindow();
    EXPECT_EQ(picker.m_released.size(), 2u);
}

TEST_F(RecentPickerTest, ClickOnASwatchChoosesItWithoutReordering)
{
    TestPicker& picker = Make(0);
    const std::vector<int> before = picker.GetRecentValues();
    Press(picker.m_hWnd, 3 * kCellSize + 8, 12);
    Release(picker.m_hWnd, 3 * kCellSize + 8, 12);
    EXPECT_EQ(picker.GetValue(), 3);
    EXPECT_EQ(Codes(), std::vector<int>({MRUN_CHOSEN}));
    EXPECT_EQ(picker.GetRecentValues(), before);
    EXPECT_EQ(WDropDnGrid::GetOpenDropDown(), nullptr);
}

TEST_F(RecentPickerTest, ChoosingTheLeadingCellSetsNone)
{
    TestPicker& picker = Make(GPS_WELLS | GPS_LEADINGCELL);
    ClickArrow();
    WMruDropDn* popup = WDropDnGrid::GetOpenDropDown();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetGrid(), nullptr);
    EXPECT_EQ(popup->GetGrid()->GetColumns(), 8);
    EXPECT_EQ(popup->GetGrid()->GetRows(), 3);
    Press(popup->GetGrid()->m_hWnd, 8, 8);
    Release(popup->GetGrid()->m_hWnd, 8, 8);
    Pump();
    EXPECT_EQ(WDropDnGrid::GetOpenDropDown(), nullptr);
    EXPECT_EQ(picker.GetValue(), MRU_NONE);
    EXPECT_EQ(picker.GetRecentValues().back(), MRU_NONE);
    EXPECT_EQ(Codes(), (std::vector<int>{MRUN_OPENING, MRUN_NONECHOSEN, MRUN_CLOSED}));
}

TEST_F(RecentPickerTest, ChoosingACellInTheDropDown)
{
    TestPicker& picker = Make(GPS_WELLS);
    ClickArrow();
    WMruDropDn* popup = WDropDnGrid::GetOpenDropDown();
    ASSERT_NE(popup, nullptr);
    // Cell 10: second row, third column.
    Press(popup->GetGrid()->m_hWnd, 2 * kCellSize + 8, kCellSize + 8);
    Release(popup->GetGrid()->m_hWnd, 2 * kCellSize + 8, kCellSize + 8);
    Pump();
    EXPECT_EQ(picker.GetValue(), 10);
    EXPECT_EQ(picker.GetRecentValues(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 10}));
    EXPECT_EQ(Codes(), (std::vector<int>{MRUN_OPENING, MRUN_CHOSEN, MRUN_CLOSED}));
}

TEST_F(RecentPickerTest, OtherButtonMakesMinusThreeRecent)
{
    TestPicker& picker = Make(GPS_WELLS | MRUS_OTHERBUTTON);
    ClickArrow();
    WMruDropDn* popup = WDropDnGrid::GetOpenDropDown();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetOtherButton(), nullptr);
    HWND button = popup->GetOtherButton()->m_hWnd;
    char caption[64] = "";
    ::GetWindowText(button, caption, sizeof(caption));
    EXPECT_STREQ(caption, "&Other...");
    RECT r;
    ::GetClientRect(button, &r);
    Press(button, r.right / 2, r.bottom / 2);
    Release(button, r.right / 2, r.bottom / 2);
    Pump();
    EXPECT_EQ(WDropDnGrid::GetOpenDropDown(), nullptr);
    EXPECT_EQ(picker.GetValue(), MRU_OTHER);
    EXPECT_EQ(picker.GetRecentValues().back(), MRU_OTHER);
    EXPECT_EQ(Codes(), (std::vector<int>{MRUN_OPENING, MRUN_CLOSED, MRUN_OTHER}));
}

TEST_F(RecentPickerTest, ArrowWhileOpenClosesWithoutOpeningAnother)
{
    Make(GPS_WELLS);
    ClickArrow();
    ASSERT_NE(WDropDnGrid::GetOpenDropDown(), nullptr);
    ClickArrow();
    Pump();
    EXPECT_EQ(WDropDnGrid::GetOpenDropDown(), nullptr);
    EXPECT_EQ(Codes(), (std::vector<int>{MRUN_OPENING, MRUN_CLOSED}));
}

TEST_F(RecentPickerTest, EscapeClosesTheDropDown)
{
    TestPicker& picker = Make(GPS_WELLS);
    ClickArrow();
    ASSERT_NE(WDropDnGrid::GetOpenDropDown(), nullptr);
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(WDropDnGrid::GetOpenDropDown(), nullptr);
    EXPECT_EQ(picker.GetValue(), MRU_NOVALUE);
    EXPECT_EQ(Codes(), (std::vector<int>{MRUN_OPENING, MRUN_CLOSED}));
}

TEST_F(RecentPickerTest, KeysInTheDropDownMoveAndChoose)
{
    TestPicker& picker = Make(GPS_WELLS);
    picker.SetValue(5, FALSE);
    Forget();
    ClickArrow();
    WMruDropDn* popup = WDropDnGrid::GetOpenDropDown();
    ASSERT_NE(popup, nullptr);
    // The grid opens on the current value and has the focus.
    EXPECT_EQ(popup->GetGrid()->GetSelectedItem(), 5);
    EXPECT_EQ(::GetFocus(), popup->GetGrid()->m_hWnd);
    Keys({VK_RIGHT, VK_DOWN});
    Pump();
    EXPECT_EQ(popup->GetGrid()->GetSelectedItem(), 14);
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(WDropDnGrid::GetOpenDropDown(), nullptr);
    EXPECT_EQ(picker.GetValue(), 14);
    EXPECT_EQ(Codes(), (std::vector<int>{MRUN_OPENING, MRUN_CHOSEN, MRUN_CLOSED}));
    // A typed character closes without a choice.
    ClickArrow();
    ASSERT_NE(WDropDnGrid::GetOpenDropDown(), nullptr);
    Type("a");
    Pump();
    EXPECT_EQ(WDropDnGrid::GetOpenDropDown(), nullptr);
    EXPECT_EQ(picker.GetValue(), 14);
}

TEST_F(RecentPickerTest, SwatchesShowTheRecentValuesInWells)
{
    TestPicker& picker = Make(0);
    const int values[] = {2, MRU_NONE, 9};
    picker.SetValues(values, 3);
    picker.UpdateWindow();
    // Swatch i spans x 3 + 16 i ... ; its content starts 2 pixels in.
    EXPECT_EQ(Pixel(picker.m_hWnd, 3 + 8, 12), RGB(20, 0, 0));
    EXPECT_EQ(Pixel(picker.m_hWnd, 3 + 32 + 8, 12), RGB(90, 0, 0));
    // The none swatch is white with a cross.
    EXPECT_EQ(Pixel(picker.m_hWnd, 3 + 16 + 4, 12), RGB(255, 255, 255));
    // The sunken well: shadow at the top-left of each swatch.
    EXPECT_EQ(Pixel(picker.m_hWnd, 3, 10), ::GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(RecentPickerTest, DropDownOpensAboveNearTheScreenBottom)
{
    TestPicker& picker = Make(GPS_WELLS, 150, 740);
    ASSERT_TRUE(picker.OpenDropDown());
    WMruDropDn* popup = WDropDnGrid::GetOpenDropDown();
    ASSERT_NE(popup, nullptr);
    RECT control, client, dropDown;
    picker.GetWindowRect(&control);
    picker.GetClientRect(&client);
    popup->GetWindowRect(&dropDown);
    // 3 rows of 16 pixels and the frame.
    const int height = 3 * kCellSize + 3 + 2 * 3;
    EXPECT_EQ(dropDown.top, control.bottom - height - client.bottom);
    picker.CloseDropDown();
}

TEST_F(RecentPickerTest, ClassLetsAPickerSubclassItsWindows)
{
    ASSERT_TRUE(RegisterMruControlClass());
    EXPECT_TRUE(RegisterMruControlClass());
    HWND hwnd = ::CreateWindowEx(0, MRUCONTROL_CLASS, "", WS_CHILD | WS_VISIBLE, 20, 60, 150, 24, m_parent.m_hWnd,
                                 reinterpret_cast<HMENU>(kPickerId + 1), nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    TestPicker picker;
    ASSERT_TRUE(picker.SubclassDlgItem(kPickerId + 1, &m_parent));
    MruSetup setup{nullptr, 0, kCellSize, 0, kCount, 4, 5, 0, nullptr};
    picker.InitAndFit(setup);
    EXPECT_EQ(picker.GetRecentValues().size(), 8u);
    Press(hwnd, 2 * kCellSize + 8, 12);
    Release(hwnd, 2 * kCellSize + 8, 12);
    EXPECT_EQ(Codes(kPickerId + 1), std::vector<int>({MRUN_CHOSEN}));
    picker.DestroyWindow();
    ::UnregisterClass(MRUCONTROL_CLASS, ResGetResourceInstance());
}

} // namespace
