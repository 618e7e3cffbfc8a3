// PCL download of an embedded font: the escape sequences, the format 15 font header with its
// segments and checksum, and one class 15 character download per glyph with contours, whose
// glyph data is the TrueType builder's. There is no PCL printer here: the bytes are read back
// by the test.
#include "fonts/fontplayer.h"
#include "fonts/ttbuilder.h"
#include "tests/fonts/capture_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace fonttest {
namespace {

int collect(const uint8_t* bytes, uint32_t count, void* user)
{
    auto& out = *static_cast<std::vector<uint8_t>*>(user);
    out.insert(out.end(), bytes, bytes + count);
    return 0;
}

uint32_t be16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b.at(at) << 8 | b.at(at + 1));
}

uint32_t be32(const std::vector<uint8_t>& b, size_t at)
{
    return be16(b, at) << 16 | be16(b, at + 2);
}

// Reads bytes from a download in order.
struct Reader {
    const std::vector<uint8_t>& b;
    size_t at = 0;
    // The escape sequence at the read position, up to its terminating capital letter.
    std::string escape()
    {
        std::string text;
        if (at >= b.size() || b[at] != 0x1B)
            return text;
        text.push_back(static_cast<char>(b[at++]));
        while (at < b.size()) {
            const char c = static_cast<char>(b[at++]);
            text.push_back(c);
            if (c >= 'A' && c <= 'Z' && text.size() > 3)
                break;
        }
        return text;
    }
    std::vector<uint8_t> take(size_t n)
    {
        std::vector<uint8_t> out(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + n)));
        at += n;
        return out;
    }
};

uint8_t sum(const std::vector<uint8_t>& b, size_t from, size_t to)
{
    uint8_t s = 0;
    for (size_t i = from; i < to; ++i)
        s = static_cast<uint8_t>(s + b[i]);
    return s;
}

// The glyph data of glyph i of a TrueType file, through its 'loca' (long offsets) and 'glyf'.
std::vector<uint8_t> glyphOfFile(const std::vector<uint8_t>& file, uint32_t i)
{
    uint32_t loca = 0, glyf = 0;
    for (uint32_t t = 0; t < be16(file, 4); ++t) {
        const std::string tag(file.begin() + 12 + 16 * t, file.begin() + 16 + 16 * t);
        if (tag == "loca")
            loca = be32(file, 12 + 16 * t + 8);
        if (tag == "glyf")
            glyf = be32(file, 12 + 16 * t + 8);
    }
    const uint32_t from = be32(file, loca + 4 * i), to = be32(file, loca + 4 * i + 4);
    return std::vector<uint8_t>(file.begin() + glyf + from, file.begin() + glyf + to);
}

class TtPclTest : public InstalledFontTest {};

