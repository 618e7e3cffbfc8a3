#include "dialogs/collectionframewnd.h"

#include "platform/framework/document.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/view.h"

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

CView* CCollectionFrameWnd::HostedView(HWND hFrame)
{
    if (!hFrame || !::IsWindow(hFrame))
        return nullptr;
    for (HWND hChild = ::GetWindow(hFrame, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if (auto* pView = dynamic_cast<CView*>(CWnd::FromHandlePermanent(hChild)))
            return pView;
    return nullptr;
}

void CCollectionFrameWnd::DestroyHost(HWND hFrame)
{
    if (!hFrame || !::IsWindow(hFrame))
        return;
    CView* pView = HostedView(hFrame);
    CDocument* pDoc = pView ? pView->GetDocument() : nullptr;
    if (pDoc && pDoc->m_bAutoDelete) {
        POSITION pos = pDoc->GetFirstViewPosition();
        const bool bOnlyView = pos && pDoc->GetNextView(pos) == pView && !pos;
        if (bOnlyView)
            pDoc->SaveModified();
    }
    ::DestroyWindow(hFrame);
}
