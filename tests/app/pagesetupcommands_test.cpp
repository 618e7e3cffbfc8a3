// The page setup sheet of the page views and the page setup dialog of the main frame, opened
// from their commands in the running program: what they show, what OK writes (the presentation's
// formats in one undo step, or the default formats in the settings) and what Cancel leaves.
#include "tests/app/apptestsupport.h"
#include "tests/dialogs/dialogshot.h"

#include "app/appids.h"

#include "app/preferencesstore.h"
#include "controls/nbx.h"
#include "dialogs/pagesetupdialog.h"
#include "dialogs/pagesetuppreview.h"
#include "dialogs/pagesetupsheet.h"
#include "dialogs/pghdfter.h"
#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/pageformat.h"
#include "document/showdoc.h"
#include "platform/framework/frameworkids.h"
#include "tests/views/viewcmdtest.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <functional>
#include <string>

namespace {

constexpr UINT kFileNew = 33040;
constexpr LONG kInch = 254000;
using E = CPageSetupEditor;

struct Format {
    LONG nKind, nPaper, nOrientation, nWidth, nHeight, nLeft, nTop, nRight, nBottom, nScaling;
    bool operator==(const Format& o) const
    {
        return nKind == o.nKind && nPaper == o.nPaper && nOrientation == o.nOrientation && nWidth == o.nWidth &&
               nHeight == o.nHeight && nLeft == o.nLeft && nTop == o.nTop && nRight == o.nRight &&
               nBottom == o.nBottom && nScaling == o.nScaling;
    }
};
std::ostream& operator<<(std::ostream& os, const Format& f)
{
    return os << "kind " << f.nKind << " paper " << f.nPaper << " orientation " << f.nOrientation << " size "
              << f.nWidth << " x " << f.nHeight << " margins " << f.nLeft << "," << f.nTop << "," << f.nRight << ","
              << f.nBottom << " scaling " << f.nScaling;
}

Format formatOf(const CPageFormat* p)
{
    RECT m = {};
    p->GetMargins(&m);
    return {p->GetPageKind(), p->GetPaperSize(), p->GetOrientation(), p->GetPageWidth(), p->GetPageHeight(),
            m.left, m.top, m.right, m.bottom, p->GetSetupValue2()};
}

// A click on a button of a dialog (its BN_CLICKED as the button sends it).
void clickItem(HWND hDlg, int nId) { ::SendDlgItemMessage(hDlg, nId, BM_CLICK, 0, 0); }

void choosePaper(HWND hDlg, int nPaper)
{
    ::SendDlgItemMessage(hDlg, E::IDC_PAPER, CB_SETCURSEL, static_cast<WPARAM>(nPaper), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(E::IDC_PAPER, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, E::IDC_PAPER)));
}

double inches(HWND hDlg, int nId) { return NbxGetValue(hDlg, nId, -1) / kInch; }
double maxInches(HWND hDlg, int nId) { return NbxFromItem(hDlg, nId)->GetMaximum(-1) / kInch; }

class PageSetupTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
    }

    // Runs the page setup sheet of the active view; the step gets the sheet and its setup page.
    void RunSheet(std::function<void(CPageSetupSheet&, HWND hPage)> step)
    {
        RunInNextDialog([step](HWND hSheet) {
            auto* pSheet = dynamic_cast<CPageSetupSheet*>(CWnd::FromHandlePermanent(hSheet));
            ASSERT_NE(pSheet, nullptr);
            step(*pSheet, pSheet->GetSetupPage()->m_hWnd);
        });
        Command(ID_PAGE_SETUP);
    }
    Format slides() const { return formatOf(m_pDoc->GetSlideFormat()); }
    Format notes() const { return formatOf(m_pDoc->GetSpeakerNoteFormat()); }
    Format handouts() const { return formatOf(m_pDoc->GetHandoutFormat()); }

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
};

