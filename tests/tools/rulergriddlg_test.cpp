// The ruler and grid sheet made modeless over a frame: the values filled in show on its pages,
// values edited on a page come back from the sheet after OK, the page flags leave pages out and
// the sheet's buttons take the places of Help and Apply.
#include "tests/views/viewtest.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "platform/window/winuser.h"
#include "tools/rulergriddlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace viewtest {
namespace {

class RulerGridSheetTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        NbxRegisterClass();
    }
    void TearDown() override
    {
        if (m_pSheet && m_pSheet->GetSafeHwnd())
            m_pSheet->DestroyWindow();
        m_pSheet.reset();
        NbxUnregisterClass();
        ViewTest::TearDown();
    }
    void open(int nFlags, int bScaleButton = 1)
    {
        m_pSheet = std::make_unique<WRulerGridDlg>("Rulers and Grid", nFlags, nullptr);
        m_pSheet->SetGridOption(3, bScaleButton);
        m_pSheet->SetUnitList(UnitGetUnitList(1));
        m_pSheet->SetUnits(UNIT_INCH, UNIT_INCH);
        m_pSheet->SetOrigin(254000, -127000);
        m_pSheet->SetGridFrequency(4.0, 2.0);
        m_pSheet->SetGridOption(2, 1);
        ASSERT_TRUE(m_pSheet->Create(m_pFrame));
        Pump();
    }
    // The horizontal unit chosen in the ruler page's combo as the user chooses it.
    void chooseHorizontalUnit(UnitType nUnit)
    {
        HWND hRuler = m_pSheet->GetRulerPage().GetSafeHwnd();
        HWND hCombo = ::GetDlgItem(hRuler, WRulerPage::IdUnitX);
        const UnitType* pUnits = UnitGetUnitList(1);
        int nRow = 0;
        while (pUnits[nRow] != nUnit && pUnits[nRow] != -1)
            ++nRow;
        ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
        ::SendMessage(hRuler, WM_COMMAND, MAKEWPARAM(WRulerPage::IdUnitX, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
        Pump();
    }
    // The frequencies the sheet gives back, horizontal and vertical.
    std::pair<double, double> frequencies() const
    {
        std::pair<double, double> result{0.0, 0.0};
        m_pSheet->GetGridFrequency(&result.first, &result.second);
        return result;
    }
    void ok()
    {
        m_pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                              reinterpret_cast<LPARAM>(::GetDlgItem(m_pSheet->GetSafeHwnd(), IDOK)));
        Pump();
    }

    std::unique_ptr<WRulerGridDlg> m_pSheet;
};

TEST_F(RulerGridSheetTest, TheGridPageShowsTheFrequenciesAndOkReadsTheEditedOnesBack)
{
    open(0);
    ASSERT_EQ(m_pSheet->GetPageCount(), 2);
    ASSERT_TRUE(m_pSheet->SetActivePage(1));
    Pump();
    HWND hPage = m_pSheet->GetGridPage().GetSafeHwnd();
    EXPECT_DOUBLE_EQ(NbxGetValue(hPage, WGridPage::IdFrequencyX, -1), 4.0);
    EXPECT_DOUBLE_EQ(NbxGetValue(hPage, WGridPage::IdFrequencyY, -1), 2.0);
    EXPECT_EQ(::IsDlgButtonChecked(hPage, WGridPage::IdOption2), static_cast<UINT>(BST_CHECKED));
    // The extra check boxes show only with the flag.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hPage, WGridPage::IdOption6)));
    NbxSetValue(hPage, WGridPage::IdFrequencyX, 8.0, -1);
    ::CheckDlgButton(hPage, WGridPage::IdOption2, BST_UNCHECKED);
    ::CheckDlgButton(hPage, WGridPage::IdOption1, BST_CHECKED);
    ok();
    const auto [dX, dY] = frequencies();
    EXPECT_DOUBLE_EQ(dX, 8.0);
    EXPECT_DOUBLE_EQ(dY, 2.0);
    EXPECT_EQ(m_pSheet->GetGridOption(2), 0);
    EXPECT_EQ(m_pSheet->GetGridOption(1), 1);
}

TEST_F(RulerGridSheetTest, TheRulerPageShowsTheOriginInItsUnitAndOkReadsItBack)
{
    open(0);
    HWND hPage = m_pSheet->GetRulerPage().GetSafeHwnd();
    EXPECT_DOUBLE_EQ(NbxGetValue(hPage, WRulerPage::IdOriginX, UNIT_INCH), 1.0);
    EXPECT_DOUBLE_EQ(NbxGetValue(hPage, WRulerPage::IdOriginY, UNIT_INCH), -0.5);
    NbxSetValue(hPage, WRulerPage::IdOriginX, 2.0, UNIT_INCH);
    ok();
    int x = 0;
    int y = 0;
    m_pSheet->GetOrigin(&x, &y);
    EXPECT_EQ(x, 508000);
    EXPECT_EQ(y, -127000);
}

