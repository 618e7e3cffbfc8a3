// File mappings over mmap: a mapping object holds a descriptor (its own duplicate of the
// file's, or a memfd for anonymous memory); views are registered by address.
#include "platform/system/filemapping.h"

#include "platform/system/files.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint64_t kGranularity = 65536;

class MappingObject : public platform::KernelObject {
public:
    MappingObject(int fd, uint64_t size, DWORD protect) : m_fd(fd), m_size(size), m_protect(protect) {}
    ~MappingObject() override { close(m_fd); }
    MappingObject(const MappingObject&) = delete;
    MappingObject& operator=(const MappingObject&) = delete;

    int fd() const { return m_fd; }
    uint64_t size() const { return m_size; }
    DWORD protect() const { return m_protect; }

private:
    int m_fd;
    uint64_t m_size;
    DWORD m_protect;
};

struct View {
    size_t length;
    std::shared_ptr<MappingObject> mapping;
};

struct ViewTable {
    std::mutex lock;
    std::map<uintptr_t, View> views; // by base address
};

ViewTable& viewTable()
{
    static ViewTable table;
    return table;
}

HANDLE failMapping(DWORD error, int fd)
{
    if (fd >= 0)
        close(fd);
    SetLastError(error);
    return nullptr;
}

} // namespace

HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCSTR name)
{
    const DWORD kind = protect & 0xFF;
    if (kind != PAGE_READONLY && kind != PAGE_READWRITE && kind != PAGE_WRITECOPY)
        return failMapping(ERROR_INVALID_PARAMETER, -1);
    if (name)
        return failMapping(ERROR_NOT_SUPPORTED, -1);
    uint64_t size = (static_cast<uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;

    if (file == INVALID_HANDLE_VALUE) {
        if (size == 0)
            return failMapping(ERROR_INVALID_PARAMETER, -1);
        const int fd = memfd_create("mapping", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
            return failMapping(ERROR_NOT_ENOUGH_MEMORY, fd);
        return platform::KernelHandleAdd(std::make_shared<MappingObject>(fd, size, kind));
    }

    const int fileFd = platform::FileHandleDescriptor(file);
    if (fileFd < 0)
        return failMapping(ERROR_INVALID_HANDLE, -1);
    const int mode = fcntl(fileFd, F_GETFL) & O_ACCMODE;
    if (mode == O_WRONLY || (kind == PAGE_READWRITE && mode != O_RDWR))
        return failMapping(ERROR_ACCESS_DENIED, -1);
    const int fd = fcntl(fileFd, F_DUPFD_CLOEXEC, 0);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0)
        return failMapping(ERROR_INVALID_HANDLE, fd);
    const uint64_t fileSize = static_cast<uint64_t>(info.st_size);
    if (size == 0) {
        if (fileSize == 0)
            return failMapping(ERROR_FILE_INVALID, fd);
        size = fileSize;
    } else if (size > fileSize) {
        if (kind != PAGE_READWRITE)
            return failMapping(ERROR_INVALID_PARAMETER, fd);
        if (ftruncate(fd, static_cast<off_t>(size)) != 0)
            return failMapping(errno == EFBIG || errno == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED, fd);
    }
    return platform::KernelHandleAdd(std::make_shared<MappingObject>(fd, size, kind));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, size_t bytes)
{
    auto object = platform::KernelHandleGet<MappingObject>(mapping);
    if (!object)
        return nullptr;
    const uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    if (offset % kGranularity != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    if (offset > object->size() || (bytes == 0 && offset == object->size()) || bytes > object->size() - offset) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const size_t length = bytes ? bytes : static_cast<size_t>(object->size() - offset);
    const bool copy = (desiredAccess & FILE_MAP_COPY) && !(desiredAccess & FILE_MAP_WRITE);
    const bool write = copy || (desiredAccess & FILE_MAP_WRITE);
    if (write && !copy && object->protect() != PAGE_READWRITE) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    void* base = mmap(nullptr, length, PROT_READ | (write ? PROT_WRITE : 0), copy ? MAP_PRIVATE : MAP_SHARED,
                      object->fd(), static_cast<off_t>(offset));
    if (base == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    ViewTable& table = viewTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.views[reinterpret_cast<uintptr_t>(base)] = View {length, object};
    return base;
}

BOOL UnmapViewOfFile(LPCVOID base)
{
    View view;
    {
        ViewTable& table = viewTable();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.views.find(reinterpret_cast<uintptr_t>(base));
        if (it == table.views.end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        view = std::move(it->second);
        table.views.erase(it);
    }
    munmap(const_cast<void*>(base), view.length);
    return TRUE;
}

BOOL FlushViewOfFile(LPCVOID address, size_t bytes)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    uintptr_t viewEnd = 0;
    {
        ViewTable& table = viewTable();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.views.upper_bound(at);
        if (it != table.views.begin()) {
            --it;
            if (at < it->first + it->second.length)
                viewEnd = it->first + it->second.length;
        }
    }
    if (!viewEnd) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = at / page * page;
    const uintptr_t end = bytes && bytes < viewEnd - at ? at + bytes : viewEnd;
    if (msync(reinterpret_cast<void*>(start), end - start, MS_SYNC) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
