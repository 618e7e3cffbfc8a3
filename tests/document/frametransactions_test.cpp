// Structural frame transactions: remove and reinsert, delete, reorder, group and ungroup, clone,
// import and create, each done, undone and redone.
#include "document/createtransaction.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"

#include "document/anim/animobject.h"
#include "document/drawobjectframe.h"
#include "document/showdoc.h"
#include "objects/drawobject.h"
#include "tests/document/doctestobjects.h"
#include "tests/document/transactiontest.h"

#include <gtest/gtest.h>

namespace {

CFrame* NewFrame(LONG left, LONG top, LONG right, LONG bottom)
{
    CFrame* pFrame = new TestFrame;
    WorldRect rect = {left, top, right, bottom};
    pFrame->SetRectAtTime(&rect, nullptr);
    return pFrame;
}

// Adds the children to a new group; the group holds them.
CGroupFrame* GroupOf(std::vector<CFrame*> children)
{
    CGroupFrame* pGroup = new TestGroupFrame;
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

// A selection of the frames, appended in the order given (the caller's reference).
CFrameSelection* SelectionOf(std::vector<CFrame*> frames)
{
    CFrameSelection* pSelection = new CFrameSelection;
    for (CFrame* pFrame : frames)
        pSelection->Select(pFrame, 1, 0, 1);
    return pSelection;
}

class FrameTransactionTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(g_liveFrames.empty()); }
};

TEST_F(FrameTransactionTest, RemovingFromTwoGroupsAndUndoingRestoresEachPlace)
{
    CFrame* pA1 = NewFrame(0, 1, 1, 0);
    CFrame* pA2 = NewFrame(0, 1, 1, 0);
    CFrame* pA3 = NewFrame(0, 1, 1, 0);
    CFrame* pB1 = NewFrame(0, 1, 1, 0);
    CFrame* pB2 = NewFrame(0, 1, 1, 0);
    CGroupFrame* pRoot = GroupOf({});
    CGroupFrame* pA = GroupOf({pA1, pA2, pA3});
    CGroupFrame* pB = GroupOf({pB1, pB2});
    pRoot->InsertChild(pA, nullptr, 1);
    pRoot->InsertChild(pB, nullptr, 1);
    pA->Release();
    pB->Release();

    // The middle of one group and the last of the other.
    CFrameSelection* pFrames = SelectionOf({pA2, pB2});
    auto* pRemove = new CRemoveFromParentTransaction(pFrames, TestDocument(), 1);
    pFrames->Release();
    NoticeRecorder recorder;
    pA2->AddObserver(&recorder);
    EXPECT_EQ(pRemove->Do(nullptr), 1);
    EXPECT_EQ(ChildrenOf(pA), (std::vector<CFrame*>{pA1, pA3}));
    EXPECT_EQ(ChildrenOf(pB), (std::vector<CFrame*>{pB1}));
    EXPECT_EQ(pA2->GetParent(), nullptr);
    EXPECT_EQ(pRemove->Undo(nullptr), 1);
    EXPECT_EQ(ChildrenOf(pA), (std::vector<CFrame*>{pA1, pA2, pA3}));
    EXPECT_EQ(ChildrenOf(pB), (std::vector<CFrame*>{pB1, pB2}));
    EXPECT_EQ(pA2->GetParent(), pA);
    pA2->RemoveObserver(&recorder);
    const DocNotice removing = {pA2, WObject::PhaseBefore, WVistObject::ChangeFrameRemoving, pA2};
    const DocNotice inserted = {pA2, WObject::PhaseAfter, WVistObject::ChangeFrameInserted, pA2};
    EXPECT_NE(std::find(recorder.m_notices.begin(), recorder.m_notices.end(), removing),
              recorder.m_notices.end());
    EXPECT_NE(std::find(recorder.m_notices.begin(), recorder.m_notices.end(), inserted),
              recorder.m_notices.end());

    // Redo removes the same frames again; the transaction keeps them alive meanwhile.
    pRemove->Do(nullptr);
    EXPECT_EQ(pB->GetChildCount(), 1);
    pRoot->Release();
    delete pRemove;
}

