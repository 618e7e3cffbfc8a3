// Entries of the reference-table chunks, reference lists, arrowheads and the display picture.
#include "fills/arrowlib.h"
#include "players/zmf/zmfrecordreader.h"

#include "platform/system/globalmem.h"

#include <vector>

namespace {

constexpr int kZmfMaxDashes = 10;
constexpr int32_t kZmfDibFormat = 8;

} // namespace

int ZmfRecordReader::readTable(int entryBytes, bool plain, const std::function<void(int)>& resize,
                               const std::function<int(int)>& readEntry)
{
    const int32_t savedLimit = m_limit;
    m_limit = m_in->ChunkEnd();
    uint16_t count = 0;
    int result = ReadU16(&count) == kZmfOk && fits(count, entryBytes + (plain || m_compact ? 0 : 1))
                     ? kZmfOk
                     : kZmfUnreadable;
    if (result == kZmfOk)
        resize(count);
    for (int i = 0; i < count && result == kZmfOk; ++i) {
        result = plain ? readEntry(i) : ReadFields({[&]() { return readEntry(i); }});
        if (result != kZmfOk)
            resize(i);
    }
    m_limit = savedLimit;
    return result;
}

int ZmfRecordReader::ReadColourTable(std::vector<ColorValue>* table)
{
    table->clear();
    // Each colour is a field list of its own, so the entry is read plain.
    return readTable(
        m_compact ? 3 : 6, true, [&](int n) { table->resize(static_cast<size_t>(n)); },
        [&](int i) { return ReadColour(&(*table)[static_cast<size_t>(i)]); });
}

int ZmfRecordReader::ReadPenTable(std::vector<ZmfPenEntry>* table)
{
    table->clear();
    return readTable(
        m_compact ? 10 : 12, false, [&](int n) { table->resize(static_cast<size_t>(n)); },
        [&](int i) -> int {
            ZmfPenEntry& pen = (*table)[static_cast<size_t>(i)];
            return ReadCoord(&pen.width) == kZmfOk && ReadU16(&pen.stretch) == kZmfOk &&
                           ReadAngles(&pen.angle, 1) == kZmfOk && ReadMatrix(&pen.matrix, &pen.matrixKind) == kZmfOk
                       ? kZmfOk
                       : kZmfUnreadable;
        });
}

int ZmfRecordReader::ReadDashTable(std::vector<ZmfDashEntry>* table)
{
    table->clear();
    return readTable(
        2, false, [&](int n) { table->resize(static_cast<size_t>(n)); },
        [&](int i) -> int {
            ZmfDashEntry& dash = (*table)[static_cast<size_t>(i)];
            // The entry holds ten dash values; a longer pattern is refused.
            if (ReadU16(&dash.count) != kZmfOk || dash.count > kZmfMaxDashes)
                return kZmfWriteFailed;
            return dash.count == 0 || m_in->ReadU16(dash.dashes, dash.count) == kZmfOk ? kZmfOk : kZmfWriteFailed;
        });
}

int ZmfRecordReader::ReadArrowPairTable(std::vector<ZmfArrowPair>* table)
{
    table->clear();
    return readTable(
        4, true, [&](int n) { table->resize(static_cast<size_t>(n)); },
        [&](int i) -> int {
            ZmfArrowPair& pair = (*table)[static_cast<size_t>(i)];
            return ReadU16(&pair.start) == kZmfOk && ReadU16(&pair.end) == kZmfOk ? kZmfOk : kZmfUnreadable;
        });
}

int ZmfRecordReader::ReadOutlineKindTable(std::vector<ZmfOutlineKind>* table)
{
    table->clear();
    return readTable(
        2, false, [&](int n) { table->resize(static_cast<size_t>(n)); },
        [&](int i) -> int {
            uint8_t bytes[2] = {};
            if (m_in->ReadBytes(bytes, 2) != kZmfOk)
                return kZmfUnreadable;
            (*table)[static_cast<size_t>(i)] = {bytes[0], static_cast<uint8_t>(bytes[1] & 0x0F),
                                                static_cast<uint8_t>(bytes[1] >> 4)};
            return kZmfOk;
        });
}

int ZmfRecordReader::ReadOutlineTable(std::vector<ZmfOutlineEntry>* table)
{
    table->clear();
    return readTable(
        12, false, [&](int n) { table->resize(static_cast<size_t>(n)); },
        [&](int i) -> int {
            uint16_t words[6] = {};
            if (m_in->ReadU16(words, 6) != kZmfOk)
                return kZmfUnreadable;
            (*table)[static_cast<size_t>(i)] = {words[0], words[1], words[2], words[3], words[4], words[5]};
            return kZmfOk;
        });
}

