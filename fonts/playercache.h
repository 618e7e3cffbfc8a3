// The font resource player's bitmap device and its character bitmap cache. Every bitmap a
// rasteriser makes goes through a device: straight to the caller's callbacks, or into an entry
// of the cache, a heap in a caller's block keyed by font and character code, whose entries are
// handed to the caller's put-cached-bitmap callback in the cache's own row format.
#pragma once

#include "fonts/fontplayer.h"

#include <cstdint>

// Where a character's bitmap goes. Positions are y down: the bitmap's top-left corner relative
// to the pen, 16.16 pixels; rows count from the bitmap's top row, columns from its left.
class PlayerBitmapDevice {
public:
    virtual ~PlayerBitmapDevice() = default;
    // False when the bitmap cannot be taken (the character is then not drawn).
    virtual bool OpenBitmap(int32_t escapementX, int32_t escapementY, int32_t left, int32_t top, int width,
                            int height) = 0;
    virtual void SetRun(int row, int first, int end) = 0;
    virtual void SetGreyPixels(int row, int first, int count, const uint8_t* values) = 0;
    virtual void CloseBitmap() = 0;
};

// A cache entry: where its bitmap sits and its rows (rowBytes × height).
struct CacheEntry {
    uint32_t next;  // bucket chain (offsets in the cache block; 0 = none)
    uint32_t previous;
    uint32_t newer; // use order
    uint32_t older;
    int32_t left;   // 16.16, relative to the pen
    int32_t top;
    uint16_t width;
    uint16_t height;
    int32_t escapementX;
    int32_t escapementY;
    uint16_t font;
    uint16_t code;
};
static_assert(sizeof(CacheEntry) == 40, "a cache entry's header is 40 bytes");

// Whether bitmaps of a size (its largest bitmap width × height in pixels, at a depth) go
// through the cache: it is enabled and holds at least the minimum count of them.
bool CacheFits(const CharBitmapCache* cache, int width, int height, int bitsPerPixel);
int CacheBitsPerPixel(const CharBitmapCache* cache);
// Stores a format (-1: the default of a value); one that lays rows out differently empties
// the cache first.
int CacheSetFormat(CharBitmapCache* cache, int enabled, int minimumCount, int inkIsOne, int alignment, int topFirst);
CacheEntry* CacheFind(CharBitmapCache* cache, uint16_t font, uint16_t code);
// Moves an entry to the newest end of the use order.
void CacheTouch(CharBitmapCache* cache, CacheEntry* entry);
// Drops every entry, keeping the format, for bitmaps of the depth given.
void CacheEmpty(CharBitmapCache* cache, int bitsPerPixel);
// The rows of an entry, and their length in bytes.
const uint8_t* CacheRows(const CacheEntry* entry);
uint32_t CacheRowBytes(const CharBitmapCache* cache, int width);

// Builds one entry of the cache from the bitmap handed to it; Enter files the entry under its
// key once the bitmap is complete.
class CacheBitmapDevice : public PlayerBitmapDevice {
public:
    explicit CacheBitmapDevice(CharBitmapCache* cache) : m_cache(cache) {}
    bool OpenBitmap(int32_t escapementX, int32_t escapementY, int32_t left, int32_t top, int width, int height) override;
    void SetRun(int row, int first, int end) override;
    void SetGreyPixels(int row, int first, int count, const uint8_t* values) override;
    void CloseBitmap() override {}
    // The entry built, filed as the newest under (font, code); null when none was built.
    CacheEntry* Enter(uint16_t font, uint16_t code);

private:
    uint8_t* row(int r) const;
    CharBitmapCache* m_cache;
    CacheEntry* m_entry = nullptr;
};
