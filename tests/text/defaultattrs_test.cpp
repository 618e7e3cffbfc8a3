// The default attributes: the default font block, the bullet font and character, the default
// styles of a sheet and resetting groups of a set.
#include "text/defaultattrs.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "text/stylesheet.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using texttest::Face;
using texttest::FontListScope;

const Face kSans{"Liberation Sans"};
const Face kSerif{"DejaVu Serif"};

Face Symbol(const std::string& name)
{
    return Face{name, true};
}

class DefaultAttrsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(resources.Loaded()); }
    texttest::ResourceScope resources;
};

TEST_F(DefaultAttrsTest, DefaultFontBlockTakesTheDefaultFaceInRegular)
{
    FontListScope fonts({kSerif, kSans});
    ASSERT_TRUE(fonts.Started());
    const FontNumber sans = FontListScope::NumberOf("Liberation Sans");
    ASSERT_GE(sans, 0);

    TextFontBlock block;
    ASSERT_TRUE(TxtDefaultFontBlock(&block));
    EXPECT_EQ(block.word0, 0);
    EXPECT_EQ(block.font, sans);
    EXPECT_EQ(block.font2, sans);
    EXPECT_EQ(block.font3, sans);
    EXPECT_EQ(block.size, 84666);
    EXPECT_EQ(block.styleWord & kTxtStyleFace, kTxtFaceRegular);
    EXPECT_EQ(block.styleWord2, block.styleWord);
    EXPECT_EQ(block.styleWord3, block.styleWord);
    // The chosen font became the font manager's default.
    FontNumber font = -1;
    uint32_t style = 0;
    FMGetDefaultFont(&font, &style);
    EXPECT_EQ(font, sans);
}

TEST_F(DefaultAttrsTest, WithoutTheDefaultFaceTheFontManagersDefaultStays)
{
    FontListScope fonts({kSerif});
    ASSERT_TRUE(fonts.Started());
    FontNumber font = -1;
    uint32_t style = 0;
    FMGetDefaultFont(&font, &style);
    TextFontBlock block;
    ASSERT_TRUE(TxtDefaultFontBlock(&block));
    EXPECT_EQ(block.font, font);
    EXPECT_EQ(block.size, 84666);
}

TEST_F(DefaultAttrsTest, WithoutADefaultFontTheBlockIsZeroAndTheDefaultsFail)
{
    FontListScope fonts({});
    TextFontBlock block;
    block.size = 5;
    EXPECT_FALSE(TxtDefaultFontBlock(&block));
    EXPECT_EQ(block.size, 0);
    EXPECT_EQ(block.font, 0);

    CTextStyleSheet sheet;
    ASSERT_TRUE(TxtStyleReset(&sheet));
    EXPECT_FALSE(TxtStyleSetUpDefaults(&sheet));
    EXPECT_FALSE(sheet.Find(12)->Has(kStyleTagFont));
}

TEST_F(DefaultAttrsTest, BulletFontIsChosenAmongTheSymbolFonts)
{
    struct Case {
        std::vector<Face> faces;
        std::string expected; // empty: the default font
    };
    const Case cases[] = {
        {{kSans, Symbol("Wingdings"), Symbol("cOmMoNbUlLeTs")}, "cOmMoNbUlLeTs"},
        {{kSans, Symbol("Symbol"), Symbol("WINGDINGS"), Symbol("Dingbats")}, "WINGDINGS"},
        {{kSans, Symbol("Symbol"), Symbol("Dingbats")}, "Symbol"},
        {{kSans, Symbol("Common Bullets")}, "Common Bullets"},
        {{kSans}, ""},
    };
    for (const Case& c : cases) {
        FontListScope fonts(c.faces);
        ASSERT_TRUE(fonts.Started());
        TextAttrSet set{};
        set.bulletOn = 1;
        set.bulletVertOffset = 9;
        set.bulletRotation = 9;
        TxtDefaultBullet(set);
        const FontNumber expected =
            c.expected.empty() ? FontListScope::NumberOf("Liberation Sans") : FontListScope::NumberOf(c.expected);
        EXPECT_EQ(set.bulletFont.font, expected) << c.expected;
        EXPECT_EQ(set.bulletFont.size, 84666) << c.expected;
        EXPECT_EQ(set.bulletOn, 0u);
        EXPECT_EQ(set.bulletVertOffset, 0);
        EXPECT_EQ(set.bulletRotation, 0);
        EXPECT_EQ(set.bulletFill, nullptr);
        EXPECT_GT(set.bulletChar, 32) << c.expected;
        // Without a symbol font the text font's own bullet, not its first character ("!").
        if (c.expected.empty()) {
            EXPECT_EQ(set.bulletChar, kTxtTextBulletChar);
        }
    }
}

