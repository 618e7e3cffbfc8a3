// The document/view application: two documents in MDI children, command routing, command
// user-interface updates, saving to and loading from a compound file, and closing with the
// question to save.
#include "apptest.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/recentfilelist.h"
#include "platform/ole/storage.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// A CCmdUI that records what the handlers set.
class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_nEnabled = bOn ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    void SetText(LPCSTR lpszText) override { m_text = lpszText; }
    int m_nEnabled = -1;
    int m_nCheck = -1;
    std::string m_text;
};

std::string LastBoxText()
{
    const auto& boxes = platform::WinTestMessageBoxes();
    return boxes.empty() ? std::string() : boxes.back().text;
}

} // namespace

TEST_F(AppTest, TwoDocumentsOpenInTheirOwnChildFrames)
{
    CTestDoc* pDoc1 = NewDocument();
    CTestDoc* pDoc2 = NewDocument();
    ASSERT_NE(pDoc1, nullptr);
    ASSERT_NE(pDoc2, nullptr);
    EXPECT_EQ(pDoc1->GetTitle(), "Slides1");
    EXPECT_EQ(pDoc2->GetTitle(), "Slides2");

    CTestView* pView1 = ViewOf(pDoc1);
    CTestView* pView2 = ViewOf(pDoc2);
    ASSERT_NE(pView1, nullptr);
    ASSERT_NE(pView2, nullptr);
    CFrameWnd* pFrame1 = pView1->GetParentFrame();
    CFrameWnd* pFrame2 = pView2->GetParentFrame();
    ASSERT_NE(pFrame1, pFrame2);
    EXPECT_TRUE(pFrame1->IsKindOf(RUNTIME_CLASS(CTestChildFrame)));

    // The newest document is active, its view has the focus and its title is the caption.
    EXPECT_EQ(MainFrame()->MDIGetActive(), pFrame2);
    EXPECT_EQ(MainFrame()->GetActiveFrame()->GetActiveView(), pView2);
    EXPECT_EQ(::GetFocus(), pView2->m_hWnd);
    CString caption;
    pFrame2->GetWindowText(caption);
    EXPECT_EQ(caption, "Slides2");
    // Views lie in their frame's client area (the layout gave them the pane).
    CRect rcView, rcClient;
    pView2->GetWindowRect(&rcView);
    pFrame2->GetClientRect(&rcClient);
    EXPECT_EQ(rcView.Width(), rcClient.Width());

    // Activating the first child moves the active view and the focus.
    MainFrame()->MDIActivate(pFrame1);
    platform::WinPumpMessages();
    EXPECT_EQ(MainFrame()->MDIGetActive(), pFrame1);
    EXPECT_EQ(MainFrame()->GetActiveFrame()->GetActiveDocument(), pDoc1);
    EXPECT_EQ(::GetFocus(), pView1->m_hWnd);
}

TEST_F(AppTest, MenuCommandGoesToTheActiveViewFirstAndTheApplicationLast)
{
    NewDocument();
    NewDocument();
    Command(ID_TEST_ROUTE);
    EXPECT_EQ(RouteLog(), (std::vector<std::string>{"view", "doc", "child", "main", "app"}));

    // The first target that takes a command ends the route.
    RouteLog().clear();
    Command(ID_TEST_VIEWANDAPP);
    EXPECT_EQ(RouteLog(), std::vector<std::string>{"view"});

    // Without documents the main frame passes the command on to the application.
    RouteLog().clear();
    Command(ID_TEST_APPONLY);
    EXPECT_EQ(RouteLog(), std::vector<std::string>{"app"});
}

TEST_F(AppTest, WithoutDocumentsTheRouteIsMainFrameThenApplication)
{
    Command(ID_TEST_ROUTE);
    EXPECT_EQ(RouteLog(), (std::vector<std::string>{"main", "app"}));
    RouteLog().clear();
    Command(ID_TEST_VIEWANDAPP);
    EXPECT_EQ(RouteLog(), std::vector<std::string>{"app"});
}

