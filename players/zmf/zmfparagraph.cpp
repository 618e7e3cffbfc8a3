// The paragraph style of BeginParagraph records and its blocks: spacing, rules, tab stops,
// bullet, indent and drop.
#include "players/zmf/zmfrecordreader.h"

namespace {

constexpr int kCompactSpacingValues = 5;
constexpr int32_t kWorldPerMil = 254;
constexpr int32_t kPercentScale = 10000;
constexpr int32_t kSpacingMils = 1;
// Values compact files do not store.
constexpr int32_t kCompactSpacingTail[3] = {2000000, 600000, 3000000};
constexpr ZmfRuleEntry kCompactRules[ZmfParagraphStyle::kRules] = {
    {0, {-90909, 45455}},  {0, {-90909, 90909}},  {0, {-90909, 45455}},  {0, {-181819, 45455}},
    {0, {845455, 45455}},  {0, {868182, 90909}},  {0, {800000, 45455}},  {0, {890910, 45455}},
    {0, {333333, 45455}},  {0, {356060, 90909}},  {0, {378788, 45455}},  {0, {287878, 45455}},
};
constexpr uint32_t kCompactIndentValues[3] = {6, 3, 2};

} // namespace

int ZmfRecordReader::readPlacement(ZmfPlacement* placement)
{
    return ReadPoint(&placement->position) == kZmfOk && ReadAngles(&placement->angle, 1) == kZmfOk
               ? kZmfOk
               : kZmfWriteFailed;
}

int ZmfRecordReader::readFillAndOutline(ZmfAttributes* attributes)
{
    if (ReadAttributes(attributes) != kZmfOk)
        return kZmfWriteFailed;
    attributes->third.reset();
    attributes->object.reset();
    correctCompactTile(attributes, nullptr);
    // A compact texture keeps only its tile's size here.
    if (m_compact && attributes->fill != nullptr && attributes->fill->header.type == FillTypeTexture) {
        FillTileParams& tile = reinterpret_cast<FillPatternTile*>(attributes->fill.get())->tile;
        tile.firstOffsetX = tile.firstOffsetY = tile.rowColumnOffset = tile.tileFlags = 0;
    }
    return kZmfOk;
}

int ZmfRecordReader::readSpacing(ZmfParagraphStyle* style)
{
    uint8_t code = 0;
    if (!m_compact) {
        if (ReadValues(style->spacing, 9) != kZmfOk || ReadU8(&code) != kZmfOk)
            return kZmfWriteFailed;
        ZmfTranslateValue(kZmfTrSpacingCode, code, &style->spacingCode);
        return kZmfOk;
    }
    uint16_t values[kCompactSpacingValues] = {};
    if (m_in->ReadU16(values, kCompactSpacingValues) != kZmfOk || ReadU8(&code) != kZmfOk)
        return kZmfWriteFailed;
    ZmfTranslateValue(kZmfTrSpacingCode, code, &style->spacingCode);
    const int32_t scale = style->spacingCode == kSpacingMils ? kWorldPerMil : kPercentScale;
    style->spacing[0] = values[0] * scale;
    for (int i = 0; i < kCompactSpacingValues; ++i)
        style->spacing[i + 1] = values[i] * scale;
    for (int i = 0; i < 3; ++i)
        style->spacing[6 + i] = kCompactSpacingTail[i];
    return kZmfOk;
}

int ZmfRecordReader::readRules(ZmfParagraphStyle* style)
{
    for (int i = 0; i < ZmfParagraphStyle::kRules; ++i) {
        if (m_compact) {
            style->rules[i] = kCompactRules[i];
        } else if (ReadFlag8(&style->rules[i].flag) != kZmfOk || ReadCoords(style->rules[i].values, 2) != kZmfOk) {
            return kZmfWriteFailed;
        }
    }
    return kZmfOk;
}

int ZmfRecordReader::readStops(ZmfParagraphStyle* style)
{
    uint16_t count = 0;
    if (ReadU16(&count) != kZmfOk || count > ZmfParagraphStyle::kMaxStops || !fits(count, m_compact ? 3 : 5))
        return kZmfWriteFailed;
    style->stops.resize(count);
    for (ZmfTabStop& stop : style->stops) {
        uint8_t kind = 0;
        if (ReadCoord(&stop.position) != kZmfOk || ReadU8(&kind) != kZmfOk)
            return kZmfWriteFailed;
        ZmfTranslateValue(kZmfTrStopKind, kind, &stop.kind);
    }
    return kZmfOk;
}

