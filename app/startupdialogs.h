// The two modal dialogs of beginning work. CStartUpQuery is shown when the program starts
// without a document and the settings ask for it: a new presentation, opening a file, the most
// recent file, the wizard or the collection browser, and a box to stop showing it.
// CSmallStartupScreen is the File New variant: a new presentation, the wizard or the
// collection browser. Both only end with the id of the button pressed; the application acts.
#pragma once

#include "controls/showdialog.h"
#include "platform/framework/bitmapbutton.h"
#include "platform/framework/gdiobjects.h"

// The regular and bold dialog fonts both dialogs use.
class CStartupFonts {
public:
    CStartupFonts();
    CFont m_regular;
    CFont m_bold;
};

class CStartUpQuery : public CShowDialog {
    DECLARE_DYNAMIC(CStartUpQuery)
public:
    enum : UINT { IDD = 412, IDC_DONT_SHOW = 1168, IDC_ACTS_AS_NEW = 1062 };

    // Keeps the part of the recent file's path after its last backslash.
    CStartUpQuery(CWnd* pParentWnd, const CString& strRecentFile);

    BOOL OnInitDialog() override;

    CString m_strRecentName;
    int m_bDontShow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Buttons 1179, 1180, 1182, 1183, 1184 and control 1062: the check box decides whether the
    // query shows at the next start; the dialog ends with the button's id (1062 as 1184).
    void OnChoice(UINT nID);
    void OnActsAsNew();

    DECLARE_MESSAGE_MAP()

private:
    void endWithChoice(UINT nResult);

    CBitmapButton m_buttons[5];
    CStartupFonts m_fonts;
};

class CSmallStartupScreen : public CShowDialog {
    DECLARE_DYNAMIC(CSmallStartupScreen)
public:
    enum : UINT { IDD = 3011 };

    explicit CSmallStartupScreen(CWnd* pParentWnd);

    BOOL OnInitDialog() override;

protected:
    void OnChoice(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    CBitmapButton m_buttons[3];
    CStartupFonts m_fonts;
};
