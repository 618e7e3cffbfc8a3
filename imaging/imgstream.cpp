#include "imaging/imgstream.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "platform/gdi/gdi.h"
#include "platform/system/littleendian.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using platform::LeGet16;
using platform::LeGet32;
using platform::LePut16;
using platform::LePut32;

namespace {

constexpr DWORD kTableHeadBytes = 12;

DWORD maskStreamBytes(const ImgMaskPlane* plane)
{
    return plane != nullptr ? IMG_STREAM_MASK_RECORD_BYTES + static_cast<DWORD>(plane->size) : 0;
}

DWORD spanStreamBytes(const ImgSpanMask* mask)
{
    if (mask == nullptr)
        return 0;
    return IMG_STREAM_MASK_RECORD_BYTES + (mask->rows != nullptr ? mask->size : 0);
}

bool writeAll(HMMIO hmmio, const void* bytes, DWORD count)
{
    if (count == 0)
        return true;
    return mmioWrite(hmmio, static_cast<const char*>(bytes), static_cast<LONG>(count)) == static_cast<LONG>(count);
}

bool readAll(HMMIO hmmio, void* bytes, DWORD count)
{
    if (count == 0)
        return true;
    return mmioRead(hmmio, static_cast<HPSTR>(bytes), static_cast<LONG>(count)) == static_cast<LONG>(count);
}

// Header, image header and table of the stream; the offsets in outLayout.
struct StreamLayout {
    BYTE fileHeader[IMG_STREAM_FILE_HEADER_BYTES];
    BYTE imageHeader[IMG_STREAM_IMAGE_HEADER_BYTES];
    BYTE maskRecord[IMG_STREAM_MASK_RECORD_BYTES];
    BYTE spanRecord[IMG_STREAM_MASK_RECORD_BYTES];
    DWORD maskBytes = 0;
    DWORD spanBytes = 0;
};

void layOut(const ImgImage* image, StreamLayout& layout)
{
    DWORD pixelOffset = 0;
    DWORD total = ImgLayoutImageStream(image, IMG_STREAM_FILE_HEADER_BYTES, &pixelOffset, nullptr, &layout.maskBytes,
                                       &layout.spanBytes, layout.imageHeader, layout.maskRecord, layout.spanRecord);
    ImgInitStreamHeader(layout.fileHeader, total, pixelOffset);
}

bool writeHead(HMMIO hmmio, const ImgImage* image, const StreamLayout& layout)
{
    return writeAll(hmmio, layout.fileHeader, sizeof layout.fileHeader) &&
           writeAll(hmmio, layout.imageHeader, sizeof layout.imageHeader) && ImgWriteColorTable(hmmio, image->colorTable);
}

// ---- reading ----

enum HeaderField {
    kType, kVersion, kWidth, kHeight, kPlanes, kBits, kRowBytes, kPixelBytes, kReserved, kXRes, kYRes,
    kTable, kPixels, kDib, kMask, kSpan, kFlags, kFieldCount
};

LONG fieldOf(const BYTE* header, int field)
{
    return platform::LeGetI32(header + 4 * field);
}

// True when the type is one the engine keeps and the depth is one it has.
bool depthValid(DWORD type, LONG bits)
{
    switch (type) {
    case IMG_TYPE_RGB:
        return bits == 24;
    case IMG_TYPE_QUAD:
        return bits == 32;
    case IMG_TYPE_GREY:
        return bits == 8;
    case IMG_TYPE_BIT:
        return bits == 1;
    case IMG_TYPE_PALETTED:
        return bits == 1 || bits == 4 || bits == 8;
    default:
        return false;
    }
}

// Checks the image header against itself, the file header and the bytes left in the stream.
bool checkHeader(const BYTE* fileHeader, const BYTE* header, int64_t available)
{
    if (fileHeader[0] != 'R' || fileHeader[1] != 'I')
        return false;
    DWORD type = static_cast<DWORD>(fieldOf(header, kType));
    LONG width = fieldOf(header, kWidth), height = fieldOf(header, kHeight), bits = fieldOf(header, kBits);
    if (fieldOf(header, kVersion) != 1 || fieldOf(header, kPlanes) != 1 || !depthValid(type, bits) || height < 0)
        return false;
    LONG rowBytes = ImgRowBytes(width, bits);
    if (rowBytes < 0 || fieldOf(header, kRowBytes) != rowBytes)
        return false;
    int64_t pixelBytes = int64_t{rowBytes} * height;
    if (static_cast<DWORD>(fieldOf(header, kPixelBytes)) != pixelBytes || pixelBytes > available)
        return false;
    LONG table = fieldOf(header, kTable);
    // Paletted images need their table; grey images may carry one; others have none.
    if (table != 0 && (table != static_cast<LONG>(IMG_STREAM_IMAGE_HEADER_BYTES) ||
                       (type != IMG_TYPE_PALETTED && type != IMG_TYPE_GREY)))
        return false;
    if (type == IMG_TYPE_PALETTED && table == 0)
        return false;
    return fieldOf(header, kDib) == 0;
}

ImgColorTable* readColorTable(HMMIO hmmio, const BYTE* header, DWORD& tableBytes)
{
    BYTE head[kTableHeadBytes];
    if (!readAll(hmmio, head, sizeof head))
        return nullptr;
    WORD kind = LeGet16(head);
    LONG count = static_cast<SHORT>(LeGet16(head + 2));
    DWORD type = static_cast<DWORD>(fieldOf(header, kType));
    LONG bits = fieldOf(header, kBits);
    LONG limit = type == IMG_TYPE_PALETTED ? (1 << bits) : 256;
    if (count < 1 || count > limit || kind < IMG_TABLE_BLACK_WHITE || kind > IMG_TABLE_STANDARD_16)
        return nullptr;
    tableBytes = kTableHeadBytes + 3 * static_cast<DWORD>(count);
    if (fieldOf(header, kPixels) != static_cast<LONG>(IMG_STREAM_IMAGE_HEADER_BYTES + tableBytes))
        return nullptr;
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, count);
    if (table == nullptr)
        return nullptr;
    if (!readAll(hmmio, ImgTableEntries(table), 3 * static_cast<DWORD>(count))) {
        ImgDestroyColorTable(table);
        return nullptr;
    }
    table->kind = kind;
    return table;
}

