// The font recorder's bitmap images: the pixel sizes of the logical fonts admitted to them,
// each character image coded in the smallest of its three forms, and the bitmap size item and
// character tables of a physical font.

#include "fonts/fontrecorder.h"
#include "fonts/pfrformat.h"
#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cstdlib>

namespace recorder {
namespace {

constexpr uint32_t kLargestImage = 65535;
constexpr int32_t kEscapementSlack = 512; // 16.16: an escapement this close to the prediction is left out

// Whole pixels of a 16.16 product of a matrix element and a size.
uint16_t pixelsOf(int32_t element, int32_t size)
{
    const int64_t product = (int64_t{element} * size) >> 16;
    return static_cast<uint16_t>(std::min<int64_t>((std::llabs(product) + 0x8000) >> 16, 0xFFFF));
}

// The source pixel at (row, column) is ink.
bool inkAt(const FontRecorderBitmap& b, const uint8_t* bits, uint32_t row, uint32_t column)
{
    const uint64_t rowBits = b.rowFormat == 0 ? b.width : (uint64_t{b.width} + 8u * b.rowFormat - 1) / (8u * b.rowFormat) * 8u * b.rowFormat;
    const uint32_t stored = b.rowOrder == 1 ? b.height - 1 - row : row;
    const uint64_t bit = stored * rowBits + column;
    return ((bits[bit >> 3] >> (7 - (bit & 7))) & 1) == b.polarity;
}

// Visits the image as runs: pairs of (clear, set) pixel counts over the rows one after another.
template <class Visit>
void forEachRun(const FontRecorderBitmap& b, const uint8_t* bits, Visit&& visit)
{
    uint32_t clear = 0, set = 0;
    for (uint32_t row = 0; row < b.height; ++row)
        for (uint32_t column = 0; column < b.width; ++column) {
            if (inkAt(b, bits, row, column)) {
                ++set;
                continue;
            }
            if (set > 0) {
                visit(clear, set);
                clear = set = 0;
            }
            ++clear;
        }
    if (clear > 0 || set > 0)
        visit(clear, set);
}

// Counts the bytes a run form takes instead of writing them.
struct ByteCount {
    uint64_t size = 0;
    void push_back(uint8_t) { ++size; }
};

// A run pair in nibbles (limit 15) or bytes (limit 255): long clear runs as (limit, 0), long
// set runs continued with a clear count of 0.
template <class Bytes>
void putRun(Bytes* out, uint32_t clear, uint32_t set, bool nibbles)
{
    const uint32_t limit = nibbles ? 15 : 255;
    auto pair = [&](uint32_t c, uint32_t s) {
        if (nibbles) {
            out->push_back(static_cast<uint8_t>(c << 4 | s));
        } else {
            out->push_back(static_cast<uint8_t>(c));
            out->push_back(static_cast<uint8_t>(s));
        }
    };
    for (; clear > limit; clear -= limit)
        pair(limit, 0);
    const uint32_t first = std::min(set, limit);
    pair(clear, first);
    for (set -= first; set > 0;) {
        const uint32_t more = std::min(set, limit);
        pair(0, more);
        set -= more;
    }
}

bool whole(int32_t v)
{
    return ((v + 128) >> 8) % 256 == 0;
}

int32_t inPixels(int32_t v)
{
    return (v + 0x8000) >> 16;
}

int32_t in256ths(int32_t v)
{
    return (v + 128) >> 8;
}

bool fits16(int32_t v)
{
    return in256ths(v) >= -32768 && in256ths(v) <= 32767;
}

void putS24(ByteString* out, int32_t v)
{
    PutBig24(out, static_cast<uint32_t>(v) & 0xFFFFFF);
}

} // namespace

bool AdmitsBitmaps(FontRecorderAdmitProc admit, const char* fontId, const FontLogicalSpec& spec, void* client)
{
    const int32_t* m = spec.matrix;
    const bool axesKept = (m[1] == 0 && m[2] == 0) || (m[0] == 0 && m[3] == 0);
    return admit && spec.style == 0 && axesKept && admit(fontId, &spec, client) != 0;
}

void SizeKeysOf(const FontLogicalSpec& spec, const int32_t* sizes, size_t count, uint32_t* keys)
{
    const int32_t* m = spec.matrix;
    const bool turned = m[0] == 0 && m[3] == 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t x = pixelsOf(turned ? m[1] : m[0], sizes[i]);
        const uint32_t y = pixelsOf(turned ? m[2] : m[3], sizes[i]);
        keys[i] = y << 16 | x;
    }
}

bool BitmapDescriptionValid(const FontRecorderBitmap& b)
{
    return b.polarity <= 1 && (b.rowFormat == 0 || b.rowFormat == 1 || b.rowFormat == 2 || b.rowFormat == 4) &&
           b.rowOrder <= 1;
}

