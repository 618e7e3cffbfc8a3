// Graphic shapes: construction, bounds and drawn bounds with the outline, hit tests, undo and
// redo of geometry, fill, outline and centre changes, editing geometries, breaking apart,
// stored forms (exact bytes, round trips, damaged streams) and drawn pixels.
#include "graphics/graphicshape.h"

#include "fills/blocklists.h"
#include "fills/fillhandle.h"
#include "gdiutils/gdiutils.h"
#include "foundation/mem.h"
#include "graphics/geocurve.h"
#include "graphics/geoellipse.h"
#include "graphics/georect.h"
#include "graphics/geostar.h"
#include "graphics/path.h"
#include "graphics/transactionlist.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/lists.h"
#include "tests/graphics/testobjects.h"
#include "tests/support/archivebytes.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

void ExpectRect(const WorldRect& actual, const WorldRect& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

WorldRect BoundsOf(const WGraphicObject& object)
{
    WorldRect r;
    object.GetBounds(&r);
    return r;
}

POINT CenterOf(const WGraphicObject& object)
{
    POINT p;
    object.GetCenter(&p);
    return p;
}

ColorValue Rgb(BYTE red, BYTE green, BYTE blue)
{
    return ColorValue{ClrModelRGB, ClrPaletteUser, 0, {blue, green, red, 0}};
}

WOutlineHandle* OutlineOfWidth(LONG nWidth)
{
    WOutlineHandle* pOutline = new WOutlineHandle(TRUE);
    (void)pOutline->SetWidth(nWidth);
    return pOutline;
}

// Shapes need the memory manager for their fill and outline attributes; every attribute a
// test makes must be gone again at its end.
class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override { MemInit(); }
    void TearDown() override
    {
        for (WGraphicObject* pObject : m_objects)
            pObject->Release();
        EXPECT_EQ(WRCOutlineList::DefaultList().GetCount(), m_nOutlines);
        EXPECT_EQ(WRCFillList::DefaultList().GetCount(), m_nFills);
        FillFreeBlockLists();
        MemTerm();
    }

    // A shape released at the end of the test.
    WGraphicShape* Keep(WGraphicShape* pShape)
    {
        m_objects.push_back(pShape);
        return pShape;
    }
    WGraphicShape* Rectangle(const WorldRect& rect)
    {
        return Keep(new WGraphicShape(new WGeoRect(rect, FALSE), TRUE, nullptr, nullptr));
    }

    std::vector<WGraphicObject*> m_objects;
    LONG m_nOutlines = WRCOutlineList::DefaultList().GetCount();
    LONG m_nFills = WRCFillList::DefaultList().GetCount();
};

TEST_F(ShapeTest, NewShapeHasPathBoundsAndCentre)
{
    WGraphicShape* pShape = Rectangle({0, 100, 201, -7});
    ASSERT_TRUE(pShape->HasPath());
    ExpectRect(BoundsOf(*pShape), {0, 100, 201, -7});
    EXPECT_EQ(CenterOf(*pShape).x, 100);
    EXPECT_EQ(CenterOf(*pShape).y, 46);
    EXPECT_EQ(pShape->GetFillHandle()->GetType(), FillTypeUniform);
    EXPECT_EQ(pShape->GetOutlineHandle()->GetFlags() & OutlineKindMask, OutlineKindSolid);
    // Centres truncate toward zero.
    WGraphicShape* pLeft = Rectangle({-201, 0, 0, -101});
    EXPECT_EQ(CenterOf(*pLeft).x, -100);
    EXPECT_EQ(CenterOf(*pLeft).y, -50);
    // Without defaults the shape takes the handles it is given, none included.
    WGraphicShape* pBare = Keep(new WGraphicShape(new WGeoRect({0, 10, 10, 0}, FALSE), FALSE, nullptr, nullptr));
    EXPECT_EQ(pBare->GetFillHandle(), nullptr);
    EXPECT_EQ(pBare->GetOutlineHandle(), nullptr);
}

