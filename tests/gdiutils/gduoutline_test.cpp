// Arrowheads at the open ends of a 4-pixel line drawn at 2540 world units a pixel (y up), as the
// views draw them: the shape of the definition scaled by the line width over 127000 and turned
// to the line's outward direction, checked at pixels worked out from the definition.
#include "tests/gdiutils/gdutest.h"

#include "fills/arrowlib.h"

namespace {

using colourtest::rgb;

using GduOutlineTest = GduScaledCanvasTest;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST_F(GduOutlineTest, ArrowheadsStandBeyondTheLineEnds)
{
    // A triangle whose base lies on the placement point and whose tip is 254000 units out along
    // the line, 381000 units wide. On a 4-pixel line (10160 units) it scales by 0.08: the tip
    // lies 8 pixels beyond the end and the base is 12 pixels wide.
    const BYTE types[4] = {0x0C, 0x44, 0x44, 0x48};
    const POINT shape[4] = {{0, 190500}, {254000, 0}, {0, -190500}, {0, 190500}};
    MemHandle arrow = ArrowShapeCreate(0, 4, types, shape);
    ASSERT_NE(arrow, 0u);
    struct Probe {
        int x, y; // pixels, y up
        COLORREF colour;
    };
    const struct {
        const char* name;
        bool start, end;
        Probe probes[6];
    } cases[] = {
        {"end arrowhead",
         false,
         true,
         {{124, 80, kBlack}, {121, 84, kBlack}, {126, 80, kBlack}, {130, 80, kWhite}, {121, 88, kWhite},
          {16, 80, kWhite}}},
        {"start arrowhead",
         true,
         false,
         {{16, 80, kBlack}, {19, 76, kBlack}, {14, 80, kBlack}, {10, 80, kWhite}, {19, 72, kWhite},
          {124, 80, kWhite}}},
        {"both",
         true,
         true,
         {{16, 80, kBlack}, {124, 80, kBlack}, {126, 80, kBlack}, {14, 80, kBlack}, {130, 80, kWhite},
          {10, 80, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        OutlineRecord pen;
        OutlineRecordInitDefault(&pen, TRUE);
        pen.width = 4 * kUnit;
        pen.color = rgb(0, 0, 0);
        pen.startArrow = c.start ? arrow : 0;
        pen.endArrow = c.end ? arrow : 0;
        TestPath line;
        line.move(20 * kUnit, 80 * kUnit, 0x00).line(120 * kUnit, 80 * kUnit);
        EXPECT_EQ(GduDrawPathOnDC(&context, line.count(), line.points.data(), line.types.data(), nullptr, &pen, 0,
                                  nullptr, nullptr),
                  1);
        const Pixels p = pixels();
        EXPECT_EQ(p.at(70, kHeight - 1 - 80), kBlack); // the line itself
        for (const Probe& probe : c.probes)
            EXPECT_EQ(p.at(probe.x, kHeight - 1 - probe.y), probe.colour) << probe.x << ", " << probe.y;
    }
    MemFree(arrow);
}

} // namespace
