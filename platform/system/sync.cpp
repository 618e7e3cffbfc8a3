// Critical sections over recursive POSIX mutexes; semaphores as records in shared files (see
// sync.h for how named ones live and die).
#include "platform/system/sync.h"

#include "platform/system/littleendian.h"
#include "platform/system/process.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&section->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutex_lock(&section->mutex);
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutex_unlock(&section->mutex);
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    pthread_mutex_destroy(&section->mutex);
}

namespace {

// The shared record: "VSEM", count and maximum as little-endian 32-bit integers.
constexpr size_t kRecordSize = 12;
const unsigned char kRecordMagic[4] = {'V', 'S', 'E', 'M'};
constexpr size_t kMaxFileName = 200;

struct SemaphoreRecord {
    LONG count = 0;
    LONG maximum = 0;
};

bool writeRecord(int fd, const SemaphoreRecord& record)
{
    unsigned char bytes[kRecordSize];
    memcpy(bytes, kRecordMagic, 4);
    platform::LePutI32(bytes + 4, record.count);
    platform::LePutI32(bytes + 8, record.maximum);
    return pwrite(fd, bytes, kRecordSize, 0) == static_cast<ssize_t>(kRecordSize);
}

bool readRecord(int fd, SemaphoreRecord* record)
{
    unsigned char bytes[kRecordSize];
    if (pread(fd, bytes, kRecordSize, 0) != static_cast<ssize_t>(kRecordSize) || memcmp(bytes, kRecordMagic, 4) != 0)
        return false;
    record->count = platform::LeGetI32(bytes + 4);
    record->maximum = platform::LeGetI32(bytes + 8);
    return record->maximum > 0 && record->count >= 0 && record->count <= record->maximum;
}

// Holds the open-file-description lock that guards the record (and the decision whether a
// named object still exists) for one scope.
class RecordGuard {
public:
    explicit RecordGuard(int fd) : m_fd(fd) { lock(F_WRLCK); }
    ~RecordGuard() { lock(F_UNLCK); }
    RecordGuard(const RecordGuard&) = delete;
    RecordGuard& operator=(const RecordGuard&) = delete;

private:
    void lock(short type)
    {
        struct flock region {};
        region.l_type = type;
        region.l_whence = SEEK_SET;
        while (fcntl(m_fd, F_OFD_SETLKW, &region) != 0 && errno == EINTR) {
        }
    }
    int m_fd;
};

std::string namedObjectFolder()
{
    const char* folder = getenv("VISTELLE_NAMED_OBJECTS");
    return folder && *folder ? folder : "/dev/shm";
}

// The host file of a named semaphore, or an empty string when the name is too long.
std::string semaphorePath(const char* name)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string file = "vistelle-" + std::to_string(geteuid()) + "-sem-";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        if (isalnum(*p) || *p == '_' || *p == '.' || *p == '-') {
            file += static_cast<char>(*p);
        } else {
            file += '%';
            file += kHex[*p >> 4];
            file += kHex[*p & 15];
        }
    }
    if (file.size() > kMaxFileName)
        return std::string();
    return namedObjectFolder() + "/" + file;
}

