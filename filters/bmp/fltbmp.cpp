// The BMP filter module: reads device-independent bitmap files (a 14-byte file header, a 12-byte
// core header, the other system's second header of 16 to 64 bytes, whose fields after the depth
// may be left out, or an info header of 40 bytes or more: 52 and 56 with the masks inside,
// version 4 of 108 and version 5 of 124 bytes; the colour table or bit-field masks, the rows) of
// 1, 2, 4, 8, 16, 24 and 32 bits a pixel, bottom-up or top-down, or run-length encoded at 4 and 8
// bits, and delivers the rows to the request's row sink: paletted depths as they are (2 bits
// widened to 4), 24 bits as blue, green, red, 16 and 32 bits through their red, green and blue
// masks as blue, green, red. Every size and offset is checked against the file before it is
// used; runs are clipped to the picture.
//
// Export writes the rendered picture as a 24-bit bottom-up bitmap with a 40-byte info header at
// the request's resolution.

#include "filters/fltmodule.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr size_t kFileHeader = 14;
constexpr DWORD kCoreHeader = 12;
// The shortest second-generation header of the other system: size, width, height as 32 bits,
// planes and depth.
constexpr DWORD kShortHeader = 16;
constexpr DWORD kInfoHeader = 40;
constexpr DWORD kCompressionNone = 0;
constexpr DWORD kCompressionRle8 = 1;
constexpr DWORD kCompressionRle4 = 2;
constexpr DWORD kCompressionBitFields = 3;
constexpr DWORD kCompressionAlphaBitFields = 6;
// The red, green and blue masks, after a 40-byte info header or inside a longer one; with
// alpha bit fields an alpha mask follows them.
constexpr size_t kMaskBytes = 12;
constexpr size_t kAlphaMaskBytes = 16;

DWORD le16(const BYTE* p) { return p[0] | (p[1] << 8); }
DWORD le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD(p[3]) << 24); }

// One channel of a 16- or 32-bit pixel: its mask, the mask's lowest bit and its width.
struct ChannelMask {
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;

    // The channel of the pixel widened or narrowed to 8 bits.
    BYTE Of(DWORD pixel) const
    {
        const DWORD value = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<BYTE>(value >> (bits - 8));
        const DWORD most = (1u << bits) - 1;
        return static_cast<BYTE>((value * 255 + most / 2) / most);
    }
};

// A mask must be one run of set bits inside the pixel's depth.
bool makeMask(DWORD mask, LONG depth, ChannelMask& channel)
{
    if (mask == 0 || (depth < 32 && (mask >> depth) != 0)) return false;
    channel.mask = mask;
    channel.shift = __builtin_ctz(mask);
    channel.bits = __builtin_popcount(mask);
    const DWORD run = mask >> channel.shift;
    return (run & (run + 1)) == 0;
}

struct BmpLayout {
    LONG width = 0;
    LONG height = 0;
    bool topDown = false;
    LONG depth = 0;
    size_t rowBytes = 0;
    size_t bitsOffset = 0;
    LONG paletteCount = 0;
    DWORD compression = kCompressionNone;
    ChannelMask channels[3]; // red, green, blue of 16- and 32-bit pixels
    BYTE palette[256 * 3];
};

// The red, green and blue masks of a 16- or 32-bit picture: given with compression 3, else the
// defaults (5 bits a channel at 16 bits, 8 at 32). The three must not share a bit.
bool readMasks(const BYTE* masks, BmpLayout& layout)
{
    static const DWORD defaults16[] = {0x7C00, 0x03E0, 0x001F};
    static const DWORD defaults32[] = {0xFF0000, 0x00FF00, 0x0000FF};
    DWORD seen = 0;
    for (int c = 0; c < 3; ++c) {
        const DWORD mask = masks ? le32(masks + 4 * c) : (layout.depth == 16 ? defaults16 : defaults32)[c];
        if (!makeMask(mask, layout.depth, layout.channels[c]) || (seen & mask)) return false;
        seen |= mask;
    }
    return true;
}

