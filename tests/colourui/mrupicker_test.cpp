#include "colourui/mrupicker.h"
#include "controls/dropdngrid.h"
#include "controls/griddropdn.h"
#include "controls/mrudropdn.h"
#include "platform/framework/cmenu.h"
#include "tests/colourui/colourui_fixture.h"

#include <vector>

namespace colouruitest {
namespace {

constexpr int kItem = 710;
constexpr int kCell = 16;
constexpr COLORREF kValueColour = RGB(200, 0, 0);
constexpr COLORREF kRecentColour = RGB(0, 0, 200);

struct DrawCall {
    HWND window;
    int value;
    void* data;
};
std::vector<DrawCall> g_calls;

// Fills the rectangle with the colour its data points to, and records the call.
void fillDrawer(HWND window, HDC dc, int value, const RECT* rect, void* data)
{
    g_calls.push_back(DrawCall{window, value, data});
    HBRUSH brush = ::CreateSolidBrush(*static_cast<const COLORREF*>(data));
    ::FillRect(dc, rect, brush);
    ::DeleteObject(brush);
}

class MruPickerTest : public ColourUiTest {
protected:
    void SetUp() override
    {
        ColourUiTest::SetUp();
        g_calls.clear();
        m_item = makeItem(kItem);
        m_record.drawProc = &fillDrawer;
        m_record.data = &m_valueColour;
        m_record.cellSize = kCell;
        m_record.count = 6;
        m_record.rows = 2;
        m_record.columns = 3;
    }

    WDropDnGrid* picker() const { return dynamic_cast<WDropDnGrid*>(CWnd::FromHandlePermanent(m_item)); }
    void repaint(HWND window)
    {
        ::InvalidateRect(window, nullptr, TRUE);
        ::UpdateWindow(window);
        Pump();
    }
    bool drawnWith(int value, const void* data) const
    {
        for (const DrawCall& call : g_calls)
            if (call.window == m_item && call.value == value && call.data == data)
                return true;
        return false;
    }

