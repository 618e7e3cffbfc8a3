// The layout views on the headless display: the handout and speaker-notes layouts drawn in a
// child frame at the zoom of the view, the drawing, clipboard and insertion commands disabled,
// commands answered with a message, and deleting keeping the placeholders (and a master's
// frames).
#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/pageformat.h"
#include "objects/minidrawobject.h"
#include "platform/framework/app.h"
#include "platform/framework/cmdtarget.h"
#include "platform/window/testhooks.h"
#include "views/layoutview.h"
#include "views/masterview.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace viewtest {
namespace {

// Where the page views' mapping puts a world point: the desktop's top-left corner (32 inches
// square around the page) at the scroll origin, the view scale in world units per inch.
POINT mappedDevice(CPageView* pView, POINT world)
{
    HDC hdc = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(hdc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(nullptr, hdc);
    const CPoint scroll = pView->GetDeviceScrollPosition();
    const double scale = pView->GetViewScale();
    return POINT{static_cast<LONG>(std::floor((world.x + 4064000.0) * dpiX / scale + 0.5)) - scroll.x,
                 static_cast<LONG>(std::floor((4064000.0 - world.y) * dpiY / scale + 0.5)) - scroll.y};
}

class LayoutViewTest : public ViewTest {
protected:
    // The document's handout layout takes a background of the fixture's blue.
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pLayout = m_pDoc->GetDefaultHandoutLayout();
        ASSERT_NE(m_pLayout, nullptr);
        const WorldRect unit = {0, 1000, 1000, 0};
        auto* pFill = new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeRect, unit));
        GiveFill(pFill, kBackground);
        m_pLayout->SetFillFrame(pFill);
        pFill->Release();
    }
    // The layout's first slide-picture placeholder and its rectangle.
    CFrame* Placeholder(WorldRect* pRect)
    {
        for (int i = 0; i < m_pLayout->GetChildCount(); ++i) {
            CFrame* pFrame = m_pLayout->GetChildAt(i);
            if (pFrame && std::strcmp(pFrame->GetRuntimeClass()->m_lpszClassName, "CPageThumbnailFrame") == 0) {
                pFrame->GetRectAtTime(pRect, nullptr);
                return pFrame;
            }
        }
        return nullptr;
    }
    // The page, its background and the first placeholder's outline where the mapping puts them.
    void ExpectDrawnAtTheZoom(CPageView* pView, const char* step)
    {
        const SIZE page = pView->GetPageSize();
        WorldRect rect;
        ASSERT_NE(Placeholder(&rect), nullptr);
        // Inside the page, clear of the placeholders: the background.
        const POINT inside{-page.cx / 2 + 50000, page.cy / 2 - 50000};
        EXPECT_EQ(PixelAtDevice(pView, mappedDevice(pView, inside)), kBackground) << step;
        // Outside the page, on the desktop: no background.
        const POINT outside{-page.cx / 2 - 100000, 0};
        EXPECT_NE(PixelAtDevice(pView, mappedDevice(pView, outside)), kBackground) << step;
        // The placeholder's left edge is drawn at its mapped place (within a pixel: the outline
        // is one pixel wide) and the background shows just outside it.
        const POINT edge = mappedDevice(pView, POINT{rect.left, (rect.top + rect.bottom) / 2});
        bool bOutline = false;
        for (int dx = -1; dx <= 1; ++dx)
            bOutline = bOutline || PixelAtDevice(pView, POINT{edge.x + dx, edge.y}) != kBackground;
        EXPECT_TRUE(bOutline) << step;
        EXPECT_EQ(PixelAtDevice(pView, POINT{edge.x - 4, edge.y}), kBackground) << step;
    }

    CLayoutPageFrame* m_pLayout = nullptr;
};

