#include "document/pagebackgroundfill.h"

#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "foundation/worldrect.h"
#include "objects/drawobject.h"
#include "platform/framework/view.h"

namespace {

enum : LONG { kStrBackgroundFillStep = 306 };

// The editor's fill type and tile size of each kind from 1 on.
struct FillKind {
    int nFillType;
    LONG nTile;
};
const FillKind kFillKinds[] = {{1, 0}, {2, 0}, {7, 0}, {9, 0}, {11, 256}, {10, 0}};

} // namespace

int EditPageFillFrame(CPageFrame* pPage, int nKind, CPageFillEditor& editor, HWND hParent,
                      CShowDoc* pStepDocument)
{
    if (!pPage)
        return 0;
    if (nKind < 1 || nKind > 6)
        return 1;
    const FillKind& kind = kFillKinds[nKind - 1];
    CDrawObjectFrame* pOldFrame = pPage->GetFillFrame();
    WFillHandle* pOldFill = pOldFrame ? pOldFrame->GetFill() : nullptr;
    WFillHandle* pFill = pOldFill ? WFillHandle::WFillHandleCopy(*pOldFill) : new WFillHandle;
    if (!editor.Edit(pFill, kind.nFillType, SIZE{kind.nTile, kind.nTile}, hParent)) {
        delete pFill;
        return 0;
    }
    WorldRect rect = {-2, 2, 2, -2};
    CDrawObject* pContent = editor.NewRectangle(rect, new WOutlineHandle);
    if (!pContent) {
        delete pFill;
        return 0;
    }
    // Only a change opens the step: beginning one also drops the redo steps.
    if (pStepDocument)
        pStepDocument->BeginUndoStep(kStrBackgroundFillStep);
    auto* pFrame = new CDrawObjectFrame(pContent);
    pFrame->SetRectAtTime(&rect, nullptr);
    pFrame->SetFill(pFill);
    int bResult = pPage->SetFillFrame(pFrame);
    // The page holds the frame from here on.
    pFrame->Release();
    return bResult;
}

int SetPageBackgroundFill(CView* pView, CPageFrame* pPage, int nKind, CPageFillEditor& editor)
{
    CDocument* pViewDocument = pView ? pView->GetDocument() : nullptr;
    if (!pPage || !pViewDocument || !pViewDocument->IsKindOf(RUNTIME_CLASS(CShowDoc)))
        return 0;
    auto* pDocument = static_cast<CShowDoc*>(pViewDocument);
    if (nKind == 0) {
        pDocument->BeginUndoStep(kStrBackgroundFillStep);
        return pPage->SetFillFrame(nullptr);
    }
    return EditPageFillFrame(pPage, nKind, editor, pView->GetSafeHwnd(), pDocument);
}
