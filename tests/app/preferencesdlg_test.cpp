// The options sheet opened by its command in the running program: each page changes one
// value; OK writes the active presentation's settings (or, with none open, the program-wide
// ones and the store), Cancel nothing, and pages never opened write nothing.
#include "app/preferencesdlg.h"

#include "animation/animoption.h"
#include "app/preferencesstore.h"
#include "controls/nbx.h"
#include "controls/timepicedit.h"
#include "document/drawobjectframe.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/transactionmanager.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "objects/textobject.h"
#include "tests/app/apptestsupport.h"
#include "tests/dialogs/dialogshot.h"
#include "text/textattrset.h"
#include "tools/editor/curvetolerances.h"
#include "views/showview.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;

// The values the test changes, one or more per page, as the settings hold them.
struct Values {
    LONG nUndoLimit, bThumbnails, bLoop, nTolerance2, nTabUnit, nFrameRate, nOption;
    std::string info2;
    bool operator==(const Values& o) const
    {
        return nUndoLimit == o.nUndoLimit && bThumbnails == o.bThumbnails && bLoop == o.bLoop &&
               nTolerance2 == o.nTolerance2 && nTabUnit == o.nTabUnit && nFrameRate == o.nFrameRate &&
               nOption == o.nOption && info2 == o.info2;
    }
};
std::ostream& operator<<(std::ostream& os, const Values& v)
{
    return os << "undo " << v.nUndoLimit << " thumbnails " << v.bThumbnails << " loop " << v.bLoop
              << " tolerance C " << v.nTolerance2 << " tab unit " << v.nTabUnit << " rate " << v.nFrameRate
              << " option " << v.nOption << " info 2 '" << v.info2 << "'";
}
Values valuesOf(const CPreferences* p)
{
    return {p->m_nUndoLimit, p->m_bThumbnailLayout,   p->m_bLoopShow,         p->m_nCurveTolerance[2],
            p->m_nTabSpacingUnit, p->m_nFrameRate, p->m_nAnimationOption, static_cast<LPCSTR>(p->GetUserInfo2())};
}

class PreferencesDlgTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
    }
    void OpenPresentation()
    {
        Command(kFileNew);
        auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(pView, nullptr);
        m_pDoc = pView->GetDocument();
    }
    // Runs the sheet; the step gets it once it waits for input.
    void RunSheet(std::function<void(CPreferencesDlg&)> step)
    {
        RunInNextDialog([step](HWND hSheet) {
            auto* pSheet = dynamic_cast<CPreferencesDlg*>(CWnd::FromHandlePermanent(hSheet));
            ASSERT_NE(pSheet, nullptr);
            step(*pSheet);
        });
        Command(CPreferencesDlg::ID_OPTIONS);
    }
    // Shows each page in turn and changes one value on it (two on the general page).
    static void ChangeEveryPage(CPreferencesDlg& sheet, bool bShoot)
    {
        const struct {
            const char* name;
            std::function<void(HWND)> change;
            std::vector<TemplateItem> items;
        } pages[] = {
            {"general",
             [](HWND h) {
                 TypeInNumbox(h, WOptGeneralPropPage::IDC_UNDO_LIMIT, "150");
                 ::SendDlgItemMessage(h, WOptGeneralPropPage::IDC_THUMBNAILS, BM_CLICK, 0, 0);
             },
             {{WOptGeneralPropPage::IDC_UNDO_LIMIT, {84, 8, 40, 13}},
              {WOptGeneralPropPage::IDC_THUMBNAILS, {8, 46, 200, 10}}}},
            {"presentation",
             [](HWND h) { ::SendDlgItemMessage(h, WOptPresentationPropPage::IDC_LOOP, BM_CLICK, 0, 0); },
             {{WOptPresentationPropPage::IDC_LOOP, {8, 26, 200, 10}},
              {WOptPresentationPropPage::IDC_PEN_COLOR, {40, 61, 70, 14}}}},
            {"graphics", [](HWND h) { TypeInNumbox(h, WOptGraphicsPropPage::kTolerances[2], "7"); },
             {{WOptGraphicsPropPage::kTolerances[0], {40, 22, 40, 13}},
              {WOptGraphicsPropPage::kTolerances[3], {134, 44, 40, 13}}}},
            {"text",
             [](HWND h) {
                 ::SendDlgItemMessage(h, WOptTextPropPage::IDC_TAB_UNIT, CB_SETCURSEL, 4, 0);
                 ::SendMessage(h, WM_COMMAND, MAKEWPARAM(WOptTextPropPage::IDC_TAB_UNIT, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(::GetDlgItem(h, WOptTextPropPage::IDC_TAB_UNIT)));
             },
             {{WOptTextPropPage::IDC_TAB_SPACING, {84, 10, 50, 13}}}},
            {"user information", [](HWND h) { ::SetDlgItemText(h, WOptUserInfoPropPage::IDC_INFO2, "Orchard Ltd"); },
             {{WOptUserInfoPropPage::IDC_INFO2, {64, 28, 148, 12}}}},
            {"animation",
             [](HWND h) {
                 TypeInNumbox(h, WOptAnimPropPage::IDC_FRAME_RATE, "5");
                 ::SendDlgItemMessage(h, WOptAnimPropPage::IDC_OPTION_ON, BM_CLICK, 0, 0);
             },
             {{WOptAnimPropPage::IDC_FRAME_RATE, {86, 8, 40, 13}},
              {WOptAnimPropPage::IDC_DURATION_A, {86, 26, 60, 14}}}},
        };
        int i = 0;
        for (const auto& page : pages) {
            ASSERT_TRUE(sheet.SetActivePage(i));
            HWND hPage = sheet.GetPage(i)->m_hWnd;
            ASSERT_NE(hPage, nullptr) << page.name;
            page.change(hPage);
            EXPECT_TRUE(sheet.GetPage(i)->IsModified()) << page.name;
            if (bShoot) {
                const std::string step = std::string("options-") + page.name;
                switch (page.items.size()) {
                case 1: ExpectDrawnAsTemplate(hPage, step.c_str(), {page.items[0]}); break;
                default: ExpectDrawnAsTemplate(hPage, step.c_str(), {page.items[0], page.items[1]}); break;
                }
            }
            ++i;
        }
    }

    CShowDoc* m_pDoc = nullptr;
};

