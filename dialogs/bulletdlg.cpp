#include "dialogs/bulletdlg.h"

#include "platform/framework/app.h"

IMPLEMENT_DYNAMIC(CBulletDlg, CShowDialog)

CBulletDlg::CBulletDlg(CWnd* pParent) : CShowDialog(IDD, pParent)
{
    m_secondButton.SetKind(1);
}

BOOL CBulletDlg::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_EFFECT);
    int nSelect = -1;
    for (int nEffect = 0; nEffect < kEffectCount; ++nEffect) {
        CString strName;
        AfxLoadString(IDS_FIRST_EFFECT + static_cast<UINT>(nEffect), strName);
        const LRESULT nIndex = ::SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName)));
        if (nIndex < 0)
            continue;
        ::SendMessage(hCombo, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), nEffect);
        if (nEffect == m_nEffect)
            nSelect = static_cast<int>(nIndex);
    }
    ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0);
    const struct {
        CDirectionButton* pButton;
        int nId;
        LONG nDirection;
    } buttons[] = {{&m_firstButton, IDC_FIRST_DIRECTION, m_nFirstDirection},
                   {&m_secondButton, IDC_SECOND_DIRECTION, m_nSecondDirection}};
    for (const auto& b : buttons) {
        // The direction is set before the button tells the dialog of choices.
        if (b.nDirection != -1)
            b.pButton->SetDirection(b.nDirection);
        b.pButton->Attach(b.nId, this);
        if (b.nDirection == -1)
            b.pButton->SetMixed();
    }
    return TRUE;
}

void CBulletDlg::OnOK()
{
    HWND hCombo = ::GetDlgItem(m_hWnd, IDC_EFFECT);
    const LRESULT nSel = ::SendMessage(hCombo, CB_GETCURSEL, 0, 0);
    m_nEffect = nSel == CB_ERR ? -1 : static_cast<LONG>(::SendMessage(hCombo, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
    m_nFirstDirection = m_firstButton.IsMixed() ? -1 : m_firstButton.GetDirection();
    m_nSecondDirection = m_secondButton.IsMixed() ? -1 : m_secondButton.GetDirection();
    CShowDialog::OnOK();
}
