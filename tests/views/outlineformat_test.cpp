// The outline view's text commands on the slides' own texts: character formats of selected
// outline text reach the slide's story and are undone as one step, writing typed text back
// keeps the formats, the spelling check finds and changes words of the slides, and find and
// replace searches the outline and writes replacements into titles and bodies.
#include "tests/textui/proofsetup.h"
#include "tests/views/modalsteps.h"
#include "tests/views/outlineviewtest.h"
#include "tests/views/programdialogs.h"
#include "tests/views/viewcmdtest.h"

#include "foundation/res.h"
#include "objects/textservices.h"
#include "platform/framework/app.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/text/textfixture.h"
#include "text/textattrset.h"
#include "text/textstory.h"
#include "textui/proofing/proofids.h"
#include "controls/fontbox.h"
#include "dialogs/bulletdialog.h"
#include "fills/fillhandle.h"
#include "textui/charsheet.h"
#include "textui/fonttab.h"
#include "textui/proofing/proofrdr.h"
#include "textui/proofing/thesaurus.h"
#include "views/findreplacehelper.h"
#include "views/viewids.h"

#include <cstring>
#include <memory>
#include <string>

namespace viewtest {
namespace {

class OutlineFormatTest : public OutlineViewTest {
protected:
    // The commands tested open the program's dialogs.
    ProgramDialogs m_programDialogs;
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        // A fresh text environment, made while the face is there.
        ASSERT_TRUE(TextServicesShutdown());
        OutlineViewTest::SetUp();
        platform::WinTestClearAnswers();
        m_nFindMessage = RegisterWindowMessage(FINDMSGSTRING);
    }
    void TearDown() override
    {
        platform::WinTestClearAnswers();
        OutlineViewTest::TearDown();
        TextServicesShutdown();
    }

    CTextObject* Body(int nSlide) const { return COutlineText::TextOf(m_pDoc->GetSlide(nSlide)->GetBodyFrame()); }
    // Whether the characters nStart .. nEnd of the text's plain form are bold.
    static bool Bold(CTextObject* pText, LONG nStart, LONG nEnd)
    {
        TextAttrSet set{};
        pText->GetRangeAttrSet(&set, nStart, nEnd);
        return CTextAttributes(set).m_bBold != 0;
    }
    // Selects the word at the outline position by a double click.
    void DoubleClickAt(COutlineView* pView, OutlinePos pos)
    {
        POINT at = pView->GetStory()->PointOf(pos);
        pView->LPtoDP(&at);
        pView->ClientToScreen(&at);
        for (int i = 0; i < 2; ++i) {
            platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y - 2);
            platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y - 2);
        }
        Pump();
    }
    int UndoSteps() { return m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(); }
    // One press of a button of the find or replace dialog, as the dialog reports it.
    void FindStep(CWnd* pView, DWORD dwFlags, const char* lpszFind, const char* lpszReplace = "")
    {
        FINDREPLACE* pRecord = m_helper.GetRecord();
        std::strncpy(pRecord->lpstrFindWhat, lpszFind, 127);
        std::strncpy(pRecord->lpstrReplaceWith, lpszReplace, 127);
        pRecord->Flags = FR_HIDEUPDOWN | FR_HIDEWHOLEWORD | dwFlags;
        pView->SendMessage(m_nFindMessage, 0, reinterpret_cast<LPARAM>(pRecord));
        Pump();
    }

    // A face with its bold and italic.
    texttest::FontListScope m_fonts{{{"Liberation Sans", false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic}}};
    CFindReplaceHelper m_helper;
    UINT m_nFindMessage = 0;
};

