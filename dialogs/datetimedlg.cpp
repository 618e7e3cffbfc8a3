#include "dialogs/datetimedlg.h"

#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/system/clock.h"
#include "platform/system/profile.h"
#include "platform/system/resource.h"
#include "platform/window/controls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kSection[] = "Custom Date Formats";
constexpr int kProfileValueSize = 64;
constexpr int kLanguageCodeSize = 7;
constexpr int kSeparatorSize = 4;
constexpr int kNameSize = 64;
// The dialog never moves above this line when centred.
constexpr int kTopLimit = 5;

void languageName(int nLanguage, char (&name)[kNameSize])
{
    name[0] = '\0';
    ::LoadString(ResGetResourceInstance(), CDateTimeDlg::IDS_LANGUAGE_FIRST + static_cast<UINT>(nLanguage), name,
                 kNameSize);
}

CString profileKey(int nNumber)
{
    char key[16];
    std::snprintf(key, sizeof key, "Fmt%d", nNumber);
    return key;
}

// Writes a user picture. Reading a profile value drops one pair of surrounding quotes and the
// blanks at its ends, so the picture is stored inside a pair of its own: a picture that is one
// quoted literal, or that starts or ends with a blank, reads back as it was written.
void writePicture(LPCSTR lpszFile, int nNumber, const CString& picture)
{
    ::WritePrivateProfileString(kSection, profileKey(nNumber), "\"" + picture + "\"", lpszFile);
}

struct tm localMoment()
{
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    struct tm moment = {};
    moment.tm_sec = now.wSecond;
    moment.tm_min = now.wMinute;
    moment.tm_hour = now.wHour;
    moment.tm_mday = now.wDay;
    moment.tm_mon = now.wMonth - 1;
    moment.tm_year = now.wYear - 1900;
    moment.tm_wday = now.wDayOfWeek;
    return moment;
}

} // namespace

IMPLEMENT_DYNAMIC(CDateTimeDlg, CShowDialog)

// clang-format off
BEGIN_MESSAGE_MAP(CDateTimeDlg, CShowDialog)
    ON_BN_CLICKED(IDC_EXPAND, OnExpand)
    ON_EN_CHANGE(IDC_PICTURE_EDIT, OnPictureChange)
    ON_LBN_SELCHANGE(IDC_PICTURES, OnListSelChange)
    ON_LBN_DBLCLK(IDC_PICTURES, OnListDblClk)
    ON_CBN_SELCHANGE(IDC_LANGUAGE, OnLanguageChange)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
END_MESSAGE_MAP()
// clang-format on

CDateTimeDlg::CDateTimeDlg(UINT nIDTemplate, CWnd* pParentWnd) : CShowDialog(nIDTemplate, pParentWnd) {}

LPCSTR CDateTimeDlg::GetPictureAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return "";
    return m_pictures[nIndex];
}

LPCSTR CDateTimeDlg::profileFile() const
{
    if (!m_strProfilePath.IsEmpty())
        return m_strProfilePath;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_pszProfileName ? pApp->m_pszProfileName : "";
}

BOOL CDateTimeDlg::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    m_pictureEdit.SubclassDlgItem(IDC_PICTURE_EDIT, this);
    m_languageCombo.SubclassDlgItem(IDC_LANGUAGE, this);
    m_pictureList.SubclassDlgItem(IDC_PICTURES, this);
    m_moment = localMoment();

    centre();
    RECT rc = {};
    GetWindowRect(&rc);
    m_nFullWidth = rc.right - rc.left;
    m_nHalfWidth = m_nFullWidth / 2;
    m_nHeight = rc.bottom - rc.top;
    SetWindowPos(nullptr, 0, 0, m_nHalfWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    m_bCollapsed = TRUE;

    char name[kNameSize];
    for (int i = 0; i < DATETIME_LANGUAGE_COUNT; ++i) {
        languageName(i, name);
        m_languageCombo.AddString(name);
    }
    char code[kLanguageCodeSize] = {};
    ::GetProfileString("intl", "sLanguage", "enu", code, kLanguageCodeSize);
    m_nLanguage = DateTimeLanguageIndex(code);
    languageName(m_nLanguage, name);
    m_languageCombo.SetCurSel(m_languageCombo.FindStringExact(-1, name));

    buildTable();
    fillList();
    m_pictureList.SetCurSel(0);
    showEntry(0);
    showPanel(FALSE);
    m_pictureList.SetFocus();
    m_bChanged = FALSE;
    if (m_bHideOption)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_OPTION), SW_HIDE);
    return FALSE;
}

void CDateTimeDlg::centre()
{
    RECT rc = {};
    GetWindowRect(&rc);
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    RECT over = {0, 0, screenWidth, ::GetSystemMetrics(SM_CYSCREEN) - ::GetSystemMetrics(SM_CYICON)};
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent)
        ::GetWindowRect(hParent, &over);
    const int x = (screenWidth - cx) / 2;
    const int y = std::max(kTopLimit, over.top + (over.bottom - over.top - cy) / 2);
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CDateTimeDlg::buildTable()
{
    char separator[kSeparatorSize] = {};
    ::GetProfileString("intl", "sTime", ":", separator, kSeparatorSize);
    ::GetProfileString("intl", "sShortDate", "M/d/y", m_szShortDate, sizeof m_szShortDate);
    ::GetProfileString("intl", "sLongDate", "dddd, MMMM dd, yyyy", m_szLongDate, sizeof m_szLongDate);
    const CString S = separator;
    const CString D = m_szShortDate;
    const CString builtIn[kBuiltInCount] = {
        m_szShortDate,
        m_szLongDate,
        "d MMMM, yyyy",
        "MMMM d, yyyy",
        "dddd, dt MMMM, yyyy",
        "d-MMM-yy",
        "MMMM, yyyy",
        D + " h" + S + "mm am",
        D + " h" + S + "mm" + S + "ss am",
        "h" + S + "mm am",
        "h" + S + "mm" + S + "ss am",
        "h" + S + "mm",
        "h" + S + "mm" + S + "ss",
    };
    for (int i = 0; i < kMaxPictures; ++i)
        m_pictures[i] = i < kBuiltInCount ? builtIn[i] : CString();
    m_nCount = kBuiltInCount;
    const CString file = profileFile();
    for (int j = 0; j < kReadLimit; ++j) {
        char value[kProfileValueSize] = {};
        ::GetPrivateProfileString(kSection, profileKey(j), "", value, kProfileValueSize, file);
        if (!value[0])
            break;
        m_pictures[m_nCount++] = value;
    }
}

