// Drag and drop in the outline view: slides and body paragraphs dragged within the outline as
// one undo step, the feedback of a drag, Escape, and text, text files and slides dropped from
// elsewhere.
#include "tests/views/outlineviewtest.h"

#include "document/clipformats.h"
#include "document/grouppageframe.h"
#include "document/transactionmanager.h"
#include "graphics/transactionlist.h"
#include "platform/framework/oledata.h"
#include "platform/framework/oledragdrop.h"
#include "platform/system/globalmem.h"
#include "platform/window/display.h"
#include "platform/window/dropfiles.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"
#include "tests/support/tempdir.h"
#include "views/showtool.h"
#include "views/viewids.h"

#include <cstring>

namespace viewtest {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

class OutlineDropTest : public OutlineViewTest {
protected:
    void SetUp() override
    {
        OutlineViewTest::SetUp();
        m_pView = ShowOutline();
        ASSERT_NE(m_pView, nullptr);
        m_pStory = m_pView->GetStory();
    }

    // The client point at the start of a paragraph's first line, a pixel below its top.
    POINT ParagraphTop(LONG nPara)
    {
        LONG top = 0, bottom = 0;
        m_pStory->LineExtent(OutlinePos{nPara, 0}, &top, &bottom);
        POINT at{m_pStory->PointOf(OutlinePos{nPara, 0}).x, top};
        m_pView->LPtoDP(&at);
        at.y += 1;
        return at;
    }
    // The client point on a paragraph's baseline at an offset.
    POINT OnText(LONG nPara, LONG nOffset)
    {
        POINT at = m_pStory->PointOf(OutlinePos{nPara, nOffset});
        m_pView->LPtoDP(&at);
        at.y -= 2;
        return at;
    }
    // Beside a title in the margin.
    POINT InMargin(LONG nPara) { return POINT{m_pView->GetMarginWidth() / 2, OnText(nPara, 0).y}; }
    POINT Screen(POINT client)
    {
        m_pView->ClientToScreen(&client);
        return client;
    }
    // A press at `from`, moves past the drag distance and on to `to`, and the release there,
    // with Ctrl held throughout for a copy; with bEscape the drag is cancelled before the
    // release.
    void Drag(POINT from, POINT to, bool bCopy = false, bool bEscape = false)
    {
        testing_support::PassDoubleClickTime();
        const POINT a = Screen(from);
        const POINT b = Screen(to);
        if (bCopy)
            platform::WinInjectKey(VK_CONTROL, true);
        platform::WinInjectMouseMove(a.x, a.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, a.x, a.y);
        platform::WinInjectMouseMove(a.x, a.y + 8);
        platform::WinInjectMouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
        platform::WinInjectMouseMove(b.x, b.y);
        if (bEscape)
            testing_support::KeyStroke(VK_ESCAPE);
        platform::WinInjectMouseButton(VK_LBUTTON, false, b.x, b.y);
        if (bCopy)
            platform::WinInjectKey(VK_CONTROL, false);
        Pump();
    }
    std::vector<std::string> Paragraphs() const
    {
        std::vector<std::string> texts;
        for (LONG p = 0; p < m_pStory->ParagraphCount(); ++p)
            texts.emplace_back(static_cast<LPCSTR>(m_pStory->Text(p)));
        return texts;
    }
    WTransaction* NewestStep() const
    {
        return m_pDoc->GetTransactionManager()->GetGraphicsList()->GetCurrent();
    }
    std::vector<CPageFrame*> Slides() const
    {
        std::vector<CPageFrame*> slides;
        for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
            slides.push_back(m_pDoc->GetSlide(i));
        return slides;
    }
    // The data dropped on the view from another window at a client point, through the view's
    // drag messages; the effect the view proposed at the enter.
    DWORD DropFromElsewhere(COleDataSource* pSource, POINT client, DWORD dwEffect)
    {
        COleDataObject data;
        data.Attach(pSource);
        const DWORD dwProposed = m_pView->OnDragEnter(&data, 0, CPoint(client));
        if (dwProposed != DROPEFFECT_NONE) {
            m_pView->OnDragOver(&data, 0, CPoint(client));
            m_pView->OnDrop(&data, dwEffect, CPoint(client));
        } else {
            m_pView->OnDragLeave();
        }
        Pump();
        return dwProposed;
    }
    static HGLOBAL GlobalText(const char* text)
    {
        const size_t n = std::strlen(text) + 1;
        HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, n);
        std::memcpy(::GlobalLock(hText), text, n);
        ::GlobalUnlock(hText);
        return hText;
    }

