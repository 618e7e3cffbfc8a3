// The player's fonts: a derived font spans every physical font of its font id (the box and
// character count of all of them, a shared code drawn from the font entered last), through
// resources in memory and through readers with records read on demand; derived font slots.
#include "fonts/fontplayer.h"
#include "tests/fonts/pfr_fixture.h"
#include "tests/fonts/recorder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace fonttest {
namespace {

std::vector<uint8_t> square(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    return PfrPolygonProgram({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Two fonts of the font id "T": the first has A and B, the second B (larger) and C, and a
// larger box.
std::vector<uint8_t> first()
{
    PfrFixtureFont f;
    f.chars = {{'A', square(0, 0, 100, 100)}, {'B', square(0, 0, 200, 200)}};
    return BuildPfr(f);
}

std::vector<uint8_t> second()
{
    PfrFixtureFont f;
    const int16_t box[4] = {-100, -300, 1200, 900};
    std::memcpy(f.box, box, sizeof box);
    f.chars = {{'B', square(0, 0, 800, 800)}, {'C', square(0, 0, 300, 300)}};
    return BuildPfr(f);
}

std::vector<std::string> outline(FontPlayer* player, std::vector<std::string>* lines, uint16_t code)
{
    lines->clear();
    int32_t x = 0, y = 0;
    EXPECT_EQ(FontPlayerRenderChar(player, code, &x, &y), kFpOk) << code;
    return *lines;
}

FontStyleRecord plain()
{
    return {{0x10000, 0, 0, 0x10000}, 0, 0, 0, 0};
}

// The user data of the readers, the memory procedure and the outline callbacks (which take it
// for its first member).
struct Player {
    std::vector<std::string> lines;
    std::vector<uint8_t> block;
};
static_assert(std::is_standard_layout<Player>::value, "the outline callbacks reach the lines");

// Both fonts in memory, or through one reader with each resource's bytes as its data and the
// least block, so that every record is read again as the fonts change.
FontPlayer* openBoth(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, bool onDemand, Player* user)
{
    FontResourceSource sources[2] = {};
    const std::vector<uint8_t>* bytes[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        if (onDemand) {
            sources[i].kind = kFpSourceResourceReader;
            sources[i].resourceReader = [](uint8_t* to, uint32_t count, uint32_t offset, void* data, void*) {
                const auto* resource = static_cast<const std::vector<uint8_t>*>(data);
                if (offset + count > resource->size())
                    return 1;
                std::memcpy(to, resource->data() + offset, count);
                return 0;
            };
            sources[i].data = const_cast<std::vector<uint8_t>*>(bytes[i]);
        } else {
            sources[i] = {kFpSourceMemory, nullptr, bytes[i]->data(), static_cast<uint32_t>(bytes[i]->size())};
        }
    }
    const FontPlayerMemory least = [](uint32_t minimum, uint32_t, uint32_t, uint32_t* granted, void* u) -> void* {
        auto* p = static_cast<Player*>(u);
        p->block.assign(minimum, 0);
        *granted = minimum;
        return p->block.data();
    };
    FontPlayer* player = nullptr;
    EXPECT_EQ(FontPlayerOpen(&player, nullptr, 0, 2, sources, onDemand ? least : nullptr, user), kFpOk);
    return player;
}

TEST(PlayerFontsTest, DerivedFontSpansEveryFontOfItsId)
{
    const std::vector<uint8_t> a = first(), b = second();
    for (bool onDemand : {false, true}) {
        Player user;
        FontPlayer* player = openBoth(a, b, onDemand, &user);
        ASSERT_NE(player, nullptr);
        int number = -1;
        const FontStyleRecord style = plain();
        ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 1024, &style, &number), kFpOk);
        EXPECT_EQ(number, 2) << "derived numbers follow the logical fonts";
        ASSERT_EQ(FontPlayerSetFont(player, number), kFpOk);
        FontSpecs specs = {};
        uint16_t id = 0;
        ASSERT_EQ(FontPlayerGetFontSpecs(player, &id, &specs, nullptr), kFpOk);
        EXPECT_EQ(id, 1) << "the second resource's font, entered last, heads the chain";
        const int16_t box[4] = {-100, -300, 1200, 900};
        EXPECT_TRUE(std::equal(box, box + 4, specs.box)) << onDemand;
        EXPECT_EQ(specs.charCount, 3) << "A, B and C; B once";
        ASSERT_EQ(FontPlayerListChars(player,
                                      [](FontPlayer*, uint16_t code, void* u) {
                                          static_cast<Player*>(u)->lines.push_back(std::string(1, static_cast<char>(code)));
                                          return 0;
                                      }),
                  kFpOk);
        EXPECT_EQ(user.lines, (std::vector<std::string>{"A", "B", "C"})) << onDemand;
        const FontPlayerOutputSpec spec = outlineSpec(1024);
        ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
        // Each code from the font that has it, B from the font entered last.
        const std::vector<std::string> fromFirst = {"M 0 0", "L 100 0", "L 100 100", "L 0 100", "L 0 0", "Z"};
        const std::vector<std::string> fromSecond = {"M 0 0", "L 800 0", "L 800 800", "L 0 800", "L 0 0", "Z"};
        EXPECT_EQ(outline(player, &user.lines, 'A'), fromFirst) << onDemand;
        EXPECT_EQ(outline(player, &user.lines, 'B'), fromSecond) << onDemand;
        int32_t x = 0, y = 0;
        EXPECT_EQ(FontPlayerRenderChar(player, 'D', &x, &y), kFpNoChar);
        // The logical fonts stay as they are. Both resources' physical fonts are number 0:
        // over all resources the second's comes after the first resource's logical font.
        ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
        EXPECT_EQ(outline(player, &user.lines, 'B')[1], "L 200 0") << onDemand;
        const struct {
            int scope;
            int font;
            uint16_t id;
        } ids[] = {{-1, 0, 0}, {-1, 1, 1}, {1, 0, 0}, {0, 0, 0}};
        for (const auto& c : ids) {
            ASSERT_EQ(FontPlayerSelectResource(player, c.scope), kFpOk);
            ASSERT_EQ(FontPlayerSetFont(player, c.font), kFpOk);
            ASSERT_EQ(FontPlayerGetFontSpecs(player, &id, nullptr, nullptr), kFpOk);
            EXPECT_EQ(id, c.id) << c.scope << " " << c.font;
        }
        FontPlayerClose(player);
    }
}

// What a stroked or emboldened font reports of itself: stems, box and the blue values above
// the bottom zone follow the thickness (20 units at one unit a pixel).
TEST(PlayerFontsTest, StyledFontsReportTheirReach)
{
    PfrFixtureFont f;
    f.chars = {{'A', square(0, 0, 100, 100)}};
    f.blues = {-10, 0, 500, 510};
    f.stdVerticalStem = 80;
    f.stdHorizontalStem = 60;
    const std::vector<uint8_t> bytes = BuildPfr(f);
    const struct {
        const char* name;
        FontStyleRecord style;
        uint16_t stems[2];
        int16_t box[4];
        int16_t blues[4];
    } cases[] = {
        {"plain", plain(), {80, 60}, {0, -256, 1024, 768}, {-10, 0, 500, 510}},
        {"emboldened", {{0x10000, 0, 0, 0x10000}, 2, 20, 0, 0}, {100, 80}, {-50, -306, 1074, 818}, {-10, 0, 520, 530}},
        {"stroked", {{0x10000, 0, 0, 0x10000}, 1, 20, 0, 2 << 16}, {20, 20}, {-30, -286, 1054, 798}, {-10, 0, 520, 530}},
    };
    for (const auto& c : cases) {
        int result = 0;
        FontPlayer* player = openPlayer(bytes, &result);
        ASSERT_EQ(result, kFpOk);
        int number = -1;
        ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 1024, &c.style, &number), kFpOk) << c.name;
        ASSERT_EQ(FontPlayerSetFont(player, number), kFpOk);
        FontSpecs specs = {};
        ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr), kFpOk);
        EXPECT_EQ(specs.stdVerticalStem, c.stems[0]) << c.name;
        EXPECT_EQ(specs.stdHorizontalStem, c.stems[1]) << c.name;
        EXPECT_TRUE(std::equal(c.box, c.box + 4, specs.box)) << c.name << " " << specs.box[0] << " " << specs.box[3];
        ASSERT_EQ(specs.blueCount, 4) << c.name;
        EXPECT_TRUE(std::equal(c.blues, c.blues + 4, specs.blueValues)) << c.name;
        // The font's own blue values stay as they are for hinting.
        ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
        ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr), kFpOk);
        EXPECT_EQ(specs.blueValues[2], 500) << c.name;
        FontPlayerClose(player);
    }
}

