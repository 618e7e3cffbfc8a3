// Element names: code page 1252 in the interface, UTF-16 in the file.
#include "platform/ole/cfbfile.h"

#include "platform/system/codepage.h"

#include <cstring>

namespace ole_internal {
namespace {

// Upper case of a code unit for name comparison: the letters of code page 1252 through the
// platform's case table; other characters compare as they are.
char16_t namesUpper(char16_t unit)
{
    unsigned char ansi = 0;
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    if (!platform::UnicodeToAnsiChar(unit, &ansi))
        return unit;
    return static_cast<char16_t>(platform::AnsiCharToUnicode(platform::AnsiToUpper(ansi)));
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
        char32_t unicode = platform::AnsiCharToUnicode(static_cast<unsigned char>(c));
        out->push_back(static_cast<char16_t>(unicode));
    }
    return true;
}

std::string NameToAnsi(const std::u16string& name)
{
    std::string result;
    for (char16_t unit : name) {
        unsigned char ansi = 0;
        bool known = (unit < 0xD800 || unit > 0xDFFF) && platform::UnicodeToAnsiChar(unit, &ansi);
        result.push_back(known ? static_cast<char>(ansi) : platform::kAnsiDefaultChar);
    }
    return result;
}

std::u16string NameKey(const std::u16string& name)
{
    std::u16string key;
    for (char16_t unit : name)
        key.push_back(namesUpper(unit));
    return key;
}

bool EntryLess(const DirEntry& a, const DirEntry& b)
{
    if (a.key.size() != b.key.size())
        return a.key.size() < b.key.size();
    return a.key < b.key;
}

} // namespace ole_internal
