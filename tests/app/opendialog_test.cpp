// The open dialog of the running program as a user reaches it from File Open: its Details
// button shows the folder's presentations with their size, type and date, and a double click
// on one there opens it.
#include "tests/app/apptestsupport.h"
#include "tests/platform/framework/filedialogdriver.h"

#include "app/appids.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/paths.h"
#include "platform/window/commdlg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class OpenDialogTest : public ShowAppTest {};

TEST_F(OpenDialogTest, DetailsListTheFoldersPresentationsAndADoubleClickOpensOne)
{
    ASSERT_TRUE(Start());
    const std::string folder = HostPath("decks");
    std::filesystem::create_directories(folder + "/archive");
    Command(ID_NEW_PRESENTATION);
    TypeNameInNextFileDialog(platform::PathFromHost(folder + "/shown.vst").c_str());
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(std::filesystem::exists(folder + "/shown.vst"));
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(MainFrame()->GetActiveChildView(), nullptr);
    // The size as the file system gives it, in kilobytes with a started one counted whole.
    const std::string size = std::to_string((std::filesystem::file_size(folder + "/shown.vst") + 1023) / 1024) + " KB";

    std::vector<std::vector<std::string>> rows;
    bool bDetailsShown = false;
    RunInNextDialog([&](HWND hDlg) {
        // The folder typed and confirmed is the one listed.
        ::SetDlgItemText(hDlg, IDC_FILE_NAME, platform::PathFromHost(folder).c_str());
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
        ClickViewButton(hDlg, IDC_FILE_VIEW_DETAILS);
        bDetailsShown = DetailsShown(hDlg);
        rows = DetailRows(hDlg);
        ClickDetailRow(hDlg, "shown.vst", true);
    });
    Command(ID_FILE_OPEN);
    ClearDialogSteps();
    EXPECT_TRUE(bDetailsShown);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"..", "", "Folder"}, {"archive", "", "Folder"}, {"shown.vst", size, "VST File"}};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(std::vector<std::string>(rows[i].begin(), rows[i].begin() + 3), expected[i]) << i;
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr) << "the double click opened nothing";
    EXPECT_STRCASEEQ(pView->GetDocument()->GetPathName(), platform::PathFromHost(folder + "/shown.vst").c_str());
    EXPECT_EQ(Exit(), 0);
}

// Save As of a new presentation, in a program started from a folder without presentations (its
// own), starts in the user's documents folder, with the title cut as the save command cuts it;
// the next Save As starts in the folder the last one saved into.
TEST_F(OpenDialogTest, SaveAsStartsInTheUsersDocumentsThenWhereTheLastSaveWent)
{
    const std::string program = HostPath("program");
    std::filesystem::create_directories(program);
    std::ofstream(program + "/vistelle.ini") << "[Settings]\n";
    const std::string documents = std::string(std::getenv("HOME")) + "/Documents";
    std::filesystem::create_directories(documents);
    ASSERT_TRUE(Start());
    // The program's folder is the current one from here on.
    struct CurrentFolder {
        std::filesystem::path started = std::filesystem::current_path();
        ~CurrentFolder() { std::filesystem::current_path(started); }
    } current;
    std::filesystem::current_path(program);
    const std::string decks = HostPath("decks");
    std::filesystem::create_directories(decks);

    std::string shownFolder, shownName;
    RunInNextDialog([&](HWND hDlg) {
        char text[MAX_PATH] = {};
        ::GetDlgItemText(hDlg, IDC_FILE_PATH, text, sizeof text);
        shownFolder = text;
        ::GetDlgItemText(hDlg, IDC_FILE_NAME, text, sizeof text);
        shownName = text;
        ::SetDlgItemText(hDlg, IDC_FILE_NAME, platform::PathFromHost(decks + "/first.vst").c_str());
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_NEW_PRESENTATION);
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(shownFolder, documents);
    EXPECT_EQ(shownName, "Presenta");
    EXPECT_TRUE(std::filesystem::exists(decks + "/first.vst"));

    RunInNextDialog([&](HWND hDlg) {
        char text[MAX_PATH] = {};
        ::GetDlgItemText(hDlg, IDC_FILE_PATH, text, sizeof text);
        shownFolder = text;
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_NEW_PRESENTATION);
    Command(ID_FILE_SAVE_AS);
    ClearDialogSteps();
    EXPECT_EQ(shownFolder, decks);
    EXPECT_EQ(Exit(), 0);
}

} // namespace
