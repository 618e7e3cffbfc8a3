// The presentation wizard opened by its command in the running program: its two pages, the
// kind chosen by Finish or a double click, and the template presentation of that kind opened
// as an unnamed, modified copy; Cancel and Finish without a choice open nothing. The
// insert-slide wizard of the views: slides inserted before or after the current one in one
// undo step, the last choice remembered, typed counts corrected.
#include "tests/app/apptestsupport.h"
#include "tests/dialogs/dialogshot.h"

#include "app/appids.h"
#include "controls/nbx.h"
#include "dialogs/insertslidewizard.h"
#include "dialogs/presentationwizard.h"
#include "dialogs/wizardbitmap.h"
#include "document/backgroundpageframe.h"
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "objects/textobject.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/recentfilelist.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/support/tempdir.h"
#include "tests/views/viewcmdtest.h"
#include "views/showview.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;

// The colour of the picture's first bar (wizardimages.py): 30 pixels in from the left and
// 33 down from the top of the placeholder.
COLORREF pictureBar(HWND hPage)
{
    RECT rc = {};
    ::GetWindowRect(::GetDlgItem(hPage, kWizardBitmapPlaceholder), &rc);
    HDC hdc = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(hdc, rc.left + 30, rc.top + 33);
    ::ReleaseDC(nullptr, hdc);
    return colour & 0xFFFFFF;
}

std::string nameOf(const CPageFrame* pPage)
{
    CString name;
    pPage->GetName(name);
    return static_cast<LPCSTR>(name);
}

// The text of a slide's title or body placeholder; empty without one.
std::string textOf(const CDrawObjectFrame* pFrame)
{
    auto* pText = pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
    return pText ? static_cast<LPCSTR>(pText->GetText()) : "";
}

std::vector<std::string> slideTitles(const CShowDoc* pDoc)
{
    std::vector<std::string> titles;
    for (int i = 0; i < pDoc->GetSlideCount(); ++i)
        titles.push_back(textOf(pDoc->GetSlide(i)->GetTitleFrame()));
    return titles;
}

CShowDoc* activeDocument(CMainFrame* pFrame)
{
    auto* pView = dynamic_cast<CShowView*>(pFrame->GetActiveChildView());
    return pView ? pView->GetDocument() : nullptr;
}

// The wizard works on the templates of the program directory, written at build time.
class PresentationWizardTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
    }
    // Runs the wizard; the step gets it on its first page.
    void RunWizard(std::function<void(CPresentationWizard&)> step)
    {
        RunInNextDialog([step](HWND hWizard) {
            auto* pWizard = dynamic_cast<CPresentationWizard*>(CWnd::FromHandlePermanent(hWizard));
            ASSERT_NE(pWizard, nullptr);
            step(*pWizard);
        });
        Command(ID_PRESENTATION_WIZARD);
    }
    static HWND TypeList(CPresentationWizard& wizard)
    {
        return ::GetDlgItem(wizard.GetTypePage()->m_hWnd, CWizardVstType::IDC_TYPES);
    }
    static void Next(CPresentationWizard& wizard) { wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_NEXT, 0); }
    static void Back(CPresentationWizard& wizard) { wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_BACK, 0); }
    static void Finish(CPresentationWizard& wizard)
    {
        wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_FINISH, 0);
    }
};

