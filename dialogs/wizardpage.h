// CWizardPage: the page class of the wizards (COrvexWizard); a framework property page that
// can be made by class name.
#pragma once

#include "platform/framework/propertypage.h"

class CWizardPage : public CPropertyPage {
    DECLARE_DYNCREATE(CWizardPage)
public:
    CWizardPage() : CWizardPage(0, 0) {}
    CWizardPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption) {}
};
