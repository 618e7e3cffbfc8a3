// Frame timing: times and frames, fitting a frame's span into another's, scaling a group's
// times, transitions made from settings, and drawing through a transition.
#include "document/anim/animactor.h"
#include "document/anim/animobject.h"
#include "document/anim/animtextactor.h"
#include "document/anim/masktransition.h"
#include "document/drawobjectframe.h"
#include "document/frametiming.h"
#include "document/groupframe.h"
#include "graphics/transaction.h"
#include "graphics/transactionlist.h"
#include "objects/drawenv.h"
#include "objects/metafileobject.h"
#include "objects/rendercontext.h"
#include "tests/document/contenttestobjects.h"
#include "tests/document/doctestobjects.h"

namespace {

class FrameTiming : public FrameRateTest {};

LONG FramesOf(const WTime* pTime)
{
    return pTime->GetTotalFrames();
}

TEST_F(FrameTiming, TimesConvertToFramesAtTheGlobalRate)
{
    WTime t = Frames(25);
    EXPECT_EQ(t.GetSeconds(), 2);
    EXPECT_DOUBLE_EQ(t.GetFraction(), 0.5);
    EXPECT_EQ(t.GetTotalFrames(), 25);
    EXPECT_EQ(WTime(1, 2, 3).GetTotalFrames(), (3600 + 120 + 3) * 10);
    EXPECT_EQ(WTimeAdd(Frames(7), Frames(8)).GetTotalFrames(), 15);
    // A negative difference is clamped to zero.
    EXPECT_EQ(WTimeSubtract(Frames(7), Frames(8)).GetTotalFrames(), 0);
    WTimeSetFrameRate(40);
    EXPECT_EQ(WTime::GetFrameRate(), 18);
    WTimeSetFrameRate(0);
    EXPECT_EQ(WTime::GetFrameRate(), 1);
}

struct FitCase {
    const char* name;
    LONG start, end;            // the frame's span, seconds
    LONG otherStart, otherEnd;  // the span fitted into
    LONG entry, exit;           // transition durations, seconds (0: none)
    LONG newStart, newEnd;
    LONG newEntry, newExit;
};

TEST_F(FrameTiming, FitTimesInto)
{
    const FitCase cases[] = {
        {"transitions that fit the old span stay", 0, 10, 2, 6, 4, 4, 2, 6, 4, 4},
        {"a frame already inside keeps its times", 0, 4, 0, 10, 3, 3, 0, 4, 3, 3},
        {"transitions longer than the old span halve it", 0, 10, 2, 6, 6, 6, 2, 6, 5, 5},
        {"a lone entry longer than the old span becomes it", 0, 3, 5, 8, 4, 0, 5, 8, 3, 0},
        {"a lone exit within the old span stays", 0, 10, 5, 8, 0, 4, 5, 8, 0, 4},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFrame* pFrame = new CFrame;
        CFrame* pOther = new CFrame;
        WTime start = Seconds(c.start), end = Seconds(c.end);
        pFrame->SetStartTime(&start);
        pFrame->SetEndTime(&end);
        WTime otherStart = Seconds(c.otherStart), otherEnd = Seconds(c.otherEnd);
        pOther->SetStartTime(&otherStart);
        pOther->SetEndTime(&otherEnd);
        pFrame->SetTransitions(c.entry ? new WTransition(Seconds(c.entry), 1, 4) : nullptr,
                               c.exit ? new WTransition(Seconds(c.exit), 0, 4) : nullptr);
        EXPECT_EQ(pFrame->FitTimesInto(pOther), 1);
        EXPECT_EQ(pFrame->GetStartTime()->GetSeconds(), c.newStart);
        EXPECT_EQ(pFrame->GetEndTime()->GetSeconds(), c.newEnd);
        if (c.entry) {
            EXPECT_EQ(pFrame->GetEntryTransition()->GetDuration().GetSeconds(), c.newEntry);
            // Frames per step follow the new duration.
            EXPECT_FLOAT_EQ(pFrame->GetEntryTransition()->GetFramesPerStep(), c.newEntry * 10 / 4.0f);
        }
        if (c.exit) {
            EXPECT_EQ(pFrame->GetExitTransition()->GetDuration().GetSeconds(), c.newExit);
        }
        pOther->Release();
        pFrame->Release();
    }
    CFrame* pFrame = new CFrame;
    EXPECT_EQ(pFrame->FitTimesInto(nullptr), 0);
    pFrame->Release();
}

TEST_F(FrameTiming, ScaleTimesHalvesEveryChildsTimesAndTransitions)
{
    CGroupFrame* pGroup = new CGroupFrame;
    WTime zero = Seconds(0), ten = Seconds(10);
    pGroup->SetStartTime(&zero);
    pGroup->SetEndTime(&ten);
    CFrame* pChild = new CFrame;
    WTime start = Seconds(2), end = Frames(75);
    pChild->SetStartTime(&start);
    pChild->SetEndTime(&end);
    pChild->SetTransitions(new WTransition(Seconds(3), 1, 2), new WTransition(Frames(9), 0, 3));
    WAnimTextActor* pText = new WAnimTextActor;
    pText->SetEntryDuration(Seconds(2));
    pText->SetExitDuration(Frames(7));
    pChild->SetAnimObject(pText, 1);
    pText->Release();
    pGroup->InsertChild(pChild, nullptr, 1);
    pChild->Release();

    WTime five = Seconds(5);
    EXPECT_EQ(pGroup->ScaleTimes(&zero, &five), 1);
    EXPECT_EQ(FramesOf(pGroup->GetEndTime()), 50);
    EXPECT_EQ(FramesOf(pChild->GetStartTime()), 10);
    // 75 frames halved and truncated.
    EXPECT_EQ(FramesOf(pChild->GetEndTime()), 37);
    EXPECT_EQ(pChild->GetEntryTransition()->GetDuration().GetTotalFrames(), 15);
    EXPECT_EQ(pChild->GetExitTransition()->GetDuration().GetTotalFrames(), 4);
    EXPECT_FLOAT_EQ(pChild->GetEntryTransition()->GetFramesPerStep(), 7.5f);
    EXPECT_EQ(pText->GetEntryDuration().GetTotalFrames(), 10);
    EXPECT_EQ(pText->GetExitDuration().GetTotalFrames(), 3);

    // A span of no frames cannot be scaled from: the children keep their times.
    EXPECT_EQ(pGroup->ScaleTimes(&zero, &zero), 1);
    EXPECT_EQ(FramesOf(pChild->GetStartTime()), 0);
    EXPECT_EQ(pGroup->ScaleTimes(&zero, &ten), 1);
    EXPECT_EQ(FramesOf(pGroup->GetEndTime()), 100);
    EXPECT_EQ(FramesOf(pChild->GetStartTime()), 0);
    pGroup->Release();
}

TEST_F(FrameTiming, TextActorDurationsAreFittedBeforeTheTransitions)
{
    struct Case {
        const char* name;
        LONG first, second;  // the text actor's durations, seconds
        LONG newFirst, newSecond, newEntry;
    };
    // A frame of 0 to 10 s with an entry of 12 s is fitted into 2 to 6 s.
    const Case cases[] = {
        {"pieces that fit stop the fitting", 4, 6, 4, 6, 12},
        {"pieces that do not fit are halved, then the entry", 8, 6, 5, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrame* pFrame = new CFrame;
        WTime start = Seconds(0), end = Seconds(10);
        pFrame->SetStartTime(&start);
        pFrame->SetEndTime(&end);
        WAnimTextActor* pText = new WAnimTextActor;
        pText->SetEntryDuration(Seconds(c.first));
        pText->SetExitDuration(Seconds(c.second));
        pFrame->SetAnimObject(pText, 1);
        pText->Release();
        pFrame->SetTransitions(new WTransition(Seconds(12), 1, 1), nullptr);
        CFrame* pOther = new CFrame;
        WTime otherStart = Seconds(2), otherEnd = Seconds(6);
        pOther->SetStartTime(&otherStart);
        pOther->SetEndTime(&otherEnd);
        EXPECT_EQ(pFrame->FitTimesInto(pOther), 1);
        EXPECT_EQ(pText->GetEntryDuration().GetSeconds(), c.newFirst);
        EXPECT_EQ(pText->GetExitDuration().GetSeconds(), c.newSecond);
        EXPECT_EQ(pFrame->GetEntryTransition()->GetDuration().GetSeconds(), c.newEntry);
        pOther->Release();
        pFrame->Release();
    }
}

TEST_F(FrameTiming, MakeTextActorAppliesTheSettingsToATextFrame)
{
    WTransactionList history;
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(new TestContent({0, 10, 10, 0}, KindTextObject));
    WAnimObject* pFormer = new WAnimActor;
    pFrame->SetAnimObject(pFormer, 1);
    pFrame->SetTransactionList(&history);
    history.Add(new WTransaction(1, 0));
    TextAnimationSettings settings = {{1, 2, 3, 4, 15, 25, 7, 2, 9, 10, 11, 12}};
    EXPECT_EQ(pFrame->MakeTextActor(&settings, 0), 1);
    ASSERT_TRUE(pFrame->GetAnimObject()->IsKindOf(RUNTIME_CLASS(WAnimTextActor)));
    auto* pText = static_cast<WAnimTextActor*>(pFrame->GetAnimObject());
    // The frame's reference, and those of the step that recorded the two durations.
    EXPECT_EQ(pText->m_nRefCount - pText->GetRecordedReferences(), 1);
    EXPECT_EQ(pText->GetFrame(), pFrame);
    EXPECT_EQ(pFrame->IsObservedBy(pText, 0), 1);
    EXPECT_EQ(pFrame->IsObservedBy(pFormer, 0), 0);
    EXPECT_EQ(pText->GetEntryDuration().GetTotalFrames(), 15);
    EXPECT_EQ(pText->GetExitDuration().GetTotalFrames(), 25);
    for (int n : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12})
        EXPECT_EQ(pText->GetSetting(n), settings.values[n - 1]) << n;
    history.Undo();
    EXPECT_EQ(pFrame->GetAnimObject(), pFormer);
    history.Clear();
    pFormer->Release();
    pFrame->Release();

    CDrawObjectFrame* pShape = new CDrawObjectFrame(new TestContent({0, 10, 10, 0}));
    EXPECT_EQ(pShape->MakeTextActor(&settings, 1), 0);
    EXPECT_EQ(pShape->GetAnimObject(), nullptr);
    pShape->Release();
}

TEST_F(FrameTiming, CreateTransitionLooksTheIdUpInTheEntryColumn)
{
    CFrame* pFrame = new CFrame;
    // 441 is the entry name of effect 3; 781 only its exit name.
    WTransition* pEntry = pFrame->CreateTransition(441, 1);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_TRUE(pEntry->IsKindOf(RUNTIME_CLASS(WMaskTransition)));
    EXPECT_EQ(pEntry->GetEffect(), 3);
    EXPECT_EQ(pEntry->GetDuration().GetSeconds(), 2);
    EXPECT_EQ(pEntry->GetSteps(), 30);
    EXPECT_EQ(pEntry->IsEntry(), 1);
    EXPECT_EQ(pEntry->GetEffectId(0), 781);
    pEntry->Release();
    WTransition* pExit = pFrame->CreateTransition(440, 0);
    ASSERT_NE(pExit, nullptr);
    EXPECT_EQ(pExit->IsEntry(), 0);
    pExit->Release();
    EXPECT_EQ(pFrame->CreateTransition(781, 0), nullptr);
    EXPECT_EQ(pFrame->CreateTransition(0, 1), nullptr);
    pFrame->Release();
}

TEST_F(FrameTiming, TransitionsFromSettingsAreOneUndoableChange)
{
    WTransactionList history;
    CFrame* pFrame = new CFrame;
    WTransition* pFormerEntry = new WTransition;
    pFrame->SetTransitions(pFormerEntry, nullptr);
    pFrame->SetTransactionList(&history);
    history.Add(new WTransaction(1, 0));

    WTime entryDuration = Seconds(3);
    TransitionSettings settings = {440, 0, 6, 4, &entryDuration, nullptr, 2, 0};
    EXPECT_EQ(pFrame->SetTransitionsFromSettings(&settings, 0), 1);
    WTransition* pEntry = pFrame->GetEntryTransition();
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->GetEffect(), 1);
    EXPECT_EQ(pEntry->GetSteps(), 6);
    EXPECT_EQ(pEntry->GetDuration().GetSeconds(), 3);
    EXPECT_FLOAT_EQ(pEntry->GetFramesPerStep(), 5.0f);
    EXPECT_EQ(pEntry->GetOption(), 2);
    EXPECT_EQ(pEntry->GetTransactionList(), &history);
    // An effect id of 0 means no transition.
    EXPECT_EQ(pFrame->GetExitTransition(), nullptr);

