// The font resource player: opening checks every structure of the resources up front; glyph
// programs are decoded on demand with a bounds check before every read, hinted for the size
// (fonts/playerglyph.h), flattened and scan converted at pixel centres.

#include "fonts/fontplayer.h"

#include "fonts/pfrformat.h"
#include "fonts/playerbitmaps.h"
#include "fonts/playercache.h"
#include "fonts/playercursor.h"
#include "fonts/playerfilters.h"
#include "fonts/playerglyph.h"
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
    std::vector<PlayerStrike> strikes;
};

struct PlayerLogical {
    FontStyleRecord style;
    int resource;
    int physical; // index into the resource's physical fonts
};

struct PlayerResource {
    std::vector<uint8_t> copy; // resources read through a reader into the player's own memory
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;         // bytes readable at bytes
    // Glyph programs read through the reader when they are drawn: the bytes before them and
    // the trailer are kept, in the caller's block.
    FontResourceSource source = {};
    bool onDemand = false;
    uint8_t trailer[pfr::kTrailerSize] = {};
    uint32_t glyphOffset = 0;
    uint32_t glyphSize = 0;
    uint32_t physicalEnd = 0; // of the physical font section
    uint8_t bitmapFlags = 0;  // bit 0 images inverted, bit 1 image rows from the last
    std::vector<PlayerPhysical> physical;
    int firstFont = 0;
    int fontCount = 0;
};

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
    uint16_t cacheKey = 0; // and its number among all fonts, which keys its cached bitmaps
    PlayerLogical active = {}; // and its record, style included
    int loaded = -1;       // whose record active is: a logical font's global number or a derived number
    bool fontSet = false;
    bool outputSet = false;
    FontPlayerOutputSpec output = {};
    CharBitmapCache* cache = nullptr;
    // The buffer of glyph programs read on demand (in the caller's block), its size and the
    // bytes it holds.
    uint8_t* programs = nullptr;
    uint32_t programCapacity = 0;
    uint32_t programsHeld = 0;
    bool cacheSized = false; // the cache holds bitmaps of this output matrix:
    int32_t cacheMatrix[4] = {};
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

// Reads count bytes at offset through a source's reader, in pieces of at most 32767 bytes.
int readRange(const FontResourceSource& source, uint8_t* to, uint32_t count, uint32_t offset, void* user)
{
    for (uint32_t done = 0; done < count; done += pfr::kMaxPiece) {
        const uint32_t piece = std::min(pfr::kMaxPiece, count - done);
        if (source.reader(to + done, piece, offset + done, user) != 0)
            return kFpReadFailed;
    }
    return kFpOk;
}

// What opening needs to know of a resource before laying out memory: where its glyph
// programs start, its total size and its largest glyph program.
struct SourceSizes {
    uint32_t glyphOffset;
    uint32_t total;
    uint32_t largestProgram;
};

int readSizes(const FontResourceSource& source, void* user, SourceSizes* out)
{
    uint8_t header[pfr::kHeaderSize];
    if (source.kind == kFpSourceMemory) {
        if (!source.base || source.size < pfr::kHeaderSize)
            return kFpBadResource;
        std::memcpy(header, source.base, pfr::kHeaderSize);
    } else if (source.kind != kFpSourceReader) {
        return source.kind;
    } else if (!source.reader || readRange(source, header, pfr::kHeaderSize, 0, user) != kFpOk) {
        return kFpReadFailed;
    }
    out->glyphOffset = pfr::Get24(header + pfr::kHdrGlyphOffset);
    out->total = out->glyphOffset + pfr::Get24(header + pfr::kHdrGlyphSize) + pfr::kTrailerSize;
    out->largestProgram = pfr::Get16(header + pfr::kHdrLargestGlyphProgram);
    if (std::memcmp(header, "PFR0", 4) != 0 || out->total > kMaxResource || out->glyphOffset < pfr::kHeaderSize)
        return kFpBadResource;
    return kFpOk;
}

