// The spot ink library: reading the ink file, names, colours, searches and the old numbering.
#include "tests/colour/colour_fixture.h"

#include "foundation/mem.h"

#include <cstring>
#include <string>

using namespace colourtest;

namespace {

class InkLibraryTest : public ColourTest {
protected:
    std::string name(int ink)
    {
        char buffer[128] = "unset";
        EXPECT_TRUE(ClrGetInkName(ink, buffer, sizeof buffer));
        return buffer;
    }
    ColorValue colour(int ink)
    {
        ColorValue out;
        ClrGetInkColor(ink, &out);
        return out;
    }
};

TEST_F(InkLibraryTest, NamesOfTheFixtureInks)
{
    struct Case {
        int ink;
        const char* name;
    } cases[] = {{185, "PANTONE 185 CV"},    {186, "PANTONE Warm Red CV"}, {300, "PANTONE 300 CV"},
                 {1, "PANTONE Process Black CV"}, {0, "No ink"}, {1000, "Ink 1000?"}, {500, "Ink 500?"},
                 {-1, "Ink -1?"}};
    for (const Case& c : cases)
        EXPECT_EQ(name(c.ink), c.name) << c.ink;
    EXPECT_EQ(ClrGetInkCount(), 4);
}

TEST_F(InkLibraryTest, ColoursAreStoredInTheirModelAndCapped)
{
    writeInks("185 255 0 0 \"185\"\n"
              "P 186 0 100 80 5 \"Warm Red\"\n"
              "7 300 1000 2\n"
              "P8 300 50 101 99999999999999999999\n");
    EXPECT_EQ(colour(185), rgb(255, 0, 0));
    EXPECT_EQ(colour(186), cmyk(0, 100, 80, 5));
    EXPECT_EQ(colour(7), rgb(255, 255, 2));
    EXPECT_EQ(colour(8), cmyk(100, 50, 100, 100));
    EXPECT_EQ(colour(9), rgb(0, 0, 0)); // absent
    EXPECT_EQ(colour(1000), rgb(0, 0, 0));
    EXPECT_EQ(colour(-5), rgb(0, 0, 0));
}

TEST_F(InkLibraryTest, LinesThatAreSkipped)
{
    writeInks("; a comment 12 1 2 3\n"
              "\n"
              "   \t  \n"
              "   5 1 2 3 \"Indented\"\n"
              "6 1 2\n"                 // too few numbers for an RGB ink
              "P 7 1 2 3\n"             // too few for a process ink
              "1000 1 2 3\n"            // ink number out of range
              "ink 9, red 10; green 11 / blue 12 \"Separators\"\n");
    EXPECT_EQ(ClrGetInkCount(), 2);
    EXPECT_EQ(name(5), "PANTONE Indented CV");
    EXPECT_FALSE(ClrInkExists(6));
    EXPECT_FALSE(ClrInkExists(7));
    EXPECT_EQ(colour(9), rgb(10, 11, 12));
    EXPECT_EQ(name(9), "PANTONE Separators CV");
}

TEST_F(InkLibraryTest, NameForms)
{
    writeInks("10 1 1 1 \"12abc\"\n"
              "11 1 1 1 \"0abc\"\n"
              "12 1 1 1 \"\"\n"
              "13 1 1 1 \"Unclosed name\n"
              "14 1 1 1 \"" + std::string(60, 'N') + "\"\n"
              "15 1 1 1 \"70000\"\n");
    EXPECT_EQ(name(10), "PANTONE 12 CV");
    EXPECT_EQ(name(11), "PANTONE 0abc CV");
    EXPECT_EQ(name(12), "PANTONE 12 CV");
    EXPECT_EQ(name(13), "PANTONE Unclosed name CV");
    EXPECT_EQ(name(14), "PANTONE " + std::string(31, 'N') + " CV");
    EXPECT_EQ(name(15), "PANTONE 4464 CV"); // the number is kept as 16 bits
    char small[10];
    EXPECT_TRUE(ClrGetInkName(14, small, sizeof small));
    EXPECT_STREQ(small, "PANTONE N");
}

TEST_F(InkLibraryTest, DuplicateNumberKeepsBothPositions)
{
    writeInks("20 1 2 3 \"First\"\n21 0 0 0\n20 4 5 6 \"Second\"\n");
    EXPECT_EQ(ClrGetInkCount(), 3);
    EXPECT_EQ(name(20), "PANTONE Second CV");
    EXPECT_EQ(colour(20), rgb(4, 5, 6));
    char buffer[64];
    EXPECT_TRUE(ClrGetInkNameByPosition(0, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "PANTONE First CV");
    EXPECT_TRUE(ClrGetInkNameByPosition(2, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "PANTONE Second CV");
    EXPECT_FALSE(ClrGetInkNameByPosition(3, buffer, sizeof buffer));
    EXPECT_FALSE(ClrGetInkNameByPosition(-1, buffer, sizeof buffer));
    ColorValue byPosition;
    EXPECT_TRUE(ClrGetInkByPosition(1, &byPosition));
    EXPECT_EQ(byPosition, spot(21, 100));
    EXPECT_FALSE(ClrGetInkByPosition(3, &byPosition));
}

TEST_F(InkLibraryTest, TheThousandAndFirstInkLineIsNotRead)
{
    // A thousand inks with names longer than a record holds still fit the table.
    std::string text;
    for (int ink = 0; ink < 1000; ++ink)
        text += std::to_string(ink) + " 1 2 3 \"" + std::string(40, 'L') + "\"\n";
    text += "5 9 9 9 \"Late\"\n";
    writeInks(text);
    EXPECT_EQ(ClrGetInkCount(), 1000);
    EXPECT_EQ(colour(5), rgb(1, 2, 3));
    EXPECT_EQ(name(999), "PANTONE " + std::string(31, 'L') + " CV");
}

TEST_F(InkLibraryTest, LongLineContinuesAsTheNextLine)
{
    writeInks(";" + std::string(126, 'x') + "9 8 7 6\n" + "33 1 2 3 \"" + std::string(200, 'y') + "\"\n");
    EXPECT_TRUE(ClrInkExists(9));
    EXPECT_EQ(colour(9), rgb(8, 7, 6));
    EXPECT_EQ(name(33), "PANTONE " + std::string(31, 'y') + " CV");
    EXPECT_EQ(ClrGetInkCount(), 2);
}

TEST_F(InkLibraryTest, BinaryJunkIsReadSafely)
{
    std::string junk;
    for (int i = 0; i < 5000; ++i)
        junk += static_cast<char>((i * 7919 + 13) & 0xFF);
    writeInks(junk);
    EXPECT_LE(ClrGetInkCount(), 1000);
    for (int ink = 0; ink < 1000; ++ink) {
        char buffer[128];
        ASSERT_TRUE(ClrGetInkName(ink, buffer, sizeof buffer));
        ASSERT_LT(std::strlen(buffer), sizeof buffer);
    }
}

TEST_F(InkLibraryTest, MissingFileShowsTheMessageAndUsesTheFallbackInk)
{
    unloadInks();
    std::remove((dataFolder() + "/inks.txt").c_str());
    EXPECT_TRUE(ClrInkExists(1));
    EXPECT_EQ(ClrGetInkCount(), 1);
    EXPECT_EQ(name(1), "PANTONE Process Black CV");
    ASSERT_EQ(boxes().size(), 1u);
    // The file is named as the host system names it.
    EXPECT_EQ(boxes()[0], "Cannot open " + dataFolder() + "/inks.txt");
}

TEST_F(InkLibraryTest, LastReleaseFreesTheTable)
{
    unloadInks();
    EXPECT_TRUE(ClrInkLibraryAcquire());
    EXPECT_TRUE(ClrInkLibraryAcquire());
    testing_support::WriteHostFile(dataFolder() + "/inks.txt", "2 1 1 1\n");
    EXPECT_TRUE(ClrInkLibraryRelease());
    EXPECT_EQ(ClrGetInkCount(), 4); // still the table loaded first
    EXPECT_TRUE(ClrInkLibraryRelease());
    EXPECT_TRUE(ClrInkLibraryRelease()); // never below 0
    EXPECT_EQ(ClrGetInkCount(), 1);      // the next query loads the file again
    EXPECT_TRUE(ClrInkExists(2));
}

TEST_F(InkLibraryTest, InkTableLayout)
{
    const BYTE* table = ClrLockInkTable();
    ASSERT_NE(table, nullptr);
    auto offset = [&](int at) {
        return table[at] | (table[at + 1] << 8) | (table[at + 2] << 16) | (table[at + 3] << 24);
    };
    EXPECT_EQ(offset(0), 8000);                     // the first ink in file order
    EXPECT_EQ(offset(4000 + 4 * 1), 8000);          // ink 1 by number
    EXPECT_EQ(offset(4), 8000 + 17 + 13);           // after "Process Black"
    EXPECT_EQ(offset(4000 + 4 * 185), 8030);
    EXPECT_EQ(offset(4000 + 4 * 2), 0);
    const BYTE* record = table + 8030;              // ink 185 with a numbered name
    EXPECT_EQ(record[0] | (record[1] << 8), 185);
    EXPECT_EQ(record[4], ClrModelRGB);
    EXPECT_EQ(record[14], 255);                     // red in the colour's byte 10
    EXPECT_EQ(record[16], 255);
    EXPECT_EQ(record[17] | (record[18] << 8), 185);
}

TEST_F(InkLibraryTest, FindInkByName)
{
    struct Case {
        const char* text;
        BOOL contains;
        int ink;
    } cases[] = {{"pantone warm red cv", FALSE, 186}, {"PANTONE 185 CV", FALSE, 185}, {"warm", FALSE, -1},
                 {"warm", TRUE, 186},                 {"PANTONE", TRUE, 1},           {"ink", TRUE, 0},
                 {"nothing like it", TRUE, -1}};
    for (const Case& c : cases) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_EQ(ClrFindInkByName(text, c.contains), c.ink) << c.text;
    }
    char text[] = "warm";
    ClrFindInkByName(text, TRUE);
    EXPECT_STREQ(text, "WARM"); // the containment test upper-cases the text in place
}

TEST_F(InkLibraryTest, InkNameMatches)
{
    struct Case {
        const char* name;
        const char* text;
        BOOL match;
    } cases[] = {{"Pantone 18-1663 tpx", "181663", TRUE}, {"Pantone 18-1663", "18-16", TRUE},
                 {"Pantone 18-1663", "1816", TRUE},       {"abc", "x", FALSE},
                 {"Warm Red", "warm r", TRUE}};
    for (const Case& c : cases) {
        char name[64], text[64];
        std::snprintf(name, sizeof name, "%s", c.name);
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_EQ(ClrInkNameMatches(name, text), c.match) << c.name << " / " << c.text;
    }
}

TEST_F(InkLibraryTest, NearestInk)
{
    struct Case {
        ColorValue colour;
        int ink;
    } cases[] = {{rgb(250, 5, 5), 185}, {rgb(10, 10, 10), 1}, {rgb(0, 0, 250), 300}, {rgb(240, 0, 40), 186}};
    for (const Case& c : cases) {
        ColorValue out;
        EXPECT_EQ(ClrFindNearestInk(&out, &c.colour), &out);
        EXPECT_EQ(out, spot(c.ink, 100)) << c.colour;
    }
    // Every number is tried, an absent ink counting as black; nothing below 765 gives ink 1.
    writeInks("5 0 0 0\n");
    ColorValue white = rgb(255, 255, 255), out;
    ClrFindNearestInk(&out, &white);
    EXPECT_EQ(out, spot(1, 100));
    ColorValue nearBlack = rgb(1, 0, 0);
    ClrFindNearestInk(&out, &nearBlack);
    EXPECT_EQ(out, spot(1, 100)); // ties go to the lower number
}

TEST_F(InkLibraryTest, OldInkNumbering)
{
    writeInks("11 1 1 1\n1 0 0 0\n");
    struct Case {
        int index;
        BOOL result;
        WORD ink;
    } cases[] = {{1, TRUE, 11}, {0, TRUE, 0}, {92, TRUE, 1}, {2, FALSE, 123}, {11, FALSE, 0},
                 {19, FALSE, 0}, {800, FALSE, 0}, {-1, FALSE, 0}};
    for (const Case& c : cases) {
        WORD out[2] = {7, 7};
        EXPECT_EQ(ClrMapOldInkIndex(c.index, out), c.result) << c.index;
        EXPECT_EQ(out[0], c.ink) << c.index;
        EXPECT_EQ(out[1], 100) << c.index;
    }
}

TEST_F(InkLibraryTest, ColourFileHelpers)
{
    std::string path = m_folder + "/helper.txt";
    FILE* file = ClrOpenColorFile(path.c_str(), CLR_FILE_WRITE | CLR_FILE_TEXT);
    ASSERT_NE(file, nullptr);
    std::fputs("abc", file);
    EXPECT_TRUE(ClrCloseColorFile(file));
    file = ClrOpenColorFile(path.c_str(), CLR_FILE_UPDATE);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(ClrCloseColorFile(file));
    EXPECT_EQ(ClrOpenColorFile((m_folder + "/absent.txt").c_str(), 0), nullptr);
    EXPECT_FALSE(ClrCloseColorFile(nullptr));
    ClrColorFileMessage(1, "palette.cpl");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "Cannot open palette.cpl");
}

} // namespace

