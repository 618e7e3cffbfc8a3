// Bitmap strikes: a plain black-and-white character at a strike's size is its stored image
// (byte runs, nibble runs, packed bits with and without the inverted flag, mirrored with the
// axes), other sizes, grey output, emboldened or turned fonts and codes the strike lacks draw
// the outline, and a table pointing outside the glyph programs is refused.
#include "fonts/fontplayer.h"
#include "fonts/pfrformat.h"
#include "tests/fonts/pfr_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {
namespace {

// A vertical stem from 100 to 183 units, 512 units tall.
const std::vector<uint8_t> kStem = {0x01, 2, 0x01, 0, 100, 83, 0x54, 0, 0, 0, 0x1C, 1, 0x17, 0x02, 0x00, 0x1C, 0, 0x00};

PfrFixtureFont strikeFont(uint8_t bitmapFlags = 1)
{
    PfrFixtureFont font;
    font.bitmapFlags = bitmapFlags;
    font.chars = {{'A', kStem}, {'B', kStem}, {'C', kStem}, {'D', kStem}};
    // At (1, 0), 5 × 2 pixels, advancing 9 pixels, as byte runs (0, 5), (3, 0), (0, 2).
    const std::vector<uint8_t> a16 = {0x99, 1, 0, 5, 2, 9, 0, 5, 3, 0, 0, 2};
    // At (0, 0), 4 × 1, packed bits 1010; 3 × 2 as nibble runs (1, 2), (2, 1).
    const std::vector<uint8_t> c16 = {0x04, 0x00, 0x41, 0xA0};
    const std::vector<uint8_t> d16 = {0x44, 0x00, 0x32, 0x12, 0x21};
    font.strikes = {{16, 16, {{'A', a16}, {'C', c16}, {'D', d16}}}, {20, 20, {{'A', a16}}}};
    return font;
}

struct Canvas {
    std::set<std::pair<int, int>> ink;
    int grey = 0;
};

// The ink of a code drawn at (10, 20) through an output matrix, and the pen's move across.
std::pair<std::set<std::pair<int, int>>, int32_t> draw(const std::vector<uint8_t>& bytes, uint16_t code,
                                                        const int32_t matrix[4], int font = 0, int depth = 1,
                                                        int* greyPixels = nullptr)
{
    Canvas canvas;
    FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
    FontPlayer* player = nullptr;
    EXPECT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &canvas), kFpOk);
    if (!player)
        return {};
    if (font > 0) {
        const FontStyleRecord bold = {{0x10000, 0, 0, 0x10000}, 2, 1, 0, 0};
        EXPECT_EQ(FontPlayerCreateDerivedFont(player, "T", 16, &bold, &font), kFpOk);
    }
    EXPECT_EQ(FontPlayerSetFont(player, font), kFpOk);
    FontPlayerOutputSpec spec = {};
    spec.kind = depth == 1 ? kFpOutputBitmap : kFpOutputGrey;
    spec.bitsPerPixel = static_cast<uint16_t>(depth);
    std::copy(matrix, matrix + 4, spec.matrix);
    spec.setRun = [](int32_t row, int32_t first, int32_t end, void* user) {
        for (int32_t x = first; x < end; ++x)
            static_cast<Canvas*>(user)->ink.insert({x, row});
    };
    spec.setGreyPixels = [](int32_t, int32_t, int32_t count, const uint8_t*, void* user) {
        static_cast<Canvas*>(user)->grey += count;
    };
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 10 << 16, y = 20 << 16;
    EXPECT_EQ(FontPlayerRenderChar(player, code, &x, &y), kFpOk) << code;
    FontPlayerClose(player);
    if (greyPixels)
        *greyPixels = canvas.grey;
    return {canvas.ink, x - (10 << 16)};
}

const int32_t k16[4] = {16 << 16, 0, 0, 16 << 16};

TEST(PlayerBitmapsTest, StrikeSizesCopyTheStoredImages)
{
    const std::vector<uint8_t> bytes = BuildPfr(strikeFont());
    // The first image row is the bottom one: black from 0 to 5, then from 3 to 5.
    const std::set<std::pair<int, int>> stored = {{11, 19}, {12, 19}, {13, 19}, {14, 19}, {15, 19}, {14, 18}, {15, 18}};
    auto drawn = draw(bytes, 'A', k16);
    EXPECT_EQ(drawn.first, stored);
    EXPECT_EQ(drawn.second, 9 << 16) << "the stored escapement";
    const int32_t k20[4] = {20 << 16, 0, 0, 20 << 16};
    EXPECT_EQ(draw(bytes, 'A', k20).first, stored);
    // Mirrored across: the image's columns turn round and the escapement with them.
    const int32_t mirrored[4] = {-(16 << 16), 0, 0, 16 << 16};
    drawn = draw(bytes, 'A', mirrored);
    EXPECT_EQ(drawn.first, (std::set<std::pair<int, int>>{{4, 19}, {5, 19}, {6, 19}, {7, 19}, {8, 19}, {4, 18}, {5, 18}}));
    EXPECT_EQ(drawn.second, -(9 << 16));
}

