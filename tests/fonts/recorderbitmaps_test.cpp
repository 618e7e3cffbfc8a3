// The font recorder's bitmap images: asked for at the pixel sizes of admitted logical fonts,
// coded in the smallest form, and copied back by the player at those sizes.
#include "fonts/pfrformat.h"
#include "fonts/recorder_internal.h"
#include "tests/fonts/recorder_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {
namespace {

typedef std::vector<std::string> Picture; // rows of '#' (ink) and '.', the first row on top

// The client: pictures by code, what it was asked for, and how it answers.
struct BitmapClient {
    std::map<uint16_t, Picture> pictures;
    std::vector<std::pair<int32_t, int32_t>> asked;
    int admitted = 0;
    uint16_t sizeCount = 2;
    bool withImages = true;
    int imageResult = 0;
    FontRecorderBitmap badDescription = {};
};

BitmapClient* gBitmaps = nullptr; // the procedures' context is the recorder's output here
const int32_t kSizes[9] = {12 << 16, 16 << 16, 20 << 16, 24 << 16, 28 << 16, 32 << 16, 36 << 16, 40 << 16, 44 << 16};

int admit(const char*, const FontLogicalSpec*, void*)
{
    ++gBitmaps->admitted;
    return 1;
}

// Gives the character's picture, its rows padded to bytes, the last (top) row first, with the
// escapement its set width predicts.
int image(FontRecorder* recorder, const void* data, int32_t xPixels, int32_t yPixels, void*)
{
    const TestChar& ch = *static_cast<const TestChar*>(data);
    gBitmaps->asked.emplace_back(xPixels, yPixels);
    if (gBitmaps->imageResult != 0)
        return gBitmaps->imageResult;
    if (gBitmaps->badDescription.polarity > 1)
        return FontRecorderAddBitmap(recorder, &gBitmaps->badDescription, reinterpret_cast<const uint8_t*>("x"));
    const Picture& picture = gBitmaps->pictures.at(ch.code);
    const auto height = static_cast<uint16_t>(picture.size());
    const auto width = static_cast<uint16_t>(picture.empty() ? 0 : picture[0].size());
    const size_t stride = (width + 7u) / 8u;
    std::vector<uint8_t> bits(stride * height + 1, 0);
    for (size_t row = 0; row < height; ++row)
        for (size_t column = 0; column < width; ++column)
            if (picture[row][column] == '#')
                bits[row * stride + column / 8] |= static_cast<uint8_t>(0x80 >> (column % 8));
    const FontRecorderBitmap bitmap = {0, 0, width, height, ch.escapementX * xPixels * 65536 / 1000, 0, 1, 1, 1};
    return FontRecorderAddBitmap(recorder, &bitmap, bits.data());
}

void bitmapInfo(const char*, FontRecorderInfo* info, void*)
{
    info->admitBitmaps = admit;
    info->bitmapImage = gBitmaps->withImages ? image : nullptr;
    info->bitmapSizeCount = gBitmaps->sizeCount;
    info->bitmapSizes = kSizes;
}

// Logical fonts, each with the characters recorded after it is set.
typedef std::vector<std::pair<FontLogicalSpec, std::vector<TestChar>>> Steps;

// The resource of the steps; *result the first failure.
std::vector<uint8_t> recordBitmaps(const Steps& steps, int* result)
{
    std::vector<uint8_t> bytes;
    FontRecorder* recorder = nullptr;
    std::vector<uint8_t> arena(kFontRecorderLargeArena);
    EXPECT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, nullptr, nullptr, collect, &bytes), kFrOk);
    *result = kFrOk;
    for (const auto& step : steps) {
        int logical = 0;
        int set = FontRecorderSetFont(recorder, "T", &step.first, bitmapInfo, nullptr, drawTestChar, &logical);
        for (size_t i = 0; set == kFrOk && i < step.second.size(); ++i)
            set = FontRecorderAddChar(recorder, step.second[i].code, &step.second[i], 0);
        if (*result == kFrOk)
            *result = set;
    }
    EXPECT_EQ(FontRecorderFinish(recorder), kFrOk);
    FontRecorderClose(recorder);
    return bytes;
}