TEST(PlayerFontsTest, ThirtyTwoDerivedFontsLiveAtOnce)
{
    const std::vector<uint8_t> a = first();
    int result = 0;
    FontPlayer* player = openPlayer(a, &result);
    ASSERT_EQ(result, kFpOk);
    const FontStyleRecord style = plain();
    std::vector<int> numbers;
    for (int i = 0; i < 32; ++i) {
        int number = -1;
        ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 16, &style, &number), kFpOk) << i;
        numbers.push_back(number);
    }
    int number = -1;
    EXPECT_EQ(FontPlayerCreateDerivedFont(player, "T", 16, &style, &number), kFpNoDerivedSlot);
    EXPECT_EQ(FontPlayerCreateDerivedFont(player, "U", 16, &style, &number), kFpNoDerivedSlot);
    ASSERT_EQ(FontPlayerDeleteDerivedFont(player, numbers[5]), kFpOk);
    EXPECT_EQ(FontPlayerDeleteDerivedFont(player, numbers[5]), kFpBadFont) << "deleted twice";
    EXPECT_EQ(FontPlayerSetFont(player, numbers[5]), kFpBadFont);
    ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 16, &style, &number), kFpOk);
    EXPECT_EQ(FontPlayerGetDerivedFontCount(player), 32);
    for (int old : numbers)
        EXPECT_NE(number, old) << "a live number is not handed out again";
    EXPECT_EQ(FontPlayerSetFont(player, number), kFpOk);
    ASSERT_EQ(FontPlayerDeleteDerivedFont(player, number), kFpOk);
    EXPECT_EQ(FontPlayerCreateDerivedFont(player, "U", 16, &style, &number), kFpNoFontName);
    FontStyleRecord join = style;
    join.style = 1;
    join.lineJoin = 3;
    EXPECT_EQ(FontPlayerCreateDerivedFont(player, "T", 16, &join, &number), kFpBadJoin);
    EXPECT_EQ(FontPlayerGetDerivedFontCount(player), 31) << "a refused style takes no slot";
    FontPlayerClose(player);
}

