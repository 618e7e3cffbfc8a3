// Taking a story to pieces: the level at which a story splits, the piece each split takes off
// the end and the offset that puts it back where it stood, copying selected paragraphs into
// another story with their looks, and the laid-out text of a one-paragraph story as outlines.
#include "text/textsplit.h"

#include "foundation/affine.h"
#include "foundation/crv.h"
#include "foundation/geom.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class StorySplitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Loaded());
        ASSERT_TRUE(fonts.Started());
        env = TxtCreateEnv(&host);
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override { TxtDestroyEnv(env); }

    // A story of the paragraphs (style 12) in one plain frame of the width.
    std::unique_ptr<CTextStory> Make(const std::vector<std::string>& texts, BOOL single,
                                     LONG width = 2540000) const
    {
        TextFrameShape shape = texttest::OneColumnFrame();
        shape.columns[0][0] = width;
        auto story = std::make_unique<CTextStory>();
        story->ConstructEmpty(env, shape, 12, single);
        EXPECT_TRUE(story->valid());
        for (const std::string& text : texts)
            EXPECT_TRUE(story->InsertParagraph(
                story->ParagraphCount(),
                std::make_unique<CTextPara>(env->paraContext, nullptr, text.c_str(), 12)));
        EXPECT_TRUE(story->RemoveParagraph(0));
        story->RelinkParagraphs();
        story->InvalidateLayout();
        return story;
    }
    static void Bullet(CTextStory& story, LONG paragraph)
    {
        TextAttrSet set{};
        story.Paragraph(paragraph)->GetAttrsAt(0, set);
        set.marks = kTxtMarkBullet;
        set.marks2 = 0;
        set.bulletOn = 1;
        ASSERT_EQ(story.Paragraph(paragraph)->ApplyParaAttrs(set), 1);
        story.InvalidateLayout();
    }
    // The paragraph's characters, a bullet cell shown as '*'.
    static std::string Text(const CTextStory& story, LONG paragraph)
    {
        std::string text;
        const CTextPara& para = *story.Paragraph(paragraph);
        for (LONG i = 0; i < para.length(); ++i) {
            const TextCell& cell = *para.CellAt(i);
            text += TxtCellKind(cell) == kCellKindBullet ? '*' : static_cast<char>(cell.code);
        }
        return text;
    }
    static std::vector<std::string> Texts(const CTextStory& story)
    {
        std::vector<std::string> texts;
        for (LONG p = 0; p < story.ParagraphCount(); ++p)
            texts.push_back(Text(story, p));
        return texts;
    }
    // Where the character stands in the laid-out story (frame coordinates): the caret before
    // it and its line's baseline.
    static POINT PlaceOf(CTextStory& story, LONG paragraph, LONG offset)
    {
        EXPECT_TRUE(story.LayoutThroughFrame(0));
        const LONG line = story.FindLine(paragraph, offset);
        EXPECT_GE(line, 0);
        if (line < 0)
            return POINT{0, 0};
        return POINT{story.LineCaretX(line, offset), story.Line(line)->y};
    }

    texttest::ResourceScope resources;
    texttest::FontListScope fonts{
        {{"Liberation Sans", false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic}}};
    TextHostCallbacks host{};
    CTextEnv* env = nullptr;
};

