#include "dialogs/directionbutton.h"

#include "dialogs/bitmapdlg.h"
#include "dialogs/directionpictures.h"

IMPLEMENT_DYNAMIC(CDirectionButton, CDirectionButtonBase)

UINT CDirectionButton::PictureOf(int nDirection) const
{
    return DirTextPicture(nDirection, m_nKind);
}

void CDirectionButton::SetDirection(int nDirection)
{
    ShowDirection(nDirection);
    NotifyChosen();
}

CBitmapDlg* CDirectionButton::GetPicker() const
{
    return m_hPicker && ::IsWindow(m_hPicker) ? dynamic_cast<CBitmapDlg*>(CWnd::FromHandlePermanent(m_hPicker)) : nullptr;
}

BOOL CDirectionButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (!GetPicker()) {
            auto* pPicker = new CBitmapDlg(this, m_nKind, m_nDirection);
            m_hPicker = pPicker->CreatePicker() ? pPicker->m_hWnd : nullptr;
        }
        return TRUE;
    }
    return CDirectionButtonBase::OnChildNotify(message, wParam, lParam, pResult);
}
