// Byte arrays on host files, with the sharing modes kept as advisory locks.
#include "platform/ole/lockbytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ole_internal {
namespace {

// Sharing is kept as shared locks on single bytes far past any data of ours: one byte per
// access kind held and per access kind denied. A lock held by another open file description
// (another process, or another open in this one) shows up through F_OFD_GETLK.
constexpr off_t kLockBase = 0x7FFFFF00;
enum LockByte { kHoldsRead = 0, kHoldsWrite = 1, kDeniesRead = 2, kDeniesWrite = 3 };

struct ShareWish {
    bool read;
    bool write;
    bool denyRead;
    bool denyWrite;
};

ShareWish fileShareWish(DWORD access, DWORD share)
{
    ShareWish wish{};
    wish.read = access != STGM_WRITE;
    wish.write = access == STGM_WRITE || access == STGM_READWRITE;
    // A share mode of 0 is the compatibility mode: treated as exclusive.
    wish.denyRead = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ || share == 0;
    wish.denyWrite = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE || share == 0;
    return wish;
}

// Sets (F_OFD_SETLK) or tests (F_OFD_GETLK) a lock of the type on one of the sharing bytes.
bool fileLockByte(int fd, LockByte byte, int command, struct flock* lock, short type)
{
    *lock = {};
    lock->l_type = type;
    lock->l_whence = SEEK_SET;
    lock->l_start = kLockBase + byte;
    lock->l_len = 1;
    return fcntl(fd, command, lock) == 0;
}

bool fileLockedByOthers(int fd, LockByte byte)
{
    struct flock lock{};
    return fileLockByte(fd, byte, F_OFD_GETLK, &lock, F_WRLCK) && lock.l_type != F_UNLCK;
}

bool fileHoldLock(int fd, LockByte byte)
{
    struct flock lock{};
    return fileLockByte(fd, byte, F_OFD_SETLK, &lock, F_RDLCK);
}

HRESULT fileCheckConflicts(int fd, const ShareWish& wish)
{
    if ((wish.read && fileLockedByOthers(fd, kDeniesRead)) ||
        (wish.write && fileLockedByOthers(fd, kDeniesWrite)) ||
        (wish.denyRead && fileLockedByOthers(fd, kHoldsRead)) ||
        (wish.denyWrite && fileLockedByOthers(fd, kHoldsWrite)))
        return STG_E_SHAREVIOLATION;
    return S_OK;
}

int fileOpenFlags(DWORD access)
{
    // Writers read too (the header and tables), and a read lock needs a readable descriptor.
    return (access == STGM_READ ? O_RDONLY : O_RDWR) | O_CLOEXEC;
}

} // namespace

FileLockBytes::FileLockBytes(int fd, std::string path)
    : ComObject<ILockBytes>(IID_ILockBytes), m_fd(fd), m_path(std::move(path))
{
}

FileLockBytes::~FileLockBytes()
{
    close(m_fd);
}

HRESULT FileLockBytes::TakeShareLocks(DWORD access, DWORD share)
{
    ShareWish wish = fileShareWish(access, share);
    HRESULT hr = fileCheckConflicts(m_fd, wish);
    if (FAILED(hr))
        return hr;
    if ((wish.read && !fileHoldLock(m_fd, kHoldsRead)) ||
        (wish.write && !fileHoldLock(m_fd, kHoldsWrite)) ||
        (wish.denyRead && !fileHoldLock(m_fd, kDeniesRead)) ||
        (wish.denyWrite && !fileHoldLock(m_fd, kDeniesWrite)))
        return STG_E_LOCKVIOLATION;
    return S_OK;
}

HRESULT FileLockBytes::Open(const std::string& path, DWORD access, DWORD share, bool create,
                            FileLockBytes** out)
{
    *out = nullptr;
    int flags = fileOpenFlags(access) | (create ? O_CREAT | O_EXCL : 0);
    int fd = open(path.c_str(), flags, 0666);
    if (fd < 0)
        return LockBytesErrno(errno);
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return STG_E_ACCESSDENIED;
    }
    auto* bytes = new FileLockBytes(fd, path);
    HRESULT hr = bytes->TakeShareLocks(access, share);
    if (FAILED(hr)) {
        bytes->Release();
        if (create)
            unlink(path.c_str());
        return hr;
    }
    *out = bytes;
    return S_OK;
}

HRESULT FileLockBytes::CreateBeside(const std::string& target, DWORD share, FileLockBytes** out)
{
    *out = nullptr;
    std::string name = target + ".XXXXXX";
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return LockBytesErrno(errno);
    struct stat info{};
    if (stat(target.c_str(), &info) == 0)
        fchmod(fd, info.st_mode & 07777);
    auto* bytes = new FileLockBytes(fd, name);
    HRESULT hr = bytes->TakeShareLocks(STGM_READWRITE, share);
    if (FAILED(hr)) {
        bytes->Release();
        unlink(name.c_str());
        return hr;
    }
    *out = bytes;
    return S_OK;
}

HRESULT FileLockBytes::CheckSharing(const std::string& path, DWORD access, DWORD share)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? S_OK : LockBytesErrno(errno);
    HRESULT hr = fileCheckConflicts(fd, fileShareWish(access, share));
    close(fd);
    return hr;
}

ssize_t LockBytesPread(int fd, void* out, size_t cb, uint64_t offset)
{
    size_t done = 0;
    while (done < cb) {
        ssize_t got = pread(fd, static_cast<uint8_t*>(out) + done, cb - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

ssize_t LockBytesPwrite(int fd, const void* data, size_t cb, uint64_t offset)
{
    size_t done = 0;
    while (done < cb) {
        ssize_t put = pwrite(fd, static_cast<const uint8_t*>(data) + done, cb - done,
                             static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return -1;
        }
        done += static_cast<size_t>(put);
    }
    return static_cast<ssize_t>(done);
}

HRESULT FileLockBytes::ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead)
{
    if (pcbRead != nullptr)
        *pcbRead = 0;
    ssize_t done = LockBytesPread(m_fd, pv, cb, ulOffset.QuadPart);
    if (done < 0)
        return STG_E_READFAULT;
    if (pcbRead != nullptr)
        *pcbRead = static_cast<ULONG>(done);
    return S_OK;
}

HRESULT FileLockBytes::WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb,
                               ULONG* pcbWritten)
{
    if (pcbWritten != nullptr)
        *pcbWritten = 0;
    if (LockBytesPwrite(m_fd, pv, cb, ulOffset.QuadPart) < 0)
        return errno == ENOSPC || errno == EFBIG || errno == EDQUOT ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
    if (pcbWritten != nullptr)
        *pcbWritten = cb;
    return S_OK;
}

HRESULT FileLockBytes::Flush()
{
    return fdatasync(m_fd) == 0 ? S_OK : STG_E_WRITEFAULT;
}

HRESULT FileLockBytes::SetSize(ULARGE_INTEGER cb)
{
    return ftruncate(m_fd, static_cast<off_t>(cb.QuadPart)) == 0 ? S_OK : LockBytesErrno(errno);
}

HRESULT FileLockBytes::Stat(STATSTG* pstatstg, DWORD)
{
    struct stat info{};
    if (fstat(m_fd, &info) != 0)
        return STG_E_ACCESSDENIED;
    return LockBytesStat(static_cast<uint64_t>(info.st_size), pstatstg);
}

} // namespace ole_internal
