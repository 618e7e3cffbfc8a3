#include "views/backgroundsorterview.h"

#include "document/backgroundpageframe.h"
#include "document/grouppageframe.h"
#include "document/showdoc.h"
#include "platform/framework/app.h"

IMPLEMENT_DYNCREATE(CBackgroundSorterView, CThumbnailView)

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
