// CCollectionFrameWnd: the small frame window that hosts a view embedded in a page (the
// previews of the object sheet's pages). It has no background of its own: the view covers it.
#pragma once

#include "platform/framework/frame.h"

class CView;
class CRuntimeClass;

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
    // A new frame over the placeholder control of the parent, in the parent's client area; null
    // when the placeholder is missing or the frame's window failed.
    static CCollectionFrameWnd* CreateOver(CWnd* pParent, int nPlaceholder);
    // Makes a frame over the placeholder control of the page holding a new page view of the
    // class on the document of the view (which the new one follows), fitted to its page. The
    // frame's window, null when the placeholder or the frame is missing; the view's window, null
    // when it failed, goes to phView.
    static HWND EmbedPageView(CWnd* pPage, int nPlaceholder, CRuntimeClass* pViewClass, CView* pView, HWND* phView);

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
