// Fountain bands for stages that cannot paint fountains: how many bands each kind draws, which
// colour ends up where, the edge pad, the visible range of linear fountains, rings that stay
// holes under either fill rule and circles far from the origin.
#include "udx/udxutils/udxfountain.h"

#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A device of 100 world units a device unit that records every polygon it is asked to fill.
class BandRecorder : public UdxTestScaledStage {
public:
    struct Band {
        std::vector<POINT> points;
        ColorValue colour;
    };

    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override
    {
        m_bands.push_back({std::vector<POINT>(points, points + count), *colour});
        return m_result;
    }

    std::vector<Band> m_bands;
    UdxResult m_result = UdxOk;
};

// Winding number of the closed polygon about p (edges from each point to the next).
int windingAt(const std::vector<POINT>& polygon, POINT p)
{
    int winding = 0;
    for (size_t i = 0; i + 1 < polygon.size(); ++i) {
        const POINT a = polygon[i], b = polygon[i + 1];
        const double cross = (double(b.x) - a.x) * (double(p.y) - a.y) - (double(p.x) - a.x) * (double(b.y) - a.y);
        if (a.y <= p.y && b.y > p.y && cross > 0)
            ++winding;
        else if (a.y > p.y && b.y <= p.y && cross < 0)
            --winding;
    }
    return winding;
}

enum Painted { None, First, Last };

// Which of the two stop colours the last band covering p (by the winding rule) has.
Painted paintedAt(const std::vector<BandRecorder::Band>& bands, POINT p, const ColorValue& first,
                  const ColorValue& last)
{
    Painted painted = None;
    for (const BandRecorder::Band& band : bands) {
        if (windingAt(band.points, p) == 0)
            continue;
        if (std::memcmp(&band.colour, &first, sizeof first) == 0)
            painted = First;
        else if (std::memcmp(&band.colour, &last, sizeof last) == 0)
            painted = Last;
        else
            painted = None;
    }
    return painted;
}

FillFountain fountainOf(WORD kind, WORD steps, WORD edgePad = 0, LONG angle = 0)
{
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.kind = kind;
    fountain.steps = steps;
    fountain.edgePad = edgePad;
    fountain.angle = angle;
    fountain.stopCount = 2;
    fountain.stops[0].color = UdxTestRgb(255, 0, 0);
    fountain.stops[1].color = UdxTestRgb(0, 0, 255);
    fountain.stops[1].position = 100;
    return fountain;
}

// Paints the fountain over the bounds as the emulation filter does, with no overlap; the object
// is `object` (the bounds when null). Returns the generator's answer.
int paint(BandRecorder& stage, const FillFountain& fountain, const WorldRect& bounds, const WorldRect* object = nullptr)
{
    const WorldRect shape = object ? *object : bounds;
    const POINT points[5] = {{shape.left, shape.top}, {shape.right, shape.top}, {shape.right, shape.bottom},
                             {shape.left, shape.bottom}, {shape.left, shape.top}};
    POINT frame[4];
    int start = 0, end = 1000;
    switch (fountain.kind) {
    case 1:
        UdxFountainFrame(points, 5, &bounds, nullptr, &fountain, frame, &start, &end);
        return UdxLinearFountainBands(&stage, frame, start, end, &fountain, 10, 0);
    case 2:
        return UdxRadialFountainBands(&stage, &fountain, &bounds, 0, 10, 1);
    case 3:
        return UdxConicalFountainBands(&stage, &bounds, &fountain, 10);
    default:
        UdxFountainFrame(points, 5, &bounds, nullptr, &fountain, frame, &start, &end);
        return UdxSquareFountainBands(&stage, frame, &bounds, &fountain, 0, 10);
    }
}

const WorldRect kBounds = {0, 100000, 100000, 0};
const WorldRect kRightHalf = {50000, 100000, 100000, 0};

} // namespace

TEST(FountainBands, EachKindDrawsItsBandsAndItsColoursWhereTheyBelong)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    struct Case {
        const char* name;
        WORD kind, steps, edgePad;
        LONG angle;
        const WorldRect* object;
        size_t bands;
        POINT p1;
        Painted at1;
        POINT p2;
        Painted at2;
    };
    const Case cases[] = {
        {"linear, no pad: one band a step", 1, 4, 0, 0, nullptr, 4, {1000, 50000}, First, {99000, 50000}, Last},
        {"linear with a pad: the pads are bands of the end colours", 1, 4, 10, 0, nullptr, 6, {2000, 50000}, First,
         {98000, 50000}, Last},
        {"linear, pad 100: only the two end bands", 1, 4, 100, 0, nullptr, 2, {50000, 50000}, Last, {1000, 1000}, Last},
        {"linear over the right half: the first band ends before the object starts", 1, 4, 0, 0, &kRightHalf, 3,
         {1000, 50000}, None, {99000, 50000}, Last},
        {"linear turned a quarter: the first colour at the bottom", 1, 4, 0, 90000000, nullptr, 4, {50000, 1000}, First,
         {50000, 99000}, Last},
        // A fountain of one step has one colour, its first.
        {"radial, one step: a single disc", 2, 1, 0, 0, nullptr, 1, {50000, 50000}, First, {1000, 1000}, First},
        {"radial: the first step outside, the last at the centre", 2, 3, 0, 0, nullptr, 3, {1000, 1000}, First,
         {50000, 50000}, Last},
        {"conical, two steps: two half-planes", 3, 2, 0, 0, nullptr, 2, {1000, 50000}, First, {99000, 50000}, Last},
        {"conical, three steps: four wedges", 3, 3, 0, 0, nullptr, 4, {1000, 50000}, None, {50000, 99000}, None},
        {"conical, one step: one colour over the whole reach", 3, 1, 0, 0, nullptr, 1, {1000, 1000}, First,
         {99000, 99000}, First},
        {"square: frames from the edge inwards", 4, 4, 0, 0, nullptr, 4, {1000, 50000}, First, {50000, 50000}, Last},
        {"square turned an eighth: the corner is still the first colour", 4, 4, 0, 45000000, nullptr, 4, {1000, 1000},
         First, {50000, 50000}, Last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BandRecorder stage;
        const FillFountain fountain = fountainOf(c.kind, c.steps, c.edgePad, c.angle);
        EXPECT_EQ(paint(stage, fountain, kBounds, c.object), 1);
        EXPECT_EQ(stage.m_bands.size(), c.bands);
        const ColorValue& first = fountain.stops[0].color;
        const ColorValue& last = fountain.stops[1].color;
        // Conical wedges between the two ends hold middle colours; such points are not checked.
        if (c.at1 != None || c.kind != 3) {
            EXPECT_EQ(paintedAt(stage.m_bands, c.p1, first, last), c.at1);
        }
        if (c.at2 != None || c.kind != 3) {
            EXPECT_EQ(paintedAt(stage.m_bands, c.p2, first, last), c.at2);
        }
        // Every band is a closed polygon.
        for (const BandRecorder::Band& band : stage.m_bands) {
            ASSERT_GE(band.points.size(), 4u);
            EXPECT_EQ(band.points.front().x, band.points.back().x);
            EXPECT_EQ(band.points.front().y, band.points.back().y);
        }
    }
}

