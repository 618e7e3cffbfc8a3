// Folder queries: current, full path, temporary, configuration, Windows and system folders,
// temporary file names, free space and drive kinds.
#include "platform/system/files_internal.h"

#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace platform {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string currentHostFolder()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// Creates a host folder and any missing parents, new ones with `mode`; true when it exists.
bool makeFolders(const std::string& path, mode_t mode)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    std::string parent = FileHostFolder(path);
    if (parent != path && !makeFolders(parent, mode))
        return false;
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

// A folder only this user may enter: a real folder (not a link) owned by the user; access by
// others is taken away.
bool makePrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    return (info.st_mode & 077) == 0 || chmod(path.c_str(), 0700) == 0;
}

std::string temporaryHostFolder()
{
    std::string chosen = environment("VISTELLE_TEMP");
    if (!chosen.empty()) {
        if (makeFolders(chosen, 0700))
            return chosen;
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::string();
    }
    std::string runtime = environment("XDG_RUNTIME_DIR");
    struct stat info;
    std::string folder = !runtime.empty() && runtime[0] == '/' && stat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
                             ? runtime + "/vistelle"
                             : "/tmp/vistelle-" + std::to_string(geteuid());
    if (!makePrivateFolder(folder)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::string();
    }
    return folder;
}

} // namespace

std::string TempHostFolder()
{
    return temporaryHostFolder();
}

int ScratchFileOpen(const char* prefix)
{
    const std::string folder = temporaryHostFolder();
    if (folder.empty())
        return -1;
    std::string pattern = folder + "/" + (prefix ? prefix : "") + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int file = mkostemp(name.data(), O_CLOEXEC);
    if (file < 0) {
        SetLastError(ErrorFromErrno(errno));
        return -1;
    }
    unlink(name.data());
    return file;
}

namespace {

// Moves length bytes between a scratch file and memory at an offset, resuming short transfers.
template <typename Byte, typename Transfer>
bool transferAt(Byte* bytes, size_t length, uint64_t offset, Transfer transfer)
{
    while (length > 0) {
        const ssize_t moved = transfer(bytes, length, static_cast<off_t>(offset));
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        bytes += moved;
        length -= static_cast<size_t>(moved);
        offset += static_cast<uint64_t>(moved);
    }
    return true;
}

} // namespace

bool ScratchFileWriteAt(int file, const void* data, size_t length, uint64_t offset)
{
    return transferAt(static_cast<const uint8_t*>(data), length, offset,
                      [file](const uint8_t* bytes, size_t count, off_t at) { return pwrite(file, bytes, count, at); });
}

bool ScratchFileReadAt(int file, void* buffer, size_t length, uint64_t offset)
{
    return transferAt(static_cast<uint8_t*>(buffer), length, offset,
                      [file](uint8_t* bytes, size_t count, off_t at) { return pread(file, bytes, count, at); });
}

void ScratchFileClose(int file)
{
    if (file >= 0)
        close(file);
}

