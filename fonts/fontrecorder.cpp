// The font recorder: characters drawn into it are kept as contours, encoded as glyph program
// strings when they are complete, and the whole resource is laid out and written at the end.

#include "fonts/fontrecorder.h"

#include "fonts/pfrformat.h"
#include "fonts/recorder_internal.h"
#include "fonts/recorderstore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

using recorder::Contour;
using recorder::RecPoint;

namespace {

constexpr uint32_t kSignature = 0xA5B;
constexpr size_t kMaxFontId = 254;

// What the recorder's own records take of the arena: the context with its page buffer, and
// per physical font, logical font and character.
constexpr uint32_t kContextBytes = 1024 + 512;
constexpr uint32_t kPhysicalBytes = 92;
constexpr uint32_t kLogicalBytes = 40;
constexpr uint32_t kCharBytes = 20;
constexpr uint8_t kDefaultBlueScale = 44;
constexpr uint32_t kSharedGlyphBytes = 40;
constexpr uint32_t kBitmapInfoBytes = 52;
constexpr uint32_t kBitmapSizeBytes = 20;
constexpr uint32_t kBitmapImageBytes = 16;
constexpr uint16_t kMaxBitmapSizes = 8;
constexpr int kGlyphStream = 0; // the glyph program string section, at its own offsets

// Memory modes: everything in the arena; the glyph program bytes in the spill store; and, in a
// large arena, glyph sharing given up for the room its entries took.
enum MemoryMode { kAllInArena, kGlyphsSpilled, kSharingDropped };

struct CharRecord {
    uint16_t code;
    uint8_t ascii;
    int32_t setWidth;
    uint32_t size;
    uint32_t offset;
};

enum Direction { kUndecided, kHorizontal, kVertical };

struct PhysicalFont {
    std::string id;
    uint16_t outlineResolution = 1000;
    uint16_t metricsResolution = 1000;
    std::vector<uint8_t> aux;
    std::vector<int16_t> blues;
    uint8_t blueFuzz = 0;
    uint8_t blueScale = 0;
    uint16_t stdVerticalStem = 0;
    uint16_t stdHorizontalStem = 0;
    Direction direction = kUndecided;
    int32_t standardWidth = 0;
    bool proportional = false;
    bool zeroWidthSeen = false;
    bool boxValid = false;
    int32_t box[4] = {}; // x min, y min, x max, y max
    std::map<uint16_t, CharRecord> chars;
    recorder::FontBitmaps bitmaps;
};

struct LogicalFont {
    int physical;
    FontLogicalSpec spec;
    bool bitmaps; // admitted to bitmap images
};

} // namespace

struct FontRecorder {
    uint32_t signature = kSignature;
    bool fontSet = false;
    bool drawing = false;
    FontRecorderOutputProc output = nullptr;
    void* client = nullptr;
    std::vector<PhysicalFont> physical;
    std::vector<LogicalFont> logical;
    int current = -1;
    FontRecorderOutlineProc outline = nullptr;
    uint32_t arenaSize = 0;
    uint32_t recordBytes = kContextBytes; // the arena taken by records (glyph bytes aside)
    MemoryMode mode = kAllInArena;
    RecorderStore store;
    std::vector<uint8_t> glyphs; // the glyph program bytes held in the arena (mode 0)
    uint32_t committed = 0;      // the glyph program string section's size so far
    uint32_t largestGlyphProgram = 0;
    uint8_t largestBlueCount = 0;
    recorder::GlyphSharing sharing; // with a large arena
    bool servingBitmap = false;     // inside the image procedure, for this code, size and width
    uint16_t bitmapCode = 0;
    uint32_t bitmapKey = 0;
    int32_t bitmapSetWidth = 0;
    size_t largestXControls = 0;
    size_t largestYControls = 0;
    std::vector<Contour> contours; // of the character being drawn
};

