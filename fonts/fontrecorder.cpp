// The font recorder: characters drawn into it are kept as contours and encoded as glyph program
// strings when they are complete; the resource is written at the end (recorderwrite.cpp).

#include "fonts/fontrecorder.h"

#include "fonts/recorder_internal.h"
#include "fonts/recorderrecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

using recorder::CharNode;
using recorder::LogicalRec;
using recorder::PhysicalRec;
using recorder::RecPoint;

namespace {

constexpr uint32_t kSignature = 0xA5B;
constexpr size_t kMaxFontId = 254;
constexpr uint8_t kDefaultBlueScale = 44;

// The smallest distance between the two edges of a stem: one percent of the em.
int32_t onePercentOf(uint16_t resolution)
{
    return (resolution * 655 + 0x8000) >> 16;
}

// How far a fitted curve may stray from the points it replaces: 0.4 % of the em.
double fittingTolerance(uint16_t resolution)
{
    return resolution * 262.0 / 65536;
}

// The highest bottom edge still taken as standing on the baseline.
int32_t baselineLimitOf(uint16_t resolution)
{
    return (resolution * 350 + 0x8000) >> 16;
}

bool usable(const FontRecorder* recorder)
{
    return recorder && recorder->signature == kSignature;
}

// ---------------------------------------------------------------------------------------------
// Drawing calls

// The contour being drawn, its points in the lower area right behind its head.
class DrawnContour : public recorder::ContourPoints {
public:
    explicit DrawnContour(FontRecorder* recorder) : m_recorder(recorder) {}

    size_t size() const override { return head()->count; }

    RecPoint at(size_t i) const override
    {
        const recorder::ContourPoint& p = points()[i];
        return {p.x, p.y, p.control != 0, p.flags};
    }

    // The contour is the last thing in the lower area: its points grow at the low pointer.
    bool append(const RecPoint& p) override
    {
        const ArenaRef ref = ArenaTakeLow(&m_recorder->arena, sizeof(recorder::ContourPoint), false);
        if (!ref)
            return false;
        *ArenaAt<recorder::ContourPoint>(m_recorder->arena, ref) = {p.x, p.y, p.flags, p.control};
        head()->count = head()->count + 1;
        return true;
    }

    void dropLast() override
    {
        m_recorder->arena.low -= sizeof(recorder::ContourPoint);
        head()->count = head()->count - 1;
    }

    void dropFirst() override
    {
        std::memmove(points(), points() + 1, (size() - 1) * sizeof(recorder::ContourPoint));
        dropLast();
    }

private:
    recorder::ContourHead* head() const
    {
        return ArenaAt<recorder::ContourHead>(m_recorder->arena, m_recorder->drawnContour);
    }
    recorder::ContourPoint* points() const { return reinterpret_cast<recorder::ContourPoint*>(head() + 1); }

