// Sheet layouts: the plan of sheets and cells, copies and collation.
#include "printman/sheetlayout.h"

#include "printman/imposition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A spec of `pages` pages of 4 x 3 inches on Letter paper, `rows` x `columns` groups.
SheetLayoutSpec spec(LONG pages, LONG rows, LONG columns, LONG copies = 1, LONG collate = 0)
{
    SheetLayoutSpec s;
    s.PaperRect = WorldRect{-1079500, 1397000, 1079500, -1397000};
    s.PageRect = WorldRect{-508000, 381000, 508000, -381000};
    s.PageCount = pages;
    s.Copies = copies;
    s.Collate = collate;
    EXPECT_EQ(PrnLayoutSetType(&s, 1, rows, columns), 1);
    return s;
}

// The sheet index of every sheet the layout yields.
std::vector<LONG> sheetOrder(SheetLayout& layout)
{
    std::vector<LONG> order;
    SheetCursor cursor;
    while (PrnLayoutNextSheet(&layout, &cursor))
        order.push_back(cursor.Index);
    return order;
}

TEST(SheetLayoutTest, TenPagesTwoByTwo)
{
    SheetLayoutSpec s = spec(10, 2, 2);
    SheetLayout layout;
    ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
    EXPECT_EQ(layout.SheetCount, 3);
    EXPECT_EQ(layout.CellsPerSheet, 9); // 4 page cells, 4 group marks cells, 1 sheet marks cell
    EXPECT_EQ(layout.PagesPerSheet, 4);
    std::vector<std::vector<LONG>> sheets;
    SheetCursor sheet;
    CellCursor cell;
    while (PrnLayoutNextSheet(&layout, &sheet)) {
        sheets.emplace_back();
        while (PrnLayoutNextCell(&layout, &cell))
            sheets.back().push_back(cell.PageIndex);
    }
    const std::vector<std::vector<LONG>> expected = {
        {0, 1, 2, 3, -15, -15, -15, -15, -20},
        {4, 5, 6, 7, -15, -15, -15, -15, -20},
        {8, 9, -5, -5, -15, -15, -15, -15, -20},
    };
    EXPECT_EQ(sheets, expected);
    EXPECT_TRUE(sheet.Last == 0); // the cursor after the end
}

TEST(SheetLayoutTest, CopiesUncollatedAndCollated)
{
    struct Case {
        LONG collate;
        std::vector<LONG> order;
    } cases[] = {{0, {0, 0, 0, 1, 1, 1}}, {1, {0, 1, 0, 1, 0, 1}}};
    for (const Case& c : cases) {
        SheetLayoutSpec s = spec(2, 1, 1, 3, c.collate);
        SheetLayout layout;
        ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
        EXPECT_EQ(sheetOrder(layout), c.order) << c.collate;
    }
}

TEST(SheetLayoutTest, TheLastSheetIsMarkedOnTheLastCopyOnly)
{
    // Collated or not, only the very last sheet printed is the last (PostScript output shows
    // every other sheet itself).
    for (LONG collate : {1, 0}) {
        SheetLayoutSpec s = spec(2, 1, 1, 2, collate);
        SheetLayout layout;
        ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
        std::vector<LONG> last;
        SheetCursor cursor;
        while (PrnLayoutNextSheet(&layout, &cursor))
            last.push_back(cursor.Last);
        EXPECT_EQ(last, (std::vector<LONG>{0, 0, 0, 1})) << collate;
    }
}

TEST(SheetLayoutTest, GroupsFitThePaperAndStandOnTheBottomMargin)
{
    // Two pages of 4 inches side by side do not fit 8.5 inches less the margins: they shrink.
    SheetLayoutSpec s = spec(2, 1, 2);
    s.MarginLeft = s.MarginRight = s.MarginTop = s.MarginBottom = 127000;
    s.GutterX = 63500;
    SheetLayout layout;
    ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
    LONG available = 2159000 - 2 * 127000 - 63500;
    EXPECT_LE(2 * layout.GroupWidth, available);
    EXPECT_GE(2 * layout.GroupWidth, available - 2);
    const WorldRect& first = layout.FrontRects[0];
    const WorldRect& second = layout.FrontRects[1];
    EXPECT_EQ(first.left, -1079500 + 127000);
    EXPECT_EQ(second.left, first.right + 63500);
    EXPECT_EQ(layout.SheetBounds.left, first.left);
    EXPECT_EQ(layout.SheetBounds.right, second.right);
}

TEST(SheetLayoutTest, TypesWithoutATemplateAreRefused)
{
    SheetLayoutSpec s;
    for (LONG type : {0, 8, 10, 12})
        EXPECT_EQ(PrnLayoutSetType(&s, type, 1, 1), 0) << type;
    s.Tiling = 1;
    s.PageRect = WorldRect{-10, 10, 10, -10};
    EXPECT_EQ(PrnLayoutSetType(&s, 5, 1, 1), 1);
    EXPECT_EQ(s.PaperRect.right, 10);
}

