#include "controls_fixture.h"

#include "foundation/res.h"
#include "tests/support/input.h"
#include "tests/support/tempdir.h"

namespace {

INT_PTR CALLBACK testDialogProc(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
        ControlsFixtureCommands().emplace_back(LOWORD(wParam), HIWORD(wParam));
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

} // namespace

std::vector<Command>& ControlsFixtureCommands()
{
    static std::vector<Command> commands;
    return commands;
}

std::vector<Command>& ControlsFixture::Commands()
{
    return ControlsFixtureCommands();
}

void ControlsFixture::SetUpTestSuite()
{
    // The unit formatter reads the locale from a win.ini of our own: the defaults "." and "-".
    testing_support::SetEnv("VISTELLE_CONFIG_HOME", (testing_support::FreshTempDir("controls") + "/config").c_str());
}

void ControlsFixture::SetUp()
{
    DialogFixture::SetUp();
    m_app.m_pMainWnd = &m_owner;
    m_hLibrary = ::LoadLibrary("ControlsTest");
    ASSERT_NE(m_hLibrary, nullptr);
    m_hPrevResource = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hLibrary);
    ResSetResourceInstance(m_hLibrary);
    ASSERT_NE(NbxRegisterClass(), 0);
    ASSERT_NE(UnitNumBoxRegister(), 0);
    m_hDialog = ::CreateDialogParam(m_hLibrary, MAKEINTRESOURCE(IDD_TEST), m_owner.m_hWnd, &testDialogProc, 0);
    ASSERT_NE(m_hDialog, nullptr);
    Pump();
    Commands().clear();
    platform::WinTestClearAnswers();
}

void ControlsFixture::TearDown()
{
    if (m_hDialog != nullptr)
        ::DestroyWindow(m_hDialog);
    Pump();
    UnitNumBoxUnregister();
    NbxUnregisterClass();
    ResSetResourceInstance(nullptr);
    AfxSetResourceHandle(m_hPrevResource);
    m_app.m_pMainWnd = nullptr;
    DialogFixture::TearDown();
    ::FreeLibrary(m_hLibrary);
}

std::vector<Command> ControlsFixture::TakeCommands()
{
    std::vector<Command> taken;
    taken.swap(Commands());
    return taken;
}

std::vector<int> ControlsFixture::TakeCodes(int id)
{
    std::vector<int> codes;
    for (const Command& command : TakeCommands())
        if (command.first == id)
            codes.push_back(command.second);
    return codes;
}

WNumbox& ControlsFixture::MakeBox(DWORD style, NbxValidateProc callback)
{
    if (HWND hOld = ::GetDlgItem(m_hDialog, IDC_MADE_BOX))
        ::DestroyWindow(hOld);
    // Below the template's controls, whatever the dialog font makes of their dialog units.
    HWND hBox = ::CreateWindowEx(0, kNumboxClassName, "", WS_CHILD | WS_VISIBLE, 10, 120, 80, 22, m_hDialog,
                                 reinterpret_cast<HMENU>(IDC_MADE_BOX), nullptr, nullptr);
    EXPECT_NE(hBox, nullptr);
    WNumbox& box = Box(IDC_MADE_BOX);
    EXPECT_TRUE(box.Setup(nullptr, style, -1, -1, -1, callback));
    return box;
}

std::string ControlsFixture::BoxText(int id) const
{
    char text[256] = "";
    ::GetWindowText(InlineEdit(id), text, sizeof(text));
    return text;
}

void ControlsFixture::Press(HWND hWnd, POINT pt)
{
    testing_support::MousePress(hWnd, pt.x, pt.y);
}

void ControlsFixture::Move(HWND hWnd, POINT pt)
{
    testing_support::MouseMoveTo(hWnd, pt.x, pt.y);
}

void ControlsFixture::Release(HWND hWnd, POINT pt)
{
    testing_support::MouseRelease(hWnd, pt.x, pt.y);
}

void ControlsFixture::Wait(int ms)
{
    testing_support::AdvanceClock(ms, [] { Pump(); });
}
