// Printed-area fitting.
#include "printman/printfit.h"

#include <gtest/gtest.h>

namespace {

PrintJobBlock* paper(LONG width, LONG height, LONG printableWidth, LONG printableHeight)
{
    auto* job = new PrintJobBlock;
    job->PaperWidth = width;
    job->PaperHeight = height;
    job->PrintableWidth = printableWidth;
    job->PrintableHeight = printableHeight;
    return job;
}

TEST(PrintFitTest, FitToPrintable)
{
    struct Case {
        const char* name;
        LONG paperW, paperH, printW, printH;
        RECT source;
        int keep;
        RECT expected;
    } cases[] = {
        {"printable is the paper", 1000, 800, 1000, 800, {0, 0, 10, 10}, 0, {0, 0, 1000, 800}},
        {"centred", 1000, 800, 900, 700, {0, 0, 10, 10}, 0, {50, 50, 950, 750}},
        {"square in landscape keeps the height", 1000, 800, 1000, 800, {0, 0, 10, 10}, 1, {100, 0, 900, 800}},
        {"wide in portrait keeps the width", 800, 1000, 800, 1000, {0, 0, 20, 10}, 1, {0, 300, 800, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintJobBlock* job = paper(c.paperW, c.paperH, c.printW, c.printH);
        RECT out{};
        PrnFitToPrintable(job, &c.source, &out, c.keep);
        EXPECT_EQ(out.left, c.expected.left);
        EXPECT_EQ(out.top, c.expected.top);
        EXPECT_EQ(out.right, c.expected.right);
        EXPECT_EQ(out.bottom, c.expected.bottom);
        delete job;
    }
}

TEST(PrintFitTest, ScaleRectFromTruncatesTowardZero)
{
    WorldRect rect{-15, 25, 15, -25};
    PrnScaleRectFrom(&rect, 0.5, POINT{5, 5});
    EXPECT_EQ(rect.left, -10);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 5);
    EXPECT_EQ(rect.bottom, -15);
}

TEST(PrintFitTest, UnionTakesTheSourceIntoAnEmptyDestination)
{
    WorldRect empty{};
    WorldRect source{10, 20, 30, 5};
    PrnUnionRect(&empty, &source);
    EXPECT_EQ(empty.left, 10);
    EXPECT_EQ(empty.top, 20);
    WorldRect grown{};
    PrnUnionRectInflated(&grown, &source);
    EXPECT_EQ(grown.left, 10 - 127000);
    EXPECT_EQ(grown.top, 20 + 127000);
    EXPECT_EQ(grown.right, 30 + 127000);
    EXPECT_EQ(grown.bottom, 5 - 127000);
}

TEST(PrintFitTest, FitAspectKeepsTheCentre)
{
    struct Case {
        WorldRect rect, model, expected;
    } cases[] = {
        // A square grows to a wide model's proportions across and to a tall one's upwards.
        {{-100, 100, 100, -100}, {0, 50, 100, 0}, {-200, 100, 200, -100}},
        {{-100, 100, 100, -100}, {0, 100, 50, 0}, {-100, 200, 100, -200}},
    };
    for (const Case& c : cases) {
        WorldRect rect = c.rect;
        PrnFitAspect(&rect, &c.model);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

TEST(PrintFitTest, FitPrintedAreaLeavesZeroBoundsAlone)
{
    PrintJobBlock* job = paper(1000, 800, 900, 700);
    double scale = 7;
    POINT origin{3, 4};
    PrnFitPrintedArea(job, &scale, &origin); // no layout: no bounds
    EXPECT_EQ(scale, 7);
    EXPECT_EQ(origin.x, 3);
    delete job;
}

} // namespace
