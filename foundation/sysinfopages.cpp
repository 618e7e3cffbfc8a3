// The pages of the system information dialog, filled from the running system: the kernel
// (uname), /proc/cpuinfo and /proc/meminfo, the mounted file systems, the display, the
// program's own files and the shared libraries this process has loaded.
#include "foundation/sysinfo_internal.h"

#include "foundation/cfg.h"
#include "foundation/foundation_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/registry.h"
#include "platform/system/version.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <vector>

namespace {

enum : UINT {
    IDS_SYS_OS_OTHER = 20928,
    IDS_SYS_VERSION = 20929,
    IDS_SYS_BUILD = 20930,
    IDS_SYS_KERNEL = 20931,
    IDS_SYS_MEMORY = 20932, // 20932..20935: physical, available, paging file, available paging
    IDS_SYS_FPU_PRESENT = 20936,
    IDS_SYS_FPU_NONE = 20937,
    IDS_SYS_FILE_SYSTEM = 20938,
    IDS_SYS_WINDOWS_DIR = 20939,
    IDS_SYS_TEMP_DIR = 20940,
    IDS_SYS_UNKNOWN = 20941,
    IDS_SYS_NETWORK = 20942,
    IDS_SYS_RAM_DISK = 20943,
    IDS_SYS_PROCESSOR_OTHER = 20952,
    IDS_SYS_PROCESSORS = 20953,
    IDS_DSP_WIDTH = 20954,
    IDS_DSP_HEIGHT = 20955,
    IDS_DSP_MONO = 20956, // 20956..20960: 1, 4, 8, 15 or 16, other bits a pixel
    IDS_DSP_DRIVER = 20961,
    IDS_DSP_DRIVER_FILE = 20962,
    IDS_DSP_DRIVER_VERSION = 20963,
    IDS_DSP_FILE_SIZE = 20964,
    IDS_DSP_FILE_DATE = 20965,
    IDS_FILE_HEADING = 20967,
    IDS_FILE_LINE = 20968,
    IDS_PRN_HEADING = 20969,
    IDS_SYS_CDROM = 20981,
};

// The "key : value" lines of a /proc file.
std::vector<std::pair<std::string, std::string>> sysProcFields(const char* path)
{
    std::vector<std::pair<std::string, std::string>> fields;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        auto trim = [](std::string s) {
            size_t a = s.find_first_not_of(" \t");
            size_t b = s.find_last_not_of(" \t");
            return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        fields.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return fields;
}

// A /proc/meminfo figure in kilobytes, 0 when absent.
unsigned long sysMemInfo(const std::vector<std::pair<std::string, std::string>>& fields, const char* key)
{
    for (const auto& field : fields)
        if (field.first == key)
            return std::strtoul(field.second.c_str(), nullptr, 10);
    return 0;
}

// Pseudo file systems hold no files of the user and are left out of the list.
bool sysIsPseudoFileSystem(const std::string& type)
{
    static const std::set<std::string> pseudo = {
        "proc", "sysfs", "devpts", "devtmpfs", "cgroup", "cgroup2", "mqueue", "debugfs", "tracefs",
        "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "autofs", "binfmt_misc",
        "nsfs", "efivarfs", "rpc_pipefs", "selinuxfs"};
    return pseudo.count(type) != 0;
}

// The kind text of a mounted file system: network, compact disc, RAM disk, or none.
std::string sysFileSystemKind(const std::string& type)
{
    static const std::set<std::string> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuse.sshfs",
                                                  "afs", "ceph", "glusterfs"};
    if (network.count(type))
        return sysFormat(IDS_SYS_NETWORK);
    if (type == "iso9660" || type == "udf")
        return sysFormat(IDS_SYS_CDROM);
    if (type == "tmpfs" || type == "ramfs")
        return sysFormat(IDS_SYS_RAM_DISK);
    return std::string();
}

// Mount points come with blanks and a few other characters as octal escapes.
std::string sysUnescapeMount(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

void sysAddFileSystems(SysInfoSink& sink)
{
    std::ifstream mounts("/proc/self/mounts");
    std::string device, mountPoint, type, rest;
    std::set<std::string> seen;
    while (mounts >> device >> mountPoint >> type && std::getline(mounts, rest)) {
        mountPoint = sysUnescapeMount(mountPoint);
        if (sysIsPseudoFileSystem(type) || !seen.insert(mountPoint).second)
            continue;
        struct statvfs fs;
        if (statvfs(mountPoint.c_str(), &fs) != 0 || fs.f_blocks == 0)
            continue;
        // Free space in 64 bits: today's disks overflow a 32-bit byte count.
        unsigned long long freeKB = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize / 1024;
        sink.add(sysFormat(IDS_SYS_FILE_SYSTEM, mountPoint.c_str(), freeKB, sysFileSystemKind(type).c_str()), -1);
    }
}

// "major.minor.patch..." of a kernel release.
void sysParseRelease(const char* release, unsigned long* major, unsigned long* minor, unsigned long* patch)
{
    *major = *minor = *patch = 0;
    std::sscanf(release, "%lu.%lu.%lu", major, minor, patch);
}

// The day of a file time, in local time.
SYSTEMTIME sysLocalDay(const FILETIME& time)
{
    FILETIME local;
    SYSTEMTIME day = {};
    FileTimeToLocalFileTime(&time, &local);
    FileTimeToSystemTime(&local, &day);
    return day;
}

// The "FileVersion" text of the file's version record (first language and code page listed),
// or a single blank.
std::string sysFileVersion(const std::string& path)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSize(path.c_str(), &handle);
    if (size == 0)
        return " ";
    std::vector<BYTE> record(size);
    if (!GetFileVersionInfo(path.c_str(), handle, size, record.data()))
        return " ";
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(record.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4)
        return " ";
    WORD language, codePage;
    std::memcpy(&language, value, 2);
    std::memcpy(&codePage, static_cast<BYTE*>(value) + 2, 2);
    char name[64];
    std::snprintf(name, sizeof(name), "\\StringFileInfo\\%04x%04x\\FileVersion", language, codePage);
    if (!VerQueryValue(record.data(), name, &value, &length) || length == 0)
        return " ";
    return std::string(static_cast<const char*>(value));
}

void sysAddFileLine(SysInfoSink& sink, const std::string& name, const std::string& version, const SYSTEMTIME& day,
                    unsigned long long size)
{
    sink.add(sysFormat(IDS_FILE_LINE, name.c_str(), version.c_str(), day.wMonth, day.wDay, day.wYear,
                       static_cast<unsigned long>(size)),
             -2);
}

// The plain files of folder matching pattern (attributes nothing but read-only and archive).
void sysAddFolderFiles(SysInfoSink& sink, const std::string& folder, const char* pattern)
{
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    const DWORD plain = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL;
    do {
        if (data.dwFileAttributes & ~plain)
            continue;
        unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        sysAddFileLine(sink, data.cFileName, sysFileVersion(folder + data.cFileName), sysLocalDay(data.ftLastWriteTime),
                       size);
    } while (FindNextFile(find, &data));
    FindClose(find);
}

std::string sysRegistryText(HKEY root, const char* path, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::string();
    char buffer[MAX_PATH] = {};
    DWORD size = sizeof(buffer) - 1;
    DWORD type = 0;
    LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer) : std::string();
}

} // namespace

