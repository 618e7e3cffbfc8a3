// The player's memory for resources read through readers: the sizes it asks for, a block below
// the least size refused, the least size keeping everything but the glyph programs (read as
// characters are drawn, compound elements beside their glyph), a full block reading nothing
// more, and failing or lying readers and headers answered with their result codes.
#include "fonts/fontplayer.h"
#include "fonts/pfrformat.h"
#include "tests/fonts/pfr_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fonttest {
namespace {

// A resource behind a reader, with the block the memory procedure grants.
struct Source {
    std::vector<uint8_t> bytes;
    uint32_t failFrom = 0;          // reads touching [failFrom, failTo) fail
    uint32_t failTo = 0;
    std::vector<uint32_t> reads;    // offsets read
    int32_t grant = 0;              // added to the least size asked for (or the full size when full)
    bool full = false;
    uint32_t asked[3] = {};
    std::vector<uint8_t> block;
    std::vector<std::string> lines;  // outline output
};

int readSource(uint8_t* to, uint32_t count, uint32_t offset, void* user)
{
    auto* s = static_cast<Source*>(user);
    s->reads.push_back(offset);
    if ((offset < s->failTo && offset + count > s->failFrom) || offset + count > s->bytes.size())
        return 1;
    std::memcpy(to, s->bytes.data() + offset, count);
    return 0;
}

void* grantBlock(uint32_t minimum, uint32_t comfortable, uint32_t full, uint32_t* granted, void* user)
{
    auto* s = static_cast<Source*>(user);
    s->asked[0] = minimum;
    s->asked[1] = comfortable;
    s->asked[2] = full;
    *granted = static_cast<uint32_t>(static_cast<int64_t>(s->full ? full : minimum) + s->grant);
    s->block.assign(*granted, 0);
    return s->block.data();
}

FontPlayer* open(Source* s, int* result)
{
    const FontResourceSource source = {kFpSourceReader, readSource, nullptr, 0};
    FontPlayer* player = nullptr;
    *result = FontPlayerOpen(&player, nullptr, 1, &source, grantBlock, s);
    if (player) {
        EXPECT_EQ(FontPlayerSetFont(player, 0), kFpOk);
        // The outline's points into the source's lines (its user data is the source).
        FontPlayerOutputSpec spec = {};
        spec.kind = kFpOutputOutline;
        spec.matrix[0] = spec.matrix[3] = 1024 << 16;
        spec.moveTo = [](int32_t x, int32_t y, void* user) {
            static_cast<Source*>(user)->lines.push_back("M " + std::to_string(x) + " " + std::to_string(y));
        };
        spec.lineTo = [](int32_t x, int32_t y, void* user) {
            static_cast<Source*>(user)->lines.push_back("L " + std::to_string(x) + " " + std::to_string(y));
        };
        spec.closeContour = [](void* user) { static_cast<Source*>(user)->lines.push_back("Z"); };
        EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    }
    return player;
}

// A square part, a compound of it twice, and a stem behind 40000 bytes of other programs.
PfrFixtureFont font()
{
    PfrFixtureFont f;
    f.parts = {{0x00, 0x55, 0, 0, 0, 0, 0x1D, 0, 100, 0x17, 0, 100, 0x1D, 0, 0, 0x00}, std::vector<uint8_t>(40000, 0)};
    f.chars = {{'C', {0x82, 0x0D, 0x01, 0x2C, 16, 0, 0, 0x0C, 16, 0, 0}},
               {'I', {0x00, 0x55, 0, 100, 0, 0, 0x1D, 0, 200, 0x17, 1, 0, 0x1D, 0, 100, 0x00}}};
    return f;
}

std::vector<std::string> render(FontPlayer* player, Source* s, uint16_t code, int expected = kFpOk)
{
    s->lines.clear();
    int32_t x = 0, y = 0;
    EXPECT_EQ(FontPlayerRenderChar(player, code, &x, &y), expected) << code;
    return s->lines;
}

TEST(PlayerMemoryTest, LeastBlockReadsGlyphProgramsOnDemand)
{
    Source full, least;
    full.bytes = least.bytes = BuildPfr(font());
    full.full = true;
    const uint32_t glyphs = pfr::Get24(least.bytes.data() + pfr::kHdrGlyphOffset);
    int result = 0;
    FontPlayer* whole = open(&full, &result);
    ASSERT_EQ(result, kFpOk);
    FontPlayer* player = open(&least, &result);
    ASSERT_EQ(result, kFpOk);
    // The least size keeps what comes before the glyph programs and the largest program.
    EXPECT_EQ(least.asked[0], glyphs + 40000);
    EXPECT_EQ(least.asked[1], least.asked[0]);
    EXPECT_EQ(least.asked[2], least.bytes.size());
    for (uint32_t offset : least.reads)
        EXPECT_TRUE(offset < glyphs || offset == least.bytes.size() - 8) << offset;
    full.reads.clear();
    for (uint16_t code : {'C', 'I'}) {
        least.reads.clear();
        EXPECT_EQ(render(player, &least, code), render(whole, &full, code)) << code;
        EXPECT_FALSE(least.reads.empty()) << "read as drawn";
    }
    EXPECT_TRUE(full.reads.empty()) << "a full block holds everything";
    // The compound's elements are read beside it: the outline has both squares.
    EXPECT_EQ(render(player, &least, 'C').size(), 12u);
    FontPlayerClose(player);
    FontPlayerClose(whole);
}

TEST(PlayerMemoryTest, SmallBlocksFailingReadersAndLyingHeaders)
{
    Source s;
    s.bytes = BuildPfr(font());
    int result = 0;
    s.grant = -1;
    EXPECT_EQ(open(&s, &result), nullptr);
    EXPECT_EQ(result, kFpNoMemory) << "a byte below the least size";
    // A reader failing in the middle of the glyph programs: on the second piece of 32767 bytes
    // opening with a full block fails; with the least block drawing the stem there fails.
    const uint32_t glyphs = pfr::Get24(s.bytes.data() + pfr::kHdrGlyphOffset);
    s.grant = 0;
    s.full = true;
    s.failFrom = glyphs + 20000;
    s.failTo = static_cast<uint32_t>(s.bytes.size()) - 8;
    EXPECT_EQ(open(&s, &result), nullptr);
    EXPECT_EQ(result, kFpReadFailed);
    s.full = false;
    FontPlayer* player = open(&s, &result);
    ASSERT_EQ(result, kFpOk);
    render(player, &s, 'I', kFpReadFailed);
    FontPlayerClose(player);
    // A header whose largest program is smaller than the stem's: refused, not overrun.
    s.failFrom = s.failTo = 0;
    s.bytes[pfr::kHdrLargestGlyphProgram] = 0;
    s.bytes[pfr::kHdrLargestGlyphProgram + 1] = 4;
    player = open(&s, &result);
    ASSERT_EQ(result, kFpOk);
    render(player, &s, 'I', kFpBadGlyph);
    FontPlayerClose(player);
}

} // namespace
} // namespace fonttest
