// The application started in the test process on the headless display, as a user would run
// it: start-up with the real modules, the main frame restored as saved, File New, Save As,
// Close, Open, the recent-file list, File Exit and a second start; failures of start-up.
#include "apptestsupport.h"

#include "app/appids.h"
#include "app/desktoppageview.h"
#include "app/mainframe.h"
#include "document/preferences.h"
#include "app/preferencesstore.h"
#include "app/showapp.h"
#include "app/startupdialogs.h"
#include "app/userconfig.h"
#include "app/vistellestatusbar.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "bars/uiappinfo.h"
#include "dialogs/presentationwizard.h"
#include "document/showdoc.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/gdi/print.h"
#include "platform/system/globalmem.h"
#include "platform/system/profile.h"
#include "platform/system/registry.h"
#include "platform/window/commdlg.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/recentfilelist.h"
#include "platform/framework/view.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/tempdir.h"
#include "udx/udx.h"
#include "views/viewids.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// View Zoom to Page.
constexpr UINT kZoomToPage = 32837;

TEST_F(ShowAppTest, StartShowsTheMainFrameMaximisedWithItsMenu)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty()) << platform::WinTestMessageBoxes()[0].text;
    CMainFrame* pFrame = MainFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_TRUE(::IsZoomed(pFrame->m_hWnd));
    EXPECT_NE(::GetMenu(pFrame->m_hWnd), nullptr);
    Shoot("start");
    // The shared foundation has registered the custom controls' classes.
    WNDCLASS wc{};
    EXPECT_TRUE(::GetClassInfo(ResGetProgramInstance(), "TSL60_TabCtl", &wc));
    EXPECT_TRUE(::GetClassInfo(ResGetProgramInstance(), "TSL60_Circle", &wc));
    EXPECT_TRUE(::GetClassInfo(ResGetResourceInstance(), "TSL60_Arcball", &wc));
    // Start-up has registered the rulers' class before any presentation window needs it.
    EXPECT_TRUE(::GetClassInfo(AfxGetInstanceHandle(), "TSL60_Ruler", &wc));
    // The caption bar runs along the top of the screen in the active caption colour; the
    // client area below the menu bar is the frame's work area.
    EXPECT_EQ(ScreenPixel(300, 8), ::GetSysColor(COLOR_ACTIVECAPTION));
    RECT client = ClientOnScreen(pFrame->m_hWndMDIClient);
    EXPECT_EQ(ScreenPixel((client.left + client.right) / 2, (client.top + client.bottom) / 2),
              ::GetSysColor(COLOR_APPWORKSPACE));
    // The tool bars above the work area and the status bar below it show the edges of their
    // buttons and panes.
    RECT frameClient = ClientOnScreen(pFrame->m_hWnd);
    EXPECT_TRUE(HasPixelOf(RECT{frameClient.left, frameClient.top, frameClient.right, client.top},
                           ::GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_TRUE(HasPixelOf(RECT{frameClient.left, client.bottom, frameClient.right, frameClient.bottom},
                           ::GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_TRUE(HasPixelOf(RECT{frameClient.left, client.top, client.left, client.bottom},
                           ::GetSysColor(COLOR_BTNSHADOW)))
        << "no tool box at the left";
}

TEST_F(ShowAppTest, NewSaveCloseOpenExitAndASecondStart)
{
    ASSERT_TRUE(Start());
    // Pages draw through the output pipeline, whose library runs while the program does.
    EXPECT_EQ(UdxUseCount(), 1);
    // File New: a slide view of a new presentation.
    Command(33040);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr);
    EXPECT_STREQ(pView->GetRuntimeClass()->m_lpszClassName, "CSlideView");
    ASSERT_NE(dynamic_cast<CShowDoc*>(pView->GetDocument()), nullptr);
    // The status bar names the kind of view.
    EXPECT_EQ(MainFrame()->GetStatusBar()->CategoryText(116), CString("Slide"));
    // FIXME: a new window's page view zooms to its page while the window is still empty;
    // until it zooms again at its first real size, the user's View Zoom to Page shows the page.
    Command(kZoomToPage);
    Shoot("new");
    RECT viewRect = ClientOnScreen(pView->m_hWnd);
    EXPECT_TRUE(HasPixelOf(viewRect, RGB(255, 255, 255))) << "no page drawn in the slide view";

    // File Save As writes a compound file the independent reader opens.
    const std::string file = HostPath("first.vst");
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(OleStreams(file).count("Contents"), 1u) << OleListing(file);
    Shoot("saved");

    // File Close, then File Open of that file shows it again.
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(MainFrame()->GetActiveChildView(), nullptr);
    Shoot("closed");
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_OPEN);
    pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr);
    EXPECT_STREQ(pView->GetRuntimeClass()->m_lpszClassName, "CSlideView");
    // The last window closed was maximised: so is the next one.
    EXPECT_TRUE(::IsZoomed(pView->GetParentFrame()->m_hWnd));
    Command(kZoomToPage);
    EXPECT_TRUE(HasPixelOf(ClientOnScreen(pView->m_hWnd), RGB(255, 255, 255)));
    Shoot("opened");

    // The recent-file list holds it.
    ASSERT_NE(m_app->m_pRecentFileList, nullptr);
    EXPECT_STRCASEEQ((*m_app->m_pRecentFileList)[0], platform::PathFromHost(file).c_str());

    // The user floats the standard tool bar.
    WOrvexToolBar* pBar = BarFindById(11550, MainFrame());
    ASSERT_NE(pBar, nullptr);
    MainFrame()->FloatControlBar(pBar, CPoint(300, 300), CBRS_ALIGN_TOP);
    platform::WinPumpMessages();
    ASSERT_TRUE(pBar->IsFloating());
    Shoot("floated");

    // File Exit ends the message loop with exit code 0.
    RECT placed = WindowOnScreen(MainFrame()->m_hWnd);
    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(UdxUseCount(), 0);

    // The second start restores the placement and the recent file.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(::IsZoomed(MainFrame()->m_hWnd));
    RECT again = WindowOnScreen(MainFrame()->m_hWnd);
    EXPECT_EQ(again.left, placed.left);
    EXPECT_EQ(again.right, placed.right);
    EXPECT_EQ(again.bottom, placed.bottom);
    ASSERT_NE(m_app->m_pRecentFileList, nullptr);
    EXPECT_STRCASEEQ((*m_app->m_pRecentFileList)[0], platform::PathFromHost(file).c_str());
    // The bar layout came back from the user's bar configuration file; the layer knows the
    // program directory as the configuration names it.
    EXPECT_TRUE(std::filesystem::exists(HostPath("user/vstbars.cfg")));
    ASSERT_NE(UiGetAppInfo(), nullptr);
    EXPECT_STRCASEEQ(UiGetAppInfo()->programDir.c_str(), m_app->GetProgramDir());
    pBar = BarFindById(11550, MainFrame());
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->IsFloating());
    Shoot("second");
}

