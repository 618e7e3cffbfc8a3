// Attributes of a range of a story: reading what a selection shares, applying character groups
// to selected characters, paragraph groups to whole paragraphs (bullets put in and taken out),
// pending attributes at a caret, the undo records of each change, and the looks of imported
// characters.
#include "text/texteditops.h"

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "text/text_internal.h"
#include "text/textexchange.h"
#include "text/textenvironment.h"
#include "text/textundo.h"
#include "tests/text/textfixture.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class RangeAttrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Loaded());
        ASSERT_TRUE(fonts.Started());
        env = TxtCreateEnv(&host);
        ASSERT_NE(env, nullptr);
        story = std::make_unique<CTextStory>();
        story->ConstructEmpty(env, texttest::OneColumnFrame(), 12, FALSE);
        ASSERT_TRUE(story->valid());
        for (const char* text : {"Rent due", "Costs"})
            ASSERT_TRUE(story->InsertParagraph(
                story->ParagraphCount(),
                std::make_unique<CTextPara>(env->paraContext, nullptr, text, 12)));
        ASSERT_TRUE(story->RemoveParagraph(0));
        story->InvalidateLayout();
    }
    void TearDown() override
    {
        story.reset();
        TxtDestroyEnv(env);
    }
    void Edit()
    {
        TxtSetUndoLimit(story.get(), 20);
        TxtEnableUndo(story.get(), TRUE);
        ASSERT_TRUE(TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0));
    }
    void Select(LONG sp, LONG so, LONG ep, LONG eo)
    {
        story->state()->selection = TextRange{sp, so, ep, eo};
    }
    TextAttrSet At(LONG paragraph, LONG offset) const
    {
        TextAttrSet set{};
        story->Paragraph(paragraph)->GetAttrsAt(offset, set);
        return set;
    }
    bool Bold(LONG paragraph, LONG offset) const
    {
        return (At(paragraph, offset).styleWord & kTxtStyleFace) == kTxtFaceBold;
    }
    // Which characters of the paragraph are bold, as 'B' and '.'.
    std::string BoldMap(LONG paragraph) const
    {
        std::string map;
        for (LONG i = 0; i < story->Paragraph(paragraph)->length(); ++i)
            map += Bold(paragraph, i) ? 'B' : '.';
        return map;
    }
    static TextAttrSet BoldRequest()
    {
        TextAttrSet set{};
        set.marks = kTxtMarkFace;
        set.styleWord = kTxtFaceBold;
        return set;
    }
    TextAttrSet BulletRequest(DWORD on)
    {
        TextAttrSet set{};
        story->Paragraph(0)->GetAttrsAt(0, set);
        set.marks = kTxtMarkBullet;
        set.marks2 = 0;
        set.bulletOn = on;
        return set;
    }
    LONG LastUndoType() const
    {
        const TextUndoStore* store = story->state()->undo.get();
        return store && !store->undo.empty() ? store->undo.back()->type : -1;
    }
    LONG UndoCount() const
    {
        const TextUndoStore* store = story->state()->undo.get();
        return store ? static_cast<LONG>(store->undo.size()) : 0;
    }

    texttest::ResourceScope resources;
    // A face with a bold and an italic as well as its regular.
    texttest::FontListScope fonts{
        {{"Liberation Sans", false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic}}};
    TextHostCallbacks host{};
    CTextEnv* env = nullptr;
    std::unique_ptr<CTextStory> story;
};

TEST_F(RangeAttrTest, BoldOnASelectionChangesOnlyItsCharactersInOneUndoStep)
{
    Edit();
    ASSERT_EQ(BoldMap(0), "........");
    Select(0, 2, 1, 2);
    EXPECT_EQ(TxtSetRangeAttrs(story.get(), BoldRequest(), 0, 0, -1), 1);
    EXPECT_EQ(BoldMap(0), "..BBBBBB");
    EXPECT_EQ(BoldMap(1), "BB...");
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(LastUndoType(), 20);
    EXPECT_TRUE(TxtUndo(story.get()));
    EXPECT_EQ(BoldMap(0), "........");
    EXPECT_EQ(BoldMap(1), ".....");
}

TEST_F(RangeAttrTest, AWholeStoryAtRestMovesTheSharedBoldIntoTheStyles)
{
    EXPECT_EQ(TxtSetRangeAttrs(story.get(), BoldRequest(), 1, 0, -1), 1);
    for (LONG p = 0; p < story->ParagraphCount(); ++p) {
        const CTextPara& para = *story->Paragraph(p);
        TextAttrSet style{};
        ASSERT_TRUE(para.ResolveStyle(style));
        EXPECT_EQ(style.styleWord & kTxtStyleFace, kTxtFaceBold) << p;
        for (LONG i = 0; i < para.length(); ++i)
            EXPECT_EQ(TxtCellRecord(*para.CellAt(i)), 0) << p << "," << i;
    }
}