TEST_F(PageSetupTest, SheetShowsTheSlideFormatAndItsControlsWhereTheTemplatePutsThem)
{
    RunSheet([this](CPageSetupSheet& sheet, HWND hPage) {
        EXPECT_EQ(::IsDlgButtonChecked(hPage, E::IDC_KIND_SLIDES), BST_CHECKED);
        EXPECT_EQ(::SendDlgItemMessage(hPage, E::IDC_PAPER, CB_GETCURSEL, 0, 0), m_pDoc->GetSlideFormat()->GetPaperSize());
        EXPECT_EQ(::SendDlgItemMessage(hPage, E::IDC_PAPER, CB_GETCOUNT, 0, 0), 11);
        // Shown with two decimals.
        EXPECT_NEAR(inches(hPage, E::IDC_WIDTH), m_pDoc->GetSlideFormat()->GetPageWidth() / double(kInch), 0.005);
        EXPECT_NEAR(inches(hPage, E::IDC_TOP), 1.0, 1e-6);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hPage, E::IDC_WIDTH))) << "only the custom paper is typed";
        CPageSetupPreview* pPreview = sheet.GetSetupPage()->GetEditor().GetPreview();
        ASSERT_NE(pPreview, nullptr);
        EXPECT_LT(pPreview->GetPageRect().left, pPreview->GetMarginRect().left);
        ExpectDrawnAsTemplate(hPage, "pagesetup-page",
                              {{E::IDC_KIND_SLIDES, {12, 15, 66, 10}},
                               {E::IDC_PORTRAIT, {206, 15, 44, 10}},
                               {E::IDC_LANDSCAPE, {206, 27, 44, 10}},
                               {E::IDC_WIDTH, {126, 34, 44, 13}},
                               {E::IDC_TOP, {46, 70, 50, 13}},
                               {E::IDC_RIGHT, {46, 112, 50, 13}},
                               {E::IDC_SCALE_SMALLER, {12, 146, 80, 10}}});
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(PageSetupTest, OkWritesAllThreeFormatsInOneUndoStepAndCancelNothing)
{
    const Format before[] = {slides(), notes(), handouts()};
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    const struct {
        const char* name;
        int nButton;
    } runs[] = {{"cancel", IDCANCEL}, {"ok", IDOK}};
    for (const auto& run : runs) {
        RunSheet([&](CPageSetupSheet& sheet, HWND hPage) {
            choosePaper(hPage, 0);
            clickItem(hPage, E::IDC_PORTRAIT);
            clickItem(hPage, E::IDC_SCALE_NONE);
            clickItem(hPage, E::IDC_KIND_HANDOUTS);
            clickItem(hPage, E::IDC_LANDSCAPE);
            ::PostMessage(sheet.m_hWnd, WM_COMMAND, static_cast<WPARAM>(run.nButton), 0);
        });
        if (run.nButton == IDCANCEL) {
            EXPECT_EQ(slides(), before[0]) << run.name;
            EXPECT_EQ(notes(), before[1]) << run.name;
            EXPECT_EQ(handouts(), before[2]) << run.name;
            EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore) << run.name;
        }
    }
    const Format letterPortrait = {0, 0, 0, 2159000, 2794000, kInch, kInch, kInch, kInch, 2};
    EXPECT_EQ(slides(), letterPortrait);
    const Format handoutLandscape = {2, before[2].nPaper, 1, before[2].nHeight, before[2].nWidth, before[2].nLeft,
                                     before[2].nTop, before[2].nRight, before[2].nBottom, before[2].nScaling};
    EXPECT_EQ(handouts(), handoutLandscape);
    EXPECT_EQ(notes(), before[1]);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), CPgSetupPropPage::IDS_UNDO_PAGE_SETUP);

    m_pDoc->Undo(nullptr);
    EXPECT_EQ(slides(), before[0]);
    EXPECT_EQ(handouts(), before[2]);
}

