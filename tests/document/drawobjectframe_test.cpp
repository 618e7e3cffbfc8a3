// Draw-object frames: kinds, fitting the content, following its geometry, undo of the content,
// drawing and snapshots, and the stored form.
#include "document/drawobjectframe.h"
#include "document/framecollection.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "graphics/transaction.h"
#include "graphics/transactionlist.h"
#include "platform/framework/exceptions.h"
#include "tests/document/contenttestobjects.h"
#include "tests/document/doctestobjects.h"

namespace {

std::vector<LONG> Corners(const WorldRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

std::vector<LONG> FrameRect(CFrame* pFrame)
{
    WorldRect r;
    pFrame->GetRect(&r, nullptr);
    return Corners(r);
}

TEST(DrawObjectFrame, WithoutContentIsKindFourAndDrawsNothing)
{
    CDrawObjectFrame* pFrame = new CDrawObjectFrame;
    EXPECT_EQ(pFrame->GetKind(), KindDrawObjectFrame);
    for (int nKind : {1, 2, 4})
        EXPECT_TRUE(pFrame->IsKind(nKind)) << nKind;
    EXPECT_FALSE(pFrame->IsKind(KindGroupFrame));
    CDrawEnv env;
    EXPECT_EQ(pFrame->Draw(&env), 1);
    EXPECT_EQ(pFrame->HasContent(), 0);
    EXPECT_EQ(pFrame->IsTemplate(), 0);
    pFrame->Release();
}

TEST(DrawObjectFrame, TakesTheContentsBoundsAndKinds)
{
    TestContent* pContent = new TestContent({0, 10, 20, 0}, KindTextObject);
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    EXPECT_EQ(FrameRect(pFrame), (std::vector<LONG>{0, 10, 20, 0}));
    EXPECT_EQ(pFrame->GetKind(), KindTextObject);
    EXPECT_TRUE(pFrame->IsKind(KindDrawObjectFrame));
    EXPECT_TRUE(pFrame->IsKind(KindDrawObject));
    // The frame took the caller's reference over and observes the content.
    EXPECT_EQ(pContent->m_nRefCount, 1);
    EXPECT_EQ(pContent->IsObservedBy(pFrame, 0), 1);
    pFrame->Release();
}

TEST(DrawObjectFrame, NewContentIsFittedToTheFrameAndLosesItsOwner)
{
    CDrawObjectFrame* pFrame = new CDrawObjectFrame;
    WorldRect rect = {100, 60, 140, 40};
    pFrame->SetRectAtTime(&rect, nullptr);
    CDrawObject* pOwner = new CDrawObject;
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    pContent->SetOwner(pOwner);
    pFrame->SetContent(pContent);
    EXPECT_EQ(Corners(pContent->m_bounds), (std::vector<LONG>{100, 60, 140, 40}));
    EXPECT_EQ(pContent->GetOwner(), nullptr);

    // The next content takes over the former content's owner.
    CDrawObject* pLinked = new TestContent({100, 60, 140, 40});
    pContent->SetOwner(pOwner);
    pFrame->SetContent(pLinked);
    EXPECT_EQ(pLinked->GetOwner(), pOwner);
    pFrame->Release();
    pOwner->Release();
}

TEST(DrawObjectFrame, SizingTheFrameSizesTheContentAboutTheNewCorner)
{
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    WorldRect rect = {5, 25, 25, 5};
    EXPECT_EQ(pFrame->SetRectAtTime(&rect, nullptr), 1);
    EXPECT_EQ(Corners(pContent->m_bounds), (std::vector<LONG>{5, 25, 25, 5}));
    EXPECT_EQ(FrameRect(pFrame), (std::vector<LONG>{5, 25, 25, 5}));
    pFrame->Release();
}

TEST(DrawObjectFrame, MovingTheContentKeepsTheSnapshotAndResizingDropsIt)
{
    CGroupFrame* pGroup = new CGroupFrame;
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    pGroup->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    NoticeRecorder* pRecorder = new NoticeRecorder;
    pFrame->AddObserver(pRecorder);
    pFrame->SetSnapshot(new TestPicture);
    pGroup->SetSnapshot(new TestPicture);

    pContent->SetBounds({5, 10, 15, 0});
    EXPECT_EQ(FrameRect(pFrame), (std::vector<LONG>{5, 10, 15, 0}));
    EXPECT_NE(pFrame->GetSnapshot(), nullptr);
    EXPECT_NE(pGroup->GetSnapshot(), nullptr);
    EXPECT_NE(std::find(pRecorder->m_notices.begin(), pRecorder->m_notices.end(),
                        DocNotice{pFrame, 2, 1006, pFrame}),
              pRecorder->m_notices.end());

    pContent->SetBounds({5, 20, 15, 0});
    EXPECT_EQ(FrameRect(pFrame), (std::vector<LONG>{5, 20, 15, 0}));
    EXPECT_EQ(pFrame->GetSnapshot(), nullptr);
    EXPECT_EQ(pGroup->GetSnapshot(), nullptr);
    pFrame->RemoveObserver(pRecorder);
    pRecorder->Release();
    pGroup->Release();
}

TEST(DrawObjectFrame, OtherContentChangesArePassedOnAsFrameChanges)
{
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    NoticeRecorder* pRecorder = new NoticeRecorder;
    pFrame->AddObserver(pRecorder);
    pFrame->SetSnapshot(new TestPicture);
    pContent->NotifyObservers(WObject::PhaseBefore, 0, static_cast<WObject*>(pContent));
    EXPECT_NE(pFrame->GetSnapshot(), nullptr);
    pContent->NotifyObservers(WObject::PhaseAfter, 0, static_cast<WObject*>(pContent));
    EXPECT_EQ(pFrame->GetSnapshot(), nullptr);
    EXPECT_EQ(pRecorder->m_notices,
              (std::vector<DocNotice>{{pFrame, 1, 1006, pFrame}, {pFrame, 2, 1006, pFrame}}));
    pFrame->RemoveObserver(pRecorder);
    pRecorder->Release();
    pFrame->Release();
}

TEST(DrawObjectFrame, AttributeKeysAreTheFramesAndTheContents)
{
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    // The frame follows position and size (keys 1, 2), the content fill and outline (3, 4).
    pFrame->CreateAttributeMap();
    pContent->CreateAttributeMap();
    struct Case {
        DWORD key;
        DWORD found;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 1}, Case{0, 0}, Case{9, 0}})
        EXPECT_EQ(pFrame->FindAttribute(c.key), c.found) << c.key;
    EXPECT_EQ(pFrame->SetAttributeValue(3, 0), 1);
    EXPECT_EQ(pContent->FindAttribute(3), 0u);
    EXPECT_EQ(pFrame->FindAttribute(3), 0u);
    // Key 0 is in both maps.
    EXPECT_EQ(pFrame->SetAttributeValue(0, 1), 1);
    EXPECT_EQ(pContent->FindAttribute(0), 1u);
    EXPECT_EQ(pFrame->SetAttributeValue(9, 1), 0);
    pFrame->Release();
}