// The page cells of every sheet side printed, in the order the sheets come: "s0F: 1 0^ ..." with
// ^ for a page turned upside down and - for an empty cell.
std::string plan(SheetLayout& layout)
{
    std::string out;
    SheetCursor sheet;
    CellCursor cell;
    while (PrnLayoutNextSheet(&layout, &sheet)) {
        out += "s" + std::to_string(sheet.Index) + (layout.TwoSided && layout.Side ? "B:" : "F:");
        for (LONG i = 0; PrnLayoutNextCell(&layout, &cell) && i < layout.PagesPerSheet; ++i) {
            out += cell.PageIndex >= 0 ? " " + std::to_string(cell.PageIndex) : std::string(" -");
            if (cell.Rotation == 180) {
                out += "^";
                // A turned cell comes with its corners exchanged.
                EXPECT_GT(cell.Rect.left, cell.Rect.right);
                EXPECT_LT(cell.Rect.top, cell.Rect.bottom);
            }
        }
        while (PrnLayoutNextCell(&layout, &cell)) {
        }
        out += sheet.Last ? " (last) " : " ";
    }
    return out;
}

SheetLayoutSpec foldSpec(LONG type, LONG pages, LONG rows = 1, LONG columns = 1, LONG duplex = 0, LONG book = 1)
{
    SheetLayoutSpec s;
    s.PaperRect = WorldRect{-1079500, 1397000, 1079500, -1397000};
    s.PageRect = WorldRect{-254000, 190500, 254000, -190500}; // 2 x 1.5 inches
    s.PageCount = pages;
    s.PrinterDuplex = duplex;
    s.SheetOption = book;
    EXPECT_EQ(PrnLayoutSetType(&s, type, rows, columns), 1) << type;
    return s;
}

SheetLayoutSpec withCopies(SheetLayoutSpec s, LONG copies, LONG collate)
{
    s.Copies = copies;
    s.Collate = collate;
    return s;
}

TEST(SheetLayoutTest, FoldLayoutsPlaceTheirPagesOnTheSheets)
{
    struct Case {
        const char* name;
        SheetLayoutSpec spec;
        const char* expected;
    } cases[] = {
        {"book, one side", foldSpec(2, 3), "s0F: 0 1 s1F: 2 - (last) "},
        {"book, one side, blank first", foldSpec(2, 4, 1, 1, 0, 0), "s0F: - 0 s1F: 1 2 s2F: 3 - (last) "},
        {"booklet: fronts, then backs", foldSpec(3, 8), "s0F: 7 0 s1F: 5 2 s0B: 1 6 s1B: 3 4 (last) "},
        {"booklet on a duplex printer", foldSpec(3, 8, 1, 1, 1), "s0F: 7 0 s0B: 1 6 s1F: 5 2 s1B: 3 4 (last) "},
        {"booklet, two copies on a duplex printer", withCopies(foldSpec(3, 4, 1, 1, 1), 2, 0),
         "s0F: 3 0 s0B: 1 2 s0F: 3 0 s0B: 1 2 (last) "},
        {"booklet, two copies collated", withCopies(foldSpec(3, 4), 2, 1), "s0F: 3 0 s0B: 1 2 s0F: 3 0 s0B: 1 2 (last) "},
        {"booklet, two copies", withCopies(foldSpec(3, 4), 2, 0), "s0F: 3 0 s0F: 3 0 s0B: 1 2 s0B: 1 2 (last) "},
        {"tent card", foldSpec(4, 3), "s0F: 1^ 0 s1F: -^ 2 (last) "},
        {"side-fold card", foldSpec(5, 4), "s0F: 2^ 1^ 3 0 (last) "},
        {"top-fold card", foldSpec(6, 4), "s0F: 2^ 3 1^ 0 (last) "},
        {"brochure", foldSpec(7, 4), "s0F: 0 1 2 s1F: 3 - - (last) "},
        {"tent cards two across", foldSpec(4, 4, 1, 2), "s0F: 1^ 0 3^ 2 (last) "},
    };
    for (Case& c : cases) {
        SheetLayout layout;
        ASSERT_EQ(PrnLayoutBuild(&layout, &c.spec), 1) << c.name;
        EXPECT_EQ(plan(layout), c.expected) << c.name;
    }
}

