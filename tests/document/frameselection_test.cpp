// Frame selections: member order, memberships, equality, the clipboard format and the change
// notices sent to the document root.
#include "document/clipformats.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "objects/minidrawobject.h"
#include "tests/document/contenttestobjects.h"
#include "tests/document/doctestobjects.h"

#include <gtest/gtest.h>

namespace {

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (CFrame*& p : m_frames) {
            p = new TestFrame;
            m_pParent->InsertChild(p, nullptr, 1);
            p->Release();
        }
        m_pRoot->InsertChild(m_pParent, nullptr, 1);
        m_pParent->Release();
    }
    void TearDown() override
    {
        m_pRoot->Release();
        EXPECT_TRUE(g_liveFrames.empty());
    }

    std::vector<CFrame*> Members(const CFrameSelection* pSelection) const
    {
        std::vector<CFrame*> out;
        for (int i = 0; i < pSelection->GetChildCount(); ++i)
            out.push_back(pSelection->GetChildAt(i));
        return out;
    }

    NoticeRecorder* m_pRoot = new NoticeRecorder;
    CGroupFrame* m_pParent = new TestGroupFrame;
    // A, B, C in z-order.
    CFrame* m_frames[3];
};

TEST_F(SelectionTest, MembersKeepTheirParentsOrderAndAreNotAdopted)
{
    CFrame* pA = m_frames[0];
    CFrame* pC = m_frames[2];
    CFrameSelection* pSelection = new CFrameSelection;
    pSelection->Select(pC, 1, 0, 0);
    pSelection->Select(pA, 1, 0, 0);
    EXPECT_EQ(Members(pSelection), (std::vector<CFrame*>{pA, pC}));
    // Appending keeps the order of selection.
    CFrameSelection* pAppended = new CFrameSelection;
    pAppended->Select(pC, 1, 0, 1);
    pAppended->Select(pA, 1, 0, 1);
    EXPECT_EQ(Members(pAppended), (std::vector<CFrame*>{pC, pA}));

    pSelection->Select(pA, 1, 0, 0);
    EXPECT_EQ(pSelection->GetChildCount(), 2);
    EXPECT_EQ(pA->GetParent(), m_pParent);
    EXPECT_EQ(pA->m_nRefCount, 3);
    // Selecting without keeping replaces the members.
    pSelection->Select(m_frames[1], 0, 0, 0);
    EXPECT_EQ(Members(pSelection), (std::vector<CFrame*>{m_frames[1]}));
    pSelection->Release();
    pAppended->Release();
    EXPECT_EQ(pA->m_nRefCount, 1);
    EXPECT_EQ(pA->GetParent(), m_pParent);
}

TEST_F(SelectionTest, EqualityNeedsTheSameMembersInTheSameOrder)
{
    auto make = [&](std::vector<int> indices) {
        CFrameSelection* p = new CFrameSelection;
        for (int i : indices)
            p->Select(m_frames[i], 1, 0, 1);
        return p;
    };
    struct Case {
        std::vector<int> a, b;
        int expected;
    };
    for (const Case& c : {Case{{0, 1}, {0, 2}, 0}, Case{{0, 1}, {1, 0}, 0}, Case{{0, 1}, {0, 1}, 1},
                          Case{{0}, {0, 1}, 0}, Case{{}, {}, 1}}) {
        CFrameSelection* pA = make(c.a);
        CFrameSelection* pB = make(c.b);
        EXPECT_EQ(pA->IsEqual(*pB), c.expected);
        EXPECT_EQ(pA->IsNotEqual(*pB), !c.expected);
        pA->Release();
        pB->Release();
    }
}

TEST_F(SelectionTest, RectangleIsTheUnionOfTheMembersAndNothingIsStored)
{
    CFrameSelection* pSelection = new CFrameSelection;
    WorldRect r;
    pSelection->GetRectAtTime(&r, nullptr);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{0, 0, 0, 0}));
    WorldRect a = {0, 10, 10, 0}, b = {20, 30, 30, 20};
    m_frames[0]->SetRectAtTime(&a, nullptr);
    m_frames[2]->SetRectAtTime(&b, nullptr);
    pSelection->Select(m_frames[0], 1, 0, 0);
    pSelection->Select(m_frames[2], 1, 0, 0);
    pSelection->GetRectAtTime(&r, nullptr);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{0, 30, 30, 0}));
    WorldRect stored;
    pSelection->GetRect(&stored, nullptr);
    EXPECT_EQ(stored.left, -2);
    pSelection->Release();
}

