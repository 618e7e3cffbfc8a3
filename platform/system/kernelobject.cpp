// Kernel handle table. Handles are small numbers, multiples of 4 as on the original, so that
// they never look like pointers into the program's memory.
#include "platform/system/kernelobject.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct KernelTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 0x100;
};

KernelTable& kernelTable()
{
    static KernelTable table;
    return table;
}

} // namespace

HANDLE KernelHandleAdd(std::shared_ptr<KernelObject> object)
{
    KernelTable& table = kernelTable();
    std::lock_guard<std::mutex> guard(table.lock);
    uintptr_t id = table.next;
    table.next += 4;
    table.objects.emplace(id, std::move(object));
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> KernelHandleLookup(HANDLE handle)
{
    KernelTable& table = kernelTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

} // namespace platform

BOOL CloseHandle(HANDLE handle)
{
    std::shared_ptr<platform::KernelObject> doomed;
    {
        platform::KernelTable& table = platform::kernelTable();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (it == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Destroy outside the lock: an object's destructor may close other handles.
        doomed = std::move(it->second);
        table.objects.erase(it);
    }
    return TRUE;
}

BOOL DuplicateHandle(HANDLE, HANDLE source, HANDLE, LPHANDLE target, DWORD, BOOL, DWORD options)
{
    if (target)
        *target = nullptr;
    auto object = platform::KernelHandleLookup(source);
    if (!object || !target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *target = platform::KernelHandleAdd(object);
    if (options & DUPLICATE_CLOSE_SOURCE)
        CloseHandle(source);
    return TRUE;
}
