// List manager: indexed and keyed lists in one memory-handle block.
#include "foundation/listman.h"

#include "foundation/err.h"
#include "foundation/foundation_internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Word offsets of the block header.
constexpr DWORD kLmTotal = 0;
constexpr DWORD kLmCount = 4;
constexpr DWORD kLmOffsets = 8;
constexpr DWORD kLmKeys = 12;
constexpr DWORD kLmIndexedHeader = 12;
constexpr DWORD kLmKeyedHeader = 16;

#define LM_REPORT(code) ErrReport((code), "listman", __LINE__, nullptr, 0)

// A locked list: the block and its header words, re-read after every resize.
struct LmBlock {
    LMList list = 0;
    BYTE* bytes = nullptr;

    DWORD word(DWORD offset) const { return fndGetDword(bytes, offset); }
    void setWord(DWORD offset, DWORD value) { fndPutDword(bytes, offset, value); }
    DWORD total() const { return word(kLmTotal); }
    DWORD count() const { return word(kLmCount); }
    DWORD offsets() const { return word(kLmOffsets); }
    DWORD keys() const { return word(kLmKeys); }
    DWORD entry(DWORD index) const { return word(offsets() + 4 * index); }
    void setEntry(DWORD index, DWORD value) { setWord(offsets() + 4 * index, value); }
    void addToEntries(DWORD first, DWORD last, DWORD delta)
    {
        for (DWORD index = first; index <= last; ++index)
            setEntry(index, entry(index) + delta);
    }
    DWORD key(DWORD position) const { return word(keys() + 4 * position); }
    DWORD recordSize(DWORD index) const { return entry(index + 1) - entry(index); }
    // Spare bytes between the end of the offset table and the first record.
    DWORD gap() const { return entry(0) - offsets() - 4 * (count() + 1); }
    void move(DWORD to, DWORD from, DWORD length) { std::memmove(bytes + to, bytes + from, length); }
};

bool lmLock(LMList list, LmBlock* block)
{
    block->list = list;
    block->bytes = static_cast<BYTE*>(MemLock(list, 0));
    if (block->bytes)
        return true;
    LM_REPORT(ERR_LOCK);
    return false;
}

// Resizes the block (total word untouched). A failure leaves the block as it was.
bool lmResize(LmBlock* block, DWORD size)
{
    if (!MemReAlloc(block->list, size, 0)) {
        LM_REPORT(ERR_REALLOC);
        return false;
    }
    return lmLock(block->list, block);
}

// Shrinks the block to its total word; the list is consistent either way.
bool lmShrinkToTotal(LmBlock* block)
{
    return lmResize(block, block->total());
}

LMList lmNewBlock(DWORD size)
{
    MemHandle handle = MemAlloc(0, 0, size);
    if (!handle) {
        LM_REPORT(ERR_ALLOC);
        return 0;
    }
    if (!MemLock(handle, 0)) {
        LM_REPORT(ERR_LOCK);
        MemFree(handle);
        return 0;
    }
    return handle;
}

// Fills a record with the caller's data, or with zeros so that no moved bytes show through.
void lmCopyIn(LmBlock& block, DWORD offset, const void* data, int size)
{
    if (data)
        std::memcpy(block.bytes + offset, data, static_cast<size_t>(size));
    else
        std::memset(block.bytes + offset, 0, static_cast<size_t>(size));
}

int lmAppend(LmBlock& block, const void* data, int size)
{
    DWORD n = block.count();
    DWORD total = block.total();
    DWORD first = block.entry(0);
    DWORD extra = block.gap() < 4 ? 4 : 0;
    if (!lmResize(&block, total + size + extra))
        return -1;
    if (extra)
        block.move(first + extra, first, total - first);
    block.addToEntries(0, n, extra);
    block.setEntry(n + 1, block.entry(n) + size);
    block.setWord(kLmCount, n + 1);
    block.setWord(kLmTotal, total + size + extra);
    lmCopyIn(block, block.entry(n), data, size);
    return static_cast<int>(n + 1);
}

