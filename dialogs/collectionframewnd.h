// CCollectionFrameWnd: the small frame window that hosts a view embedded in a page (the
// previews of the object sheet's pages). It has no background of its own: the view covers it.
#pragma once

#include "platform/framework/frame.h"

class CView;

class CCollectionFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CCollectionFrameWnd)
public:
    CCollectionFrameWnd() = default;

    // The view in the frame of the handle; null when the frame or its view is gone.
    static CView* HostedView(HWND hFrame);
    // Destroys the frame of the handle, if it still exists, with its view. The frame counts as
    // a window of the view's document, so the user may have closed the document's last real
    // window without being asked about its changes: when this view is the document's last,
    // the document is asked now, and closes as the view leaves it.
    static void DestroyHost(HWND hFrame);

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