ImgMaskPlane* readMaskPlane(HMMIO hmmio, const ImgImage* image, int64_t available)
{
    BYTE record[IMG_STREAM_MASK_RECORD_BYTES];
    if (!readAll(hmmio, record, sizeof record))
        return nullptr;
    LONG width = platform::LeGetI32(record), height = platform::LeGetI32(record + 4);
    if (width != image->width || height != image->height)
        return nullptr;
    ImgMaskPlane* plane = ImgCreateMaskPlane(width, height);
    if (plane == nullptr)
        return nullptr;
    if (platform::LeGetI32(record + 8) != plane->stride || platform::LeGetI32(record + 12) != plane->size ||
        LeGet32(record + 16) != 4 || plane->size > available || !readAll(hmmio, plane->bytes, static_cast<DWORD>(plane->size))) {
        ImgDestroyMaskPlane(plane);
        return nullptr;
    }
    return plane;
}

// Row sizes must chain inside the block and the runs of a row must stay within the width,
// since the row walkers trust both.
bool spanRowsValid(const BYTE* rows, DWORD size, LONG width, LONG height)
{
    DWORD offset = 0;
    for (LONG y = 0; y < height; ++y) {
        if (size - offset < 4)
            return false;
        DWORD rowSize = LeGet32(rows + offset);
        if (rowSize < 4 || (rowSize & 1) != 0 || rowSize > size - offset)
            return false;
        int64_t covered = 0;
        for (DWORD at = 4; at < rowSize; at += 2)
            covered += LeGet16(rows + offset + at);
        if (covered > width)
            return false;
        offset += rowSize;
    }
    return true;
}

ImgSpanMask* readSpanMask(HMMIO hmmio, const ImgImage* image, int64_t available)
{
    BYTE record[IMG_STREAM_MASK_RECORD_BYTES];
    if (!readAll(hmmio, record, sizeof record))
        return nullptr;
    LONG width = platform::LeGetI32(record), height = platform::LeGetI32(record + 4);
    DWORD size = LeGet32(record + 8), hasRows = LeGet32(record + 12);
    if (width != image->width || height != image->height || height > 65535 || (hasRows != 0 && hasRows != 4) ||
        LeGet32(record + 16) != 0 || (hasRows != 0 && (size > available || size < 4 * static_cast<DWORD>(height))))
        return nullptr;
    auto* mask = static_cast<ImgSpanMask*>(ImgMemAlloc(sizeof(ImgSpanMask)));
    if (mask == nullptr)
        return nullptr;
    *mask = ImgSpanMask{width, height, hasRows != 0 ? size : 0, nullptr};
    if (hasRows != 0) {
        mask->rows = static_cast<BYTE*>(ImgMemAlloc(size));
        if (mask->rows == nullptr || !readAll(hmmio, mask->rows, size) || !spanRowsValid(mask->rows, size, width, height)) {
            ImgDestroySpanMask(mask);
            return nullptr;
        }
    }
    return mask;
}

