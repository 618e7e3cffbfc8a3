// Multimedia file I/O: the handle table, buffering, RIFF chunks and the built-in procedures.
#include "platform/system/mmio.h"

#include "platform/system/files_internal.h"
#include "platform/system/littleendian.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// An open handle. The procedures get &info; the built-in ones find the rest of the record
// behind it (info is the first member of a standard-layout record).
struct MmioFile {
    MMIOINFO info {};
    std::vector<char> ownBuffer;
    LONG procPosition = 0; // where the procedure stands, in the handle's positions
    // FOURCC_MEM: the memory file.
    char* memory = nullptr;
    LONG memorySize = 0;
    LONG memoryPosition = 0;
    bool memoryOwned = false;
    std::vector<char> memoryBlock;
};

struct InstalledProc {
    FOURCC code;
    LPMMIOPROC procedure;
};

struct MmioTable {
    std::mutex lock;
    std::map<uintptr_t, std::unique_ptr<MmioFile>> files;
    std::vector<InstalledProc> procedures; // latest last
    uintptr_t next = 0x100;
};

MmioTable& mmioTable()
{
    static MmioTable table;
    return table;
}

MmioFile* fileOf(LPSTR info)
{
    return reinterpret_cast<MmioFile*>(info);
}

// Built-in procedure for host files.
LRESULT dosProcedure(LPSTR infoBytes, UINT message, LPARAM param1, LPARAM param2)
{
    LPMMIOINFO info = reinterpret_cast<LPMMIOINFO>(infoBytes);
    const int fd = static_cast<int>(info->adwInfo[0]);
    switch (message) {
    case MMIOM_OPEN: {
        const std::string host = platform::PathToHost(reinterpret_cast<const char*>(param1));
        if (host.empty())
            return MMIOERR_PATHNOTFOUND;
        if (info->dwFlags & MMIO_EXIST)
            return access(host.c_str(), F_OK) == 0 ? MMSYSERR_NOERROR : MMIOERR_FILENOTFOUND;
        if (info->dwFlags & MMIO_DELETE)
            return unlink(host.c_str()) == 0 ? MMSYSERR_NOERROR
                                             : (errno == ENOENT ? MMIOERR_FILENOTFOUND : MMIOERR_ACCESSDENIED);
        int mode = O_RDONLY;
        if ((info->dwFlags & MMIO_RWMODE) == MMIO_WRITE)
            mode = O_WRONLY;
        else if ((info->dwFlags & MMIO_RWMODE) == MMIO_READWRITE)
            mode = O_RDWR;
        if (info->dwFlags & MMIO_CREATE)
            mode |= O_CREAT | O_TRUNC;
        const int opened = open(host.c_str(), mode | O_CLOEXEC, 0644);
        if (opened < 0) {
            switch (errno) {
            case ENOENT: return (info->dwFlags & MMIO_CREATE) ? MMIOERR_PATHNOTFOUND : MMIOERR_FILENOTFOUND;
            case EACCES:
            case EPERM:
            case EROFS: return MMIOERR_ACCESSDENIED;
            case EMFILE:
            case ENFILE: return MMIOERR_TOOMANYOPENFILES;
            default: return MMIOERR_CANNOTOPEN;
            }
        }
        info->adwInfo[0] = static_cast<DWORD>(opened);
        info->lDiskOffset = 0;
        return MMSYSERR_NOERROR;
    }
    case MMIOM_CLOSE:
        return close(fd) == 0 ? MMSYSERR_NOERROR : MMIOERR_CANNOTCLOSE;
    case MMIOM_READ: {
        const ssize_t got = read(fd, reinterpret_cast<void*>(param1), static_cast<size_t>(param2));
        if (got < 0)
            return -1;
        info->lDiskOffset += static_cast<LONG>(got);
        return got;
    }
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH: {
        const char* data = reinterpret_cast<const char*>(param1);
        size_t done = 0;
        if (!platform::FileWriteAll(fd, data, param2 > 0 ? static_cast<size_t>(param2) : 0, &done))
            return done ? static_cast<LRESULT>(done) : -1;
        info->lDiskOffset += static_cast<LONG>(done);
        return static_cast<LRESULT>(done);
    }
    case MMIOM_SEEK: {
        const off_t reached = lseek(fd, static_cast<off_t>(param1), static_cast<int>(param2));
        if (reached < 0 || reached > LONG_MAX)
            return -1;
        info->lDiskOffset = static_cast<LONG>(reached);
        return reached;
    }
    case MMIOM_RENAME: {
        const std::string from = platform::PathToHost(reinterpret_cast<const char*>(param1));
        const std::string to = platform::PathToHost(reinterpret_cast<const char*>(param2));
        if (from.empty() || to.empty())
            return MMIOERR_PATHNOTFOUND;
        return rename(from.c_str(), to.c_str()) == 0 ? MMSYSERR_NOERROR
                                                     : (errno == ENOENT ? MMIOERR_FILENOTFOUND : MMIOERR_ACCESSDENIED);
    }
    default:
        return 0;
    }
}

