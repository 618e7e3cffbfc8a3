// The callback sink: which operations reach the client's procedures, and what the sink base does
// for the procedures a client leaves out.
#include "fills/fillrecords.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the procedures saw, in order.
struct CallLog {
    std::vector<std::string> calls;
    int clipMode = -1;
    const UdxClipShape* clipShape = nullptr;
    std::vector<int> pathCounts;
    std::vector<DWORD> glyphs;
    int attaches = 0;
    int detaches = 0;
};

CallLog* logOf(void* user)
{
    return static_cast<CallLog*>(user);
}

LONG Attach(void* user)
{
    ++logOf(user)->attaches;
    return 0;
}

LONG Detach(void* user)
{
    ++logOf(user)->detaches;
    return 0;
}

LONG AnswerOne(void*, int, const void*)
{
    return 1;
}

LONG AnswerNone(void*, int, const void*)
{
    return 0;
}

LONG TextW(void* user, const UdxAttributePair*, LONG, LONG, LONG, Angle, const AffineMatrix*, const POINT*,
           const WORD*, int length, const WorldRect*)
{
    logOf(user)->calls.push_back("DrawTextW " + std::to_string(length));
    return 0;
}

LONG Paragraph(void* user, const void*)
{
    logOf(user)->calls.push_back("BeginParagraph");
    return 0;
}

LONG ParagraphEnd(void* user)
{
    logOf(user)->calls.push_back("EndParagraph");
    return 0;
}

LONG CharacterStyle(void* user, const void*)
{
    logOf(user)->calls.push_back("SetCharacterStyle");
    return 0;
}

LONG Characters(void* user, int count, const WORD*, const void*)
{
    logOf(user)->calls.push_back("AddCharacters " + std::to_string(count));
    return 0;
}

LONG PushClip(void* user, const UdxClipShape* shape, int mode)
{
    logOf(user)->clipShape = shape;
    logOf(user)->clipMode = mode;
    return 0;
}

LONG Path(void* user, const UdxAttributePair*, int count, const POINT*, const BYTE*, const WorldRect*, WorldRect*)
{
    logOf(user)->pathCounts.push_back(count);
    return 0;
}

LONG TextBlock(void* user, LONG*)
{
    logOf(user)->calls.push_back("BeginTextBlock");
    return 0;
}

LONG TextBlockEnd(void* user)
{
    logOf(user)->calls.push_back("EndTextBlock");
    return 0;
}

LONG TextRun(void* user, const UdxAttributePair* pair, const AffineMatrix*, const WorldRect*)
{
    std::string parts = pair->fill ? "fill" : "";
    parts += pair->outline ? "outline" : "";
    logOf(user)->calls.push_back("BeginTextRun " + parts);
    return 0;
}

LONG TextRunEnd(void* user)
{
    logOf(user)->calls.push_back("EndTextRun");
    return 0;
}

LONG Font(void* user, const UdxAttributePair*, LONG, LONG, LONG, Angle)
{
    logOf(user)->calls.push_back("SelectFont");
    return 0;
}

LONG Glyph(void* user, DWORD code, const POINT*)
{
    logOf(user)->glyphs.push_back(code);
    return 0;
}

LONG HookB(void* user, LONG value)
{
    logOf(user)->calls.push_back("HookB " + std::to_string(value));
    return 7;
}

class CallbackSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        m_table.user = &m_log;
    }
    WUdxHead* open(const UdxCallbackTable* table)
    {
        WUdxHead* head = UdxOpen(UdxDeviceCallbacks, const_cast<UdxCallbackTable*>(table));
        EXPECT_NE(head, nullptr);
        return head;
    }

    UdxTestLibrary m_library;
    CallLog m_log;
    UdxCallbackTable m_table = {};
    const POINT m_points[5] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const BYTE m_types[5] = {UdxNodeMove, UdxNodeLine, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
    const UdxAttributePair m_pair = {};
};

} // namespace

TEST_F(CallbackSinkTest, ATextTableReceivesTheTextAndNothingElse)
{
    m_table.queryCapability = AnswerOne;
    m_table.drawTextW = TextW;
    m_table.beginParagraph = Paragraph;
    m_table.endParagraph = ParagraphEnd;
    m_table.setCharacterStyle = CharacterStyle;
    m_table.addCharacters = Characters;
    WUdxHead* head = open(&m_table);
    ASSERT_NE(head, nullptr);
    // The sink is the only stage: a capability procedure answering 1 brings in no filter.
    ASSERT_NE(dynamic_cast<WUdxCallbackSink*>(head->GetNext()), nullptr);
    EXPECT_EQ(head->GetNext()->GetNext(), nullptr);

    const WORD text[3] = {'a', 'b', 0};
    const POINT positions[2] = {};
    EXPECT_EQ(UdxBeginParagraph(head, nullptr), UdxOk);
    EXPECT_EQ(UdxSetCharacterStyle(head, nullptr), UdxOk);
    EXPECT_EQ(UdxDrawTextW(head, &m_pair, 0, 0, 240, 0, nullptr, positions, text, -1, nullptr), UdxOk);
    EXPECT_EQ(UdxAddCharacters(head, 2, text, nullptr), UdxOk);
    EXPECT_EQ(UdxEndParagraph(head), UdxOk);
    EXPECT_EQ(UdxDrawPath(head, &m_pair, 5, m_points, m_types, nullptr, nullptr), UdxNoNextStage);
    EXPECT_EQ(UdxDrawRectangle(head, &m_pair, 50, 50, 100, 100, 0, 0, nullptr, nullptr), UdxNoNextStage);
    EXPECT_EQ(UdxDrawEllipse(head, &m_pair, 50, 50, 40, 40, 0, 0, 0, 0, nullptr, nullptr), UdxNoNextStage);
    const std::vector<std::string> expected = {"BeginParagraph", "SetCharacterStyle", "DrawTextW -1",
                                               "AddCharacters 2", "EndParagraph"};
    EXPECT_EQ(m_log.calls, expected);
    UdxClose(head);
}