TEST(PlayerBitmapsTest, OtherOutputsDrawTheOutline)
{
    const std::vector<uint8_t> bytes = BuildPfr(strikeFont());
    // The stem's outline at 16 px: column 12 (2 px from the pen) over 8 rows.
    std::set<std::pair<int, int>> outline;
    for (int row = 12; row < 20; ++row)
        outline.insert({12, row});
    const int32_t k17[4] = {17 << 16, 0, 0, 17 << 16};
    const int32_t turned[4] = {0, 16 << 16, -(16 << 16), 0};
    EXPECT_EQ(draw(bytes, 'B', k16).first, outline) << "a code the strike lacks";
    EXPECT_EQ(draw(bytes, 'B', k16).second, 16 << 16);
    EXPECT_EQ(draw(bytes, 'A', k17).first.size(), 9u) << "no strike of 17 px";
    EXPECT_EQ(draw(bytes, 'A', k16, 1).first.size() > 8, true) << "emboldened";
    EXPECT_EQ(draw(bytes, 'A', turned).first.size(), 8u) << "a quarter turn";
    int grey = -1;
    EXPECT_EQ(draw(bytes, 'A', k16, 0, 4, &grey).first, outline) << "grey output: the snapped stem's full pixels";
    EXPECT_EQ(grey, 0);
}

TEST(PlayerBitmapsTest, PackedBitsAndNibbleRuns)
{
    // Packed bits 1010: the inverted flag makes the 1 bits white.
    EXPECT_EQ(draw(BuildPfr(strikeFont(1)), 'C', k16).first, (std::set<std::pair<int, int>>{{11, 19}, {13, 19}}));
    EXPECT_EQ(draw(BuildPfr(strikeFont(0)), 'C', k16).first, (std::set<std::pair<int, int>>{{10, 19}, {12, 19}}));
    // Nibble runs (1, 2), (2, 1) over 3 × 2: bottom row columns 1-2, top row column 2; with
    // the rows from the last the image turns upside down.
    EXPECT_EQ(draw(BuildPfr(strikeFont(1)), 'D', k16).first,
              (std::set<std::pair<int, int>>{{11, 19}, {12, 19}, {12, 18}}));
    EXPECT_EQ(draw(BuildPfr(strikeFont(3)), 'D', k16).first,
              (std::set<std::pair<int, int>>{{11, 18}, {12, 18}, {12, 19}}));
    EXPECT_EQ(draw(BuildPfr(strikeFont(1)), 'D', k16).second, 16 << 16) << "the character's own escapement";
}

TEST(PlayerBitmapsTest, MeasuringACachedCharacterGivesItsDrawnAdvance)
{
    const std::vector<uint8_t> bytes = BuildPfr(strikeFont());
    std::vector<uint8_t> block(16 * 1024);
    CharBitmapCache* cache = nullptr;
    FontPlayerInitCache(&cache, static_cast<uint32_t>(block.size()), block.data());
    ASSERT_NE(cache, nullptr);
    FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, cache, 0, 1, &source, nullptr, nullptr), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    std::copy(k16, k16 + 4, spec.matrix);
    spec.putCachedBitmap = [](uint32_t, uint32_t, const uint8_t*, void*) {};
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    auto advance = [&](bool render, const char* text) {
        int32_t x = 0, y = 0;
        EXPECT_EQ(render ? FontPlayerRenderString(player, 0, text, 0, &x, &y)
                         : FontPlayerGetStringAdvance(player, 0, text, 0, &x, &y),
                  kFpOk);
        EXPECT_EQ(y, 0);
        return x >> 16;
    };
    // Not yet drawn, 'A' measures its set width; drawn from the strike it moves 9 pixels, and
    // from then on it measures what it draws.
    EXPECT_EQ(advance(false, "AB"), 32);
    EXPECT_EQ(advance(true, "AB"), 9 + 16);
    EXPECT_EQ(advance(false, "AB"), 9 + 16);
    EXPECT_EQ(advance(false, "ABA"), 9 + 16 + 9);
    FontPlayerClose(player);
}

TEST(PlayerBitmapsTest, DamagedTablesAreRefused)
{
    const std::vector<uint8_t> good = BuildPfr(strikeFont());
    const uint32_t tables = pfr::Get24(good.data() + pfr::kHdrPhysicalOffset) + pfr::Get16(good.data() + pfr::kHdrLargestPhysicalLow);
    const struct {
        const char* name;
        uint32_t at;
        uint8_t value;
    } cases[] = {
        {"image past the glyph programs", tables + 2, 0xFF},
        {"codes out of order", tables + 4, 'Z'},
        {"empty image", tables + 1, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.at] = c.value;
        FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
        FontPlayer* player = nullptr;
        EXPECT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, nullptr), kFpBadResource) << c.name;
    }
}

} // namespace
} // namespace fonttest