int lmInsert(LmBlock& block, DWORD index, const void* data, int size)
{
    DWORD n = block.count();
    if (index >= n)
        return lmAppend(block, data, size);
    DWORD total = block.total();
    DWORD first = block.entry(0);
    DWORD at = block.entry(index);
    DWORD extra = block.gap() < 4 ? 4 : 0;
    DWORD grow = size + extra;
    if (!lmResize(&block, total + grow))
        return -1;
    block.move(at + grow, at, total - at);
    if (extra && index > 0)
        block.move(first + extra, first, at - first);
    block.move(block.offsets() + 4 * (index + 1), block.offsets() + 4 * index, 4 * (n - index + 1));
    block.addToEntries(0, index, extra);
    block.addToEntries(index + 1, n + 1, grow);
    block.setWord(kLmCount, n + 1);
    block.setWord(kLmTotal, total + grow);
    lmCopyIn(block, block.entry(index), data, size);
    return static_cast<int>(n + 1);
}

int lmRemove(LmBlock& block, DWORD index, void* output, int outputSize)
{
    DWORD n = block.count();
    DWORD at = block.entry(index);
    DWORD next = block.entry(index + 1);
    DWORD size = next - at;
    DWORD total = block.total();
    if (output && outputSize > 0)
        std::memcpy(output, block.bytes + at, std::min<DWORD>(size, static_cast<DWORD>(outputSize)));
    block.move(at, next, total - next);
    block.addToEntries(index + 1, n, 0u - size);
    total -= size;
    DWORD table = block.offsets();
    if (block.gap() < 4) {
        // The dropped entry's 4 bytes join the gap; nothing else moves.
        block.move(table + 4 * index, table + 4 * (index + 1), 4 * (n - index));
    } else {
        block.move(table + 4 * index, table + 4 * (index + 1), total - (table + 4 * (index + 1)));
        total -= 4;
        block.addToEntries(0, n - 1, 0u - 4);
    }
    block.setWord(kLmCount, n - 1);
    block.setWord(kLmTotal, total);
    if (!lmShrinkToTotal(&block))
        return -1;
    return static_cast<int>(n - 1);
}

bool lmIndexValid(const LmBlock& block, int index)
{
    return index >= 0 && static_cast<DWORD>(index) < block.count();
}

// Keyed lists: record index of the key, or the count when absent; *insertAt receives the
// first record whose key is smaller (the place for a new record).
DWORD lmFindRecord(const BYTE* bytes, DWORD key, DWORD* insertAt)
{
    LmBlock block;
    block.bytes = const_cast<BYTE*>(bytes);
    DWORD n = block.count();
    DWORD record = 0;
    while (record < n && block.key(n - 1 - record) > key)
        ++record;
    if (insertAt)
        *insertAt = record;
    return record < n && block.key(n - 1 - record) == key ? record : n;
}

int lmReplaceKeyed(LmBlock& block, DWORD record, const void* data, int size)
{
    DWORD n = block.count();
    DWORD total = block.total();
    DWORD next = block.entry(record + 1);
    DWORD delta = size - block.recordSize(record);
    if (static_cast<int>(delta) > 0) {
        if (!lmResize(&block, total + delta))
            return -1;
    }
    block.move(next + delta, next, total - next);
    block.addToEntries(record + 1, n, delta);
    block.setWord(kLmTotal, total + delta);
    lmCopyIn(block, block.entry(record), data, size);
    if (static_cast<int>(delta) < 0 && !lmShrinkToTotal(&block))
        return -1;
    return 0;
}

int lmDeleteKeyed(LmBlock& block, DWORD record)
{
    DWORD n = block.count();
    DWORD total = block.total();
    DWORD table = block.offsets();
    DWORD keys = block.keys();
    DWORD first = block.entry(0);
    DWORD at = block.entry(record);
    DWORD next = block.entry(record + 1);
    DWORD size = next - at;
    DWORD position = n - 1 - record;
    // Offsets, keys and records each move down, in that order, to close the three holes.
    std::vector<DWORD> entries;
    for (DWORD index = 0; index <= n; ++index) {
        if (index == record)
            continue;
        DWORD value = block.entry(index) - 8;
        entries.push_back(index > record ? value - size : value);
    }
    block.move(keys - 4, keys, 4 * position);
    block.move(keys - 4 + 4 * position, keys + 4 * (position + 1), 4 * (n - 1 - position));
    block.move(first - 8, first, at - first);
    block.move(at - 8, next, total - next);
    for (DWORD index = 0; index < n; ++index)
        fndPutDword(block.bytes, table + 4 * index, entries[index]);
    block.setWord(kLmKeys, keys - 4);
    block.setWord(kLmCount, n - 1);
    block.setWord(kLmTotal, total - size - 8);
    return lmShrinkToTotal(&block) ? 0 : -1;
}

