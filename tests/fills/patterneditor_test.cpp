// The two-colour pattern editor: the work bitmap, the pointer's mapping to cells and pens, the
// pattern built on OK, and the dialog run modally on the resource library's template.
#include "fills/patterneditor.h"

#include "fills/blocklists.h"
#include "fills/patternfile.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "tests/fills/filldialogtemplates.h"
#include "tests/foundation/foundation_test_util.h"
#include "tests/platform/framework/dialogfixture.h"
#include "customdialogtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<std::pair<int, int>>; // (column, row) of black cells

Cells blackCells(const PatternEditState& state)
{
    Cells cells;
    for (int row = 0; row < state.grid; ++row)
        for (int column = 0; column < state.grid; ++column)
            if (PatEditCellIsBlack(&state, column, row))
                cells.insert({column, row});
    return cells;
}

class PatternEditTest : public MemLevelTest {
protected:
    void SetUp() override
    {
        MemLevelTest::SetUp();
        PatEditInit(&m_state, 0);
    }
    PatternEditState m_state;
};

TEST_F(PatternEditTest, StartsWhiteOrFromASquarePattern)
{
    EXPECT_EQ(m_state.grid, 32);
    EXPECT_EQ(m_state.pen, 1);
    EXPECT_TRUE(blackCells(m_state).empty());

    struct Case {
        LONG width, height;
        int grid;           // expected grid
        bool copied;        // whether the bits came in
    } cases[] = {{16, 16, 16, true}, {64, 64, 64, true}, {32, 32, 32, true},
                 {8, 8, 32, false},  {16, 32, 32, false}, {48, 48, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Black in the first cell of every row, and the last cell of the last row.
        std::vector<BYTE> rows(PatternBitsSize(static_cast<DWORD>(c.width), static_cast<DWORD>(c.height)), 0xFF);
        DWORD rowBytes = PatternBitsSize(static_cast<DWORD>(c.width), 1);
        for (LONG row = 0; row < c.height; ++row)
            rows[static_cast<size_t>(row) * rowBytes] = 0x7F;
        rows.back() = 0xFE;
        MemHandle block = PatternCreate(c.width, c.height, rows.data());
        PatEditInit(&m_state, block);
        MemFree(block);
        EXPECT_EQ(m_state.grid, c.grid);
        Cells expected;
        if (c.copied) {
            for (int row = 0; row < c.grid; ++row)
                expected.insert({0, row});
            expected.insert({c.grid - 1, c.grid - 1});
        }
        EXPECT_EQ(blackCells(m_state), expected);
    }
}

TEST_F(PatternEditTest, PointerMapsToPenSquares)
{
    const RECT area = {10, 20, 330, 340}; // 320 pixels: 10 a cell at grid 32
    struct Case {
        int pen;
        POINT point;
        Cells cells;
    } cases[] = {
        {1, {10, 20}, {{0, 0}}},
        {1, {19, 29}, {{0, 0}}},
        {1, {25, 45}, {{1, 2}}},
        {1, {329, 339}, {{31, 31}}},
        {1, {400, 500}, {{31, 31}}}, // moves beyond the area are capped to the last cell
        {1, {0, 0}, {{0, 0}}},
        // An even pen straddles the nearer cell edge.
        {2, {24, 24}, {{0, 0}, {1, 0}}},
        {2, {26, 26}, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
        // Cells outside the grid are left alone.
        {4, {12, 22}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {8, {329, 339}, {{28, 28}, {29, 28}, {30, 28}, {31, 28}, {28, 29}, {29, 29}, {30, 29}, {31, 29},
                         {28, 30}, {29, 30}, {30, 30}, {31, 30}, {28, 31}, {29, 31}, {30, 31}, {31, 31}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pen " << c.pen << " at " << c.point.x << ", " << c.point.y);
        PatEditInit(&m_state, 0);
        m_state.pen = c.pen;
        RECT changed = {};
        ASSERT_TRUE(PatEditPaint(&m_state, area, c.point, true, &changed));
        EXPECT_EQ(blackCells(m_state), c.cells);
        // The repainted rectangle covers the changed cells and stays in the area.
        for (const auto& cell : c.cells) {
            EXPECT_LE(changed.left, PatEditCellEdge(area, cell.first, 32, false));
            EXPECT_GE(changed.right, PatEditCellEdge(area, cell.first + 1, 32, false));
            EXPECT_LE(changed.top, PatEditCellEdge(area, cell.second, 32, true));
        }
        EXPECT_GE(changed.left, area.left);
        EXPECT_LE(changed.right, area.right);
        EXPECT_LE(changed.bottom, area.bottom);
    }
    // White paints the bits back.
    PatEditInit(&m_state, 0);
    ASSERT_TRUE(PatEditPaint(&m_state, area, POINT{15, 25}, true, nullptr));
    ASSERT_TRUE(PatEditPaint(&m_state, area, POINT{15, 25}, false, nullptr));
    EXPECT_TRUE(blackCells(m_state).empty());
}

TEST_F(PatternEditTest, CellEdgesSpreadTheRemainder)
{
    const RECT area = {3, 5, 103, 55}; // 100 wide, 50 high at 16 cells
    EXPECT_EQ(PatEditCellEdge(area, 0, 16, false), 3);
    EXPECT_EQ(PatEditCellEdge(area, 1, 16, false), 9);  // 3 + 100 / 16
    EXPECT_EQ(PatEditCellEdge(area, 8, 16, false), 53);
    EXPECT_EQ(PatEditCellEdge(area, 16, 16, false), 103);
    EXPECT_EQ(PatEditCellEdge(area, 3, 16, true), 14); // 5 + 150 / 16
}

TEST_F(PatternEditTest, GridChangeClearsAndBuildsTheRightSize)
{
    const RECT area = {0, 0, 64, 64};
    ASSERT_TRUE(PatEditPaint(&m_state, area, POINT{0, 0}, true, nullptr));
    PatEditSetGrid(&m_state, 48);
    EXPECT_EQ(m_state.grid, 32);
    EXPECT_EQ(blackCells(m_state).size(), 1u);
    PatEditSetGrid(&m_state, 16);
    EXPECT_EQ(m_state.grid, 16);
    EXPECT_TRUE(blackCells(m_state).empty());

    for (int grid : {16, 32, 64}) {
        SCOPED_TRACE(grid);
        PatEditSetGrid(&m_state, grid);
        ASSERT_TRUE(PatEditPaint(&m_state, area, POINT{63, 0}, true, nullptr)); // top right cell
        MemHandle block = PatEditBuildPattern(&m_state);
        ASSERT_NE(block, 0u);
        const BYTE* data = static_cast<const BYTE*>(MemLock(block, 0));
        DWORD rowBytes = static_cast<DWORD>(grid) / 8;
        ASSERT_EQ(MemSize(block), kPatternHeadSize + rowBytes * static_cast<DWORD>(grid));
        EXPECT_TRUE(PatternBlockIsValid(data, MemSize(block)));
        EXPECT_EQ(data[4], grid);
        EXPECT_EQ(data[8], grid);
        EXPECT_EQ(data[kPatternHeadSize + rowBytes - 1], 0xFE);
        EXPECT_EQ(data[kPatternHeadSize + rowBytes], 0xFF);
        // Round trip through the editor's start.
        PatternEditState again;
        PatEditInit(&again, block);
        EXPECT_EQ(blackCells(again), (Cells{{grid - 1, 0}}));
        MemFree(block);
    }
}

// The dialog over an idle owner, with the custom folder configured for the pattern file.
class PatternEditorDialogTest : public CustomFolderDialogTest {
protected:
    // The drawing area in the dialog's client coordinates.
    static RECT area(HWND dialog)
    {
        RECT rect;
        ::GetWindowRect(::GetDlgItem(dialog, IDC_PATEDIT_AREA), &rect);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

TEST_F(PatternEditorDialogTest, PaintedCellsAreAppendedOnOk)
{
    MemHandle current = PatternCreate(16, 16, nullptr);
    bool grid16 = false, areaHidden = false, outsideIgnored = false;
    m_owner.m_steps.push_back([&](HWND dialog) {
        grid16 = ::IsDlgButtonChecked(dialog, IDC_PATEDIT_GRID16) == BST_CHECKED &&
                 ::IsDlgButtonChecked(dialog, IDC_PATEDIT_PEN1) == BST_CHECKED;
        areaHidden = !::IsWindowVisible(::GetDlgItem(dialog, IDC_PATEDIT_AREA));
        RECT r = area(dialog);
        // A click outside the area changes nothing; then the top left cell black, the cell to
        // its right painted and painted white again with the right button held.
        ::SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right + 2, r.top));
        outsideIgnored = true;
        ::SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 1, r.top + 1));
        LONG cell = (r.right - r.left) / 16;
        ::SendMessage(dialog, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.left + cell + 1, r.top + 1));
        ::SendMessage(dialog, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(r.left + cell + 1, r.top + 1));
        // Moving with no button held paints nothing.
        ::SendMessage(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 1, r.bottom - 2));
        ::UpdateWindow(dialog);
        ExpectDrawnAsTemplate(dialog, "painted", kPatternEditorTemplate);
        command(dialog, IDOK);
    });
    EXPECT_EQ(PatternEditor(m_owner.m_hWnd, current), 0);
    MemFree(current);
    EXPECT_TRUE(grid16);
    EXPECT_TRUE(areaHidden);
    EXPECT_TRUE(outsideIgnored);
    ASSERT_EQ(PatFileGetCount(), 1);
    MemHandle saved = PatFileLoad(0);
    PatternEditState state;
    PatEditInit(&state, saved);
    MemFree(saved);
    EXPECT_EQ(state.grid, 16);
    EXPECT_EQ(blackCells(state), (Cells{{0, 0}}));
}

TEST_F(PatternEditorDialogTest, GridChoiceAndCancel)
{
    m_owner.m_steps.push_back([&](HWND dialog) {
        RECT r = area(dialog);
        ::SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 1, r.top + 1));
        // A new grid size clears the work.
        command(dialog, IDC_PATEDIT_GRID16 + 2);
        command(dialog, IDC_PATEDIT_PEN1 + 1);
        // A pen of 2 in the left half of the last cell takes the cell before it too; in its right
        // half the pen's second cell falls outside the grid.
        ::SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON,
                      MAKELPARAM(PatEditCellEdge(r, 63, 64, false) + 1, PatEditCellEdge(r, 63, 64, true) + 1));
        ::SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right - 1, r.top));
        command(dialog, IDOK);
    });
    EXPECT_EQ(PatternEditor(m_owner.m_hWnd, 0), 0);
    MemHandle saved = PatFileLoad(0);
    PatternEditState state;
    PatEditInit(&state, saved);
    MemFree(saved);
    EXPECT_EQ(state.grid, 64);
    EXPECT_EQ(blackCells(state), (Cells{{62, 62}, {63, 62}, {62, 63}, {63, 63}, {63, 0}}));

    m_owner.m_steps.push_back([&](HWND dialog) { command(dialog, IDCANCEL); });
    EXPECT_EQ(PatternEditor(m_owner.m_hWnd, 0), -1);
    EXPECT_EQ(PatFileGetCount(), 1);
}

std::vector<std::pair<UINT, ULONG_PTR>> g_helpAsked;

BOOL recordHelp(HWND, LPCSTR, UINT command, ULONG_PTR data)
{
    g_helpAsked.push_back({command, data});
    return TRUE;
}

TEST_F(PatternEditorDialogTest, HelpButtonShowsTheEditorsContext)
{
    g_helpAsked.clear();
    HelpSetEngine(recordHelp);
    m_owner.m_steps.push_back([&](HWND dialog) {
        command(dialog, IDC_PATEDIT_HELP);
        command(dialog, IDCANCEL);
    });
    EXPECT_EQ(PatternEditor(m_owner.m_hWnd, 0), -1);
    HelpSetEngine(nullptr);
    EXPECT_EQ(g_helpAsked, (std::vector<std::pair<UINT, ULONG_PTR>>{{HELP_CONTEXT, 22533}}));
}

} // namespace
