// The slide sorter: the grid of slides it paints, the reordering of slides by a drag, the
// slides included in or left out of the show, the slides copied and pasted between two
// presentations, and the choices kept in the preferences.
#include "tests/views/viewcmdtest.h"
#include "tests/views/viewtest.h"

#include "document/backgroundpageframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/slideframe.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/window/display.h"
#include "tests/support/input.h"
#include "views/sorterview.h"
#include "views/viewids.h"

#include <algorithm>
#include <vector>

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

// Deleting every slide in the sorter leaves the presentation one new, empty slide, and one
// Undo brings the deleted slides back in their order without that slide.
TEST_F(SorterViewTest, DeletingEverySlideLeavesOneNewSlideThatOneUndoTakesAway)
{
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    std::vector<CPageFrame*> slides;
    for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
        slides.push_back(m_pDoc->GetSlide(i));
    ASSERT_GT(slides.size(), 1u);
    pView->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    Pump();
    ASSERT_EQ(pView->GetSelection()->GetChildCount(), static_cast<int>(slides.size()));
    pView->SendMessage(WM_COMMAND, ID_VIEW_CLEAR, 0);
    Pump();
    ASSERT_EQ(m_pDoc->GetSlideCount(), 1);
    CPageFrame* pNew = m_pDoc->GetSlide(0);
    EXPECT_EQ(std::find(slides.begin(), slides.end(), pNew), slides.end()) << "a new slide";
    EXPECT_EQ(pNew->GetChildCount(), 0) << "an empty slide";
    EXPECT_EQ(pView->GetPageCount(), 1);

    pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    ASSERT_EQ(m_pDoc->GetSlideCount(), static_cast<int>(slides.size()));
    for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
        EXPECT_EQ(m_pDoc->GetSlide(i), slides[static_cast<size_t>(i)]) << "slide " << i;
}

// On a 640-pixel screen with 16-pixel scroll bars, captions and timings shown: four large
// thumbnails to a row make a picture box of 120 pixels, six small ones of 69; a square page
// fills the box, a portrait page of 190500 by 254000 takes 90 by 120 of it; a square item is
// 140 by 170, its cell 152 by 182, the first column 6 pixels in.
TEST_F(SorterViewTest, ThePictureBoxFollowsTheScreenWidthAndThePageShape)
{
    // The screen gets its size back however the test ends.
    struct ScreenSize {
        const int nWidth = ::GetSystemMetrics(SM_CXSCREEN);
        const int nHeight = ::GetSystemMetrics(SM_CYSCREEN);
        ~ScreenSize() { platform::WinScreenResize(nWidth, nHeight); }
    } screen;
    platform::WinScreenResize(640, 480);
    ASSERT_EQ(::GetSystemMetrics(SM_CXVSCROLL), 16);
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    pView->SetShowTimings(TRUE);
    pView->SetShowCaptions(TRUE);
    CPreferences* pPreferences = m_pDoc->GetPreferences();
    ASSERT_NE(pPreferences, nullptr);
    CPageFormat* pFormat = m_pDoc->GetSlideFormat();
    ASSERT_NE(pFormat, nullptr);
    const struct {
        const char* name;
        BOOL bLarge;
        LONG nWidth, nHeight;
        int nBox;
        SIZE image;
    } cases[] = {
        {"square, four to a row", TRUE, 254000, 254000, 120, {120, 120}},
        {"portrait, four to a row", TRUE, 190500, 254000, 120, {90, 120}},
        {"square, six to a row", FALSE, 254000, 254000, 69, {69, 69}},
    };
    for (const auto& c : cases) {
        pPreferences->m_bThumbnailLayout = c.bLarge;
        pFormat->SetPageSize(c.nWidth, c.nHeight);
        EXPECT_EQ(pView->GetImageBox(), c.nBox) << c.name;
        const SIZE image = pView->GetImageSize();
        EXPECT_EQ(std::vector<LONG>({image.cx, image.cy}), std::vector<LONG>({c.image.cx, c.image.cy})) << c.name;
    }
    pPreferences->m_bThumbnailLayout = TRUE;
    pFormat->SetPageSize(254000, 254000);
    const SIZE item = pView->GetItemSize();
    const SIZE cell = pView->GetCellSize();
    EXPECT_EQ(std::vector<LONG>({item.cx, item.cy, cell.cx, cell.cy}), std::vector<LONG>({140, 170, 152, 182}));
    EXPECT_EQ(pView->GetGridLeft(), 6);
}

