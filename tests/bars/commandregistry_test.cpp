#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bars/commandregistry.h"
#include "tests/bars/bars_test_util.h"

namespace {

using bars_test::ListCategory;

class CommandRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry.Categories().push_back(std::make_unique<ListCategory>("Macros", std::vector<std::string>{"Run", "Stop"}));
        registry.Categories().push_back(std::make_unique<ListCategory>("Scripts", std::vector<std::string>{"Stop", "Go"}));
    }
    WCommandRegistry registry;
};

TEST(CommandRegistryEmpty, EverythingFindsNothing)
{
    WCommandRegistry registry;
    std::string text = "kept";
    EXPECT_FALSE(registry.HasCategory("Macros"));
    EXPECT_FALSE(registry.GetItemDescription("Macros", "Run", text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(registry.AcquireCommandId("Macros", "Run"), 0u);
    EXPECT_FALSE(registry.ReleaseCommandId(0));
    EXPECT_FALSE(registry.LookupCommandId(0, text, TRUE));
    EXPECT_EQ(registry.FindCategoryOfItem("Run"), nullptr);
    EXPECT_EQ(registry.FindFreeCommandId(), 0u);
}

TEST_F(CommandRegistryTest, EmptyRangeGivesNoIdEvenForARegisteredCategory)
{
    EXPECT_TRUE(registry.HasCategory("Macros"));
    EXPECT_FALSE(registry.HasCategory("macros"));
    EXPECT_EQ(registry.AcquireCommandId("Macros", "Run"), 0u);
}

TEST_F(CommandRegistryTest, AcquireTwiceSharesTheIdUntilTheLastRelease)
{
    registry.SetCommandIdRange(40000, 40001);
    UINT run = registry.AcquireCommandId("Macros", "Run");
    EXPECT_EQ(run, 40000u);
    EXPECT_EQ(registry.AcquireCommandId("Macros", "Run"), run);
    // The same item name in another category is another command.
    UINT stop = registry.AcquireCommandId("Scripts", "Run");
    EXPECT_EQ(stop, 40001u);
    EXPECT_EQ(registry.AcquireCommandId("Macros", "Stop"), 0u) << "range exhausted";

    std::string name;
    EXPECT_TRUE(registry.LookupCommandId(run, name, TRUE));
    EXPECT_EQ(name, "Run");
    EXPECT_TRUE(registry.LookupCommandId(stop, name, FALSE));
    EXPECT_EQ(name, "Scripts");

    EXPECT_TRUE(registry.ReleaseCommandId(run));
    EXPECT_TRUE(registry.LookupCommandId(run, name, TRUE)) << "one holder left";
    EXPECT_TRUE(registry.ReleaseCommandId(run));
    EXPECT_FALSE(registry.LookupCommandId(run, name, TRUE));
    EXPECT_FALSE(registry.ReleaseCommandId(run));
    EXPECT_EQ(registry.FindFreeCommandId(), 40000u);
}

TEST_F(CommandRegistryTest, ARangeStartingAtZeroNeverHandsOutZero)
{
    registry.SetCommandIdRange(0, 1);
    EXPECT_EQ(registry.AcquireCommandId("Macros", "Run"), 1u);
    EXPECT_EQ(registry.AcquireCommandId("Macros", "Stop"), 0u);
    registry.SetCommandIdRange(5, 4);
    EXPECT_EQ(registry.FindFreeCommandId(), 0u);
}

TEST_F(CommandRegistryTest, ItemLookupsFollowRegistrationOrder)
{
    EXPECT_STREQ(registry.FindCategoryOfItem("Stop"), "Macros");
    EXPECT_STREQ(registry.FindCategoryOfItem("Go"), "Scripts");
    EXPECT_EQ(registry.FindCategoryOfItem("go"), nullptr);
    std::string text;
    EXPECT_TRUE(registry.GetItemDescription("Macros", "Run", text));
    EXPECT_EQ(text, "Runs the macro");
    text = "old";
    EXPECT_TRUE(registry.GetItemDescription("Macros", "Stop", text));
    EXPECT_EQ(text, "");
}

}  // namespace
