#include "apptestsupport.h"
#include "app/userconfig.h"

#include "colour/colour.h"
#include "controls/nbx.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "foundation/cfg.h"
#include "objects/minidrawobject.h"
#include "platform/framework/frameworkids.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/system/clock.h"
#include "platform/system/modules.h"
#include "filters/fltmanager.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/window/commdlg.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/program.h"
#include "views/showview.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// What the modal dialogs to come get done to them while they wait for input, one step each.
std::vector<std::function<void(HWND)>> g_dialogSteps;
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK idleTypingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND hDlg = reinterpret_cast<HWND>(lParam);
        if (g_dialogSteps.empty()) {
            ADD_FAILURE() << "unexpected modal dialog";
            ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        auto step = std::move(g_dialogSteps.front());
        g_dialogSteps.erase(g_dialogSteps.begin());
        step(hDlg);
        return 0;
    }
    return ::CallWindowProc(g_frameProc, hWnd, msg, wParam, lParam);
}

// The dialog whose own next modal dialog gets a step: its window procedure until then, and the
// step.
struct OwnedDialogStep {
    WNDPROC previous = nullptr;
    std::function<void(HWND)> step;
};
OwnedDialogStep g_ownedStep;

LRESULT CALLBACK ownerIdleProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC previous = g_ownedStep.previous;
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && g_ownedStep.step) {
        auto step = std::move(g_ownedStep.step);
        g_ownedStep = OwnedDialogStep{};
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        step(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::CallWindowProc(previous, hWnd, msg, wParam, lParam);
}

// Types the name into a file dialog. A dialog without a file name field comes before the file
// dialog (the print dialog before the output file of print to file): it is confirmed as it
// stands, and the name waits for the file dialog it opens.
void typeFileName(HWND hDlg, const std::string& typed)
{
    if (::GetDlgItem(hDlg, IDC_FILE_NAME) == nullptr) {
        g_dialogSteps.insert(g_dialogSteps.begin(), [typed](HWND next) { typeFileName(next, typed); });
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        return;
    }
    ::SendDlgItemMessage(hDlg, IDC_FILE_NAME, EM_SETSEL, 0, -1);
    for (char c : typed)
        platform::WinInjectChar(static_cast<unsigned char>(c));
    platform::WinInjectKey(VK_RETURN, true);
    platform::WinInjectKey(VK_RETURN, false);
}

std::string testName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info != nullptr ? info->name() : "test";
}

} // namespace

int ShowAppTest::RunProgram(const std::vector<std::string>& args, std::string* output)
{
    std::string text;
    int rc = testing_support::RunProgram(args, &text, true);
    output->append(text);
    return rc;
}

namespace {

// The configuration the applications of this test program work on: a copy of the installed
// one made at the program's first test, as the program makes the user's copy when it starts.
// What the tests' applications write (temporary folders and their clean-up mark, printer
// settings) stays in this program's folder, and test programs running side by side never
// meet in the installed files. The copy lasts the whole program, since modules keep the paths
// they found in it from one test to the next.
const std::string& programConfigCopy(const std::string& base)
{
    static const std::string folder = [&base] {
        const std::string home = base + "/program-config";
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        std::filesystem::create_directories(home);
        const char* saved = std::getenv("VISTELLE_CONFIG_HOME");
        const std::string savedHome = saved ? saved : "";
        ::setenv("VISTELLE_CONFIG_HOME", home.c_str(), 1);
        std::string made = AppPrepareUserConfig(std::string(VISTELLE_BIN_DIR) + "/config");
        if (saved)
            ::setenv("VISTELLE_CONFIG_HOME", savedHome.c_str(), 1);
        else
            ::unsetenv("VISTELLE_CONFIG_HOME");
        return made;
    }();
    return folder;
}

} // namespace

void ShowAppTest::SetUp()
{
    SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
    ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
    platform::WinTestClearAnswers();
    platform::WinScreenResize(1024, 768);
    const char* root = std::getenv("VISTELLE_TEST_TMP");
    std::string base = root && *root ? root : "/tmp";
    std::filesystem::create_directories(base);
    std::string pattern = base + "/showappXXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_hostDir = pattern;
    std::filesystem::create_directories(m_hostDir + "/user");
    ::setenv("VISTELLE_CONFIG_HOME", (m_hostDir + "/user").c_str(), 1);
    ::setenv("VISTELLE_REGISTRY", (m_hostDir + "/registry.txt").c_str(), 1);
    platform::RegistryReload();
    const std::string& configFolder = programConfigCopy(base);
    ASSERT_FALSE(configFolder.empty());
    ASSERT_EQ(CfgSeedConfigDir(configFolder.c_str()), 1);
    m_strLibrary = platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl");
    g_dialogSteps.clear();
    // A box nobody expected is answered, and the test sees it among the boxes asked for.
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
}