TEST_F(OutlineFormatTest, BoldWordOfABodyLineReachesTheSlideStoryAndUndoRestoresIt)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    CTextObject* pBody = Body(1);
    ASSERT_NE(pBody, nullptr);
    // "Rent", the level-1 paragraph: characters 6 .. 10 of "Costs\rRent".
    DoubleClickAt(pView, OutlinePos{3, 2});
    EXPECT_FALSE(CommandState(pView, ID_TEXT_BOLD).m_nCheck);
    const int nSteps = UndoSteps();
    Command(pView, ID_TEXT_BOLD);
    EXPECT_TRUE(Bold(pBody, 6, 10));
    EXPECT_FALSE(Bold(pBody, 0, 5));
    EXPECT_EQ(LevelForm(pBody), "Costs\r\tRent");
    EXPECT_EQ(CommandState(pView, ID_TEXT_BOLD).m_nCheck, 1);
    // The outline shows the word bold and keeps it selected.
    COutlineText* pStory = pView->GetStory();
    EXPECT_EQ(FaceAt(pStory, 3, 0), FaceBold);
    EXPECT_EQ(FaceAt(pStory, 2, 0), 0);
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    EXPECT_EQ(start, (OutlinePos{3, 0}));
    EXPECT_EQ(end, (OutlinePos{3, 4}));
    EXPECT_EQ(UndoSteps(), nSteps + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), static_cast<LONG>(IDS_UNDO_TEXT));
    SavePng("bold");

    Command(pView, ID_EDIT_UNDO);
    EXPECT_FALSE(Bold(pBody, 6, 10));
    EXPECT_EQ(LevelForm(pBody), "Costs\r\tRent");
    EXPECT_EQ(FaceAt(pView->GetStory(), 3, 0), 0);

    // Typed text written back leaves the formats of the characters it does not touch.
    Command(pView, ID_EDIT_REDO);
    ASSERT_TRUE(Bold(pBody, 6, 10));
    ClickAt(pView, pView->GetStory()->PointOf(OutlinePos{3, 4}));
    Type("s ");
    EXPECT_EQ(LevelForm(pBody), "Costs\r\tRents ");
    EXPECT_TRUE(Bold(pBody, 6, 10));
    // Typed letters take the face of the letter before them, in the outline and the slide.
    EXPECT_TRUE(Bold(pBody, 10, 11));
    EXPECT_EQ(FaceAt(pView->GetStory(), 3, 4), FaceBold);
    EXPECT_FALSE(Bold(pBody, 0, 5));
}

// A body paragraph made bold in the outline and moved to the previous or the next slide by the
// move commands keeps its bold in its new slide's body; undo takes the move back, bold and all.
struct MovedBoldCase {
    const char* name;
    OutlinePos word;   // a letter of the paragraph made bold and moved
    UINT command;
    int nSlide;        // the slide whose body receives it
    const char* body;  // that body afterwards, in the tests' level form
    const char* rest;  // the body it left
    LONG nStart, nEnd; // the moved characters, in the plain form of the body before and after
    LONG nOldStart, nOldEnd;
};

class OutlineMovedFormatTest : public OutlineFormatTest,
                               public ::testing::WithParamInterface<MovedBoldCase> {};

TEST_P(OutlineMovedFormatTest, AMovedParagraphKeepsItsBoldInItsNewSlide)
{
    const MovedBoldCase& c = GetParam();
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    DoubleClickAt(pView, c.word);
    Command(pView, ID_TEXT_BOLD);
    ASSERT_EQ(FaceAt(pView->GetStory(), c.word.para, 0), FaceBold);
    ClickAt(pView, pView->GetStory()->PointOf(OutlinePos{c.word.para, 1}));
    Command(pView, c.command);
    CTextObject* pBody = Body(c.nSlide);
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(LevelForm(pBody), c.body);
    EXPECT_TRUE(Bold(pBody, c.nStart, c.nEnd));
    EXPECT_EQ(LevelForm(Body(1)), c.rest);
    // The new body no longer takes its master's formats over the bold (as a rebuild of the
    // outline or a change of the master would make it).
    m_pDoc->GetSlide(c.nSlide)->GetBodyFrame()->UpdateFromOwner();
    EXPECT_TRUE(Bold(pBody, c.nStart, c.nEnd));
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(LevelForm(Body(1)), "Costs\r\tRent");
    EXPECT_TRUE(Bold(Body(1), c.nOldStart, c.nOldEnd));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, OutlineMovedFormatTest,
    ::testing::Values(
        MovedBoldCase{"UpIntoThePreviousSlidesNewBody", {2, 2}, ID_OUTLINE_MOVE_UP, 0, "Costs", "\tRent", 0, 5, 0, 5},
        MovedBoldCase{"DownIntoTheNextSlidesNewBody", {3, 2}, ID_OUTLINE_MOVE_DOWN, 2, "\tRent", "Costs", 0, 4, 6, 10}),
    [](const ::testing::TestParamInfo<MovedBoldCase>& info) { return info.param.name; });

