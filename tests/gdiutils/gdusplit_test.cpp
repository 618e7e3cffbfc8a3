#include "tests/gdiutils/gdutest.h"

namespace {

struct Pieces {
    std::vector<std::pair<int, int>> ranges; // first and last point index, by x of the points
    std::vector<int> counts;
    double area = 0;
    std::vector<std::vector<BYTE>> types;
};

int CALLBACK takePiece(const POINT* points, const BYTE* types, int count, void* data)
{
    auto* p = static_cast<Pieces*>(data);
    p->counts.push_back(count);
    p->ranges.push_back({points[0].x, points[count - 1].x});
    p->area += EvenOddArea(points, types, count);
    p->types.emplace_back(types, types + count);
    return 1;
}

using GduSplitTest = GduTest;

TEST_F(GduSplitTest, SubpathPiecesOverlapOneSegmentForSolidOutlines)
{
    TestPath line;
    line.move(0, 0, 0x00);
    for (int i = 1; i < 250; ++i)
        line.line(i, (i % 2) * 10);
    OutlineRecord solid;
    OutlineRecordInitDefault(&solid, TRUE);
    OutlineRecord dashed = solid;
    dashed.flags = OutlineKindDashed;
    struct Case {
        const char* name;
        const OutlineRecord* outline;
        std::vector<std::pair<int, int>> ranges;
    };
    const Case cases[] = {
        {"solid: the last segment repeats", &solid, {{0, 99}, {98, 197}, {196, 249}}},
        {"no record: overlap too", nullptr, {{0, 99}, {98, 197}, {196, 249}}},
        {"dashed: pieces meet end to start", &dashed, {{0, 99}, {99, 198}, {198, 249}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pieces got;
        EXPECT_EQ(GduSplitSubpaths(line.points.data(), line.types.data(), line.count(), 100, c.outline, takePiece,
                                   &got),
                  1);
        EXPECT_EQ(got.ranges, c.ranges);
        for (const auto& t : got.types) {
            EXPECT_EQ(t.front() & 0xC4, 0x04); // a move with the joint mark
            EXPECT_EQ(t.back() & 0x04, 0x04);
        }
    }
}

TEST_F(GduSplitTest, PiecesNeverEndOnAControlPoint)
{
    TestPath wavy;
    wavy.move(0, 0, 0x00);
    for (int i = 0; i < 60; ++i)
        wavy.curve({i * 30 + 10, 20}, {i * 30 + 20, -20}, {i * 30 + 30, 0});
    Pieces got;
    EXPECT_EQ(GduSplitSubpaths(wavy.points.data(), wavy.types.data(), wavy.count(), 20, nullptr, takePiece, &got), 1);
    ASSERT_GT(got.counts.size(), 1u);
    for (size_t i = 0; i < got.types.size(); ++i) {
        EXPECT_LE(got.counts[i], 20);
        EXPECT_NE(got.types[i].back() & 0xC0, 0xC0) << i;
    }
}

TEST_F(GduSplitTest, SlabPiecesAddUpToTheArea)
{
    TestPath many;
    for (int i = 0; i < 30; ++i)
        many.rect(i * 100, (i % 3) * 50, i * 100 + 60, (i % 3) * 50 + 200);
    Pieces got;
    EXPECT_EQ(GduSplitPath(many.points.data(), many.types.data(), many.count(), 40, takePiece, &got), 1);
    ASSERT_GT(got.counts.size(), 1u);
    for (int n : got.counts)
        EXPECT_LE(n, 40);
    EXPECT_NEAR(got.area, 30 * 60 * 200, 1e-6);

    Pieces whole;
    EXPECT_EQ(GduSplitPath(many.points.data(), many.types.data(), 10, 40, takePiece, &whole), 1);
    EXPECT_EQ(whole.counts, std::vector<int>{10});
}

// A round polygon cut in several slabs: every part of its area lands in some piece, whichever
// way the slabs are cut.
// A closed subpath cut into runs: no run closes itself (a close would draw a chord back to the
// run's own start), and the runs still reach every node, the closing segment included.
TEST_F(GduSplitTest, RunsOfAClosedSubpathDoNotCloseThemselves)
{
    TestPath ring;
    ring.move(0, 0);
    for (int i = 1; i < 60; ++i)
        ring.line(i * 10, (i % 2) * 10);
    ring.line(0, 0, 0x4C);
    for (const bool dashed : {false, true}) {
        SCOPED_TRACE(dashed);
        OutlineRecord outline;
        OutlineRecordInitDefault(&outline, TRUE);
        if (dashed)
            outline.flags = OutlineKindDashed;
        Pieces got;
        EXPECT_EQ(GduSplitSubpaths(ring.points.data(), ring.types.data(), ring.count(), 20, &outline, takePiece, &got),
                  1);
        ASSERT_GT(got.counts.size(), 2u);
        for (const auto& t : got.types)
            for (BYTE b : t)
                EXPECT_EQ(b & 0x08, 0);
        int nodes = 0;
        for (int n : got.counts)
            nodes += n;
        EXPECT_GE(nodes, ring.count());
    }
}

TEST_F(GduSplitTest, SlabPiecesOfARoundPolygonAddUpToItsArea)
{
    for (int corners : {28, 40, 97}) {
        SCOPED_TRACE(corners);
        TestPath round;
        for (int i = 0; i < corners; ++i) {
            const double a = 2 * 3.14159265358979 * i / corners;
            const LONG x = LONG(203200 * std::cos(a)), y = LONG(203200 * std::sin(a));
            if (i == 0)
                round.move(x, y, 0x00);
            else
                round.line(x, y);
        }
        round.types.back() |= 0x08;
        Pieces whole;
        EXPECT_EQ(GduSplitPath(round.points.data(), round.types.data(), round.count(), 1000, takePiece, &whole), 1);
        Pieces got;
        EXPECT_EQ(GduSplitPath(round.points.data(), round.types.data(), round.count(), 10, takePiece, &got), 1);
        for (int n : got.counts)
            EXPECT_LE(n, 10);
        EXPECT_NEAR(got.area, whole.area, whole.area * 1e-6);
    }
}

TEST_F(GduSplitTest, OpenSubpathIsClosedFirstAndDegenerateCutsFail)
{
    TestPath mixed;
    mixed.move(0, 0, 0x00).line(100, 0).line(100, 100);
    mixed.rect(200, 0, 300, 100);
    Pieces got;
    EXPECT_EQ(GduSplitPath(mixed.points.data(), mixed.types.data(), mixed.count(), 20, takePiece, &got), 1);
    ASSERT_EQ(got.counts.size(), 1u);
    EXPECT_EQ(got.counts[0], mixed.count() + 1);
    EXPECT_EQ(got.types[0][3], 0x48);
    // Many nodes on one point cannot be cut below the limit.
    TestPath dot;
    dot.move(5, 5);
    for (int i = 0; i < 50; ++i)
        dot.line(5, 5);
    dot.types.back() |= 0x08;
    Pieces none;
    EXPECT_EQ(GduSplitPath(dot.points.data(), dot.types.data(), dot.count(), 10, takePiece, &none), 0);
    POINT out[16];
    BYTE outTypes[16];
    int n = 0;
    GduSlab slab{0, 10, 1};
    EXPECT_EQ(GduClipPathToSlab(mixed.points.data(), mixed.types.data(), 8192, out, outTypes, &n, &slab), 0);
}

} // namespace