// Lays out the resources read through readers: with a memory procedure in the caller's block
// (whole when it is large enough, else all but their glyph programs, which are then read into
// a buffer of the largest one as they are drawn), without one in the player's own memory.
int layResources(FontPlayer* player, uint16_t count, const FontResourceSource* sources, FontPlayerMemory memory)
{
    std::vector<SourceSizes> sizes(count);
    uint64_t minimum = 0, full = 0;
    uint32_t largest = 0;
    for (uint16_t i = 0; i < count; ++i) {
        const int result = readSizes(sources[i], player->user, &sizes[i]);
        if (result != kFpOk)
            return result;
        if (sources[i].kind != kFpSourceReader)
            continue;
        minimum += sizes[i].glyphOffset;
        full += sizes[i].total;
        largest = std::max(largest, sizes[i].largestProgram);
    }
    minimum += largest;
    full = std::max(full, minimum);
    uint8_t* block = nullptr;
    uint32_t granted = 0;
    if (memory && minimum > 0) {
        block = static_cast<uint8_t*>(memory(static_cast<uint32_t>(minimum), static_cast<uint32_t>(minimum),
                                             static_cast<uint32_t>(full), &granted, player->user));
        if (!block || granted < minimum)
            return kFpNoMemory;
    }
    const bool resident = granted >= full;
    for (uint16_t i = 0; i < count; ++i) {
        const FontResourceSource& source = sources[i];
        PlayerResource& resource = player->resources[i];
        resource.source = source;
        if (source.kind == kFpSourceMemory) {
            resource.bytes = source.base;
            resource.size = source.size;
            continue;
        }
        resource.onDemand = block && !resident;
        resource.size = resource.onDemand ? sizes[i].glyphOffset : sizes[i].total;
        uint8_t* to = block;
        if (block) {
            block += resource.size;
        } else {
            try {
                resource.copy.resize(resource.size);
            } catch (const std::bad_alloc&) {
                return kFpNoMemory;
            }
            to = resource.copy.data();
        }
        resource.bytes = to;
        if (readRange(source, to, resource.size, 0, player->user) != kFpOk ||
            (resource.onDemand &&
             readRange(source, resource.trailer, pfr::kTrailerSize, sizes[i].total - pfr::kTrailerSize, player->user) !=
                 kFpOk))
            return kFpReadFailed;
    }
    if (block && !resident) {
        player->programs = block;
        player->programCapacity = largest;
    }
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
    PlayerCursor c(resource.bytes + offset, size);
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
            const PlayerStrikeBounds bounds = {resource.bytes, offset + size, resource.physicalEnd, resource.glyphSize};
            if (type == pfr::kItemBitmapSizes && !PlayerReadStrikes(c.here(), length, bounds, &out->strikes))
                return false;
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
    // The glyph programs of a resource read on demand lie with the reader.
    const uint32_t kept = resource->onDemand ? glyphOffset : total;
    const uint8_t* trailer = resource->onDemand ? resource->trailer : b + total - pfr::kTrailerSize;
    if (kept > size || total < headerSize + pfr::kTrailerSize || pfr::Get24(trailer) != total ||
        std::memcmp(trailer + 3, "$PFR$", 5) != 0)
        return kFpBadResource;
    resource->size = kept;
    resource->glyphOffset = glyphOffset;
    resource->glyphSize = glyphSize;
    const uint32_t body = glyphOffset; // everything before the glyph programs
    const uint32_t logicalOffset = pfr::Get24(b + pfr::kHdrLogicalOffset);
    const uint32_t logicalSize = pfr::Get24(b + pfr::kHdrLogicalSize);
    const uint32_t physicalOffset = pfr::Get24(b + pfr::kHdrPhysicalOffset);
    const uint32_t physicalSize = pfr::Get24(b + pfr::kHdrPhysicalSize);
    const uint32_t directoryOffset = pfr::Get16(b + pfr::kHdrDirectoryOffset);
    resource->physicalEnd = physicalOffset + physicalSize;
    resource->bitmapFlags = b[pfr::kHdrBitmapFlags];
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
        PlayerCursor c(b + recordOffset, recordSize);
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

const PlayerChar* findChar(const PlayerPhysical& font, uint16_t code)
{
    const auto it = std::lower_bound(font.chars.begin(), font.chars.end(), code,
                                     [](const PlayerChar& ch, uint16_t c) { return ch.code < c; });
    return it != font.chars.end() && it->code == code ? &*it : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Output

// How far the current font's stroked and emboldened outlines reach beyond its box.
int32_t styleGrowth(const FontPlayer* player)
{
    const FontStyleRecord& style = currentLogical(player).style;
    return PlayerStyleGrowth(style.style, style.thickness, style.lineJoin, style.miterLimit,
                             currentPhysical(player).outlineResolution);
}

// The scaling of the current font at a font matrix and an output matrix.
PlayerScaling scalingFor(const FontPlayer* player, const int32_t fontMatrix[4], const int32_t outputMatrix[4])
{
    const PlayerPhysical& font = currentPhysical(player);
    PlayerScaling scaling;
    PlayerDeriveScaling(fontMatrix, outputMatrix, font.outlineResolution, font.box, styleGrowth(player), &scaling);
    return scaling;
}

// The scaling of the current font at the stored output matrix.
PlayerScaling currentScaling(const FontPlayer* player)
{
    return scalingFor(player, currentLogical(player).style.matrix, player->output.matrix);
}

// The current font's device box at the scaling (sub-pixel units, y up).
void fontDeviceBox(const FontPlayer* player, const PlayerScaling& scaling, int32_t box[4])
{
    PlayerDeviceBox(scaling, currentPhysical(player).box, styleGrowth(player), box);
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

// Work limits of one glyph, so that a damaged resource costs bounded time: flattened points,
// and edge-rows of scan conversion (the rows each edge spans, summed).
constexpr size_t kMaxFlatPoints = 1u << 20;
constexpr int64_t kMaxEdgeRows = int64_t{1} << 24;
// Halvings of one curve at most: the deepest a program gives with the largest depth bias.
constexpr int kMaxCurveDepth = pfr::kMaxDepth + 5;

typedef std::vector<std::vector<DevicePoint>> Polygons;

// A decoded glyph flattened into device polygons in pixels, y down, the glyph origin at 0;
// curves are halved as often as their depth asks.
class PolygonTable : public OutputMethodTable {
public:
    PolygonTable(const PlayerScaling& scaling, Polygons* polygons)
        : m_unit(1.0 / (1 << scaling.precision)), m_polygons(polygons)
    {
    }
    void BeginContour(PlayerPoint p, bool) override
    {
        m_polygons->emplace_back();
        add(p);
    }
    void CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth) override
    {
        if (!m_overflow)
            PlayerSplitCurve(this, m_current, c1, c2, end, std::min(depth, kMaxCurveDepth));
    }
    void LineTo(PlayerPoint p) override { add(p); }
    void EndContour() override {}
    // False when the glyph needed more points than the work limit.
    bool complete() const { return !m_overflow; }

private:
    void add(PlayerPoint p)
    {
        m_current = p;
        if (++m_total > kMaxFlatPoints) {
            m_overflow = true;
            return;
        }
        m_polygons->back().push_back({p.x * m_unit, -p.y * m_unit});
    }
    double m_unit;
    Polygons* m_polygons;
    PlayerPoint m_current = {};
    size_t m_total = 0;
    bool m_overflow = false;
};

// The box of polygons. False when the glyph would be larger than the player draws.
bool polygonBox(const Polygons& polygons, double box[4])
{
    box[0] = box[1] = 1e300;
    box[2] = box[3] = -1e300;
    for (const auto& polygon : polygons)
        for (const DevicePoint& p : polygon) {
            box[0] = std::min(box[0], p.x);
            box[1] = std::min(box[1], p.y);
            box[2] = std::max(box[2], p.x);
            box[3] = std::max(box[3], p.y);
        }
    // Bitmap positions are 16.16 pixels from the pen.
    return box[0] > box[2] || (box[2] - box[0] <= kMaxBitmapSide && box[3] - box[1] <= kMaxBitmapSide &&
                               std::fabs(box[0]) < 30000 && std::fabs(box[1]) < 30000 && std::fabs(box[2]) < 30000 &&
                               std::fabs(box[3]) < 30000);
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

// Where a rasterised bitmap goes: the character's escapement and how far its whole-pixel
// origin is moved (the hint shift), both 16.16 pixels, y down.
struct BitmapFrame {
    int32_t escapementX;
    int32_t escapementY;
    int32_t shiftX;
    int32_t shiftY;
};

// Opens the bitmap of the pixel box [firstColumn, endColumn) × [firstRow, endRow) on the device.
bool openBitmap(PlayerBitmapDevice* device, const BitmapFrame& frame, int firstColumn, int firstRow, int endColumn,
                int endRow)
{
    return device->OpenBitmap(frame.escapementX, frame.escapementY,
                              static_cast<int32_t>(int64_t{firstColumn} * 65536 + frame.shiftX),
                              static_cast<int32_t>(int64_t{firstRow} * 65536 + frame.shiftY), endColumn - firstColumn,
                              endRow - firstRow);
}

// An empty glyph (a space) still gives its bitmap, of no pixels.
int emptyBitmap(PlayerBitmapDevice* device, const BitmapFrame& frame)
{
    if (!openBitmap(device, frame, 0, 0, 0, 0))
        return kFpNoChar;
    device->CloseBitmap();
    return kFpOk;
}

// Scan conversion at pixel centres with the non-zero rule, runs handed to the output callbacks.
int rasterise(const std::vector<std::vector<DevicePoint>>& polygons, const double box[4], const BitmapFrame& frame,
              PlayerBitmapDevice* device)
{
    if (box[0] > box[2])
        return emptyBitmap(device, frame);
    const int firstRow = static_cast<int>(std::ceil(box[1] - 0.5));
    const int endRow = static_cast<int>(std::ceil(box[3] - 0.5));
    const int firstColumn = static_cast<int>(std::floor(box[0]));
    const int endColumn = static_cast<int>(std::ceil(box[2])) + 1;
    Scanner scanner;
    if (!scanner.build(polygons, 1))
        return kFpNoMemory;
    if (scanner.empty())
        return emptyBitmap(device, frame);
    if (!openBitmap(device, frame, firstColumn, firstRow, endColumn, endRow))
        return kFpNoChar;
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
            device->SetRun(row - firstRow, first - firstColumn, end - firstColumn);
        }
    }
    device->CloseBitmap();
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

int rasteriseGrey(int bitsPerPixel, const std::vector<std::vector<DevicePoint>>& polygons, const double box[4],
                  const BitmapFrame& frame, PlayerBitmapDevice* device)
{
    if (box[0] > box[2])
        return emptyBitmap(device, frame);
    const int firstRow = static_cast<int>(std::floor(box[1]));
    const int endRow = static_cast<int>(std::ceil(box[3]));
    const int firstColumn = static_cast<int>(std::floor(box[0]));
    const int endColumn = static_cast<int>(std::ceil(box[2])) + 1;
    Scanner scanner;
    if (!scanner.build(polygons, kSubRows))
        return kFpNoMemory;
    if (scanner.empty())
        return emptyBitmap(device, frame);
    if (!openBitmap(device, frame, firstColumn, firstRow, endColumn, endRow))
        return kFpNoChar;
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
            if (group > 0)
                device->SetGreyPixels(row - firstRow, groupStart, group, values);
            group = 0;
        };
        auto flushRun = [&](int end) {
            if (runStart >= 0)
                device->SetRun(row - firstRow, runStart, end);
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
            const uint8_t value = greyLevel(coverage, bitsPerPixel);
            if (value == 0 || group == 8)
                flushGroup();
            if (value != 0) {
                if (group == 0)
                    groupStart = x;
                values[group++] = value;
            }
        }
    }
    device->CloseBitmap();
    return kFpOk;
}