TEST_F(OutlineFormatTest, ChangeCaseOfTheWholeOutlineChangesTitlesAndBodiesInOneStep)
{
    COutlineText::TextOf(m_pDoc->GetSlide(1)->GetTitleFrame())->SetText("budget PLANS");
    SetLevelForm(Body(1), "COSTS\r\tRent");
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_EDIT_SELECT_ALL);
    const int nSteps = UndoSteps();
    // The dialog opens on sentence case.
    platform::WinTestAnswerDialog(24004, IDOK);
    Command(pView, ID_TEXT_CHANGE_CASE);
    EXPECT_EQ(Titles()[1], "Budget plans");
    EXPECT_EQ(LevelForm(Body(1)), "Costs\r\tRent");
    EXPECT_STREQ(static_cast<LPCSTR>(pView->GetStory()->Text(1)), "Budget plans");
    EXPECT_STREQ(static_cast<LPCSTR>(pView->GetStory()->Text(2)), "Costs");
    EXPECT_TRUE(pView->GetStory()->HasSelection());
    EXPECT_EQ(UndoSteps(), nSteps + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), static_cast<LONG>(IDS_UNDO_TEXT));
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(Titles()[1], "budget PLANS");
    EXPECT_EQ(LevelForm(Body(1)), "COSTS\r\tRent");
}

TEST_F(OutlineFormatTest, CharacterSheetFormatsTheSelectedWordOfATitle)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    FrameIdleSteps idle(m_hFrame);
    CTextObject* pTitle = COutlineText::TextOf(m_pDoc->GetSlide(1)->GetTitleFrame());
    ASSERT_NE(pTitle, nullptr);
    DoubleClickAt(pView, OutlinePos{1, 2});
    const int nSteps = UndoSteps();
    int nPages = 0;
    sheetSteps().push_back([&nPages](HWND hSheet) {
        auto* pSheet = dynamic_cast<CPSheetChar*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        nPages = pSheet->GetPageCount();
        HWND hFont = pSheet->GetFontPage()->GetSafeHwnd();
        // Normal, italic, bold: italic is the second style the face offers.
        HWND hStyle = ::GetDlgItem(hFont, CDlgFontTab::IDC_STYLE);
        ::SendMessage(hStyle, CB_SETCURSEL, 1, 0);
        ::SendMessage(hFont, WM_COMMAND, MAKEWPARAM(CDlgFontTab::IDC_STYLE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hStyle));
        ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
    });
    Command(pView, ID_TEXT_CHARACTER_SHEET);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(nPages, 1) << "the font page alone";
    TextAttrSet set{};
    pTitle->GetRangeAttrSet(&set, 0, 6);
    EXPECT_TRUE(CTextAttributes(set).m_bItalic);
    EXPECT_EQ(FaceAt(pView->GetStory(), 1, 0), FaceItalic);
    EXPECT_EQ(UndoSteps(), nSteps + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), static_cast<LONG>(IDS_UNDO_TEXT));
    Command(pView, ID_EDIT_UNDO);
    pTitle->GetRangeAttrSet(&set, 0, 6);
    EXPECT_FALSE(CTextAttributes(set).m_bItalic);
}

