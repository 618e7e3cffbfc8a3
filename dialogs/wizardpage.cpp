// CWizardPage: creatable by class name.
#include "dialogs/wizardpage.h"

IMPLEMENT_DYNCREATE(CWizardPage, CPropertyPage)
