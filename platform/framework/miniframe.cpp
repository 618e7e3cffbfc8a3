#include "platform/framework/miniframe.h"

#include "platform/framework/msgmap.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
    ON_MESSAGE(WM_NCACTIVATE, OnNcActivateMessage)
END_MESSAGE_MAP()

BOOL CMiniFrameWnd::Create(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    m_strTitle = lpWindowName;
    m_nIDHelp = nID;
    // The framework's own styles become window styles; the rest of the low word is not the
    // window system's business.
    if (dwStyle & (MFS_THICKFRAME | MFS_4THICKFRAME))
        dwStyle |= WS_THICKFRAME;
    DWORD dwWindowStyle = dwStyle & ~static_cast<DWORD>(MFS_SYNCACTIVE | MFS_4THICKFRAME | MFS_THICKFRAME |
                                                        MFS_MOVEFRAME | MFS_BLOCKSYSMENU);
    if (!(dwWindowStyle & WS_CHILD))
        dwWindowStyle |= WS_POPUP;
    m_nMiniStyle = dwStyle & (MFS_SYNCACTIVE | MFS_4THICKFRAME | MFS_THICKFRAME | MFS_MOVEFRAME | MFS_BLOCKSYSMENU);
    // The default rectangle leaves position and size to the window system (its width would
    // overflow).
    const bool bDefault = rect.left == CW_USEDEFAULT;
    return CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, dwWindowStyle,
                          bDefault ? CW_USEDEFAULT : rect.left, bDefault ? CW_USEDEFAULT : rect.top,
                          bDefault ? CW_USEDEFAULT : rect.right - rect.left,
                          bDefault ? CW_USEDEFAULT : rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd), nullptr);
}

LRESULT CMiniFrameWnd::OnNcActivateMessage(WPARAM wParam, LPARAM)
{
    return OnNcActivate(static_cast<BOOL>(wParam));
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL bActive)
{
    // A synchronised mini frame looks active together with its owner.
    if ((m_nMiniStyle & MFS_SYNCACTIVE) && !bActive) {
        HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
        if (hOwner != nullptr && ::GetActiveWindow() == hOwner)
            bActive = TRUE;
    }
    return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, static_cast<WPARAM>(bActive), 0));
}