TEST_F(RangeAttrTest, ReadingKeepsOnlyTheMarksTheWholeRangeShares)
{
    Edit();
    Select(0, 0, 0, 4);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), BoldRequest(), 0, 0, -1), 1);
    struct Case {
        LONG sp, so, ep, eo;
        bool faceShared;
        DWORD face;
    };
    const Case cases[] = {
        {0, 0, 0, 4, true, kTxtFaceBold},     // the bold characters
        {0, 5, 1, 3, true, kTxtFaceRegular},  // only plain ones, across paragraphs
        {0, 2, 0, 6, false, kTxtFaceBold},    // mixed: the first character's value, unmarked
        {0, 3, 0, 3, true, kTxtFaceBold},     // a caret after a bold character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sp << "," << c.so << " " << c.ep << "," << c.eo);
        Select(c.sp, c.so, c.ep, c.eo);
        TextAttrSet set{};
        EXPECT_EQ(TxtGetRangeAttrs(story.get(), &set, 0, 0, -1, TRUE), 1);
        EXPECT_EQ((set.marks & kTxtMarkFace) != 0, c.faceShared);
        EXPECT_EQ(set.styleWord & kTxtStyleFace, c.face);
        EXPECT_TRUE(set.marks & kTxtMarkSize);
        EXPECT_TRUE(set.marks & kTxtMarkFont);
        EXPECT_FALSE(TxtSelectionChanged(story.get()));
    }
}

TEST_F(RangeAttrTest, BoldAtACaretChangesNoTextButTheNextTypedCharacter)
{
    Edit();
    Select(0, 4, 0, 4);
    EXPECT_EQ(TxtSetRangeAttrs(story.get(), BoldRequest(), 0, 0, -1), 1);
    EXPECT_EQ(BoldMap(0), "........");
    TextAttrSet shown{};
    EXPECT_EQ(TxtGetRangeAttrs(story.get(), &shown, 0, 0, -1, FALSE), 1);
    EXPECT_EQ(shown.styleWord & kTxtStyleFace, kTxtFaceBold);
    EXPECT_EQ(TxtInsertChar(story.get(), 'X', nullptr, nullptr), kTxtEditDone);
    EXPECT_EQ(BoldMap(0), "....B....");
    EXPECT_EQ(TxtInsertChar(story.get(), 'Y', nullptr, nullptr), kTxtEditDone);
    EXPECT_EQ(BoldMap(0), "....BB....");
}

TEST_F(RangeAttrTest, BulletsComeAndGoWithTheParagraphsAndTheSelectionFollows)
{
    Edit();
    Select(0, 2, 1, 3);
    EXPECT_EQ(TxtSetRangeAttrs(story.get(), BulletRequest(1), 0, 0, -1), 1);
    EXPECT_EQ(LastUndoType(), 15);
    for (LONG p = 0; p < 2; ++p) {
        EXPECT_TRUE(TxtHasBullet(story.get(), p)) << p;
        TextAttrSet style{};
        ASSERT_TRUE(story->Paragraph(p)->ResolveStyle(style));
        EXPECT_EQ(style.bulletOn, 1u);
    }
    EXPECT_EQ(story->Paragraph(0)->length(), 9);
    EXPECT_EQ(story->state()->selection, (TextRange{0, 3, 1, 4}));

    // Reading at the caret right after the bullet gives the first letter's look.
    Select(0, 1, 0, 1);
    TextAttrSet set{};
    EXPECT_EQ(TxtGetRangeAttrs(story.get(), &set, 0, 0, -1, FALSE), 1);
    EXPECT_EQ(set.styleWord & kTxtStyleFace, At(0, 1).styleWord & kTxtStyleFace);

    Select(0, 3, 1, 4);
    EXPECT_EQ(TxtSetRangeAttrs(story.get(), BulletRequest(0), 0, 0, -1), 1);
    EXPECT_FALSE(TxtHasBullet(story.get(), -1));
    EXPECT_EQ(story->Paragraph(0)->length(), 8);
    EXPECT_EQ(story->state()->selection, (TextRange{0, 2, 1, 3}));
    EXPECT_TRUE(TxtUndo(story.get()));
    EXPECT_TRUE(TxtHasBullet(story.get(), 0));
}

