// The font recorder's alignment zones and standard stems: given by the client, or found from
// reference characters the client's lookup procedure supplies, read back through the player.
#include "tests/fonts/recorder_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace fonttest {
namespace {

const std::vector<Op> kH = {{'M', {0, 0}},     {'L', {100, 0}},   {'L', {100, 300}}, {'L', {400, 300}},
                            {'L', {400, 0}},   {'L', {500, 0}},   {'L', {500, 700}}, {'L', {400, 700}},
                            {'L', {400, 400}}, {'L', {100, 400}}, {'L', {100, 700}}, {'L', {0, 700}}};

// The client: its reference characters by code, and what its font information gives.
struct ZoneClient {
    std::map<uint16_t, TestChar> chars;
    std::vector<int16_t> blues;
    uint8_t fuzz = 0;
    uint8_t scale = 0;
};

ZoneClient zone(std::map<uint16_t, TestChar> chars, std::vector<int16_t> blues = {}, uint8_t fuzz = 0,
                uint8_t scale = 0)
{
    return {std::move(chars), std::move(blues), fuzz, scale};
}

ZoneClient* gClient = nullptr; // the font information procedure has no context of its own here

void zoneInfo(const char*, FontRecorderInfo* info, void*)
{
    info->blueValues = gClient->blues.data();
    info->blueCount = static_cast<uint16_t>(gClient->blues.size());
    info->blueFuzz = gClient->fuzz;
    info->blueScale = gClient->scale;
}

const void* zoneLookup(uint16_t code, void*)
{
    const auto found = gClient->chars.find(code);
    return found == gClient->chars.end() ? nullptr : &found->second;
}

std::map<uint16_t, TestChar> references(const std::map<char, std::vector<Op>>& shapes)
{
    std::map<uint16_t, TestChar> chars;
    for (const auto& shape : shapes)
        chars[static_cast<uint8_t>(shape.first)] = {static_cast<uint16_t>(shape.first), 0, shape.second, 600, 0};
    return chars;
}

TEST(RecorderZonesTest, ZonesAndStemsOfAFont)
{
    const std::map<char, std::vector<Op>> all = {
        {'H', kH},
        {'O', ring(0, -12, 600, 712, 100)},
        {'x', rectangle(0, 0, 500, 500)},
        {'v', rectangle(0, 0, 500, 490)},
        {'o', ring(0, -10, 500, 510, 80)},
        {'7', rectangle(0, 0, 400, 700)},
        {'0', ring(0, -10, 500, 710, 90)},
    };
    // An "O" whose outline ends without its escapement move.
    std::map<uint16_t, TestChar> broken = references({{'O', ring(0, -12, 600, 712, 100)}});
    broken['O'].noEscapement = true;
    const struct {
        const char* name;
        ZoneClient client;
        int result;
        std::vector<int16_t> blues;
        uint16_t fuzz, scale, verticalStem, horizontalStem;
    } cases[] = {
        // Baseline from the round overshoot to the flat bottom, cap height, and the x-height
        // lowered to "v"; the figure zone would overlap the cap zone and is left out. The
        // stems: the uprights of "H" ("n" missing), the bowl of "o".
        {"reference characters", zone(references(all)), kFrOk, {-12, 0, 490, 510, 700, 712}, 2, 44, 100, 80},
        {"no reference characters", zone({}), kFrOk, {}, 2, 44, 0, 0},
        // An "O" deeper than a zone may be tall is no overshoot; its top makes the cap zone too
        // tall to keep.
        {"deep overshoot", zone(references({{'H', kH}, {'O', ring(0, -30, 600, 730, 100)}})), kFrOk, {0, 0}, 2, 44, 100,
         100},
        // Zones at most 10 tall: the baseline zone (-8, 4) fails, and no other is tried.
        {"baseline zone too tall",
         zone(references({{'H', kH}, {'O', ring(0, -8, 600, 712, 100)}, {'n', rectangle(0, 4, 500, 500)}}), {}, 0, 100),
         kFrOk, {}, 2, 100, 100, 100},
        {"given zones", zone(references(all), {-10, 0, 500, 510}, 1, 50), kFrOk, {-10, 0, 500, 510}, 1, 50, 100, 80},
        {"given zones overlapping", zone({}, {0, 10, 5, 20}), kFrZonesTooClose, {}, 0, 0, 0, 0},
        {"given zone upside down", zone({}, {10, 0}), kFrZoneUpsideDown, {}, 0, 0, 0, 0},
        {"given zone too tall", zone({}, {0, 24}), kFrZoneTooTall, {}, 0, 0, 0, 0},
        // A bad given zone ends the set-up before any reference character is drawn; a reference
        // character drawn for the stems or the zones brings its own fault.
        {"given zones overlapping, broken reference", zone(broken, {0, 10, 5, 20}), kFrZonesTooClose, {}, 0, 0, 0, 0},
        {"given zones, broken reference", zone(broken, {-10, 0}), kFrBadOutline, {}, 0, 0, 0, 0},
        {"found zones, broken reference", zone(broken), kFrBadOutline, {}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ZoneClient client = c.client;
        gClient = &client;
        std::vector<uint8_t> bytes;
        FontRecorder* recorder = nullptr;
        std::vector<uint8_t> arena(kFontRecorderLargeArena);
        ASSERT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, nullptr, nullptr, collect, &bytes), kFrOk);
        int logical = 0;
        EXPECT_EQ(FontRecorderSetFont(recorder, "Z", &kPlain, zoneInfo, zoneLookup, drawTestChar, &logical), c.result)
            << c.name;
        if (c.result != kFrOk) {
            FontRecorderClose(recorder);
            continue;
        }
        ASSERT_EQ(FontRecorderFinish(recorder), kFrOk);
        FontRecorderClose(recorder);
        int result = 0;
        FontPlayer* player = openPlayer(bytes, &result);
        ASSERT_EQ(result, kFpOk) << c.name;
        FontSpecs specs = {};
        ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr), kFpOk);
        EXPECT_EQ(std::vector<int16_t>(specs.blueValues, specs.blueValues + specs.blueCount), c.blues) << c.name;
        EXPECT_EQ(specs.blueFuzz, c.fuzz) << c.name;
        EXPECT_EQ(specs.blueScale, c.scale) << c.name;
        EXPECT_EQ(specs.stdVerticalStem, c.verticalStem) << c.name;
        EXPECT_EQ(specs.stdHorizontalStem, c.horizontalStem) << c.name;
        EXPECT_EQ(specs.charCount, 0) << c.name << ": reference characters are not recorded";
        EXPECT_EQ(specs.box[3], 0) << c.name << ": nor do they widen the box";
        FontPlayerClose(player);
    }
    gClient = nullptr;
}

} // namespace
} // namespace fonttest
