// The outline view: the outline it builds and paints from the slides, keyboard editing written
// back into the slides' title and body objects as undo steps, and the structural edits (new,
// joined, promoted, demoted and moved slides).
#include "tests/views/outlineviewtest.h"

#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "foundation/res.h"
#include "objects/textservices.h"
#include "platform/framework/doctemplate.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"
#include "platform/window/display.h"
#include "platform/window/menu.h"
#include "platform/window/testhooks.h"
#include "tests/text/textfixture.h"
#include "tools/contextmenutool.h"
#include "views/backgroundview.h"
#include "views/handoutview.h"
#include "views/layoutview.h"
#include "views/masterview.h"
#include "views/outlinenotesview.h"
#include "views/outlinetext.h"
#include "views/outlineview.h"
#include "views/slideview.h"
#include "views/sorterview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace viewtest {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST_F(OutlineViewTest, EntriesMapParagraphsToSlides)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    ASSERT_EQ(pView->GetEntryCount(), 3);
    ASSERT_EQ(pStory->ParagraphCount(), 5);
    const char* texts[] = {"Views", "Budget", "Costs", "Rent", "Plans"};
    const LONG levels[] = {-1, -1, 0, 1, -1};
    for (LONG p = 0; p < 5; ++p) {
        EXPECT_STREQ(static_cast<LPCSTR>(pStory->Text(p)), texts[p]) << p;
        EXPECT_EQ(pStory->Level(p), levels[p]) << p;
    }
    EXPECT_EQ(pView->GetEntry(1)->m_nBodyCount, 2);
    EXPECT_EQ(pView->FirstParagraphOfEntry(2), 4);
    EXPECT_EQ(pView->FirstBodyParagraph(1), 2);
    EXPECT_EQ(pView->LastBodyParagraph(1), 3);
    EXPECT_EQ(pView->FirstBodyParagraph(0), -1);
    EXPECT_EQ(pView->EntryOfParagraph(3), 1);
    EXPECT_EQ(pView->EntryOfParagraph(99), 0);
    EXPECT_TRUE(pView->IsBodyParagraph(3));
    EXPECT_FALSE(pView->IsBodyParagraph(4));
    // The caret starts at the current slide's title.
    EXPECT_EQ(pStory->Caret().para, 0);
}

TEST_F(OutlineViewTest, PaintsTitlesBodiesNumbersAndIcons)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    SavePng("outline");
    COutlineText* pStory = pView->GetStory();
    const int margin = pView->GetMarginWidth();
    ASSERT_GT(margin, 0);
    // The separator runs one pixel left of world x = 0 down the whole window.
    EXPECT_EQ(PixelAtDevice(pView, POINT{margin - 1, 200}), kBlack);
    EXPECT_EQ(PixelAtDevice(pView, POINT{margin - 2, 200}), kWhite);
    for (LONG p = 0; p < pStory->ParagraphCount(); ++p) {
        // Some ink lies on each line between its start and its end, and none after it.
        POINT start = pStory->PointOf(OutlinePos{p, 0});
        POINT end = pStory->PointOf(OutlinePos{p, pStory->Length(p)});
        pView->LPtoDP(&start);
        pView->LPtoDP(&end);
        int ink = 0;
        for (int x = start.x; x < end.x; ++x)
            for (int y = start.y - 8; y < start.y; ++y)
                ink += PixelAtDevice(pView, POINT{x, y}) == kBlack;
        EXPECT_GT(ink, 3) << "paragraph " << p;
        for (int y = start.y - 8; y < start.y + 2; ++y)
            EXPECT_EQ(PixelAtDevice(pView, POINT{end.x + 6, y}), kWhite) << p;
        // Body paragraphs stand half an inch a level right of the margin.
        const LONG level = pStory->Level(p);
        if (level >= 0) {
            POINT indent{(level + 1) * kOutlineLevelIndent, 0};
            POINT zero{0, 0};
            pView->LPtoDP(&indent);
            pView->LPtoDP(&zero);
            EXPECT_GE(start.x - margin, indent.x - zero.x - 1) << p;
            for (int x = margin + 1; x < start.x - 1; ++x)
                EXPECT_EQ(PixelAtDevice(pView, POINT{x, start.y - 3}), kWhite) << p << " x " << x;
        }
    }
    // Each title has its number and its icon in the margin, the icon's bottom edge on the
    // title's baseline.
    for (int i = 0; i < pView->GetEntryCount(); ++i) {
        POINT base{0, pView->GetEntry(i)->m_nTitlePosition};
        pView->LPtoDP(&base);
        EXPECT_EQ(PixelAtDevice(pView, POINT{margin / 2, base.y - 1}), kBlack) << i;
        EXPECT_EQ(PixelAtDevice(pView, POINT{margin / 2 + 1, base.y - 1}), kBlack) << i;
        int ink = 0;
        for (int x = 0; x < margin / 2; ++x)
            for (int y = base.y - 10; y < base.y; ++y)
                ink += PixelAtDevice(pView, POINT{x, y}) == kBlack;
        EXPECT_GT(ink, 3) << "number " << i;
    }
}

