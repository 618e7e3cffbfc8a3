// The colour control's palette list (mode 4) on the headless display: set-up and layout,
// drawing, scrolling and the palette slider, selection by press and by message, and editing the
// user palette by dropping and dragging colours.
#include "tests/colourui/colorctrl_fixture.h"

#include "tests/support/input.h"

#include <cstring>
#include <string>

namespace colouruitest {
namespace {

class ColorCtrlListTest : public ColorCtrlTest {
protected:
    PalListSetup userList(int columns, int rows)
    {
        PalListSetup setup;
        setup.palette = &m_context;
        setup.palType = PalTypeUser;
        setup.columns = columns;
        setup.rows = rows;
        return setup;
    }
    HWND makeList(const PalListSetup& setup, RECT area = {0, 0, 200, 100}, int id = 50)
    {
        return make(id, area, 4, &setup);
    }
    // The centre of an entry's cell in a vertical list scrolled to the top.
    POINT cellCentre(HWND list, int index)
    {
        const ColorCtrlState& s = state(list);
        return POINT{1 + (index % s.palColumns) * s.palCellWidth + s.palCellWidth / 2,
                     1 + (index / s.palColumns) * s.palCellHeight + s.palCellHeight / 2};
    }
    // A drop at a cell's centre, given in screen coordinates as the host gives it.
    BOOL dropOnCell(HWND list, int index)
    {
        POINT at = cellCentre(list, index);
        ::ClientToScreen(list, &at);
        return static_cast<BOOL>(::SendMessage(list, CCM_DROP, static_cast<WPARAM>(at.x), at.y));
    }
    std::string paletteNames()
    {
        std::string names;
        for (int i = 0; i < m_context.userPalette.count; ++i) {
            char name[PAL_DISPLAY_NAME_SIZE] = {};
            PalGetEntry(&m_context, PalTypeUser, i, nullptr, name, sizeof name);
            names += std::string(i ? "," : "") + name;
        }
        return names;
    }
};

TEST_F(ColorCtrlListTest, SetUpTakesTheTypesDefaultsWithinLimits)
{
    struct SetupCase {
        const char* name;
        int type;
        int rows;
        int names;
        int expectedRows;
        int expectedColumns;
    };
    const SetupCase cases[] = {
        {"inks, swatches", 3, 0, 0, 6, 7},
        {"inks, names", 3, 0, 1, 7, 1},
        {"user palette", 5, 0, 0, 8, 8},
        {"rows above the limit", 5, 200, 0, 80, 8},
        {"library 2", 2, 0, 0, 8, 9},
    };
    HWND list = makeList(userList(0, 0));
    ASSERT_NE(list, nullptr);
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        PalListSetup setup = userList(0, c.rows);
        setup.palType = c.type;
        setup.namesMode = c.names;
        ASSERT_TRUE(ClrCtrlSetMode(m_host, 50, 4, &setup));
        EXPECT_EQ(state(list).palRows, c.expectedRows);
        EXPECT_EQ(state(list).palColumns, c.expectedColumns);
        EXPECT_FALSE(state(list).convertColors);
    }