// The ink of a code the player draws at a pixel size, as a picture, and the pen's advance.
Picture played(const std::vector<uint8_t>& resource, uint16_t code, int pixels, int32_t* advance)
{
    std::set<std::pair<int, int>> ink;
    int result = 0;
    FontPlayer* player = openPlayer(resource, &result, &ink);
    EXPECT_EQ(result, kFpOk);
    if (!player)
        return {};
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    spec.matrix[0] = spec.matrix[3] = pixels << 16;
    spec.setRun = [](int32_t row, int32_t first, int32_t end, void* user) {
        for (int32_t x = first; x < end; ++x)
            static_cast<std::set<std::pair<int, int>>*>(user)->insert({x, row});
    };
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t x = 0, y = 0;
    EXPECT_EQ(FontPlayerRenderChar(player, code, &x, &y), kFpOk);
    FontPlayerClose(player);
    *advance = x;
    if (ink.empty())
        return {};
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    for (const auto& p : ink) {
        left = std::min(left, p.first), right = std::max(right, p.first);
        top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    }
    Picture picture(static_cast<size_t>(bottom - top + 1), std::string(static_cast<size_t>(right - left + 1), '.'));
    for (const auto& p : ink)
        picture[static_cast<size_t>(p.second - top)][static_cast<size_t>(p.first - left)] = '#';
    return picture;
}

// The number of pixel sizes in the bitmap size item of the resource's only physical font.
int strikeCount(const std::vector<uint8_t>& r)
{
    uint32_t at = pfr::Get24(r.data() + pfr::kHdrPhysicalOffset) + 14;
    const uint8_t flags = r.at(at++);
    if (!(flags & pfr::kPhysProportional))
        at += 2;
    if (r.at(at) < 2 || r.at(at + 2) != pfr::kItemBitmapSizes)
        return 0; // the font ID item alone
    return r.at(at + 3 + 3 + 1);
}

// A square outline, so that a copied picture shows.
TestChar squareChar(uint16_t code)
{
    return {code, 0, rectangle(0, 0, 400, 400), 500, 0};
}

TEST(RecorderBitmapsTest, PlayerCopiesTheStoredImages)
{
    BitmapClient client;
    gBitmaps = &client;
    Picture solid(20, std::string(20, '#'));
    solid[0][0] = '.';
    client.pictures = {
        // Alternating pixels: packed bits are smallest (stored inverted).
        {'A', {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"}},
        // A big block: runs in bytes are smallest.
        {'B', solid},
        // A few pixels far apart: runs in nibbles.
        {'C', {"#...........", "............", "......#.....", "............", "...........#"}},
    };
    const std::vector<TestChar> chars = {squareChar('A'), squareChar('B'), squareChar('C')};
    int result = -1;
    const std::vector<uint8_t> resource = recordBitmaps({{kPlain, chars}}, &result);
    ASSERT_EQ(result, kFrOk);
    const std::vector<std::pair<int32_t, int32_t>> asked = {{12, 12}, {16, 16}, {12, 12}, {16, 16}, {12, 12}, {16, 16}};
    EXPECT_EQ(client.asked, asked);
    for (const TestChar& ch : chars) {
        int32_t advance = 0;
        EXPECT_EQ(played(resource, ch.code, 12, &advance), client.pictures[ch.code]) << ch.code;
        EXPECT_EQ(advance, 6 << 16) << ch.code;
        // At a size without images the outline is drawn: a 5 by 5 square at 13 pixels.
        EXPECT_EQ(played(resource, ch.code, 13, &advance), Picture(5, std::string(5, '#'))) << ch.code;
    }
    gBitmaps = nullptr;
}

TEST(RecorderBitmapsTest, LogicalFontsAndTheirSizes)
{
    const FontLogicalSpec mirrored = {{-0x10000, 0, 0, 0x10000}, 0, 0, 0, 0};
    const FontLogicalSpec rotated = {{0xB505, 0xB505, -0xB505, 0xB505}, 0, 0, 0, 0};
    const FontLogicalSpec bold = {{0x10000, 0, 0, 0x10000}, 2, 20, 0, 0};
    const FontLogicalSpec doubled = {{0x20000, 0, 0, 0x20000}, 0, 0, 0, 0};
    const struct {
        const char* name;
        FontLogicalSpec second;
        int admitted;
        std::vector<std::pair<int32_t, int32_t>> asked;
        int strikes;
    } cases[] = {
        // A mirrored font has the same pixel sizes: it shares their records.
        {"mirrored", mirrored, 2, {{12, 12}, {16, 16}, {12, 12}, {16, 16}}, 2},
        {"twice the size", doubled, 2, {{12, 12}, {16, 16}, {24, 24}, {32, 32}}, 4},
        {"rotated", rotated, 1, {{12, 12}, {16, 16}}, 2},
        {"emboldened", bold, 1, {{12, 12}, {16, 16}}, 2},
    };
    for (const auto& c : cases) {
        BitmapClient client;
        gBitmaps = &client;
        client.pictures = {{'A', {"##", "##"}}, {'B', {"#"}}};
        int result = -1;
        const std::vector<uint8_t> resource =
            recordBitmaps({{kPlain, {squareChar('A')}}, {c.second, {squareChar('B')}}}, &result);
        EXPECT_EQ(result, kFrOk) << c.name;
        EXPECT_EQ(client.admitted, c.admitted) << c.name;
        EXPECT_EQ(client.asked, c.asked) << c.name;
        EXPECT_EQ(strikeCount(resource), c.strikes) << c.name;
    }
    gBitmaps = nullptr;
}

TEST(RecorderBitmapsTest, FailuresOfBitmaps)
{
    std::vector<uint8_t> bytes;
    FontRecorder* recorder = nullptr;
    std::vector<uint8_t> arena(kFontRecorderLargeArena);
    ASSERT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, nullptr, nullptr, collect, &bytes), kFrOk);
    const FontRecorderBitmap bitmap = {0, 0, 1, 1, 0, 0, 1, 0, 0};
    const uint8_t bits[1] = {0x80};
    EXPECT_EQ(FontRecorderAddBitmap(recorder, &bitmap, bits), kFrBadState) << "outside an image request";
    FontRecorderClose(recorder);

    FontRecorderBitmap badPolarity = bitmap;
    badPolarity.polarity = 2;
    const struct {
        const char* name;
        uint16_t sizeCount;
        bool withImages;
        int imageResult;
        FontRecorderBitmap bad;
        int result;
        size_t asked;
    } cases[] = {
        {"nine sizes", 9, true, 0, {}, kFrBadBitmapSizes, 0},
        {"no image procedure", 9, false, 0, {}, kFrOk, 0},
        {"the image procedure fails", 2, true, 1, {}, kFrBitmapFailed, 1},
        {"bad description", 2, true, 0, badPolarity, kFrBitmapFailed, 1},
    };
    for (const auto& c : cases) {
        BitmapClient client;
        gBitmaps = &client;
        client.pictures = {{'A', {"#"}}};
        client.sizeCount = c.sizeCount;
        client.withImages = c.withImages;
        client.imageResult = c.imageResult;
        client.badDescription = c.bad;
        int result = -1;
        const std::vector<uint8_t> resource = recordBitmaps({{kPlain, {squareChar('A')}}}, &result);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(client.asked.size(), c.asked) << c.name;
        if (c.result == kFrOk) {
            EXPECT_EQ(strikeCount(resource), 0) << c.name;
        }
    }
    gBitmaps = nullptr;
}

