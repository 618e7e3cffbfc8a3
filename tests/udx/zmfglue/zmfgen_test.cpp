// The metafile generator: what reaches the client for the capabilities it has, read from the text
// form the default client writes.
#include "players/zmfglue/zmfgen.h"

#include "fills/fillrecords.h"
#include "imaging/imgimage.h"
#include "players/zmfplyr/zmfoutcb.h"
#include "tests/udx/udxtestenv.h"
#include "tests/udx/zmfglue/zmfgluetest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace zmfglue_test;

constexpr LONG kInch = 254000;

struct Shape {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

// A closed square with its start repeated.
Shape square(LONG left, LONG bottom, LONG side)
{
    return Shape{{{left, bottom}, {left + side, bottom}, {left + side, bottom + side}, {left, bottom + side},
                  {left, bottom}},
                 {kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd}};
}

Shape joined(const Shape& a, const Shape& b)
{
    Shape out = a;
    out.points.insert(out.points.end(), b.points.begin(), b.points.end());
    out.types.insert(out.types.end(), b.types.begin(), b.types.end());
    return out;
}

// One quarter-circle-like curve of the given reach from the origin, back to its start by a line.
Shape bulge(LONG reach)
{
    return Shape{{{0, 0}, {0, reach}, {reach, reach}, {reach, 0}, {0, 0}},
                 {kClosedStart, UdxNodeControl, UdxNodeControl, UdxNodeCurve, kClosedEnd}};
}

class ZmfGenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.IsStarted()); }

    // The shape drawn by a fresh generator of the options; the text form written.
    std::string drawn(const ZmfGenOptions& options, const Shape& shape, const FillRecord* fill,
                      const OutlineRecord* outline, int* result = nullptr)
    {
        MemoryText memory;
        ZmfGenSetClient(ZmfTextWriterOpen(memory.handle()), nullptr);
        ZmfGenerator* gen = ZmfGenCreate(nullptr, &options);
        EXPECT_NE(gen, nullptr);
        if (!gen)
            return {};
        int r = ZmfGenDrawPath(gen, int(shape.points.size()), shape.points.data(), shape.types.data(), fill, outline);
        if (result)
            *result = r;
        else
            EXPECT_EQ(r, 1);
        ZmfGenDestroy(gen);
        ZmfGenSetClient(nullptr, nullptr);
        return memory.text();
    }

    UdxTestLibrary m_library;
    const FillUniform m_red = UdxTestUniform(UdxTestRgb(255, 0, 0));
};

TEST_F(ZmfGenTest, ACurveReachesACurveClientUnchangedInOneCall)
{
    const std::string text = drawn(richOptions(), bulge(kInch), &m_red.header, nullptr);
    EXPECT_EQ(countRecords(text, "@C"), 1) << text;
    EXPECT_EQ(countRecords(text, "@p"), 1) << text;
    EXPECT_EQ(countRecords(text, "@u"), 0) << text;
}

TEST_F(ZmfGenTest, CurvesAreFlattenedWithinTheTolerance)
{
    ZmfGenOptions options = plainOptions();
    std::string texts[4];
    for (int tolerance = 1; tolerance <= 4; ++tolerance) {
        options.tolerance = int16_t(tolerance);
        texts[tolerance - 1] = drawn(options, bulge(kInch), &m_red.header, nullptr);
        EXPECT_EQ(countRecords(texts[tolerance - 1], "@C"), 0);
    }
    // Tolerances of 1 and 2 thousandths flatten as 3 does; 4 takes fewer lines.
    EXPECT_EQ(texts[0], texts[2]);
    EXPECT_EQ(texts[1], texts[2]);
    EXPECT_GT(countRecords(texts[2], "@L"), countRecords(texts[3], "@L"));
    EXPECT_GT(countRecords(texts[2], "@L"), 8);
}

TEST_F(ZmfGenTest, APathTooLongFlattenedGoesWithChords)
{
    // 3000 curves of a hundred inches each: their flattening needs far more than 8191 nodes.
    Shape wave;
    wave.points.push_back({0, 0});
    wave.types.push_back(kClosedStart);
    const LONG step = 100 * kInch / 1000;
    for (int i = 0; i < 3000; ++i) {
        const LONG x = LONG(i % 1000) * step, up = (i / 1000 + 1) * 100 * kInch;
        wave.points.insert(wave.points.end(), {{x, up}, {x + step, up}, {x + step, 0}});
        wave.types.insert(wave.types.end(), {UdxNodeControl, UdxNodeControl, UdxNodeCurve});
    }
    wave.points.push_back({0, 0});
    wave.types.push_back(kClosedEnd);
    const std::string text = drawn(plainOptions(), wave, &m_red.header, nullptr);
    EXPECT_EQ(countRecords(text, "@C"), 0);
    EXPECT_EQ(countRecords(text, "@L"), 3001); // one chord a curve and the line back
}

