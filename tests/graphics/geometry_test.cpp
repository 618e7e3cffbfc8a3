// Geometries: the rectangle's radius and handles, the ellipse's whole and partial forms and
// handles, the star's steps, arm and handles, transforms of every kind, and stored forms with
// damaged ones refused.
#include "graphics/geocurve.h"
#include "graphics/geoellipse.h"
#include "graphics/georect.h"
#include "graphics/geostar.h"

#include "foundation/crv.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

WorldRect PathBounds(WGeoShape& geometry)
{
    std::unique_ptr<WPath> pPath(geometry.CreatePath());
    return pPath->GetBounds();
}

WorldRect GeoBounds(const WGeoShape& geometry)
{
    WorldRect r;
    geometry.GetBounds(&r);
    return r;
}

void ExpectRect(const WorldRect& actual, const WorldRect& expected, LONG tolerance = 0)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

TEST(WGeoRectTest, RadiusFollowsTheShorterSide)
{
    WGeoRect rounded({0, 400, 800, 0}, TRUE);
    EXPECT_EQ(rounded.GetMaxRadius(), 200u);
    EXPECT_EQ(rounded.GetRadius(), 50u);
    EXPECT_EQ(rounded.HandleCount(), 8);
    WGeoRect square({0, 400, 800, 0}, FALSE);
    EXPECT_EQ(square.GetRadius(), 0u);
    EXPECT_EQ(square.HandleCount(), 4);
    square.SetRadius(10);
    EXPECT_EQ(square.HandleCount(), 4);
    square.SetRadius(11);
    EXPECT_EQ(square.HandleCount(), 8);
    square.SetRadius(900);
    EXPECT_EQ(square.GetRadius(), 200u);
    // A rectangle given upside down keeps a normal unit rectangle.
    WGeoRect flipped({800, 0, 0, 400}, FALSE);
    ExpectRect(flipped.GetUnitRect(), {0, 400, 800, 0});
}

TEST(WGeoRectTest, DraggedHandlesSetTheRadiusWithinItsLimits)
{
    struct Case {
        int handle;
        LONG x, y;
        DWORD radius;
    } cases[] = {
        {0, 30, 400, 30},   {1, 800, 360, 40}, {2, 770, 0, 30},  {3, 0, 25, 25},
        {4, 700, 400, 100}, {5, 800, 60, 60},  {6, 90, 0, 90},   {7, 0, 330, 70},
        {0, 500, 400, 200}, // beyond the middle of the shorter side: the maximum
        {0, -20, 400, 0},   // outside the rectangle: no rounding
    };
    for (const Case& c : cases) {
        WGeoRect rect({0, 400, 800, 0}, TRUE);
        rect.Offset(1000, 2000);
        rect.MoveHandle(c.handle, c.x + 1000, c.y + 2000);
        EXPECT_EQ(rect.GetRadius(), c.radius) << "handle " << c.handle;
        // The handle then sits where the radius puts it, in world units.
        if (c.radius > 0 && c.radius < 200 && c.radius > 10) {
            POINT p;
            rect.GetHandle(&p, c.handle);
            EXPECT_TRUE(p.x == c.x + 1000 || p.y == c.y + 2000);
        }
    }
}

TEST(WGeoRectTest, MapRectOnlyForSquareCornersAndAxisAlignedMatrices)
{
    WGeoRect rect({0, 100, 200, 0}, FALSE);
    WAffineMatrix scale;
    scale.ScaleAbout(2.0f, -1.0f, 0, 0);
    rect.Transform(scale);
    WorldRect r = {10, 20, 30, 10};
    EXPECT_EQ(rect.MapRect(&r), 1);
    ExpectRect(r, {20, -10, 60, -20});
    WAffineMatrix turn;
    turn.Rotate(300);
    rect.Transform(turn);
    EXPECT_EQ(rect.MapRect(&r), 0);
    WGeoRect rounded({0, 100, 200, 0}, TRUE);
    EXPECT_EQ(rounded.MapRect(&r), 0);
}