// How much wider stroked and emboldened characters are than plain ones, in outline units.
int32_t styleExtra(const FontPlayer* player)
{
    const FontStyleRecord& style = currentLogical(player).style;
    return style.style == 1 || style.style == 2 ? style.thickness : 0;
}

// The character's escapement in device units, y up.
PlayerPoint deviceEscapement(const FontPlayer* player, const PlayerScaling& scaling, const PlayerChar& ch)
{
    const PlayerPhysical& font = currentPhysical(player);
    PlayerPoint e = {};
    PlayerEscapement(scaling, ch.setWidth, font.metricsResolution, styleExtra(player), font.outlineResolution,
                     (font.flags & pfr::kPhysVertical) != 0, &e.x, &e.y);
    return e;
}

// The character's escapement in 16.16 pixels, y down.
void escapement(const FontPlayer* player, const PlayerScaling& scaling, const PlayerChar& ch, int32_t* x, int32_t* y)
{
    const PlayerPoint e = deviceEscapement(player, scaling, ch);
    *x = subPixelsToFixed(scaling, e.x);
    *y = PlayerNegate(subPixelsToFixed(scaling, e.y));
}

// Moves the pen by the character's escapement.
void advancePen(const FontPlayer* player, const PlayerScaling& scaling, const PlayerChar& ch, int32_t* x, int32_t* y)
{
    int32_t ex = 0, ey = 0;
    escapement(player, scaling, ch, &ex, &ey);
    *x = PlayerAdd(*x, ex);
    *y = PlayerAdd(*y, ey);
}

