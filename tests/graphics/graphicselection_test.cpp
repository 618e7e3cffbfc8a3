// Selections: selecting and toggling within the current group, selecting all of a class, hit
// tests through nested groups, deleting with undo, combining into one curve, conversion to
// curves and the questions answered for exactly one or the first selected object.
#include "graphics/graphicselection.h"

#include "fills/blocklists.h"
#include "fills/rclists.h"
#include "foundation/mem.h"
#include "graphics/affinematrix.h"
#include "graphics/geocurve.h"
#include "graphics/georect.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "graphics/transactionlist.h"
#include "tests/graphics/groupobjects.h"
#include "tests/graphics/testobjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A drawing (the root group, released at the end) with a history and an observer for new
// objects. Every fill and outline attribute a test makes must be gone again at its end.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemInit();
        m_nOutlines = WRCOutlineList::DefaultList().GetCount();
        m_nFills = WRCFillList::DefaultList().GetCount();
        m_pRoot = new WGraphicGroup;
    }
    void TearDown() override
    {
        m_history.Clear();
        m_pRoot->Release();
        EXPECT_EQ(WRCOutlineList::DefaultList().GetCount(), m_nOutlines);
        EXPECT_EQ(WRCFillList::DefaultList().GetCount(), m_nFills);
        FillFreeBlockLists();
        MemTerm();
    }

    BoxObject* Box(const WorldRect& r, WGraphicGroup* pGroup = nullptr)
    {
        auto* pBox = new BoxObject(r);
        (pGroup ? pGroup : m_pRoot)->AddMember(pBox, 1);
        return pBox;
    }
    WGraphicShape* Rectangle(const WorldRect& r)
    {
        auto* pShape = new WGraphicShape(new WGeoRect(r, FALSE), TRUE, nullptr, nullptr);
        m_pRoot->AddMember(pShape, 1);
        return pShape;
    }
    WGraphicGroup* Group(WGraphicGroup* pParent)
    {
        auto* pGroup = new WGraphicGroup;
        pParent->AddMember(pGroup, 1);
        return pGroup;
    }
    void StartStep()
    {
        m_pRoot->SetTransactionList(&m_history);
        m_history.Begin(new WTransaction(1, 0));
    }

    TestObserver m_observer;
    WTransactionList m_history;
    WGraphicGroup* m_pRoot = nullptr;
    LONG m_nOutlines = 0;
    LONG m_nFills = 0;
};

TEST_F(SelectionTest, SelectingAndTogglingFollowTheCurrentGroup)
{
    BoxObject* a = Box({0, 1, 1, 0});
    BoxObject* b = Box({0, 1, 1, 0});
    WGraphicGroup* g = Group(m_pRoot);
    BoxObject* c = Box({0, 1, 1, 0}, g);
    WGraphicSelection selection(nullptr, nullptr, m_pRoot);
    EXPECT_EQ(selection.OwnsMembers(), 0);
    EXPECT_EQ(selection.GetCurrentGroup(), nullptr);
    struct Step {
        const char* what;
        WGraphicObject* pObject;
        WGraphicGroup* pGroup;
        int toggle;
        int result;
        Objects selected;
        WGraphicGroup* pCurrent;
    } steps[] = {
        {"select a", a, m_pRoot, 0, 1, {a}, m_pRoot},
        {"select b alone", b, m_pRoot, 0, 1, {b}, m_pRoot},
        {"toggle a on", a, m_pRoot, 1, 1, {b, a}, m_pRoot},
        {"select a again keeps both", a, m_pRoot, 0, 1, {b, a}, m_pRoot},
        {"toggle b off", b, m_pRoot, 1, 0, {a}, m_pRoot},
        {"toggle c of another group", c, g, 1, 1, {a, c}, g},
        {"toggle nothing", nullptr, nullptr, 1, 0, {a, c}, g},
        {"select c again keeps both", c, g, 0, 1, {a, c}, g},
        {"select b alone", b, m_pRoot, 0, 1, {b}, m_pRoot},
        {"select nothing", nullptr, nullptr, 0, 0, {}, nullptr},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(selection.Select(s.pObject, s.pGroup, s.toggle), s.result) << s.what;
        EXPECT_EQ(Order(selection), s.selected) << s.what;
        EXPECT_EQ(selection.GetCurrentGroup(), s.pCurrent) << s.what;
    }
    // The drawing is untouched and the selection holds no references.
    EXPECT_EQ(Order(*m_pRoot), (Objects{a, b, g}));
    EXPECT_EQ(a->m_nRefCount, 1);
}

