// The paint area's bitmap files.
#include "colourui/bmpfile.h"

#include "colour/colour.h"
#include "colour/colorfile.h"
#include "imaging/imgimage.h"
#include "platform/system/littleendian.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr WORD kSignature = 19778; // "BM"
constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD kCoreHeaderSize = 12;
constexpr LONG kSideLimit = 32768;        // pixels a side
constexpr long long kPixelLimit = 1 << 26; // pixels a picture
constexpr size_t kBlockBytes = 65000;      // rows are read in blocks of at most this size

struct FileCloser {
    void operator()(FILE* file) const
    {
        if (file != nullptr)
            ClrCloseColorFile(file);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

struct Header {
    LONG width = 0;
    LONG height = 0;
    int bits = 0;
    DWORD colours = 0;
    DWORD offset = 0;
    LONG xPerMetre = 0;
    LONG yPerMetre = 0;
    size_t entryBytes = 4;
};

bool read(FILE* file, void* buffer, size_t size)
{
    return std::fread(buffer, 1, size, file) == size;
}

// The headers; ClrBmpOk or ClrBmpUnreadable.
int readHeader(FILE* file, Header* header)
{
    BYTE head[kFileHeaderSize + kInfoHeaderSize] = {};
    if (!read(file, head, kFileHeaderSize + 4) || platform::LeGet16(head) != kSignature)
        return ClrBmpUnreadable;
    header->offset = platform::LeGet32(head + 10);
    const DWORD size = platform::LeGet32(head + kFileHeaderSize);
    BYTE* info = head + kFileHeaderSize;
    int planes;
    if (size == kCoreHeaderSize) {
        if (!read(file, info + 4, kCoreHeaderSize - 4))
            return ClrBmpUnreadable;
        header->width = platform::LeGet16(info + 4);
        header->height = platform::LeGet16(info + 6);
        planes = platform::LeGet16(info + 8);
        header->bits = platform::LeGet16(info + 10);
        header->entryBytes = 3;
    } else if (size == kInfoHeaderSize) {
        if (!read(file, info + 4, kInfoHeaderSize - 4) || platform::LeGet32(info + 16) != 0)
            return ClrBmpUnreadable; // short, or compressed
        header->width = platform::LeGetI32(info + 4);
        header->height = platform::LeGetI32(info + 8);
        planes = platform::LeGet16(info + 12);
        header->bits = platform::LeGet16(info + 14);
        header->xPerMetre = platform::LeGetI32(info + 24);
        header->yPerMetre = platform::LeGetI32(info + 28);
        header->colours = platform::LeGet32(info + 32);
    } else {
        return ClrBmpUnreadable;
    }
    const int bits = header->bits;
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return ClrBmpUnreadable;
    // Rows counted from the top (a negative height) are not a form this reader takes.
    if (header->width <= 0 || header->height <= 0 || header->width > kSideLimit || header->height > kSideLimit ||
        static_cast<long long>(header->width) * header->height > kPixelLimit)
        return ClrBmpUnreadable;
    if (header->colours == 0 || header->colours > (1u << bits))
        header->colours = bits < 24 ? 1u << bits : 0;
    return ClrBmpOk;
}

// The colour table as blue, green, red triples, always of 2 to the bits entries (entries the
// file does not give are black).
int readTable(FILE* file, const Header& header, std::vector<BYTE>* table)
{
    table->assign(static_cast<size_t>(3) << header.bits, 0);
    if (header.bits == 1 || header.bits == 24)
        return ClrBmpOk; // 1 bit is black and white whatever the table says
    BYTE entry[4];
    for (DWORD i = 0; i < header.colours; ++i) {
        if (!read(file, entry, header.entryBytes))
            return ClrBmpReadError;
        std::memcpy(table->data() + 3 * i, entry, 3);
    }
    return ClrBmpOk;
}

// One file row into an image row of blue, green, red pixels.
void expandRow(const Header& header, const std::vector<BYTE>& table, const BYTE* in, BYTE* out)
{
    const LONG width = header.width;
    switch (header.bits) {
    case 24:
        std::memcpy(out, in, static_cast<size_t>(width) * 3);
        break;
    case 8:
        for (LONG x = 0; x < width; ++x)
            std::memcpy(out + 3 * x, table.data() + 3 * in[x], 3);
        break;
    case 4:
        for (LONG x = 0; x < width; ++x) {
            const int index = x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 15;
            std::memcpy(out + 3 * x, table.data() + 3 * index, 3);
        }
        break;
    default:
        for (LONG x = 0; x < width; ++x)
            std::memset(out + 3 * x, (in[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0, 3);
        break;
    }
}

} // namespace

int ClrReadBmpFile(LPCSTR path, ImgImage** image)
{
    *image = nullptr;
    File file(ClrOpenColorFile(path, 0));
    if (!file)
        return ClrBmpCannotOpen;
    Header header;
    if (int result = readHeader(file.get(), &header))
        return result;
    std::vector<BYTE> table;
    if (int result = readTable(file.get(), header, &table))
        return result;
    ImgImage* made = ImgCreate(IMG_TYPE_RGB, header.width, header.height, header.xPerMetre * 1000,
                               header.yPerMetre * 1000);
    if (made == nullptr)
        return ClrBmpNoMemory;
    std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)> owned(made, ImgDestroy);
    if (std::fseek(file.get(), static_cast<long>(header.offset), SEEK_SET) != 0)
        return ClrBmpReadError;
    const size_t rowBytes = (static_cast<size_t>(header.width) * header.bits + 31) / 32 * 4;
    const size_t rowsPerBlock = std::max<size_t>(1, kBlockBytes / rowBytes);
    std::vector<BYTE> block(rowsPerBlock * rowBytes);
    for (LONG y = 0; y < header.height;) {
        const size_t rows = std::min<size_t>(rowsPerBlock, static_cast<size_t>(header.height - y));
        if (!read(file.get(), block.data(), rows * rowBytes))
            return ClrBmpReadError;
        for (size_t i = 0; i < rows; ++i, ++y)
            expandRow(header, table, block.data() + i * rowBytes, ImgPixelAddress(made, 0, y));
    }
    *image = owned.release();
    return ClrBmpOk;
}

int ClrWriteBmpFile(HWND, const ImgImage* image, LPCSTR path, LPARAM)
{
    if (image == nullptr || image->type != IMG_TYPE_RGB || path == nullptr)
        return ClrBmpReadError;
    BYTE head[kFileHeaderSize + kInfoHeaderSize] = {};
    platform::LePut16(head, kSignature);
    platform::LePut32(head + 2, image->pixelBytes + kFileHeaderSize + kInfoHeaderSize);
    platform::LePut32(head + 10, kFileHeaderSize + kInfoHeaderSize);
    BYTE* info = head + kFileHeaderSize;
    platform::LePut32(info, kInfoHeaderSize);
    platform::LePut32(info + 4, static_cast<DWORD>(image->width));
    platform::LePut32(info + 8, static_cast<DWORD>(image->height));
    platform::LePut16(info + 12, 1);
    platform::LePut16(info + 14, 24);
    platform::LePut32(info + 20, image->pixelBytes);
    if (!ClrWriteWholeFile(path, head, sizeof head, image->pixels, image->pixelBytes))
        return ClrBmpReadError;
    return ClrBmpOk;
}
