// The inline edit of the number box.
#include "controls/numboxedit.h"

#include "controls/numbox.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"

IMPLEMENT_DYNAMIC(WNumboxEdit, WNbxBaseEdit)

BEGIN_MESSAGE_MAP(WNumboxEdit, WNbxBaseEdit)
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_GETDLGCODE()
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
END_MESSAGE_MAP()

void WNumboxEdit::OnTextAccepted()
{
    m_pOwner->Notify(NBXN_TYPED);
}

void WNumboxEdit::forwardToBox()
{
    const MSG* msg = GetCurrentMessage();
    if (m_pOwner != nullptr)
        m_pOwner->SendMessage(msg->message, msg->wParam, msg->lParam);
}

void WNumboxEdit::OnKillFocus(CWnd*)
{
    Default();
    if (m_pOwner == nullptr || !GetModify())
        return;
    m_pOwner->SetValue(m_pOwner->ReadText(TRUE), -1);
    m_pOwner->Notify(NBXN_COMMIT);
}

// The dialog whose buttons Escape and Enter stand for: a box on a page of a property sheet sits
// in a child dialog that takes part in its parent's navigation, and the page has no OK or Cancel
// of its own, so the keys go to the sheet around it.
static HWND ButtonOwner(HWND hParent)
{
    for (int depth = 0; depth < 16; ++depth) {
        HWND hUp = ::GetParent(hParent);
        const LONG exStyle = ::GetWindowLong(hParent, GWL_EXSTYLE);
        const LONG style = ::GetWindowLong(hParent, GWL_STYLE);
        if (hUp == nullptr || !(exStyle & WS_EX_CONTROLPARENT) || !(style & WS_CHILD))
            break;
        hParent = hUp;
    }
    return hParent;
}

void WNumboxEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (m_pOwner == nullptr) {
        Default();
        return;
    }
    HWND hParent = ::GetParent(m_pOwner->m_hWnd);
    switch (nChar) {
    case VK_ESCAPE:
    case VK_CANCEL:
        ::SendMessage(ButtonOwner(hParent), WM_COMMAND, IDCANCEL, 0);
        break;
    case VK_TAB:
        ::SendMessage(hParent, WM_NEXTDLGCTL, (::GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        break;
    case VK_RETURN: {
        HWND hBox = m_pOwner->m_hWnd;
        m_pOwner->SetValue(m_pOwner->ReadText(TRUE), -1);
        // The range warning may have let the dialog go away meanwhile.
        if (!::IsWindow(hBox))
            return;
        m_pOwner->Notify(NBXN_COMMIT);
        if (!::IsWindow(hParent))
            return;
        HWND hOwner = ButtonOwner(hParent);
        WORD id = LOWORD(::SendMessage(hOwner, DM_GETDEFID, 0, 0));
        ::SendMessage(hOwner, WM_COMMAND, id != 0 ? id : IDOK, 0);
        break;
    }
    case VK_DELETE:
    case VK_INSERT:
        Default();
        m_pOwner->Notify(NBXN_TYPED);
        break;
    case VK_UP:
    case VK_DOWN:
        forwardToBox();
        break;
    default:
        Default();
        break;
    }
}

void WNumboxEdit::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_UP || nChar == VK_DOWN)
        forwardToBox();
    else
        Default();
}

UINT WNumboxEdit::OnGetDlgCode()
{
    return static_cast<UINT>(Default()) | DLGC_WANTALLKEYS;
}

LRESULT WNumboxEdit::OnContextMenu(WPARAM wParam, LPARAM lParam)
{
    if (m_pOwner != nullptr)
        m_pOwner->SendMessage(WM_CONTEXTMENU, wParam, lParam);
    return 0;
}
