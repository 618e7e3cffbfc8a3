#include "document/geomtransactions.h"

#include "document/createtransaction.h"
#include "document/document_internal.h"
#include "document/drawobjectframe.h"
#include "document/framecollection.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/guideline.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "foundation/wtime.h"
#include "graphics/graphicselection.h"
#include "objects/minidrawobject.h"
#include "platform/framework/archive.h"

#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(CTransformTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CFitToTransaction, CTransformTransaction, 1)
IMPLEMENT_SERIAL(CNameTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CTimeCollection, CCollection, 1)
IMPLEMENT_SERIAL(CTimeTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CGuidelineTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CCombineTransaction, CReplaceFramesTransaction, 1)
IMPLEMENT_SERIAL(CBreakApartTransaction, CReplaceFramesTransaction, 1)
IMPLEMENT_SERIAL(CToCurveTransaction, CReplaceFramesTransaction, 1)

namespace {

enum : UINT { kStrFitName = 222, kStrToCurveName = 242, kStrCombineName = 243, kStrBreakApartName = 244 };

// The name string of each guideline transaction type.
UINT GuidelineNameId(LONG nType)
{
    static const UINT kNames[] = {228, 230, 231};
    return nType >= 0 && nType < 3 ? kNames[nType] : 0;
}

// The name string of each transform type.
UINT TransformNameId(LONG nType)
{
    static const UINT kNames[] = {203, 200, 221, 220};
    return nType >= 0 && nType < 4 ? kNames[nType] : 0;
}

// The matrix that stretches the rectangle onto the page area of width x height around the
// origin (y up).
void ComputeFitMatrix(const WorldRect& r, LONG nWidth, LONG nHeight, WAffineMatrix& rMatrix)
{
    LONG nHalfWidth = nWidth / 2;
    LONG nHalfHeight = nHeight / 2;
    double sx = r.right != r.left ? (2.0 * nHalfWidth) / (r.right - r.left) : 1.0;
    double sy = r.bottom != r.top ? (-2.0 * nHalfHeight) / (r.bottom - r.top) : 1.0;
    sx = std::fabs(sx);
    sy = std::fabs(sy);
    LONG nAnchorX = std::min(r.left, r.right);
    LONG nAnchorY = std::max(r.top, r.bottom);
    rMatrix.SetIdentity();
    rMatrix.ScaleAbout(static_cast<float>(sx), static_cast<float>(sy), nAnchorX, nAnchorY);
    rMatrix.Translate(-nHalfWidth - nAnchorX, nHalfHeight - nAnchorY);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CTransformTransaction

CTransformTransaction::CTransformTransaction(const CFrameSelection* pFrames, CShowDoc* pDocument,
                                             const CMatrix* pMatrix, LONG nType)
    : CTransaction(pFrames, pDocument), m_nType(nType)
{
    if (pMatrix)
        m_matrix = *pMatrix;
    if (UINT nNameId = TransformNameId(nType))
        SetNameId(nNameId);
    SetRepeatable();
}

void CTransformTransaction::Apply(const WAffineMatrix& matrix)
{
    CFrameSelection* pTarget = GetTarget();
    pTarget->NotifyChanged();
    // Always without a time, also when the acting view has one: the tools make a
    // CTransformActorTransaction where a change is to become keys at the view's time, since
    // that one keeps the keys it replaces and its undo gives them back; this transaction moves
    // the frames as a whole (the graphic editor's moves in the animation views), path and all.
    pTarget->TransformMembers(&matrix, nullptr);
    pTarget->NotifyChanged();
    if (m_bLeavesParentSelection)
        return;
    CFrame* pFirst = pTarget->GetFirstChild();
    CGroupFrame* pParent = pFirst ? pFirst->GetParent() : nullptr;
    if (pParent && pParent->GetOwnSelection())
        pParent->GetOwnSelection()->CopyFrom(*pTarget);
}

int CTransformTransaction::Do(CObject* pContext)
{
    if (!GetTarget())
        return 0;
    // A singular matrix collapses the frames and no inverse could bring them back.
    WAffineMatrix inverse(m_matrix.GetMatrix());
    if (!inverse.Invert())
        return 0;
    int bResult = CTransaction::Do(pContext);
    Apply(m_matrix.GetMatrix());
    return bResult;
}

int CTransformTransaction::Undo(CObject* pContext)
{
    if (!GetTarget() || !GetDocument())
        return 0;
    int bResult = CTransaction::Undo(pContext);
    WAffineMatrix inverse(m_matrix.GetMatrix());
    if (inverse.Invert())
        Apply(inverse);
    return bResult;
}

CTransaction* CTransformTransaction::CreateRepeat(const CFrameSelection* pSelection)
{
    return new CTransformTransaction(pSelection, GetDocument(), &m_matrix, m_nType);
}

void CTransformTransaction::Serialize(CArchive& ar)
{
    CTransaction::Serialize(ar);
    m_matrix.Serialize(ar);
}

// ---------------------------------------------------------------------------------------------
// CFitToTransaction

CFitToTransaction::CFitToTransaction(const CFrameSelection* pFrames, SIZE size,
                                     CShowDoc* pDocument)
    : CTransformTransaction(pFrames, pDocument, nullptr, TypeSize), m_nWidth(size.cx),
      m_nHeight(size.cy)
{
    SetNameId(kStrFitName);
}

int CFitToTransaction::Do(CObject* pContext)
{
    if (CFrameSelection* pTarget = GetTarget()) {
        WorldRect rect;
        pTarget->GetRectAtTime(&rect, nullptr);
        ComputeFitMatrix(rect, m_nWidth, m_nHeight, m_matrix.GetMatrix());
    } else {
        m_matrix.GetMatrix().SetIdentity();
    }
    return CTransformTransaction::Do(pContext);
}

CTransaction* CFitToTransaction::CreateRepeat(const CFrameSelection* pSelection)
{
    return new CFitToTransaction(pSelection, SIZE{m_nWidth, m_nHeight}, GetDocument());
}

// ---------------------------------------------------------------------------------------------
// CNameTransaction

CNameTransaction::CNameTransaction(const CFrameSelection* pFrames, const CString& strNewName,
                                   CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument), m_strNewName(strNewName)
{
}

int CNameTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument() || m_strNewName.IsEmpty())
        return 0;
    int bResult = CTransaction::Do(pContext);
    m_oldNames.clear();
    for (int i = 0; bResult && i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        if (!pMember)
            continue;
        CString strOld;
        pMember->GetName(strOld);
        m_oldNames.push_back(strOld);
        pMember->SetName(m_strNewName);
    }
    return bResult;
}

