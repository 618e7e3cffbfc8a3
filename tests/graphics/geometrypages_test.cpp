// The geometries' property pages without windows: what a rectangle, ellipse or star shows in
// its page, what it takes back, the lock, and the ellipse page's direction switch.
#include "graphics/geometrypages.h"

#include "graphics/geoellipse.h"
#include "graphics/georect.h"
#include "graphics/geostar.h"
#include "graphics/propertypageset.h"
#include "platform/framework/propertysheet.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A sheet (no window) holding one page of each geometry class; it deletes them.
class GeometryPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WPropertyPageSet pages;
        for (const CRuntimeClass* pClass : {WRectPage::PageClass(), WEllipsePage::PageClass(), WPolygonPage::PageClass()})
            GeoAddPropertyPage(pClass, nullptr, pages);
        for (int i = 0; i < pages.GetCount(); ++i)
            m_sheet.AddPage(pages.GetAt(i));
        m_pRect = static_cast<WRectPage*>(m_sheet.GetPage(0));
        m_pEllipse = static_cast<WEllipsePage*>(m_sheet.GetPage(1));
        m_pPolygon = static_cast<WPolygonPage*>(m_sheet.GetPage(2));
    }
    void TearDown() override
    {
        while (m_sheet.GetPageCount() > 0) {
            CPropertyPage* pPage = m_sheet.GetPage(0);
            m_sheet.RemovePage(0);
            delete pPage;
        }
        // The lock flags outlive the pages.
        WRectPage().LockFlag() = 0;
    }

    CPropertySheet m_sheet;
    WRectPage* m_pRect = nullptr;
    WEllipsePage* m_pEllipse = nullptr;
    WPolygonPage* m_pPolygon = nullptr;
};

TEST_F(GeometryPagesTest, NewPagesStartFromTheirDefaultsAndShareOnePagePerClass)
{
    EXPECT_EQ(m_pRect->m_nRoundness, 0);
    EXPECT_EQ(m_pEllipse->m_nStart, 0);
    EXPECT_EQ(m_pEllipse->m_nEnd, 0);
    EXPECT_EQ(m_pPolygon->m_nPoints, 5);
    // A second object of the same kind counts itself in the page already there.
    WPropertyPageSet pages;
    pages.SetAt(m_pRect, 1);
    GeoAddPropertyPage(WRectPage::PageClass(), nullptr, pages);
    ASSERT_EQ(pages.GetCount(), 1);
    LONG nCount = 0;
    ASSERT_TRUE(pages.Lookup(m_pRect, nCount));
    EXPECT_EQ(nCount, 2);
}

TEST_F(GeometryPagesTest, RectangleShowsAndTakesItsRoundnessAsAShareOfTheLargestRadius)
{
    struct Case {
        const char* name;
        WorldRect rect;
        DWORD radius;
        int shown;
        int applied;
        DWORD expected;
    };
    // 800 x 400 allows a radius of 200: 50 on the page.
    const Case cases[] = {
        {"rounded at an eighth", {0, 400, 800, 0}, 50, 12, 25, 100},
        {"fully rounded", {0, 400, 800, 0}, 200, 50, 50, 200},
        {"square corners", {0, 400, 800, 0}, 0, 0, 1, 4},
        {"no room to round", {0, 0, 800, 0}, 0, 0, 50, 0},
        {"a page value beyond the slider is held at it", {0, 400, 800, 0}, 0, 0, 70, 200},
        {"large rectangles do not overflow", {0, 2000000000, 2000000000, 0}, 1000000000, 50, 49, 980000000},
    };
    for (const Case& c : cases) {
        WGeoRect rect(c.rect, FALSE);
        rect.SetRadius(c.radius);
        rect.InitPropertyPages(&m_sheet, 1);
        EXPECT_EQ(m_pRect->m_nRoundness, c.shown) << c.name;
        m_pRect->m_nRoundness = c.applied;
        m_pRect->SetModified(TRUE);
        EXPECT_EQ(rect.ApplyPropertyPages(&m_sheet), 1) << c.name;
        EXPECT_EQ(rect.GetRadius(), c.expected) << c.name;
    }
}

