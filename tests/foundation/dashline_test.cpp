// The dotted polyline of the scaled device context (pixel tests on a memory canvas).
#include "foundation/dashline.h"

#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The x of the black pixels of row y.
std::set<int> blackInRow(const Canvas& canvas, int width, int y)
{
    std::set<int> xs;
    for (int x = 0; x < width; ++x)
        if (canvas.pixel(x, y) == RGB(0, 0, 0))
            xs.insert(x);
    return xs;
}

// Draws the polyline on a 32 x 12 canvas with a dotted pen selected, scale world units to a
// device pixel, and returns the black pixels of row 10 (device).
std::set<int> drawRow(std::initializer_list<POINT> points, int scale, int* result)
{
    Canvas canvas(32, 12);
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    SdcResetMapping(sdc);
    SdcSetWindowExt(sdc, scale, scale, nullptr);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), dotted);
    *result = DotPenPolyline(sdc, points.begin(), static_cast<int>(points.size()));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), dotted); // the selected pen comes back
    SelectObject(canvas.dc(), old);
    DeleteObject(dotted);
    SdcDetachDC(sdc);
    return blackInRow(canvas, 32, 10);
}

TEST(DotPen, DashesAndGapsOfThreeDevicePixelsRunAcrossSegments)
{
    // The first pixel counts towards the first dash, so it is one pixel short; the dash in
    // progress at the end is drawn up to the end point.
    const std::set<int> expected = {0, 1, 5, 6, 7, 11, 12, 13, 17, 18, 19};
    int result = 0;
    EXPECT_EQ(drawRow({{0, 10}, {20, 10}}, 1, &result), expected);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(drawRow({{0, 10}, {10, 10}, {20, 10}}, 1, &result), expected);
    // With ten world units a pixel the pattern is still counted in device pixels.
    EXPECT_EQ(drawRow({{0, 100}, {200, 100}}, 10, &result), expected);
}

TEST(DotPen, ADashInProgressIsFinishedAtTheEnd)
{
    int result = 0;
    // Pixels 0..6: the second dash starts at 5 and is drawn up to the end point 7.
    EXPECT_EQ(drawRow({{0, 10}, {7, 10}}, 1, &result), (std::set<int>{0, 1, 5, 6}));
}

TEST(DotPen, OnePointDrawsNothing)
{
    int result = 1;
    EXPECT_TRUE(drawRow({{3, 10}}, 1, &result).empty());
    EXPECT_EQ(result, 0);
}

} // namespace
