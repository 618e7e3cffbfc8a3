// Printing the outline: pages of whole slides at the outline's print scale, slide numbers in the
// left column, a rule beside them, numbers continuing across pages, and a slide taller than a
// page cut at the page's text area. The pages are drawn into a callback pipeline that records
// every text and path; the outline's text comes as runs of glyphs, without its spaces.
#include "tests/views/outlineviewtest.h"
#include "tests/views/viewtest.h"

#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/slideframe.h"
#include "text/textattrset.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxhead.h"
#include "views/outlinetext.h"

#include <string>
#include <vector>

namespace viewtest {
namespace {

constexpr LONG kInch = 254000;
constexpr SIZE kLetter = {8 * kInch + kInch / 2, 11 * kInch};

struct DrawnText {
    std::string text;
    POINT at; // first character
    LONG size;
    LONG style = 0; // the font style word of an outline run
};

struct Drawing {
    std::vector<DrawnText> texts;
    std::vector<WorldRect> paths;
    // The text run being drawn: its transform and size, and the glyphs so far.
    AffineMatrix runMatrix{};
    LONG runSize = 0;
    LONG runStyle = 0;
    DrawnText run;

    std::vector<std::string> numbers() const
    {
        std::vector<std::string> found;
        for (const DrawnText& t : texts)
            if (t.size == 31750)
                found.push_back(t.text);
        return found;
    }
    const DrawnText* find(const std::string& text) const
    {
        for (const DrawnText& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
};

// The slide numbers: whole texts on the page.
LONG recordText(void* user, const UdxAttributePair*, LONG, LONG, LONG size, Angle, const AffineMatrix*,
                const POINT* positions, const WORD* text, int length, const WorldRect*)
{
    DrawnText drawn{std::string(), positions[0], size};
    for (int i = 0; i < length; ++i)
        drawn.text += static_cast<char>(text[i]);
    static_cast<Drawing*>(user)->texts.push_back(drawn);
    return 0;
}

// The outline's text: runs of glyphs (spaces left out) in the story's frame, which the run's
// transform puts on the page; recorded as one text at its first glyph in page units.
LONG beginRun(void* user, const UdxAttributePair*, const AffineMatrix* matrix, const WorldRect*)
{
    auto* drawing = static_cast<Drawing*>(user);
    drawing->runMatrix = *matrix;
    drawing->run = DrawnText{};
    return 0;
}
LONG selectFont(void* user, const UdxAttributePair*, LONG, LONG style, LONG size, Angle)
{
    static_cast<Drawing*>(user)->runSize = size;
    static_cast<Drawing*>(user)->runStyle = style;
    return 0;
}
LONG drawGlyph(void* user, DWORD code, const POINT* position)
{
    auto* drawing = static_cast<Drawing*>(user);
    if (drawing->run.text.empty()) {
        POINT at = *position;
        MatTransformPoints(&at, &drawing->runMatrix, 1);
        drawing->run.at = at;
        drawing->run.size = static_cast<LONG>(drawing->runSize * drawing->runMatrix.a);
        drawing->run.style = drawing->runStyle;
    }
    drawing->run.text += static_cast<char>(code);
    return 0;
}
LONG endRun(void* user)
{
    auto* drawing = static_cast<Drawing*>(user);
    if (!drawing->run.text.empty())
        drawing->texts.push_back(drawing->run);
    return 0;
}

LONG recordPath(void* user, const UdxAttributePair*, int count, const POINT* points, const BYTE*, const WorldRect*,
                WorldRect*)
{
    WorldRect box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.right = std::max(box.right, points[i].x);
        box.top = std::max(box.top, points[i].y);
        box.bottom = std::min(box.bottom, points[i].y);
    }
    static_cast<Drawing*>(user)->paths.push_back(box);
    return 0;
}

class OutlinePrintTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        setSlide(1, "Budget", "Costs\r\tRent");
        setSlide(2, "Plans", nullptr);
        SetTitleSizes(m_pDoc, 36);
    }