int ZmfRecordReader::ReadReferenceList(int32_t offset, std::vector<ZmfReferenceEntry>* entries)
{
    entries->clear();
    LONG back = 0;
    if (enterIndex(kZmfChunkRefList, offset, &back) != kZmfOk)
        return kZmfUnreadable;
    auto read = [&]() -> int {
        uint16_t count = 0;
        if (ReadU16(&count) != kZmfOk || !fits(count, 6))
            return kZmfUnreadable;
        entries->resize(count);
        for (ZmfReferenceEntry& entry : *entries) {
            if (ReadU16(&entry.key) != kZmfOk || ReadU16(&entry.kind) != kZmfOk)
                return kZmfUnreadable;
            if (entry.key == 2) {
                uint16_t value = 0;
                if (ReadU16(&value) != kZmfOk)
                    return kZmfUnreadable;
                entry.value = value;
            } else if (ReadI32(&entry.value) != kZmfOk) {
                return kZmfUnreadable;
            }
        }
        return kZmfOk;
    };
    const int result = leaveIndex(kZmfChunkRefList, back, read());
    if (result != kZmfOk)
        entries->clear();
    return result;
}

int ZmfRecordReader::ReadArrowhead(int32_t offset, MemHandle* path)
{
    *path = 0;
    const LONG back = m_in->Tell();
    if (back < 0 || m_in->Seek(offset) != offset)
        return kZmfUnreadable;
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int32_t length = 0;
    const int result = ReadFields({[&]() -> int {
        uint16_t count = 0;
        if (ReadU16(&count) != kZmfOk || !fits(count, m_compact ? 5 : 9))
            return kZmfUnreadable;
        points.resize(count);
        types.resize(count);
        for (POINT& point : points) {
            if (ReadPoint(&point) != kZmfOk)
                return kZmfUnreadable;
        }
        if ((count > 0 && m_in->ReadBytes(types.data(), count) != kZmfOk) || ReadCoord(&length) != kZmfOk)
            return kZmfUnreadable;
        return kZmfOk;
    }});
    if (m_in->Seek(back) != back || result != kZmfOk)
        return result != kZmfOk ? result : kZmfUnreadable;
    // The outline draws its arrowheads from blocks of the arrowhead library's form.
    *path = ArrowShapeCreate(length, static_cast<WORD>(points.size()), types.data(), points.data());
    return *path != 0 ? kZmfOk : kZmfNoMemory;
}

int ZmfRecordReader::ReadDisplayPicture(int32_t offset, HGLOBAL* picture, DWORD* size)
{
    *picture = nullptr;
    *size = 0;
    const LONG back = m_in->Tell();
    LONG length = 0;
    if (back < 0 || (length = m_in->Length()) < 0 || m_in->EnterChunk(kZmfChunkPreview, offset) != kZmfOk) {
        m_in->Seek(back);
        return kZmfUnreadable;
    }
    HGLOBAL block = nullptr;
    auto read = [&]() -> int {
        // The chunk's size counts the format word: the bitmap is the rest.
        const int64_t bytes = static_cast<int64_t>(m_in->ChunkEnd()) - m_in->Tell() - 4;
        int32_t format = 0;
        if (ReadI32(&format) != kZmfOk || format != kZmfDibFormat || bytes < 0 ||
            m_in->Tell() + bytes > length)
            return kZmfUnreadable;
        block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(bytes));
        void* data = block != nullptr ? GlobalLock(block) : nullptr;
        if (data == nullptr)
            return kZmfNoMemory;
        const int got = m_in->ReadBytes(data, static_cast<LONG>(bytes));
        GlobalUnlock(block);
        if (got != kZmfOk)
            return kZmfUnreadable;
        *size = static_cast<DWORD>(bytes);
        return kZmfOk;
    };
    int result = read();
    if (m_in->LeaveChunk(kZmfChunkPreview) != kZmfOk && result == kZmfOk)
        result = kZmfUnreadable;
    if (m_in->Seek(back) != back && result == kZmfOk)
        result = kZmfUnreadable;
    if (result != kZmfOk) {
        if (block != nullptr)
            GlobalFree(block);
        *size = 0;
        return result;
    }
    *picture = block;
    return kZmfOk;
}
