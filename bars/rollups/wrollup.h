// WRollup: a modeless dialog panel shown inside a roll-up group (WGroup). The group creates the
// roll-up's window from its template as a child of the group window and destroys it (or, for a
// persistent roll-up, hides it) when it shows another member or closes. The object outlives its
// window: it remembers where the window was and can be saved. Subclasses supply the contents.
// Unless it keeps the focus, a roll-up hands the focus back to the main frame after clicks,
// Enter and Esc, so that it stays a palette rather than a dialog.
//
// Messages between a group and its roll-ups are in rollupids.h: the base answers the hold
// requests; a subclass answers WM_ROLLUP_QUERYCLOSE and WM_ROLLUP_GROUPSYSCOMMAND when it wants
// to refuse or to handle the command (an unanswered query leaves the int32 at 0).
#pragma once

#include "controls/wdialog.h"
#include "platform/framework/arrays.h"

class CMenu;
class WGroup;

class WRollup : public WDialog {
    DECLARE_SERIAL(WRollup)
public:
    // persistence of a persistent roll-up.
    static constexpr int kPersistent = 999;

    // For dynamic creation: every value 0 except keepFocus 1.
    WRollup();
    WRollup(CWnd* parent, int rollupId, int templateId, int commandId, UINT helpId, int userValue, int resizable,
            int keepFocus);
    ~WRollup() override;

    // Schema 1: sixteen-bit words; loading leaves the roll-up closed. A roll-up that is not
    // resizable keeps only its position.
    void Serialize(CArchive& ar) override;

    // Creates the window as a modeless dialog of the template; a null parent becomes the main
    // window.
    BOOL CreateRollupWindow(UINT templateId, CWnd* parent);
    // Offers a system command of the group to the roll-up's window; non-zero when the roll-up
    // handled it.
    virtual int OnGroupSysCommand(UINT command, LPARAM param);
    // Called by the group before it shows its context menu; the base leaves the menu as it is.
    virtual void AdjustGroupMenu(CMenu* menu);
    // With keepFocus 0, the frame of the roll-up's group gets the focus.
    void ReturnFocus();
    // holdOpen while the group is not pinned, else 0.
    int IsHoldingGroupOpen() const;
    // An empty title is read from the template's caption, without a persistence marker.
    void EnsureTitle();

    BOOL IsPersistent() const { return m_persistence == kPersistent; }
    BOOL HasWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
    // Element 1 of the contexts: the object the roll-up works on (null for none).
    CObject* GetContextObject() const;
    void SetContextObject(CObject* object);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int m_rollupId = 0;
    int m_commandId = 0;
    // 1 while the window exists (kept by the group).
    int m_open = 0;
    int m_userValue = 0;
    int m_resizable = 0;
    RECT m_reservedRect{};
    // The screen rectangle of the window when it was last closed.
    RECT m_savedRect{};
    int m_keepFocus = 1;
    int m_persistence = 0;
    // 1: closing destroys the window; 0: closing only hides it.
    int m_destroyOnClose = 1;
    int m_holdOpen = 0;
    // Context objects, not owned.
    CObArray m_contexts;
    // The group the roll-up belongs to (its parent object).
    WGroup* m_pGroup = nullptr;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    void OnDestroy();
    void OnClose53255();
    LRESULT OnHoldOpen(WPARAM wParam, LPARAM lParam);
    LRESULT OnReleaseHold(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpMessage(WPARAM wParam, LPARAM lParam);
    void OnContextMenu(CWnd* pWnd, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // WM_NCCREATE: drops the caption, takes the title (and persistence) from it and shrinks the
    // window by the frame it no longer has. FALSE fails the creation.
    BOOL onNcCreate(CREATESTRUCT* cs);
    BOOL isGroupPinned() const;
};

// Splits a template caption "title\n<marker>" where the marker is string IDS_ROLLUP_PERSISTENT:
// 1 with the title cut at the newline, 0 when the caption is not so marked (title unchanged),
// -1 when the marker string cannot be loaded.
int RollupSplitPersistentCaption(CString& title);
