// The player's character bitmap cache: cached characters are drawn as the direct output draws
// them (black and white and grey, in the cache's row format), the least recently drawn make
// room, freed space merges back, runs and grey pixels are packed by the format's masks, and
// fonts of different resources or sizes never share a bitmap.
#include "fonts/fontplayer.h"
#include "fonts/playercache.h"
#include "tests/fonts/pfr_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace fonttest {
namespace {

// A vertical stem from x0 to x1 units, 512 units tall.
std::vector<uint8_t> stem(uint8_t x0, uint8_t width)
{
    return {0x01, 2, 0x01, 0, x0, width, 0x54, 0, 0, 0, 0x1C, 1, 0x17, 0x02, 0x00, 0x1C, 0, 0x00};
}

std::vector<uint8_t> fontWith(std::vector<uint8_t> program)
{
    PfrFixtureFont font;
    font.chars = {{' ', {0x00, 0x00}}, {'A', program}, {'B', stem(40, 200)}, {'C', stem(10, 30)}};
    return BuildPfr(font);
}

// Pixels (x, y) → value, from either output path.
typedef std::map<std::pair<int, int>, int> Pixels;

struct Drawn {
    Pixels pixels;
    int depth = 1;
    int puts = 0;
    const uint8_t* lastRows = nullptr;
};

FontPlayerOutputSpec spec(int pixels, int depth)
{
    FontPlayerOutputSpec s = {};
    s.kind = depth == 1 ? kFpOutputBitmap : kFpOutputGrey;
    s.bitsPerPixel = static_cast<uint16_t>(depth);
    s.matrix[0] = s.matrix[3] = pixels << 16;
    s.setRun = [](int32_t row, int32_t first, int32_t end, void* user) {
        auto* d = static_cast<Drawn*>(user);
        for (int32_t x = first; x < end; ++x)
            d->pixels[{x, row}] = (1 << d->depth) - 1;
    };
    s.setGreyPixels = [](int32_t row, int32_t first, int32_t count, const uint8_t* values, void* user) {
        for (int32_t i = 0; i < count; ++i)
            static_cast<Drawn*>(user)->pixels[{first + i, row}] = values[i];
    };
    // The default format: most significant bit first, ink one, rows of 4-byte multiples, top
    // row first.
    s.putCachedBitmap = [](uint32_t position, uint32_t size, const uint8_t* rows, void* user) {
        auto* d = static_cast<Drawn*>(user);
        ++d->puts;
        d->lastRows = rows;
        const int left = static_cast<int16_t>(position & 0xFFFF), top = static_cast<int16_t>(position >> 16);
        const int width = static_cast<int>(size & 0xFFFF), height = static_cast<int>(size >> 16);
        const int rowBytes = (d->depth * width + 31) / 32 * 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int bit = x * d->depth;
                int v = 0;
                for (int k = 0; k < d->depth; ++k)
                    v = v << 1 | (rows[y * rowBytes + (bit + k) / 8] >> (7 - (bit + k) % 8) & 1);
                if (v)
                    d->pixels[{left + x, top + y}] = v;
            }
    };
    return s;
}

// Draws a string at (3.25, 20.5) pixels; returns the pen's end.
int32_t draw(FontPlayer* player, int pixels, int depth, const char* text, Drawn* drawn)
{
    drawn->depth = depth;
    const FontPlayerOutputSpec s = spec(pixels, depth);
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &s), kFpOk);
    int32_t x = 0x34000, y = 0x148000;
    EXPECT_EQ(FontPlayerRenderString(player, 0, text, 0, &x, &y), kFpOk);
    return x;
}

FontPlayer* open(const std::vector<uint8_t>& bytes, CharBitmapCache* cache, Drawn* drawn)
{
    FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
    FontPlayer* player = nullptr;
    EXPECT_EQ(FontPlayerOpen(&player, cache, 0, 1, &source, nullptr, drawn), kFpOk);
    EXPECT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    return player;
}

