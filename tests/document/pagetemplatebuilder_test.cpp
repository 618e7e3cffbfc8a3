// The page template builder: the built-in master and layouts of the shipped resource library,
// the edge cases of the template format, attribute templates, and damaged templates.
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/pageformat.h"
#include "document/pagetemplatebuilder.h"
#include "document/pagetemplatecodes.h"
#include "document/placeholdertext.h"
#include "document/thumbnailframe.h"
#include "fills/fillhandle.h"
#include "foundation/res.h"
#include "objects/templateobject.h"
#include "objects/textattributes.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A 10 in x 7.5 in page.
constexpr LONG kWidth = 2540000;
constexpr LONG kHeight = 1905000;

bool SameRect(const WorldRect& a, const WorldRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string RectText(const WorldRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

WorldRect RectOf(CFrame* pFrame)
{
    WorldRect rect{};
    pFrame->GetRect(&rect, nullptr);
    return rect;
}

// The rectangle that percent words give on the 10 x 7.5 in page.
WorldRect PercentRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    const int16_t words[] = {x1, y1, x2, y2};
    CPageFormat format(0, 0, 1, kWidth, kHeight);
    return PageTemplateBuilder::TemplateRect(words, &format);
}

CTextObject* TextOf(CFrame* pFrame)
{
    auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    return pDrawFrame ? dynamic_cast<CTextObject*>(pDrawFrame->GetContent()) : nullptr;
}

// Loads a resource library by path as the resource instance while the test runs.
class PageTemplateTest : public ::testing::Test {
protected:
    void Use(const std::string& hostPath)
    {
        m_library = LoadLibrary(platform::PathFromHost(hostPath).c_str());
        ASSERT_NE(m_library, nullptr) << hostPath;
        ResSetResourceInstance(m_library);
    }
    void UseShipped() { Use(std::string(VISTELLE_BIN_DIR) + "/VistIntl"); }
    void UseTestTemplates() { Use(std::string(VISTELLE_BIN_DIR) + "/../tests/PageTemplateTest"); }

    void TearDown() override
    {
        for (CGroupFrame* pGroup : {m_pMasters, m_pLayouts})
            pGroup->Release();
        ResSetResourceInstance(nullptr);
        if (m_library)
            FreeLibrary(m_library);
    }

    CPageFrame* PageAt(CGroupFrame* pGroup, int nIndex)
    {
        return dynamic_cast<CPageFrame*>(pGroup->GetChildAt(nIndex));
    }

    HINSTANCE m_library = nullptr;
    CGroupFrame* m_pMasters = new CGroupPageFrame;
    CGroupFrame* m_pLayouts = new CGroupPageFrame;
    CPageFormat m_slides{0, 0, 1, kWidth, kHeight};
    CPageFormat m_notes{1, 1, 0, 2159000, 2794000};
    PageTemplateBuilder m_builder;
};

TEST(PageTemplateRectTest, PercentWordsFromTheTopLeftCorner)
{
    const struct {
        int16_t words[4];
        WorldRect expected;
    } cases[] = {
        {{10, 20, 90, 40}, {-1016000, 571500, 1016000, 190500}},
        {{0, 0, 0, 0}, {-kWidth / 2, kHeight / 2, kWidth / 2, -kHeight / 2}},
        {{50, 50, 100, 100}, {0, 0, kWidth / 2, -kHeight / 2}},
        // Percentages past the page are computed without overflow.
        {{-100, 32767, 300, -5}, {-3810000, -623258850, 6350000, 1047750}},
    };
    for (const auto& c : cases) {
        const WorldRect rect = PercentRect(c.words[0], c.words[1], c.words[2], c.words[3]);
        EXPECT_TRUE(SameRect(rect, c.expected)) << RectText(rect);
    }
    const int16_t words[] = {10, 20, 90, 40};
    EXPECT_TRUE(SameRect(PageTemplateBuilder::TemplateRect(words, nullptr), WorldRect{-2, 2, 2, -2}));
    CPageFormat format(0, 0, 1, kWidth, kHeight);
    EXPECT_TRUE(SameRect(PageTemplateBuilder::TemplateRect(nullptr, &format), WorldRect{-2, 2, 2, -2}));
}

TEST(PageTemplateSizeTest, BodyLevelsStepDownWithThePageHeightAndStopAt21)
{
    CTextAttributes text[6];
    CBulletAttributes bullets[6];
    text[0].m_nSize = 31;
    bullets[0].m_nSize = 40;
    CPageFormat format(0, 0, 1, kWidth, kHeight);
    // 7 whole inches: a step of 2.62... points.
    PageTemplateBuilder::SizeBodyLevels(text, bullets, 6, &format);
    const LONG expectedText[] = {31, 28, 25, 23, 21, 21};
    const LONG expectedBullet[] = {40, 37, 34, 32, 29, 26};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(text[i].m_nSize, expectedText[i]) << i;
        EXPECT_EQ(bullets[i].m_nSize, expectedBullet[i]) << i;
        EXPECT_EQ(bullets[i].m_dwMarks, i ? CTextAttributes::MarkSize : 0u) << i;
        EXPECT_EQ(text[i].m_dwMarks, 0u) << i;
    }
}

