// CPropertyPage: the page side of the property sheet's notifications.
#include "platform/framework/propertypage.h"

#include "platform/framework/app.h"
#include "platform/framework/propertysheet.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
    if (nIDTemplate != 0) {
        m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
        m_nIDHelp = nIDTemplate;
    }
    if (nIDCaption != 0)
        AfxLoadString(nIDCaption, m_strCaption);
}

CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption) : CDialog(lpszTemplateName)
{
    if (nIDCaption != 0)
        AfxLoadString(nIDCaption, m_strCaption);
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bChanged = bChanged;
    if (m_pSheet != nullptr && m_pSheet->m_hWnd != nullptr)
        m_pSheet->SendMessage(bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

BOOL CPropertyPage::OnSetActive()
{
    // OnInitDialog has shown the values the first time.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

// The sheet's buttons end the sheet; a page's OK and Cancel only hear about it.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    if (m_pSheet == nullptr || pNMHDR->hwndFrom != m_pSheet->m_hWnd)
        return CDialog::OnNotify(wParam, lParam, pResult);
    switch (pNMHDR->code) {
    case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; return TRUE;
    case PSN_KILLACTIVE: *pResult = !OnKillActive(); return TRUE;
    case PSN_APPLY:
        if (!OnApply()) {
            *pResult = PSNRET_INVALID_NOCHANGEPAGE;
            return TRUE;
        }
        m_bChanged = FALSE;
        *pResult = PSNRET_NOERROR;
        return TRUE;
    case PSN_RESET: OnReset(); *pResult = 0; return TRUE;
    case PSN_WIZBACK: *pResult = OnWizardBack(); return TRUE;
    case PSN_WIZNEXT: *pResult = OnWizardNext(); return TRUE;
    case PSN_WIZFINISH: *pResult = !OnWizardFinish(); return TRUE;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
}
