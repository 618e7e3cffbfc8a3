// Transactions that need the presentation document: creating slides, background and notes
// pages with the document's formats and defaults, guidelines added, removed and moved, and
// the page background fill command with its editor accepted or cancelled.
#include "document/backgroundpageframe.h"
#include "document/createtransaction.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/geomtransactions.h"
#include "document/grouppageframe.h"
#include "document/guideline.h"
#include "document/layoutpageframe.h"
#include "document/noteframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pagebackgroundfill.h"
#include "document/pageformat.h"
#include "document/slideframe.h"
#include "document/transactionmanager.h"
#include "fills/fillhandle.h"
#include "platform/window/testhooks.h"
#include "tests/document/contenttestobjects.h"
#include "tests/document/hintview.h"
#include "tests/document/transactiontest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A new presentation with one view attached.
class PageTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WinTestClearAnswers();
        m_doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_doc.AddView(&m_view);
    }
    void TearDown() override
    {
        m_doc.RemoveView(&m_view);
        platform::WinTestClearAnswers();
    }

    int UndoCount() const { return m_doc.GetTransactionManager()->GetUndoStack().GetCount(); }
    int RedoCount() const { return m_doc.GetTransactionManager()->GetRedoStack().GetCount(); }
    LONG PageWidth(const CPageFrame* pPage) const
    {
        LONG nWidth = 0, nHeight = 0;
        pPage->GetPageSize(&nWidth, &nHeight);
        return nWidth;
    }

    ResourceLibraryScope m_resources;
    CShowDoc m_doc;
    HintView m_view;
};

// ---------------------------------------------------------------------------------------------
// Creating pages

TEST_F(PageTransactionTest, NewSlidesTakeTheDocumentsFormatLayoutAndBackground)
{
    CGroupPageFrame* pSlides = m_doc.GetSlideGroup();
    CPageFrame* pFirst = m_doc.GetSlide(0);
    m_doc.BeginUndoStep(207);
    auto* pCreate = new CCreateSlideTransaction(2, pSlides, pFirst, &m_doc, 1);
    ASSERT_EQ(pCreate->Do(nullptr), 1);
    m_doc.AddTransaction(pCreate);
    ASSERT_EQ(m_doc.GetSlideCount(), 3);
    EXPECT_EQ(m_doc.GetSlide(0), pFirst);
    std::vector<CPageFrame*> created = {m_doc.GetSlide(1), m_doc.GetSlide(2)};
    EXPECT_EQ(pCreate->GetLastCreated(), created[1]);
    for (CPageFrame* pSlide : created) {
        EXPECT_TRUE(pSlide->IsKindOf(RUNTIME_CLASS(CSlideFrame)));
        EXPECT_EQ(pSlide->GetTransactionList(), m_doc.GetTransactionList());
        ASSERT_NE(pSlide->GetPageFormat(), nullptr);
        EXPECT_EQ(PageWidth(pSlide), PageWidth(pFirst));
        EXPECT_EQ(pSlide->GetLayout(), m_doc.GetDefaultSlideLayout());
        EXPECT_EQ(pSlide->GetBackground(), m_doc.GetDefaultSlideBackground());
    }
    if (m_resources.IsLoaded()) {
        EXPECT_FALSE(pCreate->GetName().IsEmpty());
    }

    // Undone and redone as one step; the redo puts back the very same slides.
    ASSERT_TRUE(m_doc.Undo(nullptr));
    EXPECT_EQ(m_doc.GetSlideCount(), 1);
    ASSERT_TRUE(m_doc.Redo(nullptr));
    ASSERT_EQ(m_doc.GetSlideCount(), 3);
    EXPECT_EQ(m_doc.GetSlide(1), created[0]);
    EXPECT_EQ(m_doc.GetSlide(2), created[1]);
}

