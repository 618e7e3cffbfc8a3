// Drawing text with embedded fonts: a workspace holding Liberation Sans captured from this
// machine draws strings onto a memory context like the platform's own text output of the face,
// finds or derives fonts for descriptions, keeps at most 32 derived fonts, places characters by
// a spacing array and fills an opaque background.
#include "fonts/fontembed.h"
#include "fonts/fontembed_internal.h"
#include "fonts/fontplayer.h"
#include "fonts/player_internal.h"
#include "fonts/playercache.h"
#include "tests/fonts/capture_fixture.h"
#include "tests/support/canvas.h"

#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/system/codepage.h"

#include <cstring>
#include <string>
#include <vector>

namespace fonttest {
namespace {

LOGFONTA description(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lstrcpyn(lf.lfFaceName, face, LF_FACESIZE);
    return lf;
}

bool ink(const Canvas& canvas, int x, int y)
{
    return x >= 0 && y >= 0 && x < canvas.width() && y < canvas.height() && (canvas.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

int inkCount(const Canvas& canvas)
{
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            count += ink(canvas, x, y) ? 1 : 0;
    return count;
}

// Inked pixels of a that have no ink of b within a pixel.
int strays(const Canvas& a, const Canvas& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || ink(b, x + dx, y + dy);
            count += ink(a, x, y) && !near ? 1 : 0;
        }
    return count;
}

// The leftmost inked column, -1 for none.
int firstColumn(const Canvas& canvas, int from = 0)
{
    for (int x = from; x < canvas.width(); ++x)
        for (int y = 0; y < canvas.height(); ++y)
            if (ink(canvas, x, y))
                return x;
    return -1;
}

class FontEmbedDrawTest : public InstalledFontTest {
protected:
    void SetUp() override
    {
        InstalledFontTest::SetUp();
        int result = -1;
        resource = capture("Liberation Sans", {'A', 'g', 'H'}, &result);
        ASSERT_EQ(result, kFcOk);
        workspace = FontEmbedOpenWorkspace(nullptr);
        ASSERT_NE(workspace, 0u);
        FontEmbedSource source = {};
        source.memory = MemAlloc(0, 0, static_cast<DWORD>(resource.size()));
        std::memcpy(MemLock(source.memory, 0), resource.data(), resource.size());
        ASSERT_NE(FontEmbedAddResource(workspace, kFeSourceMemory, &source, static_cast<uint32_t>(resource.size())), 0u);
        MemFree(source.memory);
    }
    void TearDown() override
    {
        EXPECT_EQ(FontEmbedCloseWorkspace(workspace), kFeOk);
        InstalledFontTest::TearDown();
    }
    // Draws text in the embedded face at 40 pixels per em at (5, 5), top-aligned.
    int drawEmbedded(Canvas& canvas, const char* text, const LOGFONTA& lf, const int* spacing = nullptr)
    {
        EXPECT_EQ(FontEmbedSetTarget(workspace, canvas.dc(), nullptr), kFpOk);
        EXPECT_EQ(FontEmbedSelectFont(workspace, &lf), kFpOk);
        SetBkMode(canvas.dc(), TRANSPARENT);
        return FontEmbedExtTextOut(workspace, 5, 5, 0, nullptr, text, static_cast<int>(std::strlen(text)), spacing);
    }
    int derivedCount() { return FontPlayerGetDerivedFontCount(FontEmbedGetPlayer(workspace)); }

    std::vector<uint8_t> resource;
    MemHandle workspace = 0;
};

TEST_F(FontEmbedDrawTest, StringsDrawLikeThePlatformsTextOfTheFace)
{
    Canvas embedded(120, 70);
    ASSERT_EQ(drawEmbedded(embedded, "Ag", description("liberation sans", -40)), kFpOk);
    Canvas original(120, 70);
    {
        const LOGFONTA lf = description("Liberation Sans", -40);
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(original.dc(), font);
        SetBkMode(original.dc(), TRANSPARENT);
        TextOut(original.dc(), 5, 5, "Ag", 2);
        TEXTMETRIC tm = {};
        GetTextMetrics(original.dc(), &tm);
        FontEmbedFontInfo metrics = {};
        ASSERT_EQ(FontEmbedGetTextMetrics(workspace, &metrics), kFpOk);
        EXPECT_NEAR(metrics.ascent, tm.tmAscent, 1);
        EXPECT_NEAR(metrics.height, tm.tmHeight, 1);
        int width = 0, height = 0;
        ASSERT_EQ(FontEmbedGetTextExtent(workspace, "Ag", 2, &width, &height), kFpOk);
        SIZE size = {};
        GetTextExtentPoint32(original.dc(), "Ag", 2, &size);
        EXPECT_NEAR(width, size.cx, 1);
        EXPECT_EQ(height, metrics.height);
        int widths[2] = {};
        ASSERT_EQ(FontEmbedGetCharWidths(workspace, 'A', 'B', widths), kFpNoChar) << "B is not embedded";
        INT platform = 0;
        GetCharWidth32(original.dc(), 'A', 'A', &platform);
        EXPECT_NEAR(widths[0], platform, 1);
        SelectObject(original.dc(), old);
        DeleteObject(font);
    }
    EXPECT_GT(inkCount(embedded), 200);
    EXPECT_EQ(strays(embedded, original), 0);
    EXPECT_EQ(strays(original, embedded), 0);
    EXPECT_EQ(derivedCount(), 1);

    // A face that is not embedded leaves the current font as it was.
    LOGFONTA missing = description("DejaVu Serif", -40);
    EXPECT_EQ(FontEmbedSelectFont(workspace, &missing), kFpNoFontName);
    Canvas again(120, 70);
    SetBkMode(again.dc(), TRANSPARENT);
    ASSERT_EQ(FontEmbedSetTarget(workspace, again.dc(), nullptr), kFpOk);
    ASSERT_EQ(FontEmbedTextOut(workspace, 5, 5, "Ag", 2), kFpOk);
    EXPECT_EQ(strays(again, embedded) + strays(embedded, again), 0);
}

// Installing a font of the workspace uses the same player with its own font and output: the
// renderer's measures and strings come out as before.
TEST_F(FontEmbedDrawTest, InstallingBetweenStringsChangesNothingDrawn)
{
    Canvas before(120, 70);
    ASSERT_EQ(drawEmbedded(before, "Ag", description("Liberation Sans", -40)), kFpOk);
    int width = 0, height = 0;
    ASSERT_EQ(FontEmbedGetTextExtent(workspace, "Ag", 2, &width, &height), kFpOk);
    // A face this machine lacks is built into a TrueType font through the player.
    std::vector<uint8_t> other = resource;
    rename(&other, "Liberation Sans", "Liberation Xans");
    FontEmbedSource source = {};
    source.memory = MemAlloc(0, 0, static_cast<DWORD>(other.size()));
    std::memcpy(MemLock(source.memory, 0), other.data(), other.size());
    const MemHandle added = FontEmbedAddResource(workspace, kFeSourceMemory, &source, static_cast<uint32_t>(other.size()));
    MemFree(source.memory);
    ASSERT_NE(added, 0u);
    const MemHandle installed = FontEmbedInstallFont(workspace, added, nullptr);
    ASSERT_NE(installed, 0u);
    ASSERT_EQ(static_cast<const FontEmbedInstalled*>(MemLock(installed, 0))->alreadyPresent, 0);
    // The player was opened again over both resources: the font is chosen again.
    LOGFONTA lf = description("Liberation Sans", -40);
    ASSERT_EQ(FontEmbedSelectFont(workspace, &lf), kFpOk);
    ASSERT_NE(FontEmbedInstallFont(workspace, added, nullptr), 0u);
    int widthAfter = 0;
    ASSERT_EQ(FontEmbedGetTextExtent(workspace, "Ag", 2, &widthAfter, &height), kFpOk);
    EXPECT_EQ(widthAfter, width);
    Canvas after(120, 70);
    SetBkMode(after.dc(), TRANSPARENT);
    ASSERT_EQ(FontEmbedSetTarget(workspace, after.dc(), nullptr), kFpOk);
    ASSERT_NE(FontEmbedInstallFont(workspace, added, nullptr), 0u);
    ASSERT_EQ(FontEmbedTextOut(workspace, 5, 5, "Ag", 2), kFpOk);
    EXPECT_EQ(strays(before, after) + strays(after, before), 0);
    EXPECT_EQ(inkCount(after), inkCount(before));
}

TEST_F(FontEmbedDrawTest, BoldItalicOfARegularFaceIsDerivedOnce)
{
    Canvas regular(120, 70);
    ASSERT_EQ(drawEmbedded(regular, "H", description("Liberation Sans", -40)), kFpOk);
    Canvas bold(120, 70);
    ASSERT_EQ(drawEmbedded(bold, "H", description("Liberation Sans", -40, FW_BOLD, 1)), kFpOk);
    EXPECT_EQ(derivedCount(), 2);
    // Asking again finds the derived font.
    LOGFONTA boldItalic = description("Liberation Sans", -40, FW_BOLD, 1);
    ASSERT_EQ(FontEmbedSelectFont(workspace, &boldItalic), kFpOk);
    EXPECT_EQ(derivedCount(), 2);
    FontStyleRecord style = {};
    ASSERT_EQ(FontPlayerGetFontSpecs(FontEmbedGetPlayer(workspace), nullptr, nullptr, &style), kFpOk);
    EXPECT_EQ(style.matrix[0], 40 << 16);
    EXPECT_EQ(style.matrix[2], 40 * 0x120000 / 100) << "slanted by 0.18";
    EXPECT_EQ(style.style, 2);
    // Bold alone has the regular font's matrix but is a font of its own.
    LOGFONTA bold40 = description("Liberation Sans", -40, FW_BOLD);
    ASSERT_EQ(FontEmbedSelectFont(workspace, &bold40), kFpOk);
    EXPECT_EQ(derivedCount(), 3);
    ASSERT_EQ(FontPlayerGetFontSpecs(FontEmbedGetPlayer(workspace), nullptr, nullptr, &style), kFpOk);
    EXPECT_EQ(style.matrix[2], 0);
    EXPECT_EQ(style.style, 2);
    // Emboldened: more ink; slanted: the top of the H's left stem lies further right than its
    // foot.
    EXPECT_GT(inkCount(bold), inkCount(regular) * 11 / 10);
    auto stemAt = [](const Canvas& c, int y) {
        for (int x = 0; x < c.width(); ++x)
            if (ink(c, x, y))
                return x;
        return -1;
    };
    // The H stands on the baseline at 41 and is 29 pixels tall.
    EXPECT_EQ(stemAt(regular, 16), stemAt(regular, 38));
    EXPECT_GE(stemAt(bold, 16) - stemAt(bold, 38), 3);
}

TEST_F(FontEmbedDrawTest, ThirtyTwoDerivedFontsAtMost)
{
    for (LONG height = -10; height > -42; --height) {
        LOGFONTA lf = description("Liberation Sans", height);
        ASSERT_EQ(FontEmbedSelectFont(workspace, &lf), kFpOk);
    }
    EXPECT_EQ(derivedCount(), 32);
    // A new size makes room by deleting the one chosen last (41 pixels).
    LOGFONTA lf = description("Liberation Sans", -60);
    ASSERT_EQ(FontEmbedSelectFont(workspace, &lf), kFpOk);
    EXPECT_EQ(derivedCount(), 32);
    FontPlayer* player = FontEmbedGetPlayer(workspace);
    std::vector<int32_t> sizes;
    for (int i = 0; i < derivedCount(); ++i) {
        FontStyleRecord style = {};
        ASSERT_EQ(FontPlayerSetFont(player, FontPlayerGetDerivedFont(player, i)), kFpOk);
        ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, nullptr, &style), kFpOk);
        sizes.push_back(style.matrix[0] >> 16);
    }
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 41), 0);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 60), 1);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 10), 1);
}