TEST_F(PageTemplateTest, BuiltInMasterHasTitleBodyAndHeaderFooterPlaceholders)
{
    UseShipped();
    CPageFrame* pMaster = m_builder.BuildPage(9002, 9151, PageTemplateBuilder::BuildMasters, m_pMasters, &m_slides,
                                              nullptr);
    ASSERT_NE(pMaster, nullptr);
    EXPECT_EQ(pMaster->GetKind(), KindMasterPageFrame);
    EXPECT_EQ(pMaster->GetParent(), m_pMasters);
    EXPECT_EQ(pMaster->GetTemplateId(), 9151);
    EXPECT_STREQ(pMaster->GetNameRef(), "Default Master");
    ASSERT_NE(pMaster->GetPageFormat(), nullptr);
    EXPECT_EQ(pMaster->GetPageFormat()->GetPageWidth(), kWidth);

    const struct {
        int nKind;
        WorldRect rect;
        const char* text;
    } expected[] = {
        {KindTitleTextObject, PercentRect(10, 6, 90, 22), "Click to add title"},
        {KindBodyTextObject, PercentRect(10, 26, 90, 86), "Click to add text"},
        {KindPrimaryHFText, PercentRect(10, 90, 60, 96), "Footer"},
        {KindSecondaryHFText, PercentRect(70, 90, 90, 96), "Header"},
    };
    ASSERT_EQ(pMaster->GetChildCount(), 4);
    for (int i = 0; i < 4; ++i) {
        CFrame* pChild = pMaster->GetChildAt(i);
        EXPECT_EQ(pChild->GetKind(), expected[i].nKind) << i;
        EXPECT_EQ(pChild->GetTemplateId(), i + 1) << i;
        EXPECT_TRUE(SameRect(RectOf(pChild), expected[i].rect)) << i << ": " << RectText(RectOf(pChild));
        CTextObject* pText = TextOf(pChild);
        ASSERT_NE(pText, nullptr) << i;
        EXPECT_STREQ(pText->GetText(), expected[i].text) << i;
        EXPECT_EQ(pText->IsOutlineMode(), 1) << i;
        EXPECT_TRUE(SameRect(pText->GetRect(), expected[i].rect)) << i;
    }
    EXPECT_EQ(pMaster->GetTitleFrame(), pMaster->GetChildAt(0));
    EXPECT_EQ(pMaster->GetBodyFrame(), pMaster->GetChildAt(1));
}

