// Locale values from the platform's defaults and win.ini's [intl] section.
#include "platform/system/locale.h"

#include "platform/system/profile.h"

#include <cstring>
#include <string>

namespace {

constexpr LCID kEnglishUnitedStates = 0x0409;

struct LocaleKey {
    LCTYPE type;
    const char* intlKey;
    const char* defaultValue;
};

const LocaleKey kLocaleKeys[] = {
    {LOCALE_SLIST, "sList", ","},
    {LOCALE_IMEASURE, "iMeasure", "1"},
    {LOCALE_SDECIMAL, "sDecimal", "."},
    {LOCALE_STHOUSAND, "sThousand", ","},
    {LOCALE_ILZERO, "iLzero", "1"},
    {LOCALE_SNEGATIVESIGN, "sNegativeSign", "-"},
};

} // namespace

LCID GetUserDefaultLCID()
{
    return kEnglishUnitedStates;
}

LCID GetSystemDefaultLCID()
{
    return kEnglishUnitedStates;
}

UINT GetACP()
{
    return 1252;
}

UINT GetOEMCP()
{
    return 850;
}

int GetLocaleInfo(LCID locale, LCTYPE type, LPSTR data, int size)
{
    bool user = locale == LOCALE_USER_DEFAULT || locale == kEnglishUnitedStates;
    if ((!user && locale != LOCALE_SYSTEM_DEFAULT) || size < 0 || (size > 0 && !data)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool useDefaults = !user || (type & LOCALE_NOUSEROVERRIDE);
    type &= ~static_cast<LCTYPE>(LOCALE_NOUSEROVERRIDE);
    const LocaleKey* key = nullptr;
    for (const LocaleKey& candidate : kLocaleKeys) {
        if (candidate.type == type)
            key = &candidate;
    }
    if (!key) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::string value = key->defaultValue;
    if (!useDefaults) {
        char text[80];
        GetProfileString("intl", key->intlKey, key->defaultValue, text, sizeof text);
        value = text;
    }
    int needed = static_cast<int>(value.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(data, value.c_str(), static_cast<size_t>(needed));
    return needed;
}
