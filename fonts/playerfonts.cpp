// The font resource player's fonts: logical and physical font records decoded when a font is
// made current (read into their buffers first when they are not resident), the table that
// finds physical fonts by their font id string, derived fonts over every physical font of one
// id, and characters found by code.

#include "fonts/player_internal.h"

#include "fonts/pfrformat.h"
#include "fonts/playercache.h"
#include "fonts/playercursor.h"
#include "fonts/playerscaling.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes of a record: in place in its section, or read into the section's buffer.
int recordBytes(FontPlayer* player, const PlayerResourceRecord& r, uint16_t onDemandBit, const uint8_t* section,
                uint32_t sectionOffset, uint32_t capacity, uint32_t offset, uint32_t size, const uint8_t** out)
{
    if (!(player->plan & onDemandBit) || r.source.kind == kFpSourceMemory) {
        *out = section + (offset - sectionOffset);
        return kFpOk;
    }
    // A record larger than the headers' largest is damage.
    if (size > capacity)
        return kFpBadResource;
    *out = section;
    return PlayerRead(r, const_cast<uint8_t*>(section), size, offset, player->user);
}

int resourceOfFont(const FontPlayer* player, int global)
{
    for (int i = 0; i < player->resourceCount; ++i) {
        const PlayerResourceRecord& r = player->resources[i];
        if (global >= r.firstFont && global - r.firstFont < r.fontCount)
            return i;
    }
    return -1;
}

bool readThickness(PlayerCursor* c, bool twoBytes, int16_t* out)
{
    int32_t wide = 0;
    uint32_t narrow = 0;
    if (twoBytes ? !c->s16(&wide) : !c->u8(&narrow))
        return false;
    *out = static_cast<int16_t>(twoBytes ? wide : static_cast<int32_t>(narrow));
    return true;
}

// The header of a physical font record up to its character records; false when a field
// leaves the record.
bool decodePhysical(FontPlayer* player, const uint8_t* bytes, uint32_t size, PlayerPhysical* f, PlayerCursor* out)
{
    PlayerCursor c(bytes, size);
    uint32_t v = 0, resolution = 0, metrics = 0;
    int32_t s = 0;
    if (!c.u16(&v) || !c.u16(&resolution) || resolution == 0 || !c.u16(&metrics) || metrics == 0)
        return false;
    f->number = static_cast<uint16_t>(v);
    f->outlineResolution = static_cast<uint16_t>(resolution);
    f->metricsResolution = static_cast<uint16_t>(metrics);
    for (int16_t& edge : f->box) {
        if (!c.s16(&s))
            return false;
        edge = static_cast<int16_t>(s);
    }
    if (!c.u8(&v))
        return false;
    f->flags = static_cast<uint8_t>(v);
    f->standardWidth = 0;
    if (!(f->flags & pfr::kPhysProportional)) {
        if (!c.u16(&v))
            return false;
        f->standardWidth = static_cast<int32_t>(v);
    }
    f->fontId = nullptr;
    f->bitmapItem = nullptr;
    f->bitmapItemSize = 0;
    player->plan &= static_cast<uint16_t>(~kPlanHasBitmapSizes);
    if (f->flags & pfr::kPhysExtraItems) {
        uint32_t items = 0;
        if (!c.u8(&items))
            return false;
        for (uint32_t i = 0; i < items; ++i) {
            uint32_t length = 0, type = 0;
            if (!c.u8(&length) || !c.u8(&type) || !c.has(length))
                return false;
            const auto* data = reinterpret_cast<const char*>(c.here());
            if (type == pfr::kItemFontId && length > 0) {
                // The id is used as a string where it lies: it must end inside its item.
                if (memchr(data, 0, length) == nullptr)
                    return false;
                f->fontId = data;
            } else if (type == pfr::kItemBitmapSizes && !f->bitmapItem) {
                f->bitmapItem = c.here();
                f->bitmapItemSize = length;
                player->plan |= kPlanHasBitmapSizes;
            }
            c.skip(length);
        }
    }
    if (!c.u24(&f->auxSize) || !c.has(f->auxSize))
        return false;
    f->aux = c.here();
    c.skip(f->auxSize);
    uint32_t blueCount = 0;
    if (!c.u8(&blueCount) || blueCount > player->blueCapacity || blueCount % 2 != 0)
        return false;
    for (uint32_t i = 0; i < blueCount; ++i) {
        if (!c.s16(&s))
            return false;
        f->blues[i] = static_cast<int16_t>(s);
    }
    f->blueCount = static_cast<uint16_t>(blueCount);
    uint32_t fuzz = 0, scale = 0, stemV = 0, stemH = 0, count = 0;
    if (!c.u8(&fuzz) || !c.u8(&scale) || !c.u16(&stemV) || !c.u16(&stemH) || !c.u16(&count))
        return false;
    f->blueFuzz = static_cast<uint8_t>(fuzz);
    f->blueScale = static_cast<uint8_t>(scale);
    f->stdVerticalStem = static_cast<uint16_t>(stemV);
    f->stdHorizontalStem = static_cast<uint16_t>(stemH);
    f->charCount = static_cast<uint16_t>(count);
    f->recordLength = 4 + (f->flags & pfr::kPhysTwoByteCodes ? 1 : 0) + (f->flags & pfr::kPhysProportional ? 2 : 0) +
                      (f->flags & pfr::kPhysAsciiStored ? 1 : 0) + (f->flags & pfr::kPhysTwoByteSizes ? 1 : 0) +
                      (f->flags & pfr::kPhysThreeByteOffsets ? 1 : 0);
    f->chars = c.here();
    *out = c;
    return c.has(count * f->recordLength);
}

