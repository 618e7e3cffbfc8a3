// Owner links: frames following their owner's position and size, layouts instantiated on
// pages, and the master-layout-slide chain with undo.
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/ownerlink.h"
#include "document/pageformat.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "graphics/affinematrix.h"
#include "graphics/transaction.h"
#include "graphics/transactionlist.h"
#include "objects/drawenv.h"
#include "tests/document/doctestobjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<LONG> RectOf(CFrame* pFrame)
{
    WorldRect r;
    pFrame->GetRectAtTime(&r, nullptr);
    return {r.left, r.top, r.right, r.bottom};
}

void SetRect(CFrame* pFrame, LONG left, LONG top, LONG right, LONG bottom)
{
    WorldRect rect = {left, top, right, bottom};
    pFrame->SetRectAtTime(&rect, nullptr);
}

CDrawObjectFrame* TitleFrame(LONG nTemplateId, LONG left, LONG top, LONG right, LONG bottom)
{
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(new CTitleTextObject(WorldRect{0, 0, 0, 0}));
    SetRect(pFrame, left, top, right, bottom);
    pFrame->SetTemplateId(nTemplateId);
    return pFrame;
}

void MoveBy(CFrame* pFrame, LONG dx, LONG dy)
{
    WAffineMatrix matrix;
    matrix.Translate(dx, dy);
    TransformByTransaction(pFrame, matrix);
}

} // namespace

TEST(OwnerLink, AFrameFollowsItsOwnersMoveAtItsNextUpdate)
{
    CFrame* pOwner = new TestFrame;
    SetRect(pOwner, 0, 100, 200, 0);
    CFrame* pFrame = new TestFrame;
    SetRect(pFrame, 50, 80, 100, 30);
    pFrame->SetOwner(pOwner);
    EXPECT_EQ(pFrame->FindAttribute(WVistObject::KeyPosition), 1u);
    EXPECT_EQ(pFrame->FindAttribute(WVistObject::KeySize), 1u);

    MoveBy(pOwner, 100, 50);
    EXPECT_TRUE(pFrame->GetOwnerChanged());
    pFrame->UpdateFromOwner();
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{150, 130, 200, 80}));
    EXPECT_FALSE(pFrame->GetOwnerChanged());

    // Moved by hand, the frame stops following the position but still follows the size.
    MoveBy(pFrame, 10, 0);
    EXPECT_EQ(pFrame->FindAttribute(WVistObject::KeyPosition), 0u);
    EXPECT_EQ(pFrame->FindAttribute(WVistObject::KeySize), 1u);
    MoveBy(pOwner, 100, 0);
    pFrame->UpdateFromOwner();
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{160, 130, 210, 80}));
    pFrame->Release();
    pOwner->Release();
}

TEST(OwnerLink, AnOwnerThatDoublesItsWidthKeepsTheFrameAtItsFraction)
{
    CFrame* pOwner = new TestFrame;
    SetRect(pOwner, 0, 100, 400, 0);
    CFrame* pFrame = new TestFrame;
    SetRect(pFrame, 100, 100, 200, 0);
    pFrame->SetOwner(pOwner);
    SetRect(pOwner, 0, 100, 800, 0);
    pFrame->UpdateFromOwner();
    // A quarter of the owner's width from its left, twice as wide.
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{200, 100, 400, 0}));
    pFrame->Release();
    pOwner->Release();
}

TEST(OwnerLink, TheShareOfTheOwnersNewSizeIsCutBeforeItIsAdded)
{
    // Left of the origin: one unit right of an owner 300 wide, which grows to 450. The share,
    // 1.5, is cut to 1 and added to the owner's left.
    CFrame* pOwner = new TestFrame;
    SetRect(pOwner, -300, 100, 0, 0);
    CFrame* pFrame = new TestFrame;
    SetRect(pFrame, -299, 100, -199, 0);
    pFrame->SetOwner(pOwner);
    SetRect(pOwner, -300, 100, 150, 0);
    pFrame->UpdateFromOwner();
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{-299, 100, -149, 0}));
    pFrame->Release();
    pOwner->Release();
}

TEST(OwnerLink, HidingAnOwnerRemovesTheFramesThatFollowItsPresence)
{
    CFrame* pOwner = new TestFrame;
    CGroupFrame* pPage = new TestGroupFrame;
    CFrame* pEmpty = new TestContentFrame(KindTextObject, 0);
    pPage->InsertChild(pEmpty, nullptr, 1);
    pEmpty->Release();
    pEmpty->SetOwner(pOwner);
    pEmpty->SetAttributeValue(WVistObject::KeyPresence, 1);
    NoticeRecorder recorder;
    pEmpty->AddObserver(&recorder);
    pOwner->SetVisible(0);
    bool bRemoving = false;
    for (const DocNotice& n : recorder.m_notices)
        bRemoving |= n.nChange == WVistObject::ChangeFrameRemoving && n.pOrigin == pOwner;
    EXPECT_TRUE(bRemoving);
    pEmpty->RemoveObserver(&recorder);
    pPage->Release();
    pOwner->Release();
}

