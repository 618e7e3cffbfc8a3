// Print profile helpers.
#include "printman/printprofile.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/system/profile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kSentinelText = 12689;
constexpr UINT kPsPreferenceSection = 12493;
constexpr LONG kSentinelInt = 2147483647;
// The largest list of section names read at once.
constexpr DWORD kSectionListSize = 52932;

std::string keyName(UINT keyId)
{
    return ResLoadString(keyId);
}

int readIntWithSentinel(LPCSTR file, LPCSTR section, UINT keyId, LONG sentinel, LONG* out)
{
    LONG value = static_cast<LONG>(
        GetPrivateProfileInt(section, keyName(keyId).c_str(), static_cast<INT>(sentinel), file));
    if (value == sentinel)
        return 0;
    if (out)
        *out = value;
    return 1;
}

} // namespace

int PrnProfilePath(LPSTR buffer, int size)
{
    return CfgGetPrnIniPath(buffer, size);
}

void PrnProfileSectionName(LPCSTR name, LPCSTR prefix, LPSTR output, int size)
{
    if (!output || size <= 0)
        return;
    std::snprintf(output, static_cast<size_t>(size), "%s%s", prefix ? prefix : "", name ? name : "");
}

int PrnProfileDeleteSection(LPCSTR file, LPCSTR section)
{
    return WritePrivateProfileString(section, nullptr, nullptr, file) ? 1 : 0;
}

int PrnProfileReadText(LPCSTR file, LPCSTR section, UINT keyId, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::string sentinel = ResLoadString(kSentinelText);
    if (sentinel.size() > 31)
        sentinel.resize(31);
    DWORD length = GetPrivateProfileString(section, keyName(keyId).c_str(), sentinel.c_str(), buffer,
                                           static_cast<DWORD>(size), file);
    if (std::strcmp(buffer, sentinel.c_str()) == 0)
        return 0;
    if (length + 1 >= static_cast<DWORD>(size) && buffer[0] == '\0')
        return 0;
    return 1;
}

int PrnProfileReadInt(LPCSTR file, LPCSTR section, UINT keyId, LONG* out)
{
    return readIntWithSentinel(file, section, keyId, kSentinelInt, out);
}

int PrnProfileReadIntM1(LPCSTR file, LPCSTR section, UINT keyId, LONG* out)
{
    return readIntWithSentinel(file, section, keyId, -1, out);
}

int PrnProfileWriteText(LPCSTR file, LPCSTR section, UINT keyId, LPCSTR text)
{
    return WritePrivateProfileString(section, keyName(keyId).c_str(), text ? text : "", file) ? 1 : 0;
}

int PrnProfileWriteInt(LPCSTR file, LPCSTR section, UINT keyId, LONG value)
{
    return PrnProfileWriteText(file, section, keyId, std::to_string(value).c_str());
}

int PrnProfileWriteUInt(LPCSTR file, LPCSTR section, UINT keyId, DWORD value)
{
    return PrnProfileWriteText(file, section, keyId, std::to_string(value).c_str());
}

int PrnProfileEnumSections(LPCSTR file, LPCSTR prefix, void* context, PrnSectionProc callback)
{
    std::vector<char> list(kSectionListSize, '\0');
    DWORD length = GetPrivateProfileSectionNames(list.data(), kSectionListSize, file);
    if (length == kSectionListSize - 2 && list[0] == '\0')
        return 0;
    size_t prefixLength = prefix ? std::strlen(prefix) : 0;
    for (const char* name = list.data(); *name; name += std::strlen(name) + 1) {
        if (std::strncmp(name, prefix ? prefix : "", prefixLength) == 0 && callback)
            callback(context, name + prefixLength);
    }
    return 1;
}

LONG PrnPsPreference(UINT keyId, LONG fallback)
{
    char file[260];
    std::string key = keyName(keyId);
    if (key.empty() || !PrnProfilePath(file, sizeof file))
        return fallback;
    return static_cast<LONG>(
        GetPrivateProfileInt(ResLoadString(kPsPreferenceSection), key.c_str(), static_cast<INT>(fallback), file));
}
