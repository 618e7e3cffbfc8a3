#include "foundation/wtime.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Runs each test at a known rate and puts the process-wide rate back afterwards.
class WTimeTest : public ::testing::Test {
protected:
    void SetUp() override { m_nSavedRate = WTimeSetFrameRate(10); }
    void TearDown() override { WTimeSetFrameRate(m_nSavedRate); }

    static WTime At(LONG h, LONG m, LONG s, LONG f) { return WTime(h, m, s, f); }

    // h:m:s and the frame number at the current rate.
    static void ExpectHMSF(const WTime& t, LONG h, LONG m, LONG s, LONG f)
    {
        EXPECT_EQ(t.GetHours(), h);
        EXPECT_EQ(t.GetMinutes(), m);
        EXPECT_EQ(t.GetSeconds(), s);
        EXPECT_EQ(t.GetFrameNumber(), f);
    }

private:
    LONG m_nSavedRate = 18;
};

TEST_F(WTimeTest, AssignNormalisesEveryComponent)
{
    struct Case {
        LONG nRate, h, m, s, f;
        LONG eh, em, es, ef;
    } cases[] = {
        {10, 0, 0, 0, -1, 0, 0, 0, 0},        // negative total
        {10, 0, 0, 5, -10, 0, 0, 4, 0},       // borrow exactly one second
        {10, 0, 0, 5, -11, 0, 0, 3, 9},       // floor borrow, not truncation
        {10, 0, 1, 0, -1, 0, 0, 59, 9},       // borrow runs through seconds into minutes
        {10, 1, 0, 0, -1, 0, 59, 59, 9},      // and minutes into hours
        {18, 0, 0, 3599, 18, 1, 0, 0, 0},     // carry through every component
        {10, 0, 0, 0, 25, 0, 0, 2, 5},
        {10, 0, 0, -61, 0, 0, 0, 0, 0},
        {10, 2, -61, 0, 0, 0, 59, 0, 0},
        {10, 24, 59, 59, 10, 25, 0, 0, 0},    // no wrap at 24 hours
        {10, 0, 0, 0x7FFFFFFF, 0, 596523, 14, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s << " f" << c.f << " @" << c.nRate);
        WTimeSetFrameRate(c.nRate);
        WTime t;
        t.Assign(c.h, c.m, c.s, c.f);
        ExpectHMSF(t, c.eh, c.em, c.es, c.ef);
        EXPECT_GE(t.GetFraction(), 0.0);
        EXPECT_LT(t.GetFraction(), 1.0);
    }
}

TEST_F(WTimeTest, SettersGoThroughAssign)
{
    WTime t;
    EXPECT_TRUE(t.SetHMS(0, 0, 75));
    ExpectHMSF(t, 0, 1, 15, 0);
    EXPECT_TRUE(t.SetSeconds(-3));
    ExpectHMSF(t, 0, 0, 0, 0);
    EXPECT_TRUE(t.SetFrames(-1));
    ExpectHMSF(t, 0, 0, 0, 0);
    EXPECT_TRUE(t.SetFrames(36017));
    ExpectHMSF(t, 1, 0, 1, 7);
    EXPECT_TRUE(t.SetHMSF(0, 0, 1, 12));
    ExpectHMSF(t, 0, 0, 2, 2);
    ExpectHMSF(WTime(0, 90, 0), 1, 30, 0, 0);
}

TEST_F(WTimeTest, FrameNumberRoundsFractionsOfOtherRates)
{
    struct Case {
        LONG nSetRate, nFrame, nReadRate, nExpected;
    } cases[] = {
        {10, 3, 10, 3}, {18, 17, 18, 17}, {7, 6, 7, 6}, // current rate: the frame exactly
        {18, 9, 10, 5},                                 // 0.5 rounds half up
        {18, 1, 10, 1},                                 // 0.0556 x 10 = 0.56 rounds up
        {10, 3, 18, 5},                                 // 0.3 x 18 = 5.4
        {18, 17, 10, 9},                                // 0.944 x 10 = 9.44
        {1, 0, 18, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nFrame << "/" << c.nSetRate << " @" << c.nReadRate);
        WTimeSetFrameRate(c.nSetRate);
        WTime t(0, 0, 2, c.nFrame);
        WTimeSetFrameRate(c.nReadRate);
        EXPECT_EQ(t.GetFrameNumber(), c.nExpected);
        EXPECT_EQ(t.GetTotalFrames(), 2 * c.nReadRate + c.nExpected);
    }
}

TEST_F(WTimeTest, EveryFrameOfEveryRateComesBackExactly)
{
    for (LONG nRate = 1; nRate <= 18; ++nRate) {
        WTimeSetFrameRate(nRate);
        for (LONG nFrame = 0; nFrame < nRate; ++nFrame)
            EXPECT_EQ(WTime(0, 0, 0, nFrame).GetFrameNumber(), nFrame) << nFrame << " @" << nRate;
    }
}

TEST_F(WTimeTest, FrameNumberMayReachTheRate)
{
    WTime t;
    // Nothing sets 0.99 directly; a stored fraction is loaded as it stands.
    Bytes bytes = StoreBytes([](CArchive& ar) { ar << LONG(0) << LONG(0) << LONG(0) << 0.99f; });
    LoadBytes(bytes, [&](CArchive& ar) { t.Serialize(ar); });
    EXPECT_EQ(t.GetFrameNumber(), 10);
    EXPECT_EQ(t.GetTotalFrames(), 10);
}