// A font that has the codes of a set.
struct FakeFont {
    std::set<int> codes;
};

BOOL fakeHas(void* context, WORD code)
{
    return static_cast<FakeFont*>(context)->codes.count(code) != 0;
}

TEST(BulletChar, DefaultCharacterAboveThirtyTwoElseTheFirstTheFontHas)
{
    struct Case {
        const char* what;
        int first, last, defaultChar;
        std::set<int> codes;
        WORD expected;
    };
    const Case cases[] = {
        {"default character", 32, 255, 108, {40, 108}, 108},
        {"default character at 32", 0, 255, 32, {10, 32, 40, 41}, 40},
        {"default character missing", 30, 255, 200, {31, 35, 90}, 35},
        {"negative default character", 30, 255, -1, {50}, 50},
        {"nothing above 32", 0, 32, 20, {0, 20, 32}, 33},
        {"none of the range present", 33, 40, 0, {50}, 33},
        {"last character of the range", 33, 40, 0, {40}, 40},
        {"empty range", 60, 50, 0, {55}, 33},
    };
    for (const Case& c : cases) {
        FakeFont font{c.codes};
        EXPECT_EQ(TxtChooseBulletChar(c.first, c.last, c.defaultChar, fakeHas, &font), c.expected)
            << c.what;
    }
}

TEST_F(DefaultAttrsTest, TheDefaultStylesResolveToTheDefaultSet)
{
    FontListScope fonts({kSerif, kSans, Symbol("Wingdings")});
    ASSERT_TRUE(fonts.Started());
    CTextStyleSheet sheet;
    ASSERT_TRUE(TxtStyleReset(&sheet));
    ASSERT_TRUE(TxtStyleSetUpDefaults(&sheet));

    const TextAttrSet s = *TxtStyleResolve(&sheet, TxtStyleGetDefault(&sheet, 3));
    struct Field {
        const char* name;
        LONG value;
        LONG expected;
    };
    const Field fields[] = {
        {"size", s.size, 84666},
        {"font", s.font, FontListScope::NumberOf("Liberation Sans")},
        {"face", static_cast<LONG>(s.styleWord & kTxtStyleFace), 64},
        {"alignment", static_cast<LONG>(s.alignment), 0},
        {"letterSpacing", s.letterSpacing, 0},
        {"wordSpacing", s.wordSpacing, 1000000},
        {"spaceBefore", s.spaceBefore, 1000000},
        {"maxLetterSpacing", s.maxLetterSpacing, 2000000},
        {"minWordSpacing", s.minWordSpacing, 600000},
        {"maxWordSpacing", s.maxWordSpacing, 3000000},
        {"tabCount", s.tabCount, 12},
        {"tabOption", s.tabOption, 1},
        {"decimalTabChar", s.decimalTabChar, 46},
        {"tab 0", s.tabStops[0].position, 127000},
        {"tab 11", s.tabStops[11].position, 12 * 127000},
        {"tab 12", s.tabStops[12].position, 0},
        {"hyphenate", static_cast<LONG>(s.hyphenate), 0},
        {"hyphenMinWord", s.hyphenMinWord, 6},
        {"hyphenMinAfter", s.hyphenMinAfter, 2},
        {"hyphenZone", s.hyphenZone, 127000},
        {"underline bar 3 offset", s.lineTable[3].offset, -181819},
        {"strike bar 11 offset", s.lineTable[11].offset, 287878},
        {"bullet font", s.bulletFont.font, FontListScope::NumberOf("Wingdings")},
        {"bullet size", s.bulletFont.size, 84666},
        {"effect", s.effectBlock[0], 0},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.value, f.expected) << f.name;
    // Every mark but the three justification limits; the effect and line table marks.
    EXPECT_EQ(s.marks, ~0x01C00000u);
    EXPECT_EQ(s.marks2, kTxtMarks2Effect | kTxtMarks2LineTable);
    std::unique_ptr<WFillHandle> uniform(new WFillHandle(TRUE));
    std::unique_ptr<WOutlineHandle> solid(new WOutlineHandle(TRUE));
    ASSERT_NE(s.fill, nullptr);
    ASSERT_NE(s.outline, nullptr);
    EXPECT_TRUE(s.fill->SameAs(*uniform));
    EXPECT_TRUE(s.outline->SameAs(*solid));

    // The kind-2 default resolves the same; the kind-1 default to its fill and outline only.
    EXPECT_TRUE(TxtStyleSetsEqual(s, *TxtStyleResolve(&sheet, TxtStyleGetDefault(&sheet, 2))));
    const TextAttrSet k1 = *TxtStyleResolve(&sheet, TxtStyleGetDefault(&sheet, 1));
    EXPECT_EQ(k1.marks, kTxtMarkFill | kTxtMarkOutline);
    EXPECT_TRUE(k1.fill->SameAs(*uniform));
    EXPECT_EQ(k1.size, 0);
    EXPECT_EQ(k1.tabCount, 0);
}