// A cache laid into a 64 KB block of the test's own.
struct CacheBlock {
    CacheBlock() { FontPlayerInitCache(&cache, static_cast<uint32_t>(block.size()), block.data()); }
    std::vector<uint8_t> block = std::vector<uint8_t>(64 * 1024);
    CharBitmapCache* cache = nullptr;
};

TEST(PlayerCacheTest, CachedCharactersLookAsDrawnDirectly)
{
    const std::vector<uint8_t> bytes = fontWith(stem(100, 83));
    CacheBlock blockOf64k;
    CharBitmapCache* cache = blockOf64k.cache;
    ASSERT_NE(cache, nullptr);
    for (int depth : {1, 4, 3}) {
        for (int pixels : {16, 37}) {
            Drawn direct, cached;
            FontPlayer* plain = open(bytes, nullptr, &direct);
            FontPlayer* player = open(bytes, cache, &cached);
            const int32_t end = draw(plain, pixels, depth, "ABC A", &direct);
            EXPECT_EQ(draw(player, pixels, depth, "ABC A", &cached), end) << "cached escapements";
            EXPECT_EQ(cached.puts, 5) << "every character, the space too";
            EXPECT_FALSE(cached.pixels.empty());
            EXPECT_EQ(cached.pixels, direct.pixels) << depth << " bits, " << pixels << " px";
            // Drawn again, the characters come from the same entries.
            const uint8_t* rows = cached.lastRows;
            cached.pixels.clear();
            draw(player, pixels, depth, "A", &cached);
            EXPECT_EQ(cached.lastRows, rows);
            FontPlayerClose(plain);
            FontPlayerClose(player);
        }
    }
}

// A look-up renders an absent character into the cache as drawing would, and hands out the
// same entry afterwards, which drawing then uses.
TEST(PlayerCacheTest, LookUpEntersAbsentCharactersOnceAndDrawingUsesTheEntry)
{
    const std::vector<uint8_t> bytes = fontWith(stem(100, 83));
    CacheBlock blockOf64k;
    CharBitmapCache* cache = blockOf64k.cache;
    ASSERT_NE(cache, nullptr);
    Drawn drawn;
    FontPlayer* player = open(bytes, cache, &drawn);
    const FontPlayerOutputSpec s = spec(16, 1);
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &s), kFpOk);

    EXPECT_EQ(CacheFind(cache, 0, 'B'), nullptr);
    const CacheEntry* entry = CacheLookUp(player, 'B');
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(CacheFind(cache, 0, 'B'), entry);
    EXPECT_TRUE(drawn.pixels.empty()) << "a look-up draws nothing";
    // The stem is 200 of 1000 units wide: 3.2 pixels at 16 pixels to the em.
    EXPECT_GE(entry->width, 3);
    EXPECT_LE(entry->width, 5);
    EXPECT_EQ(CacheLookUp(player, 'B'), entry);

    int32_t x = 0, y = 0;
    ASSERT_EQ(FontPlayerRenderChar(player, 'B', &x, &y), kFpOk);
    EXPECT_EQ(drawn.puts, 1);
    EXPECT_EQ(drawn.lastRows, CacheRows(entry));

    EXPECT_EQ(CacheLookUp(player, 'Z'), nullptr) << "not in the font";
    FontPlayerOutputSpec outline = s;
    outline.kind = kFpOutputOutline;
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &outline), kFpOk);
    EXPECT_EQ(CacheLookUp(player, 'B'), nullptr) << "outlines are not cached";
    FontPlayerClose(player);

    FontPlayer* uncached = open(bytes, nullptr, &drawn);
    ASSERT_EQ(FontPlayerSetOutputSpec(uncached, &s), kFpOk);
    EXPECT_EQ(CacheLookUp(uncached, 'B'), nullptr);
    FontPlayerClose(uncached);
    EXPECT_EQ(CacheLookUp(nullptr, 'B'), nullptr);
}