    FontRecorder* m_recorder;
};

// The drawing state: kFrOk to go on (or, once the outline has failed, to do nothing), else the
// call's result.
int drawingCheck(FontRecorder* recorder, bool needsMove)
{
    if (!usable(recorder) || !recorder->drawing)
        return kFrBadState;
    if (needsMove && !recorder->drawnContour && !recorder->outlineFailed)
        return kFrBadOutline;
    return kFrOk;
}

// After a point found no room, the rest of the outline is passed over.
int intake(FontRecorder* recorder, bool taken)
{
    if (!taken)
        recorder->outlineFailed = true;
    return kFrOk;
}

// Ends the contour being drawn: one with a segment is fitted and filed among the character's
// contours. Either way its drawn points go; a contour that finds no room fails the outline.
void closeContour(FontRecorder* recorder)
{
    if (!recorder->drawnContour)
        return;
    DrawnContour contour(recorder);
    if (recorder::CloseContour(&contour)) {
        const int filed = recorder::FileContour(&recorder->arena, recorder->drawnContour, recorder->fittingTolerance,
                                                &recorder->contourTree);
        if (filed != kFrOk)
            recorder->outlineFailed = true;
        else
            ++recorder->contourCount;
    }
    recorder->arena.low = recorder->drawnContour;
}

// Draws a character through an outline procedure: its contours in writing order, each fitted
// into a record in the upper area as it closes, and its escapement point. A contour's drawn
// points are kept in the lower area until it closes; kFrNoMemory when the points, the records
// or the fitting found no room.
int drawGlyph(FontRecorder* recorder, FontRecorderOutlineProc outline, const void* charData, uint16_t resolution,
              recorder::OrderedContours* ordered, RecPoint* escapement)
{
    RecorderArena& arena = recorder->arena;
    const uint32_t mark = arena.low;
    recorder->drawnContour = 0;
    recorder->outlineFailed = false;
    recorder->contourTree = 0;
    recorder->contourCount = 0;
    recorder->fittingTolerance = fittingTolerance(resolution);
    recorder->drawing = true;
    const int drawn = outline(recorder, charData, recorder->client);
    recorder->drawing = false;
    const ArenaRef last = recorder->drawnContour; // the escapement move's contour
    recorder->drawnContour = 0;
    int result = recorder->outlineFailed ? kFrNoMemory : drawn != 0 ? kFrOutlineFailed : kFrOk;
    // The outline ends with one move to the escapement point, a contour of one point.
    if (result == kFrOk && (!last || ArenaAt<recorder::ContourHead>(arena, last)->count != 1))
        result = kFrBadOutline;
    if (result == kFrOk) {
        const auto* point = reinterpret_cast<const recorder::ContourPoint*>(ArenaAt<recorder::ContourHead>(arena, last) + 1);
        *escapement = {point->x, point->y, false, 0};
        result = recorder::OrderContours(&arena, recorder->contourTree, recorder->contourCount, ordered);
    }
    arena.low = mark;
    return result;
}

recorder::ContourRange everyContour(const recorder::OrderedContours& ordered)
{
    return recorder::ContourRange(0, ordered.size());
}

// The control values of some contours; the header's largest counts cover them. kFrNoMemory
// when the stem search found no room.
int controlsOf(FontRecorder* recorder, uint16_t resolution, const recorder::OrderedContours& ordered,
               const recorder::ContourRange& which, recorder::ControlLists* controls)
{
    recorder::LowerRoom room(&recorder->arena);
    const int found = recorder::FindStems(ordered, which, onePercentOf(resolution), baselineLimitOf(resolution),
                                          &room, controls);
    if (found != kFrOk)
        return found;
    recorder->largestXControls = static_cast<uint8_t>(std::max<size_t>(recorder->largestXControls, controls->xs.size()));
    recorder->largestYControls = static_cast<uint8_t>(std::max<size_t>(recorder->largestYControls, controls->ys.size()));
    return kFrOk;
}

// The control values of the reference characters the client has (empty lists for the
// others), outlined but not recorded.
int measureReferences(FontRecorder* recorder, uint16_t resolution, FontRecorderLookupProc lookup,
                      FontRecorderOutlineProc outline, recorder::ControlLists* references)
{
    for (int i = 0; i < recorder::kReferenceCount; ++i) {
        const void* data = lookup ? lookup(recorder::kReferenceCodes[i], recorder->client) : nullptr;
        if (!data)
            continue;
        // Drawn and measured again each time room was made for its points, contours or edges;
        // its contours are given back once measured.
        for (;;) {
            recorder::OrderedContours ordered;
            RecPoint escapement = {};
            const uint32_t high = recorder->arena.high;
            int measured = drawGlyph(recorder, outline, data, resolution, &ordered, &escapement);
            if (measured == kFrOk)
                measured = controlsOf(recorder, resolution, ordered, everyContour(ordered), &references[i]);
            recorder->arena.high = high;
            if (measured != kFrNoMemory) {
                if (measured != kFrOk)
                    return measured;
                break;
            }
            const int made = recorder::MakeRoom(recorder);
            if (made != kFrOk)
                return made;
        }
    }
    return kFrOk;
}

// The font's alignment zones, blue fuzz and scale and standard stems: as the client gives
// them, the rest found from the reference characters.
int establishHints(FontRecorder* recorder, const FontRecorderInfo& given, FontRecorderLookupProc lookup,
                   FontRecorderOutlineProc outline, PhysicalRec* font)
{
    const uint16_t resolution = given.outlineResolution;
    font->blueScale = given.blueScale > 0 ? given.blueScale : kDefaultBlueScale;
    font->blueFuzz = given.blueFuzz > 0 ? given.blueFuzz
                                        : static_cast<uint8_t>(std::max(1, (resolution * 132 + 0x8000) >> 16));
    const recorder::ZoneLimits limits = recorder::ZoneLimitsOf(resolution, font->blueScale, font->blueFuzz);
    // Zones the client gives are checked before any reference character is drawn: a bad zone
    // ends the set-up whatever the characters would have done.
    recorder::BlueValues blues;
    for (uint16_t i = 0; i + 1 < given.blueCount; i += 2) {
        const int inserted = recorder::InsertZone(&blues, given.blueValues[i], given.blueValues[i + 1], limits);
        if (inserted != kFrOk)
            return inserted;
    }
    recorder::ControlLists references[recorder::kReferenceCount];
    const bool measure = given.blueCount == 0 || given.stdVerticalStem == 0 || given.stdHorizontalStem == 0;
    if (measure) {
        const int measured = measureReferences(recorder, resolution, lookup, outline, references);
        if (measured != kFrOk)
            return measured;
    }
    if (given.blueCount == 0)
        recorder::FindZones(references, baselineLimitOf(resolution), limits, &blues);
    font->blueCount = static_cast<uint8_t>(blues.count);
    std::copy(blues.values, blues.values + blues.count, font->blues);
    font->stdVerticalStem = given.stdVerticalStem > 0 ? given.stdVerticalStem
                                                      : static_cast<uint16_t>(recorder::VerticalStemOf(references));
    font->stdHorizontalStem = given.stdHorizontalStem > 0
                                  ? given.stdHorizontalStem
                                  : static_cast<uint16_t>(recorder::HorizontalStemOf(references));
    recorder->largestBlueCount = std::max(recorder->largestBlueCount, static_cast<uint8_t>(blues.count));
    return kFrOk;
}

recorder::BitmapSizeRec* sizeWithKey(const FontRecorder& recorder, const PhysicalRec& font, uint32_t key)
{
    for (ArenaRef ref = font.bitmaps; ref;) {
        auto* size = ArenaAt<recorder::BitmapSizeRec>(recorder.arena, ref);
        if (size->key == key)
            return size;
        ref = size->link;
    }
    return nullptr;
}

ArenaRef findCode(const RecorderArena& arena, ArenaRef root, uint16_t code)
{
    return ArenaTreeFind<CharNode>(arena, root, [code](const CharNode& node) {
        return code < node.code ? -1 : code > node.code ? 1 : 0;
    });
}

ArenaRef findImage(const RecorderArena& arena, ArenaRef root, uint16_t code)
{
    return ArenaTreeFind<recorder::ImageNode>(arena, root, [code](const recorder::ImageNode& node) {
        return code < node.code ? -1 : code > node.code ? 1 : 0;
    });
}

// Asks the client for the images of a recorded character at every active pixel size that has
// none for it yet. When the memory mode changes during a request the sizes are scanned again.
int serveBitmaps(FontRecorder* recorder, uint16_t code, const void* charData, int32_t setWidth)
{
    for (bool again = true; again;) {
        again = false;
        const PhysicalRec* font = recorder::CurrentFont(*recorder);
        const FontRecorderImageProc image = font->bitmapImage;
        for (ArenaRef ref = font->bitmaps; ref && !again;) {
            const auto* size = ArenaAt<recorder::BitmapSizeRec>(recorder->arena, ref);
            if (size->active && !findImage(recorder->arena, size->images, code)) {
                const recorder::MemoryMode mode = recorder->mode;
                recorder->servingBitmap = true;
                recorder->bitmapCode = code;
                recorder->bitmapKey = size->key;
                recorder->bitmapSetWidth = setWidth;
                const int drawn = image(recorder, charData, static_cast<int32_t>(size->key & 0xFFFF),
                                        static_cast<int32_t>(size->key >> 16), recorder->client);
                recorder->servingBitmap = false;
                if (drawn != 0)
                    return kFrBitmapFailed;
                again = recorder->mode != mode; // the records may have moved
            }
            if (!again)
                ref = size->link;
        }
    }
    return kFrOk;
}

// Marks the pixel sizes of the logical font set (none when not admitted) active, making the
// size records missing.
int activateSizes(FontRecorder* recorder, const LogicalRec& logical)
{
    PhysicalRec* font = recorder::CurrentFont(*recorder);
    if (font->bitmaps)
        font->flags |= recorder::kFontChanged; // the sizes' marks live in the font's character data
    for (ArenaRef ref = font->bitmaps; ref;) {
        auto* size = ArenaAt<recorder::BitmapSizeRec>(recorder->arena, ref);
        size->active = 0;
        ref = size->link;
    }
    if (!logical.bitmaps)
        return kFrOk;
    int32_t sizes[recorder::kMaxBitmapSizes];
    uint32_t keys[recorder::kMaxBitmapSizes];
    const size_t count = std::min<size_t>(font->bitmapSizeCount, recorder::kMaxBitmapSizes);
    std::copy(font->bitmapSizes, font->bitmapSizes + count, sizes);
    recorder::SizeKeysOf(logical.spec, sizes, count, keys);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t key = keys[i];
        if (!sizeWithKey(*recorder, *font, key)) {
            int result = kFrOk;
            const ArenaRef made = recorder::TakeCharData(recorder, sizeof(recorder::BitmapSizeRec), &result);
            if (!made)
                return result;
            font = recorder::CurrentFont(*recorder);
            auto* size = ArenaAt<recorder::BitmapSizeRec>(recorder->arena, made);
            *size = {0, key, 0, 0, 0};
            ArenaLink* link = &font->bitmaps;
            while (*link && ArenaAt<recorder::BitmapSizeRec>(recorder->arena, *link)->key < key)
                link = &ArenaAt<recorder::BitmapSizeRec>(recorder->arena, *link)->link;
            size->link = *link;
            *link = made;
        }
        sizeWithKey(*recorder, *font, key)->active = 1;
    }
    return kFrOk;
}

} // namespace

