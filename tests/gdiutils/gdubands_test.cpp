#include "tests/gdiutils/gdutest.h"

namespace {

using colourtest::rgb;

constexpr double kPi = 3.14159265358979323846;

struct Bands {
    std::vector<double> areas;
    std::vector<COLORREF> colours;
    std::vector<int> curves; // curve end nodes of each band
};

int CALLBACK takeBand(const POINT* points, const BYTE* types, int count, COLORREF rgb, void* data)
{
    auto* b = static_cast<Bands*>(data);
    b->areas.push_back(count > 0 ? EvenOddArea(points, types, count) : 0);
    b->colours.push_back(rgb);
    int curves = 0;
    for (int i = 0; i < count; ++i)
        curves += (types[i] & 0xC0) == 0x80 ? 1 : 0;
    b->curves.push_back(curves);
    return 1;
}

FillFountain fountain(WORD kind, WORD steps)
{
    FillFountain f{};
    f.header.type = FillTypeFountain;
    f.kind = kind;
    f.steps = steps;
    f.stopCount = 2;
    f.stops[0].color = rgb(0, 0, 0);
    f.stops[1].color = rgb(255, 255, 255);
    f.stops[1].position = 100;
    return f;
}

using GduBandsTest = GduTest;

TEST_F(GduBandsTest, LinearStripsAcrossTheAngle)
{
    TestPath strip = TestPath().rect(0, 0, 400, 100);
    FillFountain f = fountain(1, 4);
    Bands got;
    EXPECT_EQ(GduFountainLinear(strip.points.data(), strip.types.data(), strip.count(), nullptr, 50, &f.header,
                                takeBand, &got),
              1);
    // Angle 0: four vertical strips of 100 x 100, the first colour on the left.
    ASSERT_EQ(got.areas.size(), 4u);
    for (double a : got.areas)
        EXPECT_NEAR(a, 10000, 1e-6);
    EXPECT_EQ(got.colours.front() & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(got.colours.back() & 0xFFFFFF, RGB(255, 255, 255));

    FillFountain one = fountain(1, 1);
    Bands whole;
    EXPECT_EQ(GduFountainLinear(strip.points.data(), strip.types.data(), strip.count(), nullptr, 50, &one.header,
                                takeBand, &whole),
              1);
    ASSERT_EQ(whole.areas.size(), 1u);
    EXPECT_NEAR(whole.areas[0], 40000, 1e-6);

    // An edge pad of 50 % makes the first and last bands half the length each.
    FillFountain padded = fountain(1, 4);
    padded.edgePad = 50;
    Bands halves;
    (void)GduFountainLinear(strip.points.data(), strip.types.data(), strip.count(), nullptr, 50, &padded.header,
                            takeBand, &halves);
    ASSERT_EQ(halves.areas.size(), 4u);
    EXPECT_NEAR(halves.areas[0], 20000, 1e-6);
    EXPECT_NEAR(halves.areas[3], 20000, 1e-6);
}

TEST_F(GduBandsTest, RadialRingsAndSquareFrames)
{
    TestPath square = TestPath().rect(-1000, -1000, 1000, 1000);
    FillFountain radial = fountain(2, 2);
    Bands got;
    EXPECT_EQ(GduFountainRadial(square.points.data(), square.types.data(), square.count(), nullptr, 50,
                                &radial.header, takeBand, &got),
              1);
    ASSERT_EQ(got.areas.size(), 2u);
    // R is the distance to a corner (1414); the inner disc has radius R / 2.
    const double r = std::trunc(std::trunc(std::hypot(1000.0, 1000.0)) / 2);
    EXPECT_NEAR(got.areas[1], kPi * r * r, 0.002 * kPi * r * r);
    EXPECT_NEAR(got.areas[0] + got.areas[1], 4e6, 0.002 * 4e6);
    // The inner disc lies inside the square: its band is the circle of four curves; the outer
    // band is the square with that circle as its hole.
    EXPECT_EQ(got.curves[1], 4);
    EXPECT_EQ(got.curves[0], 4);

    FillFountain frames = fountain(4, 2);
    Bands sq;
    EXPECT_EQ(GduFountainSquare(square.points.data(), square.types.data(), square.count(), nullptr, 50,
                                &frames.header, takeBand, &sq),
              1);
    ASSERT_EQ(sq.areas.size(), 2u);
    const double s = std::trunc(std::trunc(std::hypot(1000.0, 1000.0)) / 2);
    EXPECT_NEAR(sq.areas[1], 4 * s * s, 1e-6);
    EXPECT_NEAR(sq.areas[0], 4e6 - 4 * s * s, 1e-6);
}

// The part of a disc of radius r within |y| <= a.
double discInStrip(double r, double a)
{
    return 2 * (a * std::sqrt(r * r - a * a) + r * r * std::asin(a / r));
}

TEST_F(GduBandsTest, EachBoundaryServesTheBandsOnBothSides)
{
    // Three rings across a strip: R = trunc(sqrt(1000^2 + 300^2)) = 1044, radii 696 and 348.
    TestPath strip = TestPath().rect(-1000, -300, 1000, 300);
    FillFountain radial = fountain(2, 3);
    Bands rings;
    ASSERT_EQ(GduFountainRadial(strip.points.data(), strip.types.data(), strip.count(), nullptr, 50, &radial.header,
                                takeBand, &rings),
              1);
    ASSERT_EQ(rings.areas.size(), 3u);
    const double outer = discInStrip(696, 300), inner = discInStrip(348, 300);
    EXPECT_NEAR(rings.areas[0], 2000 * 600 - outer, 0.003 * outer);
    EXPECT_NEAR(rings.areas[1], outer - inner, 0.003 * outer);
    EXPECT_NEAR(rings.areas[2], inner, 0.003 * inner);
    // Square frames of half sides 696 and 348, straight across the strip.
    FillFountain frames = fountain(4, 3);
    Bands squares;
    ASSERT_EQ(GduFountainSquare(strip.points.data(), strip.types.data(), strip.count(), nullptr, 50, &frames.header,
                                takeBand, &squares),
              1);
    ASSERT_EQ(squares.areas.size(), 3u);
    EXPECT_NEAR(squares.areas[0], 2000 * 600 - 1392 * 600, 1e-6);
    EXPECT_NEAR(squares.areas[1], 1392 * 600 - 696 * 600, 1e-6);
    EXPECT_NEAR(squares.areas[2], 696 * 600, 1e-6);
    // A linear fill at 90 degrees runs up the strip: four bands of 2000 x 150, the first at the
    // bottom.
    FillFountain up = fountain(1, 4);
    up.angle = 90000000;
    Bands strips;
    ASSERT_EQ(GduFountainLinear(strip.points.data(), strip.types.data(), strip.count(), nullptr, 50, &up.header,
                                takeBand, &strips),
              1);
    ASSERT_EQ(strips.areas.size(), 4u);
    for (double a : strips.areas)
        EXPECT_NEAR(a, 2000 * 150, 1e-6);
}

TEST_F(GduBandsTest, ConicalSectorsAndRefusals)
{
    TestPath square = TestPath().rect(-1000, -1000, 1000, 1000);
    FillFountain cone = fountain(3, 3);
    Bands got;
    EXPECT_EQ(GduFountainConical(square.points.data(), square.types.data(), square.count(), nullptr, 50,
                                 &cone.header, takeBand, &got),
              1);
    // Three steps: four sectors of 90 degrees, colours 0, 1, 2, 1.
    ASSERT_EQ(got.areas.size(), 4u);
    double total = 0;
    for (double a : got.areas)
        total += a;
    // Cut points are truncated toward zero, which may lose a sliver one unit wide along a cut.
    EXPECT_NEAR(total, 4e6, 0.001 * 4e6);
    EXPECT_EQ(got.colours[1], got.colours[3]);
    FillFountain single = fountain(3, 1);
    Bands none;
    EXPECT_EQ(GduFountainConical(square.points.data(), square.types.data(), square.count(), nullptr, 50,
                                 &single.header, takeBand, &none),
              1);
    EXPECT_TRUE(none.areas.empty());
    // The wrong kind, and a linear path of 8192 nodes, are refused.
    EXPECT_EQ(GduFountainRadial(square.points.data(), square.types.data(), square.count(), nullptr, 50,
                                &cone.header, takeBand, &none),
              0);
    std::vector<POINT> many(8192, POINT{0, 0});
    std::vector<BYTE> manyTypes(8192, 0x44);
    FillFountain linear = fountain(1, 2);
    EXPECT_EQ(GduFountainLinear(many.data(), manyTypes.data(), 8192, nullptr, 50, &linear.header, takeBand, &none),
              0);
}

} // namespace

// The generators' edge cases, each against the figure's own geometry: one step is the whole
// shape; a shape between two boundaries comes out whole in its band and the
// bands it misses come with no nodes; a centre moved half the width sits on the box's right edge.
TEST_F(GduBandsTest, EdgeCasesOfTheFourGenerators)
{
    using Generator = int (*)(const POINT*, const BYTE*, int, const WorldRect*, int, const FillRecord*,
                                   GduBandProc, void*);
    const TestPath square = TestPath().rect(-1000, -1000, 1000, 1000);
    const TestPath strip = TestPath().rect(0, 0, 400, 100);
    // Between the first and second cut lines of four strips over the box (0, 100, 400, 0).
    const TestPath small = TestPath().rect(120, 20, 180, 80);
    const WorldRect stripBox{0, 100, 400, 0};
    // Centre (1000, 0): R = trunc(sqrt(2000^2 + 1000^2)) = 2236, the inner circle's radius 1118;
    // the square holds of that disc the integral of sqrt(1118^2 - y^2) over |y| <= 1000.
    const double movedDisc = 1883851.75;
    struct Case {
        const char* name;
        Generator generator;
        WORD kind, steps;
        const TestPath* path;
        const WorldRect* bounds;
        LONG centreX;
        std::vector<double> areas; // one per band, in band order
        double tolerance;
    } cases[] = {
        {"one linear step: the whole shape", GduFountainLinear, 1, 1, &strip, nullptr, 0, {40000}, 1e-6},
        {"one radial step: the whole shape", GduFountainRadial, 2, 1, &square, nullptr, 0, {4e6}, 1e-6},
        {"one square step: the whole shape", GduFountainSquare, 4, 1, &square, nullptr, 0, {4e6}, 1e-6},
        {"two linear steps: one cut in the middle", GduFountainLinear, 1, 2, &strip, nullptr, 0, {20000, 20000}, 1e-6},
        {"a shape between two cut lines: whole in its band, nothing in the others", GduFountainLinear, 1, 4, &small,
         &stripBox, 0, {0, 3600, 0, 0}, 1e-6},
        {"a radial centre half the width off: on the right edge", GduFountainRadial, 2, 2, &square, nullptr, 50,
         {4e6 - movedDisc, movedDisc}, 0.003 * movedDisc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillFountain f = fountain(c.kind, c.steps);
        f.centerX = c.centreX;
        Bands got;
        ASSERT_EQ(c.generator(c.path->points.data(), c.path->types.data(), c.path->count(), c.bounds, 50, &f.header,
                              takeBand, &got),
                  1);
        ASSERT_EQ(got.areas.size(), c.areas.size());
        for (size_t k = 0; k < c.areas.size(); ++k)
            EXPECT_NEAR(got.areas[k], c.areas[k], c.tolerance) << k;
        // The first band is in the first stop's colour, also when it is the only one.
        EXPECT_EQ(got.colours.front() & 0xFFFFFF, RGB(0, 0, 0));
    }
    // Half-lines are found on a copy of twice the path: a conical fill takes fewer than 4096
    // nodes.
    std::vector<POINT> many(4096, POINT{0, 0});
    std::vector<BYTE> manyTypes(4096, 0x44);
    FillFountain cone = fountain(3, 3);
    Bands none;
    EXPECT_EQ(GduFountainConical(many.data(), manyTypes.data(), 4096, nullptr, 50, &cone.header, takeBand, &none), 0);
    EXPECT_EQ(GduFountainConical(many.data(), manyTypes.data(), 4095, nullptr, 50, &cone.header, takeBand, &none), 1);
}