// The glyph programs of the current font's resource: in place, or read on demand into the
// buffer in the caller's block, the elements of a compound glyph after the glyph's own.
class ResourcePrograms : public PlayerPrograms {
public:
    explicit ResourcePrograms(const FontPlayer* player)
        : m_player(const_cast<FontPlayer*>(player)),
          m_resource(player->resources[static_cast<size_t>(currentLogical(player).resource)])
    {
    }
    const uint8_t* Fetch(uint32_t offset, uint32_t size, bool element, int* result) override
    {
        *result = kFpBadGlyph;
        if (offset > m_resource.glyphSize || size > m_resource.glyphSize - offset)
            return nullptr;
        if (!m_resource.onDemand)
            return m_resource.bytes + m_resource.glyphOffset + offset;
        // A program larger than the resource's largest is damage.
        const uint32_t at = element ? m_player->programsHeld : 0;
        if (size > m_player->programCapacity - std::min(at, m_player->programCapacity))
            return nullptr;
        uint8_t* to = m_player->programs + at;
        if (readRange(m_resource.source, to, size, m_resource.glyphOffset + offset, m_player->user) != kFpOk) {
            *result = kFpReadFailed;
            return nullptr;
        }
        m_player->programsHeld = at + size;
        return to;
    }

private:
    FontPlayer* m_player;
    const PlayerResource& m_resource;
};

// Decodes a character of the current font at a scaling, hinted for it, into a table.
int decodeChar(const FontPlayer* player, const PlayerChar& ch, const PlayerScaling& scaling, OutputMethodTable* out,
               int32_t* hintShift)
{
    const PlayerPhysical& font = currentPhysical(player);
    const PlayerFontHints fontHints = {font.blues.data(),   static_cast<int>(font.blues.size()), font.blueFuzz,
                                       font.blueScale,      font.stdVerticalStem,                font.stdHorizontalStem,
                                       font.outlineResolution};
    PlayerSizeHints hints;
    PlayerBuildHints(scaling, fontHints, &hints);
    int32_t box[4];
    fontDeviceBox(player, scaling, box);
    const PlayerCharFrame frame = {
        PlayerEmAdvance(ch.setWidth, font.metricsResolution, styleExtra(player), font.outlineResolution),
        (font.flags & pfr::kPhysVertical) != 0, deviceEscapement(player, scaling, ch), {box[0], box[1]}, {box[2], box[3]}};
    ResourcePrograms programs(player);
    return PlayerDecodeGlyph(&programs, ch.offset, ch.size, scaling, hints, frame, out, hintShift);
}