int FontRecorderOpen(FontRecorder** out, void* arena, uint32_t arenaSize, FontRecorderSpillWriteProc spillWrite,
                     FontRecorderSpillReadProc spillRead, FontRecorderOutputProc output, void* client)
{
    if (!out)
        return kFrBadState;
    *out = nullptr;
    if (!output || !arena)
        return kFrBadState;
    RecorderArena layout;
    void* place = nullptr;
    if (!ArenaInit(&layout, arena, arenaSize, sizeof(FontRecorder), alignof(FontRecorder), &place))
        return kFrNoMemory;
    auto* recorder = new (place) FontRecorder{};
    recorder->signature = kSignature;
    recorder->largeArena = arenaSize >= kFontRecorderLargeArena;
    recorder->arena = layout;
    recorder->store.write = spillWrite;
    recorder->store.read = spillRead;
    recorder->store.client = client;
    recorder->output = output;
    recorder->client = client;
    recorder->current = -1;
    recorder->glyphArea = layout.low;
    *out = recorder;
    return kFrOk;
}

namespace {

// The physical font with this ID, -1 for none.
// A font ID as the recorder keeps it: at most 254 characters and a terminating zero.
struct FontId {
    char text[kMaxFontId + 1];
    size_t length;
    explicit FontId(const char* given) : length(strnlen(given, kMaxFontId))
    {
        std::memcpy(text, given, length);
        text[length] = 0;
    }
};

int fontWithId(const FontRecorder& recorder, const FontId& id)
{
    for (ArenaRef ref = recorder.physical; ref;) {
        const PhysicalRec* font = ArenaAt<PhysicalRec>(recorder.arena, ref);
        if (font->idLength == id.length && std::memcmp(ArenaAt<uint8_t>(recorder.arena, font->id), id.text, id.length) == 0)
            return font->number;
        ref = font->link;
    }
    return -1;
}

// A new physical font from what the client's information procedure gives; *number its number.
int makePhysicalFont(FontRecorder* recorder, const FontId& id, FontRecorderInfoProc info,
                     FontRecorderLookupProc lookup, FontRecorderOutlineProc outline, int* number)
{
    FontRecorderInfo given = {};
    given.outlineResolution = 1000;
    given.metricsResolution = 1000;
    info(id.text, &given, recorder->client);
    if (given.outlineResolution > 2048)
        return kFrBadOutlineResolution;
    if (given.metricsResolution > 2048)
        return kFrBadMetricsResolution;
    if (given.auxSize > 0 && !given.auxData)
        return kFrAuxWithoutData;
    if (given.blueCount > 8 || given.blueCount % 2 != 0 || (given.blueCount > 0 && !given.blueValues))
        return kFrBadBlueCount;
    // Bitmap sizes count only with both bitmap procedures.
    const bool bitmaps = given.admitBitmaps && given.bitmapImage && given.bitmapSizeCount > 0;
    if (bitmaps && (given.bitmapSizeCount > recorder::kMaxBitmapSizes || !given.bitmapSizes))
        return kFrBadBitmapSizes;
    PhysicalRec font = {};
    if (bitmaps) {
        font.admitBitmaps = given.admitBitmaps;
        font.bitmapImage = given.bitmapImage;
        font.bitmapSizeCount = static_cast<uint8_t>(given.bitmapSizeCount);
        std::copy(given.bitmapSizes, given.bitmapSizes + given.bitmapSizeCount, font.bitmapSizes);
    }
    font.outlineResolution = given.outlineResolution;
    font.metricsResolution = given.metricsResolution;
    const int hints = establishHints(recorder, given, lookup, outline, &font);
    if (hints != kFrOk)
        return hints;
    // The record, its ID (right behind it) and short auxiliary data go in together.
    const auto idBytes = static_cast<uint32_t>(id.length + 1);
    const uint32_t shortAux = given.auxSize < 256 ? given.auxSize : 0;
    int result = recorder::EnsureRoom(recorder, sizeof(PhysicalRec) + idBytes + kArenaAlign + shortAux, 0);
    const ArenaRef ref = result == kFrOk ? recorder::TakeStructure(recorder, sizeof(PhysicalRec) + idBytes, &result) : 0;
    if (!ref)
        return result;
    const ArenaRef idRef = ref + sizeof(PhysicalRec);
    std::memcpy(ArenaAt<uint8_t>(recorder->arena, idRef), id.text, idBytes);
    font.number = recorder->physicalCount++;
    font.id = idRef;
    font.idLength = static_cast<uint8_t>(id.length);
    *ArenaAt<PhysicalRec>(recorder->arena, ref) = font;
    ArenaLink* link = &recorder->physical;
    while (*link)
        link = &ArenaAt<PhysicalRec>(recorder->arena, *link)->link;
    *link = ref;
    *number = font.number;
    return recorder::KeepAuxData(recorder, font.number, given.auxData, given.auxSize);
}

// The logical font of the current physical font that spec describes, made when missing.
int logicalFontOf(FontRecorder* recorder, const FontLogicalSpec& spec, int* number)
{
    const PhysicalRec* font = recorder::CurrentFont(*recorder);
    for (ArenaRef ref = font->logicals; ref;) {
        const LogicalRec* logical = ArenaAt<LogicalRec>(recorder->arena, ref);
        const FontLogicalSpec& s = logical->spec;
        const bool same = std::equal(s.matrix, s.matrix + 4, spec.matrix) && s.style == spec.style &&
                          (s.style == 0 || s.thickness == spec.thickness) &&
                          (s.style != 1 ||
                           (s.lineJoin == spec.lineJoin && (s.lineJoin != 0 || s.miterLimit == spec.miterLimit)));
        if (same) {
            *number = logical->number;
            return kFrOk;
        }
        ref = logical->link;
    }
    const bool admitted = font->bitmapSizeCount > 0 &&
                          recorder::AdmitsBitmaps(font->admitBitmaps, ArenaAt<char>(recorder->arena, font->id), spec,
                                                  recorder->client);
    int result = kFrOk;
    const ArenaRef ref = recorder::TakeStructure(recorder, sizeof(LogicalRec), &result);
    if (!ref)
        return result;
    PhysicalRec* owner = recorder::CurrentFont(*recorder);
    LogicalRec* logical = ArenaAt<LogicalRec>(recorder->arena, ref);
    *logical = {0, recorder->logicalCount++, owner->number, spec, static_cast<uint8_t>(admitted)};
    ArenaLink* link = &owner->logicals;
    while (*link)
        link = &ArenaAt<LogicalRec>(recorder->arena, *link)->link;
    *link = ref;
    *number = logical->number;
    return kFrOk;
}

LogicalRec* logicalAt(const FontRecorder& recorder, int number)
{
    for (ArenaRef ref = recorder::CurrentFont(recorder)->logicals; ref;) {
        LogicalRec* logical = ArenaAt<LogicalRec>(recorder.arena, ref);
        if (logical->number == number)
            return logical;
        ref = logical->link;
    }
    return nullptr;
}

// Encodes a drawn character's glyph in the room reserved for it: the direction and set width
// its escapement gives the current font, and its glyph program's size and offset.
int encodeCharacter(FontRecorder* recorder, const recorder::OrderedContours& contours, const RecPoint* escapement,
                    recorder::Direction* direction, int32_t* setWidth, uint32_t* size, uint32_t* offset)
{
    const PhysicalRec* font = recorder::CurrentFont(*recorder);
    const uint16_t outlineResolution = font->outlineResolution;

    // The escapement decides the font's direction and set width before anything is kept.
    *direction = font->direction;
    if (escapement->x != 0 && escapement->y != 0)
        return kFrBadEscapement;
    if (*direction == recorder::kUndecided)
        *direction = escapement->y != 0   ? recorder::kVertical
                     : escapement->x != 0 ? recorder::kHorizontal
                                          : recorder::kUndecided;
    if ((*direction == recorder::kHorizontal && escapement->y != 0) ||
        (*direction == recorder::kVertical && escapement->x != 0))
        return kFrBadEscapement;
    *setWidth = *direction == recorder::kVertical ? escapement->y : escapement->x;

    recorder::ArenaSection section(recorder);
    recorder::ArenaSharing sharing(recorder);
    auto stems = [recorder, outlineResolution, &contours](const recorder::ContourRange& which,
                                                          recorder::ControlLists* controls) {
        return controlsOf(recorder, outlineResolution, contours, which, controls);
    };
    return recorder::EncodeCharacterGlyph(contours, stems, &section, recorder->largeArena ? &sharing : nullptr, size,
                                          offset);
}

// Draws and encodes a character in the room reserved for it. When it finds no room, what it
// took is given back and it starts again once room is made. On success the room stays reserved
// for its record (as it does for a failure of its own).
int recordCharacter(FontRecorder* recorder, const void* charData, recorder::OrderedContours* ordered,
                    RecPoint* escapement, recorder::Direction* direction, int32_t* setWidth, uint32_t* size,
                    uint32_t* offset)
{
    for (;;) {
        int result = recorder::ReserveCharacter(recorder);
        if (result != kFrOk)
            return result;
        result = drawGlyph(recorder, recorder->outline, charData, recorder::CurrentFont(*recorder)->outlineResolution,
                           ordered, escapement);
        if (result == kFrOk)
            result = encodeCharacter(recorder, *ordered, escapement, direction, setWidth, size, offset);
        if (result != kFrNoMemory)
            return result;
        recorder::EndCharacter(recorder, false);
        result = recorder::MakeRoom(recorder);
        if (result != kFrOk)
            return result;
    }
}

} // namespace

