// A face with more kerning pairs than an instance keeps: a copy of Liberation Sans renamed and
// given a kerning table that kerns every pair of the printable ASCII glyphs, known to this
// process only.

#include "tests/fonts/openfonts_fixture.h"

#include "platform/system/paths.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace fonttest {
namespace {

constexpr const char* kFace = "Kernmaxing Sans";
// Glyphs 3 to 97 of the face are the printable ASCII characters.
constexpr int kFirstGlyph = 3;
constexpr int kLastGlyph = 97;

void put16(std::string& data, size_t at, unsigned value)
{
    data[at] = static_cast<char>(value >> 8);
    data[at + 1] = static_cast<char>(value);
}

void put32(std::string& data, size_t at, uint32_t value)
{
    put16(data, at, value >> 16);
    put16(data, at + 2, value & 0xFFFF);
}

unsigned get16(const std::string& data, size_t at)
{
    return static_cast<unsigned>(static_cast<unsigned char>(data[at])) << 8 | static_cast<unsigned char>(data[at + 1]);
}

void replaceAll(std::string& data, const std::string& from, const std::string& to)
{
    for (size_t at = data.find(from); at != std::string::npos; at = data.find(from, at + to.size()))
        data.replace(at, from.size(), to);
}

std::string utf16(const std::string& ascii)
{
    std::string wide;
    for (char c : ascii) {
        wide += '\0';
        wide += c;
    }
    return wide;
}

// A horizontal format-0 kerning table kerning every glyph pair of the range by -10 units.
std::string bigKernTable()
{
    const unsigned count = (kLastGlyph - kFirstGlyph + 1) * (kLastGlyph - kFirstGlyph + 1);
    std::string table(4 + 14 + 6 * count, '\0');
    put16(table, 2, 1);             // one subtable
    put16(table, 6, 14 + 6 * count); // its length
    put16(table, 8, 0x0001);        // horizontal, format 0
    put16(table, 10, count);
    unsigned power = 1;
    unsigned selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    put16(table, 12, power * 6);
    put16(table, 14, selector);
    put16(table, 16, (count - power) * 6);
    size_t at = 18;
    for (int left = kFirstGlyph; left <= kLastGlyph; ++left) {
        for (int right = kFirstGlyph; right <= kLastGlyph; ++right) {
            put16(table, at, left);
            put16(table, at + 2, right);
            put16(table, at + 4, 0x10000 - 10);
            at += 6;
        }
    }
    return table;
}

// The renamed face with the big table in place of its own, written under the test folder.
// Empty when the original face is not installed.
std::string makeFace()
{
    std::ifstream in("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", std::ios::binary);
    if (!in)
        return {};
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    replaceAll(data, "Liberation", "Kernmaxing");
    replaceAll(data, utf16("Liberation"), utf16("Kernmaxing"));
    data.resize((data.size() + 3) & ~size_t(3), '\0');
    std::string kern = bigKernTable();
    unsigned tables = get16(data, 4);
    for (unsigned i = 0; i < tables; ++i) {
        size_t entry = 12 + 16 * i;
        if (data.compare(entry, 4, "kern") == 0) {
            put32(data, entry + 8, static_cast<uint32_t>(data.size()));
            put32(data, entry + 12, static_cast<uint32_t>(kern.size()));
        }
    }
    data += kern;
    const char* folder = std::getenv("VISTELLE_TEST_TMP");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/kernmaxing.ttf";
    std::ofstream(path, std::ios::binary) << data;
    return path;
}

TEST_F(OpenFontTest, AnInstanceKeepsAtMost8187KerningPairs)
{
    std::string path = makeFace();
    if (path.empty())
        GTEST_SKIP() << "Liberation Sans is not installed";
    std::string file = platform::PathFromHost(path);
    ASSERT_GT(AddFontResource(file.c_str()), 0);
    std::vector<KERNINGPAIR> all = referencePairs(kFace, 1000);
    ASSERT_GT(all.size(), 8187u) << "the face offers more pairs than an instance keeps";

    ASSERT_EQ(FMAddListEntry(kFace, "", 0x40, 0, 0, kFMSourceGdi, kFMValid), 1);
    FontNumber font = -1;
    ASSERT_EQ(FMFindFontNumber(kFace, &font, nullptr), 1);
    FontHandle handle = open(font, 0x40, 1000);
    ASSERT_NE(handle, 0);
    std::vector<INT> widths = referenceWidths(kFace, 1000, 0, 255);
    int32_t advance = 0;
    ASSERT_EQ(FMGetKernPair(handle, all[0].wFirst, all[0].wSecond, &advance), 1);
    EXPECT_EQ(advance, widths[all[0].wFirst] + all[0].iKernAmount);
    EXPECT_EQ(slot(handle).kernCount, 8187);
    EXPECT_NE(slot(handle).flags & kFMInstKernSorted, 0u);
    // The pairs past the limit are not kerned.
    const KERNINGPAIR& last = all.back();
    ASSERT_EQ(FMGetKernPair(handle, last.wFirst, last.wSecond, &advance), 1);
    EXPECT_EQ(advance, widths[last.wFirst]);
    EXPECT_EQ(FMCloseFont(handle), 1);
    EXPECT_TRUE(RemoveFontResource(file.c_str()));
}

} // namespace
} // namespace fonttest