TEST_F(RulerGridSheetTest, PageFlagsLeaveOutPagesAndTheButtonsTakeTheHelpAndApplyPlaces)
{
    struct Case {
        int nFlags;
        int nPages;
    };
    const Case cases[] = {{0, 2}, {WRulerGridDlg::NoRulerPage, 1}, {WRulerGridDlg::NoGridPage, 1}};
    for (const Case& c : cases) {
        open(c.nFlags);
        EXPECT_EQ(m_pSheet->GetPageCount(), c.nPages) << c.nFlags;
        HWND hSheet = m_pSheet->GetSafeHwnd();
        EXPECT_EQ(::GetDlgItem(hSheet, ID_APPLY_NOW), nullptr) << c.nFlags;
        EXPECT_EQ(::GetDlgItem(hSheet, ID_SHEET_HELP), nullptr) << c.nFlags;
        RECT okRect{0, 0, 0, 0};
        RECT cancelRect{0, 0, 0, 0};
        ::GetWindowRect(::GetDlgItem(hSheet, IDOK), &okRect);
        ::GetWindowRect(::GetDlgItem(hSheet, IDCANCEL), &cancelRect);
        EXPECT_GT(cancelRect.left, okRect.left) << c.nFlags;
        m_pSheet->DestroyWindow();
    }
}

TEST_F(RulerGridSheetTest, GridOptionThreeShowsOrHidesTheDrawingScaleButton)
{
    for (int bShow : {1, 0}) {
        open(0, bShow);
        HWND hButton = ::GetDlgItem(m_pSheet->GetRulerPage().GetSafeHwnd(), WRulerPage::IdScale);
        EXPECT_EQ(::IsWindowVisible(hButton) != 0, bShow != 0);
        m_pSheet->DestroyWindow();
    }
}

// The grid page names the units chosen on the ruler page in the same run of the sheet, and
// counts its lines per unit of the drawing scale the ruler page's boxes show.
TEST_F(RulerGridSheetTest, TheGridPageTakesTheRulerPagesUnitAndScaleWhenItIsShown)
{
    open(0);
    HWND hRuler = m_pSheet->GetRulerPage().GetSafeHwnd();
    NbxSetScaleUnit(hRuler, WRulerPage::IdOriginX, UNIT_MILLIMETRE, 0.0);
    ASSERT_EQ(NbxGetUnit(hRuler, WRulerPage::IdOriginX), UNIT_MILLIMETRE);
    NbxFromItem(hRuler, WRulerPage::IdOriginX)->SetScale(WNumbox::SCALE_FACTOR, 4.0);
    ASSERT_TRUE(m_pSheet->SetActivePage(1));
    Pump();
    HWND hGrid = m_pSheet->GetGridPage().GetSafeHwnd();
    char name[64] = {};
    ::GetDlgItemText(hGrid, WGridPage::IdUnitNameX, name, sizeof name);
    EXPECT_STREQ(name, UnitGetName(UNIT_MILLIMETRE, 2));
    EXPECT_DOUBLE_EQ(NbxFromItem(hGrid, WGridPage::IdFrequencyX)->GetScale(WNumbox::SCALE_FACTOR), 0.25);
    // The frequency typed is per scaled unit: four times as many lines per unit of the page.
    WNumbox* pBox = NbxFromItem(hGrid, WGridPage::IdFrequencyX);
    ::SetWindowText(::GetDlgItem(pBox->m_hWnd, WNumbox::IDC_INLINE_EDIT), "1");
    pBox->Notify(NBXN_TYPED);
    ok();
    EXPECT_DOUBLE_EQ(frequencies().first, 4.0);
}

