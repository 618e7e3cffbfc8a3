// WNbxSettingsDialog: the modal dialog a number box opens from its context menu (command
// 53252). It shows the box's range and step in the box's unit and takes the value in a wider
// field; OK hands the typed value to the box, Cancel leaves the box alone.
#pragma once

#include "controls/nbxbaseedit.h"
#include "controls/proddialog.h"
#include "foundation/units.h"
#include "platform/framework/ctrls.h"

class WNumbox;

class WNbxSettingsDialog : public WProdDialog {
public:
    static constexpr UINT IDD = 21706;
    static constexpr UINT IDS_TITLE = 21538;
    enum : int {
        IDC_VALUE = 108,
        IDC_MINIMUM = 109,
        IDC_MAXIMUM = 110,
        // 111 to 114: the unit's name beside the value, minimum, maximum and step.
        IDC_UNIT_FIRST = 111,
        IDC_STEP = 1007,
    };

    WNbxSettingsDialog();
    void SetNumbox(WNumbox* box) { m_pNumbox = box; }
    // The value the dialog holds (internal units).
    double GetDialogValue() const { return m_dValue; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnValueKillFocus();
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CStatic m_minimum;
    CStatic m_maximum;
    CStatic m_step;
    WNbxBaseEdit m_value;
    CString m_unitNames[4];
    WNumbox* m_pNumbox = nullptr;
    double m_dValue = 0;
    double m_dStep = 0;
    UnitType m_nUnit = 0;
};