int EncodeBitmapImage(const FontRecorderBitmap& b, const uint8_t* bits, int32_t predicted, bool vertical,
                      ByteString* out)
{
    if (!BitmapDescriptionValid(b))
        return kFrBadBitmap;
    // Position: a nibble each, a byte each, or 16 or 24 bits in 256ths of a pixel.
    uint8_t position = 3;
    if (whole(b.x) && whole(b.y) && inPixels(b.x) >= -8 && inPixels(b.x) <= 7 && inPixels(b.y) >= -8 &&
        inPixels(b.y) <= 7)
        position = 0;
    else if (whole(b.x) && whole(b.y) && inPixels(b.x) >= -128 && inPixels(b.x) <= 127 && inPixels(b.y) >= -128 &&
             inPixels(b.y) <= 127)
        position = 1;
    else if (fits16(b.x) && fits16(b.y))
        position = 2;
    const uint8_t size = b.width == 0 && b.height == 0 ? 0 : b.width <= 15 && b.height <= 15 ? 1 : b.width <= 255 && b.height <= 255 ? 2 : 3;
    // The escapement along the font's direction, left out when the set width predicts it.
    const int32_t escapement = vertical ? b.escapementY : b.escapementX;
    uint8_t advance = 0;
    if (std::abs(int64_t{escapement} - predicted) > kEscapementSlack)
        advance = escapement < -(128 << 16) || escapement >= (128 << 16) ? 3 : !whole(escapement) ? 2 : 1;

    // The pixels: packed bits, or runs in nibbles or in bytes, whichever is smallest.
    ByteCount nibbles, pairs;
    forEachRun(b, bits, [&](uint32_t clear, uint32_t set) {
        putRun(&nibbles, clear, set, true);
        putRun(&pairs, clear, set, false);
    });
    const uint64_t total = uint64_t{b.width} * b.height;
    const uint64_t packedSize = (total + 7) / 8;
    uint8_t form = 0;
    if (nibbles.size < packedSize)
        form = 1;
    if (pairs.size < std::min<uint64_t>(packedSize, nibbles.size))
        form = 2;
    const uint64_t dataSize = form == 0 ? packedSize : form == 1 ? nibbles.size : pairs.size;
    static const uint8_t kPositionBytes[4] = {1, 2, 4, 6};
    static const uint8_t kSizeBytes[4] = {0, 1, 2, 4};
    static const uint8_t kAdvanceBytes[4] = {0, 1, 2, 3};
    const uint64_t headerSize = 1u + kPositionBytes[position] + kSizeBytes[size] + kAdvanceBytes[advance];
    if (headerSize + dataSize > kLargestImage)
        return kFrOk; // too large to keep: not recorded

    out->push_back(static_cast<uint8_t>(position | size << 2 | advance << 4 | form << 6));
    if (position == 0) {
        out->push_back(static_cast<uint8_t>((inPixels(b.x) & 15) << 4 | (inPixels(b.y) & 15)));
    } else if (position == 1) {
        out->push_back(static_cast<uint8_t>(inPixels(b.x)));
        out->push_back(static_cast<uint8_t>(inPixels(b.y)));
    } else if (position == 2) {
        PutBig16(out, static_cast<uint16_t>(in256ths(b.x)));
        PutBig16(out, static_cast<uint16_t>(in256ths(b.y)));
    } else {
        putS24(out, in256ths(b.x));
        putS24(out, in256ths(b.y));
    }
    if (size == 1) {
        out->push_back(static_cast<uint8_t>(b.width << 4 | b.height));
    } else if (size == 2) {
        out->push_back(static_cast<uint8_t>(b.width));
        out->push_back(static_cast<uint8_t>(b.height));
    } else if (size == 3) {
        PutBig16(out, b.width);
        PutBig16(out, b.height);
    }
    if (advance == 1)
        out->push_back(static_cast<uint8_t>(inPixels(escapement)));
    else if (advance == 2)
        PutBig16(out, static_cast<uint16_t>(in256ths(escapement)));
    else if (advance == 3)
        putS24(out, in256ths(escapement));
    if (form != 0) {
        forEachRun(b, bits, [&](uint32_t clear, uint32_t set) { putRun(out, clear, set, form == 1); });
        return out->full() ? kFrNoMemory : kFrOk;
    }
    // Stored inverted, as the resource header says: ink is a 0 bit.
    const size_t start = out->size();
    for (uint64_t k = 0; k < packedSize; ++k)
        out->push_back(0xFF);
    if (out->full())
        return kFrNoMemory;
    uint64_t at = 0;
    forEachRun(b, bits, [&](uint32_t clear, uint32_t set) {
        at += clear;
        for (uint64_t end = at + set; at < end; ++at)
            (*out)[start + (at >> 3)] = static_cast<uint8_t>((*out)[start + (at >> 3)] & ~(0x80 >> (at & 7)));
    });
    return kFrOk;
}

} // namespace recorder
