// Graphic groups: stacking order and its changes with undo and redo, bounds as the members'
// union, drawing and hit tests in their orders, centre, transforms and attributes handed to
// the members, references of owned members, and the stored form (exact bytes, round trips,
// damaged and deeply nested streams).
#include "graphics/graphicgroup.h"

#include "fills/blocklists.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "fills/rclists.h"
#include "foundation/mem.h"
#include "graphics/affinematrix.h"
#include "graphics/georect.h"
#include "graphics/graphicshape.h"
#include "graphics/transactionlist.h"
#include "platform/framework/exceptions.h"
#include "tests/graphics/groupobjects.h"
#include "tests/graphics/testobjects.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

Bytes Le32(LONG value)
{
    DWORD v = DWORD(value);
    return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}

Bytes Le16(WORD value)
{
    return {BYTE(value), BYTE(value >> 8)};
}

// The first occurrence of the group class: new-class tag, schema 1, the name.
Bytes GroupClassTag()
{
    return Concat({{0xFF, 0xFF, 1, 0, 13, 0}, Text("WGraphicGroup")});
}

// A group's own data: bounds, link, owns, has centre, centre and the member count.
Bytes GroupBody(WorldRect bounds, LONG owns, LONG hasCentre, POINT centre, WORD count)
{
    return Concat({Le32(bounds.left), Le32(bounds.top), Le32(bounds.right), Le32(bounds.bottom), Le32(0), Le32(owns),
                   Le32(hasCentre), Le32(centre.x), Le32(centre.y), Le16(count)});
}

WGraphicGroup* LoadGroup(const Bytes& bytes)
{
    WGraphicGroup* pGroup = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> reinterpret_cast<CObject*&>(pGroup); });
    if (pGroup)
        ++pGroup->m_nRefCount;
    return pGroup;
}

// Groups of boxes. Shapes need the memory manager for their attributes, and every attribute a
// test makes must be gone again at its end.
class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemInit();
        g_boxEvents.clear();
        m_nOutlines = WRCOutlineList::DefaultList().GetCount();
        m_nFills = WRCFillList::DefaultList().GetCount();
    }
    void TearDown() override
    {
        m_history.Clear();
        for (WGraphicObject* pObject : m_kept)
            pObject->Release();
        EXPECT_EQ(WRCOutlineList::DefaultList().GetCount(), m_nOutlines);
        EXPECT_EQ(WRCFillList::DefaultList().GetCount(), m_nFills);
        FillFreeBlockLists();
        MemTerm();
    }

    template <class T>
    T* Keep(T* pObject)
    {
        m_kept.push_back(pObject);
        return pObject;
    }
    // A group (released at the end) of new boxes, front to back.
    WGraphicGroup* GroupOf(std::initializer_list<WorldRect> boxes, std::vector<BoxObject*>* pBoxes = nullptr)
    {
        WGraphicGroup* pGroup = Keep(new WGraphicGroup);
        for (const WorldRect& r : boxes) {
            auto* pBox = new BoxObject(r);
            pGroup->AddMember(pBox, 1);
            if (pBoxes)
                pBoxes->push_back(pBox);
        }
        return pGroup;
    }
    void Attach(WGraphicGroup* pGroup)
    {
        pGroup->SetTransactionList(&m_history);
        m_history.Begin(new WTransaction(1, 0));
    }

    WTransactionList m_history;
    std::vector<WGraphicObject*> m_kept;
    LONG m_nOutlines = 0;
    LONG m_nFills = 0;
};

TEST_F(GroupTest, NewGroupOwnsItsMembersAndHasValidEmptyBounds)
{
    WGraphicGroup* pGroup = Keep(new WGraphicGroup);
    EXPECT_EQ(pGroup->OwnsMembers(), 1);
    EXPECT_EQ(pGroup->IsBoundsValid(), 1);
    EXPECT_EQ(pGroup->GetFillHandle(), nullptr);
    EXPECT_EQ(pGroup->GetOutlineHandle(), nullptr);
    // Never drawn and changed: the union of no members spans nothing.
    pGroup->AddMember(nullptr, 0);
    pGroup->RemoveAllMembers(0);
    ExpectRect(BoundsOf(*pGroup), {INT_MAX, INT_MIN, INT_MIN, INT_MAX});
    POINT centre;
    pGroup->GetCenter(&centre);
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);
}

