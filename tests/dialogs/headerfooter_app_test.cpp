// Headers and footers in the running application: the header and footer page of the object
// sheet and of the page setup sheet, applied to every page of a kind as one undo step or left
// alone on Cancel, and the custom editor that writes a new header with field codes and a font.
#include "tests/app/apptestsupport.h"

#include "dialogs/custhdrftr.h"
#include "dialogs/datetimedlg.h"
#include "dialogs/objectsheet.h"
#include "dialogs/pagesetupsheet.h"
#include "dialogs/pghdfter.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/notesgrouppageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "document/thumbnailgenerator.h"
#include "platform/window/display.h"
#include "platform/window/window.h"
#include "tests/dialogs/dialogshot.h"
#include "tests/views/viewcmdtest.h"
#include "views/showview.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;
constexpr UINT kPageSetup = 32835;

class HeaderFooterTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
        while (m_pDoc->GetSlideCount() < 2)
            m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
        m_pView->GetSelection()->DeselectAll(0);
    }
    static void Pump() { platform::WinPumpMessages(); }
    static CHFTextObject* TextOf(CPageFrame* pPage, bool bHeader)
    {
        CDrawObjectFrame* pFrame = bHeader ? pPage->GetPrimaryHFFrame() : pPage->GetSecondaryHFFrame();
        return pFrame ? dynamic_cast<CHFTextObject*>(pFrame->GetContent()) : nullptr;
    }
    CString Template(int nSlide, bool bHeader) const
    {
        CHFTextObject* pText = TextOf(m_pDoc->GetSlide(nSlide), bHeader);
        return pText ? pText->GetTemplate() : CString("(none)");
    }
    // The object sheet's header and footer page, opened from its command.
    CPgHdFter* OpenPage()
    {
        Command(CObjectSheet::ID_PAGE_HEADER_FOOTER);
        CObjectSheetFrame* pFrame = CObjectSheetFrame::GetCurrent();
        CObjectSheet* pSheet = pFrame ? pFrame->GetSheet() : nullptr;
        EXPECT_NE(pSheet, nullptr);
        auto* pPage = pSheet ? dynamic_cast<CPgHdFter*>(pSheet->GetSlotPage(CObjectSheet::SlotHeaderFooter)) : nullptr;
        EXPECT_NE(pPage, nullptr);
        EXPECT_TRUE(pPage && pPage->m_hWnd);
        return pPage;
    }
    static void ChooseEntry(CWnd* pPage, UINT nList, int nIndex)
    {
        pPage->SendDlgItemMessage(nList, CB_SETCURSEL, nIndex, 0);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nList, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(::GetDlgItem(pPage->m_hWnd, nList)));
        Pump();
    }
    static void PressIn(HWND hDlg, UINT nId)
    {
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
        Pump();
    }
    // Whether the sample area holds a pixel of text (black).
    bool SampleHasText(CWnd* pPage, UINT nSample) const
    {
        RECT rect{};
        ::GetWindowRect(::GetDlgItem(pPage->m_hWnd, nSample), &rect);
        return HasPixelOf(rect, RGB(0, 0, 0));
    }

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
};

