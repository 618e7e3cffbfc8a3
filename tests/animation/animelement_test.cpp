#include "document/anim/animobject.h"

#include "animtestsupport.h"

// Animation elements keep the page object part out of their records: a kind test for the
// page object base fails, one for the graphics root succeeds.
TEST(AnimElement, RecordsNameTheGraphicsRootAsBase)
{
    WAnimObject animation;
    EXPECT_FALSE(animation.IsKindOf(RUNTIME_CLASS(WVistObject)));
    EXPECT_TRUE(animation.IsKindOf(RUNTIME_CLASS(WObject)));
    EXPECT_TRUE(animation.IsKindOf(RUNTIME_CLASS(WAnimElement)));
    EXPECT_TRUE(WOrientation().IsKindOf(RUNTIME_CLASS(WAnimProperty)));
    EXPECT_EQ(animation.Draw(nullptr), 0);
}

TEST(AnimElement, CopyFromTakesTimesOnlyFromElements)
{
    WTime start(0, 0, 1), end(0, 0, 2);
    WAnimElement source, target;
    source.SetTimes(&start, &end);
    WTime unrelated;
    EXPECT_TRUE(target.CopyFrom(&unrelated));
    EXPECT_EQ(target.GetStart(), nullptr);
    EXPECT_FALSE(target.CopyFrom(nullptr));
    EXPECT_TRUE(target.CopyFrom(&source));
    EXPECT_EQ(target.GetStart(), &start);
    EXPECT_EQ(target.GetEnd(), &end);
    WTime inside(0, 0, 1);
    EXPECT_TRUE(target.IsAliveAt(&inside));
    EXPECT_FALSE(WAnimElement().IsAliveAt(&inside));
}

// The cel information class is only ever read by name; its settings are never stored.
TEST(AnimElement, CelInfoLoadsWithItsFixedSettings)
{
    Bytes bytes = Concat({NewClass("WActorCelInfo"), U16(0), U16(0)});
    CObject* pObject = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(WAnimProperty)); });
    ASSERT_NE(pObject, nullptr);
    auto* pInfo = static_cast<WActorCelInfo*>(pObject);
    EXPECT_TRUE(pInfo->IsKindOf(RUNTIME_CLASS(WActorCelInfo)));
    EXPECT_EQ(pInfo->GetFirst(), 1);
    EXPECT_EQ(pInfo->GetPercent(), 100);
    EXPECT_EQ(pInfo->GetFlags(), 0);
    EXPECT_EQ(pInfo->GetStart(), nullptr);
    delete pInfo;
}

TEST(AnimTime, SettingTheRateClampsItAndAnswersThePreviousRate)
{
    LONG nSaved = WTimeSetFrameRate(7);
    EXPECT_EQ(WTimeSetFrameRate(40), 7);
    EXPECT_EQ(WTime::GetFrameRate(), 18);
    EXPECT_EQ(WTimeSetFrameRate(0), 18);
    EXPECT_EQ(WTime::GetFrameRate(), 1);
    WTimeSetFrameRate(nSaved);
}
