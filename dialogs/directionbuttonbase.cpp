#include "dialogs/directionbuttonbase.h"

#include "dialogs/directionpictures.h"

IMPLEMENT_DYNAMIC(CDirectionButtonBase, CBitmapButton)

BOOL CDirectionButtonBase::Attach(int nId, CWnd* pParent)
{
    if (!pParent || !SubclassDlgItem(static_cast<UINT>(nId), pParent))
        return FALSE;
    m_nId = nId;
    m_pParent = pParent;
    if (m_bMixed)
        SetMixed();
    else
        ShowDirection(m_nDirection);
    return TRUE;
}

void CDirectionButtonBase::ShowDirection(int nDirection)
{
    DirLoadButtonLook(this, PictureOf(nDirection));
    DirRedrawNow(this);
    m_nDirection = nDirection;
    m_bMixed = FALSE;
}

void CDirectionButtonBase::SetMixed()
{
    m_bMixed = TRUE;
    DirLoadMixedLook(this);
    DirRedrawNow(this);
}

void CDirectionButtonBase::NotifyChosen()
{
    if (m_pParent)
        DirNotifyChosen(m_pParent, m_nId, this);
}
