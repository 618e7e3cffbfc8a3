// WFitTextDialog: the settings with which a graphic text is laid along the outline of another
// object: how the characters stand on the path (combo 10), where they sit across it (combo 11,
// or at a distance, box 17), where the text begins along it (combo 13 on an open curve, the
// side picker 14 on a closed shape, plus the distance of box 15) and whether it runs on the
// other side (check box 19). The settings are the text engine's eight fit words: [0] other
// side, [1] orientation, [2] and [3] kept as given, [4] start distance, [5] vertical placement,
// [6] distance from the path, [7] horizontal placement or side.
#pragma once

#include "foundation/units.h"
#include "graphics/bitmapcombo.h"
#include "graphics/pathsidepicker.h"
#include "platform/framework/cdialog.h"
#include "text/textstory.h"

class WFitTextDialog : public CDialog {
public:
    enum : UINT { IDD = 25349 };
    enum : int {
        IDC_ORIENTATION = 10,
        IDC_VERTICAL = 11,
        IDC_HORIZONTAL = 13,
        IDC_SIDE = 14,
        IDC_START_DISTANCE = 15,
        IDC_DISTANCE_UNITS = 16,
        IDC_DISTANCE = 17,
        IDC_OTHER_SIDE = 19,
    };

    explicit WFitTextDialog(CWnd* pParent = nullptr);

    // Takes the eight settings and whether the path is an open curve, and shows them.
    void SetSettings(const TextPathFit& fit, BOOL bOpenPath);
    // The settings the controls show (while the dialog is open), else the last taken.
    const TextPathFit& GetSettings();
    BOOL IsOpenPath() const { return m_bOpenPath; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void loadControls();
    void saveControls();

    WBitmapCombo m_orientation;
    WBitmapCombo m_vertical;
    WBitmapCombo m_horizontal;
    WPathSidePicker m_side;
    const UnitType* m_pUnits;
    BOOL m_bOpenPath = FALSE;
    TextPathFit m_fit{{0, 0, 1, 0, 0, 0, 0, 1}};
};
