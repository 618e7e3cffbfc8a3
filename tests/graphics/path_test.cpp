// The path class: building, capacity, geometry, subpaths and the stored form.
#include "graphics/path.h"

#include "foundation/crv.h"
#include "graphics/affinematrix.h"
#include "platform/framework/exceptions.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

void ExpectBounds(const WPath& path, LONG left, LONG top, LONG right, LONG bottom)
{
    const WorldRect& b = path.GetBounds();
    EXPECT_EQ(b.left, left);
    EXPECT_EQ(b.top, top);
    EXPECT_EQ(b.right, right);
    EXPECT_EQ(b.bottom, bottom);
}

std::vector<BYTE> Types(const WPath& path)
{
    return std::vector<BYTE>(path.GetTypes(), path.GetTypes() + path.GetCount());
}

Bytes Stored(WPath& path)
{
    return StoreBytes([&](CArchive& ar) { path.Serialize(ar); });
}

Bytes Le32(LONG value)
{
    uint32_t v = uint32_t(value);
    return Bytes{BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}

// A stored path: count, reserved words and bounds as given, then the points and types.
Bytes StoredForm(LONG count, const std::vector<POINT>& points, const std::vector<BYTE>& types)
{
    Bytes bytes = Concat({Le32(count), Le32(0x11111111), Le32(0x22222222), Le32(-5), Le32(-6), Le32(-7), Le32(-8)});
    for (POINT p : points)
        bytes = Concat({bytes, Le32(p.x), Le32(p.y)});
    return Concat({bytes, Bytes(types.begin(), types.end())});
}

TEST(WPathTest, NewAndClearedPathsHaveTheUnsetBounds)
{
    WPath path(4);
    EXPECT_EQ(path.GetCount(), 0);
    EXPECT_EQ(path.GetCapacity(), 4);
    ExpectBounds(path, 32000, -32000, -32000, 32000);
    path.AddRectangle(WorldRect{0, 10, 10, 0});
    path.Clear();
    EXPECT_EQ(path.GetCapacity(), 10);
    ExpectBounds(path, 32000, -32000, -32000, 32000);
    path.RecalcBounds();
    ExpectBounds(path, 2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647);
}

TEST(WPathTest, RectangleNodesAndBounds)
{
    // Also far beyond the unset bounds' 32000, which must not stay an edge.
    for (WorldRect r : {WorldRect{10, 200, 300, 50}, WorldRect{100000, 900000, 500000, 40000}}) {
        WPath path;
        path.AddRectangle(r);
        EXPECT_EQ(Types(path), (std::vector<BYTE>{0x0C, 0x44, 0x44, 0x44, 0x48}));
        ExpectBounds(path, r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(path.GetPoints()[4].x, r.left);
        EXPECT_EQ(path.GetPoints()[4].y, r.top);
    }
}

TEST(WPathTest, RoundedRectangleArms)
{
    WPath path;
    path.AddRoundedRectangle(WorldRect{0, 1000, 2000, 0}, 100);
    ASSERT_EQ(path.GetCount(), 17);
    const POINT* p = path.GetPoints();
    EXPECT_EQ(p[0].x, 100);
    EXPECT_EQ(p[1].x, 1900);
    EXPECT_EQ(p[2].x, 1945); // control arm of 45 from (1900, 1000)
    EXPECT_EQ(p[3].y, 945);
    EXPECT_EQ(p[4].y, 900);
    EXPECT_EQ(Types(path)[2], 0xD0);
    EXPECT_EQ(Types(path)[4], 0x94);
    EXPECT_EQ(Types(path)[16], 0x98);

    WPath tiny;
    tiny.AddRoundedRectangle(WorldRect{0, 100, 100, 0}, 1);
    // Arms of 0: the control points lie on the arc ends.
    const POINT* q = tiny.GetPoints();
    EXPECT_TRUE(q[2].x == q[1].x && q[2].y == q[1].y);
    EXPECT_TRUE(q[3].x == q[4].x && q[3].y == q[4].y);
}

TEST(WPathTest, AppendingGrowsBy32)
{
    WPath path;
    path.Clear();
    path.MoveTo(0, 0);
    for (int i = 1; i < 10; ++i)
        path.LineTo(i, i);
    EXPECT_EQ(path.GetCapacity(), 10);
    path.LineTo(10, 10);
    EXPECT_EQ(path.GetCapacity(), 42);
    path.Compact();
    EXPECT_EQ(path.GetCapacity(), 11);
    // A curve needs three free nodes.
    path.EnsureCapacity(13);
    path.CurveTo(1, 1, 2, 2, 3, 3);
    EXPECT_EQ(path.GetCapacity(), 45);
    EXPECT_EQ(path.GetCount(), 14);
}

TEST(WPathTest, StoredFormIs28BytesPlusNinePerNode)
{
    WPath path;
    path.MoveTo(-1, 2);
    path.LineTo(300000, -4);
    path.LineTo(5, 6);
    Bytes bytes = Stored(path);
    ASSERT_EQ(bytes.size(), 55u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Le32(3));
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.begin() + 32), Le32(-1));
    EXPECT_EQ(Bytes(bytes.begin() + 36, bytes.begin() + 40), Le32(300000));
    EXPECT_EQ(bytes[52], 0x04);
    EXPECT_EQ(bytes[54], 0x44);

    WPath loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetCapacity(), 3);
    EXPECT_EQ(Types(loaded), Types(path));
    EXPECT_EQ(loaded.GetPoints()[1].x, 300000);
    ExpectBounds(loaded, -1, 6, 300000, -4);
    EXPECT_EQ(Stored(loaded), bytes);
}