TEST_F(FrameTransactionTest, InsertingNotifiesAndSelectsAsAsked)
{
    const struct {
        int bNotify;
        int bSelect;
        // With notification the parent itself selects each visible child that enters it.
        bool bSelectedAfter;
    } cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, true}};
    for (const auto& c : cases) {
        CFrame* pFirst = NewFrame(0, 1, 1, 0);
        CGroupFrame* pParent = new TestGroupFrame(1);
        pParent->InsertChild(pFirst, nullptr, 1);
        pFirst->Release();
        pParent->GetOwnSelection()->Select(pFirst, 1, 0, 1);
        CFrame* pNew = NewFrame(0, 1, 1, 0);
        CFrameSelection* pFrames = SelectionOf({pNew});
        pNew->Release();
        CInsertTransaction insert(pFrames, pParent, pFirst, 0, TestDocument(), c.bNotify,
                                  c.bSelect);
        pFrames->Release();
        NoticeRecorder recorder;
        pParent->AddObserver(&recorder);
        pNew->AddObserver(&recorder);
        EXPECT_EQ(insert.Do(nullptr), 1);
        EXPECT_EQ(ChildrenOf(pParent), (std::vector<CFrame*>{pNew, pFirst}));
        EXPECT_EQ(pNew->GetParent(), pParent);
        CFrameSelection* pOwn = pParent->GetOwnSelection();
        EXPECT_EQ(pOwn->HasMember(pNew) != 0, c.bSelectedAfter);
        EXPECT_FALSE(pOwn->HasMember(pFirst));
        EXPECT_EQ(insert.Undo(nullptr), 1);
        EXPECT_EQ(ChildrenOf(pParent), (std::vector<CFrame*>{pFirst}));
        EXPECT_FALSE(pOwn->HasMember(pNew));
        pNew->RemoveObserver(&recorder);
        pParent->RemoveObserver(&recorder);
        std::vector<DocNotice> structural;
        for (const DocNotice& notice : recorder.m_notices) {
            // The parent passes its children's notices on; only each sender's own count here.
            if (notice.pSender == notice.pOrigin &&
                (notice.nChange == WVistObject::ChangeFrameInserted ||
                    notice.nChange == WVistObject::ChangeFrameRemoving))
                structural.push_back(notice);
        }
        std::vector<DocNotice> expected;
        if (c.bNotify) {
            expected = {{pParent, 1, WVistObject::ChangeFrameInserted, pParent},
                        {pNew, 2, WVistObject::ChangeFrameInserted, pNew},
                        {pNew, 1, WVistObject::ChangeFrameRemoving, pNew},
                        {pParent, 2, WVistObject::ChangeFrameRemoving, pParent}};
        }
        EXPECT_EQ(structural, expected) << "notify " << c.bNotify;
        pParent->Release();
    }
}

TEST_F(FrameTransactionTest, NeitherRemoveNorDeleteActsWithoutTheirDocument)
{
    CFrame* pFrame = NewFrame(0, 1, 1, 0);
    CGroupFrame* pGroup = GroupOf({pFrame});
    CFrameSelection* pFrames = SelectionOf({pFrame});
    CRemoveFromParentTransaction remove(pFrames, nullptr, 1);
    CDeleteFrameSelectionTransaction erase(pFrames, nullptr);
    pFrames->Release();
    EXPECT_EQ(remove.Do(nullptr), 0);
    EXPECT_EQ(erase.Do(nullptr), 0);
    EXPECT_EQ(pGroup->GetChildCount(), 1);
    EXPECT_EQ(CRemoveFromParentTransaction().Do(nullptr), 0);
    pGroup->Release();
}

TEST_F(FrameTransactionTest, DeletedFramesLiveAsLongAsTheTransaction)
{
    CFrame* pFrame = NewFrame(0, 1, 1, 0);
    CGroupFrame* pGroup = GroupOf({NewFrame(0, 1, 1, 0), pFrame});
    CFrameSelection* pFrames = SelectionOf({pFrame});
    auto* pDelete = new CDeleteFrameSelectionTransaction(pFrames, TestDocument());
    pFrames->Release();
    EXPECT_EQ(pDelete->Do(nullptr), 1);
    EXPECT_EQ(pGroup->GetChildCount(), 1);
    EXPECT_TRUE(g_liveFrames.count(pFrame));
    EXPECT_EQ(pDelete->Undo(nullptr), 1);
    EXPECT_EQ(pGroup->GetLastChild(), pFrame);
    pDelete->Do(nullptr);
    delete pDelete;
    EXPECT_FALSE(g_liveFrames.count(pFrame));
    pGroup->Release();
}

