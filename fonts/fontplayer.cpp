// The font resource player: opening checks every structure of the resources up front; glyph
// programs are decoded on demand with a bounds check before every read, flattened and scan
// converted at pixel centres.

#include "fonts/fontplayer.h"

#include "fonts/pfrformat.h"
#include "fonts/playerscaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMagic = 0x3A5B;
constexpr uint32_t kMaxResource = 0xFFFFFF + pfr::kTrailerSize; // offsets are 24-bit
constexpr int kMaxBitmapSide = 8192; // pixels; larger glyphs are refused

struct PlayerChar {
    uint16_t code;
    uint8_t ascii;
    int32_t setWidth;
    uint32_t size;
    uint32_t offset;
};

struct PlayerPhysical {
    uint16_t number;
    uint16_t outlineResolution;
    uint16_t metricsResolution;
    int16_t box[4];
    uint8_t flags;
    int32_t standardWidth;
    std::string fontId;
    const uint8_t* aux;
    uint32_t auxSize;
    std::vector<int16_t> blues;
    uint8_t blueFuzz;
    uint8_t blueScale;
    uint16_t stdVerticalStem;
    uint16_t stdHorizontalStem;
    std::vector<PlayerChar> chars; // ascending codes
};

struct PlayerLogical {
    FontStyleRecord style;
    int resource;
    int physical; // index into the resource's physical fonts
};

struct PlayerResource {
    std::vector<uint8_t> copy; // resources read through a reader
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    uint32_t glyphOffset = 0;
    uint32_t glyphSize = 0;
    std::vector<PlayerPhysical> physical;
    int firstFont = 0;
    int fontCount = 0;
};

// A bounded cursor over bytes of a resource.
class Cursor {
public:
    Cursor(const uint8_t* start, uint32_t size) : m_p(start), m_end(start + size) {}
    bool has(uint32_t n) const { return static_cast<uint32_t>(m_end - m_p) >= n; }
    bool u8(uint32_t* v) { return take(1, v, [](const uint8_t* p) { return static_cast<uint32_t>(*p); }); }
    bool u16(uint32_t* v) { return take(2, v, pfr::Get16); }
    bool u24(uint32_t* v) { return take(3, v, pfr::Get24); }
    bool s8(int32_t* v) { return take(1, v, [](const uint8_t* p) { return static_cast<int32_t>(static_cast<int8_t>(*p)); }); }
    bool s16(int32_t* v) { return take(2, v, pfr::GetS16); }
    bool s24(int32_t* v) { return take(3, v, pfr::GetS24); }
    bool skip(uint32_t n)
    {
        if (!has(n))
            return false;
        m_p += n;
        return true;
    }
    const uint8_t* here() const { return m_p; }

private:
    template <typename T, typename F>
    bool take(uint32_t n, T* v, F read)
    {
        if (!has(n))
            return false;
        *v = static_cast<T>(read(m_p));
        m_p += n;
        return true;
    }
    const uint8_t* m_p;
    const uint8_t* m_end;
};

// A decoded glyph: contours of points in outline units.
struct GlyphPoint {
    int32_t x;
    int32_t y;
    bool control;
};
typedef std::vector<GlyphPoint> GlyphContour;

} // namespace

// A derived font: a logical font's outlines at a style of the caller's.
struct PlayerDerived {
    int number;
    PlayerLogical font;
};

struct FontPlayer {
    uint32_t state = 0;
    void* user = nullptr;
    std::vector<PlayerResource> resources;
    std::vector<PlayerLogical> logical;
    std::vector<PlayerDerived> derived;
    int nextDerived = 0; // numbers handed out after the logical fonts
    int scope = -1;
    int current = -1;      // the current font's number
    PlayerLogical active = {}; // and its record
    bool fontSet = false;
    bool outputSet = false;
    FontPlayerOutputSpec output = {};
};

