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

#include <filesystem>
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

} // namespace
