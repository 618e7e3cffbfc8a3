// Opening the font resource player: the headers read and totalled, the block sizes asked of
// the caller, the context and its tables laid into the block, the memory plan chosen from the
// bytes left, and the sections read whole or given buffers for reading on demand.

#include "fonts/player_internal.h"

#include "fonts/pfrformat.h"
#include "fonts/playercache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kMagic = 0x3A5B;
constexpr uint32_t kShortHeader = 43;         // what every version has
constexpr uint32_t kExtraHeader[4] = {0, 0, 9, 11}; // bytes after it, by version
constexpr uint32_t kNamedBytes = 25;          // a name record and its four hash slots
constexpr uint32_t kDerivedBytes = 1485;      // the derived font slots
constexpr uint32_t kCrossingEntryBytes = 5;   // a column, a link and a flag byte
constexpr uint32_t kMaxCrossings = 32767;
// Beyond the context itself: the block start rounded up for it, the carvings before the plan
// rounded up to their alignment, and the words the scratch tables hold beyond their counts.
constexpr uint32_t kContextSlack = 32;

static_assert(sizeof(FontNameRecord) + 4 * sizeof(uint16_t) <= kNamedBytes, "name records fit their share");
static_assert(kPlayerDerivedSlots * sizeof(DerivedFontSlot) + alignof(DerivedFontSlot) <= kDerivedBytes,
              "derived slots fit their share");

uint8_t* alignUp(uint8_t* p, uint32_t align)
{
    const uintptr_t v = reinterpret_cast<uintptr_t>(p);
    return p + ((align - v % align) % align);
}

struct Header {
    uint8_t bytes[pfr::kHeaderSize];
    uint32_t version;
};

// Reads a header and checks it is one of a portable font resource.
int readHeader(const PlayerResourceRecord& resource, void* user, Header* out)
{
    std::memset(out->bytes, 0, sizeof out->bytes);
    int result = PlayerRead(resource, out->bytes, kShortHeader, 0, user);
    if (result != kFpOk)
        return result;
    const uint8_t* b = out->bytes;
    const int32_t headerSize = pfr::GetS16(b + pfr::kHdrHeaderSize);
    if (std::memcmp(b, "PFR0", 4) != 0 || b[pfr::kHdrSecondSignature] != 0x0D ||
        b[pfr::kHdrSecondSignature + 1] != 0x0A || headerSize < static_cast<int32_t>(kShortHeader))
        return kFpBadResource;
    // Later versions are of unknown layout; version 0 has no more than version 1.
    out->version = pfr::Get16(b + pfr::kHdrVersion);
    if (out->version > pfr::kVersion)
        return kFpBadResource;
    const uint32_t extra = kExtraHeader[out->version];
    if (static_cast<uint32_t>(headerSize) < kShortHeader + extra)
        return kFpBadResource;
    return extra > 0 ? PlayerRead(resource, out->bytes + kShortHeader, extra, kShortHeader, user) : kFpOk;
}

PlayerResourceRecord recordOf(const FontResourceSource& source)
{
    PlayerResourceRecord record = {};
    record.source = source;
    return record;
}

} // namespace

uint32_t PlayerContextBytes()
{
    return static_cast<uint32_t>(sizeof(FontPlayer)) + kContextSlack;
}

uint32_t PlayerResourceRecordBytes()
{
    return static_cast<uint32_t>(sizeof(PlayerResourceRecord));
}

int PlayerRead(const PlayerResourceRecord& resource, uint8_t* to, uint32_t count, uint32_t offset, void* user)
{
    const FontResourceSource& source = resource.source;
    if (source.kind == kFpSourceMemory) {
        // The bytes of a resource in memory end where the caller says.
        if (!source.base || !PlayerWithin(offset, count, 0, source.size))
            return kFpBadResource;
        std::memcpy(to, source.base + offset, count);
        return kFpOk;
    }
    const bool withData = source.kind == kFpSourceResourceReader;
    if (source.kind != kFpSourceReader && !withData)
        return source.kind;
    if (withData ? !source.resourceReader : !source.reader)
        return kFpReadFailed;
    for (uint32_t done = 0; done < count; done += pfr::kMaxPiece) {
        const uint32_t piece = std::min(pfr::kMaxPiece, count - done);
        if ((withData ? source.resourceReader(to + done, piece, offset + done, source.data, user)
                      : source.reader(to + done, piece, offset + done, user)) != 0)
            return kFpReadFailed;
    }
    return kFpOk;
}

