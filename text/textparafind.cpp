// Finding a string in a paragraph and replacing characters by a string, as the find and
// replace of a story and the proofing corrections do them.
#include "text/textpara.h"

#include <algorithm>

namespace {

bool IsAsciiUpper(WORD c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsAsciiLower(WORD c)
{
    return c >= 'a' && c <= 'z';
}

WORD AsciiUpper(WORD c)
{
    return IsAsciiLower(c) ? static_cast<WORD>(c - 'a' + 'A') : c;
}

WORD AsciiLower(WORD c)
{
    return IsAsciiUpper(c) ? static_cast<WORD>(c - 'A' + 'a') : c;
}

} // namespace

BOOL CTextPara::FindText(const WORD* text, LONG length, BOOL matchCase, LONG& start,
                         LONG& end) const
{
    const LONG s = std::clamp<LONG>(start, 0, this->length());
    const LONG e = std::clamp<LONG>(end, 0, this->length());
    if (!text || length <= 0 || e - s < length)
        return FALSE;
    for (LONG i = s; i <= e - length; ++i) {
        LONG k = 0;
        for (; k < length; ++k) {
            const WORD have = CellAt(i + k)->code;
            const WORD want = text[k];
            if (matchCase ? have != want : AsciiLower(have) != AsciiLower(want))
                break;
        }
        if (k == length) {
            start = i;
            end = i + length;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CTextPara::ReplaceText(LONG from, LONG to, const WORD* text, LONG length, BOOL keepCase)
{
    from = std::clamp<LONG>(from, 0, this->length());
    to = std::clamp<LONG>(to, from, this->length());
    LONG n = text ? std::max<LONG>(length, 0) : 0;
    // Blanks that end both the range and the string stay as they are.
    while (to > from && n > 0 && CellAt(to - 1)->code <= 32 &&
           CellAt(to - 1)->code == text[n - 1]) {
        --to;
        --n;
    }
    const LONG overwritten = std::min(to - from, n);
    bool anyLetter = false;
    bool allCapitals = true;
    bool allSmall = true;
    for (LONG k = 0; k < overwritten; ++k) {
        TextCell& cell = *CellAt(from + k);
        WORD code = text[k];
        if (keepCase && IsAsciiUpper(cell.code)) {
            code = AsciiUpper(code);
            anyLetter = true;
            allSmall = false;
        } else if (keepCase && IsAsciiLower(cell.code)) {
            code = AsciiLower(code);
            anyLetter = true;
            allCapitals = false;
        }
        cell.code = code;
    }
    if (n < to - from)
        DeleteRange(from + n, to);
    BOOL ok = TRUE;
    for (LONG k = overwritten; k < n && ok; ++k) {
        WORD code = text[k];
        if (keepCase && anyLetter && allCapitals)
            code = AsciiUpper(code);
        else if (keepCase && anyLetter && allSmall)
            code = AsciiLower(code);
        ok = InsertChar(from + k, code, kCellKindChar, nullptr, TRUE) >= 0;
    }
    (void)Measure(from, from + n);
    return ok;
}
