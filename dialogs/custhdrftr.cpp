#include "dialogs/custhdrftr.h"

#include "controls/nbx.h"
#include "dialogs/datetimedlg.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/system/codepage.h"

#include <memory>

namespace {

constexpr UnitType kPlainNumbers = 16;
constexpr DWORD kSizeBoxStyle = 0x11;
constexpr int kComboDropExtra = 100;

CString loadString(UINT nId)
{
    CString str;
    AfxLoadString(nId, str);
    return str;
}

// One format argument each; the resource texts are ours, but a wrong one must not read past
// the arguments.
CString formatTwo(UINT nFormat, LPCSTR lpszFirst, LPCSTR lpszSecond)
{
    const std::string args[2] = {lpszFirst, lpszSecond};
    std::string text;
    if (ResFormatStrings(loadString(nFormat), args, 2, &text) != 2)
        return CString(lpszFirst) + lpszSecond;
    return text.c_str();
}

// The date and time dialog outlives the editors that use it, as the program's own dialogs do.
std::unique_ptr<CDateTimeDlg>& dateDialog()
{
    static std::unique_ptr<CDateTimeDlg> s_pDialog;
    return s_pDialog;
}

} // namespace

IMPLEMENT_DYNAMIC(CCustHdrFtr, CShowDialog)

BEGIN_MESSAGE_MAP(CCustHdrFtr, CShowDialog)
    ON_CONTROL_RANGE(EN_SETFOCUS, IDC_FIRST, IDC_THIRD, OnSectionFocus)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_BOLD, IDC_UNDERLINE, OnStyle)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SLIDE_NUMBER, IDC_SLIDE_COUNT, OnFieldCode)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TEXT1, IDC_TEXT3, OnFieldCode)
    ON_BN_CLICKED(IDC_DATE, OnDateField)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

BOOL CFontNumberCombo::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        FMDrawFontItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = CCustHdrFtr::kFontItemHeight;
        *pResult = TRUE;
        return TRUE;
    case WM_COMPAREITEM:
        *pResult = FMCompareFontItems(reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}

CCustHdrFtr::CCustHdrFtr(CWnd* pParent) : CShowDialog(IDD, pParent)
{
    m_strFaceName = loadString(IDS_DEFAULT_FACE);
    NbxRegisterClass();
}

CDateTimeDlg* CCustHdrFtr::GetDateTimeDialog()
{
    return dateDialog().get();
}

void CCustHdrFtr::DoDataExchange(CDataExchange* pDX)
{
    CShowDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIRST, m_strFirst);
    DDX_Text(pDX, IDC_SECOND, m_strSecond);
    DDX_Text(pDX, IDC_THIRD, m_strThird);
}

BOOL CCustHdrFtr::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    // The font list takes the place of item 1163, with room below for its list.
    CWnd* pPlace = GetDlgItem(IDC_FONT_PLACE);
    if (!pPlace)
        return TRUE;
    CRect rect;
    pPlace->GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.bottom += kComboDropExtra;
    const DWORD dwStyle = pPlace->GetStyle() | WS_VSCROLL | WS_VISIBLE;
    pPlace->ShowWindow(SW_HIDE);
    if (!m_fontCombo.Create(dwStyle, rect, this, IDC_FONT))
        return TRUE;
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpyn(lf.lfFaceName, loadString(IDS_FONT_FACE), LF_FACESIZE);
    m_comboFont.CreateFontIndirect(&lf);
    m_fontCombo.SetFont(&m_comboFont, TRUE);
    m_fontCombo.SendMessage(CB_SETITEMHEIGHT, 0, kFontItemHeight);
    FMFillFontList(m_hWnd, IDC_FONT, 1, 0, 0);
    FMSelectListFont(m_hWnd, IDC_FONT, 1, m_nFontNumber);

    if (!NbxSetup(m_hWnd, IDC_POINT_SIZE, kSizeBoxStyle, 0, 0, 0, nullptr))
        return TRUE;
    NbxEnable(m_hWnd, IDC_POINT_SIZE, TRUE);
    if (!NbxSetRange(m_hWnd, IDC_POINT_SIZE, kMinimumSize, kMaximumSize, m_nPointSize, nullptr, kPlainNumbers, 0, 1,
                     kPlainNumbers))
        return TRUE;
    NbxSetPrecision(m_hWnd, IDC_POINT_SIZE, 0);

    const int32_t styles[3] = {m_bBold, m_bItalic, m_bUnderline};
    for (int i = 0; i < 3; ++i) {
        m_styleButtons[i].AutoLoad(IDC_BOLD + i, this);
        ShowStyle(m_styleButtons[i], styles[i]);
    }
    const UINT fields[5] = {IDC_SLIDE_NUMBER, IDC_SLIDE_COUNT, IDC_DATE, IDC_TEXT1, IDC_TEXT3};
    for (int i = 0; i < 5; ++i)
        m_fieldButtons[i].AutoLoad(fields[i], this);
    if (CWnd* pFirst = GetDlgItem(IDC_FIRST))
        pFirst->SetFocus();
    return FALSE;
}

