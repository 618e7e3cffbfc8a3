// The undoable changes of animation paths: transforming frames at a time, removing a key and
// replacing an orientation, each done, undone and done again; the key selection that follows
// removed keys; the hit test of the path's keys and the actor's scale outside its life.
#include "document/anim/animactor.h"
#include "document/anim/animtransactions.h"

#include "animtestsupport.h"
#include "document/frame.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/media/mciframe.h"
#include "graphics/affinematrix.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// A page holding one frame living from 0:00:03 to 0:00:10, selected.
class AnimTransactions : public FrameRateTest {
protected:
    void SetUp() override
    {
        FrameRateTest::SetUp();
        m_pPage = new CGroupFrame;
        m_pFrame = new CFrame;
        WTime start(0, 0, 3), end(0, 0, 10);
        m_pFrame->SetStartTime(&start);
        m_pFrame->SetEndTime(&end);
        WorldRect rect = {0, 500, 1000, 0};
        m_pFrame->SetRectAtTime(&rect, nullptr);
        m_pPage->InsertChild(m_pFrame, nullptr, 1);
        m_pFrame->Release();
        m_pSelection = new CFrameSelection;
        m_pSelection->Select(m_pFrame, 1, 0, 1);
    }
    void TearDown() override
    {
        m_pSelection->Release();
        m_pPage->Release();
        FrameRateTest::TearDown();
    }
    // Gives the frame an actor with offset keys at the relative times (seconds).
    WAnimObject* Animate(const std::vector<std::pair<LONG, AnimPair>>& keys)
    {
        auto* pActor = new WAnimActor(m_pFrame);
        m_pFrame->SetAnimObject(pActor, 1);
        pActor->Release();
        WTime start(0, 0, 3);
        for (const auto& key : keys)
            pActor->SetOffsetKey(key.second, WTimeAdd(start, WTime(0, 0, key.first)));
        return pActor;
    }
    std::vector<AnimPair> OffsetKeys() const
    {
        std::vector<AnimPair> values;
        const WOrientation& o = m_pFrame->GetAnimObject()->Orientation();
        for (LONG i = 0; i < o.GetKeyCount(WOrientation::TrackOffset); ++i)
            values.push_back(o.GetKeyValue(i, WOrientation::TrackOffset));
        return values;
    }

    CGroupFrame* m_pPage = nullptr;
    CFrame* m_pFrame = nullptr;
    CFrameSelection* m_pSelection = nullptr;
};

CMatrix moveBy(LONG dx, LONG dy)
{
    CMatrix matrix;
    matrix.GetMatrix().Translate(dx, dy);
    return matrix;
}

TEST_F(AnimTransactions, TransformingAtATimeMakesAnActorWithAKeyThereAndUndoTakesItsKeys)
{
    const CMatrix matrix = moveBy(100, 0);
    const WTime at(0, 0, 5);
    CTransformActorTransaction transform(m_pSelection, TestDocument(), &matrix, at,
                                         CTransformTransaction::TypeMove);
    EXPECT_TRUE(transform.IsRepeatable());
    EXPECT_EQ(transform.Do(nullptr), 1);
    ASSERT_EQ(transform.GetFrameTransactionCount(), 1);
    WAnimObject* pAnimation = m_pFrame->GetAnimObject();
    ASSERT_NE(pAnimation, nullptr);
    EXPECT_TRUE(pAnimation->IsKindOf(RUNTIME_CLASS(WAnimActor)));
    EXPECT_EQ(pAnimation->GetOffsetAt(&at), (AnimPair{100, 0}));
    // The frame itself stays where it was.
    WorldRect rect;
    m_pFrame->GetRectAtTime(&rect, nullptr);
    EXPECT_EQ(rect.left, 0);

    EXPECT_EQ(transform.Undo(nullptr), 1);
    EXPECT_EQ(pAnimation->Orientation().GetKeyCount(WOrientation::TrackOffset), 0);
    EXPECT_EQ(pAnimation->GetOffsetAt(&at), (AnimPair{0, 0}));
    EXPECT_EQ(transform.Do(nullptr), 1);
    EXPECT_EQ(transform.GetFrameTransactionCount(), 1);
    EXPECT_EQ(m_pFrame->GetAnimObject()->GetOffsetAt(&at), (AnimPair{100, 0}));
}

