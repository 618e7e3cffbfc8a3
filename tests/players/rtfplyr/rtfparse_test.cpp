// The rich text player: sample texts played into a callback pipeline give the paragraphs, runs,
// character styles and paragraph layout they describe; damaged texts end without a crash, deep
// nesting is refused, and the pipeline's text entry plays from a global block.
#include "players/rtfplyr/rtfparse.h"

#include "fonts/fontmanager.h"
#include "platform/system/globalmem.h"
#include "platform/system/files.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Run {
    std::string text; // bytes as the pipeline got them (16-bit characters narrowed)
    int32_t index = -1;
};

struct Paragraph {
    RtfParagraphStyle style;
    std::vector<RtfCharacterStyle> styles;
    std::vector<COLORREF> colours; // of the styles with a colour
    std::vector<Run> runs;
    bool ended = false;
    std::string text() const
    {
        std::string all;
        for (const Run& r : runs)
            all += r.text;
        return all;
    }
};

struct Played {
    int definitions = 0, definitionsEnded = 0;
    std::vector<Paragraph> paragraphs;
};

Played* playedOf(void* user)
{
    return static_cast<Played*>(user);
}

LONG beginDefinition(void* user, const void*)
{
    ++playedOf(user)->definitions;
    return 0;
}

LONG endDefinition(void* user)
{
    ++playedOf(user)->definitionsEnded;
    return 0;
}

LONG beginParagraph(void* user, const void* style)
{
    Paragraph p;
    std::memcpy(&p.style, style, sizeof p.style);
    playedOf(user)->paragraphs.push_back(p);
    return 0;
}

LONG endParagraph(void* user)
{
    playedOf(user)->paragraphs.back().ended = true;
    return 0;
}

LONG characterStyle(void* user, const void* style)
{
    Paragraph& p = playedOf(user)->paragraphs.back();
    const auto* s = static_cast<const RtfCharacterStyle*>(style);
    p.styles.push_back(*s);
    if (s->flags & kRtfCharColour) {
        const auto* fill = reinterpret_cast<const FillUniform*>(s->fill);
        p.colours.push_back(RGB(fill->color.comp[2], fill->color.comp[1], fill->color.comp[0]));
    }
    return 0;
}

LONG addCharacters(void* user, int count, const WORD* characters, const void* data)
{
    Paragraph& p = playedOf(user)->paragraphs.back();
    const auto* indices = static_cast<const int32_t*>(data);
    for (int i = 0; i < count; ++i) {
        if (p.runs.empty() || p.runs.back().index != indices[i])
            p.runs.push_back(Run{"", indices[i]});
        p.runs.back().text += char(characters[i] & 0xFF);
    }
    return 0;
}

class RtfPlayer {
public:
    RtfPlayer()
    {
        m_table.beginTextDefinition = beginDefinition;
        m_table.endTextDefinition = endDefinition;
        m_table.beginParagraph = beginParagraph;
        m_table.endParagraph = endParagraph;
        m_table.setCharacterStyle = characterStyle;
        m_table.addCharacters = addCharacters;
        m_table.user = &m_played;
        m_head = UdxOpen(UdxDeviceCallbacks, &m_table);
    }
    ~RtfPlayer() { UdxClose(m_head); }

    int play(const std::string& text, RtfProgressProc progress = nullptr)
    {
        return RtfPlayMemory(text.data(), text.size(), m_head, progress);
    }
    WUdxHead* head() const { return m_head; }
    const Played& played() const { return m_played; }
    const Paragraph& paragraph(size_t i) const { return m_played.paragraphs.at(i); }

private:
    UdxTestLibrary m_library;
    UdxCallbackTable m_table{};
    Played m_played;
    WUdxHead* m_head = nullptr;
};

// The style of the run's character style record.
const RtfCharacterStyle& styleOf(const Paragraph& p, const Run& r)
{
    return p.styles.at(size_t(r.index));
}