// Bytes from the handle's position to its end; the position is kept.
int64_t bytesLeft(HMMIO hmmio)
{
    LONG here = mmioSeek(hmmio, 0, SEEK_CUR);
    LONG end = mmioSeek(hmmio, 0, SEEK_END);
    if (here < 0 || end < 0 || mmioSeek(hmmio, here, SEEK_SET) != here)
        return -1;
    return int64_t{end} - here;
}

void putGreyRamp(RGBQUAD* entries, LONG count)
{
    for (LONG i = 0; i < count; ++i)
        entries[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
}

} // namespace

DWORD ImgColorTableStreamSize(const ImgColorTable* table)
{
    if (table == nullptr)
        return 0;
    return kTableHeadBytes + 3 * static_cast<DWORD>(table->count > 0 ? table->count : 0);
}

DWORD ImgLayoutImageStream(const ImgImage* image, DWORD base, DWORD* outPixelOffset, DWORD* outColorTableBytes,
                           DWORD* outMaskBytes, DWORD* outSpanMaskBytes, BYTE* outHeaderCopy, BYTE* outMaskRecord,
                           BYTE* outSpanRecord)
{
    if (image == nullptr)
        return 0;
    DWORD tableBytes = ImgColorTableStreamSize(image->colorTable);
    DWORD maskBytes = maskStreamBytes(image->mask);
    DWORD spanBytes = spanStreamBytes(image->spanMask);
    DWORD pixelsAt = IMG_STREAM_IMAGE_HEADER_BYTES + tableBytes;
    DWORD maskAt = pixelsAt + image->pixelBytes;
    DWORD spanAt = maskAt + maskBytes;
    if (outPixelOffset != nullptr)
        *outPixelOffset = base + pixelsAt;
    if (outColorTableBytes != nullptr)
        *outColorTableBytes = tableBytes;
    if (outMaskBytes != nullptr)
        *outMaskBytes = maskBytes;
    if (outSpanMaskBytes != nullptr)
        *outSpanMaskBytes = spanBytes;
    if (outHeaderCopy != nullptr) {
        const DWORD fields[kFieldCount] = {
            image->type, image->version, DWORD(image->width), DWORD(image->height), DWORD(image->planes),
            DWORD(image->bitsPerPixel), DWORD(image->rowBytes), image->pixelBytes, image->reserved,
            DWORD(image->xResolution), DWORD(image->yResolution),
            image->colorTable != nullptr ? IMG_STREAM_IMAGE_HEADER_BYTES : 0, pixelsAt, 0,
            image->mask != nullptr ? maskAt : 0, image->spanMask != nullptr ? spanAt : 0, image->flags};
        for (int i = 0; i < kFieldCount; ++i)
            LePut32(outHeaderCopy + 4 * i, fields[i]);
    }
    if (outMaskRecord != nullptr) {
        std::memset(outMaskRecord, 0, IMG_STREAM_MASK_RECORD_BYTES);
        if (const ImgMaskPlane* plane = image->mask) {
            LePut32(outMaskRecord, DWORD(plane->width));
            LePut32(outMaskRecord + 4, DWORD(plane->height));
            LePut32(outMaskRecord + 8, DWORD(plane->stride));
            LePut32(outMaskRecord + 12, DWORD(plane->size));
            LePut32(outMaskRecord + 16, plane->bytes != nullptr ? 4 : 0);
        }
    }
    if (outSpanRecord != nullptr) {
        std::memset(outSpanRecord, 0, IMG_STREAM_MASK_RECORD_BYTES);
        if (const ImgSpanMask* mask = image->spanMask) {
            LePut32(outSpanRecord, DWORD(mask->width));
            LePut32(outSpanRecord + 4, DWORD(mask->height));
            LePut32(outSpanRecord + 8, mask->rows != nullptr ? mask->size : 0);
            LePut32(outSpanRecord + 12, mask->rows != nullptr ? 4 : 0);
        }
    }
    return base + spanAt + spanBytes;
}