namespace {

bool valid(const FontPlayer* player)
{
    return player && (player->state & 0x3FFF) == kMagic;
}

bool ready(const FontPlayer* player)
{
    return valid(player) && player->fontSet && player->outputSet;
}

const PlayerLogical& currentLogical(const FontPlayer* player)
{
    return player->active;
}

constexpr size_t kMaxDerived = 32;

// The derived font of a number, or null.
PlayerDerived* findDerived(FontPlayer* player, int number)
{
    for (PlayerDerived& d : player->derived)
        if (d.number == number)
            return &d;
    return nullptr;
}

const PlayerPhysical& currentPhysical(const FontPlayer* player)
{
    const PlayerLogical& logical = currentLogical(player);
    return player->resources[static_cast<size_t>(logical.resource)].physical[static_cast<size_t>(logical.physical)];
}

// ---------------------------------------------------------------------------------------------
// Opening

int readWhole(const FontResourceSource& source, void* user, PlayerResource* resource)
{
    if (source.kind == kFpSourceMemory) {
        if (!source.base || source.size < pfr::kHeaderSize)
            return kFpBadResource;
        resource->bytes = source.base;
        resource->size = source.size;
        return kFpOk;
    }
    if (source.kind != kFpSourceReader)
        return source.kind;
    if (!source.reader)
        return kFpReadFailed;
    uint8_t header[pfr::kHeaderSize];
    if (source.reader(header, pfr::kHeaderSize, 0, user) != 0)
        return kFpReadFailed;
    const uint32_t total = pfr::Get24(header + pfr::kHdrGlyphOffset) + pfr::Get24(header + pfr::kHdrGlyphSize) +
                           pfr::kTrailerSize;
    if (std::memcmp(header, "PFR0", 4) != 0 || total > kMaxResource)
        return kFpBadResource;
    try {
        resource->copy.resize(total);
    } catch (const std::bad_alloc&) {
        return kFpNoMemory;
    }
    for (uint32_t offset = 0; offset < total; offset += pfr::kMaxPiece) {
        const uint32_t count = std::min(pfr::kMaxPiece, total - offset);
        if (source.reader(resource->copy.data() + offset, count, offset, user) != 0)
            return kFpReadFailed;
    }
    resource->bytes = resource->copy.data();
    resource->size = total;
    return kFpOk;
}

// Whether [offset, offset + size) lies inside [start, start + limit).
bool within(uint32_t offset, uint32_t size, uint32_t start, uint32_t limit)
{
    return offset >= start && offset - start <= limit && size <= limit - (offset - start);
}

// A physical font record of size bytes at offset; false for any field outside the record or a
// character whose glyph program leaves the glyph program section.
bool parsePhysical(const PlayerResource& resource, uint32_t offset, uint32_t size, PlayerPhysical* out)
{
    Cursor c(resource.bytes + offset, size);
    uint32_t v = 0;
    int32_t s = 0;
    if (!c.u16(&v))
        return false;
    out->number = static_cast<uint16_t>(v);
    if (!c.u16(&v) || v == 0)
        return false;
    out->outlineResolution = static_cast<uint16_t>(v);
    if (!c.u16(&v) || v == 0)
        return false;
    out->metricsResolution = static_cast<uint16_t>(v);
    for (int16_t& edge : out->box) {
        if (!c.s16(&s))
            return false;
        edge = static_cast<int16_t>(s);
    }
    if (!c.u8(&v))
        return false;
    out->flags = static_cast<uint8_t>(v);
    out->standardWidth = 0;
    if (!(out->flags & pfr::kPhysProportional)) {
        if (!c.u16(&v))
            return false;
        out->standardWidth = static_cast<int32_t>(v);
    }
    if (out->flags & pfr::kPhysExtraItems) {
        uint32_t items = 0;
        if (!c.u8(&items))
            return false;
        for (uint32_t i = 0; i < items; ++i) {
            uint32_t length = 0, type = 0;
            if (!c.u8(&length) || !c.u8(&type) || !c.has(length))
                return false;
            if (type == pfr::kItemFontId && length > 0)
                out->fontId.assign(reinterpret_cast<const char*>(c.here()), strnlen(reinterpret_cast<const char*>(c.here()), length));
            c.skip(length);
        }
    }
    if (!c.u24(&out->auxSize) || !c.has(out->auxSize))
        return false;
    out->aux = c.here();
    c.skip(out->auxSize);
    uint32_t blueCount = 0;
    if (!c.u8(&blueCount) || blueCount > 8 || blueCount % 2 != 0)
        return false;
    for (uint32_t i = 0; i < blueCount; ++i) {
        if (!c.s16(&s))
            return false;
        out->blues.push_back(static_cast<int16_t>(s));
    }
    uint32_t fuzz = 0, scale = 0, stemV = 0, stemH = 0, count = 0;
    if (!c.u8(&fuzz) || !c.u8(&scale) || !c.u16(&stemV) || !c.u16(&stemH) || !c.u16(&count))
        return false;
    out->blueFuzz = static_cast<uint8_t>(fuzz);
    out->blueScale = static_cast<uint8_t>(scale);
    out->stdVerticalStem = static_cast<uint16_t>(stemV);
    out->stdHorizontalStem = static_cast<uint16_t>(stemH);
    const uint32_t recordSize = 3 + (out->flags & pfr::kPhysTwoByteCodes ? 1 : 0) +
                                (out->flags & pfr::kPhysProportional ? 2 : 0) + (out->flags & pfr::kPhysAsciiStored ? 1 : 0) +
                                (out->flags & pfr::kPhysTwoByteSizes ? 2 : 1) + (out->flags & pfr::kPhysThreeByteOffsets ? 1 : 0);
    if (!c.has(count * recordSize))
        return false;
    out->chars.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        PlayerChar ch = {};
        uint32_t code = 0, width = 0, ascii = 0, charSize = 0, charOffset = 0;
        const bool ok = ((out->flags & pfr::kPhysTwoByteCodes) ? c.u16(&code) : c.u8(&code)) &&
                        (!(out->flags & pfr::kPhysProportional) || c.u16(&width)) &&
                        (!(out->flags & pfr::kPhysAsciiStored) || c.u8(&ascii)) &&
                        ((out->flags & pfr::kPhysTwoByteSizes) ? c.u16(&charSize) : c.u8(&charSize)) &&
                        ((out->flags & pfr::kPhysThreeByteOffsets) ? c.u24(&charOffset) : c.u16(&charOffset));
        // Codes ascend strictly, and the glyph program lies inside its section.
        if (!ok || charSize == 0 || !within(charOffset, charSize, 0, resource.glyphSize) ||
            (!out->chars.empty() && code <= out->chars.back().code))
            return false;
        ch.code = static_cast<uint16_t>(code);
        ch.ascii = static_cast<uint8_t>(ascii);
        ch.setWidth = (out->flags & pfr::kPhysProportional) ? static_cast<int16_t>(width) : out->standardWidth;
        ch.size = charSize;
        ch.offset = charOffset;
        out->chars.push_back(ch);
    }
    return true;
}

int parseResource(PlayerResource* resource, int index, std::vector<PlayerLogical>* logical)
{
    const uint8_t* b = resource->bytes;
    const uint32_t size = resource->size;
    if (size < pfr::kHeaderSize || std::memcmp(b, "PFR0", 4) != 0 ||
        pfr::Get16(b + pfr::kHdrSecondSignature) != pfr::kSecondSignature)
        return kFpBadResource;
    const uint32_t version = pfr::Get16(b + pfr::kHdrVersion);
    const uint32_t headerSize = pfr::Get16(b + pfr::kHdrHeaderSize);
    // Later versions are of unknown layout.
    if (version == 0 || version > pfr::kVersion || headerSize < 43 || headerSize > size)
        return kFpBadResource;
    const uint32_t glyphOffset = pfr::Get24(b + pfr::kHdrGlyphOffset);
    const uint32_t glyphSize = pfr::Get24(b + pfr::kHdrGlyphSize);
    const uint32_t total = glyphOffset + glyphSize + pfr::kTrailerSize;
    if (total > size || total < headerSize + pfr::kTrailerSize || pfr::Get24(b + total - 8) != total ||
        std::memcmp(b + total - 5, "$PFR$", 5) != 0)
        return kFpBadResource;
    resource->size = total;
    resource->glyphOffset = glyphOffset;
    resource->glyphSize = glyphSize;
    const uint32_t body = glyphOffset; // everything before the glyph programs
    const uint32_t logicalOffset = pfr::Get24(b + pfr::kHdrLogicalOffset);
    const uint32_t logicalSize = pfr::Get24(b + pfr::kHdrLogicalSize);
    const uint32_t physicalOffset = pfr::Get24(b + pfr::kHdrPhysicalOffset);
    const uint32_t physicalSize = pfr::Get24(b + pfr::kHdrPhysicalSize);
    const uint32_t directoryOffset = pfr::Get16(b + pfr::kHdrDirectoryOffset);
    if (!within(logicalOffset, logicalSize, headerSize, body - headerSize) ||
        !within(physicalOffset, physicalSize, headerSize, body - headerSize) ||
        !within(directoryOffset, 2, headerSize, body - headerSize))
        return kFpBadResource;
    const uint32_t count = pfr::Get16(b + directoryOffset);
    if (!within(directoryOffset + 2, 5 * count, headerSize, body - headerSize))
        return kFpBadResource;
    std::map<uint32_t, int> physicalAt; // record offset -> index
    resource->firstFont = static_cast<int>(logical->size());
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = b + directoryOffset + 2 + 5 * i;
        const uint32_t recordSize = pfr::Get16(entry);
        const uint32_t recordOffset = pfr::Get24(entry + 2);
        if (!within(recordOffset, recordSize, logicalOffset, logicalSize))
            return kFpBadResource;
        Cursor c(b + recordOffset, recordSize);
        PlayerLogical font = {};
        font.resource = index;
        for (int32_t& element : font.style.matrix) {
            int32_t v = 0;
            if (!c.s24(&v))
                return kFpBadResource;
            element = static_cast<int32_t>(static_cast<uint32_t>(v) << 8);
        }
        uint32_t flags = 0;
        if (!c.u8(&flags))
            return kFpBadResource;
        int32_t thickness = 0;
        uint32_t u = 0;
        if (flags & pfr::kLogStroked) {
            font.style.style = 1;
            font.style.lineJoin = static_cast<uint16_t>(flags & 3);
            if (!((flags & pfr::kLogStrokeTwoBytes) ? c.s16(&thickness) : c.u8(&u)))
                return kFpBadResource;
            font.style.thickness = static_cast<int16_t>((flags & pfr::kLogStrokeTwoBytes) ? thickness : static_cast<int32_t>(u));
            if (font.style.lineJoin == 0) {
                uint32_t miter = 0;
                if (!c.u24(&miter))
                    return kFpBadResource;
                font.style.miterLimit = static_cast<int32_t>(miter);
            }
        } else if (flags & pfr::kLogEmboldened) {
            font.style.style = 2;
            if (!((flags & pfr::kLogBoldTwoBytes) ? c.s16(&thickness) : c.u8(&u)))
                return kFpBadResource;
            font.style.thickness = static_cast<int16_t>((flags & pfr::kLogBoldTwoBytes) ? thickness : static_cast<int32_t>(u));
        }
        uint32_t physSize = 0, physOffset = 0, physHigh = 0;
        if (!c.u16(&physSize) || !c.u24(&physOffset) || !c.u8(&physHigh))
            return kFpBadResource;
        physSize |= physHigh << 16;
        if (!within(physOffset, physSize, physicalOffset, physicalSize))
            return kFpBadResource;
        const auto known = physicalAt.find(physOffset);
        if (known != physicalAt.end()) {
            font.physical = known->second;
        } else {
            PlayerPhysical physical = {};
            if (!parsePhysical(*resource, physOffset, physSize, &physical))
                return kFpBadResource;
            resource->physical.push_back(std::move(physical));
            font.physical = static_cast<int>(resource->physical.size()) - 1;
            physicalAt[physOffset] = font.physical;
        }
        logical->push_back(font);
    }
    resource->fontCount = static_cast<int>(count);
    return kFpOk;
}