// A caret next to a bullet that is bigger than the text reads the text's look: after the
// bullet and before it, also in a paragraph that holds nothing but its bullet, where it is the
// look a typed character takes. The bullet selected alone reads its own look.
TEST_F(RangeAttrTest, ACaretBesideABulletReadsTheTextsLookNotTheBullets)
{
    Edit();
    TextAttrSet bullet = BulletRequest(1);
    const LONG textSize = bullet.size;
    bullet.bulletFont.size = 3 * textSize;
    Select(0, 0, 1, 5);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), bullet, 0, 0, -1), 1);
    // Paragraph 1 emptied down to its bullet.
    Select(1, 1, 1, story->Paragraph(1)->length());
    ASSERT_EQ(TxtDeleteChars(story.get(), nullptr, kTxtDeleteSelection), kTxtEditDone);
    ASSERT_EQ(story->Paragraph(1)->length(), 1);
    ASSERT_EQ(At(1, 0).size, 3 * textSize);
    struct Case {
        const char* name;
        TextRange range;
        LONG size;
    };
    const Case cases[] = {
        {"after the bullet", {0, 1, 0, 1}, textSize},
        {"before the bullet", {0, 0, 0, 0}, textSize},
        {"after the only bullet", {1, 1, 1, 1}, textSize},
        {"before the only bullet", {1, 0, 1, 0}, textSize},
        {"the bullet selected", {1, 0, 1, 1}, 3 * textSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        story->state()->selection = c.range;
        TextAttrSet set{};
        EXPECT_EQ(TxtGetRangeAttrs(story.get(), &set, 0, 0, -1, FALSE), 1);
        EXPECT_EQ(set.size, c.size);
    }
    // Typed after the only bullet, a character has the size read there.
    Select(1, 1, 1, 1);
    ASSERT_EQ(TxtInsertChar(story.get(), 'X', nullptr, nullptr), kTxtEditDone);
    EXPECT_EQ(At(1, 1).size, textSize);
}

// A size and a fill given to a bullet selected alone go into the paragraph's bullet: the
// bullet keeps them when it is renewed (here by a change of alignment), and the text and the
// other paragraph's bullet keep theirs.
TEST_F(RangeAttrTest, ALookGivenToTheBulletAloneStaysWithTheBullet)
{
    Edit();
    Select(0, 0, 1, 5);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), BulletRequest(1), 0, 0, -1), 1);
    const LONG textSize = At(0, 1).size;
    const LONG bulletSize = At(1, 0).size;
    ColorValue magenta{};
    ClrInitCmykMagenta(&magenta);
    std::unique_ptr<WFillHandle> fill(WFillHandle::WFillHandleFromColor(&magenta));
    ASSERT_NE(fill, nullptr);
    ASSERT_FALSE(TxtFillsEqual(At(0, 0).fill, fill.get()));
    TextAttrSet look{};
    look.marks = kTxtMarkSize | kTxtMarkFill;
    look.size = 3 * textSize;
    look.fill = fill.get();
    Select(0, 0, 0, 1);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), look, 0, 0, -1), 1);
    TextAttrSet centre{};
    centre.marks = kTxtMarkAlignment;
    centre.alignment = 2;
    for (const char* when : {"given", "renewed"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(At(0, 0).size, 3 * textSize);
        EXPECT_TRUE(TxtFillsEqual(At(0, 0).fill, fill.get()));
        EXPECT_EQ(At(0, 1).size, textSize);
        EXPECT_FALSE(TxtFillsEqual(At(0, 1).fill, fill.get()));
        EXPECT_EQ(At(1, 0).size, bulletSize);
        EXPECT_FALSE(TxtFillsEqual(At(1, 0).fill, fill.get()));
        Select(0, 3, 0, 3);
        ASSERT_EQ(TxtSetRangeAttrs(story.get(), centre, 0, 0, -1), 1);
    }
    TextAttrSet style{};
    ASSERT_TRUE(story->Paragraph(0)->ResolveStyle(style));
    EXPECT_EQ(style.alignment, 2u);
}

// A fill given to a bullet together with text colours the bullet as well, also a bullet that
// had a colour of its own, and the bullet keeps it when it is renewed; its size stays the
// bullet's own.
TEST_F(RangeAttrTest, AFillOverBulletedTextColoursTheBulletToo)
{
    Edit();
    Select(0, 0, 1, 5);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), BulletRequest(1), 0, 0, -1), 1);
    const LONG bulletSize = At(0, 0).size;
    ColorValue cyan{};
    ClrInitCmykCyan(&cyan);
    std::unique_ptr<WFillHandle> own(WFillHandle::WFillHandleFromColor(&cyan));
    ASSERT_NE(own, nullptr);
    TextAttrSet bulletOnly{};
    bulletOnly.marks = kTxtMarkFill;
    bulletOnly.fill = own.get();
    Select(0, 0, 0, 1);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), bulletOnly, 0, 0, -1), 1);
    ASSERT_TRUE(TxtFillsEqual(At(0, 0).fill, own.get()));
    ColorValue magenta{};
    ClrInitCmykMagenta(&magenta);
    std::unique_ptr<WFillHandle> fill(WFillHandle::WFillHandleFromColor(&magenta));
    ASSERT_NE(fill, nullptr);
    TextAttrSet look{};
    look.marks = kTxtMarkFill | kTxtMarkSize;
    look.fill = fill.get();
    look.size = 2 * At(0, 1).size;
    Select(0, 0, 0, 5);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), look, 0, 0, -1), 1);
    TextAttrSet centre{};
    centre.marks = kTxtMarkAlignment;
    centre.alignment = 2;
    for (const char* when : {"given", "renewed"}) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(TxtFillsEqual(At(0, 0).fill, fill.get()));
        EXPECT_EQ(At(0, 0).size, bulletSize);
        EXPECT_TRUE(TxtFillsEqual(At(0, 4).fill, fill.get()));
        EXPECT_FALSE(TxtFillsEqual(At(0, 5).fill, fill.get()));
        EXPECT_FALSE(TxtFillsEqual(At(1, 0).fill, fill.get()));
        Select(0, 3, 0, 3);
        ASSERT_EQ(TxtSetRangeAttrs(story.get(), centre, 0, 0, -1), 1);
    }
}

