// The fish-eye lens: the radial mapping, the splitting of paths at the circle and the filter
// that distorts what is drawn beneath a lens; and the wireframe lens drawn over the same page.
#include "fills/fillrecords.h"
#include "imaging/imgimage.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxfisheye.h"
#include "udx/udxmemorysink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Distances after the mapping, worked out by hand from the bulge sin(pi/2 t) and the pinch
// asin(t) * 2 / pi, one pass per whole hundred percent of strength (a last partial pass
// weighted by the rest).
struct RadialCase {
    const char* name;
    LONG strength;
    LONG distance;
    LONG expected;
};

const RadialCase kRadialCases[] = {
    {"bulge 100", 100, 5000, 7071},
    {"bulge 50 weighs half", 50, 5000, 6035},
    {"bulge 250 three passes", 250, 5000, 9413},
    {"pinch 100", -100, 5000, 3333},
    {"pinch 250 three passes", -250, 5000, 1775},
    {"strength 0 keeps", 0, 5000, 5000},
    {"at the radius keeps", 100, 10000, 10000},
    {"beyond the radius keeps", 250, 15000, 15000},
    {"centre stays", 250, 0, 0},
};

TEST(FishEyeMapping, MovesPointsInsideTheCircleRadially)
{
    for (const RadialCase& c : kRadialCases) {
        const UdxFishEye lens = {100, -200, 10000, c.strength};
        POINT point = {100 + c.distance, -200};
        UdxFishEyeMapPoints(lens, &point, 1);
        EXPECT_EQ(point.x, 100 + c.expected) << c.name;
        EXPECT_EQ(point.y, -200) << c.name;
    }
}

TEST(FishEyeMapping, APointOutsideAtAnOddAngleDoesNotMoveAtAll)
{
    const UdxFishEye lens = {0, 0, 1000, 250};
    POINT point = {1234567, -765431};
    UdxFishEyeMapPoints(lens, &point, 1);
    EXPECT_EQ(point.x, 1234567);
    EXPECT_EQ(point.y, -765431);
}

TEST(FishEyeMapping, ABulgeAtTheEdgeOfTheCoordinateRangeStaysInside)
{
    const UdxFishEye lens = {INT32_MAX - 10, 0, 1000, 250};
    POINT point = {INT32_MAX - 5, 0};
    UdxFishEyeMapPoints(lens, &point, 1);
    EXPECT_EQ(point.x, INT32_MAX);
    EXPECT_EQ(point.y, 0);
}

TEST(FishEyeDistortion, ALongPathIsRefusedInsteadOfGrowingWithoutBound)
{
    // Lines zig-zagging across the circle: each gains two crossings and then becomes a curve.
    const UdxFishEye lens = {0, 0, 1000, 100};
    const int count = UdxFishEyeMaxNodes / 4;
    std::vector<POINT> points(size_t(count), POINT{-2000, 500});
    std::vector<BYTE> types(size_t(count), UdxNodeLine);
    for (int i = 1; i < count; i += 2)
        points[size_t(i)].x = 2000;
    types[0] = UdxNodeMove;
    std::vector<POINT> out;
    std::vector<BYTE> outTypes;
    EXPECT_FALSE(UdxFishEyeDistortPath(lens, points.data(), types.data(), count, out, outTypes));
    EXPECT_TRUE(UdxFishEyeDistortPath(lens, points.data(), types.data(), 1000, out, outTypes));
}

TEST(FishEyeMapping, ADiagonalPointKeepsItsDirection)
{
    const UdxFishEye lens = {0, 0, 10000, 100};
    POINT point = {3000, 3000}; // distance 4242
    UdxFishEyeMapPoints(lens, &point, 1);
    EXPECT_NEAR(point.x, point.y, 3);
    EXPECT_GT(point.x, 3000);
}