    // Types 4 and 12 are not shown: the list stays as it was.
    for (int type : {4, 12}) {
        PalListSetup setup = userList(3, 3);
        setup.palType = type;
        ClrCtrlSetMode(m_host, 50, 4, &setup);
        EXPECT_EQ(state(list).palType, 2);
        EXPECT_EQ(state(list).palRows, 8);
    }
}

TEST_F(ColorCtrlListTest, LayoutAndDrawing)
{
    HWND list = makeList(userList(8, 2));
    const ColorCtrlState& s = state(list);
    // 201 x 101 less the scroll bar's 16: cells of 23 x 50.
    EXPECT_EQ(s.palCellWidth, 23);
    EXPECT_EQ(s.palCellHeight, 50);
    RECT rect{};
    ::GetClientRect(list, &rect);
    EXPECT_EQ(rect.right, 23 * 8);
    EXPECT_TRUE(::GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    // The entries' swatches, and the button face where there is no entry.
    const POINT red = cellCentre(list, 0);
    EXPECT_TRUE(near(Pixel(list, red.x, red.y), 255, 0, 0, 0));
    const POINT green = cellCentre(list, 1);
    EXPECT_TRUE(near(Pixel(list, green.x, green.y), 0, 128, 0, 0));
    const POINT empty = cellCentre(list, 6);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(near(Pixel(list, empty.x, empty.y), GetRValue(face), GetGValue(face), GetBValue(face), 0));
}

TEST_F(ColorCtrlListTest, TheScrollRangeFollowsTheEntries)
{
    setPalette(Greys(20));
    HWND list = makeList(userList(8, 2));
    EXPECT_EQ(state(list).palScrollMax, 1);
    int low = -1, high = -1;
    ::GetScrollRange(list, SB_VERT, &low, &high);
    EXPECT_EQ(high, 1);

    setPalette(Greys(16));
    ::InvalidateRect(list, nullptr, FALSE);
    ::UpdateWindow(list);
    EXPECT_EQ(state(list).palScrollMax, 0);
    ::GetScrollRange(list, SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
}

TEST_F(ColorCtrlListTest, PagesAreRowsDownAndColumnsLessOneAcross)
{
    setPalette(Greys(100));
    PalListSetup vertical = userList(4, 5);
    HWND list = makeList(vertical, {0, 0, 200, 200});
    ::SendMessage(list, CCM_PAGEDOWN, 0, 0);
    EXPECT_EQ(state(list).palScrollPos, 5);
    EXPECT_EQ(::SendMessage(list, CCM_GETFIRSTVISIBLE, 0, 0), 20);
    ::SendMessage(list, CCM_PAGEUP, 0, 0);
    EXPECT_EQ(state(list).palScrollPos, 0);
    ::SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 500), 0);
    EXPECT_EQ(state(list).palScrollPos, state(list).palScrollMax);

    PalListSetup horizontal = userList(8, 2);
    horizontal.horizontal = 1;
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 50, 4, &horizontal));
    ::SendMessage(list, CCM_PAGEDOWN, 0, 0);
    EXPECT_EQ(state(list).palScrollPos, 7);
    EXPECT_EQ(::SendMessage(list, CCM_GETFIRSTVISIBLE, 0, 0), 14);
    EXPECT_EQ(::SendMessage(list, CCM_SETFIRSTVISIBLE, 40, 0), 14);
    EXPECT_EQ(state(list).palScrollPos, 20);
}

TEST_F(ColorCtrlListTest, APressSelectsTheEntryAndTellsTheHost)
{
    HWND list = makeList(userList(8, 2));
    const POINT p = cellCentre(list, 2);
    Press(list, p.x, p.y);
    Release(list, p.x, p.y);
    EXPECT_EQ(::SendMessage(list, CCM_GETSELECTION, 0, 0), 2);
    EXPECT_EQ(components(state(list).curColor), components(rgb(0, 0, 255))); // copied, not converted
    const auto notes = taken(CCN_COLORCHANGED);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, 50u);
    EXPECT_EQ(notes[0].second, MK_LBUTTON); // the key flags of the press
    PaletteEntry entry{};
    ::SendMessage(list, CCM_GETNAMEDCOLOR, 0, reinterpret_cast<LPARAM>(&entry));
    EXPECT_STREQ(entry.name, "Entry 2");

    // Below the last visible row: the last entry is selected and no colour is set.
    ColorCtrlState& s = state(list);
    EXPECT_EQ(ClrCtrlListHitTest(&s, 5, 150), s.palCount);
    EXPECT_EQ(ClrCtrlListHitTest(&s, 0, 5), -1);
    EXPECT_EQ(ClrCtrlListHitTest(&s, 1 + 8 * s.palCellWidth + 1, 5), -1);
    ClrCtrlListPress(&s, list, MK_LBUTTON, POINT{5, 150});
    EXPECT_EQ(s.palSelection, 3);
    EXPECT_EQ(s.trackPart, 0);
    EXPECT_TRUE(taken(CCN_COLORCHANGED).empty());

    // Selecting by message takes the entry's colour.
    ::SendMessage(list, CCM_SELECTENTRY, 1, 0);
    EXPECT_EQ(components(s.curColor), components(rgb(0, 128, 0)));
    ::SendMessage(list, CCM_SELECTENTRY, 9, 0); // no such entry
    EXPECT_EQ(s.palSelection, 1);
}

