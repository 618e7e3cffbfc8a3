// The program's tool bars in a main frame on the headless display: the bars made from the
// built-in definitions, the layout of items in rows, painting from the image strips, clicks on
// the button kinds, and the orientation swap of docked bars.
#include "tests/bars/barframe_fixture.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "platform/framework/dockbar.h"
#include "platform/window/display.h"
#include "platform/window/resload.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using bars_test::BarFrameTest;

// A cell of an image strip of the resource library as a button shows it: black, the greys and
// white of the strip follow the button colours. Row-major, `cell` x `cell` pixels.
std::vector<COLORREF> StripCell(HINSTANCE library, UINT bitmapId, int cell, int row, int column)
{
    const std::pair<COLORREF, int> followers[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
                                                  {RGB(128, 128, 128), COLOR_BTNSHADOW},
                                                  {RGB(192, 192, 192), COLOR_BTNFACE},
                                                  {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}};
    std::vector<COLORREF> pixels;
    HBITMAP bitmap = ::LoadBitmap(library, MAKEINTRESOURCE(bitmapId));
    if (bitmap == nullptr)
        return pixels;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            COLORREF colour = ::GetPixel(dc, column * cell + x, row * cell + y);
            for (const auto& follower : followers) {
                if (colour == follower.first)
                    colour = ::GetSysColor(follower.second);
            }
            pixels.push_back(colour);
        }
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    return pixels;
}

// Whether the screen shows `image` (a cell of `cell` pixels, drawn `scale` times its size) inside
// the item's rectangle with its centre at most a pixel from the rectangle's centre.
bool ShowsCentred(WOrvexToolBar* bar, int index, const std::vector<COLORREF>& image, int cell, int scale)
{
    CRect rect;
    bar->GetItem(index)->GetRect(rect);
    bar->ClientToScreen(&rect);
    const int drawn = cell * scale;
    HDC screen = ::GetDC(nullptr);
    bool found = false;
    for (int top = rect.top; !found && top + drawn <= rect.bottom; ++top) {
        for (int left = rect.left; !found && left + drawn <= rect.right; ++left) {
            if (std::abs(2 * left + drawn - rect.left - rect.right) > 2 ||
                std::abs(2 * top + drawn - rect.top - rect.bottom) > 2)
                continue;
            found = true;
            for (int y = 0; found && y < drawn; ++y) {
                for (int x = 0; found && x < drawn; ++x)
                    found = ::GetPixel(screen, left + x, top + y) == image[(y / scale) * cell + x / scale];
            }
        }
    }
    ::ReleaseDC(nullptr, screen);
    return found;
}

int IndexOf(WOrvexToolBar* bar, int id)
{
    for (int i = 0; i < bar->GetItemCount(); ++i) {
        if (bar->GetItem(i)->GetItemId() == id)
            return i;
    }
    return -1;
}

TEST_F(BarFrameTest, WithoutAFileTheBuiltInBarsAreMade)
{
    BarList* list = BarListOf(Frame());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->bars.size(), 13u);
    const int order[] = {32992, 11550, 518, 11552, 11553, 901, 32986, 32987, 32988, 32989, 32990, 32991, 61224};
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ(list->bars[i]->m_barId, order[i]);
    for (WOrvexToolBar* bar : list->bars) {
        const bool shown = bar->m_barId == 32992 || bar->m_barId == 11550 || bar->m_barId == 518;
        EXPECT_EQ(bar->IsWindowVisible() != FALSE, shown) << bar->m_barId;
        EXPECT_EQ(bar->m_builtIn, 1);
    }
    EXPECT_EQ(Bar(32992)->m_dockState, BAR_STATE_LEFT);
    EXPECT_EQ(Bar(11550)->m_dockState, BAR_STATE_TOP);
    EXPECT_EQ(Bar(518)->m_dockState, BAR_STATE_TOP);
    EXPECT_EQ(Bar(901)->m_dockState, BAR_STATE_BOTTOM);
    EXPECT_EQ(Bar(32986)->m_listedWhenVisible, 1);
    for (const auto& box : platform::WinTestMessageBoxes())
        ADD_FAILURE() << box.caption << ": " << box.text;
    CString caption;
    Bar(11550)->GetWindowText(caption);
    EXPECT_EQ(caption, "Standard");
    // Every bar window carries the tool-bar id.
    EXPECT_EQ(static_cast<UINT>(Bar(11550)->GetDlgCtrlID()), kBarWindowId);
}

