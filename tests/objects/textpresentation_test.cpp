// A presentation of text: titles with formatted words, bodies of bulleted paragraphs on five
// outline levels, a paragraph text in columns, and headers and footers from templates. Loaded,
// the texts hold the paragraphs, levels, attributes and columns saved; saved again and loaded,
// every byte is kept.
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "objects/textservices.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/document/largepresentation.h"
#include "tests/document/presentationfiletest.h"
#include "tests/document/transactiontest.h"
#include "tests/support/tempdir.h"
#include "tests/text/textfixture.h"
#include "text/defaultattrs.h"
#include "text/texteditops.h"
#include "text/textstory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSlides = 3;
constexpr LONG kLevels = 5;
// A level's left indent: half an inch a level, the first level indented too.
constexpr LONG kLevelIndent = 127000;
// The size of the title's first word: 40 points.
constexpr LONG kTitleWordSize = 141111;

// One paragraph as the test compares it: its characters (a bullet cell shows as '*'), its
// left indent and bullet, and whether its first letter is set in a size of its own.
struct Para {
    std::string text;
    LONG leftIndent;
    bool bullet;
    bool sizedStart;
    bool operator==(const Para& o) const
    {
        return text == o.text && leftIndent == o.leftIndent && bullet == o.bullet &&
               sizedStart == o.sizedStart;
    }
};

std::ostream& operator<<(std::ostream& os, const Para& p)
{
    return os << "{\"" << p.text << "\", indent " << p.leftIndent << (p.bullet ? ", bullet" : "")
              << (p.sizedStart ? ", sized" : "") << "}";
}

std::vector<Para> ParagraphsOf(const CTextObject* pText)
{
    std::vector<Para> out;
    CTextStory* story = pText ? pText->GetStory() : nullptr;
    if (!story)
        return out;
    for (LONG p = 0; p < story->ParagraphCount(); ++p) {
        const CTextPara& para = *story->Paragraph(p);
        Para entry{"", 0, false, false};
        for (LONG i = 0; i < para.length(); ++i) {
            const TextCell& cell = *para.CellAt(i);
            entry.text.push_back(TxtCellKind(cell) == kCellKindBullet ? '*'
                                                                      : static_cast<char>(cell.code));
        }
        TextAttrSet set{};
        if (para.ResolveLayoutAttrs(set)) {
            entry.leftIndent = set.leftIndent;
            entry.bullet = set.bulletOn != 0;
        }
        // The first letter after the bullet: its record gives it a size of its own.
        const LONG first = entry.bullet ? 1 : 0;
        if (first < para.length()) {
            const CharAttrRecord& record = para.records().Record(TxtCellRecord(*para.CellAt(first)));
            entry.sizedStart = (record.flags & kCharSize) && record.size == kTitleWordSize;
        }
        out.push_back(entry);
    }
    return out;
}

// A text's columns as its frame holds them: count, equal flag, width and gutter of the first.
struct Columns {
    LONG count;
    LONG equal;
    LONG width;
    LONG gutter;
    bool operator==(const Columns& o) const
    {
        return count == o.count && equal == o.equal && width == o.width && gutter == o.gutter;
    }
};

std::ostream& operator<<(std::ostream& os, const Columns& c)
{
    return os << "{" << c.count << " columns, equal " << c.equal << ", " << c.width << " + " << c.gutter << "}";
}

Columns ColumnsOf(const CTextObject* pText)
{
    TextFrameShape shape{};
    TxtGetFrameShape(pText->GetStory(), 0, &shape);
    return Columns{shape.columnCount, shape.equalColumns, shape.columns[0][0], shape.columns[0][1]};
}

CTextObject* TextOf(CDrawObjectFrame* pFrame)
{
    return pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
}

// The text objects of a slide in the order of its children.
std::vector<CTextObject*> TextsOf(CPageFrame* pSlide)
{
    std::vector<CTextObject*> texts;
    for (CFrame* pChild = pSlide->GetFirstChild(); pChild; pChild = pSlide->GetNextChild(pChild))
        if (auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pChild))
            if (CTextObject* pText = TextOf(pFrame))
                texts.push_back(pText);
    return texts;
}