// Every built-in master keeps the body's six level formats, each level with its bullet, level 1
// smaller than level 0 and none larger than the level above; titles, headers and footers show no bullet, also when a
// body was built before them.
TEST_F(PageTemplateTest, BuiltInMastersKeepTheBodysLevelsAndBulletsOnlyInTheBody)
{
    UseShipped();
    ASSERT_EQ(m_builder.BuildPages(9002, PageTemplateBuilder::BuildMasters, m_pMasters, &m_slides, nullptr),
              PageTemplateBuilder::BuildDone);
    ASSERT_EQ(m_pMasters->GetChildCount(), 3);
    const LONG bulletChars[] = {183, 45, 183, 45, 183, 45};
    for (int m = 0; m < m_pMasters->GetChildCount(); ++m) {
        CPageFrame* pMaster = PageAt(m_pMasters, m);
        ASSERT_NE(pMaster, nullptr);
        SCOPED_TRACE(pMaster->GetTemplateId());
        for (int i = 0; i < pMaster->GetChildCount(); ++i) {
            CTextObject* pText = TextOf(pMaster->GetChildAt(i));
            ASSERT_NE(pText, nullptr) << i;
            if (pMaster->GetChildAt(i) != pMaster->GetBodyFrame()) {
                EXPECT_EQ(pText->GetLevelBulletAttributes(0)->m_nBulletValue, 0) << i;
            }
        }
        CTextObject* pBody = TextOf(pMaster->GetBodyFrame());
        ASSERT_NE(pBody, nullptr);
        ASSERT_EQ(pBody->GetLevelCount(), 6);
        EXPECT_LT(pBody->GetLevelTextAttributes(1)->m_nSize, pBody->GetLevelTextAttributes(0)->m_nSize);
        for (int level = 0; level < 6; ++level) {
            EXPECT_EQ(pBody->GetLevelBulletAttributes(level)->m_nBulletValue, 1) << level;
            EXPECT_EQ(pBody->GetLevelBulletAttributes(level)->m_nBulletChar, bulletChars[level]) << level;
            if (level > 0) {
                EXPECT_LE(pBody->GetLevelTextAttributes(level)->m_nSize, pBody->GetLevelTextAttributes(level - 1)->m_nSize)
                    << level;
            }
        }
    }
}

TEST_F(PageTemplateTest, BuiltInSlideLayoutsFollowMaster9151)
{
    UseShipped();
    ASSERT_EQ(m_builder.BuildPages(9002, PageTemplateBuilder::BuildMasters, m_pMasters, &m_slides, nullptr),
              PageTemplateBuilder::BuildDone);
    auto* pMaster = dynamic_cast<CMasterPageFrame*>(m_pMasters->FindByTemplateId(9151));
    ASSERT_NE(pMaster, nullptr);
    ASSERT_EQ(m_builder.BuildPages(9003, PageTemplateBuilder::BuildLayouts, m_pLayouts, &m_slides, m_pMasters),
              PageTemplateBuilder::BuildDone);
    ASSERT_GE(m_pLayouts->GetChildCount(), 1);
    for (int i = 0; i < m_pLayouts->GetChildCount(); ++i) {
        CPageFrame* pLayout = PageAt(m_pLayouts, i);
        ASSERT_NE(pLayout, nullptr);
        EXPECT_EQ(pLayout->GetKind(), KindLayoutPageFrame);
        EXPECT_NE(pLayout->GetTemplateId(), 0);
        EXPECT_EQ(pLayout->GetOwnMaster(), pMaster) << i;
        // Titles follow the master's title (1), bodies its body (2).
        for (int j = 0; j < pLayout->GetChildCount(); ++j) {
            CFrame* pChild = pLayout->GetChildAt(j);
            EXPECT_EQ(pChild->GetTemplateId(), pChild->GetKind() == KindTitleTextObject ? 1 : 2) << i << "/" << j;
        }
    }
    // The object layouts carry a placeholder of their kind each, in the body's place.
    const struct {
        LONG nLayout;
        int nKind;
    } objectLayouts[] = {{8006, KindChartObject}, {8007, KindChartObject}, {8008, KindOleObject}, {8009, KindMapObject}};
    for (const auto& c : objectLayouts) {
        CPageFrame* pLayout = dynamic_cast<CPageFrame*>(m_pLayouts->FindByTemplateId(c.nLayout));
        ASSERT_NE(pLayout, nullptr) << c.nLayout;
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pLayout->GetChildAt(pLayout->GetChildCount() - 1));
        ASSERT_NE(pFrame, nullptr) << c.nLayout;
        auto* pPlaceholder = dynamic_cast<WTemplateObject*>(pFrame->GetContent());
        ASSERT_NE(pPlaceholder, nullptr) << c.nLayout;
        EXPECT_EQ(pPlaceholder->GetPlaceholderKind(), c.nKind) << c.nLayout;
    }
    CPageFrame* pBulleted = dynamic_cast<CPageFrame*>(m_pLayouts->FindByTemplateId(8002));
    ASSERT_NE(pBulleted, nullptr);
    EXPECT_NE(pBulleted->GetTitleFrame(), nullptr);
    EXPECT_NE(pBulleted->GetBodyFrame(), nullptr);
}