const Values kChanged = {99, -1, -1, 7, 4, 5, 1, "Orchard Ltd"};

Values expectedAfterChange(const Values& before)
{
    Values v = kChanged;
    v.bThumbnails = !before.bThumbnails;
    v.bLoop = !before.bLoop;
    return v;
}

TEST_F(PreferencesDlgTest, OkWritesEveryPageToThePresentationCancelNothing)
{
    OpenPresentation();
    CPreferences* pDocPrefs = m_pDoc->GetPreferences();
    const Values docBefore = valuesOf(pDocPrefs);
    const Values programBefore = valuesOf(MainFrame()->GetPreferences());
    for (int nButton : {IDCANCEL, IDOK}) {
        RunSheet([nButton](CPreferencesDlg& sheet) {
            ChangeEveryPage(sheet, nButton == IDOK);
            ::PostMessage(sheet.m_hWnd, WM_COMMAND, static_cast<WPARAM>(nButton), 0);
        });
        if (nButton == IDCANCEL) {
            EXPECT_EQ(valuesOf(pDocPrefs), docBefore) << "cancel";
        }
    }
    EXPECT_EQ(valuesOf(pDocPrefs), expectedAfterChange(docBefore));
    EXPECT_EQ(valuesOf(MainFrame()->GetPreferences()), programBefore) << "the program-wide settings stay";
    EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoLimit(), 99) << "typed 150, kept to the range";
    EXPECT_EQ(m_pDoc->GetFrameRate(), 5);
}

