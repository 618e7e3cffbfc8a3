// The graphic object base: bounds corrections, hit tests on y-up bounds, rectangle tests, undo
// of bounds and link word, and its stored form.
#include "graphics/graphicobject.h"

#include "fills/fillhandle.h"

#include "graphics/transactionlist.h"
#include "platform/framework/archive.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The least concrete graphic object.
class PlainGraphic : public WGraphicObject {
public:
    WGraphicObject* Clone() const override
    {
        PlainGraphic* pCopy = new PlainGraphic;
        pCopy->CopyMembers(*this);
        return pCopy;
    }
};

bool SameRect(const WorldRect& a, const WorldRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

WorldRect BoundsOf(const WGraphicObject& object)
{
    WorldRect r;
    object.GetBounds(&r);
    return r;
}

TEST(WGraphicObjectTest, ZeroWidthOrHeightGetsOneUnit)
{
    struct Case {
        WorldRect given, stored;
    } cases[] = {
        {{0, 10, 20, 0}, {0, 10, 20, 0}},
        {{0, 5, 20, 5}, {0, 6, 20, 5}},
        {{7, 10, 7, 0}, {7, 10, 8, 0}},
        {{3, 3, 3, 3}, {3, 4, 4, 3}},
    };
    for (const Case& c : cases) {
        PlainGraphic g;
        g.SetBounds(c.given);
        EXPECT_TRUE(SameRect(BoundsOf(g), c.stored)) << c.given.left << "," << c.given.top;
        EXPECT_TRUE(SameRect(g.GetDrawnBounds(), c.stored));
        g.SetDrawnBounds(c.given);
        EXPECT_TRUE(SameRect(g.GetDrawnBounds(), c.stored));
    }
}

TEST(WGraphicObjectTest, HitTestIsInclusiveAtTheSmallerEdgesOfYUpBounds)
{
    PlainGraphic g;
    g.SetBounds({0, 100, 200, 0});
    struct Case {
        LONG x, y, dx, dy;
        int hit;
    } cases[] = {
        {0, 0, 0, 0, 1},     {199, 99, 0, 0, 1}, {200, 50, 0, 0, 0}, {50, 100, 0, 0, 0},
        {-1, 50, 0, 0, 0},   {-1, 50, 1, 0, 1},  {50, 104, 0, 5, 1}, {50, 105, 0, 5, 0},
        {100, -3, 0, 3, 1},  {100, -4, 0, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.HitTest(c.x, c.y, c.dx, c.dy), c.hit) << c.x << "," << c.y << " d " << c.dx << "," << c.dy;
        if (c.dx == 0 && c.dy == 0) {
            EXPECT_EQ(g.HitTestPoint(c.x, c.y, 0), c.hit);
        }
    }
}

TEST(WGraphicObjectTest, InsideAndIntersectingRectangles)
{
    PlainGraphic g;
    g.SetBounds({10, 50, 40, 20});
    EXPECT_EQ(g.IsInsideRect({10, 50, 40, 20}), 1);
    EXPECT_EQ(g.IsInsideRect({11, 50, 40, 20}), 0);
    EXPECT_EQ(g.IsInsideRect({0, 49, 100, 0}), 0);
    // Touching is not intersecting, whichever way round the rectangle is given.
    EXPECT_EQ(g.IntersectsRect({40, 50, 60, 20}), 0);
    EXPECT_EQ(g.IntersectsRect({39, 50, 60, 20}), 1);
    EXPECT_EQ(g.IntersectsRect({60, 20, 39, 50}), 1);
    EXPECT_EQ(g.IntersectsRect({0, 20, 100, 0}), 0);
}

TEST(WGraphicObjectTest, MovesShiftBoundsAndDrawnBoundsTogether)
{
    PlainGraphic g;
    g.SetBounds({10, 50, 40, 20});
    g.SetDrawnBounds({5, 55, 45, 15});
    g.MoveTo(100, 200);
    EXPECT_TRUE(SameRect(BoundsOf(g), {100, 200, 130, 170}));
    EXPECT_TRUE(SameRect(g.GetDrawnBounds(), {95, 205, 135, 165}));
    g.Offset(-100, -200);
    EXPECT_TRUE(SameRect(BoundsOf(g), {0, 0, 30, -30}));
    // The base cannot transform, so fitting it to a rectangle leaves it.
    g.FitToRect({0, 100, 100, 0});
    EXPECT_TRUE(SameRect(BoundsOf(g), {0, 0, 30, -30}));
}

TEST(WGraphicObjectTest, UndoRestoresBoundsDrawnBoundsAndLink)
{
    WTransactionList history;
    PlainGraphic* pGraphic = new PlainGraphic;
    pGraphic->SetTransactionList(&history);
    history.Add(new WTransaction(1, 0));
    pGraphic->SetBounds({0, 10, 10, 0});
    pGraphic->SetLink(7);
    history.Add(new WTransaction(2, 0));
    pGraphic->SetBounds({5, 20, 30, 0});
    pGraphic->SetDrawnBounds({0, 30, 40, -10});
    pGraphic->SetLink(9);

    history.Undo();
    EXPECT_TRUE(SameRect(BoundsOf(*pGraphic), {0, 10, 10, 0}));
    EXPECT_TRUE(SameRect(pGraphic->GetDrawnBounds(), {0, 10, 10, 0}));
    EXPECT_EQ(pGraphic->GetLink(), 7u);
    history.Redo();
    EXPECT_TRUE(SameRect(BoundsOf(*pGraphic), {5, 20, 30, 0}));
    EXPECT_EQ(pGraphic->GetLink(), 9u);
    history.Undo();
    history.Undo();
    EXPECT_TRUE(SameRect(BoundsOf(*pGraphic), {0, 0, 0, 0}));
    EXPECT_EQ(pGraphic->GetLink(), 0u);
    // The recorded bound copies go with the history.
    history.Clear();
    EXPECT_EQ(pGraphic->m_nRefCount, 1);
    pGraphic->Release();
}

TEST(WGraphicObjectTest, StoredFormIsBoundsThenLink)
{
    PlainGraphic g;
    g.SetBounds({-1, 2, 3, -4});
    g.SetDrawnBounds({-10, 20, 30, -40});
    g.SetLink(0x01020304);
    Bytes bytes = StoreBytes([&](CArchive& ar) { g.Serialize(ar); });
    const Bytes expected = {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1};
    EXPECT_EQ(bytes, expected);

    PlainGraphic loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(SameRect(BoundsOf(loaded), {-1, 2, 3, -4}));
    EXPECT_TRUE(SameRect(loaded.GetDrawnBounds(), {-1, 2, 3, -4}));
    EXPECT_EQ(loaded.GetLink(), 0x01020304u);
}

} // namespace

TEST(WGraphicObjectTest, AnObjectWithoutFillOrOutlineGivesBackTheHandlesItIsGiven)
{
    PlainGraphic object;
    WFillHandle fill(TRUE);
    WOutlineHandle outline(TRUE);
    const LONG nFillUses = fill.GetAttribute()->m_nRefCount;
    const LONG nOutlineUses = outline.GetAttribute()->m_nRefCount;
    object.SetFillHandle(WFillHandle::WFillHandleCopy(fill));
    object.SetOutlineHandle(WOutlineHandle::WOutlineHandleCopy(outline));
    EXPECT_EQ(fill.GetAttribute()->m_nRefCount, nFillUses);
    EXPECT_EQ(outline.GetAttribute()->m_nRefCount, nOutlineUses);
}
