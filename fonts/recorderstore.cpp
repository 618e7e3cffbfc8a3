// The spill store's page tables and stream walks.

#include "fonts/recorderstore.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kLinkEntry = 511; // a table's link to the next table of its level
const uint8_t kFiller[kStorePageSize] = {};

// Writes at a store offset, first extending the store with filler up to it.
int writeAt(RecorderStore* store, const uint8_t* data, uint32_t length, uint32_t offset)
{
    while (store->highWater < offset) {
        const uint32_t piece = std::min(kStorePageSize, offset - store->highWater);
        if (store->write(kFiller, static_cast<int32_t>(piece), store->highWater, store->client) != 0)
            return kFrSpillWriteFailed;
        store->highWater += piece;
    }
    if (store->write(data, static_cast<int32_t>(length), offset, store->client) != 0)
        return kFrSpillWriteFailed;
    store->highWater = std::max(store->highWater, offset + length);
    return kFrOk;
}

int readAt(RecorderStore* store, uint8_t* buffer, uint32_t length, uint32_t offset)
{
    if (offset > store->highWater || length > store->highWater - offset)
        return kFrMissingPage;
    return store->read(buffer, static_cast<int32_t>(length), offset, store->client) != 0 ? kFrSpillReadFailed : kFrOk;
}

int32_t entryOf(const RecorderStore* store, int entry)
{
    return static_cast<int16_t>(store->table[2 * entry] << 8 | store->table[2 * entry + 1]);
}

void setEntry(RecorderStore* store, int entry, int32_t page)
{
    store->table[2 * entry] = static_cast<uint8_t>(page >> 8);
    store->table[2 * entry + 1] = static_cast<uint8_t>(page);
    store->dirty = true;
}

int flushTable(RecorderStore* store)
{
    if (!store->dirty)
        return kFrOk;
    store->dirty = false;
    return writeAt(store, store->table, kStorePageSize, static_cast<uint32_t>(store->heldPage) * kStorePageSize);
}

// Puts the table of a page into the buffer: read from the store, or empty when just taken.
int holdTable(RecorderStore* store, int32_t page, bool fresh)
{
    if (store->heldPage == page)
        return kFrOk;
    const int flushed = flushTable(store);
    if (flushed != kFrOk)
        return flushed;
    store->heldPage = -1;
    if (fresh) {
        std::memset(store->table, 0, sizeof store->table);
        store->dirty = true;
    } else {
        const int read = readAt(store, store->table, kStorePageSize, static_cast<uint32_t>(page) * kStorePageSize);
        if (read != kFrOk)
            return read;
    }
    store->heldPage = page;
    return kFrOk;
}

int takePage(RecorderStore* store, int32_t* page)
{
    if (store->pageCount >= kStoreMaxPages)
        return kFrPagesExhausted;
    *page = store->pageCount++;
    return kFrOk;
}

// The page an entry of the held table names, taken (and entered) when absent and allowed.
int pageOfEntry(RecorderStore* store, int entry, bool allocate, int32_t* page, bool* fresh)
{
    *page = entryOf(store, entry);
    *fresh = false;
    if (*page != 0)
        return kFrOk;
    if (!allocate)
        return kFrMissingPage;
    const int taken = takePage(store, page);
    if (taken != kFrOk)
        return taken;
    setEntry(store, entry, *page);
    *fresh = true;
    return kFrOk;
}

// Follows an entry of the held table to the table it names.
int followTable(RecorderStore* store, int entry, bool allocate)
{
    int32_t page = 0;
    bool fresh = false;
    const int result = pageOfEntry(store, entry, allocate, &page, &fresh);
    return result != kFrOk ? result : holdTable(store, page, fresh);
}

// Walks the data pages of stream s over [offset, offset + length), calling piece(store
// offset, position in the range, byte count) for each page's part.
template <typename Piece>
int walkStream(RecorderStore* store, int stream, uint32_t offset, uint32_t length, bool allocate, Piece piece)
{
    if (length == 0)
        return kFrOk;
    int result = kFrOk;
    if (store->pageCount == 0) {
        if (!allocate)
            return kFrMissingPage;
        int32_t root = 0;
        result = takePage(store, &root);
        if (result == kFrOk)
            result = holdTable(store, root, true);
    } else {
        result = holdTable(store, 0, false);
    }
    for (; result == kFrOk && stream >= kLinkEntry; stream -= kLinkEntry)
        result = followTable(store, kLinkEntry, allocate);
    if (result == kFrOk)
        result = followTable(store, stream, allocate);
    uint32_t index = offset / kStorePageSize;
    for (; result == kFrOk && index >= kLinkEntry; index -= kLinkEntry)
        result = followTable(store, kLinkEntry, allocate);
    uint32_t within = offset % kStorePageSize;
    for (uint32_t done = 0; result == kFrOk && done < length; ++index, within = 0) {
        if (index == kLinkEntry) {
            result = followTable(store, kLinkEntry, allocate);
            index = 0;
            if (result != kFrOk)
                break;
        }
        int32_t page = 0;
        bool fresh = false;
        result = pageOfEntry(store, static_cast<int>(index), allocate, &page, &fresh);
        if (result != kFrOk)
            break;
        const uint32_t count = std::min(kStorePageSize - within, length - done);
        result = piece(static_cast<uint32_t>(page) * kStorePageSize + within, done, count);
        done += count;
    }
    const int flushed = flushTable(store);
    return result != kFrOk ? result : flushed;
}

} // namespace

int RecorderStoreWrite(RecorderStore* store, int stream, const uint8_t* data, uint32_t length, uint32_t offset)
{
    return walkStream(store, stream, offset, length, true, [&](uint32_t at, uint32_t done, uint32_t count) {
        return writeAt(store, data + done, count, at);
    });
}

int RecorderStoreRead(RecorderStore* store, int stream, uint8_t* buffer, uint32_t length, uint32_t offset)
{
    return walkStream(store, stream, offset, length, false, [&](uint32_t at, uint32_t done, uint32_t count) {
        return readAt(store, buffer + done, count, at);
    });
}

int RecorderStoreCopyOut(RecorderStore* store, int stream, uint32_t length, uint32_t offset, uint32_t at,
                         FontRecorderOutputProc output, void* client)
{
    uint8_t transfer[kStorePageSize];
    return walkStream(store, stream, offset, length, false, [&](uint32_t from, uint32_t done, uint32_t count) {
        const int read = readAt(store, transfer, count, from);
        if (read != kFrOk)
            return read;
        return output(transfer, static_cast<int32_t>(count), at + done, client) != 0 ? int{kFrOutputFailed} : int{kFrOk};
    });
}

int RecorderStoreLend(RecorderStore* store, uint8_t** buffer)
{
    const int flushed = flushTable(store);
    store->heldPage = -1;
    *buffer = store->table;
    return flushed;
}