TEST_F(SelectionTest, SelectAllTakesTheRootMembersOfExactlyTheClass)
{
    WGraphicShape* s1 = Rectangle({0, 1, 1, 0});
    WGraphicGroup* g = Group(m_pRoot);
    BoxObject* box = Box({0, 1, 1, 0});
    WGraphicShape* s2 = Rectangle({0, 1, 1, 0});
    Box({0, 1, 1, 0}, g);
    WGraphicSelection selection(nullptr, nullptr, m_pRoot);
    selection.Select(g->GetMemberAt(0), g, 0);
    selection.SelectAll(RUNTIME_CLASS(WGraphicShape));
    EXPECT_EQ(Order(selection), (Objects{s1, s2}));
    EXPECT_EQ(selection.GetCurrentGroup(), m_pRoot);
    // Derived classes do not count: the box is the only plain graphic object.
    selection.SelectAll(RUNTIME_CLASS(WGraphicObject));
    EXPECT_EQ(Order(selection), (Objects{box}));
    selection.SelectAll(nullptr);
    EXPECT_EQ(Order(selection), (Objects{s1, g, box, s2}));
}

TEST_F(SelectionTest, HitTestsDescendToTheCurrentGroup)
{
    // root: g1 (c, g2 (e)), a under c, b apart.
    WGraphicGroup* g1 = Group(m_pRoot);
    BoxObject* c = Box({0, 10, 10, 0}, g1);
    WGraphicGroup* g2 = Group(g1);
    BoxObject* e = Box({40, 10, 50, 0}, g2);
    BoxObject* a = Box({0, 10, 10, 0});
    BoxObject* b = Box({100, 110, 110, 100});
    WGraphicSelection selection(nullptr, nullptr, m_pRoot);
    struct Case {
        const char* what;
        WGraphicObject* pSelect;
        WGraphicGroup* pCurrent;
        POINT point;
        WGraphicObject* pHit;
        WGraphicGroup* pFoundIn;
    } cases[] = {
        {"no current group", nullptr, nullptr, {5, 5}, g1, m_pRoot},
        {"root current", a, m_pRoot, {5, 5}, g1, m_pRoot},
        {"inside the current group", c, g1, {5, 5}, c, g1},
        {"outside the current group", c, g1, {105, 105}, b, m_pRoot},
        {"two levels down", e, g2, {45, 5}, e, g2},
        {"descent leading elsewhere", e, g2, {5, 5}, g1, m_pRoot},
        {"nothing there", e, g2, {-50, -50}, nullptr, m_pRoot},
    };
    for (const Case& k : cases) {
        selection.Select(k.pSelect, k.pCurrent, 0);
        WGraphicGroup* pFound = nullptr;
        EXPECT_EQ(selection.HitTestCurrentGroup(k.point.x, k.point.y, 0, &pFound), k.pHit) << k.what;
        EXPECT_EQ(pFound, k.pFoundIn) << k.what;
        EXPECT_EQ(selection.HitTestCurrentGroupInflated(k.point.x, k.point.y, 0, 0, &pFound), k.pHit) << k.what;
    }
    // The selection is hit where a selected object of the current group is hit.
    selection.Select(c, g1, 0);
    EXPECT_TRUE(selection.HitTestPoint(5, 5, 0));
    EXPECT_FALSE(selection.HitTestPoint(45, 5, 0));
    EXPECT_TRUE(selection.HitTest(11, 5, 2, 0));
    EXPECT_FALSE(selection.HitTest(105, 105, 0, 0));
    selection.Select(b, m_pRoot, 0);
    EXPECT_FALSE(selection.HitTestPoint(5, 5, 0));
    EXPECT_TRUE(selection.HitTestPoint(105, 105, 0));
}

