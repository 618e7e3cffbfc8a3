#include "players/zmf/zmfrecordreader.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

struct ZmfTranslationTable {
    const int16_t* entries;
    int length;
    bool failsOutside;
};

const int16_t kColourModels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0};
const int16_t kPaletteTypes[] = {0, 1, 2, 3, 4, 5, 6};
const int16_t kFountainKinds[] = {1, 2, 3, 4};
const int16_t kFountainModes[] = {0, 1, 2, 3};
const int16_t kFountainOptions[] = {0, 1};
const int16_t kThirdKinds[] = {0, 1, 2, 6, 7};
const int16_t kTintKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0};
const int16_t kScreenKinds[] = {0, 1, 2, 3};
const int16_t kSpacingCodes[] = {0, 1, 2};
const int16_t kParagraphCodes[] = {0, 1, 2, 3, 4};
const int16_t kStopKinds[] = {0, 1, 2, 3};

#define ZMF_TABLE(entries, fails) {entries, static_cast<int>(sizeof(entries) / sizeof(entries[0])), fails}
const ZmfTranslationTable kZmfTranslations[] = {
    ZMF_TABLE(kColourModels, true),    ZMF_TABLE(kPaletteTypes, false), ZMF_TABLE(kFountainKinds, true),
    ZMF_TABLE(kFountainModes, true),   ZMF_TABLE(kFountainOptions, false), ZMF_TABLE(kThirdKinds, true),
    ZMF_TABLE(kTintKinds, false),      ZMF_TABLE(kScreenKinds, false),  ZMF_TABLE(kSpacingCodes, false),
    ZMF_TABLE(kParagraphCodes, false), ZMF_TABLE(kStopKinds, false),
};
#undef ZMF_TABLE

constexpr double kZmfCompactMatrixScale = 254.0;
constexpr int64_t kZmfCompactAngleScale = 100000;

bool zmfFitsInt32(double value)
{
    return value >= -2147483648.0 && value <= 2147483647.0;
}

} // namespace

int ZmfTranslate(ZmfTranslation table, int value, int32_t* delivered)
{
    const ZmfTranslationTable& entry = kZmfTranslations[table];
    const int index = static_cast<int16_t>(value);
    if (index < 0 || index >= entry.length)
        return kZmfNoTranslation;
    *delivered = entry.entries[index];
    return kZmfOk;
}

int ZmfTranslateValue(ZmfTranslation table, int value, int32_t* delivered)
{
    if (ZmfTranslate(table, value, delivered) == kZmfOk)
        return kZmfOk;
    *delivered = 0;
    return kZmfTranslations[table].failsOutside ? kZmfUnreadable : kZmfOk;
}

ZmfRecordReader::ZmfRecordReader(ZmfInputStream* in, bool compact, double scale)
    : m_in(in), m_compact(compact), m_scale(scale), m_recordEnds(sizeof(int32_t))
{
}

int64_t ZmfRecordReader::remaining()
{
    int32_t end = 0;
    if (m_elsewhere || m_recordEnds.Peek(0, &end) == nullptr)
        end = m_limit > 0 ? m_limit : 0x7FFFFFFF;
    const LONG position = m_in->Tell();
    return position < 0 ? 0 : static_cast<int64_t>(end) - position;
}

bool ZmfRecordReader::fits(int64_t count, int64_t bytesEach)
{
    return count >= 0 && count * bytesEach <= remaining();
}