TEST_F(PreferencesDlgTest, WithNoPresentationTheProgramWideSettingsAndTheStoreChange)
{
    CPreferences* pProgram = MainFrame()->GetPreferences();
    CPreferences* pStored = MainFrame()->GetPreferencesStore()->GetPreferences();
    const Values before = valuesOf(pProgram);
    RunSheet([](CPreferencesDlg& sheet) {
        ChangeEveryPage(sheet, false);
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(valuesOf(pProgram), expectedAfterChange(before));
    EXPECT_EQ(valuesOf(pStored), expectedAfterChange(before));

    // A presentation made afterwards starts from the changed settings.
    OpenPresentation();
    EXPECT_EQ(valuesOf(m_pDoc->GetPreferences()), expectedAfterChange(before));
    EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoLimit(), 99);
    EXPECT_EQ(m_pDoc->GetFrameRate(), 5);
}

TEST_F(PreferencesDlgTest, PagesNeverOpenedOrLeftUnchangedWriteNothing)
{
    OpenPresentation();
    CPreferences* pPrefs = m_pDoc->GetPreferences();
    // Values the pages would write back differently if they wrote: each outside its box's range.
    pPrefs->m_nUndoLimit = 500;
    pPrefs->m_nCurveTolerance[0] = 50;
    pPrefs->m_nFrameRate = 30;
    RunSheet([](CPreferencesDlg& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(5));
        ASSERT_TRUE(sheet.SetActivePage(4));
        ::SetDlgItemText(sheet.GetUserInfoPage()->m_hWnd, WOptUserInfoPropPage::IDC_INFO1, "Ada");
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(pPrefs->m_nUndoLimit, 500) << "the general page was shown but not changed";
    EXPECT_EQ(pPrefs->m_nCurveTolerance[0], 50) << "the graphics page was never opened";
    EXPECT_EQ(pPrefs->m_nFrameRate, 30) << "the animation page was opened but not changed";
    EXPECT_EQ(std::string(pPrefs->GetUserInfo1()), "Ada");
}

// OK with a presentation active gives every text of its slides, a graphic text inside a group
// too, the settings' tab stops and paragraph measure; Cancel leaves the texts alone.
TEST_F(PreferencesDlgTest, OkGivesEverySlideTextTheTabSpacingAndParagraphMeasure)
{
    OpenPresentation();
    CPreferences* pPrefs = m_pDoc->GetPreferences();
    pPrefs->m_nTabSpacing = 254000;
    auto* pText = new CTextObject(WorldRect{-500000, 300000, 500000, 100000});
    pText->SetText("Quarter\tResult");
    ASSERT_TRUE(m_pDoc->AddFrameToGroup(new CDrawObjectFrame(pText), m_pDoc->GetSlide(0), nullptr));
    auto* pGroup = new CGroupFrame;
    ASSERT_TRUE(m_pDoc->AddFrameToGroup(pGroup, m_pDoc->GetSlide(0), nullptr));
    auto* pGraphic = new WGraphicText(new WGeoText(POINT{0, 0}, "Notes"));
    ASSERT_TRUE(m_pDoc->AddFrameToGroup(new CDrawObjectFrame(new CMiniTextObject(pGraphic)), pGroup, nullptr));

    const auto textSets = [&] {
        TextAttrSet text{}, graphic{};
        pText->GetAttrSet(&text);
        pGraphic->GetGeoText()->GetTextAttributes(&graphic);
        return std::vector<TextAttrSet>{text, graphic};
    };
    const auto runSheet = [&](int nButton, LONG nMeasure) {
        pPrefs->m_nParagraphMeasure = nMeasure;
        RunSheet([nButton](CPreferencesDlg& sheet) { ::PostMessage(sheet.m_hWnd, WM_COMMAND, nButton, 0); });
        return textSets();
    };
    const std::vector<TextAttrSet> before = textSets();
    const std::vector<TextAttrSet> cancelled = runSheet(IDCANCEL, 50800);
    const std::vector<TextAttrSet> once = runSheet(IDOK, 50800);
    // The engine keeps the measure as a share of each paragraph's line: twice the measure,
    // twice the share.
    const std::vector<TextAttrSet> twice = runSheet(IDOK, 101600);
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "slide text" : "graphic text in a group");
        EXPECT_NE(cancelled[i].tabCount, 32);
        EXPECT_EQ(cancelled[i].spaceAfter, before[i].spaceAfter);
        const TextAttrSet& set = once[i];
        EXPECT_EQ(set.marks & (kTxtMarkTabs | kTxtMarkSpaceAfter), kTxtMarkTabs | kTxtMarkSpaceAfter);
        ASSERT_EQ(set.tabCount, 32);
        EXPECT_EQ(set.tabStops[0].position, 254000);
        EXPECT_EQ(set.tabStops[31].position, 32 * 254000);
        EXPECT_EQ(set.tabStops[31].kind, 0) << "left tab stops";
        EXPECT_GT(set.spaceAfter, 0);
        EXPECT_NEAR(twice[i].spaceAfter, 2 * set.spaceAfter, 1);
    }
}