namespace {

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
// The arena and the spill store

uint32_t arenaInUse(const FontRecorder& recorder)
{
    return recorder.recordBytes + static_cast<uint32_t>(recorder.glyphs.size());
}

// Moves to the next memory mode: 0 when memory was freed, kFrNoMemory when no further mode
// exists, or the spill store's error.
int makeRoom(FontRecorder* recorder)
{
    if (recorder->mode == kGlyphsSpilled && recorder->arenaSize >= kFontRecorderLargeArena) {
        recorder->recordBytes -= static_cast<uint32_t>(recorder->sharing.Count()) * kSharedGlyphBytes;
        recorder->sharing.Clear();
        recorder->mode = kSharingDropped;
        return kFrOk;
    }
    if (recorder->mode != kAllInArena || !recorder->store.write || !recorder->store.read)
        return kFrNoMemory;
    const int spilled = RecorderStoreWrite(&recorder->store, kGlyphStream, recorder->glyphs.data(),
                                           static_cast<uint32_t>(recorder->glyphs.size()), 0);
    if (spilled != kFrOk)
        return spilled;
    recorder->glyphs.clear();
    recorder->glyphs.shrink_to_fit();
    recorder->mode = kGlyphsSpilled;
    return kFrOk;
}

// Makes sure `bytes` more fit in the arena, spilling as far as needed.
int ensureRoom(FontRecorder* recorder, uint32_t bytes)
{
    while (recorder->arenaSize < bytes || arenaInUse(*recorder) > recorder->arenaSize - bytes) {
        const int made = makeRoom(recorder);
        if (made != kFrOk)
            return made;
    }
    return kFrOk;
}

// Appends a glyph program to the section: kept in the arena in mode 0, else written to the
// store at its section offset.
int commitGlyph(FontRecorder* recorder, const std::vector<uint8_t>& program)
{
    const auto size = static_cast<uint32_t>(program.size());
    if (recorder->mode == kAllInArena) {
        recorder->glyphs.insert(recorder->glyphs.end(), program.begin(), program.end());
    } else {
        const int written = RecorderStoreWrite(&recorder->store, kGlyphStream, program.data(), size, recorder->committed);
        if (written != kFrOk)
            return written;
    }
    recorder->committed += size;
    return kFrOk;
}

// The glyph program string section as the glyph encoding sees it.
class RecorderSection : public recorder::GlyphSection {
public:
    explicit RecorderSection(FontRecorder* recorder) : m_recorder(recorder) {}

    int Commit(const std::vector<uint8_t>& bytes, uint32_t* offset) override
    {
        *offset = m_recorder->committed;
        if (*offset + bytes.size() > 0xFFFFFF)
            return kFrNoMemory; // offsets have 24 bits
        const int room = ensureRoom(m_recorder, static_cast<uint32_t>(bytes.size()));
        return room != kFrOk ? room : commitGlyph(m_recorder, bytes);
    }

    int TakeEntry() override
    {
        const int room = ensureRoom(m_recorder, kSharedGlyphBytes);
        if (room == kFrOk)
            m_recorder->recordBytes += kSharedGlyphBytes;
        return room;
    }

    recorder::SectionReader Reader() override
    {
        FontRecorder* recorder = m_recorder;
        return [recorder](uint32_t offset, uint32_t size, std::vector<uint8_t>* out) {
            if (offset > recorder->committed || size > recorder->committed - offset)
                return false;
            if (recorder->mode == kAllInArena) {
                out->assign(recorder->glyphs.begin() + offset, recorder->glyphs.begin() + offset + size);
                return true;
            }
            out->resize(size);
            return RecorderStoreRead(&recorder->store, kGlyphStream, out->data(), size, offset) == kFrOk;
        };
    }

