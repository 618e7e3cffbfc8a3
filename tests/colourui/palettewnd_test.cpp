// The palette window on the headless display: layout and limits, picking a cell, selecting a
// colour, scrolling, empty cells and dragging an entry to another place.
#include "colourui/palettewnd.h"

#include "colourui/colourui.h"
#include "colourui_fixture.h"
#include "foundation/res.h"
#include "foundation/fndhooks.h"

namespace colouruitest {
namespace {

class PaletteWindowTest : public ColourUiTest {
protected:
    void SetUp() override
    {
        ColourUiTest::SetUp();
        PalWndInstall();
        ASSERT_TRUE(ClrUiStartup());
    }
    void TearDown() override
    {
        if (m_window)
            PalWndDestroy(m_window);
        ClrUiShutdown();
        ClrUiSetPaletteWindowProc(nullptr);
        ColourUiTest::TearDown();
    }
    // A window of the rows and columns over a 200 x 100 area at (10, 10).
    HWND make(int rows, int columns, int selection = 0, BOOL drag = FALSE)
    {
        RECT area = {10, 10, 210, 110};
        m_window = PalWndCreate(&m_context, m_parent.m_hWnd, &area, PalTypeUser, selection, rows, columns, drag);
        Pump();
        return m_window;
    }
    const PalWndState& state() const { return *PalWndGetState(m_window); }
    std::vector<WPARAM> picks()
    {
        std::vector<WPARAM> result;
        for (const GridMessage& m : m_parent.m_log)
            if (m.message == PWN_PICK)
                result.push_back(m.wParam);
        Forget();
        return result;
    }
    // The centre of a cell of the visible grid.
    POINT cellCentre(int row, int column) const
    {
        return POINT{column * state().cellWidth + state().cellWidth / 2,
                     row * state().cellHeight + state().cellHeight / 2};
    }
    void click(int row, int column)
    {
        POINT p = cellCentre(row, column);
        Press(m_window, p.x, p.y);
        Release(m_window, p.x, p.y);
    }

