// Frames: initial values, the stored form, hit tests, undoable setters and untrusted input.
#include "document/anim/animobject.h"
#include "document/anim/transition.h"
#include "document/attributemap.h"
#include "document/frame.h"
#include "foundation/wtime.h"
#include "graphics/affinematrix.h"
#include "graphics/transaction.h"
#include "graphics/transactionlist.h"
#include "objects/drawobject.h"
#include "platform/framework/exceptions.h"
#include "tests/document/doctestobjects.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(Frame, NewFrameHasTheInitialValues)
{
    CFrame* pFrame = new CFrame;
    WorldRect rect;
    pFrame->GetRect(&rect, nullptr);
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<LONG>{-2, 2, 2, -2}));
    WorldRect base;
    pFrame->GetBaseRect(&base, nullptr);
    EXPECT_EQ(base.top, 2);
    EXPECT_EQ(pFrame->IsVisible(), 1);
    EXPECT_EQ(pFrame->GetOptionFlag(), 1);
    EXPECT_EQ(pFrame->IsThumbnailDirty(), 1);
    EXPECT_TRUE(pFrame->GetNameRef().IsEmpty());
    EXPECT_EQ(pFrame->GetStartTime()->GetSeconds(), 0);
    EXPECT_EQ(pFrame->GetEndTime()->GetSeconds(), 5);
    EXPECT_EQ(pFrame->GetAnimObject(), nullptr);
    EXPECT_EQ(pFrame->GetParent(), nullptr);
    EXPECT_EQ(pFrame->m_nRefCount, 1);
    EXPECT_EQ(pFrame->GetKind(), KindFrame);
    EXPECT_TRUE(pFrame->IsKind(KindVistObject));
    EXPECT_FALSE(pFrame->IsKind(KindGroupFrame));
    pFrame->Release();
}

TEST(Frame, StoredFormByteForByteAndRoundTrip)
{
    CFrame* pFrame = new CFrame;
    Bytes bytes = StoreObject(pFrame);
    Bytes expected = Concat({NewClass("CFrame"), U16(0), I32(0), U16(0),
                             I32(pFrame->GetObjectNumber()), FreshFrameItems(3, true)});
    EXPECT_EQ(bytes, expected);

    CFrame* pLoaded = LoadObject<CFrame>(bytes, RUNTIME_CLASS(CFrame));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_nRefCount, 0);
    EXPECT_EQ(pLoaded->GetSavedObjectNumber(), pFrame->GetObjectNumber());
    AddReference(pLoaded);
    // The loaded frame has a base rectangle equal to rect; stored again it gives the same
    // bytes under its own object number.
    Bytes again = StoreObject(pLoaded);
    EXPECT_EQ(again, Concat({NewClass("CFrame"), U16(0), I32(0), U16(0),
                             I32(pLoaded->GetObjectNumber()), FreshFrameItems(3, true)}));
    pLoaded->Release();
    pFrame->Release();
}

TEST(Frame, FrameLinkedToAnOwnerStoresItsMap)
{
    CFrame* pOwner = new CFrame;
    // Linking records the owner's corner and size; an empty owner leaves them 0.
    WorldRect empty = {0, 0, 0, 0};
    pOwner->SetRectAtTime(&empty, nullptr);
    CFrame* pFrame = new CFrame;
    pFrame->SetOwner(pOwner);
    // The owner is not part of what is stored, so its place holds a null reference.
    Bytes expected = Concat({NewClass("CFrame"), NewClass("WAttributeMap"), U16(3), I32(0),
                             I32(0), I32(2), I32(1), I32(1), I32(1), I32(1), U16(0),
                             I32(pFrame->GetObjectNumber()), FreshFrameItems(5, true)});
    EXPECT_EQ(StoreObject(pFrame), expected);
    pFrame->Release();
    pOwner->Release();
}

TEST(Frame, LoadingSetsOwnerChangedWheneverAnOwnerWasRead)
{
    CGroupFrame* pGroup = new CGroupFrame;
    CFrame* pOwner = new CFrame;
    CFrame* pFrame = new CFrame;
    pGroup->InsertChild(pOwner, nullptr, 1);
    pGroup->InsertChild(pFrame, nullptr, 1);
    pOwner->Release();
    pFrame->Release();
    pFrame->SetOwner(pOwner);
    pFrame->SetOwnerChanged(0);
    Bytes bytes = StoreObject(pGroup);

    CGroupFrame* pLoaded = LoadObject<CGroupFrame>(bytes, RUNTIME_CLASS(CGroupFrame));
    ASSERT_NE(pLoaded, nullptr);
    AddReference(pLoaded);
    ASSERT_EQ(pLoaded->GetChildCount(), 2);
    CFrame* pLoadedOwner = pLoaded->GetChildAt(0);
    CFrame* pLoadedFrame = pLoaded->GetChildAt(1);
    EXPECT_EQ(pLoadedFrame->GetOwner(), pLoadedOwner);
    EXPECT_EQ(pLoadedFrame->GetOwnerChanged(), 1);
    // Group reference plus the follower's.
    EXPECT_EQ(pLoadedOwner->m_nRefCount, 2);
    EXPECT_EQ(pLoadedFrame->m_nRefCount, 1);
    EXPECT_EQ(pLoadedFrame->GetParent(), pLoaded);
    pLoaded->Release();
    pFrame->SetOwner(nullptr);
    pGroup->Release();
}