// ---------------------------------------------------------------------------------------------
// Glyph programs

struct GlyphReader {
    explicit GlyphReader(Cursor cursor) : c(cursor) {}
    Cursor c;
    int32_t xs[pfr::kMaxControls] = {};
    int32_t ys[pfr::kMaxControls] = {};
    uint32_t xCount = 0;
    uint32_t yCount = 0;
    int32_t px = 0;
    int32_t py = 0;

    bool coordinate(uint32_t format, bool isX, int32_t* out)
    {
        const int32_t previous = isX ? px : py;
        int32_t v = 0;
        uint32_t index = 0;
        switch (format) {
        case pfr::kFmtControl:
            if (!c.u8(&index) || index >= (isX ? xCount : yCount))
                return false;
            *out = isX ? xs[index] : ys[index];
            return true;
        case pfr::kFmtAbsolute:
            if (!c.s16(&v))
                return false;
            *out = v;
            return true;
        case pfr::kFmtDelta:
            if (!c.s8(&v))
                return false;
            *out = previous + v;
            return true;
        default:
            *out = previous;
            return true;
        }
    }
    bool point(uint32_t nibble, GlyphPoint* out, bool control)
    {
        int32_t x = 0, y = 0;
        if (!coordinate(nibble & 3, true, &x))
            return false;
        px = x;
        if (!coordinate(nibble >> 2 & 3, false, &y))
            return false;
        py = y;
        *out = {x, y, control};
        return true;
    }
};

bool readControls(GlyphReader* r, uint32_t flags)
{
    if (flags & pfr::kCountsPacked) {
        uint32_t counts = 0;
        if (!r->c.u8(&counts))
            return false;
        r->xCount = counts & 0xF;
        r->yCount = counts >> 4;
    } else {
        if ((flags & pfr::kXCountByte) && !r->c.u8(&r->xCount))
            return false;
        if ((flags & pfr::kYCountByte) && !r->c.u8(&r->yCount))
            return false;
    }
    if (r->xCount > pfr::kMaxControls || r->yCount > pfr::kMaxControls)
        return false;
    int32_t previous = 0;
    const uint32_t total = r->xCount + r->yCount;
    uint32_t mask = 0;
    for (uint32_t i = 0; i < total; ++i) {
        if (i % 8 == 0 && !r->c.u8(&mask))
            return false;
        int32_t v = 0;
        uint32_t delta = 0;
        if (mask & (1u << (i % 8))) {
            if (!r->c.s16(&v))
                return false;
        } else {
            if (!r->c.u8(&delta))
                return false;
            v = previous + static_cast<int32_t>(delta);
        }
        (i < r->xCount ? r->xs[i] : r->ys[i - r->xCount]) = v;
        previous = v;
    }
    return true;
}

// The stem edges of a glyph: its control values in outline units, ascending per axis, paired
// (values 0-1 the first stem, 2-3 the second, ...).
struct GlyphStems {
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
};

