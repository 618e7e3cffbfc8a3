// Stories: construction, paragraphs and frames, independent copies, story properties, the
// queries, and the stored form with damaged streams refused whole.
#include "text/textstory.h"

#include "fills/fillhandle.h"
#include "platform/system/littleendian.h"
#include "text/stylesheet.h"
#include "text/text_internal.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using texttest::ParaStream;

TextFrameShape PlainShape(LONG id)
{
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    shape.frameId = id;
    MatSetIdentity(&shape.transform);
    shape.columnCount = 1;
    shape.columns[0][0] = 254000;
    shape.extent1 = -127000;
    return shape;
}

// A shaped frame of the three points (x, y pairs) and node types, which the caller keeps.
TextFrameShape ShapedShape(LONG id, LONG* points, BYTE* types)
{
    TextFrameShape shape = PlainShape(id);
    shape.frameFlags = 0;
    shape.extent1 = 3;
    shape.points = points;
    shape.nodeTypes = types;
    return shape;
}

std::string Text(const CTextPara& para)
{
    std::string s;
    for (LONG i = 0; i < para.length(); ++i)
        s += static_cast<char>(para.CellAt(i)->code);
    return s;
}

std::vector<std::string> Texts(const CTextStory& story)
{
    std::vector<std::string> texts;
    for (LONG i = 0; i < story.ParagraphCount(); ++i)
        texts.push_back(Text(*story.Paragraph(i)));
    return texts;
}

std::vector<uint8_t> Le32(LONG v)
{
    std::vector<uint8_t> b(4);
    platform::LePutI32(b.data(), v);
    return b;
}

LONG WordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    return platform::LeGetI32(bytes.data() + offset);
}

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Loaded());
        ASSERT_TRUE(fonts.Started());
        env = TxtCreateEnv(&record);
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override
    {
        stories.clear();
        TxtDestroyEnv(env);
    }

    CTextStory& NewStory(BOOL single = FALSE, LONG style = 12, LONG frameId = 7)
    {
        stories.push_back(std::make_unique<CTextStory>());
        stories.back()->ConstructEmpty(env, PlainShape(frameId), style, single);
        EXPECT_TRUE(stories.back()->valid());
        return *stories.back();
    }
    CTextStory& Copy(const CTextStory& source, BOOL flag = TRUE)
    {
        stories.push_back(std::make_unique<CTextStory>());
        stories.back()->ConstructCopy(source, flag);
        return *stories.back();
    }
    CTextStory& Read(ParaStream& stream, DWORD* counter = nullptr)
    {
        stream.pos = stream.fillPos = stream.outlinePos = 0;
        stories.push_back(std::make_unique<CTextStory>());
        stories.back()->ConstructRead(env, &stream, texttest::ReadProc, counter, 0);
        return *stories.back();
    }
    std::unique_ptr<CTextPara> Para(const char* text, LONG style = 12)
    {
        return std::make_unique<CTextPara>(env->paraContext, nullptr, text, style);
    }
    void Fill(CTextStory& story, std::vector<const char*> texts)
    {
        ASSERT_TRUE(story.RemoveParagraph(0) || story.ParagraphCount() == 1);
        for (const char* t : texts)
            ASSERT_TRUE(story.InsertParagraph(story.ParagraphCount(), Para(t)));
        ASSERT_TRUE(story.RemoveParagraph(0));
    }

    texttest::ResourceScope resources;
    texttest::FontListScope fonts{{{"Liberation Sans"}}};
    TextHostCallbacks record{};
    CTextEnv* env = nullptr;
    std::vector<std::unique_ptr<CTextStory>> stories;
};

// ---- Construction.

TEST_F(StoryTest, NewStoryHasOneFrameOneEmptyParagraphAndTheCaretAtTheStart)
{
    CTextStory& story = NewStory();
    ASSERT_EQ(story.FrameCount(), 1);
    const TextFrameShape& frame = story.Frame(0)->shape;
    EXPECT_EQ(frame.frameId, 7);
    EXPECT_EQ(frame.frameFlags, kTxtFramePlain | kTxtFrameUpright);
    EXPECT_EQ(frame.extent1, -127000);
    ASSERT_EQ(story.ParagraphCount(), 1);
    EXPECT_EQ(story.Paragraph(0)->length(), 0);
    EXPECT_EQ(story.Paragraph(0)->settings(), story.settings());
    const TextStoryState& state = *story.state();
    EXPECT_EQ(state.lastLine, -1);
    EXPECT_EQ(state.selection.caretPara, 0);
    EXPECT_EQ(state.selection.caretOffset, 0);
    EXPECT_EQ(state.stateFlags, (1u << 1) | (1u << 7) | (1u << 8));
    EXPECT_EQ(state.storyValues, 3u);
    EXPECT_EQ(story.settings()->editWord & kTxtStoryEditModeMask, 0u);
    EXPECT_FALSE(TxtIsModified(&story));
    EXPECT_TRUE(TxtSelectionChanged(&story));
    EXPECT_FALSE(TxtHasPath(&story));
}

TEST_F(StoryTest, UnknownStylesBecomeTheDefaultOfTheKindOfStory)
{
    struct Case {
        LONG style;
        BOOL single;
        LONG expected;
    } cases[] = {{10, FALSE, 10}, {11, FALSE, 11}, {999, FALSE, 12}, {999, TRUE, 11},
                 {-1, FALSE, 12}, {-1, TRUE, 11}};
    for (const Case& c : cases) {
        CTextStory& story = NewStory(c.single, c.style);
        EXPECT_EQ(story.Paragraph(0)->style(), c.expected) << c.style << " " << c.single;
        EXPECT_EQ(TxtIsSingleParagraph(&story), c.single);
    }
}

