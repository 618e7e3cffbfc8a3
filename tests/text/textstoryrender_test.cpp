// Rendering a story through an output pipeline: the decoration bars of the style bits, drawn
// after the text as closed paths in the run's fill. The bars expected are placed from the
// laid-out line itself (its baseline and the gaps between its characters).
#include "text/textstory.h"

#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "tests/text/textfixture.h"
#include "text/textexchange.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxhead.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Bar {
    LONG left, top, right, bottom;
    bool operator==(const Bar& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

std::ostream& operator<<(std::ostream& os, const Bar& b)
{
    return os << "{" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "}";
}

// The bars a render draws: each path's bounds; a path that is not a closed five-point
// rectangle is recorded as all zero.
LONG RecordPath(void* user, const UdxAttributePair*, int count, const POINT* points,
                const BYTE* types, const WorldRect*, WorldRect*)
{
    auto& bars = *static_cast<std::vector<Bar>*>(user);
    if (count != 5 || !(types[4] & UdxNodeClose)) {
        bars.push_back({0, 0, 0, 0});
        return 0;
    }
    Bar bar{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        bar.left = std::min(bar.left, points[i].x);
        bar.right = std::max(bar.right, points[i].x);
        bar.top = std::max(bar.top, points[i].y);
        bar.bottom = std::min(bar.bottom, points[i].y);
    }
    bars.push_back(bar);
    return 0;
}

// A callback device that takes text runs, glyphs and paths and drops them; tests put their
// own recorders in.
UdxCallbackTable DroppingTable()
{
    UdxCallbackTable table{};
    table.selectFont = [](void*, const UdxAttributePair*, LONG, LONG, LONG, Angle) -> LONG {
        return 0;
    };
    table.drawGlyph = [](void*, DWORD, const POINT*) -> LONG { return 0; };
    table.drawPath = [](void*, const UdxAttributePair*, int, const POINT*, const BYTE*,
                        const WorldRect*, WorldRect*) -> LONG { return 0; };
    table.beginTextBlock = [](void*, LONG*) -> LONG { return 0; };
    table.endTextBlock = [](void*) -> LONG { return 0; };
    table.beginTextRun = [](void*, const UdxAttributePair*, const AffineMatrix*,
                            const WorldRect*) -> LONG { return 0; };
    table.endTextRun = [](void*) -> LONG { return 0; };
    return table;
}

// One plain frame, 100000 units wide and deep.
TextFrameShape PlainShape()
{
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    MatSetIdentity(&shape.transform);
    shape.columnCount = 1;
    shape.columns[0][0] = 100000;
    shape.extent1 = -100000;
    return shape;
}

struct Glyph {
    DWORD code;
    LONG x, y;
    bool operator==(const Glyph& o) const { return code == o.code && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const Glyph& g)
{
    return os << "{'" << static_cast<char>(g.code) << "', " << g.x << ", " << g.y << "}";
}

// Stand-in stories in black, one plain frame 100000 units wide and deep, rendered through a
// callback device that records the glyphs.
class StoryGlyphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.IsStarted());
        ColorValue black{};
        ClrInitCmykBlack(&black);
        fill.reset(WFillHandle::WFillHandleFromColor(&black));
        stories.set.fill = fill.get();
    }
    std::unique_ptr<CTextStory> Make(const char* text) const
    {
        return stories.Make(PlainShape(), {text}, FALSE);
    }
    // The glyphs a render of the story's frame draws, in order.
    static std::vector<Glyph> Glyphs(CTextStory* story)
    {
        std::vector<Glyph> glyphs;
        UdxCallbackTable table = DroppingTable();
        table.drawGlyph = [](void* user, DWORD code, const POINT* at) -> LONG {
            static_cast<std::vector<Glyph>*>(user)->push_back({code, at->x, at->y});
            return 0;
        };
        table.user = &glyphs;
        WUdxHead* head = UdxOpen(UdxDeviceCallbacks, &table);
        EXPECT_NE(head, nullptr);
        if (!head)
            return glyphs;
        EXPECT_EQ(TxtRenderFrame(story, head, 0, nullptr, FALSE, FALSE, FALSE, FALSE), 0);
        UdxClose(head);
        return glyphs;
    }

    UdxTestLibrary library;
    texttest::StandInStories stories;
    std::unique_ptr<WFillHandle> fill;
};
using StoryRenderVerticalTest = StoryGlyphTest;
using StoryRenderLeaderTest = StoryGlyphTest;

