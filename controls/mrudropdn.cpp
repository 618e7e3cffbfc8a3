#include "controls/mrudropdn.h"

#include "controls/griddropdn.h"
#include "foundation/uiutil.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(WMruDropDn, CWnd)

BEGIN_MESSAGE_MAP(WMruDropDn, CWnd)
    ON_WM_CREATE()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The "other" button: Tab and the arrows move to the grid, any other key closes the pop-up.
class WMruOtherButton : public CWnd {
public:
    explicit WMruOtherButton(HWND popup) : m_hPopup(popup) {}

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
            focusNext();
            return TRUE;
        }
        return CWnd::PreTranslateMessage(pMsg);
    }

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        switch (nChar) {
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            focusNext();
            break;
        default:
            ::PostMessage(m_hPopup, WM_CLOSE, 0, 0);
            break;
        }
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()

private:
    void focusNext()
    {
        HWND next = ::GetNextDlgTabItem(m_hPopup, m_hWnd, FALSE);
        if (next == nullptr || next == m_hWnd)
            next = ::GetDlgItem(m_hPopup, WMruDropDn::IDC_GRID);
        ::SetFocus(next);
    }

    HWND m_hPopup;
};

BEGIN_MESSAGE_MAP(WMruOtherButton, CWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

} // namespace

WMruDropDn::WMruDropDn() = default;

WMruDropDn::~WMruDropDn()
{
    m_pOther.reset();
    m_pGrid.reset();
}

BOOL WMruDropDn::Create(const MruSetup& setup, DWORD gridStyle, const RECT& rect, WDropDnGrid* control, UINT)
{
    m_setup = setup;
    m_gridStyle = gridStyle;
    m_pControl = control;
    m_hControl = control->GetSafeHwnd();
    LPCSTR className = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr,
                                           reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_MENU + 1)));
    return CreateEx(0, className, nullptr, WS_POPUP | WS_VISIBLE | WS_DLGFRAME, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, m_hControl, nullptr);
}

int WMruDropDn::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const int w = lpCreateStruct->cx - ::GetSystemMetrics(SM_CXDLGFRAME);
    const int h = lpCreateStruct->cy - ::GetSystemMetrics(SM_CYDLGFRAME);
    const bool withOther = (m_setup.style & MRUS_OTHERBUTTON) != 0;
    m_pGrid = std::make_unique<WGridDropDn>(m_pControl, this);
    RECT gridRect{0, 0, w, withOther ? h - 22 : h};
    if (!m_pGrid->Create(nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, gridRect, this, IDC_GRID))
        return -1;
    GridPickerSquareInit init{nullptr, 0, m_setup.cellSize, m_gridStyle, m_setup.count, m_setup.rows,
                              m_setup.columns, 0, m_setup.contextMenu};
    m_pGrid->InitSquareGrid(init);
    m_pGrid->SetZoom(m_pControl->IsZoomEnabled(), 100);
    RECT gridClient;
    m_pGrid->GetClientRect(&gridClient);
    int width = gridClient.right + 2 * ::GetSystemMetrics(SM_CYDLGFRAME);
    int height = gridClient.bottom + 2 * ::GetSystemMetrics(SM_CYDLGFRAME);
    if (withOther) {
        char caption[256] = "";
        ::GetWindowText(m_hControl, caption, sizeof(caption));
        HWND button = ::CreateWindowEx(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                                       gridClient.bottom + 3, gridClient.right,
                                       lpCreateStruct->cy - 2 * ::GetSystemMetrics(SM_CYDLGFRAME) - gridClient.bottom - 3,
                                       m_hWnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(IDC_OTHER)), nullptr, nullptr);
        if (button != nullptr) {
            auto other = std::make_unique<WMruOtherButton>(m_hWnd);
            other->SubclassWindow(button);
            ::SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(UiGetDialogFont()), FALSE);
            RECT buttonClient;
            ::GetClientRect(button, &buttonClient);
            height += buttonClient.bottom + 3;
            m_pOther = std::move(other);
        }
    }
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pGrid->SetFocus();
    return 0;
}

BOOL WMruDropDn::PreTranslateMessage(MSG* pMsg)
{
    const bool close = pMsg->message == WM_CHAR || pMsg->message == WM_SYSKEYDOWN ||
                       (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE));
    if (close) {
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void WMruDropDn::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    if (m_closeOnDeactivate && pWndOther != nullptr) {
        const HWND other = pWndOther->m_hWnd;
        if (other == m_hWnd || (m_pGrid && other == m_pGrid->m_hWnd) || (m_pGrid && m_pGrid->IsZoomShown()))
            return;
        if (nState == WA_INACTIVE)
            PostMessage(WM_CLOSE);
    }
    CWnd::OnActivate(nState, pWndOther, bMinimized);
}

void WMruDropDn::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    if (!bActive)
        PostMessage(WM_CLOSE);
    CWnd::OnActivateApp(bActive, dwThreadID);
}

int WMruDropDn::OnMouseActivate(CWnd*, UINT, UINT)
{
    return MA_NOACTIVATE;
}

BOOL WMruDropDn::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_OTHER) {
        ::PostMessage(m_hControl, WM_COMMAND, IDC_MRU_OTHERCHOSEN, 0);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void WMruDropDn::OnDestroy()
{
    // The control deletes this object and reports the drop-down closed.
    ::PostMessage(m_hControl, WM_COMMAND, IDC_MRU_DROPDOWNGONE, 0);
    CWnd::OnDestroy();
}
