// Element names: code page 1252 in the interface, UTF-16 in the file.
#include "platform/ole/cfbfile.h"

#include <cstring>

namespace ole_internal {
namespace {

// Unicode of the bytes 0x80..0x9F of code page 1252; the five unassigned bytes keep their own
// value so that every byte survives a round trip.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t namesAnsiToUnicode(unsigned char c)
{
    return (c >= 0x80 && c < 0xA0) ? kHighControls[c - 0x80] : static_cast<char16_t>(c);
}

char namesUnicodeToAnsi(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == u)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Simple upper case of the letters that names met in practice use: Latin (basic, Latin-1,
// Extended-A), Greek and Cyrillic. Other code units compare as they are.
char16_t namesUpper(char16_t u)
{
    if (u >= u'a' && u <= u'z')
        return static_cast<char16_t>(u - 0x20);
    if (u < 0xE0)
        return u;
    if (u <= 0xFE)
        return u == 0xF7 ? u : static_cast<char16_t>(u - 0x20);
    if (u == 0xFF)
        return 0x178;
    if (u >= 0x100 && u <= 0x17F) {
        bool oddLower = (u <= 0x137) || (u >= 0x14A && u <= 0x177);
        bool evenLower = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
        if (oddLower && (u & 1))
            return static_cast<char16_t>(u - 1);
        if (evenLower && !(u & 1))
            return static_cast<char16_t>(u - 1);
        return u;
    }
    if (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2)
        return static_cast<char16_t>(u - 0x20);
    if (u >= 0x430 && u <= 0x44F)
        return static_cast<char16_t>(u - 0x20);
    if (u >= 0x450 && u <= 0x45F)
        return static_cast<char16_t>(u - 0x50);
    return u;
}

} // namespace

bool NameFromAnsi(LPCOLESTR name, std::u16string* out)
{
    out->clear();
    if (name == nullptr || name[0] == '\0')
        return false;
    size_t length = std::strlen(name);
    if (length > kMaxNameUnits)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = name[i];
        if (c == '/' || c == '\\' || c == ':' || c == '!')
            return false;
        out->push_back(namesAnsiToUnicode(static_cast<unsigned char>(c)));
    }
    return true;
}

std::string NameToAnsi(const std::u16string& name)
{
    std::string result;
    for (char16_t u : name)
        result.push_back(namesUnicodeToAnsi(u));
    return result;
}

int CompareNames(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = namesUpper(a[i]);
        char16_t y = namesUpper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace ole_internal
