// Bodies of the records that need no definition tables.
#include "players/zmf/zmfrecordreader.h"

namespace {

constexpr uint32_t kZmfMappingFlag = 0x10;
constexpr int kZmfMaxTextFramePoints = 8;

// Clip region values: stored 1 and 2 are delivered as 0 and 1, anything else as 0.
int32_t zmfClipValue(uint16_t stored)
{
    return stored == 2 ? 1 : 0;
}

} // namespace

int ZmfRecordReader::readMapping(ZmfPageMapping* mapping, uint32_t* flags)
{
    if (ReadFlag8(&mapping->present) != kZmfOk)
        return kZmfUnreadable;
    if (mapping->present == 0)
        return kZmfOk;
    *flags |= kZmfMappingFlag;
    return ReadRect(&mapping->source) == kZmfOk && ReadRect(&mapping->target) == kZmfOk ? kZmfOk
                                                                                         : kZmfUnreadable;
}

int ZmfRecordReader::ReadBeginPage(ZmfBeginPageBody* body)
{
    *body = ZmfBeginPageBody();
    const int result = ReadFields({
        [&]() -> int {
            return ReadU16(&body->page) == kZmfOk && ReadU32(&body->flags) == kZmfOk &&
                           ReadRect(&body->bounds) == kZmfOk && ReadU32(&body->value) == kZmfOk &&
                           ReadU16(&body->value2) == kZmfOk && ReadU32(&body->progressTotal) == kZmfOk
                       ? kZmfOk
                       : kZmfUnreadable;
        },
        [&]() -> int { return ReadMatrix(&body->matrix, nullptr); },
        [&]() -> int { return readMapping(&body->mapping, &body->flags); },
    });
    if (result != kZmfOk)
        *body = ZmfBeginPageBody();
    return result;
}

int ZmfRecordReader::ReadBeginLayer(ZmfBeginLayerBody* body)
{
    *body = ZmfBeginLayerBody();
    const int result = ReadFields({
        [&]() -> int {
            return ReadU16(&body->kind) == kZmfOk && ReadU16(&body->layer) == kZmfOk &&
                           ReadU32(&body->flags) == kZmfOk && ReadU32(&body->value) == kZmfOk &&
                           ReadString(nullptr, 0, &body->name) == kZmfOk
                       ? kZmfOk
                       : kZmfUnreadable;
        },
        [&]() -> int { return ReadMatrix(&body->matrix, nullptr); },
        [&]() -> int { return readMapping(&body->mapping, &body->flags); },
    });
    if (result != kZmfOk)
        *body = ZmfBeginLayerBody();
    return result;
}

int ZmfRecordReader::ReadBeginGroup(ZmfBeginGroupBody* body)
{
    *body = ZmfBeginGroupBody();
    const int result = ReadFields({[&]() -> int {
        return ReadRect(&body->bounds) == kZmfOk && ReadU16(&body->value) == kZmfOk &&
                       ReadU32(&body->value2) == kZmfOk && ReadU32(&body->end) == kZmfOk
                   ? kZmfOk
                   : kZmfUnreadable;
    }});
    if (result != kZmfOk)
        *body = ZmfBeginGroupBody();
    return result;
}

int ZmfRecordReader::ReadDrawChars(ZmfDrawCharsBody* body)
{
    *body = ZmfDrawCharsBody();
    const int result = ReadFields({[&]() -> int {
        uint16_t count = 0;
        if (ReadU16(&count) != kZmfOk || !fits(count, m_compact ? 6 : 10))
            return kZmfUnreadable;
        body->glyphs.resize(count);
        body->positions.resize(count);
        if (count > 0 && m_in->ReadU16(body->glyphs.data(), count) != kZmfOk)
            return kZmfUnreadable;
        for (POINT& position : body->positions) {
            if (ReadPoint(&position) != kZmfOk)
                return kZmfUnreadable;
        }
        return kZmfOk;
    }});
    if (result != kZmfOk)
        *body = ZmfDrawCharsBody();
    return result;
}

