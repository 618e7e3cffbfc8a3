// Bitmap strikes: the bitmap size item and character tables checked whenever they are read, the
// strike chosen by the pixel size, and a character's image (packed bits, nibble runs or byte
// runs, one pixel stream row after row) handed to the bitmap device as runs.

#include "fonts/playerbitmaps.h"

#include "fonts/playercursor.h"

#include <algorithm>

namespace {

constexpr int kMaxImageSide = 8192; // pixels; larger images are refused

bool readSized(PlayerCursor* c, bool wide, uint32_t* v)
{
    return wide ? c->u16(v) : c->u8(v);
}

bool readOffset(PlayerCursor* c, bool wide, uint32_t* v)
{
    return wide ? c->u24(v) : c->u16(v);
}

// A signed value of 4, 8, 16 or 24 bits in whole pixels (4, 8) or 1/256 pixels, as 16.16.
bool readFixed(PlayerCursor* c, uint32_t format, int32_t* v)
{
    int32_t raw = 0;
    switch (format) {
    case 1:
        if (!c->s8(&raw))
            return false;
        *v = raw * 65536;
        return true;
    case 2:
        if (!c->s16(&raw))
            return false;
        *v = raw * 256;
        return true;
    default:
        if (!c->s24(&raw))
            return false;
        *v = raw * 256;
        return true;
    }
}

// Black runs of an image's pixel stream, split into image rows and handed on.
class RunSink {
public:
    RunSink(PlayerBitmapDevice* device, const PlayerScaling& s, uint8_t headerFlags, int width, int height)
        : m_device(device), m_s(s), m_flags(headerFlags), m_width(width), m_height(height),
          m_total(static_cast<uint64_t>(width) * static_cast<uint64_t>(height))
    {
    }
    bool full() const { return m_pos >= m_total; }
    void white(uint64_t n) { m_pos = std::min(m_total, m_pos + n); }
    void black(uint64_t n)
    {
        const uint64_t end = std::min(m_total, m_pos + n);
        while (m_pos < end) {
            const int r = static_cast<int>(m_pos / static_cast<uint64_t>(m_width));
            const int a = static_cast<int>(m_pos % static_cast<uint64_t>(m_width));
            const uint64_t rowEnd = std::min(end, (m_pos / static_cast<uint64_t>(m_width) + 1) * static_cast<uint64_t>(m_width));
            const int b = a + static_cast<int>(rowEnd - m_pos);
            // Image rows run upward from the first (or from the last), mirrored with the axes.
            const int counter = (m_flags & 2) ? m_height - 1 - r : r;
            const int row = m_s.yClass == kAxisPlus ? m_height - counter - 1 : counter;
            if (m_s.xClass == kAxisPlus)
                m_device->SetRun(row, a, b);
            else
                m_device->SetRun(row, m_width - b, m_width - a);
            m_pos = rowEnd;
        }
    }

private:
    PlayerBitmapDevice* m_device;
    const PlayerScaling& m_s;
    uint8_t m_flags;
    int m_width;
    int m_height;
    uint64_t m_total;
    uint64_t m_pos = 0;
};

void decodePackedBits(PlayerCursor* c, bool inverted, RunSink* sink)
{
    uint32_t byte = 0;
    while (!sink->full() && c->u8(&byte))
        for (int bit = 7; bit >= 0 && !sink->full(); --bit) {
            if (((byte >> bit) & 1) != (inverted ? 1u : 0u))
                sink->black(1);
            else
                sink->white(1);
        }
}

void decodeNibbleRuns(PlayerCursor* c, RunSink* sink)
{
    uint32_t byte = 0;
    while (!sink->full() && c->u8(&byte)) {
        sink->white(byte >> 4);
        sink->black(byte & 0xF);
    }
}

void decodeByteRuns(PlayerCursor* c, RunSink* sink)
{
    uint32_t white = 0, black = 0;
    while (!sink->full() && c->u8(&white) && c->u8(&black)) {
        sink->white(white);
        sink->black(black);
    }
}

} // namespace

