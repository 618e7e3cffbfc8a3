// The player's memory: the sizes it asks for, the plan it chooses from the block it is given,
// its context and tables inside that block, records and glyph programs read as they are used
// below the full size (and checked again each time), and failing or lying readers and headers
// answered with their result codes.
#include "fonts/fontplayer.h"
#include "fonts/pfrformat.h"
#include "fonts/player_internal.h"
#include "tests/fonts/pfr_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace fonttest {
namespace {

enum Grant { kLeast, kComfortable, kFull };

// A resource behind a reader, with the block the memory procedure grants.
struct Source {
    std::vector<uint8_t> bytes;
    uint32_t failFrom = 0;          // reads touching [failFrom, failTo) fail
    uint32_t failTo = 0;
    std::vector<uint32_t> reads;    // offsets read
    Grant level = kLeast;
    int32_t grant = 0;              // added to the size of the level
    uint32_t asked[3] = {};
    std::vector<uint8_t> block;
    std::vector<std::string> lines; // outline output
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
    *granted = static_cast<uint32_t>(static_cast<int64_t>(s->asked[s->level]) + s->grant);
    s->block.assign(*granted, 0);
    return s->block.data();
}

// Opens the player on the source's resource, given count times: with two, the sections hold
// more than their largest records, so that the least block reads records on demand.
FontPlayer* open(Source* s, int* result, uint16_t count = 2, uint16_t crossingHint = 0)
{
    const FontResourceSource source = {kFpSourceReader, readSource, nullptr, 0};
    const FontResourceSource sources[2] = {source, source};
    FontPlayer* player = nullptr;
    *result = FontPlayerOpen(&player, nullptr, crossingHint, count, sources, grantBlock, s);
    return player;
}

// Outline output of the points into the source's lines (its user data is the source).
void setOutline(FontPlayer* player)
{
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

FontPlayer* openReady(Source* s, int* result)
{
    FontPlayer* player = open(s, result);
    if (player) {
        EXPECT_EQ(FontPlayerSetFont(player, 0), kFpOk);
        setOutline(player);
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

// The section a resource offset lies in: 'L' logical records, 'P' physical records, 'G'
// glyph programs, 'H' anything else (headers, directory, trailer).
char sectionOf(const std::vector<uint8_t>& b, uint32_t offset)
{
    const auto in = [&](uint32_t offsetField, uint32_t sizeField) {
        const uint32_t start = pfr::Get24(b.data() + offsetField);
        return offset >= start && offset < start + pfr::Get24(b.data() + sizeField);
    };
    return in(pfr::kHdrLogicalOffset, pfr::kHdrLogicalSize)     ? 'L'
           : in(pfr::kHdrPhysicalOffset, pfr::kHdrPhysicalSize) ? 'P'
           : in(pfr::kHdrGlyphOffset, pfr::kHdrGlyphSize)       ? 'G'
                                                                : 'H';
}

std::string sectionsRead(const Source& s)
{
    std::string sections;
    for (uint32_t offset : s.reads) {
        const char section = sectionOf(s.bytes, offset);
        if (sections.find(section) == std::string::npos)
            sections += section;
    }
    return sections;
}

TEST(PlayerMemoryTest, RecordsAndProgramsAreReadAsTheBlockAllows)
{
    Source full;
    full.bytes = BuildPfr(font());
    full.level = kFull;
    int result = 0;
    FontPlayer* whole = openReady(&full, &result);
    ASSERT_EQ(result, kFpOk);
    // What is read after opening: when a font is set, and when its characters are drawn.
    const struct {
        Grant level;
        const char* onSetFont;
        const char* onDraw;
    } cases[] = {{kLeast, "LP", "G"}, {kComfortable, "", "G"}, {kFull, "", ""}};
    for (const auto& c : cases) {
        Source s;
        s.bytes = full.bytes;
        s.level = c.level;
        FontPlayer* player = open(&s, &result);
        ASSERT_EQ(result, kFpOk) << c.level;
        s.reads.clear();
        ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
        EXPECT_EQ(sectionsRead(s), c.onSetFont) << c.level;
        setOutline(player);
        for (uint16_t code : {'C', 'I'}) {
            s.reads.clear();
            EXPECT_EQ(render(player, &s, code), render(whole, &full, code)) << c.level << " " << code;
            EXPECT_EQ(sectionsRead(s), c.onDraw) << c.level << " " << code;
        }
        // The compound's elements are read beside it: the outline has both squares.
        EXPECT_EQ(render(player, &s, 'C').size(), 12u);
        FontPlayerClose(player);
    }
    FontPlayerClose(whole);
}

TEST(PlayerMemoryTest, BlockSizesFollowTheHeadersAndTheCrossingHint)
{
    Source s;
    s.bytes = BuildPfr(font());
    int result = 0;
    FontPlayer* player = open(&s, &result);
    ASSERT_EQ(result, kFpOk);
    FontPlayerClose(player);
    const uint8_t* b = s.bytes.data();
    // The full size keeps every glyph program, the comfortable size only the largest; the
    // least size keeps one logical and one physical record where the others keep both.
    EXPECT_EQ(s.asked[2] - s.asked[1],
              2 * pfr::Get24(b + pfr::kHdrGlyphSize) - pfr::Get16(b + pfr::kHdrLargestGlyphProgram));
    EXPECT_EQ(s.asked[1] - s.asked[0], pfr::Get24(b + pfr::kHdrLogicalSize) + pfr::Get24(b + pfr::kHdrPhysicalSize));
    // Each crossing the hint asks for costs 30 bytes (six entries of five bytes).
    const uint32_t asked[3] = {s.asked[0], s.asked[1], s.asked[2]};
    player = open(&s, &result, 2, 100);
    ASSERT_EQ(result, kFpOk);
    FontPlayerClose(player);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(asked[i] - s.asked[i], 500u * 30) << i;
    // A byte below the least size is refused, the least size itself opens.
    s.grant = -1;
    EXPECT_EQ(open(&s, &result), nullptr);
    EXPECT_EQ(result, kFpNoMemory);
    s.grant = 0;
    player = open(&s, &result);
    EXPECT_EQ(result, kFpOk);
    FontPlayerClose(player);
}

TEST(PlayerMemoryTest, OneResourceThroughAReader)
{
    Source s;
    s.bytes = BuildPfr(font());
    int result = 0;
    FontPlayer* player = open(&s, &result, 1);
    ASSERT_EQ(result, kFpOk);
    FontPlayerClose(player);
    const std::vector<uint32_t> asked(s.asked, s.asked + 3);
    ASSERT_EQ(FontPlayerOpenSingle(&player, nullptr, 0, readSource, grantBlock, &s), kFpOk);
    EXPECT_EQ(std::vector<uint32_t>(s.asked, s.asked + 3), asked);
    EXPECT_EQ(FontPlayerGetFontCount(player), 1);
    FontPlayerClose(player);
}

// A header reads as many bytes past its first 43 as its version has (none before version 2, the
// three largest table sizes from version 2, the count of physical fonts too from version 3):
// a reader that fails on the bytes a version does not have opens the resource all the same.
TEST(PlayerMemoryTest, HeadersAreReadAsFarAsTheirVersionGoes)
{
    const struct {
        uint8_t version;
        uint8_t headerSize;
        uint32_t unread; // bytes from here to 54 are never asked for
    } cases[] = {{0, 43, 43}, {1, 43, 43}, {2, 52, 52}, {3, 54, 54}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Source s;
        s.bytes = BuildPfr(font());
        s.bytes[pfr::kHdrVersion + 1] = c.version;
        s.bytes[pfr::kHdrHeaderSize + 1] = c.headerSize;
        s.failFrom = c.unread;
        s.failTo = 54;
        s.level = kFull;
        int result = 0;
        FontPlayer* player = openReady(&s, &result);
        ASSERT_EQ(result, kFpOk);
        EXPECT_EQ(std::count(s.reads.begin(), s.reads.end(), 43u) > 0, c.version >= 2);
        EXPECT_FALSE(render(player, &s, 'I').empty());
        FontPlayerClose(player);
    }
}

TEST(PlayerMemoryTest, PlanStepsDownAsTheBytesLeftShrink)
{
    PlayerResourceTotals t = {};
    t.named = 2;
    t.crossingReserve = 3600;
    t.logicalSum = 100;
    t.physicalSum = 1000;
    t.programSum = 5000;
    t.largestLogical = 20;
    t.largestPhysical = 300;
    t.largestPhysicalWithTables = 400;
    t.largestBitmapTable = 50;
    t.largestProgram = 700;
    // Name records and derived slots are set aside first; then each step gives up one section.
    const uint32_t aside = 2 * 25 + 1485;
    const uint32_t all = 6100 + 5 * 3600 + 6;
    const uint32_t programs = all + 700 - 5000;
    const uint32_t physical = programs + 400 - 1000;
    const uint32_t tables = physical + 300 + 50 - 400;
    const uint32_t logical = tables + 20 - 100;
    const struct {
        uint32_t left;
        int plan;
    } cases[] = {
        {aside + all, 0},
        {aside + all - 1, 0x10},
        {aside + programs, 0x10},
        {aside + programs - 1, 0x12},
        {aside + physical - 1, 0x16},
        {aside + tables - 1, 0x17},
        {aside + logical, 0x17},
        {aside + logical - 1, -1},
        {0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerChoosePlan(c.left, t), c.plan) << c.left;
}

bool inside(const Source& s, const void* p)
{
    const auto* at = static_cast<const uint8_t*>(p);
    return at >= s.block.data() && at < s.block.data() + s.block.size();
}

TEST(PlayerMemoryTest, ContextAndTablesLieInTheBlock)
{
    for (Grant level : {kLeast, kComfortable, kFull}) {
        Source s;
        s.bytes = BuildPfr(font());
        s.level = level;
        int result = 0;
        FontPlayer* player = open(&s, &result);
        ASSERT_EQ(result, kFpOk) << level;
        const void* carved[] = {player,
                                player->resources,
                                player->directory,
                                player->names,
                                player->hash,
                                player->derived,
                                player->physical.blues,
                                player->hintScratch,
                                player->resources[0].logical,
                                player->resources[0].physical,
                                player->resources[0].glyphs,
                                player->crossings.columns,
                                player->crossings.links,
                                player->crossings.flags + player->crossings.capacity - 1};
        for (const void* p : carved)
            EXPECT_TRUE(inside(s, p)) << level;
        // The crossing reserve of the least block holds six crossings per hinted one.
        EXPECT_GE(player->crossings.capacity, 6u * 600) << level;
        EXPECT_LE(player->crossings.capacity, 32767u) << level;
        FontPlayerClose(player);
    }
    // A large block gives the scan converters no more than 32767 crossings.
    Source big;
    big.bytes = BuildPfr(font());
    big.level = kFull;
    big.grant = 1 << 20;
    int result = 0;
    FontPlayer* player = open(&big, &result);
    ASSERT_EQ(result, kFpOk);
    EXPECT_EQ(player->crossings.capacity, 32767u);
    FontPlayerClose(player);
}

TEST(PlayerMemoryTest, ResourcesInMemoryAreUsedInPlace)
{
    const std::vector<uint8_t> bytes = BuildPfr(font());
    const FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
    std::vector<uint8_t> block;
    uint32_t asked[3] = {};
    struct Grantee {
        std::vector<uint8_t>* block;
        uint32_t* asked;
    } grantee = {&block, asked};
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source,
                             [](uint32_t minimum, uint32_t comfortable, uint32_t full, uint32_t* granted, void* user) -> void* {
                                 auto* g = static_cast<Grantee*>(user);
                                 g->asked[0] = minimum;
                                 g->asked[1] = comfortable;
                                 g->asked[2] = full;
                                 *granted = minimum;
                                 g->block->assign(minimum, 0);
                                 return g->block->data();
                             },
                             &grantee),
              kFpOk);
    // No section needs a buffer: the three sizes are one.
    EXPECT_EQ(asked[0], asked[1]);
    EXPECT_EQ(asked[0], asked[2]);
    EXPECT_EQ(player->resources[0].glyphs, bytes.data() + pfr::Get24(bytes.data() + pfr::kHdrGlyphOffset));
    EXPECT_EQ(player->resources[0].physical, bytes.data() + pfr::Get24(bytes.data() + pfr::kHdrPhysicalOffset));
    EXPECT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    FontPlayerClose(player);
}

// A reader that answers differently once the player is open: a record read on demand is
// checked again, a resident copy is not read again.
TEST(PlayerMemoryTest, RecordsReadAgainAreCheckedAgain)
{
    for (Grant level : {kLeast, kFull}) {
        Source s;
        s.bytes = BuildPfr(font());
        s.level = level;
        int result = 0;
        FontPlayer* player = open(&s, &result);
        ASSERT_EQ(result, kFpOk);
        // The physical record's character count (its last two bytes before the records, at the
        // record's end less two 4-byte records) now claims 258 characters.
        const uint32_t physical = pfr::Get24(s.bytes.data() + pfr::kHdrPhysicalOffset);
        const uint32_t recordEnd = physical + pfr::Get16(s.bytes.data() + pfr::kHdrLargestPhysicalLow);
        ASSERT_EQ(pfr::Get16(s.bytes.data() + recordEnd - 10), 2u);
        s.bytes[recordEnd - 10] = 1;
        EXPECT_EQ(FontPlayerSetFont(player, 0), level == kLeast ? kFpBadResource : kFpOk) << level;
        FontPlayerClose(player);
    }
}

TEST(PlayerMemoryTest, FailingReadersAndLyingHeaders)
{
    Source s;
    s.bytes = BuildPfr(font());
    int result = 0;
    // A reader failing on the second piece of 32767 bytes of the glyph programs: opening with a
    // full block fails; with the least block drawing the stem there fails.
    const uint32_t glyphs = pfr::Get24(s.bytes.data() + pfr::kHdrGlyphOffset);
    s.level = kFull;
    s.failFrom = glyphs + 40000;
    s.failTo = static_cast<uint32_t>(s.bytes.size()) - 8;
    EXPECT_EQ(open(&s, &result), nullptr);
    EXPECT_EQ(result, kFpReadFailed);
    s.level = kLeast;
    FontPlayer* player = openReady(&s, &result);
    ASSERT_EQ(result, kFpOk);
    render(player, &s, 'I', kFpReadFailed);
    FontPlayerClose(player);
    s.failFrom = s.failTo = 0;
    // A header whose largest program is smaller than the stem's: refused, not overrun.
    std::vector<uint8_t> lying = s.bytes;
    s.bytes[pfr::kHdrLargestGlyphProgram] = 0;
    s.bytes[pfr::kHdrLargestGlyphProgram + 1] = 4;
    player = openReady(&s, &result);
    ASSERT_EQ(result, kFpOk);
    render(player, &s, 'I', kFpBadGlyph);
    FontPlayerClose(player);
    // A header whose largest physical record is smaller than the record: refused when the
    // record would be read into a buffer of that size, kept whole otherwise.
    s.bytes = lying;
    s.bytes[pfr::kHdrLargestPhysicalLow] = 0;
    s.bytes[pfr::kHdrLargestPhysicalLow + 1] = 8;
    EXPECT_EQ(open(&s, &result), nullptr);
    EXPECT_EQ(result, kFpBadResource);
    s.level = kFull;
    player = openReady(&s, &result);
    EXPECT_EQ(result, kFpOk);
    FontPlayerClose(player);
    // A header size below 43 is refused even with both signatures.
    s.bytes = lying;
    s.bytes[pfr::kHdrHeaderSize + 1] = 42;
    EXPECT_EQ(open(&s, &result), nullptr);
    EXPECT_EQ(result, kFpBadResource);
}

} // namespace
} // namespace fonttest