TEST(FountainBands, AFountainWithoutColoursDrawsNothingAndFails)
{
    BandRecorder stage;
    FillFountain fountain = fountainOf(2, 4);
    fountain.stopCount = 0;
    for (WORD kind = 1; kind <= 4; ++kind) {
        fountain.kind = kind;
        EXPECT_EQ(paint(stage, fountain, kBounds), 0) << "kind " << kind;
    }
    EXPECT_TRUE(stage.m_bands.empty());
}

TEST(FountainBands, AHugeStepCountIsPaintedInTheLargestNumberOfSteps)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    BandRecorder stage;
    const FillFountain fountain = fountainOf(1, 65535);
    EXPECT_EQ(paint(stage, fountain, kBounds), 1);
    EXPECT_EQ(stage.m_bands.size(), size_t(UdxMaxFountainSteps));
    EXPECT_EQ(paintedAt(stage.m_bands, {99990, 50000}, fountain.stops[0].color, fountain.stops[1].color), Last);
}

TEST(FountainBands, ASquareFountainStopsAtTheFirstFailingBand)
{
    BandRecorder stage;
    stage.m_result = UdxFailed;
    EXPECT_EQ(paint(stage, fountainOf(4, 4), kBounds), 0);
    EXPECT_EQ(stage.m_bands.size(), 1u);
}

TEST(RingPolygon, TheHoleStaysEmptyUnderEitherFillRule)
{
    BandRecorder stage;
    POINT ring[UdxRingPolygonPoints];
    const int n = UdxRingPolygon(&stage, ring, 50000, 20000, 1000, 2000, 1);
    ASSERT_GT(n, 8);
    ASSERT_LE(n, UdxRingPolygonPoints);
    const std::vector<POINT> polygon(ring, ring + n);
    EXPECT_EQ(windingAt(polygon, {1000, 2000}), 0) << "the centre is in the hole";
    EXPECT_NE(windingAt(polygon, {1000 + 40000, 2000}), 0) << "the ring itself is filled";
    EXPECT_EQ(windingAt(polygon, {1000 + 60000, 2000}), 0) << "outside the outer circle";
    // A width that reaches the centre makes a disc.
    const int disc = UdxRingPolygon(&stage, ring, 50000, 50000, 0, 0, 1);
    EXPECT_NE(windingAt(std::vector<POINT>(ring, ring + disc), {0, 0}), 0);
    EXPECT_LT(disc, n);
}

TEST(RingPolygon, CirclesFarFromTheOriginAreClampedToTheCoordinateLimit)
{
    BandRecorder stage;
    POINT ring[UdxRingPolygonPoints];
    const struct {
        LONG outer, cx, cy;
    } cases[] = {{300000000, 400000000, 0}, {100000000, 600000000, -600000000}, {2000000000, 0, 0}};
    for (const auto& c : cases) {
        const int n = UdxRingPolygon(&stage, ring, c.outer, c.outer, c.cx, c.cy, 1);
        ASSERT_GT(n, 8);
        bool reachesLimit = false;
        for (int i = 0; i < n; ++i) {
            EXPECT_LE(std::abs(ring[i].x), 457200000);
            EXPECT_LE(std::abs(ring[i].y), 457200000);
            reachesLimit = reachesLimit || std::abs(ring[i].x) == 457200000 || std::abs(ring[i].y) == 457200000;
        }
        EXPECT_TRUE(reachesLimit) << "the circle passes the limit and is cut there";
    }
}

TEST(FountainBands, OverlapWidensRingsByOneDeviceUnit)
{
    BandRecorder stage;
    EXPECT_EQ(UdxDeviceUnitSize(&stage), 100);
    const FillFountain fountain = fountainOf(2, 2);
    ASSERT_EQ(UdxRadialFountainBands(&stage, &fountain, &kBounds, 1, 10, 1), 1);
    ASSERT_EQ(stage.m_bands.size(), 2u);
    // The outer ring starts at its outer radius plus one device unit, on the x axis.
    const LONG radius = LONG(std::hypot(50000.0, 50000.0));
    EXPECT_EQ(stage.m_bands[0].points[0].x, 50000 + radius + 100);
    EXPECT_EQ(stage.m_bands[0].points[0].y, 50000);
}
