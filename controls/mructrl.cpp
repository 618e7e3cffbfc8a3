#include "controls/mructrl.h"

#include "controls/gridpicker.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"

#include <algorithm>
#include <numeric>
#include <vector>

IMPLEMENT_DYNCREATE(WMruCtrl, WDropDnGrid)

BEGIN_MESSAGE_MAP(WMruCtrl, WDropDnGrid)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// On its first message a window of the class takes the default procedure, so that a picker
// object can subclass it.
LRESULT CALLBACK mruClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

BOOL RegisterMruControlClass()
{
    WNDCLASS existing{};
    if (GetClassInfo(ResGetResourceInstance(), MRUCONTROL_CLASS, &existing))
        return existing.lpfnWndProc == &mruClassProc;
    WNDCLASS wc{};
    wc.style = CS_PARENTDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &mruClassProc;
    wc.hInstance = ResGetResourceInstance();
    wc.lpszClassName = MRUCONTROL_CLASS;
    return RegisterClass(&wc) != 0;
}

int WMruCtrl::InitAndFit(const MruSetup& setup)
{
    const MruSetup copy = setup;
    Init(copy);
    RECT client;
    GetClientRect(&client);
    Relayout(client.right - client.left, client.bottom - client.top);
    return 1;
}

void WMruCtrl::Relayout(int width, int height)
{
    const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
    const int cell = std::max(m_setup.cellSize, 1);
    const int n = std::max((width - arrow - 6) / cell, 1);
    std::vector<int> values(static_cast<size_t>(n));
    std::iota(values.begin(), values.end(), 0);
    SetValues(values.data(), n);
    m_setup.columns = std::max(n, 3);
    m_layoutWidth = arrow + n * cell + 6;
    m_layoutHeight = height;
    SetWindowPos(nullptr, 0, 0, m_layoutWidth, m_layoutHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WMruCtrl::GetButtonRect(RECT* rect)
{
    GetArrowRect(rect);
}

void WMruCtrl::OnSize(UINT nType, int cx, int cy)
{
    if (IsWindowVisible() && (cx != m_layoutWidth || cy != m_layoutHeight))
        Relayout(cx, cy);
    CWnd::OnSize(nType, cx, cy);
}

void WMruCtrl::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT r;
    GetClientRect(&r);
    r.right -= ::GetSystemMetrics(SM_CYVSCROLL) + 1;
    RECT edge = r;
    ::DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT | BF_SOFT);
    const int cell = m_setup.cellSize;
    for (size_t i = 0; i < m_recent.size(); ++i) {
        const int x = 3 + static_cast<int>(i) * cell;
        GridPickerDrawWell(hdc, RECT{x, r.top + 3, x + cell, r.bottom - 3});
        if (m_recent[i] == MRU_NONE)
            DrawNoneSwatch(hdc, x + 2, r.top + 5, x + cell - 3, r.bottom - 5);
        else
            DrawValue(hdc, m_recent[i], x + 2, r.top + 5, x + cell - 3, r.bottom - 5);
    }
    RECT arrow;
    GetArrowRect(&arrow);
    DrawDropButton(hdc, arrow, IsWindowEnabled() ? 1 : 3);
    ::EndPaint(m_hWnd, &ps);
}

void WMruCtrl::OnContextMenu(CWnd*, CPoint pos)
{
    if (::GetCapture() != nullptr)
        return;
    if (m_setup.contextMenu == nullptr) {
        Default();
        return;
    }
    if (m_setup.style & MRUS_RIGHTCLICK) {
        POINT pt = pos;
        ScreenToClient(&pt);
        RECT arrow;
        GetArrowRect(&arrow);
        if (!::PtInRect(&arrow, pt) && m_setup.cellSize > 0) {
            // The swatch under the point.
            RECT client;
            GetClientRect(&client);
            client.right -= ::GetSystemMetrics(SM_CYVSCROLL) + 1;
            const int s = 3 + m_setup.cellSize * (pt.x / m_setup.cellSize);
            RECT swatch{s + 2, client.top + 2, s + m_setup.cellSize - 2, client.bottom - 1};
            if (::PtInRect(&swatch, pt)) {
                Default();
                return;
            }
        }
    }
    TrackContextMenu(pos);
}
