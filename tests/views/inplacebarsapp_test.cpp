// An object active in place in the running program: the main frame's tool bars stand aside for
// the object's tools and come back when it leaves, so that the object's tools never lie over
// the program's bars.
#include "tests/app/apptestsupport.h"

#include "app/appids.h"
#include "app/mainframe.h"
#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "platform/framework/controlbar.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/oleclientitem.h"
#include "platform/window/window.h"
#include "tests/support/objectserver/serverclient.h"
#include "views/showview.h"

#include <vector>

namespace {

class InPlaceBarsTest : public ShowAppTest {};

// The frame's control bars that stand aside for an object's tools, visible or not.
std::vector<HWND> standAsideBars(HWND hFrame)
{
    std::vector<HWND> bars;
    EnumChildWindows(
        hFrame,
        [](HWND hChild, LPARAM lParam) -> BOOL {
            auto* pBar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(hChild));
            if (pBar && (pBar->GetBarStyle() & CBRS_HIDE_INPLACE))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hChild);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&bars));
    return bars;
}

TEST_F(InPlaceBarsTest, TheFramesBarsStandAsideForAnObjectsToolsAndComeBack)
{
    ASSERT_TRUE(Start());
    testing_support::RegisterTestServer(0);
    Command(ID_NEW_PRESENTATION);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CShowDoc* pDoc = pView->GetDocument();
    const HWND hFrame = MainFrame()->GetSafeHwnd();
    std::vector<HWND> shown;
    for (HWND hBar : standAsideBars(hFrame))
        if (IsWindowVisible(hBar))
            shown.push_back(hBar);
    ASSERT_FALSE(shown.empty()) << "the program shows tool bars";

    // Two inches by one, in world units.
    const WorldRect at{-254000, 127000, 254000, -127000};
    pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
    ASSERT_EQ(pDoc->InsertObjectFromClass(pView, pDoc->GetCurrentSlide(), test_server::kPictureClass, &at, nullptr),
              1);
    std::vector<COleClientItem*> items = COleClientItem::GetDocumentItems(pDoc);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0]->GetItemState(), static_cast<UINT>(COleClientItem::activeUIState));
    for (HWND hBar : shown)
        EXPECT_FALSE(IsWindowVisible(hBar)) << "a bar stayed beside the object's tools";
    // The object's tool strip lies in the frame's client area above the documents' area, over
    // no bar of the frame.
    HWND hStrip = FindWindowEx(hFrame, nullptr, "TestServerTools", nullptr);
    ASSERT_NE(hStrip, nullptr);
    RECT strip = {}, pane = {};
    GetWindowRect(hStrip, &strip);
    HWND hPane = GetDlgItem(hFrame, AFX_IDW_PANE_FIRST);
    ASSERT_NE(hPane, nullptr);
    GetWindowRect(hPane, &pane);
    EXPECT_EQ(strip.bottom - strip.top, test_server::kToolHeight);
    EXPECT_LE(strip.bottom, pane.top);
    for (HWND hBar : standAsideBars(hFrame)) {
        RECT bar = {}, both = {};
        GetWindowRect(hBar, &bar);
        EXPECT_FALSE(IsWindowVisible(hBar) && IntersectRect(&both, &bar, &strip)) << "a bar under the tools";
    }

    items[0]->Deactivate();
    EXPECT_FALSE(IsWindow(hStrip));
    for (HWND hBar : shown)
        EXPECT_TRUE(IsWindowVisible(hBar)) << "a bar did not come back";
    items[0]->Close(OLECLOSE_NOSAVE);
}

} // namespace