TEST_F(OutlineFormatTest, AlignmentCommandsAreOffAndChangeNothing)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(m_pDoc->GetDefaultTextAttributes(), nullptr);
    const LONG nAlignment = m_pDoc->GetDefaultTextAttributes()->m_nAlignment;
    const int nSteps = UndoSteps();
    for (UINT nId : {ID_TEXT_ALIGN_LEFT, ID_TEXT_ALIGN_CENTRE, ID_TEXT_ALIGN_RIGHT, ID_TEXT_ALIGN_JUSTIFIED}) {
        const StateCmdUI state = CommandState(pView, nId);
        EXPECT_FALSE(state.m_bEnabled) << nId;
        EXPECT_EQ(state.m_nCheck, 0) << nId;
        Command(pView, nId);
        EXPECT_EQ(m_pDoc->GetDefaultTextAttributes()->m_nAlignment, nAlignment) << nId;
    }
    EXPECT_EQ(UndoSteps(), nSteps);
}

TEST_F(OutlineFormatTest, BulletToggleReachesTheSlidesParagraphs)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    CTextObject* pBody = Body(1);
    ClickAt(pView, pView->GetStory()->PointOf(OutlinePos{2, 1}));
    ASSERT_FALSE(TxtHasBullet(pBody->GetStory(), 0));
    EXPECT_EQ(CommandState(pView, ID_TEXT_BULLET).m_nCheck, 0);
    const int nSteps = UndoSteps();
    Command(pView, ID_TEXT_BULLET);
    EXPECT_TRUE(TxtHasBullet(pBody->GetStory(), 0));
    EXPECT_FALSE(TxtHasBullet(pBody->GetStory(), 1));
    EXPECT_EQ(CommandState(pView, ID_TEXT_BULLET).m_nCheck, 1);
    // The bullet is no character of the plain text the outline shows.
    EXPECT_EQ(LevelForm(pBody), "Costs\r\tRent");
    EXPECT_STREQ(static_cast<LPCSTR>(pView->GetStory()->Text(2)), "Costs");
    EXPECT_EQ(UndoSteps(), nSteps + 1);
    Command(pView, ID_EDIT_UNDO);
    EXPECT_FALSE(TxtHasBullet(pBody->GetStory(), 0));

    // The bullet dialog, its box checked, puts the bullet on as one step too. The program's
    // dialogs come from the resource library, as the application sets it up.
    FrameIdleSteps idle(m_hFrame);
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(ResGetResourceInstance());
    sheetSteps().push_back([](HWND hDialog) {
        ::CheckDlgButton(hDialog, CBulletDialog::IDC_BULLET_CHECK, BST_CHECKED);
        ::PostMessage(hDialog, WM_COMMAND, IDOK, 0);
    });
    Command(pView, ID_TEXT_BULLET_DIALOG);
    AfxSetResourceHandle(hPrevious);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_TRUE(TxtHasBullet(pBody->GetStory(), 0));
    EXPECT_EQ(UndoSteps(), nSteps + 1);
    EXPECT_EQ(LevelForm(pBody), "Costs\r\tRent");
}