class StoryRenderTest : public StoryGlyphTest {
protected:
    void SetUp() override
    {
        StoryGlyphTest::SetUp();
        // Underline groups: the first record 100 below the baseline, 50 thick (world units);
        // the second 10 % of the size below, 5 % thick; the third and fourth a pair.
        stories.set.lineTable[0] = {1, -100, 50};
        stories.set.lineTable[1] = {0, -100000, 50000};
        stories.set.lineTable[2] = {1, -100, 20};
        stories.set.lineTable[3] = {1, -160, 20};
        // Strike-through: through the middle of the letters.
        stories.set.lineTable[8] = {1, 300, 40};
    }

    // Renders the text with the style bits and answers the bars drawn; story keeps the story.
    std::vector<Bar> Render(DWORD styleBits, const char* text)
    {
        stories.set.styleWord = styleBits;
        story = Make(text);
        std::vector<Bar> bars;
        // The text itself is taken and dropped.
        UdxCallbackTable table = DroppingTable();
        table.drawPath = RecordPath;
        table.user = &bars;
        WUdxHead* head = UdxOpen(UdxDeviceCallbacks, &table);
        EXPECT_NE(head, nullptr);
        if (!head)
            return bars;
        EXPECT_EQ(TxtRenderFrame(story.get(), head, 0, nullptr, FALSE, FALSE, FALSE, FALSE), 0);
        UdxClose(head);
        return bars;
    }
    // A bar from the gap before offset from to the gap before offset to, top and bottom
    // relative to the line's baseline.
    Bar Expected(LONG from, LONG to, LONG top, LONG bottom) const
    {
        const LONG baseline = story->Line(0)->y;
        return Bar{story->LineCaretX(0, from), baseline + top, story->LineCaretX(0, to),
                   baseline + bottom};
    }

    std::unique_ptr<CTextStory> story;
};

TEST_F(StoryRenderTest, DecorationBarsFollowTheStyleBits)
{
    struct Span {
        LONG from, to, top, bottom;
    };
    struct Case {
        const char* name;
        DWORD styleBits;
        const char* text;
        std::vector<Span> bars;
    } const cases[] = {
        {"none", 0, "ab cd", {}},
        {"continuous underline, not under the trailing blanks", 1u << 18, "ab cd  ",
         {{0, 5, -100, -150}}},
        {"words only", 2u << 18, "ab cd", {{0, 2, -100, -150}, {3, 5, -100, -150}}},
        {"a bar in millionths of the size", 3u << 18, "ab", {{0, 2, -100, -150}}},
        {"a pair of bars", 5u << 18, "ab", {{0, 2, -100, -120}, {0, 2, -160, -180}}},
        {"strike-through", 1u << 24, "ab", {{0, 2, 300, 260}}},
        {"superscript raises the bar by half the size", (1u << 18) | (1u << 27), "ab",
         {{0, 2, 400, 350}}},
    };
    for (const Case& c : cases) {
        const std::vector<Bar> drawn = Render(c.styleBits, c.text);
        std::vector<Bar> expected;
        for (const Span& span : c.bars)
            expected.push_back(Expected(span.from, span.to, span.top, span.bottom));
        EXPECT_EQ(drawn, expected) << c.name;
    }
}

// What a structured export writes, call by call as text; character records are listed only
// when they define something. beginParagraph fails when asked to.
struct DefinitionLog {
    std::vector<std::string> calls;
    int glyphs = 0;
    bool failParagraphs = false;
};

