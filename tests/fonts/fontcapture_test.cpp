// The font capture: Liberation Sans and Serif recorded into portable font resources, played
// back by the font resource player and compared with FreeType's own monochrome rendering of
// the same font files.
#include "fonts/fontcapture.h"
#include "fonts/fontplayer.h"
#include "tests/fonts/capture_fixture.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {
namespace {

// Renders one code with its origin at (x, y) pixels into the set the player was opened with.
void play(FontPlayer* player, int pixels, uint16_t code, int x, int y)
{
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    spec.matrix[0] = spec.matrix[3] = pixels << 16;
    spec.setRun = [](int32_t row, int32_t first, int32_t end, void* user) {
        for (int32_t column = first; column < end; ++column)
            static_cast<Pixels*>(user)->insert({column, row});
    };
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t px = x << 16, py = y << 16;
    EXPECT_EQ(FontPlayerRenderChar(player, code, &px, &py), kFpOk) << code;
}

// Pixels of one rendering that the other lacks: how many, and how many of them touch none of
// the other's ink (not even diagonally).
struct Difference {
    size_t count = 0;
    size_t stray = 0;
};

Difference difference(const Pixels& a, const Pixels& b)
{
    Difference d;
    auto oneWay = [&d](const Pixels& from, const Pixels& other) {
        for (const auto& p : from) {
            if (other.count(p))
                continue;
            ++d.count;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx)
                    touches = other.count({p.first + dx, p.second + dy}) != 0;
            d.stray += touches ? 0 : 1;
        }
    };
    oneWay(a, b);
    oneWay(b, a);
    return d;
}

// The player scans outlines at pixel centres after hinting them: stems and alignment zones
// snap to whole pixels, moving edges by less than a pixel, where FreeType's unhinted monochrome
// rendering leaves them. FreeType also keeps thin strokes from breaking up (dropout control),
// which sets pixels the player leaves clear at small sizes. So differing pixels must touch the
// other rendering's ink (at 12 and 24 pixels up to three, at 72 one may stand alone), and
// there are fewer of them than FreeType has edge pixels (at 72 pixels, three quarters: a whole
// glyph a pixel off differs on about all of its edges).
void expectNearFreeType(const Pixels& ink, const Pixels& expected, int pixels, const std::string& what)
{
    const Difference d = difference(ink, expected);
    const size_t edges = edgePixels(expected);
    EXPECT_LE(d.count, pixels == 72 ? edges * 3 / 4 : edges) << what << " with " << edges << " edge pixels";
    EXPECT_LE(d.stray, pixels == 72 ? 1u : 3u) << what;
}

class FontCaptureTest : public InstalledFontTest {};

TEST_F(FontCaptureTest, PlayerDrawsWhatFreeTypeDraws)
{
    // The characters of a presentation's text, with accents, digits and punctuation.
    const std::string text = "Vistelle shows 42 slides: AQgj&%@\xe9\xfc\xdf";
    std::vector<uint16_t> codes;
    for (unsigned char c : text)
        codes.push_back(c);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const char* face : {"Liberation Sans", "Liberation Serif"}) {
        int result = -1;
        const std::vector<uint8_t> resource = capture(face, codes, &result);
        ASSERT_EQ(result, kFcOk) << face;
        FT_Face ftFace = nullptr;
        ASSERT_EQ(FT_New_Face(library, fontFile(face).c_str(), 0, &ftFace), 0) << face;
        Pixels ink;
        FontResourceSource source = {kFpSourceMemory, nullptr, resource.data(), static_cast<uint32_t>(resource.size())};
        FontPlayer* player = nullptr;
        ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &ink), kFpOk) << face;
        ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
        FontSpecs specs = {};
        ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr), kFpOk);
        EXPECT_EQ(specs.outlineResolution, 2048);
        EXPECT_EQ(specs.fontId, std::string(face) + "_400_0");
        for (int pixels : {12, 24, 72}) {
            for (unsigned char c : text) {
                if (c == ' ')
                    continue;
                ink.clear();
                play(player, pixels, c, 10, pixels + 10);
                char32_t unicode = c;
                expectNearFreeType(ink, freeTypeInk(ftFace, pixels, unicode, 10, pixels + 10), pixels,
                                   std::string(face) + " " + std::to_string(pixels) + " px '" +
                                       static_cast<char>(c) + "'");
            }
        }
        FontPlayerClose(player);
        FT_Done_Face(ftFace);
    }
    FT_Done_FreeType(library);
}