TEST_F(FontEmbedDrawTest, SpacingAndOpaqueBackground)
{
    Canvas single(160, 70);
    ASSERT_EQ(drawEmbedded(single, "A", description("Liberation Sans", -40)), kFpOk);
    Canvas spaced(160, 70);
    const int spacing[] = {70, 0};
    ASSERT_EQ(drawEmbedded(spaced, "AA", description("Liberation Sans", -40), spacing), kFpOk);
    const int first = firstColumn(single);
    ASSERT_GE(first, 0);
    EXPECT_EQ(firstColumn(spaced), first);
    EXPECT_EQ(firstColumn(spaced, first + 40), first + 70) << "the second A 70 pixels on";

    Canvas opaque(160, 70);
    ASSERT_EQ(FontEmbedSetTarget(workspace, opaque.dc(), nullptr), kFpOk);
    SetBkMode(opaque.dc(), OPAQUE);
    SetBkColor(opaque.dc(), RGB(255, 0, 0));
    SetTextColor(opaque.dc(), RGB(0, 0, 255));
    ASSERT_EQ(FontEmbedTextOut(workspace, 5, 5, "A", 1), kFpOk);
    int red = 0, blue = 0;
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x) {
            red += (opaque.pixel(x, y) & 0xFFFFFF) == RGB(255, 0, 0) ? 1 : 0;
            blue += (opaque.pixel(x, y) & 0xFFFFFF) == RGB(0, 0, 255) ? 1 : 0;
        }
    EXPECT_GT(red, 100) << "the background behind the character";
    EXPECT_EQ(blue, inkCount(single)) << "the character in the text colour";
}

