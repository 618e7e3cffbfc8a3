// Image blocks of temporary storage.
#include "players/imgblock.h"

#include "foundation/tmp.h"
#include "imaging/imgstream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 14;
constexpr LONG kCopyPiece = 8192;

// An opened block: a stream with its start, or a raw image with the file header made for it.
struct OpenBlock {
    HMMIO stream = nullptr;
    LONG start = 0;
    const ImgImage* image = nullptr;
    BYTE header[kHeaderBytes] = {};

    ~OpenBlock()
    {
        if (stream)
            TmpClose(stream);
    }
};

bool qualifies(const ImgImage* image)
{
    const LONG bits = image->bitsPerPixel;
    return image->width >= 1 && image->width <= 65535 && image->height >= 1 && image->height <= 65535 &&
           image->planes == 1 && (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32) && image->pixels;
}

bool open(int id, OpenBlock& block)
{
    LONG offset = 0;
    int stream = 0;
    void* opened = TmpOpenEx(id, 0, &offset, &stream);
    if (!opened)
        return false;
    if (!stream) {
        int tag = 0;
        const auto* image = static_cast<const ImgImage*>(opened);
        if (!TmpGetUserValue(id, &tag) || tag != kImgBlockRawImage || !qualifies(image))
            return false;
        // The size is the one the engine's stream writer lays out.
        DWORD pixelOffset = 0;
        DWORD total = ImgLayoutImageStream(image, kHeaderBytes, &pixelOffset, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr);
        if (total == 0)
            return false;
        ImgInitStreamHeader(block.header, total, pixelOffset);
        block.image = image;
        return true;
    }
    block.stream = static_cast<HMMIO>(opened);
    block.start = TmpSeek(block.stream, 0, SEEK_CUR);
    return block.start >= 0 && TmpSeek(block.stream, block.start, SEEK_SET) == block.start &&
           TmpRead(block.stream, reinterpret_cast<HPSTR>(block.header), LONG(kHeaderBytes)) == LONG(kHeaderBytes);
}

WORD typeOf(const OpenBlock& block)
{
    return WORD(block.header[0] | block.header[1] << 8);
}

// The total size of a known type; false for other types.
bool sizeOf(const OpenBlock& block, DWORD* size)
{
    const BYTE* s = block.header + 2;
    switch (typeOf(block)) {
    case kImgBlockBitmap:
    case kImgBlockRawImage: *size = DWORD(s[0]) | DWORD(s[1]) << 8 | DWORD(s[2]) << 16 | DWORD(s[3]) << 24; return true;
    case kImgBlockPixelMap: *size = DWORD(s[3]) | DWORD(s[2]) << 8 | DWORD(s[1]) << 16 | DWORD(s[0]) << 24; return true;
    default: return false;
    }
}

// Copies `count` bytes of the block from its position, in pieces.
bool copyBytes(HMMIO from, HMMIO to, int64_t count)
{
    std::vector<char> piece(kCopyPiece);
    while (count > 0) {
        LONG n = LONG(std::min<int64_t>(count, kCopyPiece));
        if (TmpRead(from, piece.data(), n) != n || mmioWrite(to, piece.data(), n) != n)
            return false;
        count -= n;
    }
    return true;
}

} // namespace

int ImgBlockInfo(int id, WORD* type, DWORD* size)
{
    OpenBlock block;
    if (!open(id, block))
        return 0;
    *type = typeOf(block);
    sizeOf(block, size);
    return 1;
}

int ImgBlockCopy(HMMIO destination, int id, DWORD* written)
{
    LONG before = mmioSeek(destination, 0, SEEK_CUR);
    OpenBlock block;
    if (before < 0 || !open(id, block))
        return 0;
    bool ok;
    DWORD size = 0;
    if (block.image) {
        ok = ImgWriteImage(destination, block.image) != FALSE;
    } else if (sizeOf(block, &size)) {
        block.header[8] = block.header[9] = 0; // the second reserved word
        ok = size > kHeaderBytes &&
             mmioWrite(destination, reinterpret_cast<const char*>(block.header), LONG(kHeaderBytes)) ==
                 LONG(kHeaderBytes) &&
             copyBytes(block.stream, destination, int64_t(size) - int64_t(kHeaderBytes));
    } else {
        // No known header: the whole stream from its start.
        LONG end = TmpSeek(block.stream, 0, SEEK_END);
        ok = end >= block.start && TmpSeek(block.stream, block.start, SEEK_SET) == block.start &&
             copyBytes(block.stream, destination, int64_t(end) - block.start);
    }
    if (!ok)
        return 0;
    *written = DWORD(mmioSeek(destination, 0, SEEK_CUR) - before);
    return 1;
}