FontNumber fontNamed(const char* face)
{
    FontNumber number = -1;
    if (!FMFindFontNumber(face, &number, nullptr))
        FMGetDefaultFont(&number, nullptr);
    return number;
}

TEST(RtfParse, ControlWordsAreNumberedByTheirFirstSevenLetters)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"\\fs", 51},           {"\\rtf", 1907},        {"\\*", 134},       {"\\qc", 114},
        {"\\pc", 113},          {"\\fonttbl", 26651708}, {"\\fonttblx", 26651708}, {"\\par", 1577},
        {"\\stylesheet", 73622042}, {"\\ldblquote", 46309459},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfWordCode(c.first), c.second) << c.first;
}

TEST(RtfParse, SamplesGiveTheirParagraphsAndRuns)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::vector<std::string> paragraphs;
    };
    const Case cases[] = {
        {"one word", "{\\rtf1\\ansi Hello\\par}", {"Hello"}},
        {"two paragraphs", "{\\rtf1 one\\par two\\par}", {"one", "two"}},
        {"unclosed paragraph ends with the text", "{\\rtf1 one}", {"one"}},
        {"empty paragraph holds a return", "{\\rtf1\\par}", {"\r"}},
        {"hex escape and non-breaking space", "{\\rtf1 caf\\'e9\\~x\\par}", {"caf\xE9\xCAx"}},
        {"unicode escape plays its fallback", "{\\rtf1 caf\\u233\\'e9!\\par}", {"caf\xE9!"}},
        {"escaped braces and backslash", "{\\rtf1 a\\{b\\}c\\\\\\par}", {"a{b}c\\"}},
        {"semicolons reach the text", "{\\rtf1 a;b\\par}", {"a;b"}},
        {"quotes, tab and line", "{\\rtf1\\lquote a\\rquote\\tab\\ldblquote b\\rdblquote\\line\\par}",
         {"'a'\t\"b\"\r"}},
        {"ignorable groups, pictures and information are skipped",
         "{\\rtf1{\\info{\\title T}}{\\*\\generator G;}a{\\pict 0102}b{\\footnote n}\\par}", {"ab"}},
        {"a byte 0xFF ends the document", "{\\rtf1 ab\xFF" "cd\\par}", {"ab"}},
        {"capitals are upper-cased", "{\\rtf1 {\\caps ab}c\\par}", {"ABc"}},
        {"table rows are tab-separated lines", "{\\rtf1\\trowd\\cellx1440\\cellx2880 a\\cell b\\cell\\row}",
         {"a\tb\t", "\r"}},
        {"line breaks in the source are not text", "{\\rtf1 a\r\nb\\par}", {"ab"}},
    };
    for (const Case& c : cases) {
        RtfPlayer player;
        ASSERT_EQ(player.play(c.rtf), kRtfOk) << c.name;
        const Played& played = player.played();
        EXPECT_EQ(played.definitions, 1) << c.name;
        EXPECT_EQ(played.definitionsEnded, 1) << c.name;
        std::vector<std::string> texts;
        for (const Paragraph& p : played.paragraphs) {
            texts.push_back(p.text());
            EXPECT_TRUE(p.ended) << c.name;
        }
        EXPECT_EQ(texts, c.paragraphs) << c.name;
    }
}

TEST(RtfParse, BoldAndItalicRunsHaveTheirOwnCharacterStyles)
{
    RtfPlayer player;
    ASSERT_EQ(player.play("{\\rtf1 plain {\\b bold}{\\i it}{\\b\\i both}\\b0 x\\par}"), kRtfOk);
    const Paragraph& p = player.paragraph(0);
    ASSERT_EQ(p.runs.size(), 5u);
    const std::pair<const char*, uint32_t> expected[] = {
        {"plain ", 64}, {"bold", 4096}, {"it", 128}, {"both", 8192}, {"x", 64}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(p.runs[i].text, expected[i].first);
        EXPECT_EQ(styleOf(p, p.runs[i]).style & kFMStyleMask, expected[i].second) << expected[i].first;
    }
    // Each record takes the next index of the paragraph; the next paragraph starts at 0 again.
    EXPECT_EQ(p.runs[1].index, 1);
    RtfPlayer second;
    ASSERT_EQ(second.play("{\\rtf1 a\\par {\\b b}\\par}"), kRtfOk);
    EXPECT_EQ(second.paragraph(1).runs.at(0).index, 0);
}