TEST(DrawObjectFrame, UndoPutsTheFormerContentBack)
{
    WTransactionList history;
    TestContent* pFirst = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pFirst);
    pFrame->SetTransactionList(&history);
    EXPECT_EQ(pFirst->GetTransactionList(), &history);
    history.Add(new WTransaction(1, 0));
    TestContent* pSecond = new TestContent({0, 10, 10, 0});
    pFrame->SetContent(pSecond);
    EXPECT_EQ(pFirst->IsObservedBy(pFrame, 0), 0);
    history.Undo();
    EXPECT_EQ(pFrame->GetContent(), pFirst);
    EXPECT_EQ(pFirst->IsObservedBy(pFrame, 0), 1);
    history.Redo();
    EXPECT_EQ(pFrame->GetContent(), pSecond);
    history.Clear();
    pFrame->Release();
}

TEST(DrawObjectFrame, FillAndOutlineGoToTheContentAndMarkItChanged)
{
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    EXPECT_EQ(pFrame->SetFill(nullptr), 1);
    EXPECT_EQ(pContent->GetModified(), 1);
    pContent->SetModified(0);
    EXPECT_EQ(pFrame->SetOutline(nullptr), 1);
    EXPECT_EQ(pContent->GetModified(), 1);
    pFrame->Release();
}