// The inked columns' extent [first, last], (-1, -1) for none.
std::pair<int, int> inkColumns(const Canvas& canvas)
{
    int first = -1, last = -1;
    for (int x = 0; x < canvas.width(); ++x)
        for (int y = 0; y < canvas.height(); ++y)
            if (ink(canvas, x, y)) {
                first = first < 0 ? x : first;
                last = x;
            }
    return {first, last};
}

int inkRows(const Canvas& canvas, bool last)
{
    int found = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (ink(canvas, x, y)) {
                if (!last)
                    return y;
                found = y;
            }
    return found;
}

TEST_F(FontEmbedDrawTest, AlignmentAndClip)
{
    const LOGFONTA lf = description("Liberation Sans", -40);
    const struct {
        const char* name;
        UINT align;
    } cases[] = {{"left", TA_LEFT | TA_TOP}, {"centre", TA_CENTER | TA_TOP}, {"right", TA_RIGHT | TA_TOP},
                 {"baseline", TA_LEFT | TA_BASELINE}, {"bottom", TA_LEFT | TA_BOTTOM}};
    std::pair<int, int> left;
    for (const auto& c : cases) {
        Canvas canvas(200, 120);
        SetTextAlign(canvas.dc(), c.align);
        SetBkMode(canvas.dc(), TRANSPARENT);
        ASSERT_EQ(FontEmbedSetTarget(workspace, canvas.dc(), nullptr), kFpOk);
        ASSERT_EQ(FontEmbedSelectFont(workspace, &lf), kFpOk);
        ASSERT_EQ(FontEmbedTextOut(workspace, 100, 60, "H", 1), kFpOk);
        const std::pair<int, int> columns = inkColumns(canvas);
        ASSERT_GE(columns.first, 0) << c.name;
        const int width = columns.second - columns.first + 1;
        if (c.align == (TA_LEFT | TA_TOP))
            left = columns;
        // Centred text moves left by half the drawn width, right-aligned text by all of it: the
        // width of the H's bitmap, the pixels whose centres lie in its box, which its ink fills.
        const int drawnWidth = left.second - left.first + 1;
        if ((c.align & TA_CENTER) == TA_CENTER) {
            EXPECT_NEAR(columns.first, left.first - drawnWidth / 2, 1) << c.name;
        } else if (c.align & TA_RIGHT) {
            EXPECT_NEAR(columns.first, left.first - drawnWidth, 1) << c.name;
        } else {
            EXPECT_EQ(columns, left) << c.name;
        }
        EXPECT_GT(width, 20) << c.name;
        // The H stands on the baseline: below y with the baseline, above it by the descent
        // with the bottom, 29 pixels tall below the ascent with the top.
        if ((c.align & TA_BASELINE) == TA_BASELINE)
            EXPECT_EQ(inkRows(canvas, true), 59) << c.name;
        else if (c.align & TA_BOTTOM)
            EXPECT_NEAR(inkRows(canvas, true), 59 - 8, 1) << c.name;
        else
            EXPECT_NEAR(inkRows(canvas, false), 60 + 36 - 29, 1) << c.name;
    }

    // A clip rectangle keeps the ink inside it.
    Canvas clipped(200, 120);
    SetBkMode(clipped.dc(), TRANSPARENT);
    ASSERT_EQ(FontEmbedSetTarget(workspace, clipped.dc(), nullptr), kFpOk);
    ASSERT_EQ(FontEmbedSelectFont(workspace, &lf), kFpOk);
    // The H's crossbar lies about 82 to 85 down.
    const RECT clip = {0, 0, 115, 90};
    ASSERT_EQ(FontEmbedExtTextOut(workspace, 100, 60, ETO_CLIPPED, &clip, "H", 1, nullptr), kFpOk);
    const std::pair<int, int> columns = inkColumns(clipped);
    EXPECT_EQ(columns.first, left.first);
    EXPECT_EQ(columns.second, 114);
    EXPECT_EQ(inkRows(clipped, true), 89);
}

