// The byte arrays under a compound file (internal to platform/ole): a host file, global
// memory, and the private overlay that holds a transacted root's changes until they are
// committed.
#pragma once

#include "platform/ole/comobject.h"
#include "platform/ole/storage.h"

#include <sys/types.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace ole_internal {

// Shared helpers of the byte arrays.
HRESULT LockBytesStat(uint64_t size, STATSTG* pstatstg);
HRESULT LockBytesErrno(int error);
// Positional transfers on a descriptor that retry interrupted and short calls. A read stops
// early only at the end of the file and returns the bytes read; a write moves all `cb` bytes.
// -1 with errno set on failure (ENOSPC when a write makes no progress).
ssize_t LockBytesPread(int fd, void* out, size_t cb, uint64_t offset);
ssize_t LockBytesPwrite(int fd, const void* data, size_t cb, uint64_t offset);

// A host file opened through a file descriptor, which it owns.
//
// A file that no other open may read (an exclusive or deny-read sharing) keeps its writes in
// memory until Flush, until they pass a bound, or until it is released: the compound file engine
// writes sector by sector and mini sector by mini sector, and each write on its own would be a
// call into the system. The pending writes are kept as runs of bytes that do not overlap, so
// that what reaches the file is written in as few calls as there are gaps between them, in the
// order of their offsets; reads, sizes and cuts see them as if they had been written at once.
// Failed writes of pending bytes are reported by the call that writes them out (Flush, or the
// write that passes the bound); the last write-out on release has nobody to tell, so callers
// that must know Flush.
class FileLockBytes final : public ComObject<ILockBytes> {
public:
    // Opens the host file; access is STGM_READ, STGM_WRITE or STGM_READWRITE, share the
    // STGM_SHARE_* value. Fails with STG_E_SHAREVIOLATION when another open's sharing
    // conflicts (also one of this process).
    static HRESULT Open(const std::string& path, DWORD access, DWORD share, bool create,
                        FileLockBytes** out);
    // Creates a new file with a unique name beside `target` (same folder, the target's
    // permissions when it exists) for a save that replaces the target later.
    static HRESULT CreateBeside(const std::string& target, DWORD share, FileLockBytes** out);
    // Checks that a file could be opened with the access and sharing without conflict.
    static HRESULT CheckSharing(const std::string& path, DWORD access, DWORD share);

    HRESULT ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb,
                    ULONG* pcbWritten) override;
    HRESULT Flush() override;
    HRESULT SetSize(ULARGE_INTEGER cb) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

    const std::string& Path() const { return m_path; }

private:
    explicit FileLockBytes(int fd, std::string path);
    ~FileLockBytes() override;
    [[nodiscard]] HRESULT TakeShareLocks(DWORD access, DWORD share);
    // Adds a write to the pending runs: over the runs it overlaps, continuing a run it follows,
    // in new runs where it meets none.
    void KeepPending(uint64_t offset, const uint8_t* data, uint32_t cb);
    // Writes every pending run to the file in the order of their offsets and forgets them.
    [[nodiscard]] HRESULT WritePending();
    // The end of the last pending run, 0 when none.
    uint64_t PendingEnd() const;

    int m_fd;
    std::string m_path;
    bool m_writeBack = false;
    // Pending runs by their offset.
    std::map<uint64_t, std::vector<uint8_t>> m_pending;
};

// Bytes in a global memory block (moveable). The array's size is kept apart from the block's,
// which grows ahead of it.
class GlobalLockBytes final : public ComObject<ILockBytes> {
public:
    // The block's current size is the array's; with deleteOnRelease the block is freed with
    // the array.
    GlobalLockBytes(HGLOBAL memory, bool deleteOnRelease);

    HRESULT ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb,
                    ULONG* pcbWritten) override;
    HRESULT Flush() override { return S_OK; }
    HRESULT SetSize(ULARGE_INTEGER cb) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

    HGLOBAL Memory() const { return m_memory; }

private:
    ~GlobalLockBytes() override;

    HGLOBAL m_memory;
    bool m_deleteOnRelease;
    uint64_t m_size;
};

// The changes of a transacted root: sectors written since the last Commit live in an unnamed
// scratch file; reads see them over the base array. Commit copies them into the base, Discard
// forgets them.
class OverlayLockBytes final : public ComObject<ILockBytes> {
public:
    // Keeps a reference to the base.
    explicit OverlayLockBytes(ILockBytes* base);

    HRESULT ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb,
                    ULONG* pcbWritten) override;
    HRESULT Flush() override { return S_OK; }
    HRESULT SetSize(ULARGE_INTEGER cb) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

    [[nodiscard]] HRESULT Commit();
    [[nodiscard]] HRESULT Discard();

private:
    ~OverlayLockBytes() override;
    [[nodiscard]] HRESULT ReadBase(uint64_t offset, uint8_t* out, uint32_t cb);
    [[nodiscard]] HRESULT WritePage(uint64_t number);
    [[nodiscard]] HRESULT Scratch(int* fd);

    ILockBytes* m_base;
    uint64_t m_size = 0;
    uint64_t m_baseLimit = 0; // base bytes past this were cut off and read as zero
    std::unordered_map<uint64_t, uint64_t> m_pages; // page number -> offset in the scratch
    uint64_t m_scratchEnd = 0;
    int m_scratch = -1;
};

} // namespace ole_internal
