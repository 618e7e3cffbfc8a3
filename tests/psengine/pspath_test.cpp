#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr BYTE kMove = PSTestMove;
constexpr BYTE kLine = PSTestLine;
constexpr BYTE kCurve = PSTestCurve;
constexpr BYTE kControl = PSTestControl;
constexpr BYTE kClose = PSTestClose;

FillRecord* uniform(FillUniform* fill)
{
    *fill = FillUniform{};
    fill->header.type = FillTypeUniform;
    fill->color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
    return &fill->header;
}

OutlineRecord* solid(OutlineRecord* outline, WORD flags)
{
    *outline = OutlineRecord{};
    outline->flags = flags;
    outline->width = 2540;
    outline->stretch = 100;
    return outline;
}

TEST(PSPaintOperatorTest, Table)
{
    FillUniform fill;
    OutlineRecord front;
    OutlineRecord behind;
    OutlineRecord none;
    solid(&front, OutlineKindSolid);
    solid(&behind, OutlineKindSolid | OutlineBehindFill);
    solid(&none, OutlineKindNone);
    // A clip fill is read whole (its pattern object is what the clip draws).
    FillPatternTile clip{};
    clip.header.type = FillTypeTexture;
    struct Case {
        const char* name;
        const FillRecord* fill;
        const OutlineRecord* outline;
        BOOL closed;
        const char* normal;
        const char* text;
    };
    const Case cases[] = {
        {"fill and outline behind", uniform(&fill), &behind, TRUE, "@B", "@a"},
        {"fill and outline", uniform(&fill), &front, TRUE, "B", "a"},
        {"fill only", uniform(&fill), &none, TRUE, "F", "e"},
        {"open path is not filled", uniform(&fill), &front, FALSE, "S", "r"},
        {"outline only", nullptr, &front, TRUE, "S", "r"},
        {"clip fill paints nothing", &clip.header, nullptr, TRUE, "N", "o"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(PSPaintOperator(c.fill, c.outline, c.closed, FALSE), c.normal) << c.name;
        EXPECT_STREQ(PSPaintOperator(c.fill, c.outline, c.closed, TRUE), c.text) << c.name;
    }
}

std::string nodes(const std::vector<BYTE>& types, bool arrayMode = false)
{
    PSTestJob t;
    t.state.ArrayMode = arrayMode ? 1 : 0;
    std::vector<POINT> points(types.size());
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = POINT{static_cast<LONG>(i), static_cast<LONG>(i)};
    PSWritePathNodes(&t.job, static_cast<int>(types.size()), points.data(), types.data(), TRUE, FALSE, nullptr,
                     nullptr);
    return t.text;
}

TEST(PSWritePathNodesTest, Table)
{
    struct Case {
        const char* name;
        std::vector<BYTE> types;
        const char* expected;
    };
    const Case cases[] = {
        {"closed triangle", {kMove, kLine, kLine | kClose}, "0 0 m\r\n1 1 L\r\n2 2 L\r\n@c\r\n"},
        {"open subpath then move: no close", {kMove, kLine, kMove, kLine}, "0 0 m\r\n1 1 L\r\n2 2 m\r\n3 3 L\r\n"},
        {"lone move at the end writes nothing", {kMove, kLine, kMove}, "0 0 m\r\n1 1 L\r\n"},
        {"curve with its control points", {kMove, kControl, kControl, kCurve}, "0 0 m\r\n1 1 2 2 3 3 C\r\n"},
        {"lower-case operator", {kMove, kLine | 0x10}, "0 0 m\r\n1 1 l\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nodes(c.types), c.expected) << c.name;
}

TEST(PSWritePathNodesTest, ArrayModeBreaksTheProcedureEveryHundredNodes)
{
    std::vector<BYTE> types(250, kLine);
    types[0] = kMove;
    const std::string text = nodes(types, true);
    EXPECT_EQ(text.find("}\r\n{"), text.find("100 100 L") - 4);
    size_t breaks = 0;
    for (size_t at = text.find("}\r\n{"); at != std::string::npos; at = text.find("}\r\n{", at + 1))
        ++breaks;
    EXPECT_EQ(breaks, 2u);
}

// Clip paths are turned so that their closed subpaths run clockwise, however long they are; a
// reversed segment keeps its kind, so a curve keeps its two control points before its end.
TEST(PSWriteClipPathTest, ClosedSubpathsRunClockwise)
{
    const std::vector<BYTE> square = {kMove, kLine, kLine, kLine | kClose};
    struct Case {
        const char* name;
        std::vector<POINT> points;
        std::vector<BYTE> types;
        const char* expected;
    };
    const Case cases[] = {
        {"counter-clockwise is reversed", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, square,
         "0 10 m\r\n10 10 L\r\n10 0 L\r\n0 0 L\r\n@c\r\n"},
        {"clockwise stays", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, square,
         "0 0 m\r\n0 10 L\r\n10 10 L\r\n10 0 L\r\n@c\r\n"},
        {"counter-clockwise curve", {{0, 0}, {10, 0}, {10, 5}, {5, 10}, {0, 10}},
         {kMove, kLine, kControl, kControl, kCurve | kClose}, "0 10 m\r\n5 10 10 5 10 0 C\r\n0 0 L\r\n@c\r\n"},
        {"open subpath before a counter-clockwise one keeps its way",
         {{50, 50}, {60, 50}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}, {kMove, kLine, kMove, kLine, kLine, kLine | kClose},
         "50 50 m\r\n60 50 L\r\n0 10 m\r\n10 10 L\r\n10 0 L\r\n0 0 L\r\n@c\r\n"},
    };
    for (const Case& c : cases) {
        PSTestJob t;
        EXPECT_EQ(PSWriteClipPath(&t.job, static_cast<int>(c.points.size()), c.points.data(), c.types.data(), TRUE),
                  1)
            << c.name;
        EXPECT_EQ(t.text, c.expected) << c.name;
    }
    std::vector<POINT> longPath(6000);
    std::vector<BYTE> longTypes(6000, kLine);
    for (size_t i = 0; i < longPath.size(); ++i)
        longPath[i] = POINT{static_cast<LONG>(i % 2 ? 0 : i), static_cast<LONG>(i)};
    longTypes[0] = kMove;
    longTypes.back() |= kClose;
    PSTestJob t;
    EXPECT_EQ(PSWriteClipPath(&t.job, 6000, longPath.data(), longTypes.data(), TRUE), 1);
}

TEST(PSDrawPathTest, LongPathIsPaintedInPiecesThatStayFilled)
{
    PSTestJob t;
    t.job.PathPointLimit = 10;
    std::vector<POINT> points(25);
    std::vector<BYTE> types(25, kLine);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = POINT{static_cast<LONG>(i * 100), static_cast<LONG>((i % 2) * 100)};
    types[0] = kMove;
    types.back() |= kClose;
    FillUniform fill;
    const WorldRect bounds{0, 100, 2400, 0};
    ASSERT_EQ(PSDrawPath(&t.job, 25, points.data(), types.data(), uniform(&fill), nullptr, &bounds, 0), 1);
    size_t fills = 0;
    for (size_t at = t.text.find("\r\nF\r\n"); at != std::string::npos; at = t.text.find("\r\nF\r\n", at + 1))
        ++fills;
    // Every piece of the area is filled; none is left unpainted.
    EXPECT_GE(fills, 3u);
    EXPECT_EQ(t.text.find("\r\nN\r\n"), std::string::npos);
}


// Paths drawn into a page that Ghostscript renders.
class PSPathRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_configuration.IsReady());
        if (!PSTestHaveGhostscript())
            GTEST_SKIP() << "Ghostscript is not installed";
    }

    // The path alone on a page, painted in pieces of at most limit nodes.
    static PSTestPage render(const std::vector<POINT>& points, const std::vector<BYTE>& types, const FillRecord* fill,
                             const OutlineRecord* outline, LONG limit)
    {
        PSTestJob t;
        t.job.PathPointLimit = limit;
        t.job.DrawCallback = paintClipRed;
        PSTestBeginPage(t);
        const WorldRect bounds{-254000, 254000, 254000, -254000};
        EXPECT_EQ(PSDrawPath(&t.job, static_cast<int>(points.size()), points.data(), types.data(), fill, outline,
                             &bounds, 0),
                  1);
        PSTestPage page;
        EXPECT_TRUE(PSTestEndAndRender(t, &page));
        return page;
    }

    // The content of a clip fill: the whole clip in red.
    static void paintClipRed(PrnJob* job, DWORD, void*) { PSWrite(job, "1 0 0 setrgbcolor clippath fill\r\n"); }

    // Pixels that differ between two renderings of the same size.
    static int differing(const PSTestPage& a, const PSTestPage& b)
    {
        EXPECT_EQ(a.rgb.size(), b.rgb.size());
        int count = 0;
        for (size_t i = 0; i + 2 < std::min(a.rgb.size(), b.rgb.size()); i += 3)
            count += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
        return count;
    }

    // A closed regular polygon of n corners around the page centre, counter-clockwise.
    static void polygon(int n, LONG radius, std::vector<POINT>* points, std::vector<BYTE>* types)
    {
        points->clear();
        types->assign(static_cast<size_t>(n), kLine);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * 3.14159265358979 * i / n;
            points->push_back(POINT{static_cast<LONG>(radius * std::cos(a)), static_cast<LONG>(radius * std::sin(a))});
        }
        (*types)[0] = kMove;
        types->back() |= kClose;
    }

    UdxTestConfiguration m_configuration;
};

