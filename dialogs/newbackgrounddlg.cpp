#include "dialogs/newbackgrounddlg.h"

#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(CNewBackgroundDlg, CShowDialog)

BEGIN_MESSAGE_MAP(CNewBackgroundDlg, CShowDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CNewBackgroundDlg::CNewBackgroundDlg(CWnd* pParent) : CShowDialog(IDD, pParent) {}

void CNewBackgroundDlg::DoDataExchange(CDataExchange* pDX)
{
    CShowDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIRST_CHOICE, m_nChoice);
}

void CNewBackgroundDlg::OnClose()
{
    UpdateData(TRUE);
    CShowDialog::OnClose();
}