    history.Undo();
    EXPECT_EQ(pFrame->GetEntryTransition(), pFormerEntry);
    EXPECT_EQ(pFrame->GetExitTransition(), nullptr);
    history.Redo();
    EXPECT_EQ(pFrame->GetEntryTransition(), pEntry);
    history.Clear();
    pFrame->Release();
}

TEST_F(FrameTiming, SettingsWithoutUndoReleaseTheFormerTransitions)
{
    CFrame* pFrame = new CFrame;
    WTransition* pFormer = new WTransition;
    AddReference(pFormer);
    pFrame->SetTransitions(pFormer, nullptr);
    TransitionSettings settings = {0, 445, 1, 0, nullptr, nullptr, 0, 1};
    pFrame->SetTransitionsFromSettings(&settings, 1);
    EXPECT_EQ(pFormer->m_nRefCount, 1);
    EXPECT_EQ(pFrame->GetEntryTransition(), nullptr);
    ASSERT_NE(pFrame->GetExitTransition(), nullptr);
    EXPECT_EQ(pFrame->GetExitTransition()->GetEffect(), 25);
    // Steps below 1 become 1; the default duration of two seconds stays.
    EXPECT_EQ(pFrame->GetExitTransition()->GetSteps(), 1);
    EXPECT_EQ(pFrame->GetExitTransition()->GetDuration().GetSeconds(), 2);
    pFormer->Release();
    pFrame->Release();
}