// A media clip frame has no motion: moving it at a time moves the frame itself and gives it no
// actor; undo moves it back.
TEST_F(AnimTransactions, AMediaFrameMovedAtATimeMovesItself)
{
    auto* pClip = new WMCIFrame;
    WorldRect rect = {0, 500, 1000, 0};
    pClip->SetRectAtTime(&rect, nullptr);
    m_pPage->InsertChild(pClip, nullptr, 1);
    pClip->Release();
    CTransformActorFrameTransaction transform(moveBy(100, -50), WTime(0, 0, 5), pClip, TestDocument());
    using Corner = std::pair<LONG, LONG>;
    auto corner = [&] {
        WorldRect now;
        pClip->GetRectAtTime(&now, nullptr);
        return Corner(now.left, now.bottom);
    };
    const Corner before = corner();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(transform.Do(nullptr), 1);
        EXPECT_EQ(corner(), Corner(before.first + 100, before.second - 50));
        EXPECT_EQ(pClip->GetAnimObject(), nullptr);
        EXPECT_EQ(transform.Undo(nullptr), 1);
        EXPECT_EQ(corner(), before);
    }
}

TEST_F(AnimTransactions, UndoingATransformOfAnAnimatedFramePutsTheReplacedKeyBack)
{
    Animate({{0, {0, 0}}, {2, {40, 0}}});
    const CMatrix matrix = moveBy(100, 0);
    const WTime at(0, 0, 5);
    CTransformActorTransaction transform(m_pSelection, TestDocument(), &matrix, at,
                                         CTransformTransaction::TypeMove);
    ASSERT_EQ(transform.Do(nullptr), 1);
    EXPECT_EQ(m_pFrame->GetAnimObject()->GetOffsetAt(&at), (AnimPair{140, 0}));
    ASSERT_EQ(transform.Undo(nullptr), 1);
    EXPECT_EQ(OffsetKeys(), (std::vector<AnimPair>{{0, 0}, {40, 0}}));
}

// A move at a time adds keys to both tracks; its undo leaves both tracks, and so the stored
// orientation, exactly as they were.
TEST_F(AnimTransactions, UndoingAMoveAtATimeLeavesTheStoredTracksAsTheyWere)
{
    const struct {
        const char* name;
        std::vector<std::pair<LONG, AnimPair>> keys;
        LONG nSeconds;
    } cases[] = {
        {"a path without scale keys, moved between its keys", {{0, {0, 0}}, {4, {40, 0}}}, 5},
        {"a path without scale keys, moved on a key", {{0, {0, 0}}, {2, {40, 0}}}, 5},
        {"a path, moved at its start", {{2, {40, 0}}}, 3},
    };
    for (const auto& c : cases) {
        WAnimObject* pAnimation = Animate(c.keys);
        auto stored = [&] {
            WOrientation copy(pAnimation->Orientation());
            return StoreBytes([&](CArchive& ar) { copy.Serialize(ar); });
        };
        const Bytes before = stored();
        const CMatrix matrix = moveBy(100, 0);
        CTransformActorTransaction transform(m_pSelection, TestDocument(), &matrix,
                                             WTime(0, 0, c.nSeconds), CTransformTransaction::TypeMove);
        ASSERT_EQ(transform.Do(nullptr), 1) << c.name;
        ASSERT_EQ(transform.Undo(nullptr), 1) << c.name;
        EXPECT_EQ(stored(), before) << c.name;
        EXPECT_EQ(pAnimation->Orientation().GetKeyCount(WOrientation::TrackScale), 0) << c.name;
    }
}

TEST_F(AnimTransactions, RemovingAKeyMovesTheSelectionDownAndUndoPutsBoth)
{
    WAnimObject* pAnimation = Animate({{0, {0, 0}}, {1, {10, 0}}, {2, {20, 0}}});
    WorldRect all = {-1000, 1000, 1000, -1000};
    ASSERT_TRUE(pAnimation->HitTestKeys(POINT{0, 0}, &all, 0, 1, 0));
    CKeyTimeTransaction remove(WTime(0, 0, 1), m_pFrame, WOrientation::TrackOffset, nullptr);
    EXPECT_EQ(remove.Do(nullptr), 1);
    EXPECT_EQ(OffsetKeys(), (std::vector<AnimPair>{{0, 0}, {20, 0}}));
    EXPECT_TRUE(pAnimation->IsKeySelected(0));
    EXPECT_TRUE(pAnimation->IsKeySelected(1));
    EXPECT_FALSE(pAnimation->IsKeySelected(2));
    EXPECT_EQ(remove.Undo(nullptr), 1);
    EXPECT_EQ(OffsetKeys(), (std::vector<AnimPair>{{0, 0}, {10, 0}, {20, 0}}));
    for (LONG i = 0; i < 3; ++i)
        EXPECT_TRUE(pAnimation->IsKeySelected(i)) << i;

    // No key at the time: nothing is removed, and undo adds nothing.
    CKeyTimeTransaction none(WTime(0, 0, 7), m_pFrame, WOrientation::TrackOffset, nullptr);
    EXPECT_EQ(none.Do(nullptr), 0);
    none.Undo(nullptr);
    EXPECT_EQ(OffsetKeys().size(), 3u);
}

