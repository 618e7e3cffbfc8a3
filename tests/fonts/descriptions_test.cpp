#include "tests/fonts/openfonts_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/system/profile.h"

#include <cstring>

namespace fonttest {
namespace {

FMFontDescription describe(const char* face, LONG weight, BYTE italic = 0, BYTE family = 0)
{
    FMFontDescription description = {};
    description.height = -100;
    description.weight = weight;
    description.italic = italic;
    description.pitchAndFamily = family;
    std::strncpy(description.faceName, face, sizeof description.faceName - 1);
    return description;
}

class DescriptionTest : public OpenFontTest {
protected:
    void SetUp() override
    {
        OpenFontTest::SetUp();
        // Weights 100 and 700 upright only.
        ASSERT_EQ(FMAddListEntry("Thin Bold Face", "", 0x1001, 0, 0, kFMSourceGdi, kFMValid), 1);
    }
    void TearDown() override
    {
        WriteProfileString("FontSubstitutes", nullptr, nullptr);
        OpenFontTest::TearDown();
    }
    static constexpr FontNumber kThinBold = 3;
};

TEST_F(DescriptionTest, BuiltinFontsFallBackToTheDefaultFont)
{
    for (const auto& builtin : fmState().builtins) {
        EXPECT_EQ(builtin.font, kSans);
        EXPECT_EQ(builtin.styleMask, 0x30C0u);
    }
}

TEST_F(DescriptionTest, ListedFacesTakeTheNearestStyleOfTheirWeight)
{
    struct Case {
        FontNumber font;
        const char* face;
        LONG weight;
        BYTE italic;
        uint32_t style;
    };
    const Case cases[] = {
        {kSerif, "Liberation Serif", 700, 1, 0x2000},
        {kSerif, "Liberation Serif", 800, 0, 0x1000}, // the nearest lighter weight
        {kSerif, "Liberation Serif", 0, 0, 0x40},     // not a hundred weight
        {kSerif, "Liberation Serif", 450, 1, 0x40},
        {kThinBold, "Thin Bold Face", 500, 1, 0x40},  // no italic at 500 or lighter
        {kThinBold, "Thin Bold Face", 300, 0, 0x1},
    };
    for (const Case& c : cases) {
        FMFontDescription description = describe(c.face, c.weight, c.italic);
        FontNumber font = -1;
        uint32_t style = 0;
        int found = 0;
        ASSERT_EQ(FMMapDescription(nullptr, &description, &font, &style, &found), 1);
        EXPECT_EQ(found, 1) << c.face << " " << c.weight;
        EXPECT_EQ(font, c.font) << c.face << " " << c.weight;
        EXPECT_EQ(style, c.style) << c.face << " " << c.weight;
    }
}

TEST_F(DescriptionTest, UnlistedFacesChooseABuiltinFontByFamilyAndWeight)
{
    // Give each role a font of its own so the choice shows.
    const uint32_t roleMasks[kFMBuiltinCount] = {0x40, 0x1040, 0x4000, 0x10, 0x100, 0x80, 0x400};
    for (int role = 0; role < kFMBuiltinCount; ++role)
        fmState().builtins[role] = {100 + role, roleMasks[role] | 0x40};
    struct Case {
        BYTE family;
        LONG weight;
        BYTE italic;
        FontNumber font;
        uint32_t style;
    };
    const Case cases[] = {
        {FF_SWISS, 0, 0, 101, 0x40},     // regular sans, weight 400
        {FF_SWISS, 300, 0, 100, 0x40},   // light sans, weight 400
        {FF_SWISS, 301, 0, 101, 0x40},   // regular sans keeps 301: no style bit of its own
        {FF_SWISS, 700, 0, 101, 0x1000},
        {FF_SWISS, 799, 0, 101, 0x40},
        {FF_SWISS, 800, 0, 102, 0x40},   // black sans, weight 400
        {FF_ROMAN, 300, 0, 103, 0x10},
        {FF_MODERN, 500, 0, 104, 0x100},
        {FF_SCRIPT, 400, 1, 105, 0x80},
        {FF_DECORATIVE, 600, 0, 106, 0x400},
        {FF_DONTCARE, 700, 0, 101, 0x40},
        {0x70, 700, 0, 101, 0x40},
    };
    for (const Case& c : cases) {
        FMFontDescription description = describe("No Such Face", c.weight, c.italic, c.family | VARIABLE_PITCH);
        FontNumber font = -1;
        uint32_t style = 0;
        int found = 1;
        ASSERT_EQ(FMMapDescription(nullptr, &description, &font, &style, &found), 1);
        EXPECT_EQ(found, 0);
        EXPECT_EQ(font, c.font) << int(c.family) << " " << c.weight;
        EXPECT_EQ(style, c.style) << int(c.family) << " " << c.weight;
    }
}

TEST_F(DescriptionTest, UnderlineAndStrikeOutReachTheStyleInEveryBranch)
{
    for (const char* face : {"Liberation Serif", "No Such Face"}) {
        FMFontDescription description = describe(face, 400);
        description.underline = 1;
        description.strikeOut = 1;
        FontNumber font = -1;
        uint32_t style = 0;
        ASSERT_EQ(FMMapDescription(nullptr, &description, &font, &style, nullptr), 1);
        EXPECT_EQ(style, 0x40 | kFMUnderlineSingle | kFMStrikeOutSingle) << face;
    }
}

TEST_F(DescriptionTest, SubstitutesReplaceTheFaceNameOfTheDescription)
{
    ASSERT_TRUE(WriteProfileString("FontSubstitutes", "Old Roman", "Liberation Serif"));
    FMFontDescription description = describe("Old Roman", 400);
    FontNumber font = -1;
    uint32_t style = 0;
    int found = 0;
    ASSERT_EQ(FMMapDescription(nullptr, &description, &font, &style, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(font, kSerif);
    EXPECT_STREQ(description.faceName, "Liberation Serif");

    // A name that fills the whole field without a terminator is read safely.
    std::memset(description.faceName, 'x', sizeof description.faceName);
    ASSERT_EQ(FMMapDescription(nullptr, &description, &font, &style, &found), 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(FMMapDescription(nullptr, nullptr, &font, &style, &found), 0);
}

TEST_F(DescriptionTest, OpenFromADescription)
{
    FMFontDescription listed = describe("Liberation Serif", 700);
    listed.escapement = 900;
    FontHandle handle = FMOpenFontFromDescription(m_sdc, &listed, 0);
    ASSERT_NE(handle, 0);
    const FMFontInstance& instance = slot(handle);
    EXPECT_EQ(instance.font, kSerif);
    EXPECT_EQ(instance.style, 0x1000u);
    EXPECT_EQ(instance.flags & kFMInstDescribed, 0u);
    EXPECT_EQ(instance.requestedSize, 100);
    EXPECT_EQ(instance.baseAngle, 270000000) << "a quarter turn counted back from a full turn";

    FMFontDescription unlisted = describe("DejaVu Serif", 400);
    unlisted.italic = 1;
    FontHandle described = FMOpenFontFromDescription(m_sdc, &unlisted, 0);
    ASSERT_NE(described, 0);
    EXPECT_NE(described, handle);
    EXPECT_NE(slot(described).flags & kFMInstDescribed, 0u);
    FontNumber font = -1;
    uint32_t style = 0;
    ASSERT_EQ(FMGetFontNumberOfHandle(described, &font, &style), 1);
    EXPECT_EQ(font, kSans) << "the default font stands in for the number";
    EXPECT_EQ(style, 0x80u) << "the description's weight and italic";
    char face[LF_FACESIZE] = {};
    GetTextFace(m_sdc->hdc, LF_FACESIZE, face);
    EXPECT_STREQ(face, "DejaVu Serif");
    EXPECT_EQ(FMOpenFontFromDescription(m_sdc, nullptr, 0), 0);
    EXPECT_EQ(FMCloseFont(described), 1);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

} // namespace
} // namespace fonttest