TEST_F(AppTest, CommandUserInterfaceIsAskedThroughTheSameRoute)
{
    CTestDoc* pDoc = NewDocument();
    CTestView* pView = ViewOf(pDoc);

    CRecordingCmdUI check;
    check.m_nID = ID_TEST_CHECK;
    EXPECT_TRUE(check.DoUpdate(MainFrame(), TRUE));
    EXPECT_EQ(check.m_nCheck, 1);
    pView->m_nCheck = 0;
    CRecordingCmdUI uncheck;
    uncheck.m_nID = ID_TEST_CHECK;
    uncheck.DoUpdate(MainFrame(), TRUE);
    EXPECT_EQ(uncheck.m_nCheck, 0);

    // No update handler: enabled when some target takes the command, else disabled.
    CRecordingCmdUI handled, unhandled;
    handled.m_nID = ID_TEST_APPONLY;
    unhandled.m_nID = ID_TEST_NOHANDLER;
    EXPECT_FALSE(handled.DoUpdate(MainFrame(), TRUE));
    EXPECT_FALSE(unhandled.DoUpdate(MainFrame(), TRUE));
    EXPECT_EQ(handled.m_nEnabled, 1);
    EXPECT_EQ(unhandled.m_nEnabled, 0);
    // Without auto-disabling nothing is changed.
    CRecordingCmdUI untouched;
    untouched.m_nID = ID_TEST_NOHANDLER;
    untouched.DoUpdate(MainFrame(), FALSE);
    EXPECT_EQ(untouched.m_nEnabled, -1);
}

TEST_F(AppTest, MenuCommandDisabledByItsUpdateHandlerDoesNotRun)
{
    NewDocument();
    Command(ID_TEST_DISABLED);
    EXPECT_TRUE(RouteLog().empty());
}

TEST_F(AppTest, ExceptionOfACommandHandlerIsReportedAtTheWindowProcedure)
{
    NewDocument();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    Command(ID_TEST_THROW);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(LastBoxText(), "The command could not be carried out.");
    // The application goes on working.
    Command(ID_TEST_APPONLY);
    EXPECT_EQ(RouteLog(), std::vector<std::string>{"app"});
}

TEST_F(AppTest, UpdateAllViewsSkipsTheSenderAndCarriesTheHint)
{
    CTestDoc* pDoc = NewDocument();
    CTestView* pView1 = ViewOf(pDoc);
    // A second window on the same document.
    MainFrame()->MDIActivate(pView1->GetParentFrame());
    Command(ID_WINDOW_NEW);
    POSITION pos = pDoc->GetFirstViewPosition();
    CTestView* pFirst = static_cast<CTestView*>(pDoc->GetNextView(pos));
    ASSERT_NE(pos, nullptr);
    CTestView* pSecond = static_cast<CTestView*>(pDoc->GetNextView(pos));
    EXPECT_EQ(pos, nullptr);
    int nFirst = pFirst->m_nUpdates;
    pDoc->UpdateAllViews(pFirst, 1007, nullptr);
    EXPECT_EQ(pFirst->m_nUpdates, nFirst);
    EXPECT_EQ(pSecond->m_lLastHint, 1007);
    // Both frames are numbered.
    CString caption;
    pSecond->GetParentFrame()->GetWindowText(caption);
    EXPECT_EQ(caption, "Slides1:2");
}

TEST_F(AppTest, AToolFrameOnTheDocumentTakesNoWindowNumber)
{
    CTestDoc* pDoc = NewDocument();
    CFrameWnd* pDocFrame = ViewOf(pDoc)->GetParentFrame();
    // A frame of its own caption (no FWS_ADDTOTITLE) with a second view of the document.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
    context.m_pCurrentDoc = pDoc;
    auto* pTool = new CFrameWnd;
    ASSERT_TRUE(pTool->Create(nullptr, "Tool", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 200, 100), MainFrame(),
                              nullptr, 0, &context));
    pTool->InitialUpdateFrame(pDoc, TRUE);
    pDoc->UpdateFrameCounts();
    CString caption;
    pDocFrame->GetWindowText(caption);
    EXPECT_EQ(caption, "Slides1");
    pTool->GetWindowText(caption);
    EXPECT_EQ(caption, "Tool");
    pTool->DestroyWindow();
}

