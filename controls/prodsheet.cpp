// WProdSheet: context help and the layout from a dialog template.
#include "controls/prodsheet.h"

#include "controls/prodpage.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/propertypage.h"

#include <cstring>

IMPLEMENT_DYNAMIC(WProdSheet, WPropertySheet)

BEGIN_MESSAGE_MAP(WProdSheet, WPropertySheet)
    ON_WM_CONTEXTMENU()
    ON_WM_CREATE()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_HELP, OnHelpInfo)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_COMMAND(ID_SHEET_HELP, OnHelpButton)
    ON_COMMAND(ID_WHATS_THIS, OnWhatsThis)
    ON_COMMAND(ID_HELP_TOPIC, OnHelpTopic)
END_MESSAGE_MAP()

WProdSheet::WProdSheet(LPCSTR pszCaption, UINT nMenuID, const ContextMenuPair* pMenuTable, BOOL bSystemMenuHelp,
                       UINT nLayoutTemplate, CWnd* pParentWnd, UINT iSelectPage)
    : WPropertySheet(pszCaption, pParentWnd, iSelectPage), ProdContextHelp(nLayoutTemplate, nMenuID, pMenuTable),
      m_bSystemMenuHelp(bSystemMenuHelp), m_nLayoutTemplate(nLayoutTemplate)
{
}

void WProdSheet::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (!TrackContextMenu(this, pWnd, point))
        Default();
}

int WProdSheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    int nResult = WPropertySheet::OnCreate(lpCreateStruct);
    if (nResult == -1)
        return -1;
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    if (m_bSystemMenuHelp)
        AppendHelpTopicItem(this);
    if (m_nLayoutTemplate != 0)
        LayOutFromTemplate();
    return nResult;
}

void WProdSheet::LayOutFromTemplate()
{
    CDialog layout;
    if (!layout.Create(m_nLayoutTemplate, nullptr))
        return;
    layout.ShowWindow(SW_HIDE);
    m_nHelpMapID = m_nLayoutTemplate;
    SendMessage(WM_SETREDRAW, FALSE);
    CString caption;
    layout.GetWindowText(caption);
    SetWindowText(caption);
    CRect rect;
    layout.GetWindowRect(&rect);
    MoveWindow(&rect);
    for (HWND h = ::GetWindow(layout.m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char szText[16] = "";
        ::GetWindowText(h, szText, sizeof(szText));
        if (std::strcmp(szText, kPagePlaceholder) == 0)
            PlacePages(h);
        else if (!CopyControl(h))
            break;
    }
    layout.DestroyWindow();
    // Also after a failed copy: the sheet shows again with what it has.
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
}

void WProdSheet::PlacePages(HWND hWndPlaceholder)
{
    CRect place;
    ::GetWindowRect(hWndPlaceholder, &place);
    ScreenToClient(&place);
    CWnd* pTab = GetTabControl();
    int nTabHeight = 0;
    if (pTab != nullptr) {
        CRect tab;
        pTab->GetWindowRect(&tab);
        nTabHeight = tab.Height();
        pTab->MoveWindow(place.left, place.top, place.Width(), nTabHeight);
    }
    CPropertyPage* pFirst = GetPage(0);
    if (pFirst != nullptr && pFirst->m_hWnd != nullptr)
        pFirst->MoveWindow(place.left, place.top + nTabHeight, place.Width(), place.Height() - nTabHeight);
}

BOOL WProdSheet::CopyControl(HWND hWndControl)
{
    char szClass[64] = "";
    ::GetClassName(hWndControl, szClass, sizeof(szClass));
    CString text;
    CWnd::FromHandle(hWndControl)->GetWindowText(text);
    CRect rect;
    ::GetWindowRect(hWndControl, &rect);
    // A combo box is made with its list's height.
    if (std::strcmp(szClass, "ComboBox") == 0)
        ::SendMessage(hWndControl, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
    ScreenToClient(&rect);
    HWND hWndCopy = ::CreateWindowEx(static_cast<DWORD>(::GetWindowLongPtr(hWndControl, GWL_EXSTYLE)), szClass, text,
                                     static_cast<DWORD>(::GetWindowLongPtr(hWndControl, GWL_STYLE)), rect.left, rect.top,
                                     rect.Width(), rect.Height(), m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(::GetDlgCtrlID(hWndControl))),
                                     AfxGetInstanceHandle(), nullptr);
    if (hWndCopy == nullptr)
        return FALSE;
    if (HFONT hFont = UiGetDialogFont())
        ::SendMessage(hWndCopy, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    return TRUE;
}

void WProdSheet::OnSysCommand(UINT nID, LPARAM lParam)
{
    if (nID == ID_HELP_TOPIC)
        OnHelpTopic();
    else
        WPropertySheet::OnSysCommand(nID, lParam);
}

LRESULT WProdSheet::OnHelpInfo(WPARAM, LPARAM lParam) { return OnHelpRequest(lParam); }

LRESULT WProdSheet::OnCommandHelp(WPARAM, LPARAM) { return TRUE; }

void WProdSheet::OnHelpButton()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive == nullptr || !pActive->IsKindOf(RUNTIME_CLASS(WProdPage)))
        return;
    ShowTopic(::GetDlgItem(m_hWnd, ID_SHEET_HELP), static_cast<WProdPage*>(pActive)->GetHelpMapID());
}

void WProdSheet::OnWhatsThis() { ShowClickedHelp(); }

void WProdSheet::OnHelpTopic() { ShowTopic(m_hWndClicked != nullptr ? m_hWndClicked : m_hWnd, m_nHelpMapID); }