// Decodes a character into the output's table, through the stroke or embolden filter in front
// of it when the style asks for one.
int decodeStyled(const FontPlayer* player, const PlayerChar& ch, const PlayerScaling& scaling, OutputMethodTable* out,
                 int32_t* hintShift)
{
    const FontStyleRecord& style = currentLogical(player).style;
    const bool emboldened = style.style == 2;
    if (style.style != 1 && !emboldened) {
        PlayerStartTable(out, scaling, false);
        return decodeChar(player, ch, scaling, out, hintShift);
    }
    PlayerOutlineFilter filter(scaling, style, out);
    PlayerStartTable(&filter, scaling, emboldened);
    return decodeChar(player, ch, scaling, &filter, hintShift);
}

// Outline output: the callbacks in 16.16 device units, y down, for a glyph origin at (ox, oy);
// curves become lines when there is no curve callback.
class PathTable : public OutputMethodTable {
public:
    PathTable(const FontPlayer* player, const PlayerScaling& scaling, int32_t ox, int32_t oy)
        : m_out(player->output), m_user(player->user), m_scaling(scaling), m_ox(ox), m_oy(oy)
    {
    }
    // Stems only for a map that keeps each axis on its own.
    void Stem(int kind, int32_t e1, int32_t e2) override
    {
        if (m_scaling.xClass > kAxisMinus || m_scaling.yClass > kAxisMinus)
            return;
        if (kind == 1 && m_out.verticalStem) {
            const int sign = m_scaling.xClass == kAxisMinus ? -1 : 1;
            m_out.verticalStem(x(sign * e1), x(sign * e2), m_user);
        } else if (kind == 2 && m_out.horizontalStem) {
            const int sign = m_scaling.yClass == kAxisMinus ? -1 : 1;
            m_out.horizontalStem(y(sign * e1), y(sign * e2), m_user);
        }
    }
    void BeginContour(PlayerPoint p, bool) override
    {
        m_current = p;
        if (m_out.moveTo)
            m_out.moveTo(x(p.x), y(p.y), m_user);
    }
    void CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth) override
    {
        if (!m_out.curveTo) {
            PlayerSplitCurve(this, m_current, c1, c2, end, std::min(depth, kMaxCurveDepth));
            return;
        }
        m_current = end;
        m_out.curveTo(x(c1.x), y(c1.y), x(c2.x), y(c2.y), x(end.x), y(end.y), m_user);
    }
    void LineTo(PlayerPoint p) override
    {
        m_current = p;
        if (m_out.lineTo)
            m_out.lineTo(x(p.x), y(p.y), m_user);
    }
    void EndContour() override
    {
        if (m_out.closeContour)
            m_out.closeContour(m_user);
    }

private:
    int32_t x(int32_t v) const { return PlayerAdd(m_ox, subPixelsToFixed(m_scaling, v)); }
    int32_t y(int32_t v) const { return PlayerAdd(m_oy, PlayerNegate(subPixelsToFixed(m_scaling, v))); }
    const FontPlayerOutputSpec& m_out;
    void* m_user;
    const PlayerScaling& m_scaling;
    int32_t m_ox;
    int32_t m_oy;
    PlayerPoint m_current = {};
};

// The box of every point handed over (curves by their control points) and the escapement, in
// device units.
class BoxTable : public OutputMethodTable {
public:
    bool BeginChar(PlayerPoint escapement, PlayerPoint, PlayerPoint) override
    {
        m_escapement = escapement;
        m_box[0] = m_box[1] = INT32_MAX;
        m_box[2] = m_box[3] = INT32_MIN;
        return true;
    }
    void BeginContour(PlayerPoint p, bool) override { add(p); }
    void CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int) override
    {
        add(c1);
        add(c2);
        add(end);
    }
    void LineTo(PlayerPoint p) override { add(p); }
    void EndContour() override {}
    // x min, y min, x max, y max; all 0 when nothing was drawn.
    void box(int32_t out[4]) const
    {
        const bool empty = m_box[2] < m_box[0];
        for (int i = 0; i < 4; ++i)
            out[i] = empty ? 0 : m_box[i];
    }
    PlayerPoint escapement() const { return m_escapement; }

private:
    void add(PlayerPoint p)
    {
        m_box[0] = std::min(m_box[0], p.x);
        m_box[1] = std::min(m_box[1], p.y);
        m_box[2] = std::max(m_box[2], p.x);
        m_box[3] = std::max(m_box[3], p.y);
    }
    PlayerPoint m_escapement = {};
    int32_t m_box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
};

