#include "tests/dialogs/dialogs_fixture.h"

#include "foundation/res.h"
#include "platform/system/modules.h"
#include "tests/support/tempdir.h"

std::vector<HelpCall>& HelpCalls()
{
    static std::vector<HelpCall> calls;
    return calls;
}

int& MenuProbe::Shown()
{
    static int nShown = 0;
    return nShown;
}

std::vector<std::function<void()>>& MenuProbe::Steps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

void MenuProbe::OnEnterIdle(WPARAM wParam)
{
    if (wParam != MSGF_MENU)
        return;
    if (Steps().empty()) {
        platform::WinInjectKey(VK_ESCAPE, true);
        platform::WinInjectKey(VK_ESCAPE, false);
        return;
    }
    auto step = Steps().front();
    Steps().erase(Steps().begin());
    step();
}

void DialogsFixture::SetUp()
{
    // Number boxes read the locale from a win.ini of our own.
    testing_support::SetEnv("VISTELLE_CONFIG_HOME", (testing_support::FreshTempDir("dialogs") + "/config").c_str());
    DialogFixture::SetUp();
    m_app.m_pMainWnd = &m_owner;
    m_hLibrary = ::LoadLibrary("DialogsTest");
    ASSERT_NE(m_hLibrary, nullptr);
    m_hPrevResource = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hLibrary);
    ResSetResourceInstance(m_hLibrary);
    AfxSetHelpHook([](LPCSTR, UINT nCmd, DWORD_PTR dwData) { HelpCalls().emplace_back(nCmd, dwData); });
    HelpCalls().clear();
    MenuProbe::Shown() = 0;
    MenuProbe::Steps().clear();
}

void DialogsFixture::TearDown()
{
    AfxSetHelpHook(nullptr);
    ResSetResourceInstance(nullptr);
    AfxSetResourceHandle(m_hPrevResource);
    m_app.m_pMainWnd = nullptr;
    DialogFixture::TearDown();
    ::FreeLibrary(m_hLibrary);
}

POINT DialogsFixture::Inside(HWND hWnd)
{
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    return POINT{rect.left + 3, rect.top + 3};
}

LRESULT DialogsFixture::SendHelpFor(HWND hWndTo, HWND hWndItem, int nContextType)
{
    HELPINFO info{sizeof(HELPINFO), nContextType, ::GetDlgCtrlID(hWndItem), hWndItem, 0, Inside(hWndItem)};
    return ::SendMessage(hWndTo, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void DialogsFixture::SendContextMenu(HWND hWndTo, POINT pt)
{
    ::SendMessage(hWndTo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWndTo), MAKELPARAM(pt.x, pt.y));
}