TEST(DrawObjectFrame, DrawsTheContentOrItsSnapshot)
{
    struct Case {
        const char* name;
        int nContentKind;
        DWORD nFlags;
        bool bContentDrawn;
    };
    const Case cases[] = {
        {"snapshots allowed: the snapshot", KindDrawObject, CDrawEnv::BuildSnapshots, false},
        {"snapshots not allowed: the content", KindDrawObject, 0, true},
        {"direct drawing asked: the content", KindDrawObject,
         CDrawEnv::BuildSnapshots | CDrawEnv::DrawContentDirectly, true},
        {"text on screen: the content", KindTextObject, CDrawEnv::BuildSnapshots, true},
        {"text printed: the snapshot", KindTextObject, CDrawEnv::BuildSnapshots | 0x400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestContent* pContent = new TestContent({0, 10, 10, 0}, c.nContentKind);
        CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
        TestPicture* pSnapshot = new TestPicture;
        pFrame->SetSnapshot(pSnapshot);
        pFrame->SetSnapshotMode((c.nFlags & 0x400) ? 1 : 0);
        CDrawEnv env;
        env.m_nFlags = c.nFlags;
        EXPECT_EQ(pFrame->Draw(&env), 1);
        EXPECT_EQ(pContent->m_draws.size(), c.bContentDrawn ? 1u : 0u);
        EXPECT_EQ(pSnapshot->m_masks.size(), c.bContentDrawn ? 0u : 1u);
        if (c.bContentDrawn) {
            EXPECT_NE(pContent->m_draws[0].pRect, nullptr);
        }
        EXPECT_EQ(env.m_pRect, nullptr);
        pFrame->Release();
    }
}

TEST(DrawObjectFrame, DrawingHonoursVisibilityTimeAndTheSelectionOnlyBit)
{
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    CDrawEnv env;
    env.m_nFlags = CDrawEnv::DrawOnlySelected;
    EXPECT_EQ(pFrame->Draw(&env), 0);
    CFrameSelection* pSelection = new CFrameSelection;
    pSelection->Select(pFrame, 1, 0, 0);
    env.m_pViewSelection = pSelection;
    EXPECT_EQ(pFrame->Draw(&env), 1);
    ASSERT_EQ(pContent->m_draws.size(), 1u);
    EXPECT_EQ(pContent->m_draws[0].nFlags & CDrawEnv::DrawSelected, DWORD{CDrawEnv::DrawSelected});
    // The selected bit is the environment's only while the content draws.
    EXPECT_EQ(env.m_nFlags, DWORD{CDrawEnv::DrawOnlySelected});
    WTime late(0, 0, 6);
    env.m_pTime = &late;
    EXPECT_EQ(pFrame->Draw(&env), 1);
    env.m_pTime = nullptr;
    pFrame->SetVisible(0);
    EXPECT_EQ(pFrame->Draw(&env), 1);
    EXPECT_EQ(pContent->m_draws.size(), 1u);
    pSelection->Release();
    pFrame->Release();
}

TEST(DrawObjectFrame, SnapshotsAreRenderedFromTheContentExceptForBitmaps)
{
    CDrawEnv env;
    env.m_nFlags = CDrawEnv::BuildSnapshots | CDrawEnv::MaskPass;
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    pContent->SetModified(1);
    EXPECT_EQ(pFrame->BuildSnapshot(&env, 1), 1);
    EXPECT_EQ(pContent->m_nRenders, 1);
    EXPECT_EQ(pContent->GetModified(), 0);
    // The content rendered into the frame's rectangle, on black since a mask goes with it;
    // the environment points at its own rectangle again.
    ASSERT_TRUE(pContent->m_bRenderedRect);
    const WorldRect& r = pContent->m_renderedRect;
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{0, 10, 10, 0}));
    EXPECT_EQ(pContent->m_bRenderedBlack, 1);
    EXPECT_EQ(env.m_pRect, nullptr);
    ASSERT_NE(pFrame->GetSnapshot(), nullptr);
    EXPECT_EQ(pFrame->GetSnapshotMode(), 0);
    // Kept while it fits; a changed content is rendered again.
    EXPECT_EQ(pFrame->BuildSnapshot(&env, 1), 1);
    EXPECT_EQ(pContent->m_nRenders, 1);
    pContent->SetModified(1);
    pFrame->BuildSnapshot(&env, 1);
    EXPECT_EQ(pContent->m_nRenders, 2);
    // Without a mask the picture covers its rectangle on white.
    env.m_nFlags = CDrawEnv::BuildSnapshots;
    pContent->SetModified(1);
    pFrame->BuildSnapshot(&env, 1);
    EXPECT_EQ(pContent->m_bRenderedBlack, 0);
    pFrame->Release();

    CDrawObjectFrame* pBitmapFrame = new CDrawObjectFrame(new WBitmapObject);
    EXPECT_EQ(pBitmapFrame->BuildSnapshot(&env, 1), 1);
    EXPECT_EQ(pBitmapFrame->GetSnapshot(), nullptr);
    pBitmapFrame->Release();
}