TEST_F(ShowAppTest, ARestoredNormalPlacementMovesTheFrameAndKeepsItNormal)
{
    WriteProfile("[Windows]\nMainWindow=0,1,-1,-1,-1,-1,10,10,810,610\n");
    ASSERT_TRUE(Start());
    RECT placed = WindowOnScreen(MainFrame()->m_hWnd);
    EXPECT_FALSE(::IsZoomed(MainFrame()->m_hWnd));
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 10);
    EXPECT_EQ(placed.right - placed.left, 800);
    EXPECT_EQ(placed.bottom - placed.top, 600);
}

TEST_F(ShowAppTest, AnIncompletePlacementLeavesTheSizeAsCreated)
{
    WriteProfile("[Windows]\nMainWindow=0,1,-1,-1,10,10,810\n");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(::IsZoomed(MainFrame()->m_hWnd));
}

TEST_F(ShowAppTest, TheStartupQueryNewChoiceOpensAPresentationAndItsBoxIsKept)
{
    WriteProfile("[Preferences]\nShowStartupQuery=1\n");
    platform::WinTestAnswerDialog(412, 1184);
    ASSERT_TRUE(Start(/*bAnswerQuery=*/false));
    EXPECT_NE(MainFrame()->GetActiveChildView(), nullptr);
    EXPECT_EQ(MainFrame()->GetPreferencesStore()->m_bShowStartupQuery, 1);
}