// With one slide more than two full rows, the last row holds one slide: the grid is three
// rows tall; a point over an empty cell of that row hits nothing inside (mode 0) and the last
// slide as the nearest (mode 1); a point below the grid hits nothing inside either.
TEST_F(SorterViewTest, AnEmptyCellOfTheLastRowHitsNothingInsideAndTheLastSlideNearest)
{
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    const int nColumns = pView->GetColumnCount();
    ASSERT_GE(nColumns, 2) << "the fixture's window holds two columns at least";
    ASSERT_LE(m_pDoc->GetSlideCount(), 2 * nColumns + 1);
    while (m_pDoc->GetSlideCount() < 2 * nColumns + 1) {
        auto* pSlide = new CSlideFrame;
        pSlide->SetBackground(m_pDoc->GetDefaultSlideBackground());
        m_pDoc->AddFrameToGroup(pSlide, m_pDoc->GetSlideGroup(), nullptr);
    }
    Pump();
    const int n = pView->GetPageCount();
    ASSERT_EQ(n, 2 * nColumns + 1);
    EXPECT_EQ(pView->GetTotalRows(), 3);
    const SIZE cell = pView->GetCellSize();
    const RECT last = pView->GetCellRect(n - 1);
    const POINT inLast{(last.left + last.right) / 2, (last.top + last.bottom) / 2};
    const POINT emptyCell{inLast.x + cell.cx, inLast.y};
    const POINT belowGrid{inLast.x, inLast.y + cell.cy};
    CFrame* pLast = m_pDoc->GetSlide(n - 1);
    const struct {
        const char* where;
        POINT at;
        CThumbnailView::HitMode mode;
        CFrame* expected;
    } cases[] = {
        {"the last slide's cell, inside", inLast, CThumbnailView::HitInside, pLast},
        {"an empty cell of the last row, inside", emptyCell, CThumbnailView::HitInside, nullptr},
        {"an empty cell of the last row, nearest", emptyCell, CThumbnailView::HitNearest, pLast},
        {"below the grid, inside", belowGrid, CThumbnailView::HitInside, nullptr},
        {"below the grid, nearest", belowGrid, CThumbnailView::HitNearest, pLast},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pView->HitTest(c.at, c.mode), c.expected) << c.where;
}