TEST_F(StorySplitTest, TheLevelIsTheFinestCutTheStoryStillAllows)
{
    const struct {
        const char* name;
        std::vector<std::string> texts;
        BOOL single;
        bool bullet;
        LONG width;
        LONG level;
    } cases[] = {
        {"two words", {"ab cd"}, TRUE, false, 2540000, kTxtSplitWords},
        {"one word of three letters", {"abc"}, TRUE, false, 2540000, kTxtSplitCharacters},
        {"one word and its blanks", {"ab  "}, TRUE, false, 2540000, kTxtSplitCharacters},
        {"one character", {"a"}, TRUE, false, 2540000, kTxtSplitNone},
        {"nothing", {""}, TRUE, false, 2540000, kTxtSplitNone},
        {"a line break", {"ab\rcd"}, TRUE, false, 2540000, kTxtSplitLines},
        {"a wrapped paragraph", {"aaaa bbbb cccc dddd"}, FALSE, false, 150000, kTxtSplitLines},
        {"three paragraphs", {"one", "two", "three"}, FALSE, false, 2540000, kTxtSplitParagraphs},
        {"a bulleted paragraph", {"x y"}, FALSE, true, 2540000, kTxtSplitBullet},
        {"a bullet before wrapped lines", {"aaaa bbbb cccc"}, FALSE, true, 500000, kTxtSplitBullet},
        {"a bullet of a one-paragraph story", {"x y"}, TRUE, true, 2540000, kTxtSplitWords},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTextStory> story = Make(c.texts, c.single, c.width);
        if (c.bullet)
            Bullet(*story, 0);
        EXPECT_EQ(TxtGetSplitLevel(story.get()), c.level) << c.name;
    }
    EXPECT_EQ(TxtGetSplitLevel(nullptr), kTxtSplitNone);
    // A story of two frames does not split at all.
    std::unique_ptr<CTextStory> two = Make({"one", "two"}, FALSE);
    std::unique_ptr<CTextStory> other = Make({"three"}, FALSE);
    ASSERT_TRUE(TxtAppendStory(two.get(), other.get()));
    ASSERT_EQ(two->FrameCount(), 2);
    EXPECT_EQ(TxtGetSplitLevel(two.get()), kTxtSplitNone);
}

TEST_F(StorySplitTest, EachSplitTakesTheLastPieceAndPutsItWhereItStood)
{
    const struct {
        const char* name;
        std::vector<std::string> texts;
        BOOL single;
        bool bullet;
        LONG width;
        LONG level;
        std::vector<std::string> kept;
        std::string piece;
        LONG pieceParagraph, pieceOffset; // where the piece's first character stood
    } cases[] = {
        {"paragraphs", {"one", "two", "three"}, FALSE, false, 2540000, kTxtSplitParagraphs,
         {"one", "two"}, "three", 2, 0},
        {"a wrapped line", {"aaaa bbbb cccc"}, FALSE, false, 500000, kTxtSplitLines,
         {"aaaa bbbb "}, "cccc", 0, 10},
        {"a line after a break", {"ab\rcd"}, TRUE, false, 2540000, kTxtSplitLines, {"ab"}, "cd",
         0, 3},
        {"words", {"ab  cd e"}, TRUE, false, 2540000, kTxtSplitWords, {"ab  cd "}, "e", 0, 7},
        {"a word and its blanks", {"ab cd  "}, TRUE, false, 2540000, kTxtSplitWords, {"ab "},
         "cd  ", 0, 3},
        {"characters", {"ab"}, TRUE, false, 2540000, kTxtSplitCharacters, {"a"}, "b", 0, 1},
        {"the bullet", {"x y"}, FALSE, true, 2540000, kTxtSplitBullet, {"x y"}, "* ", 0, 0},
        {"lines of a bulleted paragraph", {"aaaa bbbb cccc"}, FALSE, true, 500000,
         kTxtSplitLines, {"*aaaa bbbb "}, "cccc", 0, 11},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTextStory> story = Make(c.texts, c.single, c.width);
        if (c.bullet)
            Bullet(*story, 0);
        const POINT before = PlaceOf(*story, c.pieceParagraph, c.pieceOffset);
        CTextStory* made = nullptr;
        POINT offset{-1, -1};
        ASSERT_TRUE(TxtSplitStory(story.get(), c.level, &made, &offset)) << c.name;
        std::unique_ptr<CTextStory> piece(made);
        ASSERT_NE(piece, nullptr) << c.name;
        EXPECT_EQ(Texts(*story), c.kept) << c.name;
        EXPECT_EQ(Texts(*piece), std::vector<std::string>{c.piece}) << c.name;
        EXPECT_EQ(TxtIsSingleParagraph(piece.get()), c.single) << c.name;
        EXPECT_TRUE(story->state()->stateFlags & kTxtStateSelectionChanged) << c.name;
        // Moved by the offset, the piece's first character stands where it stood.
        const POINT after = PlaceOf(*piece, 0, 0);
        EXPECT_EQ(after.x + offset.x, before.x) << c.name;
        EXPECT_EQ(after.y + offset.y, before.y) << c.name;
    }
}