// The welcome screen offers to continue with the last presentation only when there is one: in
// a fresh home it showed "Continue with ." beside a button that did nothing.
TEST_F(ShowAppTest, TheStartupQueryOffersTheLastPresentationOnlyWhenThereIsOne)
{
    struct Case {
        const char* recent;
        bool bOffered;
        const char* text;
    };
    const Case cases[] = {
        {"", false, ""},
        {"C:\\talks\\quarter.vst", true, "Continue with quarter.vst."},
    };
    ASSERT_TRUE(Start());
    // The query shows itself now rather than taking the start-up's answer.
    platform::WinTestClearAnswers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recent);
        bool bButton = !c.bOffered, bHeading = !c.bOffered, bText = !c.bOffered;
        char text[128] = {};
        RunInNextDialog([&](HWND hDlg) {
            bButton = ::IsWindowVisible(::GetDlgItem(hDlg, IDC_STARTUP_LAST)) != FALSE;
            bHeading = ::IsWindowVisible(::GetDlgItem(hDlg, 1173)) != FALSE;
            bText = ::IsWindowVisible(::GetDlgItem(hDlg, 1174)) != FALSE;
            ::GetDlgItemText(hDlg, 1174, text, sizeof text);
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDlg, IDC_STARTUP_NEW)));
            ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        CStartUpQuery query(MainFrame(), c.recent);
        EXPECT_EQ(query.DoModal(), IDCANCEL);
        EXPECT_EQ(bButton, c.bOffered);
        EXPECT_EQ(bHeading, c.bOffered);
        EXPECT_EQ(bText, c.bOffered);
        if (c.bOffered) {
            EXPECT_STREQ(text, c.text);
        }
    }
}

TEST_F(ShowAppTest, AMissingResourceLibraryIsReportedAndStartupFails)
{
    platform::WinTestAnswerMessageBox("Initialization Error", IDOK);
    m_strLibrary = platform::PathFromHost(HostPath("NoSuchLibrary"));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(m_app->StartFailed());
    EXPECT_TRUE(SawMessageBox("Unable to load resource DLL"));
    EXPECT_NE(m_app->ExitInstance(), 0);
}

TEST_F(ShowAppTest, AReadOnlyProfileIsReportedAndStartupGoesOn)
{
    WriteProfile("[Preferences]\nShowStartupQuery=0\n");
    std::filesystem::permissions(ProfileHostPath(), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(SawMessageBox("read-only"));
    std::filesystem::permissions(ProfileHostPath(), std::filesystem::perms::owner_all);
}

TEST_F(ShowAppTest, ADamagedProfileGivesTheDefaults)
{
    std::ofstream(ProfileHostPath(), std::ios::binary) << std::string("\x01\x02[[[=\n\xff\xfe garbage\n");
    ASSERT_TRUE(Start());
    CPreferencesStore* pStore = MainFrame()->GetPreferencesStore();
    EXPECT_EQ(pStore->m_nDefaultTextSize, 24);
    EXPECT_EQ(pStore->GetPreferences()->m_nUndoLimit, 5);
}

TEST_F(ShowAppTest, FileNewOffersTheSmallStartupScreen)
{
    struct Case {
        INT_PTR choice;
        bool bWizard;        // the presentation wizard comes up (and is cancelled)
        bool bPresentation;  // a new presentation opens
    };
    const Case cases[] = {
        {IDCANCEL, false, false}, {1184, false, true}, {IDOK, false, true},
        {1182, true, false},      {1183, false, true}, // the collection browser, answered OK
    };
    ASSERT_TRUE(Start());
    platform::WinTestAnswerDialog(3016, IDOK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        const int nBefore = m_app->GetOpenDocumentCount();
        platform::WinTestAnswerDialog(3011, c.choice);
        bool bWizard = false;
        if (c.bWizard) {
            RunInNextDialog([&](HWND hWizard) {
                bWizard = dynamic_cast<CPresentationWizard*>(CWnd::FromHandlePermanent(hWizard)) != nullptr;
                ::PostMessage(hWizard, WM_COMMAND, IDCANCEL, 0);
            });
        }
        Command(ID_FILE_NEW);
        EXPECT_EQ(bWizard, c.bWizard);
        EXPECT_EQ(m_app->GetOpenDocumentCount(), nBefore + (c.bPresentation ? 1 : 0));
    }
}

TEST_F(ShowAppTest, OpeningAnOpenPresentationAgainSaysSoAndActivatesIt)
{
    ASSERT_TRUE(Start());
    Command(33040);
    const std::string file = HostPath("twice.vst");
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_SAVE_AS);
    CDocument* pDoc = MainFrame()->GetActiveChildView()->GetDocument();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    // In quotes it names the same file.
    std::string quoted = "\"" + platform::PathFromHost(file) + "\"";
    EXPECT_EQ(m_app->OpenDocumentFile(quoted.c_str()), pDoc);
    EXPECT_TRUE(SawMessageBox("is already open"));
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);
}

} // namespace

