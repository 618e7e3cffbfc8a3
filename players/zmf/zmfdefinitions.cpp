// Definitions that point into the registry's tables: colour and screen references, screens,
// the table chunks loaded into the registry, arrowheads and the outline assembly.
#include "players/zmf/zmfobjectregistry.h"
#include "players/zmf/zmfrecordreader.h"

#include <cstring>

namespace {

constexpr int kScreenNameCapacity = 150;
constexpr int kScreenProcedureKind = 3;

} // namespace

int ZmfRecordReader::readReference(int count, int* number)
{
    uint16_t n = 0;
    if (ReadU16(&n) != kZmfOk || n < 1 || n > count)
        return kZmfUnreadable;
    *number = n;
    return kZmfOk;
}

int ZmfRecordReader::ReadColourRef(ColorValue* colour)
{
    int n = 0;
    if (m_registry == nullptr || readReference(m_registry->GetTableCount(kZmfTableColour), &n) != kZmfOk)
        return kZmfUnreadable;
    // A table filled out of order can lack an entry below its count.
    const ColorValue* entry = m_registry->GetColourEntry(n);
    if (entry == nullptr)
        return kZmfUnreadable;
    *colour = *entry;
    return kZmfOk;
}

int ZmfRecordReader::ReadScreenRef(PSOptions* screen)
{
    int n = 0;
    if (m_registry == nullptr || readReference(m_registry->GetTableCount(kZmfTableScreen), &n) != kZmfOk)
        return kZmfUnreadable;
    const uint8_t* entry = m_registry->GetScreenEntry(n);
    if (entry == nullptr)
        return kZmfUnreadable;
    std::memcpy(screen, entry, sizeof *screen);
    return kZmfOk;
}

int ZmfRecordReader::ReadScreen(PSOptions* screen)
{
    std::memset(screen, 0, sizeof *screen);
    auto values = [&]() -> int {
        uint16_t kind = 0;
        uint16_t first = 0;
        uint32_t second = 0;
        int32_t delivered = 0;
        if (ReadU16(&kind) != kZmfOk || ReadU16(&first) != kZmfOk || ReadU32(&second) != kZmfOk ||
            ReadAngles(&screen->screenAngle, 1) != kZmfOk || ReadFlag8(&screen->overprint) != kZmfOk ||
            ZmfTranslateValue(kZmfTrScreenKind, static_cast<int16_t>(kind), &delivered) != kZmfOk)
            return kZmfUnreadable;
        screen->screenType = delivered;
        screen->screenFrequency = first;
        screen->screenParam = static_cast<SHORT>(second & 0xFFFF);
        return kZmfOk;
    };
    // The procedure name follows only for kind 3; a tagged file may still hold the field.
    auto name = [&]() -> int {
        if (screen->screenType != kScreenProcedureKind)
            return m_compact ? kZmfOk : SkipField();
        char text[kScreenNameCapacity] = {};
        if (ReadString(text, kScreenNameCapacity, nullptr) != kZmfOk)
            return kZmfUnreadable;
        const int id = m_procedureLookup != nullptr ? m_procedureLookup(text) : 0;
        if (id == 0)
            return kZmfUnreadable;
        screen->screenParam = static_cast<SHORT>(id);
        return kZmfOk;
    };
    const int result = ReadFields({values, name});
    if (result != kZmfOk)
        std::memset(screen, 0, sizeof *screen);
    return result;
}

template <class Entry, class Store>
int ZmfRecordReader::loadInto(int read, const std::vector<Entry>& entries, Store store)
{
    if (m_registry == nullptr)
        return kZmfUnreadable;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (store(static_cast<int>(i) + 1, entries[i]) != kZmfOk)
            return kZmfNoMemory;
    }
    return read;
}

