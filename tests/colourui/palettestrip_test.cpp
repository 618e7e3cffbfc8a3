// The palette strip and the pop-up palette of the palette bar on the headless display: the
// docked strip's layout and picks, the pop-up's size and place, and the local loop that closes it.
#include "colourui/palettestrip.h"

#include "foundation/res.h"
#include "tests/colourui/colorctrl_fixture.h"
#include "tests/support/input.h"

namespace colouruitest {
namespace {

class PaletteStripTest : public ColorCtrlTest {
protected:
    void SetUp() override
    {
        ColorCtrlTest::SetUp();
        ASSERT_TRUE(ClrRegisterFixPaletteClass(ResGetResourceInstance()));
    }
    void TearDown() override
    {
        if (m_bar.dropDown != nullptr)
            ClrCtrlClosePopupPalette(nullptr, &m_bar);
        ColorCtrlTest::TearDown();
        ClrUnregisterFixPaletteClass(ResGetResourceInstance());
    }
    // A bar stand-in along the host's bottom (the host's class logs what it gets) with a docked
    // strip of `cells` cells laid out as the bar lays it out.
    void makeBar(int cells)
    {
        m_barWindow = ::CreateWindowEx(0, "ClrCtrlTestHost", "", WS_CHILD | WS_VISIBLE, 20, 340, 400, 20, m_host,
                                       nullptr, nullptr, nullptr);
        ASSERT_NE(m_barWindow, nullptr);
        m_bar.context = &m_context;
        m_bar.cellCount = cells;
        const ClrStripCreate create{m_barWindow};
        m_bar.strip = ::CreateWindowEx(0, CLR_FIX_PALETTE_CLASS, "", WS_CHILD | WS_VISIBLE, 40, 0, cells * 16, 20,
                                       m_barWindow, nullptr, nullptr, const_cast<ClrStripCreate*>(&create));
        ASSERT_NE(m_bar.strip, nullptr);
        ASSERT_TRUE(ClrCtrlSetUp(&m_context, m_bar.strip, TRUE, 0, ResGetResourceInstance(), nullptr));
        PalListSetup setup;
        setup.palette = &m_context;
        setup.palType = m_context.paletteType;
        setup.columns = cells;
        setup.rows = 1;
        setup.hideSelection = 1;
        setup.initialSelection = 0;
        setup.noScrollBar = 1;
        setup.horizontal = 1;
        EXPECT_EQ(::SendMessage(m_bar.strip, CCM_LAYOUTPALETTE, 4, reinterpret_cast<LPARAM>(&setup)), 1);
        ::UpdateWindow(m_bar.strip);
        Pump();
        taken(WM_COMMAND);
    }
    // The pick notifications (code 2024) the bar got, as the strips that sent them.
    std::vector<HWND> picks()
    {
        std::vector<HWND> strips;
        for (const auto& [wParam, lParam] : taken(WM_COMMAND))
            if (HIWORD(wParam) == CCN_COLORCHANGED)
                strips.push_back(reinterpret_cast<HWND>(lParam));
        return strips;
    }
    void runLoop() { ClrCtrlRunPopupLoop(m_barWindow, &m_bar); }