TEST_F(StorySplitTest, TheTextThatLosesItsBulletStaysWhereItStood)
{
    std::unique_ptr<CTextStory> story = Make({"x y"}, FALSE);
    Bullet(*story, 0);
    const POINT before = PlaceOf(*story, 0, 1);
    CTextStory* made = nullptr;
    POINT offset{};
    ASSERT_TRUE(TxtSplitStory(story.get(), kTxtSplitBullet, &made, &offset));
    std::unique_ptr<CTextStory> piece(made);
    EXPECT_FALSE(TxtHasBullet(story.get(), 0));
    EXPECT_TRUE(TxtHasBullet(piece.get(), 0));
    const POINT after = PlaceOf(*story, 0, 0);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(TxtGetSplitLevel(story.get()), kTxtSplitWords);
}

TEST_F(StorySplitTest, SplitsThatDoNotFitMakeNothingAndChangeNothing)
{
    const struct {
        const char* name;
        std::vector<std::string> texts;
        BOOL single;
        bool bullet;
        LONG level;
    } cases[] = {
        {"lines of paragraphs", {"one", "two"}, FALSE, false, kTxtSplitLines},
        {"words of paragraphs", {"one two", "three"}, FALSE, false, kTxtSplitWords},
        {"paragraphs of one", {"one two"}, TRUE, false, kTxtSplitParagraphs},
        {"characters of words", {"one two"}, TRUE, false, kTxtSplitCharacters},
        {"a single character", {"a"}, TRUE, false, kTxtSplitCharacters},
        {"lines of a one-line bulleted paragraph", {"x y"}, FALSE, true, kTxtSplitLines},
        {"an unknown level", {"one two"}, TRUE, false, 6},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTextStory> story = Make(c.texts, c.single);
        if (c.bullet)
            Bullet(*story, 0);
        const std::vector<std::string> texts = Texts(*story);
        CTextStory* made = reinterpret_cast<CTextStory*>(1);
        POINT offset{5, 5};
        EXPECT_FALSE(TxtSplitStory(story.get(), c.level, &made, &offset)) << c.name;
        EXPECT_EQ(made, nullptr) << c.name;
        EXPECT_EQ(offset.x, 0) << c.name;
        EXPECT_EQ(offset.y, 0) << c.name;
        EXPECT_EQ(Texts(*story), texts) << c.name;
    }
    std::unique_ptr<CTextStory> story = Make({"one two"}, TRUE);
    EXPECT_FALSE(TxtSplitStory(story.get(), kTxtSplitWords, nullptr, nullptr));
    EXPECT_EQ(Texts(*story), std::vector<std::string>{"one two"});
}

TEST_F(StorySplitTest, SplittingABoxEndsItsFrameAboveTheTextThatLeft)
{
    std::unique_ptr<CTextStory> story = Make({"one", "two", "three"}, FALSE);
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    const LONG depth = texttest::OneColumnFrame().extent1;
    CTextStory* made = nullptr;
    POINT offset{};
    ASSERT_TRUE(TxtSplitStory(story.get(), kTxtSplitParagraphs, &made, &offset));
    std::unique_ptr<CTextStory> piece(made);
    ASSERT_LT(offset.y, 0);
    TextFrameShape kept{}, split{};
    TxtGetFrameShape(story.get(), 1, &kept);
    TxtGetFrameShape(piece.get(), 1, &split);
    EXPECT_EQ(kept.extent1, offset.y - 7055);
    EXPECT_EQ(split.extent1, depth + offset.y);
    // The paragraphs left still fit their shortened frame, and split again.
    LONG first = 0, last = -1;
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    ASSERT_TRUE(story->GetFrameLines(0, FALSE, &first, &last));
    EXPECT_EQ(story->Line(last)->paragraph, 1);
    EXPECT_EQ(TxtGetSplitLevel(story.get()), kTxtSplitParagraphs);
    // A one-paragraph story keeps its frame.
    std::unique_ptr<CTextStory> single = Make({"ab\rcd"}, TRUE);
    ASSERT_TRUE(single->LayoutThroughFrame(0));
    TextFrameShape before{};
    TxtGetFrameShape(single.get(), 1, &before);
    ASSERT_TRUE(TxtSplitStory(single.get(), kTxtSplitLines, &made, &offset));
    delete made;
    TxtGetFrameShape(single.get(), 1, &kept);
    EXPECT_EQ(kept.extent1, before.extent1);
}