TEST(WPathTest, StoredBoundsAndReservedWordsAreIgnored)
{
    WPath path;
    LoadBytes(StoredForm(2, {{1, 2}, {3, 4}}, {0x04, 0x44}), [&](CArchive& ar) { path.Serialize(ar); });
    ExpectBounds(path, 1, 4, 3, 2);
    WPath empty;
    LoadBytes(StoredForm(0, {}, {}), [&](CArchive& ar) { empty.Serialize(ar); });
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(WPathTest, DamagedStoredFormsAreRejected)
{
    const struct {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"short head", Bytes(20, 0), CArchiveException::endOfFile},
        {"negative count", StoredForm(-1, {}, {}), CArchiveException::generic},
        {"count beyond the data", StoredForm(3, {{1, 2}, {3, 4}}, {0x04, 0x44}), CArchiveException::endOfFile},
        {"huge count", StoredForm(0x7FFFFFFF, {{1, 2}}, {0x04}), CArchiveException::endOfFile},
        {"stray curve end", StoredForm(2, {{1, 2}, {3, 4}}, {0x04, 0x94}), CArchiveException::generic},
        {"cut-off curve", StoredForm(3, {{1, 2}, {3, 4}, {5, 6}}, {0x04, 0xD0, 0xD0}), CArchiveException::generic},
        {"control first", StoredForm(3, {{1, 2}, {3, 4}, {5, 6}}, {0xD0, 0xD0, 0x94}), CArchiveException::generic},
    };
    for (const auto& c : cases) {
        WPath path;
        path.AddRectangle(WorldRect{0, 10, 10, 0});
        try {
            LoadBytes(c.bytes, [&](CArchive& ar) { path.Serialize(ar); });
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.name;
        }
        EXPECT_EQ(path.GetCount(), 0) << c.name << ": nothing half-read stays";
    }
}

TEST(WPathTest, SubpathsAreCountedAndExtracted)
{
    WPath path;
    path.AddRectangle(WorldRect{0, 10, 10, 0});
    path.AddRectangle(WorldRect{20, 30, 40, 20});
    EXPECT_EQ(path.CountSubpaths(), 2);
    int position = 0;
    std::unique_ptr<WPath> first = path.ExtractSubpath(position);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetCount(), 5);
    EXPECT_EQ(position, 5);
    std::unique_ptr<WPath> second = path.ExtractSubpath(position);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetCount(), 5);
    ExpectBounds(*second, 20, 30, 40, 20);
    EXPECT_EQ(Types(*second)[0], 0x0C);
    EXPECT_FALSE(path.ExtractSubpath(position));
}

TEST(WPathTest, ContainsPointUsesBoundsAndTheOutline)
{
    WPath path;
    path.AddRectangle(WorldRect{0, 100, 100, 0});
    EXPECT_EQ(path.ContainsPoint(POINT{50, 50}), 1);
    EXPECT_EQ(path.ContainsPoint(POINT{50, 100}), 0);
    EXPECT_EQ(path.ContainsPoint(POINT{0, 0}), 0);
    EXPECT_EQ(path.ContainsPoint(POINT{150, 50}), 0);
}

TEST(WPathTest, IntersectsRectWithAndWithoutMatrix)
{
    WPath path;
    path.AddRectangle(WorldRect{0, 100, 100, 0});
    EXPECT_EQ(path.IntersectsRect(WorldRect{90, 60, 110, 40}, nullptr), 1);
    EXPECT_EQ(path.IntersectsRect(WorldRect{40, 60, 60, 40}, nullptr), 0);
    EXPECT_EQ(path.IntersectsRect(WorldRect{100, 60, 120, 40}, nullptr), 1); // touching edges
    WAffineMatrix m;
    m.Translate(50, 0);
    // The outline moved right by 50 passes through (40..60); the path's own bounds still meet.
    EXPECT_EQ(path.IntersectsRect(WorldRect{40, 60, 60, 40}, &m), 1);
    // The untransformed bounds decide first.
    EXPECT_EQ(path.IntersectsRect(WorldRect{140, 60, 160, 40}, &m), 0);
}

