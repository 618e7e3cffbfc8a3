// The header and footer text object: templates cut into three parts, padded to the same number
// of lines and made into three aligned paragraphs with their fields expanded; the template's
// undo attribute and stored form; the font as a logical font record.
#include "document/placeholdertext.h"

#include "objects/textservices.h"
#include "platform/framework/app.h"
#include "platform/system/modules.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "tests/support/archivebytes.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "text/textstory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The tests read the field names and the none entries from the program's resource library.
class HFTextObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        ASSERT_TRUE(TextServicesShutdown());
        ASSERT_TRUE(TextServicesStartup());
        m_hLibrary = ::LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ASSERT_NE(m_hLibrary, nullptr);
        m_hPrevious = AfxGetResourceHandle();
        AfxSetResourceHandle(m_hLibrary);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(m_hPrevious);
        ::FreeLibrary(m_hLibrary);
        EXPECT_TRUE(TextServicesShutdown());
    }
    static std::vector<std::string> Paragraphs(const CTextObject& text)
    {
        std::vector<std::string> out;
        const CTextStory* story = text.GetStory();
        for (LONG p = 0; story && p < story->ParagraphCount(); ++p) {
            std::string s;
            const CTextPara& para = *story->Paragraph(p);
            for (LONG i = 0; i < para.length(); ++i)
                s.push_back(static_cast<char>(para.CellAt(i)->code));
            out.push_back(s);
        }
        return out;
    }

    texttest::FontListScope m_fonts{{{"Liberation Sans"}}};
    HINSTANCE m_hLibrary = nullptr;
    HINSTANCE m_hPrevious = nullptr;
};

TEST_F(HFTextObjectTest, TemplatesAreCutIntoThreeParts)
{
    const struct {
        const char* text;
        const char* parts[3];
    } cases[] = {
        {"Left;Centre;Right", {"Left", "Centre", "Right"}},
        {"Word {Odd};;", {"Word {Odd}", "", ""}},
        {"Alone", {"Alone", "", ""}},
        {";{page};", {"", "{page}", ""}},
        {"a;b;c;d", {"a", "b", "c;d"}}, // never more than three parts
        {"None", {"", "", ""}},          // the none marker itself
        {"None of these;x", {"None of these", "x", ""}}, // only the whole text is the marker
    };
    for (const auto& c : cases) {
        CString parts[3];
        CHFTextObject::SplitTemplate(c.text, parts);
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(parts[i], c.parts[i]) << c.text << " part " << i;
    }
}

TEST_F(HFTextObjectTest, PartsArePaddedToTheTallest)
{
    const struct {
        const char* in[3];
        const char* out[3];
        int lines;
    } cases[] = {
        {{"L", "one\ntwo", "R"}, {"L\n\r", "one\ntwo", "R\n\r"}, 2},
        {{"", "", ""}, {"", "", ""}, 0},
        {{"a\n", "", ""}, {"a\n", "\n\r", "\n\r"}, 0}, // empty after every last line feed
        {{"x", "y", "z"}, {"x", "y", "z"}, 1},
    };
    for (const auto& c : cases) {
        CString in[3] = {c.in[0], c.in[1], c.in[2]};
        CString out[3];
        EXPECT_EQ(CHFTextObject::PadParts(in, out), c.lines);
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(out[i], c.out[i]) << i;
    }
}

TEST_F(HFTextObjectTest, FieldsAreExpanded)
{
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"Report {Odd}", "Report {odd}"}, // unknown names come back lower-cased
        {"{page} of {pages}", " of "},     // no document: no numbers
        {"open { brace", "open { brace"},  // no closing brace: plain text
        {"{}x", "{}x"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CHFTextObject::ExpandFields(c.text), c.expanded) << c.text;
    // A date field in a picture of the date and time formatter.
    const CString strYear = CHFTextObject::ExpandFields("{date yyyy}");
    EXPECT_EQ(strYear.GetLength(), 4);
    EXPECT_TRUE(strYear[0] == '1' || strYear[0] == '2') << static_cast<LPCSTR>(strYear);
}

