// Version and system facts from the fixed version record and the host's /proc figures.
#include "platform/system/sysinfo.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr DWORD kMajorVersion = 4;
constexpr DWORD kMinorVersion = 0;
constexpr DWORD kBuildNumber = 1381;
constexpr uint64_t kClamp = 0x7FFFFFFF;
constexpr uintptr_t kMinimumAddress = 0x00010000;
constexpr uintptr_t kMaximumAddress = 0x7FFEFFFF;

DWORD clamped(uint64_t value)
{
    return static_cast<DWORD>(value < kClamp ? value : kClamp);
}

// One "Name: value kB" line of /proc/meminfo in bytes, or 0.
uint64_t memInfoBytes(const char* name)
{
    FILE* file = fopen("/proc/meminfo", "r");
    if (!file)
        return 0;
    char line[256];
    uint64_t bytes = 0;
    const size_t length = strlen(name);
    while (fgets(line, sizeof line, file)) {
        unsigned long long kilobytes = 0;
        if (strncmp(line, name, length) == 0 && line[length] == ':' && sscanf(line + length + 1, "%llu", &kilobytes) == 1) {
            bytes = static_cast<uint64_t>(kilobytes) * 1024;
            break;
        }
    }
    fclose(file);
    return bytes;
}

// Bytes this process maps (the first figure of /proc/self/statm, in pages).
uint64_t processMappedBytes()
{
    FILE* file = fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    unsigned long long pages = 0;
    if (fscanf(file, "%llu", &pages) != 1)
        pages = 0;
    fclose(file);
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

BOOL GetVersionEx(LPOSVERSIONINFO versionInfo)
{
    if (!versionInfo || versionInfo->dwOSVersionInfoSize < sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    versionInfo->dwMajorVersion = kMajorVersion;
    versionInfo->dwMinorVersion = kMinorVersion;
    versionInfo->dwBuildNumber = kBuildNumber;
    versionInfo->dwPlatformId = VER_PLATFORM_WIN32_NT;
    memset(versionInfo->szCSDVersion, 0, sizeof versionInfo->szCSDVersion);
    return TRUE;
}

DWORD GetVersion()
{
    return kMajorVersion | (kMinorVersion << 8) | (kBuildNumber << 16);
}

void GetSystemInfo(LPSYSTEM_INFO systemInfo)
{
    if (!systemInfo)
        return;
    memset(systemInfo, 0, sizeof *systemInfo);
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (processors < 1)
        processors = 1;
    const unsigned maskBits = 8 * sizeof(DWORD_PTR);
    systemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    systemInfo->dwPageSize = 4096;
    systemInfo->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(kMinimumAddress);
    systemInfo->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(kMaximumAddress);
    systemInfo->dwActiveProcessorMask = static_cast<unsigned long>(processors) >= maskBits
                                            ? ~static_cast<DWORD_PTR>(0)
                                            : (static_cast<DWORD_PTR>(1) << processors) - 1;
    systemInfo->dwNumberOfProcessors = static_cast<DWORD>(processors);
    systemInfo->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
    systemInfo->dwAllocationGranularity = 65536;
    systemInfo->wProcessorLevel = 5;
}

void GlobalMemoryStatus(LPMEMORYSTATUS buffer)
{
    if (!buffer)
        return;
    const uint64_t total = memInfoBytes("MemTotal");
    uint64_t available = memInfoBytes("MemAvailable");
    if (available > total)
        available = total;
    const uint64_t totalVirtual = kMaximumAddress + 1 - kMinimumAddress;
    const uint64_t mapped = processMappedBytes();
    buffer->dwLength = sizeof(MEMORYSTATUS);
    buffer->dwMemoryLoad = total ? static_cast<DWORD>((total - available) * 100 / total) : 0;
    buffer->dwTotalPhys = clamped(total);
    buffer->dwAvailPhys = clamped(available);
    buffer->dwTotalPageFile = clamped(total + memInfoBytes("SwapTotal"));
    buffer->dwAvailPageFile = clamped(available + memInfoBytes("SwapFree"));
    buffer->dwTotalVirtual = clamped(totalVirtual);
    buffer->dwAvailVirtual = clamped(mapped < totalVirtual ? totalVirtual - mapped : 0);
}
