// The font recorder's resource writing: the header, the logical font directory and records,
// each physical font's record with its bitmap character tables, the glyph program string
// section and the trailer. Records are gathered in the recorder's page buffer and handed to
// the output procedure a buffer at a time; a first pass over the same code only counts, so
// that the header can give every size and offset before anything is written.

#include "fonts/pfrformat.h"
#include "fonts/recorderrecords.h"

#include <algorithm>
#include <cstring>

namespace recorder {
namespace {

// Bytes of the resource on their way to the output procedure, or only counted. The page
// buffer is lent by the spill store while bytes gather in it; they are handed over before the
// store is used again.
class ResourceOut {
public:
    ResourceOut(FontRecorder* recorder, bool counting) : m_recorder(recorder), m_counting(counting) {}

    uint32_t Written() const { return m_at + m_fill; }
    int Result() const { return m_result; }

    void Byte(uint8_t v) { Bytes(&v, 1); }
    void Big16(uint32_t v)
    {
        const uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        Bytes(b, 2);
    }
    void Big24(uint32_t v)
    {
        const uint8_t b[3] = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        Bytes(b, 3);
    }
    // A value in one byte, or two or three when wide or wider.
    void Wide(uint32_t v, bool wide, bool wider)
    {
        if (wider)
            Big24(v);
        else if (wide)
            Big16(v);
        else
            Byte(static_cast<uint8_t>(v));
    }

    void Bytes(const uint8_t* data, uint32_t length)
    {
        if (m_counting) {
            m_at += length;
            return;
        }
        while (length > 0 && m_result == kFrOk) {
            if (!m_buffer && (m_result = RecorderStoreLend(&m_recorder->store, &m_buffer)) != kFrOk)
                return;
            const uint32_t piece = std::min(kStorePageSize - m_fill, length);
            std::memcpy(m_buffer + m_fill, data, piece);
            m_fill += piece;
            data += piece;
            length -= piece;
            if (m_fill == kStorePageSize)
                Flush();
        }
    }

    // Hands the gathered bytes over and gives the buffer back to the store.
    int Flush()
    {
        if (m_fill > 0 && m_result == kFrOk)
            m_result = Emit(m_recorder, m_buffer, m_fill, &m_at);
        m_fill = 0;
        m_buffer = nullptr;
        return m_result;
    }

    // Length bytes of a store stream, after what is gathered.
    void Stream(int stream, uint32_t length, uint32_t offset)
    {
        if (!m_counting && Flush() == kFrOk)
            m_result = RecorderStoreCopyOut(&m_recorder->store, stream, length, offset, m_at, m_recorder->output,
                                            m_recorder->client);
        m_at += length;
    }

