// The body's outline levels in a slide view: Tab and Shift+Tab at a paragraph's start demote and
// promote it within levels 0 to 5 with the level's formats of the body it inherits from, Tab
// elsewhere types a tab, the text hangs a quarter inch beyond the bullet, and a new story is
// re-indented at its first drawing only.
#include "tests/views/viewtest.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "objects/textservices.h"
#include "tests/text/textfixture.h"
#include "text/defaultattrs.h"
#include "text/texteditops.h"
#include "text/textstory.h"
#include "views/slideview.h"

#include <functional>
#include <string>

namespace viewtest {
namespace {

constexpr WorldRect kBodyRect = {-1000000, -650000, 1000000, -900000};
constexpr LONG kLevel = CBodyTextObject::LevelIndent;
// The size in points the inheriting body's level 2 gives its text.
constexpr LONG kLevel2Points = 20;

class BodyLevelsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        ASSERT_TRUE(TextServicesShutdown());
        ViewTest::SetUp();
        m_pView = Show(RUNTIME_CLASS(CSlideView));
        ASSERT_NE(m_pView, nullptr);
        // The body whose level formats the slide's body takes: six levels, level 2 smaller.
        m_pSource = new CBodyTextObject(kBodyRect);
        m_pSource->SetOutlineMode(1);
        ASSERT_EQ(m_pSource->GetLevelCount(), CBodyTextObject::LevelCount);
        m_pSource->GetLevelTextAttributes(2)->m_nSize = kLevel2Points;
        for (int level = 0; level < CBodyTextObject::LevelCount; ++level)
            m_pSource->GetLevelBulletAttributes(level)->m_nBulletValue = 1;

        m_pBody = new CBodyTextObject(kBodyRect);
        m_pBody->SetText("Costs\rRent\rFood");
        for (LONG p = 0; p < 3; ++p)
            setLevel(p, 0);
        m_pBody->UpdateAttributesFromText();
        auto* pFrame = new CDrawObjectFrame(m_pBody);
        WorldRect at = kBodyRect;
        pFrame->SetRectAtTime(&at, nullptr);
        m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        m_pBody->SetOwner(m_pSource);
    }
    void TearDown() override
    {
        if (m_pBody && m_pBody->IsEditing())
            m_pBody->EndEdit();
        if (m_pBody)
            m_pBody->SetOwner(nullptr);
        ViewTest::TearDown();
        if (m_pSource)
            m_pSource->Release();
        TextServicesShutdown();
    }
    // Puts paragraph p on the level with a bullet (or without), as a stored body has it.
    void setLevel(LONG p, LONG level, bool bBullet = true)
    {
        CTextStory* story = m_pBody->GetStory();
        ASSERT_TRUE(TxtBeginEdit(story, 1, -1, nullptr, FALSE, 0, 0));
        story->state()->selection = TextRange{p, 0, p, story->Paragraph(p)->length()};
        TextAttrSet set{};
        set.marks = kTxtMarkBulletIndent | kTxtMarkBullet;
        TxtDefaultBullet(set);
        set.bulletOn = bBullet ? 1 : 0;
        set.bulletIndent = (level + 1) * kLevel;
        EXPECT_TRUE(TxtSetRangeAttrs(story, set, 0, 0, 0));
        (void)TxtEndEdit(story, nullptr, nullptr);
    }
    // Editing with the caret at the offset of paragraph p.
    void editAt(LONG p, LONG offset)
    {
        ASSERT_TRUE(m_pBody->BeginEdit(m_pView, nullptr));
        (void)TxtSetCaret(m_pBody->GetStory(), nullptr, p, offset);
    }
    TextAttrSet layoutOf(LONG p) const
    {
        TextAttrSet set{};
        EXPECT_TRUE(m_pBody->GetStory()->Paragraph(p)->ResolveLayoutAttrs(set));
        return set;
    }
    std::string textOf(LONG p) const
    {
        const CTextPara& para = *m_pBody->GetStory()->Paragraph(p);
        std::string text;
        for (LONG i = 0; i < para.length(); ++i)
            text.push_back(TxtCellKind(*para.CellAt(i)) == kCellKindBullet ? '*' : static_cast<char>(para.CellAt(i)->code));
        return text;
    }

    texttest::FontListScope m_fonts{{{"Liberation Sans"}, {"Symbol", true}}};
    CShowView* m_pView = nullptr;
    CBodyTextObject* m_pBody = nullptr;
    CBodyTextObject* m_pSource = nullptr;
};

