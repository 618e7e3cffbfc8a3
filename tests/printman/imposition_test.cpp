// Imposition: the page order of every layout table, the division of an area into cells, the grid
// of repeated blocks and the free-placement sheet layout.
#include "printman/imposition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr LONG B = PrnCellEmpty;

struct Cell {
    LONG page, turn;
    bool operator==(const Cell& o) const { return page == o.page && turn == o.turn; }
};

std::vector<Cell> cellsOf(const std::vector<PrnCellEntry>& entries)
{
    std::vector<Cell> cells;
    for (const PrnCellEntry& e : entries)
        cells.push_back(Cell{e.PageIndex, e.Rotation});
    return cells;
}

std::string text(const std::vector<Cell>& cells)
{
    std::string out;
    for (const Cell& c : cells)
        out += "(" + std::to_string(c.page) + "," + std::to_string(c.turn) + ")";
    return out;
}

LaySettings settings(LONG type, LONG columns, LONG rows, LONG pages, LONG oneSided = 1, LONG book = 1)
{
    LaySettings s;
    s.LayoutType = type;
    s.Columns = columns;
    s.Rows = rows;
    s.PageCount = pages;
    s.OneSided = oneSided;
    s.Book = book;
    s.PageRect = WorldRect{-1000, 500, 1000, -500};
    return s;
}

TEST(ImpositionTest, PageOrderOfEveryLayout)
{
    struct Case {
        const char* name;
        LaySettings settings;
        LONG sheets, pagesAfter;
        std::vector<Cell> front, back;
    } cases[] = {
        {"book, both sides, 8 pages", settings(LayBook, 2, 1, 8, 0), 2, 8,
         {{7, 0}, {0, 0}, {5, 0}, {2, 0}}, {{1, 0}, {6, 0}, {3, 0}, {4, 0}}},
        {"book, both sides, 5 pages", settings(LayBook, 2, 1, 5, 0), 2, 5,
         {{B, 0}, {0, 0}, {B, 0}, {2, 0}}, {{1, 0}, {B, 0}, {3, 0}, {4, 0}}},
        {"book, one side, book order", settings(LayBook, 2, 1, 3, 1, 1), 2, 3, {{0, 0}, {1, 0}, {2, 0}, {B, 0}}, {}},
        {"book, one side, leading blank", settings(LayBook, 2, 1, 3, 1, 0), 2, 4, {{B, 0}, {0, 0}, {1, 0}, {2, 0}}, {}},
        {"book, one side, blank and 4", settings(LayBook, 2, 1, 4, 1, 0), 3, 5,
         {{B, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {B, 0}}, {}},
        {"stacked pair, odd count", settings(LayStackedPair, 1, 2, 3), 2, 3, {{1, 180}, {0, 0}, {B, 180}, {2, 0}}, {}},
        {"four, upper row turned", settings(LayFourTurnedA, 2, 2, 5), 2, 5,
         {{2, 180}, {1, 180}, {3, 0}, {0, 0}, {B, 180}, {B, 180}, {B, 0}, {4, 0}}, {}},
        {"four, left column turned", settings(LayFourTurnedB, 2, 2, 4), 1, 4, {{2, 180}, {3, 0}, {1, 180}, {0, 0}}, {}},
        {"three across", settings(LayThreeAcross, 3, 1, 4), 2, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {B, 0}, {B, 0}}, {}},
        {"one page", settings(LayOnePage, 1, 1, 2), 2, 2, {{0, 0}, {1, 0}}, {}},
    };
    for (Case& c : cases) {
        LayTable table;
        ASSERT_EQ(LayTableBuild(&table, WorldRect{0, 1000, 4000, 0}, &c.settings), 1) << c.name;
        EXPECT_EQ(table.SheetCount, c.sheets) << c.name;
        EXPECT_EQ(table.TwoSided, c.back.empty() ? 0 : 1) << c.name;
        EXPECT_EQ(table.EntryCount, c.sheets * c.settings.Columns * c.settings.Rows) << c.name;
        EXPECT_EQ(c.settings.PageCount, c.pagesAfter) << c.name;
        EXPECT_EQ(text(cellsOf(table.FrontEntries)), text(c.front)) << c.name;
        EXPECT_EQ(text(cellsOf(table.BackEntries)), text(c.back)) << c.name;
        EXPECT_EQ(table.BackRects.size(), c.back.empty() ? 0u : 2u) << c.name;
    }
}