int ZmfRecordReader::ReadRecordHeader(int* type, int* marker, int* atEnd)
{
    *type = 0;
    *marker = 0;
    *atEnd = 0;
    const LONG position = m_in->Tell();
    if (position < 0 || position > m_listEnd)
        return kZmfUnreadable;
    if (position == m_listEnd) {
        *atEnd = 1;
        return kZmfOk;
    }
    int64_t header = 4;
    if (position % 2 != 0) {
        uint8_t pad = 0;
        if (m_in->ReadU8(&pad) != kZmfOk)
            return kZmfUnreadable;
        ++header;
    }
    int16_t shortSize = 0;
    int32_t size = 0;
    if (m_in->ReadI16(&shortSize) != kZmfOk)
        return kZmfUnreadable;
    size = shortSize;
    if (shortSize < 0) {
        if (m_in->ReadI32(&size) != kZmfOk)
            return kZmfUnreadable;
        header += 4;
    }
    int16_t storedType = 0;
    if (m_in->ReadI16(&storedType) != kZmfOk)
        return kZmfUnreadable;
    // A record must hold its own header and end inside its list; anything else would make
    // the next record start before this one or outside the chunk.
    const int64_t end = static_cast<int64_t>(position) + size;
    if (size < header || end > m_listEnd)
        return kZmfUnreadable;
    const int32_t recordEnd = static_cast<int32_t>(end);
    if (m_recordEnds.Push(&recordEnd) == nullptr)
        return kZmfNoMemory;
    m_recordStart = position;
    *marker = storedType < 0 ? 1 : 0;
    *type = storedType < 0 ? -static_cast<int>(storedType) : storedType;
    return kZmfOk;
}

int ZmfRecordReader::SkipRecord()
{
    int32_t end = 0;
    if (m_recordEnds.Pop(&end) == nullptr)
        return kZmfUnreadable;
    return m_in->Seek(end) == end ? kZmfOk : kZmfUnreadable;
}

int ZmfRecordReader::EndRecord()
{
    int32_t end = 0;
    return m_recordEnds.Pop(&end) != nullptr ? kZmfOk : kZmfUnreadable;
}

int ZmfRecordReader::ReadTag(uint8_t* tag)
{
    m_fieldStart = m_in->Tell();
    return m_in->ReadU8(tag);
}

int ZmfRecordReader::ReadFieldLength()
{
    uint16_t length = 0;
    const int result = m_in->ReadU16(&length, 1);
    m_fieldLength = length;
    return result;
}

int ZmfRecordReader::SkipField()
{
    const int32_t end = m_fieldStart + m_fieldLength;
    return m_in->Seek(end) == end ? kZmfOk : kZmfUnreadable;
}

int ZmfRecordReader::ReadFields(const std::vector<std::function<int()>>& fields)
{
    if (m_compact) {
        for (const std::function<int()>& field : fields) {
            const int result = field ? field() : kZmfOk;
            if (result != kZmfOk)
                return result;
        }
        return kZmfOk;
    }
    for (;;) {
        uint8_t tag = 0;
        if (ReadTag(&tag) != kZmfOk)
            return kZmfUnreadable;
        if (tag == kZmfFieldListEnd)
            return kZmfOk;
        if (ReadFieldLength() != kZmfOk)
            return kZmfUnreadable;
        // A field shorter than its own tag and length would send a skip backwards.
        if (m_fieldLength < 3)
            return kZmfUnreadable;
        if (tag >= 1 && tag <= fields.size() && fields[tag - 1]) {
            const int result = fields[tag - 1]();
            if (result != kZmfOk)
                return result;
        } else if (SkipField() != kZmfOk) {
            return kZmfUnreadable;
        }
    }
}

int ZmfRecordReader::ReadU8(uint8_t* value)
{
    return m_in->ReadU8(value);
}

int ZmfRecordReader::ReadFlag8(int32_t* value)
{
    uint8_t byte = 0;
    const int result = m_in->ReadU8(&byte);
    *value = byte;
    return result;
}

int ZmfRecordReader::ReadU16(uint16_t* value)
{
    return m_in->ReadU16(value, 1);
}

int ZmfRecordReader::ReadI16(int16_t* value)
{
    return m_in->ReadI16(value);
}

int ZmfRecordReader::ReadU32(uint32_t* value)
{
    return m_in->ReadU32(value, 1);
}

int ZmfRecordReader::ReadI32(int32_t* value)
{
    return m_in->ReadI32(value);
}

