#include "dialogs/collectionhost.h"

#include "dialogs/collectionframewnd.h"
#include "document/groupframe.h"
#include "document/pageformat.h"
#include "document/thumbnailgenerator.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/document.h"
#include "views/thumbnailview.h"

namespace {

// The thumbnails of every hosted collection view: eight to a row.
constexpr int kItemsPerRow = 8;

} // namespace

HWND CollectionHostView(CWnd* pParent, int nPlaceholder, CRuntimeClass* pViewClass, CDocument* pDoc)
{
    CWnd* pPlaceholder = pParent ? pParent->GetDlgItem(nPlaceholder) : nullptr;
    if (!pPlaceholder || !pViewClass || !pDoc)
        return nullptr;
    CRect rect;
    pPlaceholder->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    auto* pFrame = new CCollectionFrameWnd;
    // The dialog's keyboard navigation goes into the frame to the view (a control parent).
    // A frame whose window fails deletes itself.
    if (!pFrame->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, pParent, nullptr, WS_EX_TOPMOST | WS_EX_CONTROLPARENT))
        return nullptr;
    const HWND hFrame = pFrame->m_hWnd;
    // Tab reaches the view where the placeholder stands among the dialog's items.
    ::SetWindowPos(hFrame, pPlaceholder->m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CObject* pObject = pViewClass->CreateObject();
    auto* pView = dynamic_cast<CThumbnailView*>(pObject);
    if (!pView) {
        delete pObject;
        pFrame->DestroyWindow();
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentDoc = pDoc;
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rcClient, pFrame, 0,
                       &context)) {
        pFrame->DestroyWindow();
        return nullptr;
    }
    pView->SetShowCaptions(FALSE);
    pView->SetShowTimings(FALSE);
    pView->SetItemsPerRow(kItemsPerRow);
    pView->OnInitialUpdate();
    return hFrame;
}

CThumbnailView* CollectionHostedView(HWND hFrame)
{
    if (!hFrame || !::IsWindow(hFrame))
        return nullptr;
    HWND hChild = ::GetWindow(hFrame, GW_CHILD);
    return hChild ? dynamic_cast<CThumbnailView*>(CWnd::FromHandlePermanent(hChild)) : nullptr;
}

void CollectionDestroyHost(HWND hFrame)
{
    CCollectionFrameWnd::DestroyHost(hFrame);
}

void CollectionMakeThumbnails(CGroupFrame* pGroup, CPageFormat* pFormat)
{
    if (!pGroup)
        return;
    CWaitCursor wait;
    const SIZE size = pFormat ? SIZE{pFormat->GetPageWidth(), pFormat->GetPageHeight()} : SIZE{0, 0};
    CThumbnailGenerator generator;
    // One page a call, from the first to the last.
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        generator.GenerateNext(nullptr, pGroup, size, 0, -1);
}