TEST_F(RangeAttrTest, BoldOverBulletedTextLeavesTheBulletAlone)
{
    Edit();
    Select(0, 0, 1, 5);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), BulletRequest(1), 0, 0, -1), 1);
    Select(0, 0, 1, 6);
    EXPECT_EQ(TxtSetRangeAttrs(story.get(), BoldRequest(), 0, 0, -1), 1);
    EXPECT_EQ(BoldMap(0).substr(1), "BBBBBBBB");
    EXPECT_FALSE(Bold(0, 0));
    EXPECT_FALSE(Bold(1, 0));
}

TEST_F(RangeAttrTest, AlignmentGoesToWholeParagraphsOfThePartialRange)
{
    Edit();
    Select(0, 6, 0, 7);
    TextAttrSet centre{};
    centre.marks = kTxtMarkAlignment;
    centre.alignment = 2;
    EXPECT_EQ(TxtSetRangeAttrs(story.get(), centre, 0, 0, -1), 1);
    EXPECT_EQ(LastUndoType(), 12);
    EXPECT_EQ(At(0, 0).alignment, 2u);
    EXPECT_NE(At(1, 0).alignment, 2u);
    EXPECT_EQ(BoldMap(0), "........");
}

TEST_F(RangeAttrTest, TheUndoTypeNamesTheOneGroupChangedOrElevenForSeveral)
{
    struct Case {
        DWORD marks;
        DWORD marks2;
        LONG type;
    };
    const Case cases[] = {
        {kTxtMarkSize, 0, 21},
        {kTxtMarkSpaceBefore, 0, 13},
        {kTxtMarkLeftIndent | kTxtMarkFirstIndent, 0, 16},
        {kTxtMarkFill, 0, 18},
        {kTxtMarkFont, 0, 19},
        {kTxtMarkUnderline, 0, 20},
        {kTxtMarkVertOffset, 0, 23},
        {0, kTxtMarks2Kerning, 24},
        {kTxtMarkSize | kTxtMarkLineSpacing, 0, 11},
    };
    Edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Select(0, 0, 0, 2);
        TextAttrSet set{};
        story->Paragraph(0)->GetAttrsAt(0, set);
        set.marks = c.marks;
        set.marks2 = c.marks2;
        EXPECT_EQ(TxtSetRangeAttrs(story.get(), set, 0, 0, -1), 1);
        EXPECT_EQ(LastUndoType(), c.type);
    }
}

} // namespace

namespace {

TEST_F(RangeAttrTest, ParagraphGroupsFollowABoldMovedIntoTheStyles)
{
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), BoldRequest(), 1, 0, -1), 1);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), BulletRequest(1), 1, 0, -1), 1);
    EXPECT_TRUE(TxtHasBullet(story.get(), 0));
    EXPECT_TRUE(Bold(0, 1));
}

} // namespace

namespace {

// A set read back from a range (its fill borrowed from the paragraphs' style) applies to
// paragraphs of that style and of another alike.
TEST_F(RangeAttrTest, ASetReadFromARangeAppliesToParagraphsOfOtherStyles)
{
    ASSERT_TRUE(story->InsertParagraph(
        2, std::make_unique<CTextPara>(env->paraContext, nullptr, "Tax", 12)));
    Edit();
    WFillHandle fill{TRUE};
    TextAttrSet give = At(0, 0);
    give.marks = kTxtMarkFill | kTxtMarkSize;
    give.marks2 = 0;
    give.fill = &fill;
    give.size = 2000;
    Select(0, 0, 1, 5);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), give, 0, 0, -1), 1);
    TextAttrSet style{};
    ASSERT_TRUE(story->Paragraph(0)->ResolveStyle(style));
    ASSERT_TRUE(TxtFillsEqual(style.fill, &fill));

    TextAttrSet borrowed{};
    ASSERT_EQ(TxtGetRangeAttrs(story.get(), &borrowed, 0, 0, -1, FALSE), 1);
    ASSERT_EQ(borrowed.fill, style.fill);
    borrowed.marks = kTxtMarkFill | kTxtMarkSize;
    borrowed.marks2 = 0;
    borrowed.size = 3000;
    Select(0, 0, 2, 3);
    EXPECT_EQ(TxtSetRangeAttrs(story.get(), borrowed, 0, 0, -1), 1);
    for (LONG p = 0; p < 3; ++p) {
        EXPECT_TRUE(TxtFillsEqual(At(p, 0).fill, &fill)) << p;
        EXPECT_EQ(At(p, 0).size, 3000) << p;
    }
}

} // namespace

