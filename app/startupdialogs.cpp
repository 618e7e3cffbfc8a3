#include "app/startupdialogs.h"

#include "app/appids.h"
#include "app/mainframe.h"
#include "app/preferencesstore.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "platform/window/window.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CStartUpQuery, CShowDialog)
IMPLEMENT_DYNAMIC(CSmallStartupScreen, CShowDialog)

namespace {

constexpr UINT IDS_STARTUP_CAPTION = 1141;
constexpr UINT IDS_STARTUP_RECENT_FORMAT = 1151;
constexpr UINT IDS_STARTUP_FACE = 21583;
// The heading and the text of the last presentation's row.
constexpr UINT kLastHeading = 1173;
constexpr UINT kLastText = 1174;

// The static texts of both dialogs: control, string, bold.
struct StaticText {
    UINT nControl;
    UINT nString;
    bool bBold;
};
constexpr StaticText kTexts[] = {
    {1175, 1142, true},  {1172, 1143, false}, {1170, 1144, true},  {1171, 1145, false},
    {1178, 1146, true},  {1181, 1147, false}, {1176, 1148, true},  {1177, 1149, false},
    {1173, 1150, true},
};
// The first six rows belong to the small screen too.
constexpr int kSmallTextCount = 6;

constexpr UINT kQueryButtons[] = {IDC_STARTUP_WIZARD, IDC_STARTUP_BROWSER, IDC_STARTUP_NEW, IDC_STARTUP_LAST,
                                  IDC_STARTUP_OPEN};
constexpr UINT kSmallButtons[] = {IDC_STARTUP_WIZARD, IDC_STARTUP_BROWSER, IDC_STARTUP_NEW};

CString loadText(UINT nID)
{
    CString text;
    AfxLoadString(nID, text);
    return text;
}

void setTexts(CDialog* pDialog, CStartupFonts& fonts, int nCount)
{
    pDialog->SetWindowText(loadText(IDS_STARTUP_CAPTION));
    for (int i = 0; i < nCount; ++i) {
        const StaticText& row = kTexts[i];
        if (CWnd* pItem = pDialog->GetDlgItem(static_cast<int>(row.nControl))) {
            pItem->SetFont(row.bBold ? &fonts.m_bold : &fonts.m_regular);
            pItem->SetWindowText(loadText(row.nString));
        }
    }
}

} // namespace

CStartupFonts::CStartupFonts()
{
    if (::GetSystemMetrics(SM_DBCSENABLED)) {
        m_regular.CreateStockObject(SYSTEM_FONT);
        m_bold.CreateStockObject(SYSTEM_FONT);
        return;
    }
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfPitchAndFamily = 0x22;
    std::strncpy(lf.lfFaceName, loadText(IDS_STARTUP_FACE), sizeof lf.lfFaceName - 1);
    lf.lfWeight = FW_NORMAL;
    m_regular.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_bold.CreateFontIndirect(&lf);
}

// ---------------------------------------------------------------------------------------------
// CStartUpQuery

BEGIN_MESSAGE_MAP(CStartUpQuery, CShowDialog)
    ON_COMMAND_RANGE(IDC_STARTUP_OPEN, IDC_STARTUP_LAST, OnChoice)
    ON_COMMAND_RANGE(IDC_STARTUP_WIZARD, IDC_STARTUP_NEW, OnChoice)
    ON_COMMAND(IDC_ACTS_AS_NEW, OnActsAsNew)
END_MESSAGE_MAP()

CStartUpQuery::CStartUpQuery(CWnd* pParentWnd, const CString& strRecentFile) : CShowDialog(IDD, pParentWnd)
{
    int nSlash = strRecentFile.ReverseFind('\\');
    m_strRecentName = nSlash >= 0 ? strRecentFile.Mid(nSlash + 1) : strRecentFile;
}

BOOL CStartUpQuery::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    for (int i = 0; i < 5; ++i)
        m_buttons[i].AutoLoad(kQueryButtons[i], this);
    setTexts(this, m_fonts, sizeof kTexts / sizeof kTexts[0]);
    if (m_strRecentName.IsEmpty()) {
        // Without a recent presentation there is nothing to continue with: the row is not
        // offered, rather than inviting the user to continue with a blank name.
        for (UINT nID : {IDC_STARTUP_LAST, kLastHeading, kLastText})
            if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
                pItem->ShowWindow(SW_HIDE);
    } else if (CWnd* pItem = GetDlgItem(static_cast<int>(kLastText))) {
        CString recent;
        recent.Format(loadText(IDS_STARTUP_RECENT_FORMAT), static_cast<LPCSTR>(m_strRecentName));
        pItem->SetFont(&m_fonts.m_regular);
        pItem->SetWindowText(recent);
    }
    if (CWnd* pItem = GetDlgItem(IDC_DONT_SHOW)) {
        pItem->SetFont(&m_fonts.m_regular);
        pItem->SetWindowText(loadText(1152));
    }
    return TRUE;
}

void CStartUpQuery::DoDataExchange(CDataExchange* pDX)
{
    CShowDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DONT_SHOW, m_bDontShow);
}

void CStartUpQuery::endWithChoice(UINT nResult)
{
    UpdateData(TRUE);
    CMainFrame* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (pMainFrame != nullptr && pMainFrame->GetPreferencesStore() != nullptr)
        pMainFrame->GetPreferencesStore()->m_bShowStartupQuery = m_bDontShow ? 0 : 1;
    EndDialog(static_cast<int>(nResult));
}

void CStartUpQuery::OnChoice(UINT nID)
{
    endWithChoice(nID);
}

void CStartUpQuery::OnActsAsNew()
{
    endWithChoice(IDC_STARTUP_NEW);
}

// ---------------------------------------------------------------------------------------------
// CSmallStartupScreen

BEGIN_MESSAGE_MAP(CSmallStartupScreen, CShowDialog)
    ON_COMMAND_RANGE(IDC_STARTUP_WIZARD, IDC_STARTUP_NEW, OnChoice)
END_MESSAGE_MAP()

CSmallStartupScreen::CSmallStartupScreen(CWnd* pParentWnd) : CShowDialog(IDD, pParentWnd) {}

BOOL CSmallStartupScreen::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    for (int i = 0; i < 3; ++i)
        m_buttons[i].AutoLoad(kSmallButtons[i], this);
    setTexts(this, m_fonts, kSmallTextCount);
    return TRUE;
}

void CSmallStartupScreen::OnChoice(UINT nID)
{
    EndDialog(static_cast<int>(nID));
}