// A slide whose name is too long for the space over its picture shows the name cut short:
// no letter of the caption lies beside the picture, while an unnamed slide's caption and a
// short name stay within it too.
TEST_F(SorterViewTest, ACaptionLongerThanThePictureIsCutToItsWidth)
{
    // The program reads its texts (the ellipsis, the "Slide " prefix) from the resource
    // library, as the framework's strings.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(ResGetResourceInstance());
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    // Dark (text) pixels of the caption band over the picture of item 0, inside the picture's
    // width and in the strip just right of it.
    auto darkInCaption = [&](int from, int to) {
        const RECT image = pView->GetImageRect(0);
        int dark = 0;
        for (int y = image.top - 12; y < image.top; ++y) {
            for (int x = from; x < to; ++x) {
                const COLORREF c = PixelAtDevice(pView, POINT{x, y});
                dark += GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96;
            }
        }
        return dark;
    };
    const RECT image = pView->GetImageRect(0);
    const RECT item = pView->GetItemBox(0);
    ASSERT_GT(item.right - 2, image.right + 2);
    struct Case {
        const char* name;
    };
    const Case cases[] = {
        {""},
        {"Short"},
        {"A slide name far longer than anything its picture could hold above it in the sorter"},
    };
    for (const Case& c : cases) {
        m_pDoc->GetSlide(0)->SetName(c.name);
        pView->Invalidate();
        pView->UpdateWindow();
        Pump();
        EXPECT_GT(darkInCaption(image.left, image.right), 0) << "a caption shows: '" << c.name << "'";
        EXPECT_EQ(darkInCaption(image.right + 2, item.right - 2), 0) << "nothing beside the picture: '" << c.name << "'";
    }
    SavePng("caption");
    AfxSetResourceHandle(previous);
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

// Clicks on the pages: a plain click on an unselected page selects it alone, Ctrl adds one,
// Shift selects the run from the first selected page to the clicked one and lets go of the
// pages outside it, and a click on no page selects the first page alone.
TEST_F(SorterViewTest, ClicksWithShiftSelectARunFromTheFirstSelectedPage)
{
    while (m_pDoc->GetSlideCount() < 10)
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    const auto pageAt = [&](int nIndex) {
        const RECT image = pView->GetImageRect(nIndex);
        return POINT{image.left + 10, image.top + 10};
    };
    // A spot of the window on no page: left of the grid, right of it or below the last row.
    RECT client;
    pView->GetClientRect(&client);
    const RECT last = pView->GetCellRect(9);
    POINT nothing{-1, -1};
    for (const POINT p : {POINT{2, 20}, POINT{client.right - 2, 20}, POINT{last.right + 4, last.top + 20},
                          POINT{10, last.bottom + 4}})
        if (nothing.x < 0 && ::PtInRect(&client, p) && !pView->HitTest(p, CThumbnailView::HitInside))
            nothing = p;
    ASSERT_GE(nothing.x, 0) << "a spot on no page";
    const struct {
        const char* name;
        POINT at;
        int vk; // 0, VK_CONTROL or VK_SHIFT held
        std::vector<int> selected;
    } rows[] = {
        {"page 3", pageAt(3), 0, {3}},
        {"shift page 7", pageAt(7), VK_SHIFT, {3, 4, 5, 6, 7}},
        {"shift page 5", pageAt(5), VK_SHIFT, {3, 4, 5}},
        {"ctrl page 8", pageAt(8), VK_CONTROL, {3, 4, 5, 8}},
        {"shift page 1", pageAt(1), VK_SHIFT, {1, 2, 3}},
        {"no page", nothing, 0, {0}},
    };
    for (const auto& row : rows) {
        testing_support::PassDoubleClickTime();
        const POINT at = screenPoint(pView, row.at);
        if (row.vk)
            platform::WinInjectKey(row.vk, true);
        platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
        if (row.vk)
            platform::WinInjectKey(row.vk, false);
        Pump();
        std::vector<int> selected;
        CFrameSelection* pSelection = pView->GetSelection();
        for (int i = 0; i < pSelection->GetChildCount(); ++i)
            selected.push_back(pView->IndexOfPage(pSelection->GetChildAt(i)));
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, row.selected) << row.name;
    }
}

// The design centre of the cross over a left-out page, where its two bars meet, in the view.
POINT crossCentre(CSorterView* pView, int nIndex)
{
    const RECT image = pView->GetImageRect(nIndex);
    const double sx = (image.right - image.left) * 0.01;
    const double sy = (image.bottom - image.top) * 0.01;
    return POINT{static_cast<LONG>((50 * sx - 50) * 0.75 + 50) + image.left,
                 static_cast<LONG>((50 * sy - 50) * 0.75 + 50) + image.top};
}