int lmInsertKeyed(LmBlock& block, DWORD record, DWORD key, const void* data, int size)
{
    DWORD n = block.count();
    DWORD total = block.total();
    DWORD keys = block.keys();
    DWORD first = block.entry(0);
    DWORD at = block.entry(record);
    DWORD position = n - record;
    if (!lmResize(&block, total + size + 8))
        return -1;
    // Records, keys and offsets each move up, in that order, to open the three holes.
    block.move(at + 8 + size, at, total - at);
    block.move(first + 8, first, at - first);
    block.move(keys + 4 + 4 * (position + 1), keys + 4 * position, 4 * (n - position));
    block.move(keys + 4, keys, 4 * position);
    fndPutDword(block.bytes, keys + 4 + 4 * position, key);
    for (DWORD index = n + 1; index > record; --index)
        block.setEntry(index, block.entry(index - 1) + 8 + size);
    block.setEntry(record, at + 8);
    for (DWORD index = 0; index < record; ++index)
        block.setEntry(index, block.entry(index) + 8);
    block.setWord(kLmKeys, keys + 4);
    block.setWord(kLmCount, n + 1);
    block.setWord(kLmTotal, total + size + 8);
    lmCopyIn(block, block.entry(record), data, size);
    return 0;
}

} // namespace

LMList LMCreateList()
{
    LMList list = lmNewBlock(16);
    if (list) {
        LmBlock block;
        block.bytes = static_cast<BYTE*>(MemLock(list, 0));
        block.setWord(kLmTotal, 16);
        block.setWord(kLmOffsets, kLmIndexedHeader);
        block.setEntry(0, 16);
    }
    return list;
}

LMList LMCreateListWithHeader(int headerSize)
{
    if (headerSize < 0 || headerSize % 4 != 0) {
        LM_REPORT(ERR_BADARG);
        return 0;
    }
    const DWORD header = static_cast<DWORD>(headerSize);
    LMList list = lmNewBlock(16 + header);
    if (list) {
        LmBlock block;
        block.bytes = static_cast<BYTE*>(MemLock(list, 0));
        std::memset(block.bytes, 0, 16 + header);
        block.setWord(kLmTotal, 16 + header);
        block.setWord(kLmOffsets, kLmIndexedHeader + header);
        block.setEntry(0, 16 + header);
    }
    return list;
}

namespace {

// The header of a locked indexed list as (offset, size); false for a block without room.
bool lmListHeader(const LmBlock& block, DWORD* offset, DWORD* size)
{
    if (block.offsets() < kLmIndexedHeader || block.offsets() > block.total())
        return false;
    *offset = kLmIndexedHeader;
    *size = block.offsets() - kLmIndexedHeader;
    return true;
}

} // namespace

int LMGetListHeader(LMList list, void* buffer, int size)
{
    LmBlock block;
    DWORD offset = 0, length = 0;
    if (!list || !buffer || size < 0 || !lmLock(list, &block) || !lmListHeader(block, &offset, &length)) {
        LM_REPORT(ERR_BADARG);
        return -1;
    }
    const DWORD n = std::min(length, static_cast<DWORD>(size));
    std::memcpy(buffer, block.bytes + offset, n);
    return static_cast<int>(n);
}

int LMSetListHeader(LMList list, const void* data, int size)
{
    LmBlock block;
    DWORD offset = 0, length = 0;
    if (!list || !data || size < 0 || !lmLock(list, &block) || !lmListHeader(block, &offset, &length) ||
        static_cast<DWORD>(size) > length) {
        LM_REPORT(ERR_BADARG);
        return -1;
    }
    std::memcpy(block.bytes + offset, data, static_cast<size_t>(size));
    return size;
}

int LMDestroyList(LMList list)
{
    return list ? MemFree(list) : 0;
}

int LMAppend(LMList list, const void* data, int size)
{
    LmBlock block;
    if (size <= 0 || !lmLock(list, &block))
        return -1;
    return lmAppend(block, data, size);
}

int LMInsertFirst(LMList list, const void* data, int size)
{
    return LMInsertAt(list, 0, data, size);
}