TEST(RtfParse, CharacterFormattingWords)
{
    struct Case {
        const char* name;
        std::string body;
        uint32_t style; // bits the run's style word must hold
        int32_t size;
        uint32_t flags;
    };
    const Case cases[] = {
        {"size from half-points", "\\fs24 ", 64, 42333, kRtfCharSize},
        {"single underline", "\\ul ", 64 | kFMUnderlineSingle, 42333, 0},
        {"double underline", "\\uldb ", 64 | 5u << 18, 42333, 0},
        {"strike-out", "\\strike ", 64 | kFMStrikeOutSingle, 42333, 0},
        {"superscript", "\\super ", 64 | kFMSuperscript, 42333, 0},
        {"small capitals at 80 percent", "\\scaps ", 64, 33866, kRtfCharSize},
        {"plain resets", "\\b\\fs48\\plain ", 64, 42333, 0},
    };
    for (const Case& c : cases) {
        RtfPlayer player;
        ASSERT_EQ(player.play("{\\rtf1 " + c.body + "x\\par}"), kRtfOk) << c.name;
        const Paragraph& p = player.paragraph(0);
        ASSERT_EQ(p.runs.size(), 1u) << c.name;
        const RtfCharacterStyle& s = styleOf(p, p.runs[0]);
        EXPECT_EQ(s.style & c.style, c.style) << c.name;
        EXPECT_EQ(s.style & kFMStyleMask, c.style & kFMStyleMask) << c.name;
        EXPECT_EQ(s.size, c.size) << c.name;
        EXPECT_EQ(s.flags & kRtfCharSize, c.flags) << c.name;
    }
}

TEST(RtfParse, FontAndColourTables)
{
    RtfPlayer player;
    ASSERT_EQ(player.play("{\\rtf1\\deff0{\\fonttbl{\\f0\\froman Times Roman;}{\\f1\\fswiss Liberation Sans;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                          "a{\\f1\\cf2 b}{\\cf9 c}{\\f7 d}\\par}"),
              kRtfOk);
    const Paragraph& p = player.paragraph(0);
    ASSERT_EQ(p.runs.size(), 4u);
    EXPECT_EQ(styleOf(p, p.runs[0]).font, fontNamed("Times New Roman"));
    EXPECT_EQ(styleOf(p, p.runs[1]).font, fontNamed("Liberation Sans"));
    // A font the table lacks takes the default font's entry.
    EXPECT_EQ(styleOf(p, p.runs[3]).font, fontNamed("Times New Roman"));
    // Colour 2 is blue; an index past the table is black.
    EXPECT_EQ(p.colours, (std::vector<COLORREF>{RGB(0, 0, 255), RGB(0, 0, 0)}));

    // Fonts not in their own braces are not recorded: the font manager's default stands in.
    RtfPlayer unbraced;
    ASSERT_EQ(unbraced.play("{\\rtf1{\\fonttbl\\f0\\fswiss Liberation Sans;}\\f0 x\\par}"), kRtfOk);
    FontNumber fallback = -1;
    FMGetDefaultFont(&fallback, nullptr);
    EXPECT_EQ(unbraced.paragraph(0).styles.at(0).font, fallback);
}

std::string faceOf(FontNumber font)
{
    FMFontInfo info = {};
    return FMGetFontInfo(font, &info) ? info.faceName : "";
}

