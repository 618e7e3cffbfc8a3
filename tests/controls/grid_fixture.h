// The fixture of the grid picker, drop button and popup grid tests: a visible parent window
// that records the WM_COMMAND and WM_USER + 10 messages it gets, the resource library as the
// resource module, and mouse helpers at client coordinates.
#pragma once

#include "platform/framework/app.h"
#include "tests/platform/framework/dialogfixture.h"

#include <vector>

struct GridMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The parent: every WM_COMMAND and private message is recorded; as the owner of a modal popup
// it runs the test's steps while the popup waits for input.
class CGridParentWnd : public CIdleOwnerWnd {
public:
    std::vector<GridMessage> m_log;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class GridFixture : public DialogFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The WM_COMMAND codes from the control id, in order; forgets the log.
    std::vector<int> TakeCodes(int id);
    // The WM_USER + 10 messages as (wParam, lParam); forgets the log.
    std::vector<std::pair<WPARAM, LPARAM>> TakeGridMessages();
    void Forget() { m_parent.m_log.clear(); }

    // Mouse events at client coordinates of a window, handled at once.
    static void Press(HWND hWnd, int x, int y, int button = VK_LBUTTON);
    static void MoveTo(HWND hWnd, int x, int y);
    static void Release(HWND hWnd, int x, int y, int button = VK_LBUTTON);
    static COLORREF Pixel(HWND hWnd, int x, int y);
    // A button event at client coordinates of a window, queued but not handled (for the steps
    // that run while a modal popup waits).
    static void Inject(HWND hWnd, int x, int y, bool down, int button = VK_LBUTTON);

    CWinApp m_app;
    HINSTANCE m_hLibrary = nullptr;
    HINSTANCE m_hPrevResource = nullptr;
    CGridParentWnd m_parent;
};