class CopyParagraphsTest : public StorySplitTest {
protected:
    // A fresh source and target for each case.
    void Prepare()
    {
        Release();
        source = Make({"alpha", "beta", "gamma"}, FALSE);
        target = Make({"old one", "old two"}, FALSE);
        // "eta" of the second paragraph is bold.
        TextAttrSet bold{};
        bold.marks = kTxtMarkFace;
        bold.styleWord = kTxtFaceBold;
        ASSERT_TRUE(source->Paragraph(1)->ApplyCharAttrs(bold, 1, 4));
    }
    void Release()
    {
        if (source && TxtGetEditMode(source.get()))
            TxtEndEdit(source.get(), nullptr, nullptr);
        source.reset();
        target.reset();
    }
    void TearDown() override
    {
        Release();
        StorySplitTest::TearDown();
    }
    std::string BoldMap(LONG paragraph) const
    {
        std::string map;
        const CTextPara& para = *target->Paragraph(paragraph);
        for (LONG i = 0; i < para.length(); ++i) {
            TextAttrSet set{};
            para.GetAttrsAt(i, set);
            map += (set.styleWord & kTxtStyleFace) == kTxtFaceBold ? 'B' : '.';
        }
        return map;
    }

    std::unique_ptr<CTextStory> source;
    std::unique_ptr<CTextStory> target;
};

TEST_F(CopyParagraphsTest, TheTargetHoldsCopiesOfTheParagraphsWithTheirLooks)
{
    const struct {
        const char* name;
        LONG first, last;
        TextRange selection;
        std::vector<std::string> texts;
        std::vector<std::string> bold;
    } cases[] = {
        {"two paragraphs", 1, 2, {}, {"beta", "gamma"}, {".BBB", "....."}},
        {"bounds clamped into the text", -5, 9, {}, {"alpha", "beta", "gamma"},
         {".....", ".BBB", "....."}},
        {"a last bound before the first", 2, 0, {}, {"gamma"}, {"....."}},
        {"the selection", -1, 0, {0, 3, 1, 2}, {"ha", "be"}, {"..", ".B"}},
        {"a selection made backwards", 0, -1, {2, 1, 1, 2}, {"ta", "g"}, {"BB", "."}},
        {"a selection in one paragraph", -1, -1, {1, 1, 1, 3}, {"et"}, {"BB"}},
    };
    for (const auto& c : cases) {
        Prepare();
        ASSERT_TRUE(TxtBeginEdit(source.get(), 1, -1, nullptr, FALSE, FALSE, 0)) << c.name;
        source->state()->selection = c.selection;
        ASSERT_TRUE(TxtCopyParagraphsTo(source.get(), target.get(), c.first, c.last)) << c.name;
        EXPECT_EQ(Texts(*target), c.texts) << c.name;
        for (LONG p = 0; p < target->ParagraphCount(); ++p) {
            EXPECT_EQ(BoldMap(p), c.bold[p]) << c.name << " " << p;
            EXPECT_EQ(target->Paragraph(p)->settings(), target->settings()) << c.name;
        }
        // The source is left as it was.
        EXPECT_EQ(Texts(*source), (std::vector<std::string>{"alpha", "beta", "gamma"})) << c.name;
    }
}

TEST_F(CopyParagraphsTest, WithoutAnEditOrASelectionTheTargetIsLeftAlone)
{
    const struct {
        const char* name;
        LONG mode; // 0: not edited
        TextRange selection;
        LONG first, last;
        bool withTarget;
    } cases[] = {
        {"a story at rest", 0, {}, 0, 1, true},
        {"edit mode 3", 3, {}, 0, 1, true},
        {"an empty selection", 1, {1, 2, 1, 2}, -1, -1, true},
        {"no target", 1, {}, 0, 1, false},
    };
    for (const auto& c : cases) {
        Prepare();
        if (c.mode) {
            ASSERT_TRUE(TxtBeginEdit(source.get(), c.mode, 0, nullptr, FALSE, FALSE, 0)) << c.name;
        }
        source->state()->selection = c.selection;
        EXPECT_FALSE(TxtCopyParagraphsTo(source.get(), c.withTarget ? target.get() : nullptr,
                                         c.first, c.last))
            << c.name;
        EXPECT_TRUE(target->valid()) << c.name;
        EXPECT_EQ(Texts(*target), (std::vector<std::string>{"old one", "old two"})) << c.name;
    }
}

} // namespace

