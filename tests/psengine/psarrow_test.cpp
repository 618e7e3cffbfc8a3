#include "fills/arrowlib.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr BYTE kMove = PSTestMove;
constexpr BYTE kLine = PSTestLine;
constexpr BYTE kCurve = PSTestCurve;
constexpr BYTE kControl = PSTestControl;
constexpr BYTE kClose = PSTestClose;

class PSArrowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_configuration.IsReady());
        // A triangle pointing along +x with its tip at the origin, a whole arrowhead unit long.
        const BYTE types[4] = {kMove, kLine, kLine, kLine | kClose};
        const POINT points[4] = {{-127000, 63500}, {0, 0}, {-127000, -63500}, {-127000, 63500}};
        m_arrow = ArrowShapeCreate(127000, 4, types, points);
        ASSERT_NE(m_arrow, 0u);
        m_outline.flags = OutlineKindSolid;
        m_outline.stretch = 100;
        m_outline.width = 25400;
        m_outline.endArrow = m_arrow;
        m_outline.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
    }
    void TearDown() override { MemFree(m_arrow); }

    std::string draw(std::vector<POINT> points, std::vector<BYTE> types)
    {
        PSTestJob t;
        const WorldRect bounds{0, 0, 0, 0};
        EXPECT_EQ(PSDrawPath(&t.job, static_cast<int>(points.size()), points.data(), types.data(), nullptr,
                             &m_outline, &bounds, 0),
                  1);
        return t.text;
    }

    UdxTestConfiguration m_configuration;
    MemHandle m_arrow = 0;
    OutlineRecord m_outline = {};
};

TEST_F(PSArrowTest, StraightEndIsPulledBackUnderTheArrowhead)
{
    const std::string text = draw({{-254000, 0}, {254000, 0}}, {kMove, kLine});
    // The line stops one outline width (the arrowhead's reference length at scale m) short.
    EXPECT_NE(text.find("136.80000 72.00000 L\r\nS"), std::string::npos);
    EXPECT_NE(text.find("0 7.20000 7.20000 0 @w"), std::string::npos);
    EXPECT_NE(text.find("@j\r\n"), std::string::npos);
    EXPECT_NE(text.find("f\r\n"), std::string::npos);
    EXPECT_NE(text.find("@J\r\n"), std::string::npos);
}

TEST_F(PSArrowTest, EndsThatKeepTheirPoint)
{
    struct Case {
        const char* name;
        std::vector<POINT> points;
        std::vector<BYTE> types;
        bool arrowhead;
        const char* endPoint;
    };
    const Case cases[] = {
        {"closed subpath gets none", {{0, 0}, {254000, 0}, {0, 100}}, {kMove, kLine, kLine | kClose}, false,
         "144.00000 72.00000 L"},
        {"segment shorter than the pull-back", {{0, 0}, {10000, 0}}, {kMove, kLine}, true, "74.83465 72.00000 L"},
        {"curve end", {{0, 0}, {80000, 0}, {160000, 0}, {254000, 0}}, {kMove, kControl, kControl, kCurve}, true,
         "144.00000 72.00000 C"},
    };
    for (const Case& c : cases) {
        const std::string text = draw(c.points, c.types);
        EXPECT_EQ(text.find("@j") != std::string::npos, c.arrowhead) << c.name;
        EXPECT_NE(text.find(c.endPoint), std::string::npos) << c.name;
    }
}

TEST_F(PSArrowTest, ScaleIsKeptWithinItsLimits)
{
    struct Case {
        LONG width;
        const char* scale;
    };
    const Case cases[] = {{10, "0 1.00800 1.00800 0 @w"}, {999999, "0 36.00000 36.00000 0 @w"}};
    for (const Case& c : cases) {
        m_outline.width = c.width;
        EXPECT_NE(draw({{-254000, 0}, {254000, 0}}, {kMove, kLine}).find(c.scale), std::string::npos) << c.width;
    }
}

TEST_F(PSArrowTest, ArrowheadRendersAtTheLineEnd)
{
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    PSTestJob t;
    m_outline.width = 12700;
    PSTestBeginPage(t);
    const POINT points[2] = {{-203200, 0}, {203200, 0}};
    const BYTE types[2] = {kMove, kLine};
    const WorldRect bounds{-203200, 10000, 203200, -10000};
    ASSERT_EQ(PSDrawPath(&t.job, 2, points, types, nullptr, &m_outline, &bounds, 0), 1);
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    // The line ends at 129.6 points; the arrowhead, 3.6 points long and as wide, spans the end.
    EXPECT_EQ(PSTestColourClass(page.AtPoint(100, 72)), "black");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(127.5, 73)), "black");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(127.5, 77)), "white");
}

} // namespace