// Derived font numbers run on from the logical fonts; the one that would be 0xFFFF starts them
// again from the logical font count, passing over numbers whose slot (the number modulo 33) a
// live font holds, and empties the
// character cache, whose bitmaps are keyed by number: a font given the number of one deleted
// long ago draws its own characters, not the other's.
TEST(PlayerFontsTest, DerivedNumbersWrapAndEmptyTheCache)
{
    const std::vector<uint8_t> a = first();
    std::vector<uint8_t> block(16 * 1024);
    CharBitmapCache* cache = nullptr;
    FontPlayerInitCache(&cache, static_cast<uint32_t>(block.size()), block.data());
    ASSERT_NE(cache, nullptr);
    const FontResourceSource source = {kFpSourceMemory, nullptr, a.data(), static_cast<uint32_t>(a.size())};
    uint32_t drawnSize = 0; // the last cached bitmap's width (low) and height (high)
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, cache, 0, 1, &source, nullptr, &drawnSize), kFpOk);
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    spec.matrix[0] = spec.matrix[3] = 16 << 16;
    spec.putCachedBitmap = [](uint32_t, uint32_t size, const uint8_t*, void* user) {
        *static_cast<uint32_t*>(user) = size;
    };
    ASSERT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    auto drawA = [&](int number) {
        EXPECT_EQ(FontPlayerSetFont(player, number), kFpOk);
        int32_t x = 0, y = 20 << 16;
        EXPECT_EQ(FontPlayerRenderChar(player, 'A', &x, &y), kFpOk);
        return drawnSize;
    };
    const FontStyleRecord small = plain();
    FontStyleRecord large = plain();
    large.matrix[0] = large.matrix[3] = 3 << 16;
    int number = -1;
    ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 16, &small, &number), kFpOk);
    ASSERT_EQ(number, 1) << "after the one logical font";
    const uint32_t smallA = drawA(number);
    ASSERT_EQ(FontPlayerDeleteDerivedFont(player, number), kFpOk);
    int kept = -1;
    ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 16, &small, &kept), kFpOk);
    ASSERT_EQ(kept, 2);
    for (int expected = 3; expected <= 0xFFFE; ++expected) {
        if (expected % 33 == kept % 33)
            continue; // the live font's slot
        ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 16, &small, &number), kFpOk);
        ASSERT_EQ(number, expected);
        ASSERT_EQ(FontPlayerDeleteDerivedFont(player, number), kFpOk);
    }
    // 0xFFFF is no font number: numbering starts again at 1, and 2 is still live.
    const struct {
        const FontStyleRecord* style;
        int number;
    } wrapped[] = {{&large, 1}, {&small, 3}, {&small, 4}};
    for (const auto& w : wrapped) {
        ASSERT_EQ(FontPlayerCreateDerivedFont(player, "T", 16, w.style, &number), kFpOk);
        EXPECT_EQ(number, w.number);
    }
    const uint32_t largeA = drawA(1);
    EXPECT_GT(largeA & 0xFFFF, smallA & 0xFFFF) << "drawn at its own size, not taken from the cache";
    EXPECT_EQ(drawA(kept), smallA);
    EXPECT_EQ(FontPlayerGetDerivedFontCount(player), 4);
    FontPlayerClose(player);
}

} // namespace
} // namespace fonttest