TEST_F(PresentationWizardTest, FinishOpensAnUnnamedModifiedCopyOfTheChosenTemplate)
{
    std::vector<std::string> kinds;
    RunWizard([&](CPresentationWizard& wizard) {
        EXPECT_EQ(wizard.GetCurrentIndex(), 0);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(wizard.m_hWnd, COrvexWizard::ID_NEXT)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(wizard.m_hWnd, COrvexWizard::ID_FINISH)));
        HWND hWelcome = wizard.GetPage(0)->m_hWnd;
        ExpectDrawnAsTemplate(hWelcome, "wizard-welcome", {{kWizardBitmapPlaceholder, {6, 6, 54, 108}}});
        EXPECT_EQ(pictureBar(hWelcome), RGB(192, 0, 0)) << "the welcome picture";
        Next(wizard);
        HWND hList = TypeList(wizard);
        for (int i = 0; i < 6; ++i) {
            char text[64] = {};
            ::SendMessage(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            kinds.emplace_back(text);
            EXPECT_EQ(::SendMessage(hList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0),
                      static_cast<LRESULT>(CWizardVstType::kTypes[i]));
        }
        EXPECT_EQ(::SendMessage(hList, LB_GETCURSEL, 0, 0), LB_ERR) << "nothing chosen at first";
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(wizard.m_hWnd, COrvexWizard::ID_FINISH)));
        ExpectDrawnAsTemplate(wizard.GetTypePage()->m_hWnd, "wizard-type",
                              {{kWizardBitmapPlaceholder, {6, 6, 54, 108}}, {CWizardVstType::IDC_TYPES, {70, 20, 164, 94}}});
        EXPECT_EQ(pictureBar(wizard.GetTypePage()->m_hWnd), RGB(0, 160, 0)) << "the kinds' picture";
        ::SendMessage(hList, LB_SETCURSEL, 2, 0);
        Finish(wizard);
    });
    ASSERT_EQ(kinds.size(), 6u);
    EXPECT_EQ(kinds[2], "Training course");

    CShowDoc* pDoc = activeDocument(MainFrame());
    ASSERT_NE(pDoc, nullptr) << "the template was opened";
    EXPECT_EQ(slideTitles(pDoc), (std::vector<std::string>{"Course title", "Objectives", "Course outline",
                                                           "Lesson one", "Exercise", "Review"}));
    // The body's points stand on their outline levels, not behind typed tabs.
    EXPECT_EQ(textOf(pDoc->GetSlide(1)->GetBodyFrame()),
              "By the end of the course you will be able to\rFirst skill\rSecond skill");
    auto* pBody = dynamic_cast<CBodyTextObject*>(pDoc->GetSlide(1)->GetBodyFrame()->GetContent());
    ASSERT_NE(pBody, nullptr);
    // Each with its level's bullet, the title with none.
    for (LONG nPara : {0, 1, 2}) {
        BOOL bBullet = FALSE;
        EXPECT_EQ(pBody->ParagraphLevel(nPara, CBodyTextObject::LevelCount, &bBullet), nPara == 0 ? 0 : 1) << nPara;
        EXPECT_TRUE(bBullet) << nPara;
    }
    auto* pTitle = dynamic_cast<CTextObject*>(pDoc->GetSlide(1)->GetTitleFrame()->GetContent());
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->GetBulletAttributes()->m_nBulletValue, 0);
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty()) << "saving asks for a name";
    EXPECT_STREQ(pDoc->GetTitle(), "Presentation");
    EXPECT_TRUE(pDoc->IsModified());
    // The slide view shows the template's first slide: its title on its look's band.
    HWND hView = MainFrame()->GetActiveChildView()->m_hWnd;
    Shoot("training");
    EXPECT_TRUE(HasPixelOf(ClientOnScreen(hView), RGB(30, 120, 60))) << "the training look's band";
}

// The template file stays the program's: the recent-file list does not offer it, saving asks
// for a name and the file is left as it was; opening a template by name gives a copy too.
TEST_F(PresentationWizardTest, ATemplateNeverBecomesTheUsersFile)
{
    const std::string templateHost = std::string(VISTELLE_BIN_DIR) + "/wizard/report.vst";
    const std::string before = testing_support::ReadHostFile(templateHost);
    ASSERT_FALSE(before.empty());
    RunWizard([](CPresentationWizard& wizard) {
        Next(wizard);
        ::SendMessage(TypeList(wizard), LB_SETCURSEL, 3, 0);
        Finish(wizard);
    });
    CShowDoc* pDoc = activeDocument(MainFrame());
    ASSERT_NE(pDoc, nullptr);
    ASSERT_GE(pDoc->GetSlideCount(), 5);
    CRecentFileList* pRecent = m_app->m_pRecentFileList;
    ASSERT_NE(pRecent, nullptr);
    EXPECT_TRUE((*pRecent)[0].IsEmpty()) << (*pRecent)[0];
    const std::string saved = HostPath("report-copy.vst");
    TypeNameInNextFileDialog(platform::PathFromHost(saved).c_str());
    Command(ID_FILE_SAVE);
    EXPECT_STRCASEEQ(pDoc->GetPathName(), platform::PathFromHost(saved).c_str());
    EXPECT_EQ(testing_support::ReadHostFile(templateHost), before);
    EXPECT_STRCASEEQ((*pRecent)[0], platform::PathFromHost(saved).c_str());
    Command(ID_FILE_CLOSE);

    // Named directly (a recent-file entry of an older run, the command line, File Open).
    CDocument* pOpened = m_app->OpenDocumentFile(platform::PathFromHost(templateHost).c_str());
    ASSERT_NE(pOpened, nullptr);
    EXPECT_TRUE(pOpened->GetPathName().IsEmpty());
    EXPECT_STRCASEEQ((*pRecent)[0], platform::PathFromHost(saved).c_str());
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    Command(ID_FILE_CLOSE);
}

