// Code pages 1252 and 850, UTF-8/UTF-16/UTF-32 and the character functions over them.
#include "platform/system/codepage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// Unicode characters of the bytes 0x80-0xFF; 0xFFFD marks a byte the code page leaves
// undefined. Bytes below 0x80 are ASCII in both code pages.
const char16_t kCp1252High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

const char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// One 8-bit code page: bytes to Unicode and the reverse map of its upper half.
class SingleByteCodePage {
public:
    explicit SingleByteCodePage(const char16_t* high) : m_high(high)
    {
        for (int i = 0; i < 128; ++i) {
            if (high[i] != 0xFFFD)
                m_reverse.emplace(high[i], static_cast<unsigned char>(0x80 + i));
        }
    }

    char32_t toUnicode(unsigned char c) const { return c < 0x80 ? c : m_high[c - 0x80]; }

    bool fromUnicode(char32_t c, unsigned char* out) const
    {
        if (c < 0x80) {
            *out = static_cast<unsigned char>(c);
            return true;
        }
        auto it = m_reverse.find(c);
        if (it == m_reverse.end())
            return false;
        *out = it->second;
        return true;
    }

private:
    const char16_t* m_high;
    std::unordered_map<char32_t, unsigned char> m_reverse;
};

const SingleByteCodePage& cp1252()
{
    static const SingleByteCodePage page(kCp1252High);
    return page;
}

const SingleByteCodePage& cp850()
{
    static const SingleByteCodePage page(kCp850High);
    return page;
}

const SingleByteCodePage* singleBytePage(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case 1252:
        return &cp1252();
    case CP_OEMCP:
    case 850:
        return &cp850();
    default:
        return nullptr;
    }
}

// Upper-case partner of a code page 1252 byte, or 0 when it has none.
unsigned char upperPartner(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A; // s caron
    case 0x9C: return 0x8C; // oe
    case 0x9E: return 0x8E; // z caron
    case 0xFF: return 0x9F; // y diaeresis
    default: return 0;
    }
}

