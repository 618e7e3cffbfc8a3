#include "app/userconfig.h"

#include "foundation/util.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr char kAppIniName[] = "orvexapp.ini";
constexpr char kConfigSection[] = "Config";

// The keys of a section, from the profile's double-null-terminated list.
std::vector<std::string> sectionKeys(const std::string& file, const char* section)
{
    std::vector<char> buffer(8192);
    DWORD nLength = GetPrivateProfileString(section, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                            file.c_str());
    std::vector<std::string> keys;
    for (DWORD i = 0; i < nLength && buffer[i] != '\0';) {
        keys.emplace_back(&buffer[i]);
        i += static_cast<DWORD>(keys.back().size()) + 1;
    }
    return keys;
}

// The copy's relative folders ("." or ".." first) resolved against the installed folder.
void makeFoldersAbsolute(const std::string& copy, const std::string& installedFolder)
{
    for (const std::string& key : sectionKeys(copy, kConfigSection)) {
        char value[MAX_PATH] = {};
        GetPrivateProfileString(kConfigSection, key.c_str(), "", value, sizeof value, copy.c_str());
        if (value[0] != '.')
            continue;
        char resolved[MAX_PATH] = {};
        UtlResolvePath(installedFolder.c_str(), value, resolved);
        WritePrivateProfileString(kConfigSection, key.c_str(), resolved, copy.c_str());
    }
}

} // namespace

std::string AppPrepareUserConfig(const std::string& installedHostFolder)
{
    namespace fs = std::filesystem;
    const std::string home = platform::ConfigHomeHost();
    std::error_code error;
    if (home.empty() || !fs::is_directory(installedHostFolder, error))
        return std::string();
    const fs::path folder = fs::path(home) / "config";
    fs::create_directories(folder, error);
    if (error)
        return std::string();
    const std::string installed = platform::PathFromHost(installedHostFolder) + "\\";
    for (const fs::directory_entry& entry : fs::directory_iterator(installedHostFolder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        const fs::path target = folder / entry.path().filename();
        if (fs::exists(target, error))
            continue;
        if (!fs::copy_file(entry.path(), target, error))
            return std::string();
        if (entry.path().filename() == kAppIniName)
            makeFoldersAbsolute(platform::PathFromHost(target.string()), installed);
    }
    if (error)
        return std::string();
    return platform::PathFromHost(folder.string());
}
