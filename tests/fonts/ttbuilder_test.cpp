// The TrueType builder: a font captured from Liberation Sans, played and built into a TrueType
// file, read back by FreeType: its tables, its character map, its outlines against the captured
// ones and its rendering against the original font's.
#include "fonts/fontplayer.h"
#include "fonts/ttbuilder.h"
#include "tests/fonts/capture_fixture.h"
#include "tests/fonts/recorder_fixture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {
namespace {

// The captured outline of a code as the player gives it at 2048 units per em: each contour's
// on-curve points (y up), into the contours the player was opened with.
using Contours = std::vector<std::vector<std::pair<int, int>>>;

void playOutline(FontPlayer* player, uint16_t code, Contours* contours)
{
    contours->assign(1, {});
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputOutline;
    spec.matrix[0] = spec.matrix[3] = 2048 << 16;
    auto on = [](int32_t x, int32_t y, void* user) {
        static_cast<Contours*>(user)->back().push_back({x / 65536, -y / 65536});
    };
    spec.lineTo = on;
    spec.curveTo = [](int32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y, void* user) {
        static_cast<Contours*>(user)->back().push_back({x / 65536, -y / 65536});
    };
    spec.closeContour = [](void* user) { static_cast<Contours*>(user)->emplace_back(); };
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 0;
    EXPECT_EQ(FontPlayerRenderChar(player, code, &x, &y), kFpOk);
    contours->pop_back();
}

class TtBuilderTest : public InstalledFontTest {};

TEST_F(TtBuilderTest, BuiltFontLoadsInFreeTypeWithTheCapturedOutlines)
{
    const std::string text = "ABCgjo&@\xe9";
    std::vector<uint16_t> codes;
    for (unsigned char c : text)
        codes.push_back(c);
    int result = -1;
    const std::vector<uint8_t> resource = capture("Liberation Sans", codes, &result);
    ASSERT_EQ(result, kFcOk);
    FontResourceSource source = {kFpSourceMemory, nullptr, resource.data(), static_cast<uint32_t>(resource.size())};
    Contours recorded;
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &recorded), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    std::vector<uint8_t> file;
    ASSERT_EQ(buildInMemory(player, &file), kTtOk);

    // The directory: fourteen tables in their fixed order, "gdir" empty, checksums 0.
    ASSERT_GE(file.size(), 236u);
    EXPECT_EQ(file[4] << 8 | file[5], 14);
    const char* const tags[] = {"OS/2", "cmap", "cvt ", "fpgm", "gdir", "glyf", "head",
                                "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};
    for (int t = 0; t < 14; ++t) {
        const uint8_t* record = file.data() + 12 + 16 * t;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record), 4), tags[t]);
        EXPECT_EQ(std::memcmp(record + 4, "\0\0\0\0", 4), 0) << tags[t];
    }

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face built = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &built), 0);
    FT_Face original = nullptr;
    ASSERT_EQ(FT_New_Face(library, fontFile("Liberation Sans").c_str(), 0, &original), 0);
    EXPECT_EQ(built->num_glyphs, static_cast<FT_Long>(codes.size()));
    EXPECT_EQ(built->units_per_EM, 2048);
    EXPECT_STREQ(built->family_name, "Liberation Sans");
    EXPECT_TRUE(FT_IS_SFNT(built));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(built, FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    EXPECT_EQ(os2->usWeightClass, 400);
    EXPECT_EQ(os2->fsType, 14);

    // Glyph i is the i-th code in ascending order.
    std::set<uint16_t> ordered(codes.begin(), codes.end());
    FT_UInt index = 0;
    for (uint16_t code : ordered) {
        EXPECT_EQ(FT_Get_Char_Index(built, code), index) << code;
        ++index;
        // The stored outline: the captured contours' on-curve points, in the other direction.
        playOutline(player, code, &recorded);
        ASSERT_EQ(FT_Load_Char(built, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0) << code;
        const FT_Outline& outline = built->glyph->outline;
        ASSERT_EQ(outline.n_contours, static_cast<short>(recorded.size())) << code;
        std::multiset<std::pair<int, int>> stored, captured;
        for (short p = 0; p < outline.n_points; ++p)
            if (FT_CURVE_TAG(outline.tags[p]) == FT_CURVE_TAG_ON)
                stored.insert({static_cast<int>(outline.points[p].x), static_cast<int>(outline.points[p].y)});
        for (const auto& contour : recorded)
            captured.insert(contour.begin(), contour.end());
        EXPECT_EQ(stored, captured) << code;
        // Rendered by FreeType at 72 pixels, the built font and the original agree but along the
        // edges: the captured curves are fitted within 0.4 % of the em (0.3 pixels here).
        const Pixels mine = freeTypeInk(built, 72, code, 10, 80);
        const Pixels theirs = freeTypeInk(original, 72, code, 10, 80);
        size_t differing = 0;
        for (const auto& p : mine)
            differing += theirs.count(p) ? 0 : 1;
        for (const auto& p : theirs)
            differing += mine.count(p) ? 0 : 1;
        EXPECT_LE(differing, 2 + edgePixels(theirs) / 4) << code << " of " << theirs.size();
        EXPECT_EQ(built->glyph->advance.x >> 6, original->glyph->advance.x >> 6) << code;
    }
    FT_Done_Face(original);
    FT_Done_Face(built);
    FT_Done_FreeType(library);
    FontPlayerClose(player);
}

TEST_F(TtBuilderTest, FailuresOfThePlayerAndTheWriter)
{
    int result = -1;
    const std::vector<uint8_t> resource = capture("Liberation Sans", {'A'}, &result);
    ASSERT_EQ(result, kFcOk);
    FontResourceSource source = {kFpSourceMemory, nullptr, resource.data(), static_cast<uint32_t>(resource.size())};
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, nullptr), kFpOk);
    std::vector<uint8_t> file;
    EXPECT_EQ(buildInMemory(player, &file), kFpBadState) << "no font set";
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    TtOutput failing = kMemoryFileOutput;
    failing.write = [](const uint8_t*, uint32_t, void*) { return -1; };
    MemoryFile memory;
    EXPECT_EQ(TtBuildFont(player, failing, &memory), kTtWriteFailed);
    FontPlayerClose(player);
}

