// Font entries ("rfnt") resolved through the font manager, font references, and the text
// records that carry them.
#include "fonts/fontmanager.h"
#include "players/zmf/zmfrecorder.h"
#include "players/zmf/zmfobjectregistry.h"
#include "players/zmf/zmfrecordreader.h"

#include <cstring>

namespace {

constexpr int kFaceNameCapacity = sizeof(ZmfFontEntryText::name);
constexpr int kClassificationBytes = sizeof(ZmfFontEntryText::classification);

// A font number follows for a font, a style or both; an attribute block for a fill, an
// outline or both.
constexpr uint32_t kCharFontNumber = kZmfCharFont | kZmfCharStyle;
constexpr uint32_t kCharAttributes = kZmfCharFill | kZmfCharOutline;

// (stored first bit, width, delivered first bit) of each bit field of the attribute word.
struct BitField {
    int from;
    int width;
    int to;
};
const BitField kAttributeFields[] = {
    {0, 1, 31}, {1, 2, 29}, {3, 2, 27}, {5, 3, 24}, {8, 3, 21}, {11, 3, 18}, {14, 18, 0},
};
constexpr int kCompactFirstStoredBit = 3;

} // namespace

uint32_t ZmfFontAttributes(uint32_t stored, bool compact)
{
    uint32_t delivered = 0;
    for (const BitField& field : kAttributeFields) {
        if (compact && field.from < kCompactFirstStoredBit)
            continue;
        const uint32_t mask = (1u << field.width) - 1;
        delivered |= ((stored >> field.from) & mask) << field.to;
    }
    return delivered;
}

uint32_t ZmfStoredFontAttributes(uint32_t style)
{
    uint32_t stored = 0;
    for (const BitField& field : kAttributeFields) {
        const uint32_t mask = (1u << field.width) - 1;
        stored |= ((style >> field.to) & mask) << field.from;
    }
    return stored;
}

int ZmfFindFont(const char* name, uint32_t, const uint8_t*, int32_t* font)
{
    FMFontInfo info = {};
    int notFound = 0;
    if (FMFindFontByName(name, &info, &notFound) != 1)
        return 0;
    *font = info.fontNumber;
    return 1;
}

int ZmfRecordReader::ReadFontEntry(int number, ZmfFontEntryText* entry)
{
    *entry = ZmfFontEntryText();
    if (number < 1 || static_cast<size_t>(number) > m_fontOffsets.size())
        return kZmfWriteFailed;
    const LONG back = m_in->Tell();
    const int32_t offset = m_fontOffsets[static_cast<size_t>(number) - 1];
    if (back < 0 || m_in->Seek(offset) != offset)
        return kZmfWriteFailed;
    uint32_t stored = 0;
    const int result = ReadFields({
        [&]() -> int {
            return ReadString(entry->name, kFaceNameCapacity, nullptr) == kZmfOk && ReadU32(&stored) == kZmfOk
                       ? kZmfOk
                       : kZmfWriteFailed;
        },
        [&]() { return m_in->ReadBytes(entry->classification, kClassificationBytes); },
    });
    entry->attributes = ZmfFontAttributes(stored, m_compact);
    if (m_in->Seek(back) != back || result != kZmfOk) {
        *entry = ZmfFontEntryText();
        return kZmfWriteFailed;
    }
    return kZmfOk;
}

int ZmfRecordReader::ReadFont(int number)
{
    if (m_registry == nullptr)
        return kZmfWriteFailed;
    ZmfFontEntryText entry;
    int32_t font = -1;
    if (ReadFontEntry(number, &entry) != kZmfOk || m_fontLookup == nullptr ||
        m_fontLookup(entry.name, entry.attributes, entry.classification, &font) == 0)
        return kZmfWriteFailed;
    if (m_registry->SetFontEntry(number, font, static_cast<int32_t>(entry.attributes), 0) != 0)
        return kZmfWriteFailed;
    return kZmfOk;
}

int ZmfRecordReader::readFontNumber(int32_t* font, uint32_t* attributes)
{
    int n = 0;
    if (m_registry == nullptr || readReference(m_registry->GetTableCount(kZmfTableFont), &n) != kZmfOk)
        return kZmfWriteFailed;
    const ZmfFontEntry* entry = m_registry->GetFontEntry(n);
    if (entry == nullptr)
        return kZmfWriteFailed;
    *font = entry->fontKey;
    *attributes = static_cast<uint32_t>(entry->styleKey);
    return kZmfOk;
}