// A group from 1 s to 10 s with a snapshot, one child, and an entry transition of 2 s.
class GroupTransition : public FrameTiming {
protected:
    void SetUp() override
    {
        FrameTiming::SetUp();
        m_pGroup = new CGroupFrame;
        CFrame* pChild = new CFrame;
        m_pGroup->InsertChild(pChild, nullptr, 1);
        pChild->Release();
        WTime start = Seconds(1), end = Seconds(10);
        m_pGroup->SetStartTime(&start);
        m_pGroup->SetEndTime(&end);
        m_pSnapshot = new TestPicture;
        m_pGroup->SetSnapshot(m_pSnapshot);
        m_pEntry = new TestMaskTransition(2, 1);
        m_pExit = new TestMaskTransition(2, 0);
        m_pGroup->SetTransitions(m_pEntry, m_pExit);
        m_env.m_nFlags = CDrawEnv::DrawThroughTransitions;
    }
    void TearDown() override
    {
        m_pGroup->Release();
        FrameTiming::TearDown();
    }

    int DrawAt(const WTime& time)
    {
        m_env.m_pTime = &time;
        int nResult = m_pGroup->Draw(&m_env);
        m_env.m_pTime = nullptr;
        return nResult;
    }

    CGroupFrame* m_pGroup = nullptr;
    TestPicture* m_pSnapshot = nullptr;
    TestMaskTransition* m_pEntry = nullptr;
    TestMaskTransition* m_pExit = nullptr;
    CDrawEnv m_env;
};