    HWND m_item = nullptr;
    COLORREF m_valueColour = kValueColour;
    COLORREF m_recentColour = kRecentColour;
    MruCtrlSetupRecord m_record;
};

// The recent entry beside the arrow goes to the recent-entry procedure when there is one, else
// to the value procedure; the drop-down's cells always go to the value procedure.
TEST_F(MruPickerTest, EachProcedureDrawsItsKindOfCell)
{
    struct Case {
        const char* name;
        bool recentDrawer;
        COLORREF swatch;
    };
    const Case cases[] = {
        {"values only", false, kValueColour},
        {"own recent entries", true, kRecentColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        const BOOL made = c.recentDrawer
                              ? MruCtrlCreateEx(&m_record, m_parent.m_hWnd, kItem, &fillDrawer, &m_recentColour)
                              : MruCtrlCreate(&m_record, m_parent.m_hWnd, kItem);
        ASSERT_TRUE(made);
        ASSERT_NE(picker(), nullptr);
        MruCtrlSetValue(m_item, 4);
        repaint(m_item);
        EXPECT_EQ(Pixel(m_item, 40, 12), c.swatch);
        EXPECT_TRUE(drawnWith(4, c.recentDrawer ? static_cast<void*>(&m_recentColour) : &m_valueColour));

        g_calls.clear();
        ASSERT_TRUE(picker()->OpenDropDown());
        WMruDropDn* popup = WDropDnGrid::GetOpenDropDown();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetGrid(), nullptr);
        repaint(popup->GetGrid()->m_hWnd);
        EXPECT_EQ(Pixel(popup->GetGrid()->m_hWnd, kCell + kCell / 2, kCell / 2), kValueColour); // cell 1
        EXPECT_TRUE(drawnWith(1, &m_valueColour));
        EXPECT_FALSE(drawnWith(1, &m_recentColour));
        picker()->CloseDropDown();
        Pump();
    }
}

// Making the same control a picker again changes its procedures, not its object.
TEST_F(MruPickerTest, CreatingAgainKeepsThePickerAndTakesTheNewProcedures)
{
    ASSERT_TRUE(MruCtrlCreateEx(&m_record, m_parent.m_hWnd, kItem, &fillDrawer, &m_recentColour));
    WDropDnGrid* first = picker();
    m_record.count = 9;
    ASSERT_TRUE(MruCtrlCreate(&m_record, m_parent.m_hWnd, kItem));
    EXPECT_EQ(picker(), first);
    EXPECT_EQ(picker()->GetValueCount(), 9);
    repaint(m_item);
    EXPECT_EQ(Pixel(m_item, 40, 12), kValueColour); // no recent-entry procedure any more
}

TEST_F(MruPickerTest, ValueAndBaseCountReachThePicker)
{
    ASSERT_TRUE(MruCtrlCreate(&m_record, m_parent.m_hWnd, kItem));
    Pump();
    Forget();
    EXPECT_TRUE(MruCtrlSetValue(m_item, -3));
    EXPECT_EQ(MruCtrlGetSel(m_item), -3);
    EXPECT_EQ(picker()->GetRecentValues().back(), -3);
    EXPECT_TRUE(TakeCodes(kItem).empty()); // no notification

    ASSERT_TRUE(picker()->OpenDropDown());
    WMruDropDn* popup = WDropDnGrid::GetOpenDropDown();
    ASSERT_NE(popup, nullptr);
    MruCtrlSetSel(m_item, 11);
    EXPECT_EQ(picker()->GetValueCount(), 11);
    EXPECT_EQ(popup->GetGrid()->GetCount(), 11);
    picker()->CloseDropDown();
    Pump();
}

TEST_F(MruPickerTest, WindowsWithoutAPickerAnswerNoPicker)
{
    CWnd other; // a framework object that is not a picker
    HWND otherItem = makeItem(kItem + 2);
    ASSERT_TRUE(other.SubclassWindow(otherItem));
    const HWND windows[] = {nullptr, m_item, otherItem};
    for (HWND window : windows) {
        EXPECT_EQ(MruCtrlGetSel(window), -1);
        EXPECT_FALSE(MruCtrlSetValue(window, 2));
        MruCtrlSetSel(window, 5);
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(m_item), nullptr); // nothing was made on the way
    EXPECT_FALSE(MruCtrlCreate(&m_record, m_parent.m_hWnd, kItem + 2)); // owned by another object
    EXPECT_EQ(CWnd::FromHandlePermanent(otherItem), &other);
    other.UnsubclassWindow();
}

TEST_F(MruPickerTest, CreationFailsWithoutTheControlOrTheRecord)
{
    EXPECT_FALSE(MruCtrlCreate(&m_record, m_parent.m_hWnd, kItem + 1));
    EXPECT_FALSE(MruCtrlCreateEx(&m_record, m_parent.m_hWnd, kItem + 1, &fillDrawer, &m_recentColour));
    EXPECT_FALSE(MruCtrlCreate(nullptr, m_parent.m_hWnd, kItem));
    EXPECT_FALSE(MruCtrlCreate(&m_record, nullptr, kItem));
    EXPECT_EQ(CWnd::FromHandlePermanent(m_item), nullptr);
    EXPECT_EQ(MruCtrlGetSel(m_item), -1);
}

// The context menu handle becomes a menu object that outlives idle time and is not the
// picker's to destroy.
TEST_F(MruPickerTest, MenuHandleBecomesAMenuObjectTheMenuOutlives)
{
    HMENU menu = ::CreatePopupMenu();
    ASSERT_NE(menu, nullptr);
    m_record.menu = menu;
    ASSERT_TRUE(MruCtrlCreate(&m_record, m_parent.m_hWnd, kItem));
    CMenu* object = picker()->GetSetup().contextMenu;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetSafeHmenu(), menu);
    CMenu::DeleteTempMap();
    EXPECT_EQ(picker()->GetSetup().contextMenu->GetSafeHmenu(), menu);

    m_record.menu = nullptr;
    ASSERT_TRUE(MruCtrlCreate(&m_record, m_parent.m_hWnd, kItem));
    EXPECT_EQ(picker()->GetSetup().contextMenu, nullptr);
    EXPECT_TRUE(::IsMenu(menu)); // setting up again leaves the old menu alone

    m_record.menu = menu;
    ASSERT_TRUE(MruCtrlCreate(&m_record, m_parent.m_hWnd, kItem));
    ::DestroyWindow(m_item);
    Pump();
    EXPECT_TRUE(::IsMenu(menu)); // the picker went with its window, the menu stays
    ::DestroyMenu(menu);
}

} // namespace
} // namespace colouruitest