TEST_F(OutlineViewTest, TitleTypedInOutlineShowsInSlideViewAndUndoRestoresIt)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    const LONG title = pView->FirstParagraphOfEntry(1);
    ClickAt(pView, pStory->PointOf(OutlinePos{title, pStory->Length(title)}));
    EXPECT_EQ(pView->GetCurrentEntryIndex(), 1);
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 1);
    // Letters wait for a word's end or a key command before they reach the slide.
    Type("ing");
    EXPECT_TRUE(pView->IsTypingPending());
    EXPECT_EQ(Titles()[1], "Budget");
    Key(VK_END);
    EXPECT_FALSE(pView->IsTypingPending());
    EXPECT_EQ(Titles()[1], "Budgeting");
    SavePng("typed");

    // A slide view of the same presentation beside the outline shows the new title.
    CFrameWnd* pSlideFrame = nullptr;
    CSlideView* pSlideView = OpenSlideView(&pSlideFrame);
    ASSERT_NE(pSlideView, nullptr);
    CPageFrame* pShown = pSlideView->GetActivePage();
    ASSERT_EQ(pShown, m_pDoc->GetSlide(1));
    EXPECT_EQ(TextOf(pShown->GetTitleFrame()), "Budgeting");

    // Undo in the outline gives the slide its old title back, and the outline shows it.
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(TextOf(pSlideView->GetActivePage()->GetTitleFrame()), "Budget");
    EXPECT_STREQ(static_cast<LPCSTR>(pView->GetStory()->Text(title)), "Budget");
    Command(pView, ID_EDIT_REDO);
    EXPECT_EQ(TextOf(pShown->GetTitleFrame()), "Budgeting");
    pSlideFrame->DestroyWindow();
    Pump();
}

// With a face to measure and draw with, the slides' texts are drawn: what the outline writes
// back shows in a slide view's pixels.
class OutlineDrawnTextTest : public OutlineViewTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        // A fresh text environment, made while the face is there.
        ASSERT_TRUE(TextServicesShutdown());
        OutlineViewTest::SetUp();
    }
    void TearDown() override
    {
        OutlineViewTest::TearDown();
        TextServicesShutdown();
    }
    // The dark pixels (text) of the slide view inside the world rectangle.
    int InkIn(CShowView* pView, const WorldRect& rect)
    {
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        for (POINT& corner : corners) {
            pView->LPtoDP(&corner);
            pView->ClientToScreen(&corner);
        }
        HDC hdc = GetDCEx(nullptr, nullptr, DCX_LOCKWINDOWUPDATE);
        int ink = 0;
        for (LONG y = std::min(corners[0].y, corners[1].y); y < std::max(corners[0].y, corners[1].y); ++y)
            for (LONG x = std::min(corners[0].x, corners[1].x); x < std::max(corners[0].x, corners[1].x); ++x) {
                const COLORREF c = GetPixel(hdc, x, y);
                if (GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128)
                    ++ink;
            }
        ReleaseDC(nullptr, hdc);
        return ink;
    }

    // The view's client pixels inside a client rectangle, as the screen shows them.
    static std::vector<COLORREF> PixelsIn(CWnd* pView, const RECT& rect)
    {
        POINT corner{rect.left, rect.top};
        pView->ClientToScreen(&corner);
        HDC hdc = GetDCEx(nullptr, nullptr, DCX_LOCKWINDOWUPDATE);
        std::vector<COLORREF> pixels;
        for (LONG y = 0; y < rect.bottom - rect.top; ++y)
            for (LONG x = 0; x < rect.right - rect.left; ++x)
                pixels.push_back(GetPixel(hdc, corner.x + x, corner.y + y));
        ReleaseDC(nullptr, hdc);
        return pixels;
    }

    texttest::FontListScope m_fonts{{{"Liberation Sans"}}};
};