TEST_F(ColorCtrlListTest, DroppingColoursOnTheUserPalette)
{
    HWND list = makeList(userList(8, 2));
    // A colour the palette holds is moved to the cell it is dropped on, not added again.
    setHostColour(rgb(0, 0, 255), "Entry 2");
    EXPECT_TRUE(dropOnCell(list, 0));
    EXPECT_EQ(paletteNames(), "Entry 2,Entry 0,Entry 1,Entry 3");
    EXPECT_EQ(state(list).palSelection, 0);
    // A new colour dropped on an entry is inserted there.
    setHostColour(rgb(9, 9, 9), "Fresh");
    EXPECT_TRUE(dropOnCell(list, 1));
    EXPECT_EQ(paletteNames(), "Entry 2,Fresh,Entry 0,Entry 1,Entry 3");
    EXPECT_EQ(state(list).palCount, 5);
    // Dropped past the entries it is appended and selected.
    setHostColour(rgb(7, 7, 7), "Last");
    EXPECT_TRUE(dropOnCell(list, 12));
    EXPECT_EQ(paletteNames(), "Entry 2,Fresh,Entry 0,Entry 1,Entry 3,Last");
    EXPECT_EQ(state(list).palSelection, 5);
    // Outside the list nothing happens.
    EXPECT_FALSE(::SendMessage(list, CCM_DROP, 5000, 5000));
}

TEST_F(ColorCtrlListTest, AColourDraggedFromTheCubeIntoTheListIsAdded)
{
    HWND cube = make(30, {0, 0, 200, 150}, 1);
    HWND list = makeList(userList(8, 2), {220, 0, 420, 100});
    setDropTarget(list);
    setHostColour(rgb(10, 20, 30), "Dragged");
    POINT over = cellCentre(list, 10);
    ::MapWindowPoints(list, cube, &over, 1);
    const ColorValue green = rgb(0, 255, 0);
    ClrCtrlSetColor(m_host, 30, &green, TRUE, TRUE);
    Press(cube, 9, 106); // the green axis handle
    ASSERT_EQ(state(cube).trackPart, 2);
    MoveTo(cube, over.x, over.y);
    Release(cube, over.x, over.y);
    const auto drops = taken(CCM_DROP);
    ASSERT_EQ(drops.size(), 1u);
    POINT screen = cellCentre(list, 10);
    ::ClientToScreen(list, &screen);
    EXPECT_EQ(static_cast<int>(drops[0].first), screen.x);
    EXPECT_EQ(static_cast<int>(drops[0].second), screen.y);
    EXPECT_EQ(paletteNames(), "Entry 0,Entry 1,Entry 2,Entry 3,Dragged");
    EXPECT_EQ(state(list).palSelection, 4);
}

TEST_F(ColorCtrlListTest, AnEntryDraggedWithinTheListMovesWithoutADrop)
{
    HWND list = makeList(userList(8, 2));
    const POINT from = cellCentre(list, 3);
    const POINT to = cellCentre(list, 0);
    Press(list, from.x, from.y);
    MoveTo(list, to.x, to.y);
    Release(list, to.x, to.y);
    EXPECT_EQ(paletteNames(), "Entry 3,Entry 0,Entry 1,Entry 2");
    EXPECT_EQ(state(list).palSelection, 0);
    // The host reads CCM_DROP points as screen points: an internal move sends none.
    EXPECT_TRUE(taken(CCM_DROP).empty());
}