uint16_t codeAt(const PlayerPhysical& f, uint32_t index)
{
    const uint8_t* record = f.chars + index * f.recordLength;
    return static_cast<uint16_t>((f.flags & pfr::kPhysTwoByteCodes) ? pfr::Get16(record) : record[0]);
}

PlayerChar charAt(const PlayerPhysical& f, uint32_t index)
{
    PlayerCursor c(f.chars + index * f.recordLength, f.recordLength);
    uint32_t code = 0, width = 0, ascii = 0, size = 0, offset = 0;
    ((f.flags & pfr::kPhysTwoByteCodes) ? c.u16(&code) : c.u8(&code));
    if (f.flags & pfr::kPhysProportional)
        c.u16(&width);
    if (f.flags & pfr::kPhysAsciiStored)
        c.u8(&ascii);
    ((f.flags & pfr::kPhysTwoByteSizes) ? c.u16(&size) : c.u8(&size));
    ((f.flags & pfr::kPhysThreeByteOffsets) ? c.u24(&offset) : c.u16(&offset));
    const int32_t setWidth = (f.flags & pfr::kPhysProportional) ? static_cast<int16_t>(width) : f.standardWidth;
    return {static_cast<uint16_t>(code), setWidth, size, offset};
}

// Codes ascend strictly and every glyph program lies inside its section.
bool checkChars(const PlayerPhysical& f, uint32_t glyphSize)
{
    for (uint32_t i = 0; i < f.charCount; ++i) {
        const PlayerChar ch = charAt(f, i);
        if (ch.size == 0 || !PlayerWithin(ch.offset, ch.size, 0, glyphSize) || (i > 0 && ch.code <= codeAt(f, i - 1)))
            return false;
    }
    return true;
}

// The bitmap size item and, where they are in memory (or read here alongside the record),
// the character tables after the record.
int loadTables(FontPlayer* player, const PlayerResourceRecord& r, const uint8_t* record, uint32_t offset,
               uint32_t size)
{
    const PlayerPhysical& f = player->physical;
    if (!f.bitmapItem)
        return kFpOk;
    const uint32_t after = offset + size;
    const uint32_t space = r.physicalOffset + r.physicalSize - after;
    const bool onDemand = (player->plan & kPlanPhysicalOnDemand) && r.source.kind != kFpSourceMemory;
    if (!onDemand)
        return PlayerCheckStrikes(f.bitmapItem, f.bitmapItemSize, r.physical + (after - r.physicalOffset), space,
                                  r.glyphSize)
                   ? kFpOk
                   : kFpBadResource;
    if (player->plan & kPlanTablesOnDemand)
        return PlayerCheckStrikes(f.bitmapItem, f.bitmapItemSize, nullptr, space, r.glyphSize) ? kFpOk : kFpBadResource;
    uint32_t setSize = 0;
    if (!PlayerStrikeSetSize(f.bitmapItem, f.bitmapItemSize, &setSize) || setSize > space ||
        setSize > player->physicalCapacity - size)
        return kFpBadResource;
    uint8_t* tables = const_cast<uint8_t*>(record) + size;
    const int result = PlayerRead(r, tables, setSize, after, player->user);
    if (result != kFpOk)
        return result;
    return PlayerCheckStrikes(f.bitmapItem, f.bitmapItemSize, tables, setSize, r.glyphSize) ? kFpOk : kFpBadResource;
}

