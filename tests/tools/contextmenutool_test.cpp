// The context-menu tool on a headless slide view: the popup chosen by the view and the picked
// frame, the items greyed, and a right click (its popup closed with Escape) that selects the
// frame under the pointer, keeps a selection it belongs to and clears the selection over empty
// space, leaving no capture.
#include "tests/tools/pagetooltest.h"

#include "foundation/res.h"
#include "objects/objectkind.h"
#include "platform/framework/app.h"
#include "platform/window/menu.h"
#include "tools/contextmenutool.h"

namespace viewtest {
namespace {

class ContextMenuTest : public PageToolTest {
protected:
    // The other frame of the slide whose kind differs from the shape's, or null.
    CFrame* otherKind()
    {
        for (int i = 0; i < m_pSlide->GetChildCount(); ++i) {
            CFrame* pFrame = m_pSlide->GetChildAt(i);
            if (pFrame->GetKind() != m_pShape->GetKind())
                return pFrame;
        }
        return nullptr;
    }
    void rightClick(POINT device)
    {
        POINT screen = device;
        m_pView->ClientToScreen(&screen);
        platform::WinInjectMouseMove(screen.x, screen.y);
        Pump();
        // The popup closes again at once.
        platform::WinInjectKey(VK_ESCAPE, true);
        platform::WinInjectKey(VK_ESCAPE, false);
        m_pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hView),
                             MAKELPARAM(screen.x, screen.y));
        Pump();
    }
};

TEST_F(ContextMenuTest, ThePopupFollowsTheViewAndThePickedFrame)
{
    CFrameSelection* pSelection = m_pView->GetSelection();
    UINT nMenu = 0;
    pSelection->DeselectAll(1);
    EXPECT_EQ(CContextMenuTool::ChooseMenu(m_pView, nullptr, &nMenu), 0);
    EXPECT_EQ(nMenu, static_cast<UINT>(CContextMenuTool::IDM_CONTEXT));
    ASSERT_TRUE(m_pShape->IsKind(KindMiniDrawObject));
    pSelection->Select(m_pShape, 0, 1, 0);
    EXPECT_EQ(CContextMenuTool::ChooseMenu(m_pView, m_pShape, &nMenu), 5);
    CFrame* pOther = otherKind();
    ASSERT_NE(pOther, nullptr);
    pSelection->Select(pOther, 1, 1, 0);
    EXPECT_TRUE(CContextMenuTool::IsMixedSelection(m_pView));
    EXPECT_EQ(CContextMenuTool::ChooseMenu(m_pView, m_pShape, &nMenu), 12);
}

TEST_F(ContextMenuTest, ItemsThatCannotApplyAreGreyed)
{
    HMENU hMenu = ::LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(CContextMenuTool::IDM_CONTEXT));
    ASSERT_NE(hMenu, nullptr);
    // A slide can be deleted only while another one stays.
    HMENU hSlide = ::GetSubMenu(hMenu, 0);
    CContextMenuTool::GreyItems(m_pView, nullptr, hSlide);
    EXPECT_EQ((::GetMenuState(hSlide, CContextMenuTool::IdDeleteSlide, MF_BYCOMMAND) & MF_GRAYED) != 0,
              m_pDoc->GetSlideCount() < 2);
    // Two frames selected: no object sheet.
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->Select(m_pShape, 0, 1, 0);
    pSelection->Select(otherKind(), 1, 1, 0);
    HMENU hObjects = ::GetSubMenu(hMenu, 12);
    CContextMenuTool::GreyItems(m_pView, m_pShape, hObjects);
    EXPECT_TRUE(::GetMenuState(hObjects, CContextMenuTool::IdObjectSheet, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(hObjects, CContextMenuTool::IdObjectProperties, MF_BYCOMMAND) & MF_GRAYED);
    ::DestroyMenu(hMenu);
}

TEST_F(ContextMenuTest, ARightClickSelectsTheFrameUnderThePointerOrClearsTheSelection)
{
    HINSTANCE hFormer = AfxGetResourceHandle();
    AfxSetResourceHandle(ResGetResourceInstance());
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->DeselectAll(1);
    rightClick(shapeCentre());
    ASSERT_EQ(pSelection->GetChildCount(), 1);
    EXPECT_EQ(pSelection->GetChildAt(0), m_pShape);
    // A frame of a larger selection keeps the selection.
    CFrame* pOther = otherKind();
    pSelection->Select(pOther, 1, 1, 0);
    rightClick(shapeCentre());
    EXPECT_EQ(pSelection->GetChildCount(), 2);
    rightClick(POINT{2, 2});
    EXPECT_EQ(pSelection->GetChildCount(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);
    AfxSetResourceHandle(hFormer);
}

} // namespace
} // namespace viewtest