void ShowAppTest::UseProgramFilters()
{
    FltMgrSetFolders((platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/config") + "\\").c_str(),
                     (platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/modules") + "\\").c_str());
    m_bProgramFilters = true;
}

void ShowAppTest::TearDown()
{
    destroyApp();
    if (m_bProgramFilters)
        FltMgrSetFolders("", "");
    m_bProgramFilters = false;
    std::error_code error;
    std::filesystem::permissions(ProfileHostPath(), std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(m_hostDir, error);
    platform::ClockUseReal();
}

void ShowAppTest::destroyApp()
{
    if (m_app == nullptr)
        return;
    // Documents are closed without questions.
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    if (m_app->m_pMainWnd != nullptr && ::IsWindow(m_app->m_pMainWnd->m_hWnd))
        m_app->m_pMainWnd->DestroyWindow();
    platform::WinPumpMessages();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    m_app->ExitInstance();
    CWnd::DeleteTempMap();
    delete m_app;
    m_app = nullptr;
}

bool ShowAppTest::Start(bool bAnswerQuery, const char* lpszCmdLine)
{
    destroyApp();
    if (bAnswerQuery)
        platform::WinTestAnswerDialog(412, IDCANCEL);
    m_app = new CShowApp;
    m_app->SetResourceLibraryName(m_strLibrary.c_str());
    m_app->m_hInstance = ::GetModuleHandle(nullptr);
    m_app->m_lpCmdLine = lpszCmdLine;
    m_app->m_nCmdShow = SW_SHOWNORMAL;
    bool bStarted = m_app->InitInstance() != FALSE;
    platform::WinPumpMessages();
    if (bStarted && MainFrame() != nullptr) {
        g_frameProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
            MainFrame()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(idleTypingProc)));
    }
    return bStarted;
}

int ShowAppTest::Exit()
{
    Command(ID_APP_EXIT);
    int nCode = m_app->Run();
    CWnd::DeleteTempMap();
    delete m_app;
    m_app = nullptr;
    return nCode;
}

void ShowAppTest::Command(UINT nID)
{
    MainFrame()->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    platform::WinPumpMessages();
}

void ShowAppTest::PumpThroughApp()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
        m_app->PumpMessage();
}

void ShowAppTest::TypeNameInNextFileDialog(const char* name)
{
    const std::string typed = name;
    g_dialogSteps.push_back([typed](HWND hDlg) { typeFileName(hDlg, typed); });
}

void ShowAppTest::RunInNextDialog(std::function<void(HWND)> step)
{
    g_dialogSteps.push_back(std::move(step));
}

void ShowAppTest::RunInDialogOf(HWND hOwner, std::function<void(HWND)> step)
{
    ASSERT_FALSE(g_ownedStep.step) << "one owned dialog's step at a time";
    g_ownedStep.step = std::move(step);
    g_ownedStep.previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ownerIdleProc)));
}

void ShowAppTest::ClearDialogSteps()
{
    g_dialogSteps.clear();
}

void ShowAppTest::TypeInNumbox(HWND hDlg, int nID, const char* text)
{
    WNumbox* pBox = NbxFromItem(hDlg, nID);
    ASSERT_NE(pBox, nullptr) << "number box " << nID;
    ::SetWindowText(::GetDlgItem(pBox->m_hWnd, WNumbox::IDC_INLINE_EDIT), text);
    pBox->Notify(NBXN_TYPED);
}

std::string ShowAppTest::HostPath(const char* name) const
{
    return m_hostDir + "/" + name;
}

std::string ShowAppTest::ProfileHostPath() const
{
    return m_hostDir + "/user/vistelle.ini";
}

void ShowAppTest::WriteProfile(const std::string& text)
{
    std::ofstream(ProfileHostPath()) << text;
}