int ZmfRecordReader::ReadCharacters(ZmfCharactersBody* body)
{
    *body = ZmfCharactersBody();
    const int result = ReadFields({[&]() -> int {
        uint32_t count = 0;
        if (ReadU32(&count) != kZmfOk || !fits(count, 4))
            return kZmfWriteFailed;
        body->characters.resize(count);
        body->values.resize(count);
        if (count > 0 && m_in->ReadU16(body->characters.data(), static_cast<int>(count)) != kZmfOk)
            return kZmfWriteFailed;
        for (int32_t& value : body->values) {
            int16_t stored = 0;
            if (ReadI16(&stored) != kZmfOk)
                return kZmfWriteFailed;
            value = stored;
        }
        return kZmfOk;
    }});
    if (result != kZmfOk)
        *body = ZmfCharactersBody();
    return result;
}

int ZmfRecordReader::ReadTextFrame(ZmfTextFrameBody* body)
{
    *body = ZmfTextFrameBody();
    const int result = ReadFields({
        [&]() -> int {
            uint16_t count = 0;
            // The delivered block holds eight points; a longer list is refused.
            if (ReadU16(&count) != kZmfOk || count > kZmfMaxTextFramePoints)
                return kZmfWriteFailed;
            body->points.resize(count);
            for (POINT& point : body->points) {
                if (ReadPoint(&point) != kZmfOk)
                    return kZmfWriteFailed;
            }
            return kZmfOk;
        },
        [&]() -> int {
            return ReadPoint(&body->origin) == kZmfOk && ReadMatrix(&body->matrix, nullptr) == kZmfOk
                       ? kZmfOk
                       : kZmfWriteFailed;
        },
    });
    if (result != kZmfOk)
        *body = ZmfTextFrameBody();
    return result;
}

int ZmfRecordReader::ReadBeginTextObject(uint32_t* value)
{
    *value = 0;
    return ReadFields({[&]() -> int {
        uint16_t stored = 0;
        const int result = ReadU16(&stored);
        *value = stored;
        return result;
    }});
}

int ZmfRecordReader::ReadComment(std::vector<uint8_t>* data)
{
    data->clear();
    const int result = ReadFields({[&]() -> int {
        int16_t length = 0;
        if (ReadI16(&length) != kZmfOk || !fits(length, 1))
            return kZmfUnreadable;
        data->resize(static_cast<size_t>(length));
        return m_in->ReadBytes(data->data(), length);
    }});
    if (result != kZmfOk)
        data->clear();
    return result;
}

int ZmfRecordReader::ReadAddClippingRegion(ZmfClipRegionBody* body)
{
    *body = ZmfClipRegionBody();
    const int result = ReadFields({
        [&]() -> int { return ReadClipShape(&body->shape); },
        [&]() -> int {
            uint16_t values[2] = {};
            if (m_in->ReadU16(values, 2) != kZmfOk)
                return kZmfUnreadable;
            body->first = zmfClipValue(values[0]);
            body->second = zmfClipValue(values[1]);
            return kZmfOk;
        },
    });
    if (result != kZmfOk)
        *body = ZmfClipRegionBody();
    return result;
}

int ZmfRecordReader::ReadBeginTextStream(ZmfTextStreamBody* body)
{
    *body = ZmfTextStreamBody();
    const int result = ReadFields({[&]() -> int {
        uint8_t dropped = 0;
        return ReadFlag8(&body->flag) == kZmfOk && ReadU8(&dropped) == kZmfOk && ReadRect(&body->bounds) == kZmfOk &&
                       ReadU16(&body->frames) == kZmfOk && ReadU16(&body->paragraphs) == kZmfOk &&
                       ReadU32(&body->value) == kZmfOk
                   ? kZmfOk
                   : kZmfUnreadable;
    }});
    if (result != kZmfOk)
        *body = ZmfTextStreamBody();
    return result;
}

