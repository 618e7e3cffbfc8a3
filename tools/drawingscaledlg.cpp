#include "tools/drawingscaledlg.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "platform/framework/ddx.h"
#include "platform/window/winuser.h"

#include <cstdio>

namespace {

constexpr DWORD kBoxStyle = 0x90;
constexpr double kMinimum = 0.00001;
constexpr double kMaximum = 1000000.0;
constexpr double kStep = 0.1;
constexpr int kPrecision = 5;
constexpr UnitType kPlainNumber = 21;
constexpr UnitType kNoConversion = -1;
// Unit names of the page unit combo: short names.
constexpr int kComboNames = kUnitComboBox | kUnitStyleShort;
// A number box committed a value; a combo box's selection was taken.
constexpr WORD kNotifyCommit = 15;
constexpr WORD kNotifySelectionTaken = 9;

} // namespace

const WDrawingScaleDlg::Preset WDrawingScaleDlg::kPresets[kPresetCount] = {
    {1, 1},   {1, 2},   {1, 4},   {1, 8},   {1, 16},   {1, 10},  {1, 20},  {1, 30},
    {1, 40},  {1, 50},  {1, 100}, {1, 4},   {1, 8},    {1, 12},  {1, 16},  {1, 24},
    {1, 32},  {1, 48},  {1, 64},  {1, 96},  {1, 128},  {1, 192}, {1, 384}, {1, 768},
    {1, 1563}, {2, 1},  {4, 1},   {8, 1},   {10, 1},   {100, 1},
};

int WDrawingScaleDlg::FindPreset(double dPage, double dWorld)
{
    for (int i = 0; i < kPresetCount; ++i)
        if (kPresets[i].page == dPage && kPresets[i].world == dWorld)
            return i;
    return kCustomEntry;
}

WDrawingScaleDlg::WDrawingScaleDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
}

UnitType WDrawingScaleDlg::selectedPageUnit()
{
    return UnitGetSelectedUnit(GetSafeHwnd(), IdPageUnit, m_pUnitList, kComboNames);
}

double WDrawingScaleDlg::ComputeScale()
{
    HWND hDlg = GetSafeHwnd();
    const double dWorld =
        UnitToInternal(m_nRulerUnit, 0.0, NbxGetValue(hDlg, IdWorld, kNoConversion));
    const double dPage =
        UnitToInternal(selectedPageUnit(), 0.0, NbxGetValue(hDlg, IdPage, kNoConversion));
    return dPage != 0.0 ? dWorld / dPage : 0.0;
}

void WDrawingScaleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    HWND hDlg = GetSafeHwnd();
    if (pDX->m_bSaveAndValidate) {
        m_dScale = ComputeScale();
        m_dPage = NbxGetValue(hDlg, IdPage, kNoConversion);
        m_dWorld = NbxGetValue(hDlg, IdWorld, kNoConversion);
        m_nScaleUnit = selectedPageUnit();
        return;
    }
    for (int nId : {static_cast<int>(IdPage), static_cast<int>(IdWorld)}) {
        NbxSetup(hDlg, nId, kBoxStyle, 0, 0, 0, nullptr);
        NbxSetRange(hDlg, nId, kMinimum, kMaximum, nId == IdPage ? m_dPage : m_dWorld, nullptr,
                    kPlainNumber, 0.0, kStep, kNoConversion);
        NbxSetPrecision(hDlg, nId, kPrecision);
    }
    UnitFillControl(hDlg, IdPageUnit, m_pUnitList, kComboNames);
    // The presets' texts, then the custom entry.
    SendDlgItemMessage(IdPresets, CB_RESETCONTENT);
    for (const Preset& preset : kPresets) {
        char text[48];
        std::snprintf(text, sizeof text, "%g : %g", preset.page, preset.world);
        SendDlgItemMessage(IdPresets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    LPCSTR pszCustom = ResLoadString(IDS_CUSTOM);
    SendDlgItemMessage(IdPresets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszCustom ? pszCustom : ""));
}

BOOL WDrawingScaleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND hDlg = GetSafeHwnd();
    if (m_dScale > 0.0 && m_dScale < 1.0) {
        double dPage = 1.0 / m_dScale;
        if (m_nRulerUnit != m_nScaleUnit)
            dPage = UnitConvert(m_nScaleUnit, m_nRulerUnit, 0.0, dPage);
        NbxSetValue(hDlg, IdPage, dPage, kNoConversion);
        NbxSetValue(hDlg, IdWorld, 1.0, kNoConversion);
    } else {
        double dWorld = m_dScale;
        if (m_nRulerUnit != m_nScaleUnit)
            dWorld = UnitConvert(m_nRulerUnit, m_nScaleUnit, 0.0, dWorld);
        NbxSetValue(hDlg, IdWorld, dWorld, kNoConversion);
        NbxSetValue(hDlg, IdPage, 1.0, kNoConversion);
    }
    UnitSelectUnit(hDlg, IdPageUnit, kComboNames, m_nScaleUnit);
    LPCSTR pszName = UnitGetName(m_nRulerUnit, 1);
    SetDlgItemText(IdWorldUnitName, pszName ? pszName : "");
    selectMatchingPreset();
    return TRUE;
}

void WDrawingScaleDlg::selectMatchingPreset()
{
    HWND hDlg = GetSafeHwnd();
    int nEntry = kCustomEntry;
    if (selectedPageUnit() == m_nRulerUnit)
        nEntry = FindPreset(NbxGetValue(hDlg, IdPage, kNoConversion),
                            NbxGetValue(hDlg, IdWorld, kNoConversion));
    SendDlgItemMessage(IdPresets, CB_SETCURSEL, static_cast<WPARAM>(nEntry));
}

BOOL WDrawingScaleDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    HWND hDlg = GetSafeHwnd();
    if (nId == IdPresets && nCode == CBN_SELCHANGE) {
        const auto nEntry = static_cast<int>(SendDlgItemMessage(IdPresets, CB_GETCURSEL));
        if (nEntry >= 0 && nEntry < kPresetCount) {
            NbxSetValue(hDlg, IdPage, kPresets[nEntry].page, kNoConversion);
            NbxSetValue(hDlg, IdWorld, kPresets[nEntry].world, kNoConversion);
            // A preset relates equal units.
            UnitSelectUnit(hDlg, IdPageUnit, kComboNames, m_nRulerUnit);
        }
    } else if (nCode == kNotifyCommit || (nCode == kNotifySelectionTaken && nId != IdPresets)) {
        m_nScaleUnit = selectedPageUnit();
        m_dPage = NbxGetValue(hDlg, IdPage, kNoConversion);
        m_dWorld = NbxGetValue(hDlg, IdWorld, kNoConversion);
        selectMatchingPreset();
    }
    return CDialog::OnCommand(wParam, lParam);
}
