// The colour palette bar: its first start at the bottom with the settings written, cells drawn
// by the owner's callback, clicks and commands reported to the owner, and its placement kept in
// the profile across a dock and float round trip.
#include "tests/bars/barframe_fixture.h"

#include "bars/palette/celpalette.h"
#include "bars/palette/palsettings.h"
#include "controls/celbar.h"
#include "controls/repeatbutton.h"
#include "platform/framework/dockbar.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/profile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using bars_test::BarFrameTest;

COLORREF CellColour(int cell) { return RGB(40 + cell * 7, 200 - cell * 3, 90); }

void DrawSwatch(HDC hdc, const RECT* rect, int cell, void*)
{
    HBRUSH brush = ::CreateSolidBrush(CellColour(cell));
    ::FillRect(hdc, rect, brush);
    ::DeleteObject(brush);
}

struct Note {
    int code;
    LPARAM value;
    PaletteChoice choice;
};

// The owner of the palette: keeps every notification, with a copy of the choice record.
class CNoteWnd : public CWnd {
public:
    std::vector<Note> m_notes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CELPALETTE) {
            Note note{static_cast<int>(wParam), lParam, PaletteChoice{0, 0, 0}};
            if (wParam == CPN_CHOICE)
                note.choice = *reinterpret_cast<const PaletteChoice*>(lParam);
            m_notes.push_back(note);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CelPaletteTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        ASSERT_TRUE(m_owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    }
    void TearDown() override
    {
        DestroyPalette();
        m_owner.DestroyWindow();
        BarFrameTest::TearDown();
    }
    void MakePalette(int count = 40)
    {
        m_palette = std::make_unique<WCelPalette>();
        CelPaletteDescriptor descriptor;
        descriptor.cellCount = count;
        descriptor.dockBarId = AFX_IDW_DOCKBAR_BOTTOM;
        descriptor.drawProc = DrawSwatch;
        ASSERT_TRUE(m_palette->Create(Frame(), descriptor, 0xE800, FALSE));
        m_palette->SetOwner(&m_owner);
        Frame()->RecalcLayout();
        m_palette->Refit(nullptr);
        Pump();
    }
    void DestroyPalette()
    {
        if (m_palette == nullptr)
            return;
        CWnd* miniFrame = m_palette->IsFloating() ? m_palette->m_pDockBar->GetParent() : nullptr;
        m_palette->DestroyWindow();
        if (miniFrame != nullptr && ::IsWindow(miniFrame->m_hWnd))
            miniFrame->DestroyWindow();
        m_palette.reset();
        Frame()->RecalcLayout();
        Pump();
    }
    // The centre of the grid's cell at a position (the no-fill cell is position 0), on the screen.
    CPoint CellCentre(int position) const
    {
        RECT cell;
        m_palette->GetGrid()->GetCellRect(position, &cell);
        CPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        m_palette->GetGrid()->ClientToScreen(&centre);
        return centre;
    }
    static std::string Stored(const char* key)
    {
        char text[64] = {};
        GetPrivateProfileString("Palette Properties", key, "", text, sizeof text, PaletteProfilePath().profileFile.c_str());
        return text;
    }

    CNoteWnd m_owner;
    std::unique_ptr<WCelPalette> m_palette;
};