// Applies the partial set to the whole paragraph p of the story, as an edit would.
void FormatParagraph(CTextStory* story, LONG p, const TextAttrSet& set, LONG from = 0,
                     LONG to = -1)
{
    ASSERT_TRUE(TxtBeginEdit(story, 1, -1, nullptr, FALSE, 0, 0));
    const LONG length = story->Paragraph(p)->length();
    story->state()->selection = TextRange{p, from, p, to < 0 ? length : to};
    EXPECT_TRUE(TxtSetRangeAttrs(story, set, 0, 0, 0));
    (void)TxtEndEdit(story, nullptr, nullptr);
}

class TextPresentationTest : public PresentationFileTest {
protected:
    TextPresentationTest() : PresentationFileTest({{"Liberation Sans"}}) {}

    // Slides of a title whose first word has a size of its own and a body of one bulleted paragraph on each
    // of five levels; every slide shows a header and a footer made from templates.
    void BuildSlides(CShowDoc& doc)
    {
        for (int s = 0; s < kSlides; ++s) {
            auto* pSlide = new CSlideFrame;
            const std::string n = std::to_string(s + 1);
            auto* pTitle = new CTitleTextObject(WorldRect{0, 0, 0, 0});
            pTitle->SetText(("Results " + n).c_str());
            TextAttrSet larger{};
            larger.marks = kTxtMarkSize;
            larger.size = kTitleWordSize;
            FormatParagraph(pTitle->GetStory(), 0, larger, 0, 7);
            addFrame(pSlide, pTitle, WorldRect{10000, 250000, 500000, 200000});

            auto* pBody = new CBodyTextObject(WorldRect{0, 0, 0, 0});
            std::string body;
            for (LONG level = 0; level < kLevels; ++level)
                body += "Level " + std::to_string(level) + " of " + n + (level + 1 < kLevels ? "\r" : "");
            pBody->SetText(body.c_str());
            for (LONG level = 0; level < kLevels; ++level) {
                TextAttrSet indent{};
                indent.marks = kTxtMarkLeftIndent | kTxtMarkFirstIndent | kTxtMarkBullet;
                indent.leftIndent = indent.firstIndent = (level + 1) * kLevelIndent;
                // The default bullet, in its font.
                TxtDefaultBullet(indent);
                indent.bulletOn = 1;
                FormatParagraph(pBody->GetStory(), level, indent);
            }
            // The last level also sets the alignment it already has: its style's alignment
            // record repeats the parent's.
            TextAttrSet same{};
            same.marks = kTxtMarkAlignment | kTxtMarkSpaceAfter;
            TextAttrSet now{};
            ASSERT_TRUE(pBody->GetStory()->Paragraph(kLevels - 1)->ResolveLayoutAttrs(now));
            same.alignment = now.alignment;
            same.spaceAfter = 50000;
            FormatParagraph(pBody->GetStory(), kLevels - 1, same);
            addFrame(pSlide, pBody, WorldRect{10000, 190000, 300000, 20000});

            // A paragraph text in two, then three equal columns.
            const WorldRect notesRect{310000, 190000, 610000, 20000};
            auto* pColumns = new CTextObject(notesRect);
            pColumns->SetText(("Notes of " + n + "\rMore notes").c_str());
            EXPECT_TRUE(pColumns->SetColumnCount(2 + s % 2));
            addFrame(pSlide, pColumns, notesRect);
            doc.AddFrameToGroup(pSlide, doc.GetSlideGroup(), nullptr);

            CHFTextObject header(WorldRect{-2, 2, 2, -2}, 1);
            header.SetTemplate("Quarter;Plan\nand figures;Draft");
            EXPECT_TRUE(pSlide->ApplyPrimaryHFText(&header));
            CHFTextObject footer(WorldRect{-2, 2, 2, -2}, 0);
            footer.SetTemplate("Left;;Page {unknown}");
            EXPECT_TRUE(pSlide->ApplySecondaryHFText(&footer));
        }
    }

    static void addFrame(CSlideFrame* pSlide, CDrawObject* pContent, const WorldRect& rect)
    {
        auto* pFrame = new CDrawObjectFrame(pContent);
        WorldRect at = rect;
        pFrame->SetRectAtTime(&at, nullptr);
        pSlide->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
    }

    ResourceLibraryScope m_resources;
};