    HWND m_barWindow = nullptr;
    PaletteBarState m_bar;
};

TEST_F(PaletteStripTest, TheDockedStripShowsOneMoreColumnAndStaysInPlace)
{
    setPalette(Greys(30));
    makeBar(8);
    const ColorCtrlState& s = *ClrCtrlGetState(m_bar.strip);
    EXPECT_EQ(s.mode, 4);
    EXPECT_EQ(s.palColumns, 9);
    EXPECT_EQ(s.palRows, 1);
    RECT rect{};
    ClrCtrlGetChildRect(m_barWindow, m_bar.strip, &rect);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.right - rect.left, 8 * 16);
    // The strip answers the list's messages.
    EXPECT_EQ(::SendMessage(m_bar.strip, CCM_GETSELECTION, 0, 0), 0);
    ::SendMessage(m_bar.strip, CCM_LINEDOWN, 0, 0);
    EXPECT_EQ(::SendMessage(m_bar.strip, CCM_GETFIRSTVISIBLE, 0, 0), 1);
}

TEST_F(PaletteStripTest, APickOnTheStripTellsTheOwnerWhichButton)
{
    makeBar(8);
    const ColorCtrlState& s = *ClrCtrlGetState(m_bar.strip);
    const int x = 1 + 2 * s.palCellWidth + s.palCellWidth / 2;
    Press(m_bar.strip, x, 5, VK_RBUTTON);
    Release(m_bar.strip, x, 5, VK_RBUTTON);
    EXPECT_EQ(picks(), std::vector<HWND>{m_bar.strip});
    EXPECT_EQ(::SendMessage(m_bar.strip, CCM_GETLASTBUTTON, 0, 0), 2);
    EXPECT_EQ(::SendMessage(m_bar.strip, CCM_GETSELECTION, 0, 0), 2);
    ColorValue colour{};
    ::SendMessage(m_bar.strip, CCM_GETCOLOR, 0, reinterpret_cast<LPARAM>(&colour));
    EXPECT_EQ(components(colour), components(rgb(0, 0, 255)));
    // A press that ends outside the docked strip picks nothing.
    Press(m_bar.strip, x, 5);
    Release(m_bar.strip, x, 60);
    EXPECT_TRUE(picks().empty());
    EXPECT_TRUE(::IsWindow(m_bar.strip));
}

TEST_F(PaletteStripTest, ThePopupShowsAtMostFiveRowsAboveTheBar)
{
    setPalette(Greys(43));
    makeBar(8);
    ASSERT_TRUE(ClrCtrlOpenPopupPalette(m_barWindow, &m_bar, 1));
    ASSERT_NE(m_bar.dropDown, nullptr);
    const ColorCtrlState& popup = *ClrCtrlGetState(m_bar.dropDown);
    EXPECT_EQ(popup.palRows, 5); // ceil(43 / 8) = 6, at most 5
    EXPECT_EQ(popup.palColumns, 8);
    EXPECT_TRUE(::GetWindowLong(m_bar.dropDown, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(::IsWindowVisible(m_bar.dropDown));
    RECT barRect{}, popupRect{};
    ::GetWindowRect(m_barWindow, &barRect);
    ::GetWindowRect(m_bar.dropDown, &popupRect);
    EXPECT_LT(popupRect.bottom, barRect.top + 1);
    EXPECT_GT(popupRect.bottom, barRect.top - 4);
    const ColorCtrlState& strip = *ClrCtrlGetState(m_bar.strip);
    EXPECT_EQ(popup.palCellHeight, strip.palCellHeight); // the strip's cell size is kept
    // A pick in the pop-up goes to the bar, with the pop-up as the sender.
    Press(m_bar.dropDown, 1 + popup.palCellWidth / 2, 1 + popup.palCellHeight / 2);
    Release(m_bar.dropDown, 1 + popup.palCellWidth / 2, 1 + popup.palCellHeight / 2);
    EXPECT_EQ(picks(), std::vector<HWND>{m_bar.dropDown});
    EXPECT_TRUE(ClrCtrlClosePopupPalette(m_barWindow, &m_bar));
    EXPECT_EQ(m_bar.dropDown, nullptr);
}

TEST_F(PaletteStripTest, AKeyClosesThePopupAndStaysForTheFocus)
{
    makeBar(8);
    ASSERT_TRUE(ClrCtrlOpenPopupPalette(m_barWindow, &m_bar, 1));
    HWND popup = m_bar.dropDown;
    ::PostMessage(m_host, WM_KEYDOWN, 'A', 0);
    runLoop();
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_EQ(m_bar.dropDown, nullptr);
    MSG msg{};
    EXPECT_TRUE(::PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
}

TEST_F(PaletteStripTest, AClickElsewhereClosesThePopupAndIsHandled)
{
    makeBar(8);
    ASSERT_TRUE(ClrCtrlOpenPopupPalette(m_barWindow, &m_bar, 1));
    HWND popup = m_bar.dropDown;
    HWND list = make(50, {200, 0, 400, 100}, 0);
    testing_support::MousePress(list, 10, 10);
    runLoop();
    EXPECT_FALSE(::IsWindow(popup));
    Pump();
}

TEST_F(PaletteStripTest, AClickOnTheDropDownButtonClosesThePopupWithoutReopening)
{
    makeBar(8);
    ASSERT_TRUE(ClrCtrlOpenPopupPalette(m_barWindow, &m_bar, 1));
    RECT button{};
    ClrPaletteBarDropDownRect(m_barWindow, &button);
    testing_support::MousePress(m_barWindow, (button.left + button.right) / 2, 5);
    runLoop();
    EXPECT_EQ(m_bar.dropDown, nullptr);
    // The press was taken from the queue: the bar never sees it.
    MSG msg{};
    EXPECT_FALSE(::PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
}

} // namespace
} // namespace colouruitest