// A bitmap character: the glyph flattened and rasterised on the whole-pixel grid of its
// origin, so that stems snapped to the grid stay on it, and handed to the device with that
// origin moved by the hint shift; emboldened glyphs are drawn again at their shifts.
int renderBitmap(const FontPlayer* player, const PlayerChar& ch, const PlayerScaling& scaling, PlayerBitmapDevice* device)
{
    BitmapFrame frame = {};
    escapement(player, scaling, ch, &frame.escapementX, &frame.escapementY);
    // A plain black-and-white character at a size the font has a strike for is copied.
    if (player->output.kind == kFpOutputBitmap && currentLogical(player).style.style == 0) {
        const PlayerPhysical& font = currentPhysical(player);
        if (const PlayerStrike* strike = PlayerSelectStrike(font.strikes, scaling)) {
            const PlayerResource& resource = player->resources[static_cast<size_t>(currentLogical(player).resource)];
            ResourcePrograms programs(player);
            const int stored = PlayerRenderBitmapChar(*strike, ch.code, &programs, resource.bitmapFlags, scaling, (font.flags & pfr::kPhysVertical) != 0,
                                                      frame.escapementX, frame.escapementY, device);
            if (stored != kFpNoChar)
                return stored;
        }
    }
    Polygons polygons;
    PolygonTable table(scaling, &polygons);
    int32_t hintShift = 0;
    const int decoded = decodeStyled(player, ch, scaling, &table, &hintShift);
    if (decoded != kFpOk)
        return decoded;
    if (!table.complete())
        return kFpNoMemory;
    const int32_t shift = subPixelsToFixed(scaling, hintShift);
    frame.shiftX = scaling.xClass == kAxisPlus ? shift : scaling.xClass == kAxisMinus ? PlayerNegate(shift) : 0;
    frame.shiftY = scaling.yClass == kAxisPlusOther ? PlayerNegate(shift) : scaling.yClass == kAxisMinusOther ? shift : 0;
    double box[4];
    if (!polygonBox(polygons, box))
        return kFpNoMemory;
    return player->output.kind == kFpOutputGrey
               ? rasteriseGrey(player->output.bitsPerPixel, polygons, box, frame, device)
               : rasterise(polygons, box, frame, device);
}

int32_t placed(int32_t offset, int32_t pen)
{
    return static_cast<int32_t>((int64_t{offset} + pen + 0x8000) >> 16);
}

uint32_t packed(int32_t low, int32_t high)
{
    return (static_cast<uint32_t>(low) & 0xFFFF) | static_cast<uint32_t>(high) << 16;
}

// Bitmaps straight to the caller's callbacks, placed at the pen in device pixels.
class DirectBitmapDevice : public PlayerBitmapDevice {
public:
    DirectBitmapDevice(const FontPlayer* player, int32_t x, int32_t y) : m_out(player->output), m_user(player->user), m_x(x), m_y(y) {}
    bool OpenBitmap(int32_t escapementX, int32_t escapementY, int32_t left, int32_t top, int width, int height) override
    {
        m_escapementX = escapementX;
        m_escapementY = escapementY;
        m_left = placed(left, m_x);
        m_top = placed(top, m_y);
        if (m_out.openBitmap)
            m_out.openBitmap(packed(m_left, m_top), packed(width, height), m_user);
        return true;
    }
    void SetRun(int row, int first, int end) override
    {
        const int32_t y = m_top + row;
        const int32_t from = std::max(m_left + first, m_clip[0]), to = std::min(m_left + end, m_clip[2]);
        if (m_out.setRun && y >= m_clip[1] && y < m_clip[3] && from < to)
            m_out.setRun(y, from, to, m_user);
    }
    void SetGreyPixels(int row, int first, int count, const uint8_t* values) override
    {
        const int32_t y = m_top + row;
        const int32_t from = std::max(m_left + first, m_clip[0]), to = std::min(m_left + first + count, m_clip[2]);
        if (m_out.setGreyPixels && y >= m_clip[1] && y < m_clip[3] && from < to)
            m_out.setGreyPixels(y, from, to - from, values + (from - m_left - first), m_user);
    }
    // Only pixels inside the output's clip rectangle are delivered.
    void Clip()
    {
        for (int i = 0; i < 4; ++i)
            m_clip[i] = m_out.clip[i];
    }
    void CloseBitmap() override
    {
        if (m_out.closeBitmap)
            m_out.closeBitmap(m_user);
    }
    // The pen moves by the escapement of the bitmap (a stored bitmap may carry its own).
    void Advance(int32_t* x, int32_t* y) const
    {
        *x = PlayerAdd(*x, m_escapementX);
        *y = PlayerAdd(*y, m_escapementY);
    }

private:
    const FontPlayerOutputSpec& m_out;
    void* m_user;
    int32_t m_x, m_y;
    int32_t m_left = 0, m_top = 0;
    int32_t m_escapementX = 0, m_escapementY = 0;
    int32_t m_clip[4] = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
};