TEST_F(LayoutViewTest, TheHandoutLayoutIsDrawnWhereTheZoomPutsIt)
{
    auto* pView = dynamic_cast<CHandoutLayoutView*>(Show(RUNTIME_CLASS(CHandoutLayoutView)));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetActivePage(), m_pLayout);
    EXPECT_EQ(pView->GetPageFormat(), m_pDoc->GetHandoutFormat());
    EXPECT_EQ(pView->GetGuidelines(), m_pDoc->GetHandoutGuidelines());
    SavePng("page");
    ExpectDrawnAtTheZoom(pView, "zoomed to the page");

    pView->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL_SIZE, 0);
    Pump();
    // Scrolled so that the layout's top-left corner is in the window.
    WorldRect rect;
    Placeholder(&rect);
    const SIZE page = pView->GetPageSize();
    POINT corner{-page.cx / 2, page.cy / 2};
    pView->LPtoDP(&corner);
    const CPoint scroll = pView->GetDeviceScrollPosition();
    pView->ScrollToPosition(CPoint(scroll.x + corner.x - 20, scroll.y + corner.y - 20));
    Pump();
    SavePng("actual");
    EXPECT_EQ(pView->GetViewScale(), 254000);
    ExpectDrawnAtTheZoom(pView, "actual size");
}

TEST_F(LayoutViewTest, TheSpeakerNotesLayoutShowsItsOwnPage)
{
    auto* pView = dynamic_cast<CSpeakerNoteLayoutView*>(Show(RUNTIME_CLASS(CSpeakerNoteLayoutView)));
    ASSERT_NE(pView, nullptr);
    SavePng("notes");
    EXPECT_EQ(pView->GetActivePage(), m_pDoc->GetDefaultSpeakerNoteLayout());
    EXPECT_EQ(pView->GetPageFormat(), m_pDoc->GetSpeakerNoteFormat());
    EXPECT_EQ(pView->GetGuidelines(), m_pDoc->GetSpeakerNoteGuidelines());
    EXPECT_EQ(pView->GetSlideLayoutGroup(), m_pDoc->GetSpeakerNoteLayoutGroup());
    // The sheet is on the screen: white at the page's centre unless a placeholder covers it.
    const SIZE page = pView->GetPageSize();
    EXPECT_EQ(PixelAtDevice(pView, mappedDevice(pView, POINT{-page.cx / 2 + 30000, -page.cy / 2 + 30000})),
              kWhite);
}

TEST_F(LayoutViewTest, TheSlideLayoutViewFollowsTheCurrentSlide)
{
    auto* pView = dynamic_cast<CSlideLayoutView*>(Show(RUNTIME_CLASS(CSlideLayoutView)));
    ASSERT_NE(pView, nullptr);
    CPageFrame* pSlide = m_pDoc->GetCurrentSlide();
    CPageFrame* pExpected = pSlide && pSlide->GetLayout() ? pSlide->GetLayout() : m_pDoc->GetDefaultSlideLayout();
    EXPECT_EQ(pView->GetActivePage(), pExpected);
    EXPECT_EQ(pView->GetPageFormat(), m_pDoc->GetSlideFormat());
    EXPECT_EQ(pView->GetPageGroup(), nullptr);
    EXPECT_EQ(pView->GetCurrentPageIndex(), -1);
}

// A command update as the framework makes it, answering whether the command is enabled.
class ProbeCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    BOOL enabled = TRUE;
};

BOOL isEnabled(CView* pView, UINT nId)
{
    ProbeCmdUI ui;
    ui.m_nID = nId;
    ui.DoUpdate(pView, FALSE);
    return ui.enabled;
}

TEST_F(LayoutViewTest, DrawingClipboardAndInsertionCommandsAreDisabled)
{
    auto* pView = dynamic_cast<CLayoutView*>(Show(RUNTIME_CLASS(CHandoutLayoutView)));
    ASSERT_NE(pView, nullptr);
    const UINT disabled[] = {53414, 53415, 152,   32854, 32886, 32888, 32889, 32891, 32892, 32913, 32902,
                             32903, 32904, 32981, 32982, 32983, 61225, 32828, 33017, 57856, 33003, 33080,
                             57634, 57635, 57637, 57639, 32862, 33125, 33178, 33190, 33201};
    for (UINT nId : disabled)
        EXPECT_FALSE(isEnabled(pView, nId)) << nId;
    // Selecting all placeholders stays possible.
    EXPECT_TRUE(isEnabled(pView, ID_EDIT_SELECT_ALL));
}