    COutlineView* m_pView = nullptr;
    COutlineText* m_pStory = nullptr;
};

// The story: 0 "Views", 1 "Budget", 2 "Costs" (level 0), 3 "Rent" (level 1), 4 "Plans".

TEST_F(OutlineDropTest, ASlideDraggedInTheMarginBeforeTheFirstMovesWithItsPicturesInOneStep)
{
    const std::vector<CPageFrame*> before = Slides();
    const int nViewsChildren = before[0]->GetChildCount();
    ClickAt(m_pView, [&] {
        POINT world = InMargin(4);
        m_pView->DPtoLP(&world);
        return world;
    }());
    ASSERT_TRUE(m_pStory->HasSelection());
    WTransaction* pOldStep = NewestStep();

    Drag(InMargin(4), ParagraphTop(0));
    SavePng("moved");
    EXPECT_EQ(Slides(), (std::vector<CPageFrame*>{before[2], before[0], before[1]}));
    EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"Plans", "Views", "Budget", "Costs", "Rent"}));
    EXPECT_EQ(before[0]->GetChildCount(), nViewsChildren);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPlain);
    EXPECT_EQ(m_pView->GetCurrentTool()->GetToolType(), ToolPlain);
    ASSERT_NE(NewestStep(), pOldStep);
    EXPECT_EQ(NewestStep()->GetNameId(), COutlineView::kUndoDragMove);

    Command(m_pView, ID_EDIT_UNDO);
    EXPECT_EQ(Slides(), before);
    EXPECT_EQ(NewestStep(), pOldStep);
    EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"Views", "Budget", "Costs", "Rent", "Plans"}));
}

TEST_F(OutlineDropTest, BodyParagraphsDraggedAfterTheLastTitleBecomeItsBody)
{
    m_pStory->SetSelection(OutlinePos{2, 0}, OutlinePos{3, 4});
    WTransaction* pOldStep = NewestStep();
    POINT below = OnText(4, 5);
    below.y += 12;
    Drag(OnText(2, 2), below);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "Plans"}));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"", "", "Costs\r\tRent"}));
    EXPECT_EQ(m_pStory->Level(4), 1);

    Command(m_pView, ID_EDIT_UNDO);
    EXPECT_EQ(NewestStep(), pOldStep);
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"", "Costs\r\tRent", ""}));
}

TEST_F(OutlineDropTest, ACtrlDragCopiesTheSlideWithItsPictures)
{
    const std::vector<CPageFrame*> before = Slides();
    m_pStory->SetSelection(OutlinePos{0, 0}, OutlinePos{0, 5});
    POINT below = OnText(4, 5);
    below.y += 12;
    Drag(OnText(0, 2), below, true);
    ASSERT_EQ(m_pDoc->GetSlideCount(), 4);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "Plans", "Views"}));
    CPageFrame* pCopy = m_pDoc->GetSlide(3);
    EXPECT_NE(pCopy, before[0]);
    EXPECT_EQ(pCopy->GetChildCount(), before[0]->GetChildCount());
    // The original stays, selected.
    EXPECT_EQ(m_pDoc->GetSlide(0), before[0]);
    EXPECT_TRUE(m_pStory->HasSelection());

    Command(m_pView, ID_EDIT_UNDO);
    EXPECT_EQ(Slides(), before);
}