    // The glyph program string section, after what is gathered.
    void Section()
    {
        if (!m_counting && Flush() == kFrOk)
            m_result = CopySectionOut(m_recorder, m_at);
        m_at += m_recorder->committed;
    }

private:
    FontRecorder* m_recorder;
    bool m_counting;
    uint8_t* m_buffer = nullptr;
    uint32_t m_fill = 0; // bytes gathered in the buffer
    uint32_t m_at = 0;   // the resource offset of the first of them
    int m_result = kFrOk;
};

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

const LogicalRec* logicalWithNumber(const FontRecorder& recorder, uint16_t number)
{
    for (ArenaRef font = recorder.physical; font; font = ArenaAt<PhysicalRec>(recorder.arena, font)->link)
        for (ArenaRef ref = ArenaAt<PhysicalRec>(recorder.arena, font)->logicals; ref;) {
            const LogicalRec* logical = ArenaAt<LogicalRec>(recorder.arena, ref);
            if (logical->number == number)
                return logical;
            ref = logical->link;
        }
    return nullptr;
}

void writeLogicalRecord(ResourceOut* out, const LogicalRec& font, const PhysicalRec& physical)
{
    const FontLogicalSpec spec = font.spec;
    for (int32_t element : spec.matrix)
        out->Big24(static_cast<uint32_t>((element + 128) >> 8) & 0xFFFFFF);
    uint8_t flags = 0;
    const bool wide = spec.thickness < 0 || spec.thickness > 255;
    if (spec.style == 1)
        flags = static_cast<uint8_t>(pfr::kLogStroked | (wide ? pfr::kLogStrokeTwoBytes : 0) | (spec.lineJoin & 3));
    else if (spec.style == 2)
        flags = static_cast<uint8_t>(pfr::kLogEmboldened | (wide ? pfr::kLogBoldTwoBytes : 0));
    out->Byte(flags);
    if (spec.style == 1 || spec.style == 2)
        out->Wide(static_cast<uint16_t>(spec.thickness), wide, false);
    if (spec.style == 1 && spec.lineJoin == 0)
        out->Big24(spec.miterLimit <= 0 ? 0x20000u
                                        : static_cast<uint32_t>(std::clamp<int32_t>(spec.miterLimit, 0x10000, 0xFFFFFF)));
    const uint32_t size = physical.recordSize;
    out->Big16(size & 0xFFFF);
    out->Big24(physical.recordOffset);
    out->Byte(static_cast<uint8_t>(size >> 16));
}

// A bitmap size's character table: per image its code, size and offset, each as wide as the
// widest entry needs (the table's flags say which are widened).
uint8_t tableFlags(const RecorderArena& arena, const BitmapSizeRec& size)
{
    uint8_t flags = 0;
    ArenaTreeWalk<ImageNode>(arena, size.images, [&flags](const ImageNode& image) {
        flags = static_cast<uint8_t>(flags | (image.code > 255 ? 1 : 0) | (image.size > 255 ? 2 : 0) |
                                     (image.offset > 0xFFFF ? 4 : 0));
        return true;
    });
    return flags;
}

uint32_t tableSize(const RecorderArena& arena, const BitmapSizeRec& size)
{
    const uint8_t flags = tableFlags(arena, size);
    return size.count * ((flags & 1 ? 2u : 1u) + (flags & 2 ? 2u : 1u) + (flags & 4 ? 3u : 2u));
}

void writeTable(ResourceOut* out, const RecorderArena& arena, const BitmapSizeRec& size)
{
    const uint8_t flags = tableFlags(arena, size);
    ArenaTreeWalk<ImageNode>(arena, size.images, [out, flags](const ImageNode& image) {
        out->Wide(image.code, flags & 1, false);
        out->Wide(image.size, flags & 2, false);
        out->Wide(image.offset, true, flags & 4);
        return true;
    });
}

// The bitmap size item (length, type and data) of a font with bitmap sizes.
void writeBitmapItem(ResourceOut* out, const RecorderArena& arena, const PhysicalRec& font)
{
    uint32_t total = 0;
    uint8_t flags = 0;
    uint8_t count = 0;
    for (ArenaRef ref = font.bitmaps; ref; ref = ArenaAt<BitmapSizeRec>(arena, ref)->link) {
        const BitmapSizeRec& size = *ArenaAt<BitmapSizeRec>(arena, ref);
        const uint32_t table = tableSize(arena, size);
        flags = static_cast<uint8_t>(flags | ((size.key & 0xFFFF) > 255 ? 1 : 0) | ((size.key >> 16) > 255 ? 2 : 0) |
                                     (table > 0xFFFF ? 4 : 0) | (size.count > 255 ? 16 : 0));
        total += table;
        ++count;
    }
    if (total > 0xFFFF)
        flags |= 8;
    // The entries' length: key halves, table flags, table size and offset, image count.
    const uint32_t entry = (flags & 1 ? 2 : 1) + (flags & 2 ? 2 : 1) + 1 + (flags & 4 ? 3 : 2) + (flags & 8 ? 3 : 2) +
                           (flags & 16 ? 2 : 1);
    out->Byte(static_cast<uint8_t>(3 + 1 + 1 + count * entry));
    out->Byte(pfr::kItemBitmapSizes);
    out->Big24(total);
    out->Byte(flags);
    out->Byte(count);
    uint32_t offset = 0;
    for (ArenaRef ref = font.bitmaps; ref; ref = ArenaAt<BitmapSizeRec>(arena, ref)->link) {
        const BitmapSizeRec& size = *ArenaAt<BitmapSizeRec>(arena, ref);
        const uint32_t table = tableSize(arena, size);
        out->Wide(size.key & 0xFFFF, flags & 1, false);
        out->Wide(size.key >> 16, flags & 2, false);
        out->Byte(tableFlags(arena, size));
        out->Wide(table, true, flags & 4);
        out->Wide(offset, true, flags & 8);
        out->Wide(size.count, flags & 16, false);
        offset += table;
    }
}

// A physical font's record (its character data loaded) followed by its bitmap character
// tables; *largestTable is raised to its largest table.
void writePhysicalFont(FontRecorder* recorder, ResourceOut* out, const PhysicalRec& font, uint32_t* largestTable)
{
    const RecorderArena& arena = recorder->arena;
    bool twoByteCodes = false, asciiGiven = false, asciiDiffers = false, twoByteSizes = false, longOffsets = false;
    ArenaTreeWalk<CharNode>(arena, font.chars, [&](const CharNode& c) {
        twoByteCodes = twoByteCodes || c.code > 255;
        asciiGiven = asciiGiven || c.ascii != 0;
        asciiDiffers = asciiDiffers || (c.code < 256 && c.ascii != 0 && c.ascii != c.code);
        twoByteSizes = twoByteSizes || c.size > 255;
        longOffsets = longOffsets || c.offset > 0xFFFF;
        return true;
    });
    const bool proportional = font.flags & kFontProportional;
    uint8_t flags = pfr::kPhysExtraItems;
    if (font.direction == kVertical)
        flags |= pfr::kPhysVertical;
    if (twoByteCodes)
        flags |= pfr::kPhysTwoByteCodes;
    if (proportional)
        flags |= pfr::kPhysProportional;
    if (asciiGiven && asciiDiffers)
        flags |= pfr::kPhysAsciiStored;
    if (twoByteSizes)
        flags |= pfr::kPhysTwoByteSizes;
    if (longOffsets)
        flags |= pfr::kPhysThreeByteOffsets;
    if (!asciiDiffers)
        flags |= pfr::kPhysNoDifferingAscii;

    out->Big16(font.number);
    out->Big16(font.outlineResolution);
    out->Big16(font.metricsResolution);
    const bool boxValid = font.flags & kFontBoxValid;
    for (int32_t v : font.box)
        out->Big16(boxValid ? static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767))) : 0);
    out->Byte(flags);
    if (!proportional)
        out->Big16(static_cast<uint16_t>(static_cast<int32_t>(font.standardWidth)));
    out->Byte(font.bitmaps ? 2 : 1); // the bitmap sizes, then the font ID
    if (font.bitmaps)
        writeBitmapItem(out, arena, font);
    out->Byte(static_cast<uint8_t>(font.idLength + 1));
    out->Byte(pfr::kItemFontId);
    out->Bytes(ArenaAt<uint8_t>(arena, font.id), font.idLength + 1u);
    out->Big24(font.auxSize);
    if (font.flags & kFontAuxSpilled)
        out->Stream(kAuxStream, font.auxSize, font.aux);
    else if (font.auxSize > 0)
        out->Bytes(ArenaAt<uint8_t>(arena, font.aux), font.auxSize);
    out->Byte(font.blueCount);
    for (int i = 0; i < font.blueCount; ++i)
        out->Big16(static_cast<uint16_t>(font.blues[i]));
    out->Byte(font.blueFuzz);
    out->Byte(font.blueScale);
    out->Big16(font.stdVerticalStem);
    out->Big16(font.stdHorizontalStem);
    out->Big16(font.charCount);
    ArenaTreeWalk<CharNode>(arena, font.chars, [&](const CharNode& c) {
        out->Wide(c.code, twoByteCodes, false);
        if (proportional)
            out->Big16(static_cast<uint16_t>(static_cast<int32_t>(c.setWidth)));
        if (flags & pfr::kPhysAsciiStored)
            out->Byte(c.ascii);
        out->Wide(c.size, twoByteSizes, false);
        out->Wide(c.offset, true, longOffsets);
        return true;
    });
    for (ArenaRef ref = font.bitmaps; ref; ref = ArenaAt<BitmapSizeRec>(arena, ref)->link) {
        const BitmapSizeRec& size = *ArenaAt<BitmapSizeRec>(arena, ref);
        *largestTable = std::max(*largestTable, tableSize(arena, size));
        writeTable(out, arena, size);
    }
}

