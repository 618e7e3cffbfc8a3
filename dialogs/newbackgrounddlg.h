// CNewBackgroundDlg: the modal dialog that the new-background command runs first. It offers
// three choices as a group of radio buttons; what each means is the caller's.
#pragma once

#include "controls/showdialog.h"

class CNewBackgroundDlg : public CShowDialog {
    DECLARE_DYNAMIC(CNewBackgroundDlg)
public:
    enum : UINT { IDD = 441, IDC_FIRST_CHOICE = 1039 };

    explicit CNewBackgroundDlg(CWnd* pParent);

    // 0, 1 or 2: the button checked when the dialog ended (0 is the first).
    int m_nChoice = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnClose();
    DECLARE_MESSAGE_MAP()
};
