// CShowFramesDlg: the modeless, resizable frames dialog. It lists the frames of the page shown
// in the active view as a tree of check boxes nested like the page's groups; unticking a
// frame hides it, ticking shows it again. Its owner creates it, refreshes it at every idle
// moment with the active view, and learns through a slot it hands over when it is gone.
#pragma once

#include "controls/showdialog.h"
#include "dialogs/checktreectrl.h"

class CGroupFrame;
class CPageFrame;
class CView;

class CShowFramesDlg : public CShowDialog {
    DECLARE_DYNAMIC(CShowFramesDlg)
public:
    enum : UINT { IDD = 3014, IDC_TREE = 1000 };
    // Labels of unnamed frames (a blank and a number follow all but the group labels).
    enum : UINT {
        IDS_SLIDE = 305,
        IDS_PAGE = 294,
        IDS_BODY_TEXT = 4029,
        IDS_TITLE_TEXT = 4028,
        IDS_TEXT = 562,
        IDS_CHART_ITEM = 144,
        IDS_EMBEDDED = 4027,
        IDS_DRAWING = 145,
        IDS_OBJECT = 146,
    };

    explicit CShowFramesDlg(CWnd* pParent);
    ~CShowFramesDlg() override;

    // Creates the window modelessly. *ppSlot names the dialog until its window is gone; the
    // dialog then clears it and deletes itself.
    BOOL CreateFor(CShowFramesDlg** ppSlot);
    // Lists the active view's page again when the page or its number of children changed.
    void Refresh(CView* pActiveView);

    CCheckTreeCtrl& GetTree() { return m_tree; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    void OnCancel() override;
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void listGroup(CGroupFrame* pGroup, HTREEITEM hParent);

    int m_nChildCount = 0;
    CPageFrame* m_pListedPage = nullptr;
    CCheckTreeCtrl m_tree;
    CShowFramesDlg** m_ppSlot = nullptr;
};