TEST_F(ShapeTest, DrawnBoundsTakeHalfTheOutlineWidth)
{
    struct Case {
        LONG width;
        WorldRect drawn;
    } cases[] = {{50, {-25, 125, 225, -25}}, {51, {-25, 125, 225, -25}}, {1, {0, 100, 200, 0}},
                 {200, {-100, 200, 300, -100}}};
    for (const Case& c : cases) {
        WGraphicShape* pShape =
            Keep(new WGraphicShape(new WGeoRect({0, 100, 200, 0}, FALSE), FALSE, nullptr, OutlineOfWidth(c.width)));
        ExpectRect(BoundsOf(*pShape), {0, 100, 200, 0});
        ExpectRect(pShape->GetDrawnBounds(), c.drawn);
    }
    // A new outline brings its own width to the drawn bounds at once.
    WGraphicShape* pShape = Rectangle({0, 100, 200, 0});
    pShape->SetOutlineHandle(OutlineOfWidth(100));
    ExpectRect(pShape->GetDrawnBounds(), {-50, 150, 250, -50});
    ExpectRect(BoundsOf(*pShape), {0, 100, 200, 0});
}

TEST_F(ShapeTest, HitTestsFollowFillAndOutline)
{
    enum Fill { Filled, Unfilled };
    struct Case {
        Fill fill;
        LONG outlineWidth; // 0: no outline at all
        LONG x, y, d;
        int hit;
    } cases[] = {
        {Filled, 20, 100, 50, 0, 1},    // inside a filled shape
        {Unfilled, 20, 100, 50, 0, 0},  // inside but unfilled: only the outline hits
        {Unfilled, 20, 205, 50, 0, 1},  // within half the outline width of the edge
        {Unfilled, 20, 211, 50, 0, 0},  // beyond it
        {Unfilled, 20, 211, 50, 1, 1},  // the pick tolerance reaches it
        {Unfilled, 0, 200, 50, 5, 0},   // neither fill nor outline: never hit
        {Filled, 0, 200, 50, 5, 0},     // on the edge of a fill without outline
        {Filled, 0, 199, 50, 0, 1},
    };
    for (const Case& c : cases) {
        WFillHandle* pFill = new WFillHandle(c.fill == Filled);
        WOutlineHandle* pOutline = c.outlineWidth ? OutlineOfWidth(c.outlineWidth) : new WOutlineHandle(FALSE);
        WGraphicShape* pShape = Keep(new WGraphicShape(new WGeoRect({0, 100, 200, 0}, FALSE), FALSE, pFill, pOutline));
        EXPECT_EQ(pShape->HitTest(c.x, c.y, c.d, c.d), c.hit) << c.x << "," << c.y << " width " << c.outlineWidth;
        if (c.d == 0) {
            EXPECT_EQ(pShape->HitTestPoint(c.x, c.y, 0), c.hit);
        }
    }
}

TEST_F(ShapeTest, OutlineHitTestTriesTheRectangleAcrossTheWidth)
{
    struct Case {
        LONG width;
        WorldRect rect;
        int hit;
    } cases[] = {
        {1, {198, 50, 199, 49}, 1},  // one unit to the right meets the edge at x = 200
        {1, {197, 50, 198, 49}, 0},
        {1, {100, 98, 101, 97}, 0},
        {1, {100, 99, 101, 98}, 1},  // one unit up meets the top
        {20, {190, 50, 194, 49}, 1}, // right by width - half
        {20, {180, 50, 185, 49}, 0},
        {20, {211, 50, 215, 49}, 0},
        {20, {208, 50, 215, 49}, 1}, // left by half
    };
    for (const Case& c : cases) {
        WGraphicShape* pShape = Keep(
            new WGraphicShape(new WGeoRect({0, 100, 200, 0}, FALSE), FALSE, nullptr, OutlineOfWidth(c.width)));
        EXPECT_EQ(pShape->HitTestOutline(0, 0, c.rect), c.hit) << c.rect.left << " width " << c.width;
    }
    // Without an outline only the rectangle's own place counts.
    WGraphicShape* pNone =
        Keep(new WGraphicShape(new WGeoRect({0, 100, 200, 0}, FALSE), FALSE, nullptr, new WOutlineHandle(FALSE)));
    EXPECT_EQ(pNone->HitTestOutline(0, 0, {198, 50, 199, 49}), 0);
    EXPECT_EQ(pNone->HitTestOutline(0, 0, {199, 50, 201, 49}), 1);
}

