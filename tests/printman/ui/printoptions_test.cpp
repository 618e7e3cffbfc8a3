// The print options dialog and its pages, opened from the print dialog's Options button: the tab
// table, one changed value per page landing in the job block on OK and none on Cancel, the
// checks that keep a page open, the mark toggles, and the PostScript preferences dialog opened
// from the Prepress page.
#include "printman/ui/printoptions.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/tabhost.h"
#include "fills/fillrecords.h"
#include "foundation/res.h"
#include "printman/printprofile.h"
#include "printman/customlayout.h"
#include "printman/printrun.h"
#include "printman/sheetlayout.h"
#include "printman/psoutput.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/preview.h"
#include "printman/ui/printdlg.h"
#include "printman/ui/pspref.h"
#include "printman/ui/styledlg.h"
#include "platform/gdi/gdi.h"
#include "platform/system/profile.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/printman/printtest.h"
#include "tests/support/canvas.h"
#include "tests/support/input.h"
#include "tests/printman/ui/printui_fixture.h"
#include "udx/udx.h"
#include "udx/udximage.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace printui {
namespace {

constexpr UnitType kPlainNumbers = 16;
constexpr int kTile = 5244;
constexpr int kLayoutList = 5245;
constexpr int kPagesLaidOut = 5260;
constexpr int kRepeatPage = 5268;
constexpr int kTilingPresets = 5265;
constexpr int kSeparations = 6010;
constexpr int kFountainSteps = 7002;
constexpr int kOptionChooser = 7009;
constexpr int kOptionChoices = 7010;
constexpr int kPsPreferences = 7008;
constexpr int kMapText = 7039;
constexpr int kRegistrationStyleOption = 8;
constexpr UINT kRegistrationStyleKey = 12495;
constexpr DWORD kFlag2FileInfo = 1u << 16;
constexpr DWORD kFlag2MarksInside = 1u << 18;
constexpr DWORD kFlag2Negative = 1u << 6;
constexpr int kPreviousSheet = 5056;
constexpr int kNextSheet = 5057;
constexpr int kPreviewCaption = 5058;
constexpr UINT kCmdFullScreen = 5071;
constexpr UINT kCmdShowContents = 20480;
constexpr UINT kCmdPrintFromPreview = 20483;
constexpr COLORREF kDesk = RGB(128, 128, 128);
constexpr COLORREF kPlaceholder = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Every page is a red rectangle over its whole page rectangle.
int drawRedPage(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    fill.color.model = ClrModelRGB;
    fill.color.comp[2] = 255;
    PSOptionsInit(&fill.psOptions);
    UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
    const WorldRect page{-1270000, 952500, 1270000, -952500}; // the fixture's page rectangle
    return UdxDrawRectFromBounds(pipeline, &pair, &page, nullptr, nullptr);
}

// A screen pixel of a window's client point.
COLORREF clientPixel(HWND window, POINT point)
{
    ClientToScreen(window, &point);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

std::string itemText(HWND dialog, int id)
{
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A page of the client's own: it keeps the block of the dialog that owns it.
PrintJobBlock* g_clientPageJob = nullptr;
INT_PTR CALLBACK clientPageProc(HWND page, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        g_clientPageJob = static_cast<PrintJobBlock*>(GetProp(TabGetHost(page), "DWL_USER"));
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class PrintOptionsTest : public PrintUiTest {
protected:
    // Opens the options from the print dialog; `options` acts on them. The print dialog is then
    // confirmed (with the output file) or cancelled.
    int runOptions(std::function<void(HWND)> options, bool printOk = true)
    {
        Then([](HWND dialog) { PostMessage(dialog, WM_COMMAND, PrnIdOptions, 0); });
        Then(std::move(options));
        Then([printOk](HWND dialog) { printOk ? PressOk(dialog) : PressCancel(dialog); });
        if (printOk)
            Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\options.ps"); });
        return ShowPrintDialog();
    }

    // One value changed on each page.
    static void changeOnePerPage(HWND options)
    {
        HWND layout = PrnTabsPage(options, PrnTabLayout);
        HWND separations = PrnTabsPage(options, PrnTabSeparations);
        HWND prepress = PrnTabsPage(options, PrnTabPrepress);
        ASSERT_TRUE(layout && separations && prepress);
        Click(layout, kTile);
        SelectTab(options, 1);
        Click(separations, kSeparations);
        // Separations print the plates chosen: cyan.
        SendDlgItemMessage(separations, 6023, LB_SETSEL, TRUE, 0);
        SendMessage(separations, WM_COMMAND, MAKEWPARAM(6023, LBN_SELCHANGE), 0);
        SelectTab(options, 2);
        NbxSetValue(prepress, kFountainSteps, 200, kPlainNumbers);
        Choose(prepress, kOptionChooser, kRegistrationStyleOption);
        Choose(prepress, kOptionChoices, 3);
        // The negative toggle, usable with separations.
        Click(options, PrnIdFirstMark + 6);
    }
};

TEST_F(PrintOptionsTest, TheTabTableNamesThePagesOffered)
{
    struct Case {
        DWORD options;
        LONG kinds[PrnTabPositions];
    };
    char clientTitle[] = "Mine";
    m_request->ClientPageTitle = clientTitle;
    m_request->ClientPageTemplate = 12292;
    m_request->ClientPageProc = reinterpret_cast<void*>(&clientPageProc);
    m_request->ChildDialogInstance = ResGetResourceInstance();
    for (const Case& c : {Case{0x2B, {PrnTabLayout, PrnTabSeparations, PrnTabPrepress, PrnTabNone}},
                          Case{0x23, {PrnTabLayout, PrnTabPrepress, PrnTabNone, PrnTabNone}},
                          Case{0x2F, {PrnTabLayout, PrnTabSeparations, PrnTabPrepress, PrnTabClient}},
                          Case{0x27, {PrnTabLayout, PrnTabPrepress, PrnTabClient, PrnTabNone}}}) {
        SCOPED_TRACE(c.options);
        m_request->DialogOptions = c.options;
        g_clientPageJob = nullptr;
        EXPECT_EQ(runOptions(
                      [&c](HWND options) {
                          for (int i = 0; i < PrnTabPositions; ++i)
                              EXPECT_EQ(PrnTabsKind(options, i), c.kinds[i]) << i;
                          EXPECT_EQ(Visible(options, PrnIdPlateCombo), (c.options & 0x8) != 0);
                          const int client = PrnTabsIndexOf(options, PrnTabClient);
                          ASSERT_EQ(client >= 0, (c.options & 0x4) != 0);
                          if (client >= 0) {
                              // The client's page has its tab and gets the options' block.
                              EXPECT_EQ(g_clientPageJob, PrnDlgJob(options));
                              char text[32] = {};
                              TCITEM item{};
                              item.mask = TCIF_TEXT;
                              item.pszText = text;
                              item.cchTextMax = sizeof text;
                              SendDlgItemMessage(options, PrnIdTabs, TCM_GETITEM, static_cast<WPARAM>(client),
                                                 reinterpret_cast<LPARAM>(&item));
                              EXPECT_STREQ(text, "Mine");
                              SelectTab(options, client);
                              EXPECT_TRUE(IsWindowVisible(PrnTabsPage(options, PrnTabClient)));
                          }
                          PressCancel(options);
                      },
                      false),
                  0);
    }
    m_request->ClientPageTitle = nullptr;
}

TEST_F(PrintOptionsTest, OneValuePerPageLandsInTheJobOnOk)
{
    ASSERT_EQ(runOptions([](HWND options) {
                  changeOnePerPage(options);
                  PressOk(options);
              }),
              1);
    const PrintJobBlock* job = m_request->Job;
    EXPECT_TRUE(job->Flags2 & PrnFlag2Tile);
    EXPECT_TRUE(job->Flags & PrnFlagSeparations);
    EXPECT_EQ(job->FountainSteps, 200);
    EXPECT_EQ(job->PrepressValues[kRegistrationStyleOption], 3);
    // The file information mark comes with separations; the negative toggle was pressed.
    EXPECT_TRUE(job->Flags2 & kFlag2FileInfo);
    EXPECT_TRUE(job->Flags2 & kFlag2Negative);
    // The prepress options are kept in the print profile.
    EXPECT_EQ(PrnPsPreference(kRegistrationStyleKey, -1), 3);
}

TEST_F(PrintOptionsTest, TheLayoutOfPlacedCellsAsksHowManyPagesASheetTakes)
{
    // A custom layout stored in the print profile is listed after the built-in layouts.
    CustomLayout card;
    card.Across = 2;
    card.FrontCells = {{2, 180}, {1, 0}};
    ASSERT_EQ(PrnCustomSave(&card, "Card"), 1);
    ASSERT_EQ(runOptions([](HWND options) {
                  HWND layout = PrnTabsPage(options, PrnTabLayout);
                  ASSERT_TRUE(layout);
                  PrintJobBlock* job = PrnDlgJob(layout);
                  ASSERT_TRUE(job && job->Layout);
                  EXPECT_FALSE(Visible(layout, kPagesLaidOut));
                  EXPECT_TRUE(Visible(layout, kTilingPresets));
                  // Pages per sheet: the count, the repeat check, no tiling presets.
                  Choose(layout, kLayoutList, 7);
                  EXPECT_EQ(job->LayoutType, 9);
                  EXPECT_TRUE(Visible(layout, kPagesLaidOut));
                  EXPECT_TRUE(Visible(layout, kRepeatPage));
                  EXPECT_FALSE(Visible(layout, kTilingPresets));
                  EXPECT_EQ(NbxGetValue(layout, kPagesLaidOut, kPlainNumbers), 1.0);
                  NbxSetValue(layout, kPagesLaidOut, 3, kPlainNumbers);
                  SendMessage(layout, WM_COMMAND, MAKEWPARAM(kPagesLaidOut, 0), 0);
                  EXPECT_EQ(job->Layout->PagesPerSheet, 3);
                  EXPECT_EQ(job->Layout->SheetCount, 4); // ten pages
                  Click(layout, kRepeatPage);
                  EXPECT_EQ(job->LayoutOption, 1);
                  EXPECT_EQ(job->Layout->SheetCount, 10); // a sheet for every page
                  // The stored layout.
                  Choose(layout, kLayoutList, 8);
                  EXPECT_EQ(job->LayoutType, PrnLayoutCustom);
                  EXPECT_EQ(job->CustomLayout.Across, 2);
                  EXPECT_EQ(job->CustomLayout.FrontCells[0].Rotation, 180);
                  EXPECT_FALSE(Visible(layout, kPagesLaidOut));
                  PressCancel(options);
              }),
              1);
}

TEST_F(PrintOptionsTest, TheColourMappingRadiosPrintWhatTheirLabelsSay)
{
    // Grey keeps each colour's grey level; black and white blackens everything drawn, text
    // included, so "map text too" is no choice then.
    const struct {
        const char* label;
        DWORD set;
        DWORD clear;
        bool mapTextEnabled;
    } rows[] = {{"&Grey", PrnFlag3MapGrey, PrnFlag3MapBlack, true},
                {"&Black and white", PrnFlag3MapBlack, PrnFlag3MapGrey, false},
                {"C&olour", 0, PrnFlag3MapGrey | PrnFlag3MapBlack, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::string label = row.label;
        const bool mapTextEnabled = row.mapTextEnabled;
        ASSERT_EQ(runOptions([label, mapTextEnabled](HWND options) {
                      SelectTab(options, 2);
                      HWND prepress = PrnTabsPage(options, PrnTabPrepress);
                      ASSERT_TRUE(prepress);
                      HWND radio = nullptr;
                      for (HWND child = GetWindow(prepress, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                          char text[64] = "";
                          GetWindowText(child, text, sizeof(text));
                          if (label == text)
                              radio = child;
                      }
                      ASSERT_TRUE(radio);
                      Click(prepress, GetDlgCtrlID(radio));
                      EXPECT_EQ(IsWindowEnabled(GetDlgItem(prepress, kMapText)) != FALSE, mapTextEnabled);
                      PressOk(options);
                  }),
                  1);
        const PrintJobBlock* job = m_request->Job;
        EXPECT_EQ(job->Flags3 & (row.set | row.clear), row.set);
    }
}

TEST_F(PrintOptionsTest, CancelLeavesTheJobAsItWas)
{
    ASSERT_EQ(runOptions([](HWND options) {
                  changeOnePerPage(options);
                  PressCancel(options);
              }),
              1);
    const PrintJobBlock* job = m_request->Job;
    EXPECT_FALSE(job->Flags2 & PrnFlag2Tile);
    EXPECT_FALSE(job->Flags & PrnFlagSeparations);
    EXPECT_EQ(job->FountainSteps, 128);
    EXPECT_FALSE(job->Flags2 & kFlag2FileInfo);
    EXPECT_FALSE(job->Flags2 & kFlag2Negative);
    EXPECT_EQ(PrnPsPreference(kRegistrationStyleKey, -1), -1);
}

TEST_F(PrintOptionsTest, TooManyFountainStepsKeepThePrepressPageOpen)
{
    platform::WinTestAnswerMessageBox(m_title, IDOK);
    EXPECT_EQ(runOptions(
                  [](HWND options) {
                      HWND prepress = PrnTabsPage(options, PrnTabPrepress);
                      SelectTab(options, 2);
                      NbxSetValue(prepress, kFountainSteps, 3000, kPlainNumbers);
                      SelectTab(options, 0);
                      EXPECT_EQ(SendDlgItemMessage(options, PrnIdTabs, TCM_GETCURSEL, 0, 0), 2);
                      EXPECT_TRUE(IsWindowVisible(prepress));
                      EXPECT_EQ(NbxGetValue(prepress, kFountainSteps, kPlainNumbers), 2000.0);
                      PressCancel(options);
                  },
                  false),
              0);
    bool warned = false;
    for (const auto& box : platform::WinTestMessageBoxes())
        warned = warned || (box.caption == "Deck" && box.text.find("2000") != std::string::npos);
    EXPECT_TRUE(warned);
}

// The screen pixels of a control.
std::vector<COLORREF> controlPixels(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT box = windowRect(control);
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST_F(PrintOptionsTest, TheFileInfoToggleGovernsMarksInside)
{
    EXPECT_EQ(runOptions(
                  [](HWND options) {
                      PrintJobBlock* job = PrnDlgJob(options);
                      job->Flags2 |= kFlag2MarksInside;
                      // The toggle shows its bit: pressed while on.
                      const std::vector<COLORREF> off = controlPixels(options, PrnIdFirstMark);
                      Click(options, PrnIdFirstMark);
                      EXPECT_TRUE(job->Flags2 & kFlag2FileInfo);
                      EXPECT_NE(controlPixels(options, PrnIdFirstMark), off);
                      EXPECT_TRUE(Enabled(options, PrnIdMarksInside));
                      EXPECT_TRUE(Checked(options, PrnIdMarksInside));
                      Click(options, PrnIdFirstMark);
                      EXPECT_FALSE(job->Flags2 & kFlag2FileInfo);
                      EXPECT_EQ(controlPixels(options, PrnIdFirstMark), off);
                      EXPECT_FALSE(Enabled(options, PrnIdMarksInside));
                      EXPECT_FALSE(Checked(options, PrnIdMarksInside));
                      // The bit keeps its value while the box is off.
                      EXPECT_TRUE(job->Flags2 & kFlag2MarksInside);
                      PressCancel(options);
                  },
                  false),
              0);
}

// Each printer's-mark toggle of the options dialog shows its marks in the dialog's preview at
// once: turned on, it adds inked pixels on the paper; turned off again, the preview is as it was.
// The ink marks (colour bar, densitometer) are usable only with separations, which are turned on
// for them.
TEST_F(PrintOptionsTest, EachMarkToggleShowsItsMarksInThePreview)
{
    const struct {
        const char* name;
        int toggle;
        bool separations;
    } marks[] = {{"file information", PrnIdFirstMark, false},
                 {"crop marks", PrnIdFirstMark + 2, false},
                 {"registration marks", PrnIdFirstMark + 3, false},
                 {"colour bar", PrnIdFirstMark + 4, true},
                 {"densitometer", PrnIdFirstMark + 5, true}};
    // A page of 4 by 3 inches leaves the marks room on the paper around it.
    m_request->PageRect = WorldRect{-508000, 381000, 508000, -381000};
    auto inked = [](const std::vector<COLORREF>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) { return c != RGB(255, 255, 255); });
    };
    EXPECT_EQ(runOptions(
                  [&marks, &inked](HWND options) {
                      bool separationsOn = false;
                      for (const auto& mark : marks) {
                          SCOPED_TRACE(mark.name);
                          if (mark.separations && !separationsOn) {
                              HWND separations = PrnTabsPage(options, PrnTabSeparations);
                              SelectTab(options, PrnTabsIndexOf(options, PrnTabSeparations));
                              Click(separations, kSeparations);
                              separationsOn = true;
                          }
                          const std::vector<COLORREF> before = controlPixels(options, PrnIdPreview);
                          Click(options, mark.toggle);
                          EXPECT_GT(inked(controlPixels(options, PrnIdPreview)), inked(before));
                          Click(options, mark.toggle);
                          EXPECT_EQ(controlPixels(options, PrnIdPreview), before);
                      }
                      PressCancel(options);
                  },
                  false),
              0);
}

// Separations turn the crop and registration marks on together. In the small preview the
// registration marks stand a few pixels off the page's corners, next to the crop marks; they must
// leave every pixel of the crop marks inked, as the printed marks stand clear of each other.
TEST_F(PrintOptionsTest, RegistrationMarksLeaveTheCropMarksShowingInThePreview)
{
    m_request->PageRect = WorldRect{-508000, 381000, 508000, -381000};
    EXPECT_EQ(runOptions(
                  [](HWND options) {
                      HWND separations = PrnTabsPage(options, PrnTabSeparations);
                      SelectTab(options, PrnTabsIndexOf(options, PrnTabSeparations));
                      Click(separations, kSeparations);
                      const PrintJobBlock* job = PrnDlgJob(options);
                      ASSERT_TRUE(job->Flags2 & PrnFlag2CropMarks);
                      ASSERT_TRUE(job->Flags2 & PrnFlag2Registration);
                      const std::vector<COLORREF> both = controlPixels(options, PrnIdPreview);
                      Click(options, PrnIdFirstMark + 3);
                      const std::vector<COLORREF> crop = controlPixels(options, PrnIdPreview);
                      Click(options, PrnIdFirstMark + 2);
                      const std::vector<COLORREF> neither = controlPixels(options, PrnIdPreview);
                      EXPECT_NE(both, crop) << "the registration marks show";
                      int cropPixels = 0;
                      int covered = 0;
                      for (size_t i = 0; i < crop.size(); ++i)
                          if (crop[i] == RGB(0, 0, 0) && neither[i] != RGB(0, 0, 0)) {
                              ++cropPixels;
                              covered += both[i] != RGB(0, 0, 0) ? 1 : 0;
                          }
                      EXPECT_GT(cropPixels, 0);
                      EXPECT_EQ(covered, 0) << "of " << cropPixels << " crop-mark pixels";
                      PressCancel(options);
                  },
                  false),
              0);
}

TEST_F(PrintOptionsTest, TheDialogAndItsPagesLieAtTheirTemplatesRectangles)
{
    EXPECT_EQ(runOptions(
                  [](HWND options) {
                      ExpectTemplateLayout(options, PrnOptionsTemplate, "printoptions");
                      const struct {
                          LONG kind;
                          UINT templateId;
                          const char* name;
                      } pages[] = {{PrnTabLayout, 0x3003, "layoutpage"},
                                   {PrnTabSeparations, 12292, "separationspage"},
                                   {PrnTabPrepress, 12293, "prepresspage"}};
                      for (const auto& page : pages) {
                          SelectTab(options, PrnTabsIndexOf(options, page.kind));
                          ExpectTemplateLayout(PrnTabsPage(options, page.kind), page.templateId, page.name);
                      }
                      PressCancel(options);
                  },
                  false),
              0);
}

// The plate list of the separations page shows, under its five column headings, each plate's
// colour, name, screen frequency and angle.
TEST_F(PrintOptionsTest, ThePlateListShowsEachPlatesColourAndScreen)
{
    EXPECT_EQ(runOptions(
                  [](HWND options) {
                      SelectTab(options, 1);
                      HWND page = PrnTabsPage(options, PrnTabSeparations);
                      ASSERT_TRUE(page);
                      Click(page, kSeparations);
                      HWND header = GetDlgItem(page, 6026);
                      ASSERT_TRUE(header);
                      ASSERT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 5);
                      const char* headings[5] = {"", "Plate", "Frequency", "Angle", "Options"};
                      const int widths[5] = {20, 90, 65, 42, 55};
                      for (int i = 0; i < 5; ++i) {
                          char text[32] = {};
                          HDITEM item{};
                          item.mask = HDI_TEXT | HDI_WIDTH;
                          item.pszText = text;
                          item.cchTextMax = sizeof text;
                          SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
                          EXPECT_STREQ(text, headings[i]) << i;
                          EXPECT_EQ(item.cxy, widths[i]) << i;
                      }
                      HWND list = GetDlgItem(page, 6023);
                      ASSERT_GE(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
                      char name[32] = {};
                      SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(name));
                      EXPECT_STREQ(name, "Cyan");
                      InvalidateRect(list, nullptr, TRUE);
                      UpdateWindow(list);
                      RECT row{};
                      SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
                      POINT swatch{row.left + 10, (row.top + row.bottom) / 2};
                      POINT text{row.left + 20 + 90 + 4, row.top + 1};
                      ClientToScreen(list, &swatch);
                      ClientToScreen(list, &text);
                      HDC screen = GetDC(nullptr);
                      const COLORREF colour = GetPixel(screen, swatch.x, swatch.y);
                      // The cyan plate's swatch: blue and green, no red.
                      EXPECT_LT(GetRValue(colour), 100) << std::hex << colour;
                      EXPECT_GT(GetGValue(colour), 100) << std::hex << colour;
                      EXPECT_GT(GetBValue(colour), 150) << std::hex << colour;
                      // The frequency column holds text: some pixel of its first characters is dark.
                      bool inked = false;
                      for (int y = text.y; y < text.y + (row.bottom - row.top) - 2 && !inked; ++y)
                          for (int x = text.x; x < text.x + 20 && !inked; ++x) {
                              const COLORREF c = GetPixel(screen, x, y);
                              inked = GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
                          }
                      ReleaseDC(nullptr, screen);
                      EXPECT_TRUE(inked);
                      PressCancel(options);
                  },
                  false),
              0);
}

// The PostScript preferences: Cancel stores nothing; OK stores the flatness in hundredths and
// the boxes as they stand, a disabled conversion box included.
TEST_F(PrintOptionsTest, PostScriptPreferencesStoreOnOkOnly)
{
    for (bool ok : {false, true}) {
        ASSERT_EQ(runOptions([ok](HWND options) {
                      HWND prepress = PrnTabsPage(options, PrnTabPrepress);
                      SelectTab(options, 2);
                      PostMessage(prepress, WM_COMMAND, kPsPreferences, 0);
                      ThenFirst([](HWND again) { PressOk(again); });
                      ThenFirst([ok](HWND prefs) {
                          ExpectTemplateLayout(prefs, PsPrefTemplate, "pspreferences");
                          // Fonts are downloaded and converted unless the preferences say no.
                          EXPECT_TRUE(Enabled(prefs, 1003));
                          NbxSetValue(prefs, 1004, 1.25, 21);
                          Click(prefs, 1001);
                          Click(prefs, 1002);
                          EXPECT_FALSE(Enabled(prefs, 1003));
                          Click(prefs, 1002);
                          EXPECT_TRUE(Enabled(prefs, 1003));
                          Click(prefs, 1003);
                          Click(prefs, 1002);
                          EXPECT_FALSE(Enabled(prefs, 1003));
                          EXPECT_FALSE(Enabled(prefs, 1009)); // a job without named resources
                          ok ? PressOk(prefs) : PressCancel(prefs);
                      });
                  }),
                  1);
        const PrintJobBlock* job = m_request->Job;
        EXPECT_EQ(job->Flatness, ok ? 125 : 100);
        EXPECT_EQ((job->Flags3 >> 11) & 1, ok ? 1u : 0u);
        EXPECT_EQ((job->Flags2 >> 27) & 1, ok ? 0u : 1u);
        EXPECT_EQ((job->Flags2 >> 26) & 1, ok ? 0u : 1u);
    }
}

// A page of one inch-square blue picture that stands for the file D:\\photo.bmp, at the centre.
int drawLinkedPhoto(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    UdxImage* image = UdxTestSolidImage(4, 4, 0, 0, 255);
    if (!image)
        return UdxOutOfMemory;
    const char name[] = "D:\\photo.bmp";
    UdxSetImageReference(image, name, static_cast<int>(sizeof name - 1));
    UdxAttributePair pair{};
    const LONG half = kPrintTestInch / 2;
    const WorldRect r{-half, half, half, -half};
    const UdxResult result = UdxDrawBitmap(pipeline, &pair, image, 5, &r, nullptr, nullptr, 0, 0);
    UdxReleaseImage(image);
    return result;
}

// A page that draws a picture linked to a file offers image replacement comments in the
// PostScript preferences, chosen at first: kept, the file names the picture by comments and the
// page leaves its place white; cleared, the picture's pixels print.
TEST_F(PrintOptionsTest, PicturesLinkedToFilesPrintAsReplacementCommentsWhenChosen)
{
    m_request->DrawPage = drawLinkedPhoto;
    m_request->PageCount = m_request->LastPage = m_request->CurrentPage = 1;
    for (bool comments : {true, false}) {
        SCOPED_TRACE(comments);
        ASSERT_EQ(runOptions([comments](HWND options) {
                      HWND prepress = PrnTabsPage(options, PrnTabPrepress);
                      SelectTab(options, PrnTabsIndexOf(options, PrnTabPrepress));
                      PostMessage(prepress, WM_COMMAND, kPsPreferences, 0);
                      ThenFirst([](HWND again) { PressOk(again); });
                      ThenFirst([comments](HWND prefs) {
                          EXPECT_TRUE(Enabled(prefs, 1009));
                          EXPECT_TRUE(Checked(prefs, 1009));
                          if (!comments)
                              Click(prefs, 1009);
                          PressOk(prefs);
                      });
                  }),
                  1);
        ASSERT_EQ(PrnPrint(m_request), 1);
        const std::string file = testing_support::ReadHostFile(host("options.ps"));
        EXPECT_EQ(testing_support::CountPostScriptPages(host("options.ps")), 1);
        EXPECT_EQ(file.find("%ALDImageFileName: D:\\photo.bmp\r\n") != std::string::npos, comments);
        EXPECT_EQ(file.find("%ALDImageDimensions: 4 4\r\n") != std::string::npos, comments);
        EXPECT_EQ(file.find("%ALDImageType: 3 8\r\n%%BeginObject: image\r\n%%EndObject\r\n") != std::string::npos,
                  comments);
        testing_support::RenderedPage page;
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(host("options.ps"), kPrintTestDpi, 1, &page, &messages))
            << messages;
        EXPECT_EQ(testing_support::ColourClass(page.pixel(page.width / 2, page.height / 2)),
                  comments ? "white" : "blue");
        std::filesystem::remove(host("options.ps")); // no question whether to replace it next time
    }
}

// The prepress page shows the PostScript preferences the printing uses: confirming the options
// unchanged prints the file as it printed before they were opened (marks in CMYK, and a file
// made conforming only when asked).
TEST_F(PrintOptionsTest, ConfirmingThePrepressPageLeavesThePrintedFileAsItWas)
{
    m_request->DrawPage = drawRedPage;
    m_request->PageCount = m_request->LastPage = m_request->CurrentPage = 1;
    Then([](HWND dialog) { PressOk(dialog); });
    Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\before.ps"); });
    ASSERT_EQ(ShowPrintDialog(), 1);
    ASSERT_EQ(PrnPrint(m_request), 1);
    ASSERT_EQ(runOptions([](HWND options) {
                  SelectTab(options, PrnTabsIndexOf(options, PrnTabPrepress));
                  PressOk(options);
              }),
              1);
    ASSERT_EQ(PrnPrint(m_request), 1);
    const std::string before = testing_support::ReadHostFile(host("before.ps"));
    const std::string after = testing_support::ReadHostFile(host("options.ps"));
    ASSERT_FALSE(before.empty());
    for (const char* text : {"/CMYKMarks true def", "%%Pages: (atend)"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(after.find(text) != std::string::npos, before.find(text) != std::string::npos);
    }
    EXPECT_NE(before.find("/CMYKMarks true def"), std::string::npos);
}

// The prepress page's "Preview separations" is kept as a PostScript preference: a print request
// made after it was turned on starts with its preview showing the pages' contents, and one made
// after it was turned off again starts without.
TEST_F(PrintOptionsTest, ANewRequestPreviewsAsThePrepressPageLastLeftIt)
{
    constexpr int kPreviewSeparationsOption = 13;
    for (int value : {1, 0}) {
        SCOPED_TRACE(value);
        runOptions(
            [value](HWND options) {
                HWND prepress = PrnTabsPage(options, PrnTabPrepress);
                SelectTab(options, PrnTabsIndexOf(options, PrnTabPrepress));
                Choose(prepress, kOptionChooser, kPreviewSeparationsOption);
                Choose(prepress, kOptionChoices, value);
                PressOk(options);
            },
            false);
        PrintRequest* fresh = PrnRequestCreate();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ((fresh->Job->Flags2 & PrnFlag2ContentsShown) != 0, value == 1);
        PrnRequestFree(fresh);
    }
}

// Separations print the plates chosen on the separations page and no others: the red page needs
// the magenta and the yellow plate; with only magenta chosen the file holds that one plate, the
// page's square inked on it.
TEST_F(PrintOptionsTest, SeparationsPrintOnlyThePlatesChosen)
{
    constexpr int kPlateList = 6023;
    constexpr LRESULT kMagenta = 1;
    m_request->DrawPage = drawRedPage;
    m_request->PageCount = m_request->LastPage = m_request->CurrentPage = 1;
    ASSERT_EQ(runOptions([](HWND options) {
                  HWND separations = PrnTabsPage(options, PrnTabSeparations);
                  SelectTab(options, PrnTabsIndexOf(options, PrnTabSeparations));
                  Click(separations, kSeparations);
                  HWND list = GetDlgItem(separations, kPlateList);
                  const LRESULT rows = SendMessage(list, LB_GETCOUNT, 0, 0);
                  bool offered = false;
                  for (LRESULT row = 0; row < rows; ++row) {
                      const bool magenta = SendMessage(list, LB_GETITEMDATA, WPARAM(row), 0) == kMagenta;
                      offered = offered || magenta;
                      SendMessage(list, LB_SETSEL, magenta ? TRUE : FALSE, row);
                  }
                  EXPECT_TRUE(offered);
                  SendMessage(separations, WM_COMMAND, MAKEWPARAM(kPlateList, LBN_SELCHANGE), 0);
                  PressOk(options);
              }),
              1);
    ASSERT_EQ(PrnPrint(m_request), 1);
    ASSERT_EQ(testing_support::CountPostScriptPages(host("options.ps")), 1);
    testing_support::RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("options.ps"), kPrintTestDpi, 1, &page, &messages))
        << messages;
    EXPECT_NE(page.pixel(page.width / 2, page.height / 2), 0xFFFFFFu);
}

// "Conforming print files" chosen on the prepress page makes the printed file one conforming
// document: its header defers the page count to the trailer, which gives it; chosen "No", the
// header keeps its own count.
TEST_F(PrintOptionsTest, ConformingPrintFilesChosenOnThePrepressPageRewriteThePrintedFile)
{
    constexpr int kConformingOption = 3;
    m_request->DrawPage = drawRedPage;
    m_request->PageCount = m_request->LastPage = m_request->CurrentPage = 1;
    for (int conforming : {1, 0}) {
        SCOPED_TRACE(conforming);
        ASSERT_EQ(runOptions([conforming](HWND options) {
                      HWND prepress = PrnTabsPage(options, PrnTabPrepress);
                      SelectTab(options, PrnTabsIndexOf(options, PrnTabPrepress));
                      Choose(prepress, kOptionChooser, kConformingOption);
                      Choose(prepress, kOptionChoices, conforming);
                      PressOk(options);
                  }),
                  1);
        ASSERT_EQ(PrnPrint(m_request), 1);
        const std::string text = testing_support::ReadHostFile(host("options.ps"));
        const size_t headerEnd = text.find("%%EndComments");
        ASSERT_NE(headerEnd, std::string::npos);
        EXPECT_EQ(text.rfind("%%Pages: (atend)\r\n", headerEnd) != std::string::npos, conforming == 1);
        if (conforming) {
            const size_t trailer = text.find("%%Trailer");
            ASSERT_NE(trailer, std::string::npos);
            EXPECT_NE(text.find("%%Pages: 1\r\n", trailer), std::string::npos) << text.substr(trailer);
        }
        EXPECT_EQ(testing_support::CountPostScriptPages(host("options.ps")), 1);
        std::filesystem::remove(host("options.ps")); // no question whether to replace it next time
    }
}

// The halftone screens dialog, opened from the separations page, chooses the spot function that
// screens every plate: the line screen chosen there screens the printed cyan plate.
TEST_F(PrintOptionsTest, TheSpotFunctionChosenForTheScreensScreensThePlates)
{
    constexpr int kScreensDialog = 6014;
    constexpr int kSpotFunction = 6228;
    m_request->DrawPage = drawRedPage;
    m_request->PageCount = m_request->LastPage = m_request->CurrentPage = 1;
    ASSERT_EQ(runOptions([](HWND options) {
                  HWND separations = PrnTabsPage(options, PrnTabSeparations);
                  SelectTab(options, PrnTabsIndexOf(options, PrnTabSeparations));
                  Click(separations, kSeparations);
                  SendDlgItemMessage(separations, 6023, LB_SETSEL, TRUE, 0);
                  SendMessage(separations, WM_COMMAND, MAKEWPARAM(6023, LBN_SELCHANGE), 0);
                  PostMessage(separations, WM_COMMAND, kScreensDialog, 0);
                  ThenFirst([](HWND again) { PressOk(again); });
                  ThenFirst([](HWND screens) {
                      ExpectTemplateLayout(screens, 12295, "halftonescreensspot");
                      std::vector<std::string> names;
                      for (int i = 0; i < 3; ++i) {
                          char text[64] = {};
                          SendDlgItemMessage(screens, kSpotFunction, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                             reinterpret_cast<LPARAM>(text));
                          names.push_back(text);
                      }
                      EXPECT_EQ(names, (std::vector<std::string>{"Default", "Round dot", "Line"}));
                      EXPECT_EQ(SendDlgItemMessage(screens, kSpotFunction, CB_GETCURSEL, 0, 0), 0);
                      Choose(screens, kSpotFunction, 2);
                      PressOk(screens);
                  });
              }),
              1);
    // The spot function is the job's advanced screen value, and makes its screens custom.
    EXPECT_EQ(m_request->Job->AdvancedScreenValue, 2);
    EXPECT_TRUE(m_request->Job->Flags & PrnFlagCustomScreens);
    ASSERT_EQ(PrnPrint(m_request), 1);
    const std::string file = testing_support::ReadHostFile(host("options.ps"));
    EXPECT_NE(file.find("/@lin @D\r\n"), std::string::npos);
    EXPECT_EQ(file.find("/@dot @D\r\n"), std::string::npos);
    testing_support::RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("options.ps"), kPrintTestDpi, 1, &page, &messages))
        << messages;
}