TEST_F(BarFrameTest, ItemsComeFromTheCatalogueAndUnknownIdsAreSkipped)
{
    // The text bar names hosted controls (114, 115, 904) that this catalogue lacks.
    WOrvexToolBar* text = Bar(518);
    EXPECT_EQ(IndexOf(text, 114), -1);
    EXPECT_EQ(IndexOf(text, 904), -1);
    EXPECT_GE(IndexOf(text, 105), 0);
    // The standard bar: 29 ids, all in the catalogue.
    WOrvexToolBar* standard = Bar(11550);
    ASSERT_EQ(standard->GetItemCount(), 29);
    EXPECT_EQ(standard->GetItem(0)->GetItemId(), 57600);
    EXPECT_TRUE(standard->GetItem(3)->IsSeparator());
    EXPECT_NE(dynamic_cast<WToolBarLauncherButton*>(standard->GetItem(IndexOf(standard, 551))), nullptr);
    // A last-used flyout button shows its initial command; 61225 starts with its own image.
    auto* lastUsed = dynamic_cast<WToolBarLastUsedButton*>(Bar(32992)->GetItem(IndexOf(Bar(32992), 32981)));
    ASSERT_NE(lastUsed, nullptr);
    EXPECT_EQ(lastUsed->ShownCommand(), 32891);
    EXPECT_EQ(lastUsed->GetCommandId(), 32891);
    EXPECT_EQ(lastUsed->GetItemId(), 32981);
    auto* plain = dynamic_cast<WToolBarLastUsedButton*>(Bar(32992)->GetItem(IndexOf(Bar(32992), 61225)));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->ShownCommand(), 0);
    CString tip;
    plain->GetTipText(tip);
    EXPECT_TRUE(tip.IsEmpty());
}

// The cells of the shared small strip that windows other than the bars draw are pictures of
// their own: the node-editing roll-up's ten buttons (row 13, columns 0 to 9) and the geometry
// pages' lock button, on and off (row 27, columns 6 and 7). None is the mark of an unused cell
// and no two look alike.
TEST_F(BarFrameTest, TheSharedCellsOfTheNodeRollupAndThePageLockArePictures)
{
    const std::vector<COLORREF> unused = StripCell(m_library, 138, 16, 1, 0);
    ASSERT_EQ(unused.size(), 256u);
    std::vector<std::pair<int, int>> cells;
    for (int column = 0; column < 10; ++column)
        cells.emplace_back(13, column);
    cells.emplace_back(27, 6);
    cells.emplace_back(27, 7);
    std::vector<std::vector<COLORREF>> images;
    for (const auto& cell : cells) {
        const std::vector<COLORREF> image = StripCell(m_library, 21520, 16, cell.first, cell.second);
        ASSERT_EQ(image.size(), 256u);
        EXPECT_NE(image, unused) << cell.first << "," << cell.second;
        for (const std::vector<COLORREF>& other : images)
            EXPECT_NE(image, other) << cell.first << "," << cell.second;
        images.push_back(image);
    }
}