// The outline shows each character in its slide's font, size and colour, and each body
// paragraph's bullet before its text.
TEST_F(OutlineFormatTest, TheOutlineShowsTheSlidesFontsSizesColoursAndBullets)
{
    CTextObject* pTitle = COutlineText::TextOf(m_pDoc->GetSlide(1)->GetTitleFrame());
    ASSERT_NE(pTitle, nullptr);
    // "Bud" of "Budget" in red Liberation Sans of 48 points; the rest as the fixture has it.
    ColorValue red = {};
    red.model = ClrModelRGB;
    red.comp[2] = 255;
    const std::unique_ptr<WFillHandle> pRed(WFillHandle::WFillHandleFromColor(&red));
    CTextAttributes look;
    look.m_dwMarks = CTextAttributes::MarkSize | CTextAttributes::MarkFont;
    look.m_nSize = 48;
    look.m_nFont = FindFontIndexByName("Liberation Sans");
    look.SetFill(pRed.get());
    look.m_bFillMark = 1;
    pTitle->ApplyCharAttributesToRange(look, 0, 3);
    CBulletAttributes bullet;
    bullet.m_dwBulletMark = 1;
    bullet.m_nBulletValue = 1;
    Body(1)->ApplyBulletAttributesToRange(bullet, 0, 0);

    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    EXPECT_EQ(FontFaceAt(pStory, 1, 0), "Liberation Sans");
    EXPECT_EQ(AttrsAt(pStory, 1, 0).size, CTextAttributes::PointsToHeight(48));
    EXPECT_EQ(ColourAt(pStory, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(AttrsAt(pStory, 1, 3).size, CTextAttributes::PointsToHeight(36));
    EXPECT_NE(ColourAt(pStory, 1, 3), RGB(255, 0, 0));
    TextAttrSet costs{};
    Body(1)->GetRangeAttrSet(&costs, 0, 1);
    EXPECT_EQ(AttrsAt(pStory, 2, 0).size, costs.size);
    // The bulleted paragraph's text stands beyond its bullet; the other has none.
    EXPECT_NE(BulletOf(pStory, 2), 0);
    EXPECT_EQ(BulletOf(pStory, 3), 0);
    EXPECT_GT(pStory->PointOf(OutlinePos{2, 0}).x, kOutlineLevelIndent);
    EXPECT_EQ(pStory->PointOf(OutlinePos{3, 0}).x, 2 * kOutlineLevelIndent);

    // Drawn: "Bud" in red, "get" not.
    pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    auto redPixels = [&](LONG from, LONG to) {
        LONG top = 0, bottom = 0;
        pStory->LineExtent(OutlinePos{1, from}, &top, &bottom);
        POINT a = pStory->PointOf(OutlinePos{1, from});
        POINT b = pStory->PointOf(OutlinePos{1, to});
        a.y = top;
        b.y = bottom;
        pView->LPtoDP(&a);
        pView->LPtoDP(&b);
        int count = 0;
        for (LONG y = a.y; y < b.y; ++y)
            for (LONG x = a.x; x < b.x; ++x)
                count += PixelAtDevice(pView, POINT{x, y}) == RGB(255, 0, 0);
        return count;
    };
    EXPECT_GT(redPixels(0, 3), 10);
    EXPECT_EQ(redPixels(3, 6), 0);
    SavePng("looks");
}

// Text typed where the outline has no look (over a whole title) shows, once written back, as
// the slide's title makes it.
TEST_F(OutlineFormatTest, TypedTextTakesTheLookTheSlideGivesIt)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    const LONG title = pView->FirstParagraphOfEntry(2);
    pStory->SetSelection(OutlinePos{title, 0}, OutlinePos{title, 5});
    Type("Goals ");
    ASSERT_EQ(Titles()[2], "Goals ");
    EXPECT_EQ(FontFaceAt(pStory, title, 0), "Liberation Sans");
    EXPECT_EQ(AttrsAt(pStory, title, 0).size, CTextAttributes::PointsToHeight(36));
}

// A paragraph made empty keeps the look of its text for what is typed into it: the new slide
// that Enter makes at the end of a title shows and types in that title's look.
TEST_F(OutlineFormatTest, AnEmptyParagraphTypesInTheLookOfTheTextItCameFrom)
{
    SetTitleSizes(m_pDoc, 40);
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    const LONG title = pView->FirstParagraphOfEntry(2);
    ClickAt(pView, pStory->PointOf(OutlinePos{title, 5}));
    Key(VK_RETURN);
    ASSERT_EQ(m_pDoc->GetSlideCount(), 4);
    const LONG empty = pView->FirstParagraphOfEntry(3);
    ASSERT_EQ(pStory->Length(empty), 0);
    EXPECT_EQ(pStory->FontHeight(empty), CTextAttributes::PointsToHeight(40));
    pStory->SetCaret(empty, 0);
    pStory->InsertChar('G');
    EXPECT_EQ(FontFaceAt(pStory, empty, 0), "Liberation Sans");
    EXPECT_EQ(AttrsAt(pStory, empty, 0).size, CTextAttributes::PointsToHeight(40));
}

// Bold at a bare caret waits there: the characters typed next are bold in the slide and the
// outline, the first of them written back at once in the typing's step; a caret moved away
// drops the waiting format.
TEST_F(OutlineFormatTest, BoldAtABareCaretMakesTheNextTypedCharactersBold)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    CTextObject* pBody = Body(1);
    ClickAt(pView, pView->GetStory()->PointOf(OutlinePos{2, 5}));
    const int nSteps = UndoSteps();
    Command(pView, ID_TEXT_BOLD);
    EXPECT_EQ(UndoSteps(), nSteps);
    EXPECT_EQ(CommandState(pView, ID_TEXT_BOLD).m_nCheck, 1);
    EXPECT_FALSE(Bold(pBody, 0, 5));
    Type("ly");
    pView->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(LevelForm(pBody), "Costsly\r\tRent");
    EXPECT_TRUE(Bold(pBody, 5, 7));
    EXPECT_FALSE(Bold(pBody, 0, 5));
    EXPECT_EQ(FaceAt(pView->GetStory(), 2, 5), FaceBold);
    EXPECT_EQ(FaceAt(pView->GetStory(), 2, 6), FaceBold);
    EXPECT_EQ(FaceAt(pView->GetStory(), 2, 4), 0);
    while (UndoSteps() > nSteps)
        Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(LevelForm(pBody), "Costs\r\tRent");

    // Set, then the caret moves: typing is plain.
    ClickAt(pView, pView->GetStory()->PointOf(OutlinePos{3, 4}));
    Command(pView, ID_TEXT_BOLD);
    ClickAt(pView, pView->GetStory()->PointOf(OutlinePos{2, 5}));
    EXPECT_EQ(CommandState(pView, ID_TEXT_BOLD).m_nCheck, 0);
    Type("x ");
    EXPECT_EQ(LevelForm(pBody), "Costsx \r\tRent");
    EXPECT_FALSE(Bold(pBody, 5, 6));
}