TEST_F(HeaderFooterTest, TheObjectSheetPageAppliesAFooterToEverySlideInOneUndoStep)
{
    CPgHdFter* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    EXPECT_FALSE(pPage->IsSheetMode());
    const size_t nChoices = pPage->GetChoices(CPgHdFter::Footer).size();
    ASSERT_GE(nChoices, 2u);
    EXPECT_EQ(pPage->SendDlgItemMessage(CPgHdFter::IDC_FOOTER_LIST, CB_GETCOUNT), static_cast<LRESULT>(nChoices));
    EXPECT_STREQ(pPage->GetText(CPgHdFter::Footer), "None");
    ExpectDrawnAsTemplate(pPage->m_hWnd, "page",
                          {{CPgHdFter::IDC_HEADER_LIST, {7, 17, 150, 12}, true},
                           {CPgHdFter::IDC_CUSTOM_HEADER, {163, 16, 50, 14}},
                           {CPgHdFter::IDC_FOOTER_LIST, {7, 70, 150, 12}, true},
                           {CPgHdFter::IDC_CUSTOM_FOOTER, {163, 69, 50, 14}}});

    // The second slide's footer was never placed: applying places it.
    const CString strBefore = Template(1, false);
    ASSERT_FALSE(m_pDoc->GetSlide(1)->IsSecondaryHFPlaced());
    ChooseEntry(pPage, CPgHdFter::IDC_FOOTER_LIST, 1);
    const CString strChosen = pPage->GetChoices(CPgHdFter::Footer)[1];
    EXPECT_TRUE(SampleHasText(pPage, CPgHdFter::IDC_FOOTER_SAMPLE));
    EXPECT_STREQ(Template(1, false), strBefore) << "nothing is written before Apply";
    CObjectSheetFrame::GetCurrent()->GetSheet()->SendMessage(WM_COMMAND, ID_APPLY_NOW, 0);
    Pump();
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(Template(i, false), strChosen) << i;
        EXPECT_TRUE(m_pDoc->GetSlide(i)->IsSecondaryHFShown()) << i;
    }
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(CPgHdFter::IDS_UNDO));
    m_pDoc->Undo(nullptr);
    EXPECT_FALSE(m_pDoc->GetSlide(1)->IsSecondaryHFShown());
    EXPECT_STREQ(Template(1, false), strBefore) << "undo takes the text back with the frame it placed";
    m_pDoc->Redo(nullptr);
    EXPECT_TRUE(m_pDoc->GetSlide(1)->IsSecondaryHFShown());
    EXPECT_STREQ(Template(1, false), strChosen);
}

TEST_F(HeaderFooterTest, AnEmptyHeaderAndFooterAreLabelledAsSuch)
{
    CPageFrame* pSlide = m_pDoc->GetSlide(1);
    const struct {
        bool bHeader;
        const char* label;
    } rows[] = {{true, "Header"}, {false, "Footer"}};
    for (const auto& row : rows) {
        CHFTextObject* pText = TextOf(pSlide, row.bHeader);
        ASSERT_NE(pText, nullptr) << row.label;
        EXPECT_STREQ(pText->GetPlaceholderText(), row.label);
        CDrawObject* pCopy = pText->Clone();
        EXPECT_STREQ(static_cast<CTextObject*>(pCopy)->GetPlaceholderText(), row.label) << "copies keep it";
        pCopy->Release();
    }
}

TEST_F(HeaderFooterTest, ThePageSetupSheetAppliesTheKindChosenOnOkAndNothingOnCancel)
{
    for (UINT nEnd : {static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDOK)}) {
        SCOPED_TRACE(nEnd);
        CString strChosen;
        RunInNextDialog([&](HWND hSheet) {
            auto* pSheet = dynamic_cast<CPageSetupSheet*>(CWnd::FromHandlePermanent(hSheet));
            ASSERT_NE(pSheet, nullptr);
            pSheet->SetActivePage(1);
            Pump();
            CPgHdFter* pPage = pSheet->GetHeaderFooterPage();
            ASSERT_TRUE(pPage->m_hWnd);
            EXPECT_TRUE(pPage->IsSheetMode());
            EXPECT_EQ(pPage->GetPageKind(), CPgHdFter::KindSlides);
            EXPECT_EQ(::IsDlgButtonChecked(pPage->m_hWnd, CPgHdFter::IDC_SLIDES), BST_CHECKED);
            if (nEnd == IDOK)
                ExpectDrawnAsTemplate(pPage->m_hWnd, "sheet",
                                      {{CPgHdFter::IDC_SLIDES, {15, 16, 60, 10}},
                                       {CPgHdFter::IDC_HEADER_LIST, {7, 50, 190, 12}, true},
                                       {CPgHdFter::IDC_CUSTOM_FOOTER, {203, 107, 50, 14}}});
            ChooseEntry(pPage, CPgHdFter::IDC_HEADER_LIST, 2);
            strChosen = pPage->GetChoices(CPgHdFter::Header)[2];
            ::PostMessage(hSheet, WM_COMMAND, nEnd, 0);
        });
        const CString strBefore = Template(0, true);
        Command(kPageSetup);
        if (nEnd == IDCANCEL) {
            EXPECT_STREQ(Template(0, true), strBefore);
        } else {
            EXPECT_STREQ(Template(0, true), strChosen);
            EXPECT_STREQ(Template(1, true), strChosen);
            EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(CPgHdFter::IDS_UNDO));
        }
    }
}

