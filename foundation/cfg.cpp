// The shared configuration: locating the files, cached values and directories, the companion
// program and the settings of callers' profile files.
#include "foundation/cfg.h"

#include "foundation/fndhooks.h"
#include "foundation/foundation_internal.h"
#include "foundation/res.h"
#include "foundation/ui.h"
#include "foundation/util.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/kernelobject.h"
#include "platform/system/modules.h"
#include "platform/system/process.h"
#include "platform/system/profile.h"
#include "platform/system/registry.h"
#include "platform/system/settingsbatch.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kCfgFamily[] = "Tessaline";
constexpr char kCfgVersion[] = "6.0";
constexpr char kCfgValueName[] = "ConfigDir";
constexpr char kCfgSection[] = "Config";
constexpr char kCfgTempSection[] = "TempPaths";

// A directory read once from [Config]; length -1 until read.
struct CfgDirCache {
    char text[MAX_PATH] = {};
    int length = -1;
};

// A value read once from orvexapp.ini.
struct CfgValueCache {
    bool read = false;
    int value = 0;
};

struct CfgState {
    bool located = false;
    // Every operation locates the files again while they are missing; the user hears of it once.
    bool warned = false;
    char configDir[MAX_PATH] = {};
    char appIniPath[MAX_PATH] = {};
    char prnIniPath[MAX_PATH] = {};
    char fntIniPath[MAX_PATH] = {};
    CfgDirCache customDir, dataDir, tessalineDir, programsDir, fontsDir, filtersDir;
    CfgValueCache useClipping, bigPalette, fontRasterizer, threeDLook, ttfOptimization;
};

CfgState& cfgState()
{
    static CfgState state;
    return state;
}

std::string cfgKeyPath()
{
    return std::string("SOFTWARE\\Orvex\\") + kCfgFamily + "\\" + kCfgVersion;
}

// Locates the files, warning when they cannot be found; true when located.
bool cfgEnsureLocated()
{
    return CfgLocateConfigFiles(1) != 0;
}

// Shows the configuration warning: caption string 20648 and a format filled with up to three
// texts.
void cfgWarn(UINT formatId, LPCSTR first, LPCSTR second, LPCSTR third)
{
    if (cfgState().warned)
        return;
    cfgState().warned = true;
    char caption[31];
    char format[256];
    fndLoadString(IDS_CFG_WARNING_CAPTION, caption, sizeof caption);
    fndLoadString(formatId, format, sizeof format);
    char text[1024];
    std::snprintf(text, sizeof text, format, first, second, third);
    fndMessageBox(text, caption, kFndBoxTaskModal | kFndBoxIconExclamation);
}

// Reads "ConfigDir" into buffer (MAX_PATH bytes); true when it holds a non-empty text.
bool cfgReadConfigDirValue(LPSTR buffer)
{
    buffer[0] = '\0';
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, cfgKeyPath().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = MAX_PATH;
    LONG status = RegQueryValueEx(key, kCfgValueName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        buffer[0] = '\0';
        return false;
    }
    buffer[size < MAX_PATH ? size : MAX_PATH - 1] = '\0';
    return buffer[0] != '\0';
}

// The application file once located, or null while there is no file name to read.
LPCSTR cfgAppFile()
{
    cfgEnsureLocated();
    const CfgState& state = cfgState();
    return state.appIniPath[0] ? state.appIniPath : nullptr;
}

int cfgReadInt(LPCSTR section, LPCSTR key, int defaultValue)
{
    LPCSTR file = cfgAppFile();
    return file ? static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, file)) : defaultValue;
}

int cfgReadBool(LPCSTR section, LPCSTR key, int defaultValue)
{
    return cfgReadInt(section, key, defaultValue) != 0 ? 1 : 0;
}

int cfgCachedBool(CfgValueCache& cache, LPCSTR key, int defaultValue)
{
    if (!cache.read) {
        cache.value = cfgReadBool(kCfgSection, key, defaultValue);
        cache.read = true;
    }
    return cache.value;
}

BOOL cfgWriteInt(LPCSTR section, LPCSTR key, int value)
{
    LPCSTR file = cfgAppFile();
    if (!file)
        return FALSE;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString(section, key, text, file);
}

