// The font mapper's paged record lists.

#include "fonts/fontmaplist.h"

#include "platform/system/littleendian.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kGrowBy = 2;
constexpr size_t kHandleBytes = 64; // run-time page handles and addresses in a stored header

struct ListState {
    int failAfter = -1; // tests: page allocations that still succeed (-1: all)
};

ListState& listState()
{
    static ListState state;
    return state;
}

FMapRecordList* header(MemHandle list)
{
    if (!list || MemSize(list) != sizeof(FMapRecordList))
        return nullptr;
    return static_cast<FMapRecordList*>(MemLock(list, 0));
}

uint32_t total(const FMapRecordList& l)
{
    uint32_t n = 0;
    for (uint16_t c : l.count)
        n += c;
    return n;
}

// Gives a page room for `slots` records in all, the new slots zeroed. False (the page as it
// was) when memory runs out.
bool resizePage(FMapRecordList* l, int page, uint32_t slots)
{
    ListState& state = listState();
    if (state.failAfter == 0)
        return false;
    if (state.failAfter > 0)
        --state.failAfter;
    const DWORD bytes = slots * l->recordSize;
    const MemHandle grown = l->pages[page] ? MemReAlloc(l->pages[page], bytes, 0) : MemAlloc(0, 0, bytes);
    if (!grown)
        return false;
    l->pages[page] = grown;
    auto* p = static_cast<uint8_t*>(MemLock(grown, 0));
    const size_t old = size_t{l->capacity[page]} * l->recordSize;
    std::memset(p + old, 0, bytes - old);
    l->capacity[page] = static_cast<uint16_t>(slots);
    return true;
}

// Adds room for n records, page by page in order. The number of slots added; *detail says
// why fewer were. Near the limit the list grows by what is left, so that its last record
// still finds room when the step is larger than one.
uint32_t grow(FMapRecordList* l, uint32_t n, uint16_t* detail)
{
    if (total(*l) >= kFMapListMaxRecords) {
        *detail = kFMapDetailListFull;
        return 0;
    }
    n = std::min<uint32_t>(n, kFMapListMaxRecords - total(*l));
    uint32_t added = 0;
    for (int page = 0; page < kFMapListPages && added < n; ++page) {
        const uint32_t take = std::min<uint32_t>(n - added, l->perPage - l->capacity[page]);
        if (take == 0)
            continue;
        if (!resizePage(l, page, l->capacity[page] + take)) {
            *detail = kFMapDetailNoMemory;
            return added;
        }
        added += take;
    }
    if (added < n)
        *detail = kFMapDetailListFull;
    return added;
}

int firstWithRoom(const FMapRecordList& l)
{
    for (int page = 0; page < kFMapListPages; ++page)
        if (l.count[page] < l.capacity[page])
            return page;
    return -1;
}

void freePages(FMapRecordList* l)
{
    for (MemHandle& page : l->pages) {
        MemFree(page);
        page = 0;
    }
}

} // namespace

int FMapListCreate(MemHandle* list, uint32_t kind, uint16_t recordSize, int room, uint16_t perPage)
{
    if (!list)
        return 0;
    *list = 0;
    if (recordSize == 0 || perPage == 0 || room < 0 || room > kFMapListPages * perPage)
        return 0;
    MemHandle made = MemAlloc(0, 0, sizeof(FMapRecordList));
    FMapRecordList* l = header(made);
    if (!l)
        return 0;
    l->kind = kind;
    l->recordSize = recordSize;
    l->perPage = perPage;
    uint32_t remaining = static_cast<uint32_t>(room);
    for (int page = 0; page < kFMapListPages && remaining; ++page) {
        const uint32_t slots = std::min<uint32_t>(remaining, perPage);
        if (!resizePage(l, page, slots)) {
            FMapListFree(made);
            return 0;
        }
        remaining -= slots;
    }
    *list = made;
    return 1;
}

int FMapListAppend(MemHandle list, const void* record, uint16_t* detail)
{
    uint16_t status = kFMapDetailNone;
    FMapRecordList* l = header(list);
    int page = l && record ? firstWithRoom(*l) : -1;
    if (l && record && page < 0 && grow(l, kGrowBy, &status) > 0)
        page = firstWithRoom(*l);
    if (detail)
        *detail = page < 0 ? status : static_cast<uint16_t>(kFMapDetailNone);
    if (page < 0)
        return -1;
    auto* slots = static_cast<uint8_t*>(MemLock(l->pages[page], 0));
    std::memcpy(slots + size_t{l->count[page]} * l->recordSize, record, l->recordSize);
    const int position = page * l->perPage + l->count[page];
    ++l->count[page];
    l->changed = 1;
    return position;
}