    void NoteLargest(uint32_t size) override
    {
        m_recorder->largestGlyphProgram = std::max(m_recorder->largestGlyphProgram, size);
    }

private:
    FontRecorder* m_recorder;
};

void put16(std::vector<uint8_t>* out, uint32_t v)
{
    recorder::PutBig16(out, v);
}

void put24(std::vector<uint8_t>* out, uint32_t v)
{
    recorder::PutBig24(out, v);
}

// ---------------------------------------------------------------------------------------------
// Drawing calls

Contour* currentContour(FontRecorder* recorder)
{
    return recorder->contours.empty() ? nullptr : &recorder->contours.back();
}

// The drawing state: kFrOk to go on, else the call's result.
int drawingCheck(FontRecorder* recorder, bool needsMove)
{
    if (!usable(recorder) || !recorder->drawing)
        return kFrBadState;
    if (needsMove && recorder->contours.empty())
        return kFrBadOutline;
    return kFrOk;
}

// Ends the contour being drawn; one without a segment goes.
void closeContour(FontRecorder* recorder)
{
    Contour* contour = currentContour(recorder);
    if (contour && !recorder::CloseContour(contour))
        recorder->contours.pop_back();
}

// Draws a character through an outline procedure: its contours in writing order and its
// escapement point.
int drawGlyph(FontRecorder* recorder, FontRecorderOutlineProc outline, const void* charData, uint16_t resolution,
              recorder::OrderedContours* ordered, RecPoint* escapement)
{
    recorder->contours.clear();
    recorder->drawing = true;
    const int drawn = outline(recorder, charData, recorder->client);
    recorder->drawing = false;
    if (drawn != 0)
        return kFrOutlineFailed;
    // The outline ends with one move to the escapement point, a contour of one point.
    if (recorder->contours.empty() || recorder->contours.back().size() != 1)
        return kFrBadOutline;
    *escapement = recorder->contours.back()[0];
    recorder->contours.pop_back();
    *ordered = recorder::OrderContours(std::move(recorder->contours), fittingTolerance(resolution));
    recorder->contours.clear();
    return kFrOk;
}

std::vector<size_t> everyContour(const recorder::OrderedContours& ordered)
{
    std::vector<size_t> all(ordered.contours.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    return all;
}

// The control values of some contours; the header's largest counts cover them.
recorder::ControlLists controlsOf(FontRecorder* recorder, uint16_t resolution,
                                  const recorder::OrderedContours& ordered, const std::vector<size_t>& which)
{
    recorder::ControlLists controls =
        recorder::FindStems(ordered, which, onePercentOf(resolution), baselineLimitOf(resolution));
    recorder->largestXControls = std::max(recorder->largestXControls, controls.xs.size());
    recorder->largestYControls = std::max(recorder->largestYControls, controls.ys.size());
    return controls;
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
        recorder::OrderedContours ordered;
        RecPoint escapement = {};
        const int drawn = drawGlyph(recorder, outline, data, resolution, &ordered, &escapement);
        if (drawn != kFrOk)
            return drawn;
        references[i] = controlsOf(recorder, resolution, ordered, everyContour(ordered));
    }
    return kFrOk;
}

// The font's alignment zones, blue fuzz and scale and standard stems: as the client gives
// them, the rest found from the reference characters.
int establishHints(FontRecorder* recorder, const FontRecorderInfo& given, FontRecorderLookupProc lookup,
                   FontRecorderOutlineProc outline, PhysicalFont* font)
{
    const uint16_t resolution = given.outlineResolution;
    font->blueScale = given.blueScale > 0 ? given.blueScale : kDefaultBlueScale;
    font->blueFuzz = given.blueFuzz > 0 ? given.blueFuzz
                                        : static_cast<uint8_t>(std::max(1, (resolution * 132 + 0x8000) >> 16));
    const recorder::ZoneLimits limits = recorder::ZoneLimitsOf(resolution, font->blueScale, font->blueFuzz);
    recorder::ControlLists references[recorder::kReferenceCount];
    const bool measure = given.blueCount == 0 || given.stdVerticalStem == 0 || given.stdHorizontalStem == 0;
    if (measure) {
        const int measured = measureReferences(recorder, resolution, lookup, outline, references);
        if (measured != kFrOk)
            return measured;
    }
    std::vector<int32_t> blues;
    for (uint16_t i = 0; i + 1 < given.blueCount; i += 2) {
        const int inserted = recorder::InsertZone(&blues, given.blueValues[i], given.blueValues[i + 1], limits);
        if (inserted != kFrOk)
            return inserted;
    }
    if (given.blueCount == 0)
        recorder::FindZones(references, baselineLimitOf(resolution), limits, &blues);
    font->blues.assign(blues.begin(), blues.end());
    font->stdVerticalStem = given.stdVerticalStem > 0 ? given.stdVerticalStem
                                                      : static_cast<uint16_t>(recorder::VerticalStemOf(references));
    font->stdHorizontalStem = given.stdHorizontalStem > 0
                                  ? given.stdHorizontalStem
                                  : static_cast<uint16_t>(recorder::HorizontalStemOf(references));
    recorder->largestBlueCount = std::max(recorder->largestBlueCount, static_cast<uint8_t>(blues.size()));
    return kFrOk;
}

// Asks the client for the images of a recorded character at every active pixel size that has
// none for it yet.
int serveBitmaps(FontRecorder* recorder, PhysicalFont* font, uint16_t code, const void* charData, int32_t setWidth)
{
    for (size_t i = 0; i < font->bitmaps.records.size(); ++i) {
        const recorder::BitmapSize& size = font->bitmaps.records[i];
        if (!size.active || size.images.count(code))
            continue;
        recorder->servingBitmap = true;
        recorder->bitmapCode = code;
        recorder->bitmapKey = size.key;
        recorder->bitmapSetWidth = setWidth;
        const int drawn = font->bitmaps.image(recorder, charData, static_cast<int32_t>(size.key & 0xFFFF),
                                              static_cast<int32_t>(size.key >> 16), recorder->client);
        recorder->servingBitmap = false;
        if (drawn != 0)
            return kFrBitmapFailed;
    }
    return kFrOk;
}

// ---------------------------------------------------------------------------------------------
// Writing

uint32_t logicalRecordSize(const FontLogicalSpec& spec)
{
    uint32_t size = 12 + 1 + 2 + 3 + 1;
    if (spec.style == 1) {
        size += spec.thickness < 0 || spec.thickness > 255 ? 2 : 1;
        if (spec.lineJoin == 0)
            size += 3;
    } else if (spec.style == 2) {
        size += spec.thickness < 0 || spec.thickness > 255 ? 2 : 1;
    }
    return size;
}

void putThickness(std::vector<uint8_t>* out, int16_t thickness)
{
    if (thickness < 0 || thickness > 255)
        put16(out, static_cast<uint16_t>(thickness));
    else
        out->push_back(static_cast<uint8_t>(thickness));
}

std::vector<uint8_t> physicalRecord(const PhysicalFont& font, uint16_t number)
{
    bool twoByteCodes = false, asciiGiven = false, asciiDiffers = false, twoByteSizes = false, longOffsets = false;
    for (const auto& entry : font.chars) {
        const CharRecord& c = entry.second;
        twoByteCodes = twoByteCodes || c.code > 255;
        asciiGiven = asciiGiven || c.ascii != 0;
        asciiDiffers = asciiDiffers || (c.code < 256 && c.ascii != 0 && c.ascii != c.code);
        twoByteSizes = twoByteSizes || c.size > 255;
        longOffsets = longOffsets || c.offset > 0xFFFF;
    }
    uint8_t flags = pfr::kPhysExtraItems;
    if (font.direction == kVertical)
        flags |= pfr::kPhysVertical;
    if (twoByteCodes)
        flags |= pfr::kPhysTwoByteCodes;
    if (font.proportional)
        flags |= pfr::kPhysProportional;
    if (asciiGiven && asciiDiffers)
        flags |= pfr::kPhysAsciiStored;
    if (twoByteSizes)
        flags |= pfr::kPhysTwoByteSizes;
    if (longOffsets)
        flags |= pfr::kPhysThreeByteOffsets;
    if (!asciiDiffers)
        flags |= pfr::kPhysNoDifferingAscii;

    std::vector<uint8_t> out;
    put16(&out, number);
    put16(&out, font.outlineResolution);
    put16(&out, font.metricsResolution);
    for (int32_t v : font.box)
        put16(&out, static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767))));
    out.push_back(flags);
    if (!font.proportional)
        put16(&out, static_cast<uint16_t>(font.standardWidth));
    out.push_back(font.bitmaps.records.empty() ? 1 : 2); // the bitmap sizes, then the font ID
    recorder::AppendBitmapItem(font.bitmaps, &out);
    out.push_back(static_cast<uint8_t>(font.id.size() + 1));
    out.push_back(pfr::kItemFontId);
    out.insert(out.end(), font.id.begin(), font.id.end());
    out.push_back(0);
    put24(&out, static_cast<uint32_t>(font.aux.size()));
    out.insert(out.end(), font.aux.begin(), font.aux.end());
    out.push_back(static_cast<uint8_t>(font.blues.size()));
    for (int16_t v : font.blues)
        put16(&out, static_cast<uint16_t>(v));
    out.push_back(font.blueFuzz);
    out.push_back(font.blueScale);
    put16(&out, font.stdVerticalStem);
    put16(&out, font.stdHorizontalStem);
    put16(&out, static_cast<uint32_t>(font.chars.size()));
    for (const auto& entry : font.chars) {
        const CharRecord& c = entry.second;
        if (twoByteCodes)
            put16(&out, c.code);
        else
            out.push_back(static_cast<uint8_t>(c.code));
        if (font.proportional)
            put16(&out, static_cast<uint16_t>(c.setWidth));
        if (flags & pfr::kPhysAsciiStored)
            out.push_back(c.ascii);
        if (twoByteSizes)
            put16(&out, c.size);
        else
            out.push_back(static_cast<uint8_t>(c.size));
        if (longOffsets)
            put24(&out, c.offset);
        else
            put16(&out, c.offset);
    }
    return out;
}