// Copies text cut to length - 1 characters, upper-cases the copy and returns its length.
int cfgCopyUpper(LPSTR buffer, int length, LPCSTR text)
{
    if (length <= 0)
        return 0;
    fndCopyText(buffer, length, text);
    CharUpper(buffer);
    return static_cast<int>(std::strlen(buffer));
}

int cfgGetCachedDir(LPSTR buffer, int length, CfgDirCache& cache, LPCSTR key)
{
    if (length <= 0)
        return 0;
    if (cache.length == -1) {
        LPCSTR file = cfgAppFile();
        const CfgState& state = cfgState();
        // Room is kept for the backslash that is appended.
        cache.length = file ? UtlReadProfilePath(kCfgSection, key, state.configDir, cache.text, MAX_PATH - 1, file)
                            : 0;
        if (cache.length != 0) {
            cache.length = UtlAddBackslashLen(cache.text, cache.length);
            CharUpper(cache.text);
        }
    }
    int count = cache.length < length - 1 ? cache.length : length - 1;
    std::memcpy(buffer, cache.text, count);
    buffer[count] = '\0';
    return count;
}

int cfgReadProfileUpper(LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR profileFile)
{
    if (size <= 0)
        return 0;
    GetPrivateProfileString(kCfgSection, key, defaultValue, buffer, size, profileFile);
    CharUpper(buffer);
    return static_cast<int>(std::strlen(buffer));
}

} // namespace

void cfgResetState()
{
    cfgState() = CfgState{};
}

