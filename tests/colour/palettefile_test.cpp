// Palette files: the binary form written and read back byte for byte, damaged binary files,
// the CMYK and ink text palettes, recognising palette files, and saving safely.
#include "tests/colour/palette_fixture.h"

#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"

#include <filesystem>
#include <strings.h>

using namespace colourtest;

namespace {

class PaletteFileTest : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        m_context = create();
        ASSERT_NE(m_context, nullptr);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
    // Loads a file of the test's folder as the user palette (by its extension).
    BOOL load(const std::string& name, const std::string& bytes)
    {
        testing_support::WriteHostFile(m_folder + "/" + name, bytes);
        return PalLoadUserPalette(m_context, path(name).c_str(), 0);
    }
    int count() { return PalGetCount(m_context, PalTypeUser); }

    ColorContext* m_context = nullptr;
};

TEST_F(PaletteFileTest, SavedPaletteHasExactBytesAndReadsBack)
{
    ASSERT_TRUE(PalNewUserPalette(m_context, path("SAVED.CPL").c_str()));
    ASSERT_TRUE(PalSaveUserPalette(m_context));
    EXPECT_EQ(testing_support::ReadHostFile(m_folder + "/SAVED.CPL"), std::string("\xCC\xDC\x00\x00", 4));

    ColorValue a = rgb(10, 20, 30), b = spot(185, 40), c = cmyk(1, 2, 3, 4);
    ASSERT_EQ(PalAppendEntry(m_context, &a, "Navy"), 0);
    ASSERT_EQ(PalAppendEntry(m_context, &b, ""), 1);
    ASSERT_EQ(PalAppendEntry(m_context, &c, std::string(31, 'z').c_str()), 2);
    ASSERT_TRUE(m_context->userPalette.modified);
    ASSERT_TRUE(PalSaveUserPalette(m_context));
    EXPECT_FALSE(m_context->userPalette.modified);
    std::string expected = std::string("\xCC\xDC\x03\x00", 4) +
                           std::string("\x05\x00\x05\x00\x00\x00\x00\x00\x1e\x14\x0a\x00", 12) + "\x04Navy" +
                           std::string("\x01\x00\x03\x00\x00\x00\x00\x00\xb9\x00\x28\x00", 12) + std::string(1, '\0') +
                           std::string("\x02\x00\x05\x00\x00\x00\x00\x00\x01\x02\x03\x04", 12) + "\x1f" +
                           std::string(31, 'z');
    EXPECT_EQ(testing_support::ReadHostFile(m_folder + "/SAVED.CPL"), expected);
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/SAVED.CPL.tmp"));
    // The configuration names the saved file.
    EXPECT_EQ(strcasecmp(userPaletteSetting().c_str(), path("SAVED.CPL").c_str()), 0) << userPaletteSetting();

    ASSERT_TRUE(PalNewUserPalette(m_context, nullptr));
    ASSERT_TRUE(PalLoadUserPalette(m_context, path("SAVED.CPL").c_str(), 0));
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(entryColour(m_context, PalTypeUser, 0), a);
    EXPECT_EQ(entryColour(m_context, PalTypeUser, 1), b);
    EXPECT_EQ(entryColour(m_context, PalTypeUser, 2), c);
    EXPECT_EQ(entryName(m_context, PalTypeUser, 0), "Navy");
    EXPECT_EQ(entryName(m_context, PalTypeUser, 1), "");
    EXPECT_EQ(entryName(m_context, PalTypeUser, 2), std::string(31, 'z'));
    EXPECT_FALSE(m_context->userPalette.modified);
    EXPECT_TRUE(m_context->userPalette.loadResult);
    // Room for the spare entry: appending after a load writes inside the block.
    EXPECT_EQ(PalAppendEntry(m_context, &a, "Again"), 3);
}

TEST_F(PaletteFileTest, FixedEntryFilesAreRead)
{
    EXPECT_TRUE(load("FIXED.CPL", paletteFile(0xCCCC, 2, fixedEntry(grey(5), "Five") +
                                                              fixedEntry(grey(6), std::string(32, 'q')))));
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(entryName(m_context, PalTypeUser, 0), "Five");
    // A name without its terminator is cut to 31 characters.
    EXPECT_EQ(entryName(m_context, PalTypeUser, 1), std::string(31, 'q'));
    EXPECT_EQ(entryColour(m_context, PalTypeUser, 1), grey(6));
}

