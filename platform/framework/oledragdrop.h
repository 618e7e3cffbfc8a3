// Drag and drop between the program's windows: the drop source that steers the modal drag loop
// of COleDataSource::DoDragDrop, and the drop target a window registers to be offered drags.
//
// The loop runs on the user-interface thread inside the call that starts it. It takes the
// mouse capture (of the window that holds it already, else the active window) and reads the
// queue itself: mouse moves and the Control and Shift keys go to the registered target under
// the pointer (the window there or its nearest registered ancestor) as drag enter, over and
// leave; the button's release drops on that target when it accepts an effect the source
// allows; Escape, a lost capture or a closed target window end the drag without a drop. Every
// other message is dispatched as usual, so windows keep painting. A target is told of a drag
// exactly once as leave or drop for every enter, so that feedback it drew can be erased.
//
// Points given to a target are client coordinates of its window. The key state is the MK_
// flags of the mouse messages. Drags stay inside this process.
#pragma once

#include "platform/framework/geometry.h"
#include "platform/framework/oledata.h"

class CWnd;

typedef LONG SCODE;

#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4

// Answers of COleDropSource::QueryContinueDrag besides S_OK (go on).
#define DRAGDROP_S_DROP static_cast<SCODE>(0x00040100L)
#define DRAGDROP_S_CANCEL static_cast<SCODE>(0x00040101L)

class COleDropSource {
public:
    COleDropSource() = default;
    virtual ~COleDropSource() = default;
    COleDropSource(const COleDropSource&) = delete;
    COleDropSource& operator=(const COleDropSource&) = delete;

    // Before the drag begins: TRUE once the pointer has left the start rectangle, FALSE when
    // the button came up first (no drag) or the loop was cancelled. The base waits for it.
    virtual BOOL OnBeginDrag(CWnd* pWnd);
    // Cancel on Escape, drop once the left button is up, else go on.
    virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    // Shows the effect the target proposes by the cursor: IDC_NO for none, IDC_SIZEALL for a
    // move, IDC_CROSS for a copy, IDC_HAND for a link (the shapes every display offers).
    virtual void GiveFeedback(DROPEFFECT dropEffect);

    // Set by DoDragDrop for OnBeginDrag: the start rectangle in screen coordinates.
    RECT m_rectStartDrag = {0, 0, 0, 0};
};

class COleDropTarget {
public:
    COleDropTarget() = default;
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Offers drags over the window (and its unregistered children) to this target. FALSE for a
    // null or destroyed window, or one that has a target already.
    BOOL Register(CWnd* pWnd);
    // Withdraws the registration; harmless when there is none. The destructor revokes.
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

    // The base calls the same operations of the window when it is a view (CView), else
    // answers DROPEFFECT_NONE and FALSE.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                   CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                  CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect,
                        CPoint point);

private:
    CWnd* m_pWnd = nullptr;
    HWND m_hWnd = nullptr;
};

// The target registered for the window itself (not its ancestors); null when none. For tests
// and for the loop.
COleDropTarget* OleGetDropTarget(HWND hWnd);

// Files dropped from another program (WM_DROPFILES reaching pWnd, whose framework window
// procedure calls this first): when a registered target lies under the drop point, it is
// offered the list (CF_HDROP) as one drag that enters, passes over the point once and drops,
// any effect allowed, and the list is let go (TRUE). FALSE leaves the list to the window.
BOOL OleDropFiles(CWnd* pWnd, HANDLE hDrop);