TEST(SheetLayoutTest, FoldCellsLieInTheirGroup)
{
    // A tent card: the turned page above the upright one, both the page's size, inside the group.
    SheetLayoutSpec s = foldSpec(4, 2);
    s.MarginLeft = s.MarginTop = s.MarginRight = s.MarginBottom = 127000;
    SheetLayout layout;
    ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
    ASSERT_EQ(layout.CellsPerSheet, 4); // two page cells, the group's marks, the sheet's marks
    const WorldRect& upper = layout.FrontRects[0];
    const WorldRect& lower = layout.FrontRects[1];
    const WorldRect& group = layout.FrontRects[2];
    EXPECT_EQ(upper.bottom, lower.top);
    EXPECT_EQ(upper.right - upper.left, 508000);
    EXPECT_EQ(upper.top - upper.bottom, 381000);
    EXPECT_EQ(upper.top, group.top);
    EXPECT_EQ(lower.bottom, group.bottom);
    EXPECT_EQ(group.left, -1079500 + 127000);
    EXPECT_EQ(layout.FrontRects[3].top, upper.top); // the sheet's marks around the pages
    EXPECT_EQ(layout.FrontRects[3].bottom, lower.bottom);
}

TEST(SheetLayoutTest, CustomLayoutOfTheJob)
{
    // Two cells across, a gap of a tenth of an inch: the second page turned, both sides.
    PrintJobBlock job;
    job.PaperWidth = 2159000;
    job.PaperHeight = 2794000;
    job.PageRect = WorldRect{-254000, 190500, 254000, -190500};
    job.PageCount = 6;
    job.LayoutType = PrnLayoutCustom;
    job.MarginsComputed = 0;
    job.CustomLayout.Across = 2;
    job.CustomLayout.Down = 1;
    job.CustomLayout.GapAcross = 25400;
    job.CustomLayout.TwoSided = 1;
    job.CustomLayout.FrontCells = {{1, 0}, {4, 180}};
    job.CustomLayout.BackCells = {{2, 0}, {3, 0}};
    SheetLayoutSpec s;
    PrnLayoutDescribe(&s, &job);
    ASSERT_EQ(PrnLayoutSetType(&s, job.LayoutType, 1, 1), 1);
    SheetLayout layout;
    ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
    EXPECT_EQ(plan(layout), "s0F: 0 3^ s1F: 4 - s0B: 1 2 s1B: 5 - (last) ");
    const WorldRect& first = layout.FrontRects[0];
    const WorldRect& second = layout.FrontRects[1];
    EXPECT_EQ(second.left - first.right, 25400);
    EXPECT_EQ(SIZE(PrnLayoutGroupSize(&job)).cx, 2 * 508000 + job.GutterX);
}

TEST(SheetLayoutTest, CustomGapsWidenTheGroupAndLeaveTheCellsThePagesSize)
{
    // Pages of 2 x 1.5 inches in a 2 x 2 custom grid with gaps of half an inch across and a
    // quarter down, on Letter paper without margins. The group is two pages and one gap each
    // way (1143000 x 825500), hanging from the paper's top-left corner; each cell keeps the
    // page's size, the second column a gap right of the first, the second row a gap below.
    PrintJobBlock job;
    job.PaperWidth = 2159000;
    job.PaperHeight = 2794000;
    job.PageRect = WorldRect{-254000, 190500, 254000, -190500};
    job.PageCount = 4;
    job.LayoutType = PrnLayoutCustom;
    job.MarginsComputed = 0;
    job.CustomLayout.Across = 2;
    job.CustomLayout.Down = 2;
    job.CustomLayout.GapAcross = 127000;
    job.CustomLayout.GapDown = 63500;
    job.CustomLayout.FrontCells = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    SheetLayoutSpec s;
    PrnLayoutDescribe(&s, &job);
    ASSERT_EQ(PrnLayoutSetType(&s, job.LayoutType, 1, 1), 1);
    EXPECT_EQ(s.TemplateGapX, 127000);
    EXPECT_EQ(s.TemplateGapY, 63500);
    SheetLayout layout;
    ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
    ASSERT_EQ(layout.CellsPerSheet, 6);
    const std::vector<WorldRect> expected = {
        {-1079500, 1397000, -571500, 1016000}, {-444500, 1397000, 63500, 1016000},
        {-1079500, 952500, -571500, 571500},   {-444500, 952500, 63500, 571500},
        {-1079500, 1397000, 63500, 571500},    {-1079500, 1397000, 63500, 571500},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const WorldRect& r = layout.FrontRects[i];
        const WorldRect& e = expected[i];
        EXPECT_TRUE(r.left == e.left && r.top == e.top && r.right == e.right && r.bottom == e.bottom)
            << "cell " << i << ": " << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
    }
}

