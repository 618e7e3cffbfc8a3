// Actor groups: the current cel by frame number, drawing only that cel with the actor's motion,
// shared life spans, copies and the stored form.
#include "document/actorgroupframe.h"
#include "document/anim/animactor.h"
#include "document/anim/celsequence.h"
#include "platform/framework/exceptions.h"
#include "tests/document/contenttestobjects.h"
#include "tests/document/doctestobjects.h"

namespace {

// A cel that records the animation it carried when it was drawn.
class TestCel : public CFrame {
public:
    explicit TestCel(LONG nLeft)
    {
        WorldRect rect = {nLeft, 10, nLeft + 10, 0};
        SetRectAtTime(&rect, nullptr);
    }
    CFrame* Clone() const override { return new TestCel(*this); }
    int Draw(CDrawEnv* pEnv) override
    {
        m_drawnWith.push_back(GetAnimObject());
        return CFrame::Draw(pEnv);
    }
    std::vector<const WAnimObject*> m_drawnWith;
};

// An actor with three cels at x = 0, 100 and 200, living from 1 s on, moved by an actor
// animation.
class ActorGroup : public FrameRateTest {
protected:
    void SetUp() override
    {
        FrameRateTest::SetUp();
        m_pActor = new WActorGroupFrame;
        for (LONG nLeft : {0, 100, 200}) {
            TestCel* pCel = new TestCel(nLeft);
            m_pActor->InsertChild(pCel, nullptr, 1);
            pCel->Release();
            m_cels.push_back(pCel);
        }
        WTime start = Seconds(1);
        m_pActor->SetStartTime(&start);
        m_pAnimation = new WAnimActor;
        m_pActor->SetAnimObject(m_pAnimation, 1);
        m_pAnimation->SetFrame(m_pActor);
    }
    void TearDown() override
    {
        m_pAnimation->Release();
        m_pActor->Release();
        FrameRateTest::TearDown();
    }

    // The index of the cel current at that many frames after the actor's start.
    int CelAt(LONG nFrames)
    {
        WTime time = Frames(10 + nFrames);
        CFrame* pCel = m_pActor->GetCurrentCel(&time);
        return m_pActor->IndexOfChild(pCel);
    }

    WActorGroupFrame* m_pActor = nullptr;
    WAnimActor* m_pAnimation = nullptr;
    std::vector<TestCel*> m_cels;
};

TEST_F(ActorGroup, WithoutSequenceTheCelsTakeTurnsOnePerFrame)
{
    EXPECT_EQ(m_pActor->GetKind(), KindActorGroupFrame);
    EXPECT_TRUE(m_pActor->IsKind(KindGroupFrame));
    std::vector<int> cels;
    for (LONG n = 0; n < 4; ++n)
        cels.push_back(CelAt(n));
    EXPECT_EQ(cels, (std::vector<int>{0, 1, 2, 0}));
    // Without a time (a static page view) the first cel shows.
    EXPECT_EQ(m_pActor->GetCurrentCel(nullptr), m_cels[0]);
}

TEST_F(ActorGroup, TheSequencePicksTheCelAndHoldsTheLastOne)
{
    WCelSequence* pSequence = new WCelSequence;
    pSequence->SetCustomCels({2, 2, 0, 1});
    m_pActor->SetCelSequence(pSequence);
    std::vector<int> cels;
    for (LONG n : {0, 1, 2, 3, 9})
        cels.push_back(CelAt(n));
    EXPECT_EQ(cels, (std::vector<int>{2, 2, 0, 1, 1}));
}

TEST_F(ActorGroup, DrawsOnlyTheCurrentCelCarryingTheMotion)
{
    WAnimObject* pOwn = new WAnimActor;
    m_cels[1]->SetAnimObject(pOwn, 1);
    CDrawEnv env;
    WTime time = Frames(11);
    env.m_pTime = &time;
    EXPECT_EQ(m_pActor->Draw(&env), 1);
    EXPECT_TRUE(m_cels[0]->m_drawnWith.empty());
    EXPECT_EQ(m_cels[1]->m_drawnWith, (std::vector<const WAnimObject*>{m_pAnimation}));
    EXPECT_TRUE(m_cels[2]->m_drawnWith.empty());
    // Both animations are back where they belong.
    EXPECT_EQ(m_pActor->GetAnimObject(), m_pAnimation);
    EXPECT_EQ(m_pAnimation->GetFrame(), m_pActor);
    EXPECT_EQ(m_cels[1]->GetAnimObject(), pOwn);
    pOwn->Release();
}

TEST_F(ActorGroup, TheRectangleIsTheCurrentCels)
{
    WTime time = Frames(12);
    WorldRect rect;
    m_pActor->GetRectAtTime(&rect, &time);
    EXPECT_EQ(rect.left, 200);
    m_pActor->GetRect(&rect, nullptr);
    EXPECT_EQ(rect.left, 0);
    WActorGroupFrame* pEmpty = new WActorGroupFrame;
    pEmpty->GetRectAtTime(&rect, &time);
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<LONG>{0, 0, 0, 0}));
    CDrawEnv env;
    EXPECT_EQ(pEmpty->Draw(&env), 1);
    pEmpty->Release();
}