int ZmfRecordReader::ReadPushTint(ZmfTintBody* body)
{
    *body = ZmfTintBody();
    const int result = ReadFields({[&]() -> int {
        uint8_t bytes[2] = {};
        int16_t stored[9] = {};
        const int count = m_compact ? 6 : 9;
        if (m_in->ReadBytes(bytes, 2) != kZmfOk || ZmfTranslateValue(kZmfTrTintKind, bytes[0], &body->kind) != kZmfOk)
            return kZmfUnreadable;
        for (int i = 0; i < count; ++i) {
            if (ReadI16(&stored[i]) != kZmfOk)
                return kZmfUnreadable;
        }
        // Compact values go to places 1, 2, 3, 7, 8 and 9; places 4 to 6 stay 0.
        static const int kCompactPlaces[6] = {0, 1, 2, 6, 7, 8};
        for (int i = 0; i < count; ++i)
            body->values[m_compact ? kCompactPlaces[i] : i] = stored[i];
        return ReadU32(&body->value);
    }});
    if (result != kZmfOk)
        *body = ZmfTintBody();
    return result;
}

int ZmfRecordReader::ReadPushMappingMode(RECT* source, RECT* target)
{
    *source = {};
    *target = {};
    return ReadFields({[&]() -> int {
        return ReadRect(source) == kZmfOk && ReadRect(target) == kZmfOk ? kZmfOk : kZmfUnreadable;
    }});
}

int ZmfRecordReader::ReadGlobalTransfo(int mode, AffineMatrix* matrix)
{
    if (mode == 2)
        return kZmfOk;
    if (mode != 0 && mode != 1)
        return kZmfUnreadable;
    auto read = [&]() -> int { return ReadMatrix(matrix, nullptr) == kZmfOk ? kZmfOk : kZmfWriteFailed; };
    if (m_compact)
        return read();
    return ReadFields({read, read});
}

int ZmfRecordReader::ReadJumpAbsolute(int32_t* offset)
{
    *offset = -1;
    return ReadFields({[&]() -> int {
        uint32_t stored = 0;
        if (ReadU32(&stored) != kZmfOk)
            return kZmfWriteFailed;
        *offset = static_cast<int32_t>(stored);
        return kZmfOk;
    }});
}

int ZmfRecordReader::ReadProcedureHeader(int32_t offset, ZmfProcedureHeader* header)
{
    *header = ZmfProcedureHeader();
    if (m_in->EnterChunk(kZmfChunkProcedure, offset) != kZmfOk)
        return kZmfWriteFailed;
    const LONG start = m_in->Tell();
    const LONG end = m_in->ChunkEnd();
    int16_t size = 0, type = 0;
    int result = ReadI16(&size) == kZmfOk && ReadI16(&type) == kZmfOk ? kZmfOk : kZmfWriteFailed;
    // The head must be a BeginProcedure record that fits its chunk.
    if (result == kZmfOk &&
        ((type != kZmfRecBeginProcedure && type != -kZmfRecBeginProcedure) || size < 4 || start + size > end))
        result = kZmfWriteFailed;
    if (result == kZmfOk) {
        const int32_t recordEnd = start + size;
        m_recordEnds.Push(&recordEnd);
        result = ReadFields({[&]() -> int {
            return ReadU32(&header->value) == kZmfOk && ReadRect(&header->bounds) == kZmfOk &&
                           ReadU32(&header->value2) == kZmfOk && ReadU16(&header->value3) == kZmfOk &&
                           ReadU32(&header->value4) == kZmfOk
                       ? kZmfOk
                       : kZmfWriteFailed;
        }});
        if (SkipRecord() != kZmfOk && result == kZmfOk)
            result = kZmfWriteFailed;
    }
    if (result != kZmfOk) {
        *header = ZmfProcedureHeader();
        (void)m_in->LeaveChunk(kZmfChunkProcedure);
        return result;
    }
    m_listEnd = end;
    return kZmfOk;
}

int ZmfRecordReader::LeaveProcedure()
{
    return m_in->LeaveChunk(kZmfChunkProcedure);
}
