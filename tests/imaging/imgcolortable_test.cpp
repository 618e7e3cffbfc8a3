#include "imaging/imgcolortable.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <vector>

namespace {

struct TableDeleter {
    void operator()(ImgColorTable* table) const { ImgDestroyColorTable(table); }
};
using TablePtr = std::unique_ptr<ImgColorTable, TableDeleter>;

struct Rgb {
    BYTE red, green, blue;
};

TablePtr tableOf(WORD kind, const std::vector<Rgb>& colours)
{
    TablePtr table(ImgCreateColorTable(kind, static_cast<LONG>(colours.size())));
    for (size_t i = 0; table && i < colours.size(); ++i)
        ImgSetColorTableEntry(table.get(), static_cast<UINT>(i), colours[i].red, colours[i].green, colours[i].blue);
    return table;
}

Rgb entry(const ImgColorTable* table, UINT index)
{
    Rgb c{};
    EXPECT_TRUE(ImgGetColorTableEntry(table, &c.red, &c.green, &c.blue, index));
    return c;
}

} // namespace

TEST(ImgColorTable, StandardKindsGetTheirSizeAndContents)
{
    TablePtr t236(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 7));
    ASSERT_TRUE(t236);
    EXPECT_EQ(ImgGetColorTableCount(t236.get()), 236);
    Rgb c = entry(t236.get(), 36 * 5 + 6 * 2 + 1);
    EXPECT_EQ(c.red, 255);
    EXPECT_EQ(c.green, 102);
    EXPECT_EQ(c.blue, 51);
    const BYTE greys[20] = {0, 13, 26, 40, 53, 67, 80, 93, 107, 120, 134, 147, 161, 174, 187, 201, 214, 228, 241, 255};
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(entry(t236.get(), 216 + n).green, greys[n]) << n;

    TablePtr t16(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 0));
    ASSERT_EQ(ImgGetColorTableCount(t16.get()), 16);
    const Rgb expected16[16] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                {192, 192, 192}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (UINT i = 0; i < 16; ++i) {
        Rgb got = entry(t16.get(), i);
        EXPECT_EQ(got.red, expected16[i].red) << i;
        EXPECT_EQ(got.green, expected16[i].green) << i;
        EXPECT_EQ(got.blue, expected16[i].blue) << i;
    }
    TablePtr ramp(ImgCreateColorTable(IMG_TABLE_GREY_RAMP, 3));
    EXPECT_EQ(ImgGetColorTableCount(ramp.get()), 256);
    EXPECT_EQ(entry(ramp.get(), 77).blue, 77);
}

TEST(ImgColorTable, RefusedKindsAndCounts)
{
    EXPECT_EQ(ImgCreateColorTable(IMG_TABLE_GENERAL, 0), nullptr);
    EXPECT_EQ(ImgCreateColorTable(7, 4), nullptr);
    EXPECT_EQ(ImgCreateColorTable(0, 4), nullptr);
    EXPECT_EQ(ImgGetColorTableCount(nullptr), -1);
    EXPECT_EQ(ImgGetColorTableKind(nullptr), 0);
    EXPECT_TRUE(ImgDestroyColorTable(nullptr));
    EXPECT_EQ(ImgCopyColorTable(nullptr), nullptr);
}

TEST(ImgColorTable, EntryIndexIsCheckedAsSixteenBits)
{
    TablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    EXPECT_TRUE(ImgSetColorTableEntry(table.get(), 3, 1, 2, 3));
    EXPECT_FALSE(ImgSetColorTableEntry(table.get(), 4, 1, 2, 3));
    // 0x10003 is taken as 3.
    EXPECT_TRUE(ImgSetColorTableEntry(table.get(), 0x10003, 9, 8, 7));
    EXPECT_EQ(entry(table.get(), 3).red, 9);
    BYTE r = 0;
    EXPECT_FALSE(ImgGetColorTableEntry(table.get(), &r, &r, &r, 5));
}

