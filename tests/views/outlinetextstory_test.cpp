// The outline as one story of the text engine: built from the slides (titles, bodies and their
// levels, empty titles), rebuilt keeping the caret and the frame, and the helpers the outline's
// commands use (levels, selection, attributes, plain font, scratch undo, the text copy).
#include "tests/views/outlineviewtest.h"

#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "platform/framework/oledata.h"
#include "text/texteditops.h"
#include "text/textenv.h"
#include "text/textpara.h"
#include "text/textstory.h"
#include "views/outlinetext.h"

#include <string>
#include <vector>

namespace viewtest {
namespace {

class OutlineTextStoryTest : public OutlineViewTest {
protected:
    COutlineText* Outline()
    {
        m_pDoc->RefreshOutlineText();
        return m_pDoc->GetOutlineText();
    }
    static std::string Text(const CTextStory* story, LONG para)
    {
        const CTextPara* paragraph = story->Paragraph(para);
        if (!paragraph)
            return "<none>";
        std::vector<WORD> codes(static_cast<size_t>(paragraph->length()) + 1);
        const LONG count = paragraph->GetPlainText(codes.data());
        return std::string(codes.begin(), codes.begin() + count);
    }
    static std::vector<std::string> Texts(const CTextStory* story)
    {
        std::vector<std::string> texts;
        for (LONG p = 0; p < story->ParagraphCount(); ++p)
            texts.push_back(Text(story, p));
        return texts;
    }
    static void Select(CTextStory* story, LONG anchorPara, LONG anchorOffset, LONG caretPara, LONG caretOffset)
    {
        (void)TxtSetCaret(story, nullptr, anchorPara, anchorOffset);
        (void)TxtSetSelectionEnd(story, nullptr, caretPara, caretOffset);
    }
};

TEST_F(OutlineTextStoryTest, EverySlideGivesItsTitleThenItsBodyOnTheirLevels)
{
    COutlineText* pOutline = Outline();
    CTextStory* story = pOutline->GetTextStory();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(Texts(story), (std::vector<std::string>{"Views", "Budget", "Costs", "Rent", "Plans"}));
    const LONG levels[] = {-1, -1, 0, 1, -1};
    for (LONG p = 0; p < 5; ++p)
        EXPECT_EQ(pOutline->LevelOf(p), levels[p]) << p;
    // The titles keep their slides' size; the story is edited from its build on.
    EXPECT_NE(TxtGetEditMode(story), 0);
    (void)TxtSetCaret(story, nullptr, 1, 2);
    pOutline->ReadAttributes();
    CTextAttributes read;
    pOutline->CopyCharAttributesTo(&read);
    EXPECT_EQ(read.m_nSize, 36);
}

// Titles that are empty, missing or of several paragraphs are each one paragraph of the outline.
TEST_F(OutlineTextStoryTest, EachSlideHasOneTitleParagraph)
{
    struct Case {
        const char* name;
        int slide;
        const char* title; // null: the slide loses its title frame
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"empty first title", 0, "", {"", "Budget", "Costs", "Rent", "Plans"}},
        {"no first title", 0, nullptr, {"", "Budget", "Costs", "Rent", "Plans"}},
        {"empty middle title", 1, "", {"Views", "", "Costs", "Rent", "Plans"}},
        {"no last title", 2, nullptr, {"Views", "Budget", "Costs", "Rent", ""}},
        {"title of two paragraphs", 2, "Pl\rans", {"Views", "Budget", "Costs", "Rent", "Pl\rans"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CPageFrame* pSlide = m_pDoc->GetSlide(c.slide);
        CDrawObjectFrame* pTitle = pSlide->GetTitleFrame();
        ASSERT_NE(pTitle, nullptr);
        if (c.title)
            COutlineText::TextOf(pTitle)->SetText(c.title);
        else
            pSlide->RemoveChild(pTitle);
        COutlineText* pOutline = Outline();
        CTextStory* story = pOutline->GetTextStory();
        EXPECT_EQ(Texts(story), c.texts);
        const LONG para = c.slide == 2 ? 4 : c.slide;
        EXPECT_EQ(pOutline->LevelOf(para), -1);
        EXPECT_FALSE(TxtHasBullet(story, para));
        // An empty title shows its master's title look.
        CTextAttributes master;
        if (c.title && *c.title == 0 && pOutline->GetTitleAttributesOfMaster(pSlide, &master)) {
            (void)TxtSetCaret(story, nullptr, para, 0);
            pOutline->ReadAttributes();
            CTextAttributes read;
            pOutline->CopyCharAttributesTo(&read);
            EXPECT_EQ(read.m_nSize, master.m_nSize);
            EXPECT_EQ(read.m_nFont, master.m_nFont);
        }
    }
}

TEST_F(OutlineTextStoryTest, RefreshKeepsTheCaretParagraphAndTheFrame)
{
    COutlineText* pOutline = Outline();
    pOutline->SetFrameSize(3 * 254000, -76200000);
    (void)TxtSetCaret(pOutline->GetTextStory(), nullptr, 1, 5);
    COutlineText::TextOf(m_pDoc->GetSlide(1)->GetTitleFrame())->SetText("Bud");
    m_pDoc->RefreshOutlineText();
    CTextStory* story = pOutline->GetTextStory();
    LONG para = 0, offset = 0;
    TxtGetCaret(story, &para, &offset);
    EXPECT_EQ(para, 1);
    EXPECT_EQ(offset, 3);
    TextFrameShape shape;
    TxtGetFrameShape(story, 0, &shape);
    EXPECT_EQ(shape.columns[0][0], 3 * 254000);
    EXPECT_EQ(shape.extent1, -76200000);
}

TEST_F(OutlineTextStoryTest, LevelsOfTheSelectedParagraphs)
{
    struct Case {
        LONG first, last, level;
        std::vector<LONG> levels;
    };
    const Case cases[] = {
        {4, 4, 0, {-1, -1, 0, 1, 0}},  // a title becomes a body paragraph
        {2, 3, 2, {-1, -1, 2, 2, -1}}, // two body paragraphs demoted together
        {3, 3, -1, {-1, -1, 0, -1, -1}}, // a body paragraph becomes a title
        {2, 2, 9, {-1, -1, 5, 1, -1}},   // clamped to the deepest level
    };
    for (const Case& c : cases) {
        COutlineText* pOutline = Outline();
        CTextStory* story = pOutline->GetTextStory();
        Select(story, c.first, 0, c.last, 1);
        pOutline->SetLevelIndent(c.level);
        for (LONG p = 0; p < 5; ++p)
            EXPECT_EQ(pOutline->LevelOf(p), c.levels[static_cast<size_t>(p)]) << c.first << " to " << c.level << ", " << p;
        EXPECT_EQ(pOutline->GetLevel(), c.levels[static_cast<size_t>(c.first)]);
        // A paragraph without a bullet starts at its level's indent.
        TextAttrSet set{};
        ASSERT_TRUE(story->Paragraph(c.first)->ResolveLayoutAttrs(set));
        if (!TxtHasBullet(story, c.first)) {
            EXPECT_EQ(set.leftIndent, (c.levels[static_cast<size_t>(c.first)] + 1) * 127000);
        }
    }
}

TEST_F(OutlineTextStoryTest, SelectionAndPointQueries)
{
    COutlineText* pOutline = Outline();
    CTextStory* story = pOutline->GetTextStory();
    pOutline->SelectParagraph(2);
    LONG a = 0, b = 0, c = 0, d = 0;
    TxtGetSelection(story, &a, &b, &c, &d);
    EXPECT_EQ(std::vector<LONG>({a, b, c, d}), std::vector<LONG>({2, 0, 2, TxtGetTextLength(story, 2)}));
    // The paragraph under each line's baseline, the selection left alone.
    ASSERT_TRUE(story->LayoutThroughFrame(0));
    for (LONG p = 0; p < story->ParagraphCount(); ++p) {
        const TextLine* line = story->Line(story->FindLine(p, 0));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(pOutline->ParagraphAtPoint(POINT{10000, line->y}), p);
    }
    EXPECT_TRUE(TxtHasSelection(story));
    pOutline->CollapseSelection();
    EXPECT_FALSE(TxtHasSelection(story));
    TxtGetCaret(story, &a, &b);
    EXPECT_EQ(a, 2);
}

TEST_F(OutlineTextStoryTest, SelectedTextAsTheClipboardForm)
{
    struct Case {
        LONG anchorPara, anchorOffset, caretPara, caretOffset;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {2, 3, 2, 3, {}},                               // a caret copies nothing
        {2, 0, 2, 2, {'C', 'o', 0}},                    // inside one paragraph
        {3, 2, 2, 3, {'t', 's', 13, 10, 'R', 'e', 0}},  // across a paragraph end, backwards
    };
    for (const Case& c : cases) {
        COutlineText* pOutline = Outline();
        Select(pOutline->GetTextStory(), c.anchorPara, c.anchorOffset, c.caretPara, c.caretOffset);
        EXPECT_EQ(pOutline->SelectedTextBytes(), c.bytes) << c.caretPara << "," << c.caretOffset;
    }
    COutlineText* pOutline = Outline();
    Select(pOutline->GetTextStory(), 2, 0, 2, 2);
    COleDataSource source;
    pOutline->CopyTextToDataSource(&source);
    EXPECT_TRUE(source.HasFormat(CF_TEXT));
}

TEST_F(OutlineTextStoryTest, CharacterAndBulletAttributesOfTheSelection)
{
    COutlineText* pOutline = Outline();
    CTextStory* story = pOutline->GetTextStory();
    pOutline->SelectParagraph(1);
    CTextAttributes bold;
    bold.m_dwMarks = CTextAttributes::MarkBold;
    bold.m_bBold = 1;
    pOutline->ApplyCharAttributes(bold, TRUE);
    CTextAttributes read;
    pOutline->CopyCharAttributesTo(&read);
    EXPECT_EQ(read.m_bBold, 1);
    EXPECT_EQ(read.m_bItalic, 0);
    EXPECT_EQ(read.m_nSize, 36);
    // Other titles keep their face.
    (void)TxtSetCaret(story, nullptr, 4, 2);
    pOutline->ReadAttributes();
    pOutline->CopyCharAttributesTo(&read);
    EXPECT_EQ(read.m_bBold, 0);

    // A bullet goes on and off over two paragraphs, the selection kept.
    for (LONG value : {1, 0}) {
        Select(story, 2, 1, 4, 2);
        CBulletAttributes bullet;
        bullet.m_dwBulletMark = 1;
        bullet.m_nBulletValue = value;
        pOutline->ApplyBulletAttributes(bullet, TRUE);
        for (LONG p = 2; p <= 4; ++p)
            EXPECT_EQ(TxtHasBullet(story, p), value != 0) << value << " " << p;
        EXPECT_TRUE(TxtHasSelection(story));
        LONG first = 0, last = 0;
        TxtGetSelection(story, &first, nullptr, &last, nullptr);
        EXPECT_EQ(first, 2);
        EXPECT_EQ(last, 4);
        CBulletAttributes readBullet;
        pOutline->CopyBulletAttributesTo(&readBullet);
        EXPECT_EQ(readBullet.m_nBulletValue != 0, value != 0);
    }
}

TEST_F(OutlineTextStoryTest, PlainFontModeIsTheStorysDefaultAttributesAndOutlivesRebuilds)
{
    COutlineText* pOutline = Outline();
    for (BOOL bOn : {TRUE, FALSE}) {
        pOutline->SetPlainFontMode(bOn);
        m_pDoc->RefreshOutlineText();
        CTextStory* story = pOutline->GetTextStory();
        StoryProps props;
        TxtGetStoryProps(story, &props);
        EXPECT_NE(props.propsFlags & kTxtStoryHasDefaultAttrs, 0u);
        const DWORD plain = kTxtMarkFace | kTxtMarkUnderline | kTxtMarkFont | kTxtMarkSize;
        EXPECT_EQ(props.attrs.marks & plain, bOn ? plain : 0u);
        EXPECT_NE(props.attrs.marks & kTxtMarkFill, 0u);
        EXPECT_EQ(props.attrs.alignment, 1u);
        if (bOn) {
            EXPECT_EQ(props.attrs.size, 49389);
        }
        // The story stays in edit mode across the change.
        EXPECT_NE(TxtGetEditMode(story), 0);
    }
}

TEST_F(OutlineTextStoryTest, ScratchUndoReturnsTheStoryToItsText)
{
    COutlineText* pOutline = Outline();
    CTextStory* story = pOutline->GetTextStory();
    const std::vector<std::string> before = Texts(story);
    pOutline->BeginScratchUndo();
    (void)TxtSetCaret(story, nullptr, 2, 2);
    (void)TxtInsertChar(story, 'x', nullptr, nullptr);
    (void)TxtBreakParagraph(story, nullptr);
    Select(story, 3, 1, 4, 2);
    (void)TxtDeleteChars(story, nullptr, kTxtDeleteSelection);
    ASSERT_NE(Texts(story), before);
    pOutline->UndoAllScratch();
    EXPECT_EQ(Texts(story), before);
    // Undo is off again: a later change is not recorded.
    (void)TxtInsertChar(story, 'y', nullptr, nullptr);
    EXPECT_FALSE(TxtUndo(story));
}

} // namespace
} // namespace viewtest
