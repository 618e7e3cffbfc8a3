// Windows-style path <-> host path translation with case-insensitive component lookup.
#include "platform/system/paths.h"

#include "platform/system/codepage.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct DriveTable {
    std::mutex lock;
    bool loaded = false;
    std::array<std::string, 26> roots;
};

DriveTable& driveTable()
{
    static DriveTable table;
    return table;
}

int driveIndex(char drive)
{
    if (drive >= 'a' && drive <= 'z')
        return drive - 'a';
    if (drive >= 'A' && drive <= 'Z')
        return drive - 'A';
    return -1;
}

// A root without trailing slashes, so that joining never doubles one ("/" stays "/").
std::string trimRoot(std::string root)
{
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

// The environment is read once, at first use; PathSetDriveRoot overrides it afterwards.
void loadDrives(DriveTable& table)
{
    if (table.loaded)
        return;
    table.loaded = true;
    table.roots[2] = "/";
    for (int i = 0; i < 26; ++i) {
        std::string name = "VISTELLE_DRIVE_";
        name += static_cast<char>('A' + i);
        if (const char* value = std::getenv(name.c_str()))
            table.roots[i] = trimRoot(value);
    }
}

std::vector<std::string> splitPath(const std::string& path, size_t start, bool (*separator)(char))
{
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = start; i < path.size(); ++i) {
        if (separator(path[i])) {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += path[i];
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

bool isSlash(char c)
{
    return c == '/';
}

std::string joinHost(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string parentHost(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string currentDirectory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return std::string();
    return buffer;
}

// Host components of an absolute host path with "." and ".." resolved by text.
std::vector<std::string> normalHostComponents(const std::string& path)
{
    std::vector<std::string> out;
    for (std::string& part : splitPath(path, 0, isSlash)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!out.empty())
                out.pop_back();
            continue;
        }
        out.push_back(std::move(part));
    }
    return out;
}

// The real name in `folder` of a code page 1252 component: an exact name first, else the first
// (in byte order) of the names equal to it ignoring case. Empty when there is none.
std::string matchComponent(const std::string& folder, const std::string& ansiName)
{
    std::string exact = AnsiToUtf8(ansiName);
    struct stat info;
    if (lstat(joinHost(folder, exact).c_str(), &info) == 0)
        return exact;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return std::string();
    std::string best;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (AnsiCompareNoCase(Utf8ToAnsi(name), ansiName) == 0 && (best.empty() || name < best))
            best = name;
    }
    closedir(dir);
    return best;
}

} // namespace

bool PathSetDriveRoot(char drive, const std::string& hostRoot)
{
    int index = driveIndex(drive);
    if (index < 0)
        return false;
    DriveTable& table = driveTable();
    std::lock_guard<std::mutex> guard(table.lock);
    loadDrives(table);
    table.roots[index] = hostRoot.empty() ? std::string() : trimRoot(hostRoot);
    return true;
}

std::string PathDriveRoot(char drive)
{
    int index = driveIndex(drive);
    if (index < 0)
        return std::string();
    DriveTable& table = driveTable();
    std::lock_guard<std::mutex> guard(table.lock);
    loadDrives(table);
    return table.roots[index];
}

char PathCurrentDrive()
{
    std::string cwd = PathFromHost(currentDirectory());
    return cwd.empty() ? 0 : cwd[0];
}

std::string PathToHost(const char* windowsPath)
{
    if (!windowsPath || !*windowsPath)
        return std::string();
    std::string path = windowsPath;
    if (path.size() >= 2 && PathIsSeparator(path[0]) && PathIsSeparator(path[1]))
        return std::string(); // UNC names have no host counterpart

    char drive = 0;
    size_t start = 0;
    if (path.size() >= 2 && driveIndex(path[0]) >= 0 && path[1] == ':') {
        drive = static_cast<char>(path[0] & ~0x20);
        start = 2;
    }
    bool absolute = start < path.size() && PathIsSeparator(path[start]);

    // `base` is an existing host folder to resolve against; ".." never climbs above `limit`.
    std::string base;
    std::string limit;
    char current = PathCurrentDrive();
    if (!absolute && (drive == 0 || drive == current)) {
        base = currentDirectory();
        if (base.empty())
            return std::string();
        limit = current ? PathDriveRoot(current) : "/";
    } else {
        if (drive == 0)
            drive = current ? current : 'C';
        base = PathDriveRoot(drive);
        if (base.empty())
            return std::string();
        limit = base;
    }

    std::vector<std::string> components;
    for (std::string& part : splitPath(path, start, PathIsSeparator)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!components.empty())
                components.pop_back();
            else if (base != limit)
                base = parentHost(base);
            continue;
        }
        components.push_back(std::move(part));
    }

    std::string host = base;
    bool matching = true;
    for (const std::string& component : components) {
        std::string name;
        if (matching) {
            name = matchComponent(host, component);
            matching = !name.empty();
        }
        if (!matching)
            name = AnsiToUtf8(component);
        host = joinHost(host, name);
    }
    return host;
}

std::string PathForUser(const std::string& programPath)
{
    const bool bDrivePath = programPath.size() >= 3 && std::isalpha(static_cast<unsigned char>(programPath[0])) &&
                            programPath[1] == ':' && PathIsSeparator(programPath[2]);
    if (!bDrivePath)
        return programPath;
    const std::string host = PathToHost(programPath.c_str());
    return host.empty() ? programPath : Utf8ToAnsi(host);
}

std::string PathFromHost(const std::string& hostPath)
{
    if (hostPath.empty())
        return std::string();
    std::string absolute = hostPath;
    if (absolute[0] != '/') {
        std::string cwd = currentDirectory();
        if (cwd.empty())
            return std::string();
        absolute = joinHost(cwd, absolute);
    }
    std::vector<std::string> components = normalHostComponents(absolute);

    int bestDrive = -1;
    size_t bestLength = 0;
    {
        DriveTable& table = driveTable();
        std::lock_guard<std::mutex> guard(table.lock);
        loadDrives(table);
        for (int i = 0; i < 26; ++i) {
            if (table.roots[i].empty())
                continue;
            std::vector<std::string> root = normalHostComponents(table.roots[i]);
            if (root.size() > components.size() || (bestDrive >= 0 && root.size() <= bestLength))
                continue;
            if (std::equal(root.begin(), root.end(), components.begin())) {
                bestDrive = i;
                bestLength = root.size();
            }
        }
    }
    if (bestDrive < 0)
        return std::string();

    std::string result;
    result += static_cast<char>('A' + bestDrive);
    result += ":\\";
    for (size_t i = bestLength; i < components.size(); ++i) {
        if (i > bestLength)
            result += '\\';
        result += Utf8ToAnsi(components[i]);
    }
    return result;
}

} // namespace platform
