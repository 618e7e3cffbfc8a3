#include "platform/framework/ddx.h"

#include "platform/framework/app.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/wnd.h"
#include "platform/window/controls.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Tells the user with a framework message whose %1 and %2 are the given texts, then fails.
[[noreturn]] void failWithMessage(CDataExchange* pDX, UINT nIDPrompt, LPCSTR lpsz1 = nullptr,
                                  LPCSTR lpsz2 = nullptr)
{
    CString text = AfxFormatFrameworkString(nIDPrompt, lpsz1, lpsz2);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}

CString windowText(HWND hWnd)
{
    CString text;
    CWnd::FromHandle(hWnd)->GetWindowText(text);
    text.TrimLeft();
    text.TrimRight();
    return text;
}

// Whole-text integer parse; false when the text is not one number in range.
bool parseInteger(const CString& text, bool bSigned, long long minValue, long long maxValue, long long* pValue)
{
    const char* p = text;
    if (*p == '\0' || (!bSigned && *p == '-'))
        return false;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(p, &end, 10);
    if (*end != '\0' || errno != 0 || value < minValue || value > maxValue)
        return false;
    *pValue = value;
    return true;
}

template <class T>
void exchangeInteger(CDataExchange* pDX, int nIDC, T& value, bool bSigned, long long minValue, long long maxValue,
                     UINT nIDPrompt)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!parseInteger(windowText(hWnd), bSigned, minValue, maxValue, &parsed))
            failWithMessage(pDX, nIDPrompt);
        value = static_cast<T>(parsed);
    } else {
        char text[32];
        if (bSigned)
            std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
        else
            std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(value));
        ::SetWindowText(hWnd, text);
    }
}

template <class T>
void exchangeReal(CDataExchange* pDX, int nIDC, T& value, int nDigits)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString text = windowText(hWnd);
        const char* p = text;
        char* end = nullptr;
        errno = 0;
        double parsed = std::strtod(p, &end);
        if (*p == '\0' || *end != '\0' || errno != 0 || !std::isfinite(parsed))
            failWithMessage(pDX, AFX_IDP_PARSE_REAL);
        value = static_cast<T>(parsed);
    } else {
        char text[64];
        std::snprintf(text, sizeof(text), "%.*g", nDigits, static_cast<double>(value));
        ::SetWindowText(hWnd, text);
    }
}

void failRange(CDataExchange* pDX, UINT nIDPrompt, LPCSTR lpszFormat, ...) __attribute__((format(printf, 3, 4)));

void failRange(CDataExchange* pDX, UINT nIDPrompt, LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    CString both;
    both.FormatV(lpszFormat, args);
    va_end(args);
    int nSep = both.Find('\n');
    failWithMessage(pDX, nIDPrompt, both.Left(nSep), both.Mid(nSep + 1));
}

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == nullptr)
        AfxThrowUserException();
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    if (!m_bSaveAndValidate)
        AfxThrowUserException();
    if (m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        CWnd::FromHandle(hWnd)->GetWindowText(value);
    else
        ::SetWindowText(hWnd, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    exchangeInteger(pDX, nIDC, value, true, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    exchangeInteger(pDX, nIDC, value, false, 0, UINT32_MAX, AFX_IDP_PARSE_UINT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { exchangeReal(pDX, nIDC, value, 15); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { exchangeReal(pDX, nIDC, value, 6); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(hWnd, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(hWnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    // The group runs from the first button to the next control with WS_GROUP.
    do {
        if (::SendMessage(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessage(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    value = iButton;
            } else {
                ::SendMessage(hWnd, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++iButton;
        }
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    } while (hWnd != nullptr && !(::GetWindowLong(hWnd, GWL_STYLE) & WS_GROUP));
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(hWnd, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(hWnd, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd == nullptr) {
        HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
        if (!rControl.SubclassWindow(hWndCtrl))
            AfxThrowUserException();
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        failRange(pDX, AFX_IDP_PARSE_INT_RANGE, "%d\n%d", minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        failRange(pDX, AFX_IDP_PARSE_INT_RANGE, "%u\n%u", minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minVal, LONG maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        failRange(pDX, AFX_IDP_PARSE_INT_RANGE, "%d\n%d", static_cast<int>(minVal), static_cast<int>(maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        failRange(pDX, AFX_IDP_PARSE_REAL_RANGE, "%.15g\n%.15g", minVal, maxVal);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", nChars);
        failWithMessage(pDX, AFX_IDP_PARSE_STRING_SIZE, text);
    }
    if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl)
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}
