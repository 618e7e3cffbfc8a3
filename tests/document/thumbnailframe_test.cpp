// Thumbnail frames: stored forms, the source rectangle of page thumbnails, the recursion guard
// of drawing, quick and full drawing, and the fit to the shown page's aspect ratio.
#include "document/drawobjectframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/thumbnailframe.h"
#include "document/thumbnailgenerator.h"
#include "objects/drawenv.h"
#include "objects/minidrawobject.h"
#include "objects/rendercontext.h"
#include "tests/document/doctestobjects.h"
#include "tests/document/thumbnailtest.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

WorldRect SourceRectOf(CThumbnailFrame* pFrame)
{
    return pFrame->GetSourceRect();
}

void SetSourceRect(CThumbnailFrame* pFrame, const WorldRect& rect)
{
    WAttrValue value = reinterpret_cast<WAttrValue>(new WorldRect(rect));
    pFrame->SetAttribute(CThumbnailFrame::AttrSourceRect, &value);
    pFrame->FreeAttribute(CThumbnailFrame::AttrSourceRect, value);
}

bool SameRect(const WorldRect& a, const WorldRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Stored forms

TEST(ThumbnailFrameStoredForm, PageThumbnailStoresThePageRectangleTwiceAndRoundTrips)
{
    CPageFrame* pPage = NewPageWithFormat(SIZE{2540001, 1905001});
    CPageThumbnailFrame* pFrame = new CPageThumbnailFrame(pPage, 0);
    // Halves drop their remainder towards zero.
    const WorldRect page = {-1270000, 952500, 1270000, -952500};
    EXPECT_TRUE(SameRect(SourceRectOf(pFrame), page));

    Bytes bytes = StoreObject(pFrame);
    Bytes tail = Concat({I32(page.left), I32(page.top), I32(page.right), I32(page.bottom),
                         I32(page.left), I32(page.top), I32(page.right), I32(page.bottom),
                         I32(0)});
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - long(tail.size())));

    CPageThumbnailFrame* pLoaded =
        LoadObject<CPageThumbnailFrame>(bytes, RUNTIME_CLASS(CPageThumbnailFrame));
    ASSERT_NE(pLoaded, nullptr);
    ASSERT_NE(pLoaded->GetShownObject(), nullptr);
    EXPECT_TRUE(pLoaded->GetShownObject()->IsKindOf(RUNTIME_CLASS(CPageFrame)));
    EXPECT_TRUE(SameRect(SourceRectOf(pLoaded), page));
    EXPECT_EQ(pLoaded->IsQuickDraw(), 0);
    // Storing the loaded frame gives the same items (the object number is the process's own).
    Bytes again = StoreObject(pLoaded);
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), again.end() - long(tail.size())));
    pLoaded->Release();
    pFrame->Release();
    pPage->Release();
}

TEST(ThumbnailFrameStoredForm, PlainThumbnailKeepsItsSourceRectangleAndReadsTheFirstCopy)
{
    CThumbnailFrame* pFrame = new CThumbnailFrame(nullptr, 1);
    const WorldRect source = {-10, 20, 30, -40};
    SetSourceRect(pFrame, source);
    Bytes bytes = StoreObject(pFrame);
    // The second copy is skipped on loading, and any non-zero quickDraw reads as 1.
    Bytes tail = Concat({U16(0), I32(-10), I32(20), I32(30), I32(-40), I32(-10), I32(20), I32(30),
                         I32(-40), I32(1)});
    ASSERT_GE(bytes.size(), tail.size());
    ASSERT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - long(tail.size())));
    Bytes altered = bytes;
    std::fill(altered.end() - 20, altered.end() - 4, 0x77);
    altered[altered.size() - 4] = 5;

    CThumbnailFrame* pLoaded = LoadObject<CThumbnailFrame>(altered, RUNTIME_CLASS(CThumbnailFrame));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetShownObject(), nullptr);
    EXPECT_TRUE(SameRect(SourceRectOf(pLoaded), source));
    EXPECT_EQ(pLoaded->IsQuickDraw(), 1);
    Bytes again = StoreObject(pLoaded);
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), again.end() - long(tail.size())));
    pLoaded->Release();
    pFrame->Release();
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