    HWND m_window = nullptr;
};

std::vector<ColorValue> Greys(int count)
{
    std::vector<ColorValue> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(rgb(static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i)));
    return colours;
}

TEST_F(PaletteWindowTest, TheLayoutFitsWholeCellsAndCentresThemInTheArea)
{
    ASSERT_NE(make(4, 6), nullptr);
    int border = ::GetSystemMetrics(SM_CXBORDER);
    int borderHeight = ::GetSystemMetrics(SM_CYBORDER);
    int scroll = ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(state().cellHeight, (100 - 2 * borderHeight) / 4);
    EXPECT_EQ(state().cellWidth, (200 - scroll - border) / 6);
    RECT rect = {};
    ::GetWindowRect(m_window, &rect);
    ::MapWindowPoints(nullptr, m_parent.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    int width = scroll + border + 6 * state().cellWidth;
    EXPECT_EQ(rect.right - rect.left, width);
    EXPECT_EQ(rect.left, 10 + (200 - width) / 2);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(state().rowLimit, ((3005 + 6) / 6 - 4) * 6);

    PalWndDestroy(m_window);
    EXPECT_NE(make(200, 200, 9), nullptr);
    EXPECT_EQ(state().rows, 80) << "at most 80 rows";
    EXPECT_EQ(state().columns, 80);
    EXPECT_EQ(state().selection, 0) << "a selection outside the palette starts at entry 0";
}

// The frame of the selected cell runs over its margin: its right edge is the cell's last column.
TEST_F(PaletteWindowTest, ACurrentColourOutsideThePaletteFramesNoCell)
{
    const struct {
        int given;
        int selection;
        bool firstFramed;
    } rows[] = {
        {0, 0, true},
        {2, 2, false},
        // What PalFindColor answers for a colour the palette does not hold.
        {-1, -1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given);
        make(2, 3, row.given);
        EXPECT_EQ(state().selection, row.selection);
        const int x = state().cellWidth - 1;
        const int y = state().cellHeight / 2;
        EXPECT_EQ(Pixel(m_window, x, y), row.firstFramed ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNFACE));
        PalWndDestroy(m_window);
        m_window = nullptr;
    }
}

TEST_F(PaletteWindowTest, AClickOnAnEntryTellsTheParentAndSelectsIt)
{
    make(2, 3);
    click(0, 2);
    EXPECT_EQ(picks(), std::vector<WPARAM>{2});
    EXPECT_EQ(state().selection, 2);
    // Four entries: the fifth and sixth cells are empty.
    click(1, 1);
    EXPECT_TRUE(picks().empty()) << "an empty cell sends nothing";
    EXPECT_EQ(state().selection, 4) << "and selects no entry";
    EXPECT_EQ(Pixel(m_window, cellCentre(1, 1).x, cellCentre(1, 1).y), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(m_window, cellCentre(0, 0).x, cellCentre(0, 0).y), RGB(255, 0, 0));
}

TEST_F(PaletteWindowTest, SelectingAColourScrollsItIntoViewOrClearsTheSelection)
{
    setPalette(Greys(100));
    make(7, 10);
    const ColorValue entry95 = rgb(95, 95, 95);
    PalWndSelectColor(m_window, &entry95);
    EXPECT_EQ(state().selection, 95);
    EXPECT_EQ(state().topRow, 3);
    const ColorValue absent = rgb(1, 2, 3);
    PalWndSelectColor(m_window, &absent);
    EXPECT_EQ(state().selection, -1);
    EXPECT_EQ(state().topRow, 0);
}

TEST_F(PaletteWindowTest, ScrollingStopsAtTheMaximumButPagingAtTheRowLimit)
{
    setPalette(Greys(100));
    make(7, 10);
    int minimum = 0;
    int maximum = 0;
    ::GetScrollRange(m_window, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(maximum, 5);
    for (int i = 0; i < 4; ++i)
        ::SendMessage(m_window, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(state().topRow, 4);
    ::SendMessage(m_window, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(state().topRow, 10) << "paging may show empty rows";
    ::SendMessage(m_window, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(state().topRow, 10) << "line down stops past the maximum";
    ::SendMessage(m_window, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(state().topRow, 4);
}

TEST_F(PaletteWindowTest, ADraggedEntryMovesToTheCellItIsDroppedOn)
{
    make(2, 3, 0, TRUE);
    POINT from = cellCentre(0, 0);
    POINT to = cellCentre(1, 2); // an empty cell past the end: the last place
    Press(m_window, from.x, from.y);
    MoveTo(m_window, to.x, to.y);
    Release(m_window, to.x, to.y);
    ColorValue colour = {};
    ASSERT_TRUE(PalGetEntry(&m_context, PalTypeUser, 3, &colour, nullptr, 0));
    const ColorValue red = rgb(255, 0, 0);
    EXPECT_TRUE(ClrEqual(&colour, &red));
    ASSERT_TRUE(PalGetEntry(&m_context, PalTypeUser, 0, &colour, nullptr, 0));
    const ColorValue green = rgb(0, 128, 0);
    EXPECT_TRUE(ClrEqual(&colour, &green));
    EXPECT_EQ(state().selection, 3);
}

// A message box stand-in that, as a shown box does, paints the windows beneath it while it is up.
struct ReportBox {
    static int s_count;
    static int s_depth;
    static HWND s_beneath;
    static int show(LPCSTR, LPCSTR, UINT)
    {
        ++s_count;
        if (s_depth == 0) {
            ++s_depth;
            ::UpdateWindow(s_beneath);
            --s_depth;
        }
        return IDOK;
    }
};
int ReportBox::s_count = 0;
int ReportBox::s_depth = 0;
HWND ReportBox::s_beneath = nullptr;

TEST_F(PaletteWindowTest, APaletteThatCannotBeLockedIsReportedOncePerInvalidation)
{
    // The entries' block is gone while the count stays: every paint fails to lock.
    const MemHandle entries = m_context.userPalette.entries;
    m_context.userPalette.entries = 0;
    FndHooks hooks = {};
    hooks.messageBox = &ReportBox::show;
    FndSetHooks(&hooks);
    ReportBox::s_count = 0;
    make(2, 3);
    ReportBox::s_beneath = m_window;
    ::InvalidateRect(m_window, nullptr, TRUE);
    ReportBox::s_count = 0;
    ::UpdateWindow(m_window);
    EXPECT_EQ(ReportBox::s_count, 1) << "the report's own painting must not report again";
    FndSetHooks(nullptr);
    m_context.userPalette.entries = entries;
}

} // namespace
} // namespace colouruitest
