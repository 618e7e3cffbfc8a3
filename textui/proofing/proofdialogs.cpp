// The question, name and detail dialogs of proofing.
#include "textui/proofing/proofdialogs.h"

#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/proofres.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgProofQuestion, CTextDialog)
    ON_COMMAND(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgProofName, CTextDialog)
    ON_COMMAND(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgProofDetail, CTextDialog)
    ON_COMMAND(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()
// clang-format on

CDlgProofQuestion::CDlgProofQuestion(const std::string& text, CWnd* pParent)
    : CTextDialog(IDD_PROOF_QUESTION, pParent), m_text(text)
{
}

BOOL CDlgProofQuestion::OnInitDialog()
{
    CTextDialog::OnInitDialog();
    UiCenterOnParent(m_hWnd);
    SetDlgItemText(IDC_TEXT, m_text.c_str());
    return TRUE;
}

CDlgProofName::CDlgProofName(const std::string& caption, const std::string& prompt, CWnd* pParent)
    : CTextDialog(IDD_PROOF_NAME, pParent), m_caption(caption), m_prompt(prompt)
{
}

BOOL CDlgProofName::OnInitDialog()
{
    CTextDialog::OnInitDialog();
    UiCenterOnParent(m_hWnd);
    SetWindowText(m_caption.c_str());
    SetDlgItemText(IDC_PROMPT, m_prompt.c_str());
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_NAME));
    return FALSE;
}

void CDlgProofName::OnOK()
{
    char buffer[64] = {};
    ::GetDlgItemText(m_hWnd, IDC_NAME, buffer, sizeof(buffer));
    m_name = buffer;
    CTextDialog::OnOK();
}

CDlgProofDetail::CDlgProofDetail(const std::string& text, CWnd* pParent)
    : CTextDialog(IDD_PROOF_DETAIL, pParent), m_text(text)
{
}

BOOL CDlgProofDetail::OnInitDialog()
{
    CTextDialog::OnInitDialog();
    UiCenterOnParent(m_hWnd);
    SetDlgItemText(IDC_TEXT, m_text.c_str());
    return TRUE;
}

std::string ProofAskName(UINT captionId, UINT promptId, HWND hParent)
{
    ProofResourceScope resources;
    const char* caption = ResLoadString(captionId);
    std::string captionText = caption ? caption : "";
    const char* prompt = ResLoadString(promptId);
    CDlgProofName dialog(captionText, prompt ? prompt : "", hParent ? CWnd::FromHandle(hParent) : nullptr);
    const INT_PTR result = dialog.DoModal();
    return result == IDOK ? dialog.Name() : std::string();
}
