// Transitions: steps over the duration, the effect table, and the stored form of plain and mask
// transitions, alone and inside a frame saved with its presentation.
#include "document/anim/masktransition.h"

#include "animtestsupport.h"
#include "document/frame.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "graphics/transaction.h"
#include "graphics/transactionlist.h"
#include "platform/framework/exceptions.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class Transition : public FrameRateTest {
protected:
    Transition() : FrameRateTest(18) {}
};

WTime framesTime(LONG nFrames)
{
    WTime t;
    t.SetFrames(nFrames);
    return t;
}

// An exit transition of effect 3 over 0:00:02 in 4 steps with option 2.
WTransition makeExitDissolve()
{
    WTransition t(WTime(0, 0, 2), 0, 4);
    EXPECT_EQ(t.SetEffectById(441, 1), 1);
    t.SetOption(2);
    return t;
}

// The stored data of such a transition after its class tag; the fields that a damaged stream
// may carry are parameters.
Bytes transitionData(LONG nEffect, Bytes duration, LONG nSteps)
{
    return Concat({I32(nEffect), I32(0), NewClass("WTime"), duration, I32(1), I32(1), I32(0),
                   I32(nSteps), I32(0), I32(2)});
}

Bytes floatBits(float f)
{
    DWORD u;
    std::memcpy(&u, &f, sizeof u);
    return I32(static_cast<LONG>(u));
}

} // namespace

TEST_F(Transition, NewTransitionShowsNothing)
{
    WTransition t;
    EXPECT_EQ(t.GetEffect(), 0);
    EXPECT_EQ(t.GetSteps(), 1);
    EXPECT_EQ(t.IsEntry(), 1);
    EXPECT_EQ(t.GetSecondMode(), 1);
    EXPECT_EQ(t.IsIncremental(), 1);
    EXPECT_EQ(t.GetOption(), 0);
    EXPECT_EQ(t.GetEffectId(1), 0);
    WTime at(0, 0, 1);
    EXPECT_EQ(t.StepAt(&at), 0);
    EXPECT_EQ(t.StepAt(nullptr), 0);
}

TEST_F(Transition, StepsFollowTheFramesOfTheDuration)
{
    WTransition entry(WTime(0, 0, 2), 1, 4);
    WTransition exit(WTime(0, 0, 2), 0, 4);
    EXPECT_FLOAT_EQ(entry.GetFramesPerStep(), 9.0f);
    struct Case {
        LONG nFrame;
        int nEntry;
        int nExit;
    } cases[] = {{0, 1, 4},  {8, 1, 4},  {9, 2, 4},  {17, 2, 3}, {18, 3, 3},
                 {26, 3, 2}, {27, 4, 2}, {28, 4, 1}, {36, 4, 1}, {50, 4, 1}};
    for (const Case& c : cases) {
        WTime at = framesTime(c.nFrame);
        EXPECT_EQ(entry.StepAt(&at), c.nEntry) << "frame " << c.nFrame;
        EXPECT_EQ(exit.StepAt(&at), c.nExit) << "frame " << c.nFrame;
    }
}

TEST_F(Transition, StepsBelowOneBecomeOne)
{
    WTransition t(WTime(0, 0, 2), 1, 4);
    for (int nSteps : {0, -3}) {
        t.SetSteps(nSteps);
        EXPECT_EQ(t.GetSteps(), 1);
        EXPECT_FLOAT_EQ(t.GetFramesPerStep(), 36.0f);
    }
}

TEST_F(Transition, LeavingTheDurationIsAChange)
{
    WTransition t(WTime(0, 0, 2), 1, 1);
    WTime inside = framesTime(30), past = framesTime(40), later = framesTime(50);
    EXPECT_TRUE(t.StepChanged(&inside, &past));
    EXPECT_FALSE(t.StepChanged(&past, &later));
    EXPECT_FALSE(t.StepChanged(&inside, nullptr));
}

TEST_F(Transition, EffectTableLookUps)
{
    EXPECT_EQ(WTransition::EffectFromId(781, FALSE), 3);
    EXPECT_EQ(WTransition::EffectFromId(781, TRUE), 0);
    EXPECT_EQ(WTransition::EffectFromId(441, TRUE), 3);
    EXPECT_EQ(WTransition::EffectIdOf(24, FALSE), 786);
    EXPECT_EQ(WTransition::EffectIdOf(40, TRUE), 0);
    // Direction sets: a number without a row has the "none" set, as a row without directions.
    const std::pair<int, int> sets[] = {{1, 257}, {25, 259}, {34, 260}, {39, 256}, {0, 256}, {40, 256}};
    for (const auto& [effect, set] : sets)
        EXPECT_EQ(WTransition::GetEffectFlags(effect), set) << effect;
    WTransition t = makeExitDissolve();
    EXPECT_EQ(t.GetEffectId(1), 441);
    EXPECT_EQ(t.GetEffectId(0), 781);
    EXPECT_EQ(t.SetEffectById(999, 1), 0);
    EXPECT_EQ(t.GetEffect(), 3);
}

