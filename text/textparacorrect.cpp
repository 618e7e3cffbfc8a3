// The automatic corrections of a paragraph while it is typed: replacing a word by its
// type-assist entry, two initial capitals, the first letter of a sentence, the names of the
// days and typographic quotes.
#include "text/textpara.h"

#include "foundation/res.h"
#include "platform/system/codepage.h"
#include "text/text_internal.h"
#include "text/textenv.h"
#include "text/textstory.h"
#include "text/typeassist.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Typographic quotes: opening and closing single, opening and closing double.
constexpr WORD kOpenSingle = 145;
constexpr WORD kCloseSingle = 146;
constexpr WORD kOpenDouble = 147;
constexpr WORD kCloseDouble = 148;
constexpr WORD kStraightSingle = 39;
constexpr WORD kStraightDouble = 34;
constexpr WORD kReturn = 13;
// The longest word looked up in the type-assist list.
constexpr LONG kLookupLength = 100;

bool IsWhite(WORD code)
{
    return code <= 32;
}

bool IsTypographicQuote(WORD code)
{
    return code >= kOpenSingle && code <= kCloseDouble;
}

bool IsAsciiPunct(WORD code)
{
    return code < 128 && std::ispunct(code) != 0;
}

bool IsAsciiAlnum(WORD code)
{
    return code < 128 && std::isalnum(code) != 0;
}

// Upper case is what upper-casing leaves alone, so digits and punctuation count as upper case.
bool IsUpper(WORD code)
{
    return code > 255 || TxtUpperOf(static_cast<BYTE>(code)) == code;
}

WORD Upper(WORD code)
{
    return code > 255 ? code : TxtUpperOf(static_cast<BYTE>(code));
}

WORD Lower(WORD code)
{
    return code > 255 ? code : TxtLowerOf(static_cast<BYTE>(code));
}

} // namespace

BYTE TxtUpperOf(BYTE ch)
{
    char text[2] = {static_cast<char>(ch), 0};
    CharUpperA(text);
    return static_cast<BYTE>(text[0]);
}

BYTE TxtLowerOf(BYTE ch)
{
    char text[2] = {static_cast<char>(ch), 0};
    CharLowerA(text);
    return static_cast<BYTE>(text[0]);
}

void CTextPara::remeasureChanged(LONG first, LONG last)
{
    if (m_paraFlags & kParaMeasured)
        (void)remeasure(std::max<LONG>(first, 0), std::min(last, length() - 1));
}

LONG CTextPara::AutoCorrect(LONG offset, BOOL endOfWord)
{
    // Strings put in while updates are suspended are taken as they are.
    if (!m_settings || (m_settings->flags & kTxtStoryUpdatesSuspended) || length() == 0)
        return offset;
    LONG a = std::min(offset, length() - 1);
    const TextCell& cell = *CellAt(a);
    const WORD c = cell.code;
    const bool quote = (c == kStraightSingle || c == kStraightDouble) &&
                       TxtCellKind(cell) != kCellKindBullet;
    if (!quote && !endOfWord && (c > 32 || (a > 0 && IsWhite(CellAt(a - 1)->code))))
        return a;
    if (!quote && a <= 0)
        return a;
    const CTextEnv* environment = env();
    const CTypeAssist* assist = environment ? environment->typeAssist : nullptr;
    const DWORD options = TypeAssistGetOptions(assist);
    if (!options)
        return a;
    if (quote) {
        if (options & kTypeAssistQuotes)
            TypographicQuote(a);
        return a;
    }
    if (options & kTypeAssistReplace)
        a = ReplaceAsYouType(a);
    if (options & kTypeAssistTwoCapitals)
        FixTwoCapitals(a);
    if (options & kTypeAssistSentences)
        CapitaliseSentence(a);
    if (options & kTypeAssistDays)
        CapitaliseDay(a);
    return a;
}

LONG CTextPara::AutoCorrectLastWord(LONG offset)
{
    // The character before the caret must end a word, or be the white space after one: a
    // caret inside a word leaves the word alone.
    if (length() == 0 || offset <= 0)
        return offset;
    const LONG a = std::min(offset - 1, length() - 1);
    LONG end = -1;
    WordBounds(a, nullptr, &end);
    const WORD c = CellAt(a)->code;
    const bool wordEnd = (a == end && c > 32) || (a > 0 && c <= 32 && CellAt(a - 1)->code > 32);
    if (!wordEnd)
        return offset;
    return offset + (AutoCorrect(a, TRUE) - a);
}

BOOL CTextPara::TrimWord(LONG& start, LONG& end, BOOL trimWhite) const
{
    const auto trimmed = [&](LONG i, bool atStart) {
        const TextCell& cell = *CellAt(i);
        return IsTypographicQuote(cell.code) || IsAsciiPunct(cell.code) ||
               (atStart && TxtCellKind(cell) == kCellKindBullet) ||
               (trimWhite && IsWhite(cell.code));
    };
    start = std::max<LONG>(start, 0);
    end = std::min(end, length() - 1);
    while (start <= end && trimmed(start, true))
        ++start;
    while (end >= start && trimmed(end, false))
        --end;
    return end >= start;
}

void CTextPara::FixTwoCapitals(LONG offset)
{
    LONG start = -1, end = -1;
    WordBounds(offset, &start, &end);
    if (start < 0 || !TrimWord(start, end, TRUE) || end - start + 1 < 2)
        return;
    if (!IsUpper(CellAt(start)->code) || !IsUpper(CellAt(start + 1)->code))
        return;
    for (LONG i = start + 2; i <= end; ++i)
        if (IsUpper(CellAt(i)->code))
            return;
    TextCell& second = *CellAt(start + 1);
    second.code = Lower(second.code);
    remeasureChanged(start, start + 1);
}

