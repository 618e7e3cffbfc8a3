// Palettes of named colours: the user palette's editing operations, finding colours, display
// names of the libraries, the library store and the temporary palette.
#include "tests/colour/palette_fixture.h"

#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"

using namespace colourtest;

namespace {

class PaletteEditTest : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        m_context = create();
        ASSERT_NE(m_context, nullptr);
        ASSERT_TRUE(PalNewUserPalette(m_context, path("EDIT.CPL").c_str()));
        takeMessages();
        // Forget the creation's message about the missing user palette.
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
    // Appends grey levels named "g<level>".
    void fill(std::initializer_list<int> levels)
    {
        for (int level : levels) {
            ColorValue colour = grey(level);
            ASSERT_GE(PalAppendEntry(m_context, &colour, ("g" + std::to_string(level)).c_str()), 0);
        }
        takeMessages();
    }
    std::string names()
    {
        std::string text;
        for (int i = 0; i < PalGetCount(m_context, PalTypeUser); ++i)
            text += (i ? "," : "") + entryName(m_context, PalTypeUser, i);
        return text;
    }
    // A library file of the given type in the data folder.
    void writeLibrary(const std::string& file, const std::string& bytes)
    {
        testing_support::WriteHostFile(dataFolder() + "/" + file, bytes);
    }

    ColorContext* m_context = nullptr;
};

TEST_F(PaletteEditTest, AppendInsertDeleteAndMove)
{
    ColorValue red = rgb(255, 0, 0);
    EXPECT_EQ(PalAppendEntry(m_context, &red, "Red"), 0);
    EXPECT_EQ(changedMessages(), 1);
    EXPECT_TRUE(m_context->userPalette.modified);
    EXPECT_TRUE(m_context->userPalette.needsRedraw);
    fill({10, 20, 30, 40});
    EXPECT_EQ(names(), "Red,g10,g20,g30,g40");

    ColorValue blue = rgb(0, 0, 255);
    EXPECT_EQ(PalInsertEntry(m_context, &blue, "Blue", 1), 1);
    EXPECT_EQ(changedMessages(), 0);
    EXPECT_EQ(names(), "Red,Blue,g10,g20,g30,g40");
    EXPECT_EQ(PalInsertEntry(m_context, &blue, "Bad", 6), 0);
    EXPECT_EQ(PalInsertEntry(m_context, &blue, "Bad", -1), 0);

    EXPECT_TRUE(PalMoveEntry(m_context, 0, 4));
    EXPECT_EQ(names(), "Blue,g10,g20,g30,Red,g40");
    EXPECT_TRUE(PalMoveEntry(m_context, 5, 0));
    EXPECT_EQ(names(), "g40,Blue,g10,g20,g30,Red");
    EXPECT_EQ(changedMessages(), 2);
    EXPECT_FALSE(PalMoveEntry(m_context, 0, 6));
    EXPECT_FALSE(PalMoveEntry(m_context, -1, 0));

    // Deleting answers the entry that now follows, or the new last one.
    EXPECT_EQ(PalDeleteEntry(m_context, 5), 4);
    EXPECT_EQ(PalDeleteEntry(m_context, 1), 1);
    EXPECT_EQ(names(), "g40,g10,g20,g30");
    EXPECT_EQ(changedMessages(), 2);
    EXPECT_EQ(PalDeleteEntry(m_context, 4), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PalDeleteEntry(m_context, 0), i < 3 ? 0 : -1);
    EXPECT_EQ(PalGetCount(m_context, PalTypeUser), 0);
    // Nothing left to delete: the count never goes below zero.
    EXPECT_EQ(PalDeleteEntry(m_context, 0), -1);
    EXPECT_EQ(PalGetCount(m_context, PalTypeUser), 0);
}

TEST_F(PaletteEditTest, FullPaletteReplacesItsLastEntry)
{
    for (int i = 0; i < PAL_USER_MAX; ++i) {
        ColorValue colour = rgb(i & 0xFF, i >> 8, 1);
        ASSERT_EQ(PalAppendEntry(m_context, &colour, "c"), i);
    }
    ColorValue last = rgb(7, 7, 7);
    EXPECT_EQ(PalAppendEntry(m_context, &last, "Last"), PAL_USER_MAX - 1);
    EXPECT_EQ(PalGetCount(m_context, PalTypeUser), PAL_USER_MAX);
    EXPECT_EQ(entryName(m_context, PalTypeUser, PAL_USER_MAX - 1), "Last");
    EXPECT_EQ(entryColour(m_context, PalTypeUser, PAL_USER_MAX - 1), last);
    EXPECT_EQ(entryColour(m_context, PalTypeUser, PAL_USER_MAX - 2), rgb((PAL_USER_MAX - 2) & 0xFF, (PAL_USER_MAX - 2) >> 8, 1));
}

