#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SYSTEMTIME makeTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms)
{
    SYSTEMTIME st {};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    st.wMilliseconds = ms;
    return st;
}

uint64_t value(const FILETIME& ft)
{
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

class VirtualClock : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::ClockUseVirtual(makeTime(2001, 2, 28, 23, 59, 59, 500), 1000)); }
    void TearDown() override { platform::ClockUseReal(); }
};

TEST_F(VirtualClock, StandsStillUntilAdvanced)
{
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(timeGetTime(), 1000u);
    EXPECT_EQ(GetTickCount(), 1000u);
    platform::ClockAdvance(600);
    EXPECT_EQ(GetTickCount(), 1600u);

    SYSTEMTIME st {};
    GetSystemTime(&st);
    EXPECT_EQ(st.wYear, 2001);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wDayOfWeek, 4); // a Thursday
    EXPECT_EQ(st.wHour, 0);
    EXPECT_EQ(st.wSecond, 0);
    EXPECT_EQ(st.wMilliseconds, 100);

    SYSTEMTIME local {};
    GetLocalTime(&local);
    EXPECT_EQ(memcmp(&local, &st, sizeof st), 0);
}

TEST_F(VirtualClock, SleepAdvancesAndListenersHearEachStep)
{
    std::vector<DWORD> heard;
    auto listener = [](void* context, DWORD tick) { static_cast<std::vector<DWORD>*>(context)->push_back(tick); };
    const int id = platform::ClockAddListener(listener, &heard);
    Sleep(55);
    platform::ClockAdvance(45);
    platform::ClockRemoveListener(id);
    platform::ClockAdvance(1);
    EXPECT_EQ(heard, (std::vector<DWORD> {1055, 1100}));
    EXPECT_EQ(GetTickCount(), 1101u);

    LARGE_INTEGER frequency {};
    LARGE_INTEGER counter {};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    EXPECT_EQ(counter.QuadPart, 101 * frequency.QuadPart / 1000);
}

TEST_F(VirtualClock, TickCountWrapsLikeTheOriginal)
{
    ASSERT_TRUE(platform::ClockUseVirtual(makeTime(2001, 1, 1, 0, 0, 0, 0), 0xFFFFFFF0u));
    platform::ClockAdvance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST(Clock, InvalidVirtualStartIsRefused)
{
    EXPECT_FALSE(platform::ClockUseVirtual(makeTime(2001, 2, 29, 0, 0, 0, 0), 0));
    EXPECT_FALSE(platform::ClockIsVirtual());
}

TEST(Clock, RealClockMoves)
{
    const DWORD before = GetTickCount();
    Sleep(20);
    EXPECT_GE(GetTickCount() - before, 19u);
    SYSTEMTIME st {};
    GetSystemTime(&st);
    EXPECT_GE(st.wYear, 2020);
}

struct Conversion {
    SYSTEMTIME time;
    uint64_t fileTime;
    WORD dayOfWeek;
};

TEST(Clock, SystemTimeAndFileTimeConvertBothWays)
{
    const Conversion cases[] = {
        {makeTime(1601, 1, 1, 0, 0, 0, 0), 0, 1},
        {makeTime(1970, 1, 1, 0, 0, 0, 0), 116444736000000000ULL, 4},
        {makeTime(2000, 2, 29, 12, 30, 15, 250), 125963010152500000ULL, 2},
        {makeTime(1900, 3, 1, 0, 0, 0, 1), 94405824000010000ULL, 4},
    };
    for (const Conversion& c : cases) {
        FILETIME ft {};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft)) << c.time.wYear;
        EXPECT_EQ(value(ft), c.fileTime) << c.time.wYear;
        SYSTEMTIME back {};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        SYSTEMTIME expected = c.time;
        expected.wDayOfWeek = c.dayOfWeek;
        EXPECT_EQ(memcmp(&back, &expected, sizeof back), 0) << c.time.wYear;
    }
}

TEST(Clock, BadTimesAreRefused)
{
    const SYSTEMTIME bad[] = {
        makeTime(1600, 12, 31, 0, 0, 0, 0), makeTime(1999, 2, 29, 0, 0, 0, 0), makeTime(2000, 13, 1, 0, 0, 0, 0),
        makeTime(2000, 4, 31, 0, 0, 0, 0), makeTime(2000, 1, 1, 24, 0, 0, 0), makeTime(2000, 1, 1, 0, 0, 60, 0),
        makeTime(2000, 1, 1, 0, 0, 0, 1000), makeTime(2000, 1, 0, 0, 0, 0, 0),
    };
    for (const SYSTEMTIME& st : bad) {
        FILETIME ft {};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    FILETIME negative {0, 0x80000000u};
    SYSTEMTIME st {};
    EXPECT_FALSE(FileTimeToSystemTime(&negative, &st));
}

TEST_F(VirtualClock, LocalFileTimeEqualsUtcWhileVirtual)
{
    FILETIME utc {};
    GetSystemTimeAsFileTime(&utc);
    FILETIME local {};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(value(local), value(utc));
}

} // namespace
