// The font resource player: opening checks every structure of the resources up front; glyph
// programs are decoded on demand with a bounds check before every read, hinted for the size
// (fonts/playerglyph.h), flattened and scan converted at pixel centres.

#include "fonts/fontplayer.h"

#include "fonts/pfrformat.h"
#include "fonts/player_internal.h"
#include "fonts/playerbitmaps.h"
#include "fonts/playercache.h"
#include "fonts/playercrossings.h"
#include "fonts/playercursor.h"
#include "fonts/playerfilters.h"
#include "fonts/playerglyph.h"
#include "fonts/playeroutline.h"
#include "fonts/playerraster.h"
#include "fonts/playerscaling.h"

#include <algorithm>
#include <cstring>

namespace {

bool valid(const FontPlayer* player)
{
    return !FontPlayerIsInvalid(player);
}

bool ready(const FontPlayer* player)
{
    return valid(player) && player->fontSet && player->outputSet;
}

const PlayerPhysical& currentPhysical(const FontPlayer* player)
{
    return player->physical;
}

// ---------------------------------------------------------------------------------------------
// Output

int16_t clamp16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// How far the current font's stroked and emboldened outlines reach beyond its box.
int32_t styleGrowth(const FontPlayer* player)
{
    const FontStyleRecord& style = player->style;
    return PlayerStyleGrowth(style.style, style.thickness, style.lineJoin, style.miterLimit,
                             currentPhysical(player).outlineResolution);
}

// The box the size is worked out for, in the current physical font's outline units: its own,
// or a derived font's over its whole chain (kept in its first font's units), so that every
// character of a derived font meets the same clip windows and cache decision.
void scalingBox(const FontPlayer* player, int16_t box[4])
{
    const PlayerPhysical& font = currentPhysical(player);
    const DerivedFontSlot* slot = player->currentDerived;
    if (!slot) {
        std::copy(font.box, font.box + 4, box);
        return;
    }
    const int64_t from = std::max<uint16_t>(slot->outlineResolution, 1);
    const int64_t g = ((int64_t{font.outlineResolution} << 16) + from / 2) / from;
    for (int i = 0; i < 4; ++i)
        box[i] = clamp16((slot->box[i] * g + 0x8000) >> 16);
}

// The scaling of the current font at a font matrix and an output matrix.
PlayerScaling scalingFor(const FontPlayer* player, const int32_t fontMatrix[4], const int32_t outputMatrix[4])
{
    int16_t box[4];
    scalingBox(player, box);
    PlayerScaling scaling;
    PlayerDeriveScaling(fontMatrix, outputMatrix, currentPhysical(player).outlineResolution, box, styleGrowth(player),
                        &scaling);
    return scaling;
}

// The scaling of the current font at the stored output matrix. Outlines are handed over at
// the output matrix alone: the font's matrix does not shape them.
PlayerScaling currentScaling(const FontPlayer* player)
{
    static const int32_t identity[4] = {0x10000, 0, 0, 0x10000};
    return scalingFor(player, player->output.kind == kFpOutputOutline ? identity : player->style.matrix,
                      player->output.matrix);
}

// The current font's device box at the scaling (sub-pixel units, y up).
void fontDeviceBox(const FontPlayer* player, const PlayerScaling& scaling, int32_t box[4])
{
    int16_t fontBox[4];
    scalingBox(player, fontBox);
    PlayerDeviceBox(scaling, fontBox, styleGrowth(player), box);
}


// How much wider stroked and emboldened characters are than plain ones, in outline units.
int32_t styleExtra(const FontPlayer* player)
{
    const FontStyleRecord& style = player->style;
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
    *x = PlayerSubPixelsToFixed(scaling, e.x);
    *y = PlayerNegate(PlayerSubPixelsToFixed(scaling, e.y));
}

// Moves the pen by the character's escapement.
void advancePen(const FontPlayer* player, const PlayerScaling& scaling, const PlayerChar& ch, int32_t* x, int32_t* y)
{
    int32_t ex = 0, ey = 0;
    escapement(player, scaling, ch, &ex, &ey);
    *x = PlayerAdd(*x, ex);
    *y = PlayerAdd(*y, ey);
}

// The glyph programs of the current physical font's resource: in place, or read on demand into
// the buffer in the caller's block, the elements of a compound glyph after the glyph's own.
class ResourcePrograms : public PlayerPrograms {
public:
    explicit ResourcePrograms(const FontPlayer* player)
        : m_player(const_cast<FontPlayer*>(player)),
          m_resource(player->resources[static_cast<size_t>(player->physical.resource)])
    {
    }
    const uint8_t* Fetch(uint32_t offset, uint32_t size, bool element, int* result) override
    {
        *result = kFpBadGlyph;
        if (!PlayerWithin(offset, size, 0, m_resource.glyphSize))
            return nullptr;
        if (!(m_player->plan & kPlanProgramsOnDemand) || m_resource.source.kind == kFpSourceMemory)
            return m_resource.glyphs + offset;
        // A program larger than the resources' largest is damage.
        const uint32_t at = element ? m_player->programsHeld : 0;
        if (size > m_player->programCapacity - std::min(at, m_player->programCapacity))
            return nullptr;
        uint8_t* to = m_player->programs + at;
        const int read = PlayerRead(m_resource, to, size, m_resource.glyphOffset + offset, m_player->user);
        if (read != kFpOk) {
            *result = read;
            return nullptr;
        }
        m_player->programsHeld = at + size;
        return to;
    }

private:
    FontPlayer* m_player;
    const PlayerResourceRecord& m_resource;
};

// Decodes a character of the current font at a scaling, hinted for it, into a table.
int decodeChar(const FontPlayer* player, const PlayerChar& ch, const PlayerScaling& scaling, OutputMethodTable* out,
               int32_t* hintShift)
{
    const PlayerPhysical& font = currentPhysical(player);
    const PlayerFontHints fontHints = {font.blues,          static_cast<int>(font.blueCount),    font.blueFuzz,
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
    const FontStyleRecord& style = player->style;
    const bool emboldened = style.style == 2;
    if (style.style != 1 && !emboldened) {
        PlayerStartTable(out, scaling, false);
        return decodeChar(player, ch, scaling, out, hintShift);
    }
    PlayerOutlineFilter filter(scaling, style, out);
    PlayerStartTable(&filter, scaling, emboldened);
    return decodeChar(player, ch, scaling, &filter, hintShift);
}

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

// A bitmap character: the glyph rasterised on the whole-pixel grid of its origin, so that
// stems snapped to the grid stay on it, and handed to the device with that origin moved by the
// hint shift.
int renderBitmap(const FontPlayer* player, const PlayerChar& ch, const PlayerScaling& scaling, PlayerBitmapDevice* device)
{
    int32_t hintShift = 0;
    PlayerRasterFrame frame = {0, 0, &hintShift};
    escapement(player, scaling, ch, &frame.escapementX, &frame.escapementY);
    // A plain black-and-white character at a size the font has a strike for is copied.
    if (player->output.kind == kFpOutputBitmap && player->style.style == 0) {
        const PlayerPhysical& font = currentPhysical(player);
        PlayerStrike strike = {};
        const int found = PlayerFindStrike(const_cast<FontPlayer*>(player), scaling, &strike);
        if (found != kFpOk && found != kFpNoChar)
            return found;
        if (found == kFpOk) {
            const PlayerResourceRecord& resource = player->resources[static_cast<size_t>(font.resource)];
            ResourcePrograms programs(player);
            const int stored = PlayerRenderBitmapChar(strike, ch.code, &programs, resource.flags, scaling, (font.flags & pfr::kPhysVertical) != 0,
                                                      frame.escapementX, frame.escapementY, device);
            if (stored != kFpNoChar)
                return stored;
        }
    }
    PlayerRasterTable table(player->crossings, scaling,
                            player->output.kind == kFpOutputGrey ? player->output.bitsPerPixel : 1, frame, device);
    const int decoded = decodeStyled(player, ch, scaling, &table, &hintShift);
    return table.Finish(decoded);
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

// The cache entry of a character: found and made the newest, or rendered into the cache.
// Null with *status saying why when none could be had.
CacheEntry* lookUp(FontPlayer* player, const PlayerChar& ch, uint16_t code, const PlayerScaling& scaling, int* status)
{
    CharBitmapCache* cache = player->cache;
    *status = kFpOk;
    if (CacheEntry* entry = CacheFind(cache, player->cacheKey, code)) {
        CacheTouch(cache, entry);
        return entry;
    }
    CacheBitmapDevice device(cache);
    *status = renderBitmap(player, ch, scaling, &device);
    if (*status != kFpOk)
        return nullptr;
    CacheEntry* entry = device.Enter(player->cacheKey, code);
    if (!entry)
        *status = kFpNoChar;
    return entry;
}

// A bitmap character through the cache: drawn from its entry, entered first when absent; one
// that cannot be seen only advances by its entry's escapement.
int renderCached(FontPlayer* player, const PlayerChar& ch, uint16_t code, const PlayerScaling& scaling, bool visible,
                 int32_t* x, int32_t* y)
{
    int status = kFpOk;
    const CacheEntry* entry = lookUp(player, ch, code, scaling, &status);
    if (!entry)
        return status;
    if (visible && player->output.putCachedBitmap)
        player->output.putCachedBitmap(packed(placed(entry->left, *x), placed(entry->top, *y)),
                                       packed(entry->width, entry->height), CacheRows(entry), player->user);
    *x = PlayerAdd(*x, entry->escapementX);
    *y = PlayerAdd(*y, entry->escapementY);
    return kFpOk;
}

} // namespace

int FontPlayerSelectResource(FontPlayer* player, int index)
{
    if (!valid(player))
        return kFpBadState;
    if (index >= player->resourceCount || index < -1)
        return kFpBadResourceIndex;
    player->scope = index;
    player->fontSet = false;
    return kFpOk;
}

int FontPlayerGetFontCount(const FontPlayer* player)
{
    if (!valid(player))
        return 0;
    return player->scope < 0 ? player->totalFonts : player->resources[player->scope].fontCount;
}

int FontPlayerSetFont(FontPlayer* player, int font)
{
    if (!valid(player))
        return kFpBadState;
    if (font < 0)
        return kFpBadFont;
    DerivedFontSlot* slot = nullptr;
    int key = font;
    if (font >= FontPlayerGetFontCount(player)) {
        slot = PlayerDerivedSlot(player, font);
        if (!slot)
            return kFpBadFont;
    } else {
        key = player->scope < 0 ? font : player->resources[player->scope].firstFont + font;
    }
    // The current font keeps its record, and with it a style set on it.
    if (key != player->loaded) {
        // A failed load leaves no font current.
        player->current = player->loaded = -1;
        player->currentDerived = nullptr;
        player->fontResource = -1;
        player->fontSet = false;
        if (slot) {
            player->currentDerived = slot;
            player->style = slot->style;
        } else {
            const int result = PlayerLoadLogicalFont(player, key);
            if (result != kFpOk)
                return result;
        }
        player->cacheKey = static_cast<uint16_t>(key);
        player->loaded = key;
    }
    player->current = font;
    player->fontSet = true;
    return kFpOk;
}

int FontPlayerSetCacheFormat(FontPlayer* player, int enabled, int minimumCount, int inkIsOne, int alignment,
                             int topFirst)
{
    if (!valid(player))
        return kFpBadState;
    return CacheSetFormat(player->cache, enabled, minimumCount, inkIsOne, alignment, topFirst);
}

namespace {

// Stroked and emboldened fonts: stems of the stroke's thickness (or widened by the bold one),
// a box grown by half the thickness times the miter limit and one, and the blue values above
// the bottom zone raised by the thickness (in the scratch copy).
void styleSpecs(FontPlayer* player, FontSpecs* specs)
{
    const FontStyleRecord& style = player->style;
    if (style.style != 1 && style.style != 2)
        return;
    const int32_t t = style.thickness;
    const int64_t miter = style.style == 2 ? 4 << 16 : style.miterLimit;
    const auto stem = [&](uint16_t width) {
        return static_cast<uint16_t>(std::clamp<int32_t>(style.style == 1 ? t : width + t, 0, UINT16_MAX));
    };
    specs->stdVerticalStem = stem(specs->stdVerticalStem);
    specs->stdHorizontalStem = stem(specs->stdHorizontalStem);
    const int64_t d = (int64_t{t} * (miter + 0x10000) + 0x1FFFF) >> 17;
    for (int i = 0; i < 4; ++i)
        specs->box[i] = clamp16(i < 2 ? specs->box[i] - d : specs->box[i] + d);
    for (uint16_t i = 0; i < specs->blueCount; ++i)
        player->blueScratch[i] = i < 2 ? specs->blueValues[i] : clamp16(int64_t{specs->blueValues[i]} + t);
    specs->blueValues = player->blueScratch;
}

} // namespace

int FontPlayerGetFontSpecs(FontPlayer* player, uint16_t* physicalId, FontSpecs* specs, FontStyleRecord* style)
{
    if (!valid(player) || !player->fontSet)
        return kFpBadState;
    const int loaded = PlayerReloadFont(player);
    if (loaded != kFpOk)
        return loaded;
    const PlayerPhysical& font = currentPhysical(player);
    // Physical fonts are told apart across resources: a logical font's is its reference number
    // after the first logical font number of its resource (when every resource is in scope), a
    // derived font's the global number of the first physical font of its chain.
    if (physicalId) {
        if (const DerivedFontSlot* slot = player->currentDerived)
            *physicalId = slot->first;
        else
            *physicalId = static_cast<uint16_t>(
                font.number + (player->scope < 0 ? player->resources[static_cast<size_t>(font.resource)].firstFont : 0));
    }
    if (specs) {
        *specs = FontSpecs{};
        specs->outlineResolution = font.outlineResolution;
        specs->metricsResolution = font.metricsResolution;
        specs->auxData = font.aux;
        specs->auxSize = font.auxSize;
        specs->blueValues = font.blues;
        specs->blueCount = font.blueCount;
        specs->blueFuzz = font.blueFuzz;
        specs->blueScale = font.blueScale;
        specs->stdVerticalStem = font.stdVerticalStem;
        specs->stdHorizontalStem = font.stdHorizontalStem;
        specs->fontId = font.fontId;
        std::copy(font.box, font.box + 4, specs->box);
        specs->charCount = font.charCount;
        // A derived font spans every physical font of its id.
        if (const DerivedFontSlot* slot = player->currentDerived) {
            std::copy(slot->box, slot->box + 4, specs->box);
            specs->charCount = slot->charCount;
        }
        styleSpecs(player, specs);
    }
    if (style)
        *style = player->style;
    return kFpOk;
}

int FontPlayerListChars(FontPlayer* player, int (*callback)(FontPlayer*, uint16_t code, void* user))
{
    if (!valid(player) || !player->fontSet || !callback)
        return kFpBadState;
    if (const DerivedFontSlot* slot = player->currentDerived) {
        PlayerChar ch = {};
        for (uint32_t code = 0; code <= 0xFFFF; ++code) {
            uint16_t at = static_cast<uint16_t>(code);
            const int found = PlayerFindCharInChain(player, *slot, &at, &ch);
            if (found == -2)
                return kFpOk;
            if (found > 0)
                return found;
            if (callback(player, at, player->user) != 0)
                return kFpStopped;
            code = at;
        }
        return kFpOk;
    }
    // The callback may make another font current: the font is made current again each time.
    for (uint32_t i = 0;; ++i) {
        const int loaded = PlayerReloadFont(player);
        if (loaded != kFpOk)
            return loaded;
        const PlayerPhysical& font = currentPhysical(player);
        if (i >= font.charCount)
            return kFpOk;
        const uint8_t* record = font.chars + i * font.recordLength;
        const uint16_t code = static_cast<uint16_t>((font.flags & pfr::kPhysTwoByteCodes) ? pfr::Get16(record) : record[0]);
        if (callback(player, code, player->user) != 0)
            return kFpStopped;
    }
}

int FontPlayerGetCharMetrics(FontPlayer* player, uint16_t code, CharMetrics* metrics)
{
    if (!valid(player) || !player->fontSet || !metrics)
        return kFpBadState;
    PlayerChar found = {};
    const int looked = PlayerFindChar(player, code, &found);
    if (looked != kFpOk)
        return looked;
    const PlayerChar* ch = &found;
    const PlayerPhysical& font = currentPhysical(player);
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
    auto units16 = [&](int32_t v) { return clamp16((int64_t{PlayerSubPixelsToFixed(scaling, v)} + 0x8000) >> 16); };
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
    if (accepted.kind == kFpOutputGrey && (accepted.bitsPerPixel < 1 || accepted.bitsPerPixel > 8))
        return kFpBadDepth;
    if (accepted.kind == kFpOutputGrey && accepted.bitsPerPixel == 1)
        accepted.kind = kFpOutputBitmap;
    if (accepted.kind != kFpOutputBitmap && accepted.kind != kFpOutputOutline && accepted.kind != kFpOutputGrey)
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
    player->style = *style;
    // Cached bitmaps of this font were drawn at its old style.
    if (player->cache)
        CacheEmpty(player->cache, CacheBitsPerPixel(player->cache));
    return kFpOk;
}

namespace {

// A character drawn or measured from the pen at (x, y): the player must be ready and the pen
// given.
int findAtPen(FontPlayer* player, uint16_t code, const int32_t* x, const int32_t* y, PlayerChar* found)
{
    if (!ready(player) || !x || !y)
        return kFpBadState;
    return PlayerFindChar(player, code, found);
}

} // namespace

int FontPlayerRenderChar(FontPlayer* player, uint16_t code, int32_t* x, int32_t* y)
{
    PlayerChar found = {};
    const int looked = findAtPen(player, code, x, y, &found);
    if (looked != kFpOk)
        return looked;
    const PlayerChar* ch = &found;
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
    PlayerPathTable table(player->output, player->user, scaling, *x, *y,
                          reinterpret_cast<PlayerPathEntry*>(player->crossings.region),
                          player->crossings.regionBytes / sizeof(PlayerPathEntry));
    int32_t hintShift = 0;
    int drawn = decodeStyled(player, *ch, scaling, &table, &hintShift);
    if (drawn == kFpOk && !table.Complete())
        drawn = kFpNoMemory;
    if (drawn == kFpOk)
        advancePen(player, scaling, *ch, x, y);
    return drawn;
}

int FontPlayerGetCharAdvance(FontPlayer* player, uint16_t code, int32_t* x, int32_t* y)
{
    PlayerChar found = {};
    const int looked = findAtPen(player, code, x, y, &found);
    if (looked != kFpOk)
        return looked;
    const PlayerChar* ch = &found;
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

const CacheEntry* CacheLookUp(FontPlayer* player, uint16_t code)
{
    PlayerChar ch = {};
    if (!ready(player) || player->output.kind == kFpOutputOutline || PlayerFindChar(player, code, &ch) != kFpOk)
        return nullptr;
    const PlayerScaling scaling = currentScaling(player);
    int32_t box[4];
    fontDeviceBox(player, scaling, box);
    if (!useCache(player, scaling, box))
        return nullptr;
    int status = kFpOk;
    return lookUp(player, ch, code, scaling, &status);
}

int FontPlayerGetCharBox(FontPlayer* player, uint16_t code, int32_t box[4])
{
    if (!ready(player) || !box)
        return kFpBadState;
    PlayerChar ch = {};
    const int looked = PlayerFindChar(player, code, &ch);
    if (looked != kFpOk)
        return looked;
    const PlayerScaling scaling = currentScaling(player);
    BoxTable table;
    int32_t hintShift = 0;
    const int decoded = decodeStyled(player, ch, scaling, &table, &hintShift);
    if (decoded != kFpOk)
        return decoded;
    int32_t device[4];
    table.box(device);
    box[0] = PlayerSubPixelsToFixed(scaling, device[0]);
    box[1] = PlayerNegate(PlayerSubPixelsToFixed(scaling, device[3]));
    box[2] = PlayerSubPixelsToFixed(scaling, device[2]);
    box[3] = PlayerNegate(PlayerSubPixelsToFixed(scaling, device[1]));
    return kFpOk;
}

int FontPlayerTransformVector(FontPlayer* player, int32_t dx, int32_t dy, int32_t* x, int32_t* y)
{
    if (!ready(player) || !x || !y)
        return kFpBadState;
    const int loaded = PlayerReloadFont(player);
    if (loaded != kFpOk)
        return loaded;
    const PlayerScaling scaling = currentScaling(player);
    // Pixels per outline unit, 16.16, rounded.
    const int64_t res = scaling.resolution;
    int64_t t[4];
    for (int i = 0; i < 4; ++i)
        t[i] = (int64_t{scaling.composed[i]} + (scaling.composed[i] < 0 ? -res / 2 : res / 2)) / res;
    auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    *x = held(dx * t[0] + dy * t[2]);
    *y = held(-(dx * t[1] + dy * t[3]));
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
    // A length of 0 ends the string at its zero code; a given length ends it before its end is
    // read past.
    for (int i = 0; length == 0 || i < length; ++i) {
        const uint16_t code = (flags & kFpString16) ? wide[i] : narrow[i];
        if (length == 0 && code == 0)
            return kFpOk;
        const int result = step(player, code, x, y);
        if (result != kFpOk)
            return result;
        if (flags & kFpStringRoundX)
            *x = static_cast<int32_t>((static_cast<uint32_t>(*x) + 0x8000) & 0xFFFF0000u);
        if (flags & kFpStringRoundY)
            *y = static_cast<int32_t>((static_cast<uint32_t>(*y) + 0x8000) & 0xFFFF0000u);
    }
    return kFpOk;
}

} // namespace

int FontPlayerRenderString(FontPlayer* player, int flags, const void* codes, int length, int32_t* x, int32_t* y)
{
    // A horizontal line of bitmaps above or below the clip is not drawn at all.
    if (ready(player) && x && y && player->output.kind != kFpOutputOutline) {
        // Another font's record may have been read since (a derived font's look-ups).
        const int loaded = PlayerReloadFont(player);
        if (loaded != kFpOk)
            return loaded;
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