    // Titles of 36 points; the default master's are 46.
    void setSlide(int index, const char* title, const char* body)
    {
        CPageFrame* slide = m_pDoc->GetSlide(index);
        SetTextSize(add(slide, new CTitleTextObject(kTitleRect), title), 36);
        if (body)
            add(slide, new CBodyTextObject(kShapeRect), body);
    }
    static CTextObject* add(CPageFrame* slide, CTextObject* text, const char* content)
    {
        SetLevelForm(text, content);
        auto* frame = new CDrawObjectFrame(text);
        WorldRect at = kTitleRect;
        frame->SetRectAtTime(&at, nullptr);
        slide->InsertChild(frame, nullptr, 1);
        frame->Release();
        return text;
    }
    // Appends a slide with the title and `lines` body paragraphs.
    void addSlide(const std::string& title, int lines)
    {
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
        std::string body;
        for (int i = 0; i < lines; ++i)
            body += (i ? "\r" : "") + std::string("Point") + std::to_string(i);
        setSlide(m_pDoc->GetSlideCount() - 1, title.c_str(), lines ? body.c_str() : nullptr);
    }

    Drawing draw(COutlineText& outline, LONG page)
    {
        Drawing drawing;
        UdxCallbackTable table{};
        table.drawTextW = recordText;
        table.drawPath = recordPath;
        table.beginTextRun = beginRun;
        table.selectFont = selectFont;
        table.drawGlyph = drawGlyph;
        table.endTextRun = endRun;
        table.beginTextBlock = [](void*, LONG*) -> LONG { return 0; };
        table.endTextBlock = [](void*) -> LONG { return 0; };
        table.user = &drawing;
        WUdxHead* pipeline = UdxOpen(UdxDeviceCallbacks, &table);
        EXPECT_NE(pipeline, nullptr);
        if (pipeline) {
            outline.DrawPrintPage(pipeline, page);
            UdxClose(pipeline);
        }
        return drawing;
    }
};

TEST_F(OutlinePrintTest, LetterPagePlacesTextNumbersAndRuleAtTheirMargins)
{
    COutlineText outline(m_pDoc);
    ASSERT_EQ(outline.Paginate(kLetter), 1);
    const Drawing page = draw(outline, 0);

    EXPECT_EQ(page.numbers(), (std::vector<std::string>{"1", "2", "3"}));
    const LONG left = -kLetter.cx / 2;
    const LONG top = kLetter.cy / 2;
    const double scale = 0.3; // the default master's title is 46 points
    for (const char* title : {"Views", "Budget", "Plans"}) {
        const DrawnText* t = page.find(title);
        ASSERT_NE(t, nullptr) << title;
        EXPECT_EQ(t->at.x, left + kInch) << title; // one inch from the left edge
        EXPECT_EQ(t->size, static_cast<LONG>(127000 * scale)) << title; // 13.8 points
    }
    const DrawnText* body = page.find("Rent");
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->at.x, page.find("Costs")->at.x); // level 1 indented beyond level 0
    // The first title's line hangs from one inch below the top edge.
    EXPECT_LT(page.find("Views")->at.y, top - kInch);
    EXPECT_GT(page.find("Views")->at.y, top - kInch - static_cast<LONG>(127000 * scale * 1.3));

    // Each number sits 0.75 inch from the left edge on its title's baseline.
    for (const DrawnText& t : page.texts) {
        if (t.size != 31750)
            continue;
        EXPECT_EQ(t.at.x, left + 190500);
        const char* title = t.text == "1" ? "Views" : t.text == "2" ? "Budget" : "Plans";
        EXPECT_EQ(t.at.y, page.find(title)->at.y) << t.text;
    }
    ASSERT_EQ(page.paths.size(), 1u);
    const WorldRect rule = page.paths[0];
    EXPECT_EQ(rule.left, left + 238125);
    EXPECT_EQ(rule.right, left + 238125 + 3968);
    EXPECT_EQ(rule.top, top - kInch);
    EXPECT_LT(rule.bottom, page.find("Plans")->at.y);
}

