#include "document/anim/animactor.h"
#include "document/anim/animobject.h"

#include "animtestsupport.h"
#include "document/frame.h"
#include "graphics/affinematrix.h"
#include "graphics/transaction.h"
#include "graphics/transactionlist.h"
#include "objects/vistobject.h"
#include "platform/framework/exceptions.h"

namespace {

class AnimObject : public FrameRateTest {
protected:
    // A frame living from 0:00:03 to 0:00:10 at (0, 0, 1000, 500), holding an animation.
    void SetUp() override
    {
        FrameRateTest::SetUp();
        m_pFrame = new CFrame;
        WTime start(0, 0, 3), end(0, 0, 10);
        m_pFrame->SetStartTime(&start);
        m_pFrame->SetEndTime(&end);
        WorldRect rect = {0, 0, 1000, 500};
        m_pFrame->SetRectAtTime(&rect, nullptr);
        m_pAnimation = new WAnimObject(m_pFrame);
        m_pFrame->SetAnimObject(m_pAnimation, 1);
        m_pAnimation->Release();
    }
    void TearDown() override
    {
        m_pFrame->Release();
        FrameRateTest::TearDown();
    }

    CFrame* m_pFrame = nullptr;
    WAnimObject* m_pAnimation = nullptr;
};

const AnimPair* const kLeave = reinterpret_cast<const AnimPair*>(-1);

} // namespace

TEST_F(AnimObject, NewAnimationIsNeutral)
{
    WAnimObject bare;
    EXPECT_EQ(bare.GetOffset(), (AnimPair{0, 0}));
    EXPECT_EQ(bare.GetScale(), (AnimPair{10000000, 10000000}));
    EXPECT_EQ(bare.GetPathShapeId(), 0);
    EXPECT_EQ(bare.Orientation().GetKeyCount(WOrientation::TrackOffset), 0);
    WTime t(0, 0, 4);
    EXPECT_EQ(m_pAnimation->GetOffsetAt(&t), (AnimPair{0, 0}));
    EXPECT_EQ(m_pAnimation->GetScaleAt(&t), (AnimPair{10000000, 10000000}));
    EXPECT_FALSE(bare.IsAliveAt(&t));
}