// Every view kind repainted in part, away from its top left corner, shows there what it shows
// painted whole: the part's world rectangle is taken in the window's mapping, and what a view
// places in device units (the outline's slide icons) lands where the window has it.
TEST_F(OutlineDrawnTextTest, EveryViewKindPartialRepaintMatchesWholeRepaint)
{
    // The thumbnail views paint their cells over the erased background, as any repaint the
    // window system or the views themselves ask for erases it; the others paint every pixel.
    struct Kind {
        const char* name;
        CRuntimeClass* pClass;
        BOOL bErase;
    };
    const Kind kinds[] = {
        {"slide", RUNTIME_CLASS(CSlideView), FALSE},
        {"background", RUNTIME_CLASS(CBackgroundView), FALSE},
        // The fixture has no master page: the master view shows the bare desktop.
        {"master without its page", RUNTIME_CLASS(CMasterView), FALSE},
        {"speaker notes", RUNTIME_CLASS(CSpeakerView), FALSE},
        {"handout", RUNTIME_CLASS(CHandoutView), FALSE},
        {"slide layout", RUNTIME_CLASS(CSlideLayoutView), FALSE},
        {"handout layout", RUNTIME_CLASS(CHandoutLayoutView), FALSE},
        {"speaker-notes layout", RUNTIME_CLASS(CSpeakerNoteLayoutView), FALSE},
        {"outline", RUNTIME_CLASS(COutlineView), FALSE},
        {"speaker-notes outline", RUNTIME_CLASS(CSpeakerNotesOutlineView), FALSE},
        {"sorter", RUNTIME_CLASS(CSorterView), TRUE},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CShowView* pView = Show(kind.pClass);
        ASSERT_NE(pView, nullptr);
        pView->SetFocus();
        Pump();
        RECT client;
        pView->GetClientRect(&client);
        ASSERT_GT(client.right, 40);
        ASSERT_GT(client.bottom, 40);
        // A part in the middle; a part away from the corner across the top (where the page
        // views' desktop grey shows beside the page and the outline's first title stands); a
        // part away from both edges across the outline's margin of numbers and icons.
        const RECT parts[] = {
            {client.right / 4, client.bottom / 8, client.right * 3 / 4, client.bottom * 7 / 8},
            {client.right / 2, 0, client.right, client.bottom / 4},
            {7, 5, client.right / 3, client.bottom / 3},
        };
        for (const RECT& part : parts) {
            SCOPED_TRACE(part.left);
            pView->Invalidate(FALSE);
            pView->UpdateWindow();
            Pump();
            const std::vector<COLORREF> whole = PixelsIn(pView, part);
            // The view drew something there: a repaint that drew nothing would leave black.
            ASSERT_LT(std::count(whole.begin(), whole.end(), kBlack),
                      static_cast<std::ptrdiff_t>(whole.size()));
            // The part is blackened on the screen first, so only what its repaint draws remains.
            {
                CClientDC dc(pView);
                dc.FillSolidRect(&part, kBlack);
            }
            pView->InvalidateRect(&part, kind.bErase);
            pView->UpdateWindow();
            Pump();
            const std::vector<COLORREF> repainted = PixelsIn(pView, part);
            ASSERT_EQ(repainted.size(), whole.size());
            size_t differing = 0;
            for (size_t i = 0; i < whole.size(); ++i)
                differing += repainted[i] != whole[i] ? 1 : 0;
            EXPECT_EQ(differing, 0u);
        }
    }
}

TEST_F(OutlineDrawnTextTest, TitleTypedInOutlineShowsInSlideViewPixels)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    const LONG title = pView->FirstParagraphOfEntry(1);
    ClickAt(pView, pStory->PointOf(OutlinePos{title, pStory->Length(title)}));
    Type("ing");
    Key(VK_END);
    ASSERT_EQ(Titles()[1], "Budgeting");

    CFrameWnd* pSlideFrame = nullptr;
    CSlideView* pSlideView = OpenSlideView(&pSlideFrame);
    ASSERT_NE(pSlideView, nullptr);
    ASSERT_EQ(pSlideView->GetActivePage(), m_pDoc->GetSlide(1));
    const int typed = InkIn(pSlideView, kTitleRect);
    SavePng("typed");
    EXPECT_GT(typed, 0);

    // Undo in the outline takes the three letters off the slide view's title again: the view
    // repaints only the title's area, and draws the title into it.
    Command(pView, ID_EDIT_UNDO);
    ASSERT_EQ(Titles()[1], "Budget");
    const int undone = InkIn(pSlideView, kTitleRect);
    EXPECT_GT(undone, 0);
    EXPECT_LT(undone, typed);
    Command(pView, ID_EDIT_REDO);
    EXPECT_EQ(InkIn(pSlideView, kTitleRect), typed);
    pSlideFrame->DestroyWindow();
    Pump();
}

// An underline set in the outline is drawn under the title in the slide view, and goes with
// the outline's undo.
TEST_F(OutlineDrawnTextTest, UnderlineSetInTheOutlineIsDrawnInTheSlideView)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    const LONG title = pView->FirstParagraphOfEntry(1);
    pView->GetStory()->SetSelection(OutlinePos{title, 0}, OutlinePos{title, 6});
    Command(pView, ID_TEXT_UNDERLINE);
    ASSERT_EQ(FaceAt(pView->GetStory(), title, 0), FaceUnderline);

    CFrameWnd* pSlideFrame = nullptr;
    CSlideView* pSlideView = OpenSlideView(&pSlideFrame);
    ASSERT_NE(pSlideView, nullptr);
    ASSERT_EQ(pSlideView->GetActivePage(), m_pDoc->GetSlide(1));
    const int underlined = InkIn(pSlideView, kTitleRect);
    SavePng("underlined");
    Command(pView, ID_EDIT_UNDO);
    ASSERT_EQ(FaceAt(pView->GetStory(), title, 0), 0);
    const int plain = InkIn(pSlideView, kTitleRect);
    EXPECT_GT(plain, 0);
    EXPECT_GT(underlined, plain);
    pSlideFrame->DestroyWindow();
    Pump();
}