TEST_F(CelPaletteTest, FirstStartDocksAtTheBottomInOneRowAndWritesTheDefaults)
{
    ASSERT_FALSE(PalSettingsExist(PaletteProfilePath()));
    MakePalette();
    EXPECT_FALSE(m_palette->IsFloating());
    ASSERT_NE(m_palette->m_pDockBar, nullptr);
    EXPECT_EQ(m_palette->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_TRUE(m_palette->IsWindowVisible());
    EXPECT_EQ(m_palette->GetGrid()->GetRowCount(), 1);
    EXPECT_EQ(m_palette->GetGrid()->GetCellSize(), 16);
    EXPECT_TRUE(m_palette->IsHorizontalSide());
    // The bar lies along the outer edge of the bottom dock bar.
    CRect bar, dock;
    m_palette->GetWindowRect(&bar);
    Frame()->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->GetWindowRect(&dock);
    EXPECT_EQ(bar.bottom, dock.bottom);
    // The grid is the cell bar's own child id; the bar's first separator keeps the grid's room.
    EXPECT_EQ(m_palette->GetGrid()->GetDlgCtrlID(), 150);
    EXPECT_EQ(m_palette->GetItemID(0), 12u);

    EXPECT_TRUE(PalSettingsExist(PaletteProfilePath()));
    const struct {
        const char* key;
        const char* value;
    } defaults[] = {{"RowsColsDocked", "1"}, {"ShowNullFill", "1"},  {"Use3DWells", "1"},
                    {"Large Swatches", "0"}, {"DockPosition", "59422"}, {"FloatRows", "2"},
                    {"FloatCols", "2"},      {"DisplayPopupMenu", "0"}, {"ShowOnScreenPalette", "1"},
                    {"OSPCelStartIndex", "0"}, {"OSPaletteOrientation", "4"}};
    for (const auto& d : defaults)
        EXPECT_EQ(Stored(d.key), d.value) << d.key;
}

TEST_F(CelPaletteTest, CellsAreDrawnByTheOwnersCallback)
{
    MakePalette();
    // Position 0 is the no-fill cell: white around its cross.
    RECT none;
    m_palette->GetGrid()->GetCellRect(0, &none);
    CPoint corner(none.left + 12, none.top + 5);
    m_palette->GetGrid()->ClientToScreen(&corner);
    EXPECT_EQ(ScreenPixel(corner), RGB(255, 255, 255));
    for (int position : {1, 2, 5, 12})
        EXPECT_EQ(ScreenPixel(CellCentre(position)), CellColour(position - 1)) << position;
}

TEST_F(CelPaletteTest, ClicksReachTheOwnerWithTheCell)
{
    MakePalette();
    Click(CellCentre(3));
    ASSERT_FALSE(m_owner.m_notes.empty());
    const Note& left = m_owner.m_notes.back();
    EXPECT_EQ(left.code, CPN_CHOICE);
    EXPECT_EQ(left.choice.noFill, 0);
    EXPECT_EQ(left.choice.button, 1);
    EXPECT_EQ(left.choice.cell, 2);
    EXPECT_EQ(m_palette->GetLeftChoice(), 2);

    // The no-fill cell: the record says so and the choice queries answer -2.
    m_owner.m_notes.clear();
    Click(CellCentre(0));
    ASSERT_FALSE(m_owner.m_notes.empty());
    EXPECT_EQ(m_owner.m_notes.back().choice.noFill, 1);
    EXPECT_EQ(m_palette->GetLeftChoice(), -2);

    // The bar's commands give their codes; the selected cell goes with code 4.
    Click(CellCentre(6));
    m_owner.m_notes.clear();
    const struct {
        UINT command;
        int code;
        LPARAM value;
    } commands[] = {{ID_CELPAL_CMD7, 7, 0}, {ID_CELPAL_CMD8, 8, 0}, {ID_CELPAL_CMD6, 6, 0},
                    {ID_CELPAL_CMD5, 5, 0}, {ID_CELPAL_CMD4, 4, 5},  {ID_CELPAL_CMD17, 17, 5}};
    for (const auto& c : commands) {
        m_owner.m_notes.clear();
        m_palette->SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_EQ(m_owner.m_notes.size(), 1u) << c.command;
        EXPECT_EQ(m_owner.m_notes[0].code, c.code);
        EXPECT_EQ(m_owner.m_notes[0].value, c.value);
    }
}

TEST_F(CelPaletteTest, ScrollingShowsTheLastBlockAndTheStart)
{
    MakePalette(400);
    WCelBar* grid = m_palette->GetGrid();
    ASSERT_LT(grid->GetRowCount() * grid->GetColumnCount(), 401);
    m_palette->SendMessage(WM_COMMAND, ID_CELPAL_SCROLL_END, 0);
    EXPECT_EQ(grid->GetFirstCell(), 401 - grid->GetColumnCount() * grid->GetRowCount());
    m_palette->SendMessage(WM_COMMAND, ID_CELPAL_SCROLL_START, 0);
    EXPECT_EQ(grid->GetFirstCell(), 0);
}

TEST_F(CelPaletteTest, PlacementSurvivesAFloatAndDockRoundTrip)
{
    MakePalette();
    // A place where the whole floating frame, as wide as the docked bar, lies on the screen.
    m_palette->FloatAt(100, 260, CBRS_ALIGN_TOP);
    Pump();
    ASSERT_TRUE(m_palette->IsFloating());
    EXPECT_EQ(m_palette->GetCurrentSide(), static_cast<UINT>(AFX_IDW_DOCKBAR_FLOAT));
    ASSERT_TRUE(m_palette->SaveSettings(Frame()));
    EXPECT_EQ(Stored("DockPosition"), "59423");
    EXPECT_EQ(Stored("XFloatPos"), "100");
    EXPECT_EQ(Stored("YFloatPos"), "260");
    DestroyPalette();

    // Made again: floating at its place, shown once the main window is visible.
    MakePalette();
    ASSERT_TRUE(m_palette->IsFloating());
    CWnd* miniFrame = m_palette->m_pDockBar->GetParent();
    CRect window;
    miniFrame->GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(100, 260));
    EXPECT_TRUE(miniFrame->IsWindowVisible());

    // Docked on the left, kept as such.
    m_palette->DockAt(AFX_IDW_DOCKBAR_LEFT, nullptr);
    Pump();
    ASSERT_FALSE(m_palette->IsFloating());
    EXPECT_FALSE(m_palette->IsHorizontalSide());
    ASSERT_TRUE(m_palette->SaveSettings(Frame()));
    EXPECT_EQ(Stored("DockPosition"), "59420");
    EXPECT_EQ(Stored("OSPaletteOrientation"), "1");
    DestroyPalette();
    MakePalette();
    ASSERT_FALSE(m_palette->IsFloating());
    EXPECT_EQ(m_palette->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_LEFT);
}

