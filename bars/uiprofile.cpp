#include "bars/uiprofile.h"

#include <cstdio>
#include <cstdlib>

#include "bars/uiappinfo.h"
#include "platform/system/profile.h"

namespace {

constexpr int kProfileTextSize = 260;

// The caller's file, or the layer's profile file when it passes none.
LPCSTR profileFileOrDefault(LPCSTR fileName)
{
    if (fileName)
        return fileName;
    const UiAppInfoRecord* info = UiGetAppInfo();
    return info ? info->profileFile.c_str() : "";
}

}  // namespace

BOOL UiWriteProfileInt(LPCSTR section, LPCSTR key, INT value, LPCSTR fileName)
{
    char text[kProfileTextSize];
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString(section, key, text, profileFileOrDefault(fileName));
}

INT UiGetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    return static_cast<INT>(GetPrivateProfileInt(section, key, defaultValue, profileFileOrDefault(fileName)));
}

BOOL UiWriteProfileDouble(LPCSTR section, LPCSTR key, double value, LPCSTR fileName)
{
    char text[kProfileTextSize];
    std::snprintf(text, sizeof text, "%f", value);
    return WritePrivateProfileString(section, key, text, profileFileOrDefault(fileName));
}

double UiGetProfileDouble(LPCSTR section, LPCSTR key, double defaultValue, LPCSTR fileName)
{
    char defaultText[kProfileTextSize];
    std::snprintf(defaultText, sizeof defaultText, "%f", defaultValue);
    char text[kProfileTextSize] = {};
    GetPrivateProfileString(section, key, defaultText, text, sizeof text, profileFileOrDefault(fileName));
    return std::strtod(text, nullptr);
}
