// File handles over POSIX descriptors: open, read, write, seek, size, times, the 16-bit style
// functions, and the helpers the other file sources share.
#include "platform/system/files_internal.h"

#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;

// An open file: the descriptor, what it was opened for and the sharing it allows to others.
class FileObject : public KernelObject {
public:
    FileObject(int fd, DWORD access, DWORD share) : m_fd(fd), m_access(access), m_share(share) {}
    ~FileObject() override;

    // Enters the file in the sharing table; false (and not entered) when a handle already open
    // on the same file forbids this one.
    bool admit();
    void setDeleteOnClose(const std::string& hostPath) { m_deleteOnClose = hostPath; }

    int fd() const { return m_fd; }
    DWORD access() const { return m_access; }
    DWORD share() const { return m_share; }

private:
    int m_fd;
    DWORD m_access;
    DWORD m_share;
    bool m_admitted = false;
    std::pair<dev_t, ino_t> m_key;
    std::string m_deleteOnClose;
};

// The open files of this process by device and inode, for the sharing checks.
struct ShareTable {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::vector<const FileObject*>> files;
};

// Never destroyed: file objects still open at exit are released by the handle table's own
// static destructor, which may run after this one would have.
ShareTable& shareTable()
{
    static ShareTable* table = new ShareTable;
    return *table;
}

bool sharingAllows(DWORD access, DWORD share, const FileObject& other)
{
    if ((access & GENERIC_READ) && !(other.share() & FILE_SHARE_READ))
        return false;
    if ((access & GENERIC_WRITE) && !(other.share() & FILE_SHARE_WRITE))
        return false;
    if ((other.access() & GENERIC_READ) && !(share & FILE_SHARE_READ))
        return false;
    if ((other.access() & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE))
        return false;
    return true;
}

bool FileObject::admit()
{
    struct stat info;
    if (fstat(m_fd, &info) != 0)
        return false;
    m_key = {info.st_dev, info.st_ino};
    ShareTable& table = shareTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto& open = table.files[m_key];
    for (const FileObject* other : open) {
        if (!sharingAllows(m_access, m_share, *other))
            return false;
    }
    open.push_back(this);
    m_admitted = true;
    return true;
}

FileObject::~FileObject()
{
    if (m_admitted) {
        ShareTable& table = shareTable();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.files.find(m_key);
        if (it != table.files.end()) {
            auto& open = it->second;
            open.erase(std::remove(open.begin(), open.end(), this), open.end());
            if (open.empty())
                table.files.erase(it);
        }
    }
    if (!m_deleteOnClose.empty())
        unlink(m_deleteOnClose.c_str());
    close(m_fd);
}

std::shared_ptr<FileObject> fileObject(HANDLE file)
{
    return KernelHandleGet<FileObject>(file);
}

// The file of a read or write, after clearing the count and checking the arguments and the
// handle's access; null with the last error set when the transfer cannot start.
std::shared_ptr<FileObject> transferTarget(HANDLE file, const void* buffer, DWORD count, LPDWORD transferred,
                                           LPVOID overlapped, DWORD access)
{
    if (transferred)
        *transferred = 0;
    auto object = fileObject(file);
    if (!object)
        return nullptr;
    if ((!buffer && count) || overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!(object->access() & access)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return object;
}

HANDLE hfileHandle(HFILE file)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
}

HFILE handleHfile(HANDLE file)
{
    return file == INVALID_HANDLE_VALUE ? HFILE_ERROR : static_cast<HFILE>(reinterpret_cast<intptr_t>(file));
}

// Opens with the disposition's flags. Truncation waits for the sharing check, so that a
// refused open never destroys what another handle is using.
int openForDisposition(const std::string& host, int accessFlags, DWORD disposition, mode_t mode,
                       bool* existed)
{
    *existed = false;
    switch (disposition) {
    case CREATE_NEW:
        return open(host.c_str(), accessFlags | O_CREAT | O_EXCL, mode);
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
        int fd = open(host.c_str(), accessFlags | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        *existed = true;
        return open(host.c_str(), accessFlags);
    }
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
        *existed = true;
        return open(host.c_str(), accessFlags);
    default:
        errno = EINVAL;
        return -1;
    }
}

} // namespace

bool FileWriteAll(int fd, const char* data, size_t count, size_t* written)
{
    size_t done = 0;
    bool ok = true;
    while (done < count) {
        ssize_t n = write(fd, data + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (written)
        *written = done;
    return ok;
}

int FileHandleDescriptor(HANDLE file)
{
    auto object = std::dynamic_pointer_cast<FileObject>(KernelHandleLookup(file));
    return object ? object->fd() : -1;
}

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_GEN_FAILURE;
    }
}

std::string FileHostPath(LPCSTR fileName)
{
    std::string host = PathToHost(fileName);
    if (host.empty())
        SetLastError(fileName && *fileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME);
    return host;
}