TEST_F(Transition, StoredBytes)
{
    WTransition t = makeExitDissolve();
    Bytes stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&t); });
    EXPECT_EQ(stored, Concat({NewClass("WTransition"), transitionData(3, TimeData(0, 0, 2), 4)}));
}

TEST_F(Transition, MaskTransitionStoredBytes)
{
    WMaskTransition t(13, WTime(0, 0, 3), 1, 6, 0);
    Bytes stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&t); });
    Bytes expected = Concat({NewClass("WMaskTransition"), I32(13), I32(1), NewClass("WTime"),
                             TimeData(0, 0, 3), I32(1), I32(1), I32(1), I32(6), I32(0), I32(0),
                             // no shared sheet, 31 tiles, eight sizes at 0, lines, columns
                             I32(0), I32(31), I32(0), I32(0), I32(0), I32(0), I32(0), I32(0),
                             I32(0), I32(0), I32(7), I32(7), I32(0)});
    EXPECT_EQ(stored, expected);
}

TEST_F(Transition, RoundTripKeepsTheStoredFields)
{
    WMaskTransition original(3, WTime(0, 1, 5), 0, 5, 0);
    original.SetOption(6);
    Bytes stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&original); });
    CObject* pObject = nullptr;
    LoadBytes(stored, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(WTransition)); });
    std::unique_ptr<CObject> owner(pObject);
    ASSERT_NE(pObject, nullptr);
    ASSERT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(WMaskTransition)));
    auto* pLoaded = static_cast<WMaskTransition*>(pObject);
    EXPECT_EQ(pLoaded->GetEffect(), 3);
    EXPECT_EQ(pLoaded->GetPreparedMark(), 1);
    EXPECT_EQ(pLoaded->GetDuration().GetTotalFrames(), 65 * 18);
    EXPECT_EQ(pLoaded->IsEntry(), 0);
    EXPECT_EQ(pLoaded->GetSteps(), 5);
    EXPECT_EQ(pLoaded->GetOption(), 6);
    EXPECT_FLOAT_EQ(pLoaded->GetFramesPerStep(), 65.0f * 18 / 5);
    EXPECT_EQ(pLoaded->UsesSharedSheet(), 1);
    EXPECT_EQ(pLoaded->GetTileCount(), 63);
    EXPECT_EQ(pLoaded->GetLineCount(), 6);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar << pObject; }), stored);
}

TEST_F(Transition, RandomEffectIsPickedKeptAndNamedRandom)
{
    std::srand(7);
    WMaskTransition t(WMaskTransition::kRandomEffect, WTime(0, 0, 1), 1, 3, 0);
    EXPECT_EQ(t.IsRandom(), 1);
    EXPECT_GE(t.GetEffect(), 1);
    EXPECT_LE(t.GetEffect(), 38);
    EXPECT_EQ(t.GetEffectId(0), 454);
    std::unique_ptr<WTransition> pClone(t.Clone());
    EXPECT_EQ(pClone->GetEffect(), t.GetEffect());
    EXPECT_EQ(pClone->GetEffectId(1), 454);
    Bytes stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&t); });
    CObject* pObject = nullptr;
    LoadBytes(stored, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(WTransition)); });
    std::unique_ptr<CObject> owner(pObject);
    auto* pLoaded = static_cast<WMaskTransition*>(pObject);
    EXPECT_EQ(pLoaded->GetEffect(), t.GetEffect());
    EXPECT_EQ(pLoaded->IsRandom(), 1);
}

TEST_F(Transition, DamagedStreamsAreRefused)
{
    struct Case {
        const char* what;
        Bytes data;
        int nCause;
    } cases[] = {
        {"effect past the table", transitionData(40, TimeData(0, 0, 2), 4), CArchiveException::badIndex},
        {"negative effect", transitionData(-1, TimeData(0, 0, 2), 4), CArchiveException::badIndex},
        {"no steps", transitionData(3, TimeData(0, 0, 2), 0), CArchiveException::badIndex},
        {"negative steps", transitionData(3, TimeData(0, 0, 2), -5), CArchiveException::badIndex},
        {"huge steps", transitionData(3, TimeData(0, 0, 2), 0x7FFFFFFF), CArchiveException::badIndex},
        {"negative hours", transitionData(3, TimeData(-1, 0, 2), 4), CArchiveException::badIndex},
        {"huge hours", transitionData(3, TimeData(0x7FFFFFFF, 0, 0), 4), CArchiveException::badIndex},
        {"sixty minutes", transitionData(3, TimeData(0, 60, 0), 4), CArchiveException::badIndex},
        {"negative seconds", transitionData(3, TimeData(0, 0, -1), 4), CArchiveException::badIndex},
        {"whole fraction",
         transitionData(3, Concat({I32(0), I32(0), I32(1), floatBits(1.0f)}), 4),
         CArchiveException::badIndex},
        {"fraction not a number",
         transitionData(3, Concat({I32(0), I32(0), I32(1), I32(0x7FC00000)}), 4),
         CArchiveException::badIndex},
        {"cut short", Bytes(6, 0), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        int nCause = CArchiveException::none;
        try {
            LoadBytes(Concat({NewClass("WTransition"), c.data}),
                      [&](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(WTransition)); });
        } catch (CArchiveException& e) {
            nCause = e.m_cause;
        }
        EXPECT_EQ(nCause, c.nCause) << c.what;
    }
}

