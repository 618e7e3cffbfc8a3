// The output file prompt of print to file: the proposed name, the chosen folder and file, and
// Cancel, answered through the save-file dialog as a user would.
#include "printman/ui/outputfile.h"

#include "platform/system/paths.h"
#include "platform/window/commdlg.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// What the next file dialog gets: a name to type (empty: Cancel); what it proposed.
struct DialogScript {
    std::string typed;
    std::string proposed;
    bool shown = false;
};
DialogScript g_script;

LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !g_script.shown) {
        g_script.shown = true;
        HWND dialog = reinterpret_cast<HWND>(lParam);
        char text[MAX_PATH] = {};
        GetDlgItemText(dialog, IDC_FILE_NAME, text, sizeof text);
        g_script.proposed = text;
        if (g_script.typed.empty()) {
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        SendDlgItemMessage(dialog, IDC_FILE_NAME, EM_SETSEL, 0, -1);
        for (char c : g_script.typed)
            platform::WinInjectChar(static_cast<unsigned char>(c));
        platform::WinInjectKey(VK_RETURN, true);
        platform::WinInjectKey(VK_RETURN, false);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class OutputFileTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        ASSERT_TRUE(m_configuration.IsReady());
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "OutputFileTestOwner";
        RegisterClass(&wc);
        m_owner = CreateWindowEx(0, "OutputFileTestOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(m_owner);
        g_script = DialogScript{};
        m_job.Flags |= PrnFlagToFile;
        // The dialog asks before a chosen file is replaced.
        platform::WinTestAnswerMessageBox(nullptr, IDYES);
    }
    void TearDown() override
    {
        DestroyWindow(m_owner);
        platform::WinTestClearAnswers();
        DriveTest::TearDown();
    }

    UdxTestConfiguration m_configuration;
    HWND m_owner = nullptr;
    PrintJobBlock m_job;
};

TEST_F(OutputFileTest, ProposesTheDocumentsNameAndKeepsTheChoice)
{
    std::strcpy(m_job.DocName, "C:\\talks\\deck.vst");
    testing_support::WriteHostFile(host("chosen.ps"), "old");
    g_script.typed = "D:\\chosen.ps";
    ASSERT_EQ(PrnAskOutputFile(m_owner, &m_job, 0), 1);
    EXPECT_EQ(g_script.proposed, "deck.ps");
    EXPECT_STREQ(m_job.OutputDir, "D:\\");
    EXPECT_STREQ(m_job.OutputFile, "chosen.ps");
    // The old file stays until a new one replaces it.
    EXPECT_EQ(testing_support::ReadHostFile(host("chosen.ps")), "old");
}

TEST_F(OutputFileTest, AnEmptyDocumentNameProposesNothingAndCancelKeepsTheJob)
{
    std::strcpy(m_job.OutputFile, "before.ps");
    ASSERT_EQ(PrnAskOutputFile(m_owner, &m_job, 0), 0);
    EXPECT_TRUE(g_script.shown);
    // Without a proposed name the dialog shows the filter's pattern.
    EXPECT_EQ(g_script.proposed, "*.ps");
    EXPECT_STREQ(m_job.OutputFile, "before.ps");
}

TEST_F(OutputFileTest, NoDialogWithoutPrintToFile)
{
    m_job.Flags &= ~DWORD(PrnFlagToFile);
    EXPECT_EQ(PrnAskOutputFile(m_owner, &m_job, 0), 1);
    EXPECT_FALSE(g_script.shown);
}

} // namespace
