// Group frames: bounds, z-order, the own selection's upkeep, lending the group's animation,
// the stored form and damaged stored groups.
#include "document/anim/animobject.h"
#include "document/frameselection.h"
#include "fills/fillhandle.h"
#include "foundation/wtime.h"
#include "objects/drawenv.h"
#include "platform/framework/exceptions.h"
#include "tests/document/doctestobjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

std::vector<LONG> RectOf(CFrame* pFrame, const WTime* pTime = nullptr)
{
    WorldRect r;
    pFrame->GetRectAtTime(&r, pTime);
    return {r.left, r.top, r.right, r.bottom};
}

CFrame* NewFrame(LONG left, LONG top, LONG right, LONG bottom)
{
    CFrame* pFrame = new TestFrame;
    WorldRect rect = {left, top, right, bottom};
    pFrame->SetRectAtTime(&rect, nullptr);
    return pFrame;
}

// A group and the children it was given; the test's own references are dropped at once.
CGroupFrame* GroupOf(std::vector<CFrame*> children, int bWithSelection = 0)
{
    CGroupFrame* pGroup = new TestGroupFrame(bWithSelection);
    for (CFrame* pChild : children) {
        pGroup->InsertChild(pChild, nullptr, 1);
        pChild->Release();
    }
    return pGroup;
}

std::vector<CFrame*> ChildrenOf(const CGroupFrame* pGroup)
{
    std::vector<CFrame*> out;
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        out.push_back(pGroup->GetChildAt(i));
    return out;
}

class GroupTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(g_liveFrames.empty()); }
};

TEST_F(GroupTest, BoundsAreTheUnionOfTheChildren)
{
    CGroupFrame* pGroup = GroupOf({NewFrame(0, 10, 10, 0), NewFrame(20, 30, 30, 20)});
    EXPECT_EQ(RectOf(pGroup), (std::vector<LONG>{0, 30, 30, 0}));
    pGroup->Release();

    CGroupFrame* pEmpty = GroupOf({});
    pEmpty->RecalcBounds(nullptr);
    EXPECT_EQ(RectOf(pEmpty), (std::vector<LONG>{0, 0, 0, 0}));
    pEmpty->Release();

    // A flat child counts only when it is the only one.
    CGroupFrame* pFlatOnly = GroupOf({NewFrame(5, 10, 5, 0)});
    EXPECT_EQ(RectOf(pFlatOnly), (std::vector<LONG>{5, 10, 5, 0}));
    pFlatOnly->Release();
    CGroupFrame* pFlatAndWide = GroupOf({NewFrame(40, 10, 40, 0), NewFrame(0, 10, 10, 0)});
    EXPECT_EQ(RectOf(pFlatAndWide), (std::vector<LONG>{0, 10, 10, 0}));
    pFlatAndWide->Release();
}

TEST_F(GroupTest, SettingTheRectangleScalesTheChildren)
{
    CFrame* pA = NewFrame(0, 10, 10, 0);
    CFrame* pB = NewFrame(20, 30, 30, 20);
    CGroupFrame* pGroup = GroupOf({pA, pB});
    WorldRect doubled = {0, 60, 60, 0};
    EXPECT_EQ(pGroup->SetRectAtTime(&doubled, nullptr), 1);
    EXPECT_EQ(RectOf(pA), (std::vector<LONG>{0, 20, 20, 0}));
    EXPECT_EQ(RectOf(pB), (std::vector<LONG>{40, 60, 60, 40}));
    EXPECT_EQ(RectOf(pGroup), (std::vector<LONG>{0, 60, 60, 0}));
    pGroup->Release();

    // Children spanning zero width move without horizontal scaling.
    CFrame* pFlat = NewFrame(5, 10, 5, 0);
    CGroupFrame* pFlatGroup = GroupOf({pFlat});
    WorldRect moved = {15, 40, 35, 20};
    pFlatGroup->SetRectAtTime(&moved, nullptr);
    EXPECT_EQ(RectOf(pFlat), (std::vector<LONG>{15, 40, 15, 20}));
    pFlatGroup->Release();
}