void set16(std::vector<uint8_t>* out, uint32_t at, uint32_t v)
{
    (*out)[at] = static_cast<uint8_t>(v >> 8);
    (*out)[at + 1] = static_cast<uint8_t>(v);
}

void set24(std::vector<uint8_t>* out, uint32_t at, uint32_t v)
{
    (*out)[at] = static_cast<uint8_t>(v >> 16);
    set16(out, at + 1, v);
}

// Everything before the glyph program string section, which follows it directly, then the
// trailer.
std::vector<uint8_t> layOut(const FontRecorder& recorder)
{
    // Each physical font record is followed by its bitmap character tables.
    std::vector<std::vector<uint8_t>> physical;
    std::vector<std::vector<uint8_t>> tables;
    uint32_t physicalSize = 0;
    uint32_t largestPhysical = 0;
    uint32_t largestTable = 0;
    uint32_t largestTableSet = 0;
    uint32_t largestWithTables = 0;
    for (size_t i = 0; i < recorder.physical.size(); ++i) {
        physical.push_back(physicalRecord(recorder.physical[i], static_cast<uint16_t>(i)));
        tables.push_back(recorder::BitmapTables(recorder.physical[i].bitmaps));
        const auto record = static_cast<uint32_t>(physical.back().size());
        const auto set = static_cast<uint32_t>(tables.back().size());
        physicalSize += record + set;
        largestPhysical = std::max(largestPhysical, record);
        largestTable = std::max(largestTable, recorder::LargestBitmapTable(recorder.physical[i].bitmaps));
        largestTableSet = std::max(largestTableSet, set);
        largestWithTables = std::max(largestWithTables, record + set);
    }
    const uint32_t logicalCount = static_cast<uint32_t>(recorder.logical.size());
    const uint32_t directorySize = 2 + 5 * logicalCount;
    const uint32_t logicalOffset = pfr::kHeaderSize + directorySize;
    uint32_t logicalSize = 0;
    uint32_t largestLogical = 0;
    for (const LogicalFont& font : recorder.logical) {
        logicalSize += logicalRecordSize(font.spec);
        largestLogical = std::max(largestLogical, logicalRecordSize(font.spec));
    }
    const uint32_t physicalOffset = logicalOffset + logicalSize;
    std::vector<uint32_t> physicalOffsets;
    uint32_t at = physicalOffset;
    for (size_t i = 0; i < physical.size(); ++i) {
        physicalOffsets.push_back(at);
        at += static_cast<uint32_t>(physical[i].size() + tables[i].size());
    }
    const uint32_t glyphOffset = physicalOffset + physicalSize;
    const uint32_t glyphSize = recorder.committed;

    std::vector<uint8_t> out(pfr::kHeaderSize, 0);
    std::memcpy(out.data(), "PFR0", 4);
    set16(&out, pfr::kHdrVersion, pfr::kVersion);
    set16(&out, pfr::kHdrSecondSignature, pfr::kSecondSignature);
    set16(&out, pfr::kHdrHeaderSize, pfr::kHeaderSize);
    set16(&out, pfr::kHdrDirectorySize, directorySize);
    set16(&out, pfr::kHdrDirectoryOffset, pfr::kHeaderSize);
    set16(&out, pfr::kHdrLargestLogical, largestLogical);
    set24(&out, pfr::kHdrLogicalSize, logicalSize);
    set24(&out, pfr::kHdrLogicalOffset, logicalOffset);
    set16(&out, pfr::kHdrLargestPhysicalLow, largestPhysical & 0xFFFF);
    set24(&out, pfr::kHdrPhysicalSize, physicalSize);
    set24(&out, pfr::kHdrPhysicalOffset, physicalOffset);
    set16(&out, pfr::kHdrLargestGlyphProgram, recorder.largestGlyphProgram);
    set24(&out, pfr::kHdrGlyphSize, glyphSize);
    set24(&out, pfr::kHdrGlyphOffset, glyphOffset);
    out[pfr::kHdrLargestBlueCount] = recorder.largestBlueCount;
    out[pfr::kHdrLargestXControls] = static_cast<uint8_t>(recorder.largestXControls);
    out[pfr::kHdrLargestYControls] = static_cast<uint8_t>(recorder.largestYControls);
    out[pfr::kHdrLargestPhysicalHigh] = static_cast<uint8_t>(largestPhysical >> 16);
    out[pfr::kHdrBitmapFlags] = 1; // images inverted, rows first-row-first
    set24(&out, pfr::kHdrLargestBitmapTable, largestTable);
    set24(&out, pfr::kHdrLargestTableSet, largestTableSet);
    set24(&out, pfr::kHdrLargestPhysicalWithTables, largestWithTables);
    set16(&out, pfr::kHdrPhysicalFontCount, static_cast<uint32_t>(physical.size()));

    put16(&out, logicalCount);
    uint32_t recordOffset = logicalOffset;
    for (const LogicalFont& font : recorder.logical) {
        put16(&out, logicalRecordSize(font.spec));
        put24(&out, recordOffset);
        recordOffset += logicalRecordSize(font.spec);
    }
    for (const LogicalFont& font : recorder.logical) {
        for (int32_t element : font.spec.matrix)
            put24(&out, static_cast<uint32_t>((element + 128) >> 8) & 0xFFFFFF);
        uint8_t flags = 0;
        const bool wide = font.spec.thickness < 0 || font.spec.thickness > 255;
        if (font.spec.style == 1)
            flags = static_cast<uint8_t>(pfr::kLogStroked | (wide ? pfr::kLogStrokeTwoBytes : 0) | (font.spec.lineJoin & 3));
        else if (font.spec.style == 2)
            flags = static_cast<uint8_t>(pfr::kLogEmboldened | (wide ? pfr::kLogBoldTwoBytes : 0));
        out.push_back(flags);
        if (font.spec.style == 1) {
            putThickness(&out, font.spec.thickness);
            if (font.spec.lineJoin == 0)
                put24(&out, font.spec.miterLimit <= 0 ? 0x20000u
                                                      : static_cast<uint32_t>(std::clamp<int32_t>(font.spec.miterLimit, 0x10000, 0xFFFFFF)));
        } else if (font.spec.style == 2) {
            putThickness(&out, font.spec.thickness);
        }
        const uint32_t size = static_cast<uint32_t>(physical[font.physical].size());
        put16(&out, size & 0xFFFF);
        put24(&out, physicalOffsets[font.physical]);
        out.push_back(static_cast<uint8_t>(size >> 16));
    }
    for (size_t i = 0; i < physical.size(); ++i) {
        out.insert(out.end(), physical[i].begin(), physical[i].end());
        out.insert(out.end(), tables[i].begin(), tables[i].end());
    }
    return out;
}

