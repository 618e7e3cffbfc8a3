#include "document/anim/orientation.h"

#include "animtestsupport.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <memory>

namespace {

class Orientation : public FrameRateTest {};

WTime Frames(LONG n)
{
    WTime t;
    t.SetFrames(n);
    return t;
}

// A loaded orientation (its part stands alone here, without an object tag).
std::unique_ptr<WOrientation> Reload(WOrientation& source)
{
    Bytes bytes = StoreBytes([&](CArchive& ar) { source.Serialize(ar); });
    auto pLoaded = std::make_unique<WOrientation>();
    LoadBytes(bytes, [&](CArchive& ar) { pLoaded->Serialize(ar); });
    return pLoaded;
}

int LoadCause(const Bytes& bytes)
{
    WOrientation target;
    try {
        LoadBytes(bytes, [&](CArchive& ar) { target.Serialize(ar); });
    } catch (CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

} // namespace

TEST_F(Orientation, FirstKeyAfterZeroBringsANeutralKeyAtZero)
{
    WOrientation o;
    EXPECT_EQ(o.SetOffsetKey(WTime(0, 0, 2), {40, 50}), 1);
    ASSERT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 2);
    EXPECT_EQ(o.GetKeyValue(0, WOrientation::TrackOffset), (AnimPair{0, 0}));
    EXPECT_FALSE(o.GetKeyTime(0, WOrientation::TrackOffset)->IsGreater(WTime()));
    EXPECT_EQ(o.GetKeyValue(1, WOrientation::TrackOffset), (AnimPair{40, 50}));

    EXPECT_EQ(o.SetScaleKey(WTime(0, 0, 1), {5, 6}), 1);
    EXPECT_EQ(o.GetKeyValue(0, WOrientation::TrackScale), (AnimPair{10000000, 10000000}));

    WOrientation atZero;
    EXPECT_EQ(atZero.SetOffsetKey(WTime(), {7, 8}), 0);
    EXPECT_EQ(atZero.GetKeyCount(WOrientation::TrackOffset), 1);
}

TEST_F(Orientation, KeysStayAscendingAndAnExistingTimeIsReplaced)
{
    WOrientation o;
    o.SetOffsetKey(WTime(0, 0, 3), {3, 3});
    EXPECT_EQ(o.SetOffsetKey(WTime(0, 0, 1), {1, 1}), 1);
    EXPECT_EQ(o.SetOffsetKey(WTime(0, 0, 3), {9, 9}), 2);
    EXPECT_EQ(o.GetLastSetIndex(WOrientation::TrackOffset), 2);
    ASSERT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 3);
    EXPECT_EQ(o.GetKeyValue(2, WOrientation::TrackOffset), (AnimPair{9, 9}));
    EXPECT_EQ(o.FindKey(WTime(0, 0, 1), WOrientation::TrackOffset), 1);
    EXPECT_EQ(o.FindKey(WTime(0, 0, 2), WOrientation::TrackOffset), -1);
    EXPECT_EQ(o.FindKey(WTime(0, 0, 1), 2), -1);
}