TEST(DrawObjectFrame, PlaybackEventsReachTheContent)
{
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    pFrame->SetSnapshot(new TestPicture);
    CDrawEnv env;
    pFrame->OnAnimEvent(CFrame::AnimEventStart, &env);
    EXPECT_EQ(pContent->m_nNotify, 0);
    EXPECT_EQ(pFrame->m_nNotify, 0);
    pFrame->OnAnimEvent(CFrame::AnimEventStop, &env);
    EXPECT_EQ(pContent->m_nNotify, 1);
    pFrame->OnAnimEvent(CFrame::AnimEventContentChanged, &env);
    EXPECT_EQ(pContent->GetModified(), 1);
    pFrame->OnAnimEvent(CFrame::AnimEventEnd, &env);
    EXPECT_EQ(pFrame->GetSnapshot(), nullptr);
    pFrame->Release();
}

TEST(DrawObjectFrame, StoredFormByteForByteAndRoundTrip)
{
    CDrawObjectFrame* pFrame = new CDrawObjectFrame;
    CDrawObject* pContent = new CDrawObject;
    pFrame->SetContent(pContent);
    auto expectedFor = [](CDrawObjectFrame* pF) {
        return Concat({NewClass("CDrawObjectFrame"),
                       // the content: its WVistObject part
                       NewClass("CDrawObject"), U16(0), I32(0), U16(0),
                       I32(pF->GetContent()->GetObjectNumber()),
                       // no content owner
                       U16(0),
                       // the frame part
                       U16(0), I32(0), U16(0), I32(pF->GetObjectNumber()),
                       FreshFrameItems(5, true)});
    };
    Bytes bytes = StoreObject(pFrame);
    EXPECT_EQ(bytes, expectedFor(pFrame));

    CDrawObjectFrame* pLoaded =
        LoadObject<CDrawObjectFrame>(bytes, RUNTIME_CLASS(CDrawObjectFrame));
    ASSERT_NE(pLoaded, nullptr);
    AddReference(pLoaded);
    ASSERT_NE(pLoaded->GetContent(), nullptr);
    EXPECT_EQ(pLoaded->GetContent()->m_nRefCount, 1);
    EXPECT_EQ(pLoaded->GetContent()->IsObservedBy(pLoaded, 0), 1);
    EXPECT_EQ(StoreObject(pLoaded), expectedFor(pLoaded));
    pLoaded->Release();
    pFrame->Release();
}

TEST(DrawObjectFrame, ContentOwnerIsStoredOnlyWithTheFramesOwner)
{
    CGroupFrame* pGroup = new CGroupFrame;
    CDrawObjectFrame* pMasterTitle = new CDrawObjectFrame(new TestContent({0, 10, 10, 0}));
    CDrawObjectFrame* pTitle = new CDrawObjectFrame(new TestContent({0, 10, 10, 0}));
    pGroup->InsertChild(pMasterTitle, nullptr, 1);
    pGroup->InsertChild(pTitle, nullptr, 1);
    pMasterTitle->Release();
    pTitle->Release();
    pTitle->SetOwner(pMasterTitle);
    EXPECT_EQ(pTitle->GetContent()->GetOwner(), pMasterTitle->GetContent());

    CGroupFrame* pLoaded =
        LoadObject<CGroupFrame>(StoreObject(pGroup), RUNTIME_CLASS(CGroupFrame));
    ASSERT_NE(pLoaded, nullptr);
    AddReference(pLoaded);
    ASSERT_EQ(pLoaded->GetChildCount(), 2);
    auto* pLoadedMaster = static_cast<CDrawObjectFrame*>(pLoaded->GetChildAt(0));
    auto* pLoadedTitle = static_cast<CDrawObjectFrame*>(pLoaded->GetChildAt(1));
    EXPECT_EQ(pLoadedTitle->GetOwner(), pLoadedMaster);
    EXPECT_EQ(pLoadedTitle->GetContent()->GetOwner(), pLoadedMaster->GetContent());

    // Stored alone (as on the clipboard) the frame's owner is not part of the data.
    CDrawObjectFrame* pAlone =
        LoadObject<CDrawObjectFrame>(StoreObject(pTitle), RUNTIME_CLASS(CDrawObjectFrame));
    ASSERT_NE(pAlone, nullptr);
    AddReference(pAlone);
    EXPECT_EQ(pAlone->GetOwner(), nullptr);
    EXPECT_EQ(pAlone->GetContent()->GetOwner(), nullptr);
    pAlone->Release();
    pLoaded->Release();
    pTitle->SetOwner(nullptr);
    pGroup->Release();
}

