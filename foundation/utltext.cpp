// Text helpers: blanks, characters, tokens and thousands separators.
#include "foundation/util.h"

#include "platform/system/codepage.h"
#include "platform/system/locale.h"

#include <cstring>

namespace {

bool utxIsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The tokeniser's place in the string it was last given.
struct UtlTextModule {
    // The tokenizer's continuation point, shared by all callers as documented.
    LPSTR tokenPosition = nullptr;
};

UtlTextModule& utlTextModule()
{
    static UtlTextModule state;
    return state;
}

// True when the character at `at` is a delimiter: both single-byte and equal, or both
// double-byte with both bytes equal.
bool utxIsDelimiter(LPCSTR at, LPCSTR delimiters)
{
    bool lead = IsDBCSLeadByte(static_cast<BYTE>(*at));
    for (LPCSTR d = delimiters; *d; d = CharNext(d)) {
        bool delimiterLead = IsDBCSLeadByte(static_cast<BYTE>(*d));
        if (lead != delimiterLead || d[0] != at[0])
            continue;
        if (!lead || d[1] == at[1])
            return true;
    }
    return false;
}

bool utxIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

LPSTR UtlRemoveBlanks(LPSTR text)
{
    LPSTR out = text;
    for (LPSTR in = text; *in;) {
        LPSTR next = CharNext(in);
        if (!utxIsBlank(*in) || next - in > 1) {
            while (in < next)
                *out++ = *in++;
        } else {
            in = next;
        }
    }
    *out = '\0';
    return text;
}

void UtlTrimLeft(LPSTR text)
{
    LPSTR start = text;
    while (utxIsBlank(*start))
        ++start;
    if (start != text)
        std::memmove(text, start, std::strlen(start) + 1);
}

void UtlTrimRight(LPSTR text)
{
    // Blanks are single-byte, so the text ends after the last character that is not one.
    LPSTR end = text;
    for (LPSTR at = text; *at; at = CharNext(at)) {
        if (!utxIsBlank(*at))
            end = CharNext(at);
    }
    *end = '\0';
}

int UtlCharCount(LPCSTR text)
{
    int count = 0;
    for (LPCSTR at = text; *at; at = CharNext(at))
        ++count;
    return count;
}

LPSTR UtlFindLastChar(LPSTR text, char c)
{
    LPSTR found = nullptr;
    for (LPSTR at = text; *at; at = CharNext(at)) {
        if (*at == c && !IsDBCSLeadByte(static_cast<BYTE>(*at)))
            found = at;
    }
    return found;
}

LPSTR UtlFindChar(LPSTR text, char c)
{
    for (LPSTR at = text; *at; at = CharNext(at)) {
        if (*at == c && !IsDBCSLeadByte(static_cast<BYTE>(*at)))
            return at;
    }
    return nullptr;
}

LPSTR UtlTokenize(LPSTR text, LPCSTR delimiters)
{
    LPSTR start = text ? text : utlTextModule().tokenPosition;
    utlTextModule().tokenPosition = nullptr;
    if (!start)
        return nullptr;
    for (LPSTR at = *start ? CharNext(start) : start; *at; at = CharNext(at)) {
        if (utxIsDelimiter(at, delimiters)) {
            LPSTR next = CharNext(at);
            utlTextModule().tokenPosition = next;
            while (at < next)
                *at++ = '\0';
            return start;
        }
    }
    return start;
}

LPSTR UtlInsertThousandsSeparators(LPSTR text, int size)
{
    char thousands[4];
    char decimal[4];
    if (!GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousands, sizeof thousands) ||
        !GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, sizeof decimal))
        return text;
    int length = static_cast<int>(std::strlen(text));
    LPCSTR decimalAt = decimal[0] ? std::strstr(text, decimal) : nullptr;
    int integerEnd = decimalAt ? static_cast<int>(decimalAt - text) : length;
    int first = 0;
    while (first < integerEnd && !utxIsDigit(text[first]))
        ++first;
    if (first >= integerEnd)
        return text;
    int digits = 0;
    while (first + digits < integerEnd && utxIsDigit(text[first + digits]))
        ++digits;
    int groups = digits / 3;
    if (groups == 0)
        return text;
    int leading = digits % 3;
    if (leading == 0) {
        leading = 3;
        --groups;
        if (groups == 0)
            return text;
    }
    int separatorLength = static_cast<int>(std::strlen(thousands));
    // The grown text needs its terminator too: a buffer of exactly the grown length is too
    // small.
    int grown = length + separatorLength * groups;
    if (size < grown + 1)
        return text;
    // Move the tail (after the digits, with the terminator) first, then the groups from the
    // back, so nothing is overwritten before it was moved.
    int tail = first + digits;
    std::memmove(text + tail + separatorLength * groups, text + tail, length - tail + 1);
    int to = tail + separatorLength * groups;
    int from = tail;
    for (int g = 0; g < groups; ++g) {
        to -= 3;
        from -= 3;
        std::memmove(text + to, text + from, 3);
        to -= separatorLength;
        std::memcpy(text + to, thousands, separatorLength);
    }
    return text;
}
