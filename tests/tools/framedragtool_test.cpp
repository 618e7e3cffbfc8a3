// Dragging frames by drag and drop in the page views: a Ctrl-drag pastes a moved copy, Escape
// and a lost capture end the drag with nothing changed and no outline left on the screen, and
// a drop on another window moves the frames there, centred on the drop point, each drop one
// undo step.
#include "tests/tools/pagetooltest.h"

#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/masterpageframe.h"
#include "document/slideframe.h"
#include "views/masterview.h"
#include "views/showtool.h"

#include <string>

namespace viewtest {
namespace {

class FrameDragTest : public PageToolTest {
protected:
    void TearDown() override
    {
        if (m_pOtherFrame && ::IsWindow(m_hOtherFrame))
            m_pOtherFrame->DestroyWindow();
        Pump();
        delete m_pOtherDoc;
        PageToolTest::TearDown();
    }
    // A second slide view beside the first, of the same presentation or of a new one with
    // one empty slide.
    CPageView* ShowSecond(bool bSameDocument, CRuntimeClass* pViewClass = RUNTIME_CLASS(CSlideView))
    {
        CShowDoc* pDoc = m_pDoc;
        if (!bSameDocument) {
            m_pOtherDoc = new CShowDoc;
            m_pOtherDoc->m_bAutoDelete = FALSE;
            if (!m_pOtherDoc->OnNewDocument())
                return nullptr;
            if (m_pOtherDoc->GetSlideCount() == 0)
                m_pOtherDoc->AddFrameToGroup(new CSlideFrame, m_pOtherDoc->GetSlideGroup(), nullptr);
            m_pOtherDoc->SelectSlide(0);
            pDoc = m_pOtherDoc;
        }
        m_pOtherFrame = OpenFrame(pDoc, pViewClass, RECT{640, 0, 1024, 480});
        if (!m_pOtherFrame)
            return nullptr;
        m_hOtherFrame = m_pOtherFrame->GetSafeHwnd();
        Pump();
        return dynamic_cast<CPageView*>(m_pOtherFrame->GetActiveView());
    }
    // Presses on the shape, drags it by (dx, dy) pixels with Control going down after the
    // drag began, and releases; the whole gesture is handled at once.
    void ctrlDrag(int dx, int dy)
    {
        PassDoubleClickTime();
        const POINT from = shapeCentre();
        MousePress(m_hView, from.x, from.y);
        MouseMoveTo(m_hView, from.x + 20, from.y + 20);
        platform::WinInjectKey(VK_CONTROL, true);
        MouseMoveTo(m_hView, from.x + dx, from.y + dy);
        MouseRelease(m_hView, from.x + dx, from.y + dy);
        platform::WinInjectKey(VK_CONTROL, false);
        Pump();
    }
    bool onlyTheModeToolIsLeft()
    {
        return m_pView->GetCurrentTool() == m_pView->GetBaseTool() &&
               GetCurrentToolType(m_pView) == ToolPageSelect;
    }

