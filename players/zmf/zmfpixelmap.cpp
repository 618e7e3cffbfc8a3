#include "players/zmf/zmfpixelmap.h"

#include "platform/system/littleendian.h"

#include <algorithm>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kMapHeaderBytes = 52;
constexpr size_t kTableHeadBytes = 8;
constexpr size_t kTableEntryBytes = 8;
constexpr size_t kInfoHeaderBytes = 40;
constexpr uint16_t kRowBytesFlag = 0x8000;
constexpr uint16_t kPixelIndexed = 0;
constexpr uint16_t kPixelDirect = 16;
constexpr int32_t kLargestSide = 32767;

uint16_t beGet16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t beGet32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Dots per inch as pixels per metre, rounded up by one as the file form's converters do.
int32_t pixelsPerMetre(uint32_t dotsPerInch)
{
    return static_cast<int32_t>(std::min<uint64_t>(dotsPerInch, 0x7FFFFFFF) * 10000 / 254 + 1);
}

// Header fields of a pixel map, by offset from its start.
struct PixelMap {
    int32_t width, height;
    size_t rowBytes;
    uint16_t pixelType, pixelSize;
    uint32_t xDpi, yDpi;
};

bool readMap(const uint8_t* bytes, size_t size, PixelMap* map)
{
    if (size < kFileHeaderBytes + kMapHeaderBytes || bytes[0] != 'P' || bytes[1] != 'M')
        return false;
    const uint8_t* h = bytes + kFileHeaderBytes;
    const int32_t top = static_cast<int16_t>(beGet16(h + 6)), left = static_cast<int16_t>(beGet16(h + 8));
    const int32_t bottom = static_cast<int16_t>(beGet16(h + 10)), right = static_cast<int16_t>(beGet16(h + 12));
    map->width = right - left;
    map->height = bottom - top;
    map->rowBytes = beGet16(h + 4) & ~kRowBytesFlag;
    map->pixelType = beGet16(h + 32);
    map->pixelSize = beGet16(h + 34);
    map->xDpi = beGet32(h + 24);
    map->yDpi = beGet32(h + 28);
    const uint16_t packing = beGet16(h + 16);
    if (packing != 0 || map->width < 1 || map->height < 1 || map->width > kLargestSide || map->height > kLargestSide)
        return false;
    const bool indexed = map->pixelType == kPixelIndexed &&
                         (map->pixelSize == 1 || map->pixelSize == 4 || map->pixelSize == 8);
    const bool direct = map->pixelType == kPixelDirect && (map->pixelSize == 24 || map->pixelSize == 32);
    if (!indexed && !direct)
        return false;
    const size_t used = (static_cast<size_t>(map->width) * map->pixelSize + 7) / 8;
    return map->rowBytes >= used;
}

} // namespace

bool ZmfPixelMapToDib(const uint8_t* bytes, size_t size, std::vector<uint8_t>* dib)
{
    dib->clear();
    PixelMap map;
    if (bytes == nullptr || !readMap(bytes, size, &map))
        return false;
    const bool indexed = map.pixelType == kPixelIndexed;
    size_t at = kFileHeaderBytes + kMapHeaderBytes;
    size_t fileEntries = 0;
    if (indexed) {
        if (size - at < kTableHeadBytes)
            return false;
        fileEntries = static_cast<size_t>(beGet16(bytes + at + 6)) + 1;
        at += kTableHeadBytes;
        if ((size - at) / kTableEntryBytes < fileEntries)
            return false;
    }
    const size_t tableAt = at;
    at += fileEntries * kTableEntryBytes;
    const size_t width = static_cast<size_t>(map.width), height = static_cast<size_t>(map.height);
    if ((size - at) / height < map.rowBytes)
        return false;

    const uint16_t bits = indexed ? map.pixelSize : 24;
    const size_t entries = indexed ? size_t{1} << bits : 0;
    const size_t dibRow = (width * bits + 31) / 32 * 4;
    dib->assign(kInfoHeaderBytes + 4 * entries + dibRow * height, 0);
    uint8_t* info = dib->data();
    platform::LePut32(info, kInfoHeaderBytes);
    platform::LePutI32(info + 4, map.width);
    platform::LePutI32(info + 8, map.height);
    platform::LePut16(info + 12, 1);
    platform::LePut16(info + 14, bits);
    platform::LePut32(info + 20, static_cast<uint32_t>(dibRow * height));
    platform::LePutI32(info + 24, pixelsPerMetre(map.xDpi));
    platform::LePutI32(info + 28, pixelsPerMetre(map.yDpi));
    // The high byte of each 16-bit component is the 8-bit value; entries the table lacks stay black.
    uint8_t* table = info + kInfoHeaderBytes;
    for (size_t i = 0; i < std::min(entries, fileEntries); ++i) {
        const uint8_t* e = bytes + tableAt + i * kTableEntryBytes;
        table[4 * i] = e[6];
        table[4 * i + 1] = e[4];
        table[4 * i + 2] = e[2];
    }
    uint8_t* rows = table + 4 * entries;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* from = bytes + at + y * map.rowBytes;
        uint8_t* to = rows + (height - 1 - y) * dibRow;
        if (indexed) {
            std::copy(from, from + (width * bits + 7) / 8, to);
            continue;
        }
        const size_t step = map.pixelSize / 8;
        const size_t skip = step - 3; // the unused leading byte of 32-bit pixels
        for (size_t x = 0; x < width; ++x, from += step) {
            to[3 * x] = from[skip + 2];
            to[3 * x + 1] = from[skip + 1];
            to[3 * x + 2] = from[skip];
        }
    }
    return true;
}