int PlayerReadHeaders(uint16_t crossingHint, uint16_t count, const FontResourceSource* sources,
                      PlayerResourceTotals* totals, void* user)
{
    *totals = PlayerResourceTotals{};
    totals->crossingReserve = 6u * (crossingHint == 0 ? 600u : crossingHint);
    for (uint16_t i = 0; i < count; ++i) {
        Header header;
        const int result = readHeader(recordOf(sources[i]), user, &header);
        if (result != kFpOk)
            return result;
        const uint8_t* b = header.bytes;
        const uint32_t directorySize = pfr::Get16(b + pfr::kHdrDirectorySize);
        if (directorySize < 2)
            return kFpBadResource;
        totals->directoryBytes += directorySize - 2;
        totals->largestBlueCount = std::max(totals->largestBlueCount, b[pfr::kHdrLargestBlueCount]);
        totals->largestXControls = std::max(totals->largestXControls, b[pfr::kHdrLargestXControls]);
        totals->largestYControls = std::max(totals->largestYControls, b[pfr::kHdrLargestYControls]);
        totals->headerFlags = b[pfr::kHdrBitmapFlags];
        if (header.version >= 3)
            totals->named += pfr::Get16(b + pfr::kHdrPhysicalFontCount);
        // The sections of a resource in memory are used in place.
        if (sources[i].kind == kFpSourceMemory)
            continue;
        const uint32_t largestPhysical = pfr::Get16(b + pfr::kHdrLargestPhysicalLow) |
                                         uint32_t{b[pfr::kHdrLargestPhysicalHigh]} << 16;
        totals->largestLogical = std::max(totals->largestLogical, pfr::Get16(b + pfr::kHdrLargestLogical));
        totals->logicalSum += pfr::Get24(b + pfr::kHdrLogicalSize);
        totals->largestPhysical = std::max(totals->largestPhysical, largestPhysical);
        if (header.version >= 2) {
            totals->largestBitmapTable = std::max(totals->largestBitmapTable, pfr::Get24(b + pfr::kHdrLargestBitmapTable));
            totals->largestTableSet = std::max(totals->largestTableSet, pfr::Get24(b + pfr::kHdrLargestTableSet));
            totals->largestPhysicalWithTables =
                std::max(totals->largestPhysicalWithTables, pfr::Get24(b + pfr::kHdrLargestPhysicalWithTables));
        } else {
            totals->largestPhysicalWithTables = std::max(totals->largestPhysicalWithTables, largestPhysical);
        }
        totals->physicalSum += pfr::Get24(b + pfr::kHdrPhysicalSize);
        totals->largestProgram = std::max(totals->largestProgram, pfr::Get16(b + pfr::kHdrLargestGlyphProgram));
        totals->programSum += pfr::Get24(b + pfr::kHdrGlyphSize);
    }
    totals->largestProgram = static_cast<uint32_t>(std::min<uint64_t>(totals->largestProgram, totals->programSum));
    return kFpOk;
}

bool PlayerComputeBlockSizes(uint16_t count, const PlayerResourceTotals& t, uint32_t* minimum, uint32_t* comfortable,
                             uint32_t* full)
{
    const uint64_t blues = t.largestBlueCount;
    const uint64_t base = uint64_t{t.named} * kNamedBytes + kDerivedBytes + 5 * uint64_t{t.crossingReserve} +
                          6 * (blues / 2) + t.directoryBytes + uint64_t{PlayerResourceRecordBytes()} * count +
                          4 * blues + 10 * uint64_t{t.largestXControls} + 10 * uint64_t{t.largestYControls} +
                          PlayerContextBytes();
    const uint64_t least = uint64_t{t.largestLogical} + t.largestProgram + t.largestPhysical + t.largestBitmapTable + base;
    const uint64_t comfort = uint64_t{t.largestProgram} + t.logicalSum + t.physicalSum + base;
    const uint64_t whole = t.programSum + t.logicalSum + t.physicalSum + base;
    if (std::max({least, comfort, whole}) > UINT32_MAX)
        return false;
    *minimum = static_cast<uint32_t>(least);
    *comfortable = static_cast<uint32_t>(comfort);
    *full = static_cast<uint32_t>(whole);
    return true;
}

bool PlayerLayContext(FontPlayer** out, void* block, uint32_t granted)
{
    *out = nullptr;
    if (!block)
        return false;
    auto* start = alignUp(static_cast<uint8_t*>(block), alignof(FontPlayer));
    auto* end = static_cast<uint8_t*>(block) + (granted & ~1u);
    if (start >= end || static_cast<size_t>(end - start) <= sizeof(FontPlayer))
        return false;
    auto* player = new (start) FontPlayer{};
    player->low = start + sizeof(FontPlayer);
    player->high = end;
    player->current = -1;
    player->loaded = -1;
    player->scope = -1;
    player->fontResource = -1;
    player->physical.resource = -1;
    *out = player;
    return true;
}