TEST_F(HFTextObjectTest, TheTemplateMakesThreeAlignedParagraphs)
{
    CHFTextObject header(WorldRect{0, 100000, 762000, 0}, 1);
    EXPECT_EQ(header.GetKind(), KindPrimaryHFText);
    EXPECT_TRUE(header.IsLocked());
    ASSERT_TRUE(header.SetTemplate("Left;two\nlines;{Odd}"));
    EXPECT_EQ(Paragraphs(header), (std::vector<std::string>{"Left\n\r", "two\n\rlines", "{odd}\n\r"}));
    EXPECT_EQ(header.GetLineCount(), 2);
    const CTextStory* story = header.GetStory();
    for (LONG p = 0; p < 3; ++p) {
        TextAttrSet set{};
        ASSERT_TRUE(story->Paragraph(p)->ResolveStyle(set));
        EXPECT_EQ(set.alignment, static_cast<DWORD>(p + 1)) << p;
    }
    // The entry meaning none empties the template and the text.
    ASSERT_TRUE(header.SetTemplate("None"));
    EXPECT_STREQ(header.GetTemplate(), "");
    EXPECT_TRUE(header.IsEmpty());
}

// The frame has three equal columns, and a rectangle as tall as the parts' lines puts each
// part beside the others in its own column, the columns' lines on the same baselines.
TEST_F(HFTextObjectTest, EachPartStandsInItsOwnColumn)
{
    const struct {
        const char* name;
        const char* text;
        LONG height;
        LONG linesPerPart;
    } cases[] = {
        {"one line each", "Left;Centre;Right", 100000, 1},
        {"a two-line centre pads the others", "Left;two\nlines;Right", 200000, 2},
    };
    for (const auto& c : cases) {
        CHFTextObject header(WorldRect{0, c.height, 3000000, 0}, 1);
        ASSERT_TRUE(header.SetTemplate(c.text)) << c.name;
        header.SetTextRect(WorldRect{0, c.height, 3000000, 0});
        CTextStory* story = header.GetStory();
        const TextFrameShape& shape = story->Frame(0)->shape;
        EXPECT_EQ(shape.columnCount, 3) << c.name;
        EXPECT_NE(shape.equalColumns, 0) << c.name;
        EXPECT_EQ(shape.columns[0][0], 1000000) << c.name;
        ASSERT_TRUE(story->LayoutThroughFrame(0)) << c.name;
        ASSERT_EQ(story->LineCount(), 3 * c.linesPerPart) << c.name;
        for (LONG i = 0; i < story->LineCount(); ++i) {
            const TextLine& line = *story->Line(i);
            const LONG part = i / c.linesPerPart;
            EXPECT_EQ(line.frame, 0) << c.name << " line " << i;
            EXPECT_EQ(line.paragraph, part) << c.name << " line " << i;
            EXPECT_EQ(line.column, part) << c.name << " line " << i;
            EXPECT_EQ(line.y, story->Line(i % c.linesPerPart)->y) << c.name << " line " << i;
            EXPECT_GE(line.x, part * 1000000) << c.name << " line " << i;
            EXPECT_LE(line.x, (part + 1) * 1000000) << c.name << " line " << i;
        }
    }
}

// A header stored before its frame had columns takes them when it is next placed.
TEST_F(HFTextObjectTest, AHeaderOfOneColumnTakesThreeWhenPlaced)
{
    CHFTextObject header(WorldRect{0, 100000, 3000000, 0}, 1);
    TextFrameShape shape;
    TxtGetFrameShape(header.GetStory(), 0, &shape);
    shape.columnCount = 1;
    shape.equalColumns = 0;
    shape.columns[0][0] = 3000000;
    ASSERT_TRUE(TxtSetFrameShape(header.GetStory(), 0, shape, TRUE));
    header.SetTextRect(WorldRect{0, 100000, 3000000, 0});
    TxtGetFrameShape(header.GetStory(), 0, &shape);
    EXPECT_EQ(shape.columnCount, 3);
    EXPECT_EQ(shape.columns[0][0], 1000000);
    EXPECT_EQ(shape.columns[2][0], 1000000);
}