TEST_F(HeaderFooterTest, TheCustomEditorWritesANewHeaderWithFieldsAndAFont)
{
    CPgHdFter* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    const size_t nChoices = pPage->GetChoices(CPgHdFter::Header).size();
    // Cancel changes nothing; OK with a section holding the separator and a field code.
    for (UINT nEnd : {static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDOK)}) {
        RunInNextDialog([&](HWND hDlg) {
            auto* pEditor = dynamic_cast<CCustHdrFtr*>(CWnd::FromHandlePermanent(hDlg));
            ASSERT_NE(pEditor, nullptr);
            // Opened from the none entry: three empty sections.
            char text[64] = {};
            ::GetDlgItemText(hDlg, CCustHdrFtr::IDC_FIRST, text, sizeof text);
            EXPECT_STREQ(text, "");
            if (nEnd == IDOK)
                ExpectDrawnAsTemplate(hDlg, "editor",
                                      {{CCustHdrFtr::IDC_FIRST, {50, 7, 180, 12}},
                                       {CCustHdrFtr::IDC_FONT, {50, 59, 120, 12}, true},
                                       {CCustHdrFtr::IDC_BOLD, {50, 78, 16, 15}, false, true},
                                       {CCustHdrFtr::IDC_SLIDE_NUMBER, {50, 98, 16, 15}, false, true},
                                       {IDOK, {243, 7, 50, 14}}});
            ::SetDlgItemText(hDlg, CCustHdrFtr::IDC_FIRST, "Week;1 ");
            PressIn(hDlg, CCustHdrFtr::IDC_SLIDE_NUMBER); // appended to the first section
            ::SetDlgItemText(hDlg, CCustHdrFtr::IDC_THIRD, "x");
            PressIn(hDlg, CCustHdrFtr::IDC_BOLD);
            PressIn(hDlg, CCustHdrFtr::IDC_BOLD);
            PressIn(hDlg, CCustHdrFtr::IDC_BOLD); // three toggles: on
            EXPECT_EQ(pEditor->m_bBold, 1);
            ::PostMessage(hDlg, WM_COMMAND, nEnd, 0);
        });
        PressIn(pPage->m_hWnd, CPgHdFter::IDC_CUSTOM_HEADER);
        if (nEnd == IDCANCEL) {
            EXPECT_EQ(pPage->GetChoices(CPgHdFter::Header).size(), nChoices);
            EXPECT_STREQ(pPage->GetText(CPgHdFter::Header), "None");
        }
    }
    EXPECT_EQ(pPage->GetChoices(CPgHdFter::Header).size(), nChoices + 1);
    EXPECT_STREQ(pPage->GetText(CPgHdFter::Header), "Week1 {page};;x");
    EXPECT_EQ(pPage->GetFont(CPgHdFter::Header).lfWeight, 800);
    EXPECT_EQ(pPage->SendDlgItemMessage(CPgHdFter::IDC_HEADER_LIST, CB_GETCURSEL), static_cast<LRESULT>(nChoices));
    CObjectSheetFrame::GetCurrent()->GetSheet()->SendMessage(WM_COMMAND, ID_APPLY_NOW, 0);
    Pump();
    EXPECT_STREQ(Template(0, true), "Week1 {page};;x");
    LOGFONT font{};
    int32_t nFont = 0;
    TextOf(m_pDoc->GetSlide(0), true)->GetFontDescription(&font, &nFont);
    EXPECT_EQ(font.lfWeight, 800);
}