void* PlayerCarve(FontPlayer* player, uint32_t bytes, uint32_t align)
{
    uint8_t* at = alignUp(player->low, align);
    if (at > player->high || bytes > static_cast<size_t>(player->high - at))
        return nullptr;
    player->low = at + bytes;
    std::memset(at, 0, bytes);
    return at;
}

uint32_t PlayerFreeBytes(const FontPlayer* player)
{
    return static_cast<uint32_t>(player->high - player->low);
}

int PlayerChoosePlan(uint32_t left, const PlayerResourceTotals& t)
{
    const int64_t free = int64_t{left} - (int64_t{t.named} * kNamedBytes + kDerivedBytes);
    const int64_t logicalSum = static_cast<int64_t>(t.logicalSum);
    const int64_t physicalSum = static_cast<int64_t>(t.physicalSum);
    const int64_t programSum = static_cast<int64_t>(t.programSum);
    int64_t need = logicalSum + physicalSum + programSum + 5 * int64_t{t.crossingReserve} + 6;
    if (free >= need)
        return 0;
    need += int64_t{t.largestProgram} - programSum;
    if (free >= need)
        return kPlanProgramsOnDemand;
    need += int64_t{t.largestPhysicalWithTables} - physicalSum;
    if (free >= need)
        return kPlanProgramsOnDemand | kPlanPhysicalOnDemand;
    need += int64_t{t.largestPhysical} + t.largestBitmapTable - t.largestPhysicalWithTables;
    if (free >= need)
        return kPlanProgramsOnDemand | kPlanPhysicalOnDemand | kPlanTablesOnDemand;
    need += int64_t{t.largestLogical} - logicalSum;
    if (free >= need)
        return kPlanProgramsOnDemand | kPlanPhysicalOnDemand | kPlanTablesOnDemand | kPlanLogicalOnDemand;
    return -1;
}