TEST_F(PageTransactionTest, SlidesWithoutDefaultsAndBackgroundPagesTakeOnlyTheSlideFormat)
{
    CCreateSlideTransaction plain(1, m_doc.GetSlideGroup(), nullptr, &m_doc, 0);
    ASSERT_EQ(plain.Do(nullptr), 1);
    CPageFrame* pSlide = static_cast<CPageFrame*>(plain.GetLastCreated());
    EXPECT_EQ(m_doc.GetSlide(0), pSlide);
    EXPECT_NE(pSlide->GetPageFormat(), nullptr);
    EXPECT_EQ(pSlide->GetLayout(), nullptr);
    EXPECT_EQ(pSlide->GetBackground(), nullptr);
    EXPECT_EQ(plain.Undo(nullptr), 1);

    CGroupPageFrame* pBackgrounds = m_doc.GetSlideBackgroundGroup();
    int nBefore = pBackgrounds->GetChildCount();
    CCreateBackgroundTransaction background(1, pBackgrounds, pBackgrounds->GetLastChild(), &m_doc);
    ASSERT_EQ(background.Do(nullptr), 1);
    auto* pPage = static_cast<CPageFrame*>(background.GetLastCreated());
    EXPECT_TRUE(pPage->IsKindOf(RUNTIME_CLASS(CBackgroundPageFrame)));
    EXPECT_EQ(pBackgrounds->GetChildCount(), nBefore + 1);
    EXPECT_EQ(pBackgrounds->GetLastChild(), pPage);
    EXPECT_EQ(pPage->GetBackground(), nullptr);
    EXPECT_EQ(PageWidth(pPage), PageWidth(m_doc.GetSlide(0)));
    EXPECT_EQ(pPage->GetTransactionList(), m_doc.GetTransactionList());
    EXPECT_EQ(background.Undo(nullptr), 1);
    EXPECT_EQ(pBackgrounds->GetChildCount(), nBefore);
}

TEST_F(PageTransactionTest, PlainPagesAreMadeThroughTheClassRecord)
{
    CObject* pObject = RUNTIME_CLASS(CCreatePageTransaction)->CreateObject();
    auto* pCreate = dynamic_cast<CCreatePageTransaction*>(pObject);
    ASSERT_NE(pCreate, nullptr);
    CFrame* pPage = pCreate->CreateFrame();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetRuntimeClass(), RUNTIME_CLASS(CPageFrame));
    pPage->Release();
    delete pCreate;
}

TEST_F(PageTransactionTest, NotesPagesTakeTheDocumentsFormatAndBackgroundOfTheirKind)
{
    struct Case {
        CNotesGroupPageFrame* pGroup;
        CPageFormat* pFormat;
        CBackgroundPageFrame* pBackground;
    };
    const Case cases[] = {
        {m_doc.GetSpeakerNoteGroup(), m_doc.GetSpeakerNoteFormat(), m_doc.GetDefaultSpeakerNoteBackground()},
        {m_doc.GetHandoutGroup(), m_doc.GetHandoutFormat(), m_doc.GetDefaultHandoutBackground()},
    };
    for (const Case& c : cases) {
        int nBefore = c.pGroup->GetChildCount();
        m_doc.BeginUndoStep(207);
        ASSERT_EQ(c.pGroup->CreatePages(1, nullptr), 1);
        ASSERT_EQ(c.pGroup->GetChildCount(), nBefore + 1);
        auto* pPage = static_cast<CPageFrame*>(c.pGroup->GetLastChild());
        EXPECT_EQ(pPage->GetBackground(), c.pBackground);
        EXPECT_EQ(pPage->GetTransactionList(), m_doc.GetTransactionList());
        ASSERT_NE(pPage->GetPageFormat(), nullptr);
        SIZE expected = {0, 0}, actual = {0, 0};
        c.pFormat->GetPageSize(&expected);
        pPage->GetPageFormat()->GetPageSize(&actual);
        EXPECT_EQ(actual.cx, expected.cx);
        EXPECT_EQ(actual.cy, expected.cy);
    }
}

// ---------------------------------------------------------------------------------------------
// Guidelines

TEST_F(PageTransactionTest, AddingOrRemovingAGuidelineUpdatesTheViewsWithIt)
{
    CGuidelineArray* pArray = m_doc.GetSlideGuidelines();
    CGuidelineTransaction add(CGuidelineTransaction::TypeAdd, 1, 500, 0, pArray, 1, &m_doc);
    EXPECT_EQ(add.Do(nullptr), 1);
    CGuideline* pAdded = CShowDoc::FindGuideline(pArray, 1, 500);
    ASSERT_NE(pAdded, nullptr);
    using Hint = std::pair<LPARAM, CObject*>;
    EXPECT_EQ(m_view.m_hints, (std::vector<Hint>{{CShowDoc::HintGuideline, pAdded}}));
    m_view.m_hints.clear();

    // Undone by a removal, whose hint still carries the guideline: the views take its
    // exclusive-or feedback off before it goes.
    EXPECT_EQ(add.Undo(nullptr), 1);
    EXPECT_EQ(CShowDoc::FindGuideline(pArray, 1, 500), nullptr);
    EXPECT_EQ(m_view.m_hints, (std::vector<Hint>{{CShowDoc::HintGuideline, pAdded}}));
    m_view.m_hints.clear();

    // A removal takes out only the first guideline of that orientation and position.
    CShowDoc::AddGuideline(pArray, 0, 300);
    CShowDoc::AddGuideline(pArray, 1, 300);
    CShowDoc::AddGuideline(pArray, 1, 300);
    CGuideline* pFirstAt300 = (*pArray)[1];
    CGuidelineTransaction remove(CGuidelineTransaction::TypeRemove, 1, 300, 0, pArray, 1, &m_doc);
    EXPECT_EQ(remove.Do(nullptr), 1);
    ASSERT_EQ(pArray->size(), 2u);
    EXPECT_EQ((*pArray)[0]->GetOrientation(), 0);
    EXPECT_EQ((*pArray)[1]->GetOrientation(), 1);
    EXPECT_EQ(m_view.m_hints, (std::vector<Hint>{{CShowDoc::HintGuideline, pFirstAt300}}));
    m_view.m_hints.clear();
    // Undone by an addition, whose hint carries the first guideline at that place.
    EXPECT_EQ(remove.Undo(nullptr), 1);
    EXPECT_EQ(pArray->size(), 3u);
    ASSERT_EQ(m_view.m_hints.size(), 1u);
    EXPECT_EQ(m_view.m_hints[0].second, (*pArray)[1]);
}