UdxCallbackTable LoggingTable(DefinitionLog* log)
{
    UdxCallbackTable table = DroppingTable();
    table.user = log;
    table.drawGlyph = [](void* user, DWORD, const POINT*) -> LONG {
        ++static_cast<DefinitionLog*>(user)->glyphs;
        return 0;
    };
    table.beginTextDefinition = [](void* user, const void* record) -> LONG {
        static_cast<DefinitionLog*>(user)->calls.push_back(record ? "begin single" : "begin");
        return 0;
    };
    table.endTextDefinition = [](void* user) -> LONG {
        static_cast<DefinitionLog*>(user)->calls.push_back("end");
        return 0;
    };
    table.addTextFrame = [](void* user, const WorldRect* frame, LONG bottom, LONG slant, const void*) -> LONG {
        static_cast<DefinitionLog*>(user)->calls.push_back(
            "frame " + std::to_string(frame->right - frame->left) + " " + std::to_string(bottom) + " " +
            std::to_string(slant));
        return 0;
    };
    table.beginParagraph = [](void* user, const void* style) -> LONG {
        auto* log = static_cast<DefinitionLog*>(user);
        log->calls.push_back("paragraph size " +
                             std::to_string(static_cast<const RtfParagraphStyle*>(style)->fields[kRtfParaSize]));
        return log->failParagraphs ? 1 : 0;
    };
    table.endParagraph = [](void* user) -> LONG {
        static_cast<DefinitionLog*>(user)->calls.push_back("paragraph end");
        return 0;
    };
    table.setCharacterStyle = [](void* user, const void* style) -> LONG {
        const auto& s = *static_cast<const RtfCharacterStyle*>(style);
        if (s.flags != 0)
            static_cast<DefinitionLog*>(user)->calls.push_back("record size " + std::to_string(s.size));
        return 0;
    };
    table.addCharacters = [](void* user, int count, const WORD* codes, const void* data) -> LONG {
        const auto* indexes = static_cast<const int32_t*>(data);
        std::string call = "characters ";
        for (int i = 0; i < count; ++i)
            call += std::string(1, static_cast<char>(codes[i])) + std::to_string(indexes[i]);
        static_cast<DefinitionLog*>(user)->calls.push_back(call);
        return 0;
    };
    return table;
}

TEST_F(StoryRenderTest, StructuredExportWritesTheStoryOnceBeforeItsFirstFrameIsDrawn)
{
    Render(0, "ab");
    ASSERT_TRUE(story->InsertParagraph(1, std::make_unique<CTextPara>(stories.env->paraContext, nullptr, "c", 1)));
    texttest::StandInStories::GiveWidths(*story);
    TextAttrSet big{};
    big.marks = kTxtMarkSize;
    big.size = 2000;
    ASSERT_TRUE(story->Paragraph(0)->ApplyCharAttrs(big, 1, 2));
    const LONG bigRecord = TxtCellRecord(*story->Paragraph(0)->CellAt(1));
    ASSERT_NE(bigRecord, 0);
    const std::string b = "b" + std::to_string(bigRecord);

    struct Case {
        const char* name;
        BOOL exportStructure;
        bool failParagraphs;
        LONG result;
        std::vector<std::string> calls;
    } const cases[] = {
        {"no export", FALSE, false, 0, {}},
        {"the definition: frames, then paragraphs with their records and characters", TRUE, false, 0,
         {"begin", "frame 100000 -100000 0", "paragraph size 1000", "record size 2000", "characters a0" + b,
          "paragraph end", "paragraph size 1000", "characters c0", "paragraph end", "end"}},
        {"a failed export fails the render, which still draws", TRUE, true, 1,
         {"begin", "frame 100000 -100000 0", "paragraph size 1000", "end"}},
    };
    for (const Case& c : cases) {
        DefinitionLog log;
        log.failParagraphs = c.failParagraphs;
        UdxCallbackTable table = LoggingTable(&log);
        WUdxHead* head = UdxOpen(UdxDeviceCallbacks, &table);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(TxtRenderFrame(story.get(), head, 0, nullptr, c.exportStructure, FALSE, FALSE, FALSE), c.result)
            << c.name;
        UdxClose(head);
        EXPECT_EQ(log.calls, c.calls) << c.name;
        EXPECT_GT(log.glyphs, 0) << c.name;
    }
}

} // namespace