namespace {

// Reads the entry that follows in a bitmap size item whose flags are given.
bool readEntry(PlayerCursor* c, uint32_t flags, PlayerStrike* out)
{
    uint32_t x = 0, y = 0, strikeFlags = 0, tableSize = 0, tableOffset = 0, chars = 0;
    if (!readSized(c, flags & 1, &x) || !readSized(c, flags & 2, &y) || !c->u8(&strikeFlags) ||
        !readOffset(c, flags & 4, &tableSize) || !readOffset(c, flags & 8, &tableOffset) ||
        !readSized(c, flags & 16, &chars))
        return false;
    *out = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint8_t>(strikeFlags), chars, tableOffset,
            tableSize, nullptr};
    return true;
}

uint32_t tableRecordLength(const PlayerStrike& strike)
{
    return 4u + (strike.flags & 1) + (strike.flags >> 1 & 1) + (strike.flags >> 2 & 1);
}

// Calls visit for every entry of an item; false when the item does not hold or visit refuses.
template <typename Visit>
bool eachEntry(const uint8_t* item, uint32_t size, Visit visit)
{
    PlayerCursor c(item, size);
    uint32_t setSize = 0, flags = 0, count = 0;
    if (!c.u24(&setSize) || !c.u8(&flags) || !c.u8(&count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        PlayerStrike strike = {};
        if (!readEntry(&c, flags, &strike) || !visit(strike))
            return false;
    }
    return true;
}

// The character record of a code in a strike's table, or null.
const uint8_t* findImage(const PlayerStrike& strike, uint16_t code)
{
    const uint32_t length = tableRecordLength(strike);
    uint32_t lo = 0, hi = strike.charCount;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const uint8_t* record = strike.table + mid * length;
        const uint32_t at = (strike.flags & 1) ? pfr::Get16(record) : record[0];
        if (at == code)
            return record;
        if (at < code)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

} // namespace

bool PlayerStrikeSetSize(const uint8_t* item, uint32_t size, uint32_t* setSize)
{
    PlayerCursor c(item, size);
    return c.u24(setSize);
}

bool PlayerCheckStrikeTable(const PlayerStrike& strike, uint32_t glyphSize)
{
    PlayerCursor table(strike.table, strike.tableSize);
    uint32_t previous = 0;
    for (uint32_t k = 0; k < strike.charCount; ++k) {
        uint32_t code = 0, imageSize = 0, imageOffset = 0;
        if (!readSized(&table, strike.flags & 1, &code) || !readSized(&table, strike.flags & 2, &imageSize) ||
            !readOffset(&table, strike.flags & 4, &imageOffset))
            return false;
        // Codes ascend strictly, and every image has its format byte inside the section.
        if (imageSize == 0 || uint64_t{imageOffset} + imageSize > glyphSize || (k > 0 && code <= previous))
            return false;
        previous = code;
    }
    return true;
}

bool PlayerCheckStrikes(const uint8_t* item, uint32_t size, const uint8_t* tables, uint32_t tableSpace,
                        uint32_t glyphSize)
{
    return eachEntry(item, size, [&](PlayerStrike strike) {
        if (uint64_t{strike.tableOffset} + strike.tableSize > tableSpace ||
            uint64_t{strike.charCount} * tableRecordLength(strike) > strike.tableSize)
            return false;
        if (!tables)
            return true;
        strike.table = tables + strike.tableOffset;
        return PlayerCheckStrikeTable(strike, glyphSize);
    });
}

bool PlayerSelectStrike(const uint8_t* item, uint32_t size, const PlayerScaling& s, PlayerStrike* out)
{
    if (!item || s.xClass > kAxisMinus || s.yClass > kAxisMinus)
        return false;
    const int64_t half = s.shift > 0 ? int64_t{1} << (s.shift - 1) : 0;
    const int64_t x = (int64_t{s.scaleX} * s.resolution + half) >> s.shift;
    const int64_t y = (int64_t{s.scaleY} * s.resolution + half) >> s.shift;
    bool found = false;
    eachEntry(item, size, [&](const PlayerStrike& strike) {
        found = strike.xPixels == x && strike.yPixels == y;
        if (found)
            *out = strike;
        return !found;
    });
    return found;
}

int PlayerRenderBitmapChar(const PlayerStrike& strike, uint16_t code, PlayerPrograms* programs, uint8_t headerFlags,
                           const PlayerScaling& s, bool vertical, int32_t escapementX, int32_t escapementY,
                           PlayerBitmapDevice* device)
{
    const uint8_t* record = findImage(strike, code);
    if (!record)
        return kFpNoChar;
    const uint32_t codeBytes = (strike.flags & 1) ? 2 : 1;
    PlayerCursor entry(record + codeBytes, tableRecordLength(strike) - codeBytes);
    uint32_t imageSize = 0, imageOffset = 0;
    (void)readSized(&entry, strike.flags & 2, &imageSize);
    (void)readOffset(&entry, strike.flags & 4, &imageOffset);
    int result = kFpBadGlyph;
    const uint8_t* image = programs->Fetch(imageOffset, imageSize, false, &result);
    if (!image)
        return result;
    PlayerCursor c(image, imageSize);
    uint32_t format = 0, packedPosition = 0, packedSize = 0, width = 0, height = 0;
    int32_t x = 0, y = 0;
    if (!c.u8(&format))
        return kFpBadGlyph;
    if ((format & 3) == 0) {
        if (!c.u8(&packedPosition))
            return kFpBadGlyph;
        // Two signed nibbles of whole pixels.
        x = (static_cast<int32_t>(packedPosition >> 4 ^ 8) - 8) * 65536;
        y = (static_cast<int32_t>((packedPosition & 0xF) ^ 8) - 8) * 65536;
    } else if (!readFixed(&c, format & 3, &x) || !readFixed(&c, format & 3, &y)) {
        return kFpBadGlyph;
    }
    switch (format >> 2 & 3) {
    case 0: break;
    case 1:
        if (!c.u8(&packedSize))
            return kFpBadGlyph;
        width = packedSize >> 4;
        height = packedSize & 0xF;
        break;
    case 2:
        if (!c.u8(&width) || !c.u8(&height))
            return kFpBadGlyph;
        break;
    default:
        if (!c.u16(&width) || !c.u16(&height))
            return kFpBadGlyph;
        break;
    }
    if (width > kMaxImageSide || height > kMaxImageSide)
        return kFpBadGlyph;
    // A stored escapement along the font's direction, turned with the axes; y up until placed.
    int32_t stored = 0;
    const bool hasEscapement = (format >> 4 & 3) != 0;
    if (hasEscapement && !readFixed(&c, format >> 4 & 3, &stored))
        return kFpBadGlyph;
    if (hasEscapement) {
        escapementX = vertical ? 0 : (s.xClass == kAxisMinus ? PlayerNegate(stored) : stored);
        escapementY = vertical ? (s.yClass == kAxisMinus ? stored : PlayerNegate(stored)) : 0;
    }
    const int64_t w16 = int64_t{width} * 65536, h16 = int64_t{height} * 65536;
    const int64_t left = s.xClass == kAxisPlus ? x : -int64_t{x} - w16;
    const int64_t bottom = s.yClass == kAxisPlus ? y : -int64_t{y} - h16;
    if (!device->OpenBitmap(escapementX, escapementY, static_cast<int32_t>(left), static_cast<int32_t>(-(bottom + h16)),
                            static_cast<int>(width), static_cast<int>(height)))
        return kFpNoChar;
    if (width > 0 && height > 0) {
        RunSink sink(device, s, headerFlags, static_cast<int>(width), static_cast<int>(height));
        switch (format >> 6) {
        case 0: decodePackedBits(&c, headerFlags & 1, &sink); break;
        case 1: decodeNibbleRuns(&c, &sink); break;
        case 2: decodeByteRuns(&c, &sink); break;
        default: break;
        }
    }
    device->CloseBitmap();
    return kFpOk;
}
