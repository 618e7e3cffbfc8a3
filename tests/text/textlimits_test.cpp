// The values a paragraph can take: marked values kept within the limits the sheets offer,
// unmarked ones left alone, and a story given values past them.
#include "text/textlimits.h"

#include "text/texteditops.h"
#include "text/textenvironment.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TextLimitsTest, MarkedValuesAreKeptWithinTheLimits)
{
    struct Case {
        const char* what;
        DWORD mark;
        LONG TextAttrSet::*value;
        LONG given;
        LONG unit;
        LONG kept;
    };
    const Case cases[] = {
        {"size above 3000 points", kTxtMarkSize, &TextAttrSet::size, 0x40000000, 0, 10583333},
        {"size below the least", kTxtMarkSize, &TextAttrSet::size, 0, 0, 3},
        {"size within", kTxtMarkSize, &TextAttrSet::size, 254000, 0, 254000},
        {"negative first-line indent", kTxtMarkFirstIndent, &TextAttrSet::firstIndent, -127000, 0, 0},
        {"left indent past 1000 inches", kTxtMarkLeftIndent, &TextAttrSet::leftIndent, 300000000, 0,
         254000000},
        {"letter spacing below -100 %", kTxtMarkLetterSpacing, &TextAttrSet::letterSpacing, -2000000, 0,
         -1000000},
        {"word spacing below 0", kTxtMarkWordSpacing, &TextAttrSet::wordSpacing, -1, 0, 0},
        {"proportional line spacing past 2000 %", kTxtMarkLineSpacing, &TextAttrSet::lineSpacing,
         30000000, 0, 20000000},
        {"absolute line spacing of 100 inches", kTxtMarkLineSpacing, &TextAttrSet::lineSpacing,
         25400000, 1, 25400000},
        {"space before in points past 1000 inches", kTxtMarkSpaceBefore, &TextAttrSet::spaceBefore,
         300000000, 1, 254000000},
        {"hyphenation zone below 0", kTxtMarkHyphenation, &TextAttrSet::hyphenZone, -5, 0, 0},
        {"unmarked size", kTxtMarkAlignment, &TextAttrSet::size, 0x40000000, 0, 0x40000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextAttrSet set{};
        set.marks = c.mark;
        set.*c.value = c.given;
        TxtLimitAttrs(set, c.unit);
        EXPECT_EQ(set.*c.value, c.kept);
    }
}

TEST(TextLimitsTest, StopsPastTheSixtyFourthAreDroppedAndEachStopIsKeptInRange)
{
    TextAttrSet set{};
    set.marks = kTxtMarkTabs;
    set.tabCount = 70;
    set.tabOption = 25;
    set.tabStops[0] = TextTabStop{1, 7, -10};
    set.tabStops[1] = TextTabStop{0, 2, 300000000};
    TxtLimitAttrs(set, 0);
    EXPECT_EQ(set.tabCount, 64);
    EXPECT_EQ(set.tabOption, 10);
    EXPECT_EQ(set.tabStops[0].kind, 3);
    EXPECT_EQ(set.tabStops[0].position, 0);
    EXPECT_EQ(set.tabStops[0].leader, 1);
    EXPECT_EQ(set.tabStops[1].position, 254000000);
}

// A story given a size and an indent past the limits, at a caret and over a selection, takes
// the limits.
TEST(TextLimitsTest, AStoryTakesTheLimitsOfWhatItIsGiven)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded());
    texttest::FontListScope fonts({{"Liberation Sans"}});
    ASSERT_TRUE(fonts.Started());
    TextHostCallbacks host{};
    CTextEnv* env = TxtCreateEnv(&host);
    ASSERT_NE(env, nullptr);
    {
        CTextStory story;
        story.ConstructEmpty(env, texttest::OneColumnFrame(), 12, FALSE);
        ASSERT_TRUE(story.valid());
        ASSERT_TRUE(story.InsertParagraph(
            0, std::make_unique<CTextPara>(env->paraContext, nullptr, "Rent due", 8)));
        ASSERT_TRUE(story.RemoveParagraph(1));
        ASSERT_TRUE(TxtBeginEdit(&story, 1, -1, nullptr, FALSE, FALSE, 0));
        TextAttrSet past{};
        past.marks = kTxtMarkSize | kTxtMarkLeftIndent;
        past.size = 0x40000000;
        past.leftIndent = -254000;
        for (const TextRange range : {TextRange{0, 3, 0, 3}, TextRange{0, 0, 0, 4}}) {
            story.state()->selection = range;
            ASSERT_EQ(TxtSetRangeAttrs(&story, past, 0, 0, -1), 1);
        }
        TextAttrSet style{};
        ASSERT_TRUE(story.Paragraph(0)->ResolveStyle(style));
        EXPECT_EQ(style.leftIndent, 0);
        TextAttrSet at{};
        story.Paragraph(0)->GetAttrsAt(1, at);
        EXPECT_EQ(at.size, kTxtMaxSize);
        EXPECT_EQ(story.state()->typingAttrs.size, kTxtMaxSize);
    }
    TxtDestroyEnv(env);
}

} // namespace