// The name search: the slot of a font id string (occupied when found, then with its physical
// font current), or kPlayerNone16 when the table is empty.
int findFontName(FontPlayer* player, const char* id, uint32_t* slot, bool* found)
{
    *found = false;
    *slot = kPlayerNone16;
    const uint32_t slots = 4 * player->named;
    if (slots == 0)
        return kFpOk;
    uint32_t sum = 0;
    for (const char* p = id; *p; ++p)
        sum += static_cast<uint8_t>(*p);
    uint32_t h = sum % slots;
    for (uint32_t tries = 0; tries < slots && player->hash[h] != kPlayerNone16; ++tries) {
        const FontNameRecord& name = player->names[player->hash[h]];
        const int result = PlayerLoadPhysicalFont(player, name.resource, name.offset, name.size);
        if (result != kFpOk)
            return result;
        if (player->physical.fontId && std::strcmp(player->physical.fontId, id) == 0) {
            *found = true;
            break;
        }
        h = h == 0 ? slots - 1 : h - 1;
    }
    *slot = h;
    return kFpOk;
}

int loadName(FontPlayer* player, uint16_t index)
{
    const FontNameRecord& name = player->names[index];
    return PlayerLoadPhysicalFont(player, name.resource, name.offset, name.size);
}

// Lower bound of a code in the current physical font: its index, or the count.
uint32_t lowerBound(const PlayerPhysical& f, uint16_t code)
{
    uint32_t lo = 0, hi = f.charCount;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (codeAt(f, mid) < code)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int16_t clampUnits(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

} // namespace

bool PlayerWithin(uint32_t offset, uint32_t size, uint32_t start, uint32_t limit)
{
    return offset >= start && offset - start <= limit && size <= limit - (offset - start);
}

int PlayerLoadLogicalFont(FontPlayer* player, int global)
{
    const int index = resourceOfFont(player, global);
    if (index < 0)
        return kFpBadFont;
    const PlayerResourceRecord& r = player->resources[index];
    const uint8_t* entry = player->directory + 5 * global;
    const uint32_t size = pfr::Get16(entry);
    const uint32_t offset = pfr::Get24(entry + 2);
    if (!PlayerWithin(offset, size, r.logicalOffset, r.logicalSize))
        return kFpBadResource;
    const uint8_t* bytes = nullptr;
    int result = recordBytes(player, r, kPlanLogicalOnDemand, r.logical, r.logicalOffset, player->logicalCapacity,
                             offset, size, &bytes);
    if (result != kFpOk)
        return result;
    PlayerCursor c(bytes, size);
    FontStyleRecord style = {};
    for (int32_t& element : style.matrix) {
        int32_t v = 0;
        if (!c.s24(&v))
            return kFpBadResource;
        element = v * 256; // 1/256 units to 16.16
    }
    uint32_t flags = 0;
    if (!c.u8(&flags))
        return kFpBadResource;
    if (flags & pfr::kLogStroked) {
        style.style = 1;
        style.lineJoin = static_cast<uint16_t>(flags & 3);
        uint32_t miter = 0;
        if (!readThickness(&c, flags & pfr::kLogStrokeTwoBytes, &style.thickness) ||
            (style.lineJoin == 0 && !c.u24(&miter)))
            return kFpBadResource;
        style.miterLimit = static_cast<int32_t>(miter);
    } else if (flags & pfr::kLogEmboldened) {
        style.style = 2;
        if (!readThickness(&c, flags & pfr::kLogBoldTwoBytes, &style.thickness))
            return kFpBadResource;
    }
    if ((flags & 0x40) && !c.skipItems())
        return kFpBadResource;
    uint32_t physicalSize = 0, physicalOffset = 0, high = 0;
    if (!c.u16(&physicalSize) || !c.u24(&physicalOffset) || ((player->plan & kPlanPhysicalSizeHigh) && !c.u8(&high)))
        return kFpBadResource;
    player->style = style;
    player->fontResource = index;
    player->fontPhysicalOffset = physicalOffset;
    player->fontPhysicalSize = physicalSize | high << 16;
    return PlayerLoadPhysicalFont(player, index, physicalOffset, player->fontPhysicalSize);
}

int PlayerLoadPhysicalFont(FontPlayer* player, int resource, uint32_t offset, uint32_t size)
{
    PlayerPhysical& f = player->physical;
    if (f.resource == resource && f.offset == offset && f.size == size)
        return kFpOk;
    if (resource < 0 || resource >= player->resourceCount)
        return kFpBadResource;
    const PlayerResourceRecord& r = player->resources[resource];
    if (!PlayerWithin(offset, size, r.physicalOffset, r.physicalSize))
        return kFpBadResource;
    // A load that fails leaves no font current.
    f.resource = -1;
    const uint8_t* bytes = nullptr;
    int result = recordBytes(player, r, kPlanPhysicalOnDemand, r.physical, r.physicalOffset, player->physicalCapacity,
                             offset, size, &bytes);
    if (result != kFpOk)
        return result;
    PlayerCursor rest(bytes, 0);
    if (!decodePhysical(player, bytes, size, &f, &rest) || !checkChars(f, r.glyphSize))
        return kFpBadResource;
    if ((result = loadTables(player, r, bytes, offset, size)) != kFpOk)
        return result;
    f.resource = resource;
    f.offset = offset;
    f.size = size;
    return kFpOk;
}

int PlayerReloadFont(FontPlayer* player)
{
    if (player->currentDerived)
        return loadName(player, player->currentDerived->first);
    return PlayerLoadPhysicalFont(player, player->fontResource, player->fontPhysicalOffset, player->fontPhysicalSize);
}

int PlayerBuildNameTable(FontPlayer* player)
{
    const uint32_t named = player->named;
    player->names = static_cast<FontNameRecord*>(
        PlayerCarve(player, named * static_cast<uint32_t>(sizeof(FontNameRecord)), alignof(FontNameRecord)));
    player->hash = static_cast<uint16_t*>(PlayerCarve(player, 4 * named * 2));
    player->derived = static_cast<DerivedFontSlot*>(PlayerCarve(
        player, kPlayerDerivedSlots * static_cast<uint32_t>(sizeof(DerivedFontSlot)), alignof(DerivedFontSlot)));
    if (!player->names || !player->hash || !player->derived)
        return kFpNoMemory;
    std::fill(player->hash, player->hash + 4 * named, kPlayerNone16);
    for (int i = 0; i < kPlayerDerivedSlots; ++i)
        player->derived[i].number = kPlayerNone16;
    player->liveDerived = 0;
    player->nextDerived = player->totalFonts;
    uint32_t base = 0;
    for (int index = 0; index < player->resourceCount; ++index) {
        const PlayerResourceRecord& r = player->resources[index];
        for (int font = r.firstFont; r.named > 0 && font < r.firstFont + r.fontCount; ++font) {
            int result = PlayerLoadLogicalFont(player, font);
            if (result != kFpOk)
                return result;
            const PlayerPhysical& f = player->physical;
            // The reference number indexes this resource's share of the name records.
            if (f.number >= r.named)
                return kFpBadResource;
            const uint32_t at = base + f.number;
            FontNameRecord& name = player->names[at];
            if (!f.fontId || name.size != 0)
                continue;
            name = {static_cast<uint16_t>(index), kPlayerNone16, f.offset, f.size};
            char id[256];
            const size_t length = strnlen(f.fontId, sizeof id - 1);
            std::memcpy(id, f.fontId, length);
            id[length] = '\0';
            uint32_t slot = 0;
            bool found = false;
            if ((result = findFontName(player, id, &slot, &found)) != kFpOk)
                return result;
            if (slot == kPlayerNone16)
                return kFpBadResource;
            name.next = player->hash[slot];
            player->hash[slot] = static_cast<uint16_t>(at);
        }
        base += r.named;
    }
    player->current = -1;
    return kFpOk;
}

int PlayerCheckFonts(FontPlayer* player)
{
    for (int font = 0; font < player->totalFonts; ++font) {
        const int result = PlayerLoadLogicalFont(player, font);
        if (result != kFpOk)
            return result;
    }
    player->current = -1;
    player->fontResource = -1;
    return kFpOk;
}

int PlayerFindCharInChain(FontPlayer* player, const DerivedFontSlot& slot, uint16_t* code, PlayerChar* out)
{
    uint16_t best = kPlayerNone16;
    uint32_t bestCode = 0x10000;
    uint32_t walked = 0;
    for (uint16_t at = slot.first; at != kPlayerNone16 && walked <= player->named; at = player->names[at].next, ++walked) {
        const int result = loadName(player, at);
        if (result != kFpOk)
            return result;
        const PlayerPhysical& f = player->physical;
        const uint32_t index = lowerBound(f, *code);
        if (index >= f.charCount)
            continue;
        const uint16_t found = codeAt(f, index);
        if (found == *code) {
            *out = charAt(f, index);
            return 0;
        }
        if (found < bestCode) {
            bestCode = found;
            best = at;
        }
    }
    if (best == kPlayerNone16)
        return -2;
    const int result = loadName(player, best);
    if (result != kFpOk)
        return result;
    *code = static_cast<uint16_t>(bestCode);
    *out = charAt(player->physical, lowerBound(player->physical, *code));
    return -1;
}

int PlayerFindChar(FontPlayer* player, uint16_t code, PlayerChar* out)
{
    if (player->currentDerived) {
        uint16_t wanted = code;
        const int found = PlayerFindCharInChain(player, *player->currentDerived, &wanted, out);
        return found == 0 ? kFpOk : found < 0 ? kFpNoChar : found;
    }
    const int result = PlayerReloadFont(player);
    if (result != kFpOk)
        return result;
    const PlayerPhysical& f = player->physical;
    const uint32_t index = lowerBound(f, code);
    if (index >= f.charCount || codeAt(f, index) != code)
        return kFpNoChar;
    *out = charAt(f, index);
    return kFpOk;
}

DerivedFontSlot* PlayerDerivedSlot(FontPlayer* player, int number)
{
    if (number < player->totalFonts || number >= kPlayerNone16)
        return nullptr;
    DerivedFontSlot* slot = &player->derived[number % kPlayerDerivedSlots];
    return slot->number == number ? slot : nullptr;
}

int PlayerFindStrike(FontPlayer* player, const PlayerScaling& scaling, PlayerStrike* out)
{
    const PlayerPhysical& f = player->physical;
    if (f.resource < 0 || !PlayerSelectStrike(f.bitmapItem, f.bitmapItemSize, scaling, out))
        return kFpNoChar;
    const PlayerResourceRecord& r = player->resources[f.resource];
    const uint32_t after = f.offset + f.size;
    const bool onDemand = (player->plan & kPlanPhysicalOnDemand) && r.source.kind != kFpSourceMemory;
    if (!onDemand) {
        out->table = r.physical + (after - r.physicalOffset) + out->tableOffset;
        return kFpOk;
    }
    uint8_t* tables = player->physicalBuffer + f.size;
    if (!(player->plan & kPlanTablesOnDemand)) {
        out->table = tables + out->tableOffset;
        return kFpOk;
    }
    // One table at a time after the record (checked against the section when the font was
    // loaded; its contents are checked as they arrive).
    if (out->tableSize > player->physicalCapacity - f.size)
        return kFpBadResource;
    const int result = PlayerRead(r, tables, out->tableSize, after + out->tableOffset, player->user);
    if (result != kFpOk)
        return result;
    out->table = tables;
    return PlayerCheckStrikeTable(*out, r.glyphSize) ? kFpOk : kFpBadResource;
}

// ---------------------------------------------------------------------------------------------
// Derived fonts

int FontPlayerCreateDerivedFont(FontPlayer* player, const char* fontId, uint16_t size, const FontStyleRecord* style,
                                int* number)
{
    if (FontPlayerIsInvalid(player) || !fontId || !style || !number || size == 0)
        return kFpBadState;
    *number = -1;
    if (player->liveDerived >= kPlayerMaxDerived)
        return kFpNoDerivedSlot;
    uint32_t hashSlot = 0;
    bool found = false;
    int result = findFontName(player, fontId, &hashSlot, &found);
    if (result != kFpOk)
        return result;
    if (!found)
        return kFpNoFontName;
    // Numbers follow the logical fonts; a number whose slot is taken is passed over.
    DerivedFontSlot* slot = nullptr;
    uint32_t taken = 0;
    while (!slot) {
        taken = player->nextDerived++;
        if (taken >= kPlayerNone16) {
            if (player->cache)
                CacheEmpty(player->cache, CacheBitsPerPixel(player->cache));
            player->nextDerived = player->totalFonts + 1u;
            taken = player->totalFonts;
            if (taken >= kPlayerNone16)
                return kFpNoDerivedSlot;
        }
        if (player->derived[taken % kPlayerDerivedSlots].number == kPlayerNone16)
            slot = &player->derived[taken % kPlayerDerivedSlots];
    }
    const PlayerPhysical& f = player->physical;
    DerivedFontSlot filled = {};
    filled.number = static_cast<uint16_t>(taken);
    filled.first = player->hash[hashSlot];
    std::copy(f.box, f.box + 4, filled.box);
    filled.outlineResolution = f.outlineResolution;
    filled.style = *style;
    // The thickness is given at the size; the outlines are in outline units.
    const int64_t ratio = ((int64_t{f.outlineResolution} << 16) + size / 2) / size;
    const auto scaled = [ratio](int16_t thickness) {
        return clampUnits((int64_t{thickness} * ratio + 0x8000) >> 16);
    };
    switch (style->style) {
    case 0: break;
    case 1:
        if (style->lineJoin > 2)
            return kFpBadJoin;
        filled.style.thickness = scaled(style->thickness);
        filled.style.miterLimit = std::clamp<int32_t>(style->miterLimit, 0x10000, 0x1000000);
        break;
    case 2: filled.style.thickness = scaled(style->thickness); break;
    default: return kFpBadStyle;
    }
    // The box over the chain in the first font's units, and its distinct codes.
    const uint32_t resolution = f.outlineResolution;
    uint32_t walked = 0;
    for (uint16_t at = player->names[filled.first].next; at != kPlayerNone16 && walked <= player->named;
         at = player->names[at].next, ++walked) {
        if ((result = loadName(player, at)) != kFpOk)
            return result;
        const PlayerPhysical& other = player->physical;
        const int64_t d = int64_t{resolution} * 65536 / other.outlineResolution;
        for (int i = 0; i < 4; ++i) {
            const int16_t edge = clampUnits((d * other.box[i] + 0x8000) >> 16);
            filled.box[i] = i < 2 ? std::min(filled.box[i], edge) : std::max(filled.box[i], edge);
        }
    }
    if (walked == 0) {
        filled.charCount = player->physical.charCount;
    } else {
        uint32_t count = 0;
        PlayerChar ch = {};
        for (uint32_t code = 0; code <= 0xFFFF; ++code) {
            uint16_t at = static_cast<uint16_t>(code);
            const int hit = PlayerFindCharInChain(player, filled, &at, &ch);
            if (hit > 0)
                return hit;
            if (hit == -2)
                break;
            ++count;
            code = at;
        }
        filled.charCount = static_cast<uint16_t>(std::min<uint32_t>(count, 0xFFFF));
    }
    *slot = filled;
    ++player->liveDerived;
    if (!player->currentDerived && player->fontResource >= 0 && (result = PlayerReloadFont(player)) != kFpOk)
        return result;
    *number = taken;
    return kFpOk;
}

int FontPlayerDeleteDerivedFont(FontPlayer* player, int number)
{
    if (FontPlayerIsInvalid(player))
        return kFpBadState;
    DerivedFontSlot* slot = PlayerDerivedSlot(player, number);
    if (!slot)
        return kFpBadFont;
    slot->number = kPlayerNone16;
    --player->liveDerived;
    if (player->loaded == number) {
        player->currentDerived = nullptr;
        player->current = player->loaded = -1;
        player->fontResource = -1;
        player->fontSet = false;
    }
    return kFpOk;
}

int FontPlayerGetDerivedFontCount(const FontPlayer* player)
{
    return FontPlayerIsInvalid(player) ? 0 : player->liveDerived;
}

int FontPlayerGetDerivedFont(const FontPlayer* player, int index)
{
    if (FontPlayerIsInvalid(player) || index < 0 || index >= player->liveDerived)
        return -1;
    // Oldest first: numbers are handed out in turn.
    int numbers[kPlayerDerivedSlots];
    int live = 0;
    for (int i = 0; i < kPlayerDerivedSlots; ++i)
        if (player->derived[i].number != kPlayerNone16)
            numbers[live++] = player->derived[i].number;
    std::sort(numbers, numbers + live);
    return index < live ? numbers[index] : -1;
}