TEST(ImpositionTest, CustomOrderTakesTheGroupOfEachSheet)
{
    // Two cells a side, both sides: four pages to a sheet. The order's empty cell and a number
    // beyond the pages leave blank cells, turned upright.
    LaySettings s = settings(LayCustom, 2, 1, 6, 0);
    s.FrontOrder = {{1, 0}, {4, 180}};
    s.BackOrder = {{2, 0}, {B, 180}};
    LayTable table;
    ASSERT_EQ(LayTableBuild(&table, WorldRect{0, 1000, 4000, 0}, &s), 1);
    EXPECT_EQ(table.SheetCount, 2);
    EXPECT_EQ(text(cellsOf(table.FrontEntries)), text({{0, 0}, {3, 180}, {4, 0}, {B, 0}}));
    EXPECT_EQ(text(cellsOf(table.BackEntries)), text({{1, 0}, {B, 0}, {5, 0}, {B, 0}}));

    // An order shorter than the grid (a damaged stored layout) leaves the missing cells blank.
    LaySettings shortOrder = settings(LayCustom, 3, 1, 3);
    shortOrder.FrontOrder = {{1, 0}};
    ASSERT_EQ(LayTableBuild(&table, WorldRect{0, 1000, 4000, 0}, &shortOrder), 1);
    EXPECT_EQ(text(cellsOf(table.FrontEntries)), text({{0, 0}, {B, 0}, {B, 0}}));
}

// The cells of a fixed layout keep the settings' insets free inside them; the back side
// mirrors the left and right insets. Two cells across a 4000 x 1000 sheet, insets 100 left,
// 50 top, 300 right and 20 bottom: inner cells of 1600 x 930.
TEST(ImpositionTest, CellsKeepTheirInsetsFree)
{
    LaySettings s = settings(LayBook, 2, 1, 4, 0);
    s.CellInsets = WorldRect{100, 50, 300, 20};
    LayTable table;
    ASSERT_EQ(LayTableBuild(&table, WorldRect{0, 1000, 4000, 0}, &s), 1);
    ASSERT_EQ(table.FrontRects.size(), 2u);
    ASSERT_EQ(table.BackRects.size(), 2u);
    EXPECT_EQ(table.InnerWidth, 1600);
    EXPECT_EQ(table.InnerHeight, 930);
    const WorldRect front[2] = {{100, 950, 1700, 20}, {2100, 950, 3700, 20}};
    const WorldRect back[2] = {{300, 950, 1900, 20}, {2300, 950, 3900, 20}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.FrontRects[i].left, front[i].left);
        EXPECT_EQ(table.FrontRects[i].top, front[i].top);
        EXPECT_EQ(table.FrontRects[i].right, front[i].right);
        EXPECT_EQ(table.FrontRects[i].bottom, front[i].bottom);
        EXPECT_EQ(table.BackRects[i].left, back[i].left);
        EXPECT_EQ(table.BackRects[i].right, back[i].right);
    }
}

TEST(ImpositionTest, TypesWithoutATableBuildNothing)
{
    for (LONG type : {LONG(0), LONG(7), LONG(LayFreePlacement), LONG(10)}) {
        LaySettings s = settings(type, 1, 1, 3);
        LayTable table;
        EXPECT_EQ(LayTableBuild(&table, WorldRect{0, 100, 100, 0}, &s), 0) << type;
    }
    LaySettings none = settings(LayThreeAcross, 0, 1, 3);
    LayTable table;
    EXPECT_EQ(LayTableBuild(&table, WorldRect{0, 100, 100, 0}, &none), 0);
}

TEST(ImpositionTest, SheetSizeForThePage)
{
    struct Case {
        LONG type, columns, rows;
        SIZE size;
    } cases[] = {
        {LayOnePage, 1, 1, {2000, 1000}},       {LayBook, 2, 1, {4010, 1000}},
        {LayStackedPair, 1, 2, {2000, 2020}},   {LayFourTurnedA, 2, 2, {4010, 2020}},
        {LayFourTurnedB, 2, 2, {4010, 2020}},   {LayThreeAcross, 3, 1, {6010, 1000}},
        {LayFreePlacement, 1, 1, {2000, 1000}}, {LayCustom, 3, 2, {6010, 2020}},
    };
    for (const Case& c : cases) {
        LaySettings s = settings(c.type, c.columns, c.rows, 1);
        s.GutterX = 10;
        s.GutterY = 20;
        const SIZE size = LaySheetSizeForPage(&s);
        EXPECT_EQ(size.cx, c.size.cx) << c.type;
        EXPECT_EQ(size.cy, c.size.cy) << c.type;
    }
}

