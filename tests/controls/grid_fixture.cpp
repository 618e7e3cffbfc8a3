#include "tests/controls/grid_fixture.h"

#include "foundation/mem.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "tests/support/input.h"

#include <string>

LRESULT CGridParentWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND || (message >= WM_USER && message < 0x8000)) {
        m_log.push_back({message, wParam, lParam});
        return 0;
    }
    return CIdleOwnerWnd::WindowProc(message, wParam, lParam);
}

void GridFixture::SetUp()
{
    DialogFixture::SetUp();
    m_app.m_pMainWnd = &m_owner;
    MemInit();
    m_hLibrary = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
    ASSERT_NE(m_hLibrary, nullptr);
    m_hPrevResource = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hLibrary);
    ResSetResourceInstance(m_hLibrary);
    UiHelpersInit();
    ASSERT_TRUE(m_parent.CreateEx(0, CWnd::AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                               static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                                  "Grid parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 500, 400, m_owner.m_hWnd,
                                  nullptr));
    ::SetActiveWindow(m_parent.m_hWnd);
    Pump();
    Forget();
}

void GridFixture::TearDown()
{
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
    m_parent.DestroyWindow();
    Pump();
    UiHelpersTerm();
    ResSetResourceInstance(nullptr);
    AfxSetResourceHandle(m_hPrevResource);
    m_app.m_pMainWnd = nullptr;
    MemTerm();
    DialogFixture::TearDown();
    ::FreeLibrary(m_hLibrary);
}

std::vector<int> GridFixture::TakeCodes(int id)
{
    std::vector<int> codes;
    for (const GridMessage& m : m_parent.m_log)
        if (m.message == WM_COMMAND && LOWORD(m.wParam) == id)
            codes.push_back(HIWORD(m.wParam));
    m_parent.m_log.clear();
    return codes;
}

std::vector<std::pair<WPARAM, LPARAM>> GridFixture::TakeGridMessages()
{
    std::vector<std::pair<WPARAM, LPARAM>> taken;
    for (const GridMessage& m : m_parent.m_log)
        if (m.message == WM_USER + 10)
            taken.emplace_back(m.wParam, m.lParam);
    m_parent.m_log.clear();
    return taken;
}

void GridFixture::Inject(HWND hWnd, int x, int y, bool down, int button)
{
    if (down) {
        testing_support::MousePress(hWnd, x, y, button);
    } else {
        testing_support::MouseMoveTo(hWnd, x, y);
        testing_support::MouseRelease(hWnd, x, y, button);
    }
}

void GridFixture::Press(HWND hWnd, int x, int y, int button)
{
    Inject(hWnd, x, y, true, button);
    Pump();
}

void GridFixture::MoveTo(HWND hWnd, int x, int y)
{
    testing_support::MouseMoveTo(hWnd, x, y);
    Pump();
}

void GridFixture::Release(HWND hWnd, int x, int y, int button)
{
    Inject(hWnd, x, y, false, button);
    Pump();
    testing_support::PassDoubleClickTime();
}

COLORREF GridFixture::Pixel(HWND hWnd, int x, int y)
{
    HDC hdc = ::GetDC(hWnd);
    COLORREF c = ::GetPixel(hdc, x, y);
    ::ReleaseDC(hWnd, hdc);
    return c;
}