int ZmfRecordReader::scaled(int64_t stored, int32_t* value)
{
    // Truncated toward zero; a value outside 32 bits (a damaged unit size) is refused.
    const double world = std::trunc(static_cast<double>(stored) * m_scale);
    if (!zmfFitsInt32(world))
        return kZmfUnreadable;
    *value = static_cast<int32_t>(world);
    return kZmfOk;
}

int ZmfRecordReader::ReadCoord(int32_t* value)
{
    *value = 0;
    if (m_compact) {
        int16_t stored = 0;
        return m_in->ReadI16(&stored) != kZmfOk ? kZmfUnreadable : scaled(stored, value);
    }
    int32_t stored = 0;
    return m_in->ReadI32(&stored) != kZmfOk ? kZmfUnreadable : scaled(stored, value);
}

int ZmfRecordReader::ReadCoords(int32_t* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (ReadCoord(&values[i]) != kZmfOk)
            return kZmfUnreadable;
    }
    return kZmfOk;
}

int ZmfRecordReader::ReadPoint(POINT* point)
{
    int32_t values[2] = {};
    const int result = ReadCoords(values, 2);
    point->x = values[0];
    point->y = values[1];
    return result;
}

int ZmfRecordReader::ReadRect(RECT* rect)
{
    int32_t values[4] = {};
    const int result = ReadCoords(values, 4);
    *rect = {values[0], values[1], values[2], values[3]};
    return result;
}

int ZmfRecordReader::ReadLength(int32_t* value)
{
    *value = 0;
    int32_t stored = 0;
    return m_in->ReadI32(&stored) != kZmfOk ? kZmfUnreadable : scaled(stored, value);
}

int ZmfRecordReader::ReadAngles(int32_t* values, int count)
{
    for (int i = 0; i < count; ++i) {
        int32_t stored = 0;
        if (m_in->ReadI32(&stored) != kZmfOk)
            return kZmfUnreadable;
        if (!m_compact) {
            values[i] = stored;
            continue;
        }
        const int64_t angle = static_cast<int64_t>(stored) * kZmfCompactAngleScale;
        if (angle < INT32_MIN || angle > INT32_MAX)
            return kZmfUnreadable;
        values[i] = static_cast<int32_t>(angle);
    }
    return kZmfOk;
}

int ZmfRecordReader::ReadValues(int32_t* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (m_compact) {
            int16_t stored = 0;
            if (m_in->ReadI16(&stored) != kZmfOk)
                return kZmfUnreadable;
            values[i] = stored;
        } else if (m_in->ReadI32(&values[i]) != kZmfOk) {
            return kZmfUnreadable;
        }
    }
    return kZmfOk;
}

int ZmfRecordReader::ReadMatrix(AffineMatrix* matrix, int* kind)
{
    uint16_t stored = 0;
    if (m_in->ReadU16(&stored, 1) != kZmfOk)
        return kZmfUnreadable;
    if (kind != nullptr)
        *kind = stored;
    if (stored == 1) {
        *matrix = {1, 0, 0, 0, 1, 0};
        return kZmfOk;
    }
    if (stored != 2)
        return kZmfUnreadable;
    double values[6] = {};
    if (m_in->ReadF64(values, 6) != kZmfOk)
        return kZmfUnreadable;
    for (double value : values) {
        if (!std::isfinite(value))
            return kZmfUnreadable;
    }
    const double scale = m_compact ? kZmfCompactMatrixScale : 1.0;
    *matrix = {values[0], values[1], values[2] * scale, values[3], values[4], values[5] * scale};
    return kZmfOk;
}

int ZmfRecordReader::ReadString(char* buffer, int capacity, std::string* whole)
{
    return m_in->ReadCountedString(buffer, capacity, whole);
}

int ZmfRecordReader::ReadPath(std::vector<POINT>* points, std::vector<BYTE>* types)
{
    points->clear();
    types->clear();
    uint16_t count = 0;
    if (m_in->ReadU16(&count, 1) != kZmfOk)
        return kZmfUnreadable;
    if (count == 0)
        return kZmfOk;
    if (!fits(count, m_compact ? 5 : 9))
        return kZmfUnreadable;
    points->resize(count);
    types->resize(count);
    for (POINT& point : *points) {
        if (ReadPoint(&point) != kZmfOk)
            return kZmfUnreadable;
    }
    return m_in->ReadBytes(types->data(), count);
}

