#include "imaging/imgprogress.h"

#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Reports = std::vector<std::pair<LONG, LONG>>;

BOOL record(LONG done, LONG total, LPARAM data)
{
    reinterpret_cast<Reports*>(data)->push_back({done, total});
    return TRUE;
}

// Runs a loop of rows under the context's progress as an engine loop does.
void runRows(ImgPaintContext* context, LONG rows)
{
    ImgProgress progress;
    ImgProgressInit(&progress, context, rows);
    for (LONG i = 0; i < rows; ++i)
        ASSERT_TRUE(ImgProgressStep(&progress));
}

TEST(ImgProgressStage, TwoStagesShareOneScale)
{
    ContextPtr context(ImgCreatePaintContext());
    Reports reports;
    context->progressProc = record;
    context->progressData = reinterpret_cast<LPARAM>(&reports);
    ImgProgressStage stage;
    ImgBeginProgressStage(&stage, context.get(), 3, 5);
    runRows(context.get(), 40);
    ASSERT_EQ(reports.size(), 20u);
    EXPECT_EQ(reports.front(), (std::pair<LONG, LONG>{19, 640})); // 384 x 2 / 40
    EXPECT_EQ(reports.back(), (std::pair<LONG, LONG>{384, 640}));
    ImgLastProgressStage(&stage);
    runRows(context.get(), 7);
    EXPECT_EQ(reports[20], (std::pair<LONG, LONG>{384 + 256 / 7, 640}));
    EXPECT_EQ(reports.back(), (std::pair<LONG, LONG>{640, 640}));
    ImgEndProgressStage(&stage, context.get());
    EXPECT_EQ(context->progressProc, &record);
    EXPECT_EQ(context->progressData, reinterpret_cast<LPARAM>(&reports));
}

TEST(ImgProgressStage, ContextWithoutProcedureGetsNoStage)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgProgressStage stage;
    ImgBeginProgressStage(&stage, context.get(), 1, 2);
    EXPECT_EQ(context->progressProc, nullptr);
    ImgNextProgressStage(&stage, 1);
    ImgEndProgressStage(&stage, context.get());
    EXPECT_EQ(context->progressProc, nullptr);
    ImgBeginProgressStage(&stage, nullptr, 1, 2);
    ImgEndProgressStage(&stage, nullptr);
}

// A large stage weight times a long loop passes 32 bits; the report stays on the scale.
TEST(ImgProgressStage, LargeProductsStayOnTheScale)
{
    Reports reports;
    ImgProgressStage stage;
    stage.range = 1000u * 128u;
    stage.end = 1000u * 128u;
    stage.savedProc = record;
    stage.savedData = reinterpret_cast<LPARAM>(&reports);
    ASSERT_TRUE(ImgProgressStageCallback(2000000000, 2000000000, reinterpret_cast<LPARAM>(&stage)));
    EXPECT_EQ(reports.back(), (std::pair<LONG, LONG>{128000, 128000}));
}

} // namespace