TEST_F(StoryTest, WithoutAnEnvironmentTheStoryIsInvalidAndCanBeDestroyed)
{
    CTextStory story;
    story.ConstructEmpty(nullptr, PlainShape(1), 12, FALSE);
    EXPECT_FALSE(story.valid());
    story.Destruct();
    EXPECT_EQ(story.ParagraphCount(), 0);
}

// ---- Paragraphs and queries.

TEST_F(StoryTest, InsertingParagraphsChecksTheIndexAndRelinksSettings)
{
    CTextStory& story = NewStory();
    EXPECT_FALSE(story.InsertParagraph(-1, Para("x")));
    EXPECT_FALSE(story.InsertParagraph(2, Para("x")));
    EXPECT_FALSE(story.InsertParagraph(0, nullptr));
    ASSERT_TRUE(story.InsertParagraph(0, Para("first")));
    ASSERT_TRUE(story.InsertParagraph(2, Para("last")));
    ASSERT_TRUE(story.InsertParagraph(1, Para("middle")));
    EXPECT_EQ(Texts(story), (std::vector<std::string>{"first", "middle", "", "last"}));
    for (LONG i = 0; i < story.ParagraphCount(); ++i)
        EXPECT_EQ(story.Paragraph(i)->settings(), story.settings()) << i;
    EXPECT_EQ(story.Paragraph(4), nullptr);
    EXPECT_EQ(story.Paragraph(-1), nullptr);

    EXPECT_FALSE(story.RemoveParagraph(4));
    ASSERT_TRUE(story.RemoveParagraph(2));
    EXPECT_EQ(Texts(story), (std::vector<std::string>{"first", "middle", "last"}));
    ASSERT_TRUE(story.RemoveParagraph(0));
    ASSERT_TRUE(story.RemoveParagraph(0));
    EXPECT_FALSE(story.RemoveParagraph(0)) << "a story keeps one paragraph";
    EXPECT_EQ(Texts(story), std::vector<std::string>{"last"});
}

TEST_F(StoryTest, TheParagraphCountIsBounded)
{
    CTextStory& story = NewStory();
    while (story.ParagraphCount() < CTextStory::kMaxParagraphs)
        ASSERT_TRUE(story.InsertParagraph(0, Para("")));
    EXPECT_FALSE(story.InsertParagraph(0, Para("")));
    EXPECT_EQ(story.ParagraphCount(), CTextStory::kMaxParagraphs);
}

TEST_F(StoryTest, TextLengthsAndBullets)
{
    CTextStory& story = NewStory();
    Fill(story, {"ab", "", "cde", ""});
    EXPECT_EQ(TxtGetTextLength(&story, -1), 5);
    EXPECT_EQ(TxtGetTextLength(&story, 0), 2);
    EXPECT_EQ(TxtGetTextLength(&story, 1), 0);
    EXPECT_EQ(TxtGetTextLength(&story, 4), -1);
    EXPECT_EQ(TxtGetTextLength(&NewStory(), -1), 0);

    EXPECT_FALSE(TxtHasBullet(&story, -1));
    ASSERT_TRUE(story.Paragraph(2)->InsertCell(0, 0x2022, kCellKindBullet));
    EXPECT_TRUE(TxtHasBullet(&story, -1));
    EXPECT_TRUE(TxtHasBullet(&story, 2));
    EXPECT_FALSE(TxtHasBullet(&story, 0));
    EXPECT_FALSE(TxtHasBullet(&story, 99)) << "answers for the last, empty paragraph";
    ASSERT_TRUE(story.Paragraph(3)->InsertCell(0, 0x2022, kCellKindBullet));
    EXPECT_TRUE(TxtHasBullet(&story, 99));
}

// ---- Frames.

TEST_F(StoryTest, FrameShapesAreFoundByIdWithFrameZeroForUnknownIds)
{
    CTextStory& story = NewStory(FALSE, 12, 7);
    TextFrameShape shape = PlainShape(7);
    shape.columnCount = 3;
    shape.equalColumns = 1;
    shape.columns[0][0] = 1000;
    shape.columns[0][1] = 50;
    shape.frameFlags |= 0xF0; // only bit 0 is taken
    MatSetLinear(&shape.transform, 1, 0.5, 0, 1);
    ASSERT_EQ(TxtSetFrameShape(&story, 7, shape, FALSE), 1);

    TextFrameShape got{};
    TxtGetFrameShape(&story, 12345, &got);
    EXPECT_EQ(got.frameId, 7);
    EXPECT_EQ(got.frameFlags, kTxtFramePlain);
    EXPECT_EQ(story.Frame(0)->shape.frameFlags, kTxtFramePlain) << "skewed: not upright";
    EXPECT_EQ(got.columnCount, 3);
    for (LONG i = 0; i < kTxtMaxColumns; ++i) {
        EXPECT_EQ(got.columns[i][0], 1000) << i;
        EXPECT_EQ(got.columns[i][1], 50) << i;
    }
}

TEST_F(StoryTest, MalformedShapesLeaveTheFrameAsItWas)
{
    CTextStory& story = NewStory();
    const TextFrameShape before = story.Frame(0)->shape;
    TextFrameShape shaped = PlainShape(7);
    shaped.frameFlags = 0;
    shaped.extent1 = 4; // points missing
    TextFrameShape noColumns = PlainShape(7);
    noColumns.columnCount = 0;
    TextFrameShape tooMany = PlainShape(7);
    tooMany.columnCount = kTxtMaxColumns + 1;
    for (const TextFrameShape& bad : {shaped, noColumns, tooMany}) {
        EXPECT_EQ(TxtSetFrameShape(&story, 7, bad, TRUE), 0);
        EXPECT_EQ(std::memcmp(&story.Frame(0)->shape, &before, sizeof before), 0);
    }
}