TEST(FishEyeSubdivision, ALineThroughTheLensIsSplitAtBothCrossings)
{
    const UdxFishEye lens = {0, 0, 1000, 100};
    const POINT points[2] = {{-2000, 500}, {2000, 500}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    std::vector<POINT> out;
    std::vector<BYTE> outTypes;
    ASSERT_TRUE(UdxFishEyeSubdivide(lens, points, types, 2, out, outTypes));
    // sqrt(1000^2 - 500^2) = 866.03, truncated.
    const std::vector<POINT> expected = {{-2000, 500}, {-866, 500}, {866, 500}, {2000, 500}};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out[i].x, expected[i].x) << i;
        EXPECT_EQ(out[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(outTypes[1], UdxNodeLine);
    EXPECT_EQ(outTypes[2], UdxNodeLine);
}

TEST(FishEyeSubdivision, AVerticalLineAndALineGoingLeftAreSplitInTheirOrderOfTravel)
{
    const UdxFishEye lens = {0, 0, 1000, 100};
    const POINT down[2] = {{600, 2000}, {600, -2000}};
    const POINT left[2] = {{3000, 0}, {-3000, 0}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    std::vector<POINT> out;
    std::vector<BYTE> outTypes;
    ASSERT_TRUE(UdxFishEyeSubdivide(lens, down, types, 2, out, outTypes));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].y, 800);
    EXPECT_EQ(out[2].y, -800);
    ASSERT_TRUE(UdxFishEyeSubdivide(lens, left, types, 2, out, outTypes));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].x, 1000);
    EXPECT_EQ(out[2].x, -1000);
}

TEST(FishEyeSubdivision, ALineFarFromTheLensAndACurveFarFromItStayWhole)
{
    const UdxFishEye lens = {0, 0, 1000, 100};
    const POINT points[5] = {{5000, 5000}, {9000, 5000}, {9000, 7000}, {5000, 7000}, {5000, 5000}};
    const BYTE types[5] = {UdxNodeMove, UdxNodeLine, UdxNodeControl, UdxNodeControl, UdxNodeCurve};
    std::vector<POINT> out;
    std::vector<BYTE> outTypes;
    ASSERT_TRUE(UdxFishEyeSubdivide(lens, points, types, 5, out, outTypes));
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(std::vector<BYTE>(types, types + 5), outTypes);
}

TEST(FishEyeSubdivision, ACurveNearTheSquareIsFlattenedIntoEightLinesEvenOutsideTheCircle)
{
    const UdxFishEye lens = {0, 0, 1000, 100};
    // In the square's corner, every point farther than the radius from the centre.
    const POINT points[4] = {{800, 950}, {900, 960}, {960, 900}, {950, 800}};
    const BYTE types[4] = {UdxNodeMove | UdxNodeFill, UdxNodeControl, UdxNodeControl, UdxNodeCurve | UdxNodeClose};
    std::vector<POINT> out;
    std::vector<BYTE> outTypes;
    ASSERT_TRUE(UdxFishEyeSubdivide(lens, points, types, 4, out, outTypes));
    ASSERT_EQ(out.size(), 9u);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(outTypes[i], UdxNodeLine | UdxNodeFill) << i;
    EXPECT_EQ(outTypes[8], UdxNodeLine | UdxNodeClose);
    EXPECT_EQ(out[8].x, 950);
    EXPECT_EQ(out[8].y, 800);
}