namespace {

// The resource records with their section offsets and the logical font directory.
int loadDirectories(FontPlayer* player, uint16_t count, const FontResourceSource* sources,
                    const PlayerResourceTotals& totals)
{
    player->resources = static_cast<PlayerResourceRecord*>(
        PlayerCarve(player, static_cast<uint32_t>(sizeof(PlayerResourceRecord)) * count, alignof(PlayerResourceRecord)));
    if (!player->resources && count > 0)
        return kFpNoMemory;
    player->resourceCount = count;
    player->directory = static_cast<uint8_t*>(PlayerCarve(player, totals.directoryBytes));
    if (!player->directory)
        return kFpNoMemory;
    uint32_t directoryUsed = 0;
    uint32_t fonts = 0;
    for (uint16_t i = 0; i < count; ++i) {
        PlayerResourceRecord& r = player->resources[i];
        r = recordOf(sources[i]);
        Header header;
        int result = readHeader(r, player->user, &header);
        if (result != kFpOk)
            return result;
        const uint8_t* b = header.bytes;
        r.version = static_cast<uint16_t>(header.version);
        r.flags = b[pfr::kHdrBitmapFlags];
        r.named = header.version >= 3 ? static_cast<uint16_t>(pfr::Get16(b + pfr::kHdrPhysicalFontCount)) : 0;
        player->named += r.named;
        r.logicalOffset = pfr::Get24(b + pfr::kHdrLogicalOffset);
        r.logicalSize = pfr::Get24(b + pfr::kHdrLogicalSize);
        r.physicalOffset = pfr::Get24(b + pfr::kHdrPhysicalOffset);
        r.physicalSize = pfr::Get24(b + pfr::kHdrPhysicalSize);
        r.glyphOffset = pfr::Get24(b + pfr::kHdrGlyphOffset);
        r.glyphSize = pfr::Get24(b + pfr::kHdrGlyphSize);
        const uint32_t headerSize = pfr::Get16(b + pfr::kHdrHeaderSize);
        const uint32_t directorySize = pfr::Get16(b + pfr::kHdrDirectorySize);
        const uint32_t directoryOffset = pfr::Get16(b + pfr::kHdrDirectoryOffset);
        // Every part lies between the header and the glyph programs, and the trailer gives
        // the resource's size (a reader may answer differently the second time: the
        // directory must fit what the first headers promised).
        const uint32_t body = r.glyphOffset;
        const uint32_t total = r.glyphOffset + r.glyphSize + pfr::kTrailerSize;
        if (body < headerSize || !PlayerWithin(r.logicalOffset, r.logicalSize, headerSize, body - headerSize) ||
            !PlayerWithin(r.physicalOffset, r.physicalSize, headerSize, body - headerSize) ||
            !PlayerWithin(directoryOffset, directorySize, headerSize, body - headerSize) || directorySize < 2 ||
            directorySize - 2 > totals.directoryBytes - directoryUsed)
            return kFpBadResource;
        uint8_t trailer[pfr::kTrailerSize];
        uint8_t countBytes[2];
        if ((result = PlayerRead(r, trailer, pfr::kTrailerSize, total - pfr::kTrailerSize, player->user)) != kFpOk ||
            (result = PlayerRead(r, countBytes, 2, directoryOffset, player->user)) != kFpOk)
            return result;
        if (pfr::Get24(trailer) != total || std::memcmp(trailer + 3, "$PFR$", 5) != 0)
            return kFpBadResource;
        const uint32_t fontCount = pfr::Get16(countBytes);
        if (uint64_t{fontCount} * 5 != directorySize - 2 || fonts + fontCount > 0xFFFF)
            return kFpBadResource;
        r.firstFont = static_cast<uint16_t>(fonts);
        r.fontCount = static_cast<uint16_t>(fontCount);
        result = PlayerRead(r, player->directory + directoryUsed, directorySize - 2, directoryOffset + 2, player->user);
        if (result != kFpOk)
            return result;
        directoryUsed += directorySize - 2;
        fonts += fontCount;
    }
    player->totalFonts = static_cast<uint16_t>(fonts);
    return kFpOk;
}

// The blue values of the current physical font, their scratch copy, the zone table and the
// control value tables of both axes.
int carveScratch(FontPlayer* player, const PlayerResourceTotals& t)
{
    const uint32_t blues = t.largestBlueCount;
    player->physical.blues = static_cast<int16_t*>(PlayerCarve(player, blues * 2));
    player->blueScratch = static_cast<int16_t*>(PlayerCarve(player, blues * 2));
    player->blueCapacity = static_cast<uint8_t>(blues);
    const uint32_t hints = (blues / 2) * 6 + 10u * t.largestXControls + 6 + 10u * t.largestYControls + 6;
    player->hintScratch = static_cast<uint8_t*>(PlayerCarve(player, hints));
    return player->physical.blues && player->blueScratch && player->hintScratch ? kFpOk : kFpNoMemory;
}

// One kind of section of every resource: in place, resident in one buffer, or a shared
// buffer of the largest record for reading on demand.
int loadSection(FontPlayer* player, uint32_t PlayerResourceRecord::*offset, uint32_t PlayerResourceRecord::*size,
                const uint8_t* PlayerResourceRecord::*bytes, bool onDemand, uint32_t buffer, uint64_t sum,
                uint8_t** shared)
{
    *shared = nullptr;
    uint8_t* resident = nullptr;
    uint64_t residentLeft = 0;
    if (onDemand) {
        *shared = static_cast<uint8_t*>(PlayerCarve(player, buffer));
        if (!*shared)
            return kFpNoMemory;
    } else {
        resident = static_cast<uint8_t*>(PlayerCarve(player, static_cast<uint32_t>(sum)));
        if (!resident)
            return kFpNoMemory;
        residentLeft = sum;
    }
    for (uint16_t i = 0; i < player->resourceCount; ++i) {
        PlayerResourceRecord& r = player->resources[i];
        if (r.source.kind == kFpSourceMemory) {
            if (!PlayerWithin(r.*offset, r.*size, 0, r.source.size))
                return kFpBadResource;
            r.*bytes = r.source.base + r.*offset;
        } else if (onDemand) {
            r.*bytes = *shared;
        } else {
            if (r.*size > residentLeft)
                return kFpBadResource;
            const int result = PlayerRead(r, resident, r.*size, r.*offset, player->user);
            if (result != kFpOk)
                return result;
            r.*bytes = resident;
            resident += r.*size;
            residentLeft -= r.*size;
        }
    }
    return kFpOk;
}

} // namespace