TEST_F(BarFrameTest, ButtonsShowTheirCellsOfTheStrips)
{
    // Rows from 1000 on are rows of the shared strips (21520 small, 21519 large), the others of the
    // application strips (138 small, 139 large). Size mode 1 draws from the large strips; mode 2
    // doubles the small ones.
    struct Case {
        int barId;
        int itemId;
        int sizeMode;
        int row;
        int column;
    };
    const Case cases[] = {
        {11550, 57600, 0, 1005, 0}, {11550, 57601, 0, 1005, 1}, {11550, 57600, 1, 1005, 0},
        {11550, 32789, 0, 4, 0},    {11550, 32789, 1, 4, 0},    {11550, 32790, 2, 4, 1},
        {518, 105, 0, 1015, 0},     {32992, 32980, 0, 1000, 7},
        // Last-used flyout buttons: one shows its initial command (32891), one its own cell.
        {32992, 32981, 0, 1000, 4}, {32992, 61225, 1, 8, 0},
    };
    std::vector<std::vector<COLORREF>> images;
    for (const Case& c : cases) {
        const bool shared = c.row >= 1000;
        const bool large = c.sizeMode == 1;
        const UINT bitmapId = shared ? (large ? 21519 : 21520) : (large ? 139 : 138);
        const int cell = large ? 24 : 16;
        const std::vector<COLORREF> image = StripCell(m_library, bitmapId, cell, c.row % 1000, c.column);
        ASSERT_EQ(image.size(), static_cast<size_t>(cell * cell)) << c.itemId;
        // Cells of the same size that look alike would hide a button showing the wrong one.
        for (const std::vector<COLORREF>& other : images)
            EXPECT_NE(image, other) << c.itemId;
        images.push_back(image);
        WOrvexToolBar* bar = Bar(c.barId);
        bar->SetSizeMode(c.sizeMode);
        Frame()->RecalcLayout();
        Pump();
        const int index = IndexOf(bar, c.itemId);
        ASSERT_GE(index, 0) << c.itemId;
        EXPECT_TRUE(ShowsCentred(bar, index, image, cell, c.sizeMode == 2 ? 2 : 1))
            << c.itemId << " in size mode " << c.sizeMode;
    }
    // No button of the bars shown at first draws the mark of an unused cell (application row 1,
    // column 0).
    const std::vector<COLORREF> unused = StripCell(m_library, 138, 16, 1, 0);
    for (int barId : {32992, 11550, 518}) {
        WOrvexToolBar* bar = Bar(barId);
        bar->SetSizeMode(0);
        Frame()->RecalcLayout();
        Pump();
        for (int i = 0; i < bar->GetItemCount(); ++i)
            EXPECT_FALSE(ShowsCentred(bar, i, unused, 16, 1)) << bar->GetItem(i)->GetItemId();
    }
    // The large buttons are 32 x 30.
    CRect rect;
    Bar(11550)->SetSizeMode(1);
    Frame()->RecalcLayout();
    Bar(11550)->GetItem(0)->GetRect(rect);
    EXPECT_EQ(rect.Size(), CSize(32, 30));
}

// Layout: sizes of bars by their items and state.
TEST_F(BarFrameTest, LayoutPutsItemsInRows)
{
    auto* bar = new WOrvexToolBar;
    ASSERT_TRUE(bar->Create(Frame(), 500, WOrvexToolBar::kStyleHidden));
    // No items: one cell plus 16 x 12.
    EXPECT_EQ(bar->CalcSize(BAR_STATE_TOP), CSize(24 + 16, 22 + 12));
    const int ids[] = {57600, 57601, 0, 57603, 57607};
    bar->SetItems(ids, 5);
    // One row: margins 6 + items 24 + 24 + 7 + 24 + 24 + 6, plus the border of 4; height 4 + 22 + 4 + 4.
    EXPECT_EQ(bar->CalcSize(BAR_STATE_TOP), CSize(6 + 4 * 24 + 7 + 6 + 4, 4 + 22 + 4 + 4));
    // Vertical: one item per row, the groups 4 pixels apart.
    const CSize vertical = bar->CalcSize(BAR_STATE_LEFT);
    EXPECT_EQ(vertical.cy, 4 + 2 * 22 + 4 + 2 * 22 + 4 + 4);
    // Floating with a wrap width of two cells: the second group moves to a row of its own.
    bar->SetFloatWidth(2 * 24 + 12);
    EXPECT_EQ(bar->m_floatSize.cy, 4 + 22 + 4 + 22 + 4 + 4);
    // A separator never starts a row by itself: the row of the first group keeps it.
    CRect rect(0, 0, 2 * 24 + 12, 1);
    bar->Layout(rect, TRUE, BAR_STATE_FLOATING);
    CRect sep, third;
    bar->GetItem(2)->GetRect(sep);
    bar->GetItem(3)->GetRect(third);
    EXPECT_LT(sep.top, third.top);
    BarListOf(Frame())->bars.pop_back();
    delete bar;
}

