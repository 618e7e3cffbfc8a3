// The parser of typed page ranges and its messages.
#include "printman/ui/pagerange.h"

#include "foundation/res.h"
#include "platform/window/window.h"

#include <cctype>
#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr UINT kMsgNoMemory = 12294;
constexpr UINT kMsgForeignCharacter = 12477; // a format with the character
constexpr UINT kMsgNoPage = 12478;
constexpr size_t kMaxTypedRange = 63;
constexpr int kMaxDigits = 5;

bool matches(LONG page, LONG parity)
{
    if (parity == PrnParityOdd)
        return (page & 1) != 0;
    if (parity == PrnParityEven)
        return (page & 1) == 0;
    return true;
}

LONG clampPage(LONG page, LONG n)
{
    return page < 1 ? 1 : page > n ? n : page;
}

// One token: an optional number of at most five digits and the character that follows it.
struct Token {
    bool hasNumber = false;
    LONG number = 0;
    char separator = 0; // 0: none (a digit follows, or the text ends)
};

Token nextToken(const std::string& text, size_t* at)
{
    Token token;
    size_t i = *at;
    while (i < text.size() && text[i] == ' ')
        ++i;
    for (int digits = 0; digits < kMaxDigits && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
         ++digits, ++i) {
        token.hasNumber = true;
        token.number = token.number * 10 + (text[i] - '0');
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i])))
        token.separator = text[i++];
    *at = i;
    return token;
}

} // namespace

PrnRangeResult PrnParseRangeList(const char* text, LONG n, LONG parity, std::vector<LONG>* pages, char* bad)
{
    pages->clear();
    if (bad)
        *bad = 0;
    std::string typed = text ? text : "";
    if (typed.size() > kMaxTypedRange)
        typed.resize(kMaxTypedRange);
    try {
        bool hasPrevious = false;
        LONG previous = 0;
        char pending = 0; // '-' or '~' while a range waits for its end
        size_t at = 0;
        while (at < typed.size() || pending) {
            Token token = nextToken(typed, &at);
            if (!pending) {
                switch (token.separator) {
                case 0: case ',': case '.': case ':': case ';':
                    if (token.hasNumber && n > 0 && token.number >= 1 && token.number <= n &&
                        matches(token.number, parity))
                        pages->push_back(token.number);
                    break;
                case '-': case '~':
                    pending = token.separator;
                    break;
                default:
                    if (bad)
                        *bad = token.separator;
                    pages->clear();
                    return PrnRangeForeignCharacter;
                }
                hasPrevious = token.hasNumber;
                previous = token.number;
                continue;
            }
            // The end of a range; the character after it is not looked at.
            const LONG step = pending == '~' ? 2 : 1;
            LONG start = hasPrevious ? previous : 1;
            LONG end = n;
            if (token.hasNumber)
                end = token.number;
            else if (step == 2 && (start & 1) != (n & 1))
                end = n - 1;
            pending = 0;
            hasPrevious = true;
            previous = end;
            if (n < 1)
                continue;
            // Neither end may name a page outside the document.
            start = clampPage(start, n);
            end = clampPage(end, n);
            const LONG direction = start <= end ? step : -step;
            for (LONG page = start; direction > 0 ? page <= end : page >= end; page += direction)
                if (step == 2 || matches(page, parity))
                    pages->push_back(page);
        }
    } catch (const std::bad_alloc&) {
        pages->clear();
        return PrnRangeNoMemory;
    }
    return pages->empty() ? PrnRangeNoPage : PrnRangeOk;
}

int PrnParseRange(HWND owner, const char* caption, const char* text, LONG n, LONG parity, std::vector<LONG>* pages)
{
    char bad = 0;
    PrnRangeResult result = PrnParseRangeList(text, n, parity, pages, &bad);
    if (result == PrnRangeOk)
        return 1;
    std::string message;
    if (result == PrnRangeForeignCharacter) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, ResLoadString(kMsgForeignCharacter), bad);
        message = buffer;
    } else {
        message = ResLoadString(result == PrnRangeNoPage ? kMsgNoPage : kMsgNoMemory);
    }
    MessageBox(owner, message.c_str(), caption, MB_OK | MB_ICONERROR);
    return 0;
}
