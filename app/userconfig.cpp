#include "app/userconfig.h"

#include "foundation/util.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/system/settingsbatch.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr char kAppIniName[] = "orvexapp.ini";
constexpr char kConfigSection[] = "Config";
constexpr char kCustomDirKey[] = "CustomDir";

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

// The folder [Config] CustomDir of the installed "orvexapp.ini" names, as a host path; empty
// when it names none that exists.
std::filesystem::path installedCustomFolder(const std::string& installedIni, const std::string& installedFolder)
{
    char value[MAX_PATH] = {};
    GetPrivateProfileString(kConfigSection, kCustomDirKey, "", value, sizeof value, installedIni.c_str());
    if (value[0] == '\0')
        return {};
    char resolved[MAX_PATH] = {};
    UtlResolvePath(installedFolder.c_str(), value, resolved);
    std::error_code error;
    std::filesystem::path folder = std::filesystem::weakly_canonical(platform::PathToHost(resolved), error);
    if (error || !std::filesystem::is_directory(folder, error))
        return {};
    return folder;
}

// The user's files (arrowheads, patterns, textures, palettes, dictionaries) are written where
// the custom folder is: the installed one is seeded into the user's own, and every folder or
// file entry of the copy's [Config] inside the installed custom folder is moved into the
// user's. A copy an earlier version made, which still names the installed folder, is moved
// too. False when the user's folder cannot be completed.
bool useOwnCustomFolder(const std::string& copy, const std::filesystem::path& installedCustom,
                        const std::filesystem::path& userCustom)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(userCustom, error);
    if (error)
        return false;
    fs::copy(installedCustom, userCustom, fs::copy_options::recursive | fs::copy_options::skip_existing, error);
    if (error)
        return false;
    for (const std::string& key : sectionKeys(copy, kConfigSection)) {
        char value[MAX_PATH] = {};
        GetPrivateProfileString(kConfigSection, key.c_str(), "", value, sizeof value, copy.c_str());
        // Only full paths name places; the other entries are numbers and switches.
        const std::string host = value[1] == ':' ? platform::PathToHost(value) : std::string();
        if (host.empty())
            continue;
        const fs::path inside = fs::weakly_canonical(host, error).lexically_relative(installedCustom);
        if (error || inside.empty() || *inside.begin() == "..")
            continue;
        const std::string moved = platform::PathFromHost((userCustom / inside).lexically_normal().string());
        if (moved.empty())
            return false;
        WritePrivateProfileString(kConfigSection, key.c_str(), moved.c_str(), copy.c_str());
    }
    return true;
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
    // The copy's folder entries are rewritten key by key: written once, when all are done.
    platform::SettingsBatch batch;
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
    const fs::path installedCustom =
        installedCustomFolder(platform::PathFromHost((fs::path(installedHostFolder) / kAppIniName).string()), installed);
    if (!installedCustom.empty() &&
        !useOwnCustomFolder(platform::PathFromHost((folder / kAppIniName).string()), installedCustom,
                            fs::path(home) / "custom"))
        return std::string();
    if (!batch.Close())
        return std::string();
    return platform::PathFromHost(folder.string());
}
