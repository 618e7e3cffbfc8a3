// ProdContextHelp: the context help that the shared layer's sheet, dialog and page
// (WProdSheet, WProdDialog, WProdPage) have in common. Their help comes from a help-id map,
// the custom resource of type 0x1000 of the resource library whose id is the window's help map
// id: an array of HelpIdPair ending with control id 0. When the first pair's control id is 0
// it is a header whose help id is the window's topic, and the pairs proper follow it.
//
// A right click on a control opens that control's popup of the window's context menu (chosen
// by a table of ContextMenuPair) with an added "What's this?" item, or a menu of that item
// alone; the item (ID_WHATS_THIS) shows the control's popup help from the map.
#pragma once

#include "platform/framework/cmenu.h"
#include "platform/framework/wnd.h"

#include <cstdint>

// An entry of a help-id map.
struct HelpIdPair {
    uint32_t nControlID;
    uint32_t nHelpID;
};

// A control's popup in a context-menu resource; tables end with control id 0.
struct ContextMenuPair {
    int32_t nControlID;
    int32_t nPopup;
};

class ProdContextHelp {
public:
    // The what's-this item of the right-click menus and the help-topic item of the system
    // menu, with their texts in the resource library.
    static constexpr UINT ID_WHATS_THIS = 53461;
    static constexpr UINT ID_HELP_TOPIC = 53460;
    static constexpr UINT IDS_WHATS_THIS = 21831;
    static constexpr UINT IDS_HELP_TOPIC = 21832;

    ProdContextHelp(UINT nHelpMapID, UINT nMenuID, const ContextMenuPair* pMenuTable)
        : m_nHelpMapID(nHelpMapID), m_nMenuID(nMenuID), m_pMenuTable(pMenuTable)
    {
    }
    virtual ~ProdContextHelp() = default;

    // Lets a derived window change the popup before it is shown; 0 in the base.
    virtual int AdjustContextMenu(int x, int y, int nControlID, CMenu* pPopup);

    UINT GetHelpMapID() const { return m_nHelpMapID; }
    int GetClickedControlID() const { return m_nClickedID; }
    HWND GetClickedWindow() const { return m_hWndClicked; }

    // Popup help of hWndItem's control from the map of nMapID; FALSE when there is no map.
    static BOOL ShowControlHelp(HWND hWndItem, UINT nMapID);
    // The topic of the map of nMapID (its header's help id, else the map id) with hWndOwner as
    // owner; nothing without a map.
    static void ShowTopic(HWND hWndOwner, UINT nMapID);

protected:
    // The right-click menu of pSelf for a WM_CONTEXTMENU from pWnd at point (signed screen
    // coordinates; -1, -1 from the keyboard). FALSE when the click was on pSelf's background
    // and the message needs its default processing.
    BOOL TrackContextMenu(CWnd* pSelf, CWnd* pWnd, CPoint point);
    // WM_HELP: popup help of the request's window; FALSE without a map.
    LRESULT OnHelpRequest(LPARAM lParam) const;
    // The what's-this item: popup help of the control last right-clicked.
    void ShowClickedHelp() const { ShowControlHelp(m_hWndClicked, m_nHelpMapID); }
    // Appends the help-topic item to pSelf's system menu.
    static void AppendHelpTopicItem(CWnd* pSelf);

    UINT m_nHelpMapID;
    UINT m_nMenuID;
    const ContextMenuPair* m_pMenuTable;
    int m_nClickedID = 0;
    HWND m_hWndClicked = nullptr;
};
