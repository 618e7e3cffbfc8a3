// A frame with an animation on a slide, saved with its presentation and opened again.
#include "document/anim/animactor.h"

#include "animtestsupport.h"
#include "document/showdoc.h"
#include "document/slideframe.h"

typedef DocumentFileTest AnimDocument;

TEST_F(AnimDocument, AnimatedFrameSurvivesSaveAndOpen)
{
    CShowDoc saved;
    ASSERT_TRUE(saved.OnNewDocument());
    CPageFrame* pSlide = saved.GetSlide(0);
    ASSERT_NE(pSlide, nullptr);
    CFrame* pFrame = new CFrame;
    WAnimActor* pActor = new WAnimActor;
    pActor->SetFrame(pFrame);
    pActor->SetOffsetKey({500, -250}, WTime(0, 0, 2));
    pActor->SetScaleKey({5000000, 20000000}, WTime(0, 0, 1));
    pActor->SetOffset({7, 8});
    pActor->SetPathShapeId(9703);
    pFrame->SetAnimObject(pActor, 1);
    pActor->Release();
    int nChildren = pSlide->GetChildCount();
    saved.AddFrameToGroup(pFrame, pSlide, nullptr);
    ASSERT_EQ(pSlide->GetChildCount(), nChildren + 1);
    int nIndex = -1;
    for (int i = 0; i < pSlide->GetChildCount(); ++i) {
        if (pSlide->GetChildAt(i) == pFrame)
            nIndex = i;
    }
    ASSERT_GE(nIndex, 0);
    ASSERT_TRUE(saved.OnSaveDocument(DocPath("anim.vst")));

    CShowDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(DocPath("anim.vst")));
    CPageFrame* pOpenedSlide = opened.GetSlide(0);
    ASSERT_NE(pOpenedSlide, nullptr);
    ASSERT_EQ(pOpenedSlide->GetChildCount(), nChildren + 1);
    CFrame* pLoadedFrame = pOpenedSlide->GetChildAt(nIndex);
    ASSERT_NE(pLoadedFrame, nullptr);
    WAnimObject* pLoaded = pLoadedFrame->GetAnimObject();
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_TRUE(pLoaded->IsKindOf(RUNTIME_CLASS(WAnimActor)));
    EXPECT_EQ(pLoaded->GetFrame(), pLoadedFrame);
    EXPECT_EQ(pLoaded->GetStart(), pLoadedFrame->GetStartTime());
    EXPECT_EQ(pLoaded->GetPathShapeId(), 9703);
    EXPECT_EQ(pLoaded->GetOffset(), (AnimPair{7, 8}));
    EXPECT_TRUE(pLoaded->Orientation().IsEqual(pActor->Orientation()));
    WTime at(0, 0, 1);
    EXPECT_EQ(pLoaded->GetOffsetAt(&at), (AnimPair{257, -117}));
    EXPECT_EQ(pLoaded->GetScaleAt(&at), (AnimPair{5000000, 20000000}));
}