TEST(FishEyeDistortion, ALineThroughTheLensBendsInsideAndStaysStraightOutside)
{
    const UdxFishEye lens = {0, 0, 1000, 100};
    const POINT points[2] = {{-2000, 500}, {2000, 500}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    std::vector<POINT> out;
    std::vector<BYTE> outTypes;
    ASSERT_TRUE(UdxFishEyeDistortPath(lens, points, types, 2, out, outTypes));
    // A move and three curves of three nodes.
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(outTypes[3] & UdxNodeKindMask, UdxNodeCurve);
    // The outer segment's control points are its midpoint, outside the circle.
    EXPECT_EQ(out[1].x, (-2000 + -866) / 2);
    EXPECT_EQ(out[1].y, 500);
    // The inner segment's control points lie at (0, 500), pushed out to 707; the angle is kept
    // in whole thousandths of a radian (1570), which leaves them one unit right of the axis.
    EXPECT_EQ(out[4].x, 1);
    EXPECT_EQ(out[4].y, 707);
    EXPECT_EQ(out[5].y, 707);
    EXPECT_EQ(out[9].x, 2000);
}

TEST(FishEyeEffect, AFishEyeLensEntryCarriesTheDistortion)
{
    UdxLensRecord record = {};
    record.kind = UdxLensFishEye;
    record.key = 77;
    record.fishEye.strength = 150;
    UdxClipShape shape = {};
    POINT points[5] = {{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}, {0, 0}};
    BYTE types[5] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
    shape.kind = UdxClipPath;
    shape.path = {5, points, types, 0, 0};
    UdxLensEntry* entry = UdxMakeLensEntry(&record, &shape, nullptr, false);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->effects->m_effects.size(), 1u);
    EXPECT_EQ(entry->effects->m_effects[0]->m_code, 4);
    EXPECT_EQ(entry->effects->m_effects[0]->m_key, 77u);
    EXPECT_TRUE(entry->effects->m_bGeometric);
    EXPECT_TRUE(entry->effects->m_bSubdivision);
    // Radius half the larger side (2000) about the centre (2000, 1000): a point 1000 to the
    // right of the centre moves out, one 2000 away does not.
    POINT probe[2] = {{3000, 1000}, {4000, 1000}};
    BYTE probeTypes[2] = {UdxNodeMove, UdxNodeMove};
    EXPECT_EQ(entry->effects->m_effects[0]->MapPoints(probe, probeTypes, 2, 2), 2);
    EXPECT_GT(probe[0].x, 3000);
    EXPECT_EQ(probe[1].x, 4000);
    delete entry;
}

// Paths as the sink receives them.
struct Received {
    std::vector<std::vector<POINT>> paths;
    std::vector<WorldRect> bounds;
};

LONG RecordPath(void* user, const UdxAttributePair*, int count, const POINT* points, const BYTE*,
                const WorldRect* bounds, WorldRect*)
{
    auto* received = static_cast<Received*>(user);
    received->paths.emplace_back(points, points + count);
    received->bounds.push_back(bounds ? *bounds : WorldRect{});
    return 0;
}

class FishEyeFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        m_table.drawPath = RecordPath;
        m_table.user = &m_received;
        m_head = UdxOpen(UdxDeviceCallbacks, &m_table);
        ASSERT_NE(m_head, nullptr);
        const UdxFishEye lens = {0, 0, 1000, 100};
        m_filter = new WUdxFishEyeFilter(m_head, nullptr, lens, 5);
        m_head->InsertAfter(m_filter);
    }
    void TearDown() override { UdxClose(m_head); }

    UdxTestLibrary m_library;
    UdxCallbackTable m_table = {};
    Received m_received;
    WUdxHead* m_head = nullptr;
    WUdxFishEyeFilter* m_filter = nullptr;
    const POINT m_line[2] = {{-2000, 500}, {2000, 500}};
    const BYTE m_lineTypes[2] = {UdxNodeMove, UdxNodeLine};
    const UdxAttributePair m_pair = {};
};

} // namespace

TEST_F(FishEyeFilterTest, PathsBeneathTheLensReachTheSinkDistortedUntilTheLensEnds)
{
    const WorldRect bounds = {-500, 500, 500, -500};
    EXPECT_EQ(UdxDrawPath(m_head, &m_pair, 2, m_line, m_lineTypes, &bounds, nullptr), UdxOk);
    ASSERT_EQ(m_received.paths.size(), 1u);
    EXPECT_EQ(m_received.paths[0].size(), 10u);
    EXPECT_EQ(m_received.paths[0][4].y, 707);
    // The bounds' corners lie inside the circle and move outward.
    EXPECT_LT(m_received.bounds[0].left, -500);
    EXPECT_GT(m_received.bounds[0].top, 500);

    m_head->EndLensEffect(4);
    EXPECT_EQ(UdxDrawPath(m_head, &m_pair, 2, m_line, m_lineTypes, &bounds, nullptr), UdxOk);
    EXPECT_EQ(m_received.paths.back().size(), 10u);
    m_head->EndLensEffect(5);
    EXPECT_EQ(UdxDrawPath(m_head, &m_pair, 2, m_line, m_lineTypes, &bounds, nullptr), UdxOk);
    EXPECT_EQ(m_received.paths.back().size(), 2u);
}