// Hands bytes to the output procedure in pieces of at most 32767, from resource offset *at on.
int emit(FontRecorder* recorder, const uint8_t* data, uint32_t length, uint32_t* at)
{
    for (uint32_t done = 0; done < length;) {
        const uint32_t piece = std::min<uint32_t>(pfr::kMaxPiece, length - done);
        if (recorder->output(data + done, static_cast<int32_t>(piece), *at, recorder->client) != 0)
            return kFrOutputFailed;
        done += piece;
        *at += piece;
    }
    return kFrOk;
}

} // namespace

int FontRecorderOpen(FontRecorder** out, uint32_t arenaSize, FontRecorderSpillWriteProc spillWrite,
                     FontRecorderSpillReadProc spillRead, FontRecorderOutputProc output, void* client)
{
    if (!out)
        return kFrBadState;
    *out = nullptr;
    if (!output)
        return kFrBadState;
    if (arenaSize < kContextBytes)
        return kFrNoMemory;
    auto* recorder = new (std::nothrow) FontRecorder;
    if (!recorder)
        return kFrNoMemory;
    recorder->arenaSize = arenaSize;
    recorder->store.write = spillWrite;
    recorder->store.read = spillRead;
    recorder->store.client = client;
    recorder->output = output;
    recorder->client = client;
    *out = recorder;
    return kFrOk;
}

