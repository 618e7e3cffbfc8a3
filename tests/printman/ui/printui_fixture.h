// The print dialogs run headless on a request of a ten-page document printed to the built-in
// PostScript-file printer. The owner window runs one queued step on each modal dialog when it
// waits for input (the print dialog passes on the waits of the dialogs it opens), so a test acts
// on the dialogs as a user would and ends them. Helpers click, choose and type, switch option
// pages, and compare a dialog's controls with its template.
#pragma once

#include "printman/printrequest.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct PSPlateList;

namespace printui {

class PrintUiTest : public testing_support::DriveTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next modal dialog's step.
    void Then(std::function<void(HWND)> step);
    // A step for the dialog that opens next, before the steps queued already (a step that opens
    // a dialog of its own queues that dialog's step this way).
    static void ThenFirst(std::function<void(HWND)> step);
    // Runs the print dialog through the request; its result.
    int ShowPrintDialog();
    // Steps that end a dialog.
    static void PressOk(HWND dialog);
    static void PressCancel(HWND dialog);
    // The file dialog of print to file gets the name typed (a path on drive D:, the test's
    // folder) and Enter.
    static void TypeFileName(HWND dialog, const char* name);

    static void Click(HWND dialog, int id);
    static void Choose(HWND dialog, int id, int index);
    static void Type(HWND dialog, int id, const char* text);
    // Shows the option page at a tab position as a click on its tab does.
    static void SelectTab(HWND options, int position);
    static bool Enabled(HWND dialog, int id);
    static bool Visible(HWND dialog, int id);
    static bool Checked(HWND dialog, int id);
    // A child window's rectangle in the dialog's client coordinates.
    static RECT ChildRect(HWND dialog, HWND child);

    // Expects every control of the template to lie at its rectangle in the dialog (combo boxes
    // by their top, left and width), except the ids of `moved` which lie `dy` pixels higher,
    // and every visible one to show something other than the dialog's face on screen. Saves the
    // screen as `name`.png in the test folder.
    static void ExpectTemplateLayout(HWND dialog, UINT templateId, const char* name, std::vector<int> moved = {},
                                     int dy = 0);

    // Starts the engine on the request's block and gives it the four process plates and `spots`
    // spot plates, those of `printed` (a bit per plate) marked for printing; the plates, null
    // when the engine did not start.
    PSPlateList* StartWithPlates(DWORD printed, int spots);

    PrintRequest* m_request = nullptr;
    HWND m_owner = nullptr;
    char m_title[64] = "Deck";
    char m_docName[128] = "C:\\talks\\deck.vst";
    char m_outputDir[128] = {};
    char m_outputFile[128] = {};

private:
    UdxTestConfiguration m_configuration;
};

} // namespace printui