void CCustHdrFtr::ShowStyle(CBitmapButton& button, int32_t bOn)
{
    if (!button.m_hWnd)
        return;
    CString strBase;
    button.GetWindowText(strBase);
    const CString strDown = strBase + "D", strUp = strBase + "U";
    if (bOn)
        button.LoadBitmaps(strDown, strUp);
    else
        button.LoadBitmaps(strUp, strDown);
    button.Invalidate(TRUE);
    button.UpdateWindow();
}

void CCustHdrFtr::OnSectionFocus(UINT nId)
{
    m_wFocusedSection = static_cast<WORD>(nId);
}

void CCustHdrFtr::OnStyle(UINT nId)
{
    int32_t* flags[3] = {&m_bBold, &m_bItalic, &m_bUnderline};
    const int i = static_cast<int>(nId - IDC_BOLD);
    *flags[i] = !*flags[i];
    ShowStyle(m_styleButtons[i], *flags[i]);
}

CString& CCustHdrFtr::Section(WORD wId)
{
    if (wId == IDC_SECOND)
        return m_strSecond;
    if (wId == IDC_THIRD)
        return m_strThird;
    return m_strFirst;
}

void CCustHdrFtr::AppendToFocused(const CString& strText)
{
    UpdateData(TRUE);
    Section(m_wFocusedSection) += strText;
    UpdateData(FALSE);
}

void CCustHdrFtr::OnFieldCode(UINT nId)
{
    UINT nName = 0;
    switch (nId) {
    case IDC_SLIDE_NUMBER: nName = 140; break;
    case IDC_SLIDE_COUNT: nName = 141; break;
    case IDC_TEXT1: nName = 142; break;
    case IDC_TEXT3: nName = 4010; break;
    default: return;
    }
    UpdateData(TRUE);
    CString& strSection = Section(m_wFocusedSection);
    strSection = formatTwo(IDS_CODE_FORMAT, strSection, loadString(nName));
    UpdateData(FALSE);
}

void CCustHdrFtr::OnDateField()
{
    if (!dateDialog()) {
        dateDialog() = std::make_unique<CDateTimeDlg>(CDateTimeDlg::IDD, this);
        dateDialog()->SetHideOption(TRUE);
    }
    dateDialog()->m_pParentWnd = this;
    if (dateDialog()->DoModal() != IDOK)
        return;
    AppendToFocused(formatTwo(IDS_DATE_FORMAT, loadString(IDS_DATE_NAME), dateDialog()->GetPicture()));
}

void CCustHdrFtr::OnHelpButton()
{
    SendMessage(WM_COMMANDHELP);
}

void CCustHdrFtr::OnOK()
{
    m_strFaceName.Empty();
    const FontNumber font = FMGetListFont(m_hWnd, IDC_FONT, 1);
    if (font >= 0) {
        FMFontInfo info{};
        if (FMGetFontInfo(font, &info))
            m_strFaceName = info.faceName;
    }
    m_nFontNumber = font >= 0 ? font : -1;
    m_nPointSize = static_cast<int32_t>(NbxGetValue(m_hWnd, IDC_POINT_SIZE, kPlainNumbers)) & 0xFFFF;
    CShowDialog::OnOK();
}
