// Cel sequences: the cel tables the segments compute in each mode, speed and start offset, the
// selections, the custom list, copies and the stored form with damaged streams.
#include "document/anim/celsequence.h"

#include "animtestsupport.h"
#include "platform/framework/exceptions.h"
#include "platform/system/crt.h"

#include <memory>
#include <vector>

namespace {

class CelSequence : public FrameRateTest {
protected:
    CelSequence() : FrameRateTest(10) {}
};

// A segment of a mode over cels [start, end] for a number of frames (tenths of a second).
WCelSeqSegment* segment(LONG nMode, LONG nStart, LONG nEnd, LONG nFrames, LONG nSpeed = 1,
                        LONG nOffset = WCelSeqSegment::kContinue)
{
    auto* pSegment = new WCelSeqSegment(new WStartEndSelection(nStart, nEnd, 0));
    pSegment->SetMode(nMode);
    pSegment->SetSpeed(nSpeed);
    pSegment->SetStartOffset(nOffset);
    WTime duration;
    duration.SetFrames(nFrames);
    pSegment->SetDuration(duration);
    return pSegment;
}

std::vector<LONG> table(WCelSequence& sequence, LONG nFrames)
{
    std::vector<LONG> cels;
    for (LONG f = 0; f < nFrames; ++f)
        cels.push_back(sequence.GetCelAt(f));
    return cels;
}

TEST_F(CelSequence, TheDefaultSegmentLoopsThroughItsCelsAndHoldsTheLast)
{
    WCelSequence sequence;
    sequence.AddSegment(new WCelSeqSegment, -1);
    EXPECT_EQ(table(sequence, 10), (std::vector<LONG>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(sequence.GetCelAt(25), 9);
    EXPECT_EQ(sequence.GetCelAt(-1), -1);
}

TEST_F(CelSequence, ModesAndSpeeds)
{
    struct Case {
        const char* what;
        LONG nMode, nSpeed;
        std::vector<LONG> cels;
    } cases[] = {
        {"first", WCelSeqSegment::CelModeFirst, 1, {0, 0, 0, 0, 0, 0}},
        {"loop", WCelSeqSegment::CelModeLoop, 1, {0, 1, 2, 3, 0, 1}},
        {"reverse", WCelSeqSegment::CelModeReverse, 1, {3, 2, 1, 0, 3, 2}},
        {"ping-pong", WCelSeqSegment::CelModePingPong, 1, {0, 1, 2, 3, 2, 1, 0, 1}},
        {"half speed", WCelSeqSegment::CelModeLoop, 0, {0, 0, 1, 1, 2, 2}},
        {"double speed", WCelSeqSegment::CelModeLoop, 2, {0, 2, 0, 2, 0, 2}},
    };
    for (const Case& c : cases) {
        WCelSequence sequence;
        sequence.AddSegment(segment(c.nMode, 0, 3, 20, c.nSpeed), -1);
        EXPECT_EQ(table(sequence, static_cast<LONG>(c.cels.size())), c.cels) << c.what;
    }
}

TEST_F(CelSequence, ASegmentContinuesFromTheCelShownLastWhenItHasIt)
{
    // The first segment ends on cel 2.
    WCelSequence within;
    within.AddSegment(segment(WCelSeqSegment::CelModeLoop, 0, 3, 3), -1);
    within.AddSegment(segment(WCelSeqSegment::CelModeLoop, 0, 3, 5), -1);
    EXPECT_EQ(table(within, 7), (std::vector<LONG>{0, 1, 2, 2, 3, 0, 1}));
    WCelSequence elsewhere;
    elsewhere.AddSegment(segment(WCelSeqSegment::CelModeLoop, 0, 3, 3), -1);
    elsewhere.AddSegment(segment(WCelSeqSegment::CelModeLoop, 5, 7, 5), -1);
    EXPECT_EQ(table(elsewhere, 7), (std::vector<LONG>{0, 1, 2, 5, 6, 7, 5}));
}

TEST_F(CelSequence, RandomCelsStayInTheSelection)
{
    crt::srand(3);
    WCelSequence sequence;
    sequence.AddSegment(segment(WCelSeqSegment::CelModeRandom, 4, 6, 200), -1);
    for (LONG cel : table(sequence, 200)) {
        EXPECT_GE(cel, 4);
        EXPECT_LE(cel, 6);
    }
}

TEST_F(CelSequence, SelectionsAndClamping)
{
    WCustomSelection custom({4, 4, 1});
    EXPECT_EQ(custom.IndexOfCel(4), 0);
    EXPECT_EQ(custom.GetCelAt(3), -1);
    auto* pSegment = new WCelSeqSegment(custom.Clone());
    WCelSequence sequence;
    sequence.AddSegment(pSegment, -1);
    pSegment->SetStartOffset(0);
    EXPECT_EQ(table(sequence, 6), (std::vector<LONG>{4, 4, 1, 4, 4, 1}));

    WStartEndSelection toEnd(0, 10, 1);
    toEnd.ClampToCels(4);
    EXPECT_EQ(toEnd.GetEnd(), 3);
    WStartEndSelection past(6, 9, 0);
    past.ClampToCels(4);
    EXPECT_EQ(past.GetStart(), 3);
    EXPECT_EQ(past.GetEnd(), 3);
}

TEST_F(CelSequence, DegenerateSelectionsShowNoCelOrTheOnlyOne)
{
    // An empty selection shows no cel; one cel in ping-pong is shown throughout.
    WCelSequence empty;
    empty.AddSegment(segment(WCelSeqSegment::CelModeLoop, 3, 2, 4), -1);
    EXPECT_EQ(table(empty, 2), (std::vector<LONG>{-1, -1}));
    WCelSequence single;
    single.AddSegment(segment(WCelSeqSegment::CelModePingPong, 2, 2, 4), -1);
    EXPECT_EQ(table(single, 3), (std::vector<LONG>{2, 2, 2}));
    WCelSequence none;
    EXPECT_EQ(none.GetCelAt(0), -1);
}

TEST_F(CelSequence, SpreadingRunsTheSelectionOnceOverTheDuration)
{
    WCelSequence sequence;
    WCelSeqSegment* pSegment = segment(WCelSeqSegment::CelModeLoop, 0, 4, 10);
    pSegment->SetStepping(0);
    sequence.AddSegment(pSegment, -1);
    EXPECT_EQ(table(sequence, 10), (std::vector<LONG>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    pSegment->SetMode(WCelSeqSegment::CelModePingPong);
    sequence.MarkDirty();
    EXPECT_EQ(table(sequence, 4), (std::vector<LONG>{4, 4, 3, 3}));
}

TEST_F(CelSequence, ModeTableRows)
{
    WCelSeqSegment s;
    LONG nMode = -1, nId = -1;
    EXPECT_TRUE(s.GetModeEntry(0, &nMode, &nId));
    EXPECT_EQ(nMode, 0);
    EXPECT_EQ(nId, 597);
    EXPECT_FALSE(s.GetModeEntry(5, &nMode, &nId));
}

TEST_F(CelSequence, RoundTripKeepsSegmentsAndACustomList)
{
    WCelSequence sequence;
    sequence.AddSegment(segment(WCelSeqSegment::CelModeReverse, 0, 3, 6), -1);
    auto* pCustom = new WCelSeqSegment(new WCustomSelection({2, 0}));
    sequence.AddSegment(pCustom, 0);
    Bytes stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&sequence); });
    CObject* pObject = nullptr;
    LoadBytes(stored, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(WCelSequence)); });
    std::unique_ptr<CObject> owner(pObject);
    auto* pLoaded = static_cast<WCelSequence*>(pObject);
    ASSERT_EQ(pLoaded->GetSegmentCount(), 2);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar << pObject; }), stored);
    EXPECT_EQ(table(*pLoaded, 10), table(sequence, 10));

    // With the custom flag the list is used as stored and the segments are ignored.
    WCelSequence copy(sequence);
    copy.SetCustomCels({7, 7, 1});
    stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&copy); });
    LoadBytes(stored, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(WCelSequence)); });
    owner.reset(pObject);
    EXPECT_EQ(table(*static_cast<WCelSequence*>(pObject), 4), (std::vector<LONG>{7, 7, 1, 1}));
}

