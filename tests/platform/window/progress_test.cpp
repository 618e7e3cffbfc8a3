// The progress bar: range, position, steps and deltas kept within the range, and the filled part
// drawn in proportion, in blocks or smoothly, across or upwards.
#include "commctrl_test.h"

namespace {

class ProgressTest : public CommonControlTest {
protected:
    void make(DWORD style, int cx = 202, int cy = 20)
    {
        if (bar)
            DestroyWindow(bar);
        bar = control(PROGRESS_CLASS, "", style, 10, 10, cx, cy, 95);
        ASSERT_NE(bar, nullptr);
    }
    int pos() const { return static_cast<int>(SendMessage(bar, PBM_GETPOS, 0, 0)); }
    // How many pixels of the middle row (column, for a vertical bar) show the bar's colour.
    int filled(bool vertical = false) const
    {
        RECT r;
        GetClientRect(bar, &r);
        RECT line = vertical ? RECT{r.right / 2, 0, r.right / 2 + 1, r.bottom} : RECT{0, r.bottom / 2, r.right, r.bottom / 2 + 1};
        return countColour(bar, line, GetSysColor(COLOR_HIGHLIGHT));
    }

    HWND bar = nullptr;
};

TEST_F(ProgressTest, PositionsStepsAndDeltasStayWithinTheRange)
{
    make(0);
    PBRANGE range{};
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)), 100);
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(SendMessage(bar, PBM_SETRANGE32, 10, 60), MAKELONG(0, 100)) << "answers the old range";
    EXPECT_EQ(pos(), 10);
    struct Case {
        const char* name;
        UINT msg;
        WPARAM wParam;
        int expected;
    };
    const Case cases[] = {
        {"set", PBM_SETPOS, 30, 30},
        {"delta", PBM_DELTAPOS, 15, 45},
        {"past the top", PBM_SETPOS, 99, 60},
        {"below the bottom", PBM_SETPOS, 2, 10},
        {"step of ten", PBM_STEPIT, 0, 20},
    };
    for (const Case& c : cases) {
        SendMessage(bar, c.msg, c.wParam, 0);
        EXPECT_EQ(pos(), c.expected) << c.name;
    }
    EXPECT_EQ(SendMessage(bar, PBM_SETSTEP, 25, 0), 10);
    SendMessage(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(pos(), 45);
    SendMessage(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(pos(), 20) << "stepping past the end starts again from the bottom";
}

TEST_F(ProgressTest, TheFilledPartGrowsInProportion)
{
    for (DWORD style : {0u, static_cast<DWORD>(PBS_SMOOTH)}) {
        make(style);
        SendMessage(bar, PBM_SETPOS, 0, 0);
        UpdateWindow(bar);
        EXPECT_EQ(filled(), 0) << style;
        SendMessage(bar, PBM_SETPOS, 50, 0);
        UpdateWindow(bar);
        int half = filled();
        SendMessage(bar, PBM_SETPOS, 100, 0);
        UpdateWindow(bar);
        int full = filled();
        // The well inside the edge and a pixel of margin is 198 pixels long.
        if (style & PBS_SMOOTH) {
            EXPECT_EQ(half, 99);
            EXPECT_EQ(full, 198);
        } else {
            EXPECT_GT(full, 150) << "blocks with gaps between them";
            EXPECT_LT(full, 198);
            EXPECT_NEAR(half * 2, full, 20);
        }
        EXPECT_EQ(pixel(bar, 2, 10), GetSysColor(COLOR_HIGHLIGHT)) << "filled from the left";
    }
}

TEST_F(ProgressTest, AVerticalBarFillsUpwardsInItsOwnColours)
{
    make(PBS_VERTICAL | PBS_SMOOTH, 20, 102);
    SendMessage(bar, PBM_SETPOS, 25, 0);
    UpdateWindow(bar);
    EXPECT_EQ(filled(true), 24);
    EXPECT_EQ(pixel(bar, 10, 97), GetSysColor(COLOR_HIGHLIGHT)) << "from the bottom";
    EXPECT_NE(pixel(bar, 10, 4), GetSysColor(COLOR_HIGHLIGHT));
    SendMessage(bar, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
    SendMessage(bar, PBM_SETBKCOLOR, 0, RGB(255, 255, 0));
    UpdateWindow(bar);
    EXPECT_EQ(pixel(bar, 10, 97), RGB(0, 128, 0));
    EXPECT_EQ(pixel(bar, 10, 4), RGB(255, 255, 0));
}

} // namespace

namespace {

TEST_F(ProgressTest, TheWidestRangeNeitherOverflowsItsFillNorItsSteps)
{
    make(PBS_SMOOTH);
    SendMessage(bar, PBM_SETRANGE32, static_cast<WPARAM>(-2000000000), 2000000000);
    SendMessage(bar, PBM_SETPOS, 0, 0);
    UpdateWindow(bar);
    EXPECT_EQ(filled(), 99) << "half of the well";
    SendMessage(bar, PBM_SETPOS, 1999999999, 0);
    SendMessage(bar, PBM_DELTAPOS, 2000000000, 0);
    EXPECT_EQ(pos(), 2000000000) << "kept at the top";
    SendMessage(bar, PBM_SETSTEP, 2000000000, 0);
    SendMessage(bar, PBM_STEPIT, 0, 0);
    EXPECT_GE(pos(), -2000000000);
    EXPECT_LE(pos(), 2000000000);
}

} // namespace