TEST_F(StoryTest, AShapedFrameKeepsItsOutlineUnlessTold)
{
    CTextStory& story = NewStory();
    LONG points[] = {0, 0, 100, 0, 100, -100};
    BYTE types[] = {6, 2, 2};
    ASSERT_EQ(TxtSetFrameShape(&story, 7, ShapedShape(7, points, types), TRUE), 1);
    points[2] = 555; // the story holds its own copy
    const TextStoryFrame& frame = *story.Frame(0);
    EXPECT_EQ(frame.shape.frameFlags & kTxtFramePlain, 0u);
    EXPECT_EQ(frame.points, (std::vector<LONG>{0, 0, 100, 0, 100, -100}));
    EXPECT_EQ(frame.shape.points, frame.points.data());

    // A plain shape without take outline: the frame stays shaped with its outline.
    ASSERT_EQ(TxtSetFrameShape(&story, 7, PlainShape(7), FALSE), 1);
    EXPECT_EQ(frame.shape.frameFlags & kTxtFramePlain, 0u);
    EXPECT_EQ(frame.shape.extent1, 3);
    EXPECT_EQ(frame.points.size(), 6u);
    // With take outline the plain shape replaces it.
    ASSERT_EQ(TxtSetFrameShape(&story, 7, PlainShape(7), TRUE), 1);
    EXPECT_EQ(frame.shape.frameFlags & kTxtFramePlain, kTxtFramePlain);
    EXPECT_TRUE(frame.points.empty());
    EXPECT_EQ(frame.shape.points, nullptr);
}

TEST_F(StoryTest, AnAutoSizeStoryOnlyMovesItsFrameForTheSameShape)
{
    CTextStory& story = NewStory(TRUE);
    TextFrameShape shape = PlainShape(7);
    shape.columnCount = 4;
    shape.extent1 = -999;
    MatSetTranslation(&shape.transform, 300, 400);
    ASSERT_EQ(TxtSetFrameShape(&story, 7, shape, TRUE), 1);
    const TextFrameShape& frame = story.Frame(0)->shape;
    EXPECT_EQ(frame.transform.tx, 300.0);
    EXPECT_EQ(frame.columnCount, 1);
    EXPECT_EQ(frame.extent1, -127000);
}

TEST_F(StoryTest, RemovingFramesKeepsTheLastOne)
{
    CTextStory& story = NewStory();
    TxtRemoveFrame(&story, 7);
    EXPECT_EQ(story.FrameCount(), 1);
}

// ---- Copies.

TEST_F(StoryTest, ACopySharesNothingWithItsSource)
{
    CTextStory& source = NewStory();
    Fill(source, {"alpha", "beta"});
    LONG points[] = {0, 0, 10, 0, 10, -10};
    BYTE types[] = {6, 2, 2};
    ASSERT_EQ(TxtSetFrameShape(&source, 7, ShapedShape(7, points, types), TRUE), 1);
    source.state()->selection = TextRange{1, 2, 1, 4};
    source.state()->path = std::make_unique<TextPathRecord>();
    source.state()->path->fit.words[1] = 9;

    CTextStory& copy = Copy(source);
    ASSERT_TRUE(copy.valid());
    EXPECT_EQ(Texts(copy), Texts(source));
    EXPECT_EQ(copy.state()->selection.caretOffset, 4);
    ASSERT_NE(copy.state()->path, nullptr);
    EXPECT_EQ(copy.state()->path->fit.words[1], 9);
    EXPECT_NE(copy.Frame(0)->shape.points, source.Frame(0)->shape.points);
    EXPECT_EQ(copy.Frame(0)->shape.points, copy.Frame(0)->points.data());
    for (LONG i = 0; i < copy.ParagraphCount(); ++i)
        EXPECT_EQ(copy.Paragraph(i)->settings(), copy.settings());

    ASSERT_TRUE(source.Paragraph(0)->InsertCell(0, 'X', kCellKindChar));
    ASSERT_EQ(TxtSetFrameShape(&source, 7, PlainShape(7), TRUE), 1);
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(copy.Frame(0)->points, (std::vector<LONG>{0, 0, 10, 0, 10, -10}));

    CTextStory& noPath = Copy(source, FALSE);
    EXPECT_EQ(noPath.state()->path, nullptr);
}

TEST_F(StoryTest, AppendingCopiesParagraphsAndFramesAndDropsALoneEmptyParagraph)
{
    struct Case {
        std::vector<const char*> target; // empty: a new story's one empty paragraph
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {"alpha", "beta"}},
        {{"first"}, {"first", "alpha", "beta"}},
        {{"", "x"}, {"", "x", "alpha", "beta"}}, // an empty paragraph among others stays
    };
    for (const Case& c : cases) {
        CTextStory& source = NewStory(FALSE, 12, 3);
        Fill(source, {"alpha", "beta"});
        CTextStory& story = NewStory();
        if (!c.target.empty())
            Fill(story, c.target);
        ASSERT_TRUE(TxtAppendStory(&story, &source));
        EXPECT_EQ(Texts(story), c.expected);
        ASSERT_EQ(story.FrameCount(), 2);
        EXPECT_EQ(story.Frame(0)->shape.frameId, 7);
        EXPECT_EQ(story.Frame(1)->shape.frameId, 3);
        for (LONG i = 0; i < story.ParagraphCount(); ++i)
            EXPECT_EQ(story.Paragraph(i)->settings(), story.settings());
        // The copies share nothing with the source.
        ASSERT_TRUE(source.Paragraph(0)->InsertCell(0, 'X', kCellKindChar));
        EXPECT_EQ(Texts(story), c.expected);
        EXPECT_EQ(Texts(source), (std::vector<std::string>{"Xalpha", "beta"}));
    }
}