// The custom editor's date field button opens the date and time format dialog: its Cancel
// leaves the focused section as it was, its OK appends the date field of the picture chosen
// ("{date <picture>}").
TEST_F(HeaderFooterTest, TheDateFieldOfTheCustomEditorTakesThePictureChosenOnOkOnly)
{
    CPgHdFter* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    std::vector<std::string> sections;
    RunInNextDialog([&](HWND hEditor) {
        ::SetDlgItemText(hEditor, CCustHdrFtr::IDC_FIRST, "On ");
        ::SetFocus(::GetDlgItem(hEditor, CCustHdrFtr::IDC_FIRST));
        for (UINT nEnd : {static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDOK)}) {
            RunInDialogOf(hEditor, [&, nEnd](HWND hDates) {
                HWND hList = ::GetDlgItem(hDates, CDateTimeDlg::IDC_PICTURES);
                ::SendMessage(hList, LB_SETCURSEL, 6, 0);
                ::SendMessage(hDates, WM_COMMAND, MAKEWPARAM(CDateTimeDlg::IDC_PICTURES, LBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(hList));
                ExpectDrawnAsTemplate(hDates, "dates",
                                      {{CDateTimeDlg::IDC_PICTURES, {6, 16, 138, 78}},
                                       {IDOK, {6, 128, 40, 14}},
                                       {IDCANCEL, {52, 128, 40, 14}},
                                       {CDateTimeDlg::IDC_EXPAND, {98, 128, 46, 14}}});
                ::PostMessage(hDates, WM_COMMAND, nEnd, 0);
            });
            PressIn(hEditor, CCustHdrFtr::IDC_DATE);
            char text[64] = {};
            ::GetDlgItemText(hEditor, CCustHdrFtr::IDC_FIRST, text, sizeof text);
            sections.push_back(text);
        }
        ::PostMessage(hEditor, WM_COMMAND, IDCANCEL, 0);
    });
    PressIn(pPage->m_hWnd, CPgHdFter::IDC_CUSTOM_HEADER);
    // The seventh built-in picture is the month's name and the year.
    EXPECT_EQ(sections, (std::vector<std::string>{"On ", "On {date MMMM, yyyy}"}));
}

