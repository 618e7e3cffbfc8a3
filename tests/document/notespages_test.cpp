// Notes and handout pages: couples, repagination with the slides, laying out the slides a page
// shows, and the notices of slide changes.
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/noteframe.h"
#include "document/notesgrouppageframe.h"
#include "document/slideframe.h"
#include "document/thumbnailframe.h"
#include "objects/textobject.h"
#include "tests/document/doctestobjects.h"

#include <gtest/gtest.h>

namespace {

// A handout group that finds its slides and its layout as the presentation would give them.
class TestHandoutGroup : public CHandoutGroupPageFrame {
public:
    CGroupFrame* GetSlideGroup() const override { return m_pSlides; }
    CLayoutPageFrame* GetNotesLayout() const override { return m_pLayout; }

    CGroupFrame* m_pSlides = nullptr;
    CLayoutPageFrame* m_pLayout = nullptr;
};

CLayoutPageFrame* HandoutLayout(int nCouples)
{
    CLayoutPageFrame* pLayout = new CLayoutPageFrame;
    for (int i = 0; i < nCouples; ++i) {
        CPageThumbnailFrame* pPicture = new CPageThumbnailFrame;
        WorldRect rect = {i * 100, 100, i * 100 + 90, 0};
        pPicture->SetRectAtTime(&rect, nullptr);
        pLayout->InsertChild(pPicture, nullptr, 1);
        pPicture->Release();
        CDrawObjectFrame* pText = new CDrawObjectFrame(new CTextObject(WorldRect{0, 0, 0, 0}));
        WorldRect textRect = {i * 100, -10, i * 100 + 90, -100};
        pText->SetRectAtTime(&textRect, nullptr);
        pLayout->InsertChild(pText, nullptr, 1);
        pText->Release();
        pLayout->AddCouple(pPicture, pText);
    }
    return pLayout;
}

struct Handouts {
    CGroupPageFrame* pSlides = new CGroupPageFrame;
    CLayoutPageFrame* pLayout = HandoutLayout(6);
    TestHandoutGroup* pGroup = new TestHandoutGroup;

    Handouts()
    {
        pGroup->m_pSlides = pSlides;
        pGroup->m_pLayout = pLayout;
    }
    ~Handouts()
    {
        pGroup->Release();
        pLayout->Release();
        pSlides->Release();
    }
    void AddSlides(int nCount)
    {
        for (int i = 0; i < nCount; ++i) {
            CSlideFrame* pSlide = new CSlideFrame;
            pSlides->InsertChild(pSlide, nullptr, 1);
            pSlide->Release();
        }
    }
    CHandoutFrame* Page(int nIndex) const
    {
        return static_cast<CHandoutFrame*>(pGroup->GetChildAt(nIndex));
    }
    // What the presentation does before drawing the handout pages.
    void Update()
    {
        pGroup->UpdateFromOwner();
        for (int i = 0; i < pGroup->GetChildCount(); ++i)
            Page(i)->UpdateFromOwner();
    }
};

} // namespace

TEST(NotesPages, AddingSlidesRepaginatesTheHandoutPages)
{
    Handouts h;
    h.AddSlides(6);
    h.Update();
    EXPECT_EQ(h.pGroup->GetChildCount(), 1);
    EXPECT_FALSE(h.pGroup->NeedsRepagination());

    h.AddSlides(6);
    h.Update();
    ASSERT_EQ(h.pGroup->GetChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(h.Page(i)->IsKindOf(RUNTIME_CLASS(CHandoutFrame)));
        EXPECT_EQ(h.Page(i)->GetLayout(), h.pLayout);
        EXPECT_EQ(h.Page(i)->GetCoupleCount(), 6);
        EXPECT_FALSE(h.Page(i)->NeedsLayout());
    }
}

TEST(NotesPages, TheSecondPageOfASixCoupleHandoutShowsSlidesSevenToTwelve)
{
    Handouts h;
    h.AddSlides(12);
    h.Update();
    ASSERT_EQ(h.pGroup->GetChildCount(), 2);
    CHandoutFrame* pSecond = h.Page(1);
    ASSERT_EQ(pSecond->GetCoupleCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        WNotesCouple* pCouple = pSecond->GetCouple(i);
        ASSERT_NE(pCouple, nullptr);
        ASSERT_NE(pCouple->GetPicture(), nullptr);
        ASSERT_NE(pCouple->GetText(), nullptr);
        CSlideFrame* pSlide = static_cast<CSlideFrame*>(h.pSlides->GetChildAt(6 + i));
        EXPECT_EQ(pCouple->GetPicture()->GetShownObject(), pSlide);
        EXPECT_TRUE(pCouple->GetPicture()->IsVisible());
        EXPECT_EQ(pCouple->GetText()->GetContent(), pSlide->GetHandoutNotesText());
        // The couple's frames are children of the page that follow the layout's.
        EXPECT_TRUE(pSecond->HasChild(pCouple->GetPicture()));
        EXPECT_EQ(pCouple->GetPicture()->GetOwner(), h.pLayout->GetCouple(i)->GetPicture());
    }
}