// The contours of a simple glyph program, scaled (4.12) and moved (compound elements), and its
// stem edges when stems is given.
bool decodeSimple(const uint8_t* bytes, uint32_t size, int32_t scaleX, int32_t scaleY, int32_t dx, int32_t dy,
                  std::vector<GlyphContour>* contours, GlyphStems* stems = nullptr)
{
    GlyphReader r(Cursor(bytes, size));
    uint32_t flags = 0;
    if (!r.c.u8(&flags) || (flags & pfr::kCompound) || !readControls(&r, flags))
        return false;
    if (stems) {
        stems->xs.assign(r.xs, r.xs + r.xCount);
        stems->ys.assign(r.ys, r.ys + r.yCount);
    }
    const size_t first = contours->size();
    auto add = [&](GlyphPoint p) {
        p.x = static_cast<int32_t>((int64_t{p.x} * scaleX + 2048) >> 12) + dx;
        p.y = static_cast<int32_t>((int64_t{p.y} * scaleY + 2048) >> 12) + dy;
        contours->back().push_back(p);
    };
    for (;;) {
        uint32_t op = 0;
        if (!r.c.u8(&op))
            return false; // no end instruction inside the string
        if (op == pfr::kOpEnd)
            return true;
        const uint32_t high = op & 0xF0;
        const bool moving = high == pfr::kOpMoveOuter || high == pfr::kOpMoveHole;
        if (!moving && contours->size() == first)
            return false; // drawing before any move
        GlyphPoint p1 = {}, p2 = {}, p3 = {};
        uint32_t index = 0, formats = 0;
        int32_t d1 = 0, d2 = 0, d3 = 0;
        if (moving) {
            if (!r.point(op & 0xF, &p1, false))
                return false;
            contours->emplace_back();
            add(p1);
        } else if (high == pfr::kOpLine) {
            if (!r.point(op & 0xF, &p1, false))
                return false;
            add(p1);
        } else if (high == pfr::kOpHLine || high == pfr::kOpVLine) {
            const bool horizontal = high == pfr::kOpHLine;
            index = op & 0xF;
            if (index >= (horizontal ? r.xCount : r.yCount))
                return false;
            (horizontal ? r.px : r.py) = horizontal ? r.xs[index] : r.ys[index];
            add({r.px, r.py, false});
        } else if (high == pfr::kOpHVCurve || high == pfr::kOpVHCurve) {
            const bool hv = high == pfr::kOpHVCurve;
            if ((op & 0x08) || !r.c.s8(&d1))
                return false;
            if (hv) {
                r.px += d1;
                p1 = {r.px, r.py, true};
                if (!r.c.u8(&index) || index >= r.xCount || !r.c.s8(&d2) || !r.c.s8(&d3))
                    return false;
                r.px = r.xs[index];
                r.py += d2;
                p2 = {r.px, r.py, true};
                r.py += d3;
            } else {
                r.py += d1;
                p1 = {r.px, r.py, true};
                if (!r.c.s8(&d2) || !r.c.u8(&index) || index >= r.yCount || !r.c.s8(&d3))
                    return false;
                r.px += d2;
                r.py = r.ys[index];
                p2 = {r.px, r.py, true};
                r.px += d3;
            }
            p3 = {r.px, r.py, false};
            add(p1);
            add(p2);
            add(p3);
        } else if (op & pfr::kOpCurve) {
            if (!r.point(op & 0xF, &p1, true) || !r.c.u8(&formats) || !r.point(formats & 0xF, &p2, true) ||
                !r.point(formats >> 4, &p3, false))
                return false;
            add(p1);
            add(p2);
            add(p3);
        } else {
            return false; // 0x01-0x0F
        }
    }
}

// The contours of a character's glyph program (simple, or compound of simple elements), and the
// stems of a simple one when stems is given (a compound glyph has none).
bool decodeGlyph(const PlayerResource& resource, const PlayerChar& ch, std::vector<GlyphContour>* contours,
                 GlyphStems* stems = nullptr)
{
    const uint8_t* section = resource.bytes + resource.glyphOffset;
    const uint8_t* bytes = section + ch.offset;
    if (!(bytes[0] & pfr::kCompound))
        return decodeSimple(bytes, ch.size, 4096, 4096, 0, 0, contours, stems);
    Cursor c(bytes, ch.size);
    uint32_t flags = 0;
    if (!c.u8(&flags) || (flags & 0x40) || (flags & 0x3F) == 0)
        return false;
    const uint32_t elements = flags & 0x3F;
    for (uint32_t i = 0; i < elements; ++i) {
        uint32_t f = 0, size = 0, offset = 0;
        int32_t sx = 4096, sy = 4096, ox = 0, oy = 0;
        if (!c.u8(&f) || (f & 3) == 0 || (f >> 2 & 3) == 0)
            return false;
        if ((f & 0x10) && !c.s16(&sx))
            return false;
        if ((f & 0x20) && !c.s16(&sy))
            return false;
        auto offsetOf = [&c](uint32_t format, int32_t* v) {
            return format == pfr::kFmtSame || (format == pfr::kFmtDelta ? c.s8(v) : c.s16(v));
        };
        if (!offsetOf(f & 3, &ox) || !offsetOf(f >> 2 & 3, &oy))
            return false;
        if (!((f & 0x40) ? c.u16(&size) : c.u8(&size)) || !((f & 0x80) ? c.u24(&offset) : c.u16(&offset)))
            return false;
        if (size == 0 || !within(offset, size, 0, resource.glyphSize) ||
            !decodeSimple(section + offset, size, sx, sy, ox, oy, contours))
            return false;
    }
    return true;
}

const PlayerChar* findChar(const PlayerPhysical& font, uint16_t code)
{
    const auto it = std::lower_bound(font.chars.begin(), font.chars.end(), code,
                                     [](const PlayerChar& ch, uint16_t c) { return ch.code < c; });
    return it != font.chars.end() && it->code == code ? &*it : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Output

// The scaling of the current font at the stored output matrix; stroked and emboldened styles
// reach further than the font's box.
PlayerScaling currentScaling(const FontPlayer* player)
{
    const FontStyleRecord& style = currentLogical(player).style;
    const PlayerPhysical& font = currentPhysical(player);
    PlayerScaling scaling;
    PlayerDeriveScaling(style.matrix, player->output.matrix, font.outlineResolution, font.box,
                        PlayerStyleGrowth(style.style, style.thickness, style.lineJoin, style.miterLimit,
                                          font.outlineResolution),
                        &scaling);
    return scaling;
}

int16_t clamp16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// A device value in sub-pixel units as a 16.16 offset.
int32_t subPixelsToFixed(const PlayerScaling& scaling, int32_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * (int64_t{1} << (16 - scaling.precision)), INT32_MIN,
                                                    INT32_MAX));
}

struct DevicePoint {
    double x;
    double y;
};

// A glyph point in device pixels (y down) for a pen at (ox, oy) pixels.
DevicePoint devicePoint(const PlayerScaling& scaling, const GlyphPoint& p, double ox, double oy)
{
    const double unit = 1.0 / (1 << scaling.precision);
    return {ox + PlayerDeviceX(scaling, p.x, p.y) * unit, oy - PlayerDeviceY(scaling, p.x, p.y) * unit};
}

// Work limits of one glyph, so that a damaged resource costs bounded time: flattened points,
// and edge-rows of scan conversion (the rows each edge spans, summed).
constexpr size_t kMaxFlatPoints = 1u << 20;
constexpr int64_t kMaxEdgeRows = int64_t{1} << 24;

// The device box of the contours' points (controls included, so it bounds the curves). False
// when the glyph would be larger than the player draws.
bool deviceBox(const std::vector<GlyphContour>& contours, const PlayerScaling& scaling, double ox, double oy,
               double box[4])
{
    box[0] = box[1] = 1e300;
    box[2] = box[3] = -1e300;
    for (const GlyphContour& contour : contours)
        for (const GlyphPoint& p : contour) {
            const DevicePoint d = devicePoint(scaling, p, ox, oy);
            box[0] = std::min(box[0], d.x);
            box[1] = std::min(box[1], d.y);
            box[2] = std::max(box[2], d.x);
            box[3] = std::max(box[3], d.y);
        }
    return box[0] > box[2] || (box[2] - box[0] <= kMaxBitmapSide && box[3] - box[1] <= kMaxBitmapSide &&
                               std::fabs(box[0]) < 1e6 && std::fabs(box[1]) < 1e6);
}