TEST_F(ZmfGenTest, AFountainBecomesBandsForAClientWithoutFountains)
{
    const FillFountain fountain = redToBlue(1, 10);
    ZmfGenOptions options = plainOptions();
    const std::string text = drawn(options, square(0, 0, kInch), &fountain.header, nullptr);
    EXPECT_EQ(countRecords(text, "@fF"), 0) << text;
    EXPECT_GE(countRecords(text, "@p"), 9) << text;
    EXPECT_EQ(countRecords(text, "@uF"), countRecords(text, "@p")) << text;
    EXPECT_NE(text.find("@uF 0 255 255 0"), std::string::npos) << text; // the red end
    EXPECT_EQ(countRecords(text, "@u"), countRecords(text, "@U"));
    // With the capability the fountain stays one fill.
    options.fountains = 1;
    const std::string kept = drawn(options, square(0, 0, kInch), &fountain.header, nullptr);
    EXPECT_EQ(countRecords(kept, "@fF"), 1) << kept;
    EXPECT_EQ(countRecords(kept, "@p"), 1) << kept;
}

TEST_F(ZmfGenTest, FillsTheClientLacksBecomeHalfBlack)
{
    FillPatternTile pattern{};
    pattern.header.type = FillTypeFullColorPattern;
    FillRecord odd{FillTypePostScript, 0};
    struct Case {
        const char* name;
        const FillRecord* fill;
    };
    const Case cases[] = {{"full-colour pattern", &pattern.header}, {"PostScript texture", &odd}};
    for (const Case& c : cases) {
        const std::string text = drawn(plainOptions(), square(0, 0, kInch), c.fill, nullptr);
        EXPECT_NE(text.find("@uF 0 0 0 128\r\n"), std::string::npos) << c.name << "\n" << text;
    }
}

TEST_F(ZmfGenTest, PathsAreSplitForClientsThatTakeLess)
{
    struct Case {
        const char* name;
        ZmfGenOptions options;
        Shape shape;
        int paths;   // path calls
        int objects; // begin-object brackets
    };
    ZmfGenOptions several = plainOptions();
    several.subpaths = 1;
    ZmfGenOptions short10 = several;
    short10.maxNodes = 10;
    Shape many; // a closed polygon of 40 nodes
    for (int i = 0; i < 39; ++i) {
        const double a = i * 2 * M_PI / 39;
        many.points.push_back({LONG(kInch * std::cos(a)), LONG(kInch * std::sin(a))});
        many.types.push_back(i == 0 ? kClosedStart : UdxNodeLine);
    }
    many.points.push_back(many.points[0]);
    many.types.push_back(kClosedEnd);
    const Shape two = joined(square(0, 0, kInch), square(3 * kInch, 0, kInch));
    const Case cases[] = {
        {"one subpath stays whole", plainOptions(), square(0, 0, kInch), 1, 0},
        {"two subpaths, one at a time", plainOptions(), two, 2, 2},
        {"two subpaths for a several-subpath client", several, two, 1, 0},
        {"forty nodes in pieces of ten", short10, many, -1, 2},
    };
    for (const Case& c : cases) {
        const std::string text = drawn(c.options, c.shape, &m_red.header, nullptr);
        if (c.paths >= 0)
            EXPECT_EQ(countRecords(text, "@p"), c.paths) << c.name << "\n" << text;
        else
            EXPECT_GE(countRecords(text, "@p"), 4) << c.name << "\n" << text;
        EXPECT_EQ(countRecords(text, "@u"), c.objects) << c.name << "\n" << text;
        EXPECT_EQ(countRecords(text, "@U"), c.objects) << c.name;
        // No call holds more nodes than the client's maximum.
        if (c.options.maxNodes > 0) {
            size_t at = 0;
            while ((at = text.find("@m ", at)) != std::string::npos) {
                const size_t paint = text.find("@p\r\n", at);
                const std::string call = text.substr(at, paint - at);
                EXPECT_LE(countRecords(call, "@L") + 1, c.options.maxNodes) << call;
                at = paint;
            }
        }
    }
}