// Whether the current size goes through the cache: the font's largest bitmap fits often
// enough. Bitmaps of another matrix or depth are dropped first.
bool useCache(FontPlayer* player, const PlayerScaling& scaling, const int32_t box[4])
{
    if (!player->cache)
        return false;
    const int bitsPerPixel = player->output.kind == kFpOutputGrey ? player->output.bitsPerPixel : 1;
    const int64_t width = (int64_t{box[2]} - box[0]) >> scaling.precision;
    const int64_t height = (int64_t{box[3]} - box[1]) >> scaling.precision;
    if (width > 4095 || height > 4095 ||
        !CacheFits(player->cache, static_cast<int>(width), static_cast<int>(height), bitsPerPixel))
        return false;
    if (!player->cacheSized || !std::equal(player->cacheMatrix, player->cacheMatrix + 4, player->output.matrix) ||
        CacheBitsPerPixel(player->cache) != bitsPerPixel) {
        CacheEmpty(player->cache, bitsPerPixel);
        std::copy(player->output.matrix, player->output.matrix + 4, player->cacheMatrix);
        player->cacheSized = true;
    }
    return true;
}

// Where a glyph at the pen stands against the output's clip rectangle.
int visibilityAt(const FontPlayer* player, const PlayerScaling& scaling, const int32_t box[4], int32_t x, int32_t y)
{
    PlayerClipWindows windows;
    PlayerSetClipWindows(scaling, box, player->output.clip, &windows);
    return PlayerClassifyPosition(windows, x, y);
}

// Whether the pen only ever moves across: the glyphs of a line stand in one band of rows.
bool horizontal(const FontPlayer* player, const PlayerScaling& scaling)
{
    return !(currentPhysical(player).flags & pfr::kPhysVertical) && scaling.composed[1] == 0;
}

// A bitmap character through the cache: drawn from its entry, entered first when absent; one
// that cannot be seen only advances by its entry's escapement.
int renderCached(FontPlayer* player, const PlayerChar& ch, uint16_t code, const PlayerScaling& scaling, bool visible,
                 int32_t* x, int32_t* y)
{
    CharBitmapCache* cache = player->cache;
    CacheEntry* entry = CacheFind(cache, player->cacheKey, code);
    if (entry) {
        CacheTouch(cache, entry);
    } else {
        CacheBitmapDevice device(cache);
        const int drawn = renderBitmap(player, ch, scaling, &device);
        if (drawn != kFpOk)
            return drawn;
        entry = device.Enter(player->cacheKey, code);
        if (!entry)
            return kFpNoChar;
    }
    if (visible && player->output.putCachedBitmap)
        player->output.putCachedBitmap(packed(placed(entry->left, *x), placed(entry->top, *y)),
                                       packed(entry->width, entry->height), CacheRows(entry), player->user);
    *x = PlayerAdd(*x, entry->escapementX);
    *y = PlayerAdd(*y, entry->escapementY);
    return kFpOk;
}

} // namespace

int FontPlayerOpen(FontPlayer** out, CharBitmapCache* cache, uint16_t count, const FontResourceSource* sources,
                   FontPlayerMemory memory, void* user)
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
    int result = layResources(player, count, sources, memory);
    for (uint16_t i = 0; i < count && result == kFpOk; ++i)
        result = parseResource(&player->resources[i], i, &player->logical);
    if (result != kFpOk) {
        delete player;
        return result;
    }
    player->cache = cache;
    if (cache)
        CacheEmpty(cache, 1);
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
    int key = font;
    const PlayerLogical* record = nullptr;
    if (font >= static_cast<int>(player->logical.size())) {
        const PlayerDerived* derived = findDerived(player, font);
        if (!derived)
            return kFpBadFont;
        record = &derived->font;
    } else {
        if (font < 0 || font >= FontPlayerGetFontCount(player))
            return kFpBadFont;
        key = player->scope < 0 ? font : player->resources[static_cast<size_t>(player->scope)].firstFont + font;
        record = &player->logical[static_cast<size_t>(key)];
    }
    // The current font keeps its record, and with it a style set on it.
    if (key != player->loaded) {
        player->active = *record;
        player->cacheKey = static_cast<uint16_t>(key);
        player->loaded = key;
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
    if (style->style == 1 && style->lineJoin > 2)
        return kFpBadJoin;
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
    if (player->loaded == number) {
        player->current = player->loaded = -1;
        player->fontSet = false;
    }
    return kFpOk;
}

