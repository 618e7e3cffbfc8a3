// The font recorder's glyph sharing: equal shapes share one glyph program, smaller copies and
// glyphs of a few outer contours become compound glyphs over earlier strings, and the player
// draws every character as it was drawn.
#include "fonts/pfrformat.h"
#include "tests/fonts/recorder_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fonttest {
namespace {

std::vector<Op> join(std::vector<Op> a, const std::vector<Op>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct CharEntry {
    uint16_t code;
    uint32_t size;
    uint32_t offset;
};

// The character records of the resource's only physical font.
std::vector<CharEntry> charRecords(const std::vector<uint8_t>& r)
{
    uint32_t at = pfr::Get24(r.data() + pfr::kHdrPhysicalOffset) + 14;
    const uint8_t flags = r.at(at++);
    if (!(flags & pfr::kPhysProportional))
        at += 2;
    if (flags & pfr::kPhysExtraItems)
        for (uint32_t items = r.at(at++); items > 0; --items)
            at += 2 + r.at(at);
    at += 3 + pfr::Get24(r.data() + at);
    at += 1 + 2 * r.at(at);
    at += 6; // fuzz, scale, two stems
    std::vector<CharEntry> entries(pfr::Get16(r.data() + at));
    at += 2;
    for (CharEntry& e : entries) {
        e.code = flags & pfr::kPhysTwoByteCodes ? static_cast<uint16_t>(pfr::Get16(r.data() + at)) : r.at(at);
        at += flags & pfr::kPhysTwoByteCodes ? 2 : 1;
        at += (flags & pfr::kPhysProportional ? 2 : 0) + (flags & pfr::kPhysAsciiStored ? 1 : 0);
        e.size = flags & pfr::kPhysTwoByteSizes ? pfr::Get16(r.data() + at) : r.at(at);
        at += flags & pfr::kPhysTwoByteSizes ? 2 : 1;
        e.offset = flags & pfr::kPhysThreeByteOffsets ? pfr::Get24(r.data() + at) : pfr::Get16(r.data() + at);
        at += flags & pfr::kPhysThreeByteOffsets ? 3 : 2;
    }
    return entries;
}

// The first byte of each character's glyph program.
std::vector<uint8_t> programStarts(const std::vector<uint8_t>& r)
{
    std::vector<uint8_t> starts;
    const uint32_t section = pfr::Get24(r.data() + pfr::kHdrGlyphOffset);
    for (const CharEntry& e : charRecords(r))
        starts.push_back(r.at(section + e.offset));
    return starts;
}

std::vector<std::string> outlineOnly(const std::vector<uint8_t>& resource, uint16_t code)
{
    std::vector<std::string> lines;
    for (const std::string& line : playedOutline(resource, code))
        if (line[0] != 'V' && line[0] != 'H')
            lines.push_back(line);
    return lines;
}

TEST(RecorderSharingTest, EqualShapesShareAString)
{
    const TestChar a = {'a', 0, ring(0, 0, 600, 600, 100), 700, 0};
    const TestChar b = {'b', 0, ring(0, 0, 600, 600, 100), 700, 0};
    const std::vector<uint8_t> resource = record({a, b});
    const std::vector<CharEntry> entries = charRecords(resource);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].offset, entries[1].offset);
    EXPECT_EQ(entries[0].size, entries[1].size);
    EXPECT_EQ(pfr::Get24(resource.data() + pfr::kHdrGlyphSize), entries[0].size) << "written once";
}

TEST(RecorderSharingTest, SmallerCopyIsACompoundOfOneElement)
{
    // Half the size, 700 units to the right: scales of 2048/4096 and an x offset of 700.
    const TestChar big = {'a', 0, ring(0, 0, 600, 600, 100), 700, 0};
    const TestChar small = {'b', 0, ring(700, 0, 1000, 300, 50), 1100, 0};
    const std::vector<uint8_t> resource = record({big, small});
    const std::vector<CharEntry> entries = charRecords(resource);
    ASSERT_EQ(entries.size(), 2u);
    const uint32_t section = pfr::Get24(resource.data() + pfr::kHdrGlyphOffset);
    const std::vector<uint8_t> compound(resource.begin() + section + entries[1].offset,
                                        resource.begin() + section + entries[1].offset + entries[1].size);
    const std::vector<uint8_t> expected = {0x81, 0x3D, 0x08, 0x00, 0x08, 0x00, 0x02, 0xBC,
                                           static_cast<uint8_t>(entries[0].size), 0x00, 0x00};
    EXPECT_EQ(compound, expected);
    // Drawn where the smaller ring was drawn.
    const std::vector<uint8_t> alone = record({small});
    EXPECT_EQ(outlineOnly(resource, 'b'), outlineOnly(alone, 'b'));
}