int ZmfRecordReader::LoadColourTable()
{
    std::vector<ColorValue> entries;
    const int read = m_registry != nullptr ? ReadColourTable(&entries) : kZmfUnreadable;
    return loadInto(read, entries,
                    [&](int n, const ColorValue& colour) { return m_registry->SetColourEntry(n, colour); });
}

int ZmfRecordReader::LoadScreenTable()
{
    std::vector<PSOptions> entries;
    int read = kZmfUnreadable;
    if (m_registry != nullptr) {
        // Each screen is a field list of its own, so the entry is read plain.
        read = readTable(
            m_compact ? 13 : 17, true, [&](int n) { entries.resize(static_cast<size_t>(n)); },
            [&](int i) { return ReadScreen(&entries[static_cast<size_t>(i)]); });
    }
    return loadInto(read, entries,
                    [&](int n, const PSOptions& screen) { return m_registry->SetScreenEntry(n, &screen); });
}

int ZmfRecordReader::LoadOutlineTable()
{
    std::vector<ZmfOutlineEntry> entries;
    const int read = m_registry != nullptr ? ReadOutlineTable(&entries) : kZmfUnreadable;
    return loadInto(read, entries, [&](int n, const ZmfOutlineEntry& e) {
        const ZmfOutlineNumbers numbers = {e.kind, e.screen, e.colour, e.arrows, e.pen, e.dash};
        return m_registry->SetOutlineEntry(n, numbers);
    });
}

int ZmfRecordReader::LoadOutlineKindTable()
{
    std::vector<ZmfOutlineKind> entries;
    const int read = m_registry != nullptr ? ReadOutlineKindTable(&entries) : kZmfUnreadable;
    return loadInto(read, entries, [&](int n, const ZmfOutlineKind& e) {
        const ZmfStyleEntry style = {e.kind, static_cast<uint8_t>(e.high << 4 | e.low)};
        return m_registry->SetStyleEntry(n, style);
    });
}

int ZmfRecordReader::LoadArrowPairTable()
{
    std::vector<ZmfArrowPair> entries;
    const int read = m_registry != nullptr ? ReadArrowPairTable(&entries) : kZmfUnreadable;
    return loadInto(read, entries, [&](int n, const ZmfArrowPair& e) {
        return m_registry->SetArrowPairEntry(n, ZmfArrowPairEntry{e.start, e.end});
    });
}

int ZmfRecordReader::LoadPenTable()
{
    std::vector<ZmfPenEntry> entries;
    const int read = m_registry != nullptr ? ReadPenTable(&entries) : kZmfUnreadable;
    return loadInto(read, entries, [&](int n, const ZmfPenEntry& e) {
        const ZmfPenValues pen = {e.width, e.stretch, e.angle, e.matrixKind, e.matrix};
        return m_registry->SetPenEntry(n, pen);
    });
}

int ZmfRecordReader::LoadDashTable()
{
    std::vector<ZmfDashEntry> entries;
    const int read = m_registry != nullptr ? ReadDashTable(&entries) : kZmfUnreadable;
    return loadInto(read, entries, [&](int n, const ZmfDashEntry& e) {
        ZmfDashValues dash = {};
        dash.count = e.count;
        std::memcpy(dash.dashes, e.dashes, sizeof dash.dashes);
        return m_registry->SetDashEntry(n, dash);
    });
}

int ZmfRecordReader::LoadReferenceList(int32_t offset, int kind, int n, int layer)
{
    std::vector<ZmfReferenceEntry> entries;
    const int read = m_registry != nullptr ? ReadReferenceList(offset, &entries) : kZmfUnreadable;
    if (read != kZmfOk)
        return read;
    for (const ZmfReferenceEntry& entry : entries) {
        const ZmfReferenceItem item = {entry.key, entry.kind, entry.value};
        if (m_registry->AddListEntry(kind, n, item, layer) != kZmfOk)
            return kZmfUnreadable;
    }
    return kZmfOk;
}

