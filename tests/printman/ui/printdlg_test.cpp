// The print dialog: it opens on the request's working copy, fills the job block on OK (pages,
// copies, collation, print to file with its output file) and changes nothing on Cancel; a typed
// range that is refused keeps it open with its message.
#include "printman/ui/printdlg.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/tabhost.h"
#include "foundation/res.h"
#include "printman/printprofile.h"
#include "printman/printrun.h"
#include "printman/ui/dlgsupport.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/printman/ui/printui_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace printui {
namespace {

constexpr UnitType kPlainNumbers = 16;

std::vector<LONG> pageList(const PrintJobBlock* job)
{
    return job->PageList.get() ? std::vector<LONG>(job->PageList.get(), job->PageList.get() + job->PageCount) : std::vector<LONG>{};
}

std::string comboText(HWND dialog, int id, int index)
{
    char text[256] = {};
    SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

std::string itemText(HWND dialog, int id)
{
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

void setCopies(HWND dialog, int copies)
{
    NbxSetValue(dialog, PrnIdCopies, copies, kPlainNumbers);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(PrnIdCopies, NBXN_COMMIT), 0);
}

using PrintDialogTest = PrintUiTest;

TEST_F(PrintDialogTest, OkWithTheChoicesAsTheyOpenPrintsEveryPageToTheFileNamed)
{
    Then([](HWND dialog) {
        // The built-in printer prints into a file.
        ASSERT_GE(SendDlgItemMessage(dialog, PrnIdPrinterList, CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(comboText(dialog, PrnIdPrinterList, 0), std::string("PostScript File, ") + "FILE:");
        EXPECT_TRUE(Checked(dialog, PrnIdToFile));
        EXPECT_TRUE(Checked(dialog, PrnIdAll));
        EXPECT_FALSE(Enabled(dialog, PrnIdSelection));
        EXPECT_EQ(itemText(dialog, PrnIdRangeText), "1-10");
        EXPECT_EQ(itemText(dialog, PrnIdCurrent), ResLoadString(12976));
        EXPECT_EQ(NbxGetValue(dialog, PrnIdCopies, kPlainNumbers), 1.0);
        EXPECT_FALSE(Enabled(dialog, PrnIdCollate));
        ASSERT_EQ(SendDlgItemMessage(dialog, PrnIdParity, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(comboText(dialog, PrnIdParity, 1), ResLoadString(12304));
        // Styles and Options shown, no colour transform box.
        EXPECT_TRUE(Visible(dialog, PrnIdOptions));
        EXPECT_FALSE(Visible(dialog, PrnIdColourTransform));
        PressOk(dialog);
    });
    Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\deck.ps"); });
    ASSERT_EQ(ShowPrintDialog(), 1);
    const PrintJobBlock* job = m_request->Job;
    EXPECT_EQ(pageList(job), (std::vector<LONG>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(job->Flags & PrnFlagToFile);
    EXPECT_EQ(job->Copies, 1);
    EXPECT_STREQ(job->OutputFile, "deck.ps");
    EXPECT_NE(job->PsState, nullptr); // the engine stays started for the print
}

struct TypedRange {
    const char* name;
    const char* text;
    int parity; // the entry of the parity list: all, odd, even
    std::vector<LONG> pages;
};

class TypedRangeTest : public PrintUiTest, public ::testing::WithParamInterface<TypedRange> {};

TEST_P(TypedRangeTest, BecomesThePageListOfThePrint)
{
    const TypedRange& c = GetParam();
    Then([&c](HWND dialog) {
        if (c.parity)
            Choose(dialog, PrnIdParity, c.parity);
        Type(dialog, PrnIdRangeText, c.text);
        EXPECT_TRUE(Checked(dialog, PrnIdRange));
        EXPECT_FALSE(Checked(dialog, PrnIdAll));
        PressOk(dialog);
    });
    Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\range.ps"); });
    ASSERT_EQ(ShowPrintDialog(), 1);
    PrintJobBlock* job = m_request->Job;
    EXPECT_EQ(pageList(job), c.pages);
    EXPECT_EQ((job->Flags & PrnFlagPageSelection) >> 2, 3u);
    EXPECT_STREQ(job->PageRangeText, c.text);
    // The run lists the same pages again.
    PrnPreparePageList(job);
    EXPECT_EQ(pageList(job), c.pages);
}

INSTANTIATE_TEST_SUITE_P(Ranges, TypedRangeTest,
                         ::testing::Values(TypedRange{"Valid", "2-4,7", 0, {2, 3, 4, 7}},
                                           TypedRange{"Reversed", "8-5", 0, {8, 7, 6, 5}},
                                           TypedRange{"BeyondTheDocument", "9-", 0, {9, 10}},
                                           TypedRange{"Stepped", "2~", 0, {2, 4, 6, 8, 10}},
                                           TypedRange{"OddPages", "1-6", 1, {1, 3, 5}},
                                           TypedRange{"EvenPages", "1-6", 2, {2, 4, 6}}),
                         [](const ::testing::TestParamInfo<TypedRange>& info) { return std::string(info.param.name); });

struct RefusedRange {
    const char* name;
    const char* text;
    UINT message;
};

class RefusedRangeTest : public PrintUiTest, public ::testing::WithParamInterface<RefusedRange> {};

TEST_P(RefusedRangeTest, KeepsTheDialogOpenWithItsMessage)
{
    const RefusedRange& c = GetParam();
    platform::WinTestAnswerMessageBox(m_title, IDOK);
    bool stillOpen = false;
    Then([&c](HWND dialog) {
        Type(dialog, PrnIdRangeText, c.text);
        PressOk(dialog);
    });
    Then([&stillOpen](HWND dialog) {
        stillOpen = IsWindowVisible(dialog) && GetDlgItem(dialog, PrnIdRangeText);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, PrnIdRangeText));
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
    EXPECT_TRUE(stillOpen);
    bool shown = false;
    for (const auto& box : platform::WinTestMessageBoxes())
        if (box.caption == m_title && box.text.rfind(std::string(ResLoadString(c.message)).substr(0, 16), 0) == 0)
            shown = true;
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RefusedRangeTest,
                         ::testing::Values(RefusedRange{"Junk", "3a", 12477}, RefusedRange{"NoPage", "12", 12478},
                                           RefusedRange{"Empty", "", 12478}),
                         [](const ::testing::TestParamInfo<RefusedRange>& info) { return std::string(info.param.name); });

TEST_F(PrintDialogTest, CancelLeavesTheRequestsBlockAsItWas)
{
    PrnRequestToJob(m_request->Job, m_request);
    PrintJobBlock* before = PrnJobDuplicate(m_request->Job);
    ASSERT_NE(before, nullptr);
    Then([](HWND dialog) {
        setCopies(dialog, 4);
        Click(dialog, PrnIdCollate);
        Choose(dialog, PrnIdParity, 2);
        Type(dialog, PrnIdRangeText, "3-5");
        Click(dialog, PrnIdToFile);
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
    const PrintJobBlock* after = m_request->Job;
    EXPECT_EQ(after->Flags, before->Flags);
    EXPECT_EQ(after->Flags2, before->Flags2);
    EXPECT_EQ(after->Copies, before->Copies);
    EXPECT_EQ(after->PageParity, before->PageParity);
    EXPECT_STREQ(after->PageRangeText, before->PageRangeText);
    EXPECT_STREQ(after->OutputFile, before->OutputFile);
    EXPECT_EQ(after->PsState, nullptr);
    PrnJobFree(before);
}

TEST_F(PrintDialogTest, CopiesEnableCollationWhichTheJobKeeps)
{
    Then([](HWND dialog) {
        setCopies(dialog, 3);
        EXPECT_TRUE(Enabled(dialog, PrnIdCollate));
        Click(dialog, PrnIdCollate);
        // A count below one goes back to one.
        setCopies(dialog, 0);
        EXPECT_EQ(NbxGetValue(dialog, PrnIdCopies, kPlainNumbers), 1.0);
        EXPECT_FALSE(Enabled(dialog, PrnIdCollate));
        setCopies(dialog, 3);
        PressOk(dialog);
    });
    Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\copies.ps"); });
    ASSERT_EQ(ShowPrintDialog(), 1);
    EXPECT_EQ(m_request->Job->Copies, 3);
    EXPECT_TRUE(m_request->Job->Flags & PrnFlagCollate);
}

// The pictures of the collate box: screen pixels of the control's area.
std::vector<COLORREF> collatePicture(HWND dialog)
{
    HWND picture = GetDlgItem(dialog, PrnIdCollatePicture);
    RedrawWindow(picture, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT box{};
    GetWindowRect(picture, &box);
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST_F(PrintDialogTest, TheCollatePictureFollowsTheBox)
{
    Then([](HWND dialog) {
        setCopies(dialog, 2);
        const std::vector<COLORREF> apart = collatePicture(dialog);
        ASSERT_FALSE(apart.empty());
        // The picture's blue shows the button face.
        EXPECT_EQ(apart.front(), GetSysColor(COLOR_BTNFACE));
        EXPECT_NE(std::count(apart.begin(), apart.end(), RGB(0, 0, 0)), 0);
        Click(dialog, PrnIdCollate);
        EXPECT_NE(collatePicture(dialog), apart);
        Click(dialog, PrnIdCollate);
        EXPECT_EQ(collatePicture(dialog), apart);
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
}

TEST_F(PrintDialogTest, CurrentPagePrintsThatPageOnly)
{
    Then([](HWND dialog) {
        Click(dialog, PrnIdCurrent);
        EXPECT_EQ(itemText(dialog, PrnIdRangeText), "3");
        PressOk(dialog);
    });
    Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\current.ps"); });
    ASSERT_EQ(ShowPrintDialog(), 1);
    EXPECT_EQ(pageList(m_request->Job), (std::vector<LONG>{3}));
}

TEST_F(PrintDialogTest, CancelInTheFileDialogKeepsThePrintDialogOpen)
{
    Then([](HWND dialog) { PressOk(dialog); });
    Then([](HWND fileDialog) { PressCancel(fileDialog); });
    Then([](HWND dialog) {
        // Printing into a file is switched off: OK needs no file then.
        Click(dialog, PrnIdToFile);
        PressOk(dialog);
    });
    ASSERT_EQ(ShowPrintDialog(), 1);
    EXPECT_FALSE(m_request->Job->Flags & PrnFlagToFile);
}

TEST_F(PrintDialogTest, AOnePageDocumentOffersNoRange)
{
    m_request->PageCount = 1;
    m_request->LastPage = 1;
    Then([](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, PrnIdAll));
        EXPECT_FALSE(Enabled(dialog, PrnIdRange));
        EXPECT_FALSE(Enabled(dialog, PrnIdRangeText));
        EXPECT_FALSE(Enabled(dialog, PrnIdParity));
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
}

TEST_F(PrintDialogTest, AListedPrinterIsLookedUpAgainWithItsPort)
{
    HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 200, 100, m_owner, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(combo);
    PrintJobBlock* job = m_request->Job;
    ASSERT_EQ(PrnFillPrinterList(combo, "PostScript File", "FILE:"), 1);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    PrnSelectListedPrinter(combo, 0, job);
    EXPECT_STREQ(job->DeviceName, "PostScript File");
    EXPECT_STREQ(job->PortName, "FILE:");
    EXPECT_EQ(job->DriverName, nullptr);
    EXPECT_EQ(job->DevMode, nullptr);
    // The query finds the driver, keeps the port and fetches the printer's settings.
    ASSERT_EQ(PrnQueryDevice(job, 1, 0), 1);
    EXPECT_NE(job->DriverName, nullptr);
    EXPECT_STREQ(job->PortName, "FILE:");
    EXPECT_NE(job->DevMode, nullptr);
    // An index beyond the list changes nothing.
    PrnSelectListedPrinter(combo, 5, job);
    EXPECT_NE(job->DriverName, nullptr);
    DestroyWindow(combo);
}

TEST_F(PrintDialogTest, ASelectionClientOpensTheSelectionTemplate)
{
    m_request->ClientKind = 3;
    Then([this](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, PrnIdSelection));
        EXPECT_FALSE(Enabled(dialog, PrnIdAll));
        ExpectTemplateLayout(dialog, PrnPrintTemplateSelection, "printdialog-selection");
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
}

TEST_F(PrintDialogTest, ControlsLieAtTheTemplatesRectangles)
{
    Then([](HWND dialog) {
        // Without the colour transform row the dialog is 13 dialog units shorter.
        RECT shrink{0, 0, 0, 13};
        MapDialogRect(dialog, &shrink);
        ExpectTemplateLayout(dialog, PrnPrintTemplate, "printdialog", {IDOK, IDCANCEL, IDHELP}, shrink.bottom);
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
}

// The client's panel of the print dialog: it keeps what it was opened with and the request it
// finds on its parent.
struct ChildPanel {
    HWND window = nullptr;
    PrintJobBlock* job = nullptr;
    void* request = nullptr;
};
ChildPanel g_panel;

INT_PTR CALLBACK childPanelProc(HWND panel, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The child finds the block and the request in the print dialog's properties.
    HWND dialog = GetParent(panel);
    g_panel = ChildPanel{panel, static_cast<PrintJobBlock*>(GetProp(dialog, "DWL_USER")), GetProp(dialog, "PRNPARMS")};
    return TRUE;
}

TEST_F(PrintDialogTest, TheClientsChildDialogTakesTheRoomBelowTheRows)
{
    g_panel = ChildPanel{};
    m_request->ChildDialogInstance = ResGetResourceInstance();
    m_request->ChildDialogTemplate = 12292;
    m_request->ChildDialogProc = reinterpret_cast<void*>(&childPanelProc);
    Then([this](HWND dialog) {
        ASSERT_TRUE(g_panel.window);
        EXPECT_EQ(GetParent(g_panel.window), dialog);
        EXPECT_TRUE(IsWindowVisible(g_panel.window));
        EXPECT_EQ(g_panel.job, PrnDlgJob(dialog));
        EXPECT_EQ(g_panel.request, m_request);
        // The host's tab control, hidden, spans from the range group's left edge to OK's, from
        // below the Options row to OK's bottom.
        HWND tabs = GetDlgItem(dialog, PrnIdChildHost);
        ASSERT_TRUE(tabs);
        EXPECT_FALSE(IsWindowVisible(tabs));
        const RECT host = ChildRect(dialog, tabs);
        const RECT ok = ChildRect(dialog, GetDlgItem(dialog, IDOK));
        EXPECT_EQ(host.left, ChildRect(dialog, GetDlgItem(dialog, PrnIdRangeGroup)).left);
        EXPECT_EQ(host.right, ok.left);
        EXPECT_EQ(host.top, ChildRect(dialog, GetDlgItem(dialog, PrnIdOptions)).bottom + 4);
        EXPECT_EQ(host.bottom, ok.bottom);
        // Its one page sits two quarters of the base width and six eighths of the base height
        // in from the host's corner.
        const LONG units = GetDialogBaseUnits();
        const RECT panel = ChildRect(dialog, g_panel.window);
        EXPECT_EQ(panel.left, host.left + 2 * (LOWORD(units) / 4));
        EXPECT_EQ(panel.top, host.top + 6 * (HIWORD(units) / 8));
        EXPECT_EQ(TabCurrentPage(dialog), g_panel.window);
        // The dialog keeps its height for the panel.
        ExpectTemplateLayout(dialog, PrnPrintTemplate, "printdialog-child");
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
    EXPECT_FALSE(IsWindow(g_panel.window));
}

// The colour transform box: what it shows when the dialog opens is what the print draws with,
// and the colour context's choice from before the job is back after it.
struct TransformBox {
    const char* name;
    int preference; // the stored choice the box opens with
    bool click;     // the user clicks the box
    bool ok;        // OK, else Cancel
    int before;     // the context's choice before the job
    int printed;    // the choice every page is drawn with
};

// The choices the pages are drawn with, in the scan and the print.
std::vector<int> g_drawnWith;

int recordTransform(WUdxHead*, LONG, LONG, PrintRequest* request)
{
    g_drawnWith.push_back(request->Job->ColorContext->outputTransform);
    return 1;
}

class TransformBoxTest : public PrintUiTest, public ::testing::WithParamInterface<TransformBox> {};

TEST_P(TransformBoxTest, ThePrintUsesTheBoxAndLeavesTheSettingAsItWas)
{
    const TransformBox& c = GetParam();
    ColorContext context;
    context.outputTransform = c.before;
    m_request->ColorContext = &context;
    m_request->DialogOptions |= PrnDlgOptColourTransform;
    m_request->DrawPage = recordTransform;
    m_request->PageCount = m_request->LastPage = 2;
    PrnWritePsPreference(12504, c.preference);
    g_drawnWith.clear();
    bool shownChecked = false;
    Then([&c, &shownChecked](HWND dialog) {
        EXPECT_TRUE(Visible(dialog, PrnIdColourTransform));
        shownChecked = Checked(dialog, PrnIdColourTransform);
        if (c.click)
            Click(dialog, PrnIdColourTransform);
        c.ok ? PressOk(dialog) : PressCancel(dialog);
    });
    if (c.ok)
        Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\transform.ps"); });
    ASSERT_EQ(ShowPrintDialog(), c.ok ? 1 : 0);
    EXPECT_EQ(shownChecked, c.preference != 0);
    if (c.ok) {
        ASSERT_EQ(PrnPrint(m_request), 1);
        // Each page once in the scan and once in the print.
        EXPECT_EQ(g_drawnWith, std::vector<int>(4, c.printed));
        EXPECT_EQ(PrnPsPreference(12504, -1), c.printed);
    } else {
        EXPECT_TRUE(g_drawnWith.empty());
        EXPECT_EQ(PrnPsPreference(12504, -1), c.preference);
    }
    EXPECT_EQ(context.outputTransform, c.before);
    m_request->ColorContext = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TransformBoxTest,
    ::testing::Values(TransformBox{"LeftUncheckedWhileTheContextUsesIt", 0, false, true, 1, 0},
                      TransformBox{"LeftCheckedWhileTheContextDoesNot", 1, false, true, 0, 1},
                      TransformBox{"CheckedByTheUser", 0, true, true, 0, 1},
                      TransformBox{"UncheckedByTheUser", 1, true, true, 1, 0},
                      TransformBox{"ClickedThenCancelled", 0, true, false, 1, 0}),
    [](const ::testing::TestParamInfo<TransformBox>& info) { return std::string(info.param.name); });

} // namespace
} // namespace printui
