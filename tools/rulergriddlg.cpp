#include "tools/rulergriddlg.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "tools/drawingscaledlg.h"
#include "tools/sheetbuttons.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <utility>

namespace {

// Number box styles of the pages.
constexpr DWORD kOriginBoxStyle = 0xD0;
constexpr DWORD kFrequencyBoxStyle = 0x50;
// The unit of plain numbers and the step of the frequency boxes.
constexpr UnitType kPlainNumber = 21;
constexpr double kFrequencyStep = 0.1;
// The frequency boxes of the grid page, horizontal first.
constexpr int kFrequencyIds[2] = {WGridPage::IdFrequencyX, WGridPage::IdFrequencyY};
// Values handed to and read from the boxes as they are, without a unit conversion.
constexpr UnitType kNoConversion = -1;

void showItem(HWND hDialog, int nId, bool bShow)
{
    if (HWND hItem = ::GetDlgItem(hDialog, nId))
        ::ShowWindow(hItem, bShow ? SW_SHOW : SW_HIDE);
}

// A frequency counts grid lines per unit of its ruler. Restated per another unit, it keeps the
// spacing what it was: 4 lines per inch are 0.157 per millimetre, not 4 per millimetre.
double restatedFrequency(double dFrequency, UnitType nFrom, UnitType nTo)
{
    const double dNewUnitInOld = UnitFromInternal(nFrom, 0.0, UnitToInternal(nTo, 0.0, 1.0));
    return nFrom != nTo && dNewUnitInOld > 0.0 ? dFrequency * dNewUnitInOld : dFrequency;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// WRulerPage

BEGIN_MESSAGE_MAP(WRulerPage, WProdPage)
    ON_CBN_SELCHANGE(IdUnitX, OnUnitChange)
    ON_BN_CLICKED(IdScale, OnDrawingScale)
END_MESSAGE_MAP()

WRulerPage::WRulerPage(WRulerGridDlg* pSheet)
    : WProdPage(IDD, 0, nullptr, 0, 0), m_pSheet(pSheet)
{
}

void WRulerPage::DoDataExchange(CDataExchange* pDX)
{
    WProdPage::DoDataExchange(pDX);
    HWND hPage = GetSafeHwnd();
    if (pDX->m_bSaveAndValidate) {
        m_dOriginX = NbxGetValue(hPage, IdOriginX, kNoConversion);
        m_dOriginY = NbxGetValue(hPage, IdOriginY, kNoConversion);
        m_nUnitX = NbxGetUnit(hPage, IdOriginX);
        m_nUnitY = NbxGetUnit(hPage, IdOriginY);
        m_dScale = m_dWorkScale;
        m_nScaleUnit = m_nWorkScaleUnit;
        return;
    }
    const UnitType* pUnits = m_pSheet->GetUnitList();
    NbxSetup(hPage, IdOriginX, kOriginBoxStyle, 0, IdUnitLabelX, IdUnitX, nullptr);
    NbxSetRange(hPage, IdOriginX, m_dMinimumX, m_dMaximumX, m_dOriginX, pUnits, m_nUnitX, m_dScale,
                0.0, kNoConversion);
    NbxSetPrecision(hPage, IdOriginX, m_nPrecision);
    NbxSetup(hPage, IdOriginY, kOriginBoxStyle, 0, IdUnitLabelY, IdUnitY, nullptr);
    NbxSetRange(hPage, IdOriginY, m_dMinimumY, m_dMaximumY, m_dOriginY, pUnits, m_nUnitY, m_dScale,
                0.0, kNoConversion);
    NbxSetPrecision(hPage, IdOriginY, m_nPrecision);
    showItem(hPage, IdScale, m_pSheet->ShowsScaleButton() != 0);
    m_dWorkScale = m_dScale;
    m_nWorkScaleUnit = m_nScaleUnit;
    lockUnits();
}

void WRulerPage::lockUnits()
{
    HWND hPage = GetSafeHwnd();
    const UnitType nUnitX = NbxGetUnit(hPage, IdOriginX);
    const bool bFree = m_dWorkScale == 1.0 && m_nWorkScaleUnit == nUnitX;
    if (!bFree)
        NbxSetScaleUnit(hPage, IdOriginY, nUnitX, 0.0);
    ::EnableWindow(::GetDlgItem(hPage, IdUnitY), bFree);
}

void WRulerPage::OnDrawingScale()
{
    HWND hPage = GetSafeHwnd();
    WDrawingScaleDlg dialog(this);
    dialog.SetScaleUnit(m_nWorkScaleUnit);
    dialog.SetScale(m_dWorkScale);
    dialog.SetRulerUnit(NbxGetUnit(hPage, IdOriginX));
    dialog.SetUnitList(m_pSheet->GetUnitList());
    if (dialog.DoModal() != IDOK)
        return;
    m_nWorkScaleUnit = dialog.GetScaleUnit();
    m_dWorkScale = dialog.GetScale();
    for (int nId : {static_cast<int>(IdOriginX), static_cast<int>(IdOriginY)})
        if (WNumbox* pBox = NbxFromItem(hPage, nId))
            pBox->SetScale(WNumbox::SCALE_FACTOR, m_dWorkScale);
    lockUnits();
}

void WRulerPage::OnUnitChange()
{
    HWND hPage = GetSafeHwnd();
    NbxSetScaleUnitFromCombo(hPage, IdOriginX, IdUnitX, 0.0);
    const UnitType nUnitX = NbxGetUnit(hPage, IdOriginX);
    if (m_dWorkScale != 1.0) {
        NbxSetScaleUnit(hPage, IdOriginY, nUnitX, 0.0);
    } else {
        m_nWorkScaleUnit = nUnitX;
        m_pSheet->SetScaleUnit(nUnitX);
    }
}

// ---------------------------------------------------------------------------------------------
// WGridPage

WGridPage::WGridPage(WRulerGridDlg* pSheet) : WProdPage(IDD, 0, nullptr, 0, 0), m_pSheet(pSheet)
{
}

void WGridPage::showUnitNames()
{
    // The names come in one buffer: each is shown before the next is asked for.
    for (const auto& [nId, nUnit] : {std::pair<int, UnitType>{IdUnitNameX, m_nUnitX}, {IdUnitNameY, m_nUnitY}}) {
        LPCSTR pszName = UnitGetName(nUnit, 2);
        SetDlgItemText(nId, pszName ? pszName : "");
    }
}

double WGridPage::frequencyOf(int nAxis) const
{
    HWND hPage = GetSafeHwnd();
    const WNumbox* pBox = NbxFromItem(hPage, kFrequencyIds[nAxis]);
    if (!pBox)
        return m_dExact[nAxis];
    CString text;
    pBox->GetText(text);
    return text == m_shown[nAxis] ? m_dExact[nAxis] : NbxGetValue(hPage, kFrequencyIds[nAxis], kNoConversion);
}

void WGridPage::putFrequency(int nAxis, double dFrequency)
{
    m_dExact[nAxis] = dFrequency;
    NbxSetValue(GetSafeHwnd(), kFrequencyIds[nAxis], dFrequency, kNoConversion);
}

void WGridPage::noteShownFrequencies()
{
    for (int nAxis : {0, 1})
        if (const WNumbox* pBox = NbxFromItem(GetSafeHwnd(), kFrequencyIds[nAxis]))
            pBox->GetText(m_shown[nAxis]);
}

BOOL WGridPage::OnSetActive()
{
    const BOOL bResult = WProdPage::OnSetActive();
    // The ruler page's boxes hold what this run of the sheet chose so far: the units, and the
    // drawing scale as their display factor. The frequencies count grid lines per scaled unit.
    HWND hRuler = m_pSheet->GetRulerPage().GetSafeHwnd();
    WNumbox* pOrigin = hRuler ? NbxFromItem(hRuler, WRulerPage::IdOriginX) : nullptr;
    if (!pOrigin) {
        m_pSheet->GetUnits(&m_nUnitX, &m_nUnitY);
        showUnitNames();
        return bResult;
    }
    // The ruler page may have given a ruler another unit since the boxes were filled: their
    // counts are restated per the unit it shows now.
    const UnitType nUnits[2] = {NbxGetUnit(hRuler, WRulerPage::IdOriginX), NbxGetUnit(hRuler, WRulerPage::IdOriginY)};
    UnitType* const pCountUnits[2] = {&m_nUnitX, &m_nUnitY};
    for (int nAxis : {0, 1}) {
        putFrequency(nAxis, restatedFrequency(frequencyOf(nAxis), *pCountUnits[nAxis], nUnits[nAxis]));
        *pCountUnits[nAxis] = nUnits[nAxis];
    }
    showUnitNames();
    const double dScale = pOrigin->GetScale(WNumbox::SCALE_FACTOR);
    HWND hPage = GetSafeHwnd();
    for (int nId : kFrequencyIds)
        if (WNumbox* pBox = NbxFromItem(hPage, nId))
            pBox->SetScale(WNumbox::SCALE_FACTOR, dScale != 0.0 ? 1.0 / dScale : 1.0);
    noteShownFrequencies();
    return bResult;
}

void WGridPage::DoDataExchange(CDataExchange* pDX)
{
    WProdPage::DoDataExchange(pDX);
    HWND hPage = GetSafeHwnd();
    if (pDX->m_bSaveAndValidate) {
        m_dFrequencyX = frequencyOf(0);
        m_dFrequencyY = frequencyOf(1);
    } else {
        const double dScale = m_pSheet->GetDrawingScale();
        const double dFactor = dScale != 0.0 ? 1.0 / dScale : 1.0;
        for (int nId : kFrequencyIds) {
            NbxSetup(hPage, nId, kFrequencyBoxStyle, 0, 0, 0, nullptr);
            NbxSetRange(hPage, nId, m_dMinimum, m_dMaximum,
                        nId == IdFrequencyX ? m_dFrequencyX : m_dFrequencyY, nullptr, kPlainNumber,
                        dFactor, kFrequencyStep, kNoConversion);
            NbxSetPrecision(hPage, nId, m_nPrecision);
        }
        // The boxes keep a count within their range.
        m_dExact[0] = std::clamp(m_dFrequencyX, m_dMinimum, m_dMaximum);
        m_dExact[1] = std::clamp(m_dFrequencyY, m_dMinimum, m_dMaximum);
        noteShownFrequencies();
        // The counts are per the units this page keeps with them; a page shown again after the
        // ruler page took other units shows them so until its activation restates them.
        showUnitNames();
        int nFlags = 0;
        m_pSheet->GetPages(&nFlags);
        for (int nId : {static_cast<int>(IdOption4), static_cast<int>(IdOption5),
                        static_cast<int>(IdOption6)})
            showItem(hPage, nId, (nFlags & WRulerGridDlg::MoreGridOptions) != 0);
    }
    DDX_Check(pDX, IdOption2, m_options[2]);
    DDX_Check(pDX, IdOption5, m_options[5]);
    DDX_Check(pDX, IdOption6, m_options[6]);
    DDX_Check(pDX, IdOption4, m_options[4]);
    DDX_Check(pDX, IdOption1, m_options[1]);
}

// ---------------------------------------------------------------------------------------------
// WRulerGridDlg

IMPLEMENT_DYNAMIC(WRulerGridDlg, WProdSheet)

WRulerGridDlg::WRulerGridDlg(LPCSTR pszCaption, int nFlags, CWnd* pParent)
    : WProdSheet(pszCaption ? pszCaption : "", 0, nullptr, FALSE, 0, pParent, 0), m_rulerPage(this),
      m_gridPage(this), m_nFlags(nFlags), m_bShowScaleButton((nFlags & NoScaleButton) ? 0 : 1)
{
    m_gridPage.m_options[3] = m_bShowScaleButton;
    if (!(nFlags & NoRulerPage))
        AddPage(&m_rulerPage);
    if (!(nFlags & NoGridPage))
        AddPage(&m_gridPage);
}

int WRulerGridDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (WProdSheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    MoveSheetButtons(GetSafeHwnd(), nullptr, nullptr);
    return 0;
}

int WRulerGridDlg::SetPages(int nFlags)
{
    m_nFlags = nFlags;
    // Only a sheet without a window changes its pages.
    if (!GetSafeHwnd()) {
        if ((nFlags & NoRulerPage) && GetPageIndex(&m_rulerPage) >= 0)
            RemovePage(&m_rulerPage);
        if ((nFlags & NoGridPage) && GetPageIndex(&m_gridPage) >= 0)
            RemovePage(&m_gridPage);
    }
    return 1;
}

void WRulerGridDlg::SetUnits(UnitType nHorizontal, UnitType nVertical)
{
    m_rulerPage.m_nUnitX = nHorizontal;
    m_rulerPage.m_nUnitY = nVertical;
    // The grid frequencies given count lines per these units.
    m_gridPage.m_nUnitX = nHorizontal;
    m_gridPage.m_nUnitY = nVertical;
}

void WRulerGridDlg::GetUnits(UnitType* pHorizontal, UnitType* pVertical) const
{
    *pHorizontal = m_rulerPage.m_nUnitX;
    *pVertical = m_rulerPage.m_nUnitY;
}

void WRulerGridDlg::SetOrigin(int x, int y)
{
    m_rulerPage.m_dOriginX = std::clamp(static_cast<double>(x), -kOriginLimit, kOriginLimit);
    m_rulerPage.m_dOriginY = std::clamp(static_cast<double>(y), -kOriginLimit, kOriginLimit);
}

void WRulerGridDlg::GetOrigin(int* pX, int* pY) const
{
    *pX = static_cast<int>(m_rulerPage.m_dOriginX);
    *pY = static_cast<int>(m_rulerPage.m_dOriginY);
}

void WRulerGridDlg::SetGridFrequency(double dHorizontal, double dVertical)
{
    m_gridPage.m_dFrequencyX = dHorizontal;
    m_gridPage.m_dFrequencyY = dVertical;
}

void WRulerGridDlg::GetGridFrequency(double* pHorizontal, double* pVertical) const
{
    // Per the rulers' units, also when the ruler page changed one and the grid page was not
    // shown again after that.
    *pHorizontal = restatedFrequency(m_gridPage.m_dFrequencyX, m_gridPage.m_nUnitX, m_rulerPage.m_nUnitX);
    *pVertical = restatedFrequency(m_gridPage.m_dFrequencyY, m_gridPage.m_nUnitY, m_rulerPage.m_nUnitY);
}

BOOL WRulerGridDlg::SetGridOption(int nOption, int nValue)
{
    if (nOption < 1 || nOption > 6)
        return FALSE;
    if (nOption == 3)
        m_bShowScaleButton = nValue;
    m_gridPage.m_options[nOption] = nValue;
    return TRUE;
}

int WRulerGridDlg::GetGridOption(int nOption) const
{
    if (nOption < 1 || nOption > 6)
        return 0;
    return nOption == 3 ? m_bShowScaleButton : m_gridPage.m_options[nOption];
}

int WRulerGridDlg::SetUnitList(const UnitType* pList)
{
    m_pUnitList = pList;
    return 0;
}