TEST_F(SelectionTest, ClipboardFormatIsDecidedByTheFirstPage)
{
    FrameClipFormats& formats = FrameClipboardFormats();
    formats.nFrame = 0xC101;
    formats.nSlide = 0xC102;
    formats.nBackground = 0xC103;
    formats.nLayout = 0xC104;
    struct Case {
        std::vector<int> kinds;  // 0 for a plain frame
        UINT expected;
    };
    const Case cases[] = {
        {{0, 0}, 0xC101},
        {{0, KindSlideFrame}, 0xC102},
        {{KindSlideFrame, KindBackgroundPageFrame}, 0xC102},
        {{KindBackgroundPageFrame, KindSlideFrame}, 0xC103},
        {{KindHandoutFrame}, 0xC104},
        {{KindSpeakerNoteFrame}, 0xC104},
        {{}, 0xC101},
    };
    for (const Case& c : cases) {
        CFrameSelection* pSelection = new CFrameSelection;
        for (int nKind : c.kinds) {
            CFrame* pFrame = nKind ? static_cast<CFrame*>(new TestPage(nKind)) : new CFrame;
            pSelection->Select(pFrame, 1, 0, 1);
            pFrame->Release();
        }
        EXPECT_EQ(pSelection->GetClipboardFormat(), c.expected);
        pSelection->Release();
    }
}

TEST_F(SelectionTest, ChangeNoticesGoToTheRootAndOnlyForRealChanges)
{
    CFrameSelection* pSelection = new CFrameSelection;
    pSelection->Select(m_frames[0], 1, 1, 0);
    EXPECT_EQ(m_pRoot->m_notices,
              (std::vector<DocNotice>{{pSelection, 2, 1003, pSelection}}));
    m_pRoot->m_notices.clear();

    // Deselecting a frame that is not a member sends nothing.
    pSelection->Deselect(m_frames[1], 1);
    EXPECT_TRUE(m_pRoot->m_notices.empty());

    pSelection->Select(m_frames[1], 1, 1, 0);
    pSelection->Deselect(m_frames[0], 1);
    EXPECT_EQ(m_pRoot->m_notices,
              (std::vector<DocNotice>{{pSelection, 2, 1004, pSelection},
                                      {pSelection, 2, 1003, pSelection},
                                      {pSelection, 2, 1004, pSelection},
                                      {pSelection, 2, 1003, pSelection}}));
    m_pRoot->m_notices.clear();
    pSelection->NotifyChanged();
    ASSERT_FALSE(m_pRoot->m_notices.empty());
    EXPECT_EQ(m_pRoot->m_notices[0], (DocNotice{pSelection, 2, 1006, pSelection}));
    pSelection->Release();
}

TEST_F(SelectionTest, SelectChildrenCopiesAndStoredForm)
{
    CFrameSelection* pSelection = new CFrameSelection;
    pSelection->SelectChildrenOf(m_pParent, 0);
    EXPECT_EQ(Members(pSelection),
              (std::vector<CFrame*>{m_frames[0], m_frames[1], m_frames[2]}));
    CFrameSelection* pCopy = pSelection->CloneSelection();
    EXPECT_TRUE(pCopy->IsEqual(*pSelection));
    EXPECT_EQ(m_frames[0]->m_nRefCount, 3);

    // A stored selection reads back with its members, which it holds but does not adopt.
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<CObject*>(pSelection); });
    CFrameSelection* pLoaded = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) {
        pLoaded = static_cast<CFrameSelection*>(ar.ReadObject(RUNTIME_CLASS(CFrameSelection)));
    });
    ASSERT_NE(pLoaded, nullptr);
    AddReference(pLoaded);
    ASSERT_EQ(pLoaded->GetChildCount(), 3);
    EXPECT_EQ(pLoaded->GetChildAt(0)->GetParent(), nullptr);
    EXPECT_EQ(pLoaded->GetChildAt(0)->m_nRefCount, 1);
    pLoaded->Release();

    pSelection->DeselectAll(0);
    EXPECT_EQ(pSelection->GetChildCount(), 0);
    pCopy->Release();
    pSelection->Release();
    EXPECT_EQ(m_frames[0]->m_nRefCount, 1);
}

