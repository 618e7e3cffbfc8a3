// CMiniDockFrameWnd: the small popup frame that holds floating control bars. It is owned by
// the frame the bars dock to (their dock site), carries one dock bar (AFX_IDW_DOCKBAR_FLOAT)
// that fills its client area, and sizes itself around that dock bar's bars. Closing it hides
// its bars (they can be shown again); it goes away when its last bar docks elsewhere or is
// destroyed.
#pragma once

#include "platform/framework/dockbar.h"
#include "platform/framework/miniframe.h"

class CMiniDockFrameWnd : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();

    // Makes the floating frame owned by pParent (the dock site), with its dock bar aligned for
    // dwBarStyle: to the left when it has a left or right alignment bit, else to the top, and
    // taking several bars when it has CBRS_FLOAT_MULTI.
    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    // Fits the frame around the dock bar's bars.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    CDockBar m_wndDockBar;

protected:
    void OnClose();

    // RecalcLayout resizes the frame, whose WM_SIZE would ask for it again.
    BOOL m_bInRecalcLayout = FALSE;

    DECLARE_MESSAGE_MAP()
};