TEST_F(StoryTest, AppendingIsRefusedWithoutChangingTheStory)
{
    CTextStory& source = NewStory();
    Fill(source, {"alpha"});
    CTextStory& single = NewStory(TRUE);
    EXPECT_FALSE(TxtAppendStory(&single, &source));
    EXPECT_EQ(Texts(single), (std::vector<std::string>{""}));
    EXPECT_EQ(single.FrameCount(), 1);
    EXPECT_FALSE(TxtAppendStory(&source, &source));
    EXPECT_FALSE(TxtAppendStory(&source, nullptr));
    // A story that would hold more paragraphs than a story may.
    CTextStory& full = NewStory();
    for (LONG i = 1; i < CTextStory::kMaxParagraphs; ++i)
        ASSERT_TRUE(full.InsertParagraph(i, Para("p")));
    Fill(source, {"alpha", "beta"});
    EXPECT_FALSE(TxtAppendStory(&full, &source));
    EXPECT_EQ(full.ParagraphCount(), CTextStory::kMaxParagraphs);
    EXPECT_EQ(full.FrameCount(), 1);
}

TEST_F(StoryTest, ACopyOfAnEditedStoryIsNotEditedAndOwnsItsDefaultSet)
{
    CTextStory& source = NewStory();
    WFillHandle fill{TRUE};
    StoryProps props;
    TxtGetStoryProps(&source, &props);
    props.propsFlags |= kTxtPropsHasDefaultAttrs;
    props.attrs.size = 5000;
    props.attrs.fill = &fill;
    ASSERT_EQ(TxtSetStoryProps(&source, props), 1);
    source.settings()->editWord = 1;
    source.settings()->flags |= kTxtStoryEditAttrsInForce;
    source.state()->stateFlags |= kTxtStateChanged;
    EXPECT_TRUE(TxtIsModified(&source));

    CTextStory& copy = Copy(source);
    ASSERT_TRUE(copy.valid());
    EXPECT_EQ(copy.settings()->editWord & kTxtStoryEditModeMask, 0u);
    EXPECT_EQ(copy.settings()->flags & kTxtStoryEditAttrsInForce, 0u);
    EXPECT_EQ(copy.settings()->editAttrs, nullptr);
    EXPECT_FALSE(TxtIsModified(&copy));
    ASSERT_NE(copy.settings()->defaultAttrs, nullptr);
    EXPECT_NE(copy.settings()->defaultAttrs, source.settings()->defaultAttrs);
    EXPECT_NE(copy.settings()->defaultAttrs->fill, source.settings()->defaultAttrs->fill);
    EXPECT_NE(copy.settings()->defaultAttrs->fill, &fill);

    source.Destruct();
    EXPECT_EQ(copy.settings()->defaultAttrs->size, 5000);
    EXPECT_TRUE(copy.settings()->defaultAttrs->fill != nullptr);
}

// ---- Story properties.

TEST_F(StoryTest, PropsFlagsMapToSettingsAndStateBits)
{
    struct Case {
        DWORD propsBit;
        bool inState;
        DWORD bit;
    } cases[] = {{0, false, 0}, {1, true, 7}, {2, true, 8}, {3, true, 9}, {4, false, 5},
                 {5, false, 4}, {6, false, 7}, {7, false, 6}, {8, false, 8}, {9, false, 9}};
    for (const Case& c : cases) {
        CTextStory& story = NewStory();
        StoryProps props;
        TxtGetStoryProps(&story, &props);
        props.propsFlags = 1u << c.propsBit;
        ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
        const DWORD state = story.state()->stateFlags & (7u << 7);
        const DWORD settings = story.settings()->flags & 0x3F1u;
        EXPECT_EQ(c.inState ? state : settings, 1u << c.bit) << "props bit " << c.propsBit;
        EXPECT_EQ(c.inState ? settings : state, 0u) << "props bit " << c.propsBit;
        StoryProps back;
        TxtGetStoryProps(&story, &back);
        EXPECT_EQ(back.propsFlags, 1u << c.propsBit);
    }
}

TEST_F(StoryTest, PropsReadAndWrittenBackLeaveTheStoryUnchanged)
{
    CTextStory& story = NewStory();
    WFillHandle fill{TRUE};
    StoryProps props;
    TxtGetStoryProps(&story, &props);
    props.propsFlags |= kTxtPropsHasDefaultAttrs | (1u << 5);
    props.attrs.size = 777;
    props.attrs.fill = &fill;
    props.storyValues = 0x55; // not taken
    ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
    EXPECT_EQ(story.state()->storyValues, 3u);

    for (int editing = 0; editing < 2; ++editing) {
        if (editing) {
            ASSERT_TRUE(TxtBeginEdit(&story, 1, -1, nullptr, FALSE, FALSE, 0));
        }
        const DWORD flags = story.settings()->flags;
        const DWORD state = story.state()->stateFlags;
        StoryProps back;
        TxtGetStoryProps(&story, &back);
        EXPECT_EQ(back.attrs.fill, story.settings()->defaultAttrs->fill);
        ASSERT_EQ(TxtSetStoryProps(&story, back), 1);
        EXPECT_EQ(story.settings()->flags, flags);
        EXPECT_EQ(story.state()->stateFlags, state);
        ASSERT_NE(story.settings()->defaultAttrs, nullptr);
        EXPECT_EQ(story.settings()->defaultAttrs->size, 777);
        EXPECT_TRUE(TxtFillsEqual(story.settings()->defaultAttrs->fill, &fill));
    }
    TxtEndEdit(&story, nullptr, nullptr);

    props.propsFlags &= ~kTxtPropsHasDefaultAttrs;
    ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
    EXPECT_EQ(story.settings()->defaultAttrs, nullptr);
    StoryProps cleared;
    TxtGetStoryProps(&story, &cleared);
    EXPECT_EQ(cleared.attrs.size, 0);
}