// A shape attached to a history of steps 1, 2, ...
class ShapeHistoryTest : public ShapeTest {
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        m_pShape = Rectangle({0, 100, 200, 0});
        m_pShape->SetTransactionList(m_pHistory.get());
    }
    void TearDown() override
    {
        m_pHistory.reset();
        ShapeTest::TearDown();
    }
    void Step() { m_pHistory->Add(new WTransaction(++m_nStep, 0)); }

    std::unique_ptr<WTransactionList> m_pHistory = std::make_unique<WTransactionList>();
    WGraphicShape* m_pShape = nullptr;
    LONG m_nStep = 0;
};

TEST_F(ShapeHistoryTest, UndoOfOffsetAndTransformRestoresGeometryAndCentre)
{
    Step();
    m_pShape->Offset(10, 20);
    ExpectRect(BoundsOf(*m_pShape), {10, 120, 210, 20});
    Step();
    WAffineMatrix turn;
    turn.RotateAbout(900, 0, 0);
    EXPECT_EQ(m_pShape->Transform(turn), 1);
    ExpectRect(BoundsOf(*m_pShape), {-120, 210, -20, 10});
    EXPECT_EQ(CenterOf(*m_pShape).x, -70);
    EXPECT_EQ(CenterOf(*m_pShape).y, 110);
    EXPECT_EQ(m_pShape->IsTransformed(), 1);

    m_pHistory->Undo();
    ExpectRect(BoundsOf(*m_pShape), {10, 120, 210, 20});
    EXPECT_EQ(CenterOf(*m_pShape).x, 110);
    m_pHistory->Undo();
    ExpectRect(BoundsOf(*m_pShape), {0, 100, 200, 0});
    EXPECT_EQ(CenterOf(*m_pShape).y, 50);
    EXPECT_EQ(m_pShape->IsTransformed(), 0);
    m_pHistory->Redo();
    m_pHistory->Redo();
    ExpectRect(BoundsOf(*m_pShape), {-120, 210, -20, 10});
    EXPECT_EQ(CenterOf(*m_pShape).x, -70);
}

TEST_F(ShapeHistoryTest, UndoOfFillOutlineAndCentre)
{
    const FillRecord* pFormerFill = m_pShape->GetFillHandle()->GetRecord();
    const LONG nFormerWidth = m_pShape->GetOutlineHandle()->GetWidth();
    Step();
    ColorValue red = Rgb(255, 0, 0);
    m_pShape->SetFillHandle(WFillHandle::WFillHandleFromColor(&red));
    m_pShape->SetOutlineHandle(OutlineOfWidth(300));
    m_pShape->SetCenter(-5, -6);
    EXPECT_EQ(m_pShape->GetFillHandle()->GetUniformColor()->comp[2], 255);

    m_pHistory->Undo();
    // The fill comes back as the same shared attribute it was.
    EXPECT_EQ(m_pShape->GetFillHandle()->GetRecord(), pFormerFill);
    EXPECT_EQ(m_pShape->GetOutlineHandle()->GetWidth(), nFormerWidth);
    EXPECT_EQ(CenterOf(*m_pShape).x, 100);
    m_pHistory->Redo();
    EXPECT_EQ(m_pShape->GetFillHandle()->GetUniformColor()->comp[2], 255);
    EXPECT_EQ(m_pShape->GetOutlineHandle()->GetWidth(), 300);
    EXPECT_EQ(CenterOf(*m_pShape).y, -6);
    // A removed fill comes back too.
    Step();
    m_pShape->SetFillHandle(nullptr);
    m_pHistory->Undo();
    ASSERT_NE(m_pShape->GetFillHandle(), nullptr);
    EXPECT_EQ(m_pShape->GetFillHandle()->GetUniformColor()->comp[2], 255);
}