namespace {

// A master with a title placeholder (template id 7), a layout with its own title placeholder
// of the same template id and a slide that applies the layout; every object keeps its
// undo record in one graphics history.
struct Presentation {
    WTransactionList history;
    CMasterPageFrame* pMaster = new CMasterPageFrame;
    CLayoutPageFrame* pLayout = new CLayoutPageFrame;
    CSlideFrame* pSlide = new CSlideFrame;
    CDrawObjectFrame* pMasterTitle = TitleFrame(7, -400, 300, 400, 200);

    Presentation()
    {
        pMaster->InsertChild(pMasterTitle, nullptr, 1);
        pMasterTitle->Release();
        CDrawObjectFrame* pLayoutTitle = TitleFrame(7, -300, 250, 300, 150);
        pLayout->InsertChild(pLayoutTitle, nullptr, 1);
        pLayoutTitle->Release();
        pLayout->SetMaster(pMaster);
        pSlide->ChangeLayout(pLayout, 0);
        for (CFrame* pPage : {static_cast<CFrame*>(pMaster), static_cast<CFrame*>(pLayout),
                              static_cast<CFrame*>(pSlide)})
            pPage->SetTransactionList(&history);
    }
    ~Presentation()
    {
        history.Clear();
        for (CFrame* pPage : {static_cast<CFrame*>(pSlide), static_cast<CFrame*>(pLayout),
                              static_cast<CFrame*>(pMaster)}) {
            pPage->SetTransactionList(nullptr);
            pPage->Release();
        }
    }
    void Draw()
    {
        CDrawEnv env;
        pSlide->Draw(&env);
    }
};

} // namespace

TEST(OwnerLink, ApplyingALayoutPlacesItsPlaceholdersFollowingTheMaster)
{
    Presentation p;
    p.Draw();
    EXPECT_TRUE(p.pSlide->IsLayoutApplied());
    ASSERT_EQ(p.pSlide->GetChildCount(), 1);
    CDrawObjectFrame* pTitle = p.pSlide->GetTitleFrame();
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(p.pSlide->GetChildAt(0), pTitle);
    EXPECT_EQ(pTitle->GetOwner(), p.pMasterTitle);
    // Keys 1 to 4 set, presence clear; the placeholder takes the master's geometry.
    EXPECT_EQ(pTitle->FindAttribute(WVistObject::KeyPosition), 1u);
    EXPECT_EQ(pTitle->FindAttribute(WVistObject::KeySize), 1u);
    EXPECT_EQ(pTitle->FindAttribute(WVistObject::KeyFill), 1u);
    EXPECT_EQ(pTitle->FindAttribute(WVistObject::KeyPresence), 0u);
    EXPECT_EQ(RectOf(pTitle), RectOf(p.pMasterTitle));
    // Applied once: drawing again adds nothing.
    p.Draw();
    EXPECT_EQ(p.pSlide->GetChildCount(), 1);
}

TEST(OwnerLink, TheSlideTitleFollowsTheMasterUntilTheLinkIsBrokenAndUndoRestoresBoth)
{
    Presentation p;
    p.Draw();
    CDrawObjectFrame* pTitle = p.pSlide->GetTitleFrame();
    ASSERT_NE(pTitle, nullptr);
    const std::vector<LONG> masterBefore = RectOf(p.pMasterTitle);
    const std::vector<LONG> titleBefore = RectOf(pTitle);

    // Moving the master's title moves the slide's title at its next drawing.
    p.history.Begin(new WTransaction(0, 0));
    MoveBy(p.pMasterTitle, 1000, -500);
    p.Draw();
    EXPECT_EQ(RectOf(pTitle), (std::vector<LONG>{titleBefore[0] + 1000, titleBefore[1] - 500,
                                                 titleBefore[2] + 1000, titleBefore[3] - 500}));
    // Undo restores both.
    p.history.Undo();
    EXPECT_EQ(RectOf(p.pMasterTitle), masterBefore);
    EXPECT_EQ(RectOf(pTitle), titleBefore);

    // With key 1 cleared the slide's title stays where it is.
    p.history.Begin(new WTransaction(0, 0));
    pTitle->SetAttributeValue(WVistObject::KeyPosition, 0);
    MoveBy(p.pMasterTitle, 1000, -500);
    p.Draw();
    EXPECT_EQ(RectOf(pTitle), titleBefore);
    p.history.Undo();
    EXPECT_EQ(RectOf(p.pMasterTitle), masterBefore);
    EXPECT_EQ(pTitle->FindAttribute(WVistObject::KeyPosition), 1u);
    EXPECT_EQ(RectOf(pTitle), titleBefore);
}