TEST(WGeoEllipseTest, WholeWithinTwoDegreesElseArcOrPie)
{
    struct Case {
        LONG start, end, closing;
        int full, handles;
    } cases[] = {
        {0, 0, 1, 1, 1},
        {10000000, 11500000, 1, 1, 1},
        {10000000, 12500000, 1, 0, 2},
        {10000000, 12500000, 0, 0, 2},
        {359000000, 0, 1, 0, 2}, // a degree apart across zero, but not within two of each other
    };
    for (const Case& c : cases) {
        WGeoEllipse e({0, 1000, 1000, 0});
        e.SetAngles(c.start, c.end, c.closing);
        std::unique_ptr<WPath> pPath(e.CreatePath());
        EXPECT_EQ(e.IsFull(), c.full) << c.start << " to " << c.end;
        EXPECT_EQ(e.HandleCount(), c.handles);
        const BYTE first = pPath->GetTypes()[0];
        // Whole ellipses and pies are closed, arcs open; a pie starts at the centre.
        EXPECT_EQ((first & NodeClosed) != 0, c.full || c.closing == 1);
        if (!c.full && c.closing == 1) {
            EXPECT_EQ(pPath->GetPoints()[0].x, 500);
            EXPECT_EQ(pPath->GetPoints()[0].y, 500);
        }
    }
}

TEST(WGeoEllipseTest, WholeEllipseFillsItsRectangle)
{
    WGeoEllipse e({100, 300, 500, 100});
    ExpectRect(PathBounds(e), {100, 300, 500, 100});
    ExpectRect(GeoBounds(e), {100, 300, 500, 100});
    std::unique_ptr<WPath> pPath(e.CreatePath());
    EXPECT_EQ(pPath->ContainsPoint({300, 200}), 1);
    EXPECT_EQ(pPath->ContainsPoint({110, 110}), 0);
}

TEST(WGeoEllipseTest, NegativeStartIsTakenAsItsTurn)
{
    WGeoEllipse a({0, 1000, 1000, 0}), b({0, 1000, 1000, 0});
    a.SetAngles(-90000000, 0, 0);
    b.SetAngles(270000000, 0, 0);
    std::unique_ptr<WPath> pa(a.CreatePath()), pb(b.CreatePath());
    ASSERT_EQ(pa->GetCount(), pb->GetCount());
    for (int i = 0; i < pa->GetCount(); ++i) {
        EXPECT_EQ(pa->GetPoints()[i].x, pb->GetPoints()[i].x);
        EXPECT_EQ(pa->GetPoints()[i].y, pb->GetPoints()[i].y);
    }
    // The arc from 270 to 360 degrees: the lower right quarter, starting at the bottom.
    EXPECT_EQ(pa->GetPoints()[0].x, 500);
    EXPECT_EQ(pa->GetPoints()[0].y, 0);
    EXPECT_EQ(pa->GetPoints()[pa->GetCount() - 1].x, 1000);
    EXPECT_EQ(pa->GetPoints()[pa->GetCount() - 1].y, 500);
}

TEST(WGeoEllipseTest, HandlesSitOnTheAnglesAndDragThem)
{
    WGeoEllipse e({0, 200, 200, 0});
    e.SetAngles(0, 90000000, 1);
    delete e.CreatePath();
    POINT p;
    e.GetHandle(&p, 0);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 100);
    e.GetHandle(&p, 1);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
    // Outside the ellipse: an arc; inside: a pie. The angle is the direction from the centre.
    e.MoveHandle(1, 0, 200);
    EXPECT_EQ(e.GetEndAngle(), 135000000);
    EXPECT_EQ(e.GetClosingKind(), 0);
    e.MoveHandle(0, 100, 40);
    EXPECT_NEAR(e.GetStartAngle(), -90000000, 1);
    EXPECT_EQ(e.GetClosingKind(), 1);
    // The centre itself changes nothing.
    const LONG nStart = e.GetStartAngle();
    e.MoveHandle(0, 100, 100);
    EXPECT_EQ(e.GetStartAngle(), nStart);
}

TEST(WGeoStarTest, StepIsATruncatedShareOfATurn)
{
    struct Case {
        int points, step;
    } cases[] = {{5, 720}, {7, 514}, {3, 1200}, {2, 1800}, {3600, 1}};
    for (const Case& c : cases) {
        WGeoStar star({0, 1000, 1000, 0}, c.points);
        EXPECT_EQ(star.GetPointCount(), c.points);
        EXPECT_EQ(star.GetStepAngle(), c.step);
        EXPECT_EQ(star.HandleCount(), c.points);
    }
    WGeoStar star({0, 1000, 1000, 0});
    EXPECT_EQ(star.SetPointCount(0), 0);
    EXPECT_EQ(star.SetPointCount(1), 0);
    EXPECT_EQ(star.SetPointCount(3601), 0);
    EXPECT_EQ(star.GetPointCount(), 5);
}