TEST_F(SelectionTest, DeletingTheSelectionRemovesTheObjectsUndoably)
{
    BoxObject* a = Box({0, 1, 1, 0});
    BoxObject* b = Box({0, 1, 1, 0});
    BoxObject* c = Box({0, 1, 1, 0});
    StartStep();
    WGraphicSelection selection(nullptr, &m_history, m_pRoot);
    selection.Select(c, m_pRoot, 1);
    selection.Select(a, m_pRoot, 1);
    // Emptying the selection alone leaves the drawing as it is.
    selection.RemoveAllMembers(0);
    EXPECT_EQ(Order(*m_pRoot), (Objects{a, b, c}));
    selection.Select(c, m_pRoot, 1);
    selection.Select(a, m_pRoot, 1);
    selection.RemoveAllMembers(1);
    EXPECT_EQ(selection.GetMemberCount(), 0);
    EXPECT_EQ(Order(*m_pRoot), (Objects{b}));
    EXPECT_TRUE(Alive(a));
    EXPECT_TRUE(Alive(c));
    m_history.Undo();
    EXPECT_EQ(Order(*m_pRoot), (Objects{a, b, c}));
    EXPECT_EQ(a->GetAttribute(WUndoableObject::AttrRefCount), 1);
    m_history.Redo();
    EXPECT_EQ(Order(*m_pRoot), (Objects{b}));
    m_history.Clear();
    EXPECT_FALSE(Alive(a));
    EXPECT_FALSE(Alive(c));
    EXPECT_TRUE(Alive(b));
}

TEST_F(SelectionTest, CombiningLeavesOneCurveInFrontSelectedAlone)
{
    WGraphicShape* r1 = Rectangle({0, 10, 10, 0});
    BoxObject* keep = Box({50, 60, 60, 50});
    WGraphicShape* r2 = Rectangle({20, 10, 30, 0});
    StartStep();
    WGraphicSelection selection(&m_observer, &m_history, m_pRoot);
    selection.Select(r1, m_pRoot, 1);
    EXPECT_FALSE(selection.CanCombine());
    selection.Select(r2, m_pRoot, 1);
    ASSERT_TRUE(selection.CanCombine());
    auto* pCurve = static_cast<WGraphicShape*>(selection.Combine());
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(Order(*m_pRoot), (Objects{pCurve, keep}));
    EXPECT_EQ(Order(selection), (Objects{pCurve}));
    EXPECT_TRUE(pCurve->IsGeometryKindOf(RUNTIME_CLASS(WGeoCurve)));
    ASSERT_NE(pCurve->GetPath(), nullptr);
    EXPECT_EQ(pCurve->GetPath()->CountSubpaths(), 2);
    WorldRect bounds;
    pCurve->GetBounds(&bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, 30);
    EXPECT_NE(pCurve->GetFillHandle(), nullptr);
    EXPECT_EQ(pCurve->GetTransactionList(), &m_history);
    EXPECT_TRUE(pCurve->IsObservedBy(&m_observer, 0));
    // The rectangles wait in the step.
    m_history.Undo();
    EXPECT_EQ(Order(*m_pRoot), (Objects{r1, keep, r2}));
    EXPECT_EQ(r1->GetAttribute(WUndoableObject::AttrRefCount), 1);
    m_history.Redo();
    EXPECT_EQ(Order(*m_pRoot), (Objects{pCurve, keep}));
    pCurve->RemoveObserver(&m_observer);
}

TEST_F(SelectionTest, DeletedObjectsNeverAttachedAreKeptInTheDrawingsHistory)
{
    StartStep();
    // Added after the drawing was attached: the objects have no history of their own.
    BoxObject* a = Box({0, 1, 1, 0});
    BoxObject* b = Box({0, 1, 1, 0});
    WGraphicSelection selection(nullptr, nullptr, m_pRoot);
    m_history.Begin(new WTransaction(2, 0));
    selection.Select(a, m_pRoot, 0);
    selection.RemoveAllMembers(1);
    ASSERT_TRUE(Alive(a));
    EXPECT_EQ(a->GetTransactionList(), &m_history);
    m_history.Undo();
    EXPECT_EQ(Order(*m_pRoot), (Objects{a, b}));
    m_history.Redo();
    EXPECT_EQ(Order(*m_pRoot), (Objects{b}));
}

