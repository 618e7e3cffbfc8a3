#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"

#include <gtest/gtest.h>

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
    FillRecord clip = {FillTypeTexture, 0};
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
        {"clip fill paints nothing", &clip, nullptr, TRUE, "N", "o"},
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

// Clip paths are turned so that their closed subpaths run clockwise, however long they are.
TEST(PSWriteClipPathTest, ClosedSubpathsRunClockwise)
{
    const std::vector<BYTE> types = {kMove, kLine, kLine, kLine | kClose};
    struct Case {
        const char* name;
        std::vector<POINT> points;
        const char* expected;
    };
    const Case cases[] = {
        {"counter-clockwise is reversed", {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         "0 10 m\r\n10 10 L\r\n10 0 L\r\n0 0 L\r\n@c\r\n"},
        {"clockwise stays", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, "0 0 m\r\n0 10 L\r\n10 10 L\r\n10 0 L\r\n@c\r\n"},
    };
    for (const Case& c : cases) {
        PSTestJob t;
        EXPECT_EQ(PSWriteClipPath(&t.job, 4, c.points.data(), types.data(), TRUE), 1) << c.name;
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
    EXPECT_EQ(fills, 3u);
    EXPECT_EQ(t.text.find("\r\nN\r\n"), std::string::npos);
}

} // namespace