TEST(WGeoStarTest, DefaultArmGivesARegularPolygonWithEdgeMidpoints)
{
    WGeoStar star({0, 1000, 1000, 0}, 4);
    std::unique_ptr<WPath> pPath(star.CreatePath());
    // A move-to and two nodes per edge.
    ASSERT_EQ(pPath->GetCount(), 9);
    const POINT* p = pPath->GetPoints();
    EXPECT_EQ(p[0].x, 500);
    EXPECT_EQ(p[0].y, 1000);
    EXPECT_EQ(p[2].x, 0); // vertex 1 lies a quarter turn counter-clockwise, on the left
    EXPECT_EQ(p[2].y, 500);
    EXPECT_NEAR(p[1].x, 250, 1); // the middle of the first edge
    EXPECT_NEAR(p[1].y, 750, 1);
    EXPECT_EQ(p[8].x, 500);
    EXPECT_EQ(p[8].y, 1000);
    EXPECT_TRUE(pPath->GetTypes()[0] & NodeClosed);
    ExpectRect(GeoBounds(star), {0, 1000, 1000, 0});
}

TEST(WGeoStarTest, PullingAHandleInwardMakesEveryArmAStar)
{
    WGeoStar star({0, 1000, 1000, 0}, 5);
    POINT h;
    star.GetHandle(&h, 2);
    // Handle 2 toward the centre: every edge midpoint moves in with it.
    star.MoveHandle(2, 500 + (h.x - 500) / 3, 500 + (h.y - 500) / 3);
    std::unique_ptr<WPath> pPath(star.CreatePath());
    ASSERT_EQ(pPath->GetCount(), 11);
    for (int i = 1; i < 11; i += 2) {
        const POINT& p = pPath->GetPoints()[i];
        double r = std::hypot(p.x - 500.0, p.y - 500.0);
        EXPECT_LT(r, 200) << "node " << i;
    }
    POINT again;
    star.GetHandle(&again, 2);
    EXPECT_NEAR(again.x, 500 + (h.x - 500) / 3, 2);
    EXPECT_NEAR(again.y, 500 + (h.y - 500) / 3, 2);
}

TEST(WGeoPolygonTest, OffsetAndTransformWaitForThePath)
{
    WGeoRect rect({0, 100, 200, 0}, FALSE);
    rect.Offset(10, 20);
    ExpectRect(GeoBounds(rect), {0, 100, 200, 0});
    EXPECT_EQ(rect.IsTransformed(), 1);
    ExpectRect(PathBounds(rect), {10, 120, 210, 20});
    ExpectRect(GeoBounds(rect), {10, 120, 210, 20});
    EXPECT_EQ(rect.ResetTransform(), 1);
    EXPECT_EQ(rect.IsTransformed(), 0);
    ExpectRect(PathBounds(rect), {0, 100, 200, 0});
}

// Every geometry kind: a half turn about a point maps the bounds onto their mirror image, and
// a translation moves them by exactly its offset.
TEST(WGeoShapeTest, TransformsOfEveryKind)
{
    std::vector<std::function<WGeoShape*()>> makers = {
        [] { return new WGeoRect({0, 100, 200, 0}, TRUE); },
        [] { return new WGeoEllipse({-50, 70, 150, -30}); },
        [] { return new WGeoStar({100, 400, 400, 100}, 5); },
        [] {
            WPath* pPath = new WPath;
            pPath->MoveTo(0, 0);
            pPath->CurveTo(10, 90, 60, 120, 150, 30);
            pPath->LineTo(40, -20);
            return new WGeoCurve(pPath);
        },
    };
    for (auto& make : makers) {
        std::unique_ptr<WGeoShape> pGeo(make());
        WorldRect before = PathBounds(*pGeo);
        WAffineMatrix move;
        move.Translate(30, -40);
        pGeo->Transform(move);
        WorldRect moved = PathBounds(*pGeo);
        ExpectRect(moved, {before.left + 30, before.top - 40, before.right + 30, before.bottom - 40});
        WAffineMatrix halfTurn;
        halfTurn.RotateAbout(1800, 1000, 1000);
        pGeo->Transform(halfTurn);
        ExpectRect(PathBounds(*pGeo), {2000 - moved.right, 2000 - moved.bottom, 2000 - moved.left, 2000 - moved.top}, 1);
        ExpectRect(GeoBounds(*pGeo), PathBounds(*pGeo));
    }
}