TEST_F(PaletteFileTest, DamagedBinaryFiles)
{
    std::string one = namedEntry(grey(1), "One");
    std::string two = namedEntry(grey(2), "Two");
    struct Case {
        const char* defect;
        std::string bytes;
        BOOL result;
        int count;
        std::string lastName;
    } cases[] = {
        {"empty file", "", TRUE, 0, ""},
        {"unknown header word", paletteFile(0x1234, 2, one + two), TRUE, 0, ""},
        {"header without count", std::string("\xCC\xDC", 2), FALSE, 0, ""},
        {"count beyond the entries", paletteFile(0xDCCC, 5, one + two), FALSE, 2, "Two"},
        {"entry cut in its colour", paletteFile(0xDCCC, 2, one + two.substr(0, 7)), FALSE, 1, "One"},
        {"entry cut in its name", paletteFile(0xDCCC, 2, one + two.substr(0, 14)), FALSE, 1, "One"},
        {"entry without its length byte", paletteFile(0xDCCC, 2, one + two.substr(0, 12)), FALSE, 1, "One"},
        {"fixed entry cut short", paletteFile(0xCCCC, 2, fixedEntry(grey(1), "One") + std::string(20, 'x')), FALSE,
         1, "One"},
        {"name of 200 characters", paletteFile(0xDCCC, 2, namedEntry(grey(1), std::string(200, 'L')) + two), TRUE, 2,
         "Two"},
        {"largest count", paletteFile(0xDCCC, 0xFFFF, one), FALSE, 1, "One"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(PalNewUserPalette(m_context, nullptr));
        EXPECT_EQ(load("DAMAGED.CPL", c.bytes), c.result) << c.defect;
        ASSERT_EQ(count(), c.count) << c.defect;
        if (c.count > 0) {
            EXPECT_EQ(entryName(m_context, PalTypeUser, c.count - 1), c.lastName) << c.defect;
        }
        EXPECT_TRUE(boxes().empty()) << c.defect;
    }
    EXPECT_EQ(entryName(m_context, PalTypeUser, 0), "One");
}

TEST_F(PaletteFileTest, UserPaletteIsBoundedWhenRead)
{
    std::string entries;
    for (int i = 0; i < PAL_USER_MAX + 10; ++i)
        entries += namedEntry(grey(i & 0xFF), "e");
    EXPECT_TRUE(load("BIG.CPL", paletteFile(0xDCCC, PAL_USER_MAX + 10, entries)));
    EXPECT_EQ(count(), PAL_USER_MAX);
}

TEST_F(PaletteFileTest, CmykTextPalette)
{
    std::string text = "\"Sky\" 100, 20, 0, 0\r\n"
                       "\"   \" 1 2 3 4\n"
                       "\"Minus\" -5 0 0 0\n"
                       "no name 1 2 3 4\n"
                       "\"Short\" 1 2 3\n"
                       "\"Over\" 150 0 0 255\n"
                       "\"" + std::string(40, 'N') + "\" 1 1 1 1\n" +
                       std::string(78, ' ') + "\"Cut\" 1 2 3 4\n"
                       "\"Last\" 9 9 9 9";
    EXPECT_TRUE(load("COLOURS.CMY", text));
    ASSERT_EQ(count(), 5);
    struct Expect {
        const char* name;
        ColorValue colour;
    } expected[] = {{"Sky", cmyk(100, 20, 0, 0)},
                    {"Minus", cmyk(5, 0, 0, 0)},
                    {"Over", cmyk(100, 0, 0, 100)},
                    {"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", cmyk(1, 1, 1, 1)},
                    {"Last", cmyk(9, 9, 9, 9)}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(entryName(m_context, PalTypeUser, i), expected[i].name) << i;
        EXPECT_EQ(entryColour(m_context, PalTypeUser, i), expected[i].colour) << i;
    }
    EXPECT_FALSE(m_context->userPalette.modified);
    // A text palette is never written over.
    ColorValue colour = grey(1);
    ASSERT_EQ(PalAppendEntry(m_context, &colour, "New"), 5);
    EXPECT_TRUE(PalSaveUserPalette(m_context));
    EXPECT_EQ(testing_support::ReadHostFile(m_folder + "/COLOURS.CMY"), text);
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/COLOURS.CMY.tmp"));
    // Reloading from the palette's own path reads the file again.
    EXPECT_TRUE(PalLoadUserPalette(m_context, m_context->userPalette.path, 0));
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(std::string(m_context->userPalette.path), path("COLOURS.CMY"));
    EXPECT_TRUE(PalLoad(m_context, PalTypeUser, nullptr));
    EXPECT_EQ(count(), 5);
}

TEST_F(PaletteFileTest, InkTextPalette)
{
    std::string text = "U 100 50 0 0 50\n"
                       "  P 0 40\n"
                       "P 185 60\n"
                       "P 7\n"
                       "X 1 2\n"
                       "U 1 2 3 4\n";
    testing_support::WriteHostFile(m_folder + "/INKS.INK", text);
    EXPECT_TRUE(PalLoadUserPalette(m_context, path("INKS.INK").c_str(), 0));
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(entryColour(m_context, PalTypeUser, 0), cmyk(50, 25, 0, 0));
    EXPECT_EQ(entryName(m_context, PalTypeUser, 0), "");
    EXPECT_EQ(entryColour(m_context, PalTypeUser, 1), cmyk(0, 0, 0, 40));
    EXPECT_EQ(entryName(m_context, PalTypeUser, 1), "No ink");
    ColorValue ink = spot(185, 60);
    EXPECT_EQ(entryColour(m_context, PalTypeUser, 2), ink);
    EXPECT_EQ(entryName(m_context, PalTypeUser, 2), "PANTONE 185 CV");
    EXPECT_FALSE(m_context->userPalette.modified);

    // The kind can be given whatever the extension.
    testing_support::WriteHostFile(m_folder + "/PLAIN.TXT", "U 100 100 100 100 10\n");
    EXPECT_TRUE(PalLoadUserPalette(m_context, path("PLAIN.TXT").c_str(), 1));
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(entryColour(m_context, PalTypeUser, 0), cmyk(10, 10, 10, 10));
    // Saving never writes the binary form over the text file it came from.
    m_context->userPalette.modified = TRUE;
    EXPECT_TRUE(PalSaveUserPalette(m_context));
    EXPECT_EQ(testing_support::ReadHostFile(m_folder + "/PLAIN.TXT"), "U 100 100 100 100 10\n");
}

TEST_F(PaletteFileTest, TextPalettesStopAtTheUserPaletteLimit)
{
    std::string cmykText, inkText;
    for (int i = 0; i < 4000; ++i) {
        cmykText += "\"c\" 1 2 3 4\n";
        inkText += "U 1 2 3 4 100\n";
    }
    EXPECT_TRUE(load("MANY.CMY", cmykText));
    EXPECT_EQ(count(), PAL_USER_MAX);
    EXPECT_TRUE(load("MANY.INK", inkText));
    EXPECT_EQ(count(), PAL_USER_MAX);
}

// Damaged files of each kind, made from a good one by a fixed pseudo-random sequence of cuts and
// overwritten bytes, read as far as they go: the palette stays within its bounds, every entry
// and name reads back, and reading never writes the file (run with the sanitizers to see that
// nothing is read out of bounds).
TEST_F(PaletteFileTest, MutatedFilesOfEveryKindStayWithinBounds)
{
    const std::string binary = paletteFile(0xDCCC, 3, namedEntry(grey(1), "One") + namedEntry(spot(185, 40), "") +
                                                           namedEntry(cmyk(1, 2, 3, 4), std::string(31, 'z')));
    struct Seed {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"MUTATED.CPL", binary},
        {"MUTATED.CMY", "\"Sky\" 100, 20, 0, 0\r\n\"Minus\" -5 0 0 0\n\"Last\" 9 9 9 9\n"},
        {"MUTATED.INK", "U 100 50 0 0 50\nP 185 60\n  P 0 40\nU 1 2 3 4 100\n"},
    };
    const char noise[] = {'\0', '\xff', '"', ' ', '\n', '9', '-', 'P', 'U', '\xcc', '\xdc', '\x7f'};
    uint32_t state = 1;
    auto next = [&state]() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    };
    for (const Seed& seed : seeds) {
        for (int round = 0; round < 200; ++round) {
            std::string bytes = seed.bytes;
            for (int n = next() % 4; n >= 0 && !bytes.empty(); --n)
                bytes[next() % bytes.size()] = noise[next() % sizeof noise];
            if (next() % 3 == 0)
                bytes.resize(next() % (bytes.size() + 1));
            ASSERT_TRUE(PalNewUserPalette(m_context, nullptr));
            (void)load(seed.name, bytes);
            ASSERT_LE(count(), PAL_USER_MAX) << seed.name << " " << round;
            for (int i = 0; i < count(); ++i)
                ASSERT_LE(entryName(m_context, PalTypeUser, i).size(), 31u) << seed.name << " " << round;
            ASSERT_EQ(testing_support::ReadHostFile(m_folder + "/" + seed.name), bytes) << seed.name << " " << round;
        }
    }
}

