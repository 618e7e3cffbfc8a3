// The arcball's key buttons.
#include "controls/arcballkeybutton.h"

#include "platform/framework/msgmap.h"

BEGIN_MESSAGE_MAP(WArcballKeyButton, CButton)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

UINT WArcballKeyButton::OnGetDlgCode()
{
    return CButton::OnGetDlgCode() | DLGC_WANTTAB;
}

void WArcballKeyButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    HWND self = m_hWnd;
    if (nChar == VK_TAB)
        ::SendMessage(::GetParent(m_hWnd), WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
    if (::IsWindow(self))
        CButton::OnKeyDown(nChar, nRepCnt, nFlags);
}