TEST_F(AppTest, DocumentSavedToACompoundFileLoadsAgain)
{
    CTestDoc* pDoc = NewDocument();
    pDoc->m_text = "Quarterly results";
    pDoc->m_value = -42;
    pDoc->m_extra = "notes";
    pDoc->SetModifiedFlag();
    CString path = Path("deck.tst");
    ASSERT_TRUE(pDoc->DoSave(path));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetTitle(), "deck.tst");
    EXPECT_EQ(StgIsStorageFile(path), S_OK);
    // Nothing is left behind in the folder but the document (the profile is written at exit).
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_hostDir)) {
        (void)entry;
        ++nFiles;
    }
    EXPECT_EQ(nFiles, 1);

    // An independent reader finds the streams.
    std::string command = "/usr/bin/python3 -c \"import olefile,sys; f=olefile.OleFileIO(sys.argv[1]); "
                          "print(sorted('/'.join(e) for e in f.listdir()))\" '" +
                          HostPath("deck.tst") + "' > '" + HostPath("list.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream list(HostPath("list.txt"));
    std::string line;
    std::getline(list, line);
    EXPECT_EQ(line, "['Contents', 'Extra']");
    std::filesystem::remove(HostPath("list.txt"));

    // Opening it while open activates the open document.
    EXPECT_EQ(m_app->OpenDocumentFile(path), pDoc);
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);

    // Closed and opened again, it has its data back.
    pDoc->OnCloseDocument();
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
    CTestDoc* pLoaded = static_cast<CTestDoc*>(m_app->OpenDocumentFile("\"" + path + "\""));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_text, "Quarterly results");
    EXPECT_EQ(pLoaded->m_value, -42);
    EXPECT_EQ(pLoaded->m_extra, "notes");
    EXPECT_FALSE(pLoaded->IsModified());
    EXPECT_EQ(pLoaded->GetPathName(), path);
    ASSERT_NE(m_app->m_pRecentFileList, nullptr);
    EXPECT_EQ((*m_app->m_pRecentFileList)[0], path);
}

TEST_F(AppTest, FailedSaveLeavesTheOldFileAndReports)
{
    CTestDoc* pDoc = NewDocument();
    pDoc->m_text = "first";
    CString path = Path("keep.tst");
    ASSERT_TRUE(pDoc->DoSave(path));
    auto sizeBefore = std::filesystem::file_size(HostPath("keep.tst"));

    pDoc->m_text = "second, longer text that would change the file";
    pDoc->m_nFailStore = CArchiveException::generic;
    pDoc->SetModifiedFlag();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    EXPECT_FALSE(pDoc->DoSave(path));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(LastBoxText(), "Failed to save document.");
    EXPECT_EQ(std::filesystem::file_size(HostPath("keep.tst")), sizeBefore);
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_hostDir)) {
        (void)entry;
        ++nFiles;
    }
    EXPECT_EQ(nFiles, 1);

    // The document still works on its file: a later save succeeds and loads back.
    pDoc->m_nFailStore = 0;
    ASSERT_TRUE(pDoc->DoSave(path));
    pDoc->OnCloseDocument();
    CTestDoc* pLoaded = static_cast<CTestDoc*>(m_app->OpenDocumentFile(path));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_text, "second, longer text that would change the file");
}

TEST_F(AppTest, OpeningAFileThatIsNotACompoundFileReportsAndKeepsNoDocument)
{
    {
        std::ofstream out(HostPath("plain.tst"));
        out << "not a compound file";
    }
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    EXPECT_EQ(m_app->OpenDocumentFile(Path("plain.tst")), nullptr);
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
    EXPECT_EQ(CTestDoc::s_nLive, 0);
    EXPECT_EQ(LastBoxText(), "Failed to open document.");
    EXPECT_EQ(MainFrame()->MDIGetActive(), nullptr);
}

TEST_F(AppTest, ModifiedDocumentAsksToSaveOnClose)
{
    CTestDoc* pDoc = NewDocument();
    pDoc->m_text = "draft";
    CString path = Path("draft.tst");
    ASSERT_TRUE(pDoc->DoSave(path));
    pDoc->m_text = "changed";
    pDoc->SetModifiedFlag();
    CFrameWnd* pFrame = ViewOf(pDoc)->GetParentFrame();
    HWND hFrame = pFrame->m_hWnd;

    // Cancel keeps everything open.
    platform::WinTestAnswerMessageBox("Framework Test", IDCANCEL);
    pFrame->SendMessage(WM_CLOSE);
    platform::WinPumpMessages();
    EXPECT_TRUE(::IsWindow(hFrame));
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(LastBoxText(), "Save changes to " + platform::PathForUser(static_cast<LPCSTR>(path)) + "?");
    EXPECT_EQ(platform::WinTestMessageBoxes().back().type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));

    // Yes saves and closes.
    platform::WinTestAnswerMessageBox("Framework Test", IDYES);
    pFrame->SendMessage(WM_CLOSE);
    platform::WinPumpMessages();
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
    EXPECT_EQ(CTestDoc::s_nLive, 0);
    CTestDoc* pLoaded = static_cast<CTestDoc*>(m_app->OpenDocumentFile(path));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_text, "changed");

    // No closes without saving.
    pLoaded->m_text = "dropped";
    pLoaded->SetModifiedFlag();
    platform::WinTestAnswerMessageBox("Framework Test", IDNO);
    ViewOf(pLoaded)->GetParentFrame()->SendMessage(WM_CLOSE);
    platform::WinPumpMessages();
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
    pLoaded = static_cast<CTestDoc*>(m_app->OpenDocumentFile(path));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_text, "changed");
}