uint32_t be32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

TEST_F(TtBuilderTest, DirectoryIsWrittenAgainAfterTheTables)
{
    int result = -1;
    const std::vector<uint8_t> resource = capture("Liberation Sans", {' ', 'A', 'g', 'o'}, &result);
    ASSERT_EQ(result, kFcOk);
    FontResourceSource source = {kFpSourceMemory, nullptr, resource.data(), static_cast<uint32_t>(resource.size())};
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, nullptr), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    constexpr uint32_t kStart = 10; // the file follows bytes of the caller's
    constexpr size_t kGlyf = 12 + 16 * 5, kLoca = 12 + 16 * 9;
    for (bool seekFails : {false, true}) {
        MemoryFile file;
        file.bytes.assign(kStart, 0xEE);
        file.at = kStart;
        file.seekFails = seekFails;
        ASSERT_EQ(TtBuildFont(player, kMemoryFileOutput, &file), seekFails ? kTtSeekFailed : kTtOk);
        ASSERT_GT(file.beforeSeek.size(), kStart + 236u);
        EXPECT_EQ(std::vector<uint8_t>(file.bytes.begin(), file.bytes.begin() + kStart),
                  std::vector<uint8_t>(kStart, 0xEE)) << "the caller's bytes stay";
        const std::vector<uint8_t> first(file.beforeSeek.begin() + kStart, file.beforeSeek.end());
        const std::vector<uint8_t> last(file.bytes.begin() + kStart, file.bytes.end());
        if (seekFails) {
            EXPECT_EQ(last, first) << "a failed seek leaves the first directory";
            continue;
        }
        // The directory was written again over the first, which had the same places: the
        // tables lie where it says, 'loca' ending with the glyph data's length.
        EXPECT_EQ(file.at, kStart + 236) << "the second directory went over the first";
        EXPECT_EQ(last, first);
        const uint32_t glyfOffset = be32(last, kGlyf + 8), glyfLength = be32(last, kGlyf + 12);
        const uint32_t locaOffset = be32(last, kLoca + 8), locaLength = be32(last, kLoca + 12);
        EXPECT_EQ(be32(last, locaOffset + locaLength - 4), glyfLength);
        // 'head', 'hhea' and 'hmtx' (four glyphs) lie between 'glyf' and 'loca'.
        EXPECT_EQ(locaOffset - glyfOffset, ((glyfLength + 3) & ~3u) + 56 + 36 + 16);
        EXPECT_EQ(last.size() % 4, 0u);
    }
    FontPlayerClose(player);
}