TEST_F(PaletteFileTest, UnopenableTextPaletteKeepsThePaletteAndItsPath)
{
    ASSERT_TRUE(load("KEEP.CPL", paletteFile(0xDCCC, 1, namedEntry(grey(3), "Three"))));
    for (int kind : {0, 1, 2}) {
        const char* missing = kind == 1 ? "GONE.TXT" : kind == 2 ? "GONE.TXT" : "GONE.CMY";
        EXPECT_FALSE(PalLoadUserPalette(m_context, path(missing).c_str(), kind)) << kind;
        EXPECT_EQ(std::string(m_context->userPalette.path), path("KEEP.CPL")) << kind;
        ASSERT_EQ(count(), 1);
        EXPECT_EQ(entryName(m_context, PalTypeUser, 0), "Three");
    }
    EXPECT_EQ(boxes().size(), 3u);
    // An unopenable binary palette is a new empty palette of that name.
    EXPECT_FALSE(PalLoadUserPalette(m_context, path("NEW.CPL").c_str(), 0));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(std::string(m_context->userPalette.path), path("NEW.CPL"));
}

TEST_F(PaletteFileTest, FailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(PalNewUserPalette(m_context, path("NOFOLDER/X.CPL").c_str()));
    EXPECT_FALSE(PalSaveUserPalette(m_context));
    EXPECT_EQ(boxes().size(), 1u);

    // The target cannot be replaced: the old one stays, and no temporary file is left.
    std::filesystem::create_directories(m_folder + "/TAKEN.CPL/inside");
    ASSERT_TRUE(PalNewUserPalette(m_context, path("TAKEN.CPL").c_str()));
    ColorValue colour = grey(1);
    ASSERT_EQ(PalAppendEntry(m_context, &colour, "x"), 0);
    EXPECT_FALSE(PalSaveUserPalette(m_context));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder + "/TAKEN.CPL/inside"));
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/TAKEN.CPL.tmp"));
    EXPECT_TRUE(m_context->userPalette.modified);
}