TEST_F(FishEyeFilterTest, RectanglesArriveAsDistortedPaths)
{
    EXPECT_EQ(UdxDrawRectangle(m_head, &m_pair, 0, 0, 1000, 1000, 0, 0, nullptr, nullptr), UdxOk);
    ASSERT_EQ(m_received.paths.size(), 1u);
    // Four sides, each a curve (the corners at distance 707 move outward).
    EXPECT_EQ(m_received.paths[0].size(), 13u);
    EXPECT_GT(std::abs(m_received.paths[0][0].x), 500);
}

TEST_F(FishEyeFilterTest, TextIsAskedForAsGlyphsWhileTheLensIsOn)
{
    EXPECT_EQ(m_head->QueryCapability(UdxCapTextTransform, nullptr), 0);
    EXPECT_EQ(m_head->QueryCapability(UdxCapCapitalModes, nullptr), 0);
    EXPECT_EQ(m_head->QueryCapability(UdxCapClipShapes, nullptr), 1);
    m_head->EndLensEffect(5);
    EXPECT_EQ(m_head->QueryCapability(UdxCapTextTransform, nullptr), 1);
}

TEST_F(FishEyeFilterTest, ANestedPipelineGetsItsOwnFishEyeFilter)
{
    UdxCallbackTable table = {};
    Received nested;
    table.drawPath = RecordPath;
    table.user = &nested;
    WUdxHead* inner = UdxOpen(UdxDeviceCallbacks, &table);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(m_head->LinkSubPipeline(inner), UdxOk);
    EXPECT_NE(dynamic_cast<WUdxFishEyeFilter*>(inner->GetNext()), nullptr);
    EXPECT_EQ(UdxDrawPath(inner, &m_pair, 2, m_line, m_lineTypes, nullptr, nullptr), UdxOk);
    ASSERT_EQ(nested.paths.size(), 1u);
    EXPECT_EQ(nested.paths[0].size(), 10u);
    UdxClose(inner);
}

namespace {

// What lies beneath the lens: a black stripe across the page, y 1700 to 2300, with the outline
// given.
UdxResult drawStripeWithOutline(WUdxHead* head, const OutlineRecord* outline)
{
    FillUniform black = {};
    black.header.type = FillTypeUniform;
    black.color.model = ClrModelRGB;
    black.color.paletteType = 5;
    const UdxAttributePair pair = {&black.header, outline, nullptr, 0, nullptr};
    const WorldRect stripe = {0, 2300, 4000, 1700};
    return UdxDrawRectFromBounds(head, &pair, &stripe, nullptr, nullptr);
}

UdxResult DrawStripe(WUdxHead* head, LONG, void*)
{
    return drawStripeWithOutline(head, nullptr);
}

// The same stripe outlined in blue.
UdxResult DrawOutlinedStripe(WUdxHead* head, LONG, void*)
{
    OutlineRecord blue;
    OutlineRecordInitDefault(&blue, TRUE);
    blue.color = {ClrModelRGB, 5, 0, {255, 0, 0, 0}};
    return drawStripeWithOutline(head, &blue);
}

// The pixel's blue, green and red.
bool hasColour(const ImgImage* image, LONG x, LONG y, BYTE blue, BYTE green, BYTE red)
{
    const BYTE* pixel = ImgPixelAddress(image, x, y);
    return pixel[0] == blue && pixel[1] == green && pixel[2] == red;
}

bool isBlack(const ImgImage* image, LONG x, LONG y)
{
    return hasColour(image, x, y, 0, 0, 0);
}

// A 40 x 40 pixel page of 100 world units a pixel whose client draws with a hook when a lens
// asks for what lies beneath it.
class LensOverStripeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.IsStarted()); }
    void TearDown() override
    {
        if (m_head)
            UdxClose(m_head);
        if (m_block.image)
            ImgDestroy(m_block.image);
    }
    // Captures the lens over the square 1000 to 3000, draws the page with the hook and the lens
    // over it; the page's image, null when the page could not be opened.
    const ImgImage* drawLensOverStripe(const UdxLensRecord& record, UdxHookProc hook)
    {
        m_block.createMode = 1;
        m_block.kind = MemorySinkRgb;
        m_block.width = m_block.height = 40;
        m_block.worldRect = {0, 4000, 4000, 0};
        m_block.hooks.hookB = hook;
        m_head = UdxOpen(UdxDeviceMemory, &m_block);
        if (!m_head)
            return nullptr;
        const POINT square[5] = {{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 3000}, {1000, 1000}};
        const BYTE types[5] = {UdxNodeMove | UdxNodeFill | UdxNodeClose, UdxNodeLine | UdxNodeFill,
                               UdxNodeLine | UdxNodeFill, UdxNodeLine | UdxNodeFill, UdxNodeLine | UdxNodeClose};
        const WorldRect bounds = {1000, 3000, 3000, 1000};
        const UdxAttributePair lens = {nullptr, nullptr, &record, 0, nullptr};
        EXPECT_EQ(m_head->BeginLensCapture(nullptr), UdxOk);
        EXPECT_EQ(UdxDrawPath(m_head, &lens, 5, square, types, &bounds, nullptr), UdxOk);
        EXPECT_EQ(m_head->EndLensCapture(), UdxOk);
        EXPECT_EQ(hook(m_head, 0, nullptr), UdxOk);
        EXPECT_EQ(UdxDrawPath(m_head, &lens, 5, square, types, &bounds, nullptr), UdxOk);
        return static_cast<WUdxMemorySink*>(m_head->FindLast())->GetTargetImage();
    }

    UdxTestLibrary m_library;
    MemorySinkBlock m_block = {};
    WUdxHead* m_head = nullptr;
};

} // namespace