TEST_F(WTimeTest, StepBack)
{
    struct Case {
        WTime start;
        LONG eh, em, es, ef;
    } cases[] = {
        {WTime(0, 0, 1, 0), 0, 0, 0, 9},
        {WTime(0, 0, 0, 0), 0, 0, 0, 0},
        {WTime(0, 0, 0, 1), 0, 0, 0, 0},
        {WTime(1, 0, 0, 0), 0, 59, 59, 9},
        {WTime(0, 0, 3, 4), 0, 0, 3, 3},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eh << ":" << c.em << ":" << c.es << " f" << c.ef);
        WTime& result = c.start.StepBack();
        EXPECT_EQ(&result, &c.start);
        ExpectHMSF(c.start, c.eh, c.em, c.es, c.ef);
    }
}

TEST_F(WTimeTest, StepBackLeavesMinusZeroAlone)
{
    WTime t;
    Bytes bytes = StoreBytes([](CArchive& ar) { ar << LONG(0) << LONG(0) << LONG(0) << -0.0f; });
    LoadBytes(bytes, [&](CArchive& ar) { t.Serialize(ar); });
    t.StepBack();
    ExpectHMSF(t, 0, 0, 0, 0);
    EXPECT_TRUE(std::signbit(t.GetFraction()));
}

TEST_F(WTimeTest, FrameDistance)
{
    struct Case {
        WTime a, b;
        LONG nExpected;
    } cases[] = {
        {WTime(0, 0, 2, 3), WTime(0, 0, 2, 3), 0},
        {WTime(0, 0, 2, 3), WTime(0, 0, 1, 7), 6},
        {WTime(0, 1, 0, 0), WTime(0, 0, 59, 1), 9},
        {WTime(1, 0, 0, 0), WTime(0, 0, 0, 0), 36000},
        {WTime(0, 0, 0, 1), WTime(2, 0, 0, 0), 71999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WTimeFrameDistance(c.a, c.b), c.nExpected);
        EXPECT_EQ(WTimeFrameDistance(c.b, c.a), c.nExpected);
    }
}

TEST_F(WTimeTest, SumAndDifferenceNormaliseAndNeverGoNegative)
{
    ExpectHMSF(WTimeSubtract(At(0, 1, 0, 0), At(0, 0, 59, 1)), 0, 0, 0, 9);
    ExpectHMSF(WTimeSubtract(At(0, 0, 59, 1), At(0, 1, 0, 0)), 0, 0, 0, 0);
    ExpectHMSF(WTimeAdd(At(0, 59, 59, 9), At(0, 0, 0, 1)), 1, 0, 0, 0);
    ExpectHMSF(WTimeAdd(At(24, 30, 0, 0), At(0, 30, 0, 0)), 25, 0, 0, 0);

    // Operands of a different rate count by their frame numbers at the current one.
    WTimeSetFrameRate(18);
    WTime ninth(0, 0, 0, 9);
    WTimeSetFrameRate(10);
    ExpectHMSF(WTimeAdd(ninth, ninth), 0, 0, 1, 0);

    WTime a = At(0, 0, 1, 2), b = At(0, 0, 3, 4);
    WTimeAdd(a, b);
    ExpectHMSF(a, 0, 0, 1, 2);
    ExpectHMSF(b, 0, 0, 3, 4);
}

TEST_F(WTimeTest, ComparisonIsExactAndIgnoresTheRate)
{
    WTimeSetFrameRate(18);
    WTime t(0, 0, 0, 9);
    WTimeSetFrameRate(10);
    WTime half(0, 0, 0, 5);
    EXPECT_EQ(t.GetFrameNumber(), 5);
    EXPECT_TRUE(t.IsLessOrEqual(t));
    EXPECT_TRUE(t.IsGreaterOrEqual(t));
    EXPECT_FALSE(t.IsLess(t));
    // 9 / 18 and 5 / 10 are the same double.
    EXPECT_FALSE(t.IsLess(half) || t.IsGreater(half));
    EXPECT_TRUE(At(0, 0, 0, 1).IsLess(At(0, 0, 0, 2)));
    EXPECT_TRUE(At(1, 0, 0, 0).IsGreater(At(0, 59, 59, 9)));
}

TEST_F(WTimeTest, SetFrameRateClampsAndAnswersThePreviousRate)
{
    EXPECT_EQ(WTimeSetFrameRate(0), 10);
    EXPECT_EQ(WTime::GetFrameRate(), 1);
    EXPECT_EQ(WTimeSetFrameRate(25), 1);
    EXPECT_EQ(WTime::GetFrameRate(), 18);
    EXPECT_EQ(WTimeSetFrameRate(12), 18);
}

TEST_F(WTimeTest, StoredFormIsSixteenBytes)
{
    WTimeSetFrameRate(18);
    WTime t(26, 3, 4, 1);
    Bytes bytes = StoreBytes([&](CArchive& ar) { t.Serialize(ar); });
    ASSERT_EQ(bytes.size(), 16u);
    const BYTE head[] = {26, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    float fStored;
    std::memcpy(&fStored, bytes.data() + 12, 4);
    EXPECT_EQ(fStored, static_cast<float>(1.0 / 18));

    WTime loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ExpectHMSF(loaded, 26, 3, 4, 1);
    // The float is widened as it stands, not re-quantised to the rate.
    EXPECT_EQ(loaded.GetFraction(), static_cast<double>(fStored));
}

} // namespace