int ZmfRecordReader::ReadFontRef(ZmfFontRef* font, int32_t* angle)
{
    *font = ZmfFontRef();
    int32_t number = 0;
    uint32_t attributes = 0;
    if (readFontNumber(&number, &attributes) != kZmfOk || ReadCoord(&font->size) != kZmfOk ||
        (angle != nullptr && ReadAngles(angle, 1) != kZmfOk)) {
        *font = ZmfFontRef();
        return kZmfWriteFailed;
    }
    for (int32_t& word : font->fonts)
        word = number;
    for (int i = 0; i < (m_compact ? 1 : 3); ++i)
        font->attributes[i] = attributes;
    return kZmfOk;
}

int ZmfRecordReader::ReadSetTextStyle(ZmfTextStyleBody* body)
{
    const int result = ReadFields({
        [&]() { return ReadAttributes(&body->attributes); },
        [&]() { return ReadFontRef(&body->font, &body->angle); },
    });
    if (result != kZmfOk)
        body->attributes = ZmfAttributes();
    else
        correctCompactTile(&body->attributes, nullptr);
    return result;
}

int ZmfRecordReader::ReadSimpleWideText(ZmfWideTextBody* body)
{
    const int result = ReadFields({
        [&]() { return ReadAttributes(&body->attributes); },
        [&]() -> int {
            return ReadFontRef(&body->font, &body->angle) == kZmfOk && ReadMatrix(&body->matrix, nullptr) == kZmfOk
                       ? kZmfOk
                       : kZmfUnreadable;
        },
        [&]() -> int {
            uint16_t count = 0;
            const int pointBytes = m_compact ? 4 : 8;
            if (ReadU16(&count) != kZmfOk || !fits(count, 2 + pointBytes))
                return kZmfUnreadable;
            body->characters.resize(count);
            body->positions.resize(count);
            if (count > 0 && m_in->ReadU16(body->characters.data(), count) != kZmfOk)
                return kZmfUnreadable;
            for (POINT& position : body->positions) {
                if (ReadPoint(&position) != kZmfOk)
                    return kZmfUnreadable;
            }
            return kZmfOk;
        },
        [&]() { return ReadRect(&body->bounds); },
    });
    if (result != kZmfOk) {
        body->attributes = ZmfAttributes();
        body->characters.clear();
        body->positions.clear();
    } else {
        correctCompactTile(&body->attributes, nullptr);
    }
    return result;
}

int ZmfRecordReader::ReadCharInfo(ZmfCharInfoBody* body)
{
    const int result = ReadFields({[&]() -> int {
        uint16_t flags = 0;
        if (ReadU16(&flags) != kZmfOk)
            return kZmfWriteFailed;
        body->flags = flags;
        if ((flags & kCharFontNumber) != 0 && readFontNumber(&body->font, &body->fontAttributes) != kZmfOk)
            return kZmfWriteFailed;
        if ((flags & kZmfCharSize) != 0 && ReadCoord(&body->size) != kZmfOk)
            return kZmfWriteFailed;
        if ((flags & kZmfCharAngle) != 0 && ReadAngles(&body->angle, 1) != kZmfOk)
            return kZmfWriteFailed;
        if ((flags & kCharAttributes) != 0) {
            // Only the fill and outline of the block are kept.
            if (ReadAttributes(&body->attributes) != kZmfOk)
                return kZmfWriteFailed;
            body->attributes.third.reset();
            body->attributes.object.reset();
            correctCompactTile(&body->attributes, nullptr);
        }
        if ((flags & kZmfCharFirstValue) != 0 && ReadCoord(&body->values[0]) != kZmfOk)
            return kZmfWriteFailed;
        if ((flags & kZmfCharSecondValue) != 0 && ReadCoord(&body->values[1]) != kZmfOk)
            return kZmfWriteFailed;
        return kZmfOk;
    }});
    if (result != kZmfOk)
        *body = ZmfCharInfoBody();
    return result;
}