TEST_F(GroupTest, MembersGoWhereTheyAreAddedOrInserted)
{
    std::vector<BoxObject*> b;
    WGraphicGroup* pGroup = GroupOf({{0, 1, 1, 0}, {0, 1, 1, 0}}, &b);
    BoxObject* pOutsider = Keep(new BoxObject({0, 1, 1, 0}));
    struct Case {
        const char* what;
        void (WGraphicGroup::*insert)(WGraphicObject*, WGraphicObject*);
        WGraphicObject* pReference;
        std::vector<int> expected; // positions of b[0], b[1] and the new box (2)
    } cases[] = {
        {"in front of the back member", &WGraphicGroup::InsertMemberInFront, b[1], {0, 2, 1}},
        {"behind the front member", &WGraphicGroup::InsertMemberBehind, b[0], {0, 2, 1}},
        {"in front of the front member", &WGraphicGroup::InsertMemberInFront, b[0], {2, 0, 1}},
        {"behind the back member", &WGraphicGroup::InsertMemberBehind, b[1], {0, 1, 2}},
        {"in front of an outsider", &WGraphicGroup::InsertMemberInFront, pOutsider, {2, 0, 1}},
        {"behind an outsider", &WGraphicGroup::InsertMemberBehind, pOutsider, {0, 1, 2}},
        {"in front of nothing", &WGraphicGroup::InsertMemberInFront, nullptr, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        BoxObject* pNew = new BoxObject({0, 1, 1, 0});
        (pGroup->*c.insert)(pNew, c.pReference);
        const WGraphicObject* all[3] = {b[0], b[1], pNew};
        std::vector<const WGraphicObject*> expected;
        for (int index : c.expected)
            expected.push_back(all[index]);
        EXPECT_EQ(Order(*pGroup), expected) << c.what;
        pGroup->RemoveMember(pNew);
        pNew->Release();
    }
    // Adding: at the front without "at back", at the back with it.
    BoxObject* pFront = new BoxObject({0, 1, 1, 0});
    BoxObject* pBack = new BoxObject({0, 1, 1, 0});
    pGroup->AddMember(pFront, 0);
    pGroup->AddMember(pBack, 1);
    EXPECT_EQ(Order(*pGroup), (Objects{pFront, b[0], b[1], pBack}));
}

TEST_F(GroupTest, StackingOperationsMoveOneStepOrAllTheWay)
{
    std::vector<BoxObject*> b;
    WGraphicGroup* pGroup = GroupOf({{0, 1, 1, 0}, {0, 1, 1, 0}, {0, 1, 1, 0}, {0, 1, 1, 0}}, &b);
    BoxObject* pOutsider = Keep(new BoxObject({0, 1, 1, 0}));
    struct Case {
        const char* what;
        bool forward;
        WGraphicObject* pMember;
        int oneStep;
        std::vector<int> expected;
    } cases[] = {
        {"third one step forward", true, b[2], 1, {0, 2, 1, 3}},
        {"third to the front", true, b[2], 0, {2, 0, 1, 3}},
        {"second one step back", false, b[1], 1, {0, 2, 1, 3}},
        {"second to the back", false, b[1], 0, {0, 2, 3, 1}},
        {"front one step forward", true, b[0], 1, {0, 1, 2, 3}},
        {"front to the front", true, b[0], 0, {0, 1, 2, 3}},
        {"back one step back", false, b[3], 1, {0, 1, 2, 3}},
        {"back to the back", false, b[3], 0, {0, 1, 2, 3}},
        {"outsider forward", true, pOutsider, 0, {0, 1, 2, 3}},
        {"outsider back", false, pOutsider, 1, {0, 1, 2, 3}},
    };
    Attach(pGroup);
    for (const Case& c : cases) {
        m_history.Begin(new WTransaction(2, 0));
        if (c.forward)
            pGroup->BringForward(c.pMember, c.oneStep);
        else
            pGroup->SendBackward(c.pMember, c.oneStep);
        std::vector<const WGraphicObject*> expected;
        for (int index : c.expected)
            expected.push_back(b[index]);
        EXPECT_EQ(Order(*pGroup), expected) << c.what;
        bool bMoved = c.expected != std::vector<int>{0, 1, 2, 3};
        // What does not move records nothing.
        EXPECT_EQ(m_history.CurrentTransaction()->IsEmpty(), !bMoved) << c.what;
        m_history.Undo();
        EXPECT_EQ(Order(*pGroup), (Objects{b[0], b[1], b[2], b[3]})) << c.what;
        m_history.Redo();
        EXPECT_EQ(Order(*pGroup), expected) << c.what;
        m_history.Undo();
    }
}

TEST_F(GroupTest, GroupingAndUngroupingUndoAndRedoAsOneStep)
{
    // A drawing of three boxes; the front two are grouped, then the group is taken apart again.
    std::vector<BoxObject*> b;
    WGraphicGroup* pRoot = GroupOf({{0, 10, 10, 0}, {20, 10, 30, 0}, {40, 10, 50, 0}}, &b);
    Attach(pRoot);
    WGraphicGroup* pGroup = new WGraphicGroup;
    pGroup->SetTransactionList(&m_history);
    pRoot->RemoveMember(b[0]);
    pRoot->RemoveMember(b[1]);
    pGroup->AddMember(b[0], 1);
    pGroup->AddMember(b[1], 1);
    pRoot->AddMember(pGroup, 0);
    EXPECT_EQ(Order(*pRoot), (Objects{pGroup, b[2]}));
    ExpectRect(BoundsOf(*pGroup), {0, 10, 30, 0});

    m_history.Undo();
    EXPECT_EQ(Order(*pRoot), (Objects{b[0], b[1], b[2]}));
    EXPECT_EQ(pGroup->GetMemberCount(), 0);
    m_history.Redo();
    EXPECT_EQ(Order(*pRoot), (Objects{pGroup, b[2]}));
    EXPECT_EQ(Order(*pGroup), (Objects{b[0], b[1]}));

    // Ungrouping: the members take the group's place; the emptied group is released, kept for
    // undo by the step.
    m_history.Begin(new WTransaction(3, 0));
    CObList members;
    pGroup->CopyMembersTo(members);
    pGroup->RemoveAllMembers(0);
    pRoot->RemoveMember(pGroup);
    pRoot->AppendMembers(members, 0);
    pGroup->RecordAttribute(WUndoableObject::AttrRefCount);
    pGroup->Release();
    EXPECT_EQ(Order(*pRoot), (Objects{b[0], b[1], b[2]}));
    m_history.Undo();
    EXPECT_EQ(Order(*pRoot), (Objects{pGroup, b[2]}));
    EXPECT_EQ(Order(*pGroup), (Objects{b[0], b[1]}));
    m_history.Redo();
    EXPECT_EQ(Order(*pRoot), (Objects{b[0], b[1], b[2]}));
    for (BoxObject* pBox : b)
        EXPECT_TRUE(Alive(pBox));
}

TEST_F(GroupTest, MemberChangesAreAnnouncedWithChangeCodeThree)
{
    WGraphicGroup* pGroup = GroupOf({{0, 1, 1, 0}});
    TestObserver observer;
    pGroup->AddObserver(&observer);
    observer.m_notices.clear();
    BoxObject* pBox = new BoxObject({0, 1, 1, 0});
    pGroup->AddMember(pBox, 0);
    pGroup->SendBackward(pBox, 0);
    const std::vector<Notice> expected = {{pGroup, 1, 3}, {pGroup, 2, 3},   // add
                                          {pGroup, 1, 3}, {pGroup, 2, 3},   // remove
                                          {pGroup, 1, 3}, {pGroup, 2, 3}};  // insert behind
    EXPECT_EQ(observer.m_notices, expected);
    pGroup->RemoveObserver(&observer);
}

TEST_F(GroupTest, BoundsAreTheUnionUntilDrawnAndAgainAfterAChange)
{
    std::vector<BoxObject*> b;
    WGraphicGroup* pGroup = GroupOf({{0, 10, 10, 0}, {-5, 30, 5, 20}}, &b);
    b[1]->m_nPen = 2;
    EXPECT_EQ(pGroup->IsBoundsValid(), 0);
    ExpectRect(BoundsOf(*pGroup), {-5, 30, 10, 0});

    pGroup->Draw(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(pGroup->IsBoundsValid(), 1);
    ExpectRect(BoundsOf(*pGroup), {-5, 30, 10, 0});
    ExpectRect(pGroup->GetDrawnBounds(), {-7, 32, 10, 0});
    // A member changed behind the group's back: the drawn group keeps its stored bounds.
    b[0]->SetBounds({100, 110, 110, 100});
    ExpectRect(BoundsOf(*pGroup), {-5, 30, 10, 0});
    // A member added through the group: the union is taken afresh every time.
    pGroup->AddMember(new BoxObject({0, -50, 1, -60}), 1);
    ExpectRect(BoundsOf(*pGroup), {-5, 110, 110, -60});
    b[1]->SetBounds({-6, 40, 5, 20});
    ExpectRect(BoundsOf(*pGroup), {-6, 110, 110, -60});
    // A transform through the group also ends the stored bounds.
    pGroup->Draw(nullptr, nullptr, nullptr, nullptr);
    WAffineMatrix shift;
    shift.Translate(1000, 0);
    pGroup->Transform(shift);
    EXPECT_EQ(pGroup->IsBoundsValid(), 0);
    ExpectRect(BoundsOf(*pGroup), {994, 110, 1110, -60});
}

TEST_F(GroupTest, DrawingGoesBackToFrontAndHitTestsFrontToBack)
{
    std::vector<BoxObject*> b;
    // Three overlapping boxes; the point (5, 5) lies in the front two.
    WGraphicGroup* pGroup = GroupOf({{0, 10, 10, 0}, {2, 8, 8, 2}, {-100, 100, -50, 50}}, &b);
    pGroup->Draw(nullptr, nullptr, nullptr, nullptr);
    const std::vector<BoxEvent> drawn = {{b[2], "draw"}, {b[1], "draw"}, {b[0], "draw"}};
    EXPECT_EQ(g_boxEvents, drawn);

    EXPECT_EQ(pGroup->HitTestMembers(5, 5, 0), b[0]);
    pGroup->BringForward(b[1], 1);
    EXPECT_EQ(pGroup->HitTestMembers(5, 5, 0), b[1]);
    EXPECT_EQ(pGroup->HitTestMembers(-60, 60, 0), b[2]);
    EXPECT_EQ(pGroup->HitTestMembers(20, 20, 0), nullptr);
    EXPECT_EQ(pGroup->HitTestMembersInflated(12, 5, 3, 0), b[0]);
    EXPECT_EQ(pGroup->HitTestMembersInflated(12, 5, 1, 0), nullptr);
    // The group itself: its members' shapes, or with "bounds only" its whole bounds.
    EXPECT_TRUE(pGroup->HitTestPoint(5, 5, 0));
    EXPECT_FALSE(pGroup->HitTestPoint(-20, 20, 0));
    EXPECT_TRUE(pGroup->HitTestPoint(-20, 20, 1));
    EXPECT_TRUE(pGroup->HitTest(12, 5, 3, 0));
    EXPECT_TRUE(pGroup->IntersectsRect({-60, 60, -55, 55}));
    EXPECT_FALSE(pGroup->IntersectsRect({20, 30, 30, 20}));
}

TEST_F(GroupTest, CentreOfOneMemberMovesWithTheGroupOtherwise)
{
    std::vector<BoxObject*> b;
    WGraphicGroup* pOne = GroupOf({{0, 10, 10, 0}}, &b);
    pOne->SetCenter(1000, 1000); // handed to the member, which keeps its own centre
    POINT c;
    pOne->GetCenter(&c);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(pOne->HasCentre(), 0);

    WGraphicGroup* pTwo = GroupOf({{-11, 0, -10, -7}, {0, 0, 0, 0}});
    pTwo->GetCenter(&c);
    EXPECT_EQ(c.x, -5); // (-11 + 0) / 2 truncates towards zero
    EXPECT_EQ(c.y, -3);
    Attach(pTwo);
    pTwo->SetCenter(7, 8);
    pTwo->Offset(10, -20);
    pTwo->GetCenter(&c);
    EXPECT_EQ(c.x, 17);
    EXPECT_EQ(c.y, -12);
    ExpectRect(BoundsOf(*pTwo), {-1, -19, 11, -27});
    WAffineMatrix turn;
    turn.RotateAbout(900, 0, 0);
    pTwo->Transform(turn);
    pTwo->GetCenter(&c);
    EXPECT_EQ(c.x, 12);
    EXPECT_EQ(c.y, 17);
    m_history.Undo();
    EXPECT_EQ(pTwo->HasCentre(), 0);
    pTwo->GetCenter(&c);
    EXPECT_EQ(c.x, -5);
    m_history.Redo();
    pTwo->GetCenter(&c);
    EXPECT_EQ(c.x, 12);
    // Emptying the group forgets the centre.
    pTwo->RemoveAllMembers(1);
    EXPECT_EQ(pTwo->HasCentre(), 0);
}

TEST_F(GroupTest, TransformsGoToTheMembersBackToFront)
{
    std::vector<BoxObject*> b;
    WGraphicGroup* pInner = GroupOf({{0, 10, 10, 0}, {20, 10, 30, 0}}, &b);
    WGraphicGroup* pOuter = Keep(new WGraphicGroup);
    ++pInner->m_nRefCount;
    pOuter->AddMember(pInner, 0);
    BoxObject* pBack = new BoxObject({40, 10, 50, 0});
    pOuter->AddMember(pBack, 1);
    WAffineMatrix move;
    move.Translate(0, 100);
    EXPECT_EQ(pOuter->Transform(move), 1);
    const std::vector<BoxEvent> order = {{pBack, "transform"}, {b[1], "transform"}, {b[0], "transform"}};
    EXPECT_EQ(g_boxEvents, order);
    ExpectRect(BoundsOf(*pOuter), {0, 110, 50, 100});
    pOuter->MoveTo(-50, 50);
    ExpectRect(BoundsOf(*b[0]), {-50, 50, -40, 40});
    ExpectRect(BoundsOf(*pBack), {-10, 50, 0, 40});
}

TEST_F(GroupTest, FillAndOutlineReachEveryMemberAsTheirOwnHandles)
{
    WGraphicGroup* pInner = Keep(new WGraphicGroup);
    pInner->AddMember(new WGraphicShape(new WGeoRect({0, 10, 10, 0}, FALSE), TRUE, nullptr, nullptr), 1);
    WGraphicGroup* pGroup = Keep(new WGraphicGroup);
    auto* pShape = new WGraphicShape(new WGeoRect({0, 10, 10, 0}, FALSE), TRUE, nullptr, nullptr);
    pGroup->AddMember(pShape, 1);
    ++pInner->m_nRefCount;
    pGroup->AddMember(pInner, 1);

    WFillHandle fill(FALSE);
    WOutlineHandle outline(TRUE);
    (void)outline.SetWidth(77);
    pGroup->SetFillHandle(&fill);
    pGroup->SetOutlineHandle(&outline);
    auto* pInnerShape = pInner->GetMemberAt(0);
    for (WGraphicObject* pMember : {static_cast<WGraphicObject*>(pShape), pInnerShape}) {
        ASSERT_NE(pMember->GetFillHandle(), nullptr);
        EXPECT_NE(pMember->GetFillHandle(), &fill);
        EXPECT_TRUE(pMember->GetFillHandle()->SameAs(fill));
        EXPECT_TRUE(pMember->GetOutlineHandle()->SameAs(outline));
    }
    EXPECT_NE(pShape->GetFillHandle(), pInnerShape->GetFillHandle());
    EXPECT_EQ(pGroup->GetFillHandle(), pShape->GetFillHandle());
    EXPECT_EQ(pGroup->GetOutlineHandle(), pShape->GetOutlineHandle());
    pGroup->SetFillHandle(nullptr);
    EXPECT_EQ(pShape->GetFillHandle(), nullptr);
    EXPECT_EQ(pInnerShape->GetFillHandle(), nullptr);
}

TEST_F(GroupTest, ReleasedMembersLiveOnForUndoOnly)
{
    // Without a history the released members go at once.
    std::vector<BoxObject*> b;
    WGraphicGroup* pPlain = GroupOf({{0, 1, 1, 0}, {0, 1, 1, 0}}, &b);
    pPlain->RemoveAllMembers(1);
    EXPECT_FALSE(Alive(b[0]));
    EXPECT_FALSE(Alive(b[1]));

    b.clear();
    WGraphicGroup* pGroup = GroupOf({{0, 1, 1, 0}, {0, 1, 1, 0}}, &b);
    Attach(pGroup);
    ++b[1]->m_nRefCount; // someone else holds the back box too
    pGroup->RemoveAllMembers(1);
    EXPECT_TRUE(Alive(b[0]));
    EXPECT_EQ(pGroup->GetMemberCount(), 0);
    m_history.Undo();
    EXPECT_EQ(Order(*pGroup), (Objects{b[0], b[1]}));
    EXPECT_EQ(b[0]->GetAttribute(WUndoableObject::AttrRefCount), 1);
    EXPECT_EQ(b[1]->GetAttribute(WUndoableObject::AttrRefCount), 2);
    m_history.Redo();
    EXPECT_EQ(b[1]->GetAttribute(WUndoableObject::AttrRefCount), 1);
    // A member added after the group was attached is kept as well.
    m_history.Begin(new WTransaction(2, 0));
    auto* pLate = new BoxObject({0, 1, 1, 0});
    pGroup->AddMember(pLate, 0);
    m_history.Begin(new WTransaction(3, 0));
    pGroup->RemoveAllMembers(1);
    ASSERT_TRUE(Alive(pLate));
    m_history.Undo();
    EXPECT_EQ(Order(*pGroup), (Objects{pLate}));
    m_history.Redo();
    // The step goes: the box only it kept goes with it.
    m_history.Clear();
    EXPECT_FALSE(Alive(b[0]));
    EXPECT_FALSE(Alive(pLate));
    ASSERT_TRUE(Alive(b[1]));
    b[1]->Release();
}

TEST_F(GroupTest, DestroyingReleasesOnlyOwnedMembers)
{
    auto* pBox = new BoxObject({0, 1, 1, 0});
    auto* pReferring = new WGraphicGroup;
    pReferring->CopyGroupFrom(*GroupOf({}), 0, 0);
    pReferring->AddMember(pBox, 0);
    pReferring->Release();
    ASSERT_TRUE(Alive(pBox));
    auto* pOwning = new WGraphicGroup;
    pOwning->AddMember(pBox, 0);
    pOwning->Release();
    EXPECT_FALSE(Alive(pBox));
}

TEST_F(GroupTest, ClonesAndCopiesKeepTheOrder)
{
    std::vector<BoxObject*> b;
    WGraphicGroup* pGroup = GroupOf({{0, 1, 1, 0}, {5, 6, 6, 5}}, &b);
    pGroup->SetCenter(3, 4);
    WGraphicGroup* pClone = Keep(static_cast<WGraphicGroup*>(pGroup->Clone()));
    ASSERT_EQ(pClone->GetMemberCount(), 2);
    EXPECT_NE(pClone->GetMemberAt(0), b[0]);
    ExpectRect(BoundsOf(*pClone->GetMemberAt(1)), {5, 6, 6, 5});
    EXPECT_EQ(pClone->OwnsMembers(), 1);
    EXPECT_EQ(pClone->HasCentre(), 1);

    // Appending puts the source, in its order, in front of the existing members.
    std::vector<BoxObject*> s;
    WGraphicGroup* pSource = GroupOf({{0, 1, 1, 0}, {0, 1, 1, 0}}, &s);
    WGraphicGroup* pTarget = Keep(new WGraphicGroup);
    auto* pOld = new BoxObject({0, 1, 1, 0});
    pTarget->AddMember(pOld, 0);
    pTarget->AppendMembers(*pSource, 1);
    ASSERT_EQ(pTarget->GetMemberCount(), 3);
    EXPECT_NE(pTarget->GetMemberAt(0), s[0]);
    EXPECT_EQ(pTarget->GetMemberAt(2), pOld);

    // A non-owning copy refers to the very members.
    WGraphicGroup* pView = Keep(new WGraphicGroup);
    pView->CopyGroupFrom(*pGroup, 0, 0);
    EXPECT_EQ(Order(*pView), (Objects{b[0], b[1]}));
    EXPECT_EQ(pView->OwnsMembers(), 0);
    EXPECT_EQ(pView->HasCentre(), 1);
    pView->CopyGroupFrom(*pView, 1, 1); // onto itself: nothing
    EXPECT_EQ(pView->OwnsMembers(), 0);
    // An empty source or one starting with null adds nothing and records nothing.
    CObList withNull;
    withNull.AddTail(static_cast<CObject*>(nullptr));
    withNull.AddTail(b[0]);
    Attach(pView);
    pView->AppendMembers(withNull, 0);
    EXPECT_TRUE(m_history.CurrentTransaction()->IsEmpty());
}

TEST_F(GroupTest, SmallGroupIsStoredByteForByte)
{
    WGraphicGroup* pOuter = Keep(new WGraphicGroup);
    pOuter->SetCenter(-2, 3);
    pOuter->AddMember(new WGraphicGroup, 0);
    pOuter->SetBounds({1, 2, 3, 0});
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(pOuter); });
    const Bytes expected = Concat({GroupClassTag(), GroupBody({1, 2, 3, 0}, 1, 1, {-2, 3}, 1), Le16(0x8001),
                                   GroupBody({0, 0, 0, 0}, 1, 0, {0, 0}, 0)});
    EXPECT_EQ(bytes, expected);
}