int FontRecorderSetFont(FontRecorder* recorder, const char* fontId, const FontLogicalSpec* spec,
                        FontRecorderInfoProc info, FontRecorderLookupProc lookup, FontRecorderOutlineProc outline,
                        int* logicalFont)
{
    if (!usable(recorder) || recorder->drawing || recorder->servingBitmap || !fontId || !spec || !info || !outline)
        return kFrBadState;
    const FontId id(fontId);
    int physical = fontWithId(*recorder, id);
    if (physical < 0) {
        const int made = makePhysicalFont(recorder, id, info, lookup, outline, &physical);
        if (made != kFrOk)
            return made;
    }
    int result = recorder::SelectFont(recorder, physical);
    if (result != kFrOk)
        return result;
    if (spec->style > 2)
        return kFrBadStyle;
    if (spec->style == 1 && spec->lineJoin > 2)
        return kFrBadLineJoin;
    int number = -1;
    result = logicalFontOf(recorder, *spec, &number);
    // The pixel sizes of this logical font are the ones asked for from now on.
    if (result == kFrOk)
        result = activateSizes(recorder, *logicalAt(*recorder, number));
    if (result != kFrOk)
        return result;
    recorder->outline = outline;
    recorder->fontSet = true;
    if (logicalFont)
        *logicalFont = number;
    return kFrOk;
}

