#include "textui/changecasedlg.h"

#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"

IMPLEMENT_DYNAMIC(CDlgChangeCase, CDialog)

// clang-format off
BEGIN_MESSAGE_MAP(CDlgChangeCase, CTextDialog)
    ON_COMMAND(IDC_HELP_BUTTON, OnHelpButton)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST_KIND, IDC_FIRST_KIND + KindCount - 1, OnKindClicked)
END_MESSAGE_MAP()
// clang-format on

CDlgChangeCase::CDlgChangeCase(CWnd* pParentWnd) : CTextDialog(IDD, pParentWnd) {}

BOOL CDlgChangeCase::OnInitDialog()
{
    CTextDialog::OnInitDialog();
    if (m_nKind >= 0 && m_nKind < KindCount)
        ::CheckRadioButton(m_hWnd, IDC_FIRST_KIND, IDC_FIRST_KIND + KindCount - 1,
                           IDC_FIRST_KIND + static_cast<int>(m_nKind));
    UiCenterOnParent(m_hWnd);
    return TRUE;
}

void CDlgChangeCase::OnKindClicked(UINT nId)
{
    ::CheckRadioButton(m_hWnd, IDC_FIRST_KIND, IDC_FIRST_KIND + KindCount - 1, static_cast<int>(nId));
}

void CDlgChangeCase::OnOK()
{
    m_nKind = 0;
    for (LONG nKind = 0; nKind < KindCount; ++nKind)
        if (::IsDlgButtonChecked(m_hWnd, IDC_FIRST_KIND + static_cast<int>(nKind)) == BST_CHECKED)
            m_nKind = nKind;
    CDialog::OnOK();
}

BOOL TxtRunChangeCaseDialog(LONG* pKind, LONG nInitialKind, HWND hParent)
{
    // The template comes from the resource library whichever module is current.
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    if (HINSTANCE hLibrary = ResGetResourceInstance())
        AfxSetResourceHandle(hLibrary);
    CDlgChangeCase dialog(hParent ? CWnd::FromHandle(hParent) : nullptr);
    dialog.SetKind(nInitialKind);
    const INT_PTR nResult = dialog.DoModal();
    if (pKind)
        *pKind = dialog.GetKind();
    AfxSetResourceHandle(hPrevious);
    return nResult == IDOK;
}
