// Memory handles: the two-level handle tables and the heap blocks behind them.
#include "foundation/mem.h"
#include "foundation/memfail.h"

#include "foundation/err.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <new>

namespace {

// Every table has 8000 words; the first three are its capacity, the words in use (counting the
// three header words) and the head of the free chain, so a table holds at most 7997 entries.
constexpr DWORD kMemTableWords = 8000;
constexpr DWORD kMemFirstEntry = 3;

// The caller's bytes follow a header that records the size. The header is 16 bytes rather than
// one word so that the caller's bytes stay aligned for doubles on a 64-bit machine.
struct MemBlockHeader {
    DWORD size;
    DWORD reserved[3];
};
static_assert(sizeof(MemBlockHeader) == 16, "block header keeps 16-byte alignment");

// The largest caller size: the total with the original's 4-byte header must fit in 32 bits.
constexpr DWORD kMemMaxSize = 0xFFFFFFFFu - 4;

// A table of entries with the free chain of the handle scheme. A free word links to the next
// free word, or is 0 meaning "the word after me" (the untouched tail). Entries and links are
// kept apart so that a freed slot never hands out its link as an address.
template <class Entry>
struct MemTable {
    DWORD inUse = kMemFirstEntry;
    DWORD freeHead = kMemFirstEntry;
    Entry* entries[kMemTableWords] = {};
    DWORD links[kMemTableWords] = {};

    bool full() const { return inUse >= kMemTableWords; }

    DWORD take(Entry* entry)
    {
        DWORD index = freeHead;
        freeHead = links[index] != 0 ? links[index] : index + 1;
        links[index] = 0;
        entries[index] = entry;
        ++inUse;
        return index;
    }

    void release(DWORD index)
    {
        entries[index] = nullptr;
        links[index] = freeHead;
        freeHead = index;
        --inUse;
    }
};

struct MemSlotTable : MemTable<MemBlockHeader> {};
struct MemTableOfTables : MemTable<MemSlotTable> {};

struct MemState {
    std::unique_ptr<MemTableOfTables> tables;
    int levels = 0;
    DWORD generation = 0; // closes of the last level so far
    int failCountdown = 0; // MemFailAllocation: the allocation that fails, counted down
};

MemState& memState()
{
    // Never destroyed: blocks still held at exit by services that live as long as the process
    // stay reachable through the tables, instead of losing their slot tables when a static
    // destructor drops the top one.
    static MemState* state = new MemState;
    return *state;
}

// Hands the heap's free memory back to the system. Only worth it after an allocation failed or
// once the last level has closed: every page given back faults in again on its next use, and
// levels open and close all the time while drawing.
void memCompactHeap()
{
    malloc_trim(0);
}

void* memCallerBytes(MemBlockHeader* header)
{
    return header + 1;
}

// Whether this allocation is the one MemFailAllocation asked to fail.
bool memFailsNow()
{
    int& countdown = memState().failCountdown;
    return countdown > 0 && --countdown == 0;
}

MemBlockHeader* memNewBlock(DWORD size)
{
    if (size > kMemMaxSize || memFailsNow())
        return nullptr;
    void* raw = std::calloc(1, sizeof(MemBlockHeader) + size);
    if (!raw) {
        memCompactHeap();
        raw = std::calloc(1, sizeof(MemBlockHeader) + size);
    }
    if (!raw)
        return nullptr;
    auto* header = static_cast<MemBlockHeader*>(raw);
    header->size = size;
    return header;
}

// Finds the slot table and slot of a handle, or returns false for an invalid or stale handle.
bool memFindSlot(MemHandle handle, MemSlotTable** table, DWORD* slot)
{
    MemTableOfTables* tables = memState().tables.get();
    if (!tables || handle <= 0x2FFFF)
        return false;
    DWORD tableIndex = HIWORD(handle);
    DWORD slotIndex = LOWORD(handle);
    if (slotIndex < kMemFirstEntry || tableIndex >= kMemTableWords || slotIndex >= kMemTableWords)
        return false;
    MemSlotTable* slots = tables->entries[tableIndex];
    if (!slots || !slots->entries[slotIndex])
        return false;
    *table = slots;
    *slot = slotIndex;
    return true;
}

MemBlockHeader* memFindBlock(MemHandle handle)
{
    MemSlotTable* table = nullptr;
    DWORD slot = 0;
    return memFindSlot(handle, &table, &slot) ? table->entries[slot] : nullptr;
}

// Registers a block in the first slot table with room, creating tables as needed.
MemHandle memRegister(MemBlockHeader* block)
{
    MemState& state = memState();
    if (!state.tables) {
        std::unique_ptr<MemSlotTable> slots(new (std::nothrow) MemSlotTable);
        if (!slots)
            return 0;
        std::unique_ptr<MemTableOfTables> tables(new (std::nothrow) MemTableOfTables);
        if (!tables)
            return 0;
        DWORD slot = slots->take(block);
        DWORD tableIndex = tables->take(slots.release());
        state.tables = std::move(tables);
        return (tableIndex << 16) | slot;
    }
    MemTableOfTables& tables = *state.tables;
    for (DWORD index = kMemFirstEntry; index < kMemTableWords && tables.entries[index]; ++index) {
        MemSlotTable* slots = tables.entries[index];
        if (!slots->full())
            return (index << 16) | slots->take(block);
    }
    if (tables.full())
        return 0;
    MemSlotTable* slots = new (std::nothrow) MemSlotTable;
    if (!slots)
        return 0;
    DWORD slot = slots->take(block);
    return (tables.take(slots) << 16) | slot;
}

void memFreeAll()
{
    MemState& state = memState();
    if (!state.tables)
        return;
    for (DWORD index = kMemFirstEntry; index < kMemTableWords; ++index) {
        MemSlotTable* slots = state.tables->entries[index];
        if (!slots)
            continue;
        for (DWORD slot = kMemFirstEntry; slot < kMemTableWords; ++slot)
            std::free(slots->entries[slot]);
        delete slots;
    }
    state.tables.reset();
}

} // namespace