TEST_F(DefaultAttrsTest, ResetGroupsRestoresTheMarkedGroups)
{
    FontListScope fonts({kSans});
    ASSERT_TRUE(fonts.Started());
    TextAttrSet dirty{};
    for (LONG* p = &dirty.letterSpacing; p <= &dirty.spacingUnit; ++p)
        *p = 5;
    dirty.tabCount = 3;
    dirty.leftIndent = 7;
    dirty.hyphenZone = 9;
    dirty.alignment = 4;
    dirty.rotation = 11;
    dirty.size = 13;
    dirty.lineTable[0].unit = 2;
    dirty.effectBlock[4] = 6;
    std::unique_ptr<WFillHandle> fill(new WFillHandle(FALSE));
    dirty.fill = fill.get();

    // One spacing mark restores all ten spacing values, and nothing else.
    TextAttrSet s = dirty;
    s.marks = kTxtMarkMaxWordSpacing;
    TxtAttrResetGroups(&s, FALSE);
    const LONG spacing[] = {0, 0, 1000000, 1000000, 1000000, 0, 2000000, 600000, 3000000, 0};
    const LONG* p = &s.letterSpacing;
    for (LONG expected : spacing)
        EXPECT_EQ(*p++, expected);
    EXPECT_EQ(s.alignment, 4u);
    EXPECT_EQ(s.tabCount, 3);
    EXPECT_EQ(s.marks, kTxtMarkMaxWordSpacing);

    // Paragraph groups are kept on request; fill and marks never change.
    const DWORD all = kTxtMarkTabs | kTxtMarkLeftIndent | kTxtMarkHyphenation | kTxtMarkAlignment |
                      kTxtMarkRotation | kTxtMarkSize | kTxtMarkFill;
    s = dirty;
    s.marks = all;
    s.marks2 = kTxtMarks2LineTable | kTxtMarks2Effect;
    TxtAttrResetGroups(&s, TRUE);
    EXPECT_EQ(s.tabCount, 3);
    EXPECT_EQ(s.leftIndent, 7);
    EXPECT_EQ(s.hyphenZone, 9);
    EXPECT_EQ(s.alignment, 0u);
    EXPECT_EQ(s.rotation, 0);
    EXPECT_EQ(s.size, 84666);
    EXPECT_EQ(s.lineTable[0].unit, 0);
    EXPECT_EQ(s.lineTable[0].offset, -90909);
    EXPECT_EQ(s.effectBlock[4], 0);
    EXPECT_EQ(s.fill, fill.get());
    EXPECT_EQ(s.marks, all);

    s = dirty;
    s.marks = all;
    TxtAttrResetGroups(&s, FALSE);
    EXPECT_EQ(s.tabCount, 12);
    EXPECT_EQ(s.leftIndent, 0);
    EXPECT_EQ(s.hyphenZone, 127000);
    // Without their marks the line table and effect block stay.
    EXPECT_EQ(s.lineTable[0].unit, 2);
    EXPECT_EQ(s.effectBlock[4], 6);
}

} // namespace