// The notes and handout layouts of a new presentation: id, couples and their rectangles.
TEST_F(PageTemplateTest, BuiltInNotesAndHandoutLayoutsHaveTheirCouples)
{
    UseShipped();
    const struct {
        int nTemplate;
        LONG nId;
        int nCouples;
    } cases[] = {
        {9005, 8112, 1},
        {9004, 8086, 6},
    };
    for (const auto& c : cases) {
        CPageFrame* pPage = m_builder.BuildPage(c.nTemplate, c.nId, PageTemplateBuilder::BuildLayouts, m_pLayouts,
                                                &m_notes, m_pMasters);
        ASSERT_NE(pPage, nullptr) << c.nId;
        auto* pLayout = dynamic_cast<CLayoutPageFrame*>(pPage);
        ASSERT_NE(pLayout, nullptr);
        EXPECT_EQ(pLayout->GetTemplateId(), c.nId);
        ASSERT_EQ(pLayout->GetCoupleCount(), c.nCouples) << c.nId;
        for (int i = 0; i < c.nCouples; ++i) {
            WNotesCouple* pCouple = pLayout->GetCouple(i);
            ASSERT_NE(pCouple->GetPicture(), nullptr) << c.nId << "/" << i;
            ASSERT_NE(pCouple->GetText(), nullptr) << c.nId << "/" << i;
            EXPECT_EQ(pCouple->GetPicture()->GetParent(), pLayout);
            EXPECT_EQ(pCouple->GetPicture()->GetShownObject(), nullptr);
            EXPECT_EQ(pCouple->GetPicture()->IsQuickDraw(), 0);
            EXPECT_EQ(pCouple->GetText()->GetParent(), pLayout);
            CTextObject* pText = TextOf(pCouple->GetText());
            ASSERT_NE(pText, nullptr);
            EXPECT_EQ(pText->GetKind(), KindTextObject);
            EXPECT_STREQ(pText->GetText(), "Click to add notes");
        }
        // Header and footer placeholders come first, outside the couples.
        EXPECT_EQ(pLayout->GetChildAt(0)->GetKind(), KindPrimaryHFText);
        EXPECT_EQ(pLayout->GetChildAt(1)->GetKind(), KindSecondaryHFText);
        EXPECT_EQ(pLayout->GetChildCount(), 2 + 2 * c.nCouples);
    }
    CLayoutPageFrame* pNotes = dynamic_cast<CLayoutPageFrame*>(m_pLayouts->GetChildAt(0));
    CPageFormat format(1, 1, 0, 2159000, 2794000);
    const int16_t picture[] = {20, 6, 80, 46};
    const int16_t text[] = {10, 50, 90, 94};
    EXPECT_TRUE(SameRect(RectOf(pNotes->GetCouple(0)->GetPicture()), PageTemplateBuilder::TemplateRect(picture, &format)));
    EXPECT_TRUE(SameRect(RectOf(pNotes->GetCouple(0)->GetText()), PageTemplateBuilder::TemplateRect(text, &format)));
}

// Each page template of the library builds its pages, each with a distinct template id.
TEST_F(PageTemplateTest, EveryShippedPageTemplateBuilds)
{
    UseShipped();
    ASSERT_EQ(m_builder.BuildPages(9002, PageTemplateBuilder::BuildMasters, m_pMasters, &m_slides, nullptr),
              PageTemplateBuilder::BuildDone);
    for (int nTemplate : {9003, 9004, 9005}) {
        CGroupFrame* pGroup = new CGroupPageFrame;
        EXPECT_EQ(m_builder.BuildPages(nTemplate, PageTemplateBuilder::BuildLayouts, pGroup, &m_slides, m_pMasters),
                  PageTemplateBuilder::BuildDone)
            << nTemplate;
        EXPECT_GE(pGroup->GetChildCount(), 2) << nTemplate;
        for (int i = 0; i < pGroup->GetChildCount(); ++i) {
            CFrame* pPage = pGroup->GetChildAt(i);
            EXPECT_EQ(pPage->GetKind(), KindLayoutPageFrame) << nTemplate;
            EXPECT_EQ(pGroup->FindByTemplateId(pPage->GetTemplateId()), pPage) << nTemplate << "/" << i;
            CString name;
            pPage->GetName(name);
            EXPECT_FALSE(name.IsEmpty()) << nTemplate << "/" << i;
        }
        pGroup->Release();
    }
}

