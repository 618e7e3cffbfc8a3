// The I/O procedure "OTMP" of temporary storage: views kept inside their window, registered
// handles shared, and temporary files moved elsewhere when a write runs out of room.
#include "foundation/foundation_internal.h"

#include "foundation/mmioutil.h"
#include "platform/system/files.h"
#include "platform/system/mmio.h"

namespace {

constexpr int kTioKindMmio = 3;

// What the extra words of a handle's MMIOINFO say about its block.
struct TioBlock {
    int id;
    int kind;
    bool view;
    LONG windowOffset;
    LONG windowSize;
};

TioBlock tioBlock(const MMIOINFO& info)
{
    TioBlock block;
    block.id = static_cast<int>(info.adwInfo[0] & 0xFFFF);
    block.kind = static_cast<int>((info.adwInfo[0] >> 16) & 0xFF);
    block.view = ((info.adwInfo[0] >> 24) & 0xFF) != 0;
    block.windowOffset = block.view ? static_cast<LONG>(info.adwInfo[2]) : 0;
    block.windowSize = block.view ? static_cast<LONG>(info.dwReserved1) : 0;
    return block;
}

// The second extra word holds the underlying handle: a file HANDLE for kinds 1 and 2, the
// registered HMMIO for kind 3. Both are ids below 2^32 on this platform.
HANDLE tioFile(const MMIOINFO& info)
{
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(info.adwInfo[1]));
}

HMMIO tioMmio(const MMIOINFO& info)
{
    return reinterpret_cast<HMMIO>(static_cast<uintptr_t>(info.adwInfo[1]));
}

void tioSetFile(MMIOINFO& info, HANDLE file)
{
    info.adwInfo[1] = static_cast<DWORD>(reinterpret_cast<uintptr_t>(file));
}

LRESULT tioOpen(MMIOINFO& info, const TioBlock& block, LPCSTR fileName)
{
    info.lDiskOffset = block.windowOffset;
    if (block.kind == kTioKindMmio)
        return MMSYSERR_NOERROR;
    DWORD access = GENERIC_READ;
    if ((info.dwFlags & MMIO_RWMODE) == MMIO_WRITE)
        access = GENERIC_WRITE;
    else if ((info.dwFlags & MMIO_RWMODE) == MMIO_READWRITE)
        access = GENERIC_READ | GENERIC_WRITE;
    // A new temporary file is created exclusively: never an existing file or link.
    DWORD disposition = (info.dwFlags & MMIO_CREATE) ? CREATE_NEW : OPEN_EXISTING;
    HANDLE file = CreateFile(fileName, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return MMIOERR_CANNOTOPEN;
    tioSetFile(info, file);
    return MMSYSERR_NOERROR;
}

LRESULT tioRead(MMIOINFO& info, const TioBlock& block, char* buffer, LONG count)
{
    if (block.view) {
        LONG left = block.windowOffset + block.windowSize - info.lDiskOffset;
        if (count > left)
            count = left > 0 ? left : 0;
    }
    if (count <= 0)
        return 0;
    LONG got = -1;
    if (block.kind == kTioKindMmio) {
        HMMIO mmio = tioMmio(info);
        if (mmioSeek(mmio, info.lDiskOffset, SEEK_SET) == info.lDiskOffset)
            got = mmioRead(mmio, buffer, count);
    } else {
        HANDLE file = tioFile(info);
        DWORD read = 0;
        if (SetFilePointer(file, info.lDiskOffset, nullptr, FILE_BEGIN) == static_cast<DWORD>(info.lDiskOffset) &&
            ReadFile(file, buffer, static_cast<DWORD>(count), &read, nullptr))
            got = static_cast<LONG>(read);
    }
    if (got > 0)
        info.lDiskOffset += got;
    return got;
}

LRESULT tioWrite(MMIOINFO& info, const TioBlock& block, const char* data, LONG count)
{
    if (block.kind == kTioKindMmio || count < 0)
        return -1;
    HANDLE file = tioFile(info);
    if (SetFilePointer(file, info.lDiskOffset, nullptr, FILE_BEGIN) != static_cast<DWORD>(info.lDiskOffset))
        return -1;
    DWORD written = 0;
    WriteFile(file, data, static_cast<DWORD>(count), &written, nullptr);
    LONG total = static_cast<LONG>(written);
    if (total < count) {
        // Out of room: the file moves to another temporary directory, where the rest goes.
        LONG at = info.lDiskOffset + total;
        if (tmpRelocateFile(block.id, &file, at, data + total, count - total)) {
            tioSetFile(info, file);
            total = count;
        }
    }
    info.lDiskOffset += total;
    return total > 0 || count == 0 ? total : -1;
}

LRESULT tioSeek(MMIOINFO& info, const TioBlock& block, LONG offset, int origin)
{
    LONG base;
    switch (origin) {
    case SEEK_SET:
        base = block.windowOffset;
        break;
    case SEEK_CUR:
        base = info.lDiskOffset;
        break;
    case SEEK_END:
        if (block.view)
            base = block.windowOffset + block.windowSize;
        else if (block.kind == kTioKindMmio)
            base = MmioGetSize(tioMmio(info));
        else
            base = static_cast<LONG>(GetFileSize(tioFile(info), nullptr));
        break;
    default:
        return -1;
    }
    LONG target = base + offset;
    if (base < 0 || target < block.windowOffset)
        return -1;
    info.lDiskOffset = target;
    return target - block.windowOffset;
}

} // namespace

LRESULT tmpIOProcedure(LPSTR infoBytes, UINT message, LPARAM param1, LPARAM param2)
{
    MMIOINFO& info = *reinterpret_cast<LPMMIOINFO>(infoBytes);
    TioBlock block = tioBlock(info);
    switch (message) {
    case MMIOM_OPEN:
        return tioOpen(info, block, reinterpret_cast<LPCSTR>(param1));
    case MMIOM_CLOSE:
        if (block.kind == kTioKindMmio)
            return MMSYSERR_NOERROR;
        return CloseHandle(tioFile(info)) ? MMSYSERR_NOERROR : MMIOERR_CANNOTCLOSE;
    case MMIOM_READ:
        return tioRead(info, block, reinterpret_cast<char*>(param1), static_cast<LONG>(param2));
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH:
        return tioWrite(info, block, reinterpret_cast<const char*>(param1), static_cast<LONG>(param2));
    case MMIOM_SEEK:
        return tioSeek(info, block, static_cast<LONG>(param1), static_cast<int>(param2));
    case MMIOM_RENAME:
        return MoveFile(reinterpret_cast<LPCSTR>(param1), reinterpret_cast<LPCSTR>(param2)) ? MMSYSERR_NOERROR
                                                                                                  : MMIOERR_CANNOTWRITE;
    default:
        return 0;
    }
}
