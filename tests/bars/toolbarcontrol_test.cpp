// The controls a tool bar hosts: created hidden and shown by the bar, placed, enabled and
// labelled through the item interface, the combo's dropped list sized to its items, its list
// choices committing or restoring the value, and while bars are customised a press on the
// combo's edit field dragging the combo instead of reaching the edit.
#include "tests/bars/barframe_fixture.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbarcontrol.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bars_test::BarFrameTest;

constexpr int kComboId = 45101;
constexpr int kEditId = 45102;
constexpr int kSliderId = 45103;

// What the concrete controls saw.
struct ControlLog {
    std::vector<bool> visibleAtCreation;
    int applied = 0;
    int restored = 0;
    std::vector<std::string> scrolls;
};

ControlLog& controlLog()
{
    static ControlLog log;
    return log;
}

class CTestCombo : public WOrvexToolBarCombo {
public:
    static WToolBarItem* Make() { return new CTestCombo; }
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override
    {
        Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(0, 0, 90, 160), bar, kComboId);
        controlLog().visibleAtCreation.push_back((GetStyle() & WS_VISIBLE) != 0);
        WOrvexToolBarCombo::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    }
    void ApplyValue() override { ++controlLog().applied; }
    void RestoreValue() override { ++controlLog().restored; }
};

class CTestEdit : public WToolBarEdit {
public:
    static WToolBarItem* Make() { return new CTestEdit; }
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override
    {
        Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 60, 20), bar, kEditId);
        controlLog().visibleAtCreation.push_back((GetStyle() & WS_VISIBLE) != 0);
        WToolBarEdit::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    }
};

class CTestSlider : public WToolBarSlider {
public:
    static WToolBarItem* Make() { return new CTestSlider; }
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override
    {
        Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(0, 0, 80, 22), bar, kSliderId);
        controlLog().visibleAtCreation.push_back((GetStyle() & WS_VISIBLE) != 0);
        SetRange(0, 10);
        WToolBarSlider::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    }
    BOOL OnLineDown() override { return note("line down"); }
    BOOL OnLineUp() override { return note("line up"); }
    BOOL OnEndTrack() override { return note("end"); }
    BOOL OnBottom() override { return note("bottom"); }

private:
    static BOOL note(const char* what)
    {
        controlLog().scrolls.emplace_back(what);
        return TRUE;
    }
};

class ToolBarControlTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        controlLog() = ControlLog{};
        BarModule().catalogue.push_back({kComboId, 0, &CTestCombo::Make, 0, 0});
        BarModule().catalogue.push_back({kEditId, 0, &CTestEdit::Make, 0, 0});
        BarModule().catalogue.push_back({kSliderId, 0, &CTestSlider::Make, 0, 0});
        m_bar = Bar(11552);
        m_bar->ClearItems();
        const int ids[] = {kComboId, 0, kEditId, kSliderId};
        m_bar->SetItems(ids, 4);
        m_bar->ShowBar(TRUE, FALSE);
        Frame()->RecalcLayout();
        Pump();
        m_combo = dynamic_cast<CTestCombo*>(m_bar->GetItem(0));
        m_edit = dynamic_cast<CTestEdit*>(m_bar->GetItem(2));
        m_slider = dynamic_cast<CTestSlider*>(m_bar->GetItem(3));
        ASSERT_NE(m_combo, nullptr);
        ASSERT_NE(m_edit, nullptr);
        ASSERT_NE(m_slider, nullptr);
    }
    void TearDown() override
    {
        BarModule().customising = 0;
        BarFrameTest::TearDown();
    }
    static int DroppedHeight(CComboBox* combo)
    {
        CRect dropped;
        combo->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        return dropped.Height();
    }

    WOrvexToolBar* m_bar = nullptr;
    CTestCombo* m_combo = nullptr;
    CTestEdit* m_edit = nullptr;
    CTestSlider* m_slider = nullptr;
};