// The live preview shows the sheet with the pages, as placeholders or with their contents, and
// the sheet buttons step through the sheets with the caption naming them.
TEST_F(PrintOptionsTest, ThePreviewShowsEachSheetWithItsPage)
{
    // The pages draw through the output pipeline's display stages.
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    m_request->DrawPage = drawRedPage;
    EXPECT_EQ(runOptions(
                  [](HWND options) {
                      HWND preview = GetDlgItem(options, PrnIdPreview);
                      ASSERT_TRUE(preview && IsWindowVisible(preview));
                      PreviewState* state = PrnPreviewStateOf(preview);
                      ASSERT_NE(state, nullptr);
                      PrintJobBlock* job = PrnDlgJob(options);
                      job->Flags2 &= ~PrnFlag2ContentsShown;
                      PrnDlgCheck(options, PrnIdPreviewSeparations, false);
                      RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                      // The desk beside the rulers along the top and left edges, the rulers'
                      // face on them.
                      const int t = PrnPreviewRulerThickness(state);
                      ASSERT_GT(t, 0);
                      EXPECT_EQ(clientPixel(preview, POINT{t + 2, t + 2}), kDesk);
                      EXPECT_EQ(clientPixel(preview, POINT{t + 2, 2}), GetSysColor(COLOR_BTNFACE));
                      ASSERT_EQ(state->ItemCount, 1);
                      const RECT cell = state->Items[0].DeviceRect;
                      const POINT inside{cell.left + (cell.right - cell.left) / 4, (cell.top + cell.bottom) / 2};
                      EXPECT_EQ(clientPixel(preview, inside), kPlaceholder);
                      // The page's contents.
                      Click(options, PrnIdPreviewSeparations);
                      EXPECT_TRUE(job->Flags2 & PrnFlag2ContentsShown);
                      UpdateWindow(preview);
                      EXPECT_EQ(clientPixel(preview, inside), kRed);
                      // Ten sheets of one slide each.
                      EXPECT_EQ(itemText(options, kPreviewCaption), "Sheet 1 of 10 (Slide 1)");
                      EXPECT_FALSE(Enabled(options, kPreviousSheet));
                      EXPECT_TRUE(Enabled(options, kNextSheet));
                      Click(options, kNextSheet);
                      UpdateWindow(preview);
                      EXPECT_EQ(state->CurrentSheet, 1);
                      EXPECT_EQ(itemText(options, kPreviewCaption), "Sheet 2 of 10 (Slide 2)");
                      EXPECT_TRUE(Enabled(options, kPreviousSheet));
                      // Back at the first sheet the focus leaves the button that went grey.
                      SetFocus(GetDlgItem(options, kPreviousSheet));
                      Click(options, kPreviousSheet);
                      EXPECT_EQ(state->CurrentSheet, 0);
                      EXPECT_FALSE(Enabled(options, kPreviousSheet));
                      EXPECT_EQ(GetFocus(), GetDlgItem(options, kNextSheet));
                      // The preview's context menu command switches the contents off: the box
                      // and the plate chooser follow.
                      ASSERT_TRUE(Enabled(options, PrnIdPlateCombo));
                      SendMessage(preview, WM_COMMAND, kCmdShowContents, 0);
                      EXPECT_FALSE(job->Flags2 & PrnFlag2ContentsShown);
                      EXPECT_FALSE(Checked(options, PrnIdPreviewSeparations));
                      EXPECT_FALSE(Enabled(options, PrnIdPlateCombo));
                      PressCancel(options);
                  },
                  false),
              0);
}