TEST_F(CallbackSinkTest, WithoutATableTheSinkClaimsEveryCapabilityAndAnswersLikeTheSinkBase)
{
    WUdxHead* head = open(nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetNext()->GetNext(), nullptr);
    for (int number = UdxCapBitmapFills; number <= UdxCapPlayerQuery; ++number)
        EXPECT_EQ(head->QueryCapability(number, nullptr), 1) << number;
    EXPECT_EQ(UdxDrawPath(head, &m_pair, 5, m_points, m_types, nullptr, nullptr), UdxNoNextStage);
    EXPECT_EQ(UdxBeginPage(head), UdxOk);
    EXPECT_EQ(UdxQueryClipCapture(head), 1);
    // The sink base's scale: a hundredth of an inch.
    const POINT world = {2540, -5080};
    POINT device = {};
    EXPECT_EQ(UdxWorldToDevice(head, 1, &world, &device), 1);
    EXPECT_EQ(device.x, 1);
    EXPECT_EQ(device.y, -2);
    UdxClose(head);
}

TEST_F(CallbackSinkTest, AttachAndDetachAreCalledOnceEach)
{
    m_table.attach = Attach;
    m_table.detach = Detach;
    WUdxHead* head = open(&m_table);
    EXPECT_EQ(m_log.attaches, 1);
    EXPECT_EQ(m_log.detaches, 0);
    UdxClose(head);
    EXPECT_EQ(m_log.attaches, 1);
    EXPECT_EQ(m_log.detaches, 1);
}

TEST_F(CallbackSinkTest, TheClipProcedureGetsTheShapeAndModeWithoutTheEmulationFlag)
{
    m_table.pushClipShape = PushClip;
    WUdxHead* head = open(&m_table);
    UdxClipShape shape = {};
    shape.kind = UdxClipRect;
    shape.rect = {100, 0, 0, 100};
    EXPECT_EQ(UdxPushClipShape(head, &shape, 1), UdxOk);
    EXPECT_EQ(m_log.clipShape, &shape);
    EXPECT_EQ(m_log.clipMode, 1);
    UdxClose(head);
}

TEST_F(CallbackSinkTest, HookBWithoutHookAFallsBackForHookAOnly)
{
    m_table.callClientHookB = HookB;
    WUdxHead* head = open(&m_table);
    EXPECT_EQ(head->CallClientHookB(42), 7);
    EXPECT_EQ(head->CallClientHookA(42), UdxOk);
    const std::vector<std::string> expected = {"HookB 42"};
    EXPECT_EQ(m_log.calls, expected);
    UdxClose(head);
}

TEST_F(CallbackSinkTest, ShapesWithoutTheirProceduresReachThePathProcedure)
{
    m_table.drawPath = Path;
    WUdxHead* head = open(&m_table);
    EXPECT_EQ(UdxDrawRectangle(head, &m_pair, 50, 50, 100, 100, 0, 0, nullptr, nullptr), UdxOk);
    EXPECT_EQ(UdxDrawRectangle(head, &m_pair, 50, 50, 100, 100, 10, 0, nullptr, nullptr), UdxOk);
    const std::vector<int> expected = {5, 17};
    EXPECT_EQ(m_log.pathCounts, expected);
    UdxClose(head);
}

TEST_F(CallbackSinkTest, TextWithoutTextProceduresArrivesAsRunsFontsAndGlyphsInPasses)
{
    m_table.beginTextBlock = TextBlock;
    m_table.endTextBlock = TextBlockEnd;
    m_table.beginTextRun = TextRun;
    m_table.endTextRun = TextRunEnd;
    m_table.selectFont = Font;
    m_table.drawGlyph = Glyph;
    WUdxHead* head = open(&m_table);
    FillUniform fill = {};
    fill.header.type = FillTypeUniform;
    OutlineRecord outline = {};
    outline.flags = OutlineKindSolid | OutlineBehindFill;
    outline.width = 254;
    const UdxAttributePair pair = {&fill.header, &outline, nullptr, 0, nullptr};
    const WORD text[2] = {'H', 'i'};
    const POINT positions[2] = {{0, 0}, {100, 0}};
    EXPECT_EQ(UdxDrawTextW(head, &pair, 0, 0, 240, 0, nullptr, positions, text, 2, nullptr), UdxOk);
    // The outline lies behind the fill: its pass comes first.
    const std::vector<std::string> pass1 = {"BeginTextBlock", "BeginTextRun outline", "SelectFont", "EndTextRun",
                                            "EndTextBlock"};
    const std::vector<std::string> pass2 = {"BeginTextBlock", "BeginTextRun fill", "SelectFont", "EndTextRun",
                                            "EndTextBlock"};
    std::vector<std::string> expected = pass1;
    expected.insert(expected.end(), pass2.begin(), pass2.end());
    EXPECT_EQ(m_log.calls, expected);
    const std::vector<DWORD> glyphs = {'H', 'i', 'H', 'i'};
    EXPECT_EQ(m_log.glyphs, glyphs);
    UdxClose(head);
}

TEST_F(CallbackSinkTest, ACapabilityProcedureAnsweringNoneBringsTheFiltersIn)
{
    m_table.queryCapability = AnswerNone;
    WUdxHead* head = open(&m_table);
    int stages = 0;
    for (WUdxStage* stage = head->GetNext(); stage; stage = stage->GetNext())
        ++stages;
    // The clip-path and the emulation filter stand in front of the sink.
    EXPECT_EQ(stages, 3);
    UdxClose(head);
}