int CNameTransaction::Undo(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument() || m_strNewName.IsEmpty() || m_oldNames.empty())
        return 0;
    int bResult = CTransaction::Undo(pContext);
    size_t nName = 0;
    for (int i = 0; i < pTarget->GetChildCount() && nName < m_oldNames.size(); ++i) {
        if (CFrame* pMember = pTarget->GetChildAt(i))
            pMember->SetName(m_oldNames[nName++]);
    }
    m_oldNames.clear();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// CTimeCollection

CObject* CTimeCollection::ReadElement(CArchive& ar)
{
    return ar.ReadNewObject(RUNTIME_CLASS(WTime));
}

// ---------------------------------------------------------------------------------------------
// CTimeTransaction

CTimeTransaction::CTimeTransaction(const CFrameSelection* pFrames, const WTime& newTime,
                                   int bStart, CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument), m_pOldTimes(new CTimeCollection),
      m_pNewTime(new WTime(newTime)), m_bStart(bStart)
{
}

CTimeTransaction::~CTimeTransaction()
{
    DeleteSavedTimes();
    delete m_pOldTimes;
    delete m_pNewTime;
}

void CTimeTransaction::DeleteSavedTimes()
{
    if (m_pOldTimes)
        m_pOldTimes->DeleteAll();
}

int CTimeTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument() || !m_pNewTime || !m_pOldTimes)
        return 0;
    int bResult = CTransaction::Do(pContext);
    DeleteSavedTimes();
    for (int i = 0; i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        if (!pMember)
            continue;
        WTime* pSaved = new WTime(m_bStart ? *pMember->GetStartTime() : *pMember->GetEndTime());
        if (m_bStart)
            pMember->SetStartTime(m_pNewTime);
        else
            pMember->SetEndTime(m_pNewTime);
        pMember->NotifyChanged();
        m_pOldTimes->InsertAt(m_pOldTimes->GetCount(), pSaved);
    }
    return bResult;
}

int CTimeTransaction::Undo(CObject* pContext)
{
    int bResult = CTransaction::Undo(pContext);
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !m_pOldTimes)
        return bResult;
    int nSaved = 0;
    for (int i = 0; i < pTarget->GetChildCount() && nSaved < m_pOldTimes->GetCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        if (!pMember)
            continue;
        auto* pSaved = static_cast<WTime*>(m_pOldTimes->GetAt(nSaved++));
        if (m_bStart)
            pMember->SetStartTime(pSaved);
        else
            pMember->SetEndTime(pSaved);
    }
    DeleteSavedTimes();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// CGuidelineTransaction

CGuidelineTransaction::CGuidelineTransaction()
{
    SetNameId(GuidelineNameId(m_nType));
}

