// CShowPropertyPage: page font, number box check and what's-this help of the program's pages.
#include "controls/showpropertypage.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/units.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/system/codepage.h"

#include <cstdlib>
#include <iterator>

IMPLEMENT_DYNAMIC(CShowPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CShowPropertyPage, CPropertyPage)
    ON_MESSAGE(WM_CONTEXTMENU, OnWhatsThisMenu)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_COMMAND(kDialogHelpWhatsThis, OnWhatsThis)
    ON_MESSAGE(WM_HELP, OnHelpInfo)
END_MESSAGE_MAP()

CShowPropertyPage::CShowPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption)
{
    if (::GetSystemMetrics(SM_DBCSENABLED)) {
        LOGFONT lf{};
        ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
        m_pageFont.CreateFontIndirect(&lf);
        return;
    }
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    LPCSTR face = ResLoadString(IDS_PAGE_FONT_FACE);
    lstrcpyn(lf.lfFaceName, face != nullptr ? face : "", LF_FACESIZE);
    m_pageFont.CreateFontIndirect(&lf);
}

void CShowPropertyPage::RefreshFromSelection(BOOL) {}

void CShowPropertyPage::Apply() {}

BOOL CShowPropertyPage::OnInitDialog()
{
    m_bSkipHelp = FALSE;
    return CPropertyPage::OnInitDialog();
}

BOOL CShowPropertyPage::ValidateNumbox(int nID, BOOL bFix)
{
    WNumbox* pBox = NbxFromItem(m_hWnd, nID);
    if (pBox == nullptr)
        return TRUE;
    CString text;
    pBox->GetText(text);
    // The number at the start of the text; nothing readable counts as 0.
    double typed = std::strtod(text, nullptr);
    double value = UnitToInternal(pBox->GetUnit(), pBox->GetScale(WNumbox::SCALE_RESOLUTION), typed);
    double maximum = pBox->GetMaximum(-1);
    if (value < 0) {
        if (bFix)
            pBox->SetValue(0, -1);
        return FALSE;
    }
    if (value > maximum) {
        if (bFix)
            pBox->SetValue(maximum, -1);
        return FALSE;
    }
    return TRUE;
}

LRESULT CShowPropertyPage::OnWhatsThisMenu(WPARAM, LPARAM lParam)
{
    DialogHelpMenuOverControl(this, lParam, m_nHelpPointX, m_nHelpPointY);
    return 0;
}

DWORD CShowPropertyPage::HelpIdAtPoint()
{
    WORD wHelpBase = 0;
    WORD wControlID = 0;
    if (!DialogHelpLookUp(this, g_pageHelpTable, static_cast<int>(std::size(g_pageHelpTable)), m_nHelpPointX,
                          m_nHelpPointY, wHelpBase, wControlID))
        return 0;
    if (wControlID == 0)
        return HID_BASE_RESOURCE + m_nIDHelp;
    return MAKELONG(wControlID, wHelpBase);
}

LRESULT CShowPropertyPage::OnHelpHitTest(WPARAM, LPARAM)
{
    POINT pt{};
    ::GetCursorPos(&pt);
    m_nHelpPointX = pt.x;
    m_nHelpPointY = pt.y;
    return static_cast<LRESULT>(HelpIdAtPoint());
}

LRESULT CShowPropertyPage::OnCommandHelp(WPARAM, LPARAM)
{
    m_bSkipHelp = TRUE;
    if (m_nIDHelp != 0)
        WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
    return TRUE;
}

void CShowPropertyPage::OnWhatsThis()
{
    DWORD dwHelpID = HelpIdAtPoint();
    // High word 2: the page's own topic rather than a control's popup.
    WinHelp(dwHelpID, HIWORD(dwHelpID) == 2 ? HELP_CONTEXT : HELP_CONTEXTPOPUP);
}

LRESULT CShowPropertyPage::OnHelpInfo(WPARAM, LPARAM lParam)
{
    if (!m_bSkipHelp && DialogHelpPointOfRequest(reinterpret_cast<const HELPINFO*>(lParam), m_nHelpPointX, m_nHelpPointY))
        SendMessage(WM_COMMAND, kDialogHelpWhatsThis, 0);
    return TRUE;
}