// Whether every line of the story is laid out and none is marked for a new layout.
bool LaidOut(const CTextStory& story)
{
    if (story.LineCount() == 0 || story.state()->lastLine != story.LineCount() - 1)
        return false;
    for (LONG l = 0; l < story.LineCount(); ++l)
        if (TxtLineKind(*story.Line(l)) != kTxtRelayoutNone)
            return false;
    return true;
}

// A story being edited in mode 1 shows a new default set at once, laid out again; the same
// set written back changes nothing.
TEST_F(StoryTest, AStoryBeingEditedTakesANewDefaultSetAtOnce)
{
    CTextStory& story = NewStory();
    StoryProps props;
    TxtGetStoryProps(&story, &props);
    props.propsFlags |= kTxtPropsHasDefaultAttrs;
    props.attrs.marks = kTxtMarkSize;
    props.attrs.size = 777;
    ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
    ASSERT_TRUE(TxtBeginEdit(&story, 1, -1, nullptr, FALSE, FALSE, 0));
    ASSERT_NE(story.settings()->editAttrs, nullptr);
    EXPECT_EQ(story.settings()->editAttrs->size, 777);
    ASSERT_TRUE(story.LayoutThroughFrame(0));
    ASSERT_TRUE(LaidOut(story));

    StoryProps same;
    TxtGetStoryProps(&story, &same);
    ASSERT_EQ(TxtSetStoryProps(&story, same), 1);
    EXPECT_TRUE(LaidOut(story)) << "nothing changed";

    props.attrs.size = 1500;
    ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
    ASSERT_NE(story.settings()->editAttrs, nullptr);
    EXPECT_EQ(story.settings()->editAttrs->size, 1500);
    EXPECT_FALSE(LaidOut(story));
    TxtEndEdit(&story, nullptr, nullptr);
}

// On a Japanese system a layout block that differs in any byte breaks every line again; on
// other systems it is taken as it is.
TEST_F(StoryTest, OnAJapaneseSystemANewLayoutBlockBreaksTheLinesAgain)
{
    struct Case {
        DWORD envFlags;
        bool changed;
        bool laidOut;
    } const cases[] = {
        {kTxtEnvJapanese, true, false},
        {kTxtEnvJapanese, false, true},
        {0, true, true},
    };
    for (const Case& c : cases) {
        CTextStory& story = NewStory();
        const DWORD saved = env->flags;
        env->flags |= c.envFlags;
        ASSERT_TRUE(story.LayoutThroughFrame(0));
        StoryProps props;
        TxtGetStoryProps(&story, &props);
        if (c.changed)
            props.layout.list1[0] = 'a';
        ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
        EXPECT_EQ(LaidOut(story), c.laidOut) << c.envFlags << " " << c.changed;
        env->flags = saved;
    }
}

TEST_F(StoryTest, ListLengthsFollowTheListsAndTheirSwitches)
{
    CTextStory& story = NewStory();
    StoryProps props;
    TxtGetStoryProps(&story, &props);
    props.layout.blockFlags = kTxtLayoutList1 | kTxtLayoutList3;
    props.layout.list1[0] = 'a';
    props.layout.list1[1] = 'b';
    props.layout.list1Length = 99;
    props.layout.list2[0] = 'c';
    props.layout.list2Length = 7;
    for (WORD& w : props.layout.list3)
        w = 'z'; // no terminator: the length stops at the list's room
    ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
    const TextLayoutBlock& block = story.settings()->layout;
    EXPECT_EQ(block.list1Length, 2);
    EXPECT_EQ(block.list2Length, 0);
    EXPECT_EQ(block.list3Length, 52);
    EXPECT_FALSE(TxtIsVertical(&story)) << "vertical only on a Japanese system";
}

// ---- Trimming and content snapshots.

TEST_F(StoryTest, TrimmingKeepsTheFirstParagraphAndClampsAnEditedSelection)
{
    struct Case {
        BOOL single;
        DWORD editWord;
        TextRange selection;
        TextRange expected;
        BOOL removed;
    } cases[] = {
        {TRUE, 1, {2, 3, 0, 1}, {0, 1, 0, 3}, TRUE},  // ordered start to end
        {TRUE, 1, {0, 2, 1, 9}, {0, 2, 0, 4}, TRUE},  // clamped to "four"
        {TRUE, 0, {1, 2, 2, 3}, {1, 2, 2, 3}, TRUE},  // not edited: selection untouched
        {FALSE, 1, {1, 2, 2, 3}, {1, 2, 2, 3}, FALSE}, // not single-paragraph: nothing removed
    };
    for (const Case& c : cases) {
        CTextStory& story = NewStory();
        Fill(story, {"four", "five!", "six"});
        story.settings()->flags |= c.single ? kTxtStorySingleParagraph : 0;
        story.settings()->editWord = c.editWord;
        story.state()->selection = c.selection;
        BOOL removed = -1;
        EXPECT_EQ(TxtTrimToSingleParagraph(&story, &removed), 1);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(story.ParagraphCount(), c.removed ? 1 : 3);
        EXPECT_EQ(Texts(story)[0], "four");
        const TextRange& got = story.state()->selection;
        EXPECT_EQ(std::vector<LONG>({got.anchorPara, got.anchorOffset, got.caretPara, got.caretOffset}),
                  std::vector<LONG>({c.expected.anchorPara, c.expected.anchorOffset,
                                     c.expected.caretPara, c.expected.caretOffset}));
    }
}

