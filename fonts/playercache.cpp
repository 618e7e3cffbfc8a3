// The character bitmap cache: a header, 128 bucket heads and a heap of entries and free blocks
// in the caller's block, all linked by offsets from the cache's start. Free blocks are kept in
// address order and merged with their neighbours; space is taken from the end of the first
// free block that holds it, and the least recently drawn entries make room.

#include "fonts/playercache.h"

#include <algorithm>
#include <cstring>

struct CharBitmapCache {
    uint32_t capacity; // heap bytes
    uint32_t freeList; // first free block, never handed out whole
    uint32_t newest;
    uint32_t oldest;
    uint8_t startMask[8];
    uint8_t endMask[8];
    uint8_t background; // fill of new bitmaps
    uint8_t ink;        // fill of whole bytes of a run
    uint16_t alignment; // row alignment in bytes
    uint16_t minimumCount;
    uint8_t topFirst;
    uint8_t enabled;
    uint8_t inkIsOne;
    uint8_t bitsPerPixel;
    uint32_t buckets[128];
};

namespace {

constexpr uint32_t kHeapStart = 568;
constexpr uint32_t kFreeHeader = 12; // what a free block keeps of itself
static_assert(sizeof(CharBitmapCache) <= kHeapStart, "the cache's header and buckets fit before its heap");

struct FreeBlock {
    uint32_t next;
    uint32_t previous;
    uint32_t size;
};

uint8_t* base(const CharBitmapCache* cache)
{
    return reinterpret_cast<uint8_t*>(const_cast<CharBitmapCache*>(cache));
}

template <typename T>
T* at(const CharBitmapCache* cache, uint32_t offset)
{
    return offset ? reinterpret_cast<T*>(base(cache) + offset) : nullptr;
}

uint32_t offsetOf(const CharBitmapCache* cache, const void* p)
{
    return p ? static_cast<uint32_t>(static_cast<const uint8_t*>(p) - base(cache)) : 0;
}

uint32_t bucketOf(uint16_t font, uint16_t code)
{
    return (static_cast<uint32_t>(font) * 16 + code) & 127;
}

uint64_t entryBytes(const CharBitmapCache* cache, int width, int height)
{
    return (40 + uint64_t{CacheRowBytes(cache, width)} * static_cast<uint64_t>(height) + 3) & ~uint64_t{3};
}

void buildMasks(CharBitmapCache* cache)
{
    for (int i = 0; i < 8; ++i) {
        if (cache->inkIsOne) {
            cache->startMask[i] = static_cast<uint8_t>(0xFF >> i);
            cache->endMask[i] = static_cast<uint8_t>(0xFF << (7 - i));
        } else {
            cache->startMask[i] = static_cast<uint8_t>(~(0xFF >> i));
            cache->endMask[i] = static_cast<uint8_t>(0x7F >> i);
        }
    }
    cache->background = cache->inkIsOne ? 0x00 : 0xFF;
    cache->ink = cache->inkIsOne ? 0xFF : 0x00;
}

// Space of bytes from the end of the first free block that keeps its header; 0 when none.
uint32_t allocate(CharBitmapCache* cache, uint64_t bytes)
{
    for (FreeBlock* block = at<FreeBlock>(cache, cache->freeList); block; block = at<FreeBlock>(cache, block->next))
        if (block->size >= bytes + kFreeHeader) {
            block->size -= static_cast<uint32_t>(bytes);
            return offsetOf(cache, block) + block->size;
        }
    return 0;
}

void unlinkUse(CharBitmapCache* cache, CacheEntry* entry)
{
    if (CacheEntry* newer = at<CacheEntry>(cache, entry->newer))
        newer->older = entry->older;
    else
        cache->newest = entry->older;
    if (CacheEntry* older = at<CacheEntry>(cache, entry->older))
        older->newer = entry->newer;
    else
        cache->oldest = entry->newer;
}

void append(CharBitmapCache* cache, CacheEntry* entry)
{
    const uint32_t offset = offsetOf(cache, entry);
    entry->newer = 0;
    entry->older = cache->newest;
    if (CacheEntry* newest = at<CacheEntry>(cache, cache->newest))
        newest->newer = offset;
    cache->newest = offset;
    if (!cache->oldest)
        cache->oldest = offset;
}

// Frees the least recently drawn entry; false when there is none.
bool evictOldest(CharBitmapCache* cache)
{
    CacheEntry* entry = at<CacheEntry>(cache, cache->oldest);
    if (!entry)
        return false;
    if (CacheEntry* next = at<CacheEntry>(cache, entry->next))
        next->previous = entry->previous;
    if (CacheEntry* previous = at<CacheEntry>(cache, entry->previous))
        previous->next = entry->next;
    else
        cache->buckets[bucketOf(entry->font, entry->code)] = entry->next;
    unlinkUse(cache, entry);
    // Into the free list in address order, merged with adjacent neighbours.
    const uint32_t offset = offsetOf(cache, entry);
    const uint32_t size = static_cast<uint32_t>(entryBytes(cache, entry->width, entry->height));
    FreeBlock* before = nullptr;
    FreeBlock* after = at<FreeBlock>(cache, cache->freeList);
    while (after && offsetOf(cache, after) < offset) {
        before = after;
        after = at<FreeBlock>(cache, after->next);
    }
    auto* block = reinterpret_cast<FreeBlock*>(entry);
    *block = FreeBlock{offsetOf(cache, after), offsetOf(cache, before), size};
    if (after && offset + size == offsetOf(cache, after)) {
        block->size += after->size;
        block->next = after->next;
        if (FreeBlock* next = at<FreeBlock>(cache, after->next))
            next->previous = offset;
    } else if (after) {
        after->previous = offset;
    }
    if (before && offsetOf(cache, before) + before->size == offset) {
        before->size += block->size;
        before->next = block->next;
        if (FreeBlock* next = at<FreeBlock>(cache, block->next))
            next->previous = offsetOf(cache, before);
    } else if (before) {
        before->next = offset;
    } else {
        cache->freeList = offset;
    }
    return true;
}

} // namespace