TEST_F(BarFrameTest, ButtonsPostTheirCommandsToTheFrame)
{
    TakeCommands();
    WOrvexToolBar* standard = Bar(11550);
    Click(ItemCentre(standard, 0));
    EXPECT_EQ(TakeCommands(), (std::vector<std::pair<UINT, UINT>>{{57600, 1}}));

    // Released outside the button: nothing, and the look is up again.
    Drag(ItemCentre(standard, 0), {CPoint(400, 400)});
    EXPECT_TRUE(TakeCommands().empty());
    auto* button = dynamic_cast<WToolBarButton*>(standard->GetItem(0));
    EXPECT_FALSE(button->IsDown());

    // A toggle button flips its check on every click and posts each time.
    WOrvexToolBar* text = Bar(518);
    const int bold = IndexOf(text, 105);
    auto* toggle = dynamic_cast<WToolBarButton*>(text->GetItem(bold));
    Click(ItemCentre(text, bold));
    EXPECT_EQ(toggle->GetCheck(), 1);
    Click(ItemCentre(text, bold));
    EXPECT_EQ(toggle->GetCheck(), 0);
    EXPECT_EQ(TakeCommands(), (std::vector<std::pair<UINT, UINT>>{{105, 1}, {105, 1}}));

    // A tool button checks itself and, once checked, posts nothing.
    const int tool = IndexOf(standard, 32789);
    Click(ItemCentre(standard, tool));
    Click(ItemCentre(standard, tool));
    EXPECT_EQ(TakeCommands(), (std::vector<std::pair<UINT, UINT>>{{32789, 1}}));
    EXPECT_EQ(dynamic_cast<WToolBarButton*>(standard->GetItem(tool))->GetCheck(), 1);

    // A disabled button takes no clicks.
    standard->GetItem(1)->SetEnabled(FALSE);
    Click(ItemCentre(standard, 1));
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(BarFrameTest, CustomisingEnablesAndUnchecksEveryItem)
{
    WOrvexToolBar* text = Bar(518);
    const int bold = IndexOf(text, 105);
    text->GetItem(bold)->SetEnabled(FALSE);
    text->GetItem(bold)->SetCheck(1);
    BarModule().customising = 1;
    text->OnUpdateCmdUI(Frame(), TRUE);
    BarModule().customising = 0;
    EXPECT_TRUE(text->GetItem(bold)->IsEnabled());
    EXPECT_EQ(dynamic_cast<WToolBarButton*>(text->GetItem(bold))->GetCheck(), 0);
}

TEST_F(BarFrameTest, TheContextMenuListsTheBarsAndShowsTheOneChosen)
{
    ASSERT_FALSE(Bar(11552)->IsWindowVisible());
    WOrvexToolBar* standard = Bar(11550);
    CRect client;
    standard->GetClientRect(&client);
    CPoint point(client.right - 3, client.bottom - 3);
    standard->ClientToScreen(&point);
    // The menu: "Toolbars...", a separator, then Toolbox, Standard, Text, Layout ... (the hidden
    // flyout bars are not listed). Five steps down reach Layout.
    platform::WinInjectMouseMove(point.x, point.y);
    platform::WinInjectMouseButton(VK_RBUTTON, true, point.x, point.y);
    platform::WinInjectMouseButton(VK_RBUTTON, false, point.x, point.y);
    for (int i = 0; i < 5; ++i) {
        platform::WinInjectKey(VK_DOWN, true);
        platform::WinInjectKey(VK_DOWN, false);
    }
    platform::WinInjectKey(VK_RETURN, true);
    platform::WinInjectKey(VK_RETURN, false);
    Pump();
    EXPECT_TRUE(Bar(11552)->IsWindowVisible());
}

TEST_F(BarFrameTest, HelpHitTestAnswersTheItemOrTheBar)
{
    WOrvexToolBar* standard = Bar(11550);
    CPoint centre = ItemCentre(standard, 0);
    standard->ScreenToClient(&centre);
    EXPECT_EQ(standard->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(centre.x, centre.y)), 57600);
    CRect client;
    standard->GetClientRect(&client);
    EXPECT_EQ(standard->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(client.right - 2, client.bottom - 2)), 0x54010000);
}

}  // namespace