TEST_F(GroupTest, ChildNavigationAndLookUps)
{
    CFrame* pA = NewFrame(0, 1, 1, 0);
    CFrame* pB = NewFrame(0, 1, 1, 0);
    CGroupFrame* pInner = GroupOf({NewFrame(0, 1, 1, 0)});
    CGroupFrame* pGroup = GroupOf({pA, pInner, pB});
    pB->SetTemplateId(7);
    EXPECT_EQ(pGroup->GetNextChild(nullptr), pA);
    EXPECT_EQ(pGroup->GetPrevChild(nullptr), pB);
    EXPECT_EQ(pGroup->GetNextChild(pB), nullptr);
    EXPECT_EQ(pGroup->GetPrevChild(pA), nullptr);
    EXPECT_EQ(pGroup->GetChildAt(3), nullptr);
    EXPECT_EQ(pGroup->GetNthChildOfKind(0, KindFrame), pA);
    EXPECT_EQ(pGroup->GetNthChildOfKind(1, KindGroupFrame), pInner);
    EXPECT_EQ(pGroup->GetNthChildOfKind(9, KindFrame), pB);
    EXPECT_EQ(pGroup->GetNthChildOfKind(0, KindPageFrame), nullptr);
    EXPECT_EQ(pGroup->FindByTemplateId(7), pB);
    EXPECT_EQ(pGroup->FindByObjectNumber(pInner->GetObjectNumber()), pInner);
    EXPECT_EQ(pInner->GetFirstChild()->IsDescendantOf(pGroup), 1);
    int nLeaves = 0;
    pGroup->ForEachLeaf([](CFrame*, void* pArg) { return ++*static_cast<int*>(pArg) < 2 ? 1 : 0; },
                        &nLeaves);
    EXPECT_EQ(nLeaves, 2);
    EXPECT_EQ(pGroup->InsertChild(pGroup, nullptr, 1), 0);
    EXPECT_EQ(pGroup->InsertChild(nullptr, nullptr, 1), 0);
    EXPECT_EQ(pGroup->RemoveChild(pInner->GetFirstChild()), 0);
    pGroup->Release();
}

TEST_F(GroupTest, ZOrderMoves)
{
    CFrame* f[4];
    for (CFrame*& p : f)
        p = NewFrame(0, 1, 1, 0);
    CGroupFrame* pGroup = GroupOf({f[0], f[1], f[2], f[3]}, 1);
    pGroup->GetOwnSelection()->Select(f[1], 1, 0, 0);
    pGroup->GetOwnSelection()->Select(f[3], 1, 0, 0);
    struct Step {
        std::function<int()> move;
        std::vector<CFrame*> expected;
    };
    const Step steps[] = {
        {[&] { return pGroup->BringForward(f[2], 1); }, {f[0], f[1], f[3], f[2]}},
        {[&] { return pGroup->SendToBack(f[3]); }, {f[3], f[0], f[1], f[2]}},
        {[&] { return pGroup->BringToFront(f[0]); }, {f[3], f[1], f[2], f[0]}},
        {[&] { return pGroup->SendBackward(f[2], 2); }, {f[2], f[3], f[1], f[0]}},
        {[&] { return pGroup->SendBackward(f[2], 1); }, {f[2], f[3], f[1], f[0]}},
        {[&] { return pGroup->BringForward(f[3], 0); }, {f[2], f[3], f[1], f[0]}},
        {[&] { return pGroup->MoveBefore(f[0], f[3]); }, {f[2], f[0], f[3], f[1]}},
        {[&] { return pGroup->MoveBefore(f[2], nullptr); }, {f[0], f[3], f[1], f[2]}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.move(), 1);
        EXPECT_EQ(ChildrenOf(pGroup), step.expected);
    }
    EXPECT_EQ(pGroup->BringToFront(nullptr), 0);
    // The moves keep the own selection and the references as they were.
    EXPECT_EQ(pGroup->GetOwnSelection()->GetChildCount(), 2);
    EXPECT_TRUE(pGroup->GetOwnSelection()->HasMember(f[1]));
    EXPECT_TRUE(pGroup->GetOwnSelection()->HasMember(f[3]));
    EXPECT_EQ(f[1]->m_nRefCount, 2);
    EXPECT_EQ(f[0]->m_nRefCount, 1);
    EXPECT_EQ(f[0]->GetParent(), pGroup);
    pGroup->Release();
}