void FontPlayerInitCache(CharBitmapCache** out, uint32_t size, void* block)
{
    if (!out)
        return;
    *out = nullptr;
    // The header wants its fields aligned; what the rounding costs comes off the size.
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    const uint32_t skip = static_cast<uint32_t>((8 - address % 8) % 8);
    if (!block || size < skip || size - skip < kHeapStart + kFreeHeader)
        return;
    auto* cache = reinterpret_cast<CharBitmapCache*>(static_cast<uint8_t*>(block) + skip);
    cache->capacity = (size - skip - kHeapStart) & ~3u;
    cache->enabled = 1;
    cache->minimumCount = 4;
    cache->inkIsOne = 1;
    cache->alignment = 4;
    cache->topFirst = 1;
    buildMasks(cache);
    CacheEmpty(cache, 1);
    *out = cache;
}

int CacheSetFormat(CharBitmapCache* cache, int enabled, int minimumCount, int inkIsOne, int alignment,
                             int topFirst)
{
    if (!cache)
        return kFpOk;
    minimumCount = minimumCount == -1 ? 4 : minimumCount;
    inkIsOne = inkIsOne == -1 ? 1 : inkIsOne != 0;
    alignment = alignment == -1 ? 4 : alignment;
    topFirst = topFirst == -1 ? 1 : topFirst != 0;
    if (minimumCount < 0 || alignment < 1 || alignment > 256)
        return kFpBadState;
    if (inkIsOne != cache->inkIsOne || alignment != cache->alignment || topFirst != cache->topFirst)
        CacheEmpty(cache, 1);
    cache->enabled = enabled != 0;
    cache->minimumCount = static_cast<uint16_t>(minimumCount);
    cache->inkIsOne = static_cast<uint8_t>(inkIsOne);
    cache->alignment = static_cast<uint16_t>(alignment);
    cache->topFirst = static_cast<uint8_t>(topFirst);
    cache->bitsPerPixel = 1;
    buildMasks(cache);
    return kFpOk;
}

void CacheEmpty(CharBitmapCache* cache, int bitsPerPixel)
{
    std::fill(cache->buckets, cache->buckets + 128, 0u);
    cache->freeList = kHeapStart;
    *at<FreeBlock>(cache, kHeapStart) = FreeBlock{0, 0, cache->capacity};
    cache->newest = cache->oldest = 0;
    cache->bitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
}

bool CacheFits(const CharBitmapCache* cache, int width, int height, int bitsPerPixel)
{
    if (!cache || !cache->enabled || width > 4095 || height > 4095 || width < 0 || height < 0)
        return false;
    const uint64_t worst = uint64_t{static_cast<uint32_t>(width * height / 16)} * static_cast<uint32_t>(bitsPerPixel) + 40;
    return cache->capacity / worst >= cache->minimumCount;
}

int CacheBitsPerPixel(const CharBitmapCache* cache)
{
    return cache->bitsPerPixel;
}

uint32_t CacheRowBytes(const CharBitmapCache* cache, int width)
{
    const uint32_t unit = 8u * cache->alignment;
    return (cache->bitsPerPixel * static_cast<uint32_t>(width) + unit - 1) / unit * cache->alignment;
}

const uint8_t* CacheRows(const CacheEntry* entry)
{
    return reinterpret_cast<const uint8_t*>(entry) + sizeof(CacheEntry);
}

