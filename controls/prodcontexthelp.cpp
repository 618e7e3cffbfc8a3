// ProdContextHelp: help-id maps, the right-click menus and the system menu's help item.
#include "controls/prodcontexthelp.h"

#include "foundation/help.h"
#include "foundation/res.h"
#include "platform/system/resource.h"

namespace {

// The help-id map of nMapID in the resource library and its resource (freed by the caller).
const HelpIdPair* LoadMap(UINT nMapID, HGLOBAL* pLoaded)
{
    return reinterpret_cast<const HelpIdPair*>(HelpLoadIdMap(ResGetResourceInstance(), nMapID, pLoaded));
}

// The direct child of hWnd under the screen point whose left edge lies nearest to the left of
// the point; later children win ties. hWnd itself when there is none.
HWND ChildUnder(HWND hWnd, POINT pt)
{
    HWND hWndFound = hWnd;
    LONG nBest = 0;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        RECT rect;
        ::GetWindowRect(h, &rect);
        if (!::PtInRect(&rect, pt))
            continue;
        LONG nDistance = pt.x - rect.left;
        if (hWndFound == hWnd || nDistance <= nBest) {
            hWndFound = h;
            nBest = nDistance;
        }
    }
    return hWndFound;
}

} // namespace

int ProdContextHelp::AdjustContextMenu(int, int, int, CMenu*) { return 0; }

BOOL ProdContextHelp::ShowControlHelp(HWND hWndItem, UINT nMapID)
{
    HGLOBAL hLoaded = nullptr;
    const HelpIdPair* pMap = LoadMap(nMapID, &hLoaded);
    if (pMap == nullptr)
        return FALSE;
    char szFile[MAX_PATH];
    HelpGetAppHelpFile(szFile, sizeof(szFile));
    // A header pair (control id 0) names the topic; the pairs proper follow it.
    const HelpIdPair* pPairs = pMap[0].nControlID == 0 ? pMap + 1 : pMap;
    HelpAskWithIdMap(hWndItem, szFile, HELP_WM_HELP, reinterpret_cast<const DWORD*>(pPairs));
    ::FreeResource(hLoaded);
    return TRUE;
}

void ProdContextHelp::ShowTopic(HWND hWndOwner, UINT nMapID)
{
    HGLOBAL hLoaded = nullptr;
    const HelpIdPair* pMap = LoadMap(nMapID, &hLoaded);
    if (pMap == nullptr)
        return;
    DWORD dwTopic = pMap[0].nControlID == 0 ? pMap[0].nHelpID : nMapID;
    ::FreeResource(hLoaded);
    char szFile[MAX_PATH];
    HelpGetAppHelpFile(szFile, sizeof(szFile));
    HelpShowContext(szFile, hWndOwner, dwTopic);
}

BOOL ProdContextHelp::TrackContextMenu(CWnd* pSelf, CWnd* pWnd, CPoint point)
{
    m_hWndClicked = pWnd != nullptr ? pWnd->m_hWnd : pSelf->m_hWnd;
    // A click that reaches the window itself (on a disabled control, say) is resolved to the
    // control by its place.
    if (m_hWndClicked == pSelf->m_hWnd)
        m_hWndClicked = ChildUnder(pSelf->m_hWnd, POINT{static_cast<WORD>(point.x), static_cast<WORD>(point.y)});
    m_nClickedID = ::GetDlgCtrlID(m_hWndClicked);
    if (m_hWndClicked == pSelf->m_hWnd)
        return FALSE;

    const ContextMenuPair* pEntry = nullptr;
    for (const ContextMenuPair* p = m_pMenuTable; m_nMenuID != 0 && p != nullptr && p->nControlID != 0; ++p)
        if (p->nControlID == m_nClickedID) {
            pEntry = p;
            break;
        }
    LPCSTR lpszWhatsThis = ResLoadString(IDS_WHATS_THIS);
    if (pEntry != nullptr) {
        CMenu menu;
        if (!menu.LoadMenu(m_nMenuID))
            return TRUE;
        CMenu* pPopup = menu.GetSubMenu(pEntry->nPopup);
        if (pPopup == nullptr)
            return TRUE;
        pPopup->AppendMenu(MF_SEPARATOR);
        pPopup->AppendMenu(MF_STRING, ID_WHATS_THIS, lpszWhatsThis);
        int x = static_cast<WORD>(point.x);
        int y = static_cast<WORD>(point.y);
        AdjustContextMenu(x, y, m_nClickedID, pPopup);
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, x, y, pSelf);
        return TRUE;
    }
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return TRUE;
    menu.AppendMenu(MF_STRING, ID_WHATS_THIS, lpszWhatsThis);
    if (point.x == -1 && point.y == -1)
        ::GetCursorPos(&point);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pSelf);
    return TRUE;
}

LRESULT ProdContextHelp::OnHelpRequest(LPARAM lParam) const
{
    const HELPINFO* pInfo = reinterpret_cast<const HELPINFO*>(lParam);
    return pInfo != nullptr && ShowControlHelp(static_cast<HWND>(pInfo->hItemHandle), m_nHelpMapID);
}

void ProdContextHelp::AppendHelpTopicItem(CWnd* pSelf)
{
    if (HMENU hMenu = ::GetSystemMenu(pSelf->m_hWnd, FALSE))
        ::AppendMenu(hMenu, MF_STRING, ID_HELP_TOPIC, ResLoadString(IDS_HELP_TOPIC));
}