class OutlineSpellingTest : public OutlineFormatTest {
protected:
    void SetUp() override
    {
        OutlineFormatTest::SetUp();
        m_setup = std::make_unique<ProofSetup>();
        SetLevelForm(Body(1), "Costs of teh office\r\tRent");
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
    void TearDown() override
    {
        OutlineFormatTest::TearDown();
        m_setup.reset();
    }
    CDlgProofRdr* Dialog() const
    {
        CProofEngine* pEngine = TxtGetProofEngine(Body(1)->GetStory()->environment());
        return pEngine ? pEngine->Dialog() : nullptr;
    }
    std::unique_ptr<ProofSetup> m_setup;
};

TEST_F(OutlineSpellingTest, FindsTheMisspelledWordOfABodyAndChangesItInOneStep)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(pView->GetStory()->Text(2)), "Costs of teh office");
    const int nSteps = UndoSteps();
    Command(pView, ID_TEXT_SPELLING);
    ASSERT_NE(Dialog(), nullptr);
    std::string suggestion;
    Dialog()->GetSelectedSuggestion(suggestion);
    EXPECT_EQ(suggestion, "the");
    // The outline selects the word the check stopped at.
    OutlinePos start, end;
    pView->GetStory()->GetSelection(&start, &end);
    EXPECT_EQ(start, (OutlinePos{2, 9}));
    EXPECT_EQ(end, (OutlinePos{2, 12}));
    ::SendMessage(Dialog()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgProofRdr::IDC_CHANGE, BN_CLICKED), 0);
    Pump();
    EXPECT_EQ(LevelForm(Body(1)), "Costs of the office\r\tRent");
    // The outline shows the changed body at once.
    EXPECT_STREQ(static_cast<LPCSTR>(pView->GetStory()->Text(2)), "Costs of the office");
    EXPECT_EQ(UndoSteps(), nSteps + 1);

    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(LevelForm(Body(1)), "Costs of teh office\r\tRent");
    EXPECT_STREQ(static_cast<LPCSTR>(pView->GetStory()->Text(2)), "Costs of teh office");
}

