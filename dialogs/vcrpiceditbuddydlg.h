// CVCRPicEditBuddyDlg: the modal time-entry dialog of the animation view. One time picture
// edit shows a frame count of the global frame rate, from 0 to the given length; after IDOK the
// caller reads the value the user set.
#pragma once

#include "controls/showdialog.h"

class CVCRPicEditBuddyDlg : public CShowDialog {
    DECLARE_DYNAMIC(CVCRPicEditBuddyDlg)
public:
    enum : UINT { IDD = 489, IDC_TIME = 1226 };
    static constexpr int kFrameDigits = 2;
    static constexpr int kHiddenChars = 3;

    // wWord is kept for the caller; length and value are frame counts.
    CVCRPicEditBuddyDlg(WORD wWord, int nLength, int nValue, CWnd* pParent);

    int GetValue() const { return m_nValue; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    WORD m_wWord;
    int m_nLength;
    int m_nValue;
};
