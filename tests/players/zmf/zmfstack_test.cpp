#include "players/zmf/zmfstack.h"

#include <gtest/gtest.h>

namespace {

class ZmfStackTest : public ::testing::Test {
protected:
    void SetUp() override { MemInit(); }
    void TearDown() override { MemTerm(); }
};

TEST_F(ZmfStackTest, GrowsByThirtyTwoAfterEightElements)
{
    ZmfStack stack(4);
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(stack.Push(&i), nullptr);
    EXPECT_EQ(stack.Capacity(), 8);
    int ninth = 8;
    ASSERT_NE(stack.Push(&ninth), nullptr);
    EXPECT_EQ(stack.Capacity(), 40);
    EXPECT_EQ(stack.Count(), 9);
    // Growing keeps what was pushed before.
    int value = -1;
    ASSERT_NE(stack.Peek(8, &value), nullptr);
    EXPECT_EQ(value, 0);
}

TEST_F(ZmfStackTest, PopsLastInFirstOutAndReportsEmpty)
{
    ZmfStack stack(4);
    EXPECT_EQ(stack.Pop(), nullptr);
    for (int i = 1; i <= 3; ++i)
        stack.Push(&i);
    int value = 0;
    EXPECT_EQ(*static_cast<int*>(stack.Peek(0)), 3);
    EXPECT_EQ(*static_cast<int*>(stack.Peek(2)), 1);
    EXPECT_EQ(stack.Peek(3), nullptr);
    EXPECT_EQ(stack.Peek(-1), nullptr);
    ASSERT_NE(stack.Pop(&value), nullptr);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(*static_cast<int*>(stack.Pop()), 2);
    EXPECT_EQ(stack.Count(), 1);
}

TEST_F(ZmfStackTest, OptionsAreCheckedAndAlignmentOnlyBeforeMemory)
{
    ZmfStack stack(3);
    EXPECT_EQ(stack.SetOption(ZmfStack::kInitialCapacity, 0), 0);
    EXPECT_EQ(stack.SetOption(ZmfStack::kGrowth, -1), 0);
    EXPECT_EQ(stack.SetOption(ZmfStack::kAlignment, 0), 0);
    EXPECT_EQ(stack.SetOption(ZmfStack::kAlignment, 4), 1);
    EXPECT_EQ(stack.SetOption(ZmfStack::kInitialCapacity, 2), 1);
    EXPECT_EQ(stack.SetOption(ZmfStack::kGrowth, 1), 1);
    const char a[3] = {'a', 'b', 'c'};
    const char* first = static_cast<const char*>(stack.Push(a));
    const char* second = static_cast<const char*>(stack.Push(a));
    EXPECT_EQ(second - first, 4);
    stack.Push(a);
    EXPECT_EQ(stack.Capacity(), 3);
    EXPECT_EQ(stack.SetOption(ZmfStack::kAlignment, 8), 0);
}

} // namespace