TEST_F(OutlineViewTest, SpaceWritesTheWordBackAsItsOwnStep)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    ClickAt(pView, pStory->PointOf(OutlinePos{4, 5}));
    Type(" soon");
    // The space wrote "Plans " back; "soon" is still pending.
    EXPECT_EQ(Titles()[2], "Plans ");
    EXPECT_TRUE(pView->IsTypingPending());
    Key(VK_LEFT);
    EXPECT_EQ(Titles()[2], "Plans soon");
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(Titles()[2], "Plans ");
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(Titles()[2], "Plans");
}

// Structural edits at a caret position, each one undo step that undo takes back whole.
struct StructuralCase {
    const char* name;
    OutlinePos caret;
    int vk;        // a key, or 0
    bool ctrl;
    bool shift;
    UINT command;  // a command, or 0
    std::vector<std::string> titles;
    std::vector<std::string> bodies;
};

class OutlineStructureTest : public OutlineViewTest,
                             public ::testing::WithParamInterface<StructuralCase> {};

TEST_P(OutlineStructureTest, EditsSlidesAndUndoes)
{
    const StructuralCase& c = GetParam();
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    const std::vector<std::string> oldTitles = Titles();
    const std::vector<std::string> oldBodies = Bodies();
    CPageFrame* pFirst = m_pDoc->GetSlide(0);
    pView->GetStory()->SetCaret(c.caret.para, c.caret.offset);
    if (c.vk)
        Key(c.vk, c.ctrl, c.shift);
    if (c.command)
        Command(pView, c.command);
    EXPECT_EQ(Titles(), c.titles);
    EXPECT_EQ(Bodies(), c.bodies);
    // The outline shows what the slides hold.
    EXPECT_EQ(pView->GetEntryCount(), m_pDoc->GetSlideCount());
    for (int i = 0; i < pView->GetEntryCount(); ++i)
        EXPECT_EQ(pView->GetEntry(i)->m_pSlide, m_pDoc->GetSlide(i));
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(Titles(), oldTitles);
    EXPECT_EQ(Bodies(), oldBodies);
    EXPECT_EQ(m_pDoc->GetSlide(0), pFirst);
    EXPECT_EQ(pView->GetEntryCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, OutlineStructureTest,
    ::testing::Values(
        StructuralCase{"EnterInTitleSplitsTheSlide", {1, 3}, VK_RETURN, false, false, 0,
                       {"Views", "Bud", "get", "Plans"}, {"", "", "Costs\r\tRent", ""}},
        StructuralCase{"EnterAtTitleStartAddsASlideBefore", {1, 0}, VK_RETURN, false, false, 0,
                       {"Views", "", "Budget", "Plans"}, {"", "", "Costs\r\tRent", ""}},
        StructuralCase{"EnterInBodyAddsAParagraph", {2, 5}, VK_RETURN, false, false, 0,
                       {"Views", "Budget", "Plans"}, {"", "Costs\r\r\tRent", ""}},
        StructuralCase{"CtrlEnterInBodyAddsASlideAfterIt", {2, 0}, VK_RETURN, true, false, 0,
                       {"Views", "Budget", "", "Plans"}, {"", "Costs\r\tRent", "", ""}},
        StructuralCase{"CtrlEnterInTitleWithoutBodyMakesABody", {4, 2}, VK_RETURN, true,
                       false, 0, {"Views", "Budget", "Plans"}, {"", "Costs\r\tRent", ""}},
        // The new empty body leaves the next slide's title as it was.
        StructuralCase{"CtrlEnterInTitleBeforeAnotherSlideMakesABody", {0, 5}, VK_RETURN, true,
                       false, 0, {"Views", "Budget", "Plans"}, {"", "Costs\r\tRent", ""}},
        StructuralCase{"BackspaceAtTitleStartJoinsThePreviousBody", {4, 0}, VK_BACK, false,
                       false, 0, {"Views", "Budget"}, {"", "Costs\r\tRentPlans"}},
        StructuralCase{"DeleteAtTitleEndJoinsTheNextSlide", {0, 5}, VK_DELETE, false, false, 0,
                       {"ViewsBudget", "Plans"}, {"Costs\r\tRent", ""}},
        StructuralCase{"DemoteOfATitleMergesIntoThePreviousSlide", {4, 1}, 0, false, false,
                       ID_OUTLINE_DEMOTE, {"Views", "Budget"}, {"", "Costs\r\tRent\rPlans"}},
        StructuralCase{"DemoteOfTheFirstTitleLeavesItEmpty", {0, 1}, 0, false, false,
                       ID_OUTLINE_DEMOTE, {"", "Budget", "Plans"},
                       {"Views", "Costs\r\tRent", ""}},
        StructuralCase{"DemoteOfABodyParagraphIndentsIt", {2, 1}, VK_TAB, false, false, 0,
                       {"Views", "Budget", "Plans"}, {"", "\tCosts\r\tRent", ""}},
        StructuralCase{"PromoteOfLevelZeroMakesASlide", {2, 1}, 0, false, false,
                       ID_OUTLINE_PROMOTE, {"Views", "Budget", "Costs", "Plans"},
                       {"", "", "\tRent", ""}},
        StructuralCase{"MoveUpOfAFirstBodyParagraphJoinsThePreviousSlide", {2, 1}, 0, false,
                       false, ID_OUTLINE_MOVE_UP, {"Views", "Budget", "Plans"},
                       {"Costs", "\tRent", ""}},
        StructuralCase{"MoveDownOfATitleReordersSlides", {0, 1}, 0, false, false,
                       ID_OUTLINE_MOVE_DOWN, {"Budget", "Views", "Plans"},
                       {"", "Costs\r\tRent", ""}}),
    [](const ::testing::TestParamInfo<StructuralCase>& info) { return info.param.name; });

TEST_F(OutlineViewTest, DeletingASlideWithPicturesAsksAndCancelKeepsEverything)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    // The first slide chosen as a whole slide in the margin.
    ClickAt(pView, POINT{-pView->GetZoom() / 4, pView->GetEntry(0)->m_nTitlePosition});
    int first = 0, last = 0;
    pView->GetSlideSelection(&first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    platform::WinTestAnswerMessageBox(nullptr, IDCANCEL);
    Key(VK_DELETE);
    EXPECT_EQ(m_pDoc->GetSlideCount(), 3);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "Plans"}));
    EXPECT_EQ(pView->GetStory()->ParagraphCount(), 5);
    // Agreed, the slide goes (a click in the text first, so that the next press in the margin
    // is no double click).
    ClickAt(pView, pView->GetStory()->PointOf(OutlinePos{4, 2}));
    ClickAt(pView, POINT{-pView->GetZoom() / 4, pView->GetEntry(0)->m_nTitlePosition});
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    Key(VK_DELETE);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Budget", "Plans"}));
    EXPECT_EQ(pView->GetEntryCount(), 2);
}