namespace {

// The host folder's Windows-style name; empty with ERROR_PATH_NOT_FOUND when no drive holds it.
// An empty host path keeps the error its maker set.
std::string windowsName(const std::string& host)
{
    if (host.empty())
        return host;
    std::string name = PathFromHost(host);
    if (name.empty())
        SetLastError(ERROR_PATH_NOT_FOUND);
    return name;
}

std::string withBackslash(std::string path)
{
    if (path.empty() || !PathIsSeparator(path.back()))
        path += '\\';
    return path;
}

// The Windows folder stand-in, or the system folder inside it.
UINT standInFolder(LPSTR buffer, UINT size, bool system)
{
    std::string home = ConfigHomeHost();
    if (home.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::string folder = home + (system ? "/windows/system" : "/windows");
    if (!makeFolders(folder, 0700)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::string name = windowsName(folder);
    return name.empty() ? 0 : FileCopyOut(name, buffer, size);
}

// The host path for a disk query (null or empty: the current folder).
std::string diskHostPath(LPCSTR path)
{
    if (!path || !*path)
        return currentHostFolder();
    return FileHostPath(path);
}

bool diskFigures(LPCSTR path, struct statvfs* figures)
{
    std::string host = diskHostPath(path);
    if (host.empty())
        return false;
    if (statvfs(host.c_str(), figures) != 0) {
        FileSetPathError(errno, host);
        return false;
    }
    return true;
}

// Numbers for GetTempFileName start at a different place in each process, so that two
// processes seldom try the same names.
std::atomic<unsigned> g_nextTempNumber{static_cast<unsigned>(time(nullptr)) ^ (static_cast<unsigned>(getpid()) << 4)};

} // namespace

namespace {

std::string userHome()
{
    std::string user = environment("HOME");
    if (user.empty()) {
        if (const passwd* entry = getpwuid(geteuid()))
            user = entry->pw_dir;
    }
    return user;
}

} // namespace

std::string ConfigHomeHost()
{
    std::string home = environment("VISTELLE_CONFIG_HOME");
    if (home.empty()) {
        std::string xdg = environment("XDG_CONFIG_HOME");
        if (!xdg.empty() && xdg[0] == '/') {
            home = xdg + "/vistelle";
        } else {
            const std::string user = userHome();
            if (user.empty())
                return std::string();
            home = user + "/.config/vistelle";
        }
    }
    return makeFolders(home, 0700) ? home : std::string();
}

std::string PersonalHostFolder()
{
    const std::string user = userHome();
    if (user.empty())
        return std::string();
    struct stat info{};
    const std::string documents = user + "/Documents";
    return stat(documents.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? documents : user;
}

} // namespace platform

DWORD GetFullPathName(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    if (filePart)
        *filePart = nullptr;
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string name = fileName;
    char drive = 0;
    size_t start = 0;
    if (name.size() >= 2 && name[1] == ':' && platform::AnsiToUpper(static_cast<unsigned char>(name[0])) >= 'A' &&
        platform::AnsiToUpper(static_cast<unsigned char>(name[0])) <= 'Z') {
        drive = static_cast<char>(platform::AnsiToUpper(static_cast<unsigned char>(name[0])));
        start = 2;
    }
    bool absolute = start < name.size() && platform::PathIsSeparator(name[start]);

    std::vector<std::string> components;
    std::string current = platform::PathFromHost(platform::currentHostFolder());
    if (!absolute && !current.empty() && (drive == 0 || drive == current[0])) {
        drive = current[0];
        std::string rest = current.substr(3);
        size_t from = 0;
        while (from < rest.size()) {
            size_t to = rest.find('\\', from);
            if (to == std::string::npos)
                to = rest.size();
            components.push_back(rest.substr(from, to - from));
            from = to + 1;
        }
    } else if (drive == 0) {
        drive = current.empty() ? 'C' : current[0];
    }

    std::string part;
    for (size_t i = start; i <= name.size(); ++i) {
        if (i < name.size() && !platform::PathIsSeparator(name[i])) {
            part += name[i];
            continue;
        }
        if (part == "..") {
            if (!components.empty())
                components.pop_back();
        } else if (!part.empty() && part != ".") {
            components.push_back(part);
        }
        part.clear();
    }

    std::string full = std::string(1, drive) + ":\\";
    for (size_t i = 0; i < components.size(); ++i)
        full += (i ? "\\" : "") + components[i];
    bool trailing = platform::PathIsSeparator(name.back()) && !components.empty();
    if (trailing)
        full += '\\';
    DWORD result = platform::FileCopyOut(full, buffer, size);
    if (filePart && result < size && !trailing && !components.empty())
        *filePart = buffer + full.size() - components.back().size();
    return result;
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer)
{
    std::string name = platform::windowsName(platform::currentHostFolder());
    return name.empty() ? 0 : platform::FileCopyOut(name, buffer, size);
}

BOOL SetCurrentDirectory(LPCSTR pathName)
{
    std::string host = platform::FileHostPath(pathName);
    if (host.empty())
        return FALSE;
    if (chdir(host.c_str()) != 0) {
        if (errno == ENOTDIR)
            SetLastError(ERROR_DIRECTORY);
        else
            platform::FileSetPathError(errno, host);
        return FALSE;
    }
    return TRUE;
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size)
{
    return platform::standInFolder(buffer, size, false);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size)
{
    return platform::standInFolder(buffer, size, true);
}

DWORD GetTempPath(DWORD size, LPSTR buffer)
{
    std::string name = platform::windowsName(platform::temporaryHostFolder());
    return name.empty() ? 0 : platform::FileCopyOut(platform::withBackslash(name), buffer, size);
}

UINT GetTempFileName(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName)
{
    if (!pathName || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = platform::withBackslash(pathName);
    std::string prefix = prefixString ? std::string(prefixString).substr(0, 3) : std::string();
    auto fileName = [&prefix](UINT number) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", number & 0xFFFF);
        return prefix + hex + ".TMP";
    };
    auto deliver = [&](UINT number) -> UINT {
        std::string full = folder + fileName(number);
        if (full.size() >= MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        platform::FileCopyOut(full, tempFileName, MAX_PATH);
        return number;
    };
    if (unique != 0)
        return deliver(unique & 0xFFFF);

    std::string host = platform::FileHostPath(pathName);
    struct stat info;
    bool exists = !host.empty() && stat(host.c_str(), &info) == 0;
    if (!exists || !S_ISDIR(info.st_mode)) {
        SetLastError(exists ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
        return 0;
    }
    if ((folder + fileName(1)).size() >= MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    for (unsigned tries = 0; tries < 0x10000; ++tries) {
        UINT number = platform::g_nextTempNumber.fetch_add(1) & 0xFFFF;
        if (number == 0)
            continue;
        std::string candidate = (host == "/" ? "/" : host + "/") + platform::AnsiToUtf8(fileName(number));
        int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            return deliver(number);
        }
        if (errno != EEXIST) {
            platform::FileSetPathError(errno, candidate);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

BOOL GetDiskFreeSpace(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                      LPDWORD totalClusters)
{
    struct statvfs figures;
    if (!platform::diskFigures(rootPath, &figures))
        return FALSE;
    const uint64_t sector = 512;
    uint64_t unit = figures.f_frsize ? figures.f_frsize : figures.f_bsize;
    uint64_t cluster = unit < sector ? sector : unit / sector * sector;
    uint64_t cap = 0x7FFFFFFFULL / cluster;
    uint64_t freeCount = figures.f_bavail * unit / cluster;
    uint64_t totalCount = figures.f_blocks * unit / cluster;
    if (sectorsPerCluster)
        *sectorsPerCluster = static_cast<DWORD>(cluster / sector);
    if (bytesPerSector)
        *bytesPerSector = static_cast<DWORD>(sector);
    if (freeClusters)
        *freeClusters = static_cast<DWORD>(freeCount < cap ? freeCount : cap);
    if (totalClusters)
        *totalClusters = static_cast<DWORD>(totalCount < cap ? totalCount : cap);
    return TRUE;
}

BOOL GetDiskFreeSpaceEx(LPCSTR directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                        ULARGE_INTEGER* totalFreeBytes)
{
    struct statvfs figures;
    if (!platform::diskFigures(directory, &figures))
        return FALSE;
    uint64_t unit = figures.f_frsize ? figures.f_frsize : figures.f_bsize;
    if (freeToCaller)
        freeToCaller->QuadPart = figures.f_bavail * unit;
    if (totalBytes)
        totalBytes->QuadPart = figures.f_blocks * unit;
    if (totalFreeBytes)
        totalFreeBytes->QuadPart = figures.f_bfree * unit;
    return TRUE;
}

UINT GetDriveType(LPCSTR rootPath)
{
    char drive = 0;
    if (rootPath && rootPath[0] && rootPath[1] == ':')
        drive = rootPath[0];
    else
        drive = platform::PathCurrentDrive();
    std::string root = drive ? platform::PathDriveRoot(drive) : std::string();
    struct statfs figures;
    if (root.empty() || statfs(root.c_str(), &figures) != 0)
        return DRIVE_NO_ROOT_DIR;
    switch (static_cast<unsigned long>(figures.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x01021997: // 9P
    case 0x5346414F: // AFS
    case 0x564C:     // NCP
        return DRIVE_REMOTE;
    case 0x9660:     // ISO 9660
    case 0x15013346: // UDF
        return DRIVE_CDROM;
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
        return DRIVE_RAMDISK;
    default:
        return DRIVE_FIXED;
    }
}