TEST(Frame, HitTests)
{
    CFrame* pFrame = new CFrame;
    WorldRect rect = {0, 10, 10, 0};
    pFrame->SetRectAtTime(&rect, nullptr);
    struct Case {
        POINT pt;
        SIZE size;
        int expected;
    };
    const Case cases[] = {
        {{0, 5}, {0, 0}, 1},     // left edge belongs
        {{5, 0}, {0, 0}, 1},     // lower edge belongs
        {{10, 5}, {0, 0}, 0},    // right edge does not
        {{5, 10}, {0, 0}, 0},    // upper edge does not
        {{-2, 5}, {2, 0}, 1},    // grown by the size on each side
        {{12, 5}, {2, 0}, 0},
        {{11, 5}, {2, 0}, 1},
        {{5, -1}, {0, 1}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pFrame->HitTestInflated(c.pt, c.size, nullptr), c.expected)
            << c.pt.x << "," << c.pt.y;
    WorldRect overlapping = {5, 20, 20, 5}, touching = {10, 20, 20, 10};
    EXPECT_EQ(pFrame->HitTest(&overlapping, nullptr), 1);
    EXPECT_EQ(pFrame->HitTest(&touching, nullptr), 0);

    pFrame->SetVisible(0);
    EXPECT_EQ(pFrame->HitTestInflated(POINT{5, 5}, SIZE{100, 100}, nullptr), 0);
    EXPECT_EQ(pFrame->HitTest(&overlapping, nullptr), 0);
    WorldRect all = {-100, 100, 100, -100};
    EXPECT_EQ(pFrame->IsInsideRect(&all, nullptr), 0);

    // A zero-width frame at x = 5 is widened to 5..6.
    pFrame->SetVisible(1);
    WorldRect flat = {5, 8, 5, 2}, around = {0, 10, 10, 0}, left = {0, 10, 5, 0};
    pFrame->SetRectAtTime(&flat, nullptr);
    EXPECT_EQ(pFrame->IsInsideRect(&around, nullptr), 1);
    EXPECT_EQ(pFrame->IsInsideRect(&left, nullptr), 0);
    EXPECT_EQ(pFrame->HitTest(&around, nullptr), 0);
    pFrame->Release();
}

TEST(Frame, SetNameRecordsNotifiesAndUndoes)
{
    WTransactionList history;
    CFrame* pFrame = new CFrame;
    NoticeRecorder* pRecorder = new NoticeRecorder;
    pFrame->SetName("Before");
    pFrame->SetTransactionList(&history);
    pFrame->AddObserver(pRecorder);
    history.Add(new WTransaction(1, 0));
    pFrame->SetName("After");
    EXPECT_EQ(pRecorder->m_notices,
              (std::vector<DocNotice>{{pFrame, 1, 1006, pFrame}, {pFrame, 2, 1006, pFrame}}));
    ASSERT_NE(history.GetAt(0)->FindRecord(pFrame), nullptr);
    EXPECT_EQ(history.GetAt(0)->FindRecord(pFrame)->at(0).nId, CFrame::AttrName);
    history.Undo();
    EXPECT_STREQ(pFrame->GetNameRef(), "Before");
    history.Redo();
    EXPECT_STREQ(pFrame->GetNameRef(), "After");
    pFrame->RemoveObserver(pRecorder);
    pRecorder->Release();
    pFrame->Release();
}

TEST(Frame, UndoOfRectangleVisibilityAndTimes)
{
    WTransactionList history;
    CFrame* pFrame = new CFrame;
    pFrame->SetTransactionList(&history);
    history.Add(new WTransaction(1, 0));
    WorldRect rect = {1, 2, 3, 4};
    pFrame->SetRectAtTime(&rect, nullptr);
    pFrame->SetVisible(0);
    WTime end(0, 1, 0);
    pFrame->SetEndTime(&end);
    history.Undo();
    WorldRect now;
    pFrame->GetRect(&now, nullptr);
    EXPECT_EQ(now.top, 2 + 0 * rect.top);
    EXPECT_EQ(now.left, -2);
    EXPECT_EQ(pFrame->IsVisible(), 1);
    EXPECT_EQ(pFrame->GetEndTime()->GetSeconds(), 5);
    EXPECT_EQ(pFrame->GetEndTime()->GetMinutes(), 0);
    history.Redo();
    EXPECT_EQ(pFrame->GetEndTime()->GetMinutes(), 1);
    EXPECT_EQ(pFrame->IsVisible(), 0);
    pFrame->Release();
}

TEST(Frame, UndoOfTheAnimationKeepsItAliveAndObserving)
{
    WTransactionList history;
    CFrame* pFrame = new CFrame;
    pFrame->SetTransactionList(&history);
    history.Add(new WTransaction(1, 0));
    WAnimObject* pAnimation = new WAnimObject;
    pFrame->SetAnimObject(pAnimation, 0);
    pAnimation->Release();
    EXPECT_EQ(pAnimation->GetTransactionList(), &history);
    history.Undo();
    EXPECT_EQ(pFrame->GetAnimObject(), nullptr);
    history.Redo();
    EXPECT_EQ(pFrame->GetAnimObject(), pAnimation);
    EXPECT_TRUE(pFrame->IsObservedBy(pAnimation, 0));
    EXPECT_EQ(pAnimation->GetFrame(), pFrame);
    // The transaction still holds the animation it recorded.
    pFrame->SetAnimObject(nullptr, 1);
    pFrame->Release();
}

TEST(Frame, TimesNamesAndCopies)
{
    CFrame* pFrame = new CFrame;
    WTime start(0, 0, 2), end(0, 0, 4);
    EXPECT_EQ(pFrame->SetStartTime(nullptr), 0);
    pFrame->SetStartTime(&start);
    pFrame->SetEndTime(&end);
    for (auto [seconds, expected] : std::vector<std::pair<LONG, int>>{{1, 0}, {2, 1}, {4, 1}, {5, 0}}) {
        WTime t(0, 0, seconds);
        EXPECT_EQ(pFrame->IsTimeWithin(&t), expected) << seconds;
    }
    EXPECT_EQ(pFrame->IsTimeWithin(nullptr), 1);

    CString name;
    pFrame->GetDisplayName(name, "Frame", 3);
    EXPECT_STREQ(name, "Frame 3");
    pFrame->SetName("Title");
    pFrame->GetDisplayName(name, "Frame", 3);
    EXPECT_STREQ(name, "Title");

    CGroupFrame* pGroup = new CGroupFrame;
    pGroup->InsertChild(pFrame, nullptr, 1);
    WorldRect base = {0, 1, 1, 0};
    pFrame->SetBaseRect(&base, 0);
    pFrame->SetThumbnailDirty(0);
    CFrame copy(*pFrame);
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.GetDocument(), nullptr);
    EXPECT_EQ(copy.IsThumbnailDirty(), 1);
    EXPECT_STREQ(copy.GetNameRef(), "Title");
    EXPECT_EQ(copy.GetStartTime()->GetSeconds(), 2);
    WorldRect copyBase, copyRect;
    copy.GetBaseRect(&copyBase, nullptr);
    copy.GetRect(&copyRect, nullptr);
    EXPECT_EQ(copyBase.top, copyRect.top);
    EXPECT_NE(copy.GetObjectNumber(), pFrame->GetObjectNumber());
    pFrame->Release();
    pGroup->Release();
}