TEST_F(AppTest, ClosingTheMainWindowAsksEveryModifiedDocument)
{
    CTestDoc* pDoc1 = NewDocument();
    NewDocument();
    pDoc1->SetModifiedFlag();
    platform::WinTestAnswerMessageBox("Framework Test", IDCANCEL);
    MainFrame()->SendMessage(WM_CLOSE);
    EXPECT_NE(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 2);
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), 1u);

    platform::WinTestAnswerMessageBox("Framework Test", IDNO);
    MainFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(CTestDoc::s_nLive, 0);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(AppTest, TileAndCascadeArrangeTheChildren)
{
    CTestDoc* pDoc1 = NewDocument();
    CTestDoc* pDoc2 = NewDocument();
    CFrameWnd* pFrame1 = ViewOf(pDoc1)->GetParentFrame();
    CFrameWnd* pFrame2 = ViewOf(pDoc2)->GetParentFrame();
    CRect client;
    ::GetClientRect(MainFrame()->m_hWndMDIClient, &client);

    Command(ID_WINDOW_TILE_VERT);
    CRect r1, r2;
    pFrame1->GetWindowRect(&r1);
    pFrame2->GetWindowRect(&r2);
    EXPECT_EQ(r1.Width(), client.Width() / 2);
    EXPECT_EQ(r2.Width(), client.Width() / 2);
    EXPECT_EQ(r1.Height(), client.Height());
    EXPECT_NE(r1.left, r2.left);

    Command(ID_WINDOW_TILE_HORZ);
    pFrame1->GetWindowRect(&r1);
    pFrame2->GetWindowRect(&r2);
    EXPECT_EQ(r1.Height(), client.Height() / 2);
    EXPECT_NE(r1.top, r2.top);

    Command(ID_WINDOW_CASCADE);
    pFrame1->GetWindowRect(&r1);
    pFrame2->GetWindowRect(&r2);
    EXPECT_EQ(r1.Size(), r2.Size());
    // The active child lies on top, one step down and right.
    EXPECT_GT(r2.top, r1.top);
    EXPECT_GT(r2.left, r1.left);
    EXPECT_EQ(::GetTopWindow(MainFrame()->m_hWndMDIClient), pFrame2->m_hWnd);
}

TEST_F(AppTest, MaximizedChildPassesTheStateToTheNextActiveChild)
{
    CTestDoc* pDoc1 = NewDocument();
    CTestDoc* pDoc2 = NewDocument();
    CMDIChildWnd* pFrame1 = static_cast<CMDIChildWnd*>(ViewOf(pDoc1)->GetParentFrame());
    CMDIChildWnd* pFrame2 = static_cast<CMDIChildWnd*>(ViewOf(pDoc2)->GetParentFrame());
    pFrame2->MDIMaximize();
    BOOL bMaximized = FALSE;
    EXPECT_EQ(MainFrame()->MDIGetActive(&bMaximized), pFrame2);
    EXPECT_TRUE(bMaximized);
    // The main caption shows the maximized document.
    MainFrame()->OnUpdateFrameTitle(TRUE);
    CString caption;
    MainFrame()->GetWindowText(caption);
    EXPECT_EQ(caption, "Slides2 - Test");

    MainFrame()->MDINext();
    EXPECT_EQ(MainFrame()->MDIGetActive(&bMaximized), pFrame1);
    EXPECT_TRUE(bMaximized);
    EXPECT_FALSE(pFrame2->IsZoomed());
}

