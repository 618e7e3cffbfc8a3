// The page views on the headless display: what a paint draws where at a zoom, zooming and
// scrolling, and how much of the window a change repaints.
#include "tests/views/viewtest.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "objects/minidrawobject.h"
#include "platform/window/testhooks.h"
#include "views/backgroundview.h"
#include "views/handoutview.h"
#include "views/masterview.h"
#include "views/slideview.h"
#include "views/speakerview.h"
#include "views/viewids.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "views/noteview.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/selecttool.h"
#include "tools/pageeditorhost.h"

#include <algorithm>
#include <cmath>

namespace viewtest {
namespace {

POINT centreOf(const WorldRect& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The device position the page views' mapping gives a world point: the desktop's top-left
// corner at the scroll origin, the view scale in world units per inch.
POINT expectedDevice(CPageView* pView, POINT world)
{
    HDC hdc = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(hdc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(nullptr, hdc);
    const CPoint scroll = pView->GetDeviceScrollPosition();
    const double scale = pView->GetViewScale();
    return POINT{
        static_cast<LONG>(std::floor((world.x + 4064000.0) * dpiX / scale + 0.5)) - scroll.x,
        static_cast<LONG>(std::floor((4064000.0 - world.y) * dpiY / scale + 0.5)) - scroll.y};
}

// The page rectangle of the slide format.
WorldRect pageRect(CShowDoc* pDoc)
{
    const LONG w = pDoc->GetSlideFormat()->GetPageWidth();
    const LONG h = pDoc->GetSlideFormat()->GetPageHeight();
    return WorldRect{-w / 2, h / 2, w / 2, -h / 2};
}

RECT deviceRectOf(CShowView* pView, const WorldRect& world)
{
    RECT rect{world.left, world.top, world.right, world.bottom};
    pView->LPtoDPRect(&rect);
    return rect;
}

std::vector<RECT> paintsOf(HWND hwnd)
{
    std::vector<RECT> rects;
    for (const platform::WinTestPaintRecord& record : platform::WinTestPaints())
        if (record.hwnd == hwnd)
            rects.push_back(record.rcPaint);
    return rects;
}

using PageViewTest = ViewTest;

// The device rectangle round the pixels of a colour within an area of the view's window (every
// second pixel looked at); empty when there are none.
RECT colourBounds(CShowView* pView, const RECT& area, COLORREF colour)
{
    RECT client;
    pView->GetClientRect(&client);
    RECT found{0, 0, 0, 0};
    bool bAny = false;
    HDC hdc = GetDCEx(nullptr, nullptr, DCX_LOCKWINDOWUPDATE);
    for (LONG y = std::max(area.top, client.top); y < std::min(area.bottom, client.bottom); y += 2)
        for (LONG x = std::max(area.left, client.left); x < std::min(area.right, client.right); x += 2) {
            POINT screen{x, y};
            pView->ClientToScreen(&screen);
            if (GetPixel(hdc, screen.x, screen.y) != colour)
                continue;
            found = bAny ? RECT{std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                                std::max(found.bottom, y + 1)}
                         : RECT{x, y, x + 1, y + 1};
            bAny = true;
        }
    ReleaseDC(nullptr, hdc);
    return found;
}

TEST_F(PageViewTest, SlideViewDrawsSheetBackgroundAndContentWhereTheZoomPutsThem)
{
    auto* pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    SavePng("slide");
    // The mapping is the one of the zoom: the desktop's corner at the scroll origin.
    for (POINT world : {POINT{0, 0}, centreOf(kShapeRect), POINT{-500000, 900000}}) {
        POINT device = world;
        pView->LPtoDP(&device);
        const POINT expected = expectedDevice(pView, world);
        EXPECT_NEAR(device.x, expected.x, 1) << world.x;
        EXPECT_NEAR(device.y, expected.y, 1) << world.y;
    }
    // Zoom to page shows the whole page with a border: both corners lie inside the window.
    const WorldRect page = pageRect(m_pDoc);
    RECT client;
    pView->GetClientRect(&client);
    const RECT pageDevice = deviceRectOf(pView, page);
    EXPECT_GT(pageDevice.left, 0);
    EXPECT_GT(pageDevice.top, 0);
    EXPECT_LT(pageDevice.right, client.right);
    EXPECT_LT(pageDevice.bottom, client.bottom);

    EXPECT_EQ(PixelAt(pView, centreOf(kShapeRect)), kShape);
    EXPECT_EQ(PixelAt(pView, centreOf(kPictureRect)), kPicture);
    EXPECT_EQ(PixelAt(pView, POINT{page.right - 50000, page.bottom + 50000}), kBackground);
    // Inside the page's left edge the background, two pixels outside the desktop.
    const POINT left{pageDevice.left + 2, (pageDevice.top + pageDevice.bottom) / 2};
    EXPECT_EQ(PixelAtDevice(pView, left), kBackground);
    const POINT outside{pageDevice.left - 3, (pageDevice.top + pageDevice.bottom) / 2};
    EXPECT_EQ(PixelAtDevice(pView, outside), GetSysColor(COLOR_APPWORKSPACE));
    // The drop shadow lies right of and below the sheet.
    const POINT shadow{pageDevice.right + 3, pageDevice.bottom + 2};
    EXPECT_EQ(PixelAtDevice(pView, shadow), RGB(0x80, 0x80, 0x80));
}

TEST_F(PageViewTest, ZoomingInScrollingAndZoomingOutRepaintTheContent)
{
    auto* pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    const LONG nPageScale = pView->GetViewScale();

    // Zoom onto the shape: it fills the middle of the window.
    const RECT shape = deviceRectOf(pView, kShapeRect);
    ASSERT_TRUE(pView->ZoomToRect(&shape));
    Pump();
    SavePng("zoomed");
    EXPECT_LT(pView->GetViewScale(), nPageScale);
    RECT client;
    pView->GetClientRect(&client);
    EXPECT_EQ(PixelAtDevice(pView, POINT{client.right / 2, client.bottom / 2}), kShape);
    EXPECT_EQ(PixelAt(pView, centreOf(kShapeRect)), kShape);

    // Scrolling down one line moves the pixels and paints only the uncovered strip.
    const CPoint before = pView->GetDeviceScrollPosition();
    platform::WinTestClearPaints();
    pView->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    Pump();
    const CPoint after = pView->GetDeviceScrollPosition();
    const LONG dy = after.y - before.y;
    ASSERT_GT(dy, 0);
    const std::vector<RECT> paints = paintsOf(pView->GetSafeHwnd());
    ASSERT_EQ(paints.size(), 1u);
    const RECT strip{0, client.bottom - dy, client.right, client.bottom};
    EXPECT_TRUE(EqualRect(&paints[0], &strip))
        << paints[0].left << "," << paints[0].top << "," << paints[0].right << ","
        << paints[0].bottom;
    EXPECT_EQ(PixelAt(pView, centreOf(kShapeRect)), kShape);
    // What the strip shows is drawn as a full paint would draw it.
    const POINT below{client.right / 2, client.bottom - 1};
    const COLORREF scrolled = PixelAtDevice(pView, below);
    pView->Invalidate(FALSE);
    Pump();
    EXPECT_EQ(PixelAtDevice(pView, below), scrolled);

    // Zooming out shows the shape two thirds as large, still where it was in the page.
    const RECT larger = deviceRectOf(pView, kShapeRect);
    const LONG nZoomedScale = pView->GetViewScale();
    pView->SendMessage(WM_COMMAND, ID_ZOOM_OUT, 0);
    Pump();
    SavePng("zoomedout");
    EXPECT_EQ(pView->GetViewScale(), static_cast<LONG>(nZoomedScale * 1.5));
    const RECT smaller = deviceRectOf(pView, kShapeRect);
    EXPECT_NEAR((smaller.right - smaller.left) * 1.5, larger.right - larger.left, 2.0);
    EXPECT_EQ(PixelAt(pView, centreOf(kShapeRect)), kShape);
    const POINT edge{smaller.right + 3, (smaller.top + smaller.bottom) / 2};
    EXPECT_EQ(PixelAtDevice(pView, edge), kBackground);
}

// The sheet's drop shadow shows as a grey band six pixels wide right of the sheet and five
// high below it, offset from the sheet by the same amounts, over a desktop of another colour.
TEST_F(PageViewTest, TheSheetsShadowIsABandRightOfAndBelowIt)
{
    CShowView* pView = Show(RUNTIME_CLASS(CSlideView));
    ASSERT_NE(pView, nullptr);
    const INT index = COLOR_APPWORKSPACE;
    const COLORREF desktop = RGB(0x20, 0x40, 0x60);
    const COLORREF old = GetSysColor(index);
    ASSERT_TRUE(SetSysColors(1, &index, &desktop));
    pView->Invalidate(FALSE);
    Pump();
    const RECT page = deviceRectOf(pView, pageRect(m_pDoc));
    const COLORREF grey = RGB(0x80, 0x80, 0x80);
    std::vector<POINT> band, bare;
    // One pixel in from the band's ends, where the sheet's rounding may reach.
    for (LONG y = page.top + 6; y < page.bottom + 4; y += 7)
        for (LONG x = page.right + 1; x < page.right + 5; ++x)
            band.push_back(POINT{x, y});
    for (LONG x = page.left + 7; x < page.right + 4; x += 7)
        for (LONG y = page.bottom + 1; y < page.bottom + 4; ++y)
            band.push_back(POINT{x, y});
    bare = {POINT{page.right + 3, page.top + 2}, POINT{page.left + 2, page.bottom + 3},
            POINT{page.right + 8, (page.top + page.bottom) / 2}};
    std::vector<COLORREF> bandColours, bareColours;
    for (POINT p : band)
        bandColours.push_back(PixelAtDevice(pView, p));
    for (POINT p : bare)
        bareColours.push_back(PixelAtDevice(pView, p));
    SetSysColors(1, &index, &old);
    EXPECT_EQ(bandColours, std::vector<COLORREF>(band.size(), grey));
    EXPECT_EQ(bareColours, std::vector<COLORREF>(bare.size(), desktop));
}

// Paints of the same size draw into the bitmap the last one left: what the last paint drew
// there does not show through. Zoomed onto the shape the window is all page; zoomed out again,
// the desktop round the page shows the desktop colour.
TEST_F(PageViewTest, APaintShowsNothingOfTheLastPaintOfItsSize)
{
    auto* pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    const RECT page = deviceRectOf(pView, pageRect(m_pDoc));
    const RECT shape = deviceRectOf(pView, kShapeRect);
    ASSERT_TRUE(pView->ZoomToRect(&shape));
    pView->Invalidate(FALSE);
    Pump();
    RECT client;
    pView->GetClientRect(&client);
    const POINT desktop{page.left / 2, client.bottom / 2};
    ASSERT_NE(PixelAtDevice(pView, desktop), GetSysColor(COLOR_APPWORKSPACE));
    pView->SendMessage(WM_COMMAND, ID_ZOOM_TO_PAGE, 0);
    pView->Invalidate(FALSE);
    Pump();
    EXPECT_EQ(PixelAtDevice(pView, desktop), GetSysColor(COLOR_APPWORKSPACE));
    EXPECT_EQ(PixelAt(pView, centreOf(kShapeRect)), kShape);
}

TEST_F(PageViewTest, MovingAnObjectRepaintsOnlyItsOldAndNewRectangles)
{
    CShowView* pView = Show(RUNTIME_CLASS(CSlideView));
    ASSERT_NE(pView, nullptr);
    const WorldRect moved = {-300000, 700000, 200000, 200000};
    RECT expected = deviceRectOf(pView, kShapeRect);
    RECT after = deviceRectOf(pView, moved);
    InflateRect(&expected, 10, 10);
    InflateRect(&after, 10, 10);
    UnionRect(&expected, &expected, &after);
    RECT client;
    pView->GetClientRect(&client);
    IntersectRect(&expected, &expected, &client);

    platform::WinTestClearPaints();
    WorldRect to = moved;
    m_pShape->SetRectAtTime(&to, nullptr);
    Pump();
    const std::vector<RECT> paints = paintsOf(pView->GetSafeHwnd());
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(EqualRect(&paints[0], &expected))
        << paints[0].left << "," << paints[0].top << "," << paints[0].right << ","
        << paints[0].bottom << " expected " << expected.left << "," << expected.top << ","
        << expected.right << "," << expected.bottom;
    EXPECT_EQ(PixelAt(pView, centreOf(moved)), kShape);
    EXPECT_EQ(PixelAt(pView, centreOf(kShapeRect)), kBackground);
}

TEST_F(PageViewTest, EachPageViewShowsItsPage)
{
    // What each page shows of the slide: the slide itself at its place, the background or the
    // master page without the slide's content, or the slide's miniature somewhere on the page.
    enum Content { SlideItself, BackgroundOnly, Miniature };
    struct Case {
        const char* name;
        CRuntimeClass* pClass;
        Content content;
    };
    const Case cases[] = {
        {"slide", RUNTIME_CLASS(CSlideView), SlideItself},
        {"background", RUNTIME_CLASS(CBackgroundView), BackgroundOnly},
        {"master", RUNTIME_CLASS(CMasterView), BackgroundOnly},
        {"speakernotes", RUNTIME_CLASS(CSpeakerView), Miniature},
        {"handout", RUNTIME_CLASS(CHandoutView), Miniature},
    };
    for (const Case& c : cases) {
        auto* pView = dynamic_cast<CPageView*>(Show(c.pClass));
        ASSERT_NE(pView, nullptr) << c.name;
        SavePng(c.name);
        CPageFrame* pPage = pView->GetActivePage();
        if (!pPage)
            continue;
        const SIZE size = pView->GetPageSize();
        const WorldRect page{-size.cx / 2, size.cy / 2, size.cx / 2, -size.cy / 2};
        const RECT device = deviceRectOf(pView, page);
        // The page is drawn inside its rectangle, the desktop around it.
        EXPECT_NE(PixelAtDevice(pView, POINT{device.left + 3, device.top + 3}),
                  GetSysColor(COLOR_APPWORKSPACE))
            << c.name;
        EXPECT_EQ(PixelAtDevice(pView, POINT{device.left - 3, device.top + 3}),
                  GetSysColor(COLOR_APPWORKSPACE))
            << c.name;
        switch (c.content) {
        case SlideItself: EXPECT_EQ(PixelAt(pView, centreOf(kShapeRect)), kShape) << c.name; break;
        case BackgroundOnly: EXPECT_NE(PixelAt(pView, centreOf(kShapeRect)), kShape) << c.name; break;
        case Miniature: {
            // The slide's shape, smaller, within the page.
            const RECT found = colourBounds(pView, device, kShape);
            EXPECT_LT(found.left, found.right) << c.name << ": no shape in the miniature";
            const RECT shape = deviceRectOf(pView, kShapeRect);
            EXPECT_LT(found.right - found.left, shape.right - shape.left) << c.name;
            break;
        }
        }
    }
}

// A notes view opens on the page that holds the current slide, as the only selected page, even
// when the slides' pages were made (and selected on insertion) when the view opened.
TEST_F(PageViewTest, NotesViewsOpenOnThePageOfTheCurrentSlide)
{
    struct Case {
        CRuntimeClass* pClass;
        int nSlide;
        int nPage;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CSpeakerView), 0, 0},
        {RUNTIME_CLASS(CSpeakerView), 2, 2},
        {RUNTIME_CLASS(CHandoutView), 2, 0},
    };
    for (const Case& c : cases) {
        m_pDoc->SelectSlide(c.nSlide);
        auto* pView = dynamic_cast<CPageView*>(Show(c.pClass));
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(pView->GetCurrentPageIndex(), c.nPage) << c.pClass->m_lpszClassName << c.nSlide;
        CFrameSelection* pSelection = pView->GetPageGroup()->GetOwnSelection();
        ASSERT_NE(pSelection, nullptr);
        EXPECT_EQ(pSelection->GetChildCount(), 1) << c.pClass->m_lpszClassName << c.nSlide;
    }
}

// The notes views answer the document's layout page of their own page kind, and follow the
// document when it takes another one.
TEST_F(PageViewTest, NotesViewsAnswerTheLayoutPageOfTheirKind)
{
    struct Case {
        CRuntimeClass* pClass;
        CLayoutPageFrame* (CShowDoc::*getDefault)() const;
        // A function rather than a member pointer: gcc's vptr check misreads a call through a
        // pointer to a non-const member function and stops the sanitizer build here.
        void (*setDefault)(CShowDoc*, CLayoutPageFrame*);
        CGroupPageFrame* (CShowDoc::*getGroup)() const;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CHandoutView), &CShowDoc::GetDefaultHandoutLayout,
         [](CShowDoc* pDoc, CLayoutPageFrame* pLayout) { pDoc->SetDefaultHandoutLayout(pLayout); },
         &CShowDoc::GetHandoutLayoutGroup},
        {RUNTIME_CLASS(CSpeakerView), &CShowDoc::GetDefaultSpeakerNoteLayout,
         [](CShowDoc* pDoc, CLayoutPageFrame* pLayout) { pDoc->SetDefaultSpeakerNoteLayout(pLayout); },
         &CShowDoc::GetSpeakerNoteLayoutGroup},
    };
    for (const Case& c : cases) {
        const char* name = c.pClass->m_lpszClassName;
        auto* pView = dynamic_cast<CNoteView*>(Show(c.pClass));
        ASSERT_NE(pView, nullptr) << name;
        CLayoutPageFrame* pDefault = (m_pDoc->*c.getDefault)();
        ASSERT_NE(pDefault, nullptr) << name;
        EXPECT_EQ(pView->GetNotesLayoutGroup(), pDefault) << name;
        auto* pOther = static_cast<CLayoutPageFrame*>(pDefault->Clone());
        m_pDoc->AddFrameToGroup(pOther, (m_pDoc->*c.getGroup)(), nullptr);
        c.setDefault(m_pDoc, pOther);
        EXPECT_EQ(pView->GetNotesLayoutGroup(), pOther) << name;
        c.setDefault(m_pDoc, pDefault);
    }
    // The base of the notes views has no page kind of its own.
    auto* pBase = dynamic_cast<CNoteView*>(RUNTIME_CLASS(CNoteView)->CreateObject());
    ASSERT_NE(pBase, nullptr);
    EXPECT_EQ(pBase->GetNotesLayoutGroup(), nullptr);
    delete pBase;
}

