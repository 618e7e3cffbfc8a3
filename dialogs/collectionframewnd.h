// CCollectionFrameWnd: the small frame window that hosts a view embedded in a page (the
// previews of the object sheet's pages). It has no background of its own: the view covers it.
#pragma once

#include "platform/framework/frame.h"

class CCollectionFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CCollectionFrameWnd)
public:
    CCollectionFrameWnd() = default;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