// The full-screen preview: entered and left by the command, F9, Space in the preview or Cancel
// (which then leaves the dialog open); F9 does nothing while another window is active.
struct FullScreenCase {
    const char* name;
    int enter; // 0 the command, 1 F9
    int leave; // 0 Cancel, 1 F9, 2 Space in the preview
};

class FullScreenTest : public PrintOptionsTest, public ::testing::WithParamInterface<FullScreenCase> {
protected:
    static void press(int vk)
    {
        platform::WinInjectKey(vk, true);
        platform::WinInjectKey(vk, false);
    }
};

TEST_P(FullScreenTest, FillsTheScreenAndComesBack)
{
    const FullScreenCase& c = GetParam();
    struct Saved {
        RECT dialog{}, preview{};
    };
    static Saved saved;
    EXPECT_EQ(runOptions(
                  [&c](HWND options) {
                      saved.dialog = windowRect(options);
                      saved.preview = windowRect(GetDlgItem(options, PrnIdPreview));
                      if (c.enter == 0)
                          SendMessage(options, WM_COMMAND, kCmdFullScreen, 0);
                      else
                          press(VK_F9);
                      ThenFirst([&c](HWND full) {
                          HWND preview = GetDlgItem(full, PrnIdPreview);
                          const PreviewState* state = PrnPreviewStateOf(preview);
                          ASSERT_TRUE(state && state->FullScreen);
                          EXPECT_TRUE(sameRect(windowRect(full), RECT{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                                                       GetSystemMetrics(SM_CYSCREEN)}));
                          RECT client{};
                          GetClientRect(full, &client);
                          const RECT area = windowRect(preview);
                          POINT corner{area.left, area.top};
                          ScreenToClient(full, &corner);
                          EXPECT_EQ(corner.x, 0);
                          EXPECT_EQ(corner.y, 0);
                          EXPECT_EQ(area.right - area.left, client.right);
                          EXPECT_EQ(area.bottom - area.top, client.bottom);
                          for (int id : {int(PrnIdTabs), IDOK, IDCANCEL, int(PrnIdFirstMark), kNextSheet, int(PrnIdPlateCombo)})
                              EXPECT_FALSE(Visible(full, id)) << id;
                          EXPECT_FALSE(IsWindowVisible(PrnTabsPage(full, PrnTabLayout)));
                          EXPECT_EQ(GetFocus(), preview);
                          if (c.leave == 0)
                              PressCancel(full);
                          else
                              press(c.leave == 1 ? VK_F9 : VK_SPACE);
                          ThenFirst([](HWND back) {
                              const PreviewState* again = PrnPreviewStateOf(GetDlgItem(back, PrnIdPreview));
                              ASSERT_TRUE(again);
                              EXPECT_FALSE(again->FullScreen);
                              EXPECT_TRUE(sameRect(windowRect(back), saved.dialog));
                              EXPECT_TRUE(sameRect(windowRect(GetDlgItem(back, PrnIdPreview)), saved.preview));
                              // The preview's place in the dialog: 6, 20 in dialog units.
                              const RECT area = windowRect(GetDlgItem(back, PrnIdPreview));
                              POINT corner{area.left, area.top};
                              ScreenToClient(back, &corner);
                              RECT place{6, 20, 0, 0};
                              MapDialogRect(back, &place);
                              EXPECT_EQ(corner.x, place.left);
                              EXPECT_EQ(corner.y, place.top);
                              for (int id : {int(PrnIdTabs), IDOK, IDCANCEL, int(PrnIdFirstMark), kNextSheet, int(PrnIdPlateCombo)})
                                  EXPECT_TRUE(Visible(back, id)) << id;
                              EXPECT_TRUE(IsWindowVisible(PrnTabsPage(back, PrnTabLayout)));
                              EXPECT_FALSE(IsWindowVisible(PrnTabsPage(back, PrnTabPrepress)));
                              PressCancel(back);
                          });
                      });
                  },
                  false),
              0);
}