// Built-in procedure for memory files.
LRESULT memoryProcedure(LPSTR infoBytes, UINT message, LPARAM param1, LPARAM param2)
{
    MmioFile* file = fileOf(infoBytes);
    switch (message) {
    case MMIOM_OPEN:
    case MMIOM_CLOSE:
        return MMSYSERR_NOERROR;
    case MMIOM_READ: {
        const LONG count = static_cast<LONG>(std::min<LPARAM>(param2, file->memorySize - file->memoryPosition));
        // A memory file over no bytes has no block at all, and a null block is no source even
        // for nothing.
        if (count <= 0)
            return 0;
        memcpy(reinterpret_cast<char*>(param1), file->memory + file->memoryPosition, static_cast<size_t>(count));
        file->memoryPosition += count;
        file->info.lDiskOffset = file->memoryPosition;
        return count;
    }
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH: {
        const LONG step = static_cast<LONG>(file->info.adwInfo[0]);
        if (param2 > file->memorySize - file->memoryPosition && file->memoryOwned && step > 0) {
            const int64_t needed = static_cast<int64_t>(file->memoryPosition) + param2;
            const int64_t grown = (needed + step - 1) / step * step;
            if (grown <= LONG_MAX) {
                file->memoryBlock.resize(static_cast<size_t>(grown));
                file->memory = file->memoryBlock.data();
                file->memorySize = static_cast<LONG>(grown);
            }
        }
        const LONG count = static_cast<LONG>(std::min<LPARAM>(param2, file->memorySize - file->memoryPosition));
        if (count <= 0)
            return 0;
        memcpy(file->memory + file->memoryPosition, reinterpret_cast<const char*>(param1), static_cast<size_t>(count));
        file->memoryPosition += count;
        file->info.lDiskOffset = file->memoryPosition;
        return count;
    }
    case MMIOM_SEEK: {
        int64_t target = param1;
        if (param2 == SEEK_CUR)
            target += file->memoryPosition;
        else if (param2 == SEEK_END)
            target += file->memorySize;
        if (target < 0 || target > file->memorySize)
            return -1;
        file->memoryPosition = static_cast<LONG>(target);
        file->info.lDiskOffset = file->memoryPosition;
        return target;
    }
    default:
        return 0;
    }
}

LPMMIOPROC findProcedure(FOURCC code)
{
    MmioTable& table = mmioTable();
    std::lock_guard<std::mutex> guard(table.lock);
    for (auto it = table.procedures.rbegin(); it != table.procedures.rend(); ++it) {
        if (it->code == code)
            return it->procedure;
    }
    if (code == FOURCC_DOS)
        return dosProcedure;
    if (code == FOURCC_MEM)
        return memoryProcedure;
    return nullptr;
}

// The code of a "name.EXT+element" file name, or 0.
FOURCC compoundNameCode(const char* fileName)
{
    if (!fileName)
        return 0;
    const char* plus = strchr(fileName, '+');
    if (!plus)
        return 0;
    const char* dot = nullptr;
    for (const char* p = fileName; p < plus; ++p) {
        if (*p == '.')
            dot = p;
        else if (*p == '\\' || *p == '/' || *p == ':')
            dot = nullptr;
    }
    if (!dot || dot + 1 == plus)
        return 0;
    return mmioStringToFOURCC(std::string(dot + 1, plus).c_str(), MMIO_TOUPPER);
}

