// Where two paths meet, the threading of the meetings along either path, and the removal of
// meetings where the paths only touch. Expected meetings are worked out from the figures.
#include "tests/gdiutils/gdutest.h"

namespace {

struct Met {
    int result = 0;
    std::vector<GduPathCrossing> records;
};

Met pathCrossings(const TestPath& a, const TestPath& b, bool refine)
{
    Met m;
    m.records.resize(GduMaxCrossings);
    int n = 0;
    m.result = GduPathCrossings(a.points.data(), a.types.data(), a.count(), b.points.data(), b.types.data(),
                                b.count(), m.records.data(), &n);
    if (m.result && refine)
        m.result = GduRefinePathCrossings(a.points.data(), a.types.data(), a.count(), b.points.data(),
                                          b.types.data(), b.count(), m.records.data(), &n);
    m.records.resize(size_t(n));
    return m;
}

POINT meetingOnA(const TestPath& a, const GduPathCrossing& r)
{
    POINT p;
    GduLinePointAt(&a.points[size_t(r.nodeA - 1)], &a.points[size_t(r.nodeA)], r.tA, &p);
    return p;
}

} // namespace

TEST(GduPathCrossingsTest, MeetingsAndTheOnesThatOnlyTouch)
{
    TestPath square;
    square.rect(0, 0, 100, 100);
    TestPath overlapping;
    overlapping.rect(50, 50, 150, 150);
    // A triangle standing on the square's top side with one corner.
    TestPath standing;
    standing.move(50, 100).line(80, 150).line(20, 150).line(50, 100, 0x4C);
    // The same corner, but the triangle goes on below the top side.
    TestPath through;
    through.move(50, 100).line(80, 150).line(20, 60).line(50, 100, 0x4C);
    // A square sharing only the first square's top right corner.
    TestPath corner;
    corner.rect(100, 100, 200, 200);
    TestPath far;
    far.rect(500, 500, 600, 600);
    // A square whose left side lies along the middle of the first square's right side.
    TestPath alongside;
    alongside.rect(100, 25, 200, 75);
    TestPath empty;
    struct Case {
        const char* name;
        const TestPath* b;
        size_t found;  // before refinement
        size_t kept;   // after
    } cases[] = {
        {"overlapping squares cross twice", &overlapping, 2, 2},
        {"a corner standing on a side touches", &standing, 1, 0},
        {"a corner going through a side crosses", &through, 2, 2},
        {"squares sharing a corner touch", &corner, 1, 0},
        {"apart", &far, 0, 0},
        {"a side lying along part of a side touches", &alongside, 1, 0},
        {"an empty path meets nothing", &empty, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Met found = pathCrossings(square, *c.b, false);
        ASSERT_EQ(found.result, 1);
        EXPECT_EQ(found.records.size(), c.found);
        for (const GduPathCrossing& r : found.records)
            EXPECT_EQ(r.crossing, 1);
        Met kept = pathCrossings(square, *c.b, true);
        ASSERT_EQ(kept.result, 1);
        EXPECT_EQ(kept.records.size(), c.kept);
    }
    // The overlapping squares meet at (100, 50) on the square's right side and (50, 100) on its
    // top, in the square's order.
    Met two = pathCrossings(square, overlapping, false);
    ASSERT_EQ(two.records.size(), 2u);
    EXPECT_EQ(two.records[0].nodeA, 2);
    EXPECT_EQ(meetingOnA(square, two.records[0]).y, 50);
    EXPECT_EQ(two.records[1].nodeA, 3);
    EXPECT_EQ(meetingOnA(square, two.records[1]).x, 50);
    EXPECT_EQ(two.records[0].kind, 0);
    // Where B starts on A's side the kind says so; where both start, kind 2.
    EXPECT_EQ(pathCrossings(square, standing, false).records[0].kind, 1);
    EXPECT_EQ(pathCrossings(square, corner, false).records[0].kind, 2);
    // A's own corner standing on the top side of a triangle below it: kind 3, a touch.
    TestPath tip;
    tip.move(50, 0).line(100, 50).line(50, 100).line(0, 50).line(50, 0, 0x4C);
    TestPath below;
    below.move(-50, 0).line(50, -100).line(150, 0).line(-50, 0, 0x4C);
    Met touching = pathCrossings(tip, below, false);
    ASSERT_EQ(touching.records.size(), 1u);
    EXPECT_EQ(touching.records[0].kind, 3);
    EXPECT_TRUE(pathCrossings(tip, below, true).records.empty());
}

TEST(GduPathCrossingsTest, ThreadedAlongEitherPath)
{
    TestPath square;
    square.rect(0, 0, 100, 100);
    // A bar across the square: it crosses the left and right sides twice each.
    TestPath bar;
    bar.rect(-50, 40, 150, 60);
    Met met = pathCrossings(square, bar, false);
    ASSERT_EQ(met.records.size(), 4u);
    GduLinkPathCrossings(square.points.data(), square.types.data(), square.count(), met.records.data(), 4, 0);
    GduLinkPathCrossings(bar.points.data(), bar.types.data(), bar.count(), met.records.data(), 4, 1);
    // Along the square the records are already in order: each one's next is the following.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(met.records[size_t(i)].nextA, (i + 1) % 4) << i;
        EXPECT_EQ(met.records[size_t(i)].previousA, (i + 3) % 4) << i;
    }
    // Along the bar every record is reached once going round.
    std::vector<int> seen;
    for (int i = 0, at = 0; i < 4; ++i, at = met.records[size_t(at)].nextB)
        seen.push_back(at);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(met.records[size_t(met.records[size_t(i)].nextB)].previousB, i);
}

TEST(GduPathCrossingsTest, MoreThanATableOfMeetingsFails)
{
    TestPath strip;
    strip.rect(-5, 0, 3000, 5);
    EXPECT_EQ(pathCrossings(CombOfTeeth(512), strip, false).records.size(), 1024u);
    EXPECT_EQ(pathCrossings(CombOfTeeth(513), strip, false).result, 0);
}