TEST_F(FontCaptureTest, SinksGiveTheSameBytes)
{
    const std::vector<uint16_t> codes = {'A', 'b', 0xE9};
    int result = -1;
    const std::vector<uint8_t> byProcedure = capture("Liberation Sans", codes, &result);
    ASSERT_EQ(result, kFcOk);

    FaceContext context("Liberation Sans", 40);
    const FontCapture handle = FontCaptureStart();
    MemHandle block = 0;
    uint32_t size = 0;
    FontCaptureSink sink = {};
    sink.mode = kFcSinkMemory;
    sink.block = &block;
    sink.size = &size;
    ASSERT_EQ(FontCaptureFont(handle, context.dc(), 1, &sink, codes.data(), 3, kFcListBytes), kFcOk);
    ASSERT_EQ(size, byProcedure.size());
    const auto* bytes = static_cast<const uint8_t*>(MemLock(block, 0));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), byProcedure);
    MemFree(block);

    sink.mode = 3;
    EXPECT_EQ(FontCaptureFont(handle, context.dc(), 1, &sink, codes.data(), 3, kFcListBytes), kFcBadSinkMode);
    EXPECT_EQ(FontCaptureLastError(handle), kFcBadSinkMode);
    EXPECT_EQ(FontCaptureFont(handle, context.dc(), 1, &sink, codes.data(), 0, kFcListBytes), kFcOk)
        << "an empty list records nothing";
    EXPECT_EQ(FontCaptureEnd(handle), 0);
}

TEST_F(FontCaptureTest, WholeFontKeepsItsZonesAndLeavesNoScratchFile)
{
    // All 256 codes of a face: whatever the recorder spills goes to a scratch file in the
    // private temporary folder that is gone afterwards.
    char folder[] = "/tmp/vst-capture-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ASSERT_EQ(setenv("VISTELLE_TEMP", folder, 1), 0);
    std::vector<uint16_t> codes;
    for (uint16_t c = 0; c < 256; ++c)
        codes.push_back(c);
    int result = -1;
    const std::vector<uint8_t> resource = capture("DejaVu Serif", codes, &result);
    unsetenv("VISTELLE_TEMP");
    ASSERT_EQ(result, kFcOk);
    DIR* listing = opendir(folder);
    ASSERT_NE(listing, nullptr);
    int entries = 0;
    while (const dirent* entry = readdir(listing))
        entries += entry->d_name[0] != '.';
    closedir(listing);
    rmdir(folder);
    EXPECT_EQ(entries, 0) << "the scratch file is removed";

    // Every character went in and plays back as FreeType draws it.
    FontResourceSource source = {kFpSourceMemory, nullptr, resource.data(), static_cast<uint32_t>(resource.size())};
    FontPlayer* player = nullptr;
    Pixels ink;
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &ink), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    FontSpecs specs = {};
    ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr), kFpOk);
    EXPECT_EQ(specs.charCount, 256);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face ftFace = nullptr;
    ASSERT_EQ(FT_New_Face(library, fontFile("DejaVu Serif").c_str(), 0, &ftFace), 0);
    // The alignment zones found from the reference characters: the baseline with the round
    // letters' overshoot below it, and zones standing on the tops of "x" and "H" as the font
    // file has them.
    const std::vector<int16_t> blues(specs.blueValues, specs.blueValues + specs.blueCount);
    ASSERT_GE(blues.size(), 6u);
    EXPECT_LT(blues[0], 0);
    EXPECT_EQ(blues[1], 0);
    for (const char letter : {'x', 'H'}) {
        ASSERT_EQ(FT_Load_Char(ftFace, static_cast<FT_ULong>(letter), FT_LOAD_NO_SCALE), 0);
        const FT_Pos top = ftFace->glyph->metrics.horiBearingY;
        bool bottom = false;
        for (size_t zone = 0; zone < blues.size(); zone += 2)
            bottom = bottom || blues[zone] == top;
        EXPECT_TRUE(bottom) << letter << " " << top;
    }
    EXPECT_GT(specs.stdVerticalStem, specs.stdHorizontalStem) << "a serif face's stems are thicker than its hairlines";
    for (unsigned char c : std::string("~}|{zyxwvu\xfe\xff")) {
        ink.clear();
        play(player, 72, c, 10, 82);
        expectNearFreeType(ink, freeTypeInk(ftFace, 72, c, 10, 82), 72, std::string(1, static_cast<char>(c)));
    }
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
    FontPlayerClose(player);
}

TEST_F(FontCaptureTest, UnicodeListsKeepTheCodesOfTheFont)
{
    // 0x20AC has no code in the embedding's table: it is left out; 0xE9 is the code 0xE9.
    FaceContext context("Liberation Serif", 40);
    const FontCapture handle = FontCaptureStart();
    std::vector<uint8_t> bytes;
    FontCaptureSink sink = {};
    sink.mode = kFcSinkProcedure;
    sink.procedure = collectPiece;
    sink.context = &bytes;
    const uint16_t list[] = {0x41, 0x20AC, 0xE9, 0x2019};
    ASSERT_EQ(FontCaptureFont(handle, context.dc(), 1, &sink, list, 4, kFcListUnicode), kFcOk);
    FontCaptureEnd(handle);
    FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
    FontPlayer* player = nullptr;
    std::vector<uint16_t> recorded;
    struct Collect {
        static int add(FontPlayer*, uint16_t code, void* user)
        {
            static_cast<std::vector<uint16_t>*>(user)->push_back(code);
            return 0;
        }
    };
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &recorded), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    EXPECT_EQ(FontPlayerListChars(player, Collect::add), kFpOk);
    EXPECT_EQ(recorded, (std::vector<uint16_t>{0x41, 0xE9, 0x2019}));
    FontPlayerClose(player);
}

} // namespace
} // namespace fonttest