std::string sysFormat(UINT id, ...)
{
    char format[512];
    fndLoadString(id, format, sizeof(format));
    va_list args;
    va_start(args, id);
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

void sysFillSystemPage(SysInfoSink& sink)
{
    struct utsname names = {};
    uname(&names);
    std::string system = std::string(names.sysname) + " " + names.release;
    sink.add(sysFormat(IDS_SYS_OS_OTHER, system.c_str()), -1);
    unsigned long major, minor, patch;
    sysParseRelease(names.release, &major, &minor, &patch);
    sink.add(sysFormat(IDS_SYS_VERSION, major, minor), -1);
    sink.add(sysFormat(IDS_SYS_BUILD, patch), -1);
    sink.add(sysFormat(IDS_SYS_KERNEL, names.version), -1);

    std::string model = names.machine;
    unsigned long processors = 0;
    bool fpu = false;
    for (const auto& field : sysProcFields("/proc/cpuinfo")) {
        if (field.first == "processor")
            ++processors;
        else if ((field.first == "model name" || field.first == "cpu model") && model == names.machine)
            model = field.second;
        else if (field.first == "fpu")
            fpu = fpu || field.second == "yes";
        else if (field.first == "Features" || field.first == "flags")
            fpu = fpu || (" " + field.second + " ").find(" fp") != std::string::npos;
    }
    sink.add(sysFormat(IDS_SYS_PROCESSOR_OTHER, model.c_str()), -1);
    sink.add(sysFormat(IDS_SYS_PROCESSORS, processors ? processors : 1ul), -1);
    sink.add(sysFormat(fpu ? IDS_SYS_FPU_PRESENT : IDS_SYS_FPU_NONE), -1);

    auto memory = sysProcFields("/proc/meminfo");
    unsigned long available = sysMemInfo(memory, "MemAvailable");
    const unsigned long figures[4] = {sysMemInfo(memory, "MemTotal"),
                                      available ? available : sysMemInfo(memory, "MemFree"),
                                      sysMemInfo(memory, "SwapTotal"), sysMemInfo(memory, "SwapFree")};
    for (int i = 0; i < 4; ++i)
        sink.add(sysFormat(IDS_SYS_MEMORY + i, figures[i]), -1);

    sysAddFileSystems(sink);
    char folder[MAX_PATH];
    GetWindowsDirectory(folder, sizeof(folder));
    sink.add(sysFormat(IDS_SYS_WINDOWS_DIR, folder), -1);
    GetTempPath(sizeof(folder), folder);
    sink.add(sysFormat(IDS_SYS_TEMP_DIR, folder), -1);
}

void sysFillDisplayPage(SysInfoSink& sink)
{
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!display)
        return;
    const char* classKey = "System\\CurrentControlSet\\Services\\Class\\Display\\0000";
    std::string description = sysRegistryText(HKEY_LOCAL_MACHINE, classKey, "DriverDesc");
    std::string driver = sysRegistryText(HKEY_LOCAL_MACHINE, (std::string(classKey) + "\\DEFAULT").c_str(), "drv");
    std::string unknown = sysFormat(IDS_SYS_UNKNOWN);
    sink.add(sysFormat(IDS_DSP_DRIVER, description.empty() ? unknown.c_str() : description.c_str()), -1);
    sink.add(sysFormat(IDS_DSP_DRIVER_FILE, driver.empty() ? unknown.c_str() : driver.c_str()), -1);
    int version = GetDeviceCaps(display, DRIVERVERSION);
    sink.add(sysFormat(IDS_DSP_DRIVER_VERSION, (version >> 8) & 0xFF, version & 0xFF), -1);
    if (!driver.empty()) {
        char system[MAX_PATH];
        GetSystemDirectory(system, sizeof(system));
        std::string path = std::string(system) + "\\" + driver;
        WIN32_FIND_DATA data;
        HANDLE find = FindFirstFile(path.c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            FindClose(find);
            sink.add(sysFormat(IDS_DSP_FILE_SIZE, static_cast<unsigned long>(data.nFileSizeLow)), -1);
            SYSTEMTIME day = sysLocalDay(data.ftLastWriteTime);
            struct tm when = {};
            when.tm_year = day.wYear - 1900;
            when.tm_mon = day.wMonth - 1;
            when.tm_mday = day.wDay;
            when.tm_hour = day.wHour;
            when.tm_min = day.wMinute;
            when.tm_sec = day.wSecond;
            when.tm_wday = day.wDayOfWeek;
            char text[32];
            std::strftime(text, sizeof(text), "%a %b %e %H:%M:%S %Y", &when); // asctime without its line end
            sink.add(sysFormat(IDS_DSP_FILE_DATE, text), -1);
        }
    }
    sink.add(sysFormat(IDS_DSP_WIDTH, GetDeviceCaps(display, HORZRES)), -1);
    sink.add(sysFormat(IDS_DSP_HEIGHT, GetDeviceCaps(display, VERTRES)), -1);
    int bits = GetDeviceCaps(display, BITSPIXEL) * GetDeviceCaps(display, PLANES);
    UINT colours = bits == 1 ? 0 : bits == 4 ? 1 : bits == 8 ? 2 : (bits == 15 || bits == 16) ? 3 : 4;
    sink.add(sysFormat(IDS_DSP_MONO + colours), -1);
    DeleteDC(display);
}