TEST(NotesPages, SevenSlidesLeaveFiveCouplesOfTheSecondPageHidden)
{
    Handouts h;
    h.AddSlides(7);
    h.Update();
    ASSERT_EQ(h.pGroup->GetChildCount(), 2);
    CHandoutFrame* pSecond = h.Page(1);
    EXPECT_EQ(pSecond->GetCouple(0)->GetPicture()->GetShownObject(), h.pSlides->GetChildAt(6));
    for (int i = 1; i < 6; ++i) {
        WNotesCouple* pCouple = pSecond->GetCouple(i);
        EXPECT_FALSE(pCouple->GetPicture()->IsVisible());
        EXPECT_EQ(pCouple->GetPicture()->GetShownObject(), nullptr);
        EXPECT_EQ(pCouple->GetText()->GetContent(), nullptr);
    }
}

TEST(NotesPages, WithoutSlidesTheGroupKeepsOnePageWithItsCouplesHidden)
{
    Handouts h;
    h.AddSlides(1);
    h.Update();
    ASSERT_EQ(h.pGroup->GetChildCount(), 1);
    h.pSlides->RemoveAll();
    h.pGroup->Repaginate();
    ASSERT_EQ(h.pGroup->GetChildCount(), 1);
    EXPECT_TRUE(h.Page(0)->NeedsLayout());
    EXPECT_FALSE(h.Page(0)->GetCouple(0)->GetPicture()->IsVisible());
}

TEST(NotesPages, SlideNoticesMarkThePagesThatShowThem)
{
    Handouts h;
    h.AddSlides(18);
    h.Update();
    ASSERT_EQ(h.pGroup->GetChildCount(), 3);
    CFrame* pSeventh = h.pSlides->GetChildAt(6);

    // A changed attribute marks only the page that shows the slide.
    h.pGroup->OnNotifyWithData(pSeventh, WObject::PhaseAfter, WVistObject::ChangeFrameAttribute,
                               static_cast<WObject*>(pSeventh));
    EXPECT_FALSE(h.Page(0)->NeedsLayout());
    EXPECT_TRUE(h.Page(1)->NeedsLayout());
    EXPECT_FALSE(h.Page(2)->NeedsLayout());
    EXPECT_TRUE(h.pGroup->NeedsRepagination());

    // A removal marks that page and every later one.
    h.Update();
    h.pGroup->OnNotifyWithData(pSeventh, WObject::PhaseBefore, WVistObject::ChangeFrameRemoving,
                               static_cast<WObject*>(pSeventh));
    EXPECT_FALSE(h.Page(0)->NeedsLayout());
    EXPECT_TRUE(h.Page(1)->NeedsLayout());
    EXPECT_TRUE(h.Page(2)->NeedsLayout());
}

TEST(NotesPages, RemovingACouplesPictureLeavesTheCoupleWithAnEmptyPicture)
{
    Handouts h;
    h.AddSlides(2);
    h.Update();
    CHandoutFrame* pPage = h.Page(0);
    CPageThumbnailFrame* pPicture = pPage->GetCouple(0)->GetPicture();
    ASSERT_NE(pPicture, nullptr);
    EXPECT_TRUE(pPage->RemoveChild(pPicture));
    EXPECT_EQ(pPage->GetCouple(0)->GetPicture(), nullptr);
    EXPECT_NE(pPage->GetCouple(0)->GetText(), nullptr);
}

TEST(NotesPages, CopyingALayoutPointsItsCouplesAtTheCopiedChildren)
{
    CLayoutPageFrame* pLayout = HandoutLayout(2);
    CLayoutPageFrame* pCopy = static_cast<CLayoutPageFrame*>(pLayout->Clone());
    ASSERT_EQ(pCopy->GetCoupleCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pCopy->IndexOfChild(pCopy->GetCouple(i)->GetPicture()),
                  pLayout->IndexOfChild(pLayout->GetCouple(i)->GetPicture()));
        EXPECT_TRUE(pCopy->HasChild(pCopy->GetCouple(i)->GetText()));
    }
    pCopy->Release();
    pLayout->Release();
}