TEST_F(CelSequence, DamagedSegmentsAreRefused)
{
    auto sequenceWith = [](Bytes segmentData) {
        return Concat({NewClass("WCelSequence"), I32(0), I32(0), U16(1), NewClass("WCelSeqSegment"),
                       segmentData});
    };
    const Bytes settings = Concat({I32(1), I32(1), I32(-1), I32(1)});
    const Bytes selection = Concat({NewClass("WStartEndSelection"), I32(0), I32(3), I32(0)});
    struct Case {
        const char* what;
        Bytes data;
    } cases[] = {
        {"negative hours", sequenceWith(Concat({TimeData(-1, 0, 1), settings, selection}))},
        {"hundred hours", sequenceWith(Concat({TimeData(100, 0, 0), settings, selection}))},
        {"sixty seconds", sequenceWith(Concat({TimeData(0, 0, 60), settings, selection}))},
        {"no selection", sequenceWith(Concat({TimeData(0, 0, 1), settings, U16(0)}))},
        {"a time for a selection", sequenceWith(Concat({TimeData(0, 0, 1), settings, NewClass("WTime")}))},
        {"cut short", sequenceWith(Concat({TimeData(0, 0, 1), I32(1)}))},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(LoadBytes(c.data, [&](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(WCelSequence)); }),
                     CArchiveException)
            << c.what;
    }
}

} // namespace