void ImgInitStreamHeader(BYTE* outHeader, DWORD totalSize, DWORD pixelOffset)
{
    outHeader[0] = 'R';
    outHeader[1] = 'I';
    LePut32(outHeader + 2, totalSize);
    LePut16(outHeader + 6, 0);
    LePut16(outHeader + 8, 0);
    LePut32(outHeader + 10, pixelOffset);
}

BOOL ImgWriteColorTable(HMMIO hmmio, const ImgColorTable* table)
{
    if (table == nullptr)
        return TRUE;
    BYTE head[kTableHeadBytes] = {};
    LePut16(head, table->kind);
    LePut16(head + 2, static_cast<WORD>(table->count));
    DWORD entryBytes = 3 * static_cast<DWORD>(table->count > 0 ? table->count : 0);
    return writeAll(hmmio, head, sizeof head) && writeAll(hmmio, ImgTableEntries(table), entryBytes);
}

BOOL ImgWriteImageHeader(HMMIO hmmio, const ImgImage* image)
{
    if (image == nullptr)
        return FALSE;
    StreamLayout layout;
    layOut(image, layout);
    return writeHead(hmmio, image, layout);
}

BOOL ImgWriteImage(HMMIO hmmio, const ImgImage* image)
{
    if (image == nullptr || image->pixels == nullptr)
        return FALSE;
    StreamLayout layout;
    layOut(image, layout);
    if (!writeHead(hmmio, image, layout) || !writeAll(hmmio, image->pixels, image->pixelBytes))
        return FALSE;
    if (layout.maskBytes != 0 && (!writeAll(hmmio, layout.maskRecord, sizeof layout.maskRecord) ||
                                  !writeAll(hmmio, image->mask->bytes, static_cast<DWORD>(image->mask->size))))
        return FALSE;
    if (layout.spanBytes != 0 &&
        (!writeAll(hmmio, layout.spanRecord, sizeof layout.spanRecord) ||
         (image->spanMask->rows != nullptr && !writeAll(hmmio, image->spanMask->rows, image->spanMask->size))))
        return FALSE;
    return TRUE;
}

ImgImage* ImgReadImage(HMMIO hmmio)
{
    int64_t available = bytesLeft(hmmio);
    BYTE fileHeader[IMG_STREAM_FILE_HEADER_BYTES];
    BYTE header[IMG_STREAM_IMAGE_HEADER_BYTES];
    DWORD tableBytes = 0;
    if (available < 0 || !readAll(hmmio, fileHeader, sizeof fileHeader) || !readAll(hmmio, header, sizeof header))
        return nullptr;
    available -= IMG_STREAM_FILE_HEADER_BYTES + IMG_STREAM_IMAGE_HEADER_BYTES;
    if (!checkHeader(fileHeader, header, available))
        return nullptr;

    std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)> image(nullptr, ImgDestroy);
    DWORD type = static_cast<DWORD>(fieldOf(header, kType));
    LONG width = fieldOf(header, kWidth), height = fieldOf(header, kHeight);
    LONG xRes = fieldOf(header, kXRes), yRes = fieldOf(header, kYRes);
    if (fieldOf(header, kTable) != 0) {
        ImgColorTable* table = readColorTable(hmmio, header, tableBytes);
        if (table == nullptr)
            return nullptr;
        image.reset(type == IMG_TYPE_PALETTED
                        ? ImgCreatePaletted(table, width, height, fieldOf(header, kBits), 1, xRes, yRes)
                        : ImgCreate(type, width, height, xRes, yRes));
        if (!image) {
            ImgDestroyColorTable(table);
            return nullptr;
        }
        image->colorTable = table;
        image->flags = 0; // the image read owns its table
    } else {
        if (fieldOf(header, kPixels) != static_cast<LONG>(IMG_STREAM_IMAGE_HEADER_BYTES))
            return nullptr;
        image.reset(ImgCreate(type, width, height, xRes, yRes));
        if (!image)
            return nullptr;
    }
    DWORD pixelsAt = IMG_STREAM_IMAGE_HEADER_BYTES + tableBytes;
    DWORD maskAt = pixelsAt + image->pixelBytes;
    available -= tableBytes;
    if (LeGet32(fileHeader + 10) != IMG_STREAM_FILE_HEADER_BYTES + pixelsAt ||
        !readAll(hmmio, image->pixels, image->pixelBytes))
        return nullptr;
    available -= image->pixelBytes;
    LONG maskField = fieldOf(header, kMask), spanField = fieldOf(header, kSpan);
    if (maskField != 0) {
        if (static_cast<DWORD>(maskField) != maskAt || (image->mask = readMaskPlane(hmmio, image.get(), available)) == nullptr)
            return nullptr;
        available -= maskStreamBytes(image->mask);
    }
    DWORD spanAt = maskAt + maskStreamBytes(image->mask);
    if (spanField != 0) {
        if (static_cast<DWORD>(spanField) != spanAt ||
            (image->spanMask = readSpanMask(hmmio, image.get(), available)) == nullptr)
            return nullptr;
    }
    // The recorded total must be the bytes of the parts present.
    if (LeGet32(fileHeader + 2) != IMG_STREAM_FILE_HEADER_BYTES + spanAt + spanStreamBytes(image->spanMask))
        return nullptr;
    return image.release();
}