TEST_F(ShowAppTest, ANameOnTheCommandLineOpensThatPresentation)
{
    ASSERT_TRUE(Start());
    Command(33040);
    const std::string file = HostPath("given.vst");
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(Exit(), 0);

    // The start-up query is not asked for when a document is named.
    std::string line = "\"" + platform::PathFromHost(file) + "\"";
    ASSERT_TRUE(Start(/*bAnswerQuery=*/false, line.c_str()));
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr);
    EXPECT_STRCASEEQ(pView->GetDocument()->GetPathName(), platform::PathFromHost(file).c_str());
}

TEST_F(ShowAppTest, TheProgramOpensAFileNamedOnItsCommandLineByEitherKindOfPath)
{
    ASSERT_TRUE(Start());
    Command(33040);
    const std::string file = HostPath("given.vst");
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(Exit(), 0);

    // The program itself, without a screen: a file it cannot open would show a message box,
    // whose text it writes to its error output.
    for (const std::string& name : {file, platform::PathFromHost(file)}) {
        std::string output;
        EXPECT_EQ(RunProgram({std::string(VISTELLE_BIN_DIR) + "/vistelle", name}, &output), 0) << name;
        EXPECT_EQ(output.find("given.vst"), std::string::npos) << name << ": " << output;
    }
}

TEST_F(ShowAppTest, TheProgramWithAMissingConfigurationFolderSaysSoOnceAndEndsWithAFailure)
{
    // The program itself, without a screen, for a user whose configuration folder is gone.
    ::setenv("VISTELLE_REGISTRY", HostPath("other-registry.txt").c_str(), 1);
    platform::RegistryReload();
    ASSERT_EQ(CfgSeedConfigDir(platform::PathFromHost(HostPath("no-such-folder")).c_str()), 1);
    std::string output;
    int nCode = RunProgram({std::string(VISTELLE_BIN_DIR) + "/vistelle"}, &output);
    EXPECT_NE(nCode, 0);
    EXPECT_NE(nCode, -1);
    size_t nFirst = output.find("ORVEXAPP.INI");
    EXPECT_NE(nFirst, std::string::npos) << output;
    EXPECT_EQ(output.find("ORVEXAPP.INI", nFirst + 1), std::string::npos) << output;
}

