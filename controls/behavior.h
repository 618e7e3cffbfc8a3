// Behaviours: small command-target objects that carry one action of a view to a control that
// knows nothing about views, documents or pages. The control owns a behaviour once it is handed
// over, deletes it through the virtual destructor, and calls Run when its event happens.
// A view may also build a behaviour on the stack, run it once for a command and drop it.
//
// This header holds the generic family the controls rely on (the base, the sheet-tab
// behaviours and the popup-menu behaviours); the page views' own behaviours are in
// behaviorflip.h, behaviortab.h, behaviordesktop.h and behaviorgrid.h. The generic family is
// written inline so that a control's library needs no other library for it.
#pragma once

#include "controls/sheettabs.h"
#include "platform/framework/app.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/cstring.h"

class WBehavior : public CCmdTarget {
public:
    ~WBehavior() override = default;
    // Performs the behaviour's action; TRUE when it was carried out. The base does nothing.
    virtual BOOL Run() { return TRUE; }
};

// ---------------------------------------------------------------------------------------------
// Sheet-tab behaviours

// A behaviour of the sheet tabs: the sheet-tab window stores itself here when it takes the
// behaviour and before it runs it, so that the run can read the tabs and the last click.
class WTabBehavior : public WBehavior {
public:
    WSheetTabWnd* GetSheetTabs() const { return m_pSheetTabs; }
    void SetSheetTabs(WSheetTabWnd* pSheetTabs) { m_pSheetTabs = pSheetTabs; }

private:
    WSheetTabWnd* m_pSheetTabs = nullptr; // not owned
};

// The behaviour the sheet tabs run at idle time to rebuild their tabs; it carries the
// behaviours of a left click, a double click and a right click on a tab (none: the sheet tabs
// tell their parent instead). Whoever sets the click behaviours owns them.
class WUpdateTabBehavior : public WTabBehavior {
public:
    // Brings the sheet tabs' labels and count in step with GetTabCount and GetTabLabel and
    // selects GetCurrentTab. TRUE; FALSE without sheet tabs.
    BOOL Run() override
    {
        WSheetTabWnd* pTabs = GetSheetTabs();
        if (!pTabs)
            return FALSE;
        const int nOld = pTabs->GetTabCount();
        const int nCount = GetTabCount(0);
        for (int i = 0; i < nCount; ++i) {
            CString label;
            GetTabLabel(i, &label, 0);
            if (i < nOld)
                pTabs->SetTabText(i, label);
            else
                pTabs->InsertTab(i, label);
        }
        for (int i = nCount; i < nOld; ++i)
            pTabs->DeleteTab(nCount);
        pTabs->SelectTab(GetCurrentTab(0));
        return TRUE;
    }

    // What the tabs show; the view-bound subclass answers. The defaults show no tab.
    virtual int GetTabCount(int /*nReserved*/) { return 0; }
    // The label of tab nIndex; FALSE when there is none.
    virtual BOOL GetTabLabel(int /*nIndex*/, CString* /*pLabel*/, int /*nReserved*/)
    {
        return FALSE;
    }
    // The tab to select, -1 for none.
    virtual int GetCurrentTab(int /*nReserved*/) { return -1; }

    WBehavior* GetLeftClickBehavior() const { return m_pLeftClick; }
    WBehavior* GetDoubleClickBehavior() const { return m_pDoubleClick; }
    WBehavior* GetRightClickBehavior() const { return m_pRightClick; }

protected:
    WBehavior* m_pLeftClick = nullptr;
    WBehavior* m_pDoubleClick = nullptr;
    WBehavior* m_pRightClick = nullptr;
};

// A click behaviour: its run copies the sheet tabs' last click.
class WClickTabBehavior : public WTabBehavior {
public:
    // Copies the click; TRUE. FALSE without sheet tabs.
    BOOL Run() override
    {
        WSheetTabWnd* pTabs = GetSheetTabs();
        if (!pTabs)
            return FALSE;
        const SheetTabClick& click = pTabs->GetLastClick();
        m_nKeyFlags = click.keyFlags;
        m_nX = click.x;
        m_nY = click.y;
        m_nTabIndex = click.index;
        // The tabs keep no value of their own per tab: a tab's data is its index.
        m_nTabData = click.index;
        return TRUE;
    }

    UINT GetKeyFlags() const { return m_nKeyFlags; }
    POINT GetClickPoint() const { return POINT{m_nX, m_nY}; }
    int GetTabIndex() const { return m_nTabIndex; }
    int GetTabData() const { return m_nTabData; }

protected:
    UINT m_nKeyFlags = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nTabIndex = -1;
    int m_nTabData = -1;
};

// Copies the top level of pSource into a new popup menu (texts of at most 80 characters, id 0
// as a separator) and tracks it with the right button at the screen point, owned by the
// application's main window, so that the chosen command takes the ordinary command route.
// TRUE when the popup was built.
inline BOOL BehaviorTrackMenuCopy(CMenu* pSource, POINT screen)
{
    CMenu popup;
    if (!pSource || !pSource->GetSafeHmenu() || !popup.CreatePopupMenu())
        return FALSE;
    const int nItems = static_cast<int>(pSource->GetMenuItemCount());
    for (int i = 0; i < nItems; ++i) {
        const UINT nId = pSource->GetMenuItemID(i);
        if (nId == 0) {
            popup.AppendMenu(MF_SEPARATOR);
            continue;
        }
        CString text;
        pSource->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (text.GetLength() > 80)
            text = text.Left(80);
        popup.AppendMenu(MF_STRING, nId, text);
    }
    popup.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
    return TRUE;
}

// A right click on a tab that shows a menu at the click.
class WRPopupMenuBehavior : public WClickTabBehavior {
public:
    // Copies the click, asks GetMenu and shows a copy of its top level at the click; FALSE when
    // no menu was supplied.
    BOOL Run() override
    {
        if (!WClickTabBehavior::Run())
            return FALSE;
        POINT screen{m_nX, m_nY};
        if (WSheetTabWnd* pTabs = GetSheetTabs())
            pTabs->ClientToScreen(&screen);
        CMenu menu;
        GetMenu(&menu);
        return menu.GetSafeHmenu() ? BehaviorTrackMenuCopy(&menu, screen) : FALSE;
    }
    // Attaches the menu to show; nothing attached means no menu.
    virtual void GetMenu(CMenu* /*pMenu*/) {}
};

// ---------------------------------------------------------------------------------------------
// Popup menus of the rulers

// Shows a menu at a screen point; the menu comes from GetMenu.
class WPopupBehavior : public WBehavior {
public:
    // Shows a copy of the menu's top level at (x, y); TRUE when a menu was supplied.
    BOOL Run() override
    {
        CMenu menu;
        GetMenu(&menu, m_nMenuId, POINT{m_nX, m_nY});
        return menu.GetSafeHmenu() ? BehaviorTrackMenuCopy(&menu, POINT{m_nX, m_nY}) : FALSE;
    }
    // Attaches the menu to show; the base attaches none.
    virtual void GetMenu(CMenu* /*pMenu*/, int /*nMenuId*/, POINT /*point*/) {}

    void SetPoint(POINT screen) { m_nX = screen.x; m_nY = screen.y; }
    void SetMenuId(int nMenuId) { m_nMenuId = nMenuId; }

protected:
    int m_nX = 0;
    int m_nY = 0;
    int m_nMenuId = -1;
};