TEST_F(OutlinePrintTest, PrintsTheSlidesFormatsBulletsAndEmptyTitles)
{
    CPageFrame* budget = m_pDoc->GetSlide(1);
    CTextAttributes bold;
    bold.m_dwMarks = CTextAttributes::MarkBold;
    bold.m_bBold = 1;
    COutlineText::TextOf(budget->GetTitleFrame())->ApplyCharAttributesToRange(bold, 0, 3);
    CBulletAttributes bullet;
    bullet.m_dwBulletMark = 1;
    bullet.m_nBulletValue = 1;
    COutlineText::TextOf(budget->GetBodyFrame())->ApplyBulletAttributesToRange(bullet, 0, 0);
    // A last slide with a body and no title.
    m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    add(m_pDoc->GetSlide(3), new CBodyTextObject(kShapeRect), "Lonely");

    COutlineText outline(m_pDoc);
    ASSERT_EQ(outline.Paginate(kLetter), 1);
    const Drawing page = draw(outline, 0);
    const DrawnText* bud = page.find("Bud");
    const DrawnText* get = page.find("get");
    ASSERT_TRUE(bud && get);
    EXPECT_EQ(static_cast<DWORD>(bud->style) & kTxtStyleFace, kTxtFaceBold);
    EXPECT_NE(static_cast<DWORD>(get->style) & kTxtStyleFace, kTxtFaceBold);
    // The bulleted paragraph's bullet before its text on its line; the unbulleted one has none.
    const DrawnText* costs = page.find("Costs");
    const DrawnText* rent = page.find("Rent");
    ASSERT_TRUE(costs && rent);
    int bullets = 0;
    for (const DrawnText& t : page.texts)
        if (t.at.y == costs->at.y && t.at.x < costs->at.x)
            ++bullets;
    EXPECT_EQ(bullets, 1);
    for (const DrawnText& t : page.texts)
        EXPECT_FALSE(t.at.y == rent->at.y && t.at.x < rent->at.x) << t.text;
    // The untitled slide's number stands on its empty title line, above its body.
    const OutlinePrintPage* record = outline.GetPrintPage(0);
    ASSERT_EQ(record->numberPositions.size(), 4u);
    const DrawnText* lonely = page.find("Lonely");
    ASSERT_NE(lonely, nullptr);
    EXPECT_GT(record->numberPositions[3], lonely->at.y);
    EXPECT_LT(record->numberPositions[3], page.find("Plans")->at.y);
}

// Slides without title text (new slides made in the outline) print an empty title line as
// tall as the master's title, so their numbers stand a title's line apart, not on each other.
TEST_F(OutlinePrintTest, EmptyTitlesKeepTheirNumbersATitleLineApart)
{
    CMasterPageFrame* master = m_pDoc->FindMaster(CShowDoc::DefaultMasterId);
    ASSERT_NE(master, nullptr);
    for (int i = 0; i < 3; ++i) {
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
        CPageFrame* slide = m_pDoc->GetSlide(m_pDoc->GetSlideCount() - 1);
        slide->SetMaster(master);
        if (i == 1) // an empty title text, as a placeholder holds it
            add(slide, new CTitleTextObject(kTitleRect), "");
    }
    COutlineText outline(m_pDoc);
    ASSERT_EQ(outline.Paginate(kLetter), 1);
    const OutlinePrintPage* record = outline.GetPrintPage(0);
    ASSERT_EQ(record->numberPositions.size(), 6u);
    const LONG titleLine = static_cast<LONG>(127000 * 0.3); // 13.8 points at the print scale
    for (size_t i = 3; i + 1 < record->numberPositions.size(); ++i)
        EXPECT_GE(record->numberPositions[i] - record->numberPositions[i + 1], titleLine) << i;
    // As far apart as two titled slides without bodies.
    EXPECT_GE(record->numberPositions[2] - record->numberPositions[3], titleLine);
}

TEST_F(OutlinePrintTest, TheDefaultMastersTitlePrintsAtFourteenPoints)
{
    CMasterPageFrame* master = m_pDoc->FindMaster(CShowDoc::DefaultMasterId);
    ASSERT_NE(master, nullptr);
    CTextObject* title = COutlineText::TextOf(master->GetTitleFrame());
    ASSERT_NE(title, nullptr);
    COutlineText outline(m_pDoc);
    struct Case {
        LONG points;
        double scale;
    };
    for (const Case c : {Case{23, 0.6}, Case{46, 0.3}}) {
        CTextAttributes text;
        text.m_dwMarks = CTextAttributes::MarksAll;
        text.m_nSize = c.points;
        CBulletAttributes bullets;
        title->SetLevelAttributes(1, &text, &bullets);
        EXPECT_DOUBLE_EQ(outline.GetPrintScale(), c.scale) << c.points;
    }
    // A 46-point slide title then prints at 13.8 points.
    SetTitleSizes(m_pDoc, 46);
    ASSERT_EQ(outline.Paginate(kLetter), 1);
    // The drawing holds the texts it found: it stays while the text is read.
    const Drawing drawing = draw(outline, 0);
    const DrawnText* plans = drawing.find("Plans");
    ASSERT_NE(plans, nullptr);
    EXPECT_NEAR(plans->size, 48683, 2);
}