TEST_F(ShowAppTest, TheProgramKeepsItsSettingsInTheUsersOwnFolder)
{
    // The program itself, without a screen, for a new user: nothing names a configuration yet.
    const std::string user = HostPath("new-user");
    std::filesystem::create_directories(user);
    ::setenv("VISTELLE_CONFIG_HOME", user.c_str(), 1);
    ::setenv("VISTELLE_REGISTRY", HostPath("new-registry.txt").c_str(), 1);
    platform::RegistryReload();
    std::string output;
    EXPECT_EQ(RunProgram({std::string(VISTELLE_BIN_DIR) + "/vistelle"}, &output), 0) << output;

    // The configuration it used and wrote is the user's copy ...
    platform::RegistryReload();
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    char folder[MAX_PATH] = {};
    DWORD nSize = sizeof folder;
    EXPECT_EQ(RegQueryValueEx(hKey, "ConfigDir", nullptr, nullptr, reinterpret_cast<BYTE*>(folder), &nSize),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
    EXPECT_STRCASEEQ(folder, platform::PathFromHost(user + "/config").c_str());
    const std::string copy = platform::PathFromHost(user + "/config/orvexapp.ini");
    char value[MAX_PATH] = {};
    GetPrivateProfileString("TempPaths", "Cleanup", "", value, sizeof value, copy.c_str());
    EXPECT_STREQ(value, "1") << "the clean end is marked in the copy";
    // ... whose folders still name the program directory.
    GetPrivateProfileString("Config", "DataDir", "", value, sizeof value, copy.c_str());
    EXPECT_EQ(std::filesystem::canonical(platform::PathToHost(value)),
              std::filesystem::canonical(std::string(VISTELLE_BIN_DIR) + "/data"))
        << value;
    EXPECT_TRUE(std::filesystem::exists(user + "/config/orvexfnt.ini"));
    // What it writes of the user's own files goes to the user's copy of the custom folder.
    GetPrivateProfileString("Config", "CustomDir", "", value, sizeof value, copy.c_str());
    EXPECT_EQ(std::filesystem::canonical(platform::PathToHost(value)), std::filesystem::canonical(user + "/custom"))
        << value;
    EXPECT_EQ(testing_support::ReadHostFile(user + "/custom/ORVEXTSL.BPT"),
              testing_support::ReadHostFile(std::string(VISTELLE_BIN_DIR) + "/custom/ORVEXTSL.BPT"));
    // The tool bars and keys it saved at the end are the user's own copies, never the shared
    // program directory's.
    for (const char* name : {"vstbars.cfg", "vstdef.acl"}) {
        EXPECT_TRUE(std::filesystem::exists(user + "/" + name)) << name;
        EXPECT_FALSE(std::filesystem::exists(std::string(VISTELLE_BIN_DIR) + "/" + name)) << name;
    }
}

// The user's own files (arrowheads, patterns, textures, palettes) are written in the user's copy
// of the installed custom folder: a new user gets one, a user whose configuration still names the
// installed folder is moved to it, and what the user changed there is never overwritten.
TEST_F(ShowAppTest, TheUsersOwnFilesLiveInTheirCopyOfTheCustomFolder)
{
    namespace fs = std::filesystem;
    const std::string install = HostPath("install");
    for (const char* folder : {"/data", "/config", "/custom/tiles"})
        fs::create_directories(install + folder);
    testing_support::WriteHostFile(install + "/config/orvexapp.ini",
                                   "[Config]\r\nDataDir=..\\data\r\nCustomDir=..\\custom\r\n"
                                   "UserPalette=..\\custom\\orvextsl.cpl\r\n");
    testing_support::WriteHostFile(install + "/custom/ORVEXTSL.ARR", "shipped arrowheads");
    testing_support::WriteHostFile(install + "/custom/tiles/tiles.ini", "[Tiles]\r\nnTiles=0\r\n");
    const std::string user = HostPath("user");
    const std::string copy = platform::PathFromHost(user + "/config/orvexapp.ini");
    auto configured = [&](const char* key) {
        char value[MAX_PATH] = {};
        GetPrivateProfileString("Config", key, "", value, sizeof value, copy.c_str());
        return fs::weakly_canonical(platform::PathToHost(value));
    };
    auto expectOwnFolder = [&] {
        EXPECT_EQ(configured("CustomDir"), fs::canonical(user + "/custom"));
        EXPECT_EQ(configured("UserPalette"), fs::canonical(user + "/custom") / "orvextsl.cpl");
        EXPECT_EQ(configured("DataDir"), fs::canonical(install + "/data"));
        EXPECT_EQ(testing_support::ReadHostFile(install + "/custom/ORVEXTSL.ARR"), "shipped arrowheads");
    };

    const std::string made = AppPrepareUserConfig(install + "/config");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(fs::canonical(platform::PathToHost(made.c_str())), fs::canonical(user + "/config"));
    expectOwnFolder();
    EXPECT_EQ(testing_support::ReadHostFile(user + "/custom/ORVEXTSL.ARR"), "shipped arrowheads");
    EXPECT_TRUE(fs::exists(user + "/custom/tiles/tiles.ini"));

    // The user edits an arrowhead; an earlier version's copy names the installed folder.
    testing_support::WriteHostFile(user + "/custom/ORVEXTSL.ARR", "edited arrowheads");
    WritePrivateProfileString("Config", "CustomDir", platform::PathFromHost(install + "/custom").c_str(), copy.c_str());
    EXPECT_FALSE(AppPrepareUserConfig(install + "/config").empty());
    expectOwnFolder();
    EXPECT_EQ(testing_support::ReadHostFile(user + "/custom/ORVEXTSL.ARR"), "edited arrowheads");
}

// Dialogs, lists and messages show the user the system's own paths, not the program's.
TEST_F(ShowAppTest, TheUserReadsPathsAsTheSystemNamesThem)
{
    ASSERT_TRUE(Start());
    Command(33040);
    const std::string file = HostPath("shown.vst");
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_SAVE_AS);
    CString shown;
    ASSERT_TRUE(m_app->m_pRecentFileList->GetDisplayName(shown, 0, nullptr, 0, 260));
    EXPECT_EQ(std::string(shown), file);
    // Opening it again tells the user it is open, under its own path.
    m_app->OpenDocumentFile(platform::PathFromHost(file).c_str());
    EXPECT_TRUE(SawMessageBox(file.c_str()));
    // The file dialog names its folder the same way: it starts in the current folder, which
    // holds the presentation.
    std::string folder;
    RunInNextDialog([&folder](HWND hDlg) {
        char text[MAX_PATH] = {};
        ::GetDlgItemText(hDlg, IDC_FILE_PATH, text, sizeof text);
        folder = text;
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(file).parent_path());
    Command(ID_FILE_OPEN);
    std::filesystem::current_path(started);
    EXPECT_EQ(folder, std::filesystem::path(file).parent_path().string());
    // Closing it changed asks to save it under that path too.
    CMDIChildWnd* pChild = MainFrame()->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    CDocument* pDoc = pChild->GetActiveDocument();
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag(TRUE);
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(SawMessageBox(("Save changes to " + file + "?").c_str()));
}

// Every button of the bars shown at first that names a command has a tip; the one the pointer rests on shows it.
TEST_F(ShowAppTest, APointerRestingOnAToolBarButtonShowsItsTip)
{
    ASSERT_TRUE(Start());
    Command(33040);
    for (int nBar : {468, 11550, 518}) {
        WOrvexToolBar* pBar = BarFindById(nBar == 468 ? 32992 : nBar, MainFrame());
        ASSERT_NE(pBar, nullptr) << nBar;
        for (int i = 0; i < pBar->GetItemCount(); ++i) {
            WToolBarItem* pItem = pBar->GetItem(i);
            // The object tools' button speaks only once a tool of its flyout was chosen.
            if (pItem->IsSeparator() || pItem->GetCommandId() == 0)
                continue;
            CString tip;
            pItem->GetTipText(tip);
            EXPECT_FALSE(tip.IsEmpty()) << "bar " << nBar << ", command " << pItem->GetCommandId();
        }
    }
    WOrvexToolBar* pStandard = BarFindById(11550, MainFrame());
    ASSERT_NE(pStandard, nullptr);
    int nSave = -1;
    for (int i = 0; i < pStandard->GetItemCount(); ++i)
        if (pStandard->GetItem(i)->GetCommandId() == ID_FILE_SAVE)
            nSave = i;
    ASSERT_GE(nSave, 0);
    CRect button;
    pStandard->GetItem(nSave)->GetRect(button);
    pStandard->ClientToScreen(&button);
    const CPoint over = button.CenterPoint();
    platform::WinInjectMouseMove(over.x, over.y);
    platform::WinPumpMessages();
    // The application's message loop hands the move to the bar's filter first.
    MSG move{pStandard->m_hWnd, WM_MOUSEMOVE, 0, 0, 0, over};
    m_app->PreTranslateMessage(&move);
    platform::ClockAdvance(650);
    platform::WinPumpMessages();
    ASSERT_NE(pStandard->m_hWndTip, nullptr);
    char text[80] = {};
    ::GetWindowText(pStandard->m_hWndTip, text, sizeof text);
    EXPECT_STREQ(text, "Save");
    EXPECT_TRUE(::IsWindowVisible(pStandard->m_hWndTip));
    Shoot("save-tip");
}

TEST_F(ShowAppTest, PageViewsSitInTheirDesktopWindows)
{
    ASSERT_TRUE(Start());
    Command(33040);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr);
    // The slide view in the desktop with page tabs, scrolling with its bars.
    auto* pDesktop = dynamic_cast<WDesktopPageView*>(CWnd::FromHandlePermanent(::GetParent(pView->m_hWnd)));
    ASSERT_NE(pDesktop, nullptr);
    EXPECT_EQ(dynamic_cast<CDesktopSimpleView*>(pDesktop), nullptr);
    EXPECT_NE(pDesktop->GetTabArea(), nullptr);
    EXPECT_EQ(pView->GetScrollBarCtrl(SB_VERT), pDesktop->GetScrollBarCtrl(SB_VERT));
    EXPECT_EQ(pView->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    // The status bar's first pane shows the view's kind on the bar's face: the frame's paint,
    // which erases over its children, does not leave it blank.
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    CRect pane = pBar->SlotRect(0);
    pBar->ClientToScreen(&pane);
    EXPECT_TRUE(HasPixelOf(pane, ::GetSysColor(COLOR_BTNFACE)));
    EXPECT_TRUE(HasPixelOf(pane, ::GetSysColor(COLOR_BTNTEXT)));
    EXPECT_FALSE(HasPixelOf(pane, RGB(255, 255, 255)));
    // The background view in the desktop without page tabs.
    Command(ID_VIEW_BACKGROUND);
    pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr);
    EXPECT_STREQ(pView->GetRuntimeClass()->m_lpszClassName, "CBackgroundView");
    auto* pSimple = dynamic_cast<CDesktopSimpleView*>(CWnd::FromHandlePermanent(::GetParent(pView->m_hWnd)));
    ASSERT_NE(pSimple, nullptr);
    EXPECT_EQ(pSimple->GetTabArea(), nullptr);
    Shoot("background");
    EXPECT_EQ(Exit(), 0);
}

