// WGroup: a roll-up group, a small modeless window over the main frame that holds one or more
// roll-ups and shows its current one below a caption band of its own. A group floats, or is
// docked in a column along the left or right edge of the frame's free client area (the
// manager stacks the docked groups). It rolls up to its caption band with a short animation
// and down again; groups merge when one caption is dragged onto another with Ctrl held, and the
// current roll-up can be taken out into a new group. The group draws and handles its whole
// non-client area: the frame, the caption band and its pin, roll and close buttons.
//
// The group object outlives its window: closing destroys the window and leaves the group
// rolled up in the manager, which makes the window again when a member is shown.
#pragma once

#include "bars/rollups/wgrouptree.h"
#include "controls/wdialog.h"
#include "platform/framework/arrays.h"

class CMenu;
class WRollup;
class WRollupManager;

class WGroup : public WDialog {
    DECLARE_SERIAL(WGroup)
public:
    enum Side : int { SideLeft = 1, SideRight = 2 };
    // Height of the caption band, in pixels.
    static constexpr int kCaptionHeight = 20;

    // For dynamic creation and for groups made by taking members out: no manager or frame,
    // group id 0, rolled up, floating, side 1.
    WGroup();
    WGroup(WRollupManager* manager, CWnd* frame, int groupId, UINT titleStringId, int rolledUp, int docked,
           int savedValue, int savedFlag, int side);
    // Deletes every member (persistent ones only while deletePersistent is 1).
    ~WGroup() override;

    // Schema 1. The rectangle is the window's, in frame client coordinates, when the window
    // exists, else savedRect; loading reads it into savedRect.
    void Serialize(CArchive& ar) override;

    // Creates the window when it does not exist; FALSE when that fails.
    BOOL EnsureWindow();
    // Makes the roll-up a member and the current one.
    void AddRollup(WRollup* rollup);
    // Takes the roll-up out of the group (not deleting it), then rolls down.
    void RemoveRollup(WRollup* rollup);
    WRollup* FindRollup(int rollupId) const;
    // Moves every member of the other group into this one.
    void MoveRollupsFrom(WGroup* other);
    // Moves the other group's members in and shows the one that was current there.
    void MergeFrom(WGroup* other);
    // Removes this group from the manager and deletes it (its members are not deleted).
    void Dissolve();
    // Opens (when needed) and shows a member, with the object as its context object.
    void ShowRollup(WRollup* rollup, CObject* object);
    // Sizes the group around that member and leaves it rolled down.
    void LayoutForRollup(WRollup* rollup);
    // Rolls up to the caption band, at once or animated.
    void RollUp(BOOL immediate);
    // Rolls down, rolling up the side's other expanded docked group; 0.
    int RollDown();
    // FALSE when a member with a window refuses to close.
    BOOL CanCloseRollups(BOOL includePersistent);
    // Roll-up command: asks the current roll-up, closes it and rolls up. FALSE when refused.
    BOOL RollUpCommand();
    // Repaints the non-client area.
    void PaintFrame();
    // Takes the current roll-up out into a new group placed 20 pixels down and aside.
    void TakeOutCurrent();
    // Makes the member current (selecting it in the member list) and shows it, or asks the
    // frame to open it.
    void SelectMember(WRollup* rollup);
    // Fills the member list again: the group's name as the root, the members under it.
    void RebuildTree();

    int GetMemberCount() const { return static_cast<int>(m_members.GetSize()); }
    WRollup* GetMember(int index) const;
    // The window rectangle in frame client coordinates (savedRect without a window).
    RECT WindowRectInFrame() const;
    BOOL HasWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }

    // The heights an animated change of height from h to target shows, the target last; only
    // the target when h is exactly one pixel more than the target.
    static void AnimationHeights(int h, int target, CDWordArray& heights);

    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    WRollupManager* m_pManager = nullptr;
    // Member roll-ups in list order, owned.
    CObArray m_members;
    WRollup* m_pCurrent = nullptr;
    int m_groupId = 0;
    UINT m_titleStringId = 0;
    int m_windowOpen = 0;
    int m_savedFlag = 1;
    int m_rolledUp = 1;
    int m_savedValue = 0;
    int m_captionDrag = 0;
    int m_placing = 0;
    int m_docked = 0;
    int m_showList = 1;
    int m_pinned = 1;
    int m_side = SideLeft;
    RECT m_lastClient{};
    int m_deletePersistent = 1;
    CWnd* m_pFrame = nullptr;
    // Screen point (an empty rectangle) at which a new window is placed while placing is 1.
    RECT m_placePoint{};
    // The last window rectangle in frame client coordinates, kept when the window closes.
    RECT m_savedRect{};
    // The activation state last passed with WM_NCACTIVATE.
    int m_active = 0;
    // The caption buttons' pressed and pointer-inside flags.
    struct ButtonState {
        int pressed = 0;
        int inside = 0;
    };
    ButtonState m_rollButton;
    ButtonState m_rollDownButton;
    ButtonState m_pinButton;
    ButtonState m_closeButton;
    // The member list, control IDC_ROLLUP_GROUP_TREE of the group's template.
    WGroupTree m_tree;
    // The member being dragged out of the list, and its item.
    WRollup* m_pDraggedRollup = nullptr;
    HTREEITEM m_draggedItem = nullptr;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    // wgroup.cpp
    void setFrameStyleFor(WRollup* rollup);
    void animateHeight(int target);
    void closeGroupCommand();
    void dockCommand();
    void updateSavedRect();
    WGroup* newGroupAt(const RECT& placePoint);
    void fillContextMenu(CMenu& popup);
    BOOL hasTree() const { return m_tree.GetSafeHwnd() != nullptr; }
    // Shows the member chosen in the list or the menu (the selection's effect).
    void activateMember(WRollup* rollup);
    // The end of dragging a member out of the list: into the group under the point, or into a
    // new group there.
    void memberDragEnd(CPoint screen);

    // wgroupframe.cpp: the non-client area.
    LRESULT onNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT onNcHitTest(CPoint screen);
    LRESULT onNcActivate(BOOL active);
    void onNcLButtonDown(UINT hit);
    void onNcLButtonDblClk(UINT hit);
    BOOL buttonMouseMove(CPoint screen);
    BOOL buttonLButtonUp(CPoint screen);
    void captionDragMove(CPoint screen);
    void captionDragEnd(CPoint screen);
    void invertButton(int hit);
    void drawFrame(HDC dc);
    CString captionText() const;
    SIZE borderSize() const;
};