INSTANTIATE_TEST_SUITE_P(Ways, FullScreenTest,
                         ::testing::Values(FullScreenCase{"CommandThenCancel", 0, 0}, FullScreenCase{"F9ThenF9", 1, 1},
                                           FullScreenCase{"F9ThenSpace", 1, 2}),
                         [](const ::testing::TestParamInfo<FullScreenCase>& info) {
                             return std::string(info.param.name);
                         });

// The pixels an owner-drawn button of the dialog draws for itself when asked to.
std::vector<COLORREF> drawnButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    RECT r{};
    GetClientRect(button, &r);
    Canvas canvas(r.right, r.bottom);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(id);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = button;
    item.hDC = canvas.dc();
    item.rcItem = r;
    SendMessage(dialog, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            pixels.push_back(canvas.pixel(x, y));
    return pixels;
}

TEST_F(PrintOptionsTest, TheLayoutEditorsStoreAndDeleteButtonsShowTheStyleButtonsPictures)
{
    constexpr int kCustomEditor = 5258;
    std::vector<COLORREF> styleSave, styleDelete, editorSave, editorDelete;
    ASSERT_EQ(runOptions(
                  [&](HWND options) {
                      styleSave = drawnButton(options, PrnIdStyleSaveAs);
                      styleDelete = drawnButton(options, PrnIdStyleDelete);
                      PostMessage(PrnTabsPage(options, PrnTabLayout), WM_COMMAND, kCustomEditor, 0);
                      ThenFirst([](HWND again) { PressOk(again); });
                      ThenFirst([&](HWND editor) {
                          editorSave = drawnButton(editor, 1081);
                          editorDelete = drawnButton(editor, 1082);
                          PressCancel(editor);
                      });
                  }),
              1);
    ASSERT_FALSE(styleSave.empty());
    EXPECT_NE(styleSave, styleDelete);
    EXPECT_EQ(editorSave, styleSave);
    EXPECT_EQ(editorDelete, styleDelete);
}

