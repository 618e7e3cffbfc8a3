// CBulletDlg: the options of animated bullets of the text transition page: the bullet effect
// and the directions of the bullets' entry and exit. Each value is -1 while the frames edited
// disagree on it; the dialog shows those values mixed and gives -1 back unless changed.
#pragma once

#include "controls/showdialog.h"
#include "dialogs/directionbutton.h"

class CBulletDlg : public CShowDialog {
    DECLARE_DYNAMIC(CBulletDlg)
public:
    enum : UINT { IDD = 438, IDS_FIRST_EFFECT = 480 };
    enum : int { IDC_EFFECT = 1161, IDC_FIRST_DIRECTION = 1160, IDC_SECOND_DIRECTION = 1009 };
    enum : int { kEffectCount = 3 };

    explicit CBulletDlg(CWnd* pParent);

    LONG m_nEffect = -1;
    LONG m_nFirstDirection = -1;
    LONG m_nSecondDirection = -1;

    CDirectionButton& GetDirectionButton(int nSide) { return nSide == 0 ? m_firstButton : m_secondButton; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CDirectionButton m_firstButton;
    CDirectionButton m_secondButton;
};
