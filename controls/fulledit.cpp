// The popup edit of the number box.
#include "controls/fulledit.h"

#include "controls/numbox.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(WFullEdit, WNbxBaseEdit)

BEGIN_MESSAGE_MAP(WFullEdit, WNbxBaseEdit)
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void WFullEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_ESCAPE) {
        m_bCommit = FALSE;
        DestroyWindow();
    } else if (nChar == VK_RETURN && m_pOwner != nullptr) {
        // Leaving the popup commits it.
        m_pOwner->SetFocus();
    } else {
        Default();
    }
}

void WFullEdit::OnKillFocus(CWnd*)
{
    if (m_bCommit && m_pOwner != nullptr) {
        double value = ReadValue();
        PostMessage(WM_CLOSE);
        // The popup commits once, however often it loses the focus before it closes.
        m_bCommit = FALSE;
        HWND hBox = m_pOwner->m_hWnd;
        m_pOwner->SetValue(value, -1);
        // The range warning may have let the dialog go away meanwhile, and this popup with the
        // box that owns it.
        if (!::IsWindow(hBox))
            return;
        m_pOwner->InvalidateRect(nullptr, FALSE);
        // A value committed here is committed as from the inline edit: the dialog that holds the
        // box learns of it, or it would keep the value it had and lose the typed one.
        m_pOwner->Notify(NBXN_COMMIT);
        if (!::IsWindow(hBox))
            return;
    }
    Default();
}