int PlayerLoadResources(FontPlayer* player, uint16_t count, const FontResourceSource* sources,
                        const PlayerResourceTotals& totals)
{
    int result = loadDirectories(player, count, sources, totals);
    if (result == kFpOk)
        result = carveScratch(player, totals);
    if (result != kFpOk)
        return result;
    const int plan = PlayerChoosePlan(PlayerFreeBytes(player), totals);
    if (plan < 0)
        return kFpNoMemory;
    player->plan = static_cast<uint16_t>(plan);
    player->logicalCapacity = totals.largestLogical;
    player->physicalCapacity = (plan & kPlanTablesOnDemand) ? totals.largestPhysical + totals.largestBitmapTable
                                                            : totals.largestPhysicalWithTables;
    player->programCapacity = totals.largestProgram;
    player->largestBitmapTable = totals.largestBitmapTable;
    if ((result = loadSection(player, &PlayerResourceRecord::logicalOffset, &PlayerResourceRecord::logicalSize,
                              &PlayerResourceRecord::logical, plan & kPlanLogicalOnDemand, player->logicalCapacity,
                              totals.logicalSum, &player->logicalBuffer)) != kFpOk ||
        (result = loadSection(player, &PlayerResourceRecord::physicalOffset, &PlayerResourceRecord::physicalSize,
                              &PlayerResourceRecord::physical, plan & kPlanPhysicalOnDemand, player->physicalCapacity,
                              totals.physicalSum, &player->physicalBuffer)) != kFpOk ||
        (result = loadSection(player, &PlayerResourceRecord::glyphOffset, &PlayerResourceRecord::glyphSize,
                              &PlayerResourceRecord::glyphs, plan & kPlanProgramsOnDemand, player->programCapacity,
                              totals.programSum, &player->programs)) != kFpOk)
        return result;
    player->current = -1;
    player->physical.resource = -1;
    if (totals.largestPhysical > 0xFFFF)
        player->plan |= kPlanPhysicalSizeHigh;
    if ((result = PlayerBuildNameTable(player)) != kFpOk || (result = PlayerCheckFonts(player)) != kFpOk)
        return result;
    // The scan converters' crossings take what is left.
    const uint32_t left = PlayerFreeBytes(player);
    if (left < 9 + kCrossingEntryBytes + 8)
        return kFpNoMemory;
    const uint32_t capacity = std::min(kMaxCrossings, (left - 9) / kCrossingEntryBytes);
    // One piece, which the outline output's reversing table uses whole instead.
    auto* region = static_cast<uint8_t*>(PlayerCarve(player, capacity * kCrossingEntryBytes, 8));
    if (!region)
        return kFpNoMemory;
    player->crossings.columns = reinterpret_cast<int16_t*>(region);
    player->crossings.links = reinterpret_cast<uint16_t*>(region + 2 * capacity);
    player->crossings.flags = region + 4 * capacity;
    player->crossings.capacity = capacity;
    player->crossings.region = region;
    player->crossings.regionBytes = capacity * kCrossingEntryBytes;
    return kFpOk;
}

int FontPlayerOpen(FontPlayer** out, CharBitmapCache* cache, uint16_t crossingHint, uint16_t count,
                   const FontResourceSource* sources, FontPlayerMemory memory, void* user)
{
    if (!out)
        return kFpBadState;
    *out = nullptr;
    if (count > 0 && !sources)
        return kFpBadState;
    PlayerResourceTotals totals;
    int result = PlayerReadHeaders(crossingHint, count, sources, &totals, user);
    if (result != kFpOk)
        return result;
    uint32_t minimum = 0, comfortable = 0, full = 0;
    if (!PlayerComputeBlockSizes(count, totals, &minimum, &comfortable, &full))
        return kFpNoMemory;
    uint32_t granted = 0;
    void* owned = nullptr;
    void* block = nullptr;
    if (memory) {
        block = memory(minimum, comfortable, full, &granted, user);
    } else {
        block = owned = std::calloc(1, full);
        granted = full;
    }
    FontPlayer* player = nullptr;
    if (!block || granted < minimum || !PlayerLayContext(&player, block, granted)) {
        std::free(owned);
        return kFpNoMemory;
    }
    player->user = user;
    player->owned = owned;
    result = PlayerLoadResources(player, count, sources, totals);
    if (result != kFpOk) {
        // The block keeps a context without the magic.
        std::free(owned);
        return result;
    }
    player->cache = cache;
    if (cache)
        CacheEmpty(cache, 1);
    player->state = kMagic;
    *out = player;
    return kFpOk;
}

int FontPlayerOpenSingle(FontPlayer** out, CharBitmapCache* cache, uint16_t crossingHint, FontPlayerReader reader,
                         FontPlayerMemory memory, void* user)
{
    FontResourceSource source = {};
    source.kind = kFpSourceReader;
    source.reader = reader;
    return FontPlayerOpen(out, cache, crossingHint, 1, &source, memory, user);
}

void FontPlayerClose(FontPlayer* player)
{
    if (FontPlayerIsInvalid(player))
        return;
    player->state = 0;
    std::free(player->owned);
}

bool FontPlayerIsInvalid(const FontPlayer* player)
{
    return !player || (player->state & 0x3FFF) != kMagic;
}