bool ShowAppTest::SawMessageBox(const char* part) const
{
    for (const platform::WinTestMessageBoxRecord& box : platform::WinTestMessageBoxes())
        if (box.text.find(part) != std::string::npos)
            return true;
    return false;
}

void ShowAppTest::Shoot(const char* step)
{
    const char* root = std::getenv("VISTELLE_TEST_TMP");
    std::string folder = std::string(root && *root ? root : "/tmp") + "/shots";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + testName() + "-" + step + ".png";
    // Everything on the screen is drawn as it stands now.
    ::RedrawWindow(::GetDesktopWindow(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::WinPumpMessages();
    HDC hdc = ::GetDC(nullptr);
    EXPECT_TRUE(GdiSavePng(hdc, path.c_str())) << path;
    ::ReleaseDC(nullptr, hdc);
}

COLORREF ShowAppTest::ScreenPixel(int x, int y) const
{
    HDC hdc = ::GetDC(nullptr);
    COLORREF colour = ::GetPixel(hdc, x, y);
    ::ReleaseDC(nullptr, hdc);
    return colour;
}

bool ShowAppTest::HasPixelOf(const RECT& rect, COLORREF colour) const
{
    HDC hdc = ::GetDC(nullptr);
    bool bFound = false;
    for (int y = rect.top; y < rect.bottom && !bFound; ++y)
        for (int x = rect.left; x < rect.right && !bFound; ++x)
            bFound = ::GetPixel(hdc, x, y) == colour;
    ::ReleaseDC(nullptr, hdc);
    return bFound;
}

RECT ShowAppTest::ClientOnScreen(HWND hWnd)
{
    RECT rect{};
    ::GetClientRect(hWnd, &rect);
    POINT topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
    ::ClientToScreen(hWnd, &topLeft);
    ::ClientToScreen(hWnd, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

RECT ShowAppTest::WindowOnScreen(HWND hWnd)
{
    RECT rect{};
    ::GetWindowRect(hWnd, &rect);
    return rect;
}

std::string ShowAppTest::OleListing(const std::string& hostFile)
{
    std::string output;
    RunProgram({"/usr/bin/python3", "-c",
                "import olefile,sys\n"
                "for e in olefile.OleFileIO(sys.argv[1]).listdir(): print('/'.join(e))",
                hostFile},
               &output);
    return output;
}

std::set<std::string> ShowAppTest::OleStreams(const std::string& hostFile)
{
    std::set<std::string> streams;
    std::istringstream lines(OleListing(hostFile));
    for (std::string line; std::getline(lines, line);)
        streams.insert(line);
    return streams;
}

CDrawObjectFrame* ShowAppTest::NewRectangle(const WorldRect& rect, COLORREF colour)
{
    auto* pShape = new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeRect, rect));
    WorldRect at = rect;
    pShape->SetRectAtTime(&at, nullptr);
    ColorValue value{};
    value.model = ClrModelRGB;
    value.comp[0] = GetBValue(colour);
    value.comp[1] = GetGValue(colour);
    value.comp[2] = GetRValue(colour);
    pShape->GetContent()->SetFill(WFillHandle::WFillHandleFromColor(&value));
    return pShape;
}

CShowView* ShowAppTest::NewPresentationAtIdle()
{
    Command(33040);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    AfxGetApp()->OnIdle(0);
    platform::WinPumpMessages();
    return pView;
}

CDrawObjectFrame* ShowAppTest::NewSlideWithSelectedRedRectangle(CShowView** ppView)
{
    Command(33040);
    Command(32837); // zoom to the page
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    *ppView = pView;
    CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{-1000000, 700000, 1000000, -700000});
    if (pShape != nullptr)
        pView->GetSelection()->Select(pShape, 1, 1, 0);
    return pShape;
}

CDrawObjectFrame* ShowAppTest::AddRedRectangle(CShowView* pView, const WorldRect& rect)
{
    CShowDoc* pDoc = pView != nullptr ? pView->GetDocument() : nullptr;
    CPageFrame* pPage = pView != nullptr ? pView->GetActivePage() : nullptr;
    if (pDoc == nullptr || pPage == nullptr)
        return nullptr;
    CDrawObjectFrame* pShape = NewRectangle(rect, RGB(255, 0, 0));
    // The page takes the new frame's reference.
    if (!pDoc->AddFrameToGroup(pShape, pPage, nullptr)) {
        pShape->Release();
        return nullptr;
    }
    return pShape;
}