int FontRecorderSetFont(FontRecorder* recorder, const char* fontId, const FontLogicalSpec* spec,
                        FontRecorderInfoProc info, FontRecorderLookupProc lookup, FontRecorderOutlineProc outline,
                        int* logicalFont)
{
    if (!usable(recorder) || recorder->drawing || recorder->servingBitmap || !fontId || !spec || !info || !outline)
        return kFrBadState;
    const std::string id(fontId, strnlen(fontId, kMaxFontId));
    int physical = -1;
    for (size_t i = 0; i < recorder->physical.size(); ++i)
        if (recorder->physical[i].id == id)
            physical = static_cast<int>(i);
    if (physical < 0) {
        FontRecorderInfo given = {};
        given.outlineResolution = 1000;
        given.metricsResolution = 1000;
        info(id.c_str(), &given, recorder->client);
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
        if (bitmaps && (given.bitmapSizeCount > kMaxBitmapSizes || !given.bitmapSizes))
            return kFrBadBitmapSizes;
        PhysicalFont font;
        font.id = id;
        if (bitmaps) {
            font.bitmaps.admit = given.admitBitmaps;
            font.bitmaps.image = given.bitmapImage;
            font.bitmaps.sizes.assign(given.bitmapSizes, given.bitmapSizes + given.bitmapSizeCount);
        }
        font.outlineResolution = given.outlineResolution;
        font.metricsResolution = given.metricsResolution;
        const int hints = establishHints(recorder, given, lookup, outline, &font);
        if (hints != kFrOk)
            return hints;
        const uint32_t bytes =
            kPhysicalBytes + static_cast<uint32_t>(id.size()) + 1 + given.auxSize + (bitmaps ? kBitmapInfoBytes : 0);
        const int room = ensureRoom(recorder, bytes);
        if (room != kFrOk)
            return room;
        recorder->recordBytes += bytes;
        if (given.auxSize > 0)
            font.aux.assign(given.auxData, given.auxData + given.auxSize);
        recorder->physical.push_back(std::move(font));
        physical = static_cast<int>(recorder->physical.size()) - 1;
    }
    if (spec->style > 2)
        return kFrBadStyle;
    if (spec->style == 1 && spec->lineJoin > 2)
        return kFrBadLineJoin;
    int number = -1;
    for (size_t i = 0; i < recorder->logical.size() && number < 0; ++i) {
        const LogicalFont& font = recorder->logical[i];
        const FontLogicalSpec& s = font.spec;
        const bool same = font.physical == physical && std::equal(s.matrix, s.matrix + 4, spec->matrix) &&
                          s.style == spec->style && (s.style == 0 || s.thickness == spec->thickness) &&
                          (s.style != 1 || (s.lineJoin == spec->lineJoin &&
                                            (s.lineJoin != 0 || s.miterLimit == spec->miterLimit)));
        if (same)
            number = static_cast<int>(i);
    }
    if (number < 0) {
        const int room = ensureRoom(recorder, kLogicalBytes);
        if (room != kFrOk)
            return room;
        recorder->recordBytes += kLogicalBytes;
        const PhysicalFont& font = recorder->physical[static_cast<size_t>(physical)];
        const bool admitted = recorder::AdmitsBitmaps(font.bitmaps, font.id.c_str(), *spec, recorder->client);
        recorder->logical.push_back({physical, *spec, admitted});
        number = static_cast<int>(recorder->logical.size()) - 1;
    }
    // The pixel sizes of this logical font are the ones asked for from now on.
    const LogicalFont& chosen = recorder->logical[static_cast<size_t>(number)];
    PhysicalFont& font = recorder->physical[static_cast<size_t>(physical)];
    const size_t made = recorder::ActivateSizes(&font.bitmaps, chosen.spec, chosen.bitmaps);
    recorder->recordBytes += static_cast<uint32_t>(made) * kBitmapSizeBytes;
    const int room = ensureRoom(recorder, 0);
    if (room != kFrOk)
        return room;
    recorder->current = physical;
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
    PhysicalFont& font = recorder->physical[recorder->current];
    const auto existing = font.chars.find(code);
    if (existing != font.chars.end())
        return existing->second.ascii == ascii ? kFrOk : kFrAsciiDiffers;

    recorder::OrderedContours ordered;
    RecPoint escapement = {};
    const int drawn = drawGlyph(recorder, recorder->outline, charData, font.outlineResolution, &ordered, &escapement);
    if (drawn != kFrOk)
        return drawn;

    // The escapement decides the font's direction and set width before anything is kept.
    Direction direction = font.direction;
    int32_t setWidth = 0;
    if (escapement.x != 0 && escapement.y != 0)
        return kFrBadEscapement;
    if (direction == kUndecided)
        direction = escapement.y != 0 ? kVertical : escapement.x != 0 ? kHorizontal : kUndecided;
    if ((direction == kHorizontal && escapement.y != 0) || (direction == kVertical && escapement.x != 0))
        return kFrBadEscapement;
    setWidth = direction == kVertical ? escapement.y : escapement.x;

    int result = ensureRoom(recorder, kCharBytes);
    if (result != kFrOk)
        return result;
    RecorderSection section(recorder);
    const recorder::StemFinder stems = [recorder, &font, &ordered](const std::vector<size_t>& which) {
        return controlsOf(recorder, font.outlineResolution, ordered, which);
    };
    uint32_t size = 0;
    uint32_t offset = 0;
    const bool sharing = recorder->arenaSize >= kFontRecorderLargeArena && recorder->mode != kSharingDropped;
    result = recorder::EncodeCharacterGlyph(ordered, stems, &section, sharing ? &recorder->sharing : nullptr, &size,
                                            &offset);
    if (result != kFrOk)
        return result;
    recorder->recordBytes += kCharBytes;

    if (font.direction == kUndecided && direction != kUndecided) {
        font.standardWidth = setWidth;
        if (font.zeroWidthSeen)
            font.proportional = true;
    }
    font.direction = direction;
    if (direction == kUndecided)
        font.zeroWidthSeen = true;
    else if (setWidth != font.standardWidth)
        font.proportional = true;

    // The box: every point of the contours and the escapement point in outline units.
    auto extend = [&font](int32_t x, int32_t y) {
        if (!font.boxValid) {
            font.box[0] = font.box[2] = x;
            font.box[1] = font.box[3] = y;
            font.boxValid = true;
            return;
        }
        font.box[0] = std::min(font.box[0], x);
        font.box[1] = std::min(font.box[1], y);
        font.box[2] = std::max(font.box[2], x);
        font.box[3] = std::max(font.box[3], y);
    };
    for (const Contour& contour : ordered.contours)
        for (const RecPoint& p : contour)
            extend(p.x, p.y);
    auto toOutline = [&font](int32_t v) {
        const double scaled = static_cast<double>(v) * font.outlineResolution / std::max<uint16_t>(1, font.metricsResolution);
        return static_cast<int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    };
    extend(toOutline(escapement.x), toOutline(escapement.y));
    font.chars[code] = {code, ascii, setWidth, size, offset};
    return serveBitmaps(recorder, &font, code, charData, setWidth);
}