void CTextPara::CapitaliseSentence(LONG offset)
{
    LONG wordStart = -1, end = -1;
    WordBounds(offset, &wordStart, &end);
    LONG start = wordStart;
    if (start < 0 || !TrimWord(start, end, FALSE) || IsUpper(CellAt(start)->code))
        return;
    bool capitalise = wordStart == 0;
    if (!capitalise) {
        const std::string ends = ResLoadString(kTxtIdsSentenceEnds);
        LONG i = wordStart - 1;
        while (i > 0 && IsWhite(CellAt(i)->code))
            --i;
        for (;; --i) {
            const WORD c = CellAt(i)->code;
            if (IsWhite(c) || IsAsciiAlnum(c))
                break;
            if (c < 256 && c != 0 && ends.find(static_cast<char>(c)) != std::string::npos) {
                capitalise = true;
                break;
            }
            if (i == 0)
                break;
        }
    }
    if (!capitalise)
        return;
    TextCell& first = *CellAt(start);
    first.code = Upper(first.code);
    remeasureChanged(start - 1, start);
}

void CTextPara::CapitaliseDay(LONG offset)
{
    LONG start = -1, end = -1;
    WordBounds(offset, &start, &end);
    if (start < 0 || !TrimWord(start, end, TRUE) || IsUpper(CellAt(start)->code))
        return;
    const LONG count = end - start + 1;
    for (UINT id = kTxtIdsFirstDayName; id < kTxtIdsFirstDayName + 7; ++id) {
        const std::string day = ResLoadString(id);
        if (static_cast<LONG>(day.size()) != count)
            continue;
        bool equal = true;
        for (LONG i = 0; i < count && equal; ++i)
            equal = CellAt(start + i)->code == static_cast<BYTE>(day[static_cast<size_t>(i)]);
        if (equal) {
            TextCell& first = *CellAt(start);
            first.code = Upper(first.code);
            remeasureChanged(start - 1, start);
            return;
        }
    }
}

void CTextPara::TypographicQuote(LONG offset)
{
    const LONG a = offset;
    TextCell& typed = *CellAt(a);
    const bool single = typed.code == kStraightSingle;
    const auto sameFamily = [&](WORD c) {
        return single ? (c == kStraightSingle || c == kOpenSingle || c == kCloseSingle)
                      : (c == kStraightDouble || c == kOpenDouble || c == kCloseDouble);
    };
    LONG e = -1;
    for (LONG i = a - 1; i >= 0; --i) {
        const WORD c = CellAt(i)->code;
        if (c == kReturn)
            break;
        if (sameFamily(c)) {
            e = i;
            break;
        }
    }
    const WORD before = a > 0 ? CellAt(a - 1)->code : 0;
    if (e < 0) {
        if (!single)
            typed.code = kOpenDouble;
        else if (a == 0 || IsWhite(before) || before == kStraightDouble || before == kOpenDouble ||
                 before == kCloseDouble)
            typed.code = kOpenSingle;
        else
            typed.code = kCloseSingle;
        remeasureChanged(a - 1, a);
        return;
    }
    const WORD previous = CellAt(e)->code;
    if (single) {
        if (previous == kOpenSingle)
            typed.code = kCloseSingle;
        else if (e + 1 < a && a != 0 && !IsWhite(before) && e != 0)
            typed.code = IsWhite(CellAt(e - 1)->code) ? kOpenSingle : kCloseSingle;
        else
            typed.code = kOpenSingle;
    } else {
        if (previous == kOpenDouble)
            typed.code = kCloseDouble;
        else if (a != 0 && e + 1 < a)
            typed.code = IsWhite(before) ? kOpenDouble : kCloseDouble;
        else
            typed.code = kOpenDouble;
    }
    remeasureChanged(a - 1, a);
}

LONG CTextPara::ReplaceAsYouType(LONG offset)
{
    LONG start = -1, end = -1;
    WordBounds(offset, &start, &end);
    while (end >= start && start >= 0 && IsWhite(CellAt(end)->code))
        --end;
    if (start < 0 || end < start ||
        (start == end && TxtCellKind(*CellAt(start)) == kCellKindBullet))
        return offset;
    WORD word[kLookupLength + 1] = {};
    const LONG count = std::min(end - start + 1, kLookupLength);
    for (LONG i = 0; i < count; ++i)
        word[i] = CellAt(start + i)->code;
    const CTextEnv* environment = env();
    std::u16string replacement;
    if (!environment || !TypeAssistLookup(environment->typeAssist, word, &replacement))
        return offset;

    // The replacement goes in cell by cell, so that it is not corrected again.
    const LONG old = end - start + 1;
    const LONG n = static_cast<LONG>(replacement.size());
    const LONG overwritten = std::min(old, n);
    for (LONG i = 0; i < overwritten; ++i)
        CellAt(start + i)->code = static_cast<WORD>(replacement[static_cast<size_t>(i)]);
    if (n < old)
        DeleteRange(start + n, end + 1);
    LONG added = overwritten;
    // Added characters take the look of the one before them; a full paragraph takes fewer.
    while (added < n && InsertCell(start + added, static_cast<WORD>(replacement[static_cast<size_t>(added)]),
                                   kCellKindChar))
        ++added;
    remeasureChanged(start - 1, start + added);
    return offset + (added - old);
}