int ZmfRecordReader::ReadColour(ColorValue* colour)
{
    memset(colour, 0, sizeof *colour);
    auto model = [&]() -> int {
        uint8_t bytes[2] = {};
        int32_t delivered = 0;
        if (m_in->ReadBytes(bytes, 2) != kZmfOk ||
            ZmfTranslateValue(kZmfTrColourModel, bytes[0], &delivered) != kZmfOk)
            return kZmfUnreadable;
        colour->model = static_cast<WORD>(delivered);
        if (ZmfTranslateValue(kZmfTrPaletteType, bytes[1], &delivered) != kZmfOk)
            return kZmfUnreadable;
        colour->paletteType = static_cast<WORD>(delivered);
        return kZmfOk;
    };
    auto components = [&]() -> int {
        uint8_t bytes[4] = {};
        uint16_t word = 0;
        BYTE* comp = colour->comp;
        switch (colour->model) {
        case 1: {
            uint16_t words[2] = {};
            if (m_in->ReadU16(words, 2) != kZmfOk)
                return kZmfUnreadable;
            memcpy(comp, words, 4);
            return kZmfOk;
        }
        case 2:
        case 3:
            return m_in->ReadBytes(comp, 4);
        case 4:
            if (m_in->ReadBytes(bytes, 4) != kZmfOk)
                return kZmfUnreadable;
            memcpy(comp, bytes, 3);
            return kZmfOk;
        case 5:
            if (m_in->ReadBytes(bytes, 3) != kZmfOk)
                return kZmfUnreadable;
            comp[0] = bytes[2];
            comp[1] = bytes[1];
            comp[2] = bytes[0];
            return kZmfOk;
        case 6:
        case 7:
            if (m_in->ReadU16(&word, 1) != kZmfOk || m_in->ReadBytes(comp + 2, 2) != kZmfOk)
                return kZmfUnreadable;
            memcpy(comp, &word, 2);
            return kZmfOk;
        case 8: {
            if (m_in->ReadBytes(bytes, 1) != kZmfOk)
                return kZmfUnreadable;
            const uint32_t widened = bytes[0];
            memcpy(comp, &widened, 4);
            return kZmfOk;
        }
        case 9:
            return m_in->ReadBytes(comp, 1);
        default:
            return kZmfUnreadable;
        }
    };
    const int result = ReadFields({model, components});
    if (result != kZmfOk)
        memset(colour, 0, sizeof *colour);
    return result;
}

int ZmfRecordReader::ReadClipShape(ZmfClipShapeData* shape)
{
    *shape = ZmfClipShapeData();
    uint16_t kind = 0;
    if (m_in->ReadU16(&kind, 1) != kZmfOk)
        return kZmfUnreadable;
    int result = kZmfOk;
    RECT rect = {};
    switch (kind) {
    case 0:
        break;
    case 1:
    case 2:
        result = ReadCoords(shape->values, 2);
        break;
    case 3:
        result = ReadRect(&rect);
        shape->values[0] = rect.top;
        shape->values[1] = rect.left;
        shape->values[2] = rect.bottom;
        shape->values[3] = rect.right;
        break;
    case 4:
        result = ReadPath(&shape->points, &shape->types);
        break;
    default:
        result = kZmfUnreadable;
        break;
    }
    if (result != kZmfOk) {
        *shape = ZmfClipShapeData();
        return kZmfUnreadable;
    }
    shape->kind = kind;
    return kZmfOk;
}

int ZmfRecordReader::enterIndex(int kind, int32_t offset, LONG* back)
{
    *back = m_in->Tell();
    if (m_in->EnterChunk(kind, offset) != kZmfOk) {
        m_in->Seek(*back);
        return kZmfUnreadable;
    }
    m_limit = m_in->ChunkEnd();
    return kZmfOk;
}