TEST_F(PageViewTest, PageTurningCommandsFollowTheSlides)
{
    auto* pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetCurrentPageIndex(), 0);
    pView->SendMessage(WM_COMMAND, ID_PAGE_PREVIOUS, 0);
    EXPECT_EQ(pView->GetCurrentPageIndex(), 0);
    pView->SendMessage(WM_COMMAND, ID_PAGE_NEXT, 0);
    Pump();
    EXPECT_EQ(pView->GetCurrentPageIndex(), 1);
    EXPECT_EQ(pView->GetActivePage(), m_pDoc->GetSlide(1));
    EXPECT_NE(PixelAt(pView, centreOf(kShapeRect)), kShape) << "slide 2 is drawn";
    pView->SendMessage(WM_COMMAND, ID_PAGE_NEXT, 0);
    pView->SendMessage(WM_COMMAND, ID_PAGE_NEXT, 0);
    EXPECT_EQ(pView->GetCurrentPageIndex(), m_pDoc->GetSlideCount() - 1);
}

// Use as background: the selected shape becomes the background page's fill and leaves its
// children, as one undo step that undo takes back whole.
TEST_F(PageViewTest, UseAsBackgroundMakesTheSelectedShapeTheBackgroundsFill)
{
    CPageFrame* pBackground = m_pDoc->GetSlide(0)->GetBackground();
    ASSERT_NE(pBackground, nullptr);
    auto* pShape =
        new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeRect, kShapeRect));
    WorldRect at = kShapeRect;
    pShape->SetRectAtTime(&at, nullptr);
    pBackground->InsertChild(pShape, nullptr, 1);
    pShape->Release();
    auto* pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CBackgroundView)));
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(pView->GetActivePage(), pBackground);
    CDrawObjectFrame* pOldFill = pBackground->GetFillFrame();
    pView->GetSelection()->Select(pShape, 0, 0, 0);
    pView->SendMessage(WM_COMMAND, ID_USE_AS_BACKGROUND, 0);
    Pump();
    EXPECT_EQ(pBackground->GetFillFrame(), pShape);
    EXPECT_FALSE(pBackground->HasChild(pShape));
    pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    EXPECT_EQ(pBackground->GetFillFrame(), pOldFill);
    EXPECT_TRUE(pBackground->HasChild(pShape));
}

} // namespace
} // namespace viewtest

