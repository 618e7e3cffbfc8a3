#include "dialogs/gotoslidedlg.h"

#include "document/groupframe.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(CGotoSlideDlg, CShowDialog)

BEGIN_MESSAGE_MAP(CGotoSlideDlg, CShowDialog)
    ON_LBN_SELCHANGE(IDC_PAGES, OnSelChange)
    ON_LBN_DBLCLK(IDC_PAGES, OnDoubleClick)
END_MESSAGE_MAP()

CGotoSlideDlg::CGotoSlideDlg(UINT nCommand, CGroupFrame* pGroup, CWnd* pParent)
    : CShowDialog(IDD, pParent), m_nCommand(nCommand), m_pGroup(pGroup)
{
}

BOOL CGotoSlideDlg::OnInitDialog()
{
    if (!CShowDialog::OnInitDialog())
        return TRUE;
    UINT nCaption = IDS_CAPTION_SLIDE;
    UINT nLabel = IDS_LABEL_SLIDE;
    if (m_nCommand == CMD_GOTO_HANDOUT) {
        nCaption = IDS_CAPTION_HANDOUT;
        nLabel = IDS_LABEL_HANDOUT;
    } else if (m_nCommand == CMD_GOTO_SPEAKER_NOTE) {
        nCaption = IDS_CAPTION_SPEAKER_NOTE;
        nLabel = IDS_LABEL_SPEAKER_NOTE;
    }
    CString strCaption;
    CString strLabel;
    AfxLoadString(nCaption, strCaption);
    AfxLoadString(nLabel, strLabel);
    SetWindowText(strCaption);

    const int nCount = m_pGroup ? m_pGroup->GetChildCount() : 0;
    for (int i = 0; i < nCount; ++i) {
        CString strName;
        if (CFrame* pPage = m_pGroup->GetChildAt(i))
            pPage->GetDisplayName(strName, strLabel, i + 1);
        SendDlgItemMessage(IDC_PAGES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strName)));
    }
    if (nCount > 0)
        SendDlgItemMessage(IDC_PAGES, LB_SETCURSEL, 0);
    return TRUE;
}

int CGotoSlideDlg::listSelection() const
{
    const LRESULT nSel = SendDlgItemMessage(IDC_PAGES, LB_GETCURSEL);
    return nSel == LB_ERR ? -1 : static_cast<int>(nSel);
}

void CGotoSlideDlg::OnSelChange()
{
    m_nChosen = listSelection();
}

void CGotoSlideDlg::OnDoubleClick()
{
    m_nChosen = listSelection();
    if (m_nChosen != -1)
        OnOK();
}

void CGotoSlideDlg::OnOK()
{
    m_nChosen = listSelection();
    CShowDialog::OnOK();
}
