// Regions: construction, combination, queries and painting.
#include "platform/gdi/region.h"
#include "tests/support/canvas.h"

namespace {

RECT box(HRGN region)
{
    RECT r{};
    GetRgnBox(region, &r);
    return r;
}

TEST(Region, CombineModes)
{
    struct Case {
        int mode;
        int kind;
        bool inA, inB, inBoth;
    };
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, false, false, true},
        {RGN_OR, COMPLEXREGION, true, true, true},
        {RGN_XOR, COMPLEXREGION, true, true, false},
        {RGN_DIFF, COMPLEXREGION, true, false, false},
        {RGN_COPY, SIMPLEREGION, true, false, true},
    };
    for (const Case& c : cases) {
        HRGN a = CreateRectRgn(0, 0, 10, 10);
        HRGN b = CreateRectRgn(5, 5, 15, 15);
        HRGN dest = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(dest, a, b, c.mode), c.kind) << c.mode;
        EXPECT_EQ(PtInRegion(dest, 2, 2), c.inA) << c.mode;
        EXPECT_EQ(PtInRegion(dest, 12, 12), c.inB) << c.mode;
        EXPECT_EQ(PtInRegion(dest, 7, 7), c.inBoth) << c.mode;
        // The destination may be one of the sources.
        EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.kind) << c.mode;
        EXPECT_TRUE(EqualRgn(a, dest)) << c.mode;
        for (HRGN r : {a, b, dest})
            DeleteObject(r);
    }
    HRGN a = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(CombineRgn(a, a, a, 9), ERROR);
    DeleteObject(a);
}

TEST(Region, PolygonFillModesDifferOnSelfOverlap)
{
    const POINT star[] = {{40, 5}, {52, 75}, {5, 30}, {75, 30}, {28, 75}};
    HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
    HRGN winding = CreatePolygonRgn(star, 5, WINDING);
    EXPECT_FALSE(PtInRegion(alternate, 40, 40)); // the pentagon in the middle is a hole
    EXPECT_TRUE(PtInRegion(winding, 40, 40));
    EXPECT_TRUE(PtInRegion(alternate, 40, 15));
    DeleteObject(alternate);
    DeleteObject(winding);
}

TEST(Region, PolyPolygonWithOppositeOrientationsHolesUnderWinding)
{
    const POINT squares[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {5, 15}, {15, 15}, {15, 5}};
    const INT counts[] = {4, 4};
    HRGN region = CreatePolyPolygonRgn(squares, counts, 2, WINDING);
    EXPECT_FALSE(PtInRegion(region, 10, 10));
    EXPECT_TRUE(PtInRegion(region, 2, 10));
    DeleteObject(region);
}

TEST(Region, PolygonsWithUprightSidesAreTheirBands)
{
    struct Case {
        const char* what;
        std::vector<POINT> polygon;
        std::vector<RECT> bands;
    } cases[] = {
        {"plus", {{3, 0}, {6, 0}, {6, 3}, {10, 3}, {10, 6}, {6, 6}, {6, 10}, {3, 10}, {3, 6}, {0, 6}, {0, 3}, {3, 3}},
         {{3, 0, 6, 3}, {0, 3, 10, 6}, {3, 6, 6, 10}}},
        {"U", {{0, 0}, {2, 0}, {2, 5}, {8, 5}, {8, 0}, {10, 0}, {10, 8}, {0, 8}}, {{0, 0, 2, 5}, {8, 0, 10, 5}, {0, 5, 10, 8}}},
        {"sixty thousand rows", {{0, 0}, {10, 0}, {10, 60000}, {0, 60000}}, {{0, 0, 10, 60000}}},
        // Cut at 2^16 pixels, farther than any device reaches.
        {"a million rows", {{0, 0}, {10, 0}, {10, 1000000}, {0, 1000000}}, {{0, 0, 10, 65536}}},
    };
    for (const Case& c : cases) {
        HRGN polygon = CreatePolygonRgn(c.polygon.data(), int(c.polygon.size()), WINDING);
        HRGN bands = CreateRectRgn(0, 0, 0, 0);
        for (const RECT& r : c.bands) {
            HRGN band = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            CombineRgn(bands, bands, band, RGN_OR);
            DeleteObject(band);
        }
        EXPECT_TRUE(EqualRgn(polygon, bands)) << c.what;
        DeleteObject(polygon);
        DeleteObject(bands);
    }
}

// However an empty region came about, it equals every other empty region and no other.
TEST(Region, EmptyRegionsAreEqualHoweverMade)
{
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    HRGN apart = CreateRectRgn(0, 0, 0, 0);
    HRGN a = CreateRectRgn(50, 50, 60, 60);
    HRGN b = CreateRectRgn(80, 80, 90, 90);
    EXPECT_EQ(CombineRgn(apart, a, b, RGN_AND), NULLREGION);
    HRGN removed = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(removed, b, b, RGN_DIFF), NULLREGION);
    EXPECT_TRUE(EqualRgn(none, apart));
    EXPECT_TRUE(EqualRgn(apart, removed));
    EXPECT_FALSE(EqualRgn(apart, a));
    EXPECT_FALSE(EqualRgn(b, removed));
    for (HRGN r : {none, apart, a, b, removed})
        DeleteObject(r);
}

