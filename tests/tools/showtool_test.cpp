// The tool interface and the tool stack of a view: what the factory stacks, how a temporary
// tool ends on the release and hands it to the tool below, and the feedback rectangle.
#include "tests/views/viewtest.h"

#include "platform/framework/cmdtarget.h"
#include "views/showtool.h"
#include "views/slideview.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>& toolLog()
{
    static std::vector<std::string> log;
    return log;
}

// A tool that logs its activation, deactivation and the releases it sees.
class LogTool : public CShowTool {
public:
    explicit LogTool(std::string name) : m_name(std::move(name)) {}
    ~LogTool() override { toolLog().push_back("delete " + m_name); }
    void Activate(CShowView* pView) override
    {
        toolLog().push_back("activate " + m_name);
        CShowTool::Activate(pView);
    }
    void Deactivate(CShowView* pView) override
    {
        toolLog().push_back("deactivate " + m_name);
        CShowTool::Deactivate(pView);
    }
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override
    {
        toolLog().push_back("up " + m_name);
        return CShowTool::OnLButtonUp(pView, nFlags, pPoint);
    }
    int OnCommand(CShowView* /*pView*/, UINT nId) override
    {
        toolLog().push_back("command " + m_name + " " + std::to_string(nId));
        return m_bTakeCommands;
    }
    int OnUpdateCommand(CShowView* /*pView*/, CCmdUI* pCmdUI) override
    {
        if (m_bTakeCommands)
            pCmdUI->Enable(TRUE);
        return m_bTakeCommands;
    }

    BOOL m_bTakeCommands = FALSE;

private:
    std::string m_name;
};

class ToolStackTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pView = Show(RUNTIME_CLASS(CSlideView));
        ASSERT_NE(m_pView, nullptr);
        PopAllTools(m_pView);
        toolLog().clear();
    }
    LogTool* Push(const char* name, ToolType nType)
    {
        auto* pTool = new LogTool(name);
        m_pView->PushTool(pTool);
        pTool->SetToolType(nType);
        pTool->Activate(m_pView);
        return pTool;
    }
    CShowView* m_pView = nullptr;
};

TEST_F(ToolStackTest, AReleaseOverATemporaryToolPopsItAndReachesTheModeTool)
{
    Push("mode", ToolPlain);
    Push("band", ToolZoom);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPlain) << "the mode tool's type counts";
    toolLog().clear();
    m_pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    // The base release pops the top tool, so a mode tool without a release of its own ends
    // with it too.
    const std::vector<std::string> expected = {"up band",   "deactivate band", "delete band",
                                               "up mode",   "deactivate mode", "delete mode"};
    EXPECT_EQ(toolLog(), expected);
    EXPECT_EQ(m_pView->GetToolStack()->GetCount(), 0);
}

TEST_F(ToolStackTest, FactoryDropsTheStackForModeToolsAndAnswersNullForUnknownTypes)
{
    Push("old", ToolPlain);
    toolLog().clear();
    EXPECT_EQ(CreateTool(m_pView, static_cast<ToolType>(9), 1), nullptr);
    const std::vector<std::string> dropped = {"deactivate old", "delete old"};
    EXPECT_EQ(toolLog(), dropped);
    EXPECT_EQ(m_pView->GetCurrentTool(), nullptr);
    CShowTool* pTool = CreateTool(m_pView, ToolPlain, 1);
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetToolType(), ToolPlain);
    EXPECT_EQ(m_pView->GetCurrentTool(), pTool);
    EXPECT_EQ(CreateTool(nullptr, ToolPlain, 1), nullptr);
    EXPECT_FALSE(PopTool(nullptr));
    EXPECT_TRUE(PopAllTools(m_pView));
    EXPECT_TRUE(PopAllTools(m_pView)) << "an empty stack is fine";
}

TEST_F(ToolStackTest, ATakenCommandKeepsTheViewFromActing)
{
    LogTool* pTool = Push("mode", ToolPlain);
    pTool->m_bTakeCommands = TRUE;
    toolLog().clear();
    const int nBefore = m_pDoc->GetSlideCount();
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    const std::vector<std::string> expected = {"command mode " + std::to_string(ID_EDIT_UNDO)};
    EXPECT_EQ(toolLog(), expected);
    EXPECT_EQ(m_pDoc->GetSlideCount(), nBefore);
}

TEST(ShowTool, WithoutAHelperTheFeedbackRectangleGrowsByFifteen)
{
    CShowTool tool;
    RECT rect{10, 10, 20, 20};
    EXPECT_EQ(tool.GetFeedbackRect(&rect), 1);
    const RECT expected{-5, -5, 35, 35};
    EXPECT_TRUE(EqualRect(&rect, &expected));
}

TEST(ShowTool, ModifierMasksHaveTheirGestureValues)
{
    const ToolModifierMasks& masks = GetToolModifierMasks();
    EXPECT_EQ(masks.dropLinkMask, 12);
    EXPECT_EQ(masks.rangeSelectMask, 4);
    EXPECT_EQ(masks.toggleSelectMask, 8);
}

} // namespace