TEST_F(AnimObject, LifeFollowsTheFrameTimeObjects)
{
    EXPECT_EQ(m_pAnimation->GetStart(), m_pFrame->GetStartTime());
    struct {
        WTime at;
        BOOL bAlive;
    } cases[] = {{WTime(0, 0, 2), FALSE}, {WTime(0, 0, 3), TRUE}, {WTime(0, 0, 10), TRUE},
                 {WTime(0, 0, 11), FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(m_pAnimation->IsAliveAt(&c.at), c.bAlive) << c.at.GetTotalSeconds();
    EXPECT_FALSE(m_pAnimation->IsAliveAt(nullptr));
    m_pFrame->GetEndTime()->SetHMS(0, 0, 20);
    WTime late(0, 0, 15);
    EXPECT_TRUE(m_pAnimation->IsAliveAt(&late));
}

// An animation taken off its frame and attached again, or made without a frame, follows the
// frame's times once attached (it lived nowhere before).
TEST_F(AnimObject, AnAttachedAnimationFollowsItsFrame)
{
    const WTime late(0, 0, 5);
    AddReference(m_pAnimation);
    m_pFrame->SetAnimObject(nullptr, 1);
    EXPECT_EQ(m_pAnimation->GetFrame(), nullptr);
    m_pFrame->SetAnimObject(m_pAnimation, 1);
    EXPECT_EQ(m_pAnimation->GetFrame(), m_pFrame);
    EXPECT_TRUE(m_pAnimation->IsAliveAt(&late));
    m_pAnimation->Release();

    auto* pLoose = new WAnimObject;
    m_pFrame->SetAnimObject(pLoose, 1);
    EXPECT_EQ(pLoose->GetFrame(), m_pFrame);
    EXPECT_TRUE(pLoose->IsAliveAt(&late));
    pLoose->Release();
}

TEST_F(AnimObject, KeysAreRelativeToTheFrameStart)
{
    m_pAnimation->SetOffsetKey({200, 100}, WTime(0, 0, 5));
    const WOrientation& o = m_pAnimation->Orientation();
    ASSERT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 2);
    EXPECT_EQ(o.GetKeyTime(1, WOrientation::TrackOffset)->GetTotalSeconds(), 2);
    EXPECT_EQ(o.GetKeyTime(0, WOrientation::TrackOffset)->GetTotalSeconds(), 0);

    m_pAnimation->SetOffset({7, 7});
    struct {
        WTime at;
        AnimPair offset;
    } cases[] = {
        {WTime(0, 0, 1), {7, 7}},       // before the start: base offset alone
        {WTime(0, 0, 4), {107, 57}},    // halfway between the keys
        {WTime(0, 0, 5), {207, 107}},
        {WTime(0, 0, 9), {207, 107}},   // the last key holds
        {WTime(0, 0, 12), {7, 7}},      // after the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_pAnimation->GetOffsetAt(&c.at), c.offset) << c.at.GetTotalSeconds();

    // The transform has no life test: before the start it uses frame 0 of the tracks.
    m_pAnimation->SetOffsetKey({50, 50}, WTime(0, 0, 3));
    AnimTransform t = {0, 0, 10000000, 10000000};
    WTime early(0, 0, 1);
    m_pAnimation->ComposeTransformAt(&t, &early);
    EXPECT_EQ(t.dx, 57);
    EXPECT_EQ(t.dy, 57);
}

TEST_F(AnimObject, ComposedScalesMultiply)
{
    m_pAnimation->SetScale({20000000, 10000000});
    m_pAnimation->SetScaleKey({5000000, 10000000}, WTime(0, 0, 3));
    AnimTransform t = {10, 20, 10000000, 10000000};
    WTime at(0, 0, 3);
    m_pAnimation->ComposeTransformAt(&t, &at);
    EXPECT_EQ(t.sx, 10000000);
    EXPECT_EQ(t.sy, 10000000);
    EXPECT_EQ(t.dx, 10);

    // An outer half scale composes with this one.
    AnimTransform nested = {0, 0, 5000000, 3000000};
    m_pAnimation->ComposeTransformAt(&nested, &at);
    EXPECT_EQ(nested.sx, 5000000);
    EXPECT_EQ(nested.sy, 3000000);
}

TEST_F(AnimObject, BoundsApplyTracksThenBaseValues)
{
    m_pAnimation->SetOffset({5, 6});
    m_pAnimation->SetScale({20000000, 10000000});
    m_pAnimation->SetScaleKey({5000000, 5000000}, WTime(0, 0, 4));
    m_pAnimation->SetOffsetKey({100, 0}, WTime(0, 0, 4));
    WTime at(0, 0, 4);
    WorldRect r;
    m_pAnimation->GetBoundsAt(&r, &at);
    // Track: 500 x 250 moved by (100, 0); base: width doubled, moved by (5, 6).
    EXPECT_EQ(r.left, 105);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right, 105 + 1000);
    EXPECT_EQ(r.bottom, 6 + 250);
    EXPECT_TRUE(m_pAnimation->HitTestAt(&at, POINT{105, 6}));
    EXPECT_FALSE(m_pAnimation->HitTestAt(&at, POINT{1105, 6}));
    WTime dead(0, 0, 11);
    EXPECT_FALSE(m_pAnimation->HitTestAt(&dead, POINT{105, 6}));
}

TEST_F(AnimObject, SetKeysAtLeavesDeletesOrSets)
{
    WTime at(0, 0, 5);
    m_pAnimation->SetOffsetKey({1, 1}, at);
    m_pAnimation->SetScaleKey({2, 2}, at);
    m_pAnimation->SetKeysAt(&at, kLeave, nullptr);
    const WOrientation& o = m_pAnimation->Orientation();
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 2);
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackScale), 1);

    AnimPair offset = {9, 9};
    m_pAnimation->SetKeysAt(&at, &offset, kLeave);
    EXPECT_EQ(o.GetKeyValue(1, WOrientation::TrackOffset), offset);
    // A time without keys: deleting there changes nothing.
    WTime other(0, 0, 4);
    m_pAnimation->SetKeysAt(&other, nullptr, nullptr);
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 2);
    m_pAnimation->SetKeysAt(nullptr, nullptr, nullptr);
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 2);
}

TEST_F(AnimObject, CopyFromAndClone)
{
    WTime lone;
    EXPECT_TRUE(m_pAnimation->CopyFrom(&lone));
    EXPECT_FALSE(m_pAnimation->CopyFrom(nullptr));
    EXPECT_EQ(m_pAnimation->GetFrame(), m_pFrame);

    WAnimActor* pActor = new WAnimActor;
    pActor->SetFrame(m_pFrame);
    pActor->SetOffset({3, 4});
    pActor->SetPathShapeId(9703);
    pActor->SetOffsetKey({8, 8}, WTime(0, 0, 6));
    WAnimObject* pClone = pActor->Clone();
    ASSERT_NE(pClone, nullptr);
    EXPECT_TRUE(pClone->IsKindOf(RUNTIME_CLASS(WAnimActor)));
    EXPECT_TRUE(pClone->IsEqual(*pActor));
    EXPECT_EQ(pClone->GetStart(), m_pFrame->GetStartTime());
    pActor->ClearKeys();
    EXPECT_FALSE(pClone->IsEqual(*pActor));
    pClone->Release();
    pActor->Release();
}