TEST(RtfParse, FacesThisMachineLacksAreMappedToTheNearestInstalledFace)
{
    FontNumber fallback = -1;
    FMGetDefaultFont(&fallback, nullptr);
    struct Case {
        const char* table;
        const char* face;
    } cases[] = {
        {"{\\f0\\fswiss Liberation Sans;}", "Liberation Sans"},
        {"{\\f0\\fswiss Liberation Serif;}", "Liberation Serif"},
        // Not installed: the installed face with the nearest PANOSE number, not the default font.
        {"{\\f0\\fswiss Arial Narrow;}", "Liberation Sans"},
        {"{\\f0\\fswiss Arial Narrow;}\\b\\i", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        RtfPlayer player;
        ASSERT_EQ(player.play(std::string("{\\rtf1\\deff0{\\fonttbl") + c.table + "}\\ul x\\par}"), kRtfOk)
            << c.table;
        const RtfCharacterStyle& style = player.paragraph(0).styles.at(0);
        EXPECT_EQ(faceOf(style.font), c.face) << c.table;
        // The mapped style keeps the run's underline.
        EXPECT_EQ(style.style & 0x1C0000u, 0x40000u) << c.table;
    }
    RtfPlayer narrow;
    ASSERT_EQ(narrow.play("{\\rtf1{\\fonttbl{\\f0 Arial Narrow;}}\\f0\\b x\\par}"), kRtfOk);
    EXPECT_NE(narrow.paragraph(0).styles.at(0).font, fallback);
    EXPECT_EQ(narrow.paragraph(0).styles.at(0).style & kFMStyleMask, 0x1000u);
}

TEST(RtfParse, ParagraphFormattingReachesTheParagraphRecord)
{
    // An inch of 1440 twips in world units, as the player rounds it.
    // An inch of 1440 twips in world units, as the player rounds it; the rounding adds half a
    // unit before truncating, so a negative inch is 253873.
    const int32_t inch = int32_t((1440 * 0.6944444444444444 + 0.5) * 254), negativeInch = -253873;
    struct Case {
        const char* name;
        std::string rtf;
        int field;
        int32_t value;
    };
    const Case cases[] = {
        {"centred", "{\\rtf1\\qc x\\par}", kRtfParaAlignment, 2},
        {"right", "{\\rtf1\\qr x\\par}", kRtfParaAlignment, 3},
        {"justified", "{\\rtf1\\qj x\\par}", kRtfParaAlignment, 4},
        {"OEM code page does not centre", "{\\rtf1\\pc x\\par}", kRtfParaAlignment, 0},
        {"pard resets the alignment", "{\\rtf1\\qc\\pard x\\par}", kRtfParaAlignment, 0},
        {"left indent", "{\\rtf1\\li1440 x\\par}", kRtfParaLeftIndent, inch},
        {"right indent", "{\\rtf1\\ri1440 x\\par}", kRtfParaRightIndent, inch},
        {"hanging first line outdents", "{\\rtf1\\li1440\\fi-1440 x\\par}", kRtfParaOutdent, 0},
        {"first line before the left edge", "{\\rtf1\\li-1440 x\\par}", kRtfParaOutdent, negativeInch},
        {"left indent less the outdent", "{\\rtf1\\li-1440 x\\par}", kRtfParaLeftIndent, 0},
        {"exact line spacing", "{\\rtf1\\sl-1440 x\\par}", kRtfParaLineSpacing, -negativeInch},
        {"exact spacing mode", "{\\rtf1\\sl-1440 x\\par}", kRtfParaSpacingMode, 1},
        {"proportional spacing", "{\\rtf1 x\\par}", kRtfParaLineSpacing, 1000000},
        {"space after in exact mode", "{\\rtf1\\sl-1440\\sa1440 x\\par}", kRtfParaSpaceAfter, inch},
        {"space before adds the line spacing", "{\\rtf1\\sl-1440\\sb1440 x\\par}", kRtfParaSpaceBefore, inch - negativeInch},
        {"centred stop", "{\\rtf1\\tqc\\tx1440 x\\par}", kRtfParaTabCount + 1, 2},
        {"its position", "{\\rtf1\\tqc\\tx1440 x\\par}", kRtfParaTabCount + 2, inch},
        {"the next stop is a default stop from it", "{\\rtf1\\tqc\\tx1440 x\\par}", kRtfParaTabCount + 5,
         inch + 127000},
        {"its kind is left", "{\\rtf1\\tqc\\tx1440 x\\par}", kRtfParaTabCount + 4, 0},
        {"default tab width", "{\\rtf1\\deftab1440\\pard x\\par}", kRtfParaTabCount + 2, inch},
        {"cell edges are stops", "{\\rtf1\\trowd\\cellx1440 a\\cell\\row}", kRtfParaTabCount + 2, inch},
        {"style sheet alignment", "{\\rtf1{\\stylesheet{\\s3\\qc Title;}}\\s3 x\\par}", kRtfParaAlignment, 2},
        {"missing style changes nothing", "{\\rtf1\\qr\\s8 x\\par}", kRtfParaAlignment, 3},
    };
    for (const Case& c : cases) {
        RtfPlayer player;
        ASSERT_EQ(player.play(c.rtf), kRtfOk) << c.name;
        ASSERT_FALSE(player.played().paragraphs.empty()) << c.name;
        EXPECT_EQ(player.paragraph(0).style.fields[c.field], c.value) << c.name;
    }
}

TEST(RtfParse, TheStyleSheetsCharacterFormattingApplies)
{
    RtfPlayer player;
    ASSERT_EQ(player.play("{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs40 Heading;}}\\s1 x\\par}"), kRtfOk);
    const RtfCharacterStyle& s = player.paragraph(0).styles.at(0);
    EXPECT_EQ(s.style & kFMStyleMask, 4096u);
    EXPECT_EQ(s.size, 70555); // truncate(40 x 6.944... x 254)
}

TEST(RtfParse, DamagedTextsEndWithoutACrash)
{
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i)
        deep += "{";
    std::string longTable = "{\\rtf1{\\colortbl";
    for (int i = 0; i <= kRtfMaxTableEntries; ++i)
        longTable += ";";
    longTable += "}x\\par}";
    struct Case {
        const char* name;
        std::string rtf;
        int result;
    };
    const Case cases[] = {
        {"not rich text", "hello", kRtfNotRtf},
        {"brace without the header word", "{\\ansi x}", kRtfNotRtf},
        {"empty", "", kRtfNotRtf},
        {"unbalanced open groups", "{\\rtf1 {{{ text {\\b more", kRtfOk},
        {"huge numbers saturate", "{\\rtf1\\fs99999999999999999999\\li-99999999999999 x\\par}", kRtfOk},
        {"deep nesting is refused", deep, kRtfStopped},
        {"unterminated ignorable group", "{\\rtf1{\\*\\x {{", kRtfOk},
        {"unterminated font table", "{\\rtf1{\\fonttbl{\\f0 A", kRtfOk},
        {"unterminated hex escape", "{\\rtf1 a\\'", kRtfOk},
        {"backslash at the end", "{\\rtf1 a\\", kRtfOk},
        {"too long a table", longTable, kRtfStopped},
        {"text after the end is not read", "{\\rtf1 a}}}}b\\par}", kRtfOk},
        {"a style sheet skip at the top level", "{\\rtf1\\* a}b", kRtfOk},
    };
    for (const Case& c : cases) {
        RtfPlayer player;
        EXPECT_EQ(player.play(c.rtf), c.result) << c.name;
        if (c.result == kRtfNotRtf)
            EXPECT_EQ(player.played().definitions, 0) << c.name;
        else
            EXPECT_EQ(player.played().definitionsEnded, 1) << c.name;
    }
    RtfPlayer huge;
    ASSERT_EQ(huge.play("{\\rtf1\\fs99999999999999999999 x\\par}"), kRtfOk);
    EXPECT_EQ(huge.paragraph(0).styles.at(0).size, INT32_MAX);
}