TEST(ImpositionTest, SplitIntoCells)
{
    // The unit left over by three columns stays at the right.
    std::vector<WorldRect> rects(3);
    SIZE inner = LaySplitIntoCells(rects.data(), 3, 1, WorldRect{0, 7000, 10000, 0}, nullptr, nullptr, false);
    EXPECT_EQ(inner.cx, 3333);
    EXPECT_EQ(inner.cy, 7000);
    EXPECT_EQ(rects[2].left, 6666);
    EXPECT_EQ(rects[2].right, 9999);

    // Two rows: the top row first; margins and insets mirror on the back.
    const WorldRect margins{100, 0, 300, 200};
    const WorldRect insets{10, 20, 30, 40};
    std::vector<WorldRect> front(2), back(2);
    inner = LaySplitIntoCells(front.data(), 1, 2, WorldRect{0, 2200, 1400, 0}, &margins, &insets, false);
    LaySplitIntoCells(back.data(), 1, 2, WorldRect{0, 2200, 1400, 0}, &margins, &insets, true);
    EXPECT_EQ(inner.cx, 1000 - 40);
    EXPECT_EQ(inner.cy, 1000 - 60);
    EXPECT_EQ(front[0].bottom, 200 + 40 + 1000); // the upper cell
    EXPECT_EQ(front[1].bottom, 200 + 40);
    EXPECT_EQ(front[0].top - front[0].bottom, inner.cy);
    EXPECT_EQ(front[0].left, 100 + 10);
    EXPECT_EQ(back[0].left, 300 + 30);
    EXPECT_EQ(LaySplitIntoCells(nullptr, 0, 2, WorldRect{0, 10, 10, 0}, nullptr, nullptr, false).cx, 0);
}

TEST(ImpositionTest, GridOfBlocks)
{
    // Two rows of two blocks of 100 x 50 on a paper 1000 high, 10 apart, margins 20 left, 30
    // top, 40 right, 60 bottom.
    const WorldRect paper{-500, 500, 500, -500};
    const WorldRect margins{20, 30, 40, 60};
    const WorldRect block{0, 50, 100, 0};
    struct Case {
        const char* name;
        LONG available;
        bool fullSize, mirror;
        LONG topRowBottom, left;
    } cases[] = {
        {"hangs from the top margin", 910, false, false, -500 + 60 + (910 - 110) + 60, -480},
        {"rests on the bottom margin when too high", 100, false, false, -500 + 60 + 60, -480},
        {"full size hangs from the top", 100, true, false, -500 + (100 - 110) + 60, -480},
        {"mirrored from the right margin", 910, false, true, -500 + 60 + (910 - 110) + 60, -460},
    };
    for (const Case& c : cases) {
        WorldRect rects[4];
        LayComputeCellGrid(rects, paper, margins, c.available, 2, 2, block, 10, 10, c.fullSize, c.mirror);
        EXPECT_EQ(rects[0].bottom, c.topRowBottom) << c.name;
        EXPECT_EQ(rects[0].top, c.topRowBottom + 50) << c.name;
        EXPECT_EQ(rects[0].left, c.left) << c.name;
        EXPECT_EQ(rects[1].left, c.left + 110) << c.name;
        EXPECT_EQ(rects[2].bottom, c.topRowBottom - 60) << c.name;
    }
}

// A free-placement layout of `pages` pages with `cells` cells placed 1000 apart.
SheetLayout freeLayout(LONG pages, LONG cells, LONG repeat = 0, LONG twoSided = 0)
{
    SheetLayout sheet;
    sheet.PageCount = pages;
    EXPECT_EQ(LayRebuild(&sheet, cells, repeat, twoSided), 1);
    for (LONG i = 0; i < sheet.PagesPerSheet; ++i)
        LaySetCellRect(&sheet, i, WorldRect{i * 1000, 500, i * 1000 + 400, 0});
    return sheet;
}

std::vector<LONG> pagesOfSheet(const SheetLayout& sheet, LONG s, bool back = false)
{
    const std::vector<PrnCellEntry>& cells = back ? sheet.BackCells : sheet.FrontCells;
    std::vector<LONG> pages;
    for (LONG i = 0; i < sheet.CellsPerSheet; ++i)
        pages.push_back(cells[static_cast<size_t>(s * sheet.CellsPerSheet + i)].PageIndex);
    return pages;
}