// Reads and checks the headers of the file in the request's view.
bool readLayout(const FilterRequest* request, BmpLayout& layout)
{
    const BYTE* d = static_cast<const BYTE*>(request->sourceView);
    size_t n = request->sourceSize;
    if (!d || n < kFileHeader + kCoreHeader || d[0] != 'B' || d[1] != 'M') return false;
    DWORD headerSize = le32(d + kFileHeader);
    if (headerSize < kCoreHeader || headerSize > n - kFileHeader) return false;
    const BYTE* h = d + kFileHeader;
    int64_t width, height;
    DWORD planes, depth, used = 0;
    size_t entryBytes, headerEnd = kFileHeader + headerSize;
    const BYTE* masks = nullptr;
    if (headerSize == kCoreHeader) {
        width = le16(h + 4);
        height = static_cast<int16_t>(le16(h + 6));
        planes = le16(h + 8);
        depth = le16(h + 10);
        entryBytes = 3;
    } else {
        if (headerSize < kShortHeader) return false;
        width = static_cast<int32_t>(le32(h + 4));
        height = static_cast<int32_t>(le32(h + 8));
        planes = le16(h + 12);
        depth = le16(h + 14);
        // A header shorter than the info header ends after any of its fields; those left out
        // are zero.
        auto field = [&](size_t at) { return headerSize >= at + 4 ? le32(h + at) : 0; };
        layout.compression = field(16);
        if (layout.compression > kCompressionBitFields && layout.compression != kCompressionAlphaBitFields)
            return false;
        if (layout.compression == kCompressionBitFields || layout.compression == kCompressionAlphaBitFields) {
            // Inside a longer header the masks follow its first 40 bytes; after a plain info
            // header they come before the rows. The alpha mask is not used: the colours arrive
            // as they are.
            const size_t maskBytes = layout.compression == kCompressionBitFields ? kMaskBytes : kAlphaMaskBytes;
            if (headerSize == kInfoHeader) {
                if (n - headerEnd < maskBytes) return false;
                headerEnd += maskBytes;
            } else if (headerSize < kInfoHeader + kMaskBytes) {
                return false;
            }
            masks = h + kInfoHeader;
            layout.compression = kCompressionBitFields;
        }
        used = field(32);
        entryBytes = 4;
    }
    layout.topDown = height < 0;
    if (height < 0) height = -height;
    if (planes != 1 || !FltModuleSizeAllowed(width, height)) return false;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return false;
    if (layout.compression == kCompressionBitFields && depth != 16 && depth != 32) return false;
    // Run-length rows are always stored bottom-up, at the depth their code names.
    if (layout.compression == kCompressionRle8 && (depth != 8 || layout.topDown)) return false;
    if (layout.compression == kCompressionRle4 && (depth != 4 || layout.topDown)) return false;
    layout.width = static_cast<LONG>(width);
    layout.height = static_cast<LONG>(height);
    layout.depth = static_cast<LONG>(depth);
    if ((depth == 16 || depth == 32) && !readMasks(masks, layout)) return false;
    layout.rowBytes = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
    if (depth <= 8) {
        LONG most = 1L << depth;
        layout.paletteCount = used == 0 || used > static_cast<DWORD>(most) ? most : static_cast<LONG>(used);
        size_t tableEnd = kFileHeader + headerSize + static_cast<size_t>(layout.paletteCount) * entryBytes;
        if (tableEnd > n) return false;
        const BYTE* entry = h + headerSize;
        for (LONG i = 0; i < layout.paletteCount; ++i, entry += entryBytes) {
            layout.palette[i * 3] = entry[2];
            layout.palette[i * 3 + 1] = entry[1];
            layout.palette[i * 3 + 2] = entry[0];
        }
    }
    layout.bitsOffset = le32(d + 10);
    if (layout.bitsOffset < headerEnd || layout.bitsOffset > n) return false;
    if (layout.compression == kCompressionRle8 || layout.compression == kCompressionRle4) return true;
    return layout.rowBytes * static_cast<size_t>(layout.height) <= n - layout.bitsOffset;
}

