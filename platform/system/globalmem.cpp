// Global memory blocks over the C heap, all registered in one table.
#include "platform/system/globalmem.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <sys/sysinfo.h>
#include <unordered_map>

namespace {

struct GlobalBlock {
    unsigned char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0; // bytes allocated, at least 1 so that a block of size 0 has an address
    bool moveable = false;
    UINT attributes = 0; // GMEM_DDESHARE and GMEM_DISCARDABLE as given
    UINT locks = 0;
};

struct GlobalTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, GlobalBlock> blocks; // by handle
    std::unordered_map<uintptr_t, uintptr_t> handleOfAddress;
    uintptr_t nextMoveable = 0;
};

GlobalTable& globalTable()
{
    // Never destroyed: blocks still held at exit (the clipboard's, say) stay reachable instead
    // of losing their only reference when a static destructor empties the table.
    static GlobalTable* table = new GlobalTable;
    return *table;
}

constexpr UINT kRecordedAttributes = GMEM_DDESHARE | GMEM_DISCARDABLE;

// A multiple of 8 plus 4: heap addresses are 16-byte aligned, so this never names a fixed block.
uintptr_t newMoveableHandle(GlobalTable& table)
{
    table.nextMoveable = (table.nextMoveable + 1) & 0x0FFFFFFF;
    if (table.nextMoveable == 0)
        table.nextMoveable = 1;
    return (table.nextMoveable << 3) | 4;
}

// Looks a handle up under the table's lock; sets ERROR_INVALID_HANDLE when it names no block.
GlobalBlock* findBlock(GlobalTable& table, HGLOBAL memory)
{
    auto it = table.blocks.find(reinterpret_cast<uintptr_t>(memory));
    if (it == table.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

// Runs action on the block under the table's lock, or returns failed for a bad handle.
template <class Result, class Action>
Result withBlock(HGLOBAL memory, Result failed, Action action)
{
    GlobalTable& table = globalTable();
    std::lock_guard<std::mutex> guard(table.lock);
    GlobalBlock* block = findBlock(table, memory);
    return block ? action(*block) : failed;
}

unsigned char* allocateBytes(size_t bytes, bool zero)
{
    const size_t capacity = bytes ? bytes : 1;
    void* data = zero ? calloc(capacity, 1) : malloc(capacity);
    return static_cast<unsigned char*>(data);
}

HGLOBAL handleValue(uintptr_t handle)
{
    return reinterpret_cast<HGLOBAL>(handle);
}

// Re-keys a block whose fixed-block handle (its address) or address changed.
void rekeyBlock(GlobalTable& table, uintptr_t oldHandle, uintptr_t newHandle, unsigned char* oldData)
{
    table.handleOfAddress.erase(reinterpret_cast<uintptr_t>(oldData));
    if (oldHandle != newHandle) {
        auto node = table.blocks.extract(oldHandle);
        node.key() = newHandle;
        table.blocks.insert(std::move(node));
    }
    GlobalBlock& block = table.blocks.at(newHandle);
    table.handleOfAddress[reinterpret_cast<uintptr_t>(block.data)] = newHandle;
}

HGLOBAL modifyBlock(GlobalTable& table, uintptr_t handle, GlobalBlock& block, UINT flags)
{
    block.attributes = (block.attributes & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
    if ((flags & GMEM_MOVEABLE) && !block.moveable) {
        block.moveable = true;
        const uintptr_t newHandle = newMoveableHandle(table);
        rekeyBlock(table, handle, newHandle, block.data);
        return handleValue(newHandle);
    }
    return handleValue(handle);
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    unsigned char* data = allocateBytes(bytes, flags & GMEM_ZEROINIT);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    GlobalBlock block;
    block.data = data;
    block.size = bytes;
    block.capacity = bytes ? bytes : 1;
    block.moveable = flags & GMEM_MOVEABLE;
    block.attributes = flags & kRecordedAttributes;

    GlobalTable& table = globalTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const uintptr_t handle = block.moveable ? newMoveableHandle(table) : reinterpret_cast<uintptr_t>(data);
    table.blocks.emplace(handle, block);
    table.handleOfAddress[reinterpret_cast<uintptr_t>(data)] = handle;
    return handleValue(handle);
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT flags)
{
    GlobalTable& table = globalTable();
    std::lock_guard<std::mutex> guard(table.lock);
    GlobalBlock* block = findBlock(table, memory);
    if (!block)
        return nullptr;
    const uintptr_t handle = reinterpret_cast<uintptr_t>(memory);
    if (flags & GMEM_MODIFY)
        return modifyBlock(table, handle, *block, flags);

    if (bytes <= block->capacity) {
        if (bytes > block->size && (flags & GMEM_ZEROINIT))
            memset(block->data + block->size, 0, bytes - block->size);
        block->size = bytes;
        return memory;
    }
    const bool mayMove = (block->moveable && block->locks == 0) || (flags & GMEM_MOVEABLE);
    if (!mayMove) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    unsigned char* data = static_cast<unsigned char*>(realloc(block->data, bytes));
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT)
        memset(data + block->size, 0, bytes - block->size);
    unsigned char* oldData = block->data;
    block->data = data;
    block->size = bytes;
    block->capacity = bytes;
    const uintptr_t newHandle = block->moveable ? handle : reinterpret_cast<uintptr_t>(data);
    rekeyBlock(table, handle, newHandle, oldData);
    return handleValue(newHandle);
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    if (!memory)
        return nullptr;
    GlobalTable& table = globalTable();
    std::lock_guard<std::mutex> guard(table.lock);
    GlobalBlock* block = findBlock(table, memory);
    if (!block)
        return memory;
    table.handleOfAddress.erase(reinterpret_cast<uintptr_t>(block->data));
    free(block->data);
    table.blocks.erase(reinterpret_cast<uintptr_t>(memory));
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL memory)
{
    return withBlock(memory, LPVOID(nullptr), [](GlobalBlock& block) -> LPVOID {
        if (block.moveable && block.locks < GMEM_LOCKCOUNT)
            ++block.locks;
        return block.data;
    });
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    return withBlock(memory, BOOL(FALSE), [](GlobalBlock& block) -> BOOL {
        if (block.moveable && block.locks == 0) {
            SetLastError(ERROR_NOT_LOCKED);
            return FALSE;
        }
        if (block.moveable && --block.locks > 0)
            return TRUE;
        SetLastError(NO_ERROR);
        return FALSE;
    });
}

size_t GlobalSize(HGLOBAL memory)
{
    return withBlock(memory, size_t(0), [](GlobalBlock& block) { return block.size; });
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    GlobalTable& table = globalTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.handleOfAddress.find(reinterpret_cast<uintptr_t>(address));
    if (it == table.handleOfAddress.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return handleValue(it->second);
}

UINT GlobalFlags(HGLOBAL memory)
{
    return withBlock(memory, UINT(GMEM_INVALID_HANDLE), [](GlobalBlock& block) { return block.locks | block.attributes; });
}

size_t GlobalCompact(DWORD)
{
    malloc_trim(0);
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    return static_cast<size_t>(info.freeram) * info.mem_unit;
}
