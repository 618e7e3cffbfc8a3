#include "dialogs/collectionframewnd.h"

#include "platform/framework/doctemplate.h"
#include "platform/framework/document.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/view.h"
#include "views/pageview.h"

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

CCollectionFrameWnd* CCollectionFrameWnd::CreateOver(CWnd* pParent, int nPlaceholder)
{
    CWnd* pPlace = pParent->GetDlgItem(nPlaceholder);
    if (!pPlace)
        return nullptr;
    CRect rcPlace;
    pPlace->GetWindowRect(&rcPlace);
    pParent->ScreenToClient(&rcPlace);
    auto* pFrame = new CCollectionFrameWnd;
    // A frame whose window failed has deleted itself.
    if (!pFrame->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rcPlace, pParent, nullptr, WS_EX_TRANSPARENT))
        return nullptr;
    return pFrame;
}

HWND CCollectionFrameWnd::EmbedPageView(CWnd* pPage, int nPlaceholder, CRuntimeClass* pViewClass, CView* pView,
                                        HWND* phView)
{
    *phView = nullptr;
    CCollectionFrameWnd* pFrame = pView ? CreateOver(pPage, nPlaceholder) : nullptr;
    if (!pFrame)
        return nullptr;
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentDoc = pView->GetDocument();
    context.m_pLastView = pView;
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    // A view whose window failed has deleted itself.
    auto* pEmbedded = dynamic_cast<CPageView*>(pViewClass->CreateObject());
    if (pEmbedded && pEmbedded->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rcClient, pFrame, 0, &context)) {
        *phView = pEmbedded->m_hWnd;
        pEmbedded->OnInitialUpdate();
        pEmbedded->SetFitPage(TRUE);
    }
    return pFrame->m_hWnd;
}