// A counter-clockwise circle of four curves clips the content of its clip fill: the reversed
// curves are valid PostScript and the clip is the circle.
TEST_F(PSPathRenderTest, ACounterClockwiseCurvedClipFillRenders)
{
    const LONG r = 127000;
    const LONG k = 70147; // r x 0.5523, the control distance of a quarter circle
    const std::vector<POINT> points = {{r, 0},  {r, k},   {k, r},   {0, r},  {-k, r}, {-r, k}, {-r, 0},
                                       {-r, -k}, {-k, -r}, {0, -r}, {k, -r}, {r, -k}, {r, 0}};
    // A move, then four quarters of two control points and a curve end each.
    std::vector<BYTE> types(points.size(), kControl);
    types.front() = kMove;
    for (size_t i = 3; i < types.size(); i += 3)
        types[i] = kCurve;
    types.back() |= kClose;
    FillPatternTile clip{};
    clip.header.type = FillTypeTexture;
    const PSTestPage page = render(points, types, &clip.header, nullptr, 1500);
    // The circle spans 36 points around the centre (72, 72).
    EXPECT_EQ(PSTestColourClass(page.AtPoint(72, 72)), "red");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(72, 104)), "red");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(101, 101)), "white");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(10, 10)), "white");
}

// A path longer than the job's limit is painted in pieces that together look as the whole path
// does: a fill cut in several pieces keeps the area between the cut points, a closed outline
// gets its closing segment and no chords.
TEST_F(PSPathRenderTest, APathPaintedInPiecesLooksLikeTheWholePath)
{
    FillUniform fill;
    OutlineRecord outline;
    solid(&outline, OutlineKindSolid);
    struct Case {
        const char* name;
        const FillRecord* fill;
        const OutlineRecord* outline;
        int corners;
    };
    const Case cases[] = {
        {"fill in four pieces", uniform(&fill), nullptr, 40},
        {"closed outline in four runs", nullptr, &outline, 28},
        {"fill and outline", uniform(&fill), &outline, 40},
    };
    for (const Case& c : cases) {
        std::vector<POINT> points;
        std::vector<BYTE> types;
        polygon(c.corners, 203200, &points, &types);
        const PSTestPage whole = render(points, types, c.fill, c.outline, 1500);
        const PSTestPage pieces = render(points, types, c.fill, c.outline, 10);
        // The seams of the pieces may move single edge pixels.
        EXPECT_LE(differing(whole, pieces), 12) << c.name;
        EXPECT_EQ(PSTestColourClass(pieces.AtPoint(72, 72)), c.fill ? "black" : "white") << c.name;
    }
}

} // namespace