TEST_F(AnimObject, InsertedKeysUndoAndRedoThroughTheHistory)
{
    WTransactionList history;
    m_pFrame->SetTransactionList(&history);
    m_pAnimation->SetOffsetKey({100, 100}, WTime(0, 0, 5));
    history.Add(new WTransaction(1, 0));
    WTime at(0, 0, 4);
    EXPECT_EQ(m_pAnimation->InsertKeyAt(at), 1);
    const WOrientation& o = m_pAnimation->Orientation();
    ASSERT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 3);
    EXPECT_EQ(o.GetKeyValue(1, WOrientation::TrackOffset), (AnimPair{50, 50}));
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackScale), 2);

    history.Undo();
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 2);
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackScale), 0);
    EXPECT_EQ(m_pAnimation->GetOffsetAt(&at), (AnimPair{50, 50}));
    history.Redo();
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackOffset), 3);
    // The tracks after undo and redo still run on the frame's times.
    EXPECT_EQ(o.GetStart(), m_pFrame->GetStartTime());
    m_pFrame->SetTransactionList(nullptr);
    history.Clear();
}

TEST_F(AnimObject, StoredFormOfTwoKeys)
{
    WAnimObject bare;
    bare.SetOffsetKey({100, -50}, WTime(0, 0, 1));
    bare.SetOffset({-3, 4});
    bare.SetScale({20000000, 5000000});
    bare.SetPathShapeId(9703);
    Bytes expected = Concat({
        NewClass("WAnimObject"),
        U16(0), U16(0),                                  // element: no start, no end
        U16(0), U16(0),                                  // the tracks' element part
        I32(1), I32(0), I32(0), I32(-1),                 // scale track flags and indexes
        I32(1), I32(1), I32(0), I32(1), I32(0), I32(0),  // offset flags, read index, settings
        I32(1),                                          // offset last set index
        U16(0), I32(0),                                  // no scale keys
        U16(2), NewClass("WTime"), TimeData(0, 0, 0), U16(0x8003), TimeData(0, 0, 1),
        I32(2), I32(0), I32(0), I32(100), I32(-50),      // offset keys
        I32(-3), I32(4), I32(20000000), I32(5000000),    // base offset and scale
        U16(0),                                          // no frame
        I32(9703),
    });
    Bytes stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&bare); });
    EXPECT_EQ(stored, expected);

    CObject* pObject = nullptr;
    LoadBytes(expected, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(WAnimObject)); });
    ASSERT_NE(pObject, nullptr);
    auto* pLoaded = static_cast<WAnimObject*>(pObject);
    EXPECT_EQ(pLoaded->m_nRefCount, 0);
    EXPECT_TRUE(pLoaded->IsEqual(bare));
    delete pLoaded;
}

TEST_F(AnimObject, FrameWithAnimationSavesAndLoads)
{
    m_pAnimation->SetOffsetKey({100, 0}, WTime(0, 0, 5));
    m_pAnimation->SetScaleKey({5000000, 5000000}, WTime(0, 0, 4));
    m_pAnimation->SetOffset({1, 2});
    m_pAnimation->SetPathShapeId(9704);
    Bytes stored = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(m_pFrame); });
    CObject* pObject = nullptr;
    LoadBytes(stored, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CFrame)); });
    ASSERT_NE(pObject, nullptr);
    auto* pFrame = static_cast<CFrame*>(pObject);
    AddReference(pFrame);
    WAnimObject* pLoaded = pFrame->GetAnimObject();
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetFrame(), pFrame);
    EXPECT_EQ(pLoaded->GetStart(), pFrame->GetStartTime());
    EXPECT_EQ(pLoaded->GetEnd(), pFrame->GetEndTime());
    EXPECT_EQ(pLoaded->Orientation().GetStart(), pFrame->GetStartTime());
    EXPECT_EQ(pLoaded->GetOffset(), (AnimPair{1, 2}));
    EXPECT_EQ(pLoaded->GetPathShapeId(), 9704);
    EXPECT_TRUE(pLoaded->Orientation().IsEqual(m_pAnimation->Orientation()));
    WTime at(0, 0, 4);
    EXPECT_EQ(pLoaded->GetOffsetAt(&at), m_pAnimation->GetOffsetAt(&at));
    pFrame->Release();
}