TEST_F(ShowAppTest, EachPresentationWindowBringsBackItsBars)
{
    constexpr int kToolbox = 32992;
    ASSERT_TRUE(Start());
    Command(33040);
    CFrameWnd* pFirst = MainFrame()->GetActiveChildView()->GetParentFrame();
    Command(33040);
    CFrameWnd* pSecond = MainFrame()->GetActiveChildView()->GetParentFrame();
    ASSERT_NE(pFirst, pSecond);
    ASSERT_TRUE(BarIsVisible(kToolbox, MainFrame()));
    // Hidden in the second window, shown again in the first, hidden again in the second.
    ASSERT_TRUE(BarShowById(kToolbox, FALSE));
    MainFrame()->RecalcLayout();
    EXPECT_FALSE(BarIsVisible(kToolbox, MainFrame()));
    MainFrame()->MDIActivate(pFirst);
    platform::WinPumpMessages();
    EXPECT_TRUE(BarIsVisible(kToolbox, MainFrame()));
    MainFrame()->MDIActivate(pSecond);
    platform::WinPumpMessages();
    EXPECT_FALSE(BarIsVisible(kToolbox, MainFrame()));
    MainFrame()->MDIActivate(pFirst);
    platform::WinPumpMessages();
    EXPECT_TRUE(BarIsVisible(kToolbox, MainFrame()));
    EXPECT_EQ(Exit(), 0);
}

