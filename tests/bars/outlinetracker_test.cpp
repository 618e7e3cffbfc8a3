// The drag outline tracker: drawn twice the outline leaves the screen as it was; only an active
// tracker draws; the default style is thick.
#include "bars/statusbar/outlinetracker.h"

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<COLORREF> Snapshot(const CRect& rect)
{
    std::vector<COLORREF> pixels;
    HDC hdc = ::GetDC(nullptr);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            pixels.push_back(::GetPixel(hdc, x, y));
    ::ReleaseDC(nullptr, hdc);
    return pixels;
}

TEST(OutlineTrackerTest, DrawingTwiceRestoresTheScreen)
{
    const CRect area(90, 90, 260, 220);
    const std::vector<COLORREF> before = Snapshot(area);
    for (int style : {WOutlineTracker::kThick, WOutlineTracker::kThin, WOutlineTracker::kDefault}) {
        WOutlineTracker tracker;
        tracker.SetAnchor(100, 100);
        tracker.SetBaseRect(100, 100, 200, 150);
        tracker.Begin(110, 120, style);
        ASSERT_TRUE(tracker.IsActive());
        EXPECT_EQ(tracker.CurrentRect(), CRect(110, 120, 210, 170));
        EXPECT_EQ(tracker.DrawnStyle(), style == WOutlineTracker::kDefault ? WOutlineTracker::kThick : style);
        EXPECT_NE(Snapshot(area), before) << style;
        tracker.Move(130, 140, style);
        tracker.End(130, 140);
        EXPECT_FALSE(tracker.IsActive());
        EXPECT_EQ(Snapshot(area), before) << style;
    }
}

TEST(OutlineTrackerTest, OnlyAnActiveTrackerMovesAndEnds)
{
    WOutlineTracker tracker;
    tracker.SetBaseRect(10, 10, 50, 40);
    tracker.Move(20, 20, WOutlineTracker::kThin);
    tracker.End(20, 20);
    EXPECT_FALSE(tracker.IsActive());
    EXPECT_EQ(tracker.DrawnStyle(), WOutlineTracker::kNone);
    tracker.Begin(0, 0, WOutlineTracker::kThin);
    tracker.Begin(30, 30, WOutlineTracker::kThick);
    EXPECT_EQ(tracker.DrawnStyle(), WOutlineTracker::kThin);
    // A new base takes effect at the next move.
    tracker.SetBaseRect(0, 0, 5, 5);
    EXPECT_EQ(tracker.CurrentRect(), CRect(10, 10, 50, 40));
    tracker.Move(0, 0, WOutlineTracker::kThin);
    EXPECT_EQ(tracker.CurrentRect(), CRect(0, 0, 5, 5));
    tracker.End(0, 0);
}

}  // namespace