// Flattened device polygons of the contours (curves in steps as fine as their size needs).
// False when the glyph would need more than kMaxFlatPoints points.
bool flatten(const std::vector<GlyphContour>& contours, const PlayerScaling& scaling, double ox, double oy,
             std::vector<std::vector<DevicePoint>>* polygons)
{
    auto device = [&](const GlyphPoint& p) { return devicePoint(scaling, p, ox, oy); };
    size_t total = 0;
    for (const GlyphContour& contour : contours) {
        std::vector<DevicePoint> polygon;
        if (contour.empty())
            continue;
        DevicePoint current = device(contour[0]);
        polygon.push_back(current);
        for (size_t i = 1; i < contour.size(); ++i) {
            if (!contour[i].control) {
                current = device(contour[i]);
                polygon.push_back(current);
                continue;
            }
            // The decoder gives every curve its two controls and its end.
            if (i + 2 >= contour.size())
                break;
            const DevicePoint c1 = device(contour[i]);
            const DevicePoint c2 = device(contour[i + 1]);
            const DevicePoint end = device(contour[i + 2]);
            const double deviation = std::max(std::fabs(c1.x - (current.x + end.x) / 2) + std::fabs(c1.y - (current.y + end.y) / 2),
                                              std::fabs(c2.x - (current.x + end.x) / 2) + std::fabs(c2.y - (current.y + end.y) / 2));
            const int steps = std::clamp(static_cast<int>(std::sqrt(deviation * 16)) + 1, 1, 256);
            for (int s = 1; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                const double u = 1 - t;
                polygon.push_back({u * u * u * current.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * end.x,
                                   u * u * u * current.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * end.y});
            }
            current = end;
            i += 2;
        }
        total += polygon.size();
        if (total > kMaxFlatPoints)
            return false;
        polygons->push_back(std::move(polygon));
    }
    return true;
}

// One edge of a polygon between the rows whose centres it crosses.
struct Edge {
    int firstRow;
    int endRow;
    double x0;    // x at the first row's centre
    double slope; // x per row
    int winding;
};

// The edges of polygons between the scan lines whose centres they cross, k scan lines a pixel,
// and the sorted crossings (x, winding) of each scan line in turn.
class Scanner {
public:
    // False when the edges would cost more than the work limit.
    bool build(const std::vector<std::vector<DevicePoint>>& polygons, int k)
    {
        int64_t work = 0;
        for (const auto& polygon : polygons)
            for (size_t i = 0; i < polygon.size(); ++i) {
                const DevicePoint& a = polygon[i];
                const DevicePoint& b = polygon[(i + 1) % polygon.size()];
                const bool down = a.y < b.y;
                const DevicePoint& top = down ? a : b;
                const DevicePoint& bottom = down ? b : a;
                const int from = static_cast<int>(std::ceil(top.y * k - 0.5));
                const int to = static_cast<int>(std::ceil(bottom.y * k - 0.5));
                if (from >= to)
                    continue;
                const double slope = (bottom.x - top.x) / (bottom.y - top.y);
                m_edges.push_back({from, to, top.x + ((from + 0.5) / k - top.y) * slope, slope / k, down ? 1 : -1});
                work += to - from;
            }
        std::sort(m_edges.begin(), m_edges.end(), [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
        return work <= kMaxEdgeRows;
    }
    bool empty() const { return m_edges.empty(); }
    // Lines must come in increasing order.
    const std::vector<std::pair<double, int>>& at(int line)
    {
        while (m_next < m_edges.size() && m_edges[m_next].firstRow <= line)
            m_active.push_back(&m_edges[m_next++]);
        m_active.erase(std::remove_if(m_active.begin(), m_active.end(), [line](const Edge* e) { return e->endRow <= line; }),
                       m_active.end());
        m_crossings.clear();
        for (const Edge* e : m_active)
            m_crossings.push_back({e->x0 + (line - e->firstRow) * e->slope, e->winding});
        std::sort(m_crossings.begin(), m_crossings.end());
        return m_crossings;
    }

private:
    std::vector<Edge> m_edges;
    std::vector<const Edge*> m_active;
    std::vector<std::pair<double, int>> m_crossings;
    size_t m_next = 0;
};

void openBitmap(const FontPlayer* player, int firstColumn, int firstRow, int endColumn, int endRow)
{
    if (player->output.openBitmap)
        player->output.openBitmap(static_cast<uint32_t>(firstColumn & 0xFFFF) | static_cast<uint32_t>(firstRow) << 16,
                                  static_cast<uint32_t>(endColumn - firstColumn) |
                                      static_cast<uint32_t>(endRow - firstRow) << 16,
                                  player->user);
}

// Scan conversion at pixel centres with the non-zero rule, runs handed to the output callbacks.
int rasterise(const FontPlayer* player, const std::vector<std::vector<DevicePoint>>& polygons, const double box[4])
{
    if (box[0] > box[2])
        return kFpOk;
    const int firstRow = static_cast<int>(std::ceil(box[1] - 0.5));
    const int endRow = static_cast<int>(std::ceil(box[3] - 0.5));
    const int firstColumn = static_cast<int>(std::floor(box[0]));
    const int endColumn = static_cast<int>(std::ceil(box[2])) + 1;
    Scanner scanner;
    if (!scanner.build(polygons, 1))
        return kFpNoMemory;
    if (scanner.empty())
        return kFpOk;
    const FontPlayerOutputSpec& out = player->output;
    openBitmap(player, firstColumn, firstRow, endColumn, endRow);
    for (int row = firstRow; row < endRow; ++row) {
        const std::vector<std::pair<double, int>>& crossings = scanner.at(row);
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            if (winding == 0)
                continue;
            // Centres on the outline count as inside; a span too thin to hold a centre keeps
            // the pixel it lies in, so that thin strokes do not break up.
            const double from = crossings[i].first;
            const double to = crossings[i + 1].first;
            int first = static_cast<int>(std::ceil(from - 0.5));
            int end = static_cast<int>(std::floor(to - 0.5)) + 1;
            if (first >= end) {
                first = static_cast<int>(std::floor((from + to) / 2));
                end = first + 1;
            }
            if (out.setRun)
                out.setRun(row, first, end, player->user);
        }
    }
    if (out.closeBitmap)
        out.closeBitmap(player->user);
    return kFpOk;
}

// Grey levels: every pixel's covered fraction found on 8 sub-rows a pixel, each crossing the
// outline's spans exactly, quantised to 64ths and mapped to a level; fully covered pixels are
// handed out as runs, partly covered ones as grey pixels.
constexpr int kSubRows = 8;

uint8_t greyLevel(int coverage, int bitsPerPixel)
{
    // 4c, plus one for each of the thresholds 11, 31 and 52 that c reaches.
    const int level = 4 * coverage + (coverage >= 11) + (coverage >= 31) + (coverage >= 52);
    return static_cast<uint8_t>(level >> (8 - bitsPerPixel));
}

int rasteriseGrey(const FontPlayer* player, const std::vector<std::vector<DevicePoint>>& polygons, const double box[4])
{
    if (box[0] > box[2])
        return kFpOk;
    const int firstRow = static_cast<int>(std::floor(box[1]));
    const int endRow = static_cast<int>(std::ceil(box[3]));
    const int firstColumn = static_cast<int>(std::floor(box[0]));
    const int endColumn = static_cast<int>(std::ceil(box[2])) + 1;
    Scanner scanner;
    if (!scanner.build(polygons, kSubRows))
        return kFpNoMemory;
    if (scanner.empty())
        return kFpOk;
    const FontPlayerOutputSpec& out = player->output;
    openBitmap(player, firstColumn, firstRow, endColumn, endRow);
    const int width = endColumn - firstColumn;
    std::vector<double> cover(static_cast<size_t>(width));
    for (int row = firstRow; row < endRow; ++row) {
        std::fill(cover.begin(), cover.end(), 0.0);
        for (int sub = row * kSubRows; sub < (row + 1) * kSubRows; ++sub) {
            const std::vector<std::pair<double, int>>& crossings = scanner.at(sub);
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                if (winding == 0)
                    continue;
                // The span's share of each pixel it passes on this sub-row.
                const double from = crossings[i].first - firstColumn;
                const double to = crossings[i + 1].first - firstColumn;
                for (int x = std::max(0, static_cast<int>(std::floor(from))); x < width && x < to; ++x)
                    cover[static_cast<size_t>(x)] += (std::min<double>(to, x + 1) - std::max<double>(from, x)) / kSubRows;
            }
        }
        // Runs of full pixels, groups of at most 8 grey ones.
        uint8_t values[8];
        int group = 0, groupStart = 0, runStart = -1;
        auto flushGroup = [&]() {
            if (group > 0 && out.setGreyPixels)
                out.setGreyPixels(row, firstColumn + groupStart, group, values, player->user);
            group = 0;
        };
        auto flushRun = [&](int end) {
            if (runStart >= 0 && out.setRun)
                out.setRun(row, firstColumn + runStart, firstColumn + end, player->user);
            runStart = -1;
        };
        for (int x = 0; x <= width; ++x) {
            const int coverage = x < width ? static_cast<int>(std::lround(std::min(cover[static_cast<size_t>(x)], 1.0) * 64)) : 0;
            if (coverage >= 64) {
                flushGroup();
                if (runStart < 0)
                    runStart = x;
                continue;
            }
            flushRun(x);
            const uint8_t value = greyLevel(coverage, out.bitsPerPixel);
            if (value == 0 || group == 8)
                flushGroup();
            if (value != 0) {
                if (group == 0)
                    groupStart = x;
                values[group++] = value;
            }
        }
    }
    if (out.closeBitmap)
        out.closeBitmap(player->user);
    return kFpOk;
}