TEST_F(CelPaletteTest, AColumnTooShortForItsCellsKeepsItsArrowsInsideTheBar)
{
    MakePalette(400);
    m_palette->DockAt(AFX_IDW_DOCKBAR_LEFT, nullptr);
    Frame()->RecalcLayout();
    Pump();
    WCelBar* grid = m_palette->GetGrid();
    EXPECT_EQ(grid->GetColumnCount(), 1);
    EXPECT_TRUE(grid->IsOneLine());
    EXPECT_EQ(grid->GetDockSide(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    // Inside the bar, which lies between the bars at the top and the bottom.
    CRect bar, dock;
    m_palette->GetWindowRect(&bar);
    m_palette->m_pDockBar->GetWindowRect(&dock);
    EXPECT_LE(bar.bottom, dock.bottom);
    for (UINT id : {UINT{RPB_UP}, UINT{WCelBar::IDC_MORE}, UINT{RPB_DOWN}}) {
        CWnd* button = grid->GetButton(id);
        ASSERT_TRUE(button->IsWindowVisible()) << id;
        CRect rect;
        button->GetWindowRect(&rect);
        EXPECT_LE(rect.bottom, bar.bottom) << id;
        EXPECT_LE(rect.right, bar.right) << id;
    }
}

TEST_F(CelPaletteTest, LargeSwatchesDoubleTheCellsAndRowsAreClampedToTheCells)
{
    MakePalette(10);
    PaletteSettings settings = m_palette->GetSettings();
    settings.largeSwatches = 1;
    settings.rowsDocked = 7;
    EXPECT_EQ(m_palette->ApplySettings(settings), 1);
    EXPECT_EQ(m_palette->GetCellSize(), 32);
    EXPECT_EQ(m_palette->GetGrid()->GetCellSize(), 32);
    // Seven rows asked; ten cells in a row of many columns are held to two.
    EXPECT_EQ(m_palette->GetDockedRows(), 2);
    EXPECT_EQ(m_palette->GetSettings().rowsDocked, 2);
}

TEST_F(CelPaletteTest, ASettingsSectionWithoutDockPositionCountsAsMissing)
{
    WritePrivateProfileString("Palette Properties", "RowsColsDocked", "3", PaletteProfilePath().profileFile.c_str());
    EXPECT_FALSE(PalSettingsExist(PaletteProfilePath()));
    MakePalette();
    EXPECT_EQ(Stored("RowsColsDocked"), "1");
    EXPECT_EQ(Stored("DockPosition"), "59422");
}

TEST_F(CelPaletteTest, APressBesideTheCellsDragsThePaletteOutToFloat)
{
    MakePalette(5);
    ASSERT_FALSE(m_palette->IsFloating());
    // Well past the last of the five cells in the docked row.
    RECT first;
    m_palette->GetGrid()->GetCellRect(0, &first);
    CPoint start(first.left + 10 * 16 + 8, (first.top + first.bottom) / 2);
    ASSERT_EQ(m_palette->GetGrid()->HitTest(start.x, start.y), -1);
    m_palette->GetGrid()->ClientToScreen(&start);
    ASSERT_EQ(::WindowFromPoint(start), m_palette->GetGrid()->m_hWnd);
    Drag(start, {CPoint(start.x + 30, start.y - 60), ScreenOf(Frame(), CPoint(300, 150))});
    EXPECT_TRUE(m_palette->IsFloating());
}

}  // namespace