namespace {

// The glyphs of a one-line story "aB" whose B is twice the size: in vertical text on a
// Japanese system the small letter is centred on the line's ascent, moved up by half the
// difference of the two ascents; elsewhere both stand on the baseline.
TEST_F(StoryRenderVerticalTest, VerticalTextCentresSmallerCharactersOnTheLine)
{
    struct Case {
        const char* name;
        bool japanese, vertical;
        LONG editMode;
        bool centred;
    } const cases[] = {
        {"vertical text on a Japanese system", true, true, 0, true},
        {"horizontal text", true, false, 0, false},
        {"vertical text elsewhere", false, true, 0, false},
        {"edit mode 2", true, true, 2, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTextStory> story = Make("aB");
        CTextPara& para = *story->Paragraph(0);
        TextAttrSet big{};
        big.marks = kTxtMarkSize;
        big.size = 2000;
        ASSERT_TRUE(para.SetCellAttrsFromSet(1, FALSE, &big, FALSE));
        stories.env->flags = c.japanese ? (stories.env->flags | kTxtEnvJapanese)
                                        : (stories.env->flags & ~kTxtEnvJapanese);
        story->settings()->layout.blockFlags = c.vertical ? kTxtLayoutVertical : 0;
        story->settings()->editWord = static_cast<DWORD>(c.editMode);
        const std::vector<Glyph> glyphs = Glyphs(story.get());
        // Layout measured the letters with the font; the shift comes from what it measured.
        const TextLine& line = *story->Line(0);
        const LONG small = para.records().Record(TxtCellRecord(*para.CellAt(0))).capTop;
        const LONG large = para.records().Record(TxtCellRecord(*para.CellAt(1))).capTop;
        ASSERT_GT(large, small) << c.name;
        const LONG shift = c.centred ? (large - small) / 2 : 0;
        EXPECT_EQ(glyphs, (std::vector<Glyph>{{'a', line.x, line.y + shift},
                                              {'B', line.x + para.CellAt(0)->width, line.y}}))
            << c.name;
        stories.env->flags &= ~kTxtEnvJapanese;
    }
}

// A tab whose stop has a leader fills the tab's space with the style's tab character ("."),
// spaced by that character's width times (tabOption + 1), from the space's end back towards its
// start and never at or before the start; a stop without a leader draws nothing in the space.
TEST_F(StoryRenderLeaderTest, ATabWithALeaderFillsOnlyItsOwnSpace)
{
    struct Case {
        const char* name;
        LONG leader;
        SHORT tabOption;
    } const cases[] = {
        {"leader, every character's width", 1, 0},
        {"leader, every second character's width", 1, 1},
        {"no leader", 0, 1},
    };
    for (const Case& c : cases) {
        stories.set.tabCount = 2;
        stories.set.tabStops[0] = {c.leader, 0, 60000};
        stories.set.tabStops[1] = {c.leader, 0, 90000};
        stories.set.tabOption = c.tabOption;
        stories.set.decimalTabChar = '.';
        std::unique_ptr<CTextStory> story = Make("a\tb");
        const std::vector<Glyph> glyphs = Glyphs(story.get());

        const CTextPara& para = *story->Paragraph(0);
        const LONG start = story->LineCaretX(0, 1);
        const LONG end = story->LineCaretX(0, 2);
        ASSERT_EQ(end, 60000) << c.name << ": the tab reaches its stop";
        const LONG dot = para.records().Record(TxtCellRecord(*para.CellAt(1))).decimalWidth;
        ASSERT_GT(dot, 0);
        std::vector<LONG> leaders;
        for (const Glyph& g : glyphs)
            if (g.code == '.')
                leaders.push_back(g.x);
        std::vector<LONG> expected;
        const LONG step = dot * (c.tabOption + 1);
        for (LONG x = end - step; c.leader != 0 && x > start; x -= step)
            expected.push_back(x);
        EXPECT_EQ(leaders, expected) << c.name;
        if (c.leader != 0) {
            EXPECT_GE(leaders.size(), 2u) << c.name;
        }
        // The letters stand where they did.
        ASSERT_GE(glyphs.size(), 2u);
        EXPECT_EQ(glyphs.front(), (Glyph{'a', story->Line(0)->x, story->Line(0)->y})) << c.name;
        EXPECT_EQ(glyphs.back(), (Glyph{'b', end, story->Line(0)->y})) << c.name;
    }
}

// The stop a tab reaches is measured from the edge of the tab's own column, as layout measured
// it: in the second column of a frame the tab of "a<tab>b" reaches the first stop, which has a
// leader, and not the far stop without one that the line's place on the page lies nearer to.
TEST_F(StoryRenderLeaderTest, ATabInTheSecondColumnTakesTheLeaderOfTheStopItReaches)
{
    stories.set.tabCount = 2;
    stories.set.tabStops[0] = {1, 0, 30000};
    stories.set.tabStops[1] = {0, 0, 90000};
    stories.set.tabOption = 0;
    stories.set.decimalTabChar = '.';
    // Two columns of 40000 with a gap of 10000, each one line deep.
    TextFrameShape shape = PlainShape();
    shape.columnCount = 2;
    shape.equalColumns = 1;
    shape.columns[0][0] = 40000;
    shape.columns[0][1] = 10000;
    shape.extent1 = -1500;
    std::unique_ptr<CTextStory> story = stories.Make(shape, {"x", "a\tb"}, FALSE);
    const std::vector<Glyph> glyphs = Glyphs(story.get());

    ASSERT_GE(story->LineCount(), 2);
    const TextLine& line = *story->Line(1);
    ASSERT_EQ(line.column, 1);
    const LONG start = story->LineCaretX(1, 1);
    const LONG end = story->LineCaretX(1, 2);
    ASSERT_EQ(end, 50000 + 30000) << "the tab reaches the first stop of its column";
    const CTextPara& para = *story->Paragraph(1);
    const LONG dot = para.records().Record(TxtCellRecord(*para.CellAt(1))).decimalWidth;
    ASSERT_GT(dot, 0);
    std::vector<LONG> expected;
    for (LONG at = end - dot; at > start; at -= dot)
        expected.push_back(at);
    std::vector<LONG> leaders;
    for (const Glyph& g : glyphs)
        if (g.code == '.')
            leaders.push_back(g.x);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(leaders, expected);
}

} // namespace

namespace {

using StoryRenderMarkTest = StoryGlyphTest;

// The marks of invisible characters go through the pipeline's passes only when the story asks
// for them there too: a space's 183 at the space, a tab's 155 at the middle of its space and
// the paragraph end's 182 after the last character.
TEST_F(StoryRenderMarkTest, MarksGoThroughThePipelineOnlyWhenAskedForEveryPass)
{
    struct Case {
        const char* name;
        DWORD flags;
        std::vector<DWORD> marks; // the codes above 127 drawn, in order
    } const cases[] = {
        {"painting's marks only", kTxtStoryShowSpaces | kTxtStoryShowParaEnds, {}},
        {"spaces in every pass", kTxtStoryShowSpaces | kTxtStoryShowMarksAlways, {183}},
        {"paragraph ends in every pass", kTxtStoryShowParaEnds | kTxtStoryShowMarksAlways, {182}},
        {"both", kTxtStoryShowSpaces | kTxtStoryShowParaEnds | kTxtStoryShowMarksAlways, {183, 182}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTextStory> story = Make("a b");
        story->settings()->flags |= c.flags;
        const std::vector<Glyph> glyphs = Glyphs(story.get());
        std::vector<DWORD> marks;
        for (const Glyph& g : glyphs)
            if (g.code > 127)
                marks.push_back(g.code);
        EXPECT_EQ(marks, c.marks);
        for (const Glyph& g : glyphs) {
            if (g.code == 183) {
                EXPECT_EQ(g.x, story->LineCaretX(0, 1));
            }
            if (g.code == 182) {
                EXPECT_EQ(g.x, story->LineCaretX(0, 3));
            }
        }
    }
}

} // namespace