TEST_F(PaletteEditTest, LongNamesAreCutTo31Characters)
{
    std::string longName(40, 'n');
    ColorValue colour = grey(1);
    EXPECT_EQ(PalAppendEntry(m_context, &colour, longName.c_str()), 0);
    EXPECT_EQ(entryName(m_context, PalTypeUser, 0), longName.substr(0, 31));
    ColorValue other = grey(2);
    EXPECT_EQ(PalSetEntry(m_context, 0, &other, (longName + "x").c_str()), 0);
    EXPECT_EQ(entryName(m_context, PalTypeUser, 0), longName.substr(0, 31));
}

TEST_F(PaletteEditTest, SetEntryChangesColourOrRenames)
{
    fill({10, 20, 10});
    // A new colour takes the name along.
    ColorValue colour = rgb(1, 2, 3);
    colour.paletteType = 9;
    EXPECT_EQ(PalSetEntry(m_context, 0, &colour, "Dust"), 0);
    EXPECT_EQ(colour.paletteType, ClrPaletteUser);
    EXPECT_EQ(entryColour(m_context, PalTypeUser, 0), rgb(1, 2, 3));
    EXPECT_EQ(names(), "Dust,g20,g10");
    EXPECT_EQ(changedMessages(), 1);

    // The name of another entry of a different colour may be taken.
    EXPECT_EQ(PalSetEntry(m_context, 1, nullptr, "Dust"), 1);
    EXPECT_EQ(names(), "Dust,Dust,g10");
    EXPECT_EQ(changedMessages(), 1);

    // Not the name of another entry of the same colour: a message, and the old name stays.
    ColorValue g10 = grey(10);
    EXPECT_EQ(PalSetEntry(m_context, 1, &g10, "g20"), 1); // colour change to grey 10
    takeMessages();
    m_context->userPalette.modified = FALSE;
    EXPECT_EQ(PalSetEntry(m_context, 2, nullptr, "g20"), 2);
    EXPECT_EQ(names(), "Dust,g20,g10");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "Another colour has that name");
    EXPECT_FALSE(m_context->userPalette.modified);
    EXPECT_EQ(changedMessages(), 0);

    // Its own name again changes nothing.
    EXPECT_EQ(PalSetEntry(m_context, 2, nullptr, "g10"), 2);
    EXPECT_EQ(changedMessages(), 0);

    // At or past the count the colour is appended, named after its ink or the default.
    ColorValue ink = spot(185, 100);
    EXPECT_EQ(PalSetEntry(m_context, 10, &ink, nullptr), 3);
    EXPECT_EQ(entryName(m_context, PalTypeUser, 3), "PANTONE 185 CV");
    EXPECT_EQ(PalSetEntry(m_context, -1, &ink, "x"), -1);
    EXPECT_EQ(PalSetEntry(m_context, 10, nullptr, "x"), -1);
}

TEST_F(PaletteEditTest, FindingColours)
{
    fill({10, 20, 10});
    ColorValue g10 = grey(10);
    char name[PAL_DISPLAY_NAME_SIZE] = {};
    EXPECT_EQ(PalFindColor(m_context, PalTypeUser, &g10, name, sizeof name), 0);
    EXPECT_STREQ(name, "g10");
    ColorValue g30 = grey(30);
    EXPECT_EQ(PalFindColor(m_context, PalTypeUser, &g30, nullptr, 0), -1);
    ASSERT_TRUE(PalSetEntry(m_context, 2, nullptr, "Second"));
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"g10", 0}, {"G10", 0}, {"second", 2}, {"g20", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(PalFindColorAndName(m_context, PalTypeUser, &g10, c.name), c.index) << c.name;

    // Default names: an ink's name, the first equal entry's name, else the default text.
    ColorValue ink = spot(185, 40);
    EXPECT_STREQ(PalGetDefaultName(m_context, PalTypeUser, &ink), "PANTONE 185 CV");
    EXPECT_STREQ(PalGetDefaultName(m_context, PalTypeUser, &g10), "g10");
    EXPECT_STREQ(PalGetDefaultName(m_context, PalTypeUser, &g30), "Unnamed");
    EXPECT_STREQ(PalGetInkName(0), "No ink");
}