// Where the copies of an emboldened glyph go: its outline is drawn again shifted right and up
// in steps of at most a pixel, up to the thickness, and the non-zero rule unites the copies
// (outer contours all turn one way). A plain glyph is drawn once where it is.
std::vector<DevicePoint> emboldenShifts(const FontStyleRecord& style, const PlayerScaling& scaling, uint16_t resolution)
{
    if (style.style != 2 || style.thickness <= 0)
        return {{0, 0}};
    const int32_t* c = scaling.composed;
    const double perUnit = 1.0 / (65536.0 * resolution);
    const double across = style.thickness * std::hypot(c[0], c[1]) * perUnit;
    const double upright = style.thickness * std::hypot(c[2], c[3]) * perUnit;
    const int nx = std::min(64, static_cast<int>(std::ceil(across)));
    const int ny = std::min(64, static_cast<int>(std::ceil(upright)));
    std::vector<DevicePoint> shifts;
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
            shifts.push_back({nx ? across * i / nx : 0, ny ? -upright * j / ny : 0});
    return shifts;
}

// The character record and the decoded contours (and stems, when wanted) of a code of the
// current font.
int currentGlyph(const FontPlayer* player, uint16_t code, const PlayerChar** ch, std::vector<GlyphContour>* contours,
                 GlyphStems* stems = nullptr)
{
    *ch = findChar(currentPhysical(player), code);
    if (!*ch)
        return kFpNoChar;
    return decodeGlyph(player->resources[static_cast<size_t>(currentLogical(player).resource)], **ch, contours, stems)
               ? kFpOk
               : kFpBadGlyph;
}

// Moves the pen by the character's escapement; stroked and emboldened characters are wider by
// their thickness.
void advancePen(const FontPlayer* player, const PlayerScaling& scaling, const PlayerChar& ch, int32_t* x, int32_t* y)
{
    const PlayerPhysical& font = currentPhysical(player);
    const FontStyleRecord& style = currentLogical(player).style;
    const int32_t extra = style.style == 1 || style.style == 2 ? style.thickness : 0;
    int32_t ex = 0, ey = 0;
    PlayerEscapement(scaling, ch.setWidth, font.metricsResolution, extra, font.outlineResolution,
                     (font.flags & pfr::kPhysVertical) != 0, &ex, &ey);
    *x += subPixelsToFixed(scaling, ex);
    *y -= subPixelsToFixed(scaling, ey);
}

// The stems of a glyph through a map that keeps each axis on its own; an odd last edge has no
// partner.
void emitStems(const FontPlayer* player, const GlyphStems& stems, const PlayerScaling& scaling, int32_t ox,
               int32_t oy)
{
    const FontPlayerOutputSpec& out = player->output;
    if (scaling.xClass > kAxisMinus || scaling.yClass > kAxisMinus)
        return;
    for (size_t i = 0; out.verticalStem && i + 1 < stems.xs.size(); i += 2)
        out.verticalStem(ox + subPixelsToFixed(scaling, PlayerDeviceX(scaling, stems.xs[i], 0)),
                         ox + subPixelsToFixed(scaling, PlayerDeviceX(scaling, stems.xs[i + 1], 0)), player->user);
    for (size_t i = 0; out.horizontalStem && i + 1 < stems.ys.size(); i += 2)
        out.horizontalStem(oy - subPixelsToFixed(scaling, PlayerDeviceY(scaling, 0, stems.ys[i])),
                           oy - subPixelsToFixed(scaling, PlayerDeviceY(scaling, 0, stems.ys[i + 1])), player->user);
}

