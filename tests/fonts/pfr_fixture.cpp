#include "tests/fonts/pfr_fixture.h"

#include "fonts/pfrformat.h"

#include <algorithm>
#include <cstring>

namespace fonttest {
namespace {

void put8(std::vector<uint8_t>* b, uint32_t v)
{
    b->push_back(static_cast<uint8_t>(v));
}
void put16(std::vector<uint8_t>* b, uint32_t v)
{
    put8(b, v >> 8);
    put8(b, v);
}
void put24(std::vector<uint8_t>* b, uint32_t v)
{
    put8(b, v >> 16);
    put16(b, v);
}
void set24(std::vector<uint8_t>* b, uint32_t at, uint32_t v)
{
    (*b)[at] = static_cast<uint8_t>(v >> 16);
    (*b)[at + 1] = static_cast<uint8_t>(v >> 8);
    (*b)[at + 2] = static_cast<uint8_t>(v);
}
void set16(std::vector<uint8_t>* b, uint32_t at, uint32_t v)
{
    (*b)[at] = static_cast<uint8_t>(v >> 8);
    (*b)[at + 1] = static_cast<uint8_t>(v);
}

} // namespace

std::vector<uint8_t> BuildPfr(const PfrFixtureFont& font)
{
    // The glyph section: the parts, the characters' programs, the strikes' images.
    std::vector<uint8_t> glyphs;
    size_t largest = 0;
    auto place = [&](const std::vector<uint8_t>& program) {
        const uint32_t at = static_cast<uint32_t>(glyphs.size());
        glyphs.insert(glyphs.end(), program.begin(), program.end());
        largest = std::max(largest, program.size());
        return at;
    };
    for (const auto& part : font.parts)
        place(part);
    std::vector<uint32_t> charOffsets;
    for (const PfrFixtureChar& ch : font.chars)
        charOffsets.push_back(place(ch.program));
    std::vector<std::vector<uint32_t>> imageOffsets;
    for (const PfrFixtureStrike& strike : font.strikes) {
        imageOffsets.emplace_back();
        for (const PfrFixtureChar& image : strike.images)
            imageOffsets.back().push_back(place(image.program));
    }
    // The bitmap character tables (1-byte codes and sizes, 2-byte offsets).
    std::vector<std::vector<uint8_t>> tables;
    for (size_t s = 0; s < font.strikes.size(); ++s) {
        tables.emplace_back();
        for (size_t i = 0; i < font.strikes[s].images.size(); ++i) {
            put8(&tables.back(), font.strikes[s].images[i].code);
            put8(&tables.back(), static_cast<uint32_t>(font.strikes[s].images[i].program.size()));
            put16(&tables.back(), imageOffsets[s][i]);
        }
    }
    std::vector<uint8_t> physical;
    put16(&physical, 0);
    put16(&physical, font.outlineResolution);
    put16(&physical, font.outlineResolution);
    for (int16_t edge : font.box)
        put16(&physical, static_cast<uint16_t>(edge));
    put8(&physical, pfr::kPhysExtraItems);
    put16(&physical, font.setWidth);
    put8(&physical, font.strikes.empty() ? 1 : 2);
    if (!font.strikes.empty()) {
        uint32_t setSize = 0;
        for (const auto& table : tables)
            setSize += static_cast<uint32_t>(table.size());
        put8(&physical, 5 + 8 * static_cast<uint32_t>(font.strikes.size()));
        put8(&physical, pfr::kItemBitmapSizes);
        put24(&physical, setSize);
        put8(&physical, 0);
        put8(&physical, static_cast<uint32_t>(font.strikes.size()));
        uint32_t tableOffset = 0;
        for (size_t s = 0; s < font.strikes.size(); ++s) {
            put8(&physical, font.strikes[s].xPixels);
            put8(&physical, font.strikes[s].yPixels);
            put8(&physical, 0);
            put16(&physical, static_cast<uint32_t>(tables[s].size()));
            put16(&physical, tableOffset);
            put8(&physical, static_cast<uint32_t>(font.strikes[s].images.size()));
            tableOffset += static_cast<uint32_t>(tables[s].size());
        }
    }
    put8(&physical, 2);
    put8(&physical, pfr::kItemFontId);
    physical.push_back('T');
    physical.push_back(0);
    put24(&physical, 0); // no auxiliary data
    put8(&physical, static_cast<uint32_t>(font.blues.size()));
    for (int16_t blue : font.blues)
        put16(&physical, static_cast<uint16_t>(blue));
    put8(&physical, font.blueFuzz);
    put8(&physical, font.blueScale);
    put16(&physical, font.stdVerticalStem);
    put16(&physical, font.stdHorizontalStem);
    put16(&physical, static_cast<uint32_t>(font.chars.size()));
    for (size_t i = 0; i < font.chars.size(); ++i) {
        put8(&physical, font.chars[i].code);
        put8(&physical, static_cast<uint32_t>(font.chars[i].program.size()));
        put16(&physical, charOffsets[i]);
    }

    const uint32_t logicalOffset = 54 + 7;
    const uint32_t physicalOffset = logicalOffset + 19;
    const uint32_t recordSize = static_cast<uint32_t>(physical.size());
    std::vector<uint8_t> b(54, 0);
    std::memcpy(b.data(), "PFR0", 4);
    set16(&b, pfr::kHdrVersion, 3);
    set16(&b, pfr::kHdrSecondSignature, pfr::kSecondSignature);
    set16(&b, pfr::kHdrHeaderSize, 54);
    set16(&b, pfr::kHdrDirectorySize, 7);
    set16(&b, pfr::kHdrDirectoryOffset, 54);
    set16(&b, pfr::kHdrLargestLogical, 19);
    set24(&b, pfr::kHdrLogicalSize, 19);
    set24(&b, pfr::kHdrLogicalOffset, logicalOffset);
    set16(&b, pfr::kHdrLargestPhysicalLow, recordSize);
    b[pfr::kHdrLargestBlueCount] = static_cast<uint8_t>(font.blues.size());
    b[pfr::kHdrLargestXControls] = pfr::kMaxControls;
    b[pfr::kHdrLargestYControls] = pfr::kMaxControls;
    b[pfr::kHdrBitmapFlags] = font.bitmapFlags;
    set16(&b, pfr::kHdrPhysicalFontCount, 1);
    put16(&b, 1); // directory
    put16(&b, 19);
    put24(&b, logicalOffset);
    const uint8_t identity[12] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    b.insert(b.end(), identity, identity + 12);
    put8(&b, 0);
    put16(&b, recordSize);
    put24(&b, physicalOffset);
    put8(&b, 0);
    b.insert(b.end(), physical.begin(), physical.end());
    uint32_t setSize = 0, largestTable = 0;
    for (const auto& table : tables) {
        b.insert(b.end(), table.begin(), table.end());
        setSize += static_cast<uint32_t>(table.size());
        largestTable = std::max(largestTable, static_cast<uint32_t>(table.size()));
    }
    set24(&b, pfr::kHdrLargestBitmapTable, largestTable);
    set24(&b, pfr::kHdrLargestTableSet, setSize);
    set24(&b, pfr::kHdrLargestPhysicalWithTables, recordSize + setSize);
    set24(&b, pfr::kHdrPhysicalSize, recordSize + setSize);
    set24(&b, pfr::kHdrPhysicalOffset, physicalOffset);
    set16(&b, pfr::kHdrLargestGlyphProgram, static_cast<uint32_t>(largest));
    set24(&b, pfr::kHdrGlyphSize, static_cast<uint32_t>(glyphs.size()));
    set24(&b, pfr::kHdrGlyphOffset, static_cast<uint32_t>(b.size()));
    b.insert(b.end(), glyphs.begin(), glyphs.end());
    put24(&b, static_cast<uint32_t>(b.size()) + pfr::kTrailerSize);
    b.insert(b.end(), {'$', 'P', 'F', 'R', '$'});
    return b;
}

std::vector<uint8_t> PfrPolygonProgram(const std::vector<std::pair<int16_t, int16_t>>& points)
{
    std::vector<uint8_t> program = {0x00};
    for (size_t i = 0; i < points.size(); ++i) {
        program.push_back(i == 0 ? 0x55 : 0x15); // move (outer) or line, both coordinates absolute
        for (int16_t v : {points[i].first, points[i].second}) {
            program.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
            program.push_back(static_cast<uint8_t>(v));
        }
    }
    program.push_back(0x00);
    return program;
}

} // namespace fonttest