TEST_F(PageTransactionTest, MovingAGuidelineAndUndoingPutsItBack)
{
    CGuidelineArray* pArray = m_doc.GetHandoutGuidelines();
    CShowDoc::AddGuideline(pArray, 0, 500);
    // Dragged from 500 to 700: the views already show it there.
    CGuidelineTransaction move(CGuidelineTransaction::TypeMove, 0, 700, -200, pArray, 0, &m_doc);
    EXPECT_EQ(move.GetPosition(), 700);
    EXPECT_EQ(move.GetDelta(), -200);
    EXPECT_EQ(move.Do(nullptr), 1);
    ASSERT_EQ(pArray->size(), 1u);
    EXPECT_EQ(pArray->front()->GetPosition(), 700);
    EXPECT_TRUE(m_view.m_hints.empty());

    EXPECT_EQ(move.Undo(nullptr), 1);
    ASSERT_EQ(pArray->size(), 1u);
    EXPECT_EQ(pArray->front()->GetPosition(), 500);
    // The guideline at its old place (before it went), then at its new one.
    ASSERT_EQ(m_view.m_hints.size(), 2u);
    EXPECT_NE(m_view.m_hints[0].second, nullptr);
    EXPECT_EQ(m_view.m_hints[1].second, pArray->front());
    m_view.m_hints.clear();

    // A redo updates the views.
    EXPECT_EQ(move.Do(nullptr), 1);
    EXPECT_EQ(pArray->front()->GetPosition(), 700);
    EXPECT_EQ(m_view.m_hints.size(), 2u);
}

TEST_F(PageTransactionTest, GuidelineTransactionsFailWithoutTheirArrayOrDocument)
{
    CGuidelineTransaction add(CGuidelineTransaction::TypeAdd, 1, 500, 0, nullptr, 1, &m_doc);
    EXPECT_EQ(add.Do(nullptr), 0);
    CGuidelineTransaction remove(CGuidelineTransaction::TypeRemove, 1, 500, 0, nullptr, 1, &m_doc);
    EXPECT_EQ(remove.Do(nullptr), 0);
    // Nor without their document.
    CGuidelineTransaction lone(CGuidelineTransaction::TypeAdd, 1, 500, 0, m_doc.GetSlideGuidelines(), 1, nullptr);
    EXPECT_EQ(lone.Do(nullptr), 0);
    EXPECT_TRUE(m_doc.GetSlideGuidelines()->empty());
}

// ---------------------------------------------------------------------------------------------
// The page background fill

// Accepts or cancels, recording what it was asked.
class TestFillEditor : public CPageFillEditor {
public:
    explicit TestFillEditor(BOOL bAccept) : m_bAccept(bAccept) {}
    BOOL Edit(WFillHandle* pFill, int nFillType, SIZE tile, HWND /*hParent*/) override
    {
        m_pEdited = pFill;
        m_nFillType = nFillType;
        m_tile = tile;
        return m_bAccept;
    }
    CDrawObject* NewRectangle(const WorldRect& rect, WOutlineHandle* pOutline) override
    {
        delete pOutline;
        m_pRectangle = m_bMakeRectangle ? new TestContent(rect) : nullptr;
        return m_pRectangle;
    }

    BOOL m_bAccept;
    bool m_bMakeRectangle = true;
    WFillHandle* m_pEdited = nullptr;
    int m_nFillType = 0;
    SIZE m_tile = {0, 0};
    TestContent* m_pRectangle = nullptr;
};

