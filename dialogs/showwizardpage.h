// CShowWizardPage: a wizard page with what's-this help. A right click anywhere on the page
// opens the what's-this menu; its command shows the popup help of the control at the click,
// with the help base of the page's class in the wizard-page help table (dialoghelp.h).
#pragma once

#include "dialogs/wizardpage.h"

class CShowWizardPage : public CWizardPage {
    DECLARE_DYNAMIC(CShowWizardPage)
public:
    CShowWizardPage(UINT nIDTemplate, UINT nIDCaption) : CWizardPage(nIDTemplate, nIDCaption) {}

protected:
    LRESULT OnWhatsThisMenu(WPARAM wParam, LPARAM lParam);
    void OnWhatsThis();

    // Screen coordinates when set by the menu, client ones after the look-up.
    LONG m_nHelpPointX = 0;
    LONG m_nHelpPointY = 0;

    DECLARE_MESSAGE_MAP()
};
