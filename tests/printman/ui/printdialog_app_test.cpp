// File > Print in the running program opens the print dialog: the pages chosen there are the
// pages printed, and Cancel prints nothing.
#include "tests/app/fileprinterapptest.h"

#include "app/appids.h"
#include "document/createtransaction.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/system/paths.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "printman/ui/printdlg.h"
#include "tests/support/program.h"
#include "views/showview.h"

#include <filesystem>
#include <string>

namespace {

constexpr UINT kProgramName = 528;

class PrintDialogAppTest : public FilePrinterAppTest {
protected:
    // A new presentation of three slides.
    void makeThreeSlides()
    {
        Command(ID_NEW_PRESENTATION);
        auto* view = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(view, nullptr);
        CShowDoc* doc = view->GetDocument();
        ASSERT_NE(doc, nullptr);
        while (doc->GetSlideCount() < 3) {
            auto* create = new CCreateSlideTransaction(1, doc->GetSlideGroup(), doc->GetSlide(0), doc, 1);
            create->Do(view);
            doc->AddTransaction(create);
        }
        // The slides are wider than the paper is high: the paper is turned when asked.
        platform::WinTestAnswerMessageBox(ResLoadString(kProgramName), IDYES);
    }
};

TEST_F(PrintDialogAppTest, ThePagesChosenInThePrintDialogAreThePagesPrinted)
{
    ASSERT_TRUE(Start());
    makeThreeSlides();
    bool opened = false;
    RunInNextDialog([&opened](HWND dialog) {
        opened = GetDlgItem(dialog, PrnIdPrinterList) != nullptr;
        HWND edit = GetDlgItem(dialog, PrnIdRangeText);
        SetWindowText(edit, "3-2");
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(PrnIdRangeText, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    const std::string out = HostPath("range.ps");
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(opened);
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(testing_support::CountPostScriptPages(out), 2);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(PrintDialogAppTest, CancelPrintsNothing)
{
    ASSERT_TRUE(Start());
    makeThreeSlides();
    RunInNextDialog([](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    Command(ID_FILE_PRINT);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath("."), error))
        EXPECT_NE(entry.path().extension(), ".ps") << entry.path();
    EXPECT_EQ(Exit(), 0);
}

} // namespace