namespace viewtest {
namespace {

// Select All shows the handles around the active page's children in the background view as in
// the slide view.
TEST_F(PageViewTest, SelectAllShowsHandlesInTheBackgroundView)
{
    CPageFrame* pBackground = m_pDoc->GetSlide(0)->GetBackground();
    ASSERT_NE(pBackground, nullptr);
    AddFrame(pBackground, new CMiniDrawObject(CMiniDrawObject::ShapeRect, kShapeRect), kShapeRect);
    auto* pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CBackgroundView)));
    ASSERT_NE(pView, nullptr);
    pView->GetSelection()->DeselectAll(1);
    Pump();
    const std::vector<COLORREF> before = ClientPixels(pView);
    pView->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    Pump();
    SavePng("selected");
    EXPECT_GT(pView->GetSelection()->GetChildCount(), 0);
    const std::vector<COLORREF> shown = ClientPixels(pView);
    EXPECT_NE(shown, before);
    pView->Invalidate(TRUE);
    Pump();
    EXPECT_EQ(shown, ClientPixels(pView));
}

} // namespace
} // namespace viewtest

namespace viewtest {
namespace {

// How far two colours lie apart, summed over the components.
int colourDistance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

// The select tool's handles stand out from whatever lies under them, the mid-grey desktop
// round the page as much as the sheet, and going away gives the pixels back.
TEST_F(PageViewTest, TheSelectionHandlesShowOnTheSheetAndOnTheDesktop)
{
    auto* pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    const WorldRect page = pageRect(m_pDoc);
    const struct {
        const char* name;
        WorldRect rect;
    } cases[] = {
        {"a band along the page's top edge", {page.left, page.top, page.right, page.top - 80000}},
        {"a shape inside the page", kShapeRect},
    };
    for (const auto& c : cases) {
        CDrawObjectFrame* pFrame = AddFrame(m_pDoc->GetSlide(0), new CMiniDrawObject(CMiniDrawObject::ShapeRect, c.rect), c.rect);
        GiveFill(pFrame, kShape);
        CFrameSelection* pSelection = pView->GetSelection();
        pSelection->DeselectAll(1);
        pView->Invalidate(FALSE);
        Pump();
        std::vector<POINT> handles;
        std::vector<COLORREF> under;
        // A click on the frame selects it.
        POINT at = centreOf(c.rect);
        pView->LPtoDP(&at);
        pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        Pump();
        ASSERT_EQ(pSelection->GetChildCount(), 1) << c.name;
        ASSERT_TRUE(pSelection->HasMember(pFrame)) << c.name;
        auto* pSelect =
            dynamic_cast<WSelectTool*>(pView->GetEditorHost()->GetToolManager()->GetCurrentTool());
        ASSERT_NE(pSelect, nullptr) << c.name;
        ASSERT_TRUE(pSelect->IsFeedbackShown()) << c.name;
        std::vector<COLORREF> shown;
        for (int h = 1; h <= 8; ++h) {
            handles.push_back(pSelect->HandlePosition(h));
            shown.push_back(PixelAtDevice(pView, handles.back()));
        }
        pView->GetEditorHost()->GetToolManager()->ShowFeedback(pView->GetEditorHost(), 0);
        for (const POINT& p : handles)
            under.push_back(PixelAtDevice(pView, p));
        for (size_t h = 0; h < handles.size(); ++h)
            EXPECT_GE(colourDistance(shown[h], under[h]), 96)
                << c.name << ": handle " << h + 1 << " at " << handles[h].x << "," << handles[h].y << " shown " << std::hex << shown[h] << " over " << under[h];
        // What lies under the handles is the page and the desktop as painted.
        pView->Invalidate(FALSE);
        Pump();
        for (size_t h = 0; h < handles.size(); ++h)
            EXPECT_EQ(PixelAtDevice(pView, handles[h]), under[h]) << c.name << ": handle " << h + 1;
        pView->GetEditorHost()->GetToolManager()->ShowFeedback(pView->GetEditorHost(), 1);
        pSelection->DeselectAll(1);
        m_pDoc->GetSlide(0)->RemoveChild(pFrame);
        Pump();
    }
}

// Zoom to page after any other zoom gives back the first paint, pixel for pixel: the same scale,
// the same visible rectangle and the same scroll position, however the zoom left them.
TEST_F(PageViewTest, ZoomingBackToThePageGivesBackTheFirstPaint)
{
    auto* pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    const std::vector<COLORREF> first = ClientPixels(pView);
    const LONG nScale = pView->GetViewScale();
    const CPoint position = pView->GetDeviceScrollPosition();
    const WorldRect visible = pView->GetVisibleWorldRect();
    // The first paint shows the page grown by a fifth, to the world unit.
    const LONG w = m_pDoc->GetSlideFormat()->GetPageWidth() * 6 / 5;
    const LONG h = m_pDoc->GetSlideFormat()->GetPageHeight() * 6 / 5;
    EXPECT_EQ(visible.left, -w / 2);
    EXPECT_EQ(visible.top, h / 2);
    EXPECT_EQ(visible.right, w / 2);
    EXPECT_EQ(visible.bottom, -h / 2);
    const struct {
        const char* name;
        void (*zoom)(CPageView* pView);
    } cases[] = {
        {"zoomed onto the shape",
         [](CPageView* pView) {
             const RECT shape = deviceRectOf(pView, kShapeRect);
             pView->ZoomToRect(&shape);
         }},
        {"a click near the picture",
         [](CPageView* pView) {
             RECT click = deviceRectOf(pView, kPictureRect);
             click.right = click.left + 1;
             click.bottom = click.top + 1;
             pView->ZoomToRect(&click);
         }},
        {"actual size", [](CPageView* pView) { pView->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL_SIZE, 0); }},
        {"zoomed out", [](CPageView* pView) { pView->SendMessage(WM_COMMAND, ID_ZOOM_OUT, 0); }},
    };
    for (const auto& c : cases) {
        c.zoom(pView);
        Pump();
        ASSERT_NE(pView->GetViewScale(), nScale) << c.name;
        pView->SendMessage(WM_COMMAND, ID_ZOOM_TO_PAGE, 0);
        Pump();
        EXPECT_EQ(pView->GetViewScale(), nScale) << c.name;
        EXPECT_EQ(pView->GetDeviceScrollPosition().x, position.x) << c.name;
        EXPECT_EQ(pView->GetDeviceScrollPosition().y, position.y) << c.name;
        const WorldRect back = pView->GetVisibleWorldRect();
        EXPECT_TRUE(back.left == visible.left && back.top == visible.top &&
                    back.right == visible.right && back.bottom == visible.bottom)
            << c.name;
        const std::vector<COLORREF> pixels = ClientPixels(pView);
        ASSERT_EQ(pixels.size(), first.size()) << c.name;
        size_t nDiffer = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            nDiffer += pixels[i] != first[i];
        EXPECT_EQ(nDiffer, 0u) << c.name;
    }
}

} // namespace
} // namespace viewtest
