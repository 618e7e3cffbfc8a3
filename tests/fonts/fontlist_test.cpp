// Start-up and stop of the font manager, the default font and the queries on the list, over
// font list sources that list the faces each test names.
#include "tests/fonts/fonts_fixture.h"

#include "foundation/fndhooks.h"
#include "platform/window/winuser.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <filesystem>

namespace fonttest {
namespace {

const FakeFace kSans = {"Sans", 0x40 | 0x1000};
const FakeFace kSerif = {"Serif", 0x40 | 0x80};
const FakeFace kSymbolOnly = {"Dingbats", 0x40, true};
const FakeFace kSymbolAndText = {"Pictures", 0x40, false, true};

TEST_F(FontTest, SecondStartAndItsStopKeepTheList)
{
    ASSERT_EQ(start({kSans, kSymbolOnly}), 1);
    EXPECT_EQ(fakes().gdiRuns, 1);
    EXPECT_EQ(fakes().atmRuns, 1);

    fakes().faces = {kSerif};
    EXPECT_EQ(FMInitWithDC(nullptr), 1);
    EXPECT_EQ(fakes().gdiRuns, 1) << "a second start builds nothing";
    EXPECT_EQ(FMGetTextFontCount(), 1);

    EXPECT_EQ(FMTerm(), 1);
    EXPECT_EQ(FMGetTextFontCount(), 1) << "the matching stop keeps the list";
    EXPECT_STREQ(info(0).faceName, "Sans");

    EXPECT_EQ(FMTerm(), 1);
    EXPECT_EQ(FMGetTextFontCount(), 0);
    EXPECT_EQ(FMGetSymbolFontCount(), 0);
    FMFontInfo record;
    EXPECT_EQ(FMGetFontInfo(0, &record), 0) << "the last stop frees the list";
}

TEST_F(FontTest, StopWithoutStartLeavesTheCountAtZero)
{
    EXPECT_EQ(FMTerm(), 1);
    EXPECT_EQ(FMTerm(), 1);
    EXPECT_EQ(fmState().useCount, 0);
    ASSERT_EQ(start({kSans}), 1);
    EXPECT_EQ(fakes().gdiRuns, 1) << "the next start is a first start";
    EXPECT_EQ(FMTerm(), 1);
    EXPECT_EQ(fmState().useCount, 0);
}

struct DefaultCase {
    const char* name;
    std::vector<FakeFace> faces;
    FontNumber font;
    uint32_t style;
};

class DefaultFontChoice : public FontTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultFontChoice, TakesTheFirstTextFaceWithALowStyle)
{
    const DefaultCase& c = GetParam();
    ASSERT_EQ(start(c.faces), 1);
    FontNumber font = 99;
    uint32_t style = 99;
    EXPECT_EQ(FMGetDefaultFont(&font, &style), 1);
    EXPECT_EQ(font, c.font);
    if (c.font >= 0) {
        EXPECT_EQ(style, c.style);
        EXPECT_TRUE(boxes().empty());
    } else {
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, resourceText(IDS_FM_NO_DEFAULT_FONT));
        EXPECT_EQ(boxes()[0].caption, resourceText(IDS_FM_CAPTION));
        EXPECT_EQ(boxes()[0].type & (MB_ICONMASK | MB_MODEMASK), UINT(MB_ICONEXCLAMATION | MB_TASKMODAL));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DefaultFontChoice,
    ::testing::Values(
        DefaultCase{"normal", {kSans}, 0, 0x40},
        DefaultCase{"lowest bit first", {{"Thin", 0x1 | 0x40}}, 0, 0x1},
        DefaultCase{"symbol face skipped", {kSymbolOnly, kSans}, 1, 0x40},
        DefaultCase{"symbol and text face skipped", {kSymbolAndText, {"Bold", 0x1000}}, 1, 0x1000},
        DefaultCase{"black italic only", {{"Heavy", 0x20000}}, -1, 0},
        DefaultCase{"black italic then italic", {{"Heavy", 0x20000}, {"Slanted", 0x2}}, 1, 0x2},
        DefaultCase{"decorations are no style", {{"Lined", 0x20000 | kFMUnderlineSingle}}, -1, 0},
        DefaultCase{"only symbol and text faces", {kSymbolAndText}, -1, 0}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(FontTest, NoTextFontFailsAndUndoesTheStart)
{
    EXPECT_EQ(start({kSymbolOnly}), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, resourceText(IDS_FM_NO_TEXT_FONT));
    EXPECT_EQ(fmState().useCount, 0);
    EXPECT_EQ(FMGetSymbolFontCount(), 0);
    EXPECT_EQ(FMIsValidFontNumber(0), 0);

    ASSERT_EQ(start({kSans}), 1);
    EXPECT_EQ(fakes().gdiRuns, 2) << "a start after a failed one builds the list again";
}

TEST_F(FontTest, FailedSourceFailsTheStartWithoutAMessage)
{
    fakes().gdiResult = 0;
    EXPECT_EQ(start({kSans}), 0);
    EXPECT_EQ(fakes().atmRuns, 0) << "the type manager source runs only after the GDI source";
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(fmState().useCount, 0);
}

TEST_F(FontTest, MissingFontsFolderIsToldAndStartUpGoesOn)
{
    std::string moved = fontsFolder() + ".away";
    std::filesystem::rename(fontsFolder(), moved);
    int result = start({kSans});
    std::filesystem::rename(moved, fontsFolder());
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, resourceText(IDS_FM_NO_FONTS_DIR));
    EXPECT_EQ(boxes()[0].caption, resourceText(IDS_FM_CAPTION));
    EXPECT_EQ(boxes()[0].type & (MB_ICONMASK | MB_MODEMASK), UINT(MB_ICONINFORMATION | MB_TASKMODAL));
}

struct Visit {
    std::vector<std::string> names;
    size_t stopAfter = 1000;
};

int visit(const FMFontInfo* info, void* data)
{
    Visit& v = *static_cast<Visit*>(data);
    v.names.push_back(info->faceName);
    return v.names.size() < v.stopAfter ? 1 : 0;
}

TEST_F(FontTest, EnumerationVisitsTheCountedFontsInListOrder)
{
    ASSERT_EQ(start({kSans, kSymbolOnly, kSymbolAndText, kSerif}), 1);
    EXPECT_EQ(FMGetTextFontCount(), 3);
    EXPECT_EQ(FMGetSymbolFontCount(), 2);

    Visit symbols;
    EXPECT_EQ(FMEnumFonts(visit, &symbols, 1), 1);
    EXPECT_EQ(symbols.names, (std::vector<std::string>{"Dingbats", "Pictures"}));
    EXPECT_EQ(static_cast<int>(symbols.names.size()), FMGetSymbolFontCount());

    Visit texts;
    EXPECT_EQ(FMEnumFonts(visit, &texts, 0), 1);
    EXPECT_EQ(texts.names, (std::vector<std::string>{"Sans", "Pictures", "Serif"}));
    EXPECT_EQ(static_cast<int>(texts.names.size()), FMGetTextFontCount());

    Visit first;
    first.stopAfter = 1;
    EXPECT_EQ(FMEnumFonts(visit, &first, 0), 1) << "a callback that stops is no failure";
    EXPECT_EQ(first.names, (std::vector<std::string>{"Sans"}));

    EXPECT_EQ(FMEnumFonts(nullptr, nullptr, 0), 0);
}

TEST_F(FontTest, InformationRecordOfAnEntry)
{
    ASSERT_EQ(start({kSans, kSymbolAndText, {"Noto Color Emoji", 0x40}}), 1);
    FMFontInfo record;
    ASSERT_EQ(FMGetFontInfo(1, &record), 1);
    EXPECT_STREQ(record.faceName, "Pictures");
    EXPECT_EQ(record.fontNumber, 1);
    EXPECT_EQ(record.style, 0x40u);
    EXPECT_EQ(record.source, kFMSourceGdi);
    EXPECT_EQ(record.flags, kFMInfoSymbol | kFMInfoText | kFMInfoVerified);
    EXPECT_EQ(info(2).flags, kFMInfoText | kFMInfoListedName | kFMInfoVerified);

    for (FontNumber bad : {-1, 3, 1000}) {
        std::memset(&record, 0x5A, sizeof record);
        EXPECT_EQ(FMGetFontInfo(bad, &record), 0) << bad;
    }
    EXPECT_EQ(FMGetFontInfo(0, nullptr), 0);
}

TEST_F(FontTest, FindByNameIsExactAndFallsBackToTheDefault)
{
    ASSERT_EQ(start({{"Black", 0x10000}, kSans, kSerif}), 1);
    FontNumber fallback = -1;
    FMGetDefaultFont(&fallback, nullptr);
    ASSERT_EQ(fallback, 0);

    struct Case {
        const char* name;
        FontNumber font;
        int notFound;
    } cases[] = {
        {"Serif", 2, 0},
        {"Sans", 1, 0},
        {"serif", 0, 1},
        {"Serif ", 0, 1},
        {"Ser", 0, 1},
        {"Unknown Face", 0, 1},
        {"", 0, 1},
    };
    for (const Case& c : cases) {
        FMFontInfo record = {};
        int notFound = -1;
        EXPECT_EQ(FMFindFontByName(c.name, &record, &notFound), 1) << c.name;
        EXPECT_EQ(record.fontNumber, c.font) << c.name;
        EXPECT_EQ(notFound, c.notFound) << c.name;
    }
    FMFontInfo record;
    int notFound = 0;
    EXPECT_EQ(FMFindFontByName("Sans", nullptr, &notFound), 0);
    EXPECT_EQ(FMFindFontByName("Sans", &record, nullptr), 0);
}

TEST_F(FontTest, LongNameDoesNotMatchItsCutEntry)
{
    std::string longName(40, 'L');
    ASSERT_EQ(start({kSans, {longName, 0x40}}), 1);
    EXPECT_EQ(info(1).faceName, std::string(31, 'L'));
    FMFontInfo record = {};
    int notFound = 0;
    EXPECT_EQ(FMFindFontByName(longName.c_str(), &record, &notFound), 1);
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(record.fontNumber, 0);
    EXPECT_EQ(FMFindFontByName(std::string(31, 'L').c_str(), &record, &notFound), 1);
    EXPECT_EQ(notFound, 0);
    EXPECT_EQ(record.fontNumber, 1);
}

TEST_F(FontTest, UnknownNameWithoutDefaultFillsNothing)
{
    ASSERT_EQ(start({{"Heavy", 0x20000}}), 1);
    FMFontInfo record = {};
    int notFound = 0;
    EXPECT_EQ(FMFindFontByName("Other", &record, &notFound), 0);
    EXPECT_EQ(notFound, 1);
}

TEST_F(FontTest, FontFlagsGiveTheStyleMask)
{
    ASSERT_EQ(start({kSans, {"Lined", 0x40 | kFMUnderlineSingle}}), 1);
    uint32_t mask = 0;
    EXPECT_EQ(FMGetFontFlags(0, &mask), 1);
    EXPECT_EQ(mask, 0x1040u);
    EXPECT_EQ(FMGetFontFlags(1, &mask), 1);
    EXPECT_EQ(mask, 0x40u | kFMUnderlineSingle);
    for (FontNumber bad : {-1, 2, 0x7FFFFFFF}) {
        mask = 0;
        EXPECT_EQ(FMGetFontFlags(bad, &mask), 0) << bad;
        EXPECT_EQ(mask, 64u) << bad;
    }
}

TEST_F(FontTest, SetDefaultNeedsAStyleOfTheFont)
{
    ASSERT_EQ(start({kSans, kSerif}), 1);
    EXPECT_EQ(FMSetDefaultFont(1, 0x1000), 0) << "Serif has no bold";
    EXPECT_EQ(FMSetDefaultFont(5, 0x40), 0);
    EXPECT_EQ(FMSetDefaultFont(1, kFMUnderlineSingle), 0) << "decorations are no style";
    FontNumber font = -1;
    uint32_t style = 0;
    FMGetDefaultFont(&font, &style);
    EXPECT_EQ(font, 0);
    EXPECT_EQ(style, 0x40u);

    EXPECT_EQ(FMSetDefaultFont(1, 0x80 | 0x1000 | kFMStrikeOutSingle), 1);
    FMGetDefaultFont(&font, &style);
    EXPECT_EQ(font, 1);
    EXPECT_EQ(style, 0x80u | 0x1000u | kFMStrikeOutSingle) << "the whole style word is kept";
    EXPECT_EQ(FMGetDefaultFont(nullptr, nullptr), 1);
}

TEST_F(FontTest, StartupMessageNeedsTextAndCaption)
{
    FMShowStartupMessage(IDS_FM_NO_TEXT_FONT);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, resourceText(IDS_FM_NO_TEXT_FONT));
    EXPECT_EQ(boxes()[0].caption, resourceText(IDS_FM_CAPTION));
    EXPECT_EQ(boxes()[0].type & (MB_ICONMASK | MB_MODEMASK), UINT(MB_ICONEXCLAMATION | MB_TASKMODAL));