void CDateTimeDlg::fillList()
{
    m_pictureList.ResetContent();
    for (int i = 0; i < m_nCount; ++i) {
        FormatDateTime(&m_moment, m_nLanguage, m_pictures[i], m_szSample, kTextSize);
        m_pictureList.AddString(m_szSample);
    }
}

void CDateTimeDlg::showPanel(BOOL bShow)
{
    const int nShow = bShow ? SW_SHOW : SW_HIDE;
    for (UINT id = IDC_PICTURE_EDIT; id <= IDC_SAMPLE; ++id)
        ::ShowWindow(::GetDlgItem(m_hWnd, static_cast<int>(id)), nShow);
    for (UINT id = IDC_PANEL_FIRST_LABEL; id <= IDC_PANEL_LAST_LABEL; ++id)
        ::ShowWindow(::GetDlgItem(m_hWnd, static_cast<int>(id)), nShow);
}

int CDateTimeDlg::listSelection() const
{
    const int nSel = m_pictureList.GetCurSel();
    return nSel >= 0 && nSel < m_nCount ? nSel : -1;
}

void CDateTimeDlg::showEntry(int nIndex)
{
    m_pictureEdit.SetWindowText(GetPictureAt(nIndex));
}

void CDateTimeDlg::updateButtons()
{
    const int nSel = listSelection();
    if (m_bCollapsed || nSel < 0)
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DELETE), nSel >= kBuiltInCount);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ADD), m_bChanged);
}

void CDateTimeDlg::OnExpand()
{
    SetWindowPos(nullptr, 0, 0, m_nFullWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
    m_bCollapsed = FALSE;
    showPanel(TRUE);
    updateButtons();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EXPAND), FALSE);
    m_pictureEdit.SetFocus();
    m_pictureEdit.SetSel(0, -1);
}

void CDateTimeDlg::OnPictureChange()
{
    ::GetWindowText(m_pictureEdit.m_hWnd, m_szPicture, kTextSize);
    FormatDateTime(&m_moment, m_nLanguage, m_szPicture, m_szSample, kTextSize);
    ::SetDlgItemText(m_hWnd, IDC_SAMPLE, m_szSample);
    m_bChanged = TRUE;
    updateButtons();
}

void CDateTimeDlg::OnListSelChange()
{
    const int nSel = listSelection();
    if (nSel < 0)
        return;
    showEntry(nSel);
    m_bChanged = FALSE;
    updateButtons();
}

void CDateTimeDlg::OnListDblClk()
{
    const int nSel = listSelection();
    if (nSel < 0)
        return;
    showEntry(nSel);
    OnOK();
}

void CDateTimeDlg::OnLanguageChange()
{
    m_nLanguage = 0;
    const int nCombo = m_languageCombo.GetCurSel();
    if (nCombo < 0)
        return;
    CString text;
    m_languageCombo.GetLBText(nCombo, text);
    char name[kNameSize];
    for (int i = 0; i < DATETIME_LANGUAGE_COUNT; ++i) {
        languageName(i, name);
        if (text == name) {
            m_nLanguage = i;
            const int nSel = listSelection();
            fillList();
            m_pictureList.SetCurSel(nSel);
            showEntry(nSel);
            return;
        }
    }
}

void CDateTimeDlg::OnAdd()
{
    if (m_nCount >= kMaxPictures)
        return;
    char picture[kTextSize] = {};
    ::GetWindowText(m_pictureEdit.m_hWnd, picture, kTextSize);
    m_pictures[m_nCount] = picture;
    writePicture(profileFile(), m_nCount - kBuiltInCount, m_pictures[m_nCount]);
    ++m_nCount;
    fillList();
    m_pictureList.SetCurSel(m_nCount - 1);
    m_bChanged = FALSE;
    updateButtons();
}

void CDateTimeDlg::OnDelete()
{
    const int nSel = listSelection();
    if (nSel < kBuiltInCount)
        return;
    for (int i = nSel; i + 1 < m_nCount; ++i)
        m_pictures[i] = m_pictures[i + 1];
    m_pictures[--m_nCount] = CString();
    const CString file = profileFile();
    ::WritePrivateProfileString(kSection, nullptr, nullptr, file);
    for (int i = kBuiltInCount; i < m_nCount; ++i)
        writePicture(file, i - kBuiltInCount, m_pictures[i]);
    fillList();
    const int nNew = std::min(nSel, m_nCount - 1);
    m_pictureList.SetCurSel(nNew);
    showEntry(nNew);
    m_bChanged = FALSE;
    updateButtons();
}

void CDateTimeDlg::OnOK()
{
    if (listSelection() < 0)
        return;
    CShowDialog::OnOK();
}