TEST_F(BodyLevelsTest, TabAndShiftTabMoveAParagraphBetweenLevels)
{
    struct Case {
        const char* name;
        LONG startLevel;
        LONG caret;
        std::function<void(CBodyTextObject&, CShowView*)> act;
        LONG level;
        std::string text;
    };
    const auto tab = [](CBodyTextObject& body, CShowView* pView) { body.OnChar(pView, '\t', 1, 0); };
    const auto promote = [](CBodyTextObject& body, CShowView* pView) { body.Promote(pView); };
    const Case cases[] = {
        {"Tab right after the bullet demotes", 0, 1, tab, 1, "*Rent"},
        {"Tab at the start demotes", 1, 0, tab, 2, "*Rent"},
        {"promote", 2, 1, promote, 1, "*Rent"},
        {"promoting level 0 does nothing", 0, 1, promote, 0, "*Rent"},
        {"Tab at level 5 does nothing", 5, 1, tab, 5, "*Rent"},
        {"Tab in the middle types a tab", 0, 3, tab, 0, "*Re\tnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pBody->SetText("Costs\rRent\rFood");
        for (LONG p = 0; p < 3; ++p)
            setLevel(p, p == 1 ? c.startLevel : 0);
        m_pBody->UpdateAttributesFromText();
        editAt(1, c.caret);
        c.act(*m_pBody, m_pView);
        EXPECT_EQ(m_pBody->GetOutlineLevel(), c.level);
        m_pBody->EndEdit();
        EXPECT_EQ(layoutOf(1).bulletIndent, (c.level + 1) * kLevel);
        EXPECT_EQ(textOf(1), c.text);
        // The other paragraphs stay where they were.
        EXPECT_EQ(layoutOf(0).bulletIndent, kLevel);
        EXPECT_EQ(layoutOf(2).bulletIndent, kLevel);
    }
}

// A paragraph moved to level 2 takes that level's formats; its text hangs a quarter inch beyond
// the bullet (moved on to a tab stop) on the first line and the others.
TEST_F(BodyLevelsTest, ALevelBringsItsFormatsAndTheTextHangsBeyondTheBullet)
{
    setLevel(1, 1);
    editAt(1, 1);
    m_pBody->Demote(m_pView);
    m_pBody->EndEdit();
    const CTextPara& para = *m_pBody->GetStory()->Paragraph(1);
    TextAttrSet at{};
    para.GetAttrsAt(1, at);
    EXPECT_NEAR(at.size, kLevel2Points * 254000 / 72, 1);
    const TextAttrSet layout = layoutOf(1);
    EXPECT_EQ(layout.bulletIndent, 3 * kLevel);
    // The bullet's end moves on to the next tab stop of the first paragraph, then the gap.
    EXPECT_GT(para.CellAt(0)->width, 0);
    LONG hang = para.CellAt(0)->width + 3 * kLevel;
    TextAttrSet first{};
    ASSERT_TRUE(m_pBody->GetStory()->Paragraph(0)->ResolveStyle(first));
    for (int i = 0; i < first.tabCount; ++i)
        if (first.tabStops[i].position > hang) {
            hang = first.tabStops[i].position;
            break;
        }
    hang += CBodyTextObject::BulletGap;
    EXPECT_EQ(layout.firstIndent, hang);
    EXPECT_EQ(layout.leftIndent, hang);
}

// Enter gives the new paragraph the level formats of the one it breaks: its bullet, its level
// and the text hanging beyond the bullet, while the text is edited and after.
TEST_F(BodyLevelsTest, EnterGivesTheNewParagraphItsLevelsBulletAndIndents)
{
    struct Case {
        const char* name;
        LONG level;
        LONG caret; // in "*Rent"; -1 the end
        std::string broken;
        std::string typed;
    };
    const Case cases[] = {
        {"level 0, at the end", 0, -1, "*Rent", "*X"},
        {"level 1, at the end", 1, -1, "*Rent", "*X"},
        {"level 1, in the text", 1, 3, "*Re", "*Xnt"},
        {"level 1, right after the bullet", 1, 1, "*", "*XRent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pBody->SetText("Costs\rRent\rFood");
        for (LONG p = 0; p < 3; ++p)
            setLevel(p, 0);
        m_pBody->ReindentBullets();
        editAt(1, 1);
        if (c.level == 1)
            m_pBody->Demote(m_pView);
        CTextStory* story = m_pBody->GetStory();
        (void)TxtSetCaret(story, nullptr, 1, c.caret < 0 ? story->Paragraph(1)->length() : c.caret);
        m_pBody->OnChar(m_pView, '\r', 1, 0);
        m_pBody->OnChar(m_pView, 'X', 1, 0);
        const TextAttrSet before = layoutOf(1);
        for (const char* when : {"while edited", "after"}) {
            SCOPED_TRACE(when);
            EXPECT_EQ(textOf(1), c.broken);
            EXPECT_EQ(textOf(2), c.typed);
            const TextAttrSet broken = layoutOf(1), added = layoutOf(2);
            EXPECT_EQ(added.bulletIndent, (c.level + 1) * kLevel);
            EXPECT_GT(added.firstIndent, added.bulletIndent + CBodyTextObject::BulletGap);
            EXPECT_EQ(added.firstIndent, broken.firstIndent);
            EXPECT_EQ(added.leftIndent, broken.leftIndent);
            EXPECT_EQ(broken.firstIndent, before.firstIndent);
            m_pBody->EndEdit();
        }
        EXPECT_EQ(textOf(3), "*Food");
        EXPECT_EQ(layoutOf(3).bulletIndent, kLevel);
    }
}

// The attributes the object reports (and the font box shows) are its text's, not its bullets':
// at a caret beside a bullet while the text is edited, also on a point holding nothing but its
// bullet, and those of the whole text once editing ends, wherever the caret was.
TEST_F(BodyLevelsTest, TheReportedAttributesAreTheTextsNotTheBullets)
{
    const FontNumber nBulletFont = texttest::FontListScope::NumberOf("Symbol");
    ASSERT_GT(nBulletFont, 0);
    for (int level = 0; level < CBodyTextObject::LevelCount; ++level) {
        m_pSource->GetLevelBulletAttributes(level)->m_nFont = nBulletFont;
        m_pSource->GetLevelBulletAttributes(level)->m_nSize = 40;
    }
    struct Case {
        const char* name;
        bool newPoint; // Enter at the end of "Costs" first
        LONG para;
    };
    const Case cases[] = {
        {"a new point moved to level 2", true, 1},
        {"a point with text moved to level 2", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pBody->SetText("Costs\rRent\rFood");
        for (LONG p = 0; p < 3; ++p)
            setLevel(p, 1);
        TextAttrSet first{};
        m_pBody->GetStory()->Paragraph(0)->GetAttrsAt(1, first);
        const CTextAttributes whole(first);
        editAt(0, 6);
        if (c.newPoint)
            m_pBody->OnChar(m_pView, '\r', 1, 0);
        else
            (void)TxtSetCaret(m_pBody->GetStory(), nullptr, c.para, 1);
        m_pBody->Demote(m_pView);
        ASSERT_EQ(m_pBody->GetOutlineLevel(), 2);
        EXPECT_EQ(m_pBody->GetTextAttributes()->m_nFont, whole.m_nFont);
        EXPECT_EQ(m_pBody->GetTextAttributes()->m_nSize, kLevel2Points);
        m_pBody->EndEdit();
        EXPECT_EQ(m_pBody->GetTextAttributes()->m_nFont, whole.m_nFont);
        EXPECT_EQ(m_pBody->GetTextAttributes()->m_nSize, whole.m_nSize);
        // The body selected: the view's attributes, which the font boxes show.
        m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetBodyFrame(), 0, 1, 1);
        m_pView->RefreshViewAttributes();
        EXPECT_EQ(m_pView->GetViewTextAttributes().m_nFont, whole.m_nFont);
        EXPECT_EQ(m_pView->GetViewTextAttributes().m_nSize, whole.m_nSize);
        m_pView->GetSelection()->DeselectAll(0);
    }
}

// Writes into the text at rest (as the outline view makes them) leave the reported attributes,
// which a selected frame's font boxes show, those of the text they leave: not the look of the
// bullet that was all an empty point held before.
TEST_F(BodyLevelsTest, WritesAtRestRefreshTheReportedAttributes)
{
    const FontNumber nBulletFont = texttest::FontListScope::NumberOf("Symbol");
    const FontNumber nTextFont = texttest::FontListScope::NumberOf("Liberation Sans");
    ASSERT_GT(nBulletFont, 0);
    ASSERT_NE(nBulletFont, nTextFont);
    for (int level = 0; level < CBodyTextObject::LevelCount; ++level) {
        m_pSource->GetLevelTextAttributes(level)->m_nFont = nTextFont;
        m_pSource->GetLevelBulletAttributes(level)->m_nFont = nBulletFont;
        m_pSource->GetLevelBulletAttributes(level)->m_nSize = 40;
    }
    CTextAttributes bigger;
    bigger.m_nSize = 44;
    bigger.m_dwMarks = CTextAttributes::MarkSize;
    struct Case {
        const char* name;
        std::function<void(CBodyTextObject&, CBodyTextObject&)> write;
        LONG size;
    };
    const Case cases[] = {
        {"text typed into an empty point", [](CBodyTextObject& body, CBodyTextObject&) { body.ReplaceTextKeepingFormat("a point"); },
         m_pSource->GetLevelTextAttributes(0)->m_nSize},
        {"a size given to the text",
         [&](CBodyTextObject& body, CBodyTextObject&) {
             body.ReplaceTextKeepingFormat("a point");
             body.ApplyCharAttributesToRange(bigger, 0, 7);
         },
         44},
        {"the text moved to level 2",
         [](CBodyTextObject& body, CBodyTextObject& source) {
             body.ReplaceTextKeepingFormat("a point");
             body.SetParagraphLevels({2}, &source);
         },
         kLevel2Points},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pBody->SetText("");
        ASSERT_TRUE(m_pBody->SetParagraphLevels({0}, m_pSource, TRUE));
        ASSERT_EQ(textOf(0), "*");
        // A point holding only its bullet reports the bullet's look.
        m_pBody->UpdateAttributesFromText();
        ASSERT_EQ(m_pBody->GetTextAttributes()->m_nFont, nBulletFont);
        c.write(*m_pBody, *m_pSource);
        EXPECT_EQ(m_pBody->GetTextAttributes()->m_nFont, nTextFont);
        EXPECT_EQ(m_pBody->GetTextAttributes()->m_nSize, c.size);
        // The body selected: the view's attributes.
        m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetBodyFrame(), 0, 1, 1);
        m_pView->RefreshViewAttributes();
        EXPECT_EQ(m_pView->GetViewTextAttributes().m_nFont, nTextFont);
        EXPECT_EQ(m_pView->GetViewTextAttributes().m_nSize, c.size);
        m_pView->GetSelection()->DeselectAll(0);
    }
}

// Paragraphs without a bullet stand at their level's indent, on every line, so that a level-1
// point shows right of a level-0 one; bulleted ones still hang beyond their bullet.
TEST_F(BodyLevelsTest, ParagraphsWithoutABulletStandAtTheirLevel)
{
    setLevel(0, 0, false);
    setLevel(1, 1, false);
    setLevel(2, 1);
    m_pBody->ReindentBullets();
    for (LONG p : {0, 1}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(textOf(p)[0], p == 0 ? 'C' : 'R');
        EXPECT_EQ(layoutOf(p).firstIndent, (p + 1) * kLevel);
        EXPECT_EQ(layoutOf(p).leftIndent, (p + 1) * kLevel);
    }
    EXPECT_GT(layoutOf(2).firstIndent, 2 * kLevel + CBodyTextObject::BulletGap);
    // Promoted to a level without bullets it stands at level 0; undone, back at level 1.
    for (int level = 0; level < CBodyTextObject::LevelCount; ++level)
        m_pSource->GetLevelBulletAttributes(level)->m_nBulletValue = 0;
    m_pDoc->BeginUndoStep(1);
    editAt(1, 0);
    m_pBody->Promote(m_pView);
    m_pBody->EndEdit();
    EXPECT_EQ(layoutOf(1).firstIndent, kLevel);
    m_pDoc->Undo(nullptr);
    EXPECT_EQ(layoutOf(1).bulletIndent, 2 * kLevel);
    EXPECT_EQ(layoutOf(1).firstIndent, 2 * kLevel);
}

// Levels set at rest (as the outline writes a body back): only paragraphs on another level
// change, each taking its new level's formats; the text stays, the inheritance of the text
// attributes stays, and undo gives the levels back.
TEST_F(BodyLevelsTest, LevelsSetAtRestAreBulletIndentsWithTheLevelsFormats)
{
    const DWORD nInherits = m_pBody->FindAttribute(CTextObject::KeyTextAttributes);
    TextAttrSet before{};
    m_pBody->GetStory()->Paragraph(0)->GetAttrsAt(1, before);
    m_pDoc->BeginUndoStep(1);
    EXPECT_TRUE(m_pBody->SetParagraphLevels({0, 2}, m_pSource));
    EXPECT_EQ(std::string(m_pBody->GetText()), "Costs\rRent\rFood");
    EXPECT_EQ(layoutOf(0).bulletIndent, kLevel);
    EXPECT_EQ(layoutOf(1).bulletIndent, 3 * kLevel);
    EXPECT_EQ(layoutOf(2).bulletIndent, kLevel); // beyond the list: kept
    EXPECT_EQ(m_pBody->ParagraphLevel(1, CBodyTextObject::LevelCount), 2);
    TextAttrSet at{};
    m_pBody->GetStory()->Paragraph(1)->GetAttrsAt(1, at);
    EXPECT_NEAR(at.size, kLevel2Points * 254000 / 72, 1);
    m_pBody->GetStory()->Paragraph(0)->GetAttrsAt(1, at);
    EXPECT_EQ(at.size, before.size);
    EXPECT_EQ(m_pBody->FindAttribute(CTextObject::KeyTextAttributes), nInherits);
    // Levels already held change nothing.
    EXPECT_FALSE(m_pBody->SetParagraphLevels({0, 2, 0}, m_pSource));
    // Without a source only the level changes.
    EXPECT_TRUE(m_pBody->SetParagraphLevels({0, 2, 4}, nullptr));
    EXPECT_EQ(layoutOf(2).bulletIndent, 5 * kLevel);

    m_pDoc->Undo(nullptr);
    EXPECT_EQ(layoutOf(1).bulletIndent, kLevel);
    EXPECT_EQ(layoutOf(2).bulletIndent, kLevel);
    EXPECT_EQ(std::string(m_pBody->GetText()), "Costs\rRent\rFood");
}

// Tab takes the new level's formats from the owner; a body without one takes them from the body
// of the document's default master. A level change leaves the text inheriting; formatting its
// characters ends that.
TEST_F(BodyLevelsTest, LevelFormatsComeFromTheOwnerElseTheDefaultMastersBody)
{
    CMasterPageFrame* pMaster = m_pDoc->FindMaster(CBodyTextObject::DefaultMasterId);
    ASSERT_NE(pMaster, nullptr);
    CDrawObjectFrame* pMasterBody = pMaster->GetBodyFrame();
    ASSERT_NE(pMasterBody, nullptr);
    auto* pDefault = dynamic_cast<CTextObject*>(pMasterBody->GetContent());
    ASSERT_NE(pDefault, nullptr);
    ASSERT_GT(pDefault->GetLevelCount(), 2);
    constexpr LONG kMasterLevel2Points = 33;
    pDefault->GetLevelTextAttributes(2)->m_nSize = kMasterLevel2Points;

    struct Case {
        const char* name;
        bool owned;
        LONG points;
    };
    const Case cases[] = {
        {"the owner's formats", true, kLevel2Points},
        {"the default master's formats", false, kMasterLevel2Points},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pBody->SetOwner(c.owned ? m_pSource : nullptr);
        setLevel(1, 1);
        m_pBody->SetAttributeValue(CTextObject::KeyTextAttributes, 1);
        editAt(1, 1);
        m_pBody->OnChar(m_pView, '\t', 1, 0);
        EXPECT_EQ(m_pBody->GetOutlineLevel(), 2);
        EXPECT_EQ(m_pBody->FindAttribute(CTextObject::KeyTextAttributes), 1u) << "a level change is no formatting";
        m_pBody->EndEdit();
        TextAttrSet at{};
        m_pBody->GetStory()->Paragraph(1)->GetAttrsAt(1, at);
        EXPECT_NEAR(at.size, c.points * 254000 / 72, 1);
    }
    // Formatting the characters of an owned body ends the inheritance.
    m_pBody->SetOwner(m_pSource);
    m_pBody->SetAttributeValue(CTextObject::KeyTextAttributes, 1);
    CTextAttributes bold;
    bold.m_dwMarks = CTextAttributes::MarkBold;
    bold.m_bBold = 1;
    m_pBody->ApplyCharAttributes(bold, 1);
    EXPECT_EQ(m_pBody->FindAttribute(CTextObject::KeyTextAttributes), 0u);
}

// Without a body to take formats from (no owner, no view), a level cannot change.
TEST_F(BodyLevelsTest, WithoutAFormatSourceTheLevelStays)
{
    m_pBody->SetOwner(nullptr);
    editAt(1, 1);
    m_pBody->ChangeLevel(nullptr, FALSE);
    EXPECT_EQ(m_pBody->GetOutlineLevel(), 0);
    m_pBody->EndEdit();
}

// A new story is re-indented at its first drawing, and only then.
TEST_F(BodyLevelsTest, ANewStoryIsReindentedAtItsFirstDrawing)
{
    EXPECT_FALSE(m_pBody->NeedsReindent());
    EXPECT_TRUE(m_pBody->SetStory("Plan\rBudget"));
    EXPECT_TRUE(m_pBody->NeedsReindent());
    m_pView->Invalidate();
    Pump();
    EXPECT_FALSE(m_pBody->NeedsReindent());
}

// The formats a template gives a body: paragraph i becomes level i with set i, and in outline
// mode each set goes into its level's formats too.
TEST_F(BodyLevelsTest, LevelAttributesMakeEachParagraphItsLevel)
{
    const LONG sizes[] = {30, 24, 18};
    CTextAttributes texts[3];
    CBulletAttributes bullets[3];
    for (int i = 0; i < 3; ++i) {
        texts[i].m_nSize = sizes[i];
        bullets[i].m_nBulletValue = 1;
        bullets[i].m_nSize = sizes[i];
    }
    m_pSource->SetText("Title level\rSecond\rThird");
    m_pSource->SetLevelAttributes(3, texts, bullets);
    ASSERT_EQ(m_pSource->GetLevelCount(), CBodyTextObject::LevelCount);
    for (LONG p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        TextAttrSet layout{};
        ASSERT_TRUE(m_pSource->GetStory()->Paragraph(p)->ResolveLayoutAttrs(layout));
        EXPECT_EQ(layout.bulletIndent, (p + 1) * kLevel);
        EXPECT_TRUE(layout.bulletOn);
        TextAttrSet at{};
        m_pSource->GetStory()->Paragraph(p)->GetAttrsAt(2, at);
        EXPECT_NEAR(at.size, sizes[p] * 254000 / 72, 1);
        EXPECT_EQ(m_pSource->GetLevelTextAttributes(static_cast<int>(p))->m_nSize, sizes[p]);
        EXPECT_EQ(m_pSource->GetLevelBulletAttributes(static_cast<int>(p))->m_nBulletValue, 1);
    }
    EXPECT_FALSE(m_pSource->IsEditing());
}

// The level count and the level arrays as undo records: each record exchanges what it holds
// with the object's own, and the count brings the arrays to its length.
TEST_F(BodyLevelsTest, LevelRecordsExchangeCountAndFormats)
{
    m_pSource->GetLevelTextAttributes(1)->m_nSize = 40;
    WAttrValue count = m_pSource->GetAttribute(CTextObject::AttrLevelCount);
    WAttrValue text = m_pSource->GetAttribute(CTextObject::AttrLevelText);
    WAttrValue bullets = m_pSource->GetAttribute(CTextObject::AttrLevelBullets);
    m_pSource->SetLevelAttributes(8, nullptr, nullptr);
    ASSERT_EQ(m_pSource->GetLevelCount(), 8);
    EXPECT_EQ(m_pSource->GetLevelTextAttributes(1)->m_nSize, CTextAttributes::DefaultSize);
    // Undone in reverse order of recording.
    m_pSource->SetAttribute(CTextObject::AttrLevelBullets, &bullets);
    m_pSource->SetAttribute(CTextObject::AttrLevelText, &text);
    m_pSource->SetAttribute(CTextObject::AttrLevelCount, &count);
    ASSERT_EQ(m_pSource->GetLevelCount(), CBodyTextObject::LevelCount);
    EXPECT_EQ(m_pSource->GetLevelTextAttributes(1)->m_nSize, 40);
    ASSERT_NE(m_pSource->GetLevelBulletAttributes(5), nullptr);
    // Redone: the eight default levels again.
    m_pSource->SetAttribute(CTextObject::AttrLevelCount, &count);
    m_pSource->SetAttribute(CTextObject::AttrLevelText, &text);
    m_pSource->SetAttribute(CTextObject::AttrLevelBullets, &bullets);
    EXPECT_EQ(m_pSource->GetLevelCount(), 8);
    EXPECT_EQ(m_pSource->GetLevelTextAttributes(1)->m_nSize, CTextAttributes::DefaultSize);
    m_pSource->FreeAttribute(CTextObject::AttrLevelCount, count);
    m_pSource->FreeAttribute(CTextObject::AttrLevelText, text);
    m_pSource->FreeAttribute(CTextObject::AttrLevelBullets, bullets);
}

} // namespace
} // namespace viewtest
