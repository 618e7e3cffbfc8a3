// Start and stop of the fill and outline module and its attribute contexts.
#include "fillstest.h"

namespace {

using ModuleTest = FillsTest;

TEST_F(ModuleTest, BlocksAndContextsGoOnlyWithTheLastStop)
{
    ASSERT_EQ(FillGetStartCount(), 0);
    EXPECT_EQ(FillStartup(), 1);
    FillAttrContext* pContext = FillGetAttrContext();
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->colorContext, FillGetColorContext());
    EXPECT_EQ(FillStartupWithContexts(nullptr, nullptr), 1);
    // Later starts only count.
    EXPECT_EQ(FillGetAttrContext(), pContext);
    EXPECT_EQ(FillAttrContextCount(), 1);

    MemHandle arrow = ArrowBlockIntern(MakeArrowBlock(2, 1));
    MemHandle pattern = PatternBlockIntern(MakePatternBlock(8, 1));
    FillShutdown();
    EXPECT_EQ(FillGetStartCount(), 1);
    EXPECT_EQ(ArrowBlockCount(), 1);
    EXPECT_NE(MemLock(arrow, 0), nullptr);
    EXPECT_EQ(FillGetAttrContext(), pContext);

    FillShutdown();
    EXPECT_EQ(FillGetStartCount(), 0);
    EXPECT_EQ(ArrowBlockCount(), 0);
    EXPECT_EQ(PatternBlockCount(), 0);
    EXPECT_EQ(MemLock(arrow, 0), nullptr);
    EXPECT_EQ(MemLock(pattern, 0), nullptr);
    EXPECT_EQ(FillGetAttrContext(), nullptr);
    EXPECT_EQ(FillAttrContextCount(), 0);
    // A stop too many changes nothing.
    FillShutdown();
    EXPECT_EQ(FillGetStartCount(), 0);
}

TEST_F(ModuleTest, GivenContextsStayTheCallers)
{
    ColorContext colour;
    FillAttrContext* pContext = FillAttrContextCreate(&colour);
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(FillStartupWithContexts(&colour, pContext), 1);
    EXPECT_EQ(FillGetAttrContext(), pContext);
    EXPECT_EQ(FillGetColorContext(), &colour);
    FillShutdown();
    // Still the caller's to free.
    EXPECT_EQ(FillAttrContextCount(), 1);
    EXPECT_EQ(pContext->colorContext, &colour);
    FillAttrContextFree(pContext);
    EXPECT_EQ(FillAttrContextCount(), 0);
}

TEST_F(ModuleTest, AttributeContextDefaults)
{
    ColorContext colour;
    FillAttrContext* pContext = FillAttrContextCreate(&colour);
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->colorContext, &colour);
    EXPECT_EQ(pContext->patternDialogContext, nullptr);
    EXPECT_EQ(pContext->fillPageContext, nullptr);
    EXPECT_EQ(pContext->buffer, nullptr);
    EXPECT_EQ(pContext->angleStep, 15000000);
    EXPECT_EQ(pContext->fountainPreviewSteps, 50);
    EXPECT_EQ(pContext->fountainStepsLimit, 256);
    EXPECT_EQ(pContext->widthUnit, 1);
    EXPECT_EQ(pContext->showPenMatrix, 0);
    EXPECT_EQ(pContext->auxColorContext, nullptr);
    EXPECT_EQ(pContext->optionsLock, 0);
    EXPECT_EQ(pContext->preRender, 0);
    EXPECT_STREQ(pContext->appName, "Tessaline");
    // Every live context shares one button-bitmap cache.
    FillAttrContext* pSecond = FillAttrContextCreate(&colour);
    EXPECT_EQ(pSecond->buttonCache, pContext->buttonCache);
    EXPECT_EQ(FillAttrContextCount(), 2);
    FillAttrContextFree(pSecond);
    FillAttrContextFree(pContext);
    FillAttrContextFree(nullptr);
    EXPECT_EQ(FillAttrContextCount(), 0);
}

} // namespace