CGuidelineTransaction::CGuidelineTransaction(LONG nType, LONG nOrientation, LONG nPosition,
                                             LONG nDelta, CGuidelineArray* pGuidelines,
                                             int bUpdateViews, CShowDoc* pDocument)
    : CTransaction(pDocument), m_pGuidelines(pGuidelines), m_nPosition(nPosition),
      m_nDelta(nDelta), m_nOrientation(nOrientation), m_nType(nType),
      m_bUpdateViews(bUpdateViews)
{
    SetNameId(GuidelineNameId(nType));
}

void CGuidelineTransaction::UpdateViewsAt(LONG nPosition)
{
    CGuideline* pGuideline = CShowDoc::FindGuideline(m_pGuidelines, m_nOrientation, nPosition);
    GetDocument()->UpdateAllViews(nullptr, CShowDoc::HintGuideline, pGuideline);
}

int CGuidelineTransaction::DeleteGuideline(LONG nPosition)
{
    // The document's removal leaves the guideline to the caller.
    CGuideline* pGuideline = CShowDoc::FindGuideline(m_pGuidelines, m_nOrientation, nPosition);
    int bResult = CShowDoc::RemoveGuideline(m_pGuidelines, m_nOrientation, nPosition);
    delete pGuideline;
    return bResult;
}

int CGuidelineTransaction::Do(CObject* pContext)
{
    int bResult = GetDocument() != nullptr;
    if (GetDocument()) {
        switch (m_nType) {
        case TypeAdd:
            bResult = CShowDoc::AddGuideline(m_pGuidelines, m_nOrientation, m_nPosition);
            UpdateViewsAt(m_nPosition);
            break;
        case TypeRemove:
            // The views draw a guideline's feedback in exclusive-or: told before it goes, they
            // take it off the screen (undoing an added guideline would leave it drawn).
            UpdateViewsAt(m_nPosition);
            bResult = DeleteGuideline(m_nPosition);
            break;
        case TypeMove:
            if (m_bUpdateViews)
                UpdateViewsAt(m_nPosition + m_nDelta);
            bResult = DeleteGuideline(m_nPosition + m_nDelta);
            bResult = CShowDoc::AddGuideline(m_pGuidelines, m_nOrientation, m_nPosition) && bResult;
            if (m_bUpdateViews)
                UpdateViewsAt(m_nPosition);
            break;
        default:
            break;
        }
    }
    // Only the first Do may leave the views alone.
    m_bUpdateViews = 1;
    return CTransaction::Do(pContext) && bResult;
}

int CGuidelineTransaction::Undo(CObject* pContext)
{
    static const LONG kOpposite[] = {TypeRemove, TypeAdd, TypeMove};
    int bResult = 1;
    if (m_nType >= TypeAdd && m_nType <= TypeMove) {
        const bool bMove = m_nType == TypeMove;
        CGuidelineTransaction opposite(kOpposite[m_nType], m_nOrientation,
                                       bMove ? m_nPosition + m_nDelta : m_nPosition,
                                       bMove ? -m_nDelta : 0, m_pGuidelines, 1, GetDocument());
        bResult = opposite.Do(pContext);
    }
    return CTransaction::Undo(pContext) && bResult;
}

// ---------------------------------------------------------------------------------------------
// Combining, breaking apart and converting to curves

IMPLEMENT_DYNAMIC(CReplaceFramesTransaction, CTransaction)

CReplaceFramesTransaction::CReplaceFramesTransaction(const CFrameSelection* pFrames,
                                                     CGroupFrame* pDestination, CShowDoc* pDocument,
                                                     UINT nNameId, int bAddFirst)
    : CTransaction(pFrames, pDocument), m_pDestination(pDestination), m_bAddFirst(bAddFirst)
{
    SetNameId(nNameId);
}

CReplaceFramesTransaction::~CReplaceFramesTransaction()
{
    delete m_pAdder;
    delete m_pRemover;
}

void CReplaceFramesTransaction::SetSteps(CTransaction* pRemover, CTransaction* pAdder)
{
    m_pRemover = pRemover;
    m_pAdder = pAdder;
}

int CReplaceFramesTransaction::Do(CObject* pContext)
{
    if (!GetTarget() || !GetDocument() || !m_pDestination)
        return 0;
    if (!m_pAdder && !Build())
        return 0;
    int bResult = CTransaction::Do(pContext);
    CTransaction* pFirst = m_bAddFirst ? m_pAdder : m_pRemover;
    CTransaction* pSecond = m_bAddFirst ? m_pRemover : m_pAdder;
    bResult = pFirst->Do(pContext) && bResult;
    return pSecond->Do(pContext) && bResult;
}