// Every attribute template of the library exists and is taken: it switches its content to
// outline mode.
TEST_F(PageTemplateTest, EveryShippedAttributeTemplateApplies)
{
    UseShipped();
    for (int nId : {9050, 9051, 9052, 9053, 9054, 9060, 9061, 9062, 9063, 9064, 9065}) {
        CTextObject text;
        CTextAttributes textSet;
        CBulletAttributes bulletSet;
        EXPECT_EQ(m_builder.ApplyTextTemplate(nId, &text, &textSet, &bulletSet, &m_slides), 1) << nId;
        EXPECT_EQ(text.IsOutlineMode(), 1) << nId;
    }
    // Titles are centred (2), the secondary header/footer text right-aligned (1).
    for (auto [nId, nAlignment] : {std::pair{PTPL_ATTR_TITLE, 2}, std::pair{PTPL_ATTR_HF_SECONDARY, 1}}) {
        CTextObject text;
        CTextAttributes textSet;
        CBulletAttributes bulletSet;
        ASSERT_EQ(m_builder.ApplyTextTemplate(nId, &text, &textSet, &bulletSet, &m_slides), 1);
        EXPECT_EQ(textSet.m_nAlignment, nAlignment) << nId;
    }
    CTextAttributes textSet;
    CBulletAttributes bulletSet;
    EXPECT_EQ(m_builder.ApplyTextTemplate(9050, nullptr, &textSet, &bulletSet, &m_slides), 0);
    // A missing template leaves the content as it was, but both sets are filled black.
    CTextObject text;
    EXPECT_EQ(m_builder.ApplyTextTemplate(9059, &text, &textSet, &bulletSet, &m_slides), 1);
    EXPECT_EQ(text.IsOutlineMode(), 0);
    for (const CTextAttributes* pSet : {static_cast<const CTextAttributes*>(&textSet),
                                        static_cast<const CTextAttributes*>(&bulletSet)}) {
        ASSERT_NE(pSet->GetFill(), nullptr);
        const ColorValue* pColour = pSet->GetFill()->GetUniformColor();
        ASSERT_NE(pColour, nullptr);
        EXPECT_EQ(pColour->model, ClrModelRGB);
        EXPECT_EQ(pColour->comp[0] | pColour->comp[1] | pColour->comp[2], 0);
    }
}

TEST_F(PageTemplateTest, AttributeTemplateSetsTextFontsSizesAlignmentAndBullet)
{
    UseTestTemplates();
    CTextObject text;
    CTextAttributes textSet;
    CBulletAttributes bulletSet;
    ASSERT_EQ(m_builder.ApplyTextTemplate(305, &text, &textSet, &bulletSet, &m_slides), 1);
    EXPECT_EQ(text.IsOutlineMode(), 1);
    EXPECT_STREQ(text.GetText(), "Body");
    EXPECT_STREQ(textSet.m_strFontName, "Times");
    // Without a font list no font has the name: font 0.
    EXPECT_EQ(textSet.m_nFont, 0);
    // 7.5 in x 100 x 72 / 1000 = 54 points.
    EXPECT_EQ(textSet.m_nSize, 54);
    // Word 9075 (centre); an unknown alignment word changes nothing.
    EXPECT_EQ(textSet.m_nAlignment, 2);
    EXPECT_STREQ(bulletSet.m_strFontName, "Wing");
    EXPECT_EQ(bulletSet.m_nFont, 0);
    EXPECT_EQ(bulletSet.m_nSize, 21);
    // The shown flag is the bullet value, the template's value the bullet character.
    EXPECT_EQ(bulletSet.m_nBulletValue, 1);
    EXPECT_EQ(bulletSet.m_nBulletChar, 42);
    // Nothing is marked by a template.
    EXPECT_EQ(textSet.m_dwMarks, 0u);
    EXPECT_EQ(bulletSet.m_dwBulletMark, 0u);
}