TEST_F(GroupTest, StoredGroupsRoundTripInsideTheLoadBrackets)
{
    WGraphicGroup* pGroup = Keep(new WGraphicGroup);
    auto* pInner = new WGraphicGroup;
    pInner->AddMember(new WGraphicShape(new WGeoRect({0, 10, 10, 0}, TRUE), TRUE, nullptr, nullptr), 1);
    pInner->AddMember(new WGraphicShape(new WGeoRect({20, 10, 30, 0}, FALSE), TRUE, nullptr, nullptr), 1);
    pGroup->AddMember(new WGraphicShape(new WGeoRect({-40, 0, -30, -10}, FALSE), TRUE, nullptr, nullptr), 0);
    pGroup->AddMember(pInner, 1);
    pGroup->SetCenter(5, 6);
    pGroup->SetLink(9);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(pGroup); });

    WFillHandle::BeginLoad();
    WOutlineHandle::BeginLoad();
    WGraphicGroup* pLoaded = Keep(LoadGroup(bytes));
    WFillHandle::EndLoad();
    WOutlineHandle::EndLoad();
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_nRefCount, 1);
    EXPECT_EQ(pLoaded->GetLink(), 9u);
    EXPECT_EQ(pLoaded->IsBoundsValid(), 0);
    ExpectRect(BoundsOf(*pLoaded), {-40, 10, 30, -10});
    ASSERT_EQ(pLoaded->GetMemberCount(), 2);
    auto* pLoadedInner = dynamic_cast<WGraphicGroup*>(pLoaded->GetMemberAt(1));
    ASSERT_NE(pLoadedInner, nullptr);
    ASSERT_EQ(pLoadedInner->GetMemberCount(), 2);
    for (int i = 0; i < 2; ++i) {
        WGraphicObject* pMember = pLoadedInner->GetMemberAt(i);
        EXPECT_EQ(pMember->m_nRefCount, 1);
        ExpectRect(BoundsOf(*pMember), BoundsOf(*pInner->GetMemberAt(i)));
        EXPECT_TRUE(pMember->GetFillHandle()->SameAs(*pInner->GetMemberAt(i)->GetFillHandle()));
    }
    POINT c;
    pLoaded->GetCenter(&c);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.y, 6);
    // Stored again, the loaded group gives the same bytes.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(pLoaded); }), bytes);
}

