#include "tests/controls/grid_fixture.h"

#include "controls/behavior.h"
#include "controls/sheettabs.h"
#include "foundation/res.h"
#include "platform/system/clock.h"

#include <string>
#include <vector>

namespace {

constexpr UINT ID = 59906;

// What the test's behaviours saw; lives in the test so it outlasts the behaviours.
struct Seen {
    int runs = 0;
    int deleted = 0;
    SheetTabClick click;
    WSheetTabWnd* owner = nullptr;
};

class ProbeBehavior : public WTabBehavior {
public:
    explicit ProbeBehavior(Seen* seen)
        : m_seen(seen)
    {
    }
    ~ProbeBehavior() override { ++m_seen->deleted; }
    BOOL Run() override
    {
        ++m_seen->runs;
        m_seen->owner = GetSheetTabs();
        if (GetSheetTabs())
            m_seen->click = GetSheetTabs()->GetLastClick();
        return TRUE;
    }

private:
    Seen* m_seen;
};

// Rebuilds the tabs from a list of names, the way a page view's update behaviour does.
class ListUpdateBehavior : public WUpdateTabBehavior {
public:
    ListUpdateBehavior(Seen* left, Seen* twice, Seen* right, Seen* self)
        : m_self(self)
    {
        m_pLeftClick = left ? new ProbeBehavior(left) : nullptr;
        m_pDoubleClick = twice ? new ProbeBehavior(twice) : nullptr;
        m_pRightClick = right ? new ProbeBehavior(right) : nullptr;
    }
    ~ListUpdateBehavior() override
    {
        delete m_pLeftClick;
        delete m_pDoubleClick;
        delete m_pRightClick;
        if (m_self)
            ++m_self->deleted;
    }
    BOOL Run() override
    {
        if (m_self)
            ++m_self->runs;
        WSheetTabWnd* tabs = GetSheetTabs();
        int old = tabs->GetTabCount();
        int n = static_cast<int>(names.size());
        for (int i = 0; i < n; ++i) {
            if (i < old)
                tabs->SetTabText(i, names[static_cast<size_t>(i)].c_str());
            else
                tabs->InsertTab(i, names[static_cast<size_t>(i)].c_str());
        }
        for (int i = n; i < old; ++i)
            tabs->DeleteTab(n);
        tabs->SelectTab(current);
        return TRUE;
    }
    std::vector<std::string> names;
    int current = -1;

private:
    Seen* m_self;
};

class CountingBehavior : public WBehavior {
public:
    explicit CountingBehavior(Seen* seen)
        : m_seen(seen)
    {
    }
    ~CountingBehavior() override { ++m_seen->deleted; }
    BOOL Run() override
    {
        ++m_seen->runs;
        return TRUE;
    }

private:
    Seen* m_seen;
};

class SheetTabsTest : public GridFixture {
protected:
    void TearDown() override
    {
        m_tabs.reset();
        GridFixture::TearDown();
    }
    WSheetTabWnd& make(int width, int tabCount)
    {
        m_tabs = std::make_unique<WSheetTabWnd>();
        EXPECT_TRUE(m_tabs->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 300, width, 340}, &m_parent, ID));
        for (int i = 0; i < tabCount; ++i)
            m_tabs->InsertTab(-1, ("Page " + std::to_string(i + 1)).c_str());
        m_tabs->UpdateWindow();
        Pump();
        Forget();
        return *m_tabs;
    }
    // A client point well inside tab k, below its text.
    POINT inside(const WSheetTabWnd& w, int k)
    {
        POINT c[4];
        w.GetTabCorners(k, c);
        return POINT{(c[1].x + c[2].x) / 2, w.GetTabHeight() - 2};
    }
    HWND button(UINT id) { return ::GetDlgItem(m_tabs->m_hWnd, static_cast<int>(id)); }
    void clickButton(UINT id)
    {
        RECT r;
        ::GetClientRect(button(id), &r);
        Click(button(id), r.right / 2, r.bottom / 2);
    }
    static void Wait(DWORD ms)
    {
        for (DWORD t = 0; t < ms; t += 10) {
            platform::ClockAdvance(10);
            Pump();
        }
    }
    void idle() { m_parent.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE); }

    std::unique_ptr<WSheetTabWnd> m_tabs;
};

