#include "apptest.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/olestreamfile.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/tempdir.h"

#include <cstdlib>
#include <filesystem>

std::vector<std::string>& RouteLog()
{
    static std::vector<std::string> log;
    return log;
}

// ---------------------------------------------------------------------------------------------
// Document

int CTestDoc::s_nLive = 0;

IMPLEMENT_DYNCREATE(CTestDoc, COleDocument)

BEGIN_MESSAGE_MAP(CTestDoc, COleDocument)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
END_MESSAGE_MAP()

CTestDoc::CTestDoc()
{
    EnableCompoundFile();
    ++s_nLive;
}

CTestDoc::~CTestDoc() { --s_nLive; }

BOOL CTestDoc::OnRoute(UINT)
{
    RouteLog().push_back("doc");
    return FALSE;
}

void CTestDoc::DeleteContents()
{
    m_text.Empty();
    m_value = 0;
    m_extra.Empty();
}

void CTestDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_text << m_value;
        if (m_nFailStore != 0)
            AfxThrowArchiveException(m_nFailStore);
        if (!m_extra.IsEmpty()) {
            COleStreamFile extra;
            CFileException fe;
            if (!extra.CreateStream(m_lpRootStg, "Extra", CFile::modeReadWrite | CFile::modeCreate, &fe))
                AfxThrowFileException(fe.m_cause, fe.m_lOsError);
            CArchive extraArchive(&extra, CArchive::store);
            extraArchive << m_extra;
            extraArchive.Close();
        }
    } else {
        ar >> m_text >> m_value;
        COleStreamFile extra;
        if (extra.OpenStream(m_lpRootStg, "Extra", CFile::modeRead)) {
            CArchive extraArchive(&extra, CArchive::load);
            extraArchive >> m_extra;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// View

IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
    ON_COMMAND(ID_TEST_VIEWANDAPP, OnViewAndApp)
    ON_UPDATE_COMMAND_UI(ID_TEST_CHECK, OnUpdateCheck)
    ON_COMMAND(ID_TEST_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, OnUpdateDisabled)
    ON_COMMAND(ID_TEST_THROW, OnThrow)
END_MESSAGE_MAP()

void CTestView::OnDraw(CDC*) {}

void CTestView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    ++m_nUpdates;
    m_lLastHint = lHint;
    CView::OnUpdate(pSender, lHint, pHint);
}

BOOL CTestView::OnRoute(UINT)
{
    RouteLog().push_back("view");
    return FALSE;
}

void CTestView::OnViewAndApp() { RouteLog().push_back("view"); }
void CTestView::OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nCheck); }
void CTestView::OnDisabled() { RouteLog().push_back("disabled ran"); }
void CTestView::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CTestView::OnThrow() { AfxThrowFileException(CFileException::diskFull); }

// ---------------------------------------------------------------------------------------------
// Frames and application

IMPLEMENT_DYNCREATE(CTestChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CTestChildFrame, CMDIChildWnd)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
END_MESSAGE_MAP()

BOOL CTestChildFrame::OnRoute(UINT)
{
    RouteLog().push_back("child");
    return FALSE;
}

IMPLEMENT_DYNCREATE(CTestMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWnd)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
    ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

std::vector<std::pair<UINT, DWORD_PTR>>& CTestMainFrame::HelpCalls()
{
    static std::vector<std::pair<UINT, DWORD_PTR>> calls;
    return calls;
}

BOOL CTestMainFrame::OnRoute(UINT)
{
    RouteLog().push_back("main");
    return FALSE;
}

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND_EX(ID_TEST_ROUTE, OnRoute)
    ON_COMMAND(ID_TEST_VIEWANDAPP, OnViewAndApp)
    ON_COMMAND(ID_TEST_APPONLY, OnAppOnly)
END_MESSAGE_MAP()

CTestApp::CTestApp() : CWinApp("Framework Test") {}

BOOL CTestApp::OnRoute(UINT)
{
    RouteLog().push_back("app");
    return FALSE;
}

void CTestApp::OnViewAndApp() { RouteLog().push_back("app"); }
void CTestApp::OnAppOnly() { RouteLog().push_back("app"); }

BOOL CTestApp::OnIdle(LONG lCount)
{
    m_idleCounts.push_back(lCount);
    return CWinApp::OnIdle(lCount);
}

BOOL CTestApp::InitInstance()
{
    m_pTemplate = new CMultiDocTemplate(3, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChildFrame),
                                        RUNTIME_CLASS(CTestView));
    AddDocTemplate(m_pTemplate);
    LoadStdProfileSettings(4);
    CTestMainFrame* pMainFrame = new CTestMainFrame;
    if (!pMainFrame->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    m_pMainWnd = pMainFrame;
    pMainFrame->ShowWindow(SW_SHOWNORMAL);
    pMainFrame->UpdateWindow();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Fixture

void AppTest::SetUp()
{
    SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
    ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
    platform::WinTestClearAnswers();
    RouteLog().clear();
    m_hostDir = testing_support::TestTempDir();
    CTestMainFrame::HelpCalls().clear();
    AfxSetHelpHook([](LPCSTR, UINT nCmd, DWORD_PTR dwData) { CTestMainFrame::HelpCalls().emplace_back(nCmd, dwData); });
    m_app = new CTestApp;
    m_profileName = Path("test.ini");
    m_app->m_pszProfileName = m_profileName;
    ASSERT_TRUE(m_app->InitInstance());
    platform::WinPumpMessages();
}

void AppTest::TearDown()
{
    // Documents are closed without questions.
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    if (m_app->m_pMainWnd != nullptr)
        m_app->m_pMainWnd->DestroyWindow();
    platform::WinPumpMessages();
    // The quit message of the main window's end stays for the next test otherwise.
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    delete m_app;
    m_app = nullptr;
    std::error_code error;
    std::filesystem::remove_all(m_hostDir, error);
    platform::ClockUseReal();
}

CString AppTest::Path(const char* name) const { return CString(platform::PathFromHost(HostPath(name)).c_str()); }

std::string AppTest::HostPath(const char* name) const { return m_hostDir + "/" + name; }

void AppTest::RunPending()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
        m_app->PumpMessage();
}

void AppTest::Command(UINT nID)
{
    MainFrame()->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    platform::WinPumpMessages();
}

CTestDoc* AppTest::NewDocument()
{
    int nBefore = m_app->GetOpenDocumentCount();
    Command(ID_FILE_NEW);
    if (m_app->GetOpenDocumentCount() != nBefore + 1)
        return nullptr;
    POSITION pos = m_app->m_pTemplate->GetFirstDocPosition();
    CDocument* pDoc = nullptr;
    while (pos != nullptr)
        pDoc = m_app->m_pTemplate->GetNextDoc(pos);
    return static_cast<CTestDoc*>(pDoc);
}

CTestView* AppTest::ViewOf(CDocument* pDoc) const
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != nullptr ? static_cast<CTestView*>(pDoc->GetNextView(pos)) : nullptr;
}
