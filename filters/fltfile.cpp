#include "filters/fltfile.h"

#include "platform/system/files.h"
#include "platform/system/kernelobject.h"
#include "platform/system/mmio.h"
#include "platform/system/sync.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The temporary files of filters live in the per-user private temporary folder only: the
// service makes no folders of its own elsewhere and its clean-up touches nothing outside it.

namespace {

const char kInstanceSemaphore[] = "ORVEX TEMP FILE , ZAVOTH QUENLIRA";
constexpr LONG kMaxInstances = 50000;
const char kTempPrefix[] = "~O6";
const char kLeftoverPattern[] = "~O6*.TMP";
constexpr DWORD kLastId = 0xFFFFFFFE;

struct HandleRecord {
    WORD kind = 0;
    char tag[22] = {};
    HANDLE file = INVALID_HANDLE_VALUE; // temporary and named files, file handles
    HMMIO mmio = nullptr;
    std::string path;
    BYTE* memory = nullptr;
    DWORD size = 0;     // memory: block size; slice: length
    DWORD position = 0; // memory and slice
    DWORD root = 0;     // slice: the root handle's id
    uint64_t start = 0; // slice: start in the root
    DWORD extra = 0;
};

struct FileServiceState {
    std::recursive_mutex lock;
    int useCount = 0;
    std::map<DWORD, HandleRecord> handles;
    std::vector<std::string> folders; // without a trailing backslash
    HANDLE semaphore = nullptr;
};

FileServiceState& state()
{
    static FileServiceState s;
    return s;
}

template <typename R> R fail(DWORD error, R value)
{
    SetLastError(error);
    return value;
}

HandleRecord* find(DWORD id)
{
    auto it = state().handles.find(id);
    return it == state().handles.end() ? nullptr : &it->second;
}

bool buildFolders(bool deleteLeftovers);

void deleteTempFiles()
{
    for (const std::string& folder : state().folders) {
        WIN32_FIND_DATA data;
        HANDLE search = FindFirstFile((folder + "\\" + kLeftoverPattern).c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFile((folder + "\\" + data.cFileName).c_str());
        } while (FindNextFile(search, &data));
        FindClose(search);
    }
}

bool buildFolders(bool deleteLeftovers)
{
    state().folders.clear();
    char path[MAX_PATH] = {};
    DWORD length = GetTempPath(sizeof path, path);
    if (length == 0 || length >= sizeof path) return false;
    std::string folder(path, length);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    state().folders.push_back(folder);
    if (deleteLeftovers) deleteTempFiles();
    return true;
}

// The first folder with at least bytesNeeded bytes free.
bool findTempDir(uint64_t bytesNeeded, std::string* folder)
{
    for (const std::string& candidate : state().folders) {
        DWORD attributes = GetFileAttributes(candidate.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        ULARGE_INTEGER free{};
        if (GetDiskFreeSpaceEx(candidate.c_str(), &free, nullptr, nullptr) && free.QuadPart > 0 &&
            free.QuadPart >= bytesNeeded) {
            *folder = candidate;
            return true;
        }
    }
    return false;
}

bool createTemp(HandleRecord& record, DWORD expectedSize)
{
    std::string folder;
    if (!findTempDir(expectedSize, &folder)) return fail(ERROR_DISK_FULL, false);
    char name[MAX_PATH] = {};
    if (GetTempFileName(folder.c_str(), kTempPrefix, 0, name) == 0) return false;
    record.file = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY,
                             nullptr);
    if (record.file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        DeleteFile(name);
        return fail(error, false);
    }
    record.path = name;
    return true;
}

// The new position of a block or slice of size bytes at position, or FLT_FILE_SEEK_FAILED.
DWORD seekInside(DWORD size, DWORD position, LONG distance, DWORD origin)
{
    int64_t target;
    switch (origin) {
    case 0:
        target = distance;
        break;
    case 1:
        target = int64_t(position) + distance;
        break;
    case 2:
        if (distance > 0) return fail(FLT_FILE_ERROR_SEEK, FLT_FILE_SEEK_FAILED);
        target = int64_t(size) + distance - 1;
        break;
    default:
        return fail(ERROR_INVALID_PARAMETER, FLT_FILE_SEEK_FAILED);
    }
    if (target < 0 || target >= int64_t(size)) return fail(FLT_FILE_ERROR_SEEK, FLT_FILE_SEEK_FAILED);
    return static_cast<DWORD>(target);
}

DWORD seek(DWORD id, LONG distance, LONG* distanceHigh, DWORD origin);

// Moves the slice's root to the slice's position; the root's previous position (64-bit) comes
// back through saved.
bool seekSlice(const HandleRecord& slice, uint64_t* saved)
{
    LONG high = 0;
    SetLastError(ERROR_SUCCESS);
    DWORD low = seek(slice.root, 0, &high, 1);
    if (low == FLT_FILE_SEEK_FAILED && GetLastError() != ERROR_SUCCESS) return false;
    *saved = (uint64_t(DWORD(high)) << 32) | low;
    uint64_t target = slice.start + slice.position;
    LONG targetHigh = static_cast<LONG>(target >> 32);
    SetLastError(ERROR_SUCCESS);
    if (seek(slice.root, static_cast<LONG>(target & 0xFFFFFFFF), &targetHigh, 0) == FLT_FILE_SEEK_FAILED &&
        GetLastError() != ERROR_SUCCESS) {
        LONG savedHigh = static_cast<LONG>(*saved >> 32);
        seek(slice.root, static_cast<LONG>(*saved & 0xFFFFFFFF), &savedHigh, 0);
        return false;
    }
    return true;
}

DWORD seek(DWORD id, LONG distance, LONG* distanceHigh, DWORD origin)
{
    HandleRecord* record = find(id);
    if (!record) return fail(ERROR_INVALID_HANDLE, FLT_FILE_SEEK_FAILED);
    switch (record->kind) {
    case FLT_FILE_TEMPORARY:
    case FLT_FILE_NAMED:
    case FLT_FILE_HANDLE:
        return SetFilePointer(record->file, distance, distanceHigh, origin);
    case FLT_FILE_MMIO: {
        if (origin > 2) return fail(FLT_FILE_ERROR_SEEK, FLT_FILE_SEEK_FAILED);
        LONG position = mmioSeek(record->mmio, distance, static_cast<int>(origin));
        if (position < 0) return fail(FLT_FILE_ERROR_SEEK, FLT_FILE_SEEK_FAILED);
        return static_cast<DWORD>(position);
    }
    case FLT_FILE_MEMORY:
    case FLT_FILE_SLICE: {
        DWORD position = seekInside(record->size, record->position, distance, origin);
        if (position != FLT_FILE_SEEK_FAILED) record->position = position;
        return position;
    }
    default:
        return fail(ERROR_INVALID_PARAMETER, FLT_FILE_SEEK_FAILED);
    }
}

BOOL write(DWORD id, const void* data, DWORD count, DWORD* written)
{
    *written = 0;
    HandleRecord* record = find(id);
    if (!record) return fail(ERROR_INVALID_HANDLE, FALSE);
    switch (record->kind) {
    case FLT_FILE_TEMPORARY:
        // A temporary file that meets a full disk stays where it is and the write fails: the
        // private temporary folder is the only folder the service uses, so there is no other
        // folder to move the file to.
    case FLT_FILE_NAMED:
    case FLT_FILE_HANDLE:
        return WriteFile(record->file, data, count, written, nullptr);
    case FLT_FILE_MMIO: {
        LONG result = mmioWrite(record->mmio, static_cast<const char*>(data), static_cast<LONG>(count));
        *written = static_cast<DWORD>(result);
        return result != -1;
    }
    case FLT_FILE_MEMORY: {
        DWORD n = std::min(count, record->size - record->position);
        memcpy(record->memory + record->position, data, n);
        record->position += n;
        *written = n;
        return TRUE;
    }
    case FLT_FILE_SLICE: {
        uint64_t saved = 0;
        const HandleRecord slice = *record;
        if (!seekSlice(slice, &saved)) return FALSE;
        DWORD n = std::min(count, slice.size - slice.position);
        BOOL result = write(slice.root, data, n, written);
        // The root may have moved in the map; look the slice up again.
        if (result) find(id)->position += *written;
        LONG savedHigh = static_cast<LONG>(saved >> 32);
        seek(slice.root, static_cast<LONG>(saved & 0xFFFFFFFF), &savedHigh, 0);
        return result;
    }
    default:
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
}

// Runs op under the lock; anything thrown inside becomes the failure value.
template <typename R, typename Op> R guarded(R failure, Op op)
{
    try {
        std::lock_guard<std::recursive_mutex> hold(state().lock);
        return op();
    } catch (...) {
        return failure;
    }
}

} // namespace

BOOL FltFileStartup()
{
    return guarded<BOOL>(FALSE, []() -> BOOL {
        FileServiceState& s = state();
        if (s.useCount > 0) {
            ++s.useCount;
            return TRUE;
        }
        HANDLE semaphore = CreateSemaphore(nullptr, 0, kMaxInstances, kInstanceSemaphore);
        if (!semaphore) return FALSE;
        const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
        // Another instance runs: count this one in, and leave the folder's files alone.
        if (existed) ReleaseSemaphore(semaphore, 1, nullptr);
        if (!buildFolders(!existed)) {
            if (existed) WaitForSingleObject(semaphore, 1);
            CloseHandle(semaphore);
            return FALSE;
        }
        s.semaphore = semaphore;
        s.useCount = 1;
        return TRUE;
    });
}

BOOL FltFileShutdown()
{
    return guarded<BOOL>(FALSE, []() -> BOOL {
        FileServiceState& s = state();
        if (s.useCount == 0) return TRUE;
        if (--s.useCount > 0) return TRUE;
        // A time-out means no other instance counted itself in: this is the last one.
        if (WaitForSingleObject(s.semaphore, 1) == WAIT_TIMEOUT) deleteTempFiles();
        CloseHandle(s.semaphore);
        s.semaphore = nullptr;
        s.folders.clear();
        s.handles.clear();
        return TRUE;
    });
}

DWORD FltFileOpen(const FilterFileSpec* spec, DWORD, DWORD, void*, DWORD creation, DWORD, HANDLE)
{
    return guarded<DWORD>(0, [&]() -> DWORD {
        if (!spec) return fail(ERROR_INVALID_PARAMETER, DWORD(0));
        HandleRecord record;
        record.kind = spec->kind;
        memcpy(record.tag, spec->tag, sizeof record.tag);
        switch (spec->kind) {
        case FLT_FILE_TEMPORARY:
            if (!createTemp(record, spec->expectedSize)) return 0;
            break;
        case FLT_FILE_NAMED: {
            if (memchr(spec->fileName, 0, sizeof spec->fileName) == nullptr)
                return fail(ERROR_INVALID_PARAMETER, DWORD(0));
            record.file = CreateFile(spec->fileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, creation,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
            if (record.file == INVALID_HANDLE_VALUE) return 0;
            record.path = spec->fileName;
            break;
        }
        case FLT_FILE_HANDLE:
            record.file = spec->file;
            break;
        case FLT_FILE_MMIO:
            record.mmio = spec->mmio;
            break;
        case FLT_FILE_MEMORY:
            record.memory = spec->memory;
            record.size = spec->value2;
            break;
        case FLT_FILE_SLICE: {
            const HandleRecord* parent = find(spec->parent);
            if (!parent) return fail(ERROR_INVALID_HANDLE, DWORD(0));
            const uint64_t offset = (uint64_t(spec->value3) << 32) | spec->value2;
            // A slice of a slice is a window into the same root.
            record.root = parent->kind == FLT_FILE_SLICE ? parent->root : spec->parent;
            record.start = parent->kind == FLT_FILE_SLICE ? parent->start + offset : offset;
            record.size = spec->value4;
            record.extra = spec->value5;
            break;
        }
        default:
            return fail(ERROR_INVALID_PARAMETER, DWORD(0));
        }
        DWORD id = 1;
        for (const auto& entry : state().handles) {
            if (entry.first != id) break;
            ++id;
        }
        if (id >= kLastId) {
            if (record.kind == FLT_FILE_TEMPORARY || record.kind == FLT_FILE_NAMED) CloseHandle(record.file);
            if (record.kind == FLT_FILE_TEMPORARY) DeleteFile(record.path.c_str());
            return 0;
        }
        state().handles.emplace(id, std::move(record));
        return id;
    });
}

BOOL FltFileClose(DWORD id)
{
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        HandleRecord* record = find(id);
        if (!record) return fail(ERROR_INVALID_HANDLE, FALSE);
        if (record->kind == FLT_FILE_TEMPORARY || record->kind == FLT_FILE_NAMED) CloseHandle(record->file);
        if (record->kind == FLT_FILE_TEMPORARY) DeleteFile(record->path.c_str());
        state().handles.erase(id);
        return TRUE;
    });
}