void set16(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v >> 8);
    at[1] = static_cast<uint8_t>(v);
}

void set24(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v >> 16);
    set16(at + 1, v);
}

} // namespace

int WriteResource(FontRecorder* recorder)
{
    // Sizes: each physical font's record and tables (its character data loaded in turn), kept
    // in the font with its offset.
    const uint32_t logicalCount = recorder->logicalCount;
    const uint32_t directorySize = 2 + 5 * logicalCount;
    const uint32_t logicalOffset = pfr::kHeaderSize + directorySize;
    uint32_t logicalSize = 0;
    uint32_t largestLogical = 0;
    for (uint16_t n = 0; n < logicalCount; ++n) {
        const LogicalRec* logical = logicalWithNumber(*recorder, n);
        const uint32_t size = logical ? logicalRecordSize(logical->spec) : 0;
        logicalSize += size;
        largestLogical = std::max(largestLogical, size);
    }
    const uint32_t physicalOffset = logicalOffset + logicalSize;
    uint32_t at = physicalOffset;
    uint32_t largestPhysical = 0;
    uint32_t largestTable = 0;
    uint32_t largestTableSet = 0;
    uint32_t largestWithTables = 0;
    const int current = recorder->current;
    for (int n = 0; n < recorder->physicalCount; ++n) {
        const int selected = SelectFont(recorder, n);
        if (selected != kFrOk)
            return selected;
        PhysicalRec* font = FontAt(*recorder, n);
        ResourceOut counter(recorder, true);
        writePhysicalFont(recorder, &counter, *font, &largestTable);
        uint32_t tables = 0;
        for (ArenaRef ref = font->bitmaps; ref; ref = ArenaAt<BitmapSizeRec>(recorder->arena, ref)->link)
            tables += tableSize(recorder->arena, *ArenaAt<BitmapSizeRec>(recorder->arena, ref));
        const uint32_t record = counter.Written() - tables;
        font->recordSize = record;
        font->recordOffset = at;
        at += record + tables;
        largestPhysical = std::max(largestPhysical, record);
        largestTableSet = std::max(largestTableSet, tables);
        largestWithTables = std::max(largestWithTables, record + tables);
    }
    const uint32_t glyphOffset = at;

    uint8_t header[pfr::kHeaderSize] = {};
    std::memcpy(header, "PFR0", 4);
    set16(header + pfr::kHdrVersion, pfr::kVersion);
    set16(header + pfr::kHdrSecondSignature, pfr::kSecondSignature);
    set16(header + pfr::kHdrHeaderSize, pfr::kHeaderSize);
    set16(header + pfr::kHdrDirectorySize, directorySize);
    set16(header + pfr::kHdrDirectoryOffset, pfr::kHeaderSize);
    set16(header + pfr::kHdrLargestLogical, largestLogical);
    set24(header + pfr::kHdrLogicalSize, logicalSize);
    set24(header + pfr::kHdrLogicalOffset, logicalOffset);
    set16(header + pfr::kHdrLargestPhysicalLow, largestPhysical & 0xFFFF);
    set24(header + pfr::kHdrPhysicalSize, glyphOffset - physicalOffset);
    set24(header + pfr::kHdrPhysicalOffset, physicalOffset);
    set16(header + pfr::kHdrLargestGlyphProgram, recorder->largestGlyphProgram);
    set24(header + pfr::kHdrGlyphSize, recorder->committed);
    set24(header + pfr::kHdrGlyphOffset, glyphOffset);
    header[pfr::kHdrLargestBlueCount] = recorder->largestBlueCount;
    header[pfr::kHdrLargestXControls] = recorder->largestXControls;
    header[pfr::kHdrLargestYControls] = recorder->largestYControls;
    header[pfr::kHdrLargestPhysicalHigh] = static_cast<uint8_t>(largestPhysical >> 16);
    header[pfr::kHdrBitmapFlags] = 1; // images inverted, rows first-row-first
    set24(header + pfr::kHdrLargestBitmapTable, largestTable);
    set24(header + pfr::kHdrLargestTableSet, largestTableSet);
    set24(header + pfr::kHdrLargestPhysicalWithTables, largestWithTables);
    set16(header + pfr::kHdrPhysicalFontCount, recorder->physicalCount);

    ResourceOut out(recorder, false);
    out.Bytes(header, pfr::kHeaderSize);
    out.Big16(logicalCount);
    uint32_t recordOffset = logicalOffset;
    for (uint16_t n = 0; n < logicalCount; ++n) {
        const LogicalRec* logical = logicalWithNumber(*recorder, n);
        const uint32_t size = logical ? logicalRecordSize(logical->spec) : 0;
        out.Big16(size);
        out.Big24(recordOffset);
        recordOffset += size;
    }
    for (uint16_t n = 0; n < logicalCount; ++n)
        if (const LogicalRec* logical = logicalWithNumber(*recorder, n))
            writeLogicalRecord(&out, *logical, *FontAt(*recorder, logical->physical));
    for (int n = 0; n < recorder->physicalCount && out.Result() == kFrOk; ++n) {
        // Loading a font's character data uses the store, and with it the buffer.
        const int selected = recorder->mode >= kBlocksSpilled && out.Flush() == kFrOk ? SelectFont(recorder, n) : kFrOk;
        if (selected != kFrOk)
            return selected;
        writePhysicalFont(recorder, &out, *FontAt(*recorder, n), &largestTable);
    }
    out.Section();
    out.Big24(out.Written() + pfr::kTrailerSize);
    out.Bytes(reinterpret_cast<const uint8_t*>("$PFR$"), 5);
    const int written = out.Flush();
    if (written != kFrOk)
        return written;
    return current >= 0 ? SelectFont(recorder, current) : kFrOk;
}

} // namespace recorder