TEST(PlayerCacheTest, SmallBlocksAndSizesStayDirect)
{
    std::vector<uint8_t> block(600);
    CharBitmapCache* cache = reinterpret_cast<CharBitmapCache*>(1);
    FontPlayerInitCache(&cache, 579, block.data());
    EXPECT_EQ(cache, nullptr);
    FontPlayerInitCache(&cache, 580, block.data());
    ASSERT_NE(cache, nullptr) << "580 bytes hold the cache, with no room for a bitmap";
    const std::vector<uint8_t> bytes = fontWith(stem(100, 83));
    Drawn drawn;
    FontPlayer* player = open(bytes, cache, &drawn);
    draw(player, 16, 1, "A", &drawn);
    EXPECT_EQ(drawn.puts, 0);
    EXPECT_FALSE(drawn.pixels.empty()) << "drawn directly";
    FontPlayerClose(player);
    // A size whose bitmaps are 4096 pixels wide is never cached.
    std::vector<uint8_t> large(1 << 20);
    FontPlayerInitCache(&cache, static_cast<uint32_t>(large.size()), large.data());
    ASSERT_TRUE(cache);
    EXPECT_TRUE(CacheFits(cache, 4095, 8, 1));
    EXPECT_FALSE(CacheFits(cache, 4096, 8, 1));
    EXPECT_TRUE(FontPlayerSetCacheFormat(nullptr, 0, -1, -1, -1, -1) == kFpBadState);
}

TEST(PlayerCacheTest, FontsOfOtherResourcesAndSizesAreNotMistaken)
{
    // Font 0 of the first resource has a thin stem 'A', font 0 of the second a wide one.
    const std::vector<uint8_t> thin = fontWith(stem(100, 40));
    const std::vector<uint8_t> wide = fontWith(stem(100, 250));
    CacheBlock blockOf64k;
    CharBitmapCache* cache = blockOf64k.cache;
    const FontResourceSource sources[2] = {{kFpSourceMemory, nullptr, thin.data(), static_cast<uint32_t>(thin.size())},
                                           {kFpSourceMemory, nullptr, wide.data(), static_cast<uint32_t>(wide.size())}};
    Drawn drawn;
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, cache, 0, 2, sources, nullptr, &drawn), kFpOk);
    std::vector<size_t> inked;
    for (int resource : {0, 1, 0}) {
        ASSERT_EQ(FontPlayerSelectResource(player, resource), kFpOk);
        ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
        drawn.pixels.clear();
        draw(player, 16, 1, "A", &drawn);
        inked.push_back(drawn.pixels.size());
    }
    EXPECT_LT(inked[0], inked[1]);
    EXPECT_EQ(inked[2], inked[0]);
    // Another size draws anew: the thin stem stays a pixel wide and grows twice as tall.
    drawn.pixels.clear();
    draw(player, 32, 1, "A", &drawn);
    EXPECT_EQ(drawn.pixels.size(), 2 * inked[0]);
    FontPlayerClose(player);
}

// A cache whose heap holds three 8 × 8 one-bit bitmaps (40 + 8 × 4 bytes each) and the
// first free block's header.
struct SmallCache {
    SmallCache()
    {
        FontPlayerInitCache(&cache, 568 + 3 * 72 + 12, block.data());
    }
    bool enter(uint16_t code, int width = 8, int height = 8)
    {
        CacheBitmapDevice device(cache);
        return device.OpenBitmap(0, 0, 0, 0, width, height) && device.Enter(0, code) != nullptr;
    }
    bool has(uint16_t code) { return CacheFind(cache, 0, code) != nullptr; }
    std::vector<uint8_t> block = std::vector<uint8_t>(1024);
    CharBitmapCache* cache = nullptr;
};

TEST(PlayerCacheTest, AStyleChangeDropsTheCachedBitmaps)
{
    const std::vector<uint8_t> bytes = fontWith(stem(100, 83));
    CacheBlock blockOf64k;
    CharBitmapCache* cache = blockOf64k.cache;
    ASSERT_NE(cache, nullptr);
    const FontStyleRecord bold = {{0x10000, 0, 0, 0x10000}, 2, 60, 0, 0};
    Drawn direct, cached;
    FontPlayer* uncached = open(bytes, nullptr, &direct);
    FontPlayer* player = open(bytes, cache, &cached);
    draw(player, 16, 1, "A", &cached);
    const Pixels plain = cached.pixels;
    cached.pixels.clear();
    ASSERT_EQ(FontPlayerSetFontStyle(uncached, &bold), kFpOk);
    ASSERT_EQ(FontPlayerSetFontStyle(player, &bold), kFpOk);
    const int32_t end = draw(uncached, 16, 1, "A", &direct);
    EXPECT_EQ(draw(player, 16, 1, "A", &cached), end);
    EXPECT_EQ(cached.puts, 2);
    EXPECT_NE(cached.pixels, plain) << "the plain bitmap is not drawn again";
    EXPECT_EQ(cached.pixels, direct.pixels);
    FontPlayerClose(uncached);
    FontPlayerClose(player);
}