TEST_F(ShapeHistoryTest, UndoOfSetGeometryAndConvertToCurve)
{
    Step();
    WGeoEllipse ellipse({0, 50, 50, 0});
    m_pShape->SetGeometry(&ellipse);
    EXPECT_TRUE(m_pShape->IsGeometryKindOf(RUNTIME_CLASS(WGeoEllipse)));
    EXPECT_TRUE(m_pShape->IsGeometryKindOf(RUNTIME_CLASS(WGeoPolygon)));
    ExpectRect(BoundsOf(*m_pShape), {0, 50, 50, 0});
    Step();
    EXPECT_EQ(m_pShape->CanConvertToCurve(), 1);
    EXPECT_EQ(m_pShape->ConvertToCurve(), m_pShape);
    EXPECT_TRUE(m_pShape->IsGeometryKindOf(RUNTIME_CLASS(WGeoCurve)));
    EXPECT_EQ(m_pShape->CanConvertToCurve(), 0);
    ExpectRect(BoundsOf(*m_pShape), {0, 50, 50, 0});

    m_pHistory->Undo();
    EXPECT_TRUE(m_pShape->IsGeometryKindOf(RUNTIME_CLASS(WGeoEllipse)));
    m_pHistory->Undo();
    EXPECT_TRUE(m_pShape->IsGeometryKindOf(RUNTIME_CLASS(WGeoRect)));
    ExpectRect(BoundsOf(*m_pShape), {0, 100, 200, 0});
    m_pHistory->Redo();
    ExpectRect(BoundsOf(*m_pShape), {0, 50, 50, 0});
}

TEST_F(ShapeHistoryTest, EditingGeometryIsNotRecordedAndHidesAnEmptyEdit)
{
    WGeoRect editor({0, 10, 10, 0}, FALSE);
    Step();
    m_pShape->SetEditGeometry(1, &editor);
    EXPECT_EQ(m_pShape->GetGeometry(), &editor);
    ASSERT_NE(m_pShape->GetSavedGeometry(), nullptr);
    // Moving while editing moves the editor's geometry; nothing of it is recorded.
    m_pShape->Offset(5, 5);
    for (const WTransaction::Entry& entry : *m_pHistory->GetAt(0)->FindRecord(m_pShape))
        EXPECT_NE(entry.nId, WGraphicShape::AttrGeometry);
    // The edit's result is stored into the shape's own geometry.
    m_pShape->SetGeometry(&editor);
    m_pShape->SetEditGeometry(0, nullptr);
    EXPECT_EQ(m_pShape->GetSavedGeometry(), nullptr);
    EXPECT_NE(m_pShape->GetGeometry(), &editor);
    m_pShape->UpdatePath();
    ExpectRect(BoundsOf(*m_pShape), {5, 15, 15, 5});
    m_pHistory->Undo();
    ExpectRect(BoundsOf(*m_pShape), {0, 100, 200, 0});
    EXPECT_EQ(CenterOf(*m_pShape).x, 100);
}

TEST_F(ShapeTest, BreakApartGivesOneCurveShapePerSubpathSharingAttributes)
{
    WPath* pPath = new WPath;
    for (LONG x : {0, 100, 200}) {
        pPath->MoveTo(x, 0);
        pPath->LineTo(x + 50, 0);
        pPath->LineTo(x + 50, 50);
        pPath->ClosePath();
    }
    WGraphicShape* pShape = Keep(new WGraphicShape(new WGeoCurve(pPath), TRUE, nullptr, nullptr));
    EXPECT_EQ(pShape->CanBreakApart(), 1);
    std::unique_ptr<CObList> pParts(pShape->BreakApart());
    ASSERT_EQ(pParts->GetCount(), 3);
    LONG x = 0;
    while (!pParts->IsEmpty()) {
        WGraphicShape* pPart = Keep(static_cast<WGraphicShape*>(pParts->RemoveHead()));
        EXPECT_TRUE(pPart->IsGeometryKindOf(RUNTIME_CLASS(WGeoCurve)));
        EXPECT_EQ(pPart->CanBreakApart(), 0);
        EXPECT_EQ(BoundsOf(*pPart).left, x);
        EXPECT_TRUE(pPart->GetFillHandle()->SameAs(*pShape->GetFillHandle()));
        EXPECT_TRUE(pPart->GetOutlineHandle()->SameAs(*pShape->GetOutlineHandle()));
        x += 100;
    }
}