TEST(WPathTest, OffsetTransformAndAppend)
{
    WPath path;
    path.AddRectangle(WorldRect{0, 100, 100, 0});
    path.Offset(10, -20);
    ExpectBounds(path, 10, 80, 110, -20);
    WAffineMatrix m;
    m.ScaleAbout(2.0f, 1.0f, 0, 0);
    path.Transform(m);
    ExpectBounds(path, 20, 80, 220, -20);
    path.AppendFrom(path, 3);
    EXPECT_EQ(path.GetCount(), 7);
    EXPECT_EQ(path.GetPoints()[5].x, path.GetPoints()[3].x);
    path.AppendFrom(path, 99);
    EXPECT_EQ(path.GetCount(), 7);
}

TEST(WPathTest, MapChordPutsTheEndsOnTheChord)
{
    WPath path;
    path.MoveTo(0, 0);
    path.LineTo(50, 20);
    path.LineTo(100, 0);
    ASSERT_EQ(path.MapChord(POINT{10, 10}, POINT{10, 210}), 1);
    const POINT* p = path.GetPoints();
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[0].y, 10);
    EXPECT_EQ(p[2].x, 10);
    EXPECT_EQ(p[2].y, 210);
    // The bulge keeps its height across the chord: 20 to the left of the direction of travel.
    EXPECT_EQ(p[1].x, -10);
    EXPECT_EQ(p[1].y, 110);

    WPath loop;
    loop.AddRectangle(WorldRect{0, 10, 10, 0});
    EXPECT_EQ(loop.MapChord(POINT{0, 0}, POINT{5, 5}), 0);
    EXPECT_EQ(loop.GetPoints()[1].x, 10);
    WPath empty;
    EXPECT_EQ(empty.MapChord(POINT{0, 0}, POINT{5, 5}), 0);
}

TEST(WPathTest, RefreshVisibleFlags)
{
    WPath path;
    path.MoveTo(0, 0);
    path.CurveTo(1, 1, 2, 2, 3, 3);
    path.LineTo(0, 0);
    path.ClosePath();
    BYTE* types = path.GetTypes();
    types[0] &= ~NodeVisible;
    types[1] |= NodeVisible;
    types[4] |= NodeVisible;
    path.RefreshVisibleFlags();
    EXPECT_EQ(Types(path), (std::vector<BYTE>{0x0C, 0xD0, 0xD0, 0x94, 0x48}));
}

TEST(WPathTest, CopiesAreIndependent)
{
    WPath path;
    path.AddRectangle(WorldRect{0, 10, 10, 0});
    WPath copy(path);
    copy.GetPoints()[0].x = 99;
    EXPECT_EQ(path.GetPoints()[0].x, 0);
    copy = copy;
    EXPECT_EQ(copy.GetCount(), 5);
    // Set from the path's own arrays copies before it lets them go.
    copy.Set(copy.GetPoints(), copy.GetTypes(), 3);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetPoints()[0].x, 99);
    EXPECT_EQ(copy.GetPoints()[2].y, 0);
    ExpectBounds(copy, 10, 10, 99, 0);
    copy.Set(nullptr, nullptr, 0);
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetCapacity(), 0);
    copy.LineTo(1, 2);
    ExpectBounds(copy, 1, 2, 1, 2);
}

} // namespace

namespace {

// A: an open line and curve from (0, 0) to (200, 100) (nodes 0 to 4); B: an open line from
// (500, 0) to (600, 0) (nodes 5 and 6); C: a closed rectangle (nodes 7 to 11). Then the stroke
// through the points as its own subpath.
WPath JoinFixture(std::initializer_list<POINT> stroke)
{
    WPath path;
    path.MoveTo(0, 0);
    path.LineTo(100, 0);
    path.CurveTo(150, 0, 200, 50, 200, 100);
    path.MoveTo(500, 0);
    path.LineTo(600, 0);
    path.AddRectangle(WorldRect{1000, 100, 1100, 0});
    bool bFirst = true;
    for (POINT p : stroke) {
        if (bFirst)
            path.MoveTo(p.x, p.y);
        else
            path.LineTo(p.x, p.y);
        bFirst = false;
    }
    return path;
}

using XY = std::pair<LONG, LONG>;

std::vector<XY> PointsOf(const WPath& path)
{
    std::vector<XY> points;
    for (int i = 0; i < path.GetCount(); ++i)
        points.emplace_back(path.GetPoints()[i].x, path.GetPoints()[i].y);
    return points;
}

std::vector<BYTE> KindsOf(const WPath& path)
{
    std::vector<BYTE> kinds;
    for (int i = 0; i < path.GetCount(); ++i)
        kinds.push_back(CrvNodeKind(path.GetTypes()[i]));
    return kinds;
}

} // namespace