// Escape, and a drop back onto the dragged paragraphs, leave the outline, the slides, the undo
// history and the window as they were.
TEST_F(OutlineDropTest, EscapeOrADropOntoTheSelectionLeavesNothing)
{
    struct Case {
        const char* name;
        bool bEscape;
        LONG nTo; // paragraph whose text the drag ends on
    };
    const Case cases[] = {
        {"escape over another slide", true, 0},
        {"dropped onto itself", false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pStory->SetSelection(OutlinePos{4, 0}, OutlinePos{4, 5});
        m_pView->Invalidate(FALSE);
        Pump();
        const std::vector<CPageFrame*> before = Slides();
        WTransaction* pOldStep = NewestStep();
        Drag(OnText(4, 1), OnText(c.nTo, 3), false, c.bEscape);
        EXPECT_EQ(Slides(), before);
        EXPECT_EQ(Paragraphs(),
                  (std::vector<std::string>{"Views", "Budget", "Costs", "Rent", "Plans"}));
        EXPECT_EQ(NewestStep(), pOldStep);
        EXPECT_EQ(m_pView->GetDropMarkerY(), kOutlineNoCaret);
        EXPECT_EQ(m_pView->GetCurrentTool()->GetToolType(), ToolPlain);
        // No marker is left on the screen: the row of the first title's baseline, where the
        // marker stood before the Escape, is white right of its text and in the margin.
        const int y = OnText(0, 0).y + 2;
        EXPECT_EQ(PixelAtDevice(m_pView, POINT{600, y}), kWhite);
        EXPECT_EQ(PixelAtDevice(m_pView, POINT{m_pView->GetMarginWidth() - 8, y}), kWhite);
    }
}

TEST_F(OutlineDropTest, TheMarkerFollowsTheParagraphNearestThePointer)
{
    // Near a paragraph's top the pointer is nearer the end of the one before.
    struct Case {
        const char* name;
        POINT client;
        LONG nTarget;
    };
    const Case cases[] = {
        {"top of the first title", ParagraphTop(0), -1},
        {"on the first title", OnText(0, 2), 0},
        {"top of a body paragraph", ParagraphTop(3), 2},
        {"on a body paragraph", OnText(3, 2), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT world = c.client;
        m_pView->DPtoLP(&world);
        EXPECT_EQ(m_pView->DropTargetParagraph(world), c.nTarget);
    }
    // The marker is a grey line three pixels wide drawn exclusive-or at the target's end.
    POINT world = OnText(1, 2);
    m_pView->DPtoLP(&world);
    m_pView->DrawDropMarker(&world);
    Pump();
    POINT line{0, m_pStory->PointOf(OutlinePos{1, 6}).y};
    m_pView->LPtoDP(&line);
    for (int dy : {-1, 0, 1})
        EXPECT_EQ(PixelAtDevice(m_pView, POINT{600, line.y + dy}), RGB(128, 128, 128)) << dy;
    EXPECT_EQ(PixelAtDevice(m_pView, POINT{600, line.y + 3}), kWhite);
    // Over the margin too.
    EXPECT_EQ(PixelAtDevice(m_pView, POINT{m_pView->GetMarginWidth() - 8, line.y}),
              RGB(128, 128, 128));
    m_pView->DrawDropMarker(nullptr);
    Pump();
    EXPECT_EQ(PixelAtDevice(m_pView, POINT{600, line.y}), kWhite);
}

TEST_F(OutlineDropTest, TextFromElsewhereMakesParagraphsAndSlidesAtTheDropPoint)
{
    WTransaction* pOldStep = NewestStep();
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, GlobalText("Alpha\r\n\tBeta\r\nGamma"));
    EXPECT_EQ(DropFromElsewhere(&source, OnText(4, 5), DROPEFFECT_COPY), DROPEFFECT_MOVE);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "PlansAlpha", "Gamma"}));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"", "Costs\r\tRent", "Beta", ""}));
    ASSERT_NE(NewestStep(), pOldStep);
    EXPECT_EQ(NewestStep()->GetNameId(), COutlineView::kUndoDrop);
    EXPECT_EQ(m_pView->GetCurrentTool()->GetToolType(), ToolPlain);
    Command(m_pView, ID_EDIT_UNDO);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "Plans"}));
}

TEST_F(OutlineDropTest, ATextDragShowsACaretWhereTheTextWouldGoUntilItLeaves)
{
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, GlobalText("Other"));
    COleDataObject data;
    data.Attach(&source);
    const POINT at = OnText(4, 5);
    POINT caret = m_pStory->PointOf(OutlinePos{4, 5});
    m_pView->LPtoDP(&caret);
    const POINT inside{caret.x, caret.y - 4};
    ASSERT_EQ(PixelAtDevice(m_pView, inside), kWhite);
    EXPECT_EQ(m_pView->OnDragEnter(&data, 0, CPoint(at)), static_cast<DWORD>(DROPEFFECT_MOVE));
    m_pView->OnDragOver(&data, 0, CPoint(at));
    Pump();
    EXPECT_EQ(PixelAtDevice(m_pView, inside), kBlack);
    // The caret of the outline itself stays where it was.
    EXPECT_EQ(m_pStory->Caret(), (OutlinePos{0, 0}));
    m_pView->OnDragLeave();
    Pump();
    EXPECT_EQ(PixelAtDevice(m_pView, inside), kWhite);
    EXPECT_EQ(m_pView->GetCurrentTool()->GetToolType(), ToolPlain);
}