TEST_F(GroupTest, OwnSelectionFollowsHidingRemovingAndInserting)
{
    CFrame* pA = NewFrame(0, 1, 1, 0);
    CFrame* pB = NewFrame(0, 1, 1, 0);
    CGroupFrame* pGroup = GroupOf({pA, pB}, 1);
    CFrameSelection* pSelection = pGroup->GetOwnSelection();
    pSelection->Select(pA, 1, 0, 0);
    pSelection->Select(pB, 1, 0, 0);

    pA->SetVisible(0);
    EXPECT_FALSE(pSelection->HasMember(pA));
    EXPECT_TRUE(pSelection->HasMember(pB));

    // Inserting: the structural transaction tells the group after the insertion.
    CFrame* pHidden = NewFrame(0, 1, 1, 0);
    pHidden->SetVisible(0);
    pGroup->InsertChild(pHidden, nullptr, 1);
    pHidden->Release();
    pHidden->NotifyObservers(WObject::PhaseAfter, WVistObject::ChangeFrameInserted,
                             static_cast<WObject*>(pHidden));
    EXPECT_FALSE(pSelection->HasMember(pHidden));
    pA->SetVisible(1);
    pA->NotifyObservers(WObject::PhaseAfter, WVistObject::ChangeFrameInserted,
                        static_cast<WObject*>(pA));
    EXPECT_TRUE(pSelection->HasMember(pA));
    // Members keep their parent's z-order.
    EXPECT_EQ(pSelection->GetFirstChild(), pA);

    pB->NotifyObservers(WObject::PhaseBefore, WVistObject::ChangeFrameRemoving,
                        static_cast<WObject*>(pB));
    EXPECT_FALSE(pSelection->HasMember(pB));
    pGroup->RemoveChild(pA);
    EXPECT_EQ(pSelection->GetChildCount(), 0);
    pGroup->Release();
}

TEST_F(GroupTest, NoticesOfChildrenClimbWithTheirOrigin)
{
    CFrame* pLeaf = NewFrame(0, 1, 1, 0);
    CGroupFrame* pInner = GroupOf({pLeaf});
    CGroupFrame* pOuter = GroupOf({pInner});
    NoticeRecorder* pRecorder = new NoticeRecorder;
    pOuter->AddObserver(pRecorder);
    pLeaf->SetName("x");
    EXPECT_EQ(pRecorder->m_notices,
              (std::vector<DocNotice>{{pOuter, 1, 1006, pLeaf}, {pOuter, 2, 1006, pLeaf}}));
    pOuter->RemoveObserver(pRecorder);
    pRecorder->Release();
    pOuter->Release();
}

// Hit tests lend the group's animation to each child; the child's own animation survives.
TEST_F(GroupTest, LendingTheGroupsAnimationKeepsTheChildsOwn)
{
    CFrame* pChild = NewFrame(0, 10, 10, 0);
    CGroupFrame* pGroup = GroupOf({pChild});
    WAnimObject* pGroupAnimation = new WAnimObject;
    WAnimObject* pChildAnimation = new WAnimObject;
    pGroup->SetAnimObject(pGroupAnimation, 1);
    pGroupAnimation->SetFrame(pGroup);
    pChild->SetAnimObject(pChildAnimation, 1);
    pChildAnimation->SetFrame(pChild);
    // The test's own references go: the frames hold the animations alone.
    pGroupAnimation->Release();
    pChildAnimation->Release();

    WTime at(0, 0, 1);
    EXPECT_EQ(pGroup->FindChildAt(POINT{5, 5}, SIZE{0, 0}, &at), pChild);
    EXPECT_EQ(pGroup->FindChildAt(POINT{50, 5}, SIZE{0, 0}, &at), nullptr);
    EXPECT_EQ(pChild->GetAnimObject(), pChildAnimation);
    EXPECT_EQ(pChildAnimation->GetFrame(), pChild);
    EXPECT_EQ(pChildAnimation->m_nRefCount, 1);
    EXPECT_EQ(pGroup->GetAnimObject(), pGroupAnimation);
    EXPECT_EQ(pGroupAnimation->GetFrame(), pGroup);
    EXPECT_EQ(pGroupAnimation->m_nRefCount, 1);

    // A time step lends the animation the same way.
    CDrawEnv env;
    env.m_pTime = &at;
    EXPECT_EQ(pGroup->UpdateForTime(&env), 1);
    EXPECT_EQ(pChild->GetAnimObject(), pChildAnimation);
    EXPECT_EQ(pChildAnimation->m_nRefCount, 1);
    EXPECT_TRUE(pChild->IsObservedBy(pChildAnimation, 0));
    EXPECT_FALSE(pChild->IsObservedBy(pGroupAnimation, 0));
    EXPECT_EQ(pGroup->GetAnimObject(), pGroupAnimation);

    // Outside the group's time span nothing is found.
    WTime late(0, 1, 0);
    EXPECT_EQ(pGroup->FindChildAt(POINT{5, 5}, SIZE{0, 0}, &late), nullptr);
    pGroup->Release();
}

