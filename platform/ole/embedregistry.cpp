// Class ids and the classes registered for embedding.
#include "platform/ole/embedding.h"

#include "platform/system/registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kGuidChars = 38;

std::string clsidKey(REFCLSID clsid)
{
    char text[kGuidChars + 1];
    StringFromGUID2(clsid, text, sizeof text);
    return std::string("CLSID\\") + text;
}

// The default value of a key under HKEY_CLASSES_ROOT; false when the key or value is missing.
bool readDefault(const std::string& key, std::string* pValue)
{
    char buffer[512];
    LONG size = sizeof buffer;
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), buffer, &size) != ERROR_SUCCESS)
        return false;
    *pValue = buffer;
    return true;
}

bool keyExists(const std::string& key)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    RegCloseKey(hKey);
    return true;
}

// Parses hexadecimal digits [from, from + n) of the text.
bool hexField(const char* text, int n, unsigned long long* pValue)
{
    unsigned long long value = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                       ? c - '0'
                                                       : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    *pValue = value;
    return true;
}

} // namespace

HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid)
{
    if (!pclsid)
        return E_POINTER;
    *pclsid = CLSID_NULL;
    if (!lpsz || std::strlen(lpsz) != kGuidChars || lpsz[0] != '{' || lpsz[9] != '-' || lpsz[14] != '-' ||
        lpsz[19] != '-' || lpsz[24] != '-' || lpsz[37] != '}')
        return CO_E_CLASSSTRING;
    unsigned long long v = 0;
    CLSID id = {};
    if (!hexField(lpsz + 1, 8, &v))
        return CO_E_CLASSSTRING;
    id.Data1 = static_cast<DWORD>(v);
    if (!hexField(lpsz + 10, 4, &v))
        return CO_E_CLASSSTRING;
    id.Data2 = static_cast<WORD>(v);
    if (!hexField(lpsz + 15, 4, &v))
        return CO_E_CLASSSTRING;
    id.Data3 = static_cast<WORD>(v);
    static constexpr int kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!hexField(lpsz + kByteAt[i], 2, &v))
            return CO_E_CLASSSTRING;
        id.Data4[i] = static_cast<BYTE>(v);
    }
    *pclsid = id;
    return S_OK;
}

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    if (!lpsz || cchMax < kGuidChars + 1)
        return 0;
    std::snprintf(lpsz, static_cast<size_t>(cchMax), "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(rguid.Data1), rguid.Data2, rguid.Data3, rguid.Data4[0], rguid.Data4[1],
                  rguid.Data4[2], rguid.Data4[3], rguid.Data4[4], rguid.Data4[5], rguid.Data4[6], rguid.Data4[7]);
    return kGuidChars + 1;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* pclsid)
{
    if (!pclsid)
        return E_POINTER;
    *pclsid = CLSID_NULL;
    if (!lpszProgID || !*lpszProgID)
        return CO_E_CLASSSTRING;
    if (lpszProgID[0] == '{')
        return CLSIDFromString(lpszProgID, pclsid);
    std::string text;
    if (std::strchr(lpszProgID, '\\') || !readDefault(std::string(lpszProgID) + "\\CLSID", &text))
        return CO_E_CLASSSTRING;
    return FAILED(CLSIDFromString(text.c_str(), pclsid)) ? CO_E_CLASSSTRING : S_OK;
}

HRESULT OleRegGetUserType(REFCLSID clsid, DWORD /*dwFormOfType*/, std::string* pUserType)
{
    if (!pUserType)
        return E_POINTER;
    pUserType->clear();
    if (!readDefault(clsidKey(clsid), pUserType))
        return REGDB_E_CLASSNOTREG;
    return S_OK;
}

std::vector<OLEVERB> OleRegEnumVerbs(REFCLSID clsid)
{
    std::vector<OLEVERB> verbs;
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, (clsidKey(clsid) + "\\Verb").c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return verbs;
    char name[64];
    for (DWORD i = 0; RegEnumKey(hKey, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
        char* end = nullptr;
        const long number = std::strtol(name, &end, 10);
        std::string value;
        if (end == name || *end || !readDefault(clsidKey(clsid) + "\\Verb\\" + name, &value))
            continue;
        verbs.push_back(OLEVERB{static_cast<LONG>(number), value.substr(0, value.find(','))});
    }
    RegCloseKey(hKey);
    std::sort(verbs.begin(), verbs.end(), [](const OLEVERB& a, const OLEVERB& b) { return a.lVerb < b.lVerb; });
    return verbs;
}

std::vector<CLSID> OleRegEnumInsertable()
{
    std::vector<std::pair<std::string, CLSID>> found;
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        char name[64];
        for (DWORD i = 0; RegEnumKey(hKey, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
            CLSID clsid;
            std::string userType, server;
            const std::string key = std::string("CLSID\\") + name;
            if (SUCCEEDED(CLSIDFromString(name, &clsid)) && keyExists(key + "\\Insertable") &&
                readDefault(key + "\\InprocServer32", &server) && !server.empty() &&
                SUCCEEDED(OleRegGetUserType(clsid, USERCLASSTYPE_FULL, &userType)))
                found.emplace_back(userType, clsid);
        }
        RegCloseKey(hKey);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CLSID> classes;
    for (const auto& entry : found)
        classes.push_back(entry.second);
    return classes;
}

HRESULT GetClassFile(LPCOLESTR szFilename, CLSID* pclsid)
{
    if (!pclsid)
        return E_POINTER;
    *pclsid = CLSID_NULL;
    const char* dot = szFilename ? std::strrchr(szFilename, '.') : nullptr;
    if (!dot || std::strchr(dot, '/') || std::strchr(dot, '\\') || !dot[1])
        return MK_E_INVALIDEXTENSION;
    std::string progId;
    if (!readDefault(dot, &progId) || progId.empty() || FAILED(CLSIDFromProgID(progId.c_str(), pclsid)))
        return MK_E_INVALIDEXTENSION;
    return S_OK;
}