// Three children 0, 1, 2; the mode moves the selected one; undo restores 0, 1, 2.
TEST_F(FrameTransactionTest, ReorderModesAndTheirUndo)
{
    const struct {
        LONG nMode;
        int nSelected;
        std::vector<int> order;
    } cases[] = {
        {CReorderInParentTransaction::ModeToFront, 1, {0, 2, 1}},
        {CReorderInParentTransaction::ModeToBack, 2, {2, 0, 1}},
        {CReorderInParentTransaction::ModeForward, 0, {1, 0, 2}},
        {CReorderInParentTransaction::ModeForward, 2, {0, 1, 2}},
        {CReorderInParentTransaction::ModeBackward, 1, {1, 0, 2}},
        {CReorderInParentTransaction::ModeBackward, 0, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        CFrame* pFrames[3] = {NewFrame(0, 1, 1, 0), NewFrame(0, 1, 1, 0), NewFrame(0, 1, 1, 0)};
        CGroupFrame* pGroup = GroupOf({pFrames[0], pFrames[1], pFrames[2]});
        CFrameSelection* pSelection = SelectionOf({pFrames[c.nSelected]});
        CReorderInParentTransaction reorder(c.nMode, pSelection, TestDocument());
        pSelection->Release();
        EXPECT_EQ(reorder.Do(nullptr), 1);
        std::vector<CFrame*> expected;
        for (int i : c.order)
            expected.push_back(pFrames[i]);
        EXPECT_EQ(ChildrenOf(pGroup), expected) << "mode " << c.nMode << " of " << c.nSelected;
        reorder.Undo(nullptr);
        EXPECT_EQ(ChildrenOf(pGroup), (std::vector<CFrame*>{pFrames[0], pFrames[1], pFrames[2]}))
            << "undo of mode " << c.nMode;
        pGroup->Release();
    }
}

TEST_F(FrameTransactionTest, ReorderBeforeAReferenceFrame)
{
    CFrame* pFrames[4] = {NewFrame(0, 1, 1, 0), NewFrame(0, 1, 1, 0), NewFrame(0, 1, 1, 0),
                          NewFrame(0, 1, 1, 0)};
    CGroupFrame* pGroup = GroupOf({pFrames[0], pFrames[1], pFrames[2], pFrames[3]});
    CFrameSelection* pSelection = SelectionOf({pFrames[0]});
    CReorderInParentTransaction reorder(pSelection, pFrames[3], TestDocument());
    pSelection->Release();
    reorder.Do(nullptr);
    EXPECT_EQ(ChildrenOf(pGroup),
              (std::vector<CFrame*>{pFrames[1], pFrames[2], pFrames[0], pFrames[3]}));
    reorder.Undo(nullptr);
    EXPECT_EQ(ChildrenOf(pGroup),
              (std::vector<CFrame*>{pFrames[0], pFrames[1], pFrames[2], pFrames[3]}));
    pGroup->Release();
}

TEST_F(FrameTransactionTest, GroupingTakesTheAnimationsAndUndoGivesThemBack)
{
    CFrame* pA = NewFrame(0, 10, 10, 0);
    CFrame* pB = NewFrame(20, 30, 30, 20);
    CFrame* pC = NewFrame(40, 50, 50, 40);
    CGroupFrame* pPage = GroupOf({pA, pB, pC});
    WAnimObject* pAnimA = new WAnimObject;
    pA->SetAnimObject(pAnimA, 1);
    CFrameSelection* pSelection = SelectionOf({pA, pC});
    auto* pGroupIt = new CGroupTransaction(pSelection, pPage, TestDocument());
    pSelection->Release();

    EXPECT_EQ(pGroupIt->Do(nullptr), 1);
    CGroupFrame* pNew = pGroupIt->GetNewGroup();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(ChildrenOf(pPage), (std::vector<CFrame*>{pB, pNew}));
    EXPECT_EQ(ChildrenOf(pNew), (std::vector<CFrame*>{pA, pC}));
    EXPECT_EQ(pA->GetParent(), pNew);
    EXPECT_EQ(pA->GetAnimObject(), nullptr);
    WorldRect bounds;
    pNew->GetRectAtTime(&bounds, nullptr);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 50);

    EXPECT_EQ(pGroupIt->Undo(nullptr), 1);
    EXPECT_EQ(ChildrenOf(pPage), (std::vector<CFrame*>{pA, pB, pC}));
    EXPECT_EQ(pA->GetParent(), pPage);
    EXPECT_EQ(pA->GetAnimObject(), pAnimA);
    EXPECT_EQ(pC->GetAnimObject(), nullptr);

    // Redo puts the same frames into the same group.
    pGroupIt->Do(nullptr);
    EXPECT_EQ(pGroupIt->GetNewGroup(), pNew);
    EXPECT_EQ(ChildrenOf(pNew), (std::vector<CFrame*>{pA, pC}));
    pGroupIt->Undo(nullptr);
    delete pGroupIt;
    pAnimA->Release();
    pPage->Release();
}