int LMInsertAt(LMList list, int index, const void* data, int size)
{
    LmBlock block;
    if (size <= 0 || !lmLock(list, &block))
        return -1;
    return lmInsert(block, static_cast<DWORD>(index), data, size);
}

int LMRemoveAt(LMList list, int index, void* output, int outputSize)
{
    LmBlock block;
    if (!lmLock(list, &block))
        return -1;
    if (!lmIndexValid(block, index)) {
        LM_REPORT(ERR_BADARG);
        return -1;
    }
    return lmRemove(block, static_cast<DWORD>(index), output, outputSize);
}

int LMRemoveFirst(LMList list, void* output, int outputSize)
{
    int count = LMGetCount(list);
    return count > 0 ? LMRemoveAt(list, 0, output, outputSize) : -1;
}

int LMRemoveLast(LMList list, void* output, int outputSize)
{
    int count = LMGetCount(list);
    return count > 0 ? LMRemoveAt(list, count - 1, output, outputSize) : -1;
}

int LMSetAt(LMList list, int index, const void* data, int size)
{
    LmBlock block;
    if (!lmLock(list, &block))
        return -1;
    if (!lmIndexValid(block, index)) {
        LM_REPORT(ERR_BADARG);
        return -1;
    }
    if (size >= 0 && block.recordSize(static_cast<DWORD>(index)) == static_cast<DWORD>(size)) {
        lmCopyIn(block, block.entry(static_cast<DWORD>(index)), data, size);
        return static_cast<int>(block.count());
    }
    if (lmRemove(block, static_cast<DWORD>(index), nullptr, 0) < 0)
        return -1;
    return LMInsertAt(list, index, data, size);
}

int LMGetAt(LMList list, int index, void* buffer, int bufferSize)
{
    if (!list || !buffer) {
        LM_REPORT(ERR_BADARG);
        return -1;
    }
    LmBlock block;
    if (!lmLock(list, &block) || !lmIndexValid(block, index))
        return -1;
    if (bufferSize <= 0)
        return 0;
    DWORD size = std::min<DWORD>(block.recordSize(static_cast<DWORD>(index)), static_cast<DWORD>(bufferSize));
    std::memcpy(buffer, block.bytes + block.entry(static_cast<DWORD>(index)), size);
    return static_cast<int>(size);
}

int LMGetSizeAt(LMList list, int index)
{
    if (!list) {
        LM_REPORT(ERR_BADARG);
        return -1;
    }
    LmBlock block;
    if (!lmLock(list, &block) || !lmIndexValid(block, index))
        return -1;
    return static_cast<int>(block.recordSize(static_cast<DWORD>(index)));
}

int LMGetCount(LMList list)
{
    LmBlock block;
    return lmLock(list, &block) ? static_cast<int>(block.count()) : -1;
}

int LMEnumRecords(LMList list, LMEnumProc proc, LPARAM user)
{
    LmBlock block;
    if (!lmLock(list, &block))
        return -1;
    DWORD n = block.count();
    for (DWORD index = 0; index < n; ++index) {
        DWORD size = block.recordSize(index);
        if (size && !proc(block.bytes + block.entry(index), static_cast<int>(size), static_cast<int>(index), user))
            return static_cast<int>(index);
    }
    return static_cast<int>(n);
}

void* LMRecordPtr(void* block, int index, int* size)
{
    LmBlock locked;
    locked.bytes = static_cast<BYTE*>(block);
    if (size)
        *size = 0;
    if (!lmIndexValid(locked, index)) {
        LM_REPORT(ERR_BADARG);
        return nullptr;
    }
    if (size)
        *size = static_cast<int>(locked.recordSize(static_cast<DWORD>(index)));
    return locked.bytes + locked.entry(static_cast<DWORD>(index));
}

int LMCountOfBlock(const void* block)
{
    return static_cast<int>(fndGetDword(block, kLmCount));
}

DWORD LMBlockSize(const void* block)
{
    return fndGetDword(block, kLmTotal);
}

LMList LMDuplicateList(LMList list)
{
    if (!MemLock(list, 0)) {
        LM_REPORT(ERR_LOCK);
        return 0;
    }
    MemHandle copy = MemDuplicate(0, list);
    if (!copy)
        LM_REPORT(ERR_ALLOC);
    return copy;
}