// Sets the pixel at x of a 4- or 8-bit row.
void setPixel(BYTE* row, LONG depth, LONG x, BYTE value)
{
    if (depth == 8) {
        row[x] = value;
        return;
    }
    BYTE& pair = row[x / 2];
    pair = x % 2 ? (pair & 0xF0) | (value & 0x0F) : (pair & 0x0F) | (value << 4);
}

// Decodes the run-length codes after the bits offset into rows in file order (bottom row first),
// rowBytes apart; pixels the codes skip stay at index 0. Runs past the right edge are dropped and
// codes past the last row end the picture. False when the codes end before the picture does.
bool decodeRuns(const BYTE* d, size_t n, const BmpLayout& layout, BYTE* rows)
{
    const LONG depth = layout.depth;
    LONG x = 0, y = 0;
    size_t i = layout.bitsOffset;
    auto put = [&](BYTE value) {
        if (x < layout.width && y < layout.height) setPixel(rows + layout.rowBytes * y, depth, x, value);
        ++x;
    };
    // The pixel k of a run: 8-bit runs repeat their byte, 4-bit runs alternate its two halves.
    auto pixelOf = [depth](BYTE b, LONG k) -> BYTE { return depth == 8 ? b : (k % 2 ? b & 0x0F : b >> 4); };
    while (y < layout.height) {
        if (n - i < 2) return false;
        const BYTE count = d[i], code = d[i + 1];
        i += 2;
        if (count > 0) {
            for (LONG k = 0; k < count; ++k) put(pixelOf(code, k));
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (n - i < 2) return false;
            x += d[i];
            y += d[i + 1];
            i += 2;
        } else {
            // Literal pixels, padded to an even number of bytes.
            const size_t bytes = depth == 8 ? code : (code + 1) / 2;
            const size_t padded = bytes + (bytes & 1);
            if (n - i < bytes) return false;
            for (LONG k = 0; k < code; ++k) put(pixelOf(d[i + (depth == 8 ? k : k / 2)], k));
            i += std::min(padded, n - i);
        }
    }
    return true;
}

bool describe(FilterRequest* request, const BmpLayout& layout)
{
    request->width = layout.width;
    request->height = layout.height;
    request->sourceBitsPerPixel = layout.depth;
    request->bitsPerPixel = layout.depth == 16 || layout.depth == 32 ? 24 : layout.depth == 2 ? 4 : layout.depth;
    request->pageCount = 1;
    return FltModuleSetPalette(request, layout.palette, layout.paletteCount);
}