int ZmfRecordReader::readLeaders(ZmfParagraphStyle* style)
{
    // A field of the tagged form only: the leader character, its spacing and a flag for each
    // stop (more flags than stops are read and dropped).
    uint16_t character = 0;
    int16_t spacing = 0;
    uint16_t count = 0;
    if (ReadU16(&character) != kZmfOk || ReadI16(&spacing) != kZmfOk || ReadU16(&count) != kZmfOk ||
        !fits(count, 1))
        return kZmfWriteFailed;
    style->leaderChar = character;
    style->leaderSpacing = spacing;
    for (size_t i = 0; i < count; ++i) {
        int32_t leader = 0;
        if (ReadFlag8(&leader) != kZmfOk)
            return kZmfWriteFailed;
        if (i < style->stops.size())
            style->stops[i].leader = leader;
    }
    return kZmfOk;
}

int ZmfRecordReader::readBullet(ZmfBullet* bullet)
{
    if (ReadFlag8(&bullet->enabled) != kZmfOk)
        return kZmfWriteFailed;
    if (bullet->enabled == 0)
        return kZmfOk;
    int16_t character = 0;
    if ((!m_compact && ReadFlag8(&bullet->second) != kZmfOk) || ReadFontRef(&bullet->font, nullptr) != kZmfOk ||
        ReadI16(&character) != kZmfOk || readPlacement(&bullet->placement) != kZmfOk ||
        readFillAndOutline(&bullet->attributes) != kZmfOk)
        return kZmfWriteFailed;
    bullet->character = character;
    return kZmfOk;
}

int ZmfRecordReader::readIndent(ZmfIndent* indent)
{
    if (ReadFlag8(&indent->flag) != kZmfOk)
        return kZmfWriteFailed;
    if (m_compact) {
        for (int i = 0; i < 3; ++i)
            indent->values[i] = kCompactIndentValues[i];
    } else if (ReadFlag8(&indent->second) != kZmfOk || ReadU32(&indent->values[0]) != kZmfOk ||
               ReadU32(&indent->values[1]) != kZmfOk || ReadU32(&indent->values[2]) != kZmfOk) {
        return kZmfWriteFailed;
    }
    return ReadCoord(&indent->indent) == kZmfOk ? kZmfOk : kZmfWriteFailed;
}

int ZmfRecordReader::readDrop(ZmfDrop* drop)
{
    if (m_compact)
        return kZmfOk;
    if (ReadFlag8(&drop->present) != kZmfOk)
        return kZmfWriteFailed;
    if (drop->present == 0)
        return kZmfOk;
    return ReadFontRef(&drop->font, nullptr) == kZmfOk && readPlacement(&drop->placement) == kZmfOk &&
                   ReadU32(&drop->value) == kZmfOk
               ? kZmfOk
               : kZmfWriteFailed;
}

int ZmfRecordReader::ReadParagraphStyle(ZmfParagraphStyle* style)
{
    *style = ZmfParagraphStyle();
    const int result = ReadFields({
        [&]() { return readFillAndOutline(&style->attributes); },
        [&]() { return ReadFontRef(&style->font, nullptr); },
        [&]() { return readPlacement(&style->placement); },
        [&]() -> int {
            uint8_t code = 0;
            if (ReadU8(&code) != kZmfOk)
                return kZmfWriteFailed;
            ZmfTranslateValue(kZmfTrParagraphCode, code, &style->code);
            return kZmfOk;
        },
        [&]() { return readSpacing(style) == kZmfOk ? readRules(style) : kZmfWriteFailed; },
        [&]() { return readStops(style); },
        [&]() { return readBullet(&style->bullet); },
        [&]() { return ReadRect(&style->rect); },
        [&]() { return readIndent(&style->indent); },
        [&]() { return readDrop(&style->drop); },
        [&]() { return m_compact ? kZmfOk : readLeaders(style); },
    });
    if (result != kZmfOk) {
        *style = ZmfParagraphStyle();
        return kZmfWriteFailed;
    }
    return kZmfOk;
}
