// WCreateActorGroupDlg: the page views' modal dialog (command 162) that makes an actor group
// from frames of the active page, or changes the members and their order of the actor group
// selected alone. The member list shows the frames that will form the group in group order,
// the candidate list the other frames that may join; buttons move the selected items between
// them. OK applies the change as one undo step: every member is moved onto the first member's
// top-left corner and goes into the group, which is as large as its largest member.
//
// List items hold a reference to their frame for as long as the dialog lives.
#pragma once

#include "dialogs/showdialog.h"
#include "platform/framework/commonctrls.h"

#include <vector>

class CFrame;
class CFrameSelection;
class CPageFrame;
class CShowView;
class WActorGroupFrame;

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
    // The command of the page views that runs the dialog.
    enum : UINT { ID_CREATE_ACTOR_GROUP = 162 };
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
    // Item types: a drawing, a group, a text.
    enum : int { TypeDrawing = 0, TypeGroup = 1, TypeText = 2, NotListed = -1 };

    // The view may be null: the main frame's active view is used then.
    WCreateActorGroupDlg(CShowView* pView, CWnd* pParent);
    // Releases the frames the items held.
    ~WCreateActorGroupDlg() override;

    // The item type of a frame, NotListed for frames that cannot join (actor groups
    // included).
    static int ItemType(const CFrame* pFrame);
    // Whether the command may run in the view: more than one frame on the active page, or a
    // single actor group selected.
    static BOOL CanRun(CShowView* pView);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnRemove();
    void OnListClick(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Appends the frame with its label to the list; FALSE when the list refuses it.
    BOOL appendItem(CListCtrl& list, CFrame* pFrame, int nNumber);
    // Every listed frame of the page and of the edited group not in the member list.
    void fillCandidates();
    void updateButtons();
    std::vector<int> selectedItems(const CListCtrl& list) const;
    std::vector<CFrame*> members() const;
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
    CString m_typeNames[3];
    CString m_strName;
    std::vector<CFrame*> m_held;
};