TEST_F(FrameTransactionTest, UngroupingMovesChildrenOutAndLeavesOtherMembersAlone)
{
    CFrame* pInner1 = NewFrame(0, 1, 1, 0);
    CFrame* pInner2 = NewFrame(0, 1, 1, 0);
    CFrame* pPlain = NewFrame(0, 1, 1, 0);
    CGroupFrame* pGroup = GroupOf({pInner1, pInner2});
    CGroupFrame* pPage = GroupOf({pGroup, pPlain});
    CFrameSelection* pSelection = SelectionOf({pGroup, pPlain});
    auto* pUngroup = new CUngroupTransaction(pSelection, TestDocument());
    pSelection->Release();

    EXPECT_EQ(pUngroup->Do(nullptr), 1);
    // The plain member stays: only groups are taken apart.
    EXPECT_EQ(ChildrenOf(pPage), (std::vector<CFrame*>{pPlain, pInner1, pInner2}));
    EXPECT_EQ(pInner1->GetParent(), pPage);
    EXPECT_EQ(pUngroup->Undo(nullptr), 1);
    EXPECT_EQ(ChildrenOf(pPage), (std::vector<CFrame*>{pGroup, pPlain}));
    EXPECT_EQ(ChildrenOf(pGroup), (std::vector<CFrame*>{pInner1, pInner2}));
    pUngroup->Do(nullptr);
    EXPECT_EQ(ChildrenOf(pPage), (std::vector<CFrame*>{pPlain, pInner1, pInner2}));
    delete pUngroup;
    pPage->Release();
}

TEST_F(FrameTransactionTest, ClonesAreOffsetAndLinkedCopiesFollowTheirOriginals)
{
    for (int bLink = 0; bLink <= 1; ++bLink) {
        CFrame* pA = NewFrame(0, 10, 10, 0);
        CGroupFrame* pPage = GroupOf({pA});
        CFrameSelection* pSelection = SelectionOf({pA});
        auto* pClone = new CCloneTransaction(pSelection, pPage, TestDocument(), bLink);
        pSelection->Release();
        EXPECT_EQ(pClone->Do(nullptr), 1);
        ASSERT_EQ(pPage->GetChildCount(), 2);
        CFrame* pCopy = pPage->GetChildAt(1);
        WorldRect rect;
        pCopy->GetRectAtTime(&rect, nullptr);
        EXPECT_EQ(rect.left, 200000);
        EXPECT_EQ(rect.top, 200010);
        EXPECT_EQ(rect.right, 200010);
        EXPECT_EQ(rect.bottom, 200000);
        EXPECT_EQ(pCopy->GetOwner(), bLink ? pA : nullptr);
        if (bLink) {
            // The copy follows its original in size but keeps its own position.
            EXPECT_EQ(pCopy->FindAttribute(WVistObject::KeySize), 1u);
            EXPECT_EQ(pCopy->FindAttribute(WVistObject::KeyPosition), 0u);
        }
        EXPECT_EQ(pClone->Undo(nullptr), 1);
        EXPECT_EQ(pPage->GetChildCount(), 1);
        pClone->Do(nullptr);
        EXPECT_EQ(pPage->GetChildAt(1), pCopy);
        delete pClone;
        pPage->Release();
    }
}

TEST_F(FrameTransactionTest, ImportingAnExistingTemplateIdImportsNothingForIt)
{
    CFrame* pExisting = NewFrame(0, 1, 1, 0);
    pExisting->SetTemplateId(7);
    CGroupFrame* pDestination = GroupOf({pExisting});
    CFrame* pSame = NewFrame(0, 1, 1, 0);
    pSame->SetTemplateId(7);
    CFrame* pNew = NewFrame(0, 1, 1, 0);
    pNew->SetTemplateId(8);
    CGroupFrame* pSource = GroupOf({pSame, pNew});
    CFrameSelection* pSelection = SelectionOf({pSame, pNew});
    CImportCollectionTransaction import(pSelection, pDestination, TestDocument());
    pSelection->Release();

    EXPECT_EQ(import.Do(nullptr), 1);
    EXPECT_EQ(import.GetFirstImported(), pExisting);
    ASSERT_EQ(pDestination->GetChildCount(), 2);
    EXPECT_EQ(pDestination->GetChildAt(1)->GetTemplateId(), 8);
    EXPECT_NE(pDestination->GetChildAt(1), pNew);
    EXPECT_EQ(import.Undo(nullptr), 1);
    EXPECT_EQ(pDestination->GetChildCount(), 1);

    CImportCollectionTransaction importOne(pNew, pDestination, TestDocument());
    importOne.Do(nullptr);
    EXPECT_EQ(importOne.GetFirstImported(), pDestination->GetChildAt(1));
    importOne.Undo(nullptr);
    pSource->Release();
    pDestination->Release();
}