namespace {

TEST_F(InkLibraryTest, ShippedInkLibraryLoads)
{
    std::string shipped = testing_support::ReadHostFile(std::string(VISTELLE_TEST_DATA) + "/../colour/data/spotinks.txt");
    ASSERT_FALSE(shipped.empty());
    writeInks(shipped);
    EXPECT_EQ(ClrGetInkCount(), 94);
    EXPECT_EQ(name(7), "PANTONE Warm Red CV");
    EXPECT_EQ(name(100), "PANTONE 100 CV");
    EXPECT_EQ(colour(3), cmyk(100, 0, 0, 0));
    ColorValue red = rgb(250, 0, 0), nearest;
    ClrFindNearestInk(&nearest, &red);
    EXPECT_EQ(nearest, spot(100, 100));
}

} // namespace

namespace {

TEST_F(InkLibraryTest, TableWhoseBlockWasFreedIsLoadedAgain)
{
    EXPECT_TRUE(ClrInkExists(185));
    MemTerm(); // the memory manager's last level frees every block, the ink table's too
    MemInit();
    EXPECT_TRUE(ClrInkExists(185));
    EXPECT_EQ(name(186), "PANTONE Warm Red CV");
}

// After the last level closes, handles are numbered afresh: the next block made takes the ink
// table's old handle. The library must not read that block as its table, nor free it.
TEST_F(InkLibraryTest, TableHandleGivenToAnotherBlockIsNotReadAsTheTable)
{
    EXPECT_TRUE(ClrInkExists(185));
    MemTerm();
    MemInit();
    MemHandle other = 0;
    void* bytes = nullptr;
    ASSERT_TRUE(MemAllocLocked(&other, &bytes, 64000));
    std::memset(bytes, 0x7F, 64000); // offsets far outside any table
    EXPECT_EQ(colour(185), rgb(255, 0, 0)); // the fixture's ink, from a table loaded again
    unloadInks(); // releasing the old table must leave the new block alone
    EXPECT_EQ(static_cast<BYTE*>(MemLock(other, 0))[0], 0x7F);
    EXPECT_EQ(name(186), "PANTONE Warm Red CV");
    MemFree(other);
}

} // namespace