TEST(ImgColorTable, ClassificationTable)
{
    struct Case {
        const char* name;
        std::vector<Rgb> colours;
        WORD kind;
    };
    std::vector<Rgb> greys16, spaced16;
    for (int i = 0; i < 16; ++i) {
        greys16.push_back({BYTE(i), BYTE(i), BYTE(i)});
        spaced16.push_back({BYTE(17 * i), BYTE(17 * i), BYTE(17 * i)});
    }
    const std::vector<Case> cases = {
        {"black white", {{0, 0, 0}, {255, 255, 255}}, IMG_TABLE_BLACK_WHITE},
        {"white black", {{255, 255, 255}, {0, 0, 0}}, IMG_TABLE_GREYS},
        {"black red", {{0, 0, 0}, {255, 0, 0}}, IMG_TABLE_GENERAL},
        {"grey ramp 0-15", greys16, IMG_TABLE_GREY_RAMP},
        {"spaced greys", spaced16, IMG_TABLE_GREYS},
        {"one colour", {{10, 20, 30}}, IMG_TABLE_GENERAL},
    };
    for (const Case& c : cases) {
        TablePtr table = tableOf(IMG_TABLE_GENERAL, c.colours);
        ASSERT_TRUE(ImgClassifyColorTable(table.get())) << c.name;
        EXPECT_EQ(table->kind, c.kind) << c.name;
    }
    EXPECT_FALSE(ImgClassifyColorTable(nullptr));
}

TEST(ImgColorTable, StandardTablesClassifyAsThemselvesUntilOneByteChanges)
{
    for (WORD kind : {IMG_TABLE_STANDARD_236, IMG_TABLE_STANDARD_16}) {
        TablePtr table(ImgCreateColorTable(kind, 0));
        table->kind = IMG_TABLE_GENERAL;
        ASSERT_TRUE(ImgClassifyColorTable(table.get()));
        EXPECT_EQ(table->kind, kind);
        TablePtr copy(ImgCopyColorTable(table.get()));
        ImgTableEntries(copy.get())[3 * 5 + 1] ^= 1;
        ImgClassifyColorTable(copy.get());
        EXPECT_EQ(copy->kind, IMG_TABLE_GENERAL) << kind;
    }
}

namespace {

// The entry nearest to (r, g, b) by a full search, the lowest index winning a tie.
int fullSearch(const BYTE* e, int count, int r, int g, int b)
{
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < count; ++i) {
        int d = (e[3 * i + 2] - r) * (e[3 * i + 2] - r) + (e[3 * i + 1] - g) * (e[3 * i + 1] - g) +
                (e[3 * i] - b) * (e[3 * i] - b);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

TEST(ImgColorTable, NearestIndexMatchesAFullSearch)
{
    TablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 0));
    const BYTE* e = ImgTableEntries(table.get());
    for (int r = 0; r < 256; r += 17)
        for (int g = 3; g < 256; g += 23)
            for (int b = 1; b < 256; b += 29) {
                ASSERT_EQ(ImgLookupColorIndex(table.get(), BYTE(r), BYTE(g), BYTE(b)), fullSearch(e, 236, r, g, b))
                    << r << "," << g << "," << b;
            }
    EXPECT_EQ(table->lookupKind, 1);
}

// Close and repeated entries: candidates are tried nearest to the cell first and the search
// stops early, yet the answer is the full search's, the lowest index winning a tie.
TEST(ImgColorTable, NearestIndexWithRepeatedEntriesMatchesAFullSearch)
{
    TablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 256));
    unsigned seed = 7;
    for (int i = 0; i < 256; ++i) {
        if (i >= 97) {
            std::memcpy(ImgTableEntries(table.get()) + 3 * i, ImgTableEntries(table.get()) + 3 * (i % 97), 3);
            continue;
        }
        BYTE channel[3];
        for (BYTE& c : channel) {
            seed = seed * 214013u + 2531011u;
            c = static_cast<BYTE>(96 + ((seed >> 16) & 63)); // crowded in one part of the cube
        }
        ImgSetColorTableEntry(table.get(), i, channel[2], channel[1], channel[0]);
    }
    ASSERT_TRUE(ImgAttachColorLookup(table.get(), 1));
    const BYTE* e = ImgTableEntries(table.get());
    for (int r = 0; r < 256; r += 5)
        for (int g = 2; g < 256; g += 5)
            for (int b = 4; b < 256; b += 5) {
                ASSERT_EQ(ImgLookupColorIndex(table.get(), BYTE(r), BYTE(g), BYTE(b)), fullSearch(e, 256, r, g, b))
                    << r << "," << g << "," << b;
            }
}