// The procedure and its code chosen for a file as described for mmioOpen; null when a code
// names no installed procedure.
std::pair<LPMMIOPROC, FOURCC> chooseProcedure(const char* fileName, LPCMMIOINFO mmioInfo)
{
    if (mmioInfo && mmioInfo->pIOProc)
        return {mmioInfo->pIOProc, mmioInfo->fccIOProc};
    FOURCC code = mmioInfo ? mmioInfo->fccIOProc : 0;
    if (!code)
        code = compoundNameCode(fileName);
    if (!code)
        code = FOURCC_DOS;
    return {findProcedure(code), code};
}

MmioFile* lookUp(HMMIO mmio)
{
    MmioTable& table = mmioTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.files.find(reinterpret_cast<uintptr_t>(mmio));
    return it == table.files.end() ? nullptr : it->second.get();
}

LRESULT send(MmioFile* file, UINT message, LPARAM param1, LPARAM param2)
{
    return file->info.pIOProc(reinterpret_cast<LPSTR>(&file->info), message, param1, param2);
}

bool isBuffered(const MmioFile* file)
{
    return file->info.pchBuffer != nullptr && file->info.cchBuffer > 0;
}

LONG bufferPosition(const MmioFile* file)
{
    return file->info.lBufOffset + static_cast<LONG>(file->info.pchNext - file->info.pchBuffer);
}

bool moveProcTo(MmioFile* file, LONG position)
{
    if (file->procPosition == position)
        return true;
    if (send(file, MMIOM_SEEK, position, SEEK_SET) != position)
        return false;
    file->procPosition = position;
    return true;
}

// Makes the buffer an empty window starting at position.
void emptyBuffer(MmioFile* file, LONG position)
{
    MMIOINFO& info = file->info;
    info.lBufOffset = position;
    info.pchNext = info.pchBuffer;
    info.pchEndRead = info.pchBuffer;
    info.pchEndWrite = info.pchBuffer + info.cchBuffer;
    info.dwFlags &= ~MMIO_DIRTY;
}

// Writes the buffer's valid bytes back when they changed. message is MMIOM_WRITE or
// MMIOM_WRITEFLUSH.
bool writeBuffer(MmioFile* file, UINT message)
{
    MMIOINFO& info = file->info;
    if (!(info.dwFlags & MMIO_DIRTY))
        return true;
    const LONG length = static_cast<LONG>(info.pchEndRead - info.pchBuffer);
    if (!moveProcTo(file, info.lBufOffset))
        return false;
    const LRESULT written = length ? send(file, message, reinterpret_cast<LPARAM>(info.pchBuffer), length) : 0;
    if (written > 0)
        file->procPosition += static_cast<LONG>(written);
    if (written != length)
        return false;
    info.dwFlags &= ~MMIO_DIRTY;
    return true;
}

// Refills an empty buffer from the file at its position; false on a read error.
bool fillBuffer(MmioFile* file)
{
    MMIOINFO& info = file->info;
    if (!moveProcTo(file, info.lBufOffset))
        return false;
    const LRESULT got = send(file, MMIOM_READ, reinterpret_cast<LPARAM>(info.pchBuffer), info.cchBuffer);
    if (got < 0)
        return false;
    file->procPosition += static_cast<LONG>(got);
    info.pchEndRead = info.pchBuffer + got;
    return true;
}

// Writes a dirty buffer and makes it an empty window at the current position.
bool moveBufferOn(MmioFile* file)
{
    const LONG position = bufferPosition(file);
    if (!writeBuffer(file, MMIOM_WRITE))
        return false;
    emptyBuffer(file, position);
    return true;
}

// An unbuffered read or write straight through the procedure: bytes moved or -1.
LONG sendTransfer(MmioFile* file, UINT message, const char* buffer, LONG count)
{
    const LRESULT moved = send(file, message, reinterpret_cast<LPARAM>(buffer), count);
    return moved < 0 ? -1 : static_cast<LONG>(moved);
}

bool readable(const MmioFile* file)
{
    return (file->info.dwFlags & MMIO_RWMODE) != MMIO_WRITE;
}

bool writable(const MmioFile* file)
{
    return (file->info.dwFlags & MMIO_RWMODE) != MMIO_READ;
}