namespace {

// A space after given in world units to paragraphs whose spacing is proportional keeps their
// unit: the value is converted into millionths of the line height, and the line spacing stays
// what it was (it would otherwise be read as world units, lines some inches apart).
TEST_F(RangeAttrTest, SpacingGivenInAnotherUnitIsConvertedIntoTheParagraphsUnit)
{
    TextAttrSet before{};
    ASSERT_TRUE(story->Paragraph(0)->ResolveStyle(before));
    ASSERT_EQ(before.spacingUnit, 0);
    LONG ascent = 0, descent = 0;
    story->Paragraph(0)->LineMetrics(7, 7, ascent, descent);
    ASSERT_GT(ascent + descent, 0);
    TextAttrSet request{};
    request.marks = kTxtMarkSpaceAfter | kTxtMarkSpacingUnit;
    request.spaceAfter = 12700;
    request.spacingUnit = 1;
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), request, 1, 0, -1), 1);
    TextAttrSet after{};
    ASSERT_TRUE(story->Paragraph(0)->ResolveStyle(after));
    EXPECT_EQ(after.spacingUnit, 0);
    EXPECT_EQ(after.lineSpacing, before.lineSpacing);
    EXPECT_EQ(after.spaceAfter, std::llround(12700 * 1000000.0 / (ascent + descent)));

    // All three values given: the unit changes with them.
    request.marks |= kTxtMarkLineSpacing | kTxtMarkSpaceBefore;
    request.lineSpacing = 254000;
    request.spaceBefore = 0;
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), request, 1, 0, -1), 1);
    ASSERT_TRUE(story->Paragraph(0)->ResolveStyle(after));
    EXPECT_EQ(after.spacingUnit, 1);
    EXPECT_EQ(after.lineSpacing, 254000);
    EXPECT_EQ(after.spaceAfter, 12700);
}

// A kerning given to a selection goes between its characters, after each but the last; at a
// caret it goes between the character before the caret and the one at it. Percent of a space
// becomes steps of 5 percent, within -20 .. 2047 steps.
TEST_F(RangeAttrTest, KerningGoesBetweenTheSelectedCharactersOrTheCharactersAtTheCaret)
{
    struct Case {
        const char* what;
        LONG from, to; // the selection in "Rent due"; equal for a caret
        LONG percent;
        std::vector<LONG> steps; // the kerning of each character afterwards
    };
    const Case cases[] = {
        {"selection", 1, 4, 12, {0, 2, 2, 0, 0, 0, 0, 0}},
        {"selection, below the least", 1, 4, -200, {0, -20, -20, 0, 0, 0, 0, 0}},
        {"selection to the end", 5, 8, 25, {0, 0, 0, 0, 0, 5, 5, 0}},
        {"caret", 3, 3, 25, {0, 0, 5, 0, 0, 0, 0, 0}},
        {"caret at the start", 0, 0, 25, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"caret after the last character", 8, 8, 25, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    Edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextPara& para = *story->Paragraph(0);
        for (LONG i = 0; i < para.length(); ++i)
            TxtSetCellKerning(*para.CellAt(i), 0);
        Select(0, c.from, 0, c.to);
        TextAttrSet request{};
        request.marks2 = kTxtMarks2Kerning;
        request.kerning = c.percent;
        ASSERT_EQ(TxtSetRangeAttrs(story.get(), request, 0, 0, -1), 1);
        std::vector<LONG> steps;
        for (LONG i = 0; i < para.length(); ++i)
            steps.push_back(TxtCellKerning(*para.CellAt(i)));
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(LastUndoType(), 24);
    }
    // A set given to a paragraph as a whole kerns all of its pairs.
    TextAttrSet whole{};
    ASSERT_TRUE(story->Paragraph(1)->ResolveStyle(whole));
    whole.marks2 |= kTxtMarks2Kerning;
    whole.kerning = 12;
    (void)story->Paragraph(1)->SetParaAttrs(whole);
    std::vector<LONG> steps;
    for (LONG i = 0; i < story->Paragraph(1)->length(); ++i)
        steps.push_back(TxtCellKerning(*story->Paragraph(1)->CellAt(i)));
    EXPECT_EQ(steps, (std::vector<LONG>{2, 2, 2, 2, 0}));
}

// The kerning read back is that of the pairs the range holds, in percent of a space (steps of
// five); a pair leaving the range does not count.
TEST_F(RangeAttrTest, ReadingGivesTheKerningOfThePairsInTheRange)
{
    Edit();
    Select(0, 1, 0, 4);
    TextAttrSet kern{};
    kern.marks2 = kTxtMarks2Kerning;
    kern.kerning = 27;
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), kern, 0, 0, -1), 1);
    // Cells 1 and 2 of "Rent due" now kern by 25 percent, the others by none.
    struct Case {
        const char* what;
        TextRange range;
        bool shared;
        LONG kerning;
    };
    const Case cases[] = {
        {"caret after a kerned character", {0, 2, 0, 2}, true, 25},
        {"caret after a plain character", {0, 5, 0, 5}, true, 0},
        {"the kerned pairs", {0, 1, 0, 3}, true, 25},
        {"a plain pair and a kerned one", {0, 0, 0, 3}, false, 0},
        {"a kerned pair, then the pair leaving the range", {0, 2, 0, 4}, true, 25},
        {"a kerned pair and a plain one", {0, 2, 0, 5}, false, 25},
        {"plain pairs across paragraphs", {0, 5, 1, 2}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        story->state()->selection = c.range;
        TextAttrSet set{};
        EXPECT_EQ(TxtGetRangeAttrs(story.get(), &set, 0, 0, -1, FALSE), 1);
        EXPECT_EQ((set.marks2 & kTxtMarks2Kerning) != 0, c.shared);
        EXPECT_EQ(set.kerning, c.kerning);
    }
}