TEST_F(ColorCtrlListTest, EditingTheUserPaletteByMessage)
{
    HWND list = makeList(userList(8, 2));
    ::SendMessage(list, CCM_SELECTENTRY, 3, 0);
    ::SendMessage(list, CCM_DELETEENTRY, 0, 0);
    EXPECT_EQ(paletteNames(), "Entry 0,Entry 1,Entry 2");
    EXPECT_EQ(state(list).palSelection, 2); // past the end: the new last entry
    setHostColour(rgb(1, 2, 3), "Swapped");
    ::SendMessage(list, CCM_REPLACEENTRY, 0, 0);
    EXPECT_EQ(paletteNames(), "Entry 0,Entry 1,Swapped");
    setHostColour(rgb(4, 5, 6), "Added");
    ::SendMessage(list, CCM_ADDHOSTCOLOR, 0, 0);
    EXPECT_EQ(paletteNames(), "Entry 0,Entry 1,Swapped,Added");
    EXPECT_EQ(state(list).palSelection, 3);
    ::SendMessage(list, CCM_ADDHOSTCOLOR, 0, 0); // held already: not added twice
    EXPECT_EQ(m_context.userPalette.count, 4);

    // A library list is not edited.
    PalListSetup library = userList(8, 2);
    library.palType = PalTypeTemporary;
    const ColorValue colours[2] = {rgb(1, 1, 1), rgb(2, 2, 2)};
    library.typeArg1 = colours;
    library.typeArg2 = 2;
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 50, 4, &library));
    EXPECT_EQ(state(list).palCount, 2);
    ::SendMessage(list, CCM_DELETEENTRY, 0, 0);
    EXPECT_EQ(state(list).palCount, 2);
    EXPECT_EQ(m_context.userPalette.count, 4);
}