std::vector<int32_t> g_percentages;
int g_stopAfter = -1;

int progress(int message, void* data)
{
    EXPECT_EQ(message, kRtfProgressMessage);
    g_percentages.push_back(static_cast<int32_t*>(data)[0]);
    return g_stopAfter < 0 || int(g_percentages.size()) < g_stopAfter;
}

TEST(RtfParse, ProgressIsReportedAndAZeroAnswerEndsTheInput)
{
    RtfPlayer player;
    g_percentages.clear();
    g_stopAfter = -1;
    ASSERT_EQ(player.play("{\\rtf1 one\\par two\\par}", progress), kRtfOk);
    ASSERT_FALSE(g_percentages.empty());
    EXPECT_TRUE(std::is_sorted(g_percentages.begin(), g_percentages.end()));
    EXPECT_LE(g_percentages[g_percentages.size() - 2], 90);
    EXPECT_EQ(g_percentages.back(), 100);

    RtfPlayer stopped;
    g_percentages.clear();
    g_stopAfter = 3; // "one", "\par", then stop before "two"
    ASSERT_EQ(stopped.play("{\\rtf1 one\\par two\\par}", progress), kRtfOk);
    ASSERT_EQ(stopped.played().paragraphs.size(), 1u);
    EXPECT_EQ(stopped.paragraph(0).text(), "one");
    g_stopAfter = -1;
}