TEST_F(OutlineViewTest, ChangesMadeElsewhereRebuildTheOutline)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    // Typing waits for an idle moment to reach its slide.
    pView->GetStory()->SetCaret(0, 5);
    Type("!");
    EXPECT_EQ(Titles()[0], "Views");
    pView->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    EXPECT_EQ(Titles()[0], "Views!");
    // A slide deleted by the document itself leaves the outline.
    m_pDoc->SelectSlide(1);
    ASSERT_TRUE(m_pDoc->DeleteCurrentSlide());
    Pump();
    EXPECT_EQ(pView->GetEntryCount(), 2);
    EXPECT_STREQ(static_cast<LPCSTR>(pView->GetStory()->Text(1)), "Plans");
    // Undo made by the document for another view brings it back.
    m_pDoc->Undo(nullptr);
    Pump();
    EXPECT_EQ(pView->GetEntryCount(), 3);
    EXPECT_EQ(pView->GetEntry(1)->m_pSlide, m_pDoc->GetSlide(1));
    EXPECT_EQ(pView->GetStory()->ParagraphCount(), 5);
}

TEST_F(OutlineViewTest, TheDocumentKeepsTheOutlineItsViewsShare)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pOutline = m_pDoc->GetOutlineText();
    EXPECT_EQ(pView->GetOutlineText(), pOutline);
    // A second outline window edits the same outline; closing it leaves the outline to the
    // document and the first window.
    CFrameWnd* pSecond = OpenFrame(m_pDoc, RUNTIME_CLASS(COutlineView), CRect(0, 0, 640, 480));
    ASSERT_NE(pSecond, nullptr);
    Pump();
    auto* pOther = dynamic_cast<COutlineView*>(pSecond->GetActiveView());
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(pOther->GetOutlineText(), pOutline);
    EXPECT_EQ(pOther->GetEntryCount(), 3);
    pSecond->DestroyWindow();
    Pump();
    EXPECT_EQ(m_pDoc->GetOutlineText(), pOutline);
    pView->SetFocus();
    pView->GetStory()->SetCaret(4, 5);
    Type("!");
    pView->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    EXPECT_EQ(Titles()[2], "Plans!");
    // The outline prints from the document's text.
    EXPECT_EQ(pOutline->Paginate(SIZE{2159000, 2794000}), 1);
    pOutline->FreePrintPages();

    // The speaker-notes variant edits a text of its own and leaves the outline alone.
    auto* pNotes = dynamic_cast<COutlineView*>(Show(RUNTIME_CLASS(CSpeakerNotesOutlineView)));
    ASSERT_NE(pNotes, nullptr);
    EXPECT_NE(pNotes->GetOutlineText(), pOutline);
    EXPECT_EQ(pOutline->ParagraphCount(), 5);
    EXPECT_STREQ(static_cast<LPCSTR>(pOutline->Text(4)), "Plans!");
}

