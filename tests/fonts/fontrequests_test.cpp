// Font requests over the installed faces: found directly, mapped by the font mapper, given the
// default font when mapping is off, left waiting when the dialog is cancelled; resident
// PostScript names of styled fonts.
#include "fonts/fontmanager.h"
#include "fonts/fontmapper.h"
#include "tests/fonts/fonts_fixture.h"

#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fonttest {
namespace {

constexpr uint32_t kBold = 0x1000;
constexpr uint32_t kUnderline = 0x40000;

std::string hostConfigFile(const char* name)
{
    char folder[MAX_PATH] = {};
    CfgGetCustomDir(folder, sizeof folder);
    return platform::PathToHost(folder) + "/" + name;
}

class FontRequestTest : public InstalledFontTest {
protected:
    void SetUp() override
    {
        InstalledFontTest::SetUp();
        std::filesystem::remove(hostConfigFile("fontmap.tbl"));
        ASSERT_EQ(FMInit(), 1);
    }
    void TearDown() override
    {
        FMTerm();
        std::filesystem::remove(hostConfigFile("fontmap.tbl"));
        InstalledFontTest::TearDown();
    }
    std::string faceOf(FontNumber font) { return info(font).faceName; }
};

TEST_F(FontRequestTest, InstalledFacesAreFoundAndMissingOnesMapped)
{
    FMFontRequestList* list = FMNewFontRequestList();
    ASSERT_NE(list, nullptr);
    const uint32_t normal = kFMStyleNormal;
    const uint32_t bold = kBold;
    const uint32_t underlined = kFMStyleNormal | kUnderline;
    const int sans = FMAddFontRequest(list, "Liberation Sans", &bold, nullptr);
    EXPECT_EQ(FMAddFontRequest(list, "Liberation Sans", &bold, nullptr), sans);
    EXPECT_NE(FMAddFontRequest(list, "Liberation Sans", &normal, nullptr), sans);
    EXPECT_NE(FMAddFontRequest(list, "Liberation Sans", nullptr, nullptr), sans);
    const int narrow = FMAddFontRequest(list, "Arial Narrow", &underlined, nullptr);
    EXPECT_EQ(FMAddFontRequest(list, nullptr, &normal, nullptr), -1);

    ASSERT_EQ(FMResolveFontRequests(list, 1, nullptr), 0);
    FontNumber font = -1;
    uint32_t style = 0;
    EXPECT_EQ(FMGetResolvedFont(list, sans, &font, &style), 1);
    EXPECT_EQ(FMGetRequestKind(list, sans), kFMRequestFound);
    EXPECT_EQ(faceOf(font), "Liberation Sans");
    EXPECT_EQ(style, kBold);

    // The missing face: the installed face nearest by PANOSE, the underline kept.
    EXPECT_EQ(FMGetResolvedFont(list, narrow, &font, &style), 1);
    EXPECT_EQ(FMGetRequestKind(list, narrow), kFMRequestMapped);
    EXPECT_EQ(faceOf(font), "Liberation Sans");
    EXPECT_EQ(style, kFMStyleNormal | kUnderline);

    EXPECT_EQ(FMGetResolvedFont(list, 99, &font, &style), 0);
    EXPECT_EQ(font, -1);
    FMFreeFontRequestList(list);

    // One name through a private list.
    int substituted = -1;
    EXPECT_EQ(FMResolveFontName("Arial Narrow", kFMStyleNormal, nullptr, &font, &style, &substituted), 1);
    EXPECT_EQ(faceOf(font), "Liberation Sans");
    EXPECT_EQ(substituted, 0);

    uint8_t panose[10] = {};
    EXPECT_EQ(FMLookupFontMapping(font, kFMStyleNormal, panose), 1);
    EXPECT_EQ(panose[0], 2);
    EXPECT_EQ(panose[1], 11);
}

// A symbol face asked for in a style it lacks (a bullet of an italic paragraph is stored as its
// symbol face in italic) is that face in a style it has: the mapper would give a text face, whose
// codes are other characters, and a stored bullet came back as a text face's middle dot.
TEST_F(FontRequestTest, ASymbolFaceInAStyleItLacksStaysThatFace)
{
    constexpr uint32_t kItalic = 0x80;
    FMFontInfo symbol{};
    (void)FMEnumFonts(
        [](const FMFontInfo* info, void* data) {
            if (info->style & kItalic)
                return 1;
            *static_cast<FMFontInfo*>(data) = *info;
            return 0;
        },
        &symbol, 1);
    ASSERT_NE(symbol.faceName[0], 0) << "a symbol face without italic is installed";
    FMFontRequestList* list = FMNewFontRequestList();
    ASSERT_NE(list, nullptr);
    const uint32_t italic = kItalic | kUnderline;
    const int request = FMAddFontRequest(list, symbol.faceName, &italic, nullptr);
    ASSERT_EQ(FMResolveFontRequests(list, 1, nullptr), 0);
    FontNumber font = -1;
    uint32_t style = 0;
    EXPECT_EQ(FMGetResolvedFont(list, request, &font, &style), 1);
    EXPECT_EQ(FMGetRequestKind(list, request), kFMRequestFound);
    EXPECT_EQ(font, symbol.fontNumber);
    EXPECT_EQ(style, kFMStyleNormal | kUnderline);
    FMFreeFontRequestList(list);
}

// A missing face with the PANOSE number of any text face is never mapped to a symbol face, whose
// codes are other characters, also where a symbol face of the platform is drawn from that text
// face's file (text of a missing sans-serif face came back as bullets).
TEST_F(FontRequestTest, AMissingFaceIsNeverMappedToASymbolFace)
{
    std::vector<FontNumber> textFonts;
    (void)FMEnumFonts(
        [](const FMFontInfo* info, void* data) {
            if (!(info->flags & kFMInfoSymbol))
                static_cast<std::vector<FontNumber>*>(data)->push_back(info->fontNumber);
            return 1;
        },
        &textFonts, 0);
    ASSERT_FALSE(textFonts.empty());
    for (FontNumber text : textFonts) {
        uint8_t panose[10] = {};
        if (!FMLookupFontMapping(text, kFMStyleNormal, panose))
            continue;
        SCOPED_TRACE(faceOf(text));
        FontNumber font = -1;
        uint32_t style = 0;
        int substituted = -1;
        ASSERT_EQ(FMResolveFontName("No Such Face", kFMStyleNormal, panose, &font, &style, &substituted), 1);
        EXPECT_FALSE(info(font).flags & kFMInfoSymbol) << faceOf(font);
    }
}

TEST_F(FontRequestTest, WithMappingSwitchedOffMissingFacesGetTheDefaultFont)
{
    FMapTable table;
    table.settings.enabled = 0;
    table.settings.tolerance = 30;
    ASSERT_EQ(FMapWriteTable(platform::PathFromHost(hostConfigFile("fontmap.tbl")).c_str(), table), kFMapOk);
    FontNumber defaultFont = -1;
    uint32_t defaultStyle = 0;
    ASSERT_TRUE(FMGetDefaultFont(&defaultFont, &defaultStyle));

    FontNumber font = -1;
    uint32_t style = 0;
    int substituted = -1;
    EXPECT_EQ(FMResolveFontName("Arial Narrow", kFMStyleNormal, nullptr, &font, &style, &substituted), 1);
    EXPECT_EQ(font, defaultFont);
    EXPECT_EQ(style, defaultStyle);
    EXPECT_EQ(substituted, 1);
}

TEST_F(FontRequestTest, DialogShowsTheMappingAndCancelLeavesTheRequestsWaiting)
{
    DialogOwner dialogOwner;
    HWND owner = dialogOwner.hwnd();
    FMFontRequestList* list = FMNewFontRequestList();
    const uint32_t normal = kFMStyleNormal;
    const int found = FMAddFontRequest(list, "Liberation Serif", &normal, nullptr);
    const int narrow = FMAddFontRequest(list, "Arial Narrow", &normal, nullptr);
    std::string line;
    dialogOwner.steps = {[&line](HWND dialog) {
        char text[256] = {};
        SendDlgItemMessage(dialog, 28124, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        line = text;
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    }};
    EXPECT_EQ(FMResolveFontRequests(list, 0, owner), -2);
    EXPECT_TRUE(dialogOwner.steps.empty());
    EXPECT_EQ(line, "Arial Narrow (R...\tLiberation Sa...\tMapped");
    EXPECT_EQ(FMGetRequestKind(list, found), kFMRequestFound);
    EXPECT_EQ(FMGetRequestKind(list, narrow), -1);
    FMFreeFontRequestList(list);
}

TEST_F(FontRequestTest, ResidentPostScriptNames)
{
    char ini[MAX_PATH] = {};
    ASSERT_GT(CfgGetFntIniPath(ini, sizeof ini), 0);
    WritePrivateProfileString("PSResidentFonts", "Liberation Sans Bold", "LiberationSans-Bold,1", ini);
    // The regular style is keyed by the face name alone.
    WritePrivateProfileString("PSResidentFonts", "Liberation Sans", "LiberationSans", ini);
    WritePrivateProfileString("PSResidentFonts", "Liberation Sans Italic", "LiberationSans-Italic 0", ini);
    FontNumber sans = -1;
    ASSERT_TRUE(FMFindFontNumber("Liberation Sans", &sans, nullptr));
    struct Case {
        uint32_t style;
        const char* resident;
        int flag;
    } cases[] = {
        {kBold, "LiberationSans-Bold", 1},
        {kFMStyleNormal, "LiberationSans", 1},
        // Several style bits count as regular.
        {kFMStyleNormal | kBold, "LiberationSans", 1},
        {0x80, "LiberationSans-Italic", 0},
        {0x2000, "", 0},
        // A weight without a key of its own is not the regular face's.
        {0x10, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        char face[32] = {}, resident[64] = {};
        int flag = -1;
        EXPECT_EQ(FMGetStyledFontName(sans, c.style, face, sizeof face, resident, sizeof resident, &flag), 1);
        EXPECT_STREQ(face, "Liberation Sans");
        EXPECT_STREQ(resident, c.resident);
        EXPECT_EQ(flag, c.flag);
    }
    char resident[64] = "x";
    EXPECT_EQ(FMGetStyledFontName(-7, kBold, nullptr, 0, resident, sizeof resident, nullptr), 0);
    EXPECT_STREQ(resident, "");
}

} // namespace
} // namespace fonttest
