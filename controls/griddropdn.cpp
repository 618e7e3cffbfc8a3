#include "controls/griddropdn.h"

#include "controls/dropdngrid.h"
#include "controls/mrudropdn.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"

IMPLEMENT_DYNCREATE(WGridDropDn, WGridPicker)

BEGIN_MESSAGE_MAP(WGridDropDn, WGridPicker)
    ON_WM_KEYDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_ACTIVATE()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

void WGridDropDn::closePopup()
{
    if (m_pPopup != nullptr && m_pPopup->m_hWnd != nullptr)
        m_pPopup->PostMessage(WM_CLOSE);
}

void WGridDropDn::stopClosingOnDeactivate()
{
    if (m_pPopup != nullptr)
        m_pPopup->m_closeOnDeactivate = FALSE;
}

void WGridDropDn::chooseSelected()
{
    stopClosingOnDeactivate();
    m_pControl->SetValue(WGridPicker::GetSelectedItem(), TRUE);
    closePopup();
}

void WGridDropDn::focusOtherTabStop()
{
    HWND popup = ::GetParent(m_hWnd);
    HWND previous = ::GetNextDlgTabItem(popup, m_hWnd, TRUE);
    if (previous != nullptr && previous != m_hWnd)
        ::SetFocus(previous);
}

void WGridDropDn::DrawCell(HDC hdc, int index, int left, int top, int right, int bottom)
{
    m_pControl->DrawValue(hdc, index, left, top, right, bottom);
}

void WGridDropDn::OnCellChosen()
{
    chooseSelected();
}

void WGridDropDn::OnCellHover()
{
    const int v = GetHoverItem();
    if (v >= 0) {
        m_pControl->SetHoverValue(v);
        m_pControl->OnValueHover();
    }
}

void WGridDropDn::OnCellDoubleClick()
{
    stopClosingOnDeactivate();
    m_pControl->OnValueDoubleClick();
    closePopup();
}

void WGridDropDn::OnCellRightClick()
{
    stopClosingOnDeactivate();
    const int v = m_rightClicked - m_leadingCount;
    if (v != -1) {
        m_pControl->SetRightClickedValue(v);
        if (v == MRU_NONE)
            m_pControl->OnNoneRightClick();
        else
            m_pControl->OnValueRightClick();
    }
    m_pControl->SetValue(v, FALSE);
    closePopup();
}

void WGridDropDn::OnLeadingCellRightClick()
{
    stopClosingOnDeactivate();
    m_pControl->SetRightClickedValue(MRU_NONE);
    m_pControl->OnNoneRightClick();
    m_pControl->SetValue(MRU_NONE, FALSE);
    closePopup();
}

void WGridDropDn::OnLeadingCellChosen()
{
    stopClosingOnDeactivate();
    m_pControl->SetValue(MRU_NONE, TRUE);
    closePopup();
}

BOOL WGridDropDn::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_TAB:
            focusOtherTabStop();
            return TRUE;
        case VK_ESCAPE:
            closePopup();
            return TRUE;
        case VK_RETURN:
            chooseSelected();
            return TRUE;
        default:
            break;
        }
    } else if (pMsg->message == WM_CHAR || pMsg->message == WM_SYSKEYDOWN) {
        closePopup();
        return TRUE;
    }
    return WGridPicker::PreTranslateMessage(pMsg);
}

void WGridDropDn::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_TAB:
        focusOtherTabStop();
        break;
    case VK_RETURN:
        chooseSelected();
        break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        WGridPicker::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    default:
        closePopup();
        break;
    }
    Default();
}

void WGridDropDn::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    const ContextMenuAction action = ContextMenuActionAt(pos);
    if (action == ContextMenuAction::Default)
        Default();
    if (action != ContextMenuAction::Menu)
        return;
    m_pControl->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWnd)), MAKELPARAM(pos.x, pos.y));
}

void WGridDropDn::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
}

int WGridDropDn::OnMouseActivate(CWnd*, UINT, UINT)
{
    return MA_NOACTIVATE;
}