TEST_F(GroupTest, DamagedStoredGroupsFailWithTheArchiveException)
{
    const Bytes head = GroupClassTag();
    const Bytes emptyInner = Concat({Le16(0x8001), GroupBody({0, 0, 0, 0}, 1, 0, {0, 0}, 0)});
    struct Case {
        const char* defect;
        Bytes bytes;
    } cases[] = {
        {"count beyond the data", Concat({head, GroupBody({0, 0, 0, 0}, 1, 0, {0, 0}, 0xFFFF), emptyInner})},
        {"one member missing", Concat({head, GroupBody({0, 0, 0, 0}, 1, 0, {0, 0}, 2), emptyInner, Le16(0)})},
        {"null member", Concat({head, GroupBody({0, 0, 0, 0}, 1, 0, {0, 0}, 1), Le16(0)})},
        {"the group inside itself", Concat({head, GroupBody({0, 0, 0, 0}, 1, 0, {0, 0}, 1), Le16(2)})},
        {"a member read twice", Concat({head, GroupBody({0, 0, 0, 0}, 1, 0, {0, 0}, 2), emptyInner, Le16(3)})},
        {"a member that is no graphic object",
         Concat({head, GroupBody({0, 0, 0, 0}, 1, 0, {0, 0}, 1), Bytes{0xFF, 0xFF, 1, 0, 11, 0}, Text("WFillHandle"),
                 Bytes{0, 0}})},
    };
    for (const Case& c : cases)
        EXPECT_THROW(LoadGroup(c.bytes), CArchiveException) << c.defect;

    // Every truncation of a sound group with shapes fails the same way and keeps nothing (the
    // fixture counts the attributes).
    WGraphicGroup* pGroup = GroupOf({});
    pGroup->AddMember(new WGraphicShape(new WGeoRect({0, 10, 10, 0}, FALSE), TRUE, nullptr, nullptr), 1);
    pGroup->AddMember(new WGraphicGroup, 1);
    Bytes whole = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(pGroup); });
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_THROW(LoadGroup(Bytes(whole.begin(), whole.begin() + n)), CArchiveException) << n << " bytes";
    Keep(LoadGroup(whole));
    // A stored "not owning" flag still gives a group that holds what it read.
    WGraphicGroup* pRead = Keep(LoadGroup(Concat({head, GroupBody({0, 0, 0, 0}, 0, 0, {0, 0}, 1), emptyInner})));
    EXPECT_EQ(pRead->OwnsMembers(), 1);
    EXPECT_EQ(pRead->GetMemberAt(0)->m_nRefCount, 1);
}