// Grey levels: the edges of the characters take shades between the background and the text
// colour; their ink covers what the black-and-white drawing covers, give or take a pixel.
TEST_F(FontEmbedDrawTest, GreyLevelsShadeTheEdges)
{
    Canvas mono(120, 70);
    ASSERT_EQ(drawEmbedded(mono, "Ag", description("Liberation Sans", -40)), kFpOk);
    EXPECT_EQ(FontEmbedSetBitsPerPixel(workspace, 3), kFeOk) << "no such depth: nothing changes";
    for (int bits : {4, 8}) {
        ASSERT_EQ(FontEmbedSetBitsPerPixel(workspace, bits), kFpOk);
        Canvas grey(120, 70);
        ASSERT_EQ(drawEmbedded(grey, "Ag", description("Liberation Sans", -40)), kFpOk);
        int shades = 0, black = 0;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x) {
                const COLORREF c = grey.pixel(x, y) & 0xFFFFFF;
                black += c == 0 ? 1 : 0;
                shades += c != 0 && c != 0xFFFFFF ? 1 : 0;
            }
        EXPECT_GT(shades, 50) << bits;
        EXPECT_GT(black, inkCount(mono) / 2) << bits;
        EXPECT_EQ(strays(mono, grey), 0) << bits;
        EXPECT_EQ(strays(grey, mono), 0) << bits;
    }
}