TEST(ImpositionTest, FreePlacementCellsAndSheets)
{
    SheetLayout sheet = freeLayout(5, 2);
    EXPECT_EQ(sheet.SheetCount, 3);
    EXPECT_EQ(sheet.CellsPerSheet, 5);
    EXPECT_EQ(pagesOfSheet(sheet, 0), (std::vector<LONG>{0, 1, -15, -15, -20}));
    EXPECT_EQ(pagesOfSheet(sheet, 2), (std::vector<LONG>{4, B, -15, -15, -20}));
    // The bounds entry covers the page cells.
    WorldRect bounds;
    ASSERT_EQ(LayGetCellRect(&sheet, 4, &bounds), 1);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, 1400);

    // Four cells from two: the two placed stay, the new ones follow half an inch right and down.
    ASSERT_EQ(LaySetCellCount(&sheet, 4), 1);
    WorldRect r[4];
    for (LONG i = 0; i < 4; ++i)
        LayGetCellRect(&sheet, i, &r[i]);
    EXPECT_EQ(r[1].left, 1000);
    EXPECT_EQ(r[2].left, 1000 + 127000);
    EXPECT_EQ(r[2].top, 500 - 127000);
    EXPECT_EQ(r[3].right, 1400 + 2 * 127000);
    EXPECT_EQ(sheet.SheetCount, 2);

    // Without repeat there are never more cells than pages.
    SheetLayout three = freeLayout(3, 6);
    EXPECT_EQ(three.PagesPerSheet, 3);
    EXPECT_EQ(three.SheetCount, 1);
}

TEST(ImpositionTest, FreePlacementRepeatAndBothSides)
{
    // Repeat: every cell of a side shows the same page, a side for every page.
    SheetLayout repeat = freeLayout(3, 2, 1, 1);
    EXPECT_EQ(repeat.SheetCount, 2);
    EXPECT_EQ(pagesOfSheet(repeat, 0), (std::vector<LONG>{0, 0, -15, -15, -20}));
    EXPECT_EQ(pagesOfSheet(repeat, 0, true), (std::vector<LONG>{1, 1, -15, -15, -20}));
    EXPECT_EQ(pagesOfSheet(repeat, 1), (std::vector<LONG>{2, 2, -15, -15, -20}));
    EXPECT_EQ(pagesOfSheet(repeat, 1, true), (std::vector<LONG>{B, B, -15, -15, -20}));
    // Switching repeat off deals the pages out again.
    ASSERT_EQ(LaySetRepeatPage(&repeat, 0), 1);
    EXPECT_EQ(pagesOfSheet(repeat, 0, true), (std::vector<LONG>{2, B, -15, -15, -20}));

    // A negative index is the back: -1 is back entry 0, and it sets the back's frame and bounds.
    SheetLayout sheet = freeLayout(4, 2, 0, 1);
    ASSERT_EQ(LaySetCellRect(&sheet, -1, WorldRect{-900, 100, -800, 0}), 1);
    WorldRect r;
    ASSERT_EQ(LayGetCellRect(&sheet, -1, &r), 1);
    EXPECT_EQ(r.left, -900);
    EXPECT_EQ(sheet.BackRects[2].left, -900); // its frame entry
    EXPECT_EQ(sheet.BackRects[4].left, -900); // the back's bounds
    EXPECT_EQ(sheet.FrontRects[4].left, 0);   // the front's stay
    // Indexes reach the same entry on every sheet.
    ASSERT_EQ(LayGetCellRect(&sheet, 5 + 1, &r), 1);
    EXPECT_EQ(r.left, 1000);
}

TEST(ImpositionTest, AFailedRebuildLeavesTheLayout)
{
    SheetLayout sheet = freeLayout(3, 2);
    EXPECT_EQ(LayRebuild(&sheet, 0, 0, 0), 0);
    SheetLayout empty = sheet;
    empty.PageCount = 0;
    EXPECT_EQ(LayRebuild(&empty, 2, 0, 0), 0); // no pages without repeat: no cell
    EXPECT_EQ(empty.PagesPerSheet, 2);
    EXPECT_EQ(sheet.PagesPerSheet, 2);
    EXPECT_EQ(sheet.SheetCount, 2);
}

} // namespace