TEST_F(ColorCtrlListTest, TheSlidersButtonsRepeatAfter400ThenEvery50Milliseconds)
{
    setPalette(Greys(100));
    PalListSetup setup = userList(4, 5);
    setup.noScrollBar = 1;
    setup.slider = 1;
    HWND list = makeList(setup, {0, 0, 200, 200});
    ColorCtrlState& s = state(list);
    ASSERT_TRUE(ClrCtrlNeedsPalSlider(&s));
    EXPECT_FALSE(::GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    RECT down{};
    ClrCtrlGetArrowRect(&s, 4, &down);
    testing_support::MousePress(list, (down.left + down.right) / 2, (down.top + down.bottom) / 2);
    Pump();
    EXPECT_EQ(s.trackPart, 4);
    EXPECT_EQ(s.palScrollPos, 1); // one line at once
    testing_support::AdvanceClock(390, [] { Pump(); }, 5);
    EXPECT_EQ(s.palScrollPos, 1);
    testing_support::AdvanceClock(20, [] { Pump(); }, 5);
    EXPECT_EQ(s.palScrollPos, 2); // the next 400 ms later
    testing_support::AdvanceClock(100, [] { Pump(); }, 5);
    EXPECT_EQ(s.palScrollPos, 4); // then one every 50 ms
    Release(list, (down.left + down.right) / 2, (down.top + down.bottom) / 2);
    EXPECT_EQ(s.trackPart, 0);
    const int stopped = s.palScrollPos;
    testing_support::AdvanceClock(200, [] { Pump(); }, 10);
    EXPECT_EQ(s.palScrollPos, stopped);
    EXPECT_EQ(s.palSliderPos, 100 - 4 * stopped);
}

TEST_F(ColorCtrlListTest, ThePaletteSliderJumpsToWhereItIsPressed)
{
    setPalette(Greys(100));
    PalListSetup setup = userList(4, 5);
    setup.noScrollBar = 1;
    setup.slider = 1;
    HWND list = makeList(setup, {0, 0, 200, 200});
    ColorCtrlState& s = state(list);
    const RECT& slider = s.palSliderRect;
    const int x = (slider.left + slider.right) / 2;
    Press(list, x, slider.bottom - 1);
    EXPECT_EQ(s.trackPart, 2);
    EXPECT_EQ(s.palSliderPos, 0);
    MoveTo(list, x, (slider.top + slider.bottom) / 2);
    EXPECT_EQ(s.palSliderPos, 50);
    EXPECT_EQ(s.palScrollPos, 50 / 4);
    Release(list, x, (slider.top + slider.bottom) / 2);
    EXPECT_EQ(s.trackPart, 0);
}

TEST_F(ColorCtrlListTest, TheNamesBoxSwitchesNamesMode)
{
    PalListSetup setup = userList(8, 2);
    setup.namesBox = 1;
    HWND list = makeList(setup, {0, 0, 200, 200});
    HWND box = state(list).checkBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(::GetProp(box, CLR_CTRL_CHECKBOX_PROP), reinterpret_cast<HANDLE>(list));
    RECT rect{};
    ClrCtrlGetChildRect(m_host, box, &rect);
    Press(box, 5, (rect.bottom - rect.top) / 2);
    Release(box, 5, (rect.bottom - rect.top) / 2);
    EXPECT_EQ(state(list).setup.namesMode, 1);
    EXPECT_EQ(state(list).palColumns, 1);
    EXPECT_EQ(state(list).palRows, 8);
    ASSERT_NE(state(list).checkBox, nullptr);
    EXPECT_EQ(::SendMessage(state(list).checkBox, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Another mode takes the box away.
    ASSERT_TRUE(ClrCtrlSetMode(m_host, 50, 1, nullptr));
    EXPECT_EQ(state(list).checkBox, nullptr);
    EXPECT_EQ(::SendMessage(list, CCM_GETSELECTION, 0, 0), -1);
    // A host destroyed with a list and its box frees both, whichever goes first.
    HWND other = makeList(setup, {220, 0, 420, 200}, 51);
    HWND otherBox = state(other).checkBox;
    ASSERT_NE(otherBox, nullptr);
    ::DestroyWindow(m_host);
    m_host = nullptr;
    EXPECT_FALSE(::IsWindow(other));
    EXPECT_FALSE(::IsWindow(otherBox));
}

TEST_F(ColorCtrlListTest, ArrowGlyphsGrowFromTheirTip)
{
    struct GlyphCase {
        int direction;
        RECT rect;
        POINT black[3];
        POINT white[2];
    };
    // Five steps in each case: the tip is one pixel, the base nine.
    const GlyphCase cases[] = {
        {1024, {0, 0, 9, 11}, {{2, 6}, {6, 2}, {6, 10}}, {{2, 5}, {7, 6}}},
        {256, {0, 0, 9, 11}, {{6, 6}, {2, 2}, {2, 10}}, {{6, 5}, {1, 6}}},
        {2048, {0, 0, 11, 9}, {{6, 2}, {2, 6}, {10, 6}}, {{5, 2}, {6, 7}}},
        {512, {0, 0, 11, 9}, {{6, 6}, {2, 2}, {10, 2}}, {{5, 6}, {6, 1}}},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.direction);
        makeCanvas(12, 12, RGB(255, 255, 255));
        ClrCtrlDrawArrowGlyph(m_canvas, &c.rect, c.direction, FALSE);
        for (const POINT& p : c.black)
            EXPECT_EQ(canvasPixel(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
        for (const POINT& p : c.white)
            EXPECT_EQ(canvasPixel(p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
    }
}

TEST_F(ColorCtrlListTest, NamesModeShowsOneRowPerEntry)
{
    PalListSetup setup = userList(0, 0);
    setup.namesMode = 1;
    HWND list = makeList(setup, {0, 0, 200, 200});
    const ColorCtrlState& s = state(list);
    EXPECT_EQ(s.palColumns, 1);
    EXPECT_EQ(s.palRows, 8);
    // Each row: a white cell, a small swatch at its left, the name after it.
    const int y = 1 + s.palCellHeight + s.palCellHeight / 2;
    EXPECT_TRUE(near(Pixel(list, 1 + 8, y), 0, 128, 0, 0)); // entry 1's swatch
    EXPECT_TRUE(near(Pixel(list, s.palCellWidth - 4, y), 255, 255, 255, 0));
    bool text = false;
    for (int x = 1 + 18; x < 1 + 60 && !text; ++x)
        for (int dy = -4; dy <= 4 && !text; ++dy)
            text = Pixel(list, x, y + dy) == RGB(0, 0, 0);
    EXPECT_TRUE(text) << "no name drawn in the row";
    EXPECT_EQ(ClrCtrlListHitTest(&s, 20, y), 1);
}

TEST_F(ColorCtrlListTest, AHorizontalListRunsDownItsColumns)
{
    setPalette(Greys(30));
    PalListSetup setup = userList(4, 3);
    setup.horizontal = 1;
    HWND list = makeList(setup, {0, 0, 200, 100});
    ColorCtrlState& s = state(list);
    EXPECT_TRUE(::GetWindowLong(list, GWL_STYLE) & WS_HSCROLL);
    const auto at = [&](int row, int column) {
        return ClrCtrlListHitTest(&s, 1 + column * s.palCellWidth + 2, 1 + row * s.palCellHeight + 2);
    };
    EXPECT_EQ(at(1, 0), 1);
    EXPECT_EQ(at(0, 1), 3);
    ::SendMessage(list, CCM_LINEDOWN, 0, 0);
    EXPECT_EQ(s.palScrollPos, 1);
    EXPECT_EQ(at(0, 0), 3);
    EXPECT_EQ(::SendMessage(list, CCM_GETFIRSTVISIBLE, 0, 0), 3);
}

TEST_F(ColorCtrlListTest, ThePointerOverTheListIsReported)
{
    HWND list = makeList(userList(8, 2));
    const POINT p = cellCentre(list, 1);
    MoveTo(list, p.x, p.y);
    const auto hovers = taken(CCN_HOVER);
    ASSERT_FALSE(hovers.empty());
    EXPECT_EQ(hovers[0].first, 50u);
    PaletteEntry entry{};
    ::SendMessage(list, CCM_GETENTRYATCURSOR, 0, reinterpret_cast<LPARAM>(&entry));
    EXPECT_STREQ(entry.name, "Entry 1");
    EXPECT_EQ(components(entry.colour), components(rgb(0, 128, 0)));
}

TEST_F(ColorCtrlListTest, SwatchesHandTheirColourToTheHost)
{
    HWND swatches = make(60, {0, 200, 100, 260}, 12);
    const ColorValue colour = rgb(12, 34, 56);
    ClrCtrlSetSwatch1(m_host, 60, &colour);
    RECT client{};
    ::GetClientRect(swatches, &client);
    EXPECT_EQ(std::memcmp(&state(swatches).swatchRect1, &client, sizeof client), 0);
    HWND list = makeList(userList(8, 2));
    setDropTarget(list);
    setHostColour(colour, "From the swatch");
    Press(swatches, 10, 10);
    EXPECT_EQ(components(state(swatches).curColor), components(colour));
    EXPECT_EQ(state(swatches).trackPart, 1);
    POINT over = cellCentre(list, 9);
    ::MapWindowPoints(list, swatches, &over, 1);
    MoveTo(swatches, over.x, over.y);
    Release(swatches, over.x, over.y);
    EXPECT_EQ(paletteNames(), "Entry 0,Entry 1,Entry 2,Entry 3,From the swatch");
}

} // namespace
} // namespace colouruitest