TEST(DrawObjectFrame, MalformedContentOrOwnerIsRefused)
{
    Bytes head = NewClass("CDrawObjectFrame");
    // The frame part, with the time class at that index of the archive.
    auto frameItems = [](WORD nTimeClass) {
        return Concat({U16(0), I32(0), U16(0), I32(9), FreshFrameItems(nTimeClass, true)});
    };
    Bytes content = Concat({NewClass("CDrawObject"), U16(0), I32(0), U16(0), I32(7)});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"content of a frame class", Concat({head, NewClass("CFrame"), frameItems(4)})},
        {"content referring back to the frame", Concat({head, U16(2), U16(0), frameItems(3)})},
        {"content owner that is the frame being loaded",
         Concat({head, content, U16(2), frameItems(5)})},
        {"content owner that is the content itself",
         Concat({head, content, U16(4), frameItems(5)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(LoadObject<CDrawObjectFrame>(c.bytes, RUNTIME_CLASS(CDrawObjectFrame)),
                     CArchiveException);
    }
    // The well-formed neighbour loads.
    CDrawObjectFrame* pLoaded = LoadObject<CDrawObjectFrame>(
        Concat({head, content, U16(0), frameItems(5)}), RUNTIME_CLASS(CDrawObjectFrame));
    ASSERT_NE(pLoaded, nullptr);
    AddReference(pLoaded);
    EXPECT_NE(pLoaded->GetContent(), nullptr);
    pLoaded->Release();
}

TEST(DrawObjectFrame, BreakingApartMakesOneFramePerPart)
{
    // A content that splits into two halves.
    class SplittingContent : public TestContent {
    public:
        using TestContent::TestContent;
        int CanBreakApart() override { return 1; }
        void BreakApart(std::vector<CDrawObject*>& rParts) override
        {
            rParts.push_back(new TestContent({0, 10, 5, 0}));
            rParts.push_back(new TestContent({5, 10, 10, 0}));
        }
    };
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(new SplittingContent({0, 10, 10, 0}));
    EXPECT_EQ(pFrame->CanBreakApart(), 1);
    CFrameCollection* pParts = pFrame->BreakApartContent();
    ASSERT_NE(pParts, nullptr);
    ASSERT_EQ(pParts->GetCount(), 2);
    EXPECT_EQ(FrameRect(pParts->GetFrameAt(1)), (std::vector<LONG>{5, 10, 10, 0}));
    for (int i = 0; i < pParts->GetCount(); ++i)
        pParts->GetFrameAt(i)->Release();
    delete pParts;
    pFrame->Release();

    CDrawObjectFrame* pWhole = new CDrawObjectFrame(new TestContent({0, 10, 10, 0}));
    EXPECT_EQ(pWhole->CanBreakApart(), 0);
    EXPECT_EQ(pWhole->BreakApartContent(), nullptr);
    pWhole->Release();
}

TEST(DrawObjectFrame, CopiesCloneTheContent)
{
    TestContent* pContent = new TestContent({0, 10, 10, 0});
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    CFrame* pCopy = pFrame->Clone();
    auto* pCopyFrame = static_cast<CDrawObjectFrame*>(pCopy);
    ASSERT_NE(pCopyFrame->GetContent(), nullptr);
    EXPECT_NE(pCopyFrame->GetContent(), pContent);
    EXPECT_EQ(FrameRect(pCopy), (std::vector<LONG>{0, 10, 10, 0}));
    pCopy->Release();
    pFrame->Release();
}

} // namespace