TEST_F(PaletteFileTest, RecognisingPaletteFiles)
{
    struct Case {
        const char* defect;
        std::string bytes;
        int kind;
        BOOL result;
    } cases[] = {
        {"names header", std::string("\xCC\xDC\x00\x00", 4), 0, TRUE},
        {"fixed header", std::string("\xCC\xCC", 2), 0, TRUE},
        {"other header", std::string("\xCC\xDD\x00\x00", 4), 0, FALSE},
        {"one byte", std::string("\xCC", 1), 0, FALSE},
        {"cmyk line", "\"Sky\" 1 2 3 4\nrest", 2, TRUE},
        {"cmyk blank name", "\"  \" 1 2 3 4\n", 2, FALSE},
        {"cmyk three numbers", "\"Sky\" 1 2 3\n", 2, FALSE},
        {"cmyk second line only", "\n\"Sky\" 1 2 3 4\n", 2, FALSE},
        {"ink P line", "  P 185 100\n", 1, TRUE},
        {"ink U line", "U 1 2 3 4 5\n", 1, TRUE},
        {"ink one number", "P 185\n", 1, FALSE},
        {"ink other letter", "Q 1 2\n", 1, FALSE},
        {"empty text", "", 1, FALSE},
    };
    for (const Case& c : cases) {
        testing_support::WriteHostFile(m_folder + "/probe", c.bytes);
        EXPECT_EQ(PalIsPaletteFile(path("probe").c_str(), c.kind), c.result) << c.defect;
    }
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(PalIsPaletteFile(path("absent").c_str(), 0));
    EXPECT_FALSE(PalIsPaletteFile(path("absent").c_str(), 2));
    EXPECT_FALSE(PalCheckBinaryHeader(path("absent").c_str()));
    EXPECT_EQ(boxes().size(), 3u);
}

TEST_F(PaletteFileTest, LineScanners)
{
    int a = -1, b = -1, five[5], four[4];
    char name[PAL_NAME_SIZE];
    EXPECT_TRUE(PalParseTwoNumbers("P -12,x34", &a, &b));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    EXPECT_FALSE(PalParseTwoNumbers("P 12", &a, &b));
    EXPECT_TRUE(PalParseFiveNumbers("U1 2 3 4 99999999999", five));
    EXPECT_EQ(five[4], 99999);
    EXPECT_FALSE(PalParseFiveNumbers("U 1 2 3 4", five));
    EXPECT_TRUE(PalParseQuotedNameAndFour("x \"A b\" 1 2 3 4", name, four));
    EXPECT_STREQ(name, "A b");
    EXPECT_EQ(four[3], 4);
    EXPECT_FALSE(PalParseQuotedNameAndFour("\"open 1 2 3 4", name, four));
    EXPECT_STREQ(PalFirstNonSpace(" \t P"), "P");
    EXPECT_FALSE(PalTextHasVisibleChars(" \t "));
    EXPECT_TRUE(PalTextHasVisibleChars(" . "));
}

} // namespace
