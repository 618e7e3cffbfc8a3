// The thumbnail generator: bitmap sizes, pixels of a rendered page with its background and a
// thumbnail child, and the scheduling of one page per call through WM_USER.
#include "document/thumbnailframe.h"
#include "document/thumbnailgenerator.h"
#include "objects/bitmapobject.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/window.h"
#include "tests/document/doctestobjects.h"
#include "tests/document/thumbnailtest.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Places a picture that keeps the rectangle (not the shown page's aspect ratio).
void Place(CThumbnailFrame* pFrame, const WorldRect& rect)
{
    pFrame->SetKeepAspect(0);
    pFrame->SetRectAtTime(&rect, nullptr);
}

} // namespace

TEST(ThumbnailGenerator, TheLongerSideIsAHundredPixels)
{
    struct Case {
        SIZE page;
        SIZE bitmap;
    };
    const Case cases[] = {
        {{2540000, 1905000}, {100, 75}},
        {{1905000, 2540000}, {75, 100}},
        {{2540000, 2540000}, {100, 100}},
        {{2159000, 2794000}, {77, 100}},
    };
    for (const Case& c : cases) {
        SIZE size = CThumbnailGenerator::GetBitmapSize(c.page);
        EXPECT_EQ(size.cx, c.bitmap.cx) << c.page.cx << " x " << c.page.cy;
        EXPECT_EQ(size.cy, c.bitmap.cy) << c.page.cx << " x " << c.page.cy;
    }
}

TEST(ThumbnailGenerator, APageRendersItsBackgroundThenItsChildren)
{
    CPageFrame* pBackground = NewPageWithFormat(kLandscape);
    GiveSolidThumbnail(pBackground, kBlue);
    CPageFrame* pShown = NewPageWithFormat(kLandscape);
    GiveSolidThumbnail(pShown, kRed);
    CPageFrame* pPage = NewPageWithFormat(kLandscape);
    pPage->SetBackground(pBackground);
    // A quick thumbnail over the page's right half, from the centre line to x = 1000000.
    CThumbnailFrame* pPicture = AdoptChild(pPage, new CThumbnailFrame(pShown, 1));
    Place(pPicture, WorldRect{0, 500000, 1000000, -500000});
    ASSERT_TRUE(pPage->IsThumbnailDirty());

    ASSERT_EQ(CThumbnailGenerator::RenderPage(pPage, kLandscape), 1);
    ASSERT_NE(pPage->GetThumbnail(), nullptr);
    EXPECT_FALSE(pPage->IsThumbnailDirty());
    SIZE size = pPage->GetThumbnail()->GetSize();
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 75);
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    // Device x = 50 + world x / 25400, y = 37.5 - world y / 25400: the picture covers columns
    // 50 to 88 and rows 17 to 56 with its outline.
    const Probe probes[] = {
        {2, 2, kBlue},   {97, 72, kBlue}, {30, 37, kBlue}, // the background
        {70, 38, kRed},  {55, 25, kRed},  {85, 50, kRed},  // inside the picture
        {50, 38, kBlack}, {70, 17, kBlack}, {70, 56, kBlack}, {88, 38, kBlack}, // edges
        {95, 38, kBlue},  {70, 10, kBlue},  {70, 60, kBlue}, // around it
    };
    for (const Probe& p : probes)
        EXPECT_EQ(ThumbnailPixel(pPage, p.x, p.y), p.colour) << p.x << ", " << p.y;

    pPage->Release();
    pShown->Release();
    pBackground->Release();
}

TEST(ThumbnailGenerator, ADirtyBackgroundIsRenderedFirstAndStretchedUnderThePage)
{
    CPageFrame* pShown = NewPageWithFormat(kLandscape);
    GiveSolidThumbnail(pShown, kRed);
    CPageFrame* pBackground = NewPageWithFormat(kLandscape);
    CThumbnailFrame* pWhole = AdoptChild(pBackground, new CThumbnailFrame(pShown, 1));
    Place(pWhole, WorldRect{-1270000, 952500, 1270000, -952500});
    CPageFrame* pPage = NewPageWithFormat(kLandscape);
    pPage->SetBackground(pBackground);
    ASSERT_TRUE(pBackground->IsThumbnailDirty());

    ASSERT_EQ(CThumbnailGenerator::RenderPage(pPage, kLandscape), 1);
    EXPECT_FALSE(pBackground->IsThumbnailDirty());
    ASSERT_NE(pBackground->GetThumbnail(), nullptr);
    EXPECT_EQ(ThumbnailPixel(pBackground, 50, 37), kRed);
    EXPECT_EQ(ThumbnailPixel(pPage, 50, 37), kRed);
    EXPECT_EQ(ThumbnailPixel(pPage, 20, 60), kRed);

    pPage->Release();
    pBackground->Release();
    pShown->Release();
}