TEST(RecorderSharingTest, WhichGlyphsBecomeCompounds)
{
    const std::vector<Op> six = join(join(join(rectangle(0, 0, 50, 50), rectangle(100, 0, 150, 50)),
                                          join(rectangle(200, 0, 250, 50), rectangle(300, 0, 350, 50))),
                                     join(rectangle(400, 0, 450, 50), rectangle(500, 0, 550, 50)));
    const struct {
        const char* name;
        std::vector<TestChar> chars;
        uint32_t arena;
        std::vector<uint8_t> starts; // first byte of each character's program
    } cases[] = {
        // A square's program is 14 bytes: a smaller square is written again, not compounded.
        {"short glyph",
         {{'a', 0, rectangle(0, 0, 100, 100), 200, 0}, {'b', 0, rectangle(200, 0, 250, 50), 300, 0}},
         kFontRecorderLargeArena,
         {0x04, 0x04}},
        // Two outer contours make a compound of two elements; six never do.
        {"two outer contours",
         {{'a', 0, join(ring(0, 0, 600, 600, 100), rectangle(700, 0, 800, 600)), 900, 0}},
         kFontRecorderLargeArena,
         {0x82}},
        {"six outer contours", {{'a', 0, six, 600, 0}}, kFontRecorderLargeArena, {0x04}},
        // Without a large arena nothing is shared.
        {"small arena",
         {{'a', 0, join(ring(0, 0, 600, 600, 100), rectangle(700, 0, 800, 600)), 900, 0},
          {'b', 0, ring(0, 0, 600, 600, 100), 700, 0}},
         20000,
         {0x04, 0x04}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        FontRecorder* recorder = nullptr;
        std::vector<uint8_t> arena(c.arena);
        ASSERT_EQ(FontRecorderOpen(&recorder, arena.data(), c.arena, nullptr, nullptr, collect, &bytes), kFrOk);
        int logical = 0;
        ASSERT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, testFontInfo, nullptr, drawTestChar, &logical), kFrOk);
        for (const TestChar& ch : c.chars)
            EXPECT_EQ(FontRecorderAddChar(recorder, ch.code, &ch, 0), kFrOk) << c.name;
        ASSERT_EQ(FontRecorderFinish(recorder), kFrOk);
        FontRecorderClose(recorder);
        EXPECT_EQ(programStarts(bytes), c.starts) << c.name;
        // Whatever the form, the player draws what was drawn.
        for (const TestChar& ch : c.chars)
            EXPECT_EQ(outlineOnly(bytes, ch.code), outlineOnly(record({ch}), ch.code)) << c.name;
    }
}

TEST(RecorderSharingTest, CompoundElementsShareEarlierStrings)
{
    // The second character's ring is the first character: its element points at that string,
    // and only the bar and the compound are new.
    const TestChar o = {'o', 0, ring(0, 0, 600, 600, 100), 700, 0};
    const TestChar d = {'d', 0, join(ring(0, 0, 600, 600, 100), rectangle(700, 0, 800, 900)), 900, 0};
    const std::vector<uint8_t> resource = record({o, d});
    const std::vector<CharEntry> entries = charRecords(resource);
    ASSERT_EQ(entries.size(), 2u);
    const uint32_t section = pfr::Get24(resource.data() + pfr::kHdrGlyphOffset);
    const uint8_t* compound = resource.data() + section + entries[0].offset;
    ASSERT_EQ(entries[0].code, 'd');
    ASSERT_EQ(compound[0], 0x82);
    // First element: no scale, no offset (flags 0x0F), the ring's size and offset.
    EXPECT_EQ(compound[1], 0x0F);
    EXPECT_EQ(compound[2], entries[1].size);
    EXPECT_EQ(pfr::Get16(compound + 3), entries[1].offset);
    EXPECT_EQ(outlineOnly(resource, 'd'), outlineOnly(record({d}), 'd'));
}

} // namespace
} // namespace fonttest