// Creates test frames; counts how many it made. Create transactions attach their frames to the
// document's history, so they need a real document.
class TestCreateTransaction : public CCreateTransaction {
public:
    TestCreateTransaction(int nCount, CGroupFrame* pParent, CFrame* pReference,
                          CShowDoc* pDocument)
        : CCreateTransaction(nCount, pParent, pReference, nullptr, pDocument, 1)
    {
    }
    CFrame* CreateFrame() override
    {
        ++m_nCreated;
        return new TestFrame;
    }
    int m_nCreated = 0;
};

TEST_F(FrameTransactionTest, CreateCountThreeAndRedoReinsertsTheSameFrames)
{
    CFrame* pFirst = NewFrame(0, 1, 1, 0);
    CFrame* pLast = NewFrame(0, 1, 1, 0);
    CGroupFrame* pGroup = GroupOf({pFirst, pLast});
    CShowDoc document;
    TestCreateTransaction create(3, pGroup, pFirst, &document);
    EXPECT_EQ(create.Do(nullptr), 1);
    EXPECT_EQ(create.m_nCreated, 3);
    ASSERT_EQ(pGroup->GetChildCount(), 5);
    std::vector<CFrame*> children = ChildrenOf(pGroup);
    // Directly after the reference frame, in the order made.
    EXPECT_EQ(children[0], pFirst);
    EXPECT_EQ(children[4], pLast);
    EXPECT_EQ(create.GetLastCreated(), children[3]);
    EXPECT_EQ(create.Undo(nullptr), 1);
    EXPECT_EQ(ChildrenOf(pGroup), (std::vector<CFrame*>{pFirst, pLast}));
    EXPECT_EQ(create.Do(nullptr), 1);
    EXPECT_EQ(create.m_nCreated, 3);
    EXPECT_EQ(ChildrenOf(pGroup), children);

    // Without a reference frame the new frames go to the back.
    TestCreateTransaction atBack(1, pGroup, nullptr, &document);
    atBack.Do(nullptr);
    EXPECT_EQ(pGroup->GetFirstChild(), atBack.GetLastCreated());
    atBack.Undo(nullptr);
    create.Undo(nullptr);
    pGroup->Release();
}

TEST_F(FrameTransactionTest, DrawFramesAreCreatedAroundTheirContentAtARectangleOrPosition)
{
    CFrame* pFirst = NewFrame(0, 1, 1, 0);
    CFrame* pLast = NewFrame(0, 1, 1, 0);
    CGroupFrame* pPage = GroupOf({pFirst, pLast});
    CDrawObject* pContent = new CDrawObject;
    WorldRect rect = {100, 300, 400, 100};
    CShowDoc document;
    CCreateDrawFrameTransaction create(pPage, pFirst, pContent, &rect, &document);
    EXPECT_EQ(create.Do(nullptr), 1);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(create.GetLastCreated());
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetContent(), pContent);
    EXPECT_EQ(ChildrenOf(pPage), (std::vector<CFrame*>{pFirst, pFrame, pLast}));
    WorldRect placed;
    pFrame->GetRectAtTime(&placed, nullptr);
    EXPECT_EQ((std::vector<LONG>{placed.left, placed.top, placed.right, placed.bottom}),
              (std::vector<LONG>{100, 300, 400, 100}));
    EXPECT_EQ(create.Undo(nullptr), 1);
    EXPECT_EQ(pPage->GetChildCount(), 2);
    EXPECT_EQ(create.Do(nullptr), 1);
    EXPECT_EQ(pPage->GetChildAt(1), pFrame);

    // Placed at a position, the frame keeps its size; undone, only the transaction holds it.
    POINT position = {1000, 2000};
    CCreateDrawFrameTransaction place(pPage, nullptr, new CDrawObject, &position, &document);
    place.Do(nullptr);
    CFrame* pPlaced = place.GetLastCreated();
    ASSERT_NE(pPlaced, nullptr);
    EXPECT_EQ(pPage->GetFirstChild(), pPlaced);
    EXPECT_EQ(pPlaced->GetLeftAtTime(nullptr), 1000);
    EXPECT_EQ(pPlaced->GetTopAtTime(nullptr), 2000);
    place.Undo(nullptr);
    pPage->Release();

    // Never performed, the transaction gives the content back.
    CCreateDrawFrameTransaction unused(nullptr, nullptr, new CDrawObject, &rect, &document);
}

} // namespace