TEST_F(ToolBarControlTest, ControlsAreCreatedHiddenAndFollowTheItemInterface)
{
    EXPECT_EQ(controlLog().visibleAtCreation, (std::vector<bool>{false, false, false})) << "the bar shows them";
    EXPECT_TRUE(m_combo->IsWindowVisible());
    EXPECT_EQ(m_combo->SendMessage(CB_GETEXTENDEDUI), 1);
    EXPECT_TRUE(m_combo->IsEditSubclassed());

    WToolBarItem* const items[] = {m_combo, m_edit, m_slider};
    for (WToolBarItem* item : items) {
        CWnd* window = dynamic_cast<CWnd*>(item);
        ASSERT_NE(window, nullptr);
        CRect rect;
        item->GetRect(rect);
        CRect actual;
        window->GetWindowRect(&actual);
        m_bar->ScreenToClient(&actual);
        EXPECT_EQ(rect, actual) << "the window's rectangle in the bar";
        item->SetPosition(rect.left + 3, rect.top + 1);
        item->GetRect(actual);
        EXPECT_EQ(actual, CRect(rect.left + 3, rect.top + 1, rect.right + 3, rect.bottom + 1));
        item->SetEnabled(FALSE);
        EXPECT_FALSE(item->IsEnabled());
        EXPECT_FALSE(window->IsWindowEnabled());
        item->SetEnabled(TRUE);
        item->Show(FALSE);
        EXPECT_FALSE(window->IsWindowVisible());
        item->Show(TRUE);
        EXPECT_TRUE(window->IsWindowVisible());
        item->SetHorizontal(FALSE);
        EXPECT_EQ(item->GetCommandId(), item->HorizontalId()) << "turning alone keeps the command";
    }
    m_edit->SetText("12 pt");
    CString text;
    m_edit->GetWindowText(text);
    EXPECT_EQ(std::string(text), "12 pt");
    EXPECT_TRUE(m_combo->CanTakeFocus());
    EXPECT_TRUE(m_edit->WantsSeparators());
}

TEST_F(ToolBarControlTest, TheDroppedListFitsItsItemsWithinTheScreen)
{
    CRect window;
    m_combo->GetWindowRect(&window);
    const int field = window.Height();
    const int item = static_cast<int>(m_combo->SendMessage(CB_GETITEMHEIGHT, 0));
    ASSERT_GT(item, 0);
    m_combo->OnDropDown();
    EXPECT_EQ(DroppedHeight(m_combo), 3 * field) << "an empty list";
    for (int i = 0; i < 4; ++i)
        m_combo->AddString(std::to_string(8 + i).c_str());
    m_combo->OnDropDown();
    EXPECT_EQ(DroppedHeight(m_combo), 5 * item + field) << "four items and a spare line";
    for (int i = 0; i < 300; ++i)
        m_combo->AddString("72");
    m_combo->OnDropDown();
    const int room = std::min(::GetSystemMetrics(SM_CYSCREEN) - window.top, m_combo->GetMaxDropHeight());
    EXPECT_EQ(DroppedHeight(m_combo), (room - field) / item * item + field + 1) << "a long list within the room";
}

TEST_F(ToolBarControlTest, ListChoicesCommitOrRestoreTheValue)
{
    const struct {
        UINT code;
        int applied;
        int restored;
    } cases[] = {{CBN_SELENDOK, 1, 0}, {CBN_SELENDCANCEL, 1, 1}, {CBN_SELCHANGE, 1, 1}};
    for (const auto& c : cases) {
        m_bar->SendMessage(WM_COMMAND, MAKEWPARAM(kComboId, c.code), reinterpret_cast<LPARAM>(m_combo->m_hWnd));
        EXPECT_EQ(controlLog().applied, c.applied) << c.code;
        EXPECT_EQ(controlLog().restored, c.restored) << c.code;
    }
}

TEST_F(ToolBarControlTest, WhileCustomisingAPressOnTheEditDragsTheComboInstead)
{
    HWND edit = ::GetWindow(m_combo->m_hWnd, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    m_bar->SetFocus();
    BarModule().customising = 1;
    EXPECT_EQ(::SendMessage(edit, WM_SETCURSOR, reinterpret_cast<WPARAM>(edit), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    // The drag's own loop ends at the release queued here.
    CRect rect;
    ::GetWindowRect(edit, &rect);
    const CPoint centre = rect.CenterPoint();
    platform::WinInjectMouseButton(VK_LBUTTON, false, centre.x, centre.y);
    ::SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    Pump();
    EXPECT_NE(::GetFocus(), edit) << "the edit never saw the press";
    EXPECT_EQ(m_bar->GetItem(0), m_combo) << "dropped where it was";

    BarModule().customising = 0;
    ::SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    Pump();
    EXPECT_EQ(::GetFocus(), edit) << "without customising the edit takes the press";
}

TEST_F(ToolBarControlTest, TheSliderHearsItsOwnScrolling)
{
    m_slider->TakeFocus();
    ASSERT_EQ(::GetFocus(), m_slider->m_hWnd);
    const struct {
        UINT key;
        std::vector<std::string> heard;
    } cases[] = {
        {VK_RIGHT, {"line down", "end"}},
        {VK_LEFT, {"line up", "end"}},
        {VK_END, {"bottom", "end"}},
    };
    for (const auto& c : cases) {
        controlLog().scrolls.clear();
        m_slider->SendMessage(WM_KEYDOWN, c.key, 0);
        m_slider->SendMessage(WM_KEYUP, c.key, 0);
        Pump();
        EXPECT_EQ(controlLog().scrolls, c.heard) << c.key;
    }
}

}  // namespace
