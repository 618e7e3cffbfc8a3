// Byte arrays on host files, with the sharing modes kept as advisory locks.
#include "platform/ole/lockbytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace ole_internal {
namespace {

// Sharing is kept as shared locks on single bytes far past any data of ours: one byte per
// access kind held and per access kind denied. A lock held by another open file description
// (another process, or another open in this one) shows up through F_OFD_GETLK.
constexpr off_t kLockBase = 0x7FFFFF00;
enum LockByte { kHoldsRead = 0, kHoldsWrite = 1, kDeniesRead = 2, kDeniesWrite = 3 };
// Pending writes are kept in runs of at most 64 KB, each given its room when it starts, so that
// a run grows without moving; more than four of them are written out at once. A save of any size
// then holds a quarter of a megabyte, which stays in the processor's caches and is taken again
// from the allocator's free memory (a larger bound was slower: fresh pages fault in, and the
// copies leave the caches), while its writes still reach the system in long stretches.
constexpr size_t kRunBytes = 64 * 1024;
constexpr size_t kMaxPendingRuns = 4;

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
    while (cb > 0) {
        const auto next = m_pending.upper_bound(offset);
        const auto before = next == m_pending.begin() ? m_pending.end() : std::prev(next);
        const uint64_t beforeEnd = before == m_pending.end() ? 0 : before->first + before->second.size();
        size_t take;
        if (before != m_pending.end() && beforeEnd > offset) {
            // Over bytes already waiting.
            take = static_cast<size_t>(std::min<uint64_t>(cb, beforeEnd - offset));
            std::memcpy(before->second.data() + (offset - before->first), data, take);
        } else {
            // Up to the next run: continuing the run before while it has room, else a new run.
            const uint64_t room = next == m_pending.end() ? UINT64_MAX : next->first - offset;
            if (before != m_pending.end() && beforeEnd == offset && before->second.size() < kRunBytes) {
                take = static_cast<size_t>(std::min<uint64_t>({cb, room, kRunBytes - before->second.size()}));
                before->second.insert(before->second.end(), data, data + take);
            } else {
                take = static_cast<size_t>(std::min<uint64_t>({cb, room, kRunBytes}));
                std::vector<uint8_t> run;
                run.reserve(kRunBytes);
                run.assign(data, data + take);
                m_pending.emplace_hint(next, offset, std::move(run));
            }
        }
        offset += take;
        data += take;
        cb -= static_cast<uint32_t>(take);
    }
}

HRESULT FileLockBytes::WritePending()
{
    std::vector<iovec> parts;
    while (!m_pending.empty()) {
        // Runs that follow each other without a gap go in one call.
        const uint64_t start = m_pending.begin()->first;
        uint64_t end = start;
        parts.clear();
        for (auto run = m_pending.begin(); run != m_pending.end() && run->first == end; ++run) {
            parts.push_back(iovec{run->second.data(), run->second.size()});
            end += run->second.size();
        }
        ssize_t put = pwritev(m_fd, parts.data(), static_cast<int>(parts.size()), static_cast<off_t>(start));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // What was not written stays pending; the caller reports the failure.
            return fileWriteError(put == 0 ? ENOSPC : errno);
        }
        // The runs written go; one written in part keeps the rest.
        auto done = static_cast<size_t>(put);
        while (done > 0) {
            auto first = m_pending.begin();
            if (done >= first->second.size()) {
                done -= first->second.size();
                m_pending.erase(first);
                continue;
            }
            std::vector<uint8_t> rest(first->second.begin() + static_cast<std::ptrdiff_t>(done), first->second.end());
            const uint64_t restAt = first->first + done;
            m_pending.erase(first);
            m_pending.emplace(restAt, std::move(rest));
            done = 0;
        }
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
        if (m_pending.size() > kMaxPendingRuns) {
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
        if (last->first >= size)
            m_pending.erase(last);
        else
            last->second.resize(static_cast<size_t>(size - last->first));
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
