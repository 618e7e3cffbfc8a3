// Outline previews in pixels: dash samples and arrowheads at the end of their line band.
#include "fills/arrowlib.h"
#include "fills/nibpreview.h"
#include "fills/outlinepreview.h"

#include "tests/foundation/foundation_test_util.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of a canvas as 'X' for black and '.' for white.
std::string rowOf(const Canvas& canvas, int y)
{
    std::string out;
    for (int x = 0; x < canvas.width(); ++x)
        out += canvas.pixel(x, y) == RGB(0, 0, 0) ? 'X' : '.';
    return out;
}

TEST(DashSample, BarsAndDashesInPixels)
{
    struct Case {
        const char* what;
        int thickness;
        std::vector<SHORT> values;
        std::string row; // the rows of the bar; the others are white
    };
    const Case cases[] = {
        {"no values: solid to the right edge less 1", 2, {}, "XXXXXXXXXXXXXXXXXXX."},
        {"all zero: solid", 2, {0, 0}, "XXXXXXXXXXXXXXXXXXX."},
        {"only negative lengths: solid", 1, {-3}, "XXXXXXXXXXXXXXXXXXX."},
        {"dash 2 gap 1 scaled by thickness 2", 2, {2, 1}, "XXXX..XXXX..XXXX...."},
        {"odd count swaps roles on each cycle", 1, {3, 1, 2}, "XXX.XX...X..XXX.XX.."},
        {"a zero gap joins dashes", 1, {2, 0}, "XXXXXXXXXXXXXXXXXX.."},
    };
    for (const Case& c : cases) {
        Canvas canvas(20, 6);
        RECT rect = {0, 0, 20, 6};
        DrawDashSample(canvas.dc(), &rect, c.thickness, static_cast<WORD>(c.values.size()),
                       c.values.empty() ? nullptr : c.values.data());
        int top = (6 - c.thickness) / 2;
        for (int y = 0; y < 6; ++y) {
            bool inBar = y >= top && y < top + c.thickness;
            EXPECT_EQ(rowOf(canvas, y), inBar ? c.row : std::string(20, '.')) << c.what << " row " << y;
        }
    }
}

// The arrowhead previews: 2286000 world units fill the smaller side (20 pixels here), the line
// band comes from the left for an end arrowhead and from the right for a start arrowhead.
TEST(ArrowPreview, TheLineBandAndTheShapeInPixels)
{
    // A closed triangle with its tip at the origin, 500000 long, and the line stopping at its base.
    POINT points[3] = {{0, 0}, {-500000, 250000}, {-500000, -250000}};
    BYTE types[3] = {0x08, 0x40, 0x48};
    MemHandle triangle = ArrowShapeCreate(500000, 3, types, points);
    ASSERT_NE(triangle, 0u);
    struct Case {
        const char* what;
        MemHandle shape;
        int end;
        std::vector<POINT> black;
        std::vector<POINT> white;
    };
    const Case cases[] = {
        {"no arrowhead: the band runs to the centre", 0, kArrowPreviewEnd, {{6, 10}, {18, 10}}, {{26, 10}, {6, 7}}},
        {"a start is mirrored", 0, kArrowPreviewStart, {{34, 10}, {22, 10}}, {{14, 10}, {34, 7}}},
        {"the triangle fills its base beyond the band", triangle, kArrowPreviewEnd,
         {{6, 10}, {17, 9}, {17, 11}, {19, 10}}, {{23, 10}, {10, 8}, {10, 12}}},
        {"a mirrored triangle", triangle, kArrowPreviewStart, {{34, 10}, {22, 9}, {22, 11}}, {{17, 10}, {30, 8}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 20);
        RECT rect = {0, 0, 40, 20};
        DrawArrowButton(canvas.dc(), &rect, c.shape, c.end);
        for (POINT p : c.black)
            EXPECT_EQ(canvas.pixel(p.x, p.y), RGB(0, 0, 0)) << c.what << " at " << p.x << ", " << p.y;
        for (POINT p : c.white)
            EXPECT_EQ(canvas.pixel(p.x, p.y), RGB(255, 255, 255)) << c.what << " at " << p.x << ", " << p.y;
        // The preview leaves the mapping as it was.
        EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT) << c.what;
    }
    MemFree(triangle);
}

TEST(ArrowPreview, StaysInsideItsRectangle)
{
    Canvas canvas(40, 30);
    RECT rect = {5, 5, 25, 25};
    DrawArrowButton(canvas.dc(), &rect, 0, kArrowPreviewEnd);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (x < 5 || x >= 25 || y < 5 || y >= 25) {
                ASSERT_EQ(canvas.pixel(x, y), RGB(255, 255, 255)) << x << ", " << y;
            }
        }
    }
}

