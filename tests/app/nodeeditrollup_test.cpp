// The node-editing roll-up in the running application: its ten picture buttons with their tool
// tips, disabled while no curve is being edited, and its commands sent to the main frame.
#include "apptestsupport.h"

#include "app/nodeeditrollup.h"
#include "app/showrollupmanager.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kButtons[] = {53440, 53441, 53442, 53443, 53444, 53445, 53446, 53449, 53450, 53451};

// The application started, with the roll-up opened at a point by its command.
class NodeEditRollupTest : public ShowAppTest {
protected:
    WNodeEditRollup* Open()
    {
        ::SetCursorPos(250, 200);
        Command(WNodeEditRollup::kOpenCommand);
        return dynamic_cast<WNodeEditRollup*>(m_app->GetRollupManager()->FindRollup(WNodeEditRollup::kRollupId));
    }
};

TEST_F(NodeEditRollupTest, WithoutACurveBeingEditedEveryButtonIsDisabled)
{
    ASSERT_TRUE(Start());
    WNodeEditRollup* rollup = Open();
    ASSERT_NE(rollup, nullptr);
    ASSERT_TRUE(rollup->HasWindow());
    for (UINT id : kButtons) {
        CWnd* button = rollup->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->IsWindowEnabled()) << id;
    }
    // The frame passes its idle update on to the open roll-up.
    MainFrame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    for (UINT id : kButtons)
        EXPECT_FALSE(rollup->GetDlgItem(static_cast<int>(id))->IsWindowEnabled()) << id;
    // Every button has its tool tip.
    ASSERT_NE(rollup->ToolTip(), nullptr);
    EXPECT_EQ(rollup->ToolTip()->GetToolCount(), 10);
    Shoot("disabled");
}

TEST_F(NodeEditRollupTest, TheCommandIsCheckedWhileTheRollupIsOpen)
{
    ASSERT_TRUE(Start());
    struct CheckState : CCmdUI {
        void SetCheck(int nCheck) override { checked = nCheck; }
        void Enable(BOOL) override {}
        int checked = -1;
    };
    CheckState before;
    before.m_nID = WNodeEditRollup::kOpenCommand;
    before.DoUpdate(MainFrame(), FALSE);
    EXPECT_EQ(before.checked, 0);
    ASSERT_NE(Open(), nullptr);
    CheckState after;
    after.m_nID = WNodeEditRollup::kOpenCommand;
    after.DoUpdate(MainFrame(), FALSE);
    EXPECT_EQ(after.checked, 1);
}

} // namespace