TEST(SheetLayoutTest, FreePlacementKeepsItsCells)
{
    // A fresh layout gets one cell, the page centred; a cell placed stays through a new build
    // for more pages, which only adds sheets.
    SheetLayoutSpec s = foldSpec(9, 2);
    SheetLayout layout;
    ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
    EXPECT_EQ(layout.PagesPerSheet, 1);
    EXPECT_EQ(layout.SheetCount, 2);
    EXPECT_EQ(layout.FrontRects[0].left, -254000);
    EXPECT_EQ(layout.FrontRects[0].top, 190500);
    ASSERT_EQ(LaySetCellCount(&layout, 2), 1);
    ASSERT_EQ(LaySetCellRect(&layout, 1, WorldRect{0, 0, 100000, -100000}), 1);
    s.PageCount = 5;
    ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
    EXPECT_EQ(layout.PagesPerSheet, 2);
    EXPECT_EQ(layout.SheetCount, 3);
    EXPECT_EQ(layout.FrontRects[1].right, 100000);
    EXPECT_EQ(plan(layout), "s0F: 0 1 s1F: 2 3 s2F: 4 - (last) ");
}

TEST(SheetLayoutTest, Gap)
{
    struct Case {
        LONG start, count, size, length, expected;
    } cases[] = {{7, 1, 100, 500, 7}, {7, 3, 100, 500, 100}, {7, 2, 100, 250, 50}, {7, 3, 100, 300, 0},
                 {7, 3, 100, 250, 0}, {0, 0, 0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PrnLayoutGap(c.start, c.count, c.size, c.length), c.expected)
            << c.count << " of " << c.size << " over " << c.length;
}

// Stepping back walks the sheets in the opposite order of stepping forward: the sheet before,
// wrapping from the first to the last; on a duplex printer the front of a sheet before its back
// and the back of the sheet before. The result says when the first sheet is reached.
TEST(SheetLayoutTest, PreviousSheetsRunBackwards)
{
    struct Step {
        LONG index, side, first, result;
    };
    struct Case {
        const char* name;
        SheetLayoutSpec spec;
        LONG forward; // sheets stepped forward first
        std::vector<Step> back;
    } cases[] = {
        {"three one-sided sheets", spec(10, 2, 2), 3, {{1, 0, 0, 0}, {0, 0, 1, 1}, {2, 0, 0, 0}}},
        {"booklet: fronts, then backs", foldSpec(3, 8), 3, {{1, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 0, 0}}},
        {"booklet on a duplex printer", foldSpec(3, 8, 1, 1, 1), 4,
         {{1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetLayout layout;
        ASSERT_EQ(PrnLayoutBuild(&layout, &c.spec), 1);
        SheetCursor cursor;
        for (LONG i = 0; i < c.forward; ++i)
            ASSERT_EQ(PrnLayoutNextSheet(&layout, &cursor), 1);
        for (const Step& step : c.back) {
            EXPECT_EQ(PrnLayoutPrevSheet(&layout, &cursor), step.result);
            EXPECT_EQ(cursor.Index, step.index);
            EXPECT_EQ(layout.Side, step.side);
            EXPECT_EQ(cursor.First, step.first);
            EXPECT_EQ(layout.CellIndex, 0);
        }
    }
}

// The group marks cells of a 3 x 3 grid lie on the grid's outer edges as the marks need them: a
// corner on two sides, an edge's middle on one, the middle group on none.
TEST(SheetLayoutTest, EdgeFlagsNameTheOuterSidesOfEachGroup)
{
    SheetLayoutSpec s = spec(9, 3, 3);
    SheetLayout layout;
    ASSERT_EQ(PrnLayoutBuild(&layout, &s), 1);
    SheetCursor sheet;
    CellCursor cell;
    ASSERT_EQ(PrnLayoutNextSheet(&layout, &sheet), 1);
    std::vector<DWORD> flags;
    while (PrnLayoutNextCell(&layout, &cell))
        if (cell.PageIndex == PrnCellGroupMarks)
            flags.push_back(PrnLayoutEdgeFlags(&layout, 3, 3));
    const DWORD T = PrnEdgeTop, R = PrnEdgeRight, B = PrnEdgeBottom, L = PrnEdgeLeft;
    EXPECT_EQ(flags, (std::vector<DWORD>{T | L, T, T | R, L, 0, R, B | L, B, B | R}));
    // One group has all four sides outside.
    SheetLayoutSpec one = spec(1, 1, 1);
    ASSERT_EQ(PrnLayoutBuild(&layout, &one), 1);
    ASSERT_EQ(PrnLayoutNextSheet(&layout, &sheet), 1);
    while (PrnLayoutNextCell(&layout, &cell)) {
        if (cell.PageIndex == PrnCellGroupMarks) {
            EXPECT_EQ(PrnLayoutEdgeFlags(&layout, 1, 1), T | R | B | L);
        }
    }
}

} // namespace
