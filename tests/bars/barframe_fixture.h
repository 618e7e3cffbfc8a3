// Shared fixture of the tool-bar and status-bar tests: the resource library, a virtual clock and
// an application whose main frame (a WOrvexMDIFrameWnd) makes its status bar and its tool bars
// as the program's main frame does, on drive D: with the layer's application record set.
#pragma once

#include "bars/statusbar/statusbar.h"
#include "bars/toolbar/barframe.h"
#include "tests/bars/bars_test_util.h"

#include <string>
#include <utility>
#include <vector>

class CWinApp;
class WOrvexToolBar;
class WToolBarItem;

namespace bars_test {

class CBarTestFrame : public WOrvexMDIFrameWnd {
    DECLARE_DYNCREATE(CBarTestFrame)
public:
    WStatusBar m_wndStatusBar;
    // Every command the frame received: (id, notification code).
    std::vector<std::pair<UINT, UINT>> m_commands;
    // The ids of the status bar's notifications (WM_USER + 15/16) with their parameters.
    std::vector<std::pair<UINT, LPARAM>> m_statusNotes;
    // Whether OnClose saves the bars.
    BOOL m_bSaveOnClose = TRUE;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnClose();
    void OnDestroy();
    void OnAnyCommand(UINT nID);
    LRESULT OnStatusNote(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class BarFrameTest : public UiLayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the application and its main frame (again, after CloseFrame).
    void OpenFrame();
    // Closes the main frame as the user does (saving the bars) and destroys it.
    void CloseFrame(BOOL save = TRUE);

    CBarTestFrame* Frame() const;
    WOrvexToolBar* Bar(int barId) const;
    // The centre of an item on the screen.
    static CPoint ItemCentre(WOrvexToolBar* bar, int index);
    static CPoint ScreenOf(CWnd* wnd, CPoint client);
    static void Pump();
    // A press at `from`, moves through `path`, a release at the last point; all queued first so
    // that the modal loops started by the press consume them.
    static void Drag(CPoint from, const std::vector<CPoint>& path);
    static void Click(CPoint at);
    static COLORREF ScreenPixel(CPoint screen);
    // The commands posted since the last call.
    std::vector<std::pair<UINT, UINT>> TakeCommands();

    CWinApp* m_app = nullptr;
    HINSTANCE m_library = nullptr;
    HINSTANCE m_oldResources = nullptr;
};

}  // namespace bars_test