TEST_F(StoryTest, RestoringASnapshotSwapsContentAndLayoutBlock)
{
    CTextStory& story = NewStory();
    Fill(story, {"before", "text"});
    story.settings()->layout.blockFlags = kTxtLayoutList2;
    story.settings()->layout.list2[0] = 'q';
    story.settings()->layout.list2Length = 1;
    TextContentSnapshot* saved = TxtSaveContent(&story);
    ASSERT_NE(saved, nullptr);
    for (const auto& para : saved->paragraphs)
        EXPECT_EQ(para->settings(), nullptr);

    Fill(story, {"after"});
    story.settings()->layout = TextLayoutBlock{};
    TextContentSnapshot* replaced = TxtRestoreContent(&story, saved);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(Texts(story), (std::vector<std::string>{"before", "text"}));
    EXPECT_EQ(story.settings()->layout.list2Length, 1);
    for (LONG i = 0; i < story.ParagraphCount(); ++i)
        EXPECT_EQ(story.Paragraph(i)->settings(), story.settings());

    // And back again: the redo.
    TextContentSnapshot* redo = TxtRestoreContent(&story, replaced);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(Texts(story), std::vector<std::string>{"after"});
    EXPECT_EQ(story.settings()->layout.blockFlags, 0u);
    // A snapshot outlives its story.
    stories.clear();
    ASSERT_EQ(redo->paragraphs.size(), 2u);
    EXPECT_EQ(Text(*redo->paragraphs[1]), "text");
    TxtFreeContent(redo);
    TxtFreeContent(nullptr);
}

TEST(StoryJapaneseTest, TurningVerticalSwapsTheBlocksFontsForTheirTwins)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded());
    texttest::FontListScope japanese({{"Liberation Sans"},
                                      {"Gothic", false, kFMStyleNormal, true},
                                      {"@Gothic", false, kFMStyleNormal, true}});
    ASSERT_TRUE(japanese.Started());
    TextHostCallbacks record{};
    CTextEnv* env = TxtCreateEnv(&record);
    ASSERT_NE(env, nullptr);
    const LONG sans = texttest::FontListScope::NumberOf("Liberation Sans");
    const LONG gothic = texttest::FontListScope::NumberOf("Gothic");
    const LONG twin = texttest::FontListScope::NumberOf("@Gothic");
    struct Case {
        DWORD envFlags;
        DWORD blockFlags;
        LONG expected[3];
    } cases[] = {
        {kTxtEnvJapanese, kTxtLayoutFonts, {twin, sans, twin}},
        {kTxtEnvJapanese, 0, {gothic, sans, gothic}},   // the fonts are not given
        {0, kTxtLayoutFonts, {gothic, sans, gothic}},   // not a Japanese system
    };
    for (const Case& c : cases) {
        CTextStory story;
        story.ConstructEmpty(env, PlainShape(1), 12, FALSE);
        ASSERT_TRUE(story.valid());
        const DWORD saved = env->flags;
        env->flags |= c.envFlags;
        StoryProps props;
        TxtGetStoryProps(&story, &props);
        props.layout.blockFlags = c.blockFlags | kTxtLayoutVertical;
        props.layout.fonts[0] = gothic;
        props.layout.fonts[1] = sans;
        props.layout.fonts[2] = gothic;
        ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
        const LONG* fonts = story.settings()->layout.fonts;
        EXPECT_EQ(std::vector<LONG>(fonts, fonts + 3),
                  std::vector<LONG>(c.expected, c.expected + 3));
        EXPECT_EQ(TxtIsVertical(&story), c.envFlags != 0);
        if (c.envFlags && c.blockFlags) {
            // And back to horizontal.
            TxtGetStoryProps(&story, &props);
            props.layout.blockFlags &= ~kTxtLayoutVertical;
            ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
            EXPECT_EQ(fonts[0], gothic);
            EXPECT_EQ(fonts[2], gothic);
        }
        env->flags = saved;
    }
    TxtDestroyEnv(env);
}

// The characters follow the story's direction: their faces and their style's turn into the
// vertical twins and back; a face without a twin stays.
TEST(StoryJapaneseTest, TurningVerticalSwapsTheCharactersFontsForTheirTwins)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded());
    texttest::FontListScope japanese({{"Liberation Sans"},
                                      {"Gothic", false, kFMStyleNormal, true},
                                      {"@Gothic", false, kFMStyleNormal, true},
                                      {"Mincho", false, kFMStyleNormal, true},
                                      {"@Mincho", false, kFMStyleNormal, true}});
    ASSERT_TRUE(japanese.Started());
    TextHostCallbacks record{};
    CTextEnv* env = TxtCreateEnv(&record);
    ASSERT_NE(env, nullptr);
    env->flags |= kTxtEnvJapanese;
    const auto number = texttest::FontListScope::NumberOf;
    {
        CTextStory story;
        story.ConstructEmpty(env, PlainShape(1), 12, FALSE);
        ASSERT_TRUE(story.valid());
        ASSERT_TRUE(story.InsertParagraph(
            0, std::make_unique<CTextPara>(env->paraContext, nullptr, "abc", 12)));
        ASSERT_TRUE(story.RemoveParagraph(1));
        CTextPara& para = *story.Paragraph(0);
        TextAttrSet face{};
        face.marks = kTxtMarkFont;
        face.font = number("Gothic");
        (void)para.SetParaAttrs(face);
        face.font = number("Mincho");
        ASSERT_TRUE(para.ApplyCharAttrs(face, 1, 2));
        face.font = number("Liberation Sans");
        ASSERT_TRUE(para.ApplyCharAttrs(face, 2, 3));
        const auto fonts = [&para]() {
            std::vector<LONG> at;
            for (LONG i = 0; i < para.length(); ++i) {
                TextAttrSet set{};
                para.GetAttrsAt(i, set);
                at.push_back(set.font);
            }
            TextAttrSet style{};
            EXPECT_TRUE(para.ResolveStyle(style));
            at.push_back(style.font);
            return at;
        };
        const std::vector<LONG> horizontal = {number("Gothic"), number("Mincho"),
                                              number("Liberation Sans"), number("Gothic")};
        ASSERT_EQ(fonts(), horizontal);
        StoryProps props;
        TxtGetStoryProps(&story, &props);
        props.layout.blockFlags |= kTxtLayoutVertical;
        ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
        EXPECT_EQ(fonts(), (std::vector<LONG>{number("@Gothic"), number("@Mincho"),
                                              number("Liberation Sans"), number("@Gothic")}));
        props.layout.blockFlags &= ~kTxtLayoutVertical;
        ASSERT_EQ(TxtSetStoryProps(&story, props), 1);
        EXPECT_EQ(fonts(), horizontal);
    }
    TxtDestroyEnv(env);
}