TEST_F(GroupTest, FindChildAtAnswersTheFrontmostAndChildGroupsForTheirMembers)
{
    CFrame* pBack = NewFrame(0, 10, 10, 0);
    CFrame* pFront = NewFrame(5, 10, 15, 0);
    CGroupFrame* pInner = GroupOf({NewFrame(100, 110, 110, 100)});
    CGroupFrame* pGroup = GroupOf({pBack, pFront, pInner});
    EXPECT_EQ(pGroup->FindChildAt(POINT{7, 5}, SIZE{0, 0}, nullptr), pFront);
    EXPECT_EQ(pGroup->FindChildAt(POINT{2, 5}, SIZE{0, 0}, nullptr), pBack);
    EXPECT_EQ(pGroup->FindChildAt(POINT{105, 105}, SIZE{0, 0}, nullptr), pInner);
    pFront->SetVisible(0);
    EXPECT_EQ(pGroup->FindChildAt(POINT{7, 5}, SIZE{0, 0}, nullptr), pBack);
    pGroup->Release();
}

TEST_F(GroupTest, DrawingOutsideTheTimeSpanDrawsNothingAndSucceeds)
{
    CGroupFrame* pGroup = GroupOf({NewFrame(0, 1, 1, 0)});
    CDrawEnv env;
    WTime late(0, 0, 6), within(0, 0, 2);
    env.m_pTime = &late;
    EXPECT_EQ(pGroup->Draw(&env), 1);
    env.m_pTime = &within;
    EXPECT_EQ(pGroup->Draw(&env), 1);
    pGroup->Release();
}

TEST_F(GroupTest, StoredFormOfAGroupWithItsOwnSelection)
{
    CGroupFrame* pGroup = new CGroupFrame(1);
    CFrameSelection* pSelection = pGroup->GetOwnSelection();
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<CObject*>(pGroup); });
    // Indices: CGroupFrame 1, the group 2, WTime 3, its times 4 and 5, CFrameCollection 6, the
    // children 7, CFrameSelection 8, the selection 9, its times 10 and 11, its members 12. The
    // rectangles stand as they were; the base rectangles are the empty unions.
    std::vector<LONG> none = {0, 0, 0, 0};
    Bytes expected = Concat({NewClass("CGroupFrame"), U16(0), I32(0), U16(0),
                             I32(pGroup->GetObjectNumber()), FreshFrameItems(3, true, none),
                             NewClass("CFrameCollection"), U16(0), I32(0),
                             NewClass("CFrameSelection"), U16(0), I32(0), U16(0),
                             I32(pSelection->GetObjectNumber()), FreshFrameItems(3, false, none),
                             U16(0x8006), U16(0), I32(0),
                             U16(0), I32(0), I32(0), I32(0),
                             I32(0), I32(0), I32(0)});
    EXPECT_EQ(bytes, expected);
    pGroup->Release();
}

TEST_F(GroupTest, StoredGroupRoundTrips)
{
    CFrame* pA = NewFrame(0, 10, 10, 0);
    CFrame* pB = NewFrame(20, 30, 30, 20);
    CGroupFrame* pGroup = GroupOf({pA, pB}, 1);
    pGroup->GetOwnSelection()->Select(pB, 1, 0, 0);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<CObject*>(pGroup); });

    CGroupFrame* pLoaded = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) {
        pLoaded = static_cast<CGroupFrame*>(ar.ReadObject(RUNTIME_CLASS(CGroupFrame)));
    });
    ASSERT_NE(pLoaded, nullptr);
    AddReference(pLoaded);
    ASSERT_EQ(pLoaded->GetChildCount(), 2);
    CFrame* pLoadedB = pLoaded->GetChildAt(1);
    EXPECT_EQ(pLoadedB->GetParent(), pLoaded);
    EXPECT_EQ(RectOf(pLoadedB), (std::vector<LONG>{20, 30, 30, 20}));
    ASSERT_NE(pLoaded->GetOwnSelection(), nullptr);
    EXPECT_EQ(pLoaded->GetOwnSelection()->m_nRefCount, 1);
    EXPECT_EQ(pLoaded->GetOwnSelection()->GetFirstChild(), pLoadedB);
    // Members of a selection are not adopted.
    EXPECT_EQ(pLoadedB->m_nRefCount, 2);
    EXPECT_EQ(RectOf(pLoaded), (std::vector<LONG>{0, 30, 30, 0}));

    // Stored again, the loaded tree gives the same bytes except for its object numbers.
    Bytes again = StoreBytes([&](CArchive& ar) { ar << static_cast<CObject*>(pLoaded); });
    EXPECT_EQ(again.size(), bytes.size());
    pLoaded->Release();
    pGroup->Release();
}