TEST_F(PrintOptionsTest, ThePreviewsFullRedrawSwitchIsKeptByThePrepressPageShowingIt)
{
    constexpr int kFullRedrawOption = 14;
    constexpr int kPreviewControl = 5055;
    constexpr UINT kCmdFullRedraw = 20482;
    LONG before = -1;
    ASSERT_EQ(runOptions([&](HWND options) {
                  HWND prepress = PrnTabsPage(options, PrnTabPrepress);
                  SelectTab(options, PrnTabsIndexOf(options, PrnTabPrepress));
                  Choose(prepress, kOptionChooser, kFullRedrawOption);
                  before = PrnDlgJob(prepress)->PrepressValues[kFullRedrawOption];
                  // The switch of the preview's context menu, then OK with the option still shown.
                  SendMessage(GetDlgItem(options, kPreviewControl), WM_COMMAND, kCmdFullRedraw, 0);
                  EXPECT_EQ(SendDlgItemMessage(prepress, kOptionChoices, CB_GETCURSEL, 0, 0), 1 - before);
                  PressOk(options);
              }),
              1);
    ASSERT_GE(before, 0);
    EXPECT_EQ(m_request->Job->PrepressValues[kFullRedrawOption], 1 - before);
}

TEST_F(PrintOptionsTest, F9WhileAnotherWindowIsActiveDoesNothing)
{
    static HWND other = nullptr;
    EXPECT_EQ(runOptions(
                  [](HWND options) {
                      other = CreateWindowEx(0, "Static", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                             nullptr, nullptr, nullptr);
                      ASSERT_TRUE(other);
                      SetActiveWindow(other);
                      ASSERT_NE(GetActiveWindow(), options);
                      platform::WinInjectKey(VK_F9, true);
                      platform::WinInjectKey(VK_F9, false);
                      ThenFirst([](HWND same) {
                          const PreviewState* state = PrnPreviewStateOf(GetDlgItem(same, PrnIdPreview));
                          ASSERT_TRUE(state);
                          EXPECT_FALSE(state->FullScreen);
                          DestroyWindow(other);
                          PressCancel(same);
                      });
                  },
                  false),
              0);
}

TEST(FlyoutPositionTest, SitsBesideTheChoicesInsideTheWorkArea)
{
    const RECT screen{0, 0, 1024, 768};
    const struct {
        const char* name;
        RECT choices;
        RECT work;
        POINT at;
    } cases[] = {
        {"BelowTheRightEnd", {100, 100, 200, 120}, screen, {163, 157}},
        {"MovedLeftAtTheRightEdge", {900, 100, 1020, 120}, screen, {950, 157}},
        {"MovedUpAtTheBottom", {100, 700, 200, 740}, screen, {163, 694}},
        {"NeverLeftOfTheScreen", {0, 100, 30, 120}, {0, 0, 60, 768}, {0, 157}},
    };
    for (const auto& c : cases) {
        const POINT at = PrepFlyoutPosition(c.choices, c.work);
        EXPECT_EQ(at.x, c.at.x) << c.name;
        EXPECT_EQ(at.y, c.at.y) << c.name;
    }
}

TEST_F(PrintOptionsTest, TheRegistrationStyleShowsItsPictureWhileTheChoicesAreOpen)
{
    EXPECT_EQ(runOptions(
                  [](HWND options) {
                      HWND prepress = PrnTabsPage(options, PrnTabPrepress);
                      SelectTab(options, 2);
                      Choose(prepress, kOptionChooser, kRegistrationStyleOption);
                      Choose(prepress, kOptionChoices, 2);
                      HWND choices = GetDlgItem(prepress, kOptionChoices);
                      SendMessage(prepress, WM_COMMAND, MAKEWPARAM(kOptionChoices, CBN_DROPDOWN),
                                  reinterpret_cast<LPARAM>(choices));
                      HWND flyout = FindWindow("TSL60_RegMarkFlyout", nullptr);
                      ASSERT_TRUE(flyout);
                      EXPECT_TRUE(IsWindowVisible(flyout));
                      UpdateWindow(flyout);
                      RECT box{};
                      GetWindowRect(flyout, &box);
                      EXPECT_EQ(box.right - box.left, PrepFlyoutSize);
                      // The cross of style 2 through the middle, on the tool-tip colour.
                      HDC screen = GetDC(nullptr);
                      const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
                      EXPECT_EQ(GetPixel(screen, cx + 10, cy), RGB(0, 0, 0));
                      EXPECT_EQ(GetPixel(screen, cx + 10, cy + 10), GetSysColor(COLOR_INFOBK));
                      ReleaseDC(nullptr, screen);
                      SendMessage(prepress, WM_COMMAND, MAKEWPARAM(kOptionChoices, CBN_CLOSEUP),
                                  reinterpret_cast<LPARAM>(choices));
                      EXPECT_FALSE(IsWindowVisible(flyout));
                      PressCancel(options);
                  },
                  false),
              0);
    // The flyout goes with the page.
    EXPECT_EQ(FindWindow("TSL60_RegMarkFlyout", nullptr), nullptr);
}

// The options dialog run straight on the request's block, whose engine holds the four process
// plates and `spots` spot plates, those of `printed` (a bit per plate) marked for printing.
class PlateListTest : public PrintUiTest {
protected:
    INT_PTR runOnPlates(DWORD printed, int spots, std::function<void(HWND)> step,
                        std::function<void(PrintJobBlock*, PSPlateList*)> prepare = {})
    {
        PrintJobBlock* job = m_request->Job;
        PSPlateList* plates = StartWithPlates(printed, spots);
        EXPECT_NE(plates, nullptr);
        if (!plates)
            return -1;
        if (prepare)
            prepare(job, plates);
        Then(std::move(step));
        INT_PTR result = PrnRunOptionsDialog(m_owner, job);
        m_plates = *plates;
        PrnEngineStop(job);
        return result;
    }

    // The Separations page, shown, with separations switched on.
    static HWND separationsOn(HWND options)
    {
        HWND page = PrnTabsPage(options, PrnTabSeparations);
        SelectTab(options, 1);
        Click(page, kSeparations);
        return page;
    }