// Durations keep their seconds at a new frame rate; their frames stay within it.
TEST_F(PreferencesDlgTest, ANewFrameRateConvertsTheDefaultDurations)
{
    OpenPresentation();
    m_pDoc->SetFrameRate(10);
    CPreferences* pPrefs = m_pDoc->GetPreferences();
    pPrefs->m_nDefaultDurationA = 28; // 2 seconds 8 frames
    pPrefs->m_nDefaultDurationB = 31; // 3 seconds 1 frame
    RunSheet([](CPreferencesDlg& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(5));
        HWND hPage = sheet.GetAnimPage()->m_hWnd;
        auto* pBox = dynamic_cast<CTimePicEdit*>(
            CWnd::FromHandlePermanent(::GetDlgItem(hPage, WOptAnimPropPage::IDC_DURATION_A)));
        ASSERT_NE(pBox, nullptr);
        int h = 0, m = 0, s = 0, f = 0;
        pBox->GetFields(&h, &m, &s, &f);
        EXPECT_EQ(s * 100 + f, 208) << "2 seconds 8 frames at 10 frames a second";
        TypeInNumbox(hPage, WOptAnimPropPage::IDC_FRAME_RATE, "5");
        // 2 seconds and the 8 frames kept to 5: 15 frames, which show as 3 seconds.
        pBox->GetFields(&h, &m, &s, &f);
        EXPECT_EQ(s * 100 + f, 300);
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(pPrefs->m_nDefaultDurationA, 15);
    EXPECT_EQ(pPrefs->m_nDefaultDurationB, 16) << "3 seconds 1 frame";
    EXPECT_EQ(m_pDoc->GetFrameRate(), 5);
}

// The Graphics page hands its four tolerances to the drawing tools, and the Animation page a
// changed option, negated, to the animation objects; Cancel hands on nothing.
TEST_F(PreferencesDlgTest, OkGivesTheToleranceToTheToolsAndAChangedOptionToTheAnimations)
{
    OpenPresentation();
    ResetCurveTolerances();
    // A flag before that the option would not give shows a flag left alone.
    const struct {
        const char* name;
        UINT nEnd;
        LONG nOptionBefore;
        int bFlagBefore;
        int nOptionButton;
        CurveTolerances tools;
        int bFlagAfter;
    } cases[] = {
        {"cancel", IDCANCEL, 1, 0, WOptAnimPropPage::IDC_OPTION_OFF, {10, 5, 5, 15}, 0},
        {"option off", IDOK, 1, 0, WOptAnimPropPage::IDC_OPTION_OFF, {3, 4, 6, 8}, 1},
        {"option on", IDOK, 0, 1, WOptAnimPropPage::IDC_OPTION_ON, {3, 4, 6, 8}, 0},
        {"option unchanged", IDOK, 0, 0, WOptAnimPropPage::IDC_OPTION_OFF, {3, 4, 6, 8}, 0},
    };
    for (const auto& c : cases) {
        m_pDoc->GetPreferences()->m_nAnimationOption = c.nOptionBefore;
        AnimSetOptionFlag(c.bFlagBefore);
        RunSheet([&c](CPreferencesDlg& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(2));
            HWND hGraphics = sheet.GetPage(2)->m_hWnd;
            const char* typed[] = {"3", "4", "6", "8"};
            for (int i = 0; i < 4; ++i)
                TypeInNumbox(hGraphics, WOptGraphicsPropPage::kTolerances[i], typed[i]);
            ASSERT_TRUE(sheet.SetActivePage(5));
            ::SendDlgItemMessage(sheet.GetAnimPage()->m_hWnd, c.nOptionButton, BM_CLICK, 0, 0);
            ::PostMessage(sheet.m_hWnd, WM_COMMAND, c.nEnd, 0);
        });
        const CurveTolerances& tools = GetCurveTolerances();
        EXPECT_EQ((std::vector<LONG>{tools.nA, tools.nB, tools.nC, tools.nD}),
                  (std::vector<LONG>{c.tools.nA, c.tools.nB, c.tools.nC, c.tools.nD}))
            << c.name;
        EXPECT_EQ(AnimGetOptionFlag(), c.bFlagAfter) << c.name;
    }
    ResetCurveTolerances();
    AnimSetOptionFlag(1);
}

TEST_F(PreferencesDlgTest, NegativeTypedCountsBecomeTheLowestValue)
{
    OpenPresentation();
    RunSheet([](CPreferencesDlg& sheet) {
        HWND hPage = sheet.GetGeneralPage()->m_hWnd;
        TypeInNumbox(hPage, WOptGeneralPropPage::IDC_UNDO_LIMIT, "-4");
        EXPECT_EQ(NbxGetValue(hPage, WOptGeneralPropPage::IDC_UNDO_LIMIT, UNIT_LAST), 1.0);
        ::PostMessage(sheet.m_hWnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(m_pDoc->GetPreferences()->m_nUndoLimit, 1);
}

} // namespace
