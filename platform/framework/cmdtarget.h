// Command targets: objects with a message map that commands are routed through. A message map
// is a table of entries, each naming a message (or a command id range with its notification
// code) and a small function that calls the handler; BEGIN_MESSAGE_MAP/END_MESSAGE_MAP build
// it (see msgmap.h) and chain it to the base class's map, so a derived class's entry wins.
//
// Commands travel through OnCmdMsg: a target first looks in its own map, then passes the
// command on to the targets it routes to (a view to its document, a frame to its active view
// and to the application ...). The same routing answers CCmdUI update requests, so the target
// that would carry a command out is also the one that says whether it is enabled.
#pragma once

#include "platform/framework/frameworkids.h"
#include "platform/framework/object.h"
#include "platform/window/winuser.h"

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;

// One dispatch through a message map entry. The entry's thunk calls the handler with the
// fields it needs and stores the handler's answer.
struct AFX_MSGCALL {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Commands: the command id and the notification code (CN_COMMAND, a control notification,
    // CN_UPDATE_COMMAND_UI, or MAKELONG(code, WM_NOTIFY)).
    UINT nID = 0;
    int nCode = 0;
    // Commands: the CCmdUI of an update, or the AFX_NOTIFY of WM_NOTIFY.
    void* pExtra = nullptr;
    // The message's result (window messages) ...
    LRESULT lResult = 0;
    // ... and whether the handler took the command (ON_COMMAND_EX handlers may decline).
    BOOL bHandled = TRUE;
};

typedef void (*AFX_PMSG)(CCmdTarget* pTarget, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    // The message number of ON_REGISTERED_MESSAGE, read when the message arrives.
    const UINT* pnRegisteredMessage;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg fills in when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// pExtra of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// In the class of a message map (the map itself is defined with msgmap.h's macros).
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command, control notification or update request. With pHandlerInfo set it only
    // reports whether a handler exists (filling pHandlerInfo) and calls nothing.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor while a long operation runs: nCode 1 begins, -1 ends, 0 restores it
    // after something changed the cursor.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // Looks up the entry for a message or command in this object's map chain.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode,
                                                    UINT nID);
    // The command search of OnCmdMsg through this object's own map only.
    BOOL DispatchCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
};

// The state of one user-interface item (menu item, tool-bar button, status pane, or a plain
// window) while its command is asked for its state. The base class updates menu items and
// plain windows; tool bars and status bars derive their own and override the four setters.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (shown as checked on menus).
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);

    // Lets the update continue to the next target in the route.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget (through its routing) for the item's state. When no target has an update
    // handler and bDisableIfNoHndler is set, the item is disabled unless some target handles
    // the command itself. Returns TRUE when an update handler answered.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // A menu item: the menu holding it (by position m_nIndex).
    CMenu* m_pMenu = nullptr;
    // The popup the item opens, when it has one (popups are not changed through their first
    // item's update).
    CMenu* m_pSubMenu = nullptr;
    // A plain window (a button of a dialog bar ...) or the bar that derived classes update.
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;
};

// The wait cursor for a scope.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