TEST_F(SelectionTest, NewObjectsGoWithAStepDroppedWhileUndone)
{
    Rectangle({0, 10, 10, 0});
    Rectangle({20, 10, 30, 0});
    BoxObject* box = Box({0, 1, 1, 0});
    box->m_bConvertible = 1;
    StartStep();
    WGraphicSelection selection(&m_observer, &m_history, m_pRoot);
    selection.Select(m_pRoot->GetMemberAt(0), m_pRoot, 0);
    selection.Select(m_pRoot->GetMemberAt(1), m_pRoot, 1);
    WGraphicObject* pCurve = selection.Combine();
    m_history.Undo();
    EXPECT_EQ(pCurve->GetAttribute(WUndoableObject::AttrRefCount), 0);
    m_history.Redo();
    EXPECT_EQ(pCurve->GetAttribute(WUndoableObject::AttrRefCount), 1);
    m_history.Undo();
    // The selection does not hold its members: its owner lets go of what the undo took away,
    // before the curve can be freed.
    selection.Select(nullptr, nullptr, 0);
    m_observer.m_notices.clear();
    // A new step drops the undone one, and with it the curve (the fixture counts its
    // attributes).
    m_history.Begin(new WTransaction(2, 0));
    const std::vector<Notice> gone = {{pCurve, WObject::PhaseGoingAway, WObject::ChangeLastReference},
                                      {pCurve, WObject::PhaseGoingAway, WObject::ChangeDeleted}};
    EXPECT_EQ(m_observer.m_notices, gone);

    selection.Select(box, m_pRoot, 0);
    selection.ConvertToCurve();
    WGraphicObject* pConverted = selection.GetMemberAt(0);
    ASSERT_NE(pConverted, box);
    pConverted->RemoveObserver(&m_observer);
    m_history.Undo();
    m_history.Begin(new WTransaction(3, 0));
    EXPECT_FALSE(Alive(pConverted));
    EXPECT_TRUE(Alive(box));
}

TEST_F(SelectionTest, CombiningWithoutAHistoryReleasesTheObjectsAtOnce)
{
    WGraphicShape* r1 = Rectangle({0, 10, 10, 0});
    WGraphicShape* r2 = Rectangle({20, 10, 30, 0});
    TestObserver watcher;
    r1->AddObserver(&watcher);
    r2->AddObserver(&watcher);
    WGraphicSelection selection(nullptr, nullptr, m_pRoot);
    selection.SelectAll(nullptr);
    WGraphicObject* pCurve = selection.Combine();
    EXPECT_EQ(Order(*m_pRoot), (Objects{pCurve}));
    int nGone = 0;
    for (const Notice& n : watcher.m_notices)
        nGone += n.nPhase == WObject::PhaseGoingAway;
    EXPECT_EQ(nGone, 2);
    // Objects without a path cannot be combined.
    BoxObject* pBox = Box({0, 1, 1, 0});
    pBox->m_bHasPath = 0;
    selection.SelectAll(nullptr);
    EXPECT_FALSE(selection.CanCombine());
    // Nor can anything without a current group.
    WGraphicSelection unset(nullptr, nullptr, m_pRoot);
    EXPECT_EQ(unset.Combine(), nullptr);
}