// The workspace's player runs in the block it granted and keeps characters in the workspace's
// cache: a string drawn again, and a character repeated within it, are copied from there and
// come out as the player draws them without the cache, in black and white and in grey.
TEST_F(FontEmbedDrawTest, CharactersDrawnAgainComeFromTheWorkspacesCache)
{
    const LOGFONTA lf = description("Liberation Sans", -40);
    for (int bits : {1, 8}) {
        ASSERT_EQ(FontEmbedSetBitsPerPixel(workspace, bits), kFpOk);
        Canvas cached(200, 70);
        ASSERT_EQ(drawEmbedded(cached, "AgA", lf), kFpOk);
        const FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
        FontPlayer* player = FontEmbedGetPlayer(workspace);
        ASSERT_NE(ws->cache, nullptr);
        ASSERT_EQ(player->cache, ws->cache) << bits;
        const auto* block = static_cast<const uint8_t*>(MemLock(ws->playerMemory, 0));
        ASSERT_NE(block, nullptr);
        EXPECT_GE(reinterpret_cast<const uint8_t*>(player), block);
        EXPECT_LT(reinterpret_cast<const uint8_t*>(player), block + MemSize(ws->playerMemory));
        for (uint16_t code : {'A', 'g'})
            EXPECT_NE(CacheFind(ws->cache, player->cacheKey, code), nullptr) << bits << " " << code;
        EXPECT_EQ(CacheFind(ws->cache, player->cacheKey, 'H'), nullptr) << "not drawn";

        Canvas again(200, 70);
        ASSERT_EQ(drawEmbedded(again, "AgA", lf), kFpOk);
        ASSERT_EQ(FontPlayerSetCacheFormat(player, 0, -1, -1, -1, -1), kFpOk);
        Canvas direct(200, 70);
        ASSERT_EQ(drawEmbedded(direct, "AgA", lf), kFpOk);
        ASSERT_EQ(FontPlayerSetCacheFormat(player, 1, -1, -1, -1, -1), kFpOk);
        EXPECT_GT(inkCount(cached), 300) << bits;
        for (const Canvas* other : {&again, &direct})
            for (int y = 0; y < cached.height(); ++y)
                for (int x = 0; x < cached.width(); ++x)
                    ASSERT_EQ(cached.pixel(x, y), other->pixel(x, y)) << bits << " at " << x << ", " << y;
    }
}

} // namespace
} // namespace fonttest
