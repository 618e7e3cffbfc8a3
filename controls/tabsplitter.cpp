#include "controls/tabsplitter.h"

#include "controls/tabview.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/gdi.h"
#include "platform/window/resload.h"

BEGIN_MESSAGE_MAP(WTabSplitter, CWnd)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The cursor all splitter boxes share, looked up by the first box and let go with the last.
struct TabSplitterModule {
    int splitterUses = 0;
    HCURSOR splitterCursor = nullptr;
};

TabSplitterModule& tabSplitterModule()
{
    static TabSplitterModule state;
    return state;
}

} // namespace

WTabSplitter::WTabSplitter(WTabView* pOwner)
    : m_owner(pOwner)
{
    TabSplitterModule& m = tabSplitterModule();
    if (m.splitterUses++ == 0) {
        m.splitterCursor = ::LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(SPLITTER_CURSOR));
        if (!m.splitterCursor)
            m.splitterCursor = ::LoadCursor(nullptr, IDC_ARROW);
    }
}

WTabSplitter::~WTabSplitter()
{
    if (m_hWnd)
        DestroyWindow();
    TabSplitterModule& m = tabSplitterModule();
    if (--m.splitterUses == 0)
        m.splitterCursor = nullptr;
}

BOOL WTabSplitter::Create(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

BOOL WTabSplitter::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(tabSplitterModule().splitterCursor);
    return TRUE;
}

void WTabSplitter::OnLButtonDown(UINT, CPoint)
{
    SetCapture();
}

void WTabSplitter::shareAt(CPoint point)
{
    if (!m_owner || !m_owner->m_hWnd)
        return;
    MapWindowPoints(m_owner, &point, 1);
    RECT client;
    m_owner->GetClientRect(&client);
    if (client.right > 0)
        m_owner->SetRatio(static_cast<double>(point.x) / client.right);
}

void WTabSplitter::OnMouseMove(UINT, CPoint point)
{
    if (::GetCapture() != m_hWnd)
        return;
    // Compared on the screen: the box itself moves while it is dragged.
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_hasLastPoint && screen.x == m_lastPoint.x)
        return;
    m_lastPoint = screen;
    m_hasLastPoint = true;
    shareAt(point);
}

void WTabSplitter::OnLButtonUp(UINT, CPoint point)
{
    if (::GetCapture() != m_hWnd)
        return;
    ::ReleaseCapture();
    shareAt(point);
    m_hasLastPoint = false;
}

void WTabSplitter::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT c;
    GetClientRect(&c);
    const int l = c.left, t = c.top, r = c.right, b = c.bottom;
    const RECT whole{l, t, r, b}, grey{l + 1, t + 1, r, b - 1}, white{l + 1, t + 1, r - 1, b - 2},
        light{l + 2, t + 2, r - 1, b - 2};
    ::FillRect(dc, &whole, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::FillRect(dc, &grey, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    ::FillRect(dc, &white, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::FillRect(dc, &light, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    ::EndPaint(m_hWnd, &ps);
}