int ZmfRecordReader::leaveIndex(int kind, LONG back, int result)
{
    m_limit = 0;
    const int left = m_in->LeaveChunk(kind);
    if (m_in->Seek(back) != back || left != kZmfOk)
        return kZmfUnreadable;
    return result;
}

int ZmfRecordReader::readEntryLength(int needed)
{
    if (m_compact)
        return kZmfOk;
    uint16_t length = 0;
    if (m_in->ReadU16(&length, 1) != kZmfOk || length < needed)
        return kZmfUnreadable;
    m_entryStart = m_in->Tell();
    m_entryLength = length;
    return kZmfOk;
}

int ZmfRecordReader::finishEntry(int needed)
{
    if (m_compact)
        return kZmfOk;
    if (m_entryLength < needed)
        return kZmfUnreadable;
    const int32_t end = m_entryStart + m_entryLength;
    if (end <= m_in->Tell())
        return kZmfOk;
    return m_in->Seek(end) == end ? kZmfOk : kZmfUnreadable;
}

int ZmfRecordReader::ReadIndexIxmr(int32_t offset, ZmfMasterIndex* index)
{
    index->clear();
    LONG back = 0;
    if (enterIndex(kZmfChunkMasterIndex, offset, &back) != kZmfOk)
        return kZmfUnreadable;
    auto read = [&]() -> int {
        uint16_t head[3] = {};
        if (m_in->ReadU16(head, 3) != kZmfOk || head[0] != 1 || !fits(head[2], 6))
            return kZmfUnreadable;
        const int capacity = head[1] < kZmfMasterIndexCapacity ? kZmfMasterIndexCapacity : head[1];
        index->assign(static_cast<size_t>(capacity), 0);
        for (int i = 0; i < head[2]; ++i) {
            uint16_t entry = 0;
            int32_t position = 0;
            if (m_in->ReadU16(&entry, 1) != kZmfOk || entry >= capacity || m_in->ReadI32(&position) != kZmfOk)
                return kZmfUnreadable;
            (*index)[entry] = position;
        }
        return kZmfOk;
    };
    const int result = leaveIndex(kZmfChunkMasterIndex, back, read());
    if (result != kZmfOk)
        index->clear();
    return result;
}

int ZmfRecordReader::ReadIndexIxpg(int32_t offset, std::vector<ZmfPageIndexEntry>* pages)
{
    pages->clear();
    LONG back = 0;
    if (enterIndex(kZmfChunkPageIndex, offset, &back) != kZmfOk)
        return kZmfUnreadable;
    auto read = [&]() -> int {
        uint16_t count = 0;
        if (m_in->ReadU16(&count, 1) != kZmfOk || !fits(count, m_compact ? 16 : 18))
            return kZmfUnreadable;
        pages->resize(count);
        for (ZmfPageIndexEntry& page : *pages) {
            int32_t values[4] = {};
            if (readEntryLength(16) != kZmfOk || m_in->ReadU32(reinterpret_cast<uint32_t*>(values), 4) != kZmfOk ||
                finishEntry(16) != kZmfOk)
                return kZmfUnreadable;
            page = {values[0], values[1], values[2], values[3]};
        }
        return kZmfOk;
    };
    const int result = leaveIndex(kZmfChunkPageIndex, back, read());
    if (result != kZmfOk)
        pages->clear();
    return result;
}

int ZmfRecordReader::ReadIndexIxlr(int32_t offset, ZmfLayerIndex* index)
{
    *index = ZmfLayerIndex();
    LONG back = 0;
    if (enterIndex(kZmfChunkLayerIndex, offset, &back) != kZmfOk)
        return kZmfUnreadable;
    auto read = [&]() -> int {
        uint16_t head[2] = {};
        if (m_in->ReadU16(head, 2) != kZmfOk || !fits(head[0], m_compact ? 10 : 12))
            return kZmfUnreadable;
        index->page = head[1];
        index->layers.resize(head[0]);
        for (ZmfLayerIndexEntry& layer : index->layers) {
            // The stored entry length is the name's length + 8 (8 at least), shorter than
            // the entry itself; what lies beyond it is skipped.
            if (readEntryLength(8) != kZmfOk || m_in->ReadI32(&layer.layer) != kZmfOk ||
                ReadString(nullptr, 0, &layer.name) != kZmfOk || m_in->ReadI32(&layer.references) != kZmfOk ||
                finishEntry(layer.name.empty() ? 8 : static_cast<int>(layer.name.size()) + 8) != kZmfOk)
                return kZmfUnreadable;
        }
        return kZmfOk;
    };
    const int result = leaveIndex(kZmfChunkLayerIndex, back, read());
    if (result != kZmfOk)
        *index = ZmfLayerIndex();
    return result;
}