// Fonts of drawn squares at chosen codes, with no auxiliary data (so named "Sorvin0000", a symbol
// font: encoding 0 of platform 3), built and read back through FreeType: the lengths of the
// character map, name and glyph name tables, glyph indexes by code, and the glyph name indexes.
TEST_F(TtBuilderTest, TablesFollowTheCodesOfTheFont)
{
    auto codesFrom = [](std::initializer_list<std::pair<uint16_t, uint16_t>> runs) {
        std::vector<uint16_t> codes;
        for (const auto& [first, last] : runs)
            for (uint32_t c = first; c <= last; ++c)
                codes.push_back(static_cast<uint16_t>(c));
        return codes;
    };
    const struct {
        const char* name;
        std::vector<uint16_t> codes;
        FT_ULong cmapLength;                            // 298 + 8 x segments
        std::vector<std::pair<FT_ULong, FT_UInt>> glyphs; // code, glyph index
    } cases[] = {
        // Two runs and the final segment.
        {"two runs", codesFrom({{0x20, 0x7E}, {0xA0, 0xFF}}), 322, {{0x20, 0}, {0x41, 33}, {0x7E, 94}, {0xA0, 95}, {0x7F, 0}}},
        // The segment 0xF020 (to glyph 0), one run and the final segment.
        {"symbol codes", codesFrom({{0xF041, 0xF05A}}), 322, {{0xF020, 0}, {0xF042, 1}, {0xF05A, 25}, {0xF05B, 0}}},
        // Glyphs beyond the 258 standard names.
        {"many glyphs", codesFrom({{0x100, 0x235}}), 314, {{0x101, 1}, {0x235, 309}}},
    };
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TestChar> chars;
        for (uint16_t code : c.codes)
            chars.push_back({code, 0, rectangle(0, 0, 100 + code % 200, 400), 600, 0});
        const std::vector<uint8_t> resource = record(chars);
        int result = -1;
        FontPlayer* player = openPlayer(resource, &result);
        ASSERT_EQ(result, kFpOk);
        std::vector<uint8_t> file;
        ASSERT_EQ(buildInMemory(player, &file), kTtOk);
        FontPlayerClose(player);

        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face), 0);
        EXPECT_EQ(face->num_glyphs, static_cast<FT_Long>(c.codes.size()));
        // A length of 0 asks for the table's length.
        auto tableLength = [face](FT_ULong tag) {
            FT_ULong length = 0;
            EXPECT_EQ(FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length), 0);
            return length;
        };
        EXPECT_EQ(tableLength(TTAG_cmap), c.cmapLength);
        // Seven names: the face name (10 characters) four times, "Copyright", "Regular" and
        // "V1.0", two bytes a character behind 90 bytes of records.
        EXPECT_EQ(tableLength(TTAG_name), 90u + 18 + 80 + 14 + 8);
        EXPECT_STREQ(face->family_name, "Sorvin0000");

        FT_CharMap symbol = nullptr;
        for (FT_Int m = 0; m < face->num_charmaps; ++m)
            if (face->charmaps[m]->platform_id == 3 && face->charmaps[m]->encoding_id == 0)
                symbol = face->charmaps[m];
        ASSERT_NE(symbol, nullptr) << "platform 3, encoding 0";
        ASSERT_EQ(FT_Set_Charmap(face, symbol), 0);
        for (const auto& [code, glyph] : c.glyphs)
            EXPECT_EQ(FT_Get_Char_Index(face, code), glyph) << std::hex << code;

        // Glyph name indexes: glyph i takes index i below 258, index 0 from there on.
        FT_ULong length = tableLength(TTAG_post);
        ASSERT_EQ(length, 34 + 2 * c.codes.size());
        std::vector<FT_Byte> post(length);
        ASSERT_EQ(FT_Load_Sfnt_Table(face, TTAG_post, 0, post.data(), &length), 0);
        for (size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(post[34 + 2 * i] << 8 | post[35 + 2 * i], i < 258 ? static_cast<int>(i) : 0) << i;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

} // namespace
} // namespace fonttest