// ---- The stored form.

ParaStream Write(CTextStory& story, DWORD* counter = nullptr)
{
    ParaStream stream;
    EXPECT_EQ(TxtWriteStory(&story, &stream, texttest::WriteProc, counter, 0), 1);
    return stream;
}

TEST_F(StoryTest, ANewStoryWritesItsHeaderFramesAndParagraphCount)
{
    CTextStory& story = NewStory(FALSE, 12, 7);
    DWORD counter = 0;
    ParaStream stream = Write(story, &counter);
    EXPECT_EQ(counter, stream.bytes.size());
    ASSERT_GT(stream.bytes.size(), 100u);
    const LONG header[] = {0, -1, 0, -1, 0, 3, 0, 0, 1, 7};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(WordAt(stream.bytes, 4 * i), header[i]) << "word " << i;
    // The identity transform: six doubles, a b tx c d ty.
    const double matrix[] = {1, 0, 0, 0, 1, 0};
    for (size_t i = 0; i < 6; ++i) {
        double d;
        std::memcpy(&d, stream.bytes.data() + 40 + 8 * i, 8);
        EXPECT_EQ(d, matrix[i]) << "matrix " << i;
    }
    EXPECT_EQ(WordAt(stream.bytes, 88), 1) << "column count";
    EXPECT_EQ(WordAt(stream.bytes, 92), 0) << "equal columns";
    EXPECT_EQ(WordAt(stream.bytes, 96), 1) << "paragraph count";
    EXPECT_EQ(WordAt(stream.bytes, 100), 12) << "style of the paragraph";
}

TEST_F(StoryTest, SingleParagraphStoriesWriteShortFramesAndThePathsFit)
{
    CTextStory& story = NewStory(TRUE, 11, 3);
    story.state()->storyValues = 0x9F; // 15 and 9: written as -1 and -7
    story.state()->path = std::make_unique<TextPathRecord>();
    for (LONG i = 0; i < 8; ++i)
        story.state()->path->fit.words[i] = 100 + i;
    ParaStream stream = Write(story);
    EXPECT_EQ(WordAt(stream.bytes, 0), -1);
    EXPECT_EQ(WordAt(stream.bytes, 20), -1);
    EXPECT_EQ(WordAt(stream.bytes, 24), -7);
    EXPECT_EQ(WordAt(stream.bytes, 28), 1);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(WordAt(stream.bytes, 32 + 4 * i), static_cast<LONG>(100 + i));
    EXPECT_EQ(WordAt(stream.bytes, 64), 1) << "frame count";
    EXPECT_EQ(WordAt(stream.bytes, 68), 3) << "frame id";
    EXPECT_EQ(WordAt(stream.bytes, 68 + 52), 1) << "paragraph count after a 52-byte frame";

    CTextStory& read = Read(stream);
    ASSERT_TRUE(read.valid());
    EXPECT_TRUE(TxtHasPath(&read));
    EXPECT_EQ(read.state()->storyValues, 0x9Fu);
    EXPECT_EQ(read.state()->path->fit.words[7], 107);
    EXPECT_EQ(read.Frame(0)->shape.columnCount, 1);
}

TEST_F(StoryTest, AStoryReadBackEqualsTheOneWritten)
{
    CTextStory& story = NewStory(FALSE, 12, 21);
    Fill(story, {"one", "", "three"});
    TextFrameShape shape = PlainShape(21);
    shape.columnCount = 2;
    shape.equalColumns = 1;
    MatSetLinear(&shape.transform, 0.5, 0.25, -0.25, 0.5);
    MatSetTranslation(&shape.transform, 1000, -2000);
    ASSERT_EQ(TxtSetFrameShape(&story, 21, shape, TRUE), 1);
    story.state()->stateFlags |= kTxtStateDrawBaselines;
    story.state()->stateFlags &= ~kTxtStateBaselineOnTop;

    DWORD written = 0;
    ParaStream stream = Write(story, &written);
    DWORD readCount = 0;
    CTextStory& read = Read(stream, &readCount);
    ASSERT_TRUE(read.valid());
    EXPECT_EQ(readCount, written);
    EXPECT_EQ(stream.pos, stream.bytes.size());
    EXPECT_EQ(Texts(read), (std::vector<std::string>{"one", "", "three"}));
    for (LONG i = 0; i < read.ParagraphCount(); ++i) {
        EXPECT_EQ(read.Paragraph(i)->style(), 12);
        EXPECT_EQ(read.Paragraph(i)->settings(), read.settings());
    }
    const TextFrameShape& frame = read.Frame(0)->shape;
    EXPECT_EQ(frame.frameId, 21);
    EXPECT_EQ(std::memcmp(&frame.transform, &shape.transform, sizeof shape.transform), 0);
    EXPECT_EQ(frame.columnCount, 2);
    EXPECT_EQ(frame.equalColumns, 1);
    EXPECT_EQ(frame.frameFlags, kTxtFramePlain) << "rotated: not upright";
    EXPECT_EQ(read.state()->stateFlags & (7u << 7), kTxtStateDrawFrameOutline | kTxtStateDrawBaselines);
    EXPECT_FALSE(TxtIsSingleParagraph(&read));
}