MMRESULT takeInfo(MmioFile* file, LPCMMIOINFO from)
{
    MMIOINFO& info = file->info;
    if (from->pchNext < info.pchBuffer || from->pchNext > info.pchEndWrite || from->pchEndRead < info.pchBuffer ||
        from->pchEndRead > info.pchEndWrite)
        return MMSYSERR_INVALPARAM;
    info.pchNext = from->pchNext;
    info.pchEndRead = from->pchEndRead;
    if (from->dwFlags & MMIO_DIRTY) {
        info.dwFlags |= MMIO_DIRTY;
        if (info.pchEndRead < info.pchNext)
            info.pchEndRead = info.pchNext;
    }
    memcpy(info.adwInfo, from->adwInfo, sizeof info.adwInfo);
    return MMSYSERR_NOERROR;
}

bool readDwords(HMMIO mmio, DWORD* values, int count)
{
    unsigned char bytes[12];
    const LONG length = 4 * count;
    if (mmioRead(mmio, reinterpret_cast<HPSTR>(bytes), length) != length)
        return false;
    for (int i = 0; i < count; ++i)
        values[i] = platform::LeGet32(bytes + 4 * i);
    return true;
}

bool isContainer(FOURCC id)
{
    return id == FOURCC_RIFF || id == FOURCC_LIST;
}

} // namespace

HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO mmioInfo, DWORD openFlags)
{
    auto fail = [mmioInfo](UINT error) -> HMMIO {
        if (mmioInfo)
            mmioInfo->wErrorRet = error;
        return nullptr;
    };
    const auto [procedure, code] = chooseProcedure(fileName, mmioInfo);
    if (!procedure)
        return fail(MMIOERR_INVALIDFILE);

    auto file = std::make_unique<MmioFile>();
    MMIOINFO& info = file->info;
    if (mmioInfo) {
        memcpy(info.adwInfo, mmioInfo->adwInfo, sizeof info.adwInfo);
        info.dwReserved1 = mmioInfo->dwReserved1;
        info.dwReserved2 = mmioInfo->dwReserved2;
        info.lDiskOffset = mmioInfo->lDiskOffset;
    }
    info.dwFlags = openFlags & ~MMIO_DIRTY;
    info.fccIOProc = code;
    info.pIOProc = procedure;

    const LONG requested = mmioInfo ? mmioInfo->cchBuffer : 0;
    char* callerBuffer = mmioInfo ? mmioInfo->pchBuffer : nullptr;
    if (requested < 0)
        return fail(MMSYSERR_INVALPARAM);
    if (procedure == memoryProcedure) {
        file->memoryOwned = !callerBuffer;
        if (file->memoryOwned) {
            file->memoryBlock.assign(static_cast<size_t>(requested), 0);
            callerBuffer = file->memoryBlock.data();
        }
        file->memory = callerBuffer;
        file->memorySize = requested;
    } else if (callerBuffer && requested > 0) {
        info.pchBuffer = callerBuffer;
        info.cchBuffer = requested;
    } else if (openFlags & MMIO_ALLOCBUF) {
        file->ownBuffer.assign(static_cast<size_t>(requested ? requested : MMIO_DEFAULTBUFFER), 0);
        info.pchBuffer = file->ownBuffer.data();
        info.cchBuffer = static_cast<LONG>(file->ownBuffer.size());
    }
    emptyBuffer(file.get(), 0);

    const LRESULT opened = send(file.get(), MMIOM_OPEN, reinterpret_cast<LPARAM>(fileName), 0);
    if (opened != MMSYSERR_NOERROR)
        return fail(static_cast<UINT>(opened));
    if (mmioInfo)
        mmioInfo->wErrorRet = MMSYSERR_NOERROR;
    if (openFlags & (MMIO_DELETE | MMIO_EXIST))
        return reinterpret_cast<HMMIO>(static_cast<uintptr_t>(1));

    MmioTable& table = mmioTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const uintptr_t id = table.next++;
    info.hmmio = reinterpret_cast<HMMIO>(id);
    table.files.emplace(id, std::move(file));
    return reinterpret_cast<HMMIO>(id);
}

