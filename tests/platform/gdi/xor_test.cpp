// Drawing twice with an inverting raster mode restores every pixel: the scan conversion covers
// the same pixels each time and touches each pixel once per call.
#include "tests/support/canvas.h"

#include <functional>

namespace {

struct XorCase {
    const char* name;
    int fillMode;
    std::function<void(HDC)> draw;
};

const POINT kStar[] = {{40, 5}, {52, 75}, {5, 30}, {75, 30}, {28, 75}};
const POINT kBowtie[] = {{5, 5}, {70, 60}, {70, 5}, {5, 60}};
const POINT kNested[] = {{5, 5}, {75, 5}, {75, 75}, {5, 75},   // outer, clockwise
                         {20, 20}, {20, 60}, {60, 60}, {60, 20}, // inner, counterclockwise
                         {30, 30}, {50, 30}, {50, 50}, {30, 50}}; // inner, clockwise
const INT kNestedCounts[] = {4, 4, 4};
const POINT kSlivers[] = {{0, 0}, {79, 1}, {0, 2}, {3, 79}, {1, 0}};

std::vector<XorCase> cases()
{
    return {
        {"star_alternate", ALTERNATE, [](HDC dc) { Polygon(dc, kStar, 5); }},
        {"star_winding", WINDING, [](HDC dc) { Polygon(dc, kStar, 5); }},
        {"bowtie_alternate", ALTERNATE, [](HDC dc) { Polygon(dc, kBowtie, 4); }},
        {"bowtie_winding", WINDING, [](HDC dc) { Polygon(dc, kBowtie, 4); }},
        {"polypolygon_alternate", ALTERNATE, [](HDC dc) { PolyPolygon(dc, kNested, kNestedCounts, 3); }},
        {"polypolygon_winding", WINDING, [](HDC dc) { PolyPolygon(dc, kNested, kNestedCounts, 3); }},
        {"slivers", ALTERNATE, [](HDC dc) { Polygon(dc, kSlivers, 5); }},
        {"ellipse", ALTERNATE, [](HDC dc) { Ellipse(dc, 3, 7, 77, 61); }},
        {"pie", ALTERNATE, [](HDC dc) { Pie(dc, 3, 3, 77, 77, 70, 10, 10, 70); }},
        {"chord", ALTERNATE, [](HDC dc) { Chord(dc, 3, 3, 77, 77, 10, 10, 70, 70); }},
        {"roundrect", ALTERNATE, [](HDC dc) { RoundRect(dc, 2, 2, 78, 70, 20, 30); }},
        {"rectangle", ALTERNATE, [](HDC dc) { Rectangle(dc, 10, 10, 50, 40); }},
        {"polyline", ALTERNATE, [](HDC dc) { Polyline(dc, kStar, 5); }},
        {"bezier", ALTERNATE, [](HDC dc) {
             const POINT p[] = {{5, 5}, {90, 10}, {-10, 70}, {75, 75}};
             PolyBezier(dc, p, 4);
         }},
    };
}

// Pens the shapes are drawn with: none, hairline, dotted hairline, wide round, wide mitred.
std::vector<std::pair<const char*, std::function<HPEN()>>> pens()
{
    return {
        {"nullpen", [] { return static_cast<HPEN>(GetStockObject(NULL_PEN)); }},
        {"hairline", [] { return CreatePen(PS_SOLID, 0, RGB(200, 30, 90)); }},
        {"dotted", [] { return CreatePen(PS_DOT, 1, RGB(20, 130, 90)); }},
        {"wide", [] { return CreatePen(PS_SOLID, 7, RGB(90, 30, 200)); }},
        {"mitred", [] {
             LOGBRUSH lb{BS_SOLID, RGB(10, 200, 30), 0};
             return ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 5, &lb, 0, nullptr);
         }},
    };
}

class XorTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(XorTest, DrawingTwiceRestoresTheSurface)
{
    const int rop2 = std::get<0>(GetParam());
    const int bitCount = std::get<1>(GetParam());
    for (const XorCase& c : cases()) {
        for (const auto& [penName, makePen] : pens()) {
            Canvas canvas(80, 80, bitCount);
            canvas.noise(7);
            std::vector<uint8_t> before = canvas.bits();
            HDC dc = canvas.dc();
            HPEN pen = makePen();
            HGDIOBJ oldPen = SelectObject(dc, pen);
            HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(255, 128, 0));
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            SetROP2(dc, rop2);
            SetPolyFillMode(dc, c.fillMode);
            c.draw(dc);
            std::vector<uint8_t> once = canvas.bits();
            c.draw(dc);
            std::vector<uint8_t> twice = canvas.bits();
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            DeleteObject(brush);
            DeleteObject(pen);
            // On monochrome, dark pens XOR with black and change nothing; R2_NOT always draws.
            bool penOnly = std::string(c.name) == "polyline" || std::string(c.name) == "bezier";
            bool visible = bitCount == 32 || rop2 == R2_NOT;
            if (visible && (!penOnly || std::string(penName) != "nullpen")) {
                EXPECT_NE(before, once) << c.name << " with " << penName << " drew nothing at " << bitCount << " bpp";
            }
            EXPECT_EQ(before, twice) << c.name << " with " << penName << " at " << bitCount << " bpp";
            if (before != twice)
                canvas.dump(std::string("xor_") + c.name + "_" + penName + "_" + std::to_string(bitCount));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InvertingModes, XorTest,
                         ::testing::Combine(::testing::Values(R2_XORPEN, R2_NOTXORPEN, R2_NOT),
                                            ::testing::Values(32, 1)));

// The "fill XOR, shape in black, fill XOR" way of masking: outside the shape the two XOR fills
// cancel, inside it the fill colour remains. The shape covers exactly the pixels of the region
// made from the same polygon.
TEST(XorMask, FillShapeFillLeavesTheFillInsideTheShapeOnly)
{
    Canvas canvas(60, 60);
    canvas.noise(3);
    std::vector<COLORREF> before;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            before.push_back(canvas.pixel(x, y));
    HDC dc = canvas.dc();
    const POINT shape[] = {{10, 10}, {50, 15}, {30, 50}, {45, 45}, {5, 30}};
    HBRUSH fill = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, fill);
    PatBlt(dc, 0, 0, 60, 60, PATINVERT);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, shape, 5);
    SelectObject(dc, fill);
    PatBlt(dc, 0, 0, 60, 60, PATINVERT);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(fill);

    HRGN region = CreatePolygonRgn(shape, 5, ALTERNATE);
    int inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            COLORREF expected = PtInRegion(region, x, y) ? RGB(0, 0, 255) : before[size_t(y * 60 + x)];
            inside += PtInRegion(region, x, y) ? 1 : 0;
            ASSERT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
        }
    DeleteObject(region);
    EXPECT_GT(inside, 500);
}

} // namespace