TEST_F(GroupTest, DamagedStoredGroupsAreRejectedWithoutLeftovers)
{
    CGroupFrame* pGroup = GroupOf({NewFrame(0, 10, 10, 0), NewFrame(20, 30, 30, 20)});
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<CObject*>(pGroup); });
    pGroup->Release();
    // The children collection's tag follows the group's frame part; its first element is the
    // first child's class tag.
    const Bytes collectionClass = NewClass("CFrameCollection");
    size_t nCollection =
        std::search(bytes.begin(), bytes.end(), collectionClass.begin(), collectionClass.end()) -
        bytes.begin();
    size_t nFirstChild = nCollection + collectionClass.size() + 2;
    ASSERT_LT(nFirstChild, bytes.size());

    struct Case {
        const char* name;
        Bytes bytes;
        int nCause;
    };
    Bytes selfChild = Bytes(bytes.begin(), bytes.begin() + nFirstChild);
    // The group itself (object index 2) as its child, with room left for the rest.
    selfChild = Concat({selfChild, U16(2), Bytes(32, 0)});
    Bytes wrongClass = Concat({Bytes(bytes.begin(), bytes.begin() + nFirstChild), NewClass("WTime")});
    Bytes cut = Bytes(bytes.begin(), bytes.end() - 6);  // the second child and the rest lost
    Bytes countMismatch = bytes;
    countMismatch[nCollection + collectionClass.size()] = 3;
    const Case cases[] = {
        {"GroupIsItsOwnChild", selfChild, CArchiveException::badIndex},
        {"ChildIsNotAFrame", wrongClass, CArchiveException::badClass},
        {"Truncated", cut, CArchiveException::endOfFile},
        {"CountBeyondTheChildren", countMismatch, -1},
    };
    for (const Case& c : cases) {
        int nCause = CArchiveException::none;
        try {
            LoadBytes(c.bytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CGroupFrame)); });
        } catch (CArchiveException& e) {
            nCause = e.m_cause;
        }
        if (c.nCause >= 0)
            EXPECT_EQ(nCause, c.nCause) << c.name;
        else
            EXPECT_NE(nCause, CArchiveException::none) << c.name;
        EXPECT_TRUE(g_liveFrames.empty()) << c.name;
    }
}

TEST_F(GroupTest, FillAndOutlineHandlesGoToEveryChildAndAreTakenOver)
{
    CFrame* pOwner = NewFrame(0, 1, 1, 0);
    CGroupFrame* pGroup = GroupOf({NewFrame(0, 1, 1, 0), NewFrame(2, 3, 3, 2)});
    pGroup->SetOwner(pOwner);
    pGroup->AddAttributeKey(CFrame::KeyFill, 1);
    EXPECT_EQ(pGroup->SetFill(new WFillHandle), 1);
    EXPECT_EQ(pGroup->FindAttribute(CFrame::KeyFill), 0u);
    EXPECT_EQ(pGroup->SetOutline(new WOutlineHandle), 1);
    EXPECT_EQ(pGroup->SetOutline(nullptr), 1);
    EXPECT_EQ(pGroup->GetFill(), nullptr);
    pGroup->Release();
    pOwner->Release();
}

TEST_F(GroupTest, CloneCopiesChildrenAndSpares)
{
    CGroupFrame* pGroup = GroupOf({NewFrame(0, 10, 10, 0), NewFrame(20, 30, 30, 20)}, 1);
    CFrame* pClone = pGroup->Clone();
    ASSERT_NE(pClone, nullptr);
    CGroupFrame* pCopy = static_cast<CGroupFrame*>(pClone);
    EXPECT_EQ(pCopy->GetChildCount(), 2);
    EXPECT_NE(pCopy->GetChildAt(0), pGroup->GetChildAt(0));
    EXPECT_EQ(pCopy->GetChildAt(0)->GetParent(), pCopy);
    EXPECT_EQ(pCopy->GetChildAt(0)->m_nRefCount, 1);
    EXPECT_NE(pCopy->GetOwnSelection(), nullptr);
    EXPECT_EQ(RectOf(pCopy), (std::vector<LONG>{0, 30, 30, 0}));
    pCopy->Release();
    pGroup->Release();
}

} // namespace