TEST_F(PageTransactionTest, AnAcceptedFillBecomesThePagesFillFrameInItsOwnStep)
{
    CPageFrame* pSlide = m_doc.GetSlide(0);
    TestFillEditor editor(TRUE);
    int nSteps = UndoCount();
    ASSERT_EQ(SetPageBackgroundFill(&m_view, pSlide, 5, editor), 1);
    EXPECT_EQ(editor.m_nFillType, 11);
    EXPECT_EQ(editor.m_tile.cx, 256);
    EXPECT_EQ(editor.m_tile.cy, 256);
    EXPECT_EQ(UndoCount(), nSteps + 1);
    CDrawObjectFrame* pFill = pSlide->GetFillFrame();
    ASSERT_NE(pFill, nullptr);
    EXPECT_EQ(pFill->GetContent(), editor.m_pRectangle);
    WorldRect rect;
    pFill->GetRectAtTime(&rect, nullptr);
    EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<LONG>{-2, 2, 2, -2}));

    // Undone, the page has no fill frame again; kind 0 takes it away in a step too.
    ASSERT_TRUE(m_doc.Undo(nullptr));
    EXPECT_EQ(pSlide->GetFillFrame(), nullptr);
    ASSERT_TRUE(m_doc.Redo(nullptr));
    EXPECT_EQ(pSlide->GetFillFrame(), pFill);
    EXPECT_EQ(SetPageBackgroundFill(&m_view, pSlide, 0, editor), 1);
    EXPECT_EQ(pSlide->GetFillFrame(), nullptr);
    EXPECT_EQ(UndoCount(), nSteps + 2);
}

TEST_F(PageTransactionTest, ACancelledFillEditorLeavesTheHistoryAndItsRedoStepsAlone)
{
    CPageFrame* pSlide = m_doc.GetSlide(0);
    TestFillEditor accept(TRUE);
    ASSERT_EQ(SetPageBackgroundFill(&m_view, pSlide, 1, accept), 1);
    EXPECT_EQ(accept.m_nFillType, 1);
    ASSERT_TRUE(m_doc.Undo(nullptr));
    int nSteps = UndoCount();
    ASSERT_EQ(RedoCount(), 1);

    TestFillEditor cancel(FALSE);
    EXPECT_EQ(SetPageBackgroundFill(&m_view, pSlide, 3, cancel), 0);
    EXPECT_EQ(cancel.m_nFillType, 7);
    EXPECT_EQ(cancel.m_pRectangle, nullptr);
    EXPECT_EQ(UndoCount(), nSteps);
    EXPECT_EQ(RedoCount(), 1);
    EXPECT_EQ(pSlide->GetFillFrame(), nullptr);
    ASSERT_TRUE(m_doc.Redo(nullptr));
    EXPECT_NE(pSlide->GetFillFrame(), nullptr);
}

TEST_F(PageTransactionTest, BackgroundFillKindsAndMissingArguments)
{
    CPageFrame* pSlide = m_doc.GetSlide(0);
    const struct {
        int nKind;
        int nFillType;
    } kinds[] = {{1, 1}, {2, 2}, {3, 7}, {4, 9}, {5, 11}, {6, 10}};
    for (const auto& k : kinds) {
        TestFillEditor editor(FALSE);
        EXPECT_EQ(SetPageBackgroundFill(&m_view, pSlide, k.nKind, editor), 0);
        EXPECT_EQ(editor.m_nFillType, k.nFillType) << k.nKind;
        EXPECT_EQ(editor.m_tile.cx, k.nKind == 5 ? 256 : 0) << k.nKind;
    }
    int nSteps = UndoCount();
    TestFillEditor editor(TRUE);
    EXPECT_EQ(SetPageBackgroundFill(&m_view, pSlide, 7, editor), 1);
    EXPECT_EQ(editor.m_pEdited, nullptr);
    EXPECT_EQ(UndoCount(), nSteps);
    // Without a rectangle to carry the fill, nothing changes and no step is opened.
    editor.m_bMakeRectangle = false;
    EXPECT_EQ(SetPageBackgroundFill(&m_view, pSlide, 2, editor), 0);
    EXPECT_EQ(pSlide->GetFillFrame(), nullptr);
    EXPECT_EQ(UndoCount(), nSteps);
    editor.m_pEdited = nullptr;
    EXPECT_EQ(SetPageBackgroundFill(nullptr, pSlide, 1, editor), 0);
    EXPECT_EQ(SetPageBackgroundFill(&m_view, nullptr, 1, editor), 0);
    HintView lone;
    EXPECT_EQ(SetPageBackgroundFill(&lone, pSlide, 1, editor), 0);
    EXPECT_EQ(editor.m_pEdited, nullptr);
}

} // namespace