int MemInit()
{
    ++memState().levels;
    return 1;
}

int MemTerm()
{
    MemState& state = memState();
    // A close without an open level leaves the count at 0, so later pairs still free.
    if (state.levels > 0 && state.levels-- == 1) {
        memFreeAll();
        state.failCountdown = 0;
        ++state.generation;
        memCompactHeap();
    }
    return 1;
}

void MemFailAllocation(int nth)
{
    memState().failCountdown = nth > 0 ? nth : 0;
}

DWORD MemGeneration()
{
    return memState().generation;
}

MemHandle MemAlloc(UINT, UINT, DWORD size)
{
    MemBlockHeader* block = memNewBlock(size);
    if (!block)
        return 0;
    MemHandle handle = memRegister(block);
    if (!handle)
        std::free(block);
    return handle;
}

MemHandle MemReAlloc(MemHandle handle, DWORD size, UINT)
{
    MemSlotTable* table = nullptr;
    DWORD slot = 0;
    if (!memFindSlot(handle, &table, &slot) || size > kMemMaxSize || memFailsNow())
        return 0;
    MemBlockHeader* block = table->entries[slot];
    DWORD oldSize = block->size;
    void* moved = std::realloc(block, sizeof(MemBlockHeader) + size);
    if (!moved) {
        memCompactHeap();
        moved = std::realloc(block, sizeof(MemBlockHeader) + size);
    }
    if (!moved)
        return 0;
    block = static_cast<MemBlockHeader*>(moved);
    // Added bytes are always cleared, which also gives the zero tail of a moved block.
    if (size > oldSize)
        std::memset(static_cast<char*>(memCallerBytes(block)) + oldSize, 0, size - oldSize);
    block->size = size;
    table->entries[slot] = block;
    return handle;
}

MemHandle MemDuplicate(UINT, MemHandle handle)
{
    MemBlockHeader* source = memFindBlock(handle);
    if (!source)
        return 0;
    MemHandle copy = MemAlloc(0, 0, source->size);
    void* bytes = MemLock(copy, 0);
    if (!bytes) {
        MemFree(copy);
        return 0;
    }
    // The allocation may not move the source: blocks move only inside MemReAlloc.
    std::memcpy(bytes, memCallerBytes(source), source->size);
    return copy;
}

void* MemLock(MemHandle handle, UINT)
{
    MemBlockHeader* block = memFindBlock(handle);
    return block ? memCallerBytes(block) : nullptr;
}

int MemUnlock(MemHandle)
{
    return 1;
}

int MemLockCount(MemHandle)
{
    return 0;
}

int MemFree(MemHandle handle)
{
    MemSlotTable* table = nullptr;
    DWORD slot = 0;
    if (!memFindSlot(handle, &table, &slot))
        return 0;
    std::free(table->entries[slot]);
    table->release(slot);
    return 1;
}

DWORD MemSize(MemHandle handle)
{
    MemBlockHeader* block = memFindBlock(handle);
    return block ? block->size : 0;
}

int MemAllocLocked(MemHandle* handle, void** pointer, DWORD size)
{
    *handle = MemAlloc(0, 0, size);
    void* bytes = MemLock(*handle, 0);
    if (!bytes) {
        MemFree(*handle);
        *handle = 0;
        return 0;
    }
    *pointer = bytes;
    return 1;
}

int MemAllocLockedChecked(MemHandle* handle, void** pointer, DWORD size, LPCSTR file, int line)
{
    if (MemAllocLocked(handle, pointer, size))
        return 1;
    ErrReport(ERR_ALLOC, file, line, nullptr, 1);
    return 0;
}

int MemReAllocLocked(MemHandle* handle, void** pointer, DWORD size)
{
    if (!MemReAlloc(*handle, size, 0))
        return 0;
    *pointer = MemLock(*handle, 0);
    return 1;
}

int MemReAllocLockedChecked(MemHandle* handle, void** pointer, DWORD size, LPCSTR file, int line)
{
    if (MemReAllocLocked(handle, pointer, size))
        return 1;
    ErrReport(ERR_REALLOC, file, line, nullptr, 1);
    return 0;
}

void MemFreeHandle(MemHandle* handle)
{
    MemFree(*handle);
    *handle = 0;
}

int MemCopyBytes(void* destination, const void* source, DWORD length)
{
    std::memmove(destination, source, length);
    return 1;
}