BOOL ImgFillBitmapColors(DWORD type, void* entries, LONG count, const ImgImage* image)
{
    auto* quads = static_cast<RGBQUAD*>(entries);
    if (quads == nullptr || count < 0)
        return FALSE;
    const ImgColorTable* table = image != nullptr ? image->colorTable : nullptr;
    switch (type) {
    case IMG_TYPE_RGB:
        return TRUE;
    case IMG_TYPE_BIT:
        if (count >= 2) {
            quads[0] = RGBQUAD{0, 0, 0, 0};
            quads[1] = RGBQUAD{255, 255, 255, 0};
        }
        return TRUE;
    case IMG_TYPE_GREY:
    case IMG_TYPE_PAL236:
    case IMG_TYPE_PALETTED: {
        std::memset(quads, 0, sizeof(RGBQUAD) * static_cast<size_t>(count));
        if (table == nullptr && type == IMG_TYPE_GREY) {
            putGreyRamp(quads, count);
            return TRUE;
        }
        std::unique_ptr<ImgColorTable, BOOL (*)(ImgColorTable*)> standard(nullptr, ImgDestroyColorTable);
        if (table == nullptr && type == IMG_TYPE_PAL236) {
            standard.reset(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 0));
            table = standard.get();
        }
        LONG n = table != nullptr ? std::min<LONG>(count, table->count) : 0;
        const BYTE* e = table != nullptr ? ImgTableEntries(table) : nullptr;
        for (LONG i = 0; i < n; ++i)
            quads[i] = RGBQUAD{e[3 * i], e[3 * i + 1], e[3 * i + 2], 0};
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BITMAPINFO* ImgMakeBitmapInfo(DWORD type, LONG width, LONG height, const ImgImage* image)
{
    WORD bits = 0;
    LONG colours = 0;
    switch (type) {
    case IMG_TYPE_RGB:
        bits = 24;
        break;
    case IMG_TYPE_GREY:
    case IMG_TYPE_PAL236:
    case IMG_TYPE_PALETTED:
        bits = 8;
        colours = 256;
        break;
    case IMG_TYPE_BIT:
        bits = 1;
        colours = 2;
        break;
    default:
        return nullptr;
    }
    if (width < 0 || height < 0)
        return nullptr;
    int64_t sizeImage = image != nullptr ? int64_t{image->pixelBytes}
                                         : int64_t{height} * ((int64_t{width} * bits + 31) / 32) * 4;
    if (sizeImage > 0xFFFFFFFFLL)
        return nullptr;
    auto* info = static_cast<BITMAPINFO*>(std::malloc(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * size_t(colours)));
    if (info == nullptr)
        return nullptr;
    BITMAPINFOHEADER& h = info->bmiHeader;
    h = BITMAPINFOHEADER{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biSizeImage = static_cast<DWORD>(sizeImage);
    h.biClrUsed = static_cast<DWORD>(colours);
    h.biClrImportant = static_cast<DWORD>(colours);
    ImgFillBitmapColors(type, reinterpret_cast<BYTE*>(info) + sizeof(BITMAPINFOHEADER), colours, image);
    return info;
}
