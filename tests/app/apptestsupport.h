// The application object started in the test process: a per-test user folder (settings,
// bar layout, registry), the program directory's configuration and resource library, the
// headless screen on the virtual clock, commands, modal file dialogs answered by typing, PNG
// shots of the screen and the pixels of windows.
#pragma once

#include "app/mainframe.h"
#include "app/showapp.h"

#include <gtest/gtest.h>

class CDrawObjectFrame;
class CShowView;
struct WorldRect;

#include <functional>
#include <set>
#include <string>
#include <vector>

class ShowAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Constructs and starts a CShowApp with the command line; with bAnswerQuery the start-up
    // query is cancelled. The result of InitInstance.
    bool Start(bool bAnswerQuery = true, const char* lpszCmdLine = "");
    // File Exit, then the message loop to its end; the exit code. The application is gone then.
    int Exit();
    // Sends a menu command to the main frame and pumps.
    void Command(UINT nID);
    // Hands what is queued to the program's own message loop until nothing is left: its key
    // translator and the frames' accelerators see every key before the window with the focus,
    // as they see a user's keys. (Command pumps straight to the windows.)
    void PumpThroughApp();
    // The next modal file dialog gets the name typed and Enter; a dialog without a file name
    // field before it (the print dialog) is confirmed as it stands.
    void TypeNameInNextFileDialog(const char* name);
    // The next modal dialog (of the main frame or a window it owns) runs the step once it
    // waits for input; the step ends it or queues a step for a dialog of its own. A modal
    // dialog with no step queued is cancelled and fails the test.
    void RunInNextDialog(std::function<void(HWND)> step);
    // The next modal dialog that the dialog hOwner opens runs the step once it waits for input:
    // a dialog's own dialogs tell it, not the main frame, when they wait.
    static void RunInDialogOf(HWND hOwner, std::function<void(HWND)> step);
    // Forgets the dialog steps that no dialog has taken.
    static void ClearDialogSteps();
    // Text typed into number box nID of a dialog: its inline edit takes the text and the box
    // tells the dialog, as typing does.
    static void TypeInNumbox(HWND hDlg, int nID, const char* text);

    CMainFrame* MainFrame() const { return m_app ? m_app->GetMainFrame() : nullptr; }
    std::string HostPath(const char* name) const;
    std::string ProfileHostPath() const;
    // Writes the profile file before a start.
    void WriteProfile(const std::string& text);
    // TRUE when a message box whose text holds the part was asked for.
    bool SawMessageBox(const char* part) const;

    // Saves the screen as <test name>-<step>.png in the test output folder.
    void Shoot(const char* step);
    COLORREF ScreenPixel(int x, int y) const;
    // TRUE when some pixel of the screen rectangle has that colour.
    bool HasPixelOf(const RECT& rect, COLORREF colour) const;
    static RECT ClientOnScreen(HWND hWnd);
    // A new rectangle shape filled in the colour; the caller holds it.
    static CDrawObjectFrame* NewRectangle(const WorldRect& rect, COLORREF colour);
    // A rectangle shape filled in red on the view's active page, not selected; the page holds
    // it. NULL without a page.
    static CDrawObjectFrame* AddRedRectangle(CShowView* pView, const WorldRect& rect);
    // File New, then an idle pass, so that what follows the active view has followed the new
    // presentation's; its view (null when none became active).
    CShowView* NewPresentationAtIdle();
    // A new presentation zoomed to its page with a red rectangle selected on the slide; the
    // rectangle, NULL without a view. The view is given back through ppView.
    CDrawObjectFrame* NewSlideWithSelectedRedRectangle(CShowView** ppView);
    static RECT WindowOnScreen(HWND hWnd);
    // The filter manager reads the program directory's filter configuration and modules (the
    // test executable lives elsewhere) until the test ends.
    void UseProgramFilters();

    // Runs a program with an argument vector (in this test's environment, without a screen)
    // and collects what it writes to its standard output and error; its exit status, -1 when
    // it could not run or did not end normally.
    static int RunProgram(const std::vector<std::string>& args, std::string* output);

    // The streams of a compound file as the independent reader (python3-olefile) lists them.
    static std::set<std::string> OleStreams(const std::string& hostFile);
    static std::string OleListing(const std::string& hostFile);

    CShowApp* m_app = nullptr;
    std::string m_hostDir;
    bool m_bProgramFilters = false;
    // The resource library the application loads (a full path).
    std::string m_strLibrary;

private:
    void destroyApp();
};
