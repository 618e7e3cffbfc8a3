#include "dialogs/animpreviewhost.h"

#include "dialogs/collectionframewnd.h"
#include "platform/framework/doctemplate.h"
#include "views/animpreview.h"

BOOL AnimPreviewHostCreate(AnimPreviewHost* pHost, CWnd* pParent, int nPlaceholder, CDocument* pDoc,
                           CFrame* pSource)
{
    CCollectionFrameWnd* pFrame = pDoc ? CCollectionFrameWnd::CreateOver(pParent, nPlaceholder) : nullptr;
    if (!pFrame)
        return FALSE;
    pHost->hFrame = pFrame->m_hWnd;
    auto* pPreview = new CAnimPreview(pSource);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CAnimPreview);
    context.m_pCurrentDoc = pDoc;
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    // A view whose window failed has deleted itself.
    if (!pPreview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rcClient, pFrame, 0, &context))
        return FALSE;
    pHost->hPreview = pPreview->m_hWnd;
    pPreview->SetFitPage(TRUE);
    pPreview->OnInitialUpdate();
    return TRUE;
}

CAnimPreview* AnimPreviewHostView(const AnimPreviewHost& host)
{
    return host.hPreview ? dynamic_cast<CAnimPreview*>(CWnd::FromHandlePermanent(host.hPreview)) : nullptr;
}

void AnimPreviewHostDetach(const AnimPreviewHost& host)
{
    if (CAnimPreview* pPreview = AnimPreviewHostView(host)) {
        pPreview->Stop();
        pPreview->SetSource(nullptr);
    }
}

void AnimPreviewHostDestroy(AnimPreviewHost* pHost)
{
    CCollectionFrameWnd::DestroyHost(pHost->hFrame);
    pHost->hFrame = nullptr;
    pHost->hPreview = nullptr;
}

void AnimPreviewHostPlay(const AnimPreviewHost& host, DWORD dwOptions)
{
    CAnimPreview* pPreview = AnimPreviewHostView(host);
    if (!pPreview)
        return;
    pPreview->Stop();
    pPreview->SetPreviewOptions(dwOptions);
    pPreview->GoToStart();
    pPreview->PlayForward();
}
