// Bitmap strikes: the bitmap size item and character tables read and checked at opening, the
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

bool PlayerReadStrikes(const uint8_t* item, uint32_t size, const PlayerStrikeBounds& bounds,
                       std::vector<PlayerStrike>* out)
{
    PlayerCursor c(item, size);
    uint32_t setSize = 0, flags = 0, count = 0;
    if (!c.u24(&setSize) || !c.u8(&flags) || !c.u8(&count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t x = 0, y = 0, strikeFlags = 0, tableSize = 0, tableOffset = 0, chars = 0;
        if (!readSized(&c, flags & 1, &x) || !readSized(&c, flags & 2, &y) || !c.u8(&strikeFlags) ||
            !readOffset(&c, flags & 4, &tableSize) || !readOffset(&c, flags & 8, &tableOffset) ||
            !readSized(&c, flags & 16, &chars))
            return false;
        const uint64_t tableAt = uint64_t{bounds.tablesStart} + tableOffset;
        const uint32_t recordLength = 4 + (strikeFlags & 1) + (strikeFlags >> 1 & 1) + (strikeFlags >> 2 & 1);
        if (tableAt + tableSize > bounds.sectionEnd || uint64_t{chars} * recordLength > tableSize)
            return false;
        PlayerStrike strike = {static_cast<uint16_t>(x), static_cast<uint16_t>(y), {}};
        PlayerCursor table(bounds.resource + tableAt, tableSize);
        for (uint32_t k = 0; k < chars; ++k) {
            uint32_t code = 0, imageSize = 0, imageOffset = 0;
            if (!readSized(&table, strikeFlags & 1, &code) || !readSized(&table, strikeFlags & 2, &imageSize) ||
                !readOffset(&table, strikeFlags & 4, &imageOffset))
                return false;
            // Codes ascend strictly, and every image has its format byte inside the section.
            if (imageSize == 0 || uint64_t{imageOffset} + imageSize > bounds.glyphSize ||
                (!strike.chars.empty() && code <= strike.chars.back().code))
                return false;
            strike.chars.push_back({static_cast<uint16_t>(code), imageSize, imageOffset});
        }
        out->push_back(std::move(strike));
    }
    return true;
}

const PlayerStrike* PlayerSelectStrike(const std::vector<PlayerStrike>& strikes, const PlayerScaling& s)
{
    if (strikes.empty() || s.xClass > kAxisMinus || s.yClass > kAxisMinus)
        return nullptr;
    const int64_t half = s.shift > 0 ? int64_t{1} << (s.shift - 1) : 0;
    const int64_t x = (int64_t{s.scaleX} * s.resolution + half) >> s.shift;
    const int64_t y = (int64_t{s.scaleY} * s.resolution + half) >> s.shift;
    for (const PlayerStrike& strike : strikes)
        if (strike.xPixels == x && strike.yPixels == y)
            return &strike;
    return nullptr;
}

int PlayerRenderBitmapChar(const PlayerStrike& strike, uint16_t code, PlayerPrograms* programs, uint8_t headerFlags,
                           const PlayerScaling& s, bool vertical, int32_t escapementX, int32_t escapementY,
                           PlayerBitmapDevice* device)
{
    const auto it = std::lower_bound(strike.chars.begin(), strike.chars.end(), code,
                                     [](const PlayerBitmapChar& ch, uint16_t c) { return ch.code < c; });
    if (it == strike.chars.end() || it->code != code)
        return kFpNoChar;
    int result = kFpBadGlyph;
    const uint8_t* image = programs->Fetch(it->offset, it->size, false, &result);
    if (!image)
        return result;
    PlayerCursor c(image, it->size);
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