// An image string kept in a vector, with room for at most `room` bytes.
class VectorString : public recorder::ByteString {
public:
    explicit VectorString(size_t room = SIZE_MAX) : m_room(room) {}
    uint8_t* data() override { return m_bytes.data(); }
    std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(m_bytes.begin(), m_bytes.begin() + static_cast<long>(size())); }

protected:
    bool Extend(size_t n) override
    {
        if (n > m_room)
            return false;
        m_bytes.resize(std::max(m_bytes.size(), n));
        return true;
    }

private:
    size_t m_room;
    std::vector<uint8_t> m_bytes;
};

TEST(RecorderBitmapsTest, ImageHeaders)
{
    const uint8_t none[1] = {0};
    // Empty, at the origin, advancing as predicted: the format byte and the position byte.
    FontRecorderBitmap empty = {0, 0, 0, 0, 6 << 16, 0, 1, 0, 0};
    VectorString out;
    ASSERT_EQ(recorder::EncodeBitmapImage(empty, none, 6 << 16, false, &out), kFrOk);
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x00, 0x00}));
    // At (-2.5, 3) pixels, advancing 7 where 6 was predicted: position in 256ths (format 2),
    // escapement in whole pixels (format 1), one pixel as packed bits.
    const uint8_t one[1] = {0x80};
    const FontRecorderBitmap moved = {-(5 << 15), 3 << 16, 1, 1, 7 << 16, 0, 1, 0, 0};
    VectorString movedOut;
    ASSERT_EQ(recorder::EncodeBitmapImage(moved, one, 6 << 16, false, &movedOut), kFrOk);
    EXPECT_EQ(movedOut.bytes(), (std::vector<uint8_t>{0x16, 0xFD, 0x80, 0x03, 0x00, 0x11, 0x07, 0x7F}));
    // A string that runs out of room part of the way through the header or the pixels.
    for (size_t room = 0; room < movedOut.size(); ++room) {
        VectorString tight(room);
        EXPECT_EQ(recorder::EncodeBitmapImage(moved, one, 6 << 16, false, &tight), kFrNoMemory) << room;
    }
    FontRecorderBitmap badRows = moved;
    badRows.rowFormat = 3;
    VectorString badOut;
    EXPECT_EQ(recorder::EncodeBitmapImage(badRows, one, 0, false, &badOut), kFrBadBitmap);
    EXPECT_EQ(badOut.size(), 0u);
}

} // namespace
} // namespace fonttest