// On a path a character stands where its placement moves and turns it beyond its own offsets.
TEST_F(RangeAttrTest, ACharacterOnAPathReadsItsPlacementWithItsOffsets)
{
    CTextPara& para = *story->Paragraph(0);
    ASSERT_TRUE(para.CreatePlacements());
    TextAttrSet shift{};
    shift.marks = kTxtMarkHorzOffset | kTxtMarkRotation;
    shift.horzOffset = 10;
    shift.rotation = 1000000;
    ASSERT_TRUE(para.ApplyCharAttrs(shift, 1, 2));
    *para.PlacementAt(1) = TextPlacement{5, -7, 2000000, 0, 0, 0};
    const TextAttrSet moved = At(0, 1);
    EXPECT_EQ(moved.horzOffset, 15);
    EXPECT_EQ(moved.vertOffset, -7);
    EXPECT_EQ(moved.rotation, 3000000);
    para.DropPlacements();
    EXPECT_EQ(At(0, 1).horzOffset, 10);
}

// The style answers for its own look only: the metrics of its plain characters.
TEST_F(RangeAttrTest, TheStyleGivesTheMetricsOfItsOwnLookOnly)
{
    CTextPara& para = *story->Paragraph(0);
    TextAttrSet style{};
    ASSERT_TRUE(para.ResolveStyle(style));
    LONG plainTop = 0, plainBottom = 0;
    (void)para.LineMetrics(0, 0, plainTop, plainBottom);
    ASSERT_GT(plainTop, 0);
    struct Case {
        const char* what;
        LONG font, size;
        DWORD style;
        bool own;
    };
    const Case cases[] = {
        {"its own look", style.font, style.size, style.styleWord, true},
        {"another size", style.font, style.size * 2, style.styleWord, false},
        {"bold", style.font, style.size, (style.styleWord & ~kTxtStyleFace) | kTxtFaceBold, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LONG ascent = -1, descent = -1;
        EXPECT_EQ(para.FontMetrics(c.font, c.size, c.style, ascent, descent) != FALSE, c.own);
        EXPECT_EQ(ascent, c.own ? plainTop : -1);
        EXPECT_EQ(descent, c.own ? plainBottom : -1);
    }
}

// Imported characters that name the paragraph's own record take all of its character look,
// also its vertical offset and rotation, which the paragraph's style does not keep; those
// naming a character record take that record's look over the style.
TEST_F(RangeAttrTest, ImportedCharactersNamingTheParagraphTakeItsOffsetAndRotation)
{
    Edit();
    TxtSetCaret(story.get(), nullptr, 1, 5);
    TextAttrSet look{};
    ASSERT_TRUE(story->Paragraph(1)->ResolveStyle(look));
    look.vertOffset = 33;
    look.rotation = 15000000;
    RtfParagraphStyle paragraph{};
    TxtParaRecordFromSet(look, paragraph);
    ASSERT_EQ(TxtImportParaStyle(story.get(), 0, &paragraph, TRUE), 0);
    RtfCharacterStyle bold{};
    bold.flags = kRtfCharStyle;
    bold.style = kTxtFaceBold;
    ASSERT_EQ(TxtImportCharStyle(story.get(), 0, &bold), 0);
    const WORD codes[] = {'a', 'b', 'c', 'd'};
    const int32_t indexes[] = {0, 0, kTxtImportParagraphSet, kTxtImportParagraphSet};
    ASSERT_EQ(TxtImportChars(story.get(), 4, codes, indexes), 0);
    ASSERT_EQ(TxtImportEnd(story.get()), 0);
    ASSERT_EQ(story->ParagraphCount(), 3);
    struct Seen {
        bool bold;
        LONG vertOffset, rotation;
        bool operator==(const Seen& o) const
        {
            return bold == o.bold && vertOffset == o.vertOffset && rotation == o.rotation;
        }
    };
    std::vector<Seen> seen;
    for (LONG i = 0; i < 4; ++i) {
        const TextAttrSet at = At(2, i);
        seen.push_back(Seen{Bold(2, i), at.vertOffset, at.rotation});
    }
    const std::vector<Seen> expected = {
        {true, 0, 0}, {true, 0, 0}, {false, 33, 15000000}, {false, 33, 15000000}};
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i] == expected[i]) << i << ": bold " << seen[i].bold << ", offset "
                                            << seen[i].vertOffset << ", rotation " << seen[i].rotation;
}