TEST_F(SelectionTest, ConvertedObjectsTakeTheirSourcesPlaces)
{
    BoxObject* a = Box({0, 1, 1, 0});
    BoxObject* b = Box({2, 3, 3, 2});
    BoxObject* c = Box({4, 5, 5, 4});
    a->m_bConvertible = 1;
    c->m_bConvertible = 1;
    StartStep();
    WGraphicSelection selection(&m_observer, &m_history, m_pRoot);
    EXPECT_FALSE(selection.CanConvertToCurve());
    selection.Select(b, m_pRoot, 1);
    selection.Select(a, m_pRoot, 1);
    EXPECT_FALSE(selection.CanConvertToCurve());
    selection.Select(b, m_pRoot, 1);
    EXPECT_TRUE(selection.CanConvertToCurve());
    selection.Select(b, m_pRoot, 1);
    EXPECT_EQ(selection.ConvertToCurve(), &selection);
    ASSERT_EQ(selection.GetMemberCount(), 2);
    WGraphicObject* pNew = selection.GetMemberAt(0);
    EXPECT_NE(pNew, a);
    EXPECT_EQ(selection.GetMemberAt(1), b);
    EXPECT_EQ(Order(*m_pRoot), (Objects{pNew, b, c}));
    EXPECT_EQ(pNew->GetTransactionList(), &m_history);
    EXPECT_TRUE(pNew->IsObservedBy(&m_observer, 0));
    EXPECT_TRUE(Alive(a));
    m_history.Undo();
    EXPECT_EQ(Order(*m_pRoot), (Objects{a, b, c}));
    EXPECT_EQ(a->GetAttribute(WUndoableObject::AttrRefCount), 1);
    m_history.Redo();
    pNew->RemoveObserver(&m_observer);
    // The step goes: so does the replaced object.
    m_history.Clear();
    EXPECT_FALSE(Alive(a));
    EXPECT_TRUE(Alive(pNew));
}

TEST_F(SelectionTest, QuestionsGoToTheOnlyOrTheFirstSelectedObject)
{
    WGraphicShape* r = Rectangle({0, 10, 10, 0});
    BoxObject* box = Box({0, 1, 1, 0});
    box->m_bTransformed = 1;
    WGraphicSelection selection(nullptr, nullptr, m_pRoot);
    EXPECT_EQ(selection.IsTransformed(), 0);
    EXPECT_EQ(selection.IsGeometryKindOf(RUNTIME_CLASS(WGeoRect)), 0);
    EXPECT_EQ(selection.CloneGeometry(), nullptr);
    selection.SetGeometry(nullptr); // nothing selected: nothing happens
    selection.Select(box, m_pRoot, 0);
    EXPECT_EQ(selection.IsTransformed(), 1);
    selection.Select(r, m_pRoot, 1);
    EXPECT_EQ(selection.IsTransformed(), 0);
    selection.Select(box, m_pRoot, 1);
    selection.Select(box, m_pRoot, 1);
    EXPECT_EQ(Order(selection), (Objects{r, box}));
    EXPECT_EQ(selection.IsGeometryKindOf(RUNTIME_CLASS(WGeoRect)), 1);
    std::unique_ptr<WGeoShape> pGeometry(selection.CloneGeometry());
    EXPECT_NE(pGeometry, nullptr);
    // Acting on the selection moves the selected objects only.
    selection.Offset(100, 0);
    WorldRect moved;
    r->GetBounds(&moved);
    EXPECT_EQ(moved.left, 100);
    box->GetBounds(&moved);
    EXPECT_EQ(moved.left, 100);
    selection.Select(r, m_pRoot, 1);
    selection.Offset(5, 0);
    r->GetBounds(&moved);
    EXPECT_EQ(moved.left, 100);
    box->GetBounds(&moved);
    EXPECT_EQ(moved.left, 105);
}

TEST_F(SelectionTest, CloneRefersToTheSameObjects)
{
    WGraphicGroup* g = Group(m_pRoot);
    BoxObject* a = Box({0, 1, 1, 0}, g);
    BoxObject* b = Box({0, 1, 1, 0}, g);
    WGraphicSelection selection(&m_observer, &m_history, m_pRoot);
    selection.Select(a, g, 1);
    selection.Select(b, g, 1);
    auto* pClone = static_cast<WGraphicSelection*>(selection.Clone());
    EXPECT_EQ(Order(*pClone), (Objects{a, b}));
    EXPECT_EQ(pClone->OwnsMembers(), 0);
    EXPECT_EQ(pClone->GetCurrentGroup(), g);
    EXPECT_EQ(pClone->GetRootGroup(), m_pRoot);
    EXPECT_EQ(pClone->GetNewObjectObserver(), &m_observer);
    EXPECT_EQ(pClone->GetNewObjectHistory(), &m_history);
    pClone->Release();
    EXPECT_TRUE(Alive(a));
    EXPECT_EQ(a->m_nRefCount, 1);
}

} // namespace