// Every kind opens its own template: a title slide first, then slides of bulleted texts, all
// on the template's own background, which slides inserted later take too.
TEST_F(PresentationWizardTest, EveryKindOpensItsTemplateWithTitledSlidesOnItsOwnLook)
{
    // The copies are closed without saving.
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    for (int i = 0; i < 6; ++i) {
        RunWizard([i](CPresentationWizard& wizard) {
            Next(wizard);
            ::SendMessage(TypeList(wizard), LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            Finish(wizard);
        });
        CShowDoc* pDoc = activeDocument(MainFrame());
        ASSERT_NE(pDoc, nullptr) << "kind " << i;
        ASSERT_GE(pDoc->GetSlideCount(), 5) << "kind " << i;
        EXPECT_EQ(pDoc->GetSlide(0)->GetLayout()->GetTemplateId(), 8001) << "kind " << i << ": a title slide first";
        CPageFrame* pLook = pDoc->GetDefaultSlideBackground();
        ASSERT_NE(pLook, nullptr);
        EXPECT_NE(pLook->GetFillFrame(), nullptr) << "kind " << i << ": the look fills the page";
        EXPECT_EQ(pDoc->GetDefaultSlideLayout()->GetTemplateId(), 8002) << "kind " << i << ": new slides list bullets";
        for (int n = 0; n < pDoc->GetSlideCount(); ++n) {
            EXPECT_FALSE(textOf(pDoc->GetSlide(n)->GetTitleFrame()).empty()) << "kind " << i << " slide " << n;
            EXPECT_EQ(pDoc->GetSlide(n)->GetBackground(), pLook) << "kind " << i << " slide " << n;
        }
        Command(ID_FILE_CLOSE);
    }
}

TEST_F(PresentationWizardTest, SlidesInsertedIntoATemplateTakeItsBulletedLayoutOnItsLook)
{
    RunWizard([](CPresentationWizard& wizard) {
        Next(wizard);
        ::SendMessage(TypeList(wizard), LB_SETCURSEL, 0, 0);
        Finish(wizard);
    });
    CShowDoc* pDoc = activeDocument(MainFrame());
    ASSERT_NE(pDoc, nullptr);
    const int nSlides = pDoc->GetSlideCount();
    pDoc->SelectSlide(0);
    RunInNextDialog([](HWND hWizard) {
        auto* pWizard = dynamic_cast<CInsertSlideWizard*>(CWnd::FromHandlePermanent(hWizard));
        ASSERT_NE(pWizard, nullptr);
        TypeInNumbox(pWizard->GetInsertPage()->m_hWnd, CInsertSlidesPage::IDC_COUNT, "2");
        pWizard->SendMessage(WM_COMMAND, COrvexWizard::ID_FINISH, 0);
    });
    Command(ID_INSERT_SLIDES);
    ASSERT_EQ(pDoc->GetSlideCount(), nSlides + 2);
    for (int n : {1, 2}) {
        CPageFrame* pSlide = pDoc->GetSlide(n);
        EXPECT_EQ(pSlide->GetLayout()->GetTemplateId(), 8002) << n;
        EXPECT_EQ(pSlide->GetBackground(), pDoc->GetDefaultSlideBackground()) << n;
        EXPECT_TRUE(textOf(pSlide->GetTitleFrame()).empty()) << n << ": a new slide waits for its title";
    }
    EXPECT_EQ(textOf(pDoc->GetSlide(3)->GetTitleFrame()), "Agenda");
}

TEST_F(PresentationWizardTest, DoubleClickChoosesBackAndNextKeepTheListAndCancelOrNoChoiceOpenNothing)
{
    const struct {
        const char* name;
        std::function<void(CPresentationWizard&)> step;
        bool bOpens;
    } runs[] = {
        {"cancel on the type page",
         [](CPresentationWizard& wizard) {
             Next(wizard);
             ::SendMessage(TypeList(wizard), LB_SETCURSEL, 2, 0);
             wizard.SendMessage(WM_COMMAND, IDCANCEL, 0);
         },
         false},
        {"finish with nothing chosen",
         [](CPresentationWizard& wizard) {
             Next(wizard);
             Finish(wizard);
         },
         false},
        {"back and next keep the list; a double click finishes",
         [](CPresentationWizard& wizard) {
             Next(wizard);
             Back(wizard);
             Next(wizard);
             HWND hList = TypeList(wizard);
             EXPECT_EQ(::SendMessage(hList, LB_GETCOUNT, 0, 0), 6);
             ::SendMessage(hList, LB_SETCURSEL, 2, 0);
             wizard.GetTypePage()->SendMessage(WM_COMMAND, MAKEWPARAM(CWizardVstType::IDC_TYPES, LBN_DBLCLK),
                                               reinterpret_cast<LPARAM>(hList));
         },
         true},
    };
    for (const auto& run : runs) {
        RunWizard(run.step);
        EXPECT_EQ(MainFrame()->GetActiveChildView() != nullptr, run.bOpens) << run.name;
    }
}

// The prepared presentations of the program directory, as an independent reader of compound
// files lists them.
TEST_F(PresentationWizardTest, ThePreparedPresentationsAreCompoundFilesOfAPresentationsStreams)
{
    for (const char* file : {"wizard/general.vst", "wizard/sales.vst", "wizard/training.vst", "wizard/report.vst",
                             "wizard/project.vst", "wizard/idea.vst", "wizard/classic.vst", "wizard/modern.vst",
                             "wizard/bright.vst", "wizard/business.vst", "wizard/plain.vst", "backgrnd/solid.vtp",
                             "backgrnd/banded.vtp"}) {
        const std::set<std::string> streams = OleStreams(std::string(VISTELLE_BIN_DIR) + "/" + file);
        for (const char* stream : {"Contents", "Preferences", "ThumbnailNames"})
            EXPECT_EQ(streams.count(stream), 1u) << file << ": " << stream;
    }
}

TEST(PresentationWizardResultTest, EachKindNamesItsTemplateAndNothingElseDoes)
{
    const struct {
        INT_PTR nResult;
        UINT nFile;
    } rows[] = {{3164, 3168}, {3165, 3169}, {3173, 3170}, {3174, 3171}, {3175, 3172},
                {3177, 3178}, {IDCANCEL, 0},  {-1, 0},      {3176, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(CPresentationWizard::TemplateFileOf(row.nResult), row.nFile) << row.nResult;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The insert-slide wizard

namespace {

class InsertSlideWizardTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        Command(kFileNew);
        auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(pView, nullptr);
        m_pDoc = pView->GetDocument();
        // Three named slides, the second current.
        m_pDoc->GetSlide(0)->SetName("one");
        for (const char* name : {"two", "three"}) {
            m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
            m_pDoc->GetSlide(m_pDoc->GetSlideCount() - 1)->SetName(name);
        }
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
            result.emplace_back(nameOf(m_pDoc->GetSlide(i)));
        return result;
    }
    // Runs the wizard on slide nCurrent; the step gets its page.
    void RunWizard(int nCurrent, std::function<void(CInsertSlideWizard&, HWND)> step)
    {
        m_pDoc->SelectSlide(nCurrent);
        RunInNextDialog([step](HWND hWizard) {
            auto* pWizard = dynamic_cast<CInsertSlideWizard*>(CWnd::FromHandlePermanent(hWizard));
            ASSERT_NE(pWizard, nullptr);
            step(*pWizard, pWizard->GetInsertPage()->m_hWnd);
        });
        Command(ID_INSERT_SLIDES);
    }

    CShowDoc* m_pDoc = nullptr;
};

TEST_F(InsertSlideWizardTest, FinishInsertsTheCountBeforeOrAfterInOneUndoStep)
{
    const struct {
        const char* name;
        int nCurrent;
        bool bBefore;
        const char* typed;
        std::vector<std::string> expected;
    } cases[] = {
        {"two after the second", 1, false, "2", {"one", "two", "", "", "three"}},
        {"one before the second", 1, true, "1", {"one", "", "two", "three"}},
        {"before the first: at the start", 0, true, "1", {"", "one", "two", "three"}},
    };
    for (const auto& c : cases) {
        RunWizard(c.nCurrent, [&](CInsertSlideWizard& wizard, HWND hPage) {
            if (&c == &cases[0]) {
                ExpectDrawnAsTemplate(hPage, "insert-slides",
                                      {{kWizardBitmapPlaceholder, {6, 6, 54, 108}},
                                       {CInsertSlidesPage::IDC_COUNT, {144, 8, 44, 13}},
                                       {CInsertSlidesPage::IDC_BEFORE, {70, 48, 160, 10}}});
                EXPECT_EQ(pictureBar(hPage), RGB(0, 0, 192)) << "the insert picture";
            }
            TypeInNumbox(hPage, CInsertSlidesPage::IDC_COUNT, c.typed);
            ::SendDlgItemMessage(hPage, c.bBefore ? CInsertSlidesPage::IDC_BEFORE : CInsertSlidesPage::IDC_AFTER,
                                 BM_CLICK, 0, 0);
            wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_FINISH, 0);
        });
        EXPECT_EQ(names(), c.expected) << c.name;
        EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), CInsertSlideWizard::IDS_UNDO_NEW_SLIDE) << c.name;
        m_pDoc->Undo(nullptr);
        EXPECT_EQ(names(), (std::vector<std::string>{"one", "two", "three"})) << c.name;
    }
}

