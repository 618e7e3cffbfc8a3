// The frame side of an embedded object active in place: the shared menu and the border space.
#include "platform/framework/frame.h"
#include "platform/framework/controlbar.h"
#include "platform/framework/oleclientitem.h"
#include "platform/framework/framework_internal.h"
#include "platform/ole/comobject.h"
#include "platform/ole/embedding.h"
#include "platform/window/menu.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

typedef std::vector<std::pair<HMENU, std::string>> Popups;

// The popups of a menu (with their texts) from item `from` up to the next separator (or the
// end); the position after them.
int collectPopups(HMENU hMenu, int from, Popups& popups)
{
    const int count = ::GetMenuItemCount(hMenu);
    int i = from;
    for (; i < count; ++i) {
        if (::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
            break;
        if (HMENU hPopup = ::GetSubMenu(hMenu, i)) {
            char text[128] = "";
            ::GetMenuString(hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            popups.emplace_back(hPopup, text);
        }
    }
    return i;
}

bool menuHasCommand(HMENU hMenu, UINT nID)
{
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        HMENU hPopup = ::GetSubMenu(hMenu, i);
        if (hPopup ? menuHasCommand(hPopup, nID) : ::GetMenuItemID(hMenu, i) == nID)
            return true;
    }
    return false;
}

class InPlaceFrame : public ole_internal::ComObject<IOleInPlaceFrame> {
public:
    InPlaceFrame(CFrameWnd* pFrame, HMENU hMenuInPlace)
        : ComObject(IID_IOleInPlaceFrame), m_pFrame(pFrame), m_hMenuInPlace(hMenuInPlace)
    {
    }

    HRESULT GetWindow(HWND* phwnd) override
    {
        if (!phwnd)
            return E_POINTER;
        *phwnd = m_pFrame->GetSafeHwnd();
        return S_OK;
    }

    HRESULT InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpWidths) override
    {
        if (!hmenuShared || !lpWidths)
            return E_INVALIDARG;
        Popups file, window;
        if (m_hMenuInPlace) {
            int i = collectPopups(m_hMenuInPlace, 0, file);
            const int count = ::GetMenuItemCount(m_hMenuInPlace);
            while (i < count && (::GetMenuState(m_hMenuInPlace, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR))
                ++i;
            collectPopups(m_hMenuInPlace, i, window);
        }
        // The container's popups themselves go in: RemoveMenus takes them out again unharmed.
        auto& mine = m_pFrame->m_inPlaceContainerPopups;
        mine.clear();
        UINT position = 0;
        for (const auto& popup : file) {
            ::InsertMenu(hmenuShared, position++, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup.first),
                         popup.second.c_str());
            mine.push_back(popup.first);
        }
        for (const auto& popup : window) {
            ::AppendMenu(hmenuShared, MF_POPUP, reinterpret_cast<UINT_PTR>(popup.first), popup.second.c_str());
            mine.push_back(popup.first);
        }
        lpWidths->width[0] = static_cast<LONG>(file.size());
        lpWidths->width[2] = static_cast<LONG>(window.size());
        lpWidths->width[4] = 0;
        return S_OK;
    }

    HRESULT SetMenu(HMENU hmenuShared, HWND hwndActiveObject) override
    {
        HWND hFrame = m_pFrame->GetSafeHwnd();
        if (hmenuShared) {
            if (!m_pFrame->m_hMenuInPlaceShared)
                m_pFrame->m_hMenuBeforeInPlace = ::GetMenu(hFrame);
            ::SetMenu(hFrame, hmenuShared);
            m_pFrame->m_hMenuInPlaceShared = hmenuShared;
            m_pFrame->m_hWndInPlaceObject = hwndActiveObject;
        } else if (m_pFrame->m_hMenuInPlaceShared) {
            ::SetMenu(hFrame, m_pFrame->m_hMenuBeforeInPlace);
            m_pFrame->m_hMenuInPlaceShared = nullptr;
            m_pFrame->m_hMenuBeforeInPlace = nullptr;
            m_pFrame->m_hWndInPlaceObject = nullptr;
        }
        ::DrawMenuBar(hFrame);
        return S_OK;
    }

    HRESULT RemoveMenus(HMENU hmenuShared) override
    {
        if (!hmenuShared)
            return E_INVALIDARG;
        auto& mine = m_pFrame->m_inPlaceContainerPopups;
        for (int i = ::GetMenuItemCount(hmenuShared) - 1; i >= 0; --i) {
            HMENU hPopup = ::GetSubMenu(hmenuShared, i);
            if (hPopup && std::find(mine.begin(), mine.end(), hPopup) != mine.end())
                ::RemoveMenu(hmenuShared, static_cast<UINT>(i), MF_BYPOSITION);
        }
        mine.clear();
        return S_OK;
    }

    HRESULT SetStatusText(LPCOLESTR pszStatusText) override
    {
        m_pFrame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(pszStatusText ? pszStatusText : ""));
        return S_OK;
    }

    // The object's tools go in the part of the client area that the frame's own bars leave.
    HRESULT GetBorder(LPRECT lprectBorder) override
    {
        if (!lprectBorder)
            return E_POINTER;
        m_pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, lprectBorder, nullptr, TRUE);
        return S_OK;
    }

    HRESULT RequestBorderSpace(LPCRECT pborderwidths) override
    {
        if (!pborderwidths)
            return S_OK;
        CRect client;
        GetBorder(&client);
        const RECT& w = *pborderwidths;
        if (w.left < 0 || w.top < 0 || w.right < 0 || w.bottom < 0 || w.left + w.right >= client.Width() ||
            w.top + w.bottom >= client.Height())
            return E_INVALIDARG;
        return S_OK;
    }

    HRESULT SetBorderSpace(LPCRECT pborderwidths) override
    {
        if (pborderwidths && RequestBorderSpace(pborderwidths) != S_OK)
            return E_INVALIDARG;
        m_pFrame->m_rectInPlaceBorder = pborderwidths ? CRect(*pborderwidths) : CRect();
        m_pFrame->RecalcLayout();
        return S_OK;
    }