TEST(PlayerCacheTest, LeastRecentlyDrawnMakeRoom)
{
    SmallCache c;
    ASSERT_TRUE(c.enter('a') && c.enter('b') && c.enter('c'));
    CacheTouch(c.cache, CacheFind(c.cache, 0, 'a')); // drawn again: protected
    // 'b' goes first; its space alone cannot be handed out (a free block keeps its header), so
    // 'c' goes too and the two merge with the first free block.
    ASSERT_TRUE(c.enter('d'));
    EXPECT_TRUE(c.has('a'));
    EXPECT_FALSE(c.has('b'));
    EXPECT_FALSE(c.has('c'));
    EXPECT_TRUE(c.has('d'));
    ASSERT_TRUE(c.enter('e'));
    EXPECT_TRUE(c.has('a') && c.has('d') && c.has('e')) << "room was left";
    // Freed neighbours merge: a bitmap needing the whole heap evicts all three and fits.
    ASSERT_TRUE(c.enter('f', 8, 44));
    EXPECT_FALSE(c.has('a') || c.has('d') || c.has('e'));
    EXPECT_TRUE(c.has('f'));
    // One larger than the heap is refused without emptying the cache.
    EXPECT_FALSE(c.enter('g', 8, 45));
    EXPECT_TRUE(c.has('f'));
}

TEST(PlayerCacheTest, RunsAndGreyPixelsFollowTheFormat)
{
    const struct {
        int inkIsOne;
        int depth;
        bool grey;
        int first, end;
        std::vector<uint8_t> values;
        std::vector<uint8_t> bytes; // the row's first three bytes
    } cases[] = {
        {0, 1, false, 3, 10, {}, {0xE0, 0x3F, 0xFF}}, // ink zero clears bits 3-7, then 0-1
        {1, 1, false, 3, 10, {}, {0x1F, 0xC0, 0x00}},
        {1, 1, false, 2, 5, {}, {0x38, 0x00, 0x00}},   // within one byte
        {0, 1, false, 2, 5, {}, {0xC7, 0xFF, 0xFF}},
        {1, 4, true, 1, 3, {0x9, 0x3, 0xF}, {0x09, 0x3F, 0x00}},
        {0, 4, true, 1, 3, {0x9, 0x3, 0xF}, {0xF7, 0xD1, 0xFF}}, // values negated
        {1, 3, true, 1, 3, {0x5, 0x7, 0x1}, {0x17, 0x90, 0x00}}, // 3-bit pixels straddle bytes
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> block(2048);
        CharBitmapCache* cache = nullptr;
        FontPlayerInitCache(&cache, static_cast<uint32_t>(block.size()), block.data());
        ASSERT_EQ(CacheSetFormat(cache, 1, -1, c.inkIsOne, 1, -1), kFpOk);
        CacheEmpty(cache, c.depth);
        CacheBitmapDevice device(cache);
        ASSERT_TRUE(device.OpenBitmap(0, 0, 0, 0, 24, 1));
        if (c.grey)
            device.SetGreyPixels(0, c.first, static_cast<int>(c.values.size()), c.values.data());
        else
            device.SetRun(0, c.first, c.end);
        const CacheEntry* entry = device.Enter(0, 1);
        ASSERT_TRUE(entry);
        const uint8_t* rows = CacheRows(entry);
        EXPECT_EQ(std::vector<uint8_t>(rows, rows + 3), c.bytes) << c.inkIsOne << " " << c.depth << " " << c.first;
    }
}

} // namespace
} // namespace fonttest