// Many entries tie for a cell: the lowest index wins, again after the look-up was reset. Twenty
// equal entries are beaten in their cell by the first of them; seventy are more candidates than
// the look-up compares with each other, so that equal entries are also found in later blocks.
TEST(ImgColorTable, NearestIndexAmongManyEqualEntries)
{
    for (size_t equal : {20, 70}) {
        std::vector<Rgb> colours(equal, Rgb{200, 200, 200});
        colours.push_back({120, 130, 140});
        colours.insert(colours.end(), equal, Rgb{40, 40, 40});
        colours.push_back({40, 40, 40});
        TablePtr table = tableOf(IMG_TABLE_GENERAL, colours);
        ASSERT_TRUE(ImgAttachColorLookup(table.get(), 1));
        const BYTE* e = ImgTableEntries(table.get());
        const LONG count = static_cast<LONG>(colours.size());
        for (int pass = 0; pass < 2; ++pass) {
            for (int r = 0; r < 256; r += 3)
                for (int g = 1; g < 256; g += 7)
                    for (int b = 2; b < 256; b += 11)
                        ASSERT_EQ(ImgLookupColorIndex(table.get(), BYTE(r), BYTE(g), BYTE(b)),
                                  fullSearch(e, count, r, g, b))
                            << equal << " equal, pass " << pass << ": " << r << "," << g << "," << b;
            ImgResetColorLookup(table.get());
        }
        EXPECT_EQ(ImgLookupColorIndex(table.get(), 120, 130, 141), WORD(equal));
        EXPECT_EQ(ImgLookupColorIndex(table.get(), 44, 40, 36), WORD(equal + 1));
    }
}

// The look-up serves tables of up to 8192 entries, the highest index included.
TEST(ImgColorTable, LookupOfTheLargestTable)
{
    std::vector<Rgb> colours(8192, Rgb{0, 0, 0});
    colours[8191] = {255, 255, 255};
    colours[8190] = {250, 0, 0};
    TablePtr table = tableOf(IMG_TABLE_GENERAL, colours);
    ASSERT_TRUE(ImgAttachColorLookup(table.get(), 1));
    EXPECT_EQ(ImgLookupColorIndex(table.get(), 240, 250, 245), 8191);
    EXPECT_EQ(ImgLookupColorIndex(table.get(), 200, 10, 0), 8190);
    EXPECT_EQ(ImgLookupColorIndex(table.get(), 10, 10, 10), 0);
    colours.push_back({1, 1, 1});
    TablePtr larger = tableOf(IMG_TABLE_GENERAL, colours);
    EXPECT_FALSE(ImgAttachColorLookup(larger.get(), 1));
}

TEST(ImgColorTable, LookupFollowsChangedEntriesAfterReset)
{
    TablePtr table = tableOf(IMG_TABLE_GENERAL, {{0, 0, 0}, {255, 255, 255}});
    EXPECT_EQ(ImgLookupColorIndex(table.get(), 250, 250, 250), 1);
    ImgSetColorTableEntry(table.get(), 0, 250, 250, 250);
    ImgResetColorLookup(table.get());
    EXPECT_EQ(ImgLookupColorIndex(table.get(), 250, 250, 250), 0);
    EXPECT_FALSE(ImgAttachColorLookup(table.get(), 2));
    EXPECT_EQ(table->lookupKind, 1);
    EXPECT_TRUE(ImgDetachColorLookup(table.get()));
    EXPECT_EQ(table->lookup, nullptr);
}

TEST(ImgColorTable, CopyStandardEntries)
{
    std::vector<BYTE> entries(3 * 300, 0xEE);
    EXPECT_EQ(ImgCopyStandardEntries(entries.data(), 300, IMG_TABLE_STANDARD_236), 236);
    EXPECT_EQ(entries[3 * 235], 255);
    EXPECT_EQ(entries[3 * 236], 0xEE);
    EXPECT_EQ(ImgCopyStandardEntries(entries.data(), 0, IMG_TABLE_STANDARD_236), 0);
    EXPECT_EQ(ImgCopyStandardEntries(entries.data(), 5, IMG_TABLE_GENERAL), 0);
}
