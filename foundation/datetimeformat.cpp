#include "foundation/datetimeformat.h"

#include "foundation/res.h"
#include "platform/system/profile.h"
#include "platform/system/resource.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Texts of the resource library by language index L: the string of an item is base + step * L
// + item (months 1 to 12, days 1 to 31, weekdays 0 to 6).
constexpr UINT kShortMonthBase = 18460;
constexpr UINT kLongMonthBase = 18580;
constexpr UINT kOrdinalBase = 18700;
constexpr UINT kShortWeekdayBase = 19011;
constexpr UINT kLongWeekdayBase = 19081;
// A name is loaded as at most this many bytes; the AM/PM texts as at most kAmPmSize.
constexpr int kNameSize = 64;
constexpr int kAmPmSize = 16;
// Rendering stops before a token when less than this much room is left.
constexpr int kTokenRoom = 16;

struct LanguageCode {
    const char* code;
    int index;
};
// The codes accepted from [intl] sLanguage; anything else is language 0.
constexpr LanguageCode kLanguageCodes[] = {
    {"enu", 0}, {"eng", 0}, {"fra", 1}, {"frc", 1}, {"deu", 2}, {"ita", 3}, {"esn", 4},
    {"esp", 4}, {"nld", 5}, {"ptg", 6}, {"sve", 7}, {"dan", 8}, {"nor", 9},
};

// The output buffer: appends are cut at its end, which always stays terminated.
class Output {
public:
    Output(LPSTR buffer, int length) : m_buffer(buffer), m_length(length)
    {
        if (m_length > 0)
            m_buffer[0] = '\0';
    }
    int room() const { return m_length - m_used; }
    void put(char ch)
    {
        if (room() > 1) {
            m_buffer[m_used++] = ch;
            m_buffer[m_used] = '\0';
        }
    }
    void append(LPCSTR text)
    {
        while (*text && room() > 1)
            put(*text++);
    }
    void number(const char* format, int value)
    {
        char text[16];
        std::snprintf(text, sizeof text, format, value);
        append(text);
    }

private:
    LPSTR m_buffer;
    int m_length;
    int m_used = 0;
};

void appendName(Output& out, UINT id)
{
    char name[kNameSize] = {};
    ::LoadString(ResGetResourceInstance(), id, name, kNameSize);
    out.append(name);
}

int runLength(LPCSTR p)
{
    int n = 1;
    while (p[n] == p[0])
        ++n;
    return n;
}

BOOL isQuote(char ch) { return ch == '"' || ch == '\''; }

// A quoted run starting at p (the quote): copies its text to out (when given) and returns
// where the picture goes on. Two quotes in a row write nothing; a backslash before the quote
// character stands for the quote itself.
LPCSTR quotedRun(LPCSTR p, Output* out)
{
    const char quote = *p++;
    if (*p == quote)
        return p + 1;
    while (*p && *p != quote) {
        if (*p == '\\' && p[1] == quote)
            ++p;
        if (out)
            out->put(*p);
        ++p;
    }
    return *p ? p + 1 : p;
}

BOOL usesTwelveHours(LPCSTR p)
{
    while (*p) {
        if (isQuote(*p)) {
            p = quotedRun(p, nullptr);
            continue;
        }
        if (*p == 'a' || *p == 'A')
            return TRUE;
        ++p;
    }
    return FALSE;
}

void appendAmPm(Output& out, BOOL bAfternoon)
{
    char text[kAmPmSize] = {};
    LPCSTR fallback = bAfternoon ? "PM" : "AM";
    ::GetProfileString("intl", bAfternoon ? "s2359" : "s1159", fallback, text, kAmPmSize);
    out.append(text[0] ? text : fallback);
}

} // namespace

int DateTimeLanguageIndex(LPCSTR lpszCode)
{
    if (!lpszCode)
        return 0;
    for (const LanguageCode& entry : kLanguageCodes)
        if (strcasecmp(entry.code, lpszCode) == 0)
            return entry.index;
    return 0;
}

void FormatDateTime(const struct tm* pTime, int nLanguage, LPCSTR lpszPicture, LPSTR lpszOut, int nLength)
{
    if (!lpszOut || nLength <= 0)
        return;
    Output out(lpszOut, nLength);
    if (!pTime || !lpszPicture)
        return;
    const UINT L = (nLanguage >= 0 && nLanguage < DATETIME_LANGUAGE_COUNT) ? static_cast<UINT>(nLanguage) : 0;
    const BOOL bTwelve = usesTwelveHours(lpszPicture);
    const int month = pTime->tm_mon >= 0 && pTime->tm_mon < 12 ? pTime->tm_mon + 1 : 1;
    const int mday = pTime->tm_mday >= 1 && pTime->tm_mday <= 31 ? pTime->tm_mday : 1;
    const int wday = pTime->tm_wday >= 0 && pTime->tm_wday < 7 ? pTime->tm_wday : 0;

    LPCSTR p = lpszPicture;
    while (*p && out.room() >= kTokenRoom) {
        if (isQuote(*p)) {
            p = quotedRun(p, &out);
            continue;
        }
        const int n = runLength(p);
        switch (*p) {
        case 'M':
            if (n <= 2)
                out.number(n == 1 ? "%d" : "%02d", month);
            else if (n == 3)
                appendName(out, kShortMonthBase + 12 * L + static_cast<UINT>(month));
            else if (n == 4)
                appendName(out, kLongMonthBase + 12 * L + static_cast<UINT>(month));
            p += n;
            break;
        case 'd':
            if (n <= 2)
                out.number(n == 1 ? "%d" : "%02d", mday);
            else if (n == 3)
                appendName(out, kShortWeekdayBase + 7 * L + static_cast<UINT>(wday));
            else if (n == 4)
                appendName(out, kLongWeekdayBase + 7 * L + static_cast<UINT>(wday));
            p += n;
            break;
        case 'h': {
            int hour = pTime->tm_hour;
            if (bTwelve && hour > 12)
                hour -= 12;
            out.number(n == 1 ? "%d" : "%02d", hour);
            p += n;
            break;
        }
        case 'm':
            out.number("%02d", pTime->tm_min);
            p += n;
            break;
        case 's':
            out.number("%02d", pTime->tm_sec);
            p += n;
            break;
        case 't':
            appendName(out, kOrdinalBase + 31 * L + static_cast<UINT>(mday));
            ++p;
            break;
        case 'y':
            if (n < 4)
                out.number("%02d", (pTime->tm_year + 1900) % 100);
            else
                out.number("%d", pTime->tm_year + 1900);
            p += n;
            break;
        case 'a':
            appendAmPm(out, pTime->tm_hour >= 12);
            p += p[1] == 'm' ? 2 : 1;
            break;
        default:
            out.put(*p++);
            break;
        }
    }
}
