// Arrange › Combine in the running application, used as a person would: two rectangles drawn
// with the rectangle tool, both taken into a rubber band of the select tool, then the menu
// command. The combined shape is selected with its handles on the screen, also after a repaint
// of the whole view.
#include "tests/tools/texttoolapptest.h"

#include "document/frameselection.h"
#include "document/pageframe.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <vector>

namespace {

class CombineAppTest : public TextToolAppTest {
protected:
    std::vector<COLORREF> viewPixels(CSlideView* pView)
    {
        Command(0);
        const RECT rect = ClientOnScreen(pView->GetSafeHwnd());
        std::vector<COLORREF> pixels;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                pixels.push_back(ScreenPixel(x, y));
        return pixels;
    }
};

TEST_F(CombineAppTest, TheCombinedShapeShowsItsSelectionHandles)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CPageFrame* pSlide = pView->GetActivePage();
    ASSERT_NE(pSlide, nullptr);
    const int nBefore = pSlide->GetChildCount();
    Command(ID_TOOL_RECTANGLE);
    dragOn(pView, POINT{150, 200}, POINT{250, 300});
    Command(ID_TOOL_RECTANGLE);
    dragOn(pView, POINT{320, 220}, POINT{420, 290});
    ASSERT_EQ(pSlide->GetChildCount(), nBefore + 2);
    Command(ID_SELECT_TOOL);
    dragOn(pView, POINT{120, 170}, POINT{460, 330});
    CFrameSelection* pSelection = pView->GetSelection();
    ASSERT_NE(pSelection, nullptr);
    ASSERT_EQ(pSelection->GetChildCount(), 2);

    Command(ID_ARRANGE_COMBINE);
    Shoot("combined");
    ASSERT_EQ(pSlide->GetChildCount(), nBefore + 1);
    ASSERT_EQ(pSelection->GetChildCount(), 1);
    const std::vector<COLORREF> shown = viewPixels(pView);
    pView->Invalidate(TRUE);
    EXPECT_TRUE(viewPixels(pView) == shown) << "a repaint changed what the view shows";
    // The same view with nothing selected: only the handles go.
    CFrameSelection kept(*pSelection);
    pSelection->DeselectAll(1);
    pView->Invalidate(TRUE);
    EXPECT_TRUE(viewPixels(pView) != shown) << "the combined shape showed no handles";
    pSelection->CopyFrom(kept);
    pSelection->EndChange();
}

} // namespace
