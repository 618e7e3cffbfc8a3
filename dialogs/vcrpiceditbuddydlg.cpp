#include "dialogs/vcrpiceditbuddydlg.h"

#include "controls/timepicedit.h"
#include "foundation/wtime.h"

IMPLEMENT_DYNAMIC(CVCRPicEditBuddyDlg, CShowDialog)

namespace {

CTimePicEdit* timeEdit(HWND hDlg)
{
    return dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, CVCRPicEditBuddyDlg::IDC_TIME)));
}

} // namespace

CVCRPicEditBuddyDlg::CVCRPicEditBuddyDlg(WORD wWord, int nLength, int nValue, CWnd* pParent)
    : CShowDialog(IDD, pParent), m_wWord(wWord), m_nLength(nLength), m_nValue(nValue)
{
}

BOOL CVCRPicEditBuddyDlg::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    CTimePicEdit* pEdit = timeEdit(m_hWnd);
    if (!pEdit || !pEdit->Setup(IDC_TIME, m_nLength, WTime::GetFrameRate(), kFrameDigits, 0, kHiddenChars))
        return FALSE;
    pEdit->SetValueRate(m_nValue, 0);
    return TRUE;
}

void CVCRPicEditBuddyDlg::OnOK()
{
    if (CTimePicEdit* pEdit = timeEdit(m_hWnd))
        m_nValue = pEdit->GetValue();
    CShowDialog::OnOK();
}