    CShowDoc* m_pOtherDoc = nullptr;
    CFrameWnd* m_pOtherFrame = nullptr;
    HWND m_hOtherFrame = nullptr;
};

struct CopyCase {
    const char* name;
    int dx;
    int dy;
};

TEST_F(FrameDragTest, AControlDragPastesACopyMovedByTheDragAsOneUndoStep)
{
    for (const CopyCase& c : {CopyCase{"moved copy", 40, -30}, CopyCase{"copy in place", 0, 0}}) {
        selectShape();
        const int nCount = m_pSlide->GetChildCount();
        const WorldRect old = rectOf(m_pShape);
        const std::vector<BYTE> before = storedBytes();
        ctrlDrag(c.dx, c.dy);
        ASSERT_EQ(m_pSlide->GetChildCount(), nCount + 1) << c.name;
        EXPECT_EQ(rectOf(m_pShape).left, old.left) << c.name << ": the original stays";
        CFrame* pCopy = m_pSlide->GetChildAt(nCount);
        ASSERT_NE(pCopy, m_pShape);
        const WorldRect copy = rectOf(pCopy);
        const LONG nOffsetX = world(POINT{c.dx, 0}).x - world(POINT{0, 0}).x;
        const LONG nOffsetY = world(POINT{0, c.dy}).y - world(POINT{0, 0}).y;
        EXPECT_LE(std::abs(copy.left - old.left - nOffsetX), pixel()) << c.name;
        EXPECT_LE(std::abs(copy.top - old.top - nOffsetY), pixel()) << c.name;
        EXPECT_EQ(copy.right - copy.left, old.right - old.left) << c.name;
        EXPECT_TRUE(onlyTheModeToolIsLeft()) << c.name;
        expectUndoRedo(before, c.name);
        command(ID_EDIT_UNDO);
        EXPECT_EQ(m_pSlide->GetChildCount(), nCount) << c.name;
    }
}

TEST_F(FrameDragTest, EscapeEndsTheDragWithNothingMovedAndNoOutlineLeft)
{
    selectShape();
    const std::vector<BYTE> before = storedBytes();
    const std::vector<COLORREF> screen = pixels();
    const LONG nUndo = CurrentUndoName(m_pDoc);
    PassDoubleClickTime();
    const POINT from = shapeCentre();
    MousePress(m_hView, from.x, from.y);
    MouseMoveTo(m_hView, from.x + 30, from.y + 20);
    MouseMoveTo(m_hView, from.x + 60, from.y + 40);
    platform::WinInjectKey(VK_ESCAPE, true);
    platform::WinInjectKey(VK_ESCAPE, false);
    Pump();
    EXPECT_EQ(pixels(), screen);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(onlyTheModeToolIsLeft());
    MouseRelease(m_hView, from.x + 60, from.y + 40);
    Pump();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(CurrentUndoName(m_pDoc), nUndo);
    EXPECT_EQ(pixels(), screen);
}

HWND g_hCaptureThief = nullptr;

void CALLBACK stealCapture(HWND hWnd, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(hWnd, nId);
    ::SetCapture(g_hCaptureThief);
}

TEST_F(FrameDragTest, ALostCaptureEndsTheDragWithNothingMovedAndNoOutlineLeft)
{
    selectShape();
    const std::vector<BYTE> before = storedBytes();
    const std::vector<COLORREF> screen = pixels();
    PassDoubleClickTime();
    const POINT from = shapeCentre();
    MousePress(m_hView, from.x, from.y);
    MouseMoveTo(m_hView, from.x + 30, from.y + 20);
    MouseMoveTo(m_hView, from.x + 60, from.y + 40);
    // While the drag waits for more input, another window takes the mouse.
    g_hCaptureThief = m_pFrame->GetSafeHwnd();
    ::SetTimer(m_hView, 4711, 50, &stealCapture);
    Pump();
    EXPECT_EQ(::GetCapture(), g_hCaptureThief);
    EXPECT_EQ(pixels(), screen);
    EXPECT_TRUE(onlyTheModeToolIsLeft());
    ::ReleaseCapture();
    MouseRelease(m_hView, from.x + 60, from.y + 40);
    Pump();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(pixels(), screen);
}

struct OtherWindowCase {
    const char* name;
    bool bSameDocument;
};

class FrameDropTest : public FrameDragTest, public ::testing::WithParamInterface<OtherWindowCase> {};

TEST_P(FrameDropTest, ADropOnAnotherWindowMovesTheFramesThereCentredOnTheDropPoint)
{
    const OtherWindowCase& c = GetParam();
    ASSERT_GE(::GetSystemMetrics(SM_CXSCREEN), 1024);
    CPageView* pOther = ShowSecond(c.bSameDocument);
    ASSERT_NE(pOther, nullptr);
    CShowDoc* pOtherDoc = pOther->GetDocument();
    CPageFrame* pOtherPage = pOther->GetActivePage();
    ASSERT_NE(pOtherPage, nullptr);
    // The other view shows the first slide too when it is of the same presentation; the drop
    // then goes to the slide the frames come from.
    selectShape();
    const int nHere = m_pSlide->GetChildCount();
    const int nThere = pOtherPage->GetChildCount();
    const WorldRect old = rectOf(m_pShape);
    const std::vector<BYTE> before = storedBytes();

    RECT client{0, 0, 0, 0};
    pOther->GetClientRect(&client);
    POINT drop{client.right / 2 + 40, client.bottom / 2 - 30};
    POINT dropScreen = drop;
    pOther->ClientToScreen(&dropScreen);
    POINT dropInView = dropScreen;
    m_pView->ScreenToClient(&dropInView);
    drag({shapeCentre(), {shapeCentre().x + 30, shapeCentre().y}, dropInView});

    POINT centreWanted = drop;
    pOther->DPtoLP(&centreWanted);
    CFrame* pDropped = pOtherPage->GetChildAt(pOtherPage->GetChildCount() - 1);
    ASSERT_NE(pDropped, nullptr);
    ASSERT_NE(pDropped, static_cast<CFrame*>(m_pShape));
    const WorldRect placed = rectOf(pDropped);
    EXPECT_LE(std::abs((placed.left + placed.right) / 2 - centreWanted.x), pixel()) << c.name;
    EXPECT_LE(std::abs((placed.top + placed.bottom) / 2 - centreWanted.y), pixel()) << c.name;
    EXPECT_EQ(placed.right - placed.left, old.right - old.left) << c.name;
    EXPECT_EQ(m_pShape->GetParent(), nullptr) << c.name << ": moved away from here";
    EXPECT_TRUE(onlyTheModeToolIsLeft());
    if (c.bSameDocument) {
        EXPECT_EQ(m_pSlide->GetChildCount(), nHere) << c.name;
        // The paste there and the removal here are one step.
        command(ID_EDIT_UNDO);
        EXPECT_EQ(storedBytes(), before) << c.name;
    } else {
        EXPECT_EQ(m_pSlide->GetChildCount(), nHere - 1) << c.name;
        EXPECT_EQ(pOtherPage->GetChildCount(), nThere + 1) << c.name;
        command(ID_EDIT_UNDO);
        EXPECT_EQ(storedBytes(), before) << c.name;
        pOtherDoc->Undo(pOther);
        EXPECT_EQ(pOtherPage->GetChildCount(), nThere) << c.name;
    }
}

TEST_F(FrameDragTest, AMoveOntoAMasterInAnotherWindowPlacesNothingAndLosesNothing)
{
    auto* pFirstMaster = new CMasterPageFrame;
    pFirstMaster->SetTemplateId(CMasterView::kFirstMasterId);
    m_pDoc->AddFrameToGroup(pFirstMaster, m_pDoc->GetMasterGroup(), nullptr);
    CPageView* pOther = ShowSecond(true, RUNTIME_CLASS(CMasterView));
    ASSERT_NE(pOther, nullptr);
    CPageFrame* pMaster = pOther->GetActivePage();
    ASSERT_NE(pMaster, nullptr);
    ASSERT_TRUE(pMaster->IsKind(KindMasterPageFrame));
    selectShape();
    const int nThere = pMaster->GetChildCount();
    const std::vector<BYTE> before = storedBytes();
    RECT client{0, 0, 0, 0};
    pOther->GetClientRect(&client);
    POINT drop{client.right / 2, client.bottom / 2};
    pOther->ClientToScreen(&drop);
    m_pView->ScreenToClient(&drop);
    drag({shapeCentre(), {shapeCentre().x + 30, shapeCentre().y}, drop});
    EXPECT_EQ(pMaster->GetChildCount(), nThere);
    EXPECT_EQ(storedBytes(), before) << "the shape stays where it was";
    EXPECT_NE(m_pShape->GetParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameDropTest,
                         ::testing::Values(OtherWindowCase{"OtherPresentation", false},
                                           OtherWindowCase{"SamePresentation", true}),
                         [](const ::testing::TestParamInfo<OtherWindowCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace viewtest