// A bulleted paragraph copied whole keeps its bullet when pasted in the text's own format: "due"
// and the bulleted "Costs" pasted after "Rent due" give "Rent duedue" and a new "Costs" with
// the same bullet as the one copied.
TEST_F(RangeAttrTest, ABulletedParagraphKeepsItsBulletThroughCopyAndPaste)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Edit();
    Select(1, 0, 1, 0);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), BulletRequest(1), 0, 0, -1), 1);
    ASSERT_TRUE(TxtHasBullet(story.get(), 1));
    ASSERT_FALSE(TxtHasBullet(story.get(), 0));
    const WORD bullet = story->Paragraph(1)->CellAt(0)->code;
    Select(0, 5, 1, 6);
    ASSERT_TRUE(TxtCopyToClipboard(story.get()));

    TxtSetCaret(story.get(), nullptr, 0, 8);
    ASSERT_TRUE(TxtPasteFromClipboard(story.get()));
    ASSERT_EQ(story->ParagraphCount(), 3);
    const auto text = [&](LONG p) {
        std::string s;
        const CTextPara& para = *story->Paragraph(p);
        for (LONG i = 0; i < para.length(); ++i)
            if (TxtCellKind(*para.CellAt(i)) == kCellKindChar)
                s.push_back(static_cast<char>(para.CellAt(i)->code));
        return s;
    };
    EXPECT_EQ(text(0), "Rent duedue");
    EXPECT_FALSE(TxtHasBullet(story.get(), 0));
    for (LONG p : {1, 2}) {
        EXPECT_EQ(text(p), "Costs") << p;
        EXPECT_TRUE(TxtHasBullet(story.get(), p)) << p;
        EXPECT_EQ(story->Paragraph(p)->CellAt(0)->code, bullet) << p;
    }
}

// A paragraph copied and pasted keeps its bullet's own colour, all its stops with their leaders,
// and the leader character and spacing.
TEST_F(RangeAttrTest, CopyAndPasteKeepTheBulletsColourAndEveryStopWithItsLeader)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Edit();
    ColorValue magenta{};
    ClrInitCmykMagenta(&magenta);
    std::unique_ptr<WFillHandle> fill(WFillHandle::WFillHandleFromColor(&magenta));
    ASSERT_NE(fill, nullptr);
    TextAttrSet look = BulletRequest(1);
    look.bulletFill = fill.get();
    look.marks |= kTxtMarkTabs;
    look.tabCount = 40;
    for (int i = 0; i < look.tabCount; ++i)
        look.tabStops[i] = TextTabStop{i == 35 ? 1 : 0, i % 4, (i + 1) * 63500};
    look.decimalTabChar = '-';
    look.tabOption = 3;
    Select(1, 2, 1, 2);
    ASSERT_EQ(TxtSetRangeAttrs(story.get(), look, 0, 0, -1), 1);
    ASSERT_TRUE(TxtFillsEqual(At(1, 0).fill, fill.get()));
    Select(0, 5, 1, 6);
    ASSERT_TRUE(TxtCopyToClipboard(story.get()));
    TxtSetCaret(story.get(), nullptr, 0, 8);
    ASSERT_TRUE(TxtPasteFromClipboard(story.get()));
    ASSERT_EQ(story->ParagraphCount(), 3);
    // Paragraph 1 is the pasted one.
    TextAttrSet style{};
    ASSERT_TRUE(story->Paragraph(1)->ResolveStyle(style));
    EXPECT_TRUE(TxtFillsEqual(style.bulletFill, fill.get()));
    EXPECT_TRUE(TxtFillsEqual(At(1, 0).fill, fill.get()));
    EXPECT_FALSE(TxtFillsEqual(At(1, 1).fill, fill.get()));
    ASSERT_EQ(style.tabCount, 40);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(style.tabStops[i].leader, i == 35 ? 1 : 0);
        EXPECT_EQ(style.tabStops[i].kind, i % 4);
        EXPECT_EQ(style.tabStops[i].position, (i + 1) * 63500);
    }
    EXPECT_EQ(style.decimalTabChar, '-');
    EXPECT_EQ(style.tabOption, 3);
}

// What an outline draws, as text: kind, join, cap, width, colour and dashes; an outline of
// kind none draws nothing whatever its other fields hold.
std::string Pen(const OutlineRecord* r)
{
    if (!r)
        return "no outline";
    if (r->flags & OutlineKindNone)
        return "none";
    std::ostringstream out;
    out << "kind " << (r->flags & OutlineKindMask) << ", join " << r->lineJoin << ", cap " << r->lineCap
        << ", width " << r->width << ", colour " << int(r->color.comp[0]) << "/" << int(r->color.comp[1]) << "/"
        << int(r->color.comp[2]) << ", dashes";
    for (int i = 0; i < r->dashCount; ++i)
        out << " " << r->dashes[i];
    return out.str();
}