void* FMapListGet(MemHandle list, int n)
{
    const FMapRecordList* l = header(list);
    if (!l || n < 0)
        return nullptr;
    const int page = n / l->perPage;
    const int slot = n % l->perPage;
    if (page >= kFMapListPages || slot >= l->count[page])
        return nullptr;
    return static_cast<uint8_t*>(MemLock(l->pages[page], 0)) + size_t(slot) * l->recordSize;
}

int FMapListCount(MemHandle list)
{
    const FMapRecordList* l = header(list);
    return l ? static_cast<int>(std::min<uint32_t>(total(*l), kFMapListMaxRecords)) : 0;
}

bool FMapListChanged(MemHandle list)
{
    const FMapRecordList* l = header(list);
    return l && l->changed;
}

void FMapListSetChanged(MemHandle list, bool changed)
{
    if (FMapRecordList* l = header(list))
        l->changed = changed ? 1 : 0;
}

uint32_t FMapListWrite(MemHandle list, std::vector<uint8_t>* out)
{
    const FMapRecordList* l = header(list);
    if (!l || !out)
        return 0;
    const size_t start = out->size();
    out->resize(start + kFMapListHeaderBytes, 0);
    uint8_t* h = out->data() + start;
    platform::LePut32(h, l->kind);
    platform::LePut32(h + 4, l->changed);
    platform::LePut16(h + 8, l->recordSize);
    platform::LePut16(h + 10, l->perPage);
    for (int page = 0; page < kFMapListPages; ++page) {
        platform::LePut16(h + 12 + 2 * page, l->count[page]);
        platform::LePut16(h + 20 + 2 * page, l->capacity[page]);
    }
    for (int page = 0; page < kFMapListPages; ++page) {
        if (!l->capacity[page])
            continue;
        const auto* p = static_cast<const uint8_t*>(MemLock(l->pages[page], 0));
        out->insert(out->end(), p, p + size_t{l->capacity[page]} * l->recordSize);
    }
    return static_cast<uint32_t>(out->size() - start);
}

int FMapListRead(MemHandle* list, const uint8_t* data, size_t size, uint32_t* used)
{
    if (!list)
        return 0;
    *list = 0;
    if (used)
        *used = 0;
    if (!data || size < kFMapListHeaderBytes)
        return 0;
    FMapRecordList read = {};
    read.kind = platform::LeGet32(data);
    read.changed = platform::LeGet32(data + 4) ? 1 : 0;
    read.recordSize = static_cast<uint16_t>(platform::LeGet16(data + 8));
    read.perPage = static_cast<uint16_t>(platform::LeGet16(data + 10));
    if (read.recordSize == 0 || read.perPage == 0)
        return 0;
    size_t at = kFMapListHeaderBytes;
    bool full = true; // every page before this one is full, so records n < count all exist
    for (int page = 0; page < kFMapListPages; ++page) {
        read.count[page] = static_cast<uint16_t>(platform::LeGet16(data + 12 + 2 * page));
        read.capacity[page] = static_cast<uint16_t>(platform::LeGet16(data + 20 + 2 * page));
        if (read.count[page] > read.capacity[page] || read.capacity[page] > read.perPage ||
            (read.count[page] && !full) || size - at < size_t{read.capacity[page]} * read.recordSize)
            return 0;
        full = read.count[page] == read.perPage;
        at += size_t{read.capacity[page]} * read.recordSize;
    }
    if (total(read) > kFMapListMaxRecords)
        return 0;
    MemHandle made = MemAlloc(0, 0, sizeof(FMapRecordList));
    FMapRecordList* l = header(made);
    if (!l)
        return 0;
    *l = read;
    std::fill(std::begin(l->capacity), std::end(l->capacity), uint16_t{0});
    at = kFMapListHeaderBytes;
    for (int page = 0; page < kFMapListPages; ++page) {
        if (!read.capacity[page])
            continue;
        if (!resizePage(l, page, read.capacity[page])) {
            FMapListFree(made);
            return 0;
        }
        const size_t bytes = size_t{read.capacity[page]} * read.recordSize;
        std::memcpy(MemLock(l->pages[page], 0), data + at, bytes);
        at += bytes;
    }
    *list = made;
    if (used)
        *used = static_cast<uint32_t>(at);
    return 1;
}

void FMapListFree(MemHandle list)
{
    if (FMapRecordList* l = header(list))
        freePages(l);
    MemFree(list);
}

void FMapListFailPagesAfter(int allocations)
{
    listState().failAfter = allocations;
}