LONG openSource(FilterRequest* request)
{
    BmpLayout layout;
    if (!readLayout(request, layout)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    return describe(request, layout) ? 1 : FltModuleFail(request, FLT_ERR_MEMORY);
}

LONG convert(FilterRequest* request)
{
    BmpLayout layout;
    if (!readLayout(request, layout)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    if (!describe(request, layout)) return FltModuleFail(request, FLT_ERR_MEMORY);
    const BYTE* source = static_cast<const BYTE*>(request->sourceView);
    const BYTE* bits = source + layout.bitsOffset;
    std::vector<BYTE> decoded;
    if (layout.compression == kCompressionRle8 || layout.compression == kCompressionRle4) {
        // Decoded whole before anything is sent, so a damaged file delivers no rows.
        decoded.assign(layout.rowBytes * static_cast<size_t>(layout.height), 0);
        if (!decodeRuns(source, request->sourceSize, layout, decoded.data()))
            return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
        bits = decoded.data();
    } else if (layout.depth == 2) {
        // The sink takes no 2-bit rows: each pixel becomes a 4-bit one, rows in file order.
        const size_t wideBytes = ((static_cast<size_t>(layout.width) * 4 + 31) / 32) * 4;
        decoded.assign(wideBytes * static_cast<size_t>(layout.height), 0);
        for (LONG y = 0; y < layout.height; ++y) {
            const BYTE* from = bits + layout.rowBytes * static_cast<size_t>(y);
            BYTE* to = decoded.data() + wideBytes * static_cast<size_t>(y);
            for (LONG x = 0; x < layout.width; ++x) setPixel(to, 4, x, (from[x / 4] >> (6 - 2 * (x % 4))) & 3);
        }
        layout.rowBytes = wideBytes;
        bits = decoded.data();
    }
    if (!FltModuleSendHeader(request)) return FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    if (layout.depth != 16 && layout.depth != 32) {
        // The file's rows are already in the sink's layout; a bottom-up file is sent with its
        // last row first.
        LONG stride = static_cast<LONG>(layout.rowBytes);
        const BYTE* first = layout.topDown ? bits : bits + layout.rowBytes * (layout.height - 1);
        bool sent = FltModuleSendRows(request, first, layout.topDown ? stride : -stride, 0, layout.height);
        return sent ? 1 : FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    }
    auto* row = static_cast<BYTE*>(malloc(static_cast<size_t>(layout.width) * 3));
    if (!row) return FltModuleFail(request, FLT_ERR_MEMORY);
    bool sent = true;
    for (LONG y = 0; y < layout.height && sent; ++y) {
        LONG fileRow = layout.topDown ? y : layout.height - 1 - y;
        const BYTE* source = bits + layout.rowBytes * fileRow;
        for (LONG x = 0; x < layout.width; ++x) {
            const DWORD pixel = layout.depth == 16 ? le16(source + x * 2) : le32(source + x * 4);
            for (int c = 0; c < 3; ++c) row[x * 3 + 2 - c] = layout.channels[c].Of(pixel);
        }
        sent = FltModuleSendRows(request, row, 0, y, 1);
    }
    free(row);
    return sent ? 1 : FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
}

} // namespace

namespace {

void putLe(std::vector<BYTE>& out, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

bool encodeBmp(const FilterRequest* request, const std::vector<BYTE>& rgb, std::vector<BYTE>* file)
{
    const size_t width = static_cast<size_t>(request->width), height = static_cast<size_t>(request->height);
    const size_t rowBytes = (width * 3 + 3) & ~size_t(3);
    const size_t offset = kFileHeader + kInfoHeader;
    try {
        file->assign(offset + rowBytes * height, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::vector<BYTE>& out = *file;
    out[0] = 'B', out[1] = 'M';
    putLe(out, 2, static_cast<uint32_t>(out.size()), 4);
    putLe(out, 10, static_cast<uint32_t>(offset), 4);
    putLe(out, 14, kInfoHeader, 4);
    putLe(out, 18, static_cast<uint32_t>(width), 4);
    putLe(out, 22, static_cast<uint32_t>(height), 4);
    putLe(out, 26, 1, 2);
    putLe(out, 28, 24, 2);
    putLe(out, 34, static_cast<uint32_t>(rowBytes * height), 4);
    // Dots a kilometre to pixels a metre.
    putLe(out, 38, static_cast<uint32_t>(std::max<LONG>(request->xResolution, 0) / 1000), 4);
    putLe(out, 42, static_cast<uint32_t>(std::max<LONG>(request->yResolution, 0) / 1000), 4);
    // Rows bottom first, each blue, green, red.
    for (size_t y = 0; y < height; ++y) {
        const BYTE* in = rgb.data() + (height - 1 - y) * width * 3;
        BYTE* row = out.data() + offset + y * rowBytes;
        for (size_t x = 0; x < width; ++x, in += 3, row += 3) row[0] = in[2], row[1] = in[1], row[2] = in[0];
    }
    return true;
}

LONG exportPicture(FilterRequest* request) { return FltModuleExportEncoded(request, encodeBmp); }

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry(LONG message, FilterRequest* request)
{
    return FltModuleDispatch(message, request, openSource, convert, exportPicture);
}
