// The tool helpers of the thumbnail and outline views: the rectangles their tools widen before
// the view invalidates them, and the selection marks the sorter's helper paints as a
// selection change is announced.
#include "tests/views/viewtest.h"

#include "document/frameselection.h"
#include "views/outlineview.h"
#include "views/showtool.h"
#include "views/sorterview.h"
#include "views/toolhelpers.h"

namespace viewtest {
namespace {

using ToolHelperTest = ViewTest;

constexpr COLORREF kSelectedFrame = RGB(128, 128, 128);
constexpr COLORREF kPlainFrame = RGB(192, 192, 192);

// A point on the frame of the sorter's item, left of its picture.
POINT framePoint(CSorterView* pView, int nIndex)
{
    const RECT image = pView->GetImageRect(nIndex);
    const RECT item = pView->GetItemBox(nIndex);
    return POINT{item.left + 4, (image.top + image.bottom) / 2};
}

TEST_F(ToolHelperTest, TheToolsOfTheSorterAndTheOutlineWidenFeedbackByOnePixel)
{
    struct Case {
        const char* name;
        CRuntimeClass* pView;
    };
    const Case cases[] = {
        {"sorter", RUNTIME_CLASS(CSorterView)},
        {"outline", RUNTIME_CLASS(COutlineView)},
    };
    for (const Case& c : cases) {
        CShowView* pView = Show(c.pView);
        ASSERT_NE(pView, nullptr) << c.name;
        CShowTool* pTool = pView->GetCurrentTool();
        ASSERT_NE(pTool, nullptr) << c.name;
        RECT r{10, 10, 20, 20};
        EXPECT_EQ(pTool->GetFeedbackRect(&r), 1) << c.name;
        EXPECT_EQ(r.left, 9) << c.name;
        EXPECT_EQ(r.top, 9) << c.name;
        EXPECT_EQ(r.right, 21) << c.name;
        EXPECT_EQ(r.bottom, 21) << c.name;
    }
}

TEST_F(ToolHelperTest, WithoutAHelperAToolWidensFeedbackByFifteen)
{
    CShowTool tool;
    RECT r{10, 10, 20, 20};
    EXPECT_EQ(tool.GetFeedbackRect(&r), 1);
    EXPECT_EQ(r.left, -5);
    EXPECT_EQ(r.top, -5);
    EXPECT_EQ(r.right, 35);
    EXPECT_EQ(r.bottom, 35);
}

TEST_F(ToolHelperTest, TheOutlineHelperAnswersOneToBothSelectionHooks)
{
    COutlineToolHelper helper;
    EXPECT_EQ(helper.ShowSelection(0, nullptr), 1);
    EXPECT_EQ(helper.HideSelection(0, nullptr), 1);
}

// The sorter's helper paints the selected pages' frames marked when shown and plain when
// hidden; a selection change through the view's hints unmarks the old page and marks the new.
TEST_F(ToolHelperTest, TheSorterHelperMarksTheSelectionAndFollowsItsChanges)
{
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    CToolHelper* pHelper = pView->GetSelectionPainter();
    ASSERT_NE(dynamic_cast<CThumbnailToolHelper*>(pHelper), nullptr);
    ASSERT_EQ(PixelAtDevice(pView, framePoint(pView, 0)), kSelectedFrame);

    pHelper->HideSelection(0, pView);
    EXPECT_EQ(PixelAtDevice(pView, framePoint(pView, 0)), kPlainFrame);
    EXPECT_EQ(pHelper->ShowSelection(0, pView), 1);
    EXPECT_EQ(PixelAtDevice(pView, framePoint(pView, 0)), kSelectedFrame);
    EXPECT_EQ(pHelper->ShowSelection(0, nullptr), 0);

    pView->GetSelection()->Select(m_pDoc->GetSlide(1), 0, 1, 0);
    EXPECT_EQ(PixelAtDevice(pView, framePoint(pView, 0)), kPlainFrame);
    EXPECT_EQ(PixelAtDevice(pView, framePoint(pView, 1)), kSelectedFrame);
}

} // namespace
} // namespace viewtest
