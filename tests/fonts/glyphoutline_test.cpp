// Conversion of native outlines to glyph paths, the path builder and smooth-node marking.

#include "fonts/fonts_internal.h"

#include "foundation/crv.h"
#include "platform/gdi/font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

FIXED fixedOf(int value, WORD fraction = 0)
{
    return FIXED{fraction, static_cast<SHORT>(value)};
}

// Writes native outline records.
class NativeOutline {
public:
    void polygon(FIXED x, FIXED y)
    {
        m_polygon = m_bytes.size();
        TTPOLYGONHEADER header = {};
        header.dwType = TT_POLYGON_TYPE;
        header.pfxStart = POINTFX{x, y};
        append(&header, sizeof header);
    }
    void polygon(int x, int y) { polygon(fixedOf(x), fixedOf(y)); }
    void record(WORD type, const std::vector<POINT>& points)
    {
        WORD head[2] = {type, static_cast<WORD>(points.size())};
        append(head, sizeof head);
        for (const POINT& p : points) {
            POINTFX fx = {fixedOf(p.x), fixedOf(p.y)};
            append(&fx, sizeof fx);
        }
        DWORD cb = static_cast<DWORD>(m_bytes.size() - m_polygon);
        std::memcpy(&m_bytes[m_polygon], &cb, sizeof cb);
    }
    std::vector<BYTE>& bytes() { return m_bytes; }

private:
    void append(const void* data, size_t size)
    {
        const BYTE* from = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), from, from + size);
    }
    std::vector<BYTE> m_bytes;
    size_t m_polygon = 0;
};