namespace {

// A one-paragraph story's text as glyph geometry.
class TextOutlineTest : public StorySplitTest {
protected:
    struct Outline {
        BOOL built = FALSE;
        TextOutlineHeader header{};
        std::vector<POINT> points;
        std::vector<BYTE> types;
        std::vector<TextOutlineRecord> records; // the end record included
        std::vector<TextOutlinePlacement> placements;
    };
    // Builds everything and takes the arrays over.
    static Outline Build(CTextStory& story)
    {
        Outline out;
        POINT* points = nullptr;
        BYTE* types = nullptr;
        TextOutlineRecord* records = nullptr;
        TextOutlinePlacement* placements = nullptr;
        out.built = TxtBuildTextOutline(&story, &out.header, &points, &types, &records, &placements);
        if (out.built) {
            out.points.assign(points, points + out.header.pointCount);
            out.types.assign(types, types + out.header.pointCount);
            for (LONG i = 0; i <= out.header.entryCount; ++i)
                out.records.push_back(records[i]);
            out.placements.assign(placements, placements + out.header.entryCount);
        } else {
            EXPECT_EQ(points, nullptr);
            EXPECT_EQ(types, nullptr);
            EXPECT_EQ(records, nullptr);
            EXPECT_EQ(placements, nullptr);
        }
        std::free(points);
        std::free(types);
        std::free(records);
        std::free(placements);
        return out;
    }
    static void FreeHandles(Outline& out)
    {
        for (TextOutlineRecord& r : out.records) {
            delete r.fill;
            delete r.outline;
        }
    }
    // The glyph of the code in the look of the paragraph's character, as the font gives it.
    static std::vector<POINT> Glyph(const CTextStory& story, LONG offset, std::vector<BYTE>* types)
    {
        TextAttrSet set{};
        story.Paragraph(0)->GetAttrsAt(offset, set);
        const FontHandle font = FMOpenFont(nullptr, set.font, set.styleWord, set.size, nullptr, 0, 1);
        POINT* points = nullptr;
        BYTE* nodeTypes = nullptr;
        int count = 0;
        EXPECT_TRUE(FMGetGlyphOutline(font, story.Paragraph(0)->CellAt(offset)->code, &points,
                                      &nodeTypes, &count));
        FMCloseFont(font);
        std::vector<POINT> glyph(points, points + count);
        if (types)
            types->assign(nodeTypes, nodeTypes + count);
        std::free(points);
        std::free(nodeTypes);
        return glyph;
    }
};

TEST_F(TextOutlineTest, TheOutlineIsEachGlyphAtItsCaretOnTheBaseline)
{
    std::unique_ptr<CTextStory> story = Make({"Hi H"}, TRUE);
    const Outline out = Build(*story);
    ASSERT_TRUE(out.built);
    // The blank gives no entry; the second H is the first one's glyph again.
    ASSERT_EQ(out.header.entryCount, 3);
    std::vector<POINT> expected;
    std::vector<BYTE> expectedTypes;
    const LONG offsets[] = {0, 1, 3};
    for (int e = 0; e < 3; ++e) {
        const POINT at = PlaceOf(*story, 0, offsets[e]);
        EXPECT_EQ(out.placements[e].x, at.x) << e;
        EXPECT_EQ(out.placements[e].y, at.y) << e;
        EXPECT_EQ(out.placements[e].rotation, 0) << e;
        std::vector<BYTE> types;
        const size_t start = expected.size();
        for (POINT p : Glyph(*story, offsets[e], &types))
            expected.push_back(POINT{p.x + at.x, p.y + at.y});
        ASSERT_GT(expected.size(), start) << e;
        types[0] &= ~0x02;
        expectedTypes.insert(expectedTypes.end(), types.begin(), types.end());
        EXPECT_EQ(out.records[e].flags, kTxtOutlineGlyph) << e;
        EXPECT_NE(out.records[e].fill, nullptr) << e;
    }
    EXPECT_EQ(out.records[3].flags, kTxtOutlineEnd);
    ASSERT_EQ(out.points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out.points[i].x, expected[i].x) << i;
        EXPECT_EQ(out.points[i].y, expected[i].y) << i;
        EXPECT_EQ(out.types[i], expectedTypes[i]) << i;
    }
    // The story keeps the path's bounds and knows its outline is current.
    const TextStoryState& state = *story->state();
    EXPECT_TRUE(state.stateFlags & kTxtStateOutlineCurrent);
    LONG left = expected[0].x, right = expected[0].x, top = expected[0].y, bottom = expected[0].y;
    for (const POINT& p : expected) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    EXPECT_EQ(state.outlineBounds.left, left);
    EXPECT_EQ(state.outlineBounds.right, right);
    EXPECT_EQ(state.outlineBounds.top, top);
    EXPECT_EQ(state.outlineBounds.bottom, bottom);
    Outline owned = out;
    FreeHandles(owned);
}

