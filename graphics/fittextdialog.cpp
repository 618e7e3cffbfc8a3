// The fit-text-to-path dialog.
#include "graphics/fittextdialog.h"

#include "controls/nbx.h"
#include "foundation/units.h"
#include "platform/framework/msgmap.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <cmath>
#include <cstdint>

namespace {

struct Picture {
    LONG nValue;
    UINT nBitmap;
};
// Orientation: rotated with the path, skewed vertically, skewed horizontally, upright.
constexpr Picture kOrientations[] = {{0, 25347}, {2, 25345}, {3, 25344}, {1, 25346}};
// Across the path: on the descent, the ascent, centred on the path, on the baseline.
constexpr Picture kVerticals[] = {{1, 25348}, {2, 25349}, {3, 25350}, {4, 25351}};
// Along an open path: from its start, centred, to its end.
constexpr Picture kHorizontals[] = {{1, 25352}, {3, 25360}, {2, 25353}};

// The distance boxes: any distance of the range, in tenths of the unit, two decimals.
constexpr double kDistanceLimit = 176160768;
constexpr double kDistanceStep = 0.1;
constexpr int kDistanceDecimals = 2;
constexpr UnitType kInternal = -1;

template <size_t N>
void fill(WBitmapCombo& combo, const Picture (&pictures)[N])
{
    for (const Picture& picture : pictures)
        combo.AddBitmapResource(picture.nValue, picture.nBitmap);
}

} // namespace

BEGIN_MESSAGE_MAP(WFitTextDialog, CDialog)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

WFitTextDialog::WFitTextDialog(CWnd* pParent) : CDialog(IDD, pParent), m_pUnits(UnitGetUnitList(1)) {}

void WFitTextDialog::SetSettings(const TextPathFit& fit, BOOL bOpenPath)
{
    m_fit = fit;
    m_bOpenPath = bOpenPath;
    if (m_hWnd)
        loadControls();
}

const TextPathFit& WFitTextDialog::GetSettings()
{
    if (m_hWnd)
        saveControls();
    return m_fit;
}

BOOL WFitTextDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_orientation.SubclassDlgItem(IDC_ORIENTATION, this);
    m_vertical.SubclassDlgItem(IDC_VERTICAL, this);
    m_horizontal.SubclassDlgItem(IDC_HORIZONTAL, this);
    m_side.SubclassDlgItem(IDC_SIDE, this);
    fill(m_orientation, kOrientations);
    fill(m_vertical, kVerticals);
    fill(m_horizontal, kHorizontals);
    m_orientation.ShowWindow(SW_SHOW);
    m_vertical.ShowWindow(SW_SHOW);
    m_horizontal.ShowWindow(SW_HIDE);
    m_side.ShowWindow(SW_HIDE);
    for (int nBox : {static_cast<int>(IDC_START_DISTANCE), static_cast<int>(IDC_DISTANCE)}) {
        NbxSetup(m_hWnd, nBox, 0, 0, 0, nBox == IDC_START_DISTANCE ? IDC_DISTANCE_UNITS : 0, nullptr);
        NbxSetRange(m_hWnd, nBox, -kDistanceLimit, kDistanceLimit, 0, m_pUnits, UNIT_INCH, 0, kDistanceStep,
                    UNIT_INCH);
        NbxSetPrecision(m_hWnd, nBox, kDistanceDecimals);
    }
    loadControls();
    return TRUE;
}

void WFitTextDialog::loadControls()
{
    m_horizontal.ShowWindow(m_bOpenPath ? SW_SHOW : SW_HIDE);
    m_side.ShowWindow(m_bOpenPath ? SW_HIDE : SW_SHOW);
    m_orientation.SelectValue(m_fit.words[kTxtFitOrientation]);
    m_vertical.SelectValue(m_fit.words[kTxtFitVertical]);
    if (m_bOpenPath)
        m_horizontal.SelectValue(m_fit.words[kTxtFitHorizontal]);
    else
        m_side.SetSide(m_fit.words[kTxtFitHorizontal]);
    CheckDlgButton(IDC_OTHER_SIDE, m_fit.words[kTxtFitSide] == 1 ? BST_CHECKED : BST_UNCHECKED);
    NbxSetValue(m_hWnd, IDC_START_DISTANCE, m_fit.words[kTxtFitStartDistance], kInternal);
    NbxSetValue(m_hWnd, IDC_DISTANCE, m_fit.words[kTxtFitDistance], kInternal);
}

void WFitTextDialog::saveControls()
{
    m_fit.words[kTxtFitOrientation] = m_orientation.GetSelectedValue();
    m_fit.words[kTxtFitVertical] = m_vertical.GetSelectedValue();
    m_fit.words[kTxtFitHorizontal] = m_bOpenPath ? m_horizontal.GetSelectedValue() : m_side.GetSide();
    m_fit.words[kTxtFitSide] = IsDlgButtonChecked(IDC_OTHER_SIDE) == BST_CHECKED ? 1 : 0;
    const auto whole = [this](int nBox) {
        const double value = std::trunc(NbxGetValue(m_hWnd, nBox, kInternal));
        return static_cast<LONG>(std::fmax(INT32_MIN, std::fmin(INT32_MAX, value)));
    };
    m_fit.words[kTxtFitStartDistance] = whole(IDC_START_DISTANCE);
    m_fit.words[kTxtFitDistance] = whole(IDC_DISTANCE);
    // A distance from the path places the text by it alone.
    if (m_fit.words[kTxtFitDistance] != 0)
        m_fit.words[kTxtFitVertical] = 0;
}

BOOL WFitTextDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The start distance's unit is the distance's too.
    if (LOWORD(wParam) == IDC_DISTANCE_UNITS && HIWORD(wParam) == CBN_SELENDOK) {
        NbxSetScaleUnitFromCombo(m_hWnd, IDC_START_DISTANCE, IDC_DISTANCE_UNITS, 0.0);
        NbxSetScaleUnit(m_hWnd, IDC_DISTANCE, NbxGetUnit(m_hWnd, IDC_START_DISTANCE), 0.0);
    }
    return CDialog::OnCommand(wParam, lParam);
}

void WFitTextDialog::OnOK()
{
    saveControls();
    CDialog::OnOK();
}

void WFitTextDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_side.GetSafeHwnd() && m_side.IsWindowVisible()) {
        CRect rect;
        m_side.GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (rect.PtInRect(point)) {
            m_side.ClickAt(POINT{point.x - rect.left, point.y - rect.top});
            return;
        }
    }
    CDialog::OnLButtonDown(nFlags, point);
}