namespace {

// The "config" folder beside the program, as a program path; false when it cannot be named.
bool cfgInstalledConfigDir(LPSTR folder)
{
    char program[MAX_PATH];
    DWORD length = GetModuleFileName(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    UtlSplitPath(program, folder, nullptr);
    if (std::strlen(folder) + sizeof "config" > MAX_PATH)
        return false;
    std::strcat(folder, "config");
    return true;
}

// Two folder names that differ only in case or a closing backslash name one folder.
bool cfgSameFolder(LPCSTR a, LPCSTR b)
{
    size_t na = std::strlen(a), nb = std::strlen(b);
    while (na > 0 && a[na - 1] == '\\')
        --na;
    while (nb > 0 && b[nb - 1] == '\\')
        --nb;
    return na == nb && strncasecmp(a, b, na) == 0;
}

} // namespace

int CfgSeedConfigDir(LPCSTR configFolder)
{
    char current[MAX_PATH];
    char installed[MAX_PATH];
    const bool hasInstalled = cfgInstalledConfigDir(installed);
    // An earlier run may have named the installed folder itself: a user's own folder, when
    // there is one, takes its place so that nothing is written into the installed files. Any
    // other folder the value names is the user's choice and stays.
    if (cfgReadConfigDirValue(current) &&
        !(configFolder && hasInstalled && cfgSameFolder(current, installed) && !cfgSameFolder(current, configFolder)))
        return 1;
    char folder[MAX_PATH];
    if (configFolder)
        fndCopyText(folder, MAX_PATH, configFolder);
    else if (hasInstalled)
        fndCopyText(folder, MAX_PATH, installed);
    else
        return 0;
    // The key and its value reach the store in one write.
    platform::SettingsBatch batch;
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, cfgKeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    LONG status = RegSetValueEx(key, kCfgValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                                static_cast<DWORD>(std::strlen(folder) + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS && batch.Close() ? 1 : 0;
}

int CfgLocateConfigFiles(int warn)
{
    CfgState& state = cfgState();
    if (state.located)
        return 1;
    std::string keyPath = cfgKeyPath();
    if (!cfgReadConfigDirValue(state.configDir)) {
        if (warn)
            cfgWarn(IDS_CFG_NO_KEY, keyPath.c_str(), kCfgValueName, "");
        return 0;
    }
    state.configDir[MAX_PATH - 2] = '\0';
    UtlAddBackslash(state.configDir);
    CfgBuildFilePath(state.configDir, "orvexapp.ini", state.appIniPath, MAX_PATH);
    DWORD attributes = GetFileAttributes(state.appIniPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (warn)
            cfgWarn(IDS_CFG_NO_APP_FILE, state.appIniPath, keyPath.c_str(), kCfgValueName);
        state.configDir[0] = '\0';
        return 0;
    }
    state.located = true;
    CfgBuildFilePath(state.configDir, "zurireri.ini", state.prnIniPath, MAX_PATH);
    CfgBuildFilePath(state.configDir, "orvexfnt.ini", state.fntIniPath, MAX_PATH);
    return 1;
}

void CfgBuildFilePath(LPCSTR directory, LPCSTR name, LPSTR output, int length)
{
    std::string path = directory;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    if (path.empty())
        path = "\\";
    path += name;
    cfgCopyUpper(output, length, path.c_str());
}

int CfgGetAppIniPath(LPSTR buffer, int length)
{
    cfgEnsureLocated();
    return cfgCopyUpper(buffer, length, cfgState().appIniPath);
}

int CfgGetPrnIniPath(LPSTR buffer, int length)
{
    cfgEnsureLocated();
    return cfgCopyUpper(buffer, length, cfgState().prnIniPath);
}

int CfgGetFntIniPath(LPSTR buffer, int length)
{
    cfgEnsureLocated();
    return cfgCopyUpper(buffer, length, cfgState().fntIniPath);
}

int CfgGetConfigDir(LPSTR buffer, int length)
{
    cfgEnsureLocated();
    return cfgCopyUpper(buffer, length, cfgState().configDir);
}

int CfgGetUseClippingForFills(int)
{
    CfgValueCache& cache = cfgState().useClipping;
    if (!cache.read) {
        // A set of bits, kept as it is.
        cache.value = cfgReadInt(kCfgSection, "UseClippingForFills", 3);
        cache.read = true;
    }
    return cache.value;
}

int CfgGetBigPalette(int)
{
    return cfgCachedBool(cfgState().bigPalette, "BigPalette", 0);
}

int CfgGetFontRasterizer(int)
{
    return cfgCachedBool(cfgState().fontRasterizer, "FontRasterizer", 1);
}

int CfgGetTTFOptimization(int)
{
    return cfgCachedBool(cfgState().ttfOptimization, "TTFOptimization", 1);
}

int CfgGet3DLook(int)
{
    CfgState& state = cfgState();
    CfgValueCache& cache = state.threeDLook;
    if (!cache.read) {
        int value = 1;
        if (CfgLocateConfigFiles(0))
            value = GetPrivateProfileInt("Debug", "3DLook", 1, state.appIniPath) != 0 ? 1 : 0;
        if (UiGetDisplayColorCount() < 16)
            value = 0;
        cache.value = value;
        cache.read = true;
    }
    return cache.value;
}

int CfgGetCPUForBitmapDisplayStretch()
{
    return cfgReadBool(kCfgSection, "CPUForBitmapDisplayStretch", 1);
}

int CfgGetCPUForBitmapDisplayShrink()
{
    return cfgReadBool(kCfgSection, "CPUForBitmapDisplayShrink", 1);
}

BOOL CfgSetUseClippingForFills(int value)
{
    return cfgWriteInt(kCfgSection, "UseClippingForFills", value);
}

int CfgGetCustomDir(LPSTR buffer, int length)
{
    return cfgGetCachedDir(buffer, length, cfgState().customDir, "CustomDir");
}

int CfgGetDataDir(LPSTR buffer, int length)
{
    return cfgGetCachedDir(buffer, length, cfgState().dataDir, "DataDir");
}

int CfgGetTessalineDir(LPSTR buffer, int length)
{
    return cfgGetCachedDir(buffer, length, cfgState().tessalineDir, "TessalineDir");
}

int CfgGetProgramsDir(LPSTR buffer, int length)
{
    return cfgGetCachedDir(buffer, length, cfgState().programsDir, "ProgramsDir");
}

int CfgGetFontsDir(LPSTR buffer, int length)
{
    return cfgGetCachedDir(buffer, length, cfgState().fontsDir, "FontsDir");
}

int CfgGetFiltersDir(LPSTR buffer, int length)
{
    return cfgGetCachedDir(buffer, length, cfgState().filtersDir, "FiltersDir");
}

int CfgGetNamedDir(LPSTR buffer, int length, LPCSTR name)
{
    if (length <= 1)
        return 0;
    buffer[0] = '\0';
    LPCSTR file = cfgAppFile();
    if (!file)
        return 0;
    char key[100];
    std::snprintf(key, sizeof key, "%sDir", name);
    int result = UtlReadProfilePath(kCfgSection, key, cfgState().configDir, buffer, length - 1, file);
    if (result != 0)
        result = UtlAddBackslashLen(buffer, result);
    return result;
}

int CfgGetMarquellPath(LPSTR buffer, int length)
{
    int count = CfgGetProgramsDir(buffer, length);
    static const char kName[] = "Marquell.exe";
    for (const char* at = kName; *at && count < length - 1; ++at)
        buffer[count++] = *at;
    if (length > 0)
        buffer[count < length ? count : length - 1] = '\0';
    return count;
}

int CfgLaunchMarquell()
{
    char path[MAX_PATH];
    CfgGetMarquellPath(path, MAX_PATH);
    DWORD attributes = GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    // The program is named on its own and its one argument passed separately, so no text of
    // the configuration can change what runs.
    std::string commandLine = std::string("\"") + path + "\" /NoWelcomeScreen";
    STARTUPINFO startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcess(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process))
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

int CfgGetUserPalette(LPSTR buffer, int length, LPCSTR profileFile)
{
    char custom[MAX_PATH];
    CfgGetCustomDir(custom, MAX_PATH);
    char defaultPath[MAX_PATH + 16];
    std::snprintf(defaultPath, sizeof defaultPath, "%s%s", custom, "orvextsl.cpl");
    int result = UtlReadProfilePath(kCfgSection, "UserPalette", defaultPath, buffer, length, profileFile);
    if (result != 0)
        CharUpper(buffer);
    return result;
}

BOOL CfgSetUserPalette(LPCSTR path, LPCSTR profileFile)
{
    cfgEnsureLocated();
    return UtlWriteProfilePath(kCfgSection, "UserPalette", path, profileFile);
}

int CfgGetPaintArea(LPSTR buffer, int size, LPCSTR profileFile)
{
    cfgEnsureLocated();
    return cfgReadProfileUpper("PaintArea", "pntarea.bmp", buffer, size, profileFile);
}

int CfgGetRollupPaintArea(LPSTR buffer, int size, LPCSTR profileFile)
{
    cfgEnsureLocated();
    return cfgReadProfileUpper("RollupPaintArea", "pnt_roll.bmp", buffer, size, profileFile);
}

BOOL CfgSetPaintArea(LPCSTR fileName, LPCSTR profileFile)
{
    cfgEnsureLocated();
    return WritePrivateProfileString(kCfgSection, "PaintArea", fileName, profileFile);
}

int CfgGetPSResidentFont(LPCSTR fontName, LPSTR buffer, int size)
{
    if (size <= 0)
        return 0;
    buffer[0] = '\0';
    if (!cfgEnsureLocated())
        return 0;
    return static_cast<int>(GetPrivateProfileString("PSResidentFonts", fontName, "", buffer, size,
                                                    cfgState().fntIniPath));
}

int CfgGetTempPath(int index, LPSTR buffer, int size)
{
    if (size <= 0)
        return 0;
    buffer[0] = '\0';
    LPCSTR file = cfgAppFile();
    if (!file)
        return 0;
    char key[16];
    std::snprintf(key, sizeof key, "%i", index);
    return static_cast<int>(GetPrivateProfileString(kCfgTempSection, key, "", buffer, size, file));
}

BOOL CfgSetTempPath(int index, LPCSTR text)
{
    LPCSTR file = cfgAppFile();
    if (!file)
        return FALSE;
    char key[16];
    std::snprintf(key, sizeof key, "%i", index);
    return WritePrivateProfileString(kCfgTempSection, key, text, file);
}

int CfgGetTempCleanup()
{
    return cfgReadInt(kCfgTempSection, "Cleanup", 0);
}

BOOL CfgSetTempCleanup(int value)
{
    return cfgWriteInt(kCfgTempSection, "Cleanup", value);
}