TEST_F(TextPresentationTest, TitlesBodiesHeadersAndFootersSaveAndLoadWithTheSameBytes)
{
    const LONG nLow = doctest::ObjectNumberNow();
    std::vector<std::vector<Para>> saved;
    std::vector<Columns> savedColumns;
    {
        CShowDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        const int nBefore = doc.GetSlideCount();
        BuildSlides(doc);
        ASSERT_EQ(doc.GetSlideCount(), nBefore + kSlides);
        for (int s = nBefore; s < doc.GetSlideCount(); ++s)
            for (CTextObject* pText : TextsOf(doc.GetSlide(s))) {
                saved.push_back(ParagraphsOf(pText));
                savedColumns.push_back(ColumnsOf(pText));
            }
        // What was built: the title's first word in its own size, five levels of bullets.
        CPageFrame* pFirst = doc.GetSlide(nBefore);
        EXPECT_EQ(ParagraphsOf(TextOf(pFirst->GetTitleFrame())),
                  (std::vector<Para>{{"Results 1", 0, false, true}}));
        std::vector<Para> levels;
        for (LONG level = 0; level < kLevels; ++level)
            levels.push_back({"*Level " + std::to_string(level) + " of 1",
                              (level + 1) * kLevelIndent, true, false});
        EXPECT_EQ(ParagraphsOf(TextOf(pFirst->GetBodyFrame())), levels);
        ASSERT_TRUE(doc.OnSaveDocument(DocPath("first.vst")));
    }
    ASSERT_EQ(saved.size(), static_cast<size_t>(5 * kSlides));
    // The paragraph texts of the first two slides: their columns share the frame's width.
    std::vector<Columns> notes;
    for (size_t i = 0; i < saved.size(); ++i)
        if (!saved[i].empty() && saved[i][0].text.rfind("Notes of ", 0) == 0)
            notes.push_back(savedColumns[i]);
    ASSERT_EQ(notes.size(), static_cast<size_t>(kSlides));
    EXPECT_EQ(notes[0], (Columns{2, 1, 300000 / 2, 0}));
    EXPECT_EQ(notes[1], (Columns{3, 1, 300000 / 3, 0}));

    // Loading, then saving again, twice: the texts come back as saved every time, and every
    // save after a load gives the bytes of the first save.
    const char* files[] = {"first.vst", "second.vst", "third.vst"};
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(files[round]);
        std::vector<std::vector<Para>> loaded;
        std::vector<Columns> loadedColumns;
        CShowDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(DocPath(files[round - 1])));
        for (int s = doc.GetSlideCount() - kSlides; s < doc.GetSlideCount(); ++s) {
            CPageFrame* pSlide = doc.GetSlide(s);
            for (CTextObject* pText : TextsOf(pSlide)) {
                loaded.push_back(ParagraphsOf(pText));
                loadedColumns.push_back(ColumnsOf(pText));
            }
            const auto* pHeader = dynamic_cast<CHFTextObject*>(TextOf(pSlide->GetPrimaryHFFrame()));
            ASSERT_NE(pHeader, nullptr);
            EXPECT_EQ(pHeader->GetTemplate(), CString("Quarter;Plan\nand figures;Draft"));
            EXPECT_TRUE(pSlide->IsPrimaryHFShown());
            EXPECT_TRUE(pSlide->IsSecondaryHFShown());
        }
        EXPECT_EQ(loaded, saved);
        EXPECT_EQ(loadedColumns, savedColumns);
        ASSERT_TRUE(doc.OnSaveDocument(DocPath(files[round])));
    }
    const LONG nHigh = doctest::ObjectNumberNow();
    const std::vector<BYTE> first =
        doctest::MaskNumbers(doctest::ReadStreamBytes(DocPath("first.vst"), "Contents"), nLow, nHigh);
    ASSERT_GT(first.size(), 1000u);
    for (const char* name : {"second.vst", "third.vst"}) {
        SCOPED_TRACE(name);
        const std::vector<BYTE> again =
            doctest::MaskNumbers(doctest::ReadStreamBytes(DocPath(name), "Contents"), nLow, nHigh);
        EXPECT_EQ(again.size(), first.size());
        // The offset of the first byte that differs; -1 when none does.
        long firstDifference = -1;
        for (size_t i = 0; i < std::min(first.size(), again.size()) && firstDifference < 0; ++i)
            if (first[i] != again[i])
                firstDifference = static_cast<long>(i);
        EXPECT_EQ(firstDifference, -1);
    }
}

} // namespace