TEST_F(GroupTransition, DrawingThroughTheEntryTransitionUsesTheSnapshotWithItsMask)
{
    EXPECT_EQ(DrawAt(Frames(15)), 1);
    ASSERT_EQ(m_pSnapshot->m_masks.size(), 1u);
    EXPECT_NE(m_pSnapshot->m_masks[0], nullptr);
    EXPECT_EQ(m_pEntry->m_progress, (std::vector<LONG>{5}));
    EXPECT_TRUE(m_pExit->m_progress.empty());
    // The mask is the environment's only for the call.
    EXPECT_EQ(m_env.m_pMask, nullptr);
}

TEST_F(GroupTransition, AtExactlyItsDurationTheEntryIsStillActive)
{
    DrawAt(Seconds(3));
    EXPECT_EQ(m_pEntry->m_progress, (std::vector<LONG>{20}));
    ASSERT_EQ(m_pSnapshot->m_masks.size(), 1u);
    EXPECT_NE(m_pSnapshot->m_masks[0], nullptr);
}

TEST_F(GroupTransition, ExitTransitionDrawsWhenTheEntryIsOver)
{
    DrawAt(Frames(95));
    EXPECT_TRUE(m_pEntry->m_progress.empty());
    // Half a second remains of the exit: 1.5 s of it have passed.
    EXPECT_EQ(m_pExit->m_progress, (std::vector<LONG>{15}));
    ASSERT_EQ(m_pSnapshot->m_masks.size(), 1u);
    EXPECT_NE(m_pSnapshot->m_masks[0], nullptr);
}