TEST(Frame, TransformMovesTheRectangleAndStopsFollowingTheOwner)
{
    CFrame* pOwner = new CFrame;
    CFrame* pFrame = new CFrame;
    pFrame->SetOwner(pOwner);
    WAffineMatrix move;
    move.Translate(10, 20);
    EXPECT_EQ(pFrame->Transform(&move, nullptr), 1);
    WorldRect rect;
    pFrame->GetRect(&rect, nullptr);
    EXPECT_EQ(rect.left, 8);
    EXPECT_EQ(rect.top, 22);
    EXPECT_EQ(pFrame->FindAttribute(CFrame::KeyPosition), 0u);
    EXPECT_EQ(pFrame->FindAttribute(CFrame::KeySize), 1u);
    WAffineMatrix scale;
    scale.ScaleAbout(2.0f, 1.0f, 0, 0);
    pFrame->Transform(&scale, nullptr);
    EXPECT_EQ(pFrame->FindAttribute(CFrame::KeySize), 0u);
    pFrame->GetRect(&rect, nullptr);
    EXPECT_EQ(rect.left, 16);
    EXPECT_EQ(rect.right, 24);
    pFrame->Release();
    pOwner->Release();
}

TEST(Frame, ScalingDropsTheSnapshotsOfTheFrameAndItsAncestorsMovingKeepsThem)
{
    CGroupFrame* pOuter = new CGroupFrame;
    CGroupFrame* pInner = new CGroupFrame;
    CFrame* pFrame = new CFrame;
    pOuter->InsertChild(pInner, nullptr, 1);
    pInner->InsertChild(pFrame, nullptr, 1);
    pInner->Release();
    pFrame->Release();
    pOuter->SetSnapshot(new CDrawObject);
    pInner->SetSnapshot(new CDrawObject);
    EXPECT_EQ(pOuter->GetSnapshot(), nullptr);  // a child's snapshot drops its ancestors'

    pOuter->SetSnapshot(new CDrawObject);
    WAffineMatrix move;
    move.Translate(3, 4);
    pFrame->Transform(&move, nullptr);
    EXPECT_NE(pOuter->GetSnapshot(), nullptr);
    EXPECT_NE(pInner->GetSnapshot(), nullptr);
    WAffineMatrix scale;
    scale.ScaleAbout(2.0f, 2.0f, 0, 0);
    pFrame->Transform(&scale, nullptr);
    EXPECT_EQ(pInner->GetSnapshot(), nullptr);
    EXPECT_EQ(pOuter->GetSnapshot(), nullptr);
    pOuter->Release();
}

