// The node-editing roll-up in the running application: its ten picture buttons with their tool
// tips, disabled while no curve is being edited, and its commands sent to the main frame.
#include "apptestsupport.h"

#include "app/nodeeditrollup.h"
#include "app/showrollupmanager.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "graphics/graphicobject.h"
#include "graphics/path.h"
#include "objects/drawobject.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/window.h"
#include "tests/support/input.h"
#include "views/showview.h"
#include "views/toolids.h"

#include <memory>
#include <vector>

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
    // The buttons start enabled here whatever idle pass may already have run while the
    // roll-up opened, so that what follows shows the idle update disabling them.
    for (UINT id : kButtons) {
        CWnd* button = rollup->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr) << id;
        button->EnableWindow(TRUE);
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

// Every button shows a picture of its own (no two buttons look alike), disabled as enabled.
TEST_F(NodeEditRollupTest, EachButtonShowsAPictureOfItsOwn)
{
    ASSERT_TRUE(Start());
    WNodeEditRollup* rollup = Open();
    ASSERT_NE(rollup, nullptr);
    std::vector<std::vector<COLORREF>> faces;
    for (UINT id : kButtons) {
        CWnd* button = rollup->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr) << id;
        const RECT r = ClientOnScreen(button->GetSafeHwnd());
        std::vector<COLORREF> face;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                face.push_back(ScreenPixel(x, y));
        faces.push_back(face);
    }
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j)
            EXPECT_NE(faces[i], faces[j]) << kButtons[i] << " and " << kButtons[j];
    Shoot("pictures");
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

// A curve edited with the shape edit tool: a double click on one of its nodes opens the
// roll-up at once (a double click on nothing does not), the interior node it selects enables
// add and delete but not join, and the roll-up's delete button removes that node as one undo
// step.
TEST_F(NodeEditRollupTest, ADoubleClickOnANodeOfTheEditedCurveOpensTheRollup)
{
    using testing_support::MouseMoveTo;
    using testing_support::MousePress;
    using testing_support::MouseRelease;
    using testing_support::PassDoubleClickTime;
    ASSERT_TRUE(Start());
    Command(33040);
    Command(32837); // zoom to the page
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    const HWND hView = pView->GetSafeHwnd();
    CPageFrame* pPage = pView->GetActivePage();
    ASSERT_NE(pPage, nullptr);
    const auto click = [&](POINT p) {
        PassDoubleClickTime();
        MousePress(hView, p.x, p.y);
        MouseRelease(hView, p.x, p.y);
        platform::WinPumpMessages();
    };
    const auto doubleClick = [&](POINT p) {
        PassDoubleClickTime();
        MousePress(hView, p.x, p.y);
        MouseRelease(hView, p.x, p.y);
        MousePress(hView, p.x, p.y);
        MouseRelease(hView, p.x, p.y);
        platform::WinPumpMessages();
    };
    // Two lines drawn with clicks: start, corner, finish.
    Command(ID_TOOL_FREEHAND);
    const int nChildren = pPage->GetChildCount();
    const POINT start{150, 200}, corner{300, 200}, finish{300, 320};
    for (const auto& ends : {std::pair<POINT, POINT>{start, corner}, std::pair<POINT, POINT>{corner, finish}}) {
        click(ends.first);
        MouseMoveTo(hView, ends.second.x, ends.second.y);
        platform::WinPumpMessages();
        click(ends.second);
    }
    ASSERT_EQ(pPage->GetChildCount(), nChildren + 1);
    auto* pCurve = dynamic_cast<CDrawObjectFrame*>(pPage->GetChildAt(nChildren));
    ASSERT_NE(pCurve, nullptr);
    auto* pObject = dynamic_cast<WGraphicObject*>(pCurve->GetContent()->GetGraphicObject());
    ASSERT_NE(pObject, nullptr);
    ASSERT_EQ(std::unique_ptr<WPath>(pObject->CopyPath())->GetCount(), 3);
    pView->GetSelection()->DeselectAll(1);
    pView->GetSelection()->Select(pCurve, 0, 1, 0);
    Command(ID_TOOL_SHAPE_EDIT);
    CShowRollupManager* pManager = m_app->GetRollupManager();
    ASSERT_FALSE(pManager->IsRollupOpen(WNodeEditRollup::kRollupId));
    doubleClick(POINT{200, 300});
    EXPECT_FALSE(pManager->IsRollupOpen(WNodeEditRollup::kRollupId)) << "nothing under the pointer";
    pView->GetSelection()->DeselectAll(1);
    pView->GetSelection()->Select(pCurve, 0, 1, 0);
    Command(ID_TOOL_SHAPE_EDIT);
    doubleClick(corner);
    ASSERT_TRUE(pManager->IsRollupOpen(WNodeEditRollup::kRollupId));
    auto* pRollup = dynamic_cast<WNodeEditRollup*>(pManager->FindRollup(WNodeEditRollup::kRollupId));
    ASSERT_NE(pRollup, nullptr);
    MainFrame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(pRollup->GetDlgItem(53440)->IsWindowEnabled());
    EXPECT_TRUE(pRollup->GetDlgItem(53441)->IsWindowEnabled());
    EXPECT_FALSE(pRollup->GetDlgItem(53442)->IsWindowEnabled());
    Shoot("open");
    // The delete button: the corner goes, the two lines become one.
    std::unique_ptr<WPath> pBefore(pObject->CopyPath());
    const POINT* before = pBefore->GetPoints();
    pRollup->GetDlgItem(53441)->SendMessage(BM_CLICK, 0, 0);
    platform::WinPumpMessages();
    std::unique_ptr<WPath> pAfter(pObject->CopyPath());
    ASSERT_EQ(pAfter->GetCount(), 2);
    EXPECT_EQ(pAfter->GetPoints()[1].x, before[2].x);
    EXPECT_EQ(pAfter->GetPoints()[1].y, before[2].y);
    for (int nRound = 0; nRound < 2; ++nRound) {
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(std::unique_ptr<WPath>(pObject->CopyPath())->GetCount(), 3) << "undo " << nRound;
        Command(ID_EDIT_REDO);
        EXPECT_EQ(std::unique_ptr<WPath>(pObject->CopyPath())->GetCount(), 2) << "redo " << nRound;
    }
}

} // namespace