MMRESULT mmioClose(HMMIO mmio, UINT flags)
{
    std::unique_ptr<MmioFile> file;
    {
        MmioTable& table = mmioTable();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.files.find(reinterpret_cast<uintptr_t>(mmio));
        if (it == table.files.end())
            return MMSYSERR_INVALHANDLE;
        file = std::move(it->second);
        table.files.erase(it);
    }
    MMRESULT result = writeBuffer(file.get(), MMIOM_WRITEFLUSH) ? MMSYSERR_NOERROR : MMIOERR_CANNOTWRITE;
    const LRESULT closed = send(file.get(), MMIOM_CLOSE, flags, 0);
    if (result == MMSYSERR_NOERROR && closed != MMSYSERR_NOERROR)
        result = static_cast<MMRESULT>(closed);
    return result;
}

LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG count)
{
    MmioFile* file = lookUp(mmio);
    if (!file || count < 0 || (count > 0 && !buffer) || !readable(file))
        return -1;
    if (!isBuffered(file))
        return sendTransfer(file, MMIOM_READ, buffer, count);
    MMIOINFO& info = file->info;
    LONG total = 0;
    while (total < count) {
        if (info.pchNext == info.pchEndRead) {
            if (!moveBufferOn(file) || !fillBuffer(file))
                return -1;
            if (info.pchEndRead == info.pchBuffer)
                break;
        }
        const LONG step = std::min<LONG>(count - total, static_cast<LONG>(info.pchEndRead - info.pchNext));
        memcpy(buffer + total, info.pchNext, static_cast<size_t>(step));
        info.pchNext += step;
        total += step;
    }
    return total;
}

LONG mmioWrite(HMMIO mmio, const char* buffer, LONG count)
{
    MmioFile* file = lookUp(mmio);
    if (!file || count < 0 || (count > 0 && !buffer) || !writable(file))
        return -1;
    if (!isBuffered(file))
        return sendTransfer(file, MMIOM_WRITE, buffer, count);
    MMIOINFO& info = file->info;
    LONG total = 0;
    while (total < count) {
        if (info.pchNext == info.pchEndWrite && !moveBufferOn(file))
            return total ? total : -1;
        const LONG step = std::min<LONG>(count - total, static_cast<LONG>(info.pchEndWrite - info.pchNext));
        memcpy(info.pchNext, buffer + total, static_cast<size_t>(step));
        info.pchNext += step;
        if (info.pchEndRead < info.pchNext)
            info.pchEndRead = info.pchNext;
        info.dwFlags |= MMIO_DIRTY;
        total += step;
    }
    return total;
}

LONG mmioSeek(HMMIO mmio, LONG offset, int origin)
{
    MmioFile* file = lookUp(mmio);
    if (!file || origin < SEEK_SET || origin > SEEK_END)
        return -1;
    if (!isBuffered(file)) {
        const LRESULT reached = send(file, MMIOM_SEEK, offset, origin);
        if (reached >= 0)
            file->procPosition = static_cast<LONG>(reached);
        return reached < 0 ? -1 : static_cast<LONG>(reached);
    }
    MMIOINFO& info = file->info;
    const LONG current = bufferPosition(file);
    if (origin != SEEK_END) {
        const int64_t target = static_cast<int64_t>(origin == SEEK_CUR ? current : 0) + offset;
        if (target < 0 || target > LONG_MAX)
            return -1;
        if (target >= info.lBufOffset && target <= info.lBufOffset + (info.pchEndRead - info.pchBuffer)) {
            info.pchNext = info.pchBuffer + (target - info.lBufOffset);
            return static_cast<LONG>(target);
        }
        offset = static_cast<LONG>(target);
        origin = SEEK_SET;
    }
    if (!writeBuffer(file, MMIOM_WRITE))
        return -1;
    const LRESULT reached = send(file, MMIOM_SEEK, offset, origin);
    if (reached < 0)
        return -1;
    file->procPosition = static_cast<LONG>(reached);
    emptyBuffer(file, static_cast<LONG>(reached));
    return static_cast<LONG>(reached);
}

