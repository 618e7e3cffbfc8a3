#include "document/pages_internal.h"

#include "document/frame.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/geomtransactions.h"
#include "document/showdoc.h"

namespace pages_internal {

CShowDoc* ShowDocOf(const CFrame* pFrame)
{
    CDocument* pDocument = pFrame ? pFrame->GetDocument() : nullptr;
    return pDocument && pDocument->IsKindOf(RUNTIME_CLASS(CShowDoc)) ? static_cast<CShowDoc*>(pDocument)
                                                                     : nullptr;
}

int PerformInOpenStep(CTransaction* pTransaction, CShowDoc* pDocument)
{
    int bResult = pTransaction->Do(nullptr);
    if (bResult && pDocument)
        pDocument->AddTransaction(pTransaction);
    else
        delete pTransaction;
    return bResult;
}

int TransformInOpenStep(const CFrameSelection* pFrames, CShowDoc* pDocument,
                        const CMatrix& matrix)
{
    auto* pTransform = new CTransformTransaction(pFrames, pDocument, &matrix, CTransformTransaction::TypeSize);
    pTransform->LeaveParentSelection();
    return PerformInOpenStep(pTransform, pDocument);
}

int RemoveInOpenStep(const CFrameSelection* pFrames, CShowDoc* pDocument)
{
    if (!pFrames || pFrames->GetChildCount() == 0)
        return 1;
    return PerformInOpenStep(new CRemoveFromParentTransaction(pFrames, pDocument, 1), pDocument);
}

} // namespace pages_internal