TEST_F(OutlineDropTest, TextFromElsewhereOntoTheSelectionKeepsTheSelectedText)
{
    m_pStory->SetSelection(OutlinePos{1, 0}, OutlinePos{1, 6});
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, GlobalText("Other"));
    // A move proposed by the other window takes nothing from this one.
    DropFromElsewhere(&source, OnText(4, 5), DROPEFFECT_MOVE);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "PlansOther"}));
}

TEST_F(OutlineDropTest, DroppedFilesAreReadOnlyWhenTheirNameEndsInTxt)
{
    const std::string dir = testing_support::TestTempDir();
    struct Case {
        const char* name;
        const char* file;
        DWORD dwProposed;
        const char* lastTitle;
    };
    const Case cases[] = {
        {"lower case", "notes.txt", DROPEFFECT_MOVE, "PlansOne"},
        {"mixed case", "more.tXT", DROPEFFECT_MOVE, "PlansOneOne"},
        {"another kind", "notes.doc", DROPEFFECT_NONE, "PlansOneOne"},
        {"a missing file", "gone.txt", DROPEFFECT_MOVE, "PlansOneOne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.file;
        if (std::strcmp(c.file, "gone.txt") != 0)
            testing_support::WriteHostFile(path, "One");
        COleDataSource source;
        source.CacheGlobalData(CF_HDROP, platform::DropFilesCreate({path}, POINT{0, 0}));
        EXPECT_EQ(DropFromElsewhere(&source, OnText(4, m_pStory->Length(4)), DROPEFFECT_COPY),
                  c.dwProposed);
        EXPECT_EQ(Titles().back(), c.lastTitle);
    }
}

TEST_F(OutlineDropTest, CopiedSlidesDroppedFromElsewhereArriveAfterTheTargetParagraph)
{
    // The slide data a drag of "Rent" and the "Plans" slide carries: the lone body paragraph
    // on a carrier slide, then the slide.
    m_pStory->SetSelection(OutlinePos{3, 0}, OutlinePos{4, 5});
    COleDataSource source;
    m_pView->CopySlidesToDataSource(&source);
    RegisterFrameClipboardFormats();
    ASSERT_TRUE(source.HasFormat(static_cast<CLIPFORMAT>(FrameClipboardFormats().nSlide)));
    m_pStory->SetCaret(0, 0);
    const std::vector<CPageFrame*> before = Slides();
    WTransaction* pOldStep = NewestStep();

    // Dropped on the first title: "Rent" joins its body, the copy of "Plans" follows.
    DropFromElsewhere(&source, OnText(0, 2), DROPEFFECT_COPY);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Plans", "Budget", "Plans"}));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"\tRent", "", "Costs\r\tRent", ""}));
    EXPECT_EQ(m_pDoc->GetSlide(0), before[0]);
    EXPECT_EQ(m_pDoc->GetSlideCount(), 4);
    ASSERT_NE(NewestStep(), pOldStep);
    Command(m_pView, ID_EDIT_UNDO);
    EXPECT_EQ(Slides(), before);
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"", "Costs\r\tRent", ""}));
}

TEST_F(OutlineDropTest, SlidesMovedToAnotherOutlineWindowLeaveThisOne)
{
    CFrameWnd* pOther = OpenFrame(m_pDoc, RUNTIME_CLASS(COutlineView), CRect(660, 0, 1260, 480));
    ASSERT_NE(pOther, nullptr);
    const HWND hOther = pOther->GetSafeHwnd();
    Pump();
    auto* pTarget = dynamic_cast<COutlineView*>(pOther->GetActiveView());
    ASSERT_NE(pTarget, nullptr);
    CPageFrame* pViews = m_pDoc->GetSlide(0);
    // "Plans" chosen in the margin of this window and dragged to the top of the other's.
    POINT world = InMargin(4);
    m_pView->DPtoLP(&world);
    ClickAt(m_pView, world);
    LONG top = 0, bottom = 0;
    pTarget->GetStory()->LineExtent(OutlinePos{0, 0}, &top, &bottom);
    POINT drop{pTarget->GetMarginWidth() + 20, top};
    pTarget->LPtoDP(&drop);
    drop.y += 1;
    pTarget->ClientToScreen(&drop);
    m_pView->ScreenToClient(&drop);
    Drag(InMargin(4), drop);

    EXPECT_EQ(Titles(), (std::vector<std::string>{"Plans", "Views", "Budget"}));
    EXPECT_EQ(m_pDoc->GetSlide(1), pViews);
    EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"Plans", "Views", "Budget", "Costs", "Rent"}));
    if (::IsWindow(hOther))
        ::DestroyWindow(hOther);
    Pump();
}

