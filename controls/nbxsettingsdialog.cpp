// The settings dialog of the number box.
#include "controls/nbxsettingsdialog.h"

#include "controls/numbox.h"
#include "foundation/res.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"

BEGIN_MESSAGE_MAP(WNbxSettingsDialog, WProdDialog)
    ON_EN_KILLFOCUS(IDC_VALUE, OnValueKillFocus)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// No context menu of its own; the system menu offers the help topic.
WNbxSettingsDialog::WNbxSettingsDialog() : WProdDialog(IDD, 0, nullptr, TRUE, nullptr) {}

void WNbxSettingsDialog::DoDataExchange(CDataExchange* pDX)
{
    WProdDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MINIMUM, m_minimum);
    DDX_Control(pDX, IDC_MAXIMUM, m_maximum);
    DDX_Control(pDX, IDC_STEP, m_step);
    DDX_Control(pDX, IDC_VALUE, m_value);
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, IDC_UNIT_FIRST + i, m_unitNames[i]);
}

BOOL WNbxSettingsDialog::OnInitDialog()
{
    WProdDialog::OnInitDialog();
    if (m_pNumbox == nullptr)
        return TRUE;
    CString title;
    m_pNumbox->GetCaptionText(title);
    title += " ";
    title += ResLoadString(IDS_TITLE);
    SetWindowText(title);
    m_value.SetOwner(m_pNumbox);
    m_value.LimitText(m_pNumbox->GetTextLimit());
    m_dValue = m_pNumbox->GetValue(-1);
    m_dStep = m_pNumbox->GetIncrement(-1);
    m_nUnit = m_pNumbox->GetUnit();
    if (m_nUnit != 21 && m_nUnit != 22) {
        char name[16];
        UnitCopyName(m_nUnit, name);
        for (CString& unitName : m_unitNames)
            unitName = name;
        UpdateData(FALSE);
    }
    double factor = m_pNumbox->GetScale(WNumbox::SCALE_FACTOR);
    double resolution = m_pNumbox->GetScale(WNumbox::SCALE_RESOLUTION);
    int precision = m_pNumbox->GetPrecision();
    auto show = [&](CStatic& item, double value) {
        LPCSTR text = UnitFormatValue(value * factor, m_nUnit, resolution, precision);
        item.SetWindowText(text != nullptr ? text : "");
    };
    show(m_maximum, m_pNumbox->GetMaximum(-1));
    show(m_minimum, m_pNumbox->GetMinimum(-1));
    show(m_step, m_dStep);
    CString text;
    m_pNumbox->GetText(text);
    m_value.SetWindowText(text);
    return TRUE;
}

void WNbxSettingsDialog::OnValueKillFocus()
{
    if (m_pNumbox == nullptr)
        return;
    double read = m_value.ReadValue();
    double value = read;
    if (value < m_pNumbox->GetMinimum(-1))
        value = m_pNumbox->GetMinimum(-1);
    if (value >= m_pNumbox->GetMaximum(-1))
        value = m_pNumbox->GetMaximum(-1);
    m_dValue = value;
    if (value != read)
        m_value.SetWindowText(m_pNumbox->FormatValue(value));
}

void WNbxSettingsDialog::OnOK()
{
    if (m_pNumbox != nullptr) {
        m_pNumbox->SetValue(m_value.ReadValue(), -1);
        m_pNumbox->Notify(NBXN_COMMIT);
    }
    EndDialog(IDOK);
}

void WNbxSettingsDialog::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
    Default();
}