// An animation whose frame reference names a frame that is not being loaded is refused: it
// would move a frame that does not hold it.
TEST_F(AnimObject, AnimationNamingAnotherFrameIsRefused)
{
    CFrame* pOther = new CFrame;
    WAnimObject* pLoose = new WAnimObject(pOther);
    Bytes stored = StoreBytes([&](CArchive& ar) {
        ar << static_cast<const CObject*>(pOther) << static_cast<const CObject*>(pLoose);
    });
    CObject* pFirst = nullptr;
    int nCause = CArchiveException::none;
    try {
        LoadBytes(stored, [&](CArchive& ar) {
            pFirst = ar.ReadObject(RUNTIME_CLASS(CFrame));
            ar.ReadObject(RUNTIME_CLASS(WAnimObject));
        });
    } catch (CArchiveException& e) {
        nCause = e.m_cause;
    }
    EXPECT_EQ(nCause, CArchiveException::badIndex);
    ASSERT_NE(pFirst, nullptr);
    AddReference(static_cast<CFrame*>(pFirst));
    static_cast<CFrame*>(pFirst)->Release();
    pLoose->Release();
    pOther->Release();
}

// A rectangle set at a time becomes keys there: the frame's bounds at that time are the
// rectangle, and its stored rectangle is unchanged. (A base scale above 100 percent reaches
// only lengths that are multiples of it.)
TEST_F(AnimObject, RectangleSetAtATimeBecomesKeys)
{
    struct {
        AnimPair baseOffset;
        AnimPair baseScale;
        WorldRect wanted;
    } cases[] = {
        {{0, 0}, {10000000, 10000000}, {100, 50, 600, 300}},
        {{0, 0}, {10000000, 10000000}, {-20, 700, 3001, 1}},
        {{30, -40}, {20000000, 30000000}, {100, 50, 778, 350}},
        {{5, 5}, {3000000, 7000000}, {9, 9, 10, 10}},
    };
    for (const auto& c : cases) {
        m_pAnimation->ClearKeys();
        m_pAnimation->SetOffset(c.baseOffset);
        m_pAnimation->SetScale(c.baseScale);
        WTime at(0, 0, 6);
        EXPECT_EQ(m_pFrame->SetRectAtTime(&c.wanted, &at), 1);
        WorldRect got;
        m_pFrame->GetRectAtTime(&got, &at);
        EXPECT_EQ(got.left, c.wanted.left);
        EXPECT_EQ(got.top, c.wanted.top);
        EXPECT_EQ(got.right, c.wanted.right);
        EXPECT_EQ(got.bottom, c.wanted.bottom);
        WorldRect stored;
        m_pFrame->GetRect(&stored, nullptr);
        EXPECT_EQ(stored.right, 1000);
        EXPECT_EQ(stored.bottom, 500);
    }
}

TEST_F(AnimObject, BaseRectangleFollowsTheTracks)
{
    WorldRect base = {0, 0, 400, 200};
    m_pFrame->SetBaseRect(&base, 0);
    m_pAnimation->SetOffsetKey({10, 20}, WTime(0, 0, 3));
    m_pAnimation->SetScaleKey({5000000, 5000000}, WTime(0, 0, 3));
    WTime at(0, 0, 4);
    WorldRect got;
    m_pFrame->GetBaseRect(&got, &at);
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.top, 20);
    EXPECT_EQ(got.right, 210);
    EXPECT_EQ(got.bottom, 120);
    m_pFrame->GetBaseRect(&got, nullptr);
    EXPECT_EQ(got.right, 400);
}

class AnimObjectDrag : public AnimObject {
protected:
    void SetUp() override
    {
        AnimObject::SetUp();
        m_nSavedJoint = AnimJointKeys;
        AnimJointKeys = 0;
    }
    void TearDown() override
    {
        AnimJointKeys = m_nSavedJoint;
        AnimObject::TearDown();
    }

    int m_nSavedJoint = 1;
};