int ZmfRecordReader::ReadIndexIxpc(int32_t offset, std::vector<ZmfProcIndexEntry>* entries)
{
    entries->clear();
    LONG back = 0;
    if (enterIndex(kZmfChunkProcIndex, offset, &back) != kZmfOk)
        return kZmfUnreadable;
    auto read = [&]() -> int {
        uint16_t count = 0;
        if (m_in->ReadU16(&count, 1) != kZmfOk || !fits(count, m_compact ? 8 : 10))
            return kZmfUnreadable;
        entries->resize(count);
        for (ZmfProcIndexEntry& entry : *entries) {
            if (readEntryLength(8) != kZmfOk || m_in->ReadI32(&entry.references) != kZmfOk ||
                m_in->ReadI32(&entry.chunk) != kZmfOk || finishEntry(8) != kZmfOk)
                return kZmfUnreadable;
        }
        return kZmfOk;
    };
    const int result = leaveIndex(kZmfChunkProcIndex, back, read());
    if (result != kZmfOk)
        entries->clear();
    return result;
}

int ZmfRecordReader::ReadIndexIxtl(int32_t offset, ZmfTableIndex* index)
{
    *index = ZmfTableIndex();
    LONG back = 0;
    if (enterIndex(kZmfChunkTableIndex, offset, &back) != kZmfOk)
        return kZmfUnreadable;
    auto read = [&]() -> int {
        uint16_t count = 0, kind = 0;
        uint16_t stride = 4;
        if (m_in->ReadU16(&count, 1) != kZmfOk || (!m_compact && m_in->ReadU16(&stride, 1) != kZmfOk) ||
            stride < 4 || m_in->ReadU16(&kind, 1) != kZmfOk || !fits(count, stride))
            return kZmfUnreadable;
        index->kind = kind;
        index->offsets.resize(count);
        for (int32_t& position : index->offsets) {
            const LONG start = m_in->Tell();
            if (m_in->ReadI32(&position) != kZmfOk ||
                (stride > 4 && m_in->Seek(start + stride) != start + stride))
                return kZmfUnreadable;
        }
        return kZmfOk;
    };
    const int result = leaveIndex(kZmfChunkTableIndex, back, read());
    if (result != kZmfOk)
        *index = ZmfTableIndex();
    return result;
}

int ZmfRecordReader::ReadIndexIxef(int32_t offset, std::vector<ZmfEmbeddedIndexEntry>* entries)
{
    entries->clear();
    LONG back = 0;
    if (enterIndex(kZmfChunkEmbeddedIndex, offset, &back) != kZmfOk)
        return kZmfUnreadable;
    auto read = [&]() -> int {
        uint16_t count = 0;
        if (m_in->ReadU16(&count, 1) != kZmfOk || !fits(count, m_compact ? 6 : 8))
            return kZmfUnreadable;
        entries->resize(count);
        for (ZmfEmbeddedIndexEntry& entry : *entries) {
            if (readEntryLength(6) != kZmfOk || m_in->ReadI32(&entry.offset) != kZmfOk ||
                m_in->ReadU16(&entry.id, 1) != kZmfOk || finishEntry(6) != kZmfOk)
                return kZmfUnreadable;
        }
        return kZmfOk;
    };
    const int result = leaveIndex(kZmfChunkEmbeddedIndex, back, read());
    if (result != kZmfOk)
        entries->clear();
    return result;
}