TEST_F(TtPclTest, FontHeaderAndCharactersWithTheirChecksums)
{
    int result = -1;
    const std::vector<uint8_t> resource = capture("Liberation Sans", {' ', 'A', 'B'}, &result);
    ASSERT_EQ(result, kFcOk);
    FontResourceSource source = {kFpSourceMemory, nullptr, resource.data(), static_cast<uint32_t>(resource.size())};
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, nullptr), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    std::vector<uint8_t> file;
    ASSERT_EQ(buildInMemory(player, &file), kTtOk);
    uint16_t physicalId = 0;
    ASSERT_EQ(FontPlayerGetFontSpecs(player, &physicalId, nullptr, nullptr), kFpOk);
    const std::string id = std::to_string(physicalId + 1000);

    std::vector<uint8_t> bytes;
    const int32_t identity[4] = {0x10000, 0, 0, 0x10000};
    ASSERT_EQ(TtPclBegin(player, identity, collect, &bytes), kTtOk);
    ASSERT_EQ(TtPclSelectFont(0), kTtOk);
    const size_t firstSelection = bytes.size();
    ASSERT_EQ(TtPclSelectFont(0), kTtOk);
    TtPclEnd();

    Reader in{bytes};
    EXPECT_EQ(in.escape(), "\033*c" + id + "D");
    const std::string header = in.escape();
    ASSERT_EQ(header.substr(0, 3), "\033)s");
    const size_t length = std::stoul(header.substr(3));
    const size_t start = in.at;
    const std::vector<uint8_t> font = in.take(length);
    ASSERT_EQ(font.size(), length);

    // The descriptor.
    struct Field {
        size_t at;
        uint32_t value;
    } fields[] = {{0, 72}, {14, 0x0018}, {16, 500}, {34, 500}, {36, 32}, {38, 255}, {46, physicalId + 1000u}, {64, 2048}};
    for (const Field& f : fields)
        EXPECT_EQ(be16(font, f.at), f.value) << "byte " << f.at;
    EXPECT_EQ(font[2], 15);
    EXPECT_EQ(font[3], 2);
    EXPECT_EQ(font[13], 1);
    EXPECT_EQ(font[44], 0x42);
    EXPECT_EQ(font[70], 1);
    EXPECT_EQ(std::string(font.begin() + 48, font.begin() + 64), std::string("Sorvin Test    \0", 16));
    // "PA" with ten zeros, then "GT" whose size leaves the header's 96 bytes around it.
    EXPECT_EQ(std::vector<uint8_t>(font.begin() + 72, font.begin() + 86),
              (std::vector<uint8_t>{'P', 'A', 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(font[86], 'G');
    EXPECT_EQ(font[87], 'T');
    const uint32_t gtSize = be16(font, 88);
    EXPECT_EQ(gtSize + 96, length);
    // The segment is a TrueType directory whose tables lie inside it.
    const size_t gt = 90;
    const uint32_t tables = be16(font, gt + 4);
    EXPECT_EQ(tables, 8u) << "with the hinting programs the glyphs' instructions call";
    for (uint32_t t = 0; t < tables; ++t)
        EXPECT_LE(be32(font, gt + 12 + 16 * t + 8) + be32(font, gt + 12 + 16 * t + 12), gtSize);
    EXPECT_EQ(std::vector<uint8_t>(font.begin() + gt + gtSize, font.end() - 1),
              (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0}));
    EXPECT_EQ(sum(bytes, start + 64, start + length), 0) << "the header's checksum";

    // 'A' and 'B' come as characters; the space has no contours.
    for (uint32_t glyph : {1u, 2u}) {
        SCOPED_TRACE(glyph);
        EXPECT_EQ(in.escape(), "\033*c" + std::to_string(glyph == 1 ? 'A' : 'B') + "E");
        const std::string download = in.escape();
        ASSERT_EQ(download.substr(0, 3), "\033(s");
        const size_t n = std::stoul(download.substr(3));
        const size_t at = in.at;
        const std::vector<uint8_t> character = in.take(n);
        ASSERT_EQ(character.size(), n);
        EXPECT_EQ(std::vector<uint8_t>(character.begin(), character.begin() + 4), (std::vector<uint8_t>{15, 0, 2, 15}));
        EXPECT_EQ(be16(character, 4), n - 6);
        EXPECT_EQ(be16(character, 6), glyph);
        EXPECT_EQ(std::vector<uint8_t>(character.begin() + 8, character.end() - 2), glyphOfFile(file, glyph));
        EXPECT_EQ(character[n - 2], 0);
        EXPECT_EQ(sum(bytes, at + 4, at + n), 0) << "the character's checksum";
    }
    EXPECT_EQ(in.escape(), "\033(" + id + "X");
    EXPECT_EQ(in.escape(), "\033(s72.000000V");
    EXPECT_EQ(in.at, firstSelection);
    // Selected again: the commands alone.
    EXPECT_EQ(in.escape(), "\033*c" + id + "D");
    EXPECT_EQ(in.escape(), "\033(" + id + "X");
    EXPECT_EQ(in.escape(), "\033(s72.000000V");
    EXPECT_EQ(in.at, bytes.size());
    FontPlayerClose(player);
}

} // namespace
} // namespace fonttest