TEST_F(AppTest, SaveAndLoadFailuresAreReportedByTheirCause)
{
    struct Case {
        CException* exception;
        BOOL bSaving;
        const char* text; // nullptr: no message
    };
    CFileException notFound(CFileException::fileNotFound);
    CFileException diskFull(CFileException::diskFull);
    CFileException denied(CFileException::accessDenied);
    CArchiveException badClass(CArchiveException::badClass);
    CMemoryException memory;
    CUserException user;
    const Case cases[] = {
        {&notFound, FALSE, "/deck.tst\nCannot find this file.\nPlease verify that the correct path and file name are given."},
        {&diskFull, TRUE, "Destination disk drive is full."},
        {&denied, TRUE, "Unable to write to /deck.tst, it is read-only or opened by someone else."},
        {&denied, FALSE, "Unable to read from /deck.tst, it is opened by someone else."},
        {&badClass, FALSE, "Failed to open document."},
        {&badClass, TRUE, "Failed to save document."},
        {&memory, FALSE, "There is not enough memory."},
        {&user, FALSE, nullptr},
    };
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    CTestDoc doc;
    doc.m_bAutoDelete = FALSE;
    for (const Case& c : cases) {
        size_t nBefore = platform::WinTestMessageBoxes().size();
        doc.ReportSaveLoadException("C:\\deck.tst", c.exception, c.bSaving,
                                    c.bSaving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
        if (c.text == nullptr) {
            EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBefore);
        } else {
            ASSERT_EQ(platform::WinTestMessageBoxes().size(), nBefore + 1);
            EXPECT_EQ(LastBoxText(), c.text);
        }
    }
}

TEST_F(AppTest, MessageLoopIdlesThenEndsWithTheMainWindow)
{
    CTestDoc* pDoc = NewDocument();
    pDoc->SetPathName(Path("recent.tst"));
    // A timer on the virtual clock asks for the exit once the loop has gone idle.
    MainFrame()->SetTimer(1, 50, [](HWND hWnd, UINT, UINT_PTR nID, DWORD) {
        ::KillTimer(hWnd, nID);
        ::PostMessage(hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    });
    EXPECT_EQ(m_app->Run(), 0);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(CTestDoc::s_nLive, 0);
    // Pass 0 updated the user interface, pass 1 had nothing more to do.
    ASSERT_GE(m_app->m_idleCounts.size(), 2u);
    EXPECT_EQ(m_app->m_idleCounts[0], 0);
    EXPECT_EQ(m_app->m_idleCounts[1], 1);
    // The recent-file list was written to the profile on the way out.
    EXPECT_EQ(m_app->GetProfileString("Recent File List", "File1"), Path("recent.tst"));
}

TEST_F(AppTest, TheEndOfTheSessionClosesEveryDocumentWithoutTouchingItsFile)
{
    struct Case {
        const char* name;
        BOOL bAskToClose; // the session ends while the question to save is open
    };
    const Case cases[] = {{"while asking to save", TRUE}, {"with nothing asked", FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            // A fresh application for each case.
            TearDown();
            SetUp();
        }
        CTestDoc* pDoc = NewDocument();
        pDoc->m_text = "draft";
        CString path = Path("session.tst");
        ASSERT_TRUE(pDoc->DoSave(path));
        pDoc->m_text = "changed";
        pDoc->SetModifiedFlag();
        if (c.bAskToClose)
            MainFrame()->PostMessage(WM_CLOSE);
        // The process is asked to terminate a moment later, with the question (if any) still
        // waiting for the user.
        MainFrame()->SetTimer(1, 50, [](HWND hWnd, UINT, UINT_PTR nID, DWORD) {
            ::KillTimer(hWnd, nID);
            platform::WinInjectSessionEnd();
        });
        EXPECT_EQ(m_app->Run(), 0);
        EXPECT_EQ(m_app->m_pMainWnd, nullptr);
        EXPECT_EQ(CTestDoc::s_nLive, 0);
        ASSERT_EQ(platform::WinTestMessageBoxes().size(), c.bAskToClose ? 1u : 0u);
        if (c.bAskToClose) {
            EXPECT_EQ(LastBoxText(), "Save changes to " + platform::PathForUser(static_cast<LPCSTR>(path)) + "?");
        }
        EXPECT_FALSE(platform::WinTakeSessionEnd());
        // The file keeps what the user saved last.
        CTestDoc saved;
        saved.m_bAutoDelete = FALSE;
        ASSERT_TRUE(saved.OnOpenDocument(path));
        EXPECT_EQ(saved.m_text, "draft");
    }
}