TEST(ThumbnailGenerator, AQuickPictureOfAPageWithoutThumbnailIsACross)
{
    CPageFrame* pShown = NewPageWithFormat(kLandscape);
    CPageFrame* pPage = NewPageWithFormat(kLandscape);
    CThumbnailFrame* pPicture = AdoptChild(pPage, new CThumbnailFrame(pShown, 1));
    Place(pPicture, WorldRect{-1270000, 952500, 1270000, -952500});
    ASSERT_EQ(CThumbnailGenerator::RenderPage(pPage, kLandscape), 1);
    // Both diagonals of the 100 x 75 bitmap (slope 3/4) and nothing between them.
    EXPECT_EQ(ThumbnailPixel(pPage, 20, 15), kBlack);
    EXPECT_EQ(ThumbnailPixel(pPage, 20, 60), kBlack);
    EXPECT_EQ(ThumbnailPixel(pPage, 40, 10), kWhite);
    EXPECT_EQ(ThumbnailPixel(pPage, 10, 37), kWhite);
    pPage->Release();
    pShown->Release();
}

TEST(ThumbnailGenerator, FullDrawingMapsTheShownPageOntoTheFrame)
{
    // Thumbnails render through the output pipeline.
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    // The shown page holds a quick picture of a red page over its left half.
    CPageFrame* pRed = NewPageWithFormat(kLandscape);
    GiveSolidThumbnail(pRed, kRed);
    CPageFrame* pShown = NewPageWithFormat(kLandscape);
    CThumbnailFrame* pHalf = AdoptChild(pShown, new CThumbnailFrame(pRed, 1));
    Place(pHalf, WorldRect{-1270000, 952500, 0, -952500});
    // The page shows it fully drawn over its left half.
    CPageFrame* pPage = NewPageWithFormat(kLandscape);
    CPageThumbnailFrame* pPicture = AdoptChild(pPage, new CPageThumbnailFrame(pShown, 0));
    Place(pPicture, WorldRect{-1270000, 952500, 0, -952500});

    ASSERT_EQ(CThumbnailGenerator::RenderPage(pPage, kLandscape), 1);
    // The red quarter of the page's width: x 0..25; the rest of the picture stays white.
    EXPECT_EQ(ThumbnailPixel(pPage, 12, 37), kRed);
    EXPECT_EQ(ThumbnailPixel(pPage, 37, 37), kWhite);
    EXPECT_EQ(ThumbnailPixel(pPage, 75, 37), kWhite);
    // The pipeline's outline around the picture.
    EXPECT_EQ(ThumbnailPixel(pPage, 0, 37), kBlack);

    pPage->Release();
    pShown->Release();
    pRed->Release();
}

// ---------------------------------------------------------------------------------------------
// Scheduling

namespace {

struct Scheduling {
    CThumbnailGenerator generator;
    CGroupFrame* pGroup = nullptr;
    int nCalls = 0;
    int nPosted = 0;
};
Scheduling* g_pScheduling = nullptr;

LRESULT CALLBACK generatorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER && g_pScheduling) {
        ++g_pScheduling->nPosted;
        ++g_pScheduling->nCalls;
        g_pScheduling->generator.GenerateNext(hwnd, g_pScheduling->pGroup, kLandscape, 0, -1);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class GeneratorScheduling : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        static bool bRegistered = false;
        if (!bRegistered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = generatorProc;
            wc.lpszClassName = "ThumbnailRequester";
            ASSERT_TRUE(RegisterClass(&wc));
            bRegistered = true;
        }
        m_hwnd = CreateWindowEx(0, "ThumbnailRequester", "", WS_OVERLAPPED, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hwnd, nullptr);
        m_state.pGroup = new TestGroupFrame;
        for (int i = 0; i < 5; ++i)
            m_pages.push_back(AdoptChild(m_state.pGroup, NewPageWithFormat(kLandscape)));
        g_pScheduling = &m_state;
    }
    void TearDown() override
    {
        g_pScheduling = nullptr;
        DestroyWindow(m_hwnd);
        platform::WinPumpMessages();
        m_state.pGroup->Release();
        platform::ClockUseReal();
    }

    HWND m_hwnd = nullptr;
    Scheduling m_state;
    std::vector<CPageFrame*> m_pages;
};

} // namespace