MMRESULT mmioFlush(HMMIO mmio, UINT flags)
{
    MmioFile* file = lookUp(mmio);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    if (!isBuffered(file))
        return MMSYSERR_NOERROR;
    if (!writeBuffer(file, MMIOM_WRITEFLUSH))
        return MMIOERR_CANNOTWRITE;
    if (flags & MMIO_EMPTYBUF)
        emptyBuffer(file, bufferPosition(file));
    return MMSYSERR_NOERROR;
}

MMRESULT mmioGetInfo(HMMIO mmio, LPMMIOINFO mmioInfo, UINT)
{
    MmioFile* file = lookUp(mmio);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    if (!mmioInfo)
        return MMSYSERR_INVALPARAM;
    *mmioInfo = file->info;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO mmio, LPCMMIOINFO mmioInfo, UINT)
{
    MmioFile* file = lookUp(mmio);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    if (!mmioInfo)
        return MMSYSERR_INVALPARAM;
    return takeInfo(file, mmioInfo);
}

MMRESULT mmioAdvance(HMMIO mmio, LPMMIOINFO mmioInfo, UINT flags)
{
    MmioFile* file = lookUp(mmio);
    if (!file)
        return MMSYSERR_INVALHANDLE;
    if (!isBuffered(file))
        return MMIOERR_UNBUFFERED;
    if (mmioInfo) {
        const MMRESULT taken = takeInfo(file, mmioInfo);
        if (taken != MMSYSERR_NOERROR)
            return taken;
    }
    if (!moveBufferOn(file))
        return MMIOERR_CANNOTWRITE;
    MMRESULT result = MMSYSERR_NOERROR;
    if (flags == MMIO_READ && !fillBuffer(file))
        result = MMIOERR_CANNOTREAD;
    if (mmioInfo)
        *mmioInfo = file->info;
    return result;
}

MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags)
{
    if (!lookUp(mmio))
        return MMSYSERR_INVALHANDLE;
    if (!chunk)
        return MMSYSERR_INVALPARAM;
    const FOURCC wantedId = chunk->ckid;
    const FOURCC wantedType = chunk->fccType;
    const int64_t end = parent ? static_cast<int64_t>(parent->dwDataOffset) + parent->cksize : INT64_MAX;
    for (;;) {
        const LONG start = mmioSeek(mmio, 0, SEEK_CUR);
        if (start < 0 || start + 8 > end)
            return MMIOERR_CHUNKNOTFOUND;
        DWORD header[2];
        if (!readDwords(mmio, header, 2))
            return MMIOERR_CHUNKNOTFOUND;
        MMCKINFO found {header[0], header[1], 0, static_cast<DWORD>(start + 8), 0};
        if (isContainer(found.ckid) && !readDwords(mmio, &found.fccType, 1))
            return MMIOERR_CHUNKNOTFOUND;
        bool match = true;
        if (flags & MMIO_FINDCHUNK)
            match = found.ckid == wantedId;
        else if (flags & MMIO_FINDRIFF)
            match = found.ckid == FOURCC_RIFF && found.fccType == wantedType;
        else if (flags & MMIO_FINDLIST)
            match = found.ckid == FOURCC_LIST && found.fccType == wantedType;
        if (match) {
            *chunk = found;
            return MMSYSERR_NOERROR;
        }
        const int64_t next = static_cast<int64_t>(found.dwDataOffset) + found.cksize + (found.cksize & 1);
        if (next > LONG_MAX || next > end || mmioSeek(mmio, static_cast<LONG>(next), SEEK_SET) != next)
            return MMIOERR_CHUNKNOTFOUND;
    }
}

MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT)
{
    if (!lookUp(mmio))
        return MMSYSERR_INVALHANDLE;
    if (!chunk)
        return MMSYSERR_INVALPARAM;
    const bool created = chunk->dwFlags & MMIO_DIRTY;
    if (created) {
        const LONG position = mmioSeek(mmio, 0, SEEK_CUR);
        if (position < 0 || static_cast<DWORD>(position) < chunk->dwDataOffset)
            return MMIOERR_CANNOTSEEK;
        const DWORD size = static_cast<DWORD>(position) - chunk->dwDataOffset;
        if (size != chunk->cksize) {
            unsigned char bytes[4];
            platform::LePut32(bytes, size);
            if (mmioSeek(mmio, static_cast<LONG>(chunk->dwDataOffset - 4), SEEK_SET) < 0)
                return MMIOERR_CANNOTSEEK;
            if (mmioWrite(mmio, reinterpret_cast<const char*>(bytes), 4) != 4)
                return MMIOERR_CANNOTWRITE;
            chunk->cksize = size;
        }
        chunk->dwFlags &= ~MMIO_DIRTY;
    }
    const int64_t end = static_cast<int64_t>(chunk->dwDataOffset) + chunk->cksize;
    if (end > LONG_MAX || mmioSeek(mmio, static_cast<LONG>(end), SEEK_SET) != end)
        return MMIOERR_CANNOTSEEK;
    if (chunk->cksize & 1) {
        if (created) {
            const char pad = 0;
            if (mmioWrite(mmio, &pad, 1) != 1)
                return MMIOERR_CANNOTWRITE;
        } else if (mmioSeek(mmio, 1, SEEK_CUR) < 0) {
            return MMIOERR_CANNOTSEEK;
        }
    }
    return MMSYSERR_NOERROR;
}

MMRESULT mmioCreateChunk(HMMIO mmio, LPMMCKINFO chunk, UINT flags)
{
    if (!lookUp(mmio))
        return MMSYSERR_INVALHANDLE;
    if (!chunk)
        return MMSYSERR_INVALPARAM;
    if (flags & MMIO_CREATERIFF)
        chunk->ckid = FOURCC_RIFF;
    else if (flags & MMIO_CREATELIST)
        chunk->ckid = FOURCC_LIST;
    const LONG start = mmioSeek(mmio, 0, SEEK_CUR);
    if (start < 0)
        return MMIOERR_CANNOTSEEK;
    unsigned char bytes[12];
    platform::LePut32(bytes, chunk->ckid);
    platform::LePut32(bytes + 4, chunk->cksize);
    platform::LePut32(bytes + 8, chunk->fccType);
    const LONG length = isContainer(chunk->ckid) ? 12 : 8;
    if (mmioWrite(mmio, reinterpret_cast<const char*>(bytes), length) != length)
        return MMIOERR_CANNOTWRITE;
    chunk->dwDataOffset = static_cast<DWORD>(start + 8);
    chunk->dwFlags = MMIO_DIRTY;
    return MMSYSERR_NOERROR;
}

FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags)
{
    char code[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && text && text[i]; ++i) {
        code[i] = text[i];
        if ((flags & MMIO_TOUPPER) && code[i] >= 'a' && code[i] <= 'z')
            code[i] = static_cast<char>(code[i] - 'a' + 'A');
    }
    return mmioFOURCC(code[0], code[1], code[2], code[3]);
}

LPMMIOPROC mmioInstallIOProc(FOURCC code, LPMMIOPROC procedure, DWORD flags)
{
    if (flags & MMIO_FINDPROC)
        return findProcedure(code);
    MmioTable& table = mmioTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (flags & MMIO_INSTALLPROC) {
        if (!procedure)
            return nullptr;
        table.procedures.push_back({code, procedure});
        return procedure;
    }
    if (flags & MMIO_REMOVEPROC) {
        for (auto it = table.procedures.rbegin(); it != table.procedures.rend(); ++it) {
            if (it->code == code && (!procedure || it->procedure == procedure)) {
                LPMMIOPROC removed = it->procedure;
                table.procedures.erase(std::next(it).base());
                return removed;
            }
        }
    }
    return nullptr;
}

MMRESULT mmioRename(LPCSTR fileName, LPCSTR newFileName, LPCMMIOINFO mmioInfo, DWORD)
{
    if (!fileName || !newFileName)
        return MMSYSERR_INVALPARAM;
    const auto [procedure, code] = chooseProcedure(fileName, mmioInfo);
    if (!procedure)
        return MMIOERR_INVALIDFILE;
    MmioFile file;
    if (mmioInfo)
        memcpy(file.info.adwInfo, mmioInfo->adwInfo, sizeof file.info.adwInfo);
    file.info.fccIOProc = code;
    file.info.pIOProc = procedure;
    return static_cast<MMRESULT>(
        send(&file, MMIOM_RENAME, reinterpret_cast<LPARAM>(fileName), reinterpret_cast<LPARAM>(newFileName)));
}
