// Sheet layouts: the plan of sheets and cells, copies and collation.
#include "printman/sheetlayout.h"

#include <gtest/gtest.h>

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
    for (LONG type : {2, 5, 9, 4096, 12})
        EXPECT_EQ(PrnLayoutSetType(&s, type, 1, 1), 0) << type;
    s.Tiling = 1;
    s.PageRect = WorldRect{-10, 10, 10, -10};
    EXPECT_EQ(PrnLayoutSetType(&s, 5, 1, 1), 1);
    EXPECT_EQ(s.PaperRect.right, 10);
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

} // namespace