TEST_F(ZmfGenTest, OutlinesTheClientCannotDrawBecomeFilledContours)
{
    OutlineRecord nib = UdxTestOutline(kInch / 10, UdxTestRgb(0, 0, 255));
    nib.stretch = 50;
    nib.nibAngle = 30000000;
    const std::string text = drawn(plainOptions(), square(0, 0, kInch), &m_red.header, &nib);
    EXPECT_EQ(countRecords(text, "@uO"), 0) << text;
    EXPECT_NE(text.find("@uF 255 255 0 0"), std::string::npos) << text; // contours in the outline's blue
    EXPECT_NE(text.find("@uF 0 255 255 0"), std::string::npos) << text; // the red fill
    // A client with the pen capability takes the outline as it is.
    ZmfGenOptions pens = plainOptions();
    pens.pens = 1;
    const std::string kept = drawn(pens, square(0, 0, kInch), &m_red.header, &nib);
    EXPECT_NE(kept.find("@ps 50 300"), std::string::npos) << kept;
    EXPECT_EQ(countRecords(kept, "@p"), 1) << kept;
}

TEST_F(ZmfGenTest, AnOutlineBehindTheFillMayGoFirstOnItsOwn)
{
    OutlineRecord behind = UdxTestOutline(kInch / 100, UdxTestRgb(0, 0, 0));
    behind.flags |= OutlineBehindFill;
    ZmfGenOptions options = plainOptions();
    options.separateBehind = 1;
    const std::string text = drawn(options, square(0, 0, kInch), &m_red.header, &behind);
    ASSERT_EQ(countRecords(text, "@p"), 2) << text;
    EXPECT_LT(text.find("@uO"), text.find("@uF")) << text;
    EXPECT_LT(text.find("@xF"), text.find("@xO")) << text;
}

TEST_F(ZmfGenTest, TrailingStartNodesAreDropped)
{
    Shape s = square(0, 0, kInch);
    s.points.insert(s.points.end(), {{5 * kInch, 5 * kInch}, {6 * kInch, 6 * kInch}});
    s.types.insert(s.types.end(), {UdxNodeMove, UdxNodeMove});
    const std::string text = drawn(plainOptions(), s, &m_red.header, nullptr);
    EXPECT_EQ(countRecords(text, "@m"), 1) << text;
    EXPECT_EQ(countRecords(text, "@p"), 1) << text;
}

TEST_F(ZmfGenTest, PenPlotterHatchingOfASquareInch)
{
    ZmfGenOptions options = plainOptions();
    options.penPlotter = 1;
    options.hatchKind = 1;
    options.hatchSpacing = 100;
    const std::string text = drawn(options, square(0, 0, kInch), &m_red.header, nullptr);
    // The square's outline in the fill's colour and nine hatch lines, each its own two-node path.
    EXPECT_EQ(countRecords(text, "@uF"), 0) << text;
    EXPECT_EQ(countRecords(text, "@p"), 10) << text;
    EXPECT_NE(text.find("@m 0 900\r\n@L 1000 900\r\n@p"), std::string::npos) << text;
    EXPECT_NE(text.find("@m 1000 800\r\n@L 0 800\r\n@p"), std::string::npos) << text; // back and forth
    // Two directions: nine more lines across.
    options.hatchKind = 2;
    options.hatchAngles[1] = 900;
    EXPECT_EQ(countRecords(drawn(options, square(0, 0, kInch), &m_red.header, nullptr), "@p"), 19);
}

TEST_F(ZmfGenTest, HiddenPartsOfPenPlotterObjectsAreLeftOut)
{
    ZmfGenOptions options = plainOptions();
    options.penPlotter = 1;
    options.hiding = 1;
    MemoryText memory;
    ZmfGenSetClient(ZmfTextWriterOpen(memory.handle()), nullptr);
    ZmfGenerator* gen = ZmfGenCreate(nullptr, &options);
    ASSERT_NE(gen, nullptr);
    const Shape outer = square(0, 0, 4 * kInch), inner = square(kInch, kInch, kInch);
    EXPECT_EQ(ZmfGenDrawPath(gen, 5, outer.points.data(), outer.types.data(), &m_red.header, nullptr), 1);
    EXPECT_EQ(ZmfGenDrawPath(gen, 5, inner.points.data(), inner.types.data(), &m_red.header, nullptr), 1);
    ZmfGenDestroy(gen);
    ZmfGenSetClient(nullptr, nullptr);
    const std::string text = memory.text();
    EXPECT_EQ(countRecords(text, "@p"), 1) << text; // the inner square lies under the outer one
}