TEST_F(PageTemplateTest, MasterPlaceholdersAreNumberedAndLayoutsFollowMasterElements)
{
    UseTestTemplates();
    ASSERT_EQ(m_builder.BuildPages(200, PageTemplateBuilder::BuildMasters, m_pMasters, &m_slides, nullptr),
              PageTemplateBuilder::BuildDone);
    CPageFrame* pMaster = PageAt(m_pMasters, 0);
    ASSERT_EQ(pMaster->GetChildCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pMaster->GetChildAt(i)->GetTemplateId(), i + 1);
    // The chart placeholder, third: a template object for charts on its rectangle.
    auto* pChartFrame = dynamic_cast<CDrawObjectFrame*>(pMaster->GetChildAt(2));
    ASSERT_NE(pChartFrame, nullptr);
    auto* pChart = dynamic_cast<WTemplateObject*>(pChartFrame->GetContent());
    ASSERT_NE(pChart, nullptr);
    EXPECT_EQ(pChart->GetPlaceholderKind(), KindChartObject);
    EXPECT_EQ(pChartFrame->IsTemplate(), 1);
    EXPECT_TRUE(SameRect(RectOf(pChartFrame), PercentRect(10, 80, 20, 85)));

    ASSERT_EQ(m_builder.BuildPages(201, PageTemplateBuilder::BuildLayouts, m_pLayouts, &m_slides, m_pMasters),
              PageTemplateBuilder::BuildDone);
    // Items before the first page build nothing.
    ASSERT_EQ(m_pLayouts->GetChildCount(), 3);
    CPageFrame* pLayout = PageAt(m_pLayouts, 0);
    EXPECT_EQ(pLayout->GetTemplateId(), 600);
    EXPECT_STREQ(pLayout->GetNameRef(), "Lay");
    EXPECT_EQ(pLayout->GetOwnMaster(), pMaster);
    ASSERT_EQ(pLayout->GetChildCount(), 2);
    // Two advances: the master's second placeholder.
    EXPECT_EQ(pLayout->GetChildAt(0)->GetTemplateId(), 2);
    EXPECT_TRUE(SameRect(RectOf(pLayout->GetChildAt(0)), WorldRect{-1016000, 571500, 1016000, 190500}));
    EXPECT_EQ(pLayout->GetChildAt(1)->GetTemplateId(), 2);
    EXPECT_TRUE(SameRect(RectOf(pLayout->GetChildAt(1)), WorldRect{-kWidth / 2, kHeight / 2, kWidth / 2, -kHeight / 2}));
}

TEST_F(PageTemplateTest, TextsJoinTheLastCoupleToTheEndOfTheTemplate)
{
    UseTestTemplates();
    ASSERT_EQ(m_builder.BuildPages(201, PageTemplateBuilder::BuildLayouts, m_pLayouts, &m_slides, nullptr),
              PageTemplateBuilder::BuildDone);
    auto* pCouples = dynamic_cast<CLayoutPageFrame*>(m_pLayouts->GetChildAt(1));
    ASSERT_NE(pCouples, nullptr);
    EXPECT_STREQ(pCouples->GetNameRef(), "Even");
    // No master named: placeholders take 0.
    EXPECT_EQ(pCouples->GetOwnMaster(), nullptr);
    ASSERT_EQ(pCouples->GetCoupleCount(), 2);
    EXPECT_EQ(pCouples->GetCouple(0)->GetPicture(), pCouples->GetChildAt(0));
    EXPECT_EQ(pCouples->GetCouple(0)->GetText(), pCouples->GetChildAt(1));
    EXPECT_EQ(pCouples->GetCouple(1)->GetPicture(), pCouples->GetChildAt(2));
    // The header/footer placeholder after the texts became the last couple's text.
    EXPECT_EQ(pCouples->GetCouple(1)->GetText(), pCouples->GetChildAt(4));
    EXPECT_EQ(pCouples->GetChildAt(4)->GetKind(), KindPrimaryHFText);
    EXPECT_EQ(pCouples->GetChildAt(4)->GetTemplateId(), 0);

    // On the next page a title is a couple's text too, also when that page is built alone.
    auto* pLater = dynamic_cast<CLayoutPageFrame*>(m_pLayouts->GetChildAt(2));
    ASSERT_EQ(pLater->GetCoupleCount(), 1);
    EXPECT_EQ(pLater->GetCouple(0)->GetText(), pLater->GetChildAt(1));
    CGroupFrame* pAlone = new CGroupPageFrame;
    auto* pBuilt = dynamic_cast<CLayoutPageFrame*>(
        m_builder.BuildPage(201, 602, PageTemplateBuilder::BuildLayouts, pAlone, &m_slides, nullptr));
    ASSERT_NE(pBuilt, nullptr);
    EXPECT_EQ(pAlone->GetChildCount(), 1);
    ASSERT_EQ(pBuilt->GetCoupleCount(), 1);
    EXPECT_EQ(pBuilt->GetCouple(0)->GetText(), pBuilt->GetChildAt(1));
    pAlone->Release();
}