TEST_F(InsertSlideWizardTest, TheLastChoiceComesBackAndCancelInsertsNothing)
{
    RunWizard(1, [](CInsertSlideWizard& wizard, HWND hPage) {
        EXPECT_EQ(NbxGetValue(hPage, CInsertSlidesPage::IDC_COUNT, UNIT_LAST), 1.0) << "a new presentation: 1";
        EXPECT_EQ(::IsDlgButtonChecked(hPage, CInsertSlidesPage::IDC_AFTER), BST_CHECKED) << "and after";
        TypeInNumbox(hPage, CInsertSlidesPage::IDC_COUNT, "3");
        ::SendDlgItemMessage(hPage, CInsertSlidesPage::IDC_BEFORE, BM_CLICK, 0, 0);
        wizard.SendMessage(WM_COMMAND, COrvexWizard::ID_FINISH, 0);
    });
    ASSERT_EQ(m_pDoc->GetSlideCount(), 6);
    RunWizard(1, [](CInsertSlideWizard& wizard, HWND hPage) {
        EXPECT_EQ(NbxGetValue(hPage, CInsertSlidesPage::IDC_COUNT, UNIT_LAST), 3.0);
        EXPECT_EQ(::IsDlgButtonChecked(hPage, CInsertSlidesPage::IDC_BEFORE), BST_CHECKED);
        wizard.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(m_pDoc->GetSlideCount(), 6);
}

TEST_F(InsertSlideWizardTest, CountsTypedOutsideTheRangeAreCorrectedWithABeep)
{
    const struct {
        const char* typed;
        double shown;
        bool bBeep;
    } rows[] = {{"0", 1, true}, {"", 1, true}, {"1001", 1000, true}, {"-5", 1, true}, {"12", 12, false}};
    RunWizard(1, [&](CInsertSlideWizard& wizard, HWND hPage) {
        for (const auto& row : rows) {
            const size_t nBeeps = platform::WinTestBeeps().size();
            TypeInNumbox(hPage, CInsertSlidesPage::IDC_COUNT, row.typed);
            EXPECT_EQ(NbxGetValue(hPage, CInsertSlidesPage::IDC_COUNT, UNIT_LAST), row.shown) << '"' << row.typed << '"';
            EXPECT_EQ(platform::WinTestBeeps().size() > nBeeps, row.bBeep) << '"' << row.typed << '"';
        }
        wizard.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
}

} // namespace