TEST_F(HFTextObjectTest, TheTemplatesUndoValueAndStoredForm)
{
    CHFTextObject footer(WorldRect{0, 100000, 762000, 0}, 0);
    footer.SetTemplate("First;;");
    WAttrValue recorded = footer.GetAttribute(CHFTextObject::AttrTemplate);
    footer.SetTemplate("Second;;");
    footer.SetAttribute(CHFTextObject::AttrTemplate, &recorded);
    EXPECT_STREQ(footer.GetTemplate(), "First;;");
    EXPECT_STREQ(*reinterpret_cast<CString*>(recorded), "Second;;");
    footer.FreeAttribute(CHFTextObject::AttrTemplate, recorded);

    // Stored and read back into one made by dynamic creation (a header): the flag comes from
    // the file.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { footer.Serialize(ar); });
    std::unique_ptr<CObject> pMade(RUNTIME_CLASS(CHFTextObject)->CreateObject());
    auto* pRead = dynamic_cast<CHFTextObject*>(pMade.get());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetKind(), KindPrimaryHFText);
    LoadBytes(bytes, [&](CArchive& ar) { pRead->Serialize(ar); });
    EXPECT_EQ(pRead->GetKind(), KindSecondaryHFText);
    EXPECT_STREQ(pRead->GetTemplate(), "First;;");
}

TEST_F(HFTextObjectTest, TheFontDescriptionGoesInAndOut)
{
    // The test's font list has the face's upright weight only, so bold and italic have no face
    // to go to here; the size, underline, face and number do.
    CHFTextObject header(WorldRect{0, 100000, 762000, 0}, 1);
    header.SetTemplate("a;b;c");
    LOGFONT font{};
    lstrcpyn(font.lfFaceName, "Liberation Sans", LF_FACESIZE);
    font.lfHeight = 18;
    font.lfWeight = 400;
    font.lfUnderline = 1;
    header.ApplyFontDescription(font, 0);
    LOGFONT back{};
    int32_t nFont = -1;
    header.GetFontDescription(&back, &nFont);
    EXPECT_EQ(back.lfHeight, 18);
    EXPECT_EQ(back.lfWeight, 400);
    EXPECT_EQ(back.lfUnderline, 1);
    EXPECT_EQ(back.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(nFont, 0);
    EXPECT_STREQ(back.lfFaceName, "Liberation Sans");
    // A rebuilt text keeps the font.
    header.Rebuild();
    header.GetFontDescription(&back, &nFont);
    EXPECT_EQ(back.lfHeight, 18);
}

// The text made again for a new template (or a field's new value at the next drawing) keeps the
// font that was given to the header: every character of every column has it.
TEST_F(HFTextObjectTest, ANewTextKeepsTheFontGiven)
{
    CHFTextObject header(WorldRect{0, 100000, 762000, 0}, 1);
    header.SetTemplate("a;b;c");
    LOGFONT font{};
    lstrcpyn(font.lfFaceName, "Liberation Sans", LF_FACESIZE);
    font.lfHeight = 18;
    font.lfWeight = 400;
    font.lfUnderline = 1;
    header.ApplyFontDescription(font, 0);
    for (const char* text : {"left;centre;right", "one\ntwo;;x", "a;b;c"}) {
        SCOPED_TRACE(text);
        header.SetTemplate(text);
        TextAttrSet set{};
        ASSERT_TRUE(TxtGetRangeAttrs(header.GetStory(), &set, 1, 0, -1, FALSE));
        EXPECT_TRUE(set.marks & kTxtMarkSize) << "one size throughout";
        EXPECT_EQ(set.size, CTextAttributes::PointsToHeight(18));
        EXPECT_TRUE(set.marks & kTxtMarkUnderline);
        EXPECT_NE(set.styleWord & kTxtStyleUnderline, 0u);
    }
}

} // namespace
