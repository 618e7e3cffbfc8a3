#include "platform/system/crt.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Crt, RandAfterSeedOneFollowsTheOriginalSequence)
{
    crt::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(crt::rand(), value);
}

TEST(Crt, UnseededThreadStartsAsSeedOneAndSeedsArePerThread)
{
    crt::srand(12345);
    int first = -1;
    std::thread([&first] { first = crt::rand(); }).join();
    EXPECT_EQ(first, 41);
}

TEST(Crt, ReseedingRepeatsTheSequenceAndValuesStayInRange)
{
    crt::srand(0xDEADBEEF);
    int values[64];
    for (int& value : values) {
        value = crt::rand();
        EXPECT_GE(value, 0);
        EXPECT_LE(value, CRT_RAND_MAX);
    }
    crt::srand(0xDEADBEEF);
    for (int value : values)
        EXPECT_EQ(crt::rand(), value);
}

} // namespace