// Copy offers the slides the selection covers; paste puts them at the caret, between the parts
// of its paragraph, as one step.
TEST_F(OutlineDropTest, CopiedSlidesArePastedAtTheCaretInOneStep)
{
    struct Case {
        const char* name;
        OutlinePos copyFrom, copyTo;
        OutlinePos caret;
        std::vector<std::string> titles;
        std::vector<std::string> bodies;
    };
    const Case cases[] = {
        {"a slide after a title", {0, 0}, {0, 5}, {4, 5},
         {"Views", "Budget", "Plans", "Views"}, {"", "Costs\r\tRent", "", ""}},
        {"before a title", {4, 0}, {4, 5}, {1, 0},
         {"Views", "Plans", "Budget", "Plans"}, {"", "", "Costs\r\tRent", ""}},
        {"a body paragraph inside another", {3, 0}, {3, 4}, {2, 2},
         {"Views", "Budget", "Plans"}, {"", "Co\r\tRent\rsts\r\tRent", ""}},
        {"a title and body inside a title", {1, 0}, {3, 4}, {4, 2},
         {"Views", "Budget", "Pl", "Budget", "ans"},
         {"", "Costs\r\tRent", "", "Costs\r\tRent", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CPageFrame*> before = Slides();
        const int nViewsChildren = before[0]->GetChildCount();
        m_pStory->SetSelection(c.copyFrom, c.copyTo);
        Command(m_pView, ID_EDIT_COPY);
        m_pStory->SetCaret(c.caret.para, c.caret.offset);
        WTransaction* pOldStep = NewestStep();
        Command(m_pView, ID_EDIT_PASTE);
        EXPECT_EQ(Titles(), c.titles);
        EXPECT_EQ(Bodies(), c.bodies);
        // A copied slide keeps its pictures.
        for (CPageFrame* pSlide : Slides()) {
            if (pSlide != before[0] && TextOf(pSlide->GetTitleFrame()) == "Views") {
                EXPECT_EQ(pSlide->GetChildCount(), nViewsChildren);
            }
        }
        ASSERT_NE(NewestStep(), pOldStep);
        EXPECT_EQ(NewestStep()->GetNameId(), COutlineView::kUndoPaste);
        Command(m_pView, ID_EDIT_UNDO);
        EXPECT_EQ(Slides(), before);
        EXPECT_EQ(Paragraphs(),
                  (std::vector<std::string>{"Views", "Budget", "Costs", "Rent", "Plans"}));
    }
}

// A paste over a selection that would take a slide with pictures asks first; cancelled, it
// changes nothing and leaves no step behind.
TEST_F(OutlineDropTest, APasteWhoseDeletionIsCancelledLeavesNoStep)
{
    m_pStory->SetSelection(OutlinePos{4, 0}, OutlinePos{4, 5});
    Command(m_pView, ID_EDIT_COPY);
    const std::vector<CPageFrame*> before = Slides();
    WTransaction* pOldStep = NewestStep();
    // The first slide, which holds pictures, chosen as a whole slide in the margin.
    ClickAt(m_pView, POINT{-m_pView->GetZoom() / 4, m_pView->GetEntry(0)->m_nTitlePosition});
    platform::WinTestAnswerMessageBox(nullptr, IDCANCEL);
    Command(m_pView, ID_EDIT_PASTE);
    EXPECT_EQ(Slides(), before);
    EXPECT_EQ(NewestStep(), pOldStep);
    EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"Views", "Budget", "Costs", "Rent", "Plans"}));
}

} // namespace
} // namespace viewtest