// Including in the show: every selected slide takes the opposite of the first selected
// slide's mark, as one undo step; a left-out slide shows the cross, grey while selected.
TEST_F(SorterViewTest, IncludeInShowFollowsTheFirstSelectedSlideAndCrossesTheLeftOut)
{
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    CPageFrame* pSecond = m_pDoc->GetSlide(1);
    CPageFrame* pThird = m_pDoc->GetSlide(2);
    pThird->SetOptionFlag(0);
    CFrameSelection* pSelection = pView->GetSelection();
    pSelection->Select(pSecond, 0, 0, 0);
    pSelection->Select(pThird, 1, 0, 1);
    Pump();
    struct Step {
        UINT nCommand;
        int nSecond;
        int nThird;
    };
    const Step steps[] = {
        {ID_SORTER_INCLUDE_IN_SHOW, 0, 0},
        {ID_SORTER_INCLUDE_IN_SHOW, 1, 1},
        {ID_EDIT_UNDO, 0, 0},
    };
    for (const Step& step : steps) {
        pView->SendMessage(WM_COMMAND, step.nCommand, 0);
        Pump();
        EXPECT_EQ(pSecond->GetOptionFlag(), step.nSecond) << step.nCommand;
        EXPECT_EQ(pThird->GetOptionFlag(), step.nThird) << step.nCommand;
        const bool bCrossed = step.nSecond == 0;
        EXPECT_EQ(PixelAtDevice(pView, crossCentre(pView, 1)) == RGB(128, 128, 128), bCrossed)
            << step.nCommand;
    }
    // The first slide is in the show: no cross over it.
    EXPECT_NE(PixelAtDevice(pView, crossCentre(pView, 0)), RGB(128, 128, 128));
    EXPECT_NE(PixelAtDevice(pView, crossCentre(pView, 0)), RGB(192, 192, 192));
    SavePng("crossed");
}

// The timings choice is kept in the document's preferences when the sorter closes and taken
// from them when a sorter opens; small thumbnails (the size flag clear) are six to a row.
TEST_F(SorterViewTest, TimingsAndThumbnailSizeFollowThePreferences)
{
    CPreferences* pPreferences = m_pDoc->GetPreferences();
    ASSERT_NE(pPreferences, nullptr);
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    const BOOL bShown = pView->GetShowTimings();
    EXPECT_EQ(pView->GetItemsPerRow(), 4);
    pView->SendMessage(WM_COMMAND, ID_SORTER_SHOW_TIMINGS, 0);
    Pump();
    pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    EXPECT_NE(pView->GetShowTimings(), bShown);
    EXPECT_EQ(pPreferences->m_bSorterToggle != 0, pView->GetShowTimings() != 0);

    pPreferences->m_bThumbnailLayout = 0;
    EXPECT_EQ(pView->GetItemsPerRow(), 6);
    pPreferences->m_bThumbnailLayout = 1;
    EXPECT_EQ(pView->GetItemsPerRow(), 4);
    pView->SetItemsPerRow(8);
    EXPECT_EQ(pView->GetItemsPerRow(), 4);
    pPreferences->m_bThumbnailLayout = 0;
    pView->SetItemsPerRow(8);
    EXPECT_EQ(pView->GetItemsPerRow(), 8);
}

// A slide's own fill shows in its picture also when the slide has a background page: the
// thumbnail is the slide as the slide view draws it.
TEST_F(SorterViewTest, APictureShowsTheSlidesOwnFillOverItsBackground)
{
    CPageFrame* pSlide = m_pDoc->GetSlide(0);
    ASSERT_NE(pSlide->GetFillFrame(), nullptr);
    ASSERT_NE(pSlide->GetBackground(), nullptr);
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    for (int i = 0; i < 4 && pSlide->IsThumbnailDirty(); ++i) {
        pView->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        Pump();
    }
    ASSERT_FALSE(pSlide->IsThumbnailDirty());
    SavePng("sorter");
    // The picture's lower right corner, away from the shapes and the title.
    const RECT image = pView->GetImageRect(0);
    EXPECT_EQ(PixelAtDevice(pView, POINT{image.right - 6, image.bottom - 6}), kBackground);
}

} // namespace
} // namespace viewtest