namespace {

class TransitionDocument : public DocumentFileTest {
protected:
    TransitionDocument() : DocumentFileTest(18) {}
};

} // namespace

TEST_F(TransitionDocument, FrameWithEntryTransitionSurvivesSaveAndOpen)
{
    CShowDoc saved;
    ASSERT_TRUE(saved.OnNewDocument());
    CPageFrame* pSlide = saved.GetSlide(0);
    ASSERT_NE(pSlide, nullptr);
    CFrame* pFrame = new CFrame;
    WTransition* pEntry = pFrame->CreateTransition(459, 1);
    ASSERT_NE(pEntry, nullptr);
    pEntry->SetSteps(3);
    pEntry->SetOption(1);
    pFrame->SetTransitions(pEntry, nullptr);
    int nChildren = pSlide->GetChildCount();
    saved.AddFrameToGroup(pFrame, pSlide, nullptr);
    ASSERT_EQ(pSlide->GetChildCount(), nChildren + 1);
    ASSERT_EQ(pSlide->GetChildAt(nChildren), pFrame);
    ASSERT_TRUE(saved.OnSaveDocument(DocPath("transition.vst")));

    CShowDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(DocPath("transition.vst")));
    CPageFrame* pOpenedSlide = opened.GetSlide(0);
    ASSERT_NE(pOpenedSlide, nullptr);
    ASSERT_EQ(pOpenedSlide->GetChildCount(), nChildren + 1);
    CFrame* pLoadedFrame = pOpenedSlide->GetChildAt(nChildren);
    ASSERT_NE(pLoadedFrame, nullptr);
    EXPECT_EQ(pLoadedFrame->GetExitTransition(), nullptr);
    WTransition* pLoaded = pLoadedFrame->GetEntryTransition();
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_TRUE(pLoaded->IsKindOf(RUNTIME_CLASS(WMaskTransition)));
    EXPECT_EQ(pLoaded->GetEffectId(1), 459);
    EXPECT_EQ(pLoaded->GetSteps(), 3);
    EXPECT_EQ(pLoaded->GetOption(), 1);
    EXPECT_EQ(pLoaded->IsEntry(), 1);
    EXPECT_EQ(pLoaded->GetDuration().GetTotalFrames(), pEntry->GetDuration().GetTotalFrames());
}

namespace {

// Transitions made by their constructor and handed to a frame, or held by a frame before it
// joins a history (as on loading), are undone with the frame's other changes.
TEST_F(Transition, TransitionsHandedToAFrameJoinItsUndoHistory)
{
    for (bool bHistoryFirst : {true, false}) {
        SCOPED_TRACE(bHistoryFirst ? "the frame has its history first" : "the history comes after");
        WTransactionList history;
        CFrame* pFrame = new CFrame;
        if (bHistoryFirst)
            pFrame->SetTransactionList(&history);
        auto* pEntry = new WMaskTransition(3, WTime(0, 0, 2), 1, 10, 0);
        auto* pExit = new WTransition(WTime(0, 0, 1), 0, 4);
        pFrame->SetTransitions(pEntry, pExit);
        if (!bHistoryFirst)
            pFrame->SetTransactionList(&history);
        history.Add(new WTransaction(1, 0));
        pEntry->SetDuration(WTime(0, 0, 5));
        pExit->SetSteps(9);
        history.Undo();
        EXPECT_EQ(pEntry->GetDuration().GetTotalFrames(), 36);
        EXPECT_EQ(pExit->GetSteps(), 4);
        history.Clear();
        pFrame->Release();
    }
}

// Each undoable field of a transition goes back on undo and forward again on redo.
TEST_F(Transition, UndoAndRedoRestoreTheRecordedFields)
{
    struct Case {
        const char* pszName;
        void (*change)(WTransition&);
        int (*read)(const WTransition&);
    } cases[] = {
        {"second mode", [](WTransition& t) { t.SetSecondMode(0); },
         [](const WTransition& t) { return t.GetSecondMode(); }},
        {"option", [](WTransition& t) { t.SetOption(3); },
         [](const WTransition& t) { return t.GetOption(); }},
        {"steps", [](WTransition& t) { t.SetSteps(9); },
         [](const WTransition& t) { return t.GetSteps(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        WTransactionList history;
        CFrame* pFrame = new CFrame;
        pFrame->SetTransactionList(&history);
        auto* pEntry = new WTransition(WTime(0, 0, 2), 1, 4);
        pFrame->SetTransitions(pEntry, nullptr);
        const int nBefore = c.read(*pEntry);
        history.Add(new WTransaction(1, 0));
        c.change(*pEntry);
        const int nAfter = c.read(*pEntry);
        ASSERT_NE(nAfter, nBefore);
        history.Undo();
        EXPECT_EQ(c.read(*pEntry), nBefore);
        history.Redo();
        EXPECT_EQ(c.read(*pEntry), nAfter);
        history.Clear();
        pFrame->Release();
    }
}

} // namespace