TEST_F(ShapeTest, CloneSharesAttributesButNotGeometry)
{
    WGraphicShape* pShape = Rectangle({0, 100, 200, 0});
    pShape->SetLink(42);
    WGraphicShape* pClone = Keep(static_cast<WGraphicShape*>(pShape->Clone()));
    EXPECT_EQ(pClone->m_nRefCount, 1);
    EXPECT_EQ(pClone->GetLink(), 42u);
    EXPECT_TRUE(pClone->GetFillHandle()->SameAs(*pShape->GetFillHandle()));
    EXPECT_NE(pClone->GetGeometry(), pShape->GetGeometry());
    pClone->Offset(1000, 0);
    ExpectRect(BoundsOf(*pShape), {0, 100, 200, 0});
    std::vector<POINT> nodes;
    EXPECT_EQ(pClone->GetPathNodes(nodes), 1);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].x, 1000);
}

// The stored form of a shape with the given geometry class and body and no handles.
Bytes StoredShape(const std::string& geometryClass, const Bytes& geometryBody)
{
    Bytes bytes = Concat({{0xFF, 0xFF, 1, 0, 13, 0}, Text("WGraphicShape"),
                          {0, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0},
                          {0xFF, 0xFF, 1, 0, BYTE(geometryClass.size()), 0}, Text(geometryClass), geometryBody,
                          {0, 0, 0, 0}, {100, 0, 0, 0, 50, 0, 0, 0}});
    return bytes;
}

Bytes Le32(LONG value)
{
    DWORD v = DWORD(value);
    return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}

// The stored identity matrix: six little-endian doubles.
Bytes IdentityMatrix()
{
    Bytes bytes;
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    for (double d : identity) {
        BYTE raw[8];
        std::memcpy(raw, &d, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
    }
    return bytes;
}

// Bounds, unit rectangle and identity matrix of a polygon geometry of the unit square.
Bytes PolygonPart()
{
    return Concat({Le32(0), Le32(1000), Le32(1000), Le32(0), Le32(0), Le32(1000), Le32(1000), Le32(0), IdentityMatrix()});
}

// A stored path of the given nodes.
Bytes PathBytes(std::initializer_list<POINT> points, std::initializer_list<BYTE> types)
{
    Bytes bytes = Concat({Le32(LONG(points.size())), Le32(0), Le32(0), Le32(0), Le32(0), Le32(0), Le32(0)});
    for (const POINT& p : points)
        bytes = Concat({bytes, Le32(p.x), Le32(p.y)});
    bytes.insert(bytes.end(), types.begin(), types.end());
    return bytes;
}

WGraphicShape* LoadShape(const Bytes& bytes)
{
    WGraphicShape* pShape = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pShape; });
    return pShape;
}

TEST_F(ShapeTest, StoredRectangleShapeBytes)
{
    WGraphicShape* pShape = Keep(new WGraphicShape(new WGeoRect({0, 100, 200, 0}, FALSE), FALSE, nullptr, nullptr));
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(pShape); });
    const Bytes body = Concat({Le32(0), Le32(100), Le32(200), Le32(0), Le32(0), Le32(100), Le32(200), Le32(0),
                               IdentityMatrix(), Le32(0), Le32(50)});
    EXPECT_EQ(bytes, StoredShape("WGeoRect", body));
}