// File Print Setup chooses the program's printer; the presentation's settings keep the
// printer they name, with its two values.
TEST_F(ShowAppTest, PrinterSetUpChoosesTheProgramsPrinterAndTheSettingsKeepTheirOwn)
{
    platform::PrinterSetCupsEnabled(false);
    ASSERT_TRUE(Start());
    Command(ID_NEW_PRESENTATION);
    auto* pView = dynamic_cast<CView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CPreferences* pPreferences = dynamic_cast<CShowDoc*>(pView->GetDocument())->GetPreferences();
    pPreferences->SetPrinterName("Office");
    pPreferences->m_nPrinterValue1 = 7;
    pPreferences->m_nPrinterValue2 = 9;
    RunInNextDialog([](HWND hDlg) {
        ::CheckRadioButton(hDlg, IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE, IDC_PRINT_LANDSCAPE);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_FILE_PRINT_SETUP);
    ASSERT_NE(m_app->m_hDevMode, nullptr);
    const auto* pMode = static_cast<const DEVMODE*>(::GlobalLock(m_app->m_hDevMode));
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_STREQ(reinterpret_cast<const char*>(pMode->dmDeviceName), PRINTER_FILE_NAME);
    ::GlobalUnlock(m_app->m_hDevMode);
    EXPECT_STREQ(pPreferences->GetPrinterName(), "Office");
    EXPECT_EQ(pPreferences->m_nPrinterValue1, 7);
    EXPECT_EQ(pPreferences->m_nPrinterValue2, 9);
    platform::PrinterSetCupsEnabled(true);
}