CacheEntry* CacheFind(CharBitmapCache* cache, uint16_t font, uint16_t code)
{
    for (CacheEntry* entry = at<CacheEntry>(cache, cache->buckets[bucketOf(font, code)]); entry;
         entry = at<CacheEntry>(cache, entry->next))
        if (entry->code == code && entry->font == font)
            return entry;
    return nullptr;
}

void CacheTouch(CharBitmapCache* cache, CacheEntry* entry)
{
    if (cache->newest == offsetOf(cache, entry))
        return;
    unlinkUse(cache, entry);
    append(cache, entry);
}

bool CacheBitmapDevice::OpenBitmap(int32_t escapementX, int32_t escapementY, int32_t left, int32_t top, int width,
                                   int height)
{
    m_entry = nullptr;
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    const uint64_t bytes = entryBytes(m_cache, width, height);
    if (bytes + kFreeHeader > m_cache->capacity)
        return false; // would not fit even in an empty cache
    uint32_t offset = 0;
    while (!(offset = allocate(m_cache, bytes)))
        if (!evictOldest(m_cache))
            return false;
    m_entry = at<CacheEntry>(m_cache, offset);
    *m_entry = CacheEntry{};
    m_entry->left = left;
    m_entry->top = top;
    m_entry->width = static_cast<uint16_t>(width);
    m_entry->height = static_cast<uint16_t>(height);
    m_entry->escapementX = escapementX;
    m_entry->escapementY = escapementY;
    std::memset(row(0), m_cache->background, bytes - sizeof(CacheEntry));
    return true;
}

uint8_t* CacheBitmapDevice::row(int r) const
{
    const int fromTop = m_cache->topFirst ? r : m_entry->height - r - 1;
    return base(m_cache) + offsetOf(m_cache, m_entry) + sizeof(CacheEntry) +
           static_cast<size_t>(fromTop) * CacheRowBytes(m_cache, m_entry->width);
}

void CacheBitmapDevice::SetRun(int r, int first, int end)
{
    if (!m_entry || r < 0 || r >= m_entry->height)
        return;
    first = std::max(first, 0);
    end = std::min(end, static_cast<int>(m_entry->width));
    if (first >= end)
        return;
    const uint32_t bpp = m_cache->bitsPerPixel;
    const uint32_t from = static_cast<uint32_t>(first) * bpp;
    const uint32_t last = static_cast<uint32_t>(end) * bpp - 1;
    uint8_t* bytes = row(r);
    uint8_t* a = bytes + from / 8;
    uint8_t* b = bytes + last / 8;
    const bool one = m_cache->inkIsOne != 0;
    auto apply = [one](uint8_t* p, uint8_t mask) { *p = one ? (*p | mask) : (*p & mask); };
    const uint8_t startMask = m_cache->startMask[from % 8];
    const uint8_t endMask = m_cache->endMask[last % 8];
    if (a == b) {
        // Both masks at once: the bits they share (ink one), or those either keeps (ink zero).
        apply(a, one ? static_cast<uint8_t>(startMask & endMask) : static_cast<uint8_t>(startMask | endMask));
        return;
    }
    apply(a, startMask);
    std::memset(a + 1, m_cache->ink, static_cast<size_t>(b - a - 1));
    apply(b, endMask);
}

void CacheBitmapDevice::SetGreyPixels(int r, int first, int count, const uint8_t* values)
{
    if (!m_entry || r < 0 || r >= m_entry->height)
        return;
    const uint32_t bpp = m_cache->bitsPerPixel;
    const uint32_t valueMask = (1u << bpp) - 1;
    uint8_t* bytes = row(r);
    for (int i = 0; i < count; ++i) {
        const int column = first + i;
        if (column < 0 || column >= m_entry->width)
            continue;
        uint32_t v = values[i] & valueMask;
        if (!m_cache->inkIsOne)
            v = (0u - v) & valueMask;
        // Most significant bit first; a pixel of 3, 5, 6 or 7 bits may straddle two bytes.
        for (uint32_t k = 0, bit = static_cast<uint32_t>(column) * bpp; k < bpp; ++k, ++bit) {
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
            if (v >> (bpp - 1 - k) & 1)
                bytes[bit / 8] |= mask;
            else
                bytes[bit / 8] &= static_cast<uint8_t>(~mask);
        }
    }
}

CacheEntry* CacheBitmapDevice::Enter(uint16_t font, uint16_t code)
{
    CacheEntry* entry = m_entry;
    m_entry = nullptr;
    if (!entry)
        return nullptr;
    entry->font = font;
    entry->code = code;
    const uint32_t offset = offsetOf(m_cache, entry);
    uint32_t& bucket = m_cache->buckets[bucketOf(font, code)];
    entry->next = bucket;
    entry->previous = 0;
    if (CacheEntry* head = at<CacheEntry>(m_cache, bucket))
        head->previous = offset;
    bucket = offset;
    append(m_cache, entry);
    return entry;
}
