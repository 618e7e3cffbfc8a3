// The table of kernel objects behind HANDLE values (files, file mappings, semaphores,
// processes). Used only inside the platform layer; the program sees plain HANDLEs.
#pragma once

#include "platform/system/types.h"

#include <memory>

namespace platform {

// Base of every object that a kernel HANDLE can name. CloseHandle drops the table's reference;
// the object is destroyed when the last user lets go of it.
class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Adds an object to the table and returns its new handle (never null or INVALID_HANDLE_VALUE).
HANDLE KernelHandleAdd(std::shared_ptr<KernelObject> object);

// Looks up a handle; returns null for a stale, closed or foreign handle.
std::shared_ptr<KernelObject> KernelHandleLookup(HANDLE handle);

// Looks up a handle of one kind; returns null and sets ERROR_INVALID_HANDLE otherwise.
template <class T>
std::shared_ptr<T> KernelHandleGet(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<T>(KernelHandleLookup(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

} // namespace platform

// Closes any kernel handle. FALSE with ERROR_INVALID_HANDLE for an unknown handle.
BOOL CloseHandle(HANDLE handle);

// Duplicating within the process gives a second handle to the same object.
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                     DWORD access, BOOL inherit, DWORD options);
#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002