TEST_F(PageSetupTest, OrientationTwiceRestoresTheSizeAndOtherPapersKeepTheOrientation)
{
    RunSheet([](CPageSetupSheet& sheet, HWND hPage) {
        CPageFormat* pCopy = sheet.GetSetupPage()->GetEditor().GetCurrentFormat();
        choosePaper(hPage, 0);
        EXPECT_EQ(pCopy->GetPageWidth(), 2794000) << "letter taken landscape";
        EXPECT_EQ(pCopy->GetPageHeight(), 2159000);
        clickItem(hPage, E::IDC_PORTRAIT);
        EXPECT_EQ(pCopy->GetPageWidth(), 2159000);
        clickItem(hPage, E::IDC_LANDSCAPE);
        EXPECT_EQ(pCopy->GetPageWidth(), 2794000);
        EXPECT_EQ(pCopy->GetPageHeight(), 2159000);
        RECT margins = {};
        pCopy->GetMargins(&margins);
        EXPECT_EQ(margins.left, kInch);
        choosePaper(hPage, 2);
        EXPECT_EQ(pCopy->GetOrientation(), 1);
        EXPECT_EQ(pCopy->GetPageWidth(), 4318000) << "tabloid turned landscape";
        EXPECT_EQ(pCopy->GetPageHeight(), 2794000);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hPage, E::IDC_WIDTH)));
        choosePaper(hPage, 5);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hPage, E::IDC_WIDTH))) << "the custom paper";
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(PageSetupTest, TypedMarginsStayWithinWhatTheOppositeMarginLeaves)
{
    RunSheet([](CPageSetupSheet& sheet, HWND hPage) {
        choosePaper(hPage, 0);
        clickItem(hPage, E::IDC_PORTRAIT);
        const struct {
            const char* name;
            const char* typed;
            double left;
            double rightMaximum;
        } rows[] = {
            {"three inches accepted", "3", 3.0, 5.5},
            {"nine inches set back to the maximum", "9", 7.5, 1.0},
            {"a negative margin set to 0", "-2", 0.0, 8.5},
        };
        for (const auto& row : rows) {
            TypeInNumbox(hPage, E::IDC_LEFT, row.typed);
            EXPECT_NEAR(inches(hPage, E::IDC_LEFT), row.left, 1e-6) << row.name;
            EXPECT_NEAR(maxInches(hPage, E::IDC_RIGHT), row.rightMaximum, 1e-6) << row.name;
            RECT margins = {};
            sheet.GetSetupPage()->GetEditor().GetCurrentFormat()->GetMargins(&margins);
            EXPECT_EQ(margins.left, static_cast<LONG>(row.left * kInch)) << row.name;
        }
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
}

// The screen's size shows rounded to two decimals (10.67 inches); typing a margin must not
// write the rounded width back and so resize the page.
TEST_F(PageSetupTest, TypingAMarginLeavesASizeShownRoundedAsItWas)
{
    const Format before = slides();
    ASSERT_NE(before.nWidth % (kInch / 100), 0) << "the screen's width is no whole hundredth of an inch";
    RunSheet([](CPageSetupSheet& sheet, HWND hPage) {
        TypeInNumbox(hPage, E::IDC_LEFT, "2");
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    const Format after = slides();
    EXPECT_EQ(after.nWidth, before.nWidth);
    EXPECT_EQ(after.nHeight, before.nHeight);
    EXPECT_EQ(after.nLeft, 2 * kInch);
}

TEST_F(PageSetupTest, KindSwitchShowsThatCopyWithItsOwnOrientationCorrected)
{
    // A notes format whose size disagrees with its orientation is corrected when shown.
    m_pDoc->GetSpeakerNoteFormat()->SetOrientation(1);
    const Format notesBefore = notes();
    ASSERT_LT(notesBefore.nWidth, notesBefore.nHeight);
    RunSheet([&](CPageSetupSheet& sheet, HWND hPage) {
        clickItem(hPage, E::IDC_KIND_NOTES);
        CPageFormat* pCopy = sheet.GetSetupPage()->GetEditor().GetCurrentFormat();
        EXPECT_EQ(pCopy, sheet.GetSetupPage()->GetEditor().GetCopy(1));
        EXPECT_EQ(::IsDlgButtonChecked(hPage, E::IDC_LANDSCAPE), BST_CHECKED);
        EXPECT_EQ(pCopy->GetPageWidth(), notesBefore.nHeight);
        EXPECT_NEAR(inches(hPage, E::IDC_WIDTH), notesBefore.nHeight / double(kInch), 1e-6);
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(notes(), notesBefore) << "cancel drops the correction too";
}

TEST_F(PageSetupTest, OpenedFromAHandoutViewTheHandoutFormatComesFirst)
{
    Command(ID_VIEW_HANDOUT);
    RunSheet([](CPageSetupSheet& sheet, HWND hPage) {
        EXPECT_EQ(::IsDlgButtonChecked(hPage, E::IDC_KIND_HANDOUTS), BST_CHECKED);
        EXPECT_EQ(sheet.GetSetupPage()->GetEditor().GetCurrentFormat(), sheet.GetSetupPage()->GetEditor().GetCopy(2));
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
}

// The dialog of the default formats: OK stores them in the settings, Cancel leaves them.
// OK applies every page the user has opened, not only the one showing: a paper chosen on the
// first page is kept when OK is pressed on the header and footer page, each page in its own
// undo step.
TEST_F(PageSetupTest, OkOnTheSecondPageKeepsWhatWasChosenOnTheFirst)
{
    CString strHeader;
    RunSheet([&](CPageSetupSheet& sheet, HWND hPage) {
        choosePaper(hPage, 0);
        clickItem(hPage, E::IDC_PORTRAIT);
        sheet.SetActivePage(1);
        CPgHdFter* pHeaders = sheet.GetHeaderFooterPage();
        ASSERT_TRUE(pHeaders->m_hWnd);
        ::SendDlgItemMessage(pHeaders->m_hWnd, CPgHdFter::IDC_HEADER_LIST, CB_SETCURSEL, 2, 0);
        ::SendMessage(pHeaders->m_hWnd, WM_COMMAND, MAKEWPARAM(CPgHdFter::IDC_HEADER_LIST, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(pHeaders->m_hWnd, CPgHdFter::IDC_HEADER_LIST)));
        strHeader = pHeaders->GetChoices(CPgHdFter::Header)[2];
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    const Format before = slides();
    EXPECT_EQ(before.nWidth, 2159000) << "letter, portrait";
    EXPECT_EQ(before.nHeight, 2794000);
    CDrawObjectFrame* pHeaderFrame = m_pDoc->GetSlide(0)->GetPrimaryHFFrame();
    ASSERT_NE(pHeaderFrame, nullptr);
    auto* pText = dynamic_cast<CHFTextObject*>(pHeaderFrame->GetContent());
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ(pText->GetTemplate(), strHeader);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(CPgHdFter::IDS_UNDO));
    m_pDoc->Undo(nullptr);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), CPgSetupPropPage::IDS_UNDO_PAGE_SETUP);
    EXPECT_EQ(slides(), before) << "undoing the header leaves the paper";
}

TEST_F(PageSetupTest, DialogWritesTheDefaultFormatsToTheSettingsOnOkOnly)
{
    CPreferencesStore* pStore = MainFrame()->GetPreferencesStore();
    const PreferencesPageGroup before = pStore->m_pageGroups[0];
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    const Format docBefore = slides();
    for (int nButton : {IDCANCEL, IDOK}) {
        RunInNextDialog([nButton](HWND hDlg) {
            EXPECT_EQ(::IsDlgButtonChecked(hDlg, E::IDC_KIND_SLIDES), BST_CHECKED);
            choosePaper(hDlg, 8);
            clickItem(hDlg, E::IDC_PORTRAIT);
            if (nButton == IDOK)
                ExpectDrawnAsTemplate(hDlg, "pagesetup-dialog",
                                      {{E::IDC_KIND_NOTES, {12, 27, 66, 10}},
                                       {E::IDC_HEIGHT, {126, 50, 44, 13}},
                                       {E::IDC_BOTTOM, {46, 84, 50, 13}},
                                       {E::IDC_SCALE_EACH, {96, 146, 70, 10}},
                                       {IDOK, {146, 172, 50, 14}},
                                       {IDCANCEL, {204, 172, 50, 14}}});
            ::PostMessage(hDlg, WM_COMMAND, static_cast<WPARAM>(nButton), 0);
        });
        Command(ID_FILE_PAGE_SETUP);
        if (nButton == IDCANCEL) {
            EXPECT_EQ(pStore->m_pageGroups[0].nPaperIndex, before.nPaperIndex);
            EXPECT_EQ(pStore->m_pageGroups[0].nWidth, before.nWidth);
        }
    }
    const PreferencesPageGroup& after = pStore->m_pageGroups[0];
    EXPECT_EQ(after.nPaperIndex, 8);
    EXPECT_EQ(after.bOrientation, 0);
    EXPECT_EQ(after.nWidth, MainFrame()->GetCustomPageFormat(0)->GetPageWidth());
    EXPECT_LT(after.nWidth, after.nHeight);
    EXPECT_EQ(slides(), docBefore) << "the open presentation keeps its own formats";
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);

    // A presentation made afterwards starts with the formats chosen.
    Command(kFileNew);
    auto* pNewView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pNewView, nullptr);
    CShowDoc* pNew = pNewView->GetDocument();
    ASSERT_NE(pNew, m_pDoc);
    EXPECT_EQ(pNew->GetSlideFormat()->GetPaperSize(), 8);
    EXPECT_EQ(pNew->GetSlideFormat()->GetOrientation(), 0);
    EXPECT_EQ(formatOf(pNew->GetSlideFormat()), formatOf(MainFrame()->GetCustomPageFormat(0)));
    EXPECT_EQ(formatOf(pNew->GetSpeakerNoteFormat()), formatOf(MainFrame()->GetCustomPageFormat(1)));
}

} // namespace