// The commands that only say they are not available where they are: the layouts' and masters'
// property and effect commands, the slide view's and every view's new-background choices that
// are not offered. Each shows the message once and changes nothing.
TEST_F(LayoutViewTest, CommandsThatOnlySayTheyAreNotAvailableHere)
{
    struct Case {
        const char* name;
        CRuntimeClass* pClass;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"handout layout", RUNTIME_CLASS(CHandoutLayoutView), {32879, 32979, 33073, 33074, 33075}},
        {"master", RUNTIME_CLASS(CMasterView), {32879, 32979, 33073, 33074, 33075}},
        {"slide", RUNTIME_CLASS(CSlideView), {33103, 33113, 33119}},
    };
    CString text;
    AfxLoadString(IDS_NOT_AVAILABLE, text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShowView* pView = Show(c.pClass);
        ASSERT_NE(pView, nullptr);
        const int nBefore = m_pLayout->GetChildCount();
        const int nSlides = m_pDoc->GetSlideCount();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        for (UINT nId : c.commands) {
            EXPECT_TRUE(isEnabled(pView, nId)) << nId;
            pView->SendMessage(WM_COMMAND, nId, 0);
        }
        ASSERT_EQ(platform::WinTestMessageBoxes().size(), c.commands.size());
        for (const auto& box : platform::WinTestMessageBoxes()) {
            EXPECT_EQ(box.text, std::string(static_cast<LPCSTR>(text)));
            EXPECT_EQ(box.type & 0xF, static_cast<UINT>(MB_OK));
        }
        EXPECT_EQ(m_pLayout->GetChildCount(), nBefore);
        EXPECT_EQ(m_pDoc->GetSlideCount(), nSlides);
    }
}

// Deleting in the views of pages whose frames stay (a layout, a master) keeps the frame on its
// page with a user mark of 0, in a delete step that undo takes back.
TEST_F(LayoutViewTest, DeletingKeepsTheFrameOnItsPageWithItsMarkCleared)
{
    struct Case {
        const char* name;
        CRuntimeClass* pClass;
    };
    const Case cases[] = {
        {"handout layout", RUNTIME_CLASS(CHandoutLayoutView)},
        {"master", RUNTIME_CLASS(CMasterView)},
    };
    // The master view's page: the first master, holding one shape.
    auto* pMaster = new CMasterPageFrame;
    pMaster->SetTemplateId(CMasterView::kFirstMasterId);
    const WorldRect unit = {0, 1000, 1000, 0};
    auto* pShape = new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeRect, unit));
    WorldRect at = kShapeRect;
    pShape->SetRectAtTime(&at, nullptr);
    pMaster->InsertChild(pShape, nullptr, 1);
    pShape->Release();
    m_pDoc->AddFrameToGroup(pMaster, m_pDoc->GetMasterGroup(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pView = dynamic_cast<CPageView*>(Show(c.pClass));
        ASSERT_NE(pView, nullptr);
        CPageFrame* pPage = pView->GetActivePage();
        ASSERT_NE(pPage, nullptr);
        WorldRect rect;
        CFrame* pFrame = pPage == m_pLayout ? Placeholder(&rect) : pPage->GetChildAt(0);
        ASSERT_NE(pFrame, nullptr);
        ASSERT_NE(pFrame->GetOptionFlag(), 0);
        const int nBefore = pPage->GetChildCount();
        CFrameSelection* pSelection = pView->GetSelection();
        ASSERT_NE(pSelection, nullptr);
        pSelection->Select(pFrame, 1, 0, 1);
        pSelection->EndChange();
        ASSERT_TRUE(pSelection->HasMember(pFrame));
        pView->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
        Pump();
        EXPECT_EQ(pPage->GetChildCount(), nBefore);
        EXPECT_TRUE(pPage->HasChild(pFrame));
        EXPECT_EQ(pFrame->GetOptionFlag(), 0);
        EXPECT_EQ(pSelection->GetChildCount(), 0);
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_DELETE);
        pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        Pump();
        EXPECT_NE(pFrame->GetOptionFlag(), 0);
        // The next and previous page commands find no handler here.
        EXPECT_FALSE(pView->OnCmdMsg(ID_PAGE_NEXT, CN_COMMAND, nullptr, nullptr));
    }
}

} // namespace
} // namespace viewtest