private:
    CFrameWnd* m_pFrame;
    HMENU m_hMenuInPlace;
};

} // namespace

BOOL CFrameWnd::IsInPlaceObjectCommand(UINT nID) const
{
    if (!m_hMenuInPlaceShared)
        return FALSE;
    const int count = ::GetMenuItemCount(m_hMenuInPlaceShared);
    for (int i = 0; i < count; ++i) {
        HMENU hPopup = ::GetSubMenu(m_hMenuInPlaceShared, i);
        if (hPopup && std::find(m_inPlaceContainerPopups.begin(), m_inPlaceContainerPopups.end(), hPopup) ==
                          m_inPlaceContainerPopups.end() &&
            menuHasCommand(hPopup, nID))
            return TRUE;
    }
    return FALSE;
}

IOleInPlaceFrame* platform::AfxCreateInPlaceFrame(CFrameWnd* pFrame, HMENU hMenuInPlace)
{
    return pFrame ? new InPlaceFrame(pFrame, hMenuInPlace) : nullptr;
}

void CFrameWnd::ShowInPlaceBars(BOOL bShow)
{
    if (!bShow) {
        for (CControlBar* pBar : m_listControlBars)
            if (pBar && pBar->m_hWnd && (pBar->GetBarStyle() & CBRS_HIDE_INPLACE) && (pBar->GetStyle() & WS_VISIBLE)) {
                m_inPlaceHiddenBars.push_back(pBar->m_hWnd);
                ShowControlBar(pBar, FALSE, TRUE);
            }
    } else {
        // Bars that went meanwhile are passed over.
        for (HWND hBar : m_inPlaceHiddenBars)
            if (auto* pBar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(hBar)))
                ShowControlBar(pBar, TRUE, TRUE);
        m_inPlaceHiddenBars.clear();
    }
    RecalcLayout();
}

void COleClientItem::OnShowControlBars(CFrameWnd* pFrameWnd, BOOL bShow)
{
    if (pFrameWnd)
        pFrameWnd->ShowInPlaceBars(bShow);
}