// A region built within a rectangle is the whole region cut to it: polygons lying wholly
// outside the rectangle, left out, changed nothing inside it under either rule.
TEST(Region, PolygonsBuiltWithinARectangleAreTheWholeRegionCutToIt)
{
    struct Case {
        const char* what;
        std::vector<POINT> points; // pixels
        std::vector<INT> counts;
        int fillMode;
        RECT within;
    };
    const std::vector<POINT> star = {{0, 40}, {60, 0}, {45, 70}, {10, 0}, {70, 40}};
    const Case cases[] = {
        {"a square around the rectangle", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {4}, WINDING, {10, 10, 20, 20}},
        {"squares left, right, above and below", {{0, 30}, {5, 30}, {5, 35}, {0, 35}, {40, 30}, {45, 30}, {45, 35}, {40, 35},
                                                  {20, 0}, {25, 0}, {25, 5}, {20, 5}, {20, 60}, {25, 60}, {25, 66}, {20, 66}},
         {4, 4, 4, 4}, ALTERNATE, {10, 10, 30, 50}},
        {"a square with a hole, the hole outside", {{0, 0}, {50, 0}, {50, 50}, {0, 50}, {40, 40}, {45, 40}, {45, 45}, {40, 45}},
         {4, 4}, ALTERNATE, {5, 5, 30, 30}},
        {"a self-crossing star", star, {5}, ALTERNATE, {20, 15, 50, 35}},
        {"the star under winding", star, {5}, WINDING, {20, 15, 50, 35}},
        {"slanted sides through the edge", {{-40, -10}, {30, 5}, {12, 80}}, {3}, WINDING, {0, 0, 25, 40}},
        {"a triangle just past the right side", {{31, 0}, {60, 10}, {31, 20}}, {3}, WINDING, {0, 0, 30, 30}},
    };
    for (const Case& c : cases) {
        std::vector<POINT> fixed;
        for (const POINT& p : c.points)
            fixed.push_back(POINT{p.x * 16 + 3, p.y * 16 - 5}); // off the pixel grid
        const int polygons = static_cast<int>(c.counts.size());
        platform::RegionData whole = platform::RegionData::fromFixedPolygons(fixed.data(), c.counts.data(), polygons, c.fillMode);
        whole.intersect(platform::RegionData(c.within));
        const platform::RegionData cut =
            platform::RegionData::fromFixedPolygons(fixed.data(), c.counts.data(), polygons, c.fillMode, &c.within);
        EXPECT_TRUE(cut.equals(whole)) << c.what;
    }
}

TEST(Region, RectanglesExcludeRightAndBottomEdges)
{
    HRGN region = CreateRectRgn(10, 20, 0, 5); // corners in any order
    EXPECT_EQ(box(region).left, 0);
    EXPECT_EQ(box(region).bottom, 20);
    EXPECT_TRUE(PtInRegion(region, 9, 19));
    EXPECT_FALSE(PtInRegion(region, 10, 19));
    RECT touching{10, 0, 20, 20};
    EXPECT_FALSE(RectInRegion(region, &touching));
    RECT overlapping{9, 0, 20, 20};
    EXPECT_TRUE(RectInRegion(region, &overlapping));
    EXPECT_EQ(OffsetRgn(region, 5, 5), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(region, 14, 24));
    DeleteObject(region);
}

TEST(Region, EllipticAndRoundRegionsStayInsideTheirBox)
{
    HRGN ellipse = CreateEllipticRgn(0, 0, 20, 10);
    RECT r = box(ellipse);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, 20);
    EXPECT_TRUE(PtInRegion(ellipse, 10, 5));
    EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
    HRGN round = CreateRoundRectRgn(0, 0, 20, 20, 8, 8);
    EXPECT_TRUE(PtInRegion(round, 10, 0));
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    DeleteObject(ellipse);
    DeleteObject(round);
}

TEST(Region, GetRegionDataListsTheRectangles)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(20, 0, 30, 10);
    CombineRgn(a, a, b, RGN_OR);
    DWORD size = GetRegionData(a, 0, nullptr);
    EXPECT_EQ(size, sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
    std::vector<uint8_t> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    EXPECT_EQ(GetRegionData(a, size - 1, data), 0u);
    EXPECT_EQ(GetRegionData(a, size, data), size);
    EXPECT_EQ(data->rdh.nCount, 2u);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(Region, PaintingUsesLogicalCoordinates)
{
    Canvas canvas(20, 20);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 2, 2, nullptr);
    HRGN region = CreateRectRgn(1, 1, 3, 3); // device 2..6
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_TRUE(FillRgn(dc, region, red));
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(canvas.pixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(6, 6), RGB(255, 255, 255));
    EXPECT_TRUE(InvertRgn(dc, region));
    EXPECT_EQ(canvas.pixel(2, 2), RGB(0, 255, 255));
    EXPECT_EQ(canvas.pixel(5, 5), RGB(255, 0, 0));
    HRGN frame = CreateRectRgn(10, 10, 20, 20);
    EXPECT_TRUE(FrameRgn(dc, frame, red, 2, 1));
    EXPECT_EQ(canvas.pixel(11, 15), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(12, 15), RGB(255, 255, 255));
    EXPECT_EQ(canvas.pixel(15, 10), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(15, 11), RGB(255, 255, 255));
    SelectObject(dc, red);
    EXPECT_TRUE(PaintRgn(dc, frame));
    EXPECT_EQ(canvas.pixel(15, 15), RGB(255, 0, 0));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(region), static_cast<HGDIOBJ>(frame), static_cast<HGDIOBJ>(red)})
        DeleteObject(o);
}

} // namespace