TEST_F(GroupTransition, BetweenTransitionsTheSnapshotIsDrawnPlainly)
{
    EXPECT_EQ(DrawAt(Seconds(5)), 1);
    EXPECT_EQ(m_pSnapshot->m_masks, (std::vector<const WBitmapObject*>{nullptr}));
}

TEST_F(GroupTransition, AnExitAtTheEndShowsNothing)
{
    EXPECT_EQ(DrawAt(Seconds(10)), 1);
    EXPECT_TRUE(m_pSnapshot->m_masks.empty());
    EXPECT_TRUE(m_pExit->m_progress.empty());
}

TEST_F(FrameTiming, AnEntryTransitionAtTimeZeroShowsNothing)
{
    CFrame* pFrame = new CFrame;
    TestMaskTransition* pEntry = new TestMaskTransition(2, 1);
    TestPicture* pPicture = new TestPicture;
    CDrawEnv env;
    WTime zero;
    WorldRect rect = {0, 10, 10, 0};
    EXPECT_EQ(pFrame->DrawThroughTransition(pPicture, pEntry, &env, &zero, &rect, nullptr), 1);
    EXPECT_TRUE(pPicture->m_masks.empty());
    EXPECT_EQ(pFrame->DrawThroughTransition(pPicture, pEntry, &env, nullptr, &rect, nullptr), 0);
    EXPECT_EQ(pFrame->DrawThroughTransition(pPicture, nullptr, &env, &zero, &rect, nullptr), 0);
    pPicture->Release();
    pEntry->Release();
    pFrame->Release();
}

// A child that records the option bits it was drawn with.
class FlagRecordingFrame : public CFrame {
public:
    int Draw(CDrawEnv* pEnv) override
    {
        m_flags.push_back(pEnv->m_nFlags);
        return CFrame::Draw(pEnv);
    }
    std::vector<DWORD> m_flags;
};

