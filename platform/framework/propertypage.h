// CPropertyPage: one page of a CPropertySheet, a child dialog made from its own template inside
// the sheet. The sheet tells the page about its activation and the sheet's buttons through
// WM_NOTIFY (PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY, PSN_RESET, PSN_WIZBACK, PSN_WIZNEXT,
// PSN_WIZFINISH), which the page turns into the virtual calls below; PSN_HELP (the sheet's Help
// button) reaches the page's message map (ON_NOTIFY(PSN_HELP, 0, ...)).
#pragma once

#include "platform/framework/cdialog.h"
#include "platform/window/commctrl.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The caption (string id, 0: the template's caption) is the text of the page's tab.
    explicit CPropertyPage(UINT nIDTemplate = 0, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);

    // Marks the page changed (enabling the sheet's Apply Now) or unchanged.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bChanged; }
    // The sheet the page was added to, or null.
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // Activation: OnSetActive makes the page current (showing the members' values the first
    // time); OnKillActive validates it (UpdateData) and FALSE keeps the page current.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // The sheet's OK or Apply Now: OnOK then the modified mark is cleared. FALSE (PSNRET_INVALID)
    // keeps the sheet open.
    virtual BOOL OnApply();
    virtual void OnReset();
    void OnOK() override;
    void OnCancel() override;
    // Wizard buttons: the id of the page to go to (0 the next/previous one, -1 stay).
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // TRUE lets the wizard end with ID_WIZFINISH.
    virtual BOOL OnWizardFinish();
    // A page does not do the dialog's keyboard handling itself: the sheet does it for all.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The tab's text: the caption given or the template's.
    CString m_strCaption;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bChanged = FALSE;
    BOOL m_bFirstSetActive = TRUE;
};