// What the custom editor's sections make of the header chosen before it: the same text adds no
// entry, three empty sections choose the none entry, and a new text is trimmed, loses the
// separator typed into a section and is added at the end of the list and selected.
TEST_F(HeaderFooterTest, TheCustomEditorsSectionsAddOnlyANewHeaderAndEmptyOnesChooseNone)
{
    CPgHdFter* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    const std::vector<CString> initial = pPage->GetChoices(CPgHdFter::Header);
    ASSERT_GE(initial.size(), 3u);
    ASSERT_STREQ(initial[0], "None");
    const struct {
        const char* name;
        bool bTyped;
        const char* sections[3];
        const char* text;
        size_t nAdded;
        LRESULT nSelected; // -1: the new last entry
    } rows[] = {
        {"unchanged", false, {"", "", ""}, "{text1};;{date d/M/yy}", 0, 2},
        {"emptied", true, {"", " ", ""}, "None", 0, 0},
        {"new", true, {" Week;1 ", "", "{page}"}, "Week1;;{page}", 1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ChooseEntry(pPage, CPgHdFter::IDC_HEADER_LIST, 2);
        ASSERT_STREQ(pPage->GetText(CPgHdFter::Header), initial[2]);
        const size_t nBefore = pPage->GetChoices(CPgHdFter::Header).size();
        RunInNextDialog([&](HWND hDlg) {
            if (row.bTyped)
                for (int i = 0; i < 3; ++i)
                    ::SetDlgItemText(hDlg, CCustHdrFtr::IDC_FIRST + i, row.sections[i]);
            ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        PressIn(pPage->m_hWnd, CPgHdFter::IDC_CUSTOM_HEADER);
        const std::vector<CString>& choices = pPage->GetChoices(CPgHdFter::Header);
        EXPECT_EQ(choices.size(), nBefore + row.nAdded);
        EXPECT_STREQ(pPage->GetText(CPgHdFter::Header), row.text);
        const LRESULT nSelected = row.nSelected < 0 ? static_cast<LRESULT>(choices.size()) - 1 : row.nSelected;
        EXPECT_EQ(pPage->SendDlgItemMessage(CPgHdFter::IDC_HEADER_LIST, CB_GETCURSEL), nSelected);
        EXPECT_STREQ(choices[static_cast<size_t>(nSelected)], row.text);
    }
}

// The editor opens with the styles of the header's font and gives back what it shows: two clicks
// on a style leave it as it was, and the size stays within 4 to 128 points whatever is typed.
TEST_F(HeaderFooterTest, TheCustomEditorKeepsTheFontsStylesAndItsSizeWithinRange)
{
    CPgHdFter* pPage = OpenPage();
    ASSERT_NE(pPage, nullptr);
    // First run: all three styles switched on.
    RunInNextDialog([&](HWND hDlg) {
        ::SetDlgItemText(hDlg, CCustHdrFtr::IDC_FIRST, "Styled");
        for (int nId : {CCustHdrFtr::IDC_BOLD, CCustHdrFtr::IDC_ITALIC, CCustHdrFtr::IDC_UNDERLINE})
            PressIn(hDlg, nId);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    PressIn(pPage->m_hWnd, CPgHdFter::IDC_CUSTOM_HEADER);
    ASSERT_EQ(pPage->GetFont(CPgHdFter::Header).lfWeight, 800);
    const struct {
        const char* typed;
        LONG nHeight;
    } rows[] = {{"200", 128}, {"2", 4}, {"36", 36}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        RunInNextDialog([&](HWND hDlg) {
            auto* pEditor = dynamic_cast<CCustHdrFtr*>(CWnd::FromHandlePermanent(hDlg));
            ASSERT_NE(pEditor, nullptr);
            EXPECT_EQ(pEditor->m_bBold, 1);
            EXPECT_EQ(pEditor->m_bItalic, 1);
            EXPECT_EQ(pEditor->m_bUnderline, 1);
            PressIn(hDlg, CCustHdrFtr::IDC_ITALIC);
            PressIn(hDlg, CCustHdrFtr::IDC_ITALIC);
            TypeInNumbox(hDlg, CCustHdrFtr::IDC_POINT_SIZE, row.typed);
            ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        PressIn(pPage->m_hWnd, CPgHdFter::IDC_CUSTOM_HEADER);
        const LOGFONT& font = pPage->GetFont(CPgHdFter::Header);
        EXPECT_EQ(font.lfHeight, row.nHeight);
        EXPECT_EQ(font.lfWeight, 800);
        EXPECT_EQ(font.lfItalic, 1);
        EXPECT_EQ(font.lfUnderline, 1);
    }
}

// In the page setup sheet a switch of the page kind drops what was chosen for the kind before
// and shows the headers of the new kind's pages; OK then writes nothing.
TEST_F(HeaderFooterTest, ThePageSetupSheetsKindSwitchDropsTheChoiceAndShowsTheNewKindsHeader)
{
    auto* pHandout = dynamic_cast<CPageFrame*>(m_pDoc->GetHandoutGroup()->GetChildAt(0));
    ASSERT_NE(pHandout, nullptr);
    CHFTextObject* pHandoutHeader = TextOf(pHandout, true);
    ASSERT_NE(pHandoutHeader, nullptr);
    pHandoutHeader->SetTemplate(";{text2};");
    const CString strSlideBefore = Template(0, true);
    RunInNextDialog([&](HWND hSheet) {
        auto* pSheet = dynamic_cast<CPageSetupSheet*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        pSheet->SetActivePage(1);
        Pump();
        CPgHdFter* pPage = pSheet->GetHeaderFooterPage();
        ASSERT_TRUE(pPage->m_hWnd);
        ChooseEntry(pPage, CPgHdFter::IDC_HEADER_LIST, 4);
        EXPECT_TRUE(pPage->IsModified());
        ::SendMessage(::GetDlgItem(pPage->m_hWnd, CPgHdFter::IDC_HANDOUTS), BM_CLICK, 0, 0);
        Pump();
        EXPECT_EQ(pPage->GetPageKind(), CPgHdFter::KindHandouts);
        EXPECT_STREQ(pPage->GetText(CPgHdFter::Header), ";{text2};");
        const std::vector<CString>& choices = pPage->GetChoices(CPgHdFter::Header);
        const LRESULT nSelected = pPage->SendDlgItemMessage(CPgHdFter::IDC_HEADER_LIST, CB_GETCURSEL);
        ASSERT_GE(nSelected, 0);
        EXPECT_STREQ(choices[static_cast<size_t>(nSelected)], ";{text2};");
        EXPECT_FALSE(pPage->IsModified());
        ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
    });
    Command(kPageSetup);
    EXPECT_STREQ(Template(0, true), strSlideBefore);
    EXPECT_STREQ(Template(1, true), strSlideBefore);
    EXPECT_STREQ(pHandoutHeader->GetTemplate(), ";{text2};");
}

// A footer's fields are evaluated again at every drawing: the slide number is that of the first
// selected slide of the active view's presentation, also on another slide drawn (here the first
// slide's thumbnail, as the sorter draws it), and the count is the presentation's.
TEST_F(HeaderFooterTest, AFootersSlideNumberIsTheSelectedSlidesAtEveryDrawing)
{
    m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    ASSERT_EQ(m_pDoc->GetSlideCount(), 3);
    CPageFrame* pFirst = m_pDoc->GetSlide(0);
    CHFTextObject* pFooter = TextOf(pFirst, false);
    ASSERT_NE(pFooter, nullptr);
    pFooter->SetTemplate("Slide {page} of {pages}");
    pFirst->ShowSecondaryHF(1);
    SIZE page = {0, 0};
    pFirst->GetPageSize(&page.cx, &page.cy);
    ASSERT_GT(page.cx, 0);
    const struct {
        int selected;
        const char* text;
    } cases[] = {{2, "Slide 3 of 3\r\r"}, {1, "Slide 2 of 3\r\r"}, {0, "Slide 1 of 3\r\r"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        m_pDoc->SelectSlide(c.selected);
        ASSERT_EQ(m_pDoc->GetCurrentSlideIndex(), c.selected);
        ASSERT_EQ(CThumbnailGenerator::RenderPage(pFirst, page), 1);
        EXPECT_STREQ(pFooter->GetText(), c.text);
    }
}

TEST_F(HeaderFooterTest, SectionsAreJoinedWithoutTheSeparator)
{
    const struct {
        const char* sections[3];
        const char* joined;
    } cases[] = {
        {{" a ", "b;c", ""}, "a;bc;"},
        {{"", "", ""}, ";;"},
        {{"{page}", "", "{date yyyy}"}, "{page};;{date yyyy}"},
    };
    for (const auto& c : cases) {
        const CString sections[3] = {c.sections[0], c.sections[1], c.sections[2]};
        EXPECT_STREQ(CPgHdFter::JoinSections(sections), c.joined);
    }
}

} // namespace