int FontPlayerSetCacheFormat(FontPlayer* player, int enabled, int minimumCount, int inkIsOne, int alignment,
                             int topFirst)
{
    if (!valid(player))
        return kFpBadState;
    return CacheSetFormat(player->cache, enabled, minimumCount, inkIsOne, alignment, topFirst);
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
    const PlayerChar* ch = findChar(font, code);
    if (!ch)
        return kFpNoChar;
    // The glyph at one pixel per outline unit, upright, measured by its points.
    const int32_t identity[4] = {0x10000, 0, 0, 0x10000};
    // (A matrix of 16.16 pixels holds up to 32767 pixels per em.)
    const int32_t perUnit = std::min<int32_t>(font.outlineResolution, 32767) * 65536;
    const int32_t units[4] = {perUnit, 0, 0, perUnit};
    const PlayerScaling scaling = scalingFor(player, identity, units);
    BoxTable table;
    int32_t hintShift = 0;
    const int decoded = decodeStyled(player, *ch, scaling, &table, &hintShift);
    if (decoded != kFpOk)
        return decoded;
    auto units16 = [&](int32_t v) { return clamp16((int64_t{subPixelsToFixed(scaling, v)} + 0x8000) >> 16); };
    metrics->escapementX = units16(table.escapement().x);
    metrics->escapementY = units16(table.escapement().y);
    int32_t box[4];
    table.box(box);
    for (int i = 0; i < 4; ++i)
        metrics->box[i] = clamp16((int64_t{box[i]} + PlayerHalfPixel(scaling)) >> scaling.precision);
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

int FontPlayerSetFontStyle(FontPlayer* player, const FontStyleRecord* style)
{
    if (!valid(player) || !player->fontSet || !style)
        return kFpBadState;
    if (style->style == 1 && style->lineJoin > 2)
        return kFpBadJoin;
    if (style->style > 2)
        return kFpBadStyle;
    player->active.style = *style;
    // Cached bitmaps of this font were drawn at its old style.
    if (player->cache)
        CacheEmpty(player->cache, CacheBitsPerPixel(player->cache));
    return kFpOk;
}

int FontPlayerRenderChar(FontPlayer* player, uint16_t code, int32_t* x, int32_t* y)
{
    if (!ready(player) || !x || !y)
        return kFpBadState;
    const PlayerChar* ch = findChar(currentPhysical(player), code);
    if (!ch)
        return kFpNoChar;
    const PlayerScaling scaling = currentScaling(player);
    if (player->output.kind != kFpOutputOutline) {
        int32_t box[4];
        fontDeviceBox(player, scaling, box);
        const int visibility = visibilityAt(player, scaling, box, *x, *y);
        if (visibility == kOutsideBand && horizontal(player, scaling))
            return kFpOk;
        const bool visible = visibility > kInvisible;
        if (useCache(player, scaling, box)) {
            if (visible || CacheFind(player->cache, player->cacheKey, code))
                return renderCached(player, *ch, code, scaling, visible, x, y);
        } else if (visible) {
            DirectBitmapDevice device(player, *x, *y);
            if (visibility == kPartlyVisible)
                device.Clip();
            const int drawn = renderBitmap(player, *ch, scaling, &device);
            if (drawn == kFpOk)
                device.Advance(x, y);
            return drawn;
        }
        advancePen(player, scaling, *ch, x, y);
        return kFpOk;
    }
    PathTable table(player, scaling, *x, *y);
    int32_t hintShift = 0;
    const int drawn = decodeStyled(player, *ch, scaling, &table, &hintShift);
    if (drawn == kFpOk)
        advancePen(player, scaling, *ch, x, y);
    return drawn;
}

int FontPlayerGetCharAdvance(FontPlayer* player, uint16_t code, int32_t* x, int32_t* y)
{
    if (!ready(player) || !x || !y)
        return kFpBadState;
    const PlayerPhysical& font = currentPhysical(player);
    const PlayerChar* ch = findChar(font, code);
    if (!ch)
        return kFpNoChar;
    const PlayerScaling scaling = currentScaling(player);
    // A cached bitmap's escapement is the one it was drawn with (a stored bitmap may carry
    // its own).
    if (player->output.kind != kFpOutputOutline) {
        int32_t box[4];
        fontDeviceBox(player, scaling, box);
        if (useCache(player, scaling, box))
            if (const CacheEntry* entry = CacheFind(player->cache, player->cacheKey, code)) {
                *x = PlayerAdd(*x, entry->escapementX);
                *y = PlayerAdd(*y, entry->escapementY);
                return kFpOk;
            }
    }
    advancePen(player, scaling, *ch, x, y);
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
    // A horizontal line of bitmaps above or below the clip is not drawn at all.
    if (ready(player) && x && y && player->output.kind != kFpOutputOutline) {
        const PlayerScaling scaling = currentScaling(player);
        int32_t box[4];
        fontDeviceBox(player, scaling, box);
        if (horizontal(player, scaling) && visibilityAt(player, scaling, box, *x, *y) == kOutsideBand)
            return kFpOk;
    }
    return eachCode(player, flags, codes, length, x, y, FontPlayerRenderChar);
}

int FontPlayerGetStringAdvance(FontPlayer* player, int flags, const void* codes, int length, int32_t* x, int32_t* y)
{
    return eachCode(player, flags, codes, length, x, y, FontPlayerGetCharAdvance);
}