namespace viewtest {
namespace {

// The cursor keys move the selection through the sorter's grid, Shift grows or shrinks a range
// from its anchor, and a page reached outside the window is scrolled into view.
TEST_F(SorterViewTest, CursorKeysMoveTheSelectionAndScrollItIntoView)
{
    constexpr int kSlides = 16;
    const int nLast = kSlides - 1;
    while (m_pDoc->GetSlideCount() < kSlides)
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    const int nColumns = pView->GetColumnCount();
    const int nPage = nColumns * pView->GetRowCount();
    // The grid must be wider than one column and the pages must not fit in the window.
    ASSERT_GT(nColumns, 1);
    ASSERT_LT(nPage + nColumns, kSlides);
    struct Key {
        UINT vk;
        bool bShift;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::vector<int> selected;
    };
    const std::vector<Case> cases = {
        {"right", {{VK_RIGHT, false}}, {1}},
        {"left at the first", {{VK_LEFT, false}}, {0}},
        {"down", {{VK_RIGHT, false}, {VK_DOWN, false}}, {1 + nColumns}},
        {"up", {{VK_RIGHT, false}, {VK_DOWN, false}, {VK_UP, false}}, {1}},
        {"page down", {{VK_NEXT, false}}, {nPage}},
        {"page up", {{VK_END, false}, {VK_PRIOR, false}}, {nLast - nPage}},
        {"end", {{VK_END, false}}, {nLast}},
        {"right at the last", {{VK_END, false}, {VK_RIGHT, false}}, {nLast}},
        {"home", {{VK_END, false}, {VK_HOME, false}}, {0}},
        {"shift right twice", {{VK_RIGHT, true}, {VK_RIGHT, true}}, {0, 1, 2}},
        {"shift left shrinks", {{VK_RIGHT, true}, {VK_RIGHT, true}, {VK_LEFT, true}}, {0, 1}},
        {"shift left grows", {{VK_RIGHT, false}, {VK_RIGHT, false}, {VK_LEFT, true}}, {1, 2}},
        {"plain key drops the range", {{VK_RIGHT, true}, {VK_RIGHT, true}, {VK_RIGHT, false}}, {3}},
    };
    const auto press = [&](const Key& key) {
        if (key.bShift)
            platform::WinInjectKey(VK_SHIFT, true);
        platform::WinInjectKey(static_cast<int>(key.vk), true);
        platform::WinInjectKey(static_cast<int>(key.vk), false);
        if (key.bShift)
            platform::WinInjectKey(VK_SHIFT, false);
        Pump();
    };
    pView->SetFocus();
    for (const Case& c : cases) {
        press({VK_HOME, false});
        ASSERT_EQ(pView->GetScrollPosition().y, 0) << c.name;
        for (const Key& key : c.keys)
            press(key);
        std::vector<int> selected;
        CFrameSelection* pSelection = pView->GetSelection();
        for (int i = 0; i < pSelection->GetChildCount(); ++i)
            selected.push_back(pView->IndexOfPage(pSelection->GetChildAt(i)));
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, c.selected) << c.name;
        // The page the keys reached is in the window.
        const int nReached = pView->IndexOfPage(pSelection->GetChildAt(pSelection->GetChildCount() - 1));
        EXPECT_FALSE(pView->IsItemHidden(nReached)) << c.name;
    }
    // Page down scrolled: the top row went out of the window.
    press({VK_HOME, false});
    press({VK_END, false});
    EXPECT_GT(pView->GetScrollPosition().y, 0);
    EXPECT_TRUE(pView->IsItemHidden(0));
    EXPECT_FALSE(pView->IsItemHidden(-1));
    EXPECT_FALSE(pView->IsItemHidden(kSlides));
}

// Delete in the sorter deletes the selected slides and selects the slide that followed them,
// or the first slide when the last ones went; one Undo brings them back.
TEST_F(SorterViewTest, DeleteSelectsTheSlideAfterTheDeletedOnes)
{
    while (m_pDoc->GetSlideCount() < 5)
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    const struct {
        const char* name;
        std::vector<int> selected; // clicked in order, Shift with the second
        int expected;              // the index selected afterwards, among the remaining slides
    } cases[] = {
        {"a middle slide", {2}, 2},
        {"the first slide", {0}, 0},
        {"two middle slides", {1, 2}, 1},
        {"the last slide", {4}, 0},
        {"the last two slides", {3, 4}, 0},
    };
    pView->SetFocus();
    for (const auto& c : cases) {
        std::vector<CPageFrame*> slides;
        for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
            slides.push_back(m_pDoc->GetSlide(i));
        for (size_t i = 0; i < c.selected.size(); ++i) {
            const RECT image = pView->GetImageRect(c.selected[i]);
            const POINT at = screenPoint(pView, POINT{(image.left + image.right) / 2, (image.top + image.bottom) / 2});
            if (i > 0)
                platform::WinInjectKey(VK_SHIFT, true);
            testing_support::PassDoubleClickTime();
            platform::WinInjectMouseMove(at.x, at.y);
            platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
            platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
            if (i > 0)
                platform::WinInjectKey(VK_SHIFT, false);
            Pump();
        }
        ASSERT_EQ(pView->GetSelection()->GetChildCount(), static_cast<int>(c.selected.size())) << c.name;
        testing_support::KeyStroke(VK_DELETE);
        Pump();
        ASSERT_EQ(m_pDoc->GetSlideCount(), 5 - static_cast<int>(c.selected.size())) << c.name;
        ASSERT_EQ(pView->GetSelection()->GetChildCount(), 1) << c.name;
        EXPECT_EQ(pView->IndexOfPage(pView->GetSelection()->GetChildAt(0)), c.expected) << c.name;
        pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        Pump();
        ASSERT_EQ(m_pDoc->GetSlideCount(), 5) << c.name;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m_pDoc->GetSlide(i), slides[static_cast<size_t>(i)]) << c.name;
    }
}

