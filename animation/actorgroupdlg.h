// WCreateActorGroupDlg: the page views' modal dialog (command 162) that makes an actor group
// from frames of the active page, or changes the members and their order of the actor group
// selected alone. The member list shows the frames that will form the group in group order,
// the candidate list the other frames that may join; buttons move the selected items between
// them, and so does dragging them from one list to the other; dragging within the member list
// reorders the members. OK applies the change as one undo step: every member is moved onto the
// first member's top-left corner and goes into the group, which is as large as its largest
// member.
//
// List items hold a reference to their frame for as long as the dialog lives.
#pragma once

#include "controls/showdialog.h"
#include "platform/framework/commonctrls.h"

#include <vector>

class CFrame;
class CFrameSelection;
class CPageFrame;
class CShowView;
class WActorGroupFrame;
class WCelSequence;

class WCreateActorGroupDlg : public CShowDialog {
    DECLARE_DYNAMIC(WCreateActorGroupDlg)
public:
    enum : UINT {
        IDD = 160,
        IDC_CANDIDATES = 157,
        IDC_MEMBERS = 158,
        IDC_NAME = 159,
        IDC_ADD = 1059,
        IDC_REMOVE = 1065,
    };
    enum : UINT {
        IDS_ASK_DISSOLVE = 263,
        IDS_TOO_FEW_MEMBERS = 264,
        IDS_UNDO_ACTOR_GROUP = 297,
        IDS_TYPE_DRAWING = 4001,
        IDS_TYPE_GROUP = 126,
        IDS_TYPE_TEXT = 127,
    };
    // The item pictures (16 x 15 each, black transparent), one per item type.
    enum : UINT { IDB_MEMBER_IMAGES = 123, IDB_CANDIDATE_IMAGES = 517 };
    // The cursors of a drag carrying one item or several.
    enum : UINT { IDC_DRAG_SINGLE = 559, IDC_DRAG_MULTIPLE = 560 };
    // Item types: a drawing, a group, a text.
    enum : int { TypeDrawing = 0, TypeGroup = 1, TypeText = 2, NotListed = -1 };

    // The view may be null: the main frame's active view is used then.
    WCreateActorGroupDlg(CShowView* pView, CWnd* pParent);
    // Releases the frames the items held.
    ~WCreateActorGroupDlg() override;

    // The item type of a frame, NotListed for frames that cannot join (actor groups
    // included).
    static int ItemType(const CFrame* pFrame);
    // The main frame's active presentation view, null without one.
    static CShowView* ActiveView();
    // The actor group selected alone, else null.
    static WActorGroupFrame* SelectedGroup(CFrameSelection* pSelection);
    // Whether the command may run in the view: more than one frame on the active page, or a
    // single actor group selected.
    static BOOL CanRun(CShowView* pView);
    // Makes the first segment's cels fit a new cel count: a single cel past the end becomes
    // the last cel, a range runs over all cels.
    static void FitFirstSegmentToCels(WCelSequence* pSequence, LONG nCels);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnRemove();
    void OnListClick(NMHDR* pNotify, LRESULT* pResult);
    // A drag of the list's selected items (the item under the press alone when it was not
    // selected), followed with the capture until the button goes up.
    void OnBeginDrag(NMHDR* pNotify, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, CPoint point);
    // Over a list: drops there; elsewhere the drag is cancelled.
    void OnLButtonUp(UINT nFlags, CPoint point);
    // Losing the capture otherwise cancels the drag.
    void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

private:
    // Appends the frame with its label to the list; FALSE when the list refuses it.
    BOOL appendItem(CListCtrl& list, CFrame* pFrame, int nNumber);
    // Every listed frame of the page and of the edited group not in the member list.
    void fillCandidates();
    void updateButtons();
    std::vector<int> selectedItems(const CListCtrl& list) const;
    std::vector<CFrame*> members() const;
    // An item's frame with its label, as it moves between the lists.
    typedef std::vector<std::pair<CFrame*, CString>> Items;
    // Takes the items out of the list (their indices in ascending order).
    Items takeItems(CListCtrl& list, const std::vector<int>& indices);
    // Inserts the items from the index on (at most the end); FALSE when the list refuses one.
    BOOL insertItems(CListCtrl& list, int nAt, const Items& items);
    // The list under a point of the dialog's client area, null for none.
    CListCtrl* listAt(CPoint point);
    // Drops the dragged items at the item under the point of the target list (its end when no
    // item is there).
    void drop(CListCtrl& target, CPoint point);
    // Ends the drag: the drag image goes, the cursor and the capture are given back.
    void endDrag();
    // Makes or changes the group as one undo step.
    void apply();

    CListCtrl m_members;
    CListCtrl m_candidates;
    CImageList m_memberImages;
    CImageList m_candidateImages;
    CShowView* m_pView = nullptr;
    CPageFrame* m_pPage = nullptr;
    CFrameSelection* m_pSelection = nullptr;
    WActorGroupFrame* m_pGroup = nullptr;
    int m_bChanged = 0;
    // The item under the press that began a drag (-1 without a drag) and its list.
    int m_nDragItem = -1;
    CListCtrl* m_pDragSource = nullptr;
    HCURSOR m_hCursorSaved = nullptr;
    HCURSOR m_hCursorShown = nullptr;
    HCURSOR m_hSingleCursor = nullptr;
    HCURSOR m_hMultipleCursor = nullptr;
    HCURSOR m_hNoDropCursor = nullptr;
    HIMAGELIST m_hDragImage = nullptr;
    CString m_typeNames[3];
    CString m_strName;
    std::vector<CFrame*> m_held;
};
