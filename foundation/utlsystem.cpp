// Memory, palette, disk and platform helpers.
#include "foundation/util.h"

#include "platform/gdi/gdi.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"
#include "platform/system/sysinfo.h"

#include <cmath>
#include <cstring>

namespace {

constexpr DWORD kUsyMaxGlobalBlock = 16711680; // 255 x 65536

// The version record, read once.
struct UsyVersion {
    bool read = false;
    bool valid = false;
    OSVERSIONINFO info = {};
};

UsyVersion& usyVersion()
{
    static UsyVersion version;
    return version;
}

} // namespace

HGLOBAL UtlGlobalAllocRetry(UINT flags, DWORD* size)
{
    DWORD wanted = *size > kUsyMaxGlobalBlock ? kUsyMaxGlobalBlock : *size;
    HGLOBAL block = nullptr;
    while (wanted != 0) {
        block = GlobalAlloc(flags, wanted);
        if (block)
            break;
        wanted = static_cast<DWORD>(static_cast<ULONGLONG>(wanted) * 3 / 4);
    }
    *size = wanted;
    return block;
}

HPALETTE UtlCreateCubePalette(int count)
{
    int side = static_cast<int>(std::pow(static_cast<double>(count - 20), 1.0 / 3.0));
    // The floating-point root of a perfect cube can fall just short of it.
    while ((side + 1) * (side + 1) * (side + 1) <= count - 20)
        ++side;
    int greys = count - 20 - side * side * side;
    if (greys > 256)
        greys = 256;
    if (side < 2 || greys == 1 || greys < 0)
        return nullptr;
    int entries = side * side * side + greys;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * entries);
    if (!block)
        return nullptr;
    LOGPALETTE* palette = static_cast<LOGPALETTE*>(GlobalLock(block));
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(entries);
    PALETTEENTRY* entry = palette->palPalEntry;
    for (int r = 0; r < side; ++r) {
        for (int g = 0; g < side; ++g) {
            for (int b = 0; b < side; ++b, ++entry) {
                entry->peRed = static_cast<BYTE>(r * 255 / (side - 1));
                entry->peGreen = static_cast<BYTE>(g * 255 / (side - 1));
                entry->peBlue = static_cast<BYTE>(b * 255 / (side - 1));
                entry->peFlags = PC_NOCOLLAPSE;
            }
        }
    }
    for (int i = 0; i < greys; ++i, ++entry) {
        BYTE level = static_cast<BYTE>(i * 255 / (greys - 1));
        entry->peRed = entry->peGreen = entry->peBlue = level;
        entry->peFlags = PC_NOCOLLAPSE;
    }
    HPALETTE result = CreatePalette(palette);
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

ULONGLONG UtlGetDiskFreeSpace(LPCSTR path, LPSTR letter)
{
    char drive;
    if (path && path[0]) {
        drive = path[0];
    } else {
        char current[MAX_PATH];
        DWORD length = GetCurrentDirectory(MAX_PATH, current);
        if (length == 0 || length >= MAX_PATH)
            return 0;
        drive = current[0];
    }
    if (letter)
        *letter = drive;
    char root[4];
    UtlDriveRoot(drive, root);
    if (!root[0])
        return 0;
    // The free space is counted in 64 bits: a 32-bit product wraps on today's disks.
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceEx(root, &available, nullptr, nullptr))
        return 0;
    return available.QuadPart;
}

int UtlGetDriveType(int drive)
{
    char root[4];
    UtlDriveRoot(static_cast<char>('A' + drive), root);
    switch (GetDriveType(root)) {
    case DRIVE_REMOVABLE:
        return 1;
    case DRIVE_FIXED:
        return 2;
    case DRIVE_REMOTE:
        return 3;
    case DRIVE_CDROM:
        return 4;
    case DRIVE_RAMDISK:
        return 6;
    default:
        return 0;
    }
}

int UtlIsWindows4()
{
    UsyVersion& version = usyVersion();
    if (!version.read) {
        version.read = true;
        version.info.dwOSVersionInfoSize = sizeof version.info;
        version.valid = GetVersionEx(&version.info) != FALSE;
    }
    if (!version.valid)
        return 1;
    const OSVERSIONINFO& info = version.info;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return 1;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT)
        return info.dwMajorVersion > 3 || (info.dwMajorVersion == 3 && info.dwMinorVersion > 51) ? 1 : 0;
    return 0;
}
