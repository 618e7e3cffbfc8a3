#include "tools/unitedit.h"

#include "platform/framework/cstring.h"
#include "platform/framework/msgmap.h"

#include <cctype>
#include <cstdlib>

namespace {

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

const char* skipBlanks(const char* p)
{
    while (*p && isBlank(*p))
        ++p;
    return p;
}

const char* skipDigits(const char* p)
{
    while (*p && isDigit(*p))
        ++p;
    return p;
}

const char* skipSign(const char* p)
{
    return *p == '-' || *p == '+' ? p + 1 : p;
}

bool endsHere(const char* p)
{
    return *p == '\0' || isBlank(*p);
}

} // namespace

int UnitEditCheckText(LPCSTR pszText, int nMode, LONG* pSecond)
{
    if (!pszText)
        return 0;
    const char* p = skipBlanks(skipSign(skipBlanks(pszText)));
    const bool bInteger = isDigit(*p);
    p = skipDigits(p);
    if (nMode == 0) {
        bool bFraction = false;
        if (*p == '.') {
            ++p;
            bFraction = isDigit(*p);
            p = skipDigits(p);
            if (!endsHere(p))
                return 0;
        }
        return bInteger || bFraction ? 1 : 0;
    }
    if (!bInteger)
        return 0;
    p = skipBlanks(p);
    if (*p == ',')
        ++p;
    p = skipBlanks(p);
    if (pSecond)
        *pSecond = std::atol(p);
    p = skipDigits(skipSign(p));
    return endsHere(p) ? 1 : 0;
}

IMPLEMENT_DYNAMIC(CUnitEdit, CEdit)

BEGIN_MESSAGE_MAP(CUnitEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

void CUnitEdit::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    CString text;
    GetWindowText(text);
    // The character counts as appended, wherever the caret is.
    text += static_cast<char>(nChar);
    HWND hParent = ::GetParent(GetSafeHwnd());
    if (text.IsEmpty()) {
        ::EnableWindow(::GetDlgItem(hParent, IdUseValue), FALSE);
        ::EnableWindow(::GetDlgItem(hParent, IdUseWithEntry), FALSE);
    } else if (UnitEditCheckText(text, 0, nullptr) || UnitEditCheckText(text, 1, nullptr)) {
        ::EnableWindow(::GetDlgItem(hParent, IdUseValue), TRUE);
        if (::SendMessage(::GetDlgItem(hParent, IdEntries), LB_GETCURSEL, 0, 0) != LB_ERR)
            ::EnableWindow(::GetDlgItem(hParent, IdUseWithEntry), TRUE);
    }
    Default();
}