TEST_F(FrameTiming, GroupSnapshotIsDrawnInTwoPassesAndKeptForItsMode)
{
    CGroupFrame* pParent = new CGroupFrame;
    CGroupFrame* pGroup = new CGroupFrame;
    FlagRecordingFrame* pChild = new FlagRecordingFrame;
    pGroup->InsertChild(pChild, nullptr, 1);
    pParent->InsertChild(pGroup, nullptr, 1);
    pParent->SetSnapshot(new TestPicture);
    CRenderContext context;
    ASSERT_TRUE(context.CreateCompatible(nullptr));
    CDrawEnv env(&context);
    EXPECT_EQ(pGroup->BuildSnapshot(&env, 1), 1);
    EXPECT_EQ(pGroup->GetSnapshot(), nullptr);

    env.m_nFlags = CDrawEnv::BuildSnapshots;
    EXPECT_EQ(pGroup->BuildSnapshot(&env, 1), 1);
    CDrawObject* pSnapshot = pGroup->GetSnapshot();
    ASSERT_NE(pSnapshot, nullptr);
    ASSERT_TRUE(pSnapshot->IsKindOf(RUNTIME_CLASS(WBitmapObject)));
    EXPECT_NE(static_cast<WBitmapObject*>(pSnapshot)->GetMask(), nullptr);
    EXPECT_EQ(pChild->m_flags,
              (std::vector<DWORD>{CDrawEnv::RenderingPicture,
                                  CDrawEnv::RenderingPicture | CDrawEnv::RenderingMask}));
    EXPECT_EQ(env.m_nFlags, DWORD{CDrawEnv::BuildSnapshots});
    // The parent's picture showed the group as it was.
    EXPECT_EQ(pParent->GetSnapshot(), nullptr);

    // The same mode keeps it; another quality mode or the metafile mode drops it.
    EXPECT_EQ(pGroup->BuildSnapshot(&env, 1), 1);
    EXPECT_EQ(pGroup->GetSnapshot(), pSnapshot);
    env.m_nFlags = CDrawEnv::BuildSnapshots | 0x400;
    EXPECT_EQ(pGroup->BuildSnapshot(&env, 1), 1);
    EXPECT_NE(pGroup->GetSnapshot(), nullptr);
    EXPECT_EQ(pGroup->GetSnapshotMode(), 1);
    // The metafile mode replaces the picture by a recording of the children.
    env.m_nFlags = CDrawEnv::BuildSnapshots | CDrawEnv::MetafileSnapshots | 0x400;
    EXPECT_EQ(pGroup->BuildSnapshot(&env, 1), 1);
    ASSERT_NE(pGroup->GetSnapshot(), nullptr);
    EXPECT_TRUE(pGroup->GetSnapshot()->IsKindOf(RUNTIME_CLASS(CMetafileObject)));
    EXPECT_EQ(env.m_nFlags, DWORD{CDrawEnv::BuildSnapshots | CDrawEnv::MetafileSnapshots | 0x400});

    // Nothing to render into: no snapshot.
    CDrawEnv bare;
    bare.m_nFlags = CDrawEnv::BuildSnapshots | 0x400;
    pGroup->SetSnapshot(nullptr);
    EXPECT_EQ(pGroup->BuildSnapshot(&bare, 1), 0);
    EXPECT_EQ(pGroup->GetSnapshot(), nullptr);

    // A page never builds one.
    TestPage* pPage = new TestPage(KindSlideFrame);
    env.m_nFlags = CDrawEnv::BuildSnapshots;
    EXPECT_EQ(pPage->BuildSnapshot(&env, 1), 0);
    pPage->Release();
    pChild->Release();
    pGroup->Release();
    pParent->Release();
}

TEST_F(FrameTiming, GroupPlaybackEventsReachTheChildrenWithoutSnapshotBuilding)
{
    CGroupFrame* pGroup = new CGroupFrame;
    CGroupFrame* pInner = new CGroupFrame;
    pInner->InsertChild(new FlagRecordingFrame, nullptr, 1);
    pInner->GetFirstChild()->Release();
    pGroup->InsertChild(pInner, nullptr, 1);
    pInner->Release();
    CRenderContext context;
    ASSERT_TRUE(context.CreateCompatible(nullptr));
    CDrawEnv env(&context);
    env.m_nFlags = CDrawEnv::BuildSnapshots;
    EXPECT_EQ(pGroup->OnAnimEvent(CFrame::AnimEventStart, &env), 1);
    EXPECT_NE(pGroup->GetSnapshot(), nullptr);
    // The inner group was left without its own snapshot.
    EXPECT_EQ(pInner->GetSnapshot(), nullptr);
    EXPECT_EQ(pInner->m_nNotify, 0);
    EXPECT_EQ(env.m_nFlags, DWORD{CDrawEnv::BuildSnapshots});
    EXPECT_EQ(pGroup->OnAnimEvent(CFrame::AnimEventStop, &env), 1);
    EXPECT_EQ(pInner->m_nNotify, 1);
    EXPECT_EQ(pGroup->OnAnimEvent(CFrame::AnimEventEnd, &env), 1);
    EXPECT_EQ(pGroup->GetSnapshot(), nullptr);
    pGroup->Release();
}

} // namespace
