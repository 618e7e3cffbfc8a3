// Entries of the font list: adding and merging faces, the listed-name flag and the look-ups.
#include "tests/fonts/fonts_fixture.h"

#include <cstring>

namespace fonttest {
namespace {

TEST_F(ListTest, SymbolFaceAddedAgainForTextIsOneEntryCountedInBoth)
{
    ASSERT_EQ(FMAddListEntry("Symbol", "", 0x40, 1, 0, kFMSourceGdi, kFMValid), 1);
    ASSERT_EQ(FMAddListEntry("Symbol", "", 0x40, 0, 0, kFMSourceGdi, kFMValid), 1);
    ASSERT_EQ(FMAddListEntry("symbol", "", 0x40, 0, 0, kFMSourceGdi, kFMValid), 1);
    EXPECT_EQ(fmState().total, 1);
    EXPECT_EQ(fmState().symbolCount, 1);
    EXPECT_EQ(fmState().textCount, 1);
    EXPECT_EQ(entry(0).flags, kFMEntrySymbol | kFMEntryText);
}

TEST_F(ListTest, MergeRulesOfTheSources)
{
    // A GDI face, then the same face from the type manager: it takes the entry over and adds
    // its styles; a later GDI report changes neither.
    ASSERT_EQ(FMAddListEntry("Garamond", "", 0x40, 0, 0, kFMSourceGdi, kFMValid), 1);
    ASSERT_EQ(FMAddListEntry("GARAMOND", "", 0x1000 | kFMUnderlineSingle, 0, 1, kFMSourceTypeManager, kFMValid), 1);
    FMListEntry merged = entry(0);
    EXPECT_STREQ(merged.faceName, "Garamond") << "the first name stays";
    EXPECT_EQ(merged.source, kFMSourceTypeManager);
    EXPECT_EQ(merged.styleMask, 0x1040u) << "only the 18 style bits are merged";
    EXPECT_EQ(merged.flags, kFMEntryText | kFMEntryDbcs);

    ASSERT_EQ(FMAddListEntry("Garamond", "", 0x10000, 1, 0, kFMSourceGdi, kFMUnverified), 1);
    merged = entry(0);
    EXPECT_EQ(merged.source, kFMSourceTypeManager);
    EXPECT_EQ(merged.styleMask, 0x1040u);
    EXPECT_EQ(merged.flags, kFMEntryText | kFMEntryDbcs | kFMEntrySymbol);
    EXPECT_EQ(merged.validity, kFMUnverified) << "the validity is the last report's";
    EXPECT_EQ(fmState().total, 1);
    EXPECT_EQ(fmState().textCount, 1);
    EXPECT_EQ(fmState().symbolCount, 1);
}

TEST_F(ListTest, NewEntryRecordsWhatWasGiven)
{
    ASSERT_EQ(FMAddListEntry("A Rather Long Face Name That Goes On", "Second name is too long", 0x1000,
                             0, 1, kFMSourceGdi, kFMUnverified),
              1);
    FMListEntry added = entry(0);
    EXPECT_STREQ(added.faceName, "A Rather Long Face Name That Go");
    EXPECT_STREQ(added.secondName, "Second name is ");
    EXPECT_EQ(added.styleMask, 0x1000u);
    EXPECT_EQ(added.validity, kFMUnverified);
    EXPECT_EQ(added.flags, kFMEntryText | kFMEntryDbcs);
}

TEST_F(ListTest, ListedNamesAreMatchedAsPrefixesIgnoringCase)
{
    struct Case {
        const char* face;
        bool listed;
    } cases[] = {
        {"Noto Color Emoji", true},
        {"noto color emoji", true},
        {"Font Awesome 6 Free", true},
        {"@MS Mincho", true},
        {"cmex10", true},
        {"MathJax_Main", true},
        {"Noto Sans", false},
        {"Noto Color", false},
        {"DejaVu Sans", false},
        {"Liberation Serif", false},
        {"Awesome Font", false},
    };
    for (const Case& c : cases)
        ASSERT_EQ(FMAddListEntry(c.face, "", 0x40, 0, 0, kFMSourceGdi, kFMValid), 1) << c.face;
    FontNumber font = 0;
    for (const Case& c : cases) {
        // Faces equal but for case share one entry.
        FontNumber number = -1;
        if (FMFindFontNumber(c.face, &number, nullptr) == 0)
            continue;
        EXPECT_EQ((entry(number).flags & kFMEntryListedName) != 0, c.listed) << c.face;
        ++font;
    }
    EXPECT_EQ(font, 10);
}

TEST_F(ListTest, FindRequestedFontIgnoresCaseAndNeedsOneStyleOfTheFont)
{
    ASSERT_EQ(FMAddListEntry("Sans", "", 0x40 | 0x1000, 0, 0, kFMSourceGdi, kFMValid), 1);
    ASSERT_EQ(FMAddListEntry("Serif", "", 0x40, 0, 0, kFMSourceGdi, kFMValid), 1);
    struct Case {
        const char* face;
        uint32_t style;
        FontNumber font;
    } cases[] = {
        {"Serif", 0x40, 1},
        {"SERIF", 0x40 | kFMUnderlineSingle, 1},
        {"sans", 0x1000, 0},
        {"Sans", 0x1040, -1},  // more than one style
        {"Serif", 0x1000, -1}, // a style the face lacks
        {"Serif", 0, -1},
        {"Mono", 0x40, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FMFindRequestedFont(c.face, c.style), c.font) << c.face << " " << std::hex << c.style;
    EXPECT_EQ(FMFindRequestedFont(nullptr, 0x40), -1);
}

TEST_F(ListTest, FindFontNumberGivesTheDefaultWhenAbsent)
{
    ASSERT_EQ(FMAddListEntry("Sans", "", 0x40 | 0x1000, 0, 0, kFMSourceGdi, kFMValid), 1);
    ASSERT_EQ(FMAddListEntry("Serif", "", 0x80, 0, 0, kFMSourceGdi, kFMValid), 1);
    ASSERT_EQ(FMSetDefaultFont(1, 0x80), 1);
    FontNumber font = -1;
    uint32_t mask = 0;
    EXPECT_EQ(FMFindFontNumber("Sans", &font, &mask), 1);
    EXPECT_EQ(font, 0);
    EXPECT_EQ(mask, 0x1040u);
    EXPECT_EQ(FMFindFontNumber("sans", &font, &mask), 0);
    EXPECT_EQ(font, 1);
    EXPECT_EQ(mask, 0x80u);
    EXPECT_EQ(FMFindFontNumber(nullptr, &font, nullptr), 0);
    EXPECT_EQ(font, 1);
}

TEST_F(ListTest, VerticalTwinsOfDoubleByteFaces)
{
    ASSERT_EQ(FMAddListEntry("Mincho", "", 0x40, 0, 1, kFMSourceGdi, kFMValid), 1);  // 0
    ASSERT_EQ(FMAddListEntry("@Mincho", "", 0x40, 0, 1, kFMSourceGdi, kFMValid), 1); // 1
    ASSERT_EQ(FMAddListEntry("Gothic", "", 0x40, 0, 1, kFMSourceGdi, kFMValid), 1);  // 2
    ASSERT_EQ(FMAddListEntry("Latin", "", 0x40, 0, 0, kFMSourceGdi, kFMValid), 1);   // 3
    ASSERT_EQ(FMAddListEntry("@Latin", "", 0x40, 0, 0, kFMSourceGdi, kFMValid), 1);  // 4
    ASSERT_EQ(FMAddListEntry("@Lone", "", 0x40, 0, 1, kFMSourceGdi, kFMValid), 1);   // 5
    struct Case {
        FontNumber font;
        int vertical;
        FontNumber twin;
    } cases[] = {
        {0, 1, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 1},
        {2, 1, 2},  // no twin
        {3, 1, 3},  // only double-byte faces have twins
        {5, 0, 5},
        {9, 1, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FMFindVerticalTwin(c.font, c.vertical), c.twin) << c.font << " " << c.vertical;
        EXPECT_EQ(FMGetVerticalTwin(c.font, c.vertical), c.twin) << c.font << " " << c.vertical;
    }
    EXPECT_EQ(FMIsDbcsFont(0), 1);
    EXPECT_EQ(FMIsDbcsFont(3), 0);
    EXPECT_EQ(FMIsDbcsFont(-1), 0);
}

TEST_F(ListTest, ValidAndVerifiedNumbers)
{
    EXPECT_EQ(FMIsValidFontNumber(0), 0);
    ASSERT_EQ(FMAddListEntry("Sans", "", 0x40, 0, 0, kFMSourceGdi, kFMValid), 1);
    ASSERT_EQ(FMAddListEntry("Serif", "", 0x40, 0, 0, kFMSourceGdi, kFMUnverified), 1);
    EXPECT_EQ(FMIsValidFontNumber(-1), 0);
    EXPECT_EQ(FMIsValidFontNumber(1), 1);
    EXPECT_EQ(FMIsValidFontNumber(2), 0);
    EXPECT_EQ(FMIsVerifiedFont(0), 1);
    EXPECT_EQ(FMIsVerifiedFont(1), 0);
    EXPECT_EQ(FMMarkFontsUnverified(), 1);
    EXPECT_EQ(FMIsVerifiedFont(0), 0);
    EXPECT_EQ(FMGetEntryStyles(1, nullptr), 1);
    EXPECT_EQ(FMGetEntryStyles(2, nullptr), 0);
}

} // namespace
} // namespace fonttest