TEST(Frame, CopiesCloneTheAnimationAndTransitions)
{
    CFrame* pFrame = new CFrame;
    WAnimObject* pAnimation = new WAnimObject;
    pFrame->SetAnimObject(pAnimation, 1);
    pAnimation->Release();
    pFrame->SetTransitions(new WTransition, nullptr);
    CFrame copy(*pFrame);
    ASSERT_NE(copy.GetAnimObject(), nullptr);
    EXPECT_NE(copy.GetAnimObject(), pAnimation);
    EXPECT_EQ(copy.GetAnimObject()->GetFrame(), &copy);
    EXPECT_EQ(copy.GetAnimObject()->m_nRefCount, 1);
    ASSERT_NE(copy.GetEntryTransition(), nullptr);
    EXPECT_NE(copy.GetEntryTransition(), pFrame->GetEntryTransition());
    EXPECT_EQ(copy.GetExitTransition(), nullptr);
    pFrame->Release();
}

// Damaged frames, each rejected with its own cause and nothing left alive.
TEST(Frame, MalformedStoredFramesAreRejected)
{
    Bytes head = Concat({NewClass("TestFrame"), U16(0), I32(0), U16(0), I32(1)});
    Bytes items = FreshFrameItems(3, true);
    // The end time's tag follows the parent slot, the name, visible, option flag, both
    // rectangles, the template id and the start time (class tag and 16 bytes).
    size_t nEndTag = 2 + 1 + 4 + 4 + 16 + 16 + 4 + NewClass("WTime").size() + 16;
    Bytes sharedTime = Concat({head, Bytes(items.begin(), items.begin() + nEndTag), U16(4),
                               Bytes(items.begin() + nEndTag + 2 + 16, items.end())});
    Bytes truncated = Concat({head, items});
    truncated.resize(truncated.size() - 3);
    auto readFrame = [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CFrame)); };
    EXPECT_EQ(LoadCause(sharedTime, readFrame), CArchiveException::badIndex);
    EXPECT_TRUE(g_liveFrames.empty());
    EXPECT_EQ(LoadCause(truncated, readFrame), CArchiveException::endOfFile);
    EXPECT_TRUE(g_liveFrames.empty());

    // The parent slot, always written empty, refers to a group read before: the group would
    // be held by nobody, so the frame is refused and the group stays as it is.
    TestGroupFrame* pGroup = new TestGroupFrame;
    TestFrame* pFrame = new TestFrame;
    Bytes both = StoreBytes([&](CArchive& ar) { ar << static_cast<CObject*>(pGroup) << static_cast<CObject*>(pFrame); });
    size_t nSlot = StoreObject(pGroup).size() + NewClass("TestFrame").size() + 12;
    ASSERT_EQ(both[nSlot], 0);
    both[nSlot] = 2;
    CObject* pLoadedGroup = nullptr;
    EXPECT_EQ(LoadCause(both, [&](CArchive& ar) {
                  pLoadedGroup = ar.ReadObject(RUNTIME_CLASS(CGroupFrame));
                  AddReference(static_cast<CGroupFrame*>(pLoadedGroup));
                  ar.ReadObject(RUNTIME_CLASS(CFrame));
              }),
              CArchiveException::badClass);
    ASSERT_NE(pLoadedGroup, nullptr);
    static_cast<CGroupFrame*>(pLoadedGroup)->Release();
    pFrame->Release();
    pGroup->Release();
    EXPECT_TRUE(g_liveFrames.empty());

    // The well-formed original loads.
    CFrame* pLoaded = LoadObject<CFrame>(Concat({head, items}), RUNTIME_CLASS(CFrame));
    ASSERT_NE(pLoaded, nullptr);
    AddReference(pLoaded);
    pLoaded->Release();
    EXPECT_TRUE(g_liveFrames.empty());
}

} // namespace