TEST_F(AnimTransactions, AnOrientationGivenToAFrameWithoutAnimationComesWithAnActor)
{
    WOrientation path;
    path.SetOffsetKey(WTime(0, 0, 1), AnimPair{300, -50});
    {
        COrientationTransaction change(m_pFrame, path, nullptr);
        EXPECT_TRUE(change.CreatedActor());
        EXPECT_EQ(m_pFrame->GetAnimObject(), nullptr);
        EXPECT_EQ(change.Do(nullptr), 1);
        ASSERT_NE(m_pFrame->GetAnimObject(), nullptr);
        EXPECT_EQ(OffsetKeys(), (std::vector<AnimPair>{{0, 0}, {300, -50}}));
        EXPECT_EQ(change.Undo(nullptr), 1);
        EXPECT_EQ(m_pFrame->GetAnimObject(), nullptr);
        EXPECT_EQ(change.Do(nullptr), 1);
    }
    // The frame keeps the actor after the transaction is gone.
    WTime at(0, 0, 4);
    ASSERT_NE(m_pFrame->GetAnimObject(), nullptr);
    EXPECT_EQ(m_pFrame->GetAnimObject()->GetOffsetAt(&at), (AnimPair{300, -50}));

    WOrientation other;
    other.SetOffsetKey(WTime(0, 0, 0), AnimPair{7, 7});
    COrientationTransaction replace(m_pFrame, other, nullptr);
    EXPECT_FALSE(replace.CreatedActor());
    replace.Do(nullptr);
    EXPECT_EQ(OffsetKeys(), (std::vector<AnimPair>{{7, 7}}));
    replace.Undo(nullptr);
    EXPECT_EQ(OffsetKeys(), (std::vector<AnimPair>{{0, 0}, {300, -50}}));
}

TEST_F(AnimTransactions, KeysAreHitStrictlyInsideTheWidenedRectangle)
{
    WAnimObject* pAnimation = Animate({{0, {2, 0}}, {1, {3, 0}}});
    WorldRect point = {0, 0, 0, 0};
    EXPECT_TRUE(pAnimation->HitTestKeys(POINT{0, 0}, &point, 3, 1, 0));
    EXPECT_TRUE(pAnimation->IsKeySelected(0));
    EXPECT_FALSE(pAnimation->IsKeySelected(1));
    // Without a key selection nothing is hit.
    pAnimation->ClearKeySelection();
    EXPECT_FALSE(pAnimation->HitSelectedKey(POINT{0, 0}, WorldRect{0, 0, 0, 0}, 3, 0));
    WorldRect again = {0, 0, 0, 0};
    pAnimation->HitTestKeys(POINT{0, 0}, &again, 3, 1, 0);
    EXPECT_TRUE(pAnimation->HitSelectedKey(POINT{0, 0}, WorldRect{0, 0, 0, 0}, 3, 1));
    EXPECT_FALSE(pAnimation->IsKeySelected(0));
}

TEST_F(AnimTransactions, AnActorOutsideItsLifeReportsItsFirstScale)
{
    WAnimObject* pActor = Animate({});
    WTime start(0, 0, 3), before(0, 0, 1), inside(0, 0, 4);
    pActor->SetScaleKey(AnimPair{5000000, 5000000}, start);
    pActor->SetScaleKey(AnimPair{20000000, 5000000}, WTimeAdd(start, WTime(0, 0, 2)));
    // No table has been built yet.
    EXPECT_EQ(pActor->GetScaleAt(&before), (AnimPair{10000000, 10000000}));
    pActor->GetScaleAt(&inside);
    EXPECT_EQ(pActor->GetScaleAt(&before), (AnimPair{5000000, 5000000}));
    // A later change of the first key is what is reported, not the table's old entry.
    pActor->SetScaleKey(AnimPair{4000000, 4000000}, start);
    EXPECT_EQ(pActor->GetScaleAt(&before), (AnimPair{4000000, 4000000}));
    std::unique_ptr<WAnimObject, void (*)(WAnimObject*)> pClone(pActor->Clone(),
                                                               [](WAnimObject* p) { p->Release(); });
    EXPECT_TRUE(pClone->IsKindOf(RUNTIME_CLASS(WAnimActor)));
    EXPECT_TRUE(pClone->IsEqual(*pActor));
}

} // namespace
