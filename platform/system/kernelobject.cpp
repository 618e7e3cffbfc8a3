// Kernel handle table.
#include "platform/system/kernelobject.h"

#include "platform/system/handletable.h"

namespace platform {
namespace {

HandleTable<KernelObject>& kernelTable()
{
    static HandleTable<KernelObject> table(0x100);
    return table;
}

} // namespace

HANDLE KernelHandleAdd(std::shared_ptr<KernelObject> object)
{
    return reinterpret_cast<HANDLE>(kernelTable().add(std::move(object)));
}

std::shared_ptr<KernelObject> KernelHandleLookup(HANDLE handle)
{
    return kernelTable().lookup(reinterpret_cast<uintptr_t>(handle));
}

} // namespace platform

BOOL CloseHandle(HANDLE handle)
{
    if (!platform::kernelTable().remove(reinterpret_cast<uintptr_t>(handle))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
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
