#include "tests/bars/barframe_fixture.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/standardbars.h"
#include "bars/toolbar/toolbaritem.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/system/clock.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

namespace bars_test {

namespace {

const SbSlotPair kStatusPairs[] = {{116, 0}, {11532, 1}, {117, 2}, {118, 3}, {120, 4}, {53302, 5}};

class CBarTestApp : public CWinApp {
public:
    CBarTestApp() : CWinApp("Bar Test") {}
    BOOL InitInstance() override
    {
        auto* pFrame = new CBarTestFrame;
        if (!pFrame->LoadFrame(2, WS_OVERLAPPEDWINDOW))
            return FALSE;
        m_pMainWnd = pFrame;
        pFrame->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        pFrame->ShowWindow(SW_SHOWNORMAL);
        pFrame->UpdateWindow();
        return TRUE;
    }
};

} // namespace

IMPLEMENT_DYNCREATE(CBarTestFrame, WOrvexMDIFrameWnd)

BEGIN_MESSAGE_MAP(CBarTestFrame, WOrvexMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_COMMAND_RANGE(1, 0xDFFF, OnAnyCommand)
    ON_MESSAGE(WM_SB_DBLCLK, OnStatusNote)
    ON_MESSAGE(WM_SB_MOUSEMOVE, OnStatusNote)
END_MESSAGE_MAP()

int CBarTestFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (WOrvexMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.Setup(kStatusPairs, 6, 3, 0x50))
        return -1;
    for (UINT category : {11532u, 116u, 117u, 118u, 120u})
        m_wndStatusBar.AddCategory(category);
    m_wndStatusBar.ShowCategory(SB_CAT_SWATCHES, FALSE);
    EnableDocking(CBRS_ALIGN_ANY);
    BarMainFrameCreate(this, nullptr, 0);
    return 0;
}

void CBarTestFrame::OnClose()
{
    if (m_bSaveOnClose)
        BarMainFrameSave();
    WOrvexMDIFrameWnd::OnClose();
}

void CBarTestFrame::OnDestroy()
{
    BarMainFrameDestroy(this);
    WOrvexMDIFrameWnd::OnDestroy();
}

BOOL CBarTestFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return WOrvexMDIFrameWnd::OnCommand(wParam, lParam);
}

// Every command has a handler, so no button is disabled at idle time for want of one.
void CBarTestFrame::OnAnyCommand(UINT) {}

LRESULT CBarTestFrame::OnStatusNote(WPARAM wParam, LPARAM lParam)
{
    m_statusNotes.emplace_back(static_cast<UINT>(wParam), lParam);
    return 0;
}

void BarFrameTest::SetUp()
{
    UiLayerTest::SetUp();
    SYSTEMTIME start{2026, 12, 1, 14, 9, 30, 20, 0};
    ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
    m_library = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
    ASSERT_NE(m_library, nullptr);
    ResSetResourceInstance(m_library);
    m_oldResources = AfxGetResourceHandle();
    AfxSetResourceHandle(m_library);
    OpenFrame();
}

void BarFrameTest::OpenFrame()
{
    m_app = new CBarTestApp;
    ASSERT_TRUE(m_app->InitInstance());
    Pump();
}

void BarFrameTest::CloseFrame(BOOL save)
{
    if (m_app == nullptr)
        return;
    if (m_app->m_pMainWnd != nullptr) {
        Frame()->m_bSaveOnClose = save;
        m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    }
    Pump();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    delete m_app;
    m_app = nullptr;
    BarModuleResetForTest();
}

void BarFrameTest::TearDown()
{
    CloseFrame(FALSE);
    AfxSetResourceHandle(m_oldResources);
    ResSetResourceInstance(nullptr);
    ::FreeLibrary(m_library);
    platform::ClockUseReal();
    UiLayerTest::TearDown();
}

CBarTestFrame* BarFrameTest::Frame() const { return static_cast<CBarTestFrame*>(m_app->m_pMainWnd); }

WOrvexToolBar* BarFrameTest::Bar(int barId) const { return BarFindById(barId, Frame()); }

CPoint BarFrameTest::ItemCentre(WOrvexToolBar* bar, int index)
{
    CRect rect;
    bar->GetItem(index)->GetRect(rect);
    bar->ClientToScreen(&rect);
    return rect.CenterPoint();
}

CPoint BarFrameTest::ScreenOf(CWnd* wnd, CPoint client)
{
    wnd->ClientToScreen(&client);
    return client;
}

void BarFrameTest::Pump() { platform::WinPumpMessages(); }

void BarFrameTest::Drag(CPoint from, const std::vector<CPoint>& path)
{
    platform::WinInjectMouseMove(from.x, from.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, from.x, from.y);
    CPoint last = from;
    for (CPoint point : path) {
        platform::WinInjectMouseMove(point.x, point.y);
        last = point;
    }
    platform::WinInjectMouseButton(VK_LBUTTON, false, last.x, last.y);
    Pump();
}

void BarFrameTest::Click(CPoint at)
{
    Drag(at, {});
    // Far apart in time: two clicks are not a double click.
    platform::ClockAdvance(1000);
    Pump();
}

COLORREF BarFrameTest::ScreenPixel(CPoint screen)
{
    Pump();
    HDC hdc = ::GetDC(nullptr);
    COLORREF colour = ::GetPixel(hdc, screen.x, screen.y);
    ::ReleaseDC(nullptr, hdc);
    return colour;
}

std::vector<std::pair<UINT, UINT>> BarFrameTest::TakeCommands()
{
    Pump();
    std::vector<std::pair<UINT, UINT>> commands;
    commands.swap(Frame()->m_commands);
    return commands;
}

}  // namespace bars_test