int FontRecorderAddBitmap(FontRecorder* recorder, const FontRecorderBitmap* bitmap, const uint8_t* bits)
{
    if (!usable(recorder) || !recorder->servingBitmap || !bitmap)
        return kFrBadState;
    if (!bits)
        return kFrOk;
    PhysicalFont& font = recorder->physical[static_cast<size_t>(recorder->current)];
    // The advance the set width predicts at this size, along the font's direction.
    const bool vertical = font.direction == kVertical;
    const uint32_t pixels = vertical ? recorder->bitmapKey >> 16 : recorder->bitmapKey & 0xFFFF;
    const int64_t predicted = font.metricsResolution == 0
                                  ? 0
                                  : int64_t{recorder->bitmapSetWidth} * pixels * 65536 / font.metricsResolution;
    std::vector<uint8_t> image;
    int result = recorder::EncodeBitmapImage(*bitmap, bits, static_cast<int32_t>(predicted), vertical, &image);
    if (result != kFrOk || image.empty())
        return result;
    auto size = std::find_if(font.bitmaps.records.begin(), font.bitmaps.records.end(),
                             [recorder](const recorder::BitmapSize& s) { return s.key == recorder->bitmapKey; });
    if (size == font.bitmaps.records.end() || size->images.count(recorder->bitmapCode))
        return kFrBitmapTables;
    RecorderSection section(recorder);
    uint32_t offset = 0;
    result = ensureRoom(recorder, kBitmapImageBytes);
    if (result == kFrOk)
        result = section.Commit(image, &offset);
    if (result != kFrOk)
        return result;
    recorder->recordBytes += kBitmapImageBytes;
    section.NoteLargest(static_cast<uint32_t>(image.size()));
    size->images[recorder->bitmapCode] = {static_cast<uint32_t>(image.size()), offset};
    return kFrOk;
}