struct Path {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

// Converts and takes the arrays over; ok says whether the conversion worked.
Path convert(std::vector<BYTE>& bytes, bool* ok)
{
    POINT* points = nullptr;
    BYTE* types = nullptr;
    int count = -1;
    *ok = FMConvertNativeOutline(bytes.data(), static_cast<DWORD>(bytes.size()), &points, &types, &count) != 0;
    Path path;
    if (*ok) {
        path.points.assign(points, points + count);
        path.types.assign(types, types + count);
    } else {
        EXPECT_EQ(points, nullptr);
        EXPECT_EQ(types, nullptr);
        EXPECT_EQ(count, 0);
    }
    std::free(points);
    std::free(types);
    return path;
}

BYTE kindOf(BYTE type)
{
    return CrvNodeKind(type);
}

TEST(NativeOutlineConversion, QuadraticSplineBecomesExactCubics)
{
    // Q1, Q2, E: the first piece ends at the midpoint of Q1 and Q2, the second at E.
    NativeOutline outline;
    outline.polygon(0, 0);
    outline.record(TT_PRIM_QSPLINE, {{30, 60}, {90, 60}, {120, 0}});
    bool ok = false;
    Path path = convert(outline.bytes(), &ok);
    ASSERT_TRUE(ok);
    const std::vector<POINT> expected = {{0, 0},   {20, 40},  {40, 60}, {60, 60},
                                         {80, 60}, {100, 40}, {120, 0}, {0, 0}};
    ASSERT_EQ(path.points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(path.points[i].x, expected[i].x) << i;
        EXPECT_EQ(path.points[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(kindOf(path.types[0]), NodeMoveTo);
    EXPECT_EQ(path.types[1], 0xC0);
    EXPECT_EQ(path.types[2], 0xC0);
    EXPECT_EQ(path.types[3] & ~NodeContinuityMask, 0x84);
    EXPECT_EQ(path.types[7] & ~NodeContinuityMask, 0x48);

    // Each cubic traces its quadratic exactly (the control points are whole numbers here).
    const POINT quads[2][3] = {{{0, 0}, {30, 60}, {60, 60}}, {{60, 60}, {90, 60}, {120, 0}}};
    for (int piece = 0; piece < 2; ++piece) {
        const POINT* c = &path.points[3 * piece];
        for (int step = 0; step <= 16; ++step) {
            double t = step / 16.0;
            double u = 1 - t;
            for (int axis = 0; axis < 2; ++axis) {
                auto v = [axis](const POINT& p) { return axis ? p.y : p.x; };
                double cubic = u * u * u * v(c[0]) + 3 * u * u * t * v(c[1]) + 3 * u * t * t * v(c[2]) +
                               t * t * t * v(c[3]);
                const POINT* q = quads[piece];
                double quadratic = u * u * v(q[0]) + 2 * u * t * v(q[1]) + t * t * v(q[2]);
                EXPECT_NEAR(cubic, quadratic, 1e-9) << piece << " " << t;
            }
        }
    }
}

TEST(NativeOutlineConversion, ControlPointsTruncateTowardZero)
{
    NativeOutline outline;
    outline.polygon(0, 0);
    outline.record(TT_PRIM_QSPLINE, {{-10, 10}, {-20, 0}});
    bool ok = false;
    Path path = convert(outline.bytes(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_GE(path.points.size(), 4u);
    // C1 = 2 * (-10, 10) / 3 = (-6, 6); C2 = (-20, 0) + 2 * (10, 10) / 3 = (-14, 6).
    EXPECT_EQ(path.points[1].x, -6);
    EXPECT_EQ(path.points[1].y, 6);
    EXPECT_EQ(path.points[2].x, -14);
    EXPECT_EQ(path.points[2].y, 6);
}

TEST(NativeOutlineConversion, StartPointRounding)
{
    struct Case {
        SHORT value;
        WORD fraction;
        LONG expected;
    };
    const Case cases[] = {
        {1, 0x8001, 2},  {1, 0x8000, 1},  {1, 0x7FFF, 1},  {0, 0xFFFF, 1},
        {-2, 0x4000, -3}, {-2, 0xC000, -2}, {-1, 0x8000, -1}, {-1, 0, -2},
    };
    for (const Case& c : cases) {
        NativeOutline outline;
        outline.polygon(FIXED{c.fraction, c.value}, fixedOf(5));
        outline.record(TT_PRIM_LINE, {{50, 5}, {50, 50}});
        bool ok = false;
        Path path = convert(outline.bytes(), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(path.points[0].x, c.expected) << c.value << "+" << c.fraction;
    }
}

TEST(NativeOutlineConversion, ClosingLineOnlyWhenTheContourEndsElsewhere)
{
    NativeOutline open;
    open.polygon(0, 0);
    open.record(TT_PRIM_LINE, {{100, 0}, {100, 100}});
    bool ok = false;
    Path path = convert(open.bytes(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(path.points.size(), 4u);
    EXPECT_EQ(path.points[3].x, 0);
    EXPECT_EQ(path.points[3].y, 0);
    EXPECT_EQ(kindOf(path.types[3]), NodeLineTo);
    EXPECT_TRUE(path.types[3] & NodeClosed);

    NativeOutline closed;
    closed.polygon(0, 0);
    closed.record(TT_PRIM_LINE, {{100, 0}, {100, 100}});
    closed.record(TT_PRIM_QSPLINE, {{0, 100}, {0, 0}});
    path = convert(closed.bytes(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(path.points.size(), 6u);
    EXPECT_EQ(kindOf(path.types[5]), NodeCurveTo);
    // A sub-path closed on its start gets the close flag on its first and last node.
    EXPECT_TRUE(path.types[0] & NodeClosed);
    EXPECT_TRUE(path.types[5] & NodeClosed);
}

TEST(NativeOutlineConversion, UnknownRecordsAreSkippedAndSeveralPolygonsRead)
{
    NativeOutline outline;
    outline.polygon(0, 0);
    outline.record(TT_PRIM_LINE, {{10, 0}});
    outline.record(TT_PRIM_CSPLINE, {{10, 10}, {20, 20}, {30, 30}});
    outline.record(TT_PRIM_LINE, {{10, 10}});
    outline.polygon(50, 50);
    outline.record(TT_PRIM_LINE, {{60, 50}, {60, 60}});
    bool ok = false;
    Path path = convert(outline.bytes(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(path.points.size(), 8u);
    EXPECT_EQ(path.points[2].x, 10);
    EXPECT_EQ(path.points[2].y, 10);
    EXPECT_EQ(kindOf(path.types[4]), NodeMoveTo);
    EXPECT_EQ(path.points[4].x, 50);
}

TEST(NativeOutlineConversion, DamagedOutlinesFail)
{
    struct Case {
        const char* name;
        void (*damage)(std::vector<BYTE>&);
    };
    const Case cases[] = {
        {"polygon longer than the buffer",
         [](std::vector<BYTE>& b) { DWORD cb = 4096; std::memcpy(b.data(), &cb, 4); }},
        {"polygon shorter than its header",
         [](std::vector<BYTE>& b) { DWORD cb = 8; std::memcpy(b.data(), &cb, 4); }},
        {"record with more points than the polygon", [](std::vector<BYTE>& b) { b[sizeof(TTPOLYGONHEADER) + 2] = 200; }},
        {"buffer cut inside a header", [](std::vector<BYTE>& b) { b.resize(b.size() + 6, 0); }},
        {"quadratic record of one point",
         [](std::vector<BYTE>& b) {
             WORD head[2] = {TT_PRIM_QSPLINE, 1};
             std::memcpy(&b[sizeof(TTPOLYGONHEADER)], head, sizeof head);
             DWORD cb = sizeof(TTPOLYGONHEADER) + 4 + sizeof(POINTFX);
             std::memcpy(b.data(), &cb, 4);
             b.resize(cb);
         }},
    };
    for (const Case& c : cases) {
        NativeOutline outline;
        outline.polygon(0, 0);
        outline.record(TT_PRIM_LINE, {{10, 0}, {10, 10}});
        c.damage(outline.bytes());
        bool ok = true;
        convert(outline.bytes(), &ok);
        EXPECT_FALSE(ok) << c.name;
    }
}

TEST(PathBuilder, MoveAfterMoveReplacesItAndBatchesKeepOrder)
{
    FMPathBuilder builder;
    POINT first = {1, 1};
    POINT second = {2, 2};
    ASSERT_TRUE(FMPathAppendNode(&builder, &first, 0x0C));
    ASSERT_TRUE(FMPathAppendNode(&builder, &second, 0x0C));
    for (int i = 0; i < 25; ++i) {
        POINT p = {10 + i, 20 + i};
        ASSERT_TRUE(FMPathAppendNode(&builder, &p, 0x44));
    }
    // A move-to that follows a flushed move-to replaces it in the arrays too.
    POINT third = {3, 3};
    POINT fourth = {4, 4};
    ASSERT_TRUE(FMPathAppendNode(&builder, &third, 0x0C));
    ASSERT_TRUE(FMPathAppendNode(&builder, nullptr, 0));
    ASSERT_TRUE(FMPathAppendNode(&builder, &fourth, 0x08));
    ASSERT_TRUE(FMPathAppendNode(&builder, nullptr, 0));
    ASSERT_EQ(builder.count, 27);
    EXPECT_EQ(builder.points[0].x, 2);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(builder.points[1 + i].x, 10 + i);
    EXPECT_EQ(builder.points[26].x, 4);
    EXPECT_EQ(builder.types[26], 0x08);
    FMPathDiscard(&builder);
}

TEST(PathBuilder, RefusesPathsBeyondTheNodeLimit)
{
    FMPathBuilder builder;
    POINT p = {0, 0};
    ASSERT_TRUE(FMPathAppendNode(&builder, &p, 0x08));
    int added = 1;
    while (added < kFMMaxGlyphNodes + 5 && FMPathAppendNode(&builder, &p, 0x44))
        ++added;
    EXPECT_EQ(added, kFMMaxGlyphNodes);
    ASSERT_TRUE(FMPathAppendNode(&builder, nullptr, 0));
    EXPECT_EQ(builder.count, kFMMaxGlyphNodes);
    FMPathDiscard(&builder);
}

TEST(SmoothNodes, JoinsWithinFifteenDegreesAreSmooth)
{
    struct Case {
        const char* name;
        std::vector<POINT> points;
        std::vector<BYTE> types;
        int node;
        bool smooth;
    };
    const Case cases[] = {
        // A right-angle corner between two lines.
        {"right angle", {{0, 0}, {100, 0}, {100, 100}, {0, 0}}, {0x08, 0x44, 0x44, 0x48}, 1, false},
        // A line, then a curve leaving 10 degrees off its direction (tan 10 = 0.1763).
        {"10 degree bend into a curve",
         {{0, 0}, {100, 0}, {200, 18}, {300, 40}, {300, 300}, {0, 0}},
         {0x08, 0x44, 0xC0, 0xC0, 0x84, 0x48},
         1,
         true},
        {"20 degree bend into a curve",
         {{0, 0}, {100, 0}, {200, 36}, {300, 80}, {300, 300}, {0, 0}},
         {0x08, 0x44, 0xC0, 0xC0, 0x84, 0x48},
         1,
         false},
        // A line followed by a line is never smooth, however straight.
        {"straight lines", {{0, 0}, {100, 0}, {200, 0}, {0, 50}}, {0x08, 0x44, 0x44, 0x48}, 1, false},
        // A curve end looks at the next segment too.
        {"curve into a straight line",
         {{0, 0}, {30, 0}, {60, 0}, {100, 0}, {200, 0}, {0, 100}},
         {0x08, 0xC0, 0xC0, 0x84, 0x44, 0x48},
         3,
         true},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> types = c.types;
        types[c.node] |= NodeSymmetrical;
        ASSERT_TRUE(FMMarkSmoothNodes(c.points.data(), types.data(), static_cast<int>(types.size())));
        EXPECT_EQ((types[c.node] & NodeContinuityMask) == NodeSmooth, c.smooth) << c.name;
        EXPECT_FALSE(types[c.node] & NodeSymmetrical) << c.name;
    }
    EXPECT_EQ(FMMarkSmoothNodes(nullptr, nullptr, 3), 0);
}

// The outline of a real glyph against the system's native outline of the same font.
class SystemOutline : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_font = CreateFont(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, "Liberation Sans");
        m_old = SelectObject(m_dc, m_font);
    }
    void TearDown() override
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    std::vector<BYTE> native(UINT code)
    {
        const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS metrics;
        DWORD size = GetGlyphOutline(m_dc, code, GGO_NATIVE, &metrics, 0, nullptr, &identity);
        std::vector<BYTE> bytes(size == GDI_ERROR ? 0 : size);
        if (!bytes.empty())
            GetGlyphOutline(m_dc, code, GGO_NATIVE, &metrics, size, bytes.data(), &identity);
        return bytes;
    }
    Path path(UINT code)
    {
        POINT* points = nullptr;
        BYTE* types = nullptr;
        int count = 0;
        EXPECT_TRUE(FMGetTrueTypeGlyphPath(m_dc, code, &points, &types, &count));
        Path result;
        if (count > 0) {
            result.points.assign(points, points + count);
            result.types.assign(types, types + count);
        }
        std::free(points);
        std::free(types);
        return result;
    }

    HDC m_dc = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(SystemOutline, GlyphOfLinesHasTheSystemsPoints)
{
    std::vector<BYTE> bytes = native('L');
    ASSERT_FALSE(bytes.empty());
    // Every point of the native records, in order, after each polygon's start.
    std::vector<POINT> expected;
    size_t at = 0;
    while (at < bytes.size()) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, &bytes[at], sizeof header);
        expected.push_back({header.pfxStart.x.value + (header.pfxStart.x.fract > 0x8000 ? 1 : 0),
                            header.pfxStart.y.value + (header.pfxStart.y.fract > 0x8000 ? 1 : 0)});
        size_t record = at + sizeof header;
        while (record < at + header.cb) {
            WORD head[2];
            std::memcpy(head, &bytes[record], sizeof head);
            EXPECT_EQ(head[0], TT_PRIM_LINE);
            for (WORD i = 0; i < head[1]; ++i) {
                POINTFX p;
                std::memcpy(&p, &bytes[record + 4 + i * sizeof p], sizeof p);
                expected.push_back({p.x.value, p.y.value});
            }
            record += 4 + head[1] * sizeof(POINTFX);
        }
        at += header.cb;
    }
    Path converted = path('L');
    ASSERT_GE(converted.points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(converted.points[i].x, expected[i].x) << i;
        EXPECT_EQ(converted.points[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(kindOf(converted.types[0]), NodeMoveTo);
}

TEST_F(SystemOutline, CurvedGlyphHasOneCubicPerQuadraticPiece)
{
    std::vector<BYTE> bytes = native('O');
    ASSERT_FALSE(bytes.empty());
    int polygons = 0;
    int pieces = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, &bytes[at], sizeof header);
        ++polygons;
        for (size_t record = at + sizeof header; record < at + header.cb;) {
            WORD head[2];
            std::memcpy(head, &bytes[record], sizeof head);
            if (head[0] == TT_PRIM_QSPLINE)
                pieces += head[1] - 1;
            record += 4 + head[1] * sizeof(POINTFX);
        }
        at += header.cb;
    }
    Path converted = path('O');
    int moves = 0;
    int curves = 0;
    for (BYTE type : converted.types) {
        moves += kindOf(type) == NodeMoveTo ? 1 : 0;
        curves += kindOf(type) == NodeCurveTo ? 1 : 0;
    }
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(moves, polygons);
    EXPECT_EQ(curves, pieces);
    EXPECT_TRUE(CrvNodeTypesAreValid(converted.types.data(), static_cast<int>(converted.types.size())));

    // The path lies on the glyph's black box.
    GLYPHMETRICS metrics;
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    ASSERT_NE(GetGlyphOutline(m_dc, 'O', GGO_METRICS, &metrics, 0, nullptr, &identity), GDI_ERROR);
    LONG left = converted.points[0].x, right = left, top = converted.points[0].y, bottom = top;
    for (const POINT& p : converted.points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    EXPECT_NEAR(left, metrics.gmptGlyphOrigin.x, 2);
    EXPECT_NEAR(top, metrics.gmptGlyphOrigin.y, 2);
    EXPECT_NEAR(right - left, static_cast<LONG>(metrics.gmBlackBoxX), 3);
    EXPECT_NEAR(top - bottom, static_cast<LONG>(metrics.gmBlackBoxY), 3);
}

TEST_F(SystemOutline, SpaceIsBlank)
{
    POINT* points = reinterpret_cast<POINT*>(1);
    BYTE* types = reinterpret_cast<BYTE*>(1);
    int count = -1;
    EXPECT_EQ(FMGetTrueTypeGlyphPath(m_dc, ' ', &points, &types, &count), 1);
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(types, nullptr);
    EXPECT_EQ(count, 0);
}

} // namespace