TEST_F(Orientation, OffsetTableInterpolatesFrameByFrame)
{
    WOrientation o;
    o.SetOffsetKey(WTime(), {0, 0});
    o.SetOffsetKey(WTime(0, 0, 1), {100, -50});
    o.SetOffsetKey(Frames(12), {100, -57});
    struct {
        LONG nFrame;
        AnimPair expected;
    } cases[] = {
        {0, {0, 0}},      {3, {30, -15}},   {5, {50, -25}},    {9, {90, -45}},
        {10, {100, -50}}, {11, {100, -53}}, {12, {100, -57}},  {13, {100, -57}},
        {400, {100, -57}}, {-4, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(o.GetOffsetAtFrame(c.nFrame), c.expected) << "frame " << c.nFrame;
    EXPECT_EQ(o.GetTableSize(WOrientation::TrackOffset), 13);
    EXPECT_EQ(o.GetOffsetAtTime(nullptr), (AnimPair{0, 0}));
    WTime half = Frames(5);
    EXPECT_EQ(o.GetOffsetAtTime(&half), (AnimPair{50, -25}));
}

TEST_F(Orientation, InterpolationTruncatesTowardZero)
{
    WOrientation o;
    o.SetOffsetKey(WTime(), {0, 7});
    o.SetOffsetKey(Frames(2), {-7, 0});
    EXPECT_EQ(o.GetOffsetAtFrame(1), (AnimPair{-3, 4}));
}

TEST_F(Orientation, ScaleTableAndNeutralReadsOfEmptyTracks)
{
    WOrientation o;
    EXPECT_EQ(o.GetOffsetAtFrame(7), (AnimPair{0, 0}));
    EXPECT_EQ(o.GetScaleAtFrame(7), (AnimPair{10000000, 10000000}));
    o.SetScaleKey(WTime(), {10000000, 10000000});
    o.SetScaleKey(WTime(0, 0, 2), {20000000, 5000000});
    EXPECT_EQ(o.GetScaleAtFrame(10), (AnimPair{15000000, 7500000}));
    EXPECT_EQ(o.GetTableSize(WOrientation::TrackScale), 21);
    EXPECT_EQ(o.GetOffsetAtFrame(10), (AnimPair{0, 0}));
}

// With the first key after the element's start, the offset track holds the first value from
// the start on; the scale track starts at its first key.
TEST_F(Orientation, OffsetTrackLeadsFromTheStartScaleTrackDoesNot)
{
    WTime start, end(0, 0, 9);
    WOrientation o;
    o.SetTimes(&start, &end);
    for (int nTrack : {WOrientation::TrackOffset, WOrientation::TrackScale}) {
        AnimPair first = {100, 100}, second = {200, 300};
        if (nTrack == WOrientation::TrackOffset) {
            o.SetOffsetKey(WTime(0, 0, 1), first);
            o.SetOffsetKey(WTime(0, 0, 2), second);
        } else {
            o.SetScaleKey(WTime(0, 0, 1), first);
            o.SetScaleKey(WTime(0, 0, 2), second);
        }
        ASSERT_TRUE(o.DeleteKey(0, nTrack)); // the neutral key at zero
    }
    EXPECT_EQ(o.GetOffsetAtFrame(0), (AnimPair{100, 100}));
    EXPECT_EQ(o.GetOffsetAtFrame(15), (AnimPair{150, 200}));
    EXPECT_EQ(o.GetTableSize(WOrientation::TrackOffset), 21);
    EXPECT_EQ(o.GetScaleAtFrame(5), (AnimPair{150, 200}));
    EXPECT_EQ(o.GetTableSize(WOrientation::TrackScale), 11);
}

// A start before time zero (only a damaged file has one) leads no further than from zero: the
// table never grows beyond the frames up to the last key.
TEST_F(Orientation, OffsetLeadStopsAtTimeZero)
{
    WTime start(-1000, 0, 0), end(0, 0, 9);
    WOrientation o;
    o.SetTimes(&start, &end);
    o.SetOffsetKey(WTime(0, 0, 1), AnimPair{100, 100});
    o.SetOffsetKey(WTime(0, 0, 2), AnimPair{200, 300});
    ASSERT_TRUE(o.DeleteKey(0, WOrientation::TrackOffset)); // the neutral key at zero
    EXPECT_EQ(o.GetOffsetAtFrame(0), (AnimPair{100, 100}));
    EXPECT_EQ(o.GetTableSize(WOrientation::TrackOffset), 21);
}

// A key hours away spans millions of frames: every one is still read as the interpolation
// between its keys, and copies, comparisons and a new first key follow it.
TEST_F(Orientation, KeyNinetyNineHoursAwayInterpolatesEveryFrame)
{
    const LONG nFrames = 99 * 3600 * WTime::GetFrameRate();
    WOrientation o;
    o.SetOffsetKey(WTime(99, 0, 0), {nFrames, -2 * nFrames});
    o.SetScaleKey(WTime(99, 0, 0), {0, 0});
    struct {
        LONG nFrame;
        AnimPair offset;
    } cases[] = {
        {0, {0, 0}},
        {1, {1, -2}},
        {nFrames / 2, {nFrames / 2, -nFrames}},
        {nFrames - 1, {nFrames - 1, -2 * (nFrames - 1)}},
        {nFrames, {nFrames, -2 * nFrames}},
        {nFrames + 5000, {nFrames, -2 * nFrames}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(o.GetOffsetAtFrame(c.nFrame), c.offset) << "frame " << c.nFrame;
        EXPECT_EQ(o.GetLastReadIndex(WOrientation::TrackOffset), std::min(c.nFrame, nFrames));
    }
    EXPECT_EQ(o.GetScaleAtFrame(nFrames / 10), (AnimPair{9000000, 9000000}));
    EXPECT_EQ(o.GetTableSize(WOrientation::TrackOffset), nFrames + 1);
    EXPECT_EQ(o.GetTableSize(WOrientation::TrackScale), nFrames + 1);

    WOrientation copy(o);
    EXPECT_TRUE(copy.IsEqual(o));
    EXPECT_EQ(copy.GetOffsetAtFrame(nFrames / 4), (AnimPair{nFrames / 4, -nFrames / 2}));
    // A key between them splits the span: frames after it follow the new segment.
    copy.SetOffsetKey(WTime(1, 0, 0), {0, 0});
    LONG nHour = 3600 * WTime::GetFrameRate();
    EXPECT_EQ(copy.GetOffsetAtFrame(nHour / 2), (AnimPair{0, 0}));
    EXPECT_EQ(copy.GetOffsetAtFrame(nHour + 98), (AnimPair{99, -198}));
    EXPECT_EQ(copy.GetTableSize(WOrientation::TrackOffset), nFrames + 1);
}

// An unkeyed track is compared by its table's entries, however the keys that made it lay.
TEST_F(Orientation, UnkeyedTracksWithTheSameEntriesAreEqual)
{
    WOrientation twoKeys, threeKeys, other;
    twoKeys.SetOffsetKey(Frames(10), {10, 20});
    threeKeys.SetOffsetKey(Frames(5), {5, 10});
    threeKeys.SetOffsetKey(Frames(10), {10, 20});
    other.SetOffsetKey(Frames(5), {5, 11});
    other.SetOffsetKey(Frames(10), {10, 20});
    for (WOrientation* p : {&twoKeys, &threeKeys, &other}) {
        p->GetOffsetAtFrame(0);
        p->SetTrackKeyed(0, WOrientation::TrackOffset);
    }
    EXPECT_TRUE(twoKeys.IsEqual(threeKeys));
    EXPECT_FALSE(twoKeys.IsEqual(other));
}

TEST_F(Orientation, DeleteKeyRefusesIndexesOutsideTheTrack)
{
    WOrientation o;
    o.SetOffsetKey(WTime(0, 0, 1), {1, 1});
    struct {
        LONG nIndex;
        int nTrack;
    } bad[] = {{-1, 0}, {2, 0}, {0, 1}, {0, 2}, {0, -1}};
    for (const auto& c : bad)
        EXPECT_FALSE(o.DeleteKey(c.nIndex, c.nTrack)) << c.nIndex << "/" << c.nTrack;
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 2);
    EXPECT_TRUE(o.DeleteKey(1, WOrientation::TrackOffset));
    EXPECT_EQ(o.GetOffsetAtFrame(30), (AnimPair{0, 0}));
}

TEST_F(Orientation, KeysInForceAndNeighbouringKeyTimes)
{
    WOrientation o;
    o.SetOffsetKey(WTime(0, 0, 2), {20, 20});
    o.SetOffsetKey(WTime(0, 0, 4), {40, 40});
    o.SetScaleKey(WTime(0, 0, 3), {3, 3});
    struct {
        WTime at;
        AnimPair offset;
        AnimPair scale;
        LONG nKeySeconds;
    } cases[] = {
        {WTime(0, 0, 1), {0, 0}, {10000000, 10000000}, 0},
        {WTime(0, 0, 2), {20, 20}, {10000000, 10000000}, 0},
        {WTime(0, 0, 3), {20, 20}, {3, 3}, 3},
        {WTime(0, 1, 0), {40, 40}, {3, 3}, 3},
    };
    for (const auto& c : cases) {
        WTime keyTime(9, 9, 9);
        AnimPair offset, scale;
        o.GetKeysAt(c.at, &keyTime, &offset, &scale);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(scale, c.scale);
        EXPECT_EQ(keyTime.GetTotalSeconds(), c.nKeySeconds);
    }
    WOrientation empty;
    WTime untouched(1, 2, 3);
    AnimPair offset, scale;
    empty.GetKeysAt(WTime(0, 0, 1), &untouched, &offset, &scale);
    EXPECT_EQ(untouched.GetTotalSeconds(), 3723);
    EXPECT_EQ(scale, (AnimPair{10000000, 10000000}));

    WTime out;
    EXPECT_TRUE(o.GetNextKeyTime(WTime(0, 0, 2), &out, WOrientation::TrackOffset));
    EXPECT_EQ(out.GetTotalSeconds(), 4);
    EXPECT_FALSE(o.GetNextKeyTime(WTime(0, 0, 4), &out, WOrientation::TrackOffset));
    EXPECT_TRUE(o.GetPrevKeyTime(WTime(0, 0, 2), &out, WOrientation::TrackOffset));
    EXPECT_EQ(out.GetTotalSeconds(), 0);
    EXPECT_FALSE(o.GetPrevKeyTime(WTime(), &out, WOrientation::TrackOffset));
}

TEST_F(Orientation, AssignMakesAnEqualIndependentCopy)
{
    WOrientation source;
    source.SetOffsetKey(WTime(0, 0, 1), {5, 6});
    source.SetScaleKey(WTime(0, 0, 2), {7, 8});
    WOrientation copy(source);
    EXPECT_TRUE(copy.IsEqual(source));
    EXPECT_NE(copy.GetKeyTime(1, WOrientation::TrackOffset),
              source.GetKeyTime(1, WOrientation::TrackOffset));
    copy.ClearKeys();
    EXPECT_FALSE(copy.IsEqual(source));
    EXPECT_EQ(source.GetKeyCount(WOrientation::TrackOffset), 2);
    EXPECT_EQ(source.GetOffsetAtFrame(10), (AnimPair{5, 6}));

    WOrientation moved(source);
    moved.SetOffsetKeyValue(1, {5, 7});
    EXPECT_FALSE(moved.IsEqual(source));
}

TEST_F(Orientation, UnkeyedTrackKeepsItsTableUntilAKeyChanges)
{
    WOrientation o;
    o.SetOffsetKey(WTime(), {0, 0});
    o.SetOffsetKey(Frames(4), {40, 0});
    EXPECT_EQ(o.GetOffsetAtFrame(2), (AnimPair{20, 0}));
    o.SetOffsetKeyValue(1, {80, 0});
    o.SetTrackKeyed(0, WOrientation::TrackOffset);
    EXPECT_EQ(o.GetOffsetAtFrame(2), (AnimPair{20, 0}));
    o.SetOffsetKeyValue(1, {80, 0});
    EXPECT_EQ(o.GetOffsetAtFrame(2), (AnimPair{40, 0}));
}

TEST_F(Orientation, StoreAndLoadKeepKeysFlagsAndTables)
{
    WOrientation o;
    o.SetOffsetKey(WTime(0, 0, 1), {100, -50});
    o.SetOffsetKey(Frames(3), {30, 30});
    o.SetScaleKey(WTime(0, 0, 2), {20000000, 5000000});
    o.GetScaleAtFrame(4);
    auto pLoaded = Reload(o);
    // Fractions are stored as floats: a key time comes back at the same frame, though not
    // always as the same double.
    for (int nTrack : {0, 1}) {
        ASSERT_EQ(pLoaded->GetKeyCount(nTrack), o.GetKeyCount(nTrack));
        for (LONG i = 0; i < o.GetKeyCount(nTrack); ++i) {
            EXPECT_EQ(pLoaded->GetKeyTime(i, nTrack)->GetTotalFrames(),
                      o.GetKeyTime(i, nTrack)->GetTotalFrames());
            EXPECT_EQ(pLoaded->GetKeyValue(i, nTrack), o.GetKeyValue(i, nTrack));
        }
    }
    WOrientation whole;
    whole.SetOffsetKey(WTime(0, 0, 2), {1, 2});
    whole.SetScaleKey(WTime(0, 1, 0), {3, 4});
    EXPECT_TRUE(Reload(whole)->IsEqual(whole));
    for (int nTrack : {0, 1}) {
        EXPECT_EQ(pLoaded->GetLastSetIndex(nTrack), o.GetLastSetIndex(nTrack));
        EXPECT_EQ(pLoaded->GetLastReadIndex(nTrack), o.GetLastReadIndex(nTrack));
        EXPECT_EQ(pLoaded->IsTrackKeyed(nTrack), 1);
    }
    EXPECT_EQ(pLoaded->IsTableDirty(WOrientation::TrackOffset), 0);
    EXPECT_EQ(pLoaded->IsTableDirty(WOrientation::TrackScale), 1);
    for (LONG n = 0; n < 25; ++n) {
        EXPECT_EQ(pLoaded->GetOffsetAtFrame(n), o.GetOffsetAtFrame(n));
        EXPECT_EQ(pLoaded->GetScaleAtFrame(n), o.GetScaleAtFrame(n));
    }
}

// The orientation part after its two (empty) time references: the eleven values, then the
// scale keys, then the offset keys.
Bytes OrientationBytes(const Bytes& scaleKeys, const Bytes& offsetKeys)
{
    return Concat({U16(0), U16(0), I32(1), I32(0), I32(0), I32(-1), I32(1), I32(0), I32(0), I32(1),
                   I32(0), I32(0), I32(-1), scaleKeys, offsetKeys});
}

Bytes NoKeys()
{
    return Concat({U16(0), I32(0)});
}

TEST_F(Orientation, DamagedKeyListsAreRefused)
{
    Bytes twoTimes = Concat({U16(2), NewClass("WTime"), TimeData(0, 0, 1), U16(0x8001),
                             TimeData(0, 0, 2)});
    Bytes valid = OrientationBytes(NoKeys(), Concat({twoTimes, I32(2), I32(1), I32(2), I32(3), I32(4)}));
    EXPECT_EQ(LoadCause(valid), CArchiveException::none);

    struct {
        const char* what;
        Bytes bytes;
        int nCause;
    } cases[] = {
        {"fewer values than times",
         OrientationBytes(NoKeys(), Concat({twoTimes, I32(1), I32(1), I32(2)})),
         CArchiveException::badIndex},
        {"a huge value count",
         OrientationBytes(NoKeys(), Concat({twoTimes, I32(0x7FFFFFFF)})),
         CArchiveException::badIndex},
        {"times out of order",
         OrientationBytes(NoKeys(), Concat({U16(2), NewClass("WTime"), TimeData(0, 0, 2), U16(0x8001),
                                            TimeData(0, 0, 1), I32(2), I32(1), I32(2), I32(3), I32(4)})),
         CArchiveException::badIndex},
        {"two equal times",
         OrientationBytes(Concat({U16(2), NewClass("WTime"), TimeData(0, 0, 2), U16(0x8001),
                                  TimeData(0, 0, 2), I32(2), I32(1), I32(2), I32(3), I32(4)}),
                          NoKeys()),
         CArchiveException::badIndex},
        {"a key time shared with another key",
         OrientationBytes(NoKeys(), Concat({U16(2), NewClass("WTime"), TimeData(0, 0, 1), U16(2),
                                            I32(2), I32(1), I32(2), I32(3), I32(4)})),
         CArchiveException::badIndex},
        {"a key time of 5000 hours",
         OrientationBytes(NoKeys(), Concat({U16(1), NewClass("WTime"), TimeData(5000, 0, 0), I32(1),
                                            I32(1), I32(2)})),
         CArchiveException::badIndex},
        {"a key time with 75 seconds",
         OrientationBytes(NoKeys(), Concat({U16(1), NewClass("WTime"), TimeData(0, 0, 75), I32(1),
                                            I32(1), I32(2)})),
         CArchiveException::badIndex},
        {"a missing key time",
         OrientationBytes(NoKeys(), Concat({U16(1), U16(0), I32(1), I32(1), I32(2)})),
         CArchiveException::badIndex},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadCause(c.bytes), c.nCause) << c.what;

    // The longest span a file may hold loads, and its frames are read from its keys.
    WOrientation longest;
    LoadBytes(OrientationBytes(NoKeys(), Concat({U16(2), NewClass("WTime"), TimeData(0, 0, 0), U16(0x8001),
                                                 TimeData(99, 0, 0), I32(2), I32(0), I32(0), I32(-7),
                                                 I32(99 * 3600)})),
              [&](CArchive& ar) { longest.Serialize(ar); });
    EXPECT_EQ(longest.GetOffsetAtFrame(3600 * WTime::GetFrameRate()), (AnimPair{0, 3600}));

    for (size_t nCut : {size_t{3}, size_t{9}, valid.size() - 1}) {
        Bytes truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() - nCut));
        EXPECT_EQ(LoadCause(truncated), CArchiveException::endOfFile) << nCut;
    }
}