TEST_F(SheetTabsTest, ButtonsLineUpLeftOfTheTabsAndTheHeightIsTheScrollBars)
{
    WSheetTabWnd& w = make(400, 0);
    const int cx = ::GetSystemMetrics(SM_CXHSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
    RECT counter;
    ::GetWindowRect(button(WSheetTabWnd::ID_COUNTER), &counter);
    const int cw = counter.right - counter.left;
    struct Case {
        UINT id;
        int x, width;
    };
    const Case cases[] = {
        {WSheetTabWnd::ID_FIRST, 0, cx},
        {WSheetTabWnd::ID_PREVIOUS, cx - 1, cx},
        {WSheetTabWnd::ID_COUNTER, 2 * cx - 2, cw},
        {WSheetTabWnd::ID_NEXT, 2 * cx + cw - 3, cx},
        {WSheetTabWnd::ID_LAST, 3 * cx + cw - 4, cx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RECT r;
        ::GetWindowRect(button(c.id), &r);
        m_parent.ScreenToClient(&r);
        EXPECT_EQ(r.left, c.x);
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, cy);
    }
    EXPECT_EQ(w.GetTabOrigin(), cw + 4 * cx - 4);
    EXPECT_GT(cw, 8);
    // Every placement that sizes or moves the window gives it the scroll bars' height; one
    // that does neither leaves the height alone.
    RECT client;
    w.SetWindowPos(nullptr, 0, 200, 300, 50, SWP_NOZORDER);
    w.GetClientRect(&client);
    EXPECT_EQ(client.bottom, cy);
    EXPECT_EQ(client.right, 300);
    w.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    w.GetClientRect(&client);
    EXPECT_EQ(client.bottom, cy);
}

TEST_F(SheetTabsTest, TabsOverlapBySlantPlusOneAndAreAsWideAsTheirTextAndPad)
{
    WSheetTabWnd& w = make(480, 0);
    const int slant = w.GetSlant();
    EXPECT_EQ(slant, (::GetSystemMetrics(SM_CYHSCROLL) - 1) / 2);
    EXPECT_EQ(w.GetTabHeight(), ::GetSystemMetrics(SM_CYHSCROLL) - 1);
    const int pad = 2 * (8 + slant);
    w.InsertTab(-1, "");
    w.InsertTab(-1, "Wide title");
    w.InsertTab(-1, "");
    w.InsertTab(0, "");
    const std::vector<SheetTab>& tabs = w.GetTabs();
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_STREQ(w.GetTabText(2), "Wide title");
    EXPECT_EQ(tabs[0].left, 0);
    EXPECT_EQ(tabs[0].right, pad - 1);
    for (size_t k = 1; k < tabs.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(tabs[k].left, tabs[k - 1].right - slant - 1);
    }
    EXPECT_EQ(tabs[1].right - tabs[1].left, pad - 1);
    EXPECT_GT(tabs[2].right - tabs[2].left, pad - 1);
    // A longer text widens its tab and moves the later ones; the same text changes nothing.
    int before = tabs[3].left;
    w.SetTabText(2, "Wide title");
    EXPECT_EQ(tabs[3].left, before);
    w.SetTabText(2, "Wide title, longer");
    EXPECT_GT(tabs[3].left, before);
    w.SetTabText(9, "out of range");
    EXPECT_EQ(w.GetTabCount(), 4);
}

TEST_F(SheetTabsTest, HitTestFindsTheTrapezoidAndTheCurrentTabWinsTheOverlap)
{
    WSheetTabWnd& w = make(480, 3);
    POINT c1[4];
    w.GetTabCorners(1, c1);
    POINT c0[4];
    w.GetTabCorners(0, c0);
    // Near the top, tabs 0 and 1 overlap between tab 1's left corner and tab 0's right corner.
    POINT overlap{(c1[0].x + c0[3].x) / 2, 2};
    struct Case {
        const char* what;
        POINT p;
        int current;
        int hit;
    };
    const Case cases[] = {
        {"inside tab 0", inside(w, 0), -1, 0},
        {"inside tab 2", inside(w, 2), -1, 2},
        {"overlap, none current: the earlier tab", overlap, -1, 0},
        {"overlap, tab 1 current", overlap, 1, 1},
        {"overlap, tab 0 current", overlap, 0, 0},
        {"left of tab 0's slanted edge", POINT{c0[0].x + 1, w.GetTabHeight() - 1}, -1, -1},
        {"beyond the last tab", POINT{470, 5}, -1, -1},
        {"the buttons' area", POINT{w.GetTabOrigin() - 5, 5}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.SelectTab(c.current);
        EXPECT_EQ(w.HitTest(c.p), c.hit);
    }
}

TEST_F(SheetTabsTest, ClicksRunTheirBehavioursOrTellTheParent)
{
    WSheetTabWnd& w = make(480, 3);
    Seen left, twice, right, update;
    w.SetTabBehavior(new ListUpdateBehavior(&left, &twice, &right, &update));
    POINT p = inside(w, 2);
    Click(w.m_hWnd, p.x, p.y);
    EXPECT_EQ(w.GetCurrentTab(), 2);
    EXPECT_EQ(left.runs, 1);
    EXPECT_EQ(left.owner, &w);
    EXPECT_EQ(left.click.index, 2);
    EXPECT_EQ(left.click.x, p.x);
    EXPECT_EQ(left.click.y, p.y);
    EXPECT_EQ(left.click.doubleClick, 0);
    EXPECT_TRUE(TakeCodes(ID).empty());
    EXPECT_EQ(w.GetLastClick().index, -1);
    // Again on the current tab: the behaviour runs again.
    Click(w.m_hWnd, p.x, p.y);
    EXPECT_EQ(left.runs, 2);
    // Right button: selects and runs the right-click behaviour.
    POINT q = inside(w, 0);
    Press(w.m_hWnd, q.x, q.y, VK_RBUTTON);
    Release(w.m_hWnd, q.x, q.y, VK_RBUTTON);
    EXPECT_EQ(w.GetCurrentTab(), 0);
    EXPECT_EQ(right.runs, 1);
    EXPECT_EQ(right.click.index, 0);
    // A double click: the left click, then the double-click behaviour with its flag.
    platform::ClockAdvance(1000);
    for (bool down : {true, false, true, false})
        Inject(w.m_hWnd, p.x, p.y, down);
    Pump();
    EXPECT_EQ(left.runs, 3);
    EXPECT_EQ(twice.runs, 1);
    EXPECT_EQ(twice.click.doubleClick, 1);
    EXPECT_EQ(twice.click.index, 2);
    // Beside the tabs: no behaviour, the parent hears of it.
    platform::ClockAdvance(1000);
    int runs = left.runs;
    Click(w.m_hWnd, 470, 5);
    EXPECT_EQ(left.runs, runs);
    EXPECT_EQ(TakeCodes(ID), (std::vector<int>{WSheetTabWnd::NOTIFY_CLICK}));
    EXPECT_EQ(w.GetCurrentTab(), 2);
}

TEST_F(SheetTabsTest, WithoutAClickBehaviourTheParentHearsOfTabClicks)
{
    WSheetTabWnd& w = make(480, 3);
    POINT p = inside(w, 1);
    Click(w.m_hWnd, p.x, p.y);
    EXPECT_EQ(w.GetCurrentTab(), 1);
    EXPECT_EQ(TakeCodes(ID), (std::vector<int>{WSheetTabWnd::NOTIFY_CLICK}));
    // The first and last buttons click tab 0 and the last tab the same way.
    clickButton(WSheetTabWnd::ID_LAST);
    EXPECT_EQ(w.GetCurrentTab(), 2);
    clickButton(WSheetTabWnd::ID_FIRST);
    EXPECT_EQ(w.GetCurrentTab(), 0);
    EXPECT_EQ(TakeCodes(ID).size(), 2u);
}

TEST_F(SheetTabsTest, SelectTabAnswersTheNewCurrentIndex)
{
    WSheetTabWnd& w = make(480, 3);
    struct Case {
        int index, answer, current;
    };
    const Case cases[] = {{1, 1, 1}, {1, 1, 1}, {3, -1, 1}, {-2, -1, 1}, {-1, -1, -1}, {2, 2, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(w.SelectTab(c.index), c.answer);
        EXPECT_EQ(w.GetCurrentTab(), c.current);
    }
}

TEST_F(SheetTabsTest, DeletingTabsKeepsTheCurrentOneOrLeavesNone)
{
    WSheetTabWnd& w = make(480, 5);
    w.SelectTab(4);
    w.DeleteTab(1);
    EXPECT_EQ(w.GetTabCount(), 4);
    EXPECT_EQ(w.GetCurrentTab(), 3);
    EXPECT_STREQ(w.GetTabText(3), "Page 5");
    EXPECT_EQ(w.GetTabs()[1].left, w.GetTabs()[0].right - w.GetSlant() - 1);
    w.DeleteTab(3);
    EXPECT_EQ(w.GetCurrentTab(), -1);
    w.DeleteTab(7);
    EXPECT_EQ(w.GetTabCount(), 3);
    w.UpdateWindow();
    w.SelectTab(2);
    w.DeleteAllTabs();
    EXPECT_EQ(w.GetTabCount(), 0);
    EXPECT_EQ(w.GetCurrentTab(), -1);
    w.UpdateWindow();
}

TEST_F(SheetTabsTest, NextAndPreviousScrollUntilTheLastTabsFillTheArea)
{
    // Room for a few tabs only.
    WSheetTabWnd& w = make(0, 8);
    w.SetWindowPos(nullptr, 0, 0, w.GetTabOrigin() + 160, 16, SWP_NOZORDER | SWP_NOMOVE);
    const std::vector<SheetTab>& tabs = w.GetTabs();
    const int visible = 160;
    int limit = 7;
    int sum = 0;
    for (int k = 7; k >= 1; --k) {
        sum += tabs[static_cast<size_t>(k)].right - tabs[static_cast<size_t>(k)].left;
        if (sum > visible) {
            limit = k;
            break;
        }
    }
    ASSERT_LT(limit, 7);
    for (int step = 1; step <= 9; ++step) {
        clickButton(WSheetTabWnd::ID_NEXT);
        int expected = std::min(step, limit);
        EXPECT_EQ(w.GetFirstVisible(), expected) << step;
        EXPECT_EQ(w.GetScrollOffset(), tabs[static_cast<size_t>(expected)].left);
    }
    for (int step = 0; step < 12; ++step)
        clickButton(WSheetTabWnd::ID_PREVIOUS);
    EXPECT_EQ(w.GetFirstVisible(), 0);
    EXPECT_EQ(w.GetScrollOffset(), 0);
    // Selecting a tab beyond the right edge scrolls it into view; one left of the first shown
    // scrolls back to it.
    w.SelectTab(6);
    POINT c[4];
    w.GetTabCorners(6, c);
    RECT client;
    w.GetClientRect(&client);
    EXPECT_GT(w.GetFirstVisible(), 0);
    EXPECT_LE(c[3].x, client.right + (tabs[6].right - tabs[6].left));
    w.SelectTab(0);
    EXPECT_EQ(w.GetFirstVisible(), 0);
    // No tabs: the buttons scroll nothing.
    w.DeleteAllTabs();
    clickButton(WSheetTabWnd::ID_NEXT);
    clickButton(WSheetTabWnd::ID_PREVIOUS);
    EXPECT_EQ(w.GetFirstVisible(), 0);
}

TEST_F(SheetTabsTest, HoldingNextRepeatsAfterTheDelayAndStopsAtTheRelease)
{
    WSheetTabWnd& w = make(0, 12);
    w.SetWindowPos(nullptr, 0, 0, w.GetTabOrigin() + 100, 16, SWP_NOZORDER | SWP_NOMOVE);
    HWND next = button(WSheetTabWnd::ID_NEXT);
    Press(next, 5, 5);
    Wait(240);
    EXPECT_EQ(w.GetFirstVisible(), 0);
    Wait(100); // the timer's step at 300 ms
    EXPECT_EQ(w.GetFirstVisible(), 1);
    Wait(200);
    EXPECT_EQ(w.GetFirstVisible(), 3);
    Release(next, 5, 5);
    EXPECT_EQ(w.GetFirstVisible(), 4);
    Wait(500);
    EXPECT_EQ(w.GetFirstVisible(), 4);
}

TEST_F(SheetTabsTest, AddBehavioursActAtTheEndsInsteadOfScrolling)
{
    WSheetTabWnd& w = make(480, 3);
    Seen before, after;
    w.SetAddBehaviors(new CountingBehavior(&before), new CountingBehavior(&after));
    w.SelectTab(2);
    clickButton(WSheetTabWnd::ID_NEXT);
    EXPECT_EQ(after.runs, 1);
    clickButton(WSheetTabWnd::ID_PREVIOUS);
    EXPECT_EQ(before.runs, 0);
    w.SelectTab(0);
    clickButton(WSheetTabWnd::ID_PREVIOUS);
    EXPECT_EQ(before.runs, 1);
    clickButton(WSheetTabWnd::ID_NEXT);
    EXPECT_EQ(after.runs, 1);
    // With no tab current the previous button adds before.
    w.SelectTab(-1);
    clickButton(WSheetTabWnd::ID_PREVIOUS);
    EXPECT_EQ(before.runs, 2);
    // Replacing the pair deletes the old pair once; the window deletes the new one.
    Seen before2, after2;
    w.SetAddBehaviors(new CountingBehavior(&before2), new CountingBehavior(&after2));
    EXPECT_EQ(before.deleted, 1);
    EXPECT_EQ(after.deleted, 1);
    m_tabs.reset();
    EXPECT_EQ(before2.deleted, 1);
    EXPECT_EQ(after2.deleted, 1);
    EXPECT_EQ(before.deleted, 1);
}

TEST_F(SheetTabsTest, EndButtonsShowTheAddGlyphWhereTheyAddAPage)
{
    WSheetTabWnd& w = make(480, 3);
    Seen before, after;
    w.SetAddBehaviors(new CountingBehavior(&before), new CountingBehavior(&after));
    // Glyph pixels 2 pixels in: (4, 2) is black in the arrows and white in the plus; (2, 5)
    // is black in the plus and white in the arrows.
    const COLORREF black = RGB(0, 0, 0), face = ::GetSysColor(COLOR_BTNFACE);
    struct Case {
        int current;
        COLORREF previousArrow, previousPlus, nextArrow, nextPlus;
    };
    const Case cases[] = {
        {1, black, face, black, face},
        {2, black, face, face, black},
        {0, face, black, black, face},
        {-1, face, black, black, face},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        w.SelectTab(c.current);
        idle();
        HWND previous = button(WSheetTabWnd::ID_PREVIOUS), next = button(WSheetTabWnd::ID_NEXT);
        ::UpdateWindow(previous);
        ::UpdateWindow(next);
        EXPECT_EQ(Pixel(previous, 2 + 7, 2 + 2), c.previousArrow);
        EXPECT_EQ(Pixel(previous, 2 + 2, 2 + 5), c.previousPlus);
        EXPECT_EQ(Pixel(next, 2 + 4, 2 + 2), c.nextArrow);
        EXPECT_EQ(Pixel(next, 2 + 2, 2 + 5), c.nextPlus);
    }
    // The behaviours count into this test's locals: they go with the window, here.
    m_tabs.reset();
}

TEST_F(SheetTabsTest, CounterShowsCurrentAndTotalAndRunsTheGotoBehaviour)
{
    WSheetTabWnd& w = make(480, 0);
    Seen update, go;
    ListUpdateBehavior* rebuild = new ListUpdateBehavior(nullptr, nullptr, nullptr, &update);
    rebuild->names = {"A", "B", "C", "D", "E"};
    rebuild->current = 2;
    w.SetTabBehavior(rebuild);
    w.SetGotoBehavior(new CountingBehavior(&go));
    idle();
    EXPECT_EQ(update.runs, 1);
    EXPECT_EQ(w.GetTabCount(), 5);
    EXPECT_EQ(w.GetCurrentTab(), 2);
    const std::string sep = ResLoadString(WTabCounterButton::SEPARATOR_STRING);
    char text[32];
    ::GetWindowText(button(WSheetTabWnd::ID_COUNTER), text, sizeof(text));
    EXPECT_EQ(std::string(text), "3" + sep + "5");
    EXPECT_EQ(sep, "/");
    // The rebuild follows the list: fewer pages, another current one.
    rebuild->names = {"A", "B2"};
    rebuild->current = 1;
    idle();
    EXPECT_EQ(w.GetTabCount(), 2);
    EXPECT_STREQ(w.GetTabText(1), "B2");
    ::GetWindowText(button(WSheetTabWnd::ID_COUNTER), text, sizeof(text));
    EXPECT_EQ(std::string(text), "2" + sep + "2");
    clickButton(WSheetTabWnd::ID_COUNTER);
    EXPECT_EQ(go.runs, 1);
    // A hidden window does not rebuild.
    w.ShowWindow(SW_HIDE);
    idle();
    EXPECT_EQ(update.runs, 2);
    // Handing the same behaviour over again keeps it.
    w.SetTabBehavior(rebuild);
    EXPECT_EQ(update.deleted, 0);
    m_tabs.reset();
    EXPECT_EQ(update.deleted, 1);
    EXPECT_EQ(go.deleted, 1);
}

TEST_F(SheetTabsTest, CounterWithoutOwnerReadsOneOfOne)
{
    WTabCounterButton counter(nullptr);
    ASSERT_TRUE(counter.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 60, 16}, &m_parent, 5));
    counter.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    char text[32];
    counter.GetWindowText(text, sizeof(text));
    EXPECT_EQ(std::string(text), "1" + std::string(ResLoadString(WTabCounterButton::SEPARATOR_STRING)) + "1");
    // No go-to behaviour: a click does nothing.
    counter.RunGoto();
    counter.DestroyWindow();
}

TEST_F(SheetTabsTest, CurrentTabIsFilledAndItsTopLineTakesItsColour)
{
    WSheetTabWnd& w = make(480, 3);
    w.SelectTab(1);
    w.UpdateWindow();
    const COLORREF work = ::GetSysColor(COLOR_APPWORKSPACE), face = ::GetSysColor(COLOR_BTNFACE);
    POINT c1[4];
    w.GetTabCorners(1, c1);
    POINT c2[4];
    w.GetTabCorners(2, c2);
    struct Case {
        const char* what;
        int x, y;
        COLORREF colour;
    };
    const Case cases[] = {
        {"current tab's face", c1[1].x + 2, 8, work},
        {"other tab's face", c2[2].x - 2, 8, face},
        {"top line over the current tab", (c1[0].x + c1[3].x) / 2, 0, work},
        {"top line elsewhere", 470, 0, RGB(0, 0, 0)},
        {"bottom line", 470, w.GetTabHeight(), RGB(0, 0, 0)},
        {"current tab's left edge", c1[0].x, 1, RGB(0, 0, 0)},
        {"shadow above the bottom edge", (c1[1].x + c1[2].x) / 2, w.GetTabHeight() - 1,
         ::GetSysColor(COLOR_BTNSHADOW)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Pixel(w.m_hWnd, c.x, c.y), c.colour);
    }
}

} // namespace