TEST_F(ShapeTest, StoredShapesRoundTripWithTheirAttributes)
{
    WGraphicShape* pShapes[3] = {
        Keep(new WGraphicShape(new WGeoRect({0, 100, 200, 0}, TRUE), TRUE, nullptr, nullptr)),
        Keep(new WGraphicShape(new WGeoStar({-50, 50, 50, -50}, 6), FALSE, new WFillHandle(FALSE), OutlineOfWidth(40))),
        Keep(new WGraphicShape(new WGeoEllipse({10, 20, 30, 10}), TRUE, nullptr, nullptr)),
    };
    WAffineMatrix turn;
    turn.RotateAbout(450, 0, 0);
    pShapes[0]->Transform(turn);
    pShapes[0]->SetLink(3);
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        SerializeGraphicObjects(ar, reinterpret_cast<WGraphicObject**>(pShapes), 3);
    });
    WGraphicObject* pLoaded[3] = {};
    WFillHandle::BeginLoad();
    WOutlineHandle::BeginLoad();
    LoadBytes(bytes, [&](CArchive& ar) { SerializeGraphicObjects(ar, pLoaded, 3); });
    WFillHandle::EndLoad();
    WOutlineHandle::EndLoad();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(pLoaded[i], nullptr);
        WGraphicShape* pShape = Keep(static_cast<WGraphicShape*>(pLoaded[i]));
        EXPECT_EQ(pShape->m_nRefCount, 1);
        // The path is not stored, yet the loaded shape has the same path and bounds.
        ASSERT_TRUE(pShape->HasPath());
        ASSERT_EQ(pShape->GetPath()->GetCount(), pShapes[i]->GetPath()->GetCount());
        for (int n = 0; n < pShape->GetPath()->GetCount(); ++n) {
            EXPECT_EQ(pShape->GetPath()->GetPoints()[n].x, pShapes[i]->GetPath()->GetPoints()[n].x);
            EXPECT_EQ(pShape->GetPath()->GetPoints()[n].y, pShapes[i]->GetPath()->GetPoints()[n].y);
        }
        ExpectRect(BoundsOf(*pShape), BoundsOf(*pShapes[i]));
        ExpectRect(pShape->GetDrawnBounds(), pShapes[i]->GetDrawnBounds());
        EXPECT_EQ(pShape->GetLink(), pShapes[i]->GetLink());
        EXPECT_EQ(CenterOf(*pShape).x, CenterOf(*pShapes[i]).x);
        // Loaded attributes join their equals.
        EXPECT_TRUE(pShape->GetFillHandle()->SameAs(*pShapes[i]->GetFillHandle()));
        EXPECT_TRUE(pShape->GetOutlineHandle()->SameAs(*pShapes[i]->GetOutlineHandle()));
    }
}