class RtfFileTest : public testing_support::DriveTest {};

TEST_F(RtfFileTest, AFileIsPlayedFromItsPositionWithProgressOverWhatIsLeft)
{
    // Text before the position the file is opened at is not read.
    const std::string text = "junk{\\rtf1 from a file\\par second\\par}";
    testing_support::WriteHostFile(host("sample.rtf"), text);
    HANDLE file = CreateFile("D:\\sample.rtf", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    RtfPlayer player;
    g_percentages.clear();
    g_stopAfter = -1;
    EXPECT_EQ(UdxPlayRtfFile(player.head(), file, progress), kRtfOk);
    CloseHandle(file);
    ASSERT_EQ(player.played().paragraphs.size(), 2u);
    EXPECT_EQ(player.paragraph(0).text(), "from a file");
    EXPECT_EQ(player.paragraph(1).text(), "second");
    ASSERT_GE(g_percentages.size(), 2u);
    EXPECT_EQ(g_percentages[g_percentages.size() - 2], 90); // everything after the position read
    EXPECT_EQ(RtfPlay(nullptr, player.head(), nullptr), kRtfNotRtf);
}

TEST(RtfParse, ThePipelinesTextEntryPlaysAGlobalBlock)
{
    RtfPlayer player;
    EXPECT_EQ(UdxPlayRtfText(player.head(), nullptr, nullptr), 0);
    const char text[] = "{\\rtf1 from a block\\par}";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), text, sizeof text);
    GlobalUnlock(block);
    EXPECT_EQ(UdxPlayRtfText(player.head(), block, nullptr), 0);
    GlobalFree(block);
    ASSERT_EQ(player.played().paragraphs.size(), 1u);
    EXPECT_EQ(player.paragraph(0).text(), "from a block");
    // A block without a terminating zero is read no further than its size.
    HGLOBAL unterminated = GlobalAlloc(GMEM_MOVEABLE, 10);
    std::memcpy(GlobalLock(unterminated), "{\\rtf1 abc", 10);
    GlobalUnlock(unterminated);
    EXPECT_EQ(UdxPlayRtfText(player.head(), unterminated, nullptr), 0);
    GlobalFree(unterminated);
    EXPECT_EQ(player.played().paragraphs.back().text(), "abc");
}

} // namespace
