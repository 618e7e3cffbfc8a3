#include "dialogs/transdirbutton.h"

#include "dialogs/directionpictures.h"
#include "document/anim/transition.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTransDirButton, CDirectionButtonBase)

CTransDirButton::CTransDirButton() : CDirectionButtonBase(TransDirDefault) {}

CTransDirButton::~CTransDirButton() = default;

UINT CTransDirButton::PictureOf(int nDirection) const
{
    return DirTransitionPicture(nDirection, m_nKind);
}

void CTransDirButton::SetDirection(int nDirection)
{
    ShowDirection(nDirection);
    m_nChosen = nDirection;
}

void CTransDirButton::SetTransitionType(int nType)
{
    m_nTransitionType = nType;
    std::vector<int> set = CDirectionMenu::DirectionSet(WTransition::GetEffectFlags(nType));
    set.erase(std::remove(set.begin(), set.end(), static_cast<int>(CDirectionMenu::SetSeparator)), set.end());
    const int nBefore = m_nDirection;
    if (set.empty()) {
        SetDirection(TransDirDefault);
        EnableWindow(FALSE);
        return;
    }
    SetDirection(set.front());
    // The default direction ends every set, so a button disabled for want of a set comes back.
    if (std::find(set.begin(), set.end(), nBefore) != set.end())
        EnableWindow(TRUE);
}

BOOL CTransDirButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        onClicked();
        return TRUE;
    }
    return CDirectionButtonBase::OnChildNotify(message, wParam, lParam, pResult);
}

void CTransDirButton::onClicked()
{
    if (m_bMixed || m_pMenu)
        return;
    auto pMenu = std::make_unique<CDirectionMenu>();
    if (!pMenu->Build(m_nTransitionType, m_nKind))
        return;
    if (m_nChosen != -1)
        pMenu->CheckMenuItem(CDirectionMenu::ID_FIRST_DIRECTION + m_nChosen, MF_BYCOMMAND | MF_CHECKED);
    CRect rc;
    GetWindowRect(&rc);
    m_pMenu = std::move(pMenu);
    HWND hSelf = m_hWnd;
    m_pMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rc.left, rc.bottom, this);
    if (::IsWindow(hSelf))
        m_pMenu.reset();
}

BOOL CTransDirButton::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    if (lParam == 0 && nId >= CDirectionMenu::ID_FIRST_DIRECTION &&
        nId < CDirectionMenu::ID_FIRST_DIRECTION + static_cast<UINT>(TransDirCount)) {
        SetDirection(static_cast<int>(nId - CDirectionMenu::ID_FIRST_DIRECTION));
        NotifyChosen();
        return TRUE;
    }
    return CDirectionButtonBase::OnCommand(wParam, lParam);
}

LRESULT CTransDirButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tracked menu's items are drawn by the menu, with the button as their owner.
    if (m_pMenu && message == WM_MEASUREITEM) {
        auto* pMIS = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        if (pMIS && pMIS->CtlType == ODT_MENU) {
            m_pMenu->MeasureItem(pMIS);
            return TRUE;
        }
    }
    if (m_pMenu && message == WM_DRAWITEM) {
        auto* pDIS = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (pDIS && pDIS->CtlType == ODT_MENU) {
            m_pMenu->DrawItem(pDIS);
            return TRUE;
        }
    }
    return CDirectionButtonBase::WindowProc(message, wParam, lParam);
}
