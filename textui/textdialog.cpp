// CTextDialog: help of the text formatting dialogs.
#include "textui/textdialog.h"

#include "foundation/help.h"

CTextDialog::CTextDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd), m_nIDTemplate(nIDTemplate)
{
}

BOOL CTextDialog::OnInitDialog()
{
    const BOOL bResult = CDialog::OnInitDialog();
    HelpGetAppHelpFile(m_szHelpFile, static_cast<int>(sizeof(m_szHelpFile)));
    return bResult;
}

LRESULT CTextDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR nResult = 0;
    if (HelpHandleDialogMessage(message, wParam, lParam, m_nIDTemplate, &nResult))
        return nResult;
    return CDialog::WindowProc(message, wParam, lParam);
}

void CTextDialog::OnHelpButton()
{
    HelpShowContext(m_szHelpFile, m_hWnd, m_nIDTemplate);
}