int CReplaceFramesTransaction::Undo(CObject* pContext)
{
    int bResult = CTransaction::Undo(pContext);
    if (!m_pAdder)
        return 0;
    CTransaction* pFirst = m_bAddFirst ? m_pRemover : m_pAdder;
    CTransaction* pSecond = m_bAddFirst ? m_pAdder : m_pRemover;
    bResult = pFirst->Undo(pContext) && bResult;
    return pSecond->Undo(pContext) && bResult;
}

CCombineTransaction::CCombineTransaction(const CFrameSelection* pFrames,
                                         CGroupFrame* pDestination, CShowDoc* pDocument)
    : CReplaceFramesTransaction(pFrames, pDestination, pDocument, kStrCombineName, 1)
{
}

int CCombineTransaction::Build()
{
    CFrameSelection* pTarget = GetTarget();
    // Clones of the members' objects in a group of their own, combined there.
    WGraphicGroup group;
    WGraphicObject* pLast = nullptr;
    CFrame* pLastMember = nullptr;
    for (int i = 0; i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        WGraphicObject* pObject = GetFrameGraphicObject(pMember);
        if (!pObject)
            return 0;
        group.AddMember(pObject->Clone(), 1);
        pLast = pObject;
        pLastMember = pMember;
    }
    WGraphicObject* pCombined = nullptr;
    {
        WGraphicSelection selection(nullptr, nullptr, &group);
        selection.SelectAll(nullptr);
        if (selection.CanCombine())
            pCombined = selection.Combine();
    }
    if (!pCombined)
        return 0;
    ++pCombined->m_nRefCount; // the content's, once the group lets its members go
    auto* pContent = new CMiniDrawObject(pCombined);
    if (pLast->GetFillHandle() && pLast->GetOutlineHandle()) {
        pContent->SetFill(WFillHandle::WFillHandleCopy(*pLast->GetFillHandle()));
        pContent->SetOutline(WOutlineHandle::WOutlineHandleCopy(*pLast->GetOutlineHandle()));
    }
    WorldRect rect;
    pCombined->GetBounds(&rect);
    SetSteps(new CRemoveFromParentTransaction(pTarget, GetDocument(), 1),
             new CCreateDrawFrameTransaction(GetDestination(), pLastMember, pContent, &rect, GetDocument()));
    return 1;
}

CBreakApartTransaction::CBreakApartTransaction(const CFrameSelection* pFrames,
                                               CGroupFrame* pDestination, CShowDoc* pDocument)
    : CReplaceFramesTransaction(pFrames, pDestination, pDocument, kStrBreakApartName, 1)
{
}

int CBreakApartTransaction::Build()
{
    CFrameSelection* pTarget = GetTarget();
    auto* pFirst = pTarget->GetChildCount() > 0 ? dynamic_cast<CDrawObjectFrame*>(pTarget->GetChildAt(0)) : nullptr;
    // A content of one outline would come back as a single piece, changed to a curve.
    if (!pFirst || !pFirst->CanBreakApart())
        return 0;
    std::unique_ptr<CFrameCollection> pPieces(pFirst->BreakApartContent());
    if (!pPieces)
        return 0;
    CFrameSelection pieces;
    for (int i = 0; i < pPieces->GetCount(); ++i) {
        CFrame* pPiece = pPieces->GetFrameAt(i);
        pieces.Select(pPiece, 1, 0, 1);
        pPiece->Release(); // the inserter's selection and the destination keep it
    }
    // Only the frame that was broken apart goes: the target's other frames stay.
    CFrameSelection broken;
    broken.Select(pFirst, 1, 0, 1);
    SetSteps(new CRemoveFromParentTransaction(&broken, GetDocument(), 1),
             new CInsertTransaction(&pieces, GetDestination(), pFirst, 0, GetDocument(), 1, 1));
    return 1;
}

CToCurveTransaction::CToCurveTransaction(const CFrameSelection* pFrames,
                                         CGroupFrame* pDestination, CShowDoc* pDocument)
    : CReplaceFramesTransaction(pFrames, pDestination, pDocument, kStrToCurveName, 0)
{
}

int CToCurveTransaction::Build()
{
    CFrameSelection* pTarget = GetTarget();
    CFrameSelection copies;
    for (int i = 0; i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        CFrame* pCopy = pMember ? pMember->Clone() : nullptr;
        if (!pCopy)
            continue;
        pCopy->ConvertToCurve();
        pCopy->NotifyChanged();
        copies.Select(pCopy, 1, 0, 1);
        pCopy->Release();
    }
    SetSteps(new CRemoveFromParentTransaction(pTarget, GetDocument(), 1),
             new CInsertTransaction(&copies, GetDestination(), nullptr, 0, GetDocument(), 1, 1));
    return 1;
}
