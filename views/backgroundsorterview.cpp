#include "views/backgroundsorterview.h"

#include "document/backgroundpageframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/showdoc.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "views/sorterhost.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CBackgroundSorterView, CThumbnailView)

// clang-format off
BEGIN_MESSAGE_MAP(CBackgroundSorterView, CThumbnailView)
    ON_WM_KEYUP()
END_MESSAGE_MAP()
// clang-format on

void CBackgroundSorterView::OnInitialUpdate()
{
    CShowDoc* pDoc = GetDocument();
    SetPageGroup(pDoc ? pDoc->GetSlideBackgroundGroup() : nullptr);
    CThumbnailView::OnInitialUpdate();
}

CRuntimeClass* CBackgroundSorterView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CBackgroundPageFrame);
}

CString CBackgroundSorterView::GetLabelPrefix()
{
    CString text;
    AfxLoadString(IDS_LABEL, text);
    return text;
}

CPageFormat* CBackgroundSorterView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideFormat() : nullptr;
}

void CBackgroundSorterView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE)
        DeleteSelectedBackground();
    CThumbnailView::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CBackgroundSorterView::DeleteSelectedBackground()
{
    auto tell = [this](UINT nText) {
        CString text, caption;
        AfxLoadString(nText, text);
        AfxLoadString(2, caption);
        ::MessageBox(GetSafeHwnd(), text, caption, MB_ICONINFORMATION);
    };
    CWnd* pHost = GetParent();
    auto* pSorterHost = dynamic_cast<CSorterHost*>(pHost ? pHost->GetParent() : nullptr);
    if (!pSorterHost || !pSorterHost->CanDeletePages()) {
        tell(IDS_DELETE_REFUSED);
        return;
    }
    CShowDoc* pDoc = GetDocument();
    CGroupFrame* pGroup = GetPageGroup();
    CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
    if (!pDoc || !pSelection || pSelection->GetChildCount() == 0)
        return;
    CFrame* pBackground = pSelection->GetChildAt(0);
    for (int i = 0; i < pDoc->GetSlideCount(); ++i)
        if (pDoc->GetSlide(i)->GetBackground() == pBackground) {
            tell(IDS_BACKGROUND_IN_USE);
            return;
        }
    pDoc->BeginUndoStep(IDS_UNDO_DELETE);
    auto* pOnly = new CFrameSelection;
    pOnly->Select(pBackground, 1, 0, 1);
    auto* pDelete = new CDeleteFrameSelectionTransaction(pOnly, pDoc);
    pOnly->Release();
    if (!pDelete->Do(this)) {
        delete pDelete;
        return;
    }
    pDoc->AddTransaction(pDelete);
    CFrame* pFirst = pGroup->GetChildCount() > 0 ? pGroup->GetChildAt(0) : nullptr;
    pSelection->DeselectAll(1);
    if (pFirst)
        pSelection->Select(pFirst, 0, 1, 0);
    pDoc->SetDefaultSlideBackground(dynamic_cast<CBackgroundPageFrame*>(pFirst));
}
