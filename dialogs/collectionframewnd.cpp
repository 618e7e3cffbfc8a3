#include "dialogs/collectionframewnd.h"

#include "platform/framework/msgmap.h"

IMPLEMENT_DYNCREATE(CCollectionFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CCollectionFrameWnd, CFrameWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CCollectionFrameWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CCollectionFrameWnd::OnPaint()
{
    ValidateRect(nullptr);
}