int FontRecorderMoveTo(FontRecorder* recorder, int32_t x, int32_t y)
{
    const int check = drawingCheck(recorder, false);
    if (check != kFrOk)
        return check;
    closeContour(recorder);
    recorder->contours.push_back({{x, y, false, 0}});
    return kFrOk;
}

int FontRecorderLineTo(FontRecorder* recorder, int32_t x, int32_t y)
{
    const int check = drawingCheck(recorder, true);
    if (check != kFrOk)
        return check;
    recorder::AddOnCurve(currentContour(recorder), x, y);
    return kFrOk;
}

int FontRecorderQuadTo(FontRecorder* recorder, int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    const int check = drawingCheck(recorder, true);
    if (check != kFrOk)
        return check;
    recorder::AddQuadratic(currentContour(recorder), cx, cy, x, y);
    return kFrOk;
}

int FontRecorderCurveTo(FontRecorder* recorder, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x,
                        int32_t y)
{
    const int check = drawingCheck(recorder, true);
    if (check != kFrOk)
        return check;
    recorder::AddCubic(currentContour(recorder), c1x, c1y, c2x, c2y, x, y);
    return kFrOk;
}

int FontRecorderFinish(FontRecorder* recorder)
{
    if (!usable(recorder) || recorder->drawing || recorder->servingBitmap)
        return kFrBadState;
    const std::vector<uint8_t> head = layOut(*recorder);
    uint32_t at = 0;
    int result = emit(recorder, head.data(), static_cast<uint32_t>(head.size()), &at);
    if (result != kFrOk)
        return result;
    if (recorder->mode == kAllInArena) {
        result = emit(recorder, recorder->glyphs.data(), recorder->committed, &at);
    } else {
        result = RecorderStoreCopyOut(&recorder->store, kGlyphStream, recorder->committed, 0, at, recorder->output,
                                      recorder->client);
        at += recorder->committed;
    }
    if (result != kFrOk)
        return result;
    std::vector<uint8_t> trailer;
    put24(&trailer, at + pfr::kTrailerSize);
    trailer.insert(trailer.end(), {'$', 'P', 'F', 'R', '$'});
    return emit(recorder, trailer.data(), static_cast<uint32_t>(trailer.size()), &at);
}

int FontRecorderClose(FontRecorder* recorder)
{
    if (!recorder)
        return kFrOk;
    if (!usable(recorder) || recorder->drawing || recorder->servingBitmap)
        return kFrBadState;
    recorder->signature = 0;
    delete recorder;
    return kFrOk;
}
