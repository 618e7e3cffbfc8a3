// Clip shapes: intersections of bands, rectangles and paths, and clip chains.
#include "gdiutils/gdiutils.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udxclipshape.h"

#include <gtest/gtest.h>

namespace {

UdxClipShape xBand(LONG left, LONG right)
{
    UdxClipShape s = {};
    s.kind = UdxClipXBand;
    s.xBand = {left, right};
    return s;
}

UdxClipShape yBand(LONG lower, LONG upper)
{
    UdxClipShape s = {};
    s.kind = UdxClipYBand;
    s.yBand = {lower, upper};
    return s;
}

UdxClipShape rect(LONG left, LONG top, LONG right, LONG bottom)
{
    UdxClipShape s = {};
    s.kind = UdxClipRect;
    s.rect = {top, left, bottom, right};
    return s;
}

} // namespace

TEST(UdxClipShape, BandsAndRectanglesIntersectIntoTheExpectedShapes)
{
    struct Case {
        const char* name;
        UdxClipShape a, b;
        int kind;
        LONG v[4]; // band: lo, hi; rectangle: left, top, right, bottom
    };
    const Case cases[] = {
        {"x bands overlap", xBand(0, 100), xBand(50, 200), UdxClipXBand, {50, 100}},
        {"x band with y band", xBand(0, 100), yBand(10, 20), UdxClipRect, {0, 20, 100, 10}},
        {"y band with x band", yBand(10, 20), xBand(0, 100), UdxClipRect, {0, 20, 100, 10}},
        {"rectangle narrowed by an x band", rect(0, 100, 100, 0), xBand(50, 150), UdxClipRect, {50, 100, 100, 0}},
        {"rectangles", rect(0, 100, 100, 0), rect(50, 150, 150, 50), UdxClipRect, {50, 100, 100, 50}},
        {"no clip with a rectangle", UdxClipShape{}, rect(0, 10, 10, 0), UdxClipRect, {0, 10, 10, 0}},
    };
    for (const Case& c : cases) {
        UdxClipShape s = c.a;
        UdxClipShapeIntersect(&s, &c.b);
        ASSERT_EQ(s.kind, c.kind) << c.name;
        if (s.kind == UdxClipXBand) {
            EXPECT_EQ(s.xBand.left, c.v[0]) << c.name;
            EXPECT_EQ(s.xBand.right, c.v[1]) << c.name;
        } else {
            EXPECT_EQ(s.rect.left, c.v[0]) << c.name;
            EXPECT_EQ(s.rect.top, c.v[1]) << c.name;
            EXPECT_EQ(s.rect.right, c.v[2]) << c.name;
            EXPECT_EQ(s.rect.bottom, c.v[3]) << c.name;
        }
    }
}

// Disjoint bands or rectangles leave nothing visible: an empty clip, never "no clip at all".
TEST(UdxClipShape, ShapesThatDoNotMeetGiveAnEmptyClip)
{
    const std::pair<UdxClipShape, UdxClipShape> cases[] = {
        {xBand(0, 10), xBand(20, 30)},
        {yBand(0, 10), yBand(20, 30)},
        {rect(0, 10, 10, 0), rect(20, 30, 30, 20)},
        {rect(0, 10, 10, 0), xBand(20, 30)},
    };
    for (const auto& c : cases) {
        UdxClipShape s = c.first;
        UdxClipShapeIntersect(&s, &c.second);
        EXPECT_TRUE(UdxClipShapeIsEmpty(&s));
    }
}

TEST(UdxClipShape, ARectangleIntersectedWithAPathGivesThePathsPartInside)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    POINT points[5] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    UdxClipShape path = {};
    path.kind = UdxClipPath;
    path.path = {5, points, types, 0, 0};
    UdxClipShape s = rect(50, 200, 200, 50);
    UdxClipShapeIntersect(&s, &path);
    ASSERT_EQ(s.kind, UdxClipPath);
    ASSERT_GT(s.path.count, 0);
    WorldRect bounds;
    ASSERT_TRUE(UdxClipShapeBounds(&s, &bounds));
    EXPECT_EQ(bounds.left, 50);
    EXPECT_EQ(bounds.right, 100);
    EXPECT_EQ(bounds.bottom, 50);
    EXPECT_EQ(bounds.top, 100);
    UdxClipShapeFree(&s);
}

TEST(UdxClipShape, AChainStartsFromItsFirstShapeAndIntersectsOrReplaces)
{
    const UdxClipShape a = rect(0, 100, 100, 0), b = rect(50, 150, 150, 50), c = xBand(60, 70);
    auto* first = new WUdxClipNode(1, &a, 0);
    UdxClipChainAppend(first, new WUdxClipNode(1, &b, 0));
    UdxClipShape out = {};
    UdxClipChainCompute(first, &out);
    ASSERT_EQ(out.kind, UdxClipRect);
    EXPECT_EQ(out.rect.left, 50);
    EXPECT_EQ(out.rect.top, 100);
    UdxClipChainAppend(first, new WUdxClipNode(0, &c, 0));
    UdxClipChainCompute(first, &out);
    ASSERT_EQ(out.kind, UdxClipXBand);
    EXPECT_EQ(out.xBand.left, 60);
    UdxClipShapeFree(&out);
    delete first;
}