ColorValue rgbColour(BYTE red, BYTE green, BYTE blue)
{
    return ColorValue{ClrModelRGB, ClrPaletteUser, 0, {blue, green, red, 0}};
}

int countPixels(const Canvas& canvas, COLORREF colour)
{
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            count += canvas.pixel(x, y) == colour ? 1 : 0;
    return count;
}

// The colour conversion asks the configuration, whose questions the hooks answer.
class NibPreview : public ::testing::Test {
protected:
    FndTestHooks m_hooks;
};

// The nib in a 40-pixel square: 512 nib units span 40 x 100 / 740 pixels at full stretch.
TEST_F(NibPreview, ShapeTurnAndBorderInPixels)
{
    const COLORREF red = RGB(200, 0, 0);
    struct Case {
        const char* what;
        WORD join;
        WORD stretch;
        LONG angle;
        std::vector<POINT> coloured;
        std::vector<POINT> white;
    };
    const Case cases[] = {
        {"a square nib fills its corners", 0, 100, 0, {{20, 20}, {31, 9}, {9, 31}}, {{2, 20}, {38, 20}}},
        {"a round nib leaves its corners", 1, 100, 0, {{20, 20}, {20, 9}, {31, 20}}, {{31, 9}, {9, 31}}},
        {"half stretch narrows x", 0, 50, 0, {{20, 8}, {20, 32}}, {{30, 20}, {10, 20}}},
        {"turned by 90 degrees it narrows y", 0, 50, 90000000, {{30, 20}, {10, 20}}, {{20, 8}, {20, 32}}},
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 40);
        RECT client = {0, 0, 40, 40};
        OutlineRecord record = {};
        record.lineJoin = c.join;
        record.stretch = c.stretch;
        record.nibAngle = c.angle;
        record.color = rgbColour(200, 0, 0);
        DrawNibPreview(canvas.dc(), &client, &record, nullptr);
        for (POINT p : c.coloured)
            EXPECT_EQ(canvas.pixel(p.x, p.y), red) << c.what << " at " << p.x << ", " << p.y;
        for (POINT p : c.white)
            EXPECT_EQ(canvas.pixel(p.x, p.y), RGB(255, 255, 255)) << c.what << " at " << p.x << ", " << p.y;
        EXPECT_EQ(countPixels(canvas, RGB(0, 0, 0)), 0) << c.what << ": no black border";
    }

    // A very light nib gets a black border.
    Canvas light(40, 40);
    RECT client = {0, 0, 40, 40};
    OutlineRecord record = {};
    record.stretch = 100;
    record.color = rgbColour(230, 240, 250);
    DrawNibPreview(light.dc(), &client, &record, nullptr);
    EXPECT_GT(countPixels(light, RGB(0, 0, 0)), 40);

    // A nib of stretch 2 is about half a pixel wide here: its border in its own colour makes it
    // a visible line down the preview.
    record.color = rgbColour(0, 0, 160);
    record.stretch = 2;
    Canvas thin(40, 40);
    DrawNibPreview(thin.dc(), &client, &record, nullptr);
    EXPECT_GE(countPixels(thin, RGB(0, 0, 160)), 25);
}

TEST_F(NibPreview, DragValues)
{
    struct Case {
        const char* what;
        LONG dx, dy;
        BOOL constrain;
        LONG angle;
        int stretch;
    };
    const Case cases[] = {
        {"on the inner circle: full stretch", 20, 0, FALSE, 0, 100},
        {"above the centre is 90 degrees", 0, -10, FALSE, 90000000, 50},
        {"beyond b the nib turns and narrows", 30, 0, FALSE, 90000000, 50},
        {"below the centre beyond b turns back to 0", 0, 30, FALSE, 0, 50},
        {"far out the stretch stops at 10", 50, 0, FALSE, 90000000, 10},
        {"the centre itself", 0, 0, FALSE, 0, 10},
        {"Ctrl snaps 16.7 degrees to 15", 10, -3, TRUE, 15000000, 50},
        {"Ctrl truncates the stretch to tens", 13, -5, TRUE, 15000000, 60},
        {"Ctrl beyond b", 0, -33, TRUE, 180000000, 30},
    };
    for (const Case& c : cases) {
        LONG angle = -1;
        int stretch = -1;
        ASSERT_TRUE(NibDragValues(c.dx, c.dy, 20, c.constrain, 15000000, &angle, &stretch)) << c.what;
        EXPECT_EQ(angle, c.angle) << c.what;
        EXPECT_EQ(stretch, c.stretch) << c.what;
    }
    LONG angle = -1;
    int stretch = -1;
    EXPECT_FALSE(NibDragValues(5, 5, 0, FALSE, 15000000, &angle, &stretch));
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(stretch, 0);
}

} // namespace