std::string FileHostFolder(const std::string& hostPath)
{
    size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

void FileSetPathError(int error, const std::string& hostPath)
{
    if (error == ENOENT) {
        struct stat info;
        std::string folder = FileHostFolder(hostPath);
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return;
        }
    }
    SetLastError(ErrorFromErrno(error));
}

DWORD FileAttributesOf(const struct stat& info)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(info.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD FileCopyOut(const std::string& text, LPSTR buffer, DWORD size)
{
    if (!buffer || size <= text.size())
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

FILETIME FileTimeFromUnix(int64_t seconds, long nanoseconds)
{
    int64_t ticks = seconds * 10000000LL + nanoseconds / 100 + kUnixEpochInFileTime;
    if (ticks < 0)
        ticks = 0;
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) & 0xFFFFFFFF);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
    return time;
}

void FileTimeToUnix(const FILETIME& time, int64_t* seconds, long* nanoseconds)
{
    int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) -
                    kUnixEpochInFileTime;
    int64_t whole = ticks / 10000000LL;
    int64_t rest = ticks % 10000000LL;
    if (rest < 0) {
        rest += 10000000LL;
        --whole;
    }
    *seconds = whole;
    *nanoseconds = static_cast<long>(rest * 100);
}

} // namespace platform

HANDLE CreateFile(LPCSTR fileName, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                  DWORD flagsAndAttributes, HANDLE)
{
    std::string host = platform::FileHostPath(fileName);
    if (host.empty())
        return INVALID_HANDLE_VALUE;
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
        (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    int accessFlags = O_RDONLY;
    if ((access & GENERIC_READ) && (access & GENERIC_WRITE))
        accessFlags = O_RDWR;
    else if (access & GENERIC_WRITE)
        accessFlags = O_WRONLY;
    accessFlags |= O_CLOEXEC;
    if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH)
        accessFlags |= O_DSYNC;
    mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

    bool existed = false;
    int fd = platform::openForDisposition(host, accessFlags, disposition, mode, &existed);
    if (fd < 0) {
        platform::FileSetPathError(errno, host);
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto file = std::make_shared<platform::FileObject>(fd, access & (GENERIC_READ | GENERIC_WRITE), share);
    if (!file->admit()) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    if (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE)
        file->setDeleteOnClose(host);
    bool truncate = existed && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING);
    if (truncate && ftruncate(fd, 0) != 0) {
        SetLastError(platform::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                      : ERROR_SUCCESS);
    return platform::KernelHandleAdd(file);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD transferred, LPVOID overlapped)
{
    auto object = platform::transferTarget(file, buffer, count, transferred, overlapped, GENERIC_READ);
    if (!object)
        return FALSE;
    DWORD done = 0;
    while (done < count) {
        ssize_t n = read(object->fd(), static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastError(platform::ErrorFromErrno(errno));
            return FALSE;
        }
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    if (transferred)
        *transferred = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD transferred, LPVOID overlapped)
{
    auto object = platform::transferTarget(file, buffer, count, transferred, overlapped, GENERIC_WRITE);
    if (!object)
        return FALSE;
    size_t written = 0;
    bool ok = platform::FileWriteAll(object->fd(), static_cast<const char*>(buffer), count, &written);
    if (transferred)
        *transferred = static_cast<DWORD>(written);
    if (!ok)
        SetLastError(platform::ErrorFromErrno(errno));
    return ok ? TRUE : FALSE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method)
{
    auto object = platform::fileObject(file);
    if (!object)
        return INVALID_SET_FILE_POINTER;
    int64_t offset = distanceHigh
                         ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                static_cast<DWORD>(distance))
                         : distance;
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    off_t base = 0;
    struct stat info;
    if (whence == SEEK_CUR)
        base = lseek(object->fd(), 0, SEEK_CUR);
    else if (whence == SEEK_END)
        base = fstat(object->fd(), &info) == 0 ? info.st_size : -1;
    if (base < 0 || base + offset < 0) {
        SetLastError(base < 0 ? platform::ErrorFromErrno(errno) : ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    off_t position = lseek(object->fd(), base + offset, SEEK_SET);
    if (position < 0) {
        SetLastError(platform::ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<uint64_t>(position) & 0xFFFFFFFF);
}

BOOL SetEndOfFile(HANDLE file)
{
    auto object = platform::fileObject(file);
    if (!object)
        return FALSE;
    off_t position = lseek(object->fd(), 0, SEEK_CUR);
    if (!(object->access() & GENERIC_WRITE) || position < 0 || ftruncate(object->fd(), position) != 0) {
        SetLastError(object->access() & GENERIC_WRITE ? platform::ErrorFromErrno(errno) : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    auto object = platform::fileObject(file);
    struct stat info;
    if (!object || fstat(object->fd(), &info) != 0) {
        if (object)
            SetLastError(platform::ErrorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(info.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE file)
{
    auto object = platform::fileObject(file);
    if (!object)
        return FALSE;
    if (fsync(object->fd()) != 0) {
        SetLastError(platform::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite)
{
    auto object = platform::fileObject(file);
    if (!object)
        return FALSE;
    struct statx info;
    if (statx(object->fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        SetLastError(platform::ErrorFromErrno(errno));
        return FALSE;
    }
    auto convert = [](const struct statx_timestamp& t) { return platform::FileTimeFromUnix(t.tv_sec, t.tv_nsec); };
    if (creation)
        *creation = convert((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime);
    if (lastAccess)
        *lastAccess = convert(info.stx_atime);
    if (lastWrite)
        *lastWrite = convert(info.stx_mtime);
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite)
{
    auto object = platform::fileObject(file);
    if (!object)
        return FALSE;
    struct timespec times[2];
    const FILETIME* given[2] = {lastAccess, lastWrite};
    for (int i = 0; i < 2; ++i) {
        if (!given[i]) {
            times[i].tv_sec = 0;
            times[i].tv_nsec = UTIME_OMIT;
            continue;
        }
        int64_t seconds;
        long nanoseconds;
        platform::FileTimeToUnix(*given[i], &seconds, &nanoseconds);
        times[i].tv_sec = static_cast<time_t>(seconds);
        times[i].tv_nsec = nanoseconds;
    }
    if (futimens(object->fd(), times) != 0) {
        SetLastError(platform::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT openBuffer, UINT style)
{
    if (openBuffer) {
        *openBuffer = OFSTRUCT{};
        openBuffer->cBytes = sizeof(OFSTRUCT);
        openBuffer->fFixedDisk = 1;
        char full[MAX_PATH];
        DWORD length = GetFullPathName(fileName, sizeof full, full, nullptr);
        if (length > 0 && length < sizeof full)
            lstrcpyn(openBuffer->szPathName, full, OFS_MAXPATHNAME);
    }
    auto fail = [openBuffer]() {
        if (openBuffer)
            openBuffer->nErrCode = static_cast<WORD>(GetLastError());
        return HFILE_ERROR;
    };
    if (style & OF_PARSE)
        return 0;
    if (style & OF_DELETE)
        return DeleteFile(fileName) ? 1 : fail();

    DWORD access = GENERIC_READ;
    if ((style & 3) == OF_WRITE)
        access = GENERIC_WRITE;
    else if ((style & 3) == OF_READWRITE)
        access = GENERIC_READ | GENERIC_WRITE;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    switch (style & 0x70) {
    case OF_SHARE_EXCLUSIVE:
        share = 0;
        break;
    case OF_SHARE_DENY_WRITE:
        share = FILE_SHARE_READ;
        break;
    case OF_SHARE_DENY_READ:
        share = FILE_SHARE_WRITE;
        break;
    default:
        break;
    }
    if (style & OF_CREATE)
        access |= GENERIC_WRITE;
    HANDLE file = CreateFile(fileName, access, share, nullptr, (style & OF_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail();
    if (style & OF_EXIST) {
        CloseHandle(file);
        return 1;
    }
    return platform::handleHfile(file);
}

HFILE _lopen(LPCSTR pathName, int readWrite)
{
    return OpenFile(pathName, nullptr, static_cast<UINT>(readWrite) & 0x73);
}

HFILE _lcreat(LPCSTR pathName, int attribute)
{
    DWORD attributes = (attribute & 1) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    return platform::handleHfile(CreateFile(pathName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, CREATE_ALWAYS, attributes, nullptr));
}

UINT _lread(HFILE file, LPVOID buffer, UINT count)
{
    DWORD done = 0;
    if (!ReadFile(platform::hfileHandle(file), buffer, count, &done, nullptr))
        return static_cast<UINT>(HFILE_ERROR);
    return done;
}

UINT _lwrite(HFILE file, LPCSTR buffer, UINT count)
{
    DWORD done = 0;
    if (!WriteFile(platform::hfileHandle(file), buffer, count, &done, nullptr))
        return static_cast<UINT>(HFILE_ERROR);
    return done;
}

LONG _llseek(HFILE file, LONG offset, int origin)
{
    DWORD position = SetFilePointer(platform::hfileHandle(file), offset, nullptr, static_cast<DWORD>(origin));
    return position == INVALID_SET_FILE_POINTER ? HFILE_ERROR : static_cast<LONG>(position);
}

HFILE _lclose(HFILE file)
{
    HANDLE handle = platform::hfileHandle(file);
    if (!platform::fileObject(handle) || !CloseHandle(handle))
        return HFILE_ERROR;
    return 0;
}