TEST_F(PageTemplateTest, MissingArgumentsOrTemplatesBuildNothing)
{
    UseTestTemplates();
    EXPECT_EQ(m_builder.BuildPages(200, PageTemplateBuilder::BuildMasters, nullptr, &m_slides, nullptr),
              PageTemplateBuilder::BuildFailed);
    EXPECT_EQ(m_builder.BuildPages(200, PageTemplateBuilder::BuildMasters, m_pMasters, nullptr, nullptr),
              PageTemplateBuilder::BuildFailed);
    // A template the library does not have, or an empty one, builds nothing and is no failure.
    ASSERT_NE(FindResource(m_library, MAKEINTRESOURCE(307), RT_RCDATA), nullptr);
    for (int nId : {9003, 307})
        EXPECT_EQ(m_builder.BuildPages(nId, PageTemplateBuilder::BuildLayouts, m_pLayouts, &m_slides, nullptr),
                  PageTemplateBuilder::BuildDone)
            << nId;
    EXPECT_EQ(m_builder.BuildPage(200, 501, PageTemplateBuilder::BuildMasters, m_pMasters, &m_slides, nullptr),
              nullptr);
    EXPECT_EQ(m_builder.BuildPage(9003, 8001, PageTemplateBuilder::BuildLayouts, m_pLayouts, &m_slides, nullptr),
              nullptr);
    EXPECT_EQ(m_pMasters->GetChildCount() + m_pLayouts->GetChildCount(), 0);
}

// Damaged templates are refused as a whole: not a page is built.
TEST_F(PageTemplateTest, DamagedPageTemplatesAreRefused)
{
    UseTestTemplates();
    const struct {
        int nId;
        const char* defect;
    } cases[] = {
        {300, "NoTerminatingWord"},
        {301, "RectangleRunsIntoEnd"},
        {302, "StringWithoutZero"},
        {303, "IdRunsIntoEnd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_builder.BuildPages(c.nId, PageTemplateBuilder::BuildMasters, m_pMasters, &m_slides, nullptr),
                  PageTemplateBuilder::BuildFailed)
            << c.defect;
        EXPECT_EQ(m_builder.BuildPage(c.nId, 500, PageTemplateBuilder::BuildMasters, m_pMasters, &m_slides, nullptr),
                  nullptr)
            << c.defect;
        EXPECT_EQ(m_pMasters->GetChildCount(), 0) << c.defect;
    }
    EXPECT_EQ(m_builder.LoadTemplate(300), nullptr);
    ASSERT_NE(m_builder.LoadTemplate(200), nullptr);
    EXPECT_EQ(m_builder.LoadTemplate(200)->back(), 9000);
    // Loaded once: later calls give the cached copy.
    EXPECT_EQ(m_builder.LoadTemplate(200), m_builder.LoadTemplate(200));
}

TEST_F(PageTemplateTest, DamagedAttributeTemplateIsNotApplied)
{
    UseTestTemplates();
    CTextObject text;
    CTextAttributes textSet;
    CBulletAttributes bulletSet;
    EXPECT_EQ(m_builder.ApplyTextTemplate(306, &text, &textSet, &bulletSet, &m_slides), 1);
    EXPECT_EQ(text.IsOutlineMode(), 0);
    EXPECT_STREQ(text.GetText(), "");
}

TEST_F(PageTemplateTest, PageTemplateWithADamagedAttributeTemplateIsRefused)
{
    Use(std::string(VISTELLE_BIN_DIR) + "/../tests/PageTemplateBadAttr");
    EXPECT_EQ(m_builder.BuildPages(9002, PageTemplateBuilder::BuildMasters, m_pMasters, &m_slides, nullptr),
              PageTemplateBuilder::BuildFailed);
    EXPECT_EQ(m_pMasters->GetChildCount(), 0);
}

} // namespace