// Outlines go through a copy and paste in the text's own format. "due" carries a dashed outline
// of its own and "Costs" a paragraph style with a solid one, its "C" a character outline of
// kind none; pasted into another story after its "a", the characters and the paragraph have
// the outlines they had, and the story's own characters keep theirs.
TEST_F(RangeAttrTest, OutlinesOfCharactersAndParagraphsGoThroughCopyAndPaste)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const auto outline = [](WORD kind, LONG width, BYTE red, BYTE blue, WORD join, WORD cap) {
        OutlineRecord r;
        OutlineRecordInitDefault(&r, TRUE);
        r.flags = kind;
        r.width = width;
        r.color = ColorValue{ClrModelRGB, 5, 0, {blue, 0, red, 0}};
        r.lineJoin = join;
        r.lineCap = cap;
        return r;
    };
    OutlineRecord dashed = outline(OutlineKindDashed, 40, 255, 0, 1, 1);
    dashed.dashCount = 2;
    dashed.dashes[0] = 30;
    dashed.dashes[1] = 20;
    const OutlineRecord solid = outline(OutlineKindSolid, 10, 0, 255, 2, 0);
    OutlineRecord none;
    OutlineRecordInitDefault(&none, FALSE);
    const std::unique_ptr<WOutlineHandle> handles[] = {
        std::unique_ptr<WOutlineHandle>(WOutlineHandle::WOutlineHandleFromRecord(&dashed, TRUE)),
        std::unique_ptr<WOutlineHandle>(WOutlineHandle::WOutlineHandleFromRecord(&solid, TRUE)),
        std::unique_ptr<WOutlineHandle>(WOutlineHandle::WOutlineHandleFromRecord(&none, TRUE))};

    Edit();
    TextAttrSet request{};
    request.marks = kTxtMarkOutline;
    request.outline = handles[1].get();
    (void)story->Paragraph(1)->SetParaAttrs(request);
    struct Given {
        LONG paragraph, from, to;
        WOutlineHandle* outline;
    };
    for (const Given& g : {Given{0, 5, 8, handles[0].get()}, Given{1, 0, 1, handles[2].get()}}) {
        Select(g.paragraph, g.from, g.paragraph, g.to);
        request.outline = g.outline;
        ASSERT_EQ(TxtSetRangeAttrs(story.get(), request, 0, 0, -1), 1);
    }
    ASSERT_EQ(Pen(At(1, 0).outline->GetRecord()), Pen(&none));
    ASSERT_EQ(Pen(At(1, 1).outline->GetRecord()), Pen(&solid));
    Select(0, 5, 1, 5);
    ASSERT_TRUE(TxtCopyToClipboard(story.get()));

    auto target = std::make_unique<CTextStory>();
    target->ConstructEmpty(env, texttest::OneColumnFrame(), 12, FALSE);
    ASSERT_TRUE(target->valid());
    ASSERT_TRUE(target->InsertParagraph(1, std::make_unique<CTextPara>(env->paraContext, nullptr, "ab", 12)));
    ASSERT_TRUE(target->RemoveParagraph(0));
    target->InvalidateLayout();
    ASSERT_TRUE(TxtBeginEdit(target.get(), 1, -1, nullptr, FALSE, FALSE, 0));
    TextAttrSet before{};
    target->Paragraph(0)->GetAttrsAt(0, before);
    const std::string own = Pen(before.outline ? before.outline->GetRecord() : nullptr);
    TxtSetCaret(target.get(), nullptr, 0, 1);
    ASSERT_TRUE(TxtPasteFromClipboard(target.get()));
    ASSERT_EQ(target->ParagraphCount(), 2);
    ASSERT_EQ(target->Paragraph(0)->length(), 4);
    ASSERT_EQ(target->Paragraph(1)->length(), 6);

    const auto pasted = [&](LONG p, LONG i) {
        TextAttrSet at{};
        target->Paragraph(p)->GetAttrsAt(i, at);
        return Pen(at.outline ? at.outline->GetRecord() : nullptr);
    };
    EXPECT_EQ(pasted(0, 0), own) << "a";
    for (LONG i = 1; i < 4; ++i)
        EXPECT_EQ(pasted(0, i), Pen(&dashed)) << "due " << i;
    TextAttrSet style{};
    ASSERT_TRUE(target->Paragraph(1)->ResolveStyle(style));
    EXPECT_EQ(Pen(style.outline ? style.outline->GetRecord() : nullptr), Pen(&solid)) << "the paragraph's style";
    EXPECT_EQ(pasted(1, 0), Pen(&none)) << "C";
    for (LONG i = 1; i < 5; ++i)
        EXPECT_EQ(pasted(1, i), Pen(&solid)) << "osts " << i;
}

} // namespace
