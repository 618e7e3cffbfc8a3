#include "platform/framework/cstring.h"

#include "platform/system/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool isStringSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// Clamps a start and count to the characters of a string of that length.
void clampSpan(int nLength, int& nFirst, int& nCount)
{
    nFirst = std::clamp(nFirst, 0, nLength);
    nCount = std::clamp(nCount, 0, nLength - nFirst);
}

template <class LEFT, class RIGHT>
CString joinStrings(const LEFT& a, const RIGHT& b)
{
    CString result(a);
    result += b;
    return result;
}

} // namespace

CString::CString(LPCSTR lpsz) : m_str(lpsz ? lpsz : "")
{
}

CString::CString(LPCSTR lpch, int nLength)
{
    if (lpch && nLength > 0)
        m_str.assign(lpch, static_cast<size_t>(nLength));
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(LPCSTR lpsz)
{
    m_str = lpsz ? lpsz : "";
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& str)
{
    m_str += str.m_str;
    return *this;
}

CString& CString::operator+=(LPCSTR lpsz)
{
    if (lpsz)
        m_str += lpsz;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}

int CString::Compare(LPCSTR lpsz) const
{
    return std::strcmp(m_str.c_str(), lpsz ? lpsz : "");
}

int CString::CompareNoCase(LPCSTR lpsz) const
{
    return platform::AnsiCompareNoCase(m_str.c_str(), lpsz ? lpsz : "");
}

int CString::Collate(LPCSTR lpsz) const
{
    return lstrcmp(m_str.c_str(), lpsz);
}

int CString::CollateNoCase(LPCSTR lpsz) const
{
    return lstrcmpi(m_str.c_str(), lpsz);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    clampSpan(GetLength(), nFirst, nCount);
    return CString(m_str.data() + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const
{
    return Left(static_cast<int>(std::strspn(m_str.c_str(), lpszCharSet ? lpszCharSet : "")));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const
{
    return Left(static_cast<int>(std::strcspn(m_str.c_str(), lpszCharSet ? lpszCharSet : "")));
}

void CString::MakeUpper()
{
    for (char& ch : m_str)
        ch = static_cast<char>(platform::AnsiToUpper(static_cast<unsigned char>(ch)));
}

void CString::MakeLower()
{
    for (char& ch : m_str)
        ch = static_cast<char>(platform::AnsiToLower(static_cast<unsigned char>(ch)));
}

void CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
}

void CString::TrimLeft()
{
    auto first = std::find_if_not(m_str.begin(), m_str.end(), isStringSpace);
    m_str.erase(m_str.begin(), first);
}

void CString::TrimLeft(char chTarget)
{
    m_str.erase(0, m_str.find_first_not_of(chTarget));
}

void CString::TrimLeft(LPCSTR lpszTargets)
{
    m_str.erase(0, m_str.find_first_not_of(lpszTargets ? lpszTargets : ""));
}

void CString::TrimRight()
{
    auto last = std::find_if_not(m_str.rbegin(), m_str.rend(), isStringSpace);
    m_str.erase(last.base(), m_str.end());
}

void CString::TrimRight(char chTarget)
{
    size_t nKeep = m_str.find_last_not_of(chTarget);
    m_str.erase(nKeep == std::string::npos ? 0 : nKeep + 1);
}

void CString::TrimRight(LPCSTR lpszTargets)
{
    size_t nKeep = m_str.find_last_not_of(lpszTargets ? lpszTargets : "");
    m_str.erase(nKeep == std::string::npos ? 0 : nKeep + 1);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    size_t nPos = m_str.find(ch, static_cast<size_t>(nStart));
    return nPos == std::string::npos ? -1 : static_cast<int>(nPos);
}

int CString::Find(LPCSTR lpszSub, int nStart) const
{
    if (!lpszSub || nStart < 0 || nStart > GetLength())
        return -1;
    size_t nPos = m_str.find(lpszSub, static_cast<size_t>(nStart));
    return nPos == std::string::npos ? -1 : static_cast<int>(nPos);
}

int CString::ReverseFind(char ch) const
{
    size_t nPos = m_str.rfind(ch);
    return nPos == std::string::npos ? -1 : static_cast<int>(nPos);
}

int CString::FindOneOf(LPCSTR lpszCharSet) const
{
    size_t nPos = m_str.find_first_of(lpszCharSet ? lpszCharSet : "");
    return nPos == std::string::npos ? -1 : static_cast<int>(nPos);
}

void CString::Format(LPCSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    FormatV(lpszFormat, argList);
    va_end(argList);
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList)
{
    va_list argCopy;
    va_copy(argCopy, argList);
    int nLength = std::vsnprintf(nullptr, 0, lpszFormat, argCopy);
    va_end(argCopy);
    if (nLength <= 0) {
        m_str.clear();
        return;
    }
    std::string result(static_cast<size_t>(nLength), '\0');
    std::vsnprintf(result.data(), result.size() + 1, lpszFormat, argList);
    m_str = std::move(result);
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(m_str.data(), m_str.size()));
    m_str.resize(static_cast<size_t>(std::min(nNewLength, GetLength())));
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<size_t>(std::max(nNewLength, 0)));
    return m_str.data();
}

CString operator+(const CString& a, const CString& b)
{
    return joinStrings(a, b);
}

CString operator+(const CString& a, LPCSTR b)
{
    return joinStrings(a, b);
}

CString operator+(LPCSTR a, const CString& b)
{
    return joinStrings(a, b);
}

CString operator+(const CString& a, char b)
{
    return joinStrings(a, b);
}

CString operator+(char a, const CString& b)
{
    return joinStrings(CString(a), b);
}