void emitOutline(const FontPlayer* player, const std::vector<GlyphContour>& contours, const PlayerScaling& scaling,
                 int32_t ox, int32_t oy)
{
    const FontPlayerOutputSpec& out = player->output;
    auto x = [&](const GlyphPoint& p) { return ox + subPixelsToFixed(scaling, PlayerDeviceX(scaling, p.x, p.y)); };
    auto y = [&](const GlyphPoint& p) { return oy - subPixelsToFixed(scaling, PlayerDeviceY(scaling, p.x, p.y)); };
    for (const GlyphContour& contour : contours) {
        if (contour.empty())
            continue;
        if (out.moveTo)
            out.moveTo(x(contour[0]), y(contour[0]), player->user);
        for (size_t i = 1; i < contour.size(); ++i) {
            if (!contour[i].control) {
                if (out.lineTo)
                    out.lineTo(x(contour[i]), y(contour[i]), player->user);
                continue;
            }
            if (i + 2 >= contour.size())
                break;
            const GlyphPoint& end = contour[i + 2];
            if (out.curveTo)
                out.curveTo(x(contour[i]), y(contour[i]), x(contour[i + 1]), y(contour[i + 1]), x(end), y(end),
                            player->user);
            i += 2;
        }
        // Every contour ends on its start: the closing line the resource implies is given.
        const GlyphPoint& last = contour.back();
        if ((last.x != contour[0].x || last.y != contour[0].y) && out.lineTo)
            out.lineTo(x(contour[0]), y(contour[0]), player->user);
        if (out.closeContour)
            out.closeContour(player->user);
    }
}

} // namespace

int FontPlayerOpen(FontPlayer** out, uint16_t count, const FontResourceSource* sources, void* user)
{
    if (!out)
        return kFpBadState;
    *out = nullptr;
    if (count > 0 && !sources)
        return kFpBadState;
    auto* player = new (std::nothrow) FontPlayer;
    if (!player)
        return kFpNoMemory;
    player->user = user;
    try {
        player->resources.resize(count);
    } catch (const std::bad_alloc&) {
        delete player;
        return kFpNoMemory;
    }
    for (uint16_t i = 0; i < count; ++i) {
        int result = readWhole(sources[i], user, &player->resources[i]);
        if (result == kFpOk)
            result = parseResource(&player->resources[i], i, &player->logical);
        if (result != kFpOk) {
            delete player;
            return result;
        }
    }
    player->state = kMagic;
    *out = player;
    return kFpOk;
}

void FontPlayerClose(FontPlayer* player)
{
    if (!valid(player))
        return;
    player->state = 0;
    delete player;
}

bool FontPlayerIsInvalid(const FontPlayer* player)
{
    return !valid(player);
}

int FontPlayerSelectResource(FontPlayer* player, int index)
{
    if (!valid(player))
        return kFpBadState;
    if (index >= static_cast<int>(player->resources.size()) || index < -1)
        return kFpBadResourceIndex;
    player->scope = index;
    player->current = -1;
    player->fontSet = false;
    return kFpOk;
}

int FontPlayerGetFontCount(const FontPlayer* player)
{
    if (!valid(player))
        return 0;
    return player->scope < 0 ? static_cast<int>(player->logical.size())
                             : player->resources[static_cast<size_t>(player->scope)].fontCount;
}

int FontPlayerSetFont(FontPlayer* player, int font)
{
    if (!valid(player))
        return kFpBadState;
    if (font >= static_cast<int>(player->logical.size())) {
        const PlayerDerived* derived = findDerived(player, font);
        if (!derived)
            return kFpBadFont;
        player->active = derived->font;
    } else {
        if (font < 0 || font >= FontPlayerGetFontCount(player))
            return kFpBadFont;
        player->active = player->logical[static_cast<size_t>(
            player->scope < 0 ? font : player->resources[static_cast<size_t>(player->scope)].firstFont + font)];
    }
    player->current = font;
    player->fontSet = true;
    return kFpOk;
}

int FontPlayerCreateDerivedFont(FontPlayer* player, const char* fontId, uint16_t size, const FontStyleRecord* style,
                                int* number)
{
    if (!valid(player) || !fontId || !style || !number || size == 0)
        return kFpBadState;
    *number = -1;
    if (player->derived.size() >= kMaxDerived)
        return kFpNoDerivedSlot;
    if (style->style > 2)
        return kFpBadStyle;
    // The first font of that id, in resource order.
    const PlayerLogical* base = nullptr;
    for (const PlayerLogical& logical : player->logical) {
        const PlayerPhysical& physical =
            player->resources[static_cast<size_t>(logical.resource)].physical[static_cast<size_t>(logical.physical)];
        if (physical.fontId == fontId) {
            base = &logical;
            break;
        }
    }
    if (!base)
        return kFpNoFontName;
    PlayerDerived derived = {0, *base};
    derived.font.style = *style;
    // The thickness is given at the size; the outlines are in outline units.
    const uint16_t resolution =
        player->resources[static_cast<size_t>(base->resource)].physical[static_cast<size_t>(base->physical)].outlineResolution;
    derived.font.style.thickness =
        static_cast<int16_t>((static_cast<int32_t>(style->thickness) * resolution + size / 2) / size);
    // Numbers follow the logical fonts and are not handed out twice while the player lives.
    derived.number = static_cast<int>(player->logical.size()) + player->nextDerived++;
    try {
        player->derived.push_back(derived);
    } catch (const std::bad_alloc&) {
        return kFpNoMemory;
    }
    *number = derived.number;
    return kFpOk;
}

int FontPlayerDeleteDerivedFont(FontPlayer* player, int number)
{
    if (!valid(player))
        return kFpBadState;
    const PlayerDerived* derived = findDerived(player, number);
    if (!derived)
        return kFpBadFont;
    player->derived.erase(player->derived.begin() + (derived - player->derived.data()));
    if (player->current == number) {
        player->current = -1;
        player->fontSet = false;
    }
    return kFpOk;
}

int FontPlayerGetDerivedFontCount(const FontPlayer* player)
{
    return valid(player) ? static_cast<int>(player->derived.size()) : 0;
}

int FontPlayerGetDerivedFont(const FontPlayer* player, int index)
{
    if (!valid(player) || index < 0 || index >= static_cast<int>(player->derived.size()))
        return -1;
    return player->derived[static_cast<size_t>(index)].number;
}

int FontPlayerGetFontSpecs(FontPlayer* player, uint16_t* physicalId, FontSpecs* specs, FontStyleRecord* style)
{
    if (!valid(player) || !player->fontSet)
        return kFpBadState;
    const PlayerPhysical& font = currentPhysical(player);
    if (physicalId)
        *physicalId = font.number;
    if (specs) {
        *specs = FontSpecs{};
        specs->outlineResolution = font.outlineResolution;
        specs->metricsResolution = font.metricsResolution;
        specs->auxData = font.aux;
        specs->auxSize = font.auxSize;
        specs->blueValues = font.blues.data();
        specs->blueCount = static_cast<uint16_t>(font.blues.size());
        specs->blueFuzz = font.blueFuzz;
        specs->blueScale = font.blueScale;
        specs->stdVerticalStem = font.stdVerticalStem;
        specs->stdHorizontalStem = font.stdHorizontalStem;
        specs->fontId = font.fontId.empty() ? nullptr : font.fontId.c_str();
        std::copy(font.box, font.box + 4, specs->box);
        specs->charCount = static_cast<uint16_t>(font.chars.size());
    }
    if (style)
        *style = currentLogical(player).style;
    return kFpOk;
}

