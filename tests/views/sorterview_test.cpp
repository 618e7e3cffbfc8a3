// The slide sorter: the grid of slides it paints and the reordering of slides by a drag.
#include "tests/views/viewtest.h"

#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "platform/window/display.h"
#include "views/sorterview.h"

namespace viewtest {
namespace {

using SorterViewTest = ViewTest;

POINT screenPoint(CShowView* pView, POINT client)
{
    pView->ClientToScreen(&client);
    return client;
}

TEST_F(SorterViewTest, CellsFollowTheImageBoxAndTheFirstSlideIsSelected)
{
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    SavePng("sorter");
    EXPECT_EQ(pView->GetPageCount(), m_pDoc->GetSlideCount());
    EXPECT_EQ(pView->GetSelection()->GetChildCount(), 1);
    EXPECT_EQ(pView->GetSelection()->GetChildAt(0), m_pDoc->GetSlide(0));
    const SIZE cell = pView->GetCellSize();
    const SIZE item = pView->GetItemSize();
    EXPECT_EQ(cell.cx, item.cx + 12);
    EXPECT_EQ(cell.cy, item.cy + 12);
    const RECT second = pView->GetCellRect(1);
    EXPECT_EQ(second.left, 6 + cell.cx);
    EXPECT_EQ(second.top, 0);
    // The first slide's frame is painted in the selected (grey) state around its picture,
    // the second's in light grey.
    const RECT image0 = pView->GetImageRect(0);
    const RECT image1 = pView->GetImageRect(1);
    const RECT item0 = pView->GetItemBox(0);
    const RECT item1 = pView->GetItemBox(1);
    EXPECT_EQ(PixelAtDevice(pView, POINT{item0.left + 4, (image0.top + image0.bottom) / 2}),
              RGB(128, 128, 128));
    EXPECT_EQ(PixelAtDevice(pView, POINT{item1.left + 4, (image1.top + image1.bottom) / 2}),
              RGB(192, 192, 192));
    // The picture area is white with the page's diagonals or its thumbnail.
    EXPECT_NE(PixelAtDevice(pView, POINT{image0.left + 3, image0.top + 8}), RGB(192, 192, 192));
    // Hits: inside a cell its page, left of the grid nothing in mode 3.
    EXPECT_EQ(pView->HitTest(POINT{second.left + 20, second.top + 20}, CThumbnailView::HitInside),
              m_pDoc->GetSlide(1));
    EXPECT_EQ(pView->HitTest(POINT{2, 20}, CThumbnailView::HitRightOfLeft), nullptr);
    EXPECT_EQ(pView->HitTest(POINT{2, 20}, CThumbnailView::HitNearestRow), m_pDoc->GetSlide(0));
}

TEST_F(SorterViewTest, DraggingSlideThreeBeforeSlideOneIsOneUndoStep)
{
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    CPageFrame* pFirst = m_pDoc->GetSlide(0);
    CPageFrame* pSecond = m_pDoc->GetSlide(1);
    CPageFrame* pThird = m_pDoc->GetSlide(2);
    const RECT image = pView->GetImageRect(2);
    const POINT press = screenPoint(pView, POINT{(image.left + image.right) / 2,
                                                 (image.top + image.bottom) / 2});
    const POINT drop = screenPoint(pView, POINT{2, 30});
    platform::WinInjectMouseMove(press.x, press.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, press.x, press.y);
    Pump();
    EXPECT_TRUE(pView->GetSelection()->HasMember(pThird));
    platform::WinInjectMouseMove((press.x + drop.x) / 2, (press.y + drop.y) / 2);
    platform::WinInjectMouseMove(drop.x, drop.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, drop.x, drop.y);
    Pump();
    SavePng("dropped");
    ASSERT_EQ(m_pDoc->GetSlide(0), pThird);
    EXPECT_EQ(m_pDoc->GetSlide(1), pFirst);
    EXPECT_EQ(m_pDoc->GetSlide(2), pSecond);

    pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    EXPECT_EQ(m_pDoc->GetSlide(0), pFirst);
    EXPECT_EQ(m_pDoc->GetSlide(1), pSecond);
    EXPECT_EQ(m_pDoc->GetSlide(2), pThird);
}

TEST_F(SorterViewTest, AClickThatDoesNotMoveMovesNothing)
{
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    CPageFrame* pSecond = m_pDoc->GetSlide(1);
    const RECT image = pView->GetImageRect(1);
    const POINT at = screenPoint(pView, POINT{image.left + 10, image.top + 10});
    platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
    Pump();
    EXPECT_EQ(m_pDoc->GetSlide(1), pSecond);
    ASSERT_EQ(pView->GetSelection()->GetChildCount(), 1);
    EXPECT_EQ(pView->GetSelection()->GetChildAt(0), pSecond);
}

} // namespace
} // namespace viewtest