TEST(OwnerLink, SnappingGivesTheSourcesGeometryAndKeepsTheOwner)
{
    CFrame* pOwner = new TestFrame;
    CFrame* pSource = new TestFrame;
    SetRect(pSource, 10, 20, 30, 0);
    pSource->SetVisible(0);
    CFrame* pFrame = new TestFrame;
    pFrame->SetOwner(pOwner);
    pFrame->SetAttributeValue(WVistObject::KeyPosition, 0);
    EXPECT_TRUE(SnapToOwnerFrame(pFrame, pSource));
    EXPECT_EQ(RectOf(pFrame), (std::vector<LONG>{10, 20, 30, 0}));
    EXPECT_FALSE(pFrame->IsVisible());
    EXPECT_EQ(pFrame->GetOwner(), pOwner);
    EXPECT_EQ(pFrame->FindAttribute(WVistObject::KeyPosition), 0u);
    EXPECT_EQ(pFrame->FindAttribute(WVistObject::KeySize), 1u);
    for (CFrame* p : {pFrame, pSource, pOwner})
        p->Release();
}

TEST(OwnerLink, HidingALayoutPlaceholderRemovesItsEmptyCopiesFromTheSlides)
{
    // Removal transactions need a document; one without an undo manager performs them only.
    CShowDoc document;
    CDocument* pDocument = &document;
    struct Case {
        const char* name;
        const char* text;
        DWORD nPresence;
        bool bStays;
    } cases[] = {
        {"empty copy", "", 0, false},
        {"copy with text", "Title", 0, true},
        {"copy with text following presence", "Title", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayoutPageFrame* pLayout = new CLayoutPageFrame;
        CDrawObjectFrame* pLayoutTitle = TitleFrame(7, -300, 250, 300, 150);
        pLayout->InsertChild(pLayoutTitle, nullptr, 1);
        pLayoutTitle->Release();
        CSlideFrame* pSlide = new CSlideFrame;
        pSlide->SetDocument(pDocument);
        pSlide->ChangeLayout(pLayout, 0);
        pSlide->UpdateFromOwner();
        CDrawObjectFrame* pTitle = pSlide->GetTitleFrame();
        ASSERT_NE(pTitle, nullptr);
        // The test's reference keeps the copy alive once the slide lets it go.
        AddReference(pTitle);
        static_cast<CTextObject*>(pTitle->GetContent())->SetText(c.text);
        pTitle->SetAttributeValue(WVistObject::KeyPresence, c.nPresence);

        pLayoutTitle->SetVisible(0);
        EXPECT_EQ(pSlide->HasChild(pTitle), c.bStays);
        pTitle->Release();
        pSlide->Release();
        pLayout->Release();
    }
}

// The transforms the document makes by itself (a page fitted to a new format, a frame following
// its owner) move the frames but never select them: the page's selection stays what it was.
TEST(OwnerLink, TheDocumentsOwnTransformsLeaveThePagesSelection)
{
    enum Change { FitToFormat, FollowOwner };
    const struct {
        const char* what;
        Change change;
        bool bFirstSelected;
    } cases[] = {
        {"fit, nothing selected", FitToFormat, false},
        {"fit, the first frame selected", FitToFormat, true},
        {"follow, nothing selected", FollowOwner, false},
        {"follow, the first frame selected", FollowOwner, true},
    };
    for (const auto& c : cases) {
        auto* pPage = new CSlideFrame;
        CPageFormat small(1, 0, 0, 200000, 100000);
        CPageFormat large(1, 0, 0, 400000, 200000);
        pPage->SetPageFormat(&small);
        CFrame* pOwner = new TestFrame;
        SetRect(pOwner, 0, 100, 200, 0);
        CFrame* pFrames[2] = {new TestFrame, new TestFrame};
        SetRect(pFrames[0], -1000, 1000, 1000, -1000);
        SetRect(pFrames[1], 2000, 3000, 4000, 1000);
        pFrames[1]->SetOwner(pOwner);
        for (CFrame* pFrame : pFrames) {
            pPage->InsertChild(pFrame, nullptr, 1);
            pFrame->Release();
        }
        CFrameSelection* pSelection = pPage->GetOwnSelection();
        ASSERT_NE(pSelection, nullptr) << c.what;
        if (c.bFirstSelected)
            pSelection->Select(pFrames[0], 0, 0, 1);
        if (c.change == FitToFormat) {
            pPage->SetPageFormat(&large);
            EXPECT_EQ(pPage->FitToPageFormat(), 1) << c.what;
            EXPECT_EQ(RectOf(pFrames[0]), (std::vector<LONG>{-2000, 2000, 2000, -2000})) << c.what;
        } else {
            MoveBy(pOwner, 100, 50);
            pFrames[1]->UpdateFromOwner();
            EXPECT_EQ(RectOf(pFrames[1]), (std::vector<LONG>{2100, 3050, 4100, 1050})) << c.what;
        }
        EXPECT_EQ(pSelection->GetChildCount(), c.bFirstSelected ? 1 : 0) << c.what;
        EXPECT_EQ(pSelection->HasMember(pFrames[0]), c.bFirstSelected) << c.what;
        EXPECT_FALSE(pSelection->HasMember(pFrames[1])) << c.what;
        pSelection->DeselectAll(0);
        pPage->Release();
        pOwner->Release();
    }
}