int FontRecorderAddChar(FontRecorder* recorder, uint16_t code, const void* charData, uint8_t ascii)
{
    if (!usable(recorder) || !recorder->fontSet || recorder->drawing || recorder->servingBitmap)
        return kFrBadState;
    const PhysicalRec* font = recorder::CurrentFont(*recorder);
    if (const ArenaRef existing = findCode(recorder->arena, font->chars, code))
        return ArenaAt<CharNode>(recorder->arena, existing)->ascii == ascii ? kFrOk : kFrAsciiDiffers;

    recorder::OrderedContours ordered;
    RecPoint escapement = {};
    int32_t setWidth = 0;
    recorder::Direction direction = recorder::kUndecided;
    uint32_t size = 0;
    uint32_t offset = 0;
    const int result =
        recordCharacter(recorder, charData, &ordered, &escapement, &direction, &setWidth, &size, &offset);
    if (result != kFrOk && !recorder->charRoom)
        return result; // no room could be reserved
    // The box of its contours, which go with the room it was worked on in.
    const recorder::GlyphBox drawn =
        result == kFrOk ? recorder::BoxOf(ordered, everyContour(ordered)) : recorder::GlyphBox();
    const ArenaRef ref = recorder::EndCharacter(recorder, result == kFrOk);
    if (result != kFrOk)
        return result;
    PhysicalRec* kept = recorder::CurrentFont(*recorder);
    *ArenaAt<CharNode>(recorder->arena, ref) = {0, 0, 0, ascii, code, setWidth, size, offset};
    kept->chars = ArenaTreeInsert<CharNode>(recorder->arena, kept->chars, ref, [](const CharNode& a, const CharNode& b) {
        return a.code < b.code ? -1 : a.code > b.code ? 1 : 0;
    });
    kept->charCount = kept->charCount + 1;

    if (kept->direction == recorder::kUndecided && direction != recorder::kUndecided) {
        kept->standardWidth = setWidth;
        if (kept->flags & recorder::kFontZeroWidthSeen)
            kept->flags |= recorder::kFontProportional;
    }
    kept->direction = direction;
    if (direction == recorder::kUndecided)
        kept->flags |= recorder::kFontZeroWidthSeen;
    else if (setWidth != kept->standardWidth)
        kept->flags |= recorder::kFontProportional;

    // The box: every point of the contours and the escapement point in outline units.
    auto extend = [kept](int32_t x, int32_t y) {
        if (!(kept->flags & recorder::kFontBoxValid)) {
            kept->box[0] = kept->box[2] = x;
            kept->box[1] = kept->box[3] = y;
            kept->flags |= recorder::kFontBoxValid;
            return;
        }
        kept->box[0] = std::min<int32_t>(kept->box[0], x);
        kept->box[1] = std::min<int32_t>(kept->box[1], y);
        kept->box[2] = std::max<int32_t>(kept->box[2], x);
        kept->box[3] = std::max<int32_t>(kept->box[3], y);
    };
    if (ordered.size() > 0) {
        extend(drawn.minX, drawn.minY);
        extend(drawn.maxX, drawn.maxY);
    }
    auto toOutline = [kept](int32_t v) {
        const double scaled = static_cast<double>(v) * kept->outlineResolution / std::max<uint16_t>(1, kept->metricsResolution);
        return static_cast<int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    };
    extend(toOutline(escapement.x), toOutline(escapement.y));
    return serveBitmaps(recorder, code, charData, setWidth);
}