// Moving a frame at a time without resizing it sets an offset key only; the undo data says
// that the offset key is new and that the scale track was left alone, and undoing with it
// restores the former state.
TEST_F(AnimObjectDrag, MovingAtATimeSetsAnOffsetKeyOnly)
{
    WAffineMatrix move;
    move.Translate(30, -20);
    WTime at(0, 0, 5);
    AnimPair* pOldOffset = nullptr;
    AnimPair* pOldScale = nullptr;
    m_pAnimation->SetFromBounds(move, &at, &pOldOffset, &pOldScale);
    EXPECT_EQ(pOldOffset, nullptr);
    EXPECT_EQ(pOldScale, WAnimObject::kUnchangedTrack);
    const WOrientation& o = m_pAnimation->Orientation();
    EXPECT_EQ(o.GetKeyCount(WOrientation::TrackScale), 0);
    WorldRect r;
    m_pAnimation->GetBoundsAt(&r, &at);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, -20);
    EXPECT_EQ(r.right, 1030);

    // A second move at the same time replaces the key and hands back the value it had.
    m_pAnimation->SetFromBounds(move, &at, &pOldOffset, &pOldScale);
    ASSERT_NE(pOldOffset, nullptr);
    ASSERT_NE(pOldOffset, WAnimObject::kUnchangedTrack);
    EXPECT_EQ(*pOldOffset, (AnimPair{30, -20}));
    m_pAnimation->SetKeysAt(&at, pOldOffset, pOldScale);
    delete pOldOffset;
    m_pAnimation->GetBoundsAt(&r, &at);
    EXPECT_EQ(r.left, 30);
    m_pAnimation->SetKeysAt(&at, nullptr, WAnimObject::kUnchangedTrack);
    m_pAnimation->GetBoundsAt(&r, &at);
    EXPECT_EQ(r.left, 0);
}

TEST_F(AnimObjectDrag, ResizingAtATimeSetsAScaleKeyAndJointKeysSetBoth)
{
    WAffineMatrix grow;
    grow.ScaleAbout(2.0f, 0.5f, 0, 0);
    WTime at(0, 0, 5);
    AnimPair* pOldOffset = nullptr;
    AnimPair* pOldScale = nullptr;
    m_pAnimation->SetFromBounds(grow, &at, &pOldOffset, &pOldScale);
    EXPECT_EQ(pOldScale, nullptr);
    WorldRect r;
    m_pAnimation->GetBoundsAt(&r, &at);
    EXPECT_EQ(r.right - r.left, 2000);
    EXPECT_EQ(r.bottom - r.top, 250);

    AnimJointKeys = 1;
    WAffineMatrix still;
    WTime later(0, 0, 7);
    m_pAnimation->SetFromBounds(still, &later, &pOldOffset, &pOldScale);
    EXPECT_EQ(pOldOffset, nullptr);
    EXPECT_EQ(pOldScale, nullptr);
    EXPECT_EQ(m_pAnimation->Orientation().FindKey(WTime(0, 0, 4), WOrientation::TrackScale), 2);
}

TEST_F(AnimObjectDrag, MovingWithoutATimeChangesTheBaseValues)
{
    WAffineMatrix move;
    move.Translate(-5, 6);
    AnimPair* pOldOffset = WAnimObject::kUnchangedTrack;
    AnimPair* pOldScale = WAnimObject::kUnchangedTrack;
    m_pAnimation->SetFromBounds(move, nullptr, &pOldOffset, &pOldScale);
    EXPECT_EQ(m_pAnimation->GetOffset(), (AnimPair{-5, 6}));
    EXPECT_EQ(m_pAnimation->GetScale(), (AnimPair{10000000, 10000000}));
    EXPECT_EQ(pOldOffset, WAnimObject::kUnchangedTrack);
    EXPECT_EQ(m_pAnimation->Orientation().GetKeyCount(WOrientation::TrackOffset), 0);
}

// A frame transformed at a time gets an actor holding the change as keys; its stored
// rectangle stays.
TEST_F(AnimObjectDrag, FrameTransformedAtATimeGetsAnActor)
{
    CFrame* pFrame = new CFrame;
    WAffineMatrix move;
    move.Translate(40, 0);
    WTime at(0, 0, 2);
    EXPECT_EQ(pFrame->Transform(&move, &at), 1);
    ASSERT_NE(pFrame->GetAnimObject(), nullptr);
    EXPECT_TRUE(pFrame->GetAnimObject()->IsKindOf(RUNTIME_CLASS(WAnimActor)));
    EXPECT_EQ(pFrame->GetAnimObject()->GetFrame(), pFrame);
    WorldRect moved, stored;
    pFrame->GetRectAtTime(&moved, &at);
    pFrame->GetRect(&stored, nullptr);
    EXPECT_EQ(moved.left, stored.left + 40);
    EXPECT_EQ(moved.right, stored.right + 40);
    pFrame->Release();
}