TEST_F(OutlineViewTest, APresentationWithoutSlidesGetsOneFromTyping)
{
    while (m_pDoc->GetSlideCount() > 0)
        m_pDoc->GetSlideGroup()->RemoveChild(m_pDoc->GetSlide(0));
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetEntryCount(), 0);
    ASSERT_EQ(pView->GetStory()->ParagraphCount(), 1);
    EXPECT_EQ(pView->GetStory()->Length(0), 0);
    // The margin shows no number: only the separator stands in it.
    for (int x = 0; x < pView->GetMarginWidth() - 1; ++x)
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(PixelAtDevice(pView, POINT{x, y}), kWhite) << x << "," << y;
    Type("Intro ");
    ASSERT_EQ(m_pDoc->GetSlideCount(), 1);
    EXPECT_EQ(Titles()[0], "Intro ");
    EXPECT_EQ(pView->GetEntryCount(), 1);
}

TEST_F(OutlineViewTest, DragAcrossParagraphsSelectsWholeSlidesWhichDeleteRemoves)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    POINT from = pStory->PointOf(OutlinePos{1, 2});
    POINT to = pStory->PointOf(OutlinePos{3, 2});
    pView->LPtoDP(&from);
    pView->LPtoDP(&to);
    pView->ClientToScreen(&from);
    pView->ClientToScreen(&to);
    platform::WinInjectMouseMove(from.x, from.y - 2);
    platform::WinInjectMouseButton(VK_LBUTTON, true, from.x, from.y - 2);
    platform::WinInjectMouseMove(to.x, to.y - 2);
    platform::WinInjectMouseButton(VK_LBUTTON, false, to.x, to.y - 2);
    Pump();
    // The drag left its paragraph: whole paragraphs from the title on, the slide marked.
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    EXPECT_EQ(start.para, 1);
    EXPECT_EQ(start.offset, 0);
    EXPECT_EQ(end.para, 3);
    EXPECT_EQ(end.offset, 4);
    int first = -1, last = -1;
    pView->GetSlideSelection(&first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_TRUE(pView->GetEntry(1)->m_dwFlags & COutlineEntry::FlagSelected);
    // Its icon shows it selected: the icon's inside is black.
    POINT base{0, pView->GetEntry(1)->m_nTitlePosition};
    pView->LPtoDP(&base);
    EXPECT_EQ(PixelAtDevice(pView, POINT{pView->GetMarginWidth() / 2 + 2, base.y - 4}), kBlack);
    // A slide of text only goes without a question.
    Key(VK_DELETE);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Plans"}));
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "Plans"}));
    EXPECT_EQ(Bodies()[1], "Costs\r\tRent");
}

TEST_F(OutlineViewTest, DoubleClickSelectsAWordAndPlainFontShowsActualSize)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    POINT at = pStory->PointOf(OutlinePos{2, 2});
    pView->LPtoDP(&at);
    pView->ClientToScreen(&at);
    for (int i = 0; i < 2; ++i) {
        platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y - 2);
        platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y - 2);
    }
    Pump();
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    EXPECT_EQ(start.para, 2);
    EXPECT_EQ(start.offset, 0);
    EXPECT_EQ(end.offset, 5);

    // The plain font draws at actual size whatever the zoom, which stays.
    const LONG zoom = pView->GetZoom();
    Command(pView, ID_OUTLINE_PLAIN_FONT);
    EXPECT_TRUE(pView->IsPlainFont());
    EXPECT_EQ(pView->GetZoom(), zoom);
    POINT inch{COutlineView::kActualSize, 0};
    POINT zero{0, 0};
    pView->LPtoDP(&inch);
    pView->LPtoDP(&zero);
    HDC hdc = ::GetDC(nullptr);
    EXPECT_EQ(inch.x - zero.x, ::GetDeviceCaps(hdc, LOGPIXELSX));
    ::ReleaseDC(nullptr, hdc);
    // Titles and bodies share the one font.
    EXPECT_EQ(pStory->FontHeight(0), pStory->FontHeight(2));
    Command(pView, ID_OUTLINE_PLAIN_FONT);
    EXPECT_FALSE(pView->IsPlainFont());
    EXPECT_GT(pStory->FontHeight(0), pStory->FontHeight(2));
}

TEST_F(OutlineViewTest, ShiftArrowsAcrossATitleMarkItsSlide)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    pView->GetStory()->SetCaret(0, 0);
    int first = -1, last = -1;
    // Within the first title no slide is marked.
    Key(VK_RIGHT, false, true);
    pView->GetSlideSelection(&first, &last);
    EXPECT_EQ(first, -1);
    // Reaching into the next paragraph covers the first title and the second one's start.
    Key(VK_DOWN, true, true);
    Key(VK_DOWN, true, true);
    pView->GetSlideSelection(&first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    // A plain arrow collapses the selection and clears the marks.
    Key(VK_LEFT);
    pView->GetSlideSelection(&first, &last);
    EXPECT_EQ(first, -1);
    EXPECT_FALSE(pView->GetEntry(0)->m_dwFlags & COutlineEntry::FlagSelected);
}