TEST_F(StoryTest, WritingMarksTheParagraphStylesForTheSheet)
{
    CTextStory& story = NewStory(FALSE, 11);
    TxtStyleMarkAll(env->styleSheet, 0);
    Write(story);
    EXPECT_EQ(TxtStyleCountMarked(env->styleSheet), 1);
}

TEST_F(StoryTest, TheReaderSkipsTheSkippedBlockAndTakesAnyNonZeroFlag)
{
    CTextStory& story = NewStory();
    ParaStream stream = Write(story);
    std::vector<uint8_t> bytes;
    for (LONG w : {0, 2, 5, 0, 5})
        for (uint8_t b : Le32(w))
            bytes.push_back(b);
    bytes.insert(bytes.end(), {0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    bytes.insert(bytes.end(), stream.bytes.begin() + 20, stream.bytes.end());
    stream.bytes = bytes;
    CTextStory& read = Read(stream);
    ASSERT_TRUE(read.valid());
    EXPECT_EQ(read.state()->stateFlags & (7u << 7), kTxtStateDrawFrameOutline | kTxtStateDrawBaselines);
    EXPECT_EQ(read.ParagraphCount(), 1);
}

TEST_F(StoryTest, EveryTruncatedStreamFailsWithNothingRead)
{
    CTextStory& story = NewStory();
    Fill(story, {"ab", "cd"});
    const ParaStream full = Write(story);
    for (size_t cut = 0; cut < full.bytes.size(); ++cut) {
        ParaStream stream;
        stream.bytes.assign(full.bytes.begin(), full.bytes.begin() + static_cast<long>(cut));
        CTextStory& read = Read(stream);
        EXPECT_FALSE(read.valid()) << "cut at " << cut;
        EXPECT_EQ(read.ParagraphCount(), 0) << "cut at " << cut;
        EXPECT_EQ(read.FrameCount(), 0) << "cut at " << cut;
        stories.pop_back();
    }
}

TEST_F(StoryTest, DamagedCountsAreRefused)
{
    CTextStory& story = NewStory();
    const ParaStream full = Write(story);
    struct Case {
        const char* what;
        size_t offset;
        LONG value;
    } cases[] = {
        {"no frame", 32, 0},
        {"negative frame count", 32, -1},
        {"too many frames", 32, CTextStory::kMaxFrames + 1},
        {"no column", 88, 0},
        {"nine columns", 88, 9},
        {"no paragraph", 96, 0},
        {"too many paragraphs", 96, CTextStory::kMaxParagraphs + 1},
        {"huge skipped block", 16, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        ParaStream stream;
        stream.bytes = full.bytes;
        platform::LePutI32(stream.bytes.data() + c.offset, c.value);
        CTextStory& read = Read(stream);
        EXPECT_FALSE(read.valid()) << c.what;
        EXPECT_EQ(read.ParagraphCount(), 0) << c.what;
        stories.pop_back();
    }
    ParaStream stream;
    stream.bytes = full.bytes;
    CTextStory shortLayout;
    shortLayout.ConstructRead(env, &stream, texttest::ReadProc, nullptr, 1);
    EXPECT_FALSE(shortLayout.valid());
}

// The short layout keeps the single-paragraph flag, the frames' ids and the paragraphs in
// their short layout, and reads back into a story of the same text.
TEST_F(StoryTest, TheShortLayoutKeepsTheFramesIdsAndTheText)
{
    CTextStory& story = NewStory();
    Fill(story, {"first", "second"});
    ParaStream stream;
    DWORD counter = 0;
    ASSERT_EQ(TxtWriteStory(&story, &stream, texttest::WriteProc, &counter, kTxtStoryLayoutShort), 1);
    EXPECT_EQ(counter, stream.bytes.size());
    const std::vector<uint8_t> head = {0, 0, 1, 0, 7, 0, 0, 0, 2, 0};
    ASSERT_GE(stream.bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(stream.bytes.begin(), stream.bytes.begin() + 10), head);
    CTextStory read;
    stream.pos = 0;
    read.ConstructRead(env, &stream, texttest::ReadProc, nullptr, kTxtStoryLayoutShort);
    ASSERT_TRUE(read.valid());
    EXPECT_EQ(Texts(read), (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(read.FrameCount(), 1);
    EXPECT_EQ(read.Frame(0)->shape.frameId, 7);
    EXPECT_EQ(stream.pos, stream.bytes.size());
}

TEST_F(StoryTest, AFailingWriteStopsAndCountsTheFailedWrite)
{
    CTextStory& story = NewStory();
    ParaStream stream;
    stream.failAfter = 30; // the eighth word cannot be written
    DWORD counter = 0;
    EXPECT_EQ(TxtWriteStory(&story, &stream, texttest::WriteProc, &counter, 0), 0);
    EXPECT_EQ(stream.bytes.size(), 28u);
    EXPECT_EQ(counter, 32u);
    EXPECT_EQ(TxtWriteStory(&story, &stream, texttest::WriteProc, &counter, 1), 0);
}

} // namespace