int FontRecorderAddBitmap(FontRecorder* recorder, const FontRecorderBitmap* bitmap, const uint8_t* bits)
{
    if (!usable(recorder) || !recorder->servingBitmap || !bitmap)
        return kFrBadState;
    if (!bits)
        return kFrOk;
    if (!recorder::BitmapDescriptionValid(*bitmap))
        return kFrBadBitmap;
    const PhysicalRec* font = recorder::CurrentFont(*recorder);
    // The advance the set width predicts at this size, along the font's direction.
    const bool vertical = font->direction == recorder::kVertical;
    const uint32_t pixels = vertical ? recorder->bitmapKey >> 16 : recorder->bitmapKey & 0xFFFF;
    const auto predicted = static_cast<int32_t>(
        font->metricsResolution == 0 ? 0
                                     : int64_t{recorder->bitmapSetWidth} * pixels * 65536 / font->metricsResolution);
    const recorder::BitmapSizeRec* size = sizeWithKey(*recorder, *font, recorder->bitmapKey);
    if (!size || findImage(recorder->arena, size->images, recorder->bitmapCode))
        return kFrBitmapTables;
    // The image's record in the upper area and its bytes at the end of the lower area, both
    // taken again once room is made for them.
    RecorderArena& arena = recorder->arena;
    recorder::ArenaSection section(recorder);
    ArenaRef ref = 0;
    uint32_t length = 0;
    for (;;) {
        const uint32_t high = arena.high;
        ref = ArenaTakeHigh(&arena, sizeof(recorder::ImageNode));
        if (ref) {
            recorder::ByteString* image = section.Open();
            const int encoded = recorder::EncodeBitmapImage(*bitmap, bits, predicted, vertical, image);
            length = static_cast<uint32_t>(image->size());
            if (encoded == kFrOk && length > 0)
                break;
            section.GiveBack();
            arena.high = high;
            if (encoded == kFrOk)
                return kFrOk; // too large to keep: not recorded
        }
        const int made = recorder::MakeRoom(recorder);
        if (made != kFrOk)
            return made;
    }
    uint32_t offset = 0;
    const int committed = section.Commit(&offset);
    if (committed != kFrOk) {
        arena.high = ref + sizeof(recorder::ImageNode);
        return committed;
    }
    section.NoteLargest(length);
    PhysicalRec* kept = recorder::CurrentFont(*recorder);
    kept->flags |= recorder::kFontChanged;
    recorder::BitmapSizeRec* sized = sizeWithKey(*recorder, *kept, recorder->bitmapKey);
    *ArenaAt<recorder::ImageNode>(arena, ref) = {0, 0, 0, recorder->bitmapCode, length, offset};
    sized->images = ArenaTreeInsert<recorder::ImageNode>(
        arena, sized->images, ref, [](const recorder::ImageNode& a, const recorder::ImageNode& b) {
            return a.code < b.code ? -1 : a.code > b.code ? 1 : 0;
        });
    sized->count = sized->count + 1;
    return kFrOk;
}