int FontPlayerListChars(FontPlayer* player, int (*callback)(FontPlayer*, uint16_t code, void* user))
{
    if (!valid(player) || !player->fontSet || !callback)
        return kFpBadState;
    for (const PlayerChar& ch : currentPhysical(player).chars)
        if (callback(player, ch.code, player->user) != 0)
            return kFpStopped;
    return kFpOk;
}

int FontPlayerGetCharMetrics(FontPlayer* player, uint16_t code, CharMetrics* metrics)
{
    if (!valid(player) || !player->fontSet || !metrics)
        return kFpBadState;
    const PlayerPhysical& font = currentPhysical(player);
    const PlayerChar* ch = nullptr;
    std::vector<GlyphContour> contours;
    const int found = currentGlyph(player, code, &ch, &contours);
    if (found != kFpOk)
        return found;
    *metrics = CharMetrics{};
    const int64_t scaled = int64_t{ch->setWidth} * font.outlineResolution;
    const int64_t half = font.metricsResolution / 2;
    const int64_t escapement = (scaled + (scaled < 0 ? -half : half)) / font.metricsResolution;
    (font.flags & pfr::kPhysVertical ? metrics->escapementY : metrics->escapementX) = clamp16(escapement);
    bool first = true;
    for (const GlyphContour& contour : contours)
        for (const GlyphPoint& p : contour) {
            const int16_t x = clamp16(p.x);
            const int16_t y = clamp16(p.y);
            if (first) {
                metrics->box[0] = metrics->box[2] = x;
                metrics->box[1] = metrics->box[3] = y;
                first = false;
            }
            metrics->box[0] = std::min(metrics->box[0], x);
            metrics->box[1] = std::min(metrics->box[1], y);
            metrics->box[2] = std::max(metrics->box[2], x);
            metrics->box[3] = std::max(metrics->box[3], y);
        }
    return kFpOk;
}

int FontPlayerSetOutputSpec(FontPlayer* player, const FontPlayerOutputSpec* spec)
{
    if (!valid(player) || !spec)
        return kFpBadState;
    FontPlayerOutputSpec accepted = *spec;
    if (accepted.kind == kFpOutputGrey && accepted.bitsPerPixel == 1)
        accepted.kind = kFpOutputBitmap;
    if (accepted.kind != kFpOutputBitmap && accepted.kind != kFpOutputOutline &&
        (accepted.kind != kFpOutputGrey || accepted.bitsPerPixel < 2 || accepted.bitsPerPixel > 8))
        return kFpBadOutputKind;
    player->output = accepted;
    player->outputSet = true;
    return kFpOk;
}

int FontPlayerRenderChar(FontPlayer* player, uint16_t code, int32_t* x, int32_t* y)
{
    if (!ready(player) || !x || !y)
        return kFpBadState;
    const PlayerChar* ch = nullptr;
    std::vector<GlyphContour> contours;
    GlyphStems stems;
    const int found = currentGlyph(player, code, &ch, &contours, &stems);
    if (found != kFpOk)
        return found;
    const PlayerScaling scaling = currentScaling(player);
    const double ox = *x / 65536.0;
    const double oy = *y / 65536.0;
    if (player->output.kind == kFpOutputOutline) {
        emitStems(player, stems, scaling, *x, *y);
        emitOutline(player, contours, scaling, *x, *y);
    } else {
        double box[4] = {1e300, 1e300, -1e300, -1e300};
        std::vector<std::vector<DevicePoint>> polygons;
        for (const DevicePoint& shift :
             emboldenShifts(currentLogical(player).style, scaling, currentPhysical(player).outlineResolution)) {
            double part[4];
            if (!deviceBox(contours, scaling, ox + shift.x, oy + shift.y, part) ||
                !flatten(contours, scaling, ox + shift.x, oy + shift.y, &polygons))
                return kFpNoMemory;
            box[0] = std::min(box[0], part[0]);
            box[1] = std::min(box[1], part[1]);
            box[2] = std::max(box[2], part[2]);
            box[3] = std::max(box[3], part[3]);
        }
        const int drawn = player->output.kind == kFpOutputGrey ? rasteriseGrey(player, polygons, box)
                                                                : rasterise(player, polygons, box);
        if (drawn != kFpOk)
            return drawn;
    }
    advancePen(player, scaling, *ch, x, y);
    return kFpOk;
}

int FontPlayerGetCharAdvance(FontPlayer* player, uint16_t code, int32_t* x, int32_t* y)
{
    if (!ready(player) || !x || !y)
        return kFpBadState;
    const PlayerPhysical& font = currentPhysical(player);
    const PlayerChar* ch = findChar(font, code);
    if (!ch)
        return kFpNoChar;
    advancePen(player, currentScaling(player), *ch, x, y);
    return kFpOk;
}

namespace {

// Each code of a string through one character operation, the pen rounded as the flags ask.
int eachCode(FontPlayer* player, int flags, const void* codes, int length, int32_t* x, int32_t* y,
             int (*step)(FontPlayer*, uint16_t, int32_t*, int32_t*))
{
    if (!ready(player) || !codes || !x || !y)
        return kFpBadState;
    const auto* wide = static_cast<const uint16_t*>(codes);
    const auto* narrow = static_cast<const uint8_t*>(codes);
    for (int i = 0;; ++i) {
        const uint16_t code = (flags & kFpString16) ? wide[i] : narrow[i];
        if (length == 0 ? code == 0 : i >= length)
            return kFpOk;
        const int result = step(player, code, x, y);
        if (result != kFpOk)
            return result;
        if (flags & kFpStringRoundX)
            *x = static_cast<int32_t>((static_cast<uint32_t>(*x) + 0x8000) & 0xFFFF0000u);
        if (flags & kFpStringRoundY)
            *y = static_cast<int32_t>((static_cast<uint32_t>(*y) + 0x8000) & 0xFFFF0000u);
    }
}

} // namespace

int FontPlayerRenderString(FontPlayer* player, int flags, const void* codes, int length, int32_t* x, int32_t* y)
{
    return eachCode(player, flags, codes, length, x, y, FontPlayerRenderChar);
}

int FontPlayerGetStringAdvance(FontPlayer* player, int flags, const void* codes, int length, int32_t* x, int32_t* y)
{
    return eachCode(player, flags, codes, length, x, y, FontPlayerGetCharAdvance);
}