TEST_F(OutlinePrintTest, NumbersContinueAcrossPagesOfWholeSlides)
{
    for (int i = 0; i < 14; ++i)
        addSlide("Slide" + std::to_string(i + 4), 2);
    COutlineText outline(m_pDoc);
    const SIZE shortPage{kLetter.cx, 4 * kInch};
    const LONG pages = outline.Paginate(shortPage);
    ASSERT_GT(pages, 2);
    std::vector<std::string> numbers;
    for (LONG p = 0; p < pages; ++p) {
        const OutlinePrintPage* record = outline.GetPrintPage(p);
        const Drawing page = draw(outline, p);
        const std::vector<std::string> onPage = page.numbers();
        ASSERT_FALSE(onPage.empty()) << p;
        EXPECT_EQ(onPage.front(), std::to_string(record->firstSlide + 1)) << p;
        numbers.insert(numbers.end(), onPage.begin(), onPage.end());
        // Whole slides only: every slide's points are on the page of its title.
        for (const std::string& n : onPage) {
            const std::string title = n == "1" ? "Views" : n == "2" ? "Budget" : n == "3" ? "Plans" : "Slide" + n;
            EXPECT_NE(page.find(title), nullptr) << title;
        }
        // Nothing below the text area: 1.5 inches of the page are kept free.
        for (const DrawnText& t : page.texts)
            EXPECT_GT(t.at.y, -shortPage.cy / 2 + kInch / 2 - 1) << t.text;
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= m_pDoc->GetSlideCount(); ++i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(numbers, expected);
}

TEST_F(OutlinePrintTest, SlideTallerThanAPageStandsAloneAndIsCut)
{
    addSlide("Long", 60);
    addSlide("After", 0);
    COutlineText outline(m_pDoc);
    const SIZE page{kLetter.cx, 5 * kInch};
    const LONG pages = outline.Paginate(page);
    LONG longPage = -1;
    for (LONG p = 0; p < pages; ++p)
        if (draw(outline, p).find("Long"))
            longPage = p;
    ASSERT_GE(longPage, 0);
    const Drawing drawn = draw(outline, longPage);
    EXPECT_EQ(drawn.numbers(), std::vector<std::string>{"4"});
    EXPECT_NE(drawn.find("Point0"), nullptr);
    EXPECT_EQ(drawn.find("Point59"), nullptr); // cut at the bottom of the text area
    for (const DrawnText& t : drawn.texts)
        EXPECT_GT(t.at.y, -page.cy / 2 + kInch / 2 - 1) << t.text;
    ASSERT_EQ(drawn.paths.size(), 1u);
    EXPECT_GE(drawn.paths[0].bottom, -page.cy / 2 + kInch / 2 - 1);
    ASSERT_LT(longPage + 1, pages);
    EXPECT_EQ(draw(outline, longPage + 1).numbers(), std::vector<std::string>{"5"});
}

TEST_F(OutlinePrintTest, PagesStayUntilFreedAndOutOfRangeDrawsNothing)
{
    COutlineText outline(m_pDoc);
    ASSERT_EQ(outline.Paginate(kLetter), 1);
    addSlide("Later", 0);
    EXPECT_EQ(draw(outline, 0).find("Later"), nullptr);
    EXPECT_EQ(outline.Paginate(kLetter), 1); // valid pages are kept
    for (LONG index : {-1L, 1L, 1000L}) {
        const Drawing drawn = draw(outline, index);
        EXPECT_TRUE(drawn.texts.empty() && drawn.paths.empty()) << index;
    }
    outline.FreePrintPages();
    EXPECT_EQ(outline.GetPrintPageCount(), 0);
    ASSERT_EQ(outline.Paginate(kLetter), 1);
    EXPECT_NE(draw(outline, 0).find("Later"), nullptr);
}

} // namespace
} // namespace viewtest
