// Snapping of the page views: the grid rounds halves away from zero, the nearest guideline of
// each orientation fixes its axis, an object node takes a point before guidelines and grid, and
// a moved rectangle takes each axis from the corner a guideline held.
#include "tests/views/viewtest.h"

#include "document/guideline.h"
#include "tools/snaphelper.h"
#include "views/slideview.h"

namespace viewtest {
namespace {

class SnapHelperTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_pDoc->m_gridSpacing = POINT{127000, 127000};
        m_pDoc->m_bSnapToGrid = 0;
        m_pDoc->m_bSnapToGuidelines = 0;
        m_pDoc->m_bSnapToObjects = 0;
    }
    POINT snapped(POINT p, int* pAnswer = nullptr)
    {
        CSnapHelper helper(m_pDoc, m_pView);
        const int nAnswer = helper.SnapPoint(&p);
        if (pAnswer)
            *pAnswer = nAnswer;
        return p;
    }
    void addGuideline(LONG nOrientation, LONG nPosition)
    {
        CShowDoc::AddGuideline(m_pView->GetGuidelines(), nOrientation, nPosition);
    }

    CPageView* m_pView = nullptr;
};

TEST_F(SnapHelperTest, TheGridRoundsToTheNearestStepHalvesAwayFromZero)
{
    m_pDoc->m_bSnapToGrid = 1;
    struct Case {
        POINT p;
        POINT expected;
    };
    const Case cases[] = {
        {{63500, -63500}, {127000, -127000}},
        {{63499, -63499}, {0, 0}},
        {{10, 10}, {0, 0}},
        {{-190000, 200000}, {-127000, 254000}},
    };
    for (const Case& c : cases) {
        const POINT p = snapped(c.p);
        EXPECT_EQ(p.x, c.expected.x) << c.p.x;
        EXPECT_EQ(p.y, c.expected.y) << c.p.y;
    }
}

TEST_F(SnapHelperTest, AGridOfNoSpacingLeavesItsAxis)
{
    m_pDoc->m_bSnapToGrid = 1;
    m_pDoc->m_gridSpacing = POINT{0, 127000};
    const POINT p = snapped(POINT{63500, 63500});
    EXPECT_EQ(p.x, 63500);
    EXPECT_EQ(p.y, 127000);
}

TEST_F(SnapHelperTest, TheNearestGuidelineWinsWhateverTheOrder)
{
    m_pDoc->m_bSnapToGuidelines = 1;
    m_pDoc->m_gridSpacing = POINT{800, 800}; // tolerance 400
    for (bool bNearFirst : {false, true}) {
        CShowDoc::DeleteAllGuidelines(m_pView->GetGuidelines());
        addGuideline(1, bNearFirst ? 1300 : 1000);
        addGuideline(1, bNearFirst ? 1000 : 1300);
        int nAnswer = 0;
        const POINT p = snapped(POINT{5, 1200}, &nAnswer);
        EXPECT_EQ(p.y, 1300) << bNearFirst;
        EXPECT_EQ(p.x, 5) << bNearFirst;
        EXPECT_EQ(nAnswer, CSnapHelper::SnapY) << bNearFirst;
    }
    CShowDoc::DeleteAllGuidelines(m_pView->GetGuidelines());
}

TEST_F(SnapHelperTest, AGuidelineFixesItsAxisAndTheGridTheOther)
{
    m_pDoc->m_bSnapToGuidelines = 1;
    m_pDoc->m_bSnapToGrid = 1;
    addGuideline(0, 50000);
    int nAnswer = 0;
    const POINT p = snapped(POINT{40000, 70000}, &nAnswer);
    EXPECT_EQ(nAnswer, CSnapHelper::SnapX);
    EXPECT_EQ(p.x, 50000);
    EXPECT_EQ(p.y, 127000);
    CShowDoc::DeleteAllGuidelines(m_pView->GetGuidelines());
}

TEST_F(SnapHelperTest, AnObjectNodeTakesThePointBeforeGuidelinesAndGrid)
{
    m_pDoc->m_bSnapToObjects = 1;
    m_pDoc->m_bSnapToGrid = 1;
    m_pDoc->m_bSnapToGuidelines = 1;
    addGuideline(0, kShapeRect.left + 100);
    // Near the shape's top-left corner, within a quarter of the grid spacing.
    int nAnswer = 0;
    const POINT p = snapped(POINT{kShapeRect.left + 5000, kShapeRect.top - 5000}, &nAnswer);
    EXPECT_EQ(nAnswer, 1);
    EXPECT_EQ(p.x, kShapeRect.left);
    EXPECT_EQ(p.y, kShapeRect.top);
    CShowDoc::DeleteAllGuidelines(m_pView->GetGuidelines());
}

TEST_F(SnapHelperTest, WithEverythingOffNothingMoves)
{
    int nAnswer = -1;
    const POINT p = snapped(POINT{63500, 1234}, &nAnswer);
    EXPECT_EQ(nAnswer, 0);
    EXPECT_EQ(p.x, 63500);
    EXPECT_EQ(p.y, 1234);
}

TEST(SnapMoveOffset, EachAxisComesFromTheCornerAGuidelineHeld)
{
    struct Case {
        const char* name;
        int a1;
        POINT d1;
        int a2;
        POINT d2;
        POINT expected;
    };
    const Case cases[] = {
        {"top-left held in y, bottom-right in x", 1, {3, 4}, 2, {5, 6}, {5, 4}},
        {"both in y: the smaller y move", 1, {3, 9}, 1, {5, 6}, {5, 6}},
        {"both in x: the smaller x move", 2, {3, 9}, 2, {5, 6}, {3, 9}},
        {"only the first", 3, {3, 9}, 0, {5, 6}, {3, 9}},
        {"only the second", 0, {3, 9}, 1, {5, 6}, {5, 6}},
        {"(3, 2)", 3, {3, 4}, 2, {5, 6}, {5, 4}},
        {"(2, 3)", 2, {3, 4}, 3, {5, 6}, {3, 6}},
        {"(2, 1)", 2, {3, 4}, 1, {5, 6}, {3, 6}},
        {"grid only: the smaller move", 0, {3, 4}, 0, {1, 6}, {1, 6}},
        {"grid only: the first when not smaller", 0, {3, 4}, 0, {3, 4}, {3, 4}},
    };
    for (const Case& c : cases) {
        const POINT o = CSnapHelper::ChooseMoveOffset(c.a1, c.d1, c.a2, c.d2);
        EXPECT_EQ(o.x, c.expected.x) << c.name;
        EXPECT_EQ(o.y, c.expected.y) << c.name;
    }
}

} // namespace
} // namespace viewtest