TEST_F(SelectionTest, ContentQueriesAndCollectingTextFrames)
{
    CFrame* pText = new TestContentFrame(KindTextObject, 0);
    CFrame* pShape = new TestContentFrame(KindMiniDrawObject, 1);
    CGroupFrame* pInner = new TestGroupFrame;
    pInner->InsertChild(pText, nullptr, 1);
    m_pParent->InsertChild(pInner, nullptr, 1);
    m_pParent->InsertChild(pShape, nullptr, 1);
    pText->Release();
    pShape->Release();
    pInner->Release();

    CFrameSelection* pSelection = new CFrameSelection;
    pSelection->Select(pShape, 1, 0, 0);
    EXPECT_EQ(pSelection->CanBreakApart(), 1);
    EXPECT_EQ(pSelection->CanConvertToCurve(), 1);
    EXPECT_EQ(pSelection->HasTextObject(), 0);
    pSelection->Select(m_frames[0], 1, 0, 0);
    EXPECT_EQ(pSelection->CanBreakApart(), 0);
    pSelection->Deselect(pShape, 0);
    EXPECT_EQ(pSelection->CanBreakApart(), 0);
    pSelection->Select(pText, 0, 0, 0);
    EXPECT_EQ(pSelection->HasTextObject(), 1);
    EXPECT_EQ(pSelection->CanBreakApart(), 0);

    CFrameSelection* pTexts = new CFrameSelection;
    m_pParent->CollectTextFrames(pTexts);
    EXPECT_EQ(Members(pTexts), std::vector<CFrame*>{pText});
    EXPECT_EQ(m_pParent->HasText(), 1);
    EXPECT_EQ(m_pParent->FindTextObject(), pText);
    pTexts->Release();
    pSelection->Release();
}

TEST_F(SelectionTest, ContentClassAndGraphicObjectOfTheMembers)
{
    auto* pShape = new CMiniDrawObject(CMiniDrawObject::ShapeRect, WorldRect{0, 100, 100, 0});
    auto* pShapeFrame = new CDrawObjectFrame(pShape);
    auto* pPlainFrame = new CDrawObjectFrame(new TestContent({0, 10, 20, 0}));
    m_pParent->InsertChild(pShapeFrame, nullptr, 1);
    m_pParent->InsertChild(pPlainFrame, nullptr, 1);
    pShapeFrame->Release();
    pPlainFrame->Release();
    WObject* pGraphic = pShape->GetGraphicObject();
    ASSERT_NE(pGraphic, nullptr);

    CFrameSelection* pSelection = new CFrameSelection;
    pSelection->Select(m_frames[0], 1, 0, 0); // not a content frame
    struct Case {
        const char* name;
        CFrame* pAdd;
        int test, drawObject, mini, graphic;
    } cases[] = {
        {"a frame without content", nullptr, 0, 0, 0, 0},
        {"a plain content", pPlainFrame, 1, 1, 0, 0},
        {"and a shape", pShapeFrame, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        if (c.pAdd)
            pSelection->Select(c.pAdd, 1, 0, 0);
        EXPECT_EQ(pSelection->HasContentOfClass(RUNTIME_CLASS(TestContent)), c.test) << c.name;
        EXPECT_EQ(pSelection->HasContentOfClass(RUNTIME_CLASS(CDrawObject)), c.drawObject) << c.name;
        EXPECT_EQ(pSelection->HasContentOfClass(RUNTIME_CLASS(CMiniDrawObject)), c.mini) << c.name;
        EXPECT_EQ(pSelection->HasGraphicObject(pGraphic), c.graphic) << c.name;
        EXPECT_EQ(pSelection->HasGraphicObject(nullptr), 0) << c.name;
    }
    pSelection->Release();
}

} // namespace