class SemaphoreObject : public platform::KernelObject {
public:
    SemaphoreObject(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~SemaphoreObject() override;

    BOOL release(LONG count, LPLONG previous);
    DWORD wait(DWORD ms);

private:
    // One attempt to take a count; false when it is 0 (or the record is unreadable).
    bool tryTake();

    int m_fd;
    std::string m_path; // empty for a semaphore private to the process
};

SemaphoreObject::~SemaphoreObject()
{
    if (!m_path.empty()) {
        RecordGuard guard(m_fd);
        flock(m_fd, LOCK_UN);
        // Nobody else holds it: the object ends here, and so does its file (unless the name
        // has meanwhile been given to a new file).
        struct stat own {};
        struct stat named {};
        if (flock(m_fd, LOCK_EX | LOCK_NB) == 0 && fstat(m_fd, &own) == 0 && stat(m_path.c_str(), &named) == 0 &&
            own.st_dev == named.st_dev && own.st_ino == named.st_ino)
            unlink(m_path.c_str());
    }
    close(m_fd);
}

BOOL SemaphoreObject::release(LONG count, LPLONG previous)
{
    RecordGuard guard(m_fd);
    SemaphoreRecord record;
    if (!readRecord(m_fd, &record)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (count > record.maximum - record.count) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    const LONG before = record.count;
    record.count += count;
    if (!writeRecord(m_fd, record)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (previous)
        *previous = before;
    return TRUE;
}

bool SemaphoreObject::tryTake()
{
    RecordGuard guard(m_fd);
    SemaphoreRecord record;
    if (!readRecord(m_fd, &record) || record.count == 0)
        return false;
    --record.count;
    return writeRecord(m_fd, record);
}

int64_t monotonicMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

DWORD SemaphoreObject::wait(DWORD ms)
{
    // Another process may release at any time, so the record is polled, at first often and
    // then every 16 ms.
    const int64_t deadline = monotonicMs() + ms;
    long pause = 1;
    for (;;) {
        if (tryTake())
            return WAIT_OBJECT_0;
        const int64_t now = monotonicMs();
        if (ms != INFINITE && now >= deadline)
            return WAIT_TIMEOUT;
        long step = pause;
        if (ms != INFINITE && deadline - now < step)
            step = static_cast<long>(deadline - now);
        timespec rest {0, step * 1000000L};
        nanosleep(&rest, nullptr);
        if (pause < 16)
            pause *= 2;
    }
}

// Opens (or with create, creates) the file of a named semaphore and holds it; see sync.h.
// Returns the descriptor, or -1 with the last error set.
int openNamedSemaphore(const std::string& path, bool create, LONG initial, LONG maximum, bool* existed)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
        if (fd < 0) {
            SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
            return -1;
        }
        struct stat own {};
        if (fstat(fd, &own) != 0 || !S_ISREG(own.st_mode) || own.st_uid != geteuid()) {
            close(fd);
            SetLastError(ERROR_ACCESS_DENIED);
            return -1;
        }
        DWORD error = ERROR_SUCCESS;
        bool current = false;
        {
            RecordGuard guard(fd);
            // The last holder of an earlier object may have removed this file after we opened
            // it; then start again with whatever the name holds now.
            struct stat named {};
            current = stat(path.c_str(), &named) == 0 && named.st_dev == own.st_dev && named.st_ino == own.st_ino;
            if (current) {
                SemaphoreRecord record;
                *existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
                if (*existed) {
                    if (!readRecord(fd, &record))
                        error = ERROR_INVALID_HANDLE;
                } else if (!create) {
                    // Nobody holds the object: it no longer exists.
                    unlink(path.c_str());
                    error = ERROR_FILE_NOT_FOUND;
                } else {
                    record.count = initial;
                    record.maximum = maximum;
                    if (ftruncate(fd, kRecordSize) != 0 || !writeRecord(fd, record))
                        error = ERROR_NOT_ENOUGH_MEMORY;
                }
                if (error == ERROR_SUCCESS && flock(fd, LOCK_SH) != 0)
                    error = ERROR_ACCESS_DENIED;
            }
        }
        if (current && error == ERROR_SUCCESS)
            return fd;
        close(fd);
        if (current) {
            SetLastError(error);
            return -1;
        }
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
}

} // namespace

HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name)
{
    if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!name) {
        const int fd = memfd_create("semaphore", MFD_CLOEXEC);
        SemaphoreRecord record;
        record.count = initialCount;
        record.maximum = maximumCount;
        if (fd < 0 || !writeRecord(fd, record)) {
            if (fd >= 0)
                close(fd);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        SetLastError(ERROR_SUCCESS);
        return platform::KernelHandleAdd(std::make_shared<SemaphoreObject>(fd, std::string()));
    }
    const std::string path = semaphorePath(name);
    if (path.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    bool existed = false;
    const int fd = openNamedSemaphore(path, true, initialCount, maximumCount, &existed);
    if (fd < 0)
        return nullptr;
    HANDLE handle = platform::KernelHandleAdd(std::make_shared<SemaphoreObject>(fd, path));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenSemaphore(DWORD, BOOL, LPCSTR name)
{
    const std::string path = name ? semaphorePath(name) : std::string();
    if (path.empty()) {
        SetLastError(name ? ERROR_INVALID_NAME : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool existed = false;
    const int fd = openNamedSemaphore(path, false, 0, 0, &existed);
    if (fd < 0)
        return nullptr;
    return platform::KernelHandleAdd(std::make_shared<SemaphoreObject>(fd, path));
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount)
{
    auto object = platform::KernelHandleGet<SemaphoreObject>(semaphore);
    if (!object)
        return FALSE;
    if (releaseCount < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return object->release(releaseCount, previousCount);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms)
{
    const std::shared_ptr<platform::KernelObject> object = platform::KernelHandleLookup(handle);
    if (auto semaphore = std::dynamic_pointer_cast<SemaphoreObject>(object))
        return semaphore->wait(ms);
    if (auto process = std::dynamic_pointer_cast<platform::ProcessObject>(object))
        return process->waitFor(ms) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}
