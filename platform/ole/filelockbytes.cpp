// Byte arrays on host files, with the sharing modes kept as advisory locks.
#include "platform/ole/lockbytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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
// Pending writes past this many bytes are written out at once: a save of any size then holds
// a bounded amount in memory, while its writes still reach the system in long runs.
constexpr size_t kWriteBackBytes = 4 * 1024 * 1024;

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

HRESULT fileWriteError(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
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
    // Nobody is left to hear of a failure here: callers that must know have flushed.
    (void)WritePending();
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
    // Writes may wait in memory only where no other open can read the file meanwhile.
    m_writeBack = wish.write && wish.denyRead;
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

uint64_t FileLockBytes::PendingEnd() const
{
    if (m_pending.empty())
        return 0;
    const auto& last = *m_pending.rbegin();
    return last.first + last.second.size();
}

void FileLockBytes::KeepPending(uint64_t offset, const uint8_t* data, uint32_t cb)
{
    const uint64_t end = offset + cb;
    // The runs joined with the write: those from the last one starting at or before it that
    // reaches it, up to the last one starting at or before its end.
    auto first = m_pending.upper_bound(offset);
    if (first != m_pending.begin()) {
        auto before = std::prev(first);
        if (before->first + before->second.size() >= offset)
            first = before;
    }
    auto last = first;
    while (last != m_pending.end() && last->first <= end)
        ++last;
    if (first == last) {
        m_pending.emplace(offset, std::vector<uint8_t>(data, data + cb));
        m_pendingBytes += cb;
        return;
    }
    // The usual case: a write inside one run or continuing it.
    if (std::next(first) == last && first->first <= offset) {
        std::vector<uint8_t>& run = first->second;
        const size_t at = static_cast<size_t>(offset - first->first);
        if (at + cb > run.size()) {
            m_pendingBytes += at + cb - run.size();
            run.resize(at + cb);
        }
        std::memcpy(run.data() + at, data, cb);
        return;
    }
    const uint64_t begin = std::min(offset, first->first);
    uint64_t stop = end;
    for (auto it = first; it != last; ++it)
        stop = std::max<uint64_t>(stop, it->first + it->second.size());
    std::vector<uint8_t> joined(static_cast<size_t>(stop - begin));
    for (auto it = first; it != last; ++it) {
        std::memcpy(joined.data() + (it->first - begin), it->second.data(), it->second.size());
        m_pendingBytes -= it->second.size();
    }
    std::memcpy(joined.data() + (offset - begin), data, cb);
    m_pendingBytes += joined.size();
    m_pending.erase(first, last);
    m_pending.emplace(begin, std::move(joined));
}

HRESULT FileLockBytes::WritePending()
{
    while (!m_pending.empty()) {
        auto run = m_pending.begin();
        if (LockBytesPwrite(m_fd, run->second.data(), run->second.size(), run->first) < 0) {
            // What was not written stays pending; the caller reports the failure.
            return fileWriteError(errno);
        }
        m_pendingBytes -= run->second.size();
        m_pending.erase(run);
    }
    return S_OK;
}

HRESULT FileLockBytes::ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead)
{
    if (pcbRead != nullptr)
        *pcbRead = 0;
    const uint64_t offset = ulOffset.QuadPart;
    ssize_t done = LockBytesPread(m_fd, pv, cb, offset);
    if (done < 0)
        return STG_E_READFAULT;
    auto* out = static_cast<uint8_t*>(pv);
    if (!m_pending.empty()) {
        // Pending runs past the file's end make it longer, the gap reading as zero bytes.
        const uint64_t end = offset + cb;
        const uint64_t reach = std::min(end, std::max<uint64_t>(offset + done, PendingEnd()));
        if (reach > offset + done) {
            std::memset(out + done, 0, static_cast<size_t>(reach - offset - done));
            done = static_cast<ssize_t>(reach - offset);
        }
        auto run = m_pending.upper_bound(offset);
        if (run != m_pending.begin())
            run = std::prev(run);
        for (; run != m_pending.end() && run->first < end; ++run) {
            const uint64_t from = std::max(offset, run->first);
            const uint64_t to = std::min<uint64_t>(end, run->first + run->second.size());
            if (from < to)
                std::memcpy(out + (from - offset), run->second.data() + (from - run->first),
                            static_cast<size_t>(to - from));
        }
    }
    if (pcbRead != nullptr)
        *pcbRead = static_cast<ULONG>(done);
    return S_OK;
}

HRESULT FileLockBytes::WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb,
                               ULONG* pcbWritten)
{
    if (pcbWritten != nullptr)
        *pcbWritten = 0;
    if (m_writeBack) {
        if (cb > 0)
            KeepPending(ulOffset.QuadPart, static_cast<const uint8_t*>(pv), cb);
        if (m_pendingBytes > kWriteBackBytes) {
            HRESULT hr = WritePending();
            if (FAILED(hr))
                return hr;
        }
    } else if (LockBytesPwrite(m_fd, pv, cb, ulOffset.QuadPart) < 0) {
        return fileWriteError(errno);
    }
    if (pcbWritten != nullptr)
        *pcbWritten = cb;
    return S_OK;
}

HRESULT FileLockBytes::Flush()
{
    HRESULT hr = WritePending();
    if (FAILED(hr))
        return hr;
    return fdatasync(m_fd) == 0 ? S_OK : STG_E_WRITEFAULT;
}

HRESULT FileLockBytes::SetSize(ULARGE_INTEGER cb)
{
    // Pending bytes past the new end are cut off with the file's.
    const uint64_t size = cb.QuadPart;
    while (!m_pending.empty() && PendingEnd() > size) {
        auto last = std::prev(m_pending.end());
        if (last->first >= size) {
            m_pendingBytes -= last->second.size();
            m_pending.erase(last);
        } else {
            m_pendingBytes -= last->second.size() - static_cast<size_t>(size - last->first);
            last->second.resize(static_cast<size_t>(size - last->first));
        }
    }
    return ftruncate(m_fd, static_cast<off_t>(size)) == 0 ? S_OK : LockBytesErrno(errno);
}

HRESULT FileLockBytes::Stat(STATSTG* pstatstg, DWORD)
{
    struct stat info{};
    if (fstat(m_fd, &info) != 0)
        return STG_E_ACCESSDENIED;
    return LockBytesStat(std::max(static_cast<uint64_t>(info.st_size), PendingEnd()), pstatstg);
}

} // namespace ole_internal