// A frame that records the deepest picture nesting it was drawn in.
class DepthProbe : public TestFrame {
public:
    int Draw(CDrawEnv* pEnv) override
    {
        ++m_nDraws;
        m_nDeepest = std::max(m_nDeepest, UdxGetPictureDepth(pEnv->m_pPipeline));
        return 1;
    }
    int m_nDraws = 0;
    int m_nDeepest = 0;
};

class ThumbnailDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        ASSERT_TRUE(m_context.CreateCompatible(nullptr));
    }
    UdxTestLibrary m_library;
    CRenderContext m_context;
};

} // namespace

TEST_F(ThumbnailDrawing, APageShowingItselfDrawsAtMostElevenNestedPicturesPerEnvironment)
{
    CPageFrame* pPage = NewPageWithFormat(kLandscape);
    CPageThumbnailFrame* pSelf = AdoptChild(pPage, new CPageThumbnailFrame(pPage, 0));
    DepthProbe* pProbe = AdoptChild(pPage, new DepthProbe);
    for (int nPass = 0; nPass < 2; ++nPass) {
        pProbe->m_nDraws = pProbe->m_nDeepest = 0;
        CDrawEnv env(&m_context);
        ASSERT_NE(env.m_pPipeline, nullptr);
        EXPECT_EQ(pPage->Draw(&env), 1);
        EXPECT_EQ(pProbe->m_nDeepest, 11) << "pass " << nPass;
        EXPECT_EQ(pProbe->m_nDraws, 12) << "pass " << nPass;
        EXPECT_EQ(UdxGetPictureDepth(env.m_pPipeline), 0);
    }
    pSelf->SetShownObject(nullptr);
    pPage->Release();
}

TEST_F(ThumbnailDrawing, FullDrawingRestoresTheOptionBitsAndSkipsAnUnmappableSource)
{
    CPageFrame* pPage = NewPageWithFormat(kLandscape);
    DepthProbe* pProbe = AdoptChild(pPage, new DepthProbe);
    CThumbnailFrame* pFrame = new CThumbnailFrame(pPage, 0);
    CDrawEnv env(&m_context);
    env.m_nFlags = CDrawEnv::DrawPageBackgrounds;
    // The plain thumbnail's source rectangle is empty: nothing of the page is drawn.
    EXPECT_EQ(pFrame->Draw(&env), 1);
    EXPECT_EQ(pProbe->m_nDraws, 0);
    SetSourceRect(pFrame, WorldRect{-100, 100, 100, -100});
    EXPECT_EQ(pFrame->Draw(&env), 1);
    EXPECT_EQ(pProbe->m_nDraws, 1);
    EXPECT_EQ(env.m_nFlags, DWORD(CDrawEnv::DrawPageBackgrounds));
    pFrame->Release();
    pPage->Release();
}

// A slide shown on a notes page fills the slide, not the notes page: its fill frame takes the
// slide's page rectangle while it draws there.
TEST_F(ThumbnailDrawing, AShownPageFillsItsOwnPageNotTheOneTheThumbnailStandsOn)
{
    CPageFrame* pSlide = NewPageWithFormat(kLandscape);
    auto* pFill = new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeRect, WorldRect{0, 1000, 1000, 0}));
    pSlide->SetFillFrame(pFill);
    pFill->Release();
    CPageFrame* pNotes = NewPageWithFormat(SIZE{kLandscape.cy, kLandscape.cx});
    AdoptChild(pNotes, new CPageThumbnailFrame(pSlide, 0));
    const WorldRect notesPage = {-kLandscape.cy / 2, kLandscape.cx / 2, kLandscape.cy / 2, -kLandscape.cx / 2};
    CDrawEnv env(&m_context);
    env.m_nFlags = CDrawEnv::DrawPageBackgrounds;
    env.m_pPageRect = &notesPage;
    EXPECT_EQ(pNotes->Draw(&env), 1);
    WorldRect filled{0, 0, 0, 0};
    pFill->GetRectAtTime(&filled, nullptr);
    EXPECT_TRUE(SameRect(filled, WorldRect{-kLandscape.cx / 2, kLandscape.cy / 2, kLandscape.cx / 2, -kLandscape.cy / 2}));
    EXPECT_EQ(env.m_pPageRect, &notesPage);
    pNotes->Release();
    pSlide->Release();
}