    static std::vector<std::string> rows(HWND page)
    {
        std::vector<std::string> names;
        const LRESULT count = SendDlgItemMessage(page, kPlateList, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[128] = {};
            SendDlgItemMessage(page, kPlateList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }

    // Has the page draw the list's second row (the magenta plate) across a 400 x 16 canvas.
    static void drawSecondRow(HWND page, Canvas& canvas, UINT state)
    {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.CtlID = kPlateList;
        item.itemID = 1;
        item.itemState = state;
        item.hwndItem = GetDlgItem(page, kPlateList);
        item.hDC = canvas.dc();
        item.rcItem = RECT{0, 0, 400, 16};
        SendMessage(page, WM_DRAWITEM, kPlateList, reinterpret_cast<LPARAM>(&item));
    }

    static constexpr int kPlateList = 6023;
    static constexpr int kSpotToProcess = 6012;
    PSPlateList m_plates;
};

TEST_F(PlateListTest, TheListShowsThePlatesAndConvertingSpotsAndBackKeepsTheChoice)
{
    // Cyan, black and the spot print.
    EXPECT_EQ(runOnPlates(0x19, 1,
                          [](HWND options) {
                              HWND page = separationsOn(options);
                              const std::vector<std::string> all = rows(page);
                              ASSERT_EQ(all.size(), 5u);
                              EXPECT_EQ(all[0], ResLoadString(12440));
                              EXPECT_EQ(all[3], ResLoadString(12443));
                              for (int row = 0; row < 5; ++row)
                                  EXPECT_EQ(SendDlgItemMessage(page, kPlateList, LB_GETSEL, row, 0) > 0,
                                            row == 0 || row == 3 || row == 4)
                                      << row;
                              ASSERT_TRUE(Enabled(page, kSpotToProcess));
                              Click(page, kSpotToProcess);
                              EXPECT_EQ(rows(page).size(), 4u);
                              Click(page, kSpotToProcess);
                              EXPECT_EQ(rows(page).size(), 5u);
                              PressOk(options);
                          }),
              IDOK);
    for (DWORD i = 0; i < 5; ++i)
        EXPECT_EQ(m_plates.entries[i].flags & PSPlatePrinted, (0x19u >> i) & 1) << i;
}

// The focused plate row carries a dotted focus rectangle two pixels inside its top and bottom
// edges, across the row; another row has none.
TEST_F(PlateListTest, TheFocusedRowShowsAFocusRectangle)
{
    EXPECT_EQ(runOnPlates(0x1, 0,
                          [](HWND options) {
                              HWND page = separationsOn(options);
                              for (const bool focused : {false, true}) {
                                  SCOPED_TRACE(focused);
                                  Canvas canvas(400, 16);
                                  drawSecondRow(page, canvas, focused ? ODS_FOCUS : 0);
                                  // Beyond the last column only the row's background and the
                                  // focus rectangle's dots.
                                  const COLORREF background = GetSysColor(COLOR_WINDOW);
                                  int dots[16] = {};
                                  for (int y = 0; y < 16; ++y)
                                      for (int x = 300; x < 340; ++x)
                                          dots[y] += canvas.pixel(x, y) != background;
                                  for (int y = 0; y < 16; ++y) {
                                      const bool edge = focused && (y == 2 || y == 13);
                                      if (edge) {
                                          EXPECT_GE(dots[y], 10) << y;
                                          EXPECT_LE(dots[y], 30) << y;
                                      } else {
                                          EXPECT_EQ(dots[y], 0) << y;
                                      }
                                  }
                              }
                              PressCancel(options);
                          }),
              IDCANCEL);
}

// A plate's two options show as pictures in the halves of the options column (from 217 to 267
// pixels across the row): text overprinting (flag bit 2) in the left half, graphics overprinting
// (bit 3) in the right half; a plate without options shows neither.
TEST_F(PlateListTest, ThePlateOptionsShowInTheirColumn)
{
    EXPECT_EQ(runOnPlates(0x1, 0,
                          [](HWND options) {
                              PSPlateList* plates = PrnJobPlates(PrnDlgJob(options));
                              ASSERT_NE(plates, nullptr);
                              HWND page = separationsOn(options);
                              struct Case {
                                  DWORD flags;
                                  bool left, right;
                              } cases[] = {{0, false, false},
                                           {PSPlateTextOverprints, true, false},
                                           {PSPlateGraphicsOverprints, false, true},
                                           {PSPlateTextOverprints | PSPlateGraphicsOverprints, true, true}};
                              for (const Case& c : cases) {
                                  SCOPED_TRACE(c.flags);
                                  plates->entries[1].flags =
                                      (plates->entries[1].flags & ~DWORD(0xC)) | c.flags;
                                  Canvas canvas(400, 16);
                                  drawSecondRow(page, canvas, 0);
                                  const COLORREF background = GetSysColor(COLOR_WINDOW);
                                  int left = 0, right = 0;
                                  for (int y = 0; y < 16; ++y) {
                                      for (int x = 217; x < 242; ++x)
                                          left += canvas.pixel(x, y) != background;
                                      for (int x = 242; x < 267; ++x)
                                          right += canvas.pixel(x, y) != background;
                                  }
                                  EXPECT_EQ(left > 0, c.left) << left;
                                  EXPECT_EQ(right > 0, c.right) << right;
                              }
                              PressCancel(options);
                          }),
              IDCANCEL);
}

TEST_F(PlateListTest, CustomScreensOffGiveTheDefaultScreensAndOnAgainTheCustomOnes)
{
    EXPECT_EQ(runOnPlates(0x1F, 1,
                          [](HWND options) {
                              PSPlateList* plates = PrnJobPlates(PrnDlgJob(options));
                              ASSERT_NE(plates, nullptr);
                              HWND page = separationsOn(options);
                              ASSERT_TRUE(Checked(page, 6013));
                              Click(page, 6013);
                              const Angle defaults[] = {15000000, 75000000, 0, 45000000, 45000000};
                              for (int i = 0; i < 5; ++i)
                                  EXPECT_EQ(plates->entries[i].screenAngle, defaults[i]) << i;
                              EXPECT_EQ(plates->entries[0].flags & PSPlateTextOverprints, 0u);
                              EXPECT_EQ(PrnDlgJob(options)->AdvancedScreenValue, 0);
                              Click(page, 6013);
                              EXPECT_EQ(PrnDlgJob(options)->AdvancedScreenValue, 2);
                              for (int i = 0; i < 5; ++i)
                                  EXPECT_EQ(plates->entries[i].screenAngle, 30000000) << i;
                              EXPECT_EQ(plates->entries[0].flags & PSPlateTextOverprints, PSPlateTextOverprints);
                              PressCancel(options);
                          },
                          [](PrintJobBlock* job, PSPlateList* plates) {
                              // Custom screens as the advanced dialog leaves them: 30 degrees, 99
                              // lines, the text of cyan overprinting.
                              job->Flags |= PrnFlagCustomScreens;
                              job->AdvancedScreenValue = 2;
                              for (DWORD i = 0; i < plates->count; ++i) {
                                  plates->entries[i].screenAngle = 30000000;
                                  plates->entries[i].screenFrequency = 99;
                              }
                              plates->entries[0].flags |= PSPlateTextOverprints;
                          }),
              IDCANCEL);
}

TEST_F(PlateListTest, AFrequencyTypedGoesToEveryPlateAtOnceAndToTheJobOnLeaving)
{
    EXPECT_EQ(runOnPlates(0x1F, 1,
                          [](HWND options) {
                              PrintJobBlock* job = PrnDlgJob(options);
                              HWND prepress = PrnTabsPage(options, PrnTabPrepress);
                              SelectTab(options, 2);
                              HWND frequency = GetDlgItem(prepress, 7007);
                              // Typed into the combo's edit.
                              SetWindowText(GetWindow(frequency, GW_CHILD), "85");
                              SendMessage(prepress, WM_COMMAND, MAKEWPARAM(7007, CBN_EDITCHANGE),
                                          reinterpret_cast<LPARAM>(frequency));
                              const PSPlateList* plates = PrnJobPlates(job);
                              for (DWORD i = 0; i < plates->count; ++i)
                                  EXPECT_EQ(plates->entries[i].screenFrequency, 85) << i;
                              EXPECT_EQ(job->ScreenFrequency, 0);
                              SelectTab(options, 0);
                              EXPECT_EQ(job->ScreenFrequency, 85);
                              PressCancel(options);
                          }),
              IDCANCEL);
}

TEST_F(PlateListTest, TheDefaultFrequencyIsThatOfTheNearestResolution)
{
    char file[260];
    ASSERT_TRUE(PrnProfilePath(file, sizeof file));
    WritePrivateProfileString("PSScreenFreqDefaults", "300", "60", file);
    WritePrivateProfileString("PSScreenFreqDefaults", "600", "85", file);
    WritePrivateProfileString("PSScreenFreqDefaults", "1200", "133", file);
    EXPECT_EQ(PrnDefaultScreenFrequency(1000), 133);
    EXPECT_EQ(PrnDefaultScreenFrequency(600), 85);
    // Equally near: the first key.
    EXPECT_EQ(PrnDefaultScreenFrequency(450), 60);
    WritePrivateProfileString("PSScreenFreqDefaults", nullptr, nullptr, file);
    EXPECT_EQ(PrnDefaultScreenFrequency(600), 60);
}

TEST_F(PlateListTest, SeparationsWithoutAPlateKeepThePageOpen)
{
    EXPECT_EQ(runOnPlates(0x1, 0,
                          [](HWND options) {
                              HWND page = separationsOn(options);
                              SendDlgItemMessage(page, kPlateList, LB_SETSEL, FALSE, -1);
                              SendMessage(page, WM_COMMAND, MAKEWPARAM(kPlateList, LBN_SELCHANGE),
                                          reinterpret_cast<LPARAM>(GetDlgItem(page, kPlateList)));
                              SelectTab(options, 2);
                              EXPECT_EQ(SendDlgItemMessage(options, PrnIdTabs, TCM_GETCURSEL, 0, 0), 1);
                              PressOk(options);
                              ThenFirst([](HWND stillOpen) { PressCancel(stillOpen); });
                          }),
              IDCANCEL);
    int warnings = 0;
    for (const auto& box : platform::WinTestMessageBoxes())
        warnings += box.text == ResLoadString(12455) ? 1 : 0;
    EXPECT_EQ(warnings, 2);
}

TEST_F(PlateListTest, AJobOfSpotsOnlyListsFromTheFirstSpot)
{
    EXPECT_EQ(runOnPlates(0x20, 2,
                          [](HWND options) {
                              PrintJobBlock* job = PrnDlgJob(options);
                              EXPECT_TRUE(job->Flags3 & PrnFlag3NoProcessColour);
                              HWND page = separationsOn(options);
                              EXPECT_EQ(rows(page).size(), 2u);
                              // The plate chooser: Composite, then the spots; its first spot is
                              // plate 4 in mode 4.
                              ASSERT_EQ(SendDlgItemMessage(options, PrnIdPlateCombo, CB_GETCOUNT, 0, 0), 3);
                              Choose(options, PrnIdPlateCombo, 1);
                              EXPECT_EQ(job->PreviewPlateMode, 4);
                              EXPECT_EQ(job->PreviewPlate, 4);
                              PressCancel(options);
                          }),
              IDCANCEL);
}

// Page 2 is a blue square of an inch around the page's centre, every other page a red one.
int drawSquareOfPage(WUdxHead* pipeline, LONG page, LONG, PrintRequest*)
{
    const LONG half = kPrintTestInch / 2;
    return PrintTestRect(pipeline, page == 2 ? PrintTestRgb(0, 0, 255) : PrintTestRgb(255, 0, 0),
                         WorldRect{-half, half, half, -half});
}

// The client's progress: 0 lets the print go on.
int g_lastProgress = 0;
int countProgress(int percent, PrintRequest*)
{
    g_lastProgress = percent;
    return 0;
}

// The preview's Print prints the sheet it shows at once, into the file asked for, and leaves the
// options open; the client's progress call hears -1.
TEST_F(PrintOptionsTest, ThePreviewsPrintPrintsTheSheetShown)
{
    m_request->DrawPage = drawSquareOfPage;
    m_request->ProgressProc = countProgress;
    g_lastProgress = 0;
    EXPECT_EQ(runOptions(
                  [](HWND options) {
                      Click(options, kNextSheet);
                      SendMessage(GetDlgItem(options, PrnIdPreview), WM_COMMAND, kCmdPrintFromPreview, 0);
                      ThenFirst([](HWND stillOpen) {
                          EXPECT_EQ(g_lastProgress, -1);
                          // The engine the print borrowed is the options' again.
                          EXPECT_NE(PrnDlgJob(stillOpen)->PsState, nullptr);
                          PressCancel(stillOpen);
                      });
                      ThenFirst([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\sheet.ps"); });
                  },
                  false),
              0);
    EXPECT_EQ(testing_support::CountPostScriptPages(host("sheet.ps")), 1);
    testing_support::RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("sheet.ps"), kPrintTestDpi, 1, &page, &messages)) << messages;
    EXPECT_EQ(testing_support::ColourClass(page.pixel(page.width / 2, page.height / 2)), "blue");
}

// The attached preview leaves the plates of the job's scan to the separations page.
TEST_F(PlateListTest, ThePreviewKeepsThePlatesTheScanFound)
{
    EXPECT_EQ(runOnPlates(0x3, 2,
                          [](HWND options) {
                              ASSERT_NE(PrnPreviewStateOf(GetDlgItem(options, PrnIdPreview)), nullptr);
                              const PSPlateList* plates = PrnJobPlates(PrnDlgJob(options));
                              ASSERT_NE(plates, nullptr);
                              EXPECT_EQ(plates->count, 6u);
                              PressCancel(options);
                          }),
              IDCANCEL);
    EXPECT_EQ(m_plates.count, 6u);
}


// The position and size boxes of the Layout page and the preview's image.
constexpr int kTopBox = 5211;
constexpr int kUnitChoice = 5213;
constexpr int kLeftBox = 5215;
constexpr int kWidthBox = 5219;
constexpr int kHeightBox = 5223;
constexpr int kWidthPercentBox = 5227;
constexpr int kHeightPercentBox = 5231;
constexpr int kUnitLabel = 5261;
constexpr int kCentre = 5241;
constexpr int kFit = 5242;
constexpr int kKeep = 5243;
constexpr int kInlineEdit = 1138;
constexpr int kOverlap = 1000;
constexpr int kFrameInset = 1003;

// The test's page, 10 x 7.5 inches, on its 8.5 x 11-inch paper, placed at its natural size and
// centred on the paper: the paper frame's rectangle of that.
constexpr LONG kPaperW = 2159000, kPaperH = 2794000;
constexpr LONG kPageW = 2540000, kPageH = 1905000;
constexpr RECT kNatural{(kPaperW - kPageW) / 2, (kPaperH - kPageH) / 2, (kPaperW + kPageW) / 2, (kPaperH + kPageH) / 2};

// The user types the text into the box and leaves it.
void typeInBox(HWND page, int id, const char* text)
{
    HWND edit = GetDlgItem(GetDlgItem(page, id), kInlineEdit);
    ASSERT_TRUE(edit) << id;
    SetFocus(edit);
    SetWindowText(edit, text);
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
    SetFocus(GetDlgItem(page, kUnitChoice));
}

double boxValue(HWND page, int id)
{
    return NbxGetValue(page, id, id == kWidthPercentBox || id == kHeightPercentBox ? kPlainNumbers : UNIT_NONE);
}

std::string boxText(HWND page, int id)
{
    char text[64] = {};
    GetWindowText(GetDlgItem(GetDlgItem(page, id), kInlineEdit), text, sizeof text);
    return text;
}

// The boxes show lengths to a hundred-thousandth of the unit: 2.54 world units in inches.
constexpr double kShownStep = 3;

// Exact unless a tolerance is given (a rectangle read back from the boxes).
void expectRect(const RECT& actual, const RECT& expected, double tolerance = 0)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

// What the boxes show: top, left, width, height, width percent, height percent.
void expectBoxes(HWND page, const RECT& image, LONG widthPercent, LONG heightPercent)
{
    EXPECT_NEAR(boxValue(page, kTopBox), image.top, kShownStep);
    EXPECT_NEAR(boxValue(page, kLeftBox), image.left, kShownStep);
    EXPECT_NEAR(boxValue(page, kWidthBox), image.right - image.left, kShownStep);
    EXPECT_NEAR(boxValue(page, kHeightBox), image.bottom - image.top, kShownStep);
    EXPECT_EQ(boxValue(page, kWidthPercentBox), widthPercent);
    EXPECT_EQ(boxValue(page, kHeightPercentBox), heightPercent);
}

// Typed into the boxes, the position and size move the page's image in the preview; OK keeps
// them in the job, Cancel leaves the job's placement as it was.
TEST_F(PrintOptionsTest, ThePositionAndSizeTypedPlaceThePage)
{
    // Top 1 inch, left 0.5 inch, then half the width with proportions kept: half the height too.
    constexpr RECT kTyped{127000, 254000, 127000 + kPageW / 2, 254000 + kPageH / 2};
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        LONG entry = -1;
        ASSERT_EQ(runOptions([&](HWND options) {
                      HWND layout = PrnTabsPage(options, PrnTabLayout);
                      ASSERT_TRUE(layout);
                      PreviewState* state = PrnPreviewStateOf(GetDlgItem(options, PrnIdPreview));
                      ASSERT_TRUE(state);
                      entry = state->CurrentEntry;
                      // The page at its natural size in the middle of the paper, in inches.
                      expectBoxes(layout, kNatural, 100, 100);
                      EXPECT_TRUE(Checked(layout, kKeep));
                      char label[16] = {};
                      GetDlgItemText(layout, kUnitLabel, label, sizeof label);
                      EXPECT_STREQ(label, "in");
                      EXPECT_EQ(boxText(layout, kWidthBox).rfind("10", 0), 0u);
                      typeInBox(layout, kTopBox, "1");
                      expectRect(state->ImageRect, RECT{kNatural.left, 254000, kNatural.right, 254000 + kPageH});
                      typeInBox(layout, kLeftBox, "0.5");
                      typeInBox(layout, kWidthPercentBox, "50");
                      expectRect(state->ImageRect, kTyped);
                      expectBoxes(layout, kTyped, 50, 50);
                      // The preview draws the page there (page frame: centred, y up).
                      HWND preview = GetDlgItem(options, PrnIdPreview);
                      RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                      ASSERT_EQ(state->ItemCount, 1);
                      const WorldRect cell = state->Items[0].CellRect;
                      EXPECT_EQ(cell.left, kTyped.left - kPaperW / 2);
                      EXPECT_EQ(cell.top, kPaperH / 2 - kTyped.top);
                      EXPECT_EQ(cell.right, kTyped.right - kPaperW / 2);
                      EXPECT_EQ(cell.bottom, kPaperH / 2 - kTyped.bottom);
                      ok ? PressOk(options) : PressCancel(options);
                  }),
                  1);
        const PrintJobBlock* job = m_request->Job;
        ASSERT_TRUE(job && job->Pages && entry >= 0 && entry < job->PageCount);
        const RECT placed = job->Pages[entry].Placement;
        if (ok)
            expectRect(placed, kTyped);
        else
            EXPECT_NE(placed.top, kTyped.top);
    }
}

// The cases below act on the Layout page and the preview of the options, which are then
// cancelled with the print dialog.
class PlacementBoxesTest : public PrintOptionsTest {
protected:
    void onLayoutPage(std::function<void(HWND options, HWND layout, PreviewState* state)> act)
    {
        EXPECT_EQ(runOptions(
                      [&act](HWND options) {
                          HWND layout = PrnTabsPage(options, PrnTabLayout);
                          PreviewState* state = PrnPreviewStateOf(GetDlgItem(options, PrnIdPreview));
                          EXPECT_TRUE(layout && state);
                          if (layout && state)
                              act(options, layout, state);
                          PressCancel(options);
                      },
                      false),
                  0);
    }
};

// A width typed for a centred page stays centred on the paper: an odd width loses one unit.
// With fit on, the image fills the printable area in the page's proportions, and the boxes of
// position and width are disabled with centre showing checked; without proportions kept the
// height boxes can be used.
TEST_F(PlacementBoxesTest, CentreFitAndKeepPlaceThePageAndGovernTheBoxes)
{
    onLayoutPage([](HWND, HWND layout, PreviewState* state) {
        EXPECT_FALSE(Enabled(layout, kHeightBox));
        EXPECT_FALSE(Enabled(layout, kHeightPercentBox));
        Click(layout, kKeep);
        EXPECT_TRUE(Enabled(layout, kHeightBox));
        EXPECT_TRUE(Enabled(layout, kHeightPercentBox));
        typeInBox(layout, kTopBox, "0");
        Click(layout, kCentre);
        // Centring puts the image back in the middle, at its size.
        expectRect(state->ImageRect, kNatural);
        EXPECT_FALSE(Enabled(layout, kTopBox));
        EXPECT_FALSE(Enabled(layout, kLeftBox));
        EXPECT_TRUE(Enabled(layout, kWidthBox));
        NbxSetValue(layout, kWidthBox, 1001, UNIT_NONE);
        SendMessage(layout, WM_COMMAND, MAKEWPARAM(kWidthBox, NBXN_COMMIT),
                    reinterpret_cast<LPARAM>(GetDlgItem(layout, kWidthBox)));
        EXPECT_EQ(state->ImageRect.left, kPaperW / 2 - 500);
        EXPECT_EQ(state->ImageRect.right, kPaperW / 2 + 500);
        Click(layout, kCentre);
        Click(layout, kKeep);
        Click(layout, kFit);
        // The printable area (8.3 x 10.9 inches, centred) narrowed to 4 : 3.
        const RECT fitted{76200, (kPaperH - 1504950) / 2, 76200 + 2006600, (kPaperH + 1504950) / 2};
        expectRect(state->ImageRect, fitted);
        expectBoxes(layout, fitted, 79, 79);
        for (int id : {kTopBox, kLeftBox, kWidthBox, kWidthPercentBox, kHeightBox, kHeightPercentBox})
            EXPECT_FALSE(Enabled(layout, id)) << id;
        EXPECT_TRUE(Checked(layout, kCentre));
    });
}

// The unit chosen in the combo or in a box's menu shows in the boxes and their labels.
TEST_F(PlacementBoxesTest, TheUnitChosenMeasuresTheBoxes)
{
    onLayoutPage([](HWND, HWND layout, PreviewState* state) {
        // The units of list 1: inches, millimetres, picas, points, ciceros, didot points.
        EXPECT_EQ(SendDlgItemMessage(layout, kUnitChoice, CB_GETCOUNT, 0, 0), 6);
        Choose(layout, kUnitChoice, 1);
        EXPECT_EQ(state->Unit, UNIT_MILLIMETRE);
        for (int id : {kTopBox, kLeftBox, kWidthBox, kHeightBox})
            EXPECT_EQ(NbxGetUnit(layout, id), UNIT_MILLIMETRE) << id;
        char label[16] = {};
        GetDlgItemText(layout, kUnitLabel, label, sizeof label);
        EXPECT_STREQ(label, "mm");
        // 444500 units are 1.75 inches: 44.45 mm.
        EXPECT_EQ(boxText(layout, kTopBox).rfind("44.45", 0), 0u);
        EXPECT_EQ(boxText(layout, kWidthBox).rfind("254", 0), 0u);
        typeInBox(layout, kTopBox, "10");
        EXPECT_EQ(state->ImageRect.top, 100000);
        // Points chosen from the left box's menu: the other boxes, the inset and the combo follow.
        NbxSetScaleUnit(layout, kLeftBox, UNIT_POINT, 0);
        SendMessage(layout, WM_COMMAND, MAKEWPARAM(kLeftBox, NBXN_UNITCHANGED),
                    reinterpret_cast<LPARAM>(GetDlgItem(layout, kLeftBox)));
        EXPECT_EQ(state->Unit, UNIT_POINT);
        for (int id : {kTopBox, kWidthBox, kHeightBox, kFrameInset})
            EXPECT_EQ(NbxGetUnit(layout, id), UNIT_POINT) << id;
        EXPECT_EQ(SendDlgItemMessage(layout, kUnitChoice, CB_GETCURSEL, 0, 0), 3);
    });
}

// A drag in the preview goes into the boxes: the move handle moves the image and the boxes show
// where; a corner of a centred page resizes it about the paper's centre.
TEST_F(PlacementBoxesTest, DragsInThePreviewShowInTheBoxes)
{
    onLayoutPage([](HWND options, HWND layout, PreviewState* state) {
        HWND preview = GetDlgItem(options, PrnIdPreview);
        RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_EQ(state->ItemCount, 1);
        auto drag = [&](POINT from, POINT to) {
            SendMessage(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
            SendMessage(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
            SendMessage(preview, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        };
        const PreviewMapping& m = state->Mapping;
        RECT cell = state->Items[0].DeviceRect;
        const POINT middle{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        drag(middle, POINT{middle.x + 10, middle.y + 5});
        const LONG dx = MulDiv(10, m.Extent, m.Pixels), dy = MulDiv(5, m.Extent, m.Pixels);
        const RECT moved{kNatural.left + dx, kNatural.top + dy, kNatural.right + dx, kNatural.bottom + dy};
        expectRect(state->ImageRect, moved, kShownStep);
        expectBoxes(layout, moved, 100, 100);
        // Centred, proportions free, half the width: the lower right corner dragged
        // 10 pixels right and down grows the image about the paper's centre.
        Click(layout, kKeep);
        Click(layout, kCentre);
        typeInBox(layout, kWidthPercentBox, "50");
        expectRect(state->ImageRect, RECT{kPaperW / 2 - kPageW / 4, kNatural.top, kPaperW / 2 + kPageW / 4,
                                          kNatural.bottom});
        RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        cell = state->Items[0].DeviceRect;
        ASSERT_EQ(PrnPreviewHandleAt(state, POINT{cell.right, cell.bottom}), PrnHandleBottomRight);
        drag(POINT{cell.right, cell.bottom}, POINT{cell.right + 10, cell.bottom + 10});
        const RECT& r = state->ImageRect;
        const LONG width = r.right - r.left, height = r.bottom - r.top;
        EXPECT_GT(width, kPageW / 2);
        EXPECT_GT(height, kPageH);
        EXPECT_EQ(r.left, kPaperW / 2 - width / 2);
        EXPECT_EQ(r.top, kPaperH / 2 - height / 2);
        expectBoxes(layout, r, MulDiv(width, 100, kPageW), MulDiv(height, 100, kPageH));
    });
}

// Tiling the 10-inch page over 8.3-inch printable widths takes two tiles; an overlap of 2,000,000
// units leaves tiles 159,000 units wide, and five of them: the tiles follow the overlap typed at
// once, and the image keeps its size at the printable origin.
TEST_F(PlacementBoxesTest, AnOverlapTypedRecomputesTheTiles)
{
    onLayoutPage([](HWND options, HWND layout, PreviewState* state) {
        PrintJobBlock* job = PrnDlgJob(options);
        Click(layout, kTile);
        const RECT atOrigin{63500, 63500, 63500 + kPageW, 63500 + kPageH};
        expectRect(state->ImageRect, atOrigin);
        EXPECT_EQ(job->TileCount, 2);
        EXPECT_FALSE(Enabled(layout, kTopBox));
        EXPECT_FALSE(Enabled(layout, kLeftBox));
        NbxSetValue(layout, kOverlap, 2000000, UNIT_NONE);
        SendMessage(layout, WM_COMMAND, MAKEWPARAM(kOverlap, NBXN_COMMIT),
                    reinterpret_cast<LPARAM>(GetDlgItem(layout, kOverlap)));
        EXPECT_NEAR(job->TileOverlap, 2000000, kShownStep);
        EXPECT_EQ(job->TilesAcross, 5);
        EXPECT_EQ(job->TileCount, 5);
        expectRect(state->ImageRect, atOrigin);
        expectBoxes(layout, atOrigin, 100, 100);
    });
}


// On a sheet of several pages the centre, fit and keep checks stand for the selected cells'
// pages: checked when all have the bit, grey when some have it; a click gives it to them all.
TEST_F(PlacementBoxesTest, TheChecksOfASheetOfSeveralPagesShowTheSelectedCells)
{
    onLayoutPage([](HWND options, HWND layout, PreviewState* state) {
        PrintJobBlock* job = PrnDlgJob(options);
        HWND preview = GetDlgItem(options, PrnIdPreview);
        // Two pages laid out on each sheet.
        Choose(layout, kLayoutList, 7);
        NbxSetValue(layout, kPagesLaidOut, 2, kPlainNumbers);
        SendMessage(layout, WM_COMMAND, MAKEWPARAM(kPagesLaidOut, 0), 0);
        RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_EQ(state->ItemCount, 2);
        auto click = [&](int item, WPARAM keys) {
            const RECT& r = state->Items[static_cast<size_t>(item)].DeviceRect;
            const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            SendMessage(preview, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
            SendMessage(preview, WM_LBUTTONUP, keys, at);
        };
        auto centred = [&](int item) {
            const LONG page = state->Items[static_cast<size_t>(item)].Page;
            return (job->Pages[PrnFindPageEntry(job, job->PageList[page])].EntryFlags & 1) != 0;
        };
        click(0, 0);
        Click(layout, kCentre);
        EXPECT_TRUE(centred(0));
        EXPECT_FALSE(centred(1));
        EXPECT_EQ(IsDlgButtonChecked(layout, kCentre), static_cast<UINT>(BST_CHECKED));
        click(1, MK_SHIFT);
        EXPECT_EQ(IsDlgButtonChecked(layout, kCentre), static_cast<UINT>(BST_INDETERMINATE));
        EXPECT_EQ(IsDlgButtonChecked(layout, kKeep), static_cast<UINT>(BST_CHECKED));
        Click(layout, kCentre);
        EXPECT_TRUE(centred(0));
        EXPECT_TRUE(centred(1));
        EXPECT_EQ(IsDlgButtonChecked(layout, kCentre), static_cast<UINT>(BST_CHECKED));
        Click(layout, kCentre);
        EXPECT_FALSE(centred(0));
        EXPECT_FALSE(centred(1));
        EXPECT_EQ(IsDlgButtonChecked(layout, kCentre), static_cast<UINT>(BST_UNCHECKED));
    });
}


// Keys typed into a box act as they come, and the box keeps the text being typed.
TEST_F(PlacementBoxesTest, KeysTypedIntoAPercentBoxResizeAsTheyCome)
{
    onLayoutPage([](HWND, HWND layout, PreviewState* state) {
        HWND edit = GetDlgItem(GetDlgItem(layout, kWidthPercentBox), kInlineEdit);
        ASSERT_TRUE(edit);
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, -1);
        auto type = [](const char* text) {
            testing_support::KeyText(text);
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        };
        type("5");
        EXPECT_EQ(state->ImageRect.right - state->ImageRect.left, kPageW / 20);
        type("0");
        EXPECT_EQ(boxText(layout, kWidthPercentBox), "50");
        // Proportions kept: half the width and half the height.
        EXPECT_EQ(state->ImageRect.right - state->ImageRect.left, kPageW / 2);
        EXPECT_EQ(state->ImageRect.bottom - state->ImageRect.top, kPageH / 2);
        EXPECT_EQ(boxValue(layout, kHeightPercentBox), 50);
    });
}


// A corner of a cell laid out freely, dragged in the preview, resizes the cell in its page's
// proportions, and its width shows in the boxes.
TEST_F(PlacementBoxesTest, ACellLaidOutFreelyKeepsItsPagesProportionsWhenDragged)
{
    onLayoutPage([](HWND options, HWND layout, PreviewState* state) {
        HWND preview = GetDlgItem(options, PrnIdPreview);
        Choose(layout, kLayoutList, 7);
        // Proportions are not kept by the page itself.
        Click(layout, kKeep);
        RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_GE(state->ItemCount, 1);
        const RECT cell = state->Items[0].DeviceRect;
        // The cell picked (Shift-clicked off and on again), then its corner dragged.
        const LPARAM middle = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        for (int i = 0; i < 2; ++i) {
            SendMessage(preview, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, middle);
            SendMessage(preview, WM_LBUTTONUP, MK_SHIFT, middle);
        }
        ASSERT_EQ(state->Selected, 0);
        ASSERT_EQ(PrnPreviewHandleAt(state, POINT{cell.right, cell.bottom}), PrnHandleBottomRight);
        SendMessage(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.right, cell.bottom));
        SendMessage(preview, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cell.right - 20, cell.bottom - 20));
        SendMessage(preview, WM_LBUTTONUP, 0, MAKELPARAM(cell.right - 20, cell.bottom - 20));
        const WorldRect& now = state->Items[0].CellRect;
        const LONG width = std::abs(now.right - now.left), height = std::abs(now.top - now.bottom);
        // The cell had the paper's width; it shrank.
        EXPECT_LT(width, kPaperW);
        // 10 x 7.5 inches: three quarters as high as wide.
        EXPECT_NEAR(double(height) / width, 0.75, 0.01);
        EXPECT_NEAR(boxValue(layout, kWidthBox), width, kShownStep);
    });
}


// The first cell of a sheet laid out freely is selected when the sheet is shown: the boxes show
// it, also after the number of cells changed, and a width typed resizes it, before any click in
// the preview.
TEST_F(PlacementBoxesTest, TheFirstCellLaidOutFreelyTakesTheBoxesAtOnce)
{
    onLayoutPage([](HWND, HWND layout, PreviewState* state) {
        Choose(layout, kLayoutList, 7);
        NbxSetValue(layout, kPagesLaidOut, 2, kPlainNumbers);
        SendMessage(layout, WM_COMMAND, MAKEWPARAM(kPagesLaidOut, 0), 0);
        ASSERT_EQ(state->ItemCount, 2);
        ASSERT_TRUE(state->Items[0].IsSelected);
        const WorldRect cell = state->Items[0].CellRect;
        const LONG width = std::abs(cell.right - cell.left);
        EXPECT_NEAR(boxValue(layout, kWidthBox), width, kShownStep);
        EXPECT_NEAR(boxValue(layout, kLeftBox), std::min(cell.left, cell.right) + kPaperW / 2, kShownStep);
        NbxSetValue(layout, kWidthBox, width / 2, UNIT_NONE);
        SendMessage(layout, WM_COMMAND, MAKEWPARAM(kWidthBox, NBXN_COMMIT),
                    reinterpret_cast<LPARAM>(GetDlgItem(layout, kWidthBox)));
        const WorldRect& now = state->Items[0].CellRect;
        EXPECT_NEAR(std::abs(now.right - now.left), width / 2, kShownStep);
    });
}

} // namespace
} // namespace printui

