#include "document/pages_internal.h"

#include "document/frame.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/geomtransactions.h"

namespace pages_internal {

CShowDoc* ShowDocOf(const CFrame* pFrame)
{
    // The presentation document is the one document class that frames belong to, and its
    // framework document part comes first in it.
    // FIXME: a checked conversion once the presentation document class exists.
    return pFrame ? reinterpret_cast<CShowDoc*>(pFrame->GetDocument()) : nullptr;
}

int PerformInOpenStep(CTransaction* pTransaction, CShowDoc* pDocument)
{
    int bResult = pTransaction->Do(nullptr);
    // FIXME: with the presentation document class the transaction goes to the open undo step
    // (AddTransaction); until then it is deleted, while the attribute values it changed stay
    // recorded in the graphics undo history.
    (void)pDocument;
    delete pTransaction;
    return bResult;
}

int TransformInOpenStep(const CFrameSelection* pFrames, CShowDoc* pDocument,
                        const CMatrix& matrix)
{
    return PerformInOpenStep(
        new CTransformTransaction(pFrames, pDocument, &matrix, CTransformTransaction::TypeMove),
        pDocument);
}

int RemoveInOpenStep(const CFrameSelection* pFrames, CShowDoc* pDocument)
{
    if (!pFrames || pFrames->GetChildCount() == 0)
        return 1;
    return PerformInOpenStep(new CRemoveFromParentTransaction(pFrames, pDocument, 1), pDocument);
}

} // namespace pages_internal