TEST_F(ThumbnailDrawing, QuickDrawingWithoutAThumbnailDrawsACrossAndDoesNotRenderTheObject)
{
    CPageFrame* pPage = NewPageWithFormat(kLandscape);
    DepthProbe* pProbe = AdoptChild(pPage, new DepthProbe);
    CPageThumbnailFrame* pFrame = new CPageThumbnailFrame(pPage, 1);
    CDrawEnv env(&m_context);
    EXPECT_EQ(pFrame->Draw(&env), 1);
    EXPECT_EQ(pProbe->m_nDraws, 0);
    // Bit 0x8 asks for the content itself.
    env.m_nFlags = CDrawEnv::DrawContentDirectly;
    EXPECT_EQ(pFrame->Draw(&env), 1);
    EXPECT_EQ(pProbe->m_nDraws, 1);
    pFrame->Release();
    pPage->Release();
}

// ---------------------------------------------------------------------------------------------
// Fit to the page's aspect ratio

TEST(ThumbnailFrameAspect, TheFrameTakesThePageAspectWhenTheRatiosDiffer)
{
    struct Case {
        const char* name;
        int bKeepAspect;
        // The frame follows a position (key 1): it is first moved onto the fitted corner, so
        // the fit keeps the centre; otherwise it is only scaled about that corner.
        int bFollowsPosition;
        WorldRect frame;
        WorldRect expected;
    };
    const Case cases[] = {
        {"too tall, about the centre", 1, 1, {0, 1000, 1000, 0}, {0, 875, 1000, 125}},
        {"too wide, about the centre", 1, 1, {0, 750, 2000, 0}, {500, 750, 1500, 0}},
        {"too tall, scaled only", 1, 0, {0, 1000, 1000, 0}, {0, 969, 1000, 219}},
        {"too wide, scaled only", 1, 0, {0, 750, 2000, 0}, {250, 750, 1250, 0}},
        {"equal at the third decimal", 1, 1, {0, 7501, 10000, 0}, {0, 7501, 10000, 0}},
        {"keepAspect off", 0, 1, {0, 1000, 1000, 0}, {0, 1000, 1000, 0}},
    };
    for (const Case& c : cases) {
        CPageFrame* pPage = NewPageWithFormat(kLandscape);
        CPageThumbnailFrame* pFrame = new CPageThumbnailFrame(pPage, 1);
        if (c.bFollowsPosition)
            pFrame->AddAttributeKey(WVistObject::KeyPosition, 1);
        pFrame->SetKeepAspect(c.bKeepAspect);
        pFrame->SetRectAtTime(&c.frame, nullptr);
        pFrame->UpdateFromOwner();
        WorldRect rect;
        pFrame->GetRectAtTime(&rect, nullptr);
        EXPECT_TRUE(SameRect(rect, c.expected))
            << c.name << ": " << rect.left << " " << rect.top << " " << rect.right << " "
            << rect.bottom;
        // The keys are given back their values.
        EXPECT_EQ(pFrame->FindAttribute(WVistObject::KeyPosition), DWORD(c.bFollowsPosition))
            << c.name;
        pFrame->Release();
        pPage->Release();
    }
}

TEST(ThumbnailFrameAspect, AnObjectThatIsNotAPageLeavesTheFrameAlone)
{
    TestFrame* pShown = new TestFrame;
    CThumbnailFrame* pFrame = new CThumbnailFrame(pShown, 1);
    const WorldRect square = {0, 1000, 1000, 0};
    pFrame->SetRectAtTime(&square, nullptr);
    pFrame->UpdateFromOwner();
    WorldRect rect;
    pFrame->GetRectAtTime(&rect, nullptr);
    EXPECT_TRUE(SameRect(rect, square));
    pFrame->Release();
    pShown->Release();
}

TEST(ThumbnailFrameCycles, ThumbnailsShowingEachOtherNotifyAndUpdateWithoutEndlessRecursion)
{
    CThumbnailFrame* pFirst = new CThumbnailFrame(nullptr, 1);
    CThumbnailFrame* pSecond = new CThumbnailFrame(pFirst, 1);
    pFirst->SetShownObject(pSecond);
    EXPECT_EQ(pFirst->UpdateFromOwner(), 1);
    pSecond->SetShownObject(pSecond);
    EXPECT_EQ(pSecond->UpdateFromOwner(), 1);
    pFirst->SetShownObject(nullptr);
    pSecond->SetShownObject(nullptr);
    pFirst->Release();
    pSecond->Release();
}