TEST_F(PaletteEditTest, LibraryEntriesCarryTheirTypeAndPrefix)
{
    writeLibrary("LIB7.CPL", paletteFile(0xCCCC, 2, fixedEntry(rgb(1, 1, 1), "Seven Alpha") +
                                                          fixedEntry(rgb(2, 2, 2), "Beta")));
    EXPECT_EQ(PalGetCount(m_context, 7), 2);
    ColorValue colour = {};
    char name[PAL_DISPLAY_NAME_SIZE] = {};
    ASSERT_TRUE(PalGetEntry(m_context, 7, 0, &colour, name, sizeof name));
    EXPECT_EQ(colour.paletteType, 7);
    // The stored name repeated the prefix: it shows once.
    EXPECT_STREQ(name, "Seven Alpha");
    EXPECT_EQ(entryName(m_context, 7, 1), "Seven Beta");
    EXPECT_FALSE(PalGetEntry(m_context, 7, 2, &colour, name, sizeof name));
    EXPECT_FALSE(PalGetEntry(m_context, 7, -1, &colour, name, sizeof name));
    ColorValue beta = rgb(2, 2, 2);
    EXPECT_EQ(PalFindColorAndName(m_context, 7, &beta, "seven beta"), 1);
    EXPECT_EQ(PalFindColorAndName(m_context, 7, &beta, "beta"), -1);

    // Only one library is held: asking for 8 replaces 7, asking for 8 again reads nothing.
    writeLibrary("LIB8.CPL", paletteFile(0xDCCC, 1, namedEntry(rgb(3, 3, 3), "Gamma")));
    EXPECT_EQ(PalGetCount(m_context, 8), 1);
    EXPECT_EQ(entryName(m_context, 8, 0), "Eight Gamma");
    writeLibrary("LIB8.CPL", paletteFile(0xDCCC, 0, ""));
    EXPECT_EQ(PalGetCount(m_context, 8), 1);
    EXPECT_EQ(PalGetCount(m_context, 7), 2);
    EXPECT_EQ(PalGetCount(m_context, 12), 0);
    EXPECT_EQ(PalGetCount(m_context, 0), 0);

    // The display name needs both texts and fits the buffer.
    char small[8] = "x";
    PalMakeEntryName(small, sizeof small, "Alpha", 1);
    EXPECT_STREQ(small, "One Alp");
    PalMakeEntryName(small, sizeof small, nullptr, 1);
    EXPECT_STREQ(small, "One Alp");
    PalMakeEntryName(small, sizeof small, "Alpha", 5);
    EXPECT_STREQ(small, "Alpha");
}

TEST_F(PaletteEditTest, MissingLibraryGivesAnEmptyStoreOfItsType)
{
    EXPECT_EQ(PalGetCount(m_context, 9), 0);
    EXPECT_EQ(m_context->libraryPalette.type, 9u);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("LIB9.CPL"), std::string::npos);
    // Held now: no second message.
    EXPECT_EQ(PalGetCount(m_context, 9), 0);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(PaletteEditTest, InkPaletteHoldsEveryInk)
{
    ASSERT_TRUE(PalBuildInkPalette(m_context));
    ASSERT_EQ(PalGetCount(m_context, PalTypeInks), ClrGetInkCount());
    ASSERT_GT(ClrGetInkCount(), 1);
    ColorValue first = {};
    ASSERT_TRUE(ClrGetInkByPosition(1, &first));
    ColorValue colour = entryColour(m_context, PalTypeInks, 1);
    EXPECT_EQ(colour.model, ClrModelSpot);
    EXPECT_EQ(colour.paletteType, PalTypeInks);
    char name[64];
    ClrGetInkName(first.comp[0] | first.comp[1] << 8, name, sizeof name);
    EXPECT_EQ(entryName(m_context, PalTypeInks, 1), name);
}

TEST_F(PaletteEditTest, TemporaryAndExtraPalettes)
{
    ColorValue colours[2] = {rgb(1, 0, 0), rgb(0, 1, 0)};
    EXPECT_EQ(PalAppendTemporary(m_context, colours, 2), 2);
    EXPECT_EQ(PalAppendTemporary(m_context, colours, 1), 3);
    EXPECT_EQ(PalGetCount(m_context, PalTypeTemporary), 3);
    EXPECT_EQ(entryName(m_context, PalTypeTemporary, 2), "\\");
    EXPECT_EQ(entryColour(m_context, PalTypeTemporary, 1), rgb(0, 1, 0));
    EXPECT_EQ(PalAppendTemporary(m_context, colours, 0), 0);

    // An empty extra palette reads the user palette's entries.
    fill({5});
    PaletteEntry* entries = PalLockEntries(m_context, PalTypeExtra, 0);
    ASSERT_NE(entries, nullptr);
    EXPECT_STREQ(entries->name, "g5");
    EXPECT_EQ(PalGetCount(m_context, PalTypeExtra), 0);
    EXPECT_EQ(PalLockEntries(m_context, 0, 0), entries);

    PalResetStores(m_context);
    EXPECT_EQ(PalGetCount(m_context, PalTypeTemporary), 0);
    EXPECT_EQ(m_context->extraPalette.type, static_cast<DWORD>(PalTypeExtra));
    EXPECT_EQ(PalGetCount(m_context, PalTypeUser), 1);
}

} // namespace