TEST_F(OutlineSpellingTest, ThesaurusReplacesTheWordAtTheCaretInTheSlide)
{
    COutlineText::TextOf(m_pDoc->GetSlide(2)->GetTitleFrame())->SetText("Large plans");
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    FrameIdleSteps idle(m_hFrame);
    ClickAt(pView, pView->GetStory()->PointOf(OutlinePos{4, 2}));
    const int nSteps = UndoSteps();
    std::string looked;
    sheetSteps().push_back([&](HWND hDialog) {
        char text[128] = {};
        ::GetDlgItemText(hDialog, CThesaurusDlg::IDC_HISTORY, text, sizeof(text));
        looked = text;
        ::SetDlgItemText(hDialog, CThesaurusDlg::IDC_REPLACEMENT, "big");
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CThesaurusDlg::IDC_REPLACE, BN_CLICKED), 0);
    });
    Command(pView, ID_TEXT_THESAURUS);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(looked, "Large");
    // The replacement takes the capital of the word it replaces.
    EXPECT_EQ(Titles()[2], "Big plans");
    EXPECT_STREQ(static_cast<LPCSTR>(pView->GetStory()->Text(4)), "Big plans");
    EXPECT_EQ(UndoSteps(), nSteps + 1);
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(Titles()[2], "Large plans");
}

TEST_F(OutlineFormatTest, FindAndReplaceSearchTheOutlineAndReachTitles)
{
    COutlineView* pView = ShowOutline();
    ASSERT_NE(pView, nullptr);
    COutlineText* pStory = pView->GetStory();
    // The Edit menu's items (the framework's ids) and the view's own ids open the dialogs.
    for (UINT nId : {ID_FIND, ID_REPLACE, ID_EDIT_FIND, ID_EDIT_REPLACE})
        EXPECT_TRUE(CommandState(pView, nId).m_bEnabled) << nId;
    Command(pView, ID_EDIT_REPLACE);
    ASSERT_TRUE(m_helper.IsDialogOpen());
    EXPECT_TRUE(m_helper.IsSingleText());
    for (UINT nId : {ID_FIND, ID_REPLACE, ID_EDIT_FIND, ID_EDIT_REPLACE})
        EXPECT_FALSE(CommandState(pView, nId).m_bEnabled) << nId;

    // Find selects the match in the last slide's title, whatever its case.
    FindStep(pView, FR_FINDNEXT, "plans");
    OutlinePos start, end;
    pStory->GetSelection(&start, &end);
    EXPECT_EQ(start.para, 4);
    EXPECT_EQ(start.offset, 0);
    EXPECT_EQ(end.offset, 5);
    EXPECT_EQ(pView->GetCurrentEntryIndex(), 2);

    // Replace writes the title back in the case of the text it replaces, as one undo step.
    const int nSteps = UndoSteps();
    FindStep(pView, FR_REPLACE, "plans", "goals");
    EXPECT_EQ(Titles()[2], "Goals");
    EXPECT_STREQ(static_cast<LPCSTR>(pStory->Text(4)), "Goals");
    EXPECT_EQ(UndoSteps(), nSteps + 1);

    // Replace All changes titles and bodies in one step and tells how it went.
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    FindStep(pView, FR_REPLACEALL | FR_MATCHCASE, "s", "$");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"View$", "Budget", "Goal$"}));
    EXPECT_EQ(LevelForm(Body(1)), "Co$t$\r\tRent");
    EXPECT_EQ(UndoSteps(), nSteps + 2);
    EXPECT_EQ(CurrentUndoName(m_pDoc), static_cast<LONG>(IDS_UNDO_REPLACE));
    ASSERT_FALSE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(platform::WinTestMessageBoxes().back().text, ResLoadString(11544));
    EXPECT_FALSE(platform::WinTestMessageBoxes().back().text.empty());
    Command(pView, ID_EDIT_UNDO);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Views", "Budget", "Goals"}));
    EXPECT_EQ(LevelForm(Body(1)), "Costs\r\tRent");

    // Nothing found: no message, nothing changed.
    const size_t nBoxes = platform::WinTestMessageBoxes().size();
    FindStep(pView, FR_REPLACEALL, "xyz", "abc");
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes);
    ::SendMessage(m_helper.GetDialogWindow(), WM_COMMAND, IDCANCEL, 0);
    Pump();
}

} // namespace
} // namespace viewtest