TEST_F(OutlineViewTest, PageKeysMoveTheCaretAWindowAtATime)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    pStory->SetCaret(0, 2);
    // A window below the short outline lies past its end: the caret goes to the last line,
    // which the view then scrolls back into sight.
    Key(VK_NEXT);
    EXPECT_EQ(pStory->Caret().para, 4);
    EXPECT_GT(pView->GetScrollPosition().y, 0);
    POINT caret = pStory->CaretPoint();
    pView->LPtoDP(&caret);
    RECT client;
    pView->GetClientRect(&client);
    EXPECT_GT(caret.y, 0);
    EXPECT_LT(caret.y, client.bottom);
    Key(VK_PRIOR);
    EXPECT_EQ(pView->GetScrollPosition().y, 0);
    EXPECT_EQ(pStory->Caret().para, 0);
}

struct PlainTextCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::string, LONG>> lines; // text, level (-1 title)
};

class OutlinePlainTextTest : public ::testing::TestWithParam<PlainTextCase> {};

TEST_P(OutlinePlainTextTest, ReadsLinesAndLevels)
{
    const PlainTextCase& c = GetParam();
    const std::vector<OutlineParagraph> lines = COutlineText::ParsePlainText(
        reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size());
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_STREQ(static_cast<LPCSTR>(lines[i].text), c.lines[i].first.c_str()) << i;
        EXPECT_EQ(lines[i].level, c.lines[i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Format, OutlinePlainTextTest,
    ::testing::Values(
        PlainTextCase{"TitlesAndBodyLevels", "Title\r\n\tOne\r\n\t\tTwo\r\nNext",
                      {{"Title", -1}, {"One", 0}, {"Two", 1}, {"Next", -1}}},
        PlainTextCase{"SevenTabsGiveLevelFive", "\t\t\t\t\t\t\tDeep", {{"Deep", 5}}},
        PlainTextCase{"TabAfterTextIsText", "a\tb", {{"a\tb", -1}}},
        PlainTextCase{"LoneLineFeedsAreIgnored", "a\nb\r\n\nc", {{"ab", -1}, {"c", -1}}},
        PlainTextCase{"ZeroEndsTheText", std::string("a\rb\0c", 5), {{"a", -1}, {"b", -1}}},
        PlainTextCase{"EmptyText", "", {{"", -1}}}),
    [](const ::testing::TestParamInfo<PlainTextCase>& info) { return info.param.name; });

TEST_F(OutlineViewTest, PastedOutlineTextMakesSlidesAndCopyGivesTheText)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    auto putText = [&](const char* text) {
        const size_t size = std::strlen(text) + 1;
        HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(::GlobalLock(hText), text, size);
        ::GlobalUnlock(hText);
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        ::SetClipboardData(CF_TEXT, hText);
        ::CloseClipboard();
    };
    // A single line goes into the paragraph at the caret.
    COutlineText* pStory = pView->GetStory();
    pStory->SetCaret(4, 5);
    putText(" ahead");
    Command(pView, ID_EDIT_PASTE);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "Plans ahead"}));
    // Lines after the first make slides and body paragraphs behind the caret's slide.
    putText("\r\nGoals\r\n\tGrow\r\n\t\tFast\r\nRisks");
    Command(pView, ID_EDIT_PASTE);
    EXPECT_EQ(Titles(),
              (std::vector<std::string>{"Views", "Budget", "Plans ahead", "Goals", "Risks"}));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"", "Costs\r\tRent", "", "Grow\r\tFast", ""}));
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "Plans ahead"}));

    // Copy puts the selection as text: paragraph ends as 13 10.
    pStory->SetSelection(OutlinePos{1, 3}, OutlinePos{2, 3});
    Command(pView, ID_EDIT_COPY);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE hText = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(hText, nullptr);
    EXPECT_STREQ(static_cast<const char*>(::GlobalLock(hText)), "get\r\nCos");
    ::GlobalUnlock(hText);
    ::CloseClipboard();
}

