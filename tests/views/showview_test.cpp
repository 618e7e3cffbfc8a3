// The base view's commands that are mere forwards: Repeat goes to the document for the view
// without being offered to the current tool, stays disabled and changes nothing, not even the
// presentation's modified mark.
#include "tests/views/viewcmdtest.h"
#include "tests/views/viewtest.h"

#include "platform/framework/frameworkids.h"
#include "views/showtool.h"
#include "views/slideview.h"

#include <algorithm>
#include <vector>

namespace viewtest {
namespace {

// A tool that takes every command and every update offered to it.
class TakingTool : public CShowTool {
public:
    int OnCommand(CShowView*, UINT nId) override
    {
        m_commands.push_back(nId);
        return 1;
    }
    int OnUpdateCommand(CShowView*, CCmdUI* pCmdUI) override
    {
        m_updates.push_back(pCmdUI->m_nID);
        pCmdUI->Enable(TRUE);
        return 1;
    }
    std::vector<UINT> m_commands;
    std::vector<UINT> m_updates;
};

class ShowViewForwardTest : public ViewTest {
};

TEST_F(ShowViewForwardTest, RepeatGoesToTheDocumentNeverToTheTool)
{
    CShowView* pView = Show(RUNTIME_CLASS(CSlideView));
    ASSERT_NE(pView, nullptr);
    auto* pTool = new TakingTool;
    ASSERT_TRUE(pView->PushTool(pTool));
    // Typing in the outline marks the presentation modified before the history holds the change.
    m_pDoc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(m_pDoc->GetTransactionManager()->IsClean());
    const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();

    pView->SendMessage(WM_COMMAND, ID_EDIT_REPEAT, 0);
    Pump();
    const StateCmdUI state = CommandState(pView, ID_EDIT_REPEAT);

    const auto offered = [&](UINT nId) {
        return std::count(pTool->m_commands.begin(), pTool->m_commands.end(), nId);
    };
    EXPECT_EQ(offered(ID_EDIT_REPEAT), 0);
    EXPECT_EQ(std::count(pTool->m_updates.begin(), pTool->m_updates.end(), ID_EDIT_REPEAT), 0);
    EXPECT_FALSE(state.m_bEnabled);
    // Repeating does nothing: the history stays, and so does the modified mark, which the
    // history alone would have cleared.
    EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps);
    EXPECT_TRUE(m_pDoc->IsModified());
    // Undo, by contrast, is offered to the tool first, which takes it here.
    pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(offered(ID_EDIT_UNDO), 1);
    delete pView->PopTool();
}

} // namespace
} // namespace viewtest