// Groups nested nDepth deep, the innermost empty.
Bytes NestedGroups(int nDepth)
{
    Bytes bytes = GroupClassTag();
    for (int i = 0; i < nDepth; ++i) {
        bytes = Concat({bytes, GroupBody({0, 0, 0, 0}, 1, 0, {0, 0}, i + 1 < nDepth ? 1 : 0)});
        if (i + 1 < nDepth)
            bytes = Concat({bytes, Le16(0x8001)});
    }
    return bytes;
}

TEST_F(GroupTest, NestingIsBounded)
{
    WGraphicGroup* pDeep = Keep(LoadGroup(NestedGroups(200)));
    int nDepth = 1;
    for (WGraphicGroup* p = pDeep; p->GetMemberCount() == 1; p = static_cast<WGraphicGroup*>(p->GetMemberAt(0)))
        ++nDepth;
    EXPECT_EQ(nDepth, 200);
    EXPECT_THROW(LoadGroup(NestedGroups(5000)), CArchiveException);
}

} // namespace

namespace {

TEST_F(GroupTest, LinksObserversAndHistoriesReachTheMembersOnRequest)
{
    std::vector<BoxObject*> b;
    WGraphicGroup* pInner = GroupOf({{0, 1, 1, 0}}, &b);
    WGraphicGroup* pOuter = Keep(new WGraphicGroup);
    ++pInner->m_nRefCount;
    pOuter->AddMember(pInner, 0);
    pOuter->SetLink(4, 0);
    EXPECT_EQ(pInner->GetLink(), 0u);
    pOuter->SetLink(5, 1);
    EXPECT_EQ(b[0]->GetLink(), 5u);
    TestObserver observer;
    pOuter->AddObserver(&observer, 0);
    EXPECT_FALSE(b[0]->IsObservedBy(&observer, 0));
    pOuter->AddObserver(&observer, 1);
    EXPECT_TRUE(b[0]->IsObservedBy(&observer, 0));
    pOuter->RemoveObserver(&observer);
    pInner->RemoveObserver(&observer);
    b[0]->RemoveObserver(&observer);
    // Only an owning group attaches its members to its history.
    WGraphicGroup* pReferring = Keep(new WGraphicGroup);
    pReferring->CopyGroupFrom(*pOuter, 0, 0);
    pReferring->SetTransactionList(&m_history);
    EXPECT_EQ(pInner->GetTransactionList(), nullptr);
    pOuter->SetTransactionList(&m_history);
    EXPECT_EQ(b[0]->GetTransactionList(), &m_history);
}

} // namespace