TEST_F(LensOverStripeTest, AFishEyeLensBulgesTheStripeBeneathItAndNothingElse)
{
    // Radius 1000 about (2000, 2000), strength 250.
    UdxLensRecord record = {};
    record.kind = UdxLensFishEye;
    record.key = 7;
    record.fishEye.strength = 250;
    const ImgImage* image = drawLensOverStripe(record, DrawStripe);
    ASSERT_NE(image, nullptr);
    // Away from the lens the stripe ends at y 2300 (row 22); under the lens centre its edges bulge
    // out past y 2600 and below y 1400.
    EXPECT_TRUE(isBlack(image, 2, 22));
    EXPECT_FALSE(isBlack(image, 2, 25));
    EXPECT_FALSE(isBlack(image, 2, 15));
    EXPECT_TRUE(isBlack(image, 20, 25));
    EXPECT_TRUE(isBlack(image, 20, 14));
    // Above the bulge and outside the stripe the lens shows its white background.
    EXPECT_FALSE(isBlack(image, 20, 28));
    EXPECT_FALSE(isBlack(image, 20, 11));
}

TEST_F(LensOverStripeTest, AWireframeLensShowsTheShapesBeneathItOnlyInItsOutlineColour)
{
    // No fill, and outlines in red.
    UdxLensRecord record = {};
    record.kind = UdxLensWireframe;
    record.key = 9;
    record.wireframe.fillMode = 1;
    record.wireframe.outlineMode = 2;
    record.wireframe.outlineColor = {ClrModelRGB, 5, 0, {0, 0, 255, 0}};
    const ImgImage* image = drawLensOverStripe(record, DrawOutlinedStripe);
    ASSERT_NE(image, nullptr);
    // Away from the lens the stripe is filled; beneath it the middle is the lens's white and the
    // stripe's edges are red, blue nowhere.
    EXPECT_TRUE(isBlack(image, 2, 20));
    EXPECT_TRUE(hasColour(image, 20, 20, 255, 255, 255));
    int nRed = 0, nBlue = 0;
    for (LONG y = 11; y < 30; ++y) {
        nRed += hasColour(image, 20, y, 0, 0, 255);
        nBlue += hasColour(image, 20, y, 255, 0, 0);
    }
    EXPECT_GE(nRed, 2) << "the stripe's two edges";
    EXPECT_EQ(nBlue, 0);
}