TEST(WGeoCurveTest, CloneSharesNothingWithItsSource)
{
    WPath* pPath = new WPath;
    pPath->MoveTo(0, 0);
    pPath->LineTo(100, 50);
    WGeoCurve curve(pPath);
    ExpectRect(GeoBounds(curve), {0, 50, 100, 0});
    std::unique_ptr<WGeoShape> pClone(curve.Clone());
    pClone->Offset(5, 5);
    ExpectRect(GeoBounds(*pClone), {5, 55, 105, 5});
    EXPECT_EQ(curve.GetPath()->GetPoints()[1].x, 100);
    ExpectRect(GeoBounds(curve), {0, 50, 100, 0});
    EXPECT_EQ(curve.IsCurve(), 1);
    EXPECT_EQ(WGeoRect({0, 1, 1, 0}, FALSE).IsCurve(), 0);
}

// Stores the geometry as an object and reads it back; the path each makes must be the same,
// and the loaded geometry must store the same bytes again.
template <class T>
void ExpectRoundTrip(T& geometry)
{
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&geometry); });
    WGeoShape* pLoaded = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ReadGeometry(ar, &pLoaded); });
    ASSERT_NE(pLoaded, nullptr);
    std::unique_ptr<WGeoShape> owner(pLoaded);
    EXPECT_EQ(pLoaded->GetRuntimeClass(), geometry.GetRuntimeClass());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(pLoaded); }), bytes);
    ExpectRect(GeoBounds(*pLoaded), GeoBounds(geometry));
    std::unique_ptr<WPath> a(geometry.CreatePath()), b(pLoaded->CreatePath());
    ASSERT_EQ(a->GetCount(), b->GetCount());
    for (int i = 0; i < a->GetCount(); ++i) {
        EXPECT_EQ(a->GetPoints()[i].x, b->GetPoints()[i].x);
        EXPECT_EQ(a->GetPoints()[i].y, b->GetPoints()[i].y);
        EXPECT_EQ(a->GetTypes()[i], b->GetTypes()[i]);
    }
}

TEST(WGeoShapeTest, StoredFormsRoundTrip)
{
    WAffineMatrix skew;
    skew.SkewAbout(150, 0, 10, 10);
    WGeoRect rect({0, 100, 200, 0}, TRUE);
    rect.Transform(skew);
    ExpectRoundTrip(rect);
    WGeoEllipse ellipse({0, 100, 200, 0});
    ellipse.SetAngles(45000000, 200000000, 1);
    ellipse.Transform(skew);
    ExpectRoundTrip(ellipse);
    WGeoStar star({0, 100, 200, 0}, 7);
    star.MoveHandle(0, 100, 70);
    star.Transform(skew);
    ExpectRoundTrip(star);
    WGeoStar plain({0, 1000, 1500, 0}, 7);
    ExpectRoundTrip(plain);
    WPath* pPath = new WPath;
    pPath->MoveTo(1, 2);
    pPath->CurveTo(3, 4, 5, 6, 7, 8);
    WGeoCurve curve(pPath);
    ExpectRoundTrip(curve);
}

TEST(WGeoShapeTest, StoredRectangleBytes)
{
    WGeoRect rect({0, 100, 200, 0}, TRUE);
    Bytes bytes = StoreBytes([&](CArchive& ar) { rect.Serialize(ar); });
    ASSERT_EQ(bytes.size(), 16u + 16u + 48u + 8u);
    const Bytes head = {0, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), head);
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 32), head);
    // The identity matrix: a = 1.0, d = 1.0.
    const Bytes one = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(Bytes(bytes.begin() + 32, bytes.begin() + 40), one);
    EXPECT_EQ(Bytes(bytes.begin() + 64, bytes.begin() + 72), one);
    const Bytes radii = {12, 0, 0, 0, 50, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin() + 80, bytes.end()), radii);
}

} // namespace