TEST_F(GeneratorScheduling, FivePagesAreRenderedInFiveCallsAndTheFifthPostsNothing)
{
    ++m_state.nCalls;
    EXPECT_EQ(m_state.generator.GenerateNext(m_hwnd, m_state.pGroup, kLandscape, 0, -1), 1);
    platform::WinPumpMessages();
    EXPECT_EQ(m_state.nCalls, 5);
    EXPECT_EQ(m_state.nPosted, 4);
    for (CPageFrame* pPage : m_pages) {
        EXPECT_FALSE(pPage->IsThumbnailDirty());
        EXPECT_NE(pPage->GetThumbnail(), nullptr);
    }
    // Nothing is left in the queue.
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, m_hwnd, 0, 0, PM_NOREMOVE));
}

TEST_F(GeneratorScheduling, ACleanPageIsSkippedButTheIndexAdvances)
{
    m_pages[0]->SetThumbnailDirty(0);
    EXPECT_EQ(m_state.generator.GenerateNext(nullptr, m_state.pGroup, kLandscape, 0, -1), 0);
    EXPECT_EQ(m_pages[0]->GetThumbnail(), nullptr);
    EXPECT_EQ(m_state.generator.GetNextIndex(), 1);
    EXPECT_EQ(m_state.generator.GenerateNext(nullptr, m_state.pGroup, kLandscape, 0, -1), 1);
    EXPECT_FALSE(m_pages[1]->IsThumbnailDirty());
}

TEST_F(GeneratorScheduling, ARangeWrapsBackToItsFirstPage)
{
    CThumbnailGenerator& generator = m_state.generator;
    EXPECT_EQ(generator.GenerateNext(nullptr, m_state.pGroup, kLandscape, 1, 2), 1);
    EXPECT_EQ(generator.GenerateNext(nullptr, m_state.pGroup, kLandscape, 1, 2), 1);
    EXPECT_FALSE(m_pages[1]->IsThumbnailDirty());
    EXPECT_FALSE(m_pages[2]->IsThumbnailDirty());
    EXPECT_TRUE(m_pages[3]->IsThumbnailDirty());
    // Past the range's end the generator starts again at its first page.
    m_pages[1]->SetThumbnailDirty(1);
    EXPECT_EQ(generator.GenerateNext(nullptr, m_state.pGroup, kLandscape, 1, 2), 1);
    EXPECT_FALSE(m_pages[1]->IsThumbnailDirty());
    EXPECT_TRUE(m_pages[0]->IsThumbnailDirty());
    // Without a group nothing happens.
    EXPECT_EQ(generator.GenerateNext(nullptr, nullptr, kLandscape, 0, -1), 0);
}

TEST_F(GeneratorScheduling, StoringAThumbnailNotifiesThePicturesOfThePage)
{
    CThumbnailFrame* pPicture = new CThumbnailFrame(m_pages[0], 1);
    NoticeRecorder* pRecorder = new NoticeRecorder;
    pPicture->AddObserver(pRecorder);
    EXPECT_EQ(m_state.generator.GenerateNext(nullptr, m_state.pGroup, kLandscape, 0, -1), 1);
    bool bFromPicture = false;
    for (const DocNotice& notice : pRecorder->m_notices)
        bFromPicture = bFromPicture || notice.pSender == pPicture;
    EXPECT_TRUE(bFromPicture);
    pPicture->RemoveObserver(pRecorder);
    pPicture->Release();
    pRecorder->Release();
}