void sysFillPrintersPage(SysInfoSink& sink)
{
    // FIXME: the printers of the print layer belong here once it can list them; until then the
    // page holds its heading only.
    sink.add(sysFormat(IDS_PRN_HEADING), 0);
}

void sysFillProgramsPage(SysInfoSink& sink)
{
    char folder[MAX_PATH];
    CfgGetProgramsDir(folder, sizeof(folder));
    std::string programs = folder;
    if (!programs.empty() && programs.back() != '\\')
        programs += '\\';
    // The program's files: executables and libraries as named on the original platform, and
    // the resource libraries and shared objects that stand for them here.
    for (const char* pattern : {"*.exe", "*.dll", "*.res", "*.so"})
        sysAddFolderFiles(sink, programs, pattern);
    sink.add(sysFormat(IDS_FILE_HEADING), 0);
}

void sysFillLibrariesPage(SysInfoSink& sink)
{
    // The shared libraries of the system are the ones this process has mapped.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::set<std::string> seen;
    while (std::getline(maps, line)) {
        size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        std::string path = line.substr(slash);
        std::string name = path.substr(path.rfind('/') + 1);
        if (name.find(".so") == std::string::npos || !seen.insert(path).second)
            continue;
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        time_t seconds = info.st_mtime;
        struct tm local = {};
        localtime_r(&seconds, &local);
        SYSTEMTIME day = {};
        day.wYear = static_cast<WORD>(local.tm_year + 1900);
        day.wMonth = static_cast<WORD>(local.tm_mon + 1);
        day.wDay = static_cast<WORD>(local.tm_mday);
        sysAddFileLine(sink, name, " ", day, static_cast<unsigned long long>(info.st_size));
    }
    sink.add(sysFormat(IDS_FILE_HEADING), 0);
}