TEST_F(GeometryPagesTest, OnlyTheFirstObjectShowsItsValuesAndOnlyAChangedPageApplies)
{
    WGeoRect first({0, 400, 800, 0}, TRUE);
    WGeoRect second({0, 400, 800, 0}, FALSE);
    first.InitPropertyPages(&m_sheet, 1);
    second.InitPropertyPages(&m_sheet, 2);
    EXPECT_EQ(m_pRect->m_nRoundness, 12);
    // An unchanged page gives nothing back.
    m_pRect->m_nRoundness = 50;
    EXPECT_EQ(second.ApplyPropertyPage(m_pRect), 0);
    EXPECT_EQ(second.GetRadius(), 0u);
    // Another class's page is not the rectangle's.
    m_pEllipse->SetModified(TRUE);
    EXPECT_EQ(second.ApplyPropertyPage(m_pEllipse), 0);
    m_pRect->SetModified(TRUE);
    EXPECT_EQ(second.ApplyPropertyPage(m_pRect), 1);
    EXPECT_EQ(second.GetRadius(), 200u);
}

TEST_F(GeometryPagesTest, ALockedPageKeepsItsValueForTheNextSelection)
{
    WGeoRect rounded({0, 400, 800, 0}, FALSE);
    rounded.SetRadius(200);
    rounded.InitPropertyPages(&m_sheet, 1);
    ASSERT_EQ(m_pRect->m_nRoundness, 50);
    m_pRect->LockFlag() = 1;
    // The next rectangle does not show its own roundness, and takes the page's when applied
    // even though nobody touched the page.
    WGeoRect square({0, 100, 300, 0}, FALSE);
    square.InitPropertyPages(&m_sheet, 1);
    EXPECT_EQ(m_pRect->m_nRoundness, 50);
    EXPECT_EQ(square.ApplyPropertyPages(&m_sheet), 1);
    EXPECT_EQ(square.GetRadius(), 50u);
    // The lock belongs to the class: a page made anew for the sheet clears it.
    WPropertyPageSet pages;
    GeoAddPropertyPage(WRectPage::PageClass(), nullptr, pages);
    EXPECT_EQ(m_pRect->IsLocked(), 0);
    delete pages.GetAt(0);
}

TEST_F(GeometryPagesTest, EllipseShowsWholeDegreesAndItsClosing)
{
    WGeoEllipse ellipse({0, 1000, 2000, 0});
    ellipse.SetAngles(30500000, 90000000, WGeoEllipse::ClosingArc);
    ellipse.InitPropertyPages(&m_sheet, 1);
    EXPECT_EQ(m_pEllipse->m_nStart, 30);
    EXPECT_EQ(m_pEllipse->m_nEnd, 90);
    EXPECT_EQ(m_pEllipse->m_nKind, 0);
    m_pEllipse->m_nStart = 45;
    m_pEllipse->m_nKind = 1;
    m_pEllipse->SetModified(TRUE);
    EXPECT_EQ(ellipse.ApplyPropertyPages(&m_sheet), 1);
    EXPECT_EQ(ellipse.GetStartAngle(), 45000000);
    EXPECT_EQ(ellipse.GetEndAngle(), 90000000);
    EXPECT_EQ(ellipse.GetClosingKind(), WGeoEllipse::ClosingPie);
}

TEST_F(GeometryPagesTest, DirectionSwitchExchangesTheAnglesAndSwitchingBackRestoresThem)
{
    struct Case {
        const char* name;
        int start, end, from, to;
        int expectedStart, expectedEnd;
    };
    const Case cases[] = {
        {"switched on", 30, 90, 0, 1, 270, 30},
        {"switched off again", 270, 30, 1, 0, 30, 90},
        {"unchanged", 30, 90, 0, 0, 30, 90},
        {"a whole turn", 0, 360, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        WEllipsePage page;
        page.m_nStart = c.start;
        page.m_nEnd = c.end;
        page.m_nDirection = c.from;
        page.SetDirection(c.to);
        EXPECT_EQ(page.m_nStart, c.expectedStart) << c.name;
        EXPECT_EQ(page.m_nEnd, c.expectedEnd) << c.name;
        EXPECT_EQ(page.m_nDirection, c.to) << c.name;
    }
}

TEST_F(GeometryPagesTest, StarShowsAndTakesItsPointsWithinThePagesRange)
{
    WGeoStar star({0, 1000, 1000, 0}, 7);
    star.InitPropertyPages(&m_sheet, 1);
    EXPECT_EQ(m_pPolygon->m_nPoints, 7);
    const struct {
        int page;
        int expected;
    } cases[] = {{12, 12}, {2, 3}, {1000, 256}};
    for (const auto& c : cases) {
        m_pPolygon->m_nPoints = c.page;
        m_pPolygon->SetModified(TRUE);
        EXPECT_EQ(star.ApplyPropertyPages(&m_sheet), 1);
        EXPECT_EQ(star.GetPointCount(), c.expected) << c.page;
    }
}

} // namespace