// A right click on the outline's text shows the outline text's popup, with cut, copy and delete
// grey while no text is selected and paste grey while the clipboard holds nothing to paste; in
// the margin the slide beside it is picked instead.
TEST_F(OutlineViewTest, TheOutlineTextHasItsOwnContextMenu)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    const LONG title = pView->FirstParagraphOfEntry(1);
    POINT inText = pStory->PointOf(OutlinePos{title, 2});
    pView->LPtoDP(&inText);
    EXPECT_TRUE(CContextMenuTool::PicksOutlineText(pView, inText));
    EXPECT_FALSE(CContextMenuTool::PicksOutlineText(pView, POINT{2, inText.y}));
    UINT nMenu = 0;
    EXPECT_EQ(CContextMenuTool::ChooseMenu(pView, nullptr, &nMenu, TRUE), CContextMenuTool::kOutlineTextPosition);
    EXPECT_EQ(nMenu, static_cast<UINT>(CContextMenuTool::IDM_CONTEXT));

    auto greyed = [&](UINT nId) {
        HMENU hMenu = ::LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(CContextMenuTool::IDM_CONTEXT));
        HMENU hPopup = ::GetSubMenu(hMenu, CContextMenuTool::kOutlineTextPosition);
        CContextMenuTool::GreyItems(pView, nullptr, hPopup, TRUE);
        const UINT nState = ::GetMenuState(hPopup, nId, MF_BYCOMMAND);
        ::DestroyMenu(hMenu);
        EXPECT_NE(nState, static_cast<UINT>(-1)) << nId;
        return (nState & MF_GRAYED) != 0;
    };
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    pStory->SetCaret(title, 2);
    for (UINT nId : {CContextMenuTool::IdCut, CContextMenuTool::IdCopy, CContextMenuTool::IdDelete,
                     CContextMenuTool::IdPaste})
        EXPECT_TRUE(greyed(nId)) << nId;
    pStory->SetSelection(OutlinePos{title, 0}, OutlinePos{title, 3});
    Command(pView, ID_EDIT_COPY);
    for (UINT nId : {CContextMenuTool::IdCut, CContextMenuTool::IdCopy, CContextMenuTool::IdDelete,
                     CContextMenuTool::IdPaste})
        EXPECT_FALSE(greyed(nId)) << nId;

    // The right click keeps the text's selection (the popup closes again at once).
    POINT screen = inText;
    pView->ClientToScreen(&screen);
    platform::WinInjectKey(VK_ESCAPE, true);
    platform::WinInjectKey(VK_ESCAPE, false);
    pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pView->m_hWnd), MAKELPARAM(screen.x, screen.y));
    Pump();
    EXPECT_TRUE(pStory->HasSelection());
    EXPECT_EQ(::GetCapture(), nullptr);
}

// A body's levels are its paragraphs' bullet indents: the outline reads them, and a level
// changed or a paragraph typed into in the outline keeps its level there, never as tab
// characters in the slide's text.
TEST_F(OutlineViewTest, BodyLevelsAreTheParagraphsIndentsNotTabsInTheText)
{
    auto* pBody = dynamic_cast<CBodyTextObject*>(COutlineText::TextOf(m_pDoc->GetSlide(1)->GetBodyFrame()));
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(std::string(pBody->GetText()), "Costs\rRent");
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    EXPECT_EQ(pStory->Level(2), 0);
    EXPECT_EQ(pStory->Level(3), 1);
    EXPECT_STREQ(static_cast<LPCSTR>(pStory->Text(3)), "Rent");

    ClickAt(pView, pStory->PointOf(OutlinePos{3, 4}));
    Type("s ");
    EXPECT_EQ(std::string(pBody->GetText()), "Costs\rRents ");
    EXPECT_EQ(pBody->ParagraphLevel(1, CBodyTextObject::LevelCount), 1);

    ClickAt(pView, pStory->PointOf(OutlinePos{2, 0}));
    Command(pView, ID_OUTLINE_DEMOTE);
    EXPECT_EQ(std::string(pBody->GetText()), "Costs\rRents ");
    EXPECT_EQ(pBody->ParagraphLevel(0, CBodyTextObject::LevelCount), 1);
    EXPECT_EQ(pStory->Level(2), 1);
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(pBody->ParagraphLevel(0, CBodyTextObject::LevelCount), 0);
    EXPECT_EQ(pView->GetStory()->Level(2), 0);
}

// A size read from a stored text far beyond any page leaves the outline's other text laid
// out and drawn.
TEST_F(OutlineViewTest, AHugeSizeInASlideTextKeepsTheOutlineLaidOut)
{
    CTextObject* pTitle = COutlineText::TextOf(m_pDoc->GetSlide(0)->GetTitleFrame());
    ASSERT_NE(pTitle, nullptr);
    TextAttrSet huge{};
    huge.marks = kTxtMarkSize;
    huge.size = 0x40000000;
    (void)TxtSetRangeAttrs(pTitle->GetStory(), huge, 1, 0, -1);
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    EXPECT_LE(pStory->FontHeight(0), 5080000);
    EXPECT_NE(pStory->PointOf(OutlinePos{4, 0}).y, kOutlineNoCaret);
}

TEST_F(OutlineViewTest, ZoomStepsAndTheDocumentKeepsTheZoom)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_ZOOM_ACTUAL_SIZE);
    EXPECT_EQ(pView->GetZoom(), 254000);
    struct Step {
        UINT command;
        LONG from, to;
    };
    const Step steps[] = {{ID_ZOOM_TOOL, 1016000, 677334}, {ID_ZOOM_OUT, 1016000, 1524000}};
    for (const Step& step : steps) {
        if (m_pFrame)
            m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        Pump();
        m_pDoc->m_nOutlineScale = step.from;
        pView = ShowOutline();
        ASSERT_NE(pView, nullptr);
        // At a quarter of actual size the first title already stands taller than the icon.
        ASSERT_EQ(pView->GetZoom(), step.from);
        Command(pView, step.command);
        EXPECT_EQ(pView->GetZoom(), step.to);
        const LONG shown = pView->GetZoom();
        // Closing the view stores its zoom in the document.
        m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        Pump();
        EXPECT_EQ(m_pDoc->m_nOutlineScale, shown);
    }
}

} // namespace
} // namespace viewtest