TEST_F(ShapeTest, DamagedStoredShapesFailWithTheArchiveException)
{
    const Bytes arm = PathBytes({{0, 0}, {0, 500}, {0, 1000}}, {0x04, 0x44, 0x44});
    struct Case {
        const char* defect;
        Bytes bytes;
    } cases[] = {
        {"star with no points", StoredShape("WGeoStar", Concat({PolygonPart(), arm, Le32(0)}))},
        {"star with one point", StoredShape("WGeoStar", Concat({PolygonPart(), arm, Le32(1)}))},
        {"star with a negative count", StoredShape("WGeoStar", Concat({PolygonPart(), arm, Le32(-5)}))},
        {"star beyond a step of a tenth of a degree", StoredShape("WGeoStar", Concat({PolygonPart(), arm, Le32(3601)}))},
        {"star arm of one node", StoredShape("WGeoStar", Concat({PolygonPart(), PathBytes({{0, 0}}, {0x04}), Le32(5)}))},
        {"star arm whose ends meet",
         StoredShape("WGeoStar", Concat({PolygonPart(), PathBytes({{7, 7}, {0, 500}, {7, 7}}, {0x04, 0x44, 0x44}), Le32(5)}))},
        {"star arm with a negative node count", StoredShape("WGeoStar", Concat({PolygonPart(), Le32(-1), Bytes(24), Le32(5)}))},
        {"star arm longer than the stream", StoredShape("WGeoStar", Concat({PolygonPart(), Le32(0x10000000), Bytes(24)}))},
        {"star arm with a stray control node",
         StoredShape("WGeoStar", Concat({PolygonPart(), PathBytes({{0, 0}, {0, 500}}, {0x04, 0xC0}), Le32(5)}))},
        {"rectangle radius above its maximum", StoredShape("WGeoRect", Concat({PolygonPart(), Le32(600), Le32(500)}))},
        {"rectangle maximum beyond any extent", StoredShape("WGeoRect", Concat({PolygonPart(), Le32(0), Le32(-1)}))},
        {"geometry of a class that is no geometry", StoredShape("WFillHandle", Bytes{0, 0})},
        {"geometry of an unknown class", StoredShape("WGeoBlob", PolygonPart())},
        {"matrix that is not a number",
         StoredShape("WGeoRect", Concat({Le32(0), Le32(1000), Le32(1000), Le32(0), Le32(0), Le32(1000), Le32(1000),
                                         Le32(0), Bytes(6, 0), Bytes{0xF8, 0x7F}, Bytes(40, 0), Le32(0), Le32(500)}))},
        {"curve path cut short", StoredShape("WGeoCurve", Concat({Le32(0), Le32(0), Le32(0), Le32(0), Le32(3), Bytes(24)}))},
    };
    for (const Case& c : cases)
        EXPECT_THROW(LoadShape(c.bytes), CArchiveException) << c.defect;
    // The same streams made sound load.
    WGraphicShape* pStar = Keep(LoadShape(StoredShape("WGeoStar", Concat({PolygonPart(), arm, Le32(5)}))));
    EXPECT_EQ(pStar->GetPath()->GetCount(), 11);
    WGraphicShape* pRect = Keep(LoadShape(StoredShape("WGeoRect", Concat({PolygonPart(), Le32(500), Le32(500)}))));
    ExpectRect(BoundsOf(*pRect), {0, 1000, 1000, 0});

    // Every truncation of a whole shape with its attributes fails the same way.
    WGraphicShape* pShape = Keep(new WGraphicShape(new WGeoStar({0, 100, 100, 0}, 5), TRUE, nullptr, nullptr));
    Bytes whole = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(pShape); });
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_THROW(LoadShape(Bytes(whole.begin(), whole.begin() + n)), CArchiveException) << n << " bytes";
    WGraphicShape* pWhole = Keep(LoadShape(whole));
    EXPECT_EQ(static_cast<WGeoStar*>(pWhole->GetGeometry())->GetPointCount(), 5);
}

TEST_F(ShapeTest, AListWithAnObjectThatIsNoGraphicFailsAndKeepsNothing)
{
    WGraphicShape* pShape = Keep(new WGraphicShape(new WGeoRect({0, 100, 200, 0}, TRUE), TRUE, nullptr, nullptr));
    WGeoRect notAGraphic({0, 1, 1, 0}, FALSE);
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar << static_cast<const CObject*>(pShape) << static_cast<const CObject*>(&notAGraphic);
    });
    WGraphicObject* pLoaded[2] = {};
    EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { SerializeGraphicObjects(ar, pLoaded, 2); }), CArchiveException);
    // The shape read first went with the failed load: its attributes are gone again (the
    // fixture counts them), and the caller holds nothing.
    EXPECT_EQ(pLoaded[0], nullptr);
    EXPECT_EQ(pLoaded[1], nullptr);
}

TEST_F(ShapeTest, FitToRectStretchesTheShapeOntoTheRectangle)
{
    WGraphicShape* pShape = Rectangle({0, 100, 200, 0});
    pShape->FitToRect({10, 60, 110, 10});
    ExpectRect(BoundsOf(*pShape), {10, 60, 110, 10});
    EXPECT_EQ(CenterOf(*pShape).x, 60);
    EXPECT_EQ(CenterOf(*pShape).y, 35);
}