BOOL FltFileWrite(DWORD id, const void* data, DWORD count, DWORD* written)
{
    DWORD ignored = 0;
    DWORD* out = written ? written : &ignored;
    return guarded<BOOL>(FALSE, [&]() -> BOOL { return write(id, data, count, out); });
}

DWORD FltFileSeek(DWORD id, LONG distance, LONG* distanceHigh, DWORD origin)
{
    return guarded<DWORD>(FLT_FILE_SEEK_FAILED, [&]() { return seek(id, distance, distanceHigh, origin); });
}

BOOL FltFileGetName(DWORD id, LPSTR buffer, DWORD size)
{
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        const HandleRecord* record = find(id);
        if (!record) return fail(ERROR_INVALID_HANDLE, FALSE);
        if (record->kind == FLT_FILE_SLICE) record = find(record->root);
        if (!record) return fail(ERROR_INVALID_HANDLE, FALSE);
        if (record->kind != FLT_FILE_TEMPORARY && record->kind != FLT_FILE_NAMED)
            return fail(ERROR_INVALID_PARAMETER, FALSE);
        if (!buffer || size == 0) return fail(ERROR_INVALID_PARAMETER, FALSE);
        size_t n = std::min<size_t>(record->path.size(), size - 1);
        memcpy(buffer, record->path.data(), n);
        buffer[n] = 0;
        return TRUE;
    });
}

BOOL FltFileKeep(LPCSTR newName, DWORD id)
{
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        HandleRecord* record = find(id);
        if (!record) return fail(ERROR_INVALID_HANDLE, FALSE);
        if (record->kind != FLT_FILE_TEMPORARY || !newName) return fail(ERROR_INVALID_PARAMETER, FALSE);
        if (!CloseHandle(record->file)) return FALSE;
        record->file = INVALID_HANDLE_VALUE;
        if (MoveFile(record->path.c_str(), newName)) {
            state().handles.erase(id);
            return TRUE;
        }
        DWORD error = GetLastError();
        record->file = CreateFile(record->path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        return fail(error, FALSE);
    });
}

BOOL FltFileGetTempDir(LPSTR buffer, DWORD size, DWORD bytesNeeded)
{
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        std::string folder;
        if (!findTempDir(bytesNeeded, &folder)) return fail(ERROR_DISK_FULL, FALSE);
        if (!buffer || size == 0) return fail(ERROR_INVALID_PARAMETER, FALSE);
        size_t n = std::min<size_t>(folder.size(), size - 1);
        memcpy(buffer, folder.data(), n);
        buffer[n] = 0;
        return TRUE;
    });
}