// Duplicate in the sorter, with slides 2 and 3 selected: copies of both, in their order, come
// right after slide 3 and become the selection, in one undo step named for duplicating; Undo
// takes them away. With nothing selected the command is off.
TEST_F(SorterViewTest, DuplicatePutsCopiesOfTheSelectedSlidesAfterThem)
{
    while (m_pDoc->GetSlideCount() < 5)
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    std::vector<CPageFrame*> slides;
    for (int i = 0; i < 5; ++i)
        slides.push_back(m_pDoc->GetSlide(i));
    CFrameSelection* pSelection = pView->GetSelection();
    pSelection->DeselectAll(1);
    EXPECT_FALSE(CommandState(pView, ID_EDIT_DUPLICATE).m_bEnabled);
    pSelection->Select(slides[1], 1, 1, 0);
    pSelection->Select(slides[2], 1, 1, 0);
    EXPECT_TRUE(CommandState(pView, ID_EDIT_DUPLICATE).m_bEnabled);
    pView->SendMessage(WM_COMMAND, ID_EDIT_DUPLICATE, 0);
    Pump();
    ASSERT_EQ(m_pDoc->GetSlideCount(), 7);
    for (int i : {0, 1, 2})
        EXPECT_EQ(m_pDoc->GetSlide(i), slides[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(m_pDoc->GetSlide(5), slides[3]);
    EXPECT_EQ(m_pDoc->GetSlide(6), slides[4]);
    for (int i : {3, 4}) {
        CPageFrame* pCopy = m_pDoc->GetSlide(i);
        CPageFrame* pOriginal = slides[static_cast<size_t>(i - 2)];
        EXPECT_NE(dynamic_cast<CSlideFrame*>(pCopy), nullptr) << i;
        EXPECT_EQ(pCopy->GetBackground(), pOriginal->GetBackground()) << i;
        EXPECT_EQ(pCopy->GetLayout(), pOriginal->GetLayout()) << i;
    }
    ASSERT_EQ(pSelection->GetChildCount(), 2);
    EXPECT_EQ(pSelection->GetChildAt(0), m_pDoc->GetSlide(3));
    EXPECT_EQ(pSelection->GetChildAt(1), m_pDoc->GetSlide(4));
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_DUPLICATE);
    pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    ASSERT_EQ(m_pDoc->GetSlideCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_pDoc->GetSlide(i), slides[static_cast<size_t>(i)]) << i;
}

// The wheel over the sorter scrolls it: a notch away from the user shows the rows above, a
// notch towards the user the rows below, three lines (rows of cells) a notch but never more than
// the window holds; parts of a notch add up, and the scrolling stops at both ends.
TEST_F(SorterViewTest, TheWheelScrollsTheSorterByRows)
{
    constexpr int kSlides = 40;
    while (m_pDoc->GetSlideCount() < kSlides)
        m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    const int nRow = pView->GetCellSize().cy;
    RECT client;
    pView->GetClientRect(&client);
    const int nStep = std::min(3 * nRow, pView->GetRowCount() * nRow);
    const int nBottom = pView->GetTotalRows() * nRow - client.bottom;
    ASSERT_GT(nBottom, 2 * nStep) << "the rows must not fit in the window";
    pView->SetFocus();
    struct Case {
        const char* name;
        std::vector<int> deltas;
        int expected;
    };
    const std::vector<Case> cases = {
        {"one notch down", {-WHEEL_DELTA}, nStep},
        {"two notches down", {-WHEEL_DELTA, -WHEEL_DELTA}, 2 * nStep},
        {"down and up again", {-WHEEL_DELTA, WHEEL_DELTA}, 0},
        {"up at the top", {WHEEL_DELTA}, 0},
        {"two halves", {-WHEEL_DELTA / 2, -WHEEL_DELTA / 2}, nStep},
        {"half a notch", {-WHEEL_DELTA / 2}, 0},
        {"far down stops at the bottom", {-100 * WHEEL_DELTA}, nBottom},
    };
    for (const Case& c : cases) {
        pView->ScrollToPosition(POINT{0, 0});
        for (int delta : c.deltas) {
            testing_support::MouseWheel(pView->GetSafeHwnd(), 50, 50, delta);
            Pump();
        }
        EXPECT_EQ(pView->GetScrollPosition().y, c.expected) << c.name;
    }
}

// A slide copied in one presentation's sorter and pasted into another's: the copy with its
// shapes goes to the end of the other presentation in one undo step, the original stays.
TEST_F(SorterViewTest, ASlideCopiedInOneSorterPastesIntoAnotherPresentation)
{
    auto* pView = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
    ASSERT_NE(pView, nullptr);
    auto* pOtherDoc = new CShowDoc;
    pOtherDoc->m_bAutoDelete = FALSE;
    ASSERT_TRUE(pOtherDoc->OnNewDocument());
    pOtherDoc->SelectSlide(0);
    CFrameWnd* pOtherFrame = OpenFrame(pOtherDoc, RUNTIME_CLASS(CSorterView), RECT{640, 0, 1024, 480});
    ASSERT_NE(pOtherFrame, nullptr);
    const HWND hOtherFrame = pOtherFrame->GetSafeHwnd();
    Pump();
    auto* pOther = dynamic_cast<CSorterView*>(pOtherFrame->GetActiveView());
    ASSERT_NE(pOther, nullptr);
    ASSERT_EQ(pOtherDoc->GetSlideCount(), 1);
    CPageFrame* pOtherFirst = pOtherDoc->GetSlide(0);
    const int nSlides = m_pDoc->GetSlideCount();
    CPageFrame* pFirst = m_pDoc->GetSlide(0);
    const int nShapes = pFirst->GetChildCount();
    ASSERT_GT(nShapes, 0);

    ASSERT_EQ(pView->GetSelection()->GetChildCount(), 1);
    ASSERT_EQ(pView->GetSelection()->GetChildAt(0), pFirst);
    ASSERT_TRUE(CommandState(pView, ID_EDIT_COPY).m_bEnabled);
    pView->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_TRUE(CommandState(pOther, ID_EDIT_PASTE).m_bEnabled);
    const int nSteps = pOtherDoc->GetTransactionManager()->GetUndoStack().GetCount();
    pOther->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
    Pump();
    ASSERT_EQ(pOtherDoc->GetSlideCount(), 2);
    EXPECT_EQ(pOtherDoc->GetSlide(0), pOtherFirst);
    EXPECT_EQ(pOtherDoc->GetSlide(1)->GetChildCount(), nShapes);
    EXPECT_EQ(pOtherDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps + 1);
    EXPECT_EQ(m_pDoc->GetSlideCount(), nSlides);
    EXPECT_EQ(m_pDoc->GetSlide(0), pFirst);
    EXPECT_EQ(pFirst->GetChildCount(), nShapes);

    pOther->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    EXPECT_EQ(pOtherDoc->GetSlideCount(), 1);
    if (::IsWindow(hOtherFrame))
        pOtherFrame->DestroyWindow();
    Pump();
    delete pOtherDoc;
}

} // namespace
} // namespace viewtest