LMList LMCreateKeyedList(int headerSize)
{
    if (headerSize < 0) {
        LM_REPORT(ERR_BADARG);
        return 0;
    }
    DWORD header = static_cast<DWORD>(headerSize);
    LMList list = lmNewBlock(header + 20);
    if (list) {
        LmBlock block;
        block.bytes = static_cast<BYTE*>(MemLock(list, 0));
        block.setWord(kLmTotal, header + 20);
        block.setWord(kLmOffsets, header + kLmKeyedHeader);
        block.setWord(kLmKeys, header + 20);
        block.setEntry(0, header + 20);
    }
    return list;
}

int LMDestroyKeyedList(LMList list)
{
    return MemFree(list);
}

int LMSetByKey(LMList list, DWORD key, const void* data, int size)
{
    LmBlock block;
    if (!lmLock(list, &block))
        return -1;
    DWORD insertAt = 0;
    DWORD record = lmFindRecord(block.bytes, key, &insertAt);
    if (record < block.count())
        return size > 0 ? lmReplaceKeyed(block, record, data, size) : lmDeleteKeyed(block, record);
    if (size <= 0)
        return 0;
    return lmInsertKeyed(block, insertAt, key, data, size);
}

int LMGetByKey(LMList list, DWORD key, void* buffer, int bufferSize)
{
    LmBlock block;
    if (!lmLock(list, &block))
        return -1;
    int size = 0;
    void* record = LMFindKey(block.bytes, key, &size);
    if (!record)
        return 0;
    int copied = std::min(size, std::max(bufferSize, 0));
    if (buffer)
        std::memcpy(buffer, record, static_cast<size_t>(copied));
    return copied;
}

int LMGetSizeByKey(LMList list, DWORD key)
{
    LmBlock block;
    if (!lmLock(list, &block))
        return 0;
    int size = 0;
    LMFindKey(block.bytes, key, &size);
    return size;
}

int LMHasKey(LMList list, DWORD key)
{
    LmBlock block;
    return lmLock(list, &block) && LMFindKey(block.bytes, key, nullptr) ? 1 : 0;
}

void* LMFindKey(void* block, DWORD key, int* size)
{
    LmBlock locked;
    locked.bytes = static_cast<BYTE*>(block);
    if (size)
        *size = 0;
    // The key table is scanned from its end, the largest key and record 0, downward.
    DWORD record = lmFindRecord(locked.bytes, key, nullptr);
    if (record >= locked.count())
        return nullptr;
    if (size)
        *size = static_cast<int>(locked.recordSize(record));
    return locked.bytes + locked.entry(record);
}

int LMEnumKeyed(LMList list, LMEnumKeyedProc proc, LPARAM user)
{
    LmBlock block;
    if (!lmLock(list, &block))
        return -1;
    DWORD n = block.count();
    for (DWORD record = 0; record < n; ++record) {
        if (!proc(block.key(n - 1 - record), block.bytes + block.entry(record),
                  static_cast<int>(block.recordSize(record)), user))
            break;
    }
    return static_cast<int>(n);
}

bool lmBlockIsConsistent(const BYTE* bytes, DWORD size, bool keyedAllowed)
{
    if (size < kLmIndexedHeader + 4 || fndGetDword(bytes, kLmTotal) != size)
        return false;
    DWORD n = fndGetDword(bytes, kLmCount);
    DWORD table = fndGetDword(bytes, kLmOffsets);
    if (table < kLmIndexedHeader || table > size || n >= (size - table) / 4)
        return false;
    DWORD tableEnd = table + 4 * (n + 1);
    DWORD previous = tableEnd;
    for (DWORD index = 0; index <= n; ++index) {
        DWORD offset = fndGetDword(bytes, table + 4 * index);
        if (offset < previous || offset > size)
            return false;
        previous = offset;
    }
    if (previous != size)
        return false;
    // A keyed block has its key table right after the offsets and its records right after
    // the keys; its keys must be strictly ascending for the look-ups to work.
    DWORD keys = fndGetDword(bytes, kLmKeys);
    bool keyedShape = table >= kLmKeyedHeader && keys == tableEnd && keys + 4 * n == fndGetDword(bytes, table);
    if (keyedAllowed && keyedShape) {
        for (DWORD position = 1; position < n; ++position) {
            if (fndGetDword(bytes, keys + 4 * position) <= fndGetDword(bytes, keys + 4 * (position - 1)))
                return false;
        }
    }
    return true;
}