int FontRecorderMoveTo(FontRecorder* recorder, int32_t x, int32_t y)
{
    const int check = drawingCheck(recorder, false);
    if (check != kFrOk || recorder->outlineFailed)
        return check;
    closeContour(recorder);
    const ArenaRef head = ArenaTakeLow(&recorder->arena, sizeof(recorder::ContourHead), true);
    if (!head)
        return intake(recorder, false);
    ArenaAt<recorder::ContourHead>(recorder->arena, head)->count = 0;
    recorder->drawnContour = head;
    DrawnContour contour(recorder);
    return intake(recorder, contour.append({x, y, false, 0}));
}

int FontRecorderLineTo(FontRecorder* recorder, int32_t x, int32_t y)
{
    const int check = drawingCheck(recorder, true);
    if (check != kFrOk || recorder->outlineFailed)
        return check;
    DrawnContour contour(recorder);
    return intake(recorder, recorder::AddOnCurve(&contour, x, y));
}

int FontRecorderQuadTo(FontRecorder* recorder, int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    const int check = drawingCheck(recorder, true);
    if (check != kFrOk || recorder->outlineFailed)
        return check;
    DrawnContour contour(recorder);
    return intake(recorder, recorder::AddQuadratic(&contour, cx, cy, x, y));
}

int FontRecorderCurveTo(FontRecorder* recorder, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x,
                        int32_t y)
{
    const int check = drawingCheck(recorder, true);
    if (check != kFrOk || recorder->outlineFailed)
        return check;
    DrawnContour contour(recorder);
    return intake(recorder, recorder::AddCubic(&contour, c1x, c1y, c2x, c2y, x, y));
}

int FontRecorderFinish(FontRecorder* recorder)
{
    if (!usable(recorder) || recorder->drawing || recorder->servingBitmap)
        return kFrBadState;
    return recorder::WriteResource(recorder);
}

int FontRecorderClose(FontRecorder* recorder)
{
    if (!recorder)
        return kFrOk;
    if (!usable(recorder) || recorder->drawing || recorder->servingBitmap)
        return kFrBadState;
    // Everything lives in the client's arena: closing only ends the recorder.
    recorder->signature = 0;
    return kFrOk;
}