int ZmfRecordReader::GetArrowhead(int number, MemHandle* path)
{
    *path = 0;
    if (m_registry == nullptr || number < 1)
        return kZmfUnreadable;
    const ZmfBlockEntry* entry = m_registry->GetBlockEntry(kZmfTableArrowhead, number);
    if (entry != nullptr && entry->handle != 0) {
        *path = entry->handle;
        return kZmfOk;
    }
    if (static_cast<size_t>(number) > m_arrowheadOffsets.size())
        return kZmfUnreadable;
    MemHandle read = 0;
    const bool elsewhere = m_elsewhere;
    m_elsewhere = true;
    int result = ReadArrowhead(m_arrowheadOffsets[static_cast<size_t>(number) - 1], &read);
    m_elsewhere = elsewhere;
    if (result != kZmfOk)
        return result;
    // The registry keeps its own copy.
    result = m_registry->SetBlockEntry(kZmfTableArrowhead, number, read, 0) == 0 ? kZmfOk : kZmfNoMemory;
    MemFree(read);
    if (result == kZmfOk)
        *path = m_registry->GetBlockEntry(kZmfTableArrowhead, number)->handle;
    return result;
}

int ZmfRecordReader::AssembleOutline(int number, OutlineRecord* outline)
{
    std::memset(outline, 0, sizeof *outline);
    const ZmfOutlineNumbers* numbers = m_registry != nullptr ? m_registry->GetOutlineEntry(number) : nullptr;
    if (numbers == nullptr)
        return kZmfWriteFailed;
    const ZmfOutlineNumbers none = {};
    if (std::memcmp(numbers, &none, sizeof none) == 0) {
        // Outlines of kind none are stored as six zeros.
        outline->flags = OutlineKindNone;
        return kZmfOk;
    }
    const ZmfStyleEntry* style = m_registry->GetStyleEntry(numbers->style);
    const uint8_t* screen = m_registry->GetScreenEntry(numbers->screen);
    const ColorValue* colour = m_registry->GetColourEntry(numbers->colour);
    const ZmfArrowPairEntry* arrows = m_registry->GetArrowPairEntry(numbers->arrows);
    const ZmfPenValues* pen = m_registry->GetPenEntry(numbers->pen);
    const ZmfDashValues* dash = m_registry->GetDashEntry(numbers->dash);
    if (style == nullptr || screen == nullptr || colour == nullptr || arrows == nullptr || pen == nullptr ||
        dash == nullptr || dash->count > OUTLINE_MAX_DASHES)
        return kZmfWriteFailed;
    outline->flags = style->kind;
    outline->lineCap = style->joinCap & 0x0F;
    outline->lineJoin = style->joinCap >> 4;
    outline->width = pen->width;
    outline->stretch = static_cast<WORD>(pen->stretch);
    outline->nibAngle = pen->angle;
    outline->penMatrix = pen->matrix;
    outline->color = *colour;
    std::memcpy(&outline->psOptions, screen, sizeof outline->psOptions);
    outline->dashCount = dash->count;
    for (int i = 0; i < dash->count; ++i)
        outline->dashes[i] = static_cast<SHORT>(dash->dashes[i]);
    const uint16_t ends[2] = {arrows->start, arrows->end};
    MemHandle* targets[2] = {&outline->startArrow, &outline->endArrow};
    for (int i = 0; i < 2; ++i) {
        if (ends[i] != 0 && GetArrowhead(ends[i], targets[i]) != kZmfOk) {
            std::memset(outline, 0, sizeof *outline);
            return kZmfWriteFailed;
        }
    }
    return kZmfOk;
}

int ZmfRecordReader::ReadOutline(OutlineRecord* outline)
{
    std::memset(outline, 0, sizeof *outline);
    uint16_t number = 0;
    int result = ReadFields({[&]() { return ReadU16(&number); }});
    if (result == kZmfOk)
        result = AssembleOutline(number, outline);
    return result == kZmfOk ? kZmfOk : kZmfWriteFailed;
}