TEST_F(ZmfGenTest, WeldingForThePlotter)
{
    ZmfGenOptions options = plainOptions();
    options.penPlotter = 1;
    options.overlapRemoval = 1;
    // A figure eight: the loop turning against the subpath's own direction is dropped. Its
    // trapezoid sum is 0, which counts as clockwise, so the clockwise right-hand loop stays.
    const Shape eight{{{0, 0}, {kInch, kInch}, {kInch, 0}, {0, kInch}, {0, 0}},
                      {kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd}};
    std::string text = drawn(options, eight, &m_red.header, nullptr);
    EXPECT_NE(text.find("@m 500 500\r\n@L 1000 1000\r\n@L 1000 0\r\n@L 500 500\r\n@cl"), std::string::npos) << text;
    EXPECT_EQ(countRecords(text, "@L"), 3) << text;
    // Two overlapping squares become one outline.
    text = drawn(options, joined(square(0, 0, kInch), square(kInch / 2, kInch / 2, kInch)), &m_red.header, nullptr);
    EXPECT_EQ(countRecords(text, "@m"), 1) << text;
    // A polygon of more corners than a weld may give back goes out as it came.
    Shape many;
    const int corners = 5000;
    for (int i = 0; i <= corners; ++i) {
        const double a = 2 * M_PI * (i % corners) / corners;
        many.points.push_back({LONG(std::lround(kInch * std::cos(a))), LONG(std::lround(kInch * std::sin(a)))});
        many.types.push_back(i == 0 ? kClosedStart : i == corners ? kClosedEnd : UdxNodeLine);
    }
    text = drawn(options, many, &m_red.header, nullptr);
    EXPECT_EQ(countRecords(text, "@m"), 1);
    EXPECT_EQ(countRecords(text, "@L"), corners);
}