namespace {

using bars_test::BarFrameTest;

// A hosted control for the keyboard tests: an edit window on the bar that records what the bar
// asks of it.
class CTestControl : public WToolBarControl {
public:
    static WToolBarItem* Make() { return new CTestControl; }
    ~CTestControl() override
    {
        if (m_hEdit != nullptr && ::IsWindow(m_hEdit))
            ::DestroyWindow(m_hEdit);
    }
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override
    {
        WToolBarItem::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
        m_hEdit = ::CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, bar->m_hWnd, nullptr, nullptr,
                                   nullptr);
    }
    BOOL CanTakeFocus() const override { return TRUE; }
    BOOL IsEnabled() const override { return TRUE; }
    void GetRect(CRect& rect) const override { rect.SetRect(m_x, m_y, m_x + 60, m_y + 20); }
    void SetPosition(int x, int y) override
    {
        m_x = x, m_y = y;
        ::MoveWindow(m_hEdit, x, y, 60, 20, TRUE);
    }
    void TakeFocus() override
    {
        ++s_log.focused;
        ::SetFocus(m_hEdit);
    }
    void ApplyValue() override { ++s_log.applied; }
    void RestoreValue() override { ++s_log.restored; }

    struct Log {
        int focused = 0, applied = 0, restored = 0;
    };
    static Log s_log;
    HWND m_hEdit = nullptr;
    int m_x = 0, m_y = 0;
};
CTestControl::Log CTestControl::s_log;

constexpr int kTestControlId = 45001;

TEST_F(BarFrameTest, TabEnterAndEscapeMoveBetweenHostedControls)
{
    BarModule().catalogue.push_back({kTestControlId, 0, &CTestControl::Make, 0, 0});
    WOrvexToolBar* bar = Bar(11552);
    bar->ClearItems();
    const int ids[] = {kTestControlId, 0, 57600, kTestControlId};
    bar->SetItems(ids, 4);
    bar->ShowBar(TRUE, FALSE);
    Frame()->RecalcLayout();
    Pump();
    auto* first = dynamic_cast<CTestControl*>(bar->GetItem(0));
    auto* second = dynamic_cast<CTestControl*>(bar->GetItem(3));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(bar->NextFocusItem(first, TRUE), second);
    EXPECT_EQ(bar->NextFocusItem(second, TRUE), first) << "after the last comes the first";
    EXPECT_EQ(bar->NextFocusItem(first, FALSE), second);

    CTestControl::s_log = {};
    MSG msg{};
    msg.hwnd = first->m_hEdit;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    EXPECT_TRUE(bar->PreTranslateMessage(&msg));
    EXPECT_EQ(CTestControl::s_log.applied, 1);
    EXPECT_EQ(CTestControl::s_log.focused, 1);
    EXPECT_EQ(::GetFocus(), second->m_hEdit);
    // While a control has the focus the bar is not updated.
    bar->GetItem(2)->SetEnabled(FALSE);
    bar->OnUpdateCmdUI(Frame(), TRUE);
    EXPECT_FALSE(bar->GetItem(2)->IsEnabled());
    // Escape restores the value and gives the focus back to the frame.
    msg.hwnd = second->m_hEdit;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(bar->PreTranslateMessage(&msg));
    EXPECT_EQ(CTestControl::s_log.restored, 1);
    // (The frame hands its focus on to its client window.)
    EXPECT_FALSE(::IsChild(bar->m_hWnd, ::GetFocus()));
    EXPECT_TRUE(::GetFocus() == Frame()->m_hWnd || ::IsChild(Frame()->m_hWnd, ::GetFocus()));
    bar->OnUpdateCmdUI(Frame(), TRUE);
    EXPECT_TRUE(bar->GetItem(2)->IsEnabled());
}

}  // namespace