unsigned char lowerPartner(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return 0;
    }
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`, advancing it; U+FFFD and false for a malformed one
// (overlong forms, surrogates and values above U+10FFFF included).
bool decodeUtf8(std::string_view in, size_t& pos, char32_t* out)
{
    unsigned char lead = static_cast<unsigned char>(in[pos++]);
    if (lead < 0x80) {
        *out = lead;
        return true;
    }
    int extra;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        *out = platform::kReplacementCharacter;
        return false;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= in.size() || (static_cast<unsigned char>(in[pos]) & 0xC0) != 0x80) {
            *out = platform::kReplacementCharacter;
            return false;
        }
        value = (value << 6) | (static_cast<unsigned char>(in[pos++]) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        *out = platform::kReplacementCharacter;
        return false;
    }
    *out = value;
    return true;
}

// UTF-16 to code points; an unpaired surrogate becomes U+FFFD and makes the result false.
bool utf16ToUtf32(const char16_t* in, size_t length, std::u32string* out)
{
    bool valid = true;
    for (size_t i = 0; i < length; ++i) {
        char32_t c = in[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = platform::kReplacementCharacter;
            valid = false;
        }
        out->push_back(c);
    }
    return valid;
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// A single-character argument to CharUpper/CharLower travels in the pointer's low word.
bool isCharInPointer(LPCSTR text)
{
    return (reinterpret_cast<uintptr_t>(text) >> 16) == 0;
}

LPSTR convertCase(LPSTR text, unsigned char (*convert)(unsigned char))
{
    if (isCharInPointer(text)) {
        auto c = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(convert(c)));
    }
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(convert(static_cast<unsigned char>(*p)));
    return text;
}

DWORD convertCaseBuff(LPSTR text, DWORD length, unsigned char (*convert)(unsigned char))
{
    if (!text)
        return 0;
    for (DWORD i = 0; i < length; ++i)
        text[i] = static_cast<char>(convert(static_cast<unsigned char>(text[i])));
    return length;
}

// Translates bytes between two 8-bit code pages, '?' for what the target lacks: `length`
// bytes, or up to and with the NUL when `length` is npos.
BOOL translateBytes(const SingleByteCodePage& from, const SingleByteCodePage& to, LPCSTR source, LPSTR destination,
                    size_t length)
{
    if (!source || !destination)
        return FALSE;
    if (length == std::string::npos)
        length = std::strlen(source) + 1;
    for (size_t i = 0; i < length; ++i) {
        unsigned char out;
        if (!to.fromUnicode(from.toUnicode(static_cast<unsigned char>(source[i])), &out))
            out = static_cast<unsigned char>(platform::kAnsiDefaultChar);
        destination[i] = static_cast<char>(out);
    }
    return TRUE;
}

// Copies a converted result into a caller's buffer by the size rules of the two conversion
// functions: size 0 asks for the needed size.
template <class Char>
int deliver(const std::basic_string<Char>& result, Char* destination, int destinationSize)
{
    if (destinationSize == 0)
        return static_cast<int>(result.size());
    if (static_cast<size_t>(destinationSize) < result.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(destination, result.data(), result.size() * sizeof(Char));
    return static_cast<int>(result.size());
}

} // namespace

namespace platform {

char32_t AnsiCharToUnicode(unsigned char c)
{
    return cp1252().toUnicode(c);
}

bool UnicodeToAnsiChar(char32_t c, unsigned char* out)
{
    return cp1252().fromUnicode(c, out);
}

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        appendUtf8(out, AnsiCharToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    std::u32string text;
    Utf8ToUtf32(utf8, &text);
    return Utf32ToAnsi(text);
}

std::u32string AnsiToUtf32(std::string_view ansi)
{
    std::u32string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        out += AnsiCharToUnicode(static_cast<unsigned char>(c));
    return out;
}

std::string Utf32ToAnsi(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        unsigned char b;
        out += UnicodeToAnsiChar(c, &b) ? static_cast<char>(b) : kAnsiDefaultChar;
    }
    return out;
}

bool Utf8ToUtf32(std::string_view utf8, std::u32string* out)
{
    out->clear();
    bool valid = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c;
        if (!decodeUtf8(utf8, pos, &c))
            valid = false;
        *out += c;
    }
    return valid;
}

std::string Utf32ToUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        appendUtf8(out, c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? kReplacementCharacter : c);
    return out;
}

unsigned char AnsiToUpper(unsigned char c)
{
    unsigned char partner = upperPartner(c);
    return partner ? partner : c;
}

unsigned char AnsiToLower(unsigned char c)
{
    unsigned char partner = lowerPartner(c);
    return partner ? partner : c;
}

int AnsiCompareNoCase(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = AnsiToUpper(static_cast<unsigned char>(a[i]));
        int cb = AnsiToUpper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace platform

LPSTR CharUpper(LPSTR text)
{
    return convertCase(text, platform::AnsiToUpper);
}

LPSTR CharLower(LPSTR text)
{
    return convertCase(text, platform::AnsiToLower);
}

DWORD CharUpperBuff(LPSTR text, DWORD length)
{
    return convertCaseBuff(text, length, platform::AnsiToUpper);
}

DWORD CharLowerBuff(LPSTR text, DWORD length)
{
    return convertCaseBuff(text, length, platform::AnsiToLower);
}

LPSTR CharNext(LPCSTR current)
{
    if (*current)
        ++current;
    return const_cast<LPSTR>(current);
}

LPSTR CharPrev(LPCSTR start, LPCSTR current)
{
    if (current > start)
        --current;
    return const_cast<LPSTR>(current);
}

BOOL IsDBCSLeadByte(BYTE)
{
    return FALSE;
}

BOOL IsCharUpper(CHAR c)
{
    return lowerPartner(static_cast<unsigned char>(c)) != 0;
}

BOOL IsCharLower(CHAR c)
{
    auto b = static_cast<unsigned char>(c);
    // Sharp s and y diaeresis are lower-case letters; sharp s has no upper-case partner here.
    return upperPartner(b) != 0 || b == 0xDF;
}

BOOL IsCharAlpha(CHAR c)
{
    auto b = static_cast<unsigned char>(c);
    // The letters without a case partner: f hook, the ordinal indicators and micro sign.
    return IsCharUpper(c) || IsCharLower(c) || b == 0x83 || b == 0xAA || b == 0xB5 || b == 0xBA;
}

BOOL IsCharAlphaNumeric(CHAR c)
{
    return IsCharAlpha(c) || (c >= '0' && c <= '9');
}

int lstrcmp(LPCSTR a, LPCSTR b)
{
    int r = std::strcmp(a ? a : "", b ? b : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    int r = platform::AnsiCompareNoCase(a ? a : "", b ? b : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int lstrlen(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int maxLength)
{
    if (!destination || maxLength <= 0)
        return destination;
    int i = 0;
    if (source) {
        for (; i < maxLength - 1 && source[i]; ++i)
            destination[i] = source[i];
    }
    destination[i] = '\0';
    return destination;
}

BOOL CharToOem(LPCSTR source, LPSTR destination)
{
    return translateBytes(cp1252(), cp850(), source, destination, std::string::npos);
}

BOOL OemToChar(LPCSTR source, LPSTR destination)
{
    return translateBytes(cp850(), cp1252(), source, destination, std::string::npos);
}

BOOL CharToOemBuff(LPCSTR source, LPSTR destination, DWORD length)
{
    return translateBytes(cp1252(), cp850(), source, destination, length);
}

BOOL OemToCharBuff(LPCSTR source, LPSTR destination, DWORD length)
{
    return translateBytes(cp850(), cp1252(), source, destination, length);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength,
                        LPWSTR destination, int destinationSize)
{
    if (!source || sourceLength < -1 || destinationSize < 0 || (destinationSize > 0 && !destination)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = sourceLength == -1 ? std::strlen(source) + 1 : static_cast<size_t>(sourceLength);
    std::string_view in(source, length);
    std::u16string result;
    if (codePage == CP_UTF8) {
        std::u32string text;
        if (!platform::Utf8ToUtf32(in, &text) && (flags & MB_ERR_INVALID_CHARS)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
        for (char32_t c : text)
            appendUtf16(result, c);
    } else if (const SingleByteCodePage* page = singleBytePage(codePage)) {
        for (char c : in) {
            char32_t u = page->toUnicode(static_cast<unsigned char>(c));
            if (u == platform::kReplacementCharacter && (flags & MB_ERR_INVALID_CHARS)) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            result += static_cast<char16_t>(u);
        }
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return deliver(result, destination, destinationSize);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceLength, LPSTR destination,
                        int destinationSize, LPCSTR defaultChar, LPBOOL usedDefaultChar)
{
    if (usedDefaultChar)
        *usedDefaultChar = FALSE;
    if (!source || sourceLength < -1 || destinationSize < 0 || (destinationSize > 0 && !destination)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = sourceLength == -1 ? std::char_traits<char16_t>::length(source) + 1
                                       : static_cast<size_t>(sourceLength);
    std::u32string text;
    utf16ToUtf32(source, length, &text);
    std::string result;
    if (codePage == CP_UTF8) {
        if (defaultChar || usedDefaultChar) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        result = platform::Utf32ToUtf8(text);
    } else if (const SingleByteCodePage* page = singleBytePage(codePage)) {
        char fallback = defaultChar ? *defaultChar : platform::kAnsiDefaultChar;
        for (char32_t c : text) {
            unsigned char b;
            if (page->fromUnicode(c, &b)) {
                result += static_cast<char>(b);
            } else {
                result += fallback;
                if (usedDefaultChar)
                    *usedDefaultChar = TRUE;
            }
        }
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return deliver(result, destination, destinationSize);
}