TEST(WPathJoinTest, AStrokeJoinsTheEndsItStartsAndFinishesOn)
{
    constexpr BYTE M = NodeMoveTo;
    constexpr BYTE L = NodeLineTo;
    constexpr BYTE C = NodeCurveTo;
    constexpr BYTE K = NodeControl;
    struct Case {
        const char* name;
        std::initializer_list<POINT> stroke;
        int nStart;
        int nFinish;
        std::vector<XY> joined; // the first subpath after the join
        std::vector<BYTE> kinds;
        int nSubpaths;
    };
    const Case cases[] = {
        {"from the end of A", {{200, 100}, {300, 100}}, 4, -1,
         {{0, 0}, {100, 0}, {150, 0}, {200, 50}, {200, 100}, {300, 100}}, {M, L, K, K, C, L}, 3},
        {"from the start of A, which turns round", {{0, 0}, {-100, 0}}, 0, -1,
         {{200, 100}, {200, 50}, {150, 0}, {100, 0}, {0, 0}, {-100, 0}}, {M, K, K, C, L, L}, 3},
        {"from the end of A to the end of B", {{200, 100}, {400, 50}, {600, 0}}, 4, 6,
         {{0, 0}, {100, 0}, {150, 0}, {200, 50}, {200, 100}, {400, 50}, {600, 0}, {500, 0}},
         {M, L, K, K, C, L, L, L}, 2},
        {"onto the start of A only", {{-50, 0}, {0, 0}}, -1, 0,
         {{-50, 0}, {0, 0}, {100, 0}, {150, 0}, {200, 50}, {200, 100}}, {M, L, L, K, K, C}, 3},
    };
    for (const Case& c : cases) {
        WPath path = JoinFixture(c.stroke);
        const int nFirst = 12;
        const int nCount = path.JoinEnds(c.nStart, c.nFinish, nFirst, path.GetCount() - 1);
        ASSERT_EQ(nCount, path.GetCount()) << c.name;
        EXPECT_EQ(path.CountSubpaths(), c.nSubpaths) << c.name;
        const std::vector<XY> points = PointsOf(path);
        const std::vector<BYTE> kinds = KindsOf(path);
        ASSERT_GE(points.size(), c.joined.size()) << c.name;
        EXPECT_EQ(std::vector<XY>(points.begin(), points.begin() + c.joined.size()), c.joined) << c.name;
        EXPECT_EQ(std::vector<BYTE>(kinds.begin(), kinds.begin() + c.kinds.size()), c.kinds) << c.name;
        // The closed rectangle comes last, untouched.
        EXPECT_EQ(points.back(), (XY{1000, 100})) << c.name;
        EXPECT_NE(path.GetTypes()[path.GetCount() - 1] & NodeClosed, 0) << c.name;
    }
}

TEST(WPathJoinTest, AStrokeFromOneEndOfASubpathToItsOtherClosesItInPlace)
{
    WPath path = JoinFixture({{500, 0}, {550, -100}, {600, 0}});
    ASSERT_EQ(path.JoinEnds(5, 6, 12, path.GetCount() - 1), 14);
    EXPECT_EQ(path.CountSubpaths(), 3);
    // B turned round, the stroke after it, closed where B stood.
    const std::vector<XY> points = PointsOf(path);
    const std::vector<XY> b(points.begin() + 5, points.begin() + 9);
    EXPECT_EQ(b, (std::vector<XY>{{600, 0}, {500, 0}, {550, -100}, {600, 0}}));
    EXPECT_NE(path.GetTypes()[5] & NodeClosed, 0);
    EXPECT_NE(path.GetTypes()[8] & NodeClosed, 0);
    EXPECT_EQ(path.GetTypes()[8] & NodeVisible, 0);
}

TEST(WPathJoinTest, AnIndexThatIsNoOpenEndBeforeTheStrokeLeavesThePath)
{
    struct Case {
        const char* name;
        int nStart;
        int nFinish;
        int nFirst;
    };
    const Case cases[] = {
        {"a control point", 2, -1, 12},
        {"a node of the closed rectangle", 7, -1, 12},
        {"the same end twice", 4, 4, 12},
        {"no end at all", -1, -1, 12},
        {"an end of the stroke itself", 12, -1, 12},
        {"a run that is no subpath start", 4, -1, 13},
    };
    for (const Case& c : cases) {
        WPath path = JoinFixture({{200, 100}, {300, 100}});
        const std::vector<XY> before = PointsOf(path);
        EXPECT_EQ(path.JoinEnds(c.nStart, c.nFinish, c.nFirst, path.GetCount() - 1), -1) << c.name;
        EXPECT_EQ(PointsOf(path), before) << c.name;
    }
}