// The frequencies count lines per unit of their ruler: a ruler given millimetres on the ruler
// page restates its count per millimetre, so that the grid keeps its spacing through OK; the
// other ruler keeps its unit and its count.
TEST_F(RulerGridSheetTest, ARulerUnitChosenOnTheRulerPageRestatesItsGridFrequency)
{
    open(0);
    chooseHorizontalUnit(UNIT_MILLIMETRE);
    ASSERT_TRUE(m_pSheet->SetActivePage(1));
    Pump();
    HWND hGrid = m_pSheet->GetGridPage().GetSafeHwnd();
    const double dPerMillimetre = 4.0 / 25.4;
    CString shown;
    NbxFromItem(hGrid, WGridPage::IdFrequencyX)->GetText(shown);
    EXPECT_STREQ(shown, "0.157");
    EXPECT_DOUBLE_EQ(NbxGetValue(hGrid, WGridPage::IdFrequencyY, -1), 2.0);
    // Back on the ruler page and here again: the count is restated once only.
    ASSERT_TRUE(m_pSheet->SetActivePage(0));
    ASSERT_TRUE(m_pSheet->SetActivePage(1));
    Pump();
    NbxFromItem(hGrid, WGridPage::IdFrequencyX)->GetText(shown);
    EXPECT_STREQ(shown, "0.157");
    ok();
    // OK gives the count the box stands for, not its three decimals: the grid keeps its
    // quarter inch.
    const auto [dX, dY] = frequencies();
    EXPECT_DOUBLE_EQ(dX, dPerMillimetre);
    EXPECT_DOUBLE_EQ(dY, 2.0);
}

// Each page loads its values again when it is shown again: the ruler page keeps its unit combos
// with one entry per unit, and a unit chosen there then is the unit of its box.
TEST_F(RulerGridSheetTest, TheRulerPageShownAgainKeepsItsUnitCombos)
{
    open(0);
    for (int nPage : {1, 0, 1, 0})
        ASSERT_TRUE(m_pSheet->SetActivePage(nPage));
    Pump();
    HWND hRuler = m_pSheet->GetRulerPage().GetSafeHwnd();
    int nUnits = 0;
    while (UnitGetUnitList(1)[nUnits] != -1)
        ++nUnits;
    for (int nId : {static_cast<int>(WRulerPage::IdUnitX), static_cast<int>(WRulerPage::IdUnitY)}) {
        HWND hCombo = ::GetDlgItem(hRuler, nId);
        ASSERT_TRUE(::IsWindow(hCombo)) << nId;
        EXPECT_TRUE(::IsWindowVisible(hCombo)) << nId;
        EXPECT_EQ(::SendMessage(hCombo, CB_GETCOUNT, 0, 0), nUnits) << nId;
    }
    chooseHorizontalUnit(UNIT_MILLIMETRE);
    EXPECT_EQ(NbxGetUnit(hRuler, WRulerPage::IdOriginX), UNIT_MILLIMETRE);
}

// Millimetres chosen on the ruler page and OK without a look at the grid page: the frequency
// comes back per millimetre all the same.
TEST_F(RulerGridSheetTest, OkRightAfterAUnitChangeGivesTheFrequencyPerTheNewUnit)
{
    open(0);
    chooseHorizontalUnit(UNIT_MILLIMETRE);
    ok();
    UnitType h = UNIT_INCH;
    UnitType v = UNIT_INCH;
    m_pSheet->GetUnits(&h, &v);
    EXPECT_EQ(h, UNIT_MILLIMETRE);
    const auto [dX, dY] = frequencies();
    EXPECT_DOUBLE_EQ(dX, 4.0 / 25.4);
    EXPECT_DOUBLE_EQ(dY, 2.0);
}

// Millimetres chosen and inches chosen again bring back the count as it was (from three
// decimals per millimetre it came back as 3.988 per inch); a count typed over the box is taken as
// typed.
TEST_F(RulerGridSheetTest, TheGridFrequencySurvivesAUnitChosenAndChosenBackAndATypedOneIsTaken)
{
    open(0);
    HWND hGrid = m_pSheet->GetGridPage().GetSafeHwnd();
    for (UnitType nUnit : {UNIT_MILLIMETRE, UNIT_INCH}) {
        chooseHorizontalUnit(nUnit);
        ASSERT_TRUE(m_pSheet->SetActivePage(1));
        Pump();
        ASSERT_TRUE(m_pSheet->SetActivePage(0));
        Pump();
    }
    ASSERT_TRUE(m_pSheet->SetActivePage(1));
    Pump();
    CString shown;
    NbxFromItem(hGrid, WGridPage::IdFrequencyX)->GetText(shown);
    EXPECT_STREQ(shown, "4.000");
    // Typed as the keyboard would into the box's own edit.
    NbxFromItem(hGrid, WGridPage::IdFrequencyY)->SetSel(0, -1, TRUE);
    for (const char* p = "2.5"; *p; ++p)
        ::SendMessage(::GetDlgItem(NbxFromItem(hGrid, WGridPage::IdFrequencyY)->m_hWnd, WNumbox::IDC_INLINE_EDIT),
                      WM_CHAR, static_cast<WPARAM>(*p), 0);
    ok();
    const auto [dX, dY] = frequencies();
    EXPECT_DOUBLE_EQ(dX, 4.0);
    EXPECT_DOUBLE_EQ(dY, 2.5);
}

} // namespace
} // namespace viewtest
