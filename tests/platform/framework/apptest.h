// A small document/view application on the headless window system for the framework tests:
// an MDI main frame, a template of compound-file documents shown in MDI children, and
// command handlers in every target that record the route a command takes.
#pragma once

#include "platform/framework/app.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/mdi.h"
#include "platform/framework/oledocument.h"
#include "platform/framework/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Commands of the test application.
enum : UINT {
    ID_TEST_ROUTE = 40001,   // every target logs it and declines (ON_COMMAND_EX returning FALSE)
    ID_TEST_VIEWANDAPP = 40002, // handled by the view and by the application
    ID_TEST_APPONLY = 40003, // handled by the application only
    ID_TEST_CHECK = 40004,   // update handler in the view sets the check
    ID_TEST_DISABLED = 40005, // handler in the view, update handler disables it
    ID_TEST_THROW = 40006,   // the handler throws a file exception
    ID_TEST_NOHANDLER = 40007,
};

// The route log shared by all targets.
std::vector<std::string>& RouteLog();

class CTestDoc : public COleDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc();
    ~CTestDoc() override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

    CString m_text;
    LONG m_value = 0;
    // Written into an extra stream of the compound file ("Extra") when set.
    CString m_extra;
    // Serialize throws this CArchiveException cause while storing (0: none).
    int m_nFailStore = 0;
    static int s_nLive;

protected:
    BOOL OnRoute(UINT nID);
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    int m_nCheck = 1;
    LPARAM m_lLastHint = 0;
    int m_nUpdates = 0;

protected:
    BOOL OnRoute(UINT nID);
    void OnViewAndApp();
    void OnUpdateCheck(CCmdUI* pCmdUI);
    void OnDisabled();
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnThrow();
    DECLARE_MESSAGE_MAP()
};

class CTestChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChildFrame)
protected:
    BOOL OnRoute(UINT nID);
    DECLARE_MESSAGE_MAP()
};

class CTestMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CTestMainFrame)
public:
    // Where the frame's help handlers call (the application's help hook).
    static std::vector<std::pair<UINT, DWORD_PTR>>& HelpCalls();

protected:
    BOOL OnRoute(UINT nID);
    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
public:
    CTestApp();
    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;

    // The idle passes seen, by their count.
    std::vector<LONG> m_idleCounts;
    CMultiDocTemplate* m_pTemplate = nullptr;

protected:
    BOOL OnRoute(UINT nID);
    void OnViewAndApp();
    void OnAppOnly();
    DECLARE_MESSAGE_MAP()
};

// A fresh application with its main frame, a virtual clock, cleared message-box answers and a
// temporary folder.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A program path in the test folder.
    CString Path(const char* name) const;
    std::string HostPath(const char* name) const;
    // Runs the application's message loop over the messages that are ready (with
    // PreTranslateMessage, so accelerators work).
    void RunPending();
    // Sends a menu command to the main frame.
    void Command(UINT nID);
    CTestMainFrame* MainFrame() const { return static_cast<CTestMainFrame*>(m_app->m_pMainWnd); }
    CTestDoc* NewDocument();
    CTestView* ViewOf(CDocument* pDoc) const;

    CTestApp* m_app = nullptr;
    std::string m_hostDir;
    CString m_profileName;
};
