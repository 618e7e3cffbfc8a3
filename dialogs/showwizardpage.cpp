// CShowWizardPage: what's-this help of wizard pages.
#include "dialogs/showwizardpage.h"

#include "controls/dialoghelp.h"
#include "foundation/help.h"
#include "platform/framework/msgmap.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CShowWizardPage, CWizardPage)

BEGIN_MESSAGE_MAP(CShowWizardPage, CWizardPage)
    ON_MESSAGE(WM_CONTEXTMENU, OnWhatsThisMenu)
    ON_COMMAND(kDialogHelpWhatsThis, OnWhatsThis)
END_MESSAGE_MAP()

LRESULT CShowWizardPage::OnWhatsThisMenu(WPARAM, LPARAM lParam)
{
    m_nHelpPointX = LOWORD(lParam);
    m_nHelpPointY = HIWORD(lParam);
    DialogHelpTrackMenu(this, m_nHelpPointX, m_nHelpPointY);
    return 0;
}

void CShowWizardPage::OnWhatsThis()
{
    WORD wHelpBase = 0;
    WORD wControlID = 0;
    if (DialogHelpLookUp(this, g_wizardPageHelpTable, static_cast<int>(std::size(g_wizardPageHelpTable)), m_nHelpPointX,
                         m_nHelpPointY, wHelpBase, wControlID))
        WinHelp(MAKELONG(wControlID, wHelpBase), HELP_CONTEXTPOPUP);
}