    FMShowStartupMessage(25117); // no such string
    EXPECT_EQ(boxes().size(), 1u);
}

std::map<UINT, std::string> g_strings;

int mappedString(UINT id, LPSTR buffer, int size)
{
    auto found = g_strings.find(id);
    std::string text = found == g_strings.end() ? "" : found->second;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
    return static_cast<int>(std::strlen(buffer));
}

TEST_F(FontTest, StartupMessageTextsAreCutToTheirBoxes)
{
    FndHooks hooks = {};
    hooks.loadString = mappedString;
    FndSetHooks(&hooks);
    g_strings = {{IDS_FM_CAPTION, std::string(40, 'C')}, {IDS_FM_NO_DEFAULT_FONT, std::string(100, 't')}};
    FMShowStartupMessage(IDS_FM_NO_DEFAULT_FONT);
    g_strings.erase(IDS_FM_CAPTION);
    FMShowStartupMessage(IDS_FM_NO_DEFAULT_FONT); // no caption: nothing is shown
    FndSetHooks(nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, std::string(31, 'C'));
    EXPECT_EQ(boxes()[0].text, std::string(64, 't'));
}

TEST_F(FontTest, RefreshNeedsARunningFontManager)
{
    fakes().faces = {kSans};
    EXPECT_EQ(FMRefreshFontList(), 0);
    EXPECT_EQ(fakes().gdiRuns, 0);
    EXPECT_EQ(fmState().total, 0);
    EXPECT_EQ(fmState().listBlock, 0u);
}

TEST_F(FontTest, RefreshMarksVanishedFacesAndAddsNewOnes)
{
    ASSERT_EQ(start({kSans, {"Gone Face", 0x40}, {"DejaVu Sans", 0x40}}), 1);
    fakes().faces = {kSans, {"New Face", 0x1000}};
    EXPECT_EQ(FMRefreshFontList(), 1);

    EXPECT_EQ(fmState().total, 4) << "the list only grows";
    EXPECT_EQ(FMGetTextFontCount(), 4);
    EXPECT_EQ(FMIsVerifiedFont(0), 1) << "listed again";
    EXPECT_EQ(FMIsVerifiedFont(1), 0) << "no such face on the display";
    EXPECT_EQ(info(1).flags & kFMInfoVerified, 0u);
    EXPECT_EQ(FMIsVerifiedFont(2), 1) << "not listed by the source, but the display has it";
    EXPECT_STREQ(info(3).faceName, "New Face");
    EXPECT_EQ(FMIsVerifiedFont(3), 1);

    Visit texts;
    EXPECT_EQ(FMEnumFonts(visit, &texts, 0), 1);
    EXPECT_EQ(texts.names.size(), 4u) << "unverified entries are enumerated too";
}

} // namespace
} // namespace fonttest