// Shapes drawn through the output pipeline onto a small white bitmap. The scaled device
// context maps world units one to one, y down, so world y = device row.
class ShapeDrawTest : public ShapeTest {
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        m_sdc = SdcCreateCompatibleDC(nullptr);
        ASSERT_NE(m_sdc, nullptr);
        m_hBitmap = CreateBitmap(24, 24, 1, 32, nullptr);
        m_hOld = SelectObject(m_sdc->hdc, m_hBitmap);
        PatBlt(m_sdc->hdc, 0, 0, 24, 24, WHITENESS);
        ASSERT_TRUE(m_library.IsStarted());
        ASSERT_EQ(GduInitDrawContext(&m_context, m_sdc, nullptr), 1);
        m_pipeline = UdxOpen(UdxDeviceDisplay, &m_context);
        ASSERT_NE(m_pipeline, nullptr);
    }
    void TearDown() override
    {
        UdxClose(m_pipeline);
        SelectObject(m_sdc->hdc, m_hOld);
        DeleteObject(m_hBitmap);
        SdcDeleteDC(m_sdc);
        ShapeTest::TearDown();
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(m_sdc->hdc, x, y); }
    WGraphicShape* Shape(WGeoShape* pGeometry)
    {
        ColorValue red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
        WOutlineHandle* pOutline = OutlineOfWidth(1);
        (void)pOutline->SetColor(&blue);
        return Keep(new WGraphicShape(pGeometry, FALSE, WFillHandle::WFillHandleFromColor(&red), pOutline));
    }

    UdxTestLibrary m_library;
    ScaledDC* m_sdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    GduDrawContext m_context = {};
    WUdxHead* m_pipeline = nullptr;
};

const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

TEST_F(ShapeDrawTest, RectangleDrawsFillInsideAndOutlineOnItsEdges)
{
    WGraphicShape* pShape = Shape(new WGeoRect({4, 16, 20, 4}, FALSE));
    pShape->Draw(m_pipeline, nullptr, nullptr, nullptr);
    struct Probe {
        int x, y;
        COLORREF colour;
    } probes[] = {{10, 10, kRed}, {5, 5, kRed}, {4, 10, kBlue}, {12, 4, kBlue}, {20, 10, kBlue},
                  {12, 16, kBlue}, {2, 10, kWhite}, {22, 10, kWhite}, {12, 18, kWhite}, {12, 2, kWhite}};
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    // The drawn extent becomes the drawn bounds.
    ExpectRect(pShape->GetDrawnBounds(), {4, 16, 20, 4});
}

TEST_F(ShapeDrawTest, EllipseLeavesItsCornersAndMatrixMovesTheDrawing)
{
    WGraphicShape* pShape = Shape(new WGeoEllipse({0, 20, 20, 0}));
    WAffineMatrix move;
    move.Translate(2, 2);
    pShape->Draw(m_pipeline, &move, nullptr, nullptr);
    EXPECT_EQ(Pixel(12, 12), kRed);
    EXPECT_EQ(Pixel(3, 3), kWhite);
    EXPECT_EQ(Pixel(21, 21), kWhite);
    EXPECT_EQ(Pixel(2, 12), kBlue);
    EXPECT_EQ(Pixel(12, 22), kBlue);
    EXPECT_EQ(Pixel(1, 12), kWhite);
    // The shape itself did not move.
    ExpectRect(BoundsOf(*pShape), {0, 20, 20, 0});
}

TEST_F(ShapeDrawTest, AlternateDrawingIsBlackAndEditingWithoutGeometryHides)
{
    WGraphicShape* pShape = Shape(new WGeoRect({4, 16, 20, 4}, FALSE));
    pShape->SetEditGeometry(1, nullptr);
    pShape->Draw(m_pipeline, nullptr, nullptr, nullptr);
    EXPECT_EQ(Pixel(10, 10), kWhite);
    pShape->SetEditGeometry(0, nullptr);
    pShape->DrawAlternate(m_pipeline, nullptr);
    EXPECT_EQ(Pixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(4, 10), RGB(0, 0, 0));
    // The shape's own attributes are untouched.
    EXPECT_EQ(pShape->GetFillHandle()->GetUniformColor()->comp[2], 255);
}

} // namespace