TEST_F(ActorGroup, EveryCelSharesTheActorsLifeSpan)
{
    WTime start = Seconds(3), end = Seconds(8);
    m_pActor->SetStartTime(&start);
    m_pActor->SetEndTime(&end);
    for (TestCel* pCel : m_cels) {
        EXPECT_EQ(pCel->GetStartTime()->GetSeconds(), 3);
        EXPECT_EQ(pCel->GetEndTime()->GetSeconds(), 8);
    }
}

TEST_F(ActorGroup, FindsTheCurrentCelUnderAPoint)
{
    WTime time = Frames(11);
    EXPECT_EQ(m_pActor->FindChildAt(POINT{105, 5}, SIZE{0, 0}, &time), m_cels[1]);
    EXPECT_EQ(m_pActor->FindChildAt(POINT{5, 5}, SIZE{0, 0}, &time), nullptr);
    WTime late = Seconds(9);
    EXPECT_EQ(m_pActor->FindChildAt(POINT{105, 5}, SIZE{0, 0}, &late), nullptr);
}

TEST_F(ActorGroup, CopiesTakeTheirOwnSequence)
{
    WCelSequence* pSequence = new WCelSequence;
    pSequence->SetCustomCels({1});
    m_pActor->SetCelSequence(pSequence);
    CFrame* pCopy = m_pActor->Clone();
    auto* pCopyActor = static_cast<WActorGroupFrame*>(pCopy);
    ASSERT_NE(pCopyActor->GetCelSequence(), nullptr);
    EXPECT_NE(pCopyActor->GetCelSequence(), pSequence);
    EXPECT_EQ(pCopyActor->GetCelSequence()->GetCelAt(0), 1);
    EXPECT_EQ(pCopyActor->GetChildCount(), 3);
    pCopy->Release();
}

WActorGroupFrame* LoadActor(const Bytes& bytes)
{
    return LoadObject<WActorGroupFrame>(bytes, RUNTIME_CLASS(WActorGroupFrame));
}

TEST(ActorGroupStoredForm, ByteForByteAndRoundTrip)
{
    WActorGroupFrame* pActor = new WActorGroupFrame;
    WCelSequence* pSequence = new WCelSequence;
    pSequence->SetCustomCels({0, 0});
    pActor->SetCelSequence(pSequence);
    auto expectedFor = [](WActorGroupFrame* pA) {
        return Concat({NewClass("WActorGroupFrame"),
                       // the sequence: custom, dirty, no segments, the table
                       NewClass("WCelSequence"), I32(1), I32(0), U16(0), U16(2), I32(0), I32(0),
                       // the group: WVistObject part, frame part, children, no selection, spares
                       U16(0), I32(0), U16(0), I32(pA->GetObjectNumber()),
                       FreshFrameItems(5, true, {0, 0, 0, 0}),
                       NewClass("CFrameCollection"), U16(0), I32(0), U16(0), I32(0), I32(0),
                       I32(0)});
    };
    Bytes bytes = StoreObject(pActor);
    EXPECT_EQ(bytes, expectedFor(pActor));
    WActorGroupFrame* pLoaded = LoadActor(bytes);
    ASSERT_NE(pLoaded, nullptr);
    AddReference(pLoaded);
    ASSERT_NE(pLoaded->GetCelSequence(), nullptr);
    EXPECT_EQ(pLoaded->GetCelSequence()->GetCelAt(5), 0);
    EXPECT_EQ(StoreObject(pLoaded), expectedFor(pLoaded));
    pLoaded->Release();
    pActor->Release();
}

TEST(ActorGroupStoredForm, CelsRoundTrip)
{
    WActorGroupFrame* pActor = new WActorGroupFrame;
    for (int i = 0; i < 2; ++i) {
        CFrame* pCel = new TestFrame;
        pActor->InsertChild(pCel, nullptr, 1);
        pCel->Release();
    }
    Bytes bytes = StoreObject(pActor);
    WActorGroupFrame* pLoaded = LoadActor(bytes);
    ASSERT_NE(pLoaded, nullptr);
    AddReference(pLoaded);
    EXPECT_EQ(pLoaded->GetCelSequence(), nullptr);
    ASSERT_EQ(pLoaded->GetChildCount(), 2);
    EXPECT_EQ(pLoaded->GetChildAt(1)->GetParent(), pLoaded);
    pLoaded->Release();
    pActor->Release();
}

TEST(ActorGroupStoredForm, ASequenceWithSegmentsOrABackReferenceIsRefused)
{
    WActorGroupFrame* pActor = new WActorGroupFrame;
    Bytes bytes = StoreObject(pActor);
    pActor->Release();
    Bytes head = NewClass("WActorGroupFrame");
    Bytes rest(bytes.begin() + head.size() + 2, bytes.end());
    // A sequence with one segment whose bytes are no segment object.
    Bytes segments = Concat({head, NewClass("WCelSequence"), I32(0), I32(0), U16(1), rest});
    EXPECT_THROW(LoadActor(segments), CArchiveException);
    // The sequence slot referring back to the actor itself.
    Bytes backReference = Concat({head, U16(2), rest});
    EXPECT_THROW(LoadActor(backReference), CArchiveException);
}

} // namespace