TEST_F(TextOutlineTest, AnUnderlinedCharacterGivesItsGlyphAndAClosedBar)
{
    std::unique_ptr<CTextStory> story = Make({"ab"}, TRUE);
    TextAttrSet underline{};
    underline.marks = kTxtMarkUnderline;
    underline.styleWord = 1u << 18;
    ASSERT_TRUE(story->Paragraph(0)->ApplyCharAttrs(underline, 1, 2));
    story->InvalidateLayout();
    Outline out = Build(*story);
    ASSERT_TRUE(out.built);
    ASSERT_EQ(out.header.entryCount, 3);
    EXPECT_EQ(out.records[0].flags, kTxtOutlineGlyph);
    EXPECT_EQ(out.records[1].flags, kTxtOutlineGlyph);
    EXPECT_EQ(out.records[2].flags, 0u);
    EXPECT_EQ(out.records[3].flags, kTxtOutlineEnd);
    // The bar entry stands where its glyph does.
    EXPECT_EQ(out.placements[2].x, out.placements[1].x);
    EXPECT_EQ(out.placements[2].y, out.placements[1].y);
    // The bar closes the path: five nodes round a rectangle as wide as the b's cell, under
    // the baseline.
    ASSERT_GE(out.points.size(), 5u);
    const size_t bar = out.points.size() - 5;
    const std::vector<BYTE> barTypes(out.types.begin() + bar, out.types.end());
    EXPECT_EQ(barTypes, (std::vector<BYTE>{NodeClosed, 0x40, 0x40, 0x40, 0x40 | NodeClosed}));
    const LONG x = out.placements[2].x, width = story->Paragraph(0)->CellAt(1)->width;
    EXPECT_EQ(out.points[bar].x, x);
    EXPECT_EQ(out.points[bar + 1].x, x + width);
    EXPECT_EQ(out.points[bar + 4].x, out.points[bar].x);
    EXPECT_EQ(out.points[bar + 4].y, out.points[bar].y);
    EXPECT_LT(out.points[bar + 2].y, out.placements[2].y);
    FreeHandles(out);
}

TEST_F(TextOutlineTest, InHandleEditingOnlyTheSelectedCharactersAreTaken)
{
    std::unique_ptr<CTextStory> story = Make({"abc"}, TRUE);
    ASSERT_TRUE(TxtBeginEdit(story.get(), 3, 0, nullptr, FALSE, FALSE, 0));
    story->Paragraph(0)->CellAt(1)->cellFlags |= kCellPickMark;
    Outline out = Build(*story);
    ASSERT_TRUE(out.built);
    EXPECT_EQ(out.header.entryCount, 1);
    ASSERT_EQ(out.placements.size(), 1u);
    EXPECT_EQ(out.placements[0].x, PlaceOf(*story, 0, 1).x);
    FreeHandles(out);
    TxtEndEdit(story.get(), nullptr, nullptr);
}

