#include "players/streamrec.h"

#include "platform/system/globalmem.h"
#include "platform/system/mmio.h"

#include <cstdio>
#include <cstring>

namespace {

HMMIO mmioOf(StrmHandle handle)
{
    return reinterpret_cast<HMMIO>(handle);
}

FILE* fileOf(StrmHandle handle)
{
    return reinterpret_cast<FILE*>(handle);
}

LONG strmMmioRead(StrmHandle handle, void* buffer, LONG count)
{
    return mmioRead(mmioOf(handle), static_cast<HPSTR>(buffer), count);
}

LONG strmMmioSeek(StrmHandle handle, int origin, LONG offset)
{
    const int whence = origin == 1 ? SEEK_CUR : (origin == 2 ? SEEK_END : SEEK_SET);
    return mmioSeek(mmioOf(handle), offset, whence);
}

LONG strmMmioWrite(StrmHandle handle, const void* buffer, LONG count)
{
    return mmioWrite(mmioOf(handle), static_cast<const char*>(buffer), count);
}

LONG strmCrtRead(StrmHandle handle, void* buffer, LONG count)
{
    if (count < 0)
        return -1;
    const size_t got = fread(buffer, 1, static_cast<size_t>(count), fileOf(handle));
    if (got == 0 && ferror(fileOf(handle)))
        return -1;
    return static_cast<LONG>(got);
}

LONG strmCrtSeek(StrmHandle handle, int origin, LONG offset)
{
    const int whence = origin == 1 ? SEEK_CUR : (origin == 2 ? SEEK_END : SEEK_SET);
    if (fseek(fileOf(handle), offset, whence) != 0)
        return -1;
    const long position = ftell(fileOf(handle));
    return position < 0 || position > 0x7FFFFFFF ? -1 : static_cast<LONG>(position);
}

LONG strmCrtWrite(StrmHandle handle, const void* buffer, LONG count)
{
    if (count < 0)
        return -1;
    const size_t put = fwrite(buffer, 1, static_cast<size_t>(count), fileOf(handle));
    return put == 0 && count > 0 ? -1 : static_cast<LONG>(put);
}

void setMmioProcedures(StreamRec* record, HMMIO mmio)
{
    record->handle = reinterpret_cast<StrmHandle>(mmio);
    record->read = strmMmioRead;
    record->seek = strmMmioSeek;
    record->write = strmMmioWrite;
}

bool openMmio(const void* source, int reading, StreamRec* record)
{
    if (record->flags & kStrmBorrowedHandle) {
        HMMIO mmio = static_cast<HMMIO>(const_cast<void*>(source));
        MMIOINFO info;
        if (mmio == nullptr || mmioGetInfo(mmio, &info, 0) != MMSYSERR_NOERROR)
            return false;
        setMmioProcedures(record, mmio);
        return true;
    }
    if (record->flags & kStrmMemory) {
        // Memory is only read in place; a block to write into is not offered here.
        HGLOBAL block = static_cast<HGLOBAL>(const_cast<void*>(source));
        if (!reading || block == nullptr)
            return false;
        const size_t size = GlobalSize(block);
        char* bytes = static_cast<char*>(GlobalLock(block));
        if (bytes == nullptr || size > 0x7FFFFFFF)
            return false;
        MMIOINFO info;
        memset(&info, 0, sizeof info);
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = bytes;
        info.cchBuffer = static_cast<LONG>(size);
        HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READWRITE);
        if (mmio == nullptr) {
            GlobalUnlock(block);
            return false;
        }
        record->memory = block;
        setMmioProcedures(record, mmio);
        return true;
    }
    if (source == nullptr)
        return false;
    const DWORD mode = reading ? MMIO_READ : (MMIO_CREATE | MMIO_READWRITE);
    HMMIO mmio = mmioOpen(static_cast<LPSTR>(const_cast<void*>(source)), nullptr, mode);
    if (mmio == nullptr)
        return false;
    setMmioProcedures(record, mmio);
    return true;
}

bool openCrt(const void* source, int reading, StreamRec* record)
{
    if (source == nullptr)
        return false;
    FILE* file = fopen(static_cast<const char*>(source), reading ? "rb" : "w+b");
    if (file == nullptr)
        return false;
    record->handle = reinterpret_cast<StrmHandle>(file);
    record->read = strmCrtRead;
    record->seek = strmCrtSeek;
    record->write = strmCrtWrite;
    return true;
}

} // namespace

int StrmOpen(const void* source, DWORD flags, int reading, StreamRec* record)
{
    if (record == nullptr)
        return 0;
    *record = StreamRec();
    record->flags = flags == kStrmMemory ? (kStrmMemory | kStrmKindMmio) : flags;
    bool opened = false;
    switch (record->flags & kStrmKindMask) {
    case kStrmKindMmio:
        opened = openMmio(source, reading, record);
        break;
    case kStrmKindCrt:
        opened = openCrt(source, reading, record);
        break;
    default:
        break;
    }
    if (!opened)
        return 0;
    record->startOffset = record->seek(record->handle, 1, 0);
    return 1;
}

void StrmClose(StreamRec* record)
{
    if (record == nullptr || record->handle == 0)
        return;
    if ((record->flags & kStrmKindMask) == kStrmKindCrt) {
        fclose(fileOf(record->handle));
    } else if (record->flags & kStrmBorrowedHandle) {
        record->keptHandle = record->handle;
    } else {
        mmioClose(mmioOf(record->handle), 0);
        if (record->memory != nullptr)
            GlobalUnlock(record->memory);
    }
    record->handle = 0;
}

HMMIO StrmCreateMemoryFile(LONG step)
{
    MMIOINFO info;
    std::memset(&info, 0, sizeof info);
    info.fccIOProc = FOURCC_MEM;
    info.cchBuffer = step;
    info.adwInfo[0] = static_cast<DWORD>(step);
    return mmioOpen(nullptr, &info, MMIO_READWRITE | MMIO_CREATE | MMIO_ALLOCBUF);
}

HGLOBAL StrmCopyToGlobal(HMMIO file)
{
    const LONG size = file != nullptr ? mmioSeek(file, 0, SEEK_END) : -1;
    if (size <= 0 || mmioSeek(file, 0, SEEK_SET) != 0)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(size));
    void* bytes = block != nullptr ? GlobalLock(block) : nullptr;
    const bool read = bytes != nullptr && mmioRead(file, static_cast<HPSTR>(bytes), size) == size;
    if (bytes != nullptr)
        GlobalUnlock(block);
    if (!read && block != nullptr) {
        GlobalFree(block);
        block = nullptr;
    }
    return block;
}