TEST_F(ZmfGenTest, BitmapsGoInTheDepthTheClientTakes)
{
    const WorldRect rect{0, kInch, kInch, 0};
    struct Case {
        const char* name;
        DWORD type; // of the image engine: 9 four bits on 16 colours, 1 RGB, 3 four channels
        int bitmaps1, bitmaps8, bitmaps24;
        const char* keyword;
    };
    const Case cases[] = {
        {"4 bits to 24 for a 24-bit client", IMG_TYPE_PAL16, 0, 0, 1, "@b24"},
        {"4 bits to 8 first", IMG_TYPE_PAL16, 1, 1, 1, "@b8"},
        {"4 bits to one bit last", IMG_TYPE_PAL16, 1, 0, 0, "@b1"},
        {"24 bits stay", IMG_TYPE_RGB, 1, 1, 1, "@b24"},
        {"24 bits reduced to 8", IMG_TYPE_RGB, 1, 1, 0, "@b8"},
        {"24 bits reduced to one bit", IMG_TYPE_RGB, 1, 0, 0, "@b1"},
        {"four channels to 24", IMG_TYPE_QUAD, 0, 1, 1, "@b24"},
        {"four channels reduced to 8", IMG_TYPE_QUAD, 0, 1, 0, "@b8"},
        {"nothing taken, nothing sent", IMG_TYPE_RGB, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        ImgImage* image = ImgCreate(c.type, 3, 2, 72000, 72000);
        ASSERT_NE(image, nullptr) << c.name;
        for (DWORD i = 0; i < image->pixelBytes; ++i)
            image->pixels[i] = BYTE(i * 37);
        ZmfGenOptions options = plainOptions();
        options.bitmaps1 = c.bitmaps1;
        options.bitmaps8 = c.bitmaps8;
        options.bitmaps24 = c.bitmaps24;
        MemoryText memory;
        ZmfGenSetClient(ZmfTextWriterOpen(memory.handle()), nullptr);
        ZmfGenerator* gen = ZmfGenCreate(nullptr, &options);
        ASSERT_NE(gen, nullptr);
        EXPECT_EQ(ZmfGenDrawBitmap(gen, &rect, image, 0), 1) << c.name;
        ZmfGenDestroy(gen);
        const std::string text = memory.text();
        if (c.keyword)
            EXPECT_EQ(countRecords(text, c.keyword), 1) << c.name << "\n" << text;
        else
            EXPECT_EQ(text, "") << c.name;
        ImgDestroy(image);
    }
    ZmfGenSetClient(nullptr, nullptr);
}

TEST_F(ZmfGenTest, AHatchLineThroughTheStartVertexCrossesItOnce)
{
    // A diamond whose start is its left corner: the middle hatch line runs through that corner.
    ZmfGenOptions options = plainOptions();
    options.penPlotter = 1;
    options.hatchKind = 1;
    options.hatchSpacing = 500;
    const Shape diamond{{{0, kInch}, {kInch, 0}, {2 * kInch, kInch}, {kInch, 2 * kInch}, {0, kInch}},
                        {kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd}};
    const std::string text = drawn(options, diamond, &m_red.header, nullptr);
    EXPECT_NE(text.find("@m 2000 1000\r\n@L 0 1000\r\n@p"), std::string::npos) << text; // the second line, backwards
    EXPECT_EQ(countRecords(text, "@p"), 4) << text; // the outline and three lines
}

TEST_F(ZmfGenTest, DamagedCallsAreRefused)
{
    MemoryText memory;
    ZmfGenSetClient(ZmfTextWriterOpen(memory.handle()), nullptr);
    const ZmfGenOptions options = richOptions();
    ZmfGenerator* gen = ZmfGenCreate(nullptr, &options);
    ASSERT_NE(gen, nullptr);
    const Shape s = square(0, 0, kInch);
    // Control nodes with no curve end, and a curve end with no control nodes.
    const Shape dangling{{{0, 0}, {kInch, 0}, {kInch, kInch}, {0, kInch}},
                         {UdxNodeMove, UdxNodeControl, UdxNodeCurve, UdxNodeControl}};
    struct Case {
        const char* name;
        ZmfGenerator* gen;
        int count;
        const POINT* points;
        const BYTE* types;
        int result;
    };
    const Case cases[] = {
        {"no generator", nullptr, 5, s.points.data(), s.types.data(), -1},
        {"negative count", gen, -1, s.points.data(), s.types.data(), -1},
        {"no points", gen, 5, nullptr, s.types.data(), -1},
        {"no node types", gen, 5, s.points.data(), nullptr, -1},
        {"nothing to draw", gen, 0, nullptr, nullptr, 1},
        {"dangling curve nodes", gen, 4, dangling.points.data(), dangling.types.data(), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZmfGenDrawPath(c.gen, c.count, c.points, c.types, &m_red.header, nullptr), c.result) << c.name;
    const WorldRect rect{0, kInch, kInch, 0};
    EXPECT_EQ(ZmfGenDrawBitmap(gen, &rect, nullptr, 0), -1);
    ImgImage* colour = ImgCreate(IMG_TYPE_RGB, 2, 2, 72000, 72000);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(ZmfGenDrawOneBitBitmap(gen, &rect, colour, 0, nullptr, nullptr), -1); // not a one-bit image
    ImgDestroy(colour);
    ZmfGenDestroy(gen);
    ZmfGenSetClient(nullptr, nullptr);
}

TEST(ZmfGenDecomposeMatrix, TheMatrixTakenApart)
{
    struct Case {
        const char* name;
        AffineMatrix matrix;
        LONG x, y;
        float scaleX, scaleY;
        Angle rotation, skew;
    };
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 1, 0}, 0, 0, 1, 1, 0, 0},
        {"moved", {1, 0, 500, 0, 1, -700}, 500, -700, 1, 1, 0, 0},
        {"scaled", {2, 0, 0, 0, 3, 0}, 0, 0, 2, 3, 0, 0},
        {"turned 30 degrees", {c30, -s30, 0, s30, c30, 0}, 0, 0, 1, 1, 30000000, 0},
        {"mirrored across x", {1, 0, 0, 0, -1, 0}, 0, 0, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        ZmfGenMatrixParts parts;
        ZmfGenDecomposeMatrix(&c.matrix, &parts);
        EXPECT_EQ(parts.x, c.x) << c.name;
        EXPECT_EQ(parts.y, c.y) << c.name;
        EXPECT_NEAR(parts.scaleX, c.scaleX, 1e-3) << c.name;
        EXPECT_NEAR(parts.scaleY, c.scaleY, 1e-3) << c.name;
        EXPECT_NEAR(parts.rotation, c.rotation, 1000) << c.name;
        EXPECT_NEAR(parts.skew, c.skew, 1000) << c.name;
    }
}

} // namespace