TEST_F(TextOutlineTest, StoriesWithoutGlyphsOrOfSeveralParagraphsGiveNothing)
{
    const struct {
        const char* name;
        std::vector<std::string> texts;
        BOOL single;
    } cases[] = {
        {"several paragraphs", {"ab", "cd"}, FALSE},
        {"one paragraph of a text box", {"ab"}, FALSE},
        {"blanks only", {"   "}, TRUE},
        {"an empty story", {""}, TRUE},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTextStory> story = Make(c.texts, c.single);
        TextOutlineHeader header{7, 7, {7, 7}};
        POINT* points = reinterpret_cast<POINT*>(1);
        BYTE* types = reinterpret_cast<BYTE*>(1);
        EXPECT_FALSE(TxtBuildTextOutline(story.get(), &header, &points, &types, nullptr, nullptr))
            << c.name;
        EXPECT_EQ(header.pointCount, 0) << c.name;
        EXPECT_EQ(header.entryCount, 0) << c.name;
        EXPECT_EQ(points, nullptr) << c.name;
        EXPECT_EQ(types, nullptr) << c.name;
    }
    EXPECT_FALSE(TxtBuildTextOutline(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

} // namespace

namespace {

TEST_F(TextOutlineTest, TextOnAPathStandsOnTheInkOfItsGlyphs)
{
    // A straight path left to right along y = 0: vertical alignment 1 puts the lowest ink on
    // the path, 2 the highest, 3 the middle, whether the glyphs reach below the baseline or not.
    const POINT path[2] = {{-10000, 0}, {3000000, 0}};
    const BYTE types[2] = {NodeMoveTo, NodeLineTo};
    const struct {
        const char* text;
        LONG vertical;
    } cases[] = {
        {"ace", 1}, {"gyp", 1}, {"ace", 2}, {"Hgy", 2}, {"ace", 3}, {"Hgy", 3},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CTextStory> story = Make({c.text}, TRUE);
        TextPathFit fit{};
        fit.words[kTxtFitVertical] = c.vertical;
        ASSERT_TRUE(TxtFitToPath(story.get(), path, types, 2, kTxtPathOpen, fit, FALSE)) << c.text;
        Outline out = Build(*story);
        ASSERT_TRUE(out.built) << c.text;
        const RECT& ink = story->state()->outlineBounds;
        const LONG onPath = c.vertical == 1 ? ink.bottom : c.vertical == 2 ? ink.top : (ink.top + ink.bottom) / 2;
        // Placements keep whole percents of the size.
        TextAttrSet set{};
        story->Paragraph(0)->GetAttrsAt(0, set);
        EXPECT_NEAR(onPath, 0, set.size / 100 + 2) << c.text << " " << c.vertical;
        FreeHandles(out);
    }
}


// Letters standing inside a tight bend lean together until their glyphs cross. Where the fit
// may move them (a start it computes), each letter that would cross the one placed before it
// moves on along the path until they no longer touch; from a fixed start they stay where
// their line puts them, and do cross. The glyphs are checked as the outline built from the
// fitted text places them, flattened here.
TEST_F(TextOutlineTest, LettersInATightBendAreKeptFromOverlapping)
{
    // A half circle run counter-clockwise, so that the letters stand on its inside.
    std::unique_ptr<CTextStory> probe = Make({"M"}, TRUE);
    const std::vector<POINT> m = Glyph(*probe, 0, nullptr);
    LONG height = 0;
    for (const POINT& p : m)
        height = std::max(height, p.y);
    ASSERT_GT(height, 0);
    const double radius = 3.0 * height;
    std::vector<POINT> arc;
    std::vector<BYTE> arcTypes;
    for (int degrees = -90; degrees <= 90; degrees += 5) {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        arc.push_back(POINT{static_cast<LONG>(std::lround(radius * std::cos(r))),
                            static_cast<LONG>(std::lround(radius * std::sin(r)))});
        arcTypes.push_back(arcTypes.empty() ? BYTE{NodeMoveTo} : BYTE{NodeLineTo});
    }
    // Each letter's glyph flattened and put where the outline places it.
    auto placedGlyphs = [&](CTextStory& story) {
        Outline out = Build(story);
        EXPECT_TRUE(out.built);
        std::vector<BYTE> types;
        const std::vector<POINT> glyph = Glyph(story, 0, &types);
        std::vector<POINT> flat(static_cast<size_t>(CrvFlatPointCount32(glyph.data(), types.data(), static_cast<int>(glyph.size()))));
        std::vector<BYTE> flatTypes(flat.size());
        flat.resize(static_cast<size_t>(std::max(0, CrvPathToPolyline(glyph.data(), types.data(), static_cast<int>(glyph.size()),
                                                                       flat.data(), flatTypes.data(), static_cast<int>(flat.size())))));
        std::vector<std::vector<std::vector<POINT>>> glyphs;
        for (const TextOutlinePlacement& at : out.placements) {
            AffineMatrix place;
            MatSetIdentity(&place);
            MatRotate(&place, at.rotation);
            MatTranslate(&place, at.x, at.y);
            std::vector<std::vector<POINT>> rings;
            for (size_t i = 0; i < flat.size(); ++i) {
                if (CrvNodeKind(flatTypes[i]) == NodeMoveTo || rings.empty())
                    rings.emplace_back();
                POINT p = flat[i];
                MatTransformPoints(&p, &place, 1);
                rings.back().push_back(p);
            }
            glyphs.push_back(rings);
        }
        FreeHandles(out);
        return glyphs;
    };
    auto cross = [](const std::vector<std::vector<POINT>>& a, const std::vector<std::vector<POINT>>& b) {
        for (const auto& ra : a)
            for (size_t i = 0; i < ra.size(); ++i)
                for (const auto& rb : b)
                    for (size_t j = 0; j < rb.size(); ++j) {
                        const POINT &p1 = ra[i], &p2 = ra[(i + 1) % ra.size()];
                        const POINT &p3 = rb[j], &p4 = rb[(j + 1) % rb.size()];
                        if (GeomIntersectLines(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, nullptr,
                                               nullptr, TRUE, nullptr, nullptr))
                            return true;
                    }
        return false;
    };
    for (const LONG fixed : {0, 1}) {
        SCOPED_TRACE(fixed ? "from a fixed start" : "from a computed start");
        std::unique_ptr<CTextStory> story = Make({"MMMMM"}, TRUE);
        TextPathFit fit{};
        fit.words[kTxtFitVertical] = 4;
        fit.words[kTxtFitFixedStart] = fixed;
        fit.words[kTxtFitStart] = 500;
        ASSERT_TRUE(TxtFitToPath(story.get(), arc.data(), arcTypes.data(), static_cast<LONG>(arc.size()),
                                 kTxtPathOpen, fit, FALSE));
        const auto glyphs = placedGlyphs(*story);
        ASSERT_EQ(glyphs.size(), 5u);
        bool anyCross = false;
        for (size_t i = 1; i < glyphs.size(); ++i)
            anyCross = cross(glyphs[i - 1], glyphs[i]) || anyCross;
        EXPECT_EQ(anyCross, fixed != 0);
    }
}

// On a path the glyphs turn with the path's tangent, or in the two skewed orientations slant by
// it: the vertical skew keeps each point's x and lifts it by x times the tangent's slope, the
// horizontal skew keeps y and leans the glyph by the slope. Half a turn more slants the same
// way; a vertical tangent slants by 89 degrees rather than without bound.
TEST_F(TextOutlineTest, SkewedOrientationsSlantTheGlyphsInsteadOfTurningThem)
{
    const BYTE types[2] = {NodeMoveTo, NodeLineTo};
    const double kPi = 3.14159265358979323846;
    const struct {
        const char* name;
        POINT end; // of a straight path from the origin
        LONG side, orientation;
        double degrees; // the turn, or the slant in a skewed orientation
    } cases[] = {
        {"turned", {2000000, 2000000}, 0, 0, 45},
        {"vertical skew", {2000000, 2000000}, 0, 2, 45},
        {"horizontal skew", {2000000, 2000000}, 0, 3, 45},
        {"vertical skew on the other side", {2000000, 2000000}, 1, 2, 45},
        {"vertical skew of a vertical tangent", {0, 2000000}, 0, 2, 89},
        {"horizontal skew of a vertical tangent", {0, 2000000}, 0, 3, 89},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTextStory> story = Make({"H"}, TRUE);
        const POINT path[2] = {{0, 0}, c.end};
        TextPathFit fit{};
        fit.words[kTxtFitSide] = c.side;
        fit.words[kTxtFitOrientation] = c.orientation;
        ASSERT_TRUE(TxtFitToPath(story.get(), path, types, 2, kTxtPathOpen, fit, FALSE));
        Outline out = Build(*story);
        ASSERT_TRUE(out.built);
        ASSERT_EQ(out.header.entryCount, 1);
        const TextOutlinePlacement& at = out.placements[0];
        const std::vector<POINT> glyph = Glyph(*story, 0, nullptr);
        ASSERT_EQ(out.points.size(), glyph.size());
        const double r = c.degrees * kPi / 180.0;
        for (size_t i = 0; i < glyph.size(); ++i) {
            const double x = glyph[i].x, y = glyph[i].y;
            double ex = x * std::cos(r) - y * std::sin(r), ey = x * std::sin(r) + y * std::cos(r);
            if (c.orientation == 2) {
                ex = x;
                ey = y + x * std::tan(r);
            } else if (c.orientation == 3) {
                ex = x - y * std::tan(r);
                ey = y;
            }
            EXPECT_NEAR(out.points[i].x, at.x + ex, 1.0) << i;
            EXPECT_NEAR(out.points[i].y, at.y + ey, 1.0) << i;
        }
        FreeHandles(out);
    }
}

} // namespace
